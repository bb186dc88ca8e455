// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// A window's layout as data: read once from its JSON text, with every font
// resolved (a control's font is its parent's with its own fields on top),
// the focus chain in order and each event's handler name, checked against
// what the layer knows. Free of any toolkit: every backend builds from it.
#pragma once

#include "Platform/Geometry.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// The events a layout may bind, by the names the layouts give them.
namespace Event {
inline constexpr const char* Create = "OnCreate";
inline constexpr const char* Close = "OnClose";
inline constexpr const char* MouseDown = "OnMouseDown";
inline constexpr const char* MouseUp = "OnMouseUp";
inline constexpr const char* MouseMove = "OnMouseMove";
inline constexpr const char* Click = "OnClick"; // buttons and picture buttons
inline constexpr const char* Timer = "OnTimer";
// Those of a window.
inline constexpr std::initializer_list<const char*> OfWindow = {Create, Close, MouseDown, MouseUp, MouseMove};
} // namespace Event

struct TFontSpec {
    std::string Name = "MS Sans Serif";
    int32_t Size = 11; // pixels
    bool Bold = false;
    TColor Color = 0x000000;
    bool operator==(const TFontSpec&) const = default;
};

enum class TControlKind { Label, Shape, Edit, Button, SpeedButton, GroupBox, Timer };

struct TControlSpec {
    TControlKind Kind = TControlKind::Label;
    std::string Name;
    TRect Rect;                              // a label's width and height are 0: it takes its caption's size
    std::string Caption;                     // Label, Button, GroupBox
    std::string Text;                        // Edit
    TFontSpec Font;                          // resolved
    TColor Brush = 0xFFFFFF, Pen = 0x000000; // Shape
    std::string Picture;                     // SpeedButton: a picture's resource name
    int32_t Interval = 100;                  // Timer
    bool Enabled = false;                    // Timer
    bool HasTabOrder = false;
    int32_t TabOrder = 0;
    // Event ("OnClick", "OnTimer") to the handler's name.
    std::map<std::string, std::string> Events;
    std::vector<TControlSpec> Controls; // GroupBox
};

struct TLayout {
    std::string Source; // the layout's name in messages, such as ":/layouts/Lens.json"
    std::string Name;   // the window's name ("Lens")
    std::string Class;
    std::string Caption;
    TSize Designed; // outer size, as designed
    TFontSpec Font;
    // One of Event::OfWindow to the handler's name.
    std::map<std::string, std::string> Events;
    std::vector<TControlSpec> Controls;
    // The names of the focusable controls in Tab order: by tabOrder among
    // siblings (ties in layout order), a group box standing for its own chain.
    std::vector<std::string> FocusChain;
};

// Reads a layout from its JSON text. Throws std::runtime_error with a message
// that names the layout (source) and, where one is at fault, the control: for
// text that is not JSON, an unknown kind, key or event, a value of the wrong
// type, a colour it does not know, a control without a kind or a name, or a
// name used twice in the window (the focus chain and lookups go by name).
TLayout ReadLayout(std::string_view json, const std::string& source);

// The JSON text of a layout compiled into the program (":/layouts/Lens.json"),
// or of a file; throws std::runtime_error "SOURCE: cannot read the layout".
std::string LayoutText(const std::string& source);

} // namespace Platform
