// The menu commands that open the extrusion dialogs and pages.
#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "edit/edit_part.h"
#include "edit/edit_types.h"
#include "extrude/extrude_part.h"
#include "meshops/meshops_part.h"
#include "model/model_part.h"
#include "model/records.h"
#include "ui/wrappers.h"
#include "view/view_part.h"

namespace {
// True in the bevel profiles and in the outlines, the two views where a mouse extrusion is shaped.
// With no tool active it is false, so a command that may also start from there tests kToolNone
// beside it.
bool In_Shaping_View(const tag_OBJECT_DATA* m) { return m->toolMode == kToolBevels || m->toolMode == kToolOutlines; }
}  // namespace

TExtrudePart::TExtrudePart(TVexaBase& core) : core(core) {}

// Runs the dialog between Pre_Extrude_Dialog and Post_Extrude_Dialog. The first takes down a mouse
// extrusion in progress; the second goes by the toolMode the dialog leaves. When a condition fails
// only the menu is refreshed.
void TCommandsPart::Cm_Tools_Extrude_Keyboard() {
  if (!Cm_Gate(kCmd_Tools_Extrude_Keyboard)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  const bool editing = m->toolMode == kToolNone || m->toolMode == kToolBevels || m->toolMode == kToolOutlines;
  if (m->firstDXF && m->OutlinesHeld && !m->demActive && editing && !m->triangleToolMode && !m->joinMode &&
      !m->ExtrudeDialogOpen) {
    core.Extrude().Pre_Extrude_Dialog();
    core.Dialogs().Do_ExtrudeDlg();
    // Both extrusion commands refuse to start while this flag is set, so it has to be cleared once
    // the dialog returns.
    m->ExtrudeDialogOpen = 0;
    core.Dialogs().aka_UpdateWindow();
    core.Extrude().Post_Extrude_Dialog();
  }
  core.MainForm_UpdateMenuItems();
}

void TExtrudePart::Post_Extrude_Dialog() {
  tag_OBJECT_DATA* m = core.currentModel;
  // "Show Bevels", "Show Outlines" and the mouse extrusion leave the view on
  // the profiles or the outlines, ready for picking; otherwise the view
  // shows the model as the dialog left it.
  if (In_Shaping_View(m)) {
    // Set here for the keyboard command too: Extrude Now and the bevel/outline switch refuse to
    // run without it, even when the view was opened from the dialog.
    m->MouseExtrude = 1;
    core.Dialogs().LayerEditDlg_SetEditGridSize();
    if (m->currentViewScale) m->currentViewScale->snapToGrid = 0;
    // Picks made before the view changed are dropped, points and edges alike, before the edit
    // boxes and the pick count below are refreshed. No picked edge is -1, where the other fields
    // use null or 0.
    m->pickedVertex = m->pickedVertex2 = nullptr;
    m->pickState = m->groupPicked = m->pickCount = 0;
    m->pickedEdge = -1;
    core.Model().Zero_Point_pointMarkers();
    core.Model().Zero_Point_edgeMarkers();
    // Editing starts on the first displayed layer: a bevel layer in the profiles, a layer of the
    // model in the outlines. If the list is empty or every layer is hidden, editLayer becomes
    // null.
    tag_DXF_LAYER* shown = m->toolMode == kToolBevels ? m->bevelLayers : m->firstLayer;
    while (shown && !shown->display) shown = shown->next;
    m->editLayer = shown;
    m->editChunk = nullptr;
    m->pickTool = 1;
    core.AreaUi(m).vertexPickType = 0;
    core.Dialogs().LayerEditDlg_SetEditComboBoxes();
    core.Dialogs().LayerEditDlg_SetTypeEdit();
    core.Edit().Show_Pick_Count();
    core.SetCursor_WindowDefault();
    core.Edit().Vertex_Edit_Sync();
    core.View().Draw_Mesh();
    return;
  }
  core.Dialogs().LayerEditDlg_ClearEditComboBoxes();
  if (!m->firstDXF) return;
  core.View().aka_Close_Viewer(0);
  core.View().aka_Open_Viewer();
  core.View().aka_View_3D();
}

// Undoes the mouse extrusion's state before the dialog, the extrusion or a switch of views.
// Without MouseExtrude it does nothing, so callers need not test first and a second call has no
// effect. Post_Extrude_Dialog raises the flag again if the view is still a shaping one.
void TExtrudePart::Pre_Extrude_Dialog() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->MouseExtrude) return;
  TVexaBase::tag_AREA_UI& a = core.AreaUi(m);
  core.Edit().VertexEdit(m).divideFollowUp = 0;
  a.edgeSlideType = a.vertexSnapState = 0;
  m->showOtherVertices = 0;
  m->MouseExtrude = 0;
}

void TCommandsPart::Cm_Tools_Extrude_Mouse() {
  if (!Cm_Gate(kCmd_Tools_Extrude_Mouse)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  const TVexaBase::tag_AREA_UI& a = core.AreaUi(m);
  if (!m->firstDXF || !m->OutlinesHeld || m->demActive || !(m->toolMode == kToolNone || In_Shaping_View(m)) ||
      m->triangleToolMode || m->joinMode || m->ExtrudeDialogOpen || m->MouseExtrude || m->GhostPicking ||
      a.objectPageOpen || a.surfaceExtrudeOpen || a.alignMode || a.polygonReduceActive)
    return;
  m->MouseExtrude = 1;
  // 0 asks for the bevel profiles and 1 for the outlines; the toolMode found afterwards tells
  // whether the view really opened.
  core.Edit().Show_Bevels_Outlines(0);
  // Without a bevel set no view opened: nothing runs that core.Extrude Now could end.
  if (m->toolMode != kToolBevels) {
    m->MouseExtrude = 0;
    core.MainForm_UpdateMenuItems();
    return;
  }
  core.Dialogs().aka_UpdateWindow();
  core.Extrude().Post_Extrude_Dialog();
  core.Dialogs().Open_Special_Page(1);
  core.MainForm_UpdateMenuItems();
}

// The order matters: the shaping view is taken down first, then the solid is built, then
// Post_Extrude_Dialog shows it. Refused while a ghost outline is being picked.
void TCommandsPart::Cm_BevelTools_Extrude_Now() {
  if (!Cm_Gate(kCmd_BevelTools_Extrude_Now)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->MouseExtrude || !In_Shaping_View(m) || m->GhostPicking) return;
  core.Extrude().Pre_Extrude_Dialog();
  core.Edit().Stop_Show_Bevels_Outlines();
  // Post_Extrude_Dialog reads toolMode: left on the profiles or outlines, it would go back to
  // picking there instead of opening the 3D view.
  m->toolMode = m->pickTool = 0;
  // The pick went with the profiles; the palette must not keep showing it.
  core.Dialogs().LayerEditDlg_SetTypeEdit();
  core.Edit().Show_Pick_Count();
  m->displayListsDirty = 1;
  core.projectionDirty = 1;
  core.Extrude().aka_Perform_Extrusion();
  // The next fit takes the extruded model's size but keeps the angles and pivot.
  m->viewSetupState = 2;
  core.Extrude().Post_Extrude_Dialog();
  core.Meshops().Triangles_To_QuadFaces(0, nullptr);
  core.SetCursor_WindowDefault();
  core.Dialogs().aka_UpdateWindow();
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_BevelTools_Switch_Bevels_Outlines() {
  if (!Cm_Gate(kCmd_BevelTools_Switch_Bevels_Outlines)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  if (!In_Shaping_View(m) || !m->MouseExtrude) return;
  // Remembered now because toolMode is zeroed below. From the profiles this is true and 1 opens
  // the outlines; from the outlines it is false and 0 opens the profiles.
  const bool bevels = m->toolMode == kToolBevels;
  core.Extrude().Pre_Extrude_Dialog();
  core.Edit().Stop_Show_Bevels_Outlines();
  m->toolMode = m->pickTool = 0;
  core.Dialogs().aka_UpdateWindow();
  core.Edit().Show_Bevels_Outlines(bevels ? 1 : 0);
  // Raises MouseExtrude again, which Pre_Extrude_Dialog cleared, provided the other view opened;
  // if it did not, the model is shown in 3D instead.
  core.Extrude().Post_Extrude_Dialog();
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_BevelTools_Display_Grid() {
  if (!Cm_Gate(kCmd_BevelTools_Display_Grid)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  tag_VIEW_SCALE* g = m->currentViewScale;
  if (!In_Shaping_View(m) || !g) return;
  // Both fields take the new state: grid off gives gridOn 1 and gridStale 1, grid on gives 0 and
  // 0. The grid is thus marked stale only when it is turned on.
  g->gridOn = g->gridStale = g->gridOn ? 0 : 1;
  core.Dialogs().LayerEditDlg_GetEditGridSize();
  core.View().Draw_Mesh();
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_BevelTools_Snap_To_Grid() {
  if (!Cm_Gate(kCmd_BevelTools_Snap_To_Grid)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  tag_VIEW_SCALE* g = m->currentViewScale;
  // Snapping can be switched only while the grid is on.
  if (!In_Shaping_View(m) || !g || !g->gridOn) return;
  g->snapToGrid = g->snapToGrid ? 0 : 1;
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_BevelTools_Move_Bevel_Zero() {
  if (!Cm_Gate(kCmd_BevelTools_Move_Bevel_Zero)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  if (m->toolMode != kToolBevels) return;
  core.Edit().Move_Bevel_Zero();
  // The value boxes are refreshed only when a picked point and its chunk exist to read from.
  if (m->pickState && m->editChunk) core.Dialogs().LayerEditDlg_ShowEditPointValues();
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_BevelTools_Open_Outline() {
  if (!Cm_Gate(kCmd_BevelTools_Open_Outline)) return;
  if (core.currentModel->toolMode != kToolOutlines) return;
  core.Edit().Open_Bevel_Outline();
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_BevelTools_Close_Outline() {
  if (!Cm_Gate(kCmd_BevelTools_Close_Outline)) return;
  if (core.currentModel->toolMode != kToolOutlines) return;
  core.Edit().Close_Bevel_Outline();
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_BevelTools_Use_Ghost_Outline() {
  if (!Cm_Gate(kCmd_BevelTools_Use_Ghost_Outline)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  if (m->toolMode != kToolBevels || !m->Ghost_Outline()) return;
  m->useGhostOutline = m->useGhostOutline ? 0 : 1;
  core.View().Draw_Mesh();
  core.MainForm_UpdateMenuItems();
}

namespace {
// The bevel flags switch parts of the current set's extrusion, in the bevel view only.
void Toggle_Bevel_Flag(TVexaBase& v, TCmd row, int32_t tag_IFF_EXTRUSION::*flag) {
  if (!v.Commands().Cm_Gate(row)) return;
  tag_OBJECT_DATA* m = v.currentModel;
  tag_IFF_EXTRUSION* s = m->currentExtrusionSettings;
  if (m->toolMode != kToolBevels || !s) return;
  // Any nonzero flag counts as on: 2 becomes 0, and the next call makes it 1.
  s->*flag = s->*flag ? 0 : 1;
  v.MainForm_UpdateMenuItems();
}
}  // namespace

// This and the four commands below leave the Cm_Gate check to Toggle_Bevel_Flag, which gets their
// own menu row.
void TCommandsPart::Cm_BevelFlags_Use_Upper_Faces() {
  Toggle_Bevel_Flag(core, kCmd_BevelFlags_Use_Upper_Faces, &tag_IFF_EXTRUSION::UpperFaces);
}
void TCommandsPart::Cm_BevelFlags_Use_Upper_Bevels() {
  Toggle_Bevel_Flag(core, kCmd_BevelFlags_Use_Upper_Bevels, &tag_IFF_EXTRUSION::UpperBevels);
}
void TCommandsPart::Cm_BevelFlags_Use_Lower_Faces() {
  Toggle_Bevel_Flag(core, kCmd_BevelFlags_Use_Lower_Faces, &tag_IFF_EXTRUSION::LowerFaces);
}
void TCommandsPart::Cm_BevelFlags_Use_Lower_Bevels() {
  Toggle_Bevel_Flag(core, kCmd_BevelFlags_Use_Lower_Bevels, &tag_IFF_EXTRUSION::LowerBevels);
}
void TCommandsPart::Cm_BevelFlags_Divide_Extrusion() {
  Toggle_Bevel_Flag(core, kCmd_BevelFlags_Divide_Extrusion, &tag_IFF_EXTRUSION::DivideExtrusion);
}

void TCommandsPart::Cm_Tools_Join_Polylines() {
  if (!Cm_Gate(kCmd_Tools_Join_Polylines)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  if (m->firstDXF && m->joinDXF && !m->demActive && m->toolMode == kToolNone && !m->triangleToolMode)
    core.Dialogs().Open_Special_Page(5);
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Tools_Extrude_Psuedo_2D_Surface() {
  if (!Cm_Gate(kCmd_Tools_Extrude_Psuedo_2D_Surface)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  // The reverse of the other extrusion commands, which need OutlinesHeld set.
  if (m->firstDXF && !m->demActive && !m->OutlinesHeld) {
    core.Dialogs().Close_Special_Modules();
    core.Dialogs().Open_Special_Page(20);
  }
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_BevelTools_Pick_Ghost_Outline() {
  if (!Cm_Gate(kCmd_BevelTools_Pick_Ghost_Outline)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  if (m->toolMode != kToolBevels) return;
  core.Dialogs().Open_Special_Page(7);
  // The page may not have opened; GhostPicking is then left alone and the profiles stay.
  if (!GhostDlg) return;
  m->GhostPicking = 1;
  // Called from the profiles, so the switch leads to the outlines, where the ghost is picked. It
  // does not test GhostPicking, as Extrude Now does, and so may run with the flag already set.
  Cm_BevelTools_Switch_Bevels_Outlines();
  core.MainForm_UpdateMenuItems();
}
