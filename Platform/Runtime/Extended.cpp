// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
#include "Platform/Runtime/Extended.h"

#include "Platform/Runtime/FloatError.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>

#if OPTICA_EXTENDED_SOFTWARE
#include <mpfr.h>
#endif

namespace Runtime {

#if OPTICA_EXTENDED_SOFTWARE

namespace {

// The 64-bit significand is one limb of a full GMP on a 64-bit limb, two of
// mini-gmp's (its limb is an unsigned long, 32 bits on wasm32).
constexpr int LimbBits = static_cast<int>(sizeof(mp_limb_t) * 8);
constexpr int Limbs = 64 / LimbBits;
static_assert(LimbBits * Limbs == 64, "the significand must fill whole limbs");

struct TLimbs {
    mp_limb_t limb[Limbs];
};

TLimbs ToLimbs(uint64_t significand)
{
    TLimbs l;
    for (int i = 0; i < Limbs; ++i)
        l.limb[i] = static_cast<mp_limb_t>(significand >> (i * LimbBits));
    return l;
}

uint64_t FromLimbs(const TLimbs& l)
{
    uint64_t s = 0;
    for (int i = Limbs; i-- > 0;)
        s = (LimbBits == 64 ? 0 : s << (LimbBits % 64)) | static_cast<uint64_t>(l.limb[i]);
    return s;
}

constexpr mpfr_prec_t Precision = 64;
// 2^-16445, the smallest x87 subnormal, is 0.1 * 2^-16444 for MPFR; the
// largest finite value is below 2^16384.
constexpr mpfr_exp_t MinExponent = -16444;
constexpr mpfr_exp_t MaxExponent = 16384;

thread_local int Flags = 0;
thread_local bool RangeSet = false;

// MPFR's exponent range belongs to the thread.
void Ready()
{
    if (!RangeSet) {
        mpfr_set_emin(MinExponent);
        mpfr_set_emax(MaxExponent);
        RangeSet = true;
    }
}

// An MPFR view of a value, over its own significand; MPFR never writes to an
// operand.
struct TIn {
    explicit TIn(const Extended& v)
    {
        limbs = ToLimbs(v.Significand());
        mpfr_custom_init_set(m, v.Kind(), v.Exponent(), Precision, limbs.limb);
    }
    TLimbs limbs;
    mpfr_t m;
};

struct TOut {
    TOut()
    {
        limbs = ToLimbs(0);
        mpfr_custom_init_set(m, MPFR_ZERO_KIND, 0, Precision, limbs.limb);
    }
    TLimbs limbs;
    mpfr_t m;
};

Extended Pack(const mpfr_t m, const TLimbs& limbs)
{
    const int kind = mpfr_custom_get_kind(m);
    if (kind == MPFR_REGULAR_KIND || kind == -MPFR_REGULAR_KIND)
        return Extended::FromParts(kind, static_cast<int32_t>(mpfr_custom_get_exp(m)), FromLimbs(limbs));
    return Extended::FromParts(kind, 0, 0);
}

// One rounding to 64 bits and the x87 range, as the processor does it, and the
// faults it raised: overflow, an exact infinity from finite operands, or a NaN
// from operands that are not NaN.
template <class F>
Extended Rounded(bool operandNaN, F&& op)
{
    Ready();
    TOut r;
    mpfr_clear_flags();
    int t = op(r.m);
    t = mpfr_subnormalize(r.m, t, MPFR_RNDN);
    if (mpfr_overflow_p())
        Flags |= FaultOverflow;
    if (mpfr_divby0_p())
        Flags |= FaultZeroDivide;
    if (mpfr_nan_p(r.m) && !operandNaN)
        Flags |= FaultInvalid;
    return Pack(r.m, r.limbs);
}

template <class F>
Extended Unary(const Extended& a, F&& f)
{
    const TIn x(a);
    return Rounded(IsNaN(a), [&](mpfr_ptr r) { return f(r, x.m); });
}

template <class F>
Extended Binary(const Extended& a, const Extended& b, F&& f)
{
    const TIn x(a), y(b);
    return Rounded(IsNaN(a) || IsNaN(b), [&](mpfr_ptr r) { return f(r, x.m, y.m); });
}

bool Ordered(const Extended& a, const Extended& b)
{
    if (IsNaN(a) || IsNaN(b)) {
        Flags |= FaultInvalid;
        return false;
    }
    return true;
}

} // namespace

Extended::operator double() const
{
    // MPFR makes its NaN by a division that would raise "invalid" on the way;
    // the x87 stores a quiet NaN quietly.
    if (IsNaN(*this))
        return std::numeric_limits<double>::quiet_NaN();
    Ready();
    const TIn x(*this);
    const double d = mpfr_get_d(x.m, MPFR_RNDN);
    if (std::isinf(d) && !IsInf(*this))
        Flags |= FaultOverflow;
    return d;
}

#define OPTICA_BINARY(name, op)                                                                              \
    Extended name(const Extended& a, const Extended& b)                                                      \
    {                                                                                                        \
        return Binary(a, b,                                                                                  \
                      [](mpfr_ptr r, mpfr_srcptr x, mpfr_srcptr y) { return op(r, x, y, MPFR_RNDN); });      \
    }
OPTICA_BINARY(operator+, mpfr_add)
OPTICA_BINARY(operator-, mpfr_sub)
OPTICA_BINARY(operator*, mpfr_mul)
OPTICA_BINARY(operator/, mpfr_div)
OPTICA_BINARY(Atan2, mpfr_atan2)
#undef OPTICA_BINARY

#define OPTICA_UNARY(name, op)                                                                               \
    Extended name(const Extended& a)                                                                         \
    {                                                                                                        \
        return Unary(a, [](mpfr_ptr r, mpfr_srcptr x) { return op(r, x, MPFR_RNDN); });                      \
    }
OPTICA_UNARY(Sqrt, mpfr_sqrt)
OPTICA_UNARY(Sin, mpfr_sin)
OPTICA_UNARY(Cos, mpfr_cos)
OPTICA_UNARY(Tan, mpfr_tan)
OPTICA_UNARY(Asin, mpfr_asin)
OPTICA_UNARY(NearbyInt, mpfr_rint)
#undef OPTICA_UNARY

Extended Ceil(const Extended& a)
{
    return Unary(a, [](mpfr_ptr r, mpfr_srcptr x) { return mpfr_ceil(r, x); });
}

Extended operator-(const Extended& a)
{
    return IsNaN(a) ? a : Extended::FromParts(-a.Kind(), a.Exponent(), a.Significand());
}

bool operator==(const Extended& a, const Extended& b)
{
    if (IsNaN(a) || IsNaN(b))
        return false;
    const TIn x(a), y(b);
    return mpfr_equal_p(x.m, y.m);
}

bool operator<(const Extended& a, const Extended& b)
{
    if (!Ordered(a, b))
        return false;
    const TIn x(a), y(b);
    return mpfr_less_p(x.m, y.m);
}

bool operator<=(const Extended& a, const Extended& b)
{
    if (!Ordered(a, b))
        return false;
    const TIn x(a), y(b);
    return mpfr_lessequal_p(x.m, y.m);
}

bool IsNaN(const Extended& v) { return v.Kind() == MPFR_NAN_KIND; }
bool IsInf(const Extended& v) { return v.Kind() == MPFR_INF_KIND || v.Kind() == -MPFR_INF_KIND; }
bool SignBit(const Extended& v) { return v.Kind() < 0; }
Extended Fabs(const Extended& v) { return SignBit(v) ? -v : v; }

int64_t ExactInt64(const Extended& v)
{
    const TIn x(v);
    return static_cast<int64_t>(mpfr_get_sj(x.m, MPFR_RNDZ));
}

Extended ParseDecimal(const std::string& text)
{
    return Rounded(false, [&](mpfr_ptr r) { return mpfr_strtofr(r, text.c_str(), nullptr, 10, MPFR_RNDN); });
}

TDigits18 Digits18(const Extended& v)
{
    TDigits18 d;
    if (v.Kind() != MPFR_REGULAR_KIND && v.Kind() != -MPFR_REGULAR_KIND)
        return d;
    Ready();
    const TIn x(Fabs(v));
    char digits[32];
    mpfr_exp_t exponent = 0;
    mpfr_get_str(digits, &exponent, 10, 18, x.m, MPFR_RNDN);
    d.Mantissa = std::strtoull(digits, nullptr, 10);
    // MPFR gives 0.ddd * 10^exponent; printf d.dd * 10^(exponent - 1).
    d.Exponent = static_cast<int>(exponent) - 1;
    return d;
}

TX87Bits ToX87Bits(const Extended& v)
{
    const uint16_t sign = SignBit(v) ? 0x8000 : 0;
    switch (v.Kind()) {
    case MPFR_NAN_KIND:
        return {0xFFFF, 0xC000000000000000}; // the x87's default NaN
    case MPFR_INF_KIND:
    case -MPFR_INF_KIND:
        return {static_cast<uint16_t>(sign | 0x7FFF), 0x8000000000000000};
    case MPFR_ZERO_KIND:
    case -MPFR_ZERO_KIND:
        return {sign, 0};
    default:
        break;
    }
    // 0.1xxx * 2^e = 1.xxx * 2^(e - 1); below the normal range the
    // significand is shifted right (it was rounded to fit, so nothing is lost).
    const int biased = v.Exponent() - 1 + 16383;
    if (biased >= 1)
        return {static_cast<uint16_t>(sign | biased), v.Significand()};
    return {sign, v.Significand() >> (1 - biased)};
}

Extended FromX87Bits(TX87Bits bits)
{
    const bool negative = bits.SignExponent & 0x8000;
    const int biased = bits.SignExponent & 0x7FFF;
    const uint64_t s = bits.Significand;
    if (biased == 0x7FFF) {
        if (s == 0x8000000000000000)
            return Extended::FromParts(negative ? -MPFR_INF_KIND : MPFR_INF_KIND, 0, 0);
        return Extended::FromParts(MPFR_NAN_KIND, 0, 0);
    }
    if (biased != 0 && !(s >> 63))
        return Extended::FromParts(MPFR_NAN_KIND, 0, 0);
    // A subnormal (biased 0) has the exponent of biased 1, without the integer bit.
    return Extended::Exact(negative, s, (biased == 0 ? 1 : biased) - 16383 - 63);
}

const char* ExtendedPath() { return "MPFR software"; }
int ExtendedFlags() { return Flags; }
void ClearExtendedFlags() { Flags = 0; }

#else // the x87 hardware

namespace {

// strtold follows the process locale, which Qt sets from the user's
// environment; the digits are read in "C".
locale_t CLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return c;
}

} // namespace

bool IsNaN(const Extended& v) { return std::isnan(v); }
bool IsInf(const Extended& v) { return std::isinf(v); }
bool SignBit(const Extended& v) { return std::signbit(v); }
Extended Fabs(const Extended& v) { return std::fabs(v); }
Extended Sqrt(const Extended& v) { return std::sqrt(v); }
// nearbyint rounds in the current mode and raises no inexact flag.
Extended NearbyInt(const Extended& v) { return std::nearbyint(v); }
Extended Ceil(const Extended& v) { return std::ceil(v); }
int64_t ExactInt64(const Extended& v) { return static_cast<int64_t>(v); }
Extended Sin(const Extended& v) { return std::sin(v); }
Extended Cos(const Extended& v) { return std::cos(v); }
Extended Tan(const Extended& v) { return std::tan(v); }
Extended Asin(const Extended& v) { return std::asin(v); }
Extended Atan2(const Extended& y, const Extended& x) { return std::atan2(y, x); }

Extended ParseDecimal(const std::string& text) { return strtold_l(text.c_str(), nullptr, CLocale()); }

TDigits18 Digits18(const Extended& v)
{
    TDigits18 d;
    // d.ddddddddddddddddde±x
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17Le", std::fabs(v));
    int pos = 0;
    for (; buf[pos] && buf[pos] != 'e'; ++pos)
        if (buf[pos] >= '0' && buf[pos] <= '9')
            d.Mantissa = d.Mantissa * 10 + static_cast<uint64_t>(buf[pos] - '0');
    d.Exponent = d.Mantissa == 0 ? 0 : std::atoi(buf + pos + 1);
    return d;
}

TX87Bits ToX87Bits(const Extended& v)
{
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &v, 10);
    TX87Bits bits;
    std::memcpy(&bits.Significand, bytes, 8);
    std::memcpy(&bits.SignExponent, bytes + 8, 2);
    if (std::isnan(v))
        bits = {0xFFFF, 0xC000000000000000};
    return bits;
}

Extended FromX87Bits(TX87Bits bits)
{
    const int biased = bits.SignExponent & 0x7FFF;
    if (biased != 0 && biased != 0x7FFF && !(bits.Significand >> 63))
        return std::numeric_limits<long double>::quiet_NaN();
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &bits.Significand, 8);
    std::memcpy(bytes + 8, &bits.SignExponent, 2);
    long double v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

const char* ExtendedPath() { return "x87 hardware"; }
int ExtendedFlags() { return 0; }
void ClearExtendedFlags() {}

#endif

} // namespace Runtime
