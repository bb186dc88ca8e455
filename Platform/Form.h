// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// A top-level window built from a layout. Its client area is backed by one
// retained image, the surface: handlers draw on it through Canvas(); the
// platform paint (first show, show after hide, resize, relabelled graphic
// label) fills a rectangle of it with the face colour and paints the graphic
// controls there; an expose only copies the image to the screen. The window
// has a native peer from the backend; it is not one.
#pragma once

#include "Platform/Backend.h"
#include "Platform/Canvas.h"
#include "Platform/Controls.h"
#include "Platform/Geometry.h"
#include "Platform/Guard.h"
#include "Platform/Keys.h"

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

using TMouseEvent = std::function<void(TMouseButton, TShiftState, int, int)>;
using TMouseMoveEvent = std::function<void(TShiftState, int, int)>;

// The frame the layouts were designed with: outer size minus this is the client size.
constexpr int DesignFrameW = 8;
constexpr int DesignFrameH = 27;

class TForm {
public:
    // layout: a layout compiled in (":/layouts/Main.json") or a file.
    TForm(TFormContext context, std::string layout);
    virtual ~TForm();
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    // Handlers under the names the layout binds them by; register before Build().
    void Handle(const std::string& name, TNotifyEvent handler);
    void Handle(const std::string& name, TMouseEvent handler);
    void Handle(const std::string& name, TMouseMoveEvent handler);

    // Creates the controls of the layout and binds their handlers. Throws
    // std::runtime_error on a layout it cannot read or a handler name the
    // window does not have.
    void Build();

    template <class T>
    T* Find(const std::string& name) const
    {
        const auto it = named_.find(name);
        T* control = it == named_.end() ? nullptr : dynamic_cast<T*>(it->second);
        if (!control)
            throw std::runtime_error(name_ + ": the layout has no control '" + name + "'");
        return control;
    }
    // Every control, in the order made (the layout's, then those added).
    const std::vector<std::unique_ptr<TControl>>& Controls() const { return controls_; }

    // A control of the window's own (a drawing area, the keyboard's
    // pointer), kept for the window's life.
    template <class T, class... Args>
    T* Add(Args&&... args)
    {
        auto control = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = control.get();
        Adopt(std::move(control));
        return raw;
    }

    const std::string& Name() const { return name_; }
    const std::string& Title() const { return title_; }
    TCanvas& Canvas() { return canvas_; }
    const TSurfaceView& Surface() const { return view_; }
    // The window's client size, at once after a Resize: a hidden window
    // makes its surface of the new size only when it is next shown.
    int ClientWidth() const { return window_->ClientSize().Width; }
    int ClientHeight() const { return window_->ClientSize().Height; }
    TSize DesignedSize() const { return designed_; }
    TColor FaceColor() const { return backend_.FaceColor(); }
    // Of the user's locale, as the conversions take it.
    char DecimalSeparator() const { return backend_.DecimalSeparator(); }
    IWindowPeer& Peer() const { return *window_; }
    IBackend& Backend() const { return backend_; }
    // Every handler of the window and its controls runs inside it.
    THandlerGuard& Guard() const { return guard_; }
    bool Visible() const { return window_->Visible(); }

    // Show: the client area centred on the primary screen the first time,
    // where it was left afterwards; a visible window comes to the front.
    void Show() { window_->Show(); }
    void Hide() { window_->Hide(); }
    // Close: runs the close handler; the main window ends the program, the
    // others are hidden with all their state.
    void Close() { window_->Close(); }
    void Resize(TSize client) { window_->SetClientSize(client); }

    // Reaches the screen with the next flush.
    void PlatformPaint(const TRect& area);
    // Sends what handlers drew and platform paints painted since the last
    // flush to the screen (the application does this after every handler).
    void FlushSurface();

    // Runs the creation handler (the application does this once, after Build()).
    void RunCreate();
    // Closing this window ends the program (the application's main window).
    void SetEndsProgram() { endsProgram_ = true; }

    // The form-level mouse handlers with the arguments a mouse would give,
    // inside the handler guard: the keyboard works the bench through these.
    void SendMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void SendMouseMove(TShiftState shift, int x, int y);

    // Called once, when the window's first frame has been painted.
    void OnFirstPaint(std::function<void()> callback) { onFirstPaint_ = std::move(callback); }

    // A window-wide key (Ctrl+C), its handler run inside the handler guard.
    void AddShortcut(const TShortcut& key, TNotifyEvent handler);
    // The surface, pixel for pixel, on the clipboard as an image.
    void CopySurface() const { window_->CopyImage(view_); }

    void SetTabOrder(TControl& a, TControl& b);
    void SetToolTip(const std::string& text) { window_->SetToolTip(text); }
    void SetAccessibleDescription(const std::string& text) { window_->SetAccessibleDescription(text); }

    // What the backend reports, each run inside the handler guard where it
    // reaches program code.
    void HandleMouseDown(TMouseButton button, TShiftState shift, TPoint p);
    void HandleMouseUp(TMouseButton button, TShiftState shift, TPoint p);
    void HandleMouseMove(TShiftState shift, TPoint p);
    // A close asked for; true when the window really closes (the main
    // window: the program ends), false when it was hidden instead.
    bool HandleClose();
    // A show after a hide (not a restore by the window manager).
    void HandleShow();
    void HandleResize(TSize client);
    void HandleFirstPaint();
    void HandleShortcut(int id);

protected:
    // After a platform paint of the whole surface (a show after a hide, a
    // resize): what the handlers drew is gone.
    virtual void SurfaceWiped() {}
    // The client size changed, before the platform paint of the new size.
    virtual void ClientResized() {}

private:
    void BuildControls(const std::vector<TControlSpec>& controls, IControlPeer* parent, bool formLevel);
    void Adopt(std::unique_ptr<TControl> control);
    void SizeLabels();
    void MakeSurface(TSize size);

    IBackend& backend_;
    THandlerGuard& guard_;
    std::string layoutSource_;
    std::string name_, title_;
    TSize designed_;
    std::unique_ptr<IWindowPeer> window_;
    std::vector<uint32_t> pixels_;
    TSurfaceView view_;
    TCanvas canvas_;
    // After window_: destroyed before it.
    std::vector<std::unique_ptr<TControl>> controls_;
    std::map<std::string, TControl*> named_;
    std::vector<TGraphicControl*> graphics_;
    std::vector<TRect> painted_; // by platform paints, not yet flushed
    // Not yet sized to their captions: the text layout of the first caption
    // loads the font, which a window nobody has opened does not need.
    std::vector<TLabel*> labels_;

    std::map<std::string, TNotifyEvent> notify_;
    std::map<std::string, TMouseEvent> mouse_;
    std::map<std::string, TMouseMoveEvent> mouseMove_;
    TNotifyEvent onCreate_, onClose_;
    TMouseEvent onMouseDown_, onMouseUp_;
    TMouseMoveEvent onMouseMove_;
    std::function<void()> onFirstPaint_;
    std::vector<TNotifyEvent> shortcuts_; // by id
    bool endsProgram_ = false;
};

} // namespace Platform
