// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The thin-lens bench window: a press defines the focus, a left-button drag
// moves the object tip and redraws the whole ray diagram.
#pragma once

#include "Lente/LensBench.h"
#include "Platform/Form.h"

#include <optional>
#include <utility>
#include <vector>

class TBenchKeys;

class TLens : public Platform::TForm {
public:
    explicit TLens(Platform::TFormContext context);
    ~TLens() override;

    Platform::TLabel* btFoco = nullptr;
    Platform::TLabel* etSo = nullptr;
    Platform::TLabel* etSi = nullptr;
    Platform::TLabel* etHo = nullptr;
    Platform::TLabel* etHi = nullptr;
    Platform::TButton* btReset = nullptr;
    Platform::TButton* Button1 = nullptr;

    TLensBench Bench;
    // What the bench shows, for its description: whether a frame is on the
    // surface, and the object tip of the last drag since the last press.
    bool BenchDrawn = false;
    std::optional<TPoint> ObjectTip;
    TBenchKeys* BenchKeys = nullptr; // the bench for the keyboard and screen readers

    void FormCreate();
    void FormMouseDown(Platform::TMouseButton Button, Platform::TShiftState Shift, int X, int Y);
    void FormMouseMove(Platform::TShiftState Shift, int X, int Y);
    void btResetClick();
    void Button1Click();

protected:
    void SurfaceWiped() override;
    void ClientResized() override;

private:
    void SetUpAccess();            // Lente/LensKeys.cpp
    void CoverHints(bool covered); // Lente/LensKeys.cpp
    void DrawBench();
    void DrawAxes();
    void DrawMarksAndLens();
    void RestoreOffBench();
    void NoteOffBench(const std::vector<Platform::TRect>& wiped);
    void PlaceHint();

    // The hint controls (Shape1, whose line is the lens plane, first) and
    // where the layout puts them.
    std::vector<std::pair<Platform::TControl*, Platform::TPoint>> hint_;

    // Where the last frame drew beyond what the next frame wipes and redraws.
    std::vector<Platform::TRect> offBench_;
};

// The program's lens window; null again once it is destroyed.
extern TLens* Lens;
