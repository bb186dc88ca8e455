// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// Program start, callable without main() so that tests and tools can create
// the three windows.
#pragma once

#include "Platform/Backend.h"

namespace Platform {
class TApplication;
}

// The optional abilities of a backend the program uses: the picture copy and
// its Ctrl+C, the launcher's keys and tooltips, what screen readers are told,
// the keyboard's pointer, the captions' glyphs, the animation's timer, the icon.
Platform::TAbilities ProgramAbilities();

// Creates Ppl (the main window), Lens and Elips, in that order.
void CreateForms(Platform::TApplication& app);

// Creates Lens and Elips, in that order, where they are not yet there.
void CreateExperimentForms(Platform::TApplication& app);

// The whole program: application object, windows, event loop.
int OpticaMain(int argc, char** argv);
