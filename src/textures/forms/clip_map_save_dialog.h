// "Selective Save of Clip Map Objects": steps through the clip-map pictures
// while the clip-map run holds its scratch object; each picture is saved,
// skipped, or the rest saved without asking. Always ends with Cancel.
#pragma once

#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

struct tag_MY_FILE_PATH;

class TSaveClipMapObjectDialog : public TVexaDialog<ISaveClipMapObjectDialog> {
public:
  explicit TSaveClipMapObjectDialog(TComponent* owner);
  void GetNextClipMap();
  // False when the height typed is refused (said).
  bool SaveCurrentClipMap();
  void SetHeightEdit();
  void BatchClick();
  int ContextSensitiveHelp(int message, HWND window) override;

  tag_MY_FILE_PATH* current = nullptr;
  bool started = false, finished = false;
};
