// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// What the windows show that needs no window, from one build and another:
//   core_identity write FILE     the answers of this build
//   core_identity compare FILE   this build's against another's
// The scenarios of the identity manifest (tests/widget/IdentityManifest.cpp)
// worked out by the numeric libraries alone, in the order the windows' handlers
// work them out: the lens model over the table of focal points and object tips
// (readouts, image and drawing points, description), the calculus over the
// table of fields and elements for each experiment (readouts, the doubles
// behind them, faults, descriptions, and the field vectors' pixel offsets over
// 200 animation ticks). Qt-free, so that a build without the windows (wasm,
// under node) is checked against the x86-64 tree.
#include "Lente/LensBench.h"
#include "Lente/LensDescription.h"
#include "Platform/Runtime/Convert.h"
#include "Platform/Runtime/Extended.h"
#include "Platform/Runtime/FloatError.h"
#include "Polar/FieldAnimation.h"
#include "Polar/Mueller.h"
#include "Polar/PolarDescription.h"
#include "tests/IdentityScenarios.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

using Runtime::FormatFixed82;
using Runtime::IntToStr;

namespace {

// One answer of this build: the scenario's key, its kind ("readouts", "pixels", "bits" or
// "description") and the text compared. It is written as one tab-separated line, so the key and
// kind may hold no tab, while the value may, since reading splits only at the first two.
struct TEntry {
    std::string key, kind, value;
};

// The double's bit pattern as 16 lowercase hex digits, for example 3ff0000000000000 for 1.0. Two
// builds whose results differ only in a last bit, or in the sign of a zero, look alike when
// rounded to two places but differ here.
std::string Hex(double d)
{
    uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    char s[24];
    std::snprintf(s, sizeof s, "%016" PRIx64, u);
    return s;
}

std::string Point(const TPoint& p) { return IntToStr(p.X) + "," + IntToStr(p.Y); }

// The lens window at its designed client size, 787 x 334.
void LensScenarios(std::vector<TEntry>& out)
{
    // The layout for the client size is computed before the centre is read; the centre gives the
    // lens's x and the axis's y.
    TLensBench bench;
    bench.ComputeLayout(787, 334);
    const TPoint centre = bench.Centre();
    const int lensX = centre.X, axisY = centre.Y;
    for (const int f : IdentityScenarios::Focals) {
        // The focal point lies f pixels to the right of the lens.
        bench.DefineFocus(lensX + f);
        for (const auto& t : IdentityScenarios::Tips(f)) {
            // A tip is t[0] pixels left of the lens and t[1] pixels above the axis, since y falls
            // as t[1] grows.
            const int x = lensX - t[0], y = axisY - t[1];
            // Tips outside the client area leave no entry at all.
            if (x < 0 || x >= bench.ClientW || y < 0 || y >= bench.ClientH)
                continue;
            const std::string key =
                "lens f " + std::to_string(f) + " tip " + std::to_string(t[0]) + " " + std::to_string(t[1]);
            try {
                // On a fault, only a bracketed message is recorded as the readouts and no pixels
                // entry is made. The description below sits outside the try, so it is written in
                // either case.
                const TImageResult r = bench.ImageOf(x, y);
                // The readouts are so|si|ho|hi: the object values as integers and the image values
                // as fixed 8.2 text.
                out.push_back({key, "readouts",
                               IntToStr(r.so) + "|" + FormatFixed82(r.si, '.') + "|" + IntToStr(r.ho) + "|" +
                                   FormatFixed82(r.hi, '.')});
                // The image point and whether it is virtual, then the focus marks' segments and
                // the eight coordinates of each lens-outline arc.
                std::string pixels = Point({r.imgX, r.imgY}) + (r.Virtual ? " virtual" : " real");
                for (const TSegment& s : bench.FocusMarks())
                    pixels += " " + Point(s.From) + "-" + Point(s.To);
                for (const TArc& a : bench.LensOutline())
                    for (int32_t v : {a.X1, a.Y1, a.X2, a.Y2, a.X3, a.Y3, a.X4, a.Y4})
                        pixels += " " + IntToStr(v);
                out.push_back({key, "pixels", pixels});
            } catch (const Runtime::EError& e) {
                out.push_back({key, "readouts", "[" + e.Message() + "]"});
            }
            out.push_back({key, "description", DescribeBench(bench, true, TPoint{x, y}, '.')});
        }
    }
}

// The state of one experiment. The readouts and bits grow with each value shown, and the error is
// set on a fault. The field values are kept for the animation, and done is set only when the run
// reaches its end.
struct TRun {
    std::string readouts, bits, error;
    TStokesVector incident{}, outgoing{};
    double ExIn = 0, EyIn = 0, PhaseIn = 0, ExOut = 0, EyOut = 0, PhaseOut = 0;
    bool done = false;
};

// One experiment as the ellipsometer's handler runs it, reading its boxes in
// the handler's order; a fault ends it where it is raised.
void Run(TRun& run, const char* const field[3], const std::function<void(TStokesVector&)>& elements,
         const std::function<void()>& before)
{
    // Each shown value adds both its fixed 8.2 text and its bit pattern.
    const auto show = [&run](double v) {
        run.readouts += FormatFixed82(v, '.') + "|";
        run.bits += Hex(v) + " ";
    };
    try {
        // The before step runs first, so element boxes it reads are read, and can fault, before
        // the field boxes. A fault anywhere keeps the readouts already shown, and the error is
        // appended after them.
        before();
        run.ExIn = Runtime::ReadDouble(field[0], '.');
        run.EyIn = Runtime::ReadDouble(field[1], '.');
        // The phase is typed in degrees and worked in radians.
        run.PhaseIn = DegToRad(Runtime::ReadDouble(field[2], '.'));
        run.incident = FieldToStokes(run.ExIn, run.EyIn, run.PhaseIn);
        for (double v : run.incident)
            show(v);
        TStokesVector S = run.incident;
        elements(S);
        run.outgoing = S;
        for (double v : S)
            show(v);
        double ex = 0, ey = 0, phase = 0;
        // The outgoing field is derived from S, with the first incident component also passed in.
        StokesToField(S, ex, ey, phase, run.incident[0]);
        run.ExOut = ex;
        run.EyOut = ey;
        run.PhaseOut = phase;
        show(ex);
        show(ey);
        // The phase is shown back in degrees.
        show(RadToDeg(phase));
        run.done = true;
    } catch (const Runtime::EError& e) {
        run.error = "[" + e.Message() + "]";
    }
}

void ElipsScenarios(std::vector<TEntry>& out)
{
    // The trace of the window's 658-pixel-wide client area.
    const int32_t length = 2 * Runtime::RoundPixel(Runtime::X87Constant(0.45L, 0xE666666666666666, -65) *
                                                   Runtime::Extended(658));
    const char* experiments[] = {"polarizer", "retarder", "both"};
    int row = 0;
    // Each field is run with each of the three experiments. The row counts runs across all fields,
    // so the element rows cycle: the k-th run uses Elements[k % size].
    for (const auto& field : IdentityScenarios::Fields)
        for (const std::string e : experiments) {
            const auto& el = IdentityScenarios::Elements[static_cast<std::size_t>(row++) %
                                                         std::size(IdentityScenarios::Elements)];
            const auto read = [](const char* text) { return Runtime::ReadDouble(text, '.'); };
            TRun run;
            TMatrix4 M{};
            // For the polarizer, the matrix is built before the fields are read, so a bad angle
            // faults before any field box.
            if (e == "polarizer") {
                Run(
                    run, field, [&](TStokesVector& S) { MatVec(M, S, S); },
                    [&] { M = PolarizerMatrix(read(el[0])); });
            } else if (e == "retarder") {
                Run(
                    run, field, [&](TStokesVector& S) { MatVec(M, S, S); },
                    [&] {
                        // The retarder reads retardation, then angle. The combined experiment
                        // below reads angle, then retardation, inside the element step after the
                        // incident values are shown; which box faults first depends on this order.
                        const double retardation = read(el[1]);
                        const double angle = read(el[2]);
                        M = RetarderMatrix(retardation, angle);
                    });
            } else {
                Run(
                    run, field,
                    [&](TStokesVector& S) {
                        MatVec(PolarizerMatrix(read(el[0])), S, S);
                        const double angle = read(el[2]);
                        const double retardation = read(el[1]);
                        MatVec(RetarderMatrix(retardation, angle), S, S);
                    },
                    [] {});
            }
            // The key holds all six texts, so each row of the tables can be told apart.
            const std::string key = "elips " + e + " " + field[0] + " " + field[1] + " " + field[2] + " " +
                                    el[0] + " " + el[1] + " " + el[2];
            out.push_back({key, "readouts", run.readouts + run.error});
            out.push_back({key, "bits", run.bits});
            // A faulted run has only its readouts and bits, with no description or animation
            // entries.
            if (!run.done)
                continue;
            out.push_back(
                {key, "description",
                 DescribePolarization(run.incident, '.') + " / " + DescribePolarization(run.outgoing, '.')});
            double animTime = 0;
            for (int tick = 1; tick <= 200; ++tick) {
                // 0.01 is added in extended precision and stored to double each tick, so rounding
                // builds up as in a double timer. Only every tenth tick is recorded, giving 20 per
                // run.
                animTime = static_cast<double>(Runtime::Extended(animTime) +
                                               Runtime::X87Constant(0.01L, 0xA3D70A3D70A3D70A, -70));
                if (tick % 10 != 0)
                    continue;
                const std::string at = key + " tick " + std::to_string(tick);
                const TFieldOffset in = FieldVectorOffset(animTime, run.ExIn, run.EyIn, run.PhaseIn);
                const TFieldOffset outOff = FieldVectorOffset(animTime, run.ExOut, run.EyOut, run.PhaseOut);
                out.push_back({at, "pixels",
                               IntToStr(in.X) + "," + IntToStr(in.Y) + " " + IntToStr(outOff.X) + "," +
                                   IntToStr(outOff.Y)});
                out.push_back({at, "description",
                               DescribeFieldPanel("in", true, run.ExIn, run.EyIn, run.PhaseIn, '.') + " / " +
                                   DescribeFieldPanel("out", true, run.ExOut, run.EyOut, run.PhaseOut, '.') +
                                   " / " + DescribeTrace(true, animTime, length, '.')});
            }
        }
}

// The lens scenarios come before the ellipsometer ones. Comparison goes by position, so both
// builds must produce them in this order.
std::vector<TEntry> Answers()
{
    std::vector<TEntry> out;
    LensScenarios(out);
    ElipsScenarios(out);
    return out;
}

// The file's first line names the other build. The function returns 2 when the file cannot be
// read, 1 on any difference in count or content, and 0 when everything is identical.
int Compare(const char* file, const std::vector<TEntry>& mine)
{
    std::ifstream in(file);
    std::string header;
    if (!std::getline(in, header)) {
        std::printf("core_identity: cannot read %s\n", file);
        return 2;
    }
    std::vector<TEntry> theirs;
    for (std::string line; std::getline(in, line);) {
        // The key runs up to the first tab, the kind up to the second, and the value is the rest
        // of the line.
        const size_t a = line.find('\t'), b = line.find('\t', a + 1);
        theirs.push_back({line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1)});
    }
    // When the counts differ, positions cannot be paired, so no entry is compared.
    if (theirs.size() != mine.size()) {
        std::printf("the answers have %zu entries, this build %zu\n", theirs.size(), mine.size());
        return 1;
    }
    // Per kind, the number of this build's entries and how many of them differ.
    std::map<std::string, std::pair<int, int>> counts; // kind: entries, different
    for (size_t i = 0; i < mine.size(); ++i) {
        auto& [n, different] = counts[mine[i].kind];
        ++n;
        if (mine[i].key != theirs[i].key || mine[i].kind != theirs[i].kind ||
            mine[i].value != theirs[i].value) {
            // Every difference is counted, but only the first five of each kind are printed.
            if (++different <= 5)
                std::printf("DIFFERENT %s %s:\n  %s: %s\n  %s: %s\n", mine[i].key.c_str(),
                            mine[i].kind.c_str(), header.c_str(), theirs[i].value.c_str(),
                            Runtime::ExtendedPath(), mine[i].value.c_str());
        }
    }
    int total = 0;
    for (const auto& [kind, c] : counts) {
        std::printf("%-12s %d different of %d\n", kind.c_str(), c.second, c.first);
        total += c.second;
    }
    std::printf("%s against %s: %s\n", Runtime::ExtendedPath(), header.c_str(),
                total ? "DIFFERENT" : "identical");
    return total ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Exactly a mode and a file are required; anything else prints the usage and returns 2.
    const std::string mode = argc == 3 ? argv[1] : "";
    if (mode != "write" && mode != "compare") {
        std::fprintf(stderr, "usage: %s write|compare FILE\n", argv[0]);
        return 2;
    }
    const std::vector<TEntry> mine = Answers();
    if (mode == "compare")
        return Compare(argv[2], mine);
    std::ofstream out(argv[2]);
    // This build's path is the header line that Compare later reads and prints as the other side's
    // name.
    out << Runtime::ExtendedPath() << '\n';
    for (const TEntry& e : mine)
        out << e.key << '\t' << e.kind << '\t' << e.value << '\n';
    std::printf("%zu entries written by the %s build\n", mine.size(), Runtime::ExtendedPath());
    // The result reflects the stream's state after all writes, so a failed write returns 1.
    return out.good() ? 0 : 1;
}
