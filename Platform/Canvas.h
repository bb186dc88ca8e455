// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// Drawing on a window's retained surface, through a view of its pixels: our
// own rasterizer, free of any toolkit.
//
// Pixel rules (fixed, tested):
//  - LineTo from the current point A to B sets the pixels of A up to, but not
//    including, B; B becomes the current point. Drawing the same segment again
//    (same direction) covers exactly the same pixels. A zero-length line sets
//    nothing. Pixel i along the major axis has minor offset
//    floor((2*i*|dminor| + |dmajor|) / (2*|dmajor|)), i.e. halves go forward.
//  - Rectangle takes its corners in either order; with left < right and
//    top < bottom it covers columns left .. right-1 and rows top .. bottom-1:
//    the outer ring in the pen colour, the inside in the brush colour.
//  - Arc runs counterclockwise on the screen from the radial through the start
//    point to the radial through the end point, on the ellipse inscribed in the
//    box (centre at the box centre, radii half its width and height); equal
//    radials draw the whole ellipse.
//  - Any 32-bit coordinates are accepted: what falls outside the surface is
//    clipped arithmetically, so far-off lines cost no more than visible ones.
#pragma once

#include "Platform/Geometry.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Platform {

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0xFF0000;
constexpr TColor clGreen = 0x008000;
constexpr TColor clBlue = 0x0000FF;
constexpr TColor clGray = 0x808080;

// Sets n pixels of a 32-bit row to one colour (0xAARRGGBB).
void FillRow(uint32_t* row, size_t n, uint32_t colour);
// Fills a rectangle of the surface (inside it; empty: nothing) with one colour.
void FillPixels(const TSurfaceView& surface, const TRect& r, uint32_t colour);

struct TPen {
    TColor Color = clBlack;
};

struct TBrush {
    TColor Color = clWhite;
};

class TCanvas {
public:
    explicit TCanvas(TSurfaceView surface = {}) : surface_(surface) {}
    // The pixels to draw on from now; no view (null pixels) draws nothing.
    void SetSurface(TSurfaceView surface) { surface_ = surface; }

    TPen Pen;
    TBrush Brush;

    void MoveTo(int32_t x, int32_t y);
    void LineTo(int32_t x, int32_t y);
    void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4);
    void SetPixel(int32_t x, int32_t y, TColor color);
    TColor Pixel(int32_t x, int32_t y) const;

    int32_t PenX() const { return penX_; }
    int32_t PenY() const { return penY_; }

    // The parts of the surface drawn on since the last TakeDirty(): a few
    // rectangles, so that scattered small drawings (an animation frame) do
    // not send everything between them to the screen.
    // They may overlap; none lies inside another.
    std::vector<TRect> TakeDirty();
    // The same parts, still kept.
    const std::vector<TRect>& Drawn() const { return dirty_; }

private:
    // An arc worked out from its arguments alone: the points it joins and,
    // unless it is huge, every pixel of the segments between them.
    using TPixels = std::vector<std::pair<int32_t, int32_t>>;
    struct TArcPath {
        std::array<int32_t, 8> Args{};
        TPixels Points; // empty: unused
        TPixels Pixels;
        bool HasPixels = false;
    };
    const TArcPath& ArcPath(const std::array<int32_t, 8>& args);

    void Line(int64_t x0, int64_t y0, int64_t x1, int64_t y1, TColor color);
    void FillRect(int64_t left, int64_t top, int64_t right, int64_t bottom, TColor color);
    void Touch(int64_t left, int64_t top, int64_t right, int64_t bottom);

    TSurfaceView surface_;
    int32_t penX_ = 0;
    int32_t penY_ = 0;
    std::vector<TRect> dirty_;
    // Windows redraw the same arcs frame after frame (the lens outline on
    // every move of a drag): their points are worked out once.
    std::array<TArcPath, 4> arcs_;
    size_t nextArc_ = 0;
};

} // namespace Platform
