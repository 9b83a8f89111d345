// "Save With Options": the output type, the options it offers and the
// saving itself. Every choice is written into the core at once (or, for the
// edits, when the dialog is left); nothing of the form outlives it.
#pragma once

#include <string>

#include "export/forms/export_tables.h"
#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

class TTypedBoxes;

// Makes the window side build this form for the dialog's runner.
void Register_Export_Form();

class TExportDialog : public TVexaDialog<IExportDialog> {
public:
  explicit TExportDialog(TComponent* owner);

  int ContextSensitiveHelp(int message, HWND window) override;
  void DoContextSensitiveHelp(int topic);

  void Form_Setup();
  void SetExportLabels();
  void DisplayTabSheets();
  // The output type and the scale factor page's boxes into the core; a box
  // the reader refuses keeps its value (`typed` says which).
  void GetFromTransfer(TTypedBoxes& typed);
  void Set_All_Radio_Buttons();
  void DoShowCheckBoxes();
  void ShowHide_UV();
  void ShowHide_VertexNormals();
  void Set_Texture_Enabled();
  void SetXyzControlsDisplay();
  void ShowOSF();
  void GetVertexPrecision(TTypedBoxes& typed);
  void GetCableModOut();
  void GetDirectxOut();
  void GetDxfOut();
  void GetLsOut();
  void GetMayaOut();
  void GetRwxOut(TTypedBoxes& typed);
  void GetMtxOut();
  void GetXsiOut();
  void GetKerkytheaOut(TTypedBoxes& typed);

  // Form state beside the controls.
  TTabSheet* lastActivePage = nullptr;
  int designHeight = 0, designWidth = 0;
  tag_MONITOR_DATA monitorData = {};
  int lastComboIndex[exportdlg::kSlotCount];
  int tdmfTypeAtSetup = 0;
  int partialPathOffered = 0;
  int animationHeld = 0;  // the work area holds an avatar animation: Key Frames is offered

  template <class T>
  T* C(const char* name) const {
    return const_cast<TExportDialog*>(this)->template Find<T>(name);
  }

private:
  TVexaBase* core() const { return vexa; }
  void Build();
  void BuildColumn();
  void BuildOsfPage();
  void BuildFormatPages();
  void Wire();
  // Handler guards: true when the click is to be ignored (after showing the
  // topic in help mode).
  bool Helping(int topic);
  bool Blocked(const char* button);
  void ExportComboClick();
  void FileTypeDisplayClick();
  void EditExportListClick();
  void CheckClick(const exportdlg::TCheckRow& row);
  void AvatarClick();
  void ComboClick(const exportdlg::TComboRow& row);
  void PageControl1Change();
  void ReadAll(TTypedBoxes& typed);  // the page read-backs, in their fixed order
  // Every box read back, as a closing action or "Update" does; false after
  // naming a box whose text is no number in its range.
  bool Take_Boxes(bool scalePage, bool pages);
  void Declare_Boxes();
  void RestoreTdmf();
  void Close_With(int result);
  void CentreTail(double x, double y, double z);
  void Place(const char* name, int left, int row, bool show = true);
  void IndicatorStrip();
  TCheckBox* Box(const char* name) const { return C<TCheckBox>(name); }
  std::string Text(const char* edit) const;
  void Buttons_And_Lists();
  void PlaceTextureRows();
  bool Offered(const char* name) const;
  // An output factor box read back: the factor shown whole while the box
  // holds the text ShowOSF wrote, else the number typed.
  double Factor_Typed(TTypedBoxes& typed, int axis);
  int settingUp_ = 0;
  int texRow_ = -1, texRows_ = 0;  // where the texture rows start and how many they took
  std::string factorText_[3];
  double factorValue_[3] = {1, 1, 1};
};
