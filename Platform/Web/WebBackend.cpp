// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The backend of the page: every window, control, timer and the error box is
// an element of the document, made by the page's glue (web/optica-web.js,
// the object OpticaWeb). This side keeps the layer's objects and answers the
// glue's calls, each of which goes into program code through the form's
// Handle... functions or TApplication::Dispatch. The browser's event loop is
// the program's: Run shows the main window and returns at once.
#include "Platform/Web/WebBackend.h"

#include "Platform/Access.h"
#include "Platform/Application.h"
#include "Platform/Canvas.h"
#include "Platform/Controls.h"
#include "Platform/Form.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <utility>
#include <vector>

// The glue's side; ids are the addresses of this side's objects.
// clang-format off
EM_JS(void, WebWindowCreate, (int id), { OpticaWeb.windowCreate(id); });
EM_JS(void, WebWindowSet, (int id, const char* what, const char* value),
      { OpticaWeb.windowSet(id, UTF8ToString(what), UTF8ToString(value)); });
EM_JS(void, WebWindowFont, (int id, const char* family, int size, int bold, int colour),
      { OpticaWeb.windowFont(id, UTF8ToString(family), size, bold, colour); });
EM_JS(void, WebWindowSize, (int id, int w, int h), { OpticaWeb.windowSize(id, w, h); });
EM_JS(void, WebWindowShow, (int id, int on), { OpticaWeb.windowShow(id, on); });
EM_JS(int, WebWindowPresent, (int id, const uint32_t* pixels, int w, int h, const int32_t* rects, int n),
      { return OpticaWeb.windowPresent(id, pixels, w, h, rects, n) ? 1 : 0; });
EM_JS(void, WebWindowDestroy, (int id), { OpticaWeb.windowDestroy(id); });
EM_JS(void, WebControlCreate, (int window, int id, int parent, int kind, const char* name, const char* text,
                               const char* family, int size, int bold, int colour, const char* picture),
      { OpticaWeb.controlCreate(window, id, parent, kind, UTF8ToString(name), UTF8ToString(text),
                                UTF8ToString(family), size, bold, colour, UTF8ToString(picture)); });
EM_JS(void, WebControlRect, (int id, int x, int y, int w, int h), { OpticaWeb.controlRect(id, x, y, w, h); });
EM_JS(void, WebControlSet, (int id, const char* what, const char* value),
      { OpticaWeb.controlSet(id, UTF8ToString(what), UTF8ToString(value)); });
EM_JS(char*, WebControlText, (int id), {
    const s = OpticaWeb.controlText(id);
    const n = lengthBytesUTF8(s) + 1;
    const p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});
EM_JS(int, WebControlFocused, (int id), { return OpticaWeb.controlFocused(id); });
EM_JS(void, WebControlShortcut, (int id, int modifiers, int letter), { OpticaWeb.controlShortcut(id, modifiers, letter); });
EM_JS(void, WebControlDestroy, (int id), { OpticaWeb.controlDestroy(id); });
EM_JS(void, WebTabOrder, (int a, int b), { OpticaWeb.tabOrder(a, b); });
EM_JS(void, WebTimer, (int id, int interval, int enabled, int single, int restart),
      { OpticaWeb.timer(id, interval, enabled, single, restart); });
EM_JS(int, WebCaptionLayOut, (const char* text, const char* family, int size, int bold, int32_t* extent), {
    const e = OpticaWeb.captionLayOut(UTF8ToString(text), UTF8ToString(family), size, bold);
    HEAP32[extent >> 2] = e[0];
    HEAP32[(extent >> 2) + 1] = e[1];
    return 0;
});
EM_JS(void, WebCaptionPaint, (const char* text, const char* family, int size, int bold, int colour, int face,
                              uint32_t* pixels, int stride, int x, int y, int cx, int cy, int cw, int ch),
      { OpticaWeb.captionPaint(UTF8ToString(text), UTF8ToString(family), size, bold, colour, face,
                               pixels, stride, x, y, cx, cy, cw, ch); });
EM_JS(void, WebPost, (), { OpticaWeb.post(); });
EM_JS(void, WebEnded, (int code), { OpticaWeb.ended(code); });
EM_JS(void, WebError, (const char* title, const char* text),
      { OpticaWeb.error(UTF8ToString(title), UTF8ToString(text)); });
EM_JS(int, WebDecimalSeparator, (), { return OpticaWeb.decimalSeparator(); });
EM_JS(void, WebIcon, (const char* picture), { OpticaWeb.icon(UTF8ToString(picture)); });
EM_JS(void, WebAnnounce, (int id, const char* text), { OpticaWeb.announce(id, UTF8ToString(text)); });
// clang-format on

namespace Platform::Web {

namespace {

int Id(const void* p) { return static_cast<int>(reinterpret_cast<uintptr_t>(p)); }

// The page shows every font of the layouts in the one family it carries.
const char* Family(const TFontSpec&) { return "Liberation Sans"; }

bool ended = false;

class TControlPeer final : public IControlPeer {
public:
    TControlPeer(int window, int parent, int kind, const std::string& name, const std::string& text,
                 const TFontSpec& font, const std::string& picture, TControl* control)
        : text_(text), control_(control)
    {
        WebControlCreate(window, Id(this), parent, kind, name.c_str(), text.c_str(), Family(font), font.Size,
                         font.Bold, static_cast<int>(font.Color), picture.c_str());
    }
    ~TControlPeer() override { WebControlDestroy(Id(this)); }
    void SetRect(const TRect& r) override { WebControlRect(Id(this), r.Left, r.Top, r.Width, r.Height); }
    void SetText(const std::string& text) override
    {
        text_ = text;
        WebControlSet(Id(this), "text", text.c_str());
    }
    std::string Text() const override
    {
        char* s = WebControlText(Id(this));
        std::string text = s ? s : text_;
        std::free(s);
        return text;
    }
    void SetAccessible(const std::string& name, const std::string& description) override
    {
        WebControlSet(Id(this), "name", name.c_str());
        WebControlSet(Id(this), "description", description.c_str());
    }
    // The bench asks again at every move whether its hints are covered.
    void SetCovered(bool covered) override
    {
        if (covered == covered_)
            return;
        covered_ = covered;
        WebControlSet(Id(this), "covered", covered ? "1" : "");
    }
    void SetToolTip(const std::string& text) override { WebControlSet(Id(this), "tooltip", text.c_str()); }
    void SetShortcut(const TShortcut& key) override
    {
        WebControlShortcut(Id(this), static_cast<int>(key.Modifiers), key.Letter);
    }
    void SetFocusable(bool on) override { WebControlSet(Id(this), "focusable", on ? "1" : ""); }
    bool HasFocus() const override { return WebControlFocused(Id(this)) != 0; }
    void DescriptionChanged() override
    {
        auto* area = dynamic_cast<TDrawingArea*>(control_);
        if (!area)
            return;
        std::string description = area->Description();
        if (description != text_) {
            text_ = std::move(description);
            WebControlSet(Id(this), "description", text_.c_str());
        }
    }
    void ShowAt(TPoint centre) override
    {
        const std::string at = std::to_string(centre.X) + "," + std::to_string(centre.Y);
        WebControlSet(Id(this), "showat", at.c_str());
    }
    void Hide() override { WebControlSet(Id(this), "showat", ""); }
    TControl* Control() const { return control_; }

private:
    std::string text_;
    TControl* control_;
    bool covered_ = false; // the element as made: not hidden from screen readers
};

class TWindowPeer final : public IWindowPeer {
public:
    explicit TWindowPeer(TForm& form) : form_(form) { WebWindowCreate(Id(this)); }
    ~TWindowPeer() override { WebWindowDestroy(Id(this)); }
    TForm& Form() const { return form_; }

    void SetName(const std::string& name) override { WebWindowSet(Id(this), "name", name.c_str()); }
    void SetTitle(const std::string& title) override { WebWindowSet(Id(this), "title", title.c_str()); }
    void SetFont(const TFontSpec& font) override
    {
        WebWindowFont(Id(this), Family(font), font.Size, font.Bold, static_cast<int>(font.Color));
    }
    void SetClientSize(TSize size) override
    {
        size_ = size;
        WebWindowSize(Id(this), size.Width, size.Height);
        if (visible_) {
            form_.HandleResize(size_);
            PlaceAreas();
        }
    }
    TSize ClientSize() const override { return size_; }
    void Show() override
    {
        if (ended)
            return;
        WebWindowShow(Id(this), 1);
        if (visible_)
            return;
        visible_ = true;
        form_.HandleResize(size_);
        form_.HandleShow();
        PlaceAreas();
        if (!firstShown_) {
            firstShown_ = true;
            // The first frame is on the page once this handler has returned.
            Backend().Post([this] { form_.HandleFirstPaint(); });
        }
    }
    void Hide() override
    {
        visible_ = false;
        WebWindowShow(Id(this), 0);
    }
    bool Visible() const override { return visible_; }
    void Close() override
    {
        if (form_.HandleClose())
            Hide();
    }
    void SurfaceReplaced() override {}
    void Present(const std::vector<TRect>& rects) override
    {
        // A page cannot answer a screen reader's question when it is asked:
        // the drawings' descriptions are brought up to date with every frame.
        for (auto& [area, peer] : areas_)
            peer->DescriptionChanged();
        const TSurfaceView& s = form_.Surface();
        if (!s.Pixels || rects.empty())
            return;
        if (s.Width != shownSize_.Width || s.Height != shownSize_.Height) {
            // The page's canvas is cleared when its size changes (all zero, as here).
            shownSize_ = {s.Width, s.Height};
            shown_.assign(static_cast<size_t>(s.Width) * static_cast<size_t>(s.Height), 0);
            taken_.assign(shown_.size(), 0);
        }
        std::vector<TRect> parts;
        for (const TRect& r : rects) {
            const TRect c = r.Intersected(s.Rect());
            if (!c.Empty())
                parts.push_back(c);
        }
        const std::vector<int32_t> changed = ToCanvasOrder(s, parts);
        // A canvas not of the surface's size took nothing: everything again next time.
        if (!changed.empty() && !WebWindowPresent(Id(this), shown_.data(), s.Width, s.Height, changed.data(),
                                                  static_cast<int>(changed.size() / 4)))
            shownSize_ = {};
    }
    std::unique_ptr<IControlPeer> CreateControl(const TControlSpec& c, IControlPeer* parent,
                                                TControl& control) override
    {
        return std::make_unique<TControlPeer>(Id(this), parent ? Id(parent) : 0, static_cast<int>(c.Kind),
                                              c.Name, c.Kind == TControlKind::Edit ? c.Text : c.Caption,
                                              c.Font, c.Picture, &control);
    }
    std::unique_ptr<IControlPeer> CreateDrawingArea(TDrawingArea& area) override
    {
        auto peer = std::make_unique<TControlPeer>(Id(this), 0, -1, area.Name(), "", TFontSpec{}, "", &area);
        peer->SetAccessible(area.AccessibleName(), "");
        areas_.push_back({&area, peer.get()});
        PlaceAreas();
        return peer;
    }
    std::unique_ptr<IControlPeer> CreateKeyCursor() override
    {
        return std::make_unique<TControlPeer>(Id(this), 0, -2, "", "", TFontSpec{}, "", nullptr);
    }
    void SetTabOrder(IControlPeer& a, IControlPeer& b) override { WebTabOrder(Id(&a), Id(&b)); }
    void SetToolTip(const std::string& text) override { WebWindowSet(Id(this), "tooltip", text.c_str()); }
    void SetAccessibleDescription(const std::string& text) override
    {
        WebWindowSet(Id(this), "description", text.c_str());
    }
    void Announce(const std::string& text) override { WebAnnounce(Id(this), text.c_str()); }

private:
    static IBackend& Backend() { return Platform::TApplication::Instance().Backend(); }
    // The canvas takes R G B A bytes and the surface's words are B G R A in
    // memory: shown_ holds what the canvas holds, in its order. The drawn
    // rectangles' pixels go into it with red and blue swapped (here rather
    // than in the page's script, which is slower at it), each once where the
    // rectangles overlap; only the tiles where a pixel changed go on to the
    // page (a drag redraws the whole bench, but most of it comes out the same).
    // Returns those tiles as left, top, width, height.
    std::vector<int32_t> ToCanvasOrder(const TSurfaceView& s, const std::vector<TRect>& parts)
    {
        constexpr int32_t Tile = 32;
        const int32_t columns = (s.Width + Tile - 1) / Tile;
        std::vector<uint8_t> touched(static_cast<size_t>(columns) *
                                     static_cast<size_t>((s.Height + Tile - 1) / Tile));
        int32_t top = s.Height, bottom = 0;
        for (const TRect& c : parts) {
            top = std::min(top, c.Top);
            bottom = std::max(bottom, c.Bottom());
        }
        std::vector<std::pair<int32_t, int32_t>> spans;
        for (int32_t y = top; y < bottom; ++y) {
            spans.clear();
            for (const TRect& c : parts)
                if (y >= c.Top && y < c.Bottom())
                    spans.emplace_back(c.Left, c.Right());
            std::sort(spans.begin(), spans.end());
            const uint32_t* from = s.Row(y);
            uint32_t* to = shown_.data() + static_cast<size_t>(y) * static_cast<size_t>(s.Width);
            uint32_t* was = taken_.data() + static_cast<size_t>(y) * static_cast<size_t>(s.Width);
            uint8_t* tiles = touched.data() + static_cast<size_t>(y / Tile) * static_cast<size_t>(columns);
            int32_t done = 0; // the row is taken up to here
            for (auto [left, right] : spans) {
                for (left = std::max(left, done); left < right; left = done) {
                    done = std::min(right, (left / Tile + 1) * Tile); // to the tile's edge
                    if (Take(from + left, was + left, to + left, done - left))
                        tiles[left / Tile] = 1;
                }
            }
        }
        // Runs of touched tiles in each row of tiles, one rectangle each.
        std::vector<int32_t> out;
        for (size_t i = 0; i < touched.size();) {
            if (!touched[i]) {
                ++i;
                continue;
            }
            const int32_t row = static_cast<int32_t>(i / static_cast<size_t>(columns));
            const int32_t first = static_cast<int32_t>(i % static_cast<size_t>(columns));
            int32_t last = first;
            while (last + 1 < columns && touched[i + static_cast<size_t>(last - first) + 1])
                ++last;
            i += static_cast<size_t>(last - first) + 1;
            const int32_t x = first * Tile, y = row * Tile;
            out.insert(out.end(),
                       {x, y, std::min((last + 1) * Tile, s.Width) - x, std::min(y + Tile, s.Height) - y});
        }
        return out;
    }
    // The surface's words from..from+n into the canvas's order at to, unless
    // they are the same as when last taken (at was, alpha made opaque, so
    // that a word never taken, zero, never matches); whether they changed.
    static bool Take(const uint32_t* from, uint32_t* was, uint32_t* to, int32_t n)
    {
        constexpr uint64_t Alpha = 0xFF000000FF000000u;
        uint64_t differ = 0;
        int32_t i = 0;
        for (; i + 2 <= n; i += 2) {
            uint64_t p, w;
            std::memcpy(&p, from + i, sizeof p);
            std::memcpy(&w, was + i, sizeof w);
            differ |= (p | Alpha) ^ w;
        }
        for (; i < n; ++i)
            differ |= (from[i] | 0xFF000000u) ^ was[i];
        if (!differ)
            return false;
        for (i = 0; i + 2 <= n; i += 2) {
            uint64_t p;
            std::memcpy(&p, from + i, sizeof p);
            const uint64_t q = Alpha | (p & 0x0000FF000000FF00u) | ((p >> 16) & 0x000000FF000000FFu) |
                               ((p & 0x000000FF000000FFu) << 16);
            const uint64_t w = p | Alpha;
            std::memcpy(to + i, &q, sizeof q);
            std::memcpy(was + i, &w, sizeof w);
        }
        for (; i < n; ++i) {
            const uint32_t p = from[i];
            to[i] = 0xFF000000u | (p & 0x00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
            was[i] = p | 0xFF000000u;
        }
        return true;
    }
    // A drawing area's rectangle follows the client size: asked again at every show and resize.
    void PlaceAreas()
    {
        for (const auto& [area, peer] : areas_)
            peer->SetRect(area->Place());
    }
    TForm& form_;
    std::vector<std::pair<TDrawingArea*, TControlPeer*>> areas_;
    std::vector<uint32_t> shown_; // the canvas's pixels, R G B A in memory
    std::vector<uint32_t> taken_; // the surface's words as last taken into shown_ (opaque)
    TSize shownSize_;
    TSize size_;
    bool visible_ = false;
    bool firstShown_ = false;
};

// The glyphs from the browser's text rendering, blended into the surface.
class TCaptionPeer final : public ICaptionPeer {
public:
    explicit TCaptionPeer(const TFontSpec& font) : font_(font) {}
    TSize LayOut(const std::string& caption) override
    {
        caption_ = caption;
        int32_t extent[2] = {0, 0};
        WebCaptionLayOut(caption.c_str(), Family(font_), font_.Size, font_.Bold, extent);
        return {extent[0], extent[1]};
    }
    // The page draws the face colour itself under the glyphs: whether it is
    // there already (onFace) makes no difference.
    void Paint(const TSurfaceView& surface, const TRect& rect, const TRect& clip, bool) override
    {
        const TRect c = rect.Intersected(clip).Intersected(surface.Rect());
        if (c.Empty())
            return;
        WebCaptionPaint(
            caption_.c_str(), Family(font_), font_.Size, font_.Bold, static_cast<int>(font_.Color),
            static_cast<int>(Platform::TApplication::Instance().Backend().FaceColor()), surface.Pixels,
            surface.Stride, rect.Left, rect.Top, c.Left, c.Top, c.Width, c.Height);
    }

private:
    TFontSpec font_;
    std::string caption_;
};

class TTimerPeer final : public ITimerPeer {
public:
    explicit TTimerPeer(std::function<void()> tick) : tick_(std::move(tick)) {}
    ~TTimerPeer() override { WebTimer(Id(this), 0, 0, 0, 0); }
    void SetInterval(int32_t ms) override
    {
        interval_ = ms;
        if (enabled_)
            Update(true);
    }
    int32_t Interval() const override { return interval_; }
    void SetSingleShot(bool on) override { single_ = on; }
    void SetEnabled(bool on) override
    {
        if (on == enabled_)
            return;
        enabled_ = on;
        Update(on);
    }
    bool Enabled() const override { return enabled_; }
    void Restart() override
    {
        enabled_ = true;
        Update(true);
    }
    void Tick()
    {
        if (single_)
            enabled_ = false;
        tick_();
    }

private:
    void Update(bool restart) { WebTimer(Id(this), interval_, enabled_ && !ended, single_, restart); }
    std::function<void()> tick_;
    int32_t interval_ = 1000;
    bool enabled_ = false;
    bool single_ = false;
};

class TBackend final : public IBackend {
public:
    std::unique_ptr<IWindowPeer> CreateWindow(TForm& form) override
    {
        return std::make_unique<TWindowPeer>(form);
    }
    std::unique_ptr<ITimerPeer> CreateTimer(std::function<void()> tick) override
    {
        return std::make_unique<TTimerPeer>(std::move(tick));
    }
    std::unique_ptr<ICaptionPeer> CreateCaption(const TFontSpec& font) override
    {
        return std::make_unique<TCaptionPeer>(font);
    }
    TColor FaceColor() const override { return Face; }
    void SetIcon(const std::string& picture) override { WebIcon(picture.c_str()); }
    int Run() override { return 0; }
    void Exit(int code) override
    {
        if (ended)
            return;
        ended = true;
        posted_.clear();
        WebEnded(code);
    }
    void ProcessEvents() override
    {
        for (std::deque<std::function<void()>> work = std::exchange(posted_, {}); !work.empty() && !ended;
             work.pop_front())
            work.front()();
    }
    void Post(std::function<void()> work) override
    {
        if (ended)
            return;
        posted_.push_back(std::move(work));
        WebPost();
    }
    void ShowError(const std::string& title, const std::string& text) override
    {
        WebError(title.c_str(), text.c_str());
    }
    char DecimalSeparator() const override { return static_cast<char>(WebDecimalSeparator()); }
    std::string ProgramName() const override { return "optica"; }

private:
    std::deque<std::function<void()>> posted_;
};

} // namespace

bool Ended() { return ended; }

} // namespace Platform::Web

// What the glue calls. Nothing answers once the program has ended.
extern "C" {

EMSCRIPTEN_KEEPALIVE void optica_web_mouse(int window, int kind, int button, int shift, int x, int y)
{
    if (Platform::Web::Ended())
        return;
    Platform::TForm& form = reinterpret_cast<Platform::Web::TWindowPeer*>(window)->Form();
    const auto b = button == 2   ? Platform::TMouseButton::mbRight
                   : button == 1 ? Platform::TMouseButton::mbMiddle
                                 : Platform::TMouseButton::mbLeft;
    const auto s = static_cast<Platform::TShiftState>(shift);
    if (kind == 0)
        form.HandleMouseDown(b, s, {x, y});
    else if (kind == 1)
        form.HandleMouseUp(b, s, {x, y});
    else
        form.HandleMouseMove(s, {x, y});
}

EMSCRIPTEN_KEEPALIVE void optica_web_click(int control)
{
    if (Platform::Web::Ended())
        return;
    if (auto* button = dynamic_cast<Platform::TButton*>(
            reinterpret_cast<Platform::Web::TControlPeer*>(control)->Control()))
        button->Click();
}

// A key on a drawing area: 1 when the area used it.
EMSCRIPTEN_KEEPALIVE int optica_web_key(int control, int key, int shift)
{
    if (Platform::Web::Ended())
        return 0;
    auto* area = dynamic_cast<Platform::TDrawingArea*>(
        reinterpret_cast<Platform::Web::TControlPeer*>(control)->Control());
    if (!area)
        return 0;
    Platform::TKeyEvent event;
    event.Key = static_cast<Platform::TKey>(key);
    event.Shift = static_cast<Platform::TShiftState>(shift);
    return Platform::TApplication::Instance().DispatchAnswer([&] { return area->KeyDown(event); }) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void optica_web_focus(int control, int in)
{
    if (Platform::Web::Ended())
        return;
    auto* area = dynamic_cast<Platform::TDrawingArea*>(
        reinterpret_cast<Platform::Web::TControlPeer*>(control)->Control());
    if (area)
        Platform::TApplication::Instance().Dispatch([&] { in ? area->FocusIn() : area->FocusOut(); });
}

EMSCRIPTEN_KEEPALIVE void optica_web_close(int window)
{
    if (!Platform::Web::Ended())
        reinterpret_cast<Platform::Web::TWindowPeer*>(window)->Close();
}

// The window's client area to this size, as a window manager's resize does on
// the desktop. The page has no handle for it: the benchmark (bench/web) uses it.
EMSCRIPTEN_KEEPALIVE void optica_web_resize(int window, int width, int height)
{
    if (!Platform::Web::Ended())
        reinterpret_cast<Platform::Web::TWindowPeer*>(window)->Form().Resize({width, height});
}

EMSCRIPTEN_KEEPALIVE void optica_web_tick(int timer)
{
    if (!Platform::Web::Ended())
        reinterpret_cast<Platform::Web::TTimerPeer*>(timer)->Tick();
}

EMSCRIPTEN_KEEPALIVE void optica_web_posted()
{
    if (!Platform::Web::Ended())
        Platform::TApplication::Instance().ProcessEvents();
}

} // extern "C"

namespace Platform {

std::unique_ptr<IBackend> MakeBackend(int&, char**) { return std::make_unique<Web::TBackend>(); }

} // namespace Platform
