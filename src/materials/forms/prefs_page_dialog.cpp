/*
 * Shows fifteen check boxes that edit vexa->prefPageVisible in place, so there is no working copy
 * and nothing to undo. The constructor builds the controls from kPageChecks and attaches the
 * handlers; a click writes one entry, while "Check All" and "Clear All" write the whole list and
 * then refresh the boxes from it. The list is the master and the boxes mirror it, with settingUp
 * keeping a refresh from being taken for clicks. In help mode clicks lead to help topics instead
 * of changes.
 */
#include "materials/forms/prefs_page_dialog.h"

#include <string>

#include "app/vexabase.h"
#include "io/forms/form_common.h"
#include "platform/vcl/formbuild.h"
#include "ui/form_registry.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/my_font.h"
#include "ui/ui_part.h"

namespace {
// The boxes in the page list's order, with their column and row on the form.
struct TPageCheck {
  const char* name;
  const char* caption;
  // The place on the form only; it is independent of the entry's index in the list.
  int column, row;
};
// The index here is the index in prefPageVisible and matches listPos in kSheets. DirectX is entry
// 13 though it is shown third in the first column, so add new pages at the end and place them by
// column and row.
const TPageCheck kPageChecks[15] = {
    {"TdmfCheck", "3D Metafile", 0, 0},      {"TDStudioCheck", "3D Studio", 0, 1},
    {"ImagineCheck", "Imagine", 0, 3},       {"LightscapeCheck", "Lightscape", 0, 4},
    {"LightWaveCheck", "LightWave / modo", 0, 5}, {"MayaCheck", "Maya", 0, 6},
    {"RealiMationCheck", "RealiMation", 0, 7}, {"RenderWareCheck", "RenderWare", 1, 0},
    {"TrueSpaceCheck", "trueSpace", 1, 2},   {"ViewpointCheck", "Viewpoint", 1, 3},
    {"VrmlCheck", "VRML", 1, 4},             {"VsSculptCheck", "VS / Sculpt", 1, 5},
    {"WavefrontCheck", "Wavefront", 1, 6},   {"DirectXCheck", "DirectX", 0, 2},
    {"SoftimageCheck", "Softimage", 1, 1},
};
}  // namespace

IVexaForm* Make_PrefsPage_Form(int) { return new TPrefsPageDialog(Application); }

void Register_PrefsPage_Form() {
  RegisterDialogForm("PrefsPageDlg", Make_PrefsPage_Form);
}

TPrefsPageDialog::TPrefsPageDialog(TComponent* owner) : TVexaDialog<IPrefsPageDialog>(owner) {
  SetName("PrefsPageDialog");
  SetCaption("Select Pages to Display");
  // Without border icons or a Cancel button, the form offers OK as its way out, and OK is where an
  // empty list is refused.
  SetBorderIcons(0);
  BuildControls(this, {{ckPanel, "CheckPanel", "", "", "", 8, 8, 344, 196},
                       {ckPanel, "ButtonPanel", "", "", "", 8, 212, 344, 40}});
  for (const TPageCheck& c : kPageChecks)
    BuildControls(this, {{ckCheckBox, c.name, c.caption, "", "CheckPanel", 10 + 170 * c.column, 10 + 22 * c.row,
                          160, 17}});
  BuildControls(this, {
      {ckSpeedButton, "OK", "", "", "ButtonPanel", 8, 6, 60, 28},
      {ckSpeedButton, "CheckAll", "Check All", "Place a check mark in all check boxes", "ButtonPanel", 76, 6, 100,
       28},
      {ckSpeedButton, "ClearAll", "Clear All", "Clear the check mark from all check boxes", "ButtonPanel", 180, 6,
       100, 28},
      {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "ButtonPanel", 288, 6, 30, 28},
  });
  SetClientWidth(360);
  SetClientHeight(260);
  TVexaBase* v = vexa;
  for (int i = 0; i < 15; ++i) {
    TCheckBox* box = Find<TCheckBox>(kPageChecks[i].name);
    // Setting a check mark from code can fire OnClick too, hence the settingUp test. In help mode
    // the box may flip, but the list stays as it was.
    box->OnClick = [this, v, box, i](TObject*) {
      if (!v->helpMode && !settingUp) v->prefPageVisible[i] = box->Checked() ? 1 : 0;
    };
  }
  auto all = [this, v](int value) {
    for (int& p : v->prefPageVisible) p = value;
    Set_All_Radio_Buttons();
  };
  // The helper is captured by value because it is a local of the constructor and the click comes
  // long after that has returned.
  Find<TSpeedButton>("CheckAll")->OnClick = [this, all](TObject*) {
    if (!Blocked(kTopicPageListCheckAll)) all(1);
  };
  Find<TSpeedButton>("ClearAll")->OnClick = [this, all](TObject*) {
    if (!Blocked(kTopicPageListClearAll)) all(0);
  };
  Find<TSpeedButton>("OK")->OnClick = [this, v](TObject*) {
    if (Blocked(kTopicOk)) return;
    // One ticked page is enough to close. With none, no modal result is set and the dialog stays
    // open after the message.
    for (int p : v->prefPageVisible)
      if (p) return SetModalResult(mrOk);
    v->aka_MessageBox("At least one page must be selected", "Select Pages to Display", MB_OK);
  };
  TSpeedButton* toggle = Find<TSpeedButton>("ContextHelp");
  // A group index of its own with AllowAllUp makes the button stay down when clicked and come up
  // on the next click.
  toggle->SetGroupIndex(1);
  toggle->SetAllowAllUp(true);
  Wire_Context_Help(this, *v, [this] { Set_All_Radio_Buttons(); });
  Set_All_Radio_Buttons();
  if (v->dialogFont) Font()->SetName(v->dialogFont->name);
  if (v->accentFont && v->accentFont->font)
    for (const char* b : {"CheckAll", "ClearAll"}) Find<TSpeedButton>(b)->Font()->Assign(*v->accentFont->font);
  // Has to follow the Assign above, which replaces the whole font, style included.
  for (const char* b : {"CheckAll", "ClearAll"}) Find<TSpeedButton>(b)->Font()->SetStyle(fsBold);
  for (const char* b : {"OK", "ContextHelp"}) Find<TSpeedButton>(b)->SetFlat(!v->set.look.imageButtonEdges);
  for (const char* b : {"CheckAll", "ClearAll"}) Find<TSpeedButton>(b)->SetFlat(!v->set.look.textButtonEdges);
}

bool TPrefsPageDialog::Blocked(int topic) {
  // True means help used the click and the caller must do nothing more.
  return Help_Takes_Click(*vexa, topic, [this] { Set_All_Radio_Buttons(); });
}

void TPrefsPageDialog::Set_All_Radio_Buttons() {
  // A counter rather than a flag, so a nested refresh doesn't end the guard early.
  ++settingUp;
  for (int i = 0; i < 15; ++i) Find<TCheckBox>(kPageChecks[i].name)->SetChecked(vexa->prefPageVisible[i] != 0);
  --settingUp;
}

int TPrefsPageDialog::ContextSensitiveHelp(int message, HWND window) {
  // The handle is taken to be a control pointer, so callers must pass a control of this platform
  // layer or null.
  const TControl* control = static_cast<const TControl*>(window);
  if (!control) return -1;
  bool box = false;
  for (const TPageCheck& c : kPageChecks) box = box || control->Name() == c.name;
  if (!box) return -1;
  if (message == WM_LBUTTONUP && !vexa->customiseMode) {
    vexa->Ui().MainForm_DoContextSensitiveHelp(kTopicPageList);
    // Restores the mark that the help click may have flipped.
    Set_All_Radio_Buttons();
  }
  return 1144;
}
