// "Texture Folders": the user's list of folders the texture search tries.
// Changes take effect at once; there is no Cancel.
#pragma once

#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

class TTextureDirDialog : public TVexaDialog<ITextureDirDialog> {
public:
  explicit TTextureDirDialog(TComponent* owner);

  void Form_Setup();
  void AddNewFolderClick();
  void DeleteSelectedFolderClick();
  int ContextSensitiveHelp(int message, HWND window) override;
};
