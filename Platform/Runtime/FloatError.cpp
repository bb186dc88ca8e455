// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
#include "Platform/Runtime/FloatError.h"

#include "Platform/Runtime/Extended.h"

#include <cfenv>

namespace Runtime {

EConvertError::EConvertError(const std::string& text)
    : EError("'" + text + "' is not a valid floating point value")
{
}

namespace {
thread_local int SoftwareFlags = 0;
} // namespace

void SetSoftwareFlags(int faults) { SoftwareFlags |= faults; }

#if OPTICA_FLAGS_SOFTWARE

bool HardwareFloatFlags() { return false; }
void ClearFloatFlags()
{
    SoftwareFlags = 0;
    ClearExtendedFlags();
}
int FloatFlags() { return SoftwareFlags | ExtendedFlags(); }

#else

bool HardwareFloatFlags() { return true; }
void ClearFloatFlags()
{
    std::feclearexcept(FE_ALL_EXCEPT);
    SoftwareFlags = 0;
    ClearExtendedFlags();
}
// The double arithmetic's faults are the processor's; those of the extended
// type are its own on the software path.
int FloatFlags()
{
    const int hardware = std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID);
    return (hardware & FE_OVERFLOW ? FaultOverflow : 0) | (hardware & FE_DIVBYZERO ? FaultZeroDivide : 0) |
           (hardware & FE_INVALID ? FaultInvalid : 0) | SoftwareFlags | ExtendedFlags();
}

#endif

void RaiseFloatFlags()
{
    const int raised = FloatFlags();
    ClearFloatFlags();
    if (raised & FaultOverflow)
        throw EOverflow();
    if (raised & FaultZeroDivide)
        throw EZeroDivide();
    if (raised & FaultInvalid)
        throw EInvalidOp();
}

} // namespace Runtime
