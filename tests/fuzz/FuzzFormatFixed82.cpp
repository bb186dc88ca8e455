// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The "%8.2f" readout under arbitrary values. First byte: bit 0 the separator
// ('.' or ','), bits 1-2 how the rest becomes a value: the bits of a double;
// a 64-bit integer times a power of two (up to the whole extended range); a
// 64-bit integer over a power of ten (decimal values and halves); a long
// double sum of two of these.
// Properties of text = FormatFixed82(v, sep):
//  - at least 8 characters, blanks only at the left, at most one separator and
//    no other separator character, never "-0.00" (nor "-0,00");
//  - it equals the readout worked out digit by digit from the 18 significant
//    digits of v ("%.17Le"): halves of the third decimal away from zero,
//    "d[sep ddd]E<exp>" from 1e18 on;
//  - parsed back with TextToFloat and the same separator, a fixed readout p
//    is near v: |p - v| <= 0.005 + u18/2 + ulp(max(|p|, |v|)), where u18 is the
//    unit of the 18th significant digit (10^(e-17), e the exponent "%.17Le" gives);
//    below 1e15 that is half a unit of the second decimal plus less than 6e-4;
//    from 1e16 the 18-digit reduction alone can move the value by more than
//    the 0.005 of the second decimal;
//  - a scientific readout parses back to v within 18 significant digits.
#include "Platform/Runtime/Convert.h"
#include "Platform/Runtime/FloatError.h"
#include "tests/fuzz/FuzzCheck.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

using namespace Runtime;
using FuzzCheck::Fail;

namespace {

struct Input {
    const uint8_t* p;
    std::size_t n;
    template <class T>
    T Take()
    {
        T v{};
        const std::size_t k = n < sizeof v ? n : sizeof v;
        std::memcpy(&v, p, k);
        p += k;
        n -= k;
        return v;
    }
};

long double Value(int mode, Input& in)
{
    switch (mode) {
    case 0:
        return static_cast<long double>(in.Take<double>());
    case 1: {
        const int64_t m = in.Take<int64_t>();
        // Mostly moderate scales, now and then the whole extended range.
        const int16_t e = in.Take<int16_t>();
        const int exp = (e & 1) ? e / 2 : (e / 2) % 100;
        return std::ldexp(static_cast<long double>(m), exp);
    }
    case 2: {
        const int64_t m = in.Take<int64_t>();
        const int k = in.Take<uint8_t>() % 24;
        return static_cast<long double>(m) / std::pow(10.0L, k);
    }
    default: {
        const long double a =
            static_cast<long double>(in.Take<int64_t>()) / std::pow(10.0L, in.Take<uint8_t>() % 24);
        const long double b =
            std::ldexp(static_cast<long double>(in.Take<int64_t>()), in.Take<int16_t>() % 80 - 100);
        return a + b;
    }
    }
}

std::string PadLeft(std::string s)
{
    if (s.size() < 8)
        s.insert(0, 8 - s.size(), ' ');
    return s;
}

// The readout worked out on the decimal digits.
std::string Expected(long double v, char sep)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17Le", std::fabs(v));
    std::string digits; // 18 digits, d.ddd...
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    const int e = std::atoi(p + 1);
    const bool negative = std::signbit(v);
    if (digits.find_first_not_of('0') == std::string::npos)
        return PadLeft(std::string("0") + sep + "00");
    if (e >= 18) {
        std::string d = digits.substr(0, digits.find_last_not_of('0') + 1);
        std::string t = negative ? "-" : "";
        t += d[0];
        if (d.size() > 1)
            t += sep + d.substr(1);
        return PadLeft(t + "E" + std::to_string(e));
    }
    // Place the digits around the decimal point: integer part, then at least
    // three decimals so that the third decides the rounding.
    std::string whole, frac;
    if (e >= 0) {
        whole = digits.substr(0, static_cast<std::size_t>(e) + 1);
        frac = digits.substr(static_cast<std::size_t>(e) + 1);
    } else {
        whole = "0";
        frac = std::string(static_cast<std::size_t>(-e - 1), '0') + digits;
    }
    frac += "000";
    std::string kept = whole + frac.substr(0, 2);
    if (frac[2] >= '5') {
        std::size_t k = kept.size();
        for (; k > 0 && kept[k - 1] == '9'; --k)
            kept[k - 1] = '0';
        if (k == 0)
            kept.insert(0, "1");
        else
            ++kept[k - 1];
    }
    const bool zero = kept.find_first_not_of('0') == std::string::npos;
    std::string w = kept.substr(0, kept.size() - 2);
    const std::size_t lead = w.find_first_not_of('0');
    w = lead == std::string::npos ? "0" : w.substr(lead);
    return PadLeft((negative && !zero ? "-" : "") + w + sep + kept.substr(kept.size() - 2));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const char sep = (data[0] & 1) ? ',' : '.';
    const char other = sep == '.' ? ',' : '.';
    Input in{data + 1, size - 1};
    const long double v = Value((data[0] >> 1) & 3, in);

    char shown[80];
    std::snprintf(shown, sizeof shown, "value %.21Lg (%La) sep '%c'", v, v, sep);
    const std::string where = shown;

    const std::string text = FormatFixed82(v, sep);
    const std::string said = where + ": text '" + text + "'";
    if (text.size() < 8)
        Fail(said + ": shorter than 8");
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos || text.find(' ', start) != std::string::npos)
        Fail(said + ": blanks inside or nothing but blanks");
    const std::string trimmed = text.substr(start);
    if (std::count(text.begin(), text.end(), sep) > 1 || text.find(other) != std::string::npos)
        Fail(said + ": separators");
    if (trimmed == std::string("-0") + sep + "00")
        Fail(said + ": negative zero");

    if (std::isnan(v) || std::isinf(v))
        return 0;
    const std::string expected = Expected(v, sep);
    if (text != expected)
        Fail(said + ": expected '" + expected + "'");

    long double back;
    try {
        back = TextToFloat(trimmed, sep);
    } catch (const EError& e) {
        // Only the 18 digits of a value at the very top of the extended range
        // can round past it; the windows show 64-bit values, far below.
        if (std::fabs(v) > 1e4931L)
            return 0;
        Fail(said + ": does not parse back: " + e.Message());
    }
    const long double a = std::fabs(v);
    if (a == 0)
        return 0;
    // The decade of the 18-digit value: where the reduction rounded.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17Le", a);
    const int e = std::atoi(std::strchr(buf, 'e') + 1);
    const long double u18 = std::pow(10.0L, e - 17);
    const long double bigger = std::fmax(std::fabs(back), a);
    const long double ulp = std::nextafter(bigger, LDBL_MAX) - bigger;
    const long double diff = std::fabs(back - v);
    if (trimmed.find('E') == std::string::npos) {
        if (diff > 0.005L + u18 / 2 + ulp)
            Fail(said + ": parsed back too far from the value");
    } else if (diff > u18 / 2 + ulp) {
        Fail(said + ": scientific readout parsed back too far from the value");
    }
    return 0;
}
