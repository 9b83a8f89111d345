// "Batch Create Thumbnails" and "Save View Window As Thumbnail": they edit
// the thumbnail settings of the core (folders, formats, size, prefix,
// camera turn) and do no work of their own.
#pragma once

#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

// The format check boxes of the batch dialog and the file kind each sets.
struct TThumbnailKindBox {
  const char* control;
  const char* caption;
  int fileKind;
};
extern const TThumbnailKindBox kThumbnailKindBoxes[21];

class TThumbnailBatchDialog : public TVexaDialog<IThumbnailBatchDialog> {
public:
  explicit TThumbnailBatchDialog(TComponent* owner);
  void Form_Setup();
  void Set_All_Radio_Buttons();
  void DisplayRotations();
  void SetCheck(int checked);
  int ContextSensitiveHelp(int message, HWND window) override;
  void DoContextSensitiveHelp(int topic);
  void WMExitSizeMove();
  int designHeight = 0, designWidth = 0;
};

class TThumbnailDialog : public TVexaDialog<IThumbnailDialog> {
public:
  explicit TThumbnailDialog(TComponent* owner);
  void Form_Setup();
  void Set_All_Radio_Buttons();
  int ContextSensitiveHelp(int message, HWND window) override;
  void DoContextSensitiveHelp(int topic);
};
