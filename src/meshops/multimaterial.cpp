// One object of several materials for the writers: the displayed layers'
// chunks merged into the temporary chunk list, each face, edge and cloud
// point carrying the output number of the layer it came from.
#include <cstdint>

#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "geometry/geometry_part.h"
#include "meshops/meshops_part.h"
#include "model/layer_chains.h"
#include "model/model_part.h"
#include "model/paged.h"
#include "model/storage_part.h"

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

// The layer's chunks in the list from `first`.
template <class Fn>
void For_Chunks_Of(tag_OBJECT_DATA* m, tag_DXF_DATA* first, tag_DXF_LAYER* layer, Fn fn) {
  For_Layer_Chunks_In(m, first, layer, fn);
}
}  // namespace

namespace {
// What the displayed layers hold, summed in 64 bits: the merged arrays must
// stay within the element counts.
struct Merge_Totals {
  int64_t meshV = 0, meshE = 0, meshF = 0, meshT = 0, meshQ = 0, lineV = 0, lineE = 0, cloudV = 0;
  bool anyMesh = false, anyLines = false, anyCloud = false;
  bool Too_Large() const {
    constexpr int64_t kMaxCount = INT32_MAX;
    return meshV > kMaxCount || meshE > kMaxCount || meshF > kMaxCount || lineV > kMaxCount || lineE > kMaxCount ||
           cloudV > kMaxCount;
  }
};

bool Merge_Displayed(const tag_DXF_DATA* c) { return c->layer && c->layer->display; }

Merge_Totals Sum_Merge_Totals(const TVexaBase& core, tag_DXF_DATA* firstChunk) {
  Merge_Totals t;
  for (tag_DXF_DATA* c = firstChunk; c; c = c->next) {
    if (!Merge_Displayed(c)) continue;
    switch (Kind_Of(c)) {
      case kMesh:
        t.anyMesh = true;
        t.meshV += c->vertexCount, t.meshE += c->edgeCount, t.meshF += c->faceCount;
        t.meshT += c->triangleCount, t.meshQ += c->quadCount;
        break;
      case kLines:
        if (core.set.out.saveLines) t.anyLines = true, t.lineV += c->vertexCount, t.lineE += c->edgeCount;
        break;
      case kCloud:
        if (core.set.out.savePointCloud) t.anyCloud = true, t.cloudV += c->vertexCount;
        break;
      case kNone:
        break;
    }
  }
  return t;
}

// Makes the mesh chunks agree before they are merged: faces of untextured
// layers must not carry stray coordinates into a textured object, chunks
// without normals get flat ones when others have theirs, and faces of
// layers without vertex colours get plain ones.
void Even_Out_Merged_Faces(TVexaBase& core, tag_DXF_DATA* firstChunk, bool uvMarking, bool anyColours) {
  auto meshChunk = [&](const tag_DXF_DATA* c) { return Merge_Displayed(c) && Kind_Of(c) == kMesh; };
  bool anySmoothed = false;
  for (tag_DXF_DATA* c = firstChunk; c; c = c->next)
    if (meshChunk(c) && c->hasNormals) anySmoothed = true;
  for (tag_DXF_DATA* c = firstChunk; c; c = c->next) {
    if (!meshChunk(c)) continue;
    if (uvMarking && !c->layer->hasTexels && Has_Face_Extras(c->faces))
      for (int i = 0; i < c->faceCount; ++i)
        if (tag_FACE_CORNERS* x = Face_Extra_Set(c->faces, i))
          for (auto& uv : x->uv) uv[0] = uv[1] = 0;
    if (core.set.out.vertexNormalsOut && anySmoothed && !c->hasNormals) core.Geometry().Calculate_Flat_Normals(c);
    if (anyColours && !c->layer->hasVertexColors)
      for (int i = 0; i < c->faceCount; ++i)
        if (tag_FACE_COLOURS* x = Face_Colours_Set(c->faces, i))
          for (auto& rgba : *x) rgba[0] = rgba[1] = rgba[2] = 0, rgba[3] = 1.0f;
  }
}

// Appends the displayed layers' chunks of one kind behind what the merged
// chunk holds, each element numbered with its layer's output number.
void Merge_Chunks_Of_Kind(TVexaBase& core, tag_DXF_DATA* firstChunk, tag_DXF_DATA* into, Kind kind) {
  tag_OBJECT_DATA* m = core.currentModel;
  bool firstCopied = false;
  for (tag_DXF_LAYER* l = m->firstLayer; l && core.errorCount == 0; l = l->next) {
    if (l->display)
      For_Chunks_Of(m, firstChunk, l, [&](tag_DXF_DATA* c) {
        if (core.errorCount || !c->vertexs) return;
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
        core.Storage().Do_PET_memcpy(0, c->vertexCount, V, 0, into->vertexs, c->vertexs);
        into->vertexCount += c->vertexCount;
        if (kind == kCloud) {
          for (int i = 0; i < c->vertexCount; ++i)
            if (tag_FVECTOR* p = Get_Vertex(into->vertexs, V + i)) p->mark = number;
          return;
        }
        core.Storage().Do_PET_memcpy(1, c->edgeCount, E, 0, into->edges, c->edges);
        into->edgeCount += c->edgeCount;
        for (int i = 0; i < c->edgeCount; ++i)
          if (tag_EDGE* e = Get_Edge(into->edges, E + i)) {
            e->startVertex += V;
            e->endVertex += V;
            if (kind == kLines) e->surface = number;
          }
        if (kind != kMesh) return;
        core.Storage().Do_PET_memcpy(2, c->faceCount, F, 0, into->faces, c->faces);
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
    core.Model().CheckCancelAbort();
  }
}

// An empty merged chunk of the temporary list with room for the totals.
tag_DXF_DATA* Allocate_Merged(TVexaBase& core, tag_DXF_LAYER* firstLayer, Kind kind, int64_t v, int64_t e, int64_t f,
                              const Merge_Totals& t) {
  tag_DXF_DATA* c = core.Storage().Alloc_DXF_Data(kShrinkChunks, nullptr, firstLayer);
  if (!c) return nullptr;
  c->layer = firstLayer;
  c->vertexCount = int(v);
  core.Storage().Alloc_Vertexs(c);
  if (core.errorCount == 0 && kind != kCloud) {
    c->edgeCount = int(e);
    core.Storage().Alloc_Edges(c);
  }
  if (core.errorCount == 0 && kind == kMesh) {
    c->faceCount = int(f);
    c->triangleCount = int(t.meshT);
    c->quadCount = int(t.meshQ);
    core.Storage().Alloc_Connects(c);
  }
  if (core.errorCount) return nullptr;
  c->vertexCount = c->edgeCount = c->faceCount = 0;
  return c;
}

// Only the corners of faces from textured layers keep texture marks.
void Mark_Textured_Corners(TVexaBase& core, tag_DXF_DATA* mesh) {
  tag_OBJECT_DATA* m = core.currentModel;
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
}  // namespace

void TMeshopsPart::MakeMultiMaterialObject(tag_DXF_DATA* firstChunk) {
  tag_OBJECT_DATA* m = core.currentModel;
  core.Model().Free_shrinkDXF();
  if (!firstChunk || m->demActive) return;
  auto clearCancel = [&] {
    core.errorCount = 0;
    core.viewAbort = 0;
    if (m->currentViewer) m->currentViewer->abortRequest = 0;
  };
  clearCancel();

  // Only worth merging when at least two displayed layers hold something to write.
  auto counts = [&](const tag_DXF_DATA* c) {
    const Kind k = Kind_Of(c);
    return k == kMesh || (k == kLines && core.set.out.saveLines) || (k == kCloud && core.set.out.savePointCloud);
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

  const Merge_Totals t = Sum_Merge_Totals(core, firstChunk);
  if (!t.anyMesh && !t.anyLines && !t.anyCloud) return;
  if (t.Too_Large()) return;

  bool anyTexels = false, anyColours = false;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    anyTexels = anyTexels || l->hasTexels;
    anyColours = anyColours || l->hasVertexColors;
  }
  const bool uvMarking = core.set.out.uvOut && anyTexels;
  Even_Out_Merged_Faces(core, firstChunk, uvMarking, anyColours);

  if (t.anyMesh && core.errorCount == 0) {
    if (tag_DXF_DATA* mesh = Allocate_Merged(core, firstLayer, kMesh, t.meshV, t.meshE, t.meshF, t)) {
      Merge_Chunks_Of_Kind(core, firstChunk, mesh, kMesh);
      if (core.errorCount == 0) core.Geometry().Remove_Duplicates(mesh, kWeldExact, kKeepFreeEdges);
      // Writers that pair quads skip faces not marked as lone or first halves;
      // the sums of chunks classified differently must not hide any face.
      if (core.errorCount == 0) core.Storage().Check_Quad_Count(mesh);
      if (core.errorCount == 0 && uvMarking) Mark_Textured_Corners(core, mesh);
    }
  }
  if (t.anyLines && core.errorCount == 0) {
    if (tag_DXF_DATA* lines = Allocate_Merged(core, firstLayer, kLines, t.lineV, t.lineE, 0, t)) {
      Merge_Chunks_Of_Kind(core, firstChunk, lines, kLines);
      if (core.errorCount == 0) core.Geometry().Remove_Duplicates(lines, kWeldExact, kKeepFreeEdges);
    }
  }
  if (t.anyCloud && core.errorCount == 0) {
    if (tag_DXF_DATA* cloud = Allocate_Merged(core, firstLayer, kCloud, t.cloudV, 0, 0, t))
      Merge_Chunks_Of_Kind(core, firstChunk, cloud, kCloud);
  }
  if (core.errorCount) {
    core.Model().Free_shrinkDXF();
    clearCancel();
  }
}
