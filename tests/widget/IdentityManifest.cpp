// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// What a user sees, from one build and from another:
//   identity_manifest write FILE               the readouts, descriptions and surface hashes
//   identity_manifest compare FILE [KINDS]     this build's against a manifest, for the
//                                              kinds given (a,b,c) or all the manifest has
// The scenarios: lens drags over a table of focal points and object tips, and
// each ellipsometer experiment over a table of fields and elements with 200
// animation ticks. The x87 hardware build and the software one compute the
// transcendental functions differently in the last bit; this shows that no
// readout, description or pixel changes. Built on each backend (the program
// names no toolkit), it also shows that the window classes draw the same on
// every backend: "surface" hashes the whole surface, "surface-outside-labels"
// leaves out the rectangles where graphic labels' glyphs, which each backend
// draws its own way, may lie.
#include "Lente/Lens.h"
#include "Lente/LensDescription.h"
#include "Platform/Application.h"
#include "Platform/Runtime/Extended.h"
#include "Polar/Elips.h"
#include "Polar/PolarDescription.h"
#include "tests/IdentityScenarios.h"
#ifdef OPTICA_NULL_BACKEND
#include "Platform/Null/NullBackend.h"
#endif

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> errors;

// mask: pixels left out (taken as 0).
uint64_t Hash(const Platform::TSurfaceView& surface, const std::vector<Platform::TRect>& mask = {})
{
    std::vector<uint8_t> out(static_cast<size_t>(surface.Width) * static_cast<size_t>(surface.Height));
    for (const Platform::TRect& m : mask) {
        const Platform::TRect r = m.Intersected(surface.Rect());
        for (int32_t y = r.Top; y < r.Bottom(); ++y)
            std::fill_n(out.begin() + static_cast<ptrdiff_t>(y) * surface.Width + r.Left, r.Width,
                        uint8_t{1});
    }
    uint64_t h = 1469598103934665603ULL; // FNV-1a over the bytes, as they lie in memory
    for (int32_t y = 0; y < surface.Height; ++y) {
        const uint32_t* row = surface.Row(y);
        const uint8_t* left = out.data() + static_cast<ptrdiff_t>(y) * surface.Width;
        for (int32_t x = 0; x < surface.Width; ++x) {
            const uint32_t pixel = left[x] ? 0 : row[x];
            for (int b = 0; b < 4; ++b)
                h = (h ^ ((pixel >> (8 * b)) & 0xFFu)) * 1099511628211ULL;
        }
    }
    return h;
}

std::string Hex(uint64_t h)
{
    char s[24];
    std::snprintf(s, sizeof s, "%016" PRIx64, h);
    return s;
}

// Where a graphic label's glyphs may lie on any backend: from its corner, a
// cell of its font's size in pixels per byte of the caption (wider than any
// glyph's advance) and twice that size down.
std::vector<Platform::TRect> LabelCells(const Platform::TForm& form)
{
    std::vector<Platform::TRect> cells;
    for (const auto& control : form.Controls())
        if (const auto* label = dynamic_cast<const Platform::TLabel*>(control.get());
            label && !label->Boxed()) {
            const int32_t size = label->Font().Size;
            cells.push_back({label->Pos().X, label->Pos().Y,
                             std::max<int32_t>(1, static_cast<int32_t>(label->Caption().size())) * size,
                             2 * size});
        }
    return cells;
}

std::string Text(const Platform::TLabel* label) { return label->Caption(); }

// One line of the manifest: a scenario, a kind (readouts, description,
// surface) and what the user sees.
struct TEntry {
    std::string key, kind, value;
};

void Add(std::vector<TEntry>& out, const std::string& key, const std::string& kind, const std::string& value)
{
    out.push_back({key, kind, value});
}

void AddSurface(std::vector<TEntry>& out, const std::string& key, const Platform::TForm& form)
{
    Add(out, key, "surface", Hex(Hash(form.Surface())));
    Add(out, key, "surface-outside-labels", Hex(Hash(form.Surface(), LabelCells(form))));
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
    auto w = std::make_unique<TLens>(Platform::TApplication::Instance().Context());
    w->RunCreate();
    w->Show();
    Platform::TApplication::Instance().ProcessEvents();
    const int lensX = 402, axisY = 83, pressY = 120; // at the designed 787 x 334
    for (const int f : IdentityScenarios::Focals) {
        Platform::TApplication::Instance().Dispatch([&] { w->btResetClick(); });
        w->SendMouseDown(Platform::TMouseButton::mbLeft, Platform::ssLeft, lensX + f, pressY);
        for (const auto& t : IdentityScenarios::Tips(f)) {
            const int x = lensX - t[0], y = axisY - t[1];
            if (x < 0 || x >= w->ClientWidth() || y < 0 || y >= w->ClientHeight())
                continue;
            w->SendMouseMove(Platform::ssLeft, x, y);
            Platform::TApplication::Instance().ProcessEvents();
            const std::string key =
                "lens f " + std::to_string(f) + " tip " + std::to_string(t[0]) + " " + std::to_string(t[1]);
            Add(out, key, "readouts",
                Text(w->etSo) + "|" + Text(w->etSi) + "|" + Text(w->etHo) + "|" + Text(w->etHi) + Errors());
            Add(out, key, "description", DescribeBench(w->Bench, w->BenchDrawn, w->ObjectTip, '.'));
            AddSurface(out, key, *w);
        }
    }
}

void ElipsScenarios(std::vector<TEntry>& out)
{
    struct TExperiment {
        const char* name;
        void (TElips::*click)();
    } experiments[] = {{"polarizer", &TElips::btPolarClick},
                       {"retarder", &TElips::btRetardaClick},
                       {"both", &TElips::btPolRetClick}};
    int row = 0;
    for (const auto& field : IdentityScenarios::Fields)
        for (const auto& e : experiments) {
            auto w = std::make_unique<TElips>(Platform::TApplication::Instance().Context());
            w->RunCreate();
            const auto& el = IdentityScenarios::Elements[row++ % std::size(IdentityScenarios::Elements)];
            w->edEx->SetText(field[0]);
            w->edEy->SetText(field[1]);
            w->edFase->SetText(field[2]);
            w->edAngPol->SetText(el[0]);
            w->edRetar->SetText(el[1]);
            w->edAngRet->SetText(el[2]);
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
                AddSurface(out, at, *w);
            }
        }
}

std::vector<TEntry> Manifest()
{
    std::vector<TEntry> out;
    char face[8];
    std::snprintf(face, sizeof face, "%06X", Platform::TApplication::Instance().Backend().FaceColor());
    Add(out, "system", "face", face);
    LensScenarios(out);
    ElipsScenarios(out);
    return out;
}

std::vector<TEntry> Read(const char* file, std::string& header)
{
    std::ifstream in(file);
    std::getline(in, header);
    std::vector<TEntry> entries;
    for (std::string line; std::getline(in, line);) {
        const size_t a = line.find('\t'), b = line.find('\t', a + 1);
        entries.push_back({line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1)});
    }
    return entries;
}

// kinds: those to compare; empty: every kind the manifest has.
int Compare(const char* file, const std::vector<TEntry>& mine, std::set<std::string> kinds)
{
    std::string header;
    const std::vector<TEntry> theirs = Read(file, header);
    if (theirs.empty()) {
        std::printf("%s: no manifest there\n", file);
        return 1;
    }
    if (kinds.empty())
        for (const TEntry& e : theirs)
            if (e.kind != "face")
                kinds.insert(e.kind);
    std::map<std::pair<std::string, std::string>, const TEntry*> theirsByKey;
    for (const TEntry& e : theirs)
        theirsByKey[{e.key, e.kind}] = &e;
    std::map<std::string, std::pair<int, int>> counts; // kind: entries, different
    for (const TEntry& m : mine) {
        if (!kinds.count(m.kind))
            continue;
        auto& [n, different] = counts[m.kind];
        ++n;
        const auto it = theirsByKey.find({m.key, m.kind});
        const std::string their = it == theirsByKey.end() ? "(none)" : it->second->value;
        if (their != m.value && ++different <= 5)
            std::printf("DIFFERENT %s %s:\n  %s: %s\n  %s: %s\n", m.key.c_str(), m.kind.c_str(),
                        header.c_str(), their.c_str(), Runtime::ExtendedPath(), m.value.c_str());
    }
    std::set<std::pair<std::string, std::string>> made;
    for (const TEntry& m : mine)
        made.insert({m.key, m.kind});
    for (const TEntry& e : theirs)
        if (kinds.count(e.kind) && !made.count({e.key, e.kind})) {
            ++counts[e.kind].second;
            std::printf("MISSING %s %s\n", e.key.c_str(), e.kind.c_str());
        }
    int total = 0;
    for (const std::string& kind : kinds) {
        const auto [n, different] = counts[kind];
        std::printf("%-24s %d different of %d\n", kind.c_str(), different, n);
        // A kind the reference has and this build makes none of is a difference too.
        total += different + (n == 0);
    }
    std::printf("%s against %s: %s\n", Runtime::ExtendedPath(), header.c_str(),
                total ? "DIFFERENT" : "identical");
    return total ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc == 3 || argc == 4 ? argv[1] : "";
    if (mode != "write" && mode != "compare") {
        std::fprintf(stderr, "usage: %s write|compare FILE [KINDS]\n", argv[0]);
        return 2;
    }
    std::set<std::string> kinds;
    if (argc == 4) {
        std::stringstream list(argv[3]);
        for (std::string kind; std::getline(list, kind, ',');)
            kinds.insert(kind);
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
#ifdef OPTICA_NULL_BACKEND
    // This backend's system has the face colour of the build it is compared with.
    if (mode == "compare") {
        std::string header;
        for (const TEntry& e : Read(argv[2], header))
            if (e.kind == "face")
                Platform::NullBackend::SetFaceColor(
                    static_cast<Platform::TColor>(std::stoul(e.value, nullptr, 16)));
    }
#endif
    auto app = std::make_unique<Platform::TApplication>(Platform::MakeBackend(argc, argv));
    app->SetErrorReport([](const std::string& text) { errors.push_back(text); });
    const std::vector<TEntry> mine = Manifest();
    if (mode == "compare")
        return Compare(argv[2], mine, kinds);
    std::ofstream out(argv[2]);
    out << Runtime::ExtendedPath() << '\n';
    for (const TEntry& e : mine)
        out << e.key << '\t' << e.kind << '\t' << e.value << '\n';
    std::printf("%zu entries written by the %s build\n", mine.size(), Runtime::ExtendedPath());
    return out.good() ? 0 : 1;
}
