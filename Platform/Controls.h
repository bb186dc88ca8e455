// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The controls a layout can hold. Labels and shapes at form level are
// graphic controls: the form's platform paint paints them into its surface
// (so handler drawings cover them), and a native placeholder of their extent
// takes the mouse. Edit boxes, buttons, picture buttons and group boxes are
// native controls above the surface, as are labels inside a group box.
#pragma once

#include "Platform/Backend.h"
#include "Platform/Geometry.h"
#include "Platform/Keys.h"
#include "Platform/Layout.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class TForm;

using TNotifyEvent = std::function<void()>;

class TControl {
public:
    TControl(TForm& form, std::string name) : form_(form), name_(std::move(name)) {}
    virtual ~TControl() = default;
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    const std::string& Name() const { return name_; }
    TForm& Form() const { return form_; }
    // In the parent's coordinates.
    TRect Rect() const { return rect_; }
    TPoint Pos() const { return rect_.TopLeft(); }
    void Move(TPoint p) { SetRect({p.X, p.Y, rect_.Width, rect_.Height}); }
    void SetRect(const TRect& r);
    IControlPeer* Peer() const { return peer_.get(); }
    void SetPeer(std::unique_ptr<IControlPeer> peer) { peer_ = std::move(peer); }

protected:
    TForm& form_;
    std::string name_;
    TRect rect_;
    std::unique_ptr<IControlPeer> peer_;
};

// A label or shape painted into the form's surface.
class TGraphicControl : public TControl {
public:
    using TControl::TControl;
    // Paints itself into the surface inside clip; onFace: under the control
    // the clip holds only the face colour.
    virtual void PaintOn(const TSurfaceView& surface, const TRect& clip, bool onFace) = 0;
};

class TLabel : public TGraphicControl {
public:
    // boxed: inside a group box, where the native control draws the caption.
    TLabel(TForm& form, const TControlSpec& c, bool boxed);
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    bool Boxed() const { return boxed_; }
    // Takes the size of its caption: done when the window is first shown or
    // the caption changes, so that a hidden window loads no font.
    void SizeToCaption();
    void PaintOn(const TSurfaceView& surface, const TRect& clip, bool onFace) override;
    const TFontSpec& Font() const { return font_; }
    // The backend's glyphs of the caption; null inside a group box.
    ICaptionPeer* Glyphs() const { return glyphs_.get(); }

private:
    std::string caption_;
    TFontSpec font_;
    bool boxed_;
    bool laidOut_ = false;
    std::unique_ptr<ICaptionPeer> glyphs_; // form level only
};

class TShape : public TGraphicControl {
public:
    TShape(TForm& form, const TControlSpec& c);
    void PaintOn(const TSurfaceView& surface, const TRect& clip, bool onFace) override;

private:
    TColor brush_, pen_;
};

class TEdit : public TControl {
public:
    using TControl::TControl;
    std::string Text() const { return peer_->Text(); }
    void SetText(const std::string& text) { peer_->SetText(text); }
};

class TButton : public TControl {
public:
    using TControl::TControl;
    // Each runs inside the handler guard, in the order added.
    void OnClick(TNotifyEvent handler) { clicks_.push_back(std::move(handler)); }
    // What a click does (the backend calls it; tests may too).
    void Click();
    std::string Caption() const { return peer_->Text(); }

private:
    std::vector<TNotifyEvent> clicks_;
};

// Shows only a picture and never takes the keyboard focus.
class TSpeedButton : public TButton {
public:
    using TButton::TButton;
    void SetShortcut(const TShortcut& key) { peer_->SetShortcut(key); }
    void SetToolTip(const std::string& text) { peer_->SetToolTip(text); }
};

class TGroupBox : public TControl {
public:
    using TControl::TControl;
};

class TTimer : public TControl {
public:
    // Its ticks run OnTimer inside the handler guard.
    TTimer(TForm& form, std::string name);
    void SetInterval(int32_t ms) { timer_->SetInterval(ms); }
    int32_t Interval() const { return timer_->Interval(); }
    void SetSingleShot(bool on) { timer_->SetSingleShot(on); }
    // Enabling a timer that already runs keeps its rhythm.
    void SetEnabled(bool on) { timer_->SetEnabled(on); }
    bool Enabled() const { return timer_->Enabled(); }
    void Restart() { timer_->Restart(); }
    TNotifyEvent OnTimer;

private:
    std::unique_ptr<ITimerPeer> timer_;
};

} // namespace Platform
