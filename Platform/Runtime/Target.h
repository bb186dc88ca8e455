// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// What the readouts assume of the compiler and the processor, checked while
// compiling: a build for another target stops here instead of showing other
// digits.
#pragma once

#include <limits>

// Text to number, the floating-point faults and every rounding to a readout or
// a pixel are worked out in the x87 80-bit format (64-bit mantissa, 15-bit
// exponent). A long double that is a plain double (ARM, or x86 with
// -mlong-double-64) or a 128-bit quad would round the last digits elsewhere.
static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "optica needs the x87 80-bit long double (x86-64 with GCC or clang): "
              "its readouts are computed in that format");

// 128-bit integers hold exact products of 64-bit coordinates (the line walker)
// and the hundredths of a readout.
#ifndef __SIZEOF_INT128__
#error "optica needs the compiler's __int128 (GCC or clang on x86-64)"
#endif

// GNU inline assembly keeps a result from being moved past the check of the
// floating-point flags.
#ifndef __GNUC__
#error "optica needs GNU C inline assembly (GCC or clang)"
#endif
