// Small models built in memory the way readers build them.
#pragma once

#include <array>
#include <vector>

#include "app/vexabase.h"
#include "layers/layers_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"

struct ChunkSpec {
  std::vector<std::array<double, 3>> points;
  std::vector<std::array<int, 3>> faces;
  std::vector<std::array<int, 2>> edges;
  std::vector<std::array<int, 2>> quads;  // pairs of face indexes: first half, second half
};

// The name must be in currentLayerName before Find_Layer runs, since that call is given no name.
inline tag_DXF_LAYER* Add_Layer(TVexaBase& v, const char* name) {
  my_strcpy(v.currentModel->dxfCommon.currentLayerName, sizeof v.currentModel->dxfCommon.currentLayerName, name);
  tag_DXF_LAYER* l = v.Layers().Find_Layer(0);
  l->used = 1;
  l->display = 1;
  my_strcpy(l->outName, sizeof l->outName, name);
  return l;
}

// Each count is stored before its Alloc call, which receives just the chunk and so has to take the
// size from it.
inline tag_DXF_DATA* Add_Chunk(TVexaBase& v, tag_DXF_LAYER* layer, const ChunkSpec& s) {
  tag_DXF_DATA* c = v.Storage().Alloc_DXF_Data(1, nullptr, layer);
  c->layer = layer;
  c->vertexCount = int(s.points.size());
  v.Storage().Alloc_Vertexs(c);
  for (size_t i = 0; i < s.points.size(); ++i) {
    tag_FVECTOR* p = Get_Vertex(c->vertexs, int(i));
    p->x = s.points[i][0];
    p->y = s.points[i][1];
    p->z = s.points[i][2];
  }
  c->faceCount = int(s.faces.size());
  v.Storage().Alloc_Connects(c);
  for (size_t i = 0; i < s.faces.size(); ++i) {
    tag_CONNECT* f = Get_Connect(c->faces, int(i));
    for (int k = 0; k < 3; ++k) f->verts[k] = s.faces[i][size_t(k)];
    // Triangles and first halves both carry 1. This loop writes every face, so the quads must be
    // marked after it or their 2 would be lost.
    f->quadPart = 1;
    f->owner = layer;
  }
  for (auto q : s.quads) {
    // Mates are stored as face index plus one: the pair {0, 1} gives face 0 the mate 2 and face 1
    // the mate 1.
    Get_Connect(c->faces, q[0])->quadMate = q[1] + 1;
    Get_Connect(c->faces, q[1])->quadMate = q[0] + 1;
    Get_Connect(c->faces, q[1])->quadPart = 2;
    // Counts pairs, not faces, so layer B ends with a faceCount of 2 and a quadCount of 1. Its
    // halves still count as separate faces.
    ++c->quadCount;
  }
  c->edgeCount = int(s.edges.size());
  v.Storage().Alloc_Edges(c);
  for (size_t i = 0; i < s.edges.size(); ++i) {
    tag_EDGE* e = Get_Edge(c->edges, int(i));
    e->startVertex = s.edges[i][0];
    e->endVertex = s.edges[i][1];
  }
  return c;
}

// Three layers: A a triangle, B a quad (two halves a b c / c d a), C a line.
inline void Build_Three_Layer_Model(TVexaBase& v) {
  Add_Chunk(v, Add_Layer(v, "A"), {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}, {}, {}});
  Add_Chunk(v, Add_Layer(v, "B"), {{{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}, {{0, 1, 2}, {2, 3, 0}}, {}, {{0, 1}}});
  Add_Chunk(v, Add_Layer(v, "C"), {{{0, 0, 2}, {1, 0, 2}}, {}, {{0, 1}}, {}});
}
