/*
 * Builds the measuring window from one table of controls, passes its clicks on to the view, and
 * writes the measured places back into read-only boxes. The places live in the current model's
 * meshLocation and the drawing settings in its measureDisplay, so the window itself keeps little
 * more than its design size, its monitor and one message flag. Changes of the measured data go
 * through Display_Rubberband_Data, which first drops the places that no longer hold and then
 * rewrites the boxes they feed. The controls must be built before the handlers are wired, and the
 * handlers wired before Form_Setup fills the boxes. The last part places the window on its
 * monitor.
 */
#include "app/dialogs_part.h"
#include "ui/ui_part.h"
#include "view/forms/measure_dialog.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "io/forms/form_common.h"
#include "mainwindow/window_settings.h"
#include "platform/vcl/formbuild.h"
#include "render/render_part.h"
#include "ui/look_settings.h"
#include "view/forms/form_text.h"
#include "ui/wrappers.h"
#include "view/view_settings.h"
#include "view/viewbase.h"
#include "ui/forms/context_help_button.h"
#include "ui/forms/form_fit.h"
#include "ui/form_registry.h"
#include "ui/forms/number_boxes.h"
#include "ui/help_topic_names.h"
#include "view/view_part.h"

namespace {
// Reads the whole text as a number; false for anything else.
// The sizes typed: box, label.
struct TMeasureSize {
  const char* edit;
  const char* label;
};
// The position in this table is the index TakeSize receives: 0 to 4 are the sizes it keeps as
// float, 5 is the skip distance. A new row or another order needs the same change there.
const TMeasureSize kSizeEdits[6] = {{"LineWidth", "the line width"},
                                    {"PointSize", "the point size"},
                                    {"ObstructionPointSize", "the obstruction point size"},
                                    {"ObserverLineWidth", "the observer line width"},
                                    {"ObserverPointSize", "the observer point size"},
                                    {"ObstructionSkipDistance", "the obstruction skip distance"}};
const char* const kObserverDeltas[3] = {"Observer_DeltaX", "Observer_DeltaY", "Observer_DeltaZ"};
// What the measuring found.
const char* const kShownEdits[] = {
    "Location0_ScreenX",  "Location0_ScreenY",   "Location0_MeshX",     "Location0_MeshY",
    "Location0_MeshZ",    "Location0_LayerName", "Location1_MeshX",     "Location1_MeshY",
    "Location1_MeshZ",    "Location1_LayerName", "Location2_MeshX",     "Location2_MeshY",
    "Location2_MeshZ",    "Location2_LayerName", "Locations_DeltaX",    "Locations_DeltaY",
    "Locations_DeltaZ",   "Locations_Distance1", "Locations_Distance2", "ObstructionMessage",
    "Obstruction_MeshX",  "Obstruction_MeshY",   "Obstruction_MeshZ",   "Obstruction_LayerName",
    "Obstruction_DeltaX", "Obstruction_DeltaY",  "Obstruction_DeltaZ",  "Obstruction_Distance",
    "Observer_MeshX",     "Observer_MeshY",      "Observer_MeshZ"};
// The order must match the colour arrays in Do_RGB_Panel and Pick_Color, which are reached by the
// same index. Swapping two names here would make a panel show and change another item's colour.
const char* const kPanels[6] = {"Line_Panel", "Vertex1_Panel", "Vertex2_Panel", "Obstruction_Panel",
                                 "ObserverLine_Panel", "ObserverVertex_Panel"};

// HelpTopicOf takes the first row that holds the name, so a name belongs in one row only. OK, the
// two obstruction buttons and the two viewpoint buttons have no row, because their own click
// handlers ask for help.
const THelpRow kHelp[] = {
    {"Locations_Off Locations_Measure Locations_Pause Locations_Continue", 1805},
    {"SwapEnds", 1806},
    {"Locations_Distance1 Locations_Distance2", 1807},
    {"Location0_ScreenX Location0_ScreenY", 1808},
    {"Location0_MeshX Location0_MeshY Location0_MeshZ Location0_LayerName", 1809},
    {"Location1_MeshX Location1_MeshY Location1_MeshZ Location1_LayerName", 1812},
    {"Location2_MeshX Location2_MeshY Location2_MeshZ Location2_LayerName", 1813},
    {"Locations_DeltaX Locations_DeltaY Locations_DeltaZ", 1814},
    {"Obstruction_MeshX Obstruction_MeshY Obstruction_MeshZ Obstruction_LayerName", 1816},
    {"Obstruction_DeltaX Obstruction_DeltaY Obstruction_DeltaZ", 1817},
    {"Obstruction_Distance", 1818},
    {"Observer_DeltaX Observer_DeltaY Observer_DeltaZ", 1820},
    {"UseObserver", 1821},
    {"Observer_MeshX Observer_MeshY Observer_MeshZ", 1822},
    {"Line_Panel Vertex1_Panel Vertex2_Panel Obstruction_Panel ObserverLine_Panel ObserverVertex_Panel", 1823},
    {"LineWidth", 1824},
    {"PointSize", 1825},
    {"UseDepthTest", 1826},
    {"DisplayVertices", 1827},
    {"ObstructionPointSize", 1828},
    {"ObstructionSkipDistance", 1829},
    {"DisplayObstructionVertex", 1830},
    {"ObserverLineWidth", 1831},
    {"ObserverPointSize", 1832},
    {"DisplayObserverLine", 1833},
    {"DisplayObserverVertex", 1834},
};

}  // namespace

TVexaBase* TMeasureDialog::core() const { return vexa; }

IVexaForm* Make_Measure_Form(int) { return new TMeasureDialog(Application); }

TMeasureDialog::TMeasureDialog(TComponent* owner) : TVexaDialog(owner) {
  SetName("MeasureDialog");
  SetCaption("Measure");
  SetBounds(0, 0, 430, 470);
  const char* loc = "Locations";
  // Each row gives kind, name, caption, hint and parent, then left, top, width and height; the tab
  // sheets leave the bounds out. A parent stands above its children. The names are used again as
  // plain strings throughout this class and in the tables above, so renaming a control means
  // changing them there too.
  BuildControls(
      this,
      {
          {ckSpeedButton, "OK", "", "Accept all changes and close this dialog box", "", 8, 6, 60, 24},
          {ckSpeedButton, "Help", "", "Get Help on adjusting lights and materials", "", 72, 6, 60, 24},
          {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "", 136, 6, 30, 24},
          {ckGroupBox, "MeasureGroup", "Measure", "", "", 8, 36, 410, 44},
          {ckRadioButton, "Locations_Off", "Off", "", "MeasureGroup", 10, 18, 60, 17},
          {ckRadioButton, "Locations_Measure", "Measure", "", "MeasureGroup", 80, 18, 80, 17},
          {ckRadioButton, "Locations_Pause", "Pause", "", "MeasureGroup", 170, 18, 70, 17},
          {ckRadioButton, "Locations_Continue", "Continue", "", "MeasureGroup", 250, 18, 80, 17},
          {ckPageControl, "Pages", "", "", "", 8, 84, 410, 330},
          {ckTabSheet, "LocationsSheet", loc, "", "Pages"},
          {ckGroupBox, "CurrentGroup", "Current Location", "", "LocationsSheet", 4, 4, 396, 70},
          {ckGroupBox, "ScreenGroup", "Screen", "", "CurrentGroup", 4, 16, 106, 48},
          {ckEdit, "Location0_ScreenX", "", "", "ScreenGroup", 6, 18, 48, 21},
          {ckEdit, "Location0_ScreenY", "", "", "ScreenGroup", 56, 18, 48, 21},
          {ckGroupBox, "MeshGroup", "Mesh", "", "CurrentGroup", 112, 16, 196, 48},
          {ckEdit, "Location0_MeshX", "", "", "MeshGroup", 4, 18, 46, 21},
          {ckEdit, "Location0_MeshY", "", "", "MeshGroup", 52, 18, 46, 21},
          {ckEdit, "Location0_MeshZ", "", "", "MeshGroup", 100, 18, 46, 21},
          {ckEdit, "Location0_LayerName", "", "", "MeshGroup", 148, 18, 44, 21},
          {ckGroupBox, "ViewpointGroup", "Set Viewpoint", "", "CurrentGroup", 310, 16, 84, 48},
          {ckSpeedButton, "SetViewpoint1", "V1", "", "ViewpointGroup", 10, 18, 30, 22},
          {ckSpeedButton, "SetViewpoint2", "V2", "", "ViewpointGroup", 44, 18, 30, 22},
          {ckGroupBox, "LocationsGroup", "Locations", "", "LocationsSheet", 4, 78, 396, 76},
          {ckLabel, "Vertex1Label", "Vertex 1", "", "LocationsGroup", 8, 20, 58, 16},
          {ckLabel, "Vertex2Label", "Vertex 2", "", "LocationsGroup", 8, 48, 58, 16},
          {ckEdit, "Location1_MeshX", "", "", "LocationsGroup", 70, 18, 70, 21},
          {ckEdit, "Location1_MeshY", "", "", "LocationsGroup", 142, 18, 70, 21},
          {ckEdit, "Location1_MeshZ", "", "", "LocationsGroup", 214, 18, 70, 21},
          {ckEdit, "Location1_LayerName", "", "", "LocationsGroup", 286, 18, 100, 21},
          {ckEdit, "Location2_MeshX", "", "", "LocationsGroup", 70, 46, 70, 21},
          {ckEdit, "Location2_MeshY", "", "", "LocationsGroup", 142, 46, 70, 21},
          {ckEdit, "Location2_MeshZ", "", "", "LocationsGroup", 214, 46, 70, 21},
          {ckEdit, "Location2_LayerName", "", "", "LocationsGroup", 286, 46, 100, 21},
          {ckGroupBox, "DistancesGroup", "Distances", "", "LocationsSheet", 4, 158, 396, 76},
          {ckGroupBox, "DeltasGroup", "Deltas: V2 - V1", "", "DistancesGroup", 4, 16, 240, 50},
          {ckEdit, "Locations_DeltaX", "", "", "DeltasGroup", 4, 20, 74, 21},
          {ckEdit, "Locations_DeltaY", "", "", "DeltasGroup", 82, 20, 74, 21},
          {ckEdit, "Locations_DeltaZ", "", "", "DeltasGroup", 160, 20, 74, 21},
          {ckGroupBox, "TotalGroup", "Total Distance", "", "DistancesGroup", 250, 16, 140, 50},
          {ckEdit, "Locations_Distance1", "", "", "TotalGroup", 6, 20, 126, 21},
          {ckTabSheet, "ObstructionSheet", "Obstruction", "", "Pages"},
          {ckLabel, "ObstructionMessageLabel", "Obstruction Message:", "", "ObstructionSheet", 4, 9, 114, 15},
          {ckEdit, "ObstructionMessage", "Message", "", "ObstructionSheet", 120, 6, 270, 21},
          {ckButton, "CheckForObstruction", "Check For Obstruction", "", "ObstructionSheet", 4, 34, 150, 25},
          {ckGroupBox, "OvGroup", "Obstruction Vertex (OV)", "", "ObstructionSheet", 4, 64, 396, 48},
          {ckEdit, "Obstruction_MeshX", "", "", "OvGroup", 4, 20, 80, 21},
          {ckEdit, "Obstruction_MeshY", "", "", "OvGroup", 88, 20, 80, 21},
          {ckEdit, "Obstruction_MeshZ", "", "", "OvGroup", 172, 20, 80, 21},
          {ckEdit, "Obstruction_LayerName", "", "", "OvGroup", 256, 20, 130, 21},
          {ckGroupBox, "OvDistancesGroup", "Obstruction Distances", "", "ObstructionSheet", 4, 116, 396, 76},
          {ckGroupBox, "OvDeltasGroup", "Deltas: OV - V1", "", "OvDistancesGroup", 4, 16, 240, 50},
          {ckEdit, "Obstruction_DeltaX", "", "", "OvDeltasGroup", 4, 20, 74, 21},
          {ckEdit, "Obstruction_DeltaY", "", "", "OvDeltasGroup", 82, 20, 74, 21},
          {ckEdit, "Obstruction_DeltaZ", "", "", "OvDeltasGroup", 160, 20, 74, 21},
          {ckGroupBox, "OvTotalGroup", "Total Distance", "", "OvDistancesGroup", 250, 16, 140, 50},
          {ckEdit, "Obstruction_Distance", "", "", "OvTotalGroup", 6, 20, 126, 21},
          {ckButton, "ClipAtObstructionPoint", "Clip At Obstruction", "", "ObstructionSheet", 4, 198, 150, 25},
          {ckTabSheet, "ObserverSheet", "Observer", "", "Pages"},
          {ckGroupBox, "ObserverDeltas", "Deltas", "", "ObserverSheet", 4, 4, 396, 50},
          {ckEdit, "Observer_DeltaX", "", "", "ObserverDeltas", 4, 20, 90, 21},
          {ckEdit, "Observer_DeltaY", "", "", "ObserverDeltas", 100, 20, 90, 21},
          {ckEdit, "Observer_DeltaZ", "", "", "ObserverDeltas", 196, 20, 90, 21},
          {ckCheckBox, "UseObserver", "Use Observer", "", "ObserverSheet", 8, 60, 120, 17},
          {ckGroupBox, "ObserverVertexGroup", "Vertex", "", "ObserverSheet", 4, 84, 396, 50},
          {ckEdit, "Observer_MeshX", "", "", "ObserverVertexGroup", 4, 20, 90, 21},
          {ckEdit, "Observer_MeshY", "", "", "ObserverVertexGroup", 100, 20, 90, 21},
          {ckEdit, "Observer_MeshZ", "", "", "ObserverVertexGroup", 196, 20, 90, 21},
          {ckTabSheet, "ParametersSheet", "Parameters", "", "Pages"},
          {ckLabel, "PanelNote", "Note: Click on panel to change color", "", "ParametersSheet", 4, 4, 300, 15},
          {ckLabel, "EnterNote", "Note: In edit box, press 'enter' key to update value", "", "ParametersSheet", 4, 20,
           340, 15},
          {ckGroupBox, "ObserverParameters", "Observer Parameters", "", "ParametersSheet", 4, 38, 396, 60},
          {ckPanel, "ObserverLine_Panel", "Line", "Click on panel to change its color", "ObserverParameters", 4, 18, 50,
           22},
          {ckPanel, "ObserverVertex_Panel", "Vertex", "Click on panel to change its color", "ObserverParameters", 58,
           18, 50, 22},
          {ckEdit, "ObserverLineWidth", "", "", "ObserverParameters", 112, 18, 50, 21},
          {ckEdit, "ObserverPointSize", "", "", "ObserverParameters", 166, 18, 50, 21},
          {ckCheckBox, "DisplayObserverLine", "Display Line", "", "ObserverParameters", 222, 14, 100, 17},
          {ckCheckBox, "DisplayObserverVertex", "Display Vertex", "", "ObserverParameters", 222, 34, 110, 17},
          {ckGroupBox, "RubberbandParameters", "Rubberband Parameters", "", "ParametersSheet", 4, 102, 396, 60},
          {ckPanel, "Line_Panel", "Line", "Click on panel to change its color", "RubberbandParameters", 4, 18, 50, 22},
          {ckPanel, "Vertex1_Panel", "Vertex 1", "Click on panel to change its color", "RubberbandParameters", 58, 18,
           50, 22},
          {ckPanel, "Vertex2_Panel", "Vertex 2", "Click on panel to change its color", "RubberbandParameters", 112, 18,
           50, 22},
          {ckEdit, "LineWidth", "", "", "RubberbandParameters", 166, 18, 50, 21},
          {ckEdit, "PointSize", "", "", "RubberbandParameters", 220, 18, 50, 21},
          {ckCheckBox, "UseDepthTest", "Use Depth Test", "", "RubberbandParameters", 276, 14, 110, 17},
          {ckCheckBox, "DisplayVertices", "Display Vertices", "", "RubberbandParameters", 276, 32, 110, 17},
          {ckGroupBox, "ObstructionParameters", "Obstruction Point Parameters", "", "ParametersSheet", 4, 166, 396, 60},
          {ckPanel, "Obstruction_Panel", "Vertex", "Click on panel to change its color", "ObstructionParameters", 4, 18,
           50, 22},
          {ckEdit, "ObstructionPointSize", "", "", "ObstructionParameters", 58, 18, 50, 21},
          {ckEdit, "ObstructionSkipDistance", "", "", "ObstructionParameters", 112, 18, 80, 21},
          {ckCheckBox, "DisplayObstructionVertex", "Display Vertex", "", "ObstructionParameters", 200, 20, 110, 17},
          {ckGroupBox, "BottomGroup", "", "", "", 8, 418, 410, 44},
          {ckLabel, "DistanceLabel", "Distance", "", "BottomGroup", 6, 18, 60, 15},
          {ckEdit, "Locations_Distance2", "", "", "BottomGroup", 70, 14, 150, 21},
          {ckButton, "SwapEnds", "Swap Ends", "", "BottomGroup", 240, 14, 100, 25},
      });
  // In help mode the click explains the button instead of pressing it. Otherwise the window is
  // left only when Take_Changed_Boxes returns true, so an edit it turns down keeps the window
  // open.
  C<TSpeedButton>("OK")->OnClick = [this](TObject*) {
    if (core()->helpMode) return DoContextSensitiveHelp(kTopicOk);
    if (!core()->customiseMode && Take_Changed_Boxes(this)) DoLeaveForm();
  };
  C<TSpeedButton>("Help")->OnClick = [this](TObject*) { DoContextSensitiveHelp(kTopicHelp); };
  Wire_Context_Help(this, *core(), {});
  Escape_Presses(this, C<TSpeedButton>("OK"));
  const char* radios[4] = {"Locations_Off", "Locations_Measure", "Locations_Pause", "Locations_Continue"};
  // The index is captured by value and becomes the measure mode itself in MeasureRadio, so this
  // order of names must stay the same as in Form_Setup.
  for (int i = 0; i < 4; ++i) C<TRadioButton>(radios[i])->OnClick = [this, i](TObject*) { MeasureRadio(i); };
  for (int i = 0; i < 6; ++i) {
    TPanel* panel = C<TPanel>(kPanels[i]);
    panel->OnClick = [this, i](TObject*) { Pick_Color(i); };
  }
  // The sizes and the observer's offset act on Return, when left changed and
  // at OK; the places found are shown, not asked.
  for (int i = 0; i < 6; ++i)
    Acting_Number_Box(this, kSizeEdits[i].edit, kSizeEdits[i].label, i < 5 ? Number_Above(0) : Number_At_Least(0),
                      [this, i](double value) { TakeSize(i, value); });
  for (int k = 0; k < 3; ++k)
    Acting_Number_Box(this, kObserverDeltas[k], (std::string("the observer offset ") + "XYZ"[k]).c_str(), Any_Number(),
                      [this, k](double d) {
                        core()->currentModel->meshLocation.observerDelta[k] = d;
                        // The new offset takes effect through the same path as a click on the
                        // check box. With the box ticked the observer is placed anew; with it
                        // unticked the cancelling branch runs, which also drops the obstruction
                        // point.
                        UseObserverClick();
                      });
  // A box added for another result has to be listed in kShownEdits as well, or the user could type
  // over the result.
  for (const char* shown : kShownEdits) C<TEdit>(shown)->SetReadOnly(true);
  // Pointers to members let one handler serve all five switches: each box is paired with the field
  // it sets, so the order of the rows does not matter.
  const std::pair<const char*, int32_t tag_MEASURE_DISPLAY::*> switches[5] = {
      {"UseDepthTest", &tag_MEASURE_DISPLAY::useDepthTest},
      {"DisplayVertices", &tag_MEASURE_DISPLAY::displayVertices},
      {"DisplayObstructionVertex", &tag_MEASURE_DISPLAY::displayObstructionVertex},
      {"DisplayObserverLine", &tag_MEASURE_DISPLAY::displayObserverLine},
      {"DisplayObserverVertex", &tag_MEASURE_DISPLAY::displayObserverVertex}};
  for (auto [name, field] : switches) {
    TCheckBox* box = C<TCheckBox>(name);
    // The handler runs long after this loop has ended, so it keeps its own copies of the box
    // pointer and of the member pointer.
    box->OnClick = [this, box, field = field](TObject*) {
      core()->currentModel->measureDisplay.*field = box->Checked() ? 1 : 0;
      RenderScene();
    };
  }
  C<TButton>("SwapEnds")->OnClick = [this](TObject*) {
    // Only a result of 1 rewrites the boxes. Kind 4 clears no slot: it shows both vertices again,
    // together with the deltas and the distance.
    if (core()->View().Swap_Ends_OGL_Mesh_Location() == 1) Display_Rubberband_Data(4);
  };
  C<TButton>("CheckForObstruction")->OnClick = [this](TObject*) {
    if (core()->helpMode) return DoContextSensitiveHelp(kTopicCheckForObstruction);
    const int result = core()->View().Get_OGL_Mesh_Obstruction_Point();
    // Must be set before Display_LocationsObstruction is called. Without it, a check that found
    // nothing would have its message blanked at once by that refresh.
    keepMessage = 1;
    C<TEdit>("ObstructionMessage")
        ->SetText(result < 0 ? "Error" : result == 0 ? "No obstruction point" : "Have obstruction point");
    Display_LocationsObstruction();
  };
  C<TButton>("ClipAtObstructionPoint")->OnClick = [this](TObject*) {
    if (core()->helpMode) return DoContextSensitiveHelp(kTopicClipAtObstructionPoint);
    // After a clip that returned 1, kind 5 drops the obstruction slot and empties its boxes and
    // the message; V1 and V2 stay.
    if (core()->View().Clip_At_OGL_Mesh_Obstruction_Point() == 1) Display_Rubberband_Data(5);
  };
  C<TCheckBox>("UseObserver")->OnClick = [this](TObject*) { UseObserverClick(); };
  for (int which = 1; which <= 2; ++which) {
    C<TSpeedButton>(which == 1 ? "SetViewpoint1" : "SetViewpoint2")->OnClick = [this, which](TObject*) {
      // Topics 1810 and 1811 are the two that kHelp leaves out between the rows for Location0 and
      // Location1; they are given here because each button has its own.
      if (core()->helpMode) return DoContextSensitiveHelp(which == 1 ? 1810 : 1811);
      const tag_MESH_SLOT& s = core()->currentModel->meshLocation.slots[which == 1 ? kSlotV1 : kSlotV2];
      // A slot's point counts only while its state is kLocationOnModel. For a vertex not yet set,
      // or already dropped, the click does nothing.
      if (s.state == kLocationOnModel) core()->View().Set_Camera_Viewpoint(s.point[0], s.point[1], s.point[2]);
    };
  }
  OnShow = [this](TObject*) { FormShow(); };
  OnResize = [this](TObject*) { FormResize(); };
  OnExitSizeMove = [this](TObject*) { WMExitSizeMove(); };
  // The window manager's close box leaves the page as OK does; hidden but
  // kept, it would stop the command from ever opening it again.
  OnClose = [this](TObject*, TCloseAction& action) {
    action = caHide;
    // The result is not looked at, unlike in the OK handler: closing by the window frame goes
    // ahead whatever the boxes hold.
    Take_Changed_Boxes(this, false);
    DoLeaveForm();
  };
  // Comes last because checking a radio button in there fires its click handler, which must
  // already be wired.
  Form_Setup();
}

// Turns measuring off when the form is destroyed without having been left through DoLeaveForm. The
// core pointer is tested here, while the other methods take it for granted.
TMeasureDialog::~TMeasureDialog() {
  if (TVexaBase* v = core()) v->set.view.measureMode = kMeasureOff;
}

// Fills every control from the settings and the current model, which must exist, since it is used
// without a test.
void TMeasureDialog::Form_Setup() {
  TVexaBase* v = core();
  tag_OBJECT_DATA* m = v->currentModel;
  const char* radios[4] = {"Locations_Off", "Locations_Measure", "Locations_Pause", "Locations_Continue"};
  // Modes 0 to 2 pick their own button and any other value picks the last one: a stored 7, say, or
  // -1 gives index 3, Locations_Continue. This also keeps the index inside the array.
  const int mode = v->set.view.measureMode >= 0 && v->set.view.measureMode <= 2 ? v->set.view.measureMode : 3;
  // The working check happens through the click handler, as the controls do when set.
  C<TRadioButton>(radios[mode])->SetChecked(true);
  // With measuring off, kind -1 wipes the places left from earlier; in any other mode kind 8 shows
  // them as they are, so a measurement under way survives the opening of the window.
  Display_Rubberband_Data(mode == kMeasureOff ? -1 : 8);
  for (int i = 0; i < 6; ++i) Do_RGB_Panel(i);
  const tag_MEASURE_DISPLAY& d = m->measureDisplay;
  const std::pair<const char*, double> numbers[6] = {
      {"LineWidth", d.lineWidth},         {"PointSize", d.pointSize},
      {"ObstructionPointSize", d.obstructionPointSize}, {"ObstructionSkipDistance", d.obstructionSkipDistance},
      {"ObserverLineWidth", d.observerLineWidth},       {"ObserverPointSize", d.observerPointSize}};
  // These boxes can be read back, so they are written with FloatToStr and not with SetNumber,
  // which would cut the value to the decimals chosen for display.
  for (auto [name, value] : numbers) C<TEdit>(name)->SetText(FloatToStr(value));
  const std::pair<const char*, int32_t> switches[5] = {
      {"UseDepthTest", d.useDepthTest}, {"DisplayVertices", d.displayVertices},
      {"DisplayObstructionVertex", d.displayObstructionVertex}, {"DisplayObserverLine", d.displayObserverLine},
      {"DisplayObserverVertex", d.displayObserverVertex}};
  for (auto [name, on] : switches) C<TCheckBox>(name)->SetChecked(on != 0);
  const double* delta = m->meshLocation.observerDelta;
  C<TEdit>("Observer_DeltaX")->SetText(FloatToStr(delta[0]));
  C<TEdit>("Observer_DeltaY")->SetText(FloatToStr(delta[1]));
  C<TEdit>("Observer_DeltaZ")->SetText(FloatToStr(delta[2]));
  Set_All_Radio_Buttons();
  AssignFont();
  SetButtonLook();
  C<TPageControl>("Pages")->SetActivePageIndex(0);
  // The size the form has at this point becomes its upper limit: FormShow, WMExitSizeMove and
  // FormResize all compare with it, so it must be recorded before the window is first shown.
  designHeight = Height();
  designWidth = Width();
}

// For results only: the number is formatted with the measuring decimals and the setting for
// dropping zeros, so the text may hold fewer digits than the value.
void TMeasureDialog::SetNumber(const char* edit, double value) {
  TVexaBase* v = core();
  C<TEdit>(edit)->SetText(v->FormatShowFloat(v->set.look.dropZerosDisplay, v->set.view.measureDecimals, value).c_str());
}

// Builds the control names from the prefix: Location1 with k = 2 gives Location1_MeshZ. The prefix
// must therefore be one for which the table has all three axes and, when withLayer is set, a
// _LayerName box. A null slot empties the boxes.
void TMeasureDialog::SetSlotFields(const char* prefix, const tag_MESH_SLOT* slot, bool withLayer) {
  const std::string p = prefix;
  const char* axes[3] = {"X", "Y", "Z"};
  for (int k = 0; k < 3; ++k) {
    const std::string name = p + "_Mesh" + axes[k];
    if (slot)
      SetNumber(name.c_str(), slot->point[k]);
    else
      C<TEdit>(name.c_str())->SetText("");
  }
  // A slot on the model may still have no layer, and the name is then left blank.
  if (withLayer) C<TEdit>((p + "_LayerName").c_str())->SetText(slot && slot->layer ? slot->layer->name : "");
}

// The screen position is shown for any state but 0, the mesh position only for kLocationOnModel. A
// pointer that is off the model can so still show where it is on the screen, with the mesh boxes
// empty.
void TMeasureDialog::Display_Locations0() {
  const tag_MESH_SLOT& s = core()->currentModel->meshLocation.slots[kSlotCurrent];
  C<TEdit>("Location0_ScreenX")->SetText(s.state ? std::to_string(s.screenX) : "");
  C<TEdit>("Location0_ScreenY")->SetText(s.state ? std::to_string(s.screenY) : "");
  SetSlotFields("Location0", s.state == kLocationOnModel ? &s : nullptr, true);
}

void TMeasureDialog::Display_Locations1() {
  const tag_MESH_LOCATION& ml = core()->currentModel->meshLocation;
  const tag_MESH_SLOT& s = ml.slots[kSlotV1];
  SetSlotFields("Location1", s.state == kLocationOnModel ? &s : nullptr, true);
  // The observer's boxes are rewritten here only when V1 is on the model and the observer is in
  // use. Otherwise they are left alone, so a caller that clears the observer must call
  // Display_LocationsObserver itself.
  if (s.state == kLocationOnModel && ml.useObserver) Display_LocationsObserver();
}

// The deltas and the distance are only shown here, not worked out: the view must have stored them
// in meshLocation before this call. They hang on V2's state, so dropping V2 blanks them too.
void TMeasureDialog::Display_Locations2() {
  const tag_MESH_LOCATION& ml = core()->currentModel->meshLocation;
  const tag_MESH_SLOT& s = ml.slots[kSlotV2];
  const bool on = s.state == kLocationOnModel;
  SetSlotFields("Location2", on ? &s : nullptr, true);
  const char* deltas[3] = {"Locations_DeltaX", "Locations_DeltaY", "Locations_DeltaZ"};
  for (int k = 0; k < 3; ++k) {
    if (on)
      SetNumber(deltas[k], ml.delta[k]);
    else
      C<TEdit>(deltas[k])->SetText("");
  }
  // The same distance goes to two boxes, one on the Locations page and one below the pages, where
  // it stays in sight whichever page is open.
  for (const char* name : {"Locations_Distance1", "Locations_Distance2"}) {
    if (on)
      SetNumber(name, ml.distance);
    else
      C<TEdit>(name)->SetText("");
  }
}

void TMeasureDialog::Display_LocationsObstruction() {
  const tag_MESH_LOCATION& ml = core()->currentModel->meshLocation;
  const tag_MESH_SLOT& s = ml.slots[kSlotOV];
  const bool on = s.state == kLocationOnModel;
  // A point on the model always sets its own message. Otherwise keepMessage decides: after a check
  // that found nothing, the text "No obstruction point" outlives this one refresh, the flag falls
  // back to 0, and the next refresh without a point blanks the text.
  if (on) {
    C<TEdit>("ObstructionMessage")->SetText("Have obstruction point");
    keepMessage = 0;
  } else if (keepMessage) {
    keepMessage = 0;
  } else {
    C<TEdit>("ObstructionMessage")->SetText("");
  }
  SetSlotFields("Obstruction", on ? &s : nullptr, true);
  const char* deltas[3] = {"Obstruction_DeltaX", "Obstruction_DeltaY", "Obstruction_DeltaZ"};
  for (int k = 0; k < 3; ++k) {
    if (on)
      SetNumber(deltas[k], ml.obstructionDelta[k]);
    else
      C<TEdit>(deltas[k])->SetText("");
  }
  if (on)
    SetNumber("Obstruction_Distance", ml.obstructionDistance);
  else
    C<TEdit>("Obstruction_Distance")->SetText("");
}

// The observer is not one of the slots; it has its own state and point in meshLocation, and no
// layer, so SetSlotFields cannot serve it.
void TMeasureDialog::Display_LocationsObserver() {
  const tag_MESH_LOCATION& ml = core()->currentModel->meshLocation;
  const char* names[3] = {"Observer_MeshX", "Observer_MeshY", "Observer_MeshZ"};
  for (int k = 0; k < 3; ++k) {
    if (ml.observerState == kLocationOnModel)
      SetNumber(names[k], ml.observerPoint[k]);
    else
      C<TEdit>(names[k])->SetText("");
  }
}

// In each case the states are set to 0 before the boxes are rewritten, because the Display_
// routines read the state to choose between a number and a blank; the other way round, old numbers
// would stay on show. An unknown kind changes nothing and only reaches the Update at the end.
void TMeasureDialog::Display_Rubberband_Data(int kind) {
  tag_MESH_LOCATION& ml = core()->currentModel->meshLocation;
  switch (kind) {
    // Forgets everything, the current location and the observer included. Only the states are
    // reset; the old coordinates stay in memory and must not be read without looking at the state.
    case -1:
      for (tag_MESH_SLOT& s : ml.slots) s.state = 0;
      ml.observerState = 0;
      Display_Locations0(), Display_Locations1(), Display_Locations2(), Display_LocationsObstruction(),
          Display_LocationsObserver();
      break;
    case 0: Display_Locations0(); break;
    // V1 stays and both V2 and the obstruction point go, since their deltas are taken from V1 (V2
    // - V1 and OV - V1) and would no longer fit another first vertex.
    case 1:
      ml.slots[kSlotV2].state = ml.slots[kSlotOV].state = 0;
      Display_Locations2(), Display_LocationsObstruction(), Display_LocationsObserver(), Display_Locations1();
      break;
    // Keeps both vertices but drops the obstruction point, which belonged to the former line. The
    // current location is rewritten too, which kinds 3 and 5 leave out.
    case 2:
      ml.slots[kSlotOV].state = 0;
      Display_LocationsObstruction(), Display_Locations2(), Display_Locations0();
      break;
    case 3:
    case 5:
      ml.slots[kSlotOV].state = 0;
      Display_LocationsObstruction(), Display_Locations2();
      break;
    case 4: Display_Locations1(), Display_Locations2(); break;
    case 6:
      // Goes by the stored useObserver flag, not by the check box, so a caller that switches the
      // observer on must set the flag first. When it is off, the observer's boxes are emptied and
      // the obstruction point is kept.
      if (ml.useObserver) {
        ml.slots[kSlotOV].state = 0;
        Display_LocationsObstruction(), Display_LocationsObserver(), Display_Locations2();
      } else {
        ml.observerState = 0;
        Display_LocationsObserver();
      }
      break;
    // The counterpart of kind 6 for an observer that was cancelled: its state and the obstruction
    // point are cleared whatever the flag says.
    case 7:
      ml.observerState = ml.slots[kSlotOV].state = 0;
      Display_LocationsObserver(), Display_LocationsObstruction(), Display_Locations2();
      break;
    // Shows everything as it stands and clears nothing; Form_Setup uses it to take up an existing
    // measurement.
    case 8:
      Display_Locations0(), Display_Locations1(), Display_Locations2(), Display_LocationsObstruction(),
          Display_LocationsObserver();
      break;
    default: break;
  }
  Update();
}

void TMeasureDialog::Do_RGB_Panel(int index) {
  const tag_MEASURE_DISPLAY& d = core()->currentModel->measureDisplay;
  const float* colors[6] = {d.lineColor, d.vertex1Color, d.vertex2Color, d.obstructionColor, d.observerLineColor,
                            d.observerVertexColor};
  const float* c = colors[index];
  // Packs the colour with red in the lowest byte, then green, then blue: parts of 255, 128 and 0
  // give 255 + 128 * 256 + 0 = 33023.
  C<TPanel>(kPanels[index])
      ->SetColor(my_change_float_to_256_int(c[0]) + my_change_float_to_256_int(c[1]) * 256 +
                 my_change_float_to_256_int(c[2]) * 65536);
}

// The model keeps colours as floats while the dialog works in bytes, so the colour is converted on
// the way in and again on the way out. The pointers lead straight into measureDisplay, so writing
// c changes the model, and the panel and the scene are then redrawn from it.
void TMeasureDialog::Pick_Color(int index) {
  tag_MEASURE_DISPLAY& d = core()->currentModel->measureDisplay;
  float* colors[6] = {d.lineColor, d.vertex1Color, d.vertex2Color, d.obstructionColor, d.observerLineColor,
                      d.observerVertexColor};
  float* c = colors[index];
  uint8_t in[3], out[3];
  for (int k = 0; k < 3; ++k) in[k] = uint8_t(my_change_float_to_256_int(c[k]));
  core()->Dialogs().Do_ColorDialog(in, out);
  // All three parts are copied back without a test of how the dialog ended, so Do_ColorDialog must
  // have filled out by then.
  for (int k = 0; k < 3; ++k) c[k] = my_change_256_int_to_float(out[k]);
  Do_RGB_Panel(index);
  RenderScene();
}

void TMeasureDialog::RenderScene() {
  tag_OBJECT_DATA* m = core()->currentModel;
  // Callers need not check anything first: with the OpenGL view not shown, no model loaded, the
  // view not open or demActive at 2, the call does nothing.
  if (m->openGLViewShown && m->firstDXF && m->viewOpen && m->demActive != 2) core()->Render().MainForm_OGL_RenderScene();
}

// The index is the row in kSizeEdits. The limits were set where the boxes were wired: above 0 for
// rows 0 to 4, while the skip distance in row 5 may be 0.
void TMeasureDialog::TakeSize(int i, double value) {
  if (core()->helpMode) return;
  tag_MEASURE_DISPLAY& d = core()->currentModel->measureDisplay;
  if (i == 5) {
    d.obstructionSkipDistance = value;
  } else {
    float* sizes[5] = {&d.lineWidth, &d.pointSize, &d.obstructionPointSize, &d.observerLineWidth, &d.observerPointSize};
    *sizes[i] = float(value);
  }
  RenderScene();
}

void TMeasureDialog::UseObserverClick() {
  TVexaBase* v = core();
  tag_MESH_LOCATION& ml = v->currentModel->meshLocation;
  if (C<TCheckBox>("UseObserver")->Checked()) {
    // An offset counts as none when all three parts are below 1e-12 in size; 0, 0, 0.5 passes, as
    // one axis is enough. With no offset the method returns before the observer is set, and only
    // refreshes the boxes and the scene.
    if (std::fabs(ml.observerDelta[0]) < 1e-12 && std::fabs(ml.observerDelta[1]) < 1e-12 &&
        std::fabs(ml.observerDelta[2]) < 1e-12) {
      Display_Rubberband_Data(6);
      RenderScene();
      return;
    }
    // The order matters: the flag is set, then the view places the observer, and only then does
    // kind 6 read both the flag and the new point.
    ml.useObserver = 1;
    v->View().Set_meshLocation_locationObserver();
    Display_Rubberband_Data(6);
    RenderScene();
  } else {
    v->View().Cancel_Mesh_Location_Observer();
    Display_Rubberband_Data(7);
    RenderScene();
  }
}

void TMeasureDialog::MeasureRadio(int mode) {
  if (core()->helpMode) return;
  core()->set.view.measureMode = mode;
  // Only switching off clears the places and redraws. The other modes are merely stored, so going
  // from Measure to Pause or Continue keeps what has been measured.
  if (mode == kMeasureOff) {
    Display_Rubberband_Data(-1);
    RenderScene();
  }
}

void TMeasureDialog::AssignFont() {
  // Without a dialog font the form keeps the one it has; with one, only the font's name is taken
  // over, not its size.
  if (core()->dialogFont) Font()->SetName(core()->dialogFont->name);
}

void TMeasureDialog::SetButtonLook() {
  for (const char* name : {"OK", "Help", "ContextHelp", "SetViewpoint1", "SetViewpoint2"})
    C<TSpeedButton>(name)->SetFlat(!core()->set.look.imageButtonEdges);
}

void TMeasureDialog::UpdateButtonStates() {
  // Lets the help button spring up once help mode has ended by some other way than a second press
  // of it.
  if (!core()->helpMode) C<TSpeedButton>("ContextHelp")->SetDown(false);
}

void TMeasureDialog::DoLeaveForm() {
  TVexaBase* v = core();
  // The view measures only while this window is there to show it and to
  // stop it: a left drag turns the view again once the window is gone.
  if (v->set.view.measureMode != kMeasureOff) {
    // The mode and the places are reset before RenderScene, so the last picture is drawn from the
    // cleared state.
    v->set.view.measureMode = kMeasureOff;
    Display_Rubberband_Data(-1);
    RenderScene();
  }
  // The place and size are stored while the window is still up; FormShow reads the same four
  // settings to put it back.
  v->set.win.measureDlgLeft = Left();
  v->set.win.measureDlgTop = Top();
  v->set.win.measureDlgHeight = Height();
  v->set.win.measureDlgWidth = Width();
  Hide();
  v->View().measurePageClosed = 1;
}

void TMeasureDialog::DoContextSensitiveHelp(int topic) {
  // Does nothing outside help mode, so click handlers may call it without testing first.
  if (core()->helpMode) core()->Ui().MainForm_DoContextSensitiveHelp(topic);
}

int TMeasureDialog::ContextSensitiveHelp(int message, HWND window) {
  // The handle is taken to be a pointer to a control, so a real window handle must not be passed.
  // Null is allowed and gives -1.
  const TControl* control = static_cast<const TControl*>(window);
  const int topic = control ? HelpTopicOf(kHelp, int(std::size(kHelp)), control->Name()) : -1;
  // The topic is returned for every message, but help opens only when the left button is released
  // over a control with a topic, and not while customising.
  if (topic >= 0 && message == WM_LBUTTONUP && !core()->customiseMode) DoContextSensitiveHelp(topic);
  return topic;
}

// ---- placement ----------------------------------------------------------------------------------

void TMeasureDialog::RecordMonitor() {
  tag_MONITOR_DATA data{};
  if (core()->Get_Monitor_Data(Handle(), &data)) {
    // The record is replaced only when the monitor could be read; otherwise the former one stays.
    // The copy takes the size of monitor_, so tag_MONITOR_DATA must be at least that large.
    std::memcpy(monitor_, &data, sizeof monitor_);
    core()->dialogPlace[1] = data.primary;  // the measure page is on the primary monitor
  }
}

void TMeasureDialog::FormShow() {
  TVexaBase* v = core();
  if (v->dialogFirstShow[1]) {  // the measure page's first showing in this run
    v->dialogFirstShow[1] = 0;
    if (v->set.win.measureDlg_PrimaryMonitor) {
      // Pulls a stored place back onto the screen: with a screen 1920 wide and a form 430 wide the
      // limit is 1490, so a stored left of 1600 becomes 1490, and so does -5. A top out of range
      // becomes 0 instead.
      if (v->set.win.measureDlgLeft < 0 || v->set.win.measureDlgLeft > v->screenWidth - Width())
        v->set.win.measureDlgLeft = v->screenWidth - Width();
      if (v->set.win.measureDlgTop < 0 || v->set.win.measureDlgTop > v->screenHeight - Height()) v->set.win.measureDlgTop = 0;
      // A height or width below 1 counts as not stored, and the design size takes its place.
      if (v->set.win.measureDlgHeight < 1) v->set.win.measureDlgHeight = designHeight;
      if (v->set.win.measureDlgWidth < 1) v->set.win.measureDlgWidth = designWidth;
    }
  }
  // Only the place is restored here. The stored size has to wait until WMExitSizeMove has fitted
  // the form to its monitor, as the tests below compare it with the fitted size.
  SetBounds(v->set.win.measureDlgLeft, v->set.win.measureDlgTop, Width(), Height());
  RecordMonitor();
  WMExitSizeMove();
  // A stored height can only shrink the window: with a design height of 470, a stored 400 is
  // applied, while 600 is passed over. The width follows the same rule.
  if (v->set.win.measureDlgHeight > 0 && v->set.win.measureDlgHeight < Height() && v->set.win.measureDlgHeight < designHeight)
    SetHeight(v->set.win.measureDlgHeight);
  if (v->set.win.measureDlgWidth > 0 && v->set.win.measureDlgWidth < Width() && v->set.win.measureDlgWidth < designWidth)
    SetWidth(v->set.win.measureDlgWidth);
  // Runs after the size is settled, since keeping clear of the menu and of the camera window
  // depends on the final bounds.
  Keep_Off_Main_Menu(*v, this);
  // "Measure Distances and Roving Cameras" opens both at their own places.
  if (CamerasDlg) Keep_Clear_Of(*v, this, dynamic_cast<const TForm*>(CamerasDlg->Form()));
}

void TMeasureDialog::WMExitSizeMove() {
  int before[7];
  std::memcpy(before, monitor_, sizeof before);
  RecordMonitor();
  (void)before;
  // The limits start at the design size and the two Adjust calls may change them, along with the
  // place, to suit the monitor.
  int h = designHeight, w = designWidth, left = Left(), top = Top();
  core()->Adjust_Form_Size_For_AutoScroll(Handle(), designHeight, designWidth, &h, &w);
  core()->Adjust_Form_Position_On_Monitor(Handle(), h, w, &left, &top);
  // The smaller of present and allowed size is used, so a window the user has made smaller does
  // not grow back after a move.
  SetBounds(left, top, std::min(Width(), w), std::min(Height(), h));
}

// Holds the window to its design size while it is being resized.
void TMeasureDialog::FormResize() { Cap_Form_To_Design(this, designHeight, designWidth); }
