/*
 * Builds and runs one page and two dialogs that move, scale, mirror and rotate the current model
 * and choose its pivot. Their constructors lay out the controls from tables, wire each handler and
 * end in Form_Setup, which fills the controls from shared state reached through vexa. The
 * scale-factor and units dialogs leave their results in that shared state; the page reads them
 * back, shows them in its X, Y and Z boxes, and passes them to the edit core only when an action
 * button is pressed. Handlers let help mode take a click first, and setUp silences the page's
 * radio and check handlers while code sets their controls.
 */
#include "edit/forms/object_pages.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "edit/edit_part.h"
#include "edit/edit_settings.h"
#include "geometry/geometry_part.h"
#include "io/forms/form_common.h"
#include "mainwindow/mainwindow_part.h"
#include "model/keep_values.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/formbuild.h"
#include "platform/vcl/message_box_codes.h"
#include "platform/vcl/stdctrls.h"
#include "render/render_part.h"
#include "ui/form_registry.h"
#include "ui/forms/number_boxes.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/my_font.h"
#include "ui/ui_part.h"
#include "ui/wrappers.h"
#include "view/view_part.h"
#include "view/view_settings.h"

// Metres in one unit, in the order of kMsfUnitNames. The same index is kept in the input and
// output unit settings, so a change of order here would change what a stored setting means.
const double kMsfUnitMetres[7] = {0.001, 0.01, 1.0, 1000.0, 0.0254, 0.3048, 1609.344};

namespace {
constexpr int kObjectPageWidth = 270, kObjectPageHeight = 680;
// The character code that OnKeyPress receives for the Enter key.
constexpr int kObjectEnter = 13;
// Half a turn in radians; the 90 degree buttons use half of it.
constexpr double kHalfTurn = 3.14159265358979323846;
// The steps of MoveStep1 to MoveStep4, so button i takes entry i - 1. MoveStep5 has no entry, as
// its step is typed.
constexpr double kObjectSteps[4] = {0.001, 0.01, 0.1, 1.0};

// This and the four arrays below are indexed by axis, 0 for X, 1 for Y and 2 for Z, as modelMin,
// modelMax and modelCentre are. Loops over k rely on the two orders agreeing.
const char* const kObjMin[3] = {"MinX", "MinY", "MinZ"};
const char* const kObjMax[3] = {"MaxX", "MaxY", "MaxZ"};
const char* const kObjSize[3] = {"SizeX", "SizeY", "SizeZ"};
const char* const kObjEdit[3] = {"EditX", "EditY", "EditZ"};
const char* const kObjMoveEdit[3] = {"EditXMove", "EditYMove", "EditZMove"};

// Help topics found by window in ContextSensitiveHelp. The speed buttons are left out because
// their click handlers pass their own topics.
const TFormTopic kObjectTopics[] = {
    {"OriginRotate", 735}, {"EditX", 497},        {"EditY", 498},        {"EditZ", 499},
    {"EditXMove", 1187},   {"EditYMove", 1189},   {"EditZMove", 1190},   {"Precision", 1304},
    {"MoveStep1", 1191},   {"MoveStep2", 1191},   {"MoveStep3", 1191},   {"MoveStep4", 1191},
    {"MoveStep5", 1191},   {"MoveStepEdit", 1191}, {"RotateAboutMidPoint", 1511},
    {"RotateAboutOrigin", 1511}, {"ShowObjectAxes", 1511},
};

// The unit radio buttons are not listed: ContextSensitiveHelp gives them one topic for each side.
const TFormTopic kMsfTopics[] = {
    {"InWidth", 474},  {"InDepth", 474},  {"InHeight", 474}, {"OutWidth", 474}, {"OutDepth", 474},
    {"OutHeight", 474}, {"InFactor", 467}, {"Factor1", 469},  {"Factor2", 470},  {"OutFactor", 471},
};
// These serve as captions and also as parts of control names, such as "InFeet" or "OutFeet", so a
// changed spelling must still be fit for a control name.
const char* const kMsfUnitNames[7] = {"Millimeters", "Centimeters", "Meters", "Kilometers", "Inches", "Feet", "Miles"};

// Formats only for display: the text may hold fewer digits than v, so callers that need the number
// again must keep the double.
std::string Object_Number(int decimals, double v) {
  return vexa->FormatShowFloat(vexa->set.look.dropZerosDisplay, decimals, v).c_str();
}

// Without a loaded dialog font the form keeps the font it has.
void Object_Font(TForm* form) {
  if (vexa && vexa->dialogFont && vexa->dialogFont->font) form->Font()->Assign(*vexa->dialogFont->font);
}

}  // namespace

// The int argument is ignored by all three makers, and Application becomes the owner of the new
// form.
IVexaForm* Make_Object_Form(int) { return new TObjectDialog(Application); }
IVexaForm* Make_CalcScaleFactor_Form(int) { return new TCalcScaleFactorDialog(Application); }
IVexaForm* Make_MsfUnits_Form(int) { return new TMsfUnitsDialog(Application); }

// ---- Change Entire Object ------------------------------------------------------------------------

TObjectDialog::TObjectDialog(TComponent* owner) : TVexaDialog<IObjectDialog>(owner) {
  // The handlers copy this pointer, so they go on working after the constructor has returned.
  TVexaBase* v = vexa;
  SetName("ObjectDialog");
  SetCaption("Change Entire Object");
  SetBorderStyle(bsNone);
  SetBorderIcons(0);
  SetBounds(0, 0, kObjectPageWidth, kObjectPageHeight);
  ShowHint = true;
  // Each row gives kind, name, caption, hint, parent, left, top, width and height. Positions count
  // from the parent, and a parent stands above its children in the table. The names are the keys
  // for Find and for the loops that build names, such as "MoveStep" with 1 to 5.
  BuildControls(this, {
      {ckPanel, "MasterPanel", "", "", "", 0, 0, kObjectPageWidth, kObjectPageHeight},
      {ckGroupBox, "MinMaxGroup", "Min - Max", "", "MasterPanel", 8, 2, 254, 94},
      {ckEdit, "MinX", "", "Minimum X coordinate", "MinMaxGroup", 8, 18, 115, 21},
      {ckEdit, "MinY", "", "Minimum Y coordinate", "MinMaxGroup", 8, 42, 115, 21},
      {ckEdit, "MinZ", "", "Minimum Z coordinate", "MinMaxGroup", 8, 66, 115, 21},
      {ckEdit, "MaxX", "", "Maximum X coordinate", "MinMaxGroup", 131, 18, 115, 21},
      {ckEdit, "MaxY", "", "Maximum Y coordinate", "MinMaxGroup", 131, 42, 115, 21},
      {ckEdit, "MaxZ", "", "Maximum Z coordinate", "MinMaxGroup", 131, 66, 115, 21},
      {ckPanel, "SizePanel", "", "", "MasterPanel", 8, 98, 254, 74},
      {ckLabel, "WidthLabel", "Width (X)", "", "SizePanel", 8, 5, 80, 16},
      {ckLabel, "DepthLabel", "Depth (Y)", "", "SizePanel", 8, 29, 80, 16},
      {ckLabel, "HeightLabel", "Height (Z)", "", "SizePanel", 8, 53, 80, 16},
      {ckEdit, "SizeX", "", "", "SizePanel", 96, 3, 150, 21},
      {ckEdit, "SizeY", "", "", "SizePanel", 96, 27, 150, 21},
      {ckEdit, "SizeZ", "", "", "SizePanel", 96, 51, 150, 21},
      {ckGroupBox, "ScaleGroup", "Scale - Position", "", "MasterPanel", 8, 174, 254, 190},
      {ckEdit, "EditX", "", "Enter X value", "ScaleGroup", 8, 18, 106, 21},
      {ckEdit, "EditY", "", "Enter Y value", "ScaleGroup", 8, 42, 106, 21},
      {ckEdit, "EditZ", "", "Enter Z value", "ScaleGroup", 8, 66, 106, 21},
      {ckSpeedButton, "CopyXtoYZ", "Copy X", "", "ScaleGroup", 118, 17, 62, 23},
      {ckSpeedButton, "CalcCenter", "Calc Cntr", "", "ScaleGroup", 184, 17, 62, 23},
      {ckSpeedButton, "SetCenter", "Set Cntr", "", "ScaleGroup", 118, 41, 62, 23},
      {ckSpeedButton, "SetMin2", "Set Min", "", "ScaleGroup", 184, 41, 62, 23},
      {ckSpeedButton, "UseUnits", "Units", "", "ScaleGroup", 118, 65, 62, 23},
      {ckSpeedButton, "DoScale", "Scale", "", "ScaleGroup", 184, 65, 62, 23},
      {ckSpeedButton, "SetMin1", "Set Min at 0,0,0", "", "ScaleGroup", 8, 92, 118, 23},
      {ckSpeedButton, "CenterXYZ", "Center XYZ", "", "ScaleGroup", 128, 92, 118, 23},
      {ckSpeedButton, "CenterXYZ0", "Center XY and Z0", "", "ScaleGroup", 8, 116, 118, 23},
      {ckSpeedButton, "SnapToGround", "Snap To Ground", "", "ScaleGroup", 128, 116, 118, 23},
      {ckSpeedButton, "CenterXYZNoChange", "Center XY and Z No Change", "", "ScaleGroup", 8, 140, 238, 23},
      {ckSpeedButton, "CalcScaleFactor", "Calculate Scale", "", "ScaleGroup", 8, 164, 238, 23},
      {ckGroupBox, "MirrorGroup", "Mirror", "", "MasterPanel", 8, 366, 254, 44},
      {ckSpeedButton, "FlipX", "X", "", "MirrorGroup", 8, 18, 74, 23},
      {ckSpeedButton, "FlipY", "Y", "", "MirrorGroup", 90, 18, 74, 23},
      {ckSpeedButton, "FlipZ", "Z", "", "MirrorGroup", 172, 18, 74, 23},
      {ckGroupBox, "RotateGroup", "Rotate", "", "MasterPanel", 8, 412, 254, 168},
      {ckLabel, "RotXLabel", "X", "", "RotateGroup", 8, 22, 14, 16},
      {ckLabel, "RotYLabel", "Y", "", "RotateGroup", 8, 46, 14, 16},
      {ckLabel, "RotZLabel", "Z", "", "RotateGroup", 8, 70, 14, 16},
      {ckSpeedButton, "RotateX1", "-90", "", "RotateGroup", 26, 18, 70, 23},
      {ckSpeedButton, "RotateX2", "90", "", "RotateGroup", 101, 18, 70, 23},
      {ckSpeedButton, "RotateX3", "180", "", "RotateGroup", 176, 18, 70, 23},
      {ckSpeedButton, "RotateY1", "-90", "", "RotateGroup", 26, 42, 70, 23},
      {ckSpeedButton, "RotateY2", "90", "", "RotateGroup", 101, 42, 70, 23},
      {ckSpeedButton, "RotateY3", "180", "", "RotateGroup", 176, 42, 70, 23},
      {ckSpeedButton, "RotateZ1", "-90", "", "RotateGroup", 26, 66, 70, 23},
      {ckSpeedButton, "RotateZ2", "90", "", "RotateGroup", 101, 66, 70, 23},
      {ckSpeedButton, "RotateZ3", "180", "", "RotateGroup", 176, 66, 70, 23},
      {ckSpeedButton, "RotateXYZ", "Use Displayed Rotation", "", "RotateGroup", 8, 91, 238, 23},
      {ckRadioButton, "RotateAboutMidPoint", "Rotate about mid point", "", "RotateGroup", 8, 115, 238, 17},
      {ckRadioButton, "RotateAboutOrigin", "Rotate about origin", "", "RotateGroup", 8, 132, 238, 17},
      {ckCheckBox, "ShowObjectAxes", "Show Object Axes", "", "RotateGroup", 8, 149, 238, 17},
      {ckPanel, "OriginPanel", "", "", "MasterPanel", 8, 580, 134, 30},
      {ckCheckBox, "OriginRotate", "Origin", "Rotate around origin instead of center point of object", "OriginPanel",
       4, 6, 64, 17},
      {ckSpeedButton, "OriginAdjust", "Adjust", "", "OriginPanel", 70, 3, 60, 24},
      {ckGroupBox, "PrecisionGroup", "Precision", "", "MasterPanel", 148, 580, 114, 44},
      {ckEdit, "Precision", "", "", "PrecisionGroup", 8, 18, 98, 21},
      {ckSpeedButton, "ZeroAllZ", "Zero All Z", "Set all vertex Z coordinates to zero", "MasterPanel", 8, 614, 134,
       24},
      {ckSpeedButton, "OK", "", "Close this page", "MasterPanel", 8, 644, 60, 30},
      {ckSpeedButton, "Help", "", "Get help on Change Entire Object", "MasterPanel", 74, 644, 60, 30},
      // Shown over the upper groups while a new origin is chosen.
      {ckGroupBox, "AdjustOriginGroup", "Adjust Origin", "", "MasterPanel", 8, 0, 254, 364},
      {ckGroupBox, "AxisArrowsGroup", "Axis Arrows", "", "AdjustOriginGroup", 8, 16, 238, 74},
      {ckSpeedButton, "XArrow", "< X >", "Scroll Button: Change length of X axis", "AxisArrowsGroup", 8, 16, 70, 24},
      {ckSpeedButton, "YArrow", "< Y >", "Scroll Button: Change length of Y axis", "AxisArrowsGroup", 84, 16, 70, 24},
      {ckSpeedButton, "ZArrow", "< Z >", "Scroll Button: Change length of Z axis", "AxisArrowsGroup", 160, 16, 70,
       24},
      {ckSpeedButton, "XYZArrow", "< XYZ >", "Scroll Button: Change length of X, Y and Z axes", "AxisArrowsGroup", 8,
       44, 222, 24},
      {ckGroupBox, "MoveOriginGroup", "Move Origin", "", "AdjustOriginGroup", 8, 94, 238, 226},
      {ckSpeedButton, "XMove", "<|>", "Scroll Button: Move object along X axis ", "MoveOriginGroup", 8, 16, 50, 23},
      {ckSpeedButton, "YMove", "<|>", "Scroll Button: Move object along Y axis ", "MoveOriginGroup", 8, 42, 50, 23},
      {ckSpeedButton, "ZMove", "<|>", "Scroll Button: Move object along Z axis ", "MoveOriginGroup", 8, 68, 50, 23},
      {ckEdit, "EditXMove", "", "Enter the X translation and press the 'Enter' key", "MoveOriginGroup", 64, 17, 166,
       21},
      {ckEdit, "EditYMove", "", "Enter the Y translation and press the 'Enter' key", "MoveOriginGroup", 64, 43, 166,
       21},
      {ckEdit, "EditZMove", "", "Enter the Z translation and press the 'Enter' key", "MoveOriginGroup", 64, 69, 166,
       21},
      {ckRadioButton, "MoveStep1", "0.001", "", "MoveOriginGroup", 8, 98, 100, 18},
      {ckRadioButton, "MoveStep2", "0.01", "", "MoveOriginGroup", 8, 120, 100, 18},
      {ckRadioButton, "MoveStep3", "0.1", "", "MoveOriginGroup", 8, 142, 100, 18},
      {ckRadioButton, "MoveStep4", "1.0", "", "MoveOriginGroup", 8, 164, 100, 18},
      {ckRadioButton, "MoveStep5", "", "", "MoveOriginGroup", 8, 190, 20, 18},
      {ckEdit, "MoveStepEdit", "", "", "MoveOriginGroup", 32, 188, 120, 21},
      {ckSpeedButton, "UseOrigin", "Use", "Use the new origin position", "AdjustOriginGroup", 8, 326, 110, 30},
      {ckSpeedButton, "DiscardOrigin", "Discard", "Do not use the new origin position", "AdjustOriginGroup", 136,
       326, 110, 30},
  });
  // The page starts with the origin group out of sight and Adjust disabled; Finish_Rotate_Setup
  // enables Adjust once Origin is ticked.
  Find<TControl>("AdjustOriginGroup")->SetVisible(false);
  Find<TControl>("OriginAdjust")->SetEnabled(false);
  for (const char* const* names : {kObjMin, kObjMax, kObjSize})
    for (int k = 0; k < 3; ++k) Find<TEdit>(names[k])->SetReadOnly(true);

  // Wires a button that acts on the model: help may take the click, otherwise the action runs and
  // the minimum, maximum and size boxes are read again. The action is captured by value since it
  // must outlive this constructor.
  auto act = [this, v](const char* name, int topic, std::function<void()> what) {
    Find<TSpeedButton>(name)->OnClick = [this, v, topic, what](TObject*) {
      if (Help_Takes_Click(*v, topic)) return;
      what();
      ShowMinMaxObject();
    };
  };
  // The number is the kind passed on to the core. Kind 0 sends zeros without reading the boxes,
  // while 1, 2 and 3 read EditX, EditY and EditZ first.
  act("SetMin1", 493, [this] { SetMinPositionObject(0); });
  act("SetMin2", 494, [this] { SetMinPositionObject(1); });
  act("SetCenter", 492, [this] { SetMinPositionObject(2); });
  act("DoScale", 491, [this] { SetMinPositionObject(3); });
  // The address of the pointer is kept, not the pointer itself, so that each click works on the
  // model that is current at that moment rather than the one current when the page was built.
  tag_OBJECT_DATA* const* area = &v->currentModel;
  // This button and the next three use kind 2, as Set Cntr does, but take their numbers from the
  // model instead of the boxes. The first three share the centre's X and Y and differ in the third
  // number: the centre's Z, the lowest Z, or 0. Snap To Ground sends 0, 0 and the lowest Z.
  act("CenterXYZ", 947, [v, area] {
    const double* c = (*area)->modelCentre;
    v->Edit().Object_SetMinPosition(2, c[0], c[1], c[2]);
  });
  act("CenterXYZ0", 771, [v, area] {
    const double* c = (*area)->modelCentre;
    v->Edit().Object_SetMinPosition(2, c[0], c[1], (*area)->modelMin[2]);
  });
  act("CenterXYZNoChange", 451, [v, area] {
    const double* c = (*area)->modelCentre;
    v->Edit().Object_SetMinPosition(2, c[0], c[1], 0);
  });
  act("SnapToGround", 1263, [v, area] { v->Edit().Object_SetMinPosition(2, 0, 0, (*area)->modelMin[2]); });
  const char* flips[3] = {"FlipX", "FlipY", "FlipZ"};
  // The topics follow the axes: 478 for X, 479 for Y and 480 for Z.
  for (int k = 0; k < 3; ++k) act(flips[k], 478 + k, [v, k] { v->Edit().Object_DoFlip(k); });
  // In radians, and in the order of the captions -90, 90 and 180 on the three buttons of each
  // axis.
  const double angles[3] = {-kHalfTurn / 2, kHalfTurn / 2, kHalfTurn};
  const char axisLetters[3] = {'X', 'Y', 'Z'};
  // The topic of the first button of each axis. They are listed rather than calculated because
  // 484, between the X and Y runs, belongs to RotateXYZ.
  const int rotateTopics[3] = {481, 485, 488};
  for (int axis = 0; axis < 3; ++axis)
    for (int i = 0; i < 3; ++i) {
      // For axis 1 and i 2 this gives "RotateY3", which turns by kHalfTurn about Y and has topic
      // 485 + 2 = 487.
      const std::string name = std::string("Rotate") + axisLetters[axis] + char('1' + i);
      const double angle = angles[i];
      act(name.c_str(), rotateTopics[axis] + i, [v, axis, angle] { v->Edit().Object_DoRotation(axis, angle, 1); });
    }
  // Axis 3 stands for the displayed rotation as a whole, so the angle is passed as 0.
  act("RotateXYZ", 484, [v] { v->Edit().Object_DoRotation(3, 0, 1); });
  act("ZeroAllZ", 1344, [v] { v->Edit().ZeroAll_Z(); });

  // Wires a button that only puts numbers into EditX, EditY and EditZ. Nothing is applied to the
  // model until an action button reads those boxes, so the size boxes are not refreshed here.
  auto fill = [this, v](const char* name, int topic, std::function<void()> what) {
    Find<TSpeedButton>(name)->OnClick = [v, topic, what](TObject*) {
      if (!Help_Takes_Click(*v, topic)) what();
    };
  };
  // Copies the text, not the value behind it. If X shows 0.333 for a calculated third, Y and Z are
  // then read as 0.333 unless that is also the text last shown in them by a calculation.
  fill("CopyXtoYZ", 477, [this] {
    const String x = Find<TEdit>("EditX")->Text();
    Find<TEdit>("EditY")->SetText(x);
    Find<TEdit>("EditZ")->SetText(x);
  });
  // The centre is worked out afresh, then a newly typed precision is taken, and only then are the
  // numbers formatted. Another order could show an old centre or the old number of decimals.
  fill("CalcCenter", 476, [this, v, area] {
    v->Geometry().Set_objCenterPoint();
    GetDisplayFormatStr();
    const double* c = (*area)->modelCentre;
    Show_In_Edits(c[0], c[1], c[2]);
  });
  // A result of 0 or less leaves the boxes alone. unitFactors[1] is the combined factor stored by
  // TMsfUnitsDialog::OKClick; it goes into all three boxes and takes effect when Scale is pressed.
  fill("UseUnits", 496, [this, v] {
    if (v->Dialogs().Do_MsfUnitsDlg() <= 0) return;
    GetDisplayFormatStr();
    Show_In_Edits(v->unitFactors[1], v->unitFactors[1], v->unitFactors[1]);
  });
  // Works as the Units button does, with the factor that TCalcScaleFactorDialog::Calculate stored.
  // One factor on all three axes keeps the model's proportions.
  fill("CalcScaleFactor", 1280, [this, v] {
    if (v->Dialogs().Do_CalcScaleFactorDlg() <= 0) return;
    GetDisplayFormatStr();
    Show_In_Edits(v->Edit().calcScaleFactor, v->Edit().calcScaleFactor, v->Edit().calcScaleFactor);
  });

  // Wires the rotation choices. A click in help mode must change nothing, and a change made by
  // code while setUp is set must not act as a click. After a real click the pivot and view are
  // always brought up to date by Finish_Rotate_Setup.
  auto rotation = [this, v](const char* name, std::function<void()> what) {
    Find<TControl>(name)->OnClick = [this, v, what](TObject*) {
      if (v->helpMode || setUp) return;
      what();
      Finish_Rotate_Setup();
    };
  };
  // aboutOrigin is the page's own copy, from which Set_All_Radio_Buttons restores the choice; the
  // Geometry flag is the one shared with the rest of the program. Both must change together.
  rotation("RotateAboutMidPoint", [this, v] { aboutOrigin = v->Geometry().rotateAboutOrigin = 0; });
  rotation("RotateAboutOrigin", [this, v] { aboutOrigin = v->Geometry().rotateAboutOrigin = 1; });
  // The flag is stored before Origin_Moved, which moves the view centre only when the axes are
  // shown and rotation is about the origin.
  rotation("ShowObjectAxes", [this, v] {
    v->set.view.showObjectAxes = Find<TCheckBox>("ShowObjectAxes")->Checked() ? 1 : 0;
    Origin_Moved();
  });
  // One tick switches four flags together: the page's originFlag, rotation about the origin, the
  // shown axes and the set pivot. Clearing the tick switches all four off again.
  rotation("OriginRotate", [this, v] {
    const int on = Find<TCheckBox>("OriginRotate")->Checked() ? 1 : 0;
    originFlag = v->Geometry().rotateAboutOrigin = v->set.view.showObjectAxes = v->set.view.objectPivotSet = on;
    aboutOrigin = on;
    // Changing the other controls would otherwise run their own handlers, each with a redraw of
    // its own. As those handlers are silenced, aboutOrigin is set by hand above.
    setUp = 1;
    Find<TCheckBox>("ShowObjectAxes")->SetChecked(on != 0);
    Find<TRadioButton>(on ? "RotateAboutOrigin" : "RotateAboutMidPoint")->SetChecked(true);
    setUp = 0;
    Origin_Moved();
  });

  // The menu is updated last because ShowOriginGroup has by then set originAdjusting.
  Find<TSpeedButton>("OriginAdjust")->OnClick = [this, v](TObject*) {
    if (Help_Takes_Click(*v, kTopicOriginAdjust)) return;
    ShowOriginGroup(true);
    SetMoveOriginXYZText();
    v->MainForm_UpdateMenuItems();
  };
  // Entries 0 to 3 change axis lengths and 4 to 6 move the origin. With 55 added they become the
  // scroll button ids, so XArrow is 55 and XMove is 59; the test for 59 and above further down
  // depends on this order.
  const char* drags[7] = {"XArrow", "YArrow", "ZArrow", "XYZArrow", "XMove", "YMove", "ZMove"};
  const int dragTopics[7] = {1182, 1183, 1184, 1180, 1185, 1186, 1188};
  for (int i = 0; i < 7; ++i) {
    TSpeedButton* b = Find<TSpeedButton>(drags[i]);
    const int id = 55 + i, topic = dragTopics[i];
    // The click serves help only; the dragging is done by the three mouse handlers that follow.
    b->OnClick = [v, topic](TObject*) {
      if (v->helpMode) v->Ui().MainForm_DoContextSensitiveHelp(topic);
    };
    // A drag starts only with the left button, outside help and customising, and while rotation is
    // about the origin. scrollButtonId then names the button being dragged, and the move and
    // release handlers of the others ignore the mouse.
    b->OnMouseDown = [this, v, b, id](TObject*, TMouseButton button, TShiftState, int, int) {
      if (v->helpMode || button != mbLeft || v->customiseMode || !v->Geometry().rotateAboutOrigin) return;
      // With the typed step chosen, a number still waiting in the box is taken now, so the drag
      // uses it even if Enter was not pressed. The arrow buttons, below 59, do not need this.
      if (id >= 59 && stepIndex == 5) Get_MoveStepEdit();
      v->Ui().ScrollButton_Capture(b, 0);
      v->Ui().scrollButtonId = id;
    };
    b->OnMouseMove = [v, id](TObject*, TShiftState, int, int) {
      if (!v->helpMode && v->Ui().scrollButtonId == id) v->Ui().Do_ScrollButton_Move();
    };
    b->OnMouseUp = [v, id](TObject*, TMouseButton, TShiftState, int, int) {
      if (!v->helpMode && v->Ui().scrollButtonId == id) v->Ui().Do_ScrollButton_Stop();
    };
  }
  // The origin moves as each of its numbers is taken.
  for (int k = 0; k < 3; ++k)
    Acting_Number_Box(this, kObjMoveEdit[k], (std::string("the origin's ") + "XYZ"[k]).c_str(), Any_Number(),
                      [this, v, k](double typed) {
                        // The typed number is stored whole before the boxes are written again with
                        // the chosen decimals, so rounding on screen does not reach moveOrigin.
                        v->Ui().moveOrigin[k] = typed;
                        SetMoveOriginXYZText();
                        Origin_Moved();
                      });
  // The values the actions use (move, center, scale): each opening starts them at 0.
  for (int k = 0; k < 3; ++k) {
    TNumberBox& box = Number_Box(this, kObjEdit[k], std::string(1, "XYZ"[k]).c_str(), Any_Number());
    box.button = "SetCenter";
    box.shownAgain = false;
  }
  Find<TSpeedButton>("UseOrigin")->OnClick = [this, v](TObject*) {
    if (Help_Takes_Click(*v, kTopicOk)) return;
    // Do_Exit returns at once while this is set, so the page cannot close halfway through the
    // change of origin.
    originBusy = 1;
    ShowOriginGroup(false);
    // Kind 4 reads no boxes and passes zeros. The limits and the origin boxes are shown again only
    // after this call, so that they give the state it leaves.
    SetMinPositionObject(4);
    ShowMinMaxObject();
    SetMoveOriginXYZText();
    Origin_Moved();
    originBusy = 0;
    v->MainForm_UpdateMenuItems();
  };
  Find<TSpeedButton>("DiscardOrigin")->OnClick = [this, v](TObject*) {
    if (Help_Takes_Click(*v, kTopicCancel)) return;
    originBusy = 1;
    ShowOriginGroup(false);
    // Discarding sets the origin back to 0, 0, 0, not to its place before Adjust was pressed. The
    // model itself is not moved.
    for (double& c : v->Ui().moveOrigin) c = 0.0;
    SetMoveOriginXYZText();
    Origin_Moved();
    originBusy = 0;
    v->MainForm_UpdateMenuItems();
  };
  // Buttons 1 to 4 take a fixed step, so the third gives kObjectSteps[2], which is 0.1. The fifth
  // reads the step from MoveStepEdit.
  for (int i = 1; i <= 5; ++i) {
    const std::string name = "MoveStep" + std::to_string(i);
    Find<TRadioButton>(name.c_str())->OnClick = [this, v, i](TObject*) {
      if (v->helpMode || setUp) return;
      stepIndex = i;
      if (i <= 4)
        v->valueSteps.object = kObjectSteps[i - 1];
      else
        Get_MoveStepEdit();
    };
  }
  // Enter counts only while the typed step is the chosen one; otherwise the fixed step would be
  // replaced although its button is still marked.
  Find<TEdit>("MoveStepEdit")->OnKeyPress = [this, v](TObject*, char& key) {
    if (key != kObjectEnter || v->helpMode || !Find<TRadioButton>("MoveStep5")->Checked()) return;
    // Clearing the key keeps the edit box from handling Enter itself, which is what makes the
    // beep.
    if (v->set.look.noBeepEnterKey) key = 0;
    Get_MoveStepEdit();
  };
  Number_Box(this, "MoveStepEdit", "the move increment", Number_Above(0)).button = "MoveStep5";
  // Whole numbers from 2 to 15 are accepted; 15 decimal digits are about what a double can hold.
  // The limits and origin boxes are rewritten with the new precision, but EditX, EditY and EditZ
  // keep their text, so a calculated value behind them is still recognised.
  Acting_Number_Box(this, "Precision", "the precision", Whole_From(2, 15), [this, v](double n) {
    v->set.look.dialogPrecision = int(n);
    Find<TEdit>("Precision")->SetText(std::to_string(v->set.look.dialogPrecision).c_str());
    ShowMinMaxObject();
    SetMoveOriginXYZText();
  });
  // OK takes the precision typed (the origin goes back as the page closes);
  // Escape leaves as OK does, without stopping at a box.
  Find<TSpeedButton>("OK")->OnClick = [this, v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicOk) && Take_Changed_Boxes(this)) Do_Exit();
  };
  Find<TSpeedButton>("Help")->OnClick = [v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicHelp)) v->Ui().MainForm_DoHelpContext(714);
  };
  // Lets the form see a key before the focused control does, so Escape works from inside an edit
  // box.
  KeyPreview = true;
  OnKeyDown = [this, v](TObject*, WORD& key, TShiftState) {
    if (key != VK_ESCAPE) return;
    // The key is used up here, so the focused control does not act on it as well.
    key = 0;
    if (Help_Takes_Click(*v, kTopicOk)) return;
    Take_Changed_Boxes(this, false);
    Do_Exit();
  };
  // Must come last: it finds controls by name and sets them, so they all have to exist.
  Form_Setup();
}

// Brings the page to its opening state. setUp stays on throughout, so filling the controls does
// not run the rotation and step handlers.
void TObjectDialog::Form_Setup() {
  TVexaBase* v = vexa;
  tag_OBJECT_DATA* m = v->currentModel;
  setUp = 1;
  // The limits and centre are worked out before ShowMinMaxObject and the size calculation below
  // read the model.
  v->Geometry().Calculate_dwgDXF_Min_Max();
  v->Geometry().Set_objCenterPoint();
  v->AreaUi().objectPageOpen = 1;
  Find<TEdit>("Precision")->SetText(std::to_string(v->set.look.dialogPrecision).c_str());
  ShowMinMaxObject();
  for (const char* e : kObjEdit) Find<TEdit>(e)->SetText("0");
  // The rotation choice is taken over from the shared flag, while the Origin box opens unticked.
  aboutOrigin = v->Geometry().rotateAboutOrigin;
  originFlag = 0;
  // The page always opens on the 1.0 step.
  v->valueSteps.object = 1.0;
  // Must agree with the step just stored: button 4 stands for kObjectSteps[3], which is 1.0.
  stepIndex = 4;
  // Only a suggestion in the box; it becomes the step when MoveStep5 is chosen or its number is
  // taken.
  Find<TEdit>("MoveStepEdit")->SetText("10.0");
  SetMoveOriginXYZText();
  v->Edit().calcScaleFactor = 1.0;
  // Any stored axis other than 0 or 1 counts as Z, which keeps the index inside the three-element
  // arrays.
  const int axis = v->scaleFactorAxis == 0 ? 0 : v->scaleFactorAxis == 1 ? 1 : 2;
  // The new size starts as the present size, so the scale factor dialog opens with a factor of 1.
  // A model 40 long on the axis starts with a new size of 40, and 40 / 40 = 1.
  v->Edit().calcNewSize = std::fabs(m->modelMax[axis] - m->modelMin[axis]);
  Set_All_Radio_Buttons();
  setUp = 0;
  AssignFont();
  SetButtonLook();
}

// Shows three calculated values and remembers both the doubles and the texts made from them.
// SetMinPositionObject compares those texts with the boxes to learn whether the full value may
// still be used.
void TObjectDialog::Show_In_Edits(double x, double y, double z) {
  const int d = vexa->set.look.dialogPrecision;
  const double values[3] = {x, y, z};
  for (int k = 0; k < 3; ++k) {
    shownValue_[k] = values[k];
    shownText_[k] = Object_Number(d, values[k]);
    Find<TEdit>(kObjEdit[k])->SetText(shownText_[k].c_str());
  }
}

// Reads the limits as they stand and does not calculate them, so it has to run after whatever
// changed the model. The size is the distance between the two limits, made positive.
void TObjectDialog::ShowMinMaxObject() {
  const tag_OBJECT_DATA* m = vexa->currentModel;
  const int d = vexa->set.look.dialogPrecision;
  for (int k = 0; k < 3; ++k) {
    Find<TEdit>(kObjMin[k])->SetText(Object_Number(d, m->modelMin[k]).c_str());
    Find<TEdit>(kObjMax[k])->SetText(Object_Number(d, m->modelMax[k]).c_str());
    Find<TEdit>(kObjSize[k])->SetText(Object_Number(d, std::fabs(m->modelMax[k] - m->modelMin[k])).c_str());
  }
}

// Returns no text, whatever its name suggests: its effect is on dialogPrecision, so it must be
// called before Show_In_Edits, which reads that setting.
void TObjectDialog::GetDisplayFormatStr() {
  // A precision typed and not yet taken is taken before numbers are shown with it.
  if (!setUp && Find<TEdit>("Precision")->Modified()) Take_Changed_Boxes(this);
}

// Writes the boxes from moveOrigin, which keeps its full value whatever number of decimals is
// shown.
void TObjectDialog::SetMoveOriginXYZText() {
  const int d = vexa->set.look.dialogPrecision;
  for (int k = 0; k < 3; ++k) Find<TEdit>(kObjMoveEdit[k])->SetText(Object_Number(d, vexa->Ui().moveOrigin[k]).c_str());
}

// Collects the three numbers for the core. Kinds 0 and 4 need none and pass zeros; the others read
// the boxes, and a refusal of any one of them cancels the whole action, so no axis is changed
// alone.
void TObjectDialog::SetMinPositionObject(int kind) {
  TVexaBase* v = vexa;
  double xyz[3] = {0, 0, 0};
  if (kind != 0 && kind != 4) {
    // A scale factor of 0 is refused by name: it would flatten the model.
    auto ranges = [this](const TNumberRange& range) {
      for (int k = 0; k < 3; ++k) Number_Box(this, kObjEdit[k], std::string(1, "XYZ"[k]).c_str(), range);
    };
    // The same boxes serve moving and scaling. Zero is a valid position, so it is barred only
    // while the boxes are read as scale factors.
    if (kind == 3) ranges(Number_Not_Zero());
    // Gathers refusals over all three boxes, which is why it is asked once, after the loop.
    TTypedBoxes typed(this);
    // Suppose a calculation gave one third and the box shows 0.333. Left as it is, the text
    // matches shownText_ and the full double is used; changed to 0.34, it no longer matches and
    // the typed number is read.
    for (int k = 0; k < 3; ++k)
      // A value shown by a calculation is taken whole, not as its digits.
      xyz[k] = !shownText_[k].empty() && Find<TEdit>(kObjEdit[k])->Text().str() == shownText_[k]
                   ? shownValue_[k]
                   : typed.Number(kObjEdit[k]);
    // Text that is no number would move or scale that axis by nothing.
    const bool refused = typed.Refused();
    // The wider range goes back before the early return. Left narrowed, the boxes would refuse 0
    // for the next move.
    if (kind == 3) ranges(Any_Number());
    if (refused) return;
  }
  v->Edit().Object_SetMinPosition(kind, xyz[0], xyz[1], xyz[2]);
}

// The view centre follows the chosen origin; the axes are drawn afresh.
void TObjectDialog::Origin_Moved() {
  // moveOrigin is the source here: the drawn axes and, under the condition below, the camera's
  // view point are copied from it. Whoever changes the origin must store it there first.
  TVexaBase* v = vexa;
  for (int k = 0; k < 3; ++k) v->Geometry().objectAxesOrigin[k] = v->Ui().moveOrigin[k];
  // A model may have no current camera; the axes are then still moved and drawn. With the axes
  // hidden or rotation about the mid point, the view point stays where it was.
  if (tag_VIEW_CAMERA* cam = v->currentModel->currentCamera)
    if (v->Geometry().rotateAboutOrigin && v->set.view.showObjectAxes)
      for (int k = 0; k < 3; ++k) cam->viewPoint[k] = v->Ui().moveOrigin[k];
  // Both marks are set before the drawing call, so that the box and the axes are already known to
  // be out of date when the mesh is drawn.
  v->Ui().objectBoxRebuild = 1;
  v->Render().objectAxesStale = 1;
  v->View().Draw_Mesh();
}

// The last step of each rotation choice. While Origin is ticked it decides the other three
// choices, so they are disabled and only Adjust is enabled; without it the reverse holds.
void TObjectDialog::Finish_Rotate_Setup() {
  TVexaBase* v = vexa;
  const bool origin = Find<TCheckBox>("OriginRotate")->Checked();
  Find<TControl>("OriginAdjust")->SetEnabled(origin);
  for (const char* n : {"RotateAboutMidPoint", "RotateAboutOrigin", "ShowObjectAxes"})
    Find<TControl>(n)->SetEnabled(!origin);
  if (origin) v->Ui().objectBoxRebuild = v->Render().objectAxesStale = 1;
  // The centre is renewed first, because the pivot is then set to it.
  v->Geometry().Set_objCenterPoint();
  v->Geometry().Set_objPivotPoint_To_objCenterPoint();
  v->currentModel->viewSetupState = 1;
  v->View().aka_View_3D();
}

// Takes the typed step when MoveStep5 is clicked, on Enter, and at the start of a drag. If the
// text is refused the step in use stays as it was.
void TObjectDialog::Get_MoveStepEdit() {
  TVexaBase* v = vexa;
  double typed = 0;
  if (v->helpMode || !Take_Typed(this, "MoveStepEdit", typed)) return;
  v->valueSteps.object = typed;
}

// Swaps the upper groups for the origin group. Both end at the same height, 174 + 190 = 364 for
// ScaleGroup, so the groups below stay in place. Zero All Z is hidden too, and originAdjusting
// tells the rest of the program which state applies.
void TObjectDialog::ShowOriginGroup(bool shown) {
  for (const char* n : {"MinMaxGroup", "SizePanel", "ScaleGroup"}) Find<TControl>(n)->SetVisible(!shown);
  Find<TControl>("AdjustOriginGroup")->SetVisible(shown);
  Find<TControl>("ZeroAllZ")->SetVisible(!shown);
  vexa->Edit().originAdjusting = shown ? 1 : 0;
}

// Puts the radio buttons and check boxes back to the state held in the fields and settings.
void TObjectDialog::Set_All_Radio_Buttons() {
  TVexaBase* v = vexa;
  // Holds setUp at 1 only for the length of this method. It is called both from Form_Setup, where
  // setUp must stay on, and after a help click, where it must be off again.
  TKeepValues kept;
  kept.Set(setUp, 1);
  const std::string step = "MoveStep" + std::to_string(stepIndex >= 1 && stepIndex <= 4 ? stepIndex : 5);
  Find<TRadioButton>(step.c_str())->SetChecked(true);
  Find<TRadioButton>(aboutOrigin ? "RotateAboutOrigin" : "RotateAboutMidPoint")->SetChecked(true);
  Find<TCheckBox>("OriginRotate")->SetChecked(originFlag != 0);
  Find<TCheckBox>("ShowObjectAxes")->SetChecked(v->set.view.showObjectAxes != 0);
}

void TObjectDialog::AssignFont() { Object_Font(this); }

// A button is flat when its kind has edges switched off. The image buttons are picked by name
// because a caption does not tell them apart: UseOrigin and DiscardOrigin have captions, OK and
// Help have none.
void TObjectDialog::SetButtonLook() {
  TVexaBase* v = vexa;
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* b = dynamic_cast<TSpeedButton*>(Components(i))) {
      const std::string n = b->Name().str();
      const bool image = n == "OK" || n == "Help" || n == "UseOrigin" || n == "DiscardOrigin";
      b->SetFlat(image ? !v->set.look.imageButtonEdges : !v->set.look.textButtonEdges);
    }
}

// Returns the topic for any message, but opens help only when the left button is released in help
// mode outside customising.
int TObjectDialog::ContextSensitiveHelp(int message, HWND window) {
  const int topic = Topic_For_Window(this, kObjectTopics, std::size(kObjectTopics), window);
  if (topic > 0 && message == WM_LBUTTONUP && !vexa->customiseMode && vexa->helpMode) {
    vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
    // The click may have changed the mark on a radio button or check box while its handler ignored
    // it, so the marks are put back.
    Set_All_Radio_Buttons();
  }
  return topic;
}

// Leaves the page in a fixed order: clear the origin state, work out the limits and boxes again,
// redraw, then ask to be closed.
void TObjectDialog::Do_Exit() {
  TVexaBase* v = vexa;
  if (originBusy) return;
  tag_OBJECT_DATA* m = v->currentModel;
  v->SetCursor_ScreenBusy();
  // These flags are shared, so they are cleared here rather than left to affect the view after the
  // page has gone. The next opening therefore starts with rotation about the mid point.
  v->Geometry().rotateAboutOrigin = v->set.view.showObjectAxes = v->set.view.objectPivotSet = 0;
  v->Edit().originAdjusting = 0;
  // The origin, the axis lengths and the drawn axes all return to 0, which undoes anything dragged
  // or typed but not used.
  for (int k = 0; k < 3; ++k) v->Ui().moveOrigin[k] = v->Ui().objectAxisLength[k] = v->Geometry().objectAxesOrigin[k] = 0.0;
  v->Ui().objectBoxRebuild = v->Render().objectAxesStale = 1;
  v->Geometry().Calculate_dwgDXF_Min_Max();
  v->Geometry().Set_objCenterPoint();
  v->Geometry().SetBoundingBoxAllLayers(m->firstDXF);
  // Both marks must be set before the view call that follows, so that it does not start from old
  // display data.
  m->displayListsDirty = 1;
  m->viewSetupState = 1;
  v->View().aka_View_3D();
  v->AreaUi().objectPageOpen = 0;
  // Only a request: the page does not free itself here, since the click or key handler that called
  // this method is still running.
  v->MainWindow().objectDlgCloseRequest = 1;
  v->SetCursor_ScreenDefault();
}

// ---- Calculate Scale Factor --------------------------------------------------------------------

TCalcScaleFactorDialog::TCalcScaleFactorDialog(TComponent* owner) : TVexaDialog<ICalcScaleFactorDialog>(owner) {
  TVexaBase* v = vexa;
  SetName("CalcScaleFactorDialog");
  SetCaption("Calculate Scale Factor");
  SetBorderIcons(biSystemMenu);
  SetBounds(0, 0, 300, 250);
  BuildControls(this, {
      {ckGroupBox, "AxisGroup", "Select Axis", "", "", 8, 8, 284, 44},
      {ckRadioButton, "XAxis", "X", "Select X axis", "AxisGroup", 16, 18, 60, 18},
      {ckRadioButton, "YAxis", "Y", "Select Y axis", "AxisGroup", 110, 18, 60, 18},
      {ckRadioButton, "ZAxis", "Z", "Select Z axis", "AxisGroup", 204, 18, 60, 18},
      {ckGroupBox, "OrigGroup", "Size on Axis", "", "", 8, 56, 140, 48},
      {ckEdit, "OrigSize", "", "Object size on selected axis", "OrigGroup", 8, 18, 124, 21},
      {ckGroupBox, "NewGroup", "New Size", "", "", 152, 56, 140, 48},
      {ckEdit, "NewSize", "", "Enter new size for selected axis", "NewGroup", 8, 18, 124, 21},
      {ckGroupBox, "FactorGroup", "Scale Factor", "", "", 8, 108, 284, 56},
      {ckEdit, "ScaleFactor", "", "Scale factor", "FactorGroup", 8, 22, 160, 21},
      {ckSpeedButton, "Calculate", "Calculate", "Calculate the scale factor", "FactorGroup", 176, 20, 100, 25},
      {ckSpeedButton, "OK", "", "Accept all changes and close this dialog box", "", 80, 178, 64, 30},
      {ckSpeedButton, "Cancel", "", "Ignore changes and close this dialog box", "", 156, 178, 64, 30},
  });
  // OrigSize and ScaleFactor show results; NewSize is the one box to type in.
  Find<TEdit>("OrigSize")->SetReadOnly(true);
  Find<TEdit>("ScaleFactor")->SetReadOnly(true);
  const char* axes[3] = {"XAxis", "YAxis", "ZAxis"};
  for (int k = 0; k < 3; ++k)
    Find<TRadioButton>(axes[k])->OnClick = [this, k](TObject*) { AxisClick(k); };
  Find<TSpeedButton>("Calculate")->OnClick = [this, v](TObject*) {
    if (!v->helpMode && !v->customiseMode) CalculateClick();
  };
  Acting_Number_Box(this, "NewSize", "the new size", Number_Above(0), [this](double size) { Calculate(size); });
  // A size typed without pressing Calculate is taken first, which also updates the stored factor.
  // If it is refused the dialog stays open.
  Find<TSpeedButton>("OK")->OnClick = [this, v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicOk) && Take_Changed_Boxes(this)) SetModalResult(mrOk);
  };
  Find<TSpeedButton>("Cancel")->OnClick = [this, v](TObject*) {
    if (v->helpMode)
      v->Ui().MainForm_DoContextSensitiveHelp(kTopicCancel);
    else
      SetModalResult(mrCancel);
  };
  Form_Setup();
}

void TCalcScaleFactorDialog::Form_Setup() {
  TVexaBase* v = vexa;
  // GetOrigSize comes first because Calculate divides by the presentSize it sets.
  GetOrigSize();
  Set_All_Radio_Buttons();
  Calculate(v->Edit().calcNewSize);
  Object_Font(this);
  Find<TSpeedButton>("Calculate")->SetFlat(!v->set.look.textButtonEdges);
  for (const char* b : {"OK", "Cancel"}) Find<TSpeedButton>(b)->SetFlat(!v->set.look.imageButtonEdges);
}

// Six decimals are shown, but presentSize keeps the full value for the division.
void TCalcScaleFactorDialog::GetOrigSize() {
  TVexaBase* v = vexa;
  const tag_OBJECT_DATA* m = v->currentModel;
  const int axis = v->scaleFactorAxis == 0 ? 0 : v->scaleFactorAxis == 1 ? 1 : 2;
  presentSize = std::fabs(m->modelMax[axis] - m->modelMin[axis]);
  Find<TEdit>("OrigSize")->SetText(Object_Number(6, presentSize).c_str());
}

// The new axis and its size are in place before a waiting number is taken, so the factor is worked
// out for the new axis. With a new size of 10 on a model 40 wide and 20 deep, going from X to Y
// changes the factor from 0.25 to 0.5.
void TCalcScaleFactorDialog::AxisClick(int axis) {
  if (setUp || vexa->helpMode) return;
  vexa->scaleFactorAxis = axis;
  GetOrigSize();
  Take_Changed_Boxes(this, false);
  Calculate(vexa->Edit().calcNewSize);
}

void TCalcScaleFactorDialog::CalculateClick() {
  double size = 0;
  if (Take_Typed(this, "NewSize", size)) Calculate(size);
}

// Stores the size and the factor in the shared edit state and shows both. A present size of 40 and
// a new size of 10 give 10 / 40 = 0.25.
void TCalcScaleFactorDialog::Calculate(double size) {
  TVexaBase* v = vexa;
  v->Edit().calcNewSize = size;
  Find<TEdit>("NewSize")->SetText(Object_Number(9, size).c_str());
  // A model flat along the axis has no size to scale from: the factor stays 1.
  double factor = presentSize > 0 ? size / presentSize : 1.0;
  // A present size very close to 0 can make the division overflow to infinity; the factor then
  // falls back to 1.
  if (!std::isfinite(factor)) factor = 1.0;
  // Keeps the factor above 0. The stored size can itself be 0, carried over from an axis on which
  // the model is flat, and on an axis 40 long that would give 0 / 40 = 0.
  if (factor < 1e-9) factor = 1e-9;
  v->Edit().calcScaleFactor = factor;
  Find<TEdit>("ScaleFactor")->SetText(Object_Number(9, factor).c_str());
}

void TCalcScaleFactorDialog::Set_All_Radio_Buttons() {
  const int axis = vexa->scaleFactorAxis == 0 ? 0 : vexa->scaleFactorAxis == 1 ? 1 : 2;
  // Checking a button in code would otherwise count as a click and run AxisClick.
  setUp = 1;
  Find<TRadioButton>(axis == 0 ? "XAxis" : axis == 1 ? "YAxis" : "ZAxis")->SetChecked(true);
  setUp = 0;
}

// ---- Scale Factor Units of Measurement -----------------------------------------------------------

TMsfUnitsDialog::TMsfUnitsDialog(TComponent* owner) : TVexaDialog<IMsfUnitsDialog>(owner) {
  TVexaBase* v = vexa;
  SetName("MsfUnitsDialog");
  SetCaption("Scale Factor Units of Measurement");
  SetBorderIcons(biSystemMenu);
  SetBounds(0, 0, 560, 420);
  BuildControls(this, {
      {ckGroupBox, "ImportGroup", "Import Units", "", "", 8, 8, 130, 184},
      {ckGroupBox, "ExportGroup", "Export Units", "", "", 144, 8, 130, 184},
      {ckGroupBox, "SizeGroup", "Object Size", "", "", 280, 8, 272, 184},
      {ckLabel, "CurrentLabel", "Current Size", "", "SizeGroup", 90, 18, 84, 16},
      {ckLabel, "ScaledLabel", "Scaled Size", "", "SizeGroup", 180, 18, 84, 16},
      {ckLabel, "WidthLabel", "Width (X)", "", "SizeGroup", 8, 40, 78, 16},
      {ckLabel, "DepthLabel", "Depth (Y)", "", "SizeGroup", 8, 66, 78, 16},
      {ckLabel, "HeightLabel", "Height (Z)", "", "SizeGroup", 8, 92, 78, 16},
      {ckEdit, "InWidth", "", "", "SizeGroup", 90, 38, 84, 21},
      {ckEdit, "InDepth", "", "", "SizeGroup", 90, 64, 84, 21},
      {ckEdit, "InHeight", "", "", "SizeGroup", 90, 90, 84, 21},
      {ckEdit, "OutWidth", "", "", "SizeGroup", 180, 38, 84, 21},
      {ckEdit, "OutDepth", "", "", "SizeGroup", 180, 64, 84, 21},
      {ckEdit, "OutHeight", "", "", "SizeGroup", 180, 90, 84, 21},
      {ckLabel, "InFactorLabel", "Input Scale Factor", "", "SizeGroup", 8, 128, 166, 16},
      {ckEdit, "InFactor", "", "", "SizeGroup", 8, 148, 256, 21},
      {ckGroupBox, "OutputGroup", "Output Scale Factor", "", "", 8, 198, 544, 138},
      {ckLabel, "Factor1Label", "Scale Factor 1", "", "OutputGroup", 8, 22, 140, 16},
      {ckEdit, "Factor1", "", "", "OutputGroup", 150, 20, 250, 21},
      {ckLabel, "Factor2Label", "Scale Factor 2", "", "OutputGroup", 8, 52, 140, 16},
      {ckEdit, "Factor2", "", "", "OutputGroup", 150, 50, 250, 21},
      {ckSpeedButton, "SetFactor2", "Set SF2 to 1.0", "", "OutputGroup", 408, 48, 128, 25},
      {ckLabel, "OutFactorLabel", "Output Scale Factor", "", "OutputGroup", 8, 82, 140, 16},
      {ckEdit, "OutFactor", "", "", "OutputGroup", 150, 80, 250, 21},
      {ckSpeedButton, "Update", "Update SF", "", "OutputGroup", 408, 78, 128, 25},
      {ckSpeedButton, "OK", "", "", "", 150, 350, 64, 30},
      {ckSpeedButton, "Help", "", "", "", 222, 350, 64, 30},
      {ckSpeedButton, "Cancel", "", "", "", 294, 350, 64, 30},
      {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "", 366, 350, 40, 30},
  });
  // Makes seven radio buttons for each side, named by side and unit, such as "InInches". They are
  // 22 apart, so the last starts at 20 + 22 * 6 = 152 and still fits in the group's height of 184.
  for (int side = 0; side < 2; ++side)
    for (int i = 0; i < 7; ++i) {
      const std::string name = std::string(side == 0 ? "In" : "Out") + kMsfUnitNames[i];
      BuildControls(this, {{ckRadioButton, name.c_str(), kMsfUnitNames[i], "", side == 0 ? "ImportGroup" : "ExportGroup",
                            10, 20 + 22 * i, 112, 18}});
      Find<TRadioButton>(name.c_str())->OnClick = [this, side, i](TObject*) { UnitClick(side == 0, i); };
    }
  // Factor2 is missing from this list because it is the only number the user may type here.
  for (const char* e : {"InWidth", "InDepth", "InHeight", "OutWidth", "OutDepth", "OutHeight", "InFactor", "Factor1",
                        "OutFactor"})
    Find<TEdit>(e)->SetReadOnly(true);
  Acting_Number_Box(this, "Factor2", "Scale Factor 2", Number_Above(0), [this](double f) {
    factor2 = f;
    DisplayOutputSize();
  });
  // With a second factor of 1 the output factor is the plain ratio of the two units.
  Find<TSpeedButton>("SetFactor2")->OnClick = [this, v](TObject*) {
    if (Help_Takes_Click(*v, kTopicObjectScaleFactor)) return;
    factor2 = 1.0;
    DisplayOutputSize();
  };
  // A refused text stops before the display is renewed, so the sizes shown still belong to the
  // last accepted factor.
  Find<TSpeedButton>("Update")->OnClick = [this, v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicObjectOutputSize) && Take_Typed(this, "Factor2", factor2)) DisplayOutputSize();
  };
  // A second factor still waiting in its box is taken first, so the output factor that OKClick
  // stores includes it.
  Find<TSpeedButton>("OK")->OnClick = [this, v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicOk) && Take_Changed_Boxes(this)) OKClick();
  };
  Find<TSpeedButton>("Cancel")->OnClick = [this, v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicCancel)) SetModalResult(mrCancel);
  };
  Find<TSpeedButton>("Help")->OnClick = [v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicHelp)) v->Ui().MainForm_DoHelpContext(713);
  };
  TSpeedButton* toggle = Find<TSpeedButton>("ContextHelp");
  // A group of one that may be all up makes the speed button a toggle: it stays down after one
  // click and comes up with the next.
  toggle->SetGroupIndex(1);
  toggle->SetAllowAllUp(true);
  Wire_Context_Help(this, *v, [this] { Set_All_Radio_Buttons(); });
  Form_Setup();
}

// Loads the stored units and second factor, then sets the buttons and shows the sizes.
// Set_All_Radio_Buttons has to run before DisplayOutputSize, which divides by the unit factors it
// sets.
void TMsfUnitsDialog::Form_Setup() {
  TVexaBase* v = vexa;
  unitIndex[0] = v->set.edit.inputUnits;
  unitIndex[1] = v->set.edit.outputUnits;
  // These start values matter when the stored output unit is outside the table: no button is then
  // checked for it and its factor stays 1.
  unitFactor[0] = unitFactor[1] = 1.0;
  factor2 = v->unitFactors[0];
  Find<TEdit>("InFactor")->SetText(Object_Number(15, v->inputScale).c_str());
  Set_All_Radio_Buttons();
  DisplayOutputSize();
  Object_Font(this);
  for (const char* b : {"SetFactor2", "Update"}) Find<TSpeedButton>(b)->SetFlat(!v->set.look.textButtonEdges);
  for (const char* b : {"OK", "Help", "Cancel", "ContextHelp"}) Find<TSpeedButton>(b)->SetFlat(!v->set.look.imageButtonEdges);
}

void TMsfUnitsDialog::Set_All_Radio_Buttons() {
  // The unit buttons' clicks set the dialog's factors from the stored units.
  const int in = unitIndex[0] >= 0 && unitIndex[0] <= 5 ? unitIndex[0] : 6;
  // A stored input unit outside 0 to 5 is treated as 6, miles, and the corrected index is kept in
  // unitIndex.
  Find<TRadioButton>((std::string("In") + kMsfUnitNames[in]).c_str())->SetChecked(true);
  unitIndex[0] = in;
  // Set directly as well as by the button's click, because UnitClick does nothing in help mode and
  // this method is also called after a help click.
  unitFactor[0] = kMsfUnitMetres[in];
  if (unitIndex[1] >= 0 && unitIndex[1] <= 6) {
    Find<TRadioButton>((std::string("Out") + kMsfUnitNames[unitIndex[1]]).c_str())->SetChecked(true);
    unitFactor[1] = kMsfUnitMetres[unitIndex[1]];
  }
}

// Records the unit chosen on one side. Index and factor are stored before a waiting second factor
// is taken, because taking it already shows the sizes and must use the new unit.
void TMsfUnitsDialog::UnitClick(bool import, int index) {
  if (vexa->helpMode) return;
  unitIndex[import ? 0 : 1] = index;
  unitFactor[import ? 0 : 1] = kMsfUnitMetres[index];
  Take_Changed_Boxes(this, false);
  DisplayOutputSize();
}

// Works out the factors and scaled sizes and shows them; the model is not changed. Inches in and
// millimeters out give 0.0254 / 0.001 = 25.4, a second factor of 2 makes 50.8, and a width of 10
// is shown as 508.
void TMsfUnitsDialog::DisplayOutputSize() {
  const tag_OBJECT_DATA* m = vexa->currentModel;
  double size[3];
  for (int k = 0; k < 3; ++k) size[k] = std::fabs(m->modelMax[k] - m->modelMin[k]);
  const char* in[3] = {"InWidth", "InDepth", "InHeight"};
  const char* out[3] = {"OutWidth", "OutDepth", "OutHeight"};
  for (int k = 0; k < 3; ++k) Find<TEdit>(in[k])->SetText(Object_Number(15, size[k]).c_str());
  // The divisor cannot be 0, as it is either the starting 1.0 or an entry of kMsfUnitMetres.
  factor1 = unitFactor[0] / unitFactor[1];
  Find<TEdit>("Factor1")->SetText(Object_Number(15, factor1).c_str());
  Find<TEdit>("Factor2")->SetText(Object_Number(15, factor2).c_str());
  outputFactor = factor1 * factor2;
  Find<TEdit>("OutFactor")->SetText(Object_Number(15, outputFactor).c_str());
  for (int k = 0; k < 3; ++k) Find<TEdit>(out[k])->SetText(Object_Number(15, size[k] * outputFactor).c_str());
}

// Only here do the choices reach the shared settings, so leaving by Cancel changes none of them.
// unitFactors[0] keeps the second factor for the next opening, and unitFactors[1] hands the
// combined factor to the page's Units button.
void TMsfUnitsDialog::OKClick() {
  TVexaBase* v = vexa;
  v->set.edit.inputUnits = unitIndex[0];
  v->set.edit.outputUnits = unitIndex[1];
  v->unitFactors[0] = factor2;
  v->unitFactors[1] = outputFactor;
  v->Geometry().Calculate_dwgDXF_Min_Max();
  v->Geometry().Set_objCenterPoint();
  SetModalResult(mrOk);
}

// The table is searched first; if it has no entry for the window, the unit buttons are compared by
// handle.
int TMsfUnitsDialog::ContextSensitiveHelp(int message, HWND window) {
  int topic = Topic_For_Window(this, kMsfTopics, std::size(kMsfTopics), window);
  for (int side = 0; side < 2 && topic < 0; ++side)
    for (int i = 0; i < 7; ++i) {
      const std::string name = std::string(side == 0 ? "In" : "Out") + kMsfUnitNames[i];
      // All seven buttons of a side share one topic: 468 for the input units and 472 for the
      // output units.
      if (Find<TWinControl>(name.c_str())->Handle() == window) topic = side == 0 ? 468 : 472;
    }
  if (message == WM_LBUTTONUP && topic > 0 && vexa->helpMode) {
    vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
    // The click has moved the mark to another unit although UnitClick ignored it, so the mark goes
    // back to the unit in use.
    Set_All_Radio_Buttons();
  }
  return topic;
}
