// "DXF To DXF Output": shown after a drawing is read to be written back as
// DXF. Picks what the output holds, saves it as often as wanted, then
// converts the kept drawing into a model or clears it.
#pragma once

#include "model/records.h"
#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

// Makes the window side build this form for the dialog's runner.
void Register_Dxf2Dxf_Form();

class TDxf2DxfDialog : public TVexaDialog<IDxf2DxfDialog> {
public:
  explicit TDxf2DxfDialog(TComponent* owner);
  void Form_Setup();
  void Set_All_Radio_Buttons();
  void WriteClick();
  void ConvertClick();
  void ClearClick();
  int ContextSensitiveHelp(int message, HWND window) override;
  void DoContextSensitiveHelp(int topic);

  int designHeight = 0, designWidth = 0;
  tag_MONITOR_DATA monitorData = {};

private:
  void ShowLists(int mode);
};
