// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// How the ellipsometer window writes a result (a Stokes parameter, an
// amplitude, a phase in degrees): the window's readouts and what a screen
// reader is told of its drawings both take their digits from here.
#pragma once

#include "Platform/Runtime/Convert.h"
#include "Platform/Runtime/Extended.h"

#include <string>

// Two decimals, right-aligned to 8 characters (see Runtime::FormatFixed82).
inline std::string ElipsReadout(Runtime::Extended value, char separator)
{
    return Runtime::FormatFixed82(value, separator);
}
