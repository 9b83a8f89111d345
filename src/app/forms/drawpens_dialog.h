// "Select Color for Drawing Pens": the 26 drawing pens on four pages, one
// selected at a time and set with a scroll bar over colour-map entries 1 to
// 255; the pens in force change only at OK.
#pragma once

#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

// Makes the window side build this form for the dialog's runner.
void Register_DrawPens_Form();

class TDrawPensDialog : public TVexaDialog<IDrawPensDialog> {
public:
  explicit TDrawPensDialog(TComponent* owner);

  void Form_Setup();
  void ShowPens(int keep);
  void PaintPanel(TEdit* edit, TPanel* panel, int index);
  void ChangePens();
  void Set_All_Radio_Buttons();
  int ContextSensitiveHelp(int message, HWND window) override;
  void DoContextSensitiveHelp(int topic);

  int working[26] = {};
  int selectedPen = 0, selectedValue = 0;
  int page = 0;  // the page on show, 0 to 3

private:
  TScrollBar* Scroll() const;
  bool Blocked(int topic);
};
