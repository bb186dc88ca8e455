// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
#include "Test/Start.h"

#include "Lente/Lens.h"
#include "Platform/Application.h"
#include "Polar/Elips.h"
#include "Test/Ppl.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <exception>
#include <optional>

void CreateForms(Platform::TApplication& app)
{
    Ppl = app.CreateForm<TPpl>();
    Lens = app.CreateForm<TLens>();
    Elips = app.CreateForm<TElips>();
}

int OpticaMain(int argc, char** argv)
{
    std::optional<QApplication> qt;
    {
        const Platform::TPlatformStart start;
        qt.emplace(argc, argv);
    }
    try {
        Platform::TApplication app;
        app.SetIcon(":/icons/optica.png");
        CreateForms(app);
        // For the start-up benchmark: the steady-clock time of the launcher's first frame.
        if (qEnvironmentVariableIntValue("OPTICA_REPORT_FIRST_PAINT") == 1)
            Ppl->OnFirstPaint([] {
                const auto now = std::chrono::steady_clock::now().time_since_epoch();
                std::printf("first-paint %lld\n",
                            static_cast<long long>(
                                std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
                std::fflush(stdout);
            });
        return app.Run();
    } catch (const std::exception& e) {
        // A layout that cannot be built: nothing to show a window with.
        std::fprintf(stderr, "optica: %s\n", e.what());
        return 1;
    }
}
