// Division of mesh chunks that exceed the element limits of the chosen
// output format: oversized chunks are halved, again and again, each half
// going into a layer of its own.
#include <cmath>
#include <cstdint>

#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "layers/layers_part.h"
#include "meshops/meshops_part.h"
#include "model/layer_chains.h"
#include "model/mystring.h"
#include "model/name_index.h"
#include "model/paged.h"
#include "model/setting_scope.h"
#include "model/storage_part.h"

namespace {
constexpr double kFlatExtent = 1e-12;
constexpr int kMaxSuffix = 99;
constexpr int kBaseNameLength = 76;  // leaves room for "_NN" within 80 characters

enum class SplitResult { kDivided, kUnchanged, kFailed };

bool Over(int64_t count, int64_t limit) { return limit > 0 && count > limit; }

bool Oversized(const tag_DXF_DATA* c, const TSplitLimits& lim) {
  if (!c->layer || !c->layer->display || !c->faces) return false;
  return Over(c->vertexCount, lim.vertices) || Over(c->edgeCount, lim.edges) || Over(c->faceCount, lim.faces);
}

// One half of a chunk under construction.
struct Side {
  tag_FVECTORS* vertices = nullptr;
  tag_EDGES* edges = nullptr;
  tag_CONNECTS* faces = nullptr;
  int64_t vertexCount = 0, edgeCount = 0, faceCount = 0;
};

// The cut through the middle of the bounding rectangle; it runs across x
// unless the chunk is flat in x.
struct Split_Cut {
  int axis = 0;
  double middle = 0;
  int Side_Of(const tag_FVECTOR* v) const { return (axis ? v->y : v->x) < middle ? 0 : 1; }
};

Split_Cut Find_Split_Cut(tag_DXF_DATA* chunk) {
  double lo[2] = {0, 0}, hi[2] = {0, 0};
  bool any = false;
  for (int i = 0; i < chunk->vertexCount; ++i) {
    tag_FVECTOR* v = Get_Vertex(chunk->vertexs, i);
    if (!v) continue;
    const double p[2] = {v->x, v->y};
    for (int a = 0; a < 2; ++a) {
      if (!any || p[a] < lo[a]) lo[a] = p[a];
      if (!any || p[a] > hi[a]) hi[a] = p[a];
    }
    any = true;
  }
  Split_Cut cut;
  cut.axis = std::fabs(lo[0] - hi[0]) < kFlatExtent ? 1 : 0;
  cut.middle = (lo[cut.axis] + hi[cut.axis]) / 2;
  return cut;
}

// Builds side s of the chunk: its vertices, edges and faces copied in
// order with their references renumbered. False (counted) on failure.
bool Build_Split_Side(TVexaBase& core, tag_DXF_DATA* chunk, const Split_Cut& cut, int s, int64_t faceCount,
                      Side& h) {
  const int vertexTotal = chunk->vertexCount, edgeTotal = chunk->edgeCount, faceTotal = chunk->faceCount;
  // Marks: 1 on this side, -2 used only by the other side, -1 not used at all.
  for (int i = 0; i < vertexTotal; ++i)
    if (tag_FVECTOR* v = Get_Vertex(chunk->vertexs, i)) v->work = -1;
  for (int i = 0; i < edgeTotal; ++i)
    if (tag_EDGE* e = Get_Edge(chunk->edges, i)) e->work = -1;
  for (int pass = 0; pass < 2; ++pass) {
    const int want = pass == 0 ? 1 - s : s;  // the other side first, so this side overrides
    for (int i = 0; i < faceTotal; ++i) {
      tag_CONNECT* f = Get_Connect(chunk->faces, i);
      if (!f || f->work != want) continue;
      for (int k = 0; k < 3; ++k) {
        if (tag_EDGE* e = Get_Edge(chunk->edges, f->edges[k])) e->work = want == s ? 1 : (e->work == -1 ? -2 : e->work);
        if (tag_FVECTOR* v = Get_Vertex(chunk->vertexs, f->verts[k]))
          v->work = want == s ? 1 : (v->work == -1 ? -2 : v->work);
      }
    }
  }
  // Loose edges (no face uses them) go with their first vertex, so that a
  // division never drops lines of the chunk.
  for (int i = 0; i < edgeTotal; ++i) {
    tag_EDGE* e = Get_Edge(chunk->edges, i);
    if (!e || e->work != -1) continue;
    tag_FVECTOR* a = Get_Vertex(chunk->vertexs, e->startVertex);
    tag_FVECTOR* b = Get_Vertex(chunk->vertexs, e->endVertex);
    if (a && b && cut.Side_Of(a) == s) e->work = 1;
  }
  // Number this side's edges; their ends belong to this side too.
  int32_t next = 0;
  for (int i = 0; i < edgeTotal; ++i) {
    tag_EDGE* e = Get_Edge(chunk->edges, i);
    if (!e) continue;
    if (e->work == 1) {
      e->work = next++;
      if (tag_FVECTOR* v = Get_Vertex(chunk->vertexs, e->startVertex)) v->work = 1;
      if (tag_FVECTOR* v = Get_Vertex(chunk->vertexs, e->endVertex)) v->work = 1;
    } else {
      e->work = -1;
      if (tag_FVECTOR* v = Get_Vertex(chunk->vertexs, e->startVertex)) v->work = v->work == -1 ? -2 : v->work;
      if (tag_FVECTOR* v = Get_Vertex(chunk->vertexs, e->endVertex)) v->work = v->work == -1 ? -2 : v->work;
    }
  }
  h.edgeCount = next;
  // Stray vertices (no edge or face uses them) go by their own position.
  next = 0;
  for (int i = 0; i < vertexTotal; ++i) {
    tag_FVECTOR* v = Get_Vertex(chunk->vertexs, i);
    if (!v) continue;
    if (v->work == -1 && cut.Side_Of(v) == s) v->work = 1;
    v->work = v->work == 1 ? next++ : -1;
  }
  h.vertexCount = next;
  h.faceCount = faceCount;
  if (!h.vertexCount || !h.edgeCount) {
    ++core.errorCount;
    return false;
  }

  h.vertices = core.Storage().Alloc_Vertex_Array(int(h.vertexCount));
  if (h.vertices) h.edges = core.Storage().Alloc_Edge_Array(int(h.edgeCount));
  if (h.edges) h.faces = core.Storage().Alloc_Connect_Array(int(h.faceCount));
  if (!h.faces) {
    if (core.errorCount == 0) ++core.errorCount;
    return false;
  }

  // Copy in order, renumbering the references.
  for (int i = 0; i < vertexTotal; ++i) {
    tag_FVECTOR* v = Get_Vertex(chunk->vertexs, i);
    if (v && v->work >= 0) Copy_Vertex(h.vertices, v->work, chunk->vertexs, i);
  }
  for (int i = 0; i < edgeTotal; ++i) {
    tag_EDGE* e = Get_Edge(chunk->edges, i);
    if (!e || e->work < 0) continue;
    tag_EDGE* d = Get_Edge(h.edges, e->work);
    if (!d) continue;
    *d = *e;
    if (tag_FVECTOR* v = Get_Vertex(chunk->vertexs, e->startVertex)) d->startVertex = v->work;
    if (tag_FVECTOR* v = Get_Vertex(chunk->vertexs, e->endVertex)) d->endVertex = v->work;
  }
  int32_t face = 0;
  for (int i = 0; i < faceTotal; ++i) {
    tag_CONNECT* f = Get_Connect(chunk->faces, i);
    if (!f || f->work != s) continue;
    const int at = face++;
    tag_CONNECT* d = Get_Connect(h.faces, at);
    if (!d) continue;
    Copy_Face(h.faces, at, chunk->faces, i);
    for (int k = 0; k < 3; ++k) {
      if (tag_EDGE* e = Get_Edge(chunk->edges, f->edges[k])) d->edges[k] = e->work;
      if (tag_FVECTOR* v = Get_Vertex(chunk->vertexs, f->verts[k])) d->verts[k] = v->work;
    }
  }
  return true;
}
}  // namespace

TSplitLimits TMeshopsPart::Split_Limits() {
  // The limit class of this export, derived as the save derives it; a kind
  // without a class of its own never divides.
  int cls = -1;
  {
    const auto unset = Switch_For(core.maxIndexFlag, -1);
    core.Set_maxIndexFlag();
    cls = core.maxIndexFlag;
  }
  switch (cls) {
    case 0:
      if (core.set.out.dxfFaceEntity) return {};  // 3D faces have no polyface limit
      break;
    case 1: case 2: case 3: case 4: case 5: case 6: case 10: case 32: case 34:
      break;
    default:
      return {};
  }
  return {core.tdddMaximums[cls][1], core.tdddMaximums[cls][2], core.tdddMaximums[cls][3]};
}

tag_DXF_DATA* TMeshopsPart::First_Oversized_Chunk(const TSplitLimits& limits) {
  for (tag_DXF_DATA* c = core.currentModel->firstDXF; c; c = c->next)
    if (Oversized(c, limits)) return c;
  return nullptr;
}

int TMeshopsPart::Divide_Oversized_Chunks(const TSplitLimits& limits) {
  tag_OBJECT_DATA* m = core.currentModel;
  using R = SplitResult;
  for (tag_DXF_DATA* d = m->firstDXF; d; d = d->next)
    if (d->layer) my_strcpy(d->layer->outName, sizeof d->layer->outName, d->layer->name);
  for (tag_DXF_DATA* c = First_Oversized_Chunk(limits); c; c = First_Oversized_Chunk(limits)) {
    if (c->quadCount) Delete_QuadFaces(0, 0, nullptr);
    const auto r = static_cast<R>(Split_Chunk(c, m->firstDXF));
    if (r == R::kFailed) return int(r);
    // A chunk that cannot be halved (all faces on one side, a single face,
    // a layer name that cannot carry a suffix) would be met again forever.
    if (r == R::kUnchanged) {
      ++core.errorCount;
      return int(r);
    }
  }
  core.Storage().Get_Layer_Totals(m->firstDXF);
  return int(R::kDivided);
}

void TMeshopsPart::Split_DXF_Data(tag_DXF_DATA* chunk, tag_DXF_DATA* firstChunk) { Split_Chunk(chunk, firstChunk); }

int TMeshopsPart::Split_Chunk(tag_DXF_DATA* chunk, tag_DXF_DATA* firstChunk) {
  tag_OBJECT_DATA* m = core.currentModel;
  using R = SplitResult;
  if (!chunk || !chunk->vertexs || !chunk->edges || !chunk->faces || chunk->quadCount) return int(R::kUnchanged);
  if (!firstChunk || firstChunk != m->firstDXF) return int(R::kUnchanged);
  tag_DXF_LAYER* source = chunk->layer;
  if (!source || !source->outName[0] || !source->name[0]) return int(R::kUnchanged);
  if (my_strnicmp(source->name, source->outName, my_strlen(source->outName)) != 0) return int(R::kUnchanged);

  const Split_Cut cut = Find_Split_Cut(chunk);

  // Each face goes whole to the side of its first corner.
  int64_t faces[2] = {0, 0};
  for (int i = 0; i < chunk->faceCount; ++i) {
    tag_CONNECT* f = Get_Connect(chunk->faces, i);
    if (!f) continue;
    tag_FVECTOR* v = Get_Vertex(chunk->vertexs, f->verts[0]);
    f->work = v ? cut.Side_Of(v) : -1;
    if (v) ++faces[f->work];
  }
  if (!faces[0] || !faces[1]) return int(R::kUnchanged);

  // The new layer: the lowest free suffix from 01.
  char base[kBaseNameLength + 1] = {};
  my_strncpy(base, sizeof base, source->outName, kBaseNameLength);
  char* wanted = m->dxfCommon.currentLayerName;
  tag_DXF_LAYER* layer = nullptr;
  bool named = false;
  TLayerNameIndex names;
  names.Sync(m->firstLayer);
  for (int n = 1; n <= kMaxSuffix && !named; ++n) {
    core.errorCount = 0;
    core.viewAbort = 0;
    if (m->currentViewer) m->currentViewer->abortRequest = 0;
    my_sprintf(wanted, sizeof m->dxfCommon.currentLayerName, "%s_%02d", base, n);
    if (names.Taken(wanted)) continue;
    named = true;
    layer = core.Layers().Find_Layer(kNewLayer);
    if (!layer) ++core.errorCount;
  }
  if (!named) ++core.errorCount;

  tag_DXF_DATA* piece = nullptr;
  if (core.errorCount == 0)
    piece = core.Storage().Alloc_DXF_Data(kBlockChunks, nullptr, nullptr);  // linked at the end once filled

  Side half[2];
  for (int s = 0; s < 2 && core.errorCount == 0; ++s)
    if (!Build_Split_Side(core, chunk, cut, s, faces[s], half[s])) break;

  if (core.errorCount) {
    const int failures = core.errorCount;
    if (layer) core.Layers().Free_One_Layer(layer, kKeepLayerNode);
    if (piece) core.Storage().Free_DXF_Data(piece);
    for (Side& h : half) {
      core.Storage().Free_Vertex_Array(h.vertices);
      core.Storage().Free_Edge_Array(h.edges);
      core.Storage().Free_Connect_Array(h.faces);
    }
    core.errorCount = failures;
    return int(R::kFailed);
  }

  // The new layer takes the source layer's material and flags.
  layer->used = 1;
  layer->display = 1;
  layer->dxfFlags = source->dxfFlags;
  layer->origLD = source->origLD;
  layer->tempLD = source->tempLD;

  core.Storage().Free_Vertexs(chunk);
  core.Storage().Free_Edges(chunk);
  core.Storage().Free_Connects(chunk);
  chunk->vertexs = half[0].vertices, chunk->edges = half[0].edges, chunk->faces = half[0].faces;
  chunk->vertexSize = chunk->vertexCount = int32_t(half[0].vertexCount);
  chunk->edgeSize = chunk->edgeCount = int32_t(half[0].edgeCount);
  chunk->faceSize = chunk->faceCount = int32_t(half[0].faceCount);
  core.Storage().Check_Quad_Count(chunk);

  piece->layer = layer;
  piece->block = chunk->block;
  piece->vertexs = half[1].vertices, piece->edges = half[1].edges, piece->faces = half[1].faces;
  piece->vertexSize = piece->vertexCount = int32_t(half[1].vertexCount);
  piece->edgeSize = piece->edgeCount = int32_t(half[1].edgeCount);
  piece->faceSize = piece->faceCount = int32_t(half[1].faceCount);
  // Faces that named the source layer as theirs now belong to the new one.
  for (int i = 0; i < piece->faceCount; ++i)
    if (tag_CONNECT* f = Get_Connect(piece->faces, i); f && f->owner == source) f->owner = layer;
  core.Storage().Check_Quad_Count(piece);
  Append_To_Main_List(m, piece);

  // Hidden layers stay hidden: the writers must not pick them up after a division.
  core.Storage().Free_layerPtrs();
  core.Layers().SortLayers(kSortOnly);
  core.Storage().Set_layerPtrs();
  m->displayListsDirty = 1;
  core.Layers().LayerTreeDlg_SetLayersList();
  return int(R::kDivided);
}
