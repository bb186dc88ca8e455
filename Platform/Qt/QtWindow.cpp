// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
#include "Platform/Form.h"
#include "Platform/Qt/QtBackend.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QShortcut>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace Platform::QtBackend {

namespace {

constexpr struct {
    Qt::KeyboardModifier Qt;
    TShiftState Shift;
} Modifiers[] = {{Qt::ShiftModifier, ssShift},
                 {Qt::AltModifier, ssAlt},
                 {Qt::ControlModifier, ssCtrl},
                 {Qt::MetaModifier, ssMeta}};

constexpr struct {
    Qt::MouseButton Qt;
    TShiftState Shift;
    TMouseButton Button;
} Buttons[] = {{Qt::LeftButton, ssLeft, TMouseButton::mbLeft},
               {Qt::RightButton, ssRight, TMouseButton::mbRight},
               {Qt::MiddleButton, ssMiddle, TMouseButton::mbMiddle}};

} // namespace

TShiftState ShiftOf(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons)
{
    TShiftState s = 0;
    for (const auto& m : Modifiers)
        if (mods & m.Qt)
            s |= m.Shift;
    for (const auto& b : Buttons)
        if (buttons & b.Qt)
            s |= b.Shift;
    return s;
}

Qt::KeyboardModifiers ModifiersOf(TShiftState shift)
{
    Qt::KeyboardModifiers mods;
    for (const auto& m : Modifiers)
        if (shift & m.Shift)
            mods |= m.Qt;
    return mods;
}

QKeySequence KeySequence(const TShortcut& key)
{
    return QKeySequence(QKeyCombination(ModifiersOf(key.Modifiers), Qt::Key(Qt::Key_A + (key.Letter - 'A'))));
}

TPoint PointOf(const QPointF& p)
{
    const auto pixel = [](qreal v) { return static_cast<int32_t>(std::round(v)); };
    return {pixel(p.x()), pixel(p.y())};
}

QImage Wrap(const TSurfaceView& surface)
{
    if (!surface.Pixels)
        return {};
    return QImage(reinterpret_cast<uchar*>(surface.Pixels), surface.Width, surface.Height,
                  static_cast<qsizetype>(surface.Stride) * 4, QImage::Format_RGB32);
}

TWindow::TWindow(TForm& form) : QWidget(nullptr), form_(form)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_QuitOnClose, false);
    setMouseTracking(true);
}

void TWindow::SurfaceReplaced() { surface_ = Wrap(form_.Surface()); }

void TWindow::Show()
{
    if (!shownOnce_) {
        shownOnce_ = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect g = screen->geometry();
            setGeometry(QRect(QPoint(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2),
                              size()));
        }
    }
    // An iconified window stays iconic through show() and raise(): the user
    // asked for it, so it comes back as it was before (maximised or not).
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    if (isVisible() && QGuiApplication::platformName().startsWith("wayland")) {
        // A compositor does not tell its client that it minimised it, and
        // without an activation protocol (weston has none) a client cannot
        // bring itself back or to the front: the window is mapped anew, as a
        // new toplevel, which the compositor shows in front. Its surface and
        // drawing stay; this is no show after a hide.
        remapping_ = true;
        hide();
        show();
        remapping_ = false;
    }
    show();
    if (QGuiApplication::platformName() != "offscreen") { // it has no stacking to change
        raise();
        activateWindow();
    }
}

void TWindow::Present(const std::vector<TRect>& rects)
{
    // One update for the frame: each of its own costs about as much as a
    // caption's pixels.
    QRegion r;
    for (const TRect& rect : rects)
        r += ToQt(rect);
    if (r.isEmpty())
        return;
    // A frame is a large rectangle and a few small pieces (the lens outline's
    // lowest row under the bench, the captions that changed). Pieces whose
    // bounding rectangle adds few pixels are sent as that rectangle: Qt sets
    // up its painter, clips and composes faster for fewer rectangles than
    // the pixels added cost to copy, and they are the surface as the screen
    // already shows it.
    if (r.rectCount() > 1)
        r = Merged(r);
    for (const TShownUnder& shown : shownUnder_)
        if (r.intersects(shown.Rect) && ShownUnchanged(shown))
            r -= shown.Rect;
    if (r.rectCount() == 1)
        update(r.boundingRect());
    else if (!r.isEmpty())
        update(r);
}

QRegion TWindow::Merged(const QRegion& region)
{
    std::vector<QRect> rects(region.begin(), region.end());
    qint64 total = 0;
    for (const QRect& r : rects)
        total += qint64{r.width()} * r.height();
    const qint64 slack = total / 32;
    const auto area = [](const QRect& r) { return qint64{r.width()} * r.height(); };
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects.size() && !merged; ++i)
            for (size_t j = i + 1; j < rects.size() && !merged; ++j) {
                const QRect both = rects[i] | rects[j];
                if (area(both) - area(rects[i]) - area(rects[j]) <= slack) {
                    rects[i] = both;
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                }
            }
    }
    QRegion result;
    for (const QRect& r : rects)
        result += r;
    return result;
}

bool TWindow::ShownUnchanged(const TShownUnder& shown) const
{
    const QWidget* child = shown.Child;
    if (!child || !child->isVisible() || child->geometry().intersected(surface_.rect()) != shown.Rect)
        return false;
    const qsizetype bytes = qsizetype{shown.Rect.width()} * 4;
    for (int y = 0; y < shown.Rect.height(); ++y)
        if (std::memcmp(surface_.constScanLine(shown.Rect.top() + y) + qsizetype{shown.Rect.left()} * 4,
                        shown.Pixels.constScanLine(y), static_cast<size_t>(bytes)) != 0)
            return false;
    return true;
}

// After a paint: the screen shows the surface as it is now wherever the paint
// covered a child's whole rectangle; where it covered a part, what it shows
// there is no longer known.
void TWindow::KeepShownUnderChildren(const QRegion& painted)
{
    std::erase_if(shownUnder_, [](const TShownUnder& s) { return !s.Child; });
    for (QObject* object : children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || !child->isVisible() || !child->updatesEnabled())
            continue;
        const QRect rect = child->geometry().intersected(surface_.rect());
        if (!painted.intersects(rect))
            continue;
        const auto it = std::find_if(shownUnder_.begin(), shownUnder_.end(),
                                     [child](const TShownUnder& s) { return s.Child == child; });
        if (!(QRegion(rect) - painted).isEmpty()) { // only part of it
            if (it != shownUnder_.end())
                shownUnder_.erase(it);
            continue;
        }
        if (it == shownUnder_.end())
            shownUnder_.push_back({child, rect, surface_.copy(rect)});
        else if (it->Rect != rect || it->Pixels.size() != rect.size())
            *it = {child, rect, surface_.copy(rect)};
        else
            // Into the kept image: a copy per frame and button would cost an allocation each.
            for (int y = 0; y < rect.height(); ++y)
                std::memcpy(it->Pixels.scanLine(y),
                            surface_.constScanLine(rect.top() + y) + qsizetype{rect.left()} * 4,
                            static_cast<size_t>(rect.width()) * 4);
    }
}

void TWindow::paintEvent(QPaintEvent* e)
{
    // In strips of 64 rows: Qt hands a taller copy to its thread pool, and
    // waking the pool costs more than it saves on a copy that is bound by
    // memory anyway (measured with bench/; a drag frame to the screen took
    // a third longer).
    constexpr int StripRows = 64;
    QPainter painter(this);
    if (devicePixelRatioF() != 1) {
        // Scaled (QT_SCALE_FACTOR, a desktop's screen scale): every paint maps
        // the whole surface onto the window with one and the same transform,
        // clipped to the region, so that each screen pixel always shows the
        // same surface pixel (nearest, no smoothing). Pieces scaled one by
        // one round their edges each their own way: rows left unpainted
        // (stray lines) and captions one pixel off the drawing around them.
        painter.setClipRegion(e->region());
        painter.drawImage(QRectF(0, 0, surface_.width(), surface_.height()), surface_);
        KeepShownUnderChildren(e->region());
        form_.HandleFirstPaint();
        return;
    }
    const auto copy = [&](const QRect& r) {
        for (int top = r.top(); top <= r.bottom(); top += StripRows) {
            const QRect strip(r.left(), top, r.width(), std::min(StripRows, r.bottom() + 1 - top));
            painter.drawImage(strip.topLeft(), surface_, strip);
        }
    };
    // Qt clips the painter to the region; where that is more than one
    // rectangle, a copy is clipped span by span. A large rectangle is copied
    // clipped to itself (it lies inside the region), which is a plain copy;
    // small ones (captions) go first, as they are, where setting a clip would
    // cost more than it saves.
    constexpr qint64 LargeArea = 64 * 64;
    const QRegion& region = e->region();
    const auto large = [](const QRect& r) { return qint64{r.width()} * r.height() >= LargeArea; };
    if (region.rectCount() == 1) {
        copy(region.boundingRect());
    } else {
        for (const QRect& r : region)
            if (!large(r))
                copy(r);
        for (const QRect& r : region)
            if (large(r)) {
                painter.setClipRect(r);
                copy(r);
            }
    }
    KeepShownUnderChildren(region);
    form_.HandleFirstPaint();
}

void TWindow::resizeEvent(QResizeEvent*) { form_.HandleResize({width(), height()}); }

// Set while the window is hidden, a description makes screen readers (the
// AT-SPI cache) take the window as never visible, even once shown, and Orca's
// flat review then finds nothing in it: it is set once the window shows.
void TWindow::SetAccessibleDescription(const std::string& text)
{
    description_ = ToQt(text);
    if (isVisible())
        setAccessibleDescription(description_);
}

void TWindow::showEvent(QShowEvent* e)
{
    if (accessibleDescription() != description_)
        setAccessibleDescription(description_);
    // A show after a hide (not a restore from the window manager) repaints.
    if (!e->spontaneous() && !remapping_)
        form_.HandleShow();
}

void TWindow::closeEvent(QCloseEvent* e)
{
    // Not quit() for the main window: Qt 6 turns it into a close of every
    // window and gives up at the first that refuses, and the experiment
    // windows refuse (they hide). The form ends the loop itself. The others
    // are hidden, not closed: Qt would destroy the native window on close.
    if (form_.HandleClose())
        e->accept();
    else
        e->ignore();
}

void TWindow::MouseEvent(QMouseEvent* e, bool press)
{
    const auto* b = std::find_if(std::begin(Buttons), std::end(Buttons),
                                 [e](const auto& button) { return button.Qt == e->button(); });
    if (b == std::end(Buttons))
        return;
    const TShiftState shift = ShiftOf(e->modifiers(), e->buttons());
    if (press)
        form_.HandleMouseDown(b->Button, shift, PointOf(e->position()));
    else
        form_.HandleMouseUp(b->Button, shift, PointOf(e->position()));
}

void TWindow::mousePressEvent(QMouseEvent* e) { MouseEvent(e, true); }
void TWindow::mouseReleaseEvent(QMouseEvent* e) { MouseEvent(e, false); }

void TWindow::mouseMoveEvent(QMouseEvent* e)
{
    form_.HandleMouseMove(ShiftOf(e->modifiers(), e->buttons()), PointOf(e->position()));
}

void TWindow::Announce(const std::string& text) { Access::Announce(this, ToQt(text)); }

void TWindow::AddShortcut(const TShortcut& key, int id)
{
    auto* shortcut = new QShortcut(KeySequence(key), this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this, id] { form_.HandleShortcut(id); });
}

void TWindow::CopyImage(const TSurfaceView& image)
{
    // A copy: the clipboard keeps it while the surface goes on changing.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setImage(Wrap(image).copy());
}

void TWindow::SetTabOrder(IControlPeer& a, IControlPeer& b)
{
    QWidget::setTabOrder(static_cast<TPeer&>(a).Widget(), static_cast<TPeer&>(b).Widget());
}

TWindow* Widget(const TForm& form) { return static_cast<TWindow*>(&form.Peer()); }

} // namespace Platform::QtBackend
