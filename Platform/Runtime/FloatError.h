// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// Run-time errors of the program: a text that is not a number and the three
// floating-point faults. The handler guard of the windowing layer shows
// Message() in the error report.
#pragma once

#include "Platform/Runtime/Target.h"

#include <stdexcept>
#include <string>
#include <type_traits>

namespace Runtime {

class EError : public std::runtime_error {
public:
    explicit EError(const std::string& message) : std::runtime_error(message), message_(message) {}
    // The whole message; what() stops at a NUL the typed text may hold.
    const std::string& Message() const { return message_; }

private:
    std::string message_;
};

// "'%s' is not a valid floating point value", with the text as typed.
class EConvertError : public EError {
public:
    explicit EConvertError(const std::string& text);
};

class EMathError : public EError {
public:
    using EError::EError;
};

class EInvalidOp : public EMathError {
public:
    EInvalidOp() : EMathError("Invalid floating point operation") {}
};

class EZeroDivide : public EMathError {
public:
    EZeroDivide() : EMathError("Floating point division by zero") {}
};

class EOverflow : public EMathError {
public:
    EOverflow() : EMathError("Floating point overflow") {}
};

// The faults a computation can raise, as FloatFlags() reports them.
inline constexpr int FaultOverflow = 1;
inline constexpr int FaultZeroDivide = 2;
inline constexpr int FaultInvalid = 4;

// Faults are detected through floating-point status flags: the processor's
// (x87 and SSE) where it has them and the build does not ask for software ones
// (Target.h), and those set in software by the software extended type and by
// the double functions (DoubleMath.h). Clear them, compute, then raise the
// first fault found. Underflow and inexact results are never faults.
void ClearFloatFlags();
// FaultOverflow, FaultZeroDivide and FaultInvalid as raised since the last clear.
int FloatFlags();
// Sets faults found in software; they count until the next clear.
void SetSoftwareFlags(int faults);
// Whether the processor's flags are read (false: only the software ones).
bool HardwareFloatFlags();
// Throws EOverflow, EZeroDivide or EInvalidOp when the matching flag is set
// since the last ClearFloatFlags(), and clears the flags. The flags do not keep
// their order; overflow and division by zero are what usually comes first
// (inf - inf or inf * 0 then sets "invalid" as a consequence), so they win.
void RaiseFloatFlags();

// Runs f with fresh flags and raises any fault it left.
template <class F>
auto FloatChecked(F&& f) -> decltype(f())
{
    ClearFloatFlags();
    if constexpr (std::is_void_v<decltype(f())>) {
        f();
        RaiseFloatFlags();
    } else {
        auto result = f();
        // The compiler knows nothing of the status flags and may sink a pure
        // computation past the check: make the result exist first.
        asm volatile("" : : "g"(&result) : "memory");
        RaiseFloatFlags();
        return result;
    }
}

} // namespace Runtime
