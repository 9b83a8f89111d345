// Counting the separate meshes of the displayed chunks (faces that hang
// together through shared edges), with the offer to place each mesh on a
// layer of its own in the layer clipboard.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/vexabase.h"
#include "layers/layers_part.h"
#include "meshops/meshops_part.h"
#include "meshops/work_list.h"
#include "model/chunk_walks.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"

namespace {
// Gives the number of decimal digits of `n`, the width to which mesh numbers are padded: 12 passes
// the limit 9 but not 99, so the result is 2. Zero and negative values give 1, and the result
// stops at 7, which also keeps `limit` well inside int.
int Digits(int n) {
  int d = 1;
  for (int limit = 9; n > limit && d < 7; limit = limit * 10 + 9) ++d;
  return d;
}
}  // namespace

// Floods each displayed chunk from face to face through shared edges and leaves the mesh number in
// each face's work word, where Copy_Meshes_To_Clipboard reads it. Nothing may overwrite those
// words between the two calls. The walk stays inside one chunk, so faces of different chunks never
// count as one mesh, even where they touch.
int TMeshopsPart::Count_Meshes() {
  tag_OBJECT_DATA* m = core.currentModel;
  int maxEdges = 0, maxFaces = 0;
  // Both work lists are allocated once, at the size of the largest chunk, and reused for each one.
  For_Displayed_Meshes(m, [&](tag_DXF_DATA* c) {
    maxEdges = std::max(maxEdges, c->edgeCount);
    maxFaces = std::max(maxFaces, c->faceCount);
  });
  if (maxEdges <= 0 || maxFaces <= 0) return 0;
  TWorkList<tag_EDGE_CONNECT_LIST> edgeFaces(maxEdges);
  if (!edgeFaces) {
    core.Display_OutOfMemory_Msg64("Watertight EdgeConnect List", Model_ByteCount(maxEdges, sizeof(tag_EDGE_CONNECT_LIST)));
    return 0;
  }
  TWorkList<tag_CONNECT*> queue(maxFaces);
  if (!queue) {
    core.Display_OutOfMemory_Msg64("Watertight Triangle List", Model_ByteCount(maxFaces, sizeof(tag_CONNECT*)));
    return 0;
  }
  int count = 0;
  For_Displayed_Meshes(m, [&](tag_DXF_DATA* c) {
    // The list still holds the previous chunk's faces; only the entries this chunk can address
    // need clearing.
    std::memset(edgeFaces.get(), 0, sizeof(tag_EDGE_CONNECT_LIST) * size_t(c->edgeCount));
    for (int i = 0; i < c->vertexCount; ++i) Get_Vertex(c->vertexs, i)->work = -1;
    for (int i = 0; i < c->edgeCount; ++i) {
      tag_EDGE* e = Get_Edge(c->edges, i);
      e->work = i;
      e->mark = 0;
    }
    for (int i = 0; i < c->faceCount; ++i) Get_Connect(c->faces, i)->work = -1;
    for (int i = 0; i < c->faceCount; ++i) {
      tag_CONNECT* f = Get_Connect(c->faces, i);
      for (int e : f->edges)
        if (e >= 0 && e < c->edgeCount) Enter_Edge_Face(&edgeFaces[e], f);
    }
    for (int i = 0; i < c->faceCount; ++i) {
      tag_CONNECT* seed = Get_Connect(c->faces, i);
      // A face numbered by an earlier flood belongs to that mesh; any other starts a new one. With
      // faces 0 and 1 sharing an edge and face 2 apart, face 0 takes face 1 along as mesh 0 and
      // face 2 starts mesh 1.
      if (seed->work >= 0) continue;
      seed->work = count;
      int filled = 0;
      queue[filled++] = seed;
      for (int q = 0; q < filled; ++q)
        for (int e : queue[q]->edges) {
          if (e < 0 || e >= c->edgeCount) continue;
          for (tag_CONNECT* n : edgeFaces[e].face) {
            if (!n) break;
            if (n->work >= 0) continue;
            // Numbered on entering the queue, not on leaving it, so a face reached through two
            // edges is queued once and `maxFaces` slots are enough.
            n->work = count;
            queue[filled++] = n;
          }
        }
      // Runs on from chunk to chunk, so a mesh number is unique over all displayed chunks.
      ++count;
    }
  });
  return count;
}

void TMeshopsPart::Copy_Meshes_To_Clipboard(int count) {
  core.errorCount = core.viewAbort = 0;
  tag_OBJECT_DATA* source = core.currentModel;
  const int sourceIndex = core.Layers().Work_Area_Index(source);
  if (sourceIndex < 0 || sourceIndex >= core.workAreaCount || sourceIndex >= 12) return;

  // The faces of each mesh, bucketed once: mesh k's faces are entries
  // start[k] .. start[k + 1] - 1, in chunk and face order.
  struct Entry {
    tag_DXF_DATA* chunk;
    int face;
  };
  // Counts go one slot up so that the running sum turns them into start positions: meshes of 2, 0
  // and 3 faces give 0, 2, 0, 3 and then 0, 2, 2, 5. The last entry is the total.
  std::vector<int64_t> start(size_t(count) + 1, 0);
  std::vector<Entry> faces;
  For_Displayed_Meshes(source, [&](tag_DXF_DATA* c) {
    for (int i = 0; i < c->faceCount; ++i) {
      const int k = Get_Connect(c->faces, i)->work;
      if (k >= 0 && k < count) ++start[size_t(k) + 1];
    }
  });
  for (int k = 0; k < count; ++k) start[size_t(k) + 1] += start[size_t(k)];
  faces.resize(size_t(start[size_t(count)]));
  {
    // A separate write position for each mesh leaves `start` intact for the copying below.
    std::vector<int64_t> fill(start.begin(), start.end() - 1);
    For_Displayed_Meshes(source, [&](tag_DXF_DATA* c) {
      for (int i = 0; i < c->faceCount; ++i) {
        const int k = Get_Connect(c->faces, i)->work;
        if (k >= 0 && k < count) faces[size_t(fill[size_t(k)]++)] = {c, i};
      }
    });
  }

  drawSuppressed = 1;
  // From here `currentModel` is the clipboard's, and the source is reached through pointers taken
  // earlier. Freeing before the switch would empty the source instead.
  core.SwitchObjData(-1);
  core.Free_Object_Data_Memory();
  tag_OBJECT_DATA* clip = core.currentModel;
  std::vector<tag_DXF_LAYER*> layers;
  const int width = Digits(count);
  for (int k = 1; k <= count && !core.errorCount; ++k) {
    // The name has to stand in the model before Find_Layer is asked for a new layer. With 12
    // meshes the names run from Mesh_01 to Mesh_12.
    std::snprintf(clip->dxfCommon.currentLayerName, sizeof clip->dxfCommon.currentLayerName, "Mesh_%0*d", width, k);
    tag_DXF_LAYER* l = core.Layers().Find_Layer(kNewLayer);
    // A null layer raises the error counter, which keeps the copying loop from starting, so that
    // loop never meets one.
    if (!l) ++core.errorCount;
    layers.push_back(l);
  }
  std::vector<int> vertexNumber, edgeNumber;
  for (int k = 0; k < count && !core.errorCount; ++k) {
    if (start[size_t(k)] == start[size_t(k) + 1]) continue;
    tag_DXF_DATA* c = faces[size_t(start[size_t(k)])].chunk;
    tag_DXF_LAYER* l = layers[size_t(k)];
    tag_DXF_DATA* copy = core.Storage().Alloc_DXF_Data(kModelChunks, nullptr, l);
    if (!copy) break;
    copy->layer = l;
    l->used = l->display = 1;
    core.Layers().Copy_LayerPrefs(&c->layer->origLD, &l->origLD);
    l->origLD.avTag = 0;
    l->hasTexels = c->layer->hasTexels;
    // A mesh never spans chunks: number its vertices and edges in index order.
    vertexNumber.assign(size_t(c->vertexCount), -1);
    edgeNumber.assign(size_t(c->edgeCount), -1);
    for (int64_t j = start[size_t(k)]; j < start[size_t(k) + 1]; ++j) {
      const tag_CONNECT* f = Get_Connect(c->faces, faces[size_t(j)].face);
      for (int a = 0; a < 3; ++a) {
        // Zero only marks an element as used; the loops below replace it by a running number. Used
        // vertices 2, 5 and 7 become 0, 1 and 2, and the rest stay -1.
        if (f->verts[a] >= 0 && f->verts[a] < c->vertexCount) vertexNumber[size_t(f->verts[a])] = 0;
        if (f->edges[a] >= 0 && f->edges[a] < c->edgeCount) edgeNumber[size_t(f->edges[a])] = 0;
      }
    }
    int nv = 0, ne = 0;
    for (int& n : vertexNumber)
      if (n >= 0) n = nv++;
    for (int& n : edgeNumber)
      if (n >= 0) n = ne++;
    const int nf = int(start[size_t(k) + 1] - start[size_t(k)]);
    if (nv == 0 || ne == 0 || nf == 0) continue;
    // The allocators are handed only the chunk, so its counts must be set first.
    copy->vertexCount = nv, copy->edgeCount = ne, copy->faceCount = nf;
    core.Storage().Alloc_Vertexs(copy);
    if (!core.errorCount) core.Storage().Alloc_Edges(copy);
    if (!core.errorCount) core.Storage().Alloc_Connects(copy);
    if (core.errorCount) break;
    for (int i = 0; i < c->vertexCount; ++i)
      if (vertexNumber[size_t(i)] >= 0) {
        const tag_FVECTOR* v = Get_Vertex(c->vertexs, i);
        tag_FVECTOR* w = Get_Vertex(copy->vertexs, vertexNumber[size_t(i)]);
        w->x = v->x, w->y = v->y, w->z = v->z;
      }
    // An index outside the source chunk becomes 0, which exists because `nv` is at least 1 here.
    auto vertex = [&](int v) { return v >= 0 && v < c->vertexCount ? vertexNumber[size_t(v)] : 0; };
    for (int i = 0; i < c->edgeCount; ++i)
      if (edgeNumber[size_t(i)] >= 0) {
        const tag_EDGE* e = Get_Edge(c->edges, i);
        tag_EDGE* g = Get_Edge(copy->edges, edgeNumber[size_t(i)]);
        g->startVertex = vertex(e->startVertex), g->endVertex = vertex(e->endVertex);
      }
    const bool uv = Has_Face_Extras(c->faces);
    for (int j = 0; j < nf; ++j) {
      const int from = faces[size_t(start[size_t(k)] + j)].face;
      const tag_CONNECT* f = Get_Connect(c->faces, from);
      tag_CONNECT* g = Get_Connect(copy->faces, j);
      g->uvFlag = f->uvFlag;
      for (int a = 0; a < 3; ++a) {
        g->verts[a] = vertex(f->verts[a]);
        g->edges[a] = f->edges[a] >= 0 && f->edges[a] < c->edgeCount ? edgeNumber[size_t(f->edges[a])] : 0;
      }
      if (uv)
        if (tag_FACE_CORNERS* x = Face_Extra_Set(copy->faces, j)) {
          const tag_FACE_EXTRA& y = Face_Extra(c->faces, from);
          for (int a = 0; a < 3; ++a) x->uv[a][0] = y.uv[a][0], x->uv[a][1] = y.uv[a][1];
        }
    }
  }
  // An error above only ends the loops early, so the switch back to the starting work area still
  // happens. The layer clean-up comes before that switch, while the clipboard is still current.
  core.errorCount = core.viewAbort = 0;
  core.Model().Remove_Unused_Layers(kKeepLayerNode);
  core.Layers().After_Paste_Layers_From_Clipboard(source, 1);
  drawSuppressed = 0;
  core.SwitchObjData(sourceIndex);
  core.errorCount = core.viewAbort = 0;
}
