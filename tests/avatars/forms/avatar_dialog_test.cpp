// The avatar page: the body map's hot spots, tagging and building the tree
// from the page, moves baked when the Move tab closes, name edits, and the
// refusal of the joint tabs before the hierarchy exists.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/conversion.h"
#include "app/vexabase.h"
#include "avatars/avatar_settings.h"
#include "model/paged.h"
#include "avatars/av_animation.h"
#include "avatars/avatar_model.h"
#include "avatars/avatar_types.h"
#include "avatars/avatars_part.h"
#include "avatars/forms/avatar_dialog.h"
#include "layers/layers_part.h"
#include "layers/layertree.h"
#include "resources/green_man.h"
#include "support/dialog_test.h"
#include "support/files.h"
#include "support/fake_pointer.h"
#include "support/form_clicks.h"
#include "support/replace_question.h"
#include "ui/form_registry.h"
#include "ui/forms/number_boxes.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"
#include "ui/wrappers.h"

namespace {

TEST(GreenMan, HotSpotsHitStrictlyAndFacePartsWinInsideTheHead) {
  int all[82];
  std::fill(all, all + 82, 1);
  all[0] = 0;
  const struct {
    int x, y, tag;
  } cases[] = {{41, 115, 0}, {42, 115, 1}, {40, 30, 37}, {40, 24, 45}, {50, 20, 4}, {0, 0, 0}};
  for (const auto& c : cases) EXPECT_EQ(Green_Man_Hit(c.x, c.y, all), c.tag) << c.x << "," << c.y;
  all[1] = 0;  // a part that does not answer is not hit
  EXPECT_EQ(Green_Man_Hit(42, 115, all), 0);
  // Our drawing shows every part where its spot is: the middle of each is drawn.
  const std::vector<uint8_t> rgb = Green_Man_Picture();
  ASSERT_EQ(rgb.size(), size_t(kGreenManWidth * kGreenManHeight * 3));
  for (int tag = 1; tag < 82; ++tag) {
    const TGreenManSpot& s = kGreenManSpots[tag];
    const size_t at = (size_t((s.y1 + s.y2) / 2) * kGreenManWidth + size_t((s.x1 + s.x2) / 2)) * 3;
    EXPECT_GT(rgb[at + 1], rgb[at]) << tag;  // green, not the grey ground
  }
}

// The page is real when its wrapper makes it (the drag service reaches it
// through the wrapper); every other dialog is the fake one.
struct AvatarFormUi : FakeUi {
  IVexaForm* CreateForm(const char* name, int arg) override {
    if (std::string(name) == "AvatarDlg") return MakeRegisteredForm(name, arg);
    return FakeUi::CreateForm(name, arg);
  }
};

class AvatarDialogTest : public DialogTestOf<AvatarFormUi> {
 protected:
  void SetUp() override {
    DialogTestOf::SetUp();
    core->quietMode = 1;
    dir = Make_Scratch_Dir("AvatarDialogTest");
  }
  void TearDown() override {
    if (AvatarDlg) {  // the wrapper owns its page
      delete AvatarDlg;
      AvatarDlg = nullptr;
      page = nullptr;
    }
    delete page;
    DialogTestOf::TearDown();
    Remove_Scratch_Dir(dir);
  }
  // Unit boxes stacked in z, one per name, read as an OBJ model.
  void Read(const std::vector<std::string>& names) {
    std::string obj;
    int base = 1, level = 0;
    for (const std::string& n : names) {
      obj += "g " + n + "\nusemtl " + n + "\n";
      for (int i = 0; i < 8; ++i)
        obj += "v " + std::to_string(i & 1) + " " + std::to_string(level + ((i >> 2) & 1)) + " " +
               std::to_string(-((i >> 1) & 1)) + "\n";  // y-up in the file
      obj += "f " + std::to_string(base) + " " + std::to_string(base + 1) + " " + std::to_string(base + 3) + "\n";
      obj += "f " + std::to_string(base + 4) + " " + std::to_string(base + 5) + " " + std::to_string(base + 7) + "\n";
      base += 8, ++level;
    }
    const std::string path = (dir / "m.obj").string();
    Write_File(path, obj);
    std::string totals, error;
    ASSERT_EQ(Vexa_Convert(*core, path.c_str(), "-", 0, &totals, &error), 0) << error;
    if (!core->Layers().LayersTree()->GetFirstNode()) core->Layers().LayerTreeDlg_Build_LayersTree();
    core->currentModel->viewOpen = 1;
    core->quietMode = core->unattendedRun = 0;  // the page asks
  }
  tag_DXF_LAYER* Layer(const char* name) {
    for (tag_DXF_LAYER* l = core->currentModel->firstLayer; l; l = l->next)
      if (name == std::string(l->name)) return l;
    return nullptr;
  }
  void Open() {
    page = new TAvatarDialog(nullptr);
    page->Show();
  }
  void Tab(const char* sheet) {
    page->Find<TPageControl>("AvatarPageControl")->SetActivePage(page->Find<TTabSheet>(sheet));
    page->AvatarPageControlChange();
  }
  void Enter(const char* edit, const char* text) { Type_And_Enter(*page, edit, text); }
  std::string Picked() { return Av_Area(*core).pickLayer ? Av_Area(*core).pickLayer->name : ""; }
  double Bottom(const char* name) {
    double z = 1e9;
    for (tag_DXF_DATA* c = core->currentModel->firstDXF; c; c = c->next)
      if (c->layer == Layer(name))
        for (int i = 0; i < c->vertexCount; ++i) z = std::min(z, Get_Vertex(c->vertexs, i)->z);
    return z;
  }

  std::filesystem::path dir;
  TAvatarDialog* page = nullptr;
};

TEST_F(AvatarDialogTest, TagsTreeMoveAndBakeFromThePage) {
  Read({"Body", "Pelvis", "Torso", "Neck", "Head", "LU_Leg"});
  Open();
  EXPECT_EQ(Picked(), "Pelvis");  // the pelvis by name, before any tag

  // The joint tabs wait for the hierarchy.
  Tab("MoveSheet");
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().text, "Abort 'Page Selection'\nTags must be assigned and hierarchy must be built");
  EXPECT_EQ(page->Find<TPageControl>("AvatarPageControl")->ActivePage(), page->Find<TTabSheet>("AvatarSheet"));

  ui.answers = {6};  // build the hierarchy: yes
  Click(*page, "AvSetTagsTree");
  EXPECT_EQ(ui.messages.back().text, "Do you want to build avatar hierarchy?");
  TLayerTree* t = core->Layers().LayersTree();
  for (TLayerTreeNode* n = t->GetFirstNode(); n; n = t->GetNext(n))
    if (n->data == Layer("Head")) {
      EXPECT_EQ(n->parent->data, Layer("Neck"));
    }

  // On Move the pelvis gives way; the torso is picked on the body map.
  Tab("MoveSheet");
  EXPECT_NE(Picked(), "Pelvis");
  page->GreenManMouseDown(50, 100);
  EXPECT_EQ(Picked(), "Torso");
  Enter("MoveZ", "1");
  EXPECT_DOUBLE_EQ(Layer("Torso")->jointMatrix[2][3], 1);
  EXPECT_DOUBLE_EQ(Layer("Head")->jointMatrix[2][3], 1);
  const double head = Bottom("Head"), leg = Bottom("LU_Leg");
  Tab("JointsSheet");  // leaving Move bakes the move
  EXPECT_DOUBLE_EQ(Bottom("Head"), head + 1);
  EXPECT_DOUBLE_EQ(Bottom("LU_Leg"), leg);
  EXPECT_EQ(std::stod(Text(*page, "MoveZ")), 0);
  EXPECT_DOUBLE_EQ(Av_Move_Offset(*core, Layer("Torso"))[2], 0);

  // Joints: the picked part's joint preset from its box (the torso turns at its bottom).
  Click(*page, "PresetJoint");
  EXPECT_DOUBLE_EQ(Layer("Torso")->jointValues[2], Bottom("Torso"));
  EXPECT_EQ(std::stod(Text(*page, "JointZ")), Bottom("Torso"));
}

TEST_F(AvatarDialogTest, NameEditsCleanAndOfferChildLayers) {
  Read({"Pelvis", "Neck", "Other"});
  Open();
  ASSERT_EQ(Picked(), "Pelvis");
  Enter("AvLayerName", "Left.Arm #2");
  EXPECT_NE(Layer("Left-Arm__2"), nullptr);
  struct Case {
    int answer;
    const char* expect;
  } const cases[] = {{7, "Left-Arm__2"}, {6, "neck_1"}};
  for (const Case& k : cases) {
    ui.answers = {k.answer};
    Enter("AvLayerName", "neck");
    EXPECT_EQ(ui.messages.back().text, "neck\nLayer already in use\nCreate child layer");
    EXPECT_EQ(Picked(), k.expect);
    EXPECT_EQ(Text(*page, "AvLayerName"), k.expect);
  }
  // ">" and "<" wrap over the shown layers.
  Layer("Other")->display = 0;
  Click(*page, "AvPickLayerDown");
  EXPECT_EQ(Picked(), "Neck");
  Click(*page, "AvPickLayerDown");
  EXPECT_EQ(Picked(), "neck_1");
  Click(*page, "AvPickLayerUp");
  EXPECT_EQ(Picked(), "Neck");
}


// "Replace Name" starts as its stored setting says (on unless turned off)
// and a click stores it: the page kept a state of its own that started off.
TEST_F(AvatarDialogTest, ReplaceNameStartedOffThoughItsStoredDefaultIsOn) {
  Read({"Pelvis", "Body"});
  ASSERT_EQ(core->set.avatar.avatarReplaceName, 1);
  Open();
  EXPECT_TRUE(page->Find<TSpeedButton>("ReplaceName")->Down());
  Click(*page, "AvPickLayerDown");
  ASSERT_EQ(Picked(), "Body");
  page->GreenManMouseDown(50, 100);  // the torso on the body map
  EXPECT_NE(Layer("Torso"), nullptr) << "the picked layer took the joint's name";
  Click(*page, "ReplaceName");
  EXPECT_EQ(core->set.avatar.avatarReplaceName, 0);
  delete page;
  Open();
  EXPECT_FALSE(page->Find<TSpeedButton>("ReplaceName")->Down());
}

// The Action tab: two joint keys typed on the page in-between on the frames
// between, and a playback on the page's timer stops back where it began.
TEST_F(AvatarDialogTest, ActionTabKeysFramesAndPlays) {
  Read({"Pelvis", "Torso", "Neck", "Head"});
  Open();
  ui.answers = {6};
  Click(*page, "AvSetTagsTree");
  Tab("ActionSheet");
  EXPECT_EQ(core->currentModel->avMode, 2);
  EXPECT_EQ(Text(*page, "Frame"), "1");
  EXPECT_FALSE(page->Find<TEdit>("RotateZ")->Enabled());  // no joint key here
  for (const char* f : {"10", "20"}) {
    Enter("Frame", f);
    Click(*page, "JointKeyframe");
    EXPECT_TRUE(page->Find<TSpeedButton>("JointKeyframe")->Down());
    Enter("RotateZ", f);
  }
  EXPECT_EQ(Text(*page, "FrameTotal"), "20");
  Enter("Frame", "15");
  EXPECT_NEAR(std::stod(Text(*page, "RotateZ")), 15, 1e-9);
  ui.messages.clear();
  Enter("Frame", "abc");  // no number: named, and the frame stays
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(Av_State(*core).anim.currentFrame, 14);

  Av_State(*core).anim.playLoop = 0;
  Click(*page, "Play1");
  EXPECT_EQ(core->currentModel->avMode, 10);
  EXPECT_TRUE(page->avTimer->Enabled());
  EXPECT_FALSE(page->Find<TControl>("PinToFloorPanel")->Visible());
  int ticks = 0;
  while (core->currentModel->avMode == 10 && ticks < 100) page->AvTimerTimer(), ++ticks;
  EXPECT_EQ(ticks, 19);  // 16..20 and 1..14 after the first frame
  EXPECT_FALSE(page->avTimer->Enabled());
  EXPECT_EQ(Text(*page, "Frame"), "15");
  EXPECT_TRUE(page->Find<TControl>("PinToFloorPanel")->Visible());
}
// Save Joints and Save SEQ wrote over a file of the name chosen without a
// question, also when the name typed got its extension after the box.
TEST_F(AvatarDialogTest, JointsAndSeqSavesReplaceAFileOnlyWithTheUsersWord) {
  Read({"Pelvis", "Torso"});
  Open();
  ui.answers = {6};
  Click(*page, "AvSetTagsTree");
  Tab("ActionSheet");
  Enter("Frame", "10");
  Click(*page, "JointKeyframe");
  Expect_Replaced_Only_After_Yes(ui, dir / "mine.jnt", (dir / "mine").string(), [&] { page->SaveJointsClick(); });
  Expect_Replaced_Only_After_Yes(ui, dir / "mine.seq", (dir / "mine.").string(), [&] { page->SaveSeqClick(); });
}

// On the Action tab a body part picks its layer and shows that part's own
// rotation of the frame; tagging belongs to the Tags tab alone.
TEST_F(AvatarDialogTest, ActionTabBodyPartClickTaggedThePickedLayer) {
  Read({"Pelvis", "Torso", "Neck", "Head"});
  Open();
  ui.answers = {6};
  Click(*page, "AvSetTagsTree");
  Tab("ActionSheet");
  ASSERT_EQ(Picked(), "Pelvis");
  const int torsoTag = Layer("Torso")->origLD.avTag;
  ASSERT_GT(torsoTag, 1);
  auto click_part = [&](int tag) {
    const TGreenManSpot& spot = kGreenManSpots[tag];
    page->GreenManMouseDown((spot.x1 + spot.x2) / 2, (spot.y1 + spot.y2) / 2);
  };
  Click(*page, "JointKeyframe");
  const size_t asked = ui.messages.size();
  click_part(torsoTag);
  EXPECT_EQ(Picked(), "Torso");
  EXPECT_EQ(Layer("Pelvis")->origLD.avTag, 1) << "the pelvis keeps its tag";
  EXPECT_EQ(Layer("Torso")->origLD.avTag, torsoTag);
  EXPECT_EQ(ui.messages.size(), asked) << "nothing to ask";
  EXPECT_EQ(Text(*page, "AvLayerName"), "Torso");
  Enter("RotateZ", "30");
  click_part(1);
  EXPECT_EQ(Picked(), "Pelvis");
  EXPECT_NEAR(std::stod(Text(*page, "RotateZ")), 0, 1e-9) << "the pelvis's own rotation";
  // Stepping through the layers shows each part's own values too.
  for (int i = 0; i < 4 && Picked() != "Torso"; ++i) Click(*page, "AvPickLayerDown");
  ASSERT_EQ(Picked(), "Torso");
  EXPECT_NEAR(std::stod(Text(*page, "RotateZ")), 30, 1e-9);
}

// The Action box follows the mode buttons; its controls take input only on
// key frames of its channel; playback locks the page and frees it again.
TEST_F(AvatarDialogTest, ActionBoxesFollowTheModeAndTheKeys) {
  Read({"Pelvis", "Torso", "Neck", "Head"});
  Open();
  ui.answers = {6};
  Click(*page, "AvSetTagsTree");
  Tab("ActionSheet");
  auto shown = [&](const char* box) { return page->Find<TControl>(box)->Visible(); };
  auto enabled = [&](const char* c) { return page->Find<TControl>(c)->Enabled(); };
  auto red = [&](const char* b) { return page->Find<TSpeedButton>(b)->Font()->Color() == clRed; };
  EXPECT_TRUE(shown("RotateGroup"));
  EXPECT_FALSE(shown("GhostGroup"));
  EXPECT_FALSE(enabled("RotateX"));
  EXPECT_FALSE(enabled("PermanentJoints"));
  EXPECT_FALSE(enabled("PinToFloor1"));
  EXPECT_FALSE(red("ActionRotate"));

  Click(*page, "JointKeyframe");
  EXPECT_TRUE(enabled("RotateX") && enabled("UpDownXRotate") && enabled("JointCalcSet") && enabled("RotateStep1"));
  EXPECT_TRUE(enabled("PinToFloor1"));  // a key of any channel
  EXPECT_TRUE(red("ActionRotate") && red("ActionTranslate"));
  EXPECT_FALSE(red("ActionLocation"));

  const struct {
    const char* button;
    const char* box;
    const char* control;
    bool enabled;
  } modes[] = {{"ActionLocation", "LocationGroup", "StageX", false},
               {"ActionAltitude", "AltitudeGroup", "UpDownZStage", false},
               {"ActionFacingAngle", "FacingAngleGroup", "FacingStep2", false},
               {"ActionGhost", "GhostGroup", "GhostX", true},
               {"ActionTranslate", "TranslateMessage", "TranslateX", true}};  // the pelvis is picked
  ASSERT_EQ(Picked(), "Pelvis");
  for (const auto& k : modes) {
    Click(*page, k.button);
    EXPECT_TRUE(shown(k.box)) << k.button;
    EXPECT_FALSE(shown("RotateGroup")) << k.button;
    EXPECT_EQ(enabled(k.control), k.enabled) << k.button;
  }
  EXPECT_FALSE(shown("TranslateGroup"));
  Av_Area(*core).pickLayer = Layer("Torso");
  Click(*page, "ActionTranslate");
  EXPECT_TRUE(shown("TranslateGroup"));

  page->Toggle_ButtonEnabled(0);
  for (const char* c : {"OK", "Help", "ActionGhost", "Play1", "GhostStepEdit", "UpDownXRotate", "TranslateKeyframe"})
    EXPECT_FALSE(enabled(c)) << c;
  for (const char* c : {"StopPlay", "LocalWorldSwitch1", "ZeroJointTranslation", "TranslateStepEdit", "MultiAvatars"})
    EXPECT_TRUE(enabled(c)) << c;
  page->Toggle_ButtonEnabled(1);
  EXPECT_TRUE(enabled("OK") && enabled("UpDownXRotate") && enabled("GhostStepEdit"));

  // Help on a step radio shows the group's topic on the button's release only.
  HelpMode(true);
  HWND radio = page->Find<TWinControl>("StageZStep2")->Handle();
  EXPECT_EQ(page->ContextSensitiveHelp(513, radio), 1012);
  EXPECT_FALSE(Shown(1012));
  EXPECT_EQ(page->ContextSensitiveHelp(514, radio), 1012);
  EXPECT_TRUE(Shown(1012));
  Click(*page, "Help");
  EXPECT_TRUE(Shown(730));
}

// Step radios and custom steps of the groups, a drag and a click on the
// value buttons through the core's drag service, and the ghost edits.
TEST_F(AvatarDialogTest, StepsDragButtonsAndGhostEdits) {
  Read({"Pelvis", "Torso", "Neck", "Head"});
  Register_Avatar_Form();
  AvatarDlg = new WAvatarDialog();
  page = dynamic_cast<TAvatarDialog*>(AvatarDlg->Form());
  ASSERT_NE(page, nullptr);
  page->Show();
  ui.answers = {6};
  Click(*page, "AvSetTagsTree");
  Tab("ActionSheet");
  TVexaBase::tag_VALUE_STEPS& st = core->valueSteps;
  // The starting steps pick their radios.
  for (const char* r : {"JointStep1", "RotateStep4", "TranslateStep1", "StageXYStep3", "FacingStep4", "GhostStep3"})
    EXPECT_TRUE(page->Find<TRadioButton>(r)->Checked()) << r;

  // A custom step that was no number became the group's default and "-2"
  // became 2, without a word: now named, the step kept.
  const struct {
    const char* edit;
    const char* radio;
    const char* typed;
    double *step, *custom;
    bool named;
  } customs[] = {{"JointStepEdit", "JointStep5", "abc", &st.avatarJoint[0], &st.avatarJoint[1], true},
                 {"GhostStepEdit", "GhostStep5", "", &st.avatarGhost[0], &st.avatarGhost[1], true},
                 {"MoveStepEdit", "MoveStep5", "-2", &st.avatarMove[0], &st.avatarMove[1], true},
                 {"StageXYStepEdit", "StageXYStep5", "0,5", &st.avatarStageXY[0], &st.avatarStageXY[1], false}};
  // Radios of the boxes not shown are chosen as a click would (a checked
  // radio fires its click), their edits taken as a click elsewhere does.
  auto choose = [&](const char* radio) { page->Find<TRadioButton>(radio)->SetChecked(true); };
  for (const auto& c : customs) {
    SCOPED_TRACE(c.edit);
    const double custom = *c.custom;
    ui.messages.clear();
    page->Find<TEdit>(c.edit)->SetText(c.typed);
    page->Find<TEdit>(c.edit)->SetModified(true);
    EXPECT_EQ(Take_Changed_Boxes(page), !c.named);
    choose(c.radio);
    EXPECT_EQ(ui.messages.size(), c.named ? 1u : 0u);
    if (c.named) {
      EXPECT_DOUBLE_EQ(*c.step, custom);
      EXPECT_EQ(Text(*page, c.edit), c.typed);
      page->Find<TEdit>(c.edit)->SetModified(false);  // given up
    } else {
      EXPECT_DOUBLE_EQ(*c.step, 0.5);
      EXPECT_EQ(Text(*page, c.edit), core->FormatShowFloat(core->set.look.dropZerosDisplay, 6, 0.5).c_str());
    }
  }
  // A custom step typed is kept, and used while its custom radio is chosen.
  choose("TranslateStep3");
  EXPECT_DOUBLE_EQ(st.avatarTranslate[0], 0.1);
  Enter("TranslateStepEdit", "7");
  EXPECT_DOUBLE_EQ(st.avatarTranslate[0], 0.1);
  choose("TranslateStep5");
  EXPECT_DOUBLE_EQ(st.avatarTranslate[0], 7);
  Enter("TranslateStepEdit", "0.25");
  EXPECT_DOUBLE_EQ(st.avatarTranslate[0], 0.25);
  choose("RotateStep2");
  EXPECT_DOUBLE_EQ(st.avatarRotate, 0.1);

  FakePointer pointer{500, 300};
  SetPointerDevice(&pointer);
  // Press on one half of a button, travel sideways, release.
  auto drag = [&](const char* name, int half, std::vector<int> steps) {
    TSpeedButton* b = page->Find<TSpeedButton>(name);
    int x, y;
    b->ClientOrigin(x, y);
    pointer.x = x + b->Width() / 2 + half * 5, pointer.y = y + 5;
    b->OnMouseDown(b, mbLeft, {}, 0, 0);
    for (int dx : steps) {
      pointer.x += dx;
      b->OnMouseMove(b, {}, 0, 0);
    }
    b->OnMouseUp(b, mbLeft, {}, 0, 0);
    EXPECT_EQ(core->Ui().scrollButtonId, 0) << name;
  };
  drag("UpDownYGhost", 1, {20, -5});
  EXPECT_NEAR(core->ghostValues[1], 0.5 + 15 * st.avatarGhost[0], 1e-12);
  EXPECT_EQ(Text(*page, "GhostY"), core->FormatShowFloat(core->set.look.dropZerosDisplay, 6, core->ghostValues[1]).c_str());
  // Rotate and stage buttons act on key frames; a click steps once by its half.
  Click(*page, "JointKeyframe");
  Av_Area(*core).pickLayer = Layer("Torso");
  drag("UpDownZRotate", -1, {});
  EXPECT_NEAR(std::stod(Text(*page, "RotateZ")), -0.1, 1e-12);
  Click(*page, "ActionLocation");
  Click(*page, "LocationKeyframe");
  drag("UpDownXStage", 1, {0});  // no sideways travel: one step
  EXPECT_NEAR(Av_Action(*core, 0)->locationX, 0.5, 1e-12);
  EXPECT_EQ(Text(*page, "StageX"), core->FormatShowFloat(core->set.look.dropZerosDisplay, 6, 0.5).c_str());
  SetPointerDevice(nullptr);

  // Ghost counts: none or less than one gave 1 without a word; now named,
  // the count kept; offsets typed as numbers.
  for (const char* typed : {"3", "-4", "x"}) {
    ui.messages.clear();
    Enter("GhostPastCount", typed);
    EXPECT_EQ(core->ghostPastFrames, 3) << typed;
    EXPECT_EQ(ui.messages.size(), std::string(typed) == "3" ? 0u : 1u) << typed;
    EXPECT_EQ(Text(*page, "GhostPastCount"), typed);
  }
  const double ghostZ = core->ghostValues[2];
  Enter("GhostZ", "oops");
  EXPECT_EQ(core->ghostValues[2], ghostZ);
  // The software view offers the wire kinds, the OpenGL view the styles (A3 on Action only).
  EXPECT_FALSE(page->Find<TControl>("Avatar3")->Visible());
  Click(*page, "AvShowBBox");
  EXPECT_EQ(core->Avatars().avWireKind, 1);
  EXPECT_TRUE(page->Find<TSpeedButton>("AvShowBBox")->Down());
  core->currentModel->openGLViewShown = 1;
  page->ShowAvSwitch();
  EXPECT_FALSE(page->Find<TControl>("AvShowBBox")->Visible());
  Click(*page, "Avatar3");
  EXPECT_EQ(core->currentModel->currentViewScale->frameLevel, 3);

}
}  // namespace
