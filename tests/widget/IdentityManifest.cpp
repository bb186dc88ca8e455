// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// What a user sees, from one build and from another:
//   identity_manifest write FILE     the readouts, descriptions and surface hashes
//   identity_manifest compare FILE   this build's against a manifest
// The scenarios: lens drags over a table of focal points and object tips, and
// each ellipsometer experiment over a table of fields and elements with 200
// animation ticks. The x87 hardware build and the software one compute the
// transcendental functions differently in the last bit; this shows that no
// readout, description or pixel changes.
#include "Lente/Lens.h"
#include "Lente/LensDescription.h"
#include "Platform/Application.h"
#include "Platform/Runtime/Extended.h"
#include "Polar/Elips.h"
#include "Polar/PolarDescription.h"

#include <QApplication>
#include <QImage>

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> errors;

uint64_t Hash(const QImage& image)
{
    uint64_t h = 1469598103934665603ULL; // FNV-1a
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (qsizetype i = 0; i < image.width() * 4; ++i)
            h = (h ^ row[i]) * 1099511628211ULL;
    }
    return h;
}

std::string HashText(const Platform::TForm& form)
{
    char s[24];
    std::snprintf(s, sizeof s, "%016" PRIx64, Hash(form.Surface()));
    return s;
}

std::string Text(const Platform::TLabel* label) { return label->Caption().toStdString(); }

// One line of the manifest: a scenario, a kind (readouts, description,
// surface) and what the user sees.
struct TEntry {
    std::string key, kind, value;
};

void Add(std::vector<TEntry>& out, const std::string& key, const std::string& kind, const std::string& value)
{
    out.push_back({key, kind, value});
}

std::string Errors()
{
    std::string s;
    for (const auto& e : errors)
        s += "[" + e + "]";
    errors.clear();
    return s;
}

void LensScenarios(std::vector<TEntry>& out)
{
    auto w = std::make_unique<TLens>();
    w->RunCreate();
    w->Show();
    QCoreApplication::processEvents();
    const int lensX = 402, axisY = 83, pressY = 120; // at the designed 787 x 334
    const int focals[] = {-300, -151, -37, -1, 1, 3, 37, 100, 181, 333};
    for (const int f : focals) {
        Platform::TApplication::Instance().Dispatch([&] { w->btResetClick(); });
        w->SendMouseDown(Platform::TMouseButton::mbLeft, Platform::ssLeft, lensX + f, pressY);
        const int tips[][2] = {{f - 1, 30},  {f, 20},    {f + 1, -7}, {2 * f, 45}, {3, 1},
                               {50, 65},     {150, -90}, {380, 2},    {-100, 10},  {-385, 83},
                               {f / 2, -33}, {7, 0},     {199, 13},   {-3, -250}};
        for (const auto& t : tips) {
            const int x = lensX - t[0], y = axisY - t[1];
            if (x < 0 || x >= w->ClientWidth() || y < 0 || y >= w->ClientHeight())
                continue;
            w->SendMouseMove(Platform::ssLeft, x, y);
            QCoreApplication::processEvents();
            const std::string key =
                "lens f " + std::to_string(f) + " tip " + std::to_string(t[0]) + " " + std::to_string(t[1]);
            Add(out, key, "readouts",
                Text(w->etSo) + "|" + Text(w->etSi) + "|" + Text(w->etHo) + "|" + Text(w->etHi) + Errors());
            Add(out, key, "description", DescribeBench(w->Bench, w->BenchDrawn, w->ObjectTip, '.'));
            Add(out, key, "surface", HashText(*w));
        }
    }
}

void ElipsScenarios(std::vector<TEntry>& out)
{
    const char* fields[][3] = {
        {"1", "0", "0"},
        {"0", "1", "0"},
        {"1", "1", "0"},
        {"1", "1", "90"},
        {"1", "1", "45"},
        {"0.3", "2.7", "-120"},
        {"1e-7", "1", "33"},
        {"123.456", "0.001", "179.9"},
        {"1", "1", "180"},
        {"2.5", "1.5", "-90"},
        {"1e150", "1e150", "10"},
        {"0", "0", "0"},
        {"0.70710678", "0.70710678", "-45"},
        {"3", "4", "271"},
    };
    const char* elements[][3] = {{"0", "90", "45"},    {"30", "45", "0"},     {"45", "180", "22.5"},
                                 {"90", "33.3", "60"}, {"12.5", "90", "-45"}, {"137", "270", "10"}};
    struct TExperiment {
        const char* name;
        void (TElips::*click)();
    } experiments[] = {{"polarizer", &TElips::btPolarClick},
                       {"retarder", &TElips::btRetardaClick},
                       {"both", &TElips::btPolRetClick}};
    int row = 0;
    for (const auto& field : fields)
        for (const auto& e : experiments) {
            auto w = std::make_unique<TElips>();
            w->RunCreate();
            const auto& el = elements[row++ % std::size(elements)];
            w->edEx->setText(QString::fromUtf8(field[0]));
            w->edEy->setText(QString::fromUtf8(field[1]));
            w->edFase->setText(QString::fromUtf8(field[2]));
            w->edAngPol->setText(QString::fromUtf8(el[0]));
            w->edRetar->setText(QString::fromUtf8(el[1]));
            w->edAngRet->setText(QString::fromUtf8(el[2]));
            Platform::TApplication::Instance().Dispatch([&] { (w.get()->*e.click)(); });
            const std::string key = std::string("elips ") + e.name + " " + field[0] + " " + field[1] + " " +
                                    field[2] + " " + el[0] + " " + el[1] + " " + el[2];
            std::string readouts;
            for (const Platform::TLabel* l : {w->etExR, w->etEyR, w->etFaseR, w->etS0e, w->etS1e, w->etS2e,
                                              w->etS3e, w->etS0s, w->etS1s, w->etS2s, w->etS3s, w->etAccion})
                readouts += Text(l) + "|";
            Add(out, key, "readouts", readouts + Errors());
            const int length = 2 * w->Layout.TraceHalfLen;
            for (int tick = 1; tick <= 200; ++tick) {
                Platform::TApplication::Instance().Dispatch([&] { w->Timer1Timer(); });
                if (tick % 10 != 0)
                    continue;
                const std::string at = key + " tick " + std::to_string(tick);
                Add(out, at, "readouts", Text(w->Label20) + "|" + Text(w->Label21) + Errors());
                Add(out, at, "description",
                    DescribeFieldPanel("in", w->Animating, w->ExIn, w->EyIn, w->PhaseIn, '.') + " / " +
                        DescribeFieldPanel("out", w->Animating, w->ExOut, w->EyOut, w->PhaseOut, '.') +
                        " / " + DescribeTrace(w->Animating, w->AnimTime, length, '.'));
                Add(out, at, "surface", HashText(*w));
            }
        }
}

std::vector<TEntry> Manifest()
{
    std::vector<TEntry> out;
    LensScenarios(out);
    ElipsScenarios(out);
    return out;
}

int Compare(const char* file, const std::vector<TEntry>& mine)
{
    std::ifstream in(file);
    std::string header;
    std::getline(in, header);
    std::vector<TEntry> theirs;
    for (std::string line; std::getline(in, line);) {
        const size_t a = line.find('\t'), b = line.find('\t', a + 1);
        theirs.push_back({line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1)});
    }
    if (theirs.size() != mine.size()) {
        std::printf("the manifest has %zu entries, this build %zu\n", theirs.size(), mine.size());
        return 1;
    }
    std::map<std::string, std::pair<int, int>> counts; // kind: entries, different
    for (size_t i = 0; i < mine.size(); ++i) {
        auto& [n, different] = counts[mine[i].kind];
        ++n;
        if (mine[i].key != theirs[i].key || mine[i].kind != theirs[i].kind ||
            mine[i].value != theirs[i].value) {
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::string mode = argc == 3 ? argv[1] : "";
    if (mode != "write" && mode != "compare") {
        std::fprintf(stderr, "usage: %s write|compare FILE\n", argv[0]);
        return 2;
    }
    QApplication qt(argc, argv);
    auto app = std::make_unique<Platform::TApplication>();
    app->SetErrorReport([](const QString& text) { errors.push_back(text.toStdString()); });
    const std::vector<TEntry> mine = Manifest();
    if (mode == "compare")
        return Compare(argv[2], mine);
    std::ofstream out(argv[2]);
    out << Runtime::ExtendedPath() << '\n';
    for (const TEntry& e : mine)
        out << e.key << '\t' << e.kind << '\t' << e.value << '\n';
    std::printf("%zu entries written by the %s build\n", mine.size(), Runtime::ExtendedPath());
    return out.good() ? 0 : 1;
}
