/*
 * Runs the page on which a picked lake is kept or dropped: it shows the position and height handed
 * to SetText, and its buttons pass the decision to the terrain tools part. The lake's state lives
 * there, not in the page; the page's duty is to free lakeMarks when it is set up and when it is
 * destroyed. It can sit docked in a parent or run as a dialog of its own, and only in the second
 * case do its buttons set a modal result.
 */
#include "terrain/forms/makelake_dialog.h"

#include "app/vexabase.h"
#include "io/forms/form_common.h"
#include "model/storage_part.h"
#include "platform/vcl/formbuild.h"
#include "terrain/terrain_tools_part.h"
#include "ui/form_registry.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"

namespace {
// The three read-only boxes share one topic, so a click on any of them in help mode opens the same
// page.
const TFormTopic kMakeLakeTopics[] = {
    {"LakeEastEdit", 449}, {"LakeNorthEdit", 449}, {"LakeHeightEdit", 449},
    {"OK", kTopicOk},           {"Cancel", kTopicCancel},        {"Help", kTopicHelp},
};

// The marks belong to one lake; a new page starts without them.
void Make_Lake_Free_Marks(TVexaBase* v) {
  // The array came from the storage part and has to go back to it. Clearing the pointer afterwards
  // makes a second call harmless, which matters because both Form_Setup and the destructor come
  // here.
  if (!v || !v->TerrainTools().lakeMarks) return;
  v->Storage().Free_int8Array(v->TerrainTools().lakeMarks);
  v->TerrainTools().lakeMarks = nullptr;
}
}  // namespace

IVexaForm* Make_MakeLake_Form(int) { return new TMakeLakeDialog(Application); }

TMakeLakeDialog::TMakeLakeDialog(TComponent* owner) : TVexaDialog<IMakeLakeDialog>(owner) {
  TVexaBase* v = vexa;
  SetName("MakeLakeDialog");
  SetCaption("Create a Lake for DEM");
  SetBorderIcons(0);
  SetBounds(0, 0, 270, 680);
  // The page control is built in a call of its own, before the sheet that names it as parent.
  BuildControls(this, {{ckPageControl, "LakePageControl", "", "", "", 0, 0, 270, 680}});
  BuildControls(this, {
      {ckTabSheet, "MakeLakeSheet", "Make Lake", "", "LakePageControl"},
      {ckLabel, "LakeEastLabel", "East", "", "MakeLakeSheet", 10, 14, 60, 16},
      {ckEdit, "LakeEastEdit", "", "East of the cell under the mouse", "MakeLakeSheet", 80, 10, 170, 21},
      {ckLabel, "LakeNorthLabel", "North", "", "MakeLakeSheet", 10, 42, 60, 16},
      {ckEdit, "LakeNorthEdit", "", "North of the cell under the mouse", "MakeLakeSheet", 80, 38, 170, 21},
      {ckLabel, "LakeHeightLabel", "Height", "", "MakeLakeSheet", 10, 70, 60, 16},
      {ckEdit, "LakeHeightEdit", "", "Height of the cell under the mouse", "MakeLakeSheet", 80, 66, 170, 21},
      {ckPanel, "KeepPanel", "Keep Lake?", "", "MakeLakeSheet", 10, 104, 240, 28},
      {ckSpeedButton, "OK", "OK", "Keep lake and close this page", "MakeLakeSheet", 10, 142, 60, 30},
      {ckSpeedButton, "Help", "", "Get help on Keep Lake", "MakeLakeSheet", 76, 142, 60, 30},
      {ckSpeedButton, "Cancel", "", "Do Not keep lake and close page", "MakeLakeSheet", 142, 142, 60, 30},
  });
  // The boxes are filled through SetText as the mouse moves over the map, so typing in them would
  // have no effect.
  for (const char* shown : {"LakeEastEdit", "LakeNorthEdit", "LakeHeightEdit"}) Find<TEdit>(shown)->SetReadOnly(true);
  // Docked, the idle handler closes the page; on its own it ends here.
  Find<TSpeedButton>("OK")->OnClick = [this, v](TObject*) {
    if (Help_Takes_Click(*v, kTopicOk)) return;
    // The lake is kept before the page can close, while lakeMarks still exists; destroying the
    // page frees it.
    v->TerrainTools().Keep_DEM_Lake();
    if (!Parent()) SetModalResult(mrOk);
  };
  Find<TSpeedButton>("Cancel")->OnClick = [this, v](TObject*) {
    if (Help_Takes_Click(*v, kTopicCancel)) return;
    // Cancel drops the lake through DoLeaveForm, the same public method a host can call when the
    // page is left without a button.
    DoLeaveForm();
    if (!Parent()) SetModalResult(mrCancel);
  };
  Find<TSpeedButton>("Help")->OnClick = [v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicHelp)) v->Ui().MainForm_DoHelpContext(711);
  };
  Form_Setup();
}

// Marks must not outlive the page, however it was closed.
TMakeLakeDialog::~TMakeLakeDialog() { Make_Lake_Free_Marks(vexa); }

void TMakeLakeDialog::Form_Setup() {
  Make_Lake_Free_Marks(vexa);
  AssignFont();
  SetButtonLook();
}

// A null text empties its box, so passing three nulls blanks the display.
void TMakeLakeDialog::SetText(const char* east, const char* north, const char* height) {
  Find<TEdit>("LakeEastEdit")->SetText(east ? east : "");
  Find<TEdit>("LakeNorthEdit")->SetText(north ? north : "");
  Find<TEdit>("LakeHeightEdit")->SetText(height ? height : "");
}

void TMakeLakeDialog::DoLeaveForm() {
  // Without a current model there is no grid to take a lake from, so nothing is dropped.
  if (vexa && vexa->currentModel) vexa->TerrainTools().Drop_DEM_Lake();
}

void TMakeLakeDialog::AssignFont() {
  if (vexa && vexa->dialogFont) Font()->SetName(vexa->dialogFont->name);
}

void TMakeLakeDialog::SetButtonLook() {
  if (!vexa) return;
  for (const char* b : {"OK", "Help", "Cancel"}) Find<TSpeedButton>(b)->SetFlat(!vexa->set.look.imageButtonEdges);
}

// Works for any message as a lookup of the topic under the window; the help itself opens on a left
// button release in help mode.
int TMakeLakeDialog::ContextSensitiveHelp(int message, HWND window) {
  const int topic = Topic_For_Window(this, kMakeLakeTopics, std::size(kMakeLakeTopics), window);
  if (message == WM_LBUTTONUP && topic > 0 && vexa->helpMode) vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
  return topic;
}
