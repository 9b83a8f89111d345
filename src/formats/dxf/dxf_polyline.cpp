// The polyline builder: a chain of points, a wall raised by the thickness,
// a strip offset by the width, or a box-section tube with both.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "formats/dxf/dxf_internal.h"
#include "formats/dxf/rwdxf.h"
#include "geometry/flat_normal.h"
#include "geometry/geometry_part.h"
#include "io/io_part.h"
#include "meshops/meshops_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"

namespace {

// Turns the vertex list of the current model's common record into the points, edges and faces of
// one chunk. Do_Polyline drives it: the list is cleaned, widths and closure are settled, the
// points per row are counted, each segment's direction, arc and normal are worked out, and then
// the rows are filled and joined by edges and faces. The steps pass their results along in the
// vertex records, so the point count (which sets arcPoints) and the segment pass must both precede
// Polyline_Points. Row k of the mesh starts at vertex k * n, and this numbering must hold until
// the final weld. Once cleaning has begun, the list is freed on each way out.
struct Pt {
  double x, y;
};

// Widths and bulge count as well as position, so two vertices at one place that differ in width or
// arc are not repeats.
bool Near(const tag_DXF_VERTEX* a, const tag_DXF_VERTEX* b, double t) {
  return std::fabs(a->position[0] - b->position[0]) < t && std::fabs(a->position[1] - b->position[1]) < t &&
         std::fabs(a->position[2] - b->position[2]) < t && std::fabs(a->startWidth - b->startWidth) < t &&
         std::fabs(a->endWidth - b->endWidth) < t && std::fabs(a->bulge - b->bulge) < t;
}

// Unlinks p, moving the list's first or last pointer when p is at an end, and then frees it. A
// caller walking the list must have read p->next beforehand.
void Drop(TVexaBase& v, tag_DXF_COMMON& c, tag_DXF_VERTEX* p) {
  if (p->prev) p->prev->next = p->next;
  else c.firstVertex = p->next;
  if (p->next) p->next->prev = p->prev;
  else c.lastVertex = p->prev;
  v.Storage().Free_DXF_Vertex(p);
}

bool Has_Arc(const tag_DXF_VERTEX* p) { return std::fabs(p->bulge) > 1e-9; }

// Points per arc and per row; a wide open polyline's last vertex only ends
// the segment before it. Sets each vertex's arc points.
int64_t Dxf_Polyline_Row_Points(TVexaBase& v, tag_DXF_COMMON& c, bool wide, bool closed, bool bevelExtrude,
                                bool wholeCircle) {
  // Polyline_Points leaves its loop on the same condition; if the two differed, the counted and
  // the written points would no longer agree.
  auto stopAfter = [&](const tag_DXF_VERTEX* p) { return wide && !closed && p->next == c.lastVertex; };
  int64_t n = 0;
  for (tag_DXF_VERTEX* p = c.firstVertex; p; p = p->next) {
    if (Has_Arc(p)) {
      // A bulge is the tangent of a quarter of the arc's angle, so bulge 1 gives d = 180. Arcs are
      // sorted into eight 45 degree bands: 180 gives (180 - 1) / 45 + 1 = 4, and an arc under one
      // degree still gets band 1.
      const double d = std::fabs(4 * std::atan(p->bulge) * 180 / std::numbers::pi);
      const int row = std::clamp((int(d) - 1) / 45 + 1, 1, 8);
      int points;
      if (bevelExtrude) points = Dxf_Arc_Segments(v.arcSegments[1][row - 1]) + 1;
      else if (wholeCircle) points = Dxf_Arc_Segments(v.arcSegments[0][7]) / 2 + 1;
      else points = Dxf_Arc_Segments(v.arcSegments[0][row - 1]) + 1;
      if (!bevelExtrude) ++v.Io().readOptionsUsed.arcs;
      // At least three segments per arc, whatever the table holds; this also keeps the later
      // divisions by arcPoints - 1 away from zero.
      p->arcPoints = std::max(points, 4);
      // A wide segment owns both its end points, since its neighbours may have other offsets
      // there. A narrow arc shares its end with the next vertex and so counts one less.
      n += wide ? p->arcPoints : p->arcPoints - 1;
    } else {
      p->arcPoints = 0;
      n += wide ? 2 : 1;
    }
    if (stopAfter(p)) break;
  }
  return n;
}

// The rows a thickness raises: row 1 over row 0 for a wall; rows 3 and 2
// over rows 0 and 1 for a tube.
void Dxf_Polyline_Raise_Rows(tag_DXF_DATA* chunk, int ni, int rows, double thickness) {
  // In a tube, row 2 stands over row 1 and row 3 over row 0, so rows 0, 1, 2, 3 run round the box
  // section in order. A negative thickness lowers the rows instead.
  for (int k = 0; k < ni; ++k) {
    const tag_FVECTOR* p0 = Get_Vertex(chunk->vertexs, k);
    if (rows == 2) {
      Dxf_Vertex(chunk, ni + k, p0->x, p0->y, p0->z + thickness);
    } else {
      const tag_FVECTOR* p1 = Get_Vertex(chunk->vertexs, ni + k);
      Dxf_Vertex(chunk, 3 * ni + k, p0->x, p0->y, p0->z + thickness);
      Dxf_Vertex(chunk, 2 * ni + k, p1->x, p1->y, p1->z + thickness);
    }
  }
}

// Where the lines AB and CD meet, by the cases of axis-parallel lines; false
// when no joint is made.
bool Meeting_Point(Pt a, Pt b, Pt c, Pt d, Pt& x) {
  // Nearly axis-parallel lines are handled apart, because a slope through a coordinate difference
  // near zero would be useless. If A and B coincide, both flags are set and only a horizontal or
  // vertical CD gives a joint; if C and D coincide there is none.
  const bool abV = std::fabs(a.x - b.x) < 1e-5, abH = std::fabs(a.y - b.y) < 1e-5;
  const bool cdV = std::fabs(c.x - d.x) < 1e-5, cdH = std::fabs(c.y - d.y) < 1e-5;
  // Parallel axis lines have no single crossing, so they join only where B and C already touch.
  const bool bcSame = std::fabs(b.x - c.x) < 1e-5 && std::fabs(b.y - c.y) < 1e-5;
  auto onAtX = [](Pt p, Pt q, double at) { return Pt{at, p.y + (q.y - p.y) * (at - p.x) / (q.x - p.x)}; };
  auto onAtY = [](Pt p, Pt q, double at) { return Pt{p.x + (q.x - p.x) * (at - p.y) / (q.y - p.y), at}; };
  const bool vert = abV && !abH, horz = abH && !abV, neither = !abV && !abH, both = abV && abH;
  const bool cVert = cdV && !cdH, cHorz = cdH && !cdV, cNeither = !cdV && !cdH;
  if (vert && cVert && bcSame) x = b;
  else if (horz && cHorz && bcSame) x = b;
  else if (vert && cHorz) x = {b.x, c.y};
  else if (vert && cNeither) x = onAtX(c, d, b.x);
  else if (horz && cVert) x = {c.x, b.y};
  else if (horz && cNeither) x = onAtY(c, d, b.y);
  else if (neither && cVert) x = onAtX(a, b, c.x);
  else if (neither && cHorz) x = onAtY(a, b, c.y);
  else if (both && cHorz) x = {b.x, c.y};
  else if (both && cVert) x = {c.x, b.y};
  else if (neither && cNeither) {
    // Slope form of both lines. A(0,0) B(2,2) and C(3,1) D(5,-1) give m1 = 1, m2 = -1, x = (-1 +
    // 5) / 2 = 2 and y = 2.
    const double m1 = (b.y - a.y) / (b.x - a.x), m2 = (d.y - c.y) / (d.x - c.x);
    if (m1 == m2) return false;
    x.x = (d.y - a.y + a.x * m1 - d.x * m2) / (m1 - m2);
    x.y = (x.x - a.x) * m1 + a.y;
  } else
    return false;
  return std::isfinite(x.x) && std::isfinite(x.y);
}
}  // namespace

// Spline frame points, repeats and (inside anonymous blocks) a last point
// back on the first go; false when fewer than two points are left.
bool TRwdxf::Polyline_Clean(tag_DXF_BLOCK* block) {
  TVexaBase& v = *vexa_;
  tag_DXF_COMMON& c = v.currentModel->dxfCommon;
  if (block && block->name[0] == '*' && c.firstVertex)
    for (tag_DXF_VERTEX* p = c.firstVertex->next; p;) {
      tag_DXF_VERTEX* next = p->next;
      // The test covers each later vertex, but the closed bit is set only when the one dropped
      // ends the list.
      if (Near(p, c.firstVertex, 0.001)) {
        if (!next) c.polylineFlags |= 1;
        Drop(v, c, p);
      }
      p = next;
    }
  for (tag_DXF_VERTEX* p = c.firstVertex; p;) {
    tag_DXF_VERTEX* next = p->next;
    if (p->flags == 16) Drop(v, c, p);
    p = next;
  }
  // p stays in place while its followers are compared, so a run of repeats shrinks to its first
  // vertex.
  for (tag_DXF_VERTEX* p = c.firstVertex; p; p = p->next)
    while (p->next && Near(p, p->next, 0.000001)) Drop(v, c, p->next);
  // The list is already freed when false is returned.
  if (!c.firstVertex || !c.firstVertex->next) {
    v.Storage().Free_All_DXF_Vertex();
    return false;
  }
  return true;
}

// Chord, direction, arc centre and radius, or the right-hand normal, of
// the segment that starts at each vertex.
void TRwdxf::Polyline_Segments(bool closed) {
  tag_DXF_COMMON& c = vexa_->currentModel->dxfCommon;
  for (tag_DXF_VERTEX* p = c.firstVertex; p; p = p->next) {
    // The last vertex of an open polyline has no segment; it is paired with itself and gets a zero
    // chord.
    const tag_DXF_VERTEX* end = p->next ? p->next : closed ? c.firstVertex : p;
    const double x1 = p->position[0], y1 = p->position[1];
    double x2 = end->position[0], y2 = end->position[1];
    double cx = x2 - x1, cy = y2 - y1;
    // Small differences are snapped to exactly zero, which the equality tests on cx and cy below
    // rely on.
    if (std::fabs(cx) < 1e-5) cx = 0, x2 = x1;
    if (std::fabs(cy) < 1e-5) cy = 0, y2 = y1;
    const double qx = (x1 + x2) / 2, qy = (y1 + y2) / 2, chord = std::sqrt(cx * cx + cy * cy);
    double a = 0;
    if (cx == 0) p->direction = cy > 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
    else if (cy == 0) p->direction = cx > 0 ? 0 : std::numbers::pi;
    else {
      // The arctangent covers only rightward chords, so half a turn is added for leftward ones: a
      // step of (-1, 1) gives -45 + 180 = 135 degrees. Directions thus run from -90 to 270
      // degrees.
      a = std::atan(cy / cx);
      p->direction = cx > 0 ? a : a + std::numbers::pi;
    }
    p->stepX = cx, p->stepY = cy, p->rawAngle = a;
    const double theta = 4 * std::atan(p->bulge);
    p->sweep = theta;
    // With chord 2 and a 90 degree arc, r = 1 / sin 45 = 1.414 and h = 1, the distance from chord
    // to centre. Beyond 180 degrees h turns negative and puts the centre on the chord's other
    // side.
    const double r = theta != 0 ? (chord / 2) / std::sin(std::fabs(theta) / 2) : chord / 2;
    const double h = r * std::cos(theta / 2);
    if (Has_Arc(p)) {
      // The left of the chord for a positive bulge, the right for a negative one.
      const double ux = chord > 0 ? cx / chord : 0, uy = chord > 0 ? cy / chord : 0;
      const double s = p->bulge > 0 ? 1 : -1;
      p->arcCentre[0] = qx - s * h * uy;
      p->arcCentre[1] = qy + s * h * ux;
      p->arcCentre[2] = p->position[2];
      p->side = s;
      const double ox = x1 - p->arcCentre[0], oy = y1 - p->arcCentre[1];
      // For an arc the step fields change meaning: they now hold the vector from the centre to the
      // start point, replacing the chord set above.
      p->stepX = ox, p->stepY = oy;
      p->radius = std::sqrt(ox * ox + oy * oy);
      if (std::fabs(ox) < 1e-5) p->startAngle = oy > 0 ? std::numbers::pi / 2 : 3 * std::numbers::pi / 2;
      else if (std::fabs(oy) < 1e-5) p->startAngle = ox > 0 ? 0 : std::numbers::pi;
      else p->startAngle = std::atan(oy / ox) + (ox < 0 ? std::numbers::pi : 0);
    } else if (std::fabs(a) > 1e-5) {
      // a is the slope angle without the half turn, hence the flipped signs for leftward chords.
      // Axis-parallel chords have a = 0 and take the branches below.
      p->normalX = cx > 0 ? std::sin(a) : -std::sin(a);
      p->normalY = cx > 0 ? -std::cos(a) : std::cos(a);
    } else if (std::fabs(x1 - x2) < 1e-12) {
      p->normalX = y2 > y1 ? 1 : -1, p->normalY = 0;
    } else {
      p->normalX = 0, p->normalY = x2 > x1 ? -1 : 1;
    }
    // The zero chord at an open end has no direction of its own, so the normal before it is
    // carried over.
    if (!p->next && !closed && p->prev) p->normalX = p->prev->normalX, p->normalY = p->prev->normalY;
  }
}

// Which way a wall's first face must turn, by counting how often its
// outline crosses the line through the midpoint of its first two points.
bool TRwdxf::Wall_Face_Reversed(tag_DXF_DATA* chunk, int n, bool closed, double nx, double ny) {
  // Needs at least three points in row 0, still in outline order. The line tested runs along y
  // when the face normal points mostly along y, otherwise along x.
  const bool xTest = std::fabs(ny) > 0.8;
  // u is the coordinate the test levels on, w the other one.
  auto u = [&](int k) {
    const tag_FVECTOR* p = Get_Vertex(chunk->vertexs, k);
    return xTest ? p->x : p->y;
  };
  auto w = [&](int k) {
    const tag_FVECTOR* p = Get_Vertex(chunk->vertexs, k);
    return xTest ? p->y : p->x;
  };
  double tu = (u(0) + u(1)) / 2, tw = (w(0) + w(1)) / 2, low = std::min(u(0), u(1));
  bool level = false;
  for (int k = 2; k < n; ++k) {
    const double uk = u(k);
    // A later point exactly on the test line would make both edges meeting there count as
    // crossings. The line is then moved halfway towards the nearest lower point: with ends at 0
    // and 4 and points at 2 and 1, tu goes from 2 to 1.5.
    if (std::fabs(tu - uk) < 1e-12) level = true;
    if (low < uk && uk < tu) low = uk;
  }
  if (level) {
    tu = (tu + low) / 2;
    // Keeps the start of the test on the first edge after the move. An edge with hardly any extent
    // in u is left out, as the division would fail.
    if (std::fabs(u(0) - u(1)) > 0.001) tw = w(0) - (w(0) - w(1)) * (u(0) - tu) / (u(0) - u(1));
  }
  double s = -1;
  const int edges = closed ? n : n - 1;
  // Starts at edge 1, as the test begins on edge 0. Each edge not wholly beyond or to one side
  // flips s, so an odd number of crossings leaves it at +1.
  for (int k = 1; k < edges; ++k) {
    const int a = k, b = (k + 1) % n;
    const bool bothBeyond = w(a) > tw && w(b) > tw;
    const bool bothAbove = u(a) > tu && u(b) > tu, bothBelow = u(a) < tu && u(b) < tu;
    if (!(bothBeyond || bothAbove || bothBelow)) s = -s;
  }
  const double decide = xTest ? ny : nx;
  // For the closed square (0,0) (4,0) (4,4) (0,4) nothing is crossed and s stays -1: a first face
  // with ny = -1 is reversed, one with ny = +1 is kept.
  return (decide > 0 && s > 0) || (decide < 0 && s < 0);
}

void TRwdxf::Do_Polyline(tag_DXF_DATA* chunk, tag_DXF_BLOCK* block) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  tag_DXF_COMMON& c = m->dxfCommon;
  if (c.int60) return;
  if (!chunk || !chunk->layer || !c.firstVertex) return;
  if (!Polyline_Clean(block)) return;

  int count = 0;
  for (tag_DXF_VERTEX* p = c.firstVertex; p; p = p->next) ++count;
  const tag_DXF_VERTEX *first = c.firstVertex, *second = first->next;
  // Must be read before polylineFlags is rewritten below. Both halves have to bulge the same way.
  const bool wholeCircle =
      count == 2 && ((first->bulge == 1.0 && second->bulge == 1.0) ||
                     (std::fabs(first->bulge + 1) < 1e-12 && std::fabs(second->bulge + 1) < 1e-12)) &&
      (c.polylineFlags & 1) && (c.polylineFlags & 32);

  c.int71 = c.int72 = 0;
  bool wide = false;
  double w0 = 0, w1 = 0;
  // -1 stands for a width not given. The single width in reals[3] counts only when start and end
  // width are both missing; a given 0 still makes the polyline wide.
  if (c.reals[3] > -1 && std::fabs(c.reals[0] + 1) < 1e-12 && std::fabs(c.reals[1] + 1) < 1e-12) {
    wide = true;
    w0 = w1 = c.reals[3];
  } else {
    if (c.reals[0] > -1) wide = true, w0 = c.reals[0];
    if (c.reals[1] > -1) wide = true, w1 = c.reals[1];
  }
  // One vertex with a width of its own makes the whole polyline wide; vertices without one then
  // get the defaults w0 and w1.
  for (tag_DXF_VERTEX* p = c.firstVertex; p && !wide; p = p->next)
    if (p->startWidth > -1 || p->endWidth > -1) wide = true;

  const bool bevel = my_stricmp(chunk->layer->name, "Bevel_U") == 0 || my_stricmp(chunk->layer->name, "Bevel_L") == 0;
  const bool extrude = m->dxfExtrude != 0;
  if (!wide && std::fabs(c.thickness) < 1e-12 && !bevel) {
    if (extrude && (c.polylineFlags & 1)) chunk->entityType = kDxfExtrudeOutline;
    // Forces closure, so it has to come before closed is read.
    if (m->dxfClosePolyline) {
      c.polylineFlags |= 1;
      chunk->entityType = kDxfExtrudeOutline;
    }
  }
  bool closed = c.polylineFlags & 1;
  // A last vertex on top of the first would add a closing segment of no length.
  if (closed && count > 2) {
    const tag_DXF_VERTEX* last = c.lastVertex;
    if (std::fabs(last->position[0] - first->position[0]) < 1e-12 &&
        std::fabs(last->position[1] - first->position[1]) < 1e-12 &&
        std::fabs(last->position[2] - first->position[2]) < 1e-12) {
      Drop(v, c, c.lastVertex);
      --count;
    }
  }
  if (wide)
    for (tag_DXF_VERTEX* p = c.firstVertex; p; p = p->next) {
      if (p->startWidth < 0) p->startWidth = w0;
      if (p->endWidth < 0) p->endWidth = w1;
    }
  // No segment starts at an open end, and a bulge left there would be counted as an arc.
  if (!closed) c.lastVertex->bulge = 0, c.lastVertex->bulgeSet = 0;

  const int64_t n = Dxf_Polyline_Row_Points(v, c, wide, closed, extrude && bevel, wholeCircle);

  const bool thick = std::fabs(c.thickness) > 1e-9;
  int rows = 1, flags = closed ? 1 : 0;
  // The same rows and flags go to SetMeshCounts and Set_Edges_Faces, so that the arrays allocated
  // fit the faces written.
  if (wide && thick) rows = 4, flags = 80;
  else if (thick) rows = 2, flags = closed ? 48 : 16;
  else if (wide) rows = 2, flags = 16;
  if (wholeCircle && wide && thick) flags = 49;
  c.int71 = rows;
  c.int72 = int32_t(std::min<int64_t>(n, INT32_MAX));
  c.polylineFlags = flags;
  c.meshKind = rows > 1 ? 4 : 3;

  Polyline_Segments(closed);
  int64_t vertices = rows * n, edges = closed ? n : n - 1, faces = 0;
  if (rows > 1) {
    // Up to four rows of n points are made, so this bound keeps the vertex total within an int.
    if (n > INT32_MAX / 4 || !SetMeshCounts(chunk, rows, int(n), flags)) {
      v.Storage().Free_All_DXF_Vertex();
      return;
    }
    vertices = chunk->vertexCount, edges = chunk->edgeCount, faces = chunk->faceCount;
  }
  if (!Dxf_Alloc(v, chunk, vertices, edges, faces)) {
    v.Storage().Free_All_DXF_Vertex();
    if (chunk->entityType == kDxfExtrudeOutline) chunk->entityType = 0;
    return;
  }
  Polyline_Points(chunk, int(n), wide, closed);

  if (thick) Dxf_Polyline_Raise_Rows(chunk, int(n), rows, c.thickness);
  if (rows > 1) {
    Set_Edges_Faces(chunk, rows, int(n), flags);
  } else {
    for (int k = 0; k + 1 < n; ++k) Dxf_Edge(chunk, k, k, k + 1);
    if (closed) Dxf_Edge(chunk, int(n - 1), int(n - 1), 0);
  }

  // Orientation: strips face down, tubes out, walls by the side test.
  if (v.errorCount == 0 && !extrude && chunk->faceCount > 0 && (wide || thick)) {
    tag_CONNECT* f0 = Get_Connect(chunk->faces, 0);
    const tag_FNORMAL nn = Get_Normal(Get_Vertex(chunk->vertexs, f0->verts[0]),
                                        Get_Vertex(chunk->vertexs, f0->verts[1]),
                                        Get_Vertex(chunk->vertexs, f0->verts[2]));
    bool decided = true, reverse = false;
    // These tests use the polyline's own flat coordinates, which is why the extrusion rotation
    // comes later. A wall of only two points has no inner side and stays as built.
    if (wide && std::fabs(c.thickness) < 1e-12) reverse = nn.z > 0;
    else if (wide && thick) reverse = nn.z < 0;
    else if (!wide && thick && n >= 3) reverse = Wall_Face_Reversed(chunk, int(n), closed, nn.x, nn.y);
    else decided = false;
    if (decided) {
      // Only face 0 is judged and turned here; the other faces are left to Align_Surfaces.
      if (reverse) v.Meshops().Reverse_Triangle(f0, chunk, kReverseTurn, kSetEdgeDirections);
      v.Meshops().Align_Surfaces(chunk, 0, 1);
    }
  }
  if (c.extrusionSet) {
    if (extrude) {
      // In extrude mode the direction is stored with the chunk and the points stay unrotated.
      if (tag_CHUNK_EXTRA* x = v.Storage().Chunk_Extra_Set(chunk)) {
        x->hasExtrusionDirection = 1;
        x->extrusionDirection[0] = c.extrusion.x;
        x->extrusionDirection[1] = c.extrusion.y;
        x->extrusionDirection[2] = c.extrusion.z;
      }
    } else {
      RotateExtrusion(chunk, 0);
    }
  }
  // Comes after everything that finds points by row and position, since a weld may renumber them.
  // It can also merge the doubled corner points of wide segments.
  if (v.errorCount == 0 && !extrude) v.Geometry().Remove_Duplicates(chunk, kWeldExact, kKeepFreeEdges);
  v.Storage().Free_All_DXF_Vertex();
  // Fewer than three points enclose nothing, so the outline mark is taken back.
  if (chunk->entityType == kDxfExtrudeOutline && chunk->vertexCount < 3) chunk->entityType = 0;
}

// Row 0 (and, for a wide polyline, row 1) of the points, with the mitre
// joints of wide straight segments.
void TRwdxf::Polyline_Points(tag_DXF_DATA* chunk, int n, bool wide, bool closed) {
  TVexaBase& v = *vexa_;
  tag_DXF_COMMON& c = v.currentModel->dxfCommon;
  auto put = [&](int row, int k, double x, double y, double z) {
    // An index past n would land in the next row, so it is dropped.
    if (k >= 0 && k < n) Dxf_Vertex(chunk, row * n + k, x, y, z);
  };
  auto at = [&](int row, int k) {
    const tag_FVECTOR* p = Get_Vertex(chunk->vertexs, row * n + k);
    return Pt{p->x, p->y};
  };
  auto move = [&](int row, int k, Pt x) {
    if (tag_FVECTOR* p = Get_Vertex(chunk->vertexs, row * n + k)) p->x = x.x, p->y = x.y;
  };
  const tag_DXF_VERTEX* first = c.firstVertex;
  int k = 0;
  for (tag_DXF_VERTEX* p = c.firstVertex; p && k < n; p = p->next) {
    const bool last = !p->next;
    if (Has_Arc(p)) {
      const int points = p->arcPoints;
      // The sweep is signed, so a negative bulge steps clockwise. A half circle with 5 points
      // moves 45 degrees a step.
      const double step = p->sweep / (points - 1);
      if (!wide) {
        // The end of a closing arc is the first vertex, already stored at index 0.
        const int count = last && closed ? points - 1 : points;
        for (int j = 0; j < count; ++j) {
          const double a = p->startAngle + j * step;
          put(0, k + j, p->arcCentre[0] + p->radius * std::cos(a), p->arcCentre[1] + p->radius * std::sin(a),
              p->arcCentre[2]);
        }
        // The next vertex writes over the arc's last point: 5 points from k fill k to k + 4, and
        // the next vertex starts at k + 4.
        k += count - 1;
      } else {
        const double dw = (p->endWidth - p->startWidth) / (points - 1);
        for (int j = 0; j < points; ++j) {
          // The width changes evenly along the arc: from 2 to 4 over 5 points, dw is 0.5 and half
          // runs 1, 1.25, 1.5, 1.75, 2.
          const double a = p->startAngle + j * step, half = p->startWidth / 2 + j * dw / 2;
          for (int row = 0; row < 2; ++row) {
            // The side sign keeps row 0 on the right of the travel direction for either bulge,
            // matching the straight segments.
            const double r = p->radius + (row == 0 ? 1 : -1) * p->side * half;
            put(row, k + j, p->arcCentre[0] + r * std::cos(a), p->arcCentre[1] + r * std::sin(a), p->arcCentre[2]);
          }
        }
        k += points;
      }
    } else if (!wide) {
      put(0, k, p->position[0], p->position[1], p->position[2]);
      k += 1;
    } else {
      const tag_DXF_VERTEX* end = p->next ? p->next : first;
      const double h0 = p->startWidth / 2, h1 = p->endWidth / 2;
      // Both ends are first cut square with this segment's normal. From (0,0) to (4,0) with width
      // 1, row 0 lies at y = -0.5 and row 1 at y = 0.5.
      put(0, k, p->position[0] + p->normalX * h0, p->position[1] + p->normalY * h0, p->position[2]);
      put(1, k, p->position[0] - p->normalX * h0, p->position[1] - p->normalY * h0, p->position[2]);
      put(0, k + 1, end->position[0] + p->normalX * h1, end->position[1] + p->normalY * h1, end->position[2]);
      put(1, k + 1, end->position[0] - p->normalX * h1, end->position[1] - p->normalY * h1, end->position[2]);
      const tag_DXF_VERTEX* before = p->prev;
      if (before && !before->bulgeSet && k >= 2 && k + 1 < n) {
        const double delta = std::fabs((last && closed ? first->direction : before->direction) - p->direction);
        // Differences up to 10 degrees, or from 160 to 200, keep their square ends. Near a
        // reversal the side lines are almost parallel and would meet far away.
        if (delta > std::numbers::pi / 18 && (delta < 8 * std::numbers::pi / 9 || delta > 10 * std::numbers::pi / 9)) {
          Pt x;
          for (int row = 0; row < 2; ++row)
            if (Meeting_Point(at(row, k - 2), at(row, k - 1), at(row, k), at(row, k + 1), x)) {
              // The end of the segment before and the start of this one move to one point. At a
              // left turn from (0,0)-(4,0) into (4,0)-(4,4) with width 1, row 0 meets at (4.5,
              // -0.5).
              move(row, k - 1, x);
              move(row, k, x);
            }
          // The closing corner joins this segment's end to the start of the row; both segments are
          // passed reversed so that the touching ends are B and C.
          if (last && closed)
            for (int row = 0; row < 2; ++row)
              if (Meeting_Point(at(row, 1), at(row, 0), at(row, k + 1), at(row, k), x)) {
                move(row, k + 1, x);
                move(row, 0, x);
              }
        }
      }
      k += 2;
    }
    if (wide && !closed && p->next == c.lastVertex) break;
  }
}
