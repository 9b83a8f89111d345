// The avatar page's Action tab: frames, key frames, the pose and the stage
// of the current frame, pin to floor, ghosts and playback with the page's
// timer. The work itself is in av_animation.cpp.
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/vexabase.h"
#include "avatars/av_animation.h"
#include "avatars/avatar_model.h"
#include "avatars/avatar_types.h"
#include "avatars/avatars_part.h"
#include "avatars/forms/avatar_dialog.h"
#include "geometry/geometry_part.h"
#include "io/forms/form_common.h"
#include "layers/layers_part.h"
#include "layers/layertree.h"
#include "mainwindow/mainwindow_part.h"
#include "model/keep_values.h"
#include "platform/vcl/formbuild.h"
#include "render/render_part.h"
#include "ui/forms/number_boxes.h"
#include "ui/look_settings.h"
#include "ui/main_form.h"
#include "ui/ui_part.h"
#include "view/view_part.h"

namespace {
// The message box answer NewAnimClick takes as consent; any other answer leaves the animation as
// it is.
constexpr int kActYes = 6;

// Returned by reference, so the assignments made through it in the handlers below change the
// avatar state itself and not a copy.
TAvAnimState& Act_Anim() { return Av_State(*vexa).anim; }

// The boxes of a range of frames, taken by the range's OK: the first from 1
// to `total`, the last from `from` to `total`.
void Act_Range_Boxes(TForm* form, bool copy, int total, int from) {
  const char* ok = copy ? "OK_CopyRange" : "OK_DeleteRange";
  Number_Box_Taken_By(form, copy ? "CopyFrameFrom" : "DeleteFrameFrom",
                      copy ? "the first frame to copy" : "the first frame to delete", Whole_From(1, total), ok);
  // The last box starts at the first frame, so a range cannot run backwards: with a total of 120
  // and `from` 40 it takes 40 to 120.
  Number_Box_Taken_By(form, copy ? "CopyFrameTo" : "DeleteFrameTo",
                      copy ? "the last frame to copy" : "the last frame to delete", Whole_From(from, total), ok);
}

// The dropZerosDisplay setting is read on each call, so a change of it shows at the next refresh
// of the boxes.
std::string Act_Show(int decimals, double value) {
  return vexa->FormatShowFloat(vexa->set.look.dropZerosDisplay, decimals, value).c_str();
}

}  // namespace

// Runs in three stages that must keep their order: create the controls, set their limits and first
// visibility, then attach the handlers. Each later stage finds its controls by name, so a control
// has to exist before the line that looks it up.
void TAvatarDialog::Build_Action_Tab() {
  // The frame and playback controls stand in a column at the left, the
  // Action box of the chosen mode beside them (avatar_action_groups.cpp).
  BuildControls(this, {
      {ckSpeedButton, "FrameStart", "S", "Move to first frame", "ActionSheet", 2, 2, 20, 22},
      {ckSpeedButton, "FrameDown", "<", "Go back one frame", "ActionSheet", 24, 2, 20, 22},
      {ckEdit, "Frame", "", "To change current animation frame, enter number and press 'Enter' key", "ActionSheet",
       46, 2, 40, 22},
      {ckSpeedButton, "FrameUp", ">", "Advance one frame", "ActionSheet", 88, 2, 20, 22},
      {ckSpeedButton, "FrameEnd", "E", "Move to last frame", "ActionSheet", 110, 2, 20, 22},
      {ckEdit, "FrameTotal", "", "Total number of frames used in animation", "ActionSheet", 2, 26, 44, 22},
      {ckCheckBox, "KeyframesOnly", "Keys", "If checked, only display keyframes", "ActionSheet", 52, 28, 76, 18},
      {ckSpeedButton, "FrameInsert", "Insert", "Insert frame", "ActionSheet", 2, 50, 42, 22},
      {ckSpeedButton, "FrameAdd", "+300", "Increase available frames by 300", "ActionSheet", 46, 50, 40, 22},
      {ckSpeedButton, "FrameDelete", "Delete", "Delete selected frame", "ActionSheet", 88, 50, 42, 22},
      {ckSpeedButton, "DeleteRange", "Del..", "Delete a range of frames", "ActionSheet", 2, 74, 40, 22},
      {ckSpeedButton, "CopyRange", "Copy..", "Insert a range of frames at current frame", "ActionSheet", 44, 74, 44,
       22},
      {ckSpeedButton, "NewAnim", "New", "Clear all frames for a new animation", "ActionSheet", 90, 74, 40, 22},
      {ckSpeedButton, "Play1", "Play", "Play the animation", "ActionSheet", 2, 98, 63, 22},
      {ckSpeedButton, "StopPlay", "Stop", "Stop the animation", "ActionSheet", 67, 98, 63, 22},
      {ckCheckBox, "FirstFrame", "F", "If checked, play animation from the first frame", "ActionSheet", 2, 124, 40,
       18},
      {ckCheckBox, "Loop", "L", "If checked, play animation in a loop", "ActionSheet", 46, 124, 40, 18},
      {ckTrackBar, "AdjustFrameStep", "", "Set the frame internal or number of frames to skip", "ActionSheet", 2,
       146, 104, 22},
      {ckLabel, "FrameStepLabel2", "1", "", "ActionSheet", 110, 149, 20, 16},
      {ckPanel, "PinToFloorPanel", "", "", "ActionSheet", 0, 222, 130, 76},
      {ckSpeedButton, "PinToFloor1", "Pin", "Pin To Floor", "PinToFloorPanel", 2, 2, 40, 22},
      {ckCheckBox, "PinToFloor2", "Auto", "If checked, automatic Pin To Floor", "PinToFloorPanel", 48, 4, 60, 18},
      {ckComboBox, "PinToFloorCombo", "", "Select joint to use for Pin To Floor", "PinToFloorPanel", 2, 26, 126,
       22},
      {ckCheckBox, "MultiAvatars", "Multiple Avatars", "Display multiple avatars", "PinToFloorPanel", 2, 52, 126,
       18},
      {ckLabel, "SpeedLabel", "100", "", "ActionSheet", 2, 228, 30, 16},
      {ckTrackBar, "AdjustSpeed", "", "Adjust speed of animation", "ActionSheet", 34, 224, 96, 24},
      // A range box stands in place of the Action box while it is open.
      {ckGroupBox, "DeleteRangeGroup", "Delete Frames", "", "ActionSheet", 132, 2, 128, 112},
      {ckLabel, "DeleteFromLabel", "From", "", "DeleteRangeGroup", 8, 24, 34, 16},
      {ckEdit, "DeleteFrameFrom", "", "Enter the first frame to delete", "DeleteRangeGroup", 46, 20, 74, 22},
      {ckLabel, "DeleteToLabel", "To", "", "DeleteRangeGroup", 8, 50, 34, 16},
      {ckEdit, "DeleteFrameTo", "", "Enter the last frame to delete", "DeleteRangeGroup", 46, 46, 74, 22},
      {ckSpeedButton, "OK_DeleteRange", "OK", "Delete the range of frames", "DeleteRangeGroup", 6, 76, 56, 26},
      {ckSpeedButton, "Cancel_DeleteRange", "Cancel", "Cancel deleting a range of frames", "DeleteRangeGroup", 66,
       76, 56, 26},
      {ckGroupBox, "CopyRangeGroup", "Copy Frames", "", "ActionSheet", 132, 2, 128, 112},
      {ckLabel, "CopyFromLabel", "From", "", "CopyRangeGroup", 8, 24, 34, 16},
      {ckEdit, "CopyFrameFrom", "", "Enter the first frame to copy", "CopyRangeGroup", 46, 20, 74, 22},
      {ckLabel, "CopyToLabel", "To", "", "CopyRangeGroup", 8, 50, 34, 16},
      {ckEdit, "CopyFrameTo", "", "Enter the last frame to copy", "CopyRangeGroup", 46, 46, 74, 22},
      {ckSpeedButton, "OK_CopyRange", "OK", "Copy the range of frames", "CopyRangeGroup", 6, 76, 56, 26},
      {ckSpeedButton, "Cancel_CopyRange", "Cancel", "Cancel copying a range of frames", "CopyRangeGroup", 66, 76,
       56, 26},
  });
  // Makes the key buttons (JointKeyframe and its kin) and the value boxes (RotateX to FacingZ)
  // that the wiring further down looks up, so it has to stay ahead of those lines.
  Build_Action_Groups();
  TVexaBase* v = vexa;
  Find<TEdit>("FrameTotal")->SetReadOnly(true);
  Find<TEdit>("FrameTotal")->SetColor(clBtnFace);
  // Both range boxes lie on the same spot as the Action boxes, left 132 and top 2, so they stay
  // hidden until Show_Range_Group opens one.
  for (const char* g : {"DeleteRangeGroup", "CopyRangeGroup"}) Find<TControl>(g)->SetVisible(false);
  // The arguments are position, minimum and maximum: a frame step of 1 in a range of 1 to 20, and
  // below it a speed of 100 in a range of 1 to 100.
  Find<TTrackBar>("AdjustFrameStep")->SetParams(1, 1, 20);
  Find<TTrackBar>("AdjustSpeed")->SetParams(100, 1, 100);
  // The speed controls share the strip at the foot of the column with PinToFloorPanel. Only one of
  // the two shows at a time, and Set_Playing_Controls swaps them.
  for (const char* c : {"SpeedLabel", "AdjustSpeed"}) Find<TControl>(c)->SetVisible(false);
  // The form owns the timer and frees it. It starts disabled, as a tick has work to do only during
  // playback.
  avTimer = new TTimer(this);
  avTimer->SetEnabled(false);
  avTimer->OnTimer = [this](TObject*) { AvTimerTimer(); };

  // A speed button: its help topic in help mode, nothing while toolbars are customised.
  auto click = [this](const char* name, int topic, std::function<void()> act) {
    // `topic` and `act` are captured by value because the handler outlives this function and its
    // locals.
    Find<TSpeedButton>(name)->OnClick = [topic, act](TObject*) {
      if (!Help_Takes_Click(*vexa, topic)) act();
    };
  };
  click("FrameStart", 1061, [this] {
    Av_Frame_Start(*vexa);
    Show_Frame_State();
  });
  click("FrameEnd", 1062, [this] {
    Av_Frame_End(*vexa);
    Show_Frame_State();
  });
  click("FrameUp", 1063, [this] {
    Av_Frame_Step(*vexa, 1);
    Show_Frame_State();
  });
  click("FrameDown", 1063, [this] {
    Av_Frame_Step(*vexa, -1);
    Show_Frame_State();
  });
  click("FrameInsert", 1071, [this] {
    Av_Frame_Insert(*vexa);
    Show_Frame_State();
  });
  click("FrameAdd", 1070, [this] {
    Av_Frame_Add(*vexa);
    DrawAvatar();
  });
  click("FrameDelete", 1072, [this] {
    // Frame indexes here count from 0 and both ends are included, so the same index twice removes
    // exactly one frame.
    Av_Delete_Frame_Range(*vexa, Act_Anim().currentFrame, Act_Anim().currentFrame);
    Show_Frame_State();
  });
  click("DeleteRange", 1386, [this] { Show_Range_Group(false); });
  click("CopyRange", 1390, [this] { Show_Range_Group(true); });
  click("OK_DeleteRange", 1388, [this] { Range_Ok(false); });
  click("OK_CopyRange", 1392, [this] { Range_Ok(true); });
  click("Cancel_DeleteRange", 1389, [this] {
    // The box must be hidden before ToggleActionControls runs, since that method keeps the Action
    // box away for as long as it sees a range box visible. The typed numbers are not stored; only
    // Range_Ok does that.
    Find<TControl>("DeleteRangeGroup")->SetVisible(false);
    ToggleActionControls();
  });
  click("Cancel_CopyRange", 1393, [this] {
    Find<TControl>("CopyRangeGroup")->SetVisible(false);
    ToggleActionControls();
  });
  click("NewAnim", 1064, [this] { NewAnimClick(); });
  click("Play1", 1065, [this] { Play1Click(); });
  click("StopPlay", 1069, [this] { StopPlayClick(); });
  // The rotate and the translate key button both toggle kAvJoint: a joint's rotation and
  // translation share one key, so setting it in one box sets it in the other.
  const struct {
    const char* name;
    int topic;
    TAvChannel channel;
  } keys[] = {{"JointKeyframe", 1040, kAvJoint},
              {"TranslateKeyframe", 1040, kAvJoint},
              {"LocationKeyframe", 1041, kAvLocation},
              {"AltitudeKeyframe", 1042, kAvAltitude},
              {"FacingKeyframe", 1043, kAvFacing}};
  for (const auto& k : keys) {
    // A copy for the handler to keep, as `k` and the table it refers to are gone when the button
    // is clicked.
    const TAvChannel channel = k.channel;
    click(k.name, k.topic, [this, channel] {
      // Raised while the page sets its own controls, so that a button pressed or released from
      // code cannot toggle a key in the animation.
      if (actionControlsBusy) return;
      Av_Toggle_Keyframe(*vexa, channel);
      Show_Frame_State();
    });
  }
  click("PinToFloor1", 1057, [this] {
    // The pose is applied before the pin, as the Auto box and the joint list below also do. The
    // page is refreshed only when the pin reports that it did something.
    Av_Rotate_Nodes(*vexa, true);
    if (Av_Do_Pin_To_Floor(*vexa)) Show_Frame_State();
  });

  auto box = [this, v](const char* name, std::function<void(bool)> act) {
    TCheckBox* c = Find<TCheckBox>(name);
    // Setting a check box from code fires this click too. The inSetup test is what lets
    // Show_Frame_State and Set_All_Radio_Buttons fill the boxes without carrying out their
    // actions.
    c->OnClick = [this, v, c, act](TObject*) {
      if (v->helpMode || inSetup) return;
      act(c->Checked());
    };
  };
  box("KeyframesOnly", [](bool on) { Act_Anim().keyframesOnly = on; });
  box("FirstFrame", [](bool on) { Act_Anim().playFromFirst = on; });
  box("Loop", [](bool on) { Act_Anim().playLoop = on; });
  box("PinToFloor2", [this](bool on) {
    Av_Rotate_Nodes(*vexa, true);
    Av_Set_Auto_Pin(*vexa, on);
    Show_Frame_State();
  });
  box("MultiAvatars", [this, v](bool on) {
    v->multiAvatars = on;
    // Has to precede the draw: the avatars are stepped together, and this brings their work areas
    // to one frame capacity first. Turning the box off needs no such step, as stores never shrink.
    if (on) v->Avatars().CheckAll_avActionStack();
    DrawAvatar();
  });
  box("UseGhostPast", [this, v](bool on) {
    v->Render().ghostPast = on;
    Take_Changed_Boxes(this, false);
    DrawAvatar();
  });
  box("UseGhostFuture", [this, v](bool on) {
    v->Render().ghostFuture = on;
    Take_Changed_Boxes(this, false);
    DrawAvatar();
  });
  Find<TComboBox>("PinToFloorCombo")->OnChange = [this, v](TObject*) {
    TComboBox* combo = Find<TComboBox>("PinToFloorCombo");
    const int i = combo->ItemIndex();
    if (v->helpMode || i < 0) return;
    tag_DXF_LAYER* layer = nullptr;
    // Item 0 is the "All Layers" entry that Fill_Pin_Combo puts first, and it passes a null layer.
    // The others are matched by name without regard to case, and the first layer of that name in
    // the model's list is taken.
    if (i > 0)
      for (tag_DXF_LAYER* l = v->currentModel->firstLayer; l && !layer; l = l->next)
        if (!strcasecmp(l->name, combo->Items()->Strings(i).c_str())) layer = l;
    Av_Rotate_Nodes(*v, true);
    Av_Set_Pin_Layer(*v, layer);
    Show_Frame_State();
  };
  Find<TTrackBar>("AdjustFrameStep")->OnChange = [this](TObject*) {
    const int p = Find<TTrackBar>("AdjustFrameStep")->Position();
    Act_Anim().frameStep = p;
    Find<TLabel>("FrameStepLabel2")->SetCaption(std::to_string(p).c_str());
  };
  Find<TTrackBar>("AdjustSpeed")->OnChange = [this](TObject*) {
    const int p = Find<TTrackBar>("AdjustSpeed")->Position();
    // Turns speed into milliseconds between ticks: speed 100 gives 1010 - 1000 = 10, speed 1 gives
    // 1000. Set_All_Radio_Buttons holds the inverse, so the two formulas must be changed together.
    Act_Anim().timerInterval = 1010 - 10 * p;
    // Set on the timer at once, so dragging the slider changes the pace of an animation that is
    // already playing.
    avTimer->SetInterval(unsigned(Act_Anim().timerInterval));
    Find<TLabel>("SpeedLabel")->SetCaption(std::to_string(p).c_str());
  };

  // Each edit acts on Return, when left changed and at OK.
  Acting_Number_Box(this, "Frame", "the frame", Whole_At_Least(1), [this](double n) {
    // The number goes on as typed, counted from 1. If it is refused the current frame stays, and
    // Show_Frame_State then writes that frame's number over the typed one.
    if (!Av_Frame_Go(*vexa, (long long)n)) Av_Frame_Refresh(*vexa, false);
    Show_Frame_State();
  });
  // The frame shown follows the animation.
  Number_Box_Used_Once(this, "Frame", "the frame", Whole_At_Least(1));
  const char* const joints[6] = {"RotateX", "RotateY", "RotateZ", "TranslateX", "TranslateY", "TranslateZ"};
  // Indexes 0 to 2 are the rotation axes and 3 to 5 the translation axes. Index 4, for example, is
  // named "the translation Y" in messages and writes translation[1].
  for (int i = 0; i < 6; ++i)
    Acting_Number_Box(this, joints[i], (std::string(i < 3 ? "the rotation " : "the translation ") + "XYZ"[i % 3]).c_str(),
                      Any_Number(), [this, i](double d) {
                        // The picked joint is read when the value is taken, not when the box is
                        // wired, so an edit goes to the joint selected at that moment.
                        tag_DXF_LAYER* picked = Av_Area(*vexa).pickLayer;
                        if (!picked) return;
                        // Rotations are shown with their sign reversed (see Show_Frame_State), so
                        // a typed one goes through its own setter; a translation is stored just as
                        // it is shown.
                        if (i < 3) Av_Set_Shown_Rotation(*vexa, picked, i, d);
                        else Act_Anim().working[picked].translation[i - 3] = d;
                        // Runs after a translation edit as well as a rotation. The order matters:
                        // the working value first, then the frame, then the pose, and the boxes
                        // and the view last.
                        Av_Transfer_Rotation_To_Frame(*vexa, picked);
                        Av_Rotate_Nodes(*vexa, true);
                        Show_Frame_State();
                      });
  const char* const stage[6] = {"StageX", "StageY", "StageZ", "FacingX", "FacingY", "FacingZ"};
  for (int i = 0; i < 6; ++i)
    Acting_Number_Box(this, stage[i], (std::string(i < 3 ? "the stage location " : "the facing ") + "XYZ"[i % 3]).c_str(),
                      Any_Number(), [this, i](double d) {
                        // The final false means the number is the new value itself. The drag
                        // paths, StageChange and FacingChange, pass true with a difference to add.
                        if (i < 3) Av_Set_Stage_Value(*vexa, i, d, false);
                        else Av_Set_Facing(*vexa, i - 3, d, false);
                        Show_Frame_State();
                      });
  // With a total of 1 the boxes accept nothing but frame 1 until Show_Range_Group or Range_Ok
  // gives them the limits of the real animation.
  for (bool copy : {false, true}) Act_Range_Boxes(this, copy, 1, 1);
}

// The common last step of the frame, key and pose commands: it copies the current frame into the
// boxes, sets which controls are usable, and redraws the avatar. A command that changes the frame
// or its values should end here, or the page will show old numbers.
void TAvatarDialog::Show_Frame_State() {
  TVexaBase& v = *vexa;
  tag_OBJECT_DATA* m = v.currentModel;
  TAvAnimState& s = Act_Anim();
  actionControlsBusy = 1;
  {
    // The inner braces bound how long inSetup is held: it gets its former value back when `kept`
    // goes, before the view is drawn.
    TKeepValues kept;
    kept.Set(inSetup, 1);  // boxes set from here fire their clicks
    Find<TEdit>("Frame")->SetText(std::to_string(s.currentFrame + 1).c_str());
    Find<TEdit>("FrameTotal")->SetText(std::to_string(m ? m->avFrameTotal : 0).c_str());
    // Null when the current frame has no record, for instance before an action stack exists. The
    // six stage boxes then keep their old text.
    const tag_AV_ACTION* a = Av_Action(v, s.currentFrame);
    ToggleActionControls();
    // ToggleActionControls lowers this flag as it returns, so it has to be raised again for the
    // boxes still to be filled.
    actionControlsBusy = 1;
    if (tag_DXF_LAYER* picked = Av_Area(v).pickLayer) {
      const TAvWorking& w = s.working[picked];
      const char* const names[6] = {"RotateX", "RotateY", "RotateZ", "TranslateX", "TranslateY", "TranslateZ"};
      for (int k = 0; k < 3; ++k) {
        // The sign is reversed for display only: a working rotation of -30 shows as 30.
        // Translations, on the next line, keep their sign.
        Find<TEdit>(names[k])->SetText(Act_Show(4, -w.rotation[k]).c_str());
        Find<TEdit>(names[3 + k])->SetText(Act_Show(4, w.translation[k]).c_str());
      }
    }
    if (a) {
      const double values[6] = {a->locationX, a->locationY, a->altitude, a->facing[0], a->facing[1], a->facing[2]};
      const char* const names[6] = {"StageX", "StageY", "StageZ", "FacingX", "FacingY", "FacingZ"};
      // Location and altitude, the first three, are shown to 6 decimals and the facing angles to
      // 4.
      for (int k = 0; k < 6; ++k) Find<TEdit>(names[k])->SetText(Act_Show(k < 3 ? 6 : 4, values[k]).c_str());
    }
  }
  actionControlsBusy = 0;
  DrawAvatar();
}

void TAvatarDialog::Fill_Pin_Combo() {
  TComboBox* combo = Find<TComboBox>("PinToFloorCombo");
  // Holds back repainting while the list is rebuilt, so each BeginUpdate needs its EndUpdate.
  combo->Items()->BeginUpdate();
  combo->Clear();
  // Must stay first: the list's handler treats index 0 as "no single layer", and
  // ToggleActionControls uses 0 for a frame that names none.
  combo->Items()->Add("All Layers");
  // Without a layer tree the list holds only the "All Layers" entry.
  if (TLayerTree* t = vexa->Layers().LayersTree())
    for (TLayerTreeNode* n = t->GetFirstNode(); n; n = t->GetNext(n)) combo->Items()->Add(n->text.c_str());
  combo->Items()->EndUpdate();
  combo->SetItemIndex(0);
}

// Opens the copy or the delete box in place of the Action box. Its numbers count from 1, as the
// Frame box does, and an animation of fewer than two frames is refused.
void TAvatarDialog::Show_Range_Group(bool copy) {
  tag_OBJECT_DATA* m = vexa->currentModel;
  if (!m || !m->avActionStack || m->avFrameTotal < 2) return;
  const int total = m->avFrameTotal;
  // References to the form's own fields, so the adjusted numbers are remembered for the next time
  // the box is opened.
  int& from = copy ? copyFrameFrom : deleteFrameFrom;
  int& to = copy ? copyFrameTo : deleteFrameTo;
  if (copy) {
    // A copy offers the range used last, fitted to the present animation: a remembered first frame
    // of 90 becomes 60 when only 60 frames are left.
    from = from < 1 ? 1 : from > total ? total : from;
  } else {
    // A delete starts at the current frame each time, whatever was used before; currentFrame
    // counts from 0, hence the 1 added.
    from = Act_Anim().currentFrame + 1;
  }
  // With a first frame of 10 a remembered last frame of 4 becomes 10. The next line cuts one of
  // 500 down to 120 in an animation of 120 frames.
  if (to < from) to = from;
  if (to > total) to = total;
  // The lower limit of the last box is 1 for now, because the user may still change the first
  // frame; Range_Ok narrows it.
  Act_Range_Boxes(this, copy, total, 1);
  Find<TEdit>(copy ? "CopyFrameFrom" : "DeleteFrameFrom")->SetText(std::to_string(from).c_str());
  Find<TEdit>(copy ? "CopyFrameTo" : "DeleteFrameTo")->SetText(std::to_string(to).c_str());
  Find<TControl>(copy ? "DeleteRangeGroup" : "CopyRangeGroup")->SetVisible(false);
  // Hidden by hand here; while a range box is visible ToggleActionControls will not show any of
  // them again.
  for (const char* g : {"RotateGroup", "TranslateGroup", "TranslateMessage", "LocationGroup", "AltitudeGroup",
                        "FacingAngleGroup", "GhostGroup"})
    Find<TControl>(g)->SetVisible(false);
  Find<TControl>(copy ? "CopyRangeGroup" : "DeleteRangeGroup")->SetVisible(true);
}

void TAvatarDialog::Range_Ok(bool copy) {
  tag_OBJECT_DATA* m = vexa->currentModel;
  // At least 1, so that the limits never become the empty range 1 to 0 when there is no model or
  // no frame.
  const int total = m && m->avActionStack ? std::max(m->avFrameTotal, 1) : 1;
  const char* first = copy ? "CopyFrameFrom" : "DeleteFrameFrom";
  const char* last = copy ? "CopyFrameTo" : "DeleteFrameTo";
  Act_Range_Boxes(this, copy, total, 1);
  TTypedBoxes typed(this);
  // The first number is read and accepted before the second, because the limits of the second
  // depend on it. A refusal of either returns with the box still open and the remembered range
  // unchanged.
  const int from = typed.Whole(first);
  if (typed.Refused()) return;
  Act_Range_Boxes(this, copy, total, from);
  const int to = typed.Whole(last);
  if (typed.Refused()) return;
  // Hidden ahead of ToggleActionControls, which puts the Action box back only when neither range
  // box is visible.
  Find<TControl>(copy ? "CopyRangeGroup" : "DeleteRangeGroup")->SetVisible(false);
  ToggleActionControls();
  (copy ? copyFrameFrom : deleteFrameFrom) = from;
  (copy ? copyFrameTo : deleteFrameTo) = to;
  if (!m || !m->avActionStack) return;
  if (copy) {
    // The copy receives the numbers as typed. The delete below receives indexes from 0, so typed
    // frames 10 to 12 go as 9 to 11.
    if (Av_Copy_Range(*vexa, from, to)) Show_Frame_State();
    return;
  }
  Av_Delete_Frame_Range(*vexa, from - 1, to - 1);
  Show_Frame_State();
}

void TAvatarDialog::NewAnimClick() {
  TVexaBase& v = *vexa;
  // Tested before the question is put, so the user is not asked to confirm something that cannot
  // go ahead.
  if (!Av_New_Animation_Stores(v)) return;
  if (v.aka_MessageBox("Delete all frames and start a NEW animation?", "Avatar Animation",
                       MB_YESNO | MB_ICONQUESTION) != kActYes)
    return;
  Av_New_Animation(v, true);
  Show_Frame_State();
}

void TAvatarDialog::Set_Playing_Controls(bool playing) {
  Find<TControl>("PinToFloorPanel")->SetVisible(!playing);
  for (const char* c : {"SpeedLabel", "AdjustSpeed"}) Find<TControl>(c)->SetVisible(playing);
  // Enabling is wholesale and pays no heed to keys, so the way back from playback must be followed
  // by Show_Frame_State, as in Play_Stopped.
  Toggle_ButtonEnabled(playing ? 0 : 1);
  // The main window's work-area buttons follow the page mode.
  vexa->MainForm_UpdateMenuItems();
  // MainForm can be null here, so it is tested first.
  if (MainForm) MainForm->DocumentButtonsEnabled(1);
}

void TAvatarDialog::Play1Click() {
  TVexaBase& v = *vexa;
  // Playback needs an action stack and at least two frames. The Av_Playing test makes a second
  // press during playback do nothing.
  if (!v.currentModel || !v.currentModel->avActionStack || v.currentModel->avFrameTotal < 2 || Av_Playing(v)) return;
  // From here on the page is in its playing state. Each change made before Av_Play_Start is
  // reversed by Play_Stopped, so every failing way out below calls it.
  v.cursorLocked = 1;
  Av_State(v).showJoint = 0;
  v.Ui().avatarJointSwitch = 0;
  Set_Playing_Controls(true);
  avTimer->SetInterval(unsigned(Act_Anim().timerInterval));
  if (!Av_Play_Start(v)) {
    Play_Stopped();
    return;
  }
  // A start that succeeds may still leave nothing playing. The timer then stays off and the page
  // is put back at once.
  avTimer->SetEnabled(Av_Playing(v));
  if (!Av_Playing(v)) Play_Stopped();
  else Find<TEdit>("Frame")->SetText(std::to_string(Act_Anim().currentFrame + 1).c_str());
}

// One tick draws one step of the animation, then looks for a reason to stop. In help mode it
// returns early, which holds the animation where it is without ending it.
void TAvatarDialog::AvTimerTimer() {
  TVexaBase& v = *vexa;
  if (v.helpMode) return;
  if (Av_Playing(v)) {
    Av_Play_Frame(v);
    // Playback can end by itself in Av_Play_Frame, and only then is the page restored from here.
    // The StopPlayClick further down does nothing after that, as it tests Av_Playing first.
    if (!Av_Playing(v)) Play_Stopped();
    else Find<TEdit>("Frame")->SetText(std::to_string(Act_Anim().currentFrame + 1).c_str());
  }
  // Esc, or a quit or close request noticed while drawing.
  tag_VIEW_STATE* viewer = v.currentModel ? v.currentModel->currentViewer : nullptr;
  if (v.errorCount || v.viewAbort || v.MainWindow().avatarStopRequest || (viewer && viewer->abortRequest)) {
    // The two requests are cleared as they are taken, or they would end the next playback at its
    // first tick. The error count and viewAbort are cleared in Play_Stopped.
    v.MainWindow().avatarStopRequest = 0;
    if (viewer) viewer->abortRequest = 0;
    StopPlayClick();
  }
}

void TAvatarDialog::StopPlayClick() {
  // Makes the call harmless when nothing is playing, so the Stop button and the timer can both use
  // it freely.
  if (!Av_Playing(*vexa)) return;
  Av_Play_Stop(*vexa);
  Play_Stopped();
}

// The shared way out of playback, whether it ran to its end, was stopped or failed to start. It
// mirrors the setup in Play1Click; a state added there needs its counterpart here.
void TAvatarDialog::Play_Stopped() {
  TVexaBase& v = *vexa;
  // Goes first, so that no tick arrives while the controls are being restored.
  avTimer->SetEnabled(false);
  v.cursorLocked = 0;
  v.SetCursor_ScreenDefault();
  Av_State(v).showJoint = 1;
  v.Ui().avatarJointSwitch = 1;
  v.errorCount = 0;
  v.viewAbort = 0;
  Set_Playing_Controls(false);
  // Must follow Set_Playing_Controls, which has just enabled the locked controls without regard to
  // keys; this disables the current mode's controls again when the frame has no key.
  Show_Frame_State();
}

void TAvatarDialog::StartAvTimer() {
  // Resumes a playback that StopAvTimer paused and never starts a new one. The timer is tested
  // because it exists only once the Action tab is built.
  if (avTimer && Av_Playing(*vexa)) avTimer->SetEnabled(true);
}

void TAvatarDialog::StopAvTimer() {
  // Only the ticks stop; Av_Playing is left as it was, so StartAvTimer can go on from the same
  // frame.
  if (avTimer) avTimer->SetEnabled(false);
}

void TAvatarDialog::SetAllFrames() { Av_Set_All_Frames(*vexa); }

void TAvatarDialog::SetGhostFrame(int frame, int direction) { Av_Set_Ghost_Frame(*vexa, frame, direction); }

void TAvatarDialog::RotateJointChange(double delta, int rotate) {
  TVexaBase& v = *vexa;
  tag_DXF_LAYER* picked = Av_Area(v).pickLayer;
  const int id = v.Ui().scrollButtonId;
  // The drag buttons number their axes in a row: 5 to 7 for rotation and 20 to 22 for translation.
  // Subtracting the first id leaves 0, 1 or 2 for X, Y or Z, so id 21 is translation Y.
  Av_Rotate_Joint_Change(v, picked, rotate ? id - 5 : id - 20, delta, rotate != 0);
  Show_Frame_State();
}

void TAvatarDialog::StageChange(double delta) {
  const int id = vexa->Ui().scrollButtonId;
  // Ids 8 to 10 are the stage X, Y and Z buttons and become value indexes 0 to 2; a drag from
  // another button is ignored.
  if (id < 8 || id > 10) return;
  Av_Set_Stage_Value(*vexa, id - 8, delta, true);
  Show_Frame_State();
}

void TAvatarDialog::FacingChange(double delta) {
  const int id = vexa->Ui().scrollButtonId;
  // Ids 11 to 13 are the facing buttons and become axes 0 to 2.
  if (id < 11 || id > 13) return;
  Av_Set_Facing(*vexa, id - 11, delta, true);
  Show_Frame_State();
}

// Entering the Action tab: the pose of the current frame and its controls.
void TAvatarDialog::Enter_Action_Tab() {
  TVexaBase& v = *vexa;
  // Marks the tab as active. The rotate and translate drags, the zero buttons and PermanentJoints
  // all refuse to act while it is 0.
  Act_Anim().rotateJointsMode = 1;
  v.currentModel->avMode = kAvFrame;
  {
    TKeepValues kept;
    // Filling the list and checking the radios would otherwise fire their handlers and write to
    // the animation before the frame is loaded.
    kept.Set(inSetup, 1);
    Fill_Pin_Combo();
    actionMode = 0;
    Set_All_Radio_Buttons();
  }
  // Has to come before Show_Frame_State, which reads the working values that Leave_Action_Tab
  // cleared.
  Av_Frame_Refresh(v, true);
  Show_Frame_State();
}

// Leaving it: the working values go, the figure is shown unposed.
void TAvatarDialog::Leave_Action_Tab() {
  TVexaBase& v = *vexa;
  // Lets the method be called at any time: without a matching Enter_Action_Tab it changes nothing.
  if (!Act_Anim().rotateJointsMode) return;
  Act_Anim().rotateJointsMode = 0;
  Act_Anim().working.clear();
  for (tag_DXF_LAYER* l = v.currentModel->firstLayer; l; l = l->next) {
    // A shift by zero leaves both matrices with no turn and no move, which takes the pose off each
    // part.
    TGeometryPart::Init_Set_Matrix_Translate(l->layerMatrix, 0, 0, 0);
    TGeometryPart::Init_Set_Matrix_Translate(l->jointMatrix, 0, 0, 0);
  }
  v.View().aka_Init_FastProjections();
}
