// "Save trueSpace File": asks for the name of the top group of a trueSpace
// file of several layers. The answer goes back in the core's line buffer.
#pragma once

#include "ui/vexa_dialog.h"

class TEdit;
class TSpeedButton;

class TTsNameDialog : public TVexaDialog<ITsNameDialog> {
public:
  explicit TTsNameDialog(TComponent* owner);
  void Form_Setup();
  void Set_Control_Colors() {}
  void OKClick(TObject* sender);
  void ContextHelpClick(TObject* sender);
  int ContextSensitiveHelp(int message, HWND window) override;
  void DoContextSensitiveHelp(int topic);

  TEdit* Name = nullptr;
  TSpeedButton* OK = nullptr;
  TSpeedButton* ContextHelp = nullptr;
};
