// "Create UV Coordinates": the tool page that gives one layer texture
// coordinates by a planar, cylindrical or spherical projection, edits the
// layer's texture transform and planar sides (projecting again at every
// change), turns the model to the view and back, and reads and saves the
// transforms of all layers as a UV projection file.
#pragma once

#include <string>

#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

class TCreateUVDialog : public TVexaDialog<ICreateUVDialog> {
public:
  explicit TCreateUVDialog(TComponent* owner);
  // The core no longer points at a layer for a page that is gone.
  ~TCreateUVDialog() override;

  int ContextSensitiveHelp(int message, HWND window) override;
  void Set_All_Radio_Buttons() override;
  void AssignFont() override;
  void DoLeaveForm() override;
  void UpdateButtonStates() override;
  void ReplaceLayer() override;
  void ResetLayersComboBox() override;
  void ClearLayersComboBox() override;
  void SetCenter0() override { ShowValue(0); }
  void SetCenter1() override { ShowValue(1); }
  void SetRotation() override { ShowValue(2); }
  void SetScale0() override { ShowValue(3); }
  void SetScale1() override { ShowValue(4); }
  void SetTranslation0() override { ShowValue(5); }
  void SetTranslation1() override { ShowValue(6); }
  void RedoUV() override;

  void Form_Setup();
  void SetLayersComboBox();
  void LayersComboChange();
  void SetTextureNames();
  void SetTextureTransform();
  // The seven boxes into the layer; false after naming one whose text is no
  // number in its range (without `say`, that one keeps its value quietly).
  bool GetTextureTransform(bool say = true);
  void ColorVertexNormalsLabels();
  void SetPlanarFlags();
  void CheckPlanarFlags();
  void SetButtonLook();
  void Project(int kind);  // 1 planar, 2 cylindrical, 3 spherical
  void EraseUV();
  void AdjustCoordinates();
  void Restore_Vertex_Coordinates();
  void SaveAuv();
  void ReadAuv();
  void DoContextSensitiveHelp(int topic);

  int showMask = 0;
  int stepIndex = 1;
  int updatingControls = 0;
  std::string auvFileName;

private:
  void ShowValue(int which);
  bool Guard(int topic);
  bool AuvFileName(bool save);
  void Redraw(bool rebuildLayer);
};
