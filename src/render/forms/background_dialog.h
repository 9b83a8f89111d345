// "OpenGL Background Attributes": the view's clear colour (colour-map entry
// 272) as integers and fractions, press-and-drag buttons per component, the
// system colour picker, and the background picture with its switch. Every
// change is written to the core and redrawn at once; OK only closes.
#pragma once

#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

class TBackgroundDialog : public TVexaDialog<IBackgroundDialog> {
public:
  explicit TBackgroundDialog(TComponent* owner);

  void Form_Setup();
  void SetRGBScroll();
  void Set_All_Radio_Buttons();
  void AssignFont();
  void SetButtonLook();
  void DoRgbColorBox();
  void RGBChange();
  void RenderScene();
  void RedChange();
  void GreenChange();
  void BlueChange();
  // The help topic of the control whose window is `window`, or -1.
  int ContextSensitiveHelp(int message, HWND window) override;
  void DoContextSensitiveHelp(int topic);
  void SetSpecialButton(TSpeedButton* button, int id);

  // The value buttons: 0 red, 1 green, 2 blue, 3 all three.
  static constexpr int kScrollIds[4] = {23, 24, 25, 26};
  static constexpr int kScrollTopics[4] = {1083, 1085, 1087, 1214};

  int settingUp = 0;

private:
  // Enter in a component's edit: `fraction` for the 0..1 edit, else 0..255.
  // A colour component typed, as a fraction.
  void TakeComponent(int component, float fraction);
  // Both edits of a component from the core's values.
  void ShowComponent(int component);
  void ComponentChange(int component);
  void WireScrollButton(int index);
};
