// Welding: vertices that lie at one place merge, edges joining the same two
// vertices and polygons using the same corners in the same turn are removed,
// and the arrays are renumbered densely. Vertex merging lives in
// weld_vertices.cpp, the weld of the work data in weld_work.cpp and its
// passes in weld_passes.cpp. Here: the weld of a chunk, and the words that
// readers and welds leave of what they made distinct, or left as it was, for
// the next weld of the same arrays.
#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

#include "app/vexabase.h"
#include "geometry/free_edges.h"
#include "geometry/geometry_part.h"
#include "geometry/weld_vertices.h"
#include "geometry/weld_work.h"
#include "meshops/tool_settings.h"
#include "model/paged_at.h"
#include "model/read_facts.h"
#include "model/storage_part.h"

namespace {

std::unordered_map<const void*, vexa_weld::Distinct_Edges> gDistinct;
std::unordered_map<const void*, vexa_weld::Distinct_Faces> gDistinctFaces;
constexpr size_t kDistinctMost = 4096;

template <class Entry>
const Entry* Find_Told(const std::unordered_map<const void*, Entry>& list, const void* array) {
  if (!array || list.empty()) return nullptr;
  auto at = list.find(array);
  return at == list.end() ? nullptr : &at->second;
}
// The entry of `array`, taken out of the list, or one with a null array.
template <class Entry>
Entry Take_Told(std::unordered_map<const void*, Entry>& list, const void* array) {
  if (!array || list.empty()) return {};
  auto at = list.find(array);
  if (at == list.end()) return {};
  const Entry taken = at->second;
  list.erase(at);
  return taken;
}
template <class Entry>
void Tell(std::unordered_map<const void*, Entry>& list, const Entry& entry) {
  try {
    if (list.size() >= kDistinctMost && !list.count(entry.array)) list.erase(list.begin());
    list[entry.array] = entry;
  } catch (const std::bad_alloc&) {
    // Only a shortcut lost.
  }
}
}  // namespace

vexa_weld::Distinct_Edges vexa_weld::Take_Told_Edges(const tag_EDGES* array) { return Take_Told(gDistinct, array); }

vexa_weld::Distinct_Faces vexa_weld::Take_Told_Faces(const tag_CONNECTS* array) { return Take_Told(gDistinctFaces, array); }

void Weld_Remember_Distinct_Edges(const tag_EDGES* edges, int count, int vertexCount, uint64_t sum) {
  if (edges) Tell(gDistinct, vexa_weld::Distinct_Edges{edges, count, vertexCount, sum});
}

void Weld_Remember_Distinct_Faces(const tag_CONNECTS* faces, int count, uint64_t sum) {
  if (faces) Tell(gDistinctFaces, vexa_weld::Distinct_Faces{faces, count, sum});
}

void Weld_Told(const tag_EDGES* edges, int edgeCount, int vertexCount, const tag_CONNECTS* faces, int faceCount,
               bool* edgesTold, bool* facesTold) {
  const vexa_weld::Distinct_Edges* e = edges ? Find_Told(gDistinct, edges) : nullptr;
  const vexa_weld::Distinct_Faces* f = faces ? Find_Told(gDistinctFaces, faces) : nullptr;
  *edgesTold = e && e->count == edgeCount && e->vertexCount == vertexCount;
  *facesTold = f && f->count == faceCount;
}

namespace {

// Chunks a weld left as they were, known by a sum of all that a weld reads
// of them: welded again with the same settings before any of it changes,
// such a chunk would be left as it is once more.
struct Settled_Chunk {
  const tag_DXF_DATA* chunk;
  int vertexCount, edgeCount, faceCount, triangleCount, quadCount;
  int dropFreeEdges, mergeVertices, mergeFaces;
  uint64_t sum;
};
std::vector<Settled_Chunk> gSettled;
constexpr size_t kSettledMost = 4096;

// Positions, edge ends, face edges, corners and quad pairing, each term
// keyed by its place; a missing element counts as one of its own.
uint64_t Weld_Input_Sum(tag_DXF_DATA* c) {
  uint64_t sum = 0, place = 0;
  auto add = [&](uint64_t term) { sum += Position_Mix(term + 0x9E3779B97F4A7C15ull * ++place); };
  auto pair = [](int32_t a, int32_t b) { return uint64_t(uint32_t(a)) << 32 | uint32_t(b); };
  auto bits = [](double d) {
    uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return u;
  };
  const auto V = Paged_At<tag_FVECTORS>{c->vertexs, c->vertexCount}.Now();
  for (int i = 0; i < c->vertexCount; ++i)
    if (const tag_FVECTOR* v = V(i)) {
      add(bits(v->x)), add(bits(v->y)), add(bits(v->z));
    } else {
      add(~uint64_t(0));
    }
  const auto E = Paged_At<tag_EDGES>{c->edges, c->edgeCount}.Now();
  for (int i = 0; i < c->edgeCount; ++i) {
    const tag_EDGE* e = E(i);
    add(e ? pair(e->startVertex, e->endVertex) : ~uint64_t(0));
  }
  const auto F = Paged_At<tag_CONNECTS>{c->faces, c->faceCount}.Now();
  for (int i = 0; c->faces && i < c->faceCount; ++i)
    if (const tag_CONNECT* f = F(i)) {
      add(pair(f->edges[0], f->edges[1])), add(pair(f->edges[2], f->verts[0])), add(pair(f->verts[1], f->verts[2]));
      add(pair(f->quadMate, f->quadPart));
    } else {
      add(~uint64_t(0));
    }
  return sum;
}

Settled_Chunk Settled_Now(TVexaBase& core, tag_DXF_DATA* c, int dropFreeEdges) {
  return {c,
          c->vertexCount,
          c->edgeCount,
          c->faces ? c->faceCount : -1,
          c->triangleCount,
          c->quadCount,
          dropFreeEdges != 0,
          core.set.tools.removeDuplicateVerticesOnMerge,
          core.set.tools.removeDuplicateFacesOnMerge,
          0};
}

bool Same_Settings(const Settled_Chunk& a, const Settled_Chunk& b) {
  return a.chunk == b.chunk && a.vertexCount == b.vertexCount && a.edgeCount == b.edgeCount &&
         a.faceCount == b.faceCount && a.triangleCount == b.triangleCount && a.quadCount == b.quadCount &&
         a.dropFreeEdges == b.dropFreeEdges && a.mergeVertices == b.mergeVertices && a.mergeFaces == b.mergeFaces;
}

// `weldedAgain`: the chunk is to be welded again soon with the same settings.
// `split`: what Split_Free_Edges found of the chunk's arrays, as they still
// are. `facts`, when given, gets what the weld's last walk of the faces found.
void Weld_Chunk(TVexaBase& core, tag_DXF_DATA* chunk, int withinDistance, int dropFreeEdges, bool weldedAgain,
                const Split_Sound* split, Chunk_Face_Facts* facts) {
  if (facts) *facts = {};
  if (!chunk || chunk->vertexCount == 0 || chunk->edgeCount == 0) return;
  tag_OBJECT_DATA* m = core.currentModel;
  TGeometryPart& g = core.Geometry();
  core.Storage().Clear_PF_Data();
  if (chunk->undoVertexs) core.Storage().Free_UndoVertexs(chunk);

  // A chunk a weld left as it was, unchanged since, or one the read's
  // set-up left as welded from a reader's word: what this weld would do.
  // Free edges the free edges' pass found none of drop none.
  const int dropKey = dropFreeEdges || split ? 1 : 0;
  Settled_Chunk now = Settled_Now(core, chunk, dropKey);
  bool settled = withinDistance == 0 && Read_Fact_Merge_Keeps(chunk);
  if (withinDistance == 0 && !settled)
    for (size_t i = 0; i < gSettled.size(); ++i) {
      if (!Same_Settings(gSettled[i], now)) continue;
      const uint64_t sum = gSettled[i].sum;
      gSettled.erase(gSettled.begin() + std::ptrdiff_t(i));
      settled = sum == Weld_Input_Sum(chunk);
      break;
    }
  if (settled) {
    vexa_weld::Take_Told_Edges(chunk->edges);
    vexa_weld::Take_Told_Faces(chunk->faces);
    core.errorCount = core.viewAbort = 0;
    m->runVertexCount = chunk->vertexCount;
    m->runEdgeCount = chunk->edgeCount;
    m->runFaceCount = chunk->faces ? chunk->faceCount : 0;
    core.SetStatusbarText(nullptr);
    return;
  }

  g.Lend_Chunk_To_pfData(chunk);

  bool freeEdgesKept = true;
  Split_Sound found;
  if (dropFreeEdges && m->pfFaces) {
    freeEdgesKept = Split_Free_Edges(core, "NO_KEEP_3D", &found, true, true);
    split = freeEdgesKept ? &found : nullptr;
  }
  // Counts a weld that ends early leaves unset.
  m->runEdgeCount = m->runFaceCount = -1;
  bool sound = false, gaveWord = false;
  unsigned saw = 0;
  vexa_weld::Weld_Work(core, 1, withinDistance, chunk->layer ? chunk->layer->name : nullptr, split, &sound, &saw, &gaveWord);
  // Nothing dropped and every element kept: the weld changed nothing (a
  // merged vertex or a dropped edge or face leaves fewer).
  const bool unchanged = freeEdgesKept && core.errorCount == 0 && m->pfVertexCount == now.vertexCount &&
                         m->pfEdgeCount == now.edgeCount && m->runEdgeCount == now.edgeCount &&
                         (m->pfFaces ? m->pfFaceCount == now.faceCount && m->runFaceCount == now.faceCount
                                     : now.faceCount <= 0);

  g.Return_pfData_To_Chunk(chunk);
  // A weld's word on its edges and faces, with the vertices' word kept,
  // lets the next weld of the chunk as it is keep it all in a few walks:
  // cheaper than the sum of all it reads, taken now and again then.
  const bool worded = gaveWord && Weld_Apart_Told(chunk->vertexs, chunk->vertexCount);
  if (weldedAgain && withinDistance == 0 && unchanged && !worded &&
      Same_Settings(Settled_Now(core, chunk, dropKey), now)) {
    try {
      if (gSettled.size() >= kSettledMost) gSettled.erase(gSettled.begin());
      now.sum = Weld_Input_Sum(chunk);
      gSettled.push_back(now);
    } catch (const std::bad_alloc&) {
      // Only a shortcut lost.
    }
  }

  if (!chunk->vertexs) chunk->vertexSize = chunk->vertexCount = 0;
  if (!chunk->edges) chunk->edgeSize = chunk->edgeCount = 0;
  if (!chunk->faces) chunk->faceSize = chunk->faceCount = 0;
  if (facts && sound && chunk->vertexs && chunk->edges) {
    facts->chunk = chunk;
    facts->inRange = true;
    facts->noQuadMates = !(saw & vexa_weld::Weld::kSawQuadMate);
    facts->noColours = !(saw & vexa_weld::Weld::kSawColours);
    facts->noTexels = !(saw & vexa_weld::Weld::kSawTexels);
  }
}

}  // namespace

void Weld_Chunk_To_Weld_Again(TVexaBase& core, tag_DXF_DATA* chunk, int dropFreeEdges) {
  Weld_Chunk(core, chunk, 0, dropFreeEdges, true, nullptr, nullptr);
}

void Weld_Chunk_After_Read(TVexaBase& core, tag_DXF_DATA* chunk, int dropFreeEdges, bool weldAgain,
                           const Split_Sound* split, Chunk_Face_Facts* facts) {
  Weld_Chunk(core, chunk, 0, dropFreeEdges, weldAgain, split, facts);
}

void TGeometryPart::Remove_Duplicates(tag_DXF_DATA* chunk, int withinDistance, int dropFreeEdges) {
  Weld_Chunk(core, chunk, withinDistance, dropFreeEdges, false, nullptr, nullptr);
}
