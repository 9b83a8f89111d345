// Vertex picks on the OpenGL view: the quick search gives exactly what a
// walk that projects every vertex gives, for first picks and box marks.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "app/tool_commands_part.h"
#include "commands/commands_part.h"
#include "edit/edit_part.h"
#include "model/paged.h"
#include "render/render_fixture.h"
#include "render/render_part.h"
#include "view/view_part.h"

namespace {

class VertexPickGl : public RenderFixture {
protected:
  // A rippled 30 x 30 grid with its grid and diagonal edges, seen at an
  // angle so that many vertices crowd and hide each other.
  tag_DXF_DATA* Ripple(int n = 30, double height = 0.4) {
    layer = AddLayer("Ripple", 0.6f, 0.6f, 0.6f);
    std::vector<std::array<double, 3>> points;
    std::vector<std::array<int, 3>> faces;
    std::vector<std::array<int, 2>> edges;
    for (int r = 0; r <= n; ++r)
      for (int c = 0; c <= n; ++c) {
        const double x = -2 + 4.0 * c / n, z = -2 + 4.0 * r / n;
        points.push_back({x, height * std::sin(3 * x) * std::cos(2 * z), z});
      }
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c) {
        const int a = r * (n + 1) + c, b = a + 1, d = a + n + 1, e = d + 1;
        faces.push_back({a, b, e});
        faces.push_back({e, d, a});
        edges.push_back({a, b});
        edges.push_back({a, d});
        edges.push_back({a, e});
      }
    tag_DXF_DATA* c = AddChunk(layer, points, faces, edges);
    Finish(9);
    m->currentCamera->rotateX = 35;
    m->currentCamera->rotateZ = 20;
    core->ToolCommands().Start_Edit_Vertices(10);
    m->editLayer = layer;
    m->pickTool = 1;
    Draw();
    return c;
  }
  void PickLayerAt(int x, int y) {
    core->Render().oglPickFlag = 1;
    core->Render().MainForm_OGL_Pick_Object(x, y);
    core->Render().oglPickFlag = 0;
  }
  std::vector<uint8_t> Frame() {
    EXPECT_TRUE(gl->Main().MakeCurrent());
    std::vector<uint8_t> p(size_t(W) * H * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    return p;
  }
  // The corners and normals of the layer's face lists, list by list.
  std::vector<std::vector<float>> Face_Corners() {
    std::vector<std::vector<float>> out;
    for (const tag_OGL_DISPLAY_LIST* b = &layer->displayLists[kList3D - 1]; b; b = b->next)
      for (uint32_t id : b->names)
        if (id) {
          const TVexaOGL::TListArrays& a = vexaogl->listArrays.at(id);
          out.push_back(a.xyz);
          out.push_back(a.normals);
        }
    return out;
  }
  // The lists followed in place hold and draw what a full rebuild makes.
  void Same_As_Rebuilt(const char* step) {
    const std::vector<std::vector<float>> followed = Face_Corners();
    const std::vector<uint8_t> picture = Frame();
    m->displayListsDirty = 1;
    Draw();
    EXPECT_TRUE(Face_Corners() == followed) << step;
    EXPECT_TRUE(Frame() == picture) << step;
  }
  tag_DXF_LAYER* layer = nullptr;
};

TEST_F(VertexPickGl, QuickSearchPicksWhatAFullWalkPicks) {
  tag_DXF_DATA* c = Ripple();
  int picks = 0;
  for (int y = 3; y < H; y += 5)
    for (int x = 3; x < W; x += 5) {
      PickLayerAt(x, y);
      if (!m->pickLayer) continue;
      // The nearest vertex in the 9 x 9 box whose depth is the surface's.
      const TVertexProjector projector(*core, true);
      int expected = -1;
      double nearest = 0;
      for (int i = 0; i < c->vertexCount; ++i) {
        tag_SVECTOR s{};
        projector.Project(Get_Vertex(c->vertexs, i), s);
        if (s.sx <= x - 4 || s.sx >= x + 4 || s.sy <= y - 4 || s.sy >= y + 4 || !(s.ty > 0)) continue;
        if (std::fabs(s.ty - m->pickDepth) > 0.001) continue;
        if (expected < 0 || s.ty < nearest) expected = i, nearest = s.ty;
      }
      core->View().Cancel_Pick_Vertex();
      const int found = core->Edit().Find_First_Vertex(x - 4, y - 4, x + 4, y + 4, true, m->pickLayer == layer);
      ASSERT_EQ(found ? core->Edit().VertexEdit().pickedIndex : -1, expected) << x << ", " << y;
      picks += found;
    }
  // The sweep must have hit and missed, or it proves nothing.
  EXPECT_GT(picks, 50);
}

TEST_F(VertexPickGl, BoxMarksWhatAFullWalkMarks) {
  tag_DXF_DATA* c = Ripple();
  const TVertexProjector projector(*core, true);
  struct Box {
    int x1, y1, x2, y2;
  };
  const Box boxes[] = {{20, 20, 60, 50}, {100, 90, 70, 40}, {0, 0, W, H}, {150, 5, 158, 9}};
  for (const Box& b : boxes) {
    core->View().Cancel_Pick_Vertex();
    ASSERT_EQ(core->Edit().Set_First_Find_Vertex(c, 0, Get_Vertex(c->vertexs, 0)), 1);
    core->AreaUi().vertexPickType = 2;
    m->dragBoxState = 1;
    m->dragBoxX1 = b.x1, m->dragBoxY1 = b.y1, m->dragBoxX2 = b.x2, m->dragBoxY2 = b.y2;
    core->View().Find_Vertex(b.x2, b.y2, 0);
    m->dragBoxState = 0;
    const int left = std::min(b.x1, b.x2) - 2, right = std::max(b.x1, b.x2) + 2;
    const int top = std::min(b.y1, b.y2) - 2, bottom = std::max(b.y1, b.y2) + 2;
    int expected = 1;
    for (int i = 1; i < c->vertexCount; ++i) {
      tag_SVECTOR s{};
      projector.Project(Get_Vertex(c->vertexs, i), s);
      const bool in = s.sx > left && s.sx < right && s.sy > top && s.sy < bottom && s.ty > 0;
      EXPECT_EQ(m->pointMarkers[i].selected, in ? 1 : 0) << "box " << b.x1 << " vertex " << i;
      expected += in;
    }
    EXPECT_EQ(m->pickCount, expected);
  }
}

// A layer of 51,200 triangles is kept in several lists; the selection pass
// leaves out those far from the pointer and must still find the same layer
// at the same depth everywhere, at the edge of each list's part too.
TEST_F(VertexPickGl, SelectPassWithoutFarListsHitsAsTheWholeLayerDoes) {
  Ripple(160);
  ASSERT_GE(vexaogl->listBounds.size(), 4u);
  struct Hit {
    tag_DXF_LAYER* layer;
    double depth;
  };
  auto sweep = [&] {
    std::vector<Hit> hits;
    for (int y = 1; y < H; y += 6)
      for (int x = 1; x < W; x += 6) {
        PickLayerAt(x, y);
        hits.push_back({m->pickLayer, m->pickLayer ? m->pickDepth : -1});
      }
    return hits;
  };
  const std::vector<Hit> culled = sweep();
  vexaogl->listBounds.clear();  // no boxes: every list is drawn
  const std::vector<Hit> whole = sweep();
  int found = 0;
  for (size_t i = 0; i < whole.size(); ++i) {
    ASSERT_EQ(culled[i].layer, whole[i].layer) << "pick " << i;
    ASSERT_EQ(culled[i].depth, whole[i].depth) << "pick " << i;
    found += whole[i].layer != nullptr;
  }
  EXPECT_GT(found, int(whole.size()) / 4);
}

// A pick, a box mark, Pick All and Cancel move no vertex: only the lists of
// the marks are made again, and the picture is the one a full rebuild draws.
TEST_F(VertexPickGl, RedrawOfMarksDrawsWhatAFullRebuildDraws) {
  tag_DXF_DATA* c = Ripple();
  const TVertexProjector projector(*core, true);
  tag_SVECTOR s{};
  projector.Project(Get_Vertex(c->vertexs, 15 * 31 + 15), s);
  // The layer drawn as the edited one, with nothing picked.
  core->Edit().Vertex_Edit_Sync();
  m->displayListsDirty = 1;
  Draw();
  const std::vector<uint8_t> before = Frame();
  auto check = [&](const char* step) {
    Draw();
    const std::vector<uint8_t> marks = Frame();
    m->displayListsDirty = 1;
    Draw();
    EXPECT_TRUE(marks == Frame()) << step;
    return marks;
  };
  core->View().Find_Vertex(s.sx, s.sy, 0);
  ASSERT_EQ(m->pickState, 1);
  EXPECT_FALSE(check("first pick") == before);
  core->AreaUi().vertexPickType = 2;
  m->dragBoxState = 1;
  m->dragBoxX1 = 20, m->dragBoxY1 = 20, m->dragBoxX2 = 90, m->dragBoxY2 = 70;
  core->View().Find_Vertex(90, 70, 0);
  m->dragBoxState = 0;
  ASSERT_GT(m->pickCount, 5);
  check("box mark");
  core->Edit().Find_All_Vertices();
  check("pick all");
  core->View().Cancel_Pick_Vertex();
  EXPECT_TRUE(check("cancel") == before);
}

// A nudge of a vertex of a large layer built all of the layer's lists afresh
// (1.5 s at a million faces): the faces, lines and points of the moved
// vertices follow in place. The picture, and every face corner kept in the
// arrays, normals included, are what a full rebuild makes, after a single
// pick's nudges and a group's; the undo puts back exactly the first corners.
TEST_F(VertexPickGl, NudgedVerticesFollowInPlaceAsAFullRebuildMakesThem) {
  tag_DXF_DATA* c = Ripple(160);  // 51,200 faces and 77,280 edges: two lists of lines
  auto corners = [&] { return Face_Corners(); };
  auto rebuilt = [&](const char* step) { Same_As_Rebuilt(step); };
  const std::vector<std::vector<float>> first = corners();
  ASSERT_FALSE(first.empty());
  const int middle = 80 * 161 + 80;
  tag_FVECTOR* v = Get_Vertex(c->vertexs, middle);
  ASSERT_EQ(core->Edit().Set_First_Find_Vertex(c, middle, v), 1);
  core->Edit().Start_Move_Vertex();
  Draw();
  // The lists follow in place, not afresh.
  v->z += 0.3;
  ASSERT_TRUE(vexaogl->Note_Vertices_Moved(layer, c, {middle}));
  ASSERT_TRUE(gl->Main().MakeCurrent());
  EXPECT_TRUE(vexaogl->Follow_Moved_Vertices(layer));
  rebuilt("a move followed in place");
  for (int step = 0; step < 3; ++step) {
    m->moveDeltaX = 0.05, m->moveDeltaY = -0.02, m->moveDeltaZ = 0.1;
    core->View().Update_Move_Vertex();
  }
  core->View().Stop_Move_Vertex();
  EXPECT_EQ(layer->listDirty, 0);
  rebuilt("a picked vertex nudged");
  // A box of marked vertices moved together.
  core->AreaUi().vertexPickType = 2;
  m->dragBoxState = 1;
  m->dragBoxX1 = 40, m->dragBoxY1 = 30, m->dragBoxX2 = 90, m->dragBoxY2 = 70;
  core->View().Find_Vertex(90, 70, 0);
  m->dragBoxState = 0;
  ASSERT_TRUE(m->groupPicked && m->pickCount > 20);
  m->moveDeltaX = -0.1, m->moveDeltaY = 0, m->moveDeltaZ = 0.2;
  core->View().Update_Move_Vertex();
  rebuilt("a marked group nudged");
  core->Commands().Cm_Undo_Vertices_On_Layer();
  EXPECT_TRUE(corners() == first) << "the undo does not put the corners back";
}

// Faces of few normals, as a level grid's or a traced picture's, are drawn
// by runs of one normal without per-corner normals; the layer being edited
// keeps them, for the moved corners are rewritten where they were put.
TEST_F(VertexPickGl, NudgedVertexOfALevelGridFollowsInPlaceAsAFullRebuildMakesIt) {
  tag_DXF_DATA* c = Ripple(30, 0);
  const int middle = 15 * 31 + 15;
  tag_FVECTOR* v = Get_Vertex(c->vertexs, middle);
  ASSERT_EQ(core->Edit().Set_First_Find_Vertex(c, middle, v), 1);
  core->Edit().Start_Move_Vertex();
  Draw();
  v->y -= 0.3;
  ASSERT_TRUE(vexaogl->Note_Vertices_Moved(layer, c, {middle}));
  ASSERT_TRUE(gl->Main().MakeCurrent());
  EXPECT_TRUE(vexaogl->Follow_Moved_Vertices(layer));
  Draw();
  Same_As_Rebuilt("a vertex of a level grid moved");
  core->View().Stop_Move_Vertex();
}

// A drag step moves the picked vertex by as many pixels as the pointer
// moved, whether it lies nearer than the pivot, on it or farther.
TEST_F(VertexPickGl, DraggedVertexFollowsThePointer) {
  tag_DXF_LAYER* l = AddLayer("Steps", 0.6f, 0.6f, 0.6f);
  AddSquare(l, -3, -2, -1.5, -0.5, -2);
  AddSquare(l, -0.5, -0.5, 0.5, 0.5, 0);
  AddSquare(l, 1.5, 0.5, 3, 2, 3);
  Finish(10);
  core->ToolCommands().Start_Edit_Vertices(10);
  m->editLayer = l;
  Draw();
  for (int parallel : {0, 1}) {
    m->parallelView = parallel;
    Draw();
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
      const TVertexProjector projector(*core, true);
      tag_FVECTOR* v = Get_Vertex(c->vertexs, 0);
      tag_SVECTOR before{};
      projector.Project(v, before);
      core->View().Cancel_Pick_Vertex();
      ASSERT_EQ(core->Edit().Set_First_Find_Vertex(c, 0, v), 1);
      core->Edit().Start_Move_Vertex();
      // The view's step: x to the right, screen up to model z.
      m->moveDeltaX = 30 * m->unitsPerPixelX;
      m->moveDeltaY = 0;
      m->moveDeltaZ = 20 * m->unitsPerPixelY;
      core->View().Update_Move_Vertex();
      core->View().Stop_Move_Vertex();
      tag_SVECTOR after{};
      const TVertexProjector moved(*core, true);
      moved.Project(v, after);
      EXPECT_NEAR(after.tx - before.tx, 30, 0.5) << "parallel " << parallel << " depth " << v->y;
      EXPECT_NEAR(after.tz - before.tz, 20, 0.5) << "parallel " << parallel << " depth " << v->y;
    }
  }
}

}  // namespace
