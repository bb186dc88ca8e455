// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// A backend with no toolkit, for tests and tools: windows, controls and
// timers that hold their state and draw nothing of their own. Captions take
// no glyphs (a label's rectangle shows the face colour), timers tick only
// when a handler is called, and posted work runs in ProcessEvents.
#pragma once

#include "Platform/Backend.h"

#include <string>
#include <vector>

namespace Platform::NullBackend {

// None: the windows are there for tests to read (what screen readers would
// be told is kept in Announcements()), and nothing reaches a person.
inline constexpr TAbilities Abilities = {};

// The face colour this backend's "system" has (another backend's, for a
// comparison of surfaces); set before the first window is made.
void SetFaceColor(TColor face);
// What screen readers were told to say, oldest first.
std::vector<std::string>& Announcements();

} // namespace Platform::NullBackend
