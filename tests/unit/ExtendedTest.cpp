// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
#include "Platform/Runtime/Extended.h"

#include <gtest/gtest.h>

#include <cmath>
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
