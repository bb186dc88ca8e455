// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
#include "Lente/LensDescription.h"

#include "Lente/LensReadout.h"
#include "Platform/Runtime/Convert.h"

#include <cmath>
#include <cstdlib>

namespace {

// A number as the readouts show it, without the leading blanks.
std::string Number(Runtime::Extended value, char separator)
{
    const std::string text = LensReadout(value, separator);
    return text.substr(text.find_first_not_of(' '));
}

std::string Pixels(int64_t n) { return Runtime::IntToStr(n) + (n == 1 || n == -1 ? " píxel" : " píxeles"); }

std::string Side(Runtime::Extended x)
{
    return x > 0 ? "a la derecha de la lente" : "a la izquierda de la lente";
}

// dx pixels to the right of the lens plane.
std::string Across(int64_t dx)
{
    return dx == 0 ? "sobre el plano de la lente" : "a " + Pixels(std::llabs(dx)) + " " + Side(dx);
}

std::string Lens(int32_t f)
{
    if (f > 0)
        return "Lente convergente, distancia focal " + Pixels(f) + ".";
    if (f < 0)
        return "Lente divergente, distancia focal " + Pixels(f) + ".";
    return "Foco sobre el plano de la lente, distancia focal 0 píxeles. Se dibuja como una lente divergente.";
}

std::string Image(const TImageResult& r, int32_t f, char separator)
{
    // si is 0 exactly when the formula was not used: the image is drawn on
    // the axis at the lens.
    if (r.si == 0) {
        const char* why = f == 0      ? "Con el foco en la lente no se forma imagen."
                          : r.so == 0 ? "Con el objeto en la lente no se calcula imagen."
                          : r.so == f ? "El objeto está en el foco y la imagen se forma en el infinito."
                                      : "La imagen queda en la lente.";
        return std::string(why) + " El programa la dibuja en el centro de la lente, sobre el eje.";
    }
    const Runtime::Extended m = -Runtime::Extended(r.si) / r.so;
    const std::string magnitude = Number(Runtime::Fabs(m), separator);
    const std::string size = magnitude == "1" + std::string(1, separator) + "00" ? "del mismo tamaño"
                             : Runtime::Fabs(m) > 1                              ? "aumentada"
                                                                                 : "reducida";
    // Real or virtual is the side of si; the ray colour is the side of the
    // rounded image pixel. They differ only for an image less than half a
    // pixel left of the lens, drawn on its plane with red rays.
    const bool real = r.si > 0;
    const bool onPlane = !real && !r.Virtual;
    std::string text = std::string("Imagen ") + (real ? "real, con rayos rojos, " : "virtual, ") +
                       (!real && !onPlane ? "con rayos grises, " : "") +
                       (m > 0 ? "no invertida" : "invertida") + " y " + size + ", a " +
                       Number(Runtime::Fabs(r.si), separator) + " píxeles " + Side(r.si) + ", altura " +
                       Number(r.hi, separator) + " píxeles.";
    if (onPlane)
        text += " Está tan cerca de la lente que se dibuja en su plano, con rayos rojos.";
    return text + " Aumento " + Number(m, separator) + ".";
}

} // namespace

std::string DescribeBench(const TLensBench& bench, bool drawn, const std::optional<TPoint>& tip,
                          char separator)
{
    if (!drawn && bench.AwaitingFocus)
        return "Banco óptico vacío, todavía no se ha definido el foco.";
    if (!drawn)
        return "Banco óptico vacío, porque la ventana se volvió a dibujar. " + Lens(bench.FocalDist) +
               " Un arrastre de la punta del objeto vuelve a dibujar el diagrama.";
    std::string text = Lens(bench.FocalDist);
    if (!tip) {
        text += " Sin objeto todavía.";
    } else {
        TLensBench b = bench;
        const TImageResult r = b.ImageOf(tip->X, tip->Y);
        text += " Objeto " + Across(-int64_t{r.so}) + ", altura " + Pixels(r.ho) + ". " +
                Image(r, bench.FocalDist, separator);
    }
    if (bench.AwaitingFocus)
        text += " La próxima pulsación define un nuevo foco.";
    return text;
}

std::string DescribeKeyPointer(bool choosingFocus, int32_t dx, int32_t dy)
{
    const std::string across = Across(dx);
    if (choosingFocus)
        return "Cursor del teclado en el eje, " + across + "." +
               (dx > 0   ? " Un foco aquí da una lente convergente."
                : dx < 0 ? " Un foco aquí da una lente divergente."
                         : "");
    const std::string up =
        dy == 0 ? "sobre el eje"
                : Pixels(std::llabs(int64_t{dy})) + (dy > 0 ? " por encima del eje" : " por debajo del eje");
    return "Punta del objeto " + across + " y " + up + ".";
}
