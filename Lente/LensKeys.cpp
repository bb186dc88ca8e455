// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
#include "Lente/LensKeys.h"

#include "Lente/Lens.h"
#include "Lente/LensDescription.h"

#include <algorithm>

namespace {

const char* const KeyHelp =
    "Con el teclado, Tab lleva al banco óptico. Las flechas izquierda y derecha eligen el foco en el eje, "
    "e Intro o Espacio lo fijan ahí. Después las flechas arrastran la punta del objeto, de 1 en 1 píxeles, "
    "o de 10 en 10 con la tecla Mayúsculas. Reset Datos permite elegir un foco nuevo.";

} // namespace

TBenchKeys::TBenchKeys(TLens* lens)
    : TDrawingArea(
          *lens, "", "Banco óptico",
          [lens] {
              return TLensBench::LaidOutFor(lens->ClientWidth(), lens->ClientHeight())
                  .BenchRect()
                  .Intersected({0, 0, lens->ClientWidth(), lens->ClientHeight()});
          },
          [this] { return Describe(); }),
      lens_(lens), cursor_(lens->Add<Platform::TKeyCursor>(*lens)),
      announce_(lens->Add<Platform::TTimer>(*lens, ""))
{
    SetFocusable(true);
    // One announcement for a run of keys, once they stop: each would cut the
    // one before short, and the last is the one that counts.
    announce_->SetSingleShot(true);
    announce_->SetInterval(400);
    announce_->OnTimer = [this] { AnnounceChange(); };
}

Platform::TPoint TBenchKeys::NextLens() const
{
    return TLensBench::LaidOutFor(lens_->ClientWidth(), lens_->ClientHeight()).Centre();
}

bool TBenchKeys::ChoosingFocus() const { return lens_->Bench.AwaitingFocus; }

void TBenchKeys::FocusIn()
{
    if (!placed_) {
        pointer_ = NextLens();
        placed_ = true;
    }
    if (ChoosingFocus())
        pointer_.Y = NextLens().Y;
    cursor_->ShowAt(pointer_);
    // The screen reader reads the whole description with the focus.
    announced_ = ImageText();
}

void TBenchKeys::Follow(Platform::TPoint p)
{
    const int w = std::max(1, lens_->ClientWidth());
    const int h = std::max(1, lens_->ClientHeight());
    // A drag holds the mouse: its last point may lie outside the window.
    pointer_ = {std::clamp(p.X, 0, w - 1), std::clamp(p.Y, 0, h - 1)};
    placed_ = true;
    if (HasFocus())
        cursor_->ShowAt(pointer_);
}

void TBenchKeys::StartOver()
{
    pointer_ = NextLens();
    placed_ = true;
    if (HasFocus())
        cursor_->ShowAt(pointer_);
}

void TBenchKeys::FocusOut()
{
    cursor_->Hide();
    announce_->SetEnabled(false);
}

bool TBenchKeys::KeyDown(const Platform::TKeyEvent& key)
{
    // Keys with Ctrl, Alt or Meta belong to the window (accelerators).
    if (key.Shift & (Platform::ssCtrl | Platform::ssAlt | Platform::ssMeta))
        return false;
    const int step = key.Shift & Platform::ssShift ? 10 : 1;
    int dx = 0, dy = 0;
    switch (key.Key) {
    case Platform::TKey::Left:
        dx = -step;
        break;
    case Platform::TKey::Right:
        dx = step;
        break;
    case Platform::TKey::Up:
        dy = -step;
        break;
    case Platform::TKey::Down:
        dy = step;
        break;
    case Platform::TKey::Return:
    case Platform::TKey::Enter:
    case Platform::TKey::Space:
        // A left-button press where the pointer is: it defines the focus when
        // the window awaits one, as a mouse press would, and else does nothing.
        lens_->SendMouseDown(Platform::TMouseButton::mbLeft, Platform::ssLeft, pointer_.X, pointer_.Y);
        Moved();
        return true;
    case Platform::TKey::Other:
        return false;
    }
    if (ChoosingFocus()) {
        // Only the press's x counts: the pointer stays on the axis.
        if (dx == 0)
            return true;
        pointer_.Y = NextLens().Y;
    }
    const int w = std::max(1, lens_->ClientWidth());
    const int h = std::max(1, lens_->ClientHeight());
    pointer_ = {std::clamp(pointer_.X + dx, 0, w - 1), std::clamp(pointer_.Y + dy, 0, h - 1)};
    // The object tip dragged with the left button alone.
    if (!ChoosingFocus())
        lens_->SendMouseMove(Platform::ssLeft, pointer_.X, pointer_.Y);
    Moved();
    return true;
}

void TBenchKeys::Moved()
{
    if (HasFocus())
        cursor_->ShowAt(pointer_);
    announce_->Restart();
}

// The new image when the drawing changed, else where the pointer is now.
void TBenchKeys::AnnounceChange()
{
    const std::string image = ImageText();
    const std::string text = image != announced_ ? image : PointerText();
    announced_ = image;
    Platform::Access::Announce(*lens_, text);
}

std::string TBenchKeys::ImageText() const
{
    return DescribeBench(lens_->Bench, lens_->BenchDrawn, lens_->ObjectTip, lens_->DecimalSeparator());
}

std::string TBenchKeys::PointerText() const
{
    const Platform::TPoint lens =
        ChoosingFocus() ? NextLens() : Platform::TPoint{lens_->Bench.LensX, lens_->Bench.AxisY};
    return DescribeKeyPointer(ChoosingFocus(), pointer_.X - lens.X, lens.Y - pointer_.Y);
}

std::string TBenchKeys::Describe() const
{
    return HasFocus() ? ImageText() + " " + PointerText() : ImageText();
}

void TLens::SetUpAccess()
{
    BenchKeys = Add<TBenchKeys>(this);
    // The bench comes third, after "&Regresa" and "Reset Datos". Qt 6.4 left
    // those two in creation order (Reset first) while Regresa was the last
    // widget of the chain; with the bench after them the layout's order takes.
    SetTabOrder(*Button1, *btReset);
    SetTabOrder(*btReset, *BenchKeys);
    SetToolTip(KeyHelp);
    Platform::Access::Name(*Find<Platform::TControl>("Shape1"), "Indicación del plano de la lente");
    Platform::Access::Name(*Find<Platform::TControl>("Shape2"), "Indicación del lado del foco negativo");
    Platform::Access::Name(*Find<Platform::TControl>("Shape3"), "Indicación del lado del foco positivo");
}

// The hints on the bench (the shapes and "Foco (-)", "Foco (+)") lie under
// the bench drawing while it is there.
void TLens::CoverHints(bool covered)
{
    for (const auto& [control, laidOut] : hint_)
        Platform::Access::SetCovered(*control, covered);
}
