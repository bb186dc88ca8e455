// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// What the lens bench shows, said in Spanish for a screen reader. Pure
// functions of the values the drawing uses; no window.
#pragma once

#include "Lente/LensBench.h"

#include <optional>
#include <string>

// drawn: a press or a drag has drawn the bench since the window was made or
// last shown (a show after a hide or a resize wipes it).
// tip: the object tip of the last drag since the last press, if there was one;
// its image is worked out by the bench as the drawing does. Says whether the
// lens converges or diverges, and for the image whether it is real or
// virtual, upright or inverted, magnified or reduced, and the magnification.
std::string DescribeBench(const TLensBench& bench, bool drawn, const std::optional<TPoint>& tip,
                          char separator);

// The same, for a listener who was last told of a lens of this focal
// distance (lensKnown): what changed, the object and its image, comes first
// and the lens's sentence last.
std::string DescribeBenchChange(const TLensBench& bench, bool drawn, const std::optional<TPoint>& tip,
                                char separator, bool lensKnown);

// The keyboard's pointer, dx pixels right of the lens plane and dy above the
// axis: while it chooses the focus, and afterwards as the object tip.
std::string DescribeKeyPointer(bool choosingFocus, int32_t dx, int32_t dy);
