/*
 * Builds and runs three modal dialogs for terrain grids: the vertex step with its output options,
 * the contour interval, and the contour map. Each constructor creates its controls from a table,
 * attaches the handlers and ends with Form_Setup, which fills the boxes from the current grid and
 * the shared settings in TVexaBase. Radio buttons and check boxes write their setting on the click
 * itself, while most typed numbers wait for OK, which closes the dialog once they are accepted. In
 * help mode a click asks for a help topic instead of changing a setting, and the controls are then
 * set back from the stored values.
 */
#include "formats/terrain/forms/grid_output_dialogs.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <utility>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "formats/terrain/grid_settings.h"
#include "formats/terrain/rwdem.h"
#include "formats/kit/terrain_formats_part.h"
#include "io/forms/form_common.h"
#include "model/records.h"
#include "platform/vcl/formbuild.h"
#include "ui/form_registry.h"
#include "ui/forms/number_boxes.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"
#include "ui/wrappers.h"

namespace {
// A count with ',' between the thousands.
std::string Grouped(int64_t n) {
  // The comma goes before a digit when the digits still to come, this one included, are a multiple
  // of three. For 1234567 that is at i = 1 (6 left) and i = 4 (3 left), giving 1,234,567. The test
  // on i keeps a comma from leading a number such as 123, and the sign is added last so that it is
  // not counted as a digit.
  std::string digits = std::to_string(n < 0 ? -n : n), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return n < 0 ? "-" + out : out;
}

// The formatted text is copied into a std::string here, so callers may use its c_str() without
// depending on the formatter's temporary.
std::string Shown(TVexaBase& v, int decimals, double value) {
  return v.FormatShowFloat(v.set.look.dropZerosDisplay, decimals, value).c_str();
}

// Null when there is no current model or the model has no current grid. The callers test for that
// and show zeros in place of the grid's figures.
tag_SANM_DATA* Current_Grid(TVexaBase& v) { return v.currentModel ? v.currentModel->currentGrid : nullptr; }

// Runs `then` after the click the button already has, unless help is on.
void Then_On_Click(TControl* button, TVexaBase& v, std::function<void()> then) {
  // The present handler is copied before OnClick is replaced, so calls can be stacked: each one
  // adds a step that runs after the earlier ones. The order matters, because the first handler
  // stores the setting that the later steps read.
  TNotifyEvent first = button->OnClick;
  button->OnClick = [first, then, &v](TObject* sender) {
    if (first) first(sender);
    if (!v.helpMode) then();
  };
}

// In help mode the button explains itself through the dialog's own help method, which also sets
// the controls back. Otherwise it opens the dialog's help page, except in customise mode, where
// the click does nothing.
void Wire_Help_Button(TForm* form, TVexaBase& v, int topic, const std::function<void(int)>& help) {
  form->Find<TSpeedButton>("Help")->OnClick = [&v, topic, help](TObject*) {
    if (v.helpMode) return help(kTopicHelp);
    if (!v.customiseMode) v.Ui().MainForm_DoHelpContext(topic);
  };
}

// A speed button stays down only if it has a group index, and a group of one can be released again
// only with AllowAllUp. Both are needed for the button to work as an on/off switch. The reset
// callback is the dialog's way to restore its controls.
void Wire_Toggle(TForm* form, TVexaBase& v, std::function<void()> reset) {
  TSpeedButton* toggle = form->Find<TSpeedButton>("ContextHelp");
  toggle->SetGroupIndex(1);
  toggle->SetAllowAllUp(true);
  Wire_Context_Help(form, v, std::move(reset));
}

// ---- the step dialog's tables ----

#define S(name) [](TVexaBase& v) { return &v.name; }
// Each row ties a button to its group, its value within the group, its help topic and the setting
// behind it. S makes a captureless function that finds the setting's address when called, so the
// table can be constant. Some values are tested as plain numbers further down: demStepIndex 4 is
// the typed step and xyzFormat 1 is binary, so renumbering those rows means changing the tests
// too.
const TFormRadio kStepRadios[] = {
    {"Step1", "1", "Write every vertex", "StepGroup", 0, 839, S(demStepIndex)},
    {"Step2", "2", "Write every 2nd vertex", "StepGroup", 1, 839, S(demStepIndex)},
    {"Step4", "4", "Write every 4th vertex", "StepGroup", 2, 839, S(demStepIndex)},
    {"Step8", "8", "Write every 8th vertex", "StepGroup", 3, 839, S(demStepIndex)},
    {"StepPick", "Pick -->", "Write every n-th vertex, n typed in the box", "StepGroup", 4, 839, S(demStepIndex)},
    {"Asc_Integer", "Integer", "", "AscVariableGroup", 0, 1228, S(set.grid.ascNumberType)},
    {"Asc_Float", "Floating Point", "", "AscVariableGroup", 1, 1228, S(set.grid.ascNumberType)},
    {"Asc_SWCorner", "SW Corner", "", "AscStartGroup", 0, 1226, S(set.grid.ascCorner)},
    {"Asc_NWCorner", "NW Corner", "", "AscStartGroup", 1, 1226, S(set.grid.ascCorner)},
    {"Asc_Row", "Row", "", "AscStoreGroup", 0, 1227, S(set.grid.ascOrder)},
    {"Asc_Column", "Column", "", "AscStoreGroup", 1, 1227, S(set.grid.ascOrder)},
    {"Bin_Intel", "Intel", "", "BinByteGroup", 0, 840, S(set.grid.binByteOrder)},
    {"Bin_Motorola", "Motorola", "", "BinByteGroup", 1, 840, S(set.grid.binByteOrder)},
    {"Bin_Integer16", "Integer (2 bytes)", "", "BinVariableGroup", 0, 1224, S(set.grid.binNumberType)},
    {"Bin_Float", "Float (4 bytes)", "", "BinVariableGroup", 1, 1224, S(set.grid.binNumberType)},
    {"Bin_SWCorner", "SW Corner", "", "BinStartGroup", 0, 1226, S(set.grid.binCorner)},
    {"Bin_NWCorner", "NW Corner", "", "BinStartGroup", 1, 1226, S(set.grid.binCorner)},
    {"Bin_Row", "Row", "", "BinStoreGroup", 0, 1227, S(set.grid.binOrder)},
    {"Bin_Column", "Column", "", "BinStoreGroup", 1, 1227, S(set.grid.binOrder)},
    {"Latitude", "Latitude", "", "Profiles_Group", 0, 849, S(set.out.dxfProfiles)},
    {"Longitude", "Longitude", "", "Profiles_Group", 1, 849, S(set.out.dxfProfiles)},
    {"BothProfiles", "Both", "", "Profiles_Group", 2, 849, S(set.out.dxfProfiles)},
    {"XYZ_Ascii", "ASCII", "", "FileType_Group", 0, 841, S(set.out.xyzFormat)},
    {"XYZ_Binary", "Binary", "", "FileType_Group", 1, 841, S(set.out.xyzFormat)},
    {"XYZ_Intel", "Intel", "", "ByteOrder_Group", 0, 840, S(set.out.xyzByteOrder)},
    {"XYZ_Motorola", "Motorola", "", "ByteOrder_Group", 1, 840, S(set.out.xyzByteOrder)},
    {"XYZ_Float", "Float (4 bytes)", "", "Float_Group", 0, 846, S(set.out.xyzNumberType)},
    {"XYZ_Double", "Double (8 bytes)", "", "Float_Group", 1, 846, S(set.out.xyzNumberType)},
    {"Convert3D_KeepAll", "Keep all faces", "", "Convert3D_Group", 0, 852, S(TerrainFormats().demDropMode)},
    {"Convert3D_DropSeaLevel", "Drop faces at Sea Level only", "", "Convert3D_Group", 1, 852, S(TerrainFormats().demDropMode)},
    {"Convert3D_DropBelow", "Drop faces if elevation is at or below", "", "Convert3D_Group", 2, 852, S(TerrainFormats().demDropMode)},
};

// One check box and the int setting behind it. The field function returns an int pointer, so a
// setting of another type does not fit in this table.
struct TStepBox {
  const char* name;
  int topic;
  int* (*field)(TVexaBase&);
};
// The constructor attaches one shared click handler to each of these rows, and
// ContextSensitiveHelp looks up their topics here. Set_All_Radio_Buttons names the boxes one by
// one, so a new row needs a line there as well or its tick will not follow the setting.
const TStepBox kStepBoxes[] = {{"Asc_Return", 1229, S(set.grid.ascReturn)},
                               {"WriteHeader", 1335, S(set.out.xyzWriteHeader)},
                               {"XYZ_Prefix", 1517, S(set.out.xyzPrefix)},
                               {"ResetOsfCheck", 1265, S(set.out.resetOsf)}};
#undef S

// Topics for the boxes that have no row in the radio or check box tables. Boxes that belong
// together share a topic, such as the three scale factors.
const TFormTopic kStepTopics[] = {
    {"North1", 833},     {"East1", 834},       {"Total1", 835},       {"MinHeight", 836},   {"MaxHeight", 838},
    {"UtmX", 837},       {"UtmY", 837},        {"PickValue", 839},    {"North2", 842},      {"East2", 843},
    {"Total2", 844},     {"Edges", 845},       {"Faces", 847},        {"ScaleFactorX", 850}, {"ScaleFactorY", 850},
    {"ScaleFactorZ", 850}, {"ConvertEdit", 852}};

// The position in this array is the value stored in xyzAxisSystem: 0 for CAD right hand, 1 for
// left hand, 2 for right hand. Reordering the names would change the meaning of settings already
// stored.
const char* const kAxisButtons[3] = {"Axis_CRHS", "Axis_LHS", "Axis_RHS"};
// Same order as outputScale: 0 is X, 1 is Y and 2 is Z.
const char* const kScaleBoxes[3] = {"ScaleFactorX", "ScaleFactorY", "ScaleFactorZ"};

// The groups a caller shows: name, column (0 left, 1 right, 2 both), the
// gap above it in its column, and the left offset inside that column.
struct TStepPlace {
  const char* name;
  int column, gap, indent;
};
}  // namespace

// The factories ignore their argument and make Application the owner of the dialog.
IVexaForm* Make_DemStep_Form(int) { return new TDemStepDialog(Application); }
IVexaForm* Make_DemInterval_Form(int) { return new TDemIntervalDialog(Application); }
IVexaForm* Make_DemMap_Form(int) { return new TDemMapDialog(Application); }

// ================================ the step dialog ================================

TDemStepDialog::TDemStepDialog(TComponent* owner) : TVexaDialog<IDemStepDialog>(owner) {
  // The pointer is held in a local so that handlers which need the settings but not the dialog can
  // capture it alone.
  TVexaBase* v = vexa;
  SetName("DemStepDialog");
  SetCaption("Write Every ? DEM (Landscape \\ Terrain) Vertex");
  // An empty icon set leaves the title bar without a close button, so the dialog is left through
  // OK.
  SetBorderIcons(0);
  SetBounds(0, 0, 560, 300);
  // Positions are relative to the parent named in the row, and a parent comes before its children.
  // The groups that depend on the caller overlap here, with a top of 0; Lay_Out_For_Caller shows
  // the ones in use and gives them their place.
  BuildControls(this, {
      {ckPanel, "MasterPanel", "", "", "", 0, 0, 560, 300},
      {ckPanel, "StatsPanel", "", "", "MasterPanel", 8, 8, 544, 84},
      {ckLabel, "North1Label", "Rows (North)", "", "StatsPanel", 8, 10, 92, 16},
      {ckEdit, "North1", "", "Rows of the grid's region", "StatsPanel", 102, 6, 86, 21},
      {ckLabel, "East1Label", "Columns (East)", "", "StatsPanel", 8, 34, 92, 16},
      {ckEdit, "East1", "", "Columns of the grid's region", "StatsPanel", 102, 30, 86, 21},
      {ckLabel, "Total1Label", "Total", "", "StatsPanel", 8, 58, 92, 16},
      {ckEdit, "Total1", "", "Elevations in the grid's region", "StatsPanel", 102, 54, 86, 21},
      {ckLabel, "MinHeightLabel", "Minimum Height", "", "StatsPanel", 198, 10, 96, 16},
      {ckEdit, "MinHeight", "", "Lowest height of the region", "StatsPanel", 296, 6, 110, 21},
      {ckLabel, "MaxHeightLabel", "Maximum Height", "", "StatsPanel", 198, 34, 96, 16},
      {ckEdit, "MaxHeight", "", "Highest height of the region", "StatsPanel", 296, 30, 110, 21},
      {ckLabel, "UtmXLabel", "UTM X", "", "StatsPanel", 414, 10, 44, 16},
      {ckEdit, "UtmX", "", "Easting of the south-west corner", "StatsPanel", 460, 6, 76, 21},
      {ckLabel, "UtmYLabel", "UTM Y", "", "StatsPanel", 414, 34, 44, 16},
      {ckEdit, "UtmY", "", "Northing of the south-west corner", "StatsPanel", 460, 30, 76, 21},
      {ckGroupBox, "StepGroup", "Vertex Interval", "", "MasterPanel", 8, 100, 266, 128},
      {ckEdit, "PickValue", "", "Write every n-th vertex", "StepGroup", 100, 96, 60, 21},
      {ckGroupBox, "StatisticsGroup", "Output Statistics", "", "MasterPanel", 286, 100, 266, 128},
      {ckLabel, "North2Label", "Rows", "", "StatisticsGroup", 10, 20, 80, 16},
      {ckEdit, "North2", "", "Rows written", "StatisticsGroup", 96, 16, 160, 21},
      {ckLabel, "East2Label", "Columns", "", "StatisticsGroup", 10, 42, 80, 16},
      {ckEdit, "East2", "", "Columns written", "StatisticsGroup", 96, 38, 160, 21},
      {ckLabel, "Total2Label", "Vertices", "", "StatisticsGroup", 10, 64, 80, 16},
      {ckEdit, "Total2", "", "Vertices written", "StatisticsGroup", 96, 60, 160, 21},
      {ckLabel, "EdgesLabel", "Edges", "", "StatisticsGroup", 10, 86, 80, 16},
      {ckEdit, "Edges", "", "Edges written", "StatisticsGroup", 96, 82, 160, 21},
      {ckLabel, "FacesLabel", "Triangles", "", "StatisticsGroup", 10, 108, 80, 16},
      {ckEdit, "Faces", "", "Triangles written", "StatisticsGroup", 96, 104, 160, 21},
      // ASCII heights
      {ckPanel, "AsciiPanel", "", "", "MasterPanel", 8, 0, 544, 96},
      {ckCheckBox, "Asc_Return", "Use CR / LF", "End each row with CR LF", "AsciiPanel", 8, 6, 160, 17},
      {ckGroupBox, "AscVariableGroup", "Variable", "", "AsciiPanel", 8, 28, 172, 62},
      {ckGroupBox, "AscStartGroup", "Start At", "", "AsciiPanel", 186, 28, 172, 62},
      {ckGroupBox, "AscStoreGroup", "Store By", "", "AsciiPanel", 364, 28, 172, 62},
      // binary heights
      {ckPanel, "BinaryPanel", "", "", "MasterPanel", 8, 0, 544, 138},
      {ckGroupBox, "BinByteGroup", "Byte Order", "", "BinaryPanel", 8, 6, 260, 62},
      {ckGroupBox, "BinVariableGroup", "Variable", "", "BinaryPanel", 276, 6, 260, 62},
      {ckGroupBox, "BinStartGroup", "Start At", "", "BinaryPanel", 8, 72, 260, 62},
      {ckGroupBox, "BinStoreGroup", "Store By", "", "BinaryPanel", 276, 72, 260, 62},
      // profiles
      {ckGroupBox, "Profiles_Group", "Profiles", "", "MasterPanel", 8, 0, 266, 82},
      {ckSpeedButton, "SetDXFOutput", "Set DXF Output", "Choose polyface meshes or 3D faces", "MasterPanel", 8, 0,
       130, 25},
      // scale factors
      {ckGroupBox, "ScaleFactor_Group", "Output Scale Factor", "", "MasterPanel", 286, 0, 266, 118},
      {ckLabel, "ScaleXLabel", "X", "", "ScaleFactor_Group", 12, 22, 20, 16},
      {ckEdit, "ScaleFactorX", "", "Output scale factor for X", "ScaleFactor_Group", 36, 18, 130, 21},
      {ckLabel, "ScaleYLabel", "Y", "", "ScaleFactor_Group", 12, 46, 20, 16},
      {ckEdit, "ScaleFactorY", "", "Output scale factor for Y", "ScaleFactor_Group", 36, 42, 130, 21},
      {ckLabel, "ScaleZLabel", "Z", "", "ScaleFactor_Group", 12, 70, 20, 16},
      {ckEdit, "ScaleFactorZ", "", "Output scale factor for Z", "ScaleFactor_Group", 36, 66, 130, 21},
      {ckCheckBox, "ResetOsfCheck", "Reset to 1.0 on startup", "", "ScaleFactor_Group", 12, 94, 200, 17},
      // XYZ
      {ckGroupBox, "Axis_Group", "Axis System", "", "MasterPanel", 8, 0, 150, 54},
      {ckSpeedButton, "Axis_CRHS", "", "Save as CAD Right Hand Axis System", "Axis_Group", 8, 20, 42, 26},
      {ckSpeedButton, "Axis_LHS", "", "Save as Left Hand Axis System", "Axis_Group", 54, 20, 42, 26},
      {ckSpeedButton, "Axis_RHS", "", "Save as Right Hand Axis System", "Axis_Group", 100, 20, 42, 26},
      {ckCheckBox, "XYZ_Prefix", "XYZ Prefix", "Write X, Y and Z before the numbers", "MasterPanel", 170, 0, 96,
       17},
      {ckGroupBox, "FileType_Group", "File Type", "", "MasterPanel", 8, 0, 266, 62},
      {ckGroupBox, "ByteOrder_Group", "Byte Order", "", "MasterPanel", 8, 0, 266, 62},
      {ckGroupBox, "Float_Group", "Floating Point", "", "MasterPanel", 8, 0, 266, 62},
      {ckPanel, "WriteHeaderPanel", "", "", "MasterPanel", 286, 0, 266, 30},
      {ckCheckBox, "WriteHeader", "Write Header", "Begin the file with the XYZ header", "WriteHeaderPanel", 8, 6,
       150, 17},
      // grid to mesh
      {ckGroupBox, "Convert3D_Group", "Control Face Creation", "", "MasterPanel", 8, 0, 544, 84},
      {ckEdit, "ConvertEdit", "", "Drop faces at or below this elevation", "Convert3D_Group", 300, 56, 120, 21},
      {ckPanel, "OkPanel", "", "", "MasterPanel", 0, 0, 176, 40},
      {ckSpeedButton, "OK", "", "Close the dialog box and write", "OkPanel", 8, 5, 60, 30},
      {ckSpeedButton, "Help", "", "", "OkPanel", 74, 5, 50, 30},
      {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "OkPanel", 130, 5, 40, 30},
  });
  // The radio rows go into groups built just above, so this has to follow BuildControls. It also
  // has to come before the Then_On_Click calls, which look the buttons up by name and extend the
  // click they already have.
  Make_Radio_Rows(this, kStepRadios, std::size(kStepRadios), *v);
  for (const char* shown : {"North1", "East1", "Total1", "MinHeight", "MaxHeight", "North2", "East2", "Total2",
                            "Edges", "Faces"})
    Find<TEdit>(shown)->SetReadOnly(true);
  // After any of the five interval buttons has stored its value, the output statistics are worked
  // out again.
  for (const TFormRadio& r : kStepRadios)
    if (std::string(r.group) == "StepGroup") Then_On_Click(Find<TControl>(r.name), *v, [this] { DisplayData(); });
  // StepPick is in StepGroup too, so this is its second addition. A click stores index 4, then
  // DisplayData enables the box, and then TakePick reads the number in it.
  Then_On_Click(Find<TControl>("StepPick"), *v, [this] { TakePick(); });
  for (const char* b : {"XYZ_Ascii", "XYZ_Binary"})
    Then_On_Click(Find<TControl>(b), *v, [this] { SetXyzBinaryControlsDisplay(); });
  // The handler keeps its own copy of the row's function pointer and stores the tick as 1 or 0. In
  // help mode the setting is left alone even though the tick has moved; Set_All_Radio_Buttons
  // later puts the tick back.
  for (const TStepBox& b : kStepBoxes) {
    TCheckBox* box = Find<TCheckBox>(b.name);
    box->OnClick = [v, box, field = b.field](TObject*) {
      if (!v->helpMode) *field(*v) = box->Checked() ? 1 : 0;
    };
  }
  // The shared group index makes the three buttons exclusive, and it differs from the 1 used by
  // the ContextHelp switch. The button is already down when its click handler runs, so a click
  // taken by help passes a callback that presses the stored choice again.
  for (int k = 0; k < 3; ++k) {
    TSpeedButton* b = Find<TSpeedButton>(kAxisButtons[k]);
    b->SetGroupIndex(2);
    b->OnClick = [this, v, k](TObject*) {
      if (Help_Takes_Click(*v, kTopicGridAxisSystem, [this] { Set_All_Radio_Buttons(); })) return;
      v->set.out.xyzAxisSystem = k;
    };
  }
  Find<TSpeedButton>("SetDXFOutput")->OnClick = [v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicSetDxfOutput)) v->Dialogs().Do_DxfOutDlg();
  };
  Find<TEdit>("PickValue")->OnKeyPress = [this](TObject*, char& key) { PickValueKeyPress(key); };
  Find<TSpeedButton>("OK")->OnClick = [this](TObject*) { OKClick(); };
  // OK stores both coordinates as int, hence the whole-number limits of that type. PickValue gets
  // its limits in Form_Setup instead, because they depend on the grid.
  Number_Box(this, "UtmX", "the UTM X", Whole_From(INT_MIN, INT_MAX));
  Number_Box(this, "UtmY", "the UTM Y", Whole_From(INT_MIN, INT_MAX));
  Number_Box(this, "ConvertEdit", "the drop elevation", Any_Number());
  // A factor of zero is refused. The name used for the box is put together from the index, so k =
  // 1 gives "the scale factor Y".
  for (int k = 0; k < 3; ++k)
    Number_Box(this, kScaleBoxes[k], (std::string("the scale factor ") + "XYZ"[k]).c_str(), Number_Not_Zero());
  Wire_Help_Button(this, *v, 691, [this](int topic) { DoContextSensitiveHelp(topic); });
  // A callback is passed because this dialog has buttons and ticks that a click in help mode can
  // move away from the stored settings.
  Wire_Toggle(this, *v, [this] { Set_All_Radio_Buttons(); });
  // Last, because it fills and arranges controls that must all exist by now.
  Form_Setup();
}

void TDemStepDialog::Form_Setup() {
  TVexaBase& v = *vexa;
  v.errorCount = 0;
  v.viewAbort = 0;
  Find<TEdit>("PickValue")->SetText(std::to_string(v.demPickedStep).c_str());
  // The region's edges are both included, hence the + 1: rows 0 to 1200 make 1,201. Widening to 64
  // bits before the subtraction keeps the difference and the product of the two counts from
  // overflowing an int. Without a grid both counts are 0.
  const tag_SANM_DATA* g = Current_Grid(v);
  const int64_t north = g ? int64_t(g->regionNorth) - g->regionSouth + 1 : 0;
  const int64_t east = g ? int64_t(g->regionEast) - g->regionWest + 1 : 0;
  Find<TEdit>("North1")->SetText(Grouped(north).c_str());
  Find<TEdit>("East1")->SetText(Grouped(east).c_str());
  Find<TEdit>("Total1")->SetText(Grouped(north * east).c_str());
  // A step leaves at least three samples each way, as the writers need.
  const int64_t most = std::clamp<int64_t>(std::min(north, east) / 3, 1, INT_MAX);
  // A region of 1,201 by 1,201 gives 1201 / 3 = 400 as the largest step. A region under three
  // samples wide, or no grid at all, would give 0, so the lower clamp keeps the range at 1 to 1
  // instead of turning it upside down. The upper clamp makes the cast to int exact.
  Number_Box(this, "PickValue", "the step", Whole_From(1, int(most)));
  Find<TEdit>("MinHeight")->SetText(Shown(v, 6, g ? g->regionMinimum : 0).c_str());
  Find<TEdit>("MaxHeight")->SetText(Shown(v, 6, g ? g->regionMaximum : 0).c_str());
  Find<TEdit>("UtmX")->SetText(std::to_string(g ? g->utmX : 0).c_str());
  Find<TEdit>("UtmY")->SetText(std::to_string(g ? g->utmY : 0).c_str());
  DisplayData();
  Lay_Out_For_Caller();
  // The scale boxes are filled for just the two callers that show them. OKClick reads them under
  // the same condition, so the two tests must stay alike or OK would read boxes that were not
  // filled.
  if (v.TerrainFormats().demStepCaller == kStepForProfiles || v.TerrainFormats().demStepCaller == kStepForXyz)
    for (int k = 0; k < 3; ++k) Find<TEdit>(kScaleBoxes[k])->SetText(Shown(v, 6, v.outputScale[k]).c_str());
  // The drop elevation offered is the grid's lowest height, not the last one typed.
  if (v.TerrainFormats().demStepCaller == kStepForMesh)
    Find<TEdit>("ConvertEdit")->SetText(Shown(v, 6, g ? g->minimum : 0).c_str());
  // Runs after the boxes are filled and the groups laid out, and brings the buttons and ticks in
  // line with the stored settings.
  Set_All_Radio_Buttons();
  // Only the typeface changes; size and style stay as they were.
  if (v.dialogFont) Font()->SetName(v.dialogFont->name);
  for (const char* b : {"OK", "Help", "ContextHelp", "Axis_CRHS", "Axis_LHS", "Axis_RHS"})
    Find<TSpeedButton>(b)->SetFlat(!v.set.look.imageButtonEdges);
  Find<TSpeedButton>("SetDXFOutput")->SetFlat(!v.set.look.textButtonEdges);
}

// Each caller has a table of the groups it needs. The method hides all optional groups, stacks the
// chosen ones in two columns under the interval and statistics groups, and then fits the OK panel
// and the dialog's height to the result.
void TDemStepDialog::Lay_Out_For_Caller() {
  TVexaBase& v = *vexa;
  const int caller = v.TerrainFormats().demStepCaller;
  static const TStepPlace kAscii[] = {{"AsciiPanel", 2, 12, 0}};
  static const TStepPlace kBinary[] = {{"BinaryPanel", 2, 12, 0}};
  static const TStepPlace kProfiles[] = {
      {"Profiles_Group", 0, 12, 0}, {"SetDXFOutput", 0, 12, 0}, {"ScaleFactor_Group", 1, 12, 0}};
  static const TStepPlace kXyz[] = {{"Axis_Group", 0, 8, 0},         {"FileType_Group", 0, 12, 0},
                                    {"ByteOrder_Group", 0, 12, 0},    {"Float_Group", 0, 12, 0},
                                    {"ScaleFactor_Group", 1, 8, 0},   {"WriteHeaderPanel", 1, 12, 0}};
  static const TStepPlace kConvert[] = {{"Convert3D_Group", 2, 12, 0}};
  // For a caller without a table, count stays 0. The stacking loop then does nothing, and the
  // dialog shows just the interval, the statistics and the buttons under the general caption.
  const TStepPlace* places = nullptr;
  size_t count = 0;
  const char* caption = "Write Every ? DEM (Landscape \\ Terrain) Vertex";
  switch (caller) {
    case kStepForAscii:
      places = kAscii, count = std::size(kAscii), caption = "Save Elevations to ASCII File";
      break;
    case kStepForBinary:
      places = kBinary, count = std::size(kBinary), caption = "Save Elevations to Binary File";
      break;
    case kStepForProfiles:
      places = kProfiles, count = std::size(kProfiles), caption = "Save Profiles to DXF File";
      break;
    case kStepForXyz:
      places = kXyz, count = std::size(kXyz), caption = "Save DEM to XYZ File";
      break;
    case kStepForMesh:
      places = kConvert, count = std::size(kConvert), caption = "Convert DEM to a 3D mesh";
      break;
    default: break;
  }
  SetCaption(caption);
  // Hiding everything first means that a group is visible only if the caller's table, or the XYZ
  // step further down, turns it on. A new optional group has to be added to this list as well as
  // to a table.
  for (const char* group : {"AsciiPanel", "BinaryPanel", "Profiles_Group", "SetDXFOutput", "ScaleFactor_Group",
                            "Axis_Group", "XYZ_Prefix", "FileType_Group", "ByteOrder_Group", "Float_Group",
                            "WriteHeaderPanel", "Convert3D_Group"})
    Find<TControl>(group)->SetVisible(false);
  // Stacked below the interval and statistics groups, column by column.
  const int top = Find<TControl>("StepGroup")->Top() + Find<TControl>("StepGroup")->Height();
  // The lowest used position of the left and right column. Both start at the bottom of StepGroup,
  // which is 100 + 128 = 228 with the sizes built above.
  int bottom[2] = {top, top};
  for (size_t i = 0; i < count; ++i) {
    const TStepPlace& p = places[i];
    TControl* c = Find<TControl>(p.name);
    // A group across both columns starts below the longer one and then moves both bottoms down, so
    // nothing placed later can overlap it. For XYZ the left column runs 236 to 290, 302 to 364,
    // 376 to 438 and 450 to 512, while the right one ends at 396.
    const int column = p.column == 2 ? 0 : p.column;
    const int y = (p.column == 2 ? std::max(bottom[0], bottom[1]) : bottom[column]) + p.gap;
    c->SetLeft((column == 0 ? 8 : 286) + p.indent);
    c->SetTop(y);
    c->SetVisible(true);
    if (p.column == 2) bottom[0] = bottom[1] = y + c->Height();
    else bottom[column] = y + c->Height();
  }
  // The prefix box sits beside the axis group rather than below it, so it is not in the table and
  // does not count towards a column's height. It has to be placed after the loop, once the axis
  // group has its final position.
  if (caller == kStepForXyz) {
    TControl* axes = Find<TControl>("Axis_Group");
    TControl* prefix = Find<TControl>("XYZ_Prefix");
    prefix->SetLeft(axes->Left() + axes->Width() + 12);
    prefix->SetTop(axes->Top() + 26);
    prefix->SetVisible(true);
  }
  // The buttons end the right column, level with the longer one when there is room.
  TControl* ok = Find<TControl>("OkPanel");
  const int okTop = std::max(bottom[1] + 12, std::max(bottom[0], bottom[1]) - ok->Height());
  // 552 is the right edge shared with the statistics panel (8 + 544). For XYZ the top is the
  // larger of 396 + 12 = 408 and 512 - 40 = 472, so the buttons end level with the left column and
  // the dialog becomes 472 + 40 + 12 = 524 high. With no option groups it is 228 + 12 = 240, and a
  // height of 292.
  ok->SetBounds(552 - ok->Width(), okTop, ok->Width(), ok->Height());
  const int height = okTop + ok->Height() + 12;
  // Panel and form are resized together so that the panel keeps filling the form; the form stays
  // where it is on the screen.
  Find<TControl>("MasterPanel")->SetBounds(0, 0, 560, height);
  SetBounds(Left(), Top(), 560, height);
}

// Brings the statistics in line with the chosen step. Run it after each change to demStepIndex or
// demPickedStep.
void TDemStepDialog::DisplayData() {
  TVexaBase& v = *vexa;
  // The picked step is typed only while it is the step chosen.
  Find<TEdit>("PickValue")->SetEnabled(v.demStepIndex == 4);
  // Has to come before the five counts are read, since they are taken from the terrain formats
  // object after the step has been set there.
  v.TerrainFormats().Set_DEM_Write_Step();
  Find<TEdit>("North2")->SetText(Grouped(v.TerrainFormats().demOutRows).c_str());
  Find<TEdit>("East2")->SetText(Grouped(v.TerrainFormats().demOutColumns).c_str());
  Find<TEdit>("Total2")->SetText(Grouped(v.TerrainFormats().demOutVertexCount).c_str());
  Find<TEdit>("Edges")->SetText(Grouped(v.TerrainFormats().demOutEdgeCount).c_str());
  Find<TEdit>("Faces")->SetText(Grouped(v.TerrainFormats().demOutFaceCount).c_str());
}

// Makes the controls show the stored settings. Form_Setup uses it to start with, and the help
// paths use it to undo a click that moved a control without storing anything.
void TDemStepDialog::Set_All_Radio_Buttons() {
  TVexaBase& v = *vexa;
  Check_Radio_Rows(this, kStepRadios, std::size(kStepRadios), v);
  // A stored value other than 0 or 1 is shown as the third button, which keeps the index inside
  // kAxisButtons. The setting itself is not rewritten here.
  const int axis = v.set.out.xyzAxisSystem == 0 || v.set.out.xyzAxisSystem == 1 ? v.set.out.xyzAxisSystem : 2;
  Find<TSpeedButton>(kAxisButtons[axis])->SetDown(true);
  Find<TCheckBox>("WriteHeader")->SetChecked(v.set.out.xyzWriteHeader != 0);
  Find<TCheckBox>("ResetOsfCheck")->SetChecked(v.set.out.resetOsf != 0);
  // These two ticks are refreshed just for the caller whose layout shows them.
  if (v.TerrainFormats().demStepCaller == kStepForAscii) Find<TCheckBox>("Asc_Return")->SetChecked(v.set.grid.ascReturn != 0);
  if (v.TerrainFormats().demStepCaller == kStepForXyz) Find<TCheckBox>("XYZ_Prefix")->SetChecked(v.set.out.xyzPrefix != 0);
  // Has to follow the format buttons, as which options are enabled depends on ASCII or binary.
  SetXyzBinaryControlsDisplay();
}

// Byte order and number size apply to a binary file, the letter prefix to an ASCII one, so the two
// sets are enabled in turn. Disabling a control does not change the setting behind it.
void TDemStepDialog::SetXyzBinaryControlsDisplay() {
  const bool binary = vexa->set.out.xyzFormat == 1;
  for (const char* b : {"XYZ_Intel", "XYZ_Motorola", "XYZ_Float", "XYZ_Double"}) Find<TControl>(b)->SetEnabled(binary);
  Find<TControl>("XYZ_Prefix")->SetEnabled(!binary);
}

// When the typed step is refused, the method returns with demPickedStep and the statistics
// unchanged. The cast to int loses nothing, because Form_Setup limited the box to whole numbers
// within int range.
void TDemStepDialog::TakePick() {
  double step = 0;
  if (!Take_Typed(this, "PickValue", step)) return;
  vexa->demPickedStep = int(step);
  DisplayData();
}

// Enter applies the typed step without closing the dialog; other keys pass through untouched.
void TDemStepDialog::PickValueKeyPress(char& key) {
  TVexaBase& v = *vexa;
  if (key != VK_RETURN) return;
  // Clearing the key swallows Enter, so the edit box does not beep at it. This comes before the
  // help test so that the look setting holds in help mode too.
  if (v.set.look.noBeepEnterKey) key = 0;
  if (v.helpMode || v.demStepIndex != 4) return;
  TakePick();
}

// Works in two stages: first read every box this caller uses, then store. A refused entry
// therefore returns before any of the typed values has been stored, and the dialog stays open.
void TDemStepDialog::OKClick() {
  TVexaBase& v = *vexa;
  if (v.helpMode) return DoContextSensitiveHelp(kTopicOk);
  if (v.customiseMode) return;
  const int caller = v.TerrainFormats().demStepCaller;
  TTypedBoxes typed(this);
  tag_SANM_DATA* g = Current_Grid(v);
  // The box counts only while the typed step is the one chosen; with a fixed step, its text is
  // ignored and the stored number is kept.
  const int step = v.demStepIndex == 4 ? typed.Whole("PickValue", v.demPickedStep) : v.demPickedStep;
  // Read for the mesh caller alone, the one for which Form_Setup puts an elevation in this box.
  const double drop = caller == kStepForMesh ? typed.Number("ConvertEdit") : 0;
  // Starting from the present factors lets the store below run for every caller: where the boxes
  // are not shown, it writes the same three numbers back.
  double factors[3] = {v.outputScale[0], v.outputScale[1], v.outputScale[2]};
  if (caller == kStepForProfiles || caller == kStepForXyz)
    for (int k = 0; k < 3; ++k) factors[k] = typed.Number(kScaleBoxes[k]);
  // Without a grid there is nowhere to keep the coordinates, so the two boxes are not read.
  const int utmX = g ? typed.Whole("UtmX") : 0, utmY = g ? typed.Whole("UtmY") : 0;
  if (typed.Refused()) return;
  if (caller == kStepForMesh) v.TerrainFormats().demDropElevation = drop;
  for (int k = 0; k < 3; ++k) v.outputScale[k] = factors[k];
  // The step must be stored before DisplayData, which sets the write step and the counts from it.
  // The box is filled afterwards, so it shows demPickedStep as it stands then.
  v.demPickedStep = step;
  DisplayData();
  Find<TEdit>("PickValue")->SetText(std::to_string(v.demPickedStep).c_str());
  v.Dialogs().DemDlg_Set_DemStepCombo_ItemIndex(v.demStepIndex);
  // The other dialog may not exist, so the pointer is tested before its step box is updated to
  // match.
  if (DemDlg) DemDlg->Set_DemStepEdit(v.demPickedStep);
  if (g) {
    g->utmX = utmX;
    g->utmY = utmY;
    // Runs after the new coordinates are in the grid.
    if (rwdem) rwdem->Check_DEM_Min_Max();
  }
  // A mesh writer's format may not hold the samples: the message says so and the dialog stays.
  const bool options = caller == kStepForAscii || caller == kStepForBinary || caller == kStepForProfiles ||
                       caller == kStepForXyz || caller == kStepForMesh;
  // The five callers with option groups skip this check, because the test on options comes first.
  // When the check fails, the dialog stays open without a modal result, but the step, factors and
  // coordinates stored above remain.
  if (!options && !v.TerrainFormats().Check_DEM_Write_Limits()) return;
  SetModalResult(mrOk);
}

int TDemStepDialog::ContextSensitiveHelp(int message, HWND window) {
  // The three lookups form a chain, each handing the topic found so far to the next, so one result
  // covers plain boxes, radio buttons and check boxes. The topic is returned for any message,
  // while help is shown just on release of the left button.
  int topic = Topic_For_Window(this, kStepTopics, std::size(kStepTopics), window);
  topic = Row_Topic(this, kStepRadios, std::size(kStepRadios), window, topic);
  topic = Row_Topic(this, kStepBoxes, std::size(kStepBoxes), window, topic);
  if (message == WM_LBUTTONUP && topic > 0 && !vexa->customiseMode) DoContextSensitiveHelp(topic);
  return topic;
}

// Does nothing outside help mode, so callers need not test for it. The controls are set back
// afterwards because the click that asked for help may have moved a button or a tick.
void TDemStepDialog::DoContextSensitiveHelp(int topic) {
  if (!vexa->helpMode) return;
  vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
  Set_All_Radio_Buttons();
}

// ================================ the contour interval ================================

TDemIntervalDialog::TDemIntervalDialog(TComponent* owner) : TVexaDialog<IDemIntervalDialog>(owner) {
  TVexaBase* v = vexa;
  SetName("DemIntervalDialog");
  SetCaption("Save Contour Lines");
  SetBorderIcons(0);
  SetBounds(0, 0, 300, 180);
  BuildControls(this, {
      {ckPanel, "MasterPanel", "", "", "", 0, 0, 300, 180},
      {ckGroupBox, "HeightGroup", "Height", "", "MasterPanel", 8, 8, 284, 70},
      {ckLabel, "MinHeightLabel", "Minimum", "", "HeightGroup", 12, 22, 70, 16},
      {ckEdit, "MinHeight", "", "Lowest height of the region", "HeightGroup", 90, 18, 180, 21},
      {ckLabel, "MaxHeightLabel", "Maximum", "", "HeightGroup", 12, 46, 70, 16},
      {ckEdit, "MaxHeight", "", "Highest height of the region", "HeightGroup", 90, 42, 180, 21},
      {ckGroupBox, "IntervalGroup", "Contour Interval", "", "MasterPanel", 8, 86, 284, 46},
      {ckEdit, "ContourInterval", "", "Height between neighbouring contour lines", "IntervalGroup", 90, 18, 180,
       21},
      {ckSpeedButton, "OK", "", "Close the dialog box and write the contour lines", "MasterPanel", 90, 140, 60, 30},
      {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "MasterPanel", 156, 140, 40, 30},
  });
  for (const char* shown : {"MinHeight", "MaxHeight"}) Find<TEdit>(shown)->SetReadOnly(true);
  Find<TSpeedButton>("OK")->OnClick = [this](TObject*) { OKClick(); };
  // No reset callback is needed: this dialog has no radio buttons or check boxes that a click in
  // help mode could move.
  Wire_Toggle(this, *v, nullptr);
  // Focus is set when the dialog is shown because a control cannot take it while its window is
  // still invisible, as it is during construction.
  OnShow = [this](TObject*) { Find<TEdit>("ContourInterval")->SetFocus(); };
  // The limit itself is excluded, so an interval of 0 is refused along with negative ones.
  Number_Box(this, "ContourInterval", "the contour interval", Number_Above(0));
  Form_Setup();
}

void TDemIntervalDialog::Form_Setup() {
  TVexaBase& v = *vexa;
  const tag_SANM_DATA* g = Current_Grid(v);
  // These are the heights of the selected region, whereas the contour map dialog shows those of
  // the whole grid. Without a grid both read as 0.
  Find<TEdit>("MinHeight")->SetText(Shown(v, 6, g ? g->regionMinimum : 0).c_str());
  Find<TEdit>("MaxHeight")->SetText(Shown(v, 6, g ? g->regionMaximum : 0).c_str());
  // Offers the interval last accepted, as demInterval is written when OK succeeds.
  Find<TEdit>("ContourInterval")->SetText(v.FormatCommaFloat(v.set.look.dropZerosDisplay, 2, v.demInterval).c_str());
  if (v.dialogFont) Font()->SetName(v.dialogFont->name);
  for (const char* b : {"OK", "ContextHelp"}) Find<TSpeedButton>(b)->SetFlat(!v.set.look.imageButtonEdges);
}

// The interval is stored after Take_Typed has accepted it. On a refusal the old value is kept, and
// without a modal result the dialog stays open.
void TDemIntervalDialog::OKClick() {
  TVexaBase& v = *vexa;
  if (Help_Takes_Click(v, kTopicOk)) return;
  double interval = 0;
  if (!Take_Typed(this, "ContourInterval", interval)) return;
  v.demInterval = interval;
  SetModalResult(mrOk);
}

int TDemIntervalDialog::ContextSensitiveHelp(int message, HWND window) {
  static const TFormTopic kTopics[] = {{"ContourInterval", 1372}, {"MinHeight", 836}, {"MaxHeight", 838}};
  const int topic = Topic_For_Window(this, kTopics, std::size(kTopics), window);
  // Help mode is tested here because this dialog calls the main form directly, without a method of
  // its own that makes the test.
  if (message == WM_LBUTTONUP && topic > 0 && vexa->helpMode && !vexa->customiseMode)
    vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
  return topic;
}

// ================================ the contour map ================================

namespace {
#define S(name) [](TVexaBase& v) { return &v.name; }
// The three rows write one setting, demMapStepChoice. Form_Setup tests its value 0 and replaces it
// with 1 on grids that do not go below sea level, so the row order matters.
const TFormRadio kMapRadios[] = {
    {"SeaLevel0", "Place Sea Level at Color 4", "", "PlacementGroup", 0, 1246, S(demMapStepChoice)},
    {"SeaLevel1", "Place Sea Level at Color 0", "", "PlacementGroup", 1, 1246, S(demMapStepChoice)},
    {"SeaLevel2", "Place Minimum Height at Color 0", "", "PlacementGroup", 2, 1246, S(demMapStepChoice)},
};
#undef S
// The height boxes have the same names as in the other two dialogs but topics of their own here,
// so the tables cannot be shared.
const TFormTopic kMapTopics[] = {
    {"MinHeight", 829}, {"MaxHeight", 830}, {"Factor1", 831}, {"Factor2", 832}, {"GreyFlag", 1518}};
}  // namespace

TDemMapDialog::TDemMapDialog(TComponent* owner) : TVexaDialog<IDemMapDialog>(owner) {
  TVexaBase* v = vexa;
  SetName("DemMapDialog");
  SetCaption("Create Contour Map");
  SetBorderIcons(0);
  SetBounds(0, 0, 420, 316);
  BuildControls(this, {
      {ckPanel, "MasterPanel", "", "", "", 0, 0, 420, 316},
      {ckLabel, "MinHeightLabel", "Minimum Height", "", "MasterPanel", 12, 14, 170, 16},
      {ckEdit, "MinHeight", "", "Lowest height of the grid", "MasterPanel", 190, 10, 218, 21},
      {ckLabel, "MaxHeightLabel", "Maximum Height", "", "MasterPanel", 12, 40, 170, 16},
      {ckEdit, "MaxHeight", "", "Highest height of the grid", "MasterPanel", 190, 36, 218, 21},
      {ckLabel, "Factor1Label", "Factor 1 (Below Sea Level)", "", "MasterPanel", 12, 72, 170, 16},
      {ckEdit, "Factor1", "", "Height units per colour below sea level", "MasterPanel", 190, 68, 218, 21},
      {ckLabel, "Factor2Label", "Factor 2 (Above Sea Level)", "", "MasterPanel", 12, 98, 170, 16},
      {ckEdit, "Factor2", "", "Height units per colour above sea level", "MasterPanel", 190, 94, 218, 21},
      {ckLabel, "RuleLabel", "(Height - Minimum Height) / Factor = Palette Index", "", "MasterPanel", 12, 124, 396,
       16},
      {ckPanel, "PlacementGroup", "", "", "MasterPanel", 8, 146, 404, 84},
      {ckCheckBox, "GreyFlag", "Use Grey Scale Palette", "", "MasterPanel", 16, 238, 250, 17},
      {ckSpeedButton, "OK", "", "Close the dialog box and write the contour map", "MasterPanel", 190, 270, 60, 30},
      {ckSpeedButton, "Help", "", "", "MasterPanel", 256, 270, 50, 30},
      {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "MasterPanel", 312, 270, 40, 30},
  });
  // Has to follow BuildControls, which creates PlacementGroup, and come before the loop that
  // extends these buttons' clicks.
  Make_Radio_Rows(this, kMapRadios, std::size(kMapRadios), *v);
  for (const char* shown : {"MinHeight", "MaxHeight"}) Find<TEdit>(shown)->SetReadOnly(true);
  // A factor of a millionth or less would spread the heights over no colour;
  // each opening proposes the factors for the grid anew.
  Number_Box_Used_Once(this, "Factor1", "the height units per colour below sea level", Number_Above(0.000001));
  Number_Box_Used_Once(this, "Factor2", "the height units per colour above sea level", Number_Above(0.000001));
  // Choosing another placement proposes both factors again, which replaces whatever had been typed
  // in the two boxes.
  for (const TFormRadio& r : kMapRadios) Then_On_Click(Find<TControl>(r.name), *v, [this] { Set_AboveBelowSteps(); });
  TCheckBox* grey = Find<TCheckBox>("GreyFlag");
  // The grey scale choice is stored at the click and does not wait for OK, unlike the two factors.
  grey->OnClick = [v, grey](TObject*) {
    if (!v->helpMode) v->TerrainFormats().mapGreyScale = grey->Checked() ? 1 : 0;
  };
  Find<TSpeedButton>("OK")->OnClick = [this](TObject*) { OKClick(); };
  Wire_Help_Button(this, *v, 688, [this](int topic) { DoContextSensitiveHelp(topic); });
  Wire_Toggle(this, *v, [this] { Set_All_Radio_Buttons(); });
  Form_Setup();
}

void TDemMapDialog::Form_Setup() {
  TVexaBase& v = *vexa;
  v.errorCount = 0;
  v.viewAbort = 0;
  const tag_SANM_DATA* g = Current_Grid(v);
  // Taken from the whole grid, not the selected region; both are 0 without a grid, which then
  // counts as not going below sea level.
  const double lo = g ? g->minimum : 0, hi = g ? g->maximum : 0;
  // Colours below sea level mean something only when the grid goes below it.
  Find<TControl>("SeaLevel0")->SetEnabled(lo < 0);
  // Moves the choice off the button that was just disabled, before the buttons are set from it.
  // With a lowest height of 12, choice 0 becomes 1 while 1 and 2 stay; with -3, all three remain
  // possible.
  if (lo >= 0 && v.demMapStepChoice == 0) v.demMapStepChoice = 1;
  Find<TEdit>("MinHeight")->SetText(Shown(v, 3, lo).c_str());
  Find<TEdit>("MaxHeight")->SetText(Shown(v, 3, hi).c_str());
  Set_All_Radio_Buttons();
  // Checking a button that is already checked fires nothing: the factors are proposed here as well.
  Set_AboveBelowSteps();
  if (v.dialogFont) Font()->SetName(v.dialogFont->name);
  for (const char* b : {"OK", "Help", "ContextHelp"}) Find<TSpeedButton>(b)->SetFlat(!v.set.look.imageButtonEdges);
}

// Shows the stored placement and grey scale setting, at setup and again after a help click that
// may have moved them.
void TDemMapDialog::Set_All_Radio_Buttons() {
  Check_Radio_Rows(this, kMapRadios, std::size(kMapRadios), *vexa);
  Find<TCheckBox>("GreyFlag")->SetChecked(vexa->TerrainFormats().mapGreyScale != 0);
}

// The proposal comes first, because the boxes are filled from demMapSteps after it has run.
// Element 0 belongs to Factor1 and element 1 to Factor2, the same pairing OKClick uses to store
// them.
void TDemMapDialog::Set_AboveBelowSteps() {
  TVexaBase& v = *vexa;
  v.TerrainFormats().Propose_Map_Factors();
  Find<TEdit>("Factor1")->SetText(Shown(v, 3, v.demMapSteps[0]).c_str());
  Find<TEdit>("Factor2")->SetText(Shown(v, 3, v.demMapSteps[1]).c_str());
}

void TDemMapDialog::OKClick() {
  TVexaBase& v = *vexa;
  if (v.helpMode) return DoContextSensitiveHelp(kTopicOk);
  if (v.customiseMode) return;
  // Both boxes are read before the refusal test, so one bad factor keeps the other from being
  // stored as well and the dialog stays open.
  TTypedBoxes typed(this);
  const double above = typed.Number("Factor1"), below = typed.Number("Factor2");
  if (typed.Refused()) return;
  v.demMapSteps[0] = above;
  v.demMapSteps[1] = below;
  SetModalResult(mrOk);
}

int TDemMapDialog::ContextSensitiveHelp(int message, HWND window) {
  // The plain box lookup is the inner call, so its topic is handed to the radio row lookup and a
  // single result covers both kinds of control.
  const int topic = Row_Topic(this, kMapRadios, std::size(kMapRadios), window,
                              Topic_For_Window(this, kMapTopics, std::size(kMapTopics), window));
  if (message == WM_LBUTTONUP && topic > 0 && !vexa->customiseMode) DoContextSensitiveHelp(topic);
  return topic;
}

void TDemMapDialog::DoContextSensitiveHelp(int topic) {
  // Outside help mode this returns at once, which is why ContextSensitiveHelp can call it without
  // testing the mode.
  if (!vexa->helpMode) return;
  vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
  Set_All_Radio_Buttons();
}
