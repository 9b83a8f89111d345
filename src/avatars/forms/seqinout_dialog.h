// The joint dialog: which joints and which stage parts of an avatar's
// animation a key-frame writer writes. Shows the joint rows thirty to a
// page as check boxes; OK stores the ticks into the rows and the stage
// boxes into the stage choices.
#pragma once

#include <vector>

#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

class TSeqInOutDialog : public TVexaDialog<ISeqInOutDialog> {
public:
  static constexpr int kRowsPerPage = 30;

  explicit TSeqInOutDialog(TComponent* owner);
  void Form_Setup();
  void Show_Page();
  // The ticks of the page shown are kept while paging.
  void Store_Page();
  void NextPageClick();
  void PrevPageClick();
  void ClearClick();
  void OKClick();
  int ContextSensitiveHelp(int message, HWND window) override;
  // In help mode, puts back the boxes a click changed.
  void Set_All_Radio_Buttons();
  // The frame count of the text SEQ being read, and the length of the one
  // being written, at their rates.
  void DisplayInFrames() override;
  void DisplayOutSeconds() override;

  int page = 0;
  int inSetup = 0;
  std::vector<bool> ticks;  // the rows' ticks while the dialog is open: only OK stores them
};
