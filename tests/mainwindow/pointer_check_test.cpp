// The main window driven by a hand on the mouse and the keyboard: pointer
// and key events made by the X server's test extension reach the program
// as a user's do, at screen places worked out from the model and the
// camera, and each check reads the model afterwards. One window serves every
// test of the suite; each test opens its own model first.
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

// A saved surface read back: its polygons as corner positions, and the file's
// corner numbers where it has them (OBJ).
struct TSavedSurface {
  std::vector<std::vector<std::array<double, 3>>> polygons;
  int repeatedIndex = 0;  // faces that name one vertex twice
};
TSavedSurface Read_Obj_Surface(const std::string& text) {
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
TSavedSurface Read_Stl_Surface(const std::string& bytes) {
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
TSurfaceMeasure Measure_Surface(const TSavedSurface& s) {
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

// A cube of side 2 about the origin, each side a 2 by 2 grid of quads cut
// into triangles wound alike (48), its far side (y 1) in a group of its
// own. On the right side (x 1) one triangle is cut about its centre into
// three of a sixth and one at the middle of its long side into two halves
// and a triangle of no area: 52 triangles.
std::string Sliver_Cube_Obj() {
  std::vector<std::array<double, 3>> points;
  auto at = [&](std::array<double, 3> p) {
    auto it = std::find(points.begin(), points.end(), p);
    if (it != points.end()) return int(it - points.begin()) + 1;
    points.push_back(p);
    return int(points.size());
  };
  std::string cube = "g Cube\nusemtl Cube\n", far = "g FarSide\nusemtl FarSide\n";
  auto face = [](std::initializer_list<int> k) {
    std::string f = "f";
    for (int i : k) f += " " + std::to_string(i);
    return f + "\n";
  };
  for (int axis = 0; axis < 3; ++axis)
    for (int sign : {-1, 1})
      for (int i = -1; i <= 0; ++i)
        for (int j = -1; j <= 0; ++j) {
          int c[4];
          const int cell[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
          for (int k = 0; k < 4; ++k) {
            std::array<double, 3> p{};
            p[size_t(axis)] = sign;
            // Counter-clockwise seen from outside.
            const int q = sign > 0 ? k : 3 - k;
            p[size_t((axis + 1) % 3)] = cell[q][0], p[size_t((axis + 2) % 3)] = cell[q][1];
            c[k] = at(p);
          }
          std::string& out = axis == 1 && sign > 0 ? far : cube;
          const bool right = axis == 0 && sign > 0;
          if (right && i == -1 && j == -1) {
            std::array<double, 3> g{};
            for (int k : {0, 1, 2})
              for (int a = 0; a < 3; ++a) g[size_t(a)] += points[size_t(c[k] - 1)][size_t(a)] / 3;
            const int m = at(g);
            out += face({c[0], c[1], m}) + face({c[1], c[2], m}) + face({c[2], c[0], m});
          } else {
            out += face({c[0], c[1], c[2]});
          }
          if (right && i == 0 && j == 0) {
            std::array<double, 3> h{};
            for (int a = 0; a < 3; ++a)
              h[size_t(a)] = (points[size_t(c[0] - 1)][size_t(a)] + points[size_t(c[2] - 1)][size_t(a)]) / 2;
            const int m = at(h);
            out += face({c[0], c[2], m}) + face({c[2], c[3], m}) + face({c[3], c[0], m});
          } else {
            out += face({c[0], c[2], c[3]});
          }
        }
  std::string s;
  char line[96];
  for (const auto& p : points) {
    std::snprintf(line, sizeof line, "v %.17g %.17g %.17g\n", p[0], p[1], p[2]);
    s += line;
  }
  return s + cube + far;
}

// A square of side 10 as four DXF lines, to be opened for extrusion.
std::string Square_Dxf() {
  std::string s = "0\nSECTION\n2\nENTITIES\n";
  const double corner[5][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  char line[160];
  for (int k = 0; k < 4; ++k) {
    std::snprintf(line, sizeof line, "0\nLINE\n8\nSQ\n10\n%g\n20\n%g\n30\n0\n11\n%g\n21\n%g\n31\n0\n", corner[k][0],
                  corner[k][1], corner[k + 1][0], corner[k + 1][1]);
    s += line;
  }
  return s + "0\nENDSEC\n0\nEOF\n";
}

// An 11 by 11 grid of points one apart, 200 triangles.
std::string Grid_Obj() {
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

// A flat 5 x 5 grid over the unit square with texture places u = x, v = y,
// and u = x + 3 right of a seam at x = 0.4; beside it, at x 2 to 3, a
// square whose bottom side is cut a hair below a corner at x 2.4 (u = x).
std::string Textured_Sheets_Obj() {
  std::string s, vt, f;
  char line[96];
  auto add = [&](std::string* to, const char* format, auto... values) {
    std::snprintf(line, sizeof line, format, values...);
    *to += line;
  };
  for (int j = 0; j <= 5; ++j)
    for (int i = 0; i <= 5; ++i) {
      add(&s, "v %.17g %.17g 0\n", i / 5.0, j / 5.0);
      add(&vt, "vt %.17g %.17g\nvt %.17g %.17g\n", i / 5.0, j / 5.0, i / 5.0 + 3, j / 5.0);
    }
  for (int j = 0; j < 5; ++j)
    for (int i = 0; i < 5; ++i) {
      const int p = j * 6 + i + 1, right = i >= 2;
      auto t = [&](int v) { return 2 * v - 1 + right; };
      add(&f, "f %d/%d %d/%d %d/%d\n", p, t(p), p + 1, t(p + 1), p + 7, t(p + 7));
      add(&f, "f %d/%d %d/%d %d/%d\n", p, t(p), p + 7, t(p + 7), p + 6, t(p + 6));
    }
  const double square[5][2] = {{2, 0}, {3, 0}, {3, 1}, {2, 1}, {2.4, 1e-7}};
  for (const auto& p : square) {
    add(&s, "v %.17g %.17g 0\n", p[0], p[1]);
    add(&vt, "vt %.17g %.17g\n", p[0], p[1]);
  }
  const int v0 = 37, t0 = 73;
  for (const auto& k : {std::array<int, 3>{0, 1, 4}, {0, 4, 3}, {4, 2, 3}, {4, 1, 2}})
    add(&f, "f %d/%d %d/%d %d/%d\n", v0 + k[0], t0 + k[0], v0 + k[1], t0 + k[1], v0 + k[2], t0 + k[2]);
  return s + vt + f;
}
// The corners of a saved OBJ whose texture place is not what its place
// holds in its face's chart (u - x is 0 or 3 over the whole face, v = y).
int Slid_Corners(const std::string& text, int* faces) {
  std::vector<std::array<double, 2>> v, vt;
  std::istringstream lines(text);
  int off = 0;
  *faces = 0;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    std::string tag;
    in >> tag;
    std::array<double, 2> p{};
    if (tag == "v" || tag == "vt") {
      in >> p[0] >> p[1];
      (tag == "v" ? v : vt).push_back(p);
    } else if (tag == "f") {
      ++*faces;
      double shift = -1;
      for (std::string c; in >> c;) {
        const size_t slash = c.find('/');
        if (slash == std::string::npos) return -1;
        const auto& at = v.at(size_t(std::stoi(c) - 1));
        const auto& uv = vt.at(size_t(std::stoi(c.substr(slash + 1)) - 1));
        if (shift < 0) shift = uv[0] - at[0] > 1.5 ? 3 : 0;
        off += std::fabs(uv[0] - at[0] - shift) > 1e-5 || std::fabs(uv[1] - at[1]) > 1e-5;
      }
    }
  }
  return off;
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

bool Menu_By_Hand(xtest::TInput& hand, const char* name);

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

bool Menu_By_Hand(xtest::TInput& hand, const char* name);
bool Menu_By_Keys(xtest::TInput& hand, const char* name);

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
  tag_OBJECT_DATA* m = Open_Model(dir_ / "holed.asc");
  Application->ClearModalScripts();
  ASSERT_NE(m->currentGrid, nullptr);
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

// Zero-area removal as a user reaches it: the Tools menu, the minimum typed
// into the dialog, the count read off the box and answered, the model saved
// as OBJ and STL and read back: the cube keeps every side whole and closed,
// and the count said is the triangles that went.
TEST_F(PointerCheck, ZeroAreaRemovalMadeAHoleAndMiscountedThroughTheWindow) {
  Write_File(dir_ / "slivers.obj", Sliver_Cube_Obj());
  tag_OBJECT_DATA* m = Open_Model(dir_ / "slivers.obj");
  ASSERT_NE(m->firstDXF, nullptr);
  int chunks = 0, faces = 0;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) ++chunks, faces += c->faceCount;
  ASSERT_EQ(faces, 52);
  ASSERT_GE(chunks, 2) << "the far side is a layer of its own";
  auto remove_with = [&](const char* minimum) { return Remove_Zero_Area(minimum); };
  auto saved = [&](const char* name) {
    const fs::path file = Save_As(name);
    return file.extension() == ".obj" ? Read_Obj_Surface(Read_File(file)) : Read_Stl_Surface(Read_File(file));
  };
  // Every side of the cube whole, closed, no face of one place.
  auto check = [](const TSavedSurface& file, int triangles, const char* what) {
    SCOPED_TRACE(what);
    const TSurfaceMeasure s = Measure_Surface(file);
    EXPECT_EQ(s.triangles, triangles);
    EXPECT_EQ(s.planes.size(), 6u);
    for (const auto& [plane, area] : s.planes) EXPECT_NEAR(area, 4, 1e-3) << plane.first << " " << plane.second;
    EXPECT_NEAR(s.offPlanes, 0, 1e-9);
    EXPECT_EQ(s.unmatched, 0) << "a side of a face has no neighbour";
    EXPECT_EQ(s.coincident, 0);
    EXPECT_EQ(file.repeatedIndex, 0);
  };
  // Two slivers of the fractured triangle go; the triangle of no area has
  // two shortest sides alike (its corner halves the third), so it stays, as
  // do the divided sides' halves.
  EXPECT_EQ(remove_with("0.2"), "Triangles Removed: 2");
  check(saved("kept.obj"), 50, "OBJ");
  check(saved("kept.stl"), 50, "STL");
  // Every triangle left under any minimum has no strictly shortest side.
  EXPECT_EQ(remove_with("1000000000"), "Triangles Removed: 0");
  check(saved("least.obj"), 50, "OBJ at any minimum");
}

// A moved corner kept its own texture place, so the faces around it
// stretched the picture: after the removal every saved corner carries what
// its place holds, on its side of the seam.
TEST_F(PointerCheck, ZeroAreaRemovalSlidTheTextureThroughTheWindow) {
  Write_File(dir_ / "textured.obj", Textured_Sheets_Obj());
  int before = 0, after = 0;
  ASSERT_EQ(Slid_Corners(Textured_Sheets_Obj(), &before), 0);
  ASSERT_NE(Open_Model(dir_ / "textured.obj")->firstDXF, nullptr);
  const std::string said = Remove_Zero_Area("0.021");
  EXPECT_EQ(Slid_Corners(Read_File(Save_As("removed.obj")), &after), 0);
  EXPECT_LT(after, before);
  EXPECT_EQ(said, "Triangles Removed: " + std::to_string(before - after));
}

// The extrusion of a square through the Extrude Outlines dialog as a user
// reaches it: a DXF opened for extrusion, the steps typed into the tables,
// a lower step that rises through the upper walls refused with a word, a
// level one accepted; the saved STL is closed and faces outwards.
TEST_F(PointerCheck, ExtrudeOutlinesLowerBevelsTurnedTheSolidInsideOutThroughTheWindow) {
  Write_File(dir_ / "square.dxf", Square_Dxf());
  vexa->currentModel->dxfExtrude = 1;
  tag_OBJECT_DATA* m = Open_Model(dir_ / "square.dxf");
  m->dxfExtrude = 0;
  ASSERT_EQ(m->OutlinesHeld, 1);
  std::string refusal;
  bool stayed = false;
  Application->SetModalScript("TExtrudeDialog", [&](TForm& dialog) {
    Application->SetModalScript("TExtrudeDialog", nullptr);
    Run_Until([&] { return vclview::WindowShown(&dialog); });
    Pump_Window_Loop(0.3);
    auto tick = [&](const char* box) {
      if (!dialog.Find<TCheckBox>(box)->Checked()) Click_Control(dialog.Find<TControl>(box));
    };
    tick("UpperBevels");
    tick("LowerBevels");
    tick("UpperFaces");
    tick("LowerFaces");
    Type_Into(dialog, "UpperCount", "1");
    Click_Control(dialog.Find<TControl>("UpperUp"));  // two upper steps
    // Upper steps (1, 2) and (0.5, 1.25), a lower step (1, 3) up through them.
    const std::pair<const char*, const char*> steps[] = {{"W1A", "1"},   {"Z1A", "2"}, {"W2A", "0.5"},
                                                         {"Z2A", "1.25"}, {"W1B", "1"}, {"Z1B", "3"}};
    for (const auto& [edit, text] : steps) Type_Into(dialog, edit, text);
    Answer_Message_With("OK", &refusal);
    Click_Control(dialog.Find<TControl>("OK"));
    Run_Until([&] { return !refusal.empty(); });
    Pump_Window_Loop(0.1);
    stayed = dialog.ModalResult() == mrNone && vclview::WindowShown(&dialog);
    Type_Into(dialog, "Z1B", "0");
    Click_Control(dialog.Find<TControl>("OK"));
    Run_Until([&] { return dialog.ModalResult() != mrNone; });
    return mrNone;
  });
  Menu("ExtrudeKeyboard");
  Application->ClearModalScripts();
  EXPECT_NE(refusal.find("overlap itself"), std::string::npos) << refusal;
  EXPECT_TRUE(stayed) << "the dialog stays open for the steps to be changed";
  const tag_IFF_EXTRUSION& set = m->extrusionSettings[0];
  EXPECT_EQ(set.UpperCount, 2);
  EXPECT_DOUBLE_EQ(set.StepHeight[set.TotalBevels + 1], 0);

  const fs::path file = dir_ / "solid.stl";
  boxes_.ExpectSave(file.string());
  Application->SetModalScript("TMsgBoxDialog", [](TForm&) { return mrOk; });
  Menu("FileSaveAs");
  Application->ClearModalScripts();
  const TSurfaceMeasure s = Measure_Surface(Read_Stl_Surface(Read_File(file)));
  EXPECT_GT(s.triangles, 0);
  EXPECT_EQ(s.unmatched, 0) << "closed";
  // Frustums of 10 to 8 over 2 and 8 to 7 over 1.25, facing outwards.
  EXPECT_NEAR(s.volume, 2.0 / 3 * (100 + 64 + 80) + 1.25 / 3 * (64 + 49 + 56), 1e-3);
}

// A closed 4 x 4 square inside a closed 10 x 10 one, opened to be
// extruded: the nesting is said and the outlines wait; Join Polylines joins
// the inner square into the outer as its hole, "Face: All" and the extrude
// mode it offers extrude the plate with its hole, closed, of volume 42.
TEST_F(PointerCheck, SquareWithAHoleIsSaidAndExtrudedWithItsHoleAfterJoinPolylines) {
  std::string dxf = "0\nSECTION\n2\nENTITIES\n";
  for (const auto& [a, b] : {std::pair{0, 10}, std::pair{3, 7}})
    dxf += "0\nLWPOLYLINE\n8\nSQ\n90\n4\n70\n1\n10\n" + std::to_string(a) + "\n20\n" + std::to_string(a) + "\n10\n" +
           std::to_string(b) + "\n20\n" + std::to_string(a) + "\n10\n" + std::to_string(b) + "\n20\n" +
           std::to_string(b) + "\n10\n" + std::to_string(a) + "\n20\n" + std::to_string(b) + "\n";
  Write_File(dir_ / "holed.dxf", dxf + "0\nENDSEC\n0\nEOF\n");
  vexa->currentModel->dxfExtrude = 1;
  std::string said;
  Answer_Message_With("OK", &said);
  tag_OBJECT_DATA* m = Open_Model(dir_ / "holed.dxf");
  Application->ClearModalScripts();
  m->dxfExtrude = 0;
  EXPECT_NE(said.find("the closed outline from 3, 3 to 7, 7 lies inside the one from 0, 0 to 10, 10"),
            std::string::npos) << said;
  EXPECT_NE(said.find("Join Polylines"), std::string::npos) << said;
  ASSERT_TRUE(Menu_By_Hand(hand_, "JoinPolylines"));
  auto* page = JoinDlg ? dynamic_cast<TForm*>(JoinDlg->Form()) : nullptr;
  ASSERT_NE(page, nullptr);
  Click_Control(page->Find<TControl>("Join"));
  EXPECT_EQ(m->joinDXFCount, 1);
  Answer_Message_With("Yes");  // "Activate Extrude Mode?"
  Click_Control(page->Find<TControl>("FaceAll"));
  Application->ClearModalScripts();
  EXPECT_EQ(m->ExtrudeMode, 1);
  Click_Control(page->Find<TControl>("OK"));
  Run_Until([&] { return !JoinDlg; });

  const fs::path file = dir_ / "holed.stl";
  boxes_.ExpectSave(file.string());
  Menu("FileSaveAs");
  const TSurfaceMeasure s = Measure_Surface(Read_Stl_Surface(Read_File(file)));
  EXPECT_GT(s.triangles, 0);
  EXPECT_EQ(s.unmatched, 0) << "closed";
  EXPECT_NEAR(s.volume, 42, 1e-6);
}

// ---- Values the user gave, through the window ---------------------------------------------

// The layer names of a saved OBJ file, sorted.
std::vector<std::string> Obj_Materials(const std::string& text) {
  std::set<std::string> names;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("usemtl ", 0) == 0) names.insert(line.substr(7, line.find_last_not_of("\r") - 6));
  return {names.begin(), names.end()};
}
// One quad a name, side by side.
std::string Quads_Obj(const std::vector<std::string>& names) {
  std::string s;
  int base = 0;
  for (const std::string& n : names) {
    const std::string x = std::to_string(2 * base / 4);
    s += "v " + x + " 0 0\nv " + x + ".5 0 0\nv " + x + ".5 1 0\nv " + x + " 1 0\nusemtl " + n + "\nf " +
         std::to_string(base + 1) + " " + std::to_string(base + 2) + " " + std::to_string(base + 3) + " " +
         std::to_string(base + 4) + "\n";
    base += 4;
  }
  return s;
}

// The clipboard took the layers' leading digits: "7up" came back as "up",
// and Copy then Replace into the same work area doubled its layers. Copied,
// pasted into another work area and replaced into the first by the hand on
// the menus, every name comes back as given and no face is added.
TEST_F(PointerCheck, LayerNamesComeThroughTheClipboardAsGiven) {
  const std::vector<std::string> names = {"01_floor", "3d_walls", "7up"};
  Write_File(dir_ / "layers.obj", Quads_Obj(names));
  tag_OBJECT_DATA* first = Open_Model(dir_ / "layers.obj");
  auto faces = [](const tag_OBJECT_DATA* m) {
    int n = 0;
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) n += c->faceCount;
    return n;
  };
  const int before = faces(first);
  ASSERT_TRUE(Menu_By_Hand(hand_, "CopyLayersToClipboard"));
  ASSERT_TRUE(Menu_By_Hand(hand_, "ReplaceLayersFromClipboard"));
  EXPECT_EQ(faces(first), before) << "Copy then Replace leaves the work area as it was";
  ASSERT_TRUE(Menu_By_Hand(hand_, "WorkArea2"));
  ASSERT_TRUE(Run_Until([&] { return vexa->currentModel != first; }));
  vexa->Model().Note_Work_Kept();
  ASSERT_TRUE(Menu_By_Hand(hand_, "PasteLayersFromClipboard"));
  ASSERT_TRUE(Run_Until([] { return vexa->currentModel->firstDXF != nullptr; }));
  for (const char* area : {"pasted", "replaced"}) {
    SCOPED_TRACE(area);
    const fs::path file = dir_ / (std::string(area) + ".obj");
    boxes_.ExpectSave(file.string());
    Application->SetModalScript("TMsgBoxDialog", [](TForm&) { return mrOk; });
    Menu("FileSaveAs");
    Application->ClearModalScripts();
    // OBJ names begin with no digit: the writer puts '_' before, which its
    // reader drops again.
    EXPECT_EQ(Obj_Materials(Read_File(file)), (std::vector<std::string>{"_01_floor", "_3d_walls", "_7up"}));
    if (std::string(area) == "pasted") {
      vexa->Model().Note_Work_Kept();
      Application->SetModalScript("TMsgBoxDialog", [](TForm&) { return mrOk; });
      Menu("FileClose");  // the next checks find the second work area empty
      Application->ClearModalScripts();
      ASSERT_EQ(vexa->currentModel->firstDXF, nullptr);
      ASSERT_TRUE(Menu_By_Hand(hand_, "WorkArea1"));
      ASSERT_TRUE(Run_Until([&] { return vexa->currentModel == first; }));
    }
  }
  vexa->Model().Note_Work_Kept();
}

// The Object page: opened by the hand, Precision typed, closed by its OK.
TForm* Open_Object_Page(xtest::TInput& hand) {
  if (!Menu_By_Hand(hand, "AdjustObject") || !ObjectDlg) return nullptr;
  auto* page = dynamic_cast<TForm*>(ObjectDlg->Form());
  return page && Run_Until([&] { return page->Showing(); }) ? page : nullptr;
}

// Units put its factor into the Object page as text of the page's decimals,
// and Scale read that back: at 2 decimals 254 mm became 10.16 inches. Units
// and Scale by the hand now make the 254 wide box 10 wide in the file.
TEST_F(PointerCheck, UnitsFactorReachesTheModelWholeThroughTheWindow) {
  Write_File(dir_ / "plank.obj", "v 0 0 0\nv 254 0 0\nv 254 25.4 0\nv 0 25.4 0\nf 1 2 3 4\n");
  Open_Model(dir_ / "plank.obj");
  TForm* page = Open_Object_Page(hand_);
  ASSERT_NE(page, nullptr);
  Type_Into(*page, "Precision", "2");
  hand_.Key("Return");
  Pump_Window_Loop(0.1);
  bool ok = false;
  Application->SetModalScript("TMsfUnitsDialog", [&](TForm& units) {
    Application->SetModalScript("TMsfUnitsDialog", nullptr);
    Run_Until([&] { return vclview::WindowShown(&units); });
    Pump_Window_Loop(0.3);
    Click_Control(units.Find<TControl>("InMillimeters"));
    Click_Control(units.Find<TControl>("OutInches"));
    Click_Control(units.Find<TControl>("OK"));
    ok = Run_Until([&] { return units.ModalResult() != mrNone; });
    return mrNone;
  });
  Click_Control(page->Find<TControl>("UseUnits"));
  Application->ClearModalScripts();
  ASSERT_TRUE(ok);
  EXPECT_EQ(page->Find<TEdit>("EditX")->Text().str(), "0.04") << "shown with the page's decimals";
  Click_Control(page->Find<TControl>("DoScale"));
  Click_Control(page->Find<TControl>("OK"));
  Pump_Window_Loop(0.2);
  const fs::path file = dir_ / "inches.obj";
  boxes_.ExpectSave(file.string());
  Menu("FileSaveAs");
  double wide = 0;
  for (const auto& polygon : Read_Obj_Surface(Read_File(file)).polygons)
    for (const auto& p : polygon) wide = std::max(wide, p[0]);
  EXPECT_NEAR(wide, 10.0, 1e-6);
}

// Scale -1 on the Object page turned the cube inside out, where Mirror X
// keeps it: typed and clicked by the hand, the file's cube is mirrored and
// still faces out.
TEST_F(PointerCheck, ScaleMinusOneKeepsTheOutsideOutThroughTheWindow) {
  Write_File(dir_ / "cube.obj", Cube_Obj());
  Open_Model(dir_ / "cube.obj");
  const fs::path plain = dir_ / "plain.obj";
  boxes_.ExpectSave(plain.string());
  Menu("FileSaveAs");
  const double volume = Measure_Surface(Read_Obj_Surface(Read_File(plain))).volume;
  ASSERT_NEAR(std::fabs(volume), 8, 1e-6);
  TForm* page = Open_Object_Page(hand_);
  ASSERT_NE(page, nullptr);
  Type_Into(*page, "EditX", "-1");
  Type_Into(*page, "EditY", "1");
  Type_Into(*page, "EditZ", "1");
  Click_Control(page->Find<TControl>("DoScale"));
  Click_Control(page->Find<TControl>("OK"));
  Pump_Window_Loop(0.2);
  const fs::path file = dir_ / "mirrored.obj";
  boxes_.ExpectSave(file.string());
  Menu("FileSaveAs");
  const TSurfaceMeasure s = Measure_Surface(Read_Obj_Surface(Read_File(file)));
  EXPECT_EQ(s.unmatched, 0);
  EXPECT_NEAR(s.volume, volume, 1e-6) << "the same sign: the outside stays out";
}

// Per corner of a saved OBJ, the cosine between its normal and the way from
// the points' middle to its point: 1 everywhere for a ball-like shading.
std::vector<double> Obj_Normals_From_The_Middle(const std::string& text) {
  std::vector<std::array<double, 3>> v, vn;
  std::vector<std::pair<int, int>> corners;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    std::string tag;
    in >> tag;
    std::array<double, 3> p{};
    if (tag == "v" || tag == "vn") {
      in >> p[0] >> p[1] >> p[2];
      (tag == "v" ? v : vn).push_back(p);
    } else if (tag == "f") {
      for (std::string c; in >> c;)
        if (c.find("//") != std::string::npos) corners.emplace_back(std::stoi(c) - 1, std::stoi(c.substr(c.find("//") + 2)) - 1);
    }
  }
  double mid[3] = {0, 0, 0};
  for (const auto& p : v)
    for (int k = 0; k < 3; ++k) mid[k] += p[size_t(k)] / double(v.size());
  std::vector<double> out;
  for (auto [i, j] : corners) {
    const auto &p = v.at(size_t(i)), &n = vn.at(size_t(j));
    const double d[3] = {p[0] - mid[0], p[1] - mid[1], p[2] - mid[2]};
    const double lengths = std::sqrt((d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) * (n[0] * n[0] + n[1] * n[1] + n[2] * n[2]));
    out.push_back((n[0] * d[0] + n[1] * d[1] + n[2] * d[2]) / (lengths > 0 ? lengths : 1));
  }
  return out;
}

// Accepting Adjust Layers baked the layer's turn into its vertices and left
// the faces' normals as they were: a cube shaded as a ball (each corner's
// normal out from its middle), turned 30 degrees by the hand on the palette,
// was saved with its shading 30 degrees off. Now it turns with the cube.
TEST_F(PointerCheck, LayerTurnTakesTheNormalsAlongThroughTheWindow) {
  std::string cube = Cube_Obj();
  std::string normals, faces;
  for (int i = 0; i < 8; ++i)
    normals += std::string("vn ") + (i & 1 ? "" : "-") + "0.57735027 " + (i & 2 ? "" : "-") + "0.57735027 " +
               (i & 4 ? "" : "-") + "0.57735027\n";
  std::istringstream in(cube.substr(cube.find("f ")));
  for (std::string line; std::getline(in, line);) {
    std::istringstream corners(line.substr(2));
    faces += "f";
    for (int k; corners >> k;) faces += " " + std::to_string(k) + "//" + std::to_string(k);
    faces += "\n";
  }
  Write_File(dir_ / "turned_cube.obj", cube.substr(0, cube.find("f ")) + normals + faces);
  tag_OBJECT_DATA* m = Open_Model(dir_ / "turned_cube.obj");
  struct Leave {
    ~Leave() {
      if (vexa->currentModel->toolMode) vexa->Commands().Cm_Tools_Adjust_Layers_Cancel();
    }
  } leave;
  vexa->set.out.vertexNormalsOut = 1;
  const fs::path plain = dir_ / "turned_plain.obj";
  boxes_.ExpectSave(plain.string());
  Menu("FileSaveAs");
  const std::string before = Read_File(plain);
  const double volume = Measure_Surface(Read_Obj_Surface(before)).volume;
  ASSERT_NEAR(std::fabs(volume), 8, 1e-6);
  const std::vector<double> plainCosines = Obj_Normals_From_The_Middle(before);
  ASSERT_EQ(plainCosines.size(), 24u);
  for (double c : plainCosines) ASSERT_GT(c, 0.9998);
  auto* page = LayerEditDlg ? dynamic_cast<TForm*>(LayerEditDlg->Form()) : nullptr;
  ASSERT_NE(page, nullptr);
  Simulate::SelectTab(page->Find<TPageControl>("LayerEditPageControl"), page->Find<TTabSheet>("EditSheet")->PageIndex());
  Pump_Window_Loop(0.05);
  Click_Control(page->Find<TControl>("AdjustLayerStart"));
  ASSERT_EQ(m->toolMode, 1);
  Click_Control(page->Find<TControl>("RotateLayer"));
  Type_Into(*page, "EditPointX", "30");
  hand_.Key("Return");
  Pump_Window_Loop(0.05);
  ASSERT_NE(m->firstLayer, nullptr);
  ASSERT_EQ(m->firstLayer->adjustRotate[0], -30.0);
  Click_Control(page->Find<TControl>("AdjustLayerOkay"));
  ASSERT_EQ(m->toolMode, 0);
  const fs::path file = dir_ / "turned_adjusted.obj";
  boxes_.ExpectSave(file.string());
  Menu("FileSaveAs");
  const std::string after = Read_File(file);
  const TSurfaceMeasure s = Measure_Surface(Read_Obj_Surface(after));
  EXPECT_EQ(s.unmatched, 0);
  EXPECT_NEAR(s.volume, volume, 1e-4) << "the same sign: the outside stays out";
  EXPECT_EQ(s.planes.size(), 2u) << "turned about X: only the two X sides stay square to an axis";
  const std::vector<double> cosines = Obj_Normals_From_The_Middle(after);
  ASSERT_EQ(cosines.size(), 24u);
  for (double c : cosines) EXPECT_GT(c, 0.9998) << "a normal off by " << std::acos(std::fmin(1.0, c)) * 180 / M_PI;
}

// A value typed in Layer Attributes and left with Tab was dropped at OK:
// typed by the hand with Tab after each, the file's material holds them.
TEST_F(PointerCheck, LayerAttributesTakeValuesLeftWithTabThroughTheWindow) {
  Write_File(dir_ / "tab.mtl", "newmtl m\nKd 1 1 1\nNs 10\n");
  Write_File(dir_ / "tab.obj", "mtllib tab.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl m\nf 1 2 3\n");
  Open_Model(dir_ / "tab.obj");
  vexa->set.layers.layerAttrPage = 3;
  bool closed = false;
  Application->SetModalScript("TPrefsDialog", [&](TForm& d) {
    Application->SetModalScript("TPrefsDialog", nullptr);
    Run_Until([&] { return vclview::WindowShown(&d); });
    Pump_Window_Loop(0.3);
    auto* pages = d.Find<TPageControl>("MainPageControl");
    Simulate::SelectTab(pages, d.Find<TTabSheet>("WavefrontSheet")->PageIndex());
    Pump_Window_Loop(0.1);
    for (auto [edit, text] : {std::pair{"RedEdit2", "0.35"}, {"GreenEdit2", "0.45"}, {"BlueEdit2", "0.55"},
                              {"ShininessEdit", "25"}}) {
      Type_Into(d, edit, text);
      hand_.Key("Tab");
      Pump_Window_Loop(0.05);
    }
    Click_Control(d.Find<TControl>("OK"));
    closed = Run_Until([&] { return d.ModalResult() != mrNone; });
    return mrNone;
  });
  ASSERT_TRUE(Menu_By_Hand(hand_, "EditPrefs"));
  Application->ClearModalScripts();
  ASSERT_TRUE(closed);
  const fs::path file = dir_ / "tabbed.obj";
  boxes_.ExpectSave(file.string());
  Menu("FileSaveAs");
  const std::string mtl = Read_File(fs::path(file).replace_extension(".mtl"));
  EXPECT_NE(mtl.find("Kd 0.35 0.45 0.55"), std::string::npos) << mtl;
  EXPECT_NE(mtl.find("Ns 25"), std::string::npos) << mtl;
}

// An upper bevel wider than half a notch folded a traced region's top, and
// a rising lower step hollowed its underside; OK took both and said
// nothing. Through the Extrude Outlines dialog by hand both are refused,
// the fold with its place, the dialog and the model kept; a bevel the notch
// takes is extruded, and the saved STL is closed, its top facing up and
// covered once.
TEST_F(PointerCheck, ExtrudeOutlinesFoldedANotchedTopThroughTheWindow) {
  // A region with a notch of pixels stepping down and across it, traced as
  // Bitmap to 3D traces a picture; the notch runs from x 4 to 10, y 2 to 9.
  const char* rows[] = {"1111111111111111", "1111111.11111111", "1111111..1111111", "111111...1111111",
                        "11111..111111111", "1111..1111111111", "11111...11111111", "1111111..1111111",
                        "1111111111111111", "1111111111111111"};
  TExtrudePart& e = vexa->Extrude();
  const auto settings = std::make_tuple(vexa->inputScale, e.decode0, e.extrudeHeight, e.joinOutlines, e.addFaces,
                                        e.bitmapExtrude);
  vexa->Model().Note_Work_Kept();
  {
    const int confirm = std::exchange(vexa->confirmClear, 0);
    vexa->Model().CmClearObject();  // the outlines the test before held go too
    vexa->confirmClear = confirm;
  }
  vexa->quietMode = 1;
  vexa->inputScale = 1;
  e.decode0 = 0, e.extrudeHeight = 10, e.joinOutlines = e.addFaces = e.bitmapExtrude = 1;
  vexa->Storage().Alloc_inputMap8(16, 10, 0, 0);
  ASSERT_NE(vexa->input8Picture.pixels, nullptr);
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 16; ++c)
      vexa->input8Picture.pixels[r * vexa->input8Picture.rowBytes + c] = uint8_t(rows[r][c] == '.' ? 0 : 1);
  tmold->Make_Outline_From_Bitmap();
  vexa->Storage().Free_inputMap8();
  vexa->quietMode = 0;
  std::tie(vexa->inputScale, e.decode0, e.extrudeHeight, e.joinOutlines, e.addFaces, e.bitmapExtrude) = settings;
  tag_OBJECT_DATA* m = vexa->currentModel;
  ASSERT_EQ(m->OutlinesHeld, 1);
  main_->UpdateMenuItems();  // as a command's end does
  Pump_Window_Loop(0.1);
  const tag_DXF_DATA* held = m->firstDXF;
  std::string fold, rising;
  bool stayed = false, kept = false;
  Application->SetModalScript("TExtrudeDialog", [&](TForm& dialog) {
    Application->SetModalScript("TExtrudeDialog", nullptr);
    Run_Until([&] { return vclview::WindowShown(&dialog); });
    Pump_Window_Loop(0.3);
    auto tick = [&](const char* box, bool on) {
      if (dialog.Find<TCheckBox>(box)->Checked() != on) Click_Control(dialog.Find<TControl>(box));
    };
    auto refused = [&](std::string* said) {
      Answer_Message_With("OK", said);
      Click_Control(dialog.Find<TControl>("OK"));
      Run_Until([&] { return !said->empty(); });
      Pump_Window_Loop(0.1);
    };
    tick("UpperBevels", true);
    tick("UpperFaces", true);
    tick("LowerBevels", false);
    Type_Into(dialog, "W1A", "0.75");
    Type_Into(dialog, "Z1A", "10");
    refused(&fold);
    stayed = dialog.ModalResult() == mrNone && vclview::WindowShown(&dialog);
    kept = m->firstDXF == held;
    // The bevel the notch takes, over a lower step that rises.
    Type_Into(dialog, "W1A", "0.1");
    tick("LowerBevels", true);
    Type_Into(dialog, "W1B", "1");
    Type_Into(dialog, "Z1B", "1");
    refused(&rising);
    tick("LowerBevels", false);
    Click_Control(dialog.Find<TControl>("OK"));
    Run_Until([&] { return dialog.ModalResult() != mrNone; });
    return mrNone;
  });
  EXPECT_TRUE(Menu_By_Hand(hand_, "ExtrudeKeyboard"));
  Application->ClearModalScripts();
  EXPECT_NE(fold.find("fold the top"), std::string::npos) << fold;
  double x = 0, y = 0;
  const size_t near = fold.find("near (");
  ASSERT_NE(near, std::string::npos) << fold;
  ASSERT_EQ(std::sscanf(fold.c_str() + near, "near (%lf, %lf)", &x, &y), 2) << fold;
  EXPECT_TRUE(x >= 3 && x <= 11 && y >= 1 && y <= 10) << fold;
  EXPECT_TRUE(stayed) << "the dialog stays open for the steps to be changed";
  EXPECT_TRUE(kept) << "the model stays as it was";
  EXPECT_NE(rising.find("go down from the base"), std::string::npos) << rising;

  const fs::path file = Save_As("notched.stl");
  const TSavedSurface saved = Read_Stl_Surface(Read_File(file));
  const TSurfaceMeasure s = Measure_Surface(saved);
  EXPECT_GT(s.triangles, 0);
  EXPECT_EQ(s.unmatched, 0) << "closed";
  // The file's y is the model's z, its z the model's -y.
  std::vector<TTriangle3> triangles;
  for (const auto& polygon : saved.polygons) {
    if (polygon.size() != 3) continue;
    TTriangle3 t;
    for (int k = 0; k < 3; ++k) t[size_t(k)] = {polygon[size_t(k)][0], -polygon[size_t(k)][2], polygon[size_t(k)][1]};
    triangles.push_back(t);
  }
  const TTopCover top = Top_Cover(triangles, +1);
  EXPECT_GT(top.faces, 0);
  EXPECT_EQ(top.facingDown, 0);
  EXPECT_EQ(top.coveredTwice, 0);
}

// ---- The tool states the menus, the picks and the pick pass read ----------------------------

// Runs `then` in the loop of the menu a click or a key opened, once the
// menu holds the input, and no sooner than 0.3 s after the call: a loaded
// machine opens it later than any fixed wait. After 3 s it runs anyway;
// its argument says whether the menu was open by then.
void When_Menu_Open(std::function<void(bool open)> then, int looksLeft = 54, double wait = 0.3) {
  vclview::RunAfter(wait, [then, looksLeft] {
    if (vclview::InputGrabbed() || looksLeft <= 0) return then(vclview::InputGrabbed());
    When_Menu_Open(then, looksLeft - 1, 0.05);
  });
}

// A main-menu row run as a hand runs it: a click on its menu's title, then,
// once the menu shows, Down until the row (the menu passes over rows it
// shows greyed) and Return. False when the row is greyed or hidden, so no
// hand can reach it.
bool Menu_By_Hand(xtest::TInput& hand, const char* name) {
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
bool Menu_By_Keys(xtest::TInput& hand, const char* name) {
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

// The screen as `xwd -root` reads it, as rows of w*3 bytes RGB: it reads a
// window of another visual than the root from that window, over the
// window's whole rectangle. False when xwd is not there or gave no picture.
bool Screen_As_Xwd_Reads_It(std::vector<unsigned char>& rgb, int& w, int& h) {
  FILE* pipe = popen("timeout 20 xwd -root -silent 2>/dev/null", "r");
  if (!pipe) return false;
  std::vector<uint8_t> file;
  uint8_t chunk[65536];
  for (size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;) file.insert(file.end(), chunk, chunk + n);
  if (pclose(pipe) != 0) return false;
  TByteReader head(file.data(), file.size(), TByteReader::kBigEndian);
  uint32_t f[25];
  for (uint32_t& v : f) v = head.U32();
  const uint32_t headerSize = f[0], format = f[2], byteOrder = f[7], bitsPerPixel = f[11], bytesPerLine = f[12];
  const uint32_t redMask = f[14], greenMask = f[15], blueMask = f[16], colours = f[19];
  w = int(f[4]), h = int(f[5]);
  const int bytes = int(bitsPerPixel / 8);
  if (head.Short() || format != 2 || (bitsPerPixel != 24 && bitsPerPixel != 32) || w <= 0 || h <= 0) return false;
  TByteReader pixels(file.data(), file.size(), TByteReader::kLittleEndian);
  const size_t start = size_t(headerSize) + size_t(colours) * 12;
  auto channel = [](uint32_t pixel, uint32_t mask) {
    if (!mask) return 0u;
    int shift = 0;
    while (!(mask & 1)) mask >>= 1, ++shift;
    return ((pixel >> shift) & mask) * 255 / mask;
  };
  rgb.assign(size_t(w) * size_t(h) * 3, 0);
  for (int y = 0; y < h; ++y) {
    if (!pixels.Seek(start + size_t(y) * bytesPerLine)) return false;
    for (int x = 0; x < w; ++x) {
      uint32_t p = 0;
      for (int k = 0; k < bytes; ++k) p |= uint32_t(pixels.U8()) << (8 * (byteOrder ? bytes - 1 - k : k));
      unsigned char* out = &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3];
      out[0] = static_cast<unsigned char>(channel(p, redMask));
      out[1] = static_cast<unsigned char>(channel(p, greenMask));
      out[2] = static_cast<unsigned char>(channel(p, blueMask));
    }
  }
  return !pixels.Short();
}

// How much of the menu bar, in a picture of the window, is not the bar:
// its titles are thin strokes on the bar's colour; a bar covered (by the
// view) or left undrawn shows long runs of another colour, black included.
double Covered_Share_Of_Menu_Bar(const std::vector<unsigned char>& rgb, int w, int h) {
  if (h < TForm::kMenuBarHeight || w < 10) return -1;
  // The bar's colour: near its right end, past every title.
  const unsigned char* bar = &rgb[(size_t(2) * size_t(w) + size_t(w - 3)) * 3];
  const int kLongestStroke = 16;
  int other = 0;
  for (int y = 2; y < TForm::kMenuBarHeight - 2; ++y)
    for (int x = 0, run = 0; x <= w; ++x) {
      const unsigned char* p = x < w ? &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3] : bar;
      if (std::abs(p[0] - bar[0]) > 24 || std::abs(p[1] - bar[1]) > 24 || std::abs(p[2] - bar[2]) > 24) {
        ++run;
        continue;
      }
      if (run >= kLongestStroke) other += run;
      run = 0;
    }
  return double(other) / double(w * (TForm::kMenuBarHeight - 4));
}

// The form's window as xwd -root reads it, cut to the screen: its top left
// corner lies at (x0, y0) of the window. False without a picture.
bool Window_As_Xwd_Reads_It(TForm& form, std::vector<unsigned char>& window, int& w, int& h, int& x0, int& y0) {
  std::vector<unsigned char> rgb;
  int left = 0, top = 0, width = 0, height = 0, sw = 0, sh = 0;
  if (!vclview::WindowRect(&form, left, top, width, height) || !Screen_As_Xwd_Reads_It(rgb, sw, sh)) return false;
  const int sx = std::max(0, left), sy = std::max(0, top);
  w = std::min(left + width, sw) - sx, h = std::min(top + height, sh) - sy;
  x0 = sx - left, y0 = sy - top;
  if (w <= 0 || h <= 0) return false;
  window.assign(size_t(w) * size_t(h) * 3, 0);
  for (int y = 0; y < h; ++y)
    std::memcpy(&window[size_t(y) * size_t(w) * 3], &rgb[(size_t(sy + y) * size_t(sw) + size_t(sx)) * 3], size_t(w) * 3);
  return true;
}

// The share above as the server's screen shows it, and as xwd reads it
// (-1 when a picture could not be had).
std::pair<double, double> Covered_Share_Of_Menu_Bar(TForm& main) {
  std::vector<unsigned char> rgb;
  int w = 0, h = 0, x0 = 0, y0 = 0;
  const double screen = vclview::CaptureScreenOver(&main, rgb, w, h) ? Covered_Share_Of_Menu_Bar(rgb, w, h) : -1;
  if (!Window_As_Xwd_Reads_It(main, rgb, w, h, x0, y0)) return {screen, -1};
  return {screen, Covered_Share_Of_Menu_Bar(rgb, w, h)};
}

// The main window at 800 x 600, where it scrolls; put back as it was when
// the test ends.
struct TSmallMainWindow {
  explicit TSmallMainWindow(TForm& main) : main(main), left(main.Left()), top(main.Top()), width(main.Width()),
                                           height(main.Height()) {
    main.SetBounds(left, top, 800, 600);
    Run_Until([&] { return main.Width() == 800 && main.Height() == 600; });
    Pump_Window_Loop(0.3);
  }
  ~TSmallMainWindow() {
    main.SetHorzScrollPosition(0);
    main.SetVertScrollPosition(0);
    main.SetBounds(left, top, width, height);
    Pump_Window_Loop(0.3);
  }
  TForm& main;
  int left, top, width, height;
};

// A tool page that scrolls the small window to bring itself into sight
// leaves the menu bar drawn whole (it was left black over the view's width).
TEST_F(PointerCheck, TheMenuBarIsDrawnWholeAfterAPageScrollsIntoSight) {
  Write_File(dir_ / "cube.obj", Cube_Obj());
  tag_OBJECT_DATA* m = Open_Model(dir_ / "cube.obj");
  TSmallMainWindow small(*main_);
  ASSERT_GT(main_->VertScrollBar().Range + main_->HorzScrollBar().Range, 0) << "the window does not scroll";
  const auto before = Covered_Share_Of_Menu_Bar(*main_);
  EXPECT_LT(before.first, 0.1) << "covered before any scroll";
  ASSERT_TRUE(Menu_By_Hand(hand_, "TriangleDelete"));
  Pump_Window_Loop(0.5);
  ASSERT_EQ(m->triangleToolMode != 0 || m->toolMode != 0, true) << "Triangle Delete did not start";
  ASSERT_GT(main_->VertScrollBar().Position + main_->HorzScrollBar().Position, 0) << "the page did not scroll the window";
  const auto after = Covered_Share_Of_Menu_Bar(*main_);
  vexa->Dialogs().Close_Special_Modules();
  ASSERT_GE(after.first, 0) << "the screen could not be read";
  EXPECT_LT(after.first, 0.1) << "the menu bar is not drawn whole after the page scrolled into sight";
  // xwd reads a window of another visual over its whole rectangle: a view
  // of its own visual, scrolled over the bar, read black there.
  if (after.second < 0) GTEST_SKIP() << "xwd gave no picture of the screen (x11-apps installs it)";
  EXPECT_LT(after.second, 0.1) << "xwd -root reads the menu bar covered after the page scrolled into sight";
}

// A dialog over the main window reads by xwd -root as the screen shows it:
// with a visual of its own, apart from the root's, it was read black.
TEST_F(PointerCheck, XwdReadsADialogOverTheMainWindowAsTheScreenShowsIt) {
  std::unique_ptr<TForm> dialog(new TBatchDialog(Application));
  int left = 0, top = 0;
  main_->ClientOrigin(left, top);
  dialog->SetBounds(left + 120, top + 120, 420, 300);
  dialog->Show();
  ASSERT_TRUE(Run_Until([&] { return vclview::WindowPlaced(dialog.get()); }));
  Pump_Window_Loop(0.5);
  std::vector<unsigned char> shown, read;
  int w = 0, h = 0, rw = 0, rh = 0, x0 = 0, y0 = 0;
  ASSERT_TRUE(vclview::CaptureScreenOver(dialog.get(), shown, w, h));
  const bool xwd = Window_As_Xwd_Reads_It(*dialog, read, rw, rh, x0, y0);
  dialog->Hide();
  Pump_Window_Loop(0.1);
  if (!xwd) GTEST_SKIP() << "xwd gave no picture of the screen (x11-apps installs it)";
  int differ = 0, seen = 0;
  for (int y = 0; y < rh && y0 + y < h; ++y)
    for (int x = 0; x < rw && x0 + x < w; ++x, ++seen) {
      const unsigned char* a = &shown[(size_t(y0 + y) * size_t(w) + size_t(x0 + x)) * 3];
      const unsigned char* b = &read[(size_t(y) * size_t(rw) + size_t(x)) * 3];
      differ += std::abs(a[0] - b[0]) > 32 || std::abs(a[1] - b[1]) > 32 || std::abs(a[2] - b[2]) > 32;
    }
  ASSERT_GT(seen, 10000);
  EXPECT_LT(double(differ) / seen, 0.02) << differ << " of " << seen << " px read otherwise than shown";
}

// At 800 x 600 a page that opens scrolls the window to itself; closed, it
// left the window scrolled, the toolbars and the palette out of sight. The
// window scrolls back, unless the user scrolled it meanwhile.
TEST_F(PointerCheck, APageThatScrolledTheSmallWindowScrollsItBackAsItCloses) {
  Write_File(dir_ / "cube.obj", Cube_Obj());
  tag_OBJECT_DATA* m = Open_Model(dir_ / "cube.obj");
  TSmallMainWindow small(*main_);
  main_->SetHorzScrollPosition(0);
  main_->SetVertScrollPosition(0);
  Pump_Window_Loop(0.2);
  auto position = [&] { return std::make_pair(main_->HorzScrollBar().Position, main_->VertScrollBar().Position); };
  for (bool userScrolls : {false, true}) {
    SCOPED_TRACE(userScrolls ? "scrolled by the user meanwhile" : "left as the page put it");
    ASSERT_TRUE(Menu_By_Hand(hand_, "TriangleDelete"));
    ASSERT_TRUE(Run_Until([&] { return m->triangleToolMode != 0; }));
    Pump_Window_Loop(0.3);
    const auto scrolled = position();
    ASSERT_NE(scrolled, std::make_pair(0, 0)) << "the page did not scroll the window";
    if (userScrolls) {
      main_->SetVertScrollPosition(scrolled.second - 10);
      Pump_Window_Loop(0.1);
    }
    const auto left = position();
    auto* page = LayerEditDlg ? dynamic_cast<TForm*>(LayerEditDlg->Form()) : nullptr;
    ASSERT_NE(page, nullptr);
    Click_Control(page->Find<TControl>("TriDeleteCancel"));
    ASSERT_TRUE(Run_Until([&] { return m->triangleToolMode == 0; }));
    Pump_Window_Loop(0.3);
    EXPECT_EQ(position(), userScrolls ? left : std::make_pair(0, 0));
    main_->SetHorzScrollPosition(0);
    main_->SetVertScrollPosition(0);
    Pump_Window_Loop(0.1);
  }
}

// The wheel scrolls the layer list under the pointer, and over the bars of
// the small window, which scrolls, the window; over the view it zooms.
TEST_F(PointerCheck, TheWheelScrollsTheListOrTheWindowUnderThePointer) {
  std::string obj;
  for (int i = 0; i < 60; ++i) {
    const std::string z = std::to_string(i);
    obj += "v 0 0 " + z + "\nv 1 0 " + z + "\nv 0 1 " + z + "\nusemtl L" + z + "\nf " + std::to_string(3 * i + 1) +
           " " + std::to_string(3 * i + 2) + " " + std::to_string(3 * i + 3) + "\n";
  }
  Write_File(dir_ / "layers.obj", obj);
  tag_OBJECT_DATA* m = Open_Model(dir_ / "layers.obj");
  ASSERT_NE(m->layerTreeDlg, nullptr);
  auto* tree = dynamic_cast<TForm*>(m->layerTreeDlg->Form());
  auto* list = tree ? tree->Find<TListView>("LayersList") : nullptr;
  ASSERT_NE(list, nullptr);
  ASSERT_GT(list->Items()->Count(), 40);
  auto wheel = [&](TControl* over, int x, int y, xtest::Button way, int steps) {
    int sx = 0, sy = 0;
    if (!vclview::ScreenPoint(over, x, y, sx, sy)) return false;
    hand_.MoveTo(sx, sy);
    Pump_Window_Loop(0.05);
    for (int i = 0; i < steps; ++i) {
      hand_.Press(way);
      hand_.Release(way);
      Pump_Window_Loop(0.05);
    }
    Pump_Window_Loop(0.2);
    return true;
  };
  // The list, at the window's full size.
  ASSERT_EQ(vclview::ListTopRow(list), 0);
  ASSERT_TRUE(wheel(list, list->Width() / 2, 40, xtest::kWheelDown, 3));
  EXPECT_GT(vclview::ListTopRow(list), 0) << "the wheel did not scroll the layer list";
  ASSERT_TRUE(wheel(list, list->Width() / 2, 40, xtest::kWheelUp, 6));
  EXPECT_EQ(vclview::ListTopRow(list), 0);

  TSmallMainWindow small(*main_);
  ASSERT_GT(main_->VertScrollBar().Range, 0) << "the small window does not scroll";
  main_->SetVertScrollPosition(0);
  Pump_Window_Loop(0.2);
  // Over the toolbar below the menu, which no wheel scrolls itself.
  ASSERT_TRUE(wheel(main_, 6, TForm::kMenuBarHeight + 6, xtest::kWheelDown, 2));
  EXPECT_GT(main_->VertScrollBar().Position, 0) << "the wheel did not scroll the window";
  const int scrolled = main_->VertScrollBar().Position;
  // Over the view the wheel zooms and the window stays.
  const double distance = m->currentCamera->cameraDistance;
  TControl* view = main_->OglPanel();
  ASSERT_TRUE(wheel(view, view->Width() / 2, view->Height() / 2, xtest::kWheelDown, 1));
  EXPECT_EQ(main_->VertScrollBar().Position, scrolled);
  EXPECT_NE(m->currentCamera->cameraDistance, distance) << "the wheel over the view did not zoom";
}

// A resize drew the whole model three times, seconds each for a traced
// photograph: the view's window was left damaged by its resize and the
// server's expose for it came after the frame at the new size. Maximised
// and back by a double click on its title bar, the window draws one frame
// per change of the view's size, and that frame fills the view at its new
// size.
TEST_F(PointerCheck, ResizeDrawsTheViewOnceAtItsNewSize) {
  Write_File(dir_ / "cube.obj", Cube_Obj());
  Open_Model(dir_ / "cube.obj");
  const int left = main_->Left(), top = main_->Top(), width = main_->Width(), height = main_->Height();
  const TRect frame = Screen->FrameExtents();
  int sizeChanges = 0;
  const TNotifyEvent resized = main_->OnResize;
  main_->OnResize = [&](TObject* sender) {
    const int w = vexa->View().viewAreaWidth, h = vexa->View().viewAreaHeight;
    resized(sender);
    sizeChanges += w != vexa->View().viewAreaWidth || h != vexa->View().viewAreaHeight;
  };
  Pump_Window_Loop(0.5);  // what the read asked to be drawn is drawn
  for (TWindowState state : {wsMaximized, wsNormal}) {
    const std::string step = state == wsMaximized ? "maximised" : "back from maximised";
    int x, y, w, h;
    ASSERT_TRUE(vclview::WindowRect(main_, x, y, w, h));
    const int wasWidth = vexa->View().viewAreaWidth;
    sizeChanges = ui_->redraws = 0;
    hand_.MoveTo(x + w / 2, y - frame.Top / 2);
    for (int i = 0; i < 2; ++i) hand_.Press(xtest::kLeft), hand_.Release(xtest::kLeft);
    Run_Until([&] { return main_->WindowState() == state && vexa->View().viewAreaWidth != wasWidth; });
    Pump_Window_Loop(0.6);  // the server's exposes after the resize come in
    ASSERT_GE(sizeChanges, 1) << step << ": the view kept its size";
    EXPECT_EQ(ui_->redraws, sizeChanges) << step;
    TMyOglPanel* panel = main_->OglPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Width(), vexa->View().viewAreaWidth) << step;
    EXPECT_EQ(panel->Height(), vexa->View().viewAreaHeight) << step;
    // The frame reaches the view's far corner: background there as at the
    // near one (the cube sits in the middle, the axes at the lower left).
    const TShownView shown = Shown_View();
    const unsigned char* near = shown.At(3, 3);
    const unsigned char* far = shown.At(vexa->View().viewAreaWidth - 4, vexa->View().viewAreaHeight - 4);
    ASSERT_TRUE(near && far) << step;
    EXPECT_TRUE(std::equal(near, near + 3, far)) << step << ": the view was not drawn out to its new size";
  }
  main_->OnResize = resized;
  main_->SetWindowState(wsNormal);
  main_->SetBounds(left, top, width, height);
  Pump_Window_Loop(0.3);
}

}  // namespace
