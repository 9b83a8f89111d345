// "Font Folders": the folders searched for TrueType fonts besides the
// system's own, which stays first. Changes take effect at once; there is no
// Cancel.
#pragma once

#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

// Makes the window side build this form for the dialog's runner.
void Register_FontDir_Form();

class TFontDirDialog : public TVexaDialog<IFontDirDialog> {
public:
  explicit TFontDirDialog(TComponent* owner);

  void Form_Setup();
  void AddNewFolderClick();
  void DeleteSelectedFolderClick();
  int ContextSensitiveHelp(int message, HWND window) override;
};
