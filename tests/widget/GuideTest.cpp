// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The teacher's guide (docs/guia.md) against the program: every activity
// table in the guide is read, each row is done on the program's own windows
// (opened from the launcher, mouse presses and drags on the bench, typed
// boxes and clicked buttons in the ellipsometer, Spanish locale), and the
// readouts must be the ones the guide prints. Each lens row is done again by
// the bench's keys: on from the mouse's drag, and from "Reset Datos" on. With OPTICA_GUIDE_PICTURES=DIR
// the window is also saved as DIR/<picture>.png after each activity
// (scripts/guide-pictures.sh).
#include "Lente/Lens.h"
#include "Lente/LensDescription.h"
#include "Lente/LensKeys.h"
#include "Polar/Elips.h"
#include "Test/Ppl.h"
#include "tests/widget/ProgramTest.h"
#include "tests/widget/WidgetTest.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct TActivity {
    QString Kind;    // "lente" or "elipsómetro"
    QString Picture; // file name without .png
    QStringList Header;
    std::vector<QStringList> Rows;
    int Line = 0; // of the marker, for messages
};

// A marker line <!-- comprobado: KIND PICTURE --> and the table that follows it.
std::vector<TActivity> ReadGuide(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    static const QRegularExpression marker(QStringLiteral("^<!-- comprobado: (\\S+) (\\S+) -->$"));
    const auto cells = [](const QString& line) {
        QStringList c = line.trimmed().split('|');
        c.removeFirst();
        c.removeLast();
        for (QString& s : c)
            s = s.trimmed();
        return c;
    };
    std::vector<TActivity> found;
    for (int i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch m = marker.match(lines[i].trimmed());
        if (!m.hasMatch())
            continue;
        TActivity a{m.captured(1), m.captured(2), {}, {}, i + 1};
        int j = i + 1;
        while (j < lines.size() && lines[j].trimmed().isEmpty())
            ++j;
        if (j + 1 < lines.size() && lines[j].trimmed().startsWith('|')) {
            a.Header = cells(lines[j]);
            for (j += 2; j < lines.size() && lines[j].trimmed().startsWith('|'); ++j)
                a.Rows.push_back(cells(lines[j]));
        }
        found.push_back(a);
    }
    return found;
}

std::string Str(const QString& s) { return s.toStdString(); }

// "100 a la derecha de la lente" -> 100, "50 a la izquierda de la lente" -> -50.
bool Across(const QString& text, int& dx)
{
    static const QRegularExpression re(QStringLiteral("^(\\d+) a la (derecha|izquierda) de la lente$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return false;
    dx = m.captured(1).toInt() * (m.captured(2) == QStringLiteral("derecha") ? 1 : -1);
    return true;
}

class Guide : public WidgetTest::ProgramTest {
protected:
    void SetUp() override
    {
        saved = QLocale();
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        WidgetTest::Errors().clear();
    }
    void TearDown() override
    {
        QLocale::setDefault(saved);
        for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton})
            if (QTestPrivate::qtestMouseButtons & b)
                QTest::mouseRelease(WidgetTest::Qt(Lens)->windowHandle(), b, {}, QPoint(700, 300));
        WidgetTest::ProgramTest::TearDown();
    }

    static void Open(Platform::TSpeedButton* button, Platform::TForm* form)
    {
        Ppl->Show();
        WidgetTest::Settle();
        QTest::mouseClick(WidgetTest::Qt(button), Qt::LeftButton);
        WidgetTest::Settle();
        ASSERT_TRUE(WidgetTest::Qt(form)->isVisible());
    }

    static void Picture(const TActivity& a, const Platform::TForm* form)
    {
        QWidget* window = WidgetTest::Qt(form);
        const QByteArray dir = qgetenv("OPTICA_GUIDE_PICTURES");
        if (dir.isEmpty() || a.Picture == QStringLiteral("-")) // "-": a table without a picture
            return;
        const QString path = QDir(QString::fromLocal8Bit(dir)).filePath(a.Picture + ".png");
        EXPECT_TRUE(window->grab().save(path)) << Str(path);
    }

    void Lente(const TActivity& a);
    void Din(const TActivity& a);
    static void MouseRow(const QStringList& row, int& f, int& dx, int& dy);
    // The bench's keys, as a user gives them with the bench focused.
    static void FocusBench();
    static void Key(Qt::Key key, Qt::KeyboardModifiers mods = {}, int times = 1);
    static void Steps(int right, int up);
    void Elipsometro(const TActivity& a);

    QLocale saved;
};

QString Caption(const Platform::TLabel* label) { return QString::fromStdString(label->Caption()); }
std::string Trimmed(const Platform::TLabel* label) { return Str(Caption(label).trimmed()); }

// The bench at the designed size: lens plane x = 402, axis y = 83; presses
// on row 120, clear of the hint.
constexpr int LensX = 402, AxisY = 83, PressY = 120;

// A row's "Se pulsa en" and "Se arrastra la punta a", done with the mouse
// after "Reset Datos"; f, dx, dy: pixels right of the lens and up.
void Guide::MouseRow(const QStringList& row, int& f, int& dx, int& dy)
{
    static const QRegularExpression tip(QStringLiteral(
        "^(\\d+ a la (?:derecha|izquierda) de la lente), (\\d+) por (encima|debajo) del eje$"));
    ASSERT_TRUE(Across(row[0], f));
    const QRegularExpressionMatch m = tip.match(row[1]);
    ASSERT_TRUE(m.hasMatch() && Across(m.captured(1), dx));
    dy = m.captured(2).toInt() * (m.captured(3) == QStringLiteral("encima") ? 1 : -1);

    WidgetTest::Qt<QPushButton>(Lens->btReset)->click();
    QWindow* win = WidgetTest::Qt(Lens)->windowHandle();
    QTest::mousePress(win, Qt::LeftButton, {}, QPoint(LensX + f, PressY));
    WidgetTest::Settle();
    QTest::mouseMove(win, QPoint(LensX + dx, AxisY - dy));
    WidgetTest::Settle();
    QTest::mouseRelease(win, Qt::LeftButton, {}, QPoint(LensX + dx, AxisY - dy));
}

void Guide::Lente(const TActivity& a)
{
    ASSERT_EQ(a.Header,
              QStringList({"Se pulsa en", "Se arrastra la punta a", "Rótulo del foco", "Posicion objeto",
                           "Posicion imagen", "Altura objeto", "Altura imagen"}));
    Open(Ppl->sbLente, Lens);
    ASSERT_EQ(QSize(Lens->ClientWidth(), Lens->ClientHeight()), QSize(787, 334));
    for (const QStringList& row : a.Rows) {
        SCOPED_TRACE(Str(row.join(" | ")));
        ASSERT_EQ(row.size(), a.Header.size());
        int f = 0, dx = 0, dy = 0;
        MouseRow(row, f, dx, dy);
        if (HasFatalFailure())
            return;
        const auto expectRow = [&](const char* how) {
            SCOPED_TRACE(how);
            EXPECT_EQ(Trimmed(Lens->btFoco), Str(row[2]));
            EXPECT_EQ(Trimmed(Lens->etSo), Str(row[3]));
            EXPECT_EQ(Trimmed(Lens->etSi), Str(row[4]));
            EXPECT_EQ(Trimmed(Lens->etHo), Str(row[5]));
            EXPECT_EQ(Trimmed(Lens->etHi), Str(row[6]));
        };
        expectRow("with the mouse");

        // By keys, on from the tip the mouse left: one pixel there and back.
        FocusBench();
        Key(Qt::Key_Right);
        Key(Qt::Key_Left);
        expectRow("keys after the mouse drag");

        // By keys alone after "Reset Datos": the new focus is chosen from the
        // lens plane, the tip dragged on from the focus.
        WidgetTest::Qt<QPushButton>(Lens->btReset)->click();
        FocusBench();
        Steps(f, 0);
        Key(Qt::Key_Return);
        Steps(dx - f, dy);
        expectRow("keys after Reset Datos");
    }
    Picture(a, Lens);
}

// The guide's numbers in the textbook's (DIN) convention, from the
// program's readouts by the guide's mapping (f' = f, s = -so, s' = si, the
// heights as they are, beta the screen reader's magnification), and the
// textbook's relations hold on them.
void Guide::Din(const TActivity& a)
{
    ASSERT_EQ(a.Header, QStringList({"Se pulsa en", "Se arrastra la punta a", "f' (mm)", "s (mm)", "s' (mm)",
                                     "y (mm)", "y' (mm)", "β"}));
    Open(Ppl->sbLente, Lens);
    static const QRegularExpression focal(QStringLiteral("^Dist\\. Focal =(-?\\d+)$"));
    static const QRegularExpression magnification(QStringLiteral("Aumento (-?\\d+,\\d\\d)\\."));
    const auto number = [](const QString& text) { return QString(text).replace(',', '.').toDouble(); };
    for (const QStringList& row : a.Rows) {
        SCOPED_TRACE(Str(row.join(" | ")));
        ASSERT_EQ(row.size(), a.Header.size());
        int f = 0, dx = 0, dy = 0;
        MouseRow(row, f, dx, dy);
        if (HasFatalFailure())
            return;
        const QRegularExpressionMatch fm = focal.match(Caption(Lens->btFoco).trimmed());
        ASSERT_TRUE(fm.hasMatch()) << Trimmed(Lens->btFoco);
        EXPECT_EQ(Str(fm.captured(1)), Str(row[2]));
        EXPECT_EQ(std::to_string(-std::stoi(Trimmed(Lens->etSo))), Str(row[3]));
        EXPECT_EQ(Trimmed(Lens->etSi), Str(row[4]));
        EXPECT_EQ(Trimmed(Lens->etHo), Str(row[5]));
        EXPECT_EQ(Trimmed(Lens->etHi), Str(row[6]));
        const QString said =
            QString::fromStdString(DescribeBench(Lens->Bench, Lens->BenchDrawn, Lens->ObjectTip, ','));
        const QRegularExpressionMatch bm = magnification.match(said);
        ASSERT_TRUE(bm.hasMatch()) << Str(said);
        EXPECT_EQ(Str(bm.captured(1)), Str(row[7]));

        const double fp = number(row[2]), sv = number(row[3]), sp = number(row[4]);
        const double y = number(row[5]), yp = number(row[6]), beta = number(row[7]);
        EXPECT_NEAR(1 / sp - 1 / sv, 1 / fp, 1e-5) << "1/s' - 1/s = 1/f'";
        EXPECT_NEAR(beta, sp / sv, 0.005) << "beta = s'/s";
        EXPECT_NEAR(yp, beta * y, 0.01) << "y' = beta y";
    }
}

void Guide::FocusBench()
{
    QWidget* window = WidgetTest::Qt(Lens);
    // The offscreen platform keeps a window shown again as its focus window,
    // though Qt Widgets dropped it as the active one on the hide: the
    // launcher first, then the lens window, as a user's clicks would.
    for (QWidget* w : {static_cast<QWidget*>(WidgetTest::Qt(Ppl)), window}) {
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    // Tab goes round "Regresa", "Reset Datos" and the bench.
    for (int i = 0; i < 3 && !WidgetTest::Qt(Lens->BenchKeys)->hasFocus(); ++i)
        Key(Qt::Key_Tab);
    ASSERT_TRUE(WidgetTest::Qt(Lens->BenchKeys)->hasFocus())
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none")
        << " active=" << window->isActiveWindow();
}

void Guide::Key(Qt::Key key, Qt::KeyboardModifiers mods, int times)
{
    QWindow* window = WidgetTest::Qt(Lens)->windowHandle();
    for (int i = 0; i < times; ++i) {
        qt_handleKeyEvent(window, QEvent::KeyPress, key, mods);
        qt_handleKeyEvent(window, QEvent::KeyRelease, key, mods);
    }
    WidgetTest::Settle();
}

// The guide's way: tens with Shift, then single pixels (right and up positive).
void Guide::Steps(int right, int up)
{
    const auto along = [](int n, Qt::Key plus, Qt::Key minus) {
        const Qt::Key key = n >= 0 ? plus : minus;
        Key(key, Qt::ShiftModifier, std::abs(n) / 10);
        Key(key, {}, std::abs(n) % 10);
    };
    along(right, Qt::Key_Right, Qt::Key_Left);
    along(up, Qt::Key_Up, Qt::Key_Down);
}

void Guide::Elipsometro(const TActivity& a)
{
    ASSERT_EQ(a.Header, QStringList({"Botón", "Ex", "Ey", "Fase", "Polarizador", "Retardo",
                                     "Angulo de la placa", "Stokes entrada", "Stokes salida", "Ex resultante",
                                     "Ey resultante", "Fase resultante"}));
    Open(Ppl->sbPolar, Elips);
    for (const QStringList& row : a.Rows) {
        SCOPED_TRACE(Str(row.join(" | ")));
        ASSERT_EQ(row.size(), a.Header.size());
        Platform::TButton* button = row[0] == QStringLiteral("Solo Polarizador")           ? Elips->btPolar
                                    : row[0] == QStringLiteral("Solo Retardador")          ? Elips->btRetarda
                                    : row[0] == QStringLiteral("Polarizador y Retardador") ? Elips->btPolRet
                                                                                           : nullptr;
        ASSERT_NE(button, nullptr);
        Platform::TEdit* edits[] = {Elips->edEx,     Elips->edEy,    Elips->edFase,
                                    Elips->edAngPol, Elips->edRetar, Elips->edAngRet};
        for (int i = 0; i < 6; ++i)
            WidgetTest::Qt<QLineEdit>(edits[i])->setText(row[1 + i]);
        QTest::mouseClick(WidgetTest::Qt(button), Qt::LeftButton);
        WidgetTest::Settle();
        ASSERT_TRUE(WidgetTest::Errors().empty()) << Str(WidgetTest::Errors().front());
        const auto vector = [](std::initializer_list<Platform::TLabel*> labels) {
            QStringList parts;
            for (const Platform::TLabel* l : labels)
                parts << Caption(l).trimmed();
            return Str(parts.join(' '));
        };
        EXPECT_EQ(vector({Elips->etS0e, Elips->etS1e, Elips->etS2e, Elips->etS3e}), Str(row[7]));
        EXPECT_EQ(vector({Elips->etS0s, Elips->etS1s, Elips->etS2s, Elips->etS3s}), Str(row[8]));
        EXPECT_EQ(Trimmed(Elips->etExR), Str(row[9]));
        EXPECT_EQ(Trimmed(Elips->etEyR), Str(row[10]));
        EXPECT_EQ(Trimmed(Elips->etFaseR), Str(row[11]));
    }
    // A full turn of the field (t from 0 to 2) traces both ellipses.
    for (int i = 0; i < 200; ++i)
        Elips->Timer1Timer();
    Picture(a, Elips);
}

TEST_F(Guide, EveryActivityGivesTheReadoutsTheGuidePrints)
{
    const std::vector<TActivity> activities = ReadGuide(QStringLiteral(OPTICA_GUIDE));
    ASSERT_GE(activities.size(), 6u) << OPTICA_GUIDE;
    for (const TActivity& a : activities) {
        SCOPED_TRACE("docs/guia.md line " + std::to_string(a.Line) + ", " + Str(a.Picture));
        ASSERT_FALSE(a.Rows.empty());
        if (a.Kind == QStringLiteral("lente"))
            Lente(a);
        else if (a.Kind == QStringLiteral("din"))
            Din(a);
        else if (a.Kind == QString::fromUtf8("elipsómetro"))
            Elipsometro(a);
        else
            ADD_FAILURE() << "unknown kind " << Str(a.Kind);
        WidgetTest::Qt(Lens)->hide();
        WidgetTest::Qt(Elips)->hide();
    }
}

QString GuideText()
{
    QFile file(QStringLiteral(OPTICA_GUIDE));
    return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()) : QString();
}

// The keys the guide spells out for the first row of activity 1 give that row.
TEST_F(Guide, TheKeysItSpellsOutGiveTheRowTheyStandFor)
{
    const QString text = GuideText().simplified();
    static const QRegularExpression sentence(
        QString::fromUtf8("se hace con «Reset Datos», (.*?) \\(la punta"));
    const QRegularExpressionMatch m = sentence.match(text);
    ASSERT_TRUE(m.hasMatch());
    const std::vector<TActivity> activities = ReadGuide(QStringLiteral(OPTICA_GUIDE));
    const auto first = std::find_if(activities.begin(), activities.end(), [](const TActivity& a) {
        return a.Picture == QStringLiteral("lente-mas-alla-de-2f");
    });
    ASSERT_NE(first, activities.end());
    const QStringList& row = first->Rows.at(0);

    Open(Ppl->sbLente, Lens);
    WidgetTest::Qt<QPushButton>(Lens->btReset)->click();
    FocusBench();
    static const QRegularExpression step(QString::fromUtf8("(\\d+) veces Mayúsculas\\+([→←↑↓])|Intro"));
    int keys = 0;
    for (QRegularExpressionMatchIterator it = step.globalMatch(m.captured(1)); it.hasNext(); ++keys) {
        const QRegularExpressionMatch k = it.next();
        if (k.captured(0) == QStringLiteral("Intro")) {
            Key(Qt::Key_Return);
            continue;
        }
        const QString arrow = k.captured(2);
        const Qt::Key key = arrow == QString::fromUtf8("→")   ? Qt::Key_Right
                            : arrow == QString::fromUtf8("←") ? Qt::Key_Left
                            : arrow == QString::fromUtf8("↑") ? Qt::Key_Up
                                                              : Qt::Key_Down;
        Key(key, Qt::ShiftModifier, k.captured(1).toInt());
    }
    EXPECT_EQ(keys, 4) << Str(m.captured(1));
    EXPECT_EQ(Trimmed(Lens->btFoco), Str(row[2]));
    EXPECT_EQ(Trimmed(Lens->etSo), Str(row[3]));
    EXPECT_EQ(Trimmed(Lens->etSi), Str(row[4]));
    EXPECT_EQ(Trimmed(Lens->etHo), Str(row[5]));
    EXPECT_EQ(Trimmed(Lens->etHi), Str(row[6]));
}

// With the object at the focus the guide quotes what the screen reader says.
TEST_F(Guide, QuotesTheScreenReaderWithTheObjectAtTheFocus)
{
    Open(Ppl->sbLente, Lens);
    int f = 0, dx = 0, dy = 0;
    MouseRow({"100 a la derecha de la lente", "100 a la izquierda de la lente, 40 por encima del eje"}, f, dx,
             dy);
    const QString said =
        QString::fromStdString(DescribeBench(Lens->Bench, Lens->BenchDrawn, Lens->ObjectTip, ','));
    QString quoted;
    for (const QString& part : said.split(QStringLiteral(". ")))
        if (part.contains(QStringLiteral("infinito")))
            quoted = part.endsWith('.') ? part : part + '.';
    ASSERT_FALSE(quoted.isEmpty()) << Str(said);
    EXPECT_TRUE(GuideText().simplified().contains(QString::fromUtf8("«") + quoted + QString::fromUtf8("»")))
        << Str(quoted);
}

// Each activity's picture is the one the guide shows.
TEST(GuideText, ShowsThePictureOfEachActivity)
{
    QFile file(QStringLiteral(OPTICA_GUIDE));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(file.readAll());
    for (const TActivity& a : ReadGuide(QStringLiteral(OPTICA_GUIDE))) {
        if (a.Picture == QStringLiteral("-"))
            continue;
        const QString image = "guia/" + a.Picture + ".png";
        EXPECT_TRUE(text.contains("](" + image + ")")) << Str(image);
        EXPECT_TRUE(QFile::exists(QFileInfo(file).dir().filePath(image))) << Str(image);
    }
}

} // namespace
