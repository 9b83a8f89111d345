// "Layer Attributes" / "Batch Attributes": the material editor. Every edit
// goes into the working copy of a layer's material (or of the batch
// template); OK commits every layer's copy, Cancel drops them all.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/records.h"
#include "platform/vcl/vcl.h"
#include "ui/forms/number_boxes.h"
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
  bool GetSpecialEditBoxes();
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
  // Layer operations.
  void PickLayer();
  void RenameLayer(TTreeNode* node, String& text);
  void DeleteLayer();
  void LoadAttributes();
  void MergeLayer();
  void ColorDivide();

  // A box whose value acts at once (on Return, when left, and at OK) on the
  // layer edited; `take` gets the number typed in the box's range.
  void Acting_Box(const char* name, const char* label, const TNumberRange& range, std::function<void(double)> take);
  // The boxes the user changed and has not left, and the boxes read at
  // OK; false after naming one whose text is no number in its range.
  bool Take_Typed_Values();
};
