// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
#include "Platform/Form.h"

#include "Platform/Application.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cstring>
#include <utility>

namespace Platform {

namespace {

[[noreturn]] void LayoutError(const QString& layout, const QString& what)
{
    throw std::runtime_error(QString("%1: %2").arg(layout, what).toStdString());
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

void ApplyFont(QWidget* w, const TFontSpec& font)
{
    w->setFont(ToQFont(font));
    const QColor color = QColor::fromRgb(font.Color);
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::ButtonText, color);
    p.setColor(QPalette::Text, color);
    w->setPalette(p);
}

// The handler registered under the name a layout gives.
template <class THandler>
const THandler& Named(const std::map<std::string, THandler>& handlers, const std::string& name,
                      const QString& layout)
{
    const auto it = handlers.find(name);
    if (it == handlers.end())
        LayoutError(
            layout,
            QString("the layout names the handler '%1', which this window does not have").arg(Q(name)));
    return it->second;
}

TShiftState ShiftOf(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons)
{
    TShiftState s = 0;
    if (mods & Qt::ShiftModifier)
        s |= ssShift;
    if (mods & Qt::AltModifier)
        s |= ssAlt;
    if (mods & Qt::ControlModifier)
        s |= ssCtrl;
    if (buttons & Qt::LeftButton)
        s |= ssLeft;
    if (buttons & Qt::RightButton)
        s |= ssRight;
    if (buttons & Qt::MiddleButton)
        s |= ssMiddle;
    return s;
}

} // namespace

TForm::TForm(const QString& layoutPath) : QWidget(nullptr), layoutPath_(layoutPath)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_QuitOnClose, false);
    setMouseTracking(true);
    TApplication::Instance().Register(this);
}

TForm::~TForm() { TApplication::Instance().Unregister(this); }

void TForm::Handle(const std::string& name, TNotifyEvent handler) { notify_[name] = std::move(handler); }
void TForm::Handle(const std::string& name, TMouseEvent handler) { mouse_[name] = std::move(handler); }
void TForm::Handle(const std::string& name, TMouseMoveEvent handler)
{
    mouseMove_[name] = std::move(handler);
}

TNotifyEvent TForm::Dispatcher(const std::map<std::string, std::string>& events, const char* event) const
{
    const auto it = events.find(event);
    if (it == events.end())
        return {};
    TNotifyEvent handler = Named(notify_, it->second, layoutPath_);
    return [handler] { TApplication::Instance().Dispatch(handler); };
}

QColor TForm::FaceColor() const { return QApplication::palette().color(QPalette::Window); }

void TForm::Build()
{
    const std::string source = layoutPath_.toStdString();
    const TLayout layout = ReadLayout(LayoutText(source), source);

    setObjectName(Q(layout.Name));
    setWindowTitle(Q(layout.Caption));
    designed_ = QSize(layout.Designed.Width, layout.Designed.Height);
    ApplyFont(this, layout.Font);

    for (const auto& [event, name] : layout.Events) {
        if (event == "OnCreate")
            onCreate_ = Named(notify_, name, layoutPath_);
        else if (event == "OnClose")
            onClose_ = Named(notify_, name, layoutPath_);
        else if (event == "OnMouseDown")
            onMouseDown_ = Named(mouse_, name, layoutPath_);
        else if (event == "OnMouseUp")
            onMouseUp_ = Named(mouse_, name, layoutPath_);
        else if (event == "OnMouseMove")
            onMouseMove_ = Named(mouseMove_, name, layoutPath_);
    }

    const QSize client(designed_.width() - DesignFrameW, designed_.height() - DesignFrameH);
    surface_ = QImage(client, QImage::Format_RGB32);
    surface_.fill(FaceColor());
    canvas_.SetImage(&surface_);
    resize(client);

    std::map<std::string, QWidget*> focusable;
    BuildControls(layout.Controls, this, focusable);
    for (size_t i = 1; i < layout.FocusChain.size(); ++i)
        QWidget::setTabOrder(focusable.at(layout.FocusChain[i - 1]), focusable.at(layout.FocusChain[i]));
}

void TForm::BuildControls(const std::vector<TControlSpec>& controls, QWidget* parent,
                          std::map<std::string, QWidget*>& focusable)
{
    for (const TControlSpec& c : controls) {
        const QString name = Q(c.Name);
        const QRect rect(c.Rect.Left, c.Rect.Top, c.Rect.Width, c.Rect.Height);
        TForm* graphicForm = parent == this ? this : nullptr;
        QWidget* widget = nullptr;

        switch (c.Kind) {
        case TControlKind::Label: {
            auto* label = new TLabel(parent, graphicForm, c.Font, Q(c.Caption));
            label->move(rect.topLeft());
            labels_.push_back(label);
            widget = label;
            if (graphicForm)
                graphics_.push_back(label);
            break;
        }
        case TControlKind::Shape: {
            auto* shape = new TShape(parent, graphicForm, c.Brush, c.Pen);
            shape->setGeometry(rect);
            widget = shape;
            if (graphicForm)
                graphics_.push_back(shape);
            break;
        }
        case TControlKind::Edit: {
            auto* edit = new TEdit(parent);
            edit->setGeometry(rect);
            edit->setText(Q(c.Text));
            ApplyFont(edit, c.Font);
            widget = edit;
            focusable[c.Name] = edit;
            break;
        }
        case TControlKind::Button: {
            auto* button = new TButton(Q(c.Caption), parent);
            button->setGeometry(rect);
            button->setAutoDefault(false);
            ApplyFont(button, c.Font);
            if (TNotifyEvent click = Dispatcher(c.Events, "OnClick"))
                connect(button, &QPushButton::clicked, this, click);
            widget = button;
            focusable[c.Name] = button;
            break;
        }
        case TControlKind::SpeedButton: {
            auto* button = new TSpeedButton(parent);
            button->setGeometry(rect);
            const QPixmap picture = ReadPicture(Q(c.Picture));
            button->setIcon(QIcon(picture));
            button->setIconSize(picture.size());
            if (TNotifyEvent click = Dispatcher(c.Events, "OnClick"))
                connect(button, &QToolButton::clicked, this, click);
            widget = button;
            break;
        }
        case TControlKind::GroupBox: {
            auto* box = new TGroupBox(Q(c.Caption), parent);
            box->setGeometry(rect);
            box->setAutoFillBackground(true); // opaque, like a panel: drawings do not show through
            ApplyFont(box, c.Font);
            BuildControls(c.Controls, box, focusable);
            widget = box;
            break;
        }
        case TControlKind::Timer: {
            auto* timer = new TTimer(this);
            timer->setObjectName(name);
            timer->SetInterval(c.Interval);
            timer->OnTimer = Dispatcher(c.Events, "OnTimer");
            timer->SetEnabled(c.Enabled);
            continue;
        }
        }
        widget->setObjectName(name);
    }
}

void TForm::RunCreate()
{
    if (onCreate_)
        TApplication::Instance().Dispatch(onCreate_);
}

void TForm::Show()
{
    if (!shownOnce_) {
        shownOnce_ = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect g = screen->geometry();
            setGeometry(QRect(QPoint(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2),
                              size()));
        }
    }
    show();
    if (QGuiApplication::platformName() != "offscreen") { // it has no stacking to change
        raise();
        activateWindow();
    }
}

void TForm::PlatformPaint(const QRect& area)
{
    const QRect r = area.intersected(surface_.rect());
    if (r.isEmpty())
        return;
    SizeLabels();
    const auto meets = [&](const TGraphicControl* g) { return g->geometry().intersects(r); };
    if (std::all_of(graphics_.begin(), graphics_.end(),
                    [&](const TGraphicControl* g) { return !meets(g) || g->CanPaintDirect(); })) {
        FillPixels(surface_, r, FaceColor().rgb());
        QRect painted; // what the controls so far covered
        for (const TGraphicControl* g : graphics_)
            if (meets(g)) {
                g->PaintDirect(surface_, r, !painted.intersects(g->geometry()));
                painted |= g->geometry();
            }
    } else {
        // On a view of just this rectangle of the surface, which clips as the
        // rectangle would: QPainter's clipping is set up row by row over its
        // whole device, and a caption on a large window would cost more.
        uchar* bits = surface_.bits() + qsizetype{r.top()} * surface_.bytesPerLine() +
                      qsizetype{r.left()} * (surface_.depth() / 8);
        QImage view(bits, r.width(), r.height(), surface_.bytesPerLine(), surface_.format());
        QPainter painter(&view);
        painter.translate(-r.topLeft());
        painter.fillRect(r, FaceColor());
        for (const TGraphicControl* g : graphics_)
            if (meets(g))
                g->PaintOn(painter);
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
    // One update for the frame: each of its own costs about as much as a
    // caption's pixels.
    QRegion r = canvas_.TakeDirty();
    for (const QRect& p : painted_)
        r += p;
    painted_.clear();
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

QRegion TForm::Merged(const QRegion& region)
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

bool TForm::ShownUnchanged(const TShownUnder& shown) const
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
void TForm::KeepShownUnderChildren(const QRegion& painted)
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

void TForm::paintEvent(QPaintEvent* e)
{
    // In strips of 64 rows: Qt hands a taller copy to its thread pool, and
    // waking the pool costs more than it saves on a copy that is bound by
    // memory anyway (measured with bench/; a drag frame to the screen took
    // a third longer).
    constexpr int StripRows = 64;
    QPainter painter(this);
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
    if (onFirstPaint_)
        std::exchange(onFirstPaint_, nullptr)();
}

void TForm::resizeEvent(QResizeEvent*)
{
    if (size() == surface_.size() || size().isEmpty())
        return;
    surface_ = QImage(size(), QImage::Format_RGB32);
    canvas_.SetImage(&surface_);
    canvas_.TakeDirty();
    PlatformPaint(surface_.rect());
    SurfaceWiped();
    FlushSurface();
}

void TForm::showEvent(QShowEvent* e)
{
    SizeLabels();
    // A show after a hide (not a restore from the window manager) repaints.
    if (!e->spontaneous()) {
        PlatformPaint(surface_.rect());
        SurfaceWiped();
        FlushSurface();
    }
}

void TForm::closeEvent(QCloseEvent* e)
{
    if (onClose_)
        TApplication::Instance().Dispatch(onClose_);
    if (TApplication::Instance().MainForm() == this) {
        e->accept();
        // Not quit(): Qt 6 turns it into a close of every window and gives up
        // at the first that refuses, and the experiment windows refuse (they
        // hide). exit() ends the loop whatever the other windows do.
        QCoreApplication::exit(0);
    } else {
        // Hidden, not closed: Qt would destroy the native window on close,
        // and the window is meant to come back as it was.
        e->ignore();
        hide();
    }
}

void TForm::MouseEvent(QMouseEvent* e, bool press)
{
    const TMouseEvent& handler = press ? onMouseDown_ : onMouseUp_;
    if (!handler)
        return;
    TMouseButton button = TMouseButton::mbLeft;
    if (e->button() == Qt::RightButton)
        button = TMouseButton::mbRight;
    else if (e->button() == Qt::MiddleButton)
        button = TMouseButton::mbMiddle;
    else if (e->button() != Qt::LeftButton)
        return;
    const TShiftState shift = ShiftOf(e->modifiers(), e->buttons());
    const QPoint p = e->position().toPoint();
    TApplication::Instance().Dispatch([&] { handler(button, shift, p.x(), p.y()); });
}

void TForm::SendMouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (onMouseDown_)
        TApplication::Instance().Dispatch([&] { onMouseDown_(button, shift, x, y); });
}

void TForm::SendMouseMove(TShiftState shift, int x, int y)
{
    if (onMouseMove_)
        TApplication::Instance().Dispatch([&] { onMouseMove_(shift, x, y); });
}

void TForm::mousePressEvent(QMouseEvent* e) { MouseEvent(e, true); }
void TForm::mouseReleaseEvent(QMouseEvent* e) { MouseEvent(e, false); }

void TForm::mouseMoveEvent(QMouseEvent* e)
{
    if (!onMouseMove_)
        return;
    const TShiftState shift = ShiftOf(e->modifiers(), e->buttons());
    const QPoint p = e->position().toPoint();
    TApplication::Instance().Dispatch([&] { onMouseMove_(shift, p.x(), p.y()); });
}

} // namespace Platform
