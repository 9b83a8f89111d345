// Stand-in for the toolbar button placement window until its owner lands:
// an empty form with the operations the core and context help call on it.
#pragma once

#include "platform/vcl/forms.h"

class TButtonPlaceDialog : public TForm {
public:
  TButtonPlaceDialog() : TForm(Application) {}
  void Set_Parent(TWinControl* parent) { SetParent(parent); }
  void AssignFont() {}
  // Shows the control's topic while context help is on.
  void DoContextSensitiveHelp(int topic);
};
