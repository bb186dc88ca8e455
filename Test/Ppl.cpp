#include "Test/Ppl.h"

#include "Lente/Lens.h"
#include "Polar/Elips.h"

TPpl* Ppl = nullptr;

TPpl::TPpl() : TForm(":/layouts/Ppl.json")
{
    Handle("sbLenteClick", [this] { sbLenteClick(); });
    Handle("sbPolarClick", [this] { sbPolarClick(); });
    Handle("Button1Click", [this] { Button1Click(); });
    Build();
    sbLente = Find<Platform::TSpeedButton>("sbLente");
    sbPolar = Find<Platform::TSpeedButton>("sbPolar");
    Button1 = Find<Platform::TButton>("Button1");
}

void TPpl::sbLenteClick() { Lens->Show(); }

void TPpl::sbPolarClick() { Elips->Show(); }

void TPpl::Button1Click() { Close(); }
