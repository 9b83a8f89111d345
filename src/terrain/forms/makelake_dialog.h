// "Create a Lake for DEM": the tool page that takes the grid page's place
// while a lake is picked. It shows the cell under the mouse; OK keeps the
// marked lake at its level, Cancel drops it.
#pragma once

#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

class TMakeLakeDialog : public TVexaDialog<IMakeLakeDialog> {
public:
  explicit TMakeLakeDialog(TComponent* owner);
  ~TMakeLakeDialog() override;
  void Form_Setup();
  void SetText(const char* east, const char* north, const char* height) override;
  void DoLeaveForm() override;
  void AssignFont() override;
  void SetButtonLook() override;
  int ContextSensitiveHelp(int message, HWND window) override;
};
