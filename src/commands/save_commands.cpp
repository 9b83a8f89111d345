// The File menu's save commands: Save, Save As, Save With Options, the
// elevation-grid outputs and Exit.
#include <cmath>

#include "app/dialog_globals.h"
#include "app/dialogs_part.h"
#include "app/ui_bridge.h"
#include "commands/commands_part.h"
#include "formats/kit/output_settings.h"
#include "io/io_part.h"
#include "ui/main_form.h"
#include "app/vexabase.h"
#include "io/iotypes.h"
#include "io/special_modes.h"
#include "model/keep_values.h"
#include "model/mystring.h"
#include "model/setting_scope.h"
#include "view/view_part.h"

namespace {
// Tools under which the model may be written: none, the layer adjusters,
// modify quads and vertex editing.
bool Save_Allowed(const tag_OBJECT_DATA* m) {
  return m->firstDXF &&
         Is_One_Of(m->toolMode, {kToolNone, kToolAdjustLayers, kToolAdjustPivot, kToolAdjustMove, kToolAdjustRotate,
                                 kToolAdjustScale, kToolModifyQuads, kToolEditVertices}) &&
         m->avMode != kAvPlaying;
}

void Set_Output_Type(TVexaBase& core, int type) {
  core.set.out.outputType = type;
  core.Set_exportFlag();
  core.Set_maxIndexFlag();
}

void Save(TVexaBase& core, bool reuseSavedName) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (Save_Allowed(m)) {
    core.Io().Set_outTypeLabels(0);
    core.Dialogs().saveTypeChoice = 1;
    bool named = false;
    // The area's own last output, while it can still be read and written.
    if (reuseSavedName && m->saveName[0] && my_access(m->saveName, 3) == 0) {
      my_strcpy(core.outputPath, sizeof core.outputPath, m->saveName);
      named = true;
    } else {
      // A work area not saved yet proposes its own format; the type chosen
      // in the box stays, a cancelled box leaves the stored type as it was.
      const int stored = core.set.out.outputType, own = m->saveName[0] ? -1 : core.Io().Own_Output_Type();
      if (own >= 0) Set_Output_Type(core, own);
      named = core.Io().Get_outFileName() != 0;
      if (!named && own >= 0) Set_Output_Type(core, stored);
    }
    if (named) {
      core.Commands().savingNow = 1;
      {
        TKeepValues kept;
        kept.Set(core.Io().outNameChosen, 1);
        core.Io().Do_Master_Save();
      }
      core.Commands().savingNow = 0;
    }
    core.Dialogs().saveTypeChoice = 0;
  }
  core.redrawPending = 1;
  core.MainForm_UpdateMenuItems();
}

bool Uniform(const double s[3]) { return std::fabs(s[0] - s[1]) < 1e-12 && std::fabs(s[0] - s[2]) < 1e-12; }

// One of the elevation-grid outputs: the save dispatch with the output state
// of the row, put back afterwards.
void Save_Grid(TVexaBase& core, int kind, int type, int demMode, int readMode) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (m->firstDXF && m->viewOpen && m->demActive && m->demLakeState < 2) {
    const auto keptKind = Keep_For(core.exportFileKind);
    {
      const auto typed = Switch_For(core.set.out.outputType, type);
      const auto keptRead = Keep_For(m->dxfToDxfMode);
      if (kind < 0) {
        core.Set_exportFlag();
        core.Set_maxIndexFlag();
      } else {
        core.exportFileKind = kind;
      }
      core.Io().demSaveMode = demMode;
      if (readMode) m->dxfToDxfMode = readMode;
      core.Io().Do_Save_Other_Files();
      core.Io().demSaveMode = kGridSaveNone;
    }
    // The flags follow the type that is back; the kind comes back last.
    if (kind < 0) {
      core.Set_exportFlag();
      core.Set_maxIndexFlag();
    }
  }
  core.MainForm_UpdateMenuItems();
}
}  // namespace

void TCommandsPart::Cm_File_Save() {
  if (Cm_Gate(kCmd_File_Save)) Save(core, true);
}

void TCommandsPart::Cm_File_Save_As() {
  if (Cm_Gate(kCmd_File_Save_As)) Save(core, false);
}

void TCommandsPart::Cm_File_Save_With_Options() {
  if (!Cm_Gate(kCmd_File_Save_With_Options)) return;
  if (core.currentModel->firstDXF) {
    const double before[3] = {core.outputScale[0], core.outputScale[1], core.outputScale[2]};
    const bool wasUniform = Uniform(core.outputScale);
    core.Dialogs().Do_ExportDlg();
    bool moved = false;
    for (int i = 0; i < 3; ++i) moved = moved || std::fabs(core.outputScale[i] - before[i]) > 1e-12;
    if (Uniform(core.outputScale) != wasUniform && moved) core.View().Render_View();
  }
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_File_Save_Heights_As_Ascii() {
  if (Cm_Gate(kCmd_File_Save_Heights_As_Ascii))
    Save_Grid(core, kKindSceneryAnimator, kOutSceneryAnimator, kGridSaveAscii, 0);
}
void TCommandsPart::Cm_File_Save_Heights_As_Binary() {
  if (Cm_Gate(kCmd_File_Save_Heights_As_Binary))
    Save_Grid(core, kKindSceneryAnimator, kOutSceneryAnimator, kGridSaveBinary, 0);
}
void TCommandsPart::Cm_File_Save_Lat_Long_Profiles() {
  if (Cm_Gate(kCmd_File_Save_Lat_Long_Profiles)) Save_Grid(core, -1, kOutDxf, kGridSaveProfiles, kGridProfiles);
}
void TCommandsPart::Cm_File_Save_Contour_Lines() {
  if (Cm_Gate(kCmd_File_Save_Contour_Lines)) Save_Grid(core, -1, kOutDxf, kGridSaveNone, kGridContourLines);
}
void TCommandsPart::Cm_File_Save_Contour_Map() {
  if (Cm_Gate(kCmd_File_Save_Contour_Map)) Save_Grid(core, kKindBmp, kOutBmp, kGridSaveContourMap, 0);
}
void TCommandsPart::Cm_File_Save_Dem_As_Xyz() {
  if (Cm_Gate(kCmd_File_Save_Dem_As_Xyz)) Save_Grid(core, kKindSceneryAnimator, kOutSceneryAnimator, kGridSaveXyz, 0);
}

void TCommandsPart::Cm_File_Exit() {
  if (!Cm_Gate(kCmd_File_Exit)) return;
  Core_Trace("MainForm_Close");
  if (MainForm) MainForm->Close();
}

// Menu items without a function: nothing in any mode.
void TCommandsPart::Cm_Build_Van() {}
void TCommandsPart::Cm_Make_Floorplan() {}
void TCommandsPart::Cm_Save_Floorplan_Bitmap() {}
