// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
#include "Platform/Canvas.h"

#include "Platform/Runtime/Convert.h"
#include "Platform/Runtime/Target.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Platform {

namespace {

constexpr uint32_t Rgb(TColor c) { return 0xFF000000u | c; }

void Fill(uint32_t* from, uint32_t* to, uint32_t colour)
{
    FillRow(from, static_cast<size_t>(to - from), colour);
}

int64_t Abs(int64_t v) { return v < 0 ? -v : v; }

// The pixel rule of a segment from (x0, y0) by (dx, dy): one pixel per step
// along the major axis (x when |dx| >= |dy|), a steps from the start up to,
// not including, the end; step i has minor offset
// floor((2*i*b + a) / (2*a)), b the minor length.
struct TSteps {
    bool XMajor;
    int64_t A, B;           // major and minor lengths
    int64_t SMajor, SMinor; // their directions, +1 or -1

    TSteps(int64_t dx, int64_t dy)
        : XMajor(Abs(dx) >= Abs(dy)), A(XMajor ? Abs(dx) : Abs(dy)), B(XMajor ? Abs(dy) : Abs(dx)),
          SMajor((XMajor ? dx : dy) < 0 ? -1 : 1), SMinor((XMajor ? dy : dx) < 0 ? -1 : 1)
    {
    }
    // Unsigned minor offset of step i.
    int64_t MinorAt(int64_t i) const
    {
        const __int128 num = static_cast<__int128>(2) * i * B + A;
        return static_cast<int64_t>(num / (2 * static_cast<__int128>(A)));
    }
};

} // namespace

void FillRow(uint32_t* row, size_t n, uint32_t colour)
{
    // White, and any colour of four equal bytes, is a memset: about twice as
    // fast as a loop of 32-bit stores on this machine.
    if ((colour & 0xFFu) * 0x01010101u == colour)
        std::memset(row, static_cast<int>(colour & 0xFFu), n * sizeof(uint32_t));
    else
        std::fill(row, row + n, colour);
}

void FillPixels(const TSurfaceView& surface, const TRect& r, uint32_t colour)
{
    if (r.Empty())
        return;
    for (int32_t y = r.Top; y < r.Bottom(); ++y)
        FillRow(surface.Row(y) + r.Left, static_cast<size_t>(r.Width), colour);
}

void TCanvas::MoveTo(int32_t x, int32_t y)
{
    penX_ = x;
    penY_ = y;
}

void TCanvas::LineTo(int32_t x, int32_t y)
{
    Line(penX_, penY_, x, y, Pen.Color);
    penX_ = x;
    penY_ = y;
}

void TCanvas::SetPixel(int32_t x, int32_t y, TColor color)
{
    if (!surface_.Pixels || x < 0 || y < 0 || x >= surface_.Width || y >= surface_.Height)
        return;
    surface_.Row(y)[x] = Rgb(color);
    Touch(x, y, x + 1, y + 1);
}

TColor TCanvas::Pixel(int32_t x, int32_t y) const
{
    if (!surface_.Pixels || x < 0 || y < 0 || x >= surface_.Width || y >= surface_.Height)
        return 0;
    return surface_.Row(y)[x] & 0xFFFFFFu;
}

void TCanvas::Line(int64_t x0, int64_t y0, int64_t x1, int64_t y1, TColor color)
{
    if (!surface_.Pixels)
        return;
    const int64_t w = surface_.Width;
    const int64_t h = surface_.Height;
    const TSteps steps(x1 - x0, y1 - y0);
    const bool xMajor = steps.XMajor;
    const int64_t a = steps.A, b = steps.B;
    if (a == 0)
        return;
    const int64_t sMajor = steps.SMajor, sMinor = steps.SMinor;
    const int64_t major0 = xMajor ? x0 : y0;
    const int64_t minor0 = xMajor ? y0 : x0;
    const int64_t majorLimit = xMajor ? w : h;
    const int64_t minorLimit = xMajor ? h : w;

    // Steps whose major coordinate lies on the surface: an interval.
    int64_t lo = 0, hi = a - 1;
    if (sMajor > 0) {
        lo = std::max(lo, -major0);
        hi = std::min(hi, majorLimit - 1 - major0);
    } else {
        lo = std::max(lo, major0 - (majorLimit - 1));
        hi = std::min(hi, major0);
    }
    if (lo > hi)
        return;
    // The minor coordinate is monotone in the step: narrow by bisection.
    const auto minorAt = [&](int64_t i) { return minor0 + sMinor * steps.MinorAt(i); };
    const auto inMinor = [&](int64_t i) {
        int64_t m = minorAt(i);
        return m >= 0 && m < minorLimit;
    };
    const auto beforeMinor = [&](int64_t i) { // still before the visible band in the direction of travel
        int64_t m = minorAt(i);
        return sMinor > 0 ? m < 0 : m >= minorLimit;
    };
    if (!inMinor(lo)) {
        if (!beforeMinor(lo))
            return;
        int64_t l = lo, r = hi + 1; // first i with !beforeMinor
        while (l < r) {
            int64_t mid = l + (r - l) / 2;
            if (beforeMinor(mid))
                l = mid + 1;
            else
                r = mid;
        }
        lo = l;
        if (lo > hi || !inMinor(lo))
            return;
    }
    if (!inMinor(hi)) {
        int64_t l = lo, r = hi; // last i in the band
        while (l < r) {
            int64_t mid = l + (r - l + 1) / 2;
            if (inMinor(mid))
                l = mid;
            else
                r = mid - 1;
        }
        hi = l;
    }

    // Walk the visible steps with an exact error term: the same offsets as
    // MinorAt, incrementally.
    const uint32_t rgb = Rgb(color);
    const __int128 num0 = static_cast<__int128>(2) * lo * b + a;
    int64_t k = static_cast<int64_t>(num0 / (2 * static_cast<__int128>(a)));
    int64_t rem = static_cast<int64_t>(num0 % (2 * static_cast<__int128>(a)));
    const int64_t twoA = 2 * a, twoB = 2 * b;
    // As an offset into the pixels: a step along the major axis, and one
    // along the minor axis whenever the error term passes a whole pixel.
    uint32_t* pixels = surface_.Pixels;
    const int64_t rowPixels = surface_.Stride;
    const int64_t startMajor = major0 + sMajor * lo, startMinor = minor0 + sMinor * k;
    int64_t offset = xMajor ? startMinor * rowPixels + startMajor : startMajor * rowPixels + startMinor;
    const int64_t majorStep = xMajor ? sMajor : sMajor * rowPixels;
    const int64_t minorStep = xMajor ? sMinor * rowPixels : sMinor;
    for (int64_t n = hi - lo + 1; n > 0; --n) {
        pixels[offset] = rgb;
        offset += majorStep;
        rem += twoB;
        if (rem >= twoA) {
            rem -= twoA;
            offset += minorStep;
        }
    }
    const int64_t ma = major0 + sMajor * lo, mb = major0 + sMajor * hi;
    const int64_t na = minorAt(lo), nb = minorAt(hi);
    if (xMajor)
        Touch(std::min(ma, mb), std::min(na, nb), std::max(ma, mb) + 1, std::max(na, nb) + 1);
    else
        Touch(std::min(na, nb), std::min(ma, mb), std::max(na, nb) + 1, std::max(ma, mb) + 1);
}

void TCanvas::FillRect(int64_t left, int64_t top, int64_t right, int64_t bottom, TColor color)
{
    if (!surface_.Pixels)
        return;
    left = std::max<int64_t>(left, 0);
    top = std::max<int64_t>(top, 0);
    right = std::min<int64_t>(right, surface_.Width);
    bottom = std::min<int64_t>(bottom, surface_.Height);
    if (left >= right || top >= bottom)
        return;
    const uint32_t rgb = Rgb(color);
    for (int64_t y = top; y < bottom; ++y) {
        uint32_t* row = surface_.Row(static_cast<int32_t>(y));
        Fill(row + left, row + right, rgb);
    }
    Touch(left, top, right, bottom);
}

void TCanvas::Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    const int64_t left = std::min(x1, x2), right = std::max(x1, x2);
    const int64_t top = std::min(y1, y2), bottom = std::max(y1, y2);
    if (left == right || top == bottom)
        return;
    if (right - left <= 2 || bottom - top <= 2) { // no inside: all outline
        FillRect(left, top, right, bottom, Pen.Color);
        return;
    }
    if (!surface_.Pixels)
        return;
    const int64_t w = surface_.Width, h = surface_.Height;
    const int64_t cl = std::max<int64_t>(left, 0), cr = std::min(right, w);
    const int64_t ct = std::max<int64_t>(top, 0), cb = std::min(bottom, h);
    if (cl >= cr || ct >= cb)
        return;
    // One pass, each pixel written once: the outline in the pen colour, the
    // inside in the brush colour.
    const uint32_t pen = Rgb(Pen.Color), brush = Rgb(Brush.Color);
    const int64_t il = std::max<int64_t>(left + 1, 0), ir = std::min(right - 1, w);
    const bool leftSide = left >= 0, rightSide = right - 1 < w;
    for (int64_t y = ct; y < cb; ++y) {
        uint32_t* row = surface_.Row(static_cast<int32_t>(y));
        if (y == top || y == bottom - 1) {
            Fill(row + cl, row + cr, pen);
            continue;
        }
        if (leftSide)
            row[left] = pen;
        if (il < ir)
            Fill(row + il, row + ir, brush);
        if (rightSide)
            row[right - 1] = pen;
    }
    Touch(cl, ct, cr, cb);
}

void TCanvas::Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
                  int32_t y4)
{
    if (!surface_.Pixels)
        return;
    const int64_t left = std::min(x1, x2), right = std::max(x1, x2);
    const int64_t top = std::min(y1, y2), bottom = std::max(y1, y2);
    if (left == right && top == bottom)
        return;
    // Box entirely off the surface: nothing of the ellipse can show.
    if (right < 0 || bottom < 0 || left >= surface_.Width || top >= surface_.Height)
        return;
    const TArcPath& path = ArcPath({x1, y1, x2, y2, x3, y3, x4, y4});
    const TPixels& points = path.Points;
    if (!path.HasPixels) {
        for (size_t i = 1; i < points.size(); ++i)
            Line(points[i - 1].first, points[i - 1].second, points[i].first, points[i].second, Pen.Color);
        SetPixel(points.back().first, points.back().second, Pen.Color);
        return;
    }
    // The same pixels the segments and the end point would set, clipped one by one.
    const uint32_t rgb = Rgb(Pen.Color);
    const int32_t w = surface_.Width, h = surface_.Height;
    int32_t minX = w, minY = h, maxX = -1, maxY = -1;
    for (const auto& [x, y] : path.Pixels) {
        if (x < 0 || y < 0 || x >= w || y >= h)
            continue;
        surface_.Row(y)[x] = rgb;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    if (maxX >= 0)
        Touch(minX, minY, maxX + 1, maxY + 1);
}

const TCanvas::TArcPath& TCanvas::ArcPath(const std::array<int32_t, 8>& args)
{
    for (const TArcPath& a : arcs_)
        if (!a.Points.empty() && a.Args == args)
            return a;
    TArcPath& path = arcs_[nextArc_];
    nextArc_ = (nextArc_ + 1) % arcs_.size();
    path.Args = args;
    path.Points.clear();
    path.Pixels.clear();

    const auto [x1, y1, x2, y2, x3, y3, x4, y4] = args;
    using Runtime::Extended;
    const Extended left = std::min(x1, x2), right = std::max(x1, x2);
    const Extended top = std::min(y1, y2), bottom = std::max(y1, y2);
    const Extended cx = (left + right) / 2, cy = (top + bottom) / 2;
    const Extended rx = (right - left) / 2, ry = (bottom - top) / 2;
    // 2 pi, the x87 value nearest it.
    constexpr Extended twoPi = Runtime::X87Constant(6.283185307179586477L, 0xC90FDAA22168C235, -61);
    // Angles measured counterclockwise on the screen, i.e. with y pointing up.
    const auto angleOf = [&](Extended px, Extended py) {
        return Runtime::Atan2(-(py - cy) * (rx == 0 ? 1 : rx), (px - cx) * (ry == 0 ? 1 : ry));
    };
    const Extended a0 = angleOf(x3, y3);
    Extended sweep = angleOf(x4, y4) - a0;
    while (sweep <= 0)
        sweep += twoPi;
    // About two samples per pixel of arc length, bounded for huge boxes.
    const Extended length = sweep * std::max(rx, ry);
    const int64_t steps = Runtime::ExactInt64(std::clamp<Extended>(Runtime::Ceil(length * 2), 8, 1 << 16));
    const auto pointAt = [&](int64_t s) {
        const Extended t = a0 + sweep * Extended(s) / Extended(steps);
        return std::pair<int32_t, int32_t>(
            Runtime::SaturateInt32(Runtime::RoundEven(cx + rx * Runtime::Cos(t))),
            Runtime::SaturateInt32(Runtime::RoundEven(cy - ry * Runtime::Sin(t))));
    };
    path.Points.push_back(pointAt(0));
    for (int64_t s = 1; s <= steps; ++s) {
        const auto p = pointAt(s);
        if (p != path.Points.back())
            path.Points.push_back(p);
    }

    // The pixels of an arc of ordinary size, by the rule of Line.
    constexpr int64_t MaxPixels = 1 << 16;
    int64_t total = 1;
    for (size_t i = 1; i < path.Points.size() && total <= MaxPixels; ++i)
        total += std::max(Abs(int64_t{path.Points[i].first} - path.Points[i - 1].first),
                          Abs(int64_t{path.Points[i].second} - path.Points[i - 1].second));
    path.HasPixels = total <= MaxPixels;
    if (path.HasPixels) {
        path.Pixels.reserve(static_cast<size_t>(total));
        for (size_t i = 1; i < path.Points.size(); ++i) {
            const int64_t x0 = path.Points[i - 1].first, y0 = path.Points[i - 1].second;
            const TSteps s(path.Points[i].first - x0, path.Points[i].second - y0);
            for (int64_t k = 0; k < s.A; ++k) {
                const int64_t major = s.SMajor * k, minor = s.SMinor * s.MinorAt(k);
                path.Pixels.emplace_back(static_cast<int32_t>(x0 + (s.XMajor ? major : minor)),
                                         static_cast<int32_t>(y0 + (s.XMajor ? minor : major)));
            }
        }
        path.Pixels.push_back(path.Points.back());
    }
    return path;
}

void TCanvas::Touch(int64_t left, int64_t top, int64_t right, int64_t bottom)
{
    // Every caller passes a part of the surface that is not empty.
    const TRect r{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right - left),
                  static_cast<int32_t>(bottom - top)};
    for (const TRect& d : dirty_)
        if (d.Contains(r))
            return;
    std::erase_if(dirty_, [&](const TRect& d) { return r.Contains(d); });
    constexpr size_t MaxDirtyRects = 16;
    if (dirty_.size() < MaxDirtyRects) {
        dirty_.push_back(r);
        return;
    }
    TRect all = r;
    for (const TRect& d : dirty_)
        all = all.United(d);
    dirty_.assign(1, all);
}

std::vector<TRect> TCanvas::TakeDirty() { return std::exchange(dirty_, {}); }

} // namespace Platform
