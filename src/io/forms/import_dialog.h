// "Open With Options": the input type, every import option the readers
// consult, and the open commands. The page keeps no option of its own: each
// control shows a setting of the core or of the current work area, is
// filled from it on every showing and writes it back on every click.
#pragma once

#include "model/records.h"
#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

// Makes the window side build this form for the always-on page.
void Register_Import_Form();

class TImportDialog : public TVexaDialog<IImportDialog> {
public:
  explicit TImportDialog(TComponent* owner);

  void Form_Setup();
  void SetImportLabels() override;
  void ResetGadgets() override;
  void Set_All_Radio_Buttons();
  void SetInScaleFactor();
  // The scale factor and the join distance into the core; false after
  // naming the box that holds no number in its range.
  bool Take_Numbers();
  void Set_JoinOpenDistance();
  void AssignFont() override;
  void SetButtonLook() override;
  int ContextSensitiveHelp(int message, HWND window) override;
  void DoContextSensitiveHelp(int topic);
  void Set_Control_Colors() {}

  void FormShow();
  void FormResize();
  void WMExitSizeMove();
  void ImportComboChange();
  void ExtrudeClick();

  int designHeight = 0, designWidth = 0;
  tag_MONITOR_DATA monitorData = {};
  int typeIndex = -1;  // list position of the current input type, -1 for none

private:
  void Select_Current_Type();
  void Polyline_Controls_Enabled(bool on);
  void Choose_Font(TMy_AnsiString& setting, const char* edit, int topic);
  void Show_Fonts();
};
