// The Display menu (software paintings and the OpenGL display modes) and
// the Show menu's six standard views.
#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "io/io_part.h"
#include "render/render_settings.h"
#include "view/camera.h"
#include "view/view_part.h"

namespace {
// Gate of the software paintings: a model rather than terrain, and a tool mode from kToolNone to
// kToolAdjustScale.
bool S(const tag_OBJECT_DATA* m) {
  return m->firstDXF && m->viewOpen && m->toolMode >= kToolNone && m->toolMode <= kToolAdjustScale && m->demActive == 0;
}
// Gate of the OpenGL modes that exist for models only; OD below also lets terrain with demActive 1
// through. Both refuse while an animation plays.
bool O(const tag_OBJECT_DATA* m) {
  return m->firstDXF && m->demActive == 0 && m->openGLViewShown && m->avMode != kAvPlaying;
}
bool OD(const tag_OBJECT_DATA* m) {
  return m->firstDXF && m->demActive != 2 && m->openGLViewShown && m->avMode != kAvPlaying;
}

// One OpenGL display mode: recorded, the lists rebuilt at the next frame.
void Draw_Mode(TVexaBase& c, int mode, bool gridToo, void (*onGrid)(TVexaBase&) = nullptr) {
  tag_OBJECT_DATA* m = c.currentModel;
  // gridToo picks the gate. The modes that pass true also pass onGrid, so terrain reaches the next
  // test only with a handler of its own.
  if (!(gridToo ? OD(m) : O(m))) return;
  // On terrain the handler sets the terrain flags instead, and the draw mode chosen for models is
  // kept.
  if (m->demActive == 1 && onGrid)
    onGrid(c);
  else
    c.set.render.oglDrawMode = mode;
  // Nothing is drawn here: one flag makes the model's lists stale and the other asks for a frame.
  m->displayListsDirty = 1;
  c.redrawPending = 1;
  c.MainForm_UpdateMenuItems();
}

void Align_Step(TVexaBase& c) {
  // A reference, so the assignment below changes the area's own state. Any nonzero step, say 3,
  // goes back to 1, and 0 stays 0 because alignment is not running.
  int& align = c.AreaUi().alignMode;
  if (align) {
    align = 1;
    c.Dialogs().LayerEditDlg_ShowEditAdjustLayerValues();
  }
}

void Refresh_If_Tool(TVexaBase& c) {
  if (c.AreaUi().alignMode || c.currentModel->triangleToolMode) c.MainForm_UpdateMenuItems();
}

// Turns the view camera to a standard direction: tilt, roll and turn in degrees.
void Show(TVexaBase& c, bool anyTool, double tilt, double roll, double turn) {
  tag_OBJECT_DATA* m = c.currentModel;
  tag_VIEW_CAMERA* cam = m->currentCamera;
  // anyTool lifts only the tool limit; the other conditions hold for every view. Without it, tool
  // modes above kToolEditVertices are refused.
  if (!m->firstDXF || !m->viewOpen || (!anyTool && m->toolMode > kToolEditVertices) || m->demActive == 2 || !cam ||
      cam->cameraType != 0)
    return;
  // The camera holds still while measuring runs.
  if (c.Io().measureLocationsMode != 1 && c.Io().measureLocationsMode != 3) {
    // The angles are absolute, so repeating a command gives the same view whatever the camera's
    // direction was.
    cam->rotateX = tilt;
    cam->rotateY = roll;
    cam->rotateZ = turn;
  }
  // Runs while measuring too: the view is then drawn again with its angles unchanged.
  c.projectionDirty = 1;
  c.View().Render_View();
}
}  // namespace

void TCommandsPart::Cm_Display_Wireframe() {
  if (!Cm_Gate(kCmd_Display_Wireframe) || !S(core.currentModel)) return;
  // During alignment or with a triangle tool the solid painting takes the place of the mesh.
  if (core.AreaUi().alignMode || core.currentModel->triangleToolMode)
    core.View().aka_PaintSolid();
  else
    core.View().Draw_Mesh();
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Display_Colors() {
  if (!Cm_Gate(kCmd_Display_Colors) || !S(core.currentModel)) return;
  // An active pick tool stops the painting and the alignment step, but not the menu refresh below.
  if (core.currentModel->pickTool == 0) {
    core.View().aka_PaintSolid();
    Align_Step(core);
  }
  Refresh_If_Tool(core);
}

void TCommandsPart::Cm_Display_Greys() {
  if (!Cm_Gate(kCmd_Display_Greys) || !S(core.currentModel)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  if (m->pickTool == 0) {
    // Shaded painting is used only outside alignment, the triangle tools and the adjust tools;
    // with any of these the command paints solid, as Colors does.
    if (core.AreaUi().alignMode || m->triangleToolMode ||
        (m->toolMode >= kToolAdjustLayers && m->toolMode <= kToolAdjustScale))
      core.View().aka_PaintSolid();
    else
      core.View().aka_PaintShaded();
    Align_Step(core);
  }
  Refresh_If_Tool(core);
}

// The ten OpenGL commands pass modes 0 to 9. Only 4, 7 and 8 also work on terrain, each with a
// handler for the terrain flags.
void TCommandsPart::Cm_Display_Point_Cloud() {
  if (Cm_Gate(kCmd_Display_Point_Cloud)) Draw_Mode(core, 0, false);
}
void TCommandsPart::Cm_Display_Bounding_Boxes() {
  if (Cm_Gate(kCmd_Display_Bounding_Boxes)) Draw_Mode(core, 1, false);
}
void TCommandsPart::Cm_Display_Wireframe_One_Color() {
  if (Cm_Gate(kCmd_Display_Wireframe_One_Color)) Draw_Mode(core, 2, false);
}
void TCommandsPart::Cm_Display_Hidden_Wireframe_One_Color() {
  if (Cm_Gate(kCmd_Display_Hidden_Wireframe_One_Color)) Draw_Mode(core, 3, false);
}
void TCommandsPart::Cm_Display_Wireframe_Multi_Color() {
  // On terrain only the wireframe flag is set and the smooth flag stays, so both shading commands
  // below have to clear the wireframe flag themselves. The lambda captures nothing, as it must to
  // convert to a plain function pointer.
  if (Cm_Gate(kCmd_Display_Wireframe_Multi_Color)) Draw_Mode(core, 4, true, [](TVexaBase& c) { c.set.render.demWireframe = 1; });
}
void TCommandsPart::Cm_Display_Hidden_Wireframe_Multi_Color() {
  if (Cm_Gate(kCmd_Display_Hidden_Wireframe_Multi_Color)) Draw_Mode(core, 5, false);
}
void TCommandsPart::Cm_Display_Flat_Shading_With_Edges() {
  if (Cm_Gate(kCmd_Display_Flat_Shading_With_Edges)) Draw_Mode(core, 6, false);
}
void TCommandsPart::Cm_Display_Flat_Shading() {
  if (Cm_Gate(kCmd_Display_Flat_Shading))
    Draw_Mode(core, 7, true, [](TVexaBase& c) { c.set.render.demSmoothShading = c.set.render.demWireframe = 0; });
}
void TCommandsPart::Cm_Display_Smooth_Shading() {
  if (Cm_Gate(kCmd_Display_Smooth_Shading))
    Draw_Mode(core, 8, true, [](TVexaBase& c) {
      c.set.render.demSmoothShading = 1;
      c.set.render.demWireframe = 0;
    });
}
void TCommandsPart::Cm_Display_Smooth_Shading_With_Edges() {
  if (Cm_Gate(kCmd_Display_Smooth_Shading_With_Edges)) Draw_Mode(core, 9, false);
}

// The four side views differ only in turn: front 0, back 180, right -90 and left 90, with tilt and
// roll 0.
void TCommandsPart::Cm_Show_Front() {
  if (Cm_Gate(kCmd_Show_Front)) Show(core, false, 0, 0, 0);
}
void TCommandsPart::Cm_Show_Back() {
  if (Cm_Gate(kCmd_Show_Back)) Show(core, false, 0, 0, 180);
}
void TCommandsPart::Cm_Show_Right() {
  if (Cm_Gate(kCmd_Show_Right)) Show(core, false, 0, 0, -90);
}
void TCommandsPart::Cm_Show_Left() {
  if (Cm_Gate(kCmd_Show_Left)) Show(core, false, 0, 0, 90);
}
// Top is the one view that passes anyTool, so it also works in tool modes above kToolEditVertices.
// Bottom, its opposite with tilt -90, does not.
void TCommandsPart::Cm_Show_Top() {
  if (Cm_Gate(kCmd_Show_Top)) Show(core, true, 90, 0, 0);
}
void TCommandsPart::Cm_Show_Bottom() {
  if (Cm_Gate(kCmd_Show_Bottom)) Show(core, false, -90, 0, 0);
}
