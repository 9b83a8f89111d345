// COLLADA reading: a chunk's vertices, edges and faces built from the
// primitive lists of a mesh that share one effect: triangles, lines, and
// polylists, whose all-triangle lists go straight into their chunk.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "app/vexabase.h"
#include "formats/collada/dae_build.h"
#include "formats/collada/dae_internal.h"
#include "formats/collada/rwdae.h"
#include "formats/kit/mesh_common.h"
#include "formats/kit/shared_edges.h"
#include "geometry/geometry_part.h"
#include "geometry/polygon_types.h"
#include "geometry/position_hash.h"
#include "geometry/position_table.h"
#include "geometry/weld_vertices.h"
#include "io/iotypes.h"
#include "meshops/tool_settings.h"
#include "model/paged.h"
#include "model/paged_at.h"
#include "model/setting_scope.h"
#include "model/spare_pages.h"
#include "model/storage_part.h"

using dae::Fixed_Shape;
using dae::Poly_Shape;
using dae::Shape;

namespace {
// The index of slot `at` of a primitive, or -1 past its ends.
inline int64_t Slot(const tag_DAE_PRIMITIVE& p, int64_t at) {
  return at >= 0 && at < int64_t(p.indexes.size()) ? p.indexes[size_t(at)] : INT64_MIN;
}

constexpr float kNoNormal[3] = {0, -1, 0};
}  // namespace

void TRwdae::Get_Mesh_ArrayData(tag_DAE_MESH* mesh, const DaeList<tag_DAE_INPUT>& inputs,
                                tag_DAE_MESH_ARRAY_DATA* out) {
  *out = {};
  if (!mesh) return;
  auto source = [&](const std::string& id) -> const tag_DAE_SOURCE* {
    return dae::By_Id(mesh->sources, id, [](const tag_DAE_SOURCE& s) { return !s.values.empty(); });
  };
  // Reads stay inside the values the text really held.
  auto limit = [](const tag_DAE_SOURCE* s, int* stride) -> int64_t {
    *stride = s->accessorStride;
    if (*stride < 1) return 0;
    const int64_t held = int64_t(s->values.size());
    return s->accessorCount > 0 ? std::min(int64_t(s->accessorCount) * *stride, held) : held;
  };
  bool position = false, normal = false, texcoord = false;
  for (auto& in : inputs) {
    if (!position && my_stricmp(in->semantic.c_str(), "VERTEX") == 0 && dae::Same_Id(in->source, mesh->verticesId)) {
      position = true;
      if (const tag_DAE_SOURCE* s = source(mesh->positionSource)) {
        out->positions = s->values.data();
        out->positionLimit = limit(s, &out->positionStride);
        out->positionOffset = in->offset;
      }
    } else if (!normal && my_stricmp(in->semantic.c_str(), "NORMAL") == 0) {
      normal = true;
      if (const tag_DAE_SOURCE* s = source(in->source)) {
        out->normals = s->values.data();
        out->normalLimit = limit(s, &out->normalStride);
        out->normalOffset = in->offset;
      }
    } else if (!texcoord && my_stricmp(in->semantic.c_str(), "TEXCOORD") == 0) {
      texcoord = true;
      if (const tag_DAE_SOURCE* s = source(in->source)) {
        out->texcoords = s->values.data();
        out->texcoordLimit = limit(s, &out->texcoordStride);
        out->texcoordOffset = in->offset;
      }
    }
  }
  if (out->positionLimit <= 0) out->positions = nullptr;
  if (out->normalLimit <= 0) out->normals = nullptr;
  if (out->texcoordLimit <= 0) out->texcoords = nullptr;
}

namespace {
// One corner's values from its slots; the slot arguments are the indexes or INT64_MIN.
// Left uninitialised by an array of them: every corner is written whole
// before it is read (a zeroed one is a corner at the origin).
struct Corner {
  double x, y, z;
  bool normalSet, uvSet;
  float n[3];
  float u, v;
};
// Whether the after-read weld will merge the chunk's vertices at one place.
bool Weld_Follows(const TVexaBase& v, const tag_DXF_DATA* chunk) {
  const tag_OBJECT_DATA* m = v.currentModel;
  return m->dxfToDxfMode == 0 && !m->dxfExtrude && !v.skipWeldOnce && v.set.tools.removeDuplicateVerticesOnMerge &&
         chunk->entityType != 9019;
}

// In line: a build reads every corner once or twice.
[[gnu::always_inline]] inline Corner Read_Corner(const tag_DAE_MESH_ARRAY_DATA& a, int64_t pi, int64_t ni,
                                                 int64_t ti) {
  Corner c{};
  if (pi != INT64_MIN && pi >= 0 && pi * a.positionStride + 2 < a.positionLimit) {
    const float* p = a.positions + pi * a.positionStride;
    c.x = p[0], c.y = p[1], c.z = p[2];
  }
  if (a.normals && ni != INT64_MIN) {
    c.normalSet = true;
    const float* n = ni >= 0 && ni * a.normalStride + 2 < a.normalLimit ? a.normals + ni * a.normalStride : kNoNormal;
    std::memcpy(c.n, n, sizeof c.n);
  }
  if (a.texcoords && ti != INT64_MIN) {
    c.uvSet = true;
    if (ti >= 0 && ti * a.texcoordStride + 1 < a.texcoordLimit) {
      c.u = a.texcoords[ti * a.texcoordStride];
      c.v = a.texcoords[ti * a.texcoordStride + 1];
    }
  }
  return c;
}
}  // namespace

namespace {
// Places a corner's position (and its texture coordinates when asked and
// given) in vertex `at` of the arrays.
void Dae_Put_Corner(tag_FVECTOR* p, const Corner& c, bool uv) {
  if (!p) return;
  p->x = c.x, p->y = c.y, p->z = c.z;
  if (uv && c.uvSet) {
    p->mark = 1;
    p->u = c.u, p->v = c.v;
  }
}
void Dae_Put_Corner(tag_FVECTORS* verts, int at, const Corner& c, bool uv) {
  Dae_Put_Corner(Get_Vertex(verts, at), c, uv);
}
}  // namespace

// Each corner gets a vertex of its own, which the after-read weld merges
// into the first vertex at its place. When that weld will run, a corner
// naming a position already used takes that position's vertex at once: the
// same model after the weld, without holding three vertices a triangle.
void TRwdae::Build_Triangles(tag_DAE_MESH* mesh, tag_DXF_DATA* chunk, tag_DAE_EFFECT* effect) {
  TVexaBase& v = *vexa_;
  tag_FVECTORS* verts = chunk->vertexs;
  int i = 0, j = 0, k = 0;
  const bool share = Weld_Follows(v, chunk);
  std::vector<int32_t> vertexOf;  // by position index, -1 until a corner uses it
  const float* sharedPositions = nullptr;
  const int vertexRoom = chunk->vertexCount;
  for (auto& tri : mesh->triangles) {
    if (tri->resolvedEffect != effect || tri->indexes.empty()) continue;
    tag_DAE_MESH_ARRAY_DATA a;
    Get_Mesh_ArrayData(mesh, tri->inputs, &a);
    if (!a.positions) continue;
    if (a.normals) chunk->hasNormals = 1;
    const int64_t positionCount = a.positionStride > 0 ? (a.positionLimit + a.positionStride - 1) / a.positionStride : 0;
    bool sharing = share && positionCount > 0;
    if (sharing && a.positions != sharedPositions) {
      try {
        vertexOf.assign(size_t(positionCount), -1);
        sharedPositions = a.positions;
      } catch (const std::bad_alloc&) {
        vertexOf.clear();
        sharedPositions = nullptr;
        sharing = false;
      }
    }
    const Shape s = Fixed_Shape(*tri, 3);
    int64_t b = 0;
    for (int64_t t = 0; t < s.count; ++t, b += 3 * s.stride) {
      if (i + 2 >= vertexRoom || j + 2 >= chunk->edgeCount || k >= chunk->faceCount) continue;
      int64_t slot[3];
      Corner corner[3];
      for (int c = 0; c < 3; ++c) {
        const int64_t at = b + (2 - c) * s.stride;
        slot[c] = Slot(*tri, at + a.positionOffset);
        corner[c] = Read_Corner(a, slot[c] == INT64_MIN ? 0 : slot[c],
                                a.normals ? Slot(*tri, at + a.normalOffset) : INT64_MIN,
                                a.texcoords ? Slot(*tri, at + a.texcoordOffset) : INT64_MIN);
      }
      // Only three distinct, readable, finite positions share: any other
      // triangle keeps its own corners, as the weld expects to find them.
      bool shared = sharing && slot[0] != slot[1] && slot[1] != slot[2] && slot[0] != slot[2];
      for (int c = 0; c < 3 && shared; ++c)
        shared = slot[c] >= 0 && slot[c] < positionCount && std::isfinite(corner[c].x) &&
                 std::isfinite(corner[c].y) && std::isfinite(corner[c].z);
      int corners[3];
      for (int c = 0; c < 3; ++c) {
        if (shared && vertexOf[size_t(slot[c])] >= 0) {
          corners[c] = vertexOf[size_t(slot[c])];
          continue;
        }
        corners[c] = i;
        if (shared) vertexOf[size_t(slot[c])] = i;
        Dae_Put_Corner(verts, i++, corner[c], true);
      }
      tag_CONNECT* f = Mesh_Triangle(chunk, k, j, corners[0], corners[1], corners[2]);
      ++k;
      j += 3;
      if (!f) continue;
      if (a.texcoords) f->uvFlag = 1;
      tag_FACE_CORNERS* x = a.texcoords || corner[0].normalSet || corner[1].normalSet || corner[2].normalSet
                              ? Face_Extra_Set(chunk->faces, k - 1)
                              : nullptr;
      for (int c = 0; c < 3 && x; ++c) {
        if (corner[c].normalSet) std::memcpy(x->normals[c], corner[c].n, sizeof corner[c].n);
        if (a.texcoords) {
          x->uv[c][0] = corner[c].u;
          x->uv[c][1] = corner[c].v;
        }
      }
    }
  }
  chunk->vertexCount = i;
  chunk->vertexCount = i;
}

void TRwdae::Build_Lines(tag_DAE_MESH* mesh, tag_DXF_DATA* chunk, tag_DAE_EFFECT* effect) {
  tag_FVECTORS* verts = chunk->vertexs;
  int i = 0, j = 0;
  for (auto& line : mesh->lines) {
    if (line->resolvedEffect != effect || line->indexes.empty()) continue;
    tag_DAE_MESH_ARRAY_DATA a;
    Get_Mesh_ArrayData(mesh, line->inputs, &a);
    if (!a.positions) continue;
    const Shape s = Fixed_Shape(*line, 2);
    int64_t b = 0;
    for (int64_t t = 0; t < s.count; ++t, b += 2 * s.stride) {
      if (i + 1 >= chunk->vertexCount || j >= chunk->edgeCount) continue;
      Mesh_Edge(chunk, j++, i, i + 1);
      for (int c = 0; c < 2; ++c) {
        int64_t pi = Slot(*line, b + a.positionOffset + c * s.stride);
        Dae_Put_Corner(verts, i + c, Read_Corner(a, pi == INT64_MIN ? 0 : pi, INT64_MIN, INT64_MIN), false);
      }
      i += 2;
    }
  }
}

// Each polygon of the polylists drawn with `effect` that have positions, in
// file order: list(arrays) once a list, then polygon(list, arrays, shape,
// first slot, corner count).
template <class List, class Polygon>
void TRwdae::Each_Polylist_Polygon(tag_DAE_MESH* mesh, tag_DAE_EFFECT* effect, const tag_DAE_PRIMITIVE* positionsGone,
                                   List list, Polygon polygon) {
  for (auto& pl : mesh->polylists) {
    if (pl->resolvedEffect != effect || pl->indexes.empty() || pl->vcounts.empty()) continue;
    tag_DAE_MESH_ARRAY_DATA a;
    Get_Mesh_ArrayData(mesh, pl->inputs, &a);
    if (!a.positions && pl.get() != positionsGone) continue;
    list(a);
    const Shape s = Poly_Shape(*pl);
    int64_t b = 0;
    for (int64_t q = 0; q < s.count && !vexa_->errorCount; ++q) {
      const int n = std::max(pl->vcounts[size_t(q)], 0);
      polygon(*pl, a, s, b, n);
      b += int64_t(n) * s.stride;
    }
  }
}

// Polylists: kind 1 polygons of 3 or more corners, divided into triangles;
// 2 two-corner lines; 3 one-corner points.
void TRwdae::Build_Polylists(tag_DAE_MESH* mesh, tag_DXF_DATA* chunk, tag_DAE_EFFECT* effect, int kind, int largest) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  int i = 0, j = 0;
  // The divider holds the chunk's arrays while it runs: corners go where they are.
  tag_FVECTORS* verts = chunk->vertexs;
  const int vertexRoom = chunk->vertexSize, edgeRoom = chunk->edgeSize;
  std::vector<float> normals;  // corner normals by vertex, for the divided faces
  std::vector<uint8_t> normalSet;
  tag_LW_SPECIAL kept{};
  tag_LW_COMMON polygon = {};
  bool divider = false;
  if (kind == 1) {
    if (largest <= 2) return;
    normals.assign(size_t(chunk->vertexCount) * 3, 0.0f);
    normalSet.assign(size_t(chunk->vertexCount), 0);
    v.Storage().Clear_PF_Data();
    v.Storage().Free_polyVertexs();
    m->polyVertexCount = chunk->vertexCount;
    v.Storage().Alloc_polyVertexs();
    if (!m->polyVertexs) return;
    kept = m->lws;
    m->lws = {};
    m->lws.maxPoints = largest;
    m->lws.maxEdges = largest == 3 ? 3 : largest == 4 ? 5 : 2 * largest + 2;
    m->lws.maxFaces = largest - 2;
    v.Storage().Alloc_LW_Special();
    if (!v.errorCount) polygon.points = v.Storage().Alloc_lwc_Points32(largest);
    if (v.errorCount || !polygon.points) {
      v.Storage().Free_lwc_Points32(polygon.points);
      v.Storage().Free_LW_Special();
      m->lws = kept;
      v.Storage().Free_polyVertexs();
      return;
    }
    v.Geometry().Lend_Chunk_To_pfData(chunk);
    verts = m->pfVertices;
    m->runEdgeCount = m->runFaceCount = 0;
    divider = true;
  }
  const int64_t quadsBefore = v.Geometry().quadsDivided;
  {
    const auto read = Switch_For(v.importFileKind, kKindCollada);
    Each_Polylist_Polygon(
        mesh, effect, nullptr,
        [&](const tag_DAE_MESH_ARRAY_DATA& a) {
          if (kind == 1 && a.normals) chunk->hasNormals = 1;
        },
        [&](const tag_DAE_PRIMITIVE& pl, const tag_DAE_MESH_ARRAY_DATA& a, const Shape& s, int64_t base, int n) {
          if (kind == 1) {
            const int need = n == 3 ? 3 : n == 4 ? 5 : 2 * n + 2;
            if (n <= 2 || n > largest || i + n - 1 >= vertexRoom || j + need - 1 >= edgeRoom) return;
            for (int c = 0; c < n; ++c) {
              // The other way round; a quad from its first corner, so that
              // it is split from the first corner to the third, as written.
              const int64_t at = base + int64_t(n == 4 ? (n - c) % n : n - 1 - c) * s.stride;
              const int64_t pi = Slot(pl, at + a.positionOffset);
              const int vi = i + c;
              if (pi != INT64_MIN) {
                const Corner corner = Read_Corner(a, pi, a.normals ? Slot(pl, at + a.normalOffset) : INT64_MIN,
                                                  a.texcoords ? Slot(pl, at + a.texcoordOffset) : INT64_MIN);
                Dae_Put_Corner(verts, vi, corner, true);
                if (corner.normalSet) {
                  std::memcpy(&normals[size_t(vi) * 3], corner.n, sizeof corner.n);
                  normalSet[size_t(vi)] = 1;
                }
                m->polyVertexs[vi] = {corner.x, corner.y, corner.z};
              }
              polygon.points[c] = uint32_t(vi);
            }
            polygon.pointCount = n;
            i += n;
            j = v.Geometry().Examine_LW_Surface(&polygon, j);
          } else if (kind == 2) {
            if (n != 2 || i + 1 >= vertexRoom || j >= edgeRoom) return;
            Mesh_Edge(chunk, j++, i, i + 1);
            for (int c = 0; c < 2; ++c) {
              const int64_t pi = Slot(pl, base + a.positionOffset + c * s.stride);
              if (pi != INT64_MIN) Dae_Put_Corner(verts, i + c, Read_Corner(a, pi, INT64_MIN, INT64_MIN), false);
            }
            i += 2;
          } else {
            if (n != 1 || i >= vertexRoom) return;
            const int64_t pi = Slot(pl, base + a.positionOffset);
            if (pi != INT64_MIN) Dae_Put_Corner(verts, i, Read_Corner(a, pi, INT64_MIN, INT64_MIN), false);
            ++i;
          }
        });
  }
  if (!divider) return;
  v.Geometry().Turn_Folded_Quads(0, quadsBefore);
  const int usedEdges = std::min(j, m->pfEdgeCount), usedFaces = m->runFaceCount;
  v.Geometry().Return_pfData_To_Chunk(chunk);
  chunk->edgeCount = usedEdges;
  chunk->faceCount = usedFaces;
  v.Storage().Free_lwc_Points32(polygon.points);
  v.Storage().Free_LW_Special();
  m->lws = kept;
  v.Storage().Free_polyVertexs();
  // The divided faces take their corners' normals and texture coordinates.
  for (int f = 0; f < chunk->faceCount; ++f) {
    tag_CONNECT* face = Get_Connect(chunk->faces, f);
    if (!face) continue;
    for (int c = 0; c < 3; ++c) {
      const int vi = face->verts[c];
      if (vi < 0 || vi >= chunk->vertexCount) continue;
      if (normalSet[size_t(vi)])
        if (tag_FACE_CORNERS* x = Face_Extra_Set(chunk->faces, f))
          std::memcpy(x->normals[c], &normals[size_t(vi) * 3], 3 * sizeof(float));
      if (tag_FVECTOR* p = Get_Vertex(chunk->vertexs, vi); p && p->mark) {
        face->uvFlag = 1;
        if (tag_FACE_CORNERS* x = Face_Extra_Set(chunk->faces, f)) {
          x->uv[c][0] = p->u;
          x->uv[c][1] = p->v;
        }
      }
    }
    if (face->quadPart == 0) face->quadPart = 1, face->quadMate = 0;
  }
  v.Storage().Check_Quad_Count(chunk);
}

namespace {
// The source values a polylist's polygons read, and for each block of
// polygons the lowest value that block or any later one reads, so that the
// values below it can go back when the block is reached.
struct Source_Lows {
  static constexpr int64_t kBlock = 1024;  // polygons
  struct Use {
    const float* values = nullptr;
    int64_t limit = 0;
    std::vector<int64_t> low;  // by block
  };
  Use use[3];  // positions, normals, texture coordinates
  void Start(const tag_DAE_PRIMITIVE& pl, const tag_DAE_MESH_ARRAY_DATA& a, int64_t count, int64_t stride) {
    const int64_t blocks = (count + kBlock - 1) / kBlock + 1;
    use[0] = {a.positions, a.positionLimit, {}};
    use[1] = {a.normals, a.normalLimit, {}};
    use[2] = {a.texcoords, a.texcoordLimit, {}};
    for (Use& u : use)
      if (u.values) u.low.assign(size_t(blocks), u.limit);
    const int offsets[3] = {a.positionOffset, a.normalOffset, a.texcoordOffset};
    const int strides[3] = {a.positionStride, a.normalStride, a.texcoordStride};
    int64_t base = 0;
    for (int64_t q = 0; q < count; ++q) {
      const int n = std::max(pl.vcounts[size_t(q)], 0);
      for (int c = 0; c < n; ++c)
        for (int u = 0; u < 3; ++u) {
          if (!use[u].values) continue;
          const int64_t index = Slot(pl, base + c * stride + offsets[u]);
          if (index < 0 || index == INT64_MIN) continue;
          int64_t& low = use[u].low[size_t(q / kBlock)];
          low = std::min(low, index * strides[u]);
        }
      base += int64_t(n) * stride;
    }
    for (Use& u : use)
      for (int64_t b = blocks - 2; b >= 0 && u.values; --b)
        u.low[size_t(b)] = std::min(u.low[size_t(b)], u.low[size_t(b + 1)]);
    // Two inputs on one source: its values go back below the lower of the two.
    for (int u = 0; u < 3; ++u)
      for (int w = 0; w < 3; ++w)
        if (u != w && use[u].values && use[u].values == use[w].values)
          for (size_t b = 0; b < use[u].low.size(); ++b) use[u].low[b] = std::min(use[u].low[b], use[w].low[b]);
  }
};
}  // namespace

// Polylists whose polygons are all triangles: each goes straight into the
// chunk as the polygon divider would make it, without the divider's work
// arrays. When the weld follows, corners at one exact place share a vertex:
// the vertices are made first, and if the weld would not settle them by
// position alone, the triangles are made with a vertex per corner instead,
// so the result after the weld is the same either way. The faces come
// after that decision: as they are made, a single polylist nothing reads
// again gives back the values and indexes behind them.
struct TRwdae::Polylist_Triangles {
  Polylist_Triangles(TRwdae& owner, tag_DAE_MESH* mesh, tag_DXF_DATA* chunk, tag_DAE_EFFECT* effect);
  // The vertices' pass: a vertex per place, and each corner's vertex kept
  // for the faces' pass.
  void Share_Vertices();
  // Whether the shared vertices stand (else a vertex per corner follows);
  // true when they were placed by `placed` and turned on the way.
  bool Settle_Shared_Vertices(const double (*placed)[4]);
  void Give_Back_Positions(bool lastRead);
  bool Alloc_Edges_And_Faces();
  // The faces' pass, which gives back what a single polylist read behind it.
  void Make_Faces(bool sole);
  void Start_Giving_Back(const tag_DAE_MESH_ARRAY_DATA& a);
  void Give_Back_Read(int64_t polygon, int64_t base);
  void Finish();
  void Finish_Shared_Edges();

  bool Room(int n, int i, int j, int k) const {
    return n == 3 && i + 2 < vertexRoom && j + 2 < edgeRoom && k < faceRoom;
  }
  void Note_Normals(const tag_DAE_MESH_ARRAY_DATA& a) const {
    if (a.normals) chunk->hasNormals = 1;
  }

  TRwdae& owner;
  TVexaBase& v;
  tag_DAE_MESH* const mesh;
  tag_DXF_DATA* const chunk;
  tag_DAE_EFFECT* const effect;
  const int vertexRoom, edgeRoom, faceRoom;
  tag_FVECTORS* const verts;
  // The vertex block stays where it is through both passes: its vertices
  // are found in line, not by a call each.
  Paged_At<tag_FVECTORS>::Fixed vertexView{};
  Position_Table table;
  // The vertex of each corner, from the vertices' pass to the faces'.
  std::vector<int32_t> cornerVertex;
  bool share = false;
  // Every corner found or added in a complete table: no two vertices share
  // a position, and the weld's check needs no table of its own.
  bool allDistinct = false;
  // The vertex block has room for a vertex per corner, but sharing fills
  // only its start: its pages are made a step ahead of the writes, in one
  // call a step instead of a fault a page. The corners' vertices too.
  Model_Pages_Ahead vertexPages, cornerPages;
  // The vertices and faces the vertices' pass made.
  int shared = 0, sharedFaces = 0;
  // The polylist whose arrays go back as its faces are made, and the one
  // whose positions went back before.
  tag_DAE_PRIMITIVE* alone = nullptr;
  const tag_DAE_PRIMITIVE* positionsGone = nullptr;
  // The faces' pass: edges and faces made, and what the weld is told.
  int j = 0, k = 0;
  bool shareEdges = false;
  int edgesMade = 0;
  bool edgesRepeat = false;
  // Whether a face may repeat an earlier one's corners in their turn, and
  // the sum of the faces' corners, told to the weld as with the edges.
  bool facesRepeat = false;
  uint64_t faceSum = 0;
  Paged_At<tag_FVECTORS>::Fixed sharedView{};
  Paged_At<tag_EDGES>::Fixed edgeView{};
  Model_Pages_Ahead edgePages, facePages;
  Source_Lows lows;
  Model_Pages_Behind behind[3], indexesBehind, vcountsBehind, cornersBehind;
  int64_t firstOffset = 0;
};

bool TRwdae::Build_Polylist_Triangles(tag_DAE_MESH* mesh, tag_DXF_DATA* chunk, tag_DAE_EFFECT* effect,
                                      bool lastRead, bool sole, const double (*placed)[4]) {
  TVexaBase& v = *vexa_;
  v.Storage().Clear_PF_Data();
  v.Storage().Free_polyVertexs();
  v.currentModel->polyVertexCount = chunk->vertexCount;
  Polylist_Triangles build(*this, mesh, chunk, effect);
  bool turned = false;
  if (build.share) {
    build.Share_Vertices();
    turned = build.Settle_Shared_Vertices(placed);
  }
  build.Give_Back_Positions(lastRead);
  if (!build.Alloc_Edges_And_Faces()) return turned;
  build.Make_Faces(sole);
  build.Finish();
  return turned;
}

TRwdae::Polylist_Triangles::Polylist_Triangles(TRwdae& owner, tag_DAE_MESH* mesh, tag_DXF_DATA* chunk,
                                               tag_DAE_EFFECT* effect)
    : owner(owner),
      v(*owner.vexa_),
      mesh(mesh),
      chunk(chunk),
      effect(effect),
      vertexRoom(chunk->vertexSize),
      edgeRoom(chunk->edgeCount),
      faceRoom(chunk->faceCount),
      verts(chunk->vertexs) {
  share = Weld_Follows(v, chunk) && table.Start(size_t(faceRoom));
  if (share) {
    try {
      cornerVertex.reserve(size_t(faceRoom) * 3);
    } catch (const std::bad_alloc&) {
      share = false;
    }
  }
  allDistinct = share;
  vertexView = Paged_At<tag_FVECTORS>{verts, vertexRoom}.Now();
  cornerPages.Start(cornerVertex.data(), cornerVertex.capacity() * sizeof(int32_t));
  vertexPages.Start(verts ? verts->block : nullptr,
                    verts && verts->blockCount > 0 ? uint64_t(verts->blockCount) * sizeof(tag_FVECTOR) : 0);
}

namespace {
// The three corners of the triangle at slot `base`, positions read only
// when asked (a corner without a position keeps a vertex at the origin);
// true when they stand at three places. A triangle with two corners at one
// place keeps its own vertices, so that its edges join two vertices until
// the weld.
[[gnu::always_inline]] inline bool Read_Triangle(const tag_DAE_PRIMITIVE& pl, const tag_DAE_MESH_ARRAY_DATA& a,
                                                 const Shape& s, int64_t base, Corner corner[3], bool positions,
                                                 bool normals) {
  for (int c = 0; c < 3; ++c) {
    const int64_t at = base + int64_t(2 - c) * s.stride;
    const int64_t pi = Slot(pl, at + a.positionOffset);
    corner[c] = pi != INT64_MIN ? Read_Corner(a, positions ? pi : -1,
                                              normals && a.normals ? Slot(pl, at + a.normalOffset) : INT64_MIN,
                                              a.texcoords ? Slot(pl, at + a.texcoordOffset) : INT64_MIN)
                                : Corner{};
  }
  auto same = [&](int p, int r) {
    return corner[p].x == corner[r].x && corner[p].y == corner[r].y && corner[p].z == corner[r].z;
  };
  return !same(0, 1) && !same(1, 2) && !same(0, 2);
}

// Face `at`'s corner normals and texture coordinates, where its corners have them.
[[gnu::always_inline]] inline void Put_Face_Values(tag_DXF_DATA* chunk, tag_CONNECT* f, int at,
                                                   const Corner corner[3]) {
  tag_FACE_CORNERS* x = nullptr;
  for (int c = 0; c < 3; ++c) {
    if (!corner[c].normalSet && !corner[c].uvSet) continue;
    if (!x) x = Face_Extra_Set(chunk->faces, at);
    if (corner[c].normalSet && x) std::memcpy(x->normals[c], corner[c].n, sizeof corner[c].n);
    if (corner[c].uvSet) {
      f->uvFlag = 1;
      if (x) {
        x->uv[c][0] = corner[c].u;
        x->uv[c][1] = corner[c].v;
      }
    }
  }
  f->quadPart = 1;
  f->quadMate = 0;
}
}  // namespace

void TRwdae::Polylist_Triangles::Share_Vertices() {
  const auto VW = vertexView;
  auto stored = [&](int index) { return VW(index); };
  int i = 0, j = 0, k = 0;
  // A triangle is read, and its three slots asked for, a few triangles
  // before it is added: the slots are met at random in a large table, and
  // their misses then overlap the work on the triangles before.
  struct Pending {
    Corner corner[3];
    uint32_t hash[3];
    bool shared = false, live = false;
  };
  constexpr int kAhead = 4;
  Pending pending[kAhead];
  int next = 0;  // the oldest of them
  auto add = [&](Pending& t) {
    if (!t.live || !Room(3, i, j, k)) return;
    const bool shared = t.shared;
    allDistinct = allDistinct && shared;
    cornerPages.Reach((cornerVertex.size() + 3) * sizeof(int32_t));
    for (int c = 0; c < 3; ++c) {
      const Corner& corner = t.corner[c];
      int at = shared ? table.Find_Or_Add_Hashed(t.hash[c], corner.x, corner.y, corner.z, i, stored) : -1;
      if (at < 0) {
        vertexPages.Reach(uint64_t(i + 1) * sizeof(tag_FVECTOR));
        Dae_Put_Corner(VW(at = i++), corner, true);
      }
      cornerVertex.push_back(at);
    }
    ++k;
    j += 3;
  };
  owner.Each_Polylist_Polygon(
      mesh, effect, nullptr, [&](const tag_DAE_MESH_ARRAY_DATA& a) { Note_Normals(a); },
      [&](const tag_DAE_PRIMITIVE& pl, const tag_DAE_MESH_ARRAY_DATA& a, const Shape& s, int64_t base, int n) {
        if (n != 3) return;
        Corner corner[3];
        // The vertices take no normals: the faces read them.
        const bool shared = Read_Triangle(pl, a, s, base, corner, true, false);
        uint32_t hash[3] = {};
        if (shared)
          for (int c = 0; c < 3; ++c) {
            hash[c] = Position_Hash(corner[c].x, corner[c].y, corner[c].z);
            table.Prefetch_Hash(hash[c]);
          }
        Pending& t = pending[next];
        add(t);
        for (int c = 0; c < 3; ++c) {
          t.corner[c] = corner[c];
          t.hash[c] = hash[c];
        }
        t.shared = shared;
        t.live = true;
        next = (next + 1) % kAhead;
      });
  for (int r = 0; r < kAhead && !v.errorCount; ++r) add(pending[(next + r) % kAhead]);
  shared = i;
  sharedFaces = k;
}

bool TRwdae::Polylist_Triangles::Settle_Shared_Vertices(const double (*placed)[4]) {
  allDistinct = allDistinct && table.Complete();
  table.Stop();
  const double tolerance[3] = {kWeldTolerance, kWeldTolerance, kWeldTolerance};
  bool noMemory = false;
  const auto VW = vertexView;
  // Placed by a matrix that changes no position and turned, which only
  // swaps and negates axes, the vertices keep their distances, and so the
  // answer below; checked where the weld after the read will find them,
  // they are known apart there too.
  if (placed && !v.errorCount)
    for (int c = 0; c < shared; ++c) {
      Place_Position(placed, VW(c));
      owner.Turn_Position(VW(c));
    }
  if (!v.errorCount && !Weld_Settles_By_Position(verts, shared, tolerance, &noMemory, allDistinct)) {
    // A vertex per corner instead, on cleared vertices.
    share = false;
    std::vector<int32_t>().swap(cornerVertex);
    for (int c = 0; c < shared; ++c)
      if (tag_FVECTOR* p = Get_Vertex(verts, c)) *p = tag_FVECTOR{};
    return false;
  }
  return placed && !v.errorCount;
}

// What goes back as the faces are made: only from a single polylist, whose
// polygons are then the last to read the mesh's arrays. Shared vertices
// have their positions: the faces read none. A source of positions alone
// then goes back before the faces are made, whose block takes its pages in
// place of fresh ones.
void TRwdae::Polylist_Triangles::Give_Back_Positions(bool lastRead) {
  alone = lastRead && mesh->polylists.size() == 1 && mesh->polylists[0]->resolvedEffect == effect
              ? mesh->polylists[0].get()
              : nullptr;
  if (!share || !alone || v.errorCount) return;
  tag_DAE_MESH_ARRAY_DATA a;
  owner.Get_Mesh_ArrayData(mesh, alone->inputs, &a);
  if (a.positions && a.positions != a.normals && a.positions != a.texcoords)
    for (auto& src : mesh->sources)
      if (src->values.data() == a.positions) {
        Dae_Numbers<float>().swap(src->values);
        positionsGone = alone;
        break;
      }
}

// False, with the chunk left without edges and faces, when they cannot be had.
bool TRwdae::Polylist_Triangles::Alloc_Edges_And_Faces() {
  if (!v.errorCount) {
    chunk->faces = v.Storage().Alloc_Connect_Array(faceRoom);
    if (chunk->faces) chunk->edges = v.Storage().Alloc_Edge_Array(edgeRoom);
  }
  chunk->edgeSize = chunk->edges ? edgeRoom : 0;
  chunk->faceSize = chunk->faces ? faceRoom : 0;
  if (chunk->edges && chunk->faces) return true;
  if (share) chunk->vertexCount = shared;
  chunk->edgeCount = chunk->faceCount = 0;
  return false;
}

void TRwdae::Polylist_Triangles::Make_Faces(bool sole) {
  // The edges and faces, their pages made a step ahead of the writes: they
  // fill as the values read for the last time go back.
  edgePages.Start(chunk->edges->block, chunk->edges->block ? uint64_t(edgeRoom) * sizeof(tag_EDGE) : 0);
  facePages.Start(chunk->faces->block, chunk->faces->block ? uint64_t(faceRoom) * sizeof(tag_CONNECT) : 0);
  // Shared vertices share their edges too (Mesh_Shared_Edge), but only in a
  // chunk no other one of its mesh can meet: the removal of faces a textured
  // chunk repeats would keep a shared edge another face made first.
  shareEdges = share && (sole || !v.set.tools.removeDuplicateFacesOnMerge);
  const auto VW = vertexView;
  const auto V = sharedView = Paged_At<tag_FVECTORS>{verts, shared}.Now();
  const auto E = edgeView = Paged_At<tag_EDGES>{chunk->edges, edgeRoom}.Now();
  const auto FA = Paged_At<tag_CONNECTS>{chunk->faces, faceRoom}.Now();
  auto edgeOf = [&](int a, int b) {
    return Mesh_Shared_Edge(V, E, a, b, &edgesRepeat, [&] {
      edgePages.Reach(uint64_t(edgesMade + 1) * sizeof(tag_EDGE));
      return edgesMade++;
    });
  };
  cornersBehind.Start(cornerVertex.data(), cornerVertex.size() * sizeof(int32_t));
  int64_t polygon = 0;
  int i = 0, j = 0, k = 0;
  owner.Each_Polylist_Polygon(
      mesh, effect, positionsGone,
      [&](const tag_DAE_MESH_ARRAY_DATA& a) {
        Note_Normals(a);
        if (alone) Start_Giving_Back(a);
      },
      [&](const tag_DAE_PRIMITIVE& pl, const tag_DAE_MESH_ARRAY_DATA& a, const Shape& s, int64_t base, int n) {
        if (alone && polygon % Source_Lows::kBlock == 0) Give_Back_Read(polygon, base);
        ++polygon;
        // Shared, the vertices' pass took the same triangles.
        if (share ? n != 3 || k >= sharedFaces : !Room(n, i, j, k)) return;
        Corner corner[3];
        // Shared vertices have their positions already.
        Read_Triangle(pl, a, s, base, corner, !share, true);
        int corners[3];
        for (int c = 0; c < 3; ++c) {
          if (share) {
            corners[c] = cornerVertex[size_t(k) * 3 + size_t(c)];
            continue;
          }
          vertexPages.Reach(uint64_t(i + 1) * sizeof(tag_FVECTOR));
          Dae_Put_Corner(VW(corners[c] = i++), corner[c], true);
        }
        if ((k & 4095) == 0) cornersBehind.Upto(uint64_t(k) * 3 * sizeof(int32_t));
        facePages.Reach(uint64_t(k + 1) * sizeof(tag_CONNECT));
        tag_CONNECT* f;
        if (shareEdges) {
          const int made = edgesMade;
          const int e0 = edgeOf(corners[0], corners[1]), e1 = edgeOf(corners[1], corners[2]);
          const int e2 = edgeOf(corners[2], corners[0]);
          // The face as Mesh_Face makes it, found in the block's view.
          if ((f = FA(k))) {
            f->edges[0] = e0, f->edges[1] = e1, f->edges[2] = e2;
            f->verts[0] = corners[0], f->verts[1] = corners[1], f->verts[2] = corners[2];
          }
          // Only a face that made none of its edges can repeat an earlier
          // face's corners (a mesh's closing faces make none either).
          facesRepeat = facesRepeat || edgesMade == made || !f;
          faceSum += Face_Corners_Share(k++, corners, 0);
        } else {
          edgePages.Reach(uint64_t(j + 3) * sizeof(tag_EDGE));
          f = Mesh_Triangle(chunk, k++, j, corners[0], corners[1], corners[2]);
        }
        j += 3;
        if (f) Put_Face_Values(chunk, f, k - 1, corner);
      });
  this->j = j;
  this->k = k;
}

// The lists' pages go to the faces made after them: the faces, their edges
// and their corner values take more than the lists give.
void TRwdae::Polylist_Triangles::Start_Giving_Back(const tag_DAE_MESH_ARRAY_DATA& a) {
  const Shape s = Poly_Shape(*alone);
  lows.Start(*alone, a, s.count, s.stride);
  firstOffset = std::min({0, a.positionOffset, a.normalOffset, a.texcoordOffset});
  auto start = [](Model_Pages_Behind& b, const void* list, uint64_t bytes) {
    b.Start_Handing_Over(list, bytes, bytes);
  };
  for (int u = 0; u < 3; ++u) {
    const uint64_t bytes = uint64_t(std::max<int64_t>(lows.use[u].limit, 0)) * sizeof(float);
    // A source two inputs read goes back behind the first only: a
    // second reader would give back pages already handed over.
    const bool again = (u > 0 && lows.use[u].values == lows.use[0].values) ||
                       (u > 1 && lows.use[u].values == lows.use[1].values);
    again ? behind[u].Start(nullptr, 0) : start(behind[u], lows.use[u].values, bytes);
  }
  start(indexesBehind, alone->indexes.data(), alone->indexes.size() * sizeof(int));
  start(vcountsBehind, alone->vcounts.data(), alone->vcounts.size() * sizeof(int));
}

// Polygon `polygon`, whose slots start at `base`, and the ones after it read
// nothing below their block's lows.
void TRwdae::Polylist_Triangles::Give_Back_Read(int64_t polygon, int64_t base) {
  for (int u = 0; u < 3; ++u)
    if (lows.use[u].values)
      behind[u].Upto(uint64_t(lows.use[u].low[size_t(polygon / Source_Lows::kBlock)]) * sizeof(float));
  // An input without an offset reads the slot before the polygon's.
  indexesBehind.Upto(uint64_t(std::max<int64_t>(base + firstOffset, 0)) * sizeof(int));
  vcountsBehind.Upto(uint64_t(polygon) * sizeof(int));
}

void TRwdae::Polylist_Triangles::Finish() {
  // Nothing reads the lists again: what is left of them goes back now.
  if (alone) {
    for (auto& b : behind) b.Upto(UINT64_MAX);
    indexesBehind.Upto(UINT64_MAX);
    vcountsBehind.Upto(UINT64_MAX);
    // Pages handed over that no face took: not held through what follows.
    Model_Release_Spare_Pages();
  }
  if (share) chunk->vertexCount = shared;
  if (shareEdges) Finish_Shared_Edges();
  tag_OBJECT_DATA* m = v.currentModel;
  chunk->edgeCount = j;
  chunk->faceCount = k;
  m->runEdgeCount = j;
  m->runFaceCount = k;
  v.Storage().Check_Quad_Count(chunk);
}

void TRwdae::Polylist_Triangles::Finish_Shared_Edges() {
  j = edgesMade;
  // Shared edges fill only the start of their block: pages made ahead of
  // the last one go back.
  if (chunk->edges->block) {
    const uint64_t used = uint64_t(edgesMade) * sizeof(tag_EDGE), room = uint64_t(edgeRoom) * sizeof(tag_EDGE);
    Model_Pages_Behind unused;
    unused.Start(static_cast<char*>(chunk->edges->block) + used, room - used, 0);
    unused.Upto(room - used);
  }
  // The work marks go back to 0; edges that joined no pair twice are told
  // to the weld, which then need not look for duplicates.
  const auto V = sharedView;
  const auto E = edgeView;
  for (int c = 0; c < shared; ++c) V(c)->work = 0;
  uint64_t sum = 0;
  for (int c = 0; c < edgesMade; ++c) {
    tag_EDGE* e = E(c);
    e->work = 0;
    sum += Edge_Ends_Share(c, e->startVertex, e->endVertex);
  }
  if (!edgesRepeat) Weld_Remember_Distinct_Edges(chunk->edges, edgesMade, shared, sum);
  // Shared, a triangle's three corners are three vertices; its faces pair
  // into no quads.
  if (!edgesRepeat && !facesRepeat) Weld_Remember_Distinct_Faces(chunk->faces, k, faceSum);
}
