// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The program's start in the browser: as OpticaMain, but the page's event
// loop runs after main has returned, so the application outlives main.
#include "Lente/Lens.h"
#include "Platform/Application.h"
#include "Polar/Elips.h"
#include "Test/Ppl.h"
#include "Test/Start.h"

#include <cstdio>
#include <exception>
#include <memory>

namespace {
void ReportNoWindow(const std::exception& e) { std::fprintf(stderr, "optica: %s\n", e.what()); }
} // namespace

int main(int argc, char** argv)
{
    static std::unique_ptr<Platform::TApplication> app;
    try {
        app = std::make_unique<Platform::TApplication>(Platform::MakeBackend(argc, argv));
        app->SetIcon(":/icons/optica.png");
        Ppl = app->CreateForm<TPpl>();
        // The experiment windows are built once the launcher's first frame is
        // on the page (and at the latest when a launcher button asks for one).
        Ppl->OnFirstPaint([] {
            app->Post([] {
                try {
                    CreateExperimentForms(*app);
                } catch (const std::exception& e) {
                    ReportNoWindow(e);
                    app->Exit(1);
                }
            });
        });
        return app->Run();
    } catch (const std::exception& e) {
        ReportNoWindow(e);
        return 1;
    }
}
