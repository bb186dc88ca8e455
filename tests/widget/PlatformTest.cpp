// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The windowing layer: the surface and its platform paint, graphic controls
// and mouse routing, the handler guard (the canvas's own rules are unit tests).
#include "Platform/Application.h"
#include "Platform/Runtime/Convert.h"
#include "Platform/Runtime/FloatError.h"
#include "tests/widget/WidgetTest.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace Platform;
using Platform::QtBackend::ToQt;
using WidgetTest::PixelAt;
using WidgetTest::SurfaceImage;

namespace {

using PixelSet = std::set<std::pair<int, int>>;

PixelSet PixelsOf(const QImage& image, TColor color)
{
    PixelSet set;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFFu) == color)
                set.insert({x, y});
    return set;
}

// Every pixel of two surfaces is the same.
bool SameSurface(const TForm& a, const TForm& b)
{
    const TSurfaceView& s = a.Surface();
    const TSurfaceView& t = b.Surface();
    if (s.Width != t.Width || s.Height != t.Height)
        return false;
    for (int32_t y = 0; y < s.Height; ++y)
        if (std::memcmp(s.Row(y), t.Row(y), static_cast<size_t>(s.Width) * sizeof(uint32_t)) != 0)
            return false;
    return true;
}

// A window with one graphic label, one shape and a form-level mouse handler.
const char* TestLayout = R"json({
  "name": "Probe", "caption": "Probe", "width": 208, "height": 127,
  "font": {"name": "Arial", "size": 16},
  "events": {"OnMouseDown": "FormMouseDown"},
  "controls": [
    {"kind": "Label", "name": "Label1", "left": 20, "top": 10, "caption": "Foco (-)"},
    {"kind": "Shape", "name": "Shape1", "left": 20, "top": 60, "width": 50, "height": 9, "brush": "white", "pen": "black"}
  ]
})json";

class TProbe : public TForm {
public:
    TProbe(Platform::TFormContext context, const QString& path) : TForm(context, path.toStdString())
    {
        Handle("FormMouseDown", [this](TMouseButton b, TShiftState s, int x, int y) {
            presses.push_back({b, s, x, y});
        });
        Build();
    }
    struct Press {
        TMouseButton button;
        TShiftState shift;
        int x, y;
    };
    std::vector<Press> presses;
};

struct FormFixture : ::testing::Test {
    QTemporaryFile layout;
    std::unique_ptr<TProbe> form;
    void SetUp() override
    {
        ASSERT_TRUE(layout.open());
        layout.write(TestLayout);
        layout.flush();
        form = std::make_unique<TProbe>(WidgetTest::Context(), layout.fileName());
        form->Show();
        WidgetTest::Settle();
    }
    TLabel* Label() { return form->Find<TLabel>("Label1"); }
};

} // namespace

TEST_F(FormFixture, ClientSizeIsTheDesignedSizeLessTheDesignFrame)
{
    EXPECT_EQ(form->ClientWidth(), 200);
    EXPECT_EQ(form->ClientHeight(), 100);
    EXPECT_EQ(WidgetTest::Qt(*form)->size(), QSize(200, 100));
    EXPECT_EQ(SurfaceImage(*form).size(), QSize(200, 100));
    EXPECT_EQ(form->Title(), "Probe");
    EXPECT_EQ(WidgetTest::Qt(*form)->windowTitle(), "Probe");
}

TEST_F(FormFixture, GraphicControlsArePaintedIntoTheSurfaceUnderTheDrawings)
{
    const TColor face = form->FaceColor() & 0xFFFFFF;
    EXPECT_EQ(PixelAt(*form, 20, 60), clBlack); // shape outline
    EXPECT_EQ(PixelAt(*form, 30, 64), clWhite); // shape inside
    EXPECT_EQ(PixelAt(*form, 150, 90), face);
    EXPECT_FALSE(PixelsOf(SurfaceImage(*form).copy(ToQt(Label()->Rect())), 0x000000).empty()); // label text
    form->Canvas().Brush.Color = clRed;
    form->Canvas().Rectangle(0, 0, 200, 100);
    EXPECT_EQ(PixelAt(*form, 30, 64), clRed); // the drawing covers the shape
}

TEST_F(FormFixture, RelabellingWipesDrawingsUnderTheOldAndNewExtentOnly)
{
    form->Canvas().Pen.Color = clRed;
    form->Canvas().Brush.Color = clRed;
    form->Canvas().Rectangle(0, 0, 200, 50);
    const QRect before = ToQt(Label()->Rect());
    Label()->SetCaption(std::string("Foco (-) más largo"));
    const QRect after = ToQt(Label()->Rect());
    ASSERT_GT(after.width(), before.width());
    EXPECT_EQ(Label()->Caption(), "Foco (-) más largo");
    const QWidget* widget = WidgetTest::Qt(Label());
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->property("text").toString(), "Foco (-) más largo");
    EXPECT_EQ(widget->geometry(), after);
    const TColor face = form->FaceColor() & 0xFFFFFF;
    EXPECT_EQ(PixelAt(*form, after.right(), after.top()), face);
    EXPECT_EQ(PixelAt(*form, after.right() + 2, after.top()), clRed);
    EXPECT_EQ(PixelAt(*form, before.left(), before.bottom() + 2), clRed);
    EXPECT_TRUE(PixelsOf(SurfaceImage(*form).copy(after), clRed).empty());
}

TEST_F(FormFixture, HideAndShowWipesTheSurface)
{
    form->Canvas().Brush.Color = clRed;
    form->Canvas().Rectangle(0, 0, 200, 100);
    WidgetTest::Qt(*form)->hide();
    form->Show();
    WidgetTest::Settle();
    EXPECT_TRUE(PixelsOf(SurfaceImage(*form), clRed).empty());
    EXPECT_EQ(PixelAt(*form, 20, 60), clBlack); // the shape is back
}

TEST_F(FormFixture, PressesOnGraphicControlsDoNotReachTheForm)
{
    const QPoint onLabel = ToQt(Label()->Rect()).center();
    QTest::mousePress(WidgetTest::Qt(*form)->windowHandle(), Qt::LeftButton, {}, onLabel);
    QTest::mouseRelease(WidgetTest::Qt(*form)->windowHandle(), Qt::LeftButton, {}, onLabel);
    QTest::mousePress(WidgetTest::Qt(*form)->windowHandle(), Qt::LeftButton, {}, QPoint(30, 64)); // Shape1
    QTest::mouseRelease(WidgetTest::Qt(*form)->windowHandle(), Qt::LeftButton, {}, QPoint(30, 64));
    EXPECT_TRUE(form->presses.empty());
    QTest::mousePress(WidgetTest::Qt(*form)->windowHandle(), Qt::RightButton, Qt::ShiftModifier,
                      QPoint(150, 90));
    QTest::mouseRelease(WidgetTest::Qt(*form)->windowHandle(), Qt::RightButton, Qt::ShiftModifier,
                        QPoint(150, 90));
    ASSERT_EQ(form->presses.size(), 1u);
    EXPECT_EQ(form->presses[0].button, TMouseButton::mbRight);
    EXPECT_EQ(form->presses[0].shift & (ssShift | ssRight), ssShift | ssRight);
    EXPECT_EQ(form->presses[0].x, 150);
    EXPECT_EQ(form->presses[0].y, 90);
}

namespace {

// A window with one handler of each kind, "Click", "Down" and "Move", built
// from a layout with the given window events and controls.
class THandlers : public TForm {
public:
    THandlers(Platform::TFormContext context, const QString& path) : TForm(context, path.toStdString())
    {
        Handle("Click", [this] {
            ++clicks;
            if (fail)
                throw Runtime::EZeroDivide();
            if (raise)
                std::exchange(raise, nullptr)();
            ++finished;
        });
        Handle("Down", [](TMouseButton, TShiftState, int, int) {});
        Handle("Move", [](TShiftState, int, int) {});
    }
    int clicks = 0;
    int finished = 0; // clicks whose handler ran to its end
    bool fail = false;
    std::function<void()> raise; // thrown from the next click
};

std::string LayoutWith(const std::string& events, const std::string& controls)
{
    return R"({"name": "Handlers", "caption": "Handlers", "width": 100, "height": 100, "events": {)" +
           events + R"(}, "controls": [)" + controls + "]}";
}

const std::string Button = R"({"kind": "Button", "name": "Button1", "left": 0, "top": 0, "width": 10,
                               "height": 10, "caption": "x", "events": {"OnClick": )";
const std::string SpeedButton = R"({"kind": "SpeedButton", "name": "Speed1", "left": 20, "top": 0,
                                    "width": 10, "height": 10, "picture": ":/pictures/lente.png",
                                    "events": {"OnClick": )";
const std::string Timer = R"({"kind": "Timer", "name": "Timer1", "events": {"OnTimer": )";

} // namespace

TEST(Layout, AHandlerTheWindowLacksOrHasOfAnotherKindFailsAtBuildWithItsName)
{
    const struct {
        std::string events, controls, name;
    } cases[] = {
        {R"("OnCreate": "NoSuchCreate")", "", "NoSuchCreate"},
        {R"("OnClose": "Down")", "", "Down"},
        {R"("OnMouseDown": "Click")", "", "Click"},
        {R"("OnMouseUp": "Move")", "", "Move"},
        {R"("OnMouseMove": "Down")", "", "Down"},
        {"", Button + R"("NoSuchClick"}})", "NoSuchClick"},
        {"", SpeedButton + R"("Down"}})", "Down"},
        {"", Timer + R"("Move"}})", "Move"},
    };
    for (const auto& c : cases) {
        QTemporaryFile file;
        ASSERT_TRUE(file.open());
        file.write(LayoutWith(c.events, c.controls).c_str());
        file.flush();
        THandlers form(WidgetTest::Context(), file.fileName());
        try {
            form.Build();
            ADD_FAILURE() << "Build accepted the handler '" << c.name << "' in " << c.events << c.controls;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("the layout names the handler '" + c.name +
                                                 "', which this window does not have"),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST(Layout, ClicksAndTimerTicksRunTheirHandlersInsideTheGuard)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write(LayoutWith(R"("OnMouseDown": "Down", "OnMouseMove": "Move")",
                          Button + R"("Click"}}, )" + SpeedButton + R"("Click"}}, )" + Timer + R"("Click"}})")
                   .c_str());
    file.flush();
    THandlers form(WidgetTest::Context(), file.fileName());
    form.Build();
    WidgetTest::Qt<QPushButton>(form.Find<TButton>("Button1"))->click();
    WidgetTest::Qt<QAbstractButton>(form.Find<TSpeedButton>("Speed1"))->click();
    form.Find<TTimer>("Timer1")->OnTimer();
    EXPECT_EQ(form.clicks, 3);

    // Through the guard: an error in the handler goes to the report, not up the stack.
    form.fail = true;
    WidgetTest::Errors().clear();
    EXPECT_NO_THROW(form.Find<TTimer>("Timer1")->OnTimer());
    ASSERT_EQ(WidgetTest::Errors().size(), 1u);
    EXPECT_EQ(WidgetTest::Errors()[0].toStdString(), "Floating point division by zero.");
}

TEST(ErrorReport, TextGetsAFullStopUnlessItEndsInPunctuation)
{
    EXPECT_EQ(THandlerGuard::ErrorText("Floating point overflow"), "Floating point overflow.");
    EXPECT_EQ(THandlerGuard::ErrorText("'abc' is not a valid floating point value"),
              "'abc' is not a valid floating point value.");
    EXPECT_EQ(THandlerGuard::ErrorText("Already done."), "Already done.");
    EXPECT_EQ(THandlerGuard::ErrorText("Really?"), "Really?");
}

TEST(ErrorReport, AnErrorEndsTheHandlerWhereItWasRaisedAndIsReportedOnce)
{
    WidgetTest::Errors().clear();
    int reached = 0;
    TApplication::Instance().Dispatch([&] {
        ++reached;
        volatile double big = 1e200;
        Runtime::FloatChecked([&] { return static_cast<double>(Runtime::Extended(big) * big); });
        ++reached;
    });
    EXPECT_EQ(reached, 1);
    ASSERT_EQ(WidgetTest::Errors().size(), 1u);
    EXPECT_EQ(WidgetTest::Errors()[0], "Floating point overflow.");

    // An error raised while the report is open is not stacked on top of it.
    WidgetTest::Errors().clear();
    TApplication::Instance().SetErrorReport([](const std::string& text) {
        WidgetTest::Errors().push_back(QString::fromStdString(text));
        TApplication::Instance().Dispatch([] { throw Runtime::EZeroDivide(); });
    });
    TApplication::Instance().Dispatch([] { throw Runtime::EConvertError("abc"); });
    TApplication::Instance().SetErrorReport(
        [](const std::string& text) { WidgetTest::Errors().push_back(QString::fromStdString(text)); });
    ASSERT_EQ(WidgetTest::Errors().size(), 1u);
    EXPECT_EQ(WidgetTest::Errors()[0], "'abc' is not a valid floating point value.");
}

// Not only the program's own errors: whatever a handler throws ends it and
// is reported once, and the next click works as before.
TEST(ErrorReport, AnyValueAHandlerThrowsIsReportedOnceAndTheProgramGoesOn)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write(LayoutWith("", Button + R"("Click"}})").c_str());
    file.flush();
    THandlers form(WidgetTest::Context(), file.fileName());
    form.Build();
    QPushButton* button = WidgetTest::Qt<QPushButton>(form.Find<TButton>("Button1"));
    ASSERT_NE(button, nullptr);
    const auto reported = [] {
        std::vector<std::string> texts;
        for (const QString& text : WidgetTest::Errors())
            texts.push_back(text.toStdString());
        return texts;
    };
    const struct {
        const char* what;
        std::function<void()> raise;
        std::string text;
    } cases[] = {
        {"std::runtime_error", [] { throw std::runtime_error("Disk full"); }, "Disk full."},
        {"std::logic_error", [] { throw std::out_of_range("Index out of range!"); }, "Index out of range!"},
        {"an int", [] { throw 42; }, "Unexpected error."},
        {"a string literal", [] { throw "Disk full"; }, "Unexpected error."},
        {"the program's own", [] { throw Runtime::EConvertError("x"); },
         "'x' is not a valid floating point value."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WidgetTest::Errors().clear();
        const int clicks = form.clicks, finished = form.finished;
        form.raise = c.raise;
        EXPECT_NO_THROW(button->click());
        EXPECT_EQ(form.clicks, clicks + 1);
        EXPECT_EQ(form.finished, finished);
        EXPECT_EQ(reported(), std::vector<std::string>{c.text});

        EXPECT_NO_THROW(button->click());
        EXPECT_EQ(form.finished, finished + 1);
        EXPECT_EQ(reported(), std::vector<std::string>{c.text});
    }
}

namespace {

// Labels in the faces, sizes and colours form-level captions use, one over
// a shape, so that a platform paint meets two controls.
const char* CaptionLayout = R"json({
  "name": "Captions", "caption": "Captions", "width": 608, "height": 227,
  "font": {"name": "MS Sans Serif", "size": 11},
  "controls": [
    {"kind": "Shape", "name": "Under", "left": 0, "top": 0, "width": 300, "height": 24, "brush": "white", "pen": "black"},
    {"kind": "Label", "name": "Arial16", "left": 10, "top": 4, "caption": "x", "font": {"name": "Arial", "size": 16}},
    {"kind": "Label", "name": "Arial19", "left": 10, "top": 40, "caption": "x", "font": {"name": "Arial", "size": 19}},
    {"kind": "Label", "name": "Sans11", "left": 10, "top": 80, "caption": "x"},
    {"kind": "Label", "name": "Bold16", "left": 10, "top": 110, "caption": "x", "font": {"name": "Arial", "size": 16, "bold": true}},
    {"kind": "Label", "name": "Red16", "left": 10, "top": 150, "caption": "x", "font": {"name": "Arial", "size": 16, "color": "red"}}
  ]
})json";

// Readouts and counters as the windows write them, and their hard cases:
// kerned pairs ("11"), signs, both separators, leading blanks, exponents.
std::vector<std::string> CaptionTable()
{
    std::vector<std::string> captions = {"0",        "1",        "11",       "111111",     "-1",
                                         "-11",      "    0.00", "    0,00", "   -0.01",   "   -0,01",
                                         "  -11.11", "  -11,11", "1E18",     "-1E20",      "1E4932",
                                         "1.5E20",   "-1,5E20",  "E",        "10",         "1 1",
                                         "-",        ".",        ",",        "2147483647", "-2147483648"};
    std::mt19937_64 random(12);
    std::uniform_real_distribution<double> exponent(-3, 22);
    std::uniform_int_distribution<int64_t> whole(-3000000000LL, 3000000000LL);
    for (int i = 0; i < 1500; ++i) {
        // 10^x to double precision: the digits of a readout, not its last bits.
        const double x = exponent(random);
        const Runtime::Extended magnitude = Runtime::Extended(std::pow(10.0, x));
        const Runtime::Extended value = (random() % 2 ? -1 : 1) * magnitude;
        captions.push_back(Runtime::FormatFixed82(value, i % 2 ? ',' : '.'));
        captions.push_back(Runtime::IntToStr(whole(random) >> (random() % 32)));
    }
    return captions;
}

} // namespace

// Readout captions are drawn from pieces of glyphs; every pixel must be the
// one QTextLayout draws. Two windows take the same captions in turn, one
// with the pieces and one without; after every change, and after a repaint
// of everything, the surfaces are the same.
TEST(Captions, DrawnFromGlyphPiecesAsQTextLayoutDrawsThem)
{
    QTemporaryFile layout;
    ASSERT_TRUE(layout.open());
    layout.write(CaptionLayout);
    layout.flush();
    TProbe pieces(WidgetTest::Context(), layout.fileName()),
        reference(WidgetTest::Context(), layout.fileName());
    const QStringList names = {"Arial16", "Arial19", "Sans11", "Bold16", "Red16"};
    for (const QString& name : names)
        QtBackend::Glyphs(*reference.Find<TLabel>(name.toLatin1().constData()))->SetGlyphPieces(false);
    for (TProbe* form : {&pieces, &reference})
        form->Show();
    WidgetTest::Settle();

    const std::vector<std::string> captions = CaptionTable();
    int direct = 0, changes = 0;
    for (size_t i = 0; i < captions.size(); ++i) {
        const std::string& caption = captions[i];
        const QString name = names[static_cast<qsizetype>(i % static_cast<size_t>(names.size()))];
        TLabel* label = pieces.Find<TLabel>(name.toLatin1().constData());
        TLabel* expected = reference.Find<TLabel>(name.toLatin1().constData());
        label->SetCaption(caption);
        expected->SetCaption(caption);
        ASSERT_FALSE(QtBackend::Glyphs(*expected)->CanPaintDirect());
        direct += QtBackend::Glyphs(*label)->CanPaintDirect();
        ++changes;
        ASSERT_EQ(label->Rect(), expected->Rect()) << name.toStdString() << " '" << caption << "'";
        ASSERT_TRUE(SameSurface(pieces, reference)) << name.toStdString() << " '" << caption << "'";
        if (i % 500 == 0) {
            for (TProbe* form : {&pieces, &reference})
                form->PlatformPaint(form->Surface().Rect());
            ASSERT_TRUE(SameSurface(pieces, reference)) << "whole window after '" << caption << "'";
            // A caption of other characters makes a paint that meets it use
            // the painter for every control, the pieces' labels too.
            for (TProbe* form : {&pieces, &reference}) {
                TLabel* other = form->Find<TLabel>("Arial16");
                const std::string before = other->Caption();
                other->SetCaption(std::string("Foco (-)"));
                form->PlatformPaint(form->Surface().Rect());
                other->SetCaption(before);
            }
            ASSERT_TRUE(SameSurface(pieces, reference))
                << "painted with a text caption after '" << caption << "'";
        }
    }
    // The pieces drew nearly every caption (a caption they cannot draw goes
    // to QTextLayout, which the comparison then only checks against itself).
    EXPECT_GE(direct, changes * 95 / 100);
}
