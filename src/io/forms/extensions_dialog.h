// "File Extensions": the open, save and attributes-file patterns of every
// file format, twelve rows a page. Edits working copies; OK stores them.
#pragma once

#include <string>

#include "io/iotypes.h"
#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

class TExtensionsDialog : public TVexaDialog<IExtensionsDialog> {
public:
  // Every file kind but the picture kind has a row.
  static constexpr int kRows = kFileKinds - 1, kPageRows = 12;
  explicit TExtensionsDialog(TComponent* owner);
  void Form_Setup();
  void Show_Page();
  void Take_Page();
  void ForwardClick();
  void BackwardClick();
  void SetDefaultsClick();
  void OKClick();
  int ContextSensitiveHelp(int message, HWND window) override;
  void DoContextSensitiveHelp(int topic);

  std::string openPatterns[kRows], savePatterns[kRows], attributePatterns[2];
  int page = 0, firstRow = 0, endRow = kPageRows;
  int designHeight = 0, designWidth = 0;
};
