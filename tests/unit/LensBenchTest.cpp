// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
#include "Lente/LensBench.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>

std::ostream& operator<<(std::ostream& os, const TPoint& p) { return os << "(" << p.X << ", " << p.Y << ")"; }
std::ostream& operator<<(std::ostream& os, const TSegment& s) { return os << s.From << "-" << s.To; }
std::ostream& operator<<(std::ostream& os, const TArc& a)
{
    return os << "Arc(" << a.X1 << ", " << a.Y1 << ", " << a.X2 << ", " << a.Y2 << ", " << a.X3 << ", "
              << a.Y3 << ", " << a.X4 << ", " << a.Y4 << ")";
}

namespace Platform {
std::ostream& operator<<(std::ostream& os, const TRect& r)
{
    return os << "{" << r.Left << ", " << r.Top << ", " << r.Width << " x " << r.Height << "}";
}
} // namespace Platform

namespace {

constexpr int32_t Int32Max = std::numeric_limits<int32_t>::max();
constexpr int32_t Int32Min = std::numeric_limits<int32_t>::min();

// The lens window's client area at its designed size: lens plane at x = 402,
// axis at y = 83.
class DesignedBench : public ::testing::Test {
protected:
    static constexpr int32_t LensX = 402;
    static constexpr int32_t AxisY = 83;

    TLensBench bench;

    void Focus(int32_t f)
    {
        bench.ComputeLayout(787, 334);
        bench.DefineFocus(LensX + f);
    }
};

} // namespace

TEST(LensBenchLayout, FractionsOfTheClientArea)
{
    const struct {
        int32_t w, h;
        int32_t x0, y0, bw, bh;
    } cases[] = {
        {787, 334, 8, 150, 787, 134},
        {850, 330, 9, 149, 850, 132}, // 8.5 and 148.5 come out a hair above the
                                      // half
        {250, 10, 3, 5, 250, 4},      // 2.5 and 4.5 likewise: up, not to even
        {50, 30, 1, 14, 50, 12},      // 0.5 -> 1; 13.5 -> 14
        {849, 333, 8, 150, 849, 133},
        {0, 0, 0, 0, 0, 0},
        {1, 1, 0, 0, 1, 0},
    };
    for (const auto& c : cases) {
        TLensBench b;
        b.ComputeLayout(c.w, c.h);
        EXPECT_EQ(b.ClientW, c.w);
        EXPECT_EQ(b.ClientH, c.h);
        EXPECT_EQ(b.BenchX0, c.x0) << c.w << " x " << c.h;
        EXPECT_EQ(b.BenchY0, c.y0) << c.w << " x " << c.h;
        EXPECT_EQ(b.BenchW, c.bw) << c.w << " x " << c.h;
        EXPECT_EQ(b.BenchH, c.bh) << c.w << " x " << c.h;
    }
}

// The rectangle the window wipes and the keyboard's bench covers, at the
// designed client size and after a resize.
TEST(LensBenchLayout, BenchRectIsThePixelsOfTheBench)
{
    TLensBench b = TLensBench::LaidOutFor(787, 334);
    EXPECT_EQ(b.ClientW, 787);
    EXPECT_EQ(b.ClientH, 334);
    EXPECT_EQ(b.BenchRect(), (Platform::TRect{8, 16, 787, 134}));
    // Its lowest row is the one above BenchY0; the centre lies inside.
    EXPECT_TRUE(b.BenchRect().Contains(TPoint{8, 149}));
    EXPECT_FALSE(b.BenchRect().Contains(TPoint{8, 150}));
    EXPECT_FALSE(b.BenchRect().Contains(TPoint{7, 149}));
    EXPECT_TRUE(b.BenchRect().Contains(TPoint{794, 16}));
    EXPECT_FALSE(b.BenchRect().Contains(TPoint{795, 16}));
    EXPECT_TRUE(b.BenchRect().Contains(b.Centre()));
    b.ComputeLayout(1000, 600);
    EXPECT_EQ(b.BenchRect(), (Platform::TRect{10, 30, 1000, 240}));
}

TEST(LensBenchLayout, StartsZeroedAndLeavesTheLensAlone)
{
    TLensBench b;
    EXPECT_EQ(b.LensX, 0);
    EXPECT_EQ(b.AxisY, 0);
    EXPECT_EQ(b.FocalDist, 0);
    EXPECT_FALSE(b.AwaitingFocus);

    b.ComputeLayout(787, 334);
    b.AwaitingFocus = true;
    b.DefineFocus(450);
    EXPECT_FALSE(b.AwaitingFocus);

    // Resized after the focus was defined: new bench and centre, same lens.
    b.ComputeLayout(1000, 600);
    EXPECT_EQ(b.BenchX0, 10);
    EXPECT_EQ(b.BenchY0, 270);
    EXPECT_EQ(b.BenchW, 1000);
    EXPECT_EQ(b.BenchH, 240);
    EXPECT_EQ(b.Centre(), (TPoint{510, 150}));
    EXPECT_EQ(b.LensX, 402);
    EXPECT_EQ(b.AxisY, 83);
    EXPECT_EQ(b.FocusX, 450);
    EXPECT_EQ(b.FocalDist, 48);
}

TEST(LensBenchFocus, LensAtTheMiddleAndAxisAtHalfHeightHalvesToEven)
{
    const struct {
        int32_t w, h, x;
        int32_t lensX, axisY;
    } cases[] = {
        {787, 334, 500, 8 + 394, 150 - 67}, // 393.5 -> 394
        {785, 334, 0, 8 + 392, 150 - 67},   // 392.5 -> 392
        {786, 333, 0, 8 + 393, 150 - 66},   // BenchH 133: 66.5 -> 66
        {786, 331, 0, 8 + 393, 149 - 66},   // BenchH 132
        {789, 336, 0, 8 + 394, 151 - 67},   // 394.5 -> 394; BenchH 134
    };
    for (const auto& c : cases) {
        TLensBench b;
        b.ComputeLayout(c.w, c.h);
        EXPECT_EQ(b.Centre(), (TPoint{c.lensX, c.axisY})) << c.w << " x " << c.h;
        b.DefineFocus(c.x);
        EXPECT_EQ(b.LensX, c.lensX) << c.w << " x " << c.h;
        EXPECT_EQ(b.AxisY, c.axisY) << c.w << " x " << c.h;
        EXPECT_EQ(b.FocusX, c.x);
        EXPECT_EQ(b.FocalDist, c.x - c.lensX);
    }
}

TEST_F(DesignedBench, ImageOfTheObjectTip)
{
    const struct {
        int32_t f, so, ho;
        double si, hi;
        int32_t imgDx, imgDy; // image tip relative to (LensX, AxisY), y upward
        bool isVirtual;
    } cases[] = {
        {100, 200, 30, 200, -30, 200, -30, false}, // real, inverted, same size
        {100, 50, 20, -100, 40, -100, 40, true},   // inside the focus: virtual, upright
        {-100, 100, 40, -50, 20, -50, 20, true},   // diverging lens
        {100, 300, -12, 150, 6, 150, 6, false},    // object below the axis
        {100, -100, 10, 50, 5, 50, 5, false},      // object right of the lens, same formula
        {100, 100, 25, 0, 0, 0, 0, false},         // at the focus: on the axis at the lens
        {100, 0, 25, 0, 0, 0, 0, false},           // on the lens plane
        {0, 150, 25, 0, 0, 0, 0, false},           // f = 0
        {0, -70, -5, 0, 0, 0, 0, false},
        {5, 15, 5, 7.5, -2.5, 8, -2, false}, // exact halves: 7.5 -> 8 up, -2.5 -> -2 to even
        {-50, 30, 8, -18.75, 5, -19, 5, true},
        // Virtual means an image tip left of the lens plane, by its pixel: the
        // half pixel left of it rounds onto the plane, to even.
        {-1, 1, 10, -0.5, 5, 0, 5, false},
        {-1, 2, 10, -2.0 / 3, 10.0 / 3, -1, 3, true},
        {-3, 3, 10, -1.5, 5, -2, 5, true},
        {1, -1, 10, 0.5, 5, 0, 5, false},
        {2, -2, 10, 1, 5, 1, 5, false},
    };
    for (const auto& c : cases) {
        Focus(c.f);
        ASSERT_EQ(bench.FocalDist, c.f);
        const TImageResult r = bench.ImageOf(LensX - c.so, AxisY - c.ho);
        const std::string what = "f " + std::to_string(c.f) + " so " + std::to_string(c.so);
        EXPECT_EQ(r.so, c.so) << what;
        EXPECT_EQ(r.ho, c.ho) << what;
        EXPECT_EQ(bench.ObjHeight, c.ho) << what;
        EXPECT_NEAR(r.si, c.si, 1e-9) << what;
        EXPECT_NEAR(r.hi, c.hi, 1e-9) << what;
        EXPECT_EQ(r.imgX, LensX + c.imgDx) << what;
        EXPECT_EQ(r.imgY, AxisY - c.imgDy) << what;
        EXPECT_EQ(r.Virtual, c.isVirtual) << what;
    }
}

TEST_F(DesignedBench, ExactHalfImageDistanceIsNotLostToRounding)
{
    // 1/(1/5 - 1/15) in plain doubles is 7.4999..., which would round to 7.
    Focus(5);
    const TImageResult r = bench.ImageOf(LensX - 15, AxisY - 3);
    EXPECT_EQ(r.si, 7.5);
    EXPECT_EQ(r.imgX, LensX + 8);
    EXPECT_EQ(r.hi, -1.5);
    EXPECT_EQ(r.imgY, AxisY + 2); // -1.5 -> -2
}

TEST_F(DesignedBench, ImageJumpsSidesThroughTheFocus)
{
    Focus(100);
    const TImageResult outside = bench.ImageOf(LensX - 101, AxisY - 10);
    const TImageResult inside = bench.ImageOf(LensX - 99, AxisY - 10);
    EXPECT_FALSE(outside.Virtual);
    EXPECT_NEAR(outside.si, 10100, 1e-6);
    EXPECT_TRUE(inside.Virtual);
    EXPECT_NEAR(inside.si, -9900, 1e-6);
}

TEST_F(DesignedBench, RayFanRunsFromBelowTheAxisToAbove)
{
    Focus(100);
    const auto fan = bench.RayFan();
    const int32_t offsets[9] = {40, 30, 20, 10, 0, -10, -20, -30, -40};
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_EQ(fan[i], (TPoint{LensX, AxisY + offsets[i]})) << "point " << i;
}

TEST_F(DesignedBench, FocusMarksAtTheFociAndTwiceTheFocalDistance)
{
    const struct {
        int32_t f;
        int32_t xs[4];
    } cases[] = {
        {100, {LensX + 100, LensX - 100, LensX - 200, LensX + 200}},
        {-60, {LensX - 60, LensX + 60, LensX + 120, LensX - 120}},
        {0, {LensX, LensX, LensX, LensX}},
    };
    for (const auto& c : cases) {
        Focus(c.f);
        const auto ticks = bench.FocusMarks();
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(ticks[i], (TSegment{{c.xs[i], AxisY - 5}, {c.xs[i], AxisY + 5}}))
                << "f " << c.f << " tick " << i;
    }
}

TEST_F(DesignedBench, ConvergingLensIsOneEllipseInTwoHalves)
{
    Focus(100);
    const auto arcs = bench.LensOutline();
    const int32_t top = AxisY - 67, bottom = AxisY + 67;
    // Left half: top middle round to bottom middle; right half: back up.
    EXPECT_EQ(arcs[0], (TArc{LensX - 20, top, LensX + 20, bottom, LensX, top, LensX, bottom}));
    EXPECT_EQ(arcs[1], (TArc{LensX - 20, top, LensX + 20, bottom, LensX, bottom, LensX, top}));
}

TEST_F(DesignedBench, DivergingLensIsTwoEllipsesTouchingAtTheAxis)
{
    const int32_t top = AxisY - 67, bottom = AxisY + 67;
    const TArc right{LensX, top, LensX + 40, bottom, LensX + 20, top, LensX + 20, bottom};
    const TArc left{LensX - 40, top, LensX, bottom, LensX - 20, bottom, LensX - 20, top};
    for (int32_t f : {-80, 0}) {
        Focus(f);
        const auto arcs = bench.LensOutline();
        EXPECT_EQ(arcs[0], right) << "f " << f;
        EXPECT_EQ(arcs[1], left) << "f " << f;
    }
    // The smallest converging focus already gives the convex outline.
    Focus(1);
    EXPECT_EQ(bench.LensOutline()[0].X1, LensX - 20);
}

TEST_F(DesignedBench, FarAwayCoordinatesSaturateInsteadOfWrapping)
{
    // A captured mouse can report any 32-bit position.
    Focus(0);
    bench.DefineFocus(Int32Max);
    EXPECT_EQ(bench.FocalDist, Int32Max - LensX);
    const auto ticks = bench.FocusMarks();
    EXPECT_EQ(ticks[0].From.X, Int32Max);
    EXPECT_EQ(ticks[1].From.X, LensX - (Int32Max - LensX));
    EXPECT_EQ(ticks[2].From.X, Int32Min); // LensX - 2f, far left
    EXPECT_EQ(ticks[3].From.X, Int32Max); // LensX + 2f, far right

    // An object ~2^31 pixels away (both coordinates saturated): its image sits
    // at the focus, 100 pixels below the axis.
    Focus(100);
    const TImageResult r = bench.ImageOf(Int32Min, Int32Min);
    EXPECT_EQ(r.so, Int32Max);
    EXPECT_EQ(r.ho, Int32Max);
    EXPECT_NEAR(r.si, 100, 1e-3);
    EXPECT_NEAR(r.hi, -100, 1e-3);
    EXPECT_EQ(r.imgX, LensX + 100);
    EXPECT_EQ(r.imgY, AxisY + 100);
    EXPECT_FALSE(r.Virtual);
}
