// The pointer checks of the mesh tools and of the values a user types,
// each saved and read back from the file.

#include <gtest/gtest.h>

#include "pointer_check.h"

namespace pointer_check {
namespace {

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

}  // namespace
}  // namespace pointer_check
