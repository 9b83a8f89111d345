// The menu commands that open the extrusion dialogs and pages.
#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "edit/edit_part.h"
#include "edit/edit_types.h"
#include "extrude/extrude_part.h"
#include "meshops/meshops_part.h"
#include "model/records.h"
#include "ui/wrappers.h"

namespace {
bool In_Shaping_View(const tag_OBJECT_DATA* m) {
  return m->toolMode == tag_OBJECT_DATA::kBevelView || m->toolMode == tag_OBJECT_DATA::kOutlineView;
}
}  // namespace

TExtrudePart::TExtrudePart(TVexaBase& core) : core(core) {}

void TVexaBase::Cm_Tools_Extrude_Keyboard() {
  if (!Cm_Gate(168, 27)) return;
  tag_OBJECT_DATA* m = currentModel;
  const bool editing = m->toolMode == 0 || m->toolMode == tag_OBJECT_DATA::kBevelView ||
                       m->toolMode == tag_OBJECT_DATA::kOutlineView;
  if (m->firstDXF && m->OutlinesHeld && !m->demActive && editing && !m->triangleToolMode && !m->joinMode &&
      !m->ExtrudeDialogOpen) {
    Extrude().Pre_Extrude_Dialog();
    Dialogs().Do_ExtrudeDlg();
    m->ExtrudeDialogOpen = 0;
    Dialogs().aka_UpdateWindow();
    Extrude().Post_Extrude_Dialog();
  }
  MainForm_UpdateMenuItems();
}

void TExtrudePart::Post_Extrude_Dialog() {
  tag_OBJECT_DATA* m = core.currentModel;
  // "Show Bevels", "Show Outlines" and the mouse extrusion leave the view on
  // the profiles or the outlines, ready for picking; otherwise the view
  // shows the model as the dialog left it.
  if (In_Shaping_View(m)) {
    m->MouseExtrude = 1;
    core.Dialogs().LayerEditDlg_SetEditGridSize();
    if (m->currentViewScale) m->currentViewScale->snapToGrid = 0;
    m->pickedVertex = m->pickedVertex2 = nullptr;
    m->pickState = m->groupPicked = m->pickCount = 0;
    m->pickedEdge = -1;
    core.Zero_Point_pointMarkers();
    core.Zero_Point_edgeMarkers();
    tag_DXF_LAYER* shown = m->toolMode == tag_OBJECT_DATA::kBevelView ? m->bevelLayers : m->firstLayer;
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
    core.Draw_Mesh();
    return;
  }
  core.Dialogs().LayerEditDlg_ClearEditComboBoxes();
  if (!m->firstDXF) return;
  core.aka_Close_Viewer(0);
  core.aka_Open_Viewer();
  core.aka_View_3D();
}

void TExtrudePart::Pre_Extrude_Dialog() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->MouseExtrude) return;
  TVexaBase::tag_AREA_UI& a = core.AreaUi(m);
  core.Edit().VertexEdit(m).divideFollowUp = 0;
  a.edgeSlideType = a.vertexSnapState = 0;
  m->showOtherVertices = 0;
  m->MouseExtrude = 0;
}

void TVexaBase::Cm_Tools_Extrude_Mouse() {
  if (!Cm_Gate(169, 28)) return;
  tag_OBJECT_DATA* m = currentModel;
  const tag_AREA_UI& a = AreaUi(m);
  if (!m->firstDXF || !m->OutlinesHeld || m->demActive || !(m->toolMode == 0 || In_Shaping_View(m)) ||
      m->triangleToolMode || m->joinMode || m->ExtrudeDialogOpen || m->MouseExtrude || m->GhostPicking ||
      a.objectPageOpen || a.surfaceExtrudeOpen || a.alignMode || a.polygonReduceActive)
    return;
  m->MouseExtrude = 1;
  Edit().Show_Bevels_Outlines(0);
  // Without a bevel set no view opened: nothing runs that Extrude Now could end.
  if (m->toolMode != tag_OBJECT_DATA::kBevelView) {
    m->MouseExtrude = 0;
    MainForm_UpdateMenuItems();
    return;
  }
  Dialogs().aka_UpdateWindow();
  Extrude().Post_Extrude_Dialog();
  Dialogs().Open_Special_Page(1);
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_BevelTools_Extrude_Now() {
  if (!Cm_Gate(158, -1)) return;
  tag_OBJECT_DATA* m = currentModel;
  if (!m->MouseExtrude || !In_Shaping_View(m) || m->GhostPicking) return;
  Extrude().Pre_Extrude_Dialog();
  Edit().Stop_Show_Bevels_Outlines();
  m->toolMode = m->pickTool = 0;
  // The pick went with the profiles; the palette must not keep showing it.
  Dialogs().LayerEditDlg_SetTypeEdit();
  Edit().Show_Pick_Count();
  m->displayListsDirty = 1;
  projectionDirty = 1;
  aka_Perform_Extrusion();
  // The next fit takes the extruded model's size but keeps the angles and pivot.
  m->viewSetupState = 2;
  Extrude().Post_Extrude_Dialog();
  Meshops().Triangles_To_QuadFaces(0, nullptr, 0);
  SetCursor_WindowDefault();
  Dialogs().aka_UpdateWindow();
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_BevelTools_Switch_Bevels_Outlines() {
  if (!Cm_Gate(195, -1)) return;
  tag_OBJECT_DATA* m = currentModel;
  if (!In_Shaping_View(m) || !m->MouseExtrude) return;
  const bool bevels = m->toolMode == tag_OBJECT_DATA::kBevelView;
  Extrude().Pre_Extrude_Dialog();
  Edit().Stop_Show_Bevels_Outlines();
  m->toolMode = m->pickTool = 0;
  Dialogs().aka_UpdateWindow();
  Edit().Show_Bevels_Outlines(bevels ? 1 : 0);
  Extrude().Post_Extrude_Dialog();
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_BevelTools_Display_Grid() {
  if (!Cm_Gate(164, -1)) return;
  tag_OBJECT_DATA* m = currentModel;
  tag_VIEW_SCALE* g = m->currentViewScale;
  if (!In_Shaping_View(m) || !g) return;
  g->gridOn = g->gridStale = g->gridOn ? 0 : 1;
  Dialogs().LayerEditDlg_GetEditGridSize();
  Draw_Mesh();
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_BevelTools_Snap_To_Grid() {
  if (!Cm_Gate(194, -1)) return;
  tag_OBJECT_DATA* m = currentModel;
  tag_VIEW_SCALE* g = m->currentViewScale;
  if (!In_Shaping_View(m) || !g || !g->gridOn) return;
  g->snapToGrid = g->snapToGrid ? 0 : 1;
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_BevelTools_Move_Bevel_Zero() {
  if (!Cm_Gate(181, -1)) return;
  tag_OBJECT_DATA* m = currentModel;
  if (m->toolMode != tag_OBJECT_DATA::kBevelView) return;
  Edit().Move_Bevel_Zero();
  if (m->pickState && m->editChunk) Dialogs().LayerEditDlg_ShowEditPointValues();
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_BevelTools_Open_Outline() {
  if (!Cm_Gate(184, -1)) return;
  if (currentModel->toolMode != tag_OBJECT_DATA::kOutlineView) return;
  Edit().Open_Bevel_Outline();
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_BevelTools_Close_Outline() {
  if (!Cm_Gate(160, -1)) return;
  if (currentModel->toolMode != tag_OBJECT_DATA::kOutlineView) return;
  Edit().Close_Bevel_Outline();
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_BevelTools_Use_Ghost_Outline() {
  if (!Cm_Gate(196, -1)) return;
  tag_OBJECT_DATA* m = currentModel;
  if (m->toolMode != tag_OBJECT_DATA::kBevelView || !m->Ghost_Outline()) return;
  m->useGhostOutline = m->useGhostOutline ? 0 : 1;
  Draw_Mesh();
  MainForm_UpdateMenuItems();
}

namespace {
// The bevel flags switch parts of the current set's extrusion, in the bevel view only.
void Toggle_Bevel_Flag(TVexaBase& v, int topic, int32_t tag_IFF_EXTRUSION::*flag) {
  if (!v.Cm_Gate(topic, -1)) return;
  tag_OBJECT_DATA* m = v.currentModel;
  tag_IFF_EXTRUSION* s = m->currentExtrusionSettings;
  if (m->toolMode != tag_OBJECT_DATA::kBevelView || !s) return;
  s->*flag = s->*flag ? 0 : 1;
  v.MainForm_UpdateMenuItems();
}
}  // namespace

void TVexaBase::Cm_BevelFlags_Use_Upper_Faces() { Toggle_Bevel_Flag(*this, 200, &tag_IFF_EXTRUSION::UpperFaces); }
void TVexaBase::Cm_BevelFlags_Use_Upper_Bevels() { Toggle_Bevel_Flag(*this, 199, &tag_IFF_EXTRUSION::UpperBevels); }
void TVexaBase::Cm_BevelFlags_Use_Lower_Faces() { Toggle_Bevel_Flag(*this, 198, &tag_IFF_EXTRUSION::LowerFaces); }
void TVexaBase::Cm_BevelFlags_Use_Lower_Bevels() { Toggle_Bevel_Flag(*this, 197, &tag_IFF_EXTRUSION::LowerBevels); }
void TVexaBase::Cm_BevelFlags_Divide_Extrusion() {
  Toggle_Bevel_Flag(*this, 1520, &tag_IFF_EXTRUSION::DivideExtrusion);
}

void TVexaBase::Cm_Tools_Join_Polylines() {
  if (!Cm_Gate(173, 26)) return;
  tag_OBJECT_DATA* m = currentModel;
  if (m->firstDXF && m->joinDXF && !m->demActive && m->toolMode == 0 && !m->triangleToolMode) Dialogs().Open_Special_Page(5);
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_Tools_Extrude_Psuedo_2D_Surface() {
  if (!Cm_Gate(14, 29, true)) return;
  tag_OBJECT_DATA* m = currentModel;
  if (m->firstDXF && !m->demActive && !m->OutlinesHeld) {
    Dialogs().Close_Special_Modules();
    Dialogs().Open_Special_Page(20);
  }
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_BevelTools_Pick_Ghost_Outline() {
  if (!Cm_Gate(187, -1)) return;
  tag_OBJECT_DATA* m = currentModel;
  if (m->toolMode != tag_OBJECT_DATA::kBevelView) return;
  Dialogs().Open_Special_Page(7);
  if (!GhostDlg) return;
  m->GhostPicking = 1;
  Cm_BevelTools_Switch_Bevels_Outlines();
  MainForm_UpdateMenuItems();
}
