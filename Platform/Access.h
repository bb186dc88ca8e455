// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// What assistive technology (a screen reader, through Qt's accessibility and
// AT-SPI) sees of the layer's windows: forms as windows named by their title,
// labels as text that announces its changes, and drawing areas that stand for
// what a handler drew on the surface, with a description computed when asked.
// None of it paints a pixel or takes a mouse event.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>

namespace Platform {

class TForm;

namespace Access {

// The language of every text of the program, for screen readers that pick
// their voice by it (the numbers still follow the user's locale).
inline constexpr const char* Language = "es";

// Registers the accessible interfaces of the layer's controls and what is
// passed on to the screen reader; the application does it once, at start.
void Install();

// The accessible name (and, when given, description) of a control.
void Name(QWidget* control, const QString& name, const QString& description = {});

// A label's caption changed: an active screen reader is told its new name.
void CaptionChanged(QWidget* label);

// The description of a drawing area may have changed.
void DescriptionChanged(QWidget* area);

// Has a screen reader say `text` now, whatever has the focus: Orca 43 speaks
// neither name nor description changes of labels and drawings, but it speaks
// a notification as it appears. The form holds the notification.
void Announce(QWidget* form, const QString& text);

// A control that a drawing covers stays, but screen readers no longer see it
// (flat review read the lens window's hints under the bench drawing).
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

// A part of a form's surface that handlers draw on, for assistive technology
// only: it covers the drawing's rectangle, paints nothing and lets every mouse
// event through to what lies under it. Its description is computed when a
// screen reader asks.
class TDrawingArea : public QWidget {
    Q_OBJECT
public:
    using TPlace = std::function<QRect()>;
    using TDescribe = std::function<std::string()>;

    // place: the drawing's rectangle in client coordinates, asked again at
    // every show and resize of the form, since layouts follow the client size.
    TDrawingArea(TForm* form, const QString& name, TPlace place, TDescribe describe);
    QString Description() const { return QString::fromStdString(describe_()); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TPlace place_;
    TDescribe describe_;
};

// The keyboard's pointer over a form: a small mark centred on a client point,
// drawn on the screen above the surface and never into it, transparent for
// the mouse. Hidden until shown at a point.
class TKeyCursor : public QWidget {
    Q_OBJECT
public:
    explicit TKeyCursor(TForm* form);
    void ShowAt(QPoint client);

protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace Platform
