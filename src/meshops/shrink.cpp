// Chunk shrinking: per displayed layer, all meshes of a chunk list fold into
// one mesh, all line sets into one line set, all point clouds into one point
// cloud. The layer merge welds the result.
#include <cstdint>
#include <vector>

#include "app/vexabase.h"
#include "geometry/geometry_part.h"
#include "io/io_part.h"
#include "meshops/meshops_part.h"
#include "meshops/tool_settings.h"
#include "model/layer_chains.h"
#include "model/model_part.h"
#include "model/paged.h"
#include "model/setting_scope.h"
#include "model/storage_part.h"

namespace {
// The kind decides which of a layer's counters a chunk adds to and which merged chunk it can
// enter.
enum Shrunk { kShrunkMesh, kShrunkLines, kShrunkCloud };

// Decides what is counted into the layer totals. The copying loop repeats these tests, and the two
// must stay in step: the merged arrays are sized from the totals, so a chunk copied but not
// counted would run past their end.
bool Takes_Part(const tag_DXF_DATA* c, const tag_DXF_BLOCK* block) {
  return c->layer && c->layer->display && c->vertexCount != 0 && c->block == block && !c->text && !c->ghostOutline;
}

// Goes by counts, not arrays, and tests edges first: a chunk without edges is a cloud whatever its
// face count.
Shrunk Kind_Shrunk(const tag_DXF_DATA* c) {
  return c->edgeCount == 0 ? kShrunkCloud : c->faceCount == 0 ? kShrunkLines : kShrunkMesh;
}

// Whether chunk c merges into the merged chunk of its kind, by the arrays each holds.
bool Merges(const tag_DXF_DATA* merged, const tag_DXF_DATA* c, Shrunk kind) {
  switch (kind) {
    case kShrunkMesh: return merged->faces && c->faces;
    case kShrunkLines: return merged->edges && c->edges && !merged->faces && !c->faces;
    default: return !merged->edges && !c->edges;
  }
}
}  // namespace

// Counts first, then allocates, copies and frees per layer and kind. Returns the list's head,
// which may differ from the one passed in because source chunks are freed on the way; the caller
// must go on with the returned one.
tag_DXF_DATA* TMeshopsPart::Shrink_DXF_Data_Set(tag_DXF_DATA* list, tag_DXF_BLOCK* block, int layerColours) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!list || !list->next) return list;
  bool anyDisplayed = false;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    if (!l->display) continue;
    anyDisplayed = true;
    // Hidden layers keep old totals, which is harmless because the merging loop skips them too.
    l->meshMergeCount = l->lineMergeCount = l->cloudMergeCount = 0;
    l->meshVertexTotal = l->lineVertexTotal = l->cloudVertexTotal = 0;
    l->meshEdgeTotal = l->lineEdgeTotal = l->meshFaceTotal = l->singleFaceTotal = l->quadTotal = 0;
  }
  if (!anyDisplayed) return list;
  for (tag_DXF_DATA* c = list; c; c = c->next) {
    if (!Takes_Part(c, block)) continue;
    tag_DXF_LAYER* l = c->layer;
    switch (Kind_Shrunk(c)) {
      case kShrunkCloud:
        ++l->cloudMergeCount;
        l->cloudVertexTotal += c->vertexCount;
        break;
      case kShrunkLines:
        ++l->lineMergeCount;
        l->lineVertexTotal += c->vertexCount;
        l->lineEdgeTotal += c->edgeCount;
        break;
      case kShrunkMesh:
        ++l->meshMergeCount;
        l->meshVertexTotal += c->vertexCount;
        l->meshEdgeTotal += c->edgeCount;
        l->meshFaceTotal += c->faceCount;
        l->singleFaceTotal += c->triangleCount;
        l->quadTotal += c->quadCount;
        break;
    }
    // These go for each chunk that takes part, even one that turns out to be alone of its kind and
    // is not merged.
    core.Storage().Free_faceRGB(c);
    core.Storage().Free_faceReflect(c);
    core.Storage().Free_faceFilter(c);
  }
  // Noted now, since list may point to another chunk once the first one is freed.
  const bool mainList = list == m->firstDXF;
  if (mainList) core.Storage().Put_firstDXF_In_Layers();

  for (tag_DXF_LAYER* L = m->firstLayer; L && !core.errorCount; L = L->next) {
    if (!L->display) continue;
    for (Shrunk kind : {kShrunkMesh, kShrunkLines, kShrunkCloud}) {
      const int count =
          kind == kShrunkMesh ? L->meshMergeCount : kind == kShrunkLines ? L->lineMergeCount : L->cloudMergeCount;
      // A lone chunk has nothing to fold into and stays as it is. After an error the remaining
      // kinds are skipped too.
      if (count <= 1 || core.errorCount) continue;
      // The chunks of L in walk order, taken before anything is freed.
      std::vector<tag_DXF_DATA*> walk;
      // Walked anew for each kind, as the pass for the kind before may have freed chunks of this
      // layer.
      For_Layer_Chunks_In(m, list, L, [&](tag_DXF_DATA* c) { walk.push_back(c); });
      bool colours = false;
      if (kind == kShrunkCloud)
        for (tag_DXF_DATA* c : walk) colours |= c->layer == L && c->cloudColors != nullptr;
      tag_DXF_DATA* merged = core.Storage().Alloc_DXF_Data(kShrinkChunks, block, L);
      if (!merged) break;
      merged->layer = L;
      merged->block = block;
      if (kind == kShrunkMesh) {
        // Here the counts are the sizes for the allocations below; later they restart at zero and
        // grow as chunks are copied in.
        merged->vertexCount = L->meshVertexTotal, merged->edgeCount = L->meshEdgeTotal;
        merged->faceCount = L->meshFaceTotal;
        merged->triangleCount = L->singleFaceTotal, merged->quadCount = L->quadTotal;
      } else if (kind == kShrunkLines) {
        merged->vertexCount = L->lineVertexTotal, merged->edgeCount = L->lineEdgeTotal;
      } else {
        merged->vertexCount = L->cloudVertexTotal;
      }
      core.Storage().Alloc_Vertexs(merged);
      if (!core.errorCount && colours) core.Storage().Alloc_Cloud_Colors(merged);
      if (!core.errorCount && merged->edgeCount) core.Storage().Alloc_Edges(merged);
      if (!core.errorCount && merged->faceCount) core.Storage().Alloc_Connects(merged);
      if (core.errorCount) {
        // A chunk whose counts do not match its arrays never enters the model.
        m->shrinkDXF = core.Storage().Free_One_DXF_Data(merged, m->shrinkDXF);
        continue;
      }
      // From here the counts tell how much is filled, and so where the next chunk goes.
      // triangleCount and quadCount are not reset and keep the totals.
      merged->vertexCount = merged->edgeCount = merged->faceCount = 0;
      bool first = true;
      for (tag_DXF_DATA* c : walk) {
        if (c->ghostOutline || !c->vertexCount || c->layer != L || c->block != block || c->text ||
            !Merges(merged, c, kind))
          continue;
        // Taken before the counts grow, as the copied indices are shifted by them. After a first
        // mesh of 8 vertices, 18 edges and 12 faces, the next one's face with verts 0, 1, 2 and
        // edges 0, 1, 2 gets verts 8, 9, 10 and edges 18, 19, 20.
        const int vOff = merged->vertexCount, eOff = merged->edgeCount, fOff = merged->faceCount;
        if (first) merged->hasNormals = c->hasNormals, first = false;
        const bool takenNormals = c->hasNormals != 0;
        core.Storage().Do_PET_memcpy(0, c->vertexCount, vOff, 0, merged->vertexs, c->vertexs);
        merged->vertexCount += c->vertexCount;
        if (merged->cloudColors) {
          merged->cloudColorCount = merged->vertexCount;
          for (int i = 0; i < c->vertexCount; ++i) {
            tag_CLOUD_COLOR_RGB* to = Get_Cloud_Color(merged->cloudColors, vOff + i);
            const tag_CLOUD_COLOR_RGB* own = c->cloudColors ? Get_Cloud_Color(c->cloudColors, i) : nullptr;
            if (own) {
              *to = *own;
              continue;
            }
            // Reached when one cloud of the layer has point colours and this one has none: its
            // points get a layer's colour, that of tempLayer if layerColours asks for it and one
            // is set, otherwise that of L.
            const tag_DXF_LAYER* from = layerColours && c->tempLayer ? c->tempLayer : L;
            core.Io().Set_Cloud_Color_RGB(to, from->origLD.colorRGB[0], from->origLD.colorRGB[1], from->origLD.colorRGB[2]);
          }
        }
        if (c->edges && c->edgeCount) {
          core.Storage().Do_PET_memcpy(1, c->edgeCount, eOff, 0, merged->edges, c->edges);
          merged->edgeCount += c->edgeCount;
          for (int i = eOff; i < merged->edgeCount; ++i) {
            tag_EDGE* e = Get_Edge(merged->edges, i);
            e->startVertex += vOff, e->endVertex += vOff;
          }
        }
        if (merged->faces && c->faces && c->faceCount) {
          core.Storage().Do_PET_memcpy(2, c->faceCount, fOff, 0, merged->faces, c->faces);
          merged->faceCount += c->faceCount;
          for (int i = fOff; i < merged->faceCount; ++i) {
            tag_CONNECT* f = Get_Connect(merged->faces, i);
            for (int k = 0; k < 3; ++k) f->edges[k] += eOff, f->verts[k] += vOff;
            // Zero is left as zero, so it does not turn into a face number; with fOff = 12 a mate
            // of 1 becomes 13.
            if (f->quadMate) f->quadMate += fOff;
          }
          core.Geometry().Join_Normals(merged, fOff, c->faceCount, takenNormals);
        }
        // Only now that all its data is copied may the chunk go. The model's head follows at once,
        // so that it never points to a freed chunk.
        list = core.Storage().Free_One_DXF_Data(c, list);
        if (mainList) m->firstDXF = list;
      }
    }
    core.Model().CheckCancelAbort();
  }
  // The merged chunks go to the end of the list.
  if (!list) {
    // Every chunk of the list was folded, so the merged ones are the whole list.
    list = m->shrinkDXF;
  } else if (m->shrinkDXF) {
    tag_DXF_DATA* last = list;
    while (last->next) last = last->next;
    last->next = m->shrinkDXF;
    m->shrinkDXF->prev = last;
  }
  // The list owns these chunks now; left set, the pointer would have the next call append them
  // again.
  m->shrinkDXF = nullptr;
  if (mainList) {
    // The head may be new and chunks were linked in by hand, so the layers' chains have to be
    // told.
    m->firstDXF = list;
    Layer_Chains_Changed(m);
  }
  // An error or abort ends the folding early, but is not passed on through these fields; what was
  // folded until then stays folded.
  core.errorCount = core.viewAbort = 0;
  return list;
}

// Merges with all layers switched on and both duplicate removals set, whatever the user's choices,
// then puts the display values back.
void TMeshopsPart::Force_Merge_DXF_Data(int redraw, int weld) {
  tag_OBJECT_DATA* m = core.currentModel;
  std::vector<std::pair<tag_DXF_LAYER*, uint8_t>> shown;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    shown.emplace_back(l, l->display);
    l->display = 1;
  }
  {
    // Both guards live only until this block closes, so they cover just the merge call.
    const auto vertices = Switch_For(core.set.tools.removeDuplicateVerticesOnMerge, 1);
    const auto faces = Switch_For(core.set.tools.removeDuplicateFacesOnMerge, 1);
    core.Geometry().Merge_DXF_Data(redraw, weld, 0);
  }
  // Goes through the layers that exist now instead of writing through the saved pointers, so a
  // layer deleted by the merge is not touched and a new one keeps its own display value.
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
    for (auto& [layer, on] : shown)
      if (layer == l) l->display = on;
}

// Covers the blocks, their chunks and the main list. A tempLayer left behind would still lend its
// colour to a cloud when Shrink_DXF_Data_Set runs with layerColours.
void TMeshopsPart::Clear_tempLayer_From_DXF_Data() {
  tag_OBJECT_DATA* m = core.currentModel;
  for (tag_DXF_BLOCK* b = m->firstBlock; b; b = b->next) {
    b->tempLayer = nullptr;
    for (tag_DXF_DATA* c = b->firstDXF; c; c = c->next) c->tempLayer = nullptr;
  }
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) c->tempLayer = nullptr;
}
