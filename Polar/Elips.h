// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The ellipsometer window: three experiments on a typed light field, their
// Stokes readouts, and the timer-driven animation of the field vectors with
// the analyzer trace.
#pragma once

#include "Platform/Form.h"
#include "Polar/ElipsGeometry.h"
#include "Polar/Mueller.h"

#include <cstdint>
#include <functional>
#include <string>

class TElips : public Platform::TForm {
public:
    explicit TElips(Platform::TFormContext context);
    ~TElips() override;

    Platform::TEdit* edEx = nullptr;
    Platform::TEdit* edEy = nullptr;
    Platform::TEdit* edFase = nullptr;
    Platform::TEdit* edAngPol = nullptr;
    Platform::TEdit* edRetar = nullptr;
    Platform::TEdit* edAngRet = nullptr;
    Platform::TLabel* etExR = nullptr;
    Platform::TLabel* etEyR = nullptr;
    Platform::TLabel* etFaseR = nullptr;
    Platform::TLabel* etS0e = nullptr;
    Platform::TLabel* etS1e = nullptr;
    Platform::TLabel* etS2e = nullptr;
    Platform::TLabel* etS3e = nullptr;
    Platform::TLabel* etS0s = nullptr;
    Platform::TLabel* etS1s = nullptr;
    Platform::TLabel* etS2s = nullptr;
    Platform::TLabel* etS3s = nullptr;
    Platform::TLabel* etAccion = nullptr;
    Platform::TLabel* Label20 = nullptr;
    Platform::TLabel* Label21 = nullptr;
    Platform::TButton* btPolar = nullptr;
    Platform::TButton* btRetarda = nullptr;
    Platform::TButton* btPolRet = nullptr;
    Platform::TButton* Button1 = nullptr;
    Platform::TTimer* Timer1 = nullptr;

    TElipsLayout Layout;
    double ExIn = 0, EyIn = 0, PhaseIn = 0;
    double ExOut = 0, EyOut = 0, PhaseOut = 0;
    int32_t LastInX = 0, LastInY = 0, LastOutX = 0, LastOutY = 0;
    double AnimTime = 0;
    bool Animating = false;
    bool FirstFrame = false;

    void FormCreate();
    void FormClose();
    void Button1Click();
    void btPolarClick();
    void btRetardaClick();
    void btPolRetClick();
    void Timer1Timer();

private:
    void SetUpAccess();     // Polar/ElipsAccess.cpp
    void AnnounceResults(); // Polar/ElipsAccess.cpp
    double ReadNumber(const Platform::TEdit* edit) const;
    // A result as its readout shows it.
    std::string Readout(double value) const;
    void ReadIncidentField();
    TStokesVector ShowIncidentStokes();
    void ShowOutgoing(const TStokesVector& S, double incidentS0);
    void RunThroughElement(const TMatrix4& M, const std::string& action);
    // Reads and shows the incident field, lets passElements act on its Stokes
    // vector, shows the result and starts the display.
    void RunExperiment(const std::function<void(TStokesVector&)>& passElements, const std::string& action);
    void StartDisplay(const std::string& action);

    void PanelCentre(int panel, int32_t& cx, int32_t& cy) const;
    void DrawPanelFrame(int panel);
    void DrawPanelAxes(int panel);
    void DrawTraceFrame();
    void DrawTraceAxes();
    void DrawFieldFrame();
    // One panel of a frame: erases the last vector (unless first), draws the
    // new one with its green tip and stores it in lastX, lastY.
    void DrawFieldVector(int32_t cx, int32_t cy, double Ax, double Ay, double phase, int32_t& lastX,
                         int32_t& lastY);
    void PlotTrace(int32_t x, int32_t y);
};

// The program's ellipsometer; null again once it is destroyed.
extern TElips* Elips;
