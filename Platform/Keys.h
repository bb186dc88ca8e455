// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// Keys and mouse state in the layer's own terms.
#pragma once

#include <string>

namespace Platform {

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// Buttons held and modifier keys, as bits.
using TShiftState = unsigned;
enum : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssMeta = 64 };

// The keys the program handles itself; every other key is Other.
enum class TKey { Left, Right, Up, Down, Return, Enter, Space, Other };

struct TKeyEvent {
    TKey Key = TKey::Other;
    TShiftState Shift = 0; // ssShift, ssAlt, ssCtrl, ssMeta
};

// A window-wide key: a modifier with a letter, such as Alt+L.
struct TShortcut {
    TShiftState Modifiers = ssAlt;
    char Letter = 0; // 'A' .. 'Z'
};

// As a desktop writes it in a tooltip: "Alt+L".
inline std::string ShortcutText(const TShortcut& s)
{
    std::string text;
    if (s.Modifiers & ssCtrl)
        text += "Ctrl+";
    if (s.Modifiers & ssAlt)
        text += "Alt+";
    if (s.Modifiers & ssShift)
        text += "Shift+";
    return text + s.Letter;
}

} // namespace Platform
