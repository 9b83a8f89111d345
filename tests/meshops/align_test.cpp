// Face edge order and surface alignment.
#include <random>

#include "geometry/flat_normal.h"
#include "meshops/mesh_fixture.h"
#include "meshops/meshops_part.h"

namespace {
class AlignTest : public MeshTest {
protected:
  // Turns every face whose bit is set in `pattern`.
  void Scramble(tag_DXF_DATA* c, unsigned pattern) {
    for (int i = 0; i < c->faceCount; ++i)
      if (pattern >> (i % 32) & 1) core->Meshops().Reverse_Triangle(F(c, i), c, 1, 0);
  }
  double Normal_Y(tag_DXF_DATA* c, int i) {
    return Get_Normal(V(c, F(c, i)->verts[0]), V(c, F(c, i)->verts[1]), V(c, F(c, i)->verts[2])).y;
  }
};
}  // namespace

TEST_F(AlignTest, MixedWindingsOfClosedBodiesBecomeConsistent) {
  // One body, and two bodies in one chunk (each needs a seed of its own).
  struct Case {
    int bodies;
    unsigned pattern;
  };
  for (const Case& k : {Case{1, 0x5A5u}, Case{1, 0xFFFu}, Case{2, 0x3C3C3Cu}, Case{2, 0x123456u}}) {
    std::vector<Point> pts;
    std::vector<Tri> tris;
    Box({0, 0, 0}, {1, 1, 1}, &pts, &tris);
    if (k.bodies == 2) Box({3, 5, 0}, {4, 6, 1}, &pts, &tris);
    tag_DXF_DATA* c = Mesh(Layer("Body"), pts, tris);
    Scramble(c, k.pattern);
    core->Meshops().Align_Surfaces(c, 0, 0);
    EXPECT_TRUE(Closed_And_Consistent(c)) << k.pattern;
    // The lowest faces (bottom of the lower box) face down.
    for (int i = 0; i < c->faceCount; ++i)
      if (V(c, F(c, i)->verts[0])->y == 0 && V(c, F(c, i)->verts[1])->y == 0 && V(c, F(c, i)->verts[2])->y == 0) {
        EXPECT_LE(Normal_Y(c, i), 0.0) << k.pattern;
      }
    // Every edge now runs as the face that fixed it lists its corners.
    for (int i = 0; i < c->faceCount; ++i)
      for (int s = 0; s < 3; ++s) {
        const tag_EDGE* e = E(c, F(c, i)->edges[s]);
        const int a = F(c, i)->verts[s], b = F(c, i)->verts[(s + 1) % 3];
        EXPECT_TRUE((e->startVertex == a && e->endVertex == b) || (e->startVertex == b && e->endVertex == a));
      }
  }
}

TEST_F(AlignTest, StartFaceModeTurnsItsSurfaceOnly) {
  std::vector<Point> pts;
  std::vector<Tri> tris;
  Box({0, 0, 0}, {1, 1, 1}, &pts, &tris);
  Box({3, 0, 0}, {4, 1, 1}, &pts, &tris);
  tag_DXF_DATA* c = Mesh(Layer("Bodies"), pts, tris);
  std::vector<std::array<int, 3>> before;
  for (int i = 0; i < c->faceCount; ++i) before.push_back({F(c, i)->verts[0], F(c, i)->verts[1], F(c, i)->verts[2]});
  core->Meshops().Align_Surfaces(c, 2, 1);
  for (int i = 0; i < c->faceCount; ++i) {
    const bool first = i < 12;
    // The first body is turned inside out as a whole; the second is untouched.
    EXPECT_EQ(F(c, i)->verts[0], first ? before[size_t(i)][2] : before[size_t(i)][0]) << i;
    EXPECT_EQ(F(c, i)->work, first ? 1 : -1) << i;
  }
  EXPECT_TRUE(Closed_And_Consistent(c));
}

TEST_F(AlignTest, AnEdgeOfThreeFacesIsNeverCrossed) {
  // Three triangles on the edge (0, 1): the spread stops there, so the third
  // face keeps the winding it came with until a seed of its own turns it.
  std::vector<Point> pts{{0, 0, 0}, {1, 0, 0}, {0.5, 1, 0}, {0.5, -1, 0}, {0.5, 0, 1}};
  std::vector<Tri> tris{{0, 1, 2}, {0, 3, 1}, {1, 0, 4}};
  tag_DXF_DATA* c = Mesh(Layer("Fan"), pts, tris);
  core->Meshops().Align_Surfaces(c, 0, 1);
  EXPECT_EQ(F(c, 0)->work, 1);
  EXPECT_EQ(F(c, 1)->work, -1);
  EXPECT_EQ(F(c, 2)->work, -1);
}

TEST_F(AlignTest, ReversalCarriesCornerAttributesAndTurnsQuadsWhole) {
  std::vector<Point> pts{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  tag_DXF_DATA* c = Mesh(Layer("Quad"), pts, {{0, 1, 2}, {2, 3, 0}});
  F(c, 0)->quadPart = 1, F(c, 0)->quadMate = 2;
  F(c, 1)->quadPart = 2, F(c, 1)->quadMate = 1;
  tag_FACE_CORNERS* x = Face_Extra_Set(c->faces, 0);
  ASSERT_NE(x, nullptr);
  for (int k = 0; k < 3; ++k) x->uv[k][0] = float(k), (*Face_Colours_Set(c->faces, 0))[k][0] = float(10 + k);
  const float n0 = x->normals[0][2];
  core->Meshops().Align_Reverse_Triangles(c);
  const Tri expected[2] = {{2, 1, 0}, {0, 3, 2}};
  for (int i = 0; i < 2; ++i)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(F(c, i)->verts[k], expected[i][size_t(k)]);
  const tag_FACE_EXTRA& turned = Face_Extra(c->faces, 0);
  EXPECT_EQ(turned.uv[0][0], 2.0f);
  EXPECT_EQ(turned.uv[1][0], 1.0f);
  EXPECT_EQ(turned.colors[0][0], 12.0f);
  EXPECT_EQ(turned.normals[0][2], -n0);
  // The slot rule holds after the turn.
  for (int i = 0; i < 2; ++i)
    for (int s = 0; s < 3; ++s) {
      const tag_EDGE* e = E(c, F(c, i)->edges[s]);
      const std::set<int> ends{e->startVertex, e->endVertex}, corners{F(c, i)->verts[s], F(c, i)->verts[(s + 1) % 3]};
      EXPECT_EQ(ends, corners);
    }
}

TEST_F(AlignTest, EdgeSlotsFollowTheCorners) {
  std::vector<Point> pts{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}};
  tag_DXF_DATA* c = Mesh(Layer("One"), pts, {{0, 1, 2}});
  // Edges 0..2 join A-B, B-C, C-A; stored as (C-A, A-B, B-C) they come back in order.
  tag_CONNECT* f = F(c, 0);
  f->edges[0] = 2, f->edges[1] = 0, f->edges[2] = 1;
  core->Meshops().Check_Face_Edge_Vertex_Order(f, c);
  EXPECT_EQ(f->edges[0], 0);
  EXPECT_EQ(f->edges[1], 1);
  EXPECT_EQ(f->edges[2], 2);
  // An edge that joins no two of the corners leaves the slots as they are.
  E(c, 2)->startVertex = 3;
  f->edges[0] = 2, f->edges[1] = 0, f->edges[2] = 1;
  core->Meshops().Check_Face_Edge_Vertex_Order(f, c);
  EXPECT_EQ(f->edges[0], 0);
  EXPECT_EQ(f->edges[1], 1);
  EXPECT_EQ(f->edges[2], 1);
}

TEST_F(AlignTest, TheSeventhFaceOfAnEdgeTakesSlotFive) {
  tag_CONNECT faces[7] = {};
  tag_EDGE_CONNECT_LIST r{};
  for (tag_CONNECT& f : faces) Enter_Edge_Face(&r, &f);
  for (int s = 0; s < 5; ++s) EXPECT_EQ(r.face[s], &faces[s]);
  EXPECT_EQ(r.face[5], &faces[6]);
}

TEST_F(AlignTest, ManySeparatePartsAlignEachFromItsLowestFace) {
  // A soup of separate triangles: one pass per part, seeds taken in order of height.
  std::vector<Point> pts;
  std::vector<Tri> tris;
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> d(-50, 50);
  for (int i = 0; i < 2000; ++i) {
    const int b = int(pts.size());
    const Point p{d(rng), d(rng), d(rng)};
    pts.push_back(p);
    pts.push_back({p[0] + 1, p[1] + d(rng) * 0.01, p[2]});
    pts.push_back({p[0], p[1] + d(rng) * 0.01, p[2] + 1});
    tris.push_back({b, b + 1, b + 2});
  }
  tag_DXF_DATA* c = Mesh(Layer("Soup"), pts, tris);
  core->Meshops().Align_Surfaces(c, 0, 0);
  for (int i = 0; i < c->faceCount; ++i) {
    EXPECT_EQ(F(c, i)->work, 1);
    EXPECT_LE(Normal_Y(c, i), 0.0001) << i;
  }
}
