// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The application object: creates the windows (the first becomes the main
// window), runs the event loop until the main window closes, and runs every
// event handler inside one guard that shows errors in the error report.
#pragma once

#include "Platform/Form.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class TApplication {
public:
    // Receives the finished text of an error (message plus full stop).
    using TErrorReport = std::function<void(const QString& text)>;

    // Needs a QApplication; sets up the font substitutions.
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    static TApplication& Instance();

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
    void SetIcon(const QString& picture);

    TForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }

    // Shows the main window and runs the event loop; returns its exit code.
    int Run();

    // Runs an event handler: an error ends it where it was raised and goes to
    // the error report; nothing propagates into Qt's event loop. Afterwards
    // the windows' new drawings are flushed to the screen.
    void Dispatch(const std::function<void()>& handler);

    void ShowError(const std::string& message);
    void SetErrorReport(TErrorReport report);

    // The decimal separator of the user's locale (QLocale's default), as the
    // conversions take it; a separator of more than one byte falls back to '.'.
    static char DecimalSeparator();

    // Every window alive, adopted or not, so that Dispatch flushes them all.
    void Register(TForm* form);
    void Unregister(TForm* form);

    // The message plus a full stop, unless it already ends in punctuation.
    static QString ErrorText(const std::string& message);
    // The executable's file name without its extension.
    static QString Title();

private:
    void Adopt(std::unique_ptr<TForm> form);
    void DefaultReport(const QString& text);

    std::vector<std::unique_ptr<TForm>> forms_;
    std::vector<TForm*> live_;
    TErrorReport report_;
    bool reporting_ = false;
};

// Around the construction of the QApplication, where Qt opens its platform (the
// display). Qt's messages meanwhile are held and passed on once it is open, so a
// display that works prints what it printed before. When none can be opened (no
// display that answers, or QT_QPA_PLATFORM names a plugin that is not there) Qt
// would abort with advice to reinstall; instead one line of ours names the
// variables found and what to do, and the process ends with status 1.
class TPlatformStart {
public:
    TPlatformStart();
    ~TPlatformStart();
    TPlatformStart(const TPlatformStart&) = delete;
    TPlatformStart& operator=(const TPlatformStart&) = delete;

    // That line, from the present environment (without the newline).
    static std::string NoDisplayLine();
};

} // namespace Platform
