// The "Align" menu: the flip-polygons mode and its preset, reverse and
// display switches; and "Convert 3D To 2D".
#include "app/dialogs_part.h"
#include "app/tool_commands_part.h"
#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "geometry/geometry_part.h"
#include "meshops/meshops_part.h"
#include "model/records.h"
#include "ui/wrappers.h"
#include "model/upcalls.h"

bool TMeshopsPart::Align_Commands_Allowed() {
  const tag_OBJECT_DATA* m = core.currentModel;
  const TVexaBase::tag_AREA_UI& a = core.AreaUi();
  return m->firstDXF && m->toolMode == kToolNone && !a.objectPageOpen && !a.surfaceExtrudeOpen && !m->joinDXF &&
         !m->demActive && a.alignMode && !m->triangleToolMode && !a.polygonReduceActive;
}

void TCommandsPart::Cm_Align_Start_Stop() {
  if (!Cm_Gate(kCmd_Align_Start_Stop)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  if (!core.AreaUi().alignMode) core.Dialogs().Close_Special_Modules();
  TVexaBase::tag_AREA_UI& a = core.AreaUi();
  if (m->firstDXF && m->toolMode == kToolNone && !a.objectPageOpen && !a.surfaceExtrudeOpen && !m->joinDXF &&
      !m->demActive && !a.polygonReduceActive) {
    m->pickedChunk = nullptr;
    m->pickedFace = -1;
    if (a.alignMode) {
      core.Free_alignFaceList();
      core.Free_alignEdgeConnectList();
      a.alignMode = 0;
      m->alignLayer = nullptr;
      m->displayListsDirty = 1;
      if (LayerEditDlg) LayerEditDlg->ClearAlignComboBox();
      upcall::Draw_Mesh(core);
    } else {
      a.alignMode = 1;
      m->displayListsDirty = 1;
      if (!m->alignLayer)
        for (tag_DXF_LAYER* l = m->firstLayer; l && !m->alignLayer; l = l->next)
          if (l->used) m->alignLayer = l;
      if (LayerEditDlg) {
        LayerEditDlg->SetAlignComboBox();
        LayerEditDlg->SetAlignEdits();
      }
      core.Meshops().Alloc_alignFaceList();
      core.Meshops().Alloc_alignEdgeConnectList();
      upcall::Render_View(core);
    }
  }
  if (core.AreaUi().alignMode) core.Dialogs().Open_Special_Page(0);
  core.MainForm_UpdateMenuItems();
}

void TMeshopsPart::Align_Preset(const char* question, bool all) {
  if (!Align_Commands_Allowed()) return;
  // Unattended runs take the question as answered Yes.
  if (!core.unattendedRun && core.aka_MessageBox(question, "Surface Normals", MB_YESNO | MB_ICONQUESTION) == IDNO)
    return;
  core.errorCount = core.viewAbort = 0;
  if (all)
    core.Geometry().Align_All_DXF_Data();
  else
    Align_Selected_DXF_Data();
  core.errorCount = core.viewAbort = 0;
  core.currentModel->displayListsDirty = 1;
  upcall::Render_View(core);
}

void TCommandsPart::Cm_Align_Preset_All() {
  if (Cm_Gate(kCmd_Align_Preset_All)) core.Meshops().Align_Preset("Preset surface normals for all layers?", true);
}

void TCommandsPart::Cm_Align_Preset_Selected() {
  if (Cm_Gate(kCmd_Align_Preset_Selected))
    core.Meshops().Align_Preset("Preset surface normals for selected layer?", false);
}

void TCommandsPart::Cm_Align_Reverse() {
  if (!Cm_Gate(kCmd_Align_Reverse) || !core.Meshops().Align_Commands_Allowed()) return;
  core.Meshops().Align_Reverse_Selected();
  core.currentModel->displayListsDirty = 1;
  upcall::Render_View(core);
}

void TCommandsPart::Cm_Align_Show_All_Layers() {
  if (!Cm_Gate(kCmd_Align_Show_All_Layers)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  m->alignShowAllLayers = !m->alignShowAllLayers;
  if (core.Meshops().Align_Commands_Allowed()) {
    if (LayerEditDlg) LayerEditDlg->SetAlignEdits();
    m->displayListsDirty = 1;
    upcall::Render_View(core);
  }
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Align_Flip_One_Surface_Normal() {
  if (!Cm_Gate(kCmd_Align_Flip_One_Surface_Normal)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  m->alignFlipOne = !m->alignFlipOne;
  if (core.Meshops().Align_Commands_Allowed() && LayerEditDlg) LayerEditDlg->SetAlignEdits();
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Convert_3D_To_2D() {
  if (!Cm_Gate(kCmd_Convert_3D_To_2D)) return;
  if (core.ToolCommands().Mesh_Tools_Idle() &&
      core.aka_MessageBox("Do you want to convert the current 3D view to 2D outlines for each layer?",
                          "Convert 3D To 2D", MB_YESNO | MB_ICONQUESTION) == IDYES)
    core.Meshops().Convert_3D_To_2D();
  core.MainForm_UpdateMenuItems();
}
