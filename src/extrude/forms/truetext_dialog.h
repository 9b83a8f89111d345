// "Extrude Text": the text, its TrueType font and how its letters are built
// (one layer or several, curve division, join, face, extrude, height and
// depth). Every choice is a setting of the text service; New Text builds.
#pragma once

#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

class TTrueTextDialog : public TVexaDialog<ITrueTextDialog> {
public:
  explicit TTrueTextDialog(TComponent* owner);
  void Form_Setup();
  void Set_All_Radio_Buttons();
  void Show_Text();
  void SelectFontClick();
  void ClearPasteClick();
  void OKClick();
  int ContextSensitiveHelp(int message, HWND window) override;
  void DoContextSensitiveHelp(int topic);

private:
  bool settingUp_ = false;
};
