// The work behind the bevel and outline views, the Join Polylines page, the
// ghost outline and New Model: profiles as polylines and back, polyline
// edits, stepping and joining outlines, extruding on close.
#include <algorithm>
#include <cstddef>
#include <functional>

#include "app/dialogs_part.h"
#include "commands/commands_part.h"
#include "edit/edit_part.h"
#include "extrude/bevel_tables.h"
#include "extrude/extrude_part.h"
#include "extrude_fixtures.h"
#include "meshops/meshops_part.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "view/view_part.h"

namespace {

using XY = std::vector<std::array<double, 2>>;

XY Shape(tag_DXF_DATA* c) {
  XY out;
  for (int i = 0; i < c->vertexCount; ++i) {
    const tag_FVECTOR* v = Get_Vertex(c->vertexs, i);
    out.push_back({v->x, v->y});
  }
  return out;
}

TEST_F(ExtrudeTest, ProfilesRoundTripThroughTheBevelView) {
  tag_IFF_EXTRUSION* s = Profile({{1, 2}, {3, 1}}, {{0, -1}});
  core->Edit().Show_Bevels_Outlines(0);
  ASSERT_EQ(m->toolMode, 11);
  tag_DXF_DATA* upper = m->bevelDXF[0];
  ASSERT_NE(upper, nullptr);
  EXPECT_EQ(Shape(upper), (XY{{0, 0}, {1, 2}, {4, 3}}));
  EXPECT_EQ(Shape(m->bevelDXF[1]), (XY{{0, 0}, {0, -1}}));
  EXPECT_EQ(m->drawDXF, upper);

  // A point dropped on top of the one before it is a step of no length:
  // it and the points after it survive the next showing.
  tag_FVECTOR* twin = core->Storage().Insert_Vertex(upper, 2, 30);
  *twin = *Get_Vertex(upper->vertexs, 1);
  core->Edit().Stop_Show_Bevels_Outlines();
  EXPECT_EQ(m->toolMode, 0);
  EXPECT_EQ(m->bevelDXF[0], nullptr);
  EXPECT_EQ(s->UpperCount, 3);
  EXPECT_EQ(s->LowerCount, 1);
  core->Edit().Show_Bevels_Outlines(0);
  EXPECT_EQ(Shape(m->bevelDXF[0]), (XY{{0, 0}, {1, 2}, {1, 2}, {4, 3}}));
  m->bevelDXF[0]->vertexCount = 3;
  core->Edit().Stop_Show_Bevels_Outlines();
  core->Edit().Show_Bevels_Outlines(0);

  m->editLayer = m->bevelLayerU;
  m->bevelDXF[0]->vertexCount = 3;
  *Get_Vertex(m->bevelDXF[0]->vertexs, 2) = {};
  Get_Vertex(m->bevelDXF[0]->vertexs, 2)->x = 3, Get_Vertex(m->bevelDXF[0]->vertexs, 2)->y = 3;
  core->Edit().Move_Bevel_Zero();
  EXPECT_EQ(Shape(m->bevelDXF[0]), (XY{{0, 0}, {-2, -1}, {-3, -3}}));
  core->Edit().Stop_Show_Bevels_Outlines();
}

// Showing the bevel view erased every profile row after a row of no length:
// rows (0, 1), (0, 0), (0.5, 0.5) of a count of 3 came back as row 1 and a
// count of 1, while the extrusion follows the count. The view shows the rows
// in use and leaving it gives them back as they were.
TEST_F(ExtrudeTest, ShowingTheBevelViewErasedTheRowsAfterAZeroRow) {
  tag_IFF_EXTRUSION* s = Profile({{0, 1}, {0, 0}, {0.5, 0.5}}, {{0, -1}, {0, 0}});
  ASSERT_EQ(s->UpperCount, 3);
  s->LowerCount = 2;
  core->Edit().Show_Bevels_Outlines(0);
  ASSERT_EQ(m->toolMode, 11);
  EXPECT_EQ(Shape(m->bevelDXF[0]), (XY{{0, 0}, {0, 1}, {0, 1}, {0.5, 1.5}}));
  // A row of no length at the end changes nothing: not shown.
  EXPECT_EQ(Shape(m->bevelDXF[1]), (XY{{0, 0}, {0, -1}}));
  core->Edit().Stop_Show_Bevels_Outlines();
  EXPECT_EQ(s->UpperCount, 3);
  const double rows[3][2] = {{0, 1}, {0, 0}, {0.5, 0.5}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(s->StepWidth[k + 1], rows[k][0]) << k;
    EXPECT_EQ(s->StepHeight[k + 1], rows[k][1]) << k;
  }
  EXPECT_EQ(s->LowerCount, 1);
  EXPECT_EQ(s->StepHeight[s->TotalBevels + 1], -1);
}

TEST_F(ExtrudeTest, PolylineEdits) {
  tag_DXF_LAYER* l = Layer("Bevel_U");
  // Deleting vertex 0 of a profile keeps it starting at the origin.
  m->toolMode = 11;
  m->editLayer = l;
  m->editChunk = Polyline(l, {{0, 0, 0}, {1, 1, 0}, {3, 1, 0}});
  m->pickTool = 1;
  m->pickedVertex = Get_Vertex(m->editChunk->vertexs, 0);
  core->View().Delete_Bevel_Vertex();
  EXPECT_EQ(Shape(m->editChunk), (XY{{0, 0}, {2, 0}}));
  EXPECT_EQ(m->editChunk->edgeCount, 1);

  // Dividing the closing edge appends its middle; the square stays closed.
  m->toolMode = 12;
  tag_DXF_DATA* square = m->editChunk = Polyline(l, kSquare10, true);
  m->pickTool = 2;
  m->pickState = 2;
  m->pickedEdge = 3;
  core->Edit().Divide_Bevel_Edge();
  EXPECT_EQ(Shape(square), (XY{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 5}}));
  ASSERT_EQ(square->edgeCount, 5);
  for (int i = 0; i < 5; ++i) {
    const tag_EDGE* e = Get_Edge(square->edges, i);
    EXPECT_EQ(e->startVertex, i);
    EXPECT_EQ(e->endVertex, (i + 1) % 5);
  }

  // Opening a filled outline at its edge (1, 2) starts it at 2.
  tag_DXF_DATA* ring = m->editChunk = Polyline(l, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true);
  ring->faceCount = 2;
  core->Storage().Alloc_Connects(ring);
  m->pickTool = m->pickState = 2;
  m->pickedEdge = 1;
  core->Edit().Open_Bevel_Outline();
  EXPECT_EQ(Shape(ring), (XY{{1, 1}, {0, 1}, {0, 0}, {1, 0}}));
  EXPECT_EQ(ring->edgeCount, 3);
  EXPECT_EQ(ring->faceCount, 0);

  // Closing it again fills it.
  m->pickTool = 1;
  m->pickedVertex = Get_Vertex(ring->vertexs, 0);
  m->extrudeDXF = nullptr;
  core->Edit().Close_Bevel_Outline();
  EXPECT_GT(ring->faceCount, 0);
  m->toolMode = 0;
}

// Del took the picked vertex or edge away and the palette still showed
// "P: 1": it is told the count and the values again, with no pick left.
TEST_F(ExtrudeTest, DeletingThePickRefreshesThePalettesCount) {
  core->Dialogs().Open_AlwaysOn_Dialogs();
  core->Dialogs().Open_Special_Page(0);
  ASSERT_TRUE(ui.forms.count("LayerEditDlg"));
  const auto& calls = ui.forms["LayerEditDlg"]->calls;
  auto told = [&](const char* op, size_t from) {
    return std::count_if(calls.begin() + std::ptrdiff_t(from), calls.end(), [&](const auto& c) { return c.first == op; });
  };
  tag_DXF_LAYER* l = Layer("Outline");
  m->toolMode = 12;
  m->editLayer = l;
  for (int state : {1, 2}) {
    SCOPED_TRACE(state == 1 ? "vertex" : "edge");
    m->editChunk = Polyline(l, {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}});
    m->pickTool = state;
    m->pickState = state;
    m->pickCount = 1;
    m->pickedVertex = Get_Vertex(m->editChunk->vertexs, 1);
    m->pickedEdge = 0;
    const size_t before = calls.size();
    if (state == 1) core->View().Delete_Bevel_Vertex();
    else core->View().Delete_Bevel_Edge();
    ASSERT_EQ(m->editChunk->vertexCount, 3) << "nothing was deleted";
    EXPECT_EQ(m->pickCount, 0);
    EXPECT_EQ(told("SetPointCountEdit", before), 1);
    EXPECT_EQ(told("ShowEditPointValues", before), 1);
  }
  m->toolMode = 0;
}

// An outline held for extrusion is filled, and the vertex delete took only
// unfilled polylines: the palette's Del did nothing. It takes the vertex
// from the ring and fills the ring again; a triangle keeps its three.
TEST_F(ExtrudeTest, DeletingAVertexOfAFilledOutlineKeepsItFilled) {
  tag_DXF_LAYER* l = Layer("Outline");
  m->toolMode = 12;
  m->editLayer = l;
  m->extrudeDXF = nullptr;
  struct Case {
    XY corners;
    int picked;
    XY after;
  } cases[] = {
      {{{0, 0}, {10, 0}, {15, 5}, {10, 10}, {0, 10}}, 2, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
      {{{0, 0}, {10, 0}, {5, 8}}, 1, {{0, 0}, {10, 0}, {5, 8}}},
  };
  for (const Case& c : cases) {
    std::vector<std::array<double, 3>> points;
    for (const auto& p : c.corners) points.push_back({p[0], p[1], 0});
    tag_DXF_DATA* ring = m->editChunk = Polyline(l, points, true);
    m->pickTool = 1;
    m->pickedVertex = Get_Vertex(ring->vertexs, 0);
    core->Edit().Face_Bevel_Outline();
    ASSERT_GT(ring->faceCount, 0);
    m->pickTool = m->pickState = 1;
    m->pickedVertex = Get_Vertex(ring->vertexs, c.picked);
    core->View().Delete_Bevel_Vertex();
    EXPECT_EQ(Shape(ring), c.after) << c.corners.size();
    const int n = ring->vertexCount;
    ASSERT_GE(ring->edgeCount, n);
    for (int i = 0; i < n; ++i) {  // the ring first, closed; the filling's edges after it
      const tag_EDGE* e = Get_Edge(ring->edges, i);
      EXPECT_EQ(std::min(e->startVertex, e->endVertex), std::min(i, (i + 1) % n)) << i;
      EXPECT_EQ(std::max(e->startVertex, e->endVertex), std::max(i, (i + 1) % n)) << i;
    }
    EXPECT_EQ(ring->faceCount, n - 2) << "not filled again";
  }
  m->toolMode = 0;
}

TEST_F(ExtrudeTest, JoinPageStepsJoinsAndExtrudes) {
  tag_DXF_LAYER* l = Layer("A");
  Polyline(l, {{20, 0, 0}, {30, 0, 0}, {30, 10, 0}}, true, 9019);
  Polyline(l, {{6, 3, 0}, {6, 6, 0}, {3, 6, 0}, {3, 3, 0}}, true, 9019);
  Polyline(l, kSquare10, true, 9019);
  core->Storage().Alloc_joinDXF();
  ASSERT_EQ(m->joinDXFCount, 3);
  core->Extrude().JoinDlg_Setup();
  EXPECT_EQ(m->joinMode, 1);
  core->Extrude().JoinDlg_RedDown();
  EXPECT_EQ(m->RedIndex, 2);
  core->Extrude().JoinDlg_RedUp();
  EXPECT_EQ(m->RedIndex, 0);
  EXPECT_EQ(m->BlueIndex, 1);

  // The square (red) takes in the hole (blue).
  core->Extrude().JoinDlg_Join();
  ASSERT_EQ(m->joinDXFCount, 2);
  EXPECT_EQ(m->joinChunk1->vertexCount, 10);
  core->Extrude().JoinDlg_FaceAll();
  EXPECT_EQ(m->joinDXFCount, 0);
  EXPECT_EQ(m->ExtrudeMode, 0);  // a quiet run answers No to extrude mode

  m->ExtrudeMode = 1;
  core->Extrude().JoinDlg_Close();
  EXPECT_EQ(m->joinMode, 0);
  EXPECT_NE(m->extrudeDXF, nullptr);
  int faced = 0;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) faced += c->faceCount > 0;
  EXPECT_EQ(faced, 2);
  EXPECT_EQ(core->Meshops().Check_For_Watertight_Meshes(), 1);
}

TEST_F(ExtrudeTest, GhostOutlineIsPlacedAtThePickedVertex) {
  Hold();
  m->editChunk = Polyline(Layer("A"), {{2, 3, 4}, {5, 3, 4}, {5, 8, 4}}, true);
  m->pickedVertex = Get_Vertex(m->editChunk->vertexs, 1);
  m->GhostPicking = m->pickTool = m->pickState = 1;
  core->Extrude().Pick_Ghost_DoOkay();
  tag_DXF_DATA* ghost = m->Ghost_Outline();
  ASSERT_NE(ghost, nullptr);
  EXPECT_EQ(Shape(ghost), (XY{{-3, 0}, {0, 0}, {0, 5}}));
  EXPECT_EQ(ghost->edgeCount, 3);
  EXPECT_EQ(m->useGhostOutline, 1);
  EXPECT_EQ(m->firstDXF, m->editChunk);  // the ghost is in no list
  core->Extrude().Pick_Ghost_DoOkay();             // picking again replaces it
  EXPECT_NE(m->Ghost_Outline(), nullptr);
}

TEST_F(ExtrudeTest, GhostOutlineKeptWhenItsReplacementCannotBeMade) {
  Hold();
  m->editChunk = Polyline(Layer("A"), {{2, 3, 4}, {5, 3, 4}, {5, 8, 4}}, true);
  m->pickedVertex = Get_Vertex(m->editChunk->vertexs, 1);
  m->GhostPicking = m->pickTool = m->pickState = 1;
  core->Extrude().Pick_Ghost_DoOkay();
  ASSERT_NE(m->Ghost_Outline(), nullptr);
  m->pickedVertex = Get_Vertex(m->editChunk->vertexs, 0);
  // Memory runs out at each allocation of the new ghost in turn.
  for (int allowed = 0; allowed < 3; ++allowed) {
    SetAllocFailure(allowed, -1);
    core->Extrude().Pick_Ghost_DoOkay();
    SetAllocFailure(-1, 0);
    ASSERT_NE(m->Ghost_Outline(), nullptr) << allowed;
    if (Shape(m->Ghost_Outline()) == XY{{0, 0}, {3, 0}, {3, 5}}) break;  // the new one was made
    EXPECT_EQ(Shape(m->Ghost_Outline()), (XY{{-3, 0}, {0, 0}, {0, 5}})) << allowed;
    EXPECT_EQ(core->errorCount, 0);
  }
}

TEST_F(ExtrudeTest, BevelFlagsToggleOnlyInTheProfileView) {
  m->currentExtrusionSettings = &m->extrusionSettings[0];
  tag_IFF_EXTRUSION& set = *m->currentExtrusionSettings;
  TVexaBase* v = core;
  const struct {
    std::function<void()> command;
    int32_t tag_IFF_EXTRUSION::*flag;
  } rows[] = {{[v] { v->Commands().Cm_BevelFlags_Use_Upper_Faces(); }, &tag_IFF_EXTRUSION::UpperFaces},
              {[v] { v->Commands().Cm_BevelFlags_Use_Upper_Bevels(); }, &tag_IFF_EXTRUSION::UpperBevels},
              {[v] { v->Commands().Cm_BevelFlags_Use_Lower_Faces(); }, &tag_IFF_EXTRUSION::LowerFaces},
              {[v] { v->Commands().Cm_BevelFlags_Use_Lower_Bevels(); }, &tag_IFF_EXTRUSION::LowerBevels},
              {[v] { v->Commands().Cm_BevelFlags_Divide_Extrusion(); }, &tag_IFF_EXTRUSION::DivideExtrusion}};
  for (const auto& r : rows) {
    set.*r.flag = 1;
    for (int mode : {0, 10, 12}) {
      m->toolMode = mode;
      r.command();
      EXPECT_EQ(set.*r.flag, 1) << "refused in view " << mode;
    }
    m->toolMode = 11;
    r.command();
    EXPECT_EQ(set.*r.flag, 0);
    r.command();
    EXPECT_EQ(set.*r.flag, 1);
  }
  m->currentExtrusionSettings = nullptr;
  core->Commands().Cm_BevelFlags_Use_Upper_Faces();
  EXPECT_EQ(set.UpperFaces, 1) << "no bevel set";
  m->toolMode = 0;
}

TEST_F(ExtrudeTest, NewModelStartsFromAnExtrudedLine) {
  core->Extrude().Setup_Freehand();
  ASSERT_EQ(core->errorCount, 0);
  ASSERT_NE(m->extrudeDXF, nullptr);
  EXPECT_EQ(std::string(m->extrudeDXF->layer->name), "FREEHAND");
  tag_DXF_DATA* wall = m->firstDXF;
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(wall->vertexCount, 4);
  EXPECT_EQ(wall->faceCount, 2);
  EXPECT_EQ(Ring_At(wall, 10).size(), 2u);
  EXPECT_EQ(m->extrusionSettings[0].StepHeight[1], 10);
}

TEST_F(ExtrudeTest, BevelTableRules) {
  EXPECT_EQ(Bevel_Page(1, 6, 3), 1);  // six entries: every page button stays on step 1
  EXPECT_EQ(Bevel_Page(1, 6, 5), 1);
  int f = 1;
  std::vector<int> fast;
  for (int k = 0; k < 5; ++k) fast.push_back(f = Bevel_Page(f, 30, 4));
  EXPECT_EQ(fast, (std::vector<int>{7, 13, 19, 25, 25}));
  EXPECT_EQ(Bevel_Page(25, 30, 1), 19);
  EXPECT_EQ(Bevel_Count_Step(99, 30, 1), 30);
  EXPECT_EQ(Bevel_Count_Step(99, 30, 0), 30);
  EXPECT_EQ(Bevel_Count_Step(0, 30, 0), 1);

  tag_IFF_EXTRUSION* s = Profile({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}}, {}, 6);
  Bevel_Row_Action(s, 0, 1, 3);  // delete step 3 of a b c d e f
  EXPECT_EQ(std::vector<double>(s->StepWidth + 1, s->StepWidth + 7), (std::vector<double>{1, 2, 4, 5, 6, 0}));
  Bevel_Row_Action(s, 0, 0, 6);  // insert at the last step clears it only
  EXPECT_EQ(s->StepWidth[5], 6);
  EXPECT_EQ(s->StepWidth[6], 0);

  m->currentExtrusionSettings = Profile({{1, 10}, {2, 20}, {3, 30}, {4, 40}, {5, 50}, {6, 60}}, {}, 30);
  ASSERT_TRUE(Bevel_Edit_Reset(*core));
  ed.SpecialSide = 0;
  ed.SpecialAction = 3;  // invert steps 2 to 5
  EXPECT_EQ(Extrude_Special_Apply(0, 2, 5, 1, 1), 3);
  EXPECT_EQ(std::vector<double>(ed.EditedSet->StepWidth + 1, ed.EditedSet->StepWidth + 7),
            (std::vector<double>{1, 5, 4, 3, 2, 6}));
  ed.SpecialAction = 1;  // copy steps 1 to 10 to lower step 25: six fit
  Extrude_Special_Apply(0, 1, 10, 25, 1);
  EXPECT_EQ(ed.EditedSet->StepHeight[30 + 25], 10);
  EXPECT_EQ(ed.EditedSet->StepHeight[30 + 30], 60);
  ed.SpecialAction = 5;  // dividing by 0 changes nothing but is remembered
  Extrude_Special_Apply(1, 0, 99, 1, 0);
  EXPECT_EQ(ed.EditedSet->StepHeight[1], 10);
  EXPECT_EQ(ed.FactorA, 0);
  EXPECT_EQ(ed.ToA, 30);
  ed.SpecialAction = 0;  // a range that ends before it starts clears nothing
  EXPECT_EQ(Extrude_Special_Apply(1, 5, 3, 1, 1), 1);
  EXPECT_EQ(ed.EditedSet->StepHeight[1], 10);
}

}  // namespace
