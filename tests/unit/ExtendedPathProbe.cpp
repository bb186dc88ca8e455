// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// Compiled by ExtendedPath.cmake with EXPECT_SOFTWARE 0 or 1: which path the
// extended arithmetic takes for the given compiler flags.
#include "Platform/Runtime/Extended.h"

static_assert(Runtime::ExtendedIsSoftware == (EXPECT_SOFTWARE != 0),
              "the extended arithmetic took the other path");
