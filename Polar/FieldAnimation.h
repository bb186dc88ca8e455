// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The pixel offset of an animated field vector. Pure, and free of any window,
// so that it can be checked on its own.
#pragma once

#include "Platform/Runtime/Convert.h"
#include "Polar/Mueller.h"

#include <cmath>
#include <cstdint>

struct TFieldOffset {
    int64_t X = 0;
    int64_t Y = 0;
};

// Pixels per unit of field amplitude.
inline constexpr Runtime::Extended FieldScale = 40;

// Rounds an offset that may be far beyond any pixel. Amplitudes that pass the
// experiment (up to about 1e154) give offsets past the 64-bit range, and the
// animation must not raise on every tick for them: such offsets are held at
// +-2^62, which is still far outside the 32-bit drawing range.
inline int64_t RoundOffset(Runtime::Extended value)
{
    constexpr Runtime::Extended limit = Runtime::ExactExtended(false, 1, 62);
    if (Runtime::IsNaN(value))
        return 0;
    if (value > limit)
        value = limit;
    else if (value < -limit)
        value = -limit;
    return Runtime::RoundEven(value);
}

// x = round(sin(pi t) * (40 Ax)), y = round(sin(pi t + phase) * (40 Ay)),
// every step at extended precision, ties to even. y grows downward on screen.
inline TFieldOffset FieldVectorOffset(double t, double Ax, double Ay, double phase)
{
    const Runtime::Extended wt = Pi * t;
    TFieldOffset off;
    off.X = RoundOffset(Runtime::Sin(wt) * (FieldScale * Ax));
    off.Y = RoundOffset(Runtime::Sin(wt + phase) * (FieldScale * Ay));
    return off;
}
