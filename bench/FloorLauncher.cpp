// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The start-up floor with the launcher's content, in plain Qt Widgets: a
// window of the launcher's client size (427 x 273) and title, its font, two
// picture tool buttons with the launcher's two pictures, the bold red "&Fin"
// push button, and the program's 256 px window icon, the pictures read with
// their format named. With OPTICA_REPORT_FIRST_PAINT=1 it prints the
// monotonic time of its first frame, as optica does, and keeps running until
// it is ended.
#include "FirstPaint.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QImageReader>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

namespace {

QPixmap Read(const char* path)
{
    QImageReader reader(QString::fromLatin1(path), "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

QFont Arial16(bool bold)
{
    QFont font("Arial");
    font.setPixelSize(16);
    font.setBold(bold);
    return font;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QFont::insertSubstitution("Arial", "Liberation Sans");
    QApplication::setWindowIcon(QIcon(Read(":/icons/optica.png")));

    Bench::TFloorWindow window;
    window.setWindowTitle(QStringLiteral("Simulación de experimentos    ZOLT  1999"));
    window.setFont(Arial16(false));
    window.resize(427, 273);
    const char* pictures[] = {":/pictures/lente.png", ":/pictures/polar.png"};
    for (int i = 0; i < 2; ++i) {
        auto* button = new QToolButton(&window);
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(32 + 128 * i, 24, 97, 65);
        const QPixmap picture = Read(pictures[i]);
        button->setIcon(QIcon(picture));
        button->setIconSize(picture.size());
    }
    auto* fin = new QPushButton("&Fin", &window);
    fin->setGeometry(320, 208, 89, 33);
    fin->setAutoDefault(false);
    fin->setFont(Arial16(true));
    QPalette palette = fin->palette();
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(role, Qt::red);
    fin->setPalette(palette);
    QObject::connect(fin, &QPushButton::clicked, &app, &QApplication::quit);
    window.show();
    return app.exec();
}
