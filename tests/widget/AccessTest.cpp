// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The keyboard and what assistive technology sees. Keys go to the windows as
// the window system sends them, so Qt routes them to the focused control; the
// lens bench worked by keys is compared with a twin window worked by the mouse.
#include "Lente/Lens.h"
#include "Lente/LensDescription.h"
#include "Lente/LensKeys.h"
#include "Polar/Elips.h"
#include "Test/Ppl.h"
#include "Test/Start.h"
#include "tests/widget/ProgramTest.h"
#include "tests/widget/WidgetTest.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Platform::TApplication;

namespace {

using WidgetTest::SurfaceImage;

std::string Text(const Platform::TLabel* label) { return label->Caption(); }

QPoint ToQPoint(Platform::TPoint p) { return {p.X, p.Y}; }

void Key(const Platform::TForm* form, Qt::Key key, Qt::KeyboardModifiers mods = {}, int times = 1)
{
    QWidget* window = WidgetTest::Qt(form);
    for (int i = 0; i < times; ++i) {
        qt_handleKeyEvent(window->windowHandle(), QEvent::KeyPress, key, mods);
        qt_handleKeyEvent(window->windowHandle(), QEvent::KeyRelease, key, mods);
    }
    WidgetTest::Settle();
}

void Activate(const Platform::TForm* form)
{
    QWidget* window = WidgetTest::Qt(form);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

QAccessibleInterface* Access(QObject* o) { return QAccessible::queryAccessibleInterface(o); }
QAccessibleInterface* Access(const Platform::TForm* form) { return Access(WidgetTest::Qt(form)); }
QAccessibleInterface* Access(const Platform::TControl* control) { return Access(WidgetTest::Qt(control)); }

// The mouse's presses: only their x counts, and this row, below the bench
// and the hint's line on the lens plane, is clear of every hint control at
// any x, the lens plane's included.
constexpr int PressY = 165;

// One lens window worked by keys, a twin worked by the mouse. After every
// key the twin gets what a mouse would have done at the keyboard's pointer:
// a press for Enter, a left-button move for an arrow once the focus is set.
class LensKeys : public ::testing::Test {
protected:
    std::unique_ptr<TLens> keys, mouse;
    bool held = false;
    QPoint last; // where the twin's mouse is: a release elsewhere would move it first

    void SetUp() override
    {
        WidgetTest::Errors().clear();
        mouse = std::make_unique<TLens>(WidgetTest::Context());
        keys = std::make_unique<TLens>(WidgetTest::Context());
        for (TLens* w : {mouse.get(), keys.get()}) {
            w->RunCreate();
            w->Show();
        }
        WidgetTest::Settle();
        Activate(keys.get());
        Key(keys.get(), Qt::Key_Tab, {}, 2); // "&Regresa", "Reset Datos", the bench
        ASSERT_TRUE(WidgetTest::Qt(keys->BenchKeys)->hasFocus());
    }

    void TearDown() override
    {
        if (held)
            QTest::mouseRelease(WidgetTest::Qt(mouse.get())->windowHandle(), Qt::LeftButton, {}, last);
        EXPECT_TRUE(WidgetTest::Errors().empty());
        keys.reset();
        mouse.reset();
    }

    void Both(Qt::Key key, Qt::KeyboardModifiers mods = {}, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            const bool awaiting = keys->Bench.AwaitingFocus;
            Key(keys.get(), key, mods);
            const QPoint p = ToQPoint(keys->BenchKeys->Pointer());
            if (key == Qt::Key_Return || key == Qt::Key_Space) {
                if (held)
                    QTest::mouseRelease(WidgetTest::Qt(mouse.get())->windowHandle(), Qt::LeftButton, {},
                                        last);
                last = QPoint(p.x(), PressY);
                QTest::mousePress(WidgetTest::Qt(mouse.get())->windowHandle(), Qt::LeftButton, {}, last);
                held = true;
            } else if (!awaiting) {
                last = p;
                QTest::lastMouseTimestamp += 1;
                qt_handleMouseEvent(WidgetTest::Qt(mouse.get())->windowHandle(), p,
                                    WidgetTest::Qt(mouse.get())->windowHandle()->mapToGlobal(p),
                                    Qt::LeftButton, Qt::NoButton, QEvent::MouseMove, {},
                                    QTest::lastMouseTimestamp);
            }
            WidgetTest::Settle();
            ExpectSame();
        }
    }

    void ExpectSame()
    {
        const QPoint p = ToQPoint(keys->BenchKeys->Pointer());
        for (const char* name : {"btFoco", "etSo", "etSi", "etHo", "etHi"})
            ASSERT_EQ(Text(keys->Find<Platform::TLabel>(name)), Text(mouse->Find<Platform::TLabel>(name)))
                << name << " with the pointer at " << p.x() << ", " << p.y();
        ASSERT_TRUE(SurfaceImage(*keys) == SurfaceImage(*mouse)) << "pointer at " << p.x() << ", " << p.y();
    }

    void ExpectReadouts(const char* foco, const char* so, const char* si, const char* ho, const char* hi)
    {
        EXPECT_EQ(Text(keys->btFoco), foco);
        EXPECT_EQ(Text(keys->etSo), so);
        EXPECT_EQ(Text(keys->etSi), si);
        EXPECT_EQ(Text(keys->etHo), ho);
        EXPECT_EQ(Text(keys->etHi), hi);
    }
};

TEST_F(LensKeys, ConvergingFocusAndDragGiveTheMouseReadoutsAndPixels)
{
    // The pointer starts at the lens on the axis: 100 to the right, press.
    EXPECT_EQ(ToQPoint(keys->BenchKeys->Pointer()), QPoint(402, 83));
    Both(Qt::Key_Right, Qt::ShiftModifier, 10);
    EXPECT_EQ(Text(keys->btFoco), "Presiona el raton para definir la distancia focal");
    Both(Qt::Key_Return);
    Both(Qt::Key_Left, Qt::ShiftModifier, 30);
    Both(Qt::Key_Up, Qt::ShiftModifier, 4);
    ExpectReadouts("Dist. Focal =100", "200", "  200.00", "40", "  -40.00");
    Both(Qt::Key_Right, {}, 3);
    Both(Qt::Key_Down, {}, 2);
    ExpectReadouts("Dist. Focal =100", "197", "  203.09", "38", "  -39.18");
}

TEST_F(LensKeys, DivergingAndZeroFocus)
{
    Both(Qt::Key_Space); // f = 0: the focus on the lens plane
    Both(Qt::Key_Left, Qt::ShiftModifier, 10);
    Both(Qt::Key_Up, {}, 7);
    ExpectReadouts("Dist. Focal =0", "100", "    0.00", "7", "    0.00");

    WidgetTest::Qt<QPushButton>(keys->btReset)->click();
    WidgetTest::Qt<QPushButton>(mouse->btReset)->click();
    ExpectSame(); // nothing redrawn
    // The new focus is chosen from the lens plane, not from the object's tip.
    EXPECT_EQ(ToQPoint(keys->BenchKeys->Pointer()), QPoint(402, 83));
    Both(Qt::Key_Left, Qt::ShiftModifier, 16);
    Both(Qt::Key_Left, {}, 3);
    Both(Qt::Key_Return);
    EXPECT_EQ(Text(keys->btFoco), "Dist. Focal =-163");
    Both(Qt::Key_Up, Qt::ShiftModifier, 5);
    Both(Qt::Key_Right, Qt::ShiftModifier, 25); // through the lens to its right side
}

TEST_F(LensKeys, DraggingThroughTheFocusSwitchesToAVirtualImage)
{
    Both(Qt::Key_Right, Qt::ShiftModifier, 5);
    Both(Qt::Key_Return); // f = 50
    Both(Qt::Key_Up, Qt::ShiftModifier, 2);
    Both(Qt::Key_Left, Qt::ShiftModifier, 20); // from right of the lens to 150 left of it
    Both(Qt::Key_Right, {}, 120);              // past the focus, 30 left of the lens
    ExpectReadouts("Dist. Focal =50", "30", "  -75.00", "20", "   50.00");
}

// Where the keys go on from after the mouse: the focus it pressed, the tip it
// dragged (inside the window), still the tip after a reopening; a reset
// starts again from the lens plane.
TEST_F(LensKeys, TheKeysGoOnWhereTheMouseLeftTheBench)
{
    QWindow* win = WidgetTest::Qt(keys.get())->windowHandle();
    const auto pointer = [this] { return ToQPoint(keys->BenchKeys->Pointer()); };
    QTest::mousePress(win, Qt::LeftButton, {}, QPoint(502, PressY));
    WidgetTest::Settle();
    EXPECT_EQ(pointer(), QPoint(502, 83));
    QTest::mouseMove(win, QPoint(-40, 43));
    WidgetTest::Settle();
    EXPECT_EQ(pointer(), QPoint(0, 43));
    QTest::mouseMove(win, QPoint(202, 43));
    QTest::mouseRelease(win, Qt::LeftButton, {}, QPoint(202, 43));
    WidgetTest::Settle();
    EXPECT_EQ(pointer(), QPoint(202, 43));

    WidgetTest::Qt(keys.get())->hide();
    keys->Show();
    WidgetTest::Settle();
    // Offscreen, a window shown again stays the focus window but not the
    // active one: another window first.
    Activate(mouse.get());
    Activate(keys.get());
    for (int i = 0; i < 3 && !WidgetTest::Qt(keys->BenchKeys)->hasFocus(); ++i)
        Key(keys.get(), Qt::Key_Tab);
    ASSERT_TRUE(WidgetTest::Qt(keys->BenchKeys)->hasFocus());
    EXPECT_EQ(pointer(), QPoint(202, 43));
    Key(keys.get(), Qt::Key_Right);
    ExpectReadouts("Dist. Focal =100", "199", "  201.01", "40", "  -40.40");

    WidgetTest::Qt<QPushButton>(keys->btReset)->click();
    EXPECT_EQ(pointer(), QPoint(402, 83));
}

TEST_F(LensKeys, KeysTheBenchDoesNotTakeKeepTheirMeaning)
{
    Key(keys.get(), Qt::Key_Right, Qt::ShiftModifier, 3);
    Key(keys.get(), Qt::Key_Return);
    const QImage before = SurfaceImage(*keys);
    const QPoint at = ToQPoint(keys->BenchKeys->Pointer());
    // Ctrl+arrow and plain letters are not the bench's.
    Key(keys.get(), Qt::Key_Left, Qt::ControlModifier);
    Key(keys.get(), Qt::Key_X);
    EXPECT_EQ(ToQPoint(keys->BenchKeys->Pointer()), at);
    EXPECT_TRUE(SurfaceImage(*keys) == before);
    // While the focus is being chosen (from the lens plane after a reset), up
    // and down move nothing: only x counts.
    WidgetTest::Qt<QPushButton>(keys->btReset)->click();
    Key(keys.get(), Qt::Key_Up, {}, 3);
    EXPECT_EQ(ToQPoint(keys->BenchKeys->Pointer()), QPoint(402, 83));
    // Tab goes on round the window, and Alt+R is still "&Regresa".
    Key(keys.get(), Qt::Key_Tab);
    EXPECT_TRUE(WidgetTest::Qt(keys->Button1)->hasFocus());
    Key(keys.get(), Qt::Key_Tab, {}, 2);
    ASSERT_TRUE(WidgetTest::Qt(keys->BenchKeys)->hasFocus());
    Key(keys.get(), Qt::Key_R, Qt::AltModifier);
    QTest::qWait(200); // a shortcut clicks the button as a short animation
    EXPECT_FALSE(WidgetTest::Qt(keys.get())->isVisible());
}

TEST_F(LensKeys, ThePointerIsOnTheScreenOnlyAndOnlyWithTheFocus)
{
    Key(keys.get(), Qt::Key_Right, Qt::ShiftModifier, 10);
    Key(keys.get(), Qt::Key_Return);
    Key(keys.get(), Qt::Key_Left, Qt::ShiftModifier, 30);
    const QPoint p = ToQPoint(keys->BenchKeys->Pointer());
    const QPoint ring = p - QPoint(7, 0); // the left side of its ring
    EXPECT_EQ(WidgetTest::Qt(keys.get())->grab().toImage().pixel(ring) & 0xFFFFFFu, 0xFF00FFu);
    EXPECT_NE(WidgetTest::PixelAt(*keys, ring.x(), ring.y()), 0xFF00FFu);
    Key(keys.get(), Qt::Key_Tab);
    // With the pointer gone, the screen shows the surface exactly over the
    // whole bench: the bench's own control paints nothing.
    const QRect bench(8, 16, 779, 134);
    EXPECT_TRUE(WidgetTest::Qt(keys.get())->grab(bench).toImage().convertToFormat(QImage::Format_RGB32) ==
                SurfaceImage(*keys).copy(bench));
}

TEST_F(LensKeys, TheBenchDescriptionFollowsTheKeys)
{
    QAccessibleInterface* bench = Access(keys->BenchKeys);
    ASSERT_NE(bench, nullptr);
    EXPECT_EQ(bench->role(), QAccessible::Canvas);
    EXPECT_EQ(bench->text(QAccessible::Name), QString::fromUtf8("Banco óptico"));
    Key(keys.get(), Qt::Key_Right, Qt::ShiftModifier, 10);
    EXPECT_EQ(bench->text(QAccessible::Description),
              QString::fromUtf8(
                  "Banco óptico vacío, todavía no se ha definido el foco. Cursor del teclado en el eje, "
                  "a 100 píxeles a la derecha de la lente. Un foco aquí da una lente convergente."));
    Key(keys.get(), Qt::Key_Return);
    Key(keys.get(), Qt::Key_Left, Qt::ShiftModifier, 15);
    const std::string drawing = DescribeBench(keys->Bench, true, TPoint{352, 83}, '.');
    EXPECT_EQ(bench->text(QAccessible::Description).toStdString(),
              drawing + " Punta del objeto a 50 píxeles a la izquierda de la lente y sobre el eje.");
    Key(keys.get(), Qt::Key_Tab); // without the focus, the drawing alone
    EXPECT_EQ(bench->text(QAccessible::Description).toStdString(), drawing);
}

// A show after a hide repaints the window and takes the diagram with it: the
// description says so until a drag draws the bench again.
TEST_F(LensKeys, TheBenchDescriptionSaysWhenAShowWipedTheDiagram)
{
    Both(Qt::Key_Right, Qt::ShiftModifier, 10);
    Both(Qt::Key_Return);
    Both(Qt::Key_Left, Qt::ShiftModifier, 15);
    QAccessibleInterface* bench = Access(keys->BenchKeys);
    ASSERT_NE(bench, nullptr);
    WidgetTest::Qt(keys.get())->hide();
    keys->Show();
    WidgetTest::Settle();
    EXPECT_EQ(WidgetTest::PixelAt(*keys, 300, 60), WidgetTest::PixelAt(*keys, 2, 2)); // face, no bench
    EXPECT_TRUE(
        bench->text(QAccessible::Description)
            .toStdString()
            .starts_with("Banco óptico vacío, porque la ventana se volvió a dibujar. Lente convergente, "
                         "distancia focal 100 píxeles. Un arrastre de la punta del objeto vuelve a "
                         "dibujar el diagrama."))
        << bench->text(QAccessible::Description).toStdString();
    // The next drag draws it again, and the description follows.
    keys->SendMouseMove(Platform::ssLeft, 352, 82);
    EXPECT_NE(WidgetTest::PixelAt(*keys, 300, 60), WidgetTest::PixelAt(*keys, 2, 2));
    const std::string drawing = DescribeBench(keys->Bench, true, TPoint{352, 82}, '.');
    EXPECT_TRUE(bench->text(QAccessible::Description).toStdString().starts_with(drawing))
        << bench->text(QAccessible::Description).toStdString();
}

// The hints on the bench lie under the drawing once the focus is set: screen
// readers stop seeing them, and see them again when a show wipes the drawing.
TEST_F(LensKeys, TheHintsTheDrawingCoversAreHidden)
{
    const std::vector<QAccessibleInterface*> hints = {
        Access(keys->Find<Platform::TControl>("Shape1")), Access(keys->Find<Platform::TControl>("Shape2")),
        Access(keys->Find<Platform::TControl>("Shape3")), Access(keys->Find<Platform::TControl>("Label1")),
        Access(keys->Find<Platform::TControl>("Label2"))};
    const auto hidden = [&hints] {
        int n = 0;
        for (QAccessibleInterface* h : hints)
            n += h->state().invisible ? 1 : 0;
        return n;
    };
    EXPECT_EQ(hidden(), 0);
    EXPECT_FALSE(Access(keys->btFoco)->state().invisible);
    Both(Qt::Key_Right, Qt::ShiftModifier, 10);
    Both(Qt::Key_Return);
    EXPECT_EQ(hidden(), 5);
    EXPECT_FALSE(Access(keys->btFoco)->state().invisible);
    WidgetTest::Qt(keys.get())->hide();
    keys->Show();
    WidgetTest::Settle();
    EXPECT_EQ(hidden(), 0);
}

// Every object a screen reader can reach in a window has a name.
void ExpectNamed(QAccessibleInterface* a, const std::string& path)
{
    const std::string here = path + "/" + a->object()->objectName().toStdString();
    EXPECT_FALSE(a->text(QAccessible::Name).trimmed().isEmpty())
        << here << " (" << a->object()->metaObject()->className() << ") has no name";
    for (int i = 0; i < a->childCount(); ++i)
        ExpectNamed(a->child(i), here);
}

using Program = WidgetTest::ProgramTest;

TEST_F(Program, TheLauncherOpensBothExperimentsFromTheKeyboard)
{
    Ppl->Show();
    WidgetTest::Settle();
    Activate(Ppl);
    EXPECT_EQ(WidgetTest::Qt(Ppl->sbLente)->toolTip(), "Banco de lente delgada (Alt+L)");
    EXPECT_EQ(WidgetTest::Qt(Ppl->sbPolar)->toolTip(), QString::fromUtf8("Elipsómetro (Alt+E)"));
    Key(Ppl, Qt::Key_L, Qt::AltModifier);
    QTest::qWait(200); // a shortcut clicks the button as a short animation
    EXPECT_TRUE(WidgetTest::Qt(Lens)->isVisible());
    Activate(Ppl);
    Key(Ppl, Qt::Key_E, Qt::AltModifier);
    QTest::qWait(200);
    EXPECT_TRUE(WidgetTest::Qt(Elips)->isVisible());
    // The picture buttons still take no focus from Tab.
    Activate(Ppl);
    for (int i = 0; i < 3; ++i) {
        Key(Ppl, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), WidgetTest::Qt(Ppl->Button1));
    }
}

// Ctrl+C puts each experiment window's surface on the clipboard, pixel for
// pixel; in an edit box with a selection it keeps copying the box's text.
TEST_F(Program, CtrlCCopiesTheWindowsDrawingAsAnImage)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    Lens->Show();
    Elips->Show();
    WidgetTest::Settle();
    QWindow* bench = WidgetTest::Qt(Lens)->windowHandle();
    QTest::mousePress(bench, Qt::LeftButton, {}, QPoint(502, PressY));
    QTest::mouseMove(bench, QPoint(202, 43));
    QTest::mouseRelease(bench, Qt::LeftButton, {}, QPoint(202, 43));
    WidgetTest::Qt<QPushButton>(Elips->btPolRet)->click();
    for (int i = 0; i < 40; ++i)
        Elips->Timer1Timer();
    WidgetTest::Settle();
    for (Platform::TForm* form :
         {static_cast<Platform::TForm*>(Lens), static_cast<Platform::TForm*>(Elips)}) {
        SCOPED_TRACE(form->Name());
        clipboard->clear();
        Activate(form);
        // Not from an edit box: the first control Tab reaches is a button in both windows.
        WidgetTest::Qt(form == Lens ? static_cast<Platform::TControl*>(Lens->Button1)
                                    : static_cast<Platform::TControl*>(Elips->btPolar))
            ->setFocus(Qt::TabFocusReason);
        Key(form, Qt::Key_C, Qt::ControlModifier);
        const QImage copied = clipboard->image();
        ASSERT_FALSE(copied.isNull());
        EXPECT_TRUE(copied.convertToFormat(QImage::Format_RGB32) == SurfaceImage(*form));
        EXPECT_EQ(copied.size(), QSize(form->ClientWidth(), form->ClientHeight()));
    }
    clipboard->clear();
    QLineEdit* ex = WidgetTest::Qt<QLineEdit>(Elips->edEx);
    ex->setFocus(Qt::TabFocusReason);
    ex->setText("0.5");
    ex->selectAll();
    Key(Elips, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), "0.5");
    EXPECT_TRUE(clipboard->image().isNull());
    // With nothing selected the box has nothing to copy: the picture.
    ex->deselect();
    Key(Elips, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(clipboard->image().convertToFormat(QImage::Format_RGB32) == SurfaceImage(*Elips));
}

TEST_F(Program, EveryControlHasANameAndTheKindsTheirRoles)
{
    Lens->Show();
    Elips->Show();
    WidgetTest::Settle();
    for (Platform::TForm* f : {static_cast<Platform::TForm*>(Ppl), static_cast<Platform::TForm*>(Lens),
                               static_cast<Platform::TForm*>(Elips)}) {
        QAccessibleInterface* a = Access(f);
        EXPECT_EQ(a->role(), QAccessible::Window);
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromStdString(f->Title()));
        ExpectNamed(a, "");
    }
    EXPECT_EQ(Access(Ppl->sbLente)->text(QAccessible::Name), "Banco de lente delgada");
    EXPECT_EQ(Access(Elips->edAngPol)->text(QAccessible::Name), "Angulo respecto a eje X");
    EXPECT_EQ(Access(Elips->edAngPol)->role(), QAccessible::EditableText);
    EXPECT_EQ(Access(Lens->etSo)->role(), QAccessible::StaticText);
    EXPECT_EQ(Access(Lens->Find<Platform::TControl>("Shape2"))->role(), QAccessible::Graphic);
}

// Orca reads an edit box's value run by run of text attributes: one run over
// the whole text, in Spanish, whatever the offset asked.
TEST_F(Program, AnEditBoxIsOneRunOfSpanishText)
{
    WidgetTest::Qt<QLineEdit>(Elips->edAngPol)->setText("45");
    QAccessibleTextInterface* text = Access(Elips->edAngPol)->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(0, text->characterCount()), "45");
    for (int offset : {0, 1, 2}) {
        int start = -1, end = -1;
        EXPECT_EQ(text->attributes(offset, &start, &end), "language:es;") << offset;
        EXPECT_EQ(start, 0) << offset;
        EXPECT_EQ(end, 2) << offset;
    }
    WidgetTest::Qt<QLineEdit>(Elips->edAngPol)->selectAll();
    int start = -1, end = -1;
    ASSERT_EQ(text->selectionCount(), 1);
    text->selection(0, &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 2);
}

TEST_F(Program, AReadoutReadsAsItsCaptionNow)
{
    QAccessibleInterface* s3 = Access(Elips->etS3s);
    Elips->etS3s->SetCaption("    1.00");
    EXPECT_EQ(s3->text(QAccessible::Name), "    1.00");
    QAccessibleTextInterface* text = s3->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), 8);
    EXPECT_EQ(text->text(0, 8), "    1.00");
    EXPECT_EQ(text->text(4, 8), "1.00");
}

TEST_F(Program, TheFieldPanelsAndTheTraceAreDescribedWhileTheyAnimate)
{
    Elips->Show();
    WidgetTest::Settle();
    const auto area = [](const char* name) -> QAccessibleInterface* {
        for (const auto& control : Elips->Controls())
            if (const auto* a = dynamic_cast<const Platform::TDrawingArea*>(control.get()))
                if (a->AccessibleName() == name)
                    return Access(a);
        return nullptr;
    };
    QAccessibleInterface* out = area("Panel del campo resultante");
    QAccessibleInterface* trace = area("Traza del analizador rotante");
    ASSERT_NE(out, nullptr);
    ASSERT_NE(trace, nullptr);
    EXPECT_EQ(out->rect().size(), QSize(132, 112));
    WidgetTest::Qt<QLineEdit>(Elips->edEx)->setText("1");
    WidgetTest::Qt<QLineEdit>(Elips->edEy)->setText("0");
    WidgetTest::Qt<QLineEdit>(Elips->edFase)->setText("0");
    WidgetTest::Qt<QLineEdit>(Elips->edAngRet)->setText("45");
    WidgetTest::Qt<QLineEdit>(Elips->edRetar)->setText("90");
    WidgetTest::Qt<QPushButton>(Elips->btRetarda)->click();
    for (int i = 0; i < 5; ++i)
        Elips->Timer1Timer();
    EXPECT_EQ(out->text(QAccessible::Description),
              QString::fromUtf8(
                  "Campo resultante, luz polarizada circular a derechas, intensidad 1.00. A derechas quiere "
                  "decir en sentido horario para quien mira hacia la fuente con el eje y hacia arriba. El "
                  "panel dibuja el eje y hacia abajo, y en él se ve un círculo que gira en sentido "
                  "antihorario."));
    EXPECT_TRUE(trace->text(QAccessible::Description).endsWith("Va por la columna 5 de 592."))
        << trace->text(QAccessible::Description).toStdString();
    // Another experiment while this one animates: the panel says the new light.
    WidgetTest::Qt<QLineEdit>(Elips->edAngPol)->setText("0");
    WidgetTest::Qt<QPushButton>(Elips->btPolar)->click();
    Elips->Timer1Timer();
    EXPECT_EQ(out->text(QAccessible::Description),
              QString::fromUtf8(
                  "Campo resultante, luz polarizada lineal a 0.00 grados del eje x, intensidad 1.00. El "
                  "panel dibuja el eje y hacia abajo, y en él se ve una recta horizontal."));
    // Closed and shown again: the panels are gone until the next experiment.
    Elips->Close();
    Elips->Show();
    WidgetTest::Settle();
    EXPECT_EQ(
        out->text(QAccessible::Description),
        QString::fromUtf8("Campo resultante. El panel está vacío, no hay ningún experimento en curso."));
}

} // namespace
