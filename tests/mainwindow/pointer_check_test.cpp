// The pointer checks of the view and the terrain: menus opened by a click,
// drags, picks and lassos on the model, and the elevation editor.

#include <gtest/gtest.h>

#include "pointer_check.h"

namespace pointer_check {
namespace {

// Directed edges of the chunk's faces that no face runs the other way: 0
// when every face agrees with its neighbours.
int Unmatched_Edges(const tag_DXF_DATA* c) {
  std::multiset<std::pair<int, int>> edges;
  for (int i = 0; i < c->faceCount; ++i) {
    const tag_CONNECT* f = Get_Connect(c->faces, i);
    for (int k = 0; k < 3; ++k) edges.emplace(f->verts[k], f->verts[(k + 1) % 3]);
  }
  int unmatched = 0;
  for (const auto& [a, b] : edges) unmatched += edges.count({b, a}) == 0;
  return unmatched;
}

// A flat 5 by 5 grid of points one unit apart, a point cloud facing the
// viewer, as a VRML point set (its y up becomes our z).
std::string Cloud_Wrl() {
  std::string s = "#VRML V2.0 utf8\nShape { geometry PointSet { coord Coordinate { point [\n";
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) s += std::to_string(c) + " " + std::to_string(r) + " 0,\n";
  return s + "] } } }\n";
}


// First of the checks: the window manager takes the frame and title bar
// of a window that no other check has worked yet.
// A tester saw the menu titles stop opening (by a click and by Alt+F)
// after the window manager resized the main window. Resized by its frame's
// corner, maximised and back by a double click on its title bar, the window
// still opens a menu by a real click on its title (the row chosen by Down
// and Return takes effect) and by Alt and the title's hotkey (the row's
// hotkey picks it).
TEST_F(PointerCheck, MenuTitlesOpenByAClickAfterTheWindowManagerResizesTheWindow) {
  Write_File(dir_ / "cube.obj", Cube_Obj());
  tag_OBJECT_DATA* m = Open_Model(dir_ / "cube.obj");
  const int left = main_->Left(), top = main_->Top(), width = main_->Width(), height = main_->Height();
  const TRect frame = Screen->FrameExtents();
  auto drag = [&](int fromX, int fromY, int dx, int dy) {
    hand_.MoveTo(fromX, fromY);
    hand_.Press(xtest::kLeft);
    for (int step = 1; step <= 8; ++step) {
      hand_.MoveTo(fromX + dx * step / 8, fromY + dy * step / 8);
      Pump_Window_Loop(0.03);
    }
    hand_.Release(xtest::kLeft);
  };
  auto doubleClickTitle = [&] {
    int x, y, w, h;
    ASSERT_TRUE(vclview::WindowRect(main_, x, y, w, h));
    hand_.MoveTo(x + w / 2, y - frame.Top / 2);
    for (int i = 0; i < 2; ++i) hand_.Press(xtest::kLeft), hand_.Release(xtest::kLeft);
  };
  auto menusOpen = [&](const std::string& step) {
    Pump_Window_Loop(0.6);  // the window manager's resize settles
    ASSERT_TRUE(Menu_By_Hand(hand_, "ShowTop")) << step;
    EXPECT_EQ(m->currentCamera->rotateX, 90.0) << step << ": the Show menu did not open";
    ASSERT_TRUE(Menu_By_Keys(hand_, "ShowFront")) << step;
    EXPECT_EQ(m->currentCamera->rotateX, 0.0) << step << ": the Show menu did not open by its keys";
  };
  for (auto [dx, dy] : {std::pair{-150, -100}, {120, 60}, {-60, 80}}) {
    int x, y, w, h;
    ASSERT_TRUE(vclview::WindowRect(main_, x, y, w, h));
    const int wasWidth = main_->Width();
    drag(x + w + frame.Right / 2, y + h + frame.Bottom / 2, dx, dy);
    Run_Until([&] { return main_->Width() != wasWidth; });
    EXPECT_NE(main_->Width(), wasWidth) << "the frame's corner did not resize the window";
    menusOpen("resized by " + std::to_string(dx) + "," + std::to_string(dy));
  }
  doubleClickTitle();
  Run_Until([] { return main_->WindowState() == wsMaximized; });
  EXPECT_EQ(main_->WindowState(), wsMaximized);
  menusOpen("maximised");
  doubleClickTitle();
  Run_Until([] { return main_->WindowState() == wsNormal; });
  menusOpen("back from maximised");
  main_->SetWindowState(wsNormal);
  main_->SetBounds(left, top, width, height);
  Pump_Window_Loop(0.3);
}

// A menu closed over a traced photograph drew its ten million faces again:
// seconds of drawing for what the menu had covered. A frame that took long
// to draw is kept (here every frame is, as if each had): a menu opened over
// the view by a real click on its title and closed by Escape shows that
// frame again, pixel for pixel, and draws nothing; a window of the program
// closed over the view has the view drawn, as before.
TEST_F(PointerCheck, MenuClosedOverTheViewShowsItsFrameAgainUndrawn) {
  Write_File(dir_ / "cube.obj", Cube_Obj());
  Open_Model(dir_ / "cube.obj");
  const double keptFrom = vexaogl->keepFrameFrom;
  vexaogl->keepFrameFrom = 0;
  vexa->Render().MainForm_OGL_RenderScene();
  Pump_Window_Loop(0.3);
  ASSERT_FALSE(vexaogl->keptFrame.rgba.empty()) << "the frame was not kept";
  const TShownView before = Shown_View();
  ASSERT_FALSE(before.rgb.empty());
  // Tools_1 drops over the view.
  TMenuItem* row = main_->Find<TMenuItem>("ModifyQuadFaces");
  ASSERT_NE(row, nullptr);
  TMenuItem* menu = row->Parent();
  TMenuItem* bar = menu ? menu->Parent() : nullptr;
  ASSERT_NE(bar, nullptr);
  int title = 0;
  for (int i = 0; i < bar->Count() && bar->Items(i) != menu; ++i) title += bar->Items(i)->Visible();
  int x = 0, y = 0, fx = 0, fy = 0, fw = 0, fh = 0;
  ASSERT_TRUE(vclview::MenuTitlePlace(main_, title, x, y) && vclview::WindowRect(main_, fx, fy, fw, fh));
  ui_->redraws = 0;
  vclview::CloseMenusAfter(4.0);
  auto shown = std::make_shared<bool>(false);
  vclview::RunAfter(0.4, [this, shown] {
    *shown = vclview::InputGrabbed();
    hand_.Key("Escape");
  });
  hand_.MoveTo(fx + x, fy + y);
  hand_.Press(xtest::kLeft);
  hand_.Release(xtest::kLeft);
  Run_Until([] { return !vclview::InputGrabbed(); });
  Pump_Window_Loop(0.5);
  EXPECT_TRUE(*shown) << "the menu did not open";
  EXPECT_FALSE(vclview::MenuForcedClosed());
  EXPECT_EQ(ui_->redraws, 0) << "the view was drawn again for the menu";
  EXPECT_EQ(Changed_Pixels(before, Shown_View()), 0);
  // A window over the view, then gone: the view is drawn.
  {
    TForm box(nullptr);
    int vx = 0, vy = 0;
    ASSERT_TRUE(On_Screen(10, 10, vx, vy));
    box.SetBounds(vx, vy, 200, 150);
    box.Show();
    Pump_Window_Loop(0.5);
    ui_->redraws = 0;
    box.Hide();
    Pump_Window_Loop(0.5);
  }
  EXPECT_GE(ui_->redraws, 1) << "a window closed over the view left it undrawn";
  EXPECT_EQ(Changed_Pixels(before, Shown_View()), 0);
  vexaogl->keepFrameFrom = keptFrom;
}

TEST_F(PointerCheck, VertexDragFollowsThePointer) {
  Write_File(dir_ / "cube.obj", Cube_Obj());
  tag_OBJECT_DATA* m = Open_Model(dir_ / "cube.obj");
  ASSERT_NE(m->firstDXF, nullptr);
  Menu("EditPoints");
  Menu("DragPoint");
  ASSERT_EQ(m->toolMode, 10);
  ASSERT_EQ(m->pickTool, 3);
  tag_DXF_DATA* c = m->firstDXF;
  int best = -1;
  tag_SVECTOR at{};
  for (int i = 0; i < c->vertexCount; ++i) {
    const tag_SVECTOR s = Project(Get_Vertex(c->vertexs, i));
    if (best < 0 || s.ty < at.ty) best = i, at = s;
  }
  const tag_FVECTOR before = *Get_Vertex(c->vertexs, best);
  Drag_View({{at.sx, at.sy}, {at.sx + 10, at.sy}, {at.sx + 20, at.sy}, {at.sx + 30, at.sy}});
  const tag_FVECTOR after = *Get_Vertex(c->vertexs, best);
  EXPECT_NE(after.x, before.x);
  const tag_SVECTOR moved = Project(&after);
  EXPECT_NEAR(moved.sx, at.sx + 30, 1);
  EXPECT_NEAR(moved.sy, at.sy, 1);

  // An edge picked and divided: the Edit tab counts the new
  // vertex, its edges and the two faces split in two.
  auto* page = LayerEditDlg ? dynamic_cast<TForm*>(LayerEditDlg->Form()) : nullptr;
  ASSERT_NE(page, nullptr);
  auto shown = [&](const char* edit) { return std::string(page->Find<TEdit>(edit)->Text().c_str()); };
  EXPECT_EQ(shown("VertexEdit"), "8");
  EXPECT_EQ(shown("TriangleEdit"), "12");
  // The front side's bottom edge: its two corners at y -1 and z -1.
  std::vector<tag_SVECTOR> ends;
  for (int i = 0; i < c->vertexCount; ++i) {
    const tag_FVECTOR* v = Get_Vertex(c->vertexs, i);
    if (v->y == -1 && v->z == -1) ends.push_back(Project(v));
  }
  ASSERT_EQ(ends.size(), 2u);
  Menu("PickEdge");
  Click_View(ends[0].sx, ends[0].sy);  // an edge is picked by its two ends
  Click_View(ends[1].sx, ends[1].sy);
  ASSERT_EQ(m->pickState, 2) << "an edge is picked";
  Menu("DivideEdge");
  EXPECT_EQ(c->vertexCount, 9);
  EXPECT_EQ(shown("VertexEdit"), "9");
  EXPECT_EQ(shown("EdgeEdit"), std::to_string(c->edgeCount));
  EXPECT_EQ(shown("TriangleEdit"), std::to_string(c->faceCount));
  Menu("EditPoints");
  EXPECT_EQ(m->toolMode, 0);
}

TEST_F(PointerCheck, AlignClicksFlipOneFaceOrAlignFromTheClickedOne) {
  Write_File(dir_ / "cube.obj", Cube_Obj());
  tag_OBJECT_DATA* m = Open_Model(dir_ / "cube.obj");
  tag_DXF_DATA* c = m->firstDXF;
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(Unmatched_Edges(c), 0);
  const std::vector<TSide> sides = Facing_Sides();
  ASSERT_FALSE(sides.empty());
  const TSide& front = sides[0];
  const std::vector<int> faces = Side_Faces(c, front);
  ASSERT_EQ(faces.size(), 2u);
  const int corner = Get_Connect(c->faces, faces[0])->verts[0];
  auto turned = [&] { return Get_Connect(c->faces, faces[0])->verts[0] != corner; };

  Menu("ActivateAlign");
  Menu("FlipOneSurfaceNormal");
  ASSERT_EQ(m->alignFlipOne, 1);
  Click_View(front.centre.sx, front.centre.sy);
  EXPECT_EQ(Unmatched_Edges(c), 8) << "the clicked side turned, with its quad partner";
  EXPECT_TRUE(turned());
  Click_View(front.centre.sx + 10, front.centre.sy);
  EXPECT_EQ(Unmatched_Edges(c), 0) << "a click on the reversed side turns it back";
  EXPECT_FALSE(turned());

  // A double click turns every face of the view that faces away.
  Click_View(front.centre.sx - 10, front.centre.sy);
  ASSERT_TRUE(turned());
  Double_Click_View(front.centre.sx + 10, front.centre.sy + 10);
  EXPECT_FALSE(turned());
  EXPECT_EQ(Unmatched_Edges(c), 0);

  // Without "Flip One" a click turns the clicked face and every face joined
  // to it follows: a reversed side comes back with the first click.
  Click_View(front.centre.sx - 10, front.centre.sy - 10);
  ASSERT_TRUE(turned());
  Menu("FlipOneSurfaceNormal");
  ASSERT_EQ(m->alignFlipOne, 0);
  Click_View(front.centre.sx + 10, front.centre.sy - 10);
  EXPECT_EQ(Unmatched_Edges(c), 0);
  EXPECT_FALSE(turned());
  Click_View(front.centre.sx - 10, front.centre.sy + 10);
  EXPECT_EQ(Unmatched_Edges(c), 0);
  EXPECT_TRUE(turned()) << "the whole cube turned with the clicked side";
  Menu("ActivateAlign");
}

// The loop around the screen corners of a cube side, `out` pixels outside
// them, as many points as a hand's drag gives.
std::vector<std::pair<int, int>> Loop_Around(const TSide& side, int out) {
  std::vector<std::pair<int, int>> path;
  for (int k = 0; k <= 4; ++k) {
    const tag_SVECTOR &a = side.corners[size_t(k % 4)], &b = side.corners[size_t((k + 1) % 4)];
    for (int step = 0; step < (k < 4 ? 4 : 1); ++step) {
      const double t = step / 4.0;
      const double x = a.sx + (b.sx - a.sx) * t, y = a.sy + (b.sy - a.sy) * t;
      const double dx = x - side.centre.sx, dy = y - side.centre.sy, d = std::max(1.0, std::hypot(dx, dy));
      path.emplace_back(int(std::lround(x + dx / d * out)), int(std::lround(y + dy / d * out)));
    }
  }
  return path;
}

TEST_F(PointerCheck, TriangleDeleteLassoShowUndoAndUndo) {
  Write_File(dir_ / "cube.obj", Cube_Obj());
  tag_OBJECT_DATA* m = Open_Model(dir_ / "cube.obj");
  tag_DXF_DATA* c = m->firstDXF;
  ASSERT_NE(c, nullptr);
  const TSide front = Facing_Sides().at(0);
  const std::vector<int> faces = Side_Faces(c, front);
  Menu("TriangleDelete");
  ASSERT_EQ(m->triangleToolMode, 2);
  // Inside the loop lie the back side's corners too, but it cannot be seen.
  const std::vector<std::pair<int, int>> loop = Loop_Around(front, 6);
  int drawn = 0;
  Drag_View(loop, [&] {
    // The rubber line shows where the hand has been.
    const TShownView shown = Shown_View();
    int want[3];
    for (int k = 0; k < 3; ++k) want[k] = int(std::lround(vexaogl->lassoColor[k] * 255));
    for (size_t i = 1; i + 1 < loop.size(); ++i) {
      const int x = (loop[i].first + loop[i + 1].first) / 2, y = (loop[i].second + loop[i + 1].second) / 2;
      bool hit = false;
      for (int dy = -1; dy <= 1 && !hit; ++dy)
        for (int dx = -1; dx <= 1 && !hit; ++dx)
          if (const unsigned char* p = shown.At(x + dx, y + dy))
            hit = std::abs(p[0] - want[0]) < 12 && std::abs(p[1] - want[1]) < 12 && std::abs(p[2] - want[2]) < 12;
      drawn += hit;
    }
  });
  EXPECT_GE(drawn, int(loop.size()) - 4) << "the lasso line is drawn while the button is held";
  auto in_state = [&](int state) {
    std::vector<int> out;
    for (int i = 0; i < c->faceCount; ++i)
      if (Get_Connect(c->faces, i)->triStateFlag == state) out.push_back(i);
    return out;
  };
  EXPECT_EQ(in_state(1), faces);

  // Deleted faces wait in the undo buffer, out of sight until "Show Undo".
  auto* page = LayerEditDlg ? dynamic_cast<TForm*>(LayerEditDlg->Form()) : nullptr;
  ASSERT_NE(page, nullptr);
  Click_Control(page->Find<TControl>("DoTriDelete"));
  EXPECT_EQ(in_state(2), faces);
  const TShownView hidden = Shown_View();
  Click_Control(page->Find<TControl>("ShowTriDeleteUndo"));
  ASSERT_EQ(vexa->set.render.showTriDeleteUndo, 1);
  EXPECT_GT(Changed_Pixels(hidden, Shown_View()), 10000) << "the deleted side shows again";
  Click_View(front.centre.sx - 20, front.centre.sy + 5);  // off the quad's diagonals
  EXPECT_EQ(in_state(3), faces) << "shown, the deleted side can be clicked";
  Click_Control(page->Find<TControl>("DoTriDeleteUndo"));
  EXPECT_EQ(in_state(0).size(), size_t(c->faceCount));
  Click_Control(page->Find<TControl>("ShowTriDeleteUndo"));
  EXPECT_EQ(vexa->set.render.showTriDeleteUndo, 0);
  Click_Control(page->Find<TControl>("TriDeleteCancel"));
  EXPECT_EQ(m->triangleToolMode, 0);
}

TEST_F(PointerCheck, CloudPageBoxAndLassoMarkThePointsInside) {
  Write_File(dir_ / "cloud.wrl", Cloud_Wrl());
  tag_OBJECT_DATA* m = Open_Model(dir_ / "cloud.wrl");
  tag_DXF_DATA* c = m->firstDXF;
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->vertexCount, 25);
  ASSERT_TRUE(!c->edges && !c->faces);
  // No menu item offers the page: its command opens it.
  vexa->Commands().Cm_Tools_Delete_Vertices_From_Point_Clouds();
  Pump_Window_Loop(0.05);
  ASSERT_EQ(m->toolMode, 9);
  auto* page = DeleteCloudVertsDlg ? dynamic_cast<TForm*>(DeleteCloudVertsDlg->Form()) : nullptr;
  ASSERT_NE(page, nullptr);
  // The points' places on the screen; the box and the loop take the middle
  // row's three inner points.
  std::vector<tag_SVECTOR> at;
  for (int i = 0; i < c->vertexCount; ++i) at.push_back(Project(Get_Vertex(c->vertexs, i)));
  const int step = at[1].sx - at[0].sx;
  ASSERT_GT(step, 20);
  const std::set<int> inner = {11, 12, 13};
  auto marked = [&] {
    std::set<int> out;
    for (int i = 0; i < m->pointMarkerCount; ++i)
      if (m->pointMarkers[i].selected) out.insert(i);
    return out;
  };
  // A box around the middle point picks it first; with "Anywhere" (Ctrl+A)
  // a wider box marks its neighbours too.
  Simulate::SelectItem(page->Find<TRadioGroup>("PickModeGroup"), 1);
  auto box = [&](int from, int to) {
    const int left = at[size_t(from)].sx - step / 3, right = at[size_t(to)].sx + step / 3,
              top = at[size_t(from)].sy - step / 3, bottom = at[size_t(from)].sy + step / 3;
    return std::vector<std::pair<int, int>>{{left, top}, {(left + right) / 2, (top + bottom) / 2}, {right, bottom}};
  };
  Drag_View(box(12, 12));
  EXPECT_EQ(marked(), std::set<int>{12});
  hand_.Key("a", xtest::kCtrl);
  Drag_View(box(11, 13));
  EXPECT_EQ(marked(), inner) << "the drag box";
  EXPECT_STREQ(page->Find<TEdit>("PointCountEdit")->Text().c_str(), "P: 3");

  // "Erase" (Ctrl+E) with the lasso: a loop about the same three points.
  hand_.Key("e", xtest::kCtrl);
  Simulate::SelectItem(page->Find<TRadioGroup>("PickModeGroup"), 2);
  const std::vector<std::pair<int, int>> corners = box(11, 13);
  const int left = corners[0].first, top = corners[0].second, right = corners[2].first, bottom = corners[2].second;
  Drag_View({{left, top}, {(left + right) / 2, top}, {right, top}, {right, bottom}, {(left + right) / 2, bottom},
             {left, bottom}, {left, (top + bottom) / 2}});
  EXPECT_TRUE(marked().empty()) << "the lasso";
  EXPECT_STREQ(page->Find<TEdit>("PointCountEdit")->Text().c_str(), "P: 0");
  Click_Control(page->Find<TControl>("Cancel"));
  EXPECT_EQ(m->toolMode, 0);
}

TEST_F(PointerCheck, TwoDimensionalMapReadsThePointerAndMakesALake) {
  Write_File(dir_ / "basin.asc", Grid_Asc());
  Application->SetModalScript("TArcInfoAsciiDialog", [](TForm&) { return mrOk; });
  tag_OBJECT_DATA* m = Open_Model(dir_ / "basin.asc");
  Application->ClearModalScripts();
  ASSERT_NE(m->currentGrid, nullptr);
  Menu("DemSelect2D3D");
  ASSERT_EQ(m->demActive, 2);
  Menu("MakeLake");
  ASSERT_EQ(m->demLakeState, 1);
  auto* page = MakeLakeDlg ? dynamic_cast<TForm*>(MakeLakeDlg->Form()) : nullptr;
  ASSERT_NE(page, nullptr);
  const tag_SANM_DATA* g = m->currentGrid;
  const tag_DEM_VIEW* d = m->demView;
  ASSERT_NE(d, nullptr);
  // Cell (column, row) on the map: one pixel a cell, the north row on top.
  auto cell = [&](int c, int r) {
    return std::pair{d->blitLeft + c - g->regionWest - d->scrollX, d->blitTop + g->regionNorth - r - d->scrollY};
  };
  const auto [hx, hy] = cell(30, 5);
  Point_At(hx, hy);
  Point_At(hx, hy + 1);
  Point_At(hx, hy);
  EXPECT_STREQ(page->Find<TEdit>("LakeEastEdit")->Text().c_str(), "300.0");
  EXPECT_STREQ(page->Find<TEdit>("LakeNorthEdit")->Text().c_str(), "50.0");
  EXPECT_STREQ(page->Find<TEdit>("LakeHeightEdit")->Text().c_str(), "135.0");

  // A click on a basin cell of 22 floods the basin to 22 and nothing else.
  const auto [lx, ly] = cell(14, 12);
  ASSERT_EQ(Grid_Height(14, 12), 22);
  Click_View(lx, ly);
  EXPECT_EQ(m->demLakeState, 2);
  Click_Control(page->Find<TControl>("OK"));
  int changed = 0, wrong = 0;
  for (int r = 0; r < kGridRows; ++r)
    for (int c = 0; c < kGridColumns; ++c) {
      const float was = Grid_Height(c, r), now = g->heights[int64_t(r) * g->side + c];
      const float want = c >= 10 && c < 20 && r >= 10 && r < 18 ? 22 : was;
      changed += now != was;
      wrong += now != want;
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(changed, 56);  // the basin but its 24 cells of 22
}

// The elevation editor's pens and brush through the window: the strokes a
// hand draws on the 2D map, "Add", a brush picked up and stamped, then the
// heights saved as XYZ and read from the file.
namespace {
// The heights of a headerless XYZ text file of a grid spaced 10 apart, by cell.
std::map<std::pair<int, int>, double> Saved_Xyz_Heights(const fs::path& file) {
  std::map<std::pair<int, int>, double> out;
  std::ifstream in(file);
  for (double x, y, z; in >> x >> y >> z;) out[{int(std::lround(x / 10)), int(std::lround(y / 10))}] = z;
  return out;
}
}  // namespace

class ElevationEditCheck : public PointerCheck {
protected:
  tag_OBJECT_DATA* Open_Grid_In_2D() {
    Write_File(dir_ / "basin.asc", Grid_Asc());
    Application->SetModalScript("TArcInfoAsciiDialog", [](TForm&) { return mrOk; });
    tag_OBJECT_DATA* m = Open_Model(dir_ / "basin.asc");
    Application->ClearModalScripts();
    if (!m->currentGrid) return m;
    Menu("DemSelect2D3D");
    page_ = DemDlg ? dynamic_cast<TForm*>(DemDlg->Form()) : nullptr;
    return m;
  }
  // Cell (column, row) on the map: one pixel a cell, the north row on top.
  std::pair<int, int> Cell(int c, int r) const {
    const tag_OBJECT_DATA* m = vexa->currentModel;
    const tag_SANM_DATA* g = m->currentGrid;
    const tag_DEM_VIEW* d = m->demView;
    return {d->blitLeft + c - g->regionWest - d->scrollX, d->blitTop + g->regionNorth - r - d->scrollY};
  }
  // A stroke with the button: pressed on the first cell, through the others.
  void Stroke(xtest::Button button, const std::vector<std::pair<int, int>>& cells) {
    const auto [x0, y0] = Cell(cells.front().first, cells.front().second);
    Point_At(x0, y0);
    hand_.Press(button);
    Pump_Window_Loop(0.03);
    for (size_t i = 1; i < cells.size(); ++i) {
      const auto [x, y] = Cell(cells[i].first, cells[i].second);
      Point_At(x, y);
    }
    hand_.Release(button);
    Pump_Window_Loop(0.05);
  }
  // The colour of palette index i as the display shows it.
  static std::array<unsigned char, 3> Palette(int i) {
    return {vexa->demColorMap[i][0], vexa->demColorMap[i][1], vexa->demColorMap[i][2]};
  }
  // The shown colour of the map's cell.
  std::array<unsigned char, 3> Shown_Cell(const TShownView& v, int c, int r) const {
    const auto [x, y] = Cell(c, r);
    const unsigned char* p = v.At(x, y);
    return p ? std::array<unsigned char, 3>{p[0], p[1], p[2]} : std::array<unsigned char, 3>{};
  }
  // How many grid cells the display shows in the colour of their height.
  int Cells_Shown_By_Height(const TShownView& v) {
    const tag_SANM_DATA* g = vexa->currentModel->currentGrid;
    int right = 0;
    for (int r = 0; r < g->rows; ++r)
      for (int c = 0; c < g->columns; ++c)
        right += Shown_Cell(v, c, r) == Palette(viewbase->Get_demPen(g->heights[int64_t(r) * g->side + c]));
    return right;
  }
  // The page's "XYZ" button, answered: a headerless text file of x y z lines.
  std::map<std::pair<int, int>, double> Save_Heights(const char* name) {
    vexa->set.out.xyzFormat = 0, vexa->set.out.xyzWriteHeader = 0, vexa->set.out.xyzPrefix = 0, vexa->set.out.xyzAxisSystem = 0;
    for (double& s : vexa->outputScale) s = 1;
    vexa->demStepIndex = 0;
    const fs::path file = dir_ / name;
    boxes_.ExpectSave(file.string());
    Application->SetModalScript("TDemStepDialog", [](TForm&) { return mrOk; });
    Click_Control(page_->Find<TControl>("SaveDemAsXyz"));
    Application->ClearModalScripts();
    return Saved_Xyz_Heights(file);
  }
  TForm* page_ = nullptr;
};

TEST_F(ElevationEditCheck, PenStrokesAddTheirHeightOnAddAndTheEraserTakesMarksBack) {
  tag_OBJECT_DATA* m = Open_Grid_In_2D();
  ASSERT_EQ(m->demActive, 2);
  ASSERT_NE(page_, nullptr);
  const tag_SANM_DATA* g = m->currentGrid;
  // Pen 6 adds 10.
  Click_Control(page_->Find<TControl>("DemRadio6"));
  ASSERT_EQ(m->demPen, 250);
  Click_Control(page_->Find<TControl>("DemEdit6"));
  hand_.Key("End");
  hand_.Key("Home", xtest::kShift);
  hand_.Type("10");
  // A rectangle's outline and a freeform stroke across the slope.
  Click_Control(page_->Find<TControl>("DemRectangle"));
  Stroke(xtest::kLeft, {{2, 25}, {5, 22}, {8, 20}});
  Click_Control(page_->Find<TControl>("DemFreeform"));
  Stroke(xtest::kLeft, {{22, 5}, {26, 5}, {30, 5}, {34, 5}});
  // The right button takes the marks back where it passes.
  Stroke(xtest::kRight, {{32, 4}, {32, 5}, {32, 6}});
  const TShownView drawn = Shown_View();
  EXPECT_EQ(Shown_Cell(drawn, 2, 25), Palette(250)) << "the rectangle's corner shows the pen";
  EXPECT_EQ(Shown_Cell(drawn, 26, 5), Palette(250)) << "the stroke shows the pen";
  EXPECT_EQ(Shown_Cell(drawn, 32, 5), Palette(viewbase->Get_demPen(g->heights[5 * g->side + 32])))
      << "the eraser shows the height again";
  // The cells the map holds in the pen's colour are the ones Add raises.
  std::set<std::pair<int, int>> marked;
  for (int r = 0; r < g->rows; ++r)
    for (int c = 0; c < g->columns; ++c)
      if (Shown_Cell(drawn, c, r) == Palette(250)) marked.insert({c, r});
  EXPECT_TRUE(marked.count({5, 25}) && marked.count({2, 22}) && marked.count({30, 5}));
  EXPECT_FALSE(marked.count({32, 5}));
  EXPECT_FALSE(marked.count({5, 23})) << "the rectangle is not filled";

  Click_Control(page_->Find<TControl>("DemAddColors"));
  const TShownView added = Shown_View();
  EXPECT_GT(Cells_Shown_By_Height(added), kGridColumns * kGridRows * 99 / 100) << "the map shows, not blank";
  const auto saved = Save_Heights("pens.xyz");
  ASSERT_EQ(saved.size(), size_t(kGridColumns * kGridRows));
  int wrong = 0, raised = 0;
  for (const auto& [cell, z] : saved) {
    const double want = Grid_Height(cell.first, cell.second) + (marked.count(cell) ? 10 : 0);
    wrong += std::fabs(z - want) > 1e-6;
    raised += z > Grid_Height(cell.first, cell.second);
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(raised, int(marked.size()));
  EXPECT_GT(raised, 20);
}

TEST_F(ElevationEditCheck, BrushPickedUpShowsUnderThePointerAndStampsItsHeights) {
  tag_OBJECT_DATA* m = Open_Grid_In_2D();
  ASSERT_EQ(m->demActive, 2);
  ASSERT_NE(page_, nullptr);
  const tag_SANM_DATA* g = m->currentGrid;
  // The basin (columns 10 to 19, rows 10 to 17) picked up with a rectangle:
  // its corners are the cells' pixels, the far ones past the shape.
  Click_Control(page_->Find<TControl>("brRectangle"));
  Stroke(xtest::kLeft, {{10, 17}, {15, 12}, {20, 9}});
  ASSERT_EQ(m->demBrushState, 2);
  EXPECT_TRUE(page_->Find<TControl>("brCopy")->Enabled()) << "Copy is offered at once";
  EXPECT_TRUE(page_->Find<TControl>("brClear")->Enabled());
  // With the brush's anchor at its south-east, a click one pixel south-east
  // of cell (34, 2) lays the 10 x 8 basin on columns 25 to 34, rows 2 to 9
  // (the brush is 12 a side, the shape in its south-west corner).
  const auto [px, py] = Cell(34 + 3, 2 - 1);
  Point_At(px - 4, py - 2);
  Point_At(px, py);
  const TShownView moved = Shown_View();
  int brushShown = 0;
  for (int r = 2; r <= 9; ++r)
    for (int c = 25; c <= 34; ++c)
      brushShown += Shown_Cell(moved, c, r) == Palette(viewbase->Get_demPen(Grid_Height(c - 15, r + 8)));
  EXPECT_EQ(brushShown, 80) << "the brush shows under the pointer";
  Click_View(px, py);
  const TShownView stamped = Shown_View();
  EXPECT_GT(Cells_Shown_By_Height(stamped), kGridColumns * kGridRows * 9 / 10) << "the map shows after a stamp";
  const auto saved = Save_Heights("brush.xyz");
  ASSERT_EQ(saved.size(), size_t(kGridColumns * kGridRows));
  int wrong = 0;
  for (const auto& [cell, z] : saved) {
    const auto [c, r] = cell;
    const bool under = c >= 25 && c <= 34 && r >= 2 && r <= 9;
    wrong += std::fabs(z - (under ? Grid_Height(c - 15, r + 8) : Grid_Height(c, r))) > 1e-6;
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(g->heights[2 * g->side + 25], Grid_Height(10, 10));
  Click_Control(page_->Find<TControl>("brClear"));
  EXPECT_EQ(m->demBrushState, 0);
}

// The grid tools over holes, as a hand reaches them: a plane of 20 x 15
// cells with five holes, shown as the 2D map. Under the pointer a hole reads
// as no height; "Smth" leaves every real cell of the plane as it is (the
// saved XYZ file holds them and leaves the holes out), and the contour map
// saved from the page gives the holes the colour of no height.
namespace {
constexpr int kHoledColumns = 20, kHoledRows = 15;
float Holed_Height(int c, int r) { return float(100 + 3 * c + 7 * r); }
bool Holed_Hole(int c, int r) {
  return (c == 0 && r == 0) || (c == 19 && r == 14) || (c == 5 && r == 7) || (c == 12 && r == 3) || (c == 15 && r == 10);
}
std::string Holed_Asc() {
  std::string s = "ncols 20\nnrows 15\nxllcorner 0\nyllcorner 0\ncellsize 10\nNODATA_value -9999\n";
  for (int r = kHoledRows - 1; r >= 0; --r) {
    for (int c = 0; c < kHoledColumns; ++c)
      s += (Holed_Hole(c, r) ? std::string("-9999") : std::to_string(int(Holed_Height(c, r)))) + " ";
    s += "\n";
  }
  return s;
}
}  // namespace

TEST_F(ElevationEditCheck, HolesOfAPlaneReadAsHolesAndStayThroughSmoothAndTheContourMap) {
  Write_File(dir_ / "holed.asc", Holed_Asc());
  Application->SetModalScript("TArcInfoAsciiDialog", [](TForm&) { return mrOk; });
  // The read says what it did with the holes in a box of its own.
  std::string said;
  Application->SetModalScript("TMsgBoxDialog", [&said](TForm&) {
    said += vexa->msgText;
    return int(mrOk);
  });
  tag_OBJECT_DATA* m = Open_Model(dir_ / "holed.asc");
  Application->ClearModalScripts();
  ASSERT_NE(m->currentGrid, nullptr);
  EXPECT_NE(said.find("5 cells hold no height"), std::string::npos) << said;
  Menu("DemSelect2D3D");
  page_ = DemDlg ? dynamic_cast<TForm*>(DemDlg->Form()) : nullptr;
  ASSERT_EQ(m->demActive, 2);
  ASSERT_NE(page_, nullptr);
  for (const auto& [c, r, want] : {std::tuple{5, 7, "NoData"}, std::tuple{6, 7, "167.0"}}) {
    const auto [x, y] = Cell(c, r);
    Point_At(x, y + 1);
    Point_At(x, y);
    EXPECT_STREQ(page_->Find<TEdit>("HeightEdit")->Text().c_str(), want) << c << "," << r;
  }

  Click_Control(page_->Find<TControl>("DemSmooth"));
  const auto saved = Save_Heights("smoothed.xyz");
  EXPECT_EQ(saved.size(), size_t(kHoledColumns * kHoledRows - 5)) << "the holes are left out";
  int wrong = 0;
  for (const auto& [cell, z] : saved)
    wrong += Holed_Hole(cell.first, cell.second) || std::fabs(z - Holed_Height(cell.first, cell.second)) > 1e-6;
  EXPECT_EQ(wrong, 0) << "Smooth changes no cell of a plane";

  vexa->demMapStepChoice = 2;  // the lowest height at colour 0
  vexa->TerrainFormats().mapGreyScale = 0;
  const fs::path map = dir_ / "holed.bmp";
  boxes_.ExpectSave(map.string());
  Application->SetModalScript("TDemMapDialog", [](TForm&) { return mrOk; });
  Click_Control(page_->Find<TControl>("SaveContourMap"));
  Application->ClearModalScripts();
  const std::string b = Read_File(map);
  ASSERT_EQ(b.size(), size_t(1078 + kHoledColumns * kHoledRows)) << "20 cells a row need no padding";
  const double lo = 103, hi = 252, step = (hi - lo) / 255;
  int wrongPixels = 0;
  for (int r = 0; r < kHoledRows; ++r)
    for (int c = 0; c < kHoledColumns; ++c) {
      const double h = Holed_Height(c, r);
      const int want = Holed_Hole(c, r) ? 0 : h <= lo ? 0 : std::min(255, int((h - lo) / step) + 1);
      wrongPixels += uint8_t(b[1078 + size_t(r * kHoledColumns + c)]) != want;
    }
  EXPECT_EQ(wrongPixels, 0);
}

}  // namespace
}  // namespace pointer_check
