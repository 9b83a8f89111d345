// The program's own message box: the core's message text with an
// information or question picture, OK or Yes and No, and optionally the
// "Do NOT display this message again" check box. It sizes itself to the
// text and opens with its OK button under the pointer, inside the main window.
#pragma once

#include "ui/vexa_dialog.h"

class TPanel;
class TMessageText;
class TSpeedButton;
class TImage;
class TCheckBox;

class TMsgBoxDialog : public TVexaDialog<IMsgBoxDialog> {
public:
  // A non-zero showCheckBox shows the check box.
  TMsgBoxDialog(TComponent* owner, int showCheckBox);
  void Form_Setup();
  void OKClick(TObject* sender);
  void YesClick(TObject* sender);
  void NoClick(TObject* sender);
  void NoDisplayClick(TObject* sender);
  int ContextSensitiveHelp(int message, HWND window) override;
  void DoContextSensitiveHelp(int topic);
  void Set_Control_Colors() {}

  TPanel* MasterPanel;
  TMessageText* MsgText;
  TSpeedButton *Yes, *OK, *No;
  TImage *InfoMark, *QuestionMark;
  TPanel* CheckPanel;
  TCheckBox* NoDisplay;

private:
  int showCheckBox_;
};

// Without a window: a box that writes "title: text" to stderr and takes the
// safe answer (OK, or No). Null for any other dialog.
IVexaForm* Make_Headless_MsgBox(const char* global);
