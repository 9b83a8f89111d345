// "ArcInfo ASCII Grid File": the header and height range of the grid just
// read, and the units of its cell size and heights, from which the spacing
// in metres and the height factor follow. Settings live in the grid object.
#pragma once

#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

class TArcInfoAsciiDialog : public TVexaDialog<IArcInfoAsciiDialog> {
public:
  explicit TArcInfoAsciiDialog(TComponent* owner);
  void Form_Setup();
  void Set_All_Radio_Buttons();
  void Set_xySpacing();
  void Set_heightFactor();
  void CellSizeUnitsChange();
  void HeightUnitsChange();
  void AssignFont();
  void SetButtonLook();
  int ContextSensitiveHelp(int message, HWND window) override;
  void DoContextSensitiveHelp(int topic);
};
