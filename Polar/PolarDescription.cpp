// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
#include "Polar/PolarDescription.h"

#include "Platform/Runtime/Convert.h"
#include "Platform/Runtime/FloatError.h"

#include <cmath>

namespace {

using Runtime::Extended;

// Below this fraction of the polarized intensity a component is rounding
// noise (a quarter-wave plate leaves S1 and S2 near 1e-17 of S0).
constexpr Extended Noise = Runtime::X87Constant(1e-9L, 0x89705F4136B4A597, -93);
// Amplitudes below 1e-12 draw no pixel at 40 pixels per unit: no light.
constexpr Extended NoLight = Runtime::X87Constant(1e-24L, 0x9ABE14CD44753B53, -143);

// A number as a readout shows it, without the leading blanks.
std::string Number(Extended value, char separator)
{
    const std::string text = Runtime::FormatFixed82(value, separator);
    return text.substr(text.find_first_not_of(' '));
}

Extended Degrees(Extended radians) { return radians * Extended(180) / Pi; }

} // namespace

std::string DescribePolarization(const TStokesVector& S, char separator)
{
    const Extended s0 = S[0], s1 = S[1], s2 = S[2], s3 = S[3];
    if (!(s0 > NoLight))
        return "campo nulo, sin luz";
    const Extended linear = Runtime::Sqrt(s1 * s1 + s2 * s2);
    const Extended polarized = Runtime::Sqrt(s1 * s1 + s2 * s2 + s3 * s3);
    const std::string intensity = "intensidad " + Number(s0, separator);
    if (polarized <= Noise * s0)
        return "luz no polarizada, " + intensity;

    std::string text;
    const std::string hand = s3 > 0 ? "a derechas (en el panel gira en sentido antihorario)"
                                    : "a izquierdas (en el panel gira en sentido horario)";
    // The major axis: half the angle of (S1, S2), taken into [0, 180).
    Extended axis = Degrees(Runtime::Atan2(s2, s1)) / 2;
    if (axis < 0)
        axis += 180;
    const std::string angle = Number(axis, separator) + " grados del eje x";
    if (Runtime::Fabs(s3) <= Noise * polarized)
        text = "luz polarizada lineal a " + angle;
    else if (linear <= Noise * polarized)
        text = "luz polarizada circular " + hand;
    else {
        const Extended chi = Runtime::Asin(Runtime::Fabs(s3) / polarized) / 2;
        text = "luz polarizada elíptica " + hand + ", eje mayor a " + angle + ", elipticidad " +
               Number(Runtime::Tan(chi), separator);
    }
    text += ", " + intensity;
    if (polarized < (1 - Noise) * s0)
        text += ", grado de polarización " + Number(polarized / s0, separator);
    return text;
}

std::string DescribeFieldPanel(const std::string& title, bool running, double Ex, double Ey, double phase,
                               char separator)
{
    if (!running)
        return title + ": panel vacío, sin experimento en curso";
    try {
        return title + ": " + DescribePolarization(FieldToStokes(Ex, Ey, phase), separator);
    } catch (const Runtime::EMathError&) {
        // The experiment that stored such an amplitude failed the same way.
        return title + ": campo demasiado intenso para calcular su estado";
    }
}

std::string DescribeTrace(bool running, double animTime, int32_t traceLength, char separator)
{
    const std::string what = "Analizador rotante: ";
    if (!running)
        return what + "traza vacía, sin experimento en curso";
    const std::string plots = "traza frente al tiempo de 1" + std::string(1, separator) +
                              "7 veces la longitud del campo resultante, con una barra verde donde el "
                              "campo está sobre el eje x positivo";
    const int64_t n = Runtime::RoundEven(animTime * Extended(90));
    if (n > traceLength)
        return what + plots + "; completa, " + Runtime::IntToStr(traceLength) + " columnas";
    return what + plots + "; columna " + Runtime::IntToStr(n) + " de " + Runtime::IntToStr(traceLength);
}
