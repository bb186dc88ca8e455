// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// How the lens window writes a worked-out number (the image's distance and
// height): the window's readouts and what a screen reader is told of the
// bench both take their digits from here.
#pragma once

#include "Platform/Runtime/Convert.h"
#include "Platform/Runtime/Extended.h"

#include <string>

// Two decimals, right-aligned to 8 characters (see Runtime::FormatFixed82).
inline std::string LensReadout(Runtime::Extended value, char separator)
{
    return Runtime::FormatFixed82(value, separator);
}
