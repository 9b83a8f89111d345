// The Edit and Undo menus of the vertex editor and the hooks of its Add
// Triangle and Slide pages: they switch the pick step, start a tool step
// with its page, or apply an edit to what is picked. Then the Adjust Layers
// commands, which start, accept, cancel and step the layer adjustment.
#include <algorithm>
#include <cmath>
#include <string>

#include "app/dialogs_part.h"
#include "app/tool_commands_part.h"
#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "edit/edit_part.h"
#include "edit/vertex_tools.h"
#include "formats/shared/dxf_part.h"
#include "geometry/geometry_part.h"
#include "model/chunk_walks.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "render/render_part.h"
#include "ui/ui_part.h"
#include "ui/wrappers.h"
#include "view/view_part.h"

namespace {

// True while a snap, slide, rotate or scale step is running. Commands that would change the pick
// test this first, so that one step is not started over the saved positions of another.
bool Editor_Busy(TVexaBase& v) {
  const TVexaBase::tag_AREA_UI& a = v.AreaUi();
  return a.vertexSnapState || a.edgeSlideType || a.rotateGroupOn || a.scaleGroupOn;
}

// Weld Verts asks this before it restarts vertex editing. It reads the model at once, so there
// must be a current model.
bool Other_Tools_Idle(TVexaBase& v) {
  const tag_OBJECT_DATA* m = v.currentModel;
  const TVexaBase::tag_AREA_UI& a = v.AreaUi();
  return !m->demActive && !a.alignMode && !m->triangleToolMode && !v.ToolCommands().keyboardExtrude &&
         !a.polygonReduceActive;
}

// Call this after moving or removing vertices of the edited layer. Without a layer it still raises
// the flag of the model, so the call needs no test beforehand.
void Mark_Edited_Layer_Dirty(TVexaBase& v) {
  tag_OBJECT_DATA* m = v.currentModel;
  if (m->editLayer) m->editLayer->listDirty = 1;
  m->displayListsDirty = 2;
}

// The flag in the view is cleared only when the model had a box mode on; with the mode off, both
// are left as they were.
void Drop_Drag_Box(TVexaBase& v) {
  tag_OBJECT_DATA* m = v.currentModel;
  if (m->dragBoxState) m->dragBoxState = 0, v.View().dragBoxActive = 0;
}

// Gate for the Slide page hooks. It needs a non-zero edgeSlideType, so once Vertex_Slide_DoLeave
// has cleared that, a late Okay, Cancel or second Leave does nothing.
bool Slide_Active(TVexaBase& v) {
  const tag_OBJECT_DATA* m = v.currentModel;
  return m->firstDXF && !m->demActive && m->toolMode >= kToolEditVertices && m->toolMode <= kToolOutlines &&
         v.AreaUi().edgeSlideType;
}

// Gate for the Add Triangle hooks. Pick tool 5 is what marks the step as running, so setting any
// other pick tool ends it for all of them.
bool Add_Triangle_State(TVexaBase& v) {
  const tag_OBJECT_DATA* m = v.currentModel;
  return m->firstDXF && !m->demActive && m->toolMode == kToolEditVertices && m->pickTool == 5;
}

// Turns a remembered index into a vertex, or null when the chunk is missing or the index is out of
// range. Stored slide and pick indices can be -1 or stale, so callers test the result instead of
// the index.
tag_FVECTOR* Vertex_Or_Null(tag_DXF_DATA* c, int i) {
  return c && i >= 0 && i < c->vertexCount ? Get_Vertex(c->vertexs, i) : nullptr;
}

// Copies the x, y and z of every undo record back, never past either array.
void Restore_Chunk_From_Undo(TVexaBase& v, tag_DXF_DATA* c) {
  // A chunk without undo records is left as it is. With 10 vertices and 8 records, the first 8 go
  // back and the last 2 keep their present positions.
  if (!c->vertexs || !c->undoVertexs) return;
  v.Storage().Do_PET_memcpy(0, std::min(c->vertexCount, c->undoVertexCount), 0, 0, c->vertexs, c->undoVertexs);
  v.Edit().Restore_Undo_Faces(c, false);
}

// In the window a step lives on its page: a page that could not be made
// leaves the step unstarted, with a word in the status bar.
template <class W>
bool Page_Missing(TVexaBase& v, W* page, const char* caption) {
  // With no tool palette this answers false, so the step runs on without a page. A true answer
  // means the caller must take back the state it has just set.
  if (!ToolPaletteDlg || (page && page->Form())) return false;
  v.SetStatusbarText((std::string(caption) + ": not available yet").c_str());
  return true;
}

}  // namespace

void TCommandsPart::Cm_Edit_Pick_Solid_Wire() {
  if (!Cm_Gate(kCmd_Edit_Pick_Solid_Wire)) return;
  core.currentModel->pickLayerWire ^= 1;
  core.View().Draw_Mesh();
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Edit_Other_Solid_Wire() {
  if (!Cm_Gate(kCmd_Edit_Other_Solid_Wire)) return;
  core.currentModel->otherLayersWire ^= 1;
  core.View().Draw_Mesh();
  core.MainForm_UpdateMenuItems();
}

// This flips the setting and refreshes the menus; unlike the two wire switches above, it does not
// redraw the mesh.
void TCommandsPart::Cm_Edit_Local_World_Axis_Switch() {
  if (!Cm_Gate(kCmd_Edit_Local_World_Axis_Switch)) return;
  core.Ui().worldAxes ^= 1;
  core.MainForm_UpdateMenuItems();
}

// Any non-zero state switches off and zero becomes 1. The view flag is cleared both ways, so a box
// in progress does not carry over into the new mode.
void TCommandsPart::Cm_Edit_Drag_Box() {
  if (!Cm_Gate(kCmd_Edit_Drag_Box)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->toolMode) return;
  m->dragBoxState = m->dragBoxState ? 0 : 1;
  core.View().dragBoxActive = 0;
  core.MainForm_UpdateMenuItems();
}

// Tool 1 picks and tool 3 drags. Going from one to the other keeps the present pick, while coming
// from any other tool cancels it, since that pick may be an edge or a set of triangle corners.
void TEditPart::Start_Pick_Drag_Vertex(int drag) {
  tag_OBJECT_DATA* m = core.currentModel;
  TVexaBase::tag_AREA_UI& a = core.AreaUi();
  if (!m->toolMode || Editor_Busy(core)) return;
  if (m->pickTool != 1 && m->pickTool != 3) {
    core.View().Cancel_Pick_Vertex();
    a.vertexPickType = 0;
  } else if (a.vertexPickType > 2) {
    // Between the pick and drag tools, types 0 to 2 are kept and a higher one falls back to 0.
    a.vertexPickType = 0;
  }
  m->pickTool = drag ? 3 : 1;
  Show_Pick_Type();
  Vertex_Edit_Sync();
  core.SetCursor_WindowDefault();
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Edit_Pick_Vertex() {
  if (Cm_Gate(kCmd_Edit_Pick_Vertex)) core.Edit().Start_Pick_Drag_Vertex(0);
}

void TCommandsPart::Cm_Edit_Drag_Vertex() {
  if (Cm_Gate(kCmd_Edit_Drag_Vertex)) core.Edit().Start_Pick_Drag_Vertex(1);
}

void TCommandsPart::Cm_Edit_Pick_All_Vertices() {
  if (!Cm_Gate(kCmd_Edit_Pick_All_Vertices)) return;
  if (core.currentModel->toolMode && !Editor_Busy(core)) core.Edit().Find_All_Vertices();
}

// The old pick is cancelled before the tool changes.
void TCommandsPart::Cm_Edit_Pick_Edge() {
  if (!Cm_Gate(kCmd_Edit_Pick_Edge)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->toolMode || Editor_Busy(core)) return;
  core.View().Cancel_Pick_Vertex();
  m->pickTool = 2;
  core.AreaUi().vertexPickType = 0;
  // -1 stands for no edge, as 0 is a valid edge index; Cm_Edit_Divide_Edge refuses a negative one.
  m->pickedEdge = -1;
  core.Dialogs().LayerEditDlg_SetTypeEdit();
  core.Dialogs().LayerEditDlg_SetPointCountEdit();
  core.Edit().Vertex_Edit_Sync();
  core.SetCursor_WindowDefault();
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Edit_New_Edge() {
  if (!Cm_Gate(kCmd_Edit_New_Edge)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->toolMode) return;
  core.View().Cancel_Pick_Vertex();
  m->pickTool = 4;
  m->dragBoxState = 0;
  core.View().dragBoxActive = 0;
  core.Dialogs().LayerEditDlg_SetTypeEdit();
  core.Edit().Vertex_Edit_Sync();
  core.SetCursor_WindowDefault();
  core.MainForm_UpdateMenuItems();
}

// Welding is done by ending the vertex edit and starting it again with 10, so the stop must come
// first. The tool mode has to be kToolEditVertices on entry, or nothing happens.
void TCommandsPart::Cm_Edit_Weld_Verts() {
  if (!Cm_Gate(kCmd_Edit_Weld_Verts)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->firstDXF || m->toolMode != kToolEditVertices || !Other_Tools_Idle(core)) return;
  core.ToolCommands().Stop_Edit_Vertices(0);
  core.ToolCommands().Start_Edit_Vertices(10);
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Edit_Add_Triangle() {
  if (!Cm_Gate(kCmd_Edit_Add_Triangle)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  // Choosing the command again while it runs is refused, which keeps the corners picked so far.
  if (m->toolMode != kToolEditVertices || Editor_Busy(core) || m->pickTool == 5) return;
  core.View().Cancel_Pick_Vertex();
  Drop_Drag_Box(core);
  core.AreaUi().vertexPickType = 0;
  // The tool must be 5 before the page is tried: Add_Triangle_DoLeave returns early for any other
  // tool, and a missing page could then not undo the start.
  m->pickTool = 5;
  // No corner may survive from an earlier triangle, so the chunks and the count are cleared
  // together.
  for (tag_DXF_DATA*& c : core.Edit().VertexEdit().cornerChunk) c = nullptr;
  m->pickVertexCount = 0;
  core.SetCursor_WindowDefault();
  core.Dialogs().Open_Special_Page(24);
  if (Page_Missing(core, AddTriangleDlg, "Add Triangle")) core.Edit().Add_Triangle_DoLeave(0);
  core.MainForm_UpdateMenuItems();
}

// Type 0 only divides, 1 goes on to slide the new vertex and 2 to snap it. The edge is divided
// first, then the new vertex is picked again, the totals and the view are refreshed, and last the
// follow-up command is started. If the new vertex cannot be found, the type drops to 0 and the
// divide stands alone.
void TCommandsPart::Cm_Edit_Divide_Edge(int type) {
  if (!Cm_Gate(type == 0   ? kCmd_Edit_Divide_Edge
               : type == 1 ? kCmd_Edit_Divide_Edge_Plus_Slide
                           : kCmd_Edit_Divide_Edge_Plus_Snap))
    return;
  tag_OBJECT_DATA* m = core.currentModel;
  tag_VERTEX_EDIT& e = core.Edit().VertexEdit();
  TVexaBase::tag_AREA_UI& a = core.AreaUi();
  if (!m->toolMode || m->pickState != 2 || !m->editChunk || !m->editChunk->edges || m->pickedEdge < 0) return;
  // The slide record is emptied before the divide. If the divide then fails to fill it, slideChunk
  // stays null, the lookup below gives null and no follow-up starts on an old vertex.
  e.divideFollowUp = 0;
  a.edgeSlideType = 0;
  e.slideChunk = nullptr;
  e.slideIndex = e.slideFromIndex = e.slideToIndex = 0;
  e.slideLineLength = e.slideDistance = e.slideStartDistance = 0;
  for (int k = 0; k < 3; ++k) e.slideDirection[k] = e.slideStart[k] = 0;
  // A chunk with faces goes to Divide_Connect_Edge and one without to Divide_Bevel_Edge. Only for
  // the second is the slide record worked out here.
  if (m->editChunk->faces) {
    e.divideMode = 0;
    core.Edit().Divide_Connect_Edge();
  } else {
    tag_DXF_DATA* c = m->editChunk;
    const int before = c->vertexCount;
    const tag_EDGE* picked = m->pickedEdge < c->edgeCount ? Get_Edge(c->edges, m->pickedEdge) : nullptr;
    // The end indices are copied before the divide, which changes the chunk; afterwards the picked
    // pointer is only tested for null and not read through.
    const int ends[2] = {picked ? picked->startVertex : -1, picked ? picked->endVertex : -1};
    core.Edit().Divide_Bevel_Edge();
    // Exactly one more vertex is the sign that the divide worked. With any other count the slide
    // record stays empty.
    if (c->vertexCount == before + 1 && picked) {
      // The polyline divider puts the new vertex after the lower end.
      const int closing = std::min(ends[0], ends[1]) == 0 && std::max(ends[0], ends[1]) == before - 1 && before > 2;
      // With 5 vertices, dividing edge 2-3 puts the new vertex at 3, and the old 3 becomes 4, so
      // the slide runs between 2 and 4. The closing edge 4-0 instead gets its vertex at the end,
      // index 5, and neither end moves. The test for more than 2 vertices keeps the single edge
      // 0-1 of a two-point line from counting as a closing edge; its new vertex goes to 1.
      const int at = closing ? before : std::max(ends[0], ends[1]);
      e.slideChunk = c;
      e.slideIndex = at;
      e.slideFromIndex = ends[0] >= at ? ends[0] + 1 : ends[0];
      e.slideToIndex = ends[1] >= at && !closing ? ends[1] + 1 : ends[1];
    }
  }
  m->pickTool = 2;
  a.vertexPickType = 0;
  core.Dialogs().LayerEditDlg_SetTypeEdit();
  // The old pick refers to the edge as it was before the divide, so it is dropped before the new
  // vertex is picked.
  m->pickedVertex = m->pickedVertex2 = nullptr;
  m->pickState = m->pickCount = 0;
  if (type == 1 || type == 2) {
    tag_FVECTOR* v = Vertex_Or_Null(e.slideChunk, e.slideIndex);
    if (!v) type = 0;
    // A slide needs both ends of its line as well as the vertex; a snap needs the vertex alone.
    if (type == 1 && (!Vertex_Or_Null(e.slideChunk, e.slideFromIndex) ||
                      !Vertex_Or_Null(e.slideChunk, e.slideToIndex)))
      type = 0;
    // The follow-up is recorded only if the new vertex was really picked, because both follow-up
    // commands refuse to start while pickState is zero.
    if (type && core.Edit().Set_First_Find_Vertex(e.slideChunk, e.slideIndex, v) > 0) e.divideFollowUp = type;
  }
  core.Edit().Vertex_Edit_Sync();
  // The edited layer gained a vertex, edges and, in a mesh, triangles.
  core.Storage().Get_Layer_Totals(m->firstDXF);
  core.Dialogs().LayerEditDlg_Set_Total_PET_Edit();
  core.Dialogs().LayerEditDlg_Set_PET_Edit();
  core.View().Render_View();
  core.Dialogs().LayerEditDlg_ShowEditPointValues();
  core.SetCursor_WindowDefault();
  // The slide expects pick tool 2, which is still set from above. The snap expects tool 1, so that
  // is changed just before the call.
  if (e.divideFollowUp == 1) {
    Cm_Edit_Edge_Slide(2);
  } else if (e.divideFollowUp == 2) {
    m->pickTool = 1;
    Cm_Edit_Vertex_Snap();
  }
}

// Type 1 slides between two vertices the user picked; type 2 takes the record Cm_Edit_Divide_Edge
// has filled. Any other type opens nothing and only refreshes the menus.
void TCommandsPart::Cm_Edit_Edge_Slide(int type) {
  if (!Cm_Gate(kCmd_Edit_Edge_Slide)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  tag_VERTEX_EDIT& e = core.Edit().VertexEdit();
  TVexaBase::tag_AREA_UI& a = core.AreaUi();
  if (!m->toolMode) return core.MainForm_UpdateMenuItems();
  if (Editor_Busy(core) || !m->pickState || m->pickTool != 2 || !m->editChunk || m->editChunk->vertexCount < 2)
    return;
  Drop_Drag_Box(core);
  core.shiftHeld = 0;
  if ((type == 1 || type == 2) && !a.edgeSlideType) {
    if (type == 1) {
      if (!m->pickedVertex || !m->pickedVertex2) return;
      e.slideChunk = m->editChunk;
      // The first picked vertex is both the one that moves and the from end, so a type 1 slide
      // starts at the full length of the line.
      e.slideIndex = e.slideFromIndex = e.pickedIndex;
      e.slideToIndex = e.pickedIndex2;
    }
    const tag_FVECTOR* v = Vertex_Or_Null(e.slideChunk, e.slideIndex);
    const tag_FVECTOR* from = Vertex_Or_Null(e.slideChunk, e.slideFromIndex);
    const tag_FVECTOR* to = Vertex_Or_Null(e.slideChunk, e.slideToIndex);
    if (!v || !from || !to) return;
    // The direction runs from the to end towards the from end and is not scaled to length 1. With
    // from at (3, 4, 0) and to at (0, 0, 0) it is (3, 4, 0) and the line length is 5.
    e.slideDirection[0] = from->x - to->x, e.slideDirection[1] = from->y - to->y, e.slideDirection[2] = from->z - to->z;
    e.slideLineLength = std::sqrt(e.slideDirection[0] * e.slideDirection[0] + e.slideDirection[1] * e.slideDirection[1] +
                                  e.slideDirection[2] * e.slideDirection[2]);
    const double d[3] = {v->x - to->x, v->y - to->y, v->z - to->z};
    // Distance is measured from the to end. On the line of length 5 above, a vertex at (1.5, 2, 0)
    // starts at 2.5.
    e.slideDistance = e.slideStartDistance = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    e.slideStart[0] = v->x, e.slideStart[1] = v->y, e.slideStart[2] = v->z;
    // This must be set before the page is opened, as the Cancel and Leave hooks below work only
    // while it is non-zero.
    a.edgeSlideType = type;
    // The positions are saved before anything moves; Vertex_Slide_DoCancel puts them back from
    // here.
    core.Edit().Save_Verts_To_PointMarkers();
    core.SetCursor_WindowDefault();
    core.Dialogs().Open_Special_Page(23);
    if (Page_Missing(core, SlideDlg, "Slide Vertex")) {
      // Cancel must come before Leave: Leave clears edgeSlideType, after which Cancel would return
      // without restoring.
      core.Edit().Vertex_Slide_DoCancel();
      core.Edit().Vertex_Slide_DoLeave(0);
    }
  }
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Edit_Vertex_Snap() {
  if (!Cm_Gate(kCmd_Edit_Vertex_Snap)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  TVexaBase::tag_AREA_UI& a = core.AreaUi();
  if (!m->toolMode) return core.MainForm_UpdateMenuItems();
  if (Editor_Busy(core)) return;
  // At least two vertices are needed, so that there is another one to snap to.
  if (m->pickState && m->pickTool == 1 && m->editChunk && m->editChunk->vertexCount >= 2) {
    Drop_Drag_Box(core);
    core.shiftHeld = 0;
    a.vertexSnapState = 1;
    core.Edit().Save_Verts_To_PointMarkers();
    core.Edit().Vertex_Edit_Sync();
    core.SetCursor_WindowDefault();
    core.Dialogs().Open_Special_Page(6);
    if (Page_Missing(core, SnapDlg, "Snap To Vertex")) {
      core.Edit().Vertex_Snap_DoCancel();
      core.Edit().Vertex_Snap_DoLeave(0);
    }
    core.MainForm_UpdateMenuItems();
    return;
  }
  // Without a usable vertex pick the command does not start; it clears what a divide or an earlier
  // step may have left behind.
  core.Edit().VertexEdit().divideFollowUp = 0;
  a.edgeSlideType = a.vertexSnapState = 0;
  m->showOtherVertices = 0;
  core.Edit().Vertex_Edit_Sync();
}

void TCommandsPart::Cm_Edit_Rotate_Group(int reset) {
  if (!Cm_Gate(kCmd_Edit_Rotate_Group)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  TVexaBase::tag_AREA_UI& a = core.AreaUi();
  if (!m->toolMode) return core.MainForm_UpdateMenuItems();
  if (Editor_Busy(core)) return;
  // A group turn needs a marked group in a chunk of two or more vertices. If that is lacking, the
  // flag is cleared and no page opens.
  if (!m->pickState || m->pickTool != 1 || !m->editChunk || m->editChunk->vertexCount < 2 || !m->groupPicked ||
      !m->pointMarkers) {
    a.rotateGroupOn = 0;
    return;
  }
  // The angles start from zero only on request; otherwise the last ones stay.
  if (reset) m->groupRotateAngles[0] = m->groupRotateAngles[1] = m->groupRotateAngles[2] = 0;
  core.Geometry().Matrix_Calculate(kCameraView);
  // The group turns about the picked vertex. With none picked, the centre set earlier stays in
  // use.
  if (m->pickedVertex)
    m->groupRotateCentre[0] = m->pickedVertex->x, m->groupRotateCentre[1] = m->pickedVertex->y,
    m->groupRotateCentre[2] = m->pickedVertex->z;
  a.rotateGroupOn = 1;
  core.View().aka_Init_FastProjections();
  core.Edit().Save_Verts_To_PointMarkers();
  core.SetCursor_WindowDefault();
  core.Dialogs().Open_Special_Page(3);
  if (Page_Missing(core, RotateDlg, "Rotate Group")) {
    core.Edit().Rotate_Verts_DoCancel();
    core.Edit().Rotate_Verts_DoLeave();
  }
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Edit_Scale_Group(int reset) {
  if (!Cm_Gate(kCmd_Edit_Scale_Group)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  TVexaBase::tag_AREA_UI& a = core.AreaUi();
  if (!m->toolMode) return core.MainForm_UpdateMenuItems();
  if (Editor_Busy(core)) return;
  // Scaling asks for three vertices where rotating asks for two.
  if (!m->pickState || m->pickTool != 1 || !m->editChunk || m->editChunk->vertexCount < 3 || !m->groupPicked ||
      !m->pointMarkers) {
    a.scaleGroupOn = 0;
    return;
  }
  // The neutral scale factor is 1, not 0 as for the angles: a factor of 0 would flatten the group.
  if (reset) a.groupScaleFactors[0] = a.groupScaleFactors[1] = a.groupScaleFactors[2] = 1.0;
  a.scaleGroupOn = 1;
  core.Edit().Save_Verts_To_PointMarkers();
  core.SetCursor_WindowDefault();
  core.Dialogs().Open_Special_Page(4);
  if (Page_Missing(core, ScaleDlg, "Scale Group")) {
    core.Edit().Scale_Verts_DoCancel();
    core.Edit().Scale_Verts_DoLeave();
  }
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Edit_Delete_Vertex_Edge() {
  if (!Cm_Gate(kCmd_Edit_Delete_Vertex_Edge)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->toolMode) return;
  // State 1 is a picked vertex and 2 a picked edge. In any other state nothing is deleted, though
  // the editor is still synchronised.
  if (m->pickState == 1)
    core.View().Delete_Bevel_Vertex();
  else if (m->pickState == 2)
    core.View().Delete_Bevel_Edge();
  core.Edit().Vertex_Edit_Sync();
  if (m->toolMode == kToolEditVertices) {
    core.Storage().Get_Layer_Totals(m->firstDXF);
    core.Dialogs().LayerEditDlg_Set_Total_PET_Edit();
    core.Dialogs().LayerEditDlg_Set_PET_Edit();
  }
}

void TCommandsPart::Cm_Edit_Reduce_Vertices() {
  if (!Cm_Gate(kCmd_Edit_Reduce_Vertices)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  tag_DXF_DATA* c = m->editChunk;
  // Outlines are edited in the bevel and outline tools, and in vertex editing only while
  // OutlinesHeld is set. A chunk with faces is refused, so meshes are not reduced here.
  const bool outlines = m->toolMode == kToolBevels || m->toolMode == kToolOutlines ||
                        (m->toolMode == kToolEditVertices && m->OutlinesHeld);
  if (!outlines || !c || !c->vertexs || !c->edges || c->faces) return;
  // The pick is dropped before points are removed, so that it cannot refer to a vertex that has
  // gone. The chunk was copied to c beforehand and is used from there.
  core.View().Cancel_Pick_Vertex();
  core.Dxf().aka_Reduce_Outline_Points(c, 0);
  m->editChunk = nullptr;
  Mark_Edited_Layer_Dirty(core);
  core.Edit().Vertex_Edit_Sync();
  core.View().Draw_Mesh();
  if (m->toolMode == kToolEditVertices) {
    core.Storage().Get_Layer_Totals(m->firstDXF);
    core.Dialogs().LayerEditDlg_Set_Total_PET_Edit();
    core.Dialogs().LayerEditDlg_Set_PET_Edit();
  }
}

void TEditPart::Mirror_Picked_Chunk(int axis) {
  tag_OBJECT_DATA* m = core.currentModel;
  // For bevels the user need not pick anything: the chunk follows from the edited layer, and its
  // first vertex is taken as the pick so that the test below passes. An empty chunk gives a null
  // vertex and nothing is mirrored.
  if (m->toolMode == kToolBevels && axis < 2) {
    m->pickTool = 1;
    m->pickState = 1;
    m->editChunk = m->editLayer == m->bevelLayerU ? m->bevelDXF[0] : m->bevelDXF[1];
    m->pickedVertex = m->editChunk && m->editChunk->vertexCount ? Get_Vertex(m->editChunk->vertexs, 0) : nullptr;
    VertexEdit().pickedIndex = 0;
  }
  tag_DXF_DATA* c = m->editChunk;
  if (m->pickTool == 1 && m->pickState && c && m->pickedVertex) {
    // The centre is copied before the loop, because the picked vertex is itself one of those
    // rewritten.
    const double centre = axis == 0 ? m->pickedVertex->x : axis == 1 ? m->pickedVertex->y : m->pickedVertex->z;
    const bool aboutZero = m->toolMode == kToolBevels;
    for (int i = 0; i < c->vertexCount; ++i) {
      tag_FVECTOR* v = Get_Vertex(c->vertexs, i);
      if (!v) continue;
      double& x = axis == 0 ? v->x : axis == 1 ? v->y : v->z;
      // With the centre at 10, a vertex at 13 goes to 7 and the picked vertex stays at 10. A bevel
      // is mirrored about zero instead, so 13 goes to -13.
      x = aboutZero ? -x : centre - (x - centre);
    }
    // The normals get the same mirror: a factor of -1 on the chosen axis and 1 on the other two.
    double f[3] = {1, 1, 1};
    f[axis] = -1;
    Scale_Face_Normals(c, f);
    m->pickTool = 1;
    core.Dialogs().LayerEditDlg_SetTypeEdit();
    m->pickState = 1;
    Mark_Edited_Layer_Dirty(core);
    Vertex_Edit_Sync();
    core.View().Render_View();
    core.Dialogs().LayerEditDlg_ShowEditPointValues();
  }
}

void TCommandsPart::Cm_Edit_Mirror_Image_Flip_X() {
  if (!Cm_Gate(kCmd_Edit_Mirror_Image_Flip_X) || !core.currentModel->toolMode) return;
  core.Edit().Mirror_Picked_Chunk(0);
  core.SetCursor_WindowDefault();
}

void TCommandsPart::Cm_Edit_Mirror_Image_Flip_Y() {
  if (!Cm_Gate(kCmd_Edit_Mirror_Image_Flip_Y) || !core.currentModel->toolMode) return;
  core.Edit().Mirror_Picked_Chunk(1);
  core.SetCursor_WindowDefault();
}

void TCommandsPart::Cm_Edit_Mirror_Image_Flip_Z() {
  // Z is open to vertex editing alone, while X and Y also work in other tool modes such as bevels.
  if (!Cm_Gate(kCmd_Edit_Mirror_Image_Flip_Z) || core.currentModel->toolMode != kToolEditVertices) return;
  tag_OBJECT_DATA* m = core.currentModel;
  if (m->pickTool != 1 || !m->pickState || !m->editChunk) return;
  core.Edit().Mirror_Picked_Chunk(2);
  core.SetCursor_WindowDefault();
}

// ---- undo ----------------------------------------------------------------------------------------

void TEditPart::Vertex_Undo_Done() {
  tag_OBJECT_DATA* m = core.currentModel;
  // Shared ending of the three undo commands. It also takes back the busy cursor they set, so each
  // must reach it once its own checks have passed.
  Vertex_Edit_Sync();
  core.View().Draw_Mesh();
  if (m->pickState)
    core.Dialogs().LayerEditDlg_ShowEditPointValues();
  else
    core.Dialogs().LayerEditDlg_ClearEditPointValues();
  core.SetCursor_ScreenDefault();
}

void TCommandsPart::Cm_Undo_Selected_Vertices() {
  if (!Cm_Gate(kCmd_Undo_Selected_Vertices)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  tag_DXF_DATA* c = m->editChunk;
  if (!m->firstDXF || (m->toolMode != kToolModifyQuads && m->toolMode != kToolEditVertices) || !c || !c->vertexs ||
      !c->undoVertexs || !m->pickState)
    return;
  core.SetCursor_ScreenBusy();
  // The index is checked against both arrays, so a vertex added after the undo records were made
  // has no record and stays where it is.
  auto restore = [&](int i) {
    tag_FVECTOR* v = Vertex_Or_Null(c, i);
    const tag_FVECTOR* u = i >= 0 && i < c->undoVertexCount ? Get_Vertex(c->undoVertexs, i) : nullptr;
    if (v && u) v->x = u->x, v->y = u->y, v->z = u->z;
  };
  if (m->groupPicked && m->pointMarkers) {
    // The marker array and the vertex array may differ in length, so the loop stops at the
    // shorter.
    const int n = std::min(c->vertexCount, m->pointMarkerCount);
    for (int i = 0; i < n; ++i)
      if (m->pointMarkers[i].selected) restore(i);
    core.Edit().Restore_Undo_Faces(c, true);
  } else {
    // With no group, only the position of the single picked vertex is restored.
    restore(core.Edit().VertexEdit().pickedIndex);
  }
  Mark_Edited_Layer_Dirty(core);
  core.Edit().Vertex_Undo_Done();
}

void TCommandsPart::Cm_Undo_Vertices_On_Layer() {
  if (!Cm_Gate(kCmd_Undo_Vertices_On_Layer)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->firstDXF || (m->toolMode != kToolModifyQuads && m->toolMode != kToolEditVertices)) return;
  core.SetCursor_ScreenBusy();
  For_Layer_Chunks(m, m->editLayer, [&](tag_DXF_DATA* c) { Restore_Chunk_From_Undo(core, c); });
  Mark_Edited_Layer_Dirty(core);
  core.Edit().Vertex_Undo_Done();
}

void TCommandsPart::Cm_Undo_Vertices_On_All_Layers() {
  if (!Cm_Gate(kCmd_Undo_Vertices_On_All_Layers)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->firstDXF || (m->toolMode != kToolModifyQuads && m->toolMode != kToolEditVertices)) return;
  core.SetCursor_ScreenBusy();
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
    // Chunks with nothing to restore are skipped before their layer is marked, so untouched layers
    // keep their lists.
    if (!c->vertexs || !c->undoVertexs) continue;
    Restore_Chunk_From_Undo(core, c);
    // Each chunk marks its own layer here, as Mark_Edited_Layer_Dirty would reach only the edited
    // one.
    if (c->layer) c->layer->listDirty = 1;
  }
  m->displayListsDirty = 2;
  core.Edit().Vertex_Undo_Done();
}

// ---- page hooks ----------------------------------------------------------------------------------

void TEditPart::Add_Triangle_DoOkay(int) {
  if (Add_Triangle_State(core)) Do_Add_Triangle();
}

// Nothing needs undoing here: corners not yet made into a triangle are dropped by
// Add_Triangle_DoLeave.
void TEditPart::Add_Triangle_DoCancel() {}

void TEditPart::Add_Triangle_DoLeave(int weld) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!Add_Triangle_State(core)) return;
  core.View().Cancel_Pick_Vertex();
  m->pickVertexCount = 0;
  for (tag_DXF_DATA*& c : VertexEdit().cornerChunk) c = nullptr;
  // Leaving tool 5 ends the step, and it happens before the weld so that the restart does not find
  // the step still running.
  m->pickTool = 1;
  if (weld) core.Commands().Cm_Edit_Weld_Verts();
  Return_To_Pick_Tool(core, 1);
  Vertex_Edit_Redraw();
  core.SetCursor_WindowDefault();
}

void TEditPart::Add_Triangle_Undo() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!Add_Triangle_State(core) || m->pickVertexCount <= 0) return;
  // With 3 corners the last index is 2 and the count falls to 2. The limit of 3 keeps the index in
  // range should the count ever be higher.
  const int last = std::min(m->pickVertexCount, 3) - 1;
  VertexEdit().cornerChunk[last] = nullptr;
  --m->pickVertexCount;
  Vertex_Edit_Redraw_Tool();
  core.Dialogs().AddTriangleDlg_UpdateMenuItems();
}

void TEditPart::Add_Triangle_Flip() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!Add_Triangle_State(core) || m->pickVertexCount <= 2) return;
  // Corners A, B, C become A, C, B, which turns the triangle to face the other way. It needs all
  // three corners.
  std::swap(m->addTrianglePoints[1], m->addTrianglePoints[2]);
  Vertex_Edit_Redraw_Tool();
  core.Dialogs().AddTriangleDlg_UpdateMenuItems();
}

void TEditPart::Vertex_Slide_DoOkay(int) {
  if (Slide_Active(core)) Do_Slide_Vertex();
}

// This puts the vertices back but leaves the step running, so Vertex_Slide_DoLeave must follow to
// end it.
void TEditPart::Vertex_Slide_DoCancel() {
  if (!Slide_Active(core)) return;
  Undo_Vertex_Slide();
  Restore_Verts_From_PointMarkers();
}

void TEditPart::Vertex_Slide_DoLeave(int weld) {
  tag_OBJECT_DATA* m = core.currentModel;
  TVexaBase::tag_AREA_UI& a = core.AreaUi();
  if (!Slide_Active(core)) return;
  // The type is copied because it is cleared below, yet still decides whether the edge pick tool
  // comes back.
  const int type = a.edgeSlideType;
  // The step ends before the pick is dropped, so the weld that may follow is not refused.
  a.edgeSlideType = a.vertexSnapState = 0;
  VertexEdit().divideFollowUp = 0;
  m->showOtherVertices = 0;
  core.View().Cancel_Pick_Vertex();
  if (weld) core.Commands().Cm_Edit_Weld_Verts();
  if (type == 1 || type == 2) Return_To_Pick_Tool(core, 2);
  Vertex_Edit_Redraw();
  core.SetCursor_WindowDefault();
}

// Clears every trace of a pick and sets the given tool. With pickState at 0, the commands that
// work on a pick refuse until the user picks again.
void Return_To_Pick_Tool(TVexaBase& core, int tool) {
  tag_OBJECT_DATA* m = core.currentModel;
  m->pickTool = tool;
  core.AreaUi(m).vertexPickType = 0;
  m->pickedEdge = -1;
  m->pickedVertex = m->pickedVertex2 = nullptr;
  m->pickState = m->pickCount = 0;
}

// Starts only from no tool at all. If the adjustment is already running, the setup is skipped, so
// the saved positions are not overwritten; the page is opened in either case.
void TCommandsPart::Cm_Tools_Adjust_Layers_Start() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (Cm_Gate(kCmd_Tools_Adjust_Layers_Start)) {
    if (m->toolMode != kToolAdjustLayers) core.Dialogs().Close_Special_Modules();
    const TVexaBase::tag_AREA_UI& a = core.AreaUi();
    if (m->firstDXF && m->toolMode == kToolNone && !m->demActive && !a.alignMode &&
        m->triangleToolMode == kTriangleToolNone && !core.ToolCommands().keyboardExtrude && !a.polygonReduceActive) {
      core.Storage().Get_Layer_Totals(m->firstDXF);
      // A reference, so the search below writes straight to the shared field. It takes the first
      // displayed layer, or ends at null if none is displayed.
      tag_DXF_LAYER*& active = core.AreaUi().activeLayer;
      if (!active)
        for (active = m->firstLayer; active && !active->display; active = active->next) {
        }
      for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
        Adjust_Reset_Layer(l);
        // The starting position of every layer is kept for Cm_Tools_Adjust_Layers_Cancel, which
        // copies it back.
        for (int k = 0; k < 3; ++k) l->startPivot[k] = l->position[k];
      }
      core.lightsDirty = 1;
      m->toolMode = kToolAdjustLayers;
      m->editLayer = nullptr;
      core.Dialogs().LayerEditDlg_SetEditComboBoxes();
      core.Render().avatarMoveParts = 0;
      core.Render().drawJoints = 1;
      core.Edit().Adjust_Layers_Okay(0);
      core.View().aka_Init_FastProjections();
      core.View().Draw_Mesh();
    }
  }
  core.Dialogs().Open_Special_Page(1);
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Tools_Adjust_Layers_Okay() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (Cm_Gate(kCmd_Tools_Adjust_Layers_Okay) && core.Edit().Adjust_Layers_Guard()) {
    // The tool mode is cleared only after the guard has passed.
    m->toolMode = kToolNone;
    core.Dialogs().LayerEditDlg_ClearEditComboBoxes();
    core.Edit().Adjust_Layers_Okay(1);
    core.Render().drawJoints = core.Render().avatarMoveParts = 0;
    // Accepted changes can move the bounds of the model, so the extents, centre, viewpoint and
    // layer boxes are worked out anew before the view is set up again.
    core.Geometry().Calculate_dwgDXF_Min_Max();
    core.Geometry().Set_objCenterPoint();
    core.Geometry().Set_viewpoint();
    core.Geometry().SetBoundingBoxAllLayers(m->firstDXF);
    m->displayListsDirty = 1;
    m->viewSetupState = 1;
    core.View().aka_View_3D();
  }
  core.Dialogs().Open_Special_Page(1);
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Tools_Adjust_Layers_Cancel() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (Cm_Gate(kCmd_Tools_Adjust_Layers_Cancel) && core.Edit().Adjust_Layers_Guard()) {
    m->toolMode = kToolNone;
    core.Dialogs().LayerEditDlg_ClearEditComboBoxes();
    core.Render().drawJoints = core.Render().avatarMoveParts = 0;
    // Each layer is reset and then given back the position saved at the start. Adjust_Layers_Okay
    // is not called, so nothing is applied.
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
      Adjust_Reset_Layer(l);
      for (int k = 0; k < 3; ++k) l->position[k] = l->startPivot[k];
    }
    core.View().Draw_Mesh();
  }
  core.Dialogs().Open_Special_Page(1);
  core.MainForm_UpdateMenuItems();
}

// The four steps share Adjust_Layers_Step and differ only in their command id and in a number from
// 2 to 5. The gate is not tested here; the id is handed on instead.
void TCommandsPart::Cm_Tools_Pivot_Layers() { core.Edit().Adjust_Layers_Step(kCmd_Tools_Pivot_Layers, 2); }
void TCommandsPart::Cm_Tools_Move_Layers() { core.Edit().Adjust_Layers_Step(kCmd_Tools_Move_Layers, 3); }
void TCommandsPart::Cm_Tools_Rotate_Layers() { core.Edit().Adjust_Layers_Step(kCmd_Tools_Rotate_Layers, 4); }
void TCommandsPart::Cm_Tools_Scale_Layers() { core.Edit().Adjust_Layers_Step(kCmd_Tools_Scale_Layers, 5); }
