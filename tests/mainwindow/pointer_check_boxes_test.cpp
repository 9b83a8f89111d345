// The pointer checks of the pages and boxes: palette groups, value boxes,
// batch conversion, the file boxes and the message boxes worked by hand.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "platform/vcl/filebox.h"
#include "pointer_check.h"

namespace pointer_check {
namespace {

// A LightWave object of one surface whose colour is (red, green, blue): an
// attributes file.
std::string Lwob_Surface(uint8_t red, uint8_t green, uint8_t blue) {
  auto be32 = [](uint32_t v) {
    return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  };
  const std::string surf = std::string("Default", 8) + "COLR" + std::string{0, 4} +
                           std::string{char(red), char(green), char(blue), 0};
  const std::string body = "LWOB" + std::string("SURF") + be32(uint32_t(surf.size())) + surf;
  return "FORM" + be32(uint32_t(body.size())) + body;
}

// A hand working in a file box from a thread of its own, since the box runs
// its own loop: it waits for the box, gives it the focus by its title bar,
// types the path (Ctrl+L first opens an open box's location line) and
// presses Enter. A box still open after that is cancelled with Escape, so
// that a fault fails the test instead of holding it; should the Escape go
// astray, the loop closes the box once the hand has given up.
int handsStarted = 0;
void Close_Box_Once_The_Hand_Gave_Up(int hand, const testing::TestInfo* test, std::shared_ptr<std::atomic<bool>> done,
                                     bool graced, double seconds) {
  vclview::AfterSeconds(seconds, [hand, test, done, graced] {
    // A later hand, or a later test, works a box of its own.
    if (hand != handsStarted || testing::UnitTest::GetInstance()->current_test_info() != test) return;
    if (!*done || !graced) return Close_Box_Once_The_Hand_Gave_Up(hand, test, done, *done, *done ? 3 : 2);
    vclview::FileBoxState shown;
    if (!vclview::ShownFileBox(shown)) return;
    ADD_FAILURE() << "the file box was still open after the hand gave up: closed";
    vclview::FileBoxClose();
  });
}
std::thread Type_Path_Into_Box(const std::string& title, const std::string& path, bool locate) {
  auto done = std::make_shared<std::atomic<bool>>(false);
  Close_Box_Once_The_Hand_Gave_Up(++handsStarted, testing::UnitTest::GetInstance()->current_test_info(), done, false, 2);
  return std::thread([=] {
    struct TDone {
      std::atomic<bool>& flag;
      ~TDone() { flag = true; }
    } mark{*done};
    xtest::TInput hand;
    int x = 0, y = 0, w = 0, h = 0;
    if (!hand.Find_Window(title, 10, x, y, w, h)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    hand.MoveTo(x + w / 2, y - 8);
    hand.Press(xtest::kLeft);
    hand.Release(xtest::kLeft);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (locate) hand.Key("l", xtest::kCtrl);
    hand.Key("End");  // what the line holds is replaced
    hand.Key("Home", xtest::kShift);
    hand.Type(path);
    hand.Key("Return");
    for (int i = 0; i < 60 && hand.Find_Window(title, 0, x, y, w, h); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (i % 20 == 19) hand.Key("Escape");
    }
  });
}

// Mesh to elevation grid through its dialog: a 40 x 40 plane at x 1000 and
// y 2000, one 10 x 10 quad missing, gridded at spacing 5. The one point
// under no face is said and saved as no data, and the ArcInfo grid lies at
// the mesh's corner, not at a stand-in 400 km away.
TEST_F(PointerCheck, MeshToGridSaysThePointUnderNoFaceAndKeepsTheMeshesPlace) {
  // As an ASCII STL; its y is the model's height, its z the model's -y.
  std::string stl = "solid plane\n";
  auto corner = [](int i, int j) {
    return "vertex " + std::to_string(1000 + 10 * i) + " " + std::to_string(100 + 10 * i + 20 * j) + " " +
           std::to_string(-(2000 + 10 * j)) + "\n";
  };
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) {
      if (i == 2 && j == 1) continue;
      stl += "facet normal 0 0 1\nouter loop\n" + corner(i, j) + corner(i + 1, j) + corner(i + 1, j + 1) +
             "endloop\nendfacet\nfacet normal 0 0 1\nouter loop\n" + corner(i, j) + corner(i + 1, j + 1) +
             corner(i, j + 1) + "endloop\nendfacet\n";
    }
  Write_File(dir_ / "plane.stl", stl + "endsolid plane\n");
  tag_OBJECT_DATA* m = Open_Model(dir_ / "plane.stl");
  ASSERT_NE(m->firstDXF, nullptr);
  Application->SetModalScript("TMeshToDemDialog", [this](TForm& dialog) {
    Application->SetModalScript("TMeshToDemDialog", nullptr);
    Run_Until([&] { return vclview::WindowShown(&dialog); });
    Pump_Window_Loop(0.3);
    Type_Into(dialog, "XSpacing", "5");
    Type_Into(dialog, "YSpacing", "5");
    Click_Control(dialog.Find<TControl>("Calculate"));
    Click_Control(dialog.Find<TControl>("ConvertDem"));
    Click_Control(dialog.Find<TControl>("OK"));
    Run_Until([&] { return dialog.ModalResult() != mrNone; });
    return mrNone;
  });
  std::string said;
  Answer_Message_With("OK", &said);
  ASSERT_TRUE(Menu_By_Hand(hand_, "ConvertMeshToDem"));
  Run_Until([&] { return vexa->currentModel->demActive != 0; });
  Application->ClearModalScripts();
  EXPECT_EQ(said, "1 grid point lies under no face.");
  ASSERT_NE(vexa->currentModel->demActive, 0);

  const fs::path file = dir_ / "plane.asc";
  vexa->set.out.outputType = kOutArcInfoGrid;  // as the type list of the save box gives it
  vexa->Set_exportFlag();
  vexa->demStepIndex = 0;
  boxes_.ExpectSave(file.string());
  Application->SetModalScript("TDemStepDialog", [](TForm&) { return mrOk; });
  Menu("FileSaveAs");
  Application->ClearModalScripts();
  const std::string asc = Read_File(file);
  EXPECT_NE(asc.find("ncols 9\r\nnrows 9\r\nxllcenter 1000.0\r\nyllcenter 2000.0\r\n"), std::string::npos)
      << asc.substr(0, 100);
  std::istringstream in(asc.substr(asc.find("NODATA_value -9999\r\n") + 20));
  int holes = 0, exact = 0, row = 8, column = 0;
  for (double z; in >> z; ++column) {
    if (column == 9) column = 0, --row;
    holes += z == -9999;
    exact += z == 100 + 5 * column + 10 * row;
  }
  EXPECT_EQ(holes, 1);
  EXPECT_EQ(exact, 80);
}

// Paste and Move Layers From Clipboard, into a full work area and into an
// empty one: the layers are pasted, Adjust Layers starts and its Move step
// is on, so "<X>" dragged moves the pasted layer at once; the saved model
// has the copy moved along x and the first layer where it was.
TEST_F(PointerCheck, PasteAndMoveStartsAdjustingAndMovesThePastedLayer) {
  Write_File(dir_ / "cube.obj", Cube_Obj());
  tag_OBJECT_DATA* m = Open_Model(dir_ / "cube.obj");
  ASSERT_TRUE(Menu_By_Hand(hand_, "CopyLayersToClipboard"));
  auto* page = LayerEditDlg ? dynamic_cast<TForm*>(LayerEditDlg->Form()) : nullptr;
  ASSERT_NE(page, nullptr);
  for (const bool empty : {false, true}) {
    SCOPED_TRACE(empty ? "an empty work area" : "a full work area");
    if (empty) {
      Click_Control(main_->ToolbarControl("Area3"));
      ASSERT_EQ(vexa->currentModel->firstDXF, nullptr);
    }
    ASSERT_TRUE(Menu_By_Hand(hand_, "PasteMoveLayersFromClipboard"));
    m = vexa->currentModel;
    ASSERT_EQ(m->toolMode, 3) << "adjusting, at its Move step";
    EXPECT_TRUE(page->Find<TSpeedButton>("MoveLayer")->Down());
    for (const char* tool : {"MoveLayer", "AdjustX", "AdjustLayerOkay"})
      EXPECT_TRUE(page->Find<TControl>(tool)->Enabled()) << tool;
    Click_Control(page->Find<TControl>("AdjustStep4"));  // steps of 1.0
    TControl* x = page->Find<TControl>("AdjustX");
    int sx = 0, sy = 0;
    ASSERT_TRUE(vclview::ScreenPoint(x, x->Width() / 2, x->Height() / 2, sx, sy));
    hand_.MoveTo(sx, sy);
    Pump_Window_Loop(0.03);
    hand_.Press(xtest::kLeft);
    for (int k = 1; k <= 6; ++k) {
      hand_.MoveTo(sx + 5 * k, sy);
      Pump_Window_Loop(0.05);
    }
    hand_.Release(xtest::kLeft);
    Pump_Window_Loop(0.05);
    Click_Control(page->Find<TControl>("AdjustLayerOkay"));
    EXPECT_EQ(m->toolMode, 0);

    const fs::path file = dir_ / (empty ? "pasted_empty.stl" : "pasted_full.stl");
    boxes_.ExpectSave(file.string());
    Application->SetModalScript("TMsgBoxDialog", [](TForm&) { return mrOk; });  // several layers in one STL
    Menu("FileSaveAs");
    Application->ClearModalScripts();
    // The x of every corner of the saved file.
    std::vector<double> xs;
    for (const auto& polygon : Read_Stl_Surface(Read_File(file)).polygons)
      for (const auto& p : polygon) xs.push_back(p[0]);
    ASSERT_GE(xs.size(), size_t(36)) << "twelve triangles of a cube at least";
    const double least = *std::min_element(xs.begin(), xs.end()), most = *std::max_element(xs.begin(), xs.end());
    if (empty) {
      EXPECT_GE(least, 0) << "the copy alone, moved along +x";
    } else {
      EXPECT_DOUBLE_EQ(least, -1) << "the first cube stays";
      EXPECT_GE(most, 2) << "the copy moved at least a step along +x";
    }
  }
  Click_Control(main_->ToolbarControl("Area1"));  // the next checks start in the first work area
}

TEST_F(PointerCheck, AvatarMoveStepShowsAtOnce) {
  TForm* page = Open_Avatar_Page("MoveSheet");
  ASSERT_NE(page, nullptr);
  tag_DXF_LAYER* torso = vexa->currentModel->firstLayer;
  while (torso && std::string(torso->name) != "Torso") torso = torso->next;
  ASSERT_NE(torso, nullptr);
  ASSERT_NE(Av_Area(*vexa).tagNodes[torso->origLD.avTag], nullptr) << "the torso has its place in the tree";
  Click_Control(page->Find<TControl>("GreenMan"), 50, 100);  // the torso on the body map
  ASSERT_EQ(Av_Area(*vexa).pickLayer, torso);
  Click_Control(page->Find<TControl>("MoveStep4"));  // steps of 1
  const TShownView before = Shown_View();
  TControl* up = page->Find<TControl>("UpDownZMove");
  Click_Control(up, up->Width() * 3 / 4);  // a press on the right half steps up once
  EXPECT_DOUBLE_EQ(torso->jointMatrix[2][3], 1);
  const int differing = Changed_Pixels(before, Shown_View());
  EXPECT_GT(differing, 500) << "the torso and the head move on the screen at once";
  Click_Control(page->Find<TControl>("OK"));
  EXPECT_EQ(AvatarDlg, nullptr);
}

// The Action tab as a hand works it: each mode button shows its box (and
// the range buttons theirs) beside the frame controls, from the top row
// down, with the page laid out cleanly; so too with the main window at
// 800x600.
TEST_F(PointerCheck, ActionBoxesStoodBelowTheFrameControls) {
  TForm* page = Open_Avatar_Page("ActionSheet");
  ASSERT_NE(page, nullptr);
  tag_OBJECT_DATA* m = vexa->currentModel;
  // Two key frames, so that the range boxes open.
  Click_Control(page->Find<TControl>("JointKeyframe"));
  Type_Into(*page, "Frame", "10");
  hand_.Key("Return");
  Pump_Window_Loop(0.05);
  Click_Control(page->Find<TControl>("JointKeyframe"));
  ASSERT_EQ(m->avFrameTotal, 10);
  // The frame column's right edge.
  int column = 0;
  for (const char* c : {"FrameStart", "FrameEnd", "FrameDelete", "NewAnim", "StopPlay", "ActionLocation",
                        "ActionGhost", "PinToFloorPanel"}) {
    TControl* control = page->Find<TControl>(c);
    column = std::max(column, control->Left() + control->Width());
  }
  const char* const boxes[] = {"RotateGroup",   "TranslateGroup",   "TranslateMessage", "LocationGroup",
                               "AltitudeGroup", "FacingAngleGroup", "GhostGroup",       "DeleteRangeGroup",
                               "CopyRangeGroup"};
  auto shown_box = [&]() -> TControl* {
    TControl* one = nullptr;
    for (const char* b : boxes)
      if (page->Find<TControl>(b)->Showing()) {
        EXPECT_EQ(one, nullptr) << "two boxes at once: " << b;
        one = page->Find<TControl>(b);
      }
    return one;
  };
  const struct {
    const char* button;
    const char* box;
  } modes[] = {{"ActionRotate", "RotateGroup"},         {"ActionTranslate", "TranslateMessage"},
               {"ActionLocation", "LocationGroup"},     {"ActionAltitude", "AltitudeGroup"},
               {"ActionFacingAngle", "FacingAngleGroup"}, {"ActionGhost", "GhostGroup"},
               {"DeleteRange", "DeleteRangeGroup"},     {"CopyRange", "CopyRangeGroup"}};
  // `translate`: the box the translate button shows for the part picked.
  auto walk = [&](const std::string& size, bool byHand, const std::string& translate) {
    for (const auto& k : modes) {
      SCOPED_TRACE(size + " " + k.button);
      if (byHand)
        Click_Control(page->Find<TControl>(k.button));
      else
        Simulate::Click(page->Find<TSpeedButton>(k.button));
      Pump_Window_Loop(0.03);
      TControl* box = shown_box();
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->Name().str(), k.box == std::string("TranslateMessage") ? translate : k.box);
      EXPECT_GE(box->Left(), column) << "beside the frame controls";
      EXPECT_LE(box->Top(), page->Find<TControl>("FrameStart")->Top() + 2) << "from the top row";
      for (const std::string& f : vclview::LayoutFaults(page)) ADD_FAILURE() << f;
    }
  };
  walk("1600x1000", true, "TranslateMessage");  // the pelvis is picked
  // The torso picked on the body map: the translate box itself.
  Click_Control(page->Find<TControl>("GreenMan"), 50, 100);
  Click_Control(page->Find<TControl>("ActionTranslate"));
  EXPECT_EQ(shown_box(), page->Find<TControl>("TranslateGroup"));
  for (const std::string& f : vclview::LayoutFaults(page)) ADD_FAILURE() << "translate: " << f;

  auto resize = [](int x, int y, int w, int h) {
    main_->SetBounds(x, y, w, h);
    int sx, sy, shownW = 0, shownH = 0;
    Run_Until([&] { return vclview::WindowRect(main_, sx, sy, shownW, shownH) && shownW == w && shownH == h; });
    Pump_Window_Loop(0.05);
  };
  const int left = main_->Left(), top = main_->Top(), width = main_->Width(), height = main_->Height();
  resize(40, 40, 800, 600);
  walk("800x600", false, "TranslateGroup");
  resize(left, top, width, height);
  Click_Control(page->Find<TControl>("Cancel_CopyRange"));
  Click_Control(page->Find<TControl>("OK"));
  EXPECT_EQ(AvatarDlg, nullptr);
}


// The Reduce Polygons group's "<|>" is a value button like the vertex
// buttons: a drag counts the pointer's travel, off the button too, at the
// chosen step, a still press steps once by the half it was on, the count
// stays between 3 and the layer's vertices, and the pointer goes back to
// where it was pressed.
TEST_F(PointerCheck, ReduceButtonDraggedWithoutTheValueButtonCapture) {
  tag_OBJECT_DATA* m = nullptr;
  TForm* page = Open_Reduce_Group(&m);
  ASSERT_NE(page, nullptr);
  tag_DXF_LAYER* l = m->firstLayer;
  ASSERT_EQ(l->meshVertexTotal, 121);
  ASSERT_EQ(l->reduceValues[0], 121);
  TControl* button = page->Find<TControl>("Reduce");
  auto shown = [&] { return std::string(page->Find<TEdit>("VertexReduce1")->Text().c_str()); };
  // Press at (x, y) of the button, travel by the steps, release.
  auto drag = [&](int x, const std::vector<std::pair<int, int>>& steps) {
    int sx = 0, sy = 0;
    ASSERT_TRUE(vclview::ScreenPoint(button, x, button->Height() / 2, sx, sy));
    hand_.MoveTo(sx, sy);
    Pump_Window_Loop(0.03);
    hand_.Press(xtest::kLeft);
    Pump_Window_Loop(0.03);
    for (const auto& [dx, dy] : steps) {
      hand_.MoveTo(sx + dx, sy + dy);
      Pump_Window_Loop(0.03);
    }
    hand_.Release(xtest::kLeft);
    Pump_Window_Loop(0.05);
    POINT at{};
    ASSERT_TRUE(GetCursorPos(&at));
    EXPECT_EQ(at.x, sx) << "the pointer goes back to the press";
    EXPECT_EQ(at.y, sy);
    EXPECT_EQ(vexa->Ui().scrollButtonId, 0);
  };
  Click_Control(page->Find<TControl>("ReduceStep1"));
  // Left by 40, passing below the button on the way.
  drag(button->Width() / 2, {{-10, 0}, {-20, 40}, {-30, 40}, {-40, 0}});
  EXPECT_EQ(l->reduceValues[0], 81);
  EXPECT_EQ(shown(), "81");
  drag(button->Width() * 3 / 4, {});
  EXPECT_EQ(l->reduceValues[0], 82) << "a still press on the right half steps up";
  drag(button->Width() / 4, {{0, 12}});
  EXPECT_EQ(l->reduceValues[0], 81) << "on the left half down; height alone is no travel";
  Click_Control(page->Find<TControl>("ReduceStep1000"));
  drag(button->Width() / 2, {{-5, 0}});
  EXPECT_EQ(l->reduceValues[0], 3);
  drag(button->Width() / 2, {{5, 0}});
  EXPECT_EQ(l->reduceValues[0], 121);
  EXPECT_EQ(shown(), "121");
  Click_Control(page->Find<TControl>("CancelReduce"));
  EXPECT_FALSE(page->Find<TControl>("ReduceGroup")->Showing());
}

// A count typed into the kept-vertices box was thrown away by Tab and OK,
// and one above the layer's count taken silently. Typed by the hand: Tab
// keeps it, OK keeps what the box shows, one out of range is refused at
// once; the model keeps as many triangles as the page showed.
TEST_F(PointerCheck, ReduceTypedCountKeptByTabAndByOk) {
  tag_OBJECT_DATA* m = nullptr;
  TForm* page = Open_Reduce_Group(&m);
  ASSERT_NE(page, nullptr);
  tag_DXF_LAYER* l = m->firstLayer;
  ASSERT_EQ(l->reduceValues[0], 121);
  Type_Into(*page, "VertexReduce1", "40");
  hand_.Key("Tab");
  Pump_Window_Loop(0.1);
  EXPECT_EQ(l->reduceValues[0], 40) << "Tab keeps the count typed";
  std::string said;
  Answer_Message_With("OK", &said);
  Type_Into(*page, "VertexReduce1", "500");
  hand_.Key("Tab");
  ASSERT_TRUE(Run_Until([&] { return !said.empty(); })) << "a count above the layer's is refused at once";
  Application->ClearModalScripts();
  EXPECT_NE(said.find("from 3 to 121"), std::string::npos) << said;
  EXPECT_EQ(l->reduceValues[0], 40);
  EXPECT_STREQ(page->Find<TEdit>("VertexReduce1")->Text().c_str(), "500") << "the text stays as typed";
  Type_Into(*page, "VertexReduce1", "60");
  l->reduceValues[0] = 60;
  const std::string shown = std::to_string(vexa->Meshops().Reduced_Face_Count(l));
  l->reduceValues[0] = 40;
  Click_Control(page->Find<TControl>("OKReduce"));
  ASSERT_TRUE(Run_Until([&] { return !page->Find<TControl>("ReduceGroup")->Showing(); }));
  int faces = 0, vertices = 0;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) faces += c->faceCount, vertices += c->vertexCount;
  EXPECT_LE(vertices, 60);
  EXPECT_EQ(std::to_string(faces), shown) << "OK keeps the count shown";
}

// Ctrl+A and a triple click selected nothing in a value box, so a typed
// count was put after the one there ("16884") and refused. Each selects
// the box's text, which the typed count replaces.
TEST_F(PointerCheck, CtrlAAndATripleClickSelectAValueBoxsText) {
  tag_OBJECT_DATA* m = nullptr;
  TForm* page = Open_Reduce_Group(&m);
  ASSERT_NE(page, nullptr);
  TControl* box = page->Find<TControl>("VertexReduce1");
  ASSERT_NE(box, nullptr);
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"Ctrl+A", [&] {
         Click_Control(box);
         hand_.Key("a", xtest::kCtrl);
       }},
      // On a box without the focus, as the hand comes to it, on the text
      // itself: the third click fell on the word the second had selected,
      // and the toolkit took it for the start of a drag.
      {"a triple click", [&] {
         int sx = 0, sy = 0;
         ASSERT_TRUE(vclview::ScreenPoint(box, 5, box->Height() / 2, sx, sy));
         hand_.MoveTo(sx, sy);
         Pump_Window_Loop(0.05);
         for (int i = 0; i < 3; ++i) {
           hand_.Press(xtest::kLeft);
           Pump_Window_Loop(0.02);
           hand_.Release(xtest::kLeft);
           Pump_Window_Loop(0.02);
         }
       }},
  };
  int count = 40;
  for (const auto& [way, select] : ways) {
    SCOPED_TRACE(way);
    std::string said;
    Answer_Message_With("OK", &said);
    select();
    Pump_Window_Loop(0.1);
    hand_.Type(std::to_string(count));
    hand_.Key("Tab");
    Pump_Window_Loop(0.3);
    Application->ClearModalScripts();
    EXPECT_EQ(said, "") << "the count was refused";
    EXPECT_STREQ(page->Find<TEdit>("VertexReduce1")->Text().c_str(), std::to_string(count).c_str());
    EXPECT_EQ(m->firstLayer->reduceValues[0], count);
    count += 10;
  }
  Click_Control(page->Find<TControl>("CancelReduce"));
}

// Batch Convert wrote every file into the folder proposed before, whatever
// folder was typed over it. Typed by the hand and left with Tab, the folder
// is made and the files go there; one that cannot be made is refused. A
// listed file that does not exist was dropped without a word, and no end box
// came: the end box names it.
TEST_F(PointerCheck, BatchTypedOutputFolderIsWhereTheFilesGo) {
  fs::create_directories(dir_ / "in");
  Write_File(dir_ / "in" / "cube.obj", Cube_Obj());
  const fs::path missing = dir_ / "in" / "nonexist.dxf";
  vexa->Storage().DeleteBatchPaths();
  vexa->Commands().Add_Batch_Path(missing.c_str());
  vexa->Commands().Add_Batch_Path((dir_ / "in" / "cube.obj").c_str());
  vexa->set.out.outputType = kOutStlAscii;
  Write_File(dir_ / "a_file", "not a folder");
  const fs::path typed = dir_ / "typed" / "out";
  std::string refusal, said;
  Application->SetModalScript("TBatchDialog", [&](TForm& dialog) {
    Application->SetModalScript("TBatchDialog", nullptr);
    Run_Until([&] { return vclview::WindowShown(&dialog); });
    Pump_Window_Loop(0.3);  // the window manager places the dialog
    Type_Into(dialog, "Path", (dir_ / "a_file" / "below").c_str());
    hand_.Key("Tab");
    Answer_Message_With("OK", &refusal);
    Click_Control(dialog.Find<TControl>("OK"));
    Run_Until([&] { return !refusal.empty(); });
    EXPECT_EQ(dialog.ModalResult(), mrNone) << "a folder that cannot be made keeps the dialog open";
    Type_Into(dialog, "Path", typed.c_str());
    hand_.Key("Tab");
    Pump_Window_Loop(0.05);
    Answer_Message_With("OK", &said);
    Click_Control(dialog.Find<TControl>("OK"));
    Run_Until([&] { return dialog.ModalResult() != mrNone; });
    return mrNone;
  });
  vexa->Model().Note_Work_Kept();
  Menu("FileBatch");
  Application->ClearModalScripts();
  EXPECT_NE(refusal.find("could not be made"), std::string::npos) << refusal;
  EXPECT_EQ(said, "These files could not be converted:\n" + missing.string() + ": the file does not exist");
  EXPECT_EQ(std::string(vexa->Commands().batchOutputFolder), typed.string() + "/");
  ASSERT_TRUE(fs::exists(typed / "cube.stl")) << "not written where the typed folder says";
  EXPECT_EQ(Read_File(typed / "cube.stl").rfind("solid", 0), 0u);
  vexa->Storage().DeleteBatchPaths();
}

// Batch Convert after smoothing normals alone, on a list of twelve files:
// Wildcard with no file picked did nothing; on the small screen the file
// list's scroll bar lay past the dialog's right edge; and the run emptied
// the work area without the question it asks after an edit of the corners.
TEST_F(PointerCheck, BatchConvertSaysWhatWildcardNeedsShowsTheListAndAsksBeforeClearing) {
  Write_File(dir_ / "cube.obj", Cube_Obj());
  tag_OBJECT_DATA* m = Open_Model(dir_ / "cube.obj");
  vexa->Model().Note_Work_Kept();
  ASSERT_TRUE(Menu_By_Hand(hand_, "CalculateHardSmoothingNormals"));
  Pump_Window_Loop(0.2);
  fs::create_directories(dir_ / "in");
  vexa->Storage().DeleteBatchPaths();
  for (int i = 0; i < 12; ++i) {
    const fs::path file = dir_ / "in" / ("cube" + std::to_string(i) + ".obj");
    Write_File(file, Cube_Obj());
    vexa->Commands().Add_Batch_Path(file.c_str());
  }
  fs::create_directories(dir_ / "out");
  my_strcpy(vexa->Commands().batchOutputFolder, sizeof vexa->Commands().batchOutputFolder,
            (dir_ / "out").string().append("/").c_str());
  vexa->set.out.outputType = kOutStlAscii;
  std::string wildcardSaid, asked;
  int listRight = 0, seenRight = 0, rows = 0;
  Application->SetModalScript("TBatchDialog", [&](TForm& dialog) {
    Application->SetModalScript("TBatchDialog", nullptr);
    Run_Until([&] { return vclview::WindowShown(&dialog); });
    Pump_Window_Loop(0.3);  // the window manager places the dialog
    auto* list = dialog.Find<TListBox>("FilesList");
    rows = list->Items()->Count();
    int y = 0, x = 0, w = 0, h = 0, seenWidth = 0, seenHeight = 0;
    vclview::ScreenPoint(list, list->Width() - 1, list->Height() / 2, listRight, y);
    vclview::WindowRect(&dialog, x, y, w, h);
    dialog.SeenClient(seenWidth, seenHeight);
    seenRight = x + seenWidth;
    Answer_Message_With("OK", &wildcardSaid);
    Click_Control(dialog.Find<TControl>("Wildcard"));
    Run_Until([&] { return !wildcardSaid.empty(); });
    Answer_Message_With("No", &asked);
    dialog.ScrollInView(dialog.Find<TControl>("OK"));  // below the small screen's edge
    Pump_Window_Loop(0.1);
    Click_Control(dialog.Find<TControl>("OK"));
    Run_Until([&] { return dialog.ModalResult() != mrNone; });
    return mrNone;
  });
  Menu("FileBatch");
  Run_Until([&] { return !asked.empty(); });
  Application->ClearModalScripts();
  EXPECT_EQ(rows, 12);
  EXPECT_LT(listRight, seenRight) << "the list's right edge, its scroll bar, lies past what the dialog shows";
  EXPECT_NE(wildcardSaid.find("Select a file in the list first"), std::string::npos) << wildcardSaid;
  EXPECT_EQ(asked, "Do you want to CLEAR your work?");
  EXPECT_EQ(vexa->currentModel, m);
  EXPECT_NE(m->firstDXF, nullptr) << "No keeps the work";
  EXPECT_TRUE(fs::is_empty(dir_ / "out")) << "No runs nothing";
  vexa->Storage().DeleteBatchPaths();
}

TEST_F(PointerCheck, FileBoxesTakeATypedPath) {
  Write_File(dir_ / "cube.obj", Cube_Obj());
  tag_OBJECT_DATA* m = Open_Model(dir_ / "cube.obj");
  ASSERT_NE(m->firstLayer, nullptr);
  Menu("CreateUV");
  auto* page = CreateUVDlg ? dynamic_cast<TForm*>(CreateUVDlg->Form()) : nullptr;
  ASSERT_NE(page, nullptr);
  // The real boxes of the display, answered by the hand.
  SetDialogServices(nullptr);
  const fs::path saved = dir_ / "typed" / "sides.auv";
  fs::create_directories(saved.parent_path());
  vexa->Textures().Save_Auv_File(saved.c_str());
  const float rotation = m->firstLayer->textureRotation;
  m->firstLayer->textureRotation = rotation + 33;
  std::thread hand = Type_Path_Into_Box("Open", saved.string(), true);
  Click_Control(page->Find<TControl>("ReadAuv"));
  hand.join();
  EXPECT_EQ(m->firstLayer->textureRotation, rotation) << "the file was read";
  Click_Control(page->Find<TControl>("OK"));

  // "Load Attr" in the modal layer attributes dialog, on its LightWave page.
  const fs::path attributes = dir_ / "typed" / "red.lwo";
  Write_File(attributes, Lwob_Surface(255, 0, 0));
  vexa->set.layers.layerAttrPage = 1;
  Application->SetModalScript("TPrefsDialog", [&](TForm& dialog) {
    Application->SetModalScript("TPrefsDialog", nullptr);
    Run_Until([&] { return vclview::WindowShown(&dialog); });
    Pump_Window_Loop(0.3);
    std::thread typing = Type_Path_Into_Box("Open", attributes.string(), true);
    Click_Control(dialog.Find<TControl>("LoadAttributes"));
    typing.join();
    Click_Control(dialog.Find<TControl>("OK"));
    Run_Until([&] { return dialog.ModalResult() != mrNone; });
    return mrNone;
  });
  Menu("EditPrefs");
  EXPECT_FLOAT_EQ(m->firstLayer->origLD.diffuseRGB[0], 1);
  EXPECT_FLOAT_EQ(m->firstLayer->origLD.diffuseRGB[1], 0);
}

// File > Open with a typed name that does not exist cleared the model and
// said nothing. Typed by the hand into the real box, the missing name keeps
// the box open with its own notice; an empty file typed next is refused by
// the read with its reason, and the model, its layers and the caption stay.
TEST_F(PointerCheck, OpenOfAMissingOrEmptyFileTypedInTheBoxKeepsTheModel) {
  Write_File(dir_ / "cube.obj", Cube_Obj());
  tag_OBJECT_DATA* m = Open_Model(dir_ / "cube.obj");
  ASSERT_NE(m->firstDXF, nullptr);
  Write_File(dir_ / "empty.obj", "");
  const int faces = m->firstDXF->faceCount;
  const std::string caption = main_->CaptionText();
  SetDialogServices(nullptr);
  // The box keeps a name that does not exist: no read is tried, so nothing is
  // said; Escape then takes the box's notice and the box away.
  std::string saidFirst, said;
  Answer_Message_With("OK", &saidFirst);
  std::thread typing = Type_Path_Into_Box("Open", (dir_ / "missing.obj").string(), false);
  vexa->Model().Note_Work_Kept();
  Menu("FileOpenNew");
  typing.join();
  Application->ClearModalScripts();
  Answer_Message_With("OK", &said);
  typing = Type_Path_Into_Box("Open", (dir_ / "empty.obj").string(), false);
  Menu("FileOpenNew");
  typing.join();
  Application->ClearModalScripts();
  EXPECT_EQ(saidFirst, "") << "the box took a name that does not exist";
  EXPECT_EQ(said, (dir_ / "empty.obj").string() + "\nFile is empty");
  ASSERT_NE(m->firstDXF, nullptr) << "the model was cleared";
  EXPECT_EQ(m->firstDXF->faceCount, faces);
  EXPECT_EQ(main_->CaptionText(), caption);
}

// `v` as `n` bytes, the lowest first.
std::string Le_Bytes(uint32_t v, int n) {
  std::string b;
  for (int i = 0; i < n; ++i) b += char((v >> (8 * i)) & 0xFF);
  return b;
}

// A 2 x 2 picture of four colours, 24 bits, as a BMP file.
std::string Small_Bmp() {
  const auto le = Le_Bytes;
  const std::string pixels = std::string("\x00\x00\xFF\x00\xFF\x00\x00\x00", 8) + std::string("\xFF\x00\x00\xFF\xFF\xFF\x00\x00", 8);
  return "BM" + le(uint32_t(54 + pixels.size()), 4) + le(0, 4) + le(54, 4) + le(40, 4) + le(2, 4) + le(2, 4) +
         le(1, 2) + le(24, 2) + le(0, 4) + le(uint32_t(pixels.size()), 4) + le(2835, 4) + le(2835, 4) + le(0, 4) +
         le(0, 4) + pixels;
}

// A MICRODEM grid of 3602 x 2 heights, wide enough for its reader to ask
// which part to read.
std::string Wide_Microdem() {
  const auto le = Le_Bytes;
  std::string s = "*MICRODEM DEM\r\n200 Offset to Header\r\n300 Offset to DEM\r\n*END\r\n";
  s.resize(200, ' ');
  s += le(3602, 2) + le(2, 2) + char(4) + "name";
  s.resize(300, '\0');  // the spacings and units left 0: the defaults
  for (int i = 0; i < 3602 * 2; ++i) s += le(uint32_t(1 + i % 50), 2);
  return s;
}

// Cancel in a reader's own dialog emptied the work area: the readers cleared
// it before they asked. Each reader that asks, opened over a model through
// File > Open As or Open DEM As, is cancelled by a click on its Cancel (by
// Escape where OK is its only button): the layers, the totals and the title
// are as they were. Its OK then reads the file in place of the model.
TEST_F(PointerCheck, CancelInAReadersOwnDialogKeepsTheWorkArea) {
  Write_File(dir_ / "cube.obj", Cube_Obj());
  // Three scan rows of three points, read as a probe scan.
  Write_File(dir_ / "points.xyz", "0 0 0\n1 0 0\n2 0 0\n0 1 1\n1 1 1\n2 1 1\n0 2 0\n1 2 0\n2 2 0\n");
  const int dataKind = vexa->TerrainFormats().xyzDataKind;
  vexa->TerrainFormats().xyzDataKind = 1;
  Write_File(dir_ / "heights.bin", std::string(8, '\1'));
  Write_File(dir_ / "heights.txt", "1 2 3\n4 5 6\n7 8 9\n");
  Write_File(dir_ / "basin.asc", Grid_Asc());
  Write_File(dir_ / "tile.dem", std::string(8, '\2'));
  Write_File(dir_ / "colours.bmp", Small_Bmp());
  Write_File(dir_ / "wide.dem", Wide_Microdem());
  const struct {
    const char* item;
    int type;
    const char* file;
    const char* dialog;
  } readers[] = {
      {"OpenXyz", kInXyz, "points.xyz", "TXyzDialog"},
      {"OpenXyzNoMesh", kInXyzNoMesh, "points.xyz", "TXyzDialog"},
      {"OpenBinaryDem", kInBinaryToDem, "heights.bin", "TBinaryDemDialog"},
      {"OpenAsciiDem", kInAsciiToDem, "heights.txt", "TAsciiDemDialog"},
      {"OpenArcInfoAscii", kInArcInfoGrid, "basin.asc", "TArcInfoAsciiDialog"},
      {"OpenUsgsGtopo30_Srtm30", kInGtopo30, "tile.dem", "TGtopo30Dialog"},
      {"OpenBitmapAs3D", kInBitmapTo3d, "colours.bmp", "TBitmapTo3dDialog"},
      {"OpenBitmapAsDem", kInBitmapToDem, "colours.bmp", "TDemMultDialog"},
      {"OpenMicrodem", kInMicroDem, "wide.dem", "TMicrodemDialog"},
  };
  // Every kind whose reader asks first has its row (the picture kinds share one reader).
  std::set<int> asking, rows;
  for (int k = 0; k < kFileKinds; ++k)
    if (Kind_Reads(k, kReadAsksFirst)) asking.insert(k == kKindIff || k == kKindBmp ? int(kKindPicture) : k);
  for (const auto& r : readers) rows.insert(Input_Row(r.type).kind);
  EXPECT_EQ(rows, asking);
  auto layers = [](const tag_OBJECT_DATA* m) {
    std::string names;
    for (const tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) names += std::string(l->name) + ";";
    return names;
  };
  auto totals = [](const tag_OBJECT_DATA* m) {
    int vertices = 0, faces = 0;
    for (const tag_DXF_DATA* c = m->firstDXF; c; c = c->next) vertices += c->vertexCount, faces += c->faceCount;
    return std::to_string(vertices) + " vertices, " + std::to_string(faces) + " faces";
  };
  for (const auto& r : readers)
    for (const char* button : {"Cancel", "OK"}) {
      SCOPED_TRACE(std::string(r.item) + ", " + button);
      tag_OBJECT_DATA* m = Open_Model(dir_ / "cube.obj");
      ASSERT_NE(m->firstDXF, nullptr);
      const std::string names = layers(m), counts = totals(m), caption = main_->CaptionText();
      bool shown = false;
      Application->SetModalScript(r.dialog, [&](TForm& dialog) {
        Application->SetModalScript(r.dialog, nullptr);
        Run_Until([&] { return vclview::WindowShown(&dialog); });
        Pump_Window_Loop(0.3);  // the window manager places the dialog
        shown = true;
        EXPECT_EQ(layers(m), names) << "cleared while the dialog asks";
        EXPECT_EQ(main_->Caption().str(), caption) << "the title names a file the work area does not hold";
        TControl* pressed = dialog.Find<TControl>(button);
        if (pressed && pressed->Showing())
          Click_Control(pressed);
        else
          hand_.Key("Escape");  // a dialog whose only button is OK
        if (Run_Until([&] { return dialog.ModalResult() != mrNone; })) return mrNone;
        ADD_FAILURE() << "the click did not end the dialog";
        return mrCancel;
      });
      // An XYZ file read shows its DXF output choices after the read.
      Application->SetModalScript("TDxf2DxfDialog", [](TForm&) { return mrCancel; });
      std::string said;
      Answer_Message_With("OK", &said);  // "Reading was cancelled.", where a reader says so
      boxes_.ExpectOpen({(dir_ / r.file).string()}, 0);  // the type the item opens the box on
      Menu(r.item);
      Run_Until([&] { return shown; });
      Pump_Window_Loop(0.1);
      Application->ClearModalScripts();
      EXPECT_TRUE(shown) << "the dialog did not show";
      EXPECT_EQ(vexa->currentModel, m);
      if (std::string(button) == "Cancel") {
        EXPECT_EQ(layers(m), names);
        EXPECT_EQ(totals(m), counts);
        EXPECT_EQ(main_->CaptionText(), caption);
      } else {
        EXPECT_NE(m->firstDXF, nullptr) << said;
        EXPECT_NE(totals(m), counts) << "the model was not replaced by the file";
        EXPECT_NE(main_->CaptionText().find(r.file), std::string::npos) << main_->CaptionText();
      }
    }
  vexa->TerrainFormats().xyzDataKind = dataKind;
}

// Return in the program's message box did nothing once the keys went to its
// text (which takes them for selecting and copying): the text kept Enter as
// a memo one types into does. Return presses OK, or Yes, as the box opens
// and after a click into its text.
TEST_F(PointerCheck, ReturnInAMessageBoxPressesItsOKOrYesWhereverTheKeysGo) {
  const struct {
    int style, answer;
    bool clickText;
  } boxes[] = {{MB_ICONINFORMATION, IDOK, false}, {MB_YESNO | MB_ICONQUESTION, IDYES, true}};
  for (const auto& b : boxes) {
    SCOPED_TRACE(b.style);
    bool ended = false;
    Application->SetModalScript("TMsgBoxDialog", [&](TForm& box) {
      Application->SetModalScript("TMsgBoxDialog", nullptr);
      Run_Until([&] { return vclview::WindowShown(&box); });
      Pump_Window_Loop(0.3);  // the window manager places the box
      if (b.clickText) Click_Control(box.Find<TControl>("MsgText"));
      hand_.Key("Return");
      ended = Run_Until([&] { return box.ModalResult() != mrNone; });
      return ended ? mrNone : mrCancel;
    });
    const int answer = vexa->aka_MessageBox("/tmp/points.xyz\nReading was cancelled.", "Read XYZ File", b.style);
    Application->ClearModalScripts();
    EXPECT_TRUE(ended) << "Return left the box open";
    EXPECT_EQ(answer, b.answer);
  }
}

// Save As proposed its name with the cursor after it: a path typed by a
// newcomer went after the name. The name is selected, so typing replaces it.
TEST_F(PointerCheck, SaveAsTypingReplacesTheProposedName) {
  Write_File(dir_ / "cube.obj", Cube_Obj());
  Open_Model(dir_ / "cube.obj");
  SetDialogServices(nullptr);
  const fs::path out = dir_ / "typed" / "cube_out.stl";
  fs::create_directories(out.parent_path());
  std::thread typing([&] {
    xtest::TInput hand;
    int x = 0, y = 0, w = 0, h = 0;
    // A loaded machine can take a while to show the box: left open, the test would wait on it forever.
    if (!hand.Find_Window("Save As", 60, x, y, w, h)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    hand.Type(out.string());
    hand.Key("Return");
    for (int i = 0; i < 30 && hand.Find_Window("Save As", 0, x, y, w, h); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (hand.Find_Window("Save As", 0, x, y, w, h)) hand.Key("Escape");
  });
  Menu("FileSaveAs");
  typing.join();
  ASSERT_TRUE(fs::exists(out)) << "nothing written where the typed path says";
  EXPECT_EQ(Read_File(out).rfind("solid", 0), 0u) << "not written as the typed extension says";
  EXPECT_EQ(std::string(vexa->currentModel->saveName), out.string());
}

TEST_F(PointerCheck, AdjustModeButtonShowsPressedAndPageBoxesTakeTheirKeys) {
  Write_File(dir_ / "cube.obj", Cube_Obj());
  tag_OBJECT_DATA* m = Open_Model(dir_ / "cube.obj");
  auto* page = LayerEditDlg ? dynamic_cast<TForm*>(LayerEditDlg->Form()) : nullptr;
  ASSERT_NE(page, nullptr);
  auto* tabs = page->Find<TPageControl>("LayerEditPageControl");
  Simulate::SelectTab(tabs, page->Find<TTabSheet>("EditSheet")->PageIndex());
  Pump_Window_Loop(0.05);
  Click_Control(page->Find<TControl>("AdjustLayerStart"));
  ASSERT_EQ(m->toolMode, 1);
  Click_Control(page->Find<TControl>("MoveLayer"));
  ASSERT_EQ(m->toolMode, 3);
  for (const char* mode : {"PivotLayer", "MoveLayer", "RotateLayer", "ScaleLayer"})
    EXPECT_EQ(page->Find<TSpeedButton>(mode)->Down(), std::string(mode) == "MoveLayer") << mode;

  // With the shortcut keys needing no Ctrl (F2), what is typed into a box of
  // the docked page is still the box's.
  hand_.Key("F2");
  Pump_Window_Loop(0.05);
  ASSERT_EQ(vexa->shortcutsWithoutCtrl, 1);
  TControl* step = page->Find<TControl>("AdjustStepEdit");
  Click_Control(step);
  hand_.Key("End");
  hand_.Key("Home", xtest::kShift);
  hand_.Type("0.25");
  Pump_Window_Loop(0.05);
  EXPECT_STREQ(page->Find<TEdit>("AdjustStepEdit")->Text().c_str(), "0.25");
  hand_.Key("F2");
  Pump_Window_Loop(0.05);
  EXPECT_EQ(vexa->shortcutsWithoutCtrl, 0);
  Click_Control(page->Find<TControl>("AdjustLayerCancel"));
  EXPECT_EQ(m->toolMode, 0);
}

}  // namespace
}  // namespace pointer_check
