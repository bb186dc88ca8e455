// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
#include "Platform/Runtime/DoubleMath.h"

#include "Platform/Runtime/FloatError.h"

#include <cfenv>
#include <cmath>
#include <limits>
#include <mpfr.h>

namespace Runtime {

namespace {

// 2^-1074, the smallest subnormal double, is 0.1 * 2^-1073 for MPFR; the
// largest finite double is below 2^1024.
constexpr mpfr_exp_t MinExponent = -1073;
constexpr mpfr_exp_t MaxExponent = 1024;

// MPFR's own conversions from and to double scale by powers of two in double
// arithmetic (mpfr_set_d of 1e298 raises the processor's overflow flag): the
// processor's flags are left as they were.
class TKeepHardwareFlags {
public:
#if OPTICA_FLAGS_SOFTWARE
    TKeepHardwareFlags() = default;
#else
    TKeepHardwareFlags() { std::fegetexceptflag(&saved_, FE_ALL_EXCEPT); }
    ~TKeepHardwareFlags() { std::fesetexceptflag(&saved_, FE_ALL_EXCEPT); }
    TKeepHardwareFlags(const TKeepHardwareFlags&) = delete;
    TKeepHardwareFlags& operator=(const TKeepHardwareFlags&) = delete;

private:
    std::fexcept_t saved_;
#endif
};

// A 53-bit MPFR number over storage of its own (two limbs hold it with 32-bit
// limbs as well as with 64-bit ones).
struct TNumber {
    TNumber() { mpfr_custom_init_set(m, MPFR_ZERO_KIND, 0, 53, limbs); }
    explicit TNumber(double v) : TNumber() { mpfr_set_d(m, v, MPFR_RNDN); }
    TNumber(const TNumber&) = delete;
    TNumber& operator=(const TNumber&) = delete;
    mp_limb_t limbs[2] = {};
    mpfr_t m;
};
static_assert(sizeof(mp_limb_t) * 8 * 2 >= 53);

// One correct rounding to a double. The thread's exponent range is the
// extended type's at other times (Extended.cpp), and is given back.
template <class F>
double Rounded(bool operandNaN, F&& op)
{
    if (operandNaN)
        return std::numeric_limits<double>::quiet_NaN();
    [[maybe_unused]] const TKeepHardwareFlags keep;
    const mpfr_exp_t emin = mpfr_get_emin(), emax = mpfr_get_emax();
    mpfr_set_emin(MinExponent);
    mpfr_set_emax(MaxExponent);
    TNumber r;
    int t = op(r.m);
    t = mpfr_subnormalize(r.m, t, MPFR_RNDN);
    double d;
    if (mpfr_nan_p(r.m)) {
        SetSoftwareFlags(FaultInvalid);
        d = std::numeric_limits<double>::quiet_NaN();
    } else {
        d = mpfr_get_d(r.m, MPFR_RNDN);
    }
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
    return d;
}

template <class F>
double Unary(double a, F&& f)
{
    return Rounded(std::isnan(a), [&](mpfr_ptr r) {
        const TNumber x(a);
        return f(r, x.m);
    });
}

} // namespace

double SinDouble(double x)
{
    return Unary(x, [](mpfr_ptr r, mpfr_srcptr v) { return mpfr_sin(r, v, MPFR_RNDN); });
}

double CosDouble(double x)
{
    return Unary(x, [](mpfr_ptr r, mpfr_srcptr v) { return mpfr_cos(r, v, MPFR_RNDN); });
}

double Atan2Double(double y, double x)
{
    return Rounded(std::isnan(y) || std::isnan(x), [&](mpfr_ptr r) {
        const TNumber a(y), b(x);
        return mpfr_atan2(r, a.m, b.m, MPFR_RNDN);
    });
}

} // namespace Runtime
