// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The launcher: two picture buttons that open the experiment windows, and "Fin".
#pragma once

#include "Platform/Form.h"

class TPpl : public Platform::TForm {
public:
    explicit TPpl(Platform::TFormContext context);
    ~TPpl() override;

    Platform::TSpeedButton* sbLente = nullptr;
    Platform::TSpeedButton* sbPolar = nullptr;
    Platform::TButton* Button1 = nullptr;

    void sbLenteClick();
    void sbPolarClick();
    void Button1Click();
};

// The program's launcher; null again once it is destroyed.
extern TPpl* Ppl;
