// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// What the ellipsometer's drawings show, said in Spanish for a screen reader.
// Pure functions of the values the drawings use; no window.
#pragma once

#include "Polar/Mueller.h"

#include <cstdint>
#include <string>

// The light a Stokes vector describes: no light; unpolarized; linear, with
// the angle of its plane from the x axis in [0, 180); circular, with its
// handedness; or elliptical, with handedness, the angle of the major axis and
// the ellipticity (minor over major axis); then its intensity S0, and its
// degree of polarization when below 1. S3 > 0 is "a derechas": clockwise for
// someone looking towards the source with y up, as the text says. The panels
// draw y downward, and the text also says how the light looks there (a line
// falling to the right at 45 degrees, turning counterclockwise when right
// handed). Sentences in plain words and commas, which a screen reader speaks
// without naming punctuation; numbers as the readouts write them, with
// `separator`.
std::string DescribePolarization(const TStokesVector& S, char separator);

// A field panel titled `title`: while it animates (`running`), the state of
// the field it draws (amplitudes and phase in radians, as the animation takes
// them), or that it is too weak to draw a pixel (amplitudes below 0.0125); otherwise that it is empty.
std::string DescribeFieldPanel(const std::string& title, bool running, double Ex, double Ey, double phase,
                               char separator);

// The analyzer trace: what it plots and how far it has got, column
// round(animTime * 90) of traceLength; empty unless `running`.
std::string DescribeTrace(bool running, double animTime, int32_t traceLength, char separator);
