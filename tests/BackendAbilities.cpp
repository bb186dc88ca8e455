// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The optional abilities the program uses, each against the backend this
// program links: one it leaves out would be a feature gone without a word.
#include "Platform/Backend.h"
#include "Test/Start.h"

#include <cstdio>

int main(int argc, char** argv)
{
    const std::unique_ptr<Platform::IBackend> backend = Platform::MakeBackend(argc, argv);
    const Platform::TAbilities missing = backend->Abilities().Missing(ProgramAbilities());
    for (Platform::TAbility a : missing.List())
        std::printf("the backend lacks %s, which the program uses\n", Platform::AbilityName(a));
    if (missing.Empty())
        std::printf("the backend has the %zu abilities the program uses\n", ProgramAbilities().List().size());
    return missing.Empty() ? 0 : 1;
}
