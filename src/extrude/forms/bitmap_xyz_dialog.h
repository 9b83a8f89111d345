// "Convert Bitmap To XYZ File": the size of the point field (its width or
// its depth, and the height of byte 255), the decimals written, whether
// zero pixels are left out, and a negative of the picture. Settings live in
// the core; the picture is the core's 8-bit input map.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

class TBitmapToXyzDialog : public TVexaDialog<IBitmapToXyzDialog> {
public:
  explicit TBitmapToXyzDialog(TComponent* owner);
  void Form_Setup();
  void Set_All_Radio_Buttons();
  void Set_Enabled();
  void Show_Preview();
  void NegativeImageClick();
  void OKClick();
  void AssignFont();
  void SetButtonLook();
  int ContextSensitiveHelp(int message, HWND window) override;
  void DoContextSensitiveHelp(int topic);

  // The picture as the preview shows it: a copy of the map's bytes, row by row.
  std::vector<uint8_t> pictureCopy;
};
