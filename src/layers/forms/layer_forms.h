// The layer dialogs and tool pages: Select (layers, blocks, line types,
// styles, multi-colour layers), the layer name page with its replacement
// names, the delete page, the transfer page and the three prefix and number
// dialogs.
#pragma once

#include <string>

#include "layers/layer_pages.h"
#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

// All the layer forms registered for their globals.
void Register_Layer_Forms();

class TLayersDialog : public TVexaDialog<ILayersDialog> {
public:
  explicit TLayersDialog(TComponent* owner);
  void Form_Setup();
  void SwitchSelectBlocks();
  void ReadCheck_All();
  void SetCheck_All(int value);
  void Set_All_Radio_Buttons();
  void ForwardClick();
  void BackwardClick();
  void ResetClick();
  void OKClick();
  int ContextSensitiveHelp(int message, HWND window) override;
  void DoContextSensitiveHelp(int topic);
  TCheckBox* check[20] = {};
  int checkState[20] = {};

private:
  const char* Item_Name(int i) const;
  uint8_t* Item_Copy(int i) const;
};

class TLayerNameDialog : public TVexaDialog<ILayerNameDialog> {
public:
  explicit TLayerNameDialog(TComponent* owner);
  void Form_Setup();
  int LNameCheck();
  void Step(bool forward);
  void ReplacePickLayer() override;
  void RemoteChange(char* name) override;
  void OKClick();
  void DoLeaveForm() override;
  void AssignFont() override;
  void SetButtonLook() override;
  int ContextSensitiveHelp(int message, HWND window) override;
  void Show_Pick();
};

class TLayerDeleteDialog : public TVexaDialog<ILayerDeleteDialog> {
public:
  explicit TLayerDeleteDialog(TComponent* owner);
  void Form_Setup();
  void FillEditBoxes();
  void Step(bool forward);
  void DeleteForeverClick();
  void ReplacePickLayer() override;
  void DoLeaveForm() override;
  void AssignFont() override;
  void SetButtonLook() override;
  void Set_All_Radio_Buttons() override;
  int ContextSensitiveHelp(int message, HWND window) override;
};

class TTransferDialog : public TVexaDialog<ITransferDialog> {
public:
  explicit TTransferDialog(TComponent* owner);
  void Form_Setup();
  void ResetDisplay();
  void StepTransfer(bool forward);
  void StepTarget(bool forward);
  void DoTransferClick();
  void ReplacePickLayer() override;
  void ReplaceMoveLayer() override;
  void DoLeaveForm() override;
  void AssignFont() override;
  void SetButtonLook() override;
  void Set_All_Radio_Buttons() override;
  int ContextSensitiveHelp(int message, HWND window) override;
  tag_DXF_LAYER*& Target() const;
  tag_DXF_LAYER*& Source() const;
};

// One of the three modal text dialogs of the Layers menu.
class TAddPrefixDialog : public TVexaDialog<IAddPrefixDialog> {
public:
  explicit TAddPrefixDialog(TComponent* owner);
};
class TRemovePrefixDialog : public TVexaDialog<IRemovePrefixDialog> {
public:
  explicit TRemovePrefixDialog(TComponent* owner);
};
class TLayerRenamePlusNumberDialog : public TVexaDialog<ILayerRenamePlusNumberDialog> {
public:
  explicit TLayerRenamePlusNumberDialog(TComponent* owner);
};
