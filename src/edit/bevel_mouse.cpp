// The mouse side of polyline editing: picking an edge as its two ends, and
// drawing a chain of new points from the picked vertex with the Add Edge tool.
#include <algorithm>
#include <cmath>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "edit/edit_part.h"
#include "edit/edit_types.h"
#include "geometry/geometry_part.h"
#include "model/paged.h"
#include "model/records.h"
#include "model/storage_part.h"
#include "view/view_part.h"

namespace {
constexpr int kBevelMouseGrow = 30;
constexpr int kEdgeHitHalf = 2;

// Nearest grid line to u; a tie goes to the lower one.
double Bevel_Grid_Round(double u, double spacing) {
  // A spacing of zero, a negative one or NaN means no grid, and the value comes back unchanged.
  if (!(spacing > 0)) return u;
  // floor keeps this right below zero: u = -7 with spacing 5 lies between -10 and -5 and gives -5.
  // The tie 7.5 gives 5.
  const double lo = std::floor(u / spacing) * spacing, hi = lo + spacing;
  return u - lo > hi - u ? hi : lo;
}
}  // namespace


// Takes the second end of an edge, the first being pickedIndex from the earlier pick. The pair is
// accepted only if an edge joins the two vertices; otherwise the pick is cancelled.
void TViewPart::Find_Bevel_Edge(int x, int y) {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_DXF_DATA* c = m->editChunk;
  if (m->pickTool != 2 || m->pickState != 1 || core.AreaUi(m).edgeSlideType != 0 || !c || !c->vertexs) return;
  int left = x - kEdgeHitHalf, top = y - kEdgeHitHalf, right = x + kEdgeHitHalf, bottom = y + kEdgeHitHalf;
  if (m->dragBoxState) {
    left = std::min(m->dragBoxX1, m->dragBoxX2) - kEdgeHitHalf;
    right = std::max(m->dragBoxX1, m->dragBoxX2) + kEdgeHitHalf;
    top = std::min(m->dragBoxY1, m->dragBoxY2) - kEdgeHitHalf;
    bottom = std::max(m->dragBoxY1, m->dragBoxY2) + kEdgeHitHalf;
  }
  tag_VERTEX_EDIT& e = core.Edit().VertexEdit();
  const int first = e.pickedIndex;
  const TVertexProjector projector(core, m->openGLViewShown != 0);
  int second = -1;
  // Stops at the first vertex inside the box, so the lowest index wins and not the nearest one.
  for (int i = 0; i < c->vertexCount && second < 0; ++i) {
    if (i == first) continue;
    tag_FVECTOR* v = Get_Vertex(c->vertexs, i);
    if (!v) continue;
    tag_SVECTOR s{};
    projector.Project(v, s);
    if (s.sx > left && s.sx < right && s.sy > top && s.sy < bottom && s.ty > 0) second = i;
  }
  // A click on empty space keeps the first end picked, ready for another try.
  if (second < 0) return;
  e.pickedIndex2 = second;
  m->pickedVertex2 = Get_Vertex(c->vertexs, second);
  if (m->pointMarkers && second < m->pointMarkerCount) m->pointMarkers[second].selected = 1;
  m->pickState = 2;
  int edge = -1;
  for (int i = 0; c->edges && i < c->edgeCount && edge < 0; ++i) {
    const tag_EDGE* d = Get_Edge(c->edges, i);
    // Edges are stored with a direction, but a pick may name the ends in either order.
    if ((d->startVertex == first && d->endVertex == second) || (d->startVertex == second && d->endVertex == first))
      edge = i;
  }
  if (edge >= 0) {
    m->pickedEdge = edge;
    for (int i = 0; m->edgeMarkers && i < m->edgeMarkerCount; ++i) m->edgeMarkers[i] = 0;
    if (m->edgeMarkers && edge < m->edgeMarkerCount) m->edgeMarkers[edge] = 1;
  } else {
    // Two vertices with no edge between them are no edge pick.
    m->pickState = 1;
    Cancel_Pick_Vertex();
  }
  core.Edit().Show_Pick_Count();
  core.Edit().Vertex_Edit_Redraw();
}

// Works on an open polyline only, and adds one point next to the picked vertex. Edges join
// neighbouring indexes, so the place in the vertex array decides the place in the chain.
void TViewPart::Add_Bevel_Edge(int x, int y) {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_DXF_DATA* c = m->editChunk;
  core.errorCount = core.viewAbort = 0;
  if (m->pickTool != 4 || m->pickState != 1 || !m->pickedVertex || !c || !c->vertexs || c->faces ||
      !m->currentCamera || c->vertexCount < 1)
    return;
  const int V = c->vertexCount, E = c->edgeCount;
  if (E > 1) {
    const tag_EDGE* last = Get_Edge(c->edges, E - 1);
    // A last edge touching vertex 0 means a closed outline, such as 3-0 in a square, and an edge
    // count other than V - 1 is no simple chain. Both are refused.
    if (!last || last->startVertex == 0 || last->endVertex == 0 || E != V - 1) return;
  }
  // The index is taken before the pick is cancelled; from here on the vertex is known by index and
  // not through pickedVertex.
  const int at = core.Storage().Vertex_Position(c, m->pickedVertex);
  if (at < 0) return;
  Cancel_Pick_Vertex();
  // With four vertices, a pick on 3 appends at index 4, a pick on 0 prepends at 0, and a pick on 1
  // inserts at 2. A lone vertex is extended at its end.
  enum { kPrepend, kInsert, kAppend } where = V == 1 || at == V - 1 ? kAppend : at == 0 ? kPrepend : kInsert;
  const int index = where == kAppend ? V : where == kPrepend ? 0 : at + 1;
  // Prepending moves the picked vertex up from 0 to 1; in the other cases it keeps its index.
  const int atNow = where == kPrepend ? 1 : at;

  // Room for the new edge first, so that a failure leaves no orphan vertex.
  if (!c->edges) {
    // The count tells Alloc_Edges how many slots to make; it returns to 0 because no edge is in
    // use yet.
    c->edgeCount = kBevelMouseGrow;
    core.Storage().Alloc_Edges(c);
    c->edgeCount = 0;
  } else if (c->edgeCount >= c->edgeSize) {
    core.Storage().Expand_Edges(c, kBevelMouseGrow);
  }
  if (core.errorCount || !c->edges || c->edgeCount >= c->edgeSize) {
    core.errorCount = 0;
    return;
  }
  if (!core.Storage().Insert_Vertex(c, index, kBevelMouseGrow)) {
    core.errorCount = 0;
    return;
  }
  tag_EDGE* added = Get_Edge(c->edges, c->edgeCount);
  ++c->edgeCount;
  // The new edge joins the last two indexes wherever the point went in: a chain grown to five
  // vertices gets edge 3-4.
  added->startVertex = c->vertexCount - 2;
  added->endVertex = c->vertexCount - 1;

  // Both pointers are fetched after the insertion, since it can shift the vertices.
  tag_FVECTOR* p = Get_Vertex(c->vertexs, atNow);
  tag_FVECTOR* n = Get_Vertex(c->vertexs, index);
  const tag_VIEW_SCALE* grid = m->currentViewScale;
  if (grid && grid->snapToGrid && grid->scaleX != 0 && grid->scaleY != 0) {
    const double distance = m->currentCamera->cameraDistance;
    // The click is scaled to model units at the camera distance and measured from the projected
    // grid origin, rounded there, then moved to the real grid origin. Screen y grows downward, so
    // v subtracts the other way round.
    const double u = (x - core.Geometry().viewCentreX) * distance / grid->scaleX - grid->projectedGridOrigin[0];
    const double v = (core.Geometry().viewCentreY - y) * distance / grid->scaleY - grid->projectedGridOrigin[1];
    n->x = Bevel_Grid_Round(u, grid->gridSpacing) + grid->gridOrigin[0];
    n->y = Bevel_Grid_Round(v, grid->gridSpacing) + grid->gridOrigin[1];
  } else {
    // The drag scale comes with the view matrix.
    core.Geometry().Matrix_Calculate(kCameraView);
    tag_SVECTOR s{};
    core.Geometry().Matrix_Point_Multiply(p, &s, core.Geometry().viewMatrix);
    // Without a grid the new point is the picked vertex plus the pixel distance from its screen
    // position to the click, in model units.
    n->x = p->x + (x - s.sx) * m->unitsPerPixelX;
    n->y = p->y + (s.sy - y) * m->unitsPerPixelY;
  }
  n->z = p->z;

  if (where == kPrepend && m->toolMode == kToolBevels) {
    // The new point takes the old start's place at the origin.
    const tag_FVECTOR* old = Get_Vertex(c->vertexs, 1);
    // If the old start is (0, 0) and the click gives (-5, 2), the whole chain moves by (5, -2) and
    // the new point ends at (0, 0).
    const double dx = n->x - old->x, dy = n->y - old->y;
    for (int i = 0; i < c->vertexCount; ++i) {
      tag_FVECTOR* q = Get_Vertex(c->vertexs, i);
      q->x -= dx, q->y -= dy;
    }
  } else if (where == kInsert) {
    // The steps after the new point keep their offsets.
    const double d[3] = {n->x - p->x, n->y - p->y, n->z - p->z};
    // If the picked vertex is at x = 10, the new point at 13 and the next one at 20, that next one
    // moves to 23.
    for (int i = index + 1; i < c->vertexCount; ++i) {
      tag_FVECTOR* q = Get_Vertex(c->vertexs, i);
      q->x += d[0], q->y += d[1], q->z += d[2];
    }
  }

  aka_Calculate_Projections();
  if (core.shiftHeld) {
    tag_SVECTOR s{};
    // Projected again because the prepend case may have moved the point away from the click.
    core.Geometry().Matrix_Point_Multiply(n, &s, core.Geometry().viewMatrix);
    Find_Vertex(s.sx, s.sy, 0);
  }
  core.Edit().Set_First_Find_Vertex(c, index, Get_Vertex(c->vertexs, index));
  core.Dialogs().LayerEditDlg_ShowEditPointValues();
  core.Edit().Bevel_Edit_Done(1);
}
