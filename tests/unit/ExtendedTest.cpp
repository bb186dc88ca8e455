// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
#include "Platform/Runtime/Extended.h"
#include "Platform/Runtime/DoubleMath.h"
#include "Platform/Runtime/FloatError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

using namespace Runtime;

TEST(Extended, TheBuildTookThePathItsTreeAskedFor)
{
    EXPECT_EQ(std::string(ExtendedPath()), OPTICA_EXPECTED_EXTENDED_PATH);
    EXPECT_EQ(ExtendedIsSoftware, std::string(ExtendedPath()) == "MPFR software");
}

// The edges of the 80-bit format, read from their bits, give those bits back,
// and rounding at the bottom of the range goes to the subnormals as the x87's
// does: a half of the smallest subnormal is a tie and goes to zero, one and a
// half of it to two.
TEST(Extended, BitsAndTheSubnormalRange)
{
    const TX87Bits edges[] = {
        {0x0000, 0},                  // +0
        {0x8000, 0},                  // -0
        {0x0000, 1},                  // smallest subnormal, 2^-16445
        {0x0000, 0x7FFFFFFFFFFFFFFF}, // largest subnormal
        {0x0001, 0x8000000000000000}, // smallest normal, 2^-16382
        {0x7FFE, 0xFFFFFFFFFFFFFFFF}, // largest finite
        {0x3FFF, 0x8000000000000000}, // 1
        {0xBFFF, 0xC000000000000000}, // -1.5
        {0x7FFF, 0x8000000000000000}, // +inf
        {0xFFFF, 0x8000000000000000}, // -inf
        {0xFFFF, 0xC000000000000000}, // the default NaN
    };
    for (const TX87Bits& b : edges) {
        const TX87Bits back = ToX87Bits(FromX87Bits(b));
        EXPECT_EQ(back.SignExponent, b.SignExponent) << std::hex << b.SignExponent << " " << b.Significand;
        EXPECT_EQ(back.Significand, b.Significand) << std::hex << b.SignExponent << " " << b.Significand;
    }

    const Extended tiny = FromX87Bits({0x0000, 1});
    EXPECT_TRUE(tiny == ExactExtended(false, 1, -16445));
    EXPECT_TRUE(tiny / 2 == 0);
    EXPECT_TRUE(ToX87Bits(tiny * 3 / 2) == (TX87Bits{0x0000, 2}));
    EXPECT_TRUE(ToX87Bits(tiny * 5 / 2) == (TX87Bits{0x0000, 2}));
    EXPECT_TRUE(ToX87Bits(tiny * 7 / 4) == (TX87Bits{0x0000, 2}));
    // Just below the normal range a product keeps only the bits a subnormal has.
    const Extended smallNormal = FromX87Bits({0x0001, 0x8000000000000000});
    const Extended justBelow = smallNormal * ExactExtended(false, 0xFFFFFFFFFFFFFFFF, -64);
    EXPECT_TRUE(ToX87Bits(justBelow) == (TX87Bits{0x0001, 0x8000000000000000}))
        << std::hex << ToX87Bits(justBelow).Significand;
    // Beyond the largest finite value: infinity.
    const Extended largest = FromX87Bits({0x7FFE, 0xFFFFFFFFFFFFFFFF});
    EXPECT_TRUE(IsInf(largest * 2));
    EXPECT_TRUE(largest + 1 == largest);
}

// Rounding to an integer goes to even; ceil; the functions that are exact.
TEST(Extended, IntegersAndExactFunctions)
{
    const struct {
        Extended v;
        int64_t even, ceil;
    } cases[] = {{0.5, 0, 1},
                 {1.5, 2, 2},
                 {2.5, 2, 3},
                 {-2.5, -2, -2},
                 {-0.5, 0, 0},
                 {-1.25, -1, -1},
                 {4503599627370495.5, 4503599627370496, 4503599627370496}};
    for (const auto& c : cases) {
        EXPECT_EQ(ExactInt64(NearbyInt(c.v)), c.even) << static_cast<double>(c.v);
        EXPECT_EQ(ExactInt64(Ceil(c.v)), c.ceil) << static_cast<double>(c.v);
    }
    // 2^63 - 0.5 at 64 bits: its ceiling is 2^63 and its nearest even integer too.
    const Extended belowTwo63 = ExactExtended(false, 0xFFFFFFFFFFFFFFFF, -1);
    EXPECT_TRUE(Ceil(belowTwo63) == ExactExtended(false, 1, 63));
    EXPECT_TRUE(NearbyInt(belowTwo63) == ExactExtended(false, 1, 63));
    EXPECT_TRUE(Sqrt(Extended(2)) == ExactExtended(false, 0xB504F333F9DE6484, -63));
    EXPECT_TRUE(SignBit(-Extended(0)) && !SignBit(Extended(0)));
    EXPECT_TRUE(Fabs(Extended(-3)) == 3);
}

namespace {

uint64_t Bits(double v)
{
    uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    return u;
}

} // namespace

// The double functions against values rounded from 400-bit ones worked out
// elsewhere (mpmath): the first three arguments of each are ones where
// glibc's own function is a last bit off; then huge arguments (the reduction
// by pi), pi itself, a tiny one, and atan2 across the quadrants and at the
// ends of the range.
TEST(DoubleMath, CorrectlyRoundedAgainstAnIndependentTable)
{
    const struct {
        double x, result;
    } sines[] =
        {
            {0x1.2504e6e70bbc0p-3, 0x1.24053c8295b3fp-3},     {0x1.49b79af0cbeeap+9, -0x1.2ea733d12fe69p-2},
            {0x1.51bbe7e4166c0p-2, 0x1.4ba4e3a322e57p-2},     {0x1.0f0cf064dd592p+73, -0x1.b453ab76bf397p-1},
            {0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53},    {0x1.7e43c8800759cp+996, -0x1.a2c16b010e385p-1},
            {-0x1.ad7f29abcaf48p-26, -0x1.ad7f29abcaf47p-26}, {0x1.fffffffffffffp+1023, 0x1.452fc98b34e97p-8},
        },
      cosines[] = {
          {-0x1.b0367d0ec766ap+9, -0x1.c44dfbe636a0dp-1}, {0x1.2484d34c64114p+10, 0x1.562dcd3477f23p-3},
          {-0x1.38b482ff70d2bp+6, -0x1.de89dcc711655p-1}, {0x1.0f0cf064dd592p+73, 0x1.0be2cef01c8f4p-1},
          {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54},  {0x1.7e43c8800759cp+996, -0x1.2699022adc4c1p-1},
          {-0x1.ad7f29abcaf48p-26, 0x1.ffffffffffffdp-1},
      };
    for (const auto& c : sines)
        EXPECT_EQ(Bits(SinDouble(c.x)), Bits(c.result))
            << std::hexfloat << "sin " << c.x << " = " << c.result;
    for (const auto& c : cosines)
        EXPECT_EQ(Bits(CosDouble(c.x)), Bits(c.result))
            << std::hexfloat << "cos " << c.x << " = " << c.result;

    const struct {
        double y, x, result;
    } arctangents[] = {
        {0x1.2d960778a1a94p+2, -0x1.7225661701b70p-2, 0x1.a5b90863bcf1dp+0},
        {0x1.2bdfe53400f74p+3, 0x1.42e47791d8a32p+6, 0x1.d961e39a6e8eap-4},
        {0x1.47641771d2864p+1, 0x1.fe0e6da8fd8e9p+4, 0x1.47efa18ad0f8fp-4},
        {-0x1.56e1fc2f8f359p-997, -1, -0x1.921fb54442d18p+1},
        {3, 4, 0x1.4978fa3269ee1p-1},
        {0x1.1ccf385ebc8a0p+1023, 0x0.730d67819e8d2p-1022, 0x1.921fb54442d18p+0},
        // Below the smallest subnormal: a quiet zero, not a fault.
        {0x1p-1000, 0x1p+1000, 0},
        // A subnormal result, exact: y / x with x = 1.
        {0x0.0000000000123p-1022, 1, 0x0.0000000000123p-1022},
    };
    for (const auto& c : arctangents)
        EXPECT_EQ(Bits(Atan2Double(c.y, c.x)), Bits(c.result))
            << std::hexfloat << "atan2 " << c.y << ", " << c.x << " = " << c.result;
}

// Signed zeros and the other values C gives by definition, and the one fault:
// the sine or cosine of an infinity, "invalid" with or without the processor's
// flags. A NaN goes through quietly.
TEST(DoubleMath, SpecialValuesAndTheirFaults)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double pi = 0x1.921fb54442d18p+1;
    const auto fault = [](auto f) {
        try {
            FloatChecked(f);
        } catch (const EMathError& e) {
            return e.Message();
        }
        return std::string();
    };
    const struct {
        const char* what;
        double got, expected;
    } cases[] = {
        {"sin +0", SinDouble(0.0), 0.0},
        {"sin -0", SinDouble(-0.0), -0.0},
        {"cos -0", CosDouble(-0.0), 1},
        {"atan2 +0, +0", Atan2Double(0.0, 0.0), 0.0},
        {"atan2 -0, +0", Atan2Double(-0.0, 0.0), -0.0},
        {"atan2 +0, -0", Atan2Double(0.0, -0.0), pi},
        {"atan2 -0, -1", Atan2Double(-0.0, -1), -pi},
        {"atan2 inf, -inf", Atan2Double(inf, -inf), 0x1.2d97c7f3321d2p+1},
        {"atan2 -1, inf", Atan2Double(-1, inf), -0.0},
        {"atan2 1, 0", Atan2Double(1, 0.0), pi / 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Bits(c.got), Bits(c.expected)) << c.what;

    EXPECT_EQ(fault([&] { return SinDouble(inf); }), "Invalid floating point operation");
    EXPECT_EQ(fault([&] { return CosDouble(-inf); }), "Invalid floating point operation");
    EXPECT_TRUE(std::isnan(SinDouble(nan)) && std::isnan(Atan2Double(1, nan)));
    EXPECT_EQ(fault([&] { return SinDouble(nan) + CosDouble(nan) + Atan2Double(nan, 1); }), "");
    EXPECT_EQ(fault([&] { return Atan2Double(inf, inf) + SinDouble(0x1p-1074) + CosDouble(1e308); }), "");
}

// MPFR's conversions between double and its numbers work with double
// arithmetic, which sets the processor's flags (an overflow for the sine of
// 1e298): the functions leave those flags as they found them, or a checked
// computation of the calculus would report a fault that never happened.
TEST(DoubleMath, TheProcessorsFlagsStayAsTheyWere)
{
    for (double x : {1e298, -3.5e298, 0x1.fffffffffffffp+1023, 0x1p-1074, 1e-310}) {
        ClearFloatFlags();
        const double r = SinDouble(x) + CosDouble(x) + Atan2Double(x, 1e-300) + Atan2Double(1e-300, x);
        EXPECT_FALSE(std::isnan(r));
        EXPECT_EQ(FloatFlags(), 0) << x;
    }
}
