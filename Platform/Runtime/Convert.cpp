// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
#include "Platform/Runtime/Convert.h"

#include "Platform/Runtime/FloatError.h"

#include <cmath>
#include <limits>

namespace Runtime {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string PadLeft(std::string s, std::size_t width)
{
    // Widens only strings shorter than width, by adding spaces on the left; longer ones come back
    // unchanged, so a long number is never cut.
    if (s.size() < width)
        s.insert(0, width - s.size(), ' ');
    return s;
}

} // namespace

Extended TextToFloat(const std::string& text, char separator)
{
    // Only spaces are trimmed from each end, not tabs, so "1\t" ends in a character the grammar
    // rejects.
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && text[begin] == ' ')
        ++begin;
    while (end > begin && text[end - 1] == ' ')
        --end;

    std::string normal;
    normal.reserve(end - begin);
    std::size_t i = begin;
    if (i < end && (text[i] == '+' || text[i] == '-'))
        normal += text[i++];
    bool digits = false;
    bool point = false;
    for (; i < end; ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            digits = true;
            normal += c;
        } else if (c == separator && !point) {
            point = true;
            normal += '.';
        } else {
            break;
        }
    }
    // A sign or separator with no digit, such as "+" or ",", is rejected here; ",5" is accepted,
    // because only one digit is needed on either side.
    if (!digits)
        throw EConvertError(text);
    if (i < end && (text[i] == 'E' || text[i] == 'e')) {
        normal += 'E';
        ++i;
        if (i < end && (text[i] == '+' || text[i] == '-'))
            normal += text[i++];
        bool expDigits = false;
        for (; i < end && IsDigit(text[i]); ++i) {
            expDigits = true;
            normal += text[i];
        }
        // An 'E' must be followed by at least one digit, so "1E" and "1E+" are rejected.
        if (!expDigits)
            throw EConvertError(text);
    }
    if (i != end)
        throw EConvertError(text);

    // The grammar is checked here, the digits are read as the C library reads them.
    const Extended value = ParseDecimal(normal);
    // Beyond the extended range the text names no number we can hold.
    if (IsInf(value))
        throw EConvertError(text);
    return value;
}

double StoreDouble(Extended value)
{
    const double stored = static_cast<double>(value);
    // Only a finite value that turns infinite when narrowed is an overflow, so a parsed infinity
    // never reaches this branch. The flags are cleared before throwing, which keeps this fault
    // from being reported a second time.
    if (std::isinf(stored) && !IsInf(value)) {
        ClearFloatFlags();
        throw EOverflow();
    }
    return stored;
}

double ReadDouble(const std::string& text, char separator)
{
    return StoreDouble(TextToFloat(text, separator));
}

std::string FormatFixed82(Extended value, char separator)
{
    if (IsNaN(value))
        return PadLeft("NAN", 8);
    if (IsInf(value))
        return PadLeft(SignBit(value) ? "-INF" : "INF", 8);

    const TDigits18 digits18 = Digits18(value);
    const uint64_t mantissa = digits18.Mantissa;
    const int exponent = digits18.Exponent;
    const bool negative = SignBit(value);

    if (mantissa == 0)
        return PadLeft(std::string("0") + separator + "00", 8);

    // From 1e18 on, trailing zeros are stripped: mantissa 100000000000000000 with exponent 20
    // gives "1E20".
    if (exponent >= 18) {
        std::string digits = std::to_string(mantissa);
        while (digits.size() > 1 && digits.back() == '0')
            digits.pop_back();
        std::string text = negative ? "-" : "";
        text += digits[0];
        if (digits.size() > 1)
            text += separator + digits.substr(1);
        text += "E" + std::to_string(exponent);
        return PadLeft(text, 8);
    }

    // mantissa * 10^(exponent - 17); keep hundredths, halves away from zero.
    const int dropped = 17 - exponent - 2;
    unsigned __int128 hundredths = mantissa; // up to 10^20 when nothing is dropped
    // Here exponent is below -3, so the value is under 0.001 and shows as 0,00. At dropped 18 the
    // scale 10^18 still fits in 64 bits.
    if (dropped > 18) {
        hundredths = 0;
    } else if (dropped > 0) {
        uint64_t scale = 1;
        for (int k = 0; k < dropped; ++k)
            scale *= 10;
        const uint64_t rest = mantissa % scale;
        // Rounds halves away from zero. For 3.14159 the mantissa is 314159000000000000 and dropped
        // is 15; 314 remains and the rest, 1.59e14, is below 8.41e14, which gives "3,14".
        hundredths = mantissa / scale + (rest >= scale - rest ? 1 : 0);
    } else {
        for (int k = 0; k < -dropped; ++k)
            hundredths *= 10;
    }

    // No sign is written when the value rounds to zero, so -0.001 gives "0,00".
    std::string text = (negative && hundredths != 0) ? "-" : "";
    text += std::to_string(static_cast<uint64_t>(hundredths / 100));
    const unsigned frac = static_cast<unsigned>(hundredths % 100);
    text += separator;
    text += static_cast<char>('0' + frac / 10);
    text += static_cast<char>('0' + frac % 10);
    return PadLeft(text, 8);
}

std::string IntToStr(int64_t value) { return std::to_string(value); }

int64_t RoundEven(Extended value)
{
    if (IsNaN(value))
        throw EInvalidOp();
    // The current rounding mode, which the program never changes from
    // round-to-nearest-even.
    const Extended r = NearbyInt(value);
    constexpr Extended limit = ExactExtended(false, 1, 63);
    // The limit is 2^63, so -2^63 still fits while +2^63 is rejected.
    if (r >= limit || r < -limit)
        throw EInvalidOp();
    return ExactInt64(r);
}

int32_t SaturateInt32(int64_t value)
{
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

} // namespace Runtime
