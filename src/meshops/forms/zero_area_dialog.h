// "Zero Area": the minimum triangle area below which "Remove Triangles With
// Zero Area" collapses triangles. Only OK stores the value.
#pragma once

#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

class TZeroAreaDialog : public TVexaDialog<IZeroAreaDialog> {
public:
  explicit TZeroAreaDialog(TComponent* owner);
  void Form_Setup();
  void OKClick();
  void CancelClick();
  int ContextSensitiveHelp(int message, HWND window) override;
  void DoContextSensitiveHelp(int topic);
};
