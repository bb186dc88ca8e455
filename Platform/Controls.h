// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The controls a layout can hold. Labels and shapes at form level are
// graphic controls: they are painted into the form's surface by its platform
// paint (so handler drawings cover them) and keep a transparent widget of
// their extent that takes the mouse. Edit boxes, buttons, picture buttons and
// group boxes are ordinary Qt widgets above the surface.
#pragma once

#include "Platform/Canvas.h"
#include "Platform/GlyphPieces.h"
#include "Platform/Layout.h"

#include <QColor>
#include <QFont>
#include <QGroupBox>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class TForm;

// A picture compiled into the program (":/pictures/a.png"), read by the
// decoder its name gives; a null pixmap when it cannot be read.
QPixmap ReadPicture(const QString& path);

// Fills a rectangle of a 32-bit image (inside it) with one colour.
void FillPixels(QImage& image, const QRect& r, QRgb colour);

// The font a layout gives, as Qt draws it (pixel size, bold; the colour is the palette's).
QFont ToQFont(const TFontSpec& font);

// Common to the two graphic controls.
class TGraphicControl : public QWidget {
    Q_OBJECT
public:
    TGraphicControl(QWidget* parent, TForm* form);
    // Paints the control at its own position, into the form's surface.
    virtual void PaintOn(QPainter& painter) const = 0;
    // The same pixels written straight into the surface, only inside clip
    // (which lies on the surface); for controls CanPaintDirect() allows.
    // onFace: under the control the clip holds only the face colour.
    virtual bool CanPaintDirect() const = 0;
    virtual void PaintDirect(QImage& surface, const QRect& clip, bool onFace) const = 0;

protected:
    // The colour under the control: the form's face, or its box's.
    QColor Face() const;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    TForm* form_; // null when the control lives in a group box and paints itself
};

class TLabel : public TGraphicControl {
    Q_OBJECT
    Q_PROPERTY(QString text READ Caption WRITE SetCaption)
public:
    TLabel(QWidget* parent, TForm* form, const TFontSpec& font, const QString& caption);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    void SetCaption(const std::string& caption) { SetCaption(QString::fromStdString(caption)); }
    void PaintOn(QPainter& painter) const override;
    bool CanPaintDirect() const override;
    void PaintDirect(QImage& surface, const QRect& clip, bool onFace) const override;
    // Takes the size of its caption: done when the window is first shown or
    // the caption changes, so that a hidden window loads no font.
    void SizeToCaption();
    // Off: every caption is shaped and drawn by QTextLayout, as captions
    // outside the readouts' characters always are. Always off in a group
    // box, where the label paints itself with a painter.
    void SetGlyphPieces(bool on);

private:
    // Lays the caption out once, for both its extent and its drawing.
    void LayOut();
    bool LayOutPieces();
    void Shape() const;
    QString caption_;
    QFont font_;
    QColor color_;
    QSize extent_;
    bool glyphPieces_;
    bool laidOut_ = false;
    // The shaped caption, made when PaintOn needs it; null for text drawText
    // lays out specially (tabs, line breaks), which is then drawn by drawText
    // itself.
    mutable std::unique_ptr<QTextLayout> layout_;
    mutable bool shaped_ = false;
    QSizeF textBounds_;
    // The one choice of paint path, made in LayOut: with direct_ the caption
    // is the pieces, which PaintDirect copies (PaintOn, for a paint that
    // meets a control needing the painter, draws the same pixels); without,
    // only PaintOn draws it, with QTextLayout or drawText.
    TPiecedCaption pieces_;
    bool direct_ = false;
    QRgb face_ = 0; // of the pieces
    TGlyphPieces* glyphs_ = nullptr;
};

class TShape : public TGraphicControl {
    Q_OBJECT
public:
    TShape(QWidget* parent, TForm* form, TColor brush, TColor pen);
    void PaintOn(QPainter& painter) const override;
    bool CanPaintDirect() const override { return true; }
    void PaintDirect(QImage& surface, const QRect& clip, bool onFace) const override;

private:
    TColor brush_, pen_;
};

class TEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
    std::string Text() const { return text().toStdString(); }

protected:
    // Without the selection changes that entering and leaving make (see Access::TFocusMove).
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
};

class TButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;
};

// Shows only a picture and never takes the keyboard focus.
class TSpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit TSpeedButton(QWidget* parent);
};

// Drawn as the layouts were designed: an etched frame whose top line runs
// through the middle of the caption, children placed from the box's corner.
class TGroupBox : public QGroupBox {
    Q_OBJECT
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent*) override;
};

class TTimer : public QObject {
    Q_OBJECT
public:
    explicit TTimer(QObject* parent);
    void SetInterval(int ms) { timer_.setInterval(ms); }
    int Interval() const { return timer_.interval(); }
    // Enabling a timer that already runs keeps its rhythm.
    void SetEnabled(bool on);
    bool Enabled() const { return timer_.isActive(); }
    std::function<void()> OnTimer;

private:
    QTimer timer_;
};

} // namespace Platform
