// Mesh extrusion: an open surface becomes a closed solid, a copy of it put
// below and side walls built along its boundary.
#include <algorithm>
#include <cfloat>

#include "app/vexabase.h"
#include "geometry/geometry_part.h"
#include "meshops/meshops_part.h"
#include "model/paged.h"
#include "model/storage_part.h"

void TMeshopsPart::Find_Boundary_Edges(tag_DXF_DATA* chunk, int* boundaryVertexCount, int* boundaryEdgeCount,
                                       const TToolStatus& status) {
  if (!boundaryVertexCount || !boundaryEdgeCount) return;
  *boundaryVertexCount = *boundaryEdgeCount = 0;
  if (!chunk || !chunk->vertexs || !chunk->edges || !chunk->faces) return;
  status("Find Boundary Edges");
  for (int i = 0; i < chunk->vertexCount; ++i) {
    tag_FVECTOR* v = Get_Vertex(chunk->vertexs, i);
    v->work = i, v->mark = 0;
  }
  for (int i = 0; i < chunk->edgeCount; ++i) {
    tag_EDGE* e = Get_Edge(chunk->edges, i);
    e->work = i, e->mark = 0;
  }
  for (int i = 0; i < chunk->faceCount; ++i) {
    tag_CONNECT* f = Get_Connect(chunk->faces, i);
    f->work = i;
    for (int e : f->edges)
      if (e >= 0 && e < chunk->edgeCount) {
        tag_EDGE* edge = Get_Edge(chunk->edges, e);
        if (edge->mark < 255) ++edge->mark;
      }
  }
  int B = 0, BV = 0;
  for (int i = 0; i < chunk->edgeCount; ++i) {
    tag_EDGE* e = Get_Edge(chunk->edges, i);
    e->mark = e->mark == 1 ? 1 : 0;
    if (!e->mark) continue;
    ++B;
    for (int v : {e->startVertex, e->endVertex})
      if (v >= 0 && v < chunk->vertexCount) Get_Vertex(chunk->vertexs, v)->mark = 1;
  }
  for (int i = 0; i < chunk->vertexCount; ++i) BV += Get_Vertex(chunk->vertexs, i)->mark == 1;
  *boundaryVertexCount = BV;
  *boundaryEdgeCount = B;
  status(nullptr);
}

void TMeshopsPart::Setup_extrudeStlDXF(tag_DXF_DATA* solid, tag_DXF_DATA* source, int boundaryVertexCount,
                                    int boundaryEdgeCount) {
  if (!solid || !source || solid->vertexs || solid->edges || solid->faces || !source->vertexs || !source->edges ||
      !source->faces)
    return;
  const int64_t V = 2 * int64_t(source->vertexCount);
  const int64_t E = boundaryVertexCount + 2 * int64_t(source->edgeCount) + boundaryEdgeCount;
  const int64_t F = 2 * int64_t(source->faceCount) + 2 * int64_t(boundaryEdgeCount);
  if (V > INT32_MAX || E > INT32_MAX || F > INT32_MAX) {
    ++core.errorCount;
    return;
  }
  solid->vertexCount = int(V), solid->edgeCount = int(E), solid->faceCount = int(F);
  solid->triangleCount = solid->quadCount = 0;
  core.Storage().Alloc_Vertexs(solid);
  if (!core.errorCount) core.Storage().Alloc_Edges(solid);
  if (!core.errorCount) core.Storage().Alloc_Connects(solid);
  if (core.errorCount) return;
  for (int i = 0; i < solid->vertexCount; ++i) Get_Vertex(solid->vertexs, i)->work = i;
  for (int i = 0; i < solid->edgeCount; ++i) Get_Edge(solid->edges, i)->work = i;
}

void TMeshopsPart::Set_Edges_Faces_extrudeStlDXF(tag_DXF_DATA* solid, tag_DXF_DATA* source, int boundaryVertexCount,
                                                 const TToolStatus& status) {
  if (!solid || !source || !solid->vertexs || !solid->edges || !solid->faces || !source->vertexs ||
      !source->edges || !source->faces)
    return;
  const int V = source->vertexCount, E = source->edgeCount, F = source->faceCount;
  auto edge = [&](int i, int from, int to) {
    if (i < 0 || i >= solid->edgeCount) return;
    tag_EDGE* e = Get_Edge(solid->edges, i);
    e->work = i, e->startVertex = from, e->endVertex = to;
  };
  auto face = [&](int i) { return i >= 0 && i < solid->faceCount ? Get_Connect(solid->faces, i) : nullptr; };
  for (int i = 0; i < E; ++i) {
    const tag_EDGE* e = Get_Edge(source->edges, i);
    edge(i, e->startVertex, e->endVertex);
    edge(E + i, e->startVertex + V, e->endVertex + V);
  }
  const bool sourceUV = Has_Face_Extras(source->faces);
  for (int i = 0; i < F; ++i) {
    const tag_CONNECT* f = Get_Connect(source->faces, i);
    for (int b = 0; b < 2; ++b) {
      tag_CONNECT* g = face(b * F + i);
      if (!g) continue;
      for (int k = 0; k < 3; ++k) {
        g->verts[k] = f->verts[k] + b * V;
        g->edges[k] = f->edges[k] + b * E;
      }
      g->uvFlag = f->uvFlag;
      // The new faces' values are zero already.
      if (f->uvFlag && sourceUV)
        if (tag_FACE_CORNERS* x = Face_Extra_Set(solid->faces, b * F + i)) {
          const tag_FACE_EXTRA& from = Face_Extra(source->faces, i);
          for (int k = 0; k < 3; ++k) x->uv[k][0] = from.uv[k][0], x->uv[k][1] = from.uv[k][1];
        }
    }
  }
  // Vertical edges: the boundary vertices keep their edge's index in their tag word.
  int vertical = 2 * E;
  for (int i = 0; i < V; ++i) {
    tag_FVECTOR* v = Get_Vertex(source->vertexs, i);
    if (!v->mark) continue;
    v->mark = vertical;
    edge(vertical, v->work, v->work + V);
    ++vertical;
  }
  int diagonal = 2 * E + boundaryVertexCount, side = 2 * F;
  for (int k = 0; k < E; ++k) {
    const tag_EDGE* e = Get_Edge(source->edges, k);
    if (!e->mark) continue;
    const int p = e->startVertex, q = e->endVertex;
    if (p < 0 || q < 0 || p >= V || q >= V) continue;
    const int vp = Get_Vertex(source->vertexs, p)->mark, vq = Get_Vertex(source->vertexs, q)->mark;
    const int d = diagonal++;
    edge(d, q, p + V);
    if (tag_CONNECT* g = face(side++)) {
      g->verts[0] = p, g->verts[1] = q, g->verts[2] = p + V;
      g->edges[0] = k, g->edges[1] = d, g->edges[2] = vp;
    }
    if (tag_CONNECT* g = face(side++)) {
      g->verts[0] = q, g->verts[1] = q + V, g->verts[2] = p + V;
      g->edges[0] = vq, g->edges[1] = k + E, g->edges[2] = d;
    }
  }
  core.Geometry().Remove_Duplicates(solid, kWeldExact, kKeepFreeEdges);
  Align_Surfaces(solid, 0, 0, status);
  status(nullptr);
}

void TMeshopsPart::Do_Extrude_Mesh(tag_DXF_DATA* chunk, int addBase, double thickness, int addUV,
                                   int bottomFromVertices, const TToolStatus& status) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (addBase && thickness > 0 && core.errorCount == 0 && chunk && chunk->faces && chunk->faceCount > 0) {
    tag_DXF_DATA* solid = core.Storage().Alloc_DXF_Data(kModelChunks, nullptr, chunk->layer);
    int BV = 0, B = 0;
    if (solid) {
      solid->layer = chunk->layer;
      Find_Boundary_Edges(chunk, &BV, &B, status);
      if (!core.errorCount) Setup_extrudeStlDXF(solid, chunk, BV, B);
    }
    if (!core.errorCount && solid) {
      double lowest = DBL_MAX;
      for (int i = 0; i < chunk->vertexCount; ++i) lowest = std::min(lowest, Get_Vertex(chunk->vertexs, i)->z);
      const double base = lowest - thickness;
      const int V = chunk->vertexCount;
      // The surface's texture places go to both copies of a vertex.
      const bool places = Has_Vertex_Aux(chunk->vertexs);
      for (int i = 0; i < V && !core.errorCount; ++i) {
        const tag_FVECTOR* v = Get_Vertex(chunk->vertexs, i);
        const tag_VERTEX_AUX x = Vertex_Aux(chunk->vertexs, i);
        tag_FVECTOR* top = Get_Vertex(solid->vertexs, i);
        tag_FVECTOR* bottom = Get_Vertex(solid->vertexs, V + i);
        top->x = bottom->x = v->x;
        top->y = bottom->y = v->y;
        top->z = v->z;
        bottom->z = bottomFromVertices ? x.v[2] : base;
        if (!places) continue;
        for (int w : {i, V + i})
          if (double* t = Vertex_Aux_Set(solid->vertexs, w)) t[0] = x.v[0], t[1] = x.v[1];
      }
      Set_Edges_Faces_extrudeStlDXF(solid, chunk, BV, status);
    }
    if (!core.errorCount) {
      m->firstDXF = core.Storage().Free_One_DXF_Data(chunk, m->firstDXF);
      Triangles_To_QuadFaces(0, nullptr);
    } else if (solid) {
      // An incomplete solid never stays beside the surface it came from.
      m->firstDXF = core.Storage().Free_One_DXF_Data(solid, m->firstDXF);
      return;
    }
  }
  if (core.errorCount || !m->firstDXF || m->firstDXF->next) return;
  tag_DXF_DATA* only = m->firstDXF;
  if (addUV && only->faces && only->faceCount > 0)
    for (int i = 0; i < only->faceCount; ++i) {
      tag_CONNECT* f = Get_Connect(only->faces, i);
      f->uvFlag = 1;
      tag_FACE_CORNERS* x = Face_Extra_Set(only->faces, i);
      for (int k = 0; x && k < 3; ++k) {
        const int vi = f->verts[k];
        const tag_FVECTOR* v = vi >= 0 && vi < only->vertexCount ? Get_Vertex(only->vertexs, vi) : nullptr;
        const tag_VERTEX_AUX place = Vertex_Aux(only->vertexs, vi);
        if (v) x->uv[k][0] = float(place.v[0]), x->uv[k][1] = float(place.v[1]);
      }
    }
  // The places are used up: the vertices keep none.
  Drop_Vertex_Aux(only->vertexs);
}
