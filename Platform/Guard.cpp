// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
#include "Platform/Guard.h"

#include "Platform/Form.h"
#include "Platform/Runtime/FloatError.h"

#include <exception>
#include <string_view>

namespace Platform {

void THandlerGuard::Dispatch(const std::function<void()>& handler)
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
    for (TForm* form : live_)
        form->FlushSurface();
}

bool THandlerGuard::DispatchAnswer(const std::function<bool()>& handler)
{
    bool answer = false;
    Dispatch([&] { answer = handler(); });
    return answer;
}

void THandlerGuard::Unregister(TForm* form) { std::erase(live_, form); }

std::string THandlerGuard::ErrorText(const std::string& message)
{
    std::string text = message;
    if (text.empty() || std::string_view(".!?;:").find(text.back()) == std::string_view::npos)
        text += '.';
    return text;
}

void THandlerGuard::ShowError(const std::string& message)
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

} // namespace Platform
