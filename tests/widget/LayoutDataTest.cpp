// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The window layouts and button pictures as compiled into the binary: every
// text, position, size, font, handler name and the resulting focus chain.
// Fonts and the focus chain as the layout reader resolves them.
#include "Platform/Layout.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

// Readable failure messages: texts in quotes, JSON as JSON.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
void PrintTo(const QStringList& list, std::ostream* os) { *os << list.join(", ").toStdString(); }
void PrintTo(const QJsonObject& object, std::ostream* os)
{
    *os << QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}
void PrintTo(const QJsonValue& value, std::ostream* os)
{
    *os << QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).toStdString();
}

namespace Platform {
void PrintTo(const TFontSpec& f, std::ostream* os)
{
    *os << '{' << f.Name << ", " << f.Size << (f.Bold ? ", bold" : "") << ", #" << std::hex << f.Color
        << std::dec << '}';
}
} // namespace Platform

namespace {

constexpr Platform::TColor kBlack = 0x000000, kRed = 0xFF0000;

// QImage wants a GUI application object for its image formats.
class GuiEnvironment : public testing::Environment {
public:
    void SetUp() override { app_ = std::make_unique<QGuiApplication>(argc_, argv_); }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char arg0_[16] = "layout_data";
    char* argv_[2] = {arg0_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};
[[maybe_unused]] testing::Environment* const guiEnvironment =
    testing::AddGlobalTestEnvironment(new GuiEnvironment);

std::string Source(const QString& window) { return ":/layouts/" + window.toStdString() + ".json"; }

QJsonObject LoadLayout(const QString& window)
{
    const std::string text = Platform::LayoutText(Source(window));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError)
        << window.toStdString() << ": " << error.errorString().toStdString() << " at " << error.offset;
    EXPECT_TRUE(doc.isObject()) << window.toStdString();
    return doc.object();
}

Platform::TLayout ReadLayout(const QString& window)
{
    const std::string source = Source(window);
    return Platform::ReadLayout(Platform::LayoutText(source), source);
}

// The reader's control of that name, at any depth.
const Platform::TControlSpec* ControlOf(const std::vector<Platform::TControlSpec>& controls,
                                        const QString& name)
{
    for (const Platform::TControlSpec& c : controls) {
        if (QString::fromStdString(c.Name) == name)
            return &c;
        if (const Platform::TControlSpec* inner = ControlOf(c.Controls, name))
            return inner;
    }
    return nullptr;
}

struct Found {
    QJsonObject control;
    QString parent;           // empty for the window itself
    Platform::TFontSpec font; // as the reader resolves it
};

void Collect(const QJsonArray& controls, const QString& parent, const Platform::TLayout& layout,
             std::vector<Found>& out)
{
    for (const QJsonValue& value : controls) {
        const QJsonObject control = value.toObject();
        const QString name = control["name"].toString();
        const Platform::TControlSpec* read = ControlOf(layout.Controls, name);
        EXPECT_NE(read, nullptr) << name.toStdString();
        out.push_back({control, parent, read ? read->Font : Platform::TFontSpec{}});
        Collect(control["controls"].toArray(), name, layout, out);
    }
}

std::vector<Found> AllControls(const QString& window)
{
    std::vector<Found> out;
    Collect(LoadLayout(window)["controls"].toArray(), QString(), ReadLayout(window), out);
    return out;
}

std::optional<Found> FindControl(const QString& window, const QString& name)
{
    for (const Found& found : AllControls(window))
        if (found.control["name"].toString() == name)
            return found;
    return std::nullopt;
}

std::string Str(const QString& s) { return s.toStdString(); }

TEST(LayoutData, WindowFrames)
{
    struct Row {
        const char* window;
        const char* className;
        const char* caption;
        int width, height;
        const char* fontName;
        int fontSize;
    };
    const Row rows[] = {
        {"Ppl", "TPpl", "Simulaci\u00f3n de experimentos    ZOLT  1999", 435, 300, "Arial", 16},
        {"Lens", "TLens", "Lens", 795, 361, "MS Sans Serif", 11},
        {"Elips", "TElips", "Simulaci\u00f3n de Elips\u00f3metro     ZOLT Ver. 2002", 666, 592,
         "MS Sans Serif", 11},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.window);
        const Platform::TLayout layout = ReadLayout(row.window);
        EXPECT_EQ(layout.Name, row.window);
        EXPECT_EQ(layout.Class, row.className);
        EXPECT_EQ(layout.Caption, row.caption);
        EXPECT_EQ(layout.Designed, (Platform::TSize{row.width, row.height}));
        EXPECT_EQ(layout.Font, (Platform::TFontSpec{row.fontName, row.fontSize, false, kBlack}));
    }
    // One composed character for each accent, so a title compares equal to typed text.
    EXPECT_EQ(LoadLayout("Elips")["caption"].toString().count(QChar(0x00f3)), 2);
}

TEST(LayoutData, WindowHandlers)
{
    struct Row {
        const char* window;
        QJsonObject events;
    };
    const Row rows[] = {
        {"Ppl", QJsonObject{}},
        {"Lens", QJsonObject{{"OnCreate", "FormCreate"},
                             {"OnMouseDown", "FormMouseDown"},
                             {"OnMouseMove", "FormMouseMove"}}},
        {"Elips", QJsonObject{{"OnCreate", "FormCreate"}, {"OnClose", "FormClose"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.window);
        EXPECT_EQ(LoadLayout(row.window)["events"].toObject(), row.events);
    }
}

constexpr int kNone = -1;

struct ControlRow {
    const char* window;
    const char* name;
    const char* kind;
    const char* parent; // "" for the window's client area
    int left, top;
    int width, height;   // kNone for labels and timers, which carry no size
    const char* content; // caption, or the text of an edit box; nullptr when it has none
    const char* fontName;
    int fontSize;
    bool bold;
    Platform::TColor fontColor;
    const char* event; // nullptr when the control has no handler
    const char* handler;
};

// clang-format off
const ControlRow kControls[] = {
    {"Ppl", "sbLente", "SpeedButton", "", 32, 24, 97, 65, nullptr, "Arial", 16, false, kBlack, "OnClick", "sbLenteClick"},
    {"Ppl", "sbPolar", "SpeedButton", "", 160, 24, 97, 65, nullptr, "Arial", 16, false, kBlack, "OnClick", "sbPolarClick"},
    {"Ppl", "Button1", "Button", "", 320, 208, 89, 33, "&Fin", "Arial", 16, true, kRed, "OnClick", "Button1Click"},

    {"Lens", "btFoco", "Label", "", 48, 176, kNone, kNone, "Presiona el raton para definir la distancia focal", "Arial", 16, false, kBlack, nullptr, nullptr},
    {"Lens", "Label9", "Label", "", 48, 208, kNone, kNone, "Posicion objeto", "Arial", 16, false, kBlack, nullptr, nullptr},
    {"Lens", "etSo", "Label", "", 224, 208, kNone, kNone, "etSo", "Arial", 16, false, kBlack, nullptr, nullptr},
    {"Lens", "Label10", "Label", "", 48, 232, kNone, kNone, "Posicion imagen", "Arial", 16, false, kBlack, nullptr, nullptr},
    {"Lens", "etSi", "Label", "", 224, 232, kNone, kNone, "etSi", "Arial", 16, false, kBlack, nullptr, nullptr},
    {"Lens", "Label11", "Label", "", 48, 256, kNone, kNone, "Altura objeto", "Arial", 16, false, kBlack, nullptr, nullptr},
    {"Lens", "etHo", "Label", "", 224, 256, kNone, kNone, "etHo", "Arial", 16, false, kBlack, nullptr, nullptr},
    {"Lens", "Label12", "Label", "", 48, 280, kNone, kNone, "Altura imagen", "Arial", 16, false, kBlack, nullptr, nullptr},
    {"Lens", "etHi", "Label", "", 224, 280, kNone, kNone, "etHi", "Arial", 16, false, kBlack, nullptr, nullptr},
    {"Lens", "Shape1", "Shape", "", 478, 8, 1, 153, nullptr, "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Lens", "Shape2", "Shape", "", 240, 80, 233, 9, nullptr, "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Lens", "Shape3", "Shape", "", 488, 80, 233, 9, nullptr, "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Lens", "Label1", "Label", "", 328, 40, kNone, kNone, "Foco (-)", "Arial", 19, false, kBlack, nullptr, nullptr},
    {"Lens", "Label2", "Label", "", 552, 40, kNone, kNone, "Foco (+)", "Arial", 19, false, kBlack, nullptr, nullptr},
    {"Lens", "btReset", "Button", "", 464, 256, 107, 25, "Reset Datos", "Arial", 15, false, kBlack, "OnClick", "btResetClick"},
    {"Lens", "Button1", "Button", "", 600, 256, 97, 25, "&Regresa", "Arial", 15, false, kBlack, "OnClick", "Button1Click"},

    {"Elips", "GroupBox1", "GroupBox", "", 8, 16, 153, 105, "Campo incidente", "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Elips", "Label1", "Label", "GroupBox1", 16, 16, kNone, kNone, "Ex", "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Elips", "edEx", "Edit", "GroupBox1", 56, 16, 40, 21, "1", "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Elips", "Label2", "Label", "GroupBox1", 16, 40, kNone, kNone, "Ey", "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Elips", "edEy", "Edit", "GroupBox1", 56, 40, 40, 21, "1", "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Elips", "Label3", "Label", "GroupBox1", 16, 64, kNone, kNone, "Fase", "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Elips", "edFase", "Edit", "GroupBox1", 56, 64, 40, 21, "0", "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Elips", "Label4", "Label", "GroupBox1", 113, 72, kNone, kNone, "grados", "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Elips", "GroupBox2", "GroupBox", "", 176, 16, 137, 81, "Polarizador", "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Elips", "Label5", "Label", "GroupBox2", 9, 24, kNone, kNone, "Angulo respecto a eje X", "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Elips", "edAngPol", "Edit", "GroupBox2", 16, 48, 40, 21, "45", "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Elips", "Label6", "Label", "GroupBox2", 77, 48, kNone, kNone, "grados", "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Elips", "GroupBox3", "GroupBox", "", 328, 16, 145, 81, "Placa retardadora", "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Elips", "Label7", "Label", "GroupBox3", 8, 24, kNone, kNone, "Retardo", "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Elips", "edRetar", "Edit", "GroupBox3", 56, 24, 40, 21, "90", "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Elips", "Label8", "Label", "GroupBox3", 104, 24, kNone, kNone, "grados", "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Elips", "Label9", "Label", "GroupBox3", 8, 48, kNone, kNone, "Angulo ", "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Elips", "edAngRet", "Edit", "GroupBox3", 56, 48, 40, 21, "90", "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Elips", "Label10", "Label", "GroupBox3", 104, 48, kNone, kNone, "grados", "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Elips", "btPolar", "Button", "", 200, 104, 97, 25, "Solo Polarizador", "MS Sans Serif", 11, false, kBlack, "OnClick", "btPolarClick"},
    {"Elips", "btRetarda", "Button", "", 360, 104, 97, 25, "Solo Retardador", "MS Sans Serif", 11, false, kBlack, "OnClick", "btRetardaClick"},
    {"Elips", "GroupBox4", "GroupBox", "", 496, 24, 153, 105, "Vector resultante", "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Elips", "Label11", "Label", "GroupBox4", 16, 16, kNone, kNone, "Ex", "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Elips", "Label12", "Label", "GroupBox4", 16, 40, kNone, kNone, "Ey", "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Elips", "Label13", "Label", "GroupBox4", 16, 64, kNone, kNone, "Fase", "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Elips", "etExR", "Label", "GroupBox4", 56, 16, kNone, kNone, "etExR", "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Elips", "etEyR", "Label", "GroupBox4", 56, 40, kNone, kNone, "etEyR", "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Elips", "etFaseR", "Label", "GroupBox4", 56, 64, kNone, kNone, "etFaseR", "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Elips", "Label14", "Label", "GroupBox4", 105, 64, kNone, kNone, "grados", "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Elips", "GroupBox5", "GroupBox", "", 32, 136, 97, 105, "Stokes entrada", "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Elips", "Label15", "Label", "GroupBox5", 16, 24, kNone, kNone, "S0", "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Elips", "Label17", "Label", "GroupBox5", 16, 40, kNone, kNone, "S1", "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Elips", "Label18", "Label", "GroupBox5", 16, 56, kNone, kNone, "S2", "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Elips", "Label19", "Label", "GroupBox5", 16, 72, kNone, kNone, "S3", "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Elips", "etS0e", "Label", "GroupBox5", 48, 24, kNone, kNone, "0", "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Elips", "etS1e", "Label", "GroupBox5", 48, 40, kNone, kNone, "0", "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Elips", "etS2e", "Label", "GroupBox5", 48, 56, kNone, kNone, "0", "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Elips", "etS3e", "Label", "GroupBox5", 48, 72, kNone, kNone, "0", "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Elips", "GroupBox6", "GroupBox", "", 528, 136, 105, 105, "Stokes salida", "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Elips", "Label23", "Label", "GroupBox6", 16, 24, kNone, kNone, "S0", "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Elips", "Label24", "Label", "GroupBox6", 16, 40, kNone, kNone, "S1", "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Elips", "Label25", "Label", "GroupBox6", 16, 56, kNone, kNone, "S2", "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Elips", "Label26", "Label", "GroupBox6", 16, 72, kNone, kNone, "S3", "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Elips", "etS0s", "Label", "GroupBox6", 48, 24, kNone, kNone, "0", "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Elips", "etS1s", "Label", "GroupBox6", 48, 40, kNone, kNone, "0", "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Elips", "etS2s", "Label", "GroupBox6", 48, 56, kNone, kNone, "0", "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Elips", "etS3s", "Label", "GroupBox6", 48, 72, kNone, kNone, "0", "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Elips", "btPolRet", "Button", "", 264, 136, 145, 25, "Polarizador y Retardador", "MS Sans Serif", 11, false, kBlack, "OnClick", "btPolRetClick"},
    {"Elips", "Label20", "Label", "", 152, 160, kNone, kNone, "Label20", "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Elips", "Label21", "Label", "", 152, 184, kNone, kNone, "Label21", "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Elips", "Button1", "Button", "", 280, 192, 99, 41, "&Regresa", "MS Sans Serif", 19, false, kRed, "OnClick", "Button1Click"},
    {"Elips", "Label22", "Label", "", 185, 296, kNone, kNone, "<-- Campo incidente", "MS Sans Serif", 16, false, kBlack, nullptr, nullptr},
    {"Elips", "etAccion", "Label", "", 249, 320, kNone, kNone, "y", "MS Sans Serif", 16, false, kBlack, nullptr, nullptr},
    {"Elips", "Label16", "Label", "", 288, 400, kNone, kNone, "Analizador rotante", "MS Sans Serif", 11, false, kBlack, nullptr, nullptr},
    {"Elips", "Timer1", "Timer", "", kNone, kNone, kNone, kNone, nullptr, "MS Sans Serif", 11, false, kBlack, "OnTimer", "Timer1Timer"},
};
// clang-format on

TEST(LayoutData, ControlsMatchTheirTables)
{
    for (const ControlRow& row : kControls) {
        SCOPED_TRACE(std::string(row.window) + "." + row.name);
        const std::optional<Found> found = FindControl(row.window, row.name);
        ASSERT_TRUE(found.has_value());
        const QJsonObject& c = found->control;
        EXPECT_EQ(Str(c["kind"].toString()), row.kind);
        EXPECT_EQ(Str(found->parent), row.parent);

        for (const auto& [key, expected] :
             {std::pair{"left", row.left}, {"top", row.top}, {"width", row.width}, {"height", row.height}}) {
            if (expected == kNone) {
                EXPECT_FALSE(c.contains(key)) << key;
            } else {
                EXPECT_TRUE(c[key].isDouble()) << key;
                EXPECT_EQ(c[key].toInt(kNone), expected) << key;
            }
        }

        const bool isEdit = QString(row.kind) == "Edit";
        const char* contentKey = isEdit ? "text" : "caption";
        const char* otherKey = isEdit ? "caption" : "text";
        EXPECT_FALSE(c.contains(otherKey));
        if (row.content) {
            EXPECT_EQ(c[contentKey].toString(), QString::fromUtf8(row.content));
        } else {
            EXPECT_FALSE(c.contains(contentKey));
        }

        EXPECT_EQ(found->font, (Platform::TFontSpec{row.fontName, row.fontSize, row.bold, row.fontColor}));

        const QJsonObject events = c["events"].toObject();
        if (row.event) {
            EXPECT_EQ(events, (QJsonObject{{row.event, row.handler}}));
        } else {
            EXPECT_TRUE(events.isEmpty());
        }
    }

    // Nothing in a window beyond what the tables list.
    for (const char* window : {"Ppl", "Lens", "Elips"}) {
        SCOPED_TRACE(window);
        QStringList missing;
        for (const Found& found : AllControls(window)) {
            const QString name = found.control["name"].toString();
            const bool listed =
                std::any_of(std::begin(kControls), std::end(kControls), [&](const ControlRow& r) {
                    return QString(r.window) == window && name == r.name;
                });
            if (!listed)
                missing << name;
        }
        EXPECT_TRUE(missing.isEmpty()) << Str(missing.join(", "));
    }
}

TEST(LayoutData, KindSpecificKeys)
{
    struct Row {
        const char* window;
        const char* name;
        const char* key;
        QJsonValue expected;
    };
    const Row rows[] = {
        {"Ppl", "sbLente", "picture", ":/pictures/lente.png"},
        {"Ppl", "sbPolar", "picture", ":/pictures/polar.png"},
        {"Lens", "Shape1", "brush", "white"},
        {"Lens", "Shape1", "pen", "black"},
        {"Lens", "Shape2", "brush", "white"},
        {"Lens", "Shape2", "pen", "black"},
        {"Lens", "Shape3", "brush", "white"},
        {"Lens", "Shape3", "pen", "black"},
        {"Elips", "Timer1", "interval", 100},
        {"Elips", "Timer1", "enabled", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.window) + "." + row.name + "." + row.key);
        const std::optional<Found> found = FindControl(row.window, row.name);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->control[row.key], row.expected);
    }
}

TEST(LayoutData, FocusOrder)
{
    struct Row {
        const char* window;
        QStringList order;
    };
    const Row rows[] = {
        {"Ppl", {"Button1"}},
        {"Lens", {"Button1", "btReset"}},
        {"Elips",
         {"edEx", "edEy", "edFase", "edAngPol", "edAngRet", "edRetar", "btPolar", "btRetarda", "Button1",
          "btPolRet"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.window);
        QStringList order;
        for (const std::string& name : ReadLayout(row.window).FocusChain)
            order << QString::fromStdString(name);
        EXPECT_EQ(order, row.order);

        // tabOrder belongs to what can hold the focus, and no two siblings share one.
        std::vector<std::pair<QString, QSet<int>>> seen; // parent -> tab orders used
        for (const Found& found : AllControls(row.window)) {
            const QString kind = found.control["kind"].toString();
            const QString name = found.control["name"].toString();
            const bool focusable = kind == "Edit" || kind == "Button" || kind == "GroupBox";
            EXPECT_EQ(found.control.contains("tabOrder"), focusable) << Str(name);
            if (!focusable)
                continue;
            auto it = std::find_if(seen.begin(), seen.end(),
                                   [&](const auto& p) { return p.first == found.parent; });
            if (it == seen.end())
                it = seen.insert(seen.end(), {found.parent, {}});
            const int tab = found.control["tabOrder"].toInt(kNone);
            EXPECT_FALSE(it->second.contains(tab)) << Str(name) << " repeats tabOrder " << tab;
            it->second.insert(tab);
        }
    }
}

TEST(LayoutData, NamesAreUniqueWithinAWindow)
{
    for (const char* window : {"Ppl", "Lens", "Elips"}) {
        SCOPED_TRACE(window);
        QSet<QString> names{window};
        for (const Found& found : AllControls(window)) {
            const QString name = found.control["name"].toString();
            EXPECT_FALSE(name.isEmpty());
            EXPECT_FALSE(names.contains(name)) << Str(name) << " used twice";
            names.insert(name);
        }
    }
}

TEST(LayoutData, PicturesLoadWithTheirSizeAndDepth)
{
    struct Row {
        const char* path;
        int width, height;
        bool indexed;
        std::vector<QRgb> colours; // drawn in these exact colours somewhere
    };
    const Row rows[] = {
        {":/pictures/lente.png", 74, 57, false, {qRgb(255, 0, 0), qRgb(0, 128, 0), qRgb(0, 0, 255)}},
        {":/pictures/polar.png", 86, 59, true, {qRgb(255, 0, 0), qRgb(0, 0, 0), qRgb(0, 0, 255)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        const QImage image(row.path);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(row.width, row.height));
        EXPECT_FALSE(image.hasAlphaChannel());
        if (row.indexed) {
            EXPECT_EQ(image.format(), QImage::Format_Indexed8);
            EXPECT_GT(image.colorCount(), 0);
            EXPECT_LE(image.colorCount(), 256);
        } else {
            EXPECT_TRUE(image.format() == QImage::Format_RGB888 || image.format() == QImage::Format_RGB32)
                << "format " << image.format();
        }
        QSet<QRgb> present;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                present.insert(image.pixel(x, y) | 0xff000000u);
        for (QRgb colour : row.colours)
            EXPECT_TRUE(present.contains(colour)) << std::hex << colour;
    }
}

} // namespace
