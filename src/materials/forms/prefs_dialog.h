// "Layer Attributes" / "Batch Attributes": the material editor. Every edit
// goes into the working copy of a layer's material (or of the batch
// template); OK commits every layer's copy, Cancel drops them all.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/records.h"
#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

// Makes the window side build this form (and the page-list form) for the
// dialogs' runners.
void Register_Prefs_Forms();

class TPrefsDialog : public TVexaDialog<IPrefsDialog> {
public:
  explicit TPrefsDialog(TComponent* owner);

  // The value buttons' steps, through the core.
  void RedChange() override;
  void GreenChange() override;
  void BlueChange() override;
  void OneChange() override;
  void DxfChange() override;
  int ContextSensitiveHelp(int message, HWND window) override;

  void ResetDisplay();
  void Set_All_Radio_Buttons();
  void SetLayersListBox();
  void SetPageVisibility();
  void GetSpecialEditBoxes();
  void GlobalCopy(int code);
  void UpdateBatchButtons();

  tag_DXF_LAYER* selectedLayer = nullptr;
  int displayResetting = 0;
  int rgbChannel = 2;      // 0 ambient, 1 colour, 2 diffuse, 3 emissive
  int channelIndex = 2;    // the channel row being edited, 0..6
  int oneValueIndex = 0;   // the single-value row being edited, 0..11
  int oneScrollBusy = 0;
  int batchFlags[42] = {};
  int designWidth = 0, designHeight = 0;
  tag_MONITOR_DATA monitorData = {};

private:
  void Build();
  void BuildFormatSheets();
  void Bind();
  void BindFormatSheets();
  void Form_Setup();
  bool Batch() const;
  bool Blocked(int topic);
  tag_LAYERDATA* Edited() const;  // the working copy under edit, or null
  int Page() const;

  // Colours.
  void ShowRgbRadioButtons();
  void DoRgbColorPanels();
  void SetRGBScrollBars();
  void ShowRgbEdits();
  void ApplyRgb();
  void ComponentChange(int c);
  void DoDxfColorBox();
  void ChannelClick(int channel);
  // Single values.
  void ShowOneRadioButtons();
  void ShowOneEdits();
  void PositionOneScroll();
  void ToggleLWControls();
  void OneRowClick(int row);
  void StoreOne(int row, float fraction);
  void ShowCreaseAngleText();
  // Format pages, textures, statistics.
  void ShowFormatPage();
  void ShowTextures();
  void ShowStatistics();
  void Browse(bool mask, bool same);
  void ReadDxfAndIr();
  // Layer operations.
  void PickLayer();
  void RenameLayer(TTreeNode* node, String& text);
  void DeleteLayer();
  void LoadAttributes();
  void MergeLayer();
  void ColorDivide();

  String creaseShown[2];  // the crease-angle texts as last shown
  // The value boxes that act on Enter: what each shows of the values, and
  // what its Enter does. A box left (Tab, a click elsewhere, OK) with other
  // text than it shows takes it as Enter would.
  struct TTypedBox {
    std::string name;
    std::function<std::string()> shown;
    std::function<void()> take;
  };
  std::vector<TTypedBox> typedBoxes_;
  void Typed_Box(const std::string& name, std::function<std::string()> shown, std::function<void()> take);
  void Take_Typed(const TTypedBox& box);
  void Take_Typed_Values();
};
