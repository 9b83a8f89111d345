// Triangles to quads and back, quads by hand and flattening.
#include <cmath>

#include "commands/commands_part.h"
#include "geometry/geometry_part.h"
#include "layers/layers_part.h"
#include "meshops/mesh_fixture.h"
#include "meshops/meshops_part.h"
#include "meshops/tool_settings.h"
#include "model/storage_part.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

class QuadsTest : public MeshTest {
protected:
  // The two halves of a unit square split along (0,0)-(1,1), the second
  // half turned `fold` degrees about that diagonal.
  tag_DXF_DATA* Folded_Square(double fold) {
    const double a = fold * kPi / 180, h = std::sqrt(0.5);
    // The far corner (1, 0) lies h from the diagonal; turning lifts it.
    const Point mid{0.5, 0.5, 0}, away{0.5 / h * h, -0.5 / h * h, 0};
    const Point q{mid[0] + away[0] * std::cos(a), mid[1] + away[1] * std::cos(a), h * std::sin(a)};
    return Mesh(Layer("Fold"), {{0, 0, 0}, {1, 1, 0}, {0, 1, 0}, q}, {{0, 1, 2}, {0, 3, 1}});
  }
  int Quads() {
    int n = 0;
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) n += c->quadCount;
    return n;
  }
};
}  // namespace

TEST_F(QuadsTest, PairsAreMadeOnlyOfSoundQuads) {
  struct Case {
    const char* name;
    std::vector<Point> pts;
    std::vector<Tri> tris;
    int quads;
  };
  const Case cases[] = {
      {"square", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {2, 3, 0}}, 1},
      // A rhombus with diagonals 1 and 2 fails the strict sweep's ratio but pairs loosely.
      {"rhombus", {{0, 0, 0}, {1, 0.5, 0}, {2, 0, 0}, {1, -0.5, 0}}, {{0, 1, 2}, {2, 3, 0}}, 1},
      // A dart (non-convex) never pairs.
      {"dart", {{0, 0, 0}, {2, 0, 0}, {1, 0.3, 0}, {1, 2, 0}}, {{0, 2, 3}, {0, 1, 2}}, 0},
      {"lone triangle", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}, 0},
  };
  for (const Case& k : cases) {
    core->Free_Object_Data_Memory();
    core->Layers().Free_All_Layers();
    tag_DXF_DATA* c = Mesh(Layer(k.name), k.pts, k.tris);
    core->Meshops().Triangles_To_QuadFaces(0, nullptr);
    EXPECT_EQ(c->quadCount, k.quads) << k.name;
    EXPECT_EQ(c->faceCount, 2 * c->quadCount + c->triangleCount) << k.name;
    EXPECT_EQ(m->hasQuads, k.quads ? 1 : 0) << k.name;
  }
}

TEST_F(QuadsTest, FoldsAreJudgedByNormalsAndCornerAngles) {
  // 2 degrees pairs; 4 passes the normal test but the bent quad's corner
  // angles no longer add up to 360 within 0.1; 10 fails the normal test.
  for (auto [fold, quads] : {std::pair{2.0, 1}, std::pair{4.0, 0}, std::pair{10.0, 0}}) {
    core->Free_Object_Data_Memory();
    core->Layers().Free_All_Layers();
    tag_DXF_DATA* c = Folded_Square(fold);
    core->Meshops().Triangles_To_QuadFaces(0, nullptr);
    EXPECT_EQ(c->quadCount, quads) << fold;
  }
}

TEST_F(QuadsTest, ToQuadsAndBackKeepsTheTriangles) {
  // A curved strip of squares plus a cube: the conversion is idempotent and
  // undoing it leaves the same triangles by position and area.
  std::vector<Point> pts;
  std::vector<Tri> tris;
  for (int i = 0; i <= 8; ++i) {
    pts.push_back({double(i), 0, 0.02 * i * i});
    pts.push_back({double(i), 1, 0.02 * i * i});
  }
  for (int i = 0; i < 8; ++i) {
    tris.push_back({2 * i, 2 * i + 2, 2 * i + 3});
    tris.push_back({2 * i, 2 * i + 3, 2 * i + 1});
  }
  Box({20, 0, 0}, {21, 1, 1}, &pts, &tris);
  tag_DXF_DATA* c = Mesh(Layer("Strip"), pts, tris);
  const auto before = Triangle_Set(c);
  const double area = Area(c);
  core->Meshops().Triangles_To_QuadFaces(0, nullptr);
  const int quads = c->quadCount;
  EXPECT_GT(quads, 8);
  EXPECT_EQ(Triangle_Set(c), before);
  core->Meshops().Triangles_To_QuadFaces(0, nullptr);
  EXPECT_EQ(c->quadCount, quads);
  // Each quad's halves name each other and share the diagonal q0-q2.
  for (int i = 0; i < c->faceCount; ++i) {
    const tag_CONNECT* f = F(c, i);
    if (f->quadPart != 1 || !f->quadMate) continue;
    const tag_CONNECT* g = F(c, f->quadMate - 1);
    EXPECT_EQ(g->quadPart, 2);
    EXPECT_EQ(g->quadMate, i + 1);
    EXPECT_EQ(g->verts[0], f->verts[2]);
    EXPECT_EQ(g->verts[2], f->verts[0]);
  }
  core->Meshops().Delete_QuadFaces(0, 0, nullptr);
  EXPECT_EQ(c->quadCount, 0);
  EXPECT_EQ(m->hasQuads, 0);
  EXPECT_EQ(Triangle_Set(c), before);
  EXPECT_NEAR(Area(c), area, 1e-12);
}

TEST_F(QuadsTest, AskingHonoursTheAnswerAndTheDoNotAskTick) {
  Mesh(Layer("Sq"), {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {2, 3, 0}});
  ui.answers = {7};
  core->Commands().Cm_Tools_Triangles_To_Quads(1);
  EXPECT_EQ(Quads(), 0);
  ui.answers = {6};
  ui.noDisplayTicks = {1};
  core->Commands().Cm_Tools_Triangles_To_Quads(1);
  EXPECT_EQ(Quads(), 1);
  EXPECT_EQ(core->set.tools.makeQuadsAllMsg, 0);
  // Not asked again.
  const size_t asked = ui.messages.size();
  core->Commands().Cm_Tools_Delete_Quads(0);
  core->Commands().Cm_Tools_Triangles_To_Quads(1);
  EXPECT_EQ(Quads(), 1);
  EXPECT_EQ(ui.messages.size(), asked);
}

TEST_F(QuadsTest, ReadCheckCountsPairsAndStandsTheRestAlone) {
  tag_DXF_DATA* c = Mesh(Layer("Read"), {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}},
                         {{0, 1, 2}, {2, 3, 0}, {1, 4, 2}});
  F(c, 0)->quadPart = 1, F(c, 0)->quadMate = 2;
  F(c, 1)->quadPart = 2, F(c, 1)->quadMate = 1;
  core->Meshops().Check_For_Quads_After_Read();
  EXPECT_EQ(c->quadCount, 1);
  EXPECT_EQ(c->triangleCount, 1);
  EXPECT_EQ(F(c, 2)->quadPart, 1);
  EXPECT_EQ(m->hasQuads, 1);
  EXPECT_EQ(core->set.tools.showQuads, 1);
  // A grid keeps no quads.
  m->demActive = 1;
  core->Meshops().SetQuadFaceBlockFlag();
  EXPECT_EQ(m->hasQuads, 0);
  m->demActive = 0;
}

TEST_F(QuadsTest, HandPairingAllowsWiderCornersButNotBentOnes) {
  // A convex kite with 150 degrees at an end of the shared edge: the
  // conversion (at most 130) leaves it, a hand join makes it.
  const double x = std::cos(75 * kPi / 180), y = std::sin(75 * kPi / 180);
  tag_DXF_DATA* c = Mesh(Layer("Wide"), {{0, 0, 0}, {x, -y, 0}, {2, 0, 0}, {x, y, 0}}, {{0, 1, 2}, {2, 3, 0}});
  core->Meshops().Triangles_To_QuadFaces(0, nullptr);
  EXPECT_EQ(c->quadCount, 0);
  core->Meshops().Delete_QuadFaces(0, 0, nullptr);
  m->viewOpen = 1;
  m->toolMode = 7;
  m->editLayer = c->layer;
  EXPECT_EQ(core->Meshops().ModifyQuads_Pick_Triangle(1, c), 0);
  EXPECT_EQ(m->quadToolTriangle, 1);
  EXPECT_EQ(core->Meshops().ModifyQuads_Pick_Triangle(0, c), 1) << "a quad made: the page's totals change";
  EXPECT_EQ(c->quadCount, 1);
  EXPECT_EQ(m->quadToolTriangle, -1);
  // Picking the quad by its second half selects its first; a second click deselects.
  const int second = F(c, 0)->quadPart == 2 ? 0 : 1;
  core->Meshops().ModifyQuads_Pick_Quad(second, c);
  EXPECT_EQ(m->quadToolQuad, 1 - second);
  core->Meshops().ModifyQuads_Pick_Quad(second, c);
  EXPECT_EQ(m->quadToolQuad, -1);
  core->Meshops().ModifyQuads_Pick_Quad(second, c);
  core->Meshops().ModifyQuads_Free_Quad();
  EXPECT_EQ(c->quadCount, 0);
  EXPECT_EQ(c->triangleCount, 2);
}

TEST_F(QuadsTest, FlatteningMovesOnlyTheChosenCorner) {
  // A 3 x 1 strip of quads with every far corner lifted.
  std::vector<Point> pts;
  std::vector<Tri> tris;
  for (int i = 0; i <= 3; ++i) pts.push_back({double(i), 0, 0}), pts.push_back({double(i), 1, 0.1 * i});
  for (int i = 0; i < 3; ++i) tris.push_back({2 * i, 2 * i + 2, 2 * i + 3}), tris.push_back({2 * i + 3, 2 * i + 1, 2 * i});
  tag_DXF_DATA* c = Mesh(Layer("Bent"), pts, tris);
  for (int i = 0; i < 3; ++i) {
    F(c, 2 * i)->quadPart = 1, F(c, 2 * i)->quadMate = 2 * i + 2;
    F(c, 2 * i + 1)->quadPart = 2, F(c, 2 * i + 1)->quadMate = 2 * i + 1;
  }
  core->Storage().Check_Quad_Count(c);
  ASSERT_EQ(c->quadCount, 3);
  auto planar = [&](int q) {
    const tag_CONNECT *f = F(c, q), *g = F(c, q + 1);
    const tag_FVECTOR *a = V(c, f->verts[0]), *b = V(c, f->verts[1]), *d = V(c, f->verts[2]), *e = V(c, g->verts[1]);
    const tag_DVECTOR u{b->x - a->x, b->y - a->y, b->z - a->z}, w{d->x - a->x, d->y - a->y, d->z - a->z};
    tag_DVECTOR n;
    TGeometryPart::Cross_DVectors(&u, &w, &n);
    return std::fabs(n.x * (e->x - a->x) + n.y * (e->y - a->y) + n.z * (e->z - a->z)) < 1e-9;
  };
  EXPECT_FALSE(planar(2));
  // Not a corner of the quad: nothing moves.
  EXPECT_EQ(core->Meshops().Flatten_Quad(c, 2, V(c, 0)), 0);
  const Point keep{V(c, 2)->x, V(c, 2)->y, V(c, 2)->z};
  EXPECT_EQ(core->Meshops().Flatten_Quad(c, 2, V(c, 5)), 1);
  EXPECT_TRUE(planar(2));
  EXPECT_EQ(V(c, 2)->z, keep[2]);
  // Wave by wave from the first quad; corners already fixed are never moved again.
  EXPECT_EQ(core->Meshops().Flatten_Connected_Quads(c, 0, V(c, 3)), 1);
  for (int q : {0, 2, 4}) EXPECT_TRUE(planar(q)) << q;
}
