// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The extended type every readout, pixel rounding and text conversion is
// worked out in: the x87 80-bit format (64-bit significand, 15-bit exponent,
// subnormals, round to nearest even). On x86-64 it is the processor's own
// long double. Elsewhere, or when OPTICA_SOFT_EXTENDED is on, it is GNU MPFR at
// 64 bits with the x87 exponent range and subnormals, which gives the same
// bits for every arithmetic operation, square root, comparison, rounding to an
// integer, conversion from decimal text and to double, and the same 18 printed
// digits. Only the transcendental functions differ: the software path rounds
// them correctly, where glibc's long double ones may be a last bit off.
#pragma once

#include "Platform/Runtime/Target.h"

#include <bit>
#include <cstdint>
#include <string>

namespace Runtime {

#if OPTICA_EXTENDED_SOFTWARE

class Extended {
public:
    constexpr Extended() = default;
    constexpr Extended(int v) : Extended(FromInteger(v < 0, Magnitude(v))) {}
    constexpr Extended(long v) : Extended(FromInteger(v < 0, Magnitude(v))) {}
    constexpr Extended(long long v) : Extended(FromInteger(v < 0, Magnitude(v))) {}
    constexpr Extended(unsigned v) : Extended(FromInteger(false, v)) {}
    constexpr Extended(unsigned long v) : Extended(FromInteger(false, v)) {}
    constexpr Extended(unsigned long long v) : Extended(FromInteger(false, v)) {}
    constexpr Extended(double v) : Extended(FromDouble(v)) {}

    // The second rounding, as storing into a 64-bit field does; a finite
    // value beyond the double range raises the overflow flag.
    explicit operator double() const;

    // ±significand * 2^exponent, which must be a normal value.
    static constexpr Extended Exact(bool negative, uint64_t significand, int exponent)
    {
        if (significand == 0)
            return Zero(negative);
        const int shift = std::countl_zero(significand);
        return Extended(negative ? -Regular : Regular, exponent + 64 - shift, significand << shift);
    }

    // The MPFR form: kind is MPFR's (0 NaN, 1 infinity, 2 zero, 3 regular),
    // negated for a negative value; the value is 0.significand * 2^exponent.
    int Kind() const { return kind_; }
    int32_t Exponent() const { return exponent_; }
    uint64_t Significand() const { return significand_; }
    static Extended FromParts(int kind, int32_t exponent, uint64_t significand)
    {
        return Extended(kind, exponent, significand);
    }

private:
    static constexpr int Regular = 3;

    constexpr Extended(int kind, int32_t exponent, uint64_t significand)
        : significand_(significand), exponent_(exponent), kind_(static_cast<int8_t>(kind))
    {
    }
    // Not a template: clang 14 cannot evaluate a member template defined
    // below the constructor that calls it in a constant expression.
    static constexpr uint64_t Magnitude(long long v)
    {
        return v < 0 ? uint64_t(0) - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    }
    static constexpr Extended Zero(bool negative) { return Extended(negative ? -2 : 2, 0, 0); }
    static constexpr Extended FromInteger(bool negative, uint64_t magnitude)
    {
        return Exact(negative, magnitude, 0);
    }
    static constexpr Extended FromDouble(double v)
    {
        // The builtin: libc++ 13 (Emscripten 3.1) has no std::bit_cast.
        const uint64_t bits = __builtin_bit_cast(uint64_t, v);
        const bool negative = bits >> 63;
        const int biased = static_cast<int>((bits >> 52) & 0x7FF);
        const uint64_t fraction = bits & ((uint64_t(1) << 52) - 1);
        if (biased == 0x7FF)
            return fraction ? Extended(0, 0, 0) : Extended(negative ? -1 : 1, 0, 0);
        if (biased == 0)
            return Exact(negative, fraction, -1074);
        return Exact(negative, fraction | (uint64_t(1) << 52), biased - 1075);
    }

    uint64_t significand_ = 0;
    int32_t exponent_ = 0;
    int8_t kind_ = 2; // +0
};

Extended operator+(const Extended& a, const Extended& b);
Extended operator-(const Extended& a, const Extended& b);
Extended operator*(const Extended& a, const Extended& b);
Extended operator/(const Extended& a, const Extended& b);
Extended operator-(const Extended& a);
inline Extended operator+(const Extended& a) { return a; }
inline Extended& operator+=(Extended& a, const Extended& b) { return a = a + b; }
inline Extended& operator-=(Extended& a, const Extended& b) { return a = a - b; }
inline Extended& operator*=(Extended& a, const Extended& b) { return a = a * b; }
inline Extended& operator/=(Extended& a, const Extended& b) { return a = a / b; }
// As GCC compiles them for the hardware: ==, != are quiet on a NaN, the
// ordered comparisons raise "invalid".
bool operator==(const Extended& a, const Extended& b);
inline bool operator!=(const Extended& a, const Extended& b) { return !(a == b); }
bool operator<(const Extended& a, const Extended& b);
bool operator<=(const Extended& a, const Extended& b);
inline bool operator>(const Extended& a, const Extended& b) { return b < a; }
inline bool operator>=(const Extended& a, const Extended& b) { return b <= a; }

inline constexpr bool ExtendedIsSoftware = true;

#else

using Extended = long double;

inline constexpr bool ExtendedIsSoftware = false;

#endif

// "x87 hardware" or "MPFR software": which path this build took.
const char* ExtendedPath();

// ±significand * 2^exponent, exactly.
constexpr Extended ExactExtended(bool negative, uint64_t significand, int exponent)
{
#if OPTICA_EXTENDED_SOFTWARE
    return Extended::Exact(negative, significand, exponent);
#else
    long double v = static_cast<long double>(significand);
    for (; exponent > 0; --exponent)
        v *= 2;
    for (; exponent < 0; ++exponent)
        v /= 2;
    return negative ? -v : v;
#endif
}

// A decimal constant as its x87 bits, the significand and power of two of the
// value nearest the decimal. Where long double is the x87 format the compiler's
// own reading of the literal must be the same value, or the build stops here.
consteval Extended X87Constant([[maybe_unused]] long double literal, uint64_t significand, int exponent)
{
#if OPTICA_LONG_DOUBLE_IS_X87
    long double check = static_cast<long double>(significand);
    for (int e = exponent; e > 0; --e)
        check *= 2;
    for (int e = exponent; e < 0; ++e)
        check /= 2;
    if (check != literal)
        throw "the bits of this constant are not the x87 value of its decimal";
#endif
    return ExactExtended(false, significand, exponent);
}

bool IsNaN(const Extended& v);
bool IsInf(const Extended& v);
bool SignBit(const Extended& v);
Extended Fabs(const Extended& v);
Extended Sqrt(const Extended& v);
// Ties to even, in the rounding mode the program never changes.
Extended NearbyInt(const Extended& v);
Extended Ceil(const Extended& v);
// An integral value of magnitude below 2^63 as an integer.
int64_t ExactInt64(const Extended& v);
Extended Sin(const Extended& v);
Extended Cos(const Extended& v);
Extended Tan(const Extended& v);
Extended Asin(const Extended& v);
Extended Atan2(const Extended& y, const Extended& x);

// Decimal text as the C library reads it in the "C" locale: an optional sign,
// digits with at most one '.', an optional exponent; round to nearest.
// Beyond the range it gives an infinity.
Extended ParseDecimal(const std::string& text);

// The first 18 significant digits of |v| (finite), as printf's "%.17Le"
// rounds them: |v| ~ Mantissa * 10^(Exponent - 17). Zero gives 0 and 0.
struct TDigits18 {
    uint64_t Mantissa = 0;
    int Exponent = 0;
};
TDigits18 Digits18(const Extended& v);

// The 80-bit memory image: sign and biased exponent, then the significand
// with its explicit integer bit.
struct TX87Bits {
    uint16_t SignExponent = 0;
    uint64_t Significand = 0;
    bool operator==(const TX87Bits&) const = default;
};
TX87Bits ToX87Bits(const Extended& v);
// Unnormal encodings (integer bit clear with a nonzero exponent) are not values
// the x87 produces and are read as NaN.
Extended FromX87Bits(TX87Bits bits);

// The faults of the software arithmetic (FaultOverflow, FaultZeroDivide,
// FaultInvalid of FloatError.h), which FloatError.cpp merges with the hardware flags; always 0
// on the hardware path.
int ExtendedFlags();
void ClearExtendedFlags();

} // namespace Runtime
