// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// Where the ellipsometer draws: the layout for a client size and the trace's
// columns and heights, each rounded at extended precision with ties to even.
#include "Polar/ElipsGeometry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>

std::ostream& operator<<(std::ostream& os, const TElipsLayout& L)
{
    return os << "{panel half " << L.PanelHalfW << "x" << L.PanelHalfH << ", in (" << L.InCenterX << ", "
              << L.InCenterY << "), out (" << L.OutCenterX << ", " << L.OutCenterY << "), trace x0 "
              << L.TraceX0 << " yc " << L.TraceYc << " half " << L.TraceHalfLen << "x" << L.TraceHalfH << "}";
}

namespace {

// Products that are exact decimal halves (noted as "x.5") go to the even
// neighbour, unless the extended factor puts them a hair above (0.15, 0.85,
// 0.1 and 0.05 are above their decimals, 0.45 below).
TEST(ElipsGeometry, LayoutForClientSizes)
{
    struct Case {
        int32_t w, h;
        TElipsLayout layout;
    };
    const Case cases[] = {
        // The designed client size: 0.1 * 565 = 56.5.
        {658, 565, {66, 56, 99, 339, 559, 339, 33, 480, 296, 56}},
        // 0.15 * 190 = 28.5 and 0.15 * 350 = 52.5 come out above the half.
        {190, 565, {19, 56, 29, 339, 162, 339, 10, 480, 86, 56}},
        {350, 565, {35, 56, 53, 339, 298, 339, 18, 480, 158, 56}},
        // 0.1 * 565 = 56.5 across; 0.05 * 565 = 28.25, 0.85 * 565 = 480.25.
        {565, 565, {56, 56, 85, 339, 480, 339, 28, 480, 254, 56}},
        // 0.15 * 30 = 4.5, 0.85 * 10 = 8.5: the half itself, to even.
        {30, 10, {3, 1, 4, 6, 26, 6, 2, 8, 14, 1}},
        // 0.05 * 10 = 0.5, 0.45 * 10 = 4.5, 0.85 * 10 = 8.5 down to even; 0.15 * 10 = 1.5 up.
        {10, 10, {1, 1, 2, 6, 8, 6, 0, 8, 4, 1}},
        // 0.05 * 50 = 2.5, 0.45 * 50 = 22.5, 0.85 * 50 = 42.5 down; 0.15 * 50 = 7.5 up.
        {50, 10, {5, 1, 8, 6, 42, 6, 2, 8, 22, 1}},
        {0, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ElipsLayoutFor(c.w, c.h), c.layout) << c.w << " x " << c.h;
}

TEST(ElipsGeometry, TraceLengthAndBaseline)
{
    const TElipsLayout designed = ElipsLayoutFor(658, 565);
    EXPECT_EQ(TraceLength(designed), 592);
    EXPECT_EQ(TraceBaseline(designed), 530);
}

// t * 90 formed at extended precision: the animation's times 0.05 and 0.15
// (the doubles nearest) give columns 5 and 13, where a product in double
// would give 4 and 14.
TEST(ElipsGeometry, TraceColumn)
{
    const struct {
        double t;
        int64_t column;
    } cases[] = {
        {0, 0},
        {0.05, 5},
        {0.15, 13},
        {0.25, 22}, // 22.5
        {0.5, 45},
        {0.75, 68},  // 67.5
        {1.25, 112}, // 112.5
        {592 / 90.0, 592},
        {7, 630},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TraceColumn(c.t), c.column) << c.t;
}

// 1.7 * |(x, y)| with the extended 1.7, a hair above the decimal, yet not
// enough to leave the half: 1.7 * 5 = 8.5 and 1.7 * 25 = 42.5 go down to
// even, 1.7 * 15 = 25.5 up to 26 (the double 1.7, below the decimal, would
// give 25).
TEST(ElipsGeometry, TraceHeight)
{
    constexpr int32_t Max = std::numeric_limits<int32_t>::max();
    constexpr int32_t Min = std::numeric_limits<int32_t>::min();
    const struct {
        int32_t x, y;
        int64_t height;
    } cases[] = {
        {0, 0, 0},
        {3, 4, 8},
        {-3, -4, 8},
        {5, 0, 8},
        {0, -5, 8},
        {6, 8, 17},
        {15, 0, 26},
        {25, 0, 42},
        {28, 28, 67},
        // The sum of the squares is exact: far offsets give heights past 32 bits.
        {Min, 0, 3650722202},
        {Max, Min, 5162900849},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TraceHeight(c.x, c.y), c.height) << c.x << ", " << c.y;
}

} // namespace
