// "Merge Vertices, Edges and Faces": the weld's options (duplicates, exact
// or near matching, the three distances) with the extent of the data.
#pragma once

#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

class TMergeDialog : public TVexaDialog<IMergeDialog> {
public:
  explicit TMergeDialog(TComponent* owner);
  void Form_Setup();
  void ShowMinMaxObject();
  void SetDiffEdits();
  void Set_All_Radio_Buttons();
  void Toggle_OptionalMergeGroup();
  void ShowPrecision();
  void FindMinDistanceClick();
  void OKClick();
  int ContextSensitiveHelp(int message, HWND window) override;
  void DoContextSensitiveHelp(int topic);

  int settingUp = 0;
  int designHeight = 0, designWidth = 0;
  double minimum[3] = {}, maximum[3] = {};
  double distance[3] = {};
};
