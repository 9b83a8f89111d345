// The docked pages of the vertex editor's steps (slide, add triangle, snap,
// rotate and scale a group).
// They keep no model data: every value lives in the core, and every button
// calls the core's hook for it.
#pragma once

#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

class TSpeedButton;
struct TGroupPageSteps;

class TSlideDialog : public TVexaDialog<ISlideDialog> {
public:
  explicit TSlideDialog(TComponent* owner);
  void Form_Setup();
  void UpdateMenuItems() override;
  void Set_All_Radio_Buttons() override;
  void AssignFont() override;
  void SetButtonLook() override;
  int ContextSensitiveHelp(int message, HWND window) override;
  void DoLeaveForm(int weld) override;
  void StepClick(int index);
  void CustomStep();

private:
  int stepIndex_ = 0;
  int setUp_ = 0;
};

class TAddTriangleDialog : public TVexaDialog<IAddTriangleDialog> {
public:
  explicit TAddTriangleDialog(TComponent* owner);
  void Form_Setup();
  void UpdateMenuItems() override;
  void Set_All_Radio_Buttons() override;
  void AssignFont() override;
  void SetButtonLook() override;
  int ContextSensitiveHelp(int message, HWND window) override;
  void DoLeaveForm(int weld) override;

private:
  int setUp_ = 0;
  int leaving_ = 0;
};

class TSnapDialog : public TVexaDialog<ISnapDialog> {
public:
  explicit TSnapDialog(TComponent* owner);
  void Form_Setup();
  void UpdateMenuItems() override;
  void Set_All_Radio_Buttons() override;
  void AssignFont() override;
  void SetButtonLook() override;
  int ContextSensitiveHelp(int message, HWND window) override;
  void DoLeaveForm(int weld) override;

private:
  int setUp_ = 0;
};

class TRotateDialog : public TVexaDialog<IRotateDialog> {
public:
  explicit TRotateDialog(TComponent* owner);
  void Form_Setup();
  void Set_All_Radio_Buttons() override;
  void AssignFont() override;
  void SetButtonLook() override;
  int ContextSensitiveHelp(int message, HWND window) override;
  void PageClose() override;
  void ShowRotateAngles() override;
  void Redraw_View() override;
  void SetAnglesClick();
  // The three angles taken, previewed.
  void Take_Angles(const double* angles);

private:
  TGroupPageSteps Steps();
  int stepIndex_ = 4;
  int setUp_ = 0;
};

class TScaleDialog : public TVexaDialog<IScaleDialog> {
public:
  explicit TScaleDialog(TComponent* owner);
  void Form_Setup();
  void Set_All_Radio_Buttons() override;
  void AssignFont() override;
  void SetButtonLook() override;
  int ContextSensitiveHelp(int message, HWND window) override;
  void DoLeaveForm() override;
  void ShowScaleFactors() override;
  void Redraw_View() override;
  void SetSizesClick();
  // The three factors taken unless they scale the group past what a number
  // holds, previewed.
  void Take_Factors(const double* factors);

private:
  TGroupPageSteps Steps();
  int stepIndex_ = 3;
  int setUp_ = 0;
};
