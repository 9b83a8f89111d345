// "DXF Output": decimals, kept entity kinds, font replacement, line end,
// sections and face form of every DXF file written. Check boxes and choices
// store at once; decimals and font names at OK, the only way out.
#pragma once

#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

// Makes the window side build this form for the dialog's runner.
void Register_DxfOut_Form();

class TDxfOutDialog : public TVexaDialog<IDxfOutDialog> {
public:
  explicit TDxfOutDialog(TComponent* owner);
  void Form_Setup();
  void Set_All_Radio_Buttons();
  void OKClick();
  int ContextSensitiveHelp(int message, HWND window) override;
  void DoContextSensitiveHelp(int topic);

};
