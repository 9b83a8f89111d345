// The Clipboard menu: layers copied between work areas through the spare
// work area, never the system clipboard.
#include "app/dialogs_part.h"
#include "app/tool_commands_part.h"
#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "layers/layers_part.h"
#include "meshops/meshops_part.h"
#include "ui/wrappers.h"
#include "view/view_part.h"

// One active state is enough to block. Copying passes false for outlineBlocks and pasting passes
// true, so extrudeDXF matters only to a paste.
bool TCommandsPart::Clipboard_Blocked(bool outlineBlocks) {
  const tag_OBJECT_DATA* m = core.currentModel;
  const TVexaBase::tag_AREA_UI& a = core.AreaUi(m);
  return a.objectPageOpen || a.surfaceExtrudeOpen || m->toolMode || m->demActive || a.alignMode ||
         m->triangleToolMode || core.ToolCommands().keyboardExtrude || a.polygonReduceActive ||
         (outlineBlocks && m->extrudeDXF);
}

// The spare area must hold chunks and no terrain. The current area may be empty; only the replace
// command asks for content there.
bool TCommandsPart::Clipboard_Can_Paste() {
  return core.spareWorkArea.firstDXF && !core.spareWorkArea.demActive && !Clipboard_Blocked(true);
}

// A copy is a paste run the other way: the spare area is made current, emptied, and filled from
// the area the user was in.
void TCommandsPart::Cm_Clipboard_Copy_Layers_To_Clipboard() {
  if (!Cm_Gate(kCmd_Clipboard_Copy_Layers_To_Clipboard)) return;
  // Both the pointer and the index are taken before the switch, which changes the current model:
  // one is the paste's source, the other the way back.
  tag_OBJECT_DATA* from = core.currentModel;
  const int index = core.Layers().Work_Area_Index(from);
  bool anyTicked = false;
  // Looks for a shown layer with vertices and stops at the first. Without one the old clipboard
  // content is kept instead of being emptied for nothing.
  for (tag_DXF_DATA* c = from->firstDXF; c && !anyTicked; c = c->next)
    anyTicked = c->layer && c->layer->display && c->vertexCount > 0 && c->vertexs;
  // A ready outline does not keep layers from being copied.
  if (from->firstDXF && !Clipboard_Blocked(false) && anyTicked && index >= 0 && index < 12) {
    core.Meshops().drawSuppressed = 1;
    core.SwitchObjData(-1);
    // This frees the current area, so it must come after the switch; before it, the layers to be
    // copied would be lost.
    core.Free_Object_Data_Memory();
    Paste_Layers_From_Clipboard(from, 0);
    core.Meshops().drawSuppressed = 0;
    core.SwitchObjData(index);
  }
  core.Dialogs().Open_Special_Page(1);
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Clipboard_Paste_Layers_From_Clipboard() {
  if (!Cm_Gate(kCmd_Clipboard_Paste_Layers_From_Clipboard)) return;
  if (Clipboard_Can_Paste()) {
    Paste_Layers_From_Clipboard(&core.spareWorkArea, 0);
    core.View().Draw_Mesh();
  }
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Clipboard_Paste_Move_Layers_From_Clipboard() {
  if (!Cm_Gate(kCmd_Clipboard_Paste_Move_Layers_From_Clipboard)) return;
  if (Clipboard_Can_Paste()) {
    Paste_Layers_From_Clipboard(&core.spareWorkArea, 0);
    Cm_Tools_Adjust_Layers_Start();
    // The start command can decline, so the tool mode decides: moving begins only if the adjust
    // tool is really on, otherwise the pasted layers are just drawn.
    if (core.currentModel->toolMode == kToolAdjustLayers)
      Cm_Tools_Move_Layers();
    else
      core.View().Draw_Mesh();
  }
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Clipboard_Replace_Layers_From_Clipboard() {
  if (!Cm_Gate(kCmd_Clipboard_Replace_Layers_From_Clipboard)) return;
  // Replacing also needs chunks in the current area, which a plain paste does not.
  if (Clipboard_Can_Paste() && core.currentModel->firstDXF) {
    Paste_Layers_From_Clipboard(&core.spareWorkArea, 1);
    core.View().Draw_Mesh();
  }
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Clipboard_Delete_Layers_From_Clipboard() {
  if (!Cm_Gate(kCmd_Clipboard_Delete_Layers_From_Clipboard)) return;
  if (core.spareWorkArea.firstDXF) {
    Delete_Layers_From_Clipboard();
    core.View().Draw_Mesh();
  }
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Delete_Layers_From_Clipboard() {
  const int index = core.Layers().Work_Area_Index(core.currentModel);
  // Index 0 to 11 is a numbered work area to return to; 11 passes, -1 and 12 do not.
  if (!core.spareWorkArea.firstDXF || index < 0 || index >= 12) return;
  core.Meshops().drawSuppressed = 1;
  core.SwitchObjData(-1);
  core.Free_Object_Data_Memory();
  core.Meshops().drawSuppressed = 0;
  core.SwitchObjData(index);
}
