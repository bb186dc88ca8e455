// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
#include "Platform/Access.h"

#include "Platform/Form.h"

#include <utility>

namespace Platform {

namespace Access {

void Name(TControl& control, const std::string& name, const std::string& description)
{
    control.Peer()->SetAccessible(name, description);
}

void Announce(TForm& form, const std::string& text) { form.Peer().Announce(text); }

void SetCovered(TControl& control, bool covered) { control.Peer()->SetCovered(covered); }

} // namespace Access

TDrawingArea::TDrawingArea(TForm& form, std::string name, std::string accessibleName, TPlace place,
                           TDescribe describe)
    : TControl(form, std::move(name)), accessibleName_(std::move(accessibleName)), place_(std::move(place)),
      describe_(std::move(describe))
{
    peer_ = form.Peer().CreateDrawingArea(*this);
}

TKeyCursor::TKeyCursor(TForm& form) : TControl(form, {}) { peer_ = form.Peer().CreateKeyCursor(); }

} // namespace Platform
