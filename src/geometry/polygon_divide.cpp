// Division of polygons into triangles. The polygon is turned into the XY
// plane, a maximal set of non-crossing inner edges is added in a fixed order
// of corner pairs, and the triangles are read off the edge graph, each with
// its corners in the polygon's own cyclic order. Quads become two triangles
// marked as one quad.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/vexabase.h"
#include "geometry/geometry_helpers.h"
#include "geometry/geometry_part.h"
#include "geometry/polygon_divide_steps.h"
#include "io/format_table.h"
#include "model/paged.h"

using vexa_divide::PairTable;

namespace {

// Normalises in place, snapping components below 1e-4; not renormalised.
void Unit_Snapped(double v[3]) {
  double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (len > 0.0) {
    for (int i = 0; i < 3; ++i) {
      v[i] /= len;
      if (std::fabs(v[i]) < 0.0001) v[i] = 0.0;
    }
  } else {
    v[0] = v[1] = v[2] = 0.0;
  }
}

tag_DVECTOR Edge_Vector(const tag_POYNT& a, const tag_POYNT& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

bool Between(double a, double c, double b) { return a <= c && c <= b; }

// Whether a corner's sides u and w meet at more than 0.1 and less than
// 179.9 degrees, as Angle_Between_DVectors measures it. A cosine of at most
// 0.9999 either way is an angle far inside those bounds: only the rest need
// the arc cosine, which is most of a long ring's plane search.
bool Corner_Turns(const tag_DVECTOR& u, const tag_DVECTOR& w) {
  const double p = TGeometryPart::Length_DVector(&u) * TGeometryPart::Length_DVector(&w);
  if (std::fabs(p) > 0.0 && std::fabs(TGeometryPart::Dot_DVectors(&u, &w) / p) <= 0.9999) return true;
  const double a = TGeometryPart::Angle_Between_DVectors(&u, &w);
  return std::fabs(a) > 0.1 && std::fabs(a) < 179.9;
}

}  // namespace

void TGeometryPart::Revolve_Surface_To_XY_Plane(int n) {
  tag_LW_SPECIAL& lws = core.currentModel->lws;
  if (!lws.vv || n <= 0 || uint32_t(n) > uint32_t(lws.maxPoints)) return;
  tag_POYNT* vv = lws.vv;
  double* N = lws.polygonNormal;
  // A ring in the plane z = 0 (a traced picture's, a letter's, a drawing's)
  // has the normal (0, 0, 1) whichever way it turns, and the turn onto that
  // plane leaves every corner where it is: the search and the turn, which
  // a hole's joining repeats over the whole outline, are passed by.
  bool flat = true;
  for (int i = 0; i < n && flat; ++i) flat = vv[i].z == 0.0 && std::isfinite(vv[i].x) && std::isfinite(vv[i].y);
  if (flat) {
    N[0] = N[1] = 0.0;
    N[2] = 1.0;
    if (lws.lwData)
      for (int i = 0; i < n && uint32_t(i) < uint32_t(lws.maxEdges); ++i) Set_Min_Max_LW_Data(&lws.lwData[i]);
    return;
  }
  // The turn goes about the middle of the corners' box.
  tag_POYNT lo = vv[0], hi = vv[0];
  for (int i = 1; i < n; ++i) {
    lo = {std::min(lo.x, vv[i].x), std::min(lo.y, vv[i].y), std::min(lo.z, vv[i].z)};
    hi = {std::max(hi.x, vv[i].x), std::max(hi.y, vv[i].y), std::max(hi.z, vv[i].z)};
  }
  const tag_POYNT c = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
  N[0] = N[1] = N[2] = 0.0;
  int count = 0;
  for (int i = 0; i < n; ++i) {
    tag_DVECTOR u = Edge_Vector(vv[i ? i - 1 : n - 1], vv[i]);
    tag_DVECTOR w = Edge_Vector(vv[i + 1 < n ? i + 1 : 0], vv[i]);
    auto tiny = [](const tag_DVECTOR& d) {
      return std::fabs(d.x) < 1e-9 && std::fabs(d.y) < 1e-9 && std::fabs(d.z) < 1e-9;
    };
    if (tiny(u) || tiny(w)) continue;
    Unit_DVector(&u);
    Unit_DVector(&w);
    if (!Corner_Turns(u, w)) continue;
    tag_DVECTOR x;
    Cross_DVectors(&u, &w, &x);
    double cross[3] = {x.x, x.y, x.z};
    Unit_Snapped(cross);
    for (int k = 0; k < 3; ++k) N[k] += cross[k];
    ++count;
  }
  for (int k = 0; k < 3; ++k) N[k] /= count ? count : 1;
  // Convex and reflex corners of a star cancel in the average; the plane then
  // comes from the polygon's area vector instead of defaulting to z.
  if (std::fabs(N[0]) + std::fabs(N[1]) + std::fabs(N[2]) < 1e-6) {
    N[0] = N[1] = N[2] = 0.0;
    for (int i = 0; i < n; ++i) {
      const tag_POYNT& a = vv[i];
      const tag_POYNT& b = vv[i + 1 < n ? i + 1 : 0];
      N[0] += (a.y - b.y) * (a.z + b.z);
      N[1] += (a.z - b.z) * (a.x + b.x);
      N[2] += (a.x - b.x) * (a.y + b.y);
    }
    double len = std::sqrt(N[0] * N[0] + N[1] * N[1] + N[2] * N[2]);
    if (len < 1e-12) N[0] = N[1] = N[2] = 0.0;
  }
  if (N[0] != 0.0 || N[1] != 0.0 || N[2] != 0.0) {
    Unit_Snapped(N);
  } else {
    N[2] = 1.0;
  }
  if (N[0] == 0.0 && N[1] == 0.0 && std::fabs(N[2] + 1.0) < 1e-12) N[2] = 1.0;

  auto clamp1 = [](double v) { return std::max(-1.0, std::min(1.0, v)); };
  double beta = N[2] >= 0.0 ? -std::asin(clamp1(N[0])) : -std::acos(clamp1(N[0])) - std::numbers::pi / 2;
  double alpha = std::asin(clamp1(N[1]));
  double T1[4][4], R1[4][4], R2[4][4], T2[4][4], M[4][4];
  Init_Set_Matrix_Translate(T1, -c.x, -c.y, -c.z);
  Init_Set_Matrix_Rotate_Y(R1, -beta * 180.0 / std::numbers::pi, kRotateTransposed);
  Init_Set_Matrix_Rotate_X(R2, -alpha * 180.0 / std::numbers::pi, kRotateTransposed);
  Init_Set_Matrix_Translate(T2, c.x, c.y, c.z);
  Matrix_Multiply(M, R1, T1);
  Matrix_Multiply(M, R2, M);
  Matrix_Multiply(M, T2, M);
  for (int i = 0; i < n; ++i) {
    tag_POYNT p = vv[i];
    vv[i].x = M[0][0] * p.x + M[0][1] * p.y + M[0][2] * p.z + M[0][3];
    vv[i].y = M[1][0] * p.x + M[1][1] * p.y + M[1][2] * p.z + M[1][3];
    vv[i].z = M[2][0] * p.x + M[2][1] * p.y + M[2][2] * p.z + M[2][3];
  }
  if (lws.lwData)
    for (int i = 0; i < n && uint32_t(i) < uint32_t(lws.maxEdges); ++i) Set_Min_Max_LW_Data(&lws.lwData[i]);
}

int TGeometryPart::Add_Internal_Edges(tag_LW_COMMON* polygon, int* recordCount, int e, int edgeLimit, int mode,
                                  int notSimpleRing) {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_LW_SPECIAL& lws = m->lws;
  if (!polygon || !recordCount || !lws.vv || !lws.pList || !lws.lwData || !lws.maskArray) return e;
  const int n = polygon->pointCount;
  if (n < 0 || uint32_t(n) > uint32_t(lws.maxPoints)) return e;
  PairTable mask(reinterpret_cast<int32_t*>(lws.maskArray), n);
  // The records after the boundary go with the work edges from e onwards.
  const int recordLimit = std::min(lws.maxEdges, *recordCount + (edgeLimit - e));

  auto stop = [&]() { return e >= edgeLimit || core.errorCount != 0 || *recordCount >= recordLimit; };
  auto tryPair = [&](int i, int j) {
    lws.checkEdge.endA = &lws.vv[i];
    lws.checkEdge.endB = &lws.vv[j];
    lws.checkPointA = lws.pList[i];
    lws.checkPointB = lws.pList[j];
    if (lws.checkPointA == lws.checkPointB) return false;
    Set_Min_Max_LW_Check_Edge();
    if (Check_Edge_Crossing(*recordCount) != 1 || Check_Edge_In_Polygon(n) != 0) return false;
    tag_LW_DATA& r = lws.lwData[*recordCount];
    const tag_LW_CHECK_EDGE& c = lws.checkEdge;
    r.a = i;
    r.b = j;
    r.state = 0;
    r.endA = c.endA;
    r.endB = c.endB;
    r.minX = c.minX;
    r.maxX = c.maxX;
    r.minY = c.minY;
    r.maxY = c.maxY;
    r.dx = c.dx;
    r.dy = c.dy;
    r.slope = c.slope;
    ++*recordCount;
    if (tag_EDGE* edge = e >= 0 && e < m->pfEdgeCount ? Get_Edge(m->pfEdges, e) : nullptr) {
      edge->startVertex = lws.pList[i];
      edge->endVertex = lws.pList[j];
      ++e;
      ++m->runEdgeCount;
    }
    return true;
  };

  if (mode == 2 && !stop()) {
    // Steep edges first, so that regions read as strips divide along them.
    int count = std::min(m->pfVertexCount, n);
    double minX = 0, maxX = 0, minY = 0, maxY = 0, sum = 0, smallest = 0, largest = 0;
    int extents = 0;
    for (int k = 0; k < count; ++k) {
      const tag_POYNT& p = lws.vv[k];
      if (k == 0) minX = maxX = p.x, minY = maxY = p.y;
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
      if (k + 1 < count) {
        double d = std::fabs(lws.vv[k + 1].x - p.x);
        if (d > 1e-3) {
          smallest = extents ? std::min(smallest, d) : d;
          largest = extents ? std::max(largest, d) : d;
          ++extents;
        }
      }
    }
    int inner = 0;
    for (int k = 0; k + 1 < count; ++k) {
      double d = std::fabs(lws.vv[k + 1].x - lws.vv[k].x);
      if (d > 1e-3 && d > smallest && d < largest) sum += d, ++inner;
    }
    double mean = inner ? sum / inner : 0.0;
    double ratio = maxY - minY < 1e-4 ? 1.0 : (maxX - minX) / (maxY - minY);
    int sweeps = ratio < 0.15 ? 1 : 2;
    const double steep = std::tan(1.3089969389957472);
    for (int sweep = 0; sweep < sweeps && !stop(); ++sweep) {
      for (int i = 0; i < n - 1 && !stop(); ++i) {
        for (int j = i + 1; j < mask.Blocked_From(i) && !stop(); ++j) {
          if (mask.Marked(i, j)) continue;
          double ax = std::fabs(lws.vv[j].x - lws.vv[i].x), ay = std::fabs(lws.vv[j].y - lws.vv[i].y);
          bool fits = sweep == 0 ? ay > 1e-3 && ax < 1e-3 : ay > 1e-3 && ax > 1e-3 && ax <= mean && ay / ax > steep;
          if (fits && tryPair(i, j)) {
            mask.Mark_Sweep(sweep, i, j);
            break;
          }
        }
      }
    }
  }

  // Each pair is tried once, in order; a row ends where it is blocked.
  for (int i = 0; i < n - 1 && !stop(); ++i) {
    int blocked = i + 1;
    for (int j = i + 1; j < mask.Blocked_From(i) && !stop(); ++j) {
      if (mask.Marked(i, j)) continue;
      if (!tryPair(i, j) || notSimpleRing) continue;
      // A simple ring: the corners between i and j can no longer reach past j.
      if (j + 1 < n)
        for (int r = std::max(blocked, i + 1); r < j; ++r) mask.Block_Row(r, j + 1);
      blocked = std::max(blocked, j);
    }
  }
  return e;
}

namespace {
// The corners of a triangle whose edges are set, in the polygon's cyclic
// order; `positionOf` gives a point's corner position (the last one in the
// ring), -1 for none.
template <class PositionOf>
void Set_Triangle_Corners(TVexaBase& v, tag_LW_COMMON* polygon, tag_CONNECT* face, PositionOf positionOf) {
  tag_OBJECT_DATA* m = v.currentModel;
  tag_LW_SPECIAL& lws = m->lws;
  if (!polygon || !face || !lws.pList) return;
  auto E = [&](int i) { return i >= 0 && i < m->pfEdgeCount ? Get_Edge(m->pfEdges, i) : nullptr; };
  tag_EDGE* e0 = E(face->edges[0]);
  tag_EDGE* e1 = E(face->edges[1]);
  if (!e0 || !e1 || e0 == e1) return;
  int corner[3];
  if (!vexa_geom::Corners_From_Two_Edges(e0->startVertex, e0->endVertex, e1->startVertex, e1->endVertex, corner))
    return;
  const int p = corner[0], s = corner[1], q = corner[2];
  const int n = std::min(polygon->pointCount, lws.maxPoints);
  const int pp = positionOf(p), ps = positionOf(s), pq = positionOf(q);
  bool cyclic = pp >= 0 && ps >= 0 && pq >= 0 && (ps - pp + n) % n < (pq - pp + n) % n;
  vexa_divide::Place_Triangle(v, polygon, face, p, cyclic ? s : q, cyclic ? q : s);
}
}  // namespace

void vexa_divide::Place_Triangle(TVexaBase& v, tag_LW_COMMON* polygon, tag_CONNECT* face, int p, int q, int r) {
  tag_OBJECT_DATA* m = v.currentModel;
  face->verts[0] = p;
  face->verts[1] = q;
  face->verts[2] = r;
  // Side k joins corners k and k + 1, as everywhere: the corners taken back
  // from the first two sides (the after-read refill) then keep the winding.
  auto E = [&](int i) { return i >= 0 && i < m->pfEdgeCount ? Get_Edge(m->pfEdges, i) : nullptr; };
  int sides[3] = {-1, -1, -1};
  for (int k = 0; k < 3; ++k)
    for (int x : face->edges)
      if (const tag_EDGE* e = E(x)) {
        const int a = face->verts[k], b = face->verts[(k + 1) % 3];
        if ((e->startVertex == a && e->endVertex == b) || (e->startVertex == b && e->endVertex == a)) sides[k] = x;
      }
  if (sides[0] >= 0 && sides[1] >= 0 && sides[2] >= 0)
    for (int k = 0; k < 3; ++k) face->edges[k] = sides[k];
  if (m->lws.vnormals) v.Geometry().Set_Vnormals_LW_Triangle(polygon, face);
  int kind = v.importFileKind;
  if (Kind_Reads(kind, kReadCornerUvDivided) || v.lwoVertexTexture) {
    auto V = [&](int i) { return i >= 0 && i < m->pfVertexCount ? Get_Vertex(m->pfVertices, i) : nullptr; };
    tag_FVECTOR* w[3] = {V(face->verts[0]), V(face->verts[1]), V(face->verts[2])};
    if (w[0] && w[1] && w[2] && w[0]->mark && w[1]->mark && w[2]->mark) {
      face->uvFlag = 1;
      if (tag_FACE_CORNERS* x = Face_Extra_Set(m->pfFaces, face))
        for (int k = 0; k < 3; ++k) x->uv[k][0] = w[k]->u, x->uv[k][1] = w[k]->v;
    }
  }
}

void TGeometryPart::Set_Points_LW_Triangle(tag_LW_COMMON* polygon, tag_CONNECT* face) {
  tag_LW_SPECIAL& lws = core.currentModel->lws;
  if (!polygon || !lws.pList) return;
  const int n = std::min(polygon->pointCount, lws.maxPoints);
  Set_Triangle_Corners(core, polygon, face, [&](int point) {
    int at = -1;
    for (int i = 0; i < n; ++i)
      if (lws.pList[i] == point) at = i;
    return at;
  });
}

namespace {
// A strictly convex simple ring divides into the fan from its first corner:
// the inner edges (0, j) for j = 2 .. n - 2 in that order, then one triangle
// per boundary edge in the order the general passes find them. Built
// directly, it takes time in proportion to the corners.
int Divide_Convex_Ring(TVexaBase& v, tag_LW_COMMON* polygon, int e, int edgeLimit, int64_t target) {
  tag_OBJECT_DATA* m = v.currentModel;
  tag_LW_SPECIAL& lws = m->lws;
  tag_LW_DATA* rec = lws.lwData;
  const int n = polygon->pointCount;
  const int f = e - n;
  int records = n;
  const int recordLimit = std::min(lws.maxEdges, records + (edgeLimit - e));
  for (int j = 2; j <= n - 2; ++j) {
    if (e >= edgeLimit || v.errorCount != 0 || records >= recordLimit) break;
    tag_LW_DATA& r = rec[records++];
    r = {};
    r.a = 0;
    r.b = j;
    v.Geometry().Set_Min_Max_LW_Data(&r);
    if (tag_EDGE* edge = e >= 0 && e < m->pfEdgeCount ? Get_Edge(m->pfEdges, e) : nullptr) {
      edge->startVertex = lws.pList[0];
      edge->endVertex = lws.pList[j];
      ++e;
      ++m->runEdgeCount;
    }
  }
  // The corners of triangle k are its three positions, whose points differ
  // in a ring of distinct places; a table of all points is made only for a
  // corner found elsewhere.
  std::unordered_map<int32_t, int> positions;
  auto positionAmong = [&](int point, const int (&at)[3]) {
    for (int i : at)
      if (lws.pList[i] == point) return i;
    if (positions.empty())
      for (int i = 0; i < n; ++i) positions[lws.pList[i]] = i;
    auto it = positions.find(point);
    return it == positions.end() ? -1 : it->second;
  };
  // Base edge k with its two other edges: (0, 1) closes with (0, 2); (k, k + 1)
  // with (0, k) and (0, k + 1); (n - 2, n - 1) with (n - 1, 0) and (0, n - 2).
  for (int k = 0; k <= n - 2 && m->runFaceCount < target && v.errorCount == 0; ++k) {
    if (k == 1) continue;
    const int mm = k == 0 ? 1 : k == n - 2 ? n - 1 : n + k - 2;
    const int rr = k == 0 ? n : k == n - 2 ? 2 * n - 4 : n + k - 1;
    if (rr >= records) break;
    ++rec[k].state;
    ++rec[mm].state;
    ++rec[rr].state;
    tag_CONNECT* face = m->runFaceCount >= 0 && m->runFaceCount < m->pfFaceCount
                            ? Get_Connect(m->pfFaces, m->runFaceCount)
                            : nullptr;
    if (!face) break;
    face->edges[0] = k + f;
    face->edges[1] = mm + f;
    face->edges[2] = rr + f;
    const int at[3] = {0, k ? k : 1, k ? k + 1 : 2};
    Set_Triangle_Corners(v, polygon, face, [&](int point) { return positionAmong(point, at); });
    v.Geometry().Set_Extras_LW_Triangle(polygon, face);
    ++m->runFaceCount;
  }
  return e;
}
}  // namespace

namespace {
// One general division of a ring: its corners (lws.pList, lws.vv), its edge
// records (lws.lwData, the first n the boundary) and the model's edges of
// its boundary from f on.
struct LwRingDivide {
  TVexaBase& v;
  tag_OBJECT_DATA* m;
  tag_LW_SPECIAL& lws;
  tag_LW_COMMON* polygon;
  int n, f, mode;
  tag_LW_DATA* rec;

  tag_EDGE* W(int i) const { return i >= 0 && i < m->pfEdgeCount ? Get_Edge(m->pfEdges, i) : nullptr; }
  int Point_Of(int position) const { return lws.pList[position]; }
  void Fold_Spikes();
  void Fill_Records(int64_t recordCount);
  bool Join_Same_Place_Corners(PairTable& mask);
  bool Boundary_Out_Of_Order() const;
  void Collapse_Bridges();
  bool Move_Open_Records_First();
  void Cut_Triangles(int records, int64_t target);
  void Orient_Like_First(int firstFace);
};

// Spikes: a tip that folds back along its own side moves onto the next
// corner, in the corners and in every boundary edge end that names it.
void LwRingDivide::Fold_Spikes() {
  const tag_POYNT* P = m->polyVertexs;
  uint32_t* pts = polygon->points;
  vexa_divide::EndRenames renames;
  for (int i = 0; i + 2 <= n; ++i) {
    int i1 = i + 1, i2 = i + 2 < n ? i + 2 : 0;
    uint32_t a = pts[i], b = pts[i1], c = pts[i2];
    if (a == b || b == c || a == c) continue;
    const tag_POYNT &A = P[a], &B = P[b], &C = P[c];
    auto near = [](const tag_POYNT& p, const tag_POYNT& q) {
      return std::fabs(p.x - q.x) < 1e-6 && std::fabs(p.y - q.y) < 1e-6 && std::fabs(p.z - q.z) < 1e-6;
    };
    if (near(A, B) && near(B, C) && near(A, C)) continue;
    tag_DVECTOR u = Edge_Vector(A, B), w = Edge_Vector(C, B);
    TGeometryPart::Unit_DVector(&u);
    TGeometryPart::Unit_DVector(&w);
    double angle = TGeometryPart::Angle_Between_DVectors(&u, &w);
    bool folded = std::fabs(angle) < 1e-3 || std::fabs(angle - 180.0) < 1e-3;
    bool between = (Between(A.x, C.x, B.x) && Between(A.y, C.y, B.y) && Between(A.z, C.z, B.z)) ||
                   (Between(B.x, C.x, A.x) && Between(B.y, C.y, A.y) && Between(B.z, C.z, A.z));
    if (!folded || !between) continue;
    pts[i1] = c;
    renames.Rename(int32_t(b), int32_t(c));
  }
  if (!renames.Empty())
    for (int k = 0; k < n; ++k)
      if (tag_EDGE* edge = W(f + k)) {
        edge->startVertex = renames.Current(edge->startVertex);
        edge->endVertex = renames.Current(edge->endVertex);
      }
}

// The corners and the boundary records: in ring order (mode 0) or as the
// model's edges give them; the records after the boundary start closed.
void LwRingDivide::Fill_Records(int64_t recordCount) {
  const tag_POYNT* P = m->polyVertexs;
  const uint32_t* pts = polygon->points;
  for (int64_t k = n; k < recordCount; ++k) rec[k].state = 10;
  for (int i = 0; i < n; ++i) {
    lws.pList[i] = int32_t(pts[i]);
    lws.vv[i] = P[pts[i]];
    rec[i] = {};
    if (mode == 0) {
      rec[i].a = i;
      rec[i].b = i + 1 < n ? i + 1 : 0;
    } else {
      tag_EDGE* edge = i < m->pfVertexCount ? W(i) : nullptr;
      rec[i].a = edge && edge->startVertex >= 0 && edge->startVertex < n ? edge->startVertex : i;
      rec[i].b = edge && edge->endVertex >= 0 && edge->endVertex < n ? edge->endVertex : i;
    }
    rec[i].state = 1;
  }
}

// Corners at one place become one corner; the ring is then not simple.
// Each corner joins the first earlier corner at its place, as a pass over
// every pair would make it, in one pass over a hash of the places.
bool LwRingDivide::Join_Same_Place_Corners(PairTable& mask) {
  bool notSimple = false;
  const std::vector<int> first = vexa_divide::First_At_Same_Place(lws.vv, n);
  std::unordered_map<int32_t, int32_t> pointTo;
  for (int j = 0; j < n; ++j) {
    const int i = first[size_t(j)];
    if (i == j) continue;
    notSimple = true;
    pointTo[lws.pList[j]] = lws.pList[i];
    lws.pList[j] = lws.pList[i];
    mask.Block_Row(j, j + 2);
  }
  if (notSimple)
    for (int k = 0; k < n; ++k) {
      rec[k].a = first[size_t(rec[k].a)];
      rec[k].b = first[size_t(rec[k].b)];
      if (tag_EDGE* edge = W(f + k)) {
        auto s = pointTo.find(edge->startVertex);
        if (s != pointTo.end()) edge->startVertex = s->second;
        auto t = pointTo.find(edge->endVertex);
        if (t != pointTo.end()) edge->endVertex = t->second;
      }
    }
  return notSimple;
}

// Model edges that do not run around the ring in order make it not simple.
bool LwRingDivide::Boundary_Out_Of_Order() const {
  for (int i = 0; i < n; ++i) {
    tag_EDGE* edge = W(i);
    if (!edge || edge->startVertex != i || edge->endVertex != (i + 1 < n ? i + 1 : 0)) return true;
  }
  return false;
}

// A boundary run twice along one bridge becomes one inner edge usable from
// both sides: the first run of each pair of points keeps it, later ones collapse.
void LwRingDivide::Collapse_Bridges() {
  std::unordered_map<uint64_t, int> owner;
  for (int i = 0; i < n; ++i) {
    int pa = Point_Of(rec[i].a), pb = Point_Of(rec[i].b);
    if (pa == pb) continue;
    const uint64_t key = vexa_divide::EdgeIndex::Key(pa, pb);
    auto it = owner.find(key);
    if (it == owner.end()) {
      if (rec[i].state == 1) owner.emplace(key, i);
      continue;
    }
    rec[i].b = rec[i].a;
    if (tag_EDGE* edge = W(f + i)) edge->endVertex = edge->startVertex;
    rec[i].state = 10;
    rec[it->second].state = 0;
  }
}

// The open boundary records move to the front, their edges with them; true
// when any moved.
bool LwRingDivide::Move_Open_Records_First() {
  bool reordered = false;
  // The first boundary record still open after each closed one; it only moves on.
  for (int i = 0, next = 1; i + 1 < n; ++i) {
    tag_EDGE* ei = W(f + i);
    if (!ei || rec[i].state == 1) continue;
    next = std::max(next, i + 1);
    while (next < n && rec[next].state != 1) ++next;
    if (next >= n) continue;
    const int j = next;
    std::swap(rec[i], rec[j]);
    if (tag_EDGE* ej = W(f + j)) {
      std::swap(ei->startVertex, ej->startVertex);
      std::swap(ei->endVertex, ej->endVertex);
    }
    reordered = true;
  }
  return reordered;
}

// Triangles: a base edge, a second edge sharing one end, a third closing
// the loop. Edges are found through their points, in record order.
void LwRingDivide::Cut_Triangles(int records, int64_t target) {
  vexa_divide::EdgeIndex index;
  vexa_divide::Build_Edge_Index(rec, records, lws.pList, &index);
  // (point, position) for each corner of the ring, sorted: a point's last
  // position ends its run.
  std::vector<std::pair<int32_t, int32_t>> byPoint;
  byPoint.reserve(size_t(std::max(n, 0)));
  for (int i = 0; i < n; ++i) byPoint.emplace_back(lws.pList[i], i);
  std::sort(byPoint.begin(), byPoint.end());
  auto positionOf = [&](int point) {
    auto it = std::upper_bound(byPoint.begin(), byPoint.end(), std::make_pair(int32_t(point), INT32_MAX));
    return it != byPoint.begin() && (it - 1)->first == point ? (it - 1)->second : -1;
  };
  auto hasEnd = [](const tag_LW_DATA& r, int position) { return r.a == position || r.b == position; };
  auto otherEnd = [](const tag_LW_DATA& r, int position) { return r.a == position ? r.b : r.a; };
  for (int pass = 0; pass < 2; ++pass) {
    bool stopped = false;
    for (int k = 0; k < records && !stopped; ++k) {
      if (rec[k].state < 2) {
        int p0 = Point_Of(rec[k].a), q0 = Point_Of(rec[k].b);
        int mm = -1, rr = -1, p = p0, q = q0, t = -1;
        // The records at either end of the base, merged in record order.
        const std::span<const int> atP = index.At_Point(p0);
        const std::span<const int> atQ = index.At_Point(q0);
        size_t ip = 0, iq = 0;
        while (mm < 0 && (ip < atP.size() || iq < atQ.size())) {
          int mi;
          if (iq >= atQ.size() || (ip < atP.size() && atP[ip] < atQ[iq])) {
            mi = atP[ip++];
          } else {
            mi = atQ[iq++];
            if (ip < atP.size() && atP[ip] == mi) ++ip;
          }
          if (mi == k || rec[mi].state >= (pass ? 3 : 2)) continue;
          int m0 = Point_Of(rec[mi].a), m1 = Point_Of(rec[mi].b);
          bool sp = m0 == p0 || m1 == p0, sq = m0 == q0 || m1 == q0;
          if (sp == sq) continue;
          p = sp ? p0 : q0;
          q = sp ? q0 : p0;
          t = m0 == p ? m1 : m0;
          for (int ri : index.At_Pair(vexa_divide::EdgeIndex::Key(q, t))) {
            if (ri == k || ri == mi || rec[ri].state >= 2) continue;
            int r0 = Point_Of(rec[ri].a), r1 = Point_Of(rec[ri].b);
            if ((r0 == q && r1 == t) || (r0 == t && r1 == q)) {
              rr = ri;
              break;
            }
          }
          if (rr >= 0) mm = mi;
        }
        bool ok = mm >= 0 && !(k < n && mm < n && rr < n);
        if (ok) {
          const tag_LW_DATA &base = rec[k], *x = &rec[mm], *y = &rec[rr];
          if (!hasEnd(*x, base.b)) std::swap(x, y);
          ok = hasEnd(*x, base.b);
          if (ok) {
            int ox = otherEnd(*x, base.b);
            ok = hasEnd(*y, ox) && otherEnd(*y, ox) == base.a;
          }
        }
        ok = ok && v.Geometry().Check_No_Points_In_Face(n, p, q, t) == 1;
        if (ok) {
          ++rec[k].state;
          ++rec[mm].state;
          ++rec[rr].state;
          tag_CONNECT* face = m->runFaceCount >= 0 && m->runFaceCount < m->pfFaceCount
                                  ? Get_Connect(m->pfFaces, m->runFaceCount)
                                  : nullptr;
          if (face) {
            face->edges[0] = k + f;
            face->edges[1] = mm + f;
            face->edges[2] = rr + f;
            Set_Triangle_Corners(v, polygon, face, positionOf);
            v.Geometry().Set_Extras_LW_Triangle(polygon, face);
            ++m->runFaceCount;
          }
        }
      }
      stopped = m->runFaceCount >= target || v.errorCount != 0;
    }
    if (stopped) break;
  }
}

// After the records were reordered the triangles may face both ways: the
// smaller group turns to face like the larger.
void LwRingDivide::Orient_Like_First(int firstFace) {
  auto V = [&](int i) { return i >= 0 && i < m->pfVertexCount ? Get_Vertex(m->pfVertices, i) : nullptr; };
  auto normalOf = [&](tag_CONNECT* face) {
    return TGeometryPart::Get_DNormal(V(face->verts[0]), V(face->verts[1]), V(face->verts[2]));
  };
  tag_CONNECT* first = Get_Connect(m->pfFaces, firstFace);
  tag_DVECTOR n0 = normalOf(first);
  auto agrees = [&](tag_CONNECT* face) {
    tag_DVECTOR d = normalOf(face);
    return std::fabs(d.x - n0.x) <= 1e-4 && std::fabs(d.y - n0.y) <= 1e-4 && std::fabs(d.z - n0.z) <= 1e-4;
  };
  int agree = 0, disagree = 0;
  for (int i = firstFace; i < m->runFaceCount; ++i)
    if (tag_CONNECT* face = Get_Connect(m->pfFaces, i)) (agrees(face) ? agree : disagree)++;
  if (!disagree) return;
  bool flipAgreeing = agree < disagree;
  // Decide every face first: flipping changes what agrees.
  for (int i = firstFace; i < m->runFaceCount; ++i) {
    tag_CONNECT* face = Get_Connect(m->pfFaces, i);
    if (face) face->divideMark = agrees(face) == flipAgreeing ? 1 : 0;
  }
  for (int i = firstFace; i < m->runFaceCount; ++i) {
    tag_CONNECT* face = Get_Connect(m->pfFaces, i);
    if (!face || !face->divideMark) continue;
    face->divideMark = 0;
    std::swap(face->edges[0], face->edges[1]);
    std::swap(face->verts[0], face->verts[2]);
    if (Has_Face_Extras(m->pfFaces))
      if (tag_FACE_CORNERS* x = Face_Extra_Set(m->pfFaces, i)) {
        std::swap(x->uv[0], x->uv[2]);
        std::swap(x->normals[0], x->normals[2]);
        for (auto& nrm : x->normals)
          for (float& c : nrm) c = -c;
      }
    if (Has_Face_Colours(m->pfFaces))
      if (tag_FACE_COLOURS* x = Face_Colours_Set(m->pfFaces, i)) std::swap((*x)[0], (*x)[2]);
  }
}
}  // namespace

int TGeometryPart::Divide_LW_Surface(tag_LW_COMMON* polygon, int e, int mode) {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_LW_SPECIAL& lws = m->lws;
  if (!polygon) return e;
  const int n = polygon->pointCount;
  const bool status = n > 99;
  if (status) {
    std::snprintf(core.msgText, sizeof(core.msgText), "Trianglulating NGON with  %d  vertices.", n);
    core.SetStatusbarText(core.msgText);
  }
  auto finish = [&](int result) {
    if (status) core.SetStatusbarText(nullptr);
    return result;
  };
  const int f = e - n;
  const int64_t R = mode == 0 ? 2 * int64_t(n) + 2 : m->pfEdgeCount;
  const int64_t T = mode == 0 ? int64_t(n) - 2 : m->pfFaceCount;
  // Everything is checked against the sizes the arrays were made with, so a
  // polygon larger than announced is left undivided rather than overrun.
  if (!polygon->points || !lws.vv || !lws.pList || !lws.lwData || !lws.maskArray || n < 3 || f < 0 ||
      uint32_t(n) > uint32_t(lws.maxPoints) || R > int64_t(uint32_t(lws.maxEdges)) || R < n)
    return finish(e);
  const tag_POYNT* P = m->polyVertexs;
  for (int i = 0; i < n; ++i)
    if (!P || polygon->points[i] >= uint32_t(m->polyVertexCount)) return finish(e);
  const int edgeLimit = int(e + R - n);
  const int64_t target = m->runFaceCount + T;
  const int firstFace = m->runFaceCount;
  LwRingDivide ring{core, m, lws, polygon, n, f, mode, lws.lwData};

  ring.Fold_Spikes();
  ring.Fill_Records(R);
  PairTable mask(reinterpret_cast<int32_t*>(lws.maskArray), n);
  mask.Reset(ring.rec);
  bool notSimple = ring.Join_Same_Place_Corners(mask);
  if (mode != 0 && !notSimple) notSimple = ring.Boundary_Out_Of_Order();

  Revolve_Surface_To_XY_Plane(n);
  if (mode == 0 && !notSimple && vexa_divide::Strictly_Convex(lws.vv, n))
    return finish(Divide_Convex_Ring(core, polygon, e, edgeLimit, target));
  // Trying corner pairs costs the square of the corners: large rings go to
  // a method that grows with n log n.
  if (mode == 0 && n >= vexa_divide::kLargeRing)
    return finish(vexa_divide::Divide_Large_Ring(core, polygon, e, edgeLimit, target, notSimple));
  int records = n;
  e = Add_Internal_Edges(polygon, &records, e, edgeLimit, mode, notSimple ? 1 : 0);

  ring.Collapse_Bridges();
  const bool reordered = ring.Move_Open_Records_First();
  for (int k = 0; k < records; ++k)
    if (ring.Point_Of(ring.rec[k].a) == ring.Point_Of(ring.rec[k].b)) ring.rec[k].state = 10;
  ring.Cut_Triangles(records, target);
  if (reordered && !core.errorCount && m->runFaceCount - firstFace > 1) ring.Orient_Like_First(firstFace);
  return finish(e);
}

int TGeometryPart::Set_LW_Rectangle(tag_LW_COMMON* polygon, int e, int otherDiagonal) {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_LW_SPECIAL& lws = m->lws;
  if (!polygon || !lws.pList || e < 4) return e;
  const int F = m->runFaceCount;
  tag_EDGE* diagonal = e < m->pfEdgeCount ? Get_Edge(m->pfEdges, e) : nullptr;
  tag_CONNECT* first = F >= 0 && F < m->pfFaceCount ? Get_Connect(m->pfFaces, F) : nullptr;
  if (!diagonal || !first) return e;
  const int* p = lws.pList;
  diagonal->startVertex = otherDiagonal ? p[1] : p[0];
  diagonal->endVertex = otherDiagonal ? p[3] : p[2];
  ++m->runEdgeCount;
  tag_CONNECT* second = F + 1 < m->pfFaceCount ? Get_Connect(m->pfFaces, F + 1) : nullptr;
  auto set = [&](tag_CONNECT* face, int a, int b, int c, int ea, int eb, int part, int mate) {
    face->verts[0] = p[a];
    face->verts[1] = p[b];
    face->verts[2] = p[c];
    face->edges[0] = ea;
    face->edges[1] = eb;
    face->edges[2] = e;
    face->quadPart = uint8_t(part);
    face->quadMate = mate;
    if (lws.vnormals) Set_Vnormals_LW_Triangle(polygon, face);
    Set_Extras_LW_Triangle(polygon, face);
  };
  if (!otherDiagonal) {
    set(first, 0, 1, 2, e - 4, e - 3, 1, F + 2);
    if (second) set(second, 2, 3, 0, e - 2, e - 1, 2, F + 1);
  } else {
    set(first, 3, 0, 1, e - 1, e - 4, 1, F + 2);
    if (second) set(second, 1, 2, 3, e - 3, e - 2, 2, F + 1);
  }
  m->runFaceCount += second ? 2 : 1;
  if (second) ++quadsDivided;
  return e + 1;
}

int TGeometryPart::Divide_LW_Rectangle(tag_LW_COMMON* polygon, int e) {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_LW_SPECIAL& lws = m->lws;
  if (!polygon || !polygon->points || polygon->pointCount != 4 || !lws.vv || !lws.pList || !lws.lwData ||
      uint32_t(lws.maxPoints) < 4 || uint32_t(lws.maxEdges) < 4 || e < 4)
    return e;
  const uint32_t* pts = polygon->points;
  for (int i = 0; i < 4; ++i)
    if (!m->polyVertexs || pts[i] >= uint32_t(m->polyVertexCount)) return e;
  for (int i = 0; i < 4; ++i) {
    lws.pList[i] = int32_t(pts[i]);
    lws.vv[i] = m->polyVertexs[pts[i]];
    lws.lwData[i] = {};
    lws.lwData[i].a = i;
    lws.lwData[i].b = (i + 1) % 4;
    lws.lwData[i].state = 1;
  }
  const int* p = lws.pList;
  int tri[3], ed[2], from = -1, to = -1;
  if (p[0] == p[1] && p[0] != p[2] && p[0] != p[3] && p[2] != p[3]) {
    tri[0] = p[1], tri[1] = p[2], tri[2] = p[3], ed[0] = e - 3, ed[1] = e - 2, from = p[3], to = p[1];
  } else if (p[1] == p[2] && p[0] != p[1] && p[1] != p[3] && p[0] != p[3]) {
    tri[0] = p[2], tri[1] = p[3], tri[2] = p[0], ed[0] = e - 2, ed[1] = e - 1, from = p[2], to = p[0];
  } else if (p[2] == p[3] && p[0] != p[1] && p[0] != p[2] && p[1] != p[2]) {
    tri[0] = p[3], tri[1] = p[0], tri[2] = p[1], ed[0] = e - 1, ed[1] = e - 4, from = p[3], to = p[1];
  } else if (p[3] == p[0] && p[0] != p[1] && p[0] != p[2] && p[1] != p[2]) {
    tri[0] = p[0], tri[1] = p[1], tri[2] = p[2], ed[0] = e - 4, ed[1] = e - 3, from = p[0], to = p[2];
  } else if (p[0] == p[1] || p[1] == p[2] || p[2] == p[3] || p[3] == p[0] || p[0] == p[2] || p[1] == p[3]) {
    return e;
  }
  if (from >= 0) {
    tag_EDGE* edge = e < m->pfEdgeCount ? Get_Edge(m->pfEdges, e) : nullptr;
    tag_CONNECT* face = m->runFaceCount >= 0 && m->runFaceCount < m->pfFaceCount
                            ? Get_Connect(m->pfFaces, m->runFaceCount)
                            : nullptr;
    if (!edge || !face) return e;
    edge->startVertex = from;
    edge->endVertex = to;
    face->edges[0] = ed[0];
    face->edges[1] = ed[1];
    face->edges[2] = e;
    for (int k = 0; k < 3; ++k) face->verts[k] = tri[k];
    ++e;
    ++m->runEdgeCount;
    ++m->runFaceCount;
    if (lws.vnormals) Set_Vnormals_LW_Triangle(polygon, face);
    Set_Extras_LW_Triangle(polygon, face);
    return e;
  }

  Revolve_Surface_To_XY_Plane(4);
  for (int j = 0; j < 2; ++j) {
    lws.checkEdge.endA = &lws.vv[j];
    lws.checkEdge.endB = &lws.vv[j + 2];
    lws.checkPointA = p[j];
    lws.checkPointB = p[j + 2];
    Set_Min_Max_LW_Check_Edge();
    if (Check_Edge_Crossing(4) != 1) continue;
    int other = j == 1 || Check_Edge_In_Polygon(4) == 1;
    if (!core.errorCount) e = Set_LW_Rectangle(polygon, e, other);
    break;
  }
  return e;
}
