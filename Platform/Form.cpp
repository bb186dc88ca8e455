// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
#include "Platform/Form.h"

#include "Platform/Layout.h"

#include <utility>

namespace Platform {

namespace {

[[noreturn]] void LayoutError(const std::string& layout, const std::string& what)
{
    throw std::runtime_error(layout + ": " + what);
}

// The handler registered under the name a layout gives.
template <class THandler>
const THandler& Named(const std::map<std::string, THandler>& handlers, const std::string& name,
                      const std::string& layout)
{
    const auto it = handlers.find(name);
    if (it == handlers.end())
        LayoutError(layout, "the layout names the handler '" + name + "', which this window does not have");
    return it->second;
}

// The handler the layout binds to event, as registered; empty when it binds none.
template <class THandler>
THandler Bound(const std::map<std::string, THandler>& handlers,
               const std::map<std::string, std::string>& events, const char* event, const std::string& layout)
{
    const auto it = events.find(event);
    if (it == events.end())
        return {};
    return Named(handlers, it->second, layout);
}

constexpr uint32_t Opaque = 0xFF000000u;

} // namespace

TForm::TForm(TFormContext context, std::string layout)
    : backend_(context.Backend), guard_(context.Guard), layoutSource_(std::move(layout)),
      window_(backend_.CreateWindow(*this))
{
    guard_.Register(this);
}

TForm::~TForm()
{
    // The controls' peers go before the window's.
    named_.clear();
    graphics_.clear();
    labels_.clear();
    while (!controls_.empty())
        controls_.pop_back();
    guard_.Unregister(this);
}

void TForm::Handle(const std::string& name, TNotifyEvent handler) { notify_[name] = std::move(handler); }
void TForm::Handle(const std::string& name, TMouseEvent handler) { mouse_[name] = std::move(handler); }
void TForm::Handle(const std::string& name, TMouseMoveEvent handler)
{
    mouseMove_[name] = std::move(handler);
}

void TForm::MakeSurface(TSize size)
{
    pixels_.assign(static_cast<size_t>(size.Width) * static_cast<size_t>(size.Height), Opaque | FaceColor());
    view_ = {pixels_.data(), size.Width, size.Height, size.Width};
    canvas_.SetSurface(view_);
    window_->SurfaceReplaced();
}

void TForm::Build()
{
    const TLayout layout = ReadLayout(LayoutText(layoutSource_), layoutSource_);
    name_ = layout.Name;
    title_ = layout.Caption;
    window_->SetName(name_);
    window_->SetTitle(title_);
    designed_ = layout.Designed;
    window_->SetFont(layout.Font);

    onCreate_ = Bound(notify_, layout.Events, Event::Create, layoutSource_);
    onClose_ = Bound(notify_, layout.Events, Event::Close, layoutSource_);
    onMouseDown_ = Bound(mouse_, layout.Events, Event::MouseDown, layoutSource_);
    onMouseUp_ = Bound(mouse_, layout.Events, Event::MouseUp, layoutSource_);
    onMouseMove_ = Bound(mouseMove_, layout.Events, Event::MouseMove, layoutSource_);

    const TSize client{designed_.Width - DesignFrameW, designed_.Height - DesignFrameH};
    MakeSurface(client);
    window_->SetClientSize(client);

    BuildControls(layout.Controls, nullptr, true);
    for (size_t i = 1; i < layout.FocusChain.size(); ++i)
        SetTabOrder(*Find<TControl>(layout.FocusChain[i - 1]), *Find<TControl>(layout.FocusChain[i]));
}

void TForm::Adopt(std::unique_ptr<TControl> control)
{
    TControl* raw = control.get();
    controls_.push_back(std::move(control));
    if (!raw->Name().empty())
        named_[raw->Name()] = raw;
}

void TForm::BuildControls(const std::vector<TControlSpec>& controls, IControlPeer* parent, bool formLevel)
{
    for (const TControlSpec& c : controls) {
        TControl* control = nullptr;
        switch (c.Kind) {
        case TControlKind::Label: {
            auto* label = Add<TLabel>(*this, c, !formLevel);
            labels_.push_back(label);
            if (formLevel)
                graphics_.push_back(label);
            control = label;
            break;
        }
        case TControlKind::Shape: {
            auto* shape = Add<TShape>(*this, c);
            if (formLevel)
                graphics_.push_back(shape);
            control = shape;
            break;
        }
        case TControlKind::Edit:
            control = Add<TEdit>(*this, c.Name);
            break;
        case TControlKind::Button:
            control = Add<TButton>(*this, c.Name);
            break;
        case TControlKind::SpeedButton:
            control = Add<TSpeedButton>(*this, c.Name);
            break;
        case TControlKind::GroupBox:
            control = Add<TGroupBox>(*this, c.Name);
            break;
        case TControlKind::Timer: {
            auto* timer = Add<TTimer>(*this, c.Name);
            timer->SetInterval(c.Interval);
            // Guarded itself, as a tick is: a handler or a test may call it directly.
            if (TNotifyEvent tick = Bound(notify_, c.Events, Event::Timer, layoutSource_))
                timer->OnTimer = [this, tick = std::move(tick)] { guard_.Dispatch(tick); };
            timer->SetEnabled(c.Enabled);
            continue;
        }
        }
        if (!control)
            continue;
        control->SetPeer(window_->CreateControl(c, parent, *control));
        control->SetRect(c.Kind == TControlKind::Label ? TRect{c.Rect.Left, c.Rect.Top, 0, 0} : c.Rect);
        if (auto* button = dynamic_cast<TButton*>(control))
            if (TNotifyEvent click = Bound(notify_, c.Events, Event::Click, layoutSource_))
                button->OnClick(std::move(click));
        if (c.Kind == TControlKind::GroupBox)
            BuildControls(c.Controls, control->Peer(), false);
    }
}

void TForm::SetTabOrder(TControl& a, TControl& b) { window_->SetTabOrder(*a.Peer(), *b.Peer()); }

void TForm::RunCreate()
{
    if (onCreate_)
        guard_.Dispatch(onCreate_);
}

void TForm::PlatformPaint(const TRect& area)
{
    const TRect r = area.Intersected(view_.Rect());
    if (r.Empty())
        return;
    SizeLabels();
    FillPixels(view_, r, Opaque | FaceColor());
    TRect painted; // the bounding rectangle of what the controls so far covered
    for (TGraphicControl* g : graphics_) {
        const TRect rect = g->Rect();
        if (!rect.Intersects(r))
            continue;
        g->PaintOn(view_, r, !painted.Intersects(rect));
        painted = painted.United(rect);
    }
    painted_.push_back(r);
}

void TForm::SizeLabels()
{
    for (TLabel* label : std::exchange(labels_, {}))
        label->SizeToCaption();
}

void TForm::FlushSurface()
{
    std::vector<TRect> rects = canvas_.TakeDirty();
    if (rects.empty() && painted_.empty())
        return;
    rects.insert(rects.end(), painted_.begin(), painted_.end());
    painted_.clear();
    window_->Present(rects);
}

void TForm::HandleShow()
{
    guard_.Dispatch([this] {
        SizeLabels();
        PlatformPaint(view_.Rect());
        SurfaceWiped();
    });
}

void TForm::HandleResize(TSize client)
{
    if (client == TSize{view_.Width, view_.Height} || client.Empty())
        return;
    guard_.Dispatch([this, client] {
        MakeSurface(client);
        canvas_.TakeDirty();
        ClientResized();
        PlatformPaint(view_.Rect());
        SurfaceWiped();
    });
}

void TForm::HandleFirstPaint()
{
    if (onFirstPaint_)
        guard_.Dispatch(std::exchange(onFirstPaint_, nullptr));
}

void TForm::AddShortcut(const TShortcut& key, TNotifyEvent handler)
{
    shortcuts_.push_back(std::move(handler));
    window_->AddShortcut(key, static_cast<int>(shortcuts_.size()) - 1);
}

void TForm::HandleShortcut(int id)
{
    if (id >= 0 && static_cast<size_t>(id) < shortcuts_.size() && shortcuts_[static_cast<size_t>(id)])
        guard_.Dispatch(shortcuts_[static_cast<size_t>(id)]);
}

bool TForm::HandleClose()
{
    if (onClose_)
        guard_.Dispatch(onClose_);
    if (endsProgram_) {
        // Ends the loop whatever the other windows do (they hide, never close).
        backend_.Exit(0);
        return true;
    }
    // Hidden, not closed: the window is meant to come back as it was.
    window_->Hide();
    return false;
}

void TForm::HandleMouseDown(TMouseButton button, TShiftState shift, TPoint p)
{
    if (onMouseDown_)
        guard_.Dispatch([&] { onMouseDown_(button, shift, p.X, p.Y); });
}

void TForm::HandleMouseUp(TMouseButton button, TShiftState shift, TPoint p)
{
    if (onMouseUp_)
        guard_.Dispatch([&] { onMouseUp_(button, shift, p.X, p.Y); });
}

void TForm::HandleMouseMove(TShiftState shift, TPoint p)
{
    if (onMouseMove_)
        guard_.Dispatch([&] { onMouseMove_(shift, p.X, p.Y); });
}

void TForm::SendMouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    HandleMouseDown(button, shift, {x, y});
}

void TForm::SendMouseMove(TShiftState shift, int x, int y) { HandleMouseMove(shift, {x, y}); }

} // namespace Platform
