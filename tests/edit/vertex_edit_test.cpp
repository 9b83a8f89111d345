// Vertex editing through its commands and the view's mouse calls: picking,
// dragging, dividing an edge with a slide, adding a triangle, mirroring,
// undo, the group steps and the whole-object transforms.
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/conversion.h"
#include "app/tool_commands_part.h"
#include "commands/commands_part.h"
#include "edit/edit_part.h"
#include "geometry/geometry_part.h"
#include "io/io_settings.h"
#include "model/alloc.h"
#include "model/paged.h"
#include "model/small_records.h"
#include "model/storage_part.h"
#include "support/corpus.h"
#include "support/files.h"
#include "ui/ui_part.h"
#include "view/view_fixture.h"
#include "view/view_part.h"

namespace {

using Corner = std::tuple<double, double, double>;

// The corners of a text STL, in file order, and its facet count.
std::vector<Corner> Stl_Corners(const std::string& text, int* facets) {
  std::vector<Corner> out;
  std::istringstream in(text);
  std::string word;
  *facets = 0;
  while (in >> word) {
    if (word == "facet") ++*facets;
    if (word != "vertex") continue;
    double x, y, z;
    in >> x >> y >> z;
    out.emplace_back(x, y, z);
  }
  return out;
}

class VertexEditTest : public ViewTest {
protected:
  void SetUp() override {
    ViewTest::SetUp();
    dir = Make_Scratch_Dir(std::string("vertex_edit_") + testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override {
    ViewTest::TearDown();
    Remove_Scratch_Dir(dir);
  }
  // box.obj read, shown in a 200 x 200 software view, vertex editing on;
  // "" when done, else why not.
  std::string Read_Box() {
    std::string why;
    const std::string path = Corpus_Path("assimp-test-models/OBJ/box.obj", &why);
    if (path.empty()) return why;
    std::string totals, error;
    EXPECT_EQ(Vexa_Convert(*core, path.c_str(), "-", 13, &totals, &error), 0) << error;
    OpenView(200, 200);
    core->Commands().Cm_Tools_Start_Stop_Edit_Vertices();
    EXPECT_EQ(m->toolMode, 10);
    return "";
  }
  std::string Save_Stl(const char* name) {
    if (m->toolMode == 10) core->Commands().Cm_Tools_Start_Stop_Edit_Vertices();
    const std::string out = (dir / name).string();
    std::string error;
    EXPECT_EQ(Vexa_Save(*core, out.c_str(), 13, &error), 0) << error;
    return Read_File(out);
  }
  std::vector<Corner> Positions() {
    std::vector<Corner> out;
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
      for (int i = 0; i < c->vertexCount; ++i) {
        const tag_FVECTOR* v = Get_Vertex(c->vertexs, i);
        out.emplace_back(v->x, v->y, v->z);
      }
    return out;
  }
  tag_SVECTOR Screen(const tag_FVECTOR* v) {
    tag_SVECTOR s{};
    core->Geometry().Matrix_Point_Multiply(v, &s, core->Geometry().viewMatrix);
    return s;
  }
  // Clicks the pixel of vertex i of the first chunk.
  void Click_Vertex(int i) {
    const tag_SVECTOR s = Screen(Get_Vertex(m->firstDXF->vertexs, i));
    core->View().aka_LeftMouseDown(s.sx, s.sy);
    core->View().aka_LeftMouseUp(s.sx, s.sy);
  }
  // The edge pick of the edge tool, which belongs to the polyline tools:
  // the picked vertex and the other end of one of its edges.
  int Pick_Edge_Of_Picked(bool inner) {
    tag_DXF_DATA* c = m->editChunk;
    const int a = core->Edit().VertexEdit().pickedIndex;
    for (int i = 0; i < c->edgeCount; ++i) {
      const tag_EDGE* e = Get_Edge(c->edges, i);
      if (e->startVertex != a && e->endVertex != a) continue;
      int faces = 0;
      for (int f = 0; f < c->faceCount; ++f)
        for (int k = 0; k < 3; ++k) faces += Get_Connect(c->faces, f)->edges[k] == i;
      if ((faces == 2) != inner) continue;
      const int b = e->startVertex == a ? e->endVertex : e->startVertex;
      m->pickedEdge = i;
      m->pickedVertex2 = Get_Vertex(c->vertexs, b);
      core->Edit().VertexEdit().pickedIndex2 = b;
      m->pickState = 2;
      return i;
    }
    return -1;
  }
  std::filesystem::path dir;
};

// ---- the done-when road on box.obj ----------------------------------------------------------------

TEST_F(VertexEditTest, DraggedCornerIsSavedMoved) {
  if (const std::string why = Read_Box(); !why.empty()) GTEST_SKIP() << why;
  const std::vector<Corner> before = Positions();
  core->Commands().Cm_Edit_Drag_Vertex();
  const tag_SVECTOR s = Screen(Get_Vertex(m->firstDXF->vertexs, 0));
  core->View().aka_LeftMouseDown(s.sx, s.sy);
  ASSERT_EQ(m->pickState, 1);
  ASSERT_EQ(m->pickTool, 3);
  core->View().aka_MouseMove(s.sx + 20, s.sy);
  core->View().aka_LeftMouseUp(s.sx + 20, s.sy);
  const std::vector<Corner> after = Positions();
  int moved = 0;
  Corner from{}, to{};
  for (size_t i = 0; i < before.size(); ++i)
    if (before[i] != after[i]) ++moved, from = before[i], to = after[i];
  ASSERT_EQ(moved, 1);
  EXPECT_GT(std::get<0>(to), std::get<0>(from));
  EXPECT_EQ(std::get<2>(to), std::get<2>(from));
  int facets = 0;
  const std::vector<Corner> saved = Stl_Corners(Save_Stl("dragged.stl"), &facets);
  EXPECT_EQ(facets, 12);
  const std::set<Corner> corners(saved.begin(), saved.end());
  EXPECT_EQ(corners.size(), 8u);
  // The writer may turn the axes about x (Y up), so the corners are told
  // apart by their x: one corner has left the face x = -0.5 for the moved x.
  int atFrom = 0, atTo = 0;
  for (const Corner& c : corners) {
    atFrom += std::get<0>(c) == std::get<0>(from);
    atTo += std::fabs(std::get<0>(c) - std::get<0>(to)) < 1e-5;  // six digits in text STL
  }
  EXPECT_EQ(atFrom, 3);
  EXPECT_EQ(atTo, 1);
}

TEST_F(VertexEditTest, DivideWithSlideAddTriangleThenUndoEverything) {
  if (const std::string why = Read_Box(); !why.empty()) GTEST_SKIP() << why;
  const std::vector<Corner> before = Positions();
  const int vertices = m->firstDXF->vertexCount;
  // Divide an edge shared by two triangles and slide the new vertex by 0.25.
  core->Commands().Cm_Edit_Pick_Edge();
  Click_Vertex(0);
  ASSERT_EQ(m->pickState, 1);
  ASSERT_GE(Pick_Edge_Of_Picked(true), 0);
  const tag_FVECTOR a = *m->pickedVertex, b = *m->pickedVertex2;
  core->Commands().Cm_Edit_Divide_Edge(1);
  ASSERT_EQ(core->AreaUi().edgeSlideType, 2);
  tag_DXF_DATA* c = m->firstDXF;
  ASSERT_EQ(c->vertexCount, vertices + 1);
  core->Edit().Update_Vertex_Slide(0.25);
  const tag_FVECTOR* k = Get_Vertex(c->vertexs, vertices);
  const double length = std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
  const double t = 0.5 + 0.25 / length;  // from b towards a
  EXPECT_NEAR(k->x, b.x + (a.x - b.x) * t, 1e-12);
  EXPECT_NEAR(k->y, b.y + (a.y - b.y) * t, 1e-12);
  EXPECT_NEAR(k->z, b.z + (a.z - b.z) * t, 1e-12);
  core->Edit().Vertex_Slide_DoOkay(0);
  core->Edit().Vertex_Slide_DoLeave(0);
  EXPECT_EQ(core->AreaUi().edgeSlideType, 0);
  EXPECT_EQ(m->pickTool, 2);
  EXPECT_EQ(c->faceCount, 14);
  // Add a triangle from three spots.
  core->Commands().Cm_Edit_Add_Triangle();
  ASSERT_EQ(m->pickTool, 5);
  const double spots[3][3] = {{2, 0, 0}, {3, 0, 0}, {2, 1, 0}};
  for (const auto& p : spots) {
    tag_FVECTOR v{};
    v.x = p[0], v.y = p[1], v.z = p[2];
    EXPECT_EQ(core->Edit().Set_Add_Triangle_Vertex(nullptr, &v), 1);
  }
  tag_FVECTOR extra{};
  EXPECT_EQ(core->Edit().Set_Add_Triangle_Vertex(nullptr, &extra), 0);  // a fourth corner waits
  core->Edit().Add_Triangle_DoOkay(0);
  core->Edit().Add_Triangle_DoLeave(0);
  EXPECT_EQ(m->pickTool, 1);
  EXPECT_EQ(c->faceCount, 15);
  // Undo on all layers puts every vertex back where the editor found it.
  core->Commands().Cm_Undo_Vertices_On_All_Layers();
  const std::vector<Corner> undone = Positions();
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(undone[i], before[i]) << i;
  int facets = 0;
  Stl_Corners(Save_Stl("divided.stl"), &facets);
  EXPECT_EQ(facets, 15);
}

TEST_F(VertexEditTest, FlipXTwiceWritesTheSameFile) {
  if (const std::string why = Read_Box(); !why.empty()) GTEST_SKIP() << why;
  const std::string plain = Save_Stl("plain.stl");
  core->Commands().Cm_Tools_Start_Stop_Edit_Vertices();
  core->Commands().Cm_Edit_Pick_Vertex();
  Click_Vertex(0);
  ASSERT_EQ(m->pickState, 1);
  const std::vector<Corner> before = Positions();
  core->Commands().Cm_Edit_Mirror_Image_Flip_X();
  const std::vector<Corner> once = Positions();
  EXPECT_NE(once, before);
  core->Commands().Cm_Edit_Mirror_Image_Flip_X();
  EXPECT_EQ(Positions(), before);
  EXPECT_EQ(Save_Stl("twice.stl"), plain);
}

// ---- picking ------------------------------------------------------------------------------------

TEST_F(VertexEditTest, PickTypesMarkAndCount) {
  tag_DXF_LAYER* l = Add_Layer(*core, "strip");
  // A strip of three triangles: 0-1-2, 1-3-2, 3-4-2 in the y = 0 plane.
  Add_Mesh(*core, l, {{-1, 0, -1}, {0, 0, -1}, {-1, 0, 0}, {1, 0, -1}, {1, 0, 0.5}}, {{0, 2, 1}, {1, 2, 3}, {3, 2, 4}});
  OpenView(200, 200);
  core->ToolCommands().Start_Edit_Vertices(10);
  m->editLayer = l;
  core->Commands().Cm_Edit_Pick_Vertex();
  Click_Vertex(0);
  ASSERT_EQ(m->pickState, 1);
  EXPECT_EQ(m->pickCount, 1);
  struct Step {
    int type, vertex, count, group;
  };
  // Connected marks only neighbours of marked vertices; Erase unmarks;
  // Anywhere marks whatever is hit.
  const Step steps[] = {{1, 4, 1, 0}, {1, 1, 2, 1}, {1, 4, 2, 1}, {3, 1, 1, 0}, {2, 4, 2, 1}, {3, 0, 2, 1}};
  for (const Step& s : steps) {
    core->AreaUi().vertexPickType = s.type;
    Click_Vertex(s.vertex);
    EXPECT_EQ(m->pickCount, s.count) << s.type << " " << s.vertex;
    EXPECT_EQ(m->groupPicked, s.group) << s.type << " " << s.vertex;
  }
  // Clear All drops the marks and picks afresh at the same click.
  core->AreaUi().vertexPickType = 4;
  Click_Vertex(3);
  EXPECT_EQ(core->AreaUi().vertexPickType, 0);
  EXPECT_EQ(m->pickCount, 1);
  EXPECT_EQ(m->pickedVertex, Get_Vertex(m->firstDXF->vertexs, 3));
  // Pick All, then a group step blocks further picks.
  core->Commands().Cm_Edit_Pick_All_Vertices();
  EXPECT_EQ(m->pickCount, 5);
  core->Commands().Cm_Edit_Rotate_Group(1);
  EXPECT_EQ(core->AreaUi().rotateGroupOn, 1);
  core->Commands().Cm_Edit_Drag_Vertex();
  EXPECT_EQ(m->pickTool, 1);
  core->Edit().Rotate_Verts_DoCancel();
  core->Edit().Rotate_Verts_DoLeave();
}

TEST_F(VertexEditTest, NearerOfTwoVerticesUnderThePointerWins) {
  tag_DXF_LAYER* l = Add_Layer(*core, "two");
  // Two vertices on the line of sight through the model's centre (the view
  // looks along +y).
  Add_Mesh(*core, l, {{0, 3, 0}, {0, -3, 0}, {2, 0, 2}, {-2, 0, -2}}, {{0, 1, 2}, {0, 3, 1}});
  OpenView(200, 200);
  core->ToolCommands().Start_Edit_Vertices(10);
  m->editLayer = l;
  Click_Vertex(0);
  EXPECT_EQ(core->Edit().VertexEdit().pickedIndex, 1);
  // A click on empty space leaves nothing picked.
  core->View().Cancel_Pick_Vertex();
  core->View().aka_LeftMouseDown(1, 1);
  EXPECT_EQ(m->pickState, 0);
}

TEST_F(VertexEditTest, ReleaseSnapsThePickedVertexToTheGrid) {
  tag_DXF_LAYER* l = Add_Layer(*core, "grid");
  tag_DXF_DATA* c = Add_Mesh(*core, l, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0.7}}, {{0, 2, 1}});
  OpenView(200, 200);
  core->ToolCommands().Start_Edit_Vertices(10);
  m->editLayer = l;
  tag_VIEW_SCALE* grid = m->currentViewScale;
  grid->gridSpacing = 1;
  grid->gridOrigin[0] = grid->gridOrigin[1] = 0;
  grid->snapToGrid = 1;
  struct Case {
    double x, y, snappedX, snappedY;
  };
  // Halfway goes to the lower line; negative values round the same way.
  const Case cases[] = {{2.5, 0.7, 2, 1}, {2.51, -0.2, 3, 0}, {-0.2, -1.5, 0, -2}, {3, 4, 3, 4}};
  for (const Case& k : cases) {
    ASSERT_EQ(core->Edit().Set_First_Find_Vertex(c, 2, Get_Vertex(c->vertexs, 2)), 1);
    m->pickTool = 3;
    tag_FVECTOR* v = Get_Vertex(c->vertexs, 2);
    v->x = k.x, v->y = k.y;
    core->View().Stop_Move_Vertex();
    EXPECT_EQ(v->x, k.snappedX) << k.x;
    EXPECT_EQ(v->y, k.snappedY) << k.y;
    EXPECT_EQ(v->z, 0.7);
  }
  // A marked group moves by the picked vertex's offset; the grid's origin counts.
  grid->gridOrigin[0] = 0.25;
  m->pickTool = 1;
  core->Commands().Cm_Edit_Pick_All_Vertices();
  ASSERT_EQ(m->groupPicked, 1);
  m->pickedVertex->x = 3.1;
  core->View().Stop_Move_Vertex();
  EXPECT_DOUBLE_EQ(m->pickedVertex->x, 3.25);
  EXPECT_DOUBLE_EQ(Get_Vertex(c->vertexs, 1)->x, 1.15);
  // With the flag off nothing moves.
  grid->snapToGrid = 0;
  m->pickedVertex->x = 3.1;
  core->View().Stop_Move_Vertex();
  EXPECT_EQ(m->pickedVertex->x, 3.1);
}

// ---- slide, division, triangles --------------------------------------------------------------

TEST_F(VertexEditTest, SlideStaysInsideItsEdgeAndUndoResetsTheBound) {
  tag_DXF_LAYER* l = Add_Layer(*core, "slide");
  tag_DXF_DATA* c = Add_Mesh(*core, l, {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 2, 1}});
  core->ToolCommands().Start_Edit_Vertices(10);
  m->editLayer = l;
  m->pickTool = 2;
  ASSERT_EQ(core->Edit().Set_First_Find_Vertex(c, 1, Get_Vertex(c->vertexs, 1)), 1);
  Pick_Edge_Of_Picked(false);
  ASSERT_EQ(core->Edit().VertexEdit().pickedIndex2 == 0 || core->Edit().VertexEdit().pickedIndex2 == 2, true);
  // Make the picked edge 1-0, of length 1.
  for (int i = 0; i < c->edgeCount; ++i) {
    const tag_EDGE* e = Get_Edge(c->edges, i);
    if ((e->startVertex == 0 && e->endVertex == 1) || (e->startVertex == 1 && e->endVertex == 0))
      m->pickedEdge = i, m->pickedVertex2 = Get_Vertex(c->vertexs, 0), core->Edit().VertexEdit().pickedIndex2 = 0;
  }
  core->Commands().Cm_Edit_Divide_Edge(1);
  ASSERT_EQ(core->AreaUi().edgeSlideType, 2);
  const tag_FVECTOR* k = Get_Vertex(c->vertexs, 3);
  EXPECT_EQ(k->x, 0.5);
  struct Step {
    double d, x;
  };
  // From the middle of an edge of length 1: 0.75 is inside, 1.0 is not;
  // back to 0.25, and 0 is not.
  for (const Step& s : {Step{0.25, 0.75}, Step{0.25, 0.75}, Step{-0.5, 0.25}, Step{-0.25, 0.25}}) {
    core->Edit().Update_Vertex_Slide(s.d);
    EXPECT_DOUBLE_EQ(k->x, s.x) << s.d;
  }
  core->Edit().Undo_Vertex_Slide();
  EXPECT_DOUBLE_EQ(k->x, 0.5);
  // Bounds count from the start again after the undo.
  core->Edit().Update_Vertex_Slide(0.25);
  EXPECT_DOUBLE_EQ(k->x, 0.75);
  // The slide follows the edge even with the view-axes switch on.
  core->Ui().worldAxes = 1;
  core->Edit().Update_Vertex_Slide(-0.125);
  EXPECT_DOUBLE_EQ(k->x, 0.625);
  EXPECT_EQ(k->z, 0);
  // Cancel restores every vertex of the chunk.
  core->Edit().Vertex_Slide_DoCancel();
  EXPECT_DOUBLE_EQ(k->x, 0.5);
  core->Edit().Vertex_Slide_DoLeave(0);
}

TEST_F(VertexEditTest, EdgeDivisionKeepsFacesUvAndWinding) {
  tag_DXF_LAYER* l = Add_Layer(*core, "div");
  // Two triangles sharing the edge 1-2, with texture coordinates.
  tag_DXF_DATA* c = Add_Mesh(*core, l, {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}}, {{0, 2, 1}, {1, 2, 3}});
  for (int f = 0; f < 2; ++f) {
    tag_CONNECT* face = Get_Connect(c->faces, f);
    face->uvFlag = 1;
    tag_FACE_CORNERS* x = Face_Extra_Set(c->faces, f);
    for (int k = 0; k < 3; ++k) {
      const tag_FVECTOR* v = Get_Vertex(c->vertexs, face->verts[k]);
      x->uv[k][0] = float(v->x), x->uv[k][1] = float(v->z);
    }
  }
  const tag_DVECTOR before = TGeometryPart::Get_DNormal(
      Get_Vertex(c->vertexs, 0), Get_Vertex(c->vertexs, 2), Get_Vertex(c->vertexs, 1));
  core->ToolCommands().Start_Edit_Vertices(10);
  m->editLayer = l;
  struct Case {
    int a, b, faces, edges;
  };
  // The shared edge gives two more faces and three edges; a border edge one face and two.
  for (const Case& k : {Case{1, 2, 4, 8}, Case{0, 1, 5, 10}}) {
    m->pickTool = 2;
    ASSERT_EQ(core->Edit().Set_First_Find_Vertex(c, k.a, Get_Vertex(c->vertexs, k.a)), 1);
    for (int i = 0; i < c->edgeCount; ++i) {
      const tag_EDGE* e = Get_Edge(c->edges, i);
      if ((e->startVertex == k.a && e->endVertex == k.b) || (e->startVertex == k.b && e->endVertex == k.a))
        m->pickedEdge = i;
    }
    m->pickedVertex2 = Get_Vertex(c->vertexs, k.b);
    core->Edit().VertexEdit().pickedIndex2 = k.b;
    m->pickState = 2;
    core->Commands().Cm_Edit_Divide_Edge(0);
    EXPECT_EQ(c->faceCount, k.faces);
    EXPECT_EQ(c->edgeCount, k.edges);
  }
  EXPECT_EQ(c->vertexCount, 6);
  const tag_FVECTOR* mid = Get_Vertex(c->vertexs, 4);
  EXPECT_EQ(mid->x, 0.5);
  EXPECT_EQ(mid->z, 0.5);
  for (int f = 0; f < c->faceCount; ++f) {
    const tag_CONNECT* face = Get_Connect(c->faces, f);
    const tag_FVECTOR* p[3];
    for (int k = 0; k < 3; ++k) p[k] = Get_Vertex(c->vertexs, face->verts[k]);
    const tag_DVECTOR n = TGeometryPart::Get_DNormal(p[0], p[1], p[2]);
    EXPECT_GT(n.x * before.x + n.y * before.y + n.z * before.z, 0.9) << f;
    // Every corner's texture point is its vertex's (x, z).
    const tag_FACE_EXTRA& x = Face_Extra(c->faces, f);
    for (int k = 0; k < 3; ++k) {
      EXPECT_FLOAT_EQ(x.uv[k][0], float(p[k]->x)) << f;
      EXPECT_FLOAT_EQ(x.uv[k][1], float(p[k]->z)) << f;
    }
    // Every face's edges join its corners.
    for (int e = 0; e < 3; ++e) {
      const tag_EDGE* d = Get_Edge(c->edges, face->edges[e]);
      int ends = 0;
      for (int k = 0; k < 3; ++k) ends += d->startVertex == face->verts[k] || d->endVertex == face->verts[k];
      EXPECT_EQ(ends, 2) << f;
    }
  }
}

TEST_F(VertexEditTest, FailedTriangleLeavesNoLooseVertices) {
  tag_DXF_LAYER* l = Add_Layer(*core, "tri");
  tag_DXF_DATA* c = Add_Mesh(*core, l, {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 2, 1}});
  // The arrays are full, so every triangle must grow them.
  c->vertexSize = c->vertexCount, c->edgeSize = c->edgeCount, c->faceSize = c->faceCount;
  core->ToolCommands().Start_Edit_Vertices(10);
  m->editLayer = l;
  core->Commands().Cm_Edit_Add_Triangle();
  auto place = [&] {
    for (int i = 0; i < 3; ++i) core->Edit().Set_Add_Triangle_Vertex(c, Get_Vertex(c->vertexs, i));
  };
  place();
  // Flip swaps the second and third corners.
  core->Edit().Add_Triangle_Flip();
  EXPECT_EQ(m->addTrianglePoints[1].x, 0);
  EXPECT_EQ(m->addTrianglePoints[2].x, 1);
  // Memory running out at any allocation of the build: either a whole
  // triangle or nothing, and the corners are dropped either way.
  for (int allowed = 0; allowed < 24; ++allowed) {
    if (m->pickVertexCount == 0) {
      place();
      core->Edit().Add_Triangle_Flip();
    }
    SetAllocFailure(allowed, -1);
    core->Edit().Do_Add_Triangle();
    SetAllocFailure(-1, 0);
    const int added = c->faceCount - 1;
    EXPECT_EQ(c->vertexCount, 3 + 3 * added) << allowed;
    EXPECT_EQ(c->edgeCount, 3 + 3 * added) << allowed;
    EXPECT_EQ(m->pickVertexCount, 0) << allowed;
    if (c->undoVertexs) {
      EXPECT_LE(c->undoVertexCount, c->vertexCount) << allowed;
    }
  }
  EXPECT_GT(c->faceCount, 1);  // memory enough in the end
  // The new triangle is made of copies: flipped, corners 0, 2, 1.
  const tag_CONNECT* f = Get_Connect(c->faces, 1);
  EXPECT_EQ(Get_Vertex(c->vertexs, f->verts[1])->x, 0);
  EXPECT_EQ(Get_Vertex(c->vertexs, f->verts[2])->x, 1);
  // Undo of the corners: nothing with none placed.
  core->Edit().Add_Triangle_Undo();
  EXPECT_EQ(m->pickVertexCount, 0);
  core->Edit().Add_Triangle_DoLeave(0);
}

// ---- undo within its copy ----------------------------------------------------------------------

TEST_F(VertexEditTest, UndoReadsOnlyWhatTheCopyHolds) {
  tag_DXF_LAYER* l = Add_Layer(*core, "undo");
  tag_DXF_DATA* c = Add_Mesh(*core, l, {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 2, 1}});
  core->ToolCommands().Start_Edit_Vertices(10);
  m->editLayer = l;
  ASSERT_EQ(c->undoVertexCount, 3);
  // A vertex the copy does not hold (made by a step that keeps no copy).
  tag_FVECTOR* extra = core->Storage().Insert_Vertex(c, 3, 30);
  ASSERT_NE(extra, nullptr);
  extra->x = 7;
  c->undoVertexCount = 3;
  Get_Vertex(c->vertexs, 1)->x = 5;
  core->Commands().Cm_Undo_Vertices_On_Layer();
  EXPECT_EQ(Get_Vertex(c->vertexs, 1)->x, 1);
  EXPECT_EQ(Get_Vertex(c->vertexs, 3)->x, 7);
  // The selected-vertex undo skips the vertex past the copy too.
  ASSERT_EQ(core->Edit().Set_First_Find_Vertex(c, 3, Get_Vertex(c->vertexs, 3)), 1);
  core->Commands().Cm_Undo_Selected_Vertices();
  EXPECT_EQ(Get_Vertex(c->vertexs, 3)->x, 7);
}

// ---- whole-object transforms -----------------------------------------------------------------

TEST_F(VertexEditTest, ObjectRotationAndFlipUndoThemselves) {
  tag_DXF_LAYER* l = Add_Layer(*core, "obj");
  tag_DXF_DATA* c = Add_Mesh(*core, l, {{0, 0, 0}, {2, 0, 0}, {0, 1, 3}}, {{0, 2, 1}});
  core->Geometry().Calculate_dwgDXF_Min_Max();
  const std::vector<Corner> before = Positions();
  core->Geometry().rotateAboutOrigin = 1;
  core->Edit().Object_DoRotation(0, M_PI / 2, 0);
  // About X by +90: (x, y, z) -> (x, -z, y); tiny results are exactly 0.
  const tag_FVECTOR* p = Get_Vertex(c->vertexs, 2);
  EXPECT_EQ(p->x, 0);
  EXPECT_DOUBLE_EQ(p->y, -3);
  EXPECT_DOUBLE_EQ(p->z, 1);
  core->Edit().Object_DoRotation(0, -M_PI / 2, 0);
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_NEAR(std::get<0>(Positions()[i]), std::get<0>(before[i]), 1e-12);
    EXPECT_NEAR(std::get<1>(Positions()[i]), std::get<1>(before[i]), 1e-12);
    EXPECT_NEAR(std::get<2>(Positions()[i]), std::get<2>(before[i]), 1e-12);
  }
  const std::vector<Corner> turned = Positions();
  const int first = Get_Connect(c->faces, 0)->verts[0];
  core->Edit().Object_DoFlip(0);
  EXPECT_NEAR(Get_Vertex(c->vertexs, 1)->x, 0, 1e-12);
  EXPECT_NE(Get_Connect(c->faces, 0)->verts[0], first);
  core->Edit().Object_DoFlip(0);
  EXPECT_EQ(Positions(), turned);
  EXPECT_EQ(Get_Connect(c->faces, 0)->verts[0], first);
}

// A turned or flipped model left its cameras looking where they looked
// before (a turn moved only a camera's axis of rotation, a flip nothing) and
// a flip left its lights' directions: a camera's view and a light's beam now
// turn and flip with the model, a flipped camera staying upright.
TEST_F(VertexEditTest, ObjectTurnsAndFlipsCarryItsCamerasAndLights) {
  Add_Mesh(*core, Add_Layer(*core, "box"), {{-1, -1, -1}, {1, -1, -1}, {1, 1, 1}}, {{0, 2, 1}});
  core->Geometry().rotateAboutOrigin = 1;
  // A camera's axes: it looks along +y with +z up before its own turn.
  auto axes = [](const tag_SCENE_CAMERA* c, double look[3], double up[3]) {
    double a[3] = {c->orientation[0], c->orientation[1], c->orientation[2]};
    const double n = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]), t = n > 0 ? c->orientation[3] : 0;
    for (double& v : a) v = n > 0 ? v / n : 0;
    auto turn = [&](const double v[3], double out[3]) {  // Rodrigues
      const double d = a[0] * v[0] + a[1] * v[1] + a[2] * v[2];
      const double x[3] = {a[1] * v[2] - a[2] * v[1], a[2] * v[0] - a[0] * v[2], a[0] * v[1] - a[1] * v[0]};
      for (int k = 0; k < 3; ++k) out[k] = v[k] * std::cos(t) + x[k] * std::sin(t) + a[k] * d * (1 - std::cos(t));
    };
    const double y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
    turn(y, look), turn(z, up);
  };
  const struct {
    const char* name;
    std::function<void()> run;
    std::function<void(double[3])> map;  // what the step does to a direction
  } steps[] = {
      {"turn about X", [&] { core->Edit().Object_DoRotation(0, M_PI / 2, 0); }, [](double v[3]) { const double y = v[1]; v[1] = -v[2], v[2] = y; }},
      {"turn about Z", [&] { core->Edit().Object_DoRotation(2, M_PI / 2, 0); }, [](double v[3]) { const double x = v[0]; v[0] = -v[1], v[1] = x; }},
      {"flip X", [&] { core->Edit().Object_DoFlip(0); }, [](double v[3]) { v[0] = -v[0]; }},
      {"flip Y", [&] { core->Edit().Object_DoFlip(1); }, [](double v[3]) { v[1] = -v[1]; }},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    core->Storage().Free_All_Scene_Cameras();
    core->Storage().Free_All_Scene_Lights();
    tag_SCENE_CAMERA* straight = core->Storage().Alloc_Scene_Camera();
    tag_SCENE_CAMERA* turned = core->Storage().Alloc_Scene_Camera();
    tag_SCENE_LIGHT* light = core->Storage().Alloc_Scene_Light();
    ASSERT_TRUE(straight && turned && light);
    const float kStraight[4] = {0, 0, 1, 0}, kTurned[4] = {0.6f, 0, 0.8f, 0.7f};
    std::copy(kStraight, kStraight + 4, straight->orientation);
    std::copy(kTurned, kTurned + 4, turned->orientation);
    const float beam[3] = {0.6f, 0, -0.8f};
    std::copy(beam, beam + 3, light->direction);
    double want[2][2][3], got[2][2][3];
    for (int i = 0; i < 2; ++i) {
      axes(i ? turned : straight, want[i][0], want[i][1]);
      for (auto& v : want[i]) step.map(v);
    }
    double wantBeam[3] = {beam[0], beam[1], beam[2]};
    step.map(wantBeam);
    step.run();
    for (int i = 0; i < 2; ++i) {
      axes(i ? turned : straight, got[i][0], got[i][1]);
      for (int w = 0; w < 2; ++w)
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[i][w][k], want[i][w][k], 1e-5) << (i ? "turned" : "straight") << (w ? " up " : " look ") << k;
    }
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(light->direction[k], wantBeam[k], 1e-6) << "light " << k;
  }
  core->Storage().Free_All_Scene_Cameras();
  core->Storage().Free_All_Scene_Lights();
}

TEST_F(VertexEditTest, WorldRotateStepsFollowTheView) {
  Add_Mesh(*core, Add_Layer(*core, "w"), {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 2, 1}});
  m->toolMode = 10;
  struct Case {
    double view[3], step[3], want[3];
  };
  const Case cases[] = {
      {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}},
      {{35, 0, 0}, {10, 0, 0}, {10, 0, 0}},
      {{90, 0, 0}, {0, 0, 10}, {0, 10, 0}},
      {{90, 0, 0}, {0, 10, 0}, {0, 0, -10}},
  };
  for (const Case& k : cases) {
    m->currentCamera->rotateX = k.view[0], m->currentCamera->rotateY = k.view[1], m->currentCamera->rotateZ = k.view[2];
    for (double& a : m->groupRotateAngles) a = 0;
    core->Edit().Determine_World_Rotate_Angles(k.step[0], k.step[1], k.step[2]);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(m->groupRotateAngles[i], k.want[i], 1e-9) << k.view[0] << " " << i;
  }
}

}  // namespace

namespace {

// The batch's rotate option turns each model a quarter about X.
TEST_F(VertexEditTest, BatchRotateTurnsAboutX) {
  const std::filesystem::path in = dir / "in", out = dir / "out";
  std::filesystem::create_directories(in);
  std::filesystem::create_directories(out);
  Write_File(in / "tri.obj", "v 0 0 0\nv 1 0 0\nv 0 0 2\nf 1 2 3\n");
  for (int setting : {1, 2}) {
    core->set.io.batchRotateX = setting;
    std::string report;
    ASSERT_EQ(Vexa_Batch(*core, out.string().c_str(), 12, {(in / "tri.obj").string()}, 1, &report), 0);
    std::istringstream text(Read_File(out / "tri.obj"));
    std::string line;
    std::vector<Corner> corners;
    while (std::getline(text, line)) {
      double x, y, z;
      if (std::sscanf(line.c_str(), "v %lf %lf %lf", &x, &y, &z) == 3) corners.emplace_back(x, y, z);
    }
    ASSERT_EQ(corners.size(), 3u);
    double lowY = 1e9, highY = -1e9;
    for (const Corner& c : corners) {
      EXPECT_NEAR(std::get<2>(c), std::get<2>(corners[0]), 1e-9);  // flat in z now
      lowY = std::min(lowY, std::get<1>(c)), highY = std::max(highY, std::get<1>(c));
    }
    EXPECT_NEAR(highY - lowY, 2.0, 1e-9) << setting;
  }
}

}  // namespace
