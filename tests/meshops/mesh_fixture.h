// Meshes built in memory for the mesh-operation tests: named layers, chunks
// from points and corner triples with one edge per vertex pair (edge slot i
// joining corner i and i + 1), and a few measures of the result.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "geometry/geometry_part.h"
#include "layers/layers_part.h"
#include "model/model_fixture.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"

using Point = std::array<double, 3>;
using Tri = std::array<int, 3>;

// An axis-aligned box of 12 triangles, each turned so that the face normal
// (C - A) x (B - A) points outwards.
inline void Box(const Point& lo, const Point& hi, std::vector<Point>* pts, std::vector<Tri>* tris) {
  const int base = int(pts->size());
  for (int i = 0; i < 8; ++i) pts->push_back({i & 1 ? hi[0] : lo[0], i & 2 ? hi[1] : lo[1], i & 4 ? hi[2] : lo[2]});
  // Each side counter-clockwise seen from outside, then reversed for the
  // program's normal convention.
  const int sides[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (auto& q : sides) {
    tris->push_back({base + q[0], base + q[2], base + q[1]});
    tris->push_back({base + q[0], base + q[3], base + q[2]});
  }
}

class MeshTest : public CoreModelTest {
protected:
  tag_DXF_LAYER* Layer(const char* name) {
    my_strcpy(m->dxfCommon.currentLayerName, 80, name);
    tag_DXF_LAYER* l = core->Layers().Find_Layer(0);
    l->used = l->display = 1;
    return l;
  }
  // A mesh chunk at the head of the model's list, with shared edges.
  tag_DXF_DATA* Mesh(tag_DXF_LAYER* l, const std::vector<Point>& pts, const std::vector<Tri>& tris) {
    std::map<std::pair<int, int>, int> edgeOf;
    std::vector<std::pair<int, int>> edges;
    std::vector<std::array<int, 3>> faceEdges;
    for (const Tri& t : tris) {
      std::array<int, 3> fe{};
      for (int k = 0; k < 3; ++k) {
        const int a = t[size_t(k)], b = t[size_t((k + 1) % 3)];
        const auto key = std::minmax(a, b);
        auto it = edgeOf.find(key);
        if (it == edgeOf.end()) {
          it = edgeOf.emplace(key, int(edges.size())).first;
          edges.push_back({a, b});
        }
        fe[size_t(k)] = it->second;
      }
      faceEdges.push_back(fe);
    }
    tag_DXF_DATA* c = core->Storage().Alloc_DXF_Data(1, nullptr, l);
    c->layer = l;
    c->vertexCount = int(pts.size());
    c->edgeCount = int(edges.size());
    c->faceCount = int(tris.size());
    core->Storage().Alloc_Vertexs(c);
    core->Storage().Alloc_Edges(c);
    core->Storage().Alloc_Connects(c);
    for (int i = 0; i < c->vertexCount; ++i) {
      tag_FVECTOR* p = V(c, i);
      p->x = pts[size_t(i)][0], p->y = pts[size_t(i)][1], p->z = pts[size_t(i)][2];
    }
    for (int i = 0; i < c->edgeCount; ++i) {
      Get_Edge(c->edges, i)->startVertex = edges[size_t(i)].first;
      Get_Edge(c->edges, i)->endVertex = edges[size_t(i)].second;
    }
    for (int t = 0; t < c->faceCount; ++t)
      for (int k = 0; k < 3; ++k) {
        F(c, t)->verts[k] = tris[size_t(t)][size_t(k)];
        F(c, t)->edges[k] = faceEdges[size_t(t)][size_t(k)];
      }
    core->Geometry().Calculate_Flat_Normals(c);
    return c;
  }
  // The unit cube of Box as one chunk of its own layer, the chains made.
  tag_DXF_LAYER* Unit_Cube(const char* name = "Cube") {
    std::vector<Point> pts;
    std::vector<Tri> tris;
    Box({0, 0, 0}, {1, 1, 1}, &pts, &tris);
    tag_DXF_LAYER* l = Layer(name);
    Mesh(l, pts, tris);
    core->Storage().Put_firstDXF_In_Layers();
    return l;
  }
  tag_CONNECT* F(tag_DXF_DATA* c, int i) { return Get_Connect(c->faces, i); }
  tag_FVECTOR* V(tag_DXF_DATA* c, int i) { return Get_Vertex(c->vertexs, i); }
  tag_EDGE* E(tag_DXF_DATA* c, int i) { return Get_Edge(c->edges, i); }

  // Every edge of the chunk used by exactly two faces, each way once.
  bool Closed_And_Consistent(tag_DXF_DATA* c) {
    std::map<std::pair<int, int>, int> runs;
    for (int i = 0; i < c->faceCount; ++i)
      for (int k = 0; k < 3; ++k) ++runs[{F(c, i)->verts[k], F(c, i)->verts[(k + 1) % 3]}];
    for (auto& [edge, n] : runs) {
      auto back = runs.find({edge.second, edge.first});
      if (n != 1 || back == runs.end() || back->second != 1) return false;
    }
    return true;
  }
  // Every edge record used by exactly two faces.
  bool Every_Edge_Twice(tag_DXF_DATA* c) {
    std::vector<int> uses(size_t(c->edgeCount), 0);
    for (int i = 0; i < c->faceCount; ++i)
      for (int e : F(c, i)->edges)
        if (e >= 0 && e < c->edgeCount) ++uses[size_t(e)];
    for (int u : uses)
      if (u != 2) return false;
    return c->edgeCount > 0;
  }
  double Area(tag_DXF_DATA* c) {
    double sum = 0;
    for (int i = 0; i < c->faceCount; ++i)
      sum +=
          TGeometryPart::Get_Triangle_Area(V(c, F(c, i)->verts[0]), V(c, F(c, i)->verts[1]), V(c, F(c, i)->verts[2]));
    return sum;
  }
  // The faces as sets of corner positions, rounded, for comparing meshes by position.
  std::multiset<std::vector<long>> Triangle_Set(tag_DXF_DATA* c) {
    std::multiset<std::vector<long>> out;
    for (int i = 0; i < c->faceCount; ++i) {
      std::vector<std::array<long, 3>> corners;
      for (int v : F(c, i)->verts)
        corners.push_back({std::lround(V(c, v)->x * 1e6), std::lround(V(c, v)->y * 1e6), std::lround(V(c, v)->z * 1e6)});
      std::sort(corners.begin(), corners.end());
      std::vector<long> flat;
      for (auto& p : corners) flat.insert(flat.end(), p.begin(), p.end());
      out.insert(flat);
    }
    return out;
  }
  tag_DXF_LAYER* Named(const char* name) {
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
      if (!my_stricmp(l->name, name)) return l;
    return nullptr;
  }
  tag_DXF_DATA* First_Chunk_Of(tag_DXF_LAYER* l) {
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
      if (c->layer == l) return c;
    return nullptr;
  }
};
