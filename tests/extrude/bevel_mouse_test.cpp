// Shaping bevel profiles with the mouse in a software view: picking an edge
// by its second end and drawing new points with the Add Edge tool.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "app/dialog_globals.h"
#include "app/dialogs_part.h"
#include "commands/commands_part.h"
#include "edit/edit_part.h"
#include "extrude/extrude_part.h"
#include "geometry/geometry_part.h"
#include "io/model_builder.h"
#include "meshops/meshops_part.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "support/files.h"
#include "view/view_fixture.h"
#include "view/view_part.h"

namespace {

using BevelXY = std::vector<std::array<double, 2>>;

class BevelMouseTest : public ViewTest {
protected:
  // An outline in a 200 x 200 view, then the bevel view on a profile of
  // the upper steps given.
  void Show_Profile(const std::vector<std::array<double, 2>>& steps) {
    Add_Chunk(*core, Add_Layer(*core, "A"), {{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, {}, {{0, 1}, {1, 2}, {2, 0}}, {}});
    OpenView(200, 200);
    set = &m->extrusionSettings[0];
    set->TotalBevels = 6;
    core->Extrude().aka_AllocInside_IFF_Extrude(set);
    for (size_t k = 0; k < steps.size(); ++k)
      set->StepWidth[k + 1] = steps[k][0], set->StepHeight[k + 1] = steps[k][1];
    set->UpperCount = std::max(1, int(steps.size()));  // the steps in use, as the dialog keeps them
    m->currentExtrusionSettings = set;
    core->Edit().Show_Bevels_Outlines(0);
    ASSERT_EQ(m->toolMode, 11);
    core->Geometry().Matrix_Calculate(0);
    m->editLayer = m->bevelLayerU;
    profile = m->editChunk = m->bevelDXF[0];
  }
  void Pick(int tool, int vertex) {
    m->pickTool = tool;
    ASSERT_EQ(core->Edit().Set_First_Find_Vertex(profile, vertex, Get_Vertex(profile->vertexs, vertex)), 1);
  }
  tag_SVECTOR Screen(double x, double y) {
    tag_FVECTOR p{};
    p.x = x, p.y = y;
    tag_SVECTOR s{};
    core->Geometry().Matrix_Point_Multiply(&p, &s, core->Geometry().viewMatrix);
    return s;
  }
  // Snapping on a grid of `spacing` at the origin.
  void Snap(double spacing) {
    tag_VIEW_SCALE* g = m->currentViewScale;
    g->snapToGrid = 1;
    g->gridSpacing = spacing;
    tag_SVECTOR o{};
    core->Geometry().Matrix_SPoint_Multiply(&o, core->Geometry().viewMatrix);
    g->projectedGridOrigin[0] = o.tx, g->projectedGridOrigin[1] = o.tz;
  }
  void Add_At(double x, double y) {
    const tag_SVECTOR s = Screen(x, y);
    core->View().Add_Bevel_Edge(s.sx, s.sy);
  }
  BevelXY Shape() const {
    BevelXY out;
    for (int i = 0; i < profile->vertexCount; ++i) {
      const tag_FVECTOR* v = Get_Vertex(profile->vertexs, i);
      out.push_back({v->x, v->y});
    }
    return out;
  }
  bool Chain() const {
    if (profile->edgeCount != profile->vertexCount - 1) return false;
    for (int i = 0; i < profile->edgeCount; ++i) {
      const tag_EDGE* e = Get_Edge(profile->edges, i);
      if (e->startVertex != i || e->endVertex != i + 1) return false;
    }
    return true;
  }

  tag_IFF_EXTRUSION* set = nullptr;
  tag_DXF_DATA* profile = nullptr;
};

TEST_F(BevelMouseTest, AddEdgeInsertsPrependsAndAppends) {
  Show_Profile({{1, 0}, {1, 1}});
  Snap(1);
  // Inserting after (1, 0): the later steps keep their offsets.
  Pick(4, 1);
  Add_At(1, 1);
  EXPECT_EQ(Shape(), (BevelXY{{0, 0}, {1, 0}, {1, 1}, {2, 2}}));
  EXPECT_TRUE(Chain());
  EXPECT_EQ(m->pickState, 1);
  EXPECT_EQ(m->pickedVertex, Get_Vertex(profile->vertexs, 2));

  // Before the start: the profile still starts at the origin.
  Pick(4, 0);
  Add_At(-1, 2);
  EXPECT_EQ(Shape(), (BevelXY{{0, 0}, {1, -2}, {2, -2}, {2, -1}, {3, 0}}));
  EXPECT_TRUE(Chain());

  // After the end, through the view's mouse routine; the next click
  // continues from the new point.
  Pick(4, 4);
  for (const auto& p : std::vector<std::array<double, 2>>{{4, 0}, {4, 3}}) {
    const tag_SVECTOR s = Screen(p[0], p[1]);
    core->View().aka_LeftMouseDown(s.sx, s.sy);
    core->View().aka_LeftMouseUp(s.sx, s.sy);
  }
  EXPECT_EQ(Shape(), (BevelXY{{0, 0}, {1, -2}, {2, -2}, {2, -1}, {3, 0}, {4, 0}, {4, 3}}));
  EXPECT_TRUE(Chain());

  // Written back as steps when the view is left.
  core->Edit().Stop_Show_Bevels_Outlines();
  EXPECT_EQ(set->UpperCount, 6);
  EXPECT_EQ(std::vector<double>(set->StepHeight + 1, set->StepHeight + 7), (std::vector<double>{-2, 0, 1, 1, 0, 3}));
}

TEST_F(BevelMouseTest, AddEdgeSnapsToTheNearestGridLineAndFollowsTheMouse) {
  Show_Profile({{1, 0}});
  Snap(10);
  tag_VIEW_SCALE* g = m->currentViewScale;
  // One pixel is a tenth of a unit; a tie goes to the lower line.
  m->currentCamera->cameraDistance = g->scaleX / 10;
  g->projectedGridOrigin[0] = g->projectedGridOrigin[1] = 0;
  Pick(4, 1);
  for (int dx : {149, 150, 151}) core->View().Add_Bevel_Edge(core->Geometry().viewCentreX + dx, core->Geometry().viewCentreY);
  EXPECT_EQ(Shape(), (BevelXY{{0, 0}, {1, 0}, {10, 0}, {10, 0}, {20, 0}}));

  // Without snapping the point lands under the cursor, within a pixel.
  g->snapToGrid = 0;
  core->Geometry().Matrix_Calculate(0);
  Add_At(25, 5);
  const tag_FVECTOR* last = Get_Vertex(profile->vertexs, profile->vertexCount - 1);
  EXPECT_NEAR(last->x, 25, m->unitsPerPixelX);
  EXPECT_NEAR(last->y, 5, m->unitsPerPixelY);
}

TEST_F(BevelMouseTest, AddEdgeRefusesClosedAndBrokenChains) {
  Show_Profile({{1, 0}, {1, 1}});
  Snap(1);
  // Closed: a last edge back to vertex 0.
  tag_EDGE* closing = core->Storage().Insert_Edge(profile, profile->edgeCount, 30);
  closing->startVertex = 2, closing->endVertex = 0;
  Pick(4, 1);
  Add_At(5, 5);
  EXPECT_EQ(profile->vertexCount, 3);
  // Edges that are not one fewer than the vertices.
  closing->startVertex = 1, closing->endVertex = 2;
  Add_At(5, 5);
  EXPECT_EQ(profile->vertexCount, 3);
}

TEST_F(BevelMouseTest, EdgePickTakesTheSecondEndAndNeedsAnEdgeBetween) {
  Show_Profile({{20, 0}, {0, 20}, {20, 0}});
  // Points (0, 0), (20, 0), (20, 20), (40, 20).
  struct Case {
    int first;
    std::array<double, 2> at;
    bool box;
    int state, edge, second;
  } cases[] = {
      {1, {20, 20}, false, 2, 1, 2},
      {2, {20, 0}, false, 2, 1, 1},   // the edge taken in reverse
      {1, {0, 0}, true, 2, 0, 0},     // a drag box round the other end
      {0, {40, 20}, false, 0, -1, -1},  // no edge joins them: the pick is dropped
      {1, {70, 70}, false, 1, -1, -1},  // nothing under the cursor
  };
  for (const Case& k : cases) {
    Pick(2, k.first);
    m->pickedEdge = -1;
    const tag_SVECTOR s = Screen(k.at[0], k.at[1]);
    m->dragBoxState = k.box ? 1 : 0;
    m->dragBoxX1 = s.sx + 3, m->dragBoxX2 = s.sx - 5, m->dragBoxY1 = s.sy - 4, m->dragBoxY2 = s.sy + 1;
    core->View().Find_Bevel_Edge(k.box ? 0 : s.sx, k.box ? 0 : s.sy);
    EXPECT_EQ(m->pickState, k.state) << k.first;
    EXPECT_EQ(m->pickedEdge, k.edge) << k.first;
    if (k.edge < 0) continue;
    EXPECT_EQ(m->pickedVertex2, Get_Vertex(profile->vertexs, k.second));
    for (int i = 0; i < profile->edgeCount; ++i) EXPECT_EQ(m->edgeMarkers[i], i == k.edge) << i;
  }
  m->dragBoxState = 0;
}

// A square of DXF lines opened with "Extrude (DXF)", reshaped with the
// mouse: one upper step of width 1 and height 2 insets the top.
TEST_F(BevelMouseTest, ExtrudeWithTheMouseFromSquareLines) {
  const std::filesystem::path dir = Make_Scratch_Dir("bevel_mouse");
  std::string body;
  for (const auto& l : std::vector<std::array<int, 4>>{{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0}}) {
    char text[200];
    std::snprintf(text, sizeof text, "0\nLINE\n8\nSQ\n10\n%d\n20\n%d\n30\n0\n11\n%d\n21\n%d\n31\n0\n", l[0], l[1], l[2],
                  l[3]);
    body += text;
  }
  const std::string path = (dir / "square.dxf").string();
  ASSERT_TRUE(Write_File(path, "0\nSECTION\n2\nENTITIES\n" + body + "0\nENDSEC\n0\nEOF\n"));
  m->dxfExtrude = 1;
  std::string totals, error;
  ASSERT_EQ(Vexa_Convert(*core, path.c_str(), "-", 0, &totals, &error), 0) << error;
  Remove_Scratch_Dir(dir);
  OpenView(200, 200);
  set = m->currentExtrusionSettings;
  ASSERT_NE(set, nullptr);
  for (int i = 1; i <= 2 * set->TotalBevels; ++i) set->StepWidth[i] = set->StepHeight[i] = 0;

  core->Commands().Cm_Tools_Extrude_Mouse();
  ASSERT_EQ(m->toolMode, 11);
  EXPECT_EQ(m->MouseExtrude, 1);
  EXPECT_EQ(m->editLayer, m->bevelLayerU);
  core->Commands().Cm_Tools_Extrude_Mouse();  // already running: nothing changes
  EXPECT_EQ(m->toolMode, 11);

  core->Commands().Cm_BevelTools_Snap_To_Grid();  // the grid is hidden: no snapping
  EXPECT_EQ(m->currentViewScale->snapToGrid, 0);
  core->Commands().Cm_BevelTools_Display_Grid();
  core->Commands().Cm_BevelTools_Snap_To_Grid();
  ASSERT_EQ(m->currentViewScale->snapToGrid, 1);
  m->currentCamera->cameraDistance = 20;  // a profile of one point is fitted far away
  core->Geometry().Matrix_Calculate(0);
  Snap(1);
  profile = m->bevelDXF[0];
  ASSERT_EQ(profile->vertexCount, 1);
  Pick(4, 0);
  Add_At(1, 2);
  EXPECT_EQ(Shape(), (BevelXY{{0, 0}, {1, 2}}));

  // The ghost page shows the outlines ready for a pick; leaving it brings
  // back the profile as drawn, ready for picking too.
  core->Dialogs().Open_AlwaysOn_Dialogs();
  core->Commands().Cm_BevelTools_Pick_Ghost_Outline();
  ASSERT_NE(GhostDlg, nullptr);
  EXPECT_EQ(m->toolMode, 12);
  EXPECT_EQ(m->GhostPicking, 1);
  EXPECT_EQ(m->pickTool, 1);
  core->Extrude().Pick_Ghost_DoLeave();
  EXPECT_EQ(m->toolMode, 11);
  EXPECT_EQ(m->GhostPicking, 0);
  EXPECT_EQ(m->pickTool, 1);
  EXPECT_EQ(m->editLayer, m->bevelLayerU);
  profile = m->bevelDXF[0];
  EXPECT_EQ(Shape(), (BevelXY{{0, 0}, {1, 2}}));
  Pick(1, 1);
  ASSERT_EQ(m->pickCount, 1);

  core->Commands().Cm_BevelTools_Extrude_Now();
  EXPECT_EQ(m->toolMode, 0);
  EXPECT_EQ(m->MouseExtrude, 0);
  EXPECT_EQ(m->bevelDXF[0], nullptr);
  EXPECT_EQ(m->pickCount, 0);  // the pick went with the profile
  tag_DXF_DATA* solid = m->firstDXF;
  while (solid && !solid->faceCount) solid = solid->next;
  ASSERT_NE(solid, nullptr);
  using R = std::vector<std::array<double, 2>>;
  std::vector<std::array<double, 2>> top;
  for (int i = 0; i < solid->vertexCount; ++i) {
    const tag_FVECTOR* v = Get_Vertex(solid->vertexs, i);
    if (std::fabs(v->z - 2) < 1e-9) top.push_back({v->x, v->y});
  }
  std::sort(top.begin(), top.end());
  top.erase(std::unique(top.begin(), top.end()), top.end());
  EXPECT_EQ(top, (R{{1, 1}, {1, 9}, {9, 1}, {9, 9}}));
  EXPECT_EQ(core->Meshops().Check_For_Watertight_Meshes(), 1);
}

}  // namespace
