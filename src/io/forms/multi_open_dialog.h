// "Multiple Open": the list of model files read one after the other into
// one model. It edits the core's batch path list, which outlives it.
#pragma once

#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

class TMultiOpenDialog : public TVexaDialog<IMultiOpenDialog> {
public:
  explicit TMultiOpenDialog(TComponent* owner);
  void Form_Setup();
  void AddNewFileClick();
  int ContextSensitiveHelp(int message, HWND window) override;
  void DoContextSensitiveHelp(int topic);
};
