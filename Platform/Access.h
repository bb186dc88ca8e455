// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// What assistive technology (a screen reader) sees of the layer's windows:
// forms as windows named by their title, labels as text that announces its
// changes, and drawing areas that stand for what a handler drew on the
// surface, with a description computed when asked. None of it paints a pixel
// of the surface or takes a mouse event.
#pragma once

#include "Platform/Controls.h"
#include "Platform/Geometry.h"
#include "Platform/Keys.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Platform {

class TForm;

namespace Access {

// The language of every text of the program, for screen readers that pick
// their voice by it (the numbers still follow the user's locale).
inline constexpr const char* Language = "es";

// The accessible name (and, when given, description) of a control.
void Name(TControl& control, const std::string& name, const std::string& description = {});

// Has a screen reader say text now, whatever has the focus: Orca 43 speaks
// neither name nor description changes of labels and drawings, but it speaks
// a notification as it appears.
void Announce(TForm& form, const std::string& text);

// A control that a drawing covers stays, but screen readers no longer see it
// (flat review read the lens window's hints under the bench drawing).
void SetCovered(TControl& control, bool covered);

} // namespace Access

// A part of a form's surface that handlers draw on, for assistive technology
// and the keyboard: it covers the drawing's rectangle, paints nothing and
// lets every mouse event through to what lies under it. Its description is
// computed when a screen reader asks. Keys and focus changes reach it inside
// the handler guard.
class TDrawingArea : public TControl {
public:
    using TPlace = std::function<TRect()>;
    using TDescribe = std::function<std::string()>;

    // place: the drawing's rectangle in client coordinates, asked again at
    // every show and resize of the form, since layouts follow the client size.
    TDrawingArea(TForm& form, std::string name, std::string accessibleName, TPlace place, TDescribe describe);
    const std::string& AccessibleName() const { return accessibleName_; }
    TRect Place() const { return place_(); }
    std::string Description() const { return describe_(); }
    // The description may have changed.
    void DescriptionChanged() { peer_->DescriptionChanged(); }
    void SetFocusable(bool on) { peer_->SetFocusable(on); }
    bool HasFocus() const { return peer_->HasFocus(); }

    // True when the area used the key; else it goes on to the window.
    virtual bool KeyDown(const TKeyEvent&) { return false; }
    virtual void FocusIn() {}
    virtual void FocusOut() {}

private:
    std::string accessibleName_;
    TPlace place_;
    TDescribe describe_;
};

// The keyboard's pointer over a form: a small mark centred on a client point,
// drawn on the screen above the surface and never into it, transparent for
// the mouse. Hidden until shown at a point. It is KeyCursorSize pixels
// square (odd: its centre is a pixel).
constexpr int32_t KeyCursorSize = 15;
class TKeyCursor : public TControl {
public:
    explicit TKeyCursor(TForm& form);
    void ShowAt(TPoint client) { peer_->ShowAt(client); }
    void Hide() { peer_->Hide(); }
};

} // namespace Platform
