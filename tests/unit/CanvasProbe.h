// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// What the canvas's unit tests and its fuzz target share: a surface whose view
// is framed by sentinel pixels (so a write outside the view is seen, not just
// a write outside the memory), and the line and rectangle rules of Canvas.h
// worked out directly, pixel by pixel, for any 32-bit coordinates.
#pragma once

#include "Platform/Geometry.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

namespace CanvasProbe {

using TPixelSet = std::set<std::pair<int32_t, int32_t>>;

class TGuardedSurface {
public:
    // No drawing writes this: the canvas always sets the alpha byte to 0xFF.
    static constexpr uint32_t Sentinel = 0x5AA55AA5u;
    // Sentinel rows above and below, columns left and right: the stride is
    // the width plus both side bands.
    static constexpr int32_t Guard = 3;

    TGuardedSurface(int32_t width, int32_t height, uint32_t background)
        : width_(width), height_(height), stride_(width + 2 * Guard),
          block_(static_cast<size_t>(stride_) * static_cast<size_t>(height + 2 * Guard), Sentinel),
          sentinels_(static_cast<size_t>(stride_), Sentinel)
    {
        Fill(background);
    }

    Platform::TSurfaceView View()
    {
        return {block_.data() + static_cast<ptrdiff_t>(Guard) * stride_ + Guard, width_, height_, stride_};
    }
    // The view's pixels, the band left as it is. Whole rows are copied with
    // memcpy and compared with memcmp: the fuzz target's coverage counters
    // would make a loop over a large surface cost more than the drawing.
    void Fill(uint32_t background)
    {
        const std::vector<uint32_t> row(static_cast<size_t>(width_), background);
        for (int32_t y = 0; y < height_; ++y)
            std::memcpy(View().Row(y), row.data(), row.size() * sizeof(uint32_t));
    }
    uint32_t At(int32_t x, int32_t y) { return View().Row(y)[x]; }
    // The pixels of the view that have this value.
    TPixelSet PixelsOf(uint32_t value)
    {
        TPixelSet set;
        for (int32_t y = 0; y < height_; ++y)
            for (int32_t x = 0; x < width_; ++x)
                if (At(x, y) == value)
                    set.insert({x, y});
        return set;
    }
    // Every pixel of the band is still the sentinel.
    bool GuardIntact() const
    {
        const auto fine = [&](ptrdiff_t from, ptrdiff_t n) {
            return std::memcmp(block_.data() + from, sentinels_.data(),
                               static_cast<size_t>(n) * sizeof(uint32_t)) == 0;
        };
        const ptrdiff_t rowsAbove = static_cast<ptrdiff_t>(Guard) * stride_;
        for (int32_t g = 0; g < Guard; ++g)
            if (!fine(g * stride_, stride_) || !fine(rowsAbove + (height_ + g) * stride_, stride_))
                return false;
        for (int32_t y = 0; y < height_; ++y) {
            const ptrdiff_t row = rowsAbove + static_cast<ptrdiff_t>(y) * stride_;
            if (!fine(row, Guard) || !fine(row + Guard + width_, Guard))
                return false;
        }
        return true;
    }
    // The same view pixels as the other surface's (of the same size).
    bool SamePixels(TGuardedSurface& other)
    {
        for (int32_t y = 0; y < height_; ++y)
            if (std::memcmp(View().Row(y), other.View().Row(y),
                            static_cast<size_t>(width_) * sizeof(uint32_t)))
                return false;
        return true;
    }
    // The first pixel outside every rectangle that is not the background
    // (x -1 when there is none).
    Platform::TPoint FirstOutside(const std::vector<Platform::TRect>& rects, uint32_t background)
    {
        const std::vector<uint32_t> row(static_cast<size_t>(width_), background);
        std::vector<std::pair<int32_t, int32_t>> spans; // the columns the rectangles cover in a row
        for (int32_t y = 0; y < height_; ++y) {
            spans.clear();
            for (const Platform::TRect& r : rects)
                if (y >= r.Top && y < r.Bottom())
                    spans.push_back({std::max(r.Left, 0), std::min(r.Right(), width_)});
            std::sort(spans.begin(), spans.end());
            int32_t x = 0;
            const auto clean = [&](int32_t from, int32_t to) {
                return from >= to || std::memcmp(View().Row(y) + from, row.data(),
                                                 static_cast<size_t>(to - from) * sizeof(uint32_t)) == 0;
            };
            for (const auto& [from, to] : spans) {
                if (!clean(x, from))
                    return Locate(y, x, from, background);
                x = std::max(x, to);
            }
            if (!clean(x, width_))
                return Locate(y, x, width_, background);
        }
        return {-1, -1};
    }
    // The view's pixels row after row.
    std::vector<uint32_t> Pixels()
    {
        std::vector<uint32_t> out;
        out.reserve(static_cast<size_t>(width_) * static_cast<size_t>(height_));
        for (int32_t y = 0; y < height_; ++y)
            out.insert(out.end(), View().Row(y), View().Row(y) + width_);
        return out;
    }

private:
    Platform::TPoint Locate(int32_t y, int32_t from, int32_t to, uint32_t background)
    {
        for (int32_t x = from; x < to; ++x)
            if (At(x, y) != background)
                return {x, y};
        return {from, y};
    }

    int32_t width_, height_;
    ptrdiff_t stride_;
    std::vector<uint32_t> block_;
    std::vector<uint32_t> sentinels_;
};

// The pixels of a line from (x0, y0) to (x1, y1) on a surface of w x h:
// step i = 0 .. a-1 along the major axis (x when |dx| >= |dy|; a its length)
// has minor offset floor((2*i*b + a) / (2*a)), b the minor length. Worked out
// for each major coordinate of the surface, so far-off ends cost nothing.
inline TPixelSet LinePixels(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t w, int32_t h)
{
    const int64_t dx = int64_t{x1} - x0, dy = int64_t{y1} - y0;
    const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    const int64_t dMajor = xMajor ? dx : dy, dMinor = xMajor ? dy : dx;
    const int64_t a = dMajor < 0 ? -dMajor : dMajor, b = dMinor < 0 ? -dMinor : dMinor;
    const int64_t major0 = xMajor ? x0 : y0, minor0 = xMajor ? y0 : x0;
    const int64_t majorLimit = xMajor ? w : h, minorLimit = xMajor ? h : w;
    TPixelSet set;
    for (int64_t m = 0; m < majorLimit && a > 0; ++m) {
        const int64_t i = dMajor < 0 ? major0 - m : m - major0;
        if (i < 0 || i >= a)
            continue;
        const __int128 offset = (static_cast<__int128>(2) * i * b + a) / (static_cast<__int128>(2) * a);
        const __int128 n = minor0 + (dMinor < 0 ? -offset : offset);
        if (n < 0 || n >= minorLimit)
            continue;
        const auto p = static_cast<int32_t>(m), q = static_cast<int32_t>(n);
        set.insert(xMajor ? std::pair{p, q} : std::pair{q, p});
    }
    return set;
}

enum class TPaint { None, Pen, Brush };

// What Rectangle(x1, y1, x2, y2) puts at (x, y): columns left .. right-1 and
// rows top .. bottom-1, the outer ring with the pen and the inside with the
// brush; nothing when it has no width or no height.
inline TPaint RectanglePaint(int64_t x, int64_t y, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    const int64_t l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
    if (x < l || x >= r || y < t || y >= b)
        return TPaint::None;
    return x == l || x == r - 1 || y == t || y == b - 1 ? TPaint::Pen : TPaint::Brush;
}

// The smallest rectangle holding every pixel of the set (empty for none).
inline Platform::TRect Bounds(const TPixelSet& set)
{
    Platform::TRect r;
    for (const auto& [x, y] : set)
        r = r.United({x, y, 1, 1});
    return r;
}

} // namespace CanvasProbe
