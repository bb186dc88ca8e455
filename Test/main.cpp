// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
#include "Test/Start.h"

int main(int argc, char** argv) { return OpticaMain(argc, argv); }
