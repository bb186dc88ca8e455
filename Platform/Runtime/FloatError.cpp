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

void ClearFloatFlags()
{
    std::feclearexcept(FE_ALL_EXCEPT);
    ClearExtendedFlags();
}

// The double arithmetic's faults are the processor's; those of the extended
// type are its own on the software path.
int FloatFlags() { return std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID) | ExtendedFlags(); }

void RaiseFloatFlags()
{
    const int raised = FloatFlags();
    ClearFloatFlags();
    if (raised & FE_OVERFLOW)
        throw EOverflow();
    if (raised & FE_DIVBYZERO)
        throw EZeroDivide();
    if (raised & FE_INVALID)
        throw EInvalidOp();
}

} // namespace Runtime
