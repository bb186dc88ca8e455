// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// Conversions between numbers and the texts the user types and reads, and the
// single rounding rule for every float-to-pixel step.
#pragma once

#include "Platform/Runtime/Extended.h"

#include <cstdint>
#include <string>

namespace Runtime {

// Text to number: blanks (spaces) around are ignored; an optional sign; digits
// with at most one decimal separator, which must be `separator`; an optional
// exponent (E or e, optional sign, digits). Anything else raises EConvertError
// with the text exactly as given. The result keeps extended precision.
Extended TextToFloat(const std::string& text, char separator);

// Stores an extended value in a 64-bit field: EOverflow beyond its range,
// underflow quietly gives zero or a denormal.
double StoreDouble(Extended value);

// TextToFloat followed by StoreDouble: what reading an edit box into a
// 64-bit field does.
double ReadDouble(const std::string& text, char separator);

// "%8.2f": reduced to 18 significant digits, rounded at the second decimal
// with halves away from zero, no sign on a value that rounds to zero,
// right-aligned to at least 8 characters, `separator` as decimal point, no
// thousands separators; magnitudes from 1e18 on in the form 1E20.
std::string FormatFixed82(Extended value, char separator);

// Integers as plain decimal text.
std::string IntToStr(int64_t value);

// Nearest integer, ties to even (2.5 -> 2, 3.5 -> 4). NaN or a value beyond
// the 64-bit integer range raises EInvalidOp.
int64_t RoundEven(Extended value);

// Clamps a 64-bit offset into the 32-bit range, for values that are drawn.
int32_t SaturateInt32(int64_t value);

// Round to even and store in a 32-bit field (saturated at the range ends).
inline int32_t RoundPixel(Extended value) { return SaturateInt32(RoundEven(value)); }

} // namespace Runtime
