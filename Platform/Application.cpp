// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
#include "Platform/Application.h"

#include "Platform/Form.h"

#include <cstdio>
#include <cstdlib>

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

TApplication::TApplication(std::unique_ptr<IBackend> backend)
    : backend_(std::move(backend)),
      guard_([this](const std::string& text) { backend_->ShowError(backend_->ProgramName(), text); })
{
    // A second application would take Instance() from the first.
    if (instance)
        Fatal("TApplication: a second application object was created; a program has one");
    instance = this;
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
    if (forms_.size() == 1)
        raw->SetEndsProgram();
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
    backend_->Post([this, work = std::move(work)] { guard_.Dispatch(work); });
}

char TApplication::DecimalSeparator() { return Instance().backend_->DecimalSeparator(); }

std::string TApplication::Title() { return Instance().backend_->ProgramName(); }

} // namespace Platform
