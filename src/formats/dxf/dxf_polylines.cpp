// Grid meshes, polyface meshes, polylines, circles and arcs.
#include <cmath>
#include <vector>

#include "formats/dxf/dxf_internal.h"
#include "formats/dxf/rwdxf.h"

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
  const int64_t rows = (flags & 1) ? M : M - 1, cols = (flags & 32) ? N : N - 1;
  const int64_t edges = M * cols + rows * N + rows * cols, faces = 2 * rows * cols;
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
  TVexaBase& v = *vexa_;
  const int rows = (flags & 1) ? m : m - 1, cols = (flags & 32) ? n : n - 1;
  const int baseV = m * cols, baseD = baseV + rows * n;
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < cols; ++j) Dxf_Edge(v, chunk, i * cols + j, i * n + j, i * n + (j + 1) % n);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < n; ++j) Dxf_Edge(v, chunk, baseV + i * n + j, i * n + j, ((i + 1) % m) * n + j);
  int f = 0;
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) {
      const int i2 = (i + 1) % m, j2 = (j + 1) % n;
      const int a = i * n + j, b = i * n + j2, c2 = i2 * n + j, d = i2 * n + j2;
      const int diag = baseD + i * cols + j;
      Dxf_Edge(v, chunk, diag, a, d);
      Dxf_Face(v, chunk, f, diag, baseV + i * n + j2, i * cols + j, a, d, b, 1, f + 2);
      Dxf_Face(v, chunk, f + 1, baseV + i * n + j, i2 * cols + j, diag, a, c2, d, 2, f + 1);
      f += 2;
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
    Dxf_Vertex(v, chunk, i, p->position[0], p->position[1], p->position[2]);
  Set_Edges_Faces(chunk, m, n, closure);
}

// ---- polyface meshes -----------------------------------------------------------------------

void TRwdxf::Do_Polyface(tag_DXF_DATA* chunk) {
  TVexaBase& v = *vexa_;
  tag_DXF_COMMON& c = v.currentModel->dxfCommon;
  if (!chunk || c.int60) return;
  std::vector<tag_DXF_VERTEX*> points;
  int64_t faces = 0;
  for (tag_DXF_VERTEX* p = c.firstVertex; p; p = p->next) {
    if ((p->flags & 192) == 192) points.push_back(p);
    else if (p->flags & 128) {
      const uint32_t* k = p->faceIndexes;
      if (k[0] && k[1] && k[2]) faces += (k[3] && k[3] != k[2]) ? 2 : 1;
    }
  }
  const int64_t np = int64_t(points.size());
  if (np == 0 || faces == 0) return;
  if (!Dxf_Alloc(v, chunk, np, 3 * faces, faces)) return;
  for (int64_t i = 0; i < np; ++i)
    Dxf_Vertex(v, chunk, int(i), points[i]->position[0], points[i]->position[1], points[i]->position[2]);
  int e = 0, f = 0, quads = 0, singles = 0;
  auto tri = [&](int a, int b, int d, int mark, int partner) {
    Dxf_Edge(v, chunk, e, a, b);
    Dxf_Edge(v, chunk, e + 1, b, d);
    Dxf_Edge(v, chunk, e + 2, d, a);
    Dxf_Face(v, chunk, f, e, e + 1, e + 2, a, b, d, mark, partner);
    e += 3;
    ++f;
  };
  for (tag_DXF_VERTEX* p = c.firstVertex; p; p = p->next) {
    if ((p->flags & 192) == 192 || !(p->flags & 128)) continue;
    const uint32_t* k = p->faceIndexes;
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
  chunk->edgeCount = e;
  chunk->faceCount = f;
  chunk->quadCount = quads;
  chunk->triangleCount = singles;
}

// ---- polylines ----------------------------------------------------------------------------

void TRwdxf::Do_Polyline(tag_DXF_DATA* chunk, tag_DXF_BLOCK*) {
  TVexaBase& v = *vexa_;
  tag_DXF_COMMON& c = v.currentModel->dxfCommon;
  c.meshKind = 3;
  if (!chunk || c.int60) return;
  std::vector<tag_DXF_POINT3> pts;
  for (tag_DXF_VERTEX* p = c.firstVertex; p; p = p->next) {
    tag_DXF_POINT3 q{p->position[0], p->position[1], p->position[2]};
    // Consecutive duplicates make no edge.
    if (!pts.empty() && std::fabs(pts.back().x - q.x) < 1e-6 && std::fabs(pts.back().y - q.y) < 1e-6 &&
        std::fabs(pts.back().z - q.z) < 1e-6)
      continue;
    pts.push_back(q);
    // A bulge turns the run to the next vertex into an arc.
    if (p->bulgeSet && std::fabs(p->bulge) > 1e-9 && p->next) {
      const double x0 = q.x, y0 = q.y, x1 = p->next->position[0], y1 = p->next->position[1];
      const double sweep = 4 * std::atan(p->bulge);
      const double chord = std::hypot(x1 - x0, y1 - y0);
      if (chord > 1e-12) {
        const double r = chord / (2 * std::sin(std::fabs(sweep) / 2));
        const double mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
        const double h = std::sqrt(std::max(0.0, r * r - chord * chord / 4));
        const double sgn = (p->bulge > 0) == (std::fabs(sweep) < kPi) ? 1 : -1;
        const double cx = mx - sgn * h * (y1 - y0) / chord, cy = my + sgn * h * (x1 - x0) / chord;
        const double a0 = std::atan2(y0 - cy, x0 - cx);
        const int segments = std::max(4, int(std::ceil(std::fabs(sweep) / (kPi / 8))));
        for (int s = 1; s < segments; ++s) {
          const double a = a0 + sweep * s / segments;
          pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a), q.z});
        }
      }
    }
  }
  const int64_t n = int64_t(pts.size());
  if (n < 2) return;
  const bool closed = (c.polylineFlags & 1) && n > 2;
  if (!Dxf_Alloc(v, chunk, n, closed ? n : n - 1, 0)) return;
  for (int64_t i = 0; i < n; ++i) Dxf_Vertex(v, chunk, int(i), pts[i].x, pts[i].y, pts[i].z);
  for (int64_t i = 0; i + 1 < n; ++i) Dxf_Edge(v, chunk, int(i), int(i), int(i + 1));
  if (closed) Dxf_Edge(v, chunk, int(n - 1), int(n - 1), 0);
  if (c.extrusionSet) RotateExtrusion(chunk, 0);
}

// ---- circles and arcs ----------------------------------------------------------------------

namespace {
void Arc_Chain(TVexaBase& v, tag_DXF_DATA* chunk, double cx, double cy, double cz, double r, double a0, double sweep,
               bool whole) {
  const int segments = std::max(4, int(std::ceil(std::fabs(sweep) / (kPi / 16))));
  const int n = whole ? segments : segments + 1;
  if (!Dxf_Alloc(v, chunk, n, whole ? n : n - 1, 0)) return;
  for (int i = 0; i < n; ++i) {
    const double a = a0 + sweep * i / segments;
    Dxf_Vertex(v, chunk, i, cx + r * std::cos(a), cy + r * std::sin(a), cz);
  }
  for (int i = 0; i + 1 < n; ++i) Dxf_Edge(v, chunk, i, i, i + 1);
  if (whole) Dxf_Edge(v, chunk, n - 1, n - 1, 0);
}
}  // namespace

void TRwdxf::Do_Circle_Arc(tag_DXF_DATA* chunk) {
  TVexaBase& v = *vexa_;
  tag_DXF_COMMON& c = v.currentModel->dxfCommon;
  c.meshKind = 0;
  if (!chunk || c.int60) return;
  const double r = c.reals[0];
  if (!(r > 0) || !std::isfinite(r)) return;
  const bool arc = c.entityCode == kDxfArc;
  double a0 = 0, sweep = 2 * kPi;
  if (arc) {
    a0 = c.angles[0] * kPi / 180;
    double a1 = c.angles[1] * kPi / 180;
    if (a1 <= a0) a1 += 2 * kPi;
    sweep = a1 - a0;
  }
  Arc_Chain(v, chunk, c.points[0].x, c.points[0].y, c.points[0].z, r, a0, sweep, !arc);
  chunk->entityParams[0] = c.points[0].x, chunk->entityParams[1] = c.points[0].y;
  chunk->entityParams[2] = c.points[0].z;
  chunk->entityParams[3] = c.points[0].x, chunk->entityParams[4] = c.points[0].y;
  chunk->entityParams[5] = c.points[0].z + 100;
  if (c.extrusionSet) RotateExtrusion(chunk, 1);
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
  const int segments = std::max(4, int(std::ceil(sweep / (kPi / 16))));
  const int count = whole ? segments : segments + 1;
  if (!Dxf_Alloc(v, chunk, count, whole ? count : count - 1, 0)) return;
  for (int i = 0; i < count; ++i) {
    const double t = t0 + sweep * i / segments, a = std::cos(t), b = std::sin(t);
    Dxf_Vertex(v, chunk, i, o.x + a * major.x + b * minor.x, o.y + a * major.y + b * minor.y,
               o.z + a * major.z + b * minor.z);
  }
  for (int i = 0; i + 1 < count; ++i) Dxf_Edge(v, chunk, i, i, i + 1);
  if (whole) Dxf_Edge(v, chunk, count - 1, count - 1, 0);
}
