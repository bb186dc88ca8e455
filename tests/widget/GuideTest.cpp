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
        if (dir.isEmpty())
            return;
        const QString path = QDir(QString::fromLocal8Bit(dir)).filePath(a.Picture + ".png");
        EXPECT_TRUE(window->grab().save(path)) << Str(path);
    }

    void Lente(const TActivity& a);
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

void Guide::Lente(const TActivity& a)
{
    ASSERT_EQ(a.Header,
              QStringList({"Se pulsa en", "Se arrastra la punta a", "Rótulo del foco", "Posicion objeto",
                           "Posicion imagen", "Altura objeto", "Altura imagen"}));
    Open(Ppl->sbLente, Lens);
    ASSERT_EQ(QSize(Lens->ClientWidth(), Lens->ClientHeight()), QSize(787, 334));
    static const QRegularExpression tip(QStringLiteral(
        "^(\\d+ a la (?:derecha|izquierda) de la lente), (\\d+) por (encima|debajo) del eje$"));
    for (const QStringList& row : a.Rows) {
        SCOPED_TRACE(Str(row.join(" | ")));
        ASSERT_EQ(row.size(), a.Header.size());
        int f = 0, dx = 0;
        ASSERT_TRUE(Across(row[0], f));
        const QRegularExpressionMatch m = tip.match(row[1]);
        ASSERT_TRUE(m.hasMatch() && Across(m.captured(1), dx));
        const int dy = m.captured(2).toInt() * (m.captured(3) == QStringLiteral("encima") ? 1 : -1);

        WidgetTest::Qt<QPushButton>(Lens->btReset)->click();
        QWindow* win = WidgetTest::Qt(Lens)->windowHandle();
        QTest::mousePress(win, Qt::LeftButton, {}, QPoint(LensX + f, PressY));
        WidgetTest::Settle();
        QTest::mouseMove(win, QPoint(LensX + dx, AxisY - dy));
        WidgetTest::Settle();
        QTest::mouseRelease(win, Qt::LeftButton, {}, QPoint(LensX + dx, AxisY - dy));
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
        else if (a.Kind == QString::fromUtf8("elipsómetro"))
            Elipsometro(a);
        else
            ADD_FAILURE() << "unknown kind " << Str(a.Kind);
        WidgetTest::Qt(Lens)->hide();
        WidgetTest::Qt(Elips)->hide();
    }
}

// Each activity's picture is the one the guide shows.
TEST(GuideText, ShowsThePictureOfEachActivity)
{
    QFile file(QStringLiteral(OPTICA_GUIDE));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(file.readAll());
    for (const TActivity& a : ReadGuide(QStringLiteral(OPTICA_GUIDE))) {
        const QString image = "guia/" + a.Picture + ".png";
        EXPECT_TRUE(text.contains("](" + image + ")")) << Str(image);
        EXPECT_TRUE(QFile::exists(QFileInfo(file).dir().filePath(image))) << Str(image);
    }
}

} // namespace
