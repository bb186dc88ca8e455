// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
#include "Platform/Null/NullBackend.h"

#include "Platform/Canvas.h"
#include "Platform/Controls.h"
#include "Platform/Form.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <deque>
#include <langinfo.h>
#include <locale.h>
#include <string_view>
#include <utility>

namespace Platform::NullBackend {

namespace {

TColor face = 0xF0F0F0;

class TControlPeer final : public IControlPeer {
public:
    explicit TControlPeer(std::string text) : text_(std::move(text)) {}
    void SetRect(const TRect& r) override { rect_ = r; }
    void SetText(const std::string& text) override { text_ = text; }
    std::string Text() const override { return text_; }
    void SetAccessible(const std::string&, const std::string&) override {}
    void SetCovered(bool) override {}
    void SetToolTip(const std::string&) override {}
    void SetShortcut(const TShortcut&) override {}
    void SetFocusable(bool) override {}
    bool HasFocus() const override { return false; }
    void DescriptionChanged() override {}
    void ShowAt(TPoint) override {}
    void Hide() override {}

private:
    std::string text_;
    TRect rect_;
};

class TWindowPeer final : public IWindowPeer {
public:
    explicit TWindowPeer(TForm& form) : form_(form) {}
    void SetName(const std::string&) override {}
    void SetTitle(const std::string&) override {}
    void SetFont(const TFontSpec&) override {}
    void SetClientSize(TSize size) override
    {
        size_ = size;
        if (visible_)
            form_.HandleResize(size_);
    }
    TSize ClientSize() const override { return size_; }
    void Show() override
    {
        if (visible_)
            return;
        visible_ = true;
        form_.HandleResize(size_);
        form_.HandleShow();
        form_.HandleFirstPaint();
    }
    void Hide() override { visible_ = false; }
    bool Visible() const override { return visible_; }
    void Close() override
    {
        if (form_.HandleClose())
            visible_ = false;
    }
    void SurfaceReplaced() override {}
    void Present(const std::vector<TRect>&) override {}
    std::unique_ptr<IControlPeer> CreateControl(const TControlSpec& c, IControlPeer*, TControl&) override
    {
        return std::make_unique<TControlPeer>(c.Kind == TControlKind::Edit ? c.Text : c.Caption);
    }
    std::unique_ptr<IControlPeer> CreateDrawingArea(TDrawingArea&) override
    {
        return std::make_unique<TControlPeer>("");
    }
    std::unique_ptr<IControlPeer> CreateKeyCursor() override { return std::make_unique<TControlPeer>(""); }
    void SetTabOrder(IControlPeer&, IControlPeer&) override {}
    void SetToolTip(const std::string&) override {}
    void SetAccessibleDescription(const std::string&) override {}
    void Announce(const std::string& text) override { Announcements().push_back(text); }

private:
    TForm& form_;
    TSize size_;
    bool visible_ = false;
};

// No glyphs: the rectangle of a caption, one face-coloured cell per byte.
class TCaptionPeer final : public ICaptionPeer {
public:
    explicit TCaptionPeer(const TFontSpec& font) : size_(font.Size) {}
    TSize LayOut(const std::string& caption) override
    {
        return {std::max<int32_t>(1, static_cast<int32_t>(caption.size()) * size_ / 2), size_ + size_ / 4};
    }
    void Paint(const TSurfaceView& surface, const TRect& rect, const TRect& clip, bool onFace) override
    {
        if (!onFace)
            FillPixels(surface, rect.Intersected(clip), 0xFF000000u | face);
    }

private:
    int32_t size_;
};

class TTimerPeer final : public ITimerPeer {
public:
    void SetInterval(int32_t ms) override { interval_ = ms; }
    int32_t Interval() const override { return interval_; }
    void SetSingleShot(bool) override {}
    void SetEnabled(bool on) override { enabled_ = on; }
    bool Enabled() const override { return enabled_; }
    void Restart() override { enabled_ = true; }

private:
    int32_t interval_ = 1000;
    bool enabled_ = false;
};

class TBackend final : public IBackend {
public:
    explicit TBackend(std::string program) : program_(std::move(program)) {}
    std::unique_ptr<IWindowPeer> CreateWindow(TForm& form) override
    {
        return std::make_unique<TWindowPeer>(form);
    }
    std::unique_ptr<ITimerPeer> CreateTimer(std::function<void()>) override
    {
        return std::make_unique<TTimerPeer>();
    }
    std::unique_ptr<ICaptionPeer> CreateCaption(const TFontSpec& font) override
    {
        return std::make_unique<TCaptionPeer>(font);
    }
    TAbilities Abilities() const override { return NullBackend::Abilities; }
    TColor FaceColor() const override { return face; }
    void SetIcon(const std::string&) override {}
    int Run() override
    {
        while (!exited_ && !posted_.empty())
            ProcessEvents();
        return code_;
    }
    void Exit(int code) override
    {
        exited_ = true;
        code_ = code;
    }
    void ProcessEvents() override
    {
        for (std::deque<std::function<void()>> work = std::exchange(posted_, {}); !work.empty();
             work.pop_front())
            work.front()();
    }
    void Post(std::function<void()> work) override { posted_.push_back(std::move(work)); }
    void ShowError(const std::string& title, const std::string& text) override
    {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    }
    char DecimalSeparator() const override
    {
        // The user's locale as the environment names it, without changing the process's.
        char separator = '.';
        if (locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr))) {
            const std::string_view point = nl_langinfo_l(RADIXCHAR, user);
            if (point.size() == 1)
                separator = point[0];
            freelocale(user);
        }
        return separator;
    }
    std::string ProgramName() const override { return program_; }

private:
    std::string program_;
    std::deque<std::function<void()>> posted_;
    bool exited_ = false;
    int code_ = 0;
};

} // namespace

void SetFaceColor(TColor colour) { face = colour; }

std::vector<std::string>& Announcements()
{
    static std::vector<std::string> said;
    return said;
}

} // namespace Platform::NullBackend

namespace Platform {

std::unique_ptr<IBackend> MakeBackend(int& argc, char** argv)
{
    std::string program = argc > 0 && argv[0] ? argv[0] : "optica";
    program = program.substr(program.find_last_of('/') + 1);
    program = program.substr(0, program.rfind('.'));
    return std::make_unique<NullBackend::TBackend>(program);
}

} // namespace Platform
