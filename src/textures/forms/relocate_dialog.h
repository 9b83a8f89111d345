// "Relocate Textures To New Folder": the destination folder, the overwrite
// rule and the picture format of the relocation. The folder is chosen with
// the folder browser; its state lives in the core.
#pragma once

#include "model/records.h"
#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

// Makes the window side build this form for the dialog's runner.
void Register_RelocateTextures_Form();

class TRelocateTexturesDialog : public TVexaDialog<IRelocateTexturesDialog> {
public:
  explicit TRelocateTexturesDialog(TComponent* owner);

  void Form_Setup();
  void FoldersListClick();
  int ContextSensitiveHelp(int message, HWND window) override;

  int designHeight = 0, designWidth = 0;
  tag_MONITOR_DATA monitorData = {};

private:
  bool Blocked(int topic);
};
