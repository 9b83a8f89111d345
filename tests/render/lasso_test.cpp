// The lasso over the OpenGL view: only triangles whose corners all lie inside
// the loop and that can be seen are taken, also on a layer of several chunks.
#include <set>

#include "edit/edit_part.h"
#include "meshops/meshops_part.h"
#include "model/lists.h"
#include "model/paged.h"
#include "render/render_fixture.h"

namespace {
class Lasso : public RenderFixture {
protected:
  // A closed loop through the window pixels of model points (x, z) at depth y.
  void Loop(std::initializer_list<std::array<double, 2>> corners, double y = -1) {
    if (!core->lassoPath) core->lassoPath = new TPathPoints;
    core->lassoPath->Flush();
    std::vector<std::array<int, 2>> at;
    for (const auto& p : corners) at.push_back(WindowOf(p[0], y, p[1]));
    at.push_back(at.front());
    for (const auto& p : at) core->lassoPath->Add(p[0], p[1], 0, 0, 0);
  }
  int State(tag_DXF_DATA* c, int face) { return Get_Connect(c->faces, face)->triStateFlag; }
  std::array<int, 3> Corners(tag_DXF_DATA* c, int face) {
    const tag_CONNECT* f = Get_Connect(c->faces, face);
    return {f->verts[0], f->verts[1], f->verts[2]};
  }
};
}  // namespace

TEST_F(Lasso, OnlyFullyEnclosedVisibleTrianglesOfTheToolLayer) {
  // One layer of two chunks: the near square hides the far one completely.
  tag_DXF_LAYER* l = AddLayer("Two", 0, 1, 0);
  tag_DXF_DATA* far = AddSquare(l, -2, -1, 2, 1, 1);
  tag_DXF_DATA* near = AddSquare(l, -2, -1, 2, 1, -1);
  Finish();
  m->triangleToolMode = 2;
  m->triangleLayer = m->editLayer = l;
  Draw();
  Loop({{-3, -2}, {3, -2}, {3, 2}, {-3, 2}});
  core->Edit().Do_Lasso_Pick();
  EXPECT_EQ(State(near, 0), 1);
  EXPECT_EQ(State(near, 1), 1);
  // The far chunk's faces share the near ones' indexes: hidden, they stay.
  EXPECT_EQ(State(far, 0), 0);
  EXPECT_EQ(State(far, 1), 0);

  // A loop leaving out corner 3 (-2, 1) takes face (0, 1, 2) only; a second
  // lasso toggles it back.
  Draw();
  Loop({{-3, -2}, {3, -2}, {3, 2}, {-1.5, 1.8}, {-1.9, -0.2}, {-3, -0.5}});
  core->Edit().Do_Lasso_Pick();
  EXPECT_EQ(State(near, 0), 0);
  EXPECT_EQ(State(near, 1), 1);
  EXPECT_EQ(State(far, 0), 0);

  // A loop narrower than six pixels is ignored.
  core->lassoPath->Flush();
  for (int x : {50, 53, 53, 50, 50}) core->lassoPath->Add(x, x == 50 ? 40 : 80, 0, 0, 0);
  core->Edit().Do_Lasso_Pick();
  EXPECT_EQ(State(near, 1), 1);
}

TEST_F(Lasso, AlignTurnsOnlyTheVisibleFacesThatFaceAway) {
  tag_DXF_LAYER* l = AddLayer("Wall", 1, 0, 0);
  tag_DXF_DATA* c = AddSquare(l, -2, -1, 2, 1, 0);
  Finish();
  core->AreaUi().alignMode = 1;
  m->alignLayer = l;
  core->Meshops().Reverse_Triangle(Get_Connect(c->faces, 1), c, 1, 0);
  const auto before0 = Corners(c, 0), before1 = Corners(c, 1);
  Draw();
  Loop({{-3, -2}, {3, -2}, {3, 2}, {-3, 2}}, 0);
  core->Edit().Do_Lasso_Pick();
  const bool turned0 = Corners(c, 0) != before0, turned1 = Corners(c, 1) != before1;
  EXPECT_NE(turned0, turned1) << "exactly one of the two faces faced away";
  // Now both face the viewer: the shared edge 0-2 runs opposite ways in the two faces.
  auto runs = [&](int face, int a, int b) {
    const auto v = Corners(c, face);
    for (int k = 0; k < 3; ++k)
      if (v[size_t(k)] == a && v[size_t((k + 1) % 3)] == b) return true;
    return false;
  };
  EXPECT_NE(runs(0, 2, 0), runs(1, 2, 0));
  const auto after0 = Corners(c, 0), after1 = Corners(c, 1);
  m->displayListsDirty = 1;
  Draw();
  core->Edit().Do_Lasso_Pick();
  EXPECT_EQ(Corners(c, 0), after0) << "a second lasso changes nothing";
  EXPECT_EQ(Corners(c, 1), after1);
  core->AreaUi().alignMode = 0;
}
