#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <string>

#include "geometry/free_edges.h"
#include "geometry/geometry_part.h"
#include "geometry/weld_reference.h"
#include "geometry/weld_vertices.h"
#include "layers/layers_part.h"
#include "meshops/tool_settings.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "poly_fixture.h"
#include "support/weld_words.h"

namespace {

// A chunk holding the given triangles as a soup: three vertices and three
// edges of its own per triangle; quads are pairs of triangles marked as one.
struct Soup {
  std::vector<tag_POYNT> points;
  std::vector<std::vector<int>> tris;  // point indexes
  std::vector<int> quadFirst;          // triangles that start a quad with the next one
};

// A vertex per corner, or with `shared` a vertex per point, as a reader
// that shares them by index leaves them; with `edgesOnce` too, an edge per
// pair of points.
tag_DXF_DATA* Make_Chunk(TVexaBase* core, const Soup& s, bool shared = false, bool edgesOnce = false) {
  tag_DXF_DATA* c = core->Storage().Alloc_DXF_Data(1, nullptr, nullptr);
  int n = int(s.tris.size());
  std::map<std::pair<int, int>, int> edgeOf;
  std::vector<std::pair<int, int>> ends;
  std::vector<std::array<int, 3>> faceEdges;
  for (const auto& t : s.tris) {
    std::array<int, 3> fe{};
    for (int k = 0; k < 3; ++k) {
      const int a = t[size_t(k)], b = t[size_t((k + 1) % 3)];
      const auto key = std::minmax(a, b);
      auto [at, fresh] = edgeOf.try_emplace(key, int(ends.size()));
      if (fresh || !edgesOnce) {
        at->second = int(ends.size());
        ends.push_back({a, b});
      }
      fe[size_t(k)] = at->second;
    }
    faceEdges.push_back(fe);
  }
  c->vertexCount = shared ? int(s.points.size()) : 3 * n;
  c->edgeCount = edgesOnce ? int(ends.size()) : 3 * n;
  c->faceCount = n;
  core->Storage().Alloc_Vertexs(c);
  core->Storage().Alloc_Edges(c);
  core->Storage().Alloc_Connects(c);
  for (int i = 0; shared && i < c->vertexCount; ++i) {
    tag_FVECTOR* v = Get_Vertex(c->vertexs, i);
    v->x = s.points[size_t(i)].x, v->y = s.points[size_t(i)].y, v->z = s.points[size_t(i)].z;
  }
  for (int i = 0; edgesOnce && i < c->edgeCount; ++i) {
    tag_EDGE* e = Get_Edge(c->edges, i);
    e->startVertex = ends[size_t(i)].first;
    e->endVertex = ends[size_t(i)].second;
  }
  for (int t = 0; t < n; ++t) {
    tag_CONNECT* f = Get_Connect(c->faces, t);
    int corner[3];
    for (int k = 0; k < 3; ++k) {
      const int point = s.tris[size_t(t)][size_t(k)];
      corner[k] = shared ? point : 3 * t + k;
      if (shared) continue;
      tag_FVECTOR* v = Get_Vertex(c->vertexs, corner[k]);
      const tag_POYNT& p = s.points[size_t(point)];
      v->x = p.x, v->y = p.y, v->z = p.z;
    }
    for (int k = 0; k < 3; ++k) {
      f->verts[k] = corner[k];
      f->edges[k] = edgesOnce ? faceEdges[size_t(t)][size_t(k)] : 3 * t + k;
      if (edgesOnce) continue;
      tag_EDGE* e = Get_Edge(c->edges, 3 * t + k);
      e->startVertex = corner[k];
      e->endVertex = corner[(k + 1) % 3];
    }
    f->quadPart = 1;
  }
  for (int q : s.quadFirst) {
    Get_Connect(c->faces, q)->quadMate = q + 2;
    Get_Connect(c->faces, q + 1)->quadMate = q + 1;
    Get_Connect(c->faces, q + 1)->quadPart = 2;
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
    core->Geometry().Remove_Duplicates(chunk, c.within, 0);
    EXPECT_EQ(chunk->vertexCount, c.vertices);
    EXPECT_EQ(chunk->faceCount, 2);
    EXPECT_EQ(chunk->edgeCount, c.vertices == 4 ? 5 : 6);
    EXPECT_EQ(m->pfVertices, nullptr);
  }
}

TEST_F(PolyTest, WeldRemovesDuplicatePolygons) {
  std::vector<tag_POYNT> p = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}};
  // A triangle, its back face (the corners the other way round) and a copy
  // from another corner: only the copy goes.
  tag_DXF_DATA* c = Make_Chunk(core, {p, {{0, 1, 2}, {2, 1, 0}, {1, 2, 0}, {1, 4, 2}}, {}});
  core->Geometry().Remove_Duplicates(c, 0, 0);
  EXPECT_EQ(c->faceCount, 3);
  EXPECT_EQ(c->vertexCount, 4);
  EXPECT_EQ(c->edgeCount, 5);
  EXPECT_EQ(Get_Connect(c->faces, 1)->verts[0], Get_Connect(c->faces, 0)->verts[2]);

  // The same quad twice, its second copy split along the other diagonal.
  c = Make_Chunk(core, {p, {{0, 1, 2}, {2, 3, 0}, {3, 0, 1}, {1, 2, 3}}, {0, 2}});
  core->Geometry().Remove_Duplicates(c, 0, 0);
  EXPECT_EQ(c->faceCount, 2);
  EXPECT_EQ(c->quadCount, 1);
  EXPECT_EQ(c->triangleCount, 0);
  // The quad and its back face, split along the other diagonal: both stay.
  c = Make_Chunk(core, {p, {{0, 1, 2}, {2, 3, 0}, {3, 2, 1}, {1, 0, 3}}, {0, 2}});
  core->Geometry().Remove_Duplicates(c, 0, 0);
  EXPECT_EQ(c->faceCount, 4);

  // With the polygons option off the quad pass is skipped.
  core->set.tools.removeDuplicateFacesOnMerge = 0;
  c = Make_Chunk(core, {p, {{0, 1, 2}, {2, 3, 0}, {3, 0, 1}, {1, 2, 3}}, {0, 2}});
  core->Geometry().Remove_Duplicates(c, 0, 0);
  EXPECT_EQ(c->faceCount, 4);
  core->set.tools.removeDuplicateFacesOnMerge = 1;

  // A triangle two of whose corners merge goes, and its quad partner becomes a lone triangle.
  std::vector<tag_POYNT> q = p;
  q.push_back({1, 1e-9, 0});
  c = Make_Chunk(core, {q, {{0, 1, 2}, {2, 3, 0}, {1, 5, 2}}, {0}});
  Get_Connect(c->faces, 0)->verts[0] = 0;
  core->Geometry().Remove_Duplicates(c, 0, 0);
  EXPECT_EQ(c->faceCount, 2);
  EXPECT_EQ(c->quadCount, 1);
  c = Make_Chunk(core, {q, {{1, 5, 2}, {2, 3, 1}, {0, 1, 2}}, {0}});
  core->Geometry().Remove_Duplicates(c, 0, 0);
  EXPECT_EQ(c->faceCount, 2);
  EXPECT_EQ(c->quadCount, 0);
  EXPECT_EQ(Get_Connect(c->faces, 0)->quadMate, 0);
}

// Every face of the chunk loses a corner to the merge: none stays behind as
// a face of one corner, whether the chunk shares its vertices or not.
TEST_F(PolyTest, WeldOfAChunkWhoseEveryFaceCollapsesKeptThemAsFacesOfOneCorner) {
  const Soup s{{{0, 0, 0}, {1, 0, 0}, {1, 1e-9, 0}, {0, 1, 0}, {1e-9, 1, 0}}, {{0, 1, 2}, {0, 4, 3}}, {}};
  for (bool shared : {false, true})
    for (int dropFreeEdges : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "shared " << shared << ", free edges dropped " << dropFreeEdges);
      tag_DXF_DATA* c = Make_Chunk(core, s, shared, shared);
      core->Geometry().Remove_Duplicates(c, 0, dropFreeEdges);
      EXPECT_EQ(c->faces, nullptr);
      EXPECT_EQ(c->faceCount, 0);
    }
}

TEST_F(PolyTest, WeldRunsAndOptions) {
  // A chain along x, each within the tolerance of its neighbour: only those
  // within the tolerance of the first merge with it.
  for (double& d : core->mergeDistance) d = 0.15;
  Soup s{{{0, 0, 0}, {0.1, 0, 0}, {0.2, 0, 0}, {0.3, 0, 0}, {5, 5, 0}, {6, 5, 0}},
         {{0, 4, 5}, {1, 4, 5}, {2, 4, 5}, {3, 4, 5}},
         {}};
  tag_DXF_DATA* c = Make_Chunk(core, s);
  core->Geometry().Remove_Duplicates(c, 1, 0);
  EXPECT_EQ(c->vertexCount, 4);  // {0, 0.1}, {0.2, 0.3}, and the two far corners
  EXPECT_EQ(c->faceCount, 2);

  // With vertex merging off nothing moves, duplicate edges by index still go.
  core->set.tools.removeDuplicateVerticesOnMerge = 0;
  c = Make_Chunk(core, {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 1, 2}}, {}});
  core->Geometry().Remove_Duplicates(c, 0, 0);
  EXPECT_EQ(c->vertexCount, 6);
  EXPECT_EQ(c->faceCount, 2);
  core->set.tools.removeDuplicateVerticesOnMerge = 1;

  // A chunk with vertices and no edges is left alone.
  tag_DXF_DATA* bare = core->Storage().Alloc_DXF_Data(1, nullptr, nullptr);
  bare->vertexCount = 3;
  core->Storage().Alloc_Vertexs(bare);
  core->Geometry().Remove_Duplicates(bare, 0, 0);
  EXPECT_EQ(bare->vertexCount, 3);

  // An edge with a vertex out of range goes, and the face using it with it;
  // the free edges left over go when asked.
  c = Make_Chunk(core, {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{0, 1, 2}, {1, 3, 2}}, {}});
  Get_Edge(c->edges, 3)->endVertex = 99;
  core->Geometry().Remove_Duplicates(c, 0, 1);
  EXPECT_EQ(c->faceCount, 1);
  EXPECT_EQ(c->vertexCount, 3);
  EXPECT_EQ(c->edgeCount, 3);

  // Everything collapses: no face is left, the edges keep their slots; one vertex stays.
  c = Make_Chunk(core, {{{0, 0, 0}}, {{0, 0, 0}}, {}});
  core->Geometry().Remove_Duplicates(c, 0, 0);
  EXPECT_EQ(c->faces, nullptr);
  EXPECT_EQ(c->faceCount, 0);
  EXPECT_EQ(c->edgeCount, 3);
  EXPECT_EQ(c->vertexCount, 1);
}

TEST_F(PolyTest, WeldShowsStepsWhenAsked) {
  core->set.tools.remove_Duplicates_Msg = 1;
  tag_DXF_DATA* c = Make_Chunk(core, {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}, {}});
  my_strcpy(m->dxfCommon.currentLayerName, 80, "Box");
  c->layer = core->Layers().Find_Layer(0);
  core->Geometry().Remove_Duplicates(c, 0, 0);
  EXPECT_EQ(ui.status.front(), "Remove Duplicates (Layer: Box)");
  EXPECT_EQ(ui.status.back(), "");
}

// With the option off a small weld shows nothing, while one over half a
// million vertices (seconds on a slow machine) shows its steps anyway.
TEST_F(PolyTest, WeldShowsStepsUnaskedOnlyWhenLarge) {
  core->set.tools.remove_Duplicates_Msg = 0;
  for (int triangles : {1000, 170000}) {
    Soup s;
    for (int i = 0; i < 3 * triangles; ++i) s.points.push_back({double(i % 1000), double(i / 1000), double(i % 7)});
    for (int t = 0; t < triangles; ++t) s.tris.push_back({3 * t, 3 * t + 1, 3 * t + 2});
    tag_DXF_DATA* c = Make_Chunk(core, s);
    ui.status.clear();
    core->Geometry().Remove_Duplicates(c, 0, 0);
    EXPECT_EQ(c->faceCount, triangles);
    int shown = 0;
    for (const std::string& text : ui.status) shown += text == "Remove Duplicate Vertices";
    EXPECT_EQ(shown, triangles > 1000 ? 1 : 0) << triangles;
  }
}

namespace {

// A soup drawn from a pool of points on a coarse lattice, each coordinate
// nudged by one of `nudges`: nudges of the order of the tolerance make ties
// and chains of close vertices. Triangles repeat in either winding, some
// are degenerate, and some pairs form quads, repeated with rotated corners.
Soup Random_Soup(std::mt19937& rng, int triangles, int lattice, double step, const std::vector<double>& nudges,
                 const std::vector<double>& specials) {
  auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
  Soup s;
  const int pool = std::max(4, triangles);
  for (int i = 0; i < pool; ++i) {
    double c[3];
    for (double& x : c) x = step * pick(lattice) + nudges[size_t(pick(int(nudges.size())))];
    if (!specials.empty() && pick(8) == 0) c[pick(3)] = specials[size_t(pick(int(specials.size())))];
    s.points.push_back({c[0], c[1], c[2]});
  }
  std::vector<std::array<int, 4>> quads;
  while (int(s.tris.size()) < triangles) {
    int kind = pick(20);
    if (kind < 12 || s.tris.empty()) {
      s.tris.push_back({pick(pool), pick(pool), pick(pool)});
    } else if (kind < 15) {
      std::vector<int> t = s.tris[size_t(pick(int(s.tris.size())))];
      if (pick(2)) std::swap(t[0], t[2]);
      s.tris.push_back({t[1], t[2], t[0]});
    } else if (kind < 16) {
      int a = pick(pool);
      s.tris.push_back({a, a, pick(pool)});
    } else {
      std::array<int, 4> q = {pick(pool), pick(pool), pick(pool), pick(pool)};
      if (!quads.empty() && pick(2)) {
        std::array<int, 4> old = quads[size_t(pick(int(quads.size())))];
        int r = pick(4);
        for (int k = 0; k < 4; ++k) q[size_t(k)] = old[size_t((k + r) % 4)];
      }
      quads.push_back(q);
      s.quadFirst.push_back(int(s.tris.size()));
      s.tris.push_back({q[0], q[1], q[2]});
      s.tris.push_back({q[2], q[3], q[0]});
    }
  }
  return s;
}

// Each element remembers where it started, so that compaction can be followed.
tag_DXF_DATA* Tagged_Chunk(TVexaBase* core, const Soup& s, bool shared = false, bool edgesOnce = false) {
  tag_DXF_DATA* c = Make_Chunk(core, s, shared, edgesOnce);
  for (int i = 0; i < c->vertexCount; ++i) Vertex_Aux_Set(c->vertexs, i)[0] = i;
  for (int i = 0; i < c->edgeCount; ++i) Get_Edge(c->edges, i)->surface = i;
  for (int i = 0; i < c->faceCount; ++i) Get_Connect(c->faces, i)->tag = i;
  return c;
}

void Expect_Same_Chunk(tag_DXF_DATA* a, tag_DXF_DATA* b) {
  ASSERT_EQ(a->vertexCount, b->vertexCount);
  ASSERT_EQ(a->edgeCount, b->edgeCount);
  ASSERT_EQ(a->faceCount, b->faceCount);
  EXPECT_EQ(a->quadCount, b->quadCount);
  EXPECT_EQ(a->triangleCount, b->triangleCount);
  ASSERT_EQ(!a->vertexs, !b->vertexs);
  ASSERT_EQ(!a->edges, !b->edges);
  ASSERT_EQ(!a->faces, !b->faces);
  for (int i = 0; a->vertexs && i < a->vertexCount; ++i) {
    const tag_FVECTOR* x = Get_Vertex(a->vertexs, i);
    const tag_FVECTOR* y = Get_Vertex(b->vertexs, i);
    ASSERT_EQ(x->work, y->work) << "vertex " << i;
    ASSERT_EQ(Vertex_Aux(a->vertexs, i).v[0], Vertex_Aux(b->vertexs, i).v[0]) << "vertex " << i;
    ASSERT_EQ(std::memcmp(&x->x, &y->x, 3 * sizeof(double)), 0) << "vertex " << i;
  }
  for (int i = 0; a->edges && i < a->edgeCount; ++i) {
    const tag_EDGE* x = Get_Edge(a->edges, i);
    const tag_EDGE* y = Get_Edge(b->edges, i);
    ASSERT_EQ(x->work, y->work) << "edge " << i;
    ASSERT_EQ(x->surface, y->surface) << "edge " << i;
    ASSERT_EQ(x->startVertex, y->startVertex) << "edge " << i;
    ASSERT_EQ(x->endVertex, y->endVertex) << "edge " << i;
  }
  for (int i = 0; a->faces && i < a->faceCount; ++i) {
    const tag_CONNECT* x = Get_Connect(a->faces, i);
    const tag_CONNECT* y = Get_Connect(b->faces, i);
    ASSERT_EQ(x->work, y->work) << "face " << i;
    ASSERT_EQ(x->tag, y->tag) << "face " << i;
    ASSERT_EQ(std::memcmp(x->edges, y->edges, sizeof x->edges), 0) << "face " << i;
    ASSERT_EQ(std::memcmp(x->verts, y->verts, sizeof x->verts), 0) << "face " << i;
    ASSERT_EQ(x->quadMate, y->quadMate) << "face " << i;
    ASSERT_EQ(x->quadPart, y->quadPart) << "face " << i;
    ASSERT_EQ(x->uvFlag, y->uvFlag) << "face " << i;
  }
}

// Welds `mine` and, with the first weld, `first` (made alike): the same
// counts and the same chunk.
void Expect_Welds_As_First(TVexaBase* core, tag_DXF_DATA* mine, tag_DXF_DATA* first, int within, int drop) {
  tag_OBJECT_DATA* m = core->currentModel;
  core->Geometry().Remove_Duplicates(mine, within, drop);
  const int runs[3] = {m->runVertexCount, m->runEdgeCount, m->runFaceCount};
  Reference_Remove_Duplicates(*core, first, within, drop);
  EXPECT_EQ(runs[0], m->runVertexCount);
  EXPECT_EQ(runs[1], m->runEdgeCount);
  EXPECT_EQ(runs[2], m->runFaceCount);
  Expect_Same_Chunk(mine, first);
}

// Welds two tagged copies of s, ours and the first weld: both must give the
// same chunk and the same run totals.
void Expect_Weld_Matches_First(TVexaBase* core, const Soup& s, bool shared = false, bool edgesOnce = false,
                               void (*change)(tag_DXF_DATA*) = nullptr) {
  tag_DXF_DATA* mine = Tagged_Chunk(core, s, shared, edgesOnce);
  tag_DXF_DATA* first = Tagged_Chunk(core, s, shared, edgesOnce);
  if (change) change(mine), change(first);
  Expect_Welds_As_First(core, mine, first, 0, 0);
}

}  // namespace

// The weld must give exactly what the first weld gave (the stable sort under
// the tolerant comparison, then the walk), ties and chains included.
TEST_F(PolyTest, WeldMatchesFirstWeldOnRandomSoups) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    int within;
    std::array<double, 3> distance;
    double step;
    int lattice;
    std::vector<double> nudges, specials;
    int vertexOption, polygonOption, triangles;
    int missing = 0;     // vertices counted beyond the array, named by some edges
    bool xOnLattice = false;  // x values kept apart, so that y and z close values meet only within x groups
  };
  const std::vector<Case> cases = {
      {"exact, no ties", 0, {0, 0, 0}, 1.0, 5, {0}, {}, 1, 1, 400},
      {"exact, positions mostly distinct", 0, {0, 0, 0}, 1.0, 60, {0}, {}, 1, 1, 3000},
      {"exact, -0 beside +0", 0, {0, 0, 0}, 1.0, 3, {0, -0.0}, {-0.0}, 1, 1, 300},
      {"exact, nudges around the tolerance", 0, {0, 0, 0}, 1.0, 3, {0, 5e-9, -5e-9, 1e-8, -1e-8, 1.5e-8, 2e-8}, {},
       1, 1, 400},
      {"exact, NaN and infinity", 0, {0, 0, 0}, 1.0, 4, {0}, {nan, inf, -inf}, 1, 1, 300},
      {"distance, chains along every axis", 1, {0.3, 0.3, 0.3}, 0.25, 6, {0, 0.01}, {}, 1, 1, 400},
      {"distance, zero and negative", 1, {0, -1, 0.2}, 0.1, 5, {0, 1e-8, 0.05}, {}, 1, 1, 300},
      {"distance, larger than the lattice", 1, {2.5, 0.5, 0.5}, 1.0, 6, {0}, {}, 1, 1, 300},
      {"vertices option off", 0, {0, 0, 0}, 1.0, 3, {0, 1e-9}, {}, 0, 1, 300},
      {"polygons option off", 0, {0, 0, 0}, 1.0, 3, {0}, {}, 1, 0, 300},
      {"vertex array shorter than its count", 0, {0, 0, 0}, 1.0, 3, {0}, {}, 1, 1, 300, 4},
      // Close values settled without the sort: groups within the tolerance,
      // and chains longer than it that only meet in different x groups.
      {"exact, close groups within the tolerance", 0, {0, 0, 0}, 1.0, 4, {0, 4e-9, -3e-9}, {}, 1, 1, 400},
      {"exact, chains of close y and z", 0, {0, 0, 0}, 1.0, 40, {0, 6e-9, 1.2e-8}, {}, 1, 1, 300, 0, true},
      {"exact, chains of close y and z, crowded", 0, {0, 0, 0}, 1.0, 6, {0, 6e-9, 1.2e-8}, {}, 1, 1, 300, 0, true},
      {"distance, close groups", 1, {0.01, 0.01, 0.01}, 1.0, 5, {0, 0.004, 0.5}, {}, 1, 1, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int k = 0; k < 3; ++k) core->mergeDistance[k] = c.distance[size_t(k)];
    core->set.tools.removeDuplicateVerticesOnMerge = c.vertexOption;
    core->set.tools.removeDuplicateFacesOnMerge = c.polygonOption;
    for (unsigned seed = 1; seed <= 6; ++seed) {
      SCOPED_TRACE(seed);
      std::mt19937 rng(seed);
      Soup s = Random_Soup(rng, c.triangles, c.lattice, c.step, c.nudges, c.specials);
      if (c.xOnLattice)
        for (tag_POYNT& p : s.points) p.x = c.step * std::round(p.x / c.step);
      for (int drop = 0; drop < 2; ++drop) {
        tag_DXF_DATA* mine = Tagged_Chunk(core, s);
        tag_DXF_DATA* first = Tagged_Chunk(core, s);
        for (tag_DXF_DATA* chunk : {mine, first}) {
          if (!c.missing) break;
          for (int i = 0; i < 3 * c.missing; i += 3)
            Get_Edge(chunk->edges, i)->endVertex = chunk->vertexCount + i / 3;
          chunk->vertexCount += c.missing;
        }
        Expect_Welds_As_First(core, mine, first, c.within, drop);
        if (HasFatalFailure()) return;
      }
    }
  }
}

// A big convex polygon divides into a fan round its first corner; the weld
// found each duplicate by scanning everything at a triangle's lowest corner,
// the fan's centre. Some triangles come twice, in either winding: the
// copies go, the back faces stay.
TEST_F(PolyTest, WeldOfABigFanMatchesFirstWeld) {
  Soup s;
  const int n = 2000;
  s.points.push_back({0, 0, 0});
  for (int i = 0; i <= n; ++i) s.points.push_back({std::cos(i * 0.003), std::sin(i * 0.003), 0});
  for (int i = 1; i <= n; ++i) {
    s.tris.push_back({0, i, i + 1});
    if (i % 7 == 0) s.tris.push_back({i + 1, i, 0});
    if (i % 11 == 0) s.tris.push_back({i, i + 1, 0});
  }
  tag_DXF_DATA* mine = Tagged_Chunk(core, s);
  tag_DXF_DATA* first = Tagged_Chunk(core, s);
  core->Geometry().Remove_Duplicates(mine, 0, 0);
  const int runs[3] = {m->runVertexCount, m->runEdgeCount, m->runFaceCount};
  Reference_Remove_Duplicates(*core, first, 0, 0);
  EXPECT_EQ(runs[1], m->runEdgeCount);
  EXPECT_EQ(runs[2], m->runFaceCount);
  EXPECT_EQ(mine->faceCount, n + n / 7);
  Expect_Same_Chunk(mine, first);
}

// Past tens of thousands of distinct values on an axis the weld sorts them
// instead of hashing them; close values must still join as the first weld
// joined them.
TEST_F(PolyTest, WeldOfManyDistinctValuesMatchesFirstWeld) {
  std::mt19937 rng(7);
  Soup s = Random_Soup(rng, 90000, 1000000, 1.0, {0, 5e-9, -4e-9}, {});
  // Pairs of points whose small float32 heights lie one float step apart,
  // as scans give them: each pair must join.
  for (size_t i = 0; i + 1 < s.points.size(); i += 50) {
    const float z = float(1e-7 * double(i));
    s.points[i].z = z;
    s.points[i + 1] = s.points[i];
    s.points[i + 1].z = std::nextafter(z, 1.0f);
  }
  Expect_Weld_Matches_First(core, s);
}

// A height field over a lattice whose x and y values gather in close
// groups: z is compared only where two positions share an x and a y group,
// where chains of close heights must join as the first weld joined them.
TEST_F(PolyTest, WeldOfAHeightFieldMatchesFirstWeld) {
  struct Case {
    const char* what;
    int sharedColumns;  // positions put again over a used column, z chained
  };
  for (const Case c : {Case{"every column once", 0}, Case{"some columns twice", 40}}) {
    SCOPED_TRACE(c.what);
    std::mt19937 rng(11);
    auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    const double close[] = {0, 4e-9, -3e-9}, chain[] = {0, 6e-9, 1.2e-8};
    const int side = 20;
    Soup s;
    for (int i = 0; i < side; ++i)
      for (int j = 0; j < side; ++j)
        s.points.push_back({i + close[pick(3)], j + close[pick(3)], 0.5 * pick(4) + chain[pick(3)]});
    for (int k = 0; k < c.sharedColumns; ++k) {
      tag_POYNT p = s.points[size_t(pick(side * side))];
      p.z += chain[pick(3)];
      s.points.push_back(p);
    }
    const int n = int(s.points.size());
    for (int i = 0; i + 1 < side; ++i)
      for (int j = 0; j + 1 < side; ++j) {
        const int a = i * side + j;
        s.tris.push_back({a, a + side, a + 1});
        s.tris.push_back({a + 1, a + side, a + side + 1});
      }
    for (int k = side * side; k < n; ++k) s.tris.push_back({k, pick(side * side), pick(side * side)});
    Expect_Weld_Matches_First(core, s);
  }
}

// Shared vertices over a lattice in x and z, heights in y: two axes of few
// values let the weld see that no two vertices lie together without its
// table. A late vertex at or near an earlier position, a pair of axes whose
// columns are shared, or a value that is not finite must still weld as the
// first weld did.
TEST_F(PolyTest, WeldOfSharedLatticeVerticesMatchesFirstWeld) {
  struct Case {
    const char* what;
    bool fewHeights;     // heights from a few levels, else one of its own each
    double late[3];      // a vertex added at the end: offset from point 7
    bool lateNotFinite;  // its height infinite instead
    int settles;         // what a reader's check says: 1, 0, or -1 not asked
  };
  const double none = -1;
  const Case cases[] = {
      {"own heights, all apart", false, {none}, false, 1},
      {"few heights, all apart", true, {none}, false, 1},
      {"a late copy of a position", false, {0, 0, 0}, false, -1},
      {"a late vertex within the tolerance", true, {3e-9, -2e-9, 4e-9}, false, -1},
      {"a late vertex apart on one axis only", false, {0, 0.25, 0}, false, 1},
      {"a late infinite height", false, {0.05, 0, 0}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int side = 70;
    Soup s;
    for (int i = 0; i < side; ++i)
      for (int j = 0; j < side; ++j) {
        const double h = c.fewHeights ? 0.5 * ((i * 7 + j * 3) % 5) : std::sin(i * 0.37) * std::cos(j * 0.21);
        s.points.push_back({0.1 * i, h, -0.1 * j});
      }
    for (int i = 0; i + 1 < side; ++i)
      for (int j = 0; j + 1 < side; ++j) {
        const int a = i * side + j;
        s.tris.push_back({a, a + side, a + 1});
        s.tris.push_back({a + 1, a + side, a + side + 1});
      }
    if (c.late[0] != none) {
      tag_POYNT p = s.points[7];
      p.x += c.late[0], p.y += c.late[1], p.z += c.late[2];
      if (c.lateNotFinite) p.y = HUGE_VAL;
      s.points.push_back(p);
      const int k = int(s.points.size()) - 1;
      s.tris.push_back({k, 100, 200});
    }
    Expect_Weld_Matches_First(core, s, true);
    if (c.settles < 0) continue;
    // Not finite leaves the comparison no order: the reader unshares.
    tag_DXF_DATA* read = Make_Chunk(core, s, true);
    const double tolerance[3] = {kWeldTolerance, kWeldTolerance, kWeldTolerance};
    bool noMemory = true;
    EXPECT_EQ(Weld_Settles_By_Position(read->vertexs, read->vertexCount, tolerance, &noMemory, false), c.settles == 1);
    EXPECT_FALSE(noMemory);
  }
}

// A reader of several objects checks each apart before the first is welded:
// each check must still hold at its own weld, and one whose positions
// changed since must weld as the first weld did.
TEST_F(PolyTest, ReaderChecksOfSeveralObjectsHoldUntilEachWeld) {
  const int side = 20;
  Soup s;
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j) s.points.push_back({0.1 * i, std::sin(i * 0.37) * std::cos(j * 0.21), -0.1 * j});
  for (int i = 0; i + 1 < side; ++i)
    for (int j = 0; j + 1 < side; ++j) {
      const int a = i * side + j;
      s.tris.push_back({a, a + side, a + 1});
      s.tris.push_back({a + 1, a + side, a + side + 1});
    }
  const double tolerance[3] = {kWeldTolerance, kWeldTolerance, kWeldTolerance};
  std::vector<tag_DXF_DATA*> read;
  for (int k = 0; k < 3; ++k) {
    read.push_back(Make_Chunk(core, s, true));
    bool noMemory = true;
    ASSERT_TRUE(Weld_Settles_By_Position(read.back()->vertexs, read.back()->vertexCount, tolerance, &noMemory));
  }
  // The first object's vertex 7 moved onto vertex 8 after its check.
  *Get_Vertex(read[0]->vertexs, 7) = *Get_Vertex(read[0]->vertexs, 8);
  Soup moved = s;
  moved.points[7] = moved.points[8];
  tag_DXF_DATA* fresh = Make_Chunk(core, moved, true);
  for (tag_DXF_DATA* c : {read[0], read[1], read[2], fresh}) core->Geometry().Remove_Duplicates(c, 0, 1);
  EXPECT_EQ(read[0]->vertexCount, fresh->vertexCount);
  EXPECT_LT(read[0]->vertexCount, int(s.points.size()));
  for (int k = 1; k < 3; ++k) EXPECT_EQ(read[size_t(k)]->vertexCount, int(s.points.size()));
}

// Shared vertices and an edge per pair of them, as readers that share both
// leave them: a face's repeat has the same edges, and is looked for among
// the faces at its lowest edge. Repeats in the same turn go, back faces
// stay; a face whose edges do not join its corners, and quads to compare,
// must still weld as the first weld did.
TEST_F(PolyTest, WeldOfFacesOverSharedEdgesMatchesFirstWeld) {
  struct Case {
    const char* what;
    bool quads;                          // the lattice's cells as quads
    void (*change)(tag_DXF_DATA*);       // made to the chunk before the weld
  };
  const Case cases[] = {
      {"triangles", false, nullptr},
      {"quads", true, nullptr},
      {"a late face's edges not its corners", false,
       [](tag_DXF_DATA* c) {
         tag_CONNECT* f = Get_Connect(c->faces, c->faceCount - 2);
         std::swap(f->edges[0], Get_Connect(c->faces, 5)->edges[1]);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int side = 12;
    Soup s;
    for (int i = 0; i < side; ++i)
      for (int j = 0; j < side; ++j) s.points.push_back({double(i), double(j), 0.1 * ((i * j) % 3)});
    for (int i = 0; i + 1 < side; ++i)
      for (int j = 0; j + 1 < side; ++j) {
        const int a = i * side + j;
        if (c.quads) s.quadFirst.push_back(int(s.tris.size()));
        s.tris.push_back({a, a + side, a + 1});
        s.tris.push_back({a + 1, a + side, a + side + 1});
      }
    // Repeats: the same turn from another corner, a back face, and with
    // quads a whole cell again.
    const int cells = int(s.tris.size());
    for (int t = 0; t < cells; t += 9) {
      const auto x = s.tris[size_t(t)];
      s.tris.push_back({x[1], x[2], x[0]});
      if (t % 2 == 0) s.tris.push_back({x[2], x[1], x[0]});
    }
    for (int t = 0; c.quads && t < cells; t += 14) {
      s.quadFirst.push_back(int(s.tris.size()));
      s.tris.push_back(s.tris[size_t(t)]);
      s.tris.push_back(s.tris[size_t(t + 1)]);
    }
    Expect_Weld_Matches_First(core, s, true, true, c.change);
  }
}

// A weld that changed nothing is remembered when the chunk is to be welded
// again; the next weld may pass it by only while nothing it reads changed.
// Each change is made to the remembered chunk and to a copy of it that was
// never remembered: both welds must give the same.
TEST_F(PolyTest, WeldAgainAfterAChangeMatchesAFreshWeld) {
  const std::vector<tag_POYNT> p = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 1}};
  // Two quads side by side and a triangle over their shared corner.
  const Soup s{p, {{0, 1, 2}, {2, 3, 0}, {1, 4, 5}, {5, 2, 1}, {3, 2, 5}}, {0, 2}};
  struct Case {
    const char* what;
    void (*change)(tag_DXF_DATA*);
  };
  const Case cases[] = {
      {"nothing", [](tag_DXF_DATA*) {}},
      {"a vertex moved onto another",
       [](tag_DXF_DATA* c) {
         tag_FVECTOR* a = Get_Vertex(c->vertexs, 0);
         tag_FVECTOR* b = Get_Vertex(c->vertexs, c->vertexCount - 1);
         b->x = a->x, b->y = a->y, b->z = a->z;
       }},
      {"a vertex within the tolerance of another",
       [](tag_DXF_DATA* c) { Get_Vertex(c->vertexs, 1)->x = Get_Vertex(c->vertexs, 0)->x + 1e-9; }},
      {"an edge made a repeat of another",
       [](tag_DXF_DATA* c) { *Get_Edge(c->edges, c->edgeCount - 1) = *Get_Edge(c->edges, 0); }},
      {"a face made a repeat of another",
       [](tag_DXF_DATA* c) {
         tag_CONNECT* f = Get_Connect(c->faces, c->faceCount - 1);
         const tag_CONNECT* g = Get_Connect(c->faces, 0);
         std::memcpy(f->edges, g->edges, sizeof f->edges);
         std::memcpy(f->verts, g->verts, sizeof f->verts);
       }},
      {"a second quad's half turned into a repeat of the first quad",
       [](tag_DXF_DATA* c) {
         for (int k = 0; k < 2; ++k) {
           tag_CONNECT* f = Get_Connect(c->faces, 2 + k);
           const tag_CONNECT* g = Get_Connect(c->faces, k);
           std::memcpy(f->verts, g->verts, sizeof f->verts);
         }
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    tag_DXF_DATA* remembered = Tagged_Chunk(core, s);
    tag_DXF_DATA* fresh = Tagged_Chunk(core, s);
    for (tag_DXF_DATA* c : {remembered, fresh}) core->Geometry().Remove_Duplicates(c, 0, 1);
    const int vertices = remembered->vertexCount, edges = remembered->edgeCount, faces = remembered->faceCount;
    // Welded once more unchanged: nothing to do, so remembered.
    Weld_Chunk_To_Weld_Again(*core, remembered, 1);
    ASSERT_EQ(remembered->vertexCount, vertices);
    ASSERT_EQ(remembered->edgeCount, edges);
    ASSERT_EQ(remembered->faceCount, faces);
    k.change(remembered);
    k.change(fresh);
    core->Geometry().Remove_Duplicates(remembered, 0, 1);
    core->Geometry().Remove_Duplicates(fresh, 0, 1);
    Expect_Same_Chunk(remembered, fresh);
    if (&k != &cases[0]) {
      EXPECT_LT(remembered->vertexCount + remembered->edgeCount + remembered->faceCount, vertices + edges + faces);
    }
  }
}

namespace {

// A closed surface: a lattice wrapped round a torus, shared vertices and an
// edge per pair of them, so that every edge lies on two faces and none is
// free. `spare` vertices on no edge follow the lattice's.
Soup Torus_Soup(int side, int spare) {
  Soup s;
  const double pi = 3.14159265358979323846;
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j) {
      const double a = 2 * pi * i / side, b = 2 * pi * j / side;
      s.points.push_back({(3 + std::cos(b)) * std::cos(a), (3 + std::cos(b)) * std::sin(a), std::sin(b)});
    }
  for (int k = 0; k < spare; ++k) s.points.push_back({10.0 + k, 10, 10});
  auto at = [side](int i, int j) { return (i % side) * side + j % side; };
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j) {
      s.tris.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
      s.tris.push_back({at(i + 1, j + 1), at(i, j + 1), at(i, j)});
    }
  return s;
}


}  // namespace

// A reader's word on a closed surface spares the weld its searches and,
// after the free edges' pass found none, its range checks: it must still
// weld as the first weld did, and so must a chunk changed after the word.
TEST_F(PolyTest, WeldOfAClosedSurfaceAsAReaderLeftItMatchesFirstWeld) {
  struct Case {
    const char* what;
    int spare;                      // vertices on no edge
    void (*change)(tag_DXF_DATA*);  // made after the reader's word
  };
  const Case cases[] = {
      {"as told", 0, nullptr},
      {"as told, vertices on no edge", 3, nullptr},
      {"a vertex moved onto another",
       0, [](tag_DXF_DATA* c) { *Get_Vertex(c->vertexs, 5) = *Get_Vertex(c->vertexs, 17); }},
      {"a vertex within the tolerance of another",
       0, [](tag_DXF_DATA* c) { Get_Vertex(c->vertexs, 5)->x = Get_Vertex(c->vertexs, 6)->x + 1e-9,
                                Get_Vertex(c->vertexs, 5)->y = Get_Vertex(c->vertexs, 6)->y,
                                Get_Vertex(c->vertexs, 5)->z = Get_Vertex(c->vertexs, 6)->z; }},
      {"an edge made a repeat of another",
       0, [](tag_DXF_DATA* c) { *Get_Edge(c->edges, c->edgeCount - 1) = *Get_Edge(c->edges, 3); }},
      {"a face made a repeat of another",
       0, [](tag_DXF_DATA* c) {
         tag_CONNECT* f = Get_Connect(c->faces, c->faceCount - 1);
         const tag_CONNECT* g = Get_Connect(c->faces, 2);
         std::memcpy(f->edges, g->edges, sizeof f->edges);
         std::memcpy(f->verts, g->verts, sizeof f->verts);
       }},
      {"a face's corners turned",
       0, [](tag_DXF_DATA* c) {
         tag_CONNECT* f = Get_Connect(c->faces, 7);
         std::swap(f->verts[0], f->verts[1]);
       }},
      {"two faces made a quad",
       0, [](tag_DXF_DATA* c) {
         Get_Connect(c->faces, 0)->quadMate = 2;
         Get_Connect(c->faces, 1)->quadMate = 1;
         Get_Connect(c->faces, 1)->quadPart = 2;
       }},
      {"an edge out of range",
       0, [](tag_DXF_DATA* c) { Get_Edge(c->edges, 4)->endVertex = c->vertexCount + 2; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const Soup s = Torus_Soup(16, k.spare);
    for (int drop = 0; drop < 2; ++drop) {
      SCOPED_TRACE(drop);
      tag_DXF_DATA* mine = Tagged_Chunk(core, s, true, true);
      tag_DXF_DATA* first = Tagged_Chunk(core, s, true, true);
      Tell_Weld_As_A_Reader(mine);
      if (k.change) k.change(mine), k.change(first);
      Expect_Welds_As_First(core, mine, first, 0, drop);
      if (HasFatalFailure()) return;
    }
  }
}

// The weld after a read is handed what the free edges' pass found of the
// chunk; with it or without, the chunk must weld as the first weld did, and
// the weld that ends as the range check would leave the chunk says so.
TEST_F(PolyTest, WeldAfterReadMatchesFirstWeld) {
  for (bool told : {false, true})
    for (int spare : {0, 2})
      for (bool number : {false, true}) {
      SCOPED_TRACE(told);
      SCOPED_TRACE(spare);
      SCOPED_TRACE(number);
      const Soup s = Torus_Soup(12, spare);
      tag_DXF_DATA* mine = Tagged_Chunk(core, s, true, true);
      tag_DXF_DATA* first = Tagged_Chunk(core, s, true, true);
      if (told) Tell_Weld_As_A_Reader(mine);
      core->Geometry().Lend_Chunk_To_pfData(mine);
      Split_Sound sound;
      const bool asItWas = Split_Free_Edges(*core, "NO_KEEP_3D", &sound, true, number);
      EXPECT_EQ(sound.edgesNumbered, number && told);
      EXPECT_EQ(sound.verticesUsed, number && told && spare == 0);
      core->Geometry().Return_pfData_To_Chunk(mine);
      ASSERT_EQ(asItWas, true);
      ASSERT_EQ(sound.edges, mine->edges);
      Chunk_Face_Facts facts;
      Weld_Chunk_After_Read(*core, mine, 0, false, &sound, &facts);
      Reference_Remove_Duplicates(*core, first, 0, 1);
      Expect_Same_Chunk(mine, first);
      EXPECT_EQ(facts.chunk, mine);
      EXPECT_TRUE(facts.inRange);
      EXPECT_TRUE(facts.noQuadMates);
      EXPECT_TRUE(facts.noColours);
      EXPECT_TRUE(facts.noTexels);
      // The range check finds nothing to change, marks included.
      tag_DXF_DATA* checked = Tagged_Chunk(core, s, true, true);
      Reference_Remove_Duplicates(*core, checked, 0, 1);
      core->Geometry().Check_Range_Edges_Faces(checked);
      Expect_Same_Chunk(mine, checked);
    }
}

// A weld keeps its word on what it kept for the next weld of the same
// arrays: a chunk welded again, as it was or changed since, must weld as
// the first weld welds it.
TEST_F(PolyTest, WeldOfAWeldedChunkMatchesFirstWeld) {
  struct Case {
    const char* what;
    bool soup;                      // a soup of own corners, else a closed surface
    void (*change)(tag_DXF_DATA*);  // made between the welds
  };
  const Case cases[] = {
      {"a closed surface as it was", false, nullptr},
      {"a soup as it was", true, nullptr},
      {"a vertex moved onto another",
       false, [](tag_DXF_DATA* c) { *Get_Vertex(c->vertexs, 5) = *Get_Vertex(c->vertexs, 17); }},
      {"an edge made a repeat of another",
       false, [](tag_DXF_DATA* c) { *Get_Edge(c->edges, c->edgeCount - 1) = *Get_Edge(c->edges, 3); }},
      {"a face made a repeat of another",
       true, [](tag_DXF_DATA* c) {
         tag_CONNECT* f = Get_Connect(c->faces, c->faceCount - 1);
         const tag_CONNECT* g = Get_Connect(c->faces, 2);
         std::memcpy(f->edges, g->edges, sizeof f->edges);
         std::memcpy(f->verts, g->verts, sizeof f->verts);
       }},
      {"two faces made a quad",
       false, [](tag_DXF_DATA* c) {
         Get_Connect(c->faces, 0)->quadMate = 2;
         Get_Connect(c->faces, 1)->quadMate = 1;
         Get_Connect(c->faces, 1)->quadPart = 2;
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::mt19937 rng(3);
    const Soup s = k.soup ? Random_Soup(rng, 300, 4, 1.0, {0}, {}) : Torus_Soup(14, 0);
    for (int vertexOption = 0; vertexOption < 2; ++vertexOption)
      for (int drop = 0; drop < 2; ++drop) {
        SCOPED_TRACE(vertexOption);
        SCOPED_TRACE(drop);
        tag_DXF_DATA* mine = Tagged_Chunk(core, s, !k.soup, !k.soup);
        tag_DXF_DATA* first = Tagged_Chunk(core, s, !k.soup, !k.soup);
        // The first weld as a reader's, with or without merging vertices.
        core->set.tools.removeDuplicateVerticesOnMerge = vertexOption;
        core->Geometry().Remove_Duplicates(mine, 0, 0);
        Reference_Remove_Duplicates(*core, first, 0, 0);
        core->set.tools.removeDuplicateVerticesOnMerge = 1;
        Expect_Same_Chunk(mine, first);
        if (k.change) k.change(mine), k.change(first);
        Expect_Welds_As_First(core, mine, first, 0, drop);
        if (HasFatalFailure()) return;
      }
  }
}
