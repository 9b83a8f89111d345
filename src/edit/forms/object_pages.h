// "Change Entire Object" (the docked page that moves, scales, mirrors and
// turns the whole model), and its two helpers: the scale-factor calculator
// and the units dialog. Every change is done by the core's whole-object
// transforms; the pages read their edits and show the result.
#pragma once

#include <string>

#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

class TObjectDialog : public TVexaDialog<IObjectDialog> {
public:
  explicit TObjectDialog(TComponent* owner);
  void Form_Setup();
  void Set_All_Radio_Buttons() override;
  void AssignFont() override;
  void SetButtonLook() override;
  int ContextSensitiveHelp(int message, HWND window) override;
  void Do_Exit() override;
  void SetMoveOriginXYZText() override;
  void ShowMinMaxObject();
  void GetDisplayFormatStr();
  void SetMinPositionObject(int kind);
  void Finish_Rotate_Setup();
  void Get_MoveStepEdit();
  void ShowOriginGroup(bool shown);

  int setUp = 0;
  int originBusy = 0;
  int stepIndex = 4;
  int aboutOrigin = 0, originFlag = 0;

private:
  void Show_In_Edits(double x, double y, double z);
  void Origin_Moved();
  // What Show_In_Edits wrote and the values behind it: a box left as it was
  // written gives the value whole, not its rounded text.
  std::string shownText_[3];
  double shownValue_[3] = {};
};

class TCalcScaleFactorDialog : public TVexaDialog<ICalcScaleFactorDialog> {
public:
  explicit TCalcScaleFactorDialog(TComponent* owner);
  void Form_Setup();
  void GetOrigSize();
  void CalculateClick();
  void Calculate(double size);
  void AxisClick(int axis);
  void Set_All_Radio_Buttons();

  double presentSize = 0;
  int setUp = 0;
};

class TMsfUnitsDialog : public TVexaDialog<IMsfUnitsDialog> {
public:
  explicit TMsfUnitsDialog(TComponent* owner);
  void Form_Setup();
  void DisplayOutputSize();
  void UnitClick(bool import, int index);
  void OKClick();
  void Set_All_Radio_Buttons();
  int ContextSensitiveHelp(int message, HWND window) override;

  int unitIndex[2] = {2, 2};
  double unitFactor[2] = {1.0, 1.0};
  double factor1 = 1.0, factor2 = 1.0, outputFactor = 1.0;
  int setUp = 0;
};

// Metres per unit of the units dialog's seven units (millimetres to miles).
extern const double kMsfUnitMetres[7];
