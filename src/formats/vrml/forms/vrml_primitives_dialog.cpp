/*
 * Builds the dialog that edits the segment counts and crease angles kept in core->set.vrml, and
 * registers it under the name the dialog runner asks for. Three tables tie control names to help
 * topics and settings, so the constructor, the fill methods and the read-back loop over the same
 * rows. The two kinds of setting travel differently: a count is stored as soon as its scroll bar
 * moves, while the angles are read from their boxes only when OK is pressed. Help mode diverts
 * clicks to help topics and then shows the stored counts again.
 */
#include "formats/vrml/forms/vrml_primitives_dialog.h"

#include <cmath>
#include <string>

#include "app/vexabase.h"
#include "formats/vrml/vrml_settings.h"
#include "ui/form_registry.h"
#include "ui/look_settings.h"
#include "ui/my_font.h"
#include "ui/forms/context_help_button.h"
#include "ui/forms/number_boxes.h"
#include "ui/help_topic_names.h"
#include "ui/ui_part.h"

namespace {
struct TTopic {
  const char* control;
  int topic;
};
const TTopic kTopics[] = {{"ConeScroll", 799},         {"SphereScroll", 800},         {"CylinderScroll", 801},
                          {"ConeCreaseAngle", 1163},   {"CylinderCreaseAngle", 1164}, {"SphereCreaseAngle", 1165}};

// A scroll bar, the read-only edit that shows its value and the setting it moves.
struct TCount {
  const char* scroll;
  const char* edit;
  // A pointer to member, so one loop can reach a different setting in each row through
  // core->set.vrml.*setting.
  int TVrmlSettings::*setting;
};
// The row order matters: the constructor's minima and maxima arrays are matched to these rows by
// index.
const TCount kCounts[] = {{"ConeScroll", "ConeEdit", &TVrmlSettings::vrmlConeSegments},
                          {"CylinderScroll", "CylinderEdit", &TVrmlSettings::vrmlCylinderSegments},
                          {"SphereScroll", "SphereEdit", &TVrmlSettings::vrmlSphereSegments}};
struct TAngle {
  const char *edit, *label;
  double TVrmlSettings::*setting;
};
const TAngle kAngles[] = {{"ConeCreaseAngle", "the cone's crease angle", &TVrmlSettings::vrmlConeCreaseAngle},
                          {"CylinderCreaseAngle", "the cylinder's crease angle", &TVrmlSettings::vrmlCylinderCreaseAngle},
                          {"SphereCreaseAngle", "the sphere's crease angle", &TVrmlSettings::vrmlSphereCreaseAngle}};
}  // namespace

IVexaForm* Make_VrmlPrimitives_Form(int) { return new TVrmlPrimitivesDialog(Application); }

void Register_VrmlPrimitives_Form() {
  RegisterDialogForm("VrmlPrimitivesDlg", Make_VrmlPrimitives_Form);
}

TVrmlPrimitivesDialog::TVrmlPrimitivesDialog(TComponent* owner) : TVexaDialog<IVrmlPrimitivesDialog>(owner) {
  SetCaption("VRML Primitives");
  SetBounds(0, 0, 289, 421);
  // The fifth entry of a row names its parent, and positions count from that parent's corner. The
  // control names must match the strings in the tables above and in the Find calls.
  BuildControls(this, {
      {ckPanel, "MasterPanel", "", "", "", 0, 0, 289, 421},
      {ckGroupBox, "GroupBox5", "VRML Cone Primitive", "", "MasterPanel", 8, 8, 273, 120},
      {ckLabel, "ConeLabel", "Vary Number of Sides (as triangles)", "", "GroupBox5", 8, 18, 200, 16},
      {ckEdit, "ConeEdit", "", "", "GroupBox5", 210, 16, 50, 21},
      {ckScrollBar, "ConeScroll", "", "", "GroupBox5", 8, 44, 255, 17},
      {ckLabel, "ConeCreaseLabel", "Crease Angle", "", "GroupBox5", 8, 74, 100, 16},
      {ckEdit, "ConeCreaseAngle", "", "", "GroupBox5", 120, 72, 80, 21},
      {ckGroupBox, "GroupBox6", "Vrml Cylinder Primitive", "", "MasterPanel", 8, 134, 273, 120},
      {ckLabel, "CylinderLabel", "Vary Number of Sides (as quads)", "", "GroupBox6", 8, 18, 200, 16},
      {ckEdit, "CylinderEdit", "", "", "GroupBox6", 210, 16, 50, 21},
      {ckScrollBar, "CylinderScroll", "", "", "GroupBox6", 8, 44, 255, 17},
      {ckLabel, "CylinderCreaseLabel", "Crease Angle", "", "GroupBox6", 8, 74, 100, 16},
      {ckEdit, "CylinderCreaseAngle", "", "", "GroupBox6", 120, 72, 80, 21},
      {ckGroupBox, "GroupBox4", "VRML Sphere Primitive", "", "MasterPanel", 8, 260, 273, 120},
      {ckLabel, "SphereLabel", "Vary Density of Faces", "", "GroupBox4", 8, 18, 200, 16},
      {ckEdit, "SphereEdit", "", "", "GroupBox4", 210, 16, 50, 21},
      {ckScrollBar, "SphereScroll", "", "", "GroupBox4", 8, 44, 255, 17},
      {ckLabel, "SphereCreaseLabel", "Crease Angle", "", "GroupBox4", 8, 74, 100, 16},
      {ckEdit, "SphereCreaseAngle", "", "", "GroupBox4", 120, 72, 80, 21},
      {ckPanel, "Panel11", "", "", "MasterPanel", 8, 386, 273, 30},
      {ckSpeedButton, "OK", "OK", "Accept all changes and close this dialog box", "Panel11", 4, 2, 80, 25},
      {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "Panel11", 96, 2, 40, 25},
      {ckSpeedButton, "Help", "Help", "", "Panel11", 148, 2, 60, 25},
  });
  TVexaBase* core = vexa;
  // In kCounts order: cone and cylinder run from 4 to 36, the sphere from 0 to 20.
  const int maxima[3] = {36, 36, 20}, minima[3] = {4, 4, 0};
  for (int i = 0; i < 3; ++i) {
    const TCount& c = kCounts[i];
    TScrollBar* bar = Find<TScrollBar>(c.scroll);
    bar->SetMin(minima[i]);
    bar->SetMax(maxima[i]);
    bar->PageSize = 0;
    Find<TEdit>(c.edit)->SetReadOnly(true);
    // A moved scroll bar changes its setting at once.
    bar->OnChange = [this, core, bar, c](TObject*) {
      // In help mode a moved bar leaves the setting alone. Otherwise a cone bar at 12 stores 12 in
      // vrmlConeSegments and writes "12" into ConeEdit.
      if (core->helpMode) return;
      core->set.vrml.*c.setting = bar->Position();
      Find<TEdit>(c.edit)->SetText(std::to_string(core->set.vrml.*c.setting).c_str());
    };
  }
  TSpeedButton* help = Find<TSpeedButton>("ContextHelp");
  // A group index other than zero makes the button stay down when clicked, and AllowAllUp lets a
  // second click release it although it is alone in its group.
  help->SetGroupIndex(66);
  help->SetAllowAllUp(true);
  Wire_Context_Help(this, *core, [this] { Set_All_Radio_Buttons(); });
  Find<TSpeedButton>("Help")->OnClick = [this, core](TObject*) {
    if (core->helpMode) DoContextSensitiveHelp(kTopicHelp);
  };
  Find<TSpeedButton>("OK")->OnClick = [this, core](TObject*) {
    if (core->helpMode) return DoContextSensitiveHelp(kTopicOk);
    if (core->customiseMode) return;
    // The dialog closes only when the three angle boxes are accepted; otherwise it stays open for
    // a correction.
    if (GetCreaseAngles()) SetModalResult(mrOk);
  };
  // Crease angles are in radians, so the upper limit is pi and not 180.
  for (const TAngle& a : kAngles) Number_Box(this, a.edit, a.label, Number_From(0, M_PI));
  // Comes last because it looks up the controls by name and sets bar positions, which need the
  // ranges given above.
  Form_Setup();
}

void TVrmlPrimitivesDialog::Form_Setup() {
  SetCreaseAngles();
  Find<TSpeedButton>("Help")->SetVisible(false);
  Set_All_Radio_Buttons();
  AssignFont();
  SetButtonLook();
}

void TVrmlPrimitivesDialog::SetCreaseAngles() {
  TVexaBase* core = vexa;
  for (const TAngle& a : kAngles)
    Find<TEdit>(a.edit)->SetText(core->FormatShowFloat(core->set.look.dropZerosDisplay, 4, core->set.vrml.*a.setting).c_str());
}

// All three boxes are read before Refused is asked. After success the boxes are filled again, so
// they show the stored values in the display format.
bool TVrmlPrimitivesDialog::GetCreaseAngles() {
  TVexaBase* core = vexa;
  TTypedBoxes typed(this);
  for (const TAngle& a : kAngles) core->set.vrml.*a.setting = typed.Number(a.edit, core->set.vrml.*a.setting);
  if (typed.Refused()) return false;
  SetCreaseAngles();
  return true;
}

// Copies the stored counts into the edits and scroll bars. It also runs after a help topic, which
// puts back a bar that was moved in help mode without changing its setting.
void TVrmlPrimitivesDialog::Set_All_Radio_Buttons() {
  TVexaBase* core = vexa;
  for (const TCount& c : kCounts) {
    Find<TEdit>(c.edit)->SetText(std::to_string(core->set.vrml.*c.setting).c_str());
    Find<TScrollBar>(c.scroll)->SetPosition(core->set.vrml.*c.setting);
  }
}

// Only the typeface name is taken over; without a dialogFont the form keeps its own.
void TVrmlPrimitivesDialog::AssignFont() {
  TVexaBase* core = vexa;
  if (core->dialogFont) Font()->SetName(core->dialogFont->name);
}

void TVrmlPrimitivesDialog::SetButtonLook() {
  const bool flat = !vexa->set.look.imageButtonEdges;
  for (const char* name : {"OK", "Help", "ContextHelp"}) Find<TSpeedButton>(name)->SetFlat(flat);
}

void TVrmlPrimitivesDialog::DoContextSensitiveHelp(int topic) {
  TVexaBase* core = vexa;
  if (!core->helpMode) return;
  core->Ui().MainForm_DoContextSensitiveHelp(topic);
  Set_All_Radio_Buttons();
}

// Returns the topic of the control that owns the window, or -1 if it is not in kTopics. The topic
// is returned for any message, but help is shown only on the release of the left button, outside
// customise mode and with help mode on: releasing over ConeScroll then shows 799.
int TVrmlPrimitivesDialog::ContextSensitiveHelp(int message, HWND window) {
  int topic = -1;
  for (const TTopic& t : kTopics) {
    const TWinControl* c = Find<TWinControl>(t.control);
    if (c && c->Handle() == window) topic = t.topic;
  }
  if (topic > 0 && !vexa->customiseMode && message == WM_LBUTTONUP) DoContextSensitiveHelp(topic);
  return topic;
}
