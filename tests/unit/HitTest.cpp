// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// Which control a press belongs to, decided by the form for every backend:
// the lens and ellipsometer windows on the backend with no toolkit, pressed
// through the form's entry points as a backend would. Presses on each of the
// lens window's graphic controls (the hint and the readouts), on its edge
// pixels and just outside, before the first press and after it (when the
// bench drawing covers the hint), and on the ellipsometer's graphic labels.
#include "Lente/Lens.h"
#include "Platform/Application.h"
#include "Platform/Null/NullBackend.h"
#include "Polar/Elips.h"
#include "tests/IdentityScenarios.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using Platform::TControl;
using Platform::TMouseButton;
using Platform::TPoint;
using Platform::TRect;

namespace {

std::unique_ptr<Platform::TApplication> app;
std::vector<std::string> errors;

class HitTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        int argc = 1;
        char name[] = "test_hit";
        char* argv[] = {name, nullptr};
        app = std::make_unique<Platform::TApplication>(Platform::MakeBackend(argc, argv));
        app->SetErrorReport([](const std::string& text) { errors.push_back(text); });
    }
    static void TearDownTestSuite() { app.reset(); }
    void TearDown() override { EXPECT_TRUE(errors.empty()) << errors.front(); }
};

using IdentityScenarios::PressPlaces;
using IdentityScenarios::TPressPlace;

std::string Name(const TControl* control) { return control ? control->Name() : "(the form)"; }

class LensHits : public HitTest {
protected:
    std::unique_ptr<TLens> w;

    void SetUp() override
    {
        w = std::make_unique<TLens>(app->Context());
        w->RunCreate();
        w->Show();
    }

    // As the window stands at its first opening: awaiting the focus, the
    // hint painted whole.
    void Fresh()
    {
        app->Dispatch([&] { w->btResetClick(); });
        w->Hide();
        w->Show();
    }

    // The press of a mouse with the left button, a move with it held, and
    // its release, as a backend reports them.
    void Drag(TPoint from, TPoint to)
    {
        w->HandleMouseDown(TMouseButton::mbLeft, Platform::ssLeft, from);
        w->HandleMouseMove(Platform::ssLeft, to);
        w->HandleMouseUp(TMouseButton::mbLeft, 0, to);
    }
};

} // namespace

// Before the first press: a press on a graphic control neither defines the
// focus nor, with the button held, draws anything; a press beside it does.
// After it (the bench drawn over the hint), a drag that starts on one moves
// no object; a drag that starts beside it does.
TEST_F(LensHits, APressOnAGraphicControlIsItsOwnCoveredOrNot)
{
    const TPoint away{250, 60}; // on the bench, clear of every control
    const TPoint tip{300, 40};
    const int lensX = 402; // at the designed client size
    for (const char* name : IdentityScenarios::LensGraphics) {
        const TControl* control = w->Find<TControl>(name);
        for (const TPressPlace& where : PressPlaces) {
            const TPoint p = where.At(control->Rect());
            SCOPED_TRACE(std::string(name) + " " + where.Name + " (" + std::to_string(p.X) + ", " +
                         std::to_string(p.Y) + ")");
            EXPECT_EQ(Name(w->ControlAt(p)), where.Inside ? name : "(the form)");

            Fresh();
            const std::string caption = w->btFoco->Caption(); // kept by "Reset Datos"
            Drag(p, away);
            EXPECT_EQ(w->Bench.AwaitingFocus, where.Inside);
            EXPECT_EQ(w->btFoco->Caption(),
                      where.Inside ? caption : "Dist. Focal =" + std::to_string(p.X - lensX));
            EXPECT_EQ(w->BenchDrawn, !where.Inside);
            EXPECT_EQ(w->ObjectTip.has_value(), !where.Inside);

            // The focus defined and an object drawn at tip: the hint lies under the bench.
            Fresh();
            Drag({lensX + 100, 120}, tip);
            ASSERT_FALSE(w->Bench.AwaitingFocus);
            const std::string so = w->etSo->Caption();
            Drag(p, away);
            EXPECT_EQ(w->ObjectTip, where.Inside ? std::optional<TPoint>(tip) : std::optional<TPoint>(away));
            EXPECT_EQ(w->etSo->Caption() == so, where.Inside);
            EXPECT_EQ(w->btFoco->Caption(), "Dist. Focal =100");
        }
    }
}

// A press's moves and release go where the press went, whatever lies under
// them, until the last button is up; the next press starts anew.
TEST_F(LensHits, APressKeepsTheMouseUntilTheLastButtonIsUp)
{
    const TRect label2 = w->Find<TControl>("Label2")->Rect(); // "Foco (+)"
    const TPoint onLabel2{label2.Left + 2, label2.Top + 2};
    Drag({402 + 100, 120}, {300, 40});
    ASSERT_EQ(w->ObjectTip, (TPoint{300, 40}));

    // Pressed on "Foco (+)", moved onto the bench, a second button pressed
    // there and the first released: still "Foco (+)"'s.
    w->HandleMouseDown(TMouseButton::mbLeft, Platform::ssLeft, onLabel2);
    w->HandleMouseMove(Platform::ssLeft, {250, 60});
    w->HandleMouseDown(TMouseButton::mbRight, Platform::ssLeft | Platform::ssRight, {250, 60});
    w->HandleMouseUp(TMouseButton::mbLeft, Platform::ssRight, {250, 60});
    w->HandleMouseMove(Platform::ssLeft, {260, 60});
    EXPECT_EQ(w->ObjectTip, (TPoint{300, 40}));

    // Pressed on the bench, dragged over "Foco (+)": the form's, so the object follows.
    w->HandleMouseUp(TMouseButton::mbRight, 0, {250, 60});
    w->HandleMouseDown(TMouseButton::mbLeft, Platform::ssLeft, {250, 60});
    w->HandleMouseMove(Platform::ssLeft, onLabel2);
    EXPECT_EQ(w->ObjectTip, onLabel2);
    w->HandleMouseUp(TMouseButton::mbLeft, 0, onLabel2);

    // A move with no button held goes to what lies under it; a drag with
    // Meta held is a plain drag (Shift, Ctrl or Alt would stop it).
    w->HandleMouseDown(TMouseButton::mbLeft, Platform::ssLeft, {250, 60});
    w->HandleMouseMove(Platform::ssLeft | Platform::ssMeta, {240, 50});
    EXPECT_EQ(w->ObjectTip, (TPoint{240, 50}));
    w->HandleMouseMove(Platform::ssLeft | Platform::ssShift, {230, 50});
    EXPECT_EQ(w->ObjectTip, (TPoint{240, 50}));
}

// The buttons lie above the surface: a press with the right button, which
// the buttons themselves ignore, is still not the form's.
TEST_F(LensHits, ButtonsTakeEveryPressOnThem)
{
    for (const char* name : {"btReset", "Button1"}) {
        const TRect r = w->Find<TControl>(name)->Rect();
        for (const TPressPlace& where : PressPlaces) {
            const TPoint p = where.At(r);
            SCOPED_TRACE(std::string(name) + " " + where.Name);
            Fresh();
            w->HandleMouseDown(TMouseButton::mbRight, Platform::ssRight, p);
            w->HandleMouseUp(TMouseButton::mbRight, 0, p);
            EXPECT_EQ(w->Bench.AwaitingFocus, where.Inside);
            EXPECT_EQ(Name(w->ControlAt(p)), where.Inside ? name : "(the form)");
        }
    }
}

// The keyboard works the form's handlers wherever its pointer is: Enter on
// the lens plane (the hint's line) defines a lens of focal distance 0.
TEST_F(LensHits, TheKeyboardsPressesAreTheFormsWhereverTheyLie)
{
    const TRect line = w->Find<TControl>("Shape1")->Rect();
    ASSERT_NE(w->ControlAt({line.Left, 83}), nullptr);
    w->SendMouseDown(TMouseButton::mbLeft, Platform::ssLeft, line.Left, 83);
    EXPECT_FALSE(w->Bench.AwaitingFocus);
    EXPECT_EQ(w->btFoco->Caption(), "Dist. Focal =0");
}

// The ellipsometer's graphic labels at form level (the trace's counters, the
// arrow to the incident panel, the experiment's name, the trace's heading),
// before a run and after one has lengthened their captions; its group boxes
// hold their own labels.
TEST_F(HitTest, TheEllipsometersGraphicLabelsTakeTheMouse)
{
    auto w = std::make_unique<TElips>(app->Context());
    w->RunCreate();
    w->Show();
    for (const bool run : {false, true}) {
        if (run) {
            app->Dispatch([&] { w->btPolRetClick(); });
            app->Dispatch([&] { w->Timer1Timer(); });
            ASSERT_EQ(w->etAccion->Caption(), "+ Polarizador + Retardador ->");
        }
        for (const char* name : IdentityScenarios::ElipsGraphics)
            for (const TPressPlace& where : PressPlaces) {
                const TPoint p = where.At(w->Find<TControl>(name)->Rect());
                SCOPED_TRACE(std::string(run ? "after a run: " : "") + name + " " + where.Name);
                EXPECT_EQ(Name(w->ControlAt(p)), where.Inside ? name : "(the form)");
            }
    }
    const TRect box = w->Find<TControl>("GroupBox1")->Rect();
    EXPECT_EQ(Name(w->ControlAt({box.Left + 20, box.Top + 20})), "GroupBox1"); // over its label "Ex"
}
