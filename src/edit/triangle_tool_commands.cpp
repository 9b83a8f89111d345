// The Tools menu's triangle delete, divide, fracture, relocation and copy
// tools and the legacy polygon reduction: each starts a mode that the Layer
// Edit palette steers.
#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "edit/edit_part.h"
#include "layers/layer_pages.h"
#include "meshops/meshops_part.h"
#include "model/paged.h"
#include "model/records.h"
#include "model/storage_part.h"
#include "ui/wrappers.h"
#include "view/view_part.h"

// Stricter than the test in Triangle_Relocation_Start: polygon reduction and a playing animation
// also block these tools.
bool TEditPart::Triangle_Tool_Allowed() {
  const tag_OBJECT_DATA* m = core.currentModel;
  const TVexaBase::tag_AREA_UI& a = core.AreaUi();
  return m->firstDXF && !a.alignMode && m->toolMode == kToolNone && !a.objectPageOpen && !a.surfaceExtrudeOpen &&
         !m->joinDXF && !m->demActive && !m->triangleToolMode && !a.polygonReduceActive && m->avMode != kAvPlaying;
}

void TEditPart::Triangle_Tool_Start(int tool, TCmd row) {
  if (!core.Commands().Cm_Gate(row)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  // Another tool is closed before the check, since its mode would make Triangle_Tool_Allowed fail.
  // If this tool is already running it is left alone, the check fails and only the menu is
  // refreshed.
  if (m->triangleToolMode != tool) core.Dialogs().Close_Special_Modules();
  if (Triangle_Tool_Allowed()) {
    core.SetCursor_ScreenBusy();
    core.errorCount = core.viewAbort = 0;
    m->triangleToolMode = tool;
    core.Storage().Get_Layer_Totals(m->firstDXF);
    // States are shared by all the triangle tools, so leftovers from an earlier one must not
    // appear as selected here.
    Clear_TriStateFlag_All_Layers();
    m->triangleLayer = Page_Start_Layer(core, m->triangleLayer, Page_Takes_Displayed);
    // The views draw and pick the tool layer as the edited layer.
    m->editLayer = m->triangleLayer;
    // These tools have no target layer. While it is null, Triangle_Relocation_Move_To_Existing
    // returns at once, although it accepts the delete and fracture modes.
    m->triangleTargetLayer = nullptr;
    core.Dialogs().Open_Special_Page(0);
    if (LayerEditDlg) {
      if (tool == kTriangleToolDelete)
        LayerEditDlg->Start_Triangle_Delete();
      else if (tool == kTriangleToolDivide)
        LayerEditDlg->Start_Triangle_Divide();
      else
        LayerEditDlg->Start_Triangle_Fracture();
    }
    m->displayListsDirty = 1;
    core.View().aka_Draw_Surfaces();
    core.SetCursor_ScreenDefault();
  }
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Tools_Start_Triangle_Delete() {
  core.Edit().Triangle_Tool_Start(kTriangleToolDelete, kCmd_Tools_Start_Triangle_Delete);
}
void TCommandsPart::Cm_Tools_Start_Triangle_Divide() {
  core.Edit().Triangle_Tool_Start(kTriangleToolDivide, kCmd_Tools_Start_Triangle_Divide);
}
void TCommandsPart::Cm_Tools_Start_Triangle_Fracture() {
  core.Edit().Triangle_Tool_Start(kTriangleToolFracture, kCmd_Tools_Start_Triangle_Fracture);
}

// Ends whichever triangle tool is running. Clearing the states drops the selection and the undo
// buffer and makes hidden faces plain again; no geometry is changed.
void TEditPart::Triangle_Tool_Stop() {
  tag_OBJECT_DATA* m = core.currentModel;
  core.SetCursor_ScreenBusy();
  m->triangleToolMode = kTriangleToolNone;
  Clear_TriStateFlag_All_Layers();
  core.Storage().Get_Layer_Totals(m->firstDXF);
  core.Dialogs().LayerEditDlg_Set_Total_PET_Edit();
  m->displayListsDirty = 1;
  core.View().Draw_Mesh();
  core.MainForm_UpdateMenuItems();
  core.SetCursor_ScreenDefault();
}

// Moves a whole group of faces in the tool layer from one state to another. Deleting only takes
// selected faces from 1 to 2. To bring one back it is first picked in the buffer, 2 to 3, and then
// kind 2 takes it from 3 to 0.
void TEditPart::Change_TriDelete_Flag(int kind) {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_DXF_LAYER* layer = m->triangleLayer;
  // kind indexes both tables directly, so values outside 0 to 3 must be turned away here.
  if (!layer || kind < 0 || kind > 3) return;
  // Delete, Clear, Undo, Clear Undo: the state each moves from and to.
  static constexpr unsigned char kFrom[4] = {1, 1, 3, 3}, kTo[4] = {2, 0, 0, 2};
  core.SetCursor_ScreenBusy();
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
    if (c->layer != layer || !c->faces) continue;
    for (int i = 0; i < c->faceCount; ++i)
      if (tag_CONNECT* f = Get_Connect(c->faces, i); f && f->triStateFlag == kFrom[kind])
        f->triStateFlag = kTo[kind];
  }
  core.SetCursor_ScreenDefault();
  layer->listDirty = 1;
  m->displayListsDirty = 2;
  core.View().aka_Draw_Surfaces();
}

void TCommandsPart::Cm_Tools_Reduce_Polygons_Legacy() {
  if (!Cm_Gate(kCmd_Tools_Reduce_Polygons_Legacy)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  // When the reduction is already active it is not closed, so choosing the command again does not
  // shut its page.
  if (!core.AreaUi().polygonReduceActive) core.Dialogs().Close_Special_Modules();
  const TVexaBase::tag_AREA_UI& a = core.AreaUi();
  if (m->firstDXF && !a.alignMode && !m->triangleToolMode && m->toolMode == kToolNone && !a.objectPageOpen &&
      !a.surfaceExtrudeOpen && !m->joinDXF && !m->demActive) {
    core.SetCursor_ScreenBusy();
    // The palette is set up only when the start succeeds. The redraw and the cursor reset below
    // run either way.
    if (core.Meshops().Start_Polygon_Reduce_Legacy(Status_Line(core))) {
      core.Dialogs().LayerEditDlg_StartReducePolygons();
      core.SetStatusbarText(nullptr);
    }
    core.View().Draw_Mesh();
    core.SetCursor_ScreenDefault();
  }
  // The flag is read again because the start above may have changed it; the page opens only if the
  // reduction is really active.
  if (core.AreaUi().polygonReduceActive) core.Dialogs().Open_Special_Page(0);
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Tools_Triangle_Relocation() {
  if (!Cm_Gate(kCmd_Tools_Triangle_Relocation)) return;
  // Copy and relocation are separate modes, so switching between them closes the first. Without
  // that, Triangle_Relocation_Start would see a mode set and return.
  if (core.currentModel->triangleToolMode != kTriangleToolRelocate) core.Dialogs().Close_Special_Modules();
  core.Edit().Triangle_Relocation_Start(0);
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Tools_Triangle_Copy() {
  if (!Cm_Gate(kCmd_Tools_Triangle_Copy)) return;
  if (core.currentModel->triangleToolMode != kTriangleToolCopy) core.Dialogs().Close_Special_Modules();
  core.Edit().Triangle_Relocation_Start(1);
  core.MainForm_UpdateMenuItems();
}
