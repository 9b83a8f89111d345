/*
 * Divides a reader's polygons into the triangles of one chunk by lending the chunk's arrays to the
 * model's poly-face work data. Divide_Chunk_Polygons adds up the sizes, allocates, then lets a
 * divider split one polygon after another, with a running edge index carried through. The run
 * borrows the model's lws, polyVertexs and poly-face data and the importer's file kind, so nothing
 * else may use them until the divider is finished and destroyed; only then are the lone triangles
 * settled.
 */
#include "geometry/polygon_chunk.h"

#include <algorithm>

#include "app/vexabase.h"
#include "geometry/geometry_part.h"
#include "model/paged.h"
#include "model/storage_part.h"

bool Alloc_Divided_Chunk(TVexaBase& v, tag_DXF_DATA* chunk, const TDivideSize& size) {
  if (!size.Fits()) return false;
  chunk->edgeCount = int(size.edges);
  chunk->faceCount = int(size.faces);
  v.Storage().Alloc_Edges(chunk);
  v.Storage().Alloc_Connects(chunk);
  return chunk->edges && chunk->faces;
}

void Settle_Lone_Triangles(TVexaBase& v, tag_DXF_DATA* chunk) {
  for (int i = 0; chunk->faces && i < chunk->faceCount; ++i) {
    tag_CONNECT* f = Get_Connect(chunk->faces, i);
    if (f->quadPart == 0) f->quadPart = 1, f->quadMate = 0;
  }
  v.Storage().Check_Quad_Count(chunk);
}

TPolygonDivider::TPolygonDivider(TVexaBase& v, tag_DXF_DATA* chunk, int largest, int fileKind,
                                 const std::function<tag_POYNT(int)>& point, bool trianglesOnly)
    : v_(v), chunk_(chunk), fileKind_(fileKind) {
  tag_OBJECT_DATA* m = v.currentModel;
  if (chunk->vertexCount <= 0) return;
  // A triangle is taken as it stands: only larger polygons read the points.
  if (!trianglesOnly) {
    m->polyVertexCount = chunk->vertexCount;
    v.Storage().Alloc_polyVertexs();
    if (!m->polyVertexs) return;
    for (int i = 0; i < chunk->vertexCount; ++i) m->polyVertexs[i] = point(i);
  }
  // From here the destructor has something to undo; lent_ marks the later stage at which the chunk
  // has to be returned too.
  copied_ = true;
  tag_LW_SPECIAL& lws = m->lws;
  keptLws_ = lws;
  lws = {};
  lws.maxPoints = largest;
  // Room for one polygon at its largest: six corners give 14 edges and 4 triangles.
  lws.maxEdges = 2 * largest + 2;
  lws.maxFaces = largest - 2;
  v.Storage().Alloc_LW_Special();
  if (!v.errorCount) polygon_.points = v.Storage().Alloc_lwc_Points32(largest);
  if (v.errorCount || !polygon_.points) return;
  keptKind_ = v.importFileKind;
  if (fileKind_ >= 0) v.importFileKind = fileKind_;
  v.Storage().Clear_PF_Data();
  v.Geometry().Lend_Chunk_To_pfData(chunk);
  m->runEdgeCount = m->runFaceCount = 0;
  quadsBefore_ = v.Geometry().quadsDivided;
  lent_ = true;
}

int TPolygonDivider::Divide() {
  const int firstFace = v_.currentModel->runFaceCount;
  e_ = v_.Geometry().Examine_LW_Surface(&polygon_, e_);
  return firstFace;
}

void TPolygonDivider::Divide_Loops() {
  e_ = v_.Geometry().Divide_LW_Surface(&polygon_, polygon_.pointCount, 2);
}

bool TPolygonDivider::Finish(bool checkDuplicates, const char* layerName) {
  if (!lent_) return false;
  tag_OBJECT_DATA* m = v_.currentModel;
  // The counts were sized for the worst case and are cut to what was made before the arrays are
  // examined or returned.
  m->pfEdgeCount = std::min(e_, m->pfEdgeCount);
  m->pfFaceCount = m->runFaceCount;
  if (!v_.errorCount) v_.Geometry().Turn_Folded_Quads(0, quadsBefore_);
  if (checkDuplicates && !v_.errorCount) v_.Geometry().Check_PF_Duplicates(1, kWeldExact, layerName);
  v_.Geometry().Return_pfData_To_Chunk(chunk_);
  v_.importFileKind = keptKind_;
  lent_ = false;
  return !v_.errorCount;
}

TPolygonDivider::~TPolygonDivider() {
  if (!copied_) return;
  if (lent_) Finish();
  v_.Storage().Free_lwc_Points32(polygon_.points);
  // Frees the arrays of this run's lws, so it has to come before the kept record is put back over
  // it.
  v_.Storage().Free_LW_Special();
  v_.currentModel->lws = keptLws_;
  v_.Storage().Free_polyVertexs();
}

bool Divide_Chunk_Polygons(TVexaBase& v, tag_DXF_DATA* chunk, int fileKind, const std::function<tag_POYNT(int)>& point,
                           const TChunkPolygons& polygons, bool checkDuplicates, const char* layerName) {
  TDivideSize size;
  int64_t most = 0;
  for (int64_t i = 0; i < polygons.count; ++i) {
    const int64_t corners = polygons.corners(i);
    size.Add(corners);
    most = std::max(most, corners);
  }
  if (!Alloc_Divided_Chunk(v, chunk, size)) return false;
  bool ok = false;
  {
    TPolygonDivider divider(v, chunk, size.largest, fileKind, point, most <= 3);
    if (!divider.Has_Points()) return false;
    if (divider.Ready()) {
      tag_LW_COMMON& polygon = divider.Polygon();
      for (int64_t i = 0; i < polygons.count && !v.errorCount; ++i) {
        polygons.fill(i, polygon);
        const int first = divider.Divide();
        if (polygons.made) polygons.made(i, first);
      }
      ok = divider.Finish(checkDuplicates, layerName);
    }
  }
  // The divider is gone by now and the chunk has its arrays back.
  Settle_Lone_Triangles(v, chunk);
  return ok;
}
