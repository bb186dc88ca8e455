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
#include <vector>

namespace {

TStokesVector Through(const TMatrix4& M, TStokesVector S)
{
    MatVec(M, S, S);
    return S;
}

// What the handedness words mean, and how each sense looks in the panel.
const std::string Right = "a derechas";
const std::string Left = "a izquierdas";
const std::string RightMeans =
    " A derechas quiere decir en sentido horario para quien mira hacia la fuente con el "
    "eje y hacia arriba.";
const std::string LeftMeans =
    " A izquierdas quiere decir en sentido antihorario para quien mira hacia la fuente "
    "con el eje y hacia arriba.";
const std::string Panel = " El panel dibuja el eje y hacia abajo, y en él se ve ";

TEST(DescribePolarization, TableOfStates)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        TStokesVector S;
        std::string text;
    } cases[] = {
        {"zero field", {0, 0, 0, 0}, "sin luz, el campo es nulo."},
        {"not a number", {nan, nan, nan, nan}, "sin luz, el campo es nulo."},
        {"crossed polarizer", Through(PolarizerMatrix(90), FieldToStokes(1, 0, 0)),
         "sin luz, el campo es nulo."},
        {"along x", FieldToStokes(1, 0, 0),
         "luz polarizada lineal a 0.00 grados del eje x, intensidad 1.00." + Panel + "una recta horizontal."},
        {"along y",
         {1, -1, 0, 0},
         "luz polarizada lineal a 90.00 grados del eje x, intensidad 1.00." + Panel + "una recta vertical."},
        // y grows downward in the panel: 45 degrees falls to the right.
        {"45 degrees", FieldToStokes(1, 1, 0),
         "luz polarizada lineal a 45.00 grados del eje x, intensidad 2.00." + Panel +
             "una recta que baja hacia la derecha."},
        {"135 degrees, not -45",
         {2, 0, -2, 0},
         "luz polarizada lineal a 135.00 grados del eje x, intensidad 2.00." + Panel +
             "una recta que sube hacia la derecha."},
        // Half the angle of (S1, S2) = (1, -1e-9) is 179.99999997 degrees: the
        // readout's rounding would say 180.00, outside [0, 180).
        {"just below 180 degrees",
         {1, 1, -1e-9, 0},
         "luz polarizada lineal a 0.00 grados del eje x, intensidad 1.00." + Panel + "una recta horizontal."},
        {"polarizer at 30", Through(PolarizerMatrix(30), FieldToStokes(1, 1, 0)),
         "luz polarizada lineal a 30.00 grados del eje x, intensidad 1.87." + Panel +
             "una recta que baja hacia la derecha."},
        {"S3 > 0",
         {2, 0, 0, 2},
         "luz polarizada circular " + Right + ", intensidad 2.00." + RightMeans + Panel +
             "un círculo que gira en sentido antihorario."},
        {"S3 < 0",
         {2, 0, 0, -2},
         "luz polarizada circular " + Left + ", intensidad 2.00." + LeftMeans + Panel +
             "un círculo que gira en sentido horario."},
        // S1 and S2 come out near 1e-17, not 0.
        {"quarter-wave plate at 45", Through(RetarderMatrix(90, 45), FieldToStokes(1, 0, 0)),
         "luz polarizada circular " + Right + ", intensidad 1.00." + RightMeans + Panel +
             "un círculo que gira en sentido antihorario."},
        {"phase 45", FieldToStokes(1, 1, DegToRad(45)),
         "luz polarizada elíptica " + Right +
             ", con el eje mayor a 45.00 grados del eje x y elipticidad 0.41, intensidad 2.00." + RightMeans +
             Panel + "una elipse cuyo eje mayor baja hacia la derecha, recorrida en sentido antihorario."},
        {"Ex 2, Ey 1, phase -90", FieldToStokes(2, 1, DegToRad(-90)),
         "luz polarizada elíptica " + Left +
             ", con el eje mayor a 0.00 grados del eje x y elipticidad 0.50, intensidad 5.00." + LeftMeans +
             Panel + "una elipse de eje mayor horizontal, recorrida en sentido horario."},
        // Ellipticities that the readout's rounding would show as 0.00 and 1.00.
        {"nearly linear", FieldToStokes(1, 1, DegToRad(180 - 0.5)),
         "luz polarizada casi lineal, una elipse muy estrecha " + Right +
             " con el eje mayor a 135.00 grados del eje x y elipticidad menor que 0.01, intensidad 2.00." +
             RightMeans + Panel +
             "casi una recta que sube hacia la derecha, recorrida en sentido antihorario."},
        {"nearly circular", FieldToStokes(1, 1, DegToRad(-89.8)),
         "luz polarizada casi circular " + Left + ", con elipticidad mayor que 0.99, intensidad 2.00." +
             LeftMeans + Panel + "casi un círculo, que gira en sentido horario."},
        {"partly polarized",
         {2, 1, 0, 0},
         "luz polarizada lineal a 0.00 grados del eje x, intensidad 2.00, grado de polarización 0.50." +
             Panel + "una recta horizontal."},
        {"unpolarized", {1, 0, 0, 0}, "luz no polarizada, intensidad 1.00."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DescribePolarization(c.S, '.'), c.text)
            << c.what << ": S = " << c.S[0] << ", " << c.S[1] << ", " << c.S[2] << ", " << c.S[3];
}

TEST(DescribePolarization, UsesTheGivenDecimalSeparator)
{
    EXPECT_EQ(DescribePolarization({2, 0, 2, 0}, ','),
              "luz polarizada lineal a 45,00 grados del eje x, intensidad 2,00." + Panel +
                  "una recta que baja hacia la derecha.");
    EXPECT_EQ(DescribePolarization({1, 1, -1e-9, 0}, ',').substr(0, 33), "luz polarizada lineal a 0,00 grad");
    EXPECT_NE(DescribePolarization(FieldToStokes(1, 1, DegToRad(-89.8)), ',').find("mayor que 0,99"),
              std::string::npos);
}

// A screen reader at its default punctuation level names colons, semicolons
// and parentheses aloud; the descriptions use none.
TEST(Descriptions, SpeakNoPunctuationNames)
{
    std::vector<std::string> texts;
    for (double phase : {0.0, 45.0, 90.0, -90.0, 179.5, -89.5})
        for (bool running : {false, true})
            texts.push_back(DescribeFieldPanel("Campo incidente", running, 1, 0.5, DegToRad(phase), ','));
    texts.push_back(DescribeFieldPanel("Campo incidente", true, 0.01, 0, 0, ','));
    texts.push_back(DescribeFieldPanel("Campo incidente", true, 1e200, 1, 0, ','));
    for (bool running : {false, true})
        for (double t : {0.0, 0.5, 9.0})
            texts.push_back(DescribeTrace(running, t, 592, ','));
    for (int f : {-100, 0, 1, 100})
        for (bool drawn : {false, true})
            for (bool awaiting : {false, true})
                for (TPoint tip : {TPoint{202, 43}, TPoint{352, 63}, TPoint{302, 63}, TPoint{402, 83}}) {
                    TLensBench b;
                    b.ComputeLayout(787, 334);
                    b.DefineFocus(402 + f);
                    b.AwaitingFocus = awaiting;
                    texts.push_back(DescribeBench(b, drawn, tip, ','));
                    texts.push_back(DescribeBench(b, drawn, std::nullopt, ','));
                }
    for (bool choosing : {false, true})
        for (int d : {-3, 0, 1})
            texts.push_back(DescribeKeyPointer(choosing, d, d));
    for (const std::string& t : texts)
        EXPECT_EQ(t.find_first_of(":;()"), std::string::npos) << t;
}

TEST(DescribeFieldPanel, SaysWhatThePanelAnimates)
{
    EXPECT_EQ(DescribeFieldPanel("Campo incidente", false, 1, 0, 0, '.'),
              "Campo incidente. El panel está vacío, no hay ningún experimento en curso.");
    EXPECT_EQ(DescribeFieldPanel("Campo resultante", true, 1, 0, 0, '.'),
              "Campo resultante, luz polarizada lineal a 0.00 grados del eje x, intensidad 1.00." + Panel +
                  "una recta horizontal.");
    EXPECT_EQ(DescribeFieldPanel("Campo incidente", true, 0, 0, 1.5, '.'),
              "Campo incidente, sin luz, el campo es nulo.");
    // An amplitude whose square overflows: the experiment failed on it, the
    // panel still animates it, and describing it must not raise.
    EXPECT_EQ(DescribeFieldPanel("Campo incidente", true, 1e200, 1, 0, '.'),
              "Campo incidente, demasiado intenso para calcular su estado.");
}

// 40 pixels per unit, rounded: an amplitude below 0.0125 never moves the
// tip off the centre, 0.0126 reaches one pixel.
TEST(DescribeFieldPanel, LightTooWeakToDraw)
{
    const std::string weak = " Es tan débil que el panel no dibuja nada.";
    EXPECT_EQ(DescribeFieldPanel("Campo incidente", true, 0.0124, 0, 0, '.'),
              "Campo incidente, luz polarizada lineal a 0.00 grados del eje x, intensidad 0.00." + weak);
    EXPECT_EQ(DescribeFieldPanel("Campo incidente", true, 0.01, 0.01, DegToRad(90), '.'),
              "Campo incidente, luz polarizada circular " + Right + ", intensidad 0.00." + RightMeans + weak);
    EXPECT_EQ(DescribeFieldPanel("Campo incidente", true, 0.0126, 0, 0, '.'),
              "Campo incidente, luz polarizada lineal a 0.00 grados del eje x, intensidad 0.00." + Panel +
                  "una recta horizontal.");
    EXPECT_EQ(DescribeFieldPanel("Campo incidente", true, 0, 0.0126, 0, '.').find(weak), std::string::npos);
}

TEST(DescribeTrace, WhatItPlotsAndHowFar)
{
    const std::string plots = "Analizador rotante. La traza muestra frente al tiempo el módulo del campo "
                              "resultante, con una altura de 1.7 veces la longitud del vector en el panel, y "
                              "una barra verde cada vez que el campo apunta por el eje x positivo.";
    EXPECT_EQ(DescribeTrace(false, 3, 592, '.'),
              "Analizador rotante. La traza está vacía, no hay ningún experimento en curso.");
    EXPECT_EQ(DescribeTrace(true, 0, 592, '.'), plots + " Va por la columna 0 de 592.");
    EXPECT_EQ(DescribeTrace(true, 0.5, 592, '.'), plots + " Va por la columna 45 de 592.");
    EXPECT_EQ(DescribeTrace(true, 592 / 90.0, 592, '.'), plots + " Va por la columna 592 de 592.");
    EXPECT_EQ(DescribeTrace(true, 7, 592, '.'), plots + " Ya está completa, con 592 columnas.");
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
    const std::string atLens = " El programa la dibuja en el centro de la lente, sobre el eje.";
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
         conv100 +
             " Objeto a 200 píxeles a la izquierda de la lente, altura 40 píxeles. Imagen real, con rayos "
             "rojos, invertida y del mismo tamaño, a 200.00 píxeles a la derecha de la lente, altura -40.00 "
             "píxeles. Aumento -1.00."},
        {"inside f",
         100,
         true,
         {352, 63},
         conv100 +
             " Objeto a 50 píxeles a la izquierda de la lente, altura 20 píxeles. Imagen virtual, con rayos "
             "grises, no invertida y aumentada, a 100.00 píxeles a la izquierda de la lente, altura 40.00 "
             "píxeles. Aumento 2.00."},
        {"between f and 2f, below the axis",
         100,
         true,
         {252, 93},
         conv100 +
             " Objeto a 150 píxeles a la izquierda de la lente, altura -10 píxeles. Imagen real, con rayos "
             "rojos, invertida y aumentada, a 300.00 píxeles a la derecha de la lente, altura 20.00 píxeles. "
             "Aumento -2.00."},
        {"diverging",
         -100,
         true,
         {302, 63},
         "Lente divergente, distancia focal -100 píxeles. Objeto a 100 píxeles a la izquierda de la lente, "
         "altura 20 píxeles. Imagen virtual, con rayos grises, no invertida y reducida, a 50.00 píxeles a la "
         "izquierda de la lente, altura 10.00 píxeles. Aumento 0.50."},
        {"object on the focus",
         100,
         true,
         {302, 63},
         conv100 +
             " Objeto a 100 píxeles a la izquierda de la lente, altura 20 píxeles. El objeto está en el "
             "foco y la imagen se forma en el infinito." +
             atLens},
        {"object on the lens plane",
         100,
         true,
         {402, 64},
         conv100 +
             " Objeto sobre el plano de la lente, altura 19 píxeles. Con el objeto en la lente no se "
             "calcula imagen." +
             atLens},
        {"f = 0",
         0,
         true,
         {202, 43},
         "Foco sobre el plano de la lente, distancia focal 0 píxeles. Se dibuja como una lente divergente. "
         "Objeto a 200 píxeles a la izquierda de la lente, altura 40 píxeles. Con el foco en la lente no se "
         "forma imagen." +
             atLens},
        {"one pixel", 1, false, {}, "Lente convergente, distancia focal 1 píxel. Sin objeto todavía."},
        // f = -1, so = 1: si = -0.5 rounds to the lens plane, so the rays are
        // red although the image is virtual, left of the lens.
        {"virtual image half a pixel from the lens",
         -1,
         true,
         {401, 82},
         "Lente divergente, distancia focal -1 píxel. Objeto a 1 píxel a la izquierda de la lente, altura 1 "
         "píxel. Imagen virtual, no invertida y reducida, a 0.50 píxeles a la izquierda de la lente, altura "
         "0.50 píxeles. Está tan cerca de la lente que se dibuja en su plano, con rayos rojos. Aumento "
         "0.50."},
        // f = 1, so = -1: si = 0.5, a real image half a pixel right of the lens.
        {"real image half a pixel from the lens",
         1,
         true,
         {403, 84},
         "Lente convergente, distancia focal 1 píxel. Objeto a 1 píxel a la derecha de la lente, altura -1 "
         "píxel. Imagen real, con rayos rojos, no invertida y reducida, a 0.50 píxeles a la derecha de la "
         "lente, altura -0.50 píxeles. Aumento 0.50."},
    };
    for (const Case& c : cases) {
        const std::optional<TPoint> tip = c.hasTip ? std::optional<TPoint>(c.tip) : std::nullopt;
        EXPECT_EQ(DescribeBench(BenchWithFocus(c.f), true, tip, '.'), c.text) << c.what;
    }
}

TEST(DescribeBench, AfterAShowOrResizeWipedTheDiagram)
{
    // The lens is kept; the bench is empty until the next drag draws it.
    EXPECT_EQ(
        DescribeBench(BenchWithFocus(100), false, std::nullopt, '.'),
        "Banco óptico vacío, porque la ventana se volvió a dibujar. Lente convergente, distancia focal 100 "
        "píxeles. Un arrastre de la punta del objeto vuelve a dibujar el diagrama.");
    TLensBench b = BenchWithFocus(-50);
    b.AwaitingFocus = true; // after "Reset Datos" the next press defines a focus
    EXPECT_EQ(DescribeBench(b, false, std::nullopt, '.'),
              "Banco óptico vacío, todavía no se ha definido el foco.");
}

TEST(DescribeBench, BeforeTheFirstPressAndAfterReset)
{
    TLensBench b;
    b.AwaitingFocus = true;
    EXPECT_EQ(DescribeBench(b, false, std::nullopt, '.'),
              "Banco óptico vacío, todavía no se ha definido el foco.");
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
    EXPECT_NE(text.find("a 7,50 píxeles a la derecha de la lente, altura -10,00 píxeles. Aumento -0,50."),
              std::string::npos)
        << text;
    // A captured mouse far outside the window: saturated, described, no fault.
    const std::string far = DescribeBench(b, true, TPoint{std::numeric_limits<int32_t>::min(), 0}, '.');
    EXPECT_NE(far.find("Objeto a 2147483647 píxeles a la izquierda de la lente"), std::string::npos) << far;
}

TEST(DescribeKeyPointer, WhileChoosingTheFocusAndAfterwards)
{
    EXPECT_EQ(DescribeKeyPointer(true, 98, 0),
              "Cursor del teclado en el eje, a 98 píxeles a la derecha de la "
              "lente. Un foco aquí da una lente convergente.");
    EXPECT_EQ(DescribeKeyPointer(true, -1, 0), "Cursor del teclado en el eje, a 1 píxel a la izquierda de la "
                                               "lente. Un foco aquí da una lente divergente.");
    EXPECT_EQ(DescribeKeyPointer(true, 0, 0), "Cursor del teclado en el eje, sobre el plano de la lente.");
    EXPECT_EQ(DescribeKeyPointer(false, -200, 40),
              "Punta del objeto a 200 píxeles a la izquierda de la lente y 40 píxeles por encima del eje.");
    EXPECT_EQ(DescribeKeyPointer(false, 0, -1),
              "Punta del objeto sobre el plano de la lente y 1 píxel por debajo del eje.");
}

} // namespace

TEST(DescribeBenchChange, WhatADragChangedComesBeforeTheLensAlreadyTold)
{
    const TLensBench b = BenchWithFocus(100);
    const std::optional<TPoint> tip = TPoint{202, 43};
    const std::string lens = "Lente convergente, distancia focal 100 píxeles.";
    const std::string subject =
        "Objeto a 200 píxeles a la izquierda de la lente, altura 40 píxeles. Imagen real, con "
        "rayos rojos, invertida y del mismo tamaño, a 200.00 píxeles a la derecha de la "
        "lente, altura -40.00 píxeles. Aumento -1.00.";
    EXPECT_EQ(DescribeBenchChange(b, true, tip, '.', true), subject + " " + lens);
    // A lens not told yet, no object yet, or a wiped diagram: the description as it is.
    EXPECT_EQ(DescribeBenchChange(b, true, tip, '.', false), lens + " " + subject);
    for (bool known : {false, true}) {
        EXPECT_EQ(DescribeBenchChange(b, true, std::nullopt, '.', known),
                  DescribeBench(b, true, std::nullopt, '.'));
        EXPECT_EQ(DescribeBenchChange(b, false, tip, '.', known), DescribeBench(b, false, tip, '.'));
    }
    TLensBench awaiting = b;
    awaiting.AwaitingFocus = true;
    EXPECT_EQ(DescribeBenchChange(awaiting, true, tip, '.', true),
              subject + " " + lens + " La próxima pulsación define un nuevo foco.");
}
