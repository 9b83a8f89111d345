// Viewpoint scene output: the scene file and the ".obj" file of each
// instance, flat, along the layer tree and as one object, with the options
// back after the write and failures of the objects reported.
#include <cstring>
#include <filesystem>
#include <string>

#include "formats/animation/rwmtx.h"
#include "io/iotypes.h"
#include "layers/layertree.h"
#include "tools/convert.h"
#include "writer_checks.h"

namespace {
class ViewpointTest : public XglTest {
 protected:
  void SetUp() override {
    XglTest::SetUp();
    core->quietMode = 1;
    for (double& s : core->outputScale) s = 1;
    core->outputType = kOutViewpoint;
    core->exportFileKind = kKindViewpoint;
  }
  std::string Save(const std::string& name) {
    const std::string path = (dir / name).string();
    rwmtx->Write_MTX_File(path.c_str(), core->currentModel->firstDXF);
    return Slurp(path);
  }
  bool Exists(const std::string& name) { return std::filesystem::exists(dir / name); }
};
}  // namespace

TEST_F(ViewpointTest, FlatSceneNamesEachInstanceAndWritesItsObject) {
  Read("<WORLD>" + Object("Body", 0) + Object("Arm", 1) + "</WORLD>");
  my_strcpy(core->exportAuthorName, sizeof core->exportAuthorName, "A&B -- <x>-");
  const std::string text = Save("scene.mtx");
  EXPECT_EQ(core->errorCount, 0);
  EXPECT_EQ(Check_Xml(text), "") << text;
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\"?>\r\n", 0), 0u);
  for (const char* name : {"scene-Body", "scene-Arm"}) {
    const std::string n(name);
    EXPECT_NE(text.find("\t<MTSInstance Name=\"" + n + "\" >\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("<MTSTimeElem Type=\"ObjectLoader\"  On=\"1\"  Path=\"" + n + ".obj\" >"), std::string::npos);
    EXPECT_NE(text.find("<Target Name=\"MTSInstance." + n + "\" />"), std::string::npos);
    ASSERT_TRUE(Exists(n + ".obj")) << n;
  }
  EXPECT_EQ(Count(text, "<Position x=\"0\"  y=\"0\"  z=\"0\" />"), 2) << text;
  // Each file holds its own layer only.
  const std::string arm = Slurp((dir / "scene-Arm.obj").string());
  EXPECT_EQ(Count(arm, "\nv "), 3) << arm;
  // The scene's save, not the objects', is the work area's file; the
  // dispatch state is as the scene left it.
  EXPECT_EQ(std::string(core->currentModel->saveName), (dir / "scene.mtx").string());
  EXPECT_EQ(core->outputType, kOutViewpoint);
  EXPECT_EQ(core->companionSave, 0);
  EXPECT_EQ(core->unattendedRun, 0);
}

TEST_F(ViewpointTest, OneLayerOrOneObjectTakesTheSceneName) {
  Read("<WORLD>" + Object("Body", 0) + Object("Arm", 1) + "</WORLD>");
  core->hierarchyOutput = 1;
  for (int oneObject : {0, 1}) {
    SCOPED_TRACE(oneObject);
    core->oneObject = oneObject;
    Layer("Arm")->display = oneObject;
    const std::string text = Save("one.mtx");
    EXPECT_EQ(core->errorCount, 0);
    EXPECT_EQ(Count(text, "<MTSInstance Name=\"one\" >"), 1) << text;
    EXPECT_EQ(Count(text, "Path=\"one.obj\""), 1);
    const std::string obj = Slurp((dir / "one.obj").string());
    EXPECT_EQ(Count(obj, "\nv "), oneObject ? 6 : 3);
    EXPECT_EQ(core->hierarchyOutput, 1);
  }
}

TEST_F(ViewpointTest, HierarchyNestsInstancesFromPivots) {
  Read("<WORLD>" + Object("hip", 0) + Object("mid", 1) + Object("leaf", 2) + "</WORLD>");
  Chain_Hip_Mid_Leaf(*core, Layer("hip"), Layer("mid"), Layer("leaf"));
  core->hierarchyOutput = 1;
  const double centre[3] = {0.5, -0.5, 0.25};
  std::memcpy(core->currentModel->drawingCentre, centre, sizeof centre);
  std::string text = Save("tree.mtx");
  EXPECT_EQ(core->errorCount, 0);
  EXPECT_EQ(Check_Xml(text), "") << text;
  EXPECT_EQ(std::memcmp(core->currentModel->drawingCentre, centre, sizeof centre), 0);
  // The layer that is off keeps an empty instance round its child; the
  // leaf is placed from the hip's pivot, (x, z, y).
  const size_t h = text.find("\t<MTSInstance Name=\"tree-hip\" >");
  const size_t m = text.find("\t\t<MTSInstance Name=\"tree-mid\" >\r\n\t\t\t<MTSInstance Name=\"tree-leaf\" >");
  ASSERT_TRUE(h != std::string::npos && m != std::string::npos && h < m) << text;
  EXPECT_NE(text.find("<Position x=\"3.0\"  y=\"6.0\"  z=\"3.0\" />", m), std::string::npos) << text;
  EXPECT_FALSE(Exists("tree-mid.obj"));
  // The leaf's corners are written from its own pivot.
  EXPECT_NE(Slurp((dir / "tree-leaf.obj").string()).find("v -4.0 -5.0 -7.0"), std::string::npos)
      << Slurp((dir / "tree-leaf.obj").string());
  core->noIndent = 1;
  text = Save("tree.mtx");
  EXPECT_EQ(text.find("\n\t"), std::string::npos);
}

TEST_F(ViewpointTest, CameraAndMaterialValues) {
  Read("<WORLD>" + Object("a", 0) + "</WORLD>");
  tag_OBJECT_DATA* m = core->currentModel;
  const double lo[3] = {0, 0, 0}, hi[3] = {2, 10, 4};
  std::memcpy(m->modelMin, lo, sizeof lo);
  std::memcpy(m->modelMax, hi, sizeof hi);
  std::memset(m->drawingCentre, 0, sizeof m->drawingCentre);
  core->doubleSidedOut = 0;
  for (auto [crease, degrees] : {std::pair<float, const char*>{-1.0f, "\"0\""}, {4.0f, "\"180.0\""}}) {
    Layer("a")->origLD.creaseAngle = crease;
    const std::string text = Save("cam.mtx");
    EXPECT_NE(text.find("<MTSCamera OrbitDist=\"15.0\" >"), std::string::npos) << text;
    EXPECT_NE(text.find(std::string("BackFaceCull=\"1\"  CreaseAngle=") + degrees), std::string::npos) << text;
  }
}

TEST_F(ViewpointTest, ConvertsThroughTheDispatchAndReportsAFailedObject) {
  const std::string in = Write("two.xgl", "<WORLD>" + Object("Body", 0) + Object("Arm", 1) + "</WORLD>");
  std::string totals, error;
  const std::string out = (dir / "house.mtx").string();
  EXPECT_EQ(Vexa_Convert(*core, in.c_str(), out.c_str(), kOutViewpoint, &totals, &error), 0) << error;
  EXPECT_TRUE(Exists("house.mtx") && Exists("house-Body.obj") && Exists("house-Arm.obj"));
  // An object file that cannot be written fails the save of the scene.
  std::filesystem::create_directory(dir / "bad-Arm.obj");
  testing::internal::CaptureStderr();
  EXPECT_NE(Vexa_Convert(*core, in.c_str(), (dir / "bad.mtx").string().c_str(), kOutViewpoint, &totals, &error), 0);
  testing::internal::GetCapturedStderr();
}
