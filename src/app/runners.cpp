// Modal dialog runners, the colour picker, the folder browser and the
// re-application of the dialog font.
#include <new>
#include <string>

#include "app/dialogs_part.h"
#include "app/prefs_part.h"
#include "app/shown_settings.h"
#include "app/vexabase.h"
#include "model/mystring.h"
#include "mainwindow/button_place_dialog.h"
#include "ui/forms/shown_boxes.h"
#include "ui/main_form.h"
#include "ui/wrappers.h"

namespace {
// One shape for every runner: refuse while the dialog runs, make the
// wrapper (a failure is reported as out of memory), show it modally, delete
// it. `after` is the runner's column of the wrapper table.
template <class W>
int RunModal(TVexaBase* core, W*& global, const char* name, TRunAfter after) {
  // Both DEM ends share the cursor handling and the closing message; only DemStep also writes the
  // chosen step back into the DEM dialog.
  const bool demEnd = after == TRunAfter::DemStep || after == TRunAfter::DemInterval;
  const bool nested = after == TRunAfter::Nested;
  if (demEnd) core->SetCursor_ScreenDefault();
  // A refused run returns 0, the same value as a dialog left without OK, and skips the after step
  // as well. A nested runner passes here and borrows the global for its own wrapper, so the outer
  // pointer is saved next and put back once the inner dialog is gone.
  if (global && !nested) return 0;
  W* outer = global;
  // Taken before the dialog is made: its set-up may change settings too.
  TShownSettings shown(*core);
  bool made = true;
  try {
    global = NewWrapper<W>();
  } catch (...) {
    global = nullptr;
    made = false;
    if (!nested) core->Display_OutOfMemory_Msg(name, 8);
  }
  int result = 0;
  if (global && !global->Form()) ++core->formsNotBuilt;
  if (global) {
    // The modal loop can run other code that touches the global, so the wrapper to delete is held
    // in a local pointer.
    W* wrapper = global;
    const int answer = wrapper->ShowModal();
    // Only mrOk gives 1. An answer of No gives 0 too, yet its changes stand, because the restore
    // below asks a different question from the result.
    result = answer == mrOk ? 1 : 0;
    // Left without an answer (Cancel, Escape, the close box): what its boxes
    // changed goes back to what it showed as it opened. No is an answer.
    if (Left_Unanswered(answer))
      shown.Restore();
    else
      shown.Keep_For_Outer_Runs();
    delete wrapper;
    global = nullptr;
  }
  if (nested) global = outer;
  // The after step runs once the wrapper is deleted and its global is clear or handed back.
  // Repaint is skipped when the dialog could not be made; Menus is not.
  switch (after) {
    case TRunAfter::Repaint:
      if (made) core->Dialogs().aka_UpdateWindow();
      break;
    case TRunAfter::Menus: core->MainForm_UpdateMenuItems(); break;
    case TRunAfter::DemStep:
    case TRunAfter::DemInterval:
      if (after == TRunAfter::DemStep && made && DemDlg)
        core->Dialogs().DemDlg_Set_DemStepCombo_ItemIndex(core->demStepIndex);
      core->Dialogs().aka_UpdateWindow();
      core->Display_OutMsg1("Writing DEM landscape");
      core->SetCursor_ScreenBusy();
      break;
    default: break;
  }
  return result;
}
}  // namespace

TDialogsPart::TDialogsPart(TVexaBase& core) : core(core) {}

// A row named Merge would give the method Do_MergeDlg, the global MergeDlg and the text
// "MergeDlg", so a row's name must match a wrapper global.
#define VEXA_DEFINE_RUNNER(name, after) \
  int TDialogsPart::Do_##name##Dlg() { return RunModal(&core, name##Dlg, #name "Dlg", after); }
VEXA_MODAL_RUNNERS(VEXA_DEFINE_RUNNER)
#undef VEXA_DEFINE_RUNNER

void TDialogsPart::aka_UpdateWindow() {
  if (MainForm) MainForm->Update();
  if (ToolPaletteDlg) ToolPaletteDlg->Update();
}

void TDialogsPart::DemDlg_Set_DemStepCombo_ItemIndex(int index) {
  if (DemDlg) DemDlg->Set_DemStepCombo_ItemIndex(index);
}

void TDialogsPart::Do_ColorDialog(const uint8_t colour[3], uint8_t result[3]) {
  // Red sits in the lowest byte: the colour 255, 128, 0 packs to 255 + 128 * 256 = 33023, and the
  // masks below take it apart in the same order.
  int value = colour[0] | colour[1] << 8 | colour[2] << 16;
  std::string custom[16];
  for (int i = 0; i < 16; ++i) custom[i] = core.customColors[i];
  if (!VexaUi()->ColorDialog(&value, custom)) {
    core.Display_OutOfMemory_Msg("ColorDlg", 208);
    for (int k = 0; k < 3; ++k) result[k] = colour[k];
    return;
  }
  result[0] = uint8_t(value & 0xFF);
  result[1] = uint8_t(value >> 8 & 0xFF);
  result[2] = uint8_t(value >> 16 & 0xFF);
  int changed = 0;
  for (const std::string& item : custom) {
    char text[16] = {};
    my_strncpy(text, sizeof text, item.c_str(), 15);
    // The sixth character names the slot, A to P for 0 to 15, so C goes to slot 2. The buffer
    // starts zeroed, so an entry too short to have that character holds 0 there and is skipped.
    char letter = text[5];
    if (letter < 'A' || letter > 'P') continue;
    int slot = letter - 'A';
    if (my_stricmp(text, core.customColors[slot]) != 0) {
      my_strcpy(core.customColors[slot], sizeof core.customColors[slot], text);
      ++changed;
    }
  }
  if (changed) core.Prefs().Save_Prefs();
}

int TDialogsPart::Do_BrowseDlg() {
  std::string folder;
  // The empty check also keeps the index n - 1 below within the text.
  if (!VexaUi()->BrowseFolder(core.browseFolder[0] ? core.browseFolder : nullptr, &folder) || folder.empty()) return 0;
  char path[260];
  if (!my_strcpy(path, sizeof path, folder.c_str())) return 0;
  size_t n = folder.size();
  // The stored folder ends in a separator, so "C:/work" is kept as "C:/work/", while a path
  // already ending in either slash stays as it is.
  if (path[n - 1] != '/' && path[n - 1] != '\\' && !my_strcat(path, sizeof path, "/")) return 0;
  my_strcpy(core.browseFolder, sizeof core.browseFolder, path);
  return 1;
}

void TDialogsPart::LayerTreeDlg_AssignFont_All() {
  for (int i = 0; i < core.workAreaCount; ++i)
    if (core.workAreas[i].layerTreeDlg) core.workAreas[i].layerTreeDlg->AssignFont();
}

void TDialogsPart::Do_All_AssignFont() {
  if (MainForm) MainForm->AssignFont();
  // The wrappers are of unrelated types, so the lambda is generic; a dialog that is not open has a
  // null global and is passed over.
  auto Assign = [](auto* w) {
    if (w) w->AssignFont();
  };
  Assign(ToolPaletteDlg);
  Assign(AvatarDlg);
  Assign(ButtonPlaceOrigDlg);
  Assign(CamerasDlg);
  Assign(CreateUVDlg);
  Assign(DemDlg);
  Assign(ExtrudeStlPlaneDlg);
  Assign(GhostDlg);
  ImportDlg_AssignFont();
  Assign(JoinDlg);
  Assign(LayerDeleteDlg);
  Assign(LayerEditDlg);
  Assign(LayerNameDlg);
  Assign(LayerReplacementNamesDlg);
  LayerTreeDlg_AssignFont_All();
  Assign(MakeLakeDlg);
  Assign(MeasureDlg);
  Assign(ModifyQuadsDlg);
  Assign(ObjectDlg);
  Assign(OglLightsDlg);
  Assign(RotateDlg);
  Assign(ScaleDlg);
  Assign(SlideDlg);
  Assign(SnapDlg);
  Assign(TransferDlg);
  Assign(AddTriangleDlg);
  Assign(VertexColorsDlg);
  Assign(DeleteCloudVertsDlg);
}
