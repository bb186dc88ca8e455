// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
#include "Platform/Access.h"
#include "Platform/Application.h"
#include "Platform/Canvas.h"
#include "Platform/Controls.h"
#include "Platform/Form.h"
#include "Platform/Qt/QtBackend.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace Platform::QtBackend {

QPixmap ReadPicture(const QString& path)
{
    // With the format given and detection off, Qt does not load every image
    // plugin to ask it about the file (some milliseconds at start-up).
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

QFont ToQFont(const TFontSpec& given)
{
    QFont font(ToQt(given.Name));
    font.setPixelSize(given.Size);
    font.setBold(given.Bold);
    return font;
}

namespace {

QColor ToQColor(TColor c) { return QColor::fromRgb(0xFF000000u | c); }

void ApplyFont(QWidget* w, const TFontSpec& font)
{
    w->setFont(ToQFont(font));
    QPalette p = w->palette();
    const QColor colour = ToQColor(font.Color);
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::ButtonText, colour);
    p.setColor(QPalette::Text, colour);
    w->setPalette(p);
}

QRgb FaceRgb() { return QApplication::palette().color(QPalette::Window).rgb(); }

} // namespace

// ---- peers

TPeer::~TPeer() { delete widget_.data(); }

void TPeer::SetRect(const TRect& r)
{
    if (widget_)
        widget_->setGeometry(ToQt(r));
}

void TPeer::SetAccessible(const std::string& name, const std::string& description)
{
    Access::Name(widget_, ToQt(name), ToQt(description));
}

void TPeer::SetCovered(bool covered) { Access::SetCovered(widget_, covered); }
void TPeer::SetToolTip(const std::string& text) { widget_->setToolTip(ToQt(text)); }
void TPeer::SetFocusable(bool on) { widget_->setFocusPolicy(on ? Qt::TabFocus : Qt::NoFocus); }
bool TPeer::HasFocus() const { return widget_ && widget_->hasFocus(); }
void TPeer::Hide()
{
    if (widget_)
        widget_->hide();
}

namespace {

class TLabelPeer final : public TPeer {
public:
    explicit TLabelPeer(TLabelWidget* w) : TPeer(w), label_(w) {}
    void SetRect(const TRect& r) override
    {
        // A boxed label takes its caption's size itself.
        if (label_->Glyphs())
            label_->move(r.Left, r.Top);
        else
            TPeer::SetRect(r);
    }
    void SetText(const std::string& text) override { label_->SetCaption(ToQt(text)); }
    std::string Text() const override { return label_->Caption().toStdString(); }

private:
    TLabelWidget* label_;
};

class TEditPeer final : public TPeer {
public:
    explicit TEditPeer(QLineEdit* w) : TPeer(w), edit_(w) {}
    void SetText(const std::string& text) override { edit_->setText(ToQt(text)); }
    std::string Text() const override { return edit_->text().toStdString(); }

private:
    QLineEdit* edit_;
};

class TButtonPeer final : public TPeer {
public:
    explicit TButtonPeer(QAbstractButton* w) : TPeer(w), button_(w) {}
    void SetText(const std::string& text) override { button_->setText(ToQt(text)); }
    std::string Text() const override { return button_->text().toStdString(); }
    void SetShortcut(const TShortcut& key) override
    {
        QKeyCombination combination(Qt::Key(Qt::Key_A + (key.Letter - 'A')));
        Qt::KeyboardModifiers mods;
        if (key.Modifiers & ssAlt)
            mods |= Qt::AltModifier;
        if (key.Modifiers & ssCtrl)
            mods |= Qt::ControlModifier;
        if (key.Modifiers & ssShift)
            mods |= Qt::ShiftModifier;
        button_->setShortcut(QKeySequence(QKeyCombination(mods, combination.key())));
    }

private:
    QAbstractButton* button_;
};

class TGroupBoxPeer final : public TPeer {
public:
    explicit TGroupBoxPeer(QGroupBox* w) : TPeer(w), box_(w) {}
    void SetText(const std::string& text) override { box_->setTitle(ToQt(text)); }
    std::string Text() const override { return box_->title().toStdString(); }

private:
    QGroupBox* box_;
};

class TAreaPeer final : public TPeer {
public:
    explicit TAreaPeer(TDrawingAreaWidget* w) : TPeer(w), area_(w) {}
    void DescriptionChanged() override { Access::DescriptionChanged(area_); }

private:
    TDrawingAreaWidget* area_;
};

class TCursorPeer final : public TPeer {
public:
    explicit TCursorPeer(TKeyCursorWidget* w) : TPeer(w), cursor_(w) {}
    void ShowAt(TPoint centre) override { cursor_->ShowAt({centre.X, centre.Y}); }

private:
    TKeyCursorWidget* cursor_;
};

} // namespace

std::unique_ptr<IControlPeer> TWindow::CreateControl(const TControlSpec& c, IControlPeer* parentPeer,
                                                     TControl& control)
{
    QWidget* parent = parentPeer ? static_cast<TPeer*>(parentPeer)->Widget() : this;
    const bool boxed = parentPeer != nullptr;
    const QString caption = ToQt(c.Caption);
    std::unique_ptr<TPeer> peer;
    switch (c.Kind) {
    case TControlKind::Label:
        peer = std::make_unique<TLabelPeer>(new TLabelWidget(parent, boxed, c.Font, caption));
        break;
    case TControlKind::Shape:
        peer = std::make_unique<TPeer>(new TShapeWidget(parent, boxed, c.Brush, c.Pen));
        break;
    case TControlKind::Edit: {
        auto* edit = new TEditWidget(parent);
        edit->setText(ToQt(c.Text));
        ApplyFont(edit, c.Font);
        peer = std::make_unique<TEditPeer>(edit);
        break;
    }
    case TControlKind::Button: {
        auto* button = new QPushButton(caption, parent);
        button->setAutoDefault(false);
        ApplyFont(button, c.Font);
        auto* b = static_cast<TButton*>(&control);
        connect(button, &QPushButton::clicked, this, [b] { b->Click(); });
        peer = std::make_unique<TButtonPeer>(button);
        break;
    }
    case TControlKind::SpeedButton: {
        auto* button = new QToolButton(parent);
        button->setFocusPolicy(Qt::NoFocus);
        const QPixmap picture = ReadPicture(ToQt(c.Picture));
        button->setIcon(QIcon(picture));
        button->setIconSize(picture.size());
        auto* b = static_cast<TButton*>(&control);
        connect(button, &QToolButton::clicked, this, [b] { b->Click(); });
        peer = std::make_unique<TButtonPeer>(button);
        break;
    }
    case TControlKind::GroupBox: {
        auto* box = new TGroupBoxWidget(caption, parent);
        box->setAutoFillBackground(true); // opaque, like a panel: drawings do not show through
        ApplyFont(box, c.Font);
        peer = std::make_unique<TGroupBoxPeer>(box);
        break;
    }
    case TControlKind::Timer:
        return nullptr;
    }
    if (QWidget* widget = peer ? peer->Widget() : nullptr)
        widget->setObjectName(ToQt(c.Name));
    return peer;
}

std::unique_ptr<IControlPeer> TWindow::CreateDrawingArea(TDrawingArea& area)
{
    return std::make_unique<TAreaPeer>(new TDrawingAreaWidget(this, area));
}

std::unique_ptr<IControlPeer> TWindow::CreateKeyCursor()
{
    return std::make_unique<TCursorPeer>(new TKeyCursorWidget(this));
}

QWidget* Widget(const TControl& control) { return static_cast<TPeer*>(control.Peer())->Widget(); }

TCaption* Glyphs(const TLabel& label)
{
    // At form level the layer holds the caption, which this backend made;
    // in a group box the widget draws its own.
    if (ICaptionPeer* glyphs = label.Glyphs())
        return static_cast<TCaption*>(glyphs);
    const auto* widget = static_cast<const TLabelWidget*>(Widget(label));
    return widget ? widget->Glyphs() : nullptr;
}

// ---- the captions

TCaption::TCaption(const TFontSpec& font, bool pieces)
    : font_(ToQFont(font)), color_(ToQColor(font.Color)), glyphPieces_(pieces)
{
}

TSize TCaption::LayOut(const std::string& caption)
{
    caption_ = ToQt(caption);
    LayOutText();
    return {extent_.width(), extent_.height()};
}

void TCaption::SetGlyphPieces(bool on)
{
    glyphPieces_ = on;
    LayOutText();
}

void TCaption::Shape() const
{
    shaped_ = true;
    // drawText takes U+009C (string terminator) as the boundary between
    // variants of a text of different lengths, and draws the first that fits.
    constexpr QChar LengthVariants(0x9c);
    static const QString special = QStringLiteral("\t\n\r") + LengthVariants + QChar(QChar::LineSeparator) +
                                   QChar(QChar::ParagraphSeparator);
    if (std::any_of(caption_.begin(), caption_.end(), [](QChar c) { return special.contains(c); })) {
        layout_.reset();
        return;
    }
    // One line, as drawText with TextSingleLine lays it out.
    if (layout_) {
        layout_->setText(caption_);
    } else {
        layout_ = std::make_unique<QTextLayout>(caption_, font_);
        layout_->setCacheEnabled(true);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout_->setTextOption(option);
    }
    layout_->beginLayout();
    layout_->createLine();
    layout_->endLayout();
}

void TCaption::LayOutText()
{
    pieces_.Pieces.clear();
    direct_ = glyphPieces_ && LayOutPieces();
    if (direct_) {
        shaped_ = false; // shaped only if PaintOn is asked for it
        return;
    }
    const QFontMetrics metrics(font_);
    Shape();
    if (!layout_) {
        extent_ = QSize(std::max(1, metrics.horizontalAdvance(caption_)), metrics.height());
        return;
    }
    // Its advance, rounded, is the width the font metrics give for the same text.
    const QTextLine line = layout_->lineAt(0);
    const int width = line.isValid() ? qRound(line.horizontalAdvance()) : 0;
    textBounds_ = line.isValid() ? QSizeF(line.naturalTextWidth(), line.height()) : QSizeF();
    extent_ = QSize(std::max(1, width), metrics.height());
}

// The caption as pieces, when the label may take them and they can draw it.
bool TCaption::LayOutPieces()
{
    if (!TGlyphPieces::Takes(caption_))
        return false;
    const QRgb face = FaceRgb();
    if (!glyphs_ || face != face_) {
        face_ = face;
        glyphs_ = &TGlyphPieces::For(font_, color_.rgb(), face_);
    }
    if (!glyphs_->LayOut(caption_, pieces_))
        return false;
    extent_ = pieces_.Extent;
    textBounds_ = pieces_.TextBounds;
    return true;
}

bool TCaption::CanPaintDirect() const { return direct_ && FaceRgb() == face_; }

void TCaption::Paint(const TSurfaceView& surface, const TRect& rect, const TRect& clip, bool onFace)
{
    const TRect area = rect.Intersected(clip);
    if (area.Empty())
        return;
    if (CanPaintDirect()) {
        if (!onFace)
            FillPixels(surface, area, face_);
        QImage image = Wrap(surface);
        pieces_.Draw(image, {rect.Left, rect.Top}, ToQt(area));
        return;
    }
    // On a view of just the clip of the surface, which clips as the
    // rectangle would: QPainter's clipping is set up row by row over its
    // whole device, and a caption on a large window would cost more.
    QImage view(reinterpret_cast<uchar*>(surface.Row(clip.Top) + clip.Left), clip.Width, clip.Height,
                static_cast<qsizetype>(surface.Stride) * 4, QImage::Format_RGB32);
    QPainter painter(&view);
    painter.translate(-clip.Left, -clip.Top);
    PaintOn(painter, ToQt(rect), QColor::fromRgb(FaceRgb()));
}

void TCaption::PaintOn(QPainter& painter, const QRect& r, const QColor& face) const
{
    painter.fillRect(r, face);
    painter.setPen(color_);
    if (!shaped_)
        Shape();
    if (!layout_) {
        painter.setFont(font_);
        painter.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption_);
        return;
    }
    // What drawText(r, AlignLeft | AlignTop | TextSingleLine) draws, from
    // the kept layout: it clips to r only when the text overflows it.
    if (QRectF(r).contains(QRectF(r.topLeft(), textBounds_))) {
        layout_->draw(&painter, r.topLeft());
        return;
    }
    painter.save();
    painter.setClipRect(r, Qt::IntersectClip);
    layout_->draw(&painter, r.topLeft());
    painter.restore();
}

// ---- the widgets

TLabelWidget::TLabelWidget(QWidget* parent, bool boxed, const TFontSpec& font, const QString& caption)
    : QWidget(parent), caption_(caption)
{
    if (boxed) {
        glyphs_ = std::make_unique<TCaption>(font, false);
    } else {
        // At form level the widget paints nothing: the surface under it shows,
        // and it needs no paint events of its own on every frame.
        setAttribute(Qt::WA_NoSystemBackground);
        setUpdatesEnabled(false);
    }
}

void TLabelWidget::SetCaption(const QString& caption)
{
    const bool changed = caption != caption_;
    caption_ = caption;
    if (glyphs_) {
        glyphs_->LayOut(caption_.toStdString());
        if (glyphs_->Extent() != size())
            resize(glyphs_->Extent());
        update();
    }
    if (changed)
        Access::CaptionChanged(this);
}

void TLabelWidget::paintEvent(QPaintEvent*)
{
    if (!glyphs_)
        return;
    QPainter painter(this);
    glyphs_->PaintOn(painter, rect(), palette().color(QPalette::Window));
}

// A press on a graphic control belongs to it: it must not reach the form.
void TLabelWidget::mousePressEvent(QMouseEvent* e) { e->accept(); }
void TLabelWidget::mouseReleaseEvent(QMouseEvent* e) { e->accept(); }
void TLabelWidget::mouseMoveEvent(QMouseEvent* e) { e->accept(); }

TShapeWidget::TShapeWidget(QWidget* parent, bool boxed, TColor brush, TColor pen)
    : QWidget(parent), boxed_(boxed), brush_(brush), pen_(pen)
{
    if (!boxed_) {
        setAttribute(Qt::WA_NoSystemBackground);
        setUpdatesEnabled(false);
    }
}

void TShapeWidget::paintEvent(QPaintEvent*)
{
    if (!boxed_)
        return;
    QPainter painter(this);
    const QRect r = rect();
    painter.fillRect(r, ToQColor(pen_));
    if (r.width() > 2 && r.height() > 2)
        painter.fillRect(r.adjusted(1, 1, -1, -1), ToQColor(brush_));
}

void TShapeWidget::mousePressEvent(QMouseEvent* e) { e->accept(); }
void TShapeWidget::mouseReleaseEvent(QMouseEvent* e) { e->accept(); }
void TShapeWidget::mouseMoveEvent(QMouseEvent* e) { e->accept(); }

void TEditWidget::focusInEvent(QFocusEvent* e)
{
    const Access::TFocusMove move;
    QLineEdit::focusInEvent(e);
}

bool TEditWidget::event(QEvent* e)
{
    // A box copies only what is selected in it; with nothing selected its
    // Ctrl+C would do nothing, and the window's (its picture) takes it.
    if (e->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(e)->matches(QKeySequence::Copy) &&
        !hasSelectedText()) {
        e->ignore();
        return true;
    }
    return QLineEdit::event(e);
}

void TEditWidget::focusOutEvent(QFocusEvent* e)
{
    const Access::TFocusMove move;
    QLineEdit::focusOutEvent(e);
}

void TGroupBoxWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& pal = palette();
    painter.fillRect(rect(), pal.color(QPalette::Window));
    const QFontMetrics metrics(font());
    const int top = metrics.height() / 2;
    painter.setPen(pal.color(QPalette::Mid));
    painter.drawRect(0, top, width() - 2, height() - top - 2);
    painter.setPen(pal.color(QPalette::Light));
    painter.drawRect(1, top + 1, width() - 2, height() - top - 2);
    const QRect caption(6, 0, metrics.horizontalAdvance(title()) + 4, metrics.height());
    painter.fillRect(caption, pal.color(QPalette::Window));
    painter.setPen(pal.color(QPalette::WindowText));
    painter.drawText(caption, Qt::AlignCenter | Qt::TextSingleLine, title());
}

TDrawingAreaWidget::TDrawingAreaWidget(TWindow* window, TDrawingArea& area) : QWidget(window), area_(area)
{
    // Like a graphic control, it never paints: the surface under it shows.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setUpdatesEnabled(false);
    setFocusPolicy(Qt::NoFocus);
    setObjectName(ToQt(area.Name()));
    setAccessibleName(ToQt(area.AccessibleName()));
    Place();
    lower();
    window->installEventFilter(this);
}

void TDrawingAreaWidget::Place() { setGeometry(ToQt(area_.Place())); }

bool TDrawingAreaWidget::eventFilter(QObject*, QEvent* e)
{
    if (e->type() == QEvent::Show || e->type() == QEvent::Resize)
        Place();
    return false;
}

void TDrawingAreaWidget::keyPressEvent(QKeyEvent* e)
{
    TKeyEvent key;
    switch (e->key()) {
    case Qt::Key_Left:
        key.Key = TKey::Left;
        break;
    case Qt::Key_Right:
        key.Key = TKey::Right;
        break;
    case Qt::Key_Up:
        key.Key = TKey::Up;
        break;
    case Qt::Key_Down:
        key.Key = TKey::Down;
        break;
    case Qt::Key_Return:
        key.Key = TKey::Return;
        break;
    case Qt::Key_Enter:
        key.Key = TKey::Enter;
        break;
    case Qt::Key_Space:
        key.Key = TKey::Space;
        break;
    default:
        break;
    }
    const Qt::KeyboardModifiers mods = e->modifiers();
    if (mods & Qt::ShiftModifier)
        key.Shift |= ssShift;
    if (mods & Qt::ControlModifier)
        key.Shift |= ssCtrl;
    if (mods & Qt::AltModifier)
        key.Shift |= ssAlt;
    if (mods & Qt::MetaModifier)
        key.Shift |= ssMeta;
    if (!TApplication::Instance().DispatchAnswer([&] { return area_.KeyDown(key); }))
        QWidget::keyPressEvent(e);
}

void TDrawingAreaWidget::focusInEvent(QFocusEvent* e)
{
    TApplication::Instance().Dispatch([this] { area_.FocusIn(); });
    QWidget::focusInEvent(e);
}

void TDrawingAreaWidget::focusOutEvent(QFocusEvent* e)
{
    TApplication::Instance().Dispatch([this] { area_.FocusOut(); });
    QWidget::focusOutEvent(e);
}

namespace {
constexpr int CursorSize = KeyCursorSize;
}

TKeyCursorWidget::TKeyCursorWidget(QWidget* window) : QWidget(window)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QStringLiteral("Cursor del teclado"));
    resize(CursorSize, CursorSize);
    hide();
}

void TKeyCursorWidget::ShowAt(QPoint client)
{
    move(client - QPoint(CursorSize / 2, CursorSize / 2));
    raise();
    show();
}

// Two magenta squares, one inside the other, in a colour no drawing of the
// program uses, and a cross whose arms stop short of the centre, so that the
// pixel under the pointer stays visible.
void TKeyCursorWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(QColor(255, 0, 255));
    p.drawRect(0, 0, CursorSize - 1, CursorSize - 1);
    p.drawRect(1, 1, CursorSize - 3, CursorSize - 3);
    const int c = CursorSize / 2;
    p.drawLine(c, 2, c, c - 3);
    p.drawLine(c, c + 3, c, CursorSize - 3);
    p.drawLine(2, c, c - 3, c);
    p.drawLine(c + 3, c, CursorSize - 3, c);
}

void TWindow::SetFont(const TFontSpec& font) { ApplyFont(this, font); }

} // namespace Platform::QtBackend
