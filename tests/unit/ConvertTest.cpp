// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
#include "Platform/Runtime/Convert.h"
#include "Platform/Runtime/DoubleMath.h"
#include "Platform/Runtime/FloatError.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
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

// A test value given as text; the conversion itself is checked on its own.
Extended X(const char* text) { return TextToFloat(text, '.'); }

} // namespace

TEST(TextToFloat, AcceptsTheNumberForms)
{
    struct Case {
        const char* text;
        char sep;
        Extended value;
    } cases[] = {
        {"1", '.', 1.0},
        {"  -2.5  ", '.', -2.5},
        {"+3", '.', 3.0},
        {"0,5", ',', 0.5},
        {"1.", '.', 1.0},
        {".25", '.', 0.25},
        {"1E3", '.', 1000.0},
        {"2,5e-1", ',', 0.25},
        {"-1e+2", '.', -100.0},
        {"-0", '.', -0.0},
        {"1E400", '.', X87Constant(1e400L, 0xDA763FC8CB9FF9E6, 1265)},
        {"1e-320", '.', X87Constant(1e-320L, 0xFD00B897478238D1, -1127)},
        {"00012", '.', 12.0},
        {"45", ',', 45.0},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(TextToFloat(c.text, c.sep) == c.value) << "text '" << c.text << "' sep " << c.sep;
        EXPECT_EQ(SignBit(TextToFloat(c.text, c.sep)), SignBit(c.value)) << c.text;
    }
    // Extended precision is kept: 0.1 is not rounded to a double first.
    EXPECT_TRUE(TextToFloat("0.1", '.') == X87Constant(0.1L, 0xCCCCCCCCCCCCCCCD, -67));
    EXPECT_TRUE(TextToFloat("0.1", '.') != Extended(0.1));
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
        Extended value;
        char sep;
        const char* text;
    } cases[] = {
        {2.0, '.', "    2.00"},
        {2.0, ',', "    2,00"},
        {0.125, '.', "    0.13"},
        {-0.125, '.', "   -0.13"},
        {X("0.124999"), '.', "    0.12"},
        {X("-1e-17"), '.', "    0.00"},
        {X("-0.004"), ',', "    0,00"},
        {-0.0, '.', "    0.00"},
        {X("0.005"), '.', "    0.01"},
        {X("0.7071067811865476"), '.', "    0.71"},
        {X("1234567.891"), '.', "1234567.89"},
        {-200.0, '.', " -200.00"},
        {X("999999999999999999"), '.', "999999999999999999.00"},
        // Their hundredths about 2^64 = 18446744073709551616 and past it.
        {X("-999999999999999999"), ',', "-999999999999999999,00"},
        {X("184467440737095517"), '.', "184467440737095517.00"},
        {X("184467440737095515"), '.', "184467440737095515.00"},
        {X("100000000000000000"), '.', "100000000000000000.00"},
        // 18 digits a double does not hold.
        {X("123456789012345678.9"), '.', "123456789012345679.00"},
        {X("12345678901234567.8"), '.', "12345678901234567.80"},
        {X("-1234567890123456.78"), '.', "-1234567890123456.78"},
        {X("1e18"), '.', "    1E18"},
        {X("1e20"), ',', "    1E20"},
        {X("-1.5e20"), ',', " -1,5E20"},
        {1.0 / 3.0, '.', "    0.33"},
        // The double nearest 2.675 is 2.67499999999999982...: below the half at 18 digits.
        {2.675, '.', "    2.67"},
        // 0.1249999999999999999 reduced to 18 digits is the half 0.125000000000000000.
        {X("0.125") - X("1e-19"), '.', "    0.13"},
        {1e-17, '.', "    0.00"},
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
        Extended v;
        int64_t r;
    } cases[] = {{2.5, 2},         {3.5, 4},  {-2.5, -2},   {0.5, 0},  {1.5, 2},
                 {X("2.4999"), 2}, {-0.5, 0}, {393.5, 394}, {56.5, 56}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundEven(c.v), c.r) << static_cast<double>(c.v);
    EXPECT_THROW(RoundEven(Extended(std::numeric_limits<double>::quiet_NaN())), EInvalidOp);
    EXPECT_THROW(RoundEven(1e30), EInvalidOp);
    EXPECT_EQ(RoundPixel(1e12), INT32_MAX);
    EXPECT_EQ(RoundPixel(-1e12), INT32_MIN);
}

namespace {
// The message of the fault a computation raises, or "" for none.
template <class F>
std::string FaultMessage(F f)
{
    try {
        FloatChecked(f);
    } catch (const EMathError& e) {
        return e.Message();
    }
    return "";
}
} // namespace

// Each fault of double arithmetic with its message, and underflow none: as
// the processor's double arithmetic raises them where its flags are read, and,
// in every build, as the calculus does its double work (the extended type,
// stored to double, and the functions of DoubleMath.h), which is all a build
// without processor flags (WebAssembly, OPTICA_SOFT_FLAGS) can see, and all
// a checked computation does (Mueller.cpp).
TEST(FloatFlags, EachFaultRaisesItsOwnMessageAndUnderflowNone)
{
    volatile double zero = 0.0, big = 1e200, tiny = 1e-300, minusOne = -1.0, top = 1e308;
    const auto store = [](const Extended& v) { return static_cast<double>(v); };
    const struct {
        const char* what;
        std::function<double()> hardware, software;
        const char* message;
    } cases[] = {
        {"1 / 0", [&] { return 1.0 / zero; }, [&] { return store(Extended(1.0) / zero); },
         "Floating point division by zero"},
        {"1e200 squared", [&] { return big * big; }, [&] { return store(Extended(big) * big); },
         "Floating point overflow"},
        {"sqrt(-1)", [&] { return std::sqrt(static_cast<double>(minusOne)); },
         [&] { return store(Sqrt(Extended(minusOne))); }, "Invalid floating point operation"},
        {"0 / 0", [&] { return zero / zero; }, [&] { return store(Extended(zero) / zero); },
         "Invalid floating point operation"},
        // inf - inf after the overflow: the overflow is what is reported.
        {"inf - inf",
         [&] {
             double s = big * big;
             return s - s;
         },
         [&] {
             const Extended s = store(Extended(big) * big);
             return store(s - s);
         },
         "Floating point overflow"},
        {"underflow", [&] { return tiny * tiny; }, [&] { return store(Extended(tiny) * tiny); }, ""},
        {"sin, cos, atan2", [&] { return std::sin(1.0) + std::cos(2.0) + std::atan2(1.0, 0.0); },
         [&] { return SinDouble(1.0) + CosDouble(2.0) + Atan2Double(1.0, 0.0); }, ""},
        {"sin(1 / 0)", [&] { return std::sin(1.0 / zero); },
         [&] { return SinDouble(store(Extended(1.0) / zero)); }, "Floating point division by zero"},
        {"cos(inf)", [&] { return std::cos(big * big); }, [&] { return CosDouble(store(2 * Extended(top))); },
         "Floating point overflow"},
    };
    for (const auto& c : cases) {
        if (HardwareFloatFlags()) {
            EXPECT_EQ(FaultMessage(c.hardware), c.message) << c.what << ", the processor's";
        }
        EXPECT_EQ(FaultMessage(c.software), c.message) << c.what << ", the calculus's";
    }
    EXPECT_EQ(FaultMessage([] { return SinDouble(std::numeric_limits<double>::infinity()); }),
              "Invalid floating point operation");
    // Set in software and cleared by the check, as the processor's are.
    EXPECT_EQ(FaultMessage([&] { SetSoftwareFlags(FaultZeroDivide | FaultInvalid); }),
              "Floating point division by zero");
    EXPECT_EQ(FaultMessage([&] { return 1.0; }), "");
}

// The same three faults from the extended arithmetic itself, and the rule of
// the comparisons: ordered ones raise "invalid" on a NaN, equality does not.
TEST(FloatFlags, ExtendedFaultsAndComparisons)
{
    // Values the compiler cannot see, so that nothing is worked out while compiling.
    const auto opaque = [](Extended v) {
        asm volatile("" : "+m"(v));
        return v;
    };
    const Extended huge = X("1e4000"), zero = opaque(0), one = opaque(1), minusOne = opaque(-1),
                   nan = opaque(Extended(std::numeric_limits<double>::quiet_NaN())), big = opaque(1e300);
    EXPECT_EQ(FaultMessage([&] { return huge * huge; }), "Floating point overflow");
    EXPECT_EQ(FaultMessage([&] { return one / zero; }), "Floating point division by zero");
    EXPECT_EQ(FaultMessage([&] { return Sqrt(minusOne); }), "Invalid floating point operation");
    EXPECT_EQ(FaultMessage([&] { return zero / zero; }), "Invalid floating point operation");
    // Within the extended range a product of huge doubles is no fault until it is stored.
    EXPECT_EQ(FaultMessage([&] { return big * big; }), "");
    EXPECT_EQ(FaultMessage([&] { return static_cast<double>(big * big); }), "Floating point overflow");
    EXPECT_EQ(FaultMessage([&] { return X("1e-4940") * X("1e-10"); }), ""); // underflow is none
    EXPECT_EQ(FaultMessage([&] { return nan + one; }), ""); // a quiet NaN goes through quietly
    EXPECT_EQ(FaultMessage([&] { return nan < one; }), "Invalid floating point operation");
    EXPECT_EQ(FaultMessage([&] { return one <= nan; }), "Invalid floating point operation");
    EXPECT_EQ(FaultMessage([&] { return nan > one; }), "Invalid floating point operation");
    EXPECT_EQ(FaultMessage([&] { return nan == one || nan != nan; }), "");
}
