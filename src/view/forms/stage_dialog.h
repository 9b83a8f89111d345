// The Stage Attributes dialog: the stage's size and origin, its type, whether
// it and its picture show, the picture file and the three stage colours of
// the colour map. Every change is written at once and shown in the view.
#pragma once

#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "ui/vexa_dialog.h"

class TVexaBase;

void Register_Stage_Form();

class TStageDialog : public TVexaDialog<IStageDialog> {
public:
  explicit TStageDialog(TComponent* owner);

  void Form_Setup();
  void SetEditBoxes();
  // A size typed: 0 spacing, 1 width, 2 depth, 3 origin X, 4 origin Y.
  void TakeSize(int i, double value);
  void SetRGBScroll();
  void Set_All_Radio_Buttons();
  void AssignFont();
  void SetButtonLook();
  void DoRgbColorBox();
  void RGBChange();
  void RedChange() { ComponentChange(0); }
  void GreenChange() { ComponentChange(1); }
  void BlueChange() { ComponentChange(2); }
  void RenderScene();
  void DoContextSensitiveHelp(int topic);
  int ContextSensitiveHelp(int message, HWND window) override;

  int selectedColor = 0;  // 0 wire grid, 1 squares 1, 2 squares 2
  int settingUp = 0;

private:
  TVexaBase* core() const;
  // The colour being edited lives in the core's value-button fields, shared
  // with the value buttons: whole components 0..255, their fractions 0..1,
  // set while handlers rewrite the colour edits, and set while a change of
  // all three components is under way (only the last one applies it).
  int& Whole(int k) const;
  float& Fraction(int k) const;
  int& Updating() const;
  int& Hold() const;
  template <class T>
  T* C(const char* name) const {
    return Find<T>(name);
  }
  void ComponentChange(int k);
  void TakeComponent(int k, float fraction);
  void ShowComponent(int k);
  bool Helping(int topic);
  void ColorPickerClick();
  void GetTextureClick();
};
