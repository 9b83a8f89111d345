// The docked pages that paint ("Vertex Colors") and delete ("Delete Cloud
// Vertices") marked vertices of point clouds. Both choose a layer, show its
// vertex totals and the picking state, and set the colours the view draws
// the picking in; the work itself is the core's.
#pragma once

#include <vector>

#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

struct tag_DXF_LAYER;

template <class I>
class TCloudPointsPage : public TVexaDialog<I> {
public:
  // mode 8 paints, 9 deletes.
  TCloudPointsPage(TComponent* owner, int mode);
  void Form_Setup();
  void SetLayersComboBox() override;
  void ClearLayersComboBox() override;
  void ReplaceLayer() override;
  void SetTypeEdit() override;
  void SetPointCountEdit() override;
  void ShowPointValues() override;
  void Set_All_Radio_Buttons() override;
  void AssignFont() override;
  void SetButtonLook() override;
  int ContextSensitiveHelp(int message, HWND window) override;
  void DoLeaveForm() override;
  void LayersComboClick();
  void Set_PET_Counts();
  void ClearPointValues();
  void Display_Color_Panels();
  void Pick_Color(const char* panel, int entry);
  void Change_Vertex_Colors(int entry);
  void OKClick();
  void CancelClick();

  int updating = 0;
  int layerIndex = -1;
  uint8_t firstColour[3] = {153, 102, 76};

private:
  bool Paints() const { return mode_ == 8; }
  void Do_RGB_Panel(const char* panel, int entry);
  int mode_;
  // The layer of each item of the combo box: names may differ only in case.
  std::vector<tag_DXF_LAYER*> listed_;
};

class TVertexColorsDialog : public TCloudPointsPage<IVertexColorsDialog> {
public:
  explicit TVertexColorsDialog(TComponent* owner) : TCloudPointsPage(owner, 8) {}
};

class TDeleteCloudVertsDialog : public TCloudPointsPage<IDeleteCloudVertsDialog> {
public:
  explicit TDeleteCloudVertsDialog(TComponent* owner) : TCloudPointsPage(owner, 9) {}
};
