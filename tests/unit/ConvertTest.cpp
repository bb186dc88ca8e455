// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
#include "Platform/Runtime/Convert.h"
#include "Platform/Runtime/FloatError.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

using namespace Runtime;

namespace {

std::string ConvertMessage(const std::string& text, char sep)
{
    try {
        TextToFloat(text, sep);
    } catch (const EConvertError& e) {
        return e.Message();
    }
    return "(no error)";
}

} // namespace

TEST(TextToFloat, AcceptsTheNumberForms)
{
    struct Case {
        const char* text;
        char sep;
        long double value;
    } cases[] = {
        {"1", '.', 1.0L},        {"  -2.5  ", '.', -2.5L}, {"+3", '.', 3.0L},      {"0,5", ',', 0.5L},
        {"1.", '.', 1.0L},       {".25", '.', 0.25L},      {"1E3", '.', 1000.0L},  {"2,5e-1", ',', 0.25L},
        {"-1e+2", '.', -100.0L}, {"-0", '.', -0.0L},       {"1E400", '.', 1e400L}, {"1e-320", '.', 1e-320L},
        {"00012", '.', 12.0L},   {"45", ',', 45.0L},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextToFloat(c.text, c.sep), c.value) << "text '" << c.text << "' sep " << c.sep;
    }
    // Extended precision is kept: 0.1 is not rounded to a double first.
    EXPECT_EQ(TextToFloat("0.1", '.'), 0.1L);
    EXPECT_NE(TextToFloat("0.1", '.'), static_cast<long double>(0.1));
}

TEST(TextToFloat, RejectsEverythingElseWithTheTextAsTyped)
{
    const struct {
        std::string text;
        char sep;
    } cases[] = {
        {"", '.'},
        {" ", '.'},
        {"abc", '.'},
        {"1,5", '.'},
        {"1.5", ','},
        {"1.2.3", '.'},
        {"1e", '.'},
        {"1e+", '.'},
        {".", '.'},
        {"-", '.'},
        {"+-1", '.'},
        {"1 2", '.'},
        {"\t1", '.'},
        {"1\n", '.'},
        {"0x10", '.'},
        {"inf", '.'},
        {"nan", '.'},
        {"1E5000", '.'},
        {"1e2.5", '.'},
        {"ñ", '.'},
        {"1,000.5", '.'},
        // A NUL in the text: the message still holds all of it.
        {std::string("1e-3\0"
                     "20",
                     7),
         '.'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ConvertMessage(c.text, c.sep), "'" + c.text + "' is not a valid floating point value")
            << "text '" << c.text << "'";
    }
}

TEST(StoreDouble, OverflowsBeyondTheDoubleRangeAndUnderflowsQuietly)
{
    EXPECT_THROW(ReadDouble("1E400", '.'), EOverflow);
    EXPECT_THROW(ReadDouble("-1E309", '.'), EOverflow);
    try {
        ReadDouble("1E400", '.');
    } catch (const EError& e) {
        EXPECT_EQ(e.Message(), "Floating point overflow");
    }
    EXPECT_EQ(ReadDouble("1E308", '.'), 1e308);
    EXPECT_EQ(ReadDouble("1e-400", '.'), 0.0);
    EXPECT_GT(ReadDouble("1e-320", '.'), 0.0); // a denormal, no error
}

TEST(FormatFixed82, RoundsAlignsAndUsesTheSeparator)
{
    struct Case {
        long double value;
        char sep;
        const char* text;
    } cases[] = {
        {2.0L, '.', "    2.00"},
        {2.0L, ',', "    2,00"},
        {0.125L, '.', "    0.13"},
        {-0.125L, '.', "   -0.13"},
        {0.124999L, '.', "    0.12"},
        {-1e-17L, '.', "    0.00"},
        {-0.004L, ',', "    0,00"},
        {-0.0L, '.', "    0.00"},
        {0.005L, '.', "    0.01"},
        {0.7071067811865476L, '.', "    0.71"},
        {1234567.891L, '.', "1234567.89"},
        {-200.0L, '.', " -200.00"},
        {999999999999999999.0L, '.', "999999999999999999.00"},
        // Their hundredths about 2^64 = 18446744073709551616 and past it.
        {-999999999999999999.0L, ',', "-999999999999999999,00"},
        {184467440737095517.0L, '.', "184467440737095517.00"},
        {184467440737095515.0L, '.', "184467440737095515.00"},
        {100000000000000000.0L, '.', "100000000000000000.00"},
        // 18 digits a double does not hold.
        {123456789012345678.9L, '.', "123456789012345679.00"},
        {12345678901234567.8L, '.', "12345678901234567.80"},
        {-1234567890123456.78L, '.', "-1234567890123456.78"},
        {1e18L, '.', "    1E18"},
        {1e20L, ',', "    1E20"},
        {-1.5e20L, ',', " -1,5E20"},
        {static_cast<long double>(1.0 / 3.0), '.', "    0.33"},
        // The double nearest 2.675 is 2.67499999999999982...: below the half at 18 digits.
        {static_cast<long double>(2.675), '.', "    2.67"},
        // 0.1249999999999999999 reduced to 18 digits is the half 0.125000000000000000.
        {0.125L - 1e-19L, '.', "    0.13"},
        {static_cast<long double>(1e-17), '.', "    0.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatFixed82(c.value, c.sep), c.text) << "value " << static_cast<double>(c.value);
    }
}

TEST(IntToStr, PlainDecimal)
{
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-100), "-100");
    EXPECT_EQ(IntToStr(592), "592");
}

TEST(RoundEven, TiesGoToEvenAndFaultsAreInvalid)
{
    const struct {
        long double v;
        int64_t r;
    } cases[] = {{2.5L, 2},    {3.5L, 4},  {-2.5L, -2},   {0.5L, 0},  {1.5L, 2},
                 {2.4999L, 2}, {-0.5L, 0}, {393.5L, 394}, {56.5L, 56}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundEven(c.v), c.r) << static_cast<double>(c.v);
    EXPECT_THROW(RoundEven(NAN), EInvalidOp);
    EXPECT_THROW(RoundEven(1e30L), EInvalidOp);
    EXPECT_EQ(RoundPixel(1e12L), INT32_MAX);
    EXPECT_EQ(RoundPixel(-1e12L), INT32_MIN);
}

TEST(FloatFlags, EachFaultRaisesItsOwnMessageAndUnderflowNone)
{
    volatile double zero = 0.0, big = 1e200, tiny = 1e-300, minusOne = -1.0;
    const auto message = [](auto f) -> std::string {
        try {
            FloatChecked(f);
        } catch (const EMathError& e) {
            return e.Message();
        }
        return "";
    };
    EXPECT_EQ(message([&] { return 1.0 / zero; }), "Floating point division by zero");
    EXPECT_EQ(message([&] { return big * big; }), "Floating point overflow");
    EXPECT_EQ(message([&] { return std::sqrt(static_cast<double>(minusOne)); }),
              "Invalid floating point operation");
    EXPECT_EQ(message([&] { return zero / zero; }), "Invalid floating point operation");
    // inf - inf after the overflow: the overflow is what is reported.
    EXPECT_EQ(message([&] {
                  double s = big * big;
                  return s - s;
              }),
              "Floating point overflow");
    EXPECT_EQ(message([&] { return tiny * tiny; }), "");
    EXPECT_EQ(message([&] { return std::sin(1.0) + std::cos(2.0) + std::atan2(1.0, 0.0); }), "");
}
