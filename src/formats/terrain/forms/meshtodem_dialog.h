// "Convert Mesh To Landscape \ Terrain": the extent of the meshes, the grid
// spacing and what it gives, the stretch, what the conversion makes, and the
// XYZ file and output scale options. Every click goes to the core at once;
// OK runs the grid the last "Calculate" gave.
#pragma once

#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

class TMeshToDemDialog : public TVexaDialog<IMeshToDemDialog> {
public:
  explicit TMeshToDemDialog(TComponent* owner);
  void Form_Setup();
  void ShowMinMaxObject();
  void ShowSpacing();
  // False after naming a spacing box that holds no number above 0.
  bool GetSpacing();
  void CalculateClick();
  // The grid counted again from the spacing held.
  void Recalculate();
  void Set_All_Radio_Buttons();
  void SetXyzControlsDisplay();
  void OKClick();
  int ContextSensitiveHelp(int message, HWND window) override;
  void DoContextSensitiveHelp(int topic);

private:
  bool settingUp_ = false;
  int setUpWidth_ = 0, setUpHeight_ = 0;
};
