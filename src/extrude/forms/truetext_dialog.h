// "Extrude Text": the text, its TrueType font and how its letters are built
// (one layer or several, curve division, join, face, extrude, height and
// depth). Every choice is a setting of the text service; New Text builds.
#pragma once

#include <string>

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
  // Names the characters of a text that no font's map holds, in a box;
  // false when there are none.
  bool Says_Beyond_Map(const std::string& utf8);
  bool settingUp_ = false;
};
