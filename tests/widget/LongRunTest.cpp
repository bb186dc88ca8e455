// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// A long session: 100,000 animation ticks of the ellipsometer and 100,000
// drag frames of the lens window, with the process's peak and resident memory
// read from /proc/self/status after a warm-up and at the end. Neither may grow
// by more than a few megabytes: a leak of even a hundred bytes a frame would
// show as tens of megabytes here.
#include "Lente/Lens.h"
#include "Polar/Elips.h"
#include "tests/widget/WidgetTest.h"

#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

using Platform::TApplication;

namespace {

// VmHWM or VmRSS in kB.
long StatusKb(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0)
            return std::stol(line.substr(key.size() + 1));
    return -1;
}

struct Memory {
    long hwm, rss;
};

Memory Now() { return {StatusKb("VmHWM"), StatusKb("VmRSS")}; }

constexpr long MarginKb = 4 * 1024;

// 100,000 unless OPTICA_LONGRUN_FRAMES says otherwise (to try a change quickly).
long Count()
{
    const char* v = std::getenv("OPTICA_LONGRUN_FRAMES");
    return v && *v ? std::atol(v) : 100000;
}

class LongRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        WidgetTest::Errors().clear();
        lens = std::make_unique<TLens>(WidgetTest::Context());
        lens->RunCreate();
        lens->Show();
        elips = std::make_unique<TElips>(WidgetTest::Context());
        elips->RunCreate();
        elips->Show();
        WidgetTest::Settle();
    }
    void TearDown() override
    {
        EXPECT_TRUE(WidgetTest::Errors().empty()) << WidgetTest::Errors().front().toStdString();
    }

    void Ticks(long n)
    {
        for (long i = 0; i < n; ++i) {
            TApplication::Instance().Dispatch([this] { elips->Timer1Timer(); });
            if (i % 100 == 0)
                QCoreApplication::processEvents();
        }
    }

    // Left-button moves of the object tip over both sides of the focus.
    void DragFrames(long n)
    {
        QWindow* w = WidgetTest::Qt(*lens)->windowHandle();
        for (long i = 0; i < n; ++i) {
            const QPoint p(402 - 20 - static_cast<int>(i % 350), 83 - 60 + static_cast<int>(i % 120));
            QTest::lastMouseTimestamp += 1;
            qt_handleMouseEvent(w, p, w->mapToGlobal(p), Qt::LeftButton, Qt::NoButton, QEvent::MouseMove, {},
                                QTest::lastMouseTimestamp);
            if (i % 100 == 0)
                QCoreApplication::processEvents();
        }
    }

    std::unique_ptr<TLens> lens;
    std::unique_ptr<TElips> elips;
};

} // namespace

TEST_F(LongRun, TicksAndDragFramesDoNotGrowMemory)
{
    // The quarter-wave experiment animates both panels and the trace.
    const char* const typed[] = {"1", "0", "0", "45", "90", "45"};
    Platform::TEdit* const boxes[] = {elips->edEx,     elips->edEy,    elips->edFase,
                                      elips->edAngPol, elips->edRetar, elips->edAngRet};
    for (int i = 0; i < 6; ++i)
        boxes[i]->SetText(typed[i]);
    TApplication::Instance().Dispatch([this] { elips->btRetardaClick(); });
    ASSERT_TRUE(elips->Animating);
    // Ticked by hand only, so that the count of frames is known.
    elips->Timer1->SetEnabled(false);

    QWindow* w = WidgetTest::Qt(*lens)->windowHandle();
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(402 + 100, 120));
    ASSERT_FALSE(lens->Bench.AwaitingFocus);

    // Warm-up: caches, fonts and the paint path are in place before measuring.
    Ticks(2000);
    DragFrames(2000);
    const Memory before = Now();

    const long n = Count();
    Ticks(n);
    DragFrames(n);
    const Memory after = Now();
    const std::string so = lens->etSo->Caption();
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(402 - 20 - static_cast<int>((n - 1) % 350), 100));

    std::printf(
        "long run: %ld ticks and %ld drag frames; VmHWM %ld -> %ld kB, VmRSS %ld -> %ld kB (margin %ld kB)\n",
        n, n, before.hwm, after.hwm, before.rss, after.rss, MarginKb);
    ASSERT_GT(before.hwm, 0);
    EXPECT_LE(after.hwm - before.hwm, MarginKb);
    EXPECT_LE(after.rss - before.rss, MarginKb);
    // The run did what it claims: the animation went on, the drag drew.
    EXPECT_EQ(elips->Label20->Caption(), std::to_string((2000 + n) * 9 / 10));
    EXPECT_EQ(so, std::to_string(20 + (n - 1) % 350));
}
