// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The layout reader, without Qt: the three windows' layouts as compiled in,
// fonts and focus chains resolved, and a table of bad layouts with the
// message each one gives.
#include "Platform/Layout.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace Platform {
// Google Test finds this overload by argument-dependent lookup, because it sits in the same
// namespace as TFontSpec, and uses it to print fonts in failure messages. The colour is written in
// hex and std::dec is restored afterwards, so numbers printed later in the same message come out
// in decimal.
void PrintTo(const TFontSpec& f, std::ostream* os)
{
    *os << '{' << f.Name << ", " << f.Size << (f.Bold ? ", bold" : "") << ", #" << std::hex << f.Color
        << std::dec << '}';
}
} // namespace Platform

namespace {

using Platform::LayoutText;
using Platform::ReadLayout;
using Platform::TControlKind;
using Platform::TControlSpec;
using Platform::TFontSpec;
using Platform::TLayout;

// Reads a window's layout from its resource path ":/layouts/<window>.json". The same string is
// passed to ReadLayout as the source, so it ends up in TLayout::Source and in any error message.
Platform::TLayout Compiled(const std::string& window)
{
    const std::string source = ":/layouts/" + window + ".json";
    return ReadLayout(LayoutText(source), source);
}

// The control of that name at any depth; fails the test when there is none.
const TControlSpec& Find(const std::vector<TControlSpec>& controls, const std::string& name)
{
    // Checks each top-level control before its own children, so the first match in that order is
    // returned.
    for (const TControlSpec& c : controls) {
        if (c.Name == name)
            return c;
        for (const TControlSpec& inner : c.Controls)
            if (inner.Name == name)
                return inner;
    }
    // An uncaught exception fails the calling test, and Google Test reports this message.
    throw std::runtime_error("no control '" + name + "'");
}

// The message ReadLayout raises, or "" when it reads the text.
std::string Failure(const std::string& json)
{
    // Only std::runtime_error is caught. Any other exception escapes and fails the test.
    try {
        // Every expected message in the table of bad layouts begins with "bad.json" because this
        // source name is passed here.
        ReadLayout(json, "bad.json");
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    // An empty result means the text was read without error. A row in the bad-layout table that
    // parses therefore fails its comparison instead of passing silently.
    return "";
}

// LayoutText accepts both a ":/" resource path and a plain file path. Comparing the two reads of
// each window shows that the compiled-in text matches the file in the layouts directory.
TEST(LayoutReader, CompiledTextsAreTheFilesInTheTree)
{
    for (const char* window : {"Ppl", "Lens", "Elips"}) {
        // Adds the window name to any failure reported inside this loop iteration.
        SCOPED_TRACE(window);
        const std::string file = std::string(OPTICA_LAYOUTS_DIR) + "/" + window + ".json";
        EXPECT_EQ(LayoutText(std::string(":/layouts/") + window + ".json"), LayoutText(file));
    }
}

// The launcher window has three top-level controls. Only Button1 appears in its focus chain.
TEST(LayoutReader, Launcher)
{
    const TLayout ppl = Compiled("Ppl");
    EXPECT_EQ(ppl.Source, ":/layouts/Ppl.json");
    EXPECT_EQ(ppl.Name, "Ppl");
    EXPECT_EQ(ppl.Class, "TPpl");
    EXPECT_EQ(ppl.Caption, "Simulaci\u00f3n de experimentos    ZOLT  1999");
    EXPECT_EQ(ppl.Designed, (Platform::TSize{435, 300}));
    EXPECT_EQ(ppl.Font, (TFontSpec{"Arial", 16, false, 0x000000}));
    EXPECT_TRUE(ppl.Events.empty());
    // ASSERT rather than EXPECT: it stops the test before Controls[0] and Controls[2] could be
    // read out of range.
    ASSERT_EQ(ppl.Controls.size(), 3u);
    const TControlSpec& lente = ppl.Controls[0];
    EXPECT_EQ(lente.Kind, TControlKind::SpeedButton);
    EXPECT_EQ(lente.Name, "sbLente");
    // TRect holds left, top, width and height, as its printer in the lens bench test shows.
    EXPECT_EQ(lente.Rect, (Platform::TRect{32, 24, 97, 65}));
    EXPECT_EQ(lente.Picture, ":/pictures/lente.png");
    // Events map an event name to a handler name. Because they are a std::map, the comparison does
    // not depend on the order of keys in the JSON.
    EXPECT_EQ(lente.Events, (std::map<std::string, std::string>{{"OnClick", "sbLenteClick"}}));
    const TControlSpec& fin = ppl.Controls[2];
    EXPECT_EQ(fin.Caption, "&Fin");
    // The "Fin" button sets bold and red but keeps the window's Arial 16.
    EXPECT_EQ(fin.Font, (TFontSpec{"Arial", 16, true, 0xFF0000}));
    EXPECT_EQ(ppl.FocusChain, (std::vector<std::string>{"Button1"}));
}

TEST(LayoutReader, LensBench)
{
    const TLayout lens = Compiled("Lens");
    EXPECT_EQ(lens.Name, "Lens");
    // The window-level events are listed here in key order, which is how the std::map holds them.
    EXPECT_EQ(lens.Events, (std::map<std::string, std::string>{{"OnCreate", "FormCreate"},
                                                               {"OnMouseDown", "FormMouseDown"},
                                                               {"OnMouseMove", "FormMouseMove"}}));
    const TControlSpec& hint = Find(lens.Controls, "btFoco");
    EXPECT_EQ(hint.Kind, TControlKind::Label);
    // Width and height both read as 0 for this label.
    EXPECT_EQ(hint.Rect, (Platform::TRect{48, 176, 0, 0})); // a label takes its caption's size
    EXPECT_EQ(hint.Font, (TFontSpec{"Arial", 16, false, 0x000000}));
    const TControlSpec& bar = Find(lens.Controls, "Shape1");
    EXPECT_EQ(bar.Kind, TControlKind::Shape);
    // A shape one pixel wide and 153 tall, drawn as a vertical bar.
    EXPECT_EQ(bar.Rect, (Platform::TRect{478, 8, 1, 153}));
    EXPECT_EQ(bar.Brush, 0xFFFFFFu);
    EXPECT_EQ(bar.Pen, 0x000000u);
    // The window's font where a shape names none.
    EXPECT_EQ(bar.Font, (TFontSpec{"MS Sans Serif", 11, false, 0x000000}));
    EXPECT_EQ(Find(lens.Controls, "btReset").Font.Size, 15);
    // Button1 comes after btReset in the layout, before it by tabOrder.
    EXPECT_EQ(lens.FocusChain, (std::vector<std::string>{"Button1", "btReset"}));
}

// The ellipsometer nests controls in group boxes and has a timer, so it covers child lists, timer
// fields and focus chains built from boxes.
TEST(LayoutReader, Ellipsometer)
{
    const TLayout elips = Compiled("Elips");
    EXPECT_EQ(elips.Class, "TElips");
    EXPECT_EQ(elips.Designed, (Platform::TSize{666, 592}));
    EXPECT_EQ(elips.Events,
              (std::map<std::string, std::string>{{"OnClose", "FormClose"}, {"OnCreate", "FormCreate"}}));
    const TControlSpec& box = Find(elips.Controls, "GroupBox1");
    EXPECT_EQ(box.Kind, TControlKind::GroupBox);
    // ASSERT so that the following reads of Controls[1] stay within the seven children.
    ASSERT_EQ(box.Controls.size(), 7u);
    EXPECT_EQ(box.Controls[1].Name, "edEx");
    EXPECT_EQ(box.Controls[1].Text, "1");
    EXPECT_EQ(box.Controls[1].Font, (TFontSpec{"MS Sans Serif", 11, false, 0x000000}));
    // Only size and colour given: the name comes from the window.
    EXPECT_EQ(Find(elips.Controls, "Button1").Font, (TFontSpec{"MS Sans Serif", 19, false, 0xFF0000}));
    const TControlSpec& timer = Find(elips.Controls, "Timer1");
    EXPECT_EQ(timer.Kind, TControlKind::Timer);
    // Interval is read as a plain integer. The test does not show its unit.
    EXPECT_EQ(timer.Interval, 100);
    EXPECT_FALSE(timer.Enabled);
    EXPECT_EQ(timer.Events, (std::map<std::string, std::string>{{"OnTimer", "Timer1Timer"}}));
    // Group boxes stand for their own chains (GroupBox3 orders edAngRet first);
    // Button1 (tabOrder 5) comes before btPolRet (6) though it is laid out later.
    EXPECT_EQ(elips.FocusChain,
              (std::vector<std::string>{"edEx", "edEy", "edFase", "edAngPol", "edAngRet", "edRetar",
                                        "btPolar", "btRetarda", "Button1", "btPolRet"}));
}

// Traced: the window gives only size 20, so the name, weight and colour fall back to MS Sans
// Serif, not bold, black. Box g adds Arial and 0x10A0FF. Label l inherits all of that and adds
// bold. Edit e overrides colour with green (0x008000) and size with 9. Label "top" names no font
// and so equals the window's.
TEST(LayoutReader, FontsMergeFieldByField)
{
    const TLayout layout = ReadLayout(R"({"font": {"size": 20},
        "controls": [
          {"kind": "GroupBox", "name": "g", "font": {"name": "Arial", "color": "#10A0ff"}, "controls": [
            {"kind": "Label", "name": "l", "font": {"bold": true}},
            {"kind": "Edit", "name": "e", "font": {"color": "green", "size": 9}}]},
          {"kind": "Label", "name": "top"}]})",
                                      "fonts.json");
    EXPECT_EQ(layout.Font, (TFontSpec{"MS Sans Serif", 20, false, 0x000000}));
    EXPECT_EQ(Find(layout.Controls, "g").Font, (TFontSpec{"Arial", 20, false, 0x10A0FF}));
    EXPECT_EQ(Find(layout.Controls, "l").Font, (TFontSpec{"Arial", 20, true, 0x10A0FF}));
    EXPECT_EQ(Find(layout.Controls, "e").Font, (TFontSpec{"Arial", 9, false, 0x008000}));
    EXPECT_EQ(Find(layout.Controls, "top").Font, layout.Font);
}

// Covers the named colours and #rrggbb hex. Hex digits are accepted in either case ("#00ff7F"),
// but the bad-layout table shows that a named colour written "Red" is rejected.
TEST(LayoutReader, Colours)
{
    const struct {
        const char* name;
        Platform::TColor colour;
    } rows[] = {
        {"black", 0x000000}, {"white", 0xFFFFFF}, {"red", 0xFF0000},     {"green", 0x008000},
        {"blue", 0x0000FF},  {"gray", 0x808080},  {"#00ff7F", 0x00FF7F}, {"#123456", 0x123456},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The same colour string goes into both brush and pen, so one row checks both keys.
        const std::string json = std::string(R"({"controls": [{"kind": "Shape", "name": "s", "brush": ")") +
                                 row.name + R"(", "pen": ")" + row.name + R"("}]})";
        const TLayout layout = ReadLayout(json, "colours.json");
        // at() throws if no control was read, instead of reading past the end of the vector.
        EXPECT_EQ(layout.Controls.at(0).Brush, row.colour);
        EXPECT_EQ(layout.Controls.at(0).Pen, row.colour);
    }
}

TEST(LayoutReader, FocusChainBySiblingsTabOrder)
{
    // c (0), then the box g (1) standing for g2 (0) and g1 (1), then a and b
    // sharing 2 in layout order; g3 and the label have no tabOrder.
    const TLayout layout = ReadLayout(R"({"controls": [
        {"kind": "Edit", "name": "a", "tabOrder": 2},
        {"kind": "GroupBox", "name": "g", "tabOrder": 1, "controls": [
          {"kind": "Edit", "name": "g1", "tabOrder": 1},
          {"kind": "Button", "name": "g2", "tabOrder": 0},
          {"kind": "Edit", "name": "g3"}]},
        {"kind": "Button", "name": "b", "tabOrder": 2},
        {"kind": "Label", "name": "l"},
        {"kind": "Button", "name": "c", "tabOrder": 0}]})",
                                      "focus.json");
    EXPECT_EQ(layout.FocusChain, (std::vector<std::string>{"c", "g2", "g1", "a", "b"}));
}

// Each message is built from the same parts: the source name, then "control '<name>'" when the
// fault lies in a control, then the key. Nested keys are joined with a dot, as in 'font.colour'. A
// control without a usable name is given by its 1-based position in its parent instead.
TEST(LayoutReader, BadLayoutsSayWhatIsWrongAndWhere)
{
    const struct {
        const char* json;
        const char* message;
    } rows[] = {
        // Not JSON, or not a layout.
        {"", "bad.json: not JSON (line 1, column 1)"},
        {"{\"name\": \"W\",\n \"caption\": }", "bad.json: not JSON (line 2, column 13)"},
        {"[1, 2]", "bad.json: not a layout: the text is not a JSON object"},
        // Unknown kinds, keys and events.
        {R"({"controls": [{"kind": "Knob", "name": "k1"}]})", "bad.json: control 'k1': unknown kind 'Knob'"},
        {R"({"name": "W", "widht": 100})", "bad.json: unknown key 'widht'"},
        {R"({"controls": [{"kind": "Label", "name": "l", "width": 40}]})",
         "bad.json: control 'l': unknown key 'width'"},
        {R"({"controls": [{"kind": "Shape", "name": "s", "caption": "x"}]})",
         "bad.json: control 's': unknown key 'caption'"},
        {R"({"controls": [{"kind": "SpeedButton", "name": "sb", "tabOrder": 0}]})",
         "bad.json: control 'sb': unknown key 'tabOrder'"},
        {R"({"controls": [{"kind": "Edit", "name": "e", "events": {"OnClick": "eClick"}}]})",
         "bad.json: control 'e': unknown key 'events'"},
        {R"({"controls": [{"kind": "Label", "name": "l", "font": {"colour": "red"}}]})",
         "bad.json: control 'l': unknown key 'font.colour'"},
        {R"({"controls": [{"kind": "Button", "name": "btReset", "events": {"OnClik": "btResetClick"}}]})",
         "bad.json: control 'btReset': unknown event 'OnClik'"},
        {R"({"controls": [{"kind": "Timer", "name": "t", "events": {"OnClick": "tClick"}}]})",
         "bad.json: control 't': unknown event 'OnClick'"},
        {R"({"events": {"OnCreate": "FormCreate", "OnResize": "FormResize"}})",
         "bad.json: unknown window event 'OnResize'"},
        // Inside a group box the control at fault is named, not its box.
        {R"({"controls": [{"kind": "GroupBox", "name": "g", "controls": [
            {"kind": "Edit", "name": "edX", "text": "1", "txet": "2"}]}]})",
         "bad.json: control 'edX': unknown key 'txet'"},
        // Colours.
        {R"({"controls": [{"kind": "Shape", "name": "s", "brush": "pink"}]})",
         "bad.json: control 's': 'brush': unknown colour 'pink'"},
        {R"({"controls": [{"kind": "Shape", "name": "s", "pen": "#12345"}]})",
         "bad.json: control 's': 'pen': unknown colour '#12345'"},
        {R"({"font": {"color": "#GG0000"}})", "bad.json: 'font.color': unknown colour '#GG0000'"},
        {R"({"font": {"color": "Red"}})", "bad.json: 'font.color': unknown colour 'Red'"},
        // Values of the wrong type.
        {R"({"width": "435"})", "bad.json: 'width' is not an integer"},
        {R"({"controls": [{"kind": "Edit", "name": "e", "left": 3.5}]})",
         "bad.json: control 'e': 'left' is not an integer"},
        {R"({"controls": [{"kind": "Edit", "name": "e", "top": 3000000000}]})",
         "bad.json: control 'e': 'top' is out of range"},
        {R"({"caption": 7})", "bad.json: 'caption' is not a string"},
        {R"({"controls": [{"kind": "Button", "name": "b", "font": {"bold": "yes"}}]})",
         "bad.json: control 'b': 'font.bold' is not true or false"},
        {R"({"controls": [{"kind": "Timer", "name": "t", "enabled": 1}]})",
         "bad.json: control 't': 'enabled' is not true or false"},
        {R"({"font": "Arial"})", "bad.json: 'font' is not an object"},
        {R"({"events": ["OnCreate"]})", "bad.json: 'events' is not an object"},
        {R"({"controls": [{"kind": "Button", "name": "b", "events": {"OnClick": 1}}]})",
         "bad.json: control 'b': 'events.OnClick' is not a string"},
        {R"({"controls": {"kind": "Label", "name": "l"}})", "bad.json: 'controls' is not an array"},
        {R"({"controls": [{"kind": 3, "name": "l"}]})", "bad.json: control 'l': 'kind' is not a string"},
        // Controls without a kind or a name, or with a name taken.
        {R"({"controls": [{"kind": "Label", "name": "l"}, {"kind": "Label"}]})",
         "bad.json: control 2 of the window: no 'name'"},
        {R"({"controls": [{"kind": "GroupBox", "name": "g", "controls": ["l"]}]})",
         "bad.json: control 1 of control 'g': not an object"},
        {R"({"controls": [{"name": "l"}]})", "bad.json: control 'l': no 'kind'"},
        {R"({"controls": [{"kind": "Label", "name": "l"}, {"kind": "GroupBox", "name": "g", "controls": [
            {"kind": "Label", "name": "l"}]}]})",
         "bad.json: control 'l': the name is used twice"},
    };
    // The whole JSON text is traced, so a failing row can be identified even when several rows
    // give similar messages.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.json);
        EXPECT_EQ(Failure(row.json), row.message);
    }
}

TEST(LayoutReader, UnreadableSources)
{
    // Covers one missing file path and one resource path that does not exist. Each const char* in
    // the list is copied into a std::string.
    for (const std::string source : {"/nonexistent/Lens.json", ":/layouts/Nope.json"}) {
        SCOPED_TRACE(source);
        try {
            LayoutText(source);
            // Reached only if LayoutText returned instead of throwing. ADD_FAILURE marks the test
            // failed, and the loop still tries the next source.
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& e) {
            // Comparing against a std::string makes EXPECT_EQ compare the text of the message, not
            // pointers.
            EXPECT_EQ(e.what(), source + ": cannot read the layout");
        }
    }
}

} // namespace
