#include "Test/Start.h"

#include "Lente/Lens.h"
#include "Platform/Application.h"
#include "Polar/Elips.h"
#include "Test/Ppl.h"

#include <QApplication>

#include <cstdio>
#include <exception>

void CreateForms(Platform::TApplication& app)
{
    Ppl = app.CreateForm<TPpl>();
    Lens = app.CreateForm<TLens>();
    Elips = app.CreateForm<TElips>();
}

int OpticaMain(int argc, char** argv)
{
    QApplication qt(argc, argv);
    try {
        Platform::TApplication app;
        CreateForms(app);
        return app.Run();
    } catch (const std::exception& e) {
        // A layout that cannot be built: nothing to show a window with.
        std::fprintf(stderr, "optica: %s\n", e.what());
        return 1;
    }
}
