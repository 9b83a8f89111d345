// Polygon reduction of the current work area: the removal order of every
// displayed mesh chunk is computed once; each reduced layer then has a
// vertex target, drawing and saving show the meshes at that target, and OK
// writes them into the model while Cancel leaves it as it was.
#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

#include "app/vexabase.h"
#include "geometry/geometry_part.h"
#include "meshops/meshops_part.h"
#include "meshops/progmesh.h"
#include "meshops/reduced_draw.h"
#include "meshops/tool_settings.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/setting_scope.h"
#include "model/storage_part.h"

// The quads the start took from the model, which Cancel gives back, and OK
// to the chunks it leaves as they were.
struct tag_POLY_REDUCE_KEEP {
  struct Chunk {
    tag_DXF_DATA* chunk;
    int32_t triangleCount, quadCount;
    std::vector<std::pair<int32_t, uint8_t>> quads;  // per face: partner and role
  };
  std::vector<Chunk> chunks;
};

namespace {
// The status line of the start under way; none outside it.
const TToolStatus* gReduceStatus = nullptr;
void Show_Progress(const char* text) {
  if (gReduceStatus) (*gReduceStatus)(text);
}

// Esc during the ordering: the start gives the model back as it was.
bool gReduceStopped = false;
bool Keep_Reducing() {
  if (!vexa) return true;
  vexa->Model().CheckCancelAbort();
  gReduceStopped = gReduceStopped || vexa->errorCount != 0;
  return !gReduceStopped;
}

// The reduced index of each vertex at a budget, resolved once per budget.
const int32_t* Mapped(tag_POLY_REDUCE& r, int budget) {
  if (r.mappedBudget == budget && r.mapped) return r.mapped;
  const int n = r.collapseMap.count;
  if (!r.mapped) r.mapped = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * size_t(std::max(n, 1))));
  if (!r.mapped) return nullptr;
  for (int a = 0; a < n; ++a) {
    const int next = r.collapseMap[a];
    // A vertex collapses onto a lower number, already resolved.
    r.mapped[a] = budget <= 0 ? 0 : a < budget ? a : next < a ? r.mapped[next] : SM_Map(a, budget, r.collapseMap);
  }
  r.mappedBudget = budget;
  return r.mapped;
}

int Corner(const int32_t* map, int n, int c) { return c >= 0 && c < n ? map[c] : 0; }

// The triangles of a record that keep three corners at a budget; with
// `repeatsOnce`, a triangle with another's corners in the same turn, which
// the weld after writing drops, counts once.
int Kept_Triangles(tag_POLY_REDUCE& r, int budget, bool repeatsOnce) {
  const int32_t* map = Mapped(r, budget);
  if (!map) return 0;
  const int n = r.collapseMap.count;
  std::vector<std::array<int, 3>> kept;
  int count = 0;
  for (int k = 0; k < r.triangles.count; ++k) {
    const SM_TriCorners& t = r.triangles[k];
    const int a = Corner(map, n, t.vertex[0]), b = Corner(map, n, t.vertex[1]), c = Corner(map, n, t.vertex[2]);
    if (a == b || b == c || a == c) continue;
    ++count;
    // From its lowest corner on, in its own turn.
    if (repeatsOnce)
      kept.push_back(a < b && a < c ? std::array{a, b, c} : b < c ? std::array{b, c, a} : std::array{c, a, b});
  }
  if (!repeatsOnce) return count;
  std::sort(kept.begin(), kept.end());
  return int(std::unique(kept.begin(), kept.end()) - kept.begin());
}

// The budget a record is drawn and written at: the layer's target within the
// record's vertices, and no lower than its collapses keep the charts. A
// target that would leave no triangle of the record keeps it whole, as
// writing it does, so that what shows is what OK keeps.
int Record_Budget(tag_POLY_REDUCE& r, int target) {
  const int budget = std::max(std::min(target < 0 ? 3 : target, r.vertexCount), std::min(r.floor, r.vertexCount));
  return budget < r.vertexCount && Kept_Triangles(r, budget, false) == 0 ? r.vertexCount : budget;
}

// The classes of a chunk's corner values, equal values one class; empty when
// the chunk holds none. Only what the chunk keeps counts: normals while it
// has them, texture places and colours where a face has them.
std::vector<int32_t> Corner_Value_Classes(tag_DXF_DATA* c, int faces) {
  if (!Has_Face_Extras(c->faces)) return {};
  std::vector<int32_t> classes(size_t(faces) * 3, 0);
  // The values' bits as the key: equal values, equal bits once -0 is 0.
  using Key = std::array<uint32_t, 9>;
  struct Hash {
    size_t operator()(const Key& k) const {
      uint64_t h = 1469598103934665603ull;
      for (uint32_t w : k) h = (h ^ w) * 1099511628211ull;
      return size_t(h ^ (h >> 29));
    }
  };
  std::unordered_map<Key, int32_t, Hash> seen;
  seen.reserve(size_t(faces) * 2);
  for (int k = 0; k < faces; ++k) {
    const tag_CONNECT* f = Get_Connect(c->faces, k);
    const tag_FACE_EXTRA x = Face_Extra(c->faces, k);
    for (int s = 0; s < 3; ++s) {
      float value[9] = {};
      if (f && f->uvFlag) value[0] = x.uv[s][0], value[1] = x.uv[s][1];
      if (c->hasNormals) std::copy_n(x.normals[s], 3, value + 2);
      if (f && f->vColorFlag) std::copy_n(x.colors[s], 4, value + 5);
      Key key;
      for (int q = 0; q < 9; ++q) {
        value[q] += 0.0f;  // -0 and 0 are one value
        std::memcpy(&key[size_t(q)], &value[q], sizeof(float));
      }
      const auto [at, fresh] = seen.try_emplace(key, int32_t(seen.size()));
      classes[size_t(k) * 3 + size_t(s)] = at->second;
    }
  }
  return classes;
}

// The ordering's steps, kept per triangle corner.
void Keep_Corner_Steps(tag_POLY_REDUCE& r, const SM_CornerValues& values) {
  const size_t corners = size_t(r.faceCount) * 3;
  r.stepStart.assign(corners + 1, 0);
  for (const SM_CornerValues::Step& s : values.steps)
    if (s.corner >= 0 && size_t(s.corner) < corners) ++r.stepStart[size_t(s.corner) + 1];
  for (size_t i = 0; i < corners; ++i) r.stepStart[i + 1] += r.stepStart[i];
  r.steps.assign(size_t(r.stepStart[corners]), {0, 0});
  std::vector<int32_t> next(r.stepStart.begin(), r.stepStart.end() - 1);
  for (const SM_CornerValues::Step& s : values.steps)
    if (s.corner >= 0 && size_t(s.corner) < corners) r.steps[size_t(next[size_t(s.corner)]++)] = {s.vertex, s.value};
  r.floor = values.floor;
}

// The triangle corner whose values corner s of triangle k holds once it
// stands on vertex `at`: its own, or what the collapse that brought it there
// gave it.
int Corner_Value_Of(const tag_POLY_REDUCE& r, int k, int s, int at) {
  const int corner = 3 * k + s;
  if (r.stepStart.empty() || size_t(corner) + 1 >= r.stepStart.size()) return corner;
  for (int32_t i = r.stepStart[size_t(corner)]; i < r.stepStart[size_t(corner) + 1]; ++i)
    if (r.steps[size_t(i)].first == at) return r.steps[size_t(i)].second;
  return corner;
}

// Triangle k's values as its corners stand on d, e, f.
tag_FACE_EXTRA Reduced_Values(const tag_POLY_REDUCE& r, tag_CONNECTS* faces, int k, const int at[3]) {
  tag_FACE_EXTRA out{};
  for (int s = 0; s < 3; ++s) {
    const int from = Corner_Value_Of(r, k, s, at[s]);
    const tag_FACE_EXTRA x = Face_Extra(faces, from / 3);
    const int q = from % 3;
    std::copy_n(x.uv[q], 2, out.uv[s]);
    std::copy_n(x.normals[q], 3, out.normals[s]);
    std::copy_n(x.colors[q], 4, out.colors[s]);
  }
  return out;
}

// The chunk's faces as they were at the start: set aside while a save
// writes the reduced mesh.
tag_CONNECTS* Reduce_Source_Faces(tag_POLY_REDUCE& r) { return r.savedFaces ? r.savedFaces : r.chunk->faces; }
}  // namespace

void TVexaBase::Init_Polygon_Reduce_Legacy() { smProgressText = nullptr; }

int TMeshopsPart::Start_Polygon_Reduce_Legacy(const TToolStatus& status) {
  tag_OBJECT_DATA* m = core.currentModel;
  TVexaBase::tag_AREA_UI& ui = core.AreaUi();
  if (!m->firstDXF || ui.alignMode || m->triangleToolMode || m->toolMode || ui.objectPageOpen ||
      ui.surfaceExtrudeOpen || m->joinDXF || ui.polygonReduceActive || m->polyReduceList || m->demActive)
    return 0;
  smOutFlag = 0;
  core.errorCount = core.viewAbort = 0;
  core.Storage().Get_Layer_Totals(m->firstDXF);
  reduceVertexTotal = reduceVertexCheckAmount = reduceVertexStep = reduceVertexCount = 0;
  int maxVertices = 0, maxFaces = 0;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    if (!l->display || !l->meshVertexTotal) continue;
    maxVertices = std::max(maxVertices, l->meshVertexTotal);
    maxFaces = std::max(maxFaces, l->meshFaceTotal);
    reduceVertexTotal += l->meshVertexTotal;
  }
  if (maxVertices == 0 || maxFaces == 0) return 0;
  int count = 0;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
    if (c->layer && c->layer->display && c->vertexs && c->edges && c->faces) ++count;
  if (count == 0) return 0;
  tag_POLY_REDUCE* list = new (std::nothrow) tag_POLY_REDUCE[size_t(count)];
  if (!list) {
    core.Display_OutOfMemory_Msg64("polyReduceList", Model_ByteCount(count, sizeof(tag_POLY_REDUCE)));
    return 0;
  }
  tag_POLY_REDUCE_KEEP* keep = new (std::nothrow) tag_POLY_REDUCE_KEEP;
  if (!keep) {
    delete[] list;
    core.Display_OutOfMemory_Msg64("polyReduceList", Model_ByteCount(1, sizeof(tag_POLY_REDUCE_KEEP)));
    return 0;
  }
  m->polyReduceList = list;
  m->polyReduceCount = count;
  m->polyReduceKeep = keep;
  smProgressText = Show_Progress;
  smKeepGoing = Keep_Reducing;
  gReduceStopped = false;
  const auto shown = Switch_For(gReduceStatus, &status);
  status("Reducing Polygons:   0 % complete");
  reduceVertexStep = reduceVertexTotal / 100 < 100 ? reduceVertexTotal : reduceVertexTotal / 100;
  reduceVertexCheckAmount = reduceVertexStep;

  // What the start drops and Cancel gives back.
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
    tag_POLY_REDUCE_KEEP::Chunk k{c, c->triangleCount, c->quadCount, {}};
    if (c->faces && c->quadCount)
      for (int i = 0; i < c->faceCount; ++i) {
        const tag_CONNECT* f = Get_Connect(c->faces, i);
        k.quads.emplace_back(f->quadMate, f->quadPart);
      }
    keep->chunks.push_back(std::move(k));
  }
  Delete_QuadFaces(0, 0, nullptr);
  // The normals stay: each moved corner takes its target's, as it takes its
  // texture place and colour.
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) core.Storage().Free_UndoVertexs(c);
  int r = 0;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
    if (c->layer && c->layer->display && c->vertexs && c->edges && c->faces) {
      list[r].layer = c->layer;
      list[r].chunk = c;
      ++r;
    }

  SM_List<int> permutation(maxVertices);
  for (int i = 0; i < count; ++i) {
    tag_POLY_REDUCE& rec = list[i];
    tag_DXF_DATA* c = rec.chunk;
    rec.vertexCount = c->vertexCount;
    rec.faceCount = c->faceCount;
    if (!rec.vertices.allocate(rec.vertexCount) || !rec.triangles.allocate(rec.faceCount) ||
        !rec.collapseMap.allocate(rec.vertexCount)) {
      // The chunks prepared so far take part; the rest stay as they are.
      ++core.errorCount;
      core.Display_OutOfMemory_Msg64("Reduce Vertices", Model_ByteCount(rec.vertexCount, sizeof(SM_Vector)));
      break;
    }
    // Vertices on open edges (used by one face) cost more to move.
    for (int k = 0; k < c->vertexCount; ++k) Get_Vertex(c->vertexs, k)->work = 0;
    for (int k = 0; k < c->edgeCount; ++k) Get_Edge(c->edges, k)->work = 0;
    for (int k = 0; k < c->faceCount; ++k)
      for (int e : Get_Connect(c->faces, k)->edges)
        if (e >= 0 && e < c->edgeCount) ++Get_Edge(c->edges, e)->work;
    for (int k = 0; k < c->edgeCount; ++k) {
      const tag_EDGE* e = Get_Edge(c->edges, k);
      if (e->work != 1) continue;
      for (int v : {e->startVertex, e->endVertex})
        if (v >= 0 && v < c->vertexCount) Get_Vertex(c->vertexs, v)->work = 1;
    }
    const tag_FVECTOR* v0 = Get_Vertex(c->vertexs, 0);
    double lo[3] = {v0 ? v0->x : 0, v0 ? v0->y : 0, v0 ? v0->z : 0}, hi[3] = {lo[0], lo[1], lo[2]};
    for (int k = 0; k < c->vertexCount; ++k) {
      const tag_FVECTOR* v = Get_Vertex(c->vertexs, k);
      const double p[3] = {v->x, v->y, v->z};
      for (int a = 0; a < 3; ++a) lo[a] = std::min(lo[a], p[a]), hi[a] = std::max(hi[a], p[a]);
    }
    edgeDist = (hi[0] - lo[0]) * (hi[0] - lo[0]) + (hi[1] - lo[1]) * (hi[1] - lo[1]) + (hi[2] - lo[2]) * (hi[2] - lo[2]);
    for (int k = 0; k < c->vertexCount; ++k) {
      const tag_FVECTOR* v = Get_Vertex(c->vertexs, k);
      rec.vertices.Add({v->x, v->y, v->z, v->work});
    }
    // Only the corners are copied: the faces stay as they are until OK, and
    // their normals, texture coordinates and colours are read from them.
    for (int k = 0; k < c->faceCount; ++k) {
      const tag_CONNECT* f = Get_Connect(c->faces, k);
      rec.triangles.Add({{f->verts[0], f->verts[1], f->verts[2]}});
    }
    permutation.count = 0;
    SM_CornerValues values;
    values.valueClass = Corner_Value_Classes(c, rec.faceCount);
    const bool ordered = SM_ProgressiveMesh(rec.vertices, rec.triangles, rec.collapseMap, permutation,
                                            values.valueClass.empty() ? nullptr : &values);
    if (ordered) SM_PermuteVertices(permutation, rec.vertexCount, rec.faceCount, rec.vertices, rec.triangles);
    if (ordered && !values.valueClass.empty()) Keep_Corner_Steps(rec, values);
    if (ordered && i + 1 < count) Keep_Reducing();
    if (gReduceStopped) {
      core.errorCount = core.viewAbort = 0;
      Stop_Polygon_Reduce_Legacy(0);
      status(nullptr);
      return 0;
    }
  }
  core.errorCount = 0;
  status("Reducing Polygons: 100 % complete");
  ui.polygonReduceActive = 1;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    l->reduceMark = 0;
    l->reduceValues[0] = l->reduceValues[1] = l->reduceValues[2] = 0;
  }
  for (int i = 0; i < count; ++i) {
    tag_DXF_LAYER* l = list[i].layer;
    l->reduceMark = 1;
    l->reduceValues[0] += list[i].chunk->vertexCount;
    l->reduceValues[1] = 3;
    l->reduceValues[2] += list[i].chunk->faceCount;
  }
  return 1;
}

namespace {
TReducedDraw* gReducedDrawTarget = nullptr;
}  // namespace

TReducedDrawTarget::TReducedDrawTarget(TReducedDraw& target) : previous_(gReducedDrawTarget) {
  gReducedDrawTarget = &target;
}
TReducedDrawTarget::~TReducedDrawTarget() { gReducedDrawTarget = previous_; }
TReducedDraw* TReducedDrawTarget::Current() { return gReducedDrawTarget; }

void TMeshopsPart::Display_Polygon_Reduce_Legacy(tag_DXF_LAYER* layer, int smooth) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->polyReduceList || !layer) return;
  TReducedDraw* const draw = m->openGLViewShown ? TReducedDrawTarget::Current() : nullptr;
  for (int i = 0; draw && i < m->polyReduceCount; ++i) {
    tag_POLY_REDUCE& r = m->polyReduceList[i];
    if (r.layer != layer || !r.chunk || r.collapseMap.count == 0) continue;
    const bool cornerNormals = smooth && r.chunk->hasNormals;
    const int32_t* map = Mapped(r, Record_Budget(r, layer->reduceValues[0]));
    if (!map) continue;
    const int n = r.collapseMap.count;
    tag_CONNECTS* const faces = Reduce_Source_Faces(r);
    draw->Begin();
    for (int k = 0; k < r.triangles.count; ++k) {
      const SM_TriCorners& t = r.triangles[k];
      const int i0 = Corner(map, n, t.vertex[0]), i1 = Corner(map, n, t.vertex[1]), i2 = Corner(map, n, t.vertex[2]);
      if (i0 == i1 || i1 == i2 || i0 == i2) continue;
      const SM_Vector &a = r.vertices[i0], &b = r.vertices[i1], &c = r.vertices[i2];
      SM_Vector nrm = (b - a) * (c - b);
      if (SM_Magnitude(nrm) > 0) {
        nrm = SM_Normalize(nrm);
        if (!cornerNormals)
          draw->Normal(my_double_to_float(-nrm.x), my_double_to_float(-nrm.z), my_double_to_float(nrm.y));
      }
      const SM_Vector* corner[3] = {&a, &b, &c};
      const bool valued = (cornerNormals || layer->hasTexels) && k < r.faceCount && Get_Connect(faces, k);
      const int at[3] = {i0, i1, i2};
      const tag_FACE_EXTRA values = valued ? Reduced_Values(r, faces, k, at) : tag_FACE_EXTRA{};
      const tag_FACE_EXTRA* face = valued ? &values : nullptr;
      for (int s = 0; s < 3; ++s) {
        // Normals go as the vertices do: (x, z, -y).
        if (cornerNormals && face) draw->Normal(face->normals[s][0], face->normals[s][2], -face->normals[s][1]);
        if (layer->hasTexels && face) draw->TexCoord(face->uv[s][0], face->uv[s][1]);
        draw->Vertex(my_double_to_float(corner[s]->x), my_double_to_float(corner[s]->z),
                     my_double_to_float(-corner[s]->y));
      }
    }
    draw->End();
  }
}

int TMeshopsPart::Reduced_Face_Count(tag_DXF_LAYER* layer) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->polyReduceList || !layer) return 0;
  int faces = 0;
  for (int i = 0; i < m->polyReduceCount; ++i) {
    tag_POLY_REDUCE& r = m->polyReduceList[i];
    if (r.layer != layer || !r.chunk || r.collapseMap.count == 0) continue;
    faces += Kept_Triangles(r, Record_Budget(r, layer->reduceValues[0]), true);
  }
  return layer->reduceValues[2] = faces;
}

void TMeshopsPart::Setup_Polygon_Reduce_Save_Legacy(int saveCopy) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->polyReduceList) return;
  core.errorCount = core.viewAbort = 0;
  for (int i = 0; i < m->polyReduceCount; ++i) {
    tag_POLY_REDUCE& r = m->polyReduceList[i];
    tag_DXF_DATA* c = r.chunk;
    if (!r.layer || !c || r.collapseMap.count == 0) continue;
    // A chunk that would lose every triangle keeps its whole mesh.
    const int budget = Record_Budget(r, r.layer->reduceValues[0]);
    if (!(budget < c->vertexCount)) continue;
    const int n = r.collapseMap.count;
    const int32_t* map = Mapped(r, budget);
    if (!map) break;
    const int kept = Kept_Triangles(r, budget, false);
    if (int64_t(kept) * 3 > INT32_MAX) break;
    if (saveCopy) {
      tag_FVECTORS* nv = core.Storage().Alloc_Vertex_Array(c->vertexCount);
      tag_EDGES* ne = nv ? core.Storage().Alloc_Edge_Array(3 * kept) : nullptr;
      tag_CONNECTS* nf = ne ? core.Storage().Alloc_Connect_Array(kept) : nullptr;
      if (!nf) {
        core.Storage().Free_Vertex_Array(nv);
        core.Storage().Free_Edge_Array(ne);
        break;
      }
      r.savedVertexCapacity = c->vertexSize, r.savedEdgeCapacity = c->edgeSize, r.savedFaceCapacity = c->faceSize;
      r.savedVertexCount = c->vertexCount, r.savedEdgeCount = c->edgeCount, r.savedFaceCount = c->faceCount;
      r.savedVertices = c->vertexs, r.savedEdges = c->edges, r.savedFaces = c->faces;
      // The new faces start from the old ones, whose other fields they keep.
      core.Storage().Do_PET_memcpy(0, c->vertexCount, 0, 0, nv, c->vertexs);
      core.Storage().Do_PET_memcpy(2, std::min(kept, c->faceCount), 0, 0, nf, c->faces);
      c->vertexs = nv, c->edges = ne, c->faces = nf;
      c->vertexSize = c->vertexCount;
      c->edgeSize = c->edgeCount = 3 * kept;
      c->faceSize = c->faceCount = kept;
    } else {
      if (c->edgeSize < 3 * kept) {
        tag_EDGES* ne = core.Storage().Alloc_Edge_Array(3 * kept);
        if (!ne) break;
        core.Storage().Free_Edge_Array(c->edges);
        c->edges = ne;
        c->edgeSize = c->edgeCount = 3 * kept;
      } else {
        for (int k = 0; k < c->edgeSize; ++k) *Get_Edge(c->edges, k) = tag_EDGE{};
        // The faces below name edges up to 3 x kept: the weld sees as many.
        c->edgeCount = 3 * kept;
      }
    }
    for (int k = 0; k < c->vertexCount && k < r.vertices.count; ++k) {
      tag_FVECTOR* v = Get_Vertex(c->vertexs, k);
      v->x = r.vertices[k].x, v->y = r.vertices[k].y, v->z = r.vertices[k].z;
    }
    if (!saveCopy)
      for (int k = kept; k < c->faceSize; ++k) {
        tag_CONNECT* f = Get_Connect(c->faces, k);
        for (int a = 0; a < 3; ++a) f->edges[a] = f->verts[a] = 0;
      }
    // Face k of the unreduced array holds triangle k's corner data. Written
    // in place, face w <= k, so face k is read before anything overwrites it.
    tag_CONNECTS* const faces = Reduce_Source_Faces(r);
    // Without values on either side every face's are zero and stay so.
    const bool extras = Has_Face_Extras(faces) || Has_Face_Extras(c->faces);
    int w = 0;
    for (int k = 0; k < r.triangles.count; ++k) {
      const SM_TriCorners& t = r.triangles[k];
      const int d = Corner(map, n, t.vertex[0]), e = Corner(map, n, t.vertex[1]), f = Corner(map, n, t.vertex[2]);
      if (d == e || e == f || d == f) continue;
      tag_FACE_EXTRA from{};
      const int at[3] = {d, e, f};
      if (extras && k < r.faceCount && Get_Connect(faces, k)) from = Reduced_Values(r, faces, k, at);
      const int ends[3][2] = {{d, e}, {e, f}, {f, d}};
      for (int s = 0; s < 3; ++s) {
        tag_EDGE* edge = Get_Edge(c->edges, 3 * w + s);
        *edge = tag_EDGE{};
        edge->startVertex = ends[s][0], edge->endVertex = ends[s][1];
      }
      // The flags that say which values the face holds are the triangle's.
      const tag_CONNECT* source = k < r.faceCount ? Get_Connect(faces, k) : nullptr;
      const uint8_t uvFlag = source ? source->uvFlag : 0, colourFlag = source ? source->vColorFlag : 0;
      tag_CONNECT* face = Get_Connect(c->faces, w);
      if (source) face->uvFlag = uvFlag, face->vColorFlag = colourFlag;
      for (int s = 0; s < 3; ++s) face->edges[s] = 3 * w + s;
      face->verts[0] = d, face->verts[1] = e, face->verts[2] = f;
      if (tag_FACE_CORNERS* x = extras ? Face_Extra_Set(c->faces, w) : nullptr) {
        if (r.layer->hasTexels) std::memcpy(x->uv, from.uv, sizeof x->uv);
        // The written face's normals are its own, never those of the face that held its place.
        std::memcpy(x->normals, from.normals, sizeof x->normals);
      }
      if (extras && r.layer->hasVertexColors)
        if (tag_FACE_COLOURS* x = Face_Colours_Set(c->faces, w)) std::memcpy(*x, from.colors, sizeof from.colors);
      ++w;
    }
    if (!saveCopy) c->faceCount = kept, r.written = true;
    core.Geometry().Remove_Duplicates(c, kWeldExact, kKeepFreeEdges);
  }
  core.Geometry().Calculate_dwgDXF_Min_Max();
  core.Geometry().Set_objCenterPoint();
  core.Storage().Get_Layer_Totals(m->firstDXF);
}

void TMeshopsPart::Cleanup_Polygon_Reduce_Save_Legacy() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->polyReduceList) return;
  core.SetCursor_ScreenBusy();
  for (int i = 0; i < m->polyReduceCount; ++i) {
    tag_POLY_REDUCE& r = m->polyReduceList[i];
    tag_DXF_DATA* c = r.chunk;
    if (!r.savedVertices || !c) continue;
    core.Storage().Free_Vertex_Array(c->vertexs);
    core.Storage().Free_Edge_Array(c->edges);
    core.Storage().Free_Connect_Array(c->faces);
    c->vertexs = r.savedVertices, c->edges = r.savedEdges, c->faces = r.savedFaces;
    c->vertexSize = r.savedVertexCapacity, c->edgeSize = r.savedEdgeCapacity, c->faceSize = r.savedFaceCapacity;
    c->vertexCount = r.savedVertexCount, c->edgeCount = r.savedEdgeCount, c->faceCount = r.savedFaceCount;
    r.savedVertices = nullptr, r.savedEdges = nullptr, r.savedFaces = nullptr;
    r.savedVertexCapacity = r.savedEdgeCapacity = r.savedFaceCapacity = 0;
    r.savedVertexCount = r.savedEdgeCount = r.savedFaceCount = 0;
  }
  core.Geometry().Calculate_dwgDXF_Min_Max();
  core.Geometry().Set_objCenterPoint();
  core.SetCursor_ScreenDefault();
}

void TMeshopsPart::Stop_Polygon_Reduce_Legacy(int keep) {
  tag_OBJECT_DATA* m = core.currentModel;
  smOutFlag = 1;
  // The chunks OK rewrote; every other gets back what the start dropped.
  std::vector<tag_DXF_DATA*> written;
  if (m->polyReduceList) {
    m->displayListsDirty = 1;
    if (keep) Setup_Polygon_Reduce_Save_Legacy(0);
    for (int i = 0; i < m->polyReduceCount; ++i)
      if (m->polyReduceList[i].written) written.push_back(m->polyReduceList[i].chunk);
    for (int i = 0; i < m->polyReduceCount; ++i) {
      tag_POLY_REDUCE& r = m->polyReduceList[i];
      core.Storage().Free_Vertex_Array(r.savedVertices);
      core.Storage().Free_Edge_Array(r.savedEdges);
      core.Storage().Free_Connect_Array(r.savedFaces);
    }
    delete[] m->polyReduceList;
    m->polyReduceList = nullptr;
  }
  if (tag_POLY_REDUCE_KEEP* saved = m->polyReduceKeep) {
    // Without OK the model gets back what the start dropped; with it, the
    // chunks the reduction left as they were do.
    if (!keep || written.size() < saved->chunks.size()) {
      for (auto& k : saved->chunks) {
        bool present = false;
        for (tag_DXF_DATA* c = m->firstDXF; c && !present; c = c->next) present = c == k.chunk;
        if (!present || std::find(written.begin(), written.end(), k.chunk) != written.end()) continue;
        tag_DXF_DATA* c = k.chunk;
        if (!k.quads.empty() && c->faces && c->faceCount == int(k.quads.size())) {
          for (int i = 0; i < c->faceCount; ++i) {
            tag_CONNECT* f = Get_Connect(c->faces, i);
            f->quadMate = k.quads[size_t(i)].first, f->quadPart = k.quads[size_t(i)].second;
          }
          c->triangleCount = k.triangleCount, c->quadCount = k.quadCount;
        }
      }
      SetQuadFaceBlockFlag();
      core.set.tools.showQuads = m->hasQuads;
      core.Storage().Get_Layer_Totals(m->firstDXF);
    }
    delete saved;
    m->polyReduceKeep = nullptr;
  }
  m->polyReduceCount = 0;
  core.AreaUi(m).polygonReduceActive = 0;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) l->reduceMark = 0;
  smProgressText = nullptr;
  smKeepGoing = nullptr;
}
