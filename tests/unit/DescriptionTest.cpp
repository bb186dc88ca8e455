// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// What a screen reader is told about the drawings: tables of states,
// degenerate ones included, with the texts in full.
#include "Lente/LensDescription.h"
#include "Polar/Mueller.h"
#include "Polar/PolarDescription.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

TStokesVector Through(const TMatrix4& M, TStokesVector S)
{
    MatVec(M, S, S);
    return S;
}

const std::string Ccw = "a derechas (en el panel gira en sentido antihorario)";
const std::string Cw = "a izquierdas (en el panel gira en sentido horario)";

TEST(DescribePolarization, TableOfStates)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        TStokesVector S;
        std::string text;
    } cases[] = {
        {"zero field", {0, 0, 0, 0}, "campo nulo, sin luz"},
        {"not a number", {nan, nan, nan, nan}, "campo nulo, sin luz"},
        {"crossed polarizer", Through(PolarizerMatrix(90), FieldToStokes(1, 0, 0)), "campo nulo, sin luz"},
        {"along x", FieldToStokes(1, 0, 0), "luz polarizada lineal a 0.00 grados del eje x, intensidad 1.00"},
        {"along y", {1, -1, 0, 0}, "luz polarizada lineal a 90.00 grados del eje x, intensidad 1.00"},
        {"45 degrees", FieldToStokes(1, 1, 0),
         "luz polarizada lineal a 45.00 grados del eje x, intensidad 2.00"},
        {"135 degrees, not -45",
         {2, 0, -2, 0},
         "luz polarizada lineal a 135.00 grados del eje x, intensidad 2.00"},
        {"polarizer at 30", Through(PolarizerMatrix(30), FieldToStokes(1, 1, 0)),
         "luz polarizada lineal a 30.00 grados del eje x, intensidad 1.87"},
        {"S3 > 0", {2, 0, 0, 2}, "luz polarizada circular " + Ccw + ", intensidad 2.00"},
        {"S3 < 0", {2, 0, 0, -2}, "luz polarizada circular " + Cw + ", intensidad 2.00"},
        // S1 and S2 come out near 1e-17, not 0.
        {"quarter-wave plate at 45", Through(RetarderMatrix(90, 45), FieldToStokes(1, 0, 0)),
         "luz polarizada circular " + Ccw + ", intensidad 1.00"},
        {"phase 45", FieldToStokes(1, 1, DegToRad(45)),
         "luz polarizada elíptica " + Ccw +
             ", eje mayor a 45.00 grados del eje x, elipticidad 0.41, intensidad 2.00"},
        {"Ex 2, Ey 1, phase -90", FieldToStokes(2, 1, DegToRad(-90)),
         "luz polarizada elíptica " + Cw +
             ", eje mayor a 0.00 grados del eje x, elipticidad 0.50, intensidad 5.00"},
        {"partly polarized",
         {2, 1, 0, 0},
         "luz polarizada lineal a 0.00 grados del eje x, intensidad 2.00, grado de polarización 0.50"},
        {"unpolarized", {1, 0, 0, 0}, "luz no polarizada, intensidad 1.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DescribePolarization(c.S, '.'), c.text)
            << c.what << ": S = " << c.S[0] << ", " << c.S[1] << ", " << c.S[2] << ", " << c.S[3];
}

TEST(DescribePolarization, UsesTheGivenDecimalSeparator)
{
    EXPECT_EQ(DescribePolarization({2, 0, 2, 0}, ','),
              "luz polarizada lineal a 45,00 grados del eje x, intensidad 2,00");
}

TEST(DescribeFieldPanel, SaysWhatThePanelAnimates)
{
    EXPECT_EQ(DescribeFieldPanel("Campo incidente", false, 1, 0, 0, '.'),
              "Campo incidente: panel vacío, sin experimento en curso");
    EXPECT_EQ(DescribeFieldPanel("Campo resultante", true, 1, 0, 0, '.'),
              "Campo resultante: luz polarizada lineal a 0.00 grados del eje x, intensidad 1.00");
    EXPECT_EQ(DescribeFieldPanel("Campo incidente", true, 0, 0, 1.5, '.'),
              "Campo incidente: campo nulo, sin luz");
    // An amplitude whose square overflows: the experiment failed on it, the
    // panel still animates it, and describing it must not raise.
    EXPECT_EQ(DescribeFieldPanel("Campo incidente", true, 1e200, 1, 0, '.'),
              "Campo incidente: campo demasiado intenso para calcular su estado");
}

TEST(DescribeTrace, WhatItPlotsAndHowFar)
{
    const std::string plots = "Analizador rotante: traza frente al tiempo de 1.7 veces la longitud del campo "
                              "resultante, con una barra verde donde el campo está sobre el eje x positivo";
    EXPECT_EQ(DescribeTrace(false, 3, 592, '.'), "Analizador rotante: traza vacía, sin experimento en curso");
    EXPECT_EQ(DescribeTrace(true, 0, 592, '.'), plots + "; columna 0 de 592");
    EXPECT_EQ(DescribeTrace(true, 0.5, 592, '.'), plots + "; columna 45 de 592");
    EXPECT_EQ(DescribeTrace(true, 592 / 90.0, 592, '.'), plots + "; columna 592 de 592");
    EXPECT_EQ(DescribeTrace(true, 7, 592, '.'), plots + "; completa, 592 columnas");
    EXPECT_NE(DescribeTrace(true, 0.5, 592, ',').find("de 1,7 veces"), std::string::npos);
}

// The designed client area: the lens plane at x = 402, the axis at y = 83.
TLensBench BenchWithFocus(int f)
{
    TLensBench b;
    b.ComputeLayout(787, 334);
    b.DefineFocus(402 + f);
    return b;
}

TEST(DescribeBench, TableOfStates)
{
    const std::string conv100 = "Lente convergente, distancia focal 100 píxeles.";
    struct Case {
        const char* what;
        int f;
        bool hasTip;
        TPoint tip;
        std::string text;
    } cases[] = {
        {"no object yet", 100, false, {}, conv100 + " Sin objeto todavía."},
        {"beyond 2f",
         100,
         true,
         {202, 43},
         conv100 + " Objeto a 200 píxeles a la izquierda de la lente, altura 40. Imagen real (rayos rojos), "
                   "invertida y del mismo tamaño, a 200.00 píxeles a la derecha de la lente, altura -40.00; "
                   "aumento -1.00."},
        {"inside f",
         100,
         true,
         {352, 63},
         conv100 +
             " Objeto a 50 píxeles a la izquierda de la lente, altura 20. Imagen virtual (rayos grises), "
             "derecha y aumentada, a 100.00 píxeles a la izquierda de la lente, altura 40.00; aumento 2.00."},
        {"between f and 2f, below the axis",
         100,
         true,
         {252, 93},
         conv100 + " Objeto a 150 píxeles a la izquierda de la lente, altura -10. Imagen real (rayos rojos), "
                   "invertida y aumentada, a 300.00 píxeles a la derecha de la lente, altura 20.00; aumento "
                   "-2.00."},
        {"diverging",
         -100,
         true,
         {302, 63},
         "Lente divergente, distancia focal -100 píxeles. Objeto a 100 píxeles a la izquierda de la lente, "
         "altura "
         "20. Imagen virtual (rayos grises), derecha y reducida, a 50.00 píxeles a la izquierda de la lente, "
         "altura 10.00; aumento 0.50."},
        {"object on the focus",
         100,
         true,
         {302, 63},
         conv100 +
             " Objeto a 100 píxeles a la izquierda de la lente, altura 20. El objeto está en el foco: la "
             "imagen se va al infinito; se dibuja en la lente, sobre el eje."},
        {"object on the lens plane",
         100,
         true,
         {402, 63},
         conv100 + " Objeto sobre el plano de la lente, altura 20. Con el objeto en la lente no se calcula "
                   "imagen; se dibuja en la lente, sobre el eje."},
        {"f = 0",
         0,
         true,
         {202, 43},
         "Foco sobre el plano de la lente, distancia focal 0: se dibuja como divergente. Objeto a 200 "
         "píxeles a "
         "la izquierda de la lente, altura 40. Con el foco en la lente no se forma imagen; se dibuja en la "
         "lente, sobre el eje."},
        {"one pixel", 1, false, {}, "Lente convergente, distancia focal 1 píxel. Sin objeto todavía."},
    };
    for (const Case& c : cases) {
        const std::optional<TPoint> tip = c.hasTip ? std::optional<TPoint>(c.tip) : std::nullopt;
        EXPECT_EQ(DescribeBench(BenchWithFocus(c.f), true, tip, '.'), c.text) << c.what;
    }
}

TEST(DescribeBench, AfterAShowOrResizeWipedTheDiagram)
{
    // The lens is kept; the bench is empty until the next drag draws it.
    EXPECT_EQ(DescribeBench(BenchWithFocus(100), false, std::nullopt, '.'),
              "Banco óptico vacío: la ventana se volvió a dibujar. Lente convergente, distancia focal 100 "
              "píxeles. Un arrastre de la punta del objeto vuelve a dibujar el diagrama.");
    TLensBench b = BenchWithFocus(-50);
    b.AwaitingFocus = true; // after "Reset Datos" the next press defines a focus
    EXPECT_EQ(DescribeBench(b, false, std::nullopt, '.'),
              "Banco óptico vacío: todavía no se ha definido el foco.");
}

TEST(DescribeBench, BeforeTheFirstPressAndAfterReset)
{
    TLensBench b;
    b.AwaitingFocus = true;
    EXPECT_EQ(DescribeBench(b, false, std::nullopt, '.'),
              "Banco óptico vacío: todavía no se ha definido el foco.");
    b = BenchWithFocus(-50);
    b.AwaitingFocus = true; // "Reset Datos": the old diagram stays until the next press
    EXPECT_EQ(
        DescribeBench(b, true, std::nullopt, ','),
        "Lente divergente, distancia focal -50 píxeles. Sin objeto todavía. La próxima pulsación define "
        "un nuevo foco.");
}

TEST(DescribeBench, ComputesTheImageAsTheDrawingDoes)
{
    TLensBench b = BenchWithFocus(5);
    // f = 5, so = 15: si is exactly 7.5, shown as the readout shows it.
    const std::string text = DescribeBench(b, true, TPoint{387, 63}, ',');
    EXPECT_NE(text.find("a 7,50 píxeles a la derecha de la lente, altura -10,00; aumento -0,50."),
              std::string::npos)
        << text;
    // A captured mouse far outside the window: saturated, described, no fault.
    const std::string far = DescribeBench(b, true, TPoint{std::numeric_limits<int32_t>::min(), 0}, '.');
    EXPECT_NE(far.find("Objeto a 2147483647 píxeles a la izquierda de la lente"), std::string::npos) << far;
}

TEST(DescribeKeyPointer, WhileChoosingTheFocusAndAfterwards)
{
    EXPECT_EQ(DescribeKeyPointer(true, 98, 0),
              "Cursor del teclado en el eje, a 98 píxeles a la derecha de la lente: foco convergente.");
    EXPECT_EQ(DescribeKeyPointer(true, -1, 0),
              "Cursor del teclado en el eje, a 1 píxel a la izquierda de la lente: foco divergente.");
    EXPECT_EQ(DescribeKeyPointer(true, 0, 0), "Cursor del teclado en el eje, sobre el plano de la lente.");
    EXPECT_EQ(DescribeKeyPointer(false, -200, 40),
              "Punta del objeto: a 200 píxeles a la izquierda de la lente, 40 píxeles por encima del eje.");
    EXPECT_EQ(DescribeKeyPointer(false, 0, -1),
              "Punta del objeto: sobre el plano de la lente, 1 píxel por debajo del eje.");
}

} // namespace
