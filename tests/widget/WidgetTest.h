// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// Shared by the widget tests: one QApplication on the offscreen platform and
// one TApplication whose error report records instead of showing a box.
#pragma once

#include "Platform/Application.h"
#include "Platform/Canvas.h"
#include "Platform/Form.h"
#include "Platform/Qt/QtBackend.h"

#include <QString>

#include <vector>

namespace WidgetTest {

// Texts the error report received, oldest first.
std::vector<QString>& Errors();

// Colour of a surface pixel, 0xRRGGBB.
Platform::TColor PixelAt(const Platform::TForm& form, int x, int y);

// Runs the event loop briefly so that posted events (updates, shows) are handled.
void Settle();

} // namespace WidgetTest
