// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
#include "Lente/Lens.h"

#include "Lente/LensKeys.h"
#include "Lente/LensReadout.h"
#include "Platform/Access.h"
#include "Platform/Runtime/Convert.h"

#include <algorithm>
#include <utility>
#include <vector>

TLens* Lens = nullptr;

namespace {

// The hint on the bench: the lens plane (Shape1's line), the two sides, and
// "Foco (-)", "Foco (+)".
constexpr const char* HintNames[] = {"Shape1", "Shape2", "Shape3", "Label1", "Label2"};

} // namespace

TLens::TLens(Platform::TFormContext context) : TForm(context, ":/layouts/Lens.json")
{
    Handle("FormCreate", [this] { FormCreate(); });
    Handle("FormMouseDown", [this](Platform::TMouseButton b, Platform::TShiftState s, int x, int y) {
        FormMouseDown(b, s, x, y);
    });
    Handle("FormMouseMove", [this](Platform::TShiftState s, int x, int y) { FormMouseMove(s, x, y); });
    Handle("btResetClick", [this] { btResetClick(); });
    Handle("Button1Click", [this] { Button1Click(); });
    Build();
    btFoco = Find<Platform::TLabel>("btFoco");
    etSo = Find<Platform::TLabel>("etSo");
    etSi = Find<Platform::TLabel>("etSi");
    etHo = Find<Platform::TLabel>("etHo");
    etHi = Find<Platform::TLabel>("etHi");
    btReset = Find<Platform::TButton>("btReset");
    Button1 = Find<Platform::TButton>("Button1");
    for (const char* name : HintNames) {
        Platform::TControl* control = Find<Platform::TControl>(name);
        hint_.emplace_back(control, control->Pos());
    }
    PlaceHint();
    SetUpAccess();
    // The window's drawing as a picture for a worksheet.
    AddShortcut({Platform::ssCtrl, 'C'}, [this] { CopySurface(); });
}

// A window of the kind that is not the program's own leaves the reference be.
TLens::~TLens()
{
    if (Lens == this)
        Lens = nullptr;
}

// The hint is a lens plane (Shape1's line) with the negative side to its
// left and the positive side to its right. It stands where a press would put
// the lens for the present client size: the whole group keeps its layout's
// shape around the line, and the line goes to the bench's centre (the layout
// drew it 76 pixels right of it, over the positive side).
void TLens::PlaceHint()
{
    const TLensBench designed = TLensBench::LaidOutFor(DesignedSize().Width - Platform::DesignFrameW,
                                                       DesignedSize().Height - Platform::DesignFrameH);
    const TLensBench present = TLensBench::LaidOutFor(ClientWidth(), ClientHeight());
    const Platform::TPoint line = hint_.front().second;
    const Platform::TPoint shift{present.Centre().X - line.X, present.Centre().Y - designed.Centre().Y};
    for (const auto& [control, laidOut] : hint_)
        control->Move(laidOut + shift);
}

// Before the platform paint of the new size paints the hint.
void TLens::ClientResized() { PlaceHint(); }

void TLens::FormCreate() { Bench.AwaitingFocus = true; }

void TLens::FormMouseDown(Platform::TMouseButton, Platform::TShiftState, int X, int)
{
    if (!Bench.AwaitingFocus)
        return;
    Bench.ComputeLayout(ClientWidth(), ClientHeight());
    RestoreOffBench();
    DrawBench();
    DrawAxes();
    const std::vector<Platform::TRect> wiped = Canvas().Drawn();
    Bench.DefineFocus(X);
    BenchDrawn = true;
    CoverHints(true);
    ObjectTip.reset();
    btFoco->SetCaption("Dist. Focal =" + Runtime::IntToStr(Bench.FocalDist));
    DrawMarksAndLens();
    NoteOffBench(wiped);
    // The keys go on from the focus, as after Enter.
    if (BenchKeys)
        BenchKeys->Follow({X, Bench.AxisY});
}

void TLens::FormMouseMove(Platform::TShiftState Shift, int X, int Y)
{
    // The left button alone: another button or a modifier key held leaves the diagram be.
    if (Shift != Platform::ssLeft)
        return;
    Platform::TCanvas& c = Canvas();
    Bench.ComputeLayout(ClientWidth(), ClientHeight());
    RestoreOffBench();
    DrawBench();
    DrawAxes();
    const std::vector<Platform::TRect> wiped = c.Drawn();

    const TImageResult r = Bench.ImageOf(X, Y);
    BenchDrawn = true;
    CoverHints(true);
    ObjectTip = TPoint{X, Y};
    // The keys go on from the tip the mouse left (not while a focus is awaited).
    if (BenchKeys && !Bench.AwaitingFocus)
        BenchKeys->Follow({X, Y});
    const char sep = DecimalSeparator();
    etSo->SetCaption(Runtime::IntToStr(r.so));
    etSi->SetCaption(LensReadout(r.si, sep));
    etHo->SetCaption(Runtime::IntToStr(r.ho));
    etHi->SetCaption(LensReadout(r.hi, sep));

    // Object and image arrows, with the black pen DrawAxes left.
    c.MoveTo(X, Bench.AxisY);
    c.LineTo(X, Y);
    c.MoveTo(r.imgX, Bench.AxisY);
    c.LineTo(r.imgX, r.imgY);

    for (const TPoint& p : Bench.RayFan()) {
        c.Pen.Color = Platform::clRed;
        c.MoveTo(p.X, p.Y);
        c.LineTo(X, Y);
        if (r.Virtual)
            c.Pen.Color = Platform::clGray;
        c.MoveTo(p.X, p.Y);
        c.LineTo(r.imgX, r.imgY);
    }

    c.Pen.Color = Platform::clBlack;
    DrawMarksAndLens();
    NoteOffBench(wiped);
}

void TLens::btResetClick()
{
    Bench.AwaitingFocus = true;
    // The keys choose the new focus from the lens plane, as at the first opening.
    if (BenchKeys)
        BenchKeys->StartOver();
}

// The show's repaint (or a resize) took the diagram away; the lens stays.
void TLens::SurfaceWiped()
{
    BenchDrawn = false;
    ObjectTip.reset();
    CoverHints(false);
    if (BenchKeys)
        BenchKeys->DescriptionChanged();
}

void TLens::Button1Click() { Close(); }

// Wipes the previous diagram: a white bench with the current (black) outline.
void TLens::DrawBench()
{
    Platform::TCanvas& c = Canvas();
    c.Pen.Color = Platform::clBlack;
    c.Brush.Color = Platform::clWhite;
    const Platform::TRect bench = Bench.BenchRect();
    c.Rectangle(bench.Left, bench.Bottom(), bench.Right(), bench.Top);
}

// The lens plane and the optical axis at the centre of the present layout,
// with the current pen.
void TLens::DrawAxes()
{
    Platform::TCanvas& c = Canvas();
    const TPoint centre = Bench.Centre();
    const Platform::TRect bench = Bench.BenchRect();
    c.MoveTo(centre.X, bench.Bottom());
    c.LineTo(centre.X, bench.Top);
    c.MoveTo(bench.Left, centre.Y);
    c.LineTo(bench.Right(), centre.Y);
}

// The focal ticks with the current pen, then the lens outline in blue.
void TLens::DrawMarksAndLens()
{
    Platform::TCanvas& c = Canvas();
    for (const TSegment& t : Bench.FocusMarks()) {
        c.MoveTo(t.From.X, t.From.Y);
        c.LineTo(t.To.X, t.To.Y);
    }
    c.Pen.Color = Platform::clBlue;
    for (const TArc& a : Bench.LensOutline())
        c.Arc(a.X1, a.Y1, a.X2, a.Y2, a.X3, a.Y3, a.X4, a.Y4);
}

// A frame wipes the bench and redraws its axes; rays to an image off the
// bench (an object near the focus) are drawn on the window's face too, and
// the next frame gives that face back as a platform paint would.
void TLens::RestoreOffBench()
{
    for (const Platform::TRect& r : std::exchange(offBench_, {}))
        PlatformPaint(r);
}

// wiped: the parts the canvas held after the wipe and the axes. What else it
// holds now, less the bench, was drawn on the face: the lens outline's lowest
// row on every frame, rays to an image off the bench.
void TLens::NoteOffBench(const std::vector<Platform::TRect>& wiped)
{
    using Platform::TRect;
    const TRect bench = Bench.BenchRect();
    for (const TRect& r : Canvas().Drawn()) {
        if (bench.Contains(r) || std::find(wiped.begin(), wiped.end(), r) != wiped.end())
            continue;
        // The bands of r above, below, left and right of the bench (empty ones are left out).
        const int32_t top = std::max(r.Top, bench.Top), bottom = std::min(r.Bottom(), bench.Bottom());
        const auto band = [](int32_t left, int32_t t, int32_t right, int32_t b) {
            return TRect{left, t, right - left, b - t};
        };
        for (const TRect& piece : {band(r.Left, r.Top, r.Right(), std::min(r.Bottom(), bench.Top)),
                                   band(r.Left, std::max(r.Top, bench.Bottom()), r.Right(), r.Bottom()),
                                   band(r.Left, top, std::min(r.Right(), bench.Left), bottom),
                                   band(std::max(r.Left, bench.Right()), top, r.Right(), bottom)})
            if (!piece.Empty())
                offBench_.push_back(piece);
    }
}
