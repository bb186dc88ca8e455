// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
#include "Polar/PolarDescription.h"

#include "Platform/Runtime/Convert.h"
#include "Platform/Runtime/FloatError.h"
#include "Polar/ElipsGeometry.h"
#include "Polar/ElipsReadout.h"
#include "Polar/FieldAnimation.h"

#include <cmath>

namespace {

using Runtime::Extended;

// Below this fraction of the polarized intensity a component is rounding
// noise (a quarter-wave plate leaves S1 and S2 near 1e-17 of S0).
constexpr Extended Noise = Runtime::X87Constant(1e-9L, 0x89705F4136B4A597, -93);
// Amplitudes below 1e-12: no light at all, not merely too weak to draw.
constexpr Extended NoLight = Runtime::X87Constant(1e-24L, 0x9ABE14CD44753B53, -143);

// A number as a readout shows it, without the leading blanks.
std::string Number(Extended value, char separator)
{
    const std::string text = ElipsReadout(value, separator);
    return text.substr(text.find_first_not_of(' '));
}

std::string Fixed(const char* digits, char separator)
{
    std::string text = digits;
    text[text.find('.')] = separator;
    return text;
}

Extended Degrees(Extended radians) { return radians * Extended(180) / Pi; }

// What is said about one state of light, in three parts: the physics, what
// the handedness word means, and how the panel shows it.
struct TWords {
    std::string State;
    std::string Hand; // empty for light without handedness
    std::string Look; // empty for light the panel shows no shape of
};

TWords Words(const TStokesVector& S, char separator)
{
    const Extended s0 = S[0], s1 = S[1], s2 = S[2], s3 = S[3];
    if (!(s0 > NoLight))
        return {"sin luz, el campo es nulo", "", ""};
    const Extended linear = Runtime::Sqrt(s1 * s1 + s2 * s2);
    const Extended polarized = Runtime::Sqrt(s1 * s1 + s2 * s2 + s3 * s3);
    const std::string intensity = "intensidad " + Number(s0, separator);
    if (polarized <= Noise * s0)
        return {"luz no polarizada, " + intensity, "", ""};

    // The major axis: half the angle of (S1, S2), taken into [0, 180); a value
    // just below 180 that would print as 180,00 is the same direction as 0.
    Extended axis = Degrees(Runtime::Atan2(s2, s1)) / 2;
    if (axis < 0)
        axis += 180;
    std::string angle = Number(axis, separator);
    if (angle == Fixed("180.00", separator))
        angle = Fixed("0.00", separator);
    const bool falls = angle != Fixed("0.00", separator) && angle != Fixed("90.00", separator) && axis < 90;
    const std::string slope = angle == Fixed("0.00", separator)    ? "horizontal"
                              : angle == Fixed("90.00", separator) ? "vertical"
                              : falls                              ? "que baja hacia la derecha"
                                                                   : "que sube hacia la derecha";
    const std::string at = angle + " grados del eje x";
    const std::string panel = "El panel dibuja el eje y hacia abajo, y en él se ve ";

    TWords w;
    if (Runtime::Fabs(s3) <= Noise * polarized) {
        w.State = "luz polarizada lineal a " + at + ", " + intensity;
        w.Look = panel + "una recta " + slope + ".";
    } else {
        // S3 > 0 is right-handed: clockwise for someone looking towards the
        // source with y up, hence counterclockwise in the panel.
        const bool right = s3 > 0;
        const std::string hand = right ? "a derechas" : "a izquierdas";
        w.Hand = std::string(right ? "A derechas" : "A izquierdas") + " quiere decir en sentido " +
                 (right ? "horario" : "antihorario") +
                 " para quien mira hacia la fuente con el eje y hacia arriba.";
        const std::string sense = right ? "antihorario" : "horario";
        const std::string turns = "gira en sentido " + sense + ".";
        // "de eje mayor que baja" would be heard as "greater than": the
        // ellipse's axis gets a clause of its own.
        const std::string axisOf = slope == "horizontal" || slope == "vertical"
                                       ? "de eje mayor " + slope
                                       : "cuyo eje mayor " + slope.substr(4);
        const std::string traced = ", recorrida en sentido " + sense + ".";
        const std::string e =
            Number(Runtime::Tan(Runtime::Asin(Runtime::Fabs(s3) / polarized) / 2), separator);
        if (linear <= Noise * polarized) {
            w.State = "luz polarizada circular " + hand + ", " + intensity;
            w.Look = panel + "un círculo que " + turns;
        } else if (e == Fixed("1.00", separator)) {
            w.State = "luz polarizada casi circular " + hand + ", con elipticidad mayor que " +
                      Fixed("0.99", separator) + ", " + intensity;
            w.Look = panel + "casi un círculo, que " + turns;
        } else if (e == Fixed("0.00", separator)) {
            w.State = "luz polarizada casi lineal, una elipse muy estrecha " + hand + " con el eje mayor a " +
                      at + " y elipticidad menor que " + Fixed("0.01", separator) + ", " + intensity;
            w.Look = panel + "casi una recta " + slope + traced;
        } else {
            w.State = "luz polarizada elíptica " + hand + ", con el eje mayor a " + at + " y elipticidad " +
                      e + ", " + intensity;
            w.Look = panel + "una elipse " + axisOf + traced;
        }
    }
    if (polarized < (1 - Noise) * s0)
        w.State += ", grado de polarización " + Number(polarized / s0, separator);
    return w;
}

std::string Sentences(const TWords& w, bool drawn)
{
    std::string text = w.State + ".";
    if (!w.Hand.empty())
        text += " " + w.Hand;
    if (!w.Look.empty())
        text += " " + (drawn ? w.Look : "Es tan débil que el panel no dibuja nada.");
    return text;
}

} // namespace

std::string DescribePolarization(const TStokesVector& S, char separator)
{
    return Sentences(Words(S, separator), true);
}

std::string DescribeFieldPanel(const std::string& title, bool running, double Ex, double Ey, double phase,
                               char separator)
{
    if (!running)
        return title + ". El panel está vacío, no hay ningún experimento en curso.";
    try {
        const TWords w = Words(FieldToStokes(Ex, Ey, phase), separator);
        // The animation rounds sin * 40 * amplitude to a pixel: an amplitude of
        // below 0.0125 never leaves the centre.
        const bool drawn = RoundOffset(FieldScale * Runtime::Fabs(Ex)) != 0 ||
                           RoundOffset(FieldScale * Runtime::Fabs(Ey)) != 0;
        return title + ", " + Sentences(w, drawn);
    } catch (const Runtime::EMathError&) {
        // The experiment that stored such an amplitude failed the same way.
        return title + ", demasiado intenso para calcular su estado.";
    }
}

std::string DescribeTrace(bool running, double animTime, int32_t traceLength, char separator)
{
    const std::string what = "Analizador rotante. ";
    if (!running)
        return what + "La traza está vacía, no hay ningún experimento en curso.";
    const std::string plots =
        "La traza muestra frente al tiempo el módulo del campo resultante, con una altura de 1" +
        std::string(1, separator) +
        "7 veces la longitud del vector en el panel, y una barra verde cada vez que el "
        "campo apunta por el eje x positivo. ";
    const int64_t n = TraceColumn(animTime);
    if (n > traceLength)
        return what + plots + "Ya está completa, con " + Runtime::IntToStr(traceLength) + " columnas.";
    return what + plots + "Va por la columna " + Runtime::IntToStr(n) + " de " +
           Runtime::IntToStr(traceLength) + ".";
}
