// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The window layouts compiled into the program (made by EmbedLayouts.cmake).
#pragma once

#include <optional>
#include <string_view>

namespace Platform {

// The JSON text of the layout a resource name such as ":/layouts/Lens.json"
// names; nothing for any other name.
std::optional<std::string_view> CompiledLayout(std::string_view source);

} // namespace Platform
