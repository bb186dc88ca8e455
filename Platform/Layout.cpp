// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
#include "Platform/Layout.h"

#include "resources/CompiledLayouts.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <set>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace Platform {

namespace {

using nlohmann::json;

// What each kind of control may carry besides "kind" and "name", and the
// events it raises: a key nobody reads is a mistake in the layout, not a
// default.
struct TKindRules {
    const char* Kind;
    TControlKind Value;
    std::initializer_list<const char*> Keys;
    std::initializer_list<const char*> Events;
};

const TKindRules kKinds[] = {
    {"Label", TControlKind::Label, {"left", "top", "caption", "font"}, {}},
    {"Shape", TControlKind::Shape, {"left", "top", "width", "height", "brush", "pen"}, {}},
    {"Edit", TControlKind::Edit, {"left", "top", "width", "height", "text", "font", "tabOrder"}, {}},
    {"Button",
     TControlKind::Button,
     {"left", "top", "width", "height", "caption", "font", "tabOrder", "events"},
     {Event::Click}},
    {"SpeedButton",
     TControlKind::SpeedButton,
     {"left", "top", "width", "height", "picture", "events"},
     {Event::Click}},
    {"GroupBox",
     TControlKind::GroupBox,
     {"left", "top", "width", "height", "caption", "font", "tabOrder", "controls"},
     {}},
    {"Timer", TControlKind::Timer, {"interval", "enabled", "events"}, {Event::Timer}},
};

const std::initializer_list<const char*> kWindowKeys = {"name",   "class", "caption", "width",
                                                        "height", "font",  "events",  "controls"};
const std::initializer_list<const char*> kFontKeys = {"name", "size", "bold", "color"};

bool Among(const std::string& key, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return key == n; });
}

// Line and column (from 1) of a byte offset, for a parse error.
std::pair<size_t, size_t> LineColumn(std::string_view text, size_t offset)
{
    offset = std::min(offset, text.size());
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

class TReader {
public:
    explicit TReader(const std::string& source) : source_(source) {}

    TLayout Read(std::string_view text)
    {
        json doc;
        try {
            doc = json::parse(text.begin(), text.end());
        } catch (const json::parse_error& e) {
            // e.byte counts from 1 and points at the character that broke the parse.
            const auto [line, column] = LineColumn(text, e.byte == 0 ? 0 : e.byte - 1);
            Fail("", "not JSON (line " + std::to_string(line) + ", column " + std::to_string(column) + ")");
        }
        if (!doc.is_object())
            Fail("", "not a layout: the text is not a JSON object");

        TLayout layout;
        layout.Source = source_;
        const std::string window; // messages about the window itself name no control
        CheckKeys(doc, window, kWindowKeys);
        layout.Name = String(doc, window, "name");
        layout.Class = String(doc, window, "class");
        layout.Caption = String(doc, window, "caption");
        layout.Designed = {Int(doc, window, "width", 0), Int(doc, window, "height", 0)};
        layout.Font = Font(doc, window, TFontSpec{});
        layout.Events = Events(doc, window, Event::OfWindow, "unknown window event");
        layout.Controls = Controls(doc, window, layout.Font);
        FocusChain(layout.Controls, layout.FocusChain);
        return layout;
    }

private:
    [[noreturn]] void Fail(const std::string& control, const std::string& what) const
    {
        throw std::runtime_error(source_ + ": " + (control.empty() ? "" : control + ": ") + what);
    }

    void CheckKeys(const json& o, const std::string& where, std::initializer_list<const char*> allowed,
                   const std::string& prefix = "") const
    {
        for (const auto& item : o.items())
            if (!Among(item.key(), allowed))
                Fail(where, "unknown key '" + prefix + item.key() + "'");
    }

    static const json* Member(const json& o, const char* key)
    {
        const auto it = o.find(key);
        return it == o.end() ? nullptr : &*it;
    }

    std::string String(const json& o, const std::string& where, const char* key,
                       const std::string& prefix = "") const
    {
        const json* v = Member(o, key);
        if (!v)
            return {};
        if (!v->is_string())
            Fail(where, "'" + prefix + key + "' is not a string");
        return v->get<std::string>();
    }

    int32_t Int(const json& o, const std::string& where, const char* key, int32_t fallback,
                const std::string& prefix = "") const
    {
        const json* v = Member(o, key);
        if (!v)
            return fallback;
        if (!v->is_number_integer())
            Fail(where, "'" + prefix + key + "' is not an integer");
        if (v->is_number_unsigned()) {
            if (v->get<uint64_t>() > uint64_t{std::numeric_limits<int32_t>::max()})
                Fail(where, "'" + prefix + key + "' is out of range");
        } else {
            const int64_t i = v->get<int64_t>();
            if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
                Fail(where, "'" + prefix + key + "' is out of range");
        }
        return v->get<int32_t>();
    }

    bool Bool(const json& o, const std::string& where, const char* key, bool fallback,
              const std::string& prefix = "") const
    {
        const json* v = Member(o, key);
        if (!v)
            return fallback;
        if (!v->is_boolean())
            Fail(where, "'" + prefix + key + "' is not true or false");
        return v->get<bool>();
    }

    // The six names the layouts use, or "#RRGGBB".
    TColor Colour(const json& o, const std::string& where, const char* key, TColor fallback,
                  const std::string& prefix = "") const
    {
        const json* v = Member(o, key);
        if (!v)
            return fallback;
        if (!v->is_string())
            Fail(where, "'" + prefix + key + "' is not a string");
        const std::string name = v->get<std::string>();
        static const std::pair<const char*, TColor> named[] = {
            {"black", 0x000000}, {"white", 0xFFFFFF}, {"red", 0xFF0000},
            {"green", 0x008000}, {"blue", 0x0000FF},  {"gray", 0x808080},
        };
        for (const auto& [n, c] : named)
            if (name == n)
                return c;
        const bool hex =
            name.size() == 7 && name[0] == '#' && std::all_of(name.begin() + 1, name.end(), [](char ch) {
                return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
            });
        if (!hex)
            Fail(where, "'" + prefix + key + "': unknown colour '" + name + "'");
        return static_cast<TColor>(std::stoul(name.substr(1), nullptr, 16));
    }

    // The parent's font with this object's "font" fields on top.
    TFontSpec Font(const json& o, const std::string& where, const TFontSpec& parent) const
    {
        const json* v = Member(o, "font");
        if (!v)
            return parent;
        if (!v->is_object())
            Fail(where, "'font' is not an object");
        CheckKeys(*v, where, kFontKeys, "font.");
        TFontSpec font = parent;
        if (Member(*v, "name"))
            font.Name = String(*v, where, "name", "font.");
        font.Size = Int(*v, where, "size", font.Size, "font.");
        font.Bold = Bool(*v, where, "bold", font.Bold, "font.");
        font.Color = Colour(*v, where, "color", font.Color, "font.");
        return font;
    }

    std::map<std::string, std::string> Events(const json& o, const std::string& where,
                                              std::initializer_list<const char*> known,
                                              const char* unknown) const
    {
        std::map<std::string, std::string> events;
        const json* v = Member(o, "events");
        if (!v)
            return events;
        if (!v->is_object())
            Fail(where, "'events' is not an object");
        for (const auto& [event, handler] : v->items()) {
            if (!Among(event, known))
                Fail(where, std::string(unknown) + " '" + event + "'");
            if (!handler.is_string())
                Fail(where, "'events." + event + "' is not a string");
            events[event] = handler.get<std::string>();
        }
        return events;
    }

    std::vector<TControlSpec> Controls(const json& o, const std::string& where, const TFontSpec& parentFont)
    {
        std::vector<TControlSpec> controls;
        const json* v = Member(o, "controls");
        if (!v)
            return controls;
        if (!v->is_array())
            Fail(where, "'controls' is not an array");
        for (size_t i = 0; i < v->size(); ++i)
            controls.push_back(Control((*v)[i], where, i, parentFont));
        return controls;
    }

    TControlSpec Control(const json& c, const std::string& parent, size_t index, const TFontSpec& parentFont)
    {
        // Named by its name once it has a readable one, by its place before.
        const std::string place =
            "control " + std::to_string(index + 1) + " of " + (parent.empty() ? "the window" : parent);
        if (!c.is_object())
            Fail(place, "not an object");
        const json* name = Member(c, "name");
        if (!name)
            Fail(place, "no 'name'");
        if (!name->is_string())
            Fail(place, "'name' is not a string");
        TControlSpec control;
        control.Name = name->get<std::string>();
        const std::string where = "control '" + control.Name + "'";
        if (!names_.insert(control.Name).second)
            Fail(where, "the name is used twice");

        const json* kind = Member(c, "kind");
        if (!kind)
            Fail(where, "no 'kind'");
        if (!kind->is_string())
            Fail(where, "'kind' is not a string");
        const std::string kindName = kind->get<std::string>();
        const auto rules = std::find_if(std::begin(kKinds), std::end(kKinds),
                                        [&](const TKindRules& r) { return kindName == r.Kind; });
        if (rules == std::end(kKinds))
            Fail(where, "unknown kind '" + kindName + "'");
        control.Kind = rules->Value;
        for (const auto& item : c.items())
            if (item.key() != "kind" && item.key() != "name" && !Among(item.key(), rules->Keys))
                Fail(where, "unknown key '" + item.key() + "'");

        control.Rect = {Int(c, where, "left", 0), Int(c, where, "top", 0), Int(c, where, "width", 0),
                        Int(c, where, "height", 0)};
        control.Caption = String(c, where, "caption");
        control.Text = String(c, where, "text");
        control.Font = Font(c, where, parentFont);
        control.Brush = Colour(c, where, "brush", control.Brush);
        control.Pen = Colour(c, where, "pen", control.Pen);
        control.Picture = String(c, where, "picture");
        control.Interval = Int(c, where, "interval", control.Interval);
        control.Enabled = Bool(c, where, "enabled", control.Enabled);
        control.HasTabOrder = Member(c, "tabOrder") != nullptr;
        control.TabOrder = Int(c, where, "tabOrder", 0);
        control.Events = Events(c, where, rules->Events, "unknown event");
        control.Controls = Controls(c, where, control.Font);
        return control;
    }

    // Focusable controls (edit boxes, buttons) of one parent by tabOrder,
    // ties in layout order; a group box stands for its own chain; a control
    // without a tabOrder takes no part.
    static void FocusChain(const std::vector<TControlSpec>& controls, std::vector<std::string>& chain)
    {
        std::vector<const TControlSpec*> ordered;
        for (const TControlSpec& c : controls)
            if (c.HasTabOrder)
                ordered.push_back(&c);
        std::stable_sort(ordered.begin(), ordered.end(), [](const TControlSpec* a, const TControlSpec* b) {
            return a->TabOrder < b->TabOrder;
        });
        for (const TControlSpec* c : ordered) {
            if (c->Kind == TControlKind::GroupBox)
                FocusChain(c->Controls, chain);
            else if (c->Kind == TControlKind::Edit || c->Kind == TControlKind::Button)
                chain.push_back(c->Name);
        }
    }

    std::string source_;
    std::set<std::string> names_; // of every control so far, at any depth
};

} // namespace

TLayout ReadLayout(std::string_view json, const std::string& source) { return TReader(source).Read(json); }

std::string LayoutText(const std::string& source)
{
    if (const std::optional<std::string_view> text = CompiledLayout(source))
        return std::string(*text);
    std::ifstream file(source, std::ios::binary);
    if (!file)
        throw std::runtime_error(source + ": cannot read the layout");
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad())
        throw std::runtime_error(source + ": cannot read the layout");
    return text.str();
}

} // namespace Platform
