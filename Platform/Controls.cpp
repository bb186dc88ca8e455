// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
#include "Platform/Controls.h"

#include "Platform/Canvas.h"
#include "Platform/Form.h"

namespace Platform {

namespace {
constexpr uint32_t Opaque = 0xFF000000u;
}

void TControl::SetRect(const TRect& r)
{
    rect_ = r;
    if (peer_)
        peer_->SetRect(r);
}

// Pieces are drawn into the form's surface; a label in a group box is drawn
// by its native control.
TLabel::TLabel(TForm& form, const TControlSpec& c, bool boxed)
    : TGraphicControl(form, c.Name), caption_(c.Caption), font_(c.Font), boxed_(boxed)
{
    if (!boxed_)
        glyphs_ = form.Backend().CreateCaption(font_);
}

void TLabel::SizeToCaption()
{
    if (laidOut_)
        return;
    laidOut_ = true;
    if (boxed_) {
        peer_->SetText(caption_);
        return;
    }
    const TSize extent = glyphs_->LayOut(caption_);
    SetRect({rect_.Left, rect_.Top, extent.Width, extent.Height});
}

void TLabel::SetCaption(const std::string& caption)
{
    if (caption == caption_)
        return;
    SizeToCaption();
    caption_ = caption;
    if (boxed_) {
        peer_->SetText(caption_);
        return;
    }
    const TRect before = rect_;
    const TSize extent = glyphs_->LayOut(caption_);
    if (extent != before.Size())
        SetRect({before.Left, before.Top, extent.Width, extent.Height});
    // Both extents share the top left corner and the height: the wider one
    // holds the other, and one platform paint covers both.
    form_.PlatformPaint(before.United(rect_));
    // Screen readers are told the new caption.
    peer_->SetText(caption_);
}

void TLabel::PaintOn(const TSurfaceView& surface, const TRect& clip, bool onFace)
{
    if (glyphs_)
        glyphs_->Paint(surface, rect_, clip, onFace);
}

TShape::TShape(TForm& form, const TControlSpec& c)
    : TGraphicControl(form, c.Name), brush_(c.Brush), pen_(c.Pen)
{
    rect_ = c.Rect;
}

void TShape::PaintOn(const TSurfaceView& surface, const TRect& clip, bool)
{
    FillPixels(surface, rect_.Intersected(clip), Opaque | pen_);
    if (rect_.Width > 2 && rect_.Height > 2)
        FillPixels(surface,
                   TRect{rect_.Left + 1, rect_.Top + 1, rect_.Width - 2, rect_.Height - 2}.Intersected(clip),
                   Opaque | brush_);
}

void TButton::Click()
{
    for (const TNotifyEvent& handler : clicks_)
        form_.Guard().Dispatch(handler);
}

TTimer::TTimer(TForm& form, std::string name)
    : TControl(form, std::move(name)), timer_(form.Backend().CreateTimer([this] {
          form_.Guard().Dispatch([this] {
              if (OnTimer)
                  OnTimer();
          });
      }))
{
}

} // namespace Platform
