// The dialogs a grid save asks before it writes: how densely the grid is
// sampled (with the options of the save that asks), the contour interval of
// contour lines, and the colour bands of a contour map. None keeps settings
// of its own: every click goes to the core at once.
#pragma once

#include <string>

#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

// "Write Every ? DEM (Landscape \ Terrain) Vertex": the write step, the
// counts it gives, and the option groups of the caller (demStepCaller).
class TDemStepDialog : public TVexaDialog<IDemStepDialog> {
public:
  explicit TDemStepDialog(TComponent* owner);
  void Form_Setup();
  void Lay_Out_For_Caller();
  void DisplayData();
  void Set_All_Radio_Buttons();
  void SetXyzBinaryControlsDisplay();
  void TakePick();
  void PickValueKeyPress(char& key);
  void OKClick();
  int ContextSensitiveHelp(int message, HWND window) override;
  void DoContextSensitiveHelp(int topic);
};

// "Save Contour Lines": the interval between contour lines.
class TDemIntervalDialog : public TVexaDialog<IDemIntervalDialog> {
public:
  explicit TDemIntervalDialog(TComponent* owner);
  void Form_Setup();
  void OKClick();
  int ContextSensitiveHelp(int message, HWND window) override;
};

// "Create Contour Map": where sea level or the lowest height lies in the
// palette, and the height units of one colour below and above it.
class TDemMapDialog : public TVexaDialog<IDemMapDialog> {
public:
  explicit TDemMapDialog(TComponent* owner);
  void Form_Setup();
  void Set_All_Radio_Buttons();
  void Set_AboveBelowSteps();
  void OKClick();
  int ContextSensitiveHelp(int message, HWND window) override;
  void DoContextSensitiveHelp(int topic);
};
