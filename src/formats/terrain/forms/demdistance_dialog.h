// "Convert Contour Lines To Landscape \ Terrain": the extent and height
// range of the contour lines, and the grid spacing with the columns, rows
// and vertices it gives. Enter in the spacing box recalculates; OK is the
// only way out and keeps the spacing.
#pragma once

#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

class TDemDistanceDialog : public TVexaDialog<IDemDistanceDialog> {
public:
  explicit TDemDistanceDialog(TComponent* owner);
  void Form_Setup();
  void DoCalculation();
  void OKClick();
  void AssignFont();
  void SetButtonLook();
  int ContextSensitiveHelp(int message, HWND window) override;
  void DoContextSensitiveHelp(int topic);
};
