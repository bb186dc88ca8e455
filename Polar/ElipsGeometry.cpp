// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
#include "Polar/ElipsGeometry.h"

#include "Platform/Runtime/Convert.h"

TElipsLayout ElipsLayoutFor(int32_t clientW, int32_t clientH)
{
    // The factors are the extended values nearest the decimals and the
    // products are formed at that precision, so that a product that is an
    // exact decimal half rounds as it always has (0.15 * 190 gives 29).
    using Runtime::X87Constant;
    constexpr Runtime::Extended f005 = X87Constant(0.05L, 0xCCCCCCCCCCCCCCCD, -68);
    constexpr Runtime::Extended f01 = X87Constant(0.1L, 0xCCCCCCCCCCCCCCCD, -67);
    constexpr Runtime::Extended f015 = X87Constant(0.15L, 0x999999999999999A, -66);
    constexpr Runtime::Extended f045 = X87Constant(0.45L, 0xE666666666666666, -65);
    constexpr Runtime::Extended f06 = X87Constant(0.6L, 0x999999999999999A, -64);
    constexpr Runtime::Extended f085 = X87Constant(0.85L, 0xD99999999999999A, -64);
    const Runtime::Extended w = clientW;
    const Runtime::Extended h = clientH;
    TElipsLayout L;
    L.PanelHalfW = Runtime::RoundPixel(f01 * w);
    L.PanelHalfH = Runtime::RoundPixel(f01 * h);
    L.InCenterX = Runtime::RoundPixel(f015 * w);
    L.InCenterY = Runtime::RoundPixel(f06 * h);
    L.OutCenterX = Runtime::RoundPixel(f085 * w);
    L.OutCenterY = Runtime::RoundPixel(f06 * h);
    L.TraceX0 = Runtime::RoundPixel(f005 * w);
    L.TraceYc = Runtime::RoundPixel(f085 * h);
    L.TraceHalfLen = Runtime::RoundPixel(f045 * w);
    L.TraceHalfH = Runtime::RoundPixel(f01 * h);
    return L;
}

int64_t TraceColumn(double t) { return Runtime::RoundEven(t * Runtime::Extended(90)); }

int64_t TraceHeight(int32_t x, int32_t y)
{
    // The squares of 32-bit offsets and their sum are exact in the extended type.
    const Runtime::Extended squares = Runtime::Extended(x) * x + Runtime::Extended(y) * y;
    return Runtime::RoundEven(Runtime::Sqrt(squares) * Runtime::X87Constant(1.7L, 0xD99999999999999A, -63));
}
