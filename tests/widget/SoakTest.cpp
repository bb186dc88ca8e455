// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// A seeded random soak of the three windows as the program starts them:
// clicks on every button, presses and drags with every button and modifier
// combination, moves far outside, hostile texts in every edit box, timer
// ticks, resizes from 1 x 1 to 4000 x 3000, hides, shows and a locale switch.
// The error report is a recorder that accepts only the four messages and never
// two reports at once; every readout must keep its initial text or read as a
// number; afterwards a known experiment and a known drag must still give their
// known readouts.
//
// OPTICA_SOAK_SEED replays a run (the seed is printed first), and
// OPTICA_SOAK_EVENTS changes its length (at least 20000 by default).
#include "Lente/Lens.h"
#include "Platform/Runtime/Convert.h"
#include "Platform/Runtime/FloatError.h"
#include "Polar/Elips.h"
#include "Test/Ppl.h"
#include "Test/Start.h"
#include "tests/widget/WidgetTest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using Platform::TApplication;
using Platform::TForm;

namespace {

uint64_t EnvNumber(const char* name, uint64_t fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? std::strtoull(v, nullptr, 10) : fallback;
}

// Aborts with the seed and the event number when one event takes too long:
// a hang must end the run with something to replay.
class Watchdog {
public:
    Watchdog(uint64_t seed, std::chrono::seconds limit)
        : seed_(seed), limit_(limit), thread_([this] { Watch(); })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard lock(m_);
            done_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }
    void Event(long n) { event_ = n; }

private:
    void Watch()
    {
        std::unique_lock lock(m_);
        long seen = -1;
        while (!done_) {
            if (cv_.wait_for(lock, limit_, [this] { return done_; }))
                return;
            const long now = event_;
            if (now == seen) {
                std::fprintf(stderr, "soak: event %ld has run for %llds (seed %llu)\n", now,
                             static_cast<long long>(limit_.count()), static_cast<unsigned long long>(seed_));
                std::abort();
            }
            seen = now;
        }
    }
    uint64_t seed_;
    std::chrono::seconds limit_;
    std::atomic<long> event_{0};
    std::mutex m_;
    std::condition_variable cv_;
    bool done_ = false;
    std::thread thread_;
};

class Soak : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!Ppl)
            CreateForms(TApplication::Instance());
    }

    void SetUp() override
    {
        seed_ = EnvNumber("OPTICA_SOAK_SEED", 20240611);
        events_ = static_cast<long>(EnvNumber("OPTICA_SOAK_EVENTS", 20000));
        std::printf("soak: seed %llu, %ld events (OPTICA_SOAK_SEED=%llu replays)\n",
                    static_cast<unsigned long long>(seed_), events_, static_cast<unsigned long long>(seed_));
        std::fflush(stdout);
        rng_.seed(seed_);
        modalRng_.seed(seed_ + 1);
        forms_ = {Ppl, Lens, Elips};
        for (TForm* f : forms_) {
            for (QAbstractButton* b : WidgetTest::Qt(f)->findChildren<QAbstractButton*>())
                buttons_.push_back({f, b});
            for (const auto& c : f->Controls())
                if (const auto* l = dynamic_cast<const Platform::TLabel*>(c.get()))
                    initial_[l] = Caption(l);
        }
        for (const auto& c : Elips->Controls())
            if (auto* e = dynamic_cast<Platform::TEdit*>(c.get()))
                edits_.push_back(e);
        ASSERT_EQ(buttons_.size(), 3u + 2u + 4u); // launcher 3, lens 2, ellipsometer 4
        ASSERT_EQ(edits_.size(), 6);
        WidgetTest::Errors().clear();
        TApplication::Instance().SetErrorReport(
            [this](const std::string& text) { Record(QString::fromStdString(text)); });
        Ppl->Show();
        Settle();
    }

    void TearDown() override
    {
        TApplication::Instance().SetErrorReport(
            [](const std::string& text) { WidgetTest::Errors().push_back(QString::fromStdString(text)); });
        QLocale::setDefault(QLocale::c());
        ReleaseAll(WidgetTest::Qt(Ppl)->windowHandle());
        Elips->Timer1->SetEnabled(false);
        WidgetTest::Qt(Lens)->hide();
        WidgetTest::Qt(Elips)->hide();
    }

    // Posted events without timers: the ellipsometer's timer ticks only when
    // the soak says so, and a seed replays the same run.
    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::X11ExcludeTimers);
    }

    static QString Caption(const Platform::TLabel* l) { return QString::fromStdString(l->Caption()); }

    // --- the error report -------------------------------------------------

    void Record(const QString& text)
    {
        ++depth_;
        if (depth_ > 1)
            Fault("a second error report opened while one was open");
        static const QRegularExpression conversion(
            QRegularExpression::anchoredPattern("'(.*)' is not a valid floating point value\\."),
            QRegularExpression::DotMatchesEverythingOption);
        if (text == "Floating point overflow." || text == "Floating point division by zero." ||
            text == "Invalid floating point operation.") {
            ++mathErrors_;
        } else if (const auto m = conversion.match(text); m.hasMatch()) {
            ++conversionErrors_;
            // The text as typed in one of the edit boxes, and truly not a number.
            const QString typed = m.captured(1);
            bool inABox = false;
            for (const Platform::TEdit* e : edits_)
                inABox = inABox || QString::fromStdString(e->Text()) == typed;
            if (!inABox)
                Fault("conversion message for a text in no edit box: " + text);
            try {
                Runtime::TextToFloat(typed.toStdString(), TApplication::DecimalSeparator());
                Fault("conversion message for a number: " + text);
            } catch (const Runtime::EConvertError&) {
            }
        } else {
            Fault("an error report outside the four messages: " + text);
        }
        // Like a modal box: the timer and a click may run while it is open.
        // Their errors must not open a second report.
        if (modalRng_() % 3 == 0) {
            TApplication& app = TApplication::Instance();
            app.Dispatch([] { Elips->Timer1Timer(); });
            app.Dispatch([] { Elips->btPolRetClick(); });
            Settle();
        }
        --depth_;
    }

    void Fault(const QString& what)
    {
        if (faults_.size() < 20)
            faults_.push_back(QString("event %1: %2").arg(event_).arg(what).toStdString());
    }

    // --- readouts -----------------------------------------------------------

    bool FixedForm(const QString& s) const
    {
        const QString sep = QRegularExpression::escape(QString(QChar(TApplication::DecimalSeparator())));
        const QRegularExpression fixed(QRegularExpression::anchoredPattern(" *-?[0-9]+" + sep + "[0-9]{2}"));
        const QRegularExpression sci(
            QRegularExpression::anchoredPattern(" *-?[0-9](" + sep + "[0-9]+)?E[0-9]+"));
        if (s.size() < 8)
            return false;
        if (fixed.match(s).hasMatch())
            return s.trimmed() != "-0" + QString(QChar(TApplication::DecimalSeparator())) + "00";
        return sci.match(s).hasMatch();
    }

    static bool Integer(const QString& s)
    {
        static const QRegularExpression re(QRegularExpression::anchoredPattern("-?[0-9]+"));
        return re.match(s).hasMatch();
    }

    void CheckReadouts()
    {
        static const QRegularExpression focal(QRegularExpression::anchoredPattern("Dist\\. Focal =-?[0-9]+"));
        auto check = [&](const Platform::TLabel* l, bool ok) {
            const QString c = Caption(l);
            if (c == initial_.at(l) || ok)
                return;
            // Set before the locale changed and not since.
            const auto kept = beforeSwitch_.find(l);
            if (kept != beforeSwitch_.end() && kept->second == c)
                return;
            Fault(QString::fromStdString(l->Name()) + " reads '" + c + "'");
        };
        for (const Platform::TLabel* l : {Lens->etSo, Lens->etHo, Elips->Label20, Elips->Label21})
            check(l, Integer(Caption(l)));
        for (const Platform::TLabel* l :
             {Lens->etSi, Lens->etHi, Elips->etS0e, Elips->etS1e, Elips->etS2e, Elips->etS3e, Elips->etS0s,
              Elips->etS1s, Elips->etS2s, Elips->etS3s, Elips->etExR, Elips->etEyR, Elips->etFaseR})
            check(l, FixedForm(Caption(l)));
        check(Lens->btFoco, focal.match(Caption(Lens->btFoco)).hasMatch());
        const QString a = Caption(Elips->etAccion);
        check(Elips->etAccion,
              a == "+ Polarizador --->" || a == "+ Retardador  --->" || a == "+ Polarizador + Retardador ->");
    }

    // --- input ----------------------------------------------------------------

    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool Chance(int percent) { return Uniform(1, 100) <= percent; }

    TForm* AnyForm() { return forms_[static_cast<std::size_t>(Uniform(0, 2))]; }

    // A visible window to send input to (shown first if it was hidden).
    QWindow* Visible(TForm* f)
    {
        if (!WidgetTest::Qt(f)->isVisible()) {
            f->Show();
            Settle();
        }
        return WidgetTest::Qt(f)->windowHandle();
    }

    QPoint Inside(const TForm* f)
    {
        return QPoint(Uniform(0, std::max(0, WidgetTest::Qt(f)->width() - 1)),
                      Uniform(0, std::max(0, WidgetTest::Qt(f)->height() - 1)));
    }

    QPoint Anywhere(const TForm* f)
    {
        if (Chance(15)) // far outside
            return QPoint(Uniform(-200000, 200000), Uniform(-200000, 200000));
        if (Chance(25))
            return QPoint(Uniform(-300, WidgetTest::Qt(f)->width() + 300),
                          Uniform(-300, WidgetTest::Qt(f)->height() + 300));
        return Inside(f);
    }

    static Qt::KeyboardModifiers Modifiers(int bits)
    {
        Qt::KeyboardModifiers m;
        if (bits & 1)
            m |= Qt::ShiftModifier;
        if (bits & 2)
            m |= Qt::ControlModifier;
        if (bits & 4)
            m |= Qt::AltModifier;
        return m;
    }

    // Presses, moves and releases as the window system sends them, wherever
    // the point lies; QTest's record of the buttons held is kept up to date.
    void Mouse(QWindow* w, QEvent::Type type, Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p)
    {
        if (type == QEvent::MouseButtonPress)
            QTestPrivate::qtestMouseButtons |= b;
        else if (type == QEvent::MouseButtonRelease)
            QTestPrivate::qtestMouseButtons &= ~Qt::MouseButtons(b);
        QTest::lastMouseTimestamp += 1;
        qt_handleMouseEvent(w, p, w->mapToGlobal(p), QTestPrivate::qtestMouseButtons, b, type, m,
                            QTest::lastMouseTimestamp);
    }
    void Press(QWindow* w, Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p)
    {
        Mouse(w, QEvent::MouseButtonPress, b, m, p);
    }
    void Release(QWindow* w, Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p)
    {
        Mouse(w, QEvent::MouseButtonRelease, b, m, p);
    }
    void Move(QWindow* w, QPoint p, Qt::KeyboardModifiers m)
    {
        Mouse(w, QEvent::MouseMove, Qt::NoButton, m, p);
    }
    void Click(QWindow* w, Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p)
    {
        Press(w, b, m, p);
        Release(w, b, m, p);
    }
    void ReleaseAll(QWindow* w)
    {
        for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
            if (QTestPrivate::qtestMouseButtons & b)
                Release(w, b, {}, QPoint(1, 1));
    }

    void ClickButton()
    {
        const auto& [form, button] =
            buttons_[static_cast<std::size_t>(Uniform(0, static_cast<int>(buttons_.size()) - 1))];
        QWindow* w = Visible(form);
        const QPoint centre = button->mapTo(WidgetTest::Qt(form), button->rect().center());
        if (!WidgetTest::Qt(form)->rect().contains(centre))
            return;                                         // cut off by a small window: nobody can click it
        QTest::lastMouseTimestamp += Chance(50) ? 1000 : 1; // now and then a double click
        Click(w, Qt::LeftButton, Modifiers(Uniform(0, 7)), centre);
    }

    // A press with one of the 24 button and modifier combinations in turn,
    // moves (some far outside, some with another button or modifier), release.
    void Drag()
    {
        static const Qt::MouseButton kinds[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
        const int combo = static_cast<int>(drags_++ % 24);
        const Qt::MouseButton button = kinds[combo / 8];
        Qt::KeyboardModifiers mods = Modifiers(combo % 8);
        TForm* f = Chance(60) ? static_cast<TForm*>(Lens) : AnyForm();
        QWindow* w = Visible(f);
        QTest::lastMouseTimestamp += 1000;
        Press(w, button, mods, Inside(f));
        const int moves = Uniform(1, 12);
        bool second = false;
        for (int i = 0; i < moves; ++i) {
            if (Chance(10) && !second) {
                second = true;
                Press(w, kinds[Uniform(0, 2)], mods, Anywhere(f));
            }
            if (Chance(10))
                mods = Modifiers(Uniform(0, 7));
            Move(w, Anywhere(f), mods);
        }
        ReleaseAll(w);
    }

    void Hover()
    {
        TForm* f = AnyForm();
        if (!WidgetTest::Qt(f)->isVisible())
            return;
        for (int i = Uniform(1, 5); i > 0; --i)
            Move(WidgetTest::Qt(f)->windowHandle(), Anywhere(f), Modifiers(Uniform(0, 7)));
    }

    QString HostileText()
    {
        const QString sep = QChar(TApplication::DecimalSeparator());
        const QString other = sep == "." ? "," : ".";
        switch (Uniform(0, 15)) {
        case 0:
            return "";
        case 1:
            return QString(Uniform(1, 6), ' ');
        case 2:
            return "abc";
        case 3:
            return "1E400";
        case 4:
            return "1E200";
        case 5:
            return "-0";
        case 6:
            return "1e-320";
        case 7: { // a long digit run, now and then with a point or an exponent
            QString s(Uniform(20, 3000), QChar('0' + Uniform(1, 9)));
            if (Chance(30))
                s.insert(Uniform(0, static_cast<int>(s.size())), sep);
            if (Chance(30))
                s += "e-" + QString::number(Uniform(0, 5000));
            return s;
        }
        case 8: {
            static const char* const odd[] = {"ñ",         "½",    "١٢٣",   "１２", "−5",
                                              "1e\u00a05", "🙂", "0x1p3", "Ⅻ"};
            return QString::fromUtf8(odd[Uniform(0, 8)]);
        }
        case 9:
            return "1" + other + "5";
        case 10:
            return " 12" + sep + "5 ";
        case 11:
            return QString::number(Uniform(-360, 360));
        case 12:
            return QString::number(Uniform(-1000, 1000)) + sep + QString::number(Uniform(0, 99));
        case 13: {
            static const char* const edge[] = {"1e154",  "1e155", "-1e308", "1e-200", "1e308",
                                               "2e-308", "0",     "90",     "45"};
            return edge[Uniform(0, 8)];
        }
        case 14:
            return QString::number(Uniform(0, 3)) + "e" + QString::number(Uniform(-400, 400));
        default:
            return "1";
        }
    }

    void TypeText()
    {
        Platform::TEdit* e = edits_[Uniform(0, static_cast<int>(edits_.size()) - 1)];
        const QString text = HostileText();
        QLineEdit* box = WidgetTest::Qt<QLineEdit>(e);
        if (text.size() <= 12 && Chance(30) && WidgetTest::Qt(Elips)->isVisible()) {
            // Keys into the box: select all, then the characters.
            box->setFocus();
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Backspace);
            for (const QChar ch : text) {
                // QTest spells out ASCII only; other characters come as text.
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
                QApplication::sendEvent(box, &press);
                QApplication::sendEvent(box, &release);
            }
        } else {
            box->setText(text);
        }
    }

    void Experiment()
    {
        TApplication& app = TApplication::Instance();
        switch (Uniform(0, 2)) {
        case 0:
            app.Dispatch([] { Elips->btPolarClick(); });
            break;
        case 1:
            app.Dispatch([] { Elips->btRetardaClick(); });
            break;
        default:
            app.Dispatch([] { Elips->btPolRetClick(); });
            break;
        }
    }

    void Ticks()
    {
        for (int i = Uniform(1, 40); i > 0; --i)
            TApplication::Instance().Dispatch([] { Elips->Timer1Timer(); });
    }

    void Resize()
    {
        TForm* f = AnyForm();
        static const QSize extremes[] = {{1, 1}, {4000, 3000}, {1, 3000}, {4000, 1}, {2, 2}};
        const QSize s = Chance(5) ? extremes[Uniform(0, 4)] : QSize(Uniform(1, 1200), Uniform(1, 900));
        WidgetTest::Qt(f)->resize(s);
    }

    void HideOrShow()
    {
        TForm* f = AnyForm();
        switch (Uniform(0, 2)) {
        case 0:
            WidgetTest::Qt(f)->hide();
            break;
        case 1:
            f->Show();
            break;
        default:
            f->Close(); // the launcher too: without a running loop the quit is a no-op
            break;
        }
    }

    // A key to the window as the window system sends it, now and then with
    // Alt (the buttons' accelerators). Not QTest::keyClick on a window: that
    // runs the event loop with its timers after each key.
    void Keys()
    {
        TForm* f = AnyForm();
        QWindow* w = Visible(f);
        static const std::pair<Qt::Key, const char*> keys[] = {
            {Qt::Key_Tab, "\t"}, {Qt::Key_Space, " "}, {Qt::Key_Return, "\r"},
            {Qt::Key_F, "f"},    {Qt::Key_C, "c"},     {Qt::Key_P, "p"},
            {Qt::Key_R, "r"},    {Qt::Key_S, "s"},     {Qt::Key_Escape, "\x1b"}};
        const auto& [key, text] = keys[Uniform(0, 8)];
        const bool alt = Chance(50);
        const Qt::KeyboardModifiers mods = alt ? Qt::AltModifier : Qt::NoModifier;
        if (alt)
            qt_handleKeyEvent(w, QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier);
        qt_handleKeyEvent(w, QEvent::KeyPress, key, mods, QString::fromLatin1(text));
        qt_handleKeyEvent(w, QEvent::KeyRelease, key, mods, QString::fromLatin1(text));
        if (alt)
            qt_handleKeyEvent(w, QEvent::KeyRelease, Qt::Key_Alt, mods);
    }

    void SwitchLocale()
    {
        const bool comma = TApplication::DecimalSeparator() == '.';
        QLocale::setDefault(comma ? QLocale(QLocale::Spanish, QLocale::Spain) : QLocale::c());
        for (const auto& [label, text] : initial_)
            beforeSwitch_[label] = Caption(label);
    }

    void OneEvent()
    {
        const int pick = Uniform(1, 1000);
        if (pick <= 200)
            ClickButton();
        else if (pick <= 450)
            Drag();
        else if (pick <= 550)
            Hover();
        else if (pick <= 700)
            TypeText();
        else if (pick <= 780)
            Experiment();
        else if (pick <= 880)
            Ticks();
        else if (pick <= 920)
            Resize();
        else if (pick <= 960)
            HideOrShow();
        else if (pick <= 997)
            Keys();
        else
            SwitchLocale();
        if (Chance(20))
            Settle();
    }

    // Back to the designed sizes, both experiment windows shown, '.' locale.
    void Restore()
    {
        QLocale::setDefault(QLocale::c());
        for (TForm* f : forms_) {
            const Platform::TSize designed = f->DesignedSize();
            WidgetTest::Qt(f)->resize(designed.Width - Platform::DesignFrameW,
                                      designed.Height - Platform::DesignFrameH);
            f->Show();
        }
        Settle();
    }

    std::mt19937_64 rng_;
    std::mt19937_64 modalRng_; // apart, so that errors do not shift the input sequence
    uint64_t seed_ = 0;
    long events_ = 0;
    long event_ = 0;
    long drags_ = 0;
    std::vector<TForm*> forms_;
    std::vector<std::pair<TForm*, QAbstractButton*>> buttons_;
    QList<Platform::TEdit*> edits_;
    std::map<const Platform::TLabel*, QString> initial_;
    std::map<const Platform::TLabel*, QString> beforeSwitch_;
    int depth_ = 0;
    long conversionErrors_ = 0, mathErrors_ = 0;
    std::vector<std::string> faults_;
};

std::string Text(const Platform::TLabel* l) { return l->Caption(); }

// The centre of a control's Qt widget in its window's client coordinates.
QPoint Centre(const Platform::TControl* control)
{
    const QWidget* w = WidgetTest::Qt(control);
    if (!w) {
        ADD_FAILURE() << control->Name() << " has no Qt widget";
        return {};
    }
    return w->mapTo(w->window(), w->rect().center());
}

} // namespace

TEST_F(Soak, RandomInputOverAllThreeWindows)
{
    const auto start = std::chrono::steady_clock::now();
    {
        Watchdog dog(seed_, std::chrono::seconds(120));
        for (event_ = 0; event_ < events_ && faults_.empty(); ++event_) {
            dog.Event(event_);
            OneEvent();
            CheckReadouts();
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("soak: %ld events in %.1f s; %ld conversion and %ld floating-point errors reported\n", event_,
                seconds, conversionErrors_, mathErrors_);
    for (const std::string& f : faults_)
        ADD_FAILURE() << f << " (seed " << seed_ << ")";
    ASSERT_TRUE(faults_.empty());
    // The run met the errors it is meant to check.
    EXPECT_GT(conversionErrors_, 0);
    EXPECT_GT(mathErrors_, 0);

    // Afterwards the windows still work. The ellipsometer: linear along x
    // through a quarter-wave plate at 45 degrees, clicked through the window.
    Restore();
    ReleaseAll(WidgetTest::Qt(Elips)->windowHandle());
    const char* const typed[] = {"1", "0", "0", "45", "90", "45"};
    Platform::TEdit* const boxes[] = {Elips->edEx,     Elips->edEy,    Elips->edFase,
                                      Elips->edAngPol, Elips->edRetar, Elips->edAngRet};
    for (int i = 0; i < 6; ++i)
        boxes[i]->SetText(typed[i]);
    const long before = conversionErrors_ + mathErrors_;
    QTest::lastMouseTimestamp += 1000;
    Click(WidgetTest::Qt(Elips)->windowHandle(), Qt::LeftButton, {}, Centre(Elips->btRetarda));
    EXPECT_EQ(conversionErrors_ + mathErrors_, before);
    EXPECT_EQ(Text(Elips->etAccion), "+ Retardador  --->");
    EXPECT_EQ(Text(Elips->etS0s), "    1.00");
    EXPECT_EQ(Text(Elips->etS1s), "    0.00");
    EXPECT_EQ(Text(Elips->etS2s), "    0.00");
    EXPECT_EQ(Text(Elips->etS3s), "    1.00");
    EXPECT_EQ(Text(Elips->etExR), "    0.71");
    EXPECT_EQ(Text(Elips->etEyR), "    0.71");
    EXPECT_EQ(Text(Elips->etFaseR), "   90.00");
    for (int i = 0; i < 10; ++i)
        TApplication::Instance().Dispatch([] { Elips->Timer1Timer(); });
    EXPECT_EQ(Text(Elips->Label20), "9"); // 0.1 * 90
    EXPECT_EQ(Text(Elips->Label21), "592");

    // The lens: reset, focus 100 right of the lens, drag the tip to so = 200,
    // ho = 30 (lens plane x = 402, axis y = 83 at the designed size).
    QWindow* lw = WidgetTest::Qt(Lens)->windowHandle();
    ReleaseAll(lw);
    QTest::lastMouseTimestamp += 1000;
    Click(lw, Qt::LeftButton, {}, Centre(Lens->btReset));
    EXPECT_TRUE(Lens->Bench.AwaitingFocus);
    QTest::lastMouseTimestamp += 1000;
    Press(lw, Qt::LeftButton, {}, QPoint(402 + 100, 120));
    Move(lw, QPoint(402 - 200, 83 - 30), {});
    Release(lw, Qt::LeftButton, {}, QPoint(402 - 200, 83 - 30));
    EXPECT_EQ(Text(Lens->btFoco), "Dist. Focal =100");
    EXPECT_EQ(Text(Lens->etSo), "200");
    EXPECT_EQ(Text(Lens->etSi), "  200.00");
    EXPECT_EQ(Text(Lens->etHo), "30");
    EXPECT_EQ(Text(Lens->etHi), "  -30.00");
    EXPECT_EQ(conversionErrors_ + mathErrors_, before);

    // The launcher still opens a window it hid.
    WidgetTest::Qt(Lens)->hide();
    QTest::lastMouseTimestamp += 1000;
    Click(WidgetTest::Qt(Ppl)->windowHandle(), Qt::LeftButton, {}, Centre(Ppl->sbLente));
    EXPECT_TRUE(WidgetTest::Qt(Lens)->isVisible());
    EXPECT_TRUE(faults_.empty()) << faults_.front();
}
