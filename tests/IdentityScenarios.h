// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The scenarios both identity programs go through, the windows' own
// (tests/widget/IdentityManifest.cpp) and the one without windows
// (tests/unit/CoreIdentity.cpp), so that their entries name the same cases.
#pragma once

#include "Platform/Geometry.h"

#include <array>

namespace IdentityScenarios {

// Focal distances, from the lens plane.
inline constexpr int Focals[] = {-300, -151, -37, -1, 1, 3, 37, 100, 181, 333};

// Object tips for focal distance f, left of the lens plane and above the axis.
inline std::array<std::array<int, 2>, 14> Tips(int f)
{
    return {{{f - 1, 30},
             {f, 20},
             {f + 1, -7},
             {2 * f, 45},
             {3, 1},
             {50, 65},
             {150, -90},
             {380, 2},
             {-100, 10},
             {-385, 83},
             {f / 2, -33},
             {7, 0},
             {199, 13},
             {-3, -250}}};
}

// Incident fields: Ex, Ey, the phase in degrees.
inline constexpr const char* Fields[][3] = {
    {"1", "0", "0"},
    {"0", "1", "0"},
    {"1", "1", "0"},
    {"1", "1", "90"},
    {"1", "1", "45"},
    {"0.3", "2.7", "-120"},
    {"1e-7", "1", "33"},
    {"123.456", "0.001", "179.9"},
    {"1", "1", "180"},
    {"2.5", "1.5", "-90"},
    {"1e150", "1e150", "10"},
    {"0", "0", "0"},
    {"0.70710678", "0.70710678", "-45"},
    {"3", "4", "271"},
};

// The elements, taken in turn: polarizer angle, retardation, retarder angle.
inline constexpr const char* Elements[][3] = {{"0", "90", "45"},     {"30", "45", "0"},
                                              {"45", "180", "22.5"}, {"90", "33.3", "60"},
                                              {"12.5", "90", "-45"}, {"137", "270", "10"}};

// Where presses on a control go, from its rectangle: its four corner pixels
// and its centre, inside; the pixel just outside the middle of each side.
struct TPressPlace {
    const char* Name;
    bool Inside;
    int HalvesX, OffsetX, HalvesY, OffsetY; // from the left and top: halves of the size, and pixels
    Platform::TPoint At(const Platform::TRect& r) const
    {
        return {r.Left + HalvesX * r.Width / 2 + OffsetX, r.Top + HalvesY * r.Height / 2 + OffsetY};
    }
};
inline constexpr TPressPlace PressPlaces[] = {
    {"top-left", true, 0, 0, 0, 0},     {"top-right", true, 2, -1, 0, 0},
    {"bottom-left", true, 0, 0, 2, -1}, {"bottom-right", true, 2, -1, 2, -1},
    {"centre", true, 1, 0, 1, 0},       {"left", false, 0, -1, 1, 0},
    {"right", false, 2, 0, 1, 0},       {"above", false, 1, 0, 0, -1},
    {"below", false, 1, 0, 2, 0}};

// The graphic controls pressed: the lens window's hint, then its captions
// and readouts; the ellipsometer's labels at window level.
inline constexpr const char* LensGraphics[] = {"Shape1",  "Shape2", "Shape3",  "Label1",  "Label2",
                                               "btFoco",  "Label9", "etSo",    "Label10", "etSi",
                                               "Label11", "etHo",   "Label12", "etHi"};
inline constexpr const char* ElipsGraphics[] = {"Label20", "Label21", "Label22", "etAccion", "Label16"};

} // namespace IdentityScenarios
