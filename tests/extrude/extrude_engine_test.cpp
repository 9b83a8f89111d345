// Bevel sets and the extrusion engine: counts and part codes of built
// solids, insets, part layers, the skip layer and the base height.
#include <random>
#include <set>

#include "extrude/extrude_part.h"
#include "extrude_fixtures.h"
#include "meshops/meshops_part.h"
#include "model/paged.h"

namespace {

TEST_F(ExtrudeTest, BevelSetResizeKeepsTheStepsThatFit) {
  struct Case {
    int from, to, total;
  } cases[] = {{6, 7, 8}, {6, 8, 8}, {30, 6, 6}, {6, 30, 30}};
  for (const Case& k : cases) {
    tag_IFF_EXTRUSION* s = Profile({}, {}, k.from);
    for (int i = 1; i <= k.from; ++i) s->StepWidth[i] = i, s->StepWidth[k.from + i] = 100 + i;
    s->UpperCount = s->LowerCount = k.from;
    tmold->ReAllocInside_IFF_Extrude(s, k.to);
    ASSERT_EQ(s->TotalBevels, k.total) << k.from << "->" << k.to;
    EXPECT_EQ(s->ArraySize, 2 * k.total + 2);
    const int kept = std::min(k.from, k.total);
    for (int i = 1; i <= k.total; ++i) {
      EXPECT_EQ(s->StepWidth[i], i <= kept ? i : 0) << "upper " << i;
      EXPECT_EQ(s->StepWidth[k.total + i], i <= kept ? 100 + i : 0) << "lower " << i;
    }
    EXPECT_EQ(s->UpperCount, kept);
    EXPECT_EQ(s->LowerCount, kept);
  }
}

TEST_F(ExtrudeTest, BevelSetGuards) {
  tag_IFF_EXTRUSION* def = &m->extrusionSettings[0];
  tag_IFF_EXTRUSION* skip = &m->extrusionSettings[1];
  // Allocation with an error already counted leaves no arrays and the flags as they were.
  core->errorCount = 1;
  tmold->AllocInside_IFF_Extrude(def);
  EXPECT_EQ(def->InsetDistance, nullptr);
  EXPECT_EQ(def->UpperFaces + def->LowerFaces, 0);
  core->errorCount = 0;
  tmold->AllocInside_IFF_Extrude(def);
  ASSERT_NE(def->InsetDistance, nullptr);
  EXPECT_EQ(def->UpperFaces + def->LowerFaces, 2);  // the first allocation turns both caps on
  def->UpperFaces = 0;
  tmold->AllocInside_IFF_Extrude(def);
  EXPECT_EQ(def->UpperFaces, 0);

  def->StepWidth[1] = 2;
  def->UpperBevels = def->DivideExtrusion = 1;
  def->BaseZ = 7;
  tag_IFF_EXTRUSION* made = tmold->Make_New_Bevel_Set();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(def->Next, made);
  EXPECT_EQ(made->StepWidth[1], 2);
  EXPECT_EQ(made->UpperBevels, 1);
  EXPECT_EQ(made->DivideExtrusion + made->BaseZ, 0);

  // Embedded sets and null are never freed; a listed one is unlinked.
  tmold->Free_IFF_Extrude(def);
  tmold->Free_IFF_Extrude(skip);
  tmold->Free_IFF_Extrude(nullptr);
  EXPECT_EQ(def->Next, made);
  m->currentExtrusionSettings = made;
  tmold->Free_IFF_Extrude(made);
  EXPECT_EQ(def->Next, nullptr);
  EXPECT_EQ(m->currentExtrusionSettings, def);
}

TEST_F(ExtrudeTest, CheckEdgeCases) {
  struct Case {
    double a[2], b[2], c[2], d[2];
    int result;
    double x, y;
  } cases[] = {
      {{0, 0}, {4, 0}, {2, 0}, {6, 0}, 1, 3, 0},      // horizontal overlap
      {{0, 0}, {0, 4}, {0, 2}, {0, 6}, 1, 0, 3},      // vertical overlap
      {{0, 0}, {4, 4}, {0, 4}, {4, 0}, 1, 2, 2},      // a plain crossing
      {{0, 0}, {4, 4}, {0, 1}, {3, 4}, 0, 0, 0},      // parallel
      {{0, 0}, {4, 0}, {2, -1}, {2, 3}, 1, 2, 0},     // horizontal by vertical
      {{0, 0}, {1, 1}, {5, 5}, {6, 7}, 0, 0, 0},      // boxes apart
      {{0, 0}, {0, 4}, {-1, 1}, {1, 3}, 1, 0, 2},     // vertical by slanted
  };
  tag_EDGE_CHECK& k = tmold->Edge_Check_Slots();
  for (const Case& t : cases) {
    tag_FVECTOR A{}, B{}, C{}, D{};
    A.x = t.a[0], A.y = t.a[1], B.x = t.b[0], B.y = t.b[1], C.x = t.c[0], C.y = t.c[1], D.x = t.d[0], D.y = t.d[1];
    k.A = &A, k.B = &B, k.C = &C, k.D = &D;
    k.minX1 = std::min(A.x, B.x), k.maxX1 = std::max(A.x, B.x), k.minY1 = std::min(A.y, B.y),
    k.maxY1 = std::max(A.y, B.y), k.dx1 = A.x - B.x, k.dy1 = A.y - B.y;
    EXPECT_EQ(tmold->Check_Edge(), t.result) << t.a[0] << "," << t.a[1] << " " << t.c[0] << "," << t.c[1];
    if (t.result) {
      EXPECT_DOUBLE_EQ(k.crossX, t.x);
      EXPECT_DOUBLE_EQ(k.crossY, t.y);
    }
  }
}

TEST_F(ExtrudeTest, FacedSquareWithOneUpperStep) {
  Faced(Layer("Box"), kSquare10);
  Profile({{0, 3}});
  Hold();
  core->Extrude().aka_Perform_Extrusion();
  EXPECT_EQ(core->errorCount, 0);
  tag_DXF_DATA* c = m->firstDXF;
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->next, nullptr);
  EXPECT_EQ(c->vertexCount, 8);
  EXPECT_EQ(c->edgeCount, 18);
  EXPECT_EQ(c->faceCount, 12);
  EXPECT_EQ(Parts(c), (std::vector<int>{2, 8, 0, 0, 0, 2}));
  EXPECT_EQ(Ring_At(c, 3).size(), 4u);
  EXPECT_EQ(core->Meshops().Check_For_Watertight_Meshes(), 1);
  EXPECT_NE(m->extrudeDXF, nullptr);  // the outlines stay for the next run
}

TEST_F(ExtrudeTest, LineWithOneStepGetsWallsOnly) {
  Polyline(Layer("Wall"), {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}});
  tag_IFF_EXTRUSION* s = Profile({{0, 2}});
  s->UpperFaces = s->LowerFaces = 0;
  Hold();
  core->Extrude().aka_Perform_Extrusion();
  tag_DXF_DATA* c = m->firstDXF;
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->vertexCount, 6);
  EXPECT_EQ(c->faceCount, 4);
  EXPECT_EQ(c->edgeCount, 9);  // 2 + 2 ring edges, 3 verticals, 2 diagonals
}

TEST_F(ExtrudeTest, BandsFromTheBottomTakeTheirPartCodes) {
  Faced(Layer("Box"), kSquare10);
  Profile({{0, 1}, {0, 1}}, {{0, -1}, {0, -1}});
  Hold();
  core->Extrude().aka_Perform_Extrusion();
  tag_DXF_DATA* c = m->firstDXF;
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(Parts(c), (std::vector<int>{2, 8, 8, 8, 8, 2}));
  std::set<double> heights;
  for (int i = 0; i < c->vertexCount; ++i) heights.insert(Get_Vertex(c->vertexs, i)->z);
  EXPECT_EQ(heights, (std::set<double>{-2, -1, 0, 1, 2}));
  // The lowest band joins the two lowest rings.
  for (int i = 0; i < c->faceCount; ++i) {
    const tag_CONNECT* f = Get_Connect(c->faces, i);
    if (f->extrudePart != 4) continue;
    for (int v : f->verts) EXPECT_LE(Get_Vertex(c->vertexs, v)->z, -1);
  }
}

TEST_F(ExtrudeTest, InsetTopOfASquare) {
  Faced(Layer("Box"), kSquare10);
  Profile({{1, 2}});
  Hold();
  core->Extrude().aka_Perform_Extrusion();
  tag_DXF_DATA* c = m->firstDXF;
  ASSERT_NE(c, nullptr);
  using R = std::vector<std::array<double, 2>>;
  EXPECT_EQ(Ring_At(c, 2), (R{{1, 1}, {1, 9}, {9, 1}, {9, 9}}));
  EXPECT_EQ(Ring_At(c, 0), (R{{0, 0}, {0, 10}, {10, 0}, {10, 10}}));
  EXPECT_EQ(core->Meshops().Check_For_Watertight_Meshes(), 1);
}

TEST_F(ExtrudeTest, StraightLineInsetsToItsRight) {
  Polyline(Layer("Wall"), {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
  Profile({{1, 2}});
  Hold();
  core->Extrude().aka_Perform_Extrusion();
  using R = std::vector<std::array<double, 2>>;
  EXPECT_EQ(Ring_At(m->firstDXF, 2), (R{{0, -1}, {10, -1}, {20, -1}}));
}

// The indexed crossing cleanup must give exactly the rings the plain walk gives.
TEST_F(ExtrudeTest, CrossingCleanupIndexedEqualsPlain) {
  std::mt19937 random(67);
  std::uniform_real_distribution<double> jitter(-3, 3);
  Points comb;
  for (int i = 0; i < 400; ++i) comb.push_back({double(i), (i % 2 ? 4.0 : 0.0) + jitter(random), 0});
  auto run = [&](int plainBelow) {
    Clear_Model();
    Polyline(Layer("Comb"), comb);
    Profile({{1.5, 1}, {1.5, 1}});
    Hold();
    tmold->plainCleanupBelow = plainBelow;
    core->Extrude().aka_Perform_Extrusion();
    std::vector<std::array<double, 3>> out;
    for (int i = 0; i < m->firstDXF->vertexCount; ++i) {
      const tag_FVECTOR* v = Get_Vertex(m->firstDXF->vertexs, i);
      out.push_back({v->x, v->y, v->z});
    }
    return out;
  };
  const auto plain = run(1 << 30), indexed = run(0);
  tmold->plainCleanupBelow = 64;
  EXPECT_EQ(plain, indexed);
  // Loops did collapse: their vertices met at crossing points and were welded.
  EXPECT_LT(plain.size(), 3u * 400 - 30);
}

TEST_F(ExtrudeTest, DivideExtrusionPutsPartsOnLayers) {
  tag_DXF_LAYER* l = Layer("Part");
  l->origLD.colorNumber = 3;
  Faced(l, kSquare10);
  Profile({{0, 3}})->DivideExtrusion = 1;
  Hold();
  core->Extrude().aka_Perform_Extrusion();
  std::set<std::string> names;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
    names.insert(c->layer->name);
    EXPECT_EQ(c->layer->origLD.colorNumber, 3);
  }
  EXPECT_EQ(names, (std::set<std::string>{"Part", "Part-up1", "Part-bottom"}));
}

// A skip layer chosen while the skip set was never made comes back flat.
TEST_F(ExtrudeTest, UnpreparedSkipLayerIsCopiedFlat) {
  tag_DXF_LAYER* flat = Layer("Flat");
  Faced(Layer("Tall"), kSquare10);
  Faced(flat, {{20, 0, 0}, {30, 0, 0}, {30, 10, 0}, {20, 10, 0}});
  Profile({{0, 3}});
  m->Skip = 1;
  m->SkipLayer = flat;
  Hold();
  core->Extrude().aka_Perform_Extrusion();
  EXPECT_EQ(core->errorCount, 0);
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
    double top = 0;
    for (int i = 0; i < c->vertexCount; ++i) top = std::max(top, Get_Vertex(c->vertexs, i)->z);
    EXPECT_EQ(top, c->layer == flat ? 0 : 3) << c->layer->name;
    if (c->layer == flat) {
      EXPECT_EQ(Parts(c), (std::vector<int>{2, 0, 0, 0, 0, 0}));
    }
  }
}

// Outlines above z 0 keep their base there, whether the default set or a
// layer's own set extrudes them.
TEST_F(ExtrudeTest, BaseRingStandsOnTheOutline) {
  Points raised = kSquare10;
  for (auto& p : raised) p[2] = 5;
  Faced(Layer("High"), raised);
  Polyline(Layer("Bevel_U"), {{0, 0, 0}, {0, 2, 0}});
  core->Extrude().aka_StripPolygonsToOutline();
  core->Extrude().aka_Perform_Extrusion();
  tag_DXF_DATA* c = m->firstDXF;
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(Ring_At(c, 5).size(), 4u);
  EXPECT_EQ(Ring_At(c, 7).size(), 4u);
  EXPECT_EQ(Ring_At(c, 10).size(), 0u);
}

TEST_F(ExtrudeTest, EmptyOutlineListEmptiesTheModel) {
  Faced(Layer("Box"), kSquare10);
  core->Extrude().aka_Perform_Extrusion();
  EXPECT_EQ(m->firstDXF, nullptr);
  EXPECT_EQ(core->errorCount, 0);
}

// The square of side 10 with two upper steps, (1, 2) and (0.5, 1.25), over
// lower steps that go down, stay level, rise into a recess or flare out,
// and extrusions downwards: each solid is closed and faces outwards (its
// volume is positive); one cap missing, its walls still face outwards.
TEST_F(ExtrudeTest, LowerBevelsTurnedTheSolidInsideOut) {
  const Steps upper{{1, 2}, {0.5, 1.25}};
  // Frustums of 10 to 8 over 2 and 8 to 7 over 1.25; 10 to 8 over 1; 10 to 12 over 1.
  const double body = 2.0 / 3 * (100 + 64 + 80) + 1.25 / 3 * (64 + 49 + 56), band = (100 + 64 + 80) / 3.0,
               flare = (100 + 144 + 120) / 3.0;
  const struct {
    const char* what;
    Steps upper, lower;
    double volume;
  } cases[] = {
      {"no lower bevels", upper, {}, body},
      {"lower step level", upper, {{1, 0}}, body},
      {"lower step down", upper, {{1, -1}}, body + band},
      {"lower step up: a recess", upper, {{1, 1}}, body - band},
      {"lower step flaring out", upper, {{-1, -1}}, body + flare},
      {"extruded downwards", {{0, -5}}, {}, 500},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    for (int caps : {3, 1, 2}) {  // both, the top only, the bottom only
      Clear_Model();
      Faced(Layer("Box"), kSquare10);
      tag_IFF_EXTRUSION* s = Profile(k.upper, k.lower);
      s->UpperFaces = caps & 1, s->LowerFaces = caps >> 1;
      Hold();
      core->Extrude().aka_Perform_Extrusion();
      tag_DXF_DATA* c = m->firstDXF;
      ASSERT_NE(c, nullptr);
      if (caps == 3) {
        double volume = 0;
        ASSERT_EQ(core->Meshops().Calculate_Mesh_Volume(&volume), 1);
        EXPECT_NEAR(volume, k.volume, 1e-9);
        EXPECT_EQ(core->Meshops().Check_For_Watertight_Meshes(), 1);
      }
      // The walls face away from the square's middle.
      double outwards = 0;
      for (int i = 0; i < c->faceCount; ++i) {
        const tag_CONNECT* f = Get_Connect(c->faces, i);
        const tag_FVECTOR *a = Get_Vertex(c->vertexs, f->verts[0]), *b = Get_Vertex(c->vertexs, f->verts[1]),
                          *d = Get_Vertex(c->vertexs, f->verts[2]);
        const double ux = d->x - a->x, uy = d->y - a->y, uz = d->z - a->z;
        const double vx = b->x - a->x, vy = b->y - a->y, vz = b->z - a->z;
        outwards += (uy * vz - uz * vy) * ((a->x + b->x + d->x) / 3 - 5) + (uz * vx - ux * vz) * ((a->y + b->y + d->y) / 3 - 5);
      }
      EXPECT_GT(outwards, 0) << "caps " << caps;
    }
  }
}

}  // namespace
