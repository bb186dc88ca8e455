#include "Platform/Controls.h"

#include "Platform/Form.h"

#include <QMouseEvent>
#include <QPainter>

namespace Platform {

QFont TFontSpec::ToQFont() const
{
    QFont font(Name);
    font.setPixelSize(Size);
    font.setBold(Bold);
    return font;
}

TGraphicControl::TGraphicControl(QWidget* parent, TForm* form) : QWidget(parent), form_(form)
{
    // At form level the widget paints nothing: the surface under it shows.
    if (form_)
        setAttribute(Qt::WA_NoSystemBackground);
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
    resize(TextExtent());
}

QSize TLabel::TextExtent() const
{
    const QFontMetrics metrics(font_);
    return QSize(std::max(1, metrics.horizontalAdvance(caption_)), metrics.height());
}

void TLabel::SetCaption(const QString& caption)
{
    if (caption == caption_)
        return;
    const QRect before = geometry();
    caption_ = caption;
    const QSize extent = TextExtent();
    if (extent != size())
        resize(extent);
    if (form_) {
        form_->PlatformPaint(before);
        if (geometry() != before)
            form_->PlatformPaint(geometry());
    } else {
        update();
    }
}

void TLabel::PaintOn(QPainter& painter) const
{
    const QRect r = geometry();
    painter.fillRect(r, form_ ? form_->FaceColor() : palette().color(QPalette::Window));
    painter.setFont(font_);
    painter.setPen(color_);
    painter.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption_);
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
