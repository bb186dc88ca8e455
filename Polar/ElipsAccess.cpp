// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The ellipsometer for screen readers: names of the edit boxes, and the two
// field panels and the trace as drawings described from the values the
// animation draws.
#include "Platform/Access.h"
#include "Platform/Application.h"
#include "Platform/Controls.h"
#include "Polar/Elips.h"
#include "Polar/PolarDescription.h"

void TElips::SetUpAccess()
{
    using Platform::Access::Name;
    const QString degrees = QStringLiteral("en grados");
    Name(edEx, QStringLiteral("Ex"), QStringLiteral("amplitud del campo incidente en x"));
    Name(edEy, QStringLiteral("Ey"), QStringLiteral("amplitud del campo incidente en y"));
    Name(edFase, QStringLiteral("Fase"),
         QStringLiteral("fase de la componente y respecto de la x, en grados"));
    Name(edAngPol, QStringLiteral("Angulo respecto a eje X"), degrees);
    Name(edRetar, QStringLiteral("Retardo"), QStringLiteral("retardo de la placa, en grados"));
    Name(edAngRet, QStringLiteral("Angulo"),
         QStringLiteral("eje rápido de la placa retardadora, en grados desde el eje x"));

    // The panels and the trace show only while an experiment animates: a
    // closed window stops the timer, and showing it again wipes them.
    const auto running = [this] { return Animating && Timer1->Enabled(); };
    const auto panel = [this](int32_t cx, int32_t cy) {
        return QRect(cx - Layout.PanelHalfW, cy - Layout.PanelHalfH, 2 * Layout.PanelHalfW,
                     2 * Layout.PanelHalfH);
    };
    auto* in = new Platform::TDrawingArea(
        this, QStringLiteral("Panel del campo incidente"),
        [this, panel] { return panel(Layout.InCenterX, Layout.InCenterY); },
        [this, running] {
            return DescribeFieldPanel("Campo incidente", running(), ExIn, EyIn, PhaseIn,
                                      Platform::TApplication::DecimalSeparator());
        });
    auto* out = new Platform::TDrawingArea(
        this, QStringLiteral("Panel del campo resultante"),
        [this, panel] { return panel(Layout.OutCenterX, Layout.OutCenterY); },
        [this, running] {
            return DescribeFieldPanel("Campo resultante", running(), ExOut, EyOut, PhaseOut,
                                      Platform::TApplication::DecimalSeparator());
        });
    auto* trace = new Platform::TDrawingArea(
        this, QStringLiteral("Traza del analizador rotante"),
        [this] {
            return QRect(Layout.TraceX0, Layout.TraceYc - Layout.TraceHalfH, TraceLength(Layout),
                         2 * Layout.TraceHalfH);
        },
        [this, running] {
            return DescribeTrace(running(), AnimTime, TraceLength(Layout),
                                 Platform::TApplication::DecimalSeparator());
        });
    // After an experiment's own handler (connected first) has run.
    for (Platform::TButton* b : {btPolar, btRetarda, btPolRet})
        connect(b, &QPushButton::clicked, this, [in, out, trace] {
            for (QWidget* area : {in, out, trace})
                Platform::Access::DescriptionChanged(area);
        });
    // They take Tab after the buttons: Orca reads a description with the focus.
    in->setObjectName(QStringLiteral("areaIn"));
    out->setObjectName(QStringLiteral("areaOut"));
    trace->setObjectName(QStringLiteral("areaTrace"));
    for (QWidget* area : {in, out, trace})
        area->setFocusPolicy(Qt::TabFocus);
}

// Orca speaks no caption change of a label: the results of a run are
// announced in one sentence, with the numbers as the readouts show them.
void TElips::AnnounceResults()
{
    const auto shown = [](const Platform::TLabel* readout) { return readout->Caption().trimmed(); };
    Platform::Access::Announce(this, QStringLiteral("Stokes de salida S0 %1 S1 %2 S2 %3 S3 %4 y campo "
                                                    "resultante Ex %5 Ey %6 fase %7 grados")
                                         .arg(shown(etS0s), shown(etS1s), shown(etS2s), shown(etS3s),
                                              shown(etExR), shown(etEyR), shown(etFaseR)));
}
