// "Convert Contour Map": how the palette indexes of a contour-map picture
// become heights (constant spacing, with sea level at colour 4 or not, or a
// heights file), and the spacing of the grid points.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

class TDemMultDialog : public TVexaDialog<IDemMultDialog> {
public:
  explicit TDemMultDialog(TComponent* owner);
  void Form_Setup();
  void Set_All_Radio_Buttons();
  void Set_Enabled();
  void Show_Heights_File();
  void VariableBrowseClick();
  void OKClick();
  int ContextSensitiveHelp(int message, HWND window) override;
  void DoContextSensitiveHelp(int topic);

  std::vector<uint8_t> pictureCopy;
};
