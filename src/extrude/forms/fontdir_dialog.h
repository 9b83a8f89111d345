// "Font Folders": the folders searched for TrueType fonts besides the
// system's own, which stays first. Changes take effect at once; there is no
// Cancel.
#pragma once

#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

class TFontDirDialog : public TVexaDialog<IFontDirDialog> {
public:
  explicit TFontDirDialog(TComponent* owner);

  void Form_Setup();
  void AddNewFolderClick();
  void DeleteSelectedFolderClick();
  int ContextSensitiveHelp(int message, HWND window) override;
};
