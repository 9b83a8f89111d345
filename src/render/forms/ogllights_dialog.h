// "Adjust Lights and Materials": the modeless window that changes the view's
// eight lights and global ambient light, one layer's material and the view's
// other colours (background, boxes, tool marks) while the view redraws.
// Every change goes straight into the core; OK only hides the window.
#pragma once

#include <string>

#include "model/records.h"
#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

struct tag_DXF_LAYER;

class TOglLightsDialog : public TVexaDialog<IOglLightsDialog> {
public:
  explicit TOglLightsDialog(TComponent* owner);

  // The wrapper's operations.
  int ContextSensitiveHelp(int message, HWND window) override;
  void Set_All_Radio_Buttons() override;
  void AssignFont() override;
  void SetButtonLook() override;
  void DoLeaveForm() override;
  void UpdateButtonStates() override;
  void ReplaceLayer() override;
  void ResetLayersComboBox() override;
  void ClearLayersComboBox() override;
  void ResetMaterialsPage() override;
  void RedChange() override { ChannelChange(0); }
  void GreenChange() override { ChannelChange(1); }
  void BlueChange() override { ChannelChange(2); }
  void ShininessButtonChange() override;
  void FractionButtonChange() override;
  void PositionXChange() override { PositionAxisChange(0); }
  void PositionYChange() override { PositionAxisChange(1); }
  void PositionZChange() override { PositionAxisChange(2); }

  void Form_Setup();
  void SetRGBScroll();
  void RGBChange();
  void DoRgbColorBox();
  void RenderScene();
  void SetPositionScroll();
  void PositionChange();
  void SetLayersComboBox();
  void LayersComboChange();
  void SetShininessScroll();
  void ColorVertexNormalsLabels();
  void SetTextureNames();
  void SetRwxEnabled();
  void DoContextSensitiveHelp(int topic);
  void FormShow();

  // The pages in their order, and what the form keeps of its own.
  enum { kLightsPage, kLayersPage, kOtherPage };
  int currentPage = kLightsPage;
  int settingUp = 0;
  int selectedLight = 1;    // 0 the global ambient light, 1..8 a light
  int lightComponent = 1;   // 0 ambient, 1 diffuse, 2 specular
  int layerComponent = 2;   // 0 ambient, 1 colour, 2 diffuse, 3 specular, 4 emissive, 5 transparency
  int otherIndex = 0;
  float lightPosition[3] = {};
  int positionBusy = 0;
  tag_DXF_LAYER* selectedLayer = nullptr;
  int layerIndex = -1;
  float fraction = 0, layerShininess = 0;
  int fractionBusy = 0, shininessBusy = 0;
  int showMask = 0;
  int designWidth = 420, designHeight = 698;
  tag_MONITOR_DATA monitorData = {};

  // The Other page's rows: caption and the colour-map entry each edits.
  struct OtherRow {
    const char* caption;
    int entry;
  };
  static const OtherRow kOtherRows[77];

private:
  const char* PagePrefix() const;
  std::string Named(const char* channel, const char* suffix) const;
  void ChannelChange(int channel);
  // A value taken from a box (on Return, when left, at OK).
  void ChannelTaken(int channel, bool fraction, double value);
  void PositionAxisChange(int axis);
  void PositionTaken(int axis, double value);
  void LoadLayerColour();
  void ApplyLayerColour();
  void FractionChange();
  void ShininessChange();
  void NumberTaken(bool isFraction, bool whole, double value);
  // Leaves as OK does; `say` names a box whose text is no number, and stays.
  void Leave(bool say);
  void WireValueButton(const char* name, int id, int topic);
  void BuildLightsPage();
  void BuildLayersPage();
  void BuildOtherPage();
  void BuildColourGroup(const char* page, const char* parent, int firstLabel);
  void WireHandlers();
};
