// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// Polarization calculus: Stokes vectors, Mueller matrices of rotation,
// polarizer and retarder, and the conversions between Stokes parameters and
// the field (amplitudes Ex, Ey and the phase of y relative to x).
//
// Pure functions without state and without any window. Mueller matrices act
// on column Stokes vectors. Every function raises Runtime::EOverflow,
// EZeroDivide or EInvalidOp for a floating-point fault and nothing for
// underflow or inexact results.
#pragma once

#include "Platform/Runtime/Extended.h"

#include <array>
#include <cstdint>

// 4 x 4, addressed [row][column], stored row by row (16 contiguous doubles).
using TMatrix4 = std::array<std::array<double, 4>, 4>;
// S0, S1, S2, S3.
using TStokesVector = std::array<double, 4>;

static_assert(sizeof(TMatrix4) == 16 * sizeof(double), "TMatrix4 must be 16 contiguous doubles");

// pi at extended precision; the angle conversions multiply first, then divide.
inline constexpr Runtime::Extended Pi = Runtime::X87Constant(3.1415926535897932385L, 0xC90FDAA22168C235, -62);

double DegToRad(double degrees); // degrees * pi / 180
double RadToDeg(double radians); // radians * 180 / pi

// R(theta): identity except [1][1] = [2][2] = cos 2theta, [1][2] = sin 2theta,
// [2][1] = -sin 2theta.
TMatrix4 RotationMatrix(double theta);

// C = A * B over the first `rows` rows and `cols` columns (counts above 4 are
// taken as 4); other cells of C are left as they are. Each cell is summed over
// k = 0..3 and stored after every term. The operands are copies, so C may be
// A or B.
void MatMul(TMatrix4 A, TMatrix4 B, uint16_t rows, uint16_t cols, TMatrix4& C);

// R = M * S, stored after every term; R may be S.
void MatVec(TMatrix4 M, TStokesVector S, TStokesVector& R);

// Ideal linear polarizer, transmission axis at `angle` degrees from x:
// R(-theta) * P0 * R(theta), multiplied left to right.
TMatrix4 PolarizerMatrix(double angle);

// Linear retarder of `retardation` degrees with its axis at `angle` degrees:
// (R(-theta) * W0) * R(theta).
TMatrix4 RetarderMatrix(double retardation, double angle);

// Stokes vector of the field Ex, Ey with phase `phase` (radians).
TStokesVector FieldToStokes(double Ex, double Ey, double phase);

// Amplitudes and phase (radians, in (-pi, pi]) of a Stokes vector. The phase is
// the full-quadrant arctangent of (S3, S2); a component of at most 1e-12 times
// the reference intensity counts as zero, so noise neither turns a phase of 0
// or 180 degrees into its negative nor shifts 90 degrees, and when both are
// noise the phase is 0. A negative (S0 +- S1) / 2 within the same margin is
// rounding noise of fully polarized light and gives an amplitude of 0; a
// clearly negative one raises EInvalidOp.
//
// The reference intensity is |reference| or |S0|, whichever is larger. Pass
// the S0 of the light that entered the elements: when a polarizer extinguishes
// the light, the S0 that comes out is noise itself and cannot measure noise.
// An S0 of at most 1e-12 times a given reference is light put out: both
// amplitudes are 0.
void StokesToField(const TStokesVector& S, double& Ex, double& Ey, double& Phase, double reference = 0);
