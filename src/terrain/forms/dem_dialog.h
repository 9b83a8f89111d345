// The grid page ("DEM") docked in the tool palette: the grid's tools, the
// ten pens with their heights and the lake height, the save buttons and the
// region buttons. It holds no grid data: each button runs its command, and
// every menu refresh brings the buttons' enabled and pressed states in step
// with the work area.
#pragma once

#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

void Register_Dem_Form();

class TDemDialog : public TVexaDialog<IDemDialog> {
public:
  explicit TDemDialog(TComponent* owner);
  void Form_Setup();
  void Set_All_Radio_Buttons() override;
  void SetButtonLook() override;
  int ContextSensitiveHelp(int message, HWND window) override;
  void AssignFont() override;
  void UpdateMenuItems() override;
  void SetButtonEnabledVisibleState() override;
  void DemPageControlChange(TObject* sender) override;
  void SetTextureName() override {}
  void ShowDemName(int spare) override;
  void DisplayDemDimensions() override;
  void SelectDemAddColor() override;
  void GetDemAddHeights() override;
  void Set_Button_Down_State();
  void SetDemAddColor(int pen);
  void SetDemHeightEdit();

  int stepIndex = -1;
  int penIndex = 0;

private:
  // One rule of the state refresh: every control of the list follows `on`.
  void Apply(const char* const* names, size_t count, bool on);
};
