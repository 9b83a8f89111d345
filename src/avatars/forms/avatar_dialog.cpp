/*
 * Builds the avatar page and runs its tagging, joint, move and picking work on the layers of the
 * current model. Nearly every action goes through the area's pickLayer: clicks on the picture, the
 * tree, the view or the step buttons end in Pick, and the edits and drag buttons then change that
 * layer and redraw. AvatarPageControlChange is the hub that closes the work of the old tab before
 * it sets the flags moveMode, jointsTabActive and showJoint for the new one. Those flags decide
 * whether a body part click tags a layer or picks one. Moves stay as offsets until End_Move_Work
 * bakes them.
 */
#include "avatars/forms/avatar_dialog.h"

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <strings.h>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "avatars/av_animation.h"
#include "avatars/avatar_merge.h"
#include "avatars/avatar_model.h"
#include "avatars/avatar_settings.h"
#include "avatars/avatars_part.h"
#include "geometry/geometry_part.h"
#include "io/forms/form_common.h"
#include "layers/layers_part.h"
#include "layers/layertree.h"
#include "mainwindow/mainwindow_part.h"
#include "mainwindow/avatar_page_area.h"
#include "model/keep_values.h"
#include "model/mystring.h"
#include "platform/vcl/formbuild.h"
#include "render/render_part.h"
#include "resources/green_man.h"
#include "ui/form_registry.h"
#include "ui/forms/number_boxes.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/main_form.h"
#include "ui/ui_part.h"
#include "view/view_part.h"

namespace {
// The page control takes y 0 to 332 and GreenManPanel 336 to 642, so 38 pixels of the form's
// height remain below them.
constexpr int kAvPageWidth = 270, kAvPageHeight = 680;
constexpr int kAvEnterKey = 13;
constexpr int kAvYes = 6;

// The body parts as the picture's hint names them.
const char* const kAvPartNames[82] = {
    "Unassigned",       "Pelvis",           "Torso",            "Neck",             "Head",
    "Right Sternum",    "Right Upper Arm",  "Right Lower Arm",  "Right Hand",       "Right Fingers",
    "Left Sternum",     "Left Upper Arm",   "Left Lower Arm",   "Left Hand",        "Left Fingers",
    "Right Upper Leg",  "Right Lower Leg",  "Right Foot",       "Right Toes",       "Left Upper Leg",
    "Left Lower Leg",   "Left Foot",        "Left Toes",        "Neck 2",           "Tail",
    "Tail 2",           "Tail 3",           "Tail 4",           "Obj",              "Obj 2",
    "Obj 3",            "Hair",             "Hair 2",           "Hair 3",           "Hair 4",
    "Right Breast",     "Left Breast",      "Right Eye",        "Left Eye",         "Lip Upper",
    "Nose",             "Right Ear",        "Left Ear",         "Right Brow",       "Left Brow",
    "Right Lid",        "Left Lid",         "Right Cheek",      "Left Cheek",       "Right Lip Upper",
    "Left Lip Upper",   "Lip Lower",        "Right Lip Lower",  "Left Lip Lower",   "Chin",
    "Torso 2",          "Chest",            "Right Brow Outer", "Left Brow Outer",  "Right 1 Finger 1",
    "Right 1 Finger 2", "Right 2 Finger 1", "Right 2 Finger 2", "Right 3 Finger 1", "Right 3 Finger 2",
    "Right 4 Finger 1", "Right 4 Finger 2", "Right 5 Finger 1", "Right 5 Finger 2", "Left 1 Finger 1",
    "Left 1 Finger 2",  "Left 2 Finger 1",  "Left 2 Finger 2",  "Left 3 Finger 1",  "Left 3 Finger 2",
    "Left 4 Finger 1",  "Left 4 Finger 2",  "Left 5 Finger 1",  "Left 5 Finger 2",  "Muscle",
    "Mandible",         "Fat"};

// A button of the page: its help topic in help mode, nothing while the
// toolbars are customised, else the action.
void Page_Click(TForm* form, const char* name, int topic, std::function<void()> act) {
  // The button is looked up now, so it must already be built. The topic and the action are
  // captured by value because the handler runs long after this call has returned.
  form->Find<TSpeedButton>(name)->OnClick = [topic, act](TObject*) {
    if (!Help_Takes_Click(*vexa, topic)) act();
  };
}

// The text is copied into a std::string, so a caller may hold the result while it formats the next
// number.
std::string Av_Show(double value) { return vexa->FormatShowFloat(vexa->set.look.dropZerosDisplay, 6, value).c_str(); }

// Every work area the page serves, made current in turn.
template <class F>
void For_Served_Areas(TVexaBase& v, F each) {
  // The callback gets no argument and has to read v.currentModel, which is why the current model
  // is handed to kept before the loop overwrites it. A return inside the callback ends the work
  // for that one area and the loop goes on.
  TKeepValues kept;
  kept.Keep(v.currentModel);
  for (int i = 0; i < v.workAreaCount; ++i) {
    if (!Okay_For_AvDlg(v, i)) continue;
    v.currentModel = &v.workAreas[i];
    each();
  }
}

// Puts both matrices of each layer in the current model back to a translation by zero, then drops
// the whole table of move offsets. Moves that should survive must be baked first, as DoLeaveForm
// does through End_Move_Work.
void Av_Reset_Matrices(TVexaBase& v) {
  for (tag_DXF_LAYER* l = v.currentModel->firstLayer; l; l = l->next) {
    TGeometryPart::Init_Set_Matrix_Translate(l->layerMatrix, 0, 0, 0);
    TGeometryPart::Init_Set_Matrix_Translate(l->jointMatrix, 0, 0, 0);
  }
  Av_State(v).moves.clear();
}
}  // namespace

// Factory for the form registry. The int it is given is ignored, and Application becomes the owner
// of the new form.
IVexaForm* Make_Avatar_Form(int) { return new TAvatarDialog(Application); }

// The registry key is "AvatarDlg", while the form names itself "AvatarDialog"; code that opens the
// page by key needs the first.
void Register_Avatar_Form() {
  RegisterDialogForm("AvatarDlg", Make_Avatar_Form);
}

// Builds the controls first, then wires them, then calls Form_Setup. The order matters because
// Find looks controls up by name, and both the wiring and the setup use the result without a test.
TAvatarDialog::TAvatarDialog(TComponent* owner) : TVexaDialog<IAvatarDialog>(owner) {
  TVexaBase* v = vexa;
  SetName("AvatarDialog");
  SetCaption("Create Avatar");
  SetBorderStyle(bsNone);
  SetBorderIcons(0);
  // Each row gives kind, name, caption, hint, parent and bounds. A parent stands in an earlier row
  // than its children, and bounds count from the parent's corner. An empty parent puts the control
  // on the form itself. The names are the keys for Find, so a renamed row needs the same change
  // wherever the name is used.
  BuildControls(this, {
      {ckPageControl, "AvatarPageControl", "", "", "", 0, 0, kAvPageWidth, 332},
      {ckTabSheet, "AvatarSheet", "Tags", "", "AvatarPageControl"},
      {ckTabSheet, "JointsSheet", "Joints", "", "AvatarPageControl"},
      {ckTabSheet, "ActionSheet", "Action", "", "AvatarPageControl"},
      {ckTabSheet, "MoveSheet", "Move", "", "AvatarPageControl"},
      {ckTabSheet, "TreeSheet", "Tree", "", "AvatarPageControl"},
      // Tags.
      {ckPanel, "TagsPanel", "", "", "AvatarSheet", 4, 6, 254, 76},
      {ckSpeedButton, "AvSetTagsTree", "Tags + Tree", "Set tags from layer names, then build the hierarchy",
       "TagsPanel", 4, 6, 120, 28},
      {ckSpeedButton, "AvMakeTree", "Make Tree", "Build the avatar hierarchy under the pelvis", "TagsPanel", 130, 6,
       120, 28},
      {ckSpeedButton, "AvSetTags", "Set Tags", "Set layer tags from layer names", "TagsPanel", 4, 40, 120, 28},
      {ckSpeedButton, "MergeChildren", "Merge Children", "Merge children with no tags to parent joints",
       "TagsPanel", 130, 40, 120, 28},
      // Joints.
      {ckGroupBox, "JointGroup", "Joint Position", "", "JointsSheet", 4, 4, 254, 100},
      {ckLabel, "JointXLabel", "X", "", "JointGroup", 8, 22, 14, 16},
      {ckLabel, "JointYLabel", "Y", "", "JointGroup", 8, 48, 14, 16},
      {ckLabel, "JointZLabel", "Z", "", "JointGroup", 8, 74, 14, 16},
      {ckEdit, "JointX", "", "Joint position X", "JointGroup", 26, 20, 150, 21},
      {ckEdit, "JointY", "", "Joint position Y", "JointGroup", 26, 46, 150, 21},
      {ckEdit, "JointZ", "", "Joint position Z", "JointGroup", 26, 72, 150, 21},
      {ckSpeedButton, "UpDownXJoint", "<|>", "Drag to change joint X", "JointGroup", 184, 19, 60, 23},
      {ckSpeedButton, "UpDownYJoint", "<|>", "Drag to change joint Y", "JointGroup", 184, 45, 60, 23},
      {ckSpeedButton, "UpDownZJoint", "<|>", "Drag to change joint Z", "JointGroup", 184, 71, 60, 23},
      {ckPanel, "StepPanel", "", "", "JointsSheet", 4, 108, 254, 86},
      {ckSpeedButton, "PresetJoint", "Preset", "Preset position of joint", "StepPanel", 4, 4, 120, 26},
      {ckSpeedButton, "PresetAllJoints", "Preset All", "Preset positions of all joints", "StepPanel", 130, 4, 120,
       26},
      {ckEdit, "JointStepEdit", "", "Custom step", "StepPanel", 186, 60, 62, 21},
      // Move.
      {ckGroupBox, "GroupBox1", "Move Joint", "", "MoveSheet", 4, 4, 254, 100},
      {ckLabel, "MoveXLabel", "X", "", "GroupBox1", 8, 22, 14, 16},
      {ckLabel, "MoveYLabel", "Y", "", "GroupBox1", 8, 48, 14, 16},
      {ckLabel, "MoveZLabel", "Z", "", "GroupBox1", 8, 74, 14, 16},
      {ckEdit, "MoveX", "", "Move X", "GroupBox1", 26, 20, 150, 21},
      {ckEdit, "MoveY", "", "Move Y", "GroupBox1", 26, 46, 150, 21},
      {ckEdit, "MoveZ", "", "Move Z", "GroupBox1", 26, 72, 150, 21},
      {ckSpeedButton, "UpDownXMove", "<|>", "Drag to move along X", "GroupBox1", 184, 19, 60, 23},
      {ckSpeedButton, "UpDownYMove", "<|>", "Drag to move along Y", "GroupBox1", 184, 45, 60, 23},
      {ckSpeedButton, "UpDownZMove", "<|>", "Drag to move along Z", "GroupBox1", 184, 71, 60, 23},
      {ckPanel, "MStepPanel", "", "", "MoveSheet", 4, 108, 254, 86},
      {ckSpeedButton, "ZeroMove", "Zero", "Set selected layer moves to zero", "MStepPanel", 4, 4, 120, 26},
      {ckSpeedButton, "ZeroAllMoves", "Zero All", "Set all moves to zero", "MStepPanel", 130, 4, 120, 26},
      {ckEdit, "MoveStepEdit", "", "Custom step", "MStepPanel", 186, 60, 62, 21},
      // The picture and the picked layer.
      {ckPanel, "GreenManPanel", "", "", "", 0, 336, kAvPageWidth, 306},
      {ckSpeedButton, "GreenMan", "", "", "GreenManPanel", 4, 4, 107, 192},
      {ckSpeedButton, "SwitchManTree", "Tree", "Switch between Green Man buttons and Tree View", "GreenManPanel",
       120, 4, 64, 26},
      {ckSpeedButton, "AvPickLayerUp", "<", "Move up through list of layers", "GreenManPanel", 120, 36, 30, 26},
      {ckSpeedButton, "AvPickLayerDown", ">", "Move down through list of layers", "GreenManPanel", 154, 36, 30, 26},
      {ckSpeedButton, "ClearTag", "Clear Tag", "Set layer tag to zero", "GreenManPanel", 120, 68, 140, 26},
      {ckSpeedButton, "ReplaceName", "Replace Name", "Replace layer name with joint name", "GreenManPanel", 120,
       100, 140, 26},
      {ckLabel, "AvLayerNameLabel", "Layer", "", "GreenManPanel", 4, 206, 40, 16},
      {ckEdit, "AvLayerName", "", "Layer name", "GreenManPanel", 48, 204, 212, 21},
      {ckLabel, "AvTagLabel", "Tag", "", "GreenManPanel", 4, 232, 40, 16},
      {ckEdit, "AvTag", "", "Layer tag", "GreenManPanel", 48, 230, 60, 21},
      // The hover hint stands just below the picture, over the name, while it shows.
      {ckPanel, "AvHintPanel", "", "", "GreenManPanel", 6, 200, 150, 20},
      {ckLabel, "GreenManHint", "", "", "AvHintPanel", 2, 2, 146, 16},
      // Display styles: A0-A3 in the OpenGL view, the wire kinds in the software view.
      {ckSpeedButton, "Avatar0", "A0", "Display a wireframe avatar", "GreenManPanel", 116, 229, 34, 23},
      {ckSpeedButton, "Avatar1", "A1", "Display a hidden wireframe avatar", "GreenManPanel", 152, 229, 34, 23},
      {ckSpeedButton, "Avatar2", "A2", "Display a hidden wireframe avatar", "GreenManPanel", 188, 229, 34, 23},
      {ckSpeedButton, "Avatar3", "A3", "Display a solid painted avatar", "GreenManPanel", 224, 229, 34, 23},
      {ckSpeedButton, "AvShowShape", "Shape", "Display avatar wireframe using shapes", "GreenManPanel", 116, 229,
       44, 23},
      {ckSpeedButton, "AvShowBBox", "Box", "Display avatar wireframe using bounding boxes", "GreenManPanel", 162,
       229, 44, 23},
      {ckSpeedButton, "AvShowBoth", "Both", "Display avatar wireframe using shapes and bounding boxes",
       "GreenManPanel", 208, 229, 44, 23},
      {ckPanel, "OkPanel", "", "", "GreenManPanel", 4, 258, 256, 44},
      {ckSpeedButton, "OK", "", "Close this page", "OkPanel", 60, 7, 60, 30},
      {ckSpeedButton, "Help", "", "Get help on Make Avatar", "OkPanel", 134, 7, 50, 30},
  });
  // Step radios: five presets and the custom step, for joints and for moves.
  static const char* const kStepCaptions[6] = {"0.0001", "0.001", "0.01", "0.1", "1.0", ""};
  // Pass 0 makes JointStep0 to JointStep5, pass 1 makes MoveStep0 to MoveStep5. Three radios go on
  // a row: i = 4 gives x = 4 + 1 * 80 = 84 and y = 36 + 24 = 60. The last, i = 5, lands at x = 164
  // with width 20 and so ends at 184, just before the custom edit at 186.
  for (int g = 0; g < 2; ++g) {
    TWinControl* panel = Find<TWinControl>(g ? "MStepPanel" : "StepPanel");
    for (int i = 0; i < 6; ++i) {
      TControl* c = CreateControl(ckRadioButton, this);
      c->SetName(((g ? "MoveStep" : "JointStep") + std::to_string(i)).c_str());
      c->SetCaption(kStepCaptions[i]);
      // The custom radio has no caption: its edit stands beside it.
      c->SetBounds(4 + (i % 3) * 80, 36 + (i / 3) * 24, i == 5 ? 20 : 76, 20);
      // Radio buttons exclude each other within one parent, so the separate panels keep the joint
      // step and the move step independent.
      c->SetParent(panel);
    }
  }

  Build_File_Controls();
  Build_Action_Tab();  // wires the step radios and drag buttons of every tab
  Find<TPageControl>("AvatarPageControl")->OnChange = [this](TObject*) { AvatarPageControlChange(); };
  Page_Click(this, "AvSetTags", 982, [this] { AvSetTagsClick(); });
  Page_Click(this, "AvSetTagsTree", 981, [this] { AvSetTagsTreeClick(); });
  Page_Click(this, "AvMakeTree", 983, [this] { AvMakeTreeClick(); });
  Page_Click(this, "ClearTag", 597, [this] { ClearTagClick(); });
  Page_Click(this, "MergeChildren", 984, [this] { MergeChildrenClick(); });
  Page_Click(this, "PresetJoint", 1033, [this] { PresetJointClick(); });
  Page_Click(this, "PresetAllJoints", 1034, [this] { PresetAllJointsClick(); });
  Page_Click(this, "ZeroMove", 1035, [this] { ZeroMoveClick(); });
  Page_Click(this, "ZeroAllMoves", 1036, [this] { ZeroAllMovesClick(); });
  Page_Click(this, "AvPickLayerUp", 593, [this] { PickLayerStep(-1); });
  Page_Click(this, "AvPickLayerDown", 593, [this] { PickLayerStep(1); });
  Page_Click(this, "SwitchManTree", 556, [this] { Show_Tree(!treeViewShown); });
  Page_Click(this, "OK", kTopicOk, [this] {
    // The page closes only if the changed boxes are accepted; otherwise it stays open with the
    // entry still there to correct.
    if (Take_Changed_Boxes(this)) DoLeaveForm();
  });
  Page_Click(this, "Help", kTopicHelp, [v] { v->Ui().MainForm_DoHelpContext(681); });
  TSpeedButton* replace = Find<TSpeedButton>("ReplaceName");
  // A speed button that is alone in its group and may be up works as an on/off switch, so Down()
  // in the handler below already tells the new state.
  replace->SetGroupIndex(701);
  replace->SetAllowAllUp(true);
  replace->OnClick = [this, replace](TObject*) {
    if (Help_Takes_Click(*vexa, kTopicAvatarReplace)) return;
    vexa->set.avatar.avatarReplaceName = replace->Down() ? 1 : 0;
  };
  TSpeedButton* man = Find<TSpeedButton>("GreenMan");
  const std::vector<uint8_t> picture = Green_Man_Picture();
  man->SetGlyph(picture.data(), kGreenManWidth, kGreenManHeight, kGreenManWidth * 3);
  man->OnMouseMove = [this](TObject*, TShiftState, int x, int y) {
    if (vexa->helpMode) return;
    // Both mouse handlers take 2 off x and y before the hit test, so the part named by the hint is
    // the part a click acts on. Parts switched off in greenManEnabled are left to the hit test to
    // pass over, and 0 means no part.
    const int tag = Green_Man_Hit(x - 2, y - 2, greenManEnabled);
    TPanel* hint = Find<TPanel>("AvHintPanel");
    if (!tag) {
      hint->SetVisible(false);
      vexa->SetStatusbarText("");
      return;
    }
    // The tag is the index into kAvPartNames; tag 4, for example, shows as "4 - Head". Zero has
    // already returned above, so "Unassigned" is not shown here.
    const std::string text = std::to_string(tag) + " - " + kAvPartNames[tag];
    Find<TLabel>("GreenManHint")->SetCaption(text.c_str());
    hint->SetVisible(true);
    vexa->SetStatusbarText(text.c_str());
  };
  man->OnMouseDown = [this](TObject*, TMouseButton button, TShiftState, int x, int y) {
    if (button == mbLeft) GreenManMouseDown(x - 2, y - 2);
  };

  // Enter in an edit applies it.
  auto enter = [this, v](const char* name, std::function<void()> act) {
    Find<TEdit>(name)->OnKeyPress = [v, act](TObject*, char& key) {
      // In help mode Enter does nothing here, so a name is not applied by accident while the user
      // is asking for help.
      if (key != kAvEnterKey || v->helpMode) return;
      // Clearing the key stops the edit from handling Enter itself, which is what sounds the beep.
      // The action runs with or without this setting.
      if (v->set.look.noBeepEnterKey) key = 0;
      act();
    };
  };
  enter("AvLayerName", [this] { AvNameCheck(); });
  Text_Box(this, "AvLayerName");
  Escape_Presses(this, Find<TSpeedButton>("OK"));
  // A joint's place and a part's move act on Return, when left changed and
  // at OK: on the part picked when typed.
  for (int k = 0; k < 3; ++k) {
    // For k = 0 this makes "X", which yields the control name "JointX" and the wording "the joint
    // X". The lambdas capture k by value, so each box keeps its own axis.
    const std::string axis(1, "XYZ"[k]);
    Acting_Number_Box(this, ("Joint" + axis).c_str(), ("the joint " + axis).c_str(), Any_Number(),
                      [this, k](double d) { TakeJoint(k, d); });
    Acting_Number_Box(this, ("Move" + axis).c_str(), ("the move " + axis).c_str(), Any_Number(),
                      [this, k](double d) { TakeMove(k, d); });
  }
  // Must come last: it uses controls such as GhostPastCount that are not in the table above and
  // exist only after the other build calls.
  Form_Setup();
}

// Does nothing once vexa is gone. Otherwise it takes the changed boxes while the controls still
// exist, then empties the node list of each served area.
TAvatarDialog::~TAvatarDialog() {
  TVexaBase* v = vexa;
  if (!v) return;
  Take_Changed_Boxes(this, false);  // the factors typed last are kept
  For_Served_Areas(*v, [v] { Av_Area(*v).nodeList.clear(); });
  v->Ui().avatarJointSwitch = 0;
}

// Brings the served areas, the shared animation state and the controls to the state of a freshly
// opened page on the Tags tab. The areas come first, because the later display calls read the
// pickLayer chosen there.
void TAvatarDialog::Form_Setup() {
  TVexaBase& v = *vexa;
  inSetup = 1;
  SetBounds(0, 0, kAvPageWidth, kAvPageHeight);
  v.errorCount = 0;
  v.viewAbort = 0;
  For_Served_Areas(v, [&v] {
    tag_OBJECT_DATA* m = v.currentModel;
    m->avMode = kAvJoints;
    Av_Fill_Node_List(v);
    Av_Reset_Matrices(v);
    // The pick starts with the first shown layer named PELVIS or AW_PELVIS in any letter case. If
    // there is none, the second loop takes the first shown layer. With all layers hidden it stays
    // null, which is why the methods below test it.
    Av_Area(v).pickLayer = nullptr;
    for (tag_DXF_LAYER* l = m->firstLayer; l && !Av_Area(v).pickLayer; l = l->next)
      if (l->display && (!strcasecmp(l->name, "PELVIS") || !strcasecmp(l->name, "AW_PELVIS"))) Av_Area(v).pickLayer = l;
    for (tag_DXF_LAYER* l = m->firstLayer; l && !Av_Area(v).pickLayer; l = l->next)
      if (l->display) Av_Area(v).pickLayer = l;
    v.Geometry().SetBoundingBoxAllLayers(m->firstDXF);
    // Frames are allocated only where the model has none yet. The pointer is tested again
    // afterwards, and a model still without frames gets a frame total of 0 instead of keyframe
    // pointers.
    if (!m->avActionStack) v.Avatars().Alloc_AvatarFrames();
    if (m->avActionStack) Av_Set_Keyframe_Pointers(v, 0);
    else m->avFrameTotal = 0;
  });
  Av_State(v).anim.keyframesOnly = 0;
  Av_State(v).anim.abortRequest = 1;
  Av_State(v).anim.currentFrame = 0;
  v.Avatars().CheckAll_avActionStack();
  v.errorCount = 0;
  v.viewAbort = 0;
  TPageControl* pages = Find<TPageControl>("AvatarPageControl");
  // acceptedSheet remembers the last tab that was really entered; AvatarPageControlChange goes
  // back to it when a tab click may not take effect.
  acceptedSheet = Find<TTabSheet>("AvatarSheet");
  pages->SetActivePage(acceptedSheet);
  Find<TEdit>("AvTag")->SetReadOnly(true);
  Find<TEdit>("AvTag")->SetColor(clBtnFace);
  Find<TPanel>("AvHintPanel")->SetVisible(false);
  Show_File_Controls();
  // Tag 0 stands for no part and stays off. Tags 1 to 81 are all on, since on the Tags tab any
  // part may be given to a layer.
  for (int t = 0; t < 82; ++t) greenManEnabled[t] = t > 0;
  jointsTabActive = 0;
  Av_State(v).showJoint = 0;
  Set_Move_Mode(0);
  Setup_Step_Groups();
  Find<TEdit>("GhostPastCount")->SetText(std::to_string(v.ghostPastFrames).c_str());
  Find<TEdit>("GhostFutureCount")->SetText(std::to_string(v.ghostFutureFrames).c_str());
  SetGhostText();
  ShowAvSwitch();
  Set_All_Radio_Buttons();
  SetJointXYZ();
  Display_pickLayerName_Tag();
  AssignFont();
  SetButtonLook();
  DrawAvatar();
  // Only the work areas the page serves may be switched to while it is open.
  if (MainForm) MainForm->DocumentButtonsEnabled(1);
  inSetup = 0;
}

// ---- Tags ---------------------------------------------------------------------------------------

void TAvatarDialog::AvSetTagsClick() {
  // Tags are set for the whole model, so the picked layer's tag may have changed and its field is
  // read again.
  Av_Set_Tags(*vexa);
  Display_pickLayerName_Tag();
}

// The tags are set before the tree is built, because the build needs a layer tagged as pelvis.
// Answering No to the tree question leaves the new tags in place.
void TAvatarDialog::AvSetTagsTreeClick() {
  AvSetTagsClick();
  AvMakeTreeClick();
}

// Builds the hierarchy only when the model has layers, the layer tree has nodes and some layer
// carries tag 1. Without a pelvis there is no root to build from, so the user is told and nothing
// changes.
void TAvatarDialog::AvMakeTreeClick() {
  TVexaBase& v = *vexa;
  TLayerTree* t = v.Layers().LayersTree();
  if (!v.currentModel->firstLayer || !t || t->Count() < 1) return;
  bool pelvis = false;
  for (tag_DXF_LAYER* l = v.currentModel->firstLayer; l && !pelvis; l = l->next) pelvis = l->origLD.avTag == 1;
  if (!pelvis) {
    v.aka_MessageBox("Abort build hierarchy\nTag: 1 - Pelvis not found", "Make Avatar", MB_OK);
    return;
  }
  if (v.aka_MessageBox("Do you want to build avatar hierarchy?", "Make Avatar", MB_YESNO | MB_ICONQUESTION) != kAvYes)
    return;
  Av_Make_Tree(v);
}

void TAvatarDialog::MergeChildrenClick() {
  TVexaBase& v = *vexa;
  // The node list is refreshed before the pelvis test because SetBodyPart changes a layer's tag
  // without touching tagNodes.
  Av_Fill_Node_List(v);
  if (!Av_Area(v).tagNodes[1]) return;
  if (v.aka_MessageBox("Merge layers with no tag to their parent joints?\nIs hierarchy correct?", "Make Avatar",
                       MB_YESNO | MB_ICONQUESTION) != kAvYes)
    return;
  // A merge that reports failure ends here, without refreshing the fields or redrawing.
  if (!Av_Merge_Children(v)) return;
  Display_pickLayerName_Tag();
  DrawAvatar();
}

void TAvatarDialog::ClearTagClick() {
  TVexaBase& v = *vexa;
  tag_DXF_LAYER* l = Av_Area(v).pickLayer;
  if (!l) return;
  // Only 1 to 81 are used as an index; a layer that has no tag, or one outside that range, leaves
  // tagNodes alone.
  if (l->origLD.avTag > 0 && l->origLD.avTag < 82) Av_Area(v).tagNodes[l->origLD.avTag] = nullptr;
  l->origLD.avTag = 0;
  Find<TEdit>("AvTag")->SetText("0");
}

// Applies the typed name to the picked layer. Returns 1 only when another layer already has the
// name and MakeSubLayer has taken over, whatever the user answered there. Callers read 1 as a
// reason to stop, so the pick does not move away or the page close in the middle of a conflict. No
// pick, an empty name, an unchanged name and a finished rename all return 0.
int TAvatarDialog::AvNameCheck() {
  TVexaBase& v = *vexa;
  tag_DXF_LAYER* l = Av_Area(v).pickLayer;
  TEdit* edit = Find<TEdit>("AvLayerName");
  if (!l || edit->Text().IsEmpty()) return 0;
  char name[80];
  Av_Clean_Layer_Name(edit->Text().c_str(), name);
  // The cleaned text goes back into the edit first, so the user sees the name that is really
  // compared and used.
  edit->SetText(name);
  // This comparison respects case, while the search below ignores it and skips the layer itself.
  // Changing "head" to "Head" is therefore a real rename and not a clash.
  if (!name[0] || !std::strcmp(name, l->name)) return 0;
  for (tag_DXF_LAYER* o = v.currentModel->firstLayer; o; o = o->next)
    if (o != l && !strcasecmp(o->name, name)) {
      MakeSubLayer(name);
      return 1;
    }
  v.Layers().Rename_Layer(l, name);
  v.Layers().LayerTreeDlg_SetLayersList();
  v.Layers().LayerTreeDlg_LayersTree_UpdateLayerName(l);
  return 0;
}

// Settles a name clash by giving the picked layer a numbered variant of the wanted name. No layer
// is added: the picked one is renamed and loses its tag. AvNameCheck comes here for a typed name,
// SetBodyPart for a part's name.
void TAvatarDialog::MakeSubLayer(const char* name) {
  TVexaBase& v = *vexa;
  tag_DXF_LAYER* l = Av_Area(v).pickLayer;
  if (!l) return;
  const std::string question = std::string(name) + "\nLayer already in use\nCreate child layer";
  char free[80];
  // A name too long for any numbered child is refused like a No.
  if (v.aka_MessageBox(question.c_str(), "Make Avatar", MB_YESNO | MB_ICONQUESTION) != kAvYes ||
      !Av_Free_Sub_Name(v, name, free)) {
    // The edit may still hold the refused name; putting the layer's own name back keeps the next
    // AvNameCheck from asking the same question again.
    Find<TEdit>("AvLayerName")->SetText(l->name);
    return;
  }
  v.Layers().Rename_Layer(l, free);
  v.Layers().LayerTreeDlg_SetLayersList();
  v.Layers().LayerTreeDlg_LayersTree_UpdateLayerName(l);
  // Cleared before the display call, so that the tag field shows 0.
  l->origLD.avTag = 0;
  Display_pickLayerName_Tag();
}

// Shows the picked layer's name and tag and also makes it the area's active layer. With no model
// or no pick the fields go blank and the active layer becomes null.
void TAvatarDialog::Display_pickLayerName_Tag() {
  tag_DXF_LAYER* l = vexa->currentModel ? Av_Area(*vexa).pickLayer : nullptr;
  Find<TEdit>("AvLayerName")->SetText(l ? l->name : "");
  Find<TEdit>("AvTag")->SetText(l ? std::to_string(l->origLD.avTag).c_str() : "");
  vexa->AreaUi().activeLayer = l;
}

// ---- Joints -------------------------------------------------------------------------------------

void TAvatarDialog::SetJointXYZ() {
  // Reads the three values back from the layer, so the boxes show what is stored. Without a pick
  // they keep their old text.
  tag_DXF_LAYER* l = Av_Area(*vexa).pickLayer;
  if (!l) return;
  const char* edits[3] = {"JointX", "JointY", "JointZ"};
  for (int k = 0; k < 3; ++k) Find<TEdit>(edits[k])->SetText(Av_Show(l->jointValues[k]).c_str());
}

// Stores a typed coordinate for axis 0, 1 or 2 (X, Y, Z). While showJoint is off the value is
// ignored, so a box left changed cannot alter a layer when joints are not being worked on.
void TAvatarDialog::TakeJoint(int axis, double value) {
  tag_DXF_LAYER* l = Av_Area(*vexa).pickLayer;
  if (!l || !Av_State(*vexa).showJoint) return;
  l->jointValues[axis] = value;
  SetJointXYZ();
  DrawAvatar();
}

void TAvatarDialog::PresetJointClick() {
  tag_DXF_LAYER* l = Av_Area(*vexa).pickLayer;
  if (!l) return;
  Av_Calc_Joint_Position(*vexa, l);
  SetJointXYZ();
  DrawAvatar();
}

// Works on every layer of the current model, hidden ones included, and therefore asks first. The
// boxes still show only the picked layer.
void TAvatarDialog::PresetAllJointsClick() {
  TVexaBase& v = *vexa;
  if (v.aka_MessageBox("Preset position of ALL joints?", "Make Avatar", MB_YESNO | MB_ICONQUESTION) != kAvYes) return;
  for (tag_DXF_LAYER* l = v.currentModel->firstLayer; l; l = l->next) Av_Calc_Joint_Position(v, l);
  SetJointXYZ();
  DrawAvatar();
}

// Adds a drag step to one coordinate. The scroll button ids 2, 3 and 4 stand for X, Y and Z, so id
// 3 gives index 3 - 2 = 1. Other ids belong to other drag buttons and are ignored.
void TAvatarDialog::JointChange(double change) {
  TVexaBase& v = *vexa;
  tag_DXF_LAYER* l = Av_Area(v).pickLayer;
  if (!l || !Av_State(v).showJoint || v.Ui().scrollButtonId < 2 || v.Ui().scrollButtonId > 4) return;
  l->jointValues[v.Ui().scrollButtonId - 2] += change;
  SetJointXYZ();
  DrawAvatar();
}

// ---- Move ---------------------------------------------------------------------------------------

void TAvatarDialog::SetMovePartXYZ() {
  tag_DXF_LAYER* l = Av_Area(*vexa).pickLayer;
  if (!l) return;
  const char* edits[3] = {"MoveX", "MoveY", "MoveZ"};
  const std::array<double, 3>& move = Av_Move_Offset(*vexa, l);
  for (int k = 0; k < 3; ++k) Find<TEdit>(edits[k])->SetText(Av_Show(move[k]).c_str());
}

// Replaces the offset on one axis, where MoveChange adds to it: from 1.5, typing 2 gives 2, while
// a drag step of 0.1 gives 1.6. Av_Move_Offset returns a reference, so the assignment lands in the
// stored offset. The boxes are refreshed and the parts moved before the redraw.
void TAvatarDialog::TakeMove(int axis, double value) {
  tag_DXF_LAYER* l = Av_Area(*vexa).pickLayer;
  if (!l) return;
  Av_Move_Offset(*vexa, l)[size_t(axis)] = value;
  SetMovePartXYZ();
  Av_Move_Parts(*vexa);
  DrawAvatar();
}

void TAvatarDialog::MoveChange(double change) {
  TVexaBase& v = *vexa;
  tag_DXF_LAYER* l = Av_Area(v).pickLayer;
  // The move buttons use ids 14 to 16, so id 15 gives index 1, the Y axis. Outside that range the
  // index would leave the three-element array.
  if (!l || !Av_State(v).moveMode || v.Ui().scrollButtonId < 14 || v.Ui().scrollButtonId > 16) return;
  Av_Move_Offset(v, l)[size_t(v.Ui().scrollButtonId - 14)] += change;
  SetMovePartXYZ();
  Av_Move_Parts(v);
  DrawAvatar();
}

// Takes the layer's entry out of the move table, then refreshes the boxes and the moved parts so
// that both follow the removed offset.
void TAvatarDialog::ZeroMoveClick() {
  tag_DXF_LAYER* l = Av_Area(*vexa).pickLayer;
  if (!l || !Av_State(*vexa).moveMode) return;
  Av_State(*vexa).moves.erase(l);
  SetMovePartXYZ();
  Av_Move_Parts(*vexa);
  DrawAvatar();
}

// Erases the entries of the current model's layers one by one rather than clearing the table, so
// entries for layers of other models stay.
void TAvatarDialog::ZeroAllMovesClick() {
  if (!Av_State(*vexa).moveMode) return;
  for (tag_DXF_LAYER* l = vexa->currentModel->firstLayer; l; l = l->next)
    Av_State(*vexa).moves.erase(l);
  SetMovePartXYZ();
  Av_Move_Parts(*vexa);
  DrawAvatar();
}

// The Move tab's offsets in force or not; the renderer draws them while they are.
void TAvatarDialog::Set_Move_Mode(int on) {
  // The page's flag and the renderer's flag have to agree, so change them together through this
  // method.
  Av_State(*vexa).moveMode = on;
  vexa->Render().avatarMoveParts = on;
}

// Moves become geometry when their tab closes; a later visit starts from zero.
void TAvatarDialog::End_Move_Work() {
  // Harmless on any tab, since it returns unless move mode is on. The bake comes first, while the
  // mode and its offsets are still in force; the boxes are read again last.
  TVexaBase& v = *vexa;
  if (!Av_State(v).moveMode) return;
  Av_Bake_Moves(v);
  Set_Move_Mode(0);
  Av_State(v).showJoint = 0;
  SetMovePartXYZ();
}

// ---- Picking ------------------------------------------------------------------------------------

void TAvatarDialog::Pick(tag_DXF_LAYER* layer) {
  // The common end of all ways to pick a layer. A null layer leaves the present pick alone.
  TVexaBase& v = *vexa;
  if (!layer) return;
  // Typed values stay with the part they were typed for.
  Take_Changed_Boxes(this, false);
  Av_Area(v).pickLayer = layer;
  const bool action = Av_State(v).anim.rotateJointsMode != 0;
  // Picking can only switch showJoint on. Tab changes, leaving the page and a body part that is
  // not found switch it off.
  if (Av_State(v).moveMode || jointsTabActive || action) Av_State(v).showJoint = 1;
  v.Ui().avatarJointSwitch = Av_State(v).showJoint;
  Display_pickLayerName_Tag();
  if (Av_State(v).moveMode) SetMovePartXYZ();
  if (jointsTabActive) SetJointXYZ();
  if (action) {
    // The part's own rotation and translation of the frame shown.
    Av_Transfer_Rotation_To_Layer(v, layer);
    // The Action tab has its own refresh, so this path returns before the plain redraw below.
    Show_Frame_State();
    return;
  }
  DrawAvatar();
}

void TAvatarDialog::PickLayerStep(int direction) {
  TVexaBase& v = *vexa;
  tag_OBJECT_DATA* m = v.currentModel;
  // Outside joint work a typed name is applied before the pick moves on. If it clashes, the step
  // is dropped and the user stays on the layer in question.
  if (!m->firstLayer || (!Av_State(v).showJoint && AvNameCheck())) return;
  tag_DXF_LAYER* at = Av_Area(v).pickLayer;
  tag_DXF_LAYER* found = nullptr;
  // Shown layers only, wrapping round the list.
  auto next = [&](tag_DXF_LAYER* l) {
    if (direction > 0) return l && l->next ? l->next : m->firstLayer;
    return l && l->prev ? l->prev : m->lastLayer;
  };
  tag_DXF_LAYER* l = at ? next(at) : (direction > 0 ? m->firstLayer : m->lastLayer);
  // The helper wraps round and does not return null while the list has layers, so the guard is
  // what ends the search when all are hidden. With 3 layers it looks at 5 at most. The search
  // begins beside the present pick, so that layer comes up again only after the others.
  for (int guard = 0; l && guard <= m->layerCount + 1 && !found; ++guard, l = next(l))
    if (l->display) found = l;
  // With no shown layer at all, the end of the list in the direction of travel is taken, so Pick
  // still gets a layer.
  if (!found) found = direction > 0 ? m->firstLayer : m->lastLayer;
  Pick(found);
}

// Acts on a clicked body part, tags 1 to 81: on the Tags tab it tags the picked layer, in joint,
// move or action work it picks the layer that has the tag.
void TAvatarDialog::SetBodyPart(int tag) {
  TVexaBase& v = *vexa;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!m->firstLayer || tag < 1 || tag > 81 || !v.Avatars().avTagNames) return;
  // Past the Tags tab a body part picks its layer; only the Tags tab tags.
  if (Av_State(v).moveMode || jointsTabActive || Av_State(v).anim.rotateJointsMode) {
    // The first layer in list order with this tag wins, whether it is shown or not.
    tag_DXF_LAYER* layer = nullptr;
    for (tag_DXF_LAYER* l = m->firstLayer; l && !layer; l = l->next)
      if (l->origLD.avTag == tag) layer = l;
    if (!layer) {
      // The pick itself is kept, but joint display is switched off because the wanted part has no
      // layer.
      Av_State(v).showJoint = 0;
      v.Ui().avatarJointSwitch = 0;
      const std::string text =
          "Tag " + std::to_string(tag) + " and Layer " + v.Avatars().avTagNames[tag] + " not found";
      v.aka_MessageBox(text.c_str(), "Make Avatar", MB_OK);
      DrawAvatar();
      return;
    }
    Pick(layer);
    return;
  }
  // Tags tab: the picked layer takes the tag, unless another layer has its name.
  tag_DXF_LAYER* l = Av_Area(v).pickLayer;
  if (!l) return;
  const char* name = v.Avatars().avTagNames[tag];
  // The search runs before anything is written, so on a clash the picked layer does not get the
  // tag. A picked layer that already bears the part's name is skipped and is tagged normally.
  for (tag_DXF_LAYER* o = m->firstLayer; o; o = o->next)
    if (o != l && !strcasecmp(o->name, name)) return MakeSubLayer(name);
  l->origLD.avTag = int16_t(tag);
  // With Replace Name on, the layer also takes the part's name; the list and the tree are then
  // updated to match.
  if (v.set.avatar.avatarReplaceName) {
    v.Layers().Rename_Layer(l, name);
    v.Layers().LayerTreeDlg_SetLayersList();
    v.Layers().LayerTreeDlg_LayersTree_UpdateLayerName(l);
  }
  Display_pickLayerName_Tag();
}

// Expects coordinates already shifted by the mouse handler. The hint is hidden first because it
// lies over the layer name, which the click may change.
void TAvatarDialog::GreenManMouseDown(int x, int y) {
  if (Help_Takes_Click(*vexa, kTopicGreenMan)) return;
  const int tag = Green_Man_Hit(x, y, greenManEnabled);
  if (!tag) return;
  Find<TPanel>("AvHintPanel")->SetVisible(false);
  SetBodyPart(tag);
}

// A layer picked in the view (right click) while the page is open.
void TAvatarDialog::ReplaceLayer() {
  // As with the step buttons, a clash over the typed name cancels the pick.
  tag_DXF_LAYER* layer = vexa->MainWindow().firstPickSlot;
  if (!layer || (!Av_State(*vexa).showJoint && AvNameCheck())) return;
  Pick(layer);
}

void TAvatarDialog::TreeView1MouseUp(TLayerTreeNode* node) {
  if (!node || !node->data || (!Av_State(*vexa).showJoint && AvNameCheck())) return;
  Pick(node->data);
}

void TAvatarDialog::Show_Tree(bool show) {
  TVexaBase& v = *vexa;
  // Without a layer tree window nothing happens, and treeViewShown keeps its value too.
  if (!v.currentModel->layerTreeDlg) return;
  TPanel* panel = Find<TPanel>("GreenManPanel");
  if (show) {
    v.Dialogs().LayerTreeDlg_Set_Left(panel->Left());
    v.Dialogs().LayerTreeDlg_Set_Top(panel->Top());
    v.Dialogs().LayerTreeDlg_Set_Width(panel->Width());
    // The picture ends at 4 + 192 = 196 within the panel, so a tree of this height stops above the
    // name and tag rows at 204 and 230.
    v.Dialogs().LayerTreeDlg_Set_Height(196);
    v.Dialogs().LayerTreeDlg_LayersList_Hide();
    v.Dialogs().LayerTreeDlg_LayersTree_Show();
    v.Dialogs().LayerTreeDlg_Show();
  } else {
    v.Dialogs().LayerTreeDlg_Hide();
  }
  treeViewShown = show ? 1 : 0;
}

// ---- Tabs ---------------------------------------------------------------------------------------

void TAvatarDialog::AvatarPageControlChange() {
  // First settles which tab may be entered, then closes the work of the old one, and only then
  // sets up the new one. Setting up earlier would be undone, since End_Move_Work switches off both
  // move mode and showJoint.
  TVexaBase& v = *vexa;
  TPageControl* pages = Find<TPageControl>("AvatarPageControl");
  TTabSheet* tags = Find<TTabSheet>("AvatarSheet");
  // The control has already changed its page when this runs, so refusing a click means setting the
  // accepted page again.
  if (v.helpMode) {
    pages->SetActivePage(acceptedSheet);
    return;
  }
  // While an animation plays, the Action tab is held and its state is not torn down.
  if (Av_Playing(v)) {
    acceptedSheet = Find<TTabSheet>("ActionSheet");
    pages->SetActivePage(acceptedSheet);
    return;
  }
  TTabSheet* sheet = pages->ActivePage();
  const std::string name = sheet ? sheet->Name().c_str() : "";
  const bool needsTags = name == "JointsSheet" || name == "MoveSheet" || name == "ActionSheet";
  if (needsTags && !Av_Tag_Present(v, 0)) {
    pages->SetActivePage(tags);
    sheet = tags;
  }
  acceptedSheet = sheet;
  // The name is read again because the test above may have sent the user back to Tags; from here
  // on, name could be out of date.
  const std::string now = sheet ? sheet->Name().c_str() : "";
  End_Move_Work();
  Leave_Action_Tab();
  jointsTabActive = 0;
  tag_OBJECT_DATA* m = v.currentModel;
  m->avMode = kAvJoints;
  TEdit* layerName = Find<TEdit>("AvLayerName");
  const bool tagsTab = now == "AvatarSheet";
  layerName->SetReadOnly(!tagsTab);
  layerName->SetColor(tagsTab ? clWindow : clBtnFace);
  Find<TSpeedButton>("ClearTag")->SetVisible(tagsTab);
  Find<TSpeedButton>("ReplaceName")->SetVisible(tagsTab);
  Find<TSpeedButton>("InsertSeq")->SetVisible(now == "ActionSheet");  // inserts at the Action tab's frame
  // On Tags every part can be clicked, as a click gives out a tag. On the other tabs a click looks
  // for a layer, so only parts with a node stay on.
  for (int t = 1; t < 82; ++t) greenManEnabled[t] = tagsTab || Av_Area(v).tagNodes[t] != nullptr;
  Av_State(v).showJoint = 0;
  if (now == "MoveSheet") {
    greenManEnabled[1] = 0;  // the pelvis carries everything: it is not moved
    Set_Move_Mode(1);
    Av_State(v).showJoint = 1;
    // The pick follows the same rule: a picked pelvis gives way to the first layer with another
    // tag, untagged ones included. If there is none the pick becomes null.
    if (Av_Area(v).pickLayer && Av_Area(v).pickLayer->origLD.avTag == 1) {
      Av_Area(v).pickLayer = nullptr;
      for (tag_DXF_LAYER* l = m->firstLayer; l && !Av_Area(v).pickLayer; l = l->next)
        if (l->origLD.avTag != 1) Av_Area(v).pickLayer = l;
    }
    Display_pickLayerName_Tag();
    SetMovePartXYZ();
    Av_Move_Parts(v);
  } else if (now == "JointsSheet") {
    jointsTabActive = 1;
    Av_State(v).showJoint = 1;
    SetJointXYZ();
  } else if (now == "ActionSheet") {
    Av_State(v).showJoint = 1;
    Display_pickLayerName_Tag();
    Enter_Action_Tab();
  } else if (tagsTab) {
    Display_pickLayerName_Tag();
  }
  // Copied after the branches, when showJoint has its final value for the tab.
  v.Ui().avatarJointSwitch = Av_State(v).showJoint;
  // Also runs for the other tabs, where it hides a tree left open.
  Show_Tree(now == "TreeSheet");
  ShowAvSwitch();
  DrawAvatar();
  UpdateButtonStates();
}

// Switches to Tags and returns the tab that was active, for the caller to hand to SetTabPage
// later. The change handler is called by hand after the switch, so the old tab's work is closed,
// moves baked included.
TTabSheet* TAvatarDialog::GetTabPage() {
  TPageControl* pages = Find<TPageControl>("AvatarPageControl");
  TTabSheet* was = pages->ActivePage();
  TTabSheet* tags = Find<TTabSheet>("AvatarSheet");
  if (was != tags) {
    acceptedSheet = tags;
    pages->SetActivePage(tags);
    AvatarPageControlChange();
  }
  return was;
}

// The pointer is cast without a check, so it must be null or a sheet of this page, as GetTabPage
// returns. For null or the Tags sheet only the name and tag fields are refreshed.
void TAvatarDialog::SetTabPage(void* tab) {
  Display_pickLayerName_Tag();
  TTabSheet* sheet = static_cast<TTabSheet*>(tab);
  if (!sheet || sheet == Find<TTabSheet>("AvatarSheet")) return;
  // Set before the handler runs, so that in help mode the handler settles on this sheet and not on
  // the previous one.
  acceptedSheet = sheet;
  Find<TPageControl>("AvatarPageControl")->SetActivePage(sheet);
  AvatarPageControlChange();
}

void TAvatarDialog::DrawAvatar() {
  if (vexa->currentModel && vexa->currentModel->firstDXF) vexa->View().Draw_Mesh();
}

// ---- Leaving ------------------------------------------------------------------------------------

void TAvatarDialog::DoLeaveForm() {
  // Refuses to leave while an animation plays or a typed name clashes; the page then stays as it
  // was.
  TVexaBase& v = *vexa;
  if (Av_Playing(v) || (!Av_State(v).showJoint && AvNameCheck())) return;
  // Has to come before the areas are reset below, because Av_Reset_Matrices clears the move
  // offsets and unbaked moves would be lost.
  End_Move_Work();
  Leave_Action_Tab();
  v.currentModel->avMode = kAvNone;
  Take_Changed_Boxes(this, false);
  Av_State(v).showJoint = 0;
  Set_Move_Mode(0);
  v.Avatars().avWireKind = 0;
  v.Ui().avatarJointSwitch = 0;
  if (treeViewShown) Show_Tree(false);
  For_Served_Areas(v, [&v] {
    tag_OBJECT_DATA* m = v.currentModel;
    m->avMode = kAvNone;
    Av_Reset_Matrices(v);
    // Ends only this area's turn. An area without geometry has nothing to measure, but its mode
    // and matrices have been reset by then.
    if (!m->firstDXF) return;
    // Baked moves change the geometry, so the extents, the centre and the layer boxes are worked
    // out again.
    v.Geometry().Calculate_dwgDXF_Min_Max();
    v.Geometry().Set_objCenterPoint();
    v.Geometry().SetBoundingBoxAllLayers(m->firstDXF);
  });
  if (MainForm) MainForm->DocumentButtonsEnabled(0);
  DrawAvatar();
  // Only a request is raised, since this method can be running inside the OK button's own click
  // handler and the form must outlive it.
  v.MainWindow().avatarDlgCloseRequest = 1;
}

void TAvatarDialog::AssignFont() {
  TVexaBase& v = *vexa;
  // The form's font name is set first and the accent fonts after it, so the listed buttons end
  // with the accent. Every listed button must exist by then, those of the Action tab too, as the
  // results of Find are used unchecked.
  if (v.dialogFont) Font()->SetName(v.dialogFont->name);
  // The translate group's drag buttons keep the form's font.
  if (v.accentFont && v.accentFont->font)
    for (const char* b :
         {"Avatar0", "Avatar1", "Avatar2", "Avatar3", "AvPickLayerUp", "AvPickLayerDown", "UpDownXJoint",
          "UpDownYJoint", "UpDownZJoint", "UpDownXMove", "UpDownYMove", "UpDownZMove", "UpDownXRotate",
          "UpDownYRotate", "UpDownZRotate", "UpDownXStage", "UpDownYStage", "UpDownZStage", "UpDownXFacing",
          "UpDownYFacing", "UpDownZFacing", "UpDownXGhost", "UpDownYGhost", "UpDownZGhost", "FrameStart", "FrameDown",
          "FrameUp", "FrameEnd", "Play1"})
      Find<TSpeedButton>(b)->Font()->Assign(*v.accentFont->font);
  if (v.accentUnderlineFont && v.accentUnderlineFont->font)
    for (const char* b : {"AvSetTags", "AvMakeTree", "AvSetTagsTree", "MergeChildren", "ScaleSmall", "ScaleBig"})
      Find<TSpeedButton>(b)->Font()->Assign(*v.accentUnderlineFont->font);
}

// Buttons that show a caption follow the text-button edges, the others the
// picture-button edges.
void TAvatarDialog::SetButtonLook() {
  // Flat is the opposite of showing edges. "Clear Tag" has a caption and follows textButtonEdges;
  // GreenMan is built without one and follows imageButtonEdges. The caption is read at this
  // moment, so a button that gains or loses its text later needs another call.
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* b = dynamic_cast<TSpeedButton*>(Components(i)))
      b->SetFlat(b->Caption().IsEmpty() ? !vexa->set.look.imageButtonEdges : !vexa->set.look.textButtonEdges);
}
