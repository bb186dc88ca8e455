// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The application object: creates the windows (the first becomes the main
// window), runs the event loop until the main window closes, and runs every
// event handler inside one guard that shows errors in the error report.
#pragma once

#include "Platform/Backend.h"
#include "Platform/Form.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class TApplication {
public:
    // Receives the finished text of an error (message plus full stop).
    using TErrorReport = std::function<void(const std::string& text)>;

    explicit TApplication(std::unique_ptr<IBackend> backend);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    static TApplication& Instance();
    IBackend& Backend() const { return *backend_; }

    // Constructs a window (which builds its layout), keeps it for the life of
    // the application and runs its creation handler.
    template <class T, class... Args>
    T* CreateForm(Args&&... args)
    {
        auto form = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = form.get();
        Adopt(std::move(form));
        return raw;
    }

    // The icon of every window, from a picture such as ":/icons/app.png";
    // none when it cannot be read.
    void SetIcon(const std::string& picture) { backend_->SetIcon(picture); }

    TForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }

    // Shows the main window and runs the event loop; returns its exit code.
    int Run();
    // Ends the event loop with code.
    void Exit(int code) { backend_->Exit(code); }
    // Handles the events waiting now.
    void ProcessEvents() { backend_->ProcessEvents(); }
    // Runs work inside the guard once the event loop is free.
    void Post(std::function<void()> work);

    // Runs an event handler: an error ends it where it was raised and goes to
    // the error report; nothing propagates into the backend's event loop.
    // Afterwards the windows' new drawings are flushed to the screen.
    void Dispatch(const std::function<void()>& handler);
    // The same for a handler that answers (a key used or not); false after an error.
    bool DispatchAnswer(const std::function<bool()>& handler);

    void ShowError(const std::string& message);
    void SetErrorReport(TErrorReport report);

    // The decimal separator of the user's locale, as the conversions take it;
    // a separator of more than one byte falls back to '.'.
    static char DecimalSeparator();

    // Every window alive, adopted or not, so that Dispatch flushes them all.
    void Register(TForm* form);
    void Unregister(TForm* form);

    // The message plus a full stop, unless it already ends in punctuation.
    static std::string ErrorText(const std::string& message);
    // The executable's file name without its extension.
    static std::string Title();

private:
    void Adopt(std::unique_ptr<TForm> form);
    void FlushAll();

    std::unique_ptr<IBackend> backend_;
    std::vector<std::unique_ptr<TForm>> forms_;
    std::vector<TForm*> live_;
    TErrorReport report_;
    bool reporting_ = false;
};

} // namespace Platform
