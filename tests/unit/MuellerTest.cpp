// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
#include "Polar/Mueller.h"

#include "Platform/Runtime/FloatError.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double Tol = 1e-12;

TMatrix4 Identity()
{
    TMatrix4 I{};
    for (std::size_t i = 0; i < 4; ++i)
        I[i][i] = 1;
    return I;
}

std::string Str(const TStokesVector& S)
{
    std::ostringstream os;
    os.precision(17);
    os << "(" << S[0] << ", " << S[1] << ", " << S[2] << ", " << S[3] << ")";
    return os.str();
}

void ExpectMatrixNear(const TMatrix4& actual, const TMatrix4& expected, double tol, const std::string& what)
{
    for (std::size_t r = 0; r < 4; ++r)
        for (std::size_t c = 0; c < 4; ++c)
            EXPECT_NEAR(actual[r][c], expected[r][c], tol) << what << " cell [" << r << "][" << c << "]";
}

void ExpectVectorNear(const TStokesVector& actual, const TStokesVector& expected, double tol,
                      const std::string& what)
{
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], tol) << what << " S" << i << " of " << Str(actual);
}

TStokesVector Apply(const TMatrix4& M, const TStokesVector& S)
{
    TStokesVector R{};
    MatVec(M, S, R);
    return R;
}

struct Field {
    double Ex, Ey, PhaseDeg;
};

Field ToField(const TStokesVector& S)
{
    Field f{};
    double phase = 0;
    StokesToField(S, f.Ex, f.Ey, phase);
    f.PhaseDeg = RadToDeg(phase);
    return f;
}

// A 4 x 4 of small integers, so that products are exact.
TMatrix4 Counting(double start)
{
    TMatrix4 M{};
    for (std::size_t r = 0; r < 4; ++r)
        for (std::size_t c = 0; c < 4; ++c)
            M[r][c] = start + static_cast<double>(4 * r + c);
    return M;
}

} // namespace

TEST(AngleConversion, UsesExtendedPi)
{
    // pi at extended precision, rounded once to the double: exactly the double nearest pi.
    EXPECT_EQ(DegToRad(180), 3.141592653589793);
    EXPECT_EQ(DegToRad(90), 1.5707963267948966);
    EXPECT_EQ(DegToRad(0), 0.0);
    EXPECT_EQ(RadToDeg(3.141592653589793), 180.0);
    EXPECT_EQ(RadToDeg(DegToRad(-45)), -45.0);
    for (double deg : {-720.0, -135.0, 1.0, 30.0, 120.0, 359.0, 1e6})
        EXPECT_NEAR(RadToDeg(DegToRad(deg)), deg, std::fabs(deg) * 1e-15) << deg;
}

TEST(RotationMatrix, ZeroIsIdentityAndOtherAnglesRotateTheLinearPart)
{
    EXPECT_EQ(RotationMatrix(0), Identity());

    const double theta = DegToRad(30);
    const TMatrix4 R = RotationMatrix(theta);
    TMatrix4 expected = Identity();
    expected[1][1] = expected[2][2] = 0.5;
    expected[1][2] = std::sqrt(3.0) / 2;
    expected[2][1] = -std::sqrt(3.0) / 2;
    ExpectMatrixNear(R, expected, Tol, "R(30 deg)");
    // Outside the 2 x 2 block the cells are exact.
    for (std::size_t i = 0; i < 4; ++i)
        for (std::size_t j = 0; j < 4; ++j)
            if (i == 0 || i == 3 || j == 0 || j == 3) {
                EXPECT_EQ(R[i][j], i == j ? 1.0 : 0.0) << i << "," << j;
            }
    EXPECT_EQ(R[1][1], R[2][2]);
    EXPECT_EQ(R[2][1], -R[1][2]);

    TMatrix4 back{};
    MatMul(RotationMatrix(-theta), R, 4, 4, back);
    ExpectMatrixNear(back, Identity(), Tol, "R(-t) R(t)");
}

// Counting(1) * Counting(-8), worked by hand.
const TMatrix4 CountingProduct = {{
    {0, 10, 20, 30},
    {-32, -6, 20, 46},
    {-64, -22, 20, 62},
    {-96, -38, 20, 78},
}};

TEST(MatMul, MultipliesAndMayWriteIntoAnOperand)
{
    const TMatrix4 A = Counting(1);  // 1..16
    const TMatrix4 B = Counting(-8); // -8..7
    TMatrix4 C{};
    MatMul(A, B, 4, 4, C);
    EXPECT_EQ(C, CountingProduct);

    TMatrix4 intoA = A;
    MatMul(intoA, B, 4, 4, intoA);
    EXPECT_EQ(intoA, CountingProduct);
    TMatrix4 intoB = B;
    MatMul(A, intoB, 4, 4, intoB);
    EXPECT_EQ(intoB, CountingProduct);

    // Two quarter-wave plates on the x axis make a half-wave plate.
    const TMatrix4 quarter = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}, {0, 0, -1, 0}}};
    const TMatrix4 half = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, -1}}};
    MatMul(quarter, quarter, 4, 4, C);
    EXPECT_EQ(C, half);
}

TEST(MatMul, WritesOnlyTheRequestedRowsAndColumns)
{
    const TMatrix4 A = Counting(1);
    const TMatrix4 B = Counting(-8);

    constexpr double Untouched = 12345.0;
    TMatrix4 sentinel{};
    for (auto& row : sentinel)
        row.fill(Untouched);

    TMatrix4 none = sentinel;
    MatMul(A, B, 0, 4, none);
    EXPECT_EQ(none, sentinel);

    TMatrix4 part = sentinel;
    MatMul(A, B, 2, 3, part);
    for (std::size_t i = 0; i < 4; ++i)
        for (std::size_t j = 0; j < 4; ++j)
            EXPECT_EQ(part[i][j], (i < 2 && j < 3) ? CountingProduct[i][j] : Untouched) << i << "," << j;

    // Counts past the matrix are held to 4 (no write outside it).
    TMatrix4 big = sentinel;
    MatMul(A, B, 65535, 9, big);
    EXPECT_EQ(big, CountingProduct);
}

TEST(MatVec, MultipliesInPlaceAsWithASeparateResult)
{
    const TMatrix4 M = Counting(-3);
    const TStokesVector S = {2, -1, 0.5, 3};
    const TStokesVector expected = {-3 * 2 + -2 * -1 + -1 * 0.5 + 0 * 3, 1 * 2 + 2 * -1 + 3 * 0.5 + 4 * 3,
                                    5 * 2 + 6 * -1 + 7 * 0.5 + 8 * 3, 9 * 2 + 10 * -1 + 11 * 0.5 + 12 * 3};
    TStokesVector separate{};
    MatVec(M, S, separate);
    EXPECT_EQ(separate, expected);

    TStokesVector inPlace = S;
    MatVec(M, inPlace, inPlace);
    EXPECT_EQ(inPlace, expected);

    // The way the ellipsometer chains two elements on one vector.
    TStokesVector chained = FieldToStokes(1, 0.3, 0.7);
    MatVec(PolarizerMatrix(20), chained, chained);
    MatVec(RetarderMatrix(90, 45), chained, chained);
    EXPECT_EQ(chained, Apply(RetarderMatrix(90, 45), Apply(PolarizerMatrix(20), FieldToStokes(1, 0.3, 0.7))));
}

TEST(PolarizerMatrix, AtZeroAnd45Degrees)
{
    TMatrix4 P0{};
    P0[0][0] = P0[0][1] = P0[1][0] = P0[1][1] = 0.5;
    EXPECT_EQ(PolarizerMatrix(0), P0);

    TMatrix4 P45{};
    P45[0][0] = P45[0][2] = P45[2][0] = P45[2][2] = 0.5;
    ExpectMatrixNear(PolarizerMatrix(45), P45, Tol, "P(45)");
}

TEST(PolarizerMatrix, LastRowIsExactlyZeroSoThePhaseIsZeroOr180)
{
    for (double angle : {0.0, 17.0, 45.0, 90.0, 135.0, 200.0, -33.3, 1e5}) {
        const TMatrix4 P = PolarizerMatrix(angle);
        for (std::size_t c = 0; c < 4; ++c)
            EXPECT_EQ(P[3][c], 0.0) << "angle " << angle << " col " << c;

        const TStokesVector out = Apply(P, FieldToStokes(1, 0.6, DegToRad(70)));
        EXPECT_EQ(out[3], 0.0) << angle;
        const double phase = ToField(out).PhaseDeg;
        EXPECT_TRUE(phase == 0.0 || phase == 180.0) << "angle " << angle << " phase " << phase;
    }
}

TEST(PolarizerMatrix, TransmitsCosineSquaredOfXPolarizedLight)
{
    for (double angle : {0.0, 30.0, 45.0, 60.0, 90.0, 120.0, 180.0}) {
        const double c = std::cos(angle * std::numbers::pi / 180);
        const TStokesVector out = Apply(PolarizerMatrix(angle), FieldToStokes(1, 0, 0));
        EXPECT_NEAR(out[0], c * c, Tol) << "angle " << angle;
    }
    // Crossed: nothing passes, and converting it back does not fail.
    const Field crossed = ToField(Apply(PolarizerMatrix(90), FieldToStokes(1, 0, 0)));
    EXPECT_NEAR(crossed.Ex, 0, 1e-7);
    EXPECT_NEAR(crossed.Ey, 0, 1e-7);
}

TEST(RetarderMatrix, ZeroRetardationIsIdentityAtAnyAngle)
{
    for (double angle : {0.0, 10.0, 45.0, 90.0, 133.0, -60.0})
        ExpectMatrixNear(RetarderMatrix(0, angle), Identity(), Tol, "W(0, " + std::to_string(angle) + ")");
}

TEST(RetarderMatrix, QuarterWaveAt45MakesXPolarizedLightCircular)
{
    const TStokesVector in = FieldToStokes(1, 0, 0);
    EXPECT_EQ(in, (TStokesVector{1, 1, 0, 0}));
    const TStokesVector out = Apply(RetarderMatrix(90, 45), in);
    ExpectVectorNear(out, {1, 0, 0, 1}, Tol, "quarter wave");

    const Field f = ToField(out);
    EXPECT_NEAR(f.Ex, std::sqrt(0.5), Tol);
    EXPECT_NEAR(f.Ey, std::sqrt(0.5), Tol);
    EXPECT_NEAR(f.PhaseDeg, 90, 1e-9);
}

TEST(RetarderMatrix, HalfWaveAtZeroTurns45DegreeLightInto135)
{
    // S3 comes out as a tiny negative number; the phase must still be +180.
    const TStokesVector out = Apply(RetarderMatrix(180, 0), FieldToStokes(1, 1, 0));
    ExpectVectorNear(out, {2, 0, -2, 0}, Tol, "half wave");
    const Field f = ToField(out);
    EXPECT_NEAR(f.Ex, 1, Tol);
    EXPECT_NEAR(f.Ey, 1, Tol);
    EXPECT_EQ(f.PhaseDeg, 180.0);
}

TEST(FieldToStokes, WorkedValues)
{
    const struct {
        double Ex, Ey, phase;
        TStokesVector S;
    } cases[] = {
        {1, 1, 0, {2, 0, 2, 0}},
        {1, 0, 0, {1, 1, 0, 0}},
        {1, 0, 1.234, {1, 1, 0, 0}},
        {1, 0, -3, {1, 1, 0, 0}},
        {0, 1, 2, {1, -1, 0, 0}},
        {3, 4, std::numbers::pi / 2, {25, -7, 0, 24}},
        {2, 1, std::numbers::pi, {5, 3, -4, 0}},
        {0, 0, 0, {0, 0, 0, 0}},
    };
    for (const auto& c : cases)
        ExpectVectorNear(FieldToStokes(c.Ex, c.Ey, c.phase), c.S, Tol,
                         "Ex " + std::to_string(c.Ex) + " Ey " + std::to_string(c.Ey));
}

TEST(StokesToField, WorkedValues)
{
    const struct {
        TStokesVector S;
        double Ex, Ey, phaseDeg;
    } cases[] = {
        {{2, 0, 2, 0}, 1, 1, 0},
        {{1, 1, 0, 0}, 1, 0, 0},
        {{1, -1, 0, 0}, 0, 1, 0},
        {{2, 0, 0, 2}, 1, 1, 90}, // circular: S2 = 0 does not hide the phase
        {{2, 0, 0, -2}, 1, 1, -90},
        {{2, 0, -2, 0}, 1, 1, 180}, // the whole quadrant, not the principal value
        {{2, 0, -1, -std::sqrt(3.0)}, 1, 1, -120},
        {{25, -7, 0, 24}, 3, 4, 90},
        {{0, 0, 0, 0}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const Field f = ToField(c.S);
        EXPECT_NEAR(f.Ex, c.Ex, Tol) << Str(c.S);
        EXPECT_NEAR(f.Ey, c.Ey, Tol) << Str(c.S);
        EXPECT_NEAR(f.PhaseDeg, c.phaseDeg, 1e-9) << Str(c.S);
    }
}

TEST(StokesToField, PhaseSurvivesTheRoundTripInEveryQuadrant)
{
    for (double deg : {-179.0, -150.0, -120.0, -90.0, -45.0, 0.0, 30.0, 90.0, 120.0, 150.0, 179.0}) {
        const Field f = ToField(FieldToStokes(1.5, 0.8, DegToRad(deg)));
        EXPECT_NEAR(f.Ex, 1.5, Tol) << deg;
        EXPECT_NEAR(f.Ey, 0.8, Tol) << deg;
        EXPECT_NEAR(f.PhaseDeg, deg, 1e-9) << deg;
    }
    // 180 and -180 are the same phase; it is given as +180, never -180.
    for (double deg : {180.0, -180.0, 540.0})
        EXPECT_EQ(ToField(FieldToStokes(1.5, 0.8, DegToRad(deg))).PhaseDeg, 180.0) << deg;
    // Even from an S3 that is a true (non-noise) negative hair below zero.
    EXPECT_EQ(ToField({1e-20, 0, -1, -1e-17}).PhaseDeg, 180.0);
    // A hair short of -180 is a phase of its own, not noise on either side of 180.
    for (double deg : {-179.99999, 179.99999, -90.00001, 0.00001}) {
        const Field f = ToField(FieldToStokes(1, 1, DegToRad(deg)));
        EXPECT_NEAR(f.PhaseDeg, deg, 1e-9) << deg;
    }
}

// S2 and S3 count as noise up to 1e-12 of the intensity and no further, on
// either side of zero; a noise component is taken as +0 by the phase.
TEST(StokesToField, PhaseNoiseMarginIsOneTrillionthOfTheIntensity)
{
    const double radToDeg = 180 / std::numbers::pi;
    const struct {
        TStokesVector S;
        double reference;
        double phaseDeg;
    } cases[] = {
        {{1, 0, -1, -0.9e-12}, 0, 180},                       // S3 noise: +0, so +180
        {{1, 0, -1, -1.1e-12}, 0, -180 + 1.1e-12 * radToDeg}, // just past: a phase a hair above -180
        {{1, 0, -1, 1.1e-12}, 0, 180 - 1.1e-12 * radToDeg},
        {{1, 0, 0.9e-12, 1}, 0, 90}, // S2 noise
        {{1, 0, -0.9e-12, 1}, 0, 90},
        {{1, 0, -1.1e-12, 1}, 0, 90 + 1.1e-12 * radToDeg},
        {{1, 0, 1.1e-12, -1}, 0, -90 + 1.1e-12 * radToDeg},
        // The margin scales with the intensity: S0, or the reference when larger.
        {{4, 0, -4, -3.9e-12}, 0, 180},
        {{4, 0, -4, -4.1e-12}, 0, -180 + 4.1e-12 / 4 * radToDeg},
        {{1, 0, -1, -3.9e-12}, 4, 180},
        {{1, 0, -1, -4.1e-12}, 4, -180 + 4.1e-12 * radToDeg},
    };
    for (const auto& c : cases) {
        double Ex = 0, Ey = 0, phase = 0;
        StokesToField(c.S, Ex, Ey, phase, c.reference);
        // One margin, 1e-12 of the intensity, turns the phase by about 6e-11 degrees.
        EXPECT_NEAR(RadToDeg(phase), c.phaseDeg, 1e-12) << Str(c.S) << " against " << c.reference;
    }
}

TEST(StokesToField, PolarizerAt135GivesPhase180And45GivesZero)
{
    const Field at135 = ToField(Apply(PolarizerMatrix(135), FieldToStokes(1, 0, 0)));
    EXPECT_NEAR(at135.Ex, 0.5, Tol);
    EXPECT_NEAR(at135.Ey, 0.5, Tol);
    EXPECT_EQ(at135.PhaseDeg, 180.0);

    const Field at45 = ToField(Apply(PolarizerMatrix(45), FieldToStokes(1, 1, 0)));
    EXPECT_NEAR(at45.Ex, 1, Tol);
    EXPECT_NEAR(at45.Ey, 1, Tol);
    EXPECT_EQ(at45.PhaseDeg, 0.0);
}

TEST(StokesToField, RoundingNoiseBelowZeroGivesAZeroAmplitude)
{
    // Fully polarized along x or y, with S0 - S1 (or S0 + S1) one unit in the
    // last place below zero.
    const double above = std::nextafter(0.1, 1.0);
    ASSERT_LT(0.1 - above, 0.0);
    ASSERT_GT(0.1 - above, -2e-17);

    Field x{};
    ASSERT_NO_THROW(x = ToField({0.1, above, 0, 0}));
    EXPECT_EQ(x.Ey, 0.0);
    EXPECT_NEAR(x.Ex, std::sqrt(0.1), Tol);
    EXPECT_EQ(x.PhaseDeg, 0.0);

    Field y{};
    ASSERT_NO_THROW(y = ToField({0.1, -above, 0, 0}));
    EXPECT_EQ(y.Ex, 0.0);
    EXPECT_NEAR(y.Ey, std::sqrt(0.1), Tol);

    // S2 and S3 that are both noise give phase 0, whatever their signs.
    EXPECT_EQ(ToField({1, 0.5, -1e-17, -1e-17}).PhaseDeg, 0.0);
}

TEST(StokesToField, ClearlyNegativeHalfSumIsAnInvalidOperation)
{
    const struct {
        TStokesVector S;
        double reference;
    } cases[] = {
        {{1, 1.1, 0, 0}, 0},       // S0 - S1 < 0
        {{1, -1.1, 0, 0}, 0},      // S0 + S1 < 0
        {{1, 1 + 4e-12, 0, 0}, 0}, // just past the noise margin
        {{0, 1e-17, 0, 0}, 0},     // no intensity to measure noise against
        {{-1, 0, 0, 0}, 0},
        // Judged against the light that went in, still clearly negative.
        {{0.5, 1, 0, 0}, 1},
        {{0, 2.1e-12, 0, 0}, 1}, // just past the margin of an intensity of 1
        {{0, -2.1e-12, 0, 0}, -1},
    };
    for (const auto& c : cases) {
        double Ex = 7, Ey = 7, phase = 7;
        EXPECT_THROW(StokesToField(c.S, Ex, Ey, phase, c.reference), Runtime::EInvalidOp)
            << Str(c.S) << " against " << c.reference;
    }
    try {
        double Ex, Ey, phase;
        StokesToField({1, 2, 0, 0}, Ex, Ey, phase);
        FAIL() << "no error";
    } catch (const Runtime::EInvalidOp& e) {
        EXPECT_EQ(e.Message(), "Invalid floating point operation");
    }
}

// Light that a polarizer extinguishes leaves with an S0 that is noise itself
// (or 0); against the intensity that went in, its residues are noise too.
TEST(StokesToField, NoiseIsJudgedAgainstTheReferenceIntensity)
{
    const double above = std::nextafter(0.1, 1.0); // 0.1 - above is one unit below zero
    const double ownRaises = std::numeric_limits<double>::quiet_NaN();
    // Ex 0, Ey 3, phase 30, polarizer 360, then a quarter-wave plate at 45.
    const TStokesVector crossedThenRetarder = {0, -3.0194e-48, -4.93038e-32, 3.0194e-48};
    const struct {
        const char* what;
        TStokesVector S;
        double reference;
        Field expected;
        double phaseDegAgainstOwnS0; // or ownRaises
    } cases[] = {
        {"crossed, retarder", crossedThenRetarder, 9, {0, 0, 0}, ownRaises},
        {"negative reference", crossedThenRetarder, -9, {0, 0, 0}, ownRaises},
        {"crossed, half-wave plate", {0, 0, -4.93038e-32, -6.03797e-48}, 9, {0, 0, 0}, 180},
        {"crossed, quarter-wave plate at 0", {0, 0, 3.01899e-48, -4.93038e-32}, 9, {0, 0, 0}, -90},
        {"residues of a tiny S0", {1e-30, 0, -1e-31, -1e-31}, 1, {0, 0, 0}, -135},
        {"within the margin of 1", {0, 1.9e-12, 0, 0}, 1, {0, 0, 0}, ownRaises},
        // A reference below the vector's own S0 judges by S0, as without one.
        {"y noise, smaller reference", {0.1, above, 0, 0}, 1e-300, {0.31622777, 0, 0}, 0},
        {"x noise, smaller reference", {0.1, -above, 0, 0}, -1e-300, {0, 0.31622777, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        double Ex = 7, Ey = 7, phase = 7;
        ASSERT_NO_THROW(StokesToField(c.S, Ex, Ey, phase, c.reference));
        EXPECT_NEAR(Ex, c.expected.Ex, 1e-7 * c.expected.Ex);
        EXPECT_NEAR(Ey, c.expected.Ey, 1e-7 * c.expected.Ey);
        EXPECT_EQ(RadToDeg(phase), c.expected.PhaseDeg);

        // Without a reference: judged by the vector's own S0.
        if (std::isnan(c.phaseDegAgainstOwnS0)) {
            EXPECT_THROW(StokesToField(c.S, Ex, Ey, phase), Runtime::EInvalidOp);
        } else {
            EXPECT_NEAR(ToField(c.S).PhaseDeg, c.phaseDegAgainstOwnS0, 1e-9);
        }
    }
}

// The ellipsometer's two polarizer experiments over a grid of fields, phases,
// polarizer angles every 15 degrees (crossed ones among them), retarder axes
// and retardations, each output converted against the incident S0 as the
// window does. No run raises; extinguished light is no field; every run whose
// light gets through converts bit for bit as when judged by its own S0.
TEST(StokesToField, ExperimentGridAgainstTheIncidentLight)
{
    const struct {
        double Ex, Ey;
    } fields[] = {{1, 0}, {0, 3}, {1, 1}, {2, 0.5}};
    std::vector<std::pair<double, TMatrix4>> polarizers;
    for (int angle = -360; angle <= 360; angle += 15)
        polarizers.emplace_back(angle, PolarizerMatrix(angle));
    std::vector<std::pair<std::string, TMatrix4>> retarders;
    for (int axis = -90; axis <= 90; axis += 15)
        for (int retardation : {0, 30, 45, 90, 180})
            retarders.emplace_back("retarder " + std::to_string(retardation) + " at " + std::to_string(axis),
                                   RetarderMatrix(retardation, axis));

    const auto bits = [](double v) {
        return __builtin_bit_cast(uint64_t, v);
    }; // libc++ 13 has no std::bit_cast
    int extinguished = 0, lit = 0;
    const auto check = [&](const TStokesVector& S, double incidentS0, bool crossed, const std::string& what) {
        double Ex = 7, Ey = 7, phase = 7;
        ASSERT_NO_THROW(StokesToField(S, Ex, Ey, phase, incidentS0)) << what << " " << Str(S);
        // Only crossed polarizers put S0 at noise level on this grid.
        ASSERT_EQ(S[0] <= 1e-12 * incidentS0, crossed) << what << " " << Str(S);
        if (crossed) {
            ++extinguished;
            // No field and no phase at all.
            EXPECT_EQ(bits(Ex), bits(0.0)) << what << " " << Str(S);
            EXPECT_EQ(bits(Ey), bits(0.0)) << what << " " << Str(S);
            EXPECT_EQ(bits(phase), bits(0.0)) << what << " " << Str(S);
            return;
        }
        ++lit;
        double ownEx = 0, ownEy = 0, ownPhase = 0;
        try {
            StokesToField(S, ownEx, ownEy, ownPhase);
        } catch (const Runtime::EInvalidOp&) {
            ADD_FAILURE() << "light that gets through raises against its own S0: " << what << " " << Str(S);
            return;
        }
        EXPECT_EQ(bits(Ex), bits(ownEx)) << what << " " << Str(S);
        EXPECT_EQ(bits(Ey), bits(ownEy)) << what << " " << Str(S);
        EXPECT_EQ(bits(phase), bits(ownPhase)) << what << " " << Str(S);
    };

    for (const auto& f : fields)
        for (int phaseDeg = -180; phaseDeg <= 180; phaseDeg += 15) {
            const TStokesVector in = FieldToStokes(f.Ex, f.Ey, DegToRad(phaseDeg));
            for (const auto& [angle, P] : polarizers) {
                // Linear light at psi from x is crossed by a polarizer at psi + 90
                // (mod 180); elliptical light never is.
                const bool linear = f.Ex == 0 || f.Ey == 0 || phaseDeg % 180 == 0;
                const double psi = 0.5 *
                                   std::atan2(2 * f.Ex * f.Ey * std::cos(phaseDeg * std::numbers::pi / 180),
                                              f.Ex * f.Ex - f.Ey * f.Ey) *
                                   180 / std::numbers::pi;
                const bool crossed = linear && std::fabs(std::remainder(angle - psi - 90, 180.0)) < 1e-9;
                const std::string what = "field " + std::to_string(f.Ex) + ", " + std::to_string(f.Ey) +
                                         " phase " + std::to_string(phaseDeg) + " polarizer " +
                                         std::to_string(angle);
                TStokesVector afterPolarizer{};
                MatVec(P, in, afterPolarizer);
                check(afterPolarizer, in[0], crossed, what);
                for (const auto& [name, W] : retarders) {
                    TStokesVector out = afterPolarizer;
                    MatVec(W, out, out);
                    check(out, in[0], crossed, what + ", " + name);
                }
            }
        }
    // The grid holds both kinds of run.
    EXPECT_GT(extinguished, 0);
    EXPECT_GT(lit, 0);
}

TEST(StokesToField, NotANumberGivesPhaseZeroWithoutError)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Field f{};
    ASSERT_NO_THROW(f = ToField({2, 0, nan, 1}));
    EXPECT_EQ(f.PhaseDeg, 0.0);
    EXPECT_NEAR(f.Ex, 1, Tol);
}

TEST(FloatFaults, SquaringAHugeAmplitudeOverflows)
{
    const struct {
        double Ex, Ey;
    } cases[] = {{1e200, 0}, {0, 1e200}, {1e200, 1e200}, {1e155, 1e155}, {-1e200, 3}};
    for (const auto& c : cases)
        EXPECT_THROW(FieldToStokes(c.Ex, c.Ey, 0.3), Runtime::EOverflow) << c.Ex << ", " << c.Ey;

    try {
        FieldToStokes(1E200, 1, 0);
        FAIL() << "no error";
    } catch (const Runtime::EOverflow& e) {
        EXPECT_EQ(e.Message(), "Floating point overflow");
    }
    // Large but representable.
    ExpectVectorNear(FieldToStokes(1e150, 1e150, 0), {2e300, 0, 2e300, 0}, 1e286, "1e150");
}

TEST(FloatFaults, OverflowInTheOtherOperations)
{
    EXPECT_THROW(RadToDeg(1e308), Runtime::EOverflow);
    TMatrix4 twice = Identity();
    for (std::size_t i = 0; i < 4; ++i)
        twice[i][i] = 2;
    TStokesVector R{};
    EXPECT_THROW(MatVec(twice, {1e308, 0, 0, 0}, R), Runtime::EOverflow);
    TMatrix4 C{};
    EXPECT_THROW(MatMul(twice, Counting(1e308), 4, 4, C), Runtime::EOverflow);
}

TEST(FloatFaults, UnderflowAndStaleFlagsRaiseNothing)
{
    const TStokesVector tiny = FieldToStokes(1e-200, 1e-200, 0.5);
    EXPECT_EQ(tiny[0], 0.0);

    // A fault flag left over from elsewhere, the processor's or one set in
    // software, is not blamed on these functions.
    const auto stale = [](bool all) {
#if !OPTICA_FLAGS_SOFTWARE
        std::feraiseexcept(all ? FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO : FE_INVALID);
#endif
        Runtime::SetSoftwareFlags(all ? Runtime::FaultOverflow | Runtime::FaultInvalid |
                                            Runtime::FaultZeroDivide
                                      : Runtime::FaultInvalid);
    };
    stale(true);
    EXPECT_NO_THROW(DegToRad(30));
    stale(false);
    EXPECT_NO_THROW(RetarderMatrix(90, 45));
    Runtime::ClearFloatFlags();

    for (double angle : {0.0, 1e-300, 45.0, 90.0, 1e10, -1e300}) {
        EXPECT_NO_THROW(PolarizerMatrix(angle)) << angle;
        EXPECT_NO_THROW(RetarderMatrix(angle, angle)) << angle;
    }
}
