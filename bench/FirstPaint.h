// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// What the start-up floors print at their first frame, as optica does when
// OPTICA_REPORT_FIRST_PAINT=1: "first-paint <steady-clock ns>".
#pragma once

#include <QWidget>
#include <QtGlobal>

#include <chrono>
#include <cstdio>

namespace Bench {

// Prints the line once, at the first call, if the variable asks for it.
inline void ReportFirstPaint(bool& reported)
{
    if (reported || qEnvironmentVariableIntValue("OPTICA_REPORT_FIRST_PAINT") != 1)
        return;
    reported = true;
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::printf("first-paint %lld\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    std::fflush(stdout);
}

// A floor's window: it reports its first frame.
class TFloorWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { ReportFirstPaint(reported_); }

private:
    bool reported_ = false;
};

} // namespace Bench
