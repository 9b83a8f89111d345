// "Batch Convert": the list of files for a batch conversion and everything
// the run does with them. The dialog keeps no state: every value lives in
// the core and is written back by the control's handler at once.
#pragma once

#include <string>

#include "io/format_table.h"
#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

class TBatchDialog : public TVexaDialog<IBatchDialog> {
public:
  explicit TBatchDialog(TComponent* owner);
  void Form_Setup();
  void Set_All_Radio_Buttons();
  void AddNewFileClick();
  void DeleteSelectedFileClick();
  void DeleteAllFilesClick();
  void WildcardClick();
  void WildOKClick();
  void OKClick();
  void Fit_File_List();
  // The folders typed into the output and relocation boxes become their
  // settings; a typed folder that cannot serve is said and refused.
  void Take_Typed_Folders();
  bool Typed_Folder_Ready(const char* edit, const char* label);
  int ContextSensitiveHelp(int message, HWND window) override;
  void DoContextSensitiveHelp(int topic);

  // The output types offered, in list order, and their labels.
  int outputTypes[kBatchOutputs] = {};
  std::string outputLabels[kBatchOutputs];
  int designHeight = 0, designWidth = 0;
};

// The add-file box's filter: 24 model formats with the user's patterns.
std::string Batch_Add_File_Filter(const class TVexaBase& core, int* inputTypes);
