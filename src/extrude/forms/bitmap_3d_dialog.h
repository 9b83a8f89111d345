// "Convert Bitmap To 3D": which palette colours are traced, whether the
// outlines are saved as DXF polylines, joined, faced and extruded, and the
// extrusion height. Settings live in the core; the picture is the core's
// 8-bit input map.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

class TBitmapTo3dDialog : public TVexaDialog<IBitmapTo3dDialog> {
public:
  explicit TBitmapTo3dDialog(TComponent* owner);
  void Form_Setup();
  void Set_All_Radio_Buttons();
  void OKClick();
  void AssignFont();
  void SetButtonLook();
  int ContextSensitiveHelp(int message, HWND window) override;
  void DoContextSensitiveHelp(int topic);

  // The picture as the preview shows it: a copy of the map's bytes, row by row.
  std::vector<uint8_t> pictureCopy;
};
