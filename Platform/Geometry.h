// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// Points, sizes and rectangles in client pixels (x to the right, y downward),
// and a view of a 32-bit surface: the layer's own types, free of any toolkit,
// shared by the window classes, the models and every backend.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace Platform {

using TColor = uint32_t; // 0xRRGGBB

struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    bool operator==(const TPoint&) const = default;
    TPoint operator+(const TPoint& o) const { return {X + o.X, Y + o.Y}; }
    TPoint operator-(const TPoint& o) const { return {X - o.X, Y - o.Y}; }
};

struct TSize {
    int32_t Width = 0;
    int32_t Height = 0;
    bool operator==(const TSize&) const = default;
    bool Empty() const { return Width <= 0 || Height <= 0; }
};

// Columns Left .. Left+Width-1 and rows Top .. Top+Height-1: Right() and
// Bottom() are the first column and row past the rectangle.
struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;

    bool operator==(const TRect&) const = default;
    int32_t Right() const { return Left + Width; }
    int32_t Bottom() const { return Top + Height; }
    TPoint TopLeft() const { return {Left, Top}; }
    TSize Size() const { return {Width, Height}; }
    bool Empty() const { return Width <= 0 || Height <= 0; }
    bool Contains(TPoint p) const { return p.X >= Left && p.X < Right() && p.Y >= Top && p.Y < Bottom(); }
    // Every pixel of r lies in this one (an empty r lies anywhere).
    bool Contains(const TRect& r) const
    {
        return r.Empty() ||
               (r.Left >= Left && r.Top >= Top && r.Right() <= Right() && r.Bottom() <= Bottom());
    }
    bool Intersects(const TRect& r) const
    {
        return !Empty() && !r.Empty() && r.Left < Right() && Left < r.Right() && r.Top < Bottom() &&
               Top < r.Bottom();
    }
    // Empty (all zero) when they do not meet.
    TRect Intersected(const TRect& r) const
    {
        const int32_t l = std::max(Left, r.Left), t = std::max(Top, r.Top);
        const int32_t rr = std::min(Right(), r.Right()), b = std::min(Bottom(), r.Bottom());
        if (rr <= l || b <= t)
            return {};
        return {l, t, rr - l, b - t};
    }
    // The bounding rectangle of both; an empty one adds nothing.
    TRect United(const TRect& r) const
    {
        if (r.Empty())
            return *this;
        if (Empty())
            return r;
        const int32_t l = std::min(Left, r.Left), t = std::min(Top, r.Top);
        return {l, t, std::max(Right(), r.Right()) - l, std::max(Bottom(), r.Bottom()) - t};
    }
    TRect Translated(TPoint d) const { return {Left + d.X, Top + d.Y, Width, Height}; }
    // From the corners' pixels, both included.
    static TRect FromCorners(TPoint topLeft, TPoint bottomRight)
    {
        return {topLeft.X, topLeft.Y, bottomRight.X - topLeft.X + 1, bottomRight.Y - topLeft.Y + 1};
    }
};

// 32-bit pixels 0xAARRGGBB (the alpha byte 0xFF), row after row; Stride is in
// pixels. The view does not own them.
struct TSurfaceView {
    uint32_t* Pixels = nullptr;
    int32_t Width = 0;
    int32_t Height = 0;
    ptrdiff_t Stride = 0;

    TRect Rect() const { return {0, 0, Width, Height}; }
    uint32_t* Row(int32_t y) const { return Pixels + static_cast<ptrdiff_t>(y) * Stride; }
};

} // namespace Platform
