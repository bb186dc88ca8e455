// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
#include "Lente/LensBench.h"

#include "Platform/Runtime/Convert.h"

using Runtime::RoundPixel;
using Runtime::SaturateInt32;

namespace {

using Runtime::Extended;

// Coordinates may be any 32-bit value (a captured mouse far outside the
// window); sums and differences are formed in 64 bits and saturated, which
// puts an unreachable point far off the surface instead of wrapping it back.
int32_t Add(int64_t a, int64_t b) { return SaturateInt32(a + b); }

// The layout factors are the doubles nearest 0.01, 0.45 and 0.4, multiplied at
// extended precision: 0.01 and 0.45 are a hair above the decimal, so an exact
// half (850 * 0.01, 330 * 0.45) rounds up rather than to even.
int32_t Scaled(int32_t size, double factor) { return RoundPixel(size * Extended(factor)); }

// Halvings are exact, so an exact half goes to the even neighbour.
int32_t Half(int32_t size) { return RoundPixel(size / Extended(2)); }

} // namespace

void TLensBench::ComputeLayout(int32_t clientW, int32_t clientH)
{
    ClientW = clientW;
    ClientH = clientH;
    BenchX0 = Scaled(clientW, 0.01);
    BenchY0 = Scaled(clientH, 0.45);
    BenchW = Scaled(clientW, 1.0);
    BenchH = Scaled(clientH, 0.4);
}

TLensBench TLensBench::LaidOutFor(int32_t clientW, int32_t clientH)
{
    TLensBench b;
    b.ComputeLayout(clientW, clientH);
    return b;
}

Platform::TRect TLensBench::BenchRect() const
{
    return {BenchX0, Add(BenchY0, -int64_t(BenchH)), BenchW, BenchH};
}

TPoint TLensBench::Centre() const
{
    return {Add(BenchX0, Half(BenchW)), Add(BenchY0, -int64_t(Half(BenchH)))};
}

void TLensBench::DefineFocus(int32_t x)
{
    const TPoint centre = Centre();
    LensX = centre.X;
    AxisY = centre.Y;
    FocusX = x;
    FocalDist = Add(x, -int64_t(LensX));
    AwaitingFocus = false;
}

TImageResult TLensBench::ImageOf(int32_t X, int32_t Y)
{
    const int32_t f = FocalDist;
    TImageResult r;
    r.so = Add(LensX, -int64_t(X));
    r.ho = Add(AxisY, -int64_t(Y));
    ObjHeight = r.ho;

    // f and so are distinct nonzero integers here, so 1/f - 1/so is never 0
    // (the reciprocals of distinct 32-bit integers differ at extended precision).
    if (f != 0 && r.so != 0 && f != r.so) {
        const Extended d = Extended(1) / f - Extended(1) / r.so;
        r.si = static_cast<double>(Extended(1) / d);
    }
    r.imgX = Add(LensX, RoundPixel(r.si));

    // From the stored si: for f = 5, so = 15, si is exactly 7.5 and the image
    // lands at LensX + 8.
    if (r.so != 0)
        r.hi = static_cast<double>((-Extended(r.si) * r.ho) / r.so);
    r.imgY = Add(AxisY, -int64_t(RoundPixel(r.hi)));

    r.Virtual = r.imgX < LensX;
    return r;
}

std::array<TPoint, 9> TLensBench::RayFan() const
{
    std::array<TPoint, 9> points;
    for (std::size_t i = 0; i < 9; ++i)
        points[i] = {LensX, Add(AxisY, 10 * (4 - static_cast<int64_t>(i)))};
    return points;
}

std::array<TSegment, 4> TLensBench::FocusMarks() const
{
    const int64_t f = FocalDist;
    const int32_t xs[4] = {FocusX, Add(LensX, -f), Add(LensX, -2 * f), Add(LensX, 2 * f)};
    std::array<TSegment, 4> ticks;
    for (std::size_t i = 0; i < 4; ++i)
        ticks[i] = {{xs[i], Add(AxisY, -5)}, {xs[i], Add(AxisY, 5)}};
    return ticks;
}

std::array<TArc, 2> TLensBench::LensOutline() const
{
    const int32_t hh = Half(BenchH);
    const int32_t top = Add(AxisY, -int64_t(hh));
    const int32_t bottom = Add(AxisY, hh);
    const auto x = [this](int64_t dx) { return Add(LensX, dx); };

    if (FocalDist > 0) {
        // One ellipse 40 wide: its left half from the top middle round to the
        // bottom middle, its right half from the bottom middle back up.
        return {{{x(-20), top, x(20), bottom, x(0), top, x(0), bottom},
                 {x(-20), top, x(20), bottom, x(0), bottom, x(0), top}}};
    }
    // Two ellipses touching at (LensX, AxisY): the left half of the one to the
    // right, then the right half of the one to the left.
    return {{{x(0), top, x(40), bottom, x(20), top, x(20), bottom},
             {x(-40), top, x(0), bottom, x(-20), bottom, x(-20), top}}};
}
