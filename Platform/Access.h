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

// Registers the accessible interfaces of the layer's controls; once is enough.
void Install();

// The accessible name (and, when given, description) of a control.
void Name(QWidget* control, const QString& name, const QString& description = {});

// A label's caption changed: an active screen reader is told its new name.
void CaptionChanged(QWidget* label);

// The description of a drawing area may have changed.
void DescriptionChanged(QWidget* area);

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
