// "Select Pages to Display": which format pages the layer-attribute editor
// shows while its "Use List" box is ticked. Clicks change the core's list at
// once; OK refuses a list with no page.
#pragma once

#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

void Register_PrefsPage_Form();

class TPrefsPageDialog : public TVexaDialog<IPrefsPageDialog> {
public:
  explicit TPrefsPageDialog(TComponent* owner);
  void Set_All_Radio_Buttons();
  int ContextSensitiveHelp(int message, HWND window) override;

private:
  bool Blocked(int topic);
  int settingUp = 0;
};
