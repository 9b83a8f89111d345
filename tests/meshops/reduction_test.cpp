// Progressive-mesh ordering and the polygon reduction driver.
#include "meshops/mesh_fixture.h"
#include "meshops/meshops_part.h"
#include "meshops/progmesh.h"
#include "meshops/reduced_draw.h"
#include "model/model_part.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "platform/win32/messages.h"

namespace {
// A bumpy n x n grid of unit squares, scaled.
void Grid(int n, double scale, std::vector<Point>* pts, std::vector<Tri>* tris) {
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) pts->push_back({i * scale, j * scale, 0.3 * scale * std::sin(i * 0.7) * std::cos(j * 0.5)});
  auto at = [&](int i, int j) { return j * (n + 1) + i; };
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      tris->push_back({at(i, j), at(i + 1, j + 1), at(i + 1, j)});
      tris->push_back({at(i, j), at(i, j + 1), at(i + 1, j + 1)});
    }
}

struct Order {
  SM_List<SM_Vector> vertices;
  SM_List<SM_Tridata> triangles;
  SM_List<int> collapseMap, permutation;
};

// Orders a mesh as the driver does: open-edge flags, the bounding-box bias.
void Make_Order(const std::vector<Point>& pts, const std::vector<Tri>& tris, Order* o) {
  std::map<std::pair<int, int>, int> uses;
  for (const Tri& t : tris)
    for (int k = 0; k < 3; ++k) ++uses[std::minmax(t[size_t(k)], t[size_t((k + 1) % 3)])];
  std::vector<int> border(pts.size(), 0);
  for (auto& [e, n] : uses)
    if (n == 1) border[size_t(e.first)] = border[size_t(e.second)] = 1;
  double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
  for (size_t i = 0; i < pts.size(); ++i) {
    o->vertices.Add({pts[i][0], pts[i][1], pts[i][2], border[i]});
    for (int a = 0; a < 3; ++a) lo[a] = std::min(lo[a], pts[i][size_t(a)]), hi[a] = std::max(hi[a], pts[i][size_t(a)]);
  }
  edgeDist = 0;
  for (int a = 0; a < 3; ++a) edgeDist += (hi[a] - lo[a]) * (hi[a] - lo[a]);
  for (const Tri& t : tris) {
    SM_Tridata d{};
    for (int k = 0; k < 3; ++k) d.vertex[k] = t[size_t(k)];
    o->triangles.Add(d);
  }
  smOutFlag = 0;  // as the driver's start leaves it
  SM_ProgressiveMesh(o->vertices, o->triangles, o->collapseMap, o->permutation);
  SM_PermuteVertices(o->permutation, o->vertices.count, o->triangles.count, o->vertices, o->triangles);
}

int Kept(Order& o, int budget) {
  int n = 0;
  for (int k = 0; k < o.triangles.count; ++k) {
    const int* v = o.triangles[k].vertex;
    const int a = SM_Map(v[0], budget, o.collapseMap), b = SM_Map(v[1], budget, o.collapseMap),
              c = SM_Map(v[2], budget, o.collapseMap);
    n += a != b && b != c && a != c;
  }
  return n;
}

class ReductionTest : public MeshTest {};
}  // namespace

TEST(ProgMesh, ListsGrowByFiftyThenHundreds) {
  SM_List<int> list;
  for (int i = 0; i < 151; ++i) {
    list.Add(i);
    if (i == 0) {
      EXPECT_EQ(list.capacity, 50);
    }
    if (i == 50) {
      EXPECT_EQ(list.capacity, 150);
    }
  }
  EXPECT_EQ(list.capacity, 250);
  // Out of range gives a spare, never storage outside the list.
  EXPECT_EQ(list[-1], 0);
  EXPECT_EQ(list[151], 0);
  SM_List<int> empty;
  EXPECT_EQ(empty[0], 0);
}

TEST(ProgMesh, ASingleTriangleOfBorderVertices) {
  Order o;
  Make_Order({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}, &o);
  EXPECT_EQ(Kept(o, 3), 1);
  EXPECT_EQ(Kept(o, 2), 0);
  for (int a = 0; a < 3; ++a) {
    EXPECT_EQ(SM_Map(a, 3, o.collapseMap), a);
    EXPECT_EQ(SM_Map(a, 0, o.collapseMap), 0);
  }
}

TEST(ProgMesh, ACornerMeetsItsNeighboursInCornerOrder) {
  // A tetrahedron mirrored about x = 0: vertex 1 is cheapest, and moving it
  // onto 0 or onto 2 costs exactly the same. Its first face is (0, 1, 2), so
  // 0 is its earlier neighbour and wins the tie.
  Order o;
  Make_Order({{-1, 0, 0}, {0, 0.3, 0}, {1, 0, 0}, {0, 3, 1}}, {{0, 1, 2}, {0, 3, 1}, {1, 3, 2}, {0, 2, 3}}, &o);
  ASSERT_EQ(o.permutation.count, 4);
  EXPECT_EQ(o.permutation[1], 3);
  EXPECT_EQ(o.collapseMap[3], o.permutation[0]);
}

TEST(ProgMesh, PermuteMovesEachVertexToItsNewNumber) {
  // Cycles of several lengths and fixed points; then a list that is no
  // permutation (a repeated target), where later vertices overwrite earlier.
  struct Case {
    std::vector<int> permutation;
    std::vector<double> xs;  // x of new vertex 0, 1, ...
  };
  const Case cases[] = {
      {{2, 0, 1, 3, 5, 4}, {1, 2, 0, 3, 5, 4}},
      {{0, 1, 2}, {0, 1, 2}},
      {{1, 1, 0}, {2, 1, 2}},
  };
  for (const Case& c : cases) {
    const int n = int(c.permutation.size());
    SM_List<SM_Vector> vertices;
    SM_List<int> permutation;
    SM_List<SM_Tridata> triangles;
    for (int i = 0; i < n; ++i) vertices.Add({double(i), 0, 0, 0}), permutation.Add(c.permutation[size_t(i)]);
    SM_Tridata t{};
    t.vertex[0] = 0, t.vertex[1] = 1, t.vertex[2] = 2;
    triangles.Add(t);
    SM_PermuteVertices(permutation, n, 1, vertices, triangles);
    for (int i = 0; i < n; ++i) EXPECT_EQ(vertices[i].x, c.xs[size_t(i)]) << i;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(triangles[0].vertex[k], c.permutation[size_t(k)]);
  }
}

TEST(ProgMesh, LargeModelsCollapseOntoNeighboursNotOntoVertexZero) {
  // A bounding-box diagonal far above 707 units makes every border edge cost
  // more than a million; each vertex must still collapse onto a neighbour.
  std::vector<Point> pts;
  std::vector<Tri> tris;
  Grid(20, 100.0, &pts, &tris);
  Order o;
  Make_Order(pts, tris, &o);
  int ontoZero = 0;
  for (int k = 1; k < o.collapseMap.count; ++k) {
    EXPECT_LT(o.collapseMap[k], k);
    ontoZero += o.collapseMap[k] == 0;
  }
  // Only what ends next to the last survivor collapses onto it; untargeted
  // border vertices (about 80 here) would all map there.
  EXPECT_LE(ontoZero, 40);
  // Fewer vertices never give more triangles.
  int last = o.triangles.count;
  for (int budget = o.vertices.count; budget >= 3; budget -= 37) {
    const int kept = Kept(o, budget);
    EXPECT_LE(kept, last);
    last = kept;
  }
}

TEST(ProgMesh, WideFansOrderLikeNarrowOnes) {
  // A bumpy cone of 3 to 200 sides: the apex's fan ranges from a few faces to
  // far more than a vertex usually has. Every collapse goes to a lower number
  // and fewer vertices never keep more triangles.
  for (int sides : {3, 7, 31, 33, 64, 200}) {
    std::vector<Point> pts{{0, 0, 2}};
    std::vector<Tri> tris;
    for (int i = 0; i < sides; ++i) {
      const double a = 2 * M_PI * i / sides, r = 1 + 0.1 * std::sin(3.0 * i);
      pts.push_back({r * std::cos(a), r * std::sin(a), 0.05 * std::cos(5.0 * i)});
      tris.push_back({0, 1 + i, 1 + (i + 1) % sides});
    }
    Order o;
    Make_Order(pts, tris, &o);
    ASSERT_EQ(o.collapseMap.count, sides + 1) << sides;
    for (int k = 1; k < o.collapseMap.count; ++k) EXPECT_LT(o.collapseMap[k], k) << sides;
    int last = o.triangles.count;
    for (int budget = sides + 1; budget >= 0; --budget) {
      const int kept = Kept(o, budget);
      EXPECT_LE(kept, last) << sides;
      last = kept;
    }
    EXPECT_EQ(Kept(o, sides + 1), sides);
  }
}

TEST_F(ReductionTest, SaveDuringReductionWritesReducedAndRestores) {
  std::vector<Point> pts;
  std::vector<Tri> tris;
  Grid(12, 1.0, &pts, &tris);
  tag_DXF_DATA* c = Mesh(Layer("Terrain"), pts, tris);
  const auto whole = Triangle_Set(c);
  core->Meshops().Start_Polygon_Reduce_Legacy();
  ASSERT_EQ(core->AreaUi().polygonReduceActive, 1);
  tag_DXF_LAYER* l = c->layer;
  EXPECT_EQ(l->reduceValues[0], c->vertexCount);
  l->reduceValues[0] = 40;
  core->Meshops().Display_Polygon_Reduce_Legacy(l, 0);
  const int drawn = core->Meshops().Reduced_Face_Count(l);
  EXPECT_GT(drawn, 0);
  EXPECT_LT(drawn, c->faceCount);

  core->Meshops().Setup_Polygon_Reduce_Save_Legacy(1);
  EXPECT_EQ(c->faceCount, drawn);
  core->Meshops().Cleanup_Polygon_Reduce_Save_Legacy();
  EXPECT_EQ(Triangle_Set(c), whole);

  // A target that would leave no triangle keeps the chunk whole when
  // written, and so it shows.
  l->reduceValues[0] = 2;
  core->Meshops().Display_Polygon_Reduce_Legacy(l, 0);
  EXPECT_EQ(core->Meshops().Reduced_Face_Count(l), c->faceCount);

  l->reduceValues[0] = 40;
  core->Meshops().Stop_Polygon_Reduce_Legacy(1);
  EXPECT_EQ(core->AreaUi().polygonReduceActive, 0);
  EXPECT_EQ(m->polyReduceList, nullptr);
  EXPECT_EQ(c->faceCount, drawn);
  for (int i = 0; i < c->faceCount; ++i)
    for (int e : F(c, i)->edges) EXPECT_LT(e, c->edgeCount);
}

// OK kept fewer triangles than the page showed (672 shown, 668 kept on a
// spider): written in place into an edge array with room to spare, the
// faces named edges past the edge count, and the weld dropped them.
TEST_F(ReductionTest, OkKeptFewerTrianglesThanShownWhenTheEdgeArrayHadRoom) {
  for (int target : {120, 100, 80, 60, 40, 20, 3}) {
    SCOPED_TRACE(target);
    core->Model().Clear_Memory();
    std::vector<Point> pts;
    std::vector<Tri> tris;
    Grid(10, 1.0, &pts, &tris);
    tag_DXF_DATA* c = Mesh(Layer("Terrain"), pts, tris);
    ASSERT_TRUE(core->Storage().Expand_Edges(c, 4 * c->faceCount));
    core->Meshops().Start_Polygon_Reduce_Legacy();
    ASSERT_EQ(core->AreaUi().polygonReduceActive, 1);
    c->layer->reduceValues[0] = target;
    const int shown = core->Meshops().Reduced_Face_Count(c->layer);
    EXPECT_GT(shown, 0);
    core->Meshops().Stop_Polygon_Reduce_Legacy(1);
    EXPECT_EQ(c->faceCount, shown);
  }
}

// Cancel in the page, or Esc while the order is computed: the model is as it was.
TEST_F(ReductionTest, CancelAndEscapeGiveBackQuadsAndNormals) {
  std::vector<Point> pts;
  std::vector<Tri> tris;
  Grid(6, 1.0, &pts, &tris);
  tag_DXF_DATA* c = Mesh(Layer("Soft"), pts, tris);
  core->Meshops().Triangles_To_QuadFaces(0, nullptr);
  core->Meshops().Calculate_Smooth_Normals(c->layer, 40.0);
  const int quads = c->quadCount;
  ASSERT_GT(quads, 0);
  ASSERT_EQ(c->hasNormals, 1);
  ASSERT_EQ(c->layer->origLD.smooth, 1);
  const auto whole = Triangle_Set(c);
  for (bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Esc during the start" : "Cancel");
    if (escape) PostMessageA(nullptr, WM_KEYDOWN, VK_ESCAPE, 0);
    core->Meshops().Start_Polygon_Reduce_Legacy();
    if (escape) {
      EXPECT_EQ(core->AreaUi().polygonReduceActive, 0);
      EXPECT_EQ(m->polyReduceList, nullptr);
      EXPECT_EQ(core->errorCount, 0);
    } else {
      EXPECT_EQ(c->quadCount, 0);
      EXPECT_EQ(c->hasNormals, 1) << "each moved corner takes its target's normal";
      c->layer->reduceValues[0] = 10;
      core->Meshops().Stop_Polygon_Reduce_Legacy(0);
    }
    EXPECT_EQ(c->quadCount, quads);
    EXPECT_EQ(m->hasQuads, 1);
    EXPECT_EQ(c->hasNormals, 1);
    EXPECT_EQ(c->layer->origLD.smooth, 1);
    EXPECT_EQ(Triangle_Set(c), whole);
  }
  // Nothing of the stopped start is left in the way of the next.
  core->Meshops().Start_Polygon_Reduce_Legacy();
  EXPECT_EQ(core->AreaUi().polygonReduceActive, 1);
  core->Meshops().Stop_Polygon_Reduce_Legacy(0);
}

TEST_F(ReductionTest, NothingToReduceStartsNothing) {
  // Lines only.
  tag_DXF_DATA* c = core->Storage().Alloc_DXF_Data(1, nullptr, Layer("Lines"));
  c->layer = m->firstLayer;
  c->vertexCount = 2;
  c->edgeCount = 1;
  core->Storage().Alloc_Vertexs(c);
  core->Storage().Alloc_Edges(c);
  core->Meshops().Start_Polygon_Reduce_Legacy();
  EXPECT_EQ(core->AreaUi().polygonReduceActive, 0);
  EXPECT_EQ(m->polyReduceList, nullptr);
}

// A save during the reduction writes what OK then writes, faces and corner
// values alike, and what the view draws holds the same values; a face
// whose corners are all seams (each face a chart of its own) stays whole.
TEST_F(ReductionTest, SaveDrawingAndOkCarryTheSameCornerValues) {
  std::vector<Point> pts;
  std::vector<Tri> tris;
  Grid(10, 1.0, &pts, &tris);
  tag_DXF_DATA* c = Mesh(Layer("Textured"), pts, tris);
  c->layer->hasTexels = 1;
  // Texture places that follow the place, except on the faces of one corner
  // cell, each of which gets a picture of its own.
  for (int k = 0; k < c->faceCount; ++k) {
    F(c, k)->uvFlag = 1;
    tag_FACE_CORNERS* x = Face_Extra_Set(c->faces, k);
    ASSERT_NE(x, nullptr);
    for (int s = 0; s < 3; ++s) {
      const tag_FVECTOR* p = V(c, F(c, k)->verts[s]);
      x->uv[s][0] = float(p->x / 10 + (k < 2 ? 5 * (k + 1) : 0)), x->uv[s][1] = float(p->y / 10);
    }
  }
  auto written = [&] {
    std::multiset<std::vector<float>> faces;
    for (int i = 0; i < c->faceCount; ++i) {
      const tag_FACE_EXTRA& x = Face_Extra(c->faces, i);
      std::vector<float> key;
      for (int s = 0; s < 3; ++s) {
        const tag_FVECTOR* p = V(c, F(c, i)->verts[s]);
        key.insert(key.end(), {float(p->x), float(p->y), float(p->z), x.uv[s][0], x.uv[s][1]});
      }
      faces.insert(key);
    }
    return faces;
  };
  const auto whole = written();
  core->Meshops().Start_Polygon_Reduce_Legacy();
  c->layer->reduceValues[0] = 35;
  core->Meshops().Setup_Polygon_Reduce_Save_Legacy(1);
  ASSERT_LT(c->faceCount, 200);
  const auto saved = written();
  core->Meshops().Cleanup_Polygon_Reduce_Save_Legacy();
  EXPECT_EQ(written(), whole);
  // The view draws each triangle with the saved corners' texture places.
  struct Record : TReducedDraw {
    std::vector<float> corner;
    std::multiset<std::vector<float>> faces;
    void Begin() override {}
    void End() override {}
    void Normal(float, float, float) override {}
    void TexCoord(float u, float v) override { uv[0] = u, uv[1] = v; }
    void Vertex(float x, float y, float z) override {
      corner.insert(corner.end(), {x, -z, y, uv[0], uv[1]});
      if (corner.size() == 15) faces.insert(corner), corner.clear();
    }
    float uv[2] = {};
  } drawn;
  m->openGLViewShown = 1;
  {
    TReducedDrawTarget target(drawn);
    core->Meshops().Display_Polygon_Reduce_Legacy(c->layer, 0);
  }
  m->openGLViewShown = 0;
  EXPECT_EQ(drawn.faces, saved);
  core->Meshops().Stop_Polygon_Reduce_Legacy(1);
  EXPECT_EQ(written(), saved);
  // The corner cell's two faces are charts of their own at every corner.
  int own = 0;
  for (int i = 0; i < c->faceCount; ++i) own += Face_Extra(c->faces, i).uv[0][0] >= 4;
  EXPECT_EQ(own, 2);
}

// OK wrote every layer's quads as two triangles, the ones it did not
// reduce too: a wall of 5 quads beside a roof of 4 triangles, OK with
// nothing changed, was saved as 10 triangles. A chunk OK leaves as it was
// keeps its quads; one it reduced is triangles.
TEST_F(ReductionTest, OkSplitTheQuadsOfLayersItDidNotReduce) {
  const struct {
    const char* what;
    bool reduceWall, hideWall;
  } cases[] = {{"nothing changed", false, false}, {"the wall reduced", true, false}, {"the wall hidden", false, true}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    core->Model().Clear_Memory();
    std::vector<Point> wall;
    std::vector<Tri> quads;
    for (int i = 0; i <= 5; ++i) wall.push_back({double(i), 0, 0}), wall.push_back({double(i), 0, 2 + 0.3 * (i % 2)});
    for (int i = 0; i < 5; ++i) quads.push_back({2 * i, 2 * i + 2, 2 * i + 3}), quads.push_back({2 * i, 2 * i + 3, 2 * i + 1});
    tag_DXF_DATA* w = Mesh(Layer("Wall"), wall, quads);
    std::vector<Point> roof;
    std::vector<Tri> tris;
    Grid(2, 2.5, &roof, &tris);
    tris.resize(4);
    tag_DXF_DATA* r = Mesh(Layer("Roof"), roof, tris);
    core->Storage().Put_firstDXF_In_Layers();
    core->Meshops().Triangles_To_QuadFaces(1, w->layer);
    ASSERT_EQ(w->quadCount, 5);
    w->layer->display = !k.hideWall;
    ASSERT_EQ(core->Meshops().Start_Polygon_Reduce_Legacy(), 1);
    EXPECT_EQ(w->quadCount, 0) << "the page shows triangles";
    if (k.reduceWall) w->layer->reduceValues[0] = 6;
    core->Meshops().Stop_Polygon_Reduce_Legacy(1);
    EXPECT_EQ(w->quadCount, k.reduceWall ? 0 : 5);
    EXPECT_EQ(r->quadCount, 0);
    EXPECT_EQ(r->faceCount, 4);
  }
}

// With the normals now kept through the reduction, the view drew each
// corner's normal as (x, z, y) while the vertices go as (x, z, -y): a sheet
// lit from the front showed black until OK. Corner normals go as the
// renderer sends them.
TEST_F(ReductionTest, TheViewDrewReducedCornerNormalsMirrored) {
  std::vector<Point> pts;
  std::vector<Tri> tris;
  Grid(6, 1.0, &pts, &tris);
  tag_DXF_DATA* c = Mesh(Layer("Lit"), pts, tris);
  c->hasNormals = 1;
  for (int k = 0; k < c->faceCount; ++k) {
    tag_FACE_CORNERS* x = Face_Extra_Set(c->faces, k);
    ASSERT_NE(x, nullptr);
    for (auto& n : x->normals) n[0] = 0.0f, n[1] = 0.6f, n[2] = 0.8f;
  }
  struct Normals : TReducedDraw {
    std::vector<std::array<float, 3>> seen;
    void Begin() override {}
    void End() override {}
    void Normal(float x, float y, float z) override { seen.push_back({x, y, z}); }
    void TexCoord(float, float) override {}
    void Vertex(float, float, float) override {}
  } drawn;
  ASSERT_EQ(core->Meshops().Start_Polygon_Reduce_Legacy(), 1);
  c->layer->reduceValues[0] = 20;
  m->openGLViewShown = 1;
  {
    TReducedDrawTarget target(drawn);
    core->Meshops().Display_Polygon_Reduce_Legacy(c->layer, 1);
  }
  m->openGLViewShown = 0;
  core->Meshops().Stop_Polygon_Reduce_Legacy(0);
  ASSERT_FALSE(drawn.seen.empty());
  for (const auto& n : drawn.seen) EXPECT_EQ(n, (std::array<float, 3>{0.0f, 0.8f, -0.6f}));
}
