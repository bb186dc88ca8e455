// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// Builds and runs with the numeric libraries alone, no windowing toolkit:
// a quarter-wave plate and one thin-lens image. Exit status 0 only when every
// value is right.
#include "Lente/LensBench.h"
#include "Platform/Runtime/Convert.h"
#include "Polar/Mueller.h"

#include <cmath>
#include <cstdio>

namespace {

int failures = 0;

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "wrong: %s\n", what);
        ++failures;
    }
}

bool Near(double a, double b) { return std::fabs(a - b) <= 1e-12; }

} // namespace

int main()
{
    // Quarter-wave plate at 45 degrees on x-polarized light: circular light.
    TStokesVector S = FieldToStokes(1, 0, 0);
    MatVec(RetarderMatrix(90, 45), S, S);
    Check(Near(S[0], 1) && Near(S[1], 0) && Near(S[2], 0) && Near(S[3], 1), "quarter-wave Stokes vector");
    double Ex = 0, Ey = 0, phase = 0;
    StokesToField(S, Ex, Ey, phase);
    Check(Near(Ex, std::sqrt(0.5)) && Near(Ey, std::sqrt(0.5)), "quarter-wave amplitudes");
    Check(std::fabs(RadToDeg(phase) - 90) <= 1e-9, "quarter-wave phase");
    Check(Runtime::FormatFixed82(Ex, '.') == "    0.71", "amplitude readout");

    // The lens window at its designed size, f = 100, object 200 left, 30 up.
    TLensBench bench;
    bench.ComputeLayout(787, 334);
    bench.DefineFocus(502);
    Check(bench.LensX == 402 && bench.AxisY == 83 && bench.FocalDist == 100, "lens layout");
    const TImageResult r = bench.ImageOf(202, 53);
    Check(r.so == 200 && r.ho == 30, "object distance and height");
    Check(std::fabs(r.si - 200) <= 1e-9 && std::fabs(r.hi + 30) <= 1e-9, "image distance and height");
    Check(r.imgX == 602 && r.imgY == 113 && !r.Virtual, "image tip");

    if (failures == 0)
        std::puts("core-only program: all values right");
    return failures == 0 ? 0 : 1;
}
