// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The lens bench for the keyboard and for screen readers. The bench takes the
// keyboard focus after the buttons; its keys work the window's own mouse
// handlers with the arguments a mouse would give, so the readouts and the
// drawing are those of the same moves made with the mouse.
#pragma once

#include "Lente/LensBench.h"
#include "Platform/Access.h"

#include <optional>
#include <string>

class TLens;

class TBenchKeys : public Platform::TDrawingArea {
public:
    explicit TBenchKeys(TLens* lens);
    // The keyboard's pointer, in client coordinates.
    Platform::TPoint Pointer() const { return pointer_; }

    // Where the keys go on from: the mouse set the focus at p (on the axis) or
    // dragged the object tip to p.
    void Follow(Platform::TPoint p);
    // A new focus is to be chosen: the pointer starts at the lens plane.
    void StartOver();

    bool KeyDown(const Platform::TKeyEvent& key) override;
    void FocusIn() override;
    void FocusOut() override;

private:
    // Where a press now would put the lens plane and the axis.
    Platform::TPoint NextLens() const;
    bool ChoosingFocus() const;
    void Moved();
    void AnnounceChange();
    void Told(const std::string& image);
    std::string ImageText() const;
    std::string PointerText() const;
    std::string Describe() const;

    TLens* lens_;
    Platform::TKeyCursor* cursor_;
    Platform::TTimer* announce_;
    std::string announced_;                 // the image the screen reader was last told
    std::optional<int32_t> announcedFocal_; // the focal distance it told of, if a lens was drawn
    Platform::TPoint pointer_;
    bool placed_ = false;
};
