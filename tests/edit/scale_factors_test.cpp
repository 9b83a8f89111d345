// Scale factors that reach the model and the files whole: the output
// factors of the writers that carry normals, the Object page and Scale
// Group. Whatever the factors, a closed box keeps its outside out, its
// normals square to its faces, and its size is the factors' times. The
// other tools that move whole faces (group rotation, layer adjustments,
// mirrors, the object's rotation) keep them so as well.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "app/tool_commands_part.h"
#include "commands/commands_part.h"
#include "edit/edit_part.h"
#include "edit/forms/object_pages.h"
#include "edit/forms/vertex_pages.h"
#include "formats/kit/output_settings.h"
#include "geometry/flat_normal.h"
#include "geometry/geometry_part.h"
#include "io/iotypes.h"
#include "model/paged.h"
#include "platform/vcl/buttons.h"
#include "support/files.h"
#include "view/view_fixture.h"

namespace fs = std::filesystem;

namespace {
// A 2 x 3 x 4 box of quads and a tetrahedron with a slanted face beside it,
// a normal on every face: turned inside out when a negative factor mirrored
// their corners and kept their turn, the slanted normal off its face when
// the factors differ and it was written as it stood.
const char kMirroredBoxInsideOut[] =
    "v 0 0 0\nv 2 0 0\nv 2 3 0\nv 0 3 0\nv 0 0 4\nv 2 0 4\nv 2 3 4\nv 0 3 4\n"
    "vn 0 0 -1\nvn 0 0 1\nvn 0 -1 0\nvn 0 1 0\nvn -1 0 0\nvn 1 0 0\n"
    "usemtl box\n"
    "f 1//1 4//1 3//1 2//1\nf 5//2 6//2 7//2 8//2\nf 1//3 2//3 6//3 5//3\n"
    "f 3//4 4//4 8//4 7//4\nf 1//5 5//5 8//5 4//5\nf 2//6 3//6 7//6 6//6\n"
    "v 5 0 0\nv 6 0 0\nv 5 1 0\nv 5 0 1\n"
    "vn 0 0 -1\nvn 0 -1 0\nvn -1 0 0\nvn 0.57735027 0.57735027 0.57735027\n"
    "usemtl tetrahedron\n"
    "f 9//7 11//7 10//7\nf 9//8 10//8 12//8\nf 9//9 12//9 11//9\nf 10//10 11//10 12//10\n";

// The factors of every table below; a save refuses the last two, naming
// their axis. The Object page takes a 0 as 1 (its box then shows "1"), and
// Scale Group flattens the group with it; both refuse the factor that
// would take a coordinate past the largest number.
struct Factors {
  double f[3];
  const char* refusedAxis;
  bool flattens = false;  // the model narrower on an axis than a text writer's decimals show
};
const Factors kFactors[] = {
    {{1, 1, 10}, nullptr}, {{2, 3, 4}, nullptr}, {{-1, 1, 1}, nullptr}, {{1, 0, 1}, "Y"}, {{1e308, 1, 1}, "X"},
};
// An output factor that leaves the 25-unit model narrower than 6 decimals.
const Factors kFlatteningFactor = {{1e-9, 1, 1}, nullptr, true};
std::string Factor_Text(double f) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", f);
  return text;
}

// What a model measures: its box, its signed volume (faces' corners as the
// program turns them) and the largest angle between a corner normal and its
// face, over the chunks that carry normals.
struct Measure {
  double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
  double volume = 0, worstDegrees = 0;
  int normalFaces = 0;
};

Measure Measure_Model(const tag_OBJECT_DATA* m, const tag_DXF_DATA* only = nullptr) {
  Measure r;
  for (const tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
    if (only && c != only) continue;
    for (int i = 0; i < c->vertexCount; ++i) {
      const tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
      const double q[3] = {p->x, p->y, p->z};
      for (int k = 0; k < 3; ++k) r.lo[k] = std::fmin(r.lo[k], q[k]), r.hi[k] = std::fmax(r.hi[k], q[k]);
    }
    for (int i = 0; c->faces && i < c->faceCount; ++i) {
      const tag_CONNECT* f = Get_Connect(c->faces, i);
      double p[3][3];
      for (int k = 0; k < 3; ++k) {
        const tag_FVECTOR* v = Get_Vertex(c->vertexs, f->verts[k]);
        p[k][0] = v->x, p[k][1] = v->y, p[k][2] = v->z;
      }
      // (C - A) x (B - A) faces out, as the program's flat normals do.
      r.volume -= (p[0][0] * (p[1][1] * p[2][2] - p[1][2] * p[2][1]) - p[0][1] * (p[1][0] * p[2][2] - p[1][2] * p[2][0]) +
                   p[0][2] * (p[1][0] * p[2][1] - p[1][1] * p[2][0])) /
                  6;
      if (!c->hasNormals || !Has_Face_Extras(c->faces)) continue;
      float flat[3];
      Flat_Normal(p[0], p[1], p[2], flat);
      const tag_FACE_EXTRA x = Face_Extra(c->faces, i);
      ++r.normalFaces;
      for (int k = 0; k < 3; ++k) {
        const float* n = x.normals[k];
        const double len = std::sqrt(double(n[0]) * n[0] + double(n[1]) * n[1] + double(n[2]) * n[2]);
        const double dot = (n[0] * flat[0] + n[1] * flat[1] + n[2] * flat[2]) / (len > 0 ? len : 1);
        r.worstDegrees = std::fmax(r.worstDegrees, std::acos(std::fmin(1.0, std::fmax(-1.0, dot))) * 180 / M_PI);
      }
    }
  }
  return r;
}

class ScaleFactorsTest : public ViewTest {
 protected:
  void SetUp() override {
    Application->ResetForTests();
    ViewTest::SetUp();
    dir = Make_Scratch_Dir("scale_factors");
    fixture = (dir / "mirrored_box_inside_out.obj").string();
    ASSERT_TRUE(Write_File(fixture, kMirroredBoxInsideOut));
  }
  void TearDown() override {
    ViewTest::TearDown();
    Application->ResetForTests();
    Remove_Scratch_Dir(dir);
  }
  // The fixture in memory as a model whose every face carries normals, with
  // a view, as the pages find it.
  void Read_With_Normals() {
    Read(fixture);
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
      core->Geometry().Calculate_Flat_Normals(c);
      c->hasNormals = 1;
    }
    OpenView(64, 64);
  }
  void Type_Factors(TForm& page, const double f[3]) {
    const char* edits[3] = {"EditX", "EditY", "EditZ"};
    for (int a = 0; a < 3; ++a) page.Find<TEdit>(edits[a])->SetText(Factor_Text(f[a]).c_str());
  }
  void Read(const std::string& path) {
    std::string totals, error;
    ASSERT_EQ(Vexa_Convert(*core, path.c_str(), "-", 0, &totals, &error), 0) << error;
    m = core->currentModel;
  }
  fs::path dir;
  std::string fixture;
};

// Each writer that carries normals, read back by this program: the box is
// the factors' times the model's, the normals square to their faces and
// the volume's sign that of the model written with factors 1.
TEST_F(ScaleFactorsTest, OutputFactorsKeepBoxesClosedAndNormalsSquare) {
  struct Writer {
    int type;
    const char* ext;
    bool digits;  // writes coordinates as text with the vertex decimals
  } const writers[] = {{kOutObj, ".obj", true},         {kOutVrml2, ".wrl", true},       {kOutXgl, ".xgl", true},
                       {kOutCollada, ".dae", true},     {kOut3dmfAscii, ".3dmf", true}, {kOutLightWave2, ".lwo", false},
                       {kOutStlAscii, ".stl", true}};
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.ext);
    Read(fixture);
    const Measure before = Measure_Model(m);
    core->set.out.vertexNormalsOut = 1;
    std::string error;
    const std::string plain = (dir / ("plain" + std::string(w.ext))).string();
    ASSERT_EQ(Vexa_Save(*core, plain.c_str(), w.type, &error), 0) << error;
    Read(plain);
    const Measure base = Measure_Model(m);
    EXPECT_LT(base.worstDegrees, 1.0);
    std::vector<Factors> factors(std::begin(kFactors), std::end(kFactors));
    factors.push_back(kFlatteningFactor);
    for (const Factors& k : factors) {
      SCOPED_TRACE(std::to_string(k.f[0]) + " " + std::to_string(k.f[1]) + " " + std::to_string(k.f[2]));
      Read(fixture);
      core->set.out.vertexNormalsOut = 1;
      for (int a = 0; a < 3; ++a) core->outputScale[a] = k.f[a];
      const std::string out = (dir / ("scaled" + std::string(w.ext))).string();
      fs::remove(out);
      testing::internal::CaptureStderr();
      const int failed = Vexa_Save(*core, out.c_str(), w.type, &error);
      const std::string said = testing::internal::GetCapturedStderr();
      for (double& f : core->outputScale) f = 1;
      // A factor of 1e-9 wrote every x of a text file as 0 without a word.
      const bool flat = said.find("it was written flat there") != std::string::npos;
      EXPECT_EQ(flat, k.flattens && w.digits) << said;
      if (k.flattens) continue;
      if (k.refusedAxis) {
        EXPECT_NE(failed, 0);
        EXPECT_NE(error.find(std::string("factor for ") + k.refusedAxis), std::string::npos) << error;
        EXPECT_FALSE(fs::exists(out));
        continue;
      }
      ASSERT_EQ(failed, 0) << error;
      Read(out);
      const Measure got = Measure_Model(m);
      for (int a = 0; a < 3; ++a) {
        const double lo = std::fmin(before.lo[a] * k.f[a], before.hi[a] * k.f[a]);
        const double hi = std::fmax(before.lo[a] * k.f[a], before.hi[a] * k.f[a]);
        EXPECT_NEAR(got.lo[a], lo, 1e-4) << a;
        EXPECT_NEAR(got.hi[a], hi, 1e-4) << a;
      }
      EXPECT_NEAR(got.volume, base.volume * std::fabs(k.f[0] * k.f[1] * k.f[2]), 1e-3 * std::fabs(got.volume));
      EXPECT_LT(got.worstDegrees, 1.0);
      EXPECT_EQ(got.normalFaces, base.normalFaces);
    }
  }
}

// A cube whose corner normals point out from its centre, unlike its faces'
// (the box's normals are its faces' and are not kept by the read): scaled
// by f, a normal along p turns to p / f^2. With factors far apart (1e308
// beside 1) the slanted normals squared to nothing and were written as
// they stood.
const char kSmoothCubeFarFactors[] =
    "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\nv -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\n"
    "vn -0.57735027 -0.57735027 -0.57735027\nvn 0.57735027 -0.57735027 -0.57735027\n"
    "vn 0.57735027 0.57735027 -0.57735027\nvn -0.57735027 0.57735027 -0.57735027\n"
    "vn -0.57735027 -0.57735027 0.57735027\nvn 0.57735027 -0.57735027 0.57735027\n"
    "vn 0.57735027 0.57735027 0.57735027\nvn -0.57735027 0.57735027 0.57735027\nusemtl ball\n"
    "f 1//1 4//4 3//3\nf 1//1 3//3 2//2\nf 5//5 6//6 7//7\nf 5//5 7//7 8//8\n"
    "f 1//1 2//2 6//6\nf 1//1 6//6 5//5\nf 3//3 4//4 8//8\nf 3//3 8//8 7//7\n"
    "f 1//1 5//5 8//8\nf 1//1 8//8 4//4\nf 2//2 3//3 7//7\nf 2//2 7//7 6//6\n";

TEST_F(ScaleFactorsTest, OutputFactorsTurnSmoothNormalsAsTheSurface) {
  const std::string ball = (dir / "smooth_cube.obj").string();
  ASSERT_TRUE(Write_File(ball, kSmoothCubeFarFactors));
  const struct {
    int type;
    const char* ext;
    double f[3];
  } saves[] = {{kOutObj, ".obj", {1, 1, 10}},         {kOutObj, ".obj", {-2, 3, 4}},
               {kOutObj, ".obj", {1e308, 1, 1}},      {kOutVrml2, ".wrl", {1, 1, 10}},
               {kOutVrml2, ".wrl", {-1, 1, 1}},       {kOutXgl, ".xgl", {2, 3, 4}},
               {kOutCollada, ".dae", {1, -1, 10}}};
  for (const auto& w : saves) {
    SCOPED_TRACE(std::string(w.ext) + " " + Factor_Text(w.f[0]) + " " + Factor_Text(w.f[1]) + " " + Factor_Text(w.f[2]));
    Read(ball);
    core->set.out.vertexNormalsOut = 1;
    for (int a = 0; a < 3; ++a) core->outputScale[a] = w.f[a];
    const std::string out = (dir / ("smooth" + std::string(w.ext))).string();
    std::string error;
    const int failed = Vexa_Save(*core, out.c_str(), w.type, &error);
    for (double& f : core->outputScale) f = 1;
    ASSERT_EQ(failed, 0) << error;
    Read(out);
    int corners = 0;
    double worst = 0;
    for (const tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
      if (!c->hasNormals || !Has_Face_Extras(c->faces)) continue;
      for (int i = 0; i < c->faceCount; ++i) {
        const tag_CONNECT* face = Get_Connect(c->faces, i);
        const tag_FACE_EXTRA x = Face_Extra(c->faces, i);
        for (int k = 0; k < 3; ++k) {
          const tag_FVECTOR* p = Get_Vertex(c->vertexs, face->verts[k]);
          // p / f^2 as (p / f) / f, over its largest part: no factor squares past the range.
          double e[3] = {p->x / w.f[0] / w.f[0], p->y / w.f[1] / w.f[1], p->z / w.f[2] / w.f[2]};
          const double top = std::fmax(std::fabs(e[0]), std::fmax(std::fabs(e[1]), std::fabs(e[2])));
          const float* n = x.normals[k];
          double dot = 0, len = 0, nlen = 0;
          for (int a = 0; a < 3; ++a) dot += e[a] / top * n[a], len += e[a] / top * (e[a] / top), nlen += n[a] * n[a];
          worst = std::fmax(worst, std::acos(std::fmin(1.0, std::fmax(-1.0, dot / std::sqrt(len * nlen)))) * 180 / M_PI);
          ++corners;
        }
      }
    }
    EXPECT_EQ(corners, 36) << "every corner's normal read back";
    EXPECT_LT(worst, 1.0);
  }
}

// The Object page's Scale over the whole model: the factors' box about the
// origin, the normals square, the outside out.
TEST_F(ScaleFactorsTest, ObjectPageScaleKeepsBoxesClosedAndNormalsSquare) {
  for (const Factors& k : kFactors) {
    SCOPED_TRACE(Factor_Text(k.f[0]) + " " + Factor_Text(k.f[1]) + " " + Factor_Text(k.f[2]));
    Read_With_Normals();
    const Measure before = Measure_Model(m);
    ui.messages.clear();
    TObjectDialog page(nullptr);
    Type_Factors(page, k.f);
    page.Find<TSpeedButton>("DoScale")->Click();
    const Measure got = Measure_Model(m);
    // A factor of 0 is named by its box, one the model cannot take by the scale.
    const bool refused = k.refusedAxis != nullptr;
    EXPECT_EQ(!ui.messages.empty(), refused);
    if (refused) {
      const std::string said = ui.messages.back().text;
      EXPECT_TRUE(said.find(std::string("factor for ") + k.refusedAxis) != std::string::npos ||
                  said.find(std::string("The value for ") + k.refusedAxis + " (\"0\")") != std::string::npos)
          << said;
    }
    double f[3];
    for (int a = 0; a < 3; ++a) f[a] = refused ? 1.0 : k.f[a];
    for (int a = 0; a < 3; ++a) {
      EXPECT_NEAR(got.lo[a], std::fmin(before.lo[a] * f[a], before.hi[a] * f[a]), 1e-9) << a;
      EXPECT_NEAR(got.hi[a], std::fmax(before.lo[a] * f[a], before.hi[a] * f[a]), 1e-9) << a;
    }
    EXPECT_NEAR(got.volume, before.volume * std::fabs(f[0] * f[1] * f[2]), 1e-9 * std::fabs(got.volume));
    EXPECT_LT(got.worstDegrees, 1.0);
    if (k.f[1] == 0) {
      EXPECT_EQ(page.Find<TEdit>("EditY")->Text().str(), "0") << "kept as typed";
    }
  }
}

// Scale Group over the whole box, about its first vertex: the group's box,
// normals and turn as the Object page's; a 0 flattens the group.
TEST_F(ScaleFactorsTest, ScaleGroupKeepsTheGroupClosedAndNormalsSquare) {
  for (const Factors& k : kFactors) {
    SCOPED_TRACE(Factor_Text(k.f[0]) + " " + Factor_Text(k.f[1]) + " " + Factor_Text(k.f[2]));
    Read_With_Normals();
    tag_DXF_DATA* box = m->firstDXF;
    while (box && std::strcmp(box->layer->name, "box") != 0) box = box->next;
    ASSERT_TRUE(box);
    core->ToolCommands().Start_Edit_Vertices(10);
    m->editLayer = box->layer;
    m->pickTool = 1;
    ASSERT_EQ(core->Edit().Set_First_Find_Vertex(box, 0, Get_Vertex(box->vertexs, 0)), 1);
    core->Commands().Cm_Edit_Pick_All_Vertices();
    core->AreaUi().scaleGroupOn = 1;
    for (double& f : core->AreaUi().groupScaleFactors) f = 1.0;
    core->Edit().Save_Verts_To_PointMarkers();
    const tag_FVECTOR* p0 = Get_Vertex(box->vertexs, 0);
    const double c[3] = {p0->x, p0->y, p0->z};
    const Measure before = Measure_Model(m, box);
    ui.messages.clear();
    TScaleDialog page(nullptr);
    Type_Factors(page, k.f);
    page.SetSizesClick();
    core->Edit().Scale_Verts_DoOkay();
    page.DoLeaveForm();
    const Measure got = Measure_Model(m, box);
    const bool refused = k.refusedAxis && k.f[1] != 0;
    EXPECT_EQ(!ui.messages.empty(), refused);
    if (refused) {
      EXPECT_NE(ui.messages.back().text.find(std::string("factor for ") + k.refusedAxis), std::string::npos);
    }
    double f[3];
    for (int a = 0; a < 3; ++a) f[a] = refused ? 1.0 : k.f[a];
    for (int a = 0; a < 3; ++a) {
      const double lo = c[a] + (before.lo[a] - c[a]) * f[a], hi = c[a] + (before.hi[a] - c[a]) * f[a];
      EXPECT_NEAR(got.lo[a], std::fmin(lo, hi), 1e-9) << a;
      EXPECT_NEAR(got.hi[a], std::fmax(lo, hi), 1e-9) << a;
    }
    EXPECT_NEAR(got.volume, before.volume * std::fabs(f[0] * f[1] * f[2]), 1e-9 * std::fabs(before.volume));
    if (f[0] * f[1] * f[2] != 0) {
      EXPECT_LT(got.worstDegrees, 1.0);
    }
    core->ToolCommands().Stop_Edit_Vertices(0);
  }
}

// Every face's corner order and normals, to see that a tool put them back.
std::vector<float> Face_Corners(const tag_OBJECT_DATA* m) {
  std::vector<float> out;
  for (const tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
    for (int i = 0; c->faces && i < c->faceCount; ++i) {
      const tag_CONNECT* f = Get_Connect(c->faces, i);
      for (int k = 0; k < 3; ++k) out.push_back(float(f->verts[k]));
      if (!Has_Face_Extras(c->faces)) continue;
      const tag_FACE_EXTRA x = Face_Extra(c->faces, i);
      for (const auto& n : x.normals) out.insert(out.end(), n, n + 3);
    }
  return out;
}

// Each tool that moves the box's faces whole, then the box saved as OBJ
// with its normals and read back: the normals square to their faces and the
// volume's sign kept (its size the tool's determinant times); a cancelled
// or undone tool leaves every corner, normal and position as it was.
TEST_F(ScaleFactorsTest, FaceMovingToolsKeepNormalsSquareAndTheOutsideOut) {
  tag_DXF_DATA* box = nullptr;
  auto pickBox = [&] {
    core->ToolCommands().Start_Edit_Vertices(10);
    m->editLayer = box->layer;
    m->pickTool = 1;
    ASSERT_EQ(core->Edit().Set_First_Find_Vertex(box, 0, Get_Vertex(box->vertexs, 0)), 1);
    core->Commands().Cm_Edit_Pick_All_Vertices();
  };
  enum Ending { kOkay, kCancel, kUndoAll };
  auto rotateGroup = [&](Ending end) {
    pickBox();
    core->Commands().Cm_Edit_Rotate_Group(1);
    ASSERT_TRUE(core->AreaUi().rotateGroupOn);
    TRotateDialog page(nullptr);
    const char* edits[3] = {"EditX", "EditY", "EditZ"};
    const char* angles[3] = {"30", "-20", "45"};
    for (int a = 0; a < 3; ++a) page.Find<TEdit>(edits[a])->SetText(angles[a]);
    page.SetAnglesClick();
    if (end == kCancel)
      core->Edit().Rotate_Verts_DoCancel();
    else
      core->Edit().Rotate_Verts_DoOkay();
    core->Edit().Rotate_Verts_DoLeave();
    if (end == kUndoAll) core->Commands().Cm_Undo_Vertices_On_All_Layers();
    core->ToolCommands().Stop_Edit_Vertices(0);
  };
  auto adjustLayer = [&](std::array<double, 3> turn, std::array<double, 3> scale, bool okay) {
    core->Commands().Cm_Tools_Adjust_Layers_Start();
    ASSERT_EQ(m->toolMode, 1);
    for (int a = 0; a < 3; ++a) {
      box->layer->adjustRotate[a] = -turn[size_t(a)];
      box->layer->layerScale[a] = scale[size_t(a)];
      box->layer->adjustOffset[a] = 1.5;
    }
    core->Edit().Adjust_Layers_Okay(0);
    if (okay)
      core->Commands().Cm_Tools_Adjust_Layers_Okay();
    else
      core->Commands().Cm_Tools_Adjust_Layers_Cancel();
  };
  struct Tool {
    const char* what;
    std::function<void()> run;
    double volumeTimes;  // 0: cancelled or undone, every corner as it was
  } const tools[] = {
      {"Rotate Group", [&] { rotateGroup(kOkay); }, 1},
      {"Rotate Group cancelled", [&] { rotateGroup(kCancel); }, 0},
      {"Rotate Group undone", [&] { rotateGroup(kUndoAll); }, 0},
      {"layer turned", [&] { adjustLayer({30, -20, 45}, {1, 1, 1}, true); }, 1},
      {"layer scaled 2 3 4", [&] { adjustLayer({0, 0, 0}, {2, 3, 4}, true); }, 24},
      {"layer scaled -1 1 1", [&] { adjustLayer({0, 0, 0}, {-1, 1, 1}, true); }, 1},
      {"layer scaled 1 1 10 and turned", [&] { adjustLayer({30, 0, 45}, {1, 1, 10}, true); }, 10},
      {"layer scaled -2 1 1 and turned", [&] { adjustLayer({0, 60, 0}, {-2, 1, 1}, true); }, 2},
      {"layer adjustment cancelled", [&] { adjustLayer({30, 0, 45}, {-1, 2, 3}, false); }, 0},
      {"Mirror Image X of the edited layer",
       [&] {
         pickBox();
         core->Commands().Cm_Edit_Mirror_Image_Flip_X();
         core->ToolCommands().Stop_Edit_Vertices(0);
       },
       1},
      {"Mirror Image X undone for the marked vertices",
       [&] {
         pickBox();
         core->Commands().Cm_Edit_Mirror_Image_Flip_X();
         core->Commands().Cm_Undo_Selected_Vertices();
         core->ToolCommands().Stop_Edit_Vertices(0);
       },
       0},
      {"object mirrored in Y", [&] { core->Edit().Object_DoFlip(1); }, 1},
      {"object turned about X", [&] { core->Edit().Object_DoRotation(0, 0.6, 0); }, 1},
  };
  Read_With_Normals();
  core->set.out.vertexNormalsOut = 1;
  std::string error;
  const std::string plain = (dir / "plain.obj").string(), out = (dir / "moved.obj").string();
  ASSERT_EQ(Vexa_Save(*core, plain.c_str(), kOutObj, &error), 0) << error;
  Read(plain);
  const Measure base = Measure_Model(m);
  ASSERT_LT(base.worstDegrees, 1.0);
  ASSERT_GT(base.volume, 0);
  for (const Tool& t : tools) {
    SCOPED_TRACE(t.what);
    Read_With_Normals();
    for (box = m->firstDXF; box && std::strcmp(box->layer->name, "box") != 0;) box = box->next;
    ASSERT_TRUE(box);
    const std::vector<float> before = Face_Corners(m);
    const Measure placed = Measure_Model(m);
    t.run();
    if (t.volumeTimes == 0) {
      EXPECT_EQ(Face_Corners(m), before);
      const Measure got = Measure_Model(m);
      for (int a = 0; a < 3; ++a) {
        EXPECT_EQ(got.lo[a], placed.lo[a]) << a;
        EXPECT_EQ(got.hi[a], placed.hi[a]) << a;
      }
      continue;
    }
    core->set.out.vertexNormalsOut = 1;
    ASSERT_EQ(Vexa_Save(*core, out.c_str(), kOutObj, &error), 0) << error;
    Read(out);
    const Measure got = Measure_Model(m);
    const double expected = base.volume + (t.volumeTimes - 1) * 24;  // the box is 24 of it
    EXPECT_NEAR(got.volume, expected, 1e-3 * expected);
    EXPECT_LT(got.worstDegrees, 1.0);
    EXPECT_EQ(got.normalFaces, base.normalFaces);
  }
}

// A negative input scale mirrors the model through the origin as it is
// read; it came in inside out. Its size is the factor's times, its volume
// keeps its sign.
TEST_F(ScaleFactorsTest, NegativeInputScaleKeepsTheOutsideOut) {
  Read(fixture);
  const Measure plain = Measure_Model(m);
  ASSERT_GT(plain.volume, 0);
  for (double factor : {-1.0, -2.0}) {
    SCOPED_TRACE(factor);
    core->inputScale = factor;
    Read(fixture);
    core->inputScale = 1;
    const Measure got = Measure_Model(m);
    EXPECT_NEAR(got.lo[0], plain.hi[0] * factor, 1e-9);
    EXPECT_NEAR(got.volume, plain.volume * std::fabs(factor * factor * factor), 1e-9 * std::fabs(got.volume));
    EXPECT_LT(got.worstDegrees, 1.0);
  }
}
}  // namespace
