// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
#include "Platform/Application.h"

#include "Platform/Runtime/FloatError.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace Platform {

namespace {
TApplication* instance = nullptr;

// Checked in every build type (release builds define NDEBUG).
[[noreturn]] void Fatal(const char* message)
{
    std::fprintf(stderr, "%s\n", message);
    std::fflush(stderr);
    std::abort();
}
} // namespace

TApplication::TApplication(std::unique_ptr<IBackend> backend) : backend_(std::move(backend))
{
    // A second application would take the windows' registry from the first.
    if (instance)
        Fatal("TApplication: a second application object was created; a program has one");
    instance = this;
    report_ = [this](const std::string& text) { backend_->ShowError(Title(), text); };
}

TApplication::~TApplication()
{
    // Experiment windows first, the main window last.
    while (!forms_.empty())
        forms_.pop_back();
    instance = nullptr;
}

TApplication& TApplication::Instance()
{
    if (!instance)
        Fatal("TApplication::Instance(): there is no application object; create a TApplication first");
    return *instance;
}

void TApplication::Adopt(std::unique_ptr<TForm> form)
{
    TForm* raw = form.get();
    forms_.push_back(std::move(form));
    raw->RunCreate();
}

int TApplication::Run()
{
    if (TForm* main = MainForm())
        main->Show();
    return backend_->Run();
}

void TApplication::Post(std::function<void()> work)
{
    backend_->Post([this, work = std::move(work)] { Dispatch(work); });
}

void TApplication::FlushAll()
{
    for (TForm* form : live_)
        form->FlushSurface();
}

void TApplication::Dispatch(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const Runtime::EError& e) {
        ShowError(e.Message());
    } catch (const std::exception& e) {
        ShowError(e.what());
    } catch (...) {
        ShowError("Unexpected error");
    }
    FlushAll();
}

bool TApplication::DispatchAnswer(const std::function<bool()>& handler)
{
    bool answer = false;
    Dispatch([&] { answer = handler(); });
    return answer;
}

void TApplication::Register(TForm* form) { live_.push_back(form); }

void TApplication::Unregister(TForm* form) { std::erase(live_, form); }

char TApplication::DecimalSeparator() { return Instance().backend_->DecimalSeparator(); }

std::string TApplication::ErrorText(const std::string& message)
{
    std::string text = message;
    if (text.empty() || std::string_view(".!?;:").find(text.back()) == std::string_view::npos)
        text += '.';
    return text;
}

std::string TApplication::Title() { return Instance().backend_->ProgramName(); }

void TApplication::ShowError(const std::string& message)
{
    // One report at a time: an error raised while the box is open (a timer
    // tick in its modal loop) is not stacked on top of it.
    if (reporting_)
        return;
    reporting_ = true;
    try {
        report_(ErrorText(message));
    } catch (...) {
    }
    reporting_ = false;
}

void TApplication::SetErrorReport(TErrorReport report) { report_ = std::move(report); }

} // namespace Platform
