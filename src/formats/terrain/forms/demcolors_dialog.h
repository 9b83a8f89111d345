// "DEM (Landscape \ Terrain) Colors": edits a working copy of the 256-colour
// elevation palette with value buttons or the system colour box; the
// palette in force changes only at OK.
#pragma once

#include <cstdint>

#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

// The band an elevation palette index belongs to, as the dialog names it.
const char* Dem_Color_Band_Name(int index);

class TDemColorsDialog : public TVexaDialog<IDemColorsDialog> {
public:
  explicit TDemColorsDialog(TComponent* owner);

  void Form_Setup();
  void DoChangeDemColors();
  void DoRgbColorBox();
  void RedChange() override { ComponentChange(0); }
  void GreenChange() override { ComponentChange(1); }
  void BlueChange() override { ComponentChange(2); }
  void SelectChange() override;
  int ContextSensitiveHelp(int message, HWND window) override;

  uint8_t working[256][3] = {};
  int selected = 0;

private:
  void ComponentChange(int k);
};
