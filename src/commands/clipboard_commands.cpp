// The Clipboard menu: layers copied between work areas through the spare
// work area, never the system clipboard.
#include "app/dialogs_part.h"
#include "app/tool_commands_part.h"
#include "app/vexabase.h"
#include "layers/layers_part.h"
#include "meshops/meshops_part.h"
#include "ui/wrappers.h"

bool TVexaBase::Clipboard_Blocked(bool outlineBlocks) {
  const tag_OBJECT_DATA* m = currentModel;
  const tag_AREA_UI& a = AreaUi(m);
  return a.objectPageOpen || a.surfaceExtrudeOpen || m->toolMode || m->demActive || a.alignMode ||
         m->triangleToolMode || ToolCommands().keyboardExtrude || a.polygonReduceActive ||
         (outlineBlocks && m->extrudeDXF);
}

bool TVexaBase::Clipboard_Can_Paste() {
  return spareWorkArea.firstDXF && !spareWorkArea.demActive && !Clipboard_Blocked(true);
}

void TVexaBase::Cm_Clipboard_Copy_Layers_To_Clipboard() {
  if (!Cm_Gate(1342, -1)) return;
  tag_OBJECT_DATA* from = currentModel;
  const int index = Layers().Work_Area_Index(from);
  bool anyTicked = false;
  for (tag_DXF_DATA* c = from->firstDXF; c && !anyTicked; c = c->next)
    anyTicked = c->layer && c->layer->display && c->vertexCount > 0 && c->vertexs;
  // A ready outline does not keep layers from being copied.
  if (from->firstDXF && !Clipboard_Blocked(false) && anyTicked && index >= 0 && index < 12) {
    Meshops().drawSuppressed = 1;
    SwitchObjData(-1);
    Free_Object_Data_Memory();
    Paste_Layers_From_Clipboard(from, 0);
    Meshops().drawSuppressed = 0;
    SwitchObjData(index);
  }
  Dialogs().Open_Special_Page(1);
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_Clipboard_Paste_Layers_From_Clipboard() {
  if (!Cm_Gate(1343, -1)) return;
  if (Clipboard_Can_Paste()) {
    Paste_Layers_From_Clipboard(&spareWorkArea, 0);
    Draw_Mesh();
  }
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_Clipboard_Paste_Move_Layers_From_Clipboard() {
  if (!Cm_Gate(1492, -1)) return;
  if (Clipboard_Can_Paste()) {
    Paste_Layers_From_Clipboard(&spareWorkArea, 0);
    Cm_Tools_Adjust_Layers_Start();
    if (currentModel->toolMode == 1)
      Cm_Tools_Move_Layers();
    else
      Draw_Mesh();
  }
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_Clipboard_Replace_Layers_From_Clipboard() {
  if (!Cm_Gate(1345, -1)) return;
  if (Clipboard_Can_Paste() && currentModel->firstDXF) {
    Paste_Layers_From_Clipboard(&spareWorkArea, 1);
    Draw_Mesh();
  }
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_Clipboard_Delete_Layers_From_Clipboard() {
  if (!Cm_Gate(1491, -1)) return;
  if (spareWorkArea.firstDXF) {
    Delete_Layers_From_Clipboard();
    Draw_Mesh();
  }
  MainForm_UpdateMenuItems();
}

void TVexaBase::Delete_Layers_From_Clipboard() {
  const int index = Layers().Work_Area_Index(currentModel);
  if (!spareWorkArea.firstDXF || index < 0 || index >= 12) return;
  Meshops().drawSuppressed = 1;
  SwitchObjData(-1);
  Free_Object_Data_Memory();
  Meshops().drawSuppressed = 0;
  SwitchObjData(index);
}
