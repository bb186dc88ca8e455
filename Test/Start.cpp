// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
#include "Test/Start.h"

#include "Lente/Lens.h"
#include "Platform/Application.h"
#include "Polar/Elips.h"
#include "Test/Ppl.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

Platform::TAbilities ProgramAbilities()
{
    using Platform::TAbility;
    return {TAbility::CopyImage, TAbility::WindowShortcuts, TAbility::ButtonShortcuts,
            TAbility::ToolTips,  TAbility::ScreenReader,    TAbility::KeyCursor,
            TAbility::Glyphs,    TAbility::TimerTicks,      TAbility::Icon};
}

void CreateForms(Platform::TApplication& app)
{
    Ppl = app.CreateForm<TPpl>();
    CreateExperimentForms(app);
}

void CreateExperimentForms(Platform::TApplication& app)
{
    if (!Lens)
        Lens = app.CreateForm<TLens>();
    if (!Elips)
        Elips = app.CreateForm<TElips>();
}

namespace {
// A layout that cannot be built: nothing to show a window with.
void ReportNoWindow(const std::exception& e) { std::fprintf(stderr, "optica: %s\n", e.what()); }
} // namespace

int OpticaMain(int argc, char** argv)
{
    // Opens the display (or says in one line that none answers, and ends).
    std::unique_ptr<Platform::IBackend> backend = Platform::MakeBackend(argc, argv);
    try {
        Platform::TApplication app(std::move(backend));
        app.SetIcon(":/icons/optica.png");
        Ppl = app.CreateForm<TPpl>();
        // The experiment windows take longer to build than the launcher to
        // show (their edit boxes and group boxes load their font): they are
        // built once the launcher's first frame is on the screen, and at the
        // latest when a launcher button asks for one of them.
        const char* reportFirstPaint = std::getenv("OPTICA_REPORT_FIRST_PAINT");
        const bool report = reportFirstPaint && std::strcmp(reportFirstPaint, "1") == 0;
        Ppl->OnFirstPaint([&app, report] {
            // For the start-up benchmark: the steady-clock time of the launcher's first frame.
            if (report) {
                const auto now = std::chrono::steady_clock::now().time_since_epoch();
                std::printf("first-paint %lld\n",
                            static_cast<long long>(
                                std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
                std::fflush(stdout);
            }
            app.Post([&app] {
                try {
                    CreateExperimentForms(app);
                } catch (const std::exception& e) {
                    ReportNoWindow(e);
                    app.Exit(1);
                }
            });
        });
        return app.Run();
    } catch (const std::exception& e) {
        ReportNoWindow(e);
        return 1;
    }
}
