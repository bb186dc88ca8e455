// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
#include "Polar/Elips.h"

#include "Platform/Runtime/Convert.h"
#include "Polar/ElipsReadout.h"
#include "Polar/FieldAnimation.h"

#include <cmath>
#include <functional>

TElips* Elips = nullptr;

TElips::TElips(Platform::TFormContext context) : TForm(context, ":/layouts/Elips.json")
{
    Handle("FormCreate", [this] { FormCreate(); });
    Handle("FormClose", [this] { FormClose(); });
    Handle("Button1Click", [this] { Button1Click(); });
    Handle("btPolarClick", [this] { btPolarClick(); });
    Handle("btRetardaClick", [this] { btRetardaClick(); });
    Handle("btPolRetClick", [this] { btPolRetClick(); });
    Handle("Timer1Timer", [this] { Timer1Timer(); });
    Build();
    edEx = Find<Platform::TEdit>("edEx");
    edEy = Find<Platform::TEdit>("edEy");
    edFase = Find<Platform::TEdit>("edFase");
    edAngPol = Find<Platform::TEdit>("edAngPol");
    edRetar = Find<Platform::TEdit>("edRetar");
    edAngRet = Find<Platform::TEdit>("edAngRet");
    etExR = Find<Platform::TLabel>("etExR");
    etEyR = Find<Platform::TLabel>("etEyR");
    etFaseR = Find<Platform::TLabel>("etFaseR");
    etS0e = Find<Platform::TLabel>("etS0e");
    etS1e = Find<Platform::TLabel>("etS1e");
    etS2e = Find<Platform::TLabel>("etS2e");
    etS3e = Find<Platform::TLabel>("etS3e");
    etS0s = Find<Platform::TLabel>("etS0s");
    etS1s = Find<Platform::TLabel>("etS1s");
    etS2s = Find<Platform::TLabel>("etS2s");
    etS3s = Find<Platform::TLabel>("etS3s");
    etAccion = Find<Platform::TLabel>("etAccion");
    Label20 = Find<Platform::TLabel>("Label20");
    Label21 = Find<Platform::TLabel>("Label21");
    btPolar = Find<Platform::TButton>("btPolar");
    btRetarda = Find<Platform::TButton>("btRetarda");
    btPolRet = Find<Platform::TButton>("btPolRet");
    Button1 = Find<Platform::TButton>("Button1");
    Timer1 = Find<Platform::TTimer>("Timer1");
    SetUpAccess();
    // The window's drawing as a picture for a worksheet.
    AddShortcut({Platform::ssCtrl, 'C'}, [this] { CopySurface(); });
}

// A window of the kind that is not the program's own leaves the reference be.
TElips::~TElips()
{
    if (Elips == this)
        Elips = nullptr;
}

void TElips::FormCreate()
{
    Layout = ElipsLayoutFor(ClientWidth(), ClientHeight());
    Timer1->SetEnabled(false);
    AnimTime = 0;
    Animating = false;
}

void TElips::FormClose() { Timer1->SetEnabled(false); }

void TElips::Button1Click() { Close(); }

std::string TElips::Readout(double value) const { return ElipsReadout(value, DecimalSeparator()); }

double TElips::ReadNumber(const Platform::TEdit* edit) const
{
    return Runtime::ReadDouble(edit->Text(), DecimalSeparator());
}

// Each field is stored as soon as it is read: a bad text further on leaves
// the earlier ones with their new values.
void TElips::ReadIncidentField()
{
    ExIn = ReadNumber(edEx);
    EyIn = ReadNumber(edEy);
    PhaseIn = DegToRad(ReadNumber(edFase));
}

TStokesVector TElips::ShowIncidentStokes()
{
    const TStokesVector S = FieldToStokes(ExIn, EyIn, PhaseIn);
    etS0e->SetCaption(Readout(S[0]));
    etS1e->SetCaption(Readout(S[1]));
    etS2e->SetCaption(Readout(S[2]));
    etS3e->SetCaption(Readout(S[3]));
    return S;
}

// Rounding noise in S is judged against the light that went in: light that
// a polarizer extinguishes leaves with an S0 that is itself noise.
void TElips::ShowOutgoing(const TStokesVector& S, double incidentS0)
{
    etS0s->SetCaption(Readout(S[0]));
    etS1s->SetCaption(Readout(S[1]));
    etS2s->SetCaption(Readout(S[2]));
    etS3s->SetCaption(Readout(S[3]));
    // Into locals first: a fault in the conversion leaves the animated field as it was.
    double ex = 0, ey = 0, phase = 0;
    StokesToField(S, ex, ey, phase, incidentS0);
    ExOut = ex;
    EyOut = ey;
    PhaseOut = phase;
    etExR->SetCaption(Readout(ExOut));
    etEyR->SetCaption(Readout(EyOut));
    etFaseR->SetCaption(Readout(RadToDeg(PhaseOut)));
}

void TElips::btPolarClick()
{
    AnimTime = 0;
    RunThroughElement(PolarizerMatrix(ReadNumber(edAngPol)), "+ Polarizador --->");
}

void TElips::btRetardaClick()
{
    AnimTime = 0;
    const double retardation = ReadNumber(edRetar);
    const double angle = ReadNumber(edAngRet);
    RunThroughElement(RetarderMatrix(retardation, angle), "+ Retardador  --->");
}

// One element, whose boxes the caller has read before the field.
void TElips::RunThroughElement(const TMatrix4& M, const std::string& action)
{
    RunExperiment([&M](TStokesVector& S) { MatVec(M, S, S); }, action);
}

// Each experiment keeps its own order of reads, since the order decides which
// error a bad box gives and what a failed run leaves shown: one element is
// read before the field, two elements each where the light meets it, after
// the field (inside passElements).
void TElips::RunExperiment(const std::function<void(TStokesVector&)>& passElements, const std::string& action)
{
    ReadIncidentField();
    const TStokesVector incident = ShowIncidentStokes();
    TStokesVector S = incident;
    passElements(S);
    ShowOutgoing(S, incident[0]);
    StartDisplay(action);
}

void TElips::btPolRetClick()
{
    AnimTime = 0;
    RunExperiment(
        [this](TStokesVector& S) {
            // The light meets the polarizer first and the retarder second.
            MatVec(PolarizerMatrix(ReadNumber(edAngPol)), S, S);
            const double angle = ReadNumber(edAngRet);
            const double retardation = ReadNumber(edRetar);
            MatVec(RetarderMatrix(retardation, angle), S, S);
        },
        "+ Retardador  --->");
    // Set after the display started with the other text, not instead of it:
    // its platform paint comes after the trace frame, which it covers where
    // the two meet (a window short enough for the trace to reach the label).
    etAccion->SetCaption(std::string("+ Polarizador + Retardador ->"));
}

// Clears both panels and the trace and (re)starts the animation from the
// time the experiment has just reset.
void TElips::StartDisplay(const std::string& action)
{
    Canvas().Pen.Color = Platform::clBlack;
    DrawPanelFrame(1);
    DrawPanelFrame(2);
    DrawPanelAxes(1);
    DrawPanelAxes(2);
    FirstFrame = true;
    Timer1->SetEnabled(true); // a running timer keeps its rhythm
    Animating = true;
    etAccion->SetCaption(action);
    DrawTraceFrame();
    DrawTraceAxes();
    AnnounceResults();
}

void TElips::PanelCentre(int panel, int32_t& cx, int32_t& cy) const
{
    cx = panel == 1 ? Layout.InCenterX : Layout.OutCenterX;
    cy = panel == 1 ? Layout.InCenterY : Layout.OutCenterY;
}

void TElips::DrawPanelFrame(int panel)
{
    int32_t cx, cy;
    PanelCentre(panel, cx, cy);
    Platform::TCanvas& c = Canvas();
    c.Brush.Color = Platform::clWhite;
    c.Pen.Color = Platform::clBlack;
    c.Rectangle(cx - Layout.PanelHalfW, cy - Layout.PanelHalfH, cx + Layout.PanelHalfW,
                cy + Layout.PanelHalfH);
}

// With the current pen.
void TElips::DrawPanelAxes(int panel)
{
    int32_t cx, cy;
    PanelCentre(panel, cx, cy);
    Platform::TCanvas& c = Canvas();
    c.MoveTo(cx - Layout.PanelHalfW, cy);
    c.LineTo(cx + Layout.PanelHalfW, cy);
    c.MoveTo(cx, cy - Layout.PanelHalfH);
    c.LineTo(cx, cy + Layout.PanelHalfH);
}

void TElips::DrawTraceFrame()
{
    Platform::TCanvas& c = Canvas();
    c.Brush.Color = Platform::clWhite;
    c.Pen.Color = Platform::clBlack;
    c.Rectangle(Layout.TraceX0, Layout.TraceYc - Layout.TraceHalfH, Layout.TraceX0 + TraceLength(Layout),
                Layout.TraceYc + Layout.TraceHalfH);
}

// With the current pen: the baseline and the middle line.
void TElips::DrawTraceAxes()
{
    Platform::TCanvas& c = Canvas();
    const int32_t baseline = TraceBaseline(Layout);
    c.MoveTo(Layout.TraceX0, baseline);
    c.LineTo(Layout.TraceX0 + TraceLength(Layout), baseline);
    const int32_t middle = Layout.TraceX0 + Layout.TraceHalfLen;
    c.MoveTo(middle, Layout.TraceYc - Layout.TraceHalfH);
    c.LineTo(middle, Layout.TraceYc + Layout.TraceHalfH);
}

void TElips::Timer1Timer()
{
    // The step is the extended 0.01 added at that precision, then stored.
    AnimTime = static_cast<double>(Runtime::Extended(AnimTime) +
                                   Runtime::X87Constant(0.01L, 0xA3D70A3D70A3D70A, -70));
    if (Animating)
        DrawFieldFrame();
}

void TElips::DrawFieldFrame()
{
    DrawFieldVector(Layout.InCenterX, Layout.InCenterY, ExIn, EyIn, PhaseIn, LastInX, LastInY);
    DrawFieldVector(Layout.OutCenterX, Layout.OutCenterY, ExOut, EyOut, PhaseOut, LastOutX, LastOutY);
    FirstFrame = false;
    PlotTrace(LastOutX, LastOutY);
}

namespace {

// A point offset from a centre, held inside the 32-bit drawing range.
int32_t Offset(int32_t centre, int32_t offset) { return Runtime::SaturateInt32(int64_t{centre} + offset); }

} // namespace

void TElips::DrawFieldVector(int32_t cx, int32_t cy, double Ax, double Ay, double phase, int32_t& lastX,
                             int32_t& lastY)
{
    const TFieldOffset off = FieldVectorOffset(AnimTime, Ax, Ay, phase);
    // Offsets beyond the drawing range are drawn, and later erased, at its edge.
    const int32_t x = Runtime::SaturateInt32(off.X);
    const int32_t y = Runtime::SaturateInt32(off.Y);
    Platform::TCanvas& c = Canvas();
    if (!FirstFrame) {
        // The old components lie on the axes: black restores them. The old
        // resultant is painted over in the panel's white; the old tip pixel
        // is not part of the segment, so the green trail stays.
        c.Pen.Color = Platform::clBlack;
        c.MoveTo(cx, cy);
        c.LineTo(Offset(cx, lastX), cy);
        c.MoveTo(cx, cy);
        c.LineTo(cx, Offset(cy, lastY));
        c.Pen.Color = Platform::clWhite;
        c.MoveTo(cx, cy);
        c.LineTo(Offset(cx, lastX), Offset(cy, lastY));
    }
    c.Pen.Color = Platform::clRed;
    c.MoveTo(cx, cy);
    c.LineTo(Offset(cx, x), cy);
    c.MoveTo(cx, cy);
    c.LineTo(cx, Offset(cy, y));
    c.MoveTo(cx, cy);
    c.LineTo(Offset(cx, x), Offset(cy, y));
    c.SetPixel(Offset(cx, x), Offset(cy, y), Platform::clGreen);
    lastX = x;
    lastY = y;
}

void TElips::PlotTrace(int32_t x, int32_t y)
{
    const int64_t n = TraceColumn(AnimTime);
    const int32_t length = TraceLength(Layout);
    Label20->SetCaption(Runtime::IntToStr(n));
    Label21->SetCaption(Runtime::IntToStr(length));
    if (n > length)
        return;
    const int64_t d = TraceHeight(x, y);
    const int32_t column = Runtime::SaturateInt32(Layout.TraceX0 + n);
    const int32_t baseline = TraceBaseline(Layout);
    const int32_t top = Runtime::SaturateInt32(baseline - d);
    Platform::TCanvas& c = Canvas();
    c.SetPixel(column, top, Platform::clRed);
    if (y == 0 && x > 0) {
        // The outgoing vector lies along +x: a bar from the baseline up to the point.
        c.Pen.Color = Platform::clGreen;
        c.MoveTo(column, baseline);
        c.LineTo(column, top);
    }
}
