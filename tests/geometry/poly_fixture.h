// A core object with helpers that fill the poly-face work arrays the way a
// polygon reader does, and read back what the builder made.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/geometry_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "support/core_test.h"

class PolyTest : public CoreTest {
public:
  // Helpers outside the fixture fill and read the work arrays too.
  using CoreTest::core;
  using CoreTest::m;

  void TearDown() override {
    core->Storage().Free_LW_Special();
    core->Storage().Clear_PF_Data();
    CoreTest::TearDown();
  }

  // Intake points and work vertices for pts; room for `polygons` polygons of
  // at most maxCorners corners.
  void Prepare(const std::vector<tag_POYNT>& pts, int maxCorners, int polygons = 1) {
    core->Storage().Free_LW_Special();
    core->Storage().Clear_PF_Data();
    core->Storage().Free_polyVertexs();
    m->polyVertexCount = int(pts.size());
    core->Storage().Alloc_polyVertexs();
    for (size_t i = 0; i < pts.size(); ++i) m->polyVertexs[i] = pts[i];
    m->pfVertexCount = int(pts.size());
    m->pfEdgeCount = (2 * maxCorners + 2) * polygons;
    m->pfFaceCount = std::max(maxCorners - 2, 1) * polygons;
    core->Storage().Alloc_PF_Vertexs();
    core->Storage().Alloc_PF_Edges();
    core->Storage().Alloc_PF_Connects();
    for (size_t i = 0; i < pts.size(); ++i) {
      tag_FVECTOR* v = Get_Vertex(m->pfVertices, int(i));
      v->x = pts[i].x;
      v->y = pts[i].y;
      v->z = pts[i].z;
    }
    m->runEdgeCount = m->runFaceCount = 0;
    m->lws.maxPoints = maxCorners;
    m->lws.maxEdges = 2 * maxCorners + 2;
    core->Storage().Alloc_LW_Special();
  }

  // Emits the polygon whose corners are the point indexes `corners`.
  int Emit(std::vector<uint32_t>& corners, int edgeIndex = 0, uint8_t edgesOnly = 0) {
    tag_LW_COMMON c{};
    c.points = corners.data();
    c.pointCount = int(corners.size());
    c.sharedPoints = 1;
    c.edgesOnly = edgesOnly;
    return core->Geometry().Examine_LW_Surface(&c, edgeIndex);
  }

  // One polygon through all points in order.
  int Divide(const std::vector<tag_POYNT>& pts) {
    Prepare(pts, int(pts.size()));
    ring.resize(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) ring[i] = uint32_t(i);
    return Emit(ring);
  }

  tag_CONNECT* Face(int i) { return Get_Connect(m->pfFaces, i); }
  tag_EDGE* Edge(int i) { return Get_Edge(m->pfEdges, i); }

  std::vector<std::vector<int>> Triangles() {
    std::vector<std::vector<int>> t;
    for (int i = 0; i < m->runFaceCount; ++i) {
      tag_CONNECT* f = Face(i);
      t.push_back({f->verts[0], f->verts[1], f->verts[2]});
    }
    return t;
  }

  std::vector<uint32_t> ring;
};

inline double SignedArea(const std::vector<tag_POYNT>& p) {
  double a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const tag_POYNT& u = p[i];
    const tag_POYNT& w = p[(i + 1) % p.size()];
    a += u.x * w.y - w.x * u.y;
  }
  return a / 2;
}
