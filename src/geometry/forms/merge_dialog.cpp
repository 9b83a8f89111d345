/*
 * Builds the merge dialog, shows the model's or one layer's bounds, and collects the merge type,
 * the removal choices and three per-axis distances. The constructor creates the controls, hooks up
 * their handlers and ends with Form_Setup, which fills them from the shared core and the current
 * model. Distances are edited in the dialog's own array and reach the core through OKClick, while
 * merge type, removal flags and precision are written to the core as soon as they change. Help
 * mode diverts clicks to a help topic, after which the marks are set again from the stored values.
 */
#include "geometry/forms/merge_dialog.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>

#include "app/tool_commands_part.h"
#include "app/vexabase.h"
#include "meshops/tool_settings.h"
#include "model/paged.h"
#include "edit/edit_part.h"
#include "geometry/geometry_part.h"
#include "io/forms/form_common.h"
#include "ui/forms/form_fit.h"
#include "ui/form_registry.h"
#include "ui/forms/number_boxes.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"

namespace {
// Looked up by ContextSensitiveHelp. The button topics are given again in the constructor's action
// calls, so a changed number has to be changed in both places.
const TFormTopic kTopics[] = {{"MinX", 459},          {"MinY", 460},     {"MinZ", 461},      {"MaxX", 456},
                          {"MaxY", 457},          {"MaxZ", 458},     {"SizeX", 462},     {"SizeY", 463},
                          {"SizeZ", 464},         {"RemoveVertices", 1260}, {"RemoveFaces", 757},
                          {"StdType", 465},       {"OptType", 466},  {"FindMinDistance", 1751},
                          {"DiffX", 453},         {"DiffY", 454},    {"DiffZ", 455},     {"CopyXtoYZ", 452},
                          {"Precision", 1304},    {"OK", kTopicOk},  {"Help", kTopicHelp},
                          {"Cancel", kTopicCancel}};
// In these four rows index 0, 1, 2 is X, Y, Z, matching minimum, maximum and distance, so one loop
// counter serves both the control and its value.
const char* const kMin[3] = {"MinX", "MinY", "MinZ"};
const char* const kMax[3] = {"MaxX", "MaxY", "MaxZ"};
const char* const kSize[3] = {"SizeX", "SizeY", "SizeZ"};
const char* const kDiff[3] = {"DiffX", "DiffY", "DiffZ"};

}  // namespace

IVexaForm* Make_Merge_Form(int) { return new TMergeDialog(Application); }

TMergeDialog::TMergeDialog(TComponent* owner) : TVexaDialog(owner) {
  TVexaBase* core = vexa;
  SetCaption("Merge Vertices, Edges and Faces");
  SetBounds(0, 0, 464, 533);
  // Must come before the handlers, which look controls up by name. Positions count from the parent
  // group: StdType at 18 inside MergeTypeGroup at 160 lies about 178 down the form.
  BuildControls(this, {
      {ckGroupBox, "ObjectSizeGroup", "Object Size", "", "", 8, 8, 448, 120},
      {ckEdit, "MinX", "", "", "ObjectSizeGroup", 30, 36, 130, 21},
      {ckEdit, "MinY", "", "", "ObjectSizeGroup", 30, 62, 130, 21},
      {ckEdit, "MinZ", "", "", "ObjectSizeGroup", 30, 88, 130, 21},
      {ckEdit, "MaxX", "", "", "ObjectSizeGroup", 166, 36, 130, 21},
      {ckEdit, "MaxY", "", "", "ObjectSizeGroup", 166, 62, 130, 21},
      {ckEdit, "MaxZ", "", "", "ObjectSizeGroup", 166, 88, 130, 21},
      {ckEdit, "SizeX", "", "", "ObjectSizeGroup", 302, 36, 130, 21},
      {ckEdit, "SizeY", "", "", "ObjectSizeGroup", 302, 62, 130, 21},
      {ckEdit, "SizeZ", "", "", "ObjectSizeGroup", 302, 88, 130, 21},
      {ckCheckBox, "RemoveVertices", "Remove Duplicate Vertices", "", "", 8, 136, 220, 17},
      {ckCheckBox, "RemoveFaces", "Remove Duplicate Faces", "", "", 236, 136, 220, 17},
      {ckGroupBox, "MergeTypeGroup", "Merge Type", "", "", 8, 160, 448, 70},
      {ckRadioButton, "StdType", "Standard (Vertices must exactly match)", "", "MergeTypeGroup", 8, 18, 400, 17},
      {ckRadioButton, "OptType", "Optional (Vertices must be close to one another)", "", "MergeTypeGroup", 8, 42,
       400, 17},
      {ckButton, "FindMinDistance", "Find Minimum Distance Between Vertices", "", "", 8, 238, 448, 25},
      {ckGroupBox, "OptionalMergeGroup", "Optional Merge", "", "", 8, 270, 448, 130},
      {ckLabel, "DiffLabel", "Enter maximum distance between the vertices", "", "OptionalMergeGroup", 8, 18, 400, 16},
      {ckEdit, "DiffX", "", "", "OptionalMergeGroup", 30, 40, 150, 21},
      {ckEdit, "DiffY", "", "", "OptionalMergeGroup", 30, 66, 150, 21},
      {ckEdit, "DiffZ", "", "", "OptionalMergeGroup", 30, 92, 150, 21},
      {ckButton, "CopyXtoYZ", "Copy X to Y and Z", "", "OptionalMergeGroup", 200, 64, 160, 25},
      {ckGroupBox, "PrecisionGroup", "Precision", "", "", 8, 408, 120, 50},
      {ckEdit, "Precision", "", "", "PrecisionGroup", 8, 18, 60, 21},
      {ckButton, "OK", "", "", "", 180, 480, 60, 30},
      {ckButton, "Help", "", "", "", 248, 480, 60, 30},
      {ckButton, "Cancel", "", "", "", 316, 480, 60, 30},
      {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "", 384, 480, 40, 30},
  });
  // Wraps a button's work: help mode shows the topic instead, and customise mode swallows the
  // click. The inner handler copies act and topic because it outlives this constructor.
  auto action = [this, core](const char* name, int topic, std::function<void()> act) {
    Find<TControl>(name)->OnClick = [this, core, topic, act](TObject*) {
      if (core->helpMode) return DoContextSensitiveHelp(topic);
      if (!core->customiseMode) act();
    };
  };
  // The typed boxes are taken first; if that fails, OKClick is not reached and the dialog stays
  // open with the core's distances untouched.
  action("OK", kTopicOk, [this] {
    if (Take_Changed_Boxes(this)) OKClick();
  });
  // Drops the edited distances, but the merge type, removal flags and precision already stored
  // stay as they are.
  action("Cancel", kTopicCancel, [this] { SetModalResult(mrCancel); });
  action("Help", kTopicHelp, [core] { core->Ui().MainForm_DoHelpContext(712); });
  // Works from the text now in the X box, and a value that is not accepted leaves all three
  // distances alone.
  action("CopyXtoYZ", 452, [this] {
    double x = 0;
    if (!Take_Typed(this, "DiffX", x)) return;
    distance[0] = distance[1] = distance[2] = x;
    SetDiffEdits();
  });
  action("FindMinDistance", 1751, [this] { FindMinDistanceClick(); });
  // A click in help mode changes no setting; Set_All_Radio_Buttons later puts the mark back where
  // mergeType says.
  auto radio = [this, core](const char* name, int value) {
    Find<TRadioButton>(name)->OnClick = [this, core, value](TObject*) {
      if (core->helpMode) return;
      core->ToolCommands().mergeType = value;
      Toggle_OptionalMergeGroup();
    };
  };
  radio("StdType", 0);
  radio("OptType", 1);
  // Keeps a pointer straight into the core's settings, so a click takes effect without OK.
  auto box = [this, core](const char* name, int32_t* setting) {
    TCheckBox* b = Find<TCheckBox>(name);
    b->OnClick = [core, b, setting](TObject*) {
      if (!core->helpMode) *setting = b->Checked() ? 1 : 0;
    };
  };
  box("RemoveVertices", &core->set.tools.removeDuplicateVerticesOnMerge);
  box("RemoveFaces", &core->set.tools.removeDuplicateFacesOnMerge);
  // The bounds are shown, not asked.
  for (const char* const* row : {kMin, kMax, kSize})
    for (int i = 0; i < 3; ++i) Find<TEdit>(row[i])->SetReadOnly(true);
  // Zero is allowed, so an axis can ask for no tolerance at all. The index is captured by value,
  // giving each box its own axis.
  for (int i = 0; i < 3; ++i)
    Acting_Number_Box(this, kDiff[i], (std::string("the optional merge distance ") + "XYZ"[i]).c_str(),
                      Number_At_Least(0), [this, i](double d) { distance[i] = d; });
  Acting_Number_Box(this, "Precision", "the decimals shown", Whole_From(2, 15), [this, core](double n) {
    core->set.look.dialogPrecision = int(n);
    ShowPrecision();
  });
  Wire_Context_Help(this, *core, [this] { Set_All_Radio_Buttons(); });
  // Toggle_OptionalMergeGroup does nothing on a hidden form, so the enabled state has to be set
  // when the form is shown.
  OnShow = [this](TObject*) { Toggle_OptionalMergeGroup(); };
  OnResize = [this](TObject*) { Cap_Form_To_Design(this, designHeight, designWidth); };
  Form_Setup();
}

// Runs at the end of the constructor, since it writes to controls that must already exist.
void TMergeDialog::Form_Setup() {
  TVexaBase* core = vexa;
  settingUp = 1;
  core->errorCount = 0;
  core->viewAbort = 0;
  tag_OBJECT_DATA* m = core->currentModel;
  if (!core->ToolCommands().mergeOneLayer) {
    // Has to run before modelMin and modelMax are copied, so that the bounds shown are fresh.
    core->Geometry().Calculate_dwgDXF_Min_Max();
    for (int i = 0; i < 3; ++i) minimum[i] = m->modelMin[i], maximum[i] = m->modelMax[i];
    SetCaption("Merge Data - All Layers");
  } else {
    // Takes the first displayed layer in list order; further displayed layers do not count. With
    // none displayed, the bounds and caption are left as they were.
    tag_DXF_LAYER* layer = m->firstLayer;
    while (layer && !layer->display) layer = layer->next;
    if (layer) {
      bool first = true;
      for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
        if (c->layer != layer || !c->vertexs) continue;
        for (int v = 0; v < c->vertexCount; ++v) {
          const tag_FVECTOR* p = Get_Vertex(c->vertexs, v);
          if (!p) continue;
          const double xyz[3] = {p->x, p->y, p->z};
          for (int i = 0; i < 3; ++i) {
            // The first vertex found seeds both ends, so old contents never enter the bounds. A
            // lone vertex at x = 5 gives minimum 5, maximum 5 and size 0.
            if (first || xyz[i] < minimum[i]) minimum[i] = xyz[i];
            if (first || xyz[i] > maximum[i]) maximum[i] = xyz[i];
          }
          // Cleared only after all three axes are seeded; clearing it inside the axis loop would
          // compare Y and Z with old values.
          first = false;
        }
      }
      char caption[120];
      // The fixed text takes 20 characters and the terminator one, so a layer name is cut after 99
      // bytes.
      std::snprintf(caption, sizeof caption, "Merge Data - Layer: %s", layer->name);
      SetCaption(caption);
    }
  }
  Find<TEdit>("Precision")->SetText(std::to_string(core->set.look.dialogPrecision).c_str());
  ShowMinMaxObject();
  core->ToolCommands().mergeType = 0;  // the dialog always opens on Standard
  for (int i = 0; i < 3; ++i) distance[i] = core->mergeDistance[i];
  SetDiffEdits();
  // Reads mergeType, so it must follow the reset above.
  Set_All_Radio_Buttons();
  settingUp = 0;
  if (core->dialogFont) Font()->SetName(core->dialogFont->name);
  // Measured after the font is set, because OnResize caps the form to this size.
  designHeight = Height();
  designWidth = Width();
}

void TMergeDialog::ShowMinMaxObject() {
  TVexaBase* core = vexa;
  for (int i = 0; i < 3; ++i) {
    Find<TEdit>(kMin[i])->SetText(core->FormatCommaFloat(core->set.look.dropZerosDisplay, core->set.look.dialogPrecision, minimum[i]).c_str());
    Find<TEdit>(kMax[i])->SetText(core->FormatCommaFloat(core->set.look.dropZerosDisplay, core->set.look.dialogPrecision, maximum[i]).c_str());
    Find<TEdit>(kSize[i])->SetText(
        core->FormatCommaFloat(core->set.look.dropZerosDisplay, core->set.look.dialogPrecision, std::fabs(maximum[i] - minimum[i])).c_str());
  }
}

// Writes only the text. The distance array keeps its full doubles, whatever the number of decimals
// shown.
void TMergeDialog::SetDiffEdits() {
  TVexaBase* core = vexa;
  for (int i = 0; i < 3; ++i)
    Find<TEdit>(kDiff[i])->SetText(core->FormatShowFloat(core->set.look.dropZerosDisplay, core->set.look.dialogPrecision, distance[i]).c_str());
}

// Brings the marks in line with the stored values, both at setup and after a help click has moved
// one.
void TMergeDialog::Set_All_Radio_Buttons() {
  TVexaBase* core = vexa;
  Find<TRadioButton>(core->ToolCommands().mergeType == 0 ? "StdType" : "OptType")->SetChecked(true);
  Find<TCheckBox>("RemoveVertices")->SetChecked(core->set.tools.removeDuplicateVerticesOnMerge != 0);
  Find<TCheckBox>("RemoveFaces")->SetChecked(core->set.tools.removeDuplicateFacesOnMerge != 0);
}

// Finding the minimum distance is switched off under Standard too, as its result only feeds the
// optional boxes.
void TMergeDialog::Toggle_OptionalMergeGroup() {
  if (!Visible()) return;
  const bool optional = vexa->ToolCommands().mergeType == 1;
  for (const char* n : {"FindMinDistance", "DiffX", "DiffY", "DiffZ", "CopyXtoYZ"})
    Find<TControl>(n)->SetEnabled(optional);
}

// Formats every number afresh from the stored doubles rather than from the old, already rounded
// text.
void TMergeDialog::ShowPrecision() {
  Find<TEdit>("Precision")->SetText(std::to_string(vexa->set.look.dialogPrecision).c_str());
  ShowMinMaxObject();
  SetDiffEdits();
}

void TMergeDialog::FindMinDistanceClick() {
  TVexaBase* core = vexa;
  if (core->aka_MessageBox("Check for minimum distance between vertices?", "Minimum Vertex Distance", MB_YESNO) !=
      IDYES)
    return;
  core->SetCursor_ScreenBusy();
  double minimumDistance = 0, shortest = 0, longest = 0;
  // Both searches run under the busy cursor. This result decides whether there is anything to
  // offer; the edge lengths only add lines to the message.
  const int found = core->Edit().Find_Minimum_Vertex_Distance(&minimumDistance);
  const int edges = core->Edit().Find_Min_Max_Triangle_Edge_Length(&shortest, &longest);
  core->SetCursor_ScreenDefault();
  if (!found) {
    core->aka_MessageBox("Distance is not available.", "Vertex Distance Check", MB_OK);
    return;
  }
  // Uses 12 decimals whatever the dialog's precision: at 2 decimals a distance of 0.0004 would
  // read as zero.
  auto show = [core](double v) { return std::string(core->FormatShowFloat(core->set.look.dropZerosDisplay, 12, v).c_str()); };
  std::string text;
  if (edges)
    text = "Minimum Triangle Edge Length: " + show(shortest) + "\n\nMaximum Triangle Edge Length: " + show(longest) +
           "\n\n------\n\nMinimum Vertex Distance: " + show(minimumDistance);
  else
    text = "Minimum Vertex Distance: " + show(minimumDistance);
  text += "\n\nDisplay minimum distance in\n\"Optional Merge\" edit boxes?";
  if (core->aka_MessageBox(text.c_str(), "Vertex Distance Check", MB_YESNO) == IDYES) {
    // One distance serves all three axes, and it stays in the dialog until OK.
    distance[0] = distance[1] = distance[2] = minimumDistance;
    SetDiffEdits();
  }
}

void TMergeDialog::OKClick() {
  TVexaBase* core = vexa;
  for (int i = 0; i < 3; ++i) core->mergeDistance[i] = distance[i];
  SetModalResult(mrOk);
}

// The topic is returned for every message, but help opens only on a left button release over a
// listed control, outside customise mode.
int TMergeDialog::ContextSensitiveHelp(int message, HWND window) {
  const int topic = Topic_For_Window(this, kTopics, std::size(kTopics), window);
  if (message == WM_LBUTTONUP && topic > 0 && !vexa->customiseMode) DoContextSensitiveHelp(topic);
  return topic;
}

void TMergeDialog::DoContextSensitiveHelp(int topic) {
  TVexaBase* core = vexa;
  if (!core->helpMode) return;
  core->Ui().MainForm_DoContextSensitiveHelp(topic);
  // The click that asked for help may have moved a mark: with mergeType 0, clicking OptType marks
  // it, and this marks StdType again.
  Set_All_Radio_Buttons();
}
