// "Make LWO or LXL Clip Map Object": the pictures to turn into clip-map
// objects and every option of the run. Settings live in the core and are
// written the moment a box changes; the number boxes and the mask suffix
// are read back on OK and on Cancel alike.
#pragma once

#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

class TMakeClipMapObjectDialog : public TVexaDialog<IMakeClipMapObjectDialog> {
public:
  explicit TMakeClipMapObjectDialog(TComponent* owner);
  void Form_Setup();
  void Set_All_Radio_Buttons();
  void UpdateButtonStates();
  void Set_ClipMapGroup_State();
  // The numbers and suffix typed; false, after naming a box, when `say`
  // and one is refused.
  bool Get_Data(bool say);
  void AddNewFileClick();
  void DeleteSelectedFileClick();
  void DeleteAllFilesClick();
  int ContextSensitiveHelp(int message, HWND window) override;
  void DoContextSensitiveHelp(int topic);
};
