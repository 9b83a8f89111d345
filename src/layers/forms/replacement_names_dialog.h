// The "Layer Replacement Names" page, docked inside the layer name page: a
// sorted list of names that a click gives to the name page's layer, edited
// on the page and kept in a names file.
#pragma once

#include "layers/layer_pages.h"
#include "layers/replacement_names.h"
#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

class TLayerReplacementNamesDialog : public TVexaDialog<ILayerReplacementNamesDialog> {
public:
  explicit TLayerReplacementNamesDialog(TComponent* owner);
  void SetButtonState();
  void Set_All_Radio_Buttons();
  void NameListClick();
  void AddClick();
  void ReplaceClick();
  void DeleteClick();
  void ClearClick();
  void AddModelClick();
  void ReadClick();
  void SaveClick();
  int ContextSensitiveHelp(int message, HWND window) override;
  void AssignFont() override;
  void SetButtonLook() override;
  void ShowList();
  // The name typed, through the naming step; `own`: the entry it replaces (-1 none).
  TTypedName Typed(int own);

  TReplacementNames names;
  int editing = 0;
  int remembered = -1;
};

void Register_ReplacementNames_Form();
