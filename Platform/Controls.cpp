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

QFont TFontSpec::ToQFont() const
{
    QFont font(Name);
    font.setPixelSize(Size);
    font.setBold(Bold);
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

TLabel::TLabel(QWidget* parent, TForm* form, const TFontSpec& font, const QString& caption)
    : TGraphicControl(parent, form), caption_(caption), font_(font.ToQFont()), color_(font.Color)
{
    LayOut();
    resize(extent_);
}

void TLabel::LayOut()
{
    const QFontMetrics metrics(font_);
    static const QString special =
        QStringLiteral("\t\n\r\x9c") + QChar(QChar::LineSeparator) + QChar(QChar::ParagraphSeparator);
    if (std::any_of(caption_.begin(), caption_.end(), [](QChar c) { return special.contains(c); })) {
        layout_.reset();
        extent_ = QSize(std::max(1, metrics.horizontalAdvance(caption_)), metrics.height());
        return;
    }
    // One line, as drawText with TextSingleLine lays it out; its advance,
    // rounded, is the width the font metrics give for the same text.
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
    const QTextLine line = layout_->createLine();
    layout_->endLayout();
    const int width = line.isValid() ? qRound(line.horizontalAdvance()) : 0;
    textBounds_ = line.isValid() ? QSizeF(line.naturalTextWidth(), line.height()) : QSizeF();
    extent_ = QSize(std::max(1, width), metrics.height());
}

void TLabel::SetCaption(const QString& caption)
{
    if (caption == caption_)
        return;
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

void TLabel::PaintOn(QPainter& painter) const
{
    const QRect r = geometry();
    painter.fillRect(r, form_ ? form_->FaceColor() : palette().color(QPalette::Window));
    painter.setPen(color_);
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
