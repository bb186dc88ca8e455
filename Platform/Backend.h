// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// What a backend gives the layer: native windows with their controls, a
// timer, the error box, the glyphs of captions, the event loop and what
// assistive technology sees. Everything else (the surface and its platform
// paint, the canvas, layouts, the handler guard, every rule of the program)
// lives once, above the backends. A program links exactly one backend, which
// defines MakeBackend (CMake's OPTICA_BACKEND picks it).
#pragma once

#include "Platform/Geometry.h"
#include "Platform/Keys.h"
#include "Platform/Layout.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

// What a backend may leave out and still show the windows. Each backend
// lists the abilities it has in one place (a constant in its header, which
// its Abilities() returns); the program lists those it uses, and a test
// holds the two together, so that nothing the program relies on is a silent
// no-op. What a backend leaves out, it ignores.
enum class TAbility : uint8_t {
    CopyImage,       // IWindowPeer::CopyImage puts a picture on the clipboard
    WindowShortcuts, // IWindowPeer::AddShortcut: a window-wide key reaches HandleShortcut
    ButtonShortcuts, // IControlPeer::SetShortcut: a picture button's key
    ToolTips,        // SetToolTip of windows and controls
    ScreenReader,    // accessible names and descriptions, covered controls, Announce
    KeyCursor,       // CreateKeyCursor's peer shows the keyboard's pointer
    Glyphs,          // ICaptionPeer draws the captions' text
    TimerTicks,      // timers tick by themselves
    Icon,            // SetIcon
};
inline constexpr int AbilityCount = 9;

// Its name in messages.
constexpr const char* AbilityName(TAbility a)
{
    constexpr const char* names[AbilityCount] = {"CopyImage", "WindowShortcuts", "ButtonShortcuts",
                                                 "ToolTips",  "ScreenReader",    "KeyCursor",
                                                 "Glyphs",    "TimerTicks",      "Icon"};
    return names[static_cast<int>(a)];
}

class TAbilities {
public:
    constexpr TAbilities() = default;
    constexpr TAbilities(std::initializer_list<TAbility> abilities)
    {
        for (TAbility a : abilities)
            bits_ |= Bit(a);
    }
    static constexpr TAbilities All() { return Bits((uint32_t{1} << AbilityCount) - 1); }
    constexpr bool Has(TAbility a) const { return (bits_ & Bit(a)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    // Those of wanted that are not here.
    constexpr TAbilities Missing(TAbilities wanted) const { return Bits(wanted.bits_ & ~bits_); }
    std::vector<TAbility> List() const
    {
        std::vector<TAbility> list;
        for (int i = 0; i < AbilityCount; ++i)
            if (Has(static_cast<TAbility>(i)))
                list.push_back(static_cast<TAbility>(i));
        return list;
    }
    constexpr bool operator==(const TAbilities&) const = default;

private:
    static constexpr uint32_t Bit(TAbility a) { return uint32_t{1} << static_cast<int>(a); }
    static constexpr TAbilities Bits(uint32_t bits)
    {
        TAbilities a;
        a.bits_ = bits;
        return a;
    }
    uint32_t bits_ = 0;
};

class TControl;
class TDrawingArea;
class TForm;

// The native side of one control (also of the placeholders of graphic
// controls, drawing areas and the keyboard's pointer). What a kind does not
// have is ignored.
class IControlPeer {
public:
    virtual ~IControlPeer() = default;
    // In the parent's coordinates (a group box's or the client area's).
    virtual void SetRect(const TRect& r) = 0;
    // A caption (label, button, group box) or an edit box's text.
    virtual void SetText(const std::string& text) = 0;
    virtual std::string Text() const = 0;
    virtual void SetAccessible(const std::string& name, const std::string& description) = 0;
    // Covered by a drawing: screen readers no longer see it.
    virtual void SetCovered(bool covered) = 0;
    virtual void SetToolTip(const std::string& text) = 0;
    virtual void SetShortcut(const TShortcut& key) = 0;
    // Takes the focus by Tab.
    virtual void SetFocusable(bool on) = 0;
    virtual bool HasFocus() const = 0;
    // Drawing areas: the description may have changed. The keyboard's
    // pointer: shown centred on a client point, or hidden.
    virtual void DescriptionChanged() = 0;
    virtual void ShowAt(TPoint centre) = 0;
    virtual void Hide() = 0;
};

// The native side of a form. It calls back the form's Handle... functions.
class IWindowPeer {
public:
    virtual ~IWindowPeer() = default;
    virtual void SetName(const std::string& name) = 0;
    virtual void SetTitle(const std::string& title) = 0;
    virtual void SetFont(const TFontSpec& font) = 0;
    virtual void SetClientSize(TSize size) = 0;
    virtual TSize ClientSize() const = 0;
    // Centred on the primary screen at the first show, where it was left
    // afterwards; a visible window comes to the front.
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool Visible() const = 0;
    // As the window manager's close: the form's HandleClose decides.
    virtual void Close() = 0;
    // The form's surface now lies elsewhere (made anew for a new size).
    virtual void SurfaceReplaced() = 0;
    // The surface changed inside these rectangles: show them.
    virtual void Present(const std::vector<TRect>& rects) = 0;
    // A control of the layout, under parent (a group box's peer) or the client area.
    virtual std::unique_ptr<IControlPeer> CreateControl(const TControlSpec& c, IControlPeer* parent,
                                                        TControl& control) = 0;
    virtual std::unique_ptr<IControlPeer> CreateDrawingArea(TDrawingArea& area) = 0;
    virtual std::unique_ptr<IControlPeer> CreateKeyCursor() = 0;
    // Tab goes from a to b.
    virtual void SetTabOrder(IControlPeer& a, IControlPeer& b) = 0;
    virtual void SetToolTip(const std::string& text) = 0;
    virtual void SetAccessibleDescription(const std::string& text) = 0;
    // A screen reader says text now, whatever has the focus.
    virtual void Announce(const std::string& text) = 0;
    // A window-wide key: the form's HandleShortcut(id) when it is pressed,
    // unless the control with the focus uses that key itself (an edit box's
    // Ctrl+C copies its text). TAbility::WindowShortcuts; ignored without it.
    virtual void AddShortcut(const TShortcut&, int /*id*/) {}
    // A copy of the image on the desktop's clipboard, as a picture other
    // programs can paste; nothing is written to a file. TAbility::CopyImage;
    // ignored without it.
    virtual void CopyImage(const TSurfaceView&) {}
};

// The glyphs of one label's caption in its font and colour.
class ICaptionPeer {
public:
    virtual ~ICaptionPeer() = default;
    // Lays the caption out; its extent.
    virtual TSize LayOut(const std::string& caption) = 0;
    // Draws the caption laid out last with its corner at rect's, only inside
    // clip (which lies on the surface): first the face colour over
    // rect & clip unless onFace says it is there already.
    virtual void Paint(const TSurfaceView& surface, const TRect& rect, const TRect& clip, bool onFace) = 0;
};

class ITimerPeer {
public:
    virtual ~ITimerPeer() = default;
    virtual void SetInterval(int32_t ms) = 0;
    virtual int32_t Interval() const = 0;
    virtual void SetSingleShot(bool on) = 0;
    // Enabling a timer that already runs keeps its rhythm.
    virtual void SetEnabled(bool on) = 0;
    virtual bool Enabled() const = 0;
    // Starts it anew, from now.
    virtual void Restart() = 0;
};

class IBackend {
public:
    virtual ~IBackend() = default;
    // The optional abilities this backend has.
    virtual TAbilities Abilities() const = 0;
    virtual std::unique_ptr<IWindowPeer> CreateWindow(TForm& form) = 0;
    // tick runs on the one thread; the layer wraps it in the handler guard.
    virtual std::unique_ptr<ITimerPeer> CreateTimer(std::function<void()> tick) = 0;
    virtual std::unique_ptr<ICaptionPeer> CreateCaption(const TFontSpec& font) = 0;
    // The system's face colour, under the controls.
    virtual TColor FaceColor() const = 0;
    virtual void SetIcon(const std::string& picture) = 0;
    // Runs the event loop until Exit; returns its code.
    virtual int Run() = 0;
    virtual void Exit(int code) = 0;
    // Handles the events waiting now (tests and tools).
    virtual void ProcessEvents() = 0;
    // Runs work once the loop is free again.
    virtual void Post(std::function<void()> work) = 0;
    // The error box: stop icon, one OK button, application-modal; returns when closed.
    virtual void ShowError(const std::string& title, const std::string& text) = 0;
    // Of the user's locale, one byte ('.' when it is more).
    virtual char DecimalSeparator() const = 0;
    // The executable's file name without its extension.
    virtual std::string ProgramName() const = 0;
};

// Defined by the backend a program links: opens the platform (the display).
std::unique_ptr<IBackend> MakeBackend(int& argc, char** argv);

} // namespace Platform
