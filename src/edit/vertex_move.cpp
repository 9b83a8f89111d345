// Moving the picked vertex or the marked group by the work area's move
// deltas: the mouse drag, the palette's buttons and the slide all end here.
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "edit/edit_part.h"
#include "geometry/geometry_part.h"
#include "model/paged.h"
#include "render/vexaogl.h"
#include "ui/ui_part.h"
#include "view/view_part.h"

namespace {
bool Outline_Views(const tag_OBJECT_DATA* m) { return m->toolMode == kToolBevels || m->toolMode == kToolOutlines; }
// A rotation leaves residues such as 6e-17 where the exact answer is 0; these become a true zero.
double Snap_Tiny(double v) { return std::fabs(v) < 1e-6 ? 0.0 : v; }

// The nearer of the two grid lines about v; halfway goes to the lower one.
double Nearest_Grid_Line(double v, double origin, double spacing) {
  // Using floor keeps this right below the origin: with origin 0 and spacing 5, v = -3 lies
  // between -5 and 0 and goes to -5, while 7.5 is halfway and goes to 5. The spacing must be above
  // 0.
  const double e = v - origin, lower = std::floor(e / spacing) * spacing, upper = lower + spacing;
  return origin + (e - lower > upper - e ? upper : lower);
}
}  // namespace

void TEditPart::Start_Move_Vertex() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (m->pickTool != 3) {
    m->pickTool = 3;
    core.SetCursor_WindowDefault();
  }
  // Set before the sync, which hands the edited chunk to the renderer's copy only while pickState
  // is nonzero.
  m->pickState = 1;
  // The drag scale (model units per pixel) comes with the view matrix.
  core.Geometry().Matrix_Calculate(kCameraView);
  Vertex_Edit_Sync();
}

void TEditPart::Adjust_Translation_Deltas(double& dx, double& dy, double& dz) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!core.Ui().worldAxes || Outline_Views(m)) return;
  core.Geometry().Matrix_Calculate(kCameraView);
  const double(&M)[4][4] = core.Geometry().viewRotationMatrix;
  // All three results are worked out before any is stored, because dx, dy and dz are both input
  // and output.
  const double x = dx * M[0][0] + dy * M[1][0] + dz * M[2][0];
  const double y = dx * M[0][1] + dy * M[1][1] + dz * M[2][1];
  const double z = dx * M[0][2] + dy * M[1][2] + dz * M[2][2];
  dx = Snap_Tiny(x), dy = Snap_Tiny(y), dz = Snap_Tiny(z);
}

// When the rotation applies, the rotated values replace the move deltas in the model record, which
// from then on are along the model's axes. A marked group takes precedence over the picked vertex.
void TEditPart::Add_Move_Distance_To_Vertex(bool viewAxes) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (viewAxes && !Outline_Views(m) && core.Ui().worldAxes) Adjust_Translation_Deltas(m->moveDeltaX, m->moveDeltaY, m->moveDeltaZ);
  const double d[3] = {m->moveDeltaX, m->moveDeltaY, m->moveDeltaZ};
  tag_DXF_DATA* c = m->editChunk;
  if (m->groupPicked && m->pointMarkers && c) {
    // The marker array can be longer than the chunk's vertex list, since it is allocated by
    // vertexSize and reused for smaller chunks.
    const int n = std::min(c->vertexCount, m->pointMarkerCount);
    for (int i = 0; i < n; ++i) {
      if (!m->pointMarkers[i].selected) continue;
      if (tag_FVECTOR* v = Get_Vertex(c->vertexs, i)) v->x += d[0], v->y += d[1], v->z += d[2];
    }
  } else if (m->pickedVertex) {
    m->pickedVertex->x += d[0], m->pickedVertex->y += d[1], m->pickedVertex->z += d[2];
  }
}

void TViewPart::Update_Move_Vertex() {
  core.Edit().Move_Vertex_By_Deltas(true);
}

void TEditPart::Move_Vertex_By_Deltas(bool viewAxes) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (m->moveDeltaX == 0 && m->moveDeltaY == 0 && m->moveDeltaZ == 0) return;
  if (!m->openGLViewShown) core.View().aka_Blit_back2main();
  Add_Move_Distance_To_Vertex(viewAxes);
  Vertex_Edit_Redraw_Moved();
  core.Dialogs().LayerEditDlg_ShowEditPointValues();
}

void TEditPart::Vertex_Edit_Redraw_Moved() {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_DXF_DATA* c = m->editChunk;
  tag_DXF_LAYER* layer = m->editLayer;
  // What Add_Move_Distance_To_Vertex moved: the marked group, or the picked vertex.
  std::vector<int> moved;
  if (c && m->groupPicked && m->pointMarkers) {
    const int n = std::min(c->vertexCount, m->pointMarkerCount);
    for (int i = 0; i < n; ++i)
      if (m->pointMarkers[i].selected) moved.push_back(i);
  } else if (c && m->pickedVertex) {
    // The index counts only if it still leads to the picked vertex itself; otherwise the list
    // stays empty and the full redraw below is used.
    const int i = VertexEdit().pickedIndex;
    if (i >= 0 && i < c->vertexCount && Get_Vertex(c->vertexs, i) == m->pickedVertex) moved.push_back(i);
  }
  // The tests run from left to right, so layer and vexaogl are known to be non-null before they
  // are used, and the renderer is told of the move only when everything else allows the quick
  // update.
  if (!layer || !c || c->layer != layer || moved.empty() || !m->openGLViewShown || !vexaogl ||
      layer->listDirty == 1 || !vexaogl->Note_Vertices_Moved(layer, c, moved))
    return Vertex_Edit_Redraw();
  layer->listDirty = 3;
  // A value of 1 is left alone so that this smaller update does not replace it.
  if (m->displayListsDirty != 1) m->displayListsDirty = 2;
  Vertex_Edit_Sync();
  core.View().Draw_Mesh();
}

// Cancel_Pick_Vertex must call this before it clears pickedVertex, as without a picked vertex it
// returns at once and nothing is snapped.
void TViewPart::Stop_Move_Vertex() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->pickState || !m->pickedVertex) return;
  if (m->pickTool != 3) m->pickTool = 1;
  const tag_VIEW_SCALE* grid = m->currentViewScale;
  if (grid && grid->snapToGrid && m->toolMode != kToolNone && grid->gridSpacing > 0) {
    tag_FVECTOR* p = m->pickedVertex;
    // The offset is measured at the picked vertex, and a marked group moves by the same amount and
    // keeps its shape. With spacing 5 and origin 0, a picked x of 12 gives a delta of -2.
    m->moveDeltaX = Nearest_Grid_Line(p->x, grid->gridOrigin[0], grid->gridSpacing) - p->x;
    m->moveDeltaY = Nearest_Grid_Line(p->y, grid->gridOrigin[1], grid->gridSpacing) - p->y;
    m->moveDeltaZ = 0;
    if (m->moveDeltaX != 0 || m->moveDeltaY != 0) {
      // Grid offsets are along the model's axes already.
      core.Edit().Add_Move_Distance_To_Vertex(false);
      core.Dialogs().LayerEditDlg_ShowEditPointValues();
    }
  }
  tag_DXF_DATA* c = m->editChunk;
  if (m->toolMode == kToolBevels && c && c->vertexCount > 0) {
    // A bevel profile always starts at the origin.
    const tag_FVECTOR* first = Get_Vertex(c->vertexs, 0);
    // Copied first because the loop moves vertex 0 before the others; read through the pointer,
    // the offset would be 0 from the second vertex on.
    const double ox = first->x, oy = first->y;
    if (ox != 0 || oy != 0) {
      for (int i = 0; i < c->vertexCount; ++i)
        if (tag_FVECTOR* v = Get_Vertex(c->vertexs, i)) v->x -= ox, v->y -= oy;
      aka_Calculate_Projections();
    }
  }
  if (m->toolMode == kToolNone) core.Geometry().Calculate_dwgDXF_Min_Max();
  // A bevel profile shifted back moved every vertex of its chunk.
  if (m->toolMode == kToolBevels)
    core.Edit().Vertex_Edit_Redraw();
  else
    core.Edit().Vertex_Edit_Redraw_Moved();
  core.SetCursor_WindowDefault();
}
