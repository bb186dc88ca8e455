// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The ellipsometer window under the offscreen platform: the experiments and
// their readouts, the errors that stop them, and the animation, ticked by
// calling the timer handler.
#include "Polar/Elips.h"
#include "Polar/ElipsGeometry.h"
#include "Polar/FieldAnimation.h"
#include "tests/widget/WidgetTest.h"

#include <QImage>
#include <QLocale>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

using Platform::clBlack;
using Platform::clGreen;
using Platform::clRed;
using Platform::clWhite;
using Platform::TApplication;
using WidgetTest::PixelAt;
using WidgetTest::SurfaceImage;

namespace {

class ElipsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WidgetTest::Errors().clear();
        w = std::make_unique<TElips>(WidgetTest::Context());
        w->RunCreate();
    }
    void TearDown() override { QLocale::setDefault(savedLocale); }

    void Run(void (TElips::*handler)())
    {
        TApplication::Instance().Dispatch([&] { (w.get()->*handler)(); });
    }
    void Tick(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            TApplication::Instance().Dispatch([&] { w->Timer1Timer(); });
    }
    void Type(Platform::TEdit* edit, const char* text) { edit->SetText(text); }
    // A real click on the button's Qt widget.
    static void Click(Platform::TButton* button) { WidgetTest::Qt<QPushButton>(button)->click(); }
    std::string Text(const Platform::TLabel* label) const { return label->Caption(); }
    std::vector<std::string> Incident() const
    {
        return {Text(w->etS0e), Text(w->etS1e), Text(w->etS2e), Text(w->etS3e)};
    }
    std::vector<std::string> Outgoing() const
    {
        return {Text(w->etS0s), Text(w->etS1s), Text(w->etS2s), Text(w->etS3s)};
    }
    std::vector<std::string> Result() const { return {Text(w->etExR), Text(w->etEyR), Text(w->etFaseR)}; }

    // Green pixels inside a panel, as offsets from its centre.
    std::vector<std::pair<int, int>> GreenInPanel(int cx, int cy) const
    {
        std::vector<std::pair<int, int>> found;
        const TElipsLayout& L = w->Layout;
        for (int y = cy - L.PanelHalfH; y < cy + L.PanelHalfH; ++y)
            for (int x = cx - L.PanelHalfW; x < cx + L.PanelHalfW; ++x)
                if (PixelAt(*w, x, y) == clGreen)
                    found.emplace_back(x - cx, y - cy);
        return found;
    }

    // The trail in a panel: at least dots pixels, all at radius from the
    // centre, in all four quadrants (a circle, not a line or an arc).
    void ExpectCircle(int cx, int cy, double radius, size_t dots) const
    {
        const auto green = GreenInPanel(cx, cy);
        ASSERT_GE(green.size(), dots);
        std::set<int> quadrants;
        for (auto [x, y] : green) {
            EXPECT_NEAR(std::hypot(x, y), radius, 1.0) << x << "," << y;
            quadrants.insert((x > 0) * 2 + (y > 0));
        }
        EXPECT_EQ(quadrants.size(), 4u);
    }

    std::unique_ptr<TElips> w;
    QLocale savedLocale;
};

std::string Fixed(const char* number) // "2.00" -> "    2.00"
{
    std::string s(number);
    return std::string(s.size() < 8 ? 8 - s.size() : 0, ' ') + s;
}

std::vector<std::string> Fixed(std::initializer_list<const char*> numbers)
{
    std::vector<std::string> out;
    for (const char* n : numbers)
        out.push_back(Fixed(n));
    return out;
}

// The numbers of the layout are checked in tests/unit (ElipsGeometryTest);
// here, that the window lays itself out for the client size it has when it
// is created, at the designed size and at another.
TEST(ElipsLayout, TakenFromTheClientSizeAtCreation)
{
    auto designed = std::make_unique<TElips>(WidgetTest::Context());
    designed->RunCreate();
    ASSERT_EQ(designed->ClientWidth(), 658);
    ASSERT_EQ(designed->ClientHeight(), 565);
    EXPECT_EQ(designed->Layout, ElipsLayoutFor(658, 565));
    EXPECT_EQ(designed->Layout.TraceHalfLen, 296);
    EXPECT_FALSE(designed->Timer1->Enabled());
    EXPECT_FALSE(designed->Animating);

    auto narrow = std::make_unique<TElips>(WidgetTest::Context());
    narrow->Resize({190, 300});
    narrow->RunCreate();
    ASSERT_EQ(narrow->ClientWidth(), 190);
    ASSERT_EQ(narrow->ClientHeight(), 300);
    EXPECT_EQ(narrow->Layout, ElipsLayoutFor(190, 300));
    EXPECT_EQ(narrow->Layout.InCenterX, 29);
    // Fixed once created: a resize does not move the drawing.
    narrow->Resize({400, 400});
    EXPECT_EQ(narrow->Layout, ElipsLayoutFor(190, 300));
}

struct ReadoutCase {
    const char* name;
    void (TElips::*handler)();
    const char *ex, *ey, *fase, *angPol, *retar, *angRet;
    std::vector<std::string> incident, outgoing, result;
    const char* action;
};

TEST_F(ElipsTest, ExperimentReadouts)
{
    const ReadoutCase cases[] = {
        {"start-up values, polarizer only", &TElips::btPolarClick, "1", "1", "0", "45", "90", "90",
         Fixed({"2.00", "0.00", "2.00", "0.00"}), Fixed({"2.00", "0.00", "2.00", "0.00"}),
         Fixed({"1.00", "1.00", "0.00"}), "+ Polarizador --->"},
        {"quarter-wave plate at 45", &TElips::btRetardaClick, "1", "0", "0", "45", "90", "45",
         Fixed({"1.00", "1.00", "0.00", "0.00"}), Fixed({"1.00", "0.00", "0.00", "1.00"}),
         Fixed({"0.71", "0.71", "90.00"}), "+ Retardador  --->"},
        // The phase keeps its quadrant (not -60).
        {"phase 120 through no retardation", &TElips::btRetardaClick, "1", "1", "120", "45", "0", "30",
         Fixed({"2.00", "0.00", "-1.00", "1.73"}), Fixed({"2.00", "0.00", "-1.00", "1.73"}),
         Fixed({"1.00", "1.00", "120.00"}), "+ Retardador  --->"},
        // Light along x through a polarizer at 135: along the other diagonal.
        {"polarizer at 135", &TElips::btPolarClick, "1", "0", "0", "135", "90", "90",
         Fixed({"1.00", "1.00", "0.00", "0.00"}), Fixed({"0.50", "0.00", "-0.50", "0.00"}),
         Fixed({"0.50", "0.50", "180.00"}), "+ Polarizador --->"},
        {"crossed polarizer", &TElips::btPolarClick, "1", "0", "37", "90", "90", "90",
         Fixed({"1.00", "1.00", "0.00", "0.00"}), Fixed({"0.00", "0.00", "0.00", "0.00"}),
         Fixed({"0.00", "0.00", "0.00"}), "+ Polarizador --->"},
        // Linear at 45 through a quarter-wave plate on the y axis: circular.
        {"polarizer then retarder, start-up values", &TElips::btPolRetClick, "1", "1", "0", "45", "90", "90",
         Fixed({"2.00", "0.00", "2.00", "0.00"}), Fixed({"2.00", "0.00", "0.00", "2.00"}),
         Fixed({"1.00", "1.00", "90.00"}), "+ Polarizador + Retardador ->"},
        // Light along y through a crossed polarizer, alone or then a retarder:
        // no light at all, and no phase.
        {"crossed polarizer, light along y", &TElips::btPolarClick, "0", "3", "30", "360", "90", "45",
         Fixed({"9.00", "-9.00", "0.00", "0.00"}), Fixed({"0.00", "0.00", "0.00", "0.00"}),
         Fixed({"0.00", "0.00", "0.00"}), "+ Polarizador --->"},
        {"crossed, then a quarter-wave plate at 45", &TElips::btPolRetClick, "0", "3", "30", "360", "90",
         "45", Fixed({"9.00", "-9.00", "0.00", "0.00"}), Fixed({"0.00", "0.00", "0.00", "0.00"}),
         Fixed({"0.00", "0.00", "0.00"}), "+ Polarizador + Retardador ->"},
        {"crossed, then a quarter-wave plate at 0", &TElips::btPolRetClick, "0", "3", "30", "-360", "90", "0",
         Fixed({"9.00", "-9.00", "0.00", "0.00"}), Fixed({"0.00", "0.00", "0.00", "0.00"}),
         Fixed({"0.00", "0.00", "0.00"}), "+ Polarizador + Retardador ->"},
        {"crossed, then a half-wave plate", &TElips::btPolRetClick, "0", "3", "30", "-180", "180", "0",
         Fixed({"9.00", "-9.00", "0.00", "0.00"}), Fixed({"0.00", "0.00", "0.00", "0.00"}),
         Fixed({"0.00", "0.00", "0.00"}), "+ Polarizador + Retardador ->"},
    };
    for (const ReadoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        Type(w->edEx, c.ex);
        Type(w->edEy, c.ey);
        Type(w->edFase, c.fase);
        Type(w->edAngPol, c.angPol);
        Type(w->edRetar, c.retar);
        Type(w->edAngRet, c.angRet);
        Run(c.handler);
        EXPECT_TRUE(WidgetTest::Errors().empty());
        EXPECT_EQ(Incident(), c.incident);
        EXPECT_EQ(Outgoing(), c.outgoing);
        EXPECT_EQ(Result(), c.result);
        EXPECT_EQ(Text(w->etAccion), c.action);
        EXPECT_TRUE(w->Timer1->Enabled());
        EXPECT_TRUE(w->Animating);
    }
}

// The light a crossed polarizer lets through is rounding noise; the output
// panel animates no field while the input one goes on.
TEST_F(ElipsTest, ExtinguishedLightIsAnimatedAsNoField)
{
    Type(w->edEx, "0");
    Type(w->edEy, "3");
    Type(w->edFase, "30");
    Type(w->edAngPol, "360");
    Type(w->edRetar, "90");
    Type(w->edAngRet, "45");
    Click(w->btPolRet);
    ASSERT_TRUE(WidgetTest::Errors().empty()) << WidgetTest::Errors().front().toStdString();
    EXPECT_EQ(w->PhaseOut, 0.0);
    EXPECT_TRUE(w->Timer1->Enabled());
    ASSERT_TRUE(w->Animating);
    int inputMoved = 0;
    for (int i = 0; i < 60; ++i) {
        Tick();
        EXPECT_EQ(w->LastOutX, 0) << i;
        EXPECT_EQ(w->LastOutY, 0) << i;
        inputMoved += w->LastInY != 0;
    }
    EXPECT_GT(inputMoved, 50);
    EXPECT_TRUE(WidgetTest::Errors().empty());
    const auto green = GreenInPanel(w->Layout.OutCenterX, w->Layout.OutCenterY);
    EXPECT_EQ(green, (std::vector<std::pair<int, int>>{{0, 0}})) << "the tip stays at the centre";
}

TEST_F(ElipsTest, PhaseStaysInRadiansForTheAnimation)
{
    Type(w->edFase, "90");
    Type(w->edRetar, "0");
    Run(&TElips::btRetardaClick);
    EXPECT_DOUBLE_EQ(w->PhaseIn, std::numbers::pi / 2);
    EXPECT_NEAR(w->PhaseOut, std::numbers::pi / 2, 1e-12);
    EXPECT_EQ(Text(w->etFaseR), Fixed("90.00"));
}

TEST_F(ElipsTest, CommaLocale)
{
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    Type(w->edEx, "0,5");
    Click(w->btPolar);
    EXPECT_TRUE(WidgetTest::Errors().empty());
    EXPECT_EQ(Text(w->etS0e), "    1,25");
    EXPECT_EQ(Text(w->etExR), "    0,75"); // polarizer at 45 passes the mean
    // A point is not this locale's separator.
    Type(w->edEx, "0.5");
    Click(w->btPolar);
    ASSERT_EQ(WidgetTest::Errors().size(), 1u);
    EXPECT_EQ(WidgetTest::Errors()[0].toStdString(), "'0.5' is not a valid floating point value.");
}

// A failed read stops the handler there; what was done before it stays.
struct FailureCase {
    const char* name;
    void (TElips::*handler)();
    Platform::TEdit* TElips::*edit;
    const char* text;
    const char* message;
    bool incidentShown; // the incident readouts took the new values
    double exIn;        // ExIn afterwards (edEx is typed as 3 unless spoiled)
};

TEST_F(ElipsTest, BadTextStopsTheHandlerAtThatRead)
{
    const FailureCase cases[] = {
        {"polarizer only, bad angle", &TElips::btPolarClick, &TElips::edAngPol, "abc",
         "'abc' is not a valid floating point value.", false, 1},
        {"polarizer only, empty Ey", &TElips::btPolarClick, &TElips::edEy, "",
         "'' is not a valid floating point value.", false, 3},
        {"retarder only, bad angle", &TElips::btRetardaClick, &TElips::edAngRet, " 4 5",
         "' 4 5' is not a valid floating point value.", false, 1},
        {"both, bad polarizer angle", &TElips::btPolRetClick, &TElips::edAngPol, "abc",
         "'abc' is not a valid floating point value.", true, 3},
        {"both, bad retardation", &TElips::btPolRetClick, &TElips::edRetar, "abc",
         "'abc' is not a valid floating point value.", true, 3},
        {"amplitude overflows its square", &TElips::btPolarClick, &TElips::edEx, "1E200",
         "Floating point overflow.", false, 1e200},
        {"amplitude beyond a 64-bit float", &TElips::btPolRetClick, &TElips::edEx, "1E400",
         "Floating point overflow.", false, 1},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A finished run with the start-up values, animating for a while.
        w = std::make_unique<TElips>(WidgetTest::Context());
        w->RunCreate();
        Run(&TElips::btPolarClick);
        Tick(30);
        const auto incidentBefore = Incident();
        const auto outgoingBefore = Outgoing();
        const auto resultBefore = Result();
        const QImage surfaceBefore = SurfaceImage(*w);
        const double exOutBefore = w->ExOut;

        Type(w->edEx, "3");
        Type(w.get()->*c.edit, c.text);
        WidgetTest::Errors().clear();
        Run(c.handler);

        ASSERT_EQ(WidgetTest::Errors().size(), 1u);
        EXPECT_EQ(WidgetTest::Errors()[0].toStdString(), c.message);
        EXPECT_EQ(w->AnimTime, 0.0);
        EXPECT_EQ(w->ExIn, c.exIn);
        EXPECT_EQ(Incident(), c.incidentShown ? Fixed({"10.00", "8.00", "6.00", "0.00"}) : incidentBefore);
        EXPECT_EQ(Outgoing(), outgoingBefore);
        EXPECT_EQ(Result(), resultBefore);
        EXPECT_EQ(w->ExOut, exOutBefore);
        EXPECT_EQ(Text(w->etAccion), "+ Polarizador --->");
        EXPECT_TRUE(SurfaceImage(*w) == surfaceBefore) << "nothing is drawn";
        EXPECT_TRUE(w->Timer1->Enabled()) << "the timer keeps its state";
    }
}

TEST_F(ElipsTest, FailureLeavesAStoppedTimerStopped)
{
    Type(w->edAngPol, "abc");
    Click(w->btPolar);
    EXPECT_EQ(WidgetTest::Errors().size(), 1u);
    EXPECT_FALSE(w->Timer1->Enabled());
    EXPECT_FALSE(w->Animating);
    EXPECT_EQ(Text(w->etAccion), "y");
}

TEST_F(ElipsTest, StartDisplayDrawsFramesAndAxes)
{
    Run(&TElips::btPolarClick);
    const TElipsLayout& L = w->Layout;
    for (int cx : {L.InCenterX, L.OutCenterX}) {
        const int cy = L.InCenterY;
        EXPECT_EQ(PixelAt(*w, cx - L.PanelHalfW, cy - L.PanelHalfH), clBlack);         // outline
        EXPECT_EQ(PixelAt(*w, cx + L.PanelHalfW - 1, cy + L.PanelHalfH - 1), clBlack); // outline
        EXPECT_EQ(PixelAt(*w, cx - 20, cy - 20), clWhite);                             // inside
        EXPECT_EQ(PixelAt(*w, cx + 20, cy), clBlack);                                  // x axis
        EXPECT_EQ(PixelAt(*w, cx, cy - 20), clBlack);                                  // y axis
    }
    const int right = L.TraceX0 + 2 * L.TraceHalfLen;
    EXPECT_EQ(PixelAt(*w, L.TraceX0, L.TraceYc - L.TraceHalfH), clBlack);
    EXPECT_EQ(PixelAt(*w, right - 1, L.TraceYc + L.TraceHalfH - 1), clBlack);
    EXPECT_EQ(PixelAt(*w, L.TraceX0 + 100, L.TraceYc + 50), clBlack); // baseline
    EXPECT_EQ(PixelAt(*w, L.TraceX0 + 100, L.TraceYc + 49), clWhite);
    EXPECT_EQ(PixelAt(*w, L.TraceX0 + L.TraceHalfLen, L.TraceYc - 30), clBlack); // middle line
}

TEST(ElipsFieldVectorOffset, ValuesTiesAndHugeAmplitudes)
{
    // A quarter turn: sin is 1, so the offset is 40 * amplitude, halves to even.
    EXPECT_EQ(FieldVectorOffset(0.5, 1, 1, 0).X, 40);
    EXPECT_EQ(FieldVectorOffset(0.5, 0.0625, 0, 0).X, 2); // 2.5
    EXPECT_EQ(FieldVectorOffset(0.5, 0.1875, 0, 0).X, 8); // 7.5
    EXPECT_EQ(FieldVectorOffset(0.5, -0.0625, 0, 0).X, -2);
    // The y component leads by the phase; screen y grows downward.
    EXPECT_EQ(FieldVectorOffset(0.5, 1, 1, std::numbers::pi / 2).Y, 0);
    EXPECT_EQ(FieldVectorOffset(0, 1, 1, std::numbers::pi / 2).Y, 40);
    EXPECT_EQ(FieldVectorOffset(1.5, 1, 1, 0).Y, -40);
    // Beyond 32 bits the offset is exact; beyond 64 it is held, never raised.
    EXPECT_EQ(FieldVectorOffset(0.5, 1e8, 0, 0).X, 4000000000);
    const TFieldOffset huge = FieldVectorOffset(0.5, 1e150, -1e150, 0);
    EXPECT_GT(huge.X, std::numeric_limits<int32_t>::max());
    EXPECT_LT(huge.Y, std::numeric_limits<int32_t>::min());
}

TEST_F(ElipsTest, CircularInputTracesACircleOfRadius40)
{
    Type(w->edFase, "90");
    Run(&TElips::btPolarClick);
    Tick(200);
    EXPECT_TRUE(WidgetTest::Errors().empty());
    ExpectCircle(w->Layout.InCenterX, w->Layout.InCenterY, 40.0, 150);
}

// The circular light that leaves a quarter-wave plate is animated as a circle
// (radius 40 * 0.71 = 28), not as a line.
TEST_F(ElipsTest, QuarterWaveOutputIsACircle)
{
    Type(w->edEy, "0");
    Type(w->edAngRet, "45");
    Run(&TElips::btRetardaClick);
    Tick(200);
    ExpectCircle(w->Layout.OutCenterX, w->Layout.OutCenterY, 28.28, 100);
}

TEST_F(ElipsTest, LinearAlongXMovesOnlyOnTheAxis)
{
    Type(w->edEy, "0");
    Type(w->edFase, "30");
    Run(&TElips::btPolarClick);
    int minX = 0, maxX = 0;
    for (int i = 0; i < 200; ++i) {
        Tick();
        ASSERT_EQ(w->LastInY, 0);
        minX = std::min(minX, w->LastInX);
        maxX = std::max(maxX, w->LastInX);
    }
    EXPECT_EQ(minX, -40);
    EXPECT_EQ(maxX, 40);
    const TElipsLayout& L = w->Layout;
    for (int y = L.InCenterY - L.PanelHalfH + 1; y < L.InCenterY + L.PanelHalfH - 1; ++y)
        for (int x = L.InCenterX - L.PanelHalfW + 1; x < L.InCenterX + L.PanelHalfW - 1; ++x)
            if (y != L.InCenterY && x != L.InCenterX) {
                ASSERT_EQ(PixelAt(*w, x, y), clWhite) << x << "," << y;
            }
}

TEST_F(ElipsTest, TraceColumnsAndCounters)
{
    Run(&TElips::btPolarClick);
    EXPECT_EQ(Text(w->Label20), "Label20");
    const TElipsLayout& L = w->Layout;
    // The running extended sum puts ticks 5 and 15 on columns 5 and 13.
    const std::pair<int, int> ticksToColumn[] = {{1, 1}, {5, 5}, {10, 9}, {15, 13}, {20, 18}};
    int done = 0;
    for (auto [ticks, column] : ticksToColumn) {
        Tick(ticks - done);
        done = ticks;
        SCOPED_TRACE(ticks);
        EXPECT_EQ(Text(w->Label20), std::to_string(column));
        EXPECT_EQ(Text(w->Label21), "592");
        // The start-up light leaves along the diagonal: height 1.7 * |(xo, yo)|.
        const int d = static_cast<int>(Runtime::RoundEven(
            Runtime::Sqrt(Runtime::Extended(w->LastOutX * w->LastOutX + w->LastOutY * w->LastOutY)) *
            Runtime::TextToFloat("1.7", '.')));
        EXPECT_EQ(PixelAt(*w, L.TraceX0 + column, L.TraceYc + 50 - d), clRed);
    }
    EXPECT_EQ(PixelAt(*w, L.TraceX0 + 4, L.TraceYc + 50), clBlack) << "no bar off the x axis";
}

TEST_F(ElipsTest, TraceStopsAtItsEndWhileTheCounterGoesOn)
{
    Type(w->edAngPol, "0"); // bars too, so that a late column would show
    Run(&TElips::btPolarClick);
    Tick(700);
    EXPECT_EQ(Text(w->Label20), "630");
    EXPECT_EQ(Text(w->Label21), "592");
    const TElipsLayout& L = w->Layout;
    const int end = L.TraceX0 + 2 * L.TraceHalfLen;
    bool lastColumnPlotted = false;
    for (int y = L.TraceYc - L.TraceHalfH; y <= L.TraceYc + 50; ++y) {
        lastColumnPlotted |= PixelAt(*w, end, y) == clRed || PixelAt(*w, end, y) == clGreen;
        for (int x = end + 1; x < w->ClientWidth(); ++x)
            ASSERT_NE(PixelAt(*w, x, y), clRed) << x << "," << y;
    }
    EXPECT_TRUE(lastColumnPlotted);
}

TEST_F(ElipsTest, PolarizerAtZeroGivesGreenBars)
{
    Type(w->edAngPol, "0");
    Run(&TElips::btPolarClick);
    const TElipsLayout& L = w->Layout;
    const int baseline = L.TraceYc + 50;
    int bars = 0;
    for (int i = 1; i <= 200; ++i) {
        Tick();
        ASSERT_EQ(w->LastOutY, 0);
        const int column = static_cast<int>(Runtime::RoundEven(w->AnimTime * Runtime::Extended(90)));
        const int x = L.TraceX0 + column;
        if (w->LastOutX > 0) {
            const int top =
                baseline -
                static_cast<int>(Runtime::RoundEven(w->LastOutX * Runtime::TextToFloat("1.7", '.')));
            EXPECT_EQ(PixelAt(*w, x, baseline), clGreen) << i;
            EXPECT_EQ(PixelAt(*w, x, top + 1), clGreen) << i;
            EXPECT_EQ(PixelAt(*w, x, top), clRed) << i;
            ++bars;
        } else {
            EXPECT_NE(PixelAt(*w, x, baseline - 1), clGreen) << i;
        }
    }
    EXPECT_GE(bars, 95); // the first half of the period, t in (0, 1)
}

TEST_F(ElipsTest, TickWithoutExperimentOnlyAdvancesTime)
{
    const QImage before = SurfaceImage(*w);
    Tick(3);
    EXPECT_NEAR(w->AnimTime, 0.03, 1e-15);
    EXPECT_TRUE(SurfaceImage(*w) == before);
    EXPECT_EQ(Text(w->Label20), "Label20");
}

TEST_F(ElipsTest, ExperimentDuringAnimationRestartsFromZero)
{
    Type(w->edEy, "0"); // the vector lies on the x axis: an erase there would whiten it
    Run(&TElips::btPolarClick);
    Tick(50);
    const int cx = w->Layout.InCenterX, cy = w->Layout.InCenterY;
    ASSERT_EQ(w->LastInX, 40);
    ASSERT_FALSE(GreenInPanel(cx, cy).empty());
    ASSERT_EQ(Text(w->Label20), "45");

    Click(w->btRetarda);
    EXPECT_TRUE(WidgetTest::Errors().empty());
    EXPECT_EQ(w->AnimTime, 0.0);
    EXPECT_TRUE(w->FirstFrame);
    EXPECT_TRUE(w->Timer1->Enabled());
    EXPECT_TRUE(GreenInPanel(cx, cy).empty()) << "the panels are cleared";
    EXPECT_EQ(PixelAt(*w, w->Layout.TraceX0 + 30, w->Layout.TraceYc + 50 - 68), clWhite)
        << "the trace is cleared";

    Tick();
    EXPECT_EQ(Text(w->Label20), "1");
    EXPECT_FALSE(w->FirstFrame);
    EXPECT_EQ(GreenInPanel(cx, cy).size(), 1u);
    EXPECT_EQ(PixelAt(*w, cx + 20, cy), clBlack) << "the first frame does not erase the old vector";
}

TEST_F(ElipsTest, CloseStopsTheTimerAndReopeningDoesNotRestartIt)
{
    w->Show();
    Click(w->btPolar);
    ASSERT_TRUE(w->Timer1->Enabled());
    const auto result = Result();
    Click(w->Button1);
    EXPECT_FALSE(WidgetTest::Qt(*w)->isVisible());
    EXPECT_FALSE(w->Timer1->Enabled());
    EXPECT_EQ(Result(), result) << "the labels keep their texts";
    w->Show();
    WidgetTest::Settle();
    EXPECT_TRUE(WidgetTest::Qt(*w)->isVisible());
    EXPECT_FALSE(w->Timer1->Enabled());
    EXPECT_NE(PixelAt(*w, w->Layout.InCenterX + 20, w->Layout.InCenterY), clBlack) << "the panels are gone";
    Click(w->btPolar);
    EXPECT_TRUE(w->Timer1->Enabled());
}

// Offsets far beyond the drawing range: ticks never raise, the vector is drawn
// to the window's edge, and the trace height is held in range.
TEST_F(ElipsTest, HugeAmplitudesNeverRaiseOnATick)
{
    for (const char* ex : {"1E6", "1E100", "1E150"}) {
        SCOPED_TRACE(ex);
        w = std::make_unique<TElips>(WidgetTest::Context());
        w->RunCreate();
        Type(w->edEx, ex);
        Type(w->edEy, "0");
        Type(w->edAngPol, "0");
        Run(&TElips::btPolarClick);
        ASSERT_TRUE(WidgetTest::Errors().empty());
        Tick(300);
        EXPECT_TRUE(WidgetTest::Errors().empty()) << WidgetTest::Errors().front().toStdString();
        // Along +x in the first half turn, to the edge of the surface.
        w->AnimTime = 0.49;
        Tick();
        EXPECT_GT(w->LastOutX, 1000000);
        EXPECT_EQ(PixelAt(*w, w->ClientWidth() - 1, w->Layout.OutCenterY), clRed);
        // The -x stretch was last painted over by the white of the erase step.
        EXPECT_EQ(PixelAt(*w, w->Layout.InCenterX - 30, w->Layout.InCenterY), clWhite);
    }
}

// An experiment that overflows still reports it, while the running animation
// goes on with the amplitude it had already stored, without raising.
TEST_F(ElipsTest, OverflowingAmplitudeWhileAnimating)
{
    Run(&TElips::btPolarClick);
    Tick(10);
    Type(w->edEx, "1E200");
    Run(&TElips::btPolarClick);
    ASSERT_EQ(WidgetTest::Errors().size(), 1u);
    EXPECT_EQ(WidgetTest::Errors()[0].toStdString(), "Floating point overflow.");
    ASSERT_EQ(w->ExIn, 1e200);
    Tick(100);
    EXPECT_EQ(WidgetTest::Errors().size(), 1u);
    EXPECT_EQ(Text(w->Label20), "90");
}

} // namespace

// Light far below anything drawn, down to subnormal Stokes parameters, where
// rounding error is absolute: every experiment runs and animates without an
// error, and shows a field of zero to two decimals.
TEST_F(ElipsTest, TinyAmplitudesNeverRaise)
{
    const char* amplitudes[] = {"0",        "1E-150", "3E-155", "1E-160",   "3.04528E-162",
                                "1.5E-162", "1E-163", "7E-164", "2.2E-308", "4.9E-324"};
    struct Setting {
        void (TElips::*handler)();
        const char *phase, *angPol, *retar, *angRet;
    } settings[] = {
        {&TElips::btPolarClick, "302", "-23", "90", "90"},  {&TElips::btPolarClick, "90", "45", "90", "90"},
        {&TElips::btRetardaClick, "302", "0", "90", "45"},  {&TElips::btRetardaClick, "0", "0", "30", "-23"},
        {&TElips::btPolRetClick, "302", "-23", "90", "10"}, {&TElips::btPolRetClick, "45", "90", "180", "0"},
    };
    const std::vector<std::string> zero = Fixed({"0.00", "0.00"});
    for (const char* ex : amplitudes)
        for (const char* ey : amplitudes)
            for (const Setting& s : settings) {
                SCOPED_TRACE(std::string("Ex ") + ex + ", Ey " + ey + ", phase " + s.phase + ", polarizer " +
                             s.angPol + ", retarder " + s.retar + " at " + s.angRet);
                Type(w->edEx, ex);
                Type(w->edEy, ey);
                Type(w->edFase, s.phase);
                Type(w->edAngPol, s.angPol);
                Type(w->edRetar, s.retar);
                Type(w->edAngRet, s.angRet);
                Run(s.handler);
                Tick();
                ASSERT_TRUE(WidgetTest::Errors().empty()) << WidgetTest::Errors().front().toStdString();
                const std::vector<std::string> result = Result();
                EXPECT_EQ(std::vector<std::string>(result.begin(), result.begin() + 2), zero);
                EXPECT_EQ(Text(w->etS0s), Fixed("0.00"));
            }
}
