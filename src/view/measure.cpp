// Measuring on the mesh shown in the OpenGL view: V1 set by a press, V2 by
// the drag and the release, their distance, an optional observer offset from
// V1, and the nearest face that blocks the line between them.
#include <cmath>
#include <cstring>

#include "app/vexabase.h"
#include "geometry/geometry_part.h"
#include "model/paged.h"
#include "render/render_part.h"
#include "render/vexaogl.h"
#include "ui/wrappers.h"
#include "view/view_part.h"
#include "view/view_settings.h"
#include "view/viewbase.h"

namespace {

// A press writes V1, a drag or release writes V2, and a move fills the current slot alone. Press
// and release also look for the exact hit on the triangle, while a drag keeps the raw pick point.
enum EventType { kMove = 0, kPress = 1, kDrag = 2, kRelease = 3 };

// Mouse events measure in these two modes alone; the other methods here ask only that the mode is
// not kMeasureOff.
bool Runs(int mode) { return mode == kMeasureOn || mode == kMeasureContinue; }

tag_POYNT Poynt(const double p[3]) { return {p[0], p[1], p[2]}; }
tag_POYNT Poynt(const tag_FVECTOR* v) { return {v->x, v->y, v->z}; }
// Copies model coordinates unchanged into the transformed fields, so that the plane equation comes
// out in the same space as the points tested against it.
tag_SVECTOR Transformed(const tag_FVECTOR* v) {
  tag_SVECTOR s{};
  s.tx = v->x, s.ty = v->y, s.tz = v->z;
  return s;
}
double Length(const double d[3]) { return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]); }

// A face of -1 means none, because 0 is a valid face index; a plainly zeroed slot would seem to
// name the first face.
void EmptySlot(tag_MESH_SLOT& s) {
  s = {};
  s.face = -1;
}

}  // namespace

void TViewPart::Init_Measure_State(tag_OBJECT_DATA* m) {
  m->meshLocation = {};
  for (tag_MESH_SLOT& s : m->meshLocation.slots) s.face = -1;
  tag_MEASURE_DISPLAY& d = m->measureDisplay;
  d = {};
  // Row i is copied to targets[i], so both lists must keep the same order: row 3, {1, 1, 0}, lands
  // in obstructionColor.
  const float colors[6][3] = {{1, 0, 0}, {1, 0, 1}, {0, 1, 1}, {1, 1, 0}, {0, 0, 1}, {0, 1, 0}};
  float* targets[6] = {d.lineColor, d.vertex1Color, d.vertex2Color, d.obstructionColor, d.observerLineColor,
                       d.observerVertexColor};
  for (int i = 0; i < 6; ++i) std::memcpy(targets[i], colors[i], sizeof colors[i]);
  d.lineWidth = d.observerLineWidth = 2;
  d.pointSize = d.obstructionPointSize = d.observerPointSize = 4;
  d.useDepthTest = d.displayVertices = d.displayObstructionVertex = d.displayObserverLine = d.displayObserverVertex = 1;
  // Zero skips nothing: the obstruction search wants a distance above this value, and above 0 in
  // any case.
  d.obstructionSkipDistance = 0.0;
}

// Slots hold plain pointers into the model, matched here by address. A match empties the whole
// slot, state included, so the measuring methods then treat that end as not set. A null argument
// switches its own test off.
void TViewPart::Forget_View_References(const tag_DXF_LAYER* layer, const tag_DXF_DATA* chunk) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m) return;
  for (tag_MESH_SLOT& s : m->meshLocation.slots)
    if ((layer && s.layer == layer) || (chunk && s.chunk == chunk)) EmptySlot(s);
  // The face is an index into the picked chunk, so the two are dropped together.
  if (chunk && m->pickedChunk == chunk) m->pickedChunk = nullptr, m->pickedFace = -1;
}

// Fills the current slot in two grades: kLocationScreen as soon as the pixel is known, raised to
// kLocationOnModel once a pick has named a layer. With no OpenGL view it stops at the first grade.
void TViewPart::Find_OGL_Mesh_Location(int type, int x, int y) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (core.set.view.measureMode == kMeasureOff) return;
  tag_MESH_SLOT& cur = m->meshLocation.slots[kSlotCurrent];
  EmptySlot(cur);
  cur.screenX = x, cur.screenY = y;
  cur.state = kLocationScreen;
  if (!m->openGLViewShown) return;
  // Cleared before the pick, so that a layer found afterwards can only come from this pick and not
  // from an earlier one.
  m->pickLayer = nullptr;
  m->pickedChunk = nullptr;
  m->pickedFace = -1;
  core.Render().oglPickFlag = 1;
  core.Render().MainForm_OGL_Pick_Object(x, y);
  core.Render().oglPickFlag = 0;
  if (m->pickLayer) {
    std::memcpy(cur.point, m->pickPoint, sizeof cur.point);
    // The second call runs only if the first returned 0. If both fail, the point copied from the
    // pick stays.
    if (type == kPress || type == kRelease) {
      tag_FVECTOR hit{};
      if (Get_Hit_Point_On_Triangle(x, y, &hit) || Get_Hit_Point_On_Triangle(x, y, &hit))
        cur.point[0] = hit.x, cur.point[1] = hit.y, cur.point[2] = hit.z;
    }
    // Read after the exact hit was sought, because that search picks again and may have changed
    // the chunk and face.
    cur.layer = m->pickLayer;
    cur.chunk = m->pickedChunk;
    cur.face = m->pickedFace;
    cur.state = kLocationOnModel;
  }
  core.Render().MainForm_OGL_RenderScene();
}

// Turns one mouse event into a slot update: the current slot is filled first, then copied to V1 or
// V2, then the values that depend on it are worked out.
void TViewPart::Do_OGL_Mesh_Location(int type, int x, int y) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!Runs(core.set.view.measureMode) || !m->openGLViewShown) return;
  tag_MESH_LOCATION& ml = m->meshLocation;
  if (type == kPress) {
    // An obstruction belongs to the old line and ends with it.
    ml.slots[kSlotOV].state = 0;
    if (core.set.view.measureMode == kMeasureOn) {
      ml.slots[kSlotV1].state = ml.slots[kSlotV2].state = 0;
      ml.observerState = 0;
    } else if (ml.slots[kSlotV1].state == kLocationOnModel) {
      // The changed type holds for the rest of the method, so this press skips the exact hit and
      // the dialog is told of a drag. The release then refines V2.
      type = kDrag;  // Continue: V1 stays, the press moves V2
    }
  }
  Find_OGL_Mesh_Location(type, x, y);
  if (type == kPress) {
    ml.slots[kSlotV1] = ml.slots[kSlotCurrent];
    // The observer is V1 plus an offset, so it can be placed only after V1 has been copied.
    Set_meshLocation_locationObserver();
  } else if (type == kDrag || type == kRelease) {
    ml.slots[kSlotV2] = ml.slots[kSlotCurrent];
    Calculate_meshLocation_distance();
  }
  if (MeasureDlg && ml.slots[kSlotCurrent].state != 0) MeasureDlg->Display_Rubberband_Data(type);
}

// Places the observer at V1 plus observerDelta: V1 at (10, 0, 5) with delta (0, 0, 2) gives (10,
// 0, 7). Without a V1 on the model, or with the observer off, its state becomes 0 and distances
// start at V1 again. The distance is not renewed here, so a caller that needs it must call
// Calculate_meshLocation_distance afterwards.
void TViewPart::Set_meshLocation_locationObserver() {
  tag_MESH_LOCATION& ml = core.currentModel->meshLocation;
  if (core.set.view.measureMode == kMeasureOff) return;
  if (ml.slots[kSlotV1].state == kLocationOnModel && ml.useObserver) {
    ml.observerState = kLocationOnModel;
    for (int k = 0; k < 3; ++k) ml.observerPoint[k] = ml.slots[kSlotV1].point[k] + ml.observerDelta[k];
    core.Render().MainForm_OGL_RenderScene();
  } else {
    ml.observerState = 0;
  }
}

void TViewPart::Calculate_meshLocation_distance() {
  tag_MESH_LOCATION& ml = core.currentModel->meshLocation;
  if (core.set.view.measureMode == kMeasureOff) return;
  // Both ends must lie on the model; a slot with only a screen position gives zero. From (0, 0, 0)
  // to (3, 4, 0) the delta is (3, 4, 0) and the distance 5.
  if (ml.slots[kSlotV1].state == kLocationOnModel && ml.slots[kSlotV2].state == kLocationOnModel) {
    const double* start = ml.useObserver && ml.observerState == kLocationOnModel ? ml.observerPoint
                                                                                  : ml.slots[kSlotV1].point;
    for (int k = 0; k < 3; ++k) ml.delta[k] = ml.slots[kSlotV2].point[k] - start[k];
    ml.distance = Length(ml.delta);
  } else {
    ml.delta[0] = ml.delta[1] = ml.delta[2] = 0;
    ml.distance = 0;
  }
}

// Returns 0 with the outputs untouched when there is no running OpenGL view. The point must
// already be in the renderer's axis order, as Get_OGL_Mesh_Obstruction_Point prepares it.
int TViewPart::Get_OGL_Mesh_Location_ScreenXY(double* x, double* y, double* z, int* screenX, int* screenY,
                                              double* depth) {
  if (!core.currentModel->openGLViewShown || !vexaogl || !core.openGLStarted) return 0;
  return core.Render().MainForm_OGL_Get_Mesh_Location_ScreenXY(x, y, z, screenX, screenY, depth);
}

int TViewPart::Swap_Ends_OGL_Mesh_Location() {
  tag_MESH_LOCATION& ml = core.currentModel->meshLocation;
  if (core.set.view.measureMode == kMeasureOff || !core.currentModel->openGLViewShown || ml.slots[kSlotV1].state == 0 ||
      ml.slots[kSlotV2].state == 0)
    return 0;
  std::swap(ml.slots[kSlotV1], ml.slots[kSlotV2]);
  // The observer must be moved to the new V1 before the distance is taken, because the distance
  // starts at the observer when one is in use. The swapped distance can therefore differ from the
  // old one.
  Set_meshLocation_locationObserver();
  Calculate_meshLocation_distance();
  ml.slots[kSlotOV].state = 0;
  core.Render().MainForm_OGL_RenderScene();
  return 1;
}

// Returns -1 if the line is not fully set, 0 if nothing blocks it and 1 if a blocking point was
// stored. It walks all faces with cheap tests first and keeps the nearest crossing in the OV slot.
int TViewPart::Get_OGL_Mesh_Obstruction_Point() {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_MESH_LOCATION& ml = m->meshLocation;
  const tag_MESH_SLOT& v1 = ml.slots[kSlotV1];
  const tag_MESH_SLOT& v2 = ml.slots[kSlotV2];
  if (!m->openGLViewShown || core.set.view.measureMode == kMeasureOff || v1.state != kLocationOnModel ||
      v2.state != kLocationOnModel)
    return -1;
  const tag_POYNT S = Poynt(ml.useObserver && ml.observerState == kLocationOnModel ? ml.observerPoint : v1.point);
  const tag_POYNT E = Poynt(v2.point);
  const double lo[3] = {std::fmin(S.x, E.x), std::fmin(S.y, E.y), std::fmin(S.z, E.z)};
  const double hi[3] = {std::fmax(S.x, E.x), std::fmax(S.y, E.y), std::fmax(S.z, E.z)};
  const double length = std::sqrt((E.x - S.x) * (E.x - S.x) + (E.y - S.y) * (E.y - S.y) + (E.z - S.z) * (E.z - S.z));
  tag_MESH_SLOT& ov = ml.slots[kSlotOV];
  bool found = false;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
    if (!c->vertexs || !c->edges || !c->faces) continue;
    for (int i = 0; i < c->faceCount; ++i) {
      // The faces that hold the two ends touch the line at those ends and would otherwise be
      // candidates for blocking it.
      if ((c == v1.chunk && i == v1.face) || (c == v2.chunk && i == v2.face)) continue;
      const tag_CONNECT* f = Get_Connect(c->faces, i);
      if (!f) continue;
      tag_FVECTOR* A = Get_Vertex(c->vertexs, f->verts[0]);
      tag_FVECTOR* B = Get_Vertex(c->vertexs, f->verts[1]);
      tag_FVECTOR* C = Get_Vertex(c->vertexs, f->verts[2]);
      if (!A || !B || !C) continue;
      const double xs[3][3] = {{A->x, B->x, C->x}, {A->y, B->y, C->y}, {A->z, B->z, C->z}};
      bool outside = false;
      // A face is dropped when its three corners lie beyond the line's box on the same side of one
      // axis. With lo x = 2, corners at x 0, 1 and 1.5 are out, while 0, 1 and 3 go on to the
      // exact tests.
      for (int k = 0; k < 3 && !outside; ++k)
        outside = (xs[k][0] < lo[k] && xs[k][1] < lo[k] && xs[k][2] < lo[k]) ||
                  (xs[k][0] > hi[k] && xs[k][1] > hi[k] && xs[k][2] > hi[k]);
      if (outside) continue;
      const tag_DVECTOR n = core.Geometry().Get_DNormal(A, B, C);
      const tag_POYNT a = Poynt(A), b = Poynt(B), cc = Poynt(C);
      tag_POYNT P{};
      double t = 0;
      if (core.Geometry().plane_line_intersection(&S, &E, &a, &n, &P, &t) != 0) continue;
      auto same = [](const tag_POYNT& p, const tag_POYNT& q) {
        return std::fabs(p.x - q.x) < 1e-12 && std::fabs(p.y - q.y) < 1e-12 && std::fabs(p.z - q.z) < 1e-12;
      };
      if (same(P, S) || same(P, E)) continue;
      // Only crossings between the start and V2 block the line.
      if (!(t > 0.0 && t < 1.0)) continue;
      tag_SVECTOR sa = Transformed(A), sb = Transformed(B), sc = Transformed(C);
      tag_PLANE_EQ pe{};
      core.Geometry().Get_Plane_Equation(&sa, &sb, &sc, &pe);
      // An all-zero plane comes from a triangle without area, which cannot block anything.
      if (pe.a == 0 && pe.b == 0 && pe.c == 0) continue;
      // Written as a negated "less than" so that a NaN is rejected too.
      if (!(std::fabs(pe.a * P.x + pe.b * P.y + pe.c * P.z + pe.d) < 0.01)) continue;
      if (core.Geometry().Is_Point_In_Triangle(&P, &a, &b, &cc) <= 0) continue;
      tag_DVECTOR dp = {P.x - S.x, P.y - S.y, P.z - S.z};
      const double D = core.Geometry().Length_DVector(&dp);
      // With a skip distance of 0.5 a crossing 0.3 from the start is passed over and one at 0.7
      // counts.
      if (!(D > 0 && D > m->measureDisplay.obstructionSkipDistance && D < length)) continue;
      // On equal distances the first face stays: 7, 4, 4 keeps the second. The stored distance is
      // compared only once found is set, so a value from an earlier search has no effect.
      if (found && !(D < ml.obstructionDistance)) continue;
      found = true;
      ov.state = kLocationOnModel;
      ov.point[0] = P.x, ov.point[1] = P.y, ov.point[2] = P.z;
      ml.obstructionDelta[0] = dp.x, ml.obstructionDelta[1] = dp.y, ml.obstructionDelta[2] = dp.z;
      ml.obstructionDistance = D;
      ov.layer = c->layer;
      ov.chunk = c;
      ov.face = i;
    }
  }
  if (!found) {
    ov.state = 0;
    return 0;
  }
  core.Render().MainForm_OGL_RenderScene();
  // The model point is handed to the renderer as (x, z, -y).
  double gx = ov.point[0], gy = ov.point[2], gz = -ov.point[1], depth = 0;
  int sx = 0, sy = 0;
  // If the projection fails, the slot keeps its former screen position and the obstruction still
  // counts as found.
  if (Get_OGL_Mesh_Location_ScreenXY(&gx, &gy, &gz, &sx, &sy, &depth)) ov.screenX = sx, ov.screenY = sy;
  return 1;
}

// Needs a successful Get_OGL_Mesh_Obstruction_Point first, since that fills the OV slot. V2 then
// takes over the blocking face, which the next search skips as V2's own, so repeated use walks
// toward the start.
int TViewPart::Clip_At_OGL_Mesh_Obstruction_Point() {
  tag_MESH_LOCATION& ml = core.currentModel->meshLocation;
  if (core.set.view.measureMode == kMeasureOff || !core.currentModel->openGLViewShown ||
      ml.slots[kSlotV1].state != kLocationOnModel || ml.slots[kSlotV2].state != kLocationOnModel ||
      ml.slots[kSlotOV].state != kLocationOnModel)
    return 0;
  ml.slots[kSlotV2] = ml.slots[kSlotOV];
  // Delta and distance of the obstruction were measured from the same start, so they are copied
  // instead of worked out again.
  std::memcpy(ml.delta, ml.obstructionDelta, sizeof ml.delta);
  ml.distance = ml.obstructionDistance;
  ml.slots[kSlotOV].state = 0;
  core.Render().MainForm_OGL_RenderScene();
  return 1;
}

void TViewPart::Cancel_Mesh_Location_Observer() {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_MESH_LOCATION& ml = m->meshLocation;
  if (!ml.useObserver) return;
  std::memset(ml.observerDelta, 0, sizeof ml.observerDelta);
  std::memset(ml.observerPoint, 0, sizeof ml.observerPoint);
  // The observer is switched off before the distance is renewed, which makes that distance start
  // at V1.
  ml.observerState = 0;
  ml.useObserver = 0;
  ml.slots[kSlotOV].state = 0;
  if (m->firstDXF && core.set.view.measureMode != kMeasureOff) {
    Calculate_meshLocation_distance();
    Render_View();
  }
}

// Refines the picked point to one on the picked triangle. Returns 1 with out written, or 0 with
// out untouched. A layer must already have been picked.
int TViewPart::Get_Hit_Point_On_Triangle(int x, int y, tag_FVECTOR* out) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->pickLayer || !out) return 0;
  core.SetCursor_ScreenBusy();
  // The caller's pick flag is saved and put back, because this pick runs under the value 2.
  const int mode = core.Render().oglPickFlag;
  core.Render().oglPickFlag = 2;
  core.Render().MainForm_OGL_Pick_Object(x, y);
  core.Render().oglPickFlag = mode;
  int result = 0;
  tag_DXF_DATA* c = m->pickedChunk;
  // The face index is checked against the chunk before use; any gap leaves f null and the method
  // ends with 0.
  const tag_CONNECT* f = c && c->vertexs && c->faces && m->pickedFace >= 0 && m->pickedFace < c->faceCount
                             ? Get_Connect(c->faces, m->pickedFace)
                             : nullptr;
  tag_FVECTOR* A = f ? Get_Vertex(c->vertexs, f->verts[0]) : nullptr;
  tag_FVECTOR* B = f ? Get_Vertex(c->vertexs, f->verts[1]) : nullptr;
  tag_FVECTOR* C = f ? Get_Vertex(c->vertexs, f->verts[2]) : nullptr;
  tag_PLANE_EQ pe{};
  if (A && B && C) {
    tag_SVECTOR sa = Transformed(A), sb = Transformed(B), sc = Transformed(C);
    core.Geometry().Get_Plane_Equation(&sa, &sb, &sc, &pe);
  }
  if (A && B && C && (pe.a != 0 || pe.b != 0 || pe.c != 0)) {
    const tag_DVECTOR n = core.Geometry().Get_DNormal(A, B, C);
    const tag_POYNT a = Poynt(A), b = Poynt(B), cc = Poynt(C), hit = Poynt(m->pickPoint);
    // The pick ray is tried first. If it gives no usable point, a line along the face normal
    // through the picked point drops that point onto the plane.
    const tag_POYNT lines[2][2] = {{Poynt(m->pickRayPoint), hit}, {hit, {hit.x + n.x, hit.y + n.y, hit.z + n.z}}};
    for (const auto& line : lines) {
      tag_POYNT P{};
      double t = 0;
      if (core.Geometry().plane_line_intersection(&line[0], &line[1], &a, &n, &P, &t) != 0) continue;
      if (!(std::fabs(pe.a * P.x + pe.b * P.y + pe.c * P.z + pe.d) < 0.01)) continue;
      tag_POYNT best = P;
      if (core.Geometry().Is_Point_In_Triangle(&P, &a, &b, &cc) <= 0) {
        // Outside: the nearest foot on an edge, or corner.
        double bestDistance = -1;
        const tag_POYNT* ends[3][2] = {{&a, &b}, {&b, &cc}, {&cc, &a}};
        for (const auto& e : ends) {
          tag_POYNT foot{};
          double d = 0, u = 0;
          // A foot counts only with u from 0 to 1, that is, between the two ends of the edge.
          if (core.Geometry().Distance_From_Point_To_Line(&P, e[0], e[1], &foot, &d, &u) && u >= 0 && u <= 1 &&
              (bestDistance < 0 || d < bestDistance))
            best = foot, bestDistance = d;
        }
        // Corners are needed beside the feet. For the triangle (0,0), (4,0), (0,4) and P = (-1,-1)
        // the only foot on an edge is (2,2), 4.24 away, but the corner (0,0) is just 1.41 away and
        // wins.
        for (const tag_POYNT* corner : {&a, &b, &cc}) {
          tag_DVECTOR dv = {P.x - corner->x, P.y - corner->y, P.z - corner->z};
          const double d = core.Geometry().Length_DVector(&dv);
          if (bestDistance < 0 || d < bestDistance) best = *corner, bestDistance = d;
        }
      }
      out->x = best.x, out->y = best.y, out->z = best.z;
      result = 1;
      break;
    }
  }
  core.SetCursor_ScreenDefault();
  return result;
}
