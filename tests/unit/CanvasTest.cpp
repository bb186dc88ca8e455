// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The canvas's pixel rules and dirty rectangles on a plain view of pixels:
// lines, rectangles, arcs, clipping of any 32-bit coordinate, SetPixel. Every
// surface is framed by sentinel pixels and has a stride wider than its width.
#include "Platform/Canvas.h"
#include "tests/unit/CanvasProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace Platform;
using CanvasProbe::Bounds;
using CanvasProbe::LinePixels;
using CanvasProbe::TGuardedSurface;
using CanvasProbe::TPixelSet;

namespace {

constexpr uint32_t Opaque(TColor c) { return 0xFF000000u | c; }

struct CanvasFixture : ::testing::Test {
    static constexpr int32_t W = 64, H = 48;
    TGuardedSurface surface{W, H, Opaque(clWhite)};
    TCanvas canvas{surface.View()};

    TPixelSet PixelsOf(TColor c) { return surface.PixelsOf(Opaque(c)); }
    void Clear()
    {
        surface.Fill(Opaque(clWhite));
        canvas.TakeDirty();
    }
    void TearDown() override { EXPECT_TRUE(surface.GuardIntact()) << "a pixel outside the view was written"; }
};

std::string Shown(const Platform::TRect& r)
{
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + " " + std::to_string(r.Width) + "x" +
           std::to_string(r.Height);
}

} // namespace

TEST_F(CanvasFixture, LineIncludesItsStartNotItsEndAndMovesThePen)
{
    struct Case {
        int32_t x0, y0, x1, y1;
        TPixelSet pixels;
    };
    const Case cases[] = {
        {2, 3, 10, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}, {8, 3}, {9, 3}}},
        {10, 3, 2, 3, {{10, 3}, {9, 3}, {8, 3}, {7, 3}, {6, 3}, {5, 3}, {4, 3}, {3, 3}}},
        {5, 9, 5, 5, {{5, 9}, {5, 8}, {5, 7}, {5, 6}}},
        {0, 20, 7, 23, {{0, 20}, {1, 20}, {2, 21}, {3, 21}, {4, 22}, {5, 22}, {6, 23}}},
        // A half goes forward: offsets 0, 0, 1, 1 either way, from each start.
        {0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {4, 1, 0, 0, {{4, 1}, {3, 1}, {2, 0}, {1, 0}}},
        {30, 30, 31, 26, {{30, 30}, {30, 29}, {31, 28}, {31, 27}}}, // y major
        {20, 20, 23, 17, {{20, 20}, {21, 19}, {22, 18}}},           // the diagonal
        {8, 8, 8, 8, {}},                                           // zero length: nothing
    };
    for (const Case& c : cases) {
        Clear();
        canvas.Pen.Color = clRed;
        canvas.MoveTo(c.x0, c.y0);
        canvas.LineTo(c.x1, c.y1);
        const std::string where = std::to_string(c.x0) + "," + std::to_string(c.y0) + " to " +
                                  std::to_string(c.x1) + "," + std::to_string(c.y1);
        EXPECT_EQ(PixelsOf(clRed), c.pixels) << where;
        EXPECT_EQ(canvas.PenX(), c.x1) << where;
        EXPECT_EQ(canvas.PenY(), c.y1) << where;
    }
}

// Seeded ends near the surface and anywhere in 32 bits, against the rule
// worked out pixel by pixel; the dirty rectangle is exactly the line's bounds.
TEST_F(CanvasFixture, LinesAnywhereSetExactlyThePixelsOfTheRule)
{
    std::mt19937 rng(20260);
    std::uniform_int_distribution<int32_t> nearby(-40, W + 40), any(INT32_MIN, INT32_MAX), edge(0, 3);
    // Half of them near the surface, a quarter anywhere, a quarter at the ends of the range.
    const auto pick = [&]() -> int32_t {
        switch (rng() % 4) {
        case 0:
            return any(rng);
        case 1:
            return rng() % 2 ? INT32_MIN + edge(rng) : INT32_MAX - edge(rng);
        default:
            return nearby(rng);
        }
    };
    for (int n = 0; n < 3000; ++n) {
        const std::array<int32_t, 4> e = {pick(), pick(), pick(), pick()};
        Clear();
        canvas.Pen.Color = clBlue;
        canvas.MoveTo(e[0], e[1]);
        canvas.LineTo(e[2], e[3]);
        const TPixelSet expected = LinePixels(e[0], e[1], e[2], e[3], W, H);
        const std::string where = std::to_string(e[0]) + "," + std::to_string(e[1]) + " to " +
                                  std::to_string(e[2]) + "," + std::to_string(e[3]);
        ASSERT_EQ(PixelsOf(clBlue), expected) << where;
        const std::vector<TRect> dirty = canvas.TakeDirty();
        if (expected.empty())
            ASSERT_TRUE(dirty.empty()) << where;
        else
            ASSERT_EQ(dirty, std::vector<TRect>{Bounds(expected)}) << where;
    }
}

TEST_F(CanvasFixture, SegmentDrawnAgainInAnotherColourCoversExactlyTheSamePixels)
{
    const int32_t ends[][4] = {{30, 20, 2, 1},
                               {30, 20, 61, 47},
                               {30, 20, 31, 0},
                               {30, 20, 0, 33},
                               {5, 40, 60, 39},
                               {-7, 100000, 20, -9},
                               {INT32_MIN, 3, INT32_MAX, 40}};
    for (const auto& e : ends) {
        Clear();
        canvas.Pen.Color = clRed;
        canvas.MoveTo(e[0], e[1]);
        canvas.LineTo(e[2], e[3]);
        const TPixelSet red = PixelsOf(clRed);
        ASSERT_FALSE(red.empty()) << e[2] << "," << e[3];
        canvas.Pen.Color = clGreen;
        canvas.MoveTo(e[0], e[1]);
        canvas.LineTo(e[2], e[3]);
        EXPECT_TRUE(PixelsOf(clRed).empty()) << e[2] << "," << e[3];
        EXPECT_EQ(PixelsOf(clGreen), red) << e[2] << "," << e[3];
    }
}

// Each box in its four corner orders, every pixel of the surface against the
// rule: outline with the pen, inside with the brush, right and bottom excluded.
TEST_F(CanvasFixture, RectangleTakesCornersInEitherOrderAndClips)
{
    const std::array<int32_t, 4> boxes[] = {
        {5, 6, 15, 12},                        // ring and inside
        {20, 20, 23, 23},                      // a one-pixel inside
        {30, 5, 32, 30},                       // two columns: all outline
        {2, 40, 50, 41},                       // one row
        {40, 40, 40, 45},                      // no width: nothing
        {-5, -5, 10, 8},                       // the top and left sides off the surface
        {50, 30, W + 1, H},                    // the right side just off, the bottom one
        {-5, -5, INT32_MAX, INT32_MAX},        // the inside covers everything
        {INT32_MIN, INT32_MIN, INT32_MAX, 20}, // only the bottom side shows
        {INT32_MIN, INT32_MIN, -1, INT32_MAX}, // entirely off
    };
    canvas.Pen.Color = clBlack;
    canvas.Brush.Color = clRed;
    for (const auto& [a, b, c, d] : boxes)
        for (const auto& [x1, y1, x2, y2] : {std::array{a, b, c, d}, std::array{c, d, a, b},
                                             std::array{a, d, c, b}, std::array{c, b, a, d}}) {
            Clear();
            canvas.Rectangle(x1, y1, x2, y2);
            const std::string where = std::to_string(x1) + "," + std::to_string(y1) + " - " +
                                      std::to_string(x2) + "," + std::to_string(y2);
            TPixelSet drawn;
            for (int32_t y = 0; y < H; ++y)
                for (int32_t x = 0; x < W; ++x) {
                    const CanvasProbe::TPaint p = CanvasProbe::RectanglePaint(x, y, x1, y1, x2, y2);
                    const TColor expected = p == CanvasProbe::TPaint::Pen     ? clBlack
                                            : p == CanvasProbe::TPaint::Brush ? clRed
                                                                              : clWhite;
                    ASSERT_EQ(canvas.Pixel(x, y), expected) << where << " at " << x << "," << y;
                    if (p != CanvasProbe::TPaint::None)
                        drawn.insert({x, y});
                }
            const std::vector<TRect> dirty = canvas.TakeDirty();
            EXPECT_EQ(dirty, drawn.empty() ? std::vector<TRect>{} : std::vector<TRect>{Bounds(drawn)})
                << where;
        }
}

TEST_F(CanvasFixture, ArcRunsCounterclockwiseFromStartToEnd)
{
    // Box centred at (32, 24), radii 20 x 16.
    canvas.Pen.Color = clBlue;
    canvas.Arc(12, 8, 52, 40, 32, 8, 32, 40); // top middle to bottom middle: the left half
    const TPixelSet left = PixelsOf(clBlue);
    ASSERT_GT(left.size(), 40u);
    for (auto [x, y] : left) {
        EXPECT_LE(x, 32) << x << "," << y;
        const double e = std::pow((x - 32) / 20.0, 2) + std::pow((y - 24) / 16.0, 2);
        EXPECT_NEAR(e, 1.0, 0.12) << x << "," << y;
    }
    EXPECT_TRUE(left.count({12, 24})); // passes the leftmost point
    EXPECT_EQ(canvas.TakeDirty(), std::vector<TRect>{Bounds(left)});
    Clear();
    canvas.Arc(12, 8, 52, 40, 32, 40, 32, 8); // bottom middle to top middle: the right half
    const TPixelSet right = PixelsOf(clBlue);
    ASSERT_GT(right.size(), 40u);
    for (auto [x, y] : right)
        EXPECT_GE(x, 32) << x << "," << y;
    EXPECT_TRUE(right.count({52, 24}));
    // Equal radials: the whole ellipse, through its four extreme points.
    Clear();
    canvas.Arc(12, 8, 52, 40, 32, 8, 32, 8);
    const TPixelSet whole = PixelsOf(clBlue);
    for (const auto& p : {std::pair{12, 24}, std::pair{52, 24}, std::pair{32, 8}, std::pair{32, 40}})
        EXPECT_TRUE(whole.count(p)) << p.first << "," << p.second;
    for (auto [x, y] : whole)
        EXPECT_NEAR(std::pow((x - 32) / 20.0, 2) + std::pow((y - 24) / 16.0, 2), 1.0, 0.12) << x << "," << y;
    // Drawn again, from the canvas's store of recent arcs, or after it forgot
    // them: the same pixels.
    for (int again = 0; again < 2; ++again) {
        Clear();
        canvas.Arc(12, 8, 52, 40, 32, 8, 32, 40);
        EXPECT_EQ(PixelsOf(clBlue), left) << again;
        for (int32_t i = 0; i < 4; ++i)
            canvas.Arc(i, 0, 10, 10, 0, 0, 10, 10);
    }
}

TEST_F(CanvasFixture, FarCoordinatesAreClippedNotCrashed)
{
    canvas.Pen.Color = clRed;
    canvas.MoveTo(INT32_MIN, 5);
    canvas.LineTo(INT32_MAX, 5); // the whole row, end pixel far outside
    for (int32_t x = 0; x < W; ++x)
        ASSERT_EQ(canvas.Pixel(x, 5), clRed) << x;
    Clear();
    canvas.MoveTo(-1000000000, -1000000000);
    canvas.LineTo(1000000000, 1000000000);
    const TPixelSet diagonal = PixelsOf(clRed);
    EXPECT_EQ(diagonal.size(), 48u);
    for (auto [x, y] : diagonal)
        EXPECT_EQ(x, y);
    // Entirely outside: nothing, and no hang for huge boxes and slopes.
    Clear();
    canvas.MoveTo(INT32_MIN, INT32_MIN);
    canvas.LineTo(INT32_MIN + 7, INT32_MAX);
    canvas.Rectangle(INT32_MIN, INT32_MIN, -1, -1);
    canvas.SetPixel(INT32_MAX, 0, clRed);
    canvas.Arc(INT32_MIN, INT32_MIN, -1, INT32_MAX, 0, 0, 0, 0);
    EXPECT_EQ(PixelsOf(clWhite).size(), size_t{W} * H);
    EXPECT_TRUE(canvas.TakeDirty().empty());
    // A huge ellipse whose left half crosses the surface as a near-vertical curve.
    // Its leftmost point is (10, 0); a bounded number of samples keeps it finite.
    canvas.Arc(10, INT32_MIN, INT32_MAX, INT32_MAX, 0, INT32_MIN, 0, INT32_MAX);
    const TPixelSet curve = PixelsOf(clRed);
    EXPECT_GE(curve.size(), 48u);
    for (auto [x, y] : curve)
        EXPECT_TRUE(x >= 10 && x <= 30) << x << "," << y;
    canvas.Brush.Color = clBlue;
    canvas.Rectangle(-5, -5, INT32_MAX, INT32_MAX); // the inside covers the whole surface
    EXPECT_EQ(PixelsOf(clBlue).size(), size_t{W} * H);
}

TEST_F(CanvasFixture, SetPixelOutsideSetsNothingAndPixelReadsZero)
{
    const std::array<int32_t, 2> outside[] = {{-1, 0},        {0, -1},       {W, 0},         {0, H},
                                              {W, H - 1},     {W - 1, H},    {INT32_MIN, 0}, {0, INT32_MAX},
                                              {INT32_MAX, 5}, {5, INT32_MIN}};
    for (const auto& [x, y] : outside) {
        canvas.SetPixel(x, y, clRed);
        EXPECT_EQ(canvas.Pixel(x, y), 0u) << x << "," << y;
    }
    EXPECT_EQ(PixelsOf(clWhite).size(), size_t{W} * H);
    EXPECT_TRUE(canvas.TakeDirty().empty());
    // The corners inside are set, with the alpha byte, and read back without it.
    for (const auto& [x, y] :
         {std::array{0, 0}, std::array{W - 1, 0}, std::array{0, H - 1}, std::array{W - 1, H - 1}}) {
        canvas.SetPixel(x, y, clGreen);
        EXPECT_EQ(surface.At(x, y), Opaque(clGreen)) << x << "," << y;
        EXPECT_EQ(canvas.Pixel(x, y), clGreen) << x << "," << y;
    }
    EXPECT_EQ(PixelsOf(clGreen).size(), 4u);
    // A canvas without a surface draws nothing and reads zero.
    TCanvas none;
    none.MoveTo(0, 0);
    none.LineTo(10, 10);
    none.Rectangle(0, 0, 5, 5);
    none.Arc(0, 0, 10, 10, 0, 0, 0, 0);
    none.SetPixel(1, 1, clRed);
    EXPECT_EQ(none.Pixel(1, 1), 0u);
    EXPECT_TRUE(none.TakeDirty().empty());
}

// The screen gets what TakeDirty returns: it must hold every pixel drawn, as
// a few rectangles that do not nest.
TEST_F(CanvasFixture, DirtyRectanglesHoldWhatWasDrawnAndDoNotNest)
{
    canvas.Pen.Color = clRed;
    canvas.Brush.Color = clRed;
    canvas.MoveTo(3, 3);
    canvas.LineTo(12, 7);
    canvas.SetPixel(40, 40, clRed);
    EXPECT_EQ(canvas.Drawn(), (std::vector<TRect>{{3, 3, 9, 5}, {40, 40, 1, 1}}));
    canvas.SetPixel(5, 4, clRed); // inside the first: adds nothing
    canvas.MoveTo(50, 2);
    canvas.LineTo(50, 9);
    EXPECT_EQ(canvas.Drawn(), (std::vector<TRect>{{3, 3, 9, 5}, {40, 40, 1, 1}, {50, 2, 1, 7}}));
    canvas.Rectangle(2, 2, 45, 45); // holds the first two: they go
    EXPECT_EQ(canvas.Drawn(), (std::vector<TRect>{{50, 2, 1, 7}, {2, 2, 43, 43}}));
    EXPECT_EQ(canvas.TakeDirty(), (std::vector<TRect>{{50, 2, 1, 7}, {2, 2, 43, 43}}));
    EXPECT_TRUE(canvas.Drawn().empty());
    EXPECT_TRUE(canvas.TakeDirty().empty());

    // Sixteen scattered pixels stay sixteen rectangles; the seventeenth
    // drawing makes them one, their bounds.
    Clear();
    for (int32_t i = 0; i < 16; ++i)
        canvas.SetPixel(2 + 3 * i, 1 + 2 * i, clRed);
    EXPECT_EQ(canvas.Drawn().size(), 16u);
    canvas.SetPixel(60, 44, clRed);
    EXPECT_EQ(canvas.TakeDirty(), (std::vector<TRect>{{2, 1, 59, 44}}));

    // Seeded drawings of every kind: each pixel that changed lies in a dirty
    // rectangle, and no rectangle lies inside another or off the surface.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int32_t> c(-20, W + 20);
    for (int round = 0; round < 200; ++round) {
        Clear();
        canvas.Pen.Color = clBlue;
        canvas.Brush.Color = clGreen;
        const int n = 1 + round % 20;
        for (int k = 0; k < n; ++k) {
            switch (rng() % 4) {
            case 0:
                canvas.MoveTo(c(rng), c(rng));
                canvas.LineTo(c(rng), c(rng));
                break;
            case 1:
                canvas.Rectangle(c(rng), c(rng), c(rng), c(rng));
                break;
            case 2:
                canvas.Arc(c(rng), c(rng), c(rng), c(rng), c(rng), c(rng), c(rng), c(rng));
                break;
            default:
                canvas.SetPixel(c(rng), c(rng), clBlue);
            }
        }
        const std::vector<TRect> dirty = canvas.TakeDirty();
        ASSERT_LE(dirty.size(), 16u);
        for (const TRect& d : dirty) {
            ASSERT_FALSE(d.Empty()) << Shown(d);
            ASSERT_TRUE((TRect{0, 0, W, H}.Contains(d))) << Shown(d);
            for (const TRect& e : dirty)
                ASSERT_TRUE(&d == &e || !e.Contains(d)) << Shown(d) << " in " << Shown(e);
        }
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x)
                if (canvas.Pixel(x, y) != clWhite) {
                    ASSERT_TRUE(std::any_of(dirty.begin(), dirty.end(),
                                            [&](const TRect& d) {
                                                return d.Contains(TPoint{x, y});
                                            }))
                        << "round " << round << ": " << x << "," << y << " drawn, not dirty";
                }
    }
}

TEST(CanvasFill, FillPixelsFillsTheRectangleOnly)
{
    // 0xFFFFFFFF is one byte four times (a memset); the others are not.
    for (const uint32_t colour : {0xFFFFFFFFu, 0xFF123456u, 0xFF0000FFu, 0xFFFFFF00u}) {
        TGuardedSurface surface(9, 7, 0xFF808080u);
        const TRect r{2, 1, 6, 5};
        FillPixels(surface.View(), r, colour);
        FillPixels(surface.View(), {0, 0, 0, 3}, colour); // empty: nothing
        for (int32_t y = 0; y < 7; ++y)
            for (int32_t x = 0; x < 9; ++x)
                ASSERT_EQ(surface.At(x, y), r.Contains(TPoint{x, y}) ? colour : 0xFF808080u)
                    << std::hex << colour << std::dec << " at " << x << "," << y;
        EXPECT_TRUE(surface.GuardIntact());
        FillPixels(surface.View(), surface.View().Rect(), colour);
        EXPECT_EQ(surface.PixelsOf(colour).size(), 63u);
        EXPECT_TRUE(surface.GuardIntact());
    }
}
