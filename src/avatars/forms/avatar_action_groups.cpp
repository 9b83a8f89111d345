// The Action tab's seven group boxes (rotate, translate, the pelvis notice,
// location, altitude, facing, ghost) with their drag buttons, step radios and
// key, copy, calculate and zero buttons; the six mode buttons that choose the
// box; the display-style buttons; and the page's control states, step groups
// and help map.
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "avatars/av_animation.h"
#include "avatars/avatar_model.h"
#include "avatars/avatar_settings.h"
#include "avatars/avatar_types.h"
#include "avatars/avatars_part.h"
#include "avatars/forms/avatar_dialog.h"
#include "commands/commands_part.h"
#include "io/forms/form_common.h"
#include "model/keep_values.h"
#include "platform/vcl/formbuild.h"
#include "render/render_part.h"
#include "ui/forms/number_boxes.h"
#include "ui/forms/value_button_wiring.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/main_form.h"
#include "ui/ui_part.h"

namespace {
// The answer that lets PermanentJoints go ahead; any other cancels it.
constexpr int kGrpYes = 6;

// One step group: radios named prefix+digit, the custom radio's digit (or
// -1), the presets by digit from `first`, the core's step and custom fields.
struct TAvStepGroup {
  const char* prefix;
  const char* panel;
  // Digits run from `first` to `last`. A `custom` of -1 equals no digit, and that is how the code
  // tells a group without a custom radio.
  int first, last, custom;
  // Indexed by digit - first, not by the digit: in the RotateStep group, which starts at 1,
  // RotateStep3 stands for presets[2], a step of 0.5.
  double presets[5];
  // Null in a group without a custom step, so it is tested before each use.
  const char* edit;
  const char* label;  // what a message names the custom edit
  int topic;
  // A pointer to the dialog's field that holds the chosen digit. It lets one table serve the form
  // through this->*index, with no switch over the groups.
  int TAvatarDialog::*index;
  // A function and not an address, as the core is only at hand when the step is read or written.
  // It gives the step in force; customValue gives the one kept for the custom radio.
  double* (*step)(TVexaBase&);
  double* (*customValue)(TVexaBase&);
};

// Stands in for customValue where there is no custom step. Its null must not be dereferenced, so
// callers first make sure that the digit is the custom one or that the group has an edit.
double* Grp_No_Custom(TVexaBase&) { return nullptr; }

// The order is part of the code: the handlers hold a group by its index, and Grp_Build_Boxes names
// groups 2 to 7 by number. The panels of groups 0 and 1 are not built there, but their radios are
// wired like the rest. Append new groups, or renumber those uses.
const TAvStepGroup kAvStepGroups[8] = {
    {"JointStep", "StepPanel", 0, 5, 5, {0.0001, 0.001, 0.01, 0.1, 1.0}, "JointStepEdit", "the joint step", 1009,
     &TAvatarDialog::jointStepIndex, [](TVexaBase& v) { return &v.valueSteps.avatarJoint[0]; },
     [](TVexaBase& v) { return &v.valueSteps.avatarJoint[1]; }},
    {"MoveStep", "MStepPanel", 0, 5, 5, {0.0001, 0.001, 0.01, 0.1, 1.0}, "MoveStepEdit", "the move step", 1010,
     &TAvatarDialog::moveStepIndex, [](TVexaBase& v) { return &v.valueSteps.avatarMove[0]; },
     [](TVexaBase& v) { return &v.valueSteps.avatarMove[1]; }},
    {"RotateStep", "RStepPanel", 1, 4, -1, {0.01, 0.1, 0.5, 1.0}, nullptr, "", 1011, &TAvatarDialog::rotateStepIndex,
     [](TVexaBase& v) { return &v.valueSteps.avatarRotate; }, Grp_No_Custom},
    {"TranslateStep", "TranslateStepPanel", 0, 5, 5, {0.0001, 0.001, 0.01, 0.1, 1.0}, "TranslateStepEdit", "the translation step",
     1120, &TAvatarDialog::translateStepIndex, [](TVexaBase& v) { return &v.valueSteps.avatarTranslate[0]; },
     [](TVexaBase& v) { return &v.valueSteps.avatarTranslate[1]; }},
    {"StageXYStep", "StageXYPanel", 0, 5, 5, {0.0001, 0.001, 0.01, 0.1, 1.0}, "StageXYStepEdit", "the location step", 1012,
     &TAvatarDialog::stageXYStepIndex, [](TVexaBase& v) { return &v.valueSteps.avatarStageXY[0]; },
     [](TVexaBase& v) { return &v.valueSteps.avatarStageXY[1]; }},
    {"StageZStep", "StageZPanel", 0, 5, 5, {0.0001, 0.001, 0.01, 0.1, 1.0}, "StageZStepEdit", "the altitude step", 1012,
     &TAvatarDialog::stageZStepIndex, [](TVexaBase& v) { return &v.valueSteps.avatarStageZ[0]; },
     [](TVexaBase& v) { return &v.valueSteps.avatarStageZ[1]; }},
    {"FacingStep", "FacingStepPanel", 1, 4, -1, {0.01, 0.1, 0.5, 1.0}, nullptr, "", 1013,
     &TAvatarDialog::facingStepIndex, [](TVexaBase& v) { return &v.valueSteps.avatarFacing; }, Grp_No_Custom},
    {"GhostStep", "GhostStepPanel", 1, 5, 5, {0.001, 0.01, 0.1, 1.0}, "GhostStepEdit", "the ghost step", 1014,
     &TAvatarDialog::ghostStepIndex, [](TVexaBase& v) { return &v.valueSteps.avatarGhost[0]; },
     [](TVexaBase& v) { return &v.valueSteps.avatarGhost[1]; }},
};

// Joins prefix and digit into the control's name: the StageXYStep group and 4 give "StageXYStep4".
std::string Grp_Radio(const TAvStepGroup& g, int digit) { return g.prefix + std::to_string(digit); }

std::string Grp_Show(int decimals, double value) {
  return vexa->FormatShowFloat(vexa->set.look.dropZerosDisplay, decimals, value).c_str();
}

// The action modes: the box each shows, its key channel and the controls
// that follow the key state of the current frame.
struct TAvActionMode {
  const char* button;
  // The box shown for the mode. The translate mode has a second one, TranslateMessage, which
  // ToggleActionControls handles by itself.
  const char* group;
  const char* keyButton;
  TAvChannel channel;
  // Names must match the controls exactly, as each is looked up by name. The mode's key button is
  // left out on purpose: it has to stay usable on a frame without a key, since it is what makes
  // the key.
  const char* controls;  // space-separated names
};
// A row's place is the value of actionMode. Some tests go by position, 1 for translate and 5 for
// ghost, and loops to 5 leave the ghost row out because it has no key. Moving a row means changing
// those too.
const TAvActionMode kAvActionModes[6] = {
    {"ActionRotate", "RotateGroup", "JointKeyframe", kAvJoint,
     "RotateX RotateY RotateZ UpDownXRotate UpDownYRotate UpDownZRotate LocalWorldSwitch0 JointCopy1 JointCopyEnd "
     "JointAllCopy1 JointAllCopyEnd JointCalcSet JointAllCalcSet ZeroAllJoints ZeroJoint PermanentJoints RotateStep1 "
     "RotateStep2 RotateStep3 RotateStep4"},
    {"ActionTranslate", "TranslateGroup", "TranslateKeyframe", kAvJoint,
     "TranslateX TranslateY TranslateZ UpDownXTranslate UpDownYTranslate UpDownZTranslate LocalWorldSwitch1 "
     "TranslateCopy1 TranslateCopyEnd ZeroAllJointTranslations ZeroJointTranslation TranslateStep0 TranslateStep1 "
     "TranslateStep2 TranslateStep3 TranslateStep4 TranslateStep5 TranslateStepEdit"},
    {"ActionLocation", "LocationGroup", "LocationKeyframe", kAvLocation,
     "StageX StageY UpDownXStage UpDownYStage LocationCopy1 LocationCopyEnd StageXYStep0 StageXYStep1 StageXYStep2 "
     "StageXYStep3 StageXYStep4 StageXYStep5 StageXYStepEdit"},
    {"ActionAltitude", "AltitudeGroup", "AltitudeKeyframe", kAvAltitude,
     "StageZ UpDownZStage AltitudeCopy1 AltitudeCopyEnd StageZStep0 StageZStep1 StageZStep2 StageZStep3 StageZStep4 "
     "StageZStep5 StageZStepEdit"},
    {"ActionFacingAngle", "FacingAngleGroup", "FacingKeyframe", kAvFacing,
     "FacingX FacingY FacingZ UpDownXFacing UpDownYFacing UpDownZFacing FacingCopy1 FacingCopyEnd FacingStep1 "
     "FacingStep2 FacingStep3 FacingStep4"},
    {"ActionGhost", "GhostGroup", nullptr, kAvJoint, ""},
};

// What playback locks besides the groups' own controls.
const char* const kAvPlayLock =
    "AvShowShape AvShowBBox AvShowBoth LoadJoints LoadActions SaveJoints ReadSeq InsertSeq SaveSeq OK Help "
    "ActionRotate ActionTranslate ActionLocation ActionAltitude ActionFacingAngle ActionGhost FrameStart FrameDown "
    "FrameUp FrameEnd KeyframesOnly Frame FirstFrame Loop FrameInsert FrameAdd FrameDelete DeleteRange CopyRange "
    "NewAnim Play1 JointKeyframe TranslateKeyframe LocationKeyframe AltitudeKeyframe FacingKeyframe StageXYStepEdit "
    "StageZStepEdit GhostX GhostY GhostZ UpDownXGhost UpDownYGhost UpDownZGhost GhostStep1 GhostStep2 GhostStep3 "
    "GhostStep4 GhostStep5 GhostStepEdit UseGhostPast UseGhostFuture GhostPastCount GhostFutureCount";
// Playback leaves these usable although the rotate and translate groups hold them.
const char* const kAvPlayFree = "LocalWorldSwitch0 LocalWorldSwitch1 ZeroJointTranslation ZeroAllJointTranslations "
                                "TranslateStepEdit";

// Calls `each` once for each name in a space-separated list, in order; an empty list makes no
// call.
template <class F>
void Grp_Each_Name(const char* list, F each) {
  std::string s = list;
  size_t at = 0;
  while (at < s.size()) {
    size_t end = s.find(' ', at);
    if (end == std::string::npos) end = s.size();
    // Skips the empty piece between two spaces, so a doubled or trailing space in a list does no
    // harm.
    if (end > at) each(s.substr(at, end - at));
    at = end + 1;
  }
}

// Compares whole names: "TranslateStep" is not found in a list that holds only
// "TranslateStepEdit", as a plain text search would have it.
bool Grp_Listed(const char* list, const std::string& name) {
  bool found = false;
  Grp_Each_Name(list, [&](const std::string& n) { found = found || n == name; });
  return found;
}

// A control made from code, as the rows of BuildControls make them.
TControl* Grp_Make(TForm* form, TControlKind kind, const std::string& name, const char* caption, const char* hint,
                   const char* parent, int left, int top, int width, int height) {
  // The form owns the control, while the named parent only holds it on screen. That parent is
  // found by name further down, so boxes and panels must be made before what stands in them.
  TControl* c = CreateControl(kind, form);
  c->SetName(name.c_str());
  c->SetCaption(caption);
  if (hint[0]) {
    c->SetHint(hint);
    c->ShowHint = true;
  }
  c->SetBounds(left, top, width, height);
  c->SetParent(form->Find<TWinControl>(parent));
  return c;
}

// The Action boxes stand beside the frame controls: this wide, two buttons
// to a row.
constexpr int kBoxLeft = 132, kBoxWidth = 128, kButtonWidth = 58, kRightColumn = 64;

// Three value rows (X, Y, Z or fewer): a label, an edit and its drag button.
void Grp_Value_Rows(TForm* form, const char* group, const char* edits[3], const char* drags[3], const char* hint,
                    int rows) {
  static const char* const kAxis[3] = {"X", "Y", "Z"};
  for (int r = 0; r < rows; ++r) {
    // Rows are 24 apart, with tops at 16, 40 and 64. That is why the buttons below start at 90 in
    // a box of three rows, at 66 for two and at 42 for one.
    const int top = 16 + r * 24;
    // The label takes its edit's name with "Label" added, so StageX gets StageXLabel and no two
    // labels share a name.
    Grp_Make(form, ckLabel, std::string(edits[r]) + "Label", kAxis[r], "", group, 6, top + 3, 12, 16);
    Grp_Make(form, ckEdit, edits[r], "", hint, group, 18, top, 64, 22);
    Grp_Make(form, ckSpeedButton, drags[r], std::strcmp(drags[r], "UpDownZRotate") == 0 ||
                                                    std::strcmp(drags[r], "UpDownZGhost") == 0 ? " <|>" : "<|>",
             "Press and drag left or right to change the value", group, 84, top, 38, 22);
  }
}

// A step panel: the group's presets two to a row, the custom radio and its
// edit on a row of their own. Gives the panel's bottom.
int Grp_Step_Panel(TForm* form, const TAvStepGroup& g, const char* parent, int top) {
  // Counts the presets without the custom radio. JointStep has digits 0 to 5 with 5 custom, so 5
  // presets in 3 rows and a row for the custom step: 4 rows, 92 high. RotateStep has 4 presets in
  // 2 rows, 48 high.
  const int presets = g.last - g.first + 1 - (g.custom < 0 ? 0 : 1);
  const int rows = (presets + 1) / 2 + (g.custom < 0 ? 0 : 1);
  Grp_Make(form, ckPanel, g.panel, "", "", parent, 4, top, kBoxWidth - 8, rows * 22 + 4);
  // Each preset used in kAvStepGroups needs its text here; a value with no match would give a
  // radio without a caption.
  static const char* const kCaption[] = {"0.0001", "0.001", "0.01", "0.1", "0.5", "1.0"};
  for (int d = g.first; d <= g.last; ++d) {
    // The place in the panel, counted from 0 whatever the first digit is: the column is i % 2 and
    // the row i / 2, so the third preset starts the second row.
    const int i = d - g.first;
    if (d == g.custom) {
      // The custom radio has no caption: its edit stands beside it.
      Grp_Make(form, ckRadioButton, Grp_Radio(g, d), "", "", g.panel, 2, 2 + (rows - 1) * 22, 20, 20);
      Grp_Make(form, ckEdit, g.edit, "", "Custom step", g.panel, 24, 1 + (rows - 1) * 22, 90, 21);
      continue;
    }
    std::string caption;
    // Matched within a small margin and not by equality, as both sides are binary approximations
    // of decimal numbers.
    for (const char* c : kCaption)
      if (std::fabs(std::atof(c) - g.presets[i]) < 1e-9) caption = c;
    Grp_Make(form, ckRadioButton, Grp_Radio(g, d), caption.c_str(), "", g.panel, 2 + (i % 2) * 58, 2 + (i / 2) * 22,
             56, 20);
  }
  // Measured from the top of the parent box, so the caller can set the height of the box from it.
  return top + rows * 22 + 4;
}
// The seven Action boxes and what they hold, each as tall as its contents.
void Grp_Build_Boxes(TForm* form) {
  // The boxes come first because everything after them is placed by the box's name. Their height
  // of 100 is provisional: the last loop sets it for six of them and the notice sets its own.
  const char* const boxes[7][2] = {{"RotateGroup", "Rotate"},        {"TranslateGroup", "Translate"},
                                   {"TranslateMessage", "Translate"}, {"LocationGroup", "Location"},
                                   {"AltitudeGroup", "Altitude"},     {"FacingAngleGroup", "Facing Angle"},
                                   {"GhostGroup", "Ghost"}};
  for (const auto& box : boxes)
    Grp_Make(form, ckGroupBox, box[0], box[1], "", "ActionSheet", kBoxLeft, 2, kBoxWidth, 100);
  const char* rot[3] = {"RotateX", "RotateY", "RotateZ"};
  const char* rotDrag[3] = {"UpDownXRotate", "UpDownYRotate", "UpDownZRotate"};
  Grp_Value_Rows(form, "RotateGroup", rot, rotDrag, "Joint rotation", 3);
  const char* tr[3] = {"TranslateX", "TranslateY", "TranslateZ"};
  const char* trDrag[3] = {"UpDownXTranslate", "UpDownYTranslate", "UpDownZTranslate"};
  Grp_Value_Rows(form, "TranslateGroup", tr, trDrag, "Joint translation", 3);
  // The empty names only fill the array; the row count of 2 keeps them from being used.
  const char* loc[3] = {"StageX", "StageY", ""};
  const char* locDrag[3] = {"UpDownXStage", "UpDownYStage", ""};
  Grp_Value_Rows(form, "LocationGroup", loc, locDrag, "Location on stage", 2);
  const char* alt[3] = {"StageZ", "", ""};
  const char* altDrag[3] = {"UpDownZStage", "", ""};
  Grp_Value_Rows(form, "AltitudeGroup", alt, altDrag, "Altitude over stage", 1);
  const char* fa[3] = {"FacingX", "FacingY", "FacingZ"};
  const char* faDrag[3] = {"UpDownXFacing", "UpDownYFacing", "UpDownZFacing"};
  Grp_Value_Rows(form, "FacingAngleGroup", fa, faDrag, "Facing angle", 3);
  const char* gh[3] = {"GhostX", "GhostY", "GhostZ"};
  const char* ghDrag[3] = {"UpDownXGhost", "UpDownYGhost", "UpDownZGhost"};
  Grp_Value_Rows(form, "GhostGroup", gh, ghDrag, "Offset of the first ghost avatar", 3);
  // The pelvis moves with the stage: its group only says so.
  const char* const notice[8] = {"For Pelvis",         "use Location",     "and Altitude", "controls",
                                 "------------------", "Select another", "joint / body part", "to do translaions"};
  // Numbered from 1 and added to the box's own name, giving TranslateMessage1 to
  // TranslateMessage8, so none of them clashes with the box.
  for (int i = 0; i < 8; ++i)
    Grp_Make(form, ckLabel, "TranslateMessage" + std::to_string(i + 1), notice[i], "", "TranslateMessage", 8,
             18 + i * 16, 112, 16);
  // Eight lines of 16 below a top of 18, with 8 to spare, make 154.
  form->Find<TControl>("TranslateMessage")->SetHeight(18 + 8 * 16 + 8);
  // The buttons under the values, two to a row: (name, caption, hint, box, row).
  const struct {
    const char* name;
    const char* caption;
    const char* hint;
    const char* box;
    // `top` is measured inside the box. Column 0 is the left half and 1 the right half.
    int top, column;  // column 2 spans the row
  } buttons[] = {
      {"JointKeyframe", "Key", "Joint keyframe", "RotateGroup", 90, 0},
      {"LocalWorldSwitch0", "World", "Switch between using  local or world axis system for translations and rotations",
       "RotateGroup", 90, 1},
      {"JointCopy1", "Next", "Copy selected joint rotation to next keyframe", "RotateGroup", 114, 0},
      {"JointCopyEnd", "To End", "Copy selected joint rotation to all following keyframes", "RotateGroup", 114, 1},
      {"JointAllCopy1", "All Next", "Copy all joint rotations to next keyframe", "RotateGroup", 138, 0},
      {"JointAllCopyEnd", "All End", "Copy all joint rotations to all following keyframes", "RotateGroup", 138, 1},
      {"JointCalcSet", "Calc", "Calculate selected joint rotation from previous and next keyframes", "RotateGroup",
       162, 0},
      {"JointAllCalcSet", "Calc All", "Calculate all joint rotations from previous and next keyframes", "RotateGroup",
       162, 1},
      {"ZeroJoint", "Zero", "Zero rotations of selected joint", "RotateGroup", 186, 0},
      {"ZeroAllJoints", "Zero All", "Zero rotations of all joints", "RotateGroup", 186, 1},
      {"PermanentJoints", "Permanent", "Make joint rotations permanent", "RotateGroup", 210, 2},
      {"TranslateKeyframe", "Key", "Joint keyframe", "TranslateGroup", 90, 0},
      {"LocalWorldSwitch1", "World", "Switch between using  local or world axis system for translations and rotations",
       "TranslateGroup", 90, 1},
      {"TranslateCopy1", "Next", "Copy selected joint translation to next keyframe", "TranslateGroup", 114, 0},
      {"TranslateCopyEnd", "To End", "Copy selected joint translation to all following keyframes", "TranslateGroup",
       114, 1},
      {"ZeroJointTranslation", "Zero", "Zero translations of selected joint", "TranslateGroup", 138, 0},
      {"ZeroAllJointTranslations", "Zero All", "Zero translations of all joints", "TranslateGroup", 138, 1},
      {"LocationKeyframe", "Key", "Location keyframe", "LocationGroup", 66, 0},
      {"LocationCopy1", "Next", "Copy location to next keyframe", "LocationGroup", 90, 0},
      {"LocationCopyEnd", "To End", "Copy location to all following keyframes", "LocationGroup", 90, 1},
      {"AltitudeKeyframe", "Key", "Altitude keyframe", "AltitudeGroup", 42, 0},
      {"AltitudeCopy1", "Next", "Copy altitude to next keyframe", "AltitudeGroup", 66, 0},
      {"AltitudeCopyEnd", "To End", "Copy altitude to all following keyframes", "AltitudeGroup", 66, 1},
      {"FacingKeyframe", "Key", "Facing keyframe", "FacingAngleGroup", 90, 0},
      {"FacingCopy1", "Next", "Copy facing angle to next keyframe", "FacingAngleGroup", 114, 0},
      {"FacingCopyEnd", "To End", "Copy facing angle to all following keyframes", "FacingAngleGroup", 114, 1},
  };
  // A button that spans the row is 2 * 58 + 2 = 118 wide; the others are 58.
  for (const auto& b : buttons)
    Grp_Make(form, ckSpeedButton, b.name, b.caption, b.hint, b.box, b.column == 1 ? kRightColumn : 4, b.top,
             b.column == 2 ? 2 * kButtonWidth + 2 : kButtonWidth, 22);
  BuildControls(form, {
      {ckCheckBox, "UseGhostPast", "Past", "Display ghost avatars from previous keyframes", "GhostGroup", 4, 92, 58,
       18},
      {ckEdit, "GhostPastCount", "", "Number of past ghost avatars to display", "GhostGroup", kRightColumn, 90, 58,
       22},
      {ckCheckBox, "UseGhostFuture", "Future", "Display ghost avatars from future keyframes", "GhostGroup", 4, 116,
       58, 18},
      {ckEdit, "GhostFutureCount", "", "Number of future ghost avatars to display", "GhostGroup", kRightColumn, 114,
       58, 22},
  });
  // Each box ends below its step panel.
  const struct {
    const char* box;
    // `group` is an index into kAvStepGroups and `top` is where the panel begins, just under the
    // box's last row of buttons or boxes. A row added to a box must move its `top` down.
    int group, top;
  } steps[] = {{"RotateGroup", 2, 236},   {"TranslateGroup", 3, 164},   {"LocationGroup", 4, 116},
               {"AltitudeGroup", 5, 92}, {"FacingAngleGroup", 6, 140}, {"GhostGroup", 7, 140}};
  // For the rotate box the panel starts at 236 and is 48 high, so it ends at 284 and the box
  // becomes 290 high.
  for (const auto& st : steps)
    form->Find<TControl>(st.box)->SetHeight(Grp_Step_Panel(form, kAvStepGroups[st.group], st.box, st.top) + 6);
}
}  // namespace

// Builds the mode buttons and the boxes, then wires them. It also wires controls it does not make,
// such as AvShowShape, Avatar0 and UpDownXJoint, so those must exist before it is called.
void TAvatarDialog::Build_Action_Groups() {
  TVexaBase* v = vexa;
  // The mode buttons end the left column; the boxes take their height from
  // what they hold.
  BuildControls(this, {
      {ckSpeedButton, "ActionRotate", "Ro", "Display controls for rotating joints", "ActionSheet", 2, 172, 40, 22},
      {ckSpeedButton, "ActionTranslate", "Tr", "Display controls for translating joints", "ActionSheet", 44, 172, 40,
       22},
      {ckSpeedButton, "ActionLocation", "Lo", "Display controls for setting location on stage", "ActionSheet", 86,
       172, 44, 22},
      {ckSpeedButton, "ActionAltitude", "Alt", "Display controls for setting altitude over stage", "ActionSheet", 2,
       196, 40, 22},
      {ckSpeedButton, "ActionFacingAngle", "FA", "Display controls for setting facing angle", "ActionSheet", 44, 196,
       40, 22},
      {ckSpeedButton, "ActionGhost", "Ghost", "Display controls for ghost avatars", "ActionSheet", 86, 196, 44, 22},
  });
  Grp_Build_Boxes(this);
  // All start hidden; ToggleActionControls later shows the one for actionMode.
  for (const TAvActionMode& mode : kAvActionModes) Find<TControl>(mode.group)->SetVisible(false);
  for (const char* k : {"JointKeyframe", "TranslateKeyframe", "LocationKeyframe", "AltitudeKeyframe",
                        "FacingKeyframe"}) {
    TSpeedButton* b = Find<TSpeedButton>(k);
    // The sum of the first two letters gives each key button a group of its own: J and o make 895,
    // T and r 908, L and o 897, A and l 883, F and a 877. Alone in its group, and allowed to be
    // up, a button stays down or up by itself without releasing another. A new key button needs a
    // pair of letters with a different sum.
    b->SetGroupIndex(710 + int(k[0]) + int(k[1]));
    b->SetAllowAllUp(true);
  }
  for (int k = 0; k < 2; ++k) {
    TSpeedButton* b = Find<TSpeedButton>(k ? "LocalWorldSwitch1" : "LocalWorldSwitch0");
    // Two separate groups, 720 and 721, so both switches can be down together; UpdateButtonStates
    // keeps them alike, as they show one setting.
    b->SetGroupIndex(720 + k);
    b->SetAllowAllUp(true);
  }
  for (const char* b : {"AvShowShape", "AvShowBBox", "AvShowBoth"}) {
    // These three share a group, so pressing one releases the other two.
    Find<TSpeedButton>(b)->SetGroupIndex(700);
    Find<TSpeedButton>(b)->SetAllowAllUp(true);
  }

  // A speed button: its help topic in help mode, nothing while toolbars are customised.
  auto click = [this](const char* name, int topic, std::function<void()> act) {
    Find<TSpeedButton>(name)->OnClick = [topic, act](TObject*) {
      if (!Help_Takes_Click(*vexa, topic)) act();
    };
  };
  // Asked at the moment of the click, so a command works on the joint that is picked then. It
  // captures nothing and can be copied into any handler.
  auto picked = [] { return Av_Area(*vexa).pickLayer; };
  // Copies change only the stored keys: nothing is redrawn.
  const struct {
    const char* name;
    int topic;
    TAvChannel channel;
    // `one` limits the copy to the picked joint. Where it is false no layer is passed, which
    // covers both the all-joints buttons and the stage channels, since those belong to no joint.
    bool toEnd, one, translation;
  } copies[] = {{"JointCopy1", 1044, kAvJoint, false, true, false},
                {"JointCopyEnd", 1046, kAvJoint, true, true, false},
                {"JointAllCopy1", 1052, kAvJoint, false, false, false},
                {"JointAllCopyEnd", 1053, kAvJoint, true, false, false},
                {"TranslateCopy1", 1121, kAvJoint, false, true, true},
                {"TranslateCopyEnd", 1122, kAvJoint, true, true, true},
                {"LocationCopy1", 1047, kAvLocation, false, false, false},
                {"LocationCopyEnd", 1049, kAvLocation, true, false, false},
                {"AltitudeCopy1", 1045, kAvAltitude, false, false, false},
                {"AltitudeCopyEnd", 1050, kAvAltitude, true, false, false},
                {"FacingCopy1", 1048, kAvFacing, false, false, false},
                {"FacingCopyEnd", 1051, kAvFacing, true, false, false}};
  for (const auto& c : copies) {
    // The handler keeps this copy of the row, as the table is gone once the function returns.
    const auto row = c;
    click(c.name, c.topic, [row, picked] {
      tag_DXF_LAYER* layer = row.one ? picked() : nullptr;
      // Without this test a missing joint would pass as null and turn a copy of one joint into a
      // copy of them all.
      if (row.one && !layer) return;
      Av_Copy_Keyframe(*vexa, row.channel, row.toEnd, layer, row.translation);
    });
  }
  click("JointCalcSet", 1054, [this, picked] {
    // Also needed because a null layer means all joints to Av_Calc_From_Neighbours, as the button
    // below uses it.
    if (!picked()) return;
    Av_Calc_From_Neighbours(*vexa, picked());
    Show_Frame_State();
  });
  click("JointAllCalcSet", 1055, [this] {
    Av_Calc_From_Neighbours(*vexa, nullptr);
    Av_Move_Frame_Rotations(*vexa);
    Av_Rotate_Nodes(*vexa, true);
    Show_Frame_State();
  });
  // Zero buttons act on the Action tab only; one kind leaves the other alone.
  const struct {
    const char* name;
    int topic;
    bool one, rotations;
  } zeros[] = {{"ZeroJoint", 1037, true, true},
               {"ZeroAllJoints", 1038, false, true},
               {"ZeroJointTranslation", 1123, true, false},
               {"ZeroAllJointTranslations", 1124, false, false}};
  for (const auto& z : zeros) {
    const auto row = z;
    click(z.name, z.topic, [this, row, picked] {
      // The joint is required only by the buttons that act on one; the "all" buttons pass null on
      // purpose.
      if (!Av_State(*vexa).anim.rotateJointsMode || (row.one && !picked())) return;
      Av_Zero_Joints(*vexa, row.one ? picked() : nullptr, row.rotations, !row.rotations);
      Show_Frame_State();
    });
  }
  click("PermanentJoints", 1039, [this, v] {
    if (!Av_State(*v).anim.rotateJointsMode) return;
    // Asked before anything is touched, so an answer other than Yes leaves joints and figure as
    // they were.
    if (v->aka_MessageBox("Make current joint rotations permanent?", "Make Avatar", MB_YESNO | MB_ICONQUESTION) !=
        kGrpYes)
      return;
    Av_Make_Joints_Permanent(*v);
    ShowAvatarSize();
    Show_Frame_State();
  });
  for (const char* name : {"LocalWorldSwitch0", "LocalWorldSwitch1"})
    Find<TSpeedButton>(name)->OnClick = [this, v](TObject*) {
      if (v->customiseMode) return;
      // Read before the command runs, so that the test after it still tells in which mode the
      // click was made, even if the command changes helpMode.
      const bool help = v->helpMode != 0;
      v->Commands().Cm_Edit_Local_World_Axis_Switch();
      if (help) Set_All_Radio_Buttons();
      // The click has already pushed or released the button it landed on. This sets both switches
      // from worldAxes, so they agree with the setting and with each other.
      UpdateButtonStates();
    };
  for (int m = 0; m < 6; ++m)
    Find<TSpeedButton>(kAvActionModes[m].button)->OnClick = [this, v, m](TObject*) {
      // Of the six mode buttons only Ghost opens a topic from here; in help mode the others just
      // return below.
      if (m == 5 && v->helpMode) {
        v->Ui().MainForm_DoContextSensitiveHelp(kTopicAvatarGhost);
        return;
      }
      if (v->helpMode || v->customiseMode) return;
      // The ghost box is refused without an action stack, as ghosts are drawn from other frames of
      // the animation.
      if (m == 5 && !(v->currentModel && v->currentModel->avActionStack)) return;
      // Has to be set before Show_Frame_State, whose call to ToggleActionControls picks the box by
      // it. The range boxes must be hidden by then too, or no Action box would appear.
      actionMode = m;
      // A range box open in the Action box's place gives way to the chosen box.
      for (const char* range : {"DeleteRangeGroup", "CopyRangeGroup"}) Find<TControl>(range)->SetVisible(false);
      Show_Frame_State();
    };

  // Display styles: the building tabs, the Action tab and playback each keep one.
  for (int n = 0; n < 4; ++n)
    click(("Avatar" + std::to_string(n)).c_str(), 985, [this, v, n] {
      tag_OBJECT_DATA* m = v->currentModel;
      tag_VIEW_SCALE* vs = m ? m->currentViewScale : nullptr;
      if (!vs) return;
      // The building tabs know levels 0 to 2 only, so Avatar3 does nothing there; ShowAvSwitch
      // shows that button on the Action tab alone.
      if (m->avMode == kAvJoints && n < 3) {
        vs->openLevel = n;
        DrawAvatar();
      } else if (m->avMode == kAvFrame) {
        vs->frameLevel = n;
        DrawAvatar();
      } else if (m->avMode == kAvPlaying) {
        vs->playLevel = n;  // the next tick draws it
      }
      v->Dialogs().OglLightsDlg_ResetMaterialsPage();
    });
  // The position in this list is the stored value: 0 shapes, 1 boxes, 2 both. UpdateButtonStates
  // turns the value back into a button and must agree with it.
  const char* const kinds[3] = {"AvShowShape", "AvShowBBox", "AvShowBoth"};
  for (int n = 0; n < 3; ++n)
    click(kinds[n], 986, [this, n] {
      vexa->Avatars().avWireKind = n;
      DrawAvatar();
    });

  // Step radios and custom edits of all eight groups.
  for (int gi = 0; gi < 8; ++gi) {
    const TAvStepGroup& g = kAvStepGroups[gi];
    // The handlers keep the group's index and the digit by value, since the loop variables do not
    // last.
    for (int d = g.first; d <= g.last; ++d)
      Find<TRadioButton>(Grp_Radio(g, d).c_str())->OnClick = [this, gi, d](TObject*) { Step_Click(gi, d); };
    if (!g.edit) continue;
    // Only a step above zero is accepted, as a step of 0 would make dragging have no effect.
    Acting_Number_Box(this, g.edit, g.label, Number_Above(0), [this, gi](double step) { Take_Custom_Step(gi, step); });
  }

  // Drag buttons: ids 2-22; each group's press needs its own state.
  const struct {
    const char* name;
    // The id is how a drag is recognised later: the change handlers compare scrollButtonId with
    // these numbers and subtract the first of each three to get the axis. Changing an id here
    // means changing GhostChange, StageChange, FacingChange or RotateJointChange as well.
    int id, topic;
    int need;  // 0 joint edits live, 1 Action tab, 2 action stack, 3 Move tab
  } drags[] = {{"UpDownXJoint", 2, 1015, 0},      {"UpDownYJoint", 3, 1017, 0},      {"UpDownZJoint", 4, 1016, 0},
               {"UpDownXRotate", 5, 1021, 1},     {"UpDownYRotate", 6, 1022, 1},     {"UpDownZRotate", 7, 1023, 1},
               {"UpDownXStage", 8, 1027, 2},      {"UpDownYStage", 9, 1028, 2},      {"UpDownZStage", 10, 1030, 2},
               {"UpDownXFacing", 11, 1024, 2},    {"UpDownYFacing", 12, 1025, 2},    {"UpDownZFacing", 13, 1026, 2},
               {"UpDownXMove", 14, 1018, 3},      {"UpDownYMove", 15, 1019, 3},      {"UpDownZMove", 16, 1020, 3},
               {"UpDownXGhost", 17, 1029, 2},     {"UpDownYGhost", 18, 1031, 2},     {"UpDownZGhost", 19, 1032, 2},
               {"UpDownXTranslate", 20, 1114, 1}, {"UpDownYTranslate", 21, 1115, 1}, {"UpDownZTranslate", 22, 1116, 1}};
  for (const auto& d : drags) {
    const int need = d.need;
    Wire_Value_Button(
        Find<TSpeedButton>(d.name), *v, d.id, d.topic, [v](int topic) { v->Ui().MainForm_DoContextSensitiveHelp(topic); },
        [v, need] {
          // Comes first, because the lines after it ask for the state of the model's work area.
          if (!v->currentModel) return false;
          const TAvatarState& s = Av_State(*v);
          const bool layer = Av_Area(*v).pickLayer != nullptr;
          switch (need) {
            case 0: return layer && s.showJoint != 0;
            // Needs both a picked joint and an active Action tab. The stage, facing and ghost
            // buttons need only an action stack, as they move the whole figure and no joint.
            case 1: return layer && s.anim.rotateJointsMode != 0;
            case 2: return v->currentModel->avActionStack != nullptr;
            default: return layer && s.moveMode != 0;
          }
        });
  }

  // Ghost offset and counts.
  const char* const ghosts[3] = {"GhostX", "GhostY", "GhostZ"};
  for (int k = 0; k < 3; ++k)
    Acting_Number_Box(this, ghosts[k], (std::string("the ghost offset ") + "XYZ"[k]).c_str(), Any_Number(),
                      [this, v, k](double d) {
                        v->ghostValues[k] = d;
                        // Writes all three boxes again, so the number just typed also takes on the
                        // display format.
                        SetGhostText();
                        DrawAvatar();
                      });
  // 0 wires the future count and 1 the past one; a count below 1 is refused, and the check boxes
  // are what turn ghosts off.
  for (int past = 0; past < 2; ++past)
    Acting_Number_Box(this, past ? "GhostPastCount" : "GhostFutureCount",
                      past ? "the past ghost frames" : "the future ghost frames", Whole_At_Least(1),
                      [this, v, past](double n) {
                        (past ? v->ghostPastFrames : v->ghostFutureFrames) = int(n);
                        DrawAvatar();
                      });
}

// Makes the clicked radio's step the one in force. It serves all eight groups: `group` is an index
// into kAvStepGroups and `digit` the number at the end of the radio's name.
void TAvatarDialog::Step_Click(int group, int digit) {
  TVexaBase& v = *vexa;
  const TAvStepGroup& g = kAvStepGroups[group];
  // The click has moved the mark to another radio although no step was chosen, so the radios are
  // set back from the stored digits.
  if (v.helpMode) return Set_All_Radio_Buttons();  // the click showed the group's topic
  // Set_All_Radio_Buttons checks radios from code, which lands here as well; inSetup keeps that
  // from writing steps.
  if (inSetup || v.customiseMode) return;
  this->*g.index = digit;
  double* step = g.step(v);
  // For digit 3 of FacingStep the preset is presets[3 - 1], a step of 0.5. In a group without a
  // custom radio `custom` is -1, so this branch is always taken and the null from Grp_No_Custom is
  // never used.
  if (digit != g.custom) {
    *step = g.presets[digit - g.first];
    return;
  }
  // The custom radio takes the step its edit holds.
  *step = *g.customValue(v);
}

// Stores the typed number as the group's custom step even while a preset is in force, so it is
// ready when the custom radio is chosen. Typing 0.25 with the 0.01 radio checked leaves the step
// at 0.01.
void TAvatarDialog::Take_Custom_Step(int group, double step) {
  TVexaBase& v = *vexa;
  const TAvStepGroup& g = kAvStepGroups[group];
  if (v.helpMode) return;
  *g.customValue(v) = step;
  // The box shows the number as it will be displayed from now on, to 6 decimals at most.
  Find<TEdit>(g.edit)->SetText(Grp_Show(6, step).c_str());
  // Only the custom radio passes the new number on to the step in force.
  if (this->*g.index == g.custom) *g.step(v) = step;
}

// Works back from the saved steps to the digits of the radios. It fills the index fields and the
// custom edits but checks no radio; Set_All_Radio_Buttons does that from the indexes.
void TAvatarDialog::Setup_Step_Groups() {
  TVexaBase& v = *vexa;
  for (const TAvStepGroup& g : kAvStepGroups) {
    const double step = *g.step(v);
    // The answer when no preset fits: the custom radio, or the last preset in a group that has
    // none.
    int index = g.custom >= 0 ? g.custom : g.last;
    // Compared within 0.000001, far below the smallest preset of 0.0001. A move step of 0.1 gives
    // digit 3; one of 0.25 fits nothing and stays at the custom digit 5. A custom step equal to a
    // preset comes back as that preset.
    for (int d = g.last; d >= g.first; --d)
      if (d != g.custom && std::fabs(step - g.presets[d - g.first]) < 0.000001) index = d;
    this->*g.index = index;
    if (g.edit) Find<TEdit>(g.edit)->SetText(Grp_Show(6, *g.customValue(v)).c_str());
  }
}

// Brings radios, check boxes, sliders and the joint list into line with the stored state. It is
// also the way to undo what a click in help mode did to them, so it must only read the state and
// never change a choice.
void TAvatarDialog::Set_All_Radio_Buttons() {
  TVexaBase& v = *vexa;
  {
    TKeepValues kept;
    kept.Set(inSetup, 1);  // checking a radio or box from here fires its click
    for (const TAvStepGroup& g : kAvStepGroups) {
      const int index = this->*g.index;
      // The highest digit looked up as it is. For JointStep that is 4, leaving 5 to the custom
      // radio; for RotateStep it is 3, and digit 4 is reached through g.last. An index outside the
      // group ends at the same fallback, so one radio is checked in every group.
      const int lastPreset = g.custom >= 0 ? g.custom - 1 : g.last - 1;
      const int digit = index >= g.first && index <= lastPreset ? index : g.custom >= 0 ? g.custom : g.last;
      Find<TRadioButton>(Grp_Radio(g, digit).c_str())->SetChecked(true);
    }
    const TAvAnimState& s = Av_State(v).anim;
    Find<TCheckBox>("KeyframesOnly")->SetChecked(s.keyframesOnly);
    Find<TCheckBox>("FirstFrame")->SetChecked(s.playFromFirst);
    Find<TCheckBox>("Loop")->SetChecked(s.playLoop);
    Find<TCheckBox>("UseGhostPast")->SetChecked(v.Render().ghostPast);
    Find<TCheckBox>("UseGhostFuture")->SetChecked(v.Render().ghostFuture);
    Find<TCheckBox>("MultiAvatars")->SetChecked(v.multiAvatars);
    Find<TTrackBar>("AdjustFrameStep")->SetPosition(s.frameStep);
    Find<TLabel>("FrameStepLabel2")->SetCaption(std::to_string(s.frameStep).c_str());
    // The inverse of the AdjustSpeed handler: 10 milliseconds give speed 100 and 1000 give 1. The
    // next line holds other intervals within the slider, so 5000, which comes to -399, shows as 1.
    int speed = 101 - s.timerInterval / 10;
    speed = speed < 1 ? 1 : speed > 100 ? 100 : speed;
    Find<TTrackBar>("AdjustSpeed")->SetPosition(speed);
    Find<TLabel>("SpeedLabel")->SetCaption(std::to_string(speed).c_str());
    TComboBox* combo = Find<TComboBox>("PinToFloorCombo");
    // The list may have been filled again with fewer layers since the index was remembered, so the
    // index is checked against the present count.
    if (pinComboIndex < combo->Items()->Count()) combo->SetItemIndex(pinComboIndex);
  }
  // Outside the braces, so inSetup is back to its former value when the speed buttons are set.
  UpdateButtonStates();
}

void TAvatarDialog::SetGhostText() {
  const char* const names[3] = {"GhostX", "GhostY", "GhostZ"};
  for (int k = 0; k < 3; ++k) Find<TEdit>(names[k])->SetText(Grp_Show(6, vexa->ghostValues[k]).c_str());
}

void TAvatarDialog::GhostChange(double delta) {
  TVexaBase& v = *vexa;
  const int id = v.Ui().scrollButtonId;
  // Ids 17 to 19 are the ghost offset buttons, X, Y and Z; a drag from any other button is left to
  // its own handler.
  if (id < 17 || id > 19) return;
  // A drag gives a difference, so it is added, while the number boxes replace the value.
  v.ghostValues[id - 17] += delta;
  SetGhostText();
  DrawAvatar();
}

// Swaps two sets of display buttons: shape and box for the software view, the numbered levels for
// the OpenGL view. Without a model the software set is shown.
void TAvatarDialog::ShowAvSwitch() {
  tag_OBJECT_DATA* m = vexa->currentModel;
  const bool gl = m && m->openGLViewShown;
  const bool action = Find<TPageControl>("AvatarPageControl")->ActivePage() == Find<TTabSheet>("ActionSheet");
  for (const char* b : {"AvShowShape", "AvShowBBox", "AvShowBoth"}) Find<TControl>(b)->SetVisible(!gl);
  for (const char* b : {"Avatar0", "Avatar1", "Avatar2"}) Find<TControl>(b)->SetVisible(gl);
  Find<TControl>("Avatar3")->SetVisible(gl && action);
}

// Decides from the current frame, the picked joint and the chosen mode which Action box shows and
// what in it can be used. It changes no animation data by its own assignments, and it relies on
// actionMode and on the range boxes' visibility being up to date when it is called.
void TAvatarDialog::ToggleActionControls() {
  TVexaBase& v = *vexa;
  // Raised on entry and lowered on exit without keeping the old value, so a caller that needs it
  // raised for longer must raise it again, as Show_Frame_State does.
  actionControlsBusy = 1;
  const tag_AV_ACTION* a = Av_Action(v, Av_State(v).anim.currentFrame);
  auto keyOf = [a](TAvChannel c) {
    // A frame without a record counts as having no key in any channel.
    if (!a) return false;
    switch (c) {
      case kAvJoint: return a->jointKey != 0;
      // The X key stands for the whole location; UpdateButtonStates reads the same field, so the
      // two agree.
      case kAvLocation: return a->locationXKey != 0;
      case kAvAltitude: return a->altitudeKey != 0;
      default: return a->facingKey != 0;
    }
  };
  // Red marks the modes that have a key on this frame. Rotate and Translate always turn red
  // together, as they share the joint key, and the ghost button is left out since it has none.
  for (int m = 0; m < 5; ++m)
    Find<TSpeedButton>(kAvActionModes[m].button)->Font()->SetColor(keyOf(kAvActionModes[m].channel) ? clRed : clBlack);
  const tag_DXF_LAYER* picked = v.currentModel ? Av_Area(v).pickLayer : nullptr;
  // Tag 1 is the pelvis, which moves with the stage; its translate box gives way to the notice.
  const bool pelvis = picked && picked->origLD.avTag == 1;
  const bool action = Find<TPageControl>("AvatarPageControl")->ActivePage() == Find<TTabSheet>("ActionSheet");
  // An open range box keeps the Action box's place until it closes.
  const bool ranging = Find<TControl>("DeleteRangeGroup")->Visible() || Find<TControl>("CopyRangeGroup")->Visible();
  for (int m = 0; m < 6; ++m) {
    const TAvActionMode& mode = kAvActionModes[m];
    // At most one mode qualifies, and none does off the Action tab or while a range box is open.
    const bool shown = action && m == actionMode && !ranging;
    if (m == 1) {
      Find<TControl>("TranslateGroup")->SetVisible(shown && !pelvis);
      Find<TControl>("TranslateMessage")->SetVisible(shown && pelvis);
    } else {
      Find<TControl>(mode.group)->SetVisible(shown);
    }
    // Only the chosen mode's controls are enabled or disabled; the others are brought up to date
    // when their mode is chosen. The ghost box has no key to follow.
    if (m != actionMode || m == 5) continue;
    // On a frame that is not a key of this channel the values can be seen but not edited; pressing
    // the key button unlocks them. With no frame record at all the controls stay enabled.
    const bool enabled = !a || keyOf(mode.channel);
    Grp_Each_Name(mode.controls, [&](const std::string& n) { Find<TControl>(n.c_str())->SetEnabled(enabled); });
  }
  const bool anyKey = a && Av_Is_Any_Key(*a);
  // A pin belongs to a key frame of any channel, so the three pin controls are locked on frames
  // between keys.
  for (const char* c : {"PinToFloor1", "PinToFloor2", "PinToFloorCombo"}) Find<TControl>(c)->SetEnabled(anyKey);
  if (anyKey) {
    Find<TCheckBox>("PinToFloor2")->SetChecked(a->autoPinToFloor);
    TComboBox* combo = Find<TComboBox>("PinToFloorCombo");
    int item = 0;
    // A frame that is not pinned, or is pinned without a layer, keeps item 0. A name missing from
    // the list gives a negative index, and the test below then leaves the list alone.
    if (a->pinnedToFloor && a->pinLayer) item = combo->Items()->IndexOf(a->pinLayer->name);
    if (item >= 0 && item < combo->Items()->Count()) {
      // Remembered so that Set_All_Radio_Buttons can put the same item back after a help click.
      pinComboIndex = item;
      combo->SetItemIndex(item);
    }
  }
  UpdateButtonStates();
  actionControlsBusy = 0;
}

// Locks the page for playback with 0 and opens it again with any other value. StopPlay is in none
// of the lists, so an animation can always be stopped. Opening takes no account of keys, and the
// caller has to run ToggleActionControls afterwards.
void TAvatarDialog::Toggle_ButtonEnabled(int enable) {
  Grp_Each_Name(kAvPlayLock, [&](const std::string& n) { Find<TControl>(n.c_str())->SetEnabled(enable != 0); });
  for (int m = 0; m < 5; ++m)
    Grp_Each_Name(kAvActionModes[m].controls, [&](const std::string& n) {
      // The exempt names are skipped in both directions, so their state is neither locked nor
      // restored here.
      if (!Grp_Listed(kAvPlayFree, n)) Find<TControl>(n.c_str())->SetEnabled(enable != 0);
    });
  vexa->MainForm_UpdateMenuItems();
}

// Sets the pressed look of the speed buttons from the stored state. It is called after any change
// that a button reflects, and it corrects a button that went down by being clicked.
void TAvatarDialog::UpdateButtonStates() {
  TVexaBase& v = *vexa;
  const bool picked = v.currentModel && Av_Area(v).pickLayer;
  // These three work on a picked joint, so they are disabled without one.
  for (const char* b : {"PresetJoint", "ZeroMove", "ClearTag"}) Find<TSpeedButton>(b)->SetEnabled(picked);
  Find<TSpeedButton>("ReplaceName")->SetDown(v.set.avatar.avatarReplaceName != 0);
  const int kind = v.Avatars().avWireKind;
  // Any kind other than 0 and 1 shows as "both". Pressing one button of the group releases the
  // others.
  Find<TSpeedButton>(kind == 0 ? "AvShowShape" : kind == 1 ? "AvShowBBox" : "AvShowBoth")->SetDown(true);
  const tag_AV_ACTION* a = Av_Action(v, Av_State(v).anim.currentFrame);
  // JointKeyframe and TranslateKeyframe read the same field, so both are down or both up. Without
  // a frame record all five are up.
  const struct {
    const char* name;
    bool down;
  } keys[] = {{"JointKeyframe", a && a->jointKey},
              {"TranslateKeyframe", a && a->jointKey},
              {"LocationKeyframe", a && a->locationXKey},
              {"AltitudeKeyframe", a && a->altitudeKey},
              {"FacingKeyframe", a && a->facingKey}};
  for (const auto& k : keys) Find<TSpeedButton>(k.name)->SetDown(k.down);
  for (const char* b : {"LocalWorldSwitch0", "LocalWorldSwitch1"}) Find<TSpeedButton>(b)->SetDown(v.Ui().worldAxes > 0);
}

// Finds the help topic of the control that owns `window`, or -1 if there is none. The search goes
// from the table of single controls to the step groups.
int TAvatarDialog::ContextSensitiveHelp(int message, HWND window) {
  struct Row {
    const char* name;
    int topic;
  };
  static const Row kEdits[] = {
      {"AvLayerName", 583},      {"AvTag", 595},           {"SeqInFactor", 989},      {"SeqOutFactor", 991},
      {"SizeX", 1221},           {"SizeY", 1221},          {"SizeZ", 1221},           {"JointX", 990},
      {"JointY", 992},           {"JointZ", 993},          {"MultiAvatars", 1056},    {"PinToFloor2", 1057},
      {"PinToFloorCombo", 1057}, {"Frame", 1060},          {"FrameTotal", 1059},      {"KeyframesOnly", 1063},
      {"FirstFrame", 1067},      {"Loop", 1066},           {"AdjustFrameStep", 1113}, {"AdjustSpeed", 1068},
      {"DeleteFrameFrom", 1387}, {"DeleteFrameTo", 1387},  {"CopyFrameFrom", 1391},   {"CopyFrameTo", 1391},
      {"RotateX", 997},          {"RotateY", 998},         {"RotateZ", 1000},         {"TranslateX", 1117},
      {"TranslateY", 1118},      {"TranslateZ", 1119},     {"StageX", 999},           {"StageY", 1002},
      {"StageZ", 1001},          {"FacingX", 1004},        {"FacingY", 1003},         {"FacingZ", 1005},
      {"GhostX", 1006},          {"GhostY", 1008},         {"GhostZ", 1007},          {"UseGhostPast", 1074},
      {"GhostPastCount", 1074},  {"UseGhostFuture", 1073}, {"GhostFutureCount", 1073}, {"MoveX", 994},
      {"MoveY", 995},            {"MoveZ", 996}};
  int topic = Row_Topic(this, kEdits, sizeof kEdits / sizeof kEdits[0], window, -1);
  // Every radio and the custom edit of a step group share the group's topic.
  for (const TAvStepGroup& g : kAvStepGroups) {
    // Controls are compared by window handle, as the caller knows only the window under the mouse.
    for (int d = g.first; d <= g.last; ++d)
      if (Find<TWinControl>(Grp_Radio(g, d).c_str())->Handle() == window) topic = g.topic;
    if (g.edit && Find<TWinControl>(g.edit)->Handle() == window) topic = g.topic;
  }
  // The topic opens when the left button is released and not for other messages; those only get
  // the number back. While toolbars are customised nothing opens.
  if (topic > 0 && message == WM_LBUTTONUP && !vexa->customiseMode) DoContextSensitiveHelp(topic);
  return topic;
}

void TAvatarDialog::DoContextSensitiveHelp(int topic) {
  if (!vexa->helpMode) return;
  vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
  // A click that asked for help may have moved a radio or a check box, so the stored choices are
  // shown again.
  Set_All_Radio_Buttons();
}
