// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// Test vectors of the extended arithmetic and of the double functions, bit for bit:
//   extended_vectors write FILE [cases per class]   inputs and this build's answers
//   extended_vectors check FILE                     this build's answers against them
// The writer must be an x87 hardware build (on x86-64), the checker is any
// build, the software one above all (forced on x86-64, or on another
// processor). The inputs come from a fixed seed and aim at the hard cases:
// decimal midpoints, subnormal and overflowing results, ties of the integer
// rounding and of the readouts. Each line is a class, its inputs and its
// answers, separated by tabs; NaNs compare by being NaN, not by their payload.
// The double functions (DoubleMath.h) are MPFR's on every build: their
// classes show that every build's MPFR gives the x86-64 tree's bits.
#include "Platform/Runtime/Convert.h"
#include "Platform/Runtime/DoubleMath.h"
#include "Platform/Runtime/Extended.h"
#include "Platform/Runtime/FloatError.h"

#include <algorithm>
#include <cfenv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace Runtime;

namespace {

// ---- Encoding -------------------------------------------------------------

std::string Hex(TX87Bits b)
{
    char s[32];
    std::snprintf(s, sizeof s, "%04X%016" PRIX64, b.SignExponent, b.Significand);
    return s;
}

std::string Hex(const Extended& v) { return Hex(ToX87Bits(v)); }

Extended Parse(const std::string& hex)
{
    TX87Bits b;
    b.SignExponent = static_cast<uint16_t>(std::stoul(hex.substr(0, 4), nullptr, 16));
    b.Significand = std::stoull(hex.substr(4), nullptr, 16);
    return FromX87Bits(b);
}

std::string DoubleHex(double d)
{
    if (std::isnan(d))
        return "nan";
    uint64_t u;
    std::memcpy(&u, &d, 8);
    char s[24];
    std::snprintf(s, sizeof s, "%016" PRIX64, u);
    return s;
}

double ParseDouble(const std::string& hex)
{
    if (hex == "nan")
        return std::numeric_limits<double>::quiet_NaN();
    const uint64_t u = std::stoull(hex, nullptr, 16);
    double d;
    std::memcpy(&d, &u, 8);
    return d;
}

std::string FlagText(int f)
{
    std::string s;
    if (f & FaultOverflow)
        s += 'O';
    if (f & FaultZeroDivide)
        s += 'Z';
    if (f & FaultInvalid)
        s += 'I';
    return s.empty() ? "-" : s;
}

// A result and the faults its computation raised; the barrier keeps the
// computation before the reading of the flags.
template <class F>
std::string Flagged(F&& f, std::function<std::string(decltype(f()))> show)
{
    ClearFloatFlags();
    auto r = f();
    asm volatile("" : : "g"(&r) : "memory");
    const int flags = FloatFlags();
    ClearFloatFlags();
    return show(r) + " " + FlagText(flags);
}

std::string Readout(const Extended& v, char sep)
{
    std::string r = FormatFixed82(v, sep);
    std::replace(r.begin(), r.end(), ' ', '_');
    return r;
}

// ---- The answers ----------------------------------------------------------

using TFields = std::vector<std::string>;

std::string ShowX(const Extended& v) { return Hex(v); }
std::string ShowB(bool b) { return b ? "1" : "0"; }

std::string Answer(const std::string& what, const TFields& in)
{
    if (what == "text") {
        const char sep = in[0][0];
        const std::string& text = in[1];
        Extended v;
        try {
            v = TextToFloat(text, sep);
        } catch (const EConvertError&) {
            return "C";
        }
        std::string out = "V " + Hex(v) + " " + Readout(v, sep);
        try {
            const double d = StoreDouble(v);
            out += " D " + DoubleHex(d) + " " + Readout(d, sep);
        } catch (const EOverflow&) {
            out += " O";
        }
        return out;
    }
    if (what == "sin")
        return Flagged([&] { return SinDouble(ParseDouble(in[0])); }, DoubleHex);
    if (what == "cos")
        return Flagged([&] { return CosDouble(ParseDouble(in[0])); }, DoubleHex);
    if (what == "atan2")
        return Flagged([&] { return Atan2Double(ParseDouble(in[0]), ParseDouble(in[1])); }, DoubleHex);
    const Extended a = Parse(in[0]);
    if (what == "readout")
        return Readout(a, '.') + " " + Readout(-a, ',');
    if (what == "double")
        return Flagged([&] { return static_cast<double>(a); }, DoubleHex);
    if (what == "sqrt")
        return Flagged([&] { return Sqrt(a); }, ShowX);
    if (what == "ceil")
        return Flagged([&] { return Ceil(a); }, ShowX);
    if (what == "round") {
        try {
            return std::to_string(RoundEven(a));
        } catch (const EInvalidOp&) {
            return "I";
        }
    }
    const Extended b = Parse(in[1]);
    if (what == "add")
        return Flagged([&] { return a + b; }, ShowX);
    if (what == "sub")
        return Flagged([&] { return a - b; }, ShowX);
    if (what == "mul")
        return Flagged([&] { return a * b; }, ShowX);
    if (what == "div")
        return Flagged([&] { return a / b; }, ShowX);
    if (what == "compare") {
        return Flagged([&] { return a < b; }, ShowB) + " " + Flagged([&] { return a <= b; }, ShowB) + " " +
               Flagged([&] { return a > b; }, ShowB) + " " + Flagged([&] { return a >= b; }, ShowB) + " " +
               Flagged([&] { return a == b; }, ShowB) + " " + Flagged([&] { return a != b; }, ShowB);
    }
    return "unknown class " + what;
}

// ---- The inputs -----------------------------------------------------------

class TGenerator {
public:
    explicit TGenerator(uint64_t seed) : random_(seed) {}

    uint64_t Bits() { return random_(); }
    int Int(int lo, int hi) { return lo + static_cast<int>(Bits() % static_cast<uint64_t>(hi - lo + 1)); }
    bool Coin() { return Bits() & 1; }

    // A value with the given biased exponent (0: subnormal) and a significand
    // that is random, or of few bits (exact results, ties).
    TX87Bits WithExponent(int biased, bool negative)
    {
        biased = std::clamp(biased, 0, 0x7FFE);
        uint64_t s = Bits();
        if (Int(0, 3) == 0)
            s &= ~(~uint64_t(0) >> Int(1, 12)); // only the top bits
        s = biased == 0 ? s >> Int(1, 63) : s | (uint64_t(1) << 63);
        return {static_cast<uint16_t>((negative ? 0x8000 : 0) | biased), s};
    }

    TX87Bits Special()
    {
        static const TX87Bits specials[] = {
            {0, 0},
            {0x8000, 0},
            {0x7FFF, 0x8000000000000000},
            {0xFFFF, 0x8000000000000000},
            {0xFFFF, 0xC000000000000000},
            {0x7FFE, 0xFFFFFFFFFFFFFFFF},
            {0x0001, 0x8000000000000000},
            {0, 1},
            {0, 0x7FFFFFFFFFFFFFFF},
            {0x3FFF, 0x8000000000000000},
            {0xBFFF, 0x8000000000000000},
        };
        return specials[Bits() % std::size(specials)];
    }

    // Any value, leaning to the edges of the range.
    TX87Bits Value()
    {
        switch (Int(0, 9)) {
        case 0:
            return Special();
        case 1:
            return WithExponent(Int(0, 70), Coin()); // subnormals and the smallest normals
        case 2:
            return WithExponent(Int(0x7FFE - 70, 0x7FFE), Coin());
        case 3:
        case 4:
            return WithExponent(0x3FFF + Int(-70, 70), Coin());
        default:
            return WithExponent(Int(1, 0x7FFE), Coin());
        }
    }

    // A second operand whose result with a lands near the ends of the range,
    // or whose exponent is close to a's (cancellation, ties).
    TX87Bits Partner(TX87Bits a, const std::string& op)
    {
        const int ea = a.SignExponent & 0x7FFF;
        const bool neg = Coin();
        switch (Int(0, 5)) {
        case 0:
            return Value();
        case 1: // the result near the bottom: subnormal, or just normal
            if (op == "mul")
                return WithExponent(0x3FFF + (Int(-70, 3)) - (ea - 0x3FFF) - 0x3FFE, neg);
            if (op == "div")
                return WithExponent(ea - Int(-70, 3) + 0x3FFE, neg);
            if ((a.SignExponent & 0x7FFF) == 0x7FFF)
                return Value(); // no signalling NaN from an infinity's bits
            return {static_cast<uint16_t>(a.SignExponent ^ 0x8000), a.Significand ^ (Bits() & 0xFF)};
        case 2: // the result near the top: the last finite values or overflow
            if (op == "mul")
                return WithExponent(0x7FFE - ea + 0x3FFF + Int(-2, 2), neg);
            if (op == "div")
                return WithExponent(ea - 0x7FFE + 0x3FFF + Int(-2, 2), neg);
            return WithExponent(ea - Int(0, 2), a.SignExponent & 0x8000);
        default:
            return WithExponent(ea - Int(-3, 70), neg);
        }
    }

    // A double for the functions: near a multiple of pi/2 (where the sine or
    // cosine is tiny and the reduction hard), of any size, tiny or
    // subnormal, or one of the edges.
    double FunctionArgument()
    {
        static const double edges[] = {0.0,
                                       -0.0,
                                       std::numeric_limits<double>::infinity(),
                                       -std::numeric_limits<double>::infinity(),
                                       std::numeric_limits<double>::quiet_NaN(),
                                       std::numeric_limits<double>::max(),
                                       std::numeric_limits<double>::min(),
                                       std::numeric_limits<double>::denorm_min(),
                                       1.0,
                                       -1.0};
        const double halfPi = 1.5707963267948966;
        switch (Int(0, 9)) {
        case 0:
            return edges[Bits() % std::size(edges)];
        case 1:
        case 2: { // k pi/2 and a few steps either side
            double v = static_cast<double>(Int(-100000, 100000)) * halfPi;
            for (int i = Int(-3, 3); i != 0; i += i > 0 ? -1 : 1)
                v = std::nextafter(v, i > 0 ? HUGE_VAL : -HUGE_VAL);
            return v;
        }
        case 3: { // the readouts' angles in radians: whole and tenth degrees
            const double degrees = static_cast<double>(Int(-36000, 36000)) / 10;
            return degrees * 3.141592653589793 / 180;
        }
        case 4: // tiny and subnormal
            return std::ldexp(static_cast<double>(Bits() >> 11), Int(-1130, -1000)) * (Coin() ? 1 : -1);
        default: { // any finite double, its exponent even in [-1022, 1023] or near 1
            const int e = Coin() ? Int(-1022, 1023) : Int(-30, 30);
            return std::ldexp(1.0 + static_cast<double>(Bits() >> 12) / 4503599627370496.0, e) *
                   (Coin() ? 1 : -1);
        }
        }
    }

    std::string Digits(int n)
    {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += static_cast<char>('0' + Bits() % 10);
        return s;
    }

private:
    std::mt19937_64 random_;
};

// Decimal arithmetic on printf's exact expansions: "d.ddd...e±x" as digits
// and a power of ten.
struct TDecimal {
    std::string digits; // no point; value = 0.digits * 10^exp10
    int exp10 = 0;
};

TDecimal FromE(const std::string& e)
{
    TDecimal d;
    const size_t epos = e.find('e');
    for (size_t i = 0; i < epos; ++i)
        if (e[i] >= '0' && e[i] <= '9')
            d.digits += e[i];
    d.exp10 = std::atoi(e.c_str() + epos + 1) + 1;
    return d;
}

// (a + b) / 2 exactly, for a and b of the same sign.
TDecimal Midpoint(TDecimal a, TDecimal b)
{
    const int top = std::max(a.exp10, b.exp10) + 1;
    for (TDecimal* d : {&a, &b}) {
        d->digits.insert(0, static_cast<size_t>(top - d->exp10), '0');
        d->exp10 = top;
    }
    const size_t n = std::max(a.digits.size(), b.digits.size()) + 1;
    a.digits.resize(n, '0');
    b.digits.resize(n, '0');
    std::string sum(n, '0');
    int carry = 0;
    for (size_t i = n; i-- > 0;) {
        const int s = (a.digits[i] - '0') + (b.digits[i] - '0') + carry;
        sum[i] = static_cast<char>('0' + s % 10);
        carry = s / 10;
    }
    // carry is 0: the leading zero left room. Halve.
    std::string half(n, '0');
    int rest = 0;
    for (size_t i = 0; i < n; ++i) {
        const int v = rest * 10 + (sum[i] - '0');
        half[i] = static_cast<char>('0' + v / 2);
        rest = v % 2;
    }
    if (rest)
        half += '5';
    return {half, top};
}

// As text: sign, digits with a separator somewhere, an exponent.
std::string Write(const TDecimal& d, bool negative, char sep, TGenerator& g)
{
    std::string digits = d.digits;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int point = g.Int(0, static_cast<int>(std::min<size_t>(digits.size(), 30)));
    std::string s = negative ? "-" : (g.Int(0, 5) == 0 ? "+" : "");
    s += digits.substr(0, static_cast<size_t>(point));
    s += sep;
    s += digits.substr(static_cast<size_t>(point));
    if (s.back() == sep && point == 0)
        s += '0';
    const int e = d.exp10 - point;
    if (e != 0 || g.Coin())
        s += (g.Coin() ? "E" : "e") + std::to_string(e);
    return s;
}

long double AsLongDouble(TX87Bits b)
{
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &b.Significand, 8);
    std::memcpy(bytes + 8, &b.SignExponent, 2);
    long double v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

TDecimal Exact(TX87Bits b)
{
    char buf[400];
    b.SignExponent &= 0x7FFF;
    std::snprintf(buf, sizeof buf, "%.*Le", 260, AsLongDouble(b));
    return FromE(buf);
}

TDecimal Rounded(TX87Bits b, int digits)
{
    char buf[256];
    b.SignExponent &= 0x7FFF;
    std::snprintf(buf, sizeof buf, "%.*Le", digits - 1, AsLongDouble(b));
    return FromE(buf);
}

TX87Bits Next(TX87Bits b)
{
    if (b.Significand == ~uint64_t(0))
        return {static_cast<uint16_t>(b.SignExponent + 1), uint64_t(1) << 63};
    if ((b.SignExponent & 0x7FFF) == 0 && b.Significand == (uint64_t(1) << 63) - 1)
        return {static_cast<uint16_t>(b.SignExponent | 1), uint64_t(1) << 63};
    return {b.SignExponent, b.Significand + 1};
}

// A decimal text that is hard to read: an exact midpoint between two extended
// values or a hair from one, a subnormal, a text at the end of the range, a
// long string of digits, or one of the odd forms.
std::string Text(TGenerator& g, char sep)
{
    const bool negative = g.Int(0, 3) == 0;
    switch (g.Int(0, 7)) {
    case 0:
    case 1: { // the exact midpoint, or digits cut from it or added to it
        const TX87Bits v = g.WithExponent(0x3FFF + g.Int(-120, 120), false);
        if (v.SignExponent == 0x7FFE && v.Significand == ~uint64_t(0))
            return "1";
        TDecimal m = Midpoint(Exact(v), Exact(Next(v)));
        switch (g.Int(0, 3)) {
        case 0:
            m.digits.resize(std::min<size_t>(m.digits.size(), static_cast<size_t>(g.Int(19, 40))));
            break;
        case 1:
            while (m.digits.size() > 1 && m.digits.back() == '0')
                m.digits.pop_back();
            m.digits += std::string(static_cast<size_t>(g.Int(0, 20)), '0') + "1";
            break;
        default:
            break;
        }
        return Write(m, negative, sep, g);
    }
    case 2: { // near a midpoint at the two ends of the range and among the subnormals
        const int biased = g.Coin() ? g.Int(0, 3) : g.Int(0x7FFE - 2, 0x7FFE);
        const TX87Bits v = g.WithExponent(biased, false);
        TDecimal m = Midpoint(Rounded(v, 45), Rounded(Next(v), 45));
        m.digits.resize(std::min<size_t>(m.digits.size(), static_cast<size_t>(g.Int(17, 46))));
        return Write(m, negative, sep, g);
    }
    case 3: // plain subnormals and beyond
        return Write({g.Digits(g.Int(1, 25)), g.Int(-4960, -4929)}, negative, sep, g);
    case 4: // around the top of the range
        return Write({(g.Coin() ? "11897314953572317" : "1189731495357231765") + g.Digits(g.Int(0, 25)),
                      4933 + g.Int(-1, 1)},
                     negative, sep, g);
    case 5: // long strings of digits
        return Write(
            {std::string(static_cast<size_t>(g.Int(0, 40)), '0') + g.Digits(g.Int(20, 300)), g.Int(-60, 60)},
            negative, sep, g);
    case 6: { // readout ties: a hundredth and a half, with digits around
        std::string t = std::to_string(g.Int(0, 99999)) + sep + g.Digits(2) + "5";
        if (g.Coin())
            t += std::string(static_cast<size_t>(g.Int(0, 18)), g.Coin() ? '0' : '9') + g.Digits(g.Int(0, 3));
        return (negative ? "-" : "") + t;
    }
    default: { // the odd forms
        static const char* forms[] = {"5%c",
                                      "%c5",
                                      "-0",
                                      "+0%c0e0",
                                      "1E+0005",
                                      "%c",
                                      "1e",
                                      "1E4932",
                                      "1E4933",
                                      "1e-4951",
                                      "1e-4952",
                                      "0E999999",
                                      "1E00000000000000000000000000003",
                                      "7e-99999999999999999999",
                                      "3e99999999999999999999",
                                      "00000%c0000000000000000001e20",
                                      "-1%c5e-0"};
        char s[64];
        std::snprintf(s, sizeof s, forms[g.Bits() % std::size(forms)], sep);
        return s;
    }
    }
}

TX87Bits Prev(TX87Bits b)
{
    if (b.Significand == uint64_t(1) << 63 && (b.SignExponent & 0x7FFF) > 1)
        return {static_cast<uint16_t>(b.SignExponent - 1), ~uint64_t(0)};
    return {b.SignExponent, b.Significand - 1};
}

// Values the readout rounds at a half: a hundredth and a half as read from
// text, a few steps either side, and the edges of the fixed form.
TX87Bits ReadoutValue(TGenerator& g)
{
    std::string text;
    switch (g.Int(0, 4)) {
    case 0:
    case 1:
        text = std::to_string(g.Int(0, 9999999)) + "." + g.Digits(2) + "5";
        break;
    case 2:
        text = "0.00" + std::string(static_cast<size_t>(g.Int(0, 3)), '9') + "5" + g.Digits(g.Int(0, 20));
        break;
    case 3:
        text = g.Digits(1) + "." + g.Digits(g.Int(0, 20)) + "e" + std::to_string(g.Int(14, 22));
        break;
    default:
        return g.Value();
    }
    TX87Bits b = ToX87Bits(TextToFloat(text, '.'));
    if (b.Significand == 0)
        return b;
    for (int i = g.Int(-3, 3); i != 0; i += i > 0 ? -1 : 1)
        b = i > 0 ? Next(b) : Prev(b);
    return b;
}

} // namespace

int Write(const char* file, int perClass)
{
    if (ExtendedIsSoftware) {
        std::fprintf(stderr,
                     "extended_vectors: this is a software build; the answers must come from an x87\n");
        return 2;
    }
    std::ofstream out(file);
    out << "optica extended vectors\t" << ExtendedPath() << "\n";
    TGenerator g(20261217);
    const auto line = [&](const std::string& what, const TFields& in) {
        out << what;
        for (const auto& f : in)
            out << '\t' << f;
        out << "\t|\t" << Answer(what, in) << '\n';
    };
    for (int i = 0; i < perClass; ++i) {
        const char sep = i % 2 ? ',' : '.';
        line("text", {std::string(1, sep), Text(g, sep)});
    }
    for (int i = 0; i < perClass; ++i)
        line("readout", {Hex(ReadoutValue(g))});
    for (const char* what : {"double", "sqrt", "ceil", "round"})
        for (int i = 0; i < perClass; ++i) {
            TX87Bits v = g.Value();
            // Integers and halves near the 64-bit range for the rounding.
            if (std::string(what) == "round" && g.Coin())
                v = g.WithExponent(0x3FFF + g.Int(-2, 64), g.Coin());
            line(what, {Hex(v)});
        }
    for (const char* what : {"add", "sub", "mul", "div", "compare"})
        for (int i = 0; i < perClass; ++i) {
            const TX87Bits a = g.Value();
            line(what, {Hex(a), Hex(g.Partner(a, what))});
        }
    for (const char* what : {"sin", "cos"})
        for (int i = 0; i < perClass; ++i)
            line(what, {DoubleHex(g.FunctionArgument())});
    for (int i = 0; i < perClass; ++i) {
        const double y = g.FunctionArgument();
        // Partners of a like size too, across the quadrants.
        const double x =
            g.Coin() ? g.FunctionArgument() : y * std::ldexp(g.Coin() ? 1.0 : -1.0, g.Int(-3, 3));
        line("atan2", {DoubleHex(y), DoubleHex(x)});
    }
    return out.good() ? 0 : 1;
}

int Check(const char* file)
{
    std::ifstream in(file);
    std::string header;
    std::getline(in, header);
    if (header != "optica extended vectors\tx87 hardware") {
        std::fprintf(stderr, "extended_vectors: %s holds no answers of an x87 build\n", file);
        return 2;
    }
    std::map<std::string, std::pair<long, long>> counts; // cases, mismatches
    std::string l;
    while (std::getline(in, l)) {
        TFields fields;
        std::stringstream ss(l);
        for (std::string f; std::getline(ss, f, '\t');)
            fields.push_back(f);
        const auto bar = std::find(fields.begin(), fields.end(), "|");
        if (fields.empty() || bar == fields.end() || bar + 2 != fields.end()) {
            std::fprintf(stderr, "extended_vectors: a line that is not a case: %s\n", l.c_str());
            return 2;
        }
        const TFields inputs(fields.begin() + 1, bar);
        const std::string got = Answer(fields[0], inputs);
        auto& [cases, wrong] = counts[fields[0]];
        ++cases;
        if (got != *(bar + 1) && ++wrong <= 5)
            std::printf("MISMATCH %s: x87 %s, %s %s\n", l.substr(0, l.find("\t|")).c_str(),
                        (bar + 1)->c_str(), ExtendedPath(), got.c_str());
    }
    long total = 0;
    for (const auto& [what, c] : counts) {
        std::printf("%-8s %ld mismatches of %ld\n", what.c_str(), c.second, c.first);
        total += c.second;
    }
    std::printf("%s against x87 hardware: %s\n", ExtendedPath(),
                total == 0 && !counts.empty() ? "identical" : "DIFFERENT");
    return total == 0 && !counts.empty() ? 0 : 1;
}

int main(int argc, char** argv)
{
    if (argc >= 3 && std::string(argv[1]) == "write")
        return Write(argv[2], argc >= 4 ? std::atoi(argv[3]) : 100000);
    if (argc == 3 && std::string(argv[1]) == "check")
        return Check(argv[2]);
    std::fprintf(stderr, "usage: %s write FILE [cases per class] | check FILE\n", argv[0]);
    return 2;
}
