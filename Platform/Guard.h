// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The handler guard: every event handler runs inside it. An error ends the
// handler where it was raised and goes to the error report; nothing reaches
// the backend's event loop. Afterwards the new drawings of every window are
// flushed to the screen.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

class IBackend;
class TForm;

class THandlerGuard {
public:
    // Receives the finished text of an error (message plus full stop).
    using TErrorReport = std::function<void(const std::string& text)>;

    explicit THandlerGuard(TErrorReport report) : report_(std::move(report)) {}
    THandlerGuard(const THandlerGuard&) = delete;
    THandlerGuard& operator=(const THandlerGuard&) = delete;

    void Dispatch(const std::function<void()>& handler);
    // The same for a handler that answers (a key used or not); false after an error.
    bool DispatchAnswer(const std::function<bool()>& handler);

    void ShowError(const std::string& message);
    void SetErrorReport(TErrorReport report) { report_ = std::move(report); }

    // Every window alive, so that Dispatch flushes them all.
    void Register(TForm* form) { live_.push_back(form); }
    void Unregister(TForm* form);

    // The message plus a full stop, unless it already ends in punctuation.
    static std::string ErrorText(const std::string& message);

private:
    std::vector<TForm*> live_;
    TErrorReport report_;
    bool reporting_ = false;
};

// What a form is made with: the backend that gives its native window,
// controls and timers, and the guard its handlers run in.
struct TFormContext {
    IBackend& Backend;
    THandlerGuard& Guard;
};

} // namespace Platform
