// The Action tab's animation on a small box figure: in-betweening, the pose
// through the tree, the stage, frame editing, pin to floor, playback and
// ghost frames.
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "av_figure.h"
#include "avatars/av_animation.h"
#include "avatars/avatar_model.h"
#include "avatars/avatar_types.h"
#include "avatars/avatars_part.h"
#include "geometry/geometry_part.h"
#include "layers/layers_part.h"
#include "mainwindow/mainwindow_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "scene_fixture.h"
#include "ui/ui_part.h"

class AvAnimationTest : public SceneTest {
protected:
  void SetUp() override {
    SceneTest::SetUp();
    const std::string path = Write("figure.obj", Obj_Of({{"Pelvis", {-1, -0.5, 9}, {1, 0.5, 10}},
                                                         {"Torso", {-1, -0.5, 10}, {1, 0.5, 13}},
                                                         {"RU_Arm", {1, -0.2, 10.5}, {1.4, 0.2, 13}},
                                                         {"RL_Arm", {1, -0.2, 8}, {1.4, 0.2, 10.5}}}));
    std::string totals, error;
    ASSERT_EQ(Vexa_Convert(*core, path.c_str(), "-", 0, &totals, &error), 0) << error;
    m = core->currentModel;
    if (!core->Layers().LayersTree()->GetFirstNode()) core->Layers().LayerTreeDlg_Build_LayersTree();
    Av_Set_Tags(*core);
    ASSERT_EQ(Av_Make_Tree(*core), 1);
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) Av_Calc_Joint_Position(*core, l);
    ASSERT_TRUE(Av_New_Animation_Stores(*core));
    m->avMode = 2;
  }
  TAvAnimState& Anim() { return Av_State(*core).anim; }
  tag_AV_ACTION& Act(int f) { return *Av_Action(*core, f); }
  tag_AV_FRAME& Fr(const char* layer, int f) { return *Av_Frame_Of(LayerNamed(layer), f); }
  // A joint key frame at f with the layer's stored rotation and translation.
  void Key(int f, const char* layer, std::vector<double> rot, std::vector<double> shift = {0, 0, 0}) {
    Anim().currentFrame = f;
    if (!Act(f).jointKey) Av_Toggle_Keyframe(*core, kAvJoint);
    TAvWorking& w = Anim().working[LayerNamed(layer)];
    for (int k = 0; k < 3; ++k) w.rotation[k] = rot[k], w.translation[k] = shift[k];
    Av_Transfer_Rotation_To_Frame(*core, LayerNamed(layer));
  }
  void Go(int f) {
    Anim().currentFrame = f;
    Av_Frame_Refresh(*core, true);
  }
  // The 1-based frames a playback shows, then the one it rests on.
  std::vector<int> Play(int shownStart, int limit = 60) {
    Go(shownStart - 1);
    std::vector<int> shown;
    if (!Av_Play_Start(*core)) return shown;
    shown.push_back(core->avatarFrame + 1);
    while (Av_Playing(*core) && int(shown.size()) < limit) {
      const int drawn = Av_Play_Frame(*core);
      if (drawn >= 0) shown.push_back(drawn + 1);
    }
    shown.push_back(-(Anim().currentFrame + 1));  // negative: where it stopped
    return shown;
  }
  static tag_QUAT Quat(double x, double y, double z) {
    const tag_EULERANGLES e{x, y, z};
    return TGeometryPart::EulerAngles_To_Quaternion(4, &e);
  }
};

TEST_F(AvAnimationTest, JointsInbetweenBySlerpBetweenKeysAndCopyOutside) {
  Go(15);
  EXPECT_EQ(Fr("RU_Arm", 15).rotation[2], 0);  // no key frame at all: zeros
  Key(10, "RU_Arm", {30, 0, 0}, {0, 0, 1});
  Key(20, "RU_Arm", {0, 0, 60}, {0, 0, 3});
  Go(15);
  EXPECT_EQ(m->avFrameTotal, 21);
  tag_QUAT want{};
  const tag_QUAT a = Quat(30, 0, 0), b = Quat(0, 0, 60);
  TGeometryPart::Slerp_Quaternion(&a, &b, 0.5, &want);
  const tag_AV_FRAME& mid = Fr("RU_Arm", 15);
  const double sign = mid.rotationQuat.w * want.w < 0 ? -1 : 1;
  EXPECT_NEAR(mid.rotationQuat.x, sign * want.x, 1e-9);
  EXPECT_NEAR(mid.rotationQuat.y, sign * want.y, 1e-9);
  EXPECT_NEAR(mid.rotationQuat.z, sign * want.z, 1e-9);
  EXPECT_NEAR(mid.translation[2], 2, 1e-12);
  EXPECT_NEAR(Anim().working[LayerNamed("RU_Arm")].translation[2], 2, 1e-12);  // loaded for the edits
  Go(3);
  EXPECT_NEAR(Fr("RU_Arm", 3).rotation[0], 30, 1e-9);
  Go(40);
  EXPECT_NEAR(Fr("RU_Arm", 40).rotation[2], 60, 1e-9);
  EXPECT_NEAR(Fr("RU_Arm", 40).translation[2], 3, 1e-12);
}

TEST_F(AvAnimationTest, ChildrenTurnWithTheirParentAndFacingTurnsTheFigure) {
  Key(0, "RU_Arm", {0, 0, 90});
  Go(0);
  const double* shoulder = LayerNamed("RU_Arm")->jointValues;
  const double* elbow = LayerNamed("RL_Arm")->jointValues;
  auto moved = [&](const char* layer, const double* p, int k) {
    const double(*w)[4] = LayerNamed(layer)->jointMatrix;
    return w[k][0] * p[0] + w[k][1] * p[1] + w[k][2] * p[2] + w[k][3];
  };
  // The elbow swings about the shoulder; the torso stays.
  const double r0 = std::hypot(elbow[0] - shoulder[0], elbow[1] - shoulder[1]);
  const double x = moved("RL_Arm", elbow, 0) - shoulder[0], y = moved("RL_Arm", elbow, 1) - shoulder[1];
  EXPECT_NEAR(std::hypot(x, y), r0, 1e-9);
  EXPECT_GT(std::fabs(y), 0.9 * r0);
  EXPECT_NEAR(moved("Torso", elbow, 0), elbow[0], 1e-12);

  Anim().currentFrame = 0;
  Av_Toggle_Keyframe(*core, kAvFacing);
  Av_Set_Facing(*core, 2, 450, false);  // normalised to 90
  EXPECT_NEAR(Act(0).facing[2], 90, 1e-12);
  const double* pelvis = LayerNamed("Pelvis")->jointValues;
  const double tx = moved("Torso", elbow, 0) - pelvis[0], ty = moved("Torso", elbow, 1) - pelvis[1];
  EXPECT_NEAR(std::hypot(tx, ty), std::hypot(elbow[0] - pelvis[0], elbow[1] - pelvis[1]), 1e-9);
  EXPECT_GT(std::fabs(ty), 0.9 * std::fabs(elbow[0] - pelvis[0]));
}

// The key-frame writers give the figure's facing to its root joint: joined
// with the root's own turn, one set of angles turns it as the page does.
TEST_F(AvAnimationTest, TheRootsTurnWithTheFacingIsTheTurnThePageShows) {
  const struct {
    double facing[3], turn[3];
  } cases[] = {{{0, 0, 90}, {30, 0, 0}}, {{10, 20, 30}, {-40, 15, 70}}, {{0, 0, 0}, {20, 30, 40}}, {{0, 170, 0}, {0, 0, -120}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.facing[0] + c.facing[1] + c.facing[2]);
    Key(0, "Pelvis", {c.turn[0], c.turn[1], c.turn[2]});
    if (!Act(0).facingKey) {
      Anim().currentFrame = 0;
      Av_Toggle_Keyframe(*core, kAvFacing);
    }
    for (int k = 0; k < 3; ++k) Act(0).facing[k] = c.facing[k];
    Go(0);
    double shown[4][4];
    std::memcpy(shown, LayerNamed("Pelvis")->jointMatrix, sizeof shown);
    double joined[3];
    Av_Turn_With_Facing(c.facing, c.turn, joined);
    Key(0, "Pelvis", {joined[0], joined[1], joined[2]});
    for (double& f : Act(0).facing) f = 0;
    Go(0);
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 4; ++k) EXPECT_NEAR(LayerNamed("Pelvis")->jointMatrix[r][k], shown[r][k], 1e-9) << r << k;
  }
}

TEST_F(AvAnimationTest, StageChannelsInbetween) {
  Go(5);
  EXPECT_EQ(Act(5).locationX, 0);  // no key: the origin
  EXPECT_NEAR(Act(5).facingQuat.w, 1, 1e-12);
  auto stageKey = [&](int f, TAvChannel ch, double value) {
    Anim().currentFrame = f;
    Av_Toggle_Keyframe(*core, ch);
    if (ch == kAvLocation) Av_Set_Stage_Value(*core, 0, value, false);
    if (ch == kAvFacing) Av_Set_Facing(*core, 2, value, false);
    if (ch == kAvAltitude) Av_Set_Stage_Value(*core, 2, value, false);
  };
  stageKey(0, kAvLocation, 0);
  stageKey(10, kAvLocation, 10);
  stageKey(4, kAvAltitude, 2);
  stageKey(0, kAvFacing, 170);
  stageKey(10, kAvFacing, -170);
  const tag_QUAT before = Act(10).facingQuat;
  const struct {
    int frame;
    double x, altitude;
  } cases[] = {{5, 5, 2}, {15, 10, 2}, {0, 0, 2}};
  for (const auto& c : cases) {
    Go(c.frame);
    EXPECT_NEAR(Act(c.frame).locationX, c.x, 1e-12) << c.frame;
    EXPECT_NEAR(Act(c.frame).altitude, c.altitude, 1e-12) << c.frame;
    EXPECT_NEAR(Anim().stage[0], c.x, 1e-12) << c.frame;
  }
  // The short way round through 180; the later key's quaternion is flipped, its angles kept.
  Go(5);
  EXPECT_NEAR(std::fabs(Act(5).facing[2]), 180, 1e-6);
  EXPECT_NEAR(Act(10).facingQuat.w, -before.w, 1e-12);
  EXPECT_NEAR(Act(10).facing[2], -170, 1e-12);
  // Dropping the altitude key also drops the frame's automatic pin.
  Anim().currentFrame = 4;
  Act(4).autoPinToFloor = 1;
  Av_Toggle_Keyframe(*core, kAvAltitude);
  EXPECT_EQ(Act(4).autoPinToFloor, 0);
}

TEST_F(AvAnimationTest, TypedFramesAndFrameEditing) {
  const struct {
    const char* typed;
    bool whole;
    int frame;  // 0-based afterwards
  } typed[] = {{"7", true, 6}, {"0", true, 0}, {"-5", true, 0}, {"abc", false, 0}, {"99999999999", true, 299}};
  for (const auto& t : typed) {
    EXPECT_EQ(Av_Frame_Go(*core, t.typed), t.whole) << t.typed;
    EXPECT_EQ(Anim().currentFrame, t.frame) << t.typed;
  }
  Key(1, "RU_Arm", {10, 0, 0});
  Key(2, "RU_Arm", {20, 0, 0});
  Key(3, "RU_Arm", {30, 0, 0});
  Go(1);
  EXPECT_FALSE(Av_Copy_Range(*core, 1, 3));  // holds the current frame (shown 2)
  Go(4);
  ASSERT_TRUE(Av_Copy_Range(*core, 2, 4));
  EXPECT_EQ(m->avFrameTotal, 7);
  EXPECT_NEAR(Fr("RU_Arm", 4).rotation[0], 10, 1e-12);
  EXPECT_NEAR(Fr("RU_Arm", 6).rotation[0], 30, 1e-12);
  // Deleting the last key frame lowers the total.
  Av_Delete_Frame_Range(*core, 6, 6);
  EXPECT_EQ(m->avFrameTotal, 6);
  EXPECT_EQ(Anim().currentFrame, 4);

  // An insert with all but one frame in use grows the capacity first; no key is lost.
  Anim().currentFrame = 298;
  Av_Toggle_Keyframe(*core, kAvLocation);
  Anim().currentFrame = 0;
  Av_Frame_Insert(*core);
  EXPECT_EQ(m->avActionStackSize, 600);
  EXPECT_EQ(Act(299).locationXKey, 1);
  EXPECT_EQ(Act(2).jointKey, 1);
  EXPECT_EQ(Act(1).jointKey, 0);
  EXPECT_EQ(LayerNamed("RL_Arm")->avFrameCount, 600);
}

// A new animation clears the frames and the name of the SEQ file they came
// from, which the caption shows.
TEST_F(AvAnimationTest, NewAnimationKeptTheSeqFileName) {
  my_strcpy(m->avSeqFileName, sizeof m->avSeqFileName, "anim1.seq");
  Key(3, "RU_Arm", {30, 0, 0});
  Av_New_Animation(*core, true);
  EXPECT_EQ(m->avFrameTotal, 0);
  EXPECT_EQ(Act(3).jointKey, 0);
  EXPECT_STREQ(m->avSeqFileName, "");
}

TEST_F(AvAnimationTest, RangeStoresTable) {
  // Frame i of the stack and of each layer carries i before each case.
  auto mark = [&]() {
    for (int i = 0; i < 300; ++i) {
      Act(i).altitude = i;
      Fr("Torso", i).translation[0] = i;
    }
  };
  auto at = [&](int i) { return int(Act(i).altitude) == int(Fr("Torso", i).translation[0]) ? int(Act(i).altitude) : -1; };
  const struct {
    const char* what;
    std::function<void()> op;
    std::vector<std::pair<int, int>> expect;  // frame, mark found there
  } cases[] = {
      {"insert at 0", [&] { core->Avatars().Insert_AvatarFrame(0, 1); }, {{0, 0}, {1, 0}, {299, 298}}},
      {"insert at the end", [&] { core->Avatars().Insert_AvatarFrame(299, 1); }, {{299, 299}}},
      {"delete one", [&] { core->Avatars().Delete_AvatarFrame(3, 3); }, {{3, 4}, {298, 299}, {299, 0}}},
      {"delete all", [&] { core->Avatars().Delete_AvatarFrame(0, 299); }, {{0, 0}, {150, 0}}},
      {"copy down", [&] { core->Avatars().CopyFrameRange(5, 10, 19); }, {{5, 10}, {14, 19}, {15, 5}, {20, 10}, {29, 19}}},
      {"copy up", [&] { core->Avatars().CopyFrameRange(20, 5, 9); }, {{5, 5}, {20, 5}, {24, 9}, {25, 20}}},
      {"copy into itself", [&] { core->Avatars().CopyFrameRange(12, 10, 19); }, {{12, 12}, {20, 20}}},
  };
  for (const auto& c : cases) {
    mark();
    c.op();
    for (auto [frame, found] : c.expect) EXPECT_EQ(at(frame), found) << c.what << " frame " << frame;
  }
}

TEST_F(AvAnimationTest, PinToFloorRestsTheLowestPosedPoint) {
  Anim().currentFrame = 0;
  Key(0, "Pelvis", {0, 0, 0}, {0, 0, 0.5});  // the whole figure lifted by 0.5
  Go(0);
  Av_Set_Stage_Value(*core, 2, 0.2, false);
  ASSERT_TRUE(Av_Do_Pin_To_Floor(*core));
  EXPECT_EQ(Act(0).altitudeKey, 1);
  EXPECT_EQ(Act(0).pinnedToFloor, 1);
  EXPECT_NEAR(Act(0).altitude, -0.5, 1e-9);
  EXPECT_TRUE(Av_Do_Pin_To_Floor(*core));
  EXPECT_NEAR(Act(0).altitude, -0.5, 1e-9);
  // One part chosen: only its points count (the torso starts 2 above the floor... plus the lift).
  Av_Set_Pin_Layer(*core, LayerNamed("Torso"));
  Av_Do_Pin_To_Floor(*core);
  EXPECT_NEAR(Act(0).altitude, m->modelMin[2] - 10.5, 1e-6);
  // Outside the Action tab nothing is pinned.
  m->avMode = 1;
  EXPECT_FALSE(Av_Do_Pin_To_Floor(*core));
}

TEST_F(AvAnimationTest, PlaybackOrdersAndEnds) {
  Key(0, "RU_Arm", {0, 0, 0});
  Key(9, "RU_Arm", {0, 0, 90});
  EXPECT_EQ(m->avFrameTotal, 10);
  Anim().playLoop = 0;
  const std::vector<int> once = {6, 7, 8, 9, 10, 1, 2, 3, 4, 5, -6};
  EXPECT_EQ(Play(6), once);
  EXPECT_EQ(m->avMode, 2);
  Anim().playFromFirst = 1;
  EXPECT_EQ(Play(6), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -6}));
  Anim().playFromFirst = 0;
  Anim().frameStep = 3;
  EXPECT_EQ(Play(6).front(), 8);  // start + step - 1
  Anim().frameStep = 1;
  Anim().playLoop = 1;
  EXPECT_EQ(Play(6, 40).size(), 41u);  // still playing when the test stops it
  Av_Play_Stop(*core);
  EXPECT_EQ(m->avMode, 2);
  Anim().playLoop = 0;
  // Fewer than two frames in use: nothing plays.
  Anim().currentFrame = 9;
  Av_Toggle_Keyframe(*core, kAvJoint);
  Anim().currentFrame = 0;
  Av_Toggle_Keyframe(*core, kAvJoint);
  EXPECT_EQ(m->avFrameTotal, 0);
  EXPECT_TRUE(Play(1).empty());
}

TEST_F(AvAnimationTest, PlaybackWithALongerSecondAvatarEnds) {
  Key(0, "RU_Arm", {0, 0, 0});
  Key(9, "RU_Arm", {0, 0, 90});
  tag_OBJECT_DATA* first = m;
  core->currentModel = &core->workAreas[1];
  my_strcpy(core->currentModel->dxfCommon.currentLayerName, 80, "other");
  core->Storage().Alloc_DXF_Data(1, nullptr, nullptr)->layer = core->Layers().Find_Layer(1);
  core->Avatars().Alloc_AvatarFrames();
  static_cast<tag_AV_ACTION*>(core->currentModel->avActionStack)[14].jointKey = 1;
  core->Avatars().Set_avKeyframePointers();
  core->currentModel = first;
  core->multiAvatars = 1;
  Anim().playLoop = 0;
  const std::vector<int> shown = Play(6, 200);
  ASSERT_LT(shown.size(), 200u);
  EXPECT_EQ(shown[shown.size() - 2], 15);  // the longer avatar's last frame
  EXPECT_EQ(shown.back(), -6);
  // This avatar holds its last key frame's pose past its own end.
  EXPECT_NEAR(Fr("RU_Arm", 13).rotation[2], 90, 1e-9);
}

TEST_F(AvAnimationTest, GhostFramesStepBetweenJointKeys) {
  for (int f : {1, 5, 9, 13}) Key(f, "RU_Arm", {0, 0, double(f)});
  const struct {
    int from, direction, to;
  } cases[] = {{9, -1, 5}, {5, -1, 1}, {1, -1, 1}, {0, -1, 0}, {9, 1, 13}, {13, 1, 13}, {7, 0, 7}};
  for (const auto& c : cases) {
    core->avatarFrame = -1;
    Av_Set_Ghost_Frame(*core, c.from, c.direction);
    EXPECT_EQ(Anim().currentFrame, c.to) << c.from << " " << c.direction;
    // Only a found key frame (or direction 0) changes the drawn frame.
    EXPECT_EQ(core->avatarFrame, c.to == c.from && c.direction ? -1 : c.to) << c.from << " " << c.direction;
  }
  Av_Set_Ghost_Frame(*core, 5, -1);
  EXPECT_NEAR(Anim().working[LayerNamed("RU_Arm")].rotation[2], 1, 1e-9);
}

TEST_F(AvAnimationTest, CopyToFollowingKeysAndCalcFromNeighbours) {
  Key(2, "RU_Arm", {10, 0, 0});
  Key(5, "RU_Arm", {20, 0, 0});
  Key(8, "RU_Arm", {30, 0, 0});
  Key(11, "RL_Arm", {40, 0, 0});
  Anim().currentFrame = 2;
  Av_Copy_Keyframe(*core, kAvJoint, false, LayerNamed("RU_Arm"), false);
  EXPECT_EQ(Fr("RU_Arm", 5).rotation[0], 10);
  EXPECT_EQ(Fr("RU_Arm", 8).rotation[0], 30);
  Av_Copy_Keyframe(*core, kAvJoint, true, nullptr, false);  // every part, every later key
  EXPECT_EQ(Fr("RU_Arm", 8).rotation[0], 10);
  EXPECT_EQ(Fr("RL_Arm", 11).rotation[0], 0);
  // At the last key frame there is nothing to copy to.
  Anim().currentFrame = 11;
  Av_Copy_Keyframe(*core, kAvJoint, false, nullptr, false);
  EXPECT_EQ(Fr("RL_Arm", 11).rotation[0], 0);

  Key(8, "RU_Arm", {40, 0, 0});
  Anim().currentFrame = 5;
  Av_Calc_From_Neighbours(*core, LayerNamed("RU_Arm"));
  EXPECT_NEAR(Fr("RU_Arm", 5).rotation[0], 25, 1e-9);  // halfway from 10 at 2 to 40 at 8
  Anim().currentFrame = 2;  // no earlier key
  Av_Calc_From_Neighbours(*core, LayerNamed("RU_Arm"));
  EXPECT_NEAR(Fr("RU_Arm", 2).rotation[0], 10, 1e-12);
}

TEST_F(AvAnimationTest, StepsJumpByTheHeldKey) {
  Key(4, "RU_Arm", {10, 0, 0});
  Act(7).altitudeKey = 1;
  const struct {
    int shift, ctrl, keysOnly, from, direction, to;
  } cases[] = {{0, 0, 0, 0, 1, 1},  {1, 0, 0, 0, 1, 4}, {0, 1, 0, 0, 1, 7},   {0, 0, 1, 4, 1, 7},
               {1, 0, 0, 4, 1, 4},  {0, 0, 0, 0, -1, 0}, {0, 0, 1, 9, -1, 7}, {0, 0, 0, 299, 1, 299}};
  for (const auto& c : cases) {
    core->MainWindow().avatarShiftHeld = c.shift, core->MainWindow().avatarCtrlHeld = c.ctrl;
    Anim().keyframesOnly = c.keysOnly;
    Go(c.from);
    Av_Frame_Step(*core, c.direction);
    EXPECT_EQ(Anim().currentFrame, c.to) << c.shift << c.ctrl << c.keysOnly << " from " << c.from;
  }
}

TEST_F(AvAnimationTest, ZeroButtonsKeepTheOtherKindAndPermanentBakesThePose) {
  tag_DXF_LAYER* arm = LayerNamed("RU_Arm");
  const struct {
    bool rotations;
    double rot, shift;  // what stays of 90 degrees and a shift of 1
  } cases[] = {{true, 0, 1}, {false, 90, 0}};
  for (const auto& c : cases) {
    Key(0, "RU_Arm", {0, 0, 90}, {0, 0, 1});
    Go(0);
    Av_Zero_Joints(*core, arm, c.rotations, !c.rotations);
    EXPECT_EQ(Anim().working[arm].rotation[2], c.rot);
    EXPECT_EQ(Anim().working[arm].translation[2], c.shift);
    EXPECT_EQ(Fr("RU_Arm", 0).rotation[2], c.rot);  // stored into the frame at once
    EXPECT_EQ(Fr("RU_Arm", 0).translation[2], c.shift);
  }

  // The lower arm's vertices end where the pose showed them; the turn is gone
  // from the current frame only.
  Key(0, "RU_Arm", {0, 0, 90}, {0, 0, 0});
  Key(6, "RU_Arm", {0, 0, 45}, {0, 0, 0});
  Go(0);
  tag_DXF_LAYER* lower = LayerNamed("RL_Arm");
  tag_FVECTOR* p = nullptr;
  for (tag_DXF_DATA* d = m->firstDXF; d && !p; d = d->next)
    if (d->layer == lower) p = Get_Vertex(d->vertexs, 0);
  ASSERT_NE(p, nullptr);
  const double(*w)[4] = lower->jointMatrix;
  double posed[3];
  for (int k = 0; k < 3; ++k) posed[k] = w[k][0] * p->x + w[k][1] * p->y + w[k][2] * p->z + w[k][3];
  Av_Make_Joints_Permanent(*core);
  EXPECT_NEAR(p->x, posed[0], 1e-5);
  EXPECT_NEAR(p->y, posed[1], 1e-5);
  EXPECT_NEAR(p->z, posed[2], 1e-5);
  EXPECT_EQ(Fr("RU_Arm", 0).rotation[2], 0);
  EXPECT_EQ(Anim().working[arm].rotation[2], 0);
  EXPECT_NEAR(lower->jointMatrix[0][0], 1, 1e-12);  // the rest shape is the pose
  EXPECT_NEAR(Fr("RU_Arm", 6).rotation[2], 45, 1e-12);
}

// With the world switch on, a drag turns the joint about the view's axis:
// the change of its rotation leaves that axis where it is.
TEST_F(AvAnimationTest, WorldAxesTurnAboutTheView) {
  ASSERT_NE(m->currentCamera, nullptr);
  m->currentCamera->rotateX = m->currentCamera->rotateY = m->currentCamera->rotateZ = 0;
  tag_DXF_LAYER* arm = LayerNamed("RU_Arm");
  // The pose's turn of the stored angles: RY · RX · RZ.
  auto matrix = [&](double r[4][4]) {
    const double* a = Fr("RU_Arm", 0).rotation;
    double step[4][4];
    TGeometryPart::Init_Set_Matrix_Rotate_Z(r, a[2], 0);
    TGeometryPart::Init_Set_Matrix_Rotate_X(step, a[0], 0);
    TGeometryPart::Matrix_Multiply(r, step, r);
    TGeometryPart::Init_Set_Matrix_Rotate_Y(step, a[1], 0);
    TGeometryPart::Matrix_Multiply(r, step, r);
  };
  for (int world = 0; world < 2; ++world) {
    Key(0, "RU_Arm", {0, 40, 0});
    Go(0);
    double before[4][4], after[4][4];
    matrix(before);
    core->Ui().worldAxes = world;
    core->Ui().scrollButtonId = 5;
    Av_Rotate_Joint_Change(*core, arm, 0, 20, true);
    matrix(after);
    // The turn made: after · beforeᵀ, applied to the model's x axis.
    double x[3];
    for (int i = 0; i < 3; ++i) {
      x[i] = 0;
      for (int k = 0; k < 3; ++k) x[i] += after[i][k] * before[0][k];
    }
    const double off = std::hypot(x[1], x[2]);
    if (world) EXPECT_NEAR(off, 0, 1e-9);
    else EXPECT_GT(off, 0.1);  // the joint's own x axis was turned away
    if (!world) { EXPECT_NEAR(Anim().working[arm].rotation[0], -20, 1e-9); }  // shown grows by the step
  }
  core->Ui().worldAxes = 0;
}
