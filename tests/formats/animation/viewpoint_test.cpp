// Viewpoint scene output: the scene file and the ".obj" file of each
// instance, flat, along the layer tree and as one object, with the options
// back after the write and failures of the objects reported.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "app/dialog_globals.h"
#include "app/picture_part.h"
#include "avatars/avatars_part.h"
#include "formats/animation/animation_settings.h"
#include "formats/animation/rwmtx.h"
#include "formats/kit/output_settings.h"
#include "geometry/geometry_part.h"
#include "io/iotypes.h"
#include "layers/layertree.h"
#include "model/layer_chains.h"
#include "ui/my_bitmap.h"
#include "support/pixel_picture.h"
#include "ui/wrappers.h"
#include "writer_checks.h"

namespace {
class ViewpointTest : public XglTest {
 protected:
  void SetUp() override {
    XglTest::SetUp();
    core->quietMode = 1;
    for (double& s : core->outputScale) s = 1;
    core->set.out.outputType = kOutViewpoint;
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
  EXPECT_EQ(core->set.out.outputType, kOutViewpoint);
  EXPECT_EQ(core->companionSave, 0);
  EXPECT_EQ(core->unattendedRun, 0);
}

TEST_F(ViewpointTest, OneLayerOrOneObjectTakesTheSceneName) {
  Read("<WORLD>" + Object("Body", 0) + Object("Arm", 1) + "</WORLD>");
  core->set.out.hierarchyOutput = 1;
  for (int oneObject : {0, 1}) {
    SCOPED_TRACE(oneObject);
    core->set.out.oneObject = oneObject;
    Layer("Arm")->display = oneObject;
    const std::string text = Save("one.mtx");
    EXPECT_EQ(core->errorCount, 0);
    EXPECT_EQ(Count(text, "<MTSInstance Name=\"one\" >"), 1) << text;
    EXPECT_EQ(Count(text, "Path=\"one.obj\""), 1);
    const std::string obj = Slurp((dir / "one.obj").string());
    EXPECT_EQ(Count(obj, "\nv "), oneObject ? 6 : 3);
    EXPECT_EQ(core->set.out.hierarchyOutput, 1);
  }
}

TEST_F(ViewpointTest, HierarchyNestsInstancesFromPivots) {
  Read("<WORLD>" + Object("hip", 0) + Object("mid", 1) + Object("leaf", 2) + "</WORLD>");
  Chain_Hip_Mid_Leaf(*core, Layer("hip"), Layer("mid"), Layer("leaf"));
  core->set.out.hierarchyOutput = 1;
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
  EXPECT_NE(Slurp((dir / "tree-leaf.obj").string()).find("v -4.0 -7.0 -5.0"), std::string::npos)
      << Slurp((dir / "tree-leaf.obj").string());
  core->set.out.noIndent = 1;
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
  core->set.out.doubleSidedOut = 0;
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
  // An object file that cannot be written fails the save of the scene (the
  // scene's earlier version names it, so the save takes that name).
  std::filesystem::create_directory(dir / "bad-Arm.obj");
  Write("bad.mtx", "<MTSTimeElem Type=\"ObjectLoader\"  On=\"1\"  Path=\"bad-Arm.obj\" >\r\n");
  testing::internal::CaptureStderr();
  EXPECT_NE(Vexa_Convert(*core, in.c_str(), (dir / "bad.mtx").string().c_str(), kOutViewpoint, &totals, &error), 0);
  testing::internal::GetCapturedStderr();
}

// Each part is saved from its layer alone: its own chunks, and the name the
// scene numbered it by where two layers' output names fall alike; the model
// is whole again afterwards.
TEST_F(ViewpointTest, EachPartIsSavedFromItsLayerAloneAndTheModelStaysWhole) {
  Read("<WORLD>" + Object("Arm", 0) + Object("Leg", 1) + Object("Arm", 2) + Object("arm_", 3) + Object("Hidden", 4) +
       "</WORLD>");
  tag_OBJECT_DATA* m = core->currentModel;
  Layer("Hidden")->display = 0;
  const std::vector<tag_DXF_DATA*> chunks = Chunks();
  auto layers = [&] {
    std::string names;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) names += std::string(l->name) + char('0' + l->display) + " ";
    return names;
  };
  const std::string before = layers();
  const std::string scene = Save("scene.mtx");
  struct Part {
    const char* layer;
    int points;
  } parts[] = {{"Arm", 6}, {"Leg", 3}, {"arm_", 3}};
  for (const Part& p : parts) {
    const std::string name = Layer(p.layer)->outName;
    SCOPED_TRACE(name);
    EXPECT_NE(scene.find("Path=\"scene-" + name + ".obj\""), std::string::npos) << scene;
    const std::string obj = Slurp((dir / ("scene-" + name + ".obj")).string());
    EXPECT_NE(obj.find("usemtl " + name + "\r\n"), std::string::npos) << obj;
    EXPECT_EQ(Count(obj, "\nv "), p.points) << obj;
  }
  EXPECT_STRNE(Layer("Arm")->outName, Layer("arm_")->outName);
  EXPECT_FALSE(Exists("scene-Hidden.obj"));
  EXPECT_EQ(Chunks(), chunks);
  EXPECT_EQ(layers(), before);
  Keep_Layer_Chains(m);
  EXPECT_TRUE(Layer_Chains_Match_List(m));
}

// The parts stood on their backs (x, y, z where the scene's y is the model's
// z), and named ".jpg" pictures that were never written.
TEST_F(ViewpointTest, ViewpointPartsStandUprightAndNameTheirPictures) {
  std::filesystem::create_directories(dir / "in" / "maps");
  std::filesystem::create_directories(dir / "out");
  ASSERT_TRUE(Write_Pixel_Picture(*core, (dir / "in" / "maps" / "wood.bmp").string()));
  Write("in/t.mtl", "newmtl m\nmap_Kd maps/wood.bmp\n");
  // The model's points (0, 0, 0), (1, 0, 0) and (1, 2, 3), z up.
  const std::string in = Write("in/t.obj", "mtllib t.mtl\nv 0 0 0\nv 1 0 0\nv 1 3 -2\nvt 0 0\nvt 1 0\nvt 1 1\n"
                                           "usemtl m\nf 1/1 2/2 3/3\n");
  std::string totals, error;
  ASSERT_EQ(Vexa_Convert(*core, in.c_str(), (dir / "out" / "scene.mtx").string().c_str(), kOutViewpoint, &totals,
                         &error),
            0)
      << error;
  const std::string part = Slurp((dir / "out" / "scene.obj").string());
  EXPECT_NE(part.find("v 1.0 3.0 2.0"), std::string::npos) << part;
  const std::string mtl = Slurp((dir / "out" / "scene.mtl").string());
  EXPECT_NE(mtl.find("map_Kd wood.jpg"), std::string::npos) << mtl;
  TMy_Bitmap picture(1);
  EXPECT_EQ(core->Pictures().Read_Bitmap((dir / "out" / "wood.jpg").string().c_str(), &picture), 1);
  EXPECT_EQ(picture.GetWidth(), 1);
}

// Part files are named after the scene: two scenes of one grid get a part
// each, and a file the save did not make (another grid's part, the model
// read) is never replaced; a scene saved again replaces its own parts.
TEST_F(ViewpointTest, PartFilesTakeTheSceneNameAndReplaceNoOtherFile) {
  std::string grid = "ncols 3\nnrows 3\nxllcorner 0\nyllcorner 0\ncellsize 10\nNODATA_value -9999\n";
  for (int r = 0; r < 3; ++r) grid += "1 2 3\n";
  const std::string in = Write("kootenai.asc", grid);
  Write("kootenai.obj", "not ours");
  Write("kootenai.mtl", "not ours either");
  const std::string model = Write("t.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 3\n");
  struct Case {
    std::string input, scene, part;
    int inputType;
  } cases[] = {
      {in, "a.mtx", "a", kInArcInfoGrid},
      {in, "b.mtx", "b", kInArcInfoGrid},
      {model, "t.mtx", "t_1", -1},  // t.obj is the model read
      {model, "t.mtx", "t_1", -1},  // saved again: its own part
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    std::string totals, error;
    ASSERT_EQ(Vexa_Convert(*core, c.input.c_str(), (dir / c.scene).string().c_str(), kOutViewpoint, &totals, &error,
                           c.inputType),
              0)
        << error;
    const std::string scene = Slurp((dir / c.scene).string());
    EXPECT_NE(scene.find("Path=\"" + c.part + ".obj\""), std::string::npos) << scene;
    EXPECT_TRUE(Exists(c.part + ".obj"));
  }
  EXPECT_EQ(Slurp((dir / "kootenai.obj").string()), "not ours");
  EXPECT_EQ(Slurp((dir / "kootenai.mtl").string()), "not ours either");
  EXPECT_EQ(Slurp(model), "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 3\n");
  EXPECT_FALSE(Exists("t_2.obj"));
}

namespace {
// A figure of pelvis, thigh and shin along the layer tree, with joint key
// frames 0, 10 and 20: the thigh turns 170 degrees about x at frame 10 and
// -170 at frame 20, the shin moves at frame 20, and the figure steps
// forward on the stage at frame 10.
class ViewpointAnimTest : public ViewpointTest {
 protected:
  void SetUp() override {
    ViewpointTest::SetUp();
    Read(Figure_Xgl());
    pelvis = Layer("pelvis"), thigh = Layer("thigh"), shin = Layer("shin");
    Rig_Figure(*core, pelvis, thigh, shin, kFrames);
    for (int i : {0, 10, 20}) Action(i).jointKey = 1;
    Action(0).locationXKey = Action(10).locationXKey = 1;
    Action(10).locationX = 2;
    Turn(thigh, 10, 170);
    Turn(thigh, 20, -170);
    Frame(shin, 20).translation[2] = 0.25;
    AvatarDlg = new WAvatarDialog();
    core->set.out.avatarOut = core->set.anim.writeAnim = core->set.out.hierarchyOutput = 1;
    core->mtxAnimFrames = 30;
    core->set.anim.mtxTimeMode = 0;
    core->mtxAnimValues[0] = 60, core->mtxAnimValues[1] = 1;
    core->set.anim.mtxTimePrecision = 4, core->set.anim.mtxRotationPrecision = 3, core->set.anim.mtxTranslationPrecision = 2;
  }
  void TearDown() override {
    delete AvatarDlg;
    AvatarDlg = nullptr;
    ViewpointTest::TearDown();
  }
  tag_AV_ACTION& Action(int i) { return static_cast<tag_AV_ACTION*>(core->currentModel->avActionStack)[i]; }
  static tag_AV_FRAME& Frame(tag_DXF_LAYER* l, int i) { return static_cast<tag_AV_FRAME*>(l->avFrames)[i]; }
  static void Turn(tag_DXF_LAYER* l, int i, double degrees) {
    Frame(l, i).rotation[0] = degrees;
    const tag_EULERANGLES e{degrees, 0, 0};
    Frame(l, i).rotationQuat = TGeometryPart::EulerAngles_To_Quaternion(4, &e);
  }
  // The text between the element's head and its end.
  static std::string Element(const std::string& text, const std::string& name) {
    const size_t at = text.find("<MTSTimeElem Name=\"" + name + "\"");
    return at == std::string::npos ? "" : text.substr(at, text.find("</MTSTimeElem>", at) - at);
  }
  // The entries of the timeline numbered n, or of the time list (n < 0).
  static std::vector<std::string> Entries(const std::string& element, int n) {
    const std::string open = n < 0 ? "<Time>\r\n" : "<Timeline Name=\"T" + std::to_string(n) + "\" Type=\"3D\">\r\n";
    const size_t at = element.find(open);
    if (at == std::string::npos) return {"(none)"};
    const size_t from = at + open.size();
    const std::string body = element.substr(from, element.find("\t\t</", from) - from);
    std::vector<std::string> out;
    size_t i = 0;
    while (i < body.size()) {
      while (i < body.size() && (body[i] == '\t' || body[i] == '\r' || body[i] == '\n')) ++i;
      const size_t end = body.find_first_of("\t\r", i);
      if (i < body.size()) out.push_back(body.substr(i, end - i));
      i = end == std::string::npos ? body.size() : end;
    }
    return out;
  }

  static constexpr int kFrames = 300;
  tag_DXF_LAYER *pelvis = nullptr, *thigh = nullptr, *shin = nullptr;
};
}  // namespace

TEST_F(ViewpointAnimTest, KeyFrameElementHoldsTimesAndJointTimelines) {
  const std::string text = Save("walk.mtx");
  ASSERT_EQ(core->errorCount, 0);
  EXPECT_EQ(Check_Xml(text), "") << text;
  const std::string anim = Element(text, "Anim");
  ASSERT_NE(anim, "") << text;
  EXPECT_LT(text.find("Type=\"ObjectLoader\""), text.find("<MTSTimeElem Name=\"Anim\""));
  EXPECT_NE(anim.find("Type=\"Keyframe\" On=\"0\" Clamp=\"0\">\r\n"), std::string::npos);
  EXPECT_NE(anim.find("\t\t<Time>\r\n\t\t\t0\t0.3333\t0.6667\r\n\t\t</Time>\r\n"), std::string::npos) << anim;
  // Rotations of every joint in tree order, then the root location, then
  // the shin's translation; the pelvis gets no joint translation.
  const char* order[][2] = {{"pelvis", "rot_"}, {"thigh", "rot_"}, {"shin", "rot_"}, {"pelvis", "loc_"},
                            {"shin", "loc_"}};
  for (int t = 0; t < 5; ++t)
    EXPECT_NE(anim.find("<Target Name=\"MTSInstance.walk-" + std::string(order[t][0]) + "\" Property=\"" +
                        order[t][1] + "\" Timeline=\"T" + std::to_string(t) + "\" />"),
              std::string::npos)
        << t << "\n" << anim;
  EXPECT_EQ(Count(anim, "<Timeline "), 5);
  // 170 then -170 degrees is written as 170 then 190: the turn runs on.
  EXPECT_EQ(Entries(anim, 1), (std::vector<std::string>{"[0 0 0]", "[170.0 0 0]", "[190.0 0 0]"}));
  // The figure stands on the ground, its pelvis 1 above it (the scene's y);
  // the stage step adds to x, and the figure stays where it stepped.
  EXPECT_EQ(Entries(anim, 3), (std::vector<std::string>{"[0 1.0 0]", "[2.0 1.0 0]", "[2.0 1.0 0]"}));
  EXPECT_EQ(Entries(anim, 4), (std::vector<std::string>{"[0 -0.5 0]", "[0 -0.5 0]", "[0 -0.25 0]"}));
  // Nothing of the write is left behind.
  EXPECT_EQ(core->Avatars().jointRowCount, 0);
  EXPECT_EQ(core->Avatars().jointRows, nullptr);
  EXPECT_EQ(core->Avatars().seqDialogMode, 2);
  EXPECT_EQ(Element(text, "Stand"), "");
}

TEST_F(ViewpointAnimTest, TimesFollowTheModeAndRunFourToALine) {
  core->set.anim.mtxTimeMode = 1;  // 60 seconds over 21 frames
  my_strcpy(core->mtxName, sizeof core->mtxName, "walk");
  core->set.anim.mtxOnValue = 1, core->set.anim.mtxClamp = 2;
  const std::string anim = Element(Save("t.mtx"), "walk");
  EXPECT_NE(anim.find("On=\"1\" Clamp=\"2\""), std::string::npos) << anim;
  EXPECT_EQ(Entries(anim, -1), (std::vector<std::string>{"0", "28.5714", "57.1429"}));
  // Five key frames: four on the first line, one on the next, in every list.
  for (int i : {5, 15}) Action(i).jointKey = 1;
  const std::string five = Element(Save("t.mtx"), "walk");
  EXPECT_NE(five.find("\t\t\t0\t14.2857\t28.5714\t42.8571\r\n\t\t\t57.1429\r\n"), std::string::npos) << five;
  EXPECT_EQ(Entries(five, 0).size(), 5u);
  EXPECT_NE(five.find("[0 0 0]\t[0 0 0]\t[0 0 0]\t[0 0 0]\r\n\t\t\t[0 0 0]\r\n"), std::string::npos) << five;
  // A rate below one frame a second is taken as one.
  core->set.anim.mtxTimeMode = 0;
  core->mtxAnimFrames = 0;
  EXPECT_EQ(Entries(Element(Save("t.mtx"), "walk"), -1),
            (std::vector<std::string>{"0", "5.0", "10.0", "15.0", "20.0"}));
  EXPECT_EQ(core->mtxAnimFrames, 1);
}

TEST_F(ViewpointAnimTest, StandElementAndWhatTurnsTheAnimationOff) {
  core->set.anim.mtxStand = 1;
  core->set.out.noIndent = 1;
  std::string text = Save("s.mtx");
  EXPECT_EQ(Check_Xml(text), "") << text;
  const std::string stand = Element(text, "Stand");
  EXPECT_NE(stand.find("<Time>\r\n0\t0.1\r\n</Time>"), std::string::npos) << stand;
  EXPECT_EQ(Count(stand, "Property=\"rot_\""), 3);
  EXPECT_EQ(Count(stand, "[0 0 0]\t[0 0 0]\r\n"), 3) << stand;  // the rest turns
  EXPECT_NE(stand.find("[0 1.0 0]\t[0 1.0 0]\r\n"), std::string::npos) << stand;  // the root
  EXPECT_NE(stand.find("[0 -0.5 0]\t[0 -0.5 0]\r\n"), std::string::npos) << stand;  // the shin at rest
  EXPECT_EQ(text.find("\n\t"), std::string::npos);
  // The avatar page closed: the work area still holds the animation.
  delete AvatarDlg;
  AvatarDlg = nullptr;
  EXPECT_NE(Save("s.mtx").find("<MTSTimeElem Name=\"Anim\""), std::string::npos);
  // No key frame: no element, and the scene is whole.
  for (int i : {0, 10, 20}) std::memset(&Action(i), 0, sizeof(tag_AV_ACTION));
  text = Save("s.mtx");
  EXPECT_EQ(text.find("Keyframe"), std::string::npos);
  EXPECT_EQ(Check_Xml(text), "");
}

// The Viewpoint save dropped the figure's facing: it turns the pelvis's
// rotations as the page turns the figure, keyed 0 at frame 0 and 90 degrees
// about the up axis at frame 15, as a joint so turned would be written.
TEST_F(ViewpointAnimTest, TheFacingTurnsThePelvisAtEveryWrittenFrame) {
  Action(0).facingKey = 1;
  Action(15).facingKey = 1, Action(15).facing[2] = 90;
  Frame(shin, 10).rotation[2] = 60;
  Frame(shin, 20).rotation[2] = 90;
  const std::string anim = Element(Save("face.mtx"), "Anim");
  EXPECT_NE(anim.find("\t\t<Time>\r\n\t\t\t0\t0.3333\t0.5\t0.6667\r\n\t\t</Time>\r\n"), std::string::npos) << anim;
  const std::vector<std::string> pelvisTurns = Entries(anim, 0), shinTurns = Entries(anim, 2);
  ASSERT_EQ(pelvisTurns.size(), 4u) << anim;
  ASSERT_EQ(shinTurns.size(), 4u) << anim;
  // Frames 0, 10, 15 and 20: the facing 0, 60, 90 and 90.
  EXPECT_EQ(pelvisTurns[0], "[0 0 0]");
  EXPECT_EQ(pelvisTurns[1], shinTurns[1]);
  EXPECT_EQ(pelvisTurns[2], shinTurns[3]);
  EXPECT_EQ(pelvisTurns[3], shinTurns[3]);
  EXPECT_NE(shinTurns[1], "[0 0 0]");
}

TEST_F(ViewpointAnimTest, DialogsRunUnlessQuietAndAnUntickedJointGetsNoTimeline) {
  core->quietMode = 0;
  ui.duringModal = [&](const std::string& name) {
    if (name != "SeqInOutDlg") return;
    ASSERT_EQ(core->Avatars().jointRowCount, 3);
    EXPECT_STREQ(core->Avatars().jointRows[1].jointName, "thigh");
    EXPECT_EQ(core->Avatars().jointRows[1].hasRotation, 1);
    EXPECT_EQ(core->Avatars().jointRows[2].hasTranslation, 1);
    core->Avatars().jointRows[1].selected = 0;
  };
  const std::string anim = Element(Save("walk.mtx"), "Anim");
  EXPECT_EQ(ui.shownModal, (std::vector<std::string>{"MtxAnimDlg", "SeqInOutDlg"}));
  EXPECT_EQ(anim.find("walk-thigh"), std::string::npos) << anim;
  EXPECT_EQ(Count(anim, "<Timeline "), 4);
  EXPECT_NE(anim.find("Property=\"loc_\" Timeline=\"T3\""), std::string::npos) << anim;
}
