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
#include "Platform/TabChain.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

// The glue's side, one typed call for each thing it does; ids are the
// addresses of this side's objects. Texts go as bytes and a length, so that
// a text reaches the other side whole whatever it holds.
// clang-format off
EM_JS(void, WebWindowCreate, (int id), { OpticaWeb.windowCreate(id); });
EM_JS(void, WebWindowName, (int id, const char* s, int n), { OpticaWeb.windowName(id, OpticaWeb.text(s, n)); });
EM_JS(void, WebWindowTitle, (int id, const char* s, int n), { OpticaWeb.windowTitle(id, OpticaWeb.text(s, n)); });
EM_JS(void, WebWindowDescription, (int id, const char* s, int n),
      { OpticaWeb.windowDescription(id, OpticaWeb.text(s, n)); });
EM_JS(void, WebWindowFont, (int id, const char* family, int size, int bold, int colour),
      { OpticaWeb.windowFont(id, UTF8ToString(family), size, !!bold, colour); });
EM_JS(void, WebWindowSize, (int id, int w, int h), { OpticaWeb.windowSize(id, w, h); });
EM_JS(void, WebWindowShow, (int id), { OpticaWeb.windowShow(id); });
EM_JS(void, WebWindowHide, (int id), { OpticaWeb.windowHide(id); });
EM_JS(int, WebWindowPresent, (int id, const uint32_t* pixels, int w, int h, const int32_t* rects, int n),
      { return OpticaWeb.windowPresent(id, pixels, w, h, rects, n) ? 1 : 0; });
EM_JS(void, WebWindowDestroy, (int id), { OpticaWeb.windowDestroy(id); });
EM_JS(void, WebControlCreate, (int window, int id, int parent, int kind, const char* name, const char* text, int n,
                               const char* family, int size, int bold, int colour, const char* picture),
      { OpticaWeb.controlCreate(window, id, parent, kind, UTF8ToString(name), OpticaWeb.text(text, n),
                                UTF8ToString(family), size, !!bold, colour, UTF8ToString(picture)); });
EM_JS(void, WebAreaCreate, (int window, int id, const char* name, const char* accessibleName),
      { OpticaWeb.areaCreate(window, id, UTF8ToString(name), UTF8ToString(accessibleName)); });
EM_JS(void, WebKeyCursorCreate, (int window, int id), { OpticaWeb.keyCursorCreate(window, id); });
EM_JS(void, WebControlRect, (int id, int x, int y, int w, int h), { OpticaWeb.controlRect(id, x, y, w, h); });
EM_JS(void, WebControlText, (int id, const char* s, int n), { OpticaWeb.controlText(id, OpticaWeb.text(s, n)); });
EM_JS(void, WebControlName, (int id, const char* s, int n), { OpticaWeb.controlName(id, OpticaWeb.text(s, n)); });
EM_JS(void, WebControlDescription, (int id, const char* s, int n),
      { OpticaWeb.controlDescription(id, OpticaWeb.text(s, n)); });
EM_JS(void, WebControlToolTip, (int id, const char* s, int n), { OpticaWeb.controlToolTip(id, OpticaWeb.text(s, n)); });
EM_JS(void, WebControlCovered, (int id, int on), { OpticaWeb.controlCovered(id, !!on); });
EM_JS(void, WebControlFocusable, (int id, int on), { OpticaWeb.controlFocusable(id, !!on); });
EM_JS(void, WebKeyCursorShow, (int id, int x, int y), { OpticaWeb.keyCursorShow(id, x, y); });
EM_JS(void, WebKeyCursorHide, (int id), { OpticaWeb.keyCursorHide(id); });
// An edit box's text as the user left it: its bytes (malloc'd) and their count.
EM_JS(char*, WebEditText, (int id, int32_t* length), {
    const bytes = new TextEncoder().encode(OpticaWeb.editText(id));
    const p = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, p);
    HEAP32[length >> 2] = bytes.length;
    return p;
});
EM_JS(int, WebControlFocused, (int id), { return OpticaWeb.controlFocused(id) ? 1 : 0; });
EM_JS(void, WebControlShortcut, (int id, int letter), { OpticaWeb.controlShortcut(id, String.fromCharCode(letter)); });
EM_JS(void, WebControlDestroy, (int id), { OpticaWeb.controlDestroy(id); });
EM_JS(void, WebTabOrder, (int a, int b), { OpticaWeb.tabOrder(a, b); });
EM_JS(void, WebTimerStart, (int id, int interval, int single), { OpticaWeb.timerStart(id, interval, !!single); });
EM_JS(void, WebTimerStop, (int id), { OpticaWeb.timerStop(id); });
// A caption's width (a fraction of pixels) and its font's ascent and descent.
EM_JS(void, WebCaptionLayOut, (const char* s, int n, const char* family, int size, int bold, double* out), {
    const e = OpticaWeb.captionLayOut(OpticaWeb.text(s, n), UTF8ToString(family), size, !!bold);
    HEAPF64[out >> 3] = e[0];
    HEAPF64[(out >> 3) + 1] = e[1];
    HEAPF64[(out >> 3) + 2] = e[2];
});
EM_JS(double, WebTextWidth, (const char* s, int n, const char* family, int size, int bold),
      { return OpticaWeb.textWidth(OpticaWeb.text(s, n), UTF8ToString(family), size, !!bold); });
EM_JS(void, WebCaptionPaint, (const char* s, int n, const char* family, int size, int bold, int colour, int face,
                              uint8_t* out, double x, int y, int w, int h),
      { OpticaWeb.captionPaint(OpticaWeb.text(s, n), UTF8ToString(family), size, !!bold, colour, face, out, x, y, w, h); });
// Glyphs side by side on the face colour, the i-th starting phases[i] into
// the margin of its block of w x h pixels; the blocks' pixels (R G B A) into out.
EM_JS(void, WebGlyphsPaint, (const char* s, int n, const double* phases, const char* family, int size, int bold,
                             int colour, int face, uint8_t* out, int margin, int w, int h),
      { OpticaWeb.glyphsPaint(OpticaWeb.text(s, n), HEAPF64.subarray(phases >> 3, (phases >> 3) + n),
                              UTF8ToString(family), size, !!bold, colour, face, out, margin, w, h); });
EM_JS(void, WebPost, (), { OpticaWeb.post(); });
EM_JS(void, WebEnded, (int code), { OpticaWeb.ended(code); });
EM_JS(void, WebError, (const char* title, int titleLength, const char* text, int textLength),
      { OpticaWeb.error(OpticaWeb.text(title, titleLength), OpticaWeb.text(text, textLength)); });
EM_JS(int, WebDecimalSeparator, (), { return OpticaWeb.decimalSeparator(); });
EM_JS(void, WebIcon, (const char* picture), { OpticaWeb.icon(UTF8ToString(picture)); });
EM_JS(void, WebAnnounce, (int id, const char* s, int n), { OpticaWeb.announce(id, OpticaWeb.text(s, n)); });
EM_JS(void, WebWindowShortcut, (int id, unsigned modifiers, int letter, int shortcut),
      { OpticaWeb.windowShortcut(id, modifiers, String.fromCharCode(letter), shortcut); });
// The surface's pixels, R G B A in memory, as a picture: on the clipboard or
// to a file, as the page's side was asked.
EM_JS(void, WebWindowPicture, (int id, const uint32_t* pixels, int w, int h),
      { OpticaWeb.windowPicture(id, pixels, w, h); });
// clang-format on

namespace Platform::Web {

namespace {

int Id(const void* p) { return static_cast<int>(reinterpret_cast<uintptr_t>(p)); }
int Length(const std::string& s) { return static_cast<int>(s.size()); }

// The page shows every font of the layouts in the one family it carries.
const char* Family(const TFontSpec&) { return "Liberation Sans"; }

// The surface's words are 0xAARRGGBB (B G R A in memory), the canvas's
// bytes R G B A: the one rule between them, both ways (red and blue swapped).
constexpr uint32_t Swapped(uint32_t p)
{
    return (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
}
constexpr uint64_t Swapped(uint64_t p)
{
    return (p & 0xFF00FF00FF00FF00u) | ((p >> 16) & 0x000000FF000000FFu) | ((p & 0x000000FF000000FFu) << 16);
}

bool ended = false;

class TWindowPeer;

class TControlPeer final : public IControlPeer {
public:
    // What the page makes of it: a control of the layout, a drawing area or the keyboard's pointer.
    enum class TRole { Layout, Area, KeyCursor };
    // Goes before its window (a form's controls go before the form's peer).
    TControlPeer(TWindowPeer& window, TRole role, TControlKind kind, TControl* control)
        : window_(window), role_(role), kind_(kind), control_(control)
    {
    }
    ~TControlPeer() override;
    void SetRect(const TRect& r) override { WebControlRect(Id(this), r.Left, r.Top, r.Width, r.Height); }
    void SetText(const std::string& text) override
    {
        text_ = text;
        WebControlText(Id(this), text.data(), Length(text));
    }
    // Only an edit box's text changes on the page's side (the user types it).
    std::string Text() const override
    {
        if (role_ != TRole::Layout || kind_ != TControlKind::Edit)
            return text_;
        int32_t length = 0;
        char* s = WebEditText(Id(this), &length);
        std::string text(s, static_cast<size_t>(length));
        std::free(s);
        return text;
    }
    void SetAccessible(const std::string& name, const std::string& description) override
    {
        WebControlName(Id(this), name.data(), Length(name));
        SetDescription(description);
    }
    // The bench asks again at every move whether its hints are covered.
    void SetCovered(bool covered) override
    {
        if (covered == covered_)
            return;
        covered_ = covered;
        WebControlCovered(Id(this), covered);
    }
    void SetToolTip(const std::string& text) override
    {
        WebControlToolTip(Id(this), text.data(), Length(text));
    }
    void SetShortcut(const TShortcut& key) override
    {
        // The page has Alt with a letter only.
        if ((key.Modifiers & ssAlt) && key.Letter)
            WebControlShortcut(Id(this), key.Letter);
    }
    void SetFocusable(bool on) override
    {
        focusable_ = on;
        WebControlFocusable(Id(this), on);
    }
    bool HasFocus() const override { return WebControlFocused(Id(this)) != 0; }
    void DescriptionChanged() override
    {
        if (auto* area = dynamic_cast<TDrawingArea*>(control_))
            SetDescription(area->Description());
    }
    void ShowAt(TPoint centre) override { WebKeyCursorShow(Id(this), centre.X, centre.Y); }
    void Hide() override { WebKeyCursorHide(Id(this)); }
    TControl* Control() const { return control_; }
    TWindowPeer& Window() const { return window_; }
    // Tab stops here: an edit box, a button or a drawing area made focusable.
    bool TakesTab() const { return focusable_; }
    void InitFocusable(bool on) { focusable_ = on; }

private:
    void SetDescription(const std::string& description)
    {
        if (description == description_)
            return;
        description_ = description;
        WebControlDescription(Id(this), description.data(), Length(description));
    }
    TWindowPeer& window_;
    TRole role_;
    TControlKind kind_;
    TControl* control_;
    std::string text_;
    std::string description_;
    bool covered_ = false; // the element as made: not hidden from screen readers
    bool focusable_ = false;
};

class TWindowPeer final : public IWindowPeer {
public:
    explicit TWindowPeer(TForm& form) : form_(form) { WebWindowCreate(Id(this)); }
    ~TWindowPeer() override { WebWindowDestroy(Id(this)); }
    TForm& Form() const { return form_; }

    void SetName(const std::string& name) override { WebWindowName(Id(this), name.data(), Length(name)); }
    void SetTitle(const std::string& title) override
    {
        WebWindowTitle(Id(this), title.data(), Length(title));
    }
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
        WebWindowShow(Id(this));
        if (visible_)
            return;
        visible_ = true;
        form_.HandleResize(size_);
        form_.HandleShow();
        PlaceAreas();
        DescribePending();
        if (!firstShown_) {
            firstShown_ = true;
            // The first frame is on the page once this handler has returned.
            Backend().Post([this] { form_.HandleFirstPaint(); });
        }
    }
    void Hide() override
    {
        visible_ = false;
        WebWindowHide(Id(this));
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
        // the drawings' descriptions are brought up to date with the first
        // frame after a rest (an animation's ticks are that far apart), then
        // once the frames rest again (not at every move of a drag), and when
        // an area takes the focus.
        const double now = emscripten_get_now();
        if (!rest_) {
            rest_ = Backend().CreateTimer([this] { Rested(); });
            rest_->SetSingleShot(true);
        }
        if (!rest_->Enabled() && now - lastFrame_ >= RestMs)
            Describe();
        else if (!rest_->Enabled()) {
            rest_->SetInterval(RestMs);
            rest_->Restart();
        }
        lastFrame_ = now;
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
    // The whole surface to the page again (its zoom changed).
    void Expose()
    {
        shownSize_ = {};
        Present({form_.Surface().Rect()});
    }
    std::unique_ptr<IControlPeer> CreateControl(const TControlSpec& c, IControlPeer* parent,
                                                TControl& control) override
    {
        auto peer = std::make_unique<TControlPeer>(*this, TControlPeer::TRole::Layout, c.Kind, &control);
        const std::string& text = c.Kind == TControlKind::Edit ? c.Text : c.Caption;
        WebControlCreate(Id(this), Id(peer.get()), parent ? Id(parent) : 0, static_cast<int>(c.Kind),
                         c.Name.c_str(), text.data(), Length(text), Family(c.Font), c.Font.Size, c.Font.Bold,
                         static_cast<int>(c.Font.Color), c.Picture.c_str());
        peer->InitFocusable(c.Kind == TControlKind::Edit || c.Kind == TControlKind::Button);
        chain_.Add(peer.get());
        return peer;
    }
    std::unique_ptr<IControlPeer> CreateDrawingArea(TDrawingArea& area) override
    {
        auto peer =
            std::make_unique<TControlPeer>(*this, TControlPeer::TRole::Area, TControlKind::Label, &area);
        WebAreaCreate(Id(this), Id(peer.get()), area.Name().c_str(), area.AccessibleName().c_str());
        areas_.push_back({&area, peer.get()});
        chain_.Add(peer.get());
        PlaceAreas();
        return peer;
    }
    std::unique_ptr<IControlPeer> CreateKeyCursor() override
    {
        auto peer = std::make_unique<TControlPeer>(*this, TControlPeer::TRole::KeyCursor, TControlKind::Label,
                                                   nullptr);
        WebKeyCursorCreate(Id(this), Id(peer.get()));
        return peer;
    }
    void SetTabOrder(IControlPeer& a, IControlPeer& b) override
    {
        chain_.SetOrder(static_cast<TControlPeer*>(&a), static_cast<TControlPeer*>(&b));
        WebTabOrder(Id(&a), Id(&b));
    }
    TControlPeer* TabNext(const TControlPeer* from, bool backward) const
    {
        return chain_.Next(from, backward, [](const TControlPeer& c) { return c.TakesTab(); });
    }
    void ControlGone(const TControlPeer* peer) { chain_.Remove(peer); }
    // The rest's timer is started once, not at every frame: when it runs out
    // before the frames have rested long enough it waits the rest of it.
    void Rested()
    {
        const double since = emscripten_get_now() - lastFrame_;
        if (since < RestMs) {
            rest_->SetInterval(static_cast<int32_t>(std::ceil(RestMs - since)));
            rest_->Restart();
            return;
        }
        form_.Guard().Dispatch([this] { Describe(); });
    }
    // The drawings' descriptions as they stand now, the rest's wait cut short.
    void Describe()
    {
        if (rest_)
            rest_->SetEnabled(false);
        for (auto& [area, peer] : areas_)
            peer->DescriptionChanged();
    }
    // The descriptions as of the last frame, where the rest has not yet brought them.
    void DescribePending()
    {
        if (rest_ && rest_->Enabled())
            Describe();
    }
    void SetAccessibleDescription(const std::string& text) override
    {
        WebWindowDescription(Id(this), text.data(), Length(text));
    }
    void Announce(const std::string& text) override { WebAnnounce(Id(this), text.data(), Length(text)); }
    // Ctrl+C in the window, unless an edit box with text selected in it has the focus.
    void AddShortcut(const TShortcut& key, int id) override
    {
        WebWindowShortcut(Id(this), key.Modifiers, key.Letter, id);
    }
    // A copy: the page encodes the picture after this returns, while the
    // surface may go on changing.
    void CopyImage(const TSurfaceView& image) override
    {
        std::vector<uint32_t> picture(static_cast<size_t>(image.Width) * static_cast<size_t>(image.Height));
        for (int32_t y = 0; y < image.Height; ++y)
            std::transform(image.Row(y), image.Row(y) + image.Width,
                           picture.begin() + static_cast<ptrdiff_t>(y) * image.Width,
                           [](uint32_t p) { return Swapped(p) | 0xFF000000u; });
        WebWindowPicture(Id(this), picture.data(), image.Width, image.Height);
    }

private:
    static IBackend& Backend() { return Platform::TApplication::Instance().Backend(); }
    // shown_ holds what the canvas holds, in its order. The drawn
    // rectangles' pixels go into it through Swapped (here rather than in the
    // page's script, which is slower at it), each once where the rectangles
    // overlap; only the tiles where a pixel changed go on to the page (a
    // drag redraws the whole bench, but most of it comes out the same).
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
            for (const auto& [left, right] : spans) {
                // From each word that changed to its tile's edge.
                for (int32_t x = Unchanged(from, was, std::max(left, done), right); x < right;
                     x = Unchanged(from, was, x, right)) {
                    const int32_t end = std::min(right, (x / Tile + 1) * Tile);
                    Take(from + x, was + x, to + x, end - x);
                    tiles[x / Tile] = 1;
                    x = end;
                }
                done = std::max(done, right);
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
    // The first of the surface's words from x to right that is not as when
    // last taken (at was, alpha made opaque, so that a word never taken,
    // zero, never matches), or right; two words at a time, so it may be the
    // word before it. Most of a frame's pixels come out the same: one tight
    // loop over the row for them.
    static int32_t Unchanged(const uint32_t* from, const uint32_t* was, int32_t x, int32_t right)
    {
        constexpr uint64_t Alpha = 0xFF000000FF000000u;
        for (; x + 2 <= right; x += 2) {
            uint64_t p, w;
            std::memcpy(&p, from + x, sizeof p);
            std::memcpy(&w, was + x, sizeof w);
            if ((p | Alpha) ^ w)
                return x;
        }
        return x < right && (from[x] | 0xFF000000u) != was[x] ? x : right;
    }
    // The surface's words from..from+n into the canvas's order at to, and as
    // taken (opaque) at was.
    static void Take(const uint32_t* from, uint32_t* was, uint32_t* to, int32_t n)
    {
        constexpr uint64_t Alpha = 0xFF000000FF000000u;
        int32_t i = 0;
        for (; i + 2 <= n; i += 2) {
            uint64_t p;
            std::memcpy(&p, from + i, sizeof p);
            const uint64_t w = p | Alpha;
            const uint64_t q = Swapped(w);
            std::memcpy(to + i, &q, sizeof q);
            std::memcpy(was + i, &w, sizeof w);
        }
        for (; i < n; ++i) {
            was[i] = from[i] | 0xFF000000u;
            to[i] = Swapped(was[i]);
        }
    }
    // A drawing area's rectangle follows the client size: asked again at every show and resize.
    void PlaceAreas()
    {
        for (const auto& [area, peer] : areas_)
            peer->SetRect(area->Place());
    }
    // How long the frames rest before the descriptions follow them: longer
    // than a drag's moves are apart, shorter than the animation's ticks.
    static constexpr int32_t RestMs = 50;
    TForm& form_;
    std::unique_ptr<ITimerPeer> rest_;
    double lastFrame_ = 0; // the page's clock at the last frame, in ms
    std::vector<std::pair<TDrawingArea*, TControlPeer*>> areas_;
    TTabChain<TControlPeer> chain_;
    std::vector<uint32_t> shown_; // the canvas's pixels, R G B A in memory
    std::vector<uint32_t> taken_; // the surface's words as last taken into shown_ (opaque)
    TSize shownSize_;
    TSize size_;
    bool visible_ = false;
    bool firstShown_ = false;
};

TControlPeer::~TControlPeer()
{
    window_.ControlGone(this);
    WebControlDestroy(Id(this));
}

// One font's glyphs (in one colour, on the face colour) as the browser
// draws them, each drawn by the browser once for each fraction of a pixel it
// starts at and kept: a caption of them is put together from them, pixel for
// pixel what the browser draws for the whole caption (its shaping too: the
// glyphs stand where it puts them), without the browser. Where two glyphs'
// pixels would meet or blend, or the caption has a character the browser
// may join with the next (a ligature starts with "f") or shape otherwise,
// the browser draws the whole caption instead.
class TGlyphAtlas {
public:
    explicit TGlyphAtlas(const TFontSpec& font) : font_(font) {}
    static TGlyphAtlas& Of(const TFontSpec& font)
    {
        static std::vector<std::unique_ptr<TGlyphAtlas>> atlases;
        for (const auto& a : atlases)
            if (a->font_ == font)
                return *a;
        return *atlases.emplace_back(std::make_unique<TGlyphAtlas>(font));
    }
    // Whether the caption can be put together here: only characters the
    // browser draws one by one, each where the advances and kerning before
    // it put it.
    static bool Composable(const std::string& caption)
    {
        return std::all_of(caption.begin(), caption.end(),
                           [](char ch) { return ch >= ' ' && ch <= '~' && ch != 'f'; });
    }
    // A composable caption laid out as the browser lays it out: where each
    // glyph starts from its corner; its width.
    double LayOut(const std::string& caption, std::vector<double>& starts)
    {
        starts.clear();
        double x = 0;
        for (size_t i = 0; i < caption.size(); ++i) {
            starts.push_back(x);
            x += Advance(caption[i]) + (i + 1 < caption.size() ? Kerning(caption[i], caption[i + 1]) : 0.0);
        }
        return x;
    }
    // The font's height as the browser gives it, once known.
    bool Measured() const { return height_ > 0; }
    int32_t Height() const { return height_; }
    void SetHeight(int32_t height) { height_ = height; }
    // The caption laid out with its glyphs at starts, with its corner at
    // rect's, inside c (on the surface); false when two glyphs would share
    // a column (the browser draws the caption then).
    bool Paint(const std::vector<double>& starts, const std::string& caption, const TSurfaceView& surface,
               const TRect& rect, const TRect& c)
    {
        // Each glyph's inked columns on the surface, none shared with the last.
        Draw(starts, caption, rect.Height);
        placed_.clear();
        int32_t lastInk = std::numeric_limits<int32_t>::min();
        for (size_t i = 0; i < caption.size(); ++i) {
            const double left = std::floor(starts[i]);
            const TGlyph& g = glyphs_.find({caption[i], starts[i] - left, rect.Height})->second;
            if (g.First > g.Last)
                continue;
            const int32_t at = rect.Left + static_cast<int32_t>(left) - Margin();
            if (at + g.First <= lastInk)
                return false;
            lastInk = at + g.Last;
            placed_.push_back({&g, at});
        }
        FillPixels(surface, c, Opaque | Face);
        for (const auto& [g, at] : placed_) {
            const int32_t from = std::max(c.Left, at + g->First), to = std::min(c.Right(), at + g->Last + 1);
            const int32_t columns = g->Last - g->First + 1;
            for (int32_t y = c.Top; y < c.Bottom() && from < to; ++y)
                std::memcpy(surface.Row(y) + from,
                            g->Pixels.data() +
                                static_cast<size_t>(y - rect.Top) * static_cast<size_t>(columns) +
                                static_cast<size_t>(from - at - g->First),
                            static_cast<size_t>(to - from) * sizeof(uint32_t));
        }
        return true;
    }

private:
    static constexpr uint32_t Opaque = 0xFF000000u;
    struct TGlyph {
        int32_t First = 0, Last = -1; // the inked columns, from the block's left
        std::vector<uint32_t> Pixels; // those columns, every row, in the surface's order
    };
    // Room either side of a glyph's advance for what it draws beyond it.
    int32_t Margin() const { return font_.Size; }
    double Advance(char ch)
    {
        auto [at, made] = advances_.try_emplace(ch, 0.0);
        if (made)
            at->second = Width(std::string(1, ch));
        return at->second;
    }
    double Kerning(char a, char b)
    {
        auto [at, made] = kerning_.try_emplace(static_cast<uint16_t>((a << 8) | b), 0.0);
        if (made)
            at->second = Width(std::string{a, b}) - Advance(a) - Advance(b);
        return at->second;
    }
    double Width(const std::string& text) const
    {
        return WebTextWidth(text.data(), Length(text), Family(font_), font_.Size, font_.Bold);
    }
    // The glyphs of the caption at starts not kept yet, drawn by the browser
    // in one go (side by side, each in a block of its own) and kept.
    void Draw(const std::vector<double>& starts, const std::string& caption, int32_t height)
    {
        std::string chars;
        phases_.clear();
        for (size_t i = 0; i < caption.size(); ++i) {
            const double phase = starts[i] - std::floor(starts[i]);
            bool queued = glyphs_.count({caption[i], phase, height}) != 0;
            for (size_t k = 0; k < chars.size() && !queued; ++k)
                queued = chars[k] == caption[i] && phases_[k] == phase;
            if (queued)
                continue;
            chars += caption[i];
            phases_.push_back(phase);
        }
        Draw(chars, height);
    }

public:
    // Where numbers' glyphs start in a font whose advances are 128ths of a
    // pixel (the page's, at the layouts' sizes), drawn before a readout
    // needs them: the first frames of a drag then find them kept. (Any
    // other start is drawn when first needed, as ever.)
    void DrawNumbers()
    {
        if (!Measured())
            return;
        for (const char ch : std::string(" 0123456789,.-+")) {
            std::string chars;
            phases_.clear();
            for (int k = 0; k < 128; ++k)
                if (!glyphs_.count({ch, k / 128.0, height_})) {
                    chars += ch;
                    phases_.push_back(k / 128.0);
                }
            Draw(chars, height_);
        }
    }

private:
    // chars at phases_, drawn by the browser side by side and kept.
    void Draw(const std::string& chars, int32_t height)
    {
        if (chars.empty())
            return;
        double widest = 0;
        for (const char ch : chars)
            widest = std::max(widest, Advance(ch));
        const int32_t w = static_cast<int32_t>(std::ceil(widest)) + 2 * Margin();
        const size_t row = static_cast<size_t>(w) * chars.size();
        std::vector<uint32_t> drawn(row * static_cast<size_t>(height));
        WebGlyphsPaint(chars.data(), Length(chars), phases_.data(), Family(font_), font_.Size, font_.Bold,
                       static_cast<int>(font_.Color), static_cast<int>(Face),
                       reinterpret_cast<uint8_t*>(drawn.data()), Margin(), w, height);
        const uint32_t face = Swapped(Opaque | Face);
        for (size_t k = 0; k < chars.size(); ++k) {
            TGlyph& g = glyphs_[{chars[k], phases_[k], height}];
            const uint32_t* block = drawn.data() + k * static_cast<size_t>(w);
            const auto at = [&](int32_t x, int32_t y) {
                return block[static_cast<size_t>(y) * row + static_cast<size_t>(x)];
            };
            for (int32_t x = 0; x < w; ++x)
                for (int32_t y = 0; y < height; ++y)
                    if (at(x, y) != face) {
                        if (g.Last < g.First)
                            g.First = x;
                        g.Last = x;
                        break;
                    }
            for (int32_t y = 0; y < height && g.First <= g.Last; ++y)
                for (int32_t x = g.First; x <= g.Last; ++x)
                    g.Pixels.push_back(Opaque | Swapped(at(x, y)));
        }
    }
    TFontSpec font_;
    std::map<char, double> advances_;
    std::map<uint16_t, double> kerning_;
    std::map<std::tuple<char, double, int32_t>, TGlyph> glyphs_;
    int32_t height_ = 0;
    std::vector<double> phases_; // of the glyphs Draw has the browser draw
    std::vector<std::pair<const TGlyph*, int32_t>> placed_;
};

// The glyphs of the browser's text rendering, in the surface: from the
// font's atlas, or else drawn by the browser for the whole caption.
class TCaptionPeer final : public ICaptionPeer {
public:
    explicit TCaptionPeer(const TFontSpec& font) : font_(font), atlas_(TGlyphAtlas::Of(font)) {}
    // A composable caption is laid out from the atlas once the font's
    // height is known; the first, and every other, by the browser.
    TSize LayOut(const std::string& caption) override
    {
        caption_ = caption;
        composable_ = TGlyphAtlas::Composable(caption);
        double width = 0;
        if (composable_ && atlas_.Measured())
            width = atlas_.LayOut(caption, starts_);
        else {
            double laid[3] = {0, 0, 0}; // width, ascent, descent
            WebCaptionLayOut(caption.data(), Length(caption), Family(font_), font_.Size, font_.Bold, laid);
            width = laid[0];
            if (!atlas_.Measured()) {
                atlas_.SetHeight(static_cast<int32_t>(laid[1] + laid[2]));
                TGlyphAtlas* atlas = &atlas_;
                Platform::TApplication::Instance().Backend().Post([atlas] { atlas->DrawNumbers(); });
            }
            // The atlas's layout of it must be the browser's.
            composable_ = composable_ && atlas_.LayOut(caption, starts_) == width;
        }
        return {std::max(1, static_cast<int32_t>(std::ceil(width))), atlas_.Height()};
    }
    // The face colour goes under the glyphs either way: whether it is there
    // already (onFace) makes no difference.
    void Paint(const TSurfaceView& surface, const TRect& rect, const TRect& clip, bool) override
    {
        const TRect c = rect.Intersected(clip).Intersected(surface.Rect());
        if (c.Empty() || (composable_ && atlas_.Paint(starts_, caption_, surface, rect, c)))
            return;
        glyphs_.resize(static_cast<size_t>(c.Width) * static_cast<size_t>(c.Height));
        WebCaptionPaint(caption_.data(), Length(caption_), Family(font_), font_.Size, font_.Bold,
                        static_cast<int>(font_.Color), static_cast<int>(Face),
                        reinterpret_cast<uint8_t*>(glyphs_.data()), rect.Left - c.Left, rect.Top - c.Top,
                        c.Width, c.Height);
        for (int32_t y = 0; y < c.Height; ++y) {
            uint32_t* to = surface.Row(c.Top + y) + c.Left;
            const uint32_t* from = glyphs_.data() + static_cast<size_t>(y) * static_cast<size_t>(c.Width);
            for (int32_t x = 0; x < c.Width; ++x)
                to[x] = Swapped(from[x]) | 0xFF000000u;
        }
    }

private:
    TFontSpec font_;
    TGlyphAtlas& atlas_;
    std::string caption_;
    bool composable_ = false;
    std::vector<double> starts_;                 // of the caption's glyphs, when composable
    static inline std::vector<uint32_t> glyphs_; // the page's pixels of one paint, R G B A
};

// The one owner of a timer's state: the page only starts and stops it.
class TTimerPeer final : public ITimerPeer {
public:
    explicit TTimerPeer(std::function<void()> tick) : tick_(std::move(tick)) {}
    ~TTimerPeer() override { WebTimerStop(Id(this)); }
    // A running timer starts anew with its new interval.
    void SetInterval(int32_t ms) override
    {
        interval_ = ms;
        if (enabled_)
            Start();
    }
    int32_t Interval() const override { return interval_; }
    // Takes effect at the next start.
    void SetSingleShot(bool on) override { single_ = on; }
    void SetEnabled(bool on) override
    {
        if (on == enabled_)
            return;
        enabled_ = on;
        if (on)
            Start();
        else
            WebTimerStop(Id(this));
    }
    bool Enabled() const override { return enabled_; }
    void Restart() override
    {
        enabled_ = true;
        Start();
    }
    void Tick()
    {
        if (single_)
            enabled_ = false;
        tick_();
    }

private:
    void Start()
    {
        if (!ended)
            WebTimerStart(Id(this), interval_, single_);
    }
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
    TAbilities Abilities() const override { return Web::Abilities; }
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
        WebError(title.data(), Length(title), text.data(), Length(text));
    }
    char DecimalSeparator() const override { return static_cast<char>(WebDecimalSeparator()); }
    std::string ProgramName() const override { return "optica"; }

private:
    std::deque<std::function<void()>> posted_;
};

TWindowPeer& Window(int id) { return *reinterpret_cast<TWindowPeer*>(id); }
TControlPeer& Control(int id) { return *reinterpret_cast<TControlPeer*>(id); }

// The button the page reports, as the layer names it; false for another (a
// mouse's back or forward button), which the program does not see, as on
// the desktop.
bool ButtonOf(int button, TMouseButton& b)
{
    if (button < static_cast<int>(TMouseButton::mbLeft) || button > static_cast<int>(TMouseButton::mbMiddle))
        return false;
    b = static_cast<TMouseButton>(button);
    return true;
}

} // namespace

bool Ended() { return ended; }

} // namespace Platform::Web

// What the glue calls. Nothing answers once the program has ended.
extern "C" {

using Platform::Web::Control;
using Platform::Web::Ended;
using Platform::Web::Window;

EMSCRIPTEN_KEEPALIVE void optica_web_mouse_down(int window, int button, unsigned shift, int x, int y)
{
    Platform::TMouseButton b;
    if (!Ended() && Platform::Web::ButtonOf(button, b))
        Window(window).Form().HandleMouseDown(b, shift, {x, y});
}

EMSCRIPTEN_KEEPALIVE void optica_web_mouse_up(int window, int button, unsigned shift, int x, int y)
{
    Platform::TMouseButton b;
    if (!Ended() && Platform::Web::ButtonOf(button, b))
        Window(window).Form().HandleMouseUp(b, shift, {x, y});
}

EMSCRIPTEN_KEEPALIVE void optica_web_mouse_move(int window, unsigned shift, int x, int y)
{
    if (!Ended())
        Window(window).Form().HandleMouseMove(shift, {x, y});
}

EMSCRIPTEN_KEEPALIVE void optica_web_click(int control)
{
    if (Ended())
        return;
    if (auto* button = dynamic_cast<Platform::TButton*>(Control(control).Control()))
        button->Click();
}

// A key on a drawing area: 1 when the area used it. A code the layer does
// not have is no key of the program's.
EMSCRIPTEN_KEEPALIVE int optica_web_key(int control, int key, unsigned shift)
{
    if (Ended() || key < static_cast<int>(Platform::TKey::Left) ||
        key > static_cast<int>(Platform::TKey::Other))
        return 0;
    auto* area = dynamic_cast<Platform::TDrawingArea*>(Control(control).Control());
    if (!area)
        return 0;
    Platform::TKeyEvent event;
    event.Key = static_cast<Platform::TKey>(key);
    event.Shift = shift;
    return area->Form().Guard().DispatchAnswer([&] { return area->KeyDown(event); }) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void optica_web_focus(int control, int in)
{
    if (Ended())
        return;
    auto* area = dynamic_cast<Platform::TDrawingArea*>(Control(control).Control());
    if (!area)
        return;
    // The page holds the description it finds as the focus comes in: that
    // of the last frame, before the focus and after it.
    if (in)
        Control(control).Window().DescribePending();
    area->Form().Guard().Dispatch([&] { in ? area->FocusIn() : area->FocusOut(); });
    if (in)
        Control(control).Window().DescribePending();
}

// The control Tab (or Shift+Tab) goes to from control (0: none of the
// window's has the focus); 0 when none takes it.
EMSCRIPTEN_KEEPALIVE int optica_web_tab(int window, int control, int backward)
{
    if (Ended())
        return 0;
    auto* next =
        Window(window).TabNext(reinterpret_cast<const Platform::Web::TControlPeer*>(control), backward != 0);
    return next ? Platform::Web::Id(next) : 0;
}

EMSCRIPTEN_KEEPALIVE void optica_web_shortcut(int window, int shortcut)
{
    if (!Platform::Web::Ended())
        Window(window).Form().HandleShortcut(shortcut);
}

EMSCRIPTEN_KEEPALIVE void optica_web_close(int window)
{
    if (!Ended())
        Window(window).Close();
}

// The page's zoom changed: the whole surface again.
EMSCRIPTEN_KEEPALIVE void optica_web_expose(int window)
{
    if (!Ended())
        Window(window).Expose();
}

// The window's client area to this size, as a window manager's resize does on
// the desktop. The page has no handle for it: the benchmark (bench/web) uses it.
EMSCRIPTEN_KEEPALIVE void optica_web_resize(int window, int width, int height)
{
    if (!Ended())
        Window(window).Form().Resize({width, height});
}

EMSCRIPTEN_KEEPALIVE void optica_web_tick(int timer)
{
    if (!Ended())
        reinterpret_cast<Platform::Web::TTimerPeer*>(timer)->Tick();
}

EMSCRIPTEN_KEEPALIVE void optica_web_posted()
{
    if (!Ended())
        Platform::TApplication::Instance().ProcessEvents();
}

} // extern "C"

namespace Platform {

std::unique_ptr<IBackend> MakeBackend(int&, char**) { return std::make_unique<Web::TBackend>(); }

} // namespace Platform
