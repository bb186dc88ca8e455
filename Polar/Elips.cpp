#include "Polar/Elips.h"

TElips* Elips = nullptr;

TElips::TElips() : TForm(":/layouts/Elips.json")
{
    Handle("FormCreate", [this] { FormCreate(); });
    Handle("FormClose", [this] { FormClose(); });
    Handle("Button1Click", [this] { Button1Click(); });
    Handle("btPolarClick", [this] { btPolarClick(); });
    Handle("btRetardaClick", [this] { btRetardaClick(); });
    Handle("btPolRetClick", [this] { btPolRetClick(); });
    Handle("Timer1Timer", [this] { Timer1Timer(); });
    Build();
    edEx = Find<Platform::TEdit>("edEx");
    edEy = Find<Platform::TEdit>("edEy");
    edFase = Find<Platform::TEdit>("edFase");
    edAngPol = Find<Platform::TEdit>("edAngPol");
    edRetar = Find<Platform::TEdit>("edRetar");
    edAngRet = Find<Platform::TEdit>("edAngRet");
    etExR = Find<Platform::TLabel>("etExR");
    etEyR = Find<Platform::TLabel>("etEyR");
    etFaseR = Find<Platform::TLabel>("etFaseR");
    etS0e = Find<Platform::TLabel>("etS0e");
    etS1e = Find<Platform::TLabel>("etS1e");
    etS2e = Find<Platform::TLabel>("etS2e");
    etS3e = Find<Platform::TLabel>("etS3e");
    etS0s = Find<Platform::TLabel>("etS0s");
    etS1s = Find<Platform::TLabel>("etS1s");
    etS2s = Find<Platform::TLabel>("etS2s");
    etS3s = Find<Platform::TLabel>("etS3s");
    etAccion = Find<Platform::TLabel>("etAccion");
    Label20 = Find<Platform::TLabel>("Label20");
    Label21 = Find<Platform::TLabel>("Label21");
    btPolar = Find<Platform::TButton>("btPolar");
    btRetarda = Find<Platform::TButton>("btRetarda");
    btPolRet = Find<Platform::TButton>("btPolRet");
    Button1 = Find<Platform::TButton>("Button1");
    Timer1 = Find<Platform::TTimer>("Timer1");
}

void TElips::FormCreate()
{
    Timer1->SetEnabled(false);
    AnimTime = 0;
    Animating = false;
}

void TElips::FormClose() { Timer1->SetEnabled(false); }

void TElips::Button1Click() { Close(); }

void TElips::btPolarClick() {}
void TElips::btRetardaClick() {}
void TElips::btPolRetClick() {}
void TElips::Timer1Timer() {}
