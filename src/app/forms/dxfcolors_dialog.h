// "Color Map": edits a working copy of the 335-entry colour map, entry by
// entry, with value buttons, the system colour box or the colour chart; the
// map in force changes only at OK.
#pragma once

#include <cstdint>

#include "model/records.h"
#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

// Makes the window side build this form for the dialog's runner.
void Register_DxfColors_Form();

// The name the dialog shows for a colour-map entry.
const char* Color_Map_Entry_Name(int entry, char (&buffer)[40]);

class TDxfColorsDialog : public TVexaDialog<IDxfColorsDialog> {
public:
  explicit TDxfColorsDialog(TComponent* owner);

  void Form_Setup();
  void DoChangeDxfColors();
  void DoRgbColorBox();
  void RedChange() override { ComponentChange(0); }
  void GreenChange() override { ComponentChange(1); }
  void BlueChange() override { ComponentChange(2); }
  void SelectChange() override;
  int ContextSensitiveHelp(int message, HWND window) override;
  void DoContextSensitiveHelp(int topic);

  uint8_t working[335][3] = {};
  int selected = 0;
  int designHeight = 0, designWidth = 0;
  tag_MONITOR_DATA monitorData = {};

private:
  void ComponentChange(int k);
  bool Blocked(int topic);
};
