// The work-area commands: switching, closing and a new free-hand model.
#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "extrude/extrude_part.h"
#include "layers/layers_part.h"
#include "model/model_part.h"
#include "view/view_part.h"

// The rows of Work Area 1 to 12 stand in order.
static_assert(kCmd_Switch_WorkArea_12 == kCmd_Switch_WorkArea + 11);

// Indexes 0 to 11 are gated under their own command, so n = 3 asks for kCmd_Switch_WorkArea + 3.
// Any other n is gated as kCmd_Switch_WorkArea_Other and still goes on to SwitchObjData unchanged.
void TCommandsPart::Cm_Switch_WorkArea(int n) {
  if (!Cm_Gate(n >= 0 && n < 12 ? TCmd(kCmd_Switch_WorkArea + n) : kCmd_Switch_WorkArea_Other)) return;
  core.SwitchObjData(n);
}

void TCommandsPart::Cm_File_Close() {
  if (!Cm_Gate(kCmd_File_Close)) return;
  core.Dialogs().Close_Special_Modules();
  tag_OBJECT_DATA* m = core.currentModel;
  const TVexaBase::tag_AREA_UI& ui = core.AreaUi(m);
  // The tests run after Close_Special_Modules, and ui is a reference, so they see the state that
  // call left. A tool, an open page or a lake state of 2 or more keeps the model without a
  // question.
  if (m->firstDXF && !m->toolMode && !ui.alignMode && !m->triangleToolMode && !ui.objectPageOpen &&
      !ui.surfaceExtrudeOpen && !ui.polygonReduceActive && m->demLakeState < 2) {
    if (core.Model().Ask_Clear_Work()) {
      core.View().aka_Close_Viewer(1);
      core.Free_Object_Data_Memory();
      core.Layers().Free_All_Layers();
    }
  }
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_File_New_Model() {
  if (!Cm_Gate(kCmd_File_New_Model)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  // Stays true when no model is loaded, so an empty work area starts the new model without asking.
  bool start = true;
  if (m->firstDXF) {
    start = core.aka_MessageBox("Do you want to create a new model?", "New Model", MB_YESNO | MB_ICONQUESTION) == IDYES;
    if (start) {
      core.Dialogs().Close_Special_Modules();
      core.View().aka_Close_Viewer(1);
      core.Free_Object_Data_Memory();
      core.Layers().Free_All_Layers();
    }
  }
  if (start) {
    m->dxfToDxfMode = 0;
    core.Extrude().Setup_Freehand();
    // Tested again because firstDXF may have changed since the question; the viewer opens only if
    // there is a model now.
    if (m->firstDXF) {
      core.View().aka_Open_Viewer();
      core.View().aka_View_3D();
    }
  }
  core.MainForm_UpdateMenuItems();
}
