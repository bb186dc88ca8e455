// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The double functions whose results reach a readout, a pixel or a
// description, done the same on every target: correctly rounded by GNU MPFR at
// 53 bits with the double exponent range and subnormals. The C libraries'
// sin, cos and atan2 differ in the last bit for many arguments (glibc and
// musl among them), so no C library decides a digit.
//
// A NaN from operands that are not NaN (the sine or cosine of an infinity)
// sets FaultInvalid in the software flags (FloatError.h), which are read on
// every target, with or without the processor's flags. Nothing else they do
// is a fault.
#pragma once

namespace Runtime {

double SinDouble(double x);
double CosDouble(double x);
double Atan2Double(double y, double x);

} // namespace Runtime
