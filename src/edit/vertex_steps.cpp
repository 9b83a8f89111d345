// The vertex tools that preview a change before it is kept: sliding along
// an edge's line, snapping onto another vertex, and scaling or turning the
// marked group. Each saved the chunk's positions in the point markers when
// it started, so Cancel puts everything back.
#include <cmath>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "edit/edit_part.h"
#include "edit/edit_settings.h"
#include "edit/vertex_tools.h"
#include "geometry/corner_values.h"
#include "geometry/geometry_part.h"
#include "model/chunk_walks.h"
#include "model/records.h"
#include "model/paged.h"
#include "view/view_part.h"

namespace {
// The gate the snap steps pass first: the model must hold at least one chunk and demActive must be
// off. The tool test is a closed range, so it leans on the order of the tool constants; one
// inserted between the two ends is let in as well.
bool Vertex_Step_Mode(const tag_OBJECT_DATA* m) {
  return m->firstDXF && !m->demActive && m->toolMode >= kToolEditVertices && m->toolMode <= kToolOutlines;
}

// The group's turn R = Ry · Rx · Rz and T(+c) · R · T(−c) about its centre,
// built here so that they need no open view.
void Group_Rotation(const tag_OBJECT_DATA* m, double r[4][4], double full[4][4]) {
  // Points count as columns here, so the factor on the right acts first: Rz, then Rx, then Ry. The
  // scratch matrix t serves twice, first for Rx · Rz and then for R · T(−c). r is handed back
  // beside full because normals need the bare turn, while positions need the translations too.
  double rx[4][4], ry[4][4], rz[4][4], t[4][4], a[4][4], b[4][4];
  const double* g = m->groupRotateAngles;
  const double* k = m->groupRotateCentre;
  TGeometryPart::Init_Set_Matrix_Rotate_X(rx, g[0], kRotateStandard);
  TGeometryPart::Init_Set_Matrix_Rotate_Y(ry, g[1], kRotateStandard);
  TGeometryPart::Init_Set_Matrix_Rotate_Z(rz, g[2], kRotateStandard);
  TGeometryPart::Matrix_Multiply(t, rx, rz);
  TGeometryPart::Matrix_Multiply(r, ry, t);
  TGeometryPart::Init_Set_Matrix_Translate(a, k[0], k[1], k[2]);
  TGeometryPart::Init_Set_Matrix_Translate(b, -k[0], -k[1], -k[2]);
  TGeometryPart::Matrix_Multiply(t, r, b);
  TGeometryPart::Matrix_Multiply(full, a, t);
}

// The edited chunk's faces whose corners all belong to the group (the
// picked vertex, the step's fixed point, counts): those the step moved whole.
std::vector<char> Group_Faces(const tag_OBJECT_DATA* m) {
  const tag_DXF_DATA* c = m->editChunk;
  // An empty result means the faces can't be judged, and both callers test for it before they
  // touch a normal. The markers must cover the whole chunk, since inGroup indexes them by vertex
  // number.
  if (!c || !c->faces || !m->pointMarkers || c->vertexCount > m->pointMarkerCount) return {};
  auto inGroup = [&](int k) {
    return k >= 0 && k < c->vertexCount && (m->pointMarkers[k].selected || Get_Vertex(c->vertexs, k) == m->pickedVertex);
  };
  // One flag per face, 0 until proved otherwise. With vertices 1, 2 and 3 marked, face (1, 2, 3)
  // gets 1 and face (2, 3, 4) stays 0 because of its last corner.
  std::vector<char> taken(size_t(c->faceCount), 0);
  for (int i = 0; i < c->faceCount; ++i)
    if (const tag_CONNECT* face = Get_Connect(c->faces, i))
      taken[size_t(i)] = inGroup(face->verts[0]) && inGroup(face->verts[1]) && inGroup(face->verts[2]);
  return taken;
}

// The dividing vertex slid along the divided side holds what the side
// holds at its new place: in each face it is a corner of, its values run
// on from the side's end in that face through the values it held where it
// was divided.
void Slid_Division_Values(TEditPart& edit, const tag_VERTEX_EDIT& e) {
  tag_DXF_DATA* c = e.slideChunk;
  const int k = e.slideIndex;
  // Without per-corner values there is nothing to carry along, so the slide ends here with no undo
  // copy made.
  if (!c || !c->faces || !Has_Face_Extras(c->faces) || k < 0 || k >= c->vertexCount) return;
  const tag_FVECTOR* p = Get_Vertex(c->vertexs, k);
  bool kept = false;
  for (int i = 0; i < c->faceCount; ++i) {
    const tag_CONNECT* f = Get_Connect(c->faces, i);
    // at becomes the corner that is the dividing vertex, end the corner at an end of the divided
    // side. A face that lacks either is passed over and keeps its values.
    int at = -1, end = -1;
    for (int s = 0; s < 3; ++s) {
      if (f->verts[s] == k) at = s;
      if (f->verts[s] == e.slideFromIndex || f->verts[s] == e.slideToIndex) end = s;
    }
    if (at < 0 || end < 0 || f->verts[end] < 0 || f->verts[end] >= c->vertexCount) continue;
    const tag_FVECTOR* q = Get_Vertex(c->vertexs, f->verts[end]);
    // Where the vertex now lies along the line from that end through where it was.
    const double was[3] = {e.slideStart[0] - q->x, e.slideStart[1] - q->y, e.slideStart[2] - q->z};
    const double now[3] = {p->x - q->x, p->y - q->y, p->z - q->z};
    const double length = was[0] * was[0] + was[1] * was[1] + was[2] * was[2];
    // If the vertex was divided off exactly at that end, there is no direction to measure along
    // and the quotient below would divide by zero.
    if (!(length > 0)) continue;
    // The new place is projected on the old offset: 0 is the side's end, 1 the place of the
    // division. With the end at x = 0, the old place at 4 and the new one at 6, t = 24 / 16 = 1.5
    // and the end's weight is −0.5, so a value of 0 at the end and 0.4 at the division becomes
    // 0.6.
    const double t = (now[0] * was[0] + now[1] * was[1] + now[2] * was[2]) / length;
    // The faces are kept for undo once, just before the first of them changes; a slide that
    // changes no face keeps nothing.
    if (!kept) edit.Keep_Undo_Faces(c), kept = true;
    tag_FACE_EXTRA x = Face_Extra(c->faces, i);
    // The blend reads from this copy, since x holds the corner that is being overwritten.
    const tag_FACE_EXTRA from = x;
    double w[3] = {0, 0, 0};
    w[at] = t, w[end] = 1 - t;
    Blend_Corner(from, w, &x, at);
    if (!Face_Extra_Put(c->faces, i, x)) return;
  }
}
}  // namespace

// ---- slide ---------------------------------------------------------------------------------------

void TEditPart::Update_Vertex_Slide(double d) {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_VERTEX_EDIT& e = VertexEdit();
  const int type = core.AreaUi(m).edgeSlideType;
  // The length is a divisor further down, and the negated test turns away a NaN as well as zero.
  if (!type || d == 0 || !(e.slideLineLength > 0)) return;
  // Both bounds are strict, so the vertex never lands on an end. On a line of length 10 at
  // distance 4, a step of −4 is refused, and with type 2 a step of 6 is refused too, while 5 takes
  // it to 9. Other types have no upper bound. A refused step changes nothing, not even
  // slideDistance.
  if (d < 0 && !(e.slideDistance + d > 0)) return;
  if (d > 0 && type == 2 && !(e.slideLineLength > e.slideDistance + d)) return;
  e.slideDistance += d;
  // The direction is scaled by the share of the line travelled: direction (10, 0, 0), length 10
  // and a step of 2 give f = 0.2 and a move of 2 along x.
  const double f = d / e.slideLineLength;
  m->moveDeltaX = e.slideDirection[0] * f;
  m->moveDeltaY = e.slideDirection[1] * f;
  m->moveDeltaZ = e.slideDirection[2] * f;
  // The step is along the edge's own line, whatever the view-axes switch says.
  Move_Vertex_By_Deltas(false);
}

void TEditPart::Undo_Vertex_Slide() {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_VERTEX_EDIT& e = VertexEdit();
  if (!core.AreaUi(m).edgeSlideType || !e.slideChunk) return;
  tag_FVECTOR* v = e.slideIndex >= 0 && e.slideIndex < e.slideChunk->vertexCount
                       ? Get_Vertex(e.slideChunk->vertexs, e.slideIndex)
                       : nullptr;
  if (!v) return;
  // The way back is one more move by deltas, start minus present: from x = 5 to a start at x = 2
  // the delta is −3.
  m->moveDeltaX = e.slideStart[0] - v->x;
  m->moveDeltaY = e.slideStart[1] - v->y;
  m->moveDeltaZ = e.slideStart[2] - v->z;
  // Back at the start, later steps are bounded from there.
  e.slideDistance = e.slideStartDistance;
  Move_Vertex_By_Deltas(false);
  Vertex_Edit_Redraw();
}

void TEditPart::Do_Slide_Vertex() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!core.AreaUi(m).edgeSlideType || !m->pointMarkers) return;
  // Type 2 is the slide of a vertex that divides a side, and only there do the faces' corner
  // values have to follow. This runs at the end of the slide, not at each step, because it
  // measures from slideStart to the final place in one go.
  if (core.AreaUi(m).edgeSlideType == 2) Slid_Division_Values(*this, VertexEdit());
  core.View().aka_Calculate_Projections();
  Vertex_Edit_Redraw();
  Reset_Find_Vertex();
}

// ---- snap ----------------------------------------------------------------------------------------

void TViewPart::Find_Snap_Vertex(int x, int y) {
  // A pixel is turned into a snap target here: the chunks are searched for a vertex under it, the
  // target is stored in the model, and Do_Snap_Vertex then moves the picked vertex there.
  tag_OBJECT_DATA* m = core.currentModel;
  const bool openGL = Pick_Layer_Under(core, x, y);
  if (openGL && !m->pickLayer) return;
  const TVertexProjector projector(core, openGL);
  bool found = false;
  auto search = [&](tag_DXF_DATA* c) {
    // The test of found makes the remaining calls do nothing, as the walk over a layer's chunks is
    // not told to stop. Chunks of an unselected block are left out.
    if (found || !c->vertexs || !c->layer || (c->block && !c->block->selected)) return;
    if (openGL && (!c->layer->display || c->layer != m->pickLayer)) return;
    for (int i = 0; i < c->vertexCount && !found; ++i) {
      tag_FVECTOR* v = Get_Vertex(c->vertexs, i);
      // A cheap rejection before the full projection; its box is the same one the exact test below
      // uses.
      if (!v || projector.Surely_Outside(v, x - 2, y - 2, x + 2, y + 2)) continue;
      tag_SVECTOR s{};
      projector.Project(v, s);
      // The box is open on all sides: a click at x = 100 takes projected values strictly between
      // 98 and 102. The first vertex that fits wins, not the nearest one.
      if (s.sx > x - 2 && s.sx < x + 2 && s.sy > y - 2 && s.sy < y + 2 && s.ty > 0) {
        m->snapTarget.x = v->x, m->snapTarget.y = v->y, m->snapTarget.z = v->z;
        found = true;
      }
    }
  };
  if (openGL)
    For_Layer_Chunks(m, m->pickLayer, search);
  else
    for (tag_DXF_DATA* c = m->firstDXF; c && !found; c = c->next) search(c);
  // With snapAnywhere on, a miss in the OpenGL view falls back to the picked point itself, so the
  // target need not be a vertex.
  if (!found && openGL && core.set.edit.snapAnywhere && m->pickLayer) {
    m->snapTarget.x = m->pickPoint[0], m->snapTarget.y = m->pickPoint[1], m->snapTarget.z = m->pickPoint[2];
    found = true;
  }
  if (!found) return;
  // State 2 says that a target is held. It has to be set before the call, because Do_Snap_Vertex
  // turns back below 2.
  core.AreaUi(m).vertexSnapState = 2;
  core.Edit().Do_Snap_Vertex();
}

void TEditPart::Do_Snap_Vertex() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!Vertex_Step_Mode(m) || core.AreaUi(m).vertexSnapState < 2 || !m->pickedVertex) return;
  tag_FVECTOR* p = m->pickedVertex;
  const tag_FVECTOR& t = m->snapTarget;
  // The offset is taken before the picked vertex moves; afterwards it would be zero and the group
  // would stay behind.
  const double d[3] = {t.x - p->x, t.y - p->y, t.z - p->z};
  p->x = t.x, p->y = t.y, p->z = t.z;
  tag_DXF_DATA* c = m->editChunk;
  if (m->groupPicked && m->pointMarkers && c) {
    const int n = std::min(c->vertexCount, m->pointMarkerCount);
    for (int i = 0; i < n; ++i) {
      tag_FVECTOR* v = Get_Vertex(c->vertexs, i);
      // The picked vertex is already at the target, and adding the offset again would carry it
      // past.
      if (!v || v == p || !m->pointMarkers[i].selected) continue;
      // Picked vertex at x = 1, target at x = 5, marked vertex at x = 2: with the relative
      // position kept the marked one goes to 6, otherwise it falls on the target at 5.
      if (core.set.edit.snapKeepRelativePosition)
        v->x += d[0], v->y += d[1], v->z += d[2];
      else
        v->x = t.x, v->y = t.y, v->z = t.z;
    }
  }
  Vertex_Edit_Redraw();
}

void TEditPart::Vertex_Snap_DoOkay(int) {
  tag_OBJECT_DATA* m = core.currentModel;
  // The positions were written by Do_Snap_Vertex, so accepting only has to renew the projections,
  // and only if a target was ever held.
  if (!Vertex_Step_Mode(m) || core.AreaUi(m).vertexSnapState < 2) return;
  core.View().aka_Calculate_Projections();
  Vertex_Edit_Redraw();
  Reset_Find_Vertex();
}

void TEditPart::Vertex_Snap_DoCancel() {
  tag_OBJECT_DATA* m = core.currentModel;
  // Any state but 0 will do here, so a snap still waiting for its target can be cancelled too. The
  // state itself is left for Vertex_Snap_DoLeave to clear.
  if (!Vertex_Step_Mode(m) || !core.AreaUi(m).vertexSnapState) return;
  Restore_Verts_From_PointMarkers();
}

void TEditPart::Vertex_Snap_DoLeave(int weld) {
  tag_OBJECT_DATA* m = core.currentModel;
  TVexaBase::tag_AREA_UI& a = core.AreaUi(m);
  if (!Vertex_Step_Mode(m) || !a.vertexSnapState) return;
  tag_VERTEX_EDIT& e = VertexEdit();
  // Read out before it is cleared, so the follow-up happens once and can't leak into a later snap.
  const int followUp = e.divideFollowUp;
  e.divideFollowUp = 0;
  a.edgeSlideType = a.vertexSnapState = 0;
  m->showOtherVertices = 0;
  // The slide and snap states are down by now, so the weld command runs with neither step active.
  if (weld) core.Commands().Cm_Edit_Weld_Verts();
  if (followUp == 2) Return_To_Pick_Tool(core, 2);
  Vertex_Edit_Redraw();
  core.SetCursor_WindowDefault();
}

// ---- group scale and rotation ------------------------------------------------------------------

void TEditPart::Scale_Verts_DoScale() {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_DXF_DATA* c = m->editChunk;
  if (!m->pointMarkers || !c || !core.AreaUi(m).scaleGroupOn || !m->pickedVertex ||
      c->vertexCount > m->pointMarkerCount)
    return;
  const double* f = core.AreaUi(m).groupScaleFactors;
  // The centre is the picked vertex, which the loop skips and which therefore stays where it is.
  const double C[3] = {m->pickedVertex->x, m->pickedVertex->y, m->pickedVertex->z};
  for (int i = 0; i < c->vertexCount; ++i) {
    tag_FVECTOR* v = Get_Vertex(c->vertexs, i);
    const tag_POINT_MARKER& p = m->pointMarkers[i];
    if (!v || v == m->pickedVertex || !p.selected) continue;
    // Each call starts from the saved position, not the present one, so successive previews don't
    // multiply. Centre 1, saved 3 and factor 2 give 5; setting the factor back to 1 gives 3 again.
    v->x = (p.saved[0] - C[0]) * f[0] + C[0];
    v->y = (p.saved[1] - C[1]) * f[1] + C[1];
    v->z = (p.saved[2] - C[2]) * f[2] + C[2];
  }
  core.View().aka_Calculate_Projections();
  Vertex_Edit_Redraw();
}

void TEditPart::Rotate_Verts_DoRotation() {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_DXF_DATA* c = m->editChunk;
  if (!m->pointMarkers || !c || !core.AreaUi(m).rotateGroupOn || c->vertexCount > m->pointMarkerCount) return;
  double r[4][4], full[4][4];
  Group_Rotation(m, r, full);
  for (int i = 0; i < c->vertexCount; ++i) {
    tag_FVECTOR* v = Get_Vertex(c->vertexs, i);
    const tag_POINT_MARKER& p = m->pointMarkers[i];
    // Here the picked vertex is not skipped: the centre is groupRotateCentre, so it turns with the
    // rest if it is marked.
    if (!v || !p.selected) continue;
    double out[3];
    for (int j = 0; j < 3; ++j) {
      out[j] = full[j][0] * p.saved[0] + full[j][1] * p.saved[1] + full[j][2] * p.saved[2] + full[j][3];
      // Rounding leaves tiny remnants where a turn should give zero, such as the cosine of 90
      // degrees; anything below a millionth is made exactly 0.
      if (std::fabs(out[j]) < 1e-6) out[j] = 0;
    }
    v->x = out[0], v->y = out[1], v->z = out[2];
  }
  core.View().aka_Calculate_Projections();
  Vertex_Edit_Redraw();
}

void TEditPart::Bevel_Profile_To_Origin() {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_DXF_DATA* c = m->editChunk;
  if (m->toolMode != kToolBevels || !c || c->vertexCount < 1) return;
  // A copy, not a reference: the loop's first pass sets vertex 0 to zero, and the others must
  // still be shifted by its old place. With vertices at x = 3 and x = 5 the result is 0 and 2.
  const tag_FVECTOR first = *Get_Vertex(c->vertexs, 0);
  for (int i = 0; i < c->vertexCount; ++i)
    if (tag_FVECTOR* v = Get_Vertex(c->vertexs, i)) v->x -= first.x, v->y -= first.y, v->z -= first.z;
  core.View().aka_Calculate_Projections();
}

// The faces the group's scale moved whole, as the whole model's faces
// under the Object page's Scale.
void TEditPart::Scale_Group_Faces(const double f[3]) {
  const std::vector<char> taken = Group_Faces(core.currentModel);
  if (!taken.empty()) Scale_Face_Normals(core.currentModel->editChunk, f, taken.data());
}

void TEditPart::Scale_Verts_DoOkay() {
  tag_OBJECT_DATA* m = core.currentModel;
  TVexaBase::tag_AREA_UI& a = core.AreaUi(m);
  if (!a.scaleGroupOn) return;
  // With the flag down, a later Scale_Verts_DoCancel no longer restores the saved positions, so
  // the scale is kept.
  a.scaleGroupOn = 0;
  const double* f = a.groupScaleFactors;
  // Exact comparison is enough to skip the work for untouched factors. The profile is shifted
  // before the extents are measured, or they would describe its old place.
  if (f[0] != 1.0 || f[1] != 1.0 || f[2] != 1.0) {
    Scale_Group_Faces(f);
    Bevel_Profile_To_Origin();
    core.Geometry().Calculate_dwgDXF_Min_Max();
  }
  if (m->firstDXF) core.Geometry().SetBoundingBoxAllLayers(m->firstDXF);
  core.View().aka_Init_FastProjections();
}

void TEditPart::Scale_Verts_DoCancel() {
  // The flag stays up after the restore; Scale_Verts_DoLeave takes it down.
  if (core.AreaUi().scaleGroupOn) Restore_Verts_From_PointMarkers();
}

void TEditPart::Scale_Verts_DoLeave() {
  core.AreaUi().scaleGroupOn = 0;
  Vertex_Edit_Redraw();
  core.SetCursor_WindowDefault();
}

void TEditPart::Rotate_Verts_DoOkay() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!core.AreaUi(m).rotateGroupOn) return;
  const double* g = m->groupRotateAngles;
  // Angles within a millionth of zero count as no turn, which leaves the normals and the bevel
  // profile alone.
  if (std::fabs(g[0]) > 1e-6 || std::fabs(g[1]) > 1e-6 || std::fabs(g[2]) > 1e-6) {
    // The faces turned whole take their normals along.
    double r[4][4], full[4][4];
    Group_Rotation(m, r, full);
    // Only the 3 × 3 part of the bare turn is used, as a normal is a direction and must not be
    // shifted by the centre.
    const double turn[3][3] = {{r[0][0], r[0][1], r[0][2]}, {r[1][0], r[1][1], r[1][2]}, {r[2][0], r[2][1], r[2][2]}};
    const std::vector<char> taken = Group_Faces(m);
    if (!taken.empty()) Turn_Face_Normals(m->editChunk, turn, taken.data());
    Bevel_Profile_To_Origin();
  }
  core.Geometry().Calculate_dwgDXF_Min_Max();
}

void TEditPart::Rotate_Verts_DoCancel() {
  if (core.AreaUi().rotateGroupOn) Restore_Verts_From_PointMarkers();
}

void TEditPart::Rotate_Verts_DoLeave() {
  tag_OBJECT_DATA* m = core.currentModel;
  core.AreaUi(m).rotateGroupOn = 0;
  // Boxes and projections are renewed here, on leaving, so they match the positions whether the
  // turn was accepted or cancelled.
  if (m->firstDXF) core.Geometry().SetBoundingBoxAllLayers(m->firstDXF);
  core.View().aka_Init_FastProjections();
  core.View().aka_Calculate_Projections();
  Vertex_Edit_Redraw();
  core.SetCursor_WindowDefault();
}
