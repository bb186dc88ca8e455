// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The ellipsometer for screen readers: names of the edit boxes, and the two
// field panels and the trace as drawings described from the values the
// animation draws.
#include "Platform/Access.h"
#include "Platform/Controls.h"
#include "Polar/Elips.h"
#include "Polar/PolarDescription.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <utility>

namespace {

// A readout as a screen reader should say it: without the blanks that align it.
std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\n\r\f\v");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\n\r\f\v") - first + 1);
}

// A field panel's description, made again only when what it is made from
// changes: the frames ask for it at every tick of the animation, and it is
// the same until the next experiment. The values are compared bit for bit
// (-0 and 0, or a NaN, are told apart as the description would be).
class TPanelDescription {
public:
    explicit TPanelDescription(std::string title) : title_(std::move(title)) {}
    const std::string& operator()(bool running, double ex, double ey, double phase, char separator)
    {
        const TKey key{running, Bits(ex), Bits(ey), Bits(phase), separator};
        if (!made_ || key != key_) {
            text_ = DescribeFieldPanel(title_, running, ex, ey, phase, separator);
            key_ = key;
            made_ = true;
        }
        return text_;
    }

private:
    using TKey = std::tuple<bool, uint64_t, uint64_t, uint64_t, char>;
    // The builtin: libc++ 13 (Emscripten 3.1) has no std::bit_cast.
    static uint64_t Bits(double v) { return __builtin_bit_cast(uint64_t, v); }
    std::string title_;
    TKey key_;
    bool made_ = false;
    std::string text_;
};

} // namespace

void TElips::SetUpAccess()
{
    using Platform::Access::Name;
    const std::string degrees = "en grados";
    Name(*edEx, "Ex", "amplitud del campo incidente en x");
    Name(*edEy, "Ey", "amplitud del campo incidente en y");
    Name(*edFase, "Fase", "fase de la componente y respecto de la x, en grados");
    Name(*edAngPol, "Angulo respecto a eje X", degrees);
    Name(*edRetar, "Retardo", "retardo de la placa, en grados");
    Name(*edAngRet, "Angulo", "eje rápido de la placa retardadora, en grados desde el eje x");

    // The panels and the trace show only while an experiment animates: a
    // closed window stops the timer, and showing it again wipes them.
    const auto running = [this] { return Animating && Timer1->Enabled(); };
    const auto panel = [this](int32_t cx, int32_t cy) {
        return Platform::TRect{cx - Layout.PanelHalfW, cy - Layout.PanelHalfH, 2 * Layout.PanelHalfW,
                               2 * Layout.PanelHalfH};
    };
    // They take Tab after the buttons: a screen reader reads a description with the focus.
    auto* in = Add<Platform::TDrawingArea>(
        *this, "areaIn", "Panel del campo incidente",
        [this, panel] { return panel(Layout.InCenterX, Layout.InCenterY); },
        [this, running, text = TPanelDescription("Campo incidente")]() mutable {
            return text(running(), ExIn, EyIn, PhaseIn, DecimalSeparator());
        });
    auto* out = Add<Platform::TDrawingArea>(
        *this, "areaOut", "Panel del campo resultante",
        [this, panel] { return panel(Layout.OutCenterX, Layout.OutCenterY); },
        [this, running, text = TPanelDescription("Campo resultante")]() mutable {
            return text(running(), ExOut, EyOut, PhaseOut, DecimalSeparator());
        });
    auto* trace = Add<Platform::TDrawingArea>(
        *this, "areaTrace", "Traza del analizador rotante",
        [this] {
            return Platform::TRect{Layout.TraceX0, Layout.TraceYc - Layout.TraceHalfH, TraceLength(Layout),
                                   2 * Layout.TraceHalfH};
        },
        [this, running] {
            return DescribeTrace(running(), AnimTime, TraceLength(Layout), DecimalSeparator());
        });
    // After an experiment's own handler (bound first) has run.
    for (Platform::TButton* b : {btPolar, btRetarda, btPolRet})
        b->OnClick([in, out, trace] {
            for (Platform::TDrawingArea* area : {in, out, trace})
                area->DescriptionChanged();
        });
    for (Platform::TDrawingArea* area : {in, out, trace})
        area->SetFocusable(true);
}

// Orca speaks no caption change of a label: the results of a run are
// announced in one sentence, with the numbers as the readouts show them.
void TElips::AnnounceResults()
{
    const auto shown = [](const Platform::TLabel* readout) { return Trimmed(readout->Caption()); };
    Platform::Access::Announce(*this, "Stokes de salida S0 " + shown(etS0s) + " S1 " + shown(etS1s) + " S2 " +
                                          shown(etS2s) + " S3 " + shown(etS3s) + " y campo resultante Ex " +
                                          shown(etExR) + " Ey " + shown(etEyR) + " fase " + shown(etFaseR) +
                                          " grados");
}
