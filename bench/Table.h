// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// One row of the benchmark table, written as a tab-separated line that
// scripts/bench.sh lines up with the rows of the other programs.
#pragma once

#include <cstdio>
#include <string>

namespace Bench {

inline std::string Fixed(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Times in seconds, shown in microseconds.
inline std::string Micros(double seconds) { return Fixed(seconds * 1e6, 2) + " us"; }

struct TRow {
    std::string Figure;
    std::string Value;
    std::string Floor;
    double Ratio = 0;
    std::string Goal;
    bool Met = false;
    bool HasGoal = true;
};

inline void WriteRow(std::FILE* out, const TRow& row)
{
    std::fprintf(out, "%s\t%s\t%s\t%s\t%s\t%s\n", row.Figure.c_str(), row.Value.c_str(), row.Floor.c_str(),
                 Fixed(row.Ratio, 2).c_str(), row.HasGoal ? row.Goal.c_str() : "-",
                 row.HasGoal ? (row.Met ? "met" : "NOT met") : "-");
}

} // namespace Bench
