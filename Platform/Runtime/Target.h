// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// What the readouts assume of the compiler and the processor, checked while
// compiling, and which way the extended arithmetic is done.
#pragma once

#include <cfloat>

// Text to number, the floating-point faults and every rounding to a readout or
// a pixel are worked out in the x87 80-bit format (64-bit significand, 15-bit
// exponent). Where long double is that format (x86-64) it is used as it is;
// where it is a plain double (ARM 32, x86 with -mlong-double-64) or a 128-bit
// quad (arm64) the same format is done in software (Extended.h), and so it is
// when the build asks for it with OPTICA_SOFT_EXTENDED=1.
#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
#define OPTICA_LONG_DOUBLE_IS_X87 1
#else
#define OPTICA_LONG_DOUBLE_IS_X87 0
#endif

#if !OPTICA_LONG_DOUBLE_IS_X87 || (defined(OPTICA_SOFT_EXTENDED) && OPTICA_SOFT_EXTENDED)
#define OPTICA_EXTENDED_SOFTWARE 1
#else
#define OPTICA_EXTENDED_SOFTWARE 0
#endif

// Where the processor keeps no floating-point status flags (WebAssembly:
// fetestexcept always answers 0) every fault is detected in software: by the
// software extended type and by the double functions of DoubleMath.h, which
// is all the arithmetic a checked computation does. OPTICA_SOFT_FLAGS=1 asks
// for that on a processor with flags too; the x87 type raises only hardware
// flags, so the software flags need the software extended type.
#if defined(__wasm__) || (defined(OPTICA_SOFT_FLAGS) && OPTICA_SOFT_FLAGS)
#define OPTICA_FLAGS_SOFTWARE 1
#else
#define OPTICA_FLAGS_SOFTWARE 0
#endif
#if OPTICA_FLAGS_SOFTWARE && !OPTICA_EXTENDED_SOFTWARE
#error "the software fault flags need the software extended type (OPTICA_SOFT_EXTENDED=1)"
#endif

// 128-bit integers hold exact products of 64-bit coordinates (the line walker)
// and the hundredths of a readout.
#ifndef __SIZEOF_INT128__
#error "optica needs the compiler's __int128 (GCC or clang)"
#endif

// GNU inline assembly keeps a result from being moved past the check of the
// floating-point flags.
#ifndef __GNUC__
#error "optica needs GNU C inline assembly (GCC or clang)"
#endif
