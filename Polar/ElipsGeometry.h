// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// Where the ellipsometer draws: the two field panels and the analyzer trace
// for a client size, and the column and height of each point of the trace.
// Free of any window, so that the window and the description of its drawings
// take every number from here.
#pragma once

#include <cstdint>

// Fixed when the window is created; the drawing does not follow resizes.
struct TElipsLayout {
    int32_t PanelHalfW = 0;
    int32_t PanelHalfH = 0;
    int32_t InCenterX = 0, InCenterY = 0;
    int32_t OutCenterX = 0, OutCenterY = 0;
    int32_t TraceX0 = 0;
    int32_t TraceYc = 0;
    int32_t TraceHalfLen = 0;
    int32_t TraceHalfH = 0;
    bool operator==(const TElipsLayout&) const = default;
};

// Fractions of the client size (0.05, 0.1, 0.15, 0.45, 0.6, 0.85) taken at
// extended precision and rounded to pixels, ties to even.
TElipsLayout ElipsLayoutFor(int32_t clientW, int32_t clientH);

// The trace's length in columns, from TraceX0.
inline int32_t TraceLength(const TElipsLayout& layout) { return 2 * layout.TraceHalfLen; }

// The trace's zero line, 50 pixels below the centre of its frame.
inline int32_t TraceBaseline(const TElipsLayout& layout) { return layout.TraceYc + 50; }

// The column (from TraceX0) the trace has reached at animation time t:
// round(t * 90), ties to even. Past TraceLength the trace is complete.
int64_t TraceColumn(double t);

// How far above the baseline the trace plots the outgoing vector (x, y):
// round(1.7 * |(x, y)|), ties to even.
int64_t TraceHeight(int32_t x, int32_t y);
