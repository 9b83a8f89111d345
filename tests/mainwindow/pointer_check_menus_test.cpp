// The pointer checks of the menus from the keyboard, the rows a tool state
// opens, and the picks on the model.

#include <gtest/gtest.h>

#include "pointer_check.h"

namespace pointer_check {
namespace {

// ---- The tool states the menus, the picks and the pick pass read ----------------------------

// The menus from the keyboard as the desktop gives them: Alt and a title's
// hotkey open it and the row's hotkey picks it; F10 highlights the first
// title, Right the next, and Down opens that at its first row; Escape goes
// back to the title and then out. Alt+F4 still asks whether to shut down.
TEST_F(PointerCheck, MenusOpenAndPickFromTheKeyboard) {
  Write_File(dir_ / "cube.obj", Cube_Obj());
  tag_OBJECT_DATA* m = Open_Model(dir_ / "cube.obj");
  int x, y, w, h;
  ASSERT_TRUE(vclview::WindowRect(main_, x, y, w, h));
  hand_.MoveTo(x + w / 2, y - Screen->FrameExtents().Top / 2);  // the title bar: the window has the keys
  hand_.Press(xtest::kLeft);
  hand_.Release(xtest::kLeft);
  Pump_Window_Loop(0.2);
  ASSERT_TRUE(Menu_By_Keys(hand_, "ShowTop"));
  EXPECT_EQ(m->currentCamera->rotateX, 90.0);
  ASSERT_TRUE(Menu_By_Keys(hand_, "ShowFront"));
  EXPECT_EQ(m->currentCamera->rotateX, 0.0);

  std::vector<TMenuItem*> titles;
  for (int i = 0; i < main_->Menu()->Items()->Count(); ++i)
    if (TMenuItem* t = main_->Menu()->Items()->Items(i); t->Visible()) titles.push_back(t);
  ASSERT_GE(titles.size(), 2u);
  std::string firstRow;
  for (int i = 0; i < titles[1]->Count() && firstRow.empty(); ++i)
    if (const TMenuItem* r = titles[1]->Items(i); r->Visible() && r->Enabled() && !r->IsLine()) firstRow = r->Name().str();
  auto press = [&](const char* key) {  // a key that opens no menu (one it opens closes)
    vclview::CloseMenusAfter(4.0);
    hand_.Key(key);
    Pump_Window_Loop(0.1);
    EXPECT_FALSE(vclview::MenuForcedClosed()) << key << " opened a menu";
  };
  press("F10");
  EXPECT_EQ(vclview::MenuKeyboardTitle(main_), 0);
  press("Right");
  EXPECT_EQ(vclview::MenuKeyboardTitle(main_), 1);
  vclview::CloseMenusAfter(4.0);
  auto lit = std::make_shared<std::string>();
  vclview::RunAfter(0.3, [this, lit] {
    TMenuItem* row = MenuHighlight(main_->Menu());
    *lit = row ? row->Name().str() : "(none)";
    hand_.Key("Escape");
  });
  hand_.Key("Down");
  Run_Until([&] { return !lit->empty() && !vclview::InputGrabbed(); });
  EXPECT_EQ(*lit, firstRow) << "Down did not open the second title at its first row";
  EXPECT_FALSE(vclview::MenuForcedClosed());
  EXPECT_EQ(vclview::MenuKeyboardTitle(main_), 1) << "Escape did not go back to the title";
  press("Escape");
  EXPECT_EQ(vclview::MenuKeyboardTitle(main_), -1);

  const int prompted = vexa->set.app.exitPromptMsg;
  vexa->set.app.exitPromptMsg = 1;
  std::string said;
  Answer_Message_With("No", &said);
  hand_.Key("F4", xtest::kAlt);
  Run_Until([&] { return !said.empty(); });
  Application->SetModalScript("TMsgBoxDialog", nullptr);
  vexa->set.app.exitPromptMsg = prompted;
  EXPECT_NE(said.find("shutdown"), std::string::npos) << "Alt+F4 did not ask: " << said;
  Pump_Window_Loop(0.2);
  EXPECT_TRUE(vclview::WindowShown(main_));
}

bool Shown_Available(const char* name) {
  auto* main = dynamic_cast<TVexaAppForm*>(Application->MainForm);
  if (TMenuItem* item = main->Find<TMenuItem>(name)) return item->Enabled() && item->Visible();
  TControl* button = main->ToolbarControl(name);
  return button && button->Enabled() && button->Visible();
}

// New Model holds its outlines for an extrusion: the extrusion rows and
// buttons open, the Clipboard rows that would put other layers among the
// outlines close, the toolbar's mouse extrusion shows the profiles and
// Extrude Now builds the solid again; in vertex editing the outline rows
// open.
TEST_F(PointerCheck, HeldOutlinesOpenTheExtrusionRowsAndCloseThePasteRows) {
  Write_File(dir_ / "cube.obj", Cube_Obj());
  Open_Model(dir_ / "cube.obj");
  ASSERT_TRUE(Menu_By_Hand(hand_, "CopyLayersToClipboard"));
  ASSERT_NE(vexa->spareWorkArea.firstDXF, nullptr);
  tag_OBJECT_DATA* const first = vexa->currentModel;
  Click_Control(main_->ToolbarControl("Area2"));
  tag_OBJECT_DATA* m = vexa->currentModel;
  ASSERT_NE(m, first);
  ASSERT_EQ(m->firstDXF, nullptr);
  EXPECT_TRUE(Shown_Available("PasteLayersFromClipboard")) << "an empty work area takes the clipboard's layers";
  ASSERT_TRUE(Menu_By_Hand(hand_, "FileNewModel"));
  ASSERT_NE(m->firstDXF, nullptr);
  ASSERT_EQ(m->OutlinesHeld, 1);
  for (const char* open : {"ExtrudeKeyboard", "ExtrudeMouse", "KeyboardExtrude", "MouseExtrude"})
    EXPECT_TRUE(Shown_Available(open)) << open;
  for (const char* closed : {"PasteLayersFromClipboard", "PasteMoveLayersFromClipboard", "ReplaceLayersFromClipboard",
                             "ExtrudeStlPlane", "MakeAvatar"})
    EXPECT_FALSE(Shown_Available(closed)) << closed;

  Click_Control(main_->ToolbarControl("MouseExtrude"));
  ASSERT_EQ(m->toolMode, 11) << "the bevel profiles are shown";
  EXPECT_FALSE(Shown_Available("ExtrudeMouse")) << "one mouse extrusion at a time";
  ASSERT_TRUE(Menu_By_Hand(hand_, "ExtrudeNow"));
  EXPECT_EQ(m->toolMode, 0);
  int faces = 0;
  for (const tag_DXF_DATA* c = m->firstDXF; c; c = c->next) faces += c->faceCount;
  EXPECT_GT(faces, 0) << "the solid was built again";
  EXPECT_EQ(m->OutlinesHeld, 1);

  ASSERT_TRUE(Menu_By_Hand(hand_, "EditPoints"));
  ASSERT_EQ(m->toolMode, 10);
  EXPECT_TRUE(Shown_Available("DeleteVertexEdge"));
  EXPECT_TRUE(Shown_Available("ReduceVertices"));
  EXPECT_FALSE(Shown_Available("ExtrudeMouse"));
  ASSERT_TRUE(Menu_By_Hand(hand_, "EditPoints"));
  Click_Control(main_->ToolbarControl("Area1"));
  EXPECT_EQ(vexa->currentModel, first);
}

// A cube with one corner moved along the file's z: of the three sides
// meeting there, the one it leaves is a bent quad.
std::string Bent_Cube_Obj() {
  std::string s = Cube_Obj();
  return s.replace(s.find("v 1 1 1"), 7, "v 1 1 1.5");
}

// Modify Quads: a quad picked by a click is drawn apart and its bend shows
// on the page; Free Quad splits it and the highlight goes with it.
// A sheet of triangles a few pixels each, in the file's x-y plane.
std::string Fine_Sheet_Obj(int cells) {
  std::string obj;
  for (int r = 0; r <= cells; ++r)
    for (int c = 0; c <= cells; ++c) obj += "v " + std::to_string(double(c) / cells) + " " + std::to_string(double(r) / cells) + " 0\n";
  for (int r = 0; r < cells; ++r)
    for (int c = 0; c < cells; ++c) {
      const int a = r * (cells + 1) + c + 1, b = a + 1, d = a + cells + 1, e = d + 1;
      obj += "f " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(e) + "\nf " + std::to_string(a) +
             " " + std::to_string(e) + " " + std::to_string(d) + "\n";
    }
  return obj;
}

// On a sheet too fine for its edges Triangle Delete drew one block of the
// edge colour, the picked triangle unseen (and each pick drew every face
// through the selection buffer, and made the layer's lists again). The
// sheet now shows its faces, a clicked triangle shows in the pick's colour
// however small it is, and a second click takes it away; on a sheet of
// large triangles the edges are drawn as before.
TEST_F(PointerCheck, APickedTriangleShowsOnASheetTooFineForItsEdges) {
  struct Case {
    const char* name;
    int cells;
    bool edges;
  } cases[] = {{"a sheet of 5 x 5 cells", 5, true}, {"a sheet of 150 x 150 cells", 150, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Write_File(dir_ / "sheet.obj", Fine_Sheet_Obj(k.cells));
    tag_OBJECT_DATA* m = Open_Model(dir_ / "sheet.obj");
    tag_DXF_DATA* c = m->firstDXF;
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->faceCount, 2 * k.cells * k.cells);
    Menu("TriangleDelete");
    ASSERT_EQ(m->triangleToolMode, 2);
    Pump_Window_Loop(0.2);
    auto colour = [](int entry, unsigned char out[3]) {
      float f[4];
      MapColor4(vexa, entry, f);
      for (int i = 0; i < 3; ++i) out[i] = static_cast<unsigned char>(std::lround(f[i] * 255));
    };
    unsigned char edge[3], picked[3];
    colour(kColorTriEdge, edge);
    colour(kColorTriMove, picked);
    // Pixels of colour `want` within `r` of view point (x, y).
    auto count = [](const TShownView& v, int x, int y, int r, const unsigned char want[3]) {
      int n = 0;
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
          if (const unsigned char* p = v.At(x + dx, y + dy))
            n += std::abs(p[0] - want[0]) < 10 && std::abs(p[1] - want[1]) < 10 && std::abs(p[2] - want[2]) < 10;
      return n;
    };
    // Off the middle, away from the grid's lines of the coarse sheet.
    const int x = vexa->View().viewAreaWidth / 2 + 7, y = vexa->View().viewAreaHeight / 2 + 9;
    const TShownView before = Shown_View();
    const int edgePixels = count(before, x, y, 40, edge);
    if (k.edges)
      EXPECT_GT(edgePixels, 40) << "the edges are drawn";
    else
      EXPECT_LT(edgePixels, 81 * 81 / 10) << "the faces drown in their edges";
    Click_View(x, y);
    auto selected = [&] {
      int n = 0;
      for (int i = 0; i < c->faceCount; ++i) n += Get_Connect(c->faces, i)->triStateFlag == 1;
      return n;
    };
    EXPECT_EQ(selected(), 1);
    EXPECT_GE(count(Shown_View(), x, y, 4, picked), 6) << "the picked triangle is seen";
    Pump_Window_Loop(1.5);  // not a double click
    Click_View(x, y);
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(count(Shown_View(), x, y, 4, picked), 0) << "the second click took the pick away";
    auto* page = LayerEditDlg ? dynamic_cast<TForm*>(LayerEditDlg->Form()) : nullptr;
    ASSERT_NE(page, nullptr);
    Click_Control(page->Find<TControl>("TriDeleteCancel"));
    EXPECT_EQ(m->triangleToolMode, 0);
  }
}

TEST_F(PointerCheck, PickedQuadIsHighlightedAndItsBendShown) {
  Write_File(dir_ / "bent.obj", Bent_Cube_Obj());
  tag_OBJECT_DATA* m = Open_Model(dir_ / "bent.obj");
  tag_DXF_DATA* c = m->firstDXF;
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->quadCount, 6);
  ASSERT_TRUE(Menu_By_Hand(hand_, "ModifyQuadFaces"));
  ASSERT_EQ(m->toolMode, 7);
  auto* page = ModifyQuadsDlg ? dynamic_cast<TForm*>(ModifyQuadsDlg->Form()) : nullptr;
  ASSERT_NE(page, nullptr);
  Click_Control(page->Find<TControl>("ModeQuad"));
  ASSERT_EQ(m->pickTool, 8);
  // The bent side nearest the front, clicked off its diagonal.
  const std::vector<TSide> sides = Facing_Sides();
  ASSERT_FALSE(sides.empty());
  const TSide& front = sides[0];
  const TShownView before = Shown_View();
  Click_View(front.centre.sx - 15, front.centre.sy + 5);
  ASSERT_GE(m->quadToolQuad, 0) << "a quad is picked";
  const TShownView picked = Shown_View();
  EXPECT_GT(Changed_Pixels(before, picked), 500) << "the picked quad is drawn apart";
  const tag_CONNECT* f = Get_Connect(c->faces, m->quadToolQuad);
  const tag_CONNECT* mate = Get_Connect(c->faces, f->quadMate - 1);
  const tag_FNORMAL a = Get_Normal(Get_Vertex(c->vertexs, f->verts[0]), Get_Vertex(c->vertexs, f->verts[1]),
                                   Get_Vertex(c->vertexs, f->verts[2]));
  const tag_FNORMAL b = Get_Normal(Get_Vertex(c->vertexs, mate->verts[0]), Get_Vertex(c->vertexs, mate->verts[1]),
                                   Get_Vertex(c->vertexs, mate->verts[2]));
  const double bend = std::acos(std::clamp(double(a.x * b.x + a.y * b.y + a.z * b.z), -1.0, 1.0)) * 180 / M_PI;
  const std::string shown = page->Find<TEdit>("QuadBendDegrees")->Text().c_str();
  ASSERT_FALSE(shown.empty()) << "Quad bend degrees";
  EXPECT_NEAR(std::stod(shown), bend, 1e-3);

  Click_Control(page->Find<TControl>("FreeQuad"));
  EXPECT_EQ(c->quadCount, 5);
  EXPECT_EQ(m->quadToolQuad, -1);
  EXPECT_STREQ(page->Find<TEdit>("QuadBendDegrees")->Text().c_str(), "");
  EXPECT_GT(Changed_Pixels(picked, Shown_View()), 500) << "the highlight went with the quad";
  Click_Control(page->Find<TControl>("OK"));
  EXPECT_EQ(m->toolMode, 0);
}

// Two squares facing the viewer, one behind the other and wider, as one
// layer: a click just beside the near one's edge lies on the far one. (Our
// y is the file's -z.)
std::string Near_And_Far_Obj() {
  return "v -2 -1 0\nv 0 -1 0\nv 0 1 0\nv -2 1 0\n"
         "v -2 -1 -4\nv 2 -1 -4\nv 2 1 -4\nv -2 1 -4\n"
         "f 1 2 3 4\nf 5 6 7 8\n";
}

// "Any spot on object" of Add Triangle places its corner on the surface
// under the pointer: the pick takes the one pixel there, not the region
// round it that holds the nearer square's edge.
TEST_F(PointerCheck, AddTriangleAnySpotTakesTheSurfaceUnderThePointer) {
  Write_File(dir_ / "planes.obj", Near_And_Far_Obj());
  tag_OBJECT_DATA* m = Open_Model(dir_ / "planes.obj");
  ASSERT_NE(m->firstDXF, nullptr);
  tag_FVECTOR nearEdge{}, nearMiddle{};
  nearMiddle.x = -1;
  const tag_SVECTOR edge = Project(&nearEdge), middle = Project(&nearMiddle);
  const int away = middle.sx < edge.sx ? 2 : -2;  // two pixels off the near square
  ASSERT_TRUE(Menu_By_Hand(hand_, "EditPoints"));
  ASSERT_TRUE(Menu_By_Hand(hand_, "AddTriangle"));
  auto* page = AddTriangleDlg ? dynamic_cast<TForm*>(AddTriangleDlg->Form()) : nullptr;
  ASSERT_NE(page, nullptr);
  Click_Control(page->Find<TControl>("SelectAnywhere"));
  ASSERT_EQ(vexa->AreaUi().vertexPickType, 1);
  Click_View(middle.sx, middle.sy);
  ASSERT_EQ(m->pickVertexCount, 1) << "a corner is placed";
  ASSERT_NEAR(m->addTrianglePoints[0].y, 0, 1e-3) << "the narrow square is the nearer one";
  Click_View(edge.sx + away, edge.sy);
  ASSERT_EQ(m->pickVertexCount, 2) << "a second corner is placed";
  EXPECT_NEAR(m->addTrianglePoints[1].y, 4, 1e-3) << "on the far square, under the pointer";
  EXPECT_EQ(vexaogl->pickSide, 1);
  Click_Control(page->Find<TControl>("Cancel"));
  ASSERT_TRUE(Menu_By_Hand(hand_, "EditPoints"));
  EXPECT_EQ(m->toolMode, 0);
}

// The Change Layer Name page renamed the pick layer, not the one the user
// had just clicked in the layer list.
TEST_F(PointerCheck, ChangeLayerNameTakesTheLayerClickedInTheList) {
  Write_File(dir_ / "two.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl Alpha\nf 1 2 3\nv 0 0 1\nv 1 0 1\nv 0 1 1\n"
                               "usemtl Beta\nf 4 5 6\n");
  tag_OBJECT_DATA* m = Open_Model(dir_ / "two.obj");
  ASSERT_NE(m->layerTreeDlg, nullptr);
  auto* tree = dynamic_cast<TForm*>(m->layerTreeDlg->Form());
  ASSERT_NE(tree, nullptr);
  auto* list = tree->Find<TListView>("LayersList");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Items()->Count(), 2);
  // The second row, clicked on its name.
  TListItem* second = list->Items()->Item(1);
  const std::string name = second->Caption().str();
  Click_Control(list, second->Position().x + 30, second->Position().y + 6);
  ASSERT_EQ(list->Selected(), second);
  auto* palette = LayerEditDlg ? dynamic_cast<TForm*>(LayerEditDlg->Form()) : nullptr;
  ASSERT_NE(palette, nullptr);
  Click_Control(palette->Find<TControl>("ChangeLayerName"));
  Pump_Window_Loop(0.2);
  auto* page = LayerNameDlg ? dynamic_cast<TForm*>(LayerNameDlg->Form()) : nullptr;
  ASSERT_NE(page, nullptr) << "the page did not open";
  EXPECT_EQ(page->Find<TEdit>("NameOld")->Text().str(), name);
  Click_Control(page->Find<TControl>("OK"));
  Pump_Window_Loop(0.2);
}

// L/W switched the axes the vertex and adjust buttons use but never showed
// pressed, so nobody could see which axes were in use.
TEST_F(PointerCheck, LocalWorldSwitchShowsPressed) {
  Write_File(dir_ / "cube.obj", Cube_Obj());
  tag_OBJECT_DATA* m = Open_Model(dir_ / "cube.obj");
  auto* page = LayerEditDlg ? dynamic_cast<TForm*>(LayerEditDlg->Form()) : nullptr;
  ASSERT_NE(page, nullptr);
  Simulate::SelectTab(page->Find<TPageControl>("LayerEditPageControl"), page->Find<TTabSheet>("EditSheet")->PageIndex());
  Pump_Window_Loop(0.05);
  Click_Control(page->Find<TControl>("AdjustLayerStart"));
  ASSERT_EQ(m->toolMode, 1);
  auto* axes = page->Find<TSpeedButton>("LocalWorldSwitch");
  const int was = vexa->Ui().worldAxes;
  for (int click = 1; click <= 2; ++click) {
    Click_Control(axes);
    const bool on = (vexa->Ui().worldAxes > 0);
    EXPECT_EQ(on, click % 2 == 1 ? !was : was != 0) << click;
    EXPECT_EQ(axes->Down(), on) << click;
  }
  Click_Control(page->Find<TControl>("AdjustLayerCancel"));
  EXPECT_EQ(m->toolMode, 0);
}

// Leaving the Measure window, by Escape or by OK, ends measuring: a left
// drag turns the view again. The view used to go on measuring with no
// window to show it or to stop it, the mode stored for the next start.
TEST_F(PointerCheck, AfterTheMeasureWindowClosesALeftDragTurnsTheView) {
  Write_File(dir_ / "cube.obj", Cube_Obj());
  // A work area of its own, clear of what the map tests leave in theirs.
  Menu("WorkArea12");
  struct TBack {
    ~TBack() { Menu("WorkArea1"); }
  } back;
  tag_OBJECT_DATA* m = Open_Model(dir_ / "cube.obj");
  // Measuring is a tool of the OpenGL view.
  if (!m->openGLViewShown) Menu("ViewUseOpenGL");
  ASSERT_TRUE(vexa->ToolCommands().View_Tools_Ready())
      << "OpenGL view " << m->openGLViewShown << ", 2-D " << m->demActive << ", avatar mode " << m->avMode;
  const int cx = vexa->View().viewAreaWidth / 2, cy = vexa->View().viewAreaHeight / 2;
  for (const char* leave : {"Escape", "OK"}) {
    SCOPED_TRACE(leave);
    Menu("Measure");
    ASSERT_NE(MeasureDlg, nullptr);
    auto* page = dynamic_cast<TForm*>(MeasureDlg->Form());
    ASSERT_NE(page, nullptr);
    Run_Until([&] { return vclview::WindowShown(page); });
    Click_Control(page->Find<TControl>("Locations_Measure"));
    ASSERT_EQ(vexa->set.view.measureMode, kMeasureOn);
    if (std::string(leave) == "Escape") {
      hand_.Key("Escape");
    } else {
      Click_Control(page->Find<TControl>("OK"));
    }
    ASSERT_TRUE(Run_Until([] { return MeasureDlg == nullptr; })) << "the window stayed";
    EXPECT_EQ(vexa->set.view.measureMode, kMeasureOff);
    ASSERT_NE(m->currentCamera, nullptr);
    const double before[3] = {m->currentCamera->rotateX, m->currentCamera->rotateY, m->currentCamera->rotateZ};
    Drag_View({{cx, cy}, {cx + 20, cy + 5}, {cx + 40, cy + 10}, {cx + 60, cy + 15}});
    const double after[3] = {m->currentCamera->rotateX, m->currentCamera->rotateY, m->currentCamera->rotateZ};
    EXPECT_FALSE(std::equal(before, before + 3, after)) << "the drag did not turn the view";
  }
}

// The palette's Tape button has no tool behind it: it showed on the Edit
// tab, its hint under the pointer, and a click did nothing. Neither look of
// unavailable buttons (ghosted or hidden) shows it again.
TEST_F(PointerCheck, ThePalettesTapeButtonStaysHidden) {
  Write_File(dir_ / "cube.obj", Cube_Obj());
  Open_Model(dir_ / "cube.obj");
  auto* page = LayerEditDlg ? dynamic_cast<TForm*>(LayerEditDlg->Form()) : nullptr;
  ASSERT_NE(page, nullptr);
  Simulate::SelectTab(page->Find<TPageControl>("LayerEditPageControl"), page->Find<TTabSheet>("EditSheet")->PageIndex());
  TControl* tape = page->Find<TControl>("TapeMeasure");
  ASSERT_NE(tape, nullptr);
  const bool was = vexa->set.look.ghostedButtons;
  for (bool ghosted : {true, false}) {
    SCOPED_TRACE(ghosted ? "ghosted" : "hidden");
    vexa->set.look.ghostedButtons = ghosted;
    main_->SetButtonEnabledVisibleState();
    Pump_Window_Loop(0.1);
    EXPECT_FALSE(tape->Showing());
    int sx = 0, sy = 0;
    ASSERT_TRUE(vclview::ScreenPoint(tape->Parent(), tape->Left() + tape->Width() / 2, tape->Top() + tape->Height() / 2,
                                     sx, sy));
    hand_.MoveTo(sx, sy);
    Pump_Window_Loop(1.0);
    EXPECT_EQ(main_->StatusBar1()->SimpleText().str().find("Measure the distance"), std::string::npos);
  }
  vexa->set.look.ghostedButtons = was;
  main_->SetButtonEnabledVisibleState();
  Pump_Window_Loop(0.05);
}

}  // namespace
}  // namespace pointer_check
