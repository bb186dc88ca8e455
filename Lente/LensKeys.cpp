// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
#include "Lente/LensKeys.h"

#include "Lente/Lens.h"
#include "Lente/LensDescription.h"
#include "Platform/Application.h"

#include <QKeyEvent>
#include <QTimer>

#include <algorithm>

namespace {

const char* const KeyHelp =
    "Con el teclado, Tab lleva al banco óptico. Las flechas izquierda y derecha eligen el foco en el eje, "
    "e Intro o Espacio lo fijan ahí. Después las flechas arrastran la punta del objeto, de 1 en 1 píxeles, "
    "o de 10 en 10 con la tecla Mayúsculas. Reset Datos permite elegir un foco nuevo.";

} // namespace

TBenchKeys::TBenchKeys(TLens* lens)
    : TDrawingArea(
          lens, QStringLiteral("Banco óptico"),
          [lens] {
              return QtRect(TLensBench::LaidOutFor(lens->ClientWidth(), lens->ClientHeight()).BenchRect())
                  .intersected(lens->rect());
          },
          [this] { return Describe(); }),
      lens_(lens), cursor_(new Platform::TKeyCursor(lens)), announce_(new QTimer(this))
{
    setFocusPolicy(Qt::TabFocus);
    // One announcement for a run of keys, once they stop: each would cut the
    // one before short, and the last is the one that counts.
    announce_->setSingleShot(true);
    announce_->setInterval(400);
    connect(announce_, &QTimer::timeout, this, &TBenchKeys::AnnounceChange);
}

QPoint TBenchKeys::NextLens() const
{
    const TPoint centre = TLensBench::LaidOutFor(lens_->ClientWidth(), lens_->ClientHeight()).Centre();
    return {centre.X, centre.Y};
}

bool TBenchKeys::ChoosingFocus() const { return lens_->Bench.AwaitingFocus; }

void TBenchKeys::focusInEvent(QFocusEvent* e)
{
    if (!placed_) {
        pointer_ = NextLens();
        placed_ = true;
    }
    if (ChoosingFocus())
        pointer_.setY(NextLens().y());
    cursor_->ShowAt(pointer_);
    // The screen reader reads the whole description with the focus.
    announced_ = ImageText();
    TDrawingArea::focusInEvent(e);
}

void TBenchKeys::focusOutEvent(QFocusEvent* e)
{
    cursor_->hide();
    announce_->stop();
    TDrawingArea::focusOutEvent(e);
}

void TBenchKeys::keyPressEvent(QKeyEvent* e)
{
    // Keys with Ctrl, Alt or Meta belong to the window (accelerators).
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        TDrawingArea::keyPressEvent(e);
        return;
    }
    const int step = e->modifiers() & Qt::ShiftModifier ? 10 : 1;
    int dx = 0, dy = 0;
    switch (e->key()) {
    case Qt::Key_Left:
        dx = -step;
        break;
    case Qt::Key_Right:
        dx = step;
        break;
    case Qt::Key_Up:
        dy = -step;
        break;
    case Qt::Key_Down:
        dy = step;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // A left-button press where the pointer is: it defines the focus when
        // the window awaits one, as a mouse press would, and else does nothing.
        lens_->SendMouseDown(Platform::TMouseButton::mbLeft, Platform::ssLeft, pointer_.x(), pointer_.y());
        Moved();
        return;
    default:
        TDrawingArea::keyPressEvent(e);
        return;
    }
    if (ChoosingFocus()) {
        // Only the press's x counts: the pointer stays on the axis.
        if (dx == 0)
            return;
        pointer_.setY(NextLens().y());
    }
    const int w = std::max(1, lens_->ClientWidth());
    const int h = std::max(1, lens_->ClientHeight());
    pointer_ = {std::clamp(pointer_.x() + dx, 0, w - 1), std::clamp(pointer_.y() + dy, 0, h - 1)};
    // The object tip dragged with the left button alone.
    if (!ChoosingFocus())
        lens_->SendMouseMove(Platform::ssLeft, pointer_.x(), pointer_.y());
    Moved();
}

void TBenchKeys::Moved()
{
    if (hasFocus())
        cursor_->ShowAt(pointer_);
    announce_->start();
}

// The new image when the drawing changed, else where the pointer is now.
void TBenchKeys::AnnounceChange()
{
    const std::string image = ImageText();
    const std::string text = image != announced_ ? image : PointerText();
    announced_ = image;
    Platform::Access::Announce(lens_, QString::fromStdString(text));
}

std::string TBenchKeys::ImageText() const
{
    return DescribeBench(lens_->Bench, lens_->BenchDrawn, lens_->ObjectTip,
                         Platform::TApplication::DecimalSeparator());
}

std::string TBenchKeys::PointerText() const
{
    const QPoint lens = ChoosingFocus() ? NextLens() : QPoint(lens_->Bench.LensX, lens_->Bench.AxisY);
    return DescribeKeyPointer(ChoosingFocus(), pointer_.x() - lens.x(), lens.y() - pointer_.y());
}

std::string TBenchKeys::Describe() const
{
    return hasFocus() ? ImageText() + " " + PointerText() : ImageText();
}

void TLens::SetUpAccess()
{
    BenchKeys = new TBenchKeys(this);
    // The bench comes third, after "&Regresa" and "Reset Datos". Qt 6.4 left
    // those two in creation order (Reset first) while Regresa was the last
    // widget of the chain; with the bench after them the layout's order takes.
    QWidget::setTabOrder(Button1, btReset);
    QWidget::setTabOrder(btReset, BenchKeys);
    setToolTip(QString::fromUtf8(KeyHelp));
    Platform::Access::Name(Find<QWidget>("Shape1"), QStringLiteral("Indicación del plano de la lente"));
    Platform::Access::Name(Find<QWidget>("Shape2"), QStringLiteral("Indicación del lado del foco negativo"));
    Platform::Access::Name(Find<QWidget>("Shape3"), QStringLiteral("Indicación del lado del foco positivo"));
}

// The hints on the bench (the shapes and "Foco (-)", "Foco (+)") lie under
// the bench drawing while it is there.
void TLens::CoverHints(bool covered)
{
    for (const auto& [control, laidOut] : hint_)
        Platform::Access::SetCovered(control, covered);
}
