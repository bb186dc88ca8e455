// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// Text to number under arbitrary bytes. First byte: the separator (',' when it
// is a comma, '.' otherwise); the rest: the text as typed. Properties:
//  - the call returns a value or raises EConvertError and nothing else; the
//    message is exactly "'" + text + "' is not a valid floating point value";
//  - it accepts exactly the grammar (blanks, sign, digits with at most one
//    separator, exponent), checked here by a separate reading of the text,
//    except where the magnitude is beyond the extended range (rejected) or on
//    its edge (either);
//  - an accepted value has the sign typed, is zero only when the digits are or
//    the magnitude is below the extended range, and for up to 18 significant
//    digits with a moderate exponent is the number typed to 1e-15 relative;
//  - ReadDouble agrees: the same conversion error, or EOverflow exactly when
//    the value is beyond the double range, or the value stored as a double.
#include "Platform/Runtime/Convert.h"
#include "Platform/Runtime/FloatError.h"
#include "tests/fuzz/FuzzCheck.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

using namespace Runtime;
using FuzzCheck::Fail;
using FuzzCheck::Shown;

namespace {

struct Reading {
    bool negative = false;
    bool allZero = true;
    // The value lies in [10^(decade-1), 10^decade) when not all zero.
    long long decade = 0;
    // Up to 18 significant digits as an integer and the power of ten to scale it.
    std::optional<uint64_t> significand;
    long long scale = 0;
};

bool Digit(char c) { return c >= '0' && c <= '9'; }

// The grammar read a second way, digit by digit; nullopt when the text is not a number.
std::optional<Reading> Read(const std::string& text, char sep)
{
    std::size_t b = text.find_first_not_of(' ');
    if (b == std::string::npos)
        return std::nullopt;
    std::size_t e = text.find_last_not_of(' ') + 1;
    std::string t = text.substr(b, e - b);
    Reading r;
    std::size_t i = 0;
    if (t[i] == '+' || t[i] == '-')
        r.negative = t[i++] == '-';
    std::string whole, frac;
    bool sawSep = false;
    for (; i < t.size(); ++i) {
        if (Digit(t[i]))
            (sawSep ? frac : whole) += t[i];
        else if (t[i] == sep && !sawSep)
            sawSep = true;
        else
            break;
    }
    if (whole.empty() && frac.empty())
        return std::nullopt;
    long long exp = 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        bool minus = false;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            minus = t[i++] == '-';
        std::size_t start = i;
        for (; i < t.size() && Digit(t[i]); ++i)
            exp = std::min(exp * 10 + (t[i] - '0'), 1000000000LL);
        if (i == start)
            return std::nullopt;
        if (minus)
            exp = -exp;
    }
    if (i != t.size())
        return std::nullopt;

    const std::string all = whole + frac;
    const std::size_t first = all.find_first_not_of('0');
    if (first == std::string::npos)
        return r;
    r.allZero = false;
    r.decade = static_cast<long long>(whole.size()) - static_cast<long long>(first) + exp;
    const std::size_t last = all.find_last_not_of('0');
    if (last - first + 1 <= 18) {
        uint64_t m = 0;
        for (std::size_t k = first; k <= last; ++k)
            m = m * 10 + static_cast<uint64_t>(all[k] - '0');
        r.significand = m;
        r.scale = exp + static_cast<long long>(whole.size()) - static_cast<long long>(last) - 1;
    }
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const char sep = data[0] == ',' ? ',' : '.';
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string message = "'" + text + "' is not a valid floating point value";
    const std::string where = "text '" + Shown(text) + "' sep '" + sep + "'";

    std::optional<long double> value;
    try {
        value = TextToFloat(text, sep);
    } catch (const EConvertError& e) {
        if (e.Message() != message)
            Fail(where + ": message '" + Shown(e.Message()) + "'");
    } catch (const std::exception& e) {
        Fail(where + ": unexpected error '" + e.what() + "'");
    }

    const std::optional<Reading> reading = Read(text, sep);
    if (!reading) {
        if (value)
            Fail(where + ": not a number, yet accepted");
    } else if (!value) {
        if (reading->allZero || reading->decade <= 4932)
            Fail(where + ": a number in range, yet rejected");
    } else {
        const long double v = *value;
        if (!std::isfinite(v))
            Fail(where + ": accepted a value that is not finite");
        if (!reading->allZero && reading->decade >= 4934)
            Fail(where + ": accepted a magnitude beyond the extended range");
        if (std::signbit(v) != reading->negative)
            Fail(where + ": wrong sign");
        if (reading->allZero && v != 0)
            Fail(where + ": zero digits gave a nonzero value");
        if (!reading->allZero && reading->decade > -4940 && v == 0)
            Fail(where + ": a representable magnitude gave zero");
        if (reading->significand && reading->scale > -300 && reading->scale < 300) {
            const long double expected = static_cast<long double>(*reading->significand) *
                                         std::pow(10.0L, static_cast<long double>(reading->scale));
            const long double got = std::fabs(v);
            if (std::fabs(got - expected) > 1e-15L * expected)
                Fail(where + ": value differs from the digits typed");
        }
    }

    // Reading into a 64-bit field.
    try {
        const double d = ReadDouble(text, sep);
        if (!value)
            Fail(where + ": ReadDouble accepted what TextToFloat rejected");
        if (d != static_cast<double>(*value) || std::isinf(d))
            Fail(where + ": ReadDouble stored a different value");
    } catch (const EConvertError& e) {
        if (value || e.Message() != message)
            Fail(where + ": ReadDouble raised a different conversion error");
    } catch (const EOverflow&) {
        if (!value || !std::isinf(static_cast<double>(*value)))
            Fail(where + ": ReadDouble overflowed on a value in the double range");
    } catch (const std::exception& e) {
        Fail(where + ": ReadDouble raised '" + e.what() + "'");
    }
    return 0;
}
