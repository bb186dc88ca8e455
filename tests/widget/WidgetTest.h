// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// Shared by the widget tests: one QApplication on the offscreen platform and
// one TApplication whose error report records instead of showing a box.
#pragma once

#include "Platform/Application.h"
#include "Platform/Canvas.h"
#include "Platform/Form.h"
#include "Platform/Qt/QtBackend.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <vector>

namespace WidgetTest {

// What a window made by a test is made with: the shared application's backend and guard.
inline Platform::TFormContext Context() { return Platform::TApplication::Instance().Context(); }

// The Qt window behind a form, and the Qt widget behind a control (its
// objectName is the control's name in the layout).
inline Platform::QtBackend::TWindow* Qt(const Platform::TForm* form)
{
    return Platform::QtBackend::Widget(*form);
}
inline Platform::QtBackend::TWindow* Qt(const Platform::TForm& form)
{
    return Platform::QtBackend::Widget(form);
}
template <class T = QWidget>
T* Qt(const Platform::TControl* control)
{
    return qobject_cast<T*>(Platform::QtBackend::Widget(*control));
}

// A copy of the form's surface as it is now.
inline QImage SurfaceImage(const Platform::TForm& form)
{
    return Platform::QtBackend::Wrap(form.Surface()).copy();
}

// Texts the error report received, oldest first.
std::vector<QString>& Errors();

// Colour of a surface pixel, 0xRRGGBB.
Platform::TColor PixelAt(const Platform::TForm& form, int x, int y);

// Runs the event loop briefly so that posted events (updates, shows) are handled.
void Settle();

} // namespace WidgetTest
