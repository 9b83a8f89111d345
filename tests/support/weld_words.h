// What a reader that shares vertices and edges tells the weld of a chunk it
// made: its vertices apart, its edges and faces distinct.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "geometry/weld_vertices.h"
#include "model/paged.h"
#include "model/records.h"

inline void Tell_Weld_As_A_Reader(tag_DXF_DATA* c) {
  const double tolerance[3] = {kWeldTolerance, kWeldTolerance, kWeldTolerance};
  bool noMemory = false;
  ASSERT_TRUE(Weld_Settles_By_Position(c->vertexs, c->vertexCount, tolerance, &noMemory, true));
  uint64_t edges = 0, faces = 0;
  for (int i = 0; i < c->edgeCount; ++i) {
    const tag_EDGE* e = Get_Edge(c->edges, i);
    edges += Edge_Ends_Share(i, e->startVertex, e->endVertex);
  }
  for (int i = 0; i < c->faceCount; ++i) {
    const tag_CONNECT* f = Get_Connect(c->faces, i);
    faces += Face_Corners_Share(i, f->verts, f->quadMate);
  }
  Weld_Remember_Distinct_Edges(c->edges, c->edgeCount, c->vertexCount, edges);
  Weld_Remember_Distinct_Faces(c->faces, c->faceCount, faces);
}
