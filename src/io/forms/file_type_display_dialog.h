// "Select File Formats To Display": which input and output types the type
// lists show while "Use Import List" or "Use Export List" is on. Two panes
// of ten check boxes a page; OK stores the flags.
#pragma once

#include <vector>

#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

class TFileTypeDisplayDialog : public TVexaDialog<IFileTypeDisplayDialog> {
public:
  // One pane: its list's flags and the page on show.
  struct Pane {
    const char* stem;  // "Open" or "Save"
    std::vector<int> flags;
    int lastPage = 0, page = 0, first = 0, end = 10;
  };
  explicit TFileTypeDisplayDialog(TComponent* owner);
  void Form_Setup();
  void Show_Page(Pane& pane);
  void Take_Page(Pane& pane);
  void Page_Step(Pane& pane, int step);
  void Check_Page(Pane& pane, bool checked);
  void Reset_Boxes();
  void OKClick();
  int ContextSensitiveHelp(int message, HWND window) override;
  void DoContextSensitiveHelp(int topic);

  Pane open{"Open", {}}, save{"Save", {}};
};
