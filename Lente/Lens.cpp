#include "Lente/Lens.h"

TLens* Lens = nullptr;

TLens::TLens() : TForm(":/layouts/Lens.json")
{
    Handle("FormCreate", [this] { FormCreate(); });
    Handle("FormMouseDown", [this](Platform::TMouseButton b, Platform::TShiftState s, int x, int y) { FormMouseDown(b, s, x, y); });
    Handle("FormMouseMove", [this](Platform::TShiftState s, int x, int y) { FormMouseMove(s, x, y); });
    Handle("btResetClick", [this] { btResetClick(); });
    Handle("Button1Click", [this] { Button1Click(); });
    Build();
    btFoco = Find<Platform::TLabel>("btFoco");
    etSo = Find<Platform::TLabel>("etSo");
    etSi = Find<Platform::TLabel>("etSi");
    etHo = Find<Platform::TLabel>("etHo");
    etHi = Find<Platform::TLabel>("etHi");
    btReset = Find<Platform::TButton>("btReset");
    Button1 = Find<Platform::TButton>("Button1");
}

void TLens::FormCreate() { Bench.AwaitingFocus = true; }

void TLens::FormMouseDown(Platform::TMouseButton, Platform::TShiftState, int, int) {}

void TLens::FormMouseMove(Platform::TShiftState, int, int) {}

void TLens::btResetClick() { Bench.AwaitingFocus = true; }

void TLens::Button1Click() { Close(); }

void TLens::DrawBench() {}
void TLens::DrawAxes() {}
void TLens::DrawMarksAndLens() {}
