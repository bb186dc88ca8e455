// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The backend of the browser page (WebAssembly): see WebBackend.cpp.
#pragma once

#include "Platform/Backend.h"

namespace Platform::Web {

// The optional abilities the page has: all of them (the picture copy goes
// to the browser's clipboard, or to a file where the browser refuses it).
inline constexpr TAbilities Abilities = {
    TAbility::CopyImage, TAbility::WindowShortcuts, TAbility::ButtonShortcuts,
    TAbility::ToolTips,  TAbility::ScreenReader,    TAbility::KeyCursor,
    TAbility::Glyphs,    TAbility::TimerTicks,      TAbility::Icon};

// The page's face colour under the controls: the desktop's (Qt's Fusion
// window colour), so that the surfaces are the same pixels.
constexpr TColor Face = 0xEFEFEF;

// Exit was called: the page has ended, nothing answers any more.
bool Ended();

} // namespace Platform::Web
