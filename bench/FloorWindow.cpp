// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The start-up floor: the least a Qt Widgets program with a window like the
// launcher does (427 x 273 client, one button). With
// OPTICA_REPORT_FIRST_PAINT=1 it prints the monotonic time of its first
// frame, as optica does, and keeps running until it is ended.
#include <QApplication>
#include <QPushButton>
#include <QWidget>

#include <chrono>
#include <cstdio>

namespace {

class TFloorWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        if (reported_ || qEnvironmentVariableIntValue("OPTICA_REPORT_FIRST_PAINT") != 1)
            return;
        reported_ = true;
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::printf(
            "first-paint %lld\n",
            static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
        std::fflush(stdout);
    }

private:
    bool reported_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TFloorWindow window;
    window.setWindowTitle("floor");
    window.resize(427, 273);
    QPushButton button("&Fin", &window);
    button.setGeometry(320, 208, 89, 33);
    QObject::connect(&button, &QPushButton::clicked, &app, &QApplication::quit);
    window.show();
    return app.exec();
}
