// The main window driven by a hand on the mouse and the keyboard: pointer
// and key events made by the X server's test extension reach the program
// as a user's do, at screen places worked out from the model and the
// camera, and each check reads the model afterwards. One window serves every
// test of the suite; each test opens its own model first.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/prefs_part.h"
#include "app/dialog_globals.h"
#include "app/vexabase.h"
#include "avatars/av_figure.h"
#include "avatars/avatar_model.h"
#include "edit/edit_types.h"
#include "mainwindow/app_form.h"
#include "mainwindow/forms_ui.h"
#include "model/paged.h"
#include "model/model_part.h"
#include "model/records.h"
#include "platform/vcl/simulate.h"
#include "platform/vcl/vcl.h"
#include "platform/vcl/view.h"
#include "platform/xtest/xtest_input.h"
#include "render/vexaogl.h"
#include "support/files.h"
#include "textures/textures_part.h"
#include "ui/form_registry.h"
#include "ui/ogl_panel.h"
#include "ui/ui_part.h"
#include "ui/wrappers.h"
#include "view/view_part.h"
#include "view/view_records.h"
#include "window_check.h"

namespace {
namespace fs = std::filesystem;

// The loop runs until the condition holds, for five seconds at most.
bool Run_Until(const std::function<bool()>& done) {
  for (int i = 0; i < 250; ++i) {
    if (done()) return true;
    Pump_Window_Loop(0.02);
  }
  return done();
}

// A cube of side 2 about the origin, six quads wound alike.
std::string Cube_Obj() {
  std::string s;
  for (int i = 0; i < 8; ++i)
    s += "v " + std::to_string(i & 1 ? 1 : -1) + " " + std::to_string(i & 2 ? 1 : -1) + " " +
         std::to_string(i & 4 ? 1 : -1) + "\n";
  return s + "f 1 3 4 2\nf 5 6 8 7\nf 1 2 6 5\nf 3 7 8 4\nf 1 5 7 3\nf 2 4 8 6\n";
}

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

double Coord(const tag_FVECTOR* v, int axis) { return axis == 0 ? v->x : axis == 1 ? v->y : v->z; }

// A cube side as the view shows it: its outward axis and sign, its centre
// and the screen corners of its four vertices.
struct TSide {
  int axis = 0, sign = 1;
  double area = 0;
  tag_SVECTOR centre{};
  std::vector<tag_SVECTOR> corners;
};

// A flat 5 by 5 grid of points one unit apart, a point cloud facing the
// viewer, as a VRML point set (its y up becomes our z).
std::string Cloud_Wrl() {
  std::string s = "#VRML V2.0 utf8\nShape { geometry PointSet { coord Coordinate { point [\n";
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) s += std::to_string(c) + " " + std::to_string(r) + " 0,\n";
  return s + "] } } }\n";
}

// An ArcInfo grid of 40 by 30 cells 10 apart on a slope (100 + column +
// row), with a basin of 20 to 22 in columns 10 to 19 and rows 10 to 17.
constexpr int kGridColumns = 40, kGridRows = 30;
float Grid_Height(int c, int r) { return c >= 10 && c < 20 && r >= 10 && r < 18 ? 20 + c % 3 : 100 + c + r; }
std::string Grid_Asc() {
  std::string s = "ncols 40\nnrows 30\nxllcorner 0\nyllcorner 0\ncellsize 10\nNODATA_value -9999\n";
  for (int r = kGridRows - 1; r >= 0; --r) {  // the file runs from the north
    for (int c = 0; c < kGridColumns; ++c) s += std::to_string(int(Grid_Height(c, r))) + " ";
    s += "\n";
  }
  return s;
}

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
// that a fault fails the test instead of holding it.
std::thread Type_Path_Into_Box(const std::string& title, const std::string& path, bool locate) {
  return std::thread([=] {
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

class PointerCheck : public testing::Test {
protected:
  static void SetUpTestSuite() {
    if (!Application->OpenDisplay()) return;
    for (int i = 0; i < 200 && vclview::WindowManagerName().empty(); ++i) Pump_Window_Loop(0.05);
    config_ = Make_Scratch_Dir("pointer_check");
    setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
    setenv("XDG_DATA_HOME", config_.c_str(), 1);  // the file boxes' recent files
    ui_ = new TFormsUi;
    SetVexaUi(ui_);
    Register_All_Forms();
    main_ = new TVexaAppForm(Application, TStartupCommand{});
    if (!vexa) return;
    vexa->Prefs().helpIntroPending = 0;  // the first start's help notice would wait for an answer
    Application->MainForm = main_;
    main_->Show();
    Run_Until([] { return vclview::WindowShown(main_) && vexa->openGLStarted; });
    Pump_Window_Loop(0.3);
  }
  static void TearDownTestSuite() {
    End_Check_Window(main_, ui_);
    unsetenv("XDG_DATA_HOME");
    if (!config_.empty()) fs::remove_all(config_);
  }
  void SetUp() override {
    if (!Application->HasDisplay()) GTEST_SKIP() << "no display can be opened";
    ASSERT_FALSE(vclview::WindowManagerName().empty())
        << "no window manager runs: run through tests/tools/with_window_manager.sh";
    ASSERT_TRUE(main_ && vexa) << "the main window did not start";
    if (!hand_.Ready()) GTEST_SKIP() << "the X server has no test extension";
    if (!vexa->openGLStarted) GTEST_SKIP() << "OpenGL did not start on this display";
    SetDialogServices(&boxes_);
  }
  void TearDown() override {
    hand_.Release(xtest::kLeft);
    hand_.Hold(xtest::kNone);
    Pump_Window_Loop(0.05);
    SetDialogServices(nullptr);
  }

  // Reads the file into the current work area through File > Open.
  static tag_OBJECT_DATA* Open_Model(const fs::path& file) {
    // What the test before left is not asked about (it counts as saved).
    vexa->Model().Note_Work_Kept();
    boxes_.ExpectOpen({file.string()});
    Simulate::MenuClick(main_, main_->Find<TMenuItem>("FileOpenNew"));
    Run_Until([] { return vexa->currentModel->firstDXF != nullptr && vexa->currentModel->viewOpen; });
    Pump_Window_Loop(0.1);
    return vexa->currentModel;
  }
  static void Menu(const char* item) {
    TMenuItem* m = main_->Find<TMenuItem>(item);
    ASSERT_NE(m, nullptr) << item;
    Simulate::MenuClick(main_, m);
    Pump_Window_Loop(0.05);
  }
  // Where view pixel (x, y) lies on the screen: on the OpenGL panel, or on
  // the software image that the two-dimensional map is drawn into.
  static bool On_Screen(int x, int y, int& sx, int& sy) {
    TControl* view = main_->OglPanel() && main_->OglPanel()->Visible() ? static_cast<TControl*>(main_->OglPanel())
                                                                      : main_->SoftImage();
    return vclview::ScreenPoint(view, x, y, sx, sy);
  }
  // The pointer onto view pixel (x, y), then the loop runs a little.
  void Point_At(int x, int y) {
    int sx = 0, sy = 0;
    ASSERT_TRUE(On_Screen(x, y, sx, sy));
    hand_.MoveTo(sx, sy);
    Pump_Window_Loop(0.03);
  }
  void Click_View(int x, int y, int modifiers = xtest::kNone) {
    Point_At(x, y);
    hand_.Hold(modifiers);
    hand_.Press(xtest::kLeft);
    Pump_Window_Loop(0.03);
    hand_.Release(xtest::kLeft);
    hand_.Hold(xtest::kNone);
    Pump_Window_Loop(0.05);
  }
  void Double_Click_View(int x, int y) {
    Point_At(x, y);
    for (int i = 0; i < 2; ++i) {
      hand_.Press(xtest::kLeft);
      hand_.Release(xtest::kLeft);
    }
    Pump_Window_Loop(0.05);
  }
  // Press on the first point, through every other, release on the last.
  void Drag_View(const std::vector<std::pair<int, int>>& path, const std::function<void()>& beforeRelease = {}) {
    Point_At(path.front().first, path.front().second);
    hand_.Press(xtest::kLeft);
    Pump_Window_Loop(0.03);
    for (size_t i = 1; i < path.size(); ++i) Point_At(path[i].first, path[i].second);
    if (beforeRelease) beforeRelease();
    hand_.Release(xtest::kLeft);
    Pump_Window_Loop(0.05);
  }
  // A click at (x, y) of a control of any shown form, its middle by default.
  void Click_Control(TControl* c, int x = -1, int y = -1) {
    ASSERT_NE(c, nullptr);
    int sx = 0, sy = 0;
    ASSERT_TRUE(vclview::ScreenPoint(c, x < 0 ? c->Width() / 2 : x, y < 0 ? c->Height() / 2 : y, sx, sy))
        << c->Name().c_str();
    hand_.MoveTo(sx, sy);
    Pump_Window_Loop(0.03);
    hand_.Press(xtest::kLeft);
    Pump_Window_Loop(0.03);
    hand_.Release(xtest::kLeft);
    Pump_Window_Loop(0.05);
  }
  // The program's next message box is answered by a click on its button.
  void Answer_Message_With(const char* button) {
    const std::string name = button;
    Application->SetModalScript("TMsgBoxDialog", [this, name](TForm& box) {
      Application->SetModalScript("TMsgBoxDialog", nullptr);
      Run_Until([&] { return vclview::WindowShown(&box); });
      Pump_Window_Loop(0.3);  // the window manager places the box
      Click_Control(box.Find<TControl>(name.c_str()));
      Run_Until([&] { return box.ModalResult() != mrNone; });
      return mrNone;
    });
  }
  // What the display shows of the view: the main window's RGB rows and the
  // view's corner in them.
  struct TShownView {
    std::vector<unsigned char> rgb;
    int width = 0, height = 0, left = 0, top = 0;
    // View pixel (x, y); null off the picture.
    const unsigned char* At(int x, int y) const {
      x += left, y += top;
      if (x < 0 || y < 0 || x >= width || y >= height) return nullptr;
      return &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
    }
  };
  static TShownView Shown_View() {
    TShownView v;
    int vx = 0, vy = 0, fx = 0, fy = 0, fw = 0, fh = 0;
    if (!vclview::CaptureShown(main_, v.rgb, v.width, v.height) || !On_Screen(0, 0, vx, vy) ||
        !vclview::WindowRect(main_, fx, fy, fw, fh))
      return {};
    v.left = vx - fx, v.top = vy - fy;
    return v;
  }
  // The view pixels that differ between two pictures.
  static int Changed_Pixels(const TShownView& a, const TShownView& b) {
    int changed = 0;
    for (int y = 0; y < vexa->View().viewAreaHeight; ++y)
      for (int x = 0; x < vexa->View().viewAreaWidth; ++x) {
        const unsigned char *p = a.At(x, y), *q = b.At(x, y);
        changed += p && q && !std::equal(p, p + 3, q);
      }
    return changed;
  }
  // The model's vertex on the view as the renderer projects it.
  static tag_SVECTOR Project(const tag_FVECTOR* v) {
    const TVertexProjector projector(*vexa, true);
    tag_SVECTOR s{};
    projector.Project(v, s);
    return s;
  }

  // The cube's sides that face the viewer, the largest on the screen first.
  static std::vector<TSide> Facing_Sides() {
    std::vector<TSide> sides;
    for (int axis = 0; axis < 3; ++axis)
      for (int sign : {-1, 1}) {
        TSide side;
        side.axis = axis, side.sign = sign;
        // Corners counter-clockwise about the side's outward normal: seen
        // from outside they run counter-clockwise in the window's (x, y).
        static const int kRound[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        tag_FVECTOR centre{};
        for (int k = 0; k < 4; ++k) {
          tag_FVECTOR p{};
          double* at[3] = {&p.x, &p.y, &p.z};
          *at[axis] = sign;
          *at[(axis + 1) % 3] = kRound[sign > 0 ? k : 3 - k][0];
          *at[(axis + 2) % 3] = kRound[sign > 0 ? k : 3 - k][1];
          side.corners.push_back(Project(&p));
        }
        double* at[3] = {&centre.x, &centre.y, &centre.z};
        *at[axis] = sign;
        side.centre = Project(&centre);
        for (int k = 0; k < 4; ++k) {
          const tag_SVECTOR &a = side.corners[size_t(k)], &b = side.corners[size_t((k + 1) % 4)];
          side.area += 0.5 * (a.tx * b.tz - b.tx * a.tz);
        }
        if (side.area > 0) sides.push_back(side);
      }
    std::sort(sides.begin(), sides.end(), [](const TSide& a, const TSide& b) { return a.area > b.area; });
    return sides;
  }
  // The triangles of the chunk on one side of the cube.
  static std::vector<int> Side_Faces(const tag_DXF_DATA* c, const TSide& side) {
    std::vector<int> out;
    for (int i = 0; i < c->faceCount; ++i) {
      const tag_CONNECT* f = Get_Connect(c->faces, i);
      bool on = true;
      for (int k = 0; k < 3; ++k) on = on && Coord(Get_Vertex(c->vertexs, f->verts[k]), side.axis) == side.sign;
      if (on) out.push_back(i);
    }
    return out;
  }

  static inline fs::path config_;
  static inline TFormsUi* ui_ = nullptr;
  static inline TVexaAppForm* main_ = nullptr;
  static inline TScriptedDialogs boxes_;
  xtest::TInput hand_;
  fs::path dir_ = Make_Scratch_Dir("pointer_case");
};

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
  ASSERT_EQ(vexa->showTriDeleteUndo, 1);
  EXPECT_GT(Changed_Pixels(hidden, Shown_View()), 10000) << "the deleted side shows again";
  Click_View(front.centre.sx - 20, front.centre.sy + 5);  // off the quad's diagonals
  EXPECT_EQ(in_state(3), faces) << "shown, the deleted side can be clicked";
  Click_Control(page->Find<TControl>("DoTriDeleteUndo"));
  EXPECT_EQ(in_state(0).size(), size_t(c->faceCount));
  Click_Control(page->Find<TControl>("ShowTriDeleteUndo"));
  EXPECT_EQ(vexa->showTriDeleteUndo, 0);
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
  Menu("DeleteVertsFromClouds");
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

TEST_F(PointerCheck, AvatarMoveStepShowsAtOnce) {
  // Unit boxes stacked up, one part each, named as their joints are.
  Write_File(dir_ / "figure.obj", Obj_Of({{"Pelvis", {0, 0, 0}, {1, 1, 1}},
                                          {"Torso", {0, 0, 1}, {1, 1, 2}},
                                          {"Head", {0, 0, 2}, {1, 1, 3}}}));
  tag_OBJECT_DATA* m = Open_Model(dir_ / "figure.obj");
  ASSERT_NE(m->firstDXF, nullptr);
  Menu("MakeAvatar");
  auto* page = AvatarDlg ? dynamic_cast<TForm*>(AvatarDlg->Form()) : nullptr;
  ASSERT_NE(page, nullptr);
  Answer_Message_With("Yes");  // build the hierarchy
  Click_Control(page->Find<TControl>("AvSetTagsTree"));
  tag_DXF_LAYER* torso = m->firstLayer;
  while (torso && std::string(torso->name) != "Torso") torso = torso->next;
  ASSERT_NE(torso, nullptr);
  ASSERT_NE(Av_Area(*vexa).tagNodes[torso->origLD.avTag], nullptr) << "the torso has its place in the tree";
  auto* pages = page->Find<TPageControl>("AvatarPageControl");
  Simulate::SelectTab(pages, page->Find<TTabSheet>("MoveSheet")->PageIndex());
  Pump_Window_Loop(0.05);
  ASSERT_EQ(pages->ActivePage(), page->Find<TTabSheet>("MoveSheet"));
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
  vexa->layerAttrPage = 1;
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
    if (!hand.Find_Window("Save As", 10, x, y, w, h)) return;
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

}  // namespace
