// The faces of a traced picture's outlines. Nearly all of a photograph's
// outlines are quadrilaterals, hundreds of thousands of them: each is
// divided by the polygon builder's own steps (its boundary edges, then the
// quad's diagonal and two triangles) in work arrays set up once, and the
// faced outline takes the records the builder's chunk copy would give it.
// Any other outline goes through Divide_Polygon as it stands.
#include "extrude/bitmap_trace.h"

#include <cmath>

#include "app/vexabase.h"
#include "edit/edit_part.h"
#include "geometry/geometry_part.h"
#include "model/paged.h"
#include "model/paged_at.h"
#include "model/storage_part.h"
#include "view/view_part.h"

namespace {
constexpr int kQuad = 4, kQuadEdges = 5, kQuadFaces = 2;

bool Same_Place(const tag_POYNT& a, const tag_POYNT& b) {
  return std::fabs(a.x - b.x) <= 1e-12 && std::fabs(a.y - b.y) <= 1e-12 && std::fabs(a.z - b.z) <= 1e-12;
}
}  // namespace

TOutlineFaces::TOutlineFaces(TVexaBase& v) : v_(v) {}

TOutlineFaces::~TOutlineFaces() { Release(); }

bool TOutlineFaces::Ready() {
  if (ready_) return true;
  tag_OBJECT_DATA* m = v_.currentModel;
  // The sizes the builder gives one polygon of four corners.
  keptLws_ = m->lws;
  m->lws = {};
  m->lws.maxPoints = kQuad, m->lws.maxEdges = kQuadEdges, m->lws.maxFaces = kQuadFaces;
  v_.Storage().Alloc_LW_Special();
  m->polyVertexCount = kQuad;
  v_.Storage().Alloc_polyVertexs();
  m->pfVertexCount = kQuad, m->pfEdgeCount = kQuadEdges, m->pfFaceCount = kQuadFaces;
  v_.Storage().Alloc_PF_Vertexs();
  v_.Storage().Alloc_PF_Edges();
  v_.Storage().Alloc_PF_Connects();
  ready_ = true;
  if (v_.errorCount || !m->lws.vv || !m->polyVertexs || !m->pfVertices || !m->pfEdges || !m->pfFaces) {
    Release();
    return false;
  }
  polygon_ = {};
  polygon_.points = points_;
  polygon_.pointCount = kQuad;
  for (uint32_t i = 0; i < kQuad; ++i) points_[i] = i;
  return true;
}

void TOutlineFaces::Release() {
  if (!ready_) return;
  tag_OBJECT_DATA* m = v_.currentModel;
  v_.Storage().Clear_PF_Data();
  v_.Storage().Free_polyVertexs();
  v_.Storage().Free_LW_Special();
  m->lws = keptLws_;
  ready_ = false;
}

void TOutlineFaces::Face(tag_DXF_DATA* chunk) {
  if (!chunk || chunk->faces || chunk->faceCount > 0) return;
  if (chunk->vertexCount == kQuad && Face_Quad(chunk)) return;
  // The builder's own set-up, which uses the same work arrays.
  Release();
  v_.Edit().Divide_Polygon(chunk);
}

bool TOutlineFaces::Face_Quad(tag_DXF_DATA* chunk) {
  if (!chunk->vertexs || v_.errorCount || v_.viewAbort || !Ready()) return false;
  tag_OBJECT_DATA* m = v_.currentModel;
  const auto In = Paged_At<tag_FVECTORS>{chunk->vertexs, chunk->vertexCount}.Now();
  for (int i = 0; i < kQuad; ++i) m->polyVertexs[i] = {In(i)->x, In(i)->y, In(i)->z};
  // Coincident neighbours make the builder drop a corner: not a quad then.
  for (int i = 1; i < kQuad; ++i)
    if (Same_Place(m->polyVertexs[i], m->polyVertexs[i - 1])) return false;
  // The work arrays as fresh ones: the corners' places, nothing else.
  const auto V = Paged_At<tag_FVECTORS>{m->pfVertices, m->pfVertexCount}.Now();
  const auto E = Paged_At<tag_EDGES>{m->pfEdges, m->pfEdgeCount}.Now();
  const auto F = Paged_At<tag_CONNECTS>{m->pfFaces, m->pfFaceCount}.Now();
  for (int i = 0; i < kQuad; ++i) {
    *V(i) = tag_FVECTOR{};
    V(i)->x = m->polyVertexs[i].x, V(i)->y = m->polyVertexs[i].y, V(i)->z = m->polyVertexs[i].z;
  }
  for (int i = 0; i < kQuadEdges; ++i) *E(i) = tag_EDGE{};
  for (int i = 0; i < kQuadFaces; ++i) *F(i) = tag_CONNECT{};
  m->runEdgeCount = m->runFaceCount = 0;
  const int edges = v_.Geometry().Examine_LW_Surface(&polygon_, 0);
  // A quad the builder could not divide takes its own way.
  if (v_.errorCount || edges != kQuadEdges || m->runFaceCount != kQuadFaces) return false;

  // As the copy into a chunk numbers them: every corner, edge and face is
  // used, in order, and each new record holds only what the copy takes.
  tag_FVECTORS* vs = v_.Storage().Alloc_Vertex_Array(kQuad);
  tag_EDGES* es = vs ? v_.Storage().Alloc_Edge_Array(kQuadEdges) : nullptr;
  tag_CONNECTS* fs = es ? v_.Storage().Alloc_Connect_Array(kQuadFaces) : nullptr;
  if (!fs) {
    v_.Storage().Free_Vertex_Array(vs);
    v_.Storage().Free_Edge_Array(es);
    return false;
  }
  for (int i = 0; i < kQuad; ++i) {
    tag_FVECTOR* to = Get_Vertex(vs, i);
    to->x = V(i)->x, to->y = V(i)->y, to->z = V(i)->z;
  }
  for (int i = 0; i < kQuadEdges; ++i) {
    tag_EDGE* to = Get_Edge(es, i);
    to->startVertex = E(i)->startVertex, to->endVertex = E(i)->endVertex;
  }
  for (int i = 0; i < kQuadFaces; ++i) {
    const tag_CONNECT* f = F(i);
    tag_CONNECT* to = Get_Connect(fs, i);
    for (int k = 0; k < 3; ++k) to->edges[k] = f->edges[k], to->verts[k] = f->verts[k];
    to->quadPart = f->quadPart;
    to->quadMate = f->quadMate;
    to->tag = f->tag;
  }
  v_.Storage().Free_Vertexs(chunk);
  v_.Storage().Free_Edges(chunk);
  chunk->entityType = 0;
  chunk->vertexs = vs, chunk->vertexCount = chunk->vertexSize = kQuad;
  chunk->edges = es, chunk->edgeCount = chunk->edgeSize = kQuadEdges;
  chunk->faces = fs, chunk->faceCount = chunk->faceSize = kQuadFaces;
  chunk->triangleCount = chunk->quadCount = 0;
  if (chunk->layer) chunk->layer->used = 1;
  v_.View().aka_Set_Surface_Maximums(chunk);
  v_.View().aka_Arrange_Surface(chunk);
  return true;
}
