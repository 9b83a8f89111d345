#include <string>

#include "poly_fixture.h"

namespace {

// A chunk holding the given triangles as a soup: three vertices and three
// edges of its own per triangle; quads are pairs of triangles marked as one.
struct Soup {
  std::vector<tag_POYNT> points;
  std::vector<std::vector<int>> tris;  // point indexes
  std::vector<int> quadFirst;          // triangles that start a quad with the next one
};

tag_DXF_DATA* Make_Chunk(TVexaBase* core, const Soup& s) {
  tag_DXF_DATA* c = core->Alloc_DXF_Data(1, nullptr, nullptr);
  int n = int(s.tris.size());
  c->vertexCount = c->edgeCount = 3 * n;
  c->faceCount = n;
  core->Alloc_Vertexs(c);
  core->Alloc_Edges(c);
  core->Alloc_Connects(c);
  for (int t = 0; t < n; ++t) {
    tag_CONNECT* f = core->Get_Connect(c->faces, t);
    for (int k = 0; k < 3; ++k) {
      tag_FVECTOR* v = core->Get_Vertex(c->vertexs, 3 * t + k);
      const tag_POYNT& p = s.points[size_t(s.tris[size_t(t)][size_t(k)])];
      v->x = p.x, v->y = p.y, v->z = p.z;
      tag_EDGE* e = core->Get_Edge(c->edges, 3 * t + k);
      e->startVertex = 3 * t + k;
      e->endVertex = 3 * t + (k + 1) % 3;
      f->verts[k] = 3 * t + k;
      f->edges[k] = 3 * t + k;
    }
    f->quadPart = 1;
  }
  for (int q : s.quadFirst) {
    core->Get_Connect(c->faces, q)->quadMate = q + 2;
    core->Get_Connect(c->faces, q + 1)->quadMate = q + 1;
    core->Get_Connect(c->faces, q + 1)->quadPart = 2;
  }
  return c;
}

}  // namespace

TEST_F(PolyTest, WeldToleranceTable) {
  struct Case {
    const char* what;
    double dx;
    int within;
    double distance;
    int vertices;
  };
  // Two triangles sharing a side, the second's copy of the side moved by dx.
  std::vector<Case> cases = {
      {"exact, equal", 0, 0, 0, 4},
      {"exact, 1e-8 apart", 1e-8, 0, 0, 4},
      {"exact, 2e-8 apart", 2e-8, 0, 0, 6},
      {"distance 0 acts as 1e-8", 1e-8, 1, 0, 4},
      {"distance 0.01", 0.009, 1, 0.01, 4},
      {"distance 0.01, too far", 0.02, 1, 0.01, 6},
      {"negative distance merges nothing", 0, 1, -1, 6},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (double& d : core->mergeDistance) d = c.distance < 0 ? c.distance : 0;
    core->mergeDistance[0] = c.distance;
    Soup s{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1 + c.dx, 0, 0}, {c.dx, 1, 0}}, {{0, 1, 2}, {4, 3, 5}}, {}};
    tag_DXF_DATA* chunk = Make_Chunk(core, s);
    core->Remove_Duplicates(chunk, c.within, 0);
    EXPECT_EQ(chunk->vertexCount, c.vertices);
    EXPECT_EQ(chunk->faceCount, 2);
    EXPECT_EQ(chunk->edgeCount, c.vertices == 4 ? 5 : 6);
    EXPECT_EQ(m->pfVertices, nullptr);
  }
}

TEST_F(PolyTest, WeldRemovesDuplicatePolygons) {
  std::vector<tag_POYNT> p = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}};
  // A triangle and its reversed twin: the later one goes.
  tag_DXF_DATA* c = Make_Chunk(core, {p, {{0, 1, 2}, {2, 1, 0}, {1, 4, 2}}, {}});
  core->Remove_Duplicates(c, 0, 0);
  EXPECT_EQ(c->faceCount, 2);
  EXPECT_EQ(c->vertexCount, 4);
  EXPECT_EQ(c->edgeCount, 5);

  // The same quad twice, its second copy split along the other diagonal.
  c = Make_Chunk(core, {p, {{0, 1, 2}, {2, 3, 0}, {3, 0, 1}, {1, 2, 3}}, {0, 2}});
  core->Remove_Duplicates(c, 0, 0);
  EXPECT_EQ(c->faceCount, 2);
  EXPECT_EQ(c->quadCount, 1);
  EXPECT_EQ(c->triangleCount, 0);

  // With the polygons option off the quad pass is skipped.
  core->removeDuplicateFacesOnMerge = 0;
  c = Make_Chunk(core, {p, {{0, 1, 2}, {2, 3, 0}, {3, 0, 1}, {1, 2, 3}}, {0, 2}});
  core->Remove_Duplicates(c, 0, 0);
  EXPECT_EQ(c->faceCount, 4);
  core->removeDuplicateFacesOnMerge = 1;

  // A triangle two of whose corners merge goes, and its quad partner becomes a lone triangle.
  std::vector<tag_POYNT> q = p;
  q.push_back({1, 1e-9, 0});
  c = Make_Chunk(core, {q, {{0, 1, 2}, {2, 3, 0}, {1, 5, 2}}, {0}});
  core->Get_Connect(c->faces, 0)->verts[0] = 0;
  core->Remove_Duplicates(c, 0, 0);
  EXPECT_EQ(c->faceCount, 2);
  EXPECT_EQ(c->quadCount, 1);
  c = Make_Chunk(core, {q, {{1, 5, 2}, {2, 3, 1}, {0, 1, 2}}, {0}});
  core->Remove_Duplicates(c, 0, 0);
  EXPECT_EQ(c->faceCount, 2);
  EXPECT_EQ(c->quadCount, 0);
  EXPECT_EQ(core->Get_Connect(c->faces, 0)->quadMate, 0);
}

TEST_F(PolyTest, WeldRunsAndOptions) {
  // A chain along x, each within the tolerance of its neighbour: only those
  // within the tolerance of the first merge with it.
  for (double& d : core->mergeDistance) d = 0.15;
  Soup s{{{0, 0, 0}, {0.1, 0, 0}, {0.2, 0, 0}, {0.3, 0, 0}, {5, 5, 0}, {6, 5, 0}},
         {{0, 4, 5}, {1, 4, 5}, {2, 4, 5}, {3, 4, 5}},
         {}};
  tag_DXF_DATA* c = Make_Chunk(core, s);
  core->Remove_Duplicates(c, 1, 0);
  EXPECT_EQ(c->vertexCount, 4);  // {0, 0.1}, {0.2, 0.3}, and the two far corners
  EXPECT_EQ(c->faceCount, 2);

  // With vertex merging off nothing moves, duplicate edges by index still go.
  core->removeDuplicateVerticesOnMerge = 0;
  c = Make_Chunk(core, {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 1, 2}}, {}});
  core->Remove_Duplicates(c, 0, 0);
  EXPECT_EQ(c->vertexCount, 6);
  EXPECT_EQ(c->faceCount, 2);
  core->removeDuplicateVerticesOnMerge = 1;

  // A chunk with vertices and no edges is left alone.
  tag_DXF_DATA* bare = core->Alloc_DXF_Data(1, nullptr, nullptr);
  bare->vertexCount = 3;
  core->Alloc_Vertexs(bare);
  core->Remove_Duplicates(bare, 0, 0);
  EXPECT_EQ(bare->vertexCount, 3);

  // An edge with a vertex out of range goes, and the face using it with it;
  // the free edges left over go when asked.
  c = Make_Chunk(core, {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{0, 1, 2}, {1, 3, 2}}, {}});
  core->Get_Edge(c->edges, 3)->endVertex = 99;
  core->Remove_Duplicates(c, 0, 1);
  EXPECT_EQ(c->faceCount, 1);
  EXPECT_EQ(c->vertexCount, 3);
  EXPECT_EQ(c->edgeCount, 3);

  // Everything collapses: faces and edges keep their slots, cleared; one vertex stays.
  c = Make_Chunk(core, {{{0, 0, 0}}, {{0, 0, 0}}, {}});
  core->Remove_Duplicates(c, 0, 0);
  EXPECT_EQ(c->faceCount, 1);
  EXPECT_EQ(core->Get_Connect(c->faces, 0)->edges[1], 0);
  EXPECT_EQ(c->edgeCount, 3);
  EXPECT_EQ(c->vertexCount, 1);
}

TEST_F(PolyTest, WeldShowsStepsWhenAsked) {
  core->remove_Duplicates_Msg = 1;
  tag_DXF_DATA* c = Make_Chunk(core, {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}, {}});
  my_strcpy(m->dxfCommon.currentLayerName, 80, "Box");
  c->layer = core->Find_Layer(0);
  core->Remove_Duplicates(c, 0, 0);
  EXPECT_EQ(ui.status.front(), "Remove Duplicates (Layer: Box)");
  EXPECT_EQ(ui.status.back(), "");
}
