// "Extrude Outlines": which bevel set is edited (the default or a layer's
// own), the layer copied flat, the set's flags, counts and two profile
// tables, bevel files, the switch to mouse editing, and the extrusion on OK.
// "Extrude Special": one range operation on one profile of that set.
#pragma once

#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

class TExtrudeDialog : public TVexaDialog<IExtrudeDialog> {
public:
  explicit TExtrudeDialog(TComponent* owner);
  ~TExtrudeDialog() override;
  void Form_Setup();
  void ShowMinMax();
  void SetLayersIndex();
  void Set_All_Radio_Buttons();
  void ResetDisplay();
  void Upper_To_Gadgets();
  void Lower_To_Gadgets();
  void DoAction(int side, int row);
  void Page(int side, int button);
  void Count_Step(int side, int up);
  void TotalBevelsClick();
  // The profiles resized to `total` entries each.
  void Set_Total_Bevels(int total);
  void Show_Counts();
  void Special(int side, int action);
  void LayersComboChange();
  void Make1Click();
  void MakeAllClick();
  void SkipComboChange();
  void Show_Views(int which);
  void LoadBevelsClick();
  void SaveBevelsClick();
  void OKClick();
  void CancelClick();
  int ContextSensitiveHelp(int message, HWND window) override;
  void DoContextSensitiveHelp(int topic);

  int FirstUpperRow = 0, FirstLowerRow = 0;
  // make, skip, layers, TypeA, TypeB, InOutA, InOutB
  int listIndex[7] = {-1, -1, -1, -1, -1, -1, -1};

private:
  void Table_To_Gadgets(int side);
  // False when a box of the page was refused (said); nothing is stored then.
  bool Table_From_Gadgets(int side);
  bool Tables_From_Gadgets();
  void Hide_Make_Controls();
  bool tablesUsable_ = false;
  static inline int liveDialogs_ = 0;
};

class TExtCCDialog : public TVexaDialog<IExtCCDialog> {
public:
  explicit TExtCCDialog(TComponent* owner);
  void Form_Setup();
  void DoAction(int whole);
  int ContextSensitiveHelp(int message, HWND window) override;
};
