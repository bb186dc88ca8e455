// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// Program start: the three windows, their order, visibility and keeping.
#include "Lente/Lens.h"
#include "Polar/Elips.h"
#include "Test/Ppl.h"
#include "Test/Start.h"
#include "tests/widget/ProgramTest.h"
#include "tests/widget/WidgetTest.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using Platform::TApplication;

namespace {

using App = WidgetTest::ProgramTest;

QString TextOf(const Platform::TForm* form, const char* name)
{
    const QObject* o = WidgetTest::Qt(form)->findChild<QObject*>(name);
    return o ? o->property("text").toString() : "(missing)";
}

} // namespace

// The program start builds the experiment windows after the launcher's first
// frame; a click on a picture that comes before it builds them, in order, and
// opens its window. (Each test runs in a process of its own under CTest.)
TEST(LauncherAlone, APictureClickedBeforeTheExperimentWindowsExistBuildsThem)
{
    if (Lens || Elips)
        GTEST_SKIP() << "an earlier test in this process built the experiment windows";
    if (!Ppl)
        Ppl = TApplication::Instance().CreateForm<TPpl>();
    Ppl->Show();
    WidgetTest::Settle();
    const QWidget* picture = WidgetTest::Qt(Ppl->sbPolar);
    ASSERT_NE(picture, nullptr);
    QTest::mouseClick(WidgetTest::Qt(Ppl)->windowHandle(), Qt::LeftButton, {}, picture->geometry().center());
    WidgetTest::Settle();
    ASSERT_NE(Lens, nullptr);
    ASSERT_NE(Elips, nullptr);
    EXPECT_TRUE(WidgetTest::Qt(Elips)->isVisible());
    EXPECT_FALSE(WidgetTest::Qt(Lens)->isVisible());
    EXPECT_EQ(TApplication::Instance().MainForm(), Ppl);
    // Their creation handlers ran.
    EXPECT_TRUE(Lens->Bench.AwaitingFocus);
    EXPECT_EQ(Elips->Layout.TraceHalfLen, 296);
    WidgetTest::Qt(Elips)->hide();
    EXPECT_TRUE(WidgetTest::Errors().empty());
}

TEST_F(App, CreatesTheLauncherFirstAsMainWindowAndShowsNothingElse)
{
    EXPECT_EQ(TApplication::Instance().MainForm(), Ppl);
    EXPECT_EQ(WidgetTest::Qt(Ppl)->objectName(), "Ppl");
    EXPECT_EQ(WidgetTest::Qt(Lens)->objectName(), "Lens");
    EXPECT_EQ(WidgetTest::Qt(Elips)->objectName(), "Elips");
    EXPECT_FALSE(WidgetTest::Qt(Lens)->isVisible());
    EXPECT_FALSE(WidgetTest::Qt(Elips)->isVisible());
    // Creation handlers ran.
    EXPECT_TRUE(Lens->Bench.AwaitingFocus);
    EXPECT_FALSE(Elips->Timer1->Enabled());
    EXPECT_EQ(Elips->Layout.TraceHalfLen, 296);
}

TEST_F(App, WindowsHaveTheirTitlesAndClientSizes)
{
    const struct {
        Platform::TForm* form;
        const char* title;
        QSize client;
    } cases[] = {
        {Ppl, "Simulación de experimentos    ZOLT  1999", {427, 273}},
        {Lens, "Lens", {787, 334}},
        {Elips, "Simulación de Elipsómetro     ZOLT Ver. 2002", {658, 565}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WidgetTest::Qt(c.form)->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(QSize(c.form->ClientWidth(), c.form->ClientHeight()), c.client) << c.title;
    }
}

TEST_F(App, ControlsStandWhereTheLayoutsPutThem)
{
    const struct {
        Platform::TForm* form;
        const char* name;
        QRect rect; // width/height 0: a label that sizes itself
        const char* text;
    } rows[] = {
        {Ppl, "Button1", {320, 208, 89, 33}, "&Fin"},
        {Ppl, "sbLente", {32, 24, 97, 65}, ""},
        {Lens, "btFoco", {48, 176, 0, 0}, "Presiona el raton para definir la distancia focal"},
        {Lens, "btReset", {464, 256, 107, 25}, "Reset Datos"},
        {Lens, "Button1", {600, 256, 97, 25}, "&Regresa"},
        {Elips, "edEx", {56, 16, 40, 21}, "1"},
        {Elips, "edAngPol", {16, 48, 40, 21}, "45"},
        {Elips, "btPolRet", {264, 136, 145, 25}, "Polarizador y Retardador"},
        {Elips, "etAccion", {249, 320, 0, 0}, "y"},
        {Elips, "etS0e", {48, 24, 0, 0}, "0"},
    };
    for (const auto& r : rows) {
        const QWidget* w = WidgetTest::Qt(r.form)->findChild<QWidget*>(r.name);
        ASSERT_NE(w, nullptr) << r.name;
        EXPECT_EQ(w->pos(), r.rect.topLeft()) << r.name;
        if (r.rect.width()) {
            EXPECT_EQ(w->size(), r.rect.size()) << r.name;
        }
        if (*r.text) {
            EXPECT_EQ(TextOf(r.form, r.name), QString::fromUtf8(r.text)) << r.name;
        }
    }
    const QWidget* fin = WidgetTest::Qt(Ppl->Button1);
    const QWidget* lente = WidgetTest::Qt(Ppl->sbLente);
    const QWidget* regresa = WidgetTest::Qt(Elips->Button1);
    ASSERT_TRUE(fin && lente && regresa);
    EXPECT_EQ(fin->font().pixelSize(), 16);
    EXPECT_TRUE(fin->font().bold());
    EXPECT_EQ(lente->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(regresa->font().pixelSize(), 19);
}

TEST_F(App, FocusOrdersFollowTheLayouts)
{
    Elips->Show();
    WidgetTest::Settle();
    // The drawings last: the panels and the trace, described to screen readers.
    const char* order[] = {"edEx",      "edEy",    "edFase",   "edAngPol", "edAngRet", "edRetar",   "btPolar",
                           "btRetarda", "Button1", "btPolRet", "areaIn",   "areaOut",  "areaTrace", "edEx"};
    QWidget* w = WidgetTest::Qt(Elips)->findChild<QWidget*>("edEx");
    for (std::size_t i = 1; i < std::size(order); ++i) {
        w = w->nextInFocusChain();
        while (w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(WidgetTest::Qt(Elips)) || w->focusProxy())
            w = w->nextInFocusChain();
        EXPECT_EQ(w->objectName(), order[i]) << "after " << order[i - 1];
    }
}

TEST_F(App, ExperimentWindowsHideOnCloseAndKeepTheirState)
{
    Ppl->sbLenteClick();
    WidgetTest::Settle();
    EXPECT_TRUE(WidgetTest::Qt(Lens)->isVisible());
    Lens->Bench.FocalDist = 77;
    WidgetTest::Qt<QPushButton>(Lens->Button1)->click(); // "&Regresa"
    WidgetTest::Settle();
    EXPECT_FALSE(WidgetTest::Qt(Lens)->isVisible());
    EXPECT_EQ(Lens->Bench.FocalDist, 77);
    const QPoint left = WidgetTest::Qt(Lens)->pos();
    Ppl->sbLenteClick();
    WidgetTest::Settle();
    EXPECT_TRUE(WidgetTest::Qt(Lens)->isVisible());
    EXPECT_EQ(WidgetTest::Qt(Lens)->pos(), left);

    const std::string layoutCaption = Elips->etS0e->Caption();
    Elips->etS0e->SetCaption(std::string("    2.00"));
    Ppl->sbPolarClick();
    WidgetTest::Settle();
    WidgetTest::Qt(Elips)->close(); // the title bar's close
    WidgetTest::Settle();
    EXPECT_FALSE(WidgetTest::Qt(Elips)->isVisible());
    EXPECT_EQ(Elips->etS0e->Caption(), "    2.00");
    // The layout's caption back for the tests after this one in the process.
    Elips->etS0e->SetCaption(layoutCaption);
}

// Qt's quit() asks every window to close and gives up at the first that refuses;
// an experiment window refuses (it hides instead), so with both open the loop
// went on. The launcher's close must end the loop whatever the others do.
TEST_F(App, ClosingTheLauncherEndsTheLoopWithBothExperimentWindowsOpen)
{
    Ppl->Show();
    Ppl->sbLenteClick();
    Ppl->sbPolarClick();
    WidgetTest::Settle();
    ASSERT_TRUE(WidgetTest::Qt(Lens)->isVisible() && WidgetTest::Qt(Elips)->isVisible());
    QTimer::singleShot(0, WidgetTest::Qt(Ppl), [] { Ppl->Close(); });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    watchdog.start(3000);
    EXPECT_EQ(QCoreApplication::exec(), 0) << "the event loop did not end on the launcher's close";
    EXPECT_FALSE(WidgetTest::Qt(Ppl)->isVisible());
}

namespace {

// The program's window of a kind (global) destroyed: the reference goes back
// to null, so that a later test or start-up builds a new one instead of using
// the dead one; another window of that kind destroyed leaves it be.
template <class T>
void ExpectReferenceClearedOnDestroy(T*& global)
{
    T* const program = global;
    auto own = std::make_unique<T>(WidgetTest::Context());
    global = own.get();
    std::make_unique<T>(WidgetTest::Context()).reset();
    EXPECT_EQ(global, own.get()) << "another window of the kind was destroyed";
    own.reset();
    EXPECT_EQ(global, nullptr);
    global = program;
}

} // namespace

TEST(WindowReferences, ADestroyedWindowLeavesNoReferenceBehind)
{
    ExpectReferenceClearedOnDestroy(Ppl);
    ExpectReferenceClearedOnDestroy(Lens);
    ExpectReferenceClearedOnDestroy(Elips);
}
