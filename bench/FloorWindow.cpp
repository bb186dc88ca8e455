// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The start-up floor: the least a Qt Widgets program with a window like the
// launcher does (427 x 273 client, one button). With
// OPTICA_REPORT_FIRST_PAINT=1 it prints the monotonic time of its first
// frame, as optica does, and keeps running until it is ended.
#include "FirstPaint.h"

#include <QApplication>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Bench::TFloorWindow window;
    window.setWindowTitle("floor");
    window.resize(427, 273);
    QPushButton button("&Fin", &window);
    button.setGeometry(320, 208, 89, 33);
    QObject::connect(&button, &QPushButton::clicked, &app, &QApplication::quit);
    window.show();
    return app.exec();
}
