/*
 * Builds a small modal dialog in code and edits one shared setting through it, the zero-area
 * threshold. The constructor creates the controls and wires them by name, then Form_Setup fills
 * them from the settings. OK and Cancel first offer their click to context help, and otherwise end
 * the dialog by setting a modal result.
 */
#include "meshops/forms/zero_area_dialog.h"

#include "app/vexabase.h"
#include "io/forms/form_common.h"
#include "meshops/tool_settings.h"
#include "platform/vcl/formbuild.h"
#include "ui/form_registry.h"
#include "ui/forms/number_boxes.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"

IVexaForm* Make_ZeroArea_Form(int) { return new TZeroAreaDialog(Application); }

TZeroAreaDialog::TZeroAreaDialog(TComponent* owner) : TVexaDialog<IZeroAreaDialog>(owner) {
  TVexaBase* v = vexa;
  SetName("ZeroAreaDialog");
  SetCaption("Zero Area");
  SetBorderIcons(0);
  SetBounds(0, 0, 340, 170);
  BuildControls(this, {
      {ckPanel, "MasterPanel", "", "", "", 0, 0, 340, 170},
      {ckLabel, "Label1", "Enter minimum area size", "", "MasterPanel", 16, 14, 300, 16},
      {ckEdit, "MinimumArea", "", "", "MasterPanel", 16, 36, 306, 21},
      {ckLabel, "Label2", "Remove triangles with less than minimum area ?", "", "MasterPanel", 16, 70, 306, 16},
      {ckPanel, "Panel1", "", "", "MasterPanel", 16, 100, 306, 56},
      {ckSpeedButton, "OK", "", "", "Panel1", 40, 12, 60, 30},
      {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "Panel1", 124, 12, 40, 30},
      {ckSpeedButton, "Cancel", "", "", "Panel1", 188, 12, 60, 30},
  });
  Find<TSpeedButton>("OK")->OnClick = [this](TObject*) { OKClick(); };
  Find<TSpeedButton>("Cancel")->OnClick = [this](TObject*) { CancelClick(); };
  TSpeedButton* toggle = Find<TSpeedButton>("ContextHelp");
  // A nonzero group lets the button stay down, and AllowAllUp lets a second click release it, so
  // it works as a toggle.
  toggle->SetGroupIndex(1);
  toggle->SetAllowAllUp(true);
  Wire_Context_Help(this, *v, nullptr);
  Number_Box(this, "MinimumArea", "the minimum area", Number_At_Least(0));
  // Must follow BuildControls, since it finds the controls by name.
  Form_Setup();
}

void TZeroAreaDialog::Form_Setup() {
  TVexaBase& v = *vexa;
  v.msgText[0] = 0;
  Find<TEdit>("MinimumArea")->SetText(v.FormatShowFloat(v.set.look.dropZerosDisplay, 15, v.set.tools.zeroAreaThreshold).c_str());
  if (v.dialogFont) Font()->SetName(v.dialogFont->name);
  // Flat is the inverse of the setting: with button edges on, the buttons are not flat.
  for (const char* b : {"OK", "ContextHelp", "Cancel"}) Find<TSpeedButton>(b)->SetFlat(!v.set.look.imageButtonEdges);
}

void TZeroAreaDialog::OKClick() {
  TVexaBase& v = *vexa;
  if (Help_Takes_Click(v, kTopicOk)) return;
  TTypedBoxes typed(this);
  const double area = typed.Number("MinimumArea");
  // A refused entry keeps the old threshold and sets no modal result, so the dialog stays open.
  if (typed.Refused()) return;
  v.set.tools.zeroAreaThreshold = area;
  SetModalResult(mrOk);
}

void TZeroAreaDialog::CancelClick() {
  TVexaBase& v = *vexa;
  if (Help_Takes_Click(v, kTopicCancel)) return;
  SetModalResult(mrCancel);
}

int TZeroAreaDialog::ContextSensitiveHelp(int, HWND) { return -1; }

void TZeroAreaDialog::DoContextSensitiveHelp(int topic) {
  // Outside help mode the call does nothing.
  if (vexa->helpMode) vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
}
