// "Extrude STL Plane": the docked page that thickens a sheet layer into a
// solid through the surface extrusion engine, which it owns while open.
#pragma once

#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

class TExtrude2DSurface;

class TExtrudeStlPlaneDialog : public TVexaDialog<IExtrudeStlPlaneDialog> {
public:
  explicit TExtrudeStlPlaneDialog(TComponent* owner);
  ~TExtrudeStlPlaneDialog() override;
  void Form_Setup();
  void Set_All_Radio_Buttons() override;
  void AssignFont() override;
  void SetButtonLook() override;
  int ContextSensitiveHelp(int message, HWND window) override;
  void DoLeaveForm() override;
  void ReplaceLayer() override;
  void LayersComboClick();
  void SetEditBoxes();
  // The angle typed for one axis, put to use at once.
  void TakeRotation(int axis, double angle);
  void ShowMinMaxObject();
  void ResetDisplayWindow();
  void ExtrudeClick();
  void UndoClick();
  void RedoClick();
  void Show_Extruded(bool extruded);

  TExtrude2DSurface* engine = nullptr;
  int layerIndex = -1;
};
