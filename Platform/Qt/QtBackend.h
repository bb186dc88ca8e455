// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The Qt 6 Widgets backend: each form's peer is a QWidget that copies the
// form's surface to the screen, each control's a Qt widget above it whose
// objectName is the control's name in the layout (labels, edit boxes and
// buttons expose their caption or text as the property "text"). Only this
// folder of the program includes Qt.
#pragma once

#include "Platform/Backend.h"
#include "Platform/Qt/GlyphPieces.h"

#include <QColor>
#include <QFont>
#include <QGroupBox>
#include <QImage>
#include <QKeySequence>
#include <QLineEdit>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class TControl;
class TButton;
class TLabel;
class TDrawingArea;
class TForm;

namespace QtBackend {

// Every optional ability.
inline constexpr TAbilities Abilities = TAbilities::All();

inline QRect ToQt(const TRect& r) { return {r.Left, r.Top, r.Width, r.Height}; }
inline TRect FromQt(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }
inline QString ToQt(const std::string& s) { return QString::fromStdString(s); }
QFont ToQFont(const TFontSpec& font);
// A picture compiled into the program (":/pictures/a.png"), read by the
// decoder its name gives; a null pixmap when it cannot be read.
QPixmap ReadPicture(const QString& path);
// A QImage over the surface's pixels (no copy).
QImage Wrap(const TSurfaceView& surface);

// The modifier keys (and mouse buttons) of a Qt event in the layer's terms,
// and the layer's modifiers as Qt's: one table both ways.
TShiftState ShiftOf(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons = {});
Qt::KeyboardModifiers ModifiersOf(TShiftState shift);
// A window-wide or picture button's key, such as Alt+L.
QKeySequence KeySequence(const TShortcut& key);
// A pointer position in whole client pixels: the nearest, a half away from
// zero (as Qt's own rounding does), one rule for a fractional scale.
TPoint PointOf(const QPointF& p);

// What every control peer does the same way, on its widget.
class TPeer : public IControlPeer {
public:
    explicit TPeer(QWidget* widget) : widget_(widget) {}
    ~TPeer() override;
    QWidget* Widget() const { return widget_; }
    void SetRect(const TRect& r) override;
    void SetText(const std::string&) override {}
    std::string Text() const override { return {}; }
    void SetAccessible(const std::string& name, const std::string& description) override;
    void SetCovered(bool covered) override;
    void SetToolTip(const std::string& text) override;
    void SetShortcut(const TShortcut&) override {}
    void SetFocusable(bool on) override;
    bool HasFocus() const override;
    void DescriptionChanged() override {}
    void ShowAt(TPoint) override {}
    void Hide() override;

private:
    // Null once Qt deleted the widget with its parent.
    QPointer<QWidget> widget_;
};

// A label's caption, shaped and drawn as QTextLayout draws it or, for the
// readouts' characters, copied from glyph pieces with the same pixels.
class TCaption final : public ICaptionPeer {
public:
    // pieces: may use glyph pieces (labels at form level).
    TCaption(const TFontSpec& font, bool pieces);
    TSize LayOut(const std::string& caption) override;
    void Paint(const TSurfaceView& surface, const TRect& rect, const TRect& clip, bool onFace) override;
    // Draws it at r with a painter, over the face colour.
    void PaintOn(QPainter& painter, const QRect& r, const QColor& face) const;
    // Off: every caption is shaped and drawn by QTextLayout.
    void SetGlyphPieces(bool on);
    // Paint copies the pieces straight into the surface (no painter).
    bool CanPaintDirect() const;
    QSize Extent() const { return extent_; }

private:
    void LayOutText();
    bool LayOutPieces();
    void Shape() const;
    QString caption_;
    QFont font_;
    QColor color_;
    QSize extent_;
    bool glyphPieces_;
    mutable std::unique_ptr<QTextLayout> layout_;
    mutable bool shaped_ = false;
    QSizeF textBounds_;
    TPiecedCaption pieces_;
    bool direct_ = false;
    QRgb face_ = 0; // of the pieces
    TGlyphPieces* glyphs_ = nullptr;
};

// The native window of a form.
class TWindow final : public QWidget, public IWindowPeer {
    Q_OBJECT
public:
    explicit TWindow(TForm& form);
    TForm& Form() const { return form_; }
    const QImage& Surface() const { return surface_; }

    void SetName(const std::string& name) override { setObjectName(ToQt(name)); }
    void SetTitle(const std::string& title) override { setWindowTitle(ToQt(title)); }
    void SetFont(const TFontSpec& font) override;
    void SetClientSize(TSize size) override { resize(size.Width, size.Height); }
    TSize ClientSize() const override { return {width(), height()}; }
    void Show() override;
    void Hide() override { hide(); }
    bool Visible() const override { return isVisible(); }
    void Close() override { close(); }
    void SurfaceReplaced() override;
    void Present(const std::vector<TRect>& rects) override;
    std::unique_ptr<IControlPeer> CreateControl(const TControlSpec& c, IControlPeer* parent,
                                                TControl& control) override;
    std::unique_ptr<IControlPeer> CreateDrawingArea(TDrawingArea& area) override;
    std::unique_ptr<IControlPeer> CreateKeyCursor() override;
    void SetTabOrder(IControlPeer& a, IControlPeer& b) override;
    void SetAccessibleDescription(const std::string& text) override;
    void Announce(const std::string& text) override;
    void AddShortcut(const TShortcut& key, int id) override;
    void CopyImage(const TSurfaceView& image) override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void MouseEvent(QMouseEvent* e, bool press);
    // The window's description, given to screen readers once it is shown.
    QString description_;
    // What the screen last showed of the surface under each child widget
    // that Qt paints: where the surface there is still the same, an update
    // of the rectangle would repaint the child (a push button lays out its
    // caption again) to the same pixels, so a flush leaves it out.
    struct TShownUnder {
        QPointer<QWidget> Child;
        QRect Rect;
        QImage Pixels;
    };
    std::vector<TShownUnder> shownUnder_;
    void KeepShownUnderChildren(const QRegion& painted);
    bool ShownUnchanged(const TShownUnder& shown) const;
    // The region in fewer rectangles, covering a few more pixels.
    static QRegion Merged(const QRegion& region);

    TForm& form_;
    QImage surface_; // over the form's pixels
    bool shownOnce_ = false;
    bool remapping_ = false; // mapped anew to come back (Wayland)
};

// Labels and shapes: at form level a widget of the control's extent for
// assistive technology that paints nothing (the surface under it shows); in
// a group box a widget that paints the caption itself. Both are transparent
// for the mouse: the window gets the events and its form decides which
// control they belong to, as on every backend.
class TLabelWidget final : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ Caption)
public:
    TLabelWidget(QWidget* parent, bool boxed, const TFontSpec& font, const QString& caption);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    // Boxed only: the caption is drawn here.
    TCaption* Glyphs() const { return glyphs_.get(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString caption_;
    std::unique_ptr<TCaption> glyphs_;
};

class TShapeWidget final : public QWidget {
    Q_OBJECT
public:
    TShapeWidget(QWidget* parent, bool boxed, TColor brush, TColor pen);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool boxed_;
    TColor brush_, pen_;
};

class TEditWidget final : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

protected:
    bool event(QEvent* e) override;
    // Without the selection changes that entering and leaving make (see TFocusMove).
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
};

// Drawn as the layouts were designed: an etched frame whose top line runs
// through the middle of the caption, children placed from the box's corner.
class TGroupBoxWidget final : public QGroupBox {
    Q_OBJECT
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent*) override;
};

// A drawing area for assistive technology and the keyboard.
class TDrawingAreaWidget final : public QWidget {
    Q_OBJECT
public:
    TDrawingAreaWidget(TWindow* window, TDrawingArea& area);
    TDrawingArea& Area() const { return area_; }
    void Place();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    TDrawingArea& area_;
};

class TKeyCursorWidget final : public QWidget {
    Q_OBJECT
public:
    explicit TKeyCursorWidget(QWidget* window);
    void ShowAt(QPoint client);

protected:
    void paintEvent(QPaintEvent*) override;
};

// For the tests of this backend and the benchmarks: the Qt widgets behind
// the layer's objects.
TWindow* Widget(const TForm& form);
QWidget* Widget(const TControl& control);
// A label's caption, at form level or in a group box.
TCaption* Glyphs(const TLabel& label);

namespace Access {
// Registers the accessible interfaces of the widgets and what is passed on
// to the screen reader; done once, at start.
void Install();
void Name(QWidget* control, const QString& name, const QString& description = {});
void CaptionChanged(QWidget* label);
void DescriptionChanged(QWidget* area);
void Announce(QWidget* form, const QString& text);
void SetCovered(QWidget* control, bool covered);

// While one exists, changes of a text box's selection are not passed on: a
// box selects its text when Tab enters it and drops the selection when the
// focus leaves, and the screen reader, which reads the selection with the
// focus, would say the value twice and "no seleccionado" for the box left.
class TFocusMove {
public:
    TFocusMove();
    ~TFocusMove();
    TFocusMove(const TFocusMove&) = delete;
    TFocusMove& operator=(const TFocusMove&) = delete;
};
} // namespace Access

// Around the construction of the QApplication, where Qt opens its platform (the
// display). Qt's messages meanwhile are held and passed on once it is open, so a
// display that works prints what it printed before. When none can be opened (no
// display that answers, or QT_QPA_PLATFORM names a plugin that is not there) Qt
// would abort with advice to reinstall; instead one line of ours names the
// variables found and what to do, and the process ends with status 1.
class TPlatformStart {
public:
    TPlatformStart();
    ~TPlatformStart();
    TPlatformStart(const TPlatformStart&) = delete;
    TPlatformStart& operator=(const TPlatformStart&) = delete;

    // That line, from the present environment (without the newline).
    static std::string NoDisplayLine();
};

} // namespace QtBackend
} // namespace Platform
