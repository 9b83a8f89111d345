// The main window driven by a hand on the mouse and the keyboard: pointer
// and key events made by the X server's test extension reach the program
// as a user's do, at screen places worked out from the model and the
// camera, and each check reads the model afterwards. One window serves every
// test of the suite; each test opens its own model first. The fixture and
// the helpers the pointer_check*_test.cpp files share.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <array>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "app/app_settings.h"
#include "app/prefs_part.h"
#include "app/dialogs_part.h"
#include "app/dialog_globals.h"
#include "app/tool_commands_part.h"
#include "app/vexabase.h"
#include "avatars/av_figure.h"
#include "avatars/avatar_model.h"
#include "commands/commands_part.h"
#include "edit/edit_types.h"
#include "extrude/extrude_part.h"
#include "extrude/tmold.h"
#include "formats/kit/output_settings.h"
#include "formats/kit/terrain_formats_part.h"
#include "geometry/flat_normal.h"
#include "io/byte_reader.h"
#include "io/format_table.h"
#include "io/forms/batch_dialog.h"
#include "io/iotypes.h"
#include "layers/layer_settings.h"
#include "mainwindow/app_form.h"
#include "mainwindow/forms_ui.h"
#include "meshops/meshops_part.h"
#include "model/paged.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/records.h"
#include "model/storage_part.h"
#include "platform/vcl/menu_highlight.h"
#include "platform/vcl/message_text.h"
#include "platform/vcl/simulate.h"
#include "platform/vcl/vcl.h"
#include "platform/vcl/view.h"
#include "platform/xtest/xtest_input.h"
#include "render/render_part.h"
#include "render/render_settings.h"
#include "render/render_util.h"
#include "render/vexaogl.h"
#include "support/files.h"
#include "support/top_cover.h"
#include "textures/textures_part.h"
#include "ui/form_registry.h"
#include "ui/look_settings.h"
#include "ui/ogl_panel.h"
#include "ui/ui_part.h"
#include "ui/wrappers.h"
#include "view/view_part.h"
#include "view/view_records.h"
#include "view/view_settings.h"
#include "view/viewbase.h"
#include "window_check.h"

namespace pointer_check {
namespace fs = std::filesystem;

// The loop runs until the condition holds, for five seconds at most.
inline bool Run_Until(const std::function<bool()>& done) {
  for (int i = 0; i < 250; ++i) {
    if (done()) return true;
    Pump_Window_Loop(0.02);
  }
  return done();
}

// A cube of side 2 about the origin, six quads wound alike.
inline std::string Cube_Obj() {
  std::string s;
  for (int i = 0; i < 8; ++i)
    s += "v " + std::to_string(i & 1 ? 1 : -1) + " " + std::to_string(i & 2 ? 1 : -1) + " " +
         std::to_string(i & 4 ? 1 : -1) + "\n";
  return s + "f 1 3 4 2\nf 5 6 8 7\nf 1 2 6 5\nf 3 7 8 4\nf 1 5 7 3\nf 2 4 8 6\n";
}

inline double Coord(const tag_FVECTOR* v, int axis) { return axis == 0 ? v->x : axis == 1 ? v->y : v->z; }

// A cube side as the view shows it: its outward axis and sign, its centre
// and the screen corners of its four vertices.
struct TSide {
  int axis = 0, sign = 1;
  double area = 0;
  tag_SVECTOR centre{};
  std::vector<tag_SVECTOR> corners;
};

// An ArcInfo grid of 40 by 30 cells 10 apart on a slope (100 + column +
// row), with a basin of 20 to 22 in columns 10 to 19 and rows 10 to 17.
inline constexpr int kGridColumns = 40, kGridRows = 30;
inline float Grid_Height(int c, int r) { return c >= 10 && c < 20 && r >= 10 && r < 18 ? 20 + c % 3 : 100 + c + r; }
inline std::string Grid_Asc() {
  std::string s = "ncols 40\nnrows 30\nxllcorner 0\nyllcorner 0\ncellsize 10\nNODATA_value -9999\n";
  for (int r = kGridRows - 1; r >= 0; --r) {  // the file runs from the north
    for (int c = 0; c < kGridColumns; ++c) s += std::to_string(int(Grid_Height(c, r))) + " ";
    s += "\n";
  }
  return s;
}

// A saved surface read back: its polygons as corner positions, and the file's
// corner numbers where it has them (OBJ).
struct TSavedSurface {
  std::vector<std::vector<std::array<double, 3>>> polygons;
  int repeatedIndex = 0;  // faces that name one vertex twice
};
inline TSavedSurface Read_Obj_Surface(const std::string& text) {
  TSavedSurface out;
  std::vector<std::array<double, 3>> v;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream in(line);
    std::string tag;
    in >> tag;
    if (tag == "v") {
      std::array<double, 3> p{};
      in >> p[0] >> p[1] >> p[2];
      v.push_back(p);
    } else if (tag == "f") {
      std::vector<int> corners;
      for (std::string c; in >> c;) corners.push_back(std::stoi(c));  // "i/t/n" reads as i
      std::set<int> distinct(corners.begin(), corners.end());
      // Line faces (a a b b) are lines, not polygons.
      if (corners.size() == 4 && distinct.size() == 2 && corners[0] == corners[1]) continue;
      out.repeatedIndex += distinct.size() != corners.size();
      std::vector<std::array<double, 3>> polygon;
      for (int c : corners) polygon.push_back(v.at(size_t(c - 1)));
      out.polygons.push_back(polygon);
    }
  }
  return out;
}
inline TSavedSurface Read_Stl_Surface(const std::string& bytes) {
  TSavedSurface out;
  if (bytes.rfind("solid", 0) == 0 && bytes.find("facet normal") != std::string::npos) {
    std::istringstream in(bytes);
    for (std::string word; in >> word;) {
      if (word == "facet") out.polygons.emplace_back();
      if (word != "vertex" || out.polygons.empty()) continue;
      std::array<double, 3> p{};
      in >> p[0] >> p[1] >> p[2];
      out.polygons.back().push_back(p);
    }
    return out;
  }
  uint32_t facets = 0;
  if (bytes.size() >= 84) std::memcpy(&facets, bytes.data() + 80, 4);
  for (uint32_t f = 0; f < facets && 84 + size_t(f + 1) * 50 <= bytes.size(); ++f) {
    out.polygons.emplace_back();
    for (int k = 0; k < 3; ++k) {
      float p[3];
      std::memcpy(p, bytes.data() + 84 + f * 50 + 12 + k * 12, 12);
      out.polygons.back().push_back({p[0], p[1], p[2]});
    }
  }
  return out;
}
// What a surface holds: its triangles, the area of each axis plane it lies
// in (by axis and place), the polygon sides no other side runs back along,
// the faces with corners at one place, and its volume.
struct TSurfaceMeasure {
  int triangles = 0, unmatched = 0, coincident = 0;
  std::map<std::pair<int, long>, double> planes;
  double offPlanes = 0, volume = 0;
};
inline TSurfaceMeasure Measure_Surface(const TSavedSurface& s) {
  TSurfaceMeasure m;
  using Key = std::array<long, 3>;
  auto key = [](const std::array<double, 3>& p) {
    return Key{std::lround(p[0] * 1e4), std::lround(p[1] * 1e4), std::lround(p[2] * 1e4)};
  };
  std::map<std::pair<Key, Key>, int> runs;
  for (const auto& polygon : s.polygons) {
    const size_t n = polygon.size();
    std::set<Key> places;
    for (size_t k = 0; k < n; ++k) {
      places.insert(key(polygon[k]));
      ++runs[{key(polygon[k]), key(polygon[(k + 1) % n])}];
    }
    m.coincident += places.size() != n;
    int axis = -1;
    for (int a = 0; a < 3 && axis < 0; ++a) {
      bool flat = true;
      for (const auto& p : polygon) flat = flat && std::lround(p[size_t(a)] * 1e4) == std::lround(polygon[0][size_t(a)] * 1e4);
      if (flat) axis = a;
    }
    for (size_t k = 1; k + 1 < n; ++k) {
      const auto &a = polygon[0], &b = polygon[k], &c = polygon[k + 1];
      const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, w[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
      const double cr[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
      const double area = 0.5 * std::sqrt(cr[0] * cr[0] + cr[1] * cr[1] + cr[2] * cr[2]);
      ++m.triangles;
      m.volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) + a[1] * (b[2] * c[0] - b[0] * c[2]) +
                   a[2] * (b[0] * c[1] - b[1] * c[0])) / 6;
      if (axis < 0)
        m.offPlanes += area;
      else
        m.planes[{axis, std::lround(polygon[0][size_t(axis)] * 1e4)}] += area;
    }
  }
  for (const auto& [run, count] : runs) {
    auto back = runs.find({run.second, run.first});
    m.unmatched += count != 1 || back == runs.end() || back->second != 1;
  }
  return m;
}

// An 11 by 11 grid of points one apart, 200 triangles.
inline std::string Grid_Obj() {
  std::string s;
  for (int r = 0; r <= 10; ++r)
    for (int c = 0; c <= 10; ++c) s += "v " + std::to_string(c) + " " + std::to_string(r) + " 0\n";
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 10; ++c) {
      const int a = r * 11 + c + 1, b = a + 1, d = a + 11, e = d + 1;
      s += "f " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(e) + "\n";
      s += "f " + std::to_string(a) + " " + std::to_string(e) + " " + std::to_string(d) + "\n";
    }
  return s;
}

// The window side, counting the view's redraws asked for (drawn or not).
class TCountingUi : public TFormsUi {
public:
  void Trace(const char* step) override {
    if (step && !std::strcmp(step, "MainForm_OGL_RenderScene")) ++redraws;
    TFormsUi::Trace(step);
  }
  int redraws = 0;
};

inline bool Menu_By_Hand(xtest::TInput& hand, const char* name);

class PointerCheck : public testing::Test {
protected:
  static void SetUpTestSuite() {
    if (!Application->OpenDisplay()) return;
    for (int i = 0; i < 200 && vclview::WindowManagerName().empty(); ++i) Pump_Window_Loop(0.05);
    config_ = Make_Scratch_Dir("pointer_check");
    setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
    setenv("XDG_DATA_HOME", config_.c_str(), 1);  // the file boxes' recent files
    ui_ = new TCountingUi;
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
  // Types into an edit of a shown form as a hand does: a click, the old
  // text selected, the new one typed.
  void Type_Into(TForm& form, const char* edit, const char* text) {
    Click_Control(form.Find<TControl>(edit));
    hand_.Key("End");
    hand_.Key("Home", xtest::kShift);
    hand_.Type(text);
    Pump_Window_Loop(0.05);
  }
  // The avatar page on a figure of stacked unit boxes, one part each named
  // as its joint, tagged and built into a tree, showing the tab `sheet`;
  // null when it did not open there.
  TForm* Open_Avatar_Page(const char* sheet) {
    Write_File(dir_ / "figure.obj", Obj_Of({{"Pelvis", {0, 0, 0}, {1, 1, 1}},
                                            {"Torso", {0, 0, 1}, {1, 1, 2}},
                                            {"Head", {0, 0, 2}, {1, 1, 3}}}));
    if (!Open_Model(dir_ / "figure.obj")->firstDXF) return nullptr;
    Menu("MakeAvatar");
    auto* page = AvatarDlg ? dynamic_cast<TForm*>(AvatarDlg->Form()) : nullptr;
    if (!page) return nullptr;
    Answer_Message_With("Yes");  // build the hierarchy
    Click_Control(page->Find<TControl>("AvSetTagsTree"));
    auto* pages = page->Find<TPageControl>("AvatarPageControl");
    Simulate::SelectTab(pages, page->Find<TTabSheet>(sheet)->PageIndex());
    Pump_Window_Loop(0.05);
    return pages->ActivePage() == page->Find<TTabSheet>(sheet) ? page : nullptr;
  }
  // A grid of 11 x 11 vertices opened, and the palette's Reduce Polygons
  // group showing for it; null when it did not open.
  TForm* Open_Reduce_Group(tag_OBJECT_DATA** m) {
    Write_File(dir_ / "grid.obj", Grid_Obj());
    *m = Open_Model(dir_ / "grid.obj");
    if (!(*m)->firstLayer) return nullptr;
    Menu("ReducePolygonsLegacy");
    auto* page = LayerEditDlg ? dynamic_cast<TForm*>(LayerEditDlg->Form()) : nullptr;
    if (!page || !Run_Until([&] { return page->Find<TControl>("ReduceGroup")->Showing(); })) return nullptr;
    return page;
  }
  // The program's next message box is answered by a click on its button;
  // `said`, when given, gets its text.
  void Answer_Message_With(const char* button, std::string* said = nullptr) {
    const std::string name = button;
    Application->SetModalScript("TMsgBoxDialog", [this, name, said](TForm& box) {
      Application->SetModalScript("TMsgBoxDialog", nullptr);
      Run_Until([&] { return vclview::WindowShown(&box); });
      Pump_Window_Loop(0.3);  // the window manager places the box
      if (said) *said = box.Find<TMessageText>("MsgText")->Caption().str();
      Click_Control(box.Find<TControl>(name.c_str()));
      Run_Until([&] { return box.ModalResult() != mrNone; });
      return mrNone;
    });
  }
  // Remove Triangles With Zero Area picked from its menu by hand, the
  // minimum typed into its dialog; what the box then said.
  std::string Remove_Zero_Area(const char* minimum) {
    std::string said;
    Application->SetModalScript("TZeroAreaDialog", [this, minimum](TForm& dialog) {
      Application->SetModalScript("TZeroAreaDialog", nullptr);
      Run_Until([&] { return vclview::WindowShown(&dialog); });
      Pump_Window_Loop(0.3);  // the window manager places the dialog
      Type_Into(dialog, "MinimumArea", minimum);
      Click_Control(dialog.Find<TControl>("OK"));
      Run_Until([&] { return dialog.ModalResult() != mrNone; });
      return mrNone;
    });
    Answer_Message_With("OK", &said);
    EXPECT_TRUE(Menu_By_Hand(hand_, "RemoveTrianglesWithZeroArea"));
    Application->ClearModalScripts();
    return said;
  }
  // The model saved by Save As as `name` in the case's folder (a question
  // about several layers in one file answered OK).
  fs::path Save_As(const char* name) {
    const fs::path file = dir_ / name;
    boxes_.ExpectSave(file.string());
    Application->SetModalScript("TMsgBoxDialog", [](TForm&) { return mrOk; });
    Menu("FileSaveAs");
    Application->ClearModalScripts();
    return file;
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
  static inline TCountingUi* ui_ = nullptr;
  static inline TVexaAppForm* main_ = nullptr;
  static inline TScriptedDialogs boxes_;
  xtest::TInput hand_;
  fs::path dir_ = Make_Scratch_Dir("pointer_case");
};

// Runs `then` in the loop of the menu a click or a key opened, once the
// menu holds the input, and no sooner than 0.3 s after the call: a loaded
// machine opens it later than any fixed wait. After 3 s it runs anyway;
// its argument says whether the menu was open by then.
inline void When_Menu_Open(std::function<void(bool open)> then, int looksLeft = 54, double wait = 0.3) {
  vclview::RunAfter(wait, [then, looksLeft] {
    if (vclview::InputGrabbed() || looksLeft <= 0) return then(vclview::InputGrabbed());
    When_Menu_Open(then, looksLeft - 1, 0.05);
  });
}

// A main-menu row run as a hand runs it: a click on its menu's title, then,
// once the menu shows, Down until the row (the menu passes over rows it
// shows greyed) and Return. False when the row is greyed or hidden, so no
// hand can reach it.
inline bool Menu_By_Hand(xtest::TInput& hand, const char* name) {
  auto* main = dynamic_cast<TForm*>(Application->MainForm);
  TMenuItem* item = main ? main->Find<TMenuItem>(name) : nullptr;
  if (!item || !item->Enabled() || !item->Visible()) return false;
  TMenuItem* menu = item->Parent();
  TMenuItem* bar = menu ? menu->Parent() : nullptr;
  if (!bar) return false;
  int title = 0, downs = 1;
  for (int i = 0; i < bar->Count() && bar->Items(i) != menu; ++i) title += bar->Items(i)->Visible();
  for (int i = 0; i < menu->Count() && menu->Items(i) != item; ++i) {
    const TMenuItem* row = menu->Items(i);
    downs += row->Visible() && row->Enabled() && !row->IsLine();
  }
  int x = 0, y = 0, fx = 0, fy = 0, fw = 0, fh = 0;
  if (!vclview::MenuTitlePlace(main, title, x, y) || !vclview::WindowRect(main, fx, fy, fw, fh)) return false;
  vclview::CloseMenusAfter(4.0);  // a row not reached fails the test, it does not hold it
  auto keyed = std::make_shared<bool>(false);
  When_Menu_Open([&hand, downs, keyed](bool) {
    for (int i = 0; i < downs; ++i) hand.Key("Down");
    hand.Key("Return");
    *keyed = true;
  });
  hand.MoveTo(fx + x, fy + y);
  hand.Press(xtest::kLeft);
  hand.Release(xtest::kLeft);
  Run_Until([&] { return *keyed && !vclview::InputGrabbed(); });
  Pump_Window_Loop(0.1);
  return *keyed && !vclview::MenuForcedClosed();
}

// A main-menu row run from the keyboard: Alt and its title's hotkey, then,
// once the menu shows, the row's own hotkey. False when the row is greyed,
// hidden or has no hotkey, or no menu opened, or it stayed open.
inline bool Menu_By_Keys(xtest::TInput& hand, const char* name) {
  auto* main = dynamic_cast<TForm*>(Application->MainForm);
  TMenuItem* item = main ? main->Find<TMenuItem>(name) : nullptr;
  if (!item || !item->Enabled() || !item->Visible() || !item->Parent()) return false;
  const char title = CaptionHotkey(item->Parent()->ShownCaption()), row = CaptionHotkey(item->ShownCaption());
  if (!title || !row) return false;
  auto key = [](char k) { return std::string(1, char(std::tolower(static_cast<unsigned char>(k)))); };
  vclview::CloseMenusAfter(4.0);
  auto keyed = std::make_shared<bool>(false), opened = std::make_shared<bool>(false);
  When_Menu_Open([&hand, row, keyed, opened, key](bool open) {
    *opened = open;
    if (open) hand.Key(key(row).c_str());
    *keyed = true;
  });
  hand.Key(key(title).c_str(), xtest::kAlt);
  Run_Until([&] { return *keyed && !vclview::InputGrabbed(); });
  Pump_Window_Loop(0.1);
  return *opened && !vclview::MenuForcedClosed();
}

}  // namespace pointer_check
