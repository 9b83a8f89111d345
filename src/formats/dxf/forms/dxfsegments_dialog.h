// "Segments Per Arc": the two arc segment tables (DXF entities, bevels),
// eight sweep rows, a spread and a global value each. The boxes hold the
// values under edit; the tables change only at OK.
#pragma once

#include <string>

#include "model/records.h"
#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

// Makes the window side build this form for the dialog's runner.
void Register_DxfSegments_Form();

class TDxfSegmentsDialog : public TVexaDialog<IDxfSegmentsDialog> {
public:
  explicit TDxfSegmentsDialog(TComponent* owner);
  void Form_Setup();
  void ResetClick(int table);
  void StepClick(int table, int word, bool up);
  void SpreadClick(int table);
  void GlobalClick(int table);
  // False after naming a box that holds no count of 3 or more.
  bool GetSegments();
  void OKClick();
  int ContextSensitiveHelp(int message, HWND window) override;
  void DoContextSensitiveHelp(int topic);
  void AssignFont();
  void SetButtonLook();

  // The edit box of a table (1 entities, 2 bevels) and word (1 to 10).
  TEdit* Box(int table, int word);

  int designHeight = 0, designWidth = 0;
  tag_MONITOR_DATA monitorData = {};
};
