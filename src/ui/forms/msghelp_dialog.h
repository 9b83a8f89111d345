// The "Help Manual" notice: how to use the help manual and context help.
// Tall: it keeps to its monitor, shrinking to the usable height and scrolling
// its content, and is never made larger than designed.
#pragma once

#include "model/records.h"
#include "ui/vexa_dialog.h"

class TSpeedButton;

class TMsgHelpDialog : public TVexaDialog<IMsgHelpDialog> {
public:
  explicit TMsgHelpDialog(TComponent* owner);
  void Form_Setup();
  void OKClick(TObject* sender);
  void FormShow(TObject* sender);
  void FormResize(TObject* sender);
  // After the user finished moving or sizing the window.
  void WMExitSizeMove();
  void Set_Control_Colors() {}

  int designedHeight = 0, designedWidth = 0;
  tag_MONITOR_DATA recordedMonitor = {};
  TSpeedButton* OK = nullptr;
};
