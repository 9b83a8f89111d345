// 3D Metafile primitives and meshes: the analytic shapes tessellated with
// fixed counts in a local frame and placed by the matrix of their axes; Mesh
// through the polygon builder; TriMesh copied triangle by triangle.
#include <cmath>
#include <map>
#include <utility>

#include "app/vexabase.h"
#include "model/paged.h"
#include "formats/kit/mesh_common.h"
#include "formats/scene/rw3dmf.h"
#include "geometry/geometry_part.h"
#include "io/iotypes.h"
#include "geometry/polygon_chunk.h"
#include "model/storage_part.h"

namespace {

constexpr int kSegments = 32;
constexpr double kPi = 3.14159265358979323846;

void Set_Vertex(tag_DXF_DATA* c, int i, double x, double y, double z) {
  tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
  p->x = x, p->y = y, p->z = z;
}
double Cos(int i) { return std::cos(i * 2.0 * kPi / kSegments); }
double Sin(int i) { return std::sin(i * 2.0 * kPi / kSegments); }
int Next(int i) { return (i + 1) % kSegments; }

}  // namespace

// The columns are the images of the local axes and the last one is the origin, so for a box local
// (1, 0, 0) lands at params[0..2] plus params[9..11]. Disks and ellipses take x and y from
// params[3..8]; their z column stays that of the identity, which has no effect because their local
// z is 0.
void TRw3dmf::Fill_Primitive_Matrix(const tag_QD3D_NODE& n, double m[4][4]) {
  for (int r = 0; r < 4; ++r)
    for (int k = 0; k < 4; ++k) m[r][k] = r == k;
  const float* p = n.params;
  auto column = [&](int k, const float* from) {
    for (int r = 0; r < 3; ++r) m[r][k] = from[r];
  };
  if (n.type == kQdBox || n.type == kQdCone || n.type == kQdCylinder || n.type == kQdEllipsoid) {
    column(0, p), column(1, p + 3), column(2, p + 6), column(3, p + 9);
  } else if (n.type == kQdDisk || n.type == kQdEllipse) {
    column(0, p + 3), column(1, p + 6), column(3, p + 9);
  }
}

void TRw3dmf::Adjust_Primitive_Vertices(tag_DXF_DATA* c, const double m[4][4]) {
  for (int i = 0; i < c->vertexCount; ++i) {
    tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
    const double x = p->x, y = p->y, z = p->z;
    p->x = m[0][0] * x + m[0][1] * y + m[0][2] * z + m[0][3];
    p->y = m[1][0] * x + m[1][1] * y + m[1][2] * z + m[1][3];
    p->z = m[2][0] * x + m[2][1] * y + m[2][2] * z + m[2][3];
  }
}

// Must run after all vertices are set and once per chunk, since it overwrites the positions in
// place.
void TRw3dmf::Place_Primitive(const tag_QD3D_NODE& n, tag_DXF_DATA* c) {
  double m[4][4];
  Fill_Primitive_Matrix(n, m);
  Adjust_Primitive_Vertices(c, m);
}

// Reverses the winding of the finished faces. Convert_Axes later swaps the same two corners again,
// so a box face listed as 1, 0, 2 becomes 2, 0, 1 here and ends as 1, 0, 2. Disks and ellipsoids
// do not pass through here.
void TRw3dmf::Flip_Primitive_Connects(tag_DXF_DATA* c) {
  for (int i = 0; i < c->faceCount; ++i) {
    tag_CONNECT* f = Get_Connect(c->faces, i);
    std::swap(f->verts[0], f->verts[2]);
    std::swap(f->edges[0], f->edges[2]);
  }
}

void TRw3dmf::Do_Box(const tag_QD3D_NODE& n, tag_DXF_DATA* c) {
  TVexaBase& v = *vexa_;
  // In a corner's number 1 adds x, 2 adds z and 4 adds y, so corner 5 is (1, 1, 0). The 18 edges
  // are the cube's 12 sides and one diagonal for each of its 6 squares. A row of kFaces holds
  // three edge numbers, then three corner numbers.
  static const int kCorners[8][3] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1},
                                     {0, 1, 0}, {1, 1, 0}, {0, 1, 1}, {1, 1, 1}};
  static const int kEdges[18][2] = {{1, 2}, {0, 1}, {2, 0}, {1, 3}, {3, 2}, {0, 4}, {5, 1}, {2, 6}, {7, 3},
                                    {0, 5}, {0, 6}, {7, 1}, {2, 7}, {4, 5}, {6, 4}, {5, 7}, {7, 6}, {6, 5}};
  static const int kFaces[12][6] = {{1, 2, 0, 1, 0, 2},    {0, 4, 3, 1, 2, 3},   {5, 13, 9, 0, 5, 4},
                                    {9, 6, 1, 0, 1, 5},    {5, 14, 10, 0, 4, 6}, {10, 7, 2, 0, 6, 2},
                                    {6, 15, 11, 5, 1, 7},  {11, 8, 3, 7, 1, 3},  {7, 16, 12, 2, 6, 7},
                                    {12, 8, 4, 2, 7, 3},   {13, 14, 17, 4, 5, 6}, {17, 16, 15, 6, 5, 7}};
  if (v.errorCount || !Size_Chunk(c, 8, 18, 12)) return;
  for (int i = 0; i < 8; ++i) Set_Vertex(c, i, kCorners[i][0], kCorners[i][1], kCorners[i][2]);
  Place_Primitive(n, c);
  for (int i = 0; i < 18; ++i) Mesh_Edge(c, i, kEdges[i][0], kEdges[i][1]);
  for (int i = 0; i < 12; ++i) {
    const int* f = kFaces[i];
    Mesh_Face(c, i, f[0], f[1], f[2], f[3], f[4], f[5]);
  }
  Flip_Primitive_Connects(c);
}

void TRw3dmf::Do_Cone(const tag_QD3D_NODE& n, tag_DXF_DATA* c) {
  TVexaBase& v = *vexa_;
  const bool bottom = n.bottomCap != 0;
  const int N = kSegments;
  // The flag bottom counts as 1 in the vertex sum. An open cone has 33 vertices, 64 edges and 32
  // faces; a capped one has 34, 96 and 64.
  if (v.errorCount || !Size_Chunk(c, N + 1 + bottom, 2 * N + (bottom ? N : 0), N + (bottom ? N : 0))) return;
  // The ring lies in the plane x = 0 and the apex at x = 1, so the first vector in params becomes
  // the cone's axis.
  for (int i = 0; i < N; ++i) Set_Vertex(c, i, 0, Cos(i), Sin(i));
  Set_Vertex(c, N, 1, 0, 0);
  if (bottom) Set_Vertex(c, N + 1, 0, 0, 0);
  Place_Primitive(n, c);
  // Edges lie in blocks of 32: the ring from 0, the lines to the apex (vertex 32) from 32, the
  // cap's spokes to its centre (vertex 33) from 64. The faces below rely on these numbers.
  for (int i = 0; i < N; ++i) {
    Mesh_Edge(c, i, i, Next(i));
    Mesh_Edge(c, N + i, i, N);
    if (bottom) Mesh_Edge(c, 2 * N + i, i, N + 1);
  }
  for (int i = 0; i < N; ++i) {
    Mesh_Face(c, i, N + i, N + Next(i), i, N, Next(i), i);
    if (bottom) Mesh_Face(c, N + i, i, 2 * N + Next(i), 2 * N + i, i, Next(i), N + 1);
  }
  Flip_Primitive_Connects(c);
}

void TRw3dmf::Do_Cylinder(const tag_QD3D_NODE& n, tag_DXF_DATA* c) {
  TVexaBase& v = *vexa_;
  const bool bottom = n.bottomCap != 0, top = n.topCap != 0;
  const int N = kSegments;
  const int caps = bottom + top;
  if (v.errorCount || !Size_Chunk(c, 2 * N + caps, 4 * N + caps * N, 2 * N + caps * N)) return;
  for (int i = 0; i < N; ++i) {
    Set_Vertex(c, i, 0, Cos(i), Sin(i));
    Set_Vertex(c, N + i, 1, Cos(i), Sin(i));
  }
  // The top cap's parts move down when there is no bottom: its centre is vertex 65 with both caps
  // and 64 with the top alone, its spokes start at edge 160 or 128 and its faces at 96 or 64. The
  // offsets have to agree with the sizes asked for above.
  const int bottomCentre = 2 * N, topCentre = 2 * N + bottom;
  if (bottom) Set_Vertex(c, bottomCentre, 0, 0, 0);
  if (top) Set_Vertex(c, topCentre, 1, 0, 0);
  Place_Primitive(n, c);
  const int bottomSpokes = 4 * N, topSpokes = 4 * N + (bottom ? N : 0);
  for (int i = 0; i < N; ++i) {
    Mesh_Edge(c, i, i, Next(i));
    Mesh_Edge(c, N + i, N + i, N + Next(i));
    Mesh_Edge(c, 2 * N + i, i, N + i);
    // This diagonal splits a side into triangles 2i and 2i + 1.
    Mesh_Edge(c, 3 * N + i, i, N + Next(i));
    if (bottom) Mesh_Edge(c, bottomSpokes + i, i, bottomCentre);
    if (top) Mesh_Edge(c, topSpokes + i, N + i, topCentre);
  }
  const int bottomFaces = 2 * N, topFaces = 2 * N + (bottom ? N : 0);
  for (int i = 0; i < N; ++i) {
    Mesh_Face(c, 2 * i, 2 * N + i, N + i, 3 * N + i, N + i, N + Next(i), i);
    Mesh_Face(c, 2 * i + 1, 3 * N + i, 2 * N + Next(i), i, N + Next(i), Next(i), i);
    if (bottom)
      Mesh_Face(c, bottomFaces + i, i, bottomSpokes + i, bottomSpokes + Next(i), i, Next(i), bottomCentre);
    if (top)
      Mesh_Face(c, topFaces + i, topSpokes + Next(i), topSpokes + i, N + i, topCentre, N + Next(i), N + i);
  }
  Flip_Primitive_Connects(c);
}

void TRw3dmf::Do_Disk(const tag_QD3D_NODE& n, tag_DXF_DATA* c) {
  TVexaBase& v = *vexa_;
  const int N = kSegments;
  if (v.errorCount || !Size_Chunk(c, N + 1, 2 * N, N)) return;
  for (int i = 0; i < N; ++i) Set_Vertex(c, i, Cos(i), Sin(i), 0);
  Set_Vertex(c, N, 0, 0, 0);
  Place_Primitive(n, c);
  for (int i = 0; i < N; ++i) {
    Mesh_Edge(c, i, i, Next(i));
    Mesh_Edge(c, N + i, i, N);
  }
  // The last sector, i = 31, wraps round to corner 0 and spoke 32.
  for (int i = 0; i < N; ++i) Mesh_Face(c, i, i, N + Next(i), N + i, i, Next(i), N);
}

void TRw3dmf::Do_Ellipse(const tag_QD3D_NODE& n, tag_DXF_DATA* c) {
  TVexaBase& v = *vexa_;
  const int N = kSegments;
  if (v.errorCount || !Size_Chunk(c, N, N, 0)) return;
  for (int i = 0; i < N; ++i) Set_Vertex(c, i, Cos(i), Sin(i), 0);
  Place_Primitive(n, c);
  for (int i = 0; i < N; ++i) Mesh_Edge(c, i, i, Next(i));
}

// Two hemispheres of a pole and ten rings of 4, 8, ... 40 points each, welded
// at the equator.
void TRw3dmf::Do_Ellipsoid(const tag_QD3D_NODE& n, tag_DXF_DATA* c) {
  TVexaBase& v = *vexa_;
  // Counts for one half: 1 + 4 + 8 + ... + 40 = 221 vertices. Ring r brings 4(2r + 1) triangles,
  // 400 in all, and 4(r + 1) + 4(2r + 1) edges, 620 in all. The equator is present in both halves
  // until the weld.
  constexpr int kRings = 10, kVertices = 221, kEdges = 620, kFaces = 400;
  if (v.errorCount || !Size_Chunk(c, 2 * kVertices, 2 * kEdges, 2 * kFaces)) return;
  // Vertex 0 is the pole, so the rings start at 1, 5, 13 and so on up to 181, whose 40 points end
  // at 220.
  auto ringStart = [](int r) { return 1 + 2 * r * (r + 1); };
  for (int half = 0; half < 2; ++half) {
    const double s = half == 0 ? 1 : -1;
    const int vb = half * kVertices, eb = half * kEdges, fb = half * kFaces;
    Set_Vertex(c, vb, 0, s, 0);
    for (int r = 0; r < kRings; ++r) {
      const int count = 4 * (r + 1);
      double radius = 1, height = 0;
      // Nine rings step down from 81 degrees to 9; the tenth is the equator, given directly as
      // radius 1 and height 0. Both halves go through the same angles, so their equator points are
      // equal for the exact weld.
      if (r < 9) {
        const double latitude = (90.0 - 9.0 * (r + 1)) * kPi / 180.0;
        radius = std::cos(latitude), height = s * std::sin(latitude);
      }
      double angle = 3 * kPi / 2;
      for (int i = 0; i < count; ++i) {
        Set_Vertex(c, vb + ringStart(r) + i, radius * std::cos(angle), height, radius * std::sin(angle));
        angle += 2 * kPi / count;
        if (angle >= 2 * kPi) angle -= 2 * kPi;
      }
    }
    std::map<std::pair<int, int>, int> edgeOf;
    int e = 0, f = 0;
    auto edge = [&](int a, int b) {
      edgeOf[{std::min(a, b), std::max(a, b)}] = e;
      Mesh_Edge(c, eb + e++, vb + a, vb + b);
    };
    auto face = [&](int a, int b, int d) {
      // A pair not entered yet would silently read as edge 0. That is why a ring's edges are made
      // before its faces; those of the inner ring come from the previous turn of the loop.
      auto find = [&](int x, int y) { return eb + edgeOf[{std::min(x, y), std::max(x, y)}]; };
      // Mirroring the lower half reverses its winding, so its corners are given backwards.
      if (half == 0)
        Mesh_Face(c, fb + f, find(a, b), find(b, d), find(d, a), vb + a, vb + b, vb + d);
      else
        Mesh_Face(c, fb + f, find(d, a), find(b, d), find(a, b), vb + d, vb + b, vb + a);
      ++f;
    };
    for (int r = 0; r < kRings; ++r) {
      const int count = 4 * (r + 1), outer = ringStart(r);
      const int innerCount = r == 0 ? 1 : 4 * r, inner = r == 0 ? 0 : ringStart(r - 1);
      auto nextOuter = [&](int p) { return p + 1 == outer + count ? outer : p + 1; };
      auto nextInner = [&](int p) { return r == 0 ? 0 : p + 1 == inner + innerCount ? inner : p + 1; };
      for (int i = 0; i < count; ++i) edge(outer + i, nextOuter(outer + i));
      int P = inner, C = outer;
      // A quarter goes r steps along the inner ring and r + 1 along the outer, adding 2r + 1 edges
      // between them. For r = 1 that is 3 per quarter and 12 in all, after which P and C are back
      // where they began.
      for (int q = 0; q < 4; ++q) {
        edge(P, C);
        for (int j = 0; j < r; ++j) {
          C = nextOuter(C);
          edge(P, C);
          P = nextInner(P);
          edge(P, C);
        }
        C = nextOuter(C);
      }
      P = inner, C = outer;
      // Follows the same path as the edges above, so the sides it looks up exist. Even j puts the
      // triangle's base on the outer ring, odd j on the inner, so a quarter starts and ends with
      // an outer one.
      for (int q = 0; q < 4; ++q)
        for (int j = 0; j < 2 * r + 1; ++j) {
          if (j % 2 == 0) {
            face(P, nextOuter(C), C);
            C = nextOuter(C);
          } else {
            face(P, nextInner(P), C);
            P = nextInner(P);
          }
        }
    }
  }
  // Welding comes before placing, while the doubled equator points still have equal coordinates in
  // the unit frame. They account for 40 of the 442 vertices.
  v.Geometry().Remove_Duplicates(c, kWeldExact, kKeepFreeEdges);
  Place_Primitive(n, c);
}

// Lists naming points that are not there are left out before the builder
// sees them.
void TRw3dmf::Do_Mesh(const tag_QD3D_NODE& n, tag_DXF_DATA* c, const char* layerName) {
  TVexaBase& v = *vexa_;
  if (v.errorCount || n.xyz.empty() || n.lists.empty()) return;
  TDivideSize size;
  std::vector<const std::vector<int32_t>*> lists;
  for (const auto& list : n.lists) {
    // Lists of fewer than three points are passed over without being counted as dropped; one bad
    // number further down drops its whole list.
    if (list.size() < 3) continue;
    bool ok = true;
    for (int32_t i : list) ok = ok && i >= 0 && i < n.vertexCount;
    if (!ok) {
      ++droppedFaces_;
      continue;
    }
    lists.push_back(&list);
    size.Add(int64_t(list.size()));
  }
  if (lists.empty() || !size.Fits()) return;
  if (!Size_Chunk(c, n.vertexCount, 0, 0)) return;
  // Vertices keep the file's order, unused ones included, so the numbers in the lists serve as
  // chunk indices unchanged.
  for (int64_t i = 0; i < n.vertexCount; ++i) {
    Set_Vertex(c, int(i), n.xyz[size_t(3 * i)], n.xyz[size_t(3 * i + 1)], n.xyz[size_t(3 * i + 2)]);
    Set_Texel(n, i, Get_Vertex(c->vertexs, int(i)));
  }
  TChunkPolygons polygons;
  polygons.count = int64_t(lists.size());
  polygons.corners = [&](int64_t i) { return int64_t(lists[size_t(i)]->size()); };
  polygons.fill = [&](int64_t i, tag_LW_COMMON& polygon) {
    const std::vector<int32_t>& list = *lists[size_t(i)];
    polygon.pointCount = int(list.size());
    for (int k = 0; k < polygon.pointCount; ++k) polygon.points[k] = uint32_t(list[size_t(k)]);
  };
  Divide_Chunk_Polygons(v, c, kKind3dmf, [&](int i) {
    const tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
    return tag_POYNT{p->x, p->y, p->z};
  }, polygons, true, layerName);
  Clear_Texel_Marks(c);
  // Every face collapsed (corners cut off by the end of the file): the stray
  // edges left would make a chunk no layer counts, so the mesh made nothing.
  if (c->faceCount == 0) {
    v.Storage().Free_Connects(c);
    v.Storage().Free_Edges(c);
    v.Storage().Free_Vertexs(c);
  }
}

void TRw3dmf::Do_TriMesh(const tag_QD3D_NODE& n, tag_DXF_DATA* c) {
  TVexaBase& v = *vexa_;
  if (v.errorCount || n.xyz.empty() || n.triangles.empty() || n.vertexCount <= 0 || n.triangleCount <= 0) return;
  // kept holds the file's triangle numbers, and the position in it is the chunk's face number. If
  // triangle 1 of 0, 1, 2 is bad, kept is {0, 2} and triangle 2 becomes face 1, with edges from 3
  // on.
  std::vector<int64_t> kept;
  for (int64_t t = 0; t < n.triangleCount; ++t) {
    bool ok = true;
    for (int k = 0; k < 3; ++k) {
      const int32_t i = n.triangles[size_t(3 * t + k)];
      ok = ok && i >= 0 && i < n.vertexCount;
    }
    if (ok)
      kept.push_back(t);
    else
      ++droppedFaces_;
  }
  // Three edges per triangle are reserved because neighbours share none: two triangles with a
  // common side take six.
  if (!Size_Chunk(c, n.vertexCount, 3 * int64_t(kept.size()), int64_t(kept.size()))) return;
  for (int64_t i = 0; i < n.vertexCount; ++i)
    Set_Vertex(c, int(i), n.xyz[size_t(3 * i)], n.xyz[size_t(3 * i + 1)], n.xyz[size_t(3 * i + 2)]);
  const bool textured = int64_t(n.uv.size()) == 2 * n.vertexCount;
  for (size_t k = 0; k < kept.size(); ++k) {
    const int32_t* t = &n.triangles[size_t(3 * kept[k])];
    tag_CONNECT* f = Mesh_Triangle(c, int(k), int(3 * k), t[0], t[1], t[2]);
    if (!f || !textured) continue;
    // The file's v runs down from the picture's top.
    f->uvFlag = 1;
    // The coordinates go to the face's corners, not to the vertices as in Set_Texel; corner j
    // takes those of point t[j].
    if (tag_FACE_CORNERS* x = Face_Extra_Set(c->faces, int(k)))
      for (int j = 0; j < 3; ++j) x->uv[j][0] = n.uv[size_t(2 * t[j])], x->uv[j][1] = 1.0f - n.uv[size_t(2 * t[j] + 1)];
  }
}
