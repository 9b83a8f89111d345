/*
 * Turns presses and typed values on the camera controls into changes of the current model's
 * camera. Wire_Camera_Controls hooks the events; a press goes to Camera_Button_MouseDown, which
 * lets help and customising take it first and then picks a handler by the control's name. In these
 * handlers the right button resets a value at once, while the left one starts a drag that the main
 * window or the value-button capture carries on. Typed values go through Take_Camera_Value. The
 * handlers share the global core vexa and its current model, and rely on the check for a core made
 * before them.
 */
#include "mainwindow/camera_controls.h"

#include <cmath>
#include <cstring>
#include <string>

#include "app/vexabase.h"
#include "geometry/geometry_part.h"
#include "mainwindow/mainwindow_part.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"
#include "mainwindow/grouped_enabling.h"
#include "mainwindow/toolbars.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"
#include "ui/wrappers.h"
#include "view/view_part.h"
#include "view/view_settings.h"
#include "ui/forms/number_boxes.h"

namespace {
// The field of view in degrees that a right click gives back to the main camera; other cameras use
// the roaming setting.
constexpr double kViewFieldOfView = 30.0;
// A difference up to this counts as already reset, so the right click then changes and redraws
// nothing.
constexpr double kSameValue = 1e-12;

struct TCameraControl {
  const char* name;
  int topic, slot;
};
// Help topic and toolbar slot of each control.
constexpr TCameraControl kCameraControls[] = {
    {"CameraRotateX", 259, 39},     {"CameraRotateY", 260, 40},        {"CameraRotateZ", 261, 41},
    {"CameraRotateXYZ", 867, 55},   {"ZoomCamera", 868, 56},           {"PanCamera", 869, 57},
    {"FieldOfViewCamera", 1487, 92}, {"CameraFieldOfView", 1488, 95},  {"CameraDistance", 1489, 94},
};

// Exact, case-sensitive match; null for a name outside the table, which the callers take as
// nothing to do.
const TCameraControl* Control_Of(const char* name) {
  for (const TCameraControl& c : kCameraControls)
    if (std::strcmp(c.name, name) == 0) return &c;
  return nullptr;
}

// Context help, then customising, take the press first; true when they did.
bool Taken_By_Modes(const TCameraControl& c) {
  // No core counts as taken, so the code behind a false answer may use vexa unchecked.
  if (!vexa) return true;
  if (vexa->helpMode) {
    vexa->Ui().MainForm_DoContextSensitiveHelp(c.topic);
    return true;
  }
  if (vexa->customiseMode) {
    // Picks a button only while none is being moved; with one in hand the press is still
    // swallowed.
    if (vexa->movingButtonSlot < 0) Start_tbButtonMove(*vexa, c.slot);
    return true;
  }
  return false;
}

// The core's drag starters count buttons as the view does: 0 left, 1 right, 2 middle.
int Core_Button(TMouseButton button) { return button == mbLeft ? 0 : button == mbRight ? 1 : 2; }

void Redraw_After_Camera() {
  if (vexa->currentModel->demActive)
    vexa->View().Draw_DEM();
  else
    vexa->View().Draw_Mesh();
}

// A model held and not shown as a flat grid map: what the resets need.
bool Resettable(const tag_OBJECT_DATA* m) { return m->firstDXF && m->demActive != 2; }

void Rotation_Button(const char* name, TMouseButton button, TControl* control) {
  tag_OBJECT_DATA* m = vexa->currentModel;
  tag_VIEW_CAMERA* cam = m->currentCamera;
  // "XYZ" turns about all axes (0); "X", "Y" and "Z" about one (1 to 3).
  const char* axes = name + std::strlen("CameraRotate");
  // For "CameraRotateY" the rest is "Y", and 'Y' - 'X' + 1 = 2; "XYZ" has three letters and gives
  // 0.
  const int axis = std::strlen(axes) == 1 ? *axes - 'X' + 1 : 0;
  if (button == mbRight) {
    if (!Resettable(m) || !cam) return;
    double* angles[3] = {&cam->rotateX, &cam->rotateY, &cam->rotateZ};
    bool changed = false;
    // Comparing exactly with 0.0 is enough, because a reset stores exactly 0.0; a second right
    // click then skips the redraw.
    for (int i = 0; i < 3; ++i)
      if ((axis == 0 || axis == i + 1) && *angles[i] != 0.0) changed = true;
    if (!changed) return;
    for (int i = 0; i < 3; ++i)
      if (axis == 0 || axis == i + 1) *angles[i] = 0.0;
    vexa->View().Render_View();
    return;
  }
  if (vexa->customiseMode || m->displayLayerCount == 0) return;
  // Stored before the drag starts, since the start call itself does not carry the axis.
  vexa->View().rotateAxis = axis;
  vexa->MainWindow().MainForm_StartRotateCamera(Core_Button(button), 1, control);
}

void Pan_Button(TMouseButton button, TControl* control) {
  tag_OBJECT_DATA* m = vexa->currentModel;
  tag_VIEW_CAMERA* cam = m->currentCamera;
  if (!cam || cam->cameraType != kCameraMain) return;
  if (button == mbRight) {
    if (!Resettable(m)) return;
    // A locked pivot or the bevel tool keeps the pivot where it is; the viewpoint is still set
    // again and the view redrawn.
    if (!vexa->View().pivotLocked && m->toolMode != kToolBevels)
      for (int i = 0; i < 3; ++i) cam->pivotPoint[i] = m->modelCentre[i];
    vexa->Geometry().Set_viewpoint();
    vexa->View().Render_View();
    return;
  }
  if (vexa->customiseMode || m->displayLayerCount == 0) return;
  vexa->MainWindow().MainForm_StartPanCamera(Core_Button(button), 1, control);
}

void Zoom_Button(TMouseButton button, TControl* control) {
  tag_OBJECT_DATA* m = vexa->currentModel;
  tag_VIEW_CAMERA* cam = m->currentCamera;
  if (button == mbRight) {
    if (!Resettable(m) || !cam) return;
    if (std::fabs(cam->cameraDistance - cam->homeDistance) > kSameValue) vexa->View().DoZoom(2);
    return;
  }
  if (vexa->customiseMode || m->displayLayerCount == 0) return;
  vexa->MainWindow().MainForm_StartZoomCamera(Core_Button(button), 1, control);
}

void Set_Field_Of_View(tag_VIEW_CAMERA* cam, double degrees) {
  // Clamps to 0 to 180: -5 becomes 0 and 200 becomes 180.
  cam->fieldOfView = degrees < 0 ? 0 : degrees > 180 ? 180 : degrees;
  vexa->Display_Camera_Settings();
  Redraw_After_Camera();
}

void Field_Of_View_Button(TMouseButton button, TControl* control) {
  tag_OBJECT_DATA* m = vexa->currentModel;
  if (!m->firstDXF) return;
  if (button == mbRight) {
    tag_VIEW_CAMERA* cam = m->currentCamera;
    if (!cam) return;
    const double target = cam->cameraType == kCameraMain ? kViewFieldOfView : vexa->set.view.roamingFieldOfView;
    if (std::fabs(cam->fieldOfView - target) > kSameValue) Set_Field_Of_View(cam, target);
    return;
  }
  if (vexa->customiseMode) return;
  // The press-and-drag capture of the value buttons, as number 1.
  Set_Special_Button(dynamic_cast<TSpeedButton*>(control), 1);
  Hide_tbPopup(*vexa);
}
}  // namespace

void Camera_Button_MouseDown(TForm* form, const char* name, TMouseButton button) {
  const TCameraControl* c = Control_Of(name);
  // The modes are asked before the middle button is turned away, so a middle press still shows
  // help or picks the button in those modes and otherwise does nothing.
  if (!c || Taken_By_Modes(*c) || button == mbMiddle) return;
  TControl* control = form ? form->Find<TControl>(name) : nullptr;
  // 12 is the length of "CameraRotate", so this one branch serves the three single-axis buttons
  // and the XYZ one.
  if (std::strncmp(name, "CameraRotate", 12) == 0)
    Rotation_Button(name, button, control);
  else if (std::strcmp(name, "PanCamera") == 0)
    Pan_Button(button, control);
  else if (std::strcmp(name, "ZoomCamera") == 0)
    Zoom_Button(button, control);
  else
    Field_Of_View_Button(button, control);
}

void FieldOfViewCamera_MouseMove() {
  // Tests for the same 1 that Field_Of_View_Button hands to Set_Special_Button; while another id
  // is set, the move is ignored.
  if (vexa && vexa->Ui().scrollButtonId == 1) vexa->Ui().Do_ScrollButton_Move();
}

void FieldOfViewCamera_MouseUp() {
  if (vexa && vexa->Ui().scrollButtonId == 1) vexa->Ui().Do_ScrollButton_Stop();
}

// A click only places the caret; the modes may take it first.
void Camera_Edit_Click(const char* name) {
  if (const TCameraControl* c = Control_Of(name)) Taken_By_Modes(*c);
}

// A distance or field of view typed and read by the one reader: the
// camera takes it, and the boxes show the camera again.
void Take_Camera_Value(const char* name, double value) {
  tag_VIEW_CAMERA* cam = vexa ? vexa->currentModel->currentCamera : nullptr;
  if (!cam) return;
  if (std::strcmp(name, "CameraDistance") == 0) {
    cam->cameraDistance = value;
    // The check takes no argument, so the new distance has to be in the camera before it runs.
    vexa->View().Check_Roaming_cameraDistance();
  } else {
    // Stored as given, without the clamp of Set_Field_Of_View; the limits for typed values are the
    // ranges passed in Wire_Camera_Controls.
    cam->fieldOfView = value;
  }
  vexa->Display_Camera_Settings();
  Redraw_After_Camera();
}

void Update_Rotation_Messages(TForm* form) {
  if (!vexa || !form) return;
  TControl* panels[3] = {form->Find<TControl>("MsgXR"), form->Find<TControl>("MsgYR"), form->Find<TControl>("MsgZR")};
  const tag_OBJECT_DATA* m = vexa->currentModel;
  // With no model held the panels read "0", and the early return also leaves the thumbnail window
  // unnotified.
  if (!m->firstDXF) {
    for (TControl* p : panels)
      if (p) p->SetCaption("0");
    return;
  }
  // Without a camera the panels keep their last text, but the steps below still run.
  if (const tag_VIEW_CAMERA* cam = m->currentCamera) {
    const double angles[3] = {cam->rotateX, cam->rotateY, cam->rotateZ};
    for (int i = 0; i < 3; ++i)
      if (panels[i]) panels[i]->SetCaption(vexa->FormatShowFloat(vexa->set.look.dropZerosDisplay, 1, angles[i]).c_str());
  }
  // The figures keep pace with the OpenGL redraws of a drag.
  if (m->openGLViewShown)
    for (TControl* p : panels)
      if (p) p->Update();
  if (ThumbnailBatchDlg) ThumbnailBatchDlg->DisplayRotations();
}

// The form must not be null, while a control it lacks is skipped. The handlers keep the raw form
// pointer, so the form has to outlive them.
void Wire_Camera_Controls(TForm* form) {
  for (const char* name : {"CameraRotateX", "CameraRotateY", "CameraRotateZ", "CameraRotateXYZ", "ZoomCamera",
                           "PanCamera", "FieldOfViewCamera"})
    if (auto* b = form->Find<TSpeedButton>(name))
      b->OnMouseDown = [form, name](TObject*, TMouseButton button, TShiftState, int, int) {
        Camera_Button_MouseDown(form, name, button);
      };
  if (auto* fov = form->Find<TSpeedButton>("FieldOfViewCamera")) {
    fov->OnMouseMove = [](TObject*, TShiftState, int, int) { FieldOfViewCamera_MouseMove(); };
    fov->OnMouseUp = [](TObject*, TMouseButton, TShiftState, int, int) { FieldOfViewCamera_MouseUp(); };
  }
  // Taken on Return and when left changed; the window has no OK.
  const struct {
    const char* name;
    const char* label;
    TNumberRange range;
  } boxes[] = {{"CameraDistance", "the camera distance", Number_At_Least(0)},
               {"CameraFieldOfView", "the field of view", Number_From(0, 180)}};
  for (const auto& b : boxes)
    if (auto* e = form->Find<TEdit>(b.name)) {
      // Copied out of the row because the handlers outlive the local boxes array; the pointer
      // stays good since it points to a string literal.
      const char* name = b.name;
      e->OnClick = [name](TObject*) { Camera_Edit_Click(name); };
      Acting_Number_Box(form, name, b.label, b.range, [name](double value) { Take_Camera_Value(name, value); });
      Number_Box_Used_Once(form, name, b.label, b.range);
    }
  Number_Boxes_Confirm_With(form, "");
}
