// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The canvas under arbitrary drawing. The input is a list of operations, each
// one byte (bits 0-2 the kind: MoveTo, LineTo, Rectangle, Arc, SetPixel; bits
// 3-5 the pen colour, 6-7 the brush's) and its coordinates, each a tag byte
// and what it asks for: below 0x80 a small value (-24 .. 103), then two bytes
// of a medium one (-4096 .. 12287), four bytes of any 32-bit value, or one of
// the range's ends (arcs after the second are left out). They are drawn on
// surfaces of 1 x 1, 7 x 5 and 787 x 334 pixels, each framed by sentinel
// pixels with a stride wider than the width.
// Properties:
//  - nothing is written outside a view, and nothing hangs (libFuzzer's -timeout);
//  - a line sets exactly the pixels of the rule (on the small surfaces every
//    pixel is checked; on the large one the line's pixels and its bounds), a
//    rectangle exactly its rule's, SetPixel its one pixel inside; the pen ends
//    at the line's end;
//  - what an operation changes lies in the rectangles it reports, inside the
//    surface, none inside another, at most 16 (also when they pile up);
//  - every operation drawn twice, first in a colour the input never draws
//    with, leaves the same pixels as drawn once: the second time covers
//    exactly the pixels of the first (for arcs, the second comes from the
//    canvas's store of recent arcs);
//  - the small surfaces hold the large one's top-left corner: clipping does
//    not depend on where the surface ends.
#include "Platform/Canvas.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/unit/CanvasProbe.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace Platform;
using CanvasProbe::Bounds;
using CanvasProbe::LinePixels;
using CanvasProbe::RectanglePaint;
using CanvasProbe::TGuardedSurface;
using CanvasProbe::TPaint;
using CanvasProbe::TPixelSet;
using FuzzCheck::Fail;

namespace {

constexpr std::array<TColor, 8> Palette = {clBlack, clWhite, clRed,    clGreen,
                                           clBlue,  clGray,  0x123456, 0xFEDCBA};
constexpr TColor Marker = 0x00FF00; // never in the palette
constexpr uint32_t Background = 0xFF0A0B0Cu;
constexpr size_t MaxOperations = 48;
// A huge arc costs some 65536 samples and segments on each of the six
// canvases: two per input keep an input well inside libFuzzer's timeout.
constexpr int MaxArcs = 2;

struct TInput {
    const uint8_t* p;
    const uint8_t* end;
    uint8_t Byte() { return p < end ? *p++ : 0; }
    int32_t Coordinate()
    {
        const uint8_t t = Byte();
        if (t < 0x80)
            return int32_t{t} - 24;
        if (t < 0xC0)
            return ((int32_t{t} & 0x3F) << 8 | Byte()) - 4096;
        if (t < 0xE0) {
            uint32_t v = 0;
            for (int i = 0; i < 4; ++i)
                v = v << 8 | Byte();
            return static_cast<int32_t>(v);
        }
        return t & 0x10 ? INT32_MAX - (t & 0xF) : INT32_MIN + (t & 0xF);
    }
};

enum TKind { kMoveTo, kLineTo, kRectangle, kArc, kSetPixel };

struct TOperation {
    TKind Kind;
    TColor Pen, Brush;
    std::array<int32_t, 8> C{};
};

std::vector<TOperation> Read(const uint8_t* data, size_t size)
{
    TInput in{data, data + size};
    std::vector<TOperation> ops;
    int arcs = 0;
    while (in.p < in.end && ops.size() < MaxOperations) {
        const uint8_t b = in.Byte();
        TOperation op{static_cast<TKind>((b & 7) % 5), Palette[(b >> 3) & 7], Palette[b >> 6], {}};
        const int n = op.Kind == kRectangle ? 4 : op.Kind == kArc ? 8 : 2;
        for (int i = 0; i < n; ++i)
            op.C[static_cast<size_t>(i)] = in.Coordinate();
        if (op.Kind != kArc || ++arcs <= MaxArcs)
            ops.push_back(op);
    }
    return ops;
}

std::string Shown(const TOperation& op)
{
    static const char* const names[] = {"MoveTo", "LineTo", "Rectangle", "Arc", "SetPixel"};
    std::string s = names[op.Kind];
    const int n = op.Kind == kRectangle ? 4 : op.Kind == kArc ? 8 : 2;
    for (int i = 0; i < n; ++i)
        s += (i ? ", " : "(") + std::to_string(op.C[static_cast<size_t>(i)]);
    return s + ")";
}

void Apply(TCanvas& c, const TOperation& op, TColor pen, TColor brush)
{
    const auto& a = op.C;
    c.Pen.Color = pen;
    c.Brush.Color = brush;
    switch (op.Kind) {
    case kMoveTo:
        c.MoveTo(a[0], a[1]);
        break;
    case kLineTo:
        c.LineTo(a[0], a[1]);
        break;
    case kRectangle:
        c.Rectangle(a[0], a[1], a[2], a[3]);
        break;
    case kArc:
        c.Arc(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
        break;
    case kSetPixel:
        c.SetPixel(a[0], a[1], pen);
        break;
    }
}

TRect BoundsOf(const std::vector<TRect>& rects)
{
    TRect all;
    for (const TRect& r : rects)
        all = all.United(r);
    return all;
}

std::string Shown(const TRect& r)
{
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + " " + std::to_string(r.Width) + "x" +
           std::to_string(r.Height);
}

// Reported rectangles: inside the surface, not empty, none inside another, few.
void CheckRects(const std::vector<TRect>& rects, const TRect& surface, const std::string& where)
{
    if (rects.size() > 16)
        Fail(where + ": " + std::to_string(rects.size()) + " dirty rectangles");
    for (size_t i = 0; i < rects.size(); ++i) {
        if (rects[i].Empty() || !surface.Contains(rects[i]))
            Fail(where + ": dirty rectangle " + Shown(rects[i]) + " empty or off the surface");
        for (size_t j = 0; j < rects.size(); ++j)
            if (i != j && rects[j].Contains(rects[i]))
                Fail(where + ": dirty rectangle " + Shown(rects[i]) + " inside " + Shown(rects[j]));
    }
}

bool InAny(const std::vector<TRect>& rects, int32_t x, int32_t y)
{
    return std::any_of(rects.begin(), rects.end(), [&](const TRect& r) { return r.Contains(TPoint{x, y}); });
}

// One surface size: the operations drawn once and twice.
struct TRun {
    int32_t W, H;
    TGuardedSurface Once, Twice;
    TCanvas OnceCanvas, TwiceCanvas;

    TRun(int32_t w, int32_t h)
        : W(w), H(h), Once(w, h, Background), Twice(w, h, Background), OnceCanvas(Once.View()),
          TwiceCanvas(Twice.View())
    {
    }

    void Draw(const std::vector<TOperation>& ops)
    {
        // Fresh surfaces and canvases (the store of arcs and the pen too).
        Once.Fill(Background);
        Twice.Fill(Background);
        OnceCanvas = TCanvas(Once.View());
        TwiceCanvas = TCanvas(Twice.View());
        const std::string size = std::to_string(W) + "x" + std::to_string(H);
        const TRect all{0, 0, W, H};
        const bool small = W * H <= 64;
        for (size_t k = 0; k < ops.size(); ++k) {
            const TOperation& op = ops[k];
            const std::string where = size + " op " + std::to_string(k) + " " + Shown(op);
            const int32_t penX = OnceCanvas.PenX(), penY = OnceCanvas.PenY();
            const std::vector<uint32_t> before = small ? Once.Pixels() : std::vector<uint32_t>{};

            Apply(OnceCanvas, op, op.Pen, op.Brush);
            if (op.Kind == kLineTo)
                TwiceCanvas.MoveTo(penX, penY);
            Apply(TwiceCanvas, op, Marker, Marker);
            if (op.Kind == kLineTo)
                TwiceCanvas.MoveTo(penX, penY);
            Apply(TwiceCanvas, op, op.Pen, op.Brush);

            const std::vector<TRect> dirty = OnceCanvas.TakeDirty();
            CheckRects(dirty, all, where);
            CheckRects(TwiceCanvas.Drawn(), all, where + " (drawn twice, so far)");
            const uint32_t pen = 0xFF000000u | op.Pen, brush = 0xFF000000u | op.Brush;
            const auto& a = op.C;
            TPixelSet line;
            if (op.Kind == kLineTo) {
                if (OnceCanvas.PenX() != a[0] || OnceCanvas.PenY() != a[1])
                    Fail(where + ": the pen is not at the line's end");
                line = LinePixels(penX, penY, a[0], a[1], W, H);
                for (const auto& [x, y] : line)
                    if (Once.At(x, y) != pen)
                        Fail(where + ": " + std::to_string(x) + "," + std::to_string(y) +
                             " of the line not set");
                if (dirty.size() != (line.empty() ? 0u : 1u) || BoundsOf(dirty) != Bounds(line))
                    Fail(where + ": dirty " + Shown(BoundsOf(dirty)) + ", the line's bounds " +
                         Shown(Bounds(line)));
            } else if (op.Kind == kMoveTo && (OnceCanvas.PenX() != a[0] || OnceCanvas.PenY() != a[1])) {
                Fail(where + ": the pen is not where it moved to");
            } else if (op.Kind == kRectangle) {
                const int64_t l = std::min(a[0], a[2]), r = std::max(a[0], a[2]);
                const int64_t t = std::min(a[1], a[3]), b = std::max(a[1], a[3]);
                const int64_t cl = std::max<int64_t>(l, 0), cr = std::min<int64_t>(r, W);
                const int64_t ct = std::max<int64_t>(t, 0), cb = std::min<int64_t>(b, H);
                const TRect expected =
                    cl < cr && ct < cb ? TRect{static_cast<int32_t>(cl), static_cast<int32_t>(ct),
                                               static_cast<int32_t>(cr - cl), static_cast<int32_t>(cb - ct)}
                                       : TRect{};
                if (BoundsOf(dirty) != expected)
                    Fail(where + ": dirty " + Shown(BoundsOf(dirty)) + ", the rectangle on the surface " +
                         Shown(expected));
            } else if (op.Kind == kSetPixel) {
                const bool inside = all.Contains(TPoint{a[0], a[1]});
                if (dirty != (inside ? std::vector<TRect>{{a[0], a[1], 1, 1}} : std::vector<TRect>{}))
                    Fail(where + ": SetPixel reported " + Shown(BoundsOf(dirty)));
                if (inside && Once.At(a[0], a[1]) != pen)
                    Fail(where + ": SetPixel did not set its pixel");
            }
            if (!small)
                continue;
            // Every pixel of a small surface: what changed was reported, and
            // lines, rectangles and SetPixel changed exactly their pixels.
            for (int32_t y = 0; y < H; ++y)
                for (int32_t x = 0; x < W; ++x) {
                    const uint32_t was = before[static_cast<size_t>(y * W + x)], now = Once.At(x, y);
                    const std::string at = where + " at " + std::to_string(x) + "," + std::to_string(y);
                    if (now != was && !InAny(dirty, x, y))
                        Fail(at + ": changed, not reported");
                    uint32_t expected = now;
                    if (op.Kind == kLineTo)
                        expected = line.count({x, y}) ? pen : was;
                    else if (op.Kind == kRectangle) {
                        const TPaint p = RectanglePaint(x, y, a[0], a[1], a[2], a[3]);
                        expected = p == TPaint::Pen ? pen : p == TPaint::Brush ? brush : was;
                    } else if (op.Kind == kSetPixel)
                        expected = x == a[0] && y == a[1] ? pen : was;
                    else if (op.Kind == kMoveTo)
                        expected = was;
                    if (now != expected)
                        Fail(at + ": not by the rule");
                }
        }
        if (!Once.SamePixels(Twice))
            Fail(size + ": drawn twice (first in another colour), the pixels differ from drawn once");
        // Everything drawn on the twice surface lies in what it piled up.
        const TPoint stray = Twice.FirstOutside(TwiceCanvas.TakeDirty(), Background);
        if (stray.X >= 0)
            Fail(size + ": " + std::to_string(stray.X) + "," + std::to_string(stray.Y) +
                 " drawn, not reported");
        if (!Once.GuardIntact() || !Twice.GuardIntact())
            Fail(size + ": a pixel outside the view was written");
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<TOperation> ops = Read(data, size);
    static TRun runs[] = {{1, 1}, {7, 5}, {787, 334}};
    for (TRun& run : runs)
        run.Draw(ops);
    // The small surfaces are the large one's top-left corner.
    TRun& large = runs[2];
    for (int r = 0; r < 2; ++r)
        for (int32_t y = 0; y < runs[r].H; ++y)
            for (int32_t x = 0; x < runs[r].W; ++x)
                if (runs[r].Once.At(x, y) != large.Once.At(x, y))
                    Fail(std::to_string(runs[r].W) + "x" + std::to_string(runs[r].H) + " at " +
                         std::to_string(x) + "," + std::to_string(y) + ": not the large surface's pixel");
    return 0;
}
