/*
 * Edits the roaming cameras of the current model in a floating window built from a table of
 * controls. The design half works on buffers in the form: GetAll fills them from the core for the
 * camera picked in the design list, and SetAll sends them back as a whole and redraws. The camera
 * in use, the zoom lock and the movement steps bypass those buffers and go straight to the core.
 * The constructor wires the handlers and ends with Form_Setup, which picks the first camera and
 * records the design size that FormShow and FormResize rely on. OK and the close box both leave
 * through DoLeaveForm, which stores the window's place and raises a close request.
 */
#include "render/forms/cameras_dialog.h"

#include <cmath>
#include <algorithm>
#include <string>

#include "app/vexabase.h"
#include "io/forms/form_common.h"
#include "mainwindow/window_settings.h"
#include "model/mystring.h"
#include "render/render_part.h"
#include "ui/forms/context_help_button.h"
#include "ui/forms/form_fit.h"
#include "ui/form_registry.h"
#include "ui/forms/number_boxes.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"
#include "ui/wrappers.h"
#include "view/view_part.h"
#include "view/view_settings.h"

namespace {
// One index i runs through kDragIds, kDragTopics, kDragButtons, kStepEdits, kStepLabels and
// StepOf, so a movement added or reordered in one must change in all. Index 2, for example, joins
// id 101, topic 1802, Turn_Right_Left and Move_Turn_Step.
constexpr int kDragIds[5] = {99, 100, 101, 102, 103};
constexpr int kDragTopics[5] = {1800, 1801, 1802, 1803, 1804};
const char* const kDragButtons[5] = {"Move_Ahead_Back", "Move_Right_Left", "Turn_Right_Left", "Move_Up_Down",
                                     "Look_Up_Down"};
const char* const kStepEdits[5] = {"Move_AheadBack_Step", "Move_RightLeft_Step", "Move_Turn_Step", "Move_UpDown_Step",
                                   "Move_Look_UpDown_Step"};
const char* const kStepLabels[5] = {"the ahead and back step", "the right and left step", "the turn step",
                                    "the up and down step", "the look up and down step"};
const char* const kAxes = "XYZ";
// The position in this table is the value stored in roamingZoomLock: 0 none, 1 in, 2 out, 3 both.
const char* const kZoomLock[4] = {"Zoom_Lock_None", "Zoom_Lock_In", "Zoom_Lock_Out", "Zoom_Lock_Both"};

// The array is local, but its entries point into the core's settings, so the returned pointer
// stays good after the return and writing through it changes the setting itself. i must be 0 to 4.
double* StepOf(TVexaBase* core, int i) {
  double* steps[5] = {&core->set.view.moveAheadBackStep, &core->set.view.moveRightLeftStep, &core->set.view.moveTurnStep,
                      &core->set.view.moveUpDownStep, &core->set.view.moveLookUpDownStep};
  return steps[i];
}

// Builds a control name from a group and an axis: "Roaming_Eye" and 1 give "Roaming_Eye_Y". It
// serves the check boxes as well as the edits, so the names in the control table must keep this
// pattern. axis must be 0 to 2.
std::string Edit(const char* group, int axis) { return std::string(group) + "_" + kAxes[axis]; }
}  // namespace

std::string TCamerasDialog::Number(double v) const {
  return vexa->FormatShowFloat(vexa->set.look.dropZerosDisplay, vexa->set.view.roamingDecimals, v).c_str();
}

// The form is owned by Application, which under VCL ownership frees it at shutdown if it still
// exists. The int argument is ignored.
IVexaForm* Make_Cameras_Form(int) { return new TCamerasDialog(Application); }

TCamerasDialog::TCamerasDialog(TComponent* owner) : TVexaDialog(owner) {
  SetCaption("Cameras");
  SetBounds(100, 60, 419, 900);
  // A close box and Alt+F4 leave the window as OK does.
  SetBorderIcons(biSystemMenu);
  SetFormStyle(fsStayOnTop);
  // The panel is 845 high, so once the window is made smaller the lower controls, OK among them,
  // are reached by scrolling.
  SetAutoScroll(true);
  // A row holds kind, name, caption, hint, parent, then left, top, width and height. Parents are
  // given by name and stand before their children. Handlers, the help table and Edit() look
  // controls up by these names, so a renamed row must be renamed there too.
  BuildControls(this, {
      {ckPanel, "Panel1", "", "", "", 8, 8, 385, 845},
      {ckLabel, "Label62", "Total Cameras", "", "Panel1", 8, 10, 80, 16},
      {ckEdit, "Total_Cameras", "", "", "Panel1", 92, 8, 40, 21},
      {ckButton, "Add_Camera", "Add Camera", "", "Panel1", 140, 6, 100, 25},
      {ckButton, "Free_Roaming_Cameras", "Free Cameras", "", "Panel1", 248, 6, 100, 25},
      {ckGroupBox, "DesignGroup", "Camera Design", "", "Panel1", 8, 40, 369, 400},
      {ckGroupBox, "DesignCameraGroup", "Camera", "", "DesignGroup", 8, 18, 80, 150},
      {ckListBox, "Design_CameraID_List", "", "", "DesignCameraGroup", 6, 18, 68, 96},
      {ckEdit, "Design_CameraID", "", "", "DesignCameraGroup", 6, 120, 68, 21},
      {ckButton, "Get_All_Design_Parameters", "Get All", "", "DesignGroup", 96, 24, 80, 25},
      {ckButton, "Set_All_Design_Parameters", "Set All", "", "DesignGroup", 184, 24, 80, 25},
      {ckGroupBox, "FromMeasureGroup", "From Measure", "", "DesignGroup", 96, 56, 168, 56},
      {ckButton, "ViewFromV1ToV2", "View V1 To V2", "", "FromMeasureGroup", 6, 20, 76, 25},
      {ckButton, "ViewFromV2ToV1", "View V2 To V1", "", "FromMeasureGroup", 86, 20, 76, 25},
      {ckGroupBox, "FovGroup", "Field of View", "", "DesignGroup", 272, 56, 88, 56},
      {ckEdit, "FOV", "", "", "FovGroup", 8, 22, 72, 21},
      {ckGroupBox, "RoamingGroup", "Roaming Parameters", "", "DesignGroup", 8, 174, 352, 130},
      {ckLabel, "Label57", "Eye", "", "RoamingGroup", 8, 22, 44, 16},
      {ckLabel, "Label58", "Center", "", "RoamingGroup", 8, 48, 44, 16},
      {ckLabel, "Label59", "Up", "", "RoamingGroup", 8, 74, 44, 16},
      {ckEdit, "Roaming_Eye_X", "", "", "RoamingGroup", 56, 20, 90, 21},
      {ckEdit, "Roaming_Eye_Y", "", "", "RoamingGroup", 150, 20, 90, 21},
      {ckEdit, "Roaming_Eye_Z", "", "", "RoamingGroup", 244, 20, 90, 21},
      {ckEdit, "Roaming_Center_X", "", "", "RoamingGroup", 56, 46, 90, 21},
      {ckEdit, "Roaming_Center_Y", "", "", "RoamingGroup", 150, 46, 90, 21},
      {ckEdit, "Roaming_Center_Z", "", "", "RoamingGroup", 244, 46, 90, 21},
      {ckEdit, "Roaming_Up_X", "", "", "RoamingGroup", 56, 72, 90, 21},
      {ckEdit, "Roaming_Up_Y", "", "", "RoamingGroup", 150, 72, 90, 21},
      {ckEdit, "Roaming_Up_Z", "", "", "RoamingGroup", 244, 72, 90, 21},
      {ckButton, "Roaming_Get", "Get", "", "RoamingGroup", 8, 100, 44, 25},
      {ckCheckBox, "Roaming_As_Displayed", "As Displayed", "", "RoamingGroup", 56, 104, 96, 17},
      {ckButton, "Roaming_Get_From", "Get From", "", "RoamingGroup", 156, 100, 64, 25},
      {ckEdit, "Get_From_CameraID", "", "", "RoamingGroup", 224, 102, 30, 21},
      {ckButton, "Roaming_Up_Default", "Up - Set Default", "", "RoamingGroup", 258, 100, 90, 25},
      {ckGroupBox, "AxisGroup", "Axis Parameters", "", "DesignGroup", 8, 308, 352, 88},
      {ckLabel, "Label38", "From", "", "AxisGroup", 196, 14, 40, 16},
      {ckLabel, "Label41", "To", "", "AxisGroup", 276, 14, 40, 16},
      {ckCheckBox, "Axis_Lock_X", "Lock X", "", "AxisGroup", 8, 32, 70, 17},
      {ckCheckBox, "Axis_Lock_Y", "Lock Y", "", "AxisGroup", 8, 50, 70, 17},
      {ckCheckBox, "Axis_Lock_Z", "Lock Z", "", "AxisGroup", 8, 68, 70, 17},
      {ckCheckBox, "Axis_Constrain_X", "Constrain X", "", "AxisGroup", 90, 32, 96, 17},
      {ckCheckBox, "Axis_Constrain_Y", "Constrain Y", "", "AxisGroup", 90, 50, 96, 17},
      {ckCheckBox, "Axis_Constrain_Z", "Constrain Z", "", "AxisGroup", 90, 68, 96, 17},
      {ckEdit, "Constrain_From_X", "", "", "AxisGroup", 196, 30, 72, 18},
      {ckEdit, "Constrain_From_Y", "", "", "AxisGroup", 196, 48, 72, 18},
      {ckEdit, "Constrain_From_Z", "", "", "AxisGroup", 196, 66, 72, 18},
      {ckEdit, "Constrain_To_X", "", "", "AxisGroup", 276, 30, 72, 18},
      {ckEdit, "Constrain_To_Y", "", "", "AxisGroup", 276, 48, 72, 18},
      {ckEdit, "Constrain_To_Z", "", "", "AxisGroup", 276, 66, 72, 18},
      {ckGroupBox, "ActiveGroup", "Camera In Use", "", "Panel1", 8, 446, 369, 170},
      {ckGroupBox, "ActiveCameraGroup", "Camera", "", "ActiveGroup", 8, 18, 80, 146},
      {ckListBox, "Active_CameraID_List", "", "", "ActiveCameraGroup", 6, 18, 68, 94},
      {ckEdit, "Active_CameraID", "", "", "ActiveCameraGroup", 6, 118, 68, 21},
      {ckGroupBox, "ZoomLockGroup", "Zoom Lock", "", "ActiveGroup", 96, 18, 120, 100},
      {ckRadioButton, "Zoom_Lock_None", "None", "", "ZoomLockGroup", 8, 18, 100, 17},
      {ckRadioButton, "Zoom_Lock_In", "In", "", "ZoomLockGroup", 8, 38, 100, 17},
      {ckRadioButton, "Zoom_Lock_Out", "Out", "", "ZoomLockGroup", 8, 58, 100, 17},
      {ckRadioButton, "Zoom_Lock_Both", "Both", "", "ZoomLockGroup", 8, 78, 100, 17},
      {ckGroupBox, "MoveGroup", "Move Roaming Camera", "", "Panel1", 8, 622, 369, 170},
      {ckEdit, "Move_AheadBack_Step", "", "", "MoveGroup", 8, 22, 80, 21},
      {ckEdit, "Move_RightLeft_Step", "", "", "MoveGroup", 8, 50, 80, 21},
      {ckEdit, "Move_Turn_Step", "", "", "MoveGroup", 8, 78, 80, 21},
      {ckEdit, "Move_UpDown_Step", "", "", "MoveGroup", 8, 106, 80, 21},
      {ckEdit, "Move_Look_UpDown_Step", "", "", "MoveGroup", 8, 134, 80, 21},
      {ckSpeedButton, "Move_Ahead_Back", "<- Back || Ahead ->", "", "MoveGroup", 96, 20, 200, 25},
      {ckSpeedButton, "Move_Right_Left", "<- Left || Right ->", "", "MoveGroup", 96, 48, 200, 25},
      {ckSpeedButton, "Turn_Right_Left", "<- L - Turn - R ->", "", "MoveGroup", 96, 76, 200, 25},
      {ckSpeedButton, "Move_Up_Down", "<-Down ||  Up ->", "", "MoveGroup", 96, 104, 200, 25},
      {ckSpeedButton, "Look_Up_Down", "<- D - Look - U ->", "", "MoveGroup", 96, 132, 200, 25},
      {ckSpeedButton, "OK", "", "Accept all changes and close this dialog box", "Panel1", 8, 800, 40, 36},
      {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "Panel1", 337, 800, 40, 36},
      {ckSpeedButton, "Help", "", "", "Panel1", 290, 800, 40, 36},
  });
  Find<TEdit>("Total_Cameras")->SetReadOnly(true);
  Find<TSpeedButton>("Help")->SetVisible(false);
  // A non-zero group index makes a speed button stay down when pressed, and AllowAllUp lets a
  // second press release it, so the button works as an on/off switch.
  Find<TSpeedButton>("ContextHelp")->SetGroupIndex(1);
  Find<TSpeedButton>("ContextHelp")->SetAllowAllUp(true);
  TVexaBase* core = vexa;

  // Every button first answers help mode with its topic, then does nothing in customise mode.
  auto button = [this, core](const char* name, int topic, std::function<void()> action) {
    // The lambda outlives this constructor, so it takes topic and action by value; a reference to
    // either would dangle by the time of a click.
    Find<TControl>(name)->OnClick = [this, core, topic, action](TObject*) {
      if (core->helpMode) return DoContextSensitiveHelp(topic);
      if (core->customiseMode) return;
      action();
    };
  };
  // Adding changes the number of cameras, so the total and both lists are rebuilt together;
  // otherwise they would offer different indices.
  button("Add_Camera", 1781, [this, core] {
    core->View().Add_Roaming_Cameras(1);
    Display_Total_Cameras();
    Set_DesignCameraID_List();
    Set_ActiveCameraID_List();
  });
  // The list rebuilds also pull an index that no longer exists back to 0, so neither list is left
  // pointing past the end.
  button("Free_Roaming_Cameras", 1782, [this, core] {
    core->View().Free_All_Roaming_Cameras();
    Display_Total_Cameras();
    Set_DesignCameraID_List();
    Set_ActiveCameraID_List();
  });
  button("Get_All_Design_Parameters", 1785, [this] { GetAll(); });
  // Text typed but not yet entered is taken into the buffers first. If a box is refused nothing is
  // sent, so the camera does not get the buffers without the value just typed.
  button("Set_All_Design_Parameters", 1786, [this] {
    if (Take_Changed_Boxes(this)) SetAll();
  });
  // Fills the eye and centre buffers from the two measured points and leaves the camera itself
  // alone until Set All. With V1 at (0,0,5) and V2 at (0,0,0), V1 to V2 gives eye (0,0,5), centre
  // (0,0,0) and up (0,1,0); the other direction swaps eye and centre.
  auto fromMeasure = [this, core](bool v1ToV2) {
    const tag_MESH_LOCATION& loc = core->currentModel->meshLocation;
    // Both points must lie on the model; otherwise the buffers stay as they are.
    if (loc.slots[kSlotV1].state != kLocationOnModel || loc.slots[kSlotV2].state != kLocationOnModel) return;
    // An observer point that is switched on and lies on the model stands in for V1 in both
    // directions, as the eye in one and the centre in the other.
    const double* v1 = loc.useObserver && loc.observerState == kLocationOnModel ? loc.observerPoint
                                                                               : loc.slots[kSlotV1].point;
    const double* v2 = loc.slots[kSlotV2].point;
    for (int k = 0; k < 3; ++k) {
      designEye[k] = v1ToV2 ? v1[k] : v2[k];
      designCenter[k] = v1ToV2 ? v2[k] : v1[k];
      designUp[k] = k == 1 ? 1 : 0;
    }
    Display_Design_Roaming_Parameters();
  };
  button("ViewFromV1ToV2", 1787, [fromMeasure] { fromMeasure(true); });
  button("ViewFromV2ToV1", 1788, [fromMeasure] { fromMeasure(false); });
  // Reads only the eye, centre and up of the design camera, so locks and field of view in the
  // buffers keep their edits. The As Displayed choice goes along with the request.
  button("Roaming_Get", 1793, [this, core] {
    Get_Design_Roaming_Data(designCameraIndex, asDisplayed);
    Display_Design_Roaming_Parameters();
  });
  button("Roaming_Get_From", 1794, [this, core] {
    // Any camera of the list.
    const int count = core->currentModel->roamingCameras.GetCount();
    // The limit is declared again at the press because the number of cameras changes while the
    // window is open. With 4 cameras the range is 0 to 3; std::max keeps the upper end at 0 when
    // there are none.
    Number_Box_Taken_By(this, "Get_From_CameraID", "the camera to get from", Whole_From(0, std::max(count - 1, 0)),
                        "Roaming_Get_From");
    TTypedBoxes typed(this);
    const int camera = typed.Whole("Get_From_CameraID");
    // The number is read first and judged here, so a refused entry changes neither getFromCameraId
    // nor the buffers.
    if (typed.Refused()) return;
    getFromCameraId = camera;
    // The values come from another camera, but designCameraIndex is untouched, so a later Set All
    // copies them onto the design camera.
    Get_Design_Roaming_Data(getFromCameraId, asDisplayed);
    Display_Design_Roaming_Parameters();
  });
  button("Roaming_Up_Default", 1795, [this] {
    designUp[0] = 0, designUp[1] = 1, designUp[2] = 0;
    Display_Design_Roaming_Parameters();
  });
  Find<TCheckBox>("Roaming_As_Displayed")->OnClick = [this](TObject*) {
    asDisplayed = Find<TCheckBox>("Roaming_As_Displayed")->Checked() ? 1 : 0;
  };
  // These ticks change only the buffers. They reach the camera with Set All, or as soon as a
  // design value is typed, since that also sends all the buffers.
  for (int a = 0; a < 3; ++a) {
    Find<TCheckBox>(Edit("Axis_Lock", a))->OnClick = [this, a](TObject*) {
      axisLock[a] = Find<TCheckBox>(Edit("Axis_Lock", a))->Checked() ? 1 : 0;
    };
    Find<TCheckBox>(Edit("Axis_Constrain", a))->OnClick = [this, a](TObject*) {
      axisConstrain[a] = Find<TCheckBox>(Edit("Axis_Constrain", a))->Checked() ? 1 : 0;
    };
  }
  for (int z = 0; z < 4; ++z)
    Find<TRadioButton>(kZoomLock[z])->OnClick = [core, z](TObject*) {
      // Written straight to the settings, so it takes effect without Set All and does not belong
      // to the design camera.
      if (!core->helpMode) core->set.view.roamingZoomLock = z;
    };
  Find<TListBox>("Design_CameraID_List")->OnClick = [this, core](TObject*) {
    if (core->helpMode) return;
    designCameraIndex = Find<TListBox>("Design_CameraID_List")->ItemIndex();
    Find<TEdit>("Design_CameraID")->SetText(std::to_string(designCameraIndex).c_str());
    // Loads the newly picked camera at once, so that Set All does not write the previous camera's
    // values onto it. Ticks not yet set are given up here.
    GetAll();
  };
  Find<TListBox>("Active_CameraID_List")->OnClick = [this, core](TObject*) {
    if (core->helpMode) return;
    activeCameraIndex = Find<TListBox>("Active_CameraID_List")->ItemIndex();
    Find<TEdit>("Active_CameraID")->SetText(std::to_string(activeCameraIndex).c_str());
    // Picking a row here switches the view's camera immediately; the design buffers are not
    // involved.
    core->View().Switch_OGL_Camera(activeCameraIndex);
  };
  // A design value typed is set on its camera on Return, when left changed
  // and at OK, as Set All sets them; a step typed is the step.
  Declare_Design_Boxes();
  // Both boxes only mirror the selection of their lists, so the index can be changed in one place
  // only.
  for (const char* shown : {"Design_CameraID", "Active_CameraID"}) Find<TEdit>(shown)->SetReadOnly(true);
  // Only the lower bound is fixed here; the upper one depends on the camera count and is set when
  // Get From is pressed.
  Number_Box_Taken_By(this, "Get_From_CameraID", "the camera to get from", Whole_At_Least(0), "Roaming_Get_From");
  for (int i = 0; i < 5; ++i) {
    // The step is stored first and then shown again from the setting, so the box ends up with the
    // formatted number rather than the typed text.
    Acting_Number_Box(this, kStepEdits[i], kStepLabels[i], Number_Above(0), [this, i](double step) {
      *StepOf(vexa, i) = step;
      Display_Step(i);
    });
    TSpeedButton* b = Find<TSpeedButton>(kDragButtons[i]);
    // The movement itself is driven by mouse down, move and up; the click matters only in help
    // mode.
    b->OnClick = [this, core, i](TObject*) {
      if (core->helpMode) DoContextSensitiveHelp(kDragTopics[i]);
    };
    b->OnMouseDown = [this, core, b, i](TObject*, TMouseButton button, TShiftState, int, int) {
      if (core->helpMode || button != mbLeft || core->customiseMode) return;
      // Takes a step that was typed but not entered before the drag begins, so that the drag
      // already uses it.
      Take_Changed_Boxes(this, false);
      SetSpecialButton(b, kDragIds[i]);
    };
    // Mouse moves also arrive when the pointer merely passes over the button. The id test lets
    // through only the button whose press started the drag.
    b->OnMouseMove = [core, i](TObject*, TShiftState, int, int) {
      if (!core->helpMode && core->Ui().scrollButtonId == kDragIds[i]) core->Ui().Do_ScrollButton_Move();
    };
    b->OnMouseUp = [core, i](TObject*, TMouseButton, TShiftState, int, int) {
      if (!core->helpMode && core->Ui().scrollButtonId == kDragIds[i]) core->Ui().Do_ScrollButton_Stop();
    };
  }
  Find<TSpeedButton>("OK")->OnClick = [this, core](TObject*) {
    if (core->helpMode) return DoContextSensitiveHelp(kTopicOk);
    // A refused box keeps the window open, so the user can correct the value.
    if (!core->customiseMode && Take_Changed_Boxes(this)) DoLeaveForm();
  };
  Find<TSpeedButton>("Help")->OnClick = [this, core](TObject*) {
    if (core->helpMode) DoContextSensitiveHelp(kTopicHelp);
  };
  Wire_Context_Help(this, *core, [this] { Set_All_Radio_Buttons(); });
  // Escape goes through OK and so keeps the changes; there is no cancelling way out.
  Escape_Presses(this, Find<TSpeedButton>("OK"));
  OnShow = [this](TObject*) { FormShow(); };
  OnResize = [this](TObject*) { FormResize(); };
  OnExitSizeMove = [this](TObject*) { WMExitSizeMove(); };
  // A close offered by the window manager leaves the window as OK does, so
  // that the command can open it again.
  OnClose = [this](TObject*, TCloseAction& action) {
    // Hiding keeps the form object alive, so DoLeaveForm can still read its place and size. Unlike
    // OK, this path ignores whether the boxes were accepted, so a wrong entry cannot hold the
    // window open.
    action = caHide;
    Take_Changed_Boxes(this, false);
    DoLeaveForm();
  };
  // Must stay last: it looks up and fills the controls created above.
  Form_Setup();
}

void TCamerasDialog::Form_Setup() {
  TVexaBase* core = vexa;
  // 0 matches none of kDragIds, so no button counts as being dragged.
  core->Ui().scrollButtonId = 0;
  designCameraIndex = activeCameraIndex = getFromCameraId = asDisplayed = 0;
  // A model with a single camera is given one more, and the design starts on index 1: count 1
  // becomes 2 and designCameraIndex becomes 1. With no cameras nothing is added and the index
  // stays 0.
  if (core->currentModel->roamingCameras.GetCount() == 1) core->View().Add_Roaming_Cameras(1);
  if (core->currentModel->roamingCameras.GetCount() > 1) designCameraIndex = 1;
  Display_Total_Cameras();
  // The lists come before GetAll because they bring the indices into range, and GetAll reads with
  // designCameraIndex.
  Set_DesignCameraID_List();
  Set_ActiveCameraID_List();
  GetAll();
  Find<TCheckBox>("Roaming_As_Displayed")->SetChecked(false);
  Find<TEdit>("Get_From_CameraID")->SetText("0");
  const int z = core->set.view.roamingZoomLock;
  // Values 0 to 2 select their own button, and anything else selects Both: 3 does, and so would -1
  // or 7. This keeps the table index in range whatever the stored setting holds.
  Find<TRadioButton>(kZoomLock[z >= 0 && z <= 2 ? z : 3])->SetChecked(true);
  for (int i = 0; i < 5; ++i) Display_Step(i);
  AssignFont();
  SetButtonLook();
  // Taken after the font and button look are applied. FormShow and FormResize use this size as the
  // upper limit, so it must be known before the window is shown.
  designHeight = Height();
  designWidth = Width();
}

void TCamerasDialog::Display_Total_Cameras() {
  Find<TEdit>("Total_Cameras")->SetText(std::to_string(vexa->currentModel->roamingCameras.GetCount()).c_str());
}

// Rebuilds the rows as 0 to n-1 and keeps the selection where it can. If camera 3 was selected and
// only 2 cameras remain, the selection falls back to 0. BeginUpdate and EndUpdate hold back
// repainting while the rows change.
void TCamerasDialog::Set_DesignCameraID_List() {
  TListBox* list = Find<TListBox>("Design_CameraID_List");
  const int n = vexa->currentModel->roamingCameras.GetCount();
  list->Items()->BeginUpdate();
  list->Clear();
  for (int i = 0; i < n; ++i) list->Items()->Add(std::to_string(i).c_str());
  list->Items()->EndUpdate();
  if (designCameraIndex >= n) designCameraIndex = 0;
  list->SetItemIndex(designCameraIndex);
  Find<TEdit>("Design_CameraID")->SetText(std::to_string(designCameraIndex).c_str());
}

void TCamerasDialog::Set_ActiveCameraID_List() {
  TListBox* list = Find<TListBox>("Active_CameraID_List");
  const tag_OBJECT_DATA* m = vexa->currentModel;
  const int n = m->roamingCameras.GetCount();
  list->Items()->BeginUpdate();
  list->Clear();
  for (int i = 0; i < n; ++i) {
    list->Items()->Add(std::to_string(i).c_str());
    // The row in use is found by comparing pointers with the model's current camera, so the list
    // follows a switch made elsewhere. If no row matches, the earlier index is kept, subject to
    // the range check below.
    if (m->roamingCameras.GetItem(i) == m->currentCamera) activeCameraIndex = i;
  }
  list->Items()->EndUpdate();
  if (activeCameraIndex >= n) activeCameraIndex = 0;
  list->SetItemIndex(activeCameraIndex);
  Find<TEdit>("Active_CameraID")->SetText(std::to_string(activeCameraIndex).c_str());
}

// Shows the buffers, not the camera. In constrainRange the first index is the axis and the second
// is 0 for from, 1 for to.
void TCamerasDialog::Display_Design_Axis_Lock_Parameters() {
  for (int a = 0; a < 3; ++a) {
    Find<TCheckBox>(Edit("Axis_Lock", a))->SetChecked(axisLock[a] != 0);
    Find<TCheckBox>(Edit("Axis_Constrain", a))->SetChecked(axisConstrain[a] != 0);
    Find<TEdit>(Edit("Constrain_From", a))->SetText(Number(constrainRange[a][0]).c_str());
    Find<TEdit>(Edit("Constrain_To", a))->SetText(Number(constrainRange[a][1]).c_str());
  }
}

void TCamerasDialog::Display_Design_FOV() { Find<TEdit>("FOV")->SetText(Number(designFov).c_str()); }

// Fills the design eye, centre and up from camera n; left as they were when
// the core refuses.
void TCamerasDialog::Get_Design_Roaming_Data(int camera, int shown) {
  // The core writes into locals, and the buffers are touched only after it has agreed, so a
  // refusal cannot leave them half filled.
  tag_POYNT eye{}, centre{}, up{};
  if (!vexa->View().Get_Roaming_Data(camera, &eye, &centre, &up, shown)) return;
  const tag_POYNT* from[3] = {&eye, &centre, &up};
  double* to[3] = {designEye, designCenter, designUp};
  for (int i = 0; i < 3; ++i) to[i][0] = from[i]->x, to[i][1] = from[i]->y, to[i][2] = from[i]->z;
}

// The boxes get rounded text while the buffers keep the full value. SetAll sends the buffers, so
// showing a value does not cost it any precision.
void TCamerasDialog::Display_Design_Roaming_Parameters() {
  for (int a = 0; a < 3; ++a) {
    Find<TEdit>(Edit("Roaming_Eye", a))->SetText(Number(designEye[a]).c_str());
    Find<TEdit>(Edit("Roaming_Center", a))->SetText(Number(designCenter[a]).c_str());
    Find<TEdit>(Edit("Roaming_Up", a))->SetText(Number(designUp[a]).c_str());
  }
}

void TCamerasDialog::Set_Design_Roaming_Parameters() {
  TVexaBase* core = vexa;
  tag_OBJECT_DATA* m = core->currentModel;
  // Besides a valid index, the model must have something loaded (firstDXF); otherwise the camera
  // is left alone.
  if (designCameraIndex < 0 || designCameraIndex >= m->roamingCameras.GetCount() || !m->firstDXF) return;
  auto* camera = static_cast<tag_VIEW_CAMERA*>(m->roamingCameras.GetItem(designCameraIndex));
  if (!camera) return;
  core->View().Set_Roaming_Data(camera, tag_POYNT{designEye[0], designEye[1], designEye[2]},
                         tag_POYNT{designCenter[0], designCenter[1], designCenter[2]},
                         tag_POYNT{designUp[0], designUp[1], designUp[2]});
}

// The core takes the lock one axis at a time, with its from and to limits. The index is checked
// here because it is handed on as a number, not as a camera pointer.
void TCamerasDialog::Set_Design_Axis_Lock_Parameters() {
  if (designCameraIndex < 0 || designCameraIndex >= vexa->currentModel->roamingCameras.GetCount()) return;
  for (int a = 0; a < 3; ++a)
    vexa->View().Set_Rotation_Lock(designCameraIndex, a, axisLock[a], axisConstrain[a], constrainRange[a][0],
                            constrainRange[a][1]);
}

void TCamerasDialog::Set_Design_FOV() {
  vexa->View().Set_Roaming_FieldOfView(designCameraIndex, designFov);
}

void TCamerasDialog::GetAll() {
  TVexaBase* core = vexa;
  for (int a = 0; a < 3; ++a)
    core->View().Get_Rotation_Lock(designCameraIndex, a, &axisLock[a], &axisConstrain[a], &constrainRange[a][0],
                            &constrainRange[a][1]);
  Display_Design_Axis_Lock_Parameters();
  core->View().Get_Roaming_FieldOfView(designCameraIndex, &designFov);
  Display_Design_FOV();
  // Passes 0, so a full read ignores the As Displayed box; only the two Get buttons of the roaming
  // group honour it.
  Get_Design_Roaming_Data(designCameraIndex, 0);
  Display_Design_Roaming_Parameters();
}

// Sends all three groups even when one value changed, then redraws once, so the picture shows the
// complete new camera and no state in between.
void TCamerasDialog::SetAll() {
  Set_Design_Roaming_Parameters();
  Set_Design_Axis_Lock_Parameters();
  Set_Design_FOV();
  RenderScene();
}

void TCamerasDialog::RenderScene() {
  TVexaBase* core = vexa;
  const tag_OBJECT_DATA* m = core->currentModel;
  // Drawing needs a model with content, its OpenGL view shown and open, and demActive other than
  // 2. When one of these fails the values are still set, just not drawn.
  if (!m || !m->openGLViewShown || !m->firstDXF || !m->viewOpen || m->demActive == 2) return;
  core->Render().MainForm_OGL_RenderScene();
  core->Display_Camera_Settings();
}

void TCamerasDialog::Display_Step(int i) { Find<TEdit>(kStepEdits[i])->SetText(Number(*StepOf(vexa, i)).c_str()); }

void TCamerasDialog::Declare_Design_Boxes() {
  // The design values of one camera, in the buffers Set All sets from.
  struct TDesign {
    const char* group;
    const char* label;
    double* values;
    int stride;
  };
  const TDesign groups[5] = {{"Roaming_Eye", "the eye ", designEye, 1},
                             {"Roaming_Center", "the centre ", designCenter, 1},
                             {"Roaming_Up", "the up vector ", designUp, 1},
                             {"Constrain_From", "the constrain from ", &constrainRange[0][0], 2},
                             {"Constrain_To", "the constrain to ", &constrainRange[0][1], 2}};
  for (const TDesign& g : groups)
    for (int a = 0; a < 3; ++a) {
      // Steps through the buffer by axis. The eye, centre and up arrays use stride 1;
      // constrainRange holds from/to pairs, so its stride is 2. Constrain_To for Z starts at
      // [0][1] and moves 2 * 2 places to [2][1]. A change to the array's shape must change the
      // stride.
      double* value = g.values + a * g.stride;
      // The handler keeps only the pointer into the form's own buffer, because groups is gone once
      // this method returns. The label for axis 0 of the first group reads "the eye X".
      Acting_Number_Box(this, Edit(g.group, a).c_str(), (g.label + std::string(1, kAxes[a])).c_str(), Any_Number(),
                        [this, value](double v) {
                          *value = v;
                          SetAll();
                        });
    }
  Acting_Number_Box(this, "FOV", "the field of view", Number_From(0.1, 179), [this](double fov) {
    designFov = fov;
    SetAll();
  });
}

// Place and size are saved while the window still has them, then it is hidden and detached.
// FormShow reads the saved values at the next opening.
void TCamerasDialog::DoLeaveForm() {
  TVexaBase* core = vexa;
  core->set.win.camerasDlgLeft = Left();
  core->set.win.camerasDlgTop = Top();
  core->set.win.camerasDlgHeight = Height();
  core->set.win.camerasDlgWidth = Width();
  Hide();
  SetParent(nullptr);
  // Only a request is raised. The form does not delete itself here, since this runs inside its own
  // button or close handler.
  core->Render().camerasDlgCloseRequest = 1;
}

void TCamerasDialog::AssignFont() {
  TVexaBase* core = vexa;
  // Either font may be absent, in which case the controls keep the one they have.
  if (core->dialogFont) Font()->SetName(core->dialogFont->name);
  if (core->accentFont)
    for (const char* name : kDragButtons) Find<TSpeedButton>(name)->Font()->SetName(core->accentFont->name);
}

void TCamerasDialog::SetButtonLook() {
  // The setting asks for edges and the property for flatness, hence the negation.
  for (const char* name : {"OK", "Help", "ContextHelp"}) Find<TSpeedButton>(name)->SetFlat(!vexa->set.look.imageButtonEdges);
}

void TCamerasDialog::DoContextSensitiveHelp(int topic) {
  if (!vexa->helpMode) return;
  vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
  Set_All_Radio_Buttons();
}

// Finds the control by its window handle and returns its topic, or -1 for a window not in the
// table. The window of Roaming_Eye_Y gives 1790. Speed buttons are missing because in VCL they
// have no window of their own; they answer help from their click handlers.
int TCamerasDialog::ContextSensitiveHelp(int message, HWND window) {
  static const struct {
    const char* control;
    int topic;
  } kTopics[] = {
      {"Total_Cameras", 1780},         {"Add_Camera", 1781},         {"Free_Roaming_Cameras", 1782},
      {"Design_CameraID_List", 1783},  {"Design_CameraID", 1784},    {"Get_All_Design_Parameters", 1785},
      {"Set_All_Design_Parameters", 1786}, {"ViewFromV1ToV2", 1787}, {"ViewFromV2ToV1", 1788},
      {"FOV", 1789},                   {"Roaming_Eye_X", 1790},      {"Roaming_Eye_Y", 1790},
      {"Roaming_Eye_Z", 1790},         {"Roaming_Center_X", 1791},   {"Roaming_Center_Y", 1791},
      {"Roaming_Center_Z", 1791},      {"Roaming_Up_X", 1792},       {"Roaming_Up_Y", 1792},
      {"Roaming_Up_Z", 1792},          {"Roaming_As_Displayed", 1793}, {"Roaming_Get", 1793},
      {"Get_From_CameraID", 1794},     {"Roaming_Get_From", 1794},   {"Roaming_Up_Default", 1795},
      {"Axis_Lock_X", 1796},           {"Axis_Lock_Y", 1796},        {"Axis_Lock_Z", 1796},
      {"Axis_Constrain_X", 1796},      {"Axis_Constrain_Y", 1796},   {"Axis_Constrain_Z", 1796},
      {"Constrain_From_X", 1796},      {"Constrain_From_Y", 1796},   {"Constrain_From_Z", 1796},
      {"Constrain_To_X", 1796},        {"Constrain_To_Y", 1796},     {"Constrain_To_Z", 1796},
      {"Zoom_Lock_None", 1796},        {"Zoom_Lock_In", 1796},       {"Zoom_Lock_Out", 1796},
      {"Zoom_Lock_Both", 1796},        {"Active_CameraID_List", 1797}, {"Active_CameraID", 1798},
      {"Move_AheadBack_Step", 1800},   {"Move_RightLeft_Step", 1801}, {"Move_Turn_Step", 1802},
      {"Move_UpDown_Step", 1803},      {"Move_Look_UpDown_Step", 1804}};
  for (const auto& t : kTopics) {
    const TWinControl* c = Find<TWinControl>(t.control);
    if (!c || c->Handle() != window) continue;
    // The topic is opened only on release of the left button and outside customise mode; for other
    // messages the caller still gets the number.
    if (t.topic > 0 && !vexa->customiseMode && message == WM_LBUTTONUP) DoContextSensitiveHelp(t.topic);
    return t.topic;
  }
  return -1;
}

// The stored id is what the move and release handlers compare with, so they ignore the button
// until this has run.
void TCamerasDialog::SetSpecialButton(TSpeedButton* button, int id) {
  vexa->Ui().ScrollButton_Capture(button, 0);
  vexa->Ui().scrollButtonId = id;
}

void TCamerasDialog::FormShow() {
  TVexaBase* core = vexa;
  // The saved place is corrected only on the first show, and only for the primary monitor, since
  // on other monitors negative coordinates can be valid. With a screen 1920 wide and a form 419
  // wide, a saved left of 1700 or of -5 becomes 1501; a top out of range becomes 0.
  if (core->dialogFirstShow[2]) {
    if (core->set.win.camerasDlg_PrimaryMonitor) {
      if (core->set.win.camerasDlgLeft < 0 || core->set.win.camerasDlgLeft > core->screenWidth - Width())
        core->set.win.camerasDlgLeft = core->screenWidth - Width();
      if (core->set.win.camerasDlgTop < 0 || core->set.win.camerasDlgTop > core->screenHeight - Height()) core->set.win.camerasDlgTop = 0;
      if (core->set.win.camerasDlgHeight < 1) core->set.win.camerasDlgHeight = designHeight;
      if (core->set.win.camerasDlgWidth < 1) core->set.win.camerasDlgWidth = designWidth;
    }
    core->dialogFirstShow[2] = 0;
  }
  // The form is moved first, so that the monitor data read next belongs to the monitor it will
  // really appear on.
  SetBounds(core->set.win.camerasDlgLeft, core->set.win.camerasDlgTop, Width(), Height());
  if (core->Get_Monitor_Data(Handle(), &monitorData)) core->dialogPlace[2] = monitorData.primary;
  Fit_Form_To_Monitor(*core, this, designHeight, designWidth, true, TFitTaken::kOnShow);
  // A saved height can only shrink the fitted form. With a design height of 900, a saved 600 is
  // applied, while 0 or 1000 is ignored. The width follows the same rule.
  if (core->set.win.camerasDlgHeight > 0 && core->set.win.camerasDlgHeight < Height() && core->set.win.camerasDlgHeight < designHeight)
    SetHeight(core->set.win.camerasDlgHeight);
  if (core->set.win.camerasDlgWidth > 0 && core->set.win.camerasDlgWidth < Width() && core->set.win.camerasDlgWidth < designWidth)
    SetWidth(core->set.win.camerasDlgWidth);
  // Moving clear of the main menu and the measure window comes last because it depends on the
  // final size.
  Keep_Off_Main_Menu(*core, this);
  if (MeasureDlg) Keep_Clear_Of(*core, this, dynamic_cast<const TForm*>(MeasureDlg->Form()));
}

// The window can be made smaller than its design but not larger, as there is nothing to show
// beyond the panel.
void TCamerasDialog::FormResize() { Cap_Form_To_Design(this, designHeight, designWidth); }

// Runs once when the user finishes moving or sizing, not during the drag, so the form is not
// refitted under the mouse. dialogPlace is updated afterwards to record whether it now sits on the
// primary monitor.
void TCamerasDialog::WMExitSizeMove() {
  TVexaBase* core = vexa;
  if (!core) return;
  Refit_Form_After_Move(*core, this, monitorData, designHeight, designWidth);
  core->dialogPlace[2] = monitorData.primary;
}
