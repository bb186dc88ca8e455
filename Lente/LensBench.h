// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The thin-lens bench without any window: where bench, lens and optical axis
// lie for a client size, the focus a press defines, the image of an object
// tip, and the points the ray diagram joins. Client pixels, x to the right,
// y downward.
#pragma once

#include "Platform/Geometry.h"

#include <array>
#include <cstdint>

using TPoint = Platform::TPoint;

// A line from From to To.
struct TSegment {
    TPoint From;
    TPoint To;
    bool operator==(const TSegment&) const = default;
};

// The arguments of a counterclockwise elliptical arc call
// Arc(X1, Y1, X2, Y2, X3, Y3, X4, Y4): bounding box (X1, Y1)-(X2, Y2), from the
// radial through (X3, Y3) to the radial through (X4, Y4).
struct TArc {
    int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    int32_t X3 = 0, Y3 = 0, X4 = 0, Y4 = 0;
    bool operator==(const TArc&) const = default;
};

struct TImageResult {
    int32_t so = 0;   // object distance, positive left of the lens
    int32_t ho = 0;   // object height, positive above the axis
    double si = 0;    // image distance, positive right of the lens (real)
    double hi = 0;    // image height, positive above the axis
    int32_t imgX = 0; // image tip on screen
    int32_t imgY = 0;
    bool Virtual = false; // imgX < LensX
};

struct TLensBench {
    int32_t ClientW = 0;
    int32_t ClientH = 0;
    int32_t BenchX0 = 0; // left edge
    int32_t BenchY0 = 0; // bottom edge
    int32_t BenchW = 0;
    int32_t BenchH = 0;
    bool AwaitingFocus = false; // the next press defines the focus
    int32_t LensX = 0;
    int32_t AxisY = 0;
    int32_t FocusX = 0;
    int32_t FocalDist = 0; // FocusX - LensX: > 0 converging, <= 0 diverging
    int32_t ObjHeight = 0; // ho of the last ImageOf

    // Lays the bench out for the client size; the lens values stay.
    void ComputeLayout(int32_t clientW, int32_t clientH);
    // A bench laid out for the client size, with no lens yet.
    static TLensBench LaidOutFor(int32_t clientW, int32_t clientH);
    // The bench's pixels: columns BenchX0 .. BenchX0 + BenchW - 1, rows
    // BenchY0 - BenchH .. BenchY0 - 1 (BenchY0 is the first row below it).
    Platform::TRect BenchRect() const;
    // The middle of the present layout: x of the lens plane, y of the axis.
    TPoint Centre() const;
    // The press at client x puts the lens and the axis at Centre() and the
    // focus at (x, AxisY).
    void DefineFocus(int32_t x);
    // The object tip at (X, Y) and its thin-lens image; stores ObjHeight.
    TImageResult ImageOf(int32_t X, int32_t Y);

    // Nine points on the lens plane, 40 pixels below the axis to 40 above, in
    // steps of 10.
    std::array<TPoint, 9> RayFan() const;
    // Vertical ticks of 10 pixels across the axis at FocusX, LensX - f,
    // LensX - 2f and LensX + 2f, in that order.
    std::array<TSegment, 4> FocusMarks() const;
    // The lens outline as two arcs: "()" for f > 0, ")(" for f <= 0.
    std::array<TArc, 2> LensOutline() const;
};
