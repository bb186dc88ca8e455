// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
#include "Platform/Controls.h"

#include "Platform/Access.h"
#include "Platform/Form.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace Platform {

QPixmap ReadPicture(const QString& path)
{
    // With the format given and detection off, Qt does not load every image
    // plugin to ask it about the file (some milliseconds at start-up).
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

void FillPixels(QImage& image, const QRect& r, QRgb colour)
{
    if (r.isEmpty())
        return;
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (int y = r.top(); y <= r.bottom(); ++y)
        FillRow(reinterpret_cast<QRgb*>(bits + y * stride) + r.left(), static_cast<size_t>(r.width()),
                colour);
}

QFont ToQFont(const TFontSpec& given)
{
    QFont font(QString::fromStdString(given.Name));
    font.setPixelSize(given.Size);
    font.setBold(given.Bold);
    return font;
}

TGraphicControl::TGraphicControl(QWidget* parent, TForm* form) : QWidget(parent), form_(form)
{
    // At form level the widget paints nothing: the surface under it shows,
    // and it needs no paint events of its own on every frame.
    if (form_) {
        setAttribute(Qt::WA_NoSystemBackground);
        setUpdatesEnabled(false);
    }
}

void TGraphicControl::paintEvent(QPaintEvent*)
{
    if (form_)
        return;
    QPainter painter(this);
    painter.translate(-pos());
    PaintOn(painter);
}

// A press on a graphic control belongs to it: it must not reach the form.
void TGraphicControl::mousePressEvent(QMouseEvent* e) { e->accept(); }
void TGraphicControl::mouseReleaseEvent(QMouseEvent* e) { e->accept(); }
void TGraphicControl::mouseMoveEvent(QMouseEvent* e) { e->accept(); }

QColor TGraphicControl::Face() const
{
    return form_ ? form_->FaceColor() : palette().color(QPalette::Window);
}

// Pieces are copied into the form's surface; a label in a group box has none.
TLabel::TLabel(QWidget* parent, TForm* form, const TFontSpec& font, const QString& caption)
    : TGraphicControl(parent, form), caption_(caption), font_(ToQFont(font)),
      color_(QColor::fromRgb(font.Color)), glyphPieces_(form != nullptr)
{
}

void TLabel::SizeToCaption()
{
    if (laidOut_)
        return;
    laidOut_ = true;
    LayOut();
    resize(extent_);
}

void TLabel::SetGlyphPieces(bool on)
{
    glyphPieces_ = on && form_;
    if (laidOut_)
        LayOut();
}

void TLabel::Shape() const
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

void TLabel::LayOut()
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
bool TLabel::LayOutPieces()
{
    if (!TGlyphPieces::Takes(caption_))
        return false;
    const QRgb face = Face().rgb();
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

bool TLabel::CanPaintDirect() const { return direct_ && Face().rgb() == face_; }

void TLabel::PaintDirect(QImage& surface, const QRect& clip, bool onFace) const
{
    const QRect r = geometry();
    const QRect area = r & clip;
    if (area.isEmpty())
        return;
    if (!onFace)
        FillPixels(surface, area, face_);
    pieces_.Draw(surface, r.topLeft(), area);
}

void TLabel::SetCaption(const QString& caption)
{
    if (caption == caption_)
        return;
    SizeToCaption();
    const QRect before = geometry();
    caption_ = caption;
    LayOut();
    if (extent_ != size())
        resize(extent_);
    if (form_) {
        // Both extents share the top left corner and the height: the wider
        // one holds the other, and one platform paint covers both.
        form_->PlatformPaint(before.united(geometry()));
    } else {
        update();
    }
    Access::CaptionChanged(this);
}

void TEdit::focusInEvent(QFocusEvent* e)
{
    const Access::TFocusMove move;
    QLineEdit::focusInEvent(e);
}

void TEdit::focusOutEvent(QFocusEvent* e)
{
    const Access::TFocusMove move;
    QLineEdit::focusOutEvent(e);
}

void TLabel::PaintOn(QPainter& painter) const
{
    const QRect r = geometry();
    painter.fillRect(r, Face());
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

TShape::TShape(QWidget* parent, TForm* form, TColor brush, TColor pen)
    : TGraphicControl(parent, form), brush_(brush), pen_(pen)
{
}

void TShape::PaintDirect(QImage& surface, const QRect& clip, bool) const
{
    const QRect r = geometry();
    FillPixels(surface, r & clip, 0xFF000000u | pen_);
    if (r.width() > 2 && r.height() > 2)
        FillPixels(surface, r.adjusted(1, 1, -1, -1) & clip, 0xFF000000u | brush_);
}

void TShape::PaintOn(QPainter& painter) const
{
    const QRect r = geometry();
    painter.fillRect(r, QColor::fromRgb(pen_));
    if (r.width() > 2 && r.height() > 2)
        painter.fillRect(r.adjusted(1, 1, -1, -1), QColor::fromRgb(brush_));
}

void TGroupBox::paintEvent(QPaintEvent*)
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

TSpeedButton::TSpeedButton(QWidget* parent) : QToolButton(parent) { setFocusPolicy(Qt::NoFocus); }

TTimer::TTimer(QObject* parent) : QObject(parent)
{
    timer_.setTimerType(Qt::CoarseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (OnTimer)
            OnTimer();
    });
}

void TTimer::SetEnabled(bool on)
{
    if (!on)
        timer_.stop();
    else if (!timer_.isActive())
        timer_.start();
}

} // namespace Platform
