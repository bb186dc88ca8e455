// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The application object: creates the windows (the first becomes the main
// window), runs the event loop until the main window closes, and owns the
// handler guard every window's handlers run in.
#pragma once

#include "Platform/Backend.h"
#include "Platform/Guard.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class TForm;

class TApplication {
public:
    using TErrorReport = THandlerGuard::TErrorReport;

    explicit TApplication(std::unique_ptr<IBackend> backend);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    static TApplication& Instance();
    IBackend& Backend() const { return *backend_; }
    THandlerGuard& Guard() { return guard_; }
    // For a window made outside CreateForm (tests and tools).
    TFormContext Context() { return {*backend_, guard_}; }

    // Constructs a window of class T, made with Context() (its constructor
    // takes it first and builds its layout), keeps it for the life of the
    // application and runs its creation handler.
    template <class T, class... Args>
    T* CreateForm(Args&&... args)
    {
        auto form = std::make_unique<T>(Context(), std::forward<Args>(args)...);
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

    // The guard's, for code that has no window at hand.
    void Dispatch(const std::function<void()>& handler) { guard_.Dispatch(handler); }
    bool DispatchAnswer(const std::function<bool()>& handler) { return guard_.DispatchAnswer(handler); }
    void ShowError(const std::string& message) { guard_.ShowError(message); }
    void SetErrorReport(TErrorReport report) { guard_.SetErrorReport(std::move(report)); }

    // The decimal separator of the user's locale, as the conversions take it;
    // a separator of more than one byte falls back to '.'.
    static char DecimalSeparator();

    // The executable's file name without its extension.
    static std::string Title();

private:
    void Adopt(std::unique_ptr<TForm> form);

    std::unique_ptr<IBackend> backend_;
    THandlerGuard guard_;
    std::vector<std::unique_ptr<TForm>> forms_;
};

} // namespace Platform
