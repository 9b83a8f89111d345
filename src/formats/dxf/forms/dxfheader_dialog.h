// "DXF Header": the header variables of a drawing kept for DXF output, ten
// to a page: a box per variable to write it, its value in the columns of
// its kind. Edits go to working copies; OK hands them to the DXF object.
#pragma once

#include "formats/dxf/dxf_header.h"
#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

// Makes the window side build this form for the dialog's runner.
void Register_DxfHeader_Form();

class TDxfHeaderDialog : public TVexaDialog<IDxfHeaderDialog> {
public:
  explicit TDxfHeaderDialog(TComponent* owner);
  void Form_Setup();
  void SwitchSelectBlocks();
  void SetHeaderSelection();
  // False when a cell was refused (said).
  bool GetHeaderSelection();
  void ReadCheck_All();
  void SetCheck_All(int value);
  void Set_All_Radio_Buttons();
  void ForwardClick();
  void BackwardClick();
  void ResetClick();
  void OKClick();
  int ContextSensitiveHelp(int message, HWND window) override;
  void DoContextSensitiveHelp(int topic);

  static constexpr int kPageRows = 10, kColumns = 5;
  // Edit1..Edit50 (five per row), then Check1..Check10.
  TControl* pageControls[kPageRows * kColumns + kPageRows] = {};
  int pageChecked[kPageRows] = {};
  tag_DXF_HEADER workHeader;
  int workSelect[kDxfHeaderRows] = {};

private:
  TEdit* Cell(int row, int column);  // column 1 to 5
  TCheckBox* RowBox(int row);
};
