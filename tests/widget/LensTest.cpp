// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The lens window driven as a user would: mouse events go to the window, so
// Qt routes them to the control under the point; the surface is read back.
#include "Lente/Lens.h"
#include "Lente/LensBench.h"

#include "tests/widget/WidgetTest.h"

#include <QLocale>
#include <QMouseEvent>
#include <QRegion>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

using Platform::clBlack;
using Platform::clBlue;
using Platform::clGray;
using Platform::clRed;
using Platform::clWhite;
using Platform::TColor;
using WidgetTest::PixelAt;
using WidgetTest::SurfaceImage;

namespace {

// At the designed client size of 787 x 334 the bench spans (8, 16)-(795, 150),
// the lens plane is x = 402 and the axis y = 83.
constexpr int LensX = 402;
constexpr int AxisY = 83;
// A press row on the bench clear of the hint controls (the bars lie on the axis).
constexpr int PressY = 120;

std::string Text(const Platform::TLabel* label) { return label->Caption(); }

QRect Geometry(const Platform::TControl* control) { return Platform::QtBackend::ToQt(control->Rect()); }

// How many pixels of column x have the colour, over the bench rows.
int CountInColumn(const Platform::TForm& w, int x, TColor colour, int top = 17, int bottom = 149)
{
    int n = 0;
    for (int y = top; y < bottom; ++y)
        n += PixelAt(w, x, y) == colour;
    return n;
}

// The buttons and modifiers of the last mouse move that reached the form.
class MoveSpy : public QObject {
public:
    int Moves = 0;
    Qt::MouseButtons Buttons;
    Qt::KeyboardModifiers Modifiers;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseMove) {
            const auto* m = static_cast<QMouseEvent*>(e);
            ++Moves;
            Buttons = m->buttons();
            Modifiers = m->modifiers();
        }
        return false;
    }
};

class LensWindow : public ::testing::Test {
protected:
    std::unique_ptr<TLens> w;
    MoveSpy spy;

    void SetUp() override
    {
        WidgetTest::Errors().clear();
        w = std::make_unique<TLens>(WidgetTest::Context());
        w->RunCreate();
        w->Show();
        WidgetTest::Settle();
        WidgetTest::Qt(*w)->installEventFilter(&spy);
        ASSERT_EQ(w->ClientWidth(), 787);
        ASSERT_EQ(w->ClientHeight(), 334);
    }

    void TearDown() override
    {
        // Leave no button held for the next test (QTest keeps the state).
        for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
            if (QTestPrivate::qtestMouseButtons & b)
                Release(b, QPoint(700, 300));
        EXPECT_TRUE(WidgetTest::Errors().empty()) << WidgetTest::Errors().front().toStdString();
        w.reset();
    }

    QWindow* Win() { return WidgetTest::Qt(*w)->windowHandle(); }

    void Press(Qt::MouseButton b, QPoint p, Qt::KeyboardModifiers m = {})
    {
        QTest::mousePress(Win(), b, m, p);
        WidgetTest::Settle();
    }
    void Release(Qt::MouseButton b, QPoint p) { QTest::mouseRelease(Win(), b, {}, p); }

    // A move with the buttons QTest holds and the given modifier keys, sent
    // as the window system would.
    void Move(QPoint p, Qt::KeyboardModifiers m = {})
    {
        QTest::lastMouseTimestamp += 1;
        qt_handleMouseEvent(Win(), p, Win()->mapToGlobal(p), QTestPrivate::qtestMouseButtons, Qt::NoButton,
                            QEvent::MouseMove, m, QTest::lastMouseTimestamp);
        WidgetTest::Settle();
    }

    // Focus pressed at LensX + f with the left button, which stays down.
    void Focus(int f) { Press(Qt::LeftButton, QPoint(LensX + f, PressY)); }

    // Left-button drag to the object tip (so, ho) relative to lens and axis.
    void DragTo(int so, int ho) { Move(QPoint(LensX - so, AxisY - ho)); }

    // Ray pixels beside the bench (8, 16)-(795, 150): red, or gray where no
    // caption's smoothed edge can be.
    int RaysBesideTheBench() const
    {
        const QRect bench(8, 16, 787, 134);
        QRegion captions;
        for (const auto& control : w->Controls())
            if (const auto* label = dynamic_cast<const Platform::TLabel*>(control.get()))
                captions += Geometry(label);
        int n = 0;
        for (int y = 0; y < w->ClientHeight(); ++y)
            for (int x = 0; x < w->ClientWidth(); ++x) {
                const TColor c = PixelAt(*w, x, y);
                n += !bench.contains(x, y) &&
                     (c == clRed || (c == clGray && !captions.contains(QPoint(x, y))));
            }
        return n;
    }

    void ExpectReadouts(const std::string& so, const std::string& si, const std::string& ho,
                        const std::string& hi)
    {
        EXPECT_EQ(Text(w->etSo), so);
        EXPECT_EQ(Text(w->etSi), si);
        EXPECT_EQ(Text(w->etHo), ho);
        EXPECT_EQ(Text(w->etHi), hi);
    }
};

} // namespace

TEST_F(LensWindow, RightButtonPressDefinesTheFocusAndDrawsTheBench)
{
    EXPECT_EQ(Text(w->btFoco), "Presiona el raton para definir la distancia focal");
    Press(Qt::RightButton, QPoint(LensX + 100, PressY));

    EXPECT_FALSE(w->Bench.AwaitingFocus);
    EXPECT_EQ(w->Bench.FocalDist, 100);
    EXPECT_EQ(Text(w->btFoco), "Dist. Focal =100");
    // Bench with its outline; the hint bar under it is gone.
    EXPECT_EQ(PixelAt(*w, 8, 16), clBlack);
    EXPECT_EQ(PixelAt(*w, 300, 81), clWhite);
    EXPECT_EQ(PixelAt(*w, LensX, 30), clBlack);              // lens plane
    EXPECT_EQ(PixelAt(*w, 30, AxisY), clBlack);              // axis
    EXPECT_EQ(PixelAt(*w, LensX + 100, AxisY - 4), clBlack); // focus tick
    // Converging outline "()": the ellipse 40 wide round the lens plane.
    EXPECT_EQ(PixelAt(*w, LensX - 20, AxisY), clBlue);
    EXPECT_EQ(PixelAt(*w, LensX + 20, AxisY), clBlue);
    EXPECT_EQ(PixelAt(*w, LensX, 16), clBlue);
    // The press draws no object or rays yet, and the readouts keep their captions.
    EXPECT_EQ(CountInColumn(*w, 300, clRed), 0);
    ExpectReadouts("etSo", "etSi", "etHo", "etHi");

    // Awaiting no more: a second press changes nothing.
    Release(Qt::RightButton, QPoint(LensX + 100, PressY));
    Press(Qt::LeftButton, QPoint(LensX - 100, PressY));
    EXPECT_EQ(w->Bench.FocalDist, 100);
    EXPECT_EQ(Text(w->btFoco), "Dist. Focal =100");
}

TEST_F(LensWindow, TheFocusPressStartsTheDrag)
{
    Focus(100);
    DragTo(200, 30);
    ExpectReadouts("200", "  200.00", "30", "  -30.00");
    EXPECT_EQ(PixelAt(*w, LensX - 200, AxisY - 10), clBlack); // object arrow
    EXPECT_EQ(PixelAt(*w, LensX + 200, AxisY + 10), clBlack); // image arrow, inverted
}

TEST_F(LensWindow, DiagramAtTheDesignedSize)
{
    Focus(100);
    DragTo(200, 30);

    // Bench: white inside a black outline from (8, 16); its right edge lies
    // past the client area, so the last column shows the top and bottom rows.
    for (auto [x, y] : {std::pair{8, 16}, {786, 16}, {8, 149}, {786, 149}, {8, 100}})
        EXPECT_EQ(PixelAt(*w, x, y), clBlack) << x << "," << y;
    for (auto [x, y] : {std::pair{20, 30}, {786, 30}, {700, 140}})
        EXPECT_EQ(PixelAt(*w, x, y), clWhite) << x << "," << y;
    for (auto [x, y] : {std::pair{7, 100}, {100, 15}, {100, 150}})
        EXPECT_EQ(PixelAt(*w, x, y), w->FaceColor()) << x << "," << y;
    // Lens plane and axis.
    for (int y : {17, 30, 140, 149})
        EXPECT_EQ(PixelAt(*w, LensX, y), clBlack) << y;
    for (int x : {9, 30, 780, 786})
        EXPECT_EQ(PixelAt(*w, x, AxisY), clBlack) << x;
    // Ticks at the focus and at twice the focal distance (that one under the
    // image arrow), drawn over the rays.
    for (int x : {LensX + 100, LensX - 100, LensX - 200})
        for (int dy : {-5, 0, 4})
            EXPECT_EQ(PixelAt(*w, x, AxisY + dy), clBlack) << x << "," << dy;
    EXPECT_NE(PixelAt(*w, LensX + 100, AxisY + 5), clBlack);
}

// As the object crosses the focus of a converging lens the image jumps to the
// left and its nine rays turn from red to gray.
TEST_F(LensWindow, RaysRedToARealImageGrayToAVirtualOne)
{
    Focus(100);
    const struct {
        int so;
        bool real;
    } steps[] = {{250, true}, {200, true}, {150, true}, {101, true}, {99, false}, {50, false}, {150, true}};
    for (const auto& s : steps) {
        SCOPED_TRACE("so = " + std::to_string(s.so));
        DragTo(s.so, 10);
        EXPECT_EQ(w->Bench.ObjHeight, 10);
        // Right of the lens only the rays to a real image pass; left of the
        // object only those to a virtual one.
        EXPECT_EQ(CountInColumn(*w, LensX + 50, clRed), s.real ? 9 : 0);
        EXPECT_EQ(CountInColumn(*w, LensX + 50, clGray), 0);
        const int left = LensX - s.so - 20;
        EXPECT_EQ(CountInColumn(*w, left, clGray, 1, 333), s.real ? 0 : 9);
        EXPECT_EQ(CountInColumn(*w, left, clRed, 1, 333), 0);
        // Between object and lens: the rays to the object, red either way
        // (some covered by the gray ones that follow them).
        EXPECT_GE(CountInColumn(*w, LensX - 10, clRed), s.real ? 9 : 1);
    }
}

TEST_F(LensWindow, ReadoutsOfAFewCases)
{
    const struct {
        int f, so, ho;
        const char *si, *hi;
    } cases[] = {
        {100, 200, 30, "  200.00", "  -30.00"},  // real, inverted, same size
        {100, 50, 30, " -100.00", "   60.00"},   // virtual, upright, doubled
        {-100, 100, 30, "  -50.00", "   15.00"}, // diverging: virtual, halved
        {100, 100, 30, "    0.00", "    0.00"},  // at the focus
        {100, -50, -20, "   33.33", "  -13.33"}, // object right of the lens
        {100, 300, 7, "  150.00", "   -3.50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("f = " + std::to_string(c.f) + ", so = " + std::to_string(c.so));
        w = std::make_unique<TLens>(WidgetTest::Context());
        w->RunCreate();
        w->Show();
        WidgetTest::Settle();
        Focus(c.f);
        DragTo(c.so, c.ho);
        ExpectReadouts(std::to_string(c.so), c.si, std::to_string(c.ho), c.hi);
        Release(Qt::LeftButton, QPoint(LensX - c.so, AxisY - c.ho));
    }
}

TEST_F(LensWindow, ReadoutsUseTheLocaleSeparator)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    Focus(100);
    DragTo(300, 7);
    QLocale::setDefault(before);
    EXPECT_EQ(Text(w->etSi), "  150,00");
    EXPECT_EQ(Text(w->etHi), "   -3,50");
    EXPECT_EQ(Text(w->etSo), "300");
}

TEST_F(LensWindow, FocusOnTheLensPlane)
{
    // Over the bench the lens plane is the hint's line, which takes the
    // press; below the line the window's own surface does.
    Press(Qt::LeftButton, QPoint(LensX, 165));
    EXPECT_EQ(Text(w->btFoco), "Dist. Focal =0");
    for (int so : {200, 50, -100}) {
        DragTo(so, 25);
        EXPECT_EQ(Text(w->etSi), "    0.00") << so;
        EXPECT_EQ(Text(w->etHi), "    0.00") << so;
    }
    // The diverging outline ")(": the two arcs touch on the axis at the lens
    // plane and open to 40 pixels at top and bottom; nothing at the sides of
    // a converging lens.
    for (auto [x, y] :
         {std::pair{LensX, AxisY}, {LensX + 20, 16}, {LensX - 20, 16}, {LensX + 20, 150}, {LensX - 20, 150}})
        EXPECT_EQ(PixelAt(*w, x, y), clBlue) << x << "," << y;
    for (auto [x, y] : {std::pair{LensX - 20, AxisY}, {LensX + 20, AxisY}, {LensX, 16}})
        EXPECT_NE(PixelAt(*w, x, y), clBlue) << x << "," << y;
}

TEST_F(LensWindow, DivergingLensMarks)
{
    Focus(-100);
    EXPECT_EQ(Text(w->btFoco), "Dist. Focal =-100");
    DragTo(150, 20);
    // Ticks at the focus (left), its mirror and twice the distance each side.
    for (int x : {LensX - 100, LensX + 100, LensX + 200, LensX - 200})
        EXPECT_EQ(PixelAt(*w, x, AxisY - 5), clBlack) << x;
    EXPECT_EQ(PixelAt(*w, LensX, AxisY), clBlue);
    EXPECT_EQ(PixelAt(*w, LensX - 20, AxisY), clBlack);
    EXPECT_EQ(CountInColumn(*w, LensX + 50, clRed), 0); // the image is virtual
}

// Moves that are not a plain left-button drag: with no button, the right
// button, left with a modifier key, or left with another button.
TEST_F(LensWindow, OnlyAPlainLeftDragRedraws)
{
    const struct {
        const char* name;
        std::vector<Qt::MouseButton> held;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {
        {"no button", {}, {}},
        {"right", {Qt::RightButton}, {}},
        {"middle", {Qt::MiddleButton}, {}},
        {"left+Shift", {Qt::LeftButton}, Qt::ShiftModifier},
        {"left+Ctrl", {Qt::LeftButton}, Qt::ControlModifier},
        {"left+Alt", {Qt::LeftButton}, Qt::AltModifier},
        {"left+right", {Qt::LeftButton, Qt::RightButton}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        w = std::make_unique<TLens>(WidgetTest::Context());
        w->RunCreate();
        w->Show();
        WidgetTest::Settle();
        WidgetTest::Qt(*w)->installEventFilter(&spy);
        Press(Qt::RightButton, QPoint(LensX + 100, PressY));
        Release(Qt::RightButton, QPoint(LensX + 100, PressY));
        ASSERT_FALSE(w->Bench.AwaitingFocus);
        const QImage before = SurfaceImage(*w);

        Qt::MouseButtons expected;
        for (Qt::MouseButton b : c.held) {
            Press(b, QPoint(LensX - 150, PressY), c.modifiers);
            expected |= b;
        }
        const int moves = spy.Moves;
        Move(QPoint(LensX - 200, 50), c.modifiers);
        Move(QPoint(LensX - 50, 70), c.modifiers);
        // The moves reached the form as sent.
        EXPECT_EQ(spy.Moves, moves + 2);
        EXPECT_EQ(spy.Buttons, expected);
        EXPECT_EQ(spy.Modifiers, c.modifiers);

        EXPECT_TRUE(SurfaceImage(*w) == before);
        ExpectReadouts("etSo", "etSi", "etHo", "etHi");
        for (Qt::MouseButton b : c.held)
            Release(b, QPoint(LensX - 50, 70));
    }
    // The same moves with the left button alone do draw.
    Press(Qt::LeftButton, QPoint(LensX - 150, PressY));
    Move(QPoint(LensX - 200, 50));
    EXPECT_EQ(Text(w->etSo), "200");
}

TEST_F(LensWindow, ResetKeepsTheDiagramUntilTheNextPress)
{
    Focus(100);
    DragTo(200, 30);
    Release(Qt::LeftButton, QPoint(LensX - 200, AxisY - 30));
    const QImage diagram = SurfaceImage(*w);

    QTest::mouseClick(Win(), Qt::LeftButton, {}, QPoint(500, 268)); // "Reset Datos"
    WidgetTest::Settle();
    EXPECT_TRUE(w->Bench.AwaitingFocus);
    EXPECT_EQ(Text(w->btFoco), "Dist. Focal =100");
    EXPECT_TRUE(SurfaceImage(*w) == diagram);

    // The next press draws the bench afresh with the new, diverging lens.
    Focus(-100);
    EXPECT_EQ(Text(w->btFoco), "Dist. Focal =-100");
    EXPECT_EQ(w->Bench.FocalDist, -100);
    EXPECT_EQ(CountInColumn(*w, LensX + 50, clRed), 0);
    EXPECT_EQ(CountInColumn(*w, LensX - 100, clRed), 0);
    EXPECT_EQ(PixelAt(*w, LensX, AxisY), clBlue);
    EXPECT_EQ(PixelAt(*w, LensX - 20, AxisY), clBlack);
    ExpectReadouts("200", "  200.00", "30", "  -30.00"); // until the next drag

    DragTo(100, 30);
    ExpectReadouts("100", "  -50.00", "30", "   15.00");
}

TEST_F(LensWindow, ResizeRelaysTheBenchButKeepsTheLens)
{
    Focus(100);
    DragTo(200, 30);
    Release(Qt::LeftButton, QPoint(LensX - 200, AxisY - 30));

    WidgetTest::Qt(*w)->resize(1000, 400);
    WidgetTest::Settle();
    ASSERT_EQ(w->ClientWidth(), 1000);
    ASSERT_EQ(w->ClientHeight(), 400);

    Press(Qt::LeftButton, QPoint(800, 150));
    DragTo(200, 30);
    EXPECT_EQ(w->Bench.LensX, LensX);
    EXPECT_EQ(w->Bench.AxisY, AxisY);
    EXPECT_EQ(w->Bench.FocalDist, 100);
    EXPECT_EQ(w->Bench.BenchX0, 10);
    EXPECT_EQ(w->Bench.BenchY0, 180);
    ExpectReadouts("200", "  200.00", "30", "  -30.00");
    // The bench (10, 20)-(1010, 180) with its lens plane and axis at its own
    // centre, x = 510 and y = 100; the lens itself stays at x = 402, y = 83.
    EXPECT_EQ(PixelAt(*w, 10, 20), clBlack);
    EXPECT_EQ(PixelAt(*w, 999, 179), clBlack);
    EXPECT_EQ(PixelAt(*w, 20, 178), clWhite);
    EXPECT_EQ(PixelAt(*w, 510, 30), clBlack);
    EXPECT_EQ(PixelAt(*w, 30, 100), clBlack);
    EXPECT_EQ(PixelAt(*w, 30, AxisY), clWhite);
    EXPECT_EQ(PixelAt(*w, LensX - 20, AxisY), clBlue);
    EXPECT_EQ(PixelAt(*w, LensX + 20, AxisY), clBlue);
}

TEST_F(LensWindow, APressOnAHintLabelIsNotTheFocus)
{
    const QImage before = SurfaceImage(*w);
    const QPoint onLabel1 = Geometry(w->Find<Platform::TControl>("Label1")).center(); // "Foco (-)"
    ASSERT_EQ(WidgetTest::Qt(*w)->childAt(onLabel1)->objectName(), "Label1");

    Press(Qt::LeftButton, onLabel1);
    Move(QPoint(200, 60));
    EXPECT_TRUE(w->Bench.AwaitingFocus);
    EXPECT_EQ(Text(w->btFoco), "Presiona el raton para definir la distancia focal");
    EXPECT_TRUE(SurfaceImage(*w) == before);
    ExpectReadouts("etSo", "etSi", "etHo", "etHi");
    Release(Qt::LeftButton, QPoint(200, 60));

    // The bars on the axis are hint controls too.
    Press(Qt::RightButton, QPoint(LensX + 100, AxisY));
    EXPECT_TRUE(w->Bench.AwaitingFocus);
}

// The hint marks the lens plane a press makes, at every client size: its line
// stands at the bench's centre with the bars and labels round it as the
// layout has them; a press just left of the line gives a diverging lens, just
// right a converging one, and a press on the line belongs to the hint.
TEST_F(LensWindow, TheHintMarksTheLensPlaneAtEveryClientSize)
{
    const QSize sizes[] = {{787, 334}, {1000, 400}, {788, 335}, {500, 250}, {1920, 814}, {300, 200}};
    for (const QSize size : sizes) {
        SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
        WidgetTest::Qt(*w)->resize(size);
        WidgetTest::Settle();
        ASSERT_EQ(w->ClientWidth(), size.width());
        ASSERT_EQ(w->ClientHeight(), size.height());
        TLensBench b;
        b.ComputeLayout(size.width(), size.height());
        const QPoint c(b.Centre().X, b.Centre().Y);
        // Laid out for 787 x 334 round the line at x = 478 and the axis at y = 83.
        // Where the platform paints each, and where its widget takes the mouse.
        const auto hint = [&](const char* name) {
            const auto* control = w->Find<Platform::TControl>(name);
            const QWidget* widget = WidgetTest::Qt(control);
            EXPECT_TRUE(widget && widget->geometry() == Geometry(control)) << name;
            return Geometry(control);
        };
        EXPECT_EQ(hint("Shape1"), QRect(c.x(), c.y() - 75, 1, 153));
        EXPECT_EQ(hint("Shape2"), QRect(c.x() - 238, c.y() - 3, 233, 9));
        EXPECT_EQ(hint("Shape3"), QRect(c.x() + 10, c.y() - 3, 233, 9));
        EXPECT_EQ(hint("Label1").topLeft(), QPoint(c.x() - 150, c.y() - 43));
        EXPECT_EQ(hint("Label2").topLeft(), QPoint(c.x() + 74, c.y() - 43));
        // The platform paints the line there: black, and white beside it.
        const int y = c.y() + 20; // on the bench, clear of the bars
        EXPECT_EQ(PixelAt(*w, c.x(), y), clBlack);
        EXPECT_NE(PixelAt(*w, c.x() - 1, y), clBlack);
        EXPECT_NE(PixelAt(*w, c.x() + 1, y), clBlack);

        const struct {
            int dx;
            bool defines;
            int f;
        } presses[] = {{-1, true, -1}, {1, true, 1}, {0, false, 0}};
        for (const auto& p : presses) {
            WidgetTest::Qt<QPushButton>(w->btReset)->click();
            Press(Qt::LeftButton, QPoint(c.x() + p.dx, y));
            Release(Qt::LeftButton, QPoint(c.x() + p.dx, y));
            EXPECT_EQ(!w->Bench.AwaitingFocus, p.defines) << p.dx;
            if (p.defines) {
                EXPECT_EQ(w->Bench.LensX, c.x());
                EXPECT_EQ(w->Bench.FocalDist, p.f);
                EXPECT_EQ(Text(w->btFoco), "Dist. Focal =" + std::to_string(p.f));
            }
        }
    }
}

// While the left button is held the moves keep coming from outside the
// client area and are drawn as they are.
TEST_F(LensWindow, MovesOutsideTheClientAreaWhileDragging)
{
    Focus(100);
    Move(QPoint(-50, -30));
    ExpectReadouts("452", "  128.41", "113", "  -32.10");
    // Rays leave the bench towards the top left corner.
    EXPECT_GT(CountInColumn(*w, 100, clRed, 0, 150), 0);
    EXPECT_EQ(PixelAt(*w, 0, 0), w->FaceColor());

    Move(QPoint(1200, 600)); // right of the lens, below the window
    EXPECT_EQ(Text(w->etSo), "-798");
    EXPECT_EQ(Text(w->etHo), "-517");

    for (QPoint far : {QPoint(-2000000000, 5), QPoint(5, 2000000000), QPoint(-1000000, -1000000)}) {
        Move(far);
        EXPECT_EQ(Text(w->etSo), std::to_string(int64_t(LensX) - far.x()));
        EXPECT_EQ(Text(w->etHo), std::to_string(int64_t(AxisY) - far.y()));
    }
}

// Rays to an image off the bench cross the window's face; the next frame
// wipes only the bench, so it must give that face back. After every move of
// a drag that takes the image off the bench (below, right, above, left) and
// back, the surface is the one a window with no earlier frames shows for the
// same press and tip: the same pixels on the bench, and no old ray beside it.
TEST_F(LensWindow, ADragOffTheBenchAndBackLeavesNoStaleRays)
{
    constexpr int F = 60;
    const QPoint focus(LensX + F, PressY);
    const auto fresh = [&](QPoint tip) {
        TLens reference{WidgetTest::Context()};
        reference.RunCreate();
        reference.Show();
        WidgetTest::Settle();
        Platform::TApplication& app = Platform::TApplication::Instance();
        app.Dispatch([&] {
            reference.FormMouseDown(Platform::TMouseButton::mbLeft, Platform::ssLeft, focus.x(), focus.y());
        });
        app.Dispatch([&] { reference.FormMouseMove(Platform::ssLeft, tip.x(), tip.y()); });
        return SurfaceImage(reference);
    };
    Press(Qt::LeftButton, focus);
    const struct {
        int so, ho;
        bool offBench;
    } path[] = {
        {200, 20, false},                   // image on the bench
        {70, 20, true},                     // right of the window, below the bench, over the readouts
        {66, 30, true},                     // further off, the readouts' area again
        {200, -30, false}, {65, -12, true}, // above the bench, across the hint line's end
        {55, 10, true},                     // virtual, far left and above
        {150, 10, false},                   // back on the bench
    };
    for (const auto& step : path) {
        SCOPED_TRACE("so = " + std::to_string(step.so) + ", ho = " + std::to_string(step.ho));
        const QPoint tip(LensX - step.so, AxisY - step.ho);
        Move(tip);
        EXPECT_EQ(RaysBesideTheBench() > 0, step.offBench);
        EXPECT_TRUE(SurfaceImage(*w) == fresh(tip));
    }
    EXPECT_EQ(RaysBesideTheBench(), 0);
}

// "Reset Datos" keeps the diagram; the next press wipes all of it, the rays
// an earlier drag drew beside the bench too, and shows what a window pressed
// there for the first time shows (readouts apart: they wait for a drag).
TEST_F(LensWindow, ANewFocusPressAfterResetLeavesNoRayBesideTheBench)
{
    Focus(60);
    DragTo(70, 20); // the image below the bench, its rays over the readouts
    Release(Qt::LeftButton, QPoint(LensX - 70, AxisY - 20));
    ASSERT_GT(RaysBesideTheBench(), 0);
    QTest::mouseClick(Win(), Qt::LeftButton, {}, QPoint(500, 268)); // "Reset Datos"
    WidgetTest::Settle();
    ASSERT_TRUE(w->Bench.AwaitingFocus);
    ASSERT_GT(RaysBesideTheBench(), 0);

    Focus(100);
    EXPECT_EQ(RaysBesideTheBench(), 0);
    TLens fresh{WidgetTest::Context()};
    fresh.RunCreate();
    fresh.Show();
    WidgetTest::Settle();
    Platform::TApplication::Instance().Dispatch(
        [&] { fresh.FormMouseDown(Platform::TMouseButton::mbLeft, Platform::ssLeft, LensX + 100, PressY); });
    QRegion readouts;
    for (const TLens* lens : {w.get(), &fresh})
        for (const Platform::TLabel* r : {lens->etSo, lens->etSi, lens->etHo, lens->etHi})
            readouts += Geometry(r);
    int differ = 0;
    for (int y = 0; y < w->ClientHeight(); ++y)
        for (int x = 0; x < w->ClientWidth(); ++x)
            differ += !readouts.contains(QPoint(x, y)) && PixelAt(*w, x, y) != PixelAt(fresh, x, y);
    EXPECT_EQ(differ, 0);
}

// A drag frame reaches the screen: after each move what the window system
// holds (the offscreen platform's backing store) is the surface, everywhere
// no widget that paints itself (the buttons) covers it. Graphic controls and
// the bench's accessible area paint nothing: the surface shows through them.
TEST_F(LensWindow, EachDragFrameReachesTheScreen)
{
    QRegion widgets;
    for (const QWidget* c : WidgetTest::Qt(*w)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (c->isVisible() && c->updatesEnabled())
            widgets += c->geometry();
    ASSERT_FALSE(widgets.intersects(QRect(8, 16, 787, 134))) << "the bench is in view";
    const auto staleOnScreen = [&] {
        const QImage screen = WidgetTest::Qt(*w)->screen()->grabWindow(WidgetTest::Qt(*w)->winId()).toImage();
        EXPECT_EQ(screen.size(), SurfaceImage(*w).size());
        int n = 0;
        for (int y = 0; y < std::min(screen.height(), w->ClientHeight()); ++y)
            for (int x = 0; x < std::min(screen.width(), w->ClientWidth()); ++x)
                n += !widgets.contains(QPoint(x, y)) && (screen.pixel(x, y) & 0xFFFFFFu) != PixelAt(*w, x, y);
        return n;
    };
    ASSERT_EQ(staleOnScreen(), 0);

    Focus(100);
    EXPECT_EQ(staleOnScreen(), 0);
    // Real, virtual (gray rays), and off the bench over the readouts.
    for (QPoint so_ho : {QPoint(200, 30), QPoint(50, 20), QPoint(110, 25), QPoint(300, -12)}) {
        SCOPED_TRACE("so = " + std::to_string(so_ho.x()) + ", ho = " + std::to_string(so_ho.y()));
        const QImage before = SurfaceImage(*w);
        DragTo(so_ho.x(), so_ho.y());
        ASSERT_FALSE(SurfaceImage(*w) == before);
        EXPECT_EQ(staleOnScreen(), 0);
    }
}

// On a large window the buttons stand on the bench, and every frame wipes
// the bench under them. A frame reaches the screen under and around them as
// a full repaint of the window would show it, both when the rays under a
// button change and when the surface there stays as it was (then the button
// is not repainted).
TEST_F(LensWindow, ADragFrameUnderTheButtonsReachesTheScreen)
{
    const QSize size(1920, 814);
    WidgetTest::Qt(*w)->resize(size);
    WidgetTest::Settle();
    ASSERT_EQ(SurfaceImage(*w).size(), size);
    TLensBench b;
    b.ComputeLayout(size.width(), size.height());
    b.DefineFocus(0);
    const QRect bench(QPoint(b.BenchX0, b.BenchY0 - b.BenchH),
                      QPoint(b.BenchX0 + b.BenchW - 1, b.BenchY0 - 1));
    QRegion buttons;
    for (const QWidget* button : {WidgetTest::Qt(w->btReset), WidgetTest::Qt(w->Button1)}) {
        ASSERT_TRUE(bench.contains(button->geometry())) << button->objectName().toStdString();
        buttons += button->geometry();
    }
    const auto screen = [&] {
        return WidgetTest::Qt(*w)->screen()->grabWindow(WidgetTest::Qt(*w)->winId()).toImage();
    };
    const auto underButtons = [&] {
        const QImage surface = SurfaceImage(*w);
        QImage pixels(buttons.boundingRect().size(), QImage::Format_RGB32);
        pixels.fill(Qt::black);
        for (const QRect& r : buttons)
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    pixels.setPixel(x - buttons.boundingRect().left(), y - buttons.boundingRect().top(),
                                    surface.pixel(x, y));
        return pixels;
    };

    Press(Qt::LeftButton, QPoint(b.LensX + b.BenchW / 8, b.AxisY + b.BenchH / 4));
    int changed = 0, kept = 0;
    // Tips whose rays pass under the buttons (below the axis) or not (above
    // it), in an order that goes from each to the other.
    for (const QPoint so_ho : {QPoint(700, 100), QPoint(600, -100), QPoint(500, -75), QPoint(700, 100),
                               QPoint(500, 100), QPoint(150, -25), QPoint(400, -125), QPoint(700, 100)}) {
        SCOPED_TRACE("so = " + std::to_string(so_ho.x()) + ", ho = " + std::to_string(so_ho.y()));
        const QImage before = underButtons();
        Move(QPoint(b.LensX - so_ho.x(), b.AxisY - so_ho.y()));
        (underButtons() == before ? kept : changed) += 1;
        const QImage shown = screen();
        WidgetTest::Qt(*w)->repaint();
        const QImage full = screen();
        ASSERT_EQ(shown.size(), full.size());
        int stale = 0;
        for (int y = 0; y < full.height(); ++y)
            for (int x = 0; x < full.width(); ++x)
                stale += shown.pixel(x, y) != full.pixel(x, y);
        EXPECT_EQ(stale, 0);
    }
    // Both cases came up.
    EXPECT_GT(changed, 0);
    EXPECT_GT(kept, 0);
}
