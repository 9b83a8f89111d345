// "Open XYZ File": how the XYZ readers read a point file (text or binary,
// what the points make, the mesh and its clip window, Z scale, no-data and
// the extra values of the no-mesh reader). Settings live in the core.
#pragma once

#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

class TXyzDialog : public TVexaDialog<IXyzDialog> {
public:
  explicit TXyzDialog(TComponent* owner);
  void Form_Setup();
  void ShowClipData();
  // False after naming a box that holds no count.
  bool GetClipData();
  void Set_All_Radio_Buttons();
  void Set_Enabled(int dataKind);
  void SetXyzBinaryControlsDisplay();
  void SetXyzOptionsDisplay();
  void UpdateClick();
  void SetClipToFullSizeClick();
  void OKClick();
  int ContextSensitiveHelp(int message, HWND window) override;
  void DoContextSensitiveHelp(int topic);

  bool noMesh = false;          // the no-mesh reader's mode
  bool closePermission = false;  // set by OK and Cancel only
  int designHeight = 0, designWidth = 0;
};
