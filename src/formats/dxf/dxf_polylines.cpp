// Grid meshes, polyface meshes, polylines, circles and arcs.
#include <algorithm>
#include <cmath>
#include <vector>

#include "formats/dxf/dxf_internal.h"
#include "formats/dxf/rwdxf.h"
#include "formats/kit/shared_edges.h"
#include "geometry/weld_vertices.h"
#include "io/io_part.h"
#include "model/paged.h"
#include "model/spare_pages.h"
#include "model/storage_part.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
}

// ---- M x N grids ----------------------------------------------------------------------------

int TRwdxf::SetMeshCounts(tag_DXF_DATA* chunk, int m, int n, int flags) {
  TVexaBase& v = *vexa_;
  tag_DXF_COMMON& c = v.currentModel->dxfCommon;
  c.extraEdges = c.extraFaces = 0;
  if (!chunk || m < 2 || n < 2) return 0;
  const int64_t M = m, N = n;
  // Flag 64: a ring of four rows closed on itself with both ends capped.
  const bool caps = (flags & 64) && m == 4;
  const int64_t rows = (flags & 1) || caps ? M : M - 1, cols = (flags & 32) ? N : N - 1;
  const int64_t edges = M * cols + rows * N + rows * cols + (caps ? 2 : 0), faces = 2 * rows * cols + (caps ? 4 : 0);
  const int64_t openEdges = M * (N - 1) + (M - 1) * N + (M - 1) * (N - 1), openFaces = 2 * (M - 1) * (N - 1);
  if (M * N > INT32_MAX || edges > INT32_MAX || faces > INT32_MAX) {
    Dxf_Error(v, "DXF: a polygon mesh is too large to hold.");
    return 0;
  }
  c.extraEdges = int32_t(edges - openEdges);
  c.extraFaces = int32_t(faces - openFaces);
  chunk->vertexCount = int32_t(M * N);
  chunk->edgeCount = int32_t(edges);
  chunk->faceCount = int32_t(faces);
  chunk->quadCount = int32_t(faces / 2);
  return 1;
}

// Rows of n vertices; each cell is a quad pair that shares its diagonal.
void TRwdxf::Set_Edges_Faces(tag_DXF_DATA* chunk, int m, int n, int flags) {
  const bool caps = (flags & 64) && m == 4;
  const int rows = (flags & 1) || caps ? m : m - 1, cols = (flags & 32) ? n : n - 1;
  const int baseV = m * cols, baseD = baseV + rows * n;
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < cols; ++j) Dxf_Edge(chunk, i * cols + j, i * n + j, i * n + (j + 1) % n);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < n; ++j) Dxf_Edge(chunk, baseV + i * n + j, i * n + j, ((i + 1) % m) * n + j);
  int f = 0;
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) {
      const int i2 = (i + 1) % m, j2 = (j + 1) % n;
      const int a = i * n + j, b = i * n + j2, c2 = i2 * n + j, d = i2 * n + j2;
      const int diag = baseD + i * cols + j;
      Dxf_Edge(chunk, diag, a, d);
      Dxf_Face(chunk, f, diag, baseV + i * n + j2, i * cols + j, a, d, b, 1, f + 2);
      Dxf_Face(chunk, f + 1, baseV + i * n + j, i2 * cols + j, diag, a, c2, d, 2, f + 1);
      f += 2;
    }
  if (caps) {
    // Each end joins its column of the four rows; the two ends face apart.
    const int diag = baseD + rows * cols;
    Dxf_Edge(chunk, diag, 0, 2 * n);
    Dxf_Edge(chunk, diag + 1, n - 1, 3 * n - 1);
    Dxf_Face(chunk, f, baseV + n, baseV + 0, diag, 2 * n, n, 0, 1, f + 2);
    Dxf_Face(chunk, f + 1, diag, baseV + 3 * n, baseV + 2 * n, 2 * n, 0, 3 * n, 2, f + 1);
    const int j = n - 1;
    Dxf_Face(chunk, f + 2, baseV + j, baseV + n + j, diag + 1, j, n + j, 2 * n + j, 1, f + 4);
    Dxf_Face(chunk, f + 3, baseV + 2 * n + j, baseV + 3 * n + j, diag + 1, 2 * n + j, 3 * n + j, j, 2, f + 3);
  }
}

void TRwdxf::Do_Polymesh(tag_DXF_DATA* chunk) {
  TVexaBase& v = *vexa_;
  tag_DXF_COMMON& c = v.currentModel->dxfCommon;
  if (!chunk || c.int60) return;
  const int m = c.int71, n = c.int72;
  const int flags = c.polylineFlags;
  // Closure bits other than the plain row and column ones are taken as none.
  const int closure = flags & (1 | 32);
  int64_t count = 0;
  for (tag_DXF_VERTEX* p = c.firstVertex; p; p = p->next) ++count;
  if (count < int64_t(m) * n || !SetMeshCounts(chunk, m, n, closure)) {
    chunk->vertexCount = chunk->edgeCount = chunk->faceCount = chunk->quadCount = 0;
    return;
  }
  const int64_t vertices = chunk->vertexCount, edges = chunk->edgeCount, faces = chunk->faceCount;
  chunk->vertexCount = 0;
  if (!Dxf_Alloc(v, chunk, vertices, edges, faces)) return;
  int i = 0;
  for (tag_DXF_VERTEX* p = c.firstVertex; p && i < vertices; p = p->next, ++i)
    Dxf_Vertex(chunk, i, p->position[0], p->position[1], p->position[2]);
  Set_Edges_Faces(chunk, m, n, closure);
}

// ---- polyface meshes -----------------------------------------------------------------------

void TRwdxf::Do_Polyface(tag_DXF_DATA* chunk) {
  TVexaBase& v = *vexa_;
  tag_DXF_COMMON& c = v.currentModel->dxfCommon;
  if (!chunk || c.int60) return;
  // The reader keeps its points and corners in facePoints_ and
  // faceCorners_; a kept record being built brings them as pending vertices.
  std::vector<tag_DXF_POINT3> listedPoints;
  std::vector<std::array<uint32_t, 4>> listedCorners;
  // Points in their own array are taken as the vertices when they filled it.
  if (pointArray_ && (pointCount_ != pointArray_->blockCount || chunk->vertexs)) {
    try {
      Points_To_List();
    } catch (...) {
      ++v.errorCount;
      v.Display_OutOfMemory_Msg64("DXF Mesh", Model_ByteCount(int64_t(pointCount_), sizeof(tag_DXF_POINT3)));
      return;
    }
  }
  const bool own = pointArray_ != nullptr;
  const bool listed = !own && facePoints_.empty() && faceCorners_.empty();
  if (listed) {
    try {
      for (tag_DXF_VERTEX* p = c.firstVertex; p; p = p->next) {
        if ((p->flags & 192) == 192)
          listedPoints.push_back({p->position[0], p->position[1], p->position[2]});
        else if (p->flags & 128)
          listedCorners.push_back({p->faceIndexes[0], p->faceIndexes[1], p->faceIndexes[2], p->faceIndexes[3]});
      }
    } catch (...) {
      ++v.errorCount;
      v.Display_OutOfMemory_Msg64("DXF Mesh",
                                  Model_ByteCount(int64_t(listedPoints.size()) + 1, sizeof(tag_DXF_POINT3)));
      return;
    }
  }
  const std::vector<tag_DXF_POINT3>& points = listed ? listedPoints : facePoints_;
  const std::vector<std::array<uint32_t, 4>>& corners = listed ? listedCorners : faceCorners_;
  const int64_t np = own ? pointCount_ : int64_t(points.size());
  int64_t faces = 0;
  for (const std::array<uint32_t, 4>& k : corners)
    if (k[0] && k[1] && k[2]) faces += (k[3] && k[3] != k[2]) ? 2 : 1;
  if (np == 0 || faces == 0) return;
  // Faces share the edge of each pair of corners, made where the pair first
  // comes: the weld that follows keeps the first edge of a pair in that
  // order, so it ends as it would with an edge per face side, in half the
  // room. Without that weld the read's edges stay one per side.
  const tag_OBJECT_DATA* m = v.currentModel;
  const bool share = !m->dxfToDxfMode && !m->dxfExtrude;
  if (own) {
    chunk->vertexs = pointArray_;
    chunk->vertexSize = pointCount_;
    pointArray_ = nullptr;
    pointCount_ = 0;
  }
  if (!Dxf_Alloc(v, chunk, np, 3 * faces, faces, share)) return;
  for (int i = 0; i < (own ? 0 : int(np)); ++i) {
    const tag_DXF_POINT3& p = points[size_t(i)];
    Dxf_Vertex(chunk, i, p.x, p.y, p.z);
  }
  int e = 0, f = 0, quads = 0, singles = 0;
  bool repeat = false;
  tag_FVECTORS* const va = chunk->vertexs;
  tag_EDGES* const ea = chunk->edges;
  tag_FVECTOR* const vb = va->block && va->blockCount >= np ? static_cast<tag_FVECTOR*>(va->block) : nullptr;
  tag_EDGE* const eb = ea->block && ea->blockCount >= 3 * faces ? static_cast<tag_EDGE*>(ea->block) : nullptr;
  Model_Pages_Ahead edgePages;
  edgePages.Start(eb, eb ? uint64_t(ea->blockCount) * sizeof(tag_EDGE) : 0, uint64_t(256) << 10);
  auto make = [&] {
    edgePages.Reach(uint64_t(e + 1) * sizeof(tag_EDGE));
    return e++;
  };
  auto edge = [&](int a, int b) {
    if (!share) {
      Dxf_Edge(chunk, e, a, b);
      return e++;
    }
    if (vb && eb)
      return Mesh_Shared_Edge([vb](int i) { return vb + i; }, [eb](int i) { return eb + i; }, a, b, &repeat, make);
    return Mesh_Shared_Edge([va](int i) { return Get_Vertex(va, i); }, [ea](int i) { return Get_Edge(ea, i); }, a, b,
                            &repeat, make);
  };
  auto tri = [&](int a, int b, int d, int mark, int partner) {
    const int e0 = edge(a, b);
    const int e1 = edge(b, d);
    const int e2 = edge(d, a);
    Dxf_Face(chunk, f, e0, e1, e2, a, b, d, mark, partner);
    ++f;
  };
  for (const std::array<uint32_t, 4>& k : corners) {
    if (!k[0] || !k[1] || !k[2]) continue;
    // Corners name vertices from 1; one out of range leaves the face out.
    auto bad = [&](uint32_t x) { return x == 0 || int64_t(x) > np; };
    const bool quad = k[3] && k[3] != k[2];
    if (bad(k[0]) || bad(k[1]) || bad(k[2]) || (quad && bad(k[3]))) continue;
    const int a = int(k[0]) - 1, b = int(k[1]) - 1, d = int(k[2]) - 1;
    // Corners run in the reverse of the file's order.
    if (quad) {
      const int q = int(k[3]) - 1;
      tri(a, q, d, 1, f + 2);
      tri(d, b, a, 2, f);
      ++quads;
    } else {
      tri(a, d, b, 0, 0);
      ++singles;
    }
  }
  if (share) {
    // The marks that chained the edges go back to the zero they were made
    // with. Edges each found before it was made again, none from a vertex
    // to itself, are distinct: the weld is told so.
    for (int i = 0; i < int(np); ++i) (vb ? vb + i : Get_Vertex(va, i))->work = 0;
    uint64_t sum = 0;
    bool apart = !repeat;
    for (int i = 0; i < e; ++i) {
      tag_EDGE* x = eb ? eb + i : Get_Edge(ea, i);
      x->work = 0;
      apart = apart && x->startVertex != x->endVertex;
      sum += Edge_Ends_Share(i, x->startVertex, x->endVertex);
    }
    if (apart) Weld_Remember_Distinct_Edges(ea, e, int(np), sum);
  }
  chunk->edgeCount = e;
  chunk->faceCount = f;
  chunk->quadCount = quads;
  chunk->triangleCount = singles;
}

// ---- circles and arcs ----------------------------------------------------------------------

// Points of a curve from the entities table of arc segments: row 8 for a
// whole turn, else the row of the sweep's 45-degree step, plus one.
int TRwdxf::Arc_Points(double sweepDegrees, bool whole) const {
  const int* table = vexa_->arcSegments[0];
  ++vexa_->Io().readOptionsUsed.arcs;
  if (whole) return std::max(Dxf_Arc_Segments(table[7]), 4);
  const double d = std::fabs(sweepDegrees);
  const int whole_degrees = d < 1e9 ? int(d) : 1'000'000'000;
  const int row = std::clamp((whole_degrees - 1) / 45, 0, 7);
  return std::max(Dxf_Arc_Segments(table[row]) + 1, 4);
}

void TRwdxf::Do_Circle_Arc(tag_DXF_DATA* chunk) {
  TVexaBase& v = *vexa_;
  tag_DXF_COMMON& c = v.currentModel->dxfCommon;
  if (!chunk || c.int60) return;
  const double r = c.reals[0];
  if (!std::isfinite(r)) return;
  const bool circle = c.entityCode == kDxfCircle;
  const bool thick = std::fabs(c.thickness) > 1e-9;
  const int rings = thick ? 2 : 1;
  double a = 0, step;
  int p;
  if (circle) {
    p = Arc_Points(360, true);
    step = 360.0 / p;
    c.meshKind = 1, c.polylineFlags = 48;
  } else {
    a = c.angles[0];
    const double b = c.angles[1];
    if (!(b > a)) a -= 360;
    p = Arc_Points(b - a, false);
    step = std::fabs(b - a) / (p - 1);
    c.meshKind = 2, c.polylineFlags = 16;
  }
  c.int71 = rings, c.int72 = p;
  int64_t vertices = int64_t(p) * rings, edges = circle ? vertices : vertices - 1, faces = 0;
  if (thick) {
    c.meshKind = 4;
    if (!SetMeshCounts(chunk, 2, p, c.polylineFlags)) return;
    edges = chunk->edgeCount, faces = chunk->faceCount;
  }
  if (!Dxf_Alloc(v, chunk, vertices, edges, faces)) return;
  const tag_DXF_POINT3 o = c.points[0];
  tag_CHUNK_EXTRA* x = v.Storage().Chunk_Extra_Set(chunk);
  if (!x) return;
  x->entityParams[0] = o.x, x->entityParams[1] = o.y, x->entityParams[2] = o.z;
  x->entityParams[3] = o.x, x->entityParams[4] = o.y, x->entityParams[5] = o.z + 100;
  // The first ring is the lower one: a negative thickness lowers it.
  const double low = thick && c.thickness < 0 ? c.thickness : 0, high = thick ? std::fabs(c.thickness) : 0;
  for (int j = 0; j < p; ++j) {
    const double t = (a + j * step) * kPi / 180, x = o.x + r * std::cos(t), y = o.y + r * std::sin(t);
    Dxf_Vertex(chunk, j, x, y, o.z + low);
    if (thick) Dxf_Vertex(chunk, p + j, x, y, o.z + low + high);
  }
  if (c.extrusionSet) RotateExtrusion(chunk, 1);
  if (thick) {
    Set_Edges_Faces(chunk, 2, p, c.polylineFlags);
  } else {
    for (int j = 0; j + 1 < p; ++j) Dxf_Edge(chunk, j, j, j + 1);
    if (circle) Dxf_Edge(chunk, p - 1, p - 1, 0);
  }
}

void TRwdxf::Do_Ellipse(tag_DXF_DATA* chunk) {
  TVexaBase& v = *vexa_;
  tag_DXF_COMMON& c = v.currentModel->dxfCommon;
  if (!chunk || c.int60) return;
  // Centre, major axis end (relative), ratio, start and end parameters.
  const tag_DXF_POINT3 o = c.points[0], major = c.points[1];
  const double ratio = c.reals[0];
  double t0 = c.reals[1], t1 = c.reals[2];
  if (t0 == 0 && t1 == 0) t1 = 2 * kPi;
  if (t1 <= t0) t1 += 2 * kPi;
  tag_DVECTOR n = c.extrusionSet ? c.extrusion : tag_DVECTOR{0, 0, 1};
  const double l = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  if (l > 0) n.x /= l, n.y /= l, n.z /= l;
  const tag_DVECTOR minor{ratio * (n.y * major.z - n.z * major.y), ratio * (n.z * major.x - n.x * major.z),
                          ratio * (n.x * major.y - n.y * major.x)};
  const double sweep = t1 - t0;
  const bool whole = std::fabs(sweep - 2 * kPi) < 1e-9;
  const int count = Arc_Points(sweep * 180 / kPi, whole);
  const int segments = whole ? count : count - 1;
  if (!Dxf_Alloc(v, chunk, count, whole ? count : count - 1, 0)) return;
  for (int i = 0; i < count; ++i) {
    const double t = t0 + sweep * i / segments, a = std::cos(t), b = std::sin(t);
    Dxf_Vertex(chunk, i, o.x + a * major.x + b * minor.x, o.y + a * major.y + b * minor.y,
               o.z + a * major.z + b * minor.z);
  }
  for (int i = 0; i + 1 < count; ++i) Dxf_Edge(chunk, i, i, i + 1);
  if (whole) Dxf_Edge(chunk, count - 1, count - 1, 0);
}
