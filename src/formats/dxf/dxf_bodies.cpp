// Curved bodies and cylinder walls: the loops of a body wireframe are put in
// a frame whose Z axis is the body's axis, unrolled by angle into a flat
// outline, filled as a region, and the filled faces laid back on the
// loops' own 3D positions.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "formats/dxf/dxf_internal.h"
#include "formats/dxf/rwdxf.h"
#include "geometry/geometry_part.h"
#include "io/io_part.h"
#include "meshops/meshops_part.h"
#include "model/paged.h"
#include "model/storage_part.h"

namespace {

// A vertex's axis coordinates, kept beside it while a body is laid out.
// When memory for them runs out (said and counted) a scratch triple stands
// in, so that the steps run to their end and the read fails as a whole.
double* Body_Axis(tag_FVECTORS* vs, int i) {
  // The triple is static and shared, so what is written to it is lost and a second call clears
  // what the first returned. It only keeps callers from writing through null.
  static double scratch[3];
  if (double* a = Vertex_Aux_Set(vs, i)) return a;
  scratch[0] = scratch[1] = scratch[2] = 0;
  return scratch;
}

// Clears rounding noise left by sines and cosines, so that a point meant to lie on an axis gives
// exact zeros to the angle code.
void Snap8(double& d) {
  if (std::fabs(d) < 1e-8) d = 0;
}

// Angle about Z of the point (x, y), 0 to 360 degrees.
float Angle_Of(double x, double y) {
  // The angle between two vectors has no sign and stops at 180, so a point below the X axis is
  // mirrored: (0, -1) measures 90 and becomes 270. Within 0.05 degrees of the axis it is left
  // alone, which keeps a point a hair below the axis near 0 instead of near 360.
  tag_DVECTOR a{x, y, 0}, xAxis{1, 0, 0};
  TGeometryPart::Unit_DVector(&a);
  double angle = TGeometryPart::Angle_Between_DVectors(&a, &xAxis);
  if (angle > 0.05 && y < 0) angle = 360 - angle;
  return float(angle);
}

// Turns every vertex (its own position) about Z so that angle d moves to 0.
void Turn_About_Z(tag_DXF_DATA* c, double degrees, bool axisCoordinates) {
  const double t = -degrees * std::numbers::pi / 180, co = std::cos(t), si = std::sin(t);
  for (int i = 0; i < c->vertexCount; ++i) {
    tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
    // With axisCoordinates set, only the coordinates kept beside the vertex turn and its real
    // position stays. Otherwise the position itself turns, for callers that have saved it
    // beforehand.
    double* axis = axisCoordinates ? Body_Axis(c->vertexs, i) : nullptr;
    double& x = axis ? axis[0] : p->x;
    double& y = axis ? axis[1] : p->y;
    const double a = x, b = y;
    x = a * co - b * si;
    y = a * si + b * co;
    Snap8(x);
    Snap8(y);
  }
}

std::vector<tag_POYNT> Positions(tag_DXF_DATA* c) {
  std::vector<tag_POYNT> out(static_cast<size_t>(c->vertexCount));
  for (int i = 0; i < c->vertexCount; ++i) {
    const tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
    out[size_t(i)] = {p->x, p->y, p->z};
  }
  return out;
}

// After a fill that added no vertices, the faces go back onto the body.
void Restore_Positions(tag_DXF_DATA* c, const std::vector<tag_POYNT>& saved) {
  // Saved positions are matched to vertices by index, so they are only valid while the count is
  // unchanged. The angle left in u is cleared along with the borrowed axis coordinates.
  if (c->vertexCount != int(saved.size())) return;
  for (int i = 0; i < c->vertexCount; ++i) {
    tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
    p->x = saved[size_t(i)].x, p->y = saved[size_t(i)].y, p->z = saved[size_t(i)].z;
    p->u = p->v = 0;
  }
  Drop_Vertex_Aux(c->vertexs);
}

}  // namespace

// ---- frames, angles and loops ----------------------------------------------------------------

void TRwdxf::Revolve_Region_To_XY_Plane(tag_DXF_DATA* c, tag_POYNT origin, tag_DVECTOR d) {
  if (!c || !c->vertexs) return;
  // Rounding can leave a unit vector's component slightly above 1, for which asin and acos give
  // NaN. The clamp prevents that.
  const double clampX = std::clamp(d.x, -1.0, 1.0), clampY = std::clamp(d.y, -1.0, 1.0);
  // For a direction pointing down, pi/2 + acos(x) equals pi - asin(x), which has the same sine but
  // a negative cosine. With d = (0, 0, -1) the angle is pi, and a point 5 below the origin lands
  // at height 5.
  const double ay = d.z >= 0 ? std::asin(clampX) : std::numbers::pi / 2 + std::acos(clampX);
  const double ax = -std::asin(clampY);
  const double cy = std::cos(ay), sy = std::sin(ay), cx = std::cos(ax), sx = std::sin(ax);
  for (int i = 0; i < c->vertexCount; ++i) {
    tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
    double x = p->x - origin.x, y = p->y - origin.y, z = p->z - origin.z;
    const double x1 = x * cy - z * sy, z1 = x * sy + z * cy;
    x = x1, z = z1;
    const double y2 = y * cx + z * sx, z2 = -y * sx + z * cx;
    // The result goes beside the vertex and p keeps its place in the drawing. The angle, height
    // and end tests read these stored values, so they depend on this routine having run for the
    // wanted axis.
    double* axis = Body_Axis(c->vertexs, i);
    axis[0] = x, axis[1] = y2, axis[2] = z2;
    for (int k = 0; k < 3; ++k) Snap8(axis[k]);
  }
}

// Takes the middle of the bounding box, not the mean of the points, so unevenly spaced points do
// not pull the centre: x values 0, 0, 0 and 10 give 5, not 2.5. With no vertex to read the centre
// stays at the origin.
void TRwdxf::Get_Body_Polyline_Center(int n, tag_FVECTORS* vs, int first, tag_POYNT* centre) {
  if (!centre) return;
  *centre = {0, 0, 0};
  double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
  bool any = false;
  for (int i = first; i < first + n; ++i) {
    const tag_FVECTOR* p = vs ? Get_Vertex(vs, i) : nullptr;
    if (!p) continue;
    const double xyz[3] = {p->x, p->y, p->z};
    for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], xyz[k]), hi[k] = std::max(hi[k], xyz[k]);
    any = true;
  }
  if (any) *centre = {(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2};
}

// Angles come from the axis coordinates, not the positions, and are lent the vertex's u field.
// They go stale when the axis coordinates turn, so this must run again after Turn_About_Z.
void TRwdxf::Set_Body_Polyline_Angles(tag_DXF_DATA* c) {
  for (int i = 0; i < c->vertexCount; ++i) {
    const tag_VERTEX_AUX axis = Vertex_Aux(c->vertexs, i);
    Get_Vertex(c->vertexs, i)->u = Angle_Of(axis.v[0], axis.v[1]);
  }
}

// Does not sort: the loop is only rotated, and perhaps reversed, so neighbours stay neighbours and
// the existing edges still trace it. The angles in u must be up to date. A range outside the
// chunk, or under two vertices, is left as it is.
void TRwdxf::Order_Body_Vertices_By_Angle(tag_DXF_DATA* c, int first, int end) {
  const int n = end - first;
  if (n < 2 || first < 0 || end > c->vertexCount) return;
  // What moves: the position, the axis coordinates and the angle.
  struct Moved {
    double x, y, z, aux[3];
    float u;
  };
  std::vector<Moved> loop(static_cast<size_t>(n));
  int smallest = 0;
  for (int i = 0; i < n; ++i) {
    const tag_FVECTOR* p = Get_Vertex(c->vertexs, first + i);
    const tag_VERTEX_AUX axis = Vertex_Aux(c->vertexs, first + i);
    loop[size_t(i)] = {p->x, p->y, p->z, {axis.v[0], axis.v[1], axis.v[2]}, p->u};
    // The strict comparison keeps the first of several vertices with the same smallest angle.
    if (p->u < loop[size_t(smallest)].u) smallest = i;
  }
  std::rotate(loop.begin(), loop.begin() + smallest, loop.end());
  // A loop whose second angle is near the top of the circle runs backwards. Angles 10, 350, 260,
  // 170, 80 become 10, 80, 170, 260, 350, with the starting vertex kept in front.
  if (loop[1].u > 300) std::reverse(loop.begin() + 1, loop.end());
  for (int i = 0; i < n; ++i) {
    tag_FVECTOR* p = Get_Vertex(c->vertexs, first + i);
    const Moved& m = loop[size_t(i)];
    p->x = m.x, p->y = m.y, p->z = m.z;
    std::memcpy(Body_Axis(c->vertexs, first + i), m.aux, sizeof m.aux);
    p->u = m.u;
  }
}

// Marks the whole degrees that the edges in [firstEdge, endEdge) pass over, reading angles from u.
// The result is in the member bodyAngles_, cleared on entry, so a caller must use or copy it
// before the next call.
void TRwdxf::Mark_Body_Angles_Used(tag_DXF_DATA* c, int firstEdge, int endEdge) {
  std::memset(bodyAngles_, 0, sizeof bodyAngles_);
  auto quarter = [](int d) { return d <= 90 ? 0 : d <= 180 ? 1 : d <= 270 ? 2 : 3; };
  for (int i = std::max(firstEdge, 0); i < endEdge && i < c->edgeCount; ++i) {
    const tag_EDGE* e = Get_Edge(c->edges, i);
    const tag_FVECTOR* p = e ? Get_Vertex(c->vertexs, e->startVertex) : nullptr;
    const tag_FVECTOR* q = e ? Get_Vertex(c->vertexs, e->endVertex) : nullptr;
    if (!p || !q) continue;
    double a = p->u, b = q->u;
    // Angle 0 is also 360. An edge from 0 to 340 is the short piece from 340 to 360, and without
    // this it would look like one spanning most of the circle.
    if (a == 0 && b > 300) a = 360;
    if (a > 300 && b == 0) b = 360;
    int lo = std::clamp(int(a), 0, 360), hi = std::clamp(int(b), 0, 360);
    if (lo > hi) std::swap(lo, hi);
    const int ql = quarter(lo), qh = quarter(hi);
    // Ends in the same or neighbouring quarters mark the degrees between them, so 80 to 100 marks
    // 80 through 100. Ends in the first and last quarters mean that the edge crosses the seam: 20
    // and 340 mark 0 to 20 and 340 to 360.
    if (qh - ql <= 1) {
      for (int d = lo; d <= hi; ++d) bodyAngles_[d] = 1;
    } else if (ql == 0 && qh == 3) {
      for (int d = 0; d <= lo; ++d) bodyAngles_[d] = 1;
      for (int d = hi; d <= 360; ++d) bodyAngles_[d] = 1;
    }
  }
}

// A quarter turn about X: (x, 0, z) becomes (x, z, 0), so heights become Y without mirroring the
// outline. Snap8 also turns the negative zero from -y into a plain zero.
void TRwdxf::Revolve_Flat_Body_From_XZ_To_XY_Plane(tag_DXF_DATA* c) {
  for (int i = 0; i < c->vertexCount; ++i) {
    tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
    const double y = p->y, z = p->z;
    p->y = z, p->z = -y;
    Snap8(p->x);
    Snap8(p->y);
    Snap8(p->z);
  }
}

// ---- arc centres ---------------------------------------------------------------------------------

void TRwdxf::Get_Arc_Center(int n, tag_FVECTORS* vs, tag_PLANE_EQ* plane, tag_POYNT* centre, tag_POYNT* axisPoint) {
  TVexaBase& v = *vexa_;
  // Both results are zeroed before any test, so when no centre can be found the caller gets two
  // equal points at the origin and no axis direction.
  if (centre) *centre = {0, 0, 0};
  if (axisPoint) *axisPoint = {0, 0, 0};
  if (n < 3 || !vs || !plane || !centre || !axisPoint) return;
  tag_DXF_DATA t{};
  if (!Dxf_Alloc(v, &t, 3, 0, 0)) return;
  // First, middle and last points, spread over the arc to make the chords long: for nine points
  // these are 0, 4 and 8.
  const int from[3] = {0, n / 2, n - 1};
  for (int k = 0; k < 3; ++k) {
    const tag_FVECTOR* p = Get_Vertex(vs, from[k]);
    if (p) Dxf_Vertex(&t, k, p->x, p->y, p->z);
  }
  // With a normal of exactly +Z the points already lie level, so no turn is made, and none is
  // undone at the end.
  const bool turned = plane->c != 1;
  tag_POYNT angles{0, 0, 0};
  if (turned) v.Meshops().Reverse_Rotate_Object(&t, {0, 0, 0}, {plane->a, plane->b, plane->c}, &angles);
  const tag_FVECTOR* p0 = Get_Vertex(t.vertexs, 0);
  // Perpendicular bisectors of the chords from the first point: a point and
  // the chord turned by 90 degrees.
  struct Line {
    double mx, my, dx, dy;
  };
  auto bisector = [&](int k) {
    // The bisector passes through the chord's midpoint, along the chord turned by 90 degrees. For
    // (0, 0) to (2, 0) that is the point (1, 0) with direction (0, 2), a vertical line.
    const tag_FVECTOR* q = Get_Vertex(t.vertexs, k);
    return Line{(p0->x + q->x) / 2, (p0->y + q->y) / 2, -(q->y - p0->y), q->x - p0->x};
  };
  const Line l1 = bisector(1), l2 = bisector(2);
  auto vertical = [](const Line& l) { return std::fabs(l.dx) < 0.001; };
  auto horizontal = [](const Line& l) { return std::fabs(l.dy) < 0.001; };
  bool found = true;
  double cx = 0, cy = 0;
  // yOn divides by dx and xOn by dy. The branches below therefore call yOn only for a line that is
  // not vertical, and xOn only for one that is not horizontal.
  auto yOn = [](const Line& l, double x) { return l.my + (x - l.mx) * l.dy / l.dx; };
  auto xOn = [](const Line& l, double y) { return l.mx + (y - l.my) * l.dx / l.dy; };
  // Parallel bisectors do not meet, as when the three points lie on one straight line, so there is
  // no centre.
  if ((vertical(l1) && vertical(l2)) || (horizontal(l1) && horizontal(l2))) {
    found = false;
  } else if (vertical(l1)) {
    cx = l1.mx, cy = horizontal(l2) ? l2.my : yOn(l2, cx);
  } else if (vertical(l2)) {
    cx = l2.mx, cy = horizontal(l1) ? l1.my : yOn(l1, cx);
  } else if (horizontal(l1)) {
    cy = l1.my, cx = xOn(l2, cy);
  } else if (horizontal(l2)) {
    cy = l2.my, cx = xOn(l1, cy);
  } else {
    // Setting the two line equations equal and solving for x gives the quotient below. Equal
    // slopes would divide by zero and count as not found.
    const double s1 = l1.dy / l1.dx, s2 = l2.dy / l2.dx;
    if (s1 == s2) {
      found = false;
    } else {
      cx = (l2.my - l1.my + s1 * l1.mx - s2 * l2.mx) / (s1 - s2);
      cy = l1.my + s1 * (cx - l1.mx);
    }
  }
  if (found) {
    // The work chunk's first two vertices are reused for the centre and a point 10 further along
    // the normal. Vertex 0 is rewritten with its own z, so p0->z still holds the plane's height on
    // the next line.
    Dxf_Vertex(&t, 0, cx, cy, p0->z);
    Dxf_Vertex(&t, 1, cx, cy, p0->z + 10);
    if (turned) v.Meshops().Forward_Rotate_Object(&t, {0, 0, 0}, {-angles.x, -angles.y, 0});
    const tag_FVECTOR* a = Get_Vertex(t.vertexs, 0);
    const tag_FVECTOR* b = Get_Vertex(t.vertexs, 1);
    *centre = {a->x, a->y, a->z};
    *axisPoint = {b->x, b->y, b->z};
  }
  // The chunk itself is on the stack but its arrays come from storage, so they must be released
  // here whether or not a centre was found.
  v.Storage().Clean_DXF_Data(&t);
}

// ---- bodies --------------------------------------------------------------------------------------

void TRwdxf::Revolve_Flatten_Curve_Body(tag_DXF_DATA* c, tag_POYNT base, tag_DVECTOR d) {
  TVexaBase& v = *vexa_;
  tag_POYNT angles{};
  v.Meshops().Reverse_Rotate_Object(c, base, d, &angles);
  for (int i = 0; i < c->vertexCount; ++i) {
    tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
    p->x -= base.x, p->y -= base.y, p->z -= base.z;
  }
  auto angle_all = [&] {
    for (int i = 0; i < c->vertexCount; ++i) {
      tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
      p->u = Angle_Of(p->x, p->y);
    }
  };
  angle_all();
  const tag_FVECTOR* p0 = Get_Vertex(c->vertexs, 0);
  // Length of one degree of arc at the radius of vertex 0. Radius 10 gives about 0.1745, so a full
  // turn unrolls to about 62.8. Without a vertex, radius 1 is assumed.
  const double perDegree = p0 ? 2 * std::hypot(p0->x, p0->y) * std::numbers::pi / 360 : std::numbers::pi / 180;
  Mark_Body_Angles_Used(c, 0, c->edgeCount);
  // Both marks set means that the outline reaches the seam from both sides and would be torn apart
  // when unrolled. The first unmarked degree is turned to 0: with 0 to 20 and 340 to 360 marked,
  // that is 21. With no free degree nothing is turned.
  if (bodyAngles_[0] && bodyAngles_[360]) {
    int d0 = 0;
    while (d0 < 360 && bodyAngles_[d0]) ++d0;
    if (d0 == 360) d0 = 0;
    Turn_About_Z(c, d0, false);
    // The turn moved the positions, so the angles must be measured again before they become
    // lengths.
    angle_all();
  }
  for (int i = 0; i < c->vertexCount; ++i) {
    tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
    // The angle becomes a distance along X, the radius is dropped and z stays as the height. This
    // destroys the body's shape, which Do_Body_Curve undoes from its saved copy.
    p->x = p->u * perDegree, p->y = 0;
    p->u = 0;
  }
  Revolve_Flat_Body_From_XZ_To_XY_Plane(c);
}

// Fills an outline lying on a curved body: it is flattened, filled as a region and laid back. A
// chunk that already has faces, or has more vertices than a region may hold, is left alone.
void TRwdxf::Do_Body_Curve(tag_DXF_DATA* c, tag_POYNT* axis, int loops) {
  if (!c || !axis || !c->vertexs || !c->edges || c->faces || c->vertexCount > kLargestRegion) return;
  std::vector<tag_POYNT> saved;
  try {
    // Copying can run out of memory. It is done before the first change, so on failure the chunk
    // is still as it came.
    saved = Positions(c);
  } catch (...) {
    return;
  }
  // Starting from the lower axis point makes the direction point upwards or level, whichever order
  // the two points came in.
  const int base = axis[0].z < axis[1].z ? 0 : 1;
  const tag_POYNT& a = axis[base];
  const tag_POYNT& b = axis[1 - base];
  tag_DVECTOR d{b.x - a.x, b.y - a.y, b.z - a.z};
  TGeometryPart::Unit_DVector(&d);
  Revolve_Flatten_Curve_Body(c, a, d);
  Do_Region(c, loops);
  Restore_Positions(c, saved);
}

// Builds the wall between exactly two loops by having Do_Circle_Arc make a cylinder with as many
// points as the larger loop, then moving its two rings onto the loops' real positions.
void TRwdxf::Do_Body_Cylinder(tag_DXF_DATA* c) {
  TVexaBase& v = *vexa_;
  if (!c || !c->vertexs || !c->edges || c->faces || c->edgeCount < 2) return;
  v.Storage().Blank_DXF_Common();
  const int n = c->vertexCount;
  const tag_EDGE* e0 = Get_Edge(c->edges, 0);
  // The first loop ends at the edge that returns to edge 0's start. In an eight-point loop that is
  // the edge from 7 to 0, so the second loop starts at vertex 8. With no such edge, or nothing
  // after it, there is no pair to join.
  int c0 = 0;
  for (int i = 1; i < c->edgeCount && c0 == 0; ++i) {
    const tag_EDGE* e = Get_Edge(c->edges, i);
    if (e->endVertex == e0->startVertex) c0 = e->startVertex + 1;
  }
  if (c0 <= 0 || c0 >= n) return;
  const int count[2] = {c0, n - c0}, first[2] = {0, c0};
  const int large = count[0] > count[1] ? 0 : 1, small = 1 - large;
  const int N = count[large];
  tag_POYNT centre[2];
  for (int k = 0; k < 2; ++k) Get_Body_Polyline_Center(count[k], c->vertexs, first[k], &centre[k]);
  // The axis runs from the larger loop to the smaller one, which makes the larger loop the lower
  // ring of the wall below.
  tag_DVECTOR d{centre[small].x - centre[large].x, centre[small].y - centre[large].y,
                centre[small].z - centre[large].z};
  TGeometryPart::Unit_DVector(&d);
  Revolve_Region_To_XY_Plane(c, centre[large], d);
  Set_Body_Polyline_Angles(c);
  for (int k = 0; k < 2; ++k) Order_Body_Vertices_By_Angle(c, first[k], first[k] + count[k]);

  // The loops as they are now, read while the wall is laid.
  struct Point {
    double x, y, z;
    float angle;
  };
  std::vector<Point> loop[2];
  for (int k = 0; k < 2; ++k)
    for (int i = 0; i < count[k]; ++i) {
      const tag_FVECTOR* p = Get_Vertex(c->vertexs, first[k] + i);
      loop[k].push_back({p->x, p->y, p->z, p->u});
    }

  // A reference to the shared segment table: the entry is set to N just for the Do_Circle_Arc call
  // and put back straight after it, ahead of the failure test, so later circles keep their own
  // setting.
  int& wholeTurn = v.arcSegments[0][7];
  const int keptTurn = wholeTurn;
  wholeTurn = N;
  tag_DXF_COMMON& common = v.currentModel->dxfCommon;
  common.entityCode = kDxfCircle;
  // Centre, radius and thickness only serve to get the two rings and their faces. All the
  // positions made from them are overwritten below.
  common.points[0] = {0, 0, 0};
  common.reals[0] = 100;
  common.thickness = 10;
  // The chunk gives up its arrays so that the cylinder is built on an empty one. They are held
  // here and freed only after success, since the failure path hands them back.
  tag_FVECTORS* keptVertices = c->vertexs;
  tag_EDGES* keptEdges = c->edges;
  const int kv[2] = {c->vertexCount, c->vertexSize}, ke[2] = {c->edgeCount, c->edgeSize};
  c->vertexs = nullptr, c->vertexCount = c->vertexSize = 0;
  c->edges = nullptr, c->edgeCount = c->edgeSize = 0;
  const int errors = v.errorCount, arcs = v.Io().readOptionsUsed.arcs;
  Do_Circle_Arc(c);
  wholeTurn = keptTurn;
  v.Io().readOptionsUsed.arcs = arcs;  // a turn of the body's own points, not the stored one
  if (v.errorCount != errors || c->vertexCount != 2 * N) {
    v.Storage().Free_Vertexs(c);
    v.Storage().Free_Edges(c);
    v.Storage().Free_Connects(c);
    c->faceCount = c->faceSize = 0;
    c->vertexs = keptVertices, c->vertexCount = kv[0], c->vertexSize = kv[1];
    c->edges = keptEdges, c->edgeCount = ke[0], c->edgeSize = ke[1];
    v.Storage().Blank_DXF_Common();
    return;
  }
  auto put = [&](int at, const Point& p) {
    tag_FVECTOR* q = Get_Vertex(c->vertexs, at);
    q->x = p.x, q->y = p.y, q->z = p.z;
  };
  for (int i = 0; i < N; ++i) {
    put(i, loop[large][size_t(i)]);
    // The upper ring's slots carry the angles of the lower ring's points, which lets the smaller
    // loop be matched to them by angle. put does not touch u, so these survive while positions are
    // written.
    Get_Vertex(c->vertexs, N + i)->u = loop[large][size_t(i)].angle;
  }
  // The smaller loop on the upper ring: spare slots go to the point before
  // them while their angle is not above its own.
  int spare = N - count[small], slot = 0;
  // Example: the large loop at 0, 90, 180, 270 and the small one at 0, 180 leave two spare slots.
  // Slot 0 takes the first point, slots 1 and 2 the second, and slot 3 is filled with the last
  // point after the loop. Repeated points close the wall with triangles that shrink to a line.
  for (const Point& p : loop[small]) {
    if (slot >= N) break;
    put(N + slot++, p);
    while (spare > 0 && slot < N && Get_Vertex(c->vertexs, N + slot)->u <= p.angle) {
      put(N + slot++, p);
      --spare;
    }
  }
  for (; slot < N && !loop[small].empty(); ++slot) put(N + slot, loop[small].back());
  Drop_Vertex_Aux(c->vertexs);
  v.Storage().Free_Vertex_Array(keptVertices);
  v.Storage().Free_Edge_Array(keptEdges);
  v.Storage().Blank_DXF_Common();
}

// ---- cylinder walls with holes -----------------------------------------------------------------

int TRwdxf::Check_Body_Cylinder_Ends(tag_DXF_DATA* c, const tag_BODY_CYLINDER* loops, int count, int a, int b) {
  // Tests whether two loops can be the ends: the box around both, in axis coordinates, must hold
  // the other loops with a margin of one unit. The coordinates must have been set for this very
  // pair.
  double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
  for (int end : {a, b})
    for (int i = loops[end].first; i < loops[end].first + loops[end].count; ++i) {
      const tag_VERTEX_AUX p = Vertex_Aux(c->vertexs, i);
      for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], p.v[k]), hi[k] = std::max(hi[k], p.v[k]);
    }
  for (int l = 0; l < count; ++l) {
    if (l == a || l == b) continue;
    for (int i = loops[l].first; i < loops[l].first + loops[l].count; ++i) {
      const tag_VERTEX_AUX p = Vertex_Aux(c->vertexs, i);
      for (int k = 0; k < 3; ++k)
        if (p.v[k] < lo[k] - 1 || p.v[k] > hi[k] + 1) return 0;
    }
  }
  return 1;
}

// Relies on a loop's vertices being consecutive, so the closing edge gives its length: start 8 and
// a last edge from 15 to 8 make 8 vertices. An empty result means failure.
std::vector<tag_BODY_CYLINDER> TRwdxf::Body_Loops(tag_DXF_DATA* c, int k) {
  const int n = c->vertexCount;
  std::vector<tag_BODY_CYLINDER> loops;
  try {
    // A loop runs from the first vertex of the edge after the last loop to
    // the edge that comes back to it.
    int start = -1;
    for (int i = 0; i < c->edgeCount; ++i) {
      const tag_EDGE* e = Get_Edge(c->edges, i);
      if (start < 0) start = e->startVertex;
      if (e->endVertex == start) {
        tag_BODY_CYLINDER l{};
        l.first = start;
        l.count = e->startVertex - start + 1;
        loops.push_back(l);
        start = -1;
      }
    }
  } catch (...) {
    return {};
  }
  int64_t total = 0;
  for (const tag_BODY_CYLINDER& l : loops) {
    if (l.count < 1 || l.first < 0 || l.first + l.count > n) return {};
    total += l.count;
  }
  // The loops must number what the caller expects and together cover the chunk's vertices, since
  // the outline is later sized from the vertex count.
  if (int(loops.size()) != k || total != n) return {};
  return loops;
}

// The two ends: planar loops, or failing that the first pair whose axis
// box holds every other loop. Three ends (one planar loop and a pair
// without it) give no defined wall.
bool TRwdxf::Body_Cylinder_Ends(tag_DXF_DATA* c, std::vector<tag_BODY_CYLINDER>& loops, int ends[2]) {
  TVexaBase& v = *vexa_;
  const int L = int(loops.size());
  auto flagged = [&] {
    int e = 0;
    for (const tag_BODY_CYLINDER& l : loops) e += l.end;
    return e;
  };
  // A hole can be planar too, so this may flag more than two loops. Then no pair is chosen and the
  // wall is given up.
  for (tag_BODY_CYLINDER& l : loops) {
    tag_PLANE_EQ plane{};
    l.end = v.Geometry().Are_Verts_In_Same_Plane(l.count, c->vertexs, l.first, 0.01, &plane) ? 1 : 0;
    Get_Body_Polyline_Center(l.count, c->vertexs, l.first, &l.centre);
  }
  auto frame = [&](int a, int b) {
    tag_DVECTOR d{loops[size_t(b)].centre.x - loops[size_t(a)].centre.x,
                  loops[size_t(b)].centre.y - loops[size_t(a)].centre.y,
                  loops[size_t(b)].centre.z - loops[size_t(a)].centre.z};
    TGeometryPart::Unit_DVector(&d);
    Revolve_Region_To_XY_Plane(c, loops[size_t(a)].centre, d);
  };
  if (flagged() < 2) {
    bool found = false;
    // Pairs starting from a planar loop are tried first, and those starting from the others only
    // when none of them fits. A trial pair overwrites the axis coordinates.
    for (int pass = 1; pass >= 0 && !found; --pass)
      for (int a = 0; a < L && !found; ++a) {
        if (loops[size_t(a)].end != pass) continue;
        for (int b = 0; b < L && !found; ++b) {
          if (b == a) continue;
          frame(a, b);
          if (Check_Body_Cylinder_Ends(c, loops.data(), L, a, b)) {
            loops[size_t(a)].end = loops[size_t(b)].end = 1;
            found = true;
          }
        }
      }
  }
  if (flagged() != 2) return false;
  int e = 0;
  for (int l = 0; l < L; ++l)
    if (loops[size_t(l)].end) ends[e++] = l;
  // Set again for the chosen pair, because the flat-loop case has not set a frame yet and the
  // search may have used the opposite direction.
  frame(ends[0], ends[1]);
  return true;
}

// Holes that cross the 0/360 seam: the body is turned onto a free degree.
void TRwdxf::Body_Holes_Off_Seam(tag_DXF_DATA* c, std::vector<tag_BODY_CYLINDER>& loops) {
  uint8_t gathered[361] = {};
  for (tag_BODY_CYLINDER& l : loops) {
    if (l.end) continue;
    // The vertex range is passed as an edge range, which holds as long as edge i starts at vertex
    // i. The marks are gathered at once because the next loop clears them.
    Mark_Body_Angles_Used(c, l.first, l.first + l.count);
    l.seam = bodyAngles_[0] || bodyAngles_[360];
    for (int d = 0; d <= 360; ++d) gathered[d] |= bodyAngles_[d];
  }
  if (!gathered[0] && !gathered[360]) return;
  int d = 0;
  while (d < 360 && gathered[d]) ++d;
  if (d == 360) d = 0;
  // Here either no degree is free or only 360 was marked. The body is not turned, and the seam
  // flags stay set so that Unroll_Body_Outline cuts those holes open.
  if (d == 0) return;
  Turn_About_Z(c, d, true);
  // After the turn a different vertex may have the smallest angle, so angles and then order are
  // redone for the ends as well as the holes.
  Set_Body_Polyline_Angles(c);
  for (tag_BODY_CYLINDER& l : loops) {
    Order_Body_Vertices_By_Angle(c, l.first, l.first + l.count);
    l.seam = 0;
  }
}

// Boundary: the lower end, the seam loops upwards, the upper end; then each
// other hole as a run of its own. The chunk takes the new arrays.
bool TRwdxf::Unroll_Body_Outline(tag_DXF_DATA* c, std::vector<tag_BODY_CYLINDER>& loops, const int ends[2]) {
  TVexaBase& v = *vexa_;
  const int n = c->vertexCount;
  const int L = int(loops.size());
  auto V = [&](int i) { return Get_Vertex(c->vertexs, i); };
  auto Height = [&](int i) { return Vertex_Aux(c->vertexs, i).v[2]; };
  const bool firstLower = loops[size_t(ends[0])].height < loops[size_t(ends[1])].height;
  const int lower = firstLower ? ends[0] : ends[1], upper = firstLower ? ends[1] : ends[0];
  std::vector<int> seams;
  for (int l = 0; l < L; ++l)
    if (!loops[size_t(l)].end && loops[size_t(l)].seam) seams.push_back(l);
  std::stable_sort(seams.begin(), seams.end(),
                   [&](int a, int b) { return loops[size_t(a)].height < loops[size_t(b)].height; });
  for (int l : seams) {
    tag_BODY_CYLINDER& s = loops[size_t(l)];
    s.seamIndex = -1;
    // An ordered loop starts just right of the seam, and the first jump above 350 is where it
    // crosses to the other side. For 5, 20, 8, 352, 340, 351 the seam index is that of 8.
    for (int i = s.first + 1; i < s.first + s.count && s.seamIndex < 0; ++i)
      if (V(i)->u > 350) s.seamIndex = i - 1;
    // Without a crossing the seam has no place in the outline.
    if (s.seamIndex < 0) return false;
  }
  const int B = 2 + int(seams.size());
  // Each end repeats one vertex and each seam hole two. Two ends of 8 points and a hole of 6 off
  // the seam give 22 + 2 = 24 vertices. The runs are closed, so there are as many edges.
  const int64_t total2 = int64_t(n) + 2 * (B - 1);
  if (total2 > INT32_MAX) return false;
  const int N2 = int(total2);
  // Both arrays are obtained before the chunk is touched, so a failure returns with it unchanged.
  tag_FVECTORS* nv = v.Storage().Alloc_Vertex_Array(N2);
  tag_EDGES* ne = nv ? v.Storage().Alloc_Edge_Array(N2) : nullptr;
  if (!ne) {
    v.Storage().Free_Vertex_Array(nv);
    return false;
  }
  int at = 0, e2 = 0;
  auto copy = [&](int from, float add) {
    tag_FVECTOR* to = Get_Vertex(nv, at);
    Copy_Vertex(nv, at++, c->vertexs, from);
    to->u += add;
  };
  auto close_run = [&](int first) {
    // Each vertex of the run to the next, the last back to the first.
    for (int i = first; i < at; ++i) {
      tag_EDGE* edge = Get_Edge(ne, e2++);
      edge->startVertex = i;
      edge->endVertex = i + 1 < at ? i + 1 : first;
    }
  };
  {
    const tag_BODY_CYLINDER& l = loops[size_t(lower)];
    for (int i = 0; i < l.count; ++i) copy(l.first + i, 0);
    // The first vertex comes again at 360 degrees further on, which makes the right side of the
    // flat sheet.
    copy(l.first, 360);
  }
  for (int sIdx : seams) {
    const tag_BODY_CYLINDER& s = loops[size_t(sIdx)];
    const int last = s.first + s.count - 1;
    std::vector<std::pair<int, float>> part;
    // The part left of 360 is bounded by the two crossing points, shifted a full turn: in the
    // example above, 368, 352, 340, 351, 365. It is reversed where needed so that the outline
    // climbs the right side.
    part.push_back({s.seamIndex, 360});
    for (int i = s.seamIndex + 1; i <= last; ++i) part.push_back({i, 0});
    part.push_back({s.first, 360});
    if (!(Height(s.seamIndex) < Height(last))) std::reverse(part.begin(), part.end());
    for (const auto& q : part) copy(q.first, q.second);
  }
  {
    const tag_BODY_CYLINDER& l = loops[size_t(upper)];
    copy(l.first, 360);
    for (int i = l.count - 1; i >= 1; --i) copy(l.first + i, 0);
    copy(l.first, 0);
  }
  // The rest of each seam hole lies on the left side at its own angles. The holes are taken from
  // top to bottom, since the outline now runs down to its start.
  for (auto it = seams.rbegin(); it != seams.rend(); ++it) {
    const tag_BODY_CYLINDER& s = loops[size_t(*it)];
    std::vector<int> part;
    for (int i = s.first; i <= s.seamIndex; ++i) part.push_back(i);
    if (!(Height(s.first) > Height(s.seamIndex))) std::reverse(part.begin(), part.end());
    for (int i : part) copy(i, 0);
  }
  close_run(0);
  for (int l = 0; l < L; ++l) {
    const tag_BODY_CYLINDER& h = loops[size_t(l)];
    if (h.end || h.seam) continue;
    const int first = at;
    for (int i = 0; i < h.count; ++i) copy(h.first + i, 0);
    close_run(first);
  }
  // The old arrays can go only now, because the copies and height comparisons above read them.
  v.Storage().Free_Vertexs(c);
  v.Storage().Free_Edges(c);
  c->vertexs = nv, c->vertexCount = c->vertexSize = N2;
  c->edges = ne, c->edgeCount = c->edgeSize = N2;
  return true;
}

// The unrolled outline in the XZ plane: degrees along the circumference,
// heights up; a very narrow or very flat one is stretched towards square.
void TRwdxf::Flatten_Unrolled_Body(tag_DXF_DATA* c) {
  const int N2 = c->vertexCount;
  auto V = [&](int i) { return Get_Vertex(c->vertexs, i); };
  const tag_VERTEX_AUX p0 = Vertex_Aux(c->vertexs, 0);
  // One scale for the whole sheet, from vertex 0's distance to the axis, so widths are arc lengths
  // comparable with the heights.
  const double perDegree = 2 * std::hypot(p0.v[0], p0.v[1]) * std::numbers::pi / 360;
  double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
  for (int i = 0; i < N2; ++i) {
    tag_FVECTOR* p = V(i);
    p->x = p->u * perDegree, p->y = 0, p->z = Vertex_Aux(c->vertexs, i).v[2];
    lo[0] = std::min(lo[0], p->x), hi[0] = std::max(hi[0], p->x);
    lo[1] = std::min(lo[1], p->z), hi[1] = std::max(hi[1], p->z);
  }
  const double W = hi[0] - lo[0], H = hi[1] - lo[1];
  if (W > 0.001 && H > 0.001) {
    // The short side is stretched by half the ratio: a sheet 1 wide and 10 high gets factor 5.
    // Ratios up to 2.4 are left alone. Only the layout for the fill changes, as real positions are
    // restored later.
    const bool alongX = W / H < 0.5;
    double factor = alongX ? H / W : H / W < 0.5 ? W / H : 0;
    if (factor > 2.4) {
      factor /= 2;
      for (int i = 0; i < N2; ++i) (alongX ? V(i)->x : V(i)->z) *= factor;
    }
  }
}

void TRwdxf::Do_Body_Cylinder_With_Holes(tag_DXF_DATA* c, int k) {
  if (!c || !c->vertexs || !c->edges || c->faces || k <= 2) return;
  // The unrolled outline gains at least two vertices; one too large to fill
  // is not searched for its ends.
  if (c->vertexCount + 2 > kLargestRegion) return;
  std::vector<tag_BODY_CYLINDER> loops = Body_Loops(c, k);
  if (loops.empty()) return;
  int ends[2];
  if (!Body_Cylinder_Ends(c, loops, ends)) return;
  Set_Body_Polyline_Angles(c);
  for (const tag_BODY_CYLINDER& l : loops) Order_Body_Vertices_By_Angle(c, l.first, l.first + l.count);
  Body_Holes_Off_Seam(c, loops);
  // Heights are read after the last reordering, because a loop's first vertex may have changed.
  // They decide which end is lower and how the seam holes are stacked.
  for (tag_BODY_CYLINDER& l : loops) l.height = Vertex_Aux(c->vertexs, l.first).v[2];
  if (!Unroll_Body_Outline(c, loops, ends)) return;
  std::vector<tag_POYNT> saved;
  try {
    // Saved after unrolling, because the outline has repeated vertices, and before flattening,
    // while the copies still hold their places in the drawing.
    saved = Positions(c);
  } catch (...) {
    return;
  }
  Flatten_Unrolled_Body(c);
  Revolve_Flat_Body_From_XZ_To_XY_Plane(c);
  Do_Region(c, k);
  Restore_Positions(c, saved);
}
