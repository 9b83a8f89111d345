// The grid page ("DEM") docked in the tool palette. Its "DEM" tab holds the
// grid's tools, the ten pens with their heights and the lake height, the save
// buttons, the read-outs of the region shown and the region's edges; its
// "Change" tab the grid's name, spacing, height scale and texture. It holds
// no grid data: each button runs its command or edits the current grid, and
// every menu refresh brings the read-outs and the buttons' enabled and
// pressed states in step with the work area.
#pragma once

#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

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
  void SetTextureName() override;
  void ShowDemName(int spare) override;
  void DisplayDemDimensions() override;
  void SelectDemAddColor() override;
  void GetDemAddHeights() override;
  void Set_Button_Down_State();
  void SetDemAddColor(int pen);
  void SetDemHeightEdit();
  void DisplayRegionDimensions();
  void DisplayTextureDimensions();

  // ---- value handlers (dem_dialog_edits.cpp) ----
  void DemStepComboClick();
  void ChangeNameClick();
  void ChangeSpacingClick();
  void ScaleClick();
  void ScaleUndoClick();
  void Do_Scale();
  void GetTextureClick();
  void EraseTextureClick();
  // A spacing changed: the read-outs, the heights' range and the view follow.
  void Spacing_Changed();

  static constexpr char kEnterKey = 13;
  static constexpr int kCustomStepChoice = 4;  // "Step->"
  // The region's edits: a cell number ("1") and a distance ("2") per side.
  static constexpr const char* kRegionEdits[8] = {"RegionNorth1", "RegionNorth2", "RegionWest1",  "RegionWest2",
                                                  "RegionEast1",  "RegionEast2",  "RegionSouth1", "RegionSouth2"};

  int stepIndex = -1;
  int penIndex = 0;
  TTabSheet* currentSheet = nullptr;
  // Height scale factors applied, newest at scaleUndoTop (-1: none).
  static constexpr int kScaleUndoSize = 100;
  double scaleUndo[kScaleUndoSize] = {};
  int scaleUndoTop = -1;

private:
  // One rule of the state refresh: every control of the list follows `on`.
  void Apply(const char* const* names, size_t count, bool on);
  void Build_Change_Sheet();
  void Build_Region_Edits();
  // The texture that follows a change of the grid layer's picture.
  void Texture_Changed();
};
