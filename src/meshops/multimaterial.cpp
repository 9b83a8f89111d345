// One object of several materials for the writers: the displayed layers'
// chunks merged into the temporary chunk list, each face, edge and cloud
// point carrying the output number of the layer it came from.
#include <cstdint>

#include "app/vexabase.h"

namespace {
bool Has_Vertices(const tag_DXF_DATA* c) { return c->vertexCount > 0 && c->vertexs; }
bool Has_Edges(const tag_DXF_DATA* c) { return c->edgeCount > 0 && c->edges; }
bool Has_Faces(const tag_DXF_DATA* c) { return c->faceCount > 0 && c->faces; }

enum Kind { kNone, kMesh, kLines, kCloud };

Kind Kind_Of(const tag_DXF_DATA* c) {
  if (!Has_Vertices(c)) return kNone;
  if (!Has_Edges(c)) return kCloud;
  return Has_Faces(c) ? kMesh : kLines;
}

// The layer's chunks: its own chain when the chains belong to this list,
// otherwise the list's chunks that it owns.
template <class Fn>
void For_Chunks_Of(tag_OBJECT_DATA* m, tag_DXF_DATA* first, tag_DXF_LAYER* layer, Fn fn) {
  if (first == m->firstDXF && m->layerChainHead == first && layer->firstDXF) {
    for (tag_DXF_DATA* c = layer->firstDXF; c; c = c->nextInLayer)
      if (c->layer == layer) fn(c);
    return;
  }
  for (tag_DXF_DATA* c = first; c; c = c->next)
    if (c->layer == layer) fn(c);
}
}  // namespace

void TVexaBase::MakeMultiMaterialObject(tag_DXF_DATA* firstChunk) {
  tag_OBJECT_DATA* m = currentModel;
  Free_shrinkDXF();
  if (!firstChunk || m->demActive) return;
  auto clearCancel = [&] {
    errorCount = 0;
    viewAbort = 0;
    if (m->currentViewer) m->currentViewer->abortRequest = 0;
  };
  clearCancel();

  // Only worth merging when at least two displayed layers hold something to write.
  auto counts = [&](const tag_DXF_DATA* c) {
    const Kind k = Kind_Of(c);
    return k == kMesh || (k == kLines && saveLines) || (k == kCloud && savePointCloud);
  };
  int qualifying = 0;
  tag_DXF_LAYER* firstLayer = nullptr;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    if (!l->display) continue;
    bool takes = false;
    For_Chunks_Of(m, firstChunk, l, [&](tag_DXF_DATA* c) { takes = takes || counts(c); });
    if (!takes) continue;
    if (!qualifying++) firstLayer = l;
  }
  if (qualifying < 2) return;

  // Totals in 64 bits: the merged arrays must stay within the element counts.
  int64_t meshV = 0, meshE = 0, meshF = 0, meshT = 0, meshQ = 0, lineV = 0, lineE = 0, cloudV = 0;
  bool anyMesh = false, anyLines = false, anyCloud = false;
  auto displayed = [](const tag_DXF_DATA* c) { return c->layer && c->layer->display; };
  for (tag_DXF_DATA* c = firstChunk; c; c = c->next) {
    if (!displayed(c)) continue;
    switch (Kind_Of(c)) {
      case kMesh:
        anyMesh = true;
        meshV += c->vertexCount, meshE += c->edgeCount, meshF += c->faceCount;
        meshT += c->triangleCount, meshQ += c->quadCount;
        break;
      case kLines:
        if (saveLines) anyLines = true, lineV += c->vertexCount, lineE += c->edgeCount;
        break;
      case kCloud:
        if (savePointCloud) anyCloud = true, cloudV += c->vertexCount;
        break;
      case kNone:
        break;
    }
  }
  if (!anyMesh && !anyLines && !anyCloud) return;
  constexpr int64_t kMaxCount = INT32_MAX;
  if (meshV > kMaxCount || meshE > kMaxCount || meshF > kMaxCount || lineV > kMaxCount || lineE > kMaxCount ||
      cloudV > kMaxCount)
    return;

  auto meshChunk = [&](const tag_DXF_DATA* c) { return displayed(c) && Kind_Of(c) == kMesh; };
  bool anyTexels = false, anyColours = false;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    anyTexels = anyTexels || l->hasTexels;
    anyColours = anyColours || l->hasVertexColors;
  }
  // Faces of untextured layers must not carry stray coordinates into a
  // textured object.
  const bool uvMarking = uvOut && anyTexels;
  bool anySmoothed = false;
  for (tag_DXF_DATA* c = firstChunk; c; c = c->next)
    if (meshChunk(c) && c->hasNormals) anySmoothed = true;
  for (tag_DXF_DATA* c = firstChunk; c; c = c->next) {
    if (!meshChunk(c)) continue;
    if (uvMarking && !c->layer->hasTexels)
      for (int i = 0; i < c->faceCount; ++i)
        if (tag_CONNECT* f = Get_Connect(c->faces, i))
          for (auto& uv : f->uv) uv[0] = uv[1] = 0;
    if (vertexNormalsOut && anySmoothed && !c->hasNormals) Calculate_Flat_Normals(c);
    if (anyColours && !c->layer->hasVertexColors)
      for (int i = 0; i < c->faceCount; ++i)
        if (tag_CONNECT* f = Get_Connect(c->faces, i))
          for (auto& rgba : f->colors) rgba[0] = rgba[1] = rgba[2] = 0, rgba[3] = 1.0f;
  }

  // Appends the layers' chunks of one kind behind what the merged chunk holds.
  auto merge = [&](tag_DXF_DATA* into, Kind kind) {
    bool firstCopied = false;
    for (tag_DXF_LAYER* l = m->firstLayer; l && errorCount == 0; l = l->next) {
      if (l->display)
        For_Chunks_Of(m, firstChunk, l, [&](tag_DXF_DATA* c) {
          if (errorCount || !c->vertexs) return;
          const bool edges = c->edges != nullptr, faces = c->faces != nullptr;
          if (kind == kMesh ? !(edges && faces) : kind == kLines ? !(edges && !faces) : (edges || faces)) return;
          // The counts were summed from chunks of displayed layers; never run past them.
          if (int64_t(into->vertexCount) + c->vertexCount > into->vertexSize ||
              (kind != kCloud && int64_t(into->edgeCount) + c->edgeCount > into->edgeSize) ||
              (kind == kMesh && int64_t(into->faceCount) + c->faceCount > into->faceSize))
            return;
          if (kind == kMesh && !firstCopied) into->hasNormals = c->hasNormals;
          firstCopied = true;
          const int V = into->vertexCount, E = into->edgeCount, F = into->faceCount;
          const int32_t number = l->outputIndex;
          Do_PET_memcpy(0, c->vertexCount, V, 0, into->vertexs, c->vertexs);
          into->vertexCount += c->vertexCount;
          if (kind == kCloud) {
            for (int i = 0; i < c->vertexCount; ++i)
              if (tag_FVECTOR* p = Get_Vertex(into->vertexs, V + i)) p->mark = number;
            return;
          }
          Do_PET_memcpy(1, c->edgeCount, E, 0, into->edges, c->edges);
          into->edgeCount += c->edgeCount;
          for (int i = 0; i < c->edgeCount; ++i)
            if (tag_EDGE* e = Get_Edge(into->edges, E + i)) {
              e->startVertex += V;
              e->endVertex += V;
              if (kind == kLines) e->surface = number;
            }
          if (kind != kMesh) return;
          Do_PET_memcpy(2, c->faceCount, F, 0, into->faces, c->faces);
          into->faceCount += c->faceCount;
          for (int i = 0; i < c->faceCount; ++i)
            if (tag_CONNECT* f = Get_Connect(into->faces, F + i)) {
              f->surface = number;
              for (int k = 0; k < 3; ++k) f->edges[k] += E, f->verts[k] += V;
              if (f->quadMate != 0)
                f->quadMate += F;
              else
                f->quadPart = 1;  // a lone triangle, also when its chunk was never classified
            }
        });
      CheckCancelAbort();
    }
  };
  auto allocate = [&](Kind kind, int64_t v, int64_t e, int64_t f) -> tag_DXF_DATA* {
    tag_DXF_DATA* c = Alloc_DXF_Data(2, nullptr, firstLayer);
    if (!c) return nullptr;
    c->layer = firstLayer;
    c->vertexCount = int(v);
    Alloc_Vertexs(c);
    if (errorCount == 0 && kind != kCloud) {
      c->edgeCount = int(e);
      Alloc_Edges(c);
    }
    if (errorCount == 0 && kind == kMesh) {
      c->faceCount = int(f);
      c->triangleCount = int(meshT);
      c->quadCount = int(meshQ);
      Alloc_Connects(c);
    }
    if (errorCount) return nullptr;
    c->vertexCount = c->edgeCount = c->faceCount = 0;
    return c;
  };

  if (anyMesh && errorCount == 0) {
    if (tag_DXF_DATA* mesh = allocate(kMesh, meshV, meshE, meshF)) {
      merge(mesh, kMesh);
      if (errorCount == 0) Remove_Duplicates(mesh, 0, 0);
      // Writers that pair quads skip faces not marked as lone or first halves;
      // the sums of chunks classified differently must not hide any face.
      if (errorCount == 0) Check_Quad_Count(mesh);
      if (errorCount == 0 && uvMarking) {
        for (int i = 0; i < mesh->vertexCount; ++i)
          if (tag_FVECTOR* p = Get_Vertex(mesh->vertexs, i)) p->mark = 0;
        int lastNumber = -1;
        tag_DXF_LAYER* lastLayer = nullptr;
        for (int i = 0; i < mesh->faceCount; ++i) {
          tag_CONNECT* f = Get_Connect(mesh->faces, i);
          if (!f) continue;
          if (!lastLayer || f->surface != lastNumber) {
            lastNumber = f->surface;
            lastLayer = nullptr;
            for (tag_DXF_LAYER* l = m->firstLayer; l && !lastLayer; l = l->next)
              if (l->outputIndex == lastNumber) lastLayer = l;
            if (!lastLayer) continue;
          }
          if (!lastLayer->hasTexels) continue;
          for (int k = 0; k < 3; ++k)
            if (tag_FVECTOR* p = Get_Vertex(mesh->vertexs, f->verts[k])) p->mark = 1;
        }
      }
    }
  }
  if (anyLines && errorCount == 0) {
    if (tag_DXF_DATA* lines = allocate(kLines, lineV, lineE, 0)) {
      merge(lines, kLines);
      if (errorCount == 0) Remove_Duplicates(lines, 0, 0);
    }
  }
  if (anyCloud && errorCount == 0) {
    if (tag_DXF_DATA* cloud = allocate(kCloud, cloudV, 0, 0)) merge(cloud, kCloud);
  }
  if (errorCount) {
    Free_shrinkDXF();
    clearCancel();
  }
}
