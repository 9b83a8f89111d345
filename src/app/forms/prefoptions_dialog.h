// "Preferences: Options": the program-wide settings on eight pages, the
// dialog font applied at once, and buttons that open further settings
// dialogs. Check boxes and text modes keep working copies that undo what a
// context-help click changed; the settings are written back on OK.
#pragma once

#include <string>
#include <vector>

#include "model/records.h"
#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

// Makes the window side build this form for the dialog's runner.
void Register_PrefOptions_Form();

class TPrefOptionsDialog : public TVexaDialog<IPrefOptionsDialog> {
public:
  explicit TPrefOptionsDialog(TComponent* owner);

  void Form_Setup();
  void ShowTriQuadAngles();
  void ShowSmoothingAngles();
  void Set_Initial_CheckBox_State();
  void Set_All_Radio_Buttons();
  void AssignFont();
  // False after naming a box that holds no number in its range.
  bool Get_Data_From_Controls();
  int ContextSensitiveHelp(int message, HWND window) override;
  void DoContextSensitiveHelp(int topic);

  std::vector<int> checkCopy;  // one per check box, in table order
  int textModeCopy[2] = {};    // DXF, VRML
  int page = 0;                // the remembered page
  int designHeight = 0, designWidth = 0;
  tag_MONITOR_DATA monitorData = {};

private:
  struct TFontCopy {
    std::string name;
    int size = 0, bold = 0, underline = 0, colour = 0;
  } cancelFont;
  void Build();
  void Bind();
  void ShowNumber(const char* name);
  void ApplyFont();
  bool Blocked(int topic);
};
