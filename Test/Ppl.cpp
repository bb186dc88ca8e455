// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
#include "Test/Ppl.h"

#include "Lente/Lens.h"
#include "Platform/Access.h"
#include "Platform/Application.h"
#include "Polar/Elips.h"
#include "Test/Start.h"

TPpl* Ppl = nullptr;

namespace {

// A picture button takes no focus: the keyboard opens its experiment with an
// Alt key, which its tooltip shows; screen readers get its name.
void Offer(Platform::TSpeedButton* button, const std::string& experiment, Platform::TShortcut key)
{
    button->SetShortcut(key);
    button->SetToolTip(experiment + " (" + Platform::ShortcutText(key) + ")");
    Platform::Access::Name(*button, experiment);
}

} // namespace

TPpl::TPpl(Platform::TFormContext context) : TForm(context, ":/layouts/Ppl.json")
{
    Handle("sbLenteClick", [this] { sbLenteClick(); });
    Handle("sbPolarClick", [this] { sbPolarClick(); });
    Handle("Button1Click", [this] { Button1Click(); });
    Build();
    sbLente = Find<Platform::TSpeedButton>("sbLente");
    sbPolar = Find<Platform::TSpeedButton>("sbPolar");
    Button1 = Find<Platform::TButton>("Button1");
    Offer(sbLente, "Banco de lente delgada", {Platform::ssAlt, 'L'});
    Offer(sbPolar, "Elipsómetro", {Platform::ssAlt, 'E'});
    // The picture buttons take no focus, so Orca never reads them: the window
    // says their keys, which Orca reads when the window gets the focus.
    SetAccessibleDescription("Alt L abre el banco de lente delgada y Alt E el elipsómetro");
}

// A window of the kind that is not the program's own leaves the reference be.
TPpl::~TPpl()
{
    if (Ppl == this)
        Ppl = nullptr;
}

// The program start builds the experiment windows after the launcher's first
// frame; a click that comes first builds them itself.
void TPpl::sbLenteClick()
{
    CreateExperimentForms(Platform::TApplication::Instance());
    Lens->Show();
}

void TPpl::sbPolarClick()
{
    CreateExperimentForms(Platform::TApplication::Instance());
    Elips->Show();
}

void TPpl::Button1Click() { Close(); }
