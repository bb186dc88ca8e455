// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
#include "Polar/Mueller.h"

#include "Platform/Runtime/DoubleMath.h"
#include "Platform/Runtime/FloatError.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Every expression is evaluated with extended intermediates and stored as a
// double where the algorithm stores it. Besides matching the rounding of the
// x87 arithmetic these routines were designed with, this keeps a fault to the
// one that really happens: 1e200 * 1e200 overflows only when it is stored, and
// Ex*Ex - Ey*Ey of two huge amplitudes is 0 instead of inf - inf.
//
// The public functions run their body between a clear and a check of the
// floating-point status flags; the unchecked versions below are what they
// call among themselves, so that an inner clear never hides an earlier fault.
//
// Every fault must show without the processor's flags too (WebAssembly has
// none): what the bodies do in plain double arithmetic cannot fault (fabs,
// negation, a product by NoiseFraction, comparisons whose operands cannot be a
// NaN); everything else is the extended type or the double functions of
// DoubleMath.h, whose faults are set in software. The sine, cosine and
// arctangent are those functions, correctly rounded, so that no C library
// decides a digit.

namespace {

using Runtime::Atan2Double;
using Runtime::CosDouble;
using Runtime::Extended;
using Runtime::SinDouble;

// Below this fraction of the reference intensity a Stokes component or
// half-sum is rounding noise.
constexpr double NoiseFraction = 1e-12;

double DegToRadImpl(double degrees) { return static_cast<double>(degrees * Pi / Extended(180)); }

TMatrix4 RotationImpl(double theta)
{
    TMatrix4 R{};
    R[0][0] = 1;
    R[3][3] = 1;
    // Doubling is exact; the store overflows as 2 * theta would.
    const double twice = static_cast<double>(2 * Extended(theta));
    R[1][1] = CosDouble(twice);
    R[2][2] = R[1][1];
    R[1][2] = SinDouble(twice);
    R[2][1] = -R[1][2];
    return R;
}

void MatMulImpl(const TMatrix4& A, const TMatrix4& B, uint16_t rows, uint16_t cols, TMatrix4& C)
{
    const std::size_t nr = std::min<std::size_t>(rows, 4);
    const std::size_t nc = std::min<std::size_t>(cols, 4);
    for (std::size_t i = 0; i < nr; ++i)
        for (std::size_t j = 0; j < nc; ++j) {
            C[i][j] = 0;
            for (std::size_t k = 0; k < 4; ++k)
                C[i][j] = static_cast<double>(C[i][j] + Extended(A[i][k]) * B[k][j]);
        }
}

TMatrix4 Product(const TMatrix4& A, const TMatrix4& B)
{
    TMatrix4 C{};
    MatMulImpl(A, B, 4, 4, C);
    return C;
}

// R(-theta) * X * R(theta), left to right.
TMatrix4 Rotated(const TMatrix4& X, double angleDegrees)
{
    const double theta = DegToRadImpl(angleDegrees);
    return Product(Product(RotationImpl(-theta), X), RotationImpl(theta));
}

// An ordered comparison with a NaN intensity is "invalid", as it is on the
// processor: the comparison is the extended type's.
bool IsNoise(double value, double intensity)
{
    return Extended(std::fabs(value)) <= NoiseFraction * intensity;
}

// Square root of (S0 +- S1) / 2; noise below zero is taken as zero. Below the
// smallest normal double the rounding error is absolute, a few subnormal
// steps, while 1e-12 of such an intensity underflows: the margin stops at
// 1e-12 of the smallest normal double.
double Amplitude(Extended halfSum, double intensity)
{
    const double floor = std::numeric_limits<double>::min();
    if (halfSum < 0 && -halfSum <= NoiseFraction * Extended(Extended(intensity) < floor ? floor : intensity))
        halfSum = 0;
    return static_cast<double>(Runtime::Sqrt(halfSum)); // a negative one raises "invalid"
}

} // namespace

double DegToRad(double degrees)
{
    return Runtime::FloatChecked([&] { return DegToRadImpl(degrees); });
}

double RadToDeg(double radians)
{
    return Runtime::FloatChecked([&] { return static_cast<double>(radians * Extended(180) / Pi); });
}

TMatrix4 RotationMatrix(double theta)
{
    return Runtime::FloatChecked([&] { return RotationImpl(theta); });
}

void MatMul(TMatrix4 A, TMatrix4 B, uint16_t rows, uint16_t cols, TMatrix4& C)
{
    Runtime::FloatChecked([&] { MatMulImpl(A, B, rows, cols, C); });
}

void MatVec(TMatrix4 M, TStokesVector S, TStokesVector& R)
{
    Runtime::FloatChecked([&] {
        for (std::size_t i = 0; i < 4; ++i) {
            R[i] = 0;
            for (std::size_t k = 0; k < 4; ++k)
                R[i] = static_cast<double>(R[i] + Extended(M[i][k]) * S[k]);
        }
    });
}

TMatrix4 PolarizerMatrix(double angle)
{
    return Runtime::FloatChecked([&] {
        TMatrix4 P0{};
        P0[0][0] = 0.5;
        P0[0][1] = 0.5;
        P0[1][0] = 0.5;
        P0[1][1] = 0.5;
        return Rotated(P0, angle);
    });
}

TMatrix4 RetarderMatrix(double retardation, double angle)
{
    return Runtime::FloatChecked([&] {
        const double delta = DegToRadImpl(retardation);
        TMatrix4 W0{};
        W0[0][0] = 1;
        W0[1][1] = 1;
        W0[2][2] = CosDouble(delta);
        W0[2][3] = SinDouble(delta);
        W0[3][2] = -W0[2][3];
        W0[3][3] = W0[2][2];
        return Rotated(W0, angle);
    });
}

TStokesVector FieldToStokes(double Ex, double Ey, double phase)
{
    return Runtime::FloatChecked([&] {
        const Extended x = Ex;
        const Extended y = Ey;
        TStokesVector S;
        S[0] = static_cast<double>(x * x + y * y);
        S[1] = static_cast<double>(x * x - y * y);
        S[2] = static_cast<double>(CosDouble(phase) * (2 * x * y));
        S[3] = static_cast<double>(SinDouble(phase) * (2 * x * y));
        return S;
    });
}

void StokesToField(const TStokesVector& stokes, double& Ex, double& Ey, double& Phase, double reference)
{
    Runtime::FloatChecked([&] {
        const TStokesVector S = stokes; // the results may live in the vector
        const double S0 = S[0];
        // Not fmax: with a not-a-number S0 no value counts as noise, as before.
        const double intensity =
            Extended(std::fabs(reference)) > std::fabs(S0) ? std::fabs(reference) : std::fabs(S0);
        Ex = Amplitude((Extended(S0) + S[1]) * Extended(0.5), intensity);
        Ey = Amplitude((Extended(S0) - S[1]) * Extended(0.5), intensity);
        // Light the elements put out is no field at all, not the square roots
        // of its noise (a clearly negative half-sum has raised above).
        if (reference != 0 && Extended(std::fabs(S0)) <= NoiseFraction * std::fabs(reference))
            Ex = Ey = 0;

        double delta = 0;
        if (!std::isnan(S[2]) && !std::isnan(S[3])) {
            // +0 for noise, so that a negative S2 gives +pi rather than -pi.
            const double s2 = IsNoise(S[2], intensity) ? 0.0 : S[2];
            const double s3 = IsNoise(S[3], intensity) ? 0.0 : S[3];
            delta = Atan2Double(s3, s2);           // atan2(+0, +0) = 0
            if (delta <= -static_cast<double>(Pi)) // delta is no NaN
                delta = static_cast<double>(Pi);   // keep the range (-pi, pi]
        }
        Phase = delta;
    });
}
