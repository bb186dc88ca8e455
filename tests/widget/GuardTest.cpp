// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// Every way the backend calls into program code runs inside the handler
// guard: an error raised there is reported once, with its message, and the
// program goes on. Each callback is reached as the window system would reach
// it (events through the Qt window, real timers, a real resize).
#include "Platform/Access.h"
#include "Platform/Application.h"
#include "Platform/Form.h"
#include "Platform/Runtime/FloatError.h"

#include "tests/widget/WidgetTest.h"

#include <QPushButton>
#include <QTemporaryFile>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using namespace Platform;

const char* Layout = R"json({
  "name": "Guarded", "caption": "Guarded", "width": 308, "height": 227,
  "font": {"name": "Arial", "size": 16},
  "events": {"OnCreate": "FormCreate", "OnClose": "FormClose", "OnMouseDown": "FormMouseDown",
             "OnMouseUp": "FormMouseUp", "OnMouseMove": "FormMouseMove"},
  "controls": [
    {"kind": "Button", "name": "Button1", "left": 200, "top": 150, "width": 90, "height": 25,
     "caption": "&Probar", "tabOrder": 0, "events": {"OnClick": "Button1Click"}},
    {"kind": "Timer", "name": "Timer1", "interval": 1, "enabled": false, "events": {"OnTimer": "Timer1Timer"}}
  ]
})json";

// Raises a conversion error naming where it was raised, when armed.
struct TTrap {
    std::string Armed;
    int Reached = 0;
    void At(const std::string& where)
    {
        ++Reached;
        if (Armed == where)
            throw Runtime::EConvertError(where);
    }
};

TTrap trap;

class TArea : public TDrawingArea {
public:
    explicit TArea(TForm& form)
        : TDrawingArea(
              form, "area", "Zona",
              [] {
                  return TRect{10, 10, 100, 100};
              },
              [] { return std::string(); })
    {
        SetFocusable(true);
    }
    bool KeyDown(const TKeyEvent&) override
    {
        trap.At("key");
        return true;
    }
    void FocusIn() override { trap.At("focus-in"); }
    void FocusOut() override { trap.At("focus-out"); }
};

class TGuarded : public TForm {
public:
    TGuarded(Platform::TFormContext context, const QString& path) : TForm(context, path.toStdString())
    {
        Handle("FormCreate", [] { trap.At("create"); });
        Handle("FormClose", [] { trap.At("close"); });
        Handle("FormMouseDown", [](TMouseButton, TShiftState, int, int) { trap.At("mouse-down"); });
        Handle("FormMouseUp", [](TMouseButton, TShiftState, int, int) { trap.At("mouse-up"); });
        Handle("FormMouseMove", [](TShiftState, int, int) { trap.At("mouse-move"); });
        Handle("Button1Click", [] { trap.At("click"); });
        Handle("Timer1Timer", [] { trap.At("timer"); });
        Build();
        Find<TButton>("Button1")->OnClick([] { trap.At("second-click"); });
        area = Add<TArea>(*this);
        AddShortcut({Platform::ssCtrl, 'C'}, [] { trap.At("shortcut"); });
        unbound = Add<TTimer>(*this, "Unbound");
        unbound->SetInterval(1);
        unbound->OnTimer = [] { trap.At("unbound-timer"); };
    }
    TArea* area = nullptr;
    TTimer* unbound = nullptr;

protected:
    void SurfaceWiped() override { trap.At("wiped"); }
    void ClientResized() override { trap.At("resized"); }
};

QTemporaryFile& LayoutFile()
{
    static QTemporaryFile file;
    if (!file.isOpen()) {
        EXPECT_TRUE(file.open());
        file.write(Layout);
        file.flush();
    }
    return file;
}

struct TCase {
    const char* where;
    std::function<void(TGuarded&)> reach;
};

void Until(const std::function<bool()>& done)
{
    for (int i = 0; i < 200 && !done(); ++i)
        QTest::qWait(5);
}

} // namespace

TEST(Guard, AnErrorInEveryKindOfCallbackIsReportedOnceAndTheProgramGoesOn)
{
    const TCase cases[] = {
        {"create", [](TGuarded& f) { f.RunCreate(); }},
        {"click", [](TGuarded& f) { WidgetTest::Qt<QPushButton>(f.Find<TButton>("Button1"))->click(); }},
        {"second-click",
         [](TGuarded& f) { WidgetTest::Qt<QPushButton>(f.Find<TButton>("Button1"))->click(); }},
        {"timer",
         [](TGuarded& f) {
             TTimer* t = f.Find<TTimer>("Timer1");
             t->SetEnabled(true);
             const int before = trap.Reached;
             Until([&] { return trap.Reached > before; });
             t->SetEnabled(false);
         }},
        {"unbound-timer",
         [](TGuarded& f) {
             f.unbound->SetEnabled(true);
             const int before = trap.Reached;
             Until([&] { return trap.Reached > before; });
             f.unbound->SetEnabled(false);
         }},
        {"mouse-down",
         [](TGuarded& f) {
             QTest::mousePress(WidgetTest::Qt(f)->windowHandle(), Qt::LeftButton, {}, {150, 120});
         }},
        {"mouse-up",
         [](TGuarded& f) {
             QTest::mouseClick(WidgetTest::Qt(f)->windowHandle(), Qt::LeftButton, {}, {150, 120});
         }},
        {"mouse-move",
         [](TGuarded& f) {
             QTest::mouseMove(WidgetTest::Qt(f)->windowHandle(), {160, 125});
         }},
        {"focus-in", [](TGuarded& f) { WidgetTest::Qt(f.area)->setFocus(Qt::TabFocusReason); }},
        {"key", [](TGuarded& f) { QTest::keyClick(WidgetTest::Qt(f.area), Qt::Key_Left); }},
        {"shortcut",
         [](TGuarded& f) {
             qt_handleKeyEvent(WidgetTest::Qt(f)->windowHandle(), QEvent::KeyPress, Qt::Key_C,
                               Qt::ControlModifier);
             qt_handleKeyEvent(WidgetTest::Qt(f)->windowHandle(), QEvent::KeyRelease, Qt::Key_C,
                               Qt::ControlModifier);
         }},
        {"focus-out",
         [](TGuarded& f) { WidgetTest::Qt<QPushButton>(f.Find<TButton>("Button1"))->setFocus(); }},
        {"resized",
         [](TGuarded& f) {
             f.Resize({320, 210});
         }},
        {"wiped",
         [](TGuarded& f) {
             f.Hide();
             f.Show();
         }},
        {"close", [](TGuarded& f) { f.Close(); }},
        {"posted",
         [](TGuarded&) {
             TApplication::Instance().Post([] { trap.At("posted"); });
             const int before = trap.Reached;
             Until([&] { return trap.Reached > before; });
         }},
        {"first-paint",
         [](TGuarded&) {
             TGuarded fresh(WidgetTest::Context(), LayoutFile().fileName());
             fresh.OnFirstPaint([] { trap.At("first-paint"); });
             fresh.Show();
             EXPECT_TRUE(QTest::qWaitForWindowExposed(WidgetTest::Qt(fresh)));
             Until([&] { return trap.Reached > 0; });
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.where);
        trap = {};
        TGuarded form(WidgetTest::Context(), LayoutFile().fileName());
        form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(WidgetTest::Qt(form)));
        WidgetTest::Qt(form)->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(WidgetTest::Qt(form)));
        if (std::string(c.where) == "focus-out")
            WidgetTest::Qt(form.area)->setFocus(Qt::TabFocusReason);
        WidgetTest::Settle();
        WidgetTest::Errors().clear();
        trap.Armed = c.where;
        trap.Reached = 0;
        c.reach(form);
        WidgetTest::Settle();
        ASSERT_EQ(WidgetTest::Errors().size(), 1u) << "reached " << trap.Reached << " time(s)";
        EXPECT_EQ(WidgetTest::Errors()[0].toStdString(),
                  "'" + std::string(c.where) + "' is not a valid floating point value.");
        // The program goes on: the next click runs both of its handlers, without an error.
        trap.Armed.clear();
        trap.Reached = 0;
        WidgetTest::Qt<QPushButton>(form.Find<TButton>("Button1"))->click();
        EXPECT_EQ(trap.Reached, 2);
        EXPECT_EQ(WidgetTest::Errors().size(), 1u);
    }
}
