/*
 * Builds the dialog that turns meshes into a landscape grid and carries its choices to the core.
 * Option clicks write straight into the settings, while the drop elevation, base thickness and
 * scale factors stay in their boxes until OK reads them. A spacing goes from its box into the
 * core's meshToDem array, and Recalculate then has the terrain part count the grid and shows the
 * result. Form_Setup sets the vertex count to zero, and OKClick will not close with mrOk until a
 * calculation has made it non-zero. After a click taken by help mode, Set_All_Radio_Buttons puts
 * the controls back to what the settings say.
 */
#include "formats/terrain/forms/meshtodem_dialog.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string>

#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "formats/kit/terrain_formats_part.h"
#include "formats/terrain/grid_settings.h"
#include "io/forms/form_common.h"
#include "platform/vcl/formbuild.h"
#include "ui/form_registry.h"
#include "ui/forms/number_boxes.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"

namespace {
// Makes a lambda that captures nothing, so it converts to a plain function pointer and fits in a
// constant table. The setting's address is worked out when a core is passed in, not when the table
// is built. The argument is a member path, such as set.grid.meshToDemConvert.
#define S(name) [](TVexaBase& v) { return &v.name; }
// The number after the group name is the value the setting takes for that row.
// SetXyzControlsDisplay depends on Binary being 1, so renumbering the FileType_Group rows would
// enable the wrong controls.
const TFormRadio kMeshToDemRadios[] = {
    {"ConvertNo", "Keep original meshes", "", "ConvertGroup", 0, 1510, S(set.grid.meshToDemConvert)},
    {"ConvertDem", "Convert to landscape", "", "ConvertGroup", 1, 1510, S(set.grid.meshToDemConvert)},
    {"ConvertMesh", "Convert to mesh", "", "ConvertGroup", 2, 1510, S(set.grid.meshToDemConvert)},
    {"XYZ_Space", "Use Space", "", "SeparatorGroup", 0, 1507, S(set.grid.meshToDemXyzSeparator)},
    {"XYZ_Tab", "Use Tab", "", "SeparatorGroup", 1, 1507, S(set.grid.meshToDemXyzSeparator)},
    {"XYZ_Ascii", "ASCII", "", "FileType_Group", 0, 1477, S(set.out.xyzFormat)},
    {"XYZ_Binary", "Binary", "", "FileType_Group", 1, 1477, S(set.out.xyzFormat)},
    {"XYZ_Intel", "Intel", "", "ByteOrder_Group", 0, 1478, S(set.out.xyzByteOrder)},
    {"XYZ_Motorola", "Motorola", "", "ByteOrder_Group", 1, 1478, S(set.out.xyzByteOrder)},
    {"XYZ_Float", "Float (4 bytes)", "", "Float_Group", 0, 1479, S(set.out.xyzNumberType)},
    {"XYZ_Double", "Double (8 bytes)", "", "Float_Group", 1, 1479, S(set.out.xyzNumberType)},
};

// Ties a check box to the int setting it stores as 0 or 1, and to its help topic. The constructor
// wires clicks from these rows, Set_All_Radio_Buttons sets the ticks from them and
// ContextSensitiveHelp looks topics up in them.
struct TMeshToDemBox {
  const char* name;
  int topic;
  int* (*field)(TVexaBase&);
  // True where a click must also recount a grid already shown; the two stretch boxes set it.
  bool recalculates;
};
const TMeshToDemBox kMeshToDemBoxes[] = {
    {"FlagStretchX", 1509, S(set.grid.meshToDemStretchX), true}, {"FlagStretchY", 1509, S(set.grid.meshToDemStretchY), true},
    {"AddPointCloud", 1510, S(set.grid.meshToDemAddPointCloud), false}, {"DropFaces", 1510, S(set.grid.meshToDemDropFaces), false},
    {"AddBase", 1510, S(set.grid.meshToDemAddBase), false},         {"AddUV", 1510, S(set.grid.meshToDemAddUV), false},
    {"WriteXYZ", 1508, S(set.grid.meshToDemWriteXyz), false},       {"XYZ_Prefix", 1517, S(set.out.xyzPrefix), false},
    {"ResetOsfCheck", 1265, S(set.out.resetOsf), false},
};
#undef S

// Topics of the edit boxes, which have no row in the radio or check box tables.
const TFormTopic kMeshToDemTopics[] = {{"XSpacing", 1509},      {"YSpacing", 1509},      {"DropElevation", 1510},
                                       {"BaseThickness", 1510}, {"Precision", 1304},     {"ScaleFactorX", 850},
                                       {"ScaleFactorY", 850},   {"ScaleFactorZ", 850}};

// The position is the value kept in xyzAxisSystem: pressing Axis_LHS stores 1. Reordering the
// names would change what a stored setting means.
const char* const kMeshToDemAxes[3] = {"Axis_CRHS", "Axis_LHS", "Axis_RHS"};
const char* const kMeshToDemScales[3] = {"ScaleFactorX", "ScaleFactorY", "ScaleFactorZ"};
// The boxes that show results of a calculation. They are read-only and are blanked together
// whenever there is no grid to describe.
const char* const kMeshToDemCounts[10] = {"XCount",       "YCount",       "TotalCount", "NewSizeX",  "NewSizeY",
                                          "EditStretchX", "EditStretchY", "MeshVertices", "MeshEdges", "MeshTriangles"};
}  // namespace

IVexaForm* Make_MeshToDem_Form(int) { return new TMeshToDemDialog(Application); }

// The order of the steps matters: the controls are built, then the radio rows are added to their
// groups, then handlers and number rules are attached, and Form_Setup fills the finished form
// last.
TMeshToDemDialog::TMeshToDemDialog(TComponent* owner) : TVexaDialog<IMeshToDemDialog>(owner) {
  TVexaBase* v = vexa;
  SetName("MeshToDemDialog");
  SetCaption("Convert Mesh To Landscape \\ Terrain");
  SetBorderIcons(0);
  SetBounds(0, 0, 624, 590);
  // A row names its parent in the fourth string, and parents stand before their children.
  // SeparatorGroup, FileType_Group, ByteOrder_Group and Float_Group have no children here, and the
  // check boxes of ConvertGroup start at 82, because Make_Radio_Rows puts the radio buttons in
  // afterwards.
  BuildControls(this, {
      {ckPanel, "MasterPanel", "", "", "", 0, 0, 624, 590},
      {ckGroupBox, "MinMaxGroup", "Min - Max", "", "MasterPanel", 8, 8, 300, 96},
      {ckLabel, "MinMaxXLabel", "X", "", "MinMaxGroup", 12, 22, 16, 16},
      {ckEdit, "MinX", "", "Minimum X coordinate for the 3D mesh", "MinMaxGroup", 34, 18, 126, 21},
      {ckEdit, "MaxX", "", "Maximum X coordinate for the 3D mesh", "MinMaxGroup", 166, 18, 126, 21},
      {ckLabel, "MinMaxYLabel", "Y", "", "MinMaxGroup", 12, 46, 16, 16},
      {ckEdit, "MinY", "", "Minimum Y coordinate for the 3D mesh", "MinMaxGroup", 34, 42, 126, 21},
      {ckEdit, "MaxY", "", "Maximum Y coordinate for the 3D mesh", "MinMaxGroup", 166, 42, 126, 21},
      {ckLabel, "MinMaxZLabel", "Z", "", "MinMaxGroup", 12, 70, 16, 16},
      {ckEdit, "MinZ", "", "Minimum Z coordinate for the 3D mesh", "MinMaxGroup", 34, 66, 126, 21},
      {ckEdit, "MaxZ", "", "Maximum Z coordinate for the 3D mesh", "MinMaxGroup", 166, 66, 126, 21},
      {ckPanel, "SizePanel", "", "", "MasterPanel", 8, 110, 300, 84},
      {ckLabel, "SizeXLabel", "Width (X)", "", "SizePanel", 8, 10, 86, 16},
      {ckEdit, "SizeX", "", "Width of the 3D mesh", "SizePanel", 100, 6, 190, 21},
      {ckLabel, "SizeYLabel", "Depth (Y)", "", "SizePanel", 8, 34, 86, 16},
      {ckEdit, "SizeY", "", "Depth of the 3D mesh", "SizePanel", 100, 30, 190, 21},
      {ckLabel, "SizeZLabel", "Height (Z)", "", "SizePanel", 8, 58, 86, 16},
      {ckEdit, "SizeZ", "", "Height of the 3D mesh", "SizePanel", 100, 54, 190, 21},
      {ckGroupBox, "SpacingGroup", "Grid Spacing", "", "MasterPanel", 8, 200, 300, 74},
      {ckLabel, "XSpacingLabel", "X", "", "SpacingGroup", 12, 22, 16, 16},
      {ckEdit, "XSpacing", "", "Enter the grid spacing for the X axis of the landscape", "SpacingGroup", 34, 18,
       120, 21},
      {ckLabel, "YSpacingLabel", "Y", "", "SpacingGroup", 12, 46, 16, 16},
      {ckEdit, "YSpacing", "", "Enter the grid spacing for the Y axis of the landscape", "SpacingGroup", 34, 42,
       120, 21},
      {ckSpeedButton, "Calculate", "Calculate", "Calculate the grid for the spacing", "SpacingGroup", 172, 28, 110,
       25},
      {ckGroupBox, "CountGroup", "Vertex Count", "", "MasterPanel", 8, 280, 300, 96},
      {ckLabel, "XCountLabel", "X", "", "CountGroup", 12, 22, 40, 16},
      {ckEdit, "XCount", "", "Columns of the landscape", "CountGroup", 60, 18, 120, 21},
      {ckLabel, "YCountLabel", "Y", "", "CountGroup", 12, 46, 40, 16},
      {ckEdit, "YCount", "", "Rows of the landscape", "CountGroup", 60, 42, 120, 21},
      {ckLabel, "TotalCountLabel", "Total", "", "CountGroup", 12, 70, 40, 16},
      {ckEdit, "TotalCount", "", "Vertices of the landscape", "CountGroup", 60, 66, 120, 21},
      {ckGroupBox, "NewSizeGroup", "New Size", "", "MasterPanel", 8, 382, 300, 72},
      {ckLabel, "NewSizeXLabel", "Width (X)", "", "NewSizeGroup", 12, 22, 80, 16},
      {ckEdit, "NewSizeX", "", "Width of the landscape", "NewSizeGroup", 100, 18, 190, 21},
      {ckLabel, "NewSizeYLabel", "Depth (Y)", "", "NewSizeGroup", 12, 46, 80, 16},
      {ckEdit, "NewSizeY", "", "Depth of the landscape", "NewSizeGroup", 100, 42, 190, 21},
      {ckGroupBox, "StretchGroup", "Stretch", "", "MasterPanel", 8, 460, 300, 72},
      {ckCheckBox, "FlagStretchX", "X", "Stretch width to original size", "StretchGroup", 12, 22, 40, 17},
      {ckEdit, "EditStretchX", "", "length of last X grid spacing", "StretchGroup", 100, 18, 190, 21},
      {ckCheckBox, "FlagStretchY", "Y", "Stretch depth to original size", "StretchGroup", 12, 46, 40, 17},
      {ckEdit, "EditStretchY", "", "length of last Y grid spacing", "StretchGroup", 100, 42, 190, 21},
      {ckGroupBox, "ConvertGroup", "Convert", "", "MasterPanel", 316, 8, 300, 214},
      {ckCheckBox, "AddPointCloud", "Add point cloud", "", "ConvertGroup", 10, 82, 200, 17},
      {ckLabel, "MeshVerticesLabel", "V", "", "ConvertGroup", 10, 110, 12, 16},
      {ckEdit, "MeshVertices", "", "Vertices of the new mesh", "ConvertGroup", 24, 106, 76, 21},
      {ckLabel, "MeshEdgesLabel", "E", "", "ConvertGroup", 106, 110, 12, 16},
      {ckEdit, "MeshEdges", "", "Edges of the new mesh", "ConvertGroup", 120, 106, 76, 21},
      {ckLabel, "MeshTrianglesLabel", "T", "", "ConvertGroup", 202, 110, 12, 16},
      {ckEdit, "MeshTriangles", "", "Triangles of the new mesh", "ConvertGroup", 216, 106, 76, 21},
      {ckCheckBox, "DropFaces", "Drop lowest faces", "", "ConvertGroup", 10, 138, 140, 17},
      {ckEdit, "DropElevation", "", "Drop faces at or below this elevation", "ConvertGroup", 160, 134, 130, 21},
      {ckCheckBox, "AddBase", "Add a base", "", "ConvertGroup", 10, 164, 140, 17},
      {ckEdit, "BaseThickness", "", "Thickness of the base", "ConvertGroup", 160, 160, 130, 21},
      {ckCheckBox, "AddUV", "Add UV", "", "ConvertGroup", 10, 190, 140, 17},
      {ckPanel, "XyzPanel", "", "", "MasterPanel", 316, 228, 300, 308},
      {ckCheckBox, "WriteXYZ", "Write XYZ File", "", "XyzPanel", 8, 6, 140, 17},
      {ckCheckBox, "XYZ_Prefix", "XYZ Prefix", "", "XyzPanel", 156, 6, 130, 17},
      {ckGroupBox, "SeparatorGroup", "Separator", "", "XyzPanel", 8, 28, 140, 62},
      {ckGroupBox, "FileType_Group", "File Type", "", "XyzPanel", 152, 28, 140, 62},
      {ckGroupBox, "ByteOrder_Group", "Byte Order", "", "XyzPanel", 8, 96, 140, 62},
      {ckGroupBox, "Float_Group", "Floating Point", "", "XyzPanel", 152, 96, 140, 62},
      {ckGroupBox, "AxisGroup", "Axis System", "", "XyzPanel", 8, 164, 140, 54},
      {ckSpeedButton, "Axis_CRHS", "", "Save as CAD Right Hand Axis System", "AxisGroup", 6, 20, 40, 26},
      {ckSpeedButton, "Axis_LHS", "", "Save as Left Hand Axis System", "AxisGroup", 50, 20, 40, 26},
      {ckSpeedButton, "Axis_RHS", "", "Save as Right Hand Axis System", "AxisGroup", 94, 20, 40, 26},
      {ckGroupBox, "PrecisionGroup", "Precision", "", "XyzPanel", 152, 164, 140, 54},
      {ckEdit, "Precision", "", "Number of decimal places to display for floating point numbers", "PrecisionGroup",
       10, 22, 60, 21},
      {ckGroupBox, "ScaleFactor_Group", "Output Scale Factor", "", "XyzPanel", 8, 224, 284, 78},
      {ckLabel, "ScaleXLabel", "X", "", "ScaleFactor_Group", 10, 24, 12, 16},
      {ckEdit, "ScaleFactorX", "", "Output scale factor for X", "ScaleFactor_Group", 24, 20, 70, 21},
      {ckLabel, "ScaleYLabel", "Y", "", "ScaleFactor_Group", 100, 24, 12, 16},
      {ckEdit, "ScaleFactorY", "", "Output scale factor for Y", "ScaleFactor_Group", 114, 20, 70, 21},
      {ckLabel, "ScaleZLabel", "Z", "", "ScaleFactor_Group", 190, 24, 12, 16},
      {ckEdit, "ScaleFactorZ", "", "Output scale factor for Z", "ScaleFactor_Group", 204, 20, 70, 21},
      {ckCheckBox, "ResetOsfCheck", "Reset to 1.0 on startup", "", "ScaleFactor_Group", 10, 52, 200, 17},
      {ckPanel, "ButtonPanel", "", "", "MasterPanel", 316, 542, 300, 40},
      {ckSpeedButton, "OK", "", "Close the dialog box and convert", "ButtonPanel", 118, 5, 60, 30},
      {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "ButtonPanel", 184, 5, 40, 30},
      {ckSpeedButton, "Cancel", "", "Close the dialog box and do not convert", "ButtonPanel", 230, 5, 60, 30},
  });
  // Needs the group boxes built above as parents, and must come before the loop below that wraps
  // the click handlers of XYZ_Ascii and XYZ_Binary.
  Make_Radio_Rows(this, kMeshToDemRadios, std::size(kMeshToDemRadios), *v);
  for (const char* shown : {"MinX", "MaxX", "MinY", "MaxY", "MinZ", "MaxZ", "SizeX", "SizeY", "SizeZ"})
    Find<TEdit>(shown)->SetReadOnly(true);
  for (const char* shown : kMeshToDemCounts) Find<TEdit>(shown)->SetReadOnly(true);
  for (const char* b : {"XYZ_Ascii", "XYZ_Binary"}) {
    TControl* c = Find<TControl>(b);
    // The handler already on the button is kept and run first. SetXyzControlsDisplay reads
    // xyzFormat, so it has to come after whatever that handler does with the setting.
    TNotifyEvent first = c->OnClick;
    c->OnClick = [this, v, first](TObject* s) {
      if (first) first(s);
      if (!v->helpMode) SetXyzControlsDisplay();
    };
  }
  for (const TMeshToDemBox& b : kMeshToDemBoxes) {
    TCheckBox* box = Find<TCheckBox>(b.name);
    box->OnClick = [this, v, box, b](TObject*) {
      // In help mode the tick may have changed but the setting must not; the tick is put right
      // when the controls are next set from the settings.
      if (v->helpMode) return;
      *b.field(*v) = box->Checked() ? 1 : 0;
      // Setting the ticks from code can run this handler too, so settingUp_ keeps Form_Setup from
      // starting a calculation. A vertex count of zero means there is no grid on show to bring up
      // to date.
      if (b.recalculates && !settingUp_ && v->TerrainFormats().m2dVertexCount != 0) CalculateClick();
    };
  }
  for (int k = 0; k < 3; ++k) {
    TSpeedButton* b = Find<TSpeedButton>(kMeshToDemAxes[k]);
    // Speed buttons with the same non-zero group index work like radio buttons, so pressing one
    // axis releases the other two.
    b->SetGroupIndex(2);
    b->OnClick = [this, v, k](TObject*) {
      // A click taken for help has already pushed the button down, so the callback presses the
      // stored axis again and xyzAxisSystem stays as it was.
      if (Help_Takes_Click(*v, kTopicMeshToDemAxes, [this] { Set_All_Radio_Buttons(); })) return;
      v->set.out.xyzAxisSystem = k;
    };
  }
  Find<TSpeedButton>("Calculate")->OnClick = [this](TObject*) { CalculateClick(); };
  // A spacing taken recounts the grid; the decimals show the numbers again.
  for (int k = 0; k < 2; ++k)
    Acting_Number_Box(this, k == 0 ? "XSpacing" : "YSpacing", k == 0 ? "the X spacing" : "the Y spacing",
                      Number_Above(0), [this, v, k](double d) {
                        // Slots 0 and 1 of meshToDem are the X and Y spacing, and slot 2 is the
                        // base thickness. The value has to be stored first, because ShowSpacing
                        // and Recalculate work from the array and not from this argument.
                        v->meshToDem[k] = d;
                        ShowSpacing();
                        Recalculate();
                      });
  Acting_Number_Box(this, "Precision", "the decimals shown", Whole_From(2, 15), [this, v](double n) {
    v->set.grid.meshToDemPrecision = int(n);
    // The box is written from the stored whole number, so the text shown and the decimals in use
    // agree.
    Find<TEdit>("Precision")->SetText(std::to_string(v->set.grid.meshToDemPrecision).c_str());
    ShowMinMaxObject();
  });
  // Each opening offers the model's lowest point again.
  Number_Box_Used_Once(this, "DropElevation", "the drop elevation", Any_Number());
  // The thickness and the scale factors get a rule here but no action, so what is typed reaches
  // the core through OKClick.
  Number_Box(this, "BaseThickness", "the base thickness", Number_Above(0));
  for (int k = 0; k < 3; ++k)
    Number_Box(this, kMeshToDemScales[k], (std::string("the scale factor ") + "XYZ"[k]).c_str(), Number_Not_Zero());
  Find<TSpeedButton>("OK")->OnClick = [this](TObject*) { OKClick(); };
  Find<TSpeedButton>("Cancel")->OnClick = [this, v](TObject*) {
    // Cancel takes nothing back: options already clicked and spacings already taken stay in the
    // core. It only leaves the boxes that OK would have read unread.
    if (!Help_Takes_Click(*v, kTopicCancel, [this] { Set_All_Radio_Buttons(); })) SetModalResult(mrCancel);
  };
  TSpeedButton* toggle = Find<TSpeedButton>("ContextHelp");
  toggle->SetGroupIndex(1);
  // A grouped button normally can't be released by clicking it again. Allowing all buttons up
  // makes this one an on-off switch for help mode.
  toggle->SetAllowAllUp(true);
  Wire_Context_Help(this, *v, [this] { Set_All_Radio_Buttons(); });
  Form_Setup();
}

// Prepares the form for one opening: it measures the model, sets the limits that depend on its
// size, drops the old grid and fills the controls. The measuring comes first because the limits,
// the extent boxes and the drop elevation are taken from it.
void TMeshToDemDialog::Form_Setup() {
  TVexaBase& v = *vexa;
  // Held true until the controls have been set, so that the stretch boxes do not recalculate while
  // their ticks are being restored.
  settingUp_ = true;
  v.errorCount = 0;
  v.viewAbort = 0;
  v.TerrainFormats().Get_Mesh_To_Dem_Size();
  // A spacing past the model's size leaves fewer than two samples that way.
  const double sizes[2] = {std::fabs(v.TerrainFormats().m2dMaxX - v.TerrainFormats().m2dMinX),
                           std::fabs(v.TerrainFormats().m2dMaxY - v.TerrainFormats().m2dMinY)};
  // The limit depends on the model just measured, so it is set here and not once in the
  // constructor. A model running from X 20 to 120 allows an X spacing above 0 and up to 100. With
  // an extent of 0 that range would be empty, so the upper limit is left out.
  for (int k = 0; k < 2; ++k)
    Number_Box(this, k == 0 ? "XSpacing" : "YSpacing", k == 0 ? "the X spacing" : "the Y spacing",
               sizes[k] > 0 ? Number_Above_Up_To(0, sizes[k]) : Number_Above(0));
  // The stored setting may lie outside the range the box accepts. It is brought inside before it
  // is used to format numbers: 0 becomes 2 and 20 becomes 15.
  v.set.grid.meshToDemPrecision = std::clamp(v.set.grid.meshToDemPrecision, 2, 15);
  Find<TEdit>("Precision")->SetText(std::to_string(v.set.grid.meshToDemPrecision).c_str());
  ShowMinMaxObject();
  // Written as "not above 0" so that a NaN is replaced as well as zero and negative values. The
  // calculation therefore starts from a positive spacing.
  for (int k = 0; k < 2; ++k)
    if (!(v.meshToDem[k] > 0)) v.meshToDem[k] = 1.0;
  ShowSpacing();
  // Each opening needs a fresh "Calculate".
  v.TerrainFormats().m2dColumns = v.TerrainFormats().m2dRows = v.TerrainFormats().m2dVertexCount = 0;
  // The rest values belong to the grid just dropped and go with it.
  v.TerrainFormats().m2dRestX = v.TerrainFormats().m2dRestY = 0;
  for (const char* box : kMeshToDemCounts) Find<TEdit>(box)->SetText("");
  if (!(v.meshToDem[2] > 0)) v.meshToDem[2] = 1.0;
  const int decimals = v.set.grid.meshToDemPrecision;
  auto show = [this, &v, decimals](const char* box, double value) {
    Find<TEdit>(box)->SetText(v.FormatShowFloat(v.set.look.dropZerosDisplay, decimals, value).c_str());
  };
  show("BaseThickness", v.meshToDem[2]);
  for (int k = 0; k < 3; ++k) show(kMeshToDemScales[k], v.outputScale[k]);
  // Runs while settingUp_ is still true; after the next line the same changes of ticks would count
  // as clicks by the user.
  Set_All_Radio_Buttons();
  settingUp_ = false;
  // Without a dialog font the form keeps the one it has.
  if (v.dialogFont) Font()->SetName(v.dialogFont->name);
  for (const char* b : {"OK", "Cancel", "ContextHelp", "Axis_CRHS", "Axis_LHS", "Axis_RHS"})
    Find<TSpeedButton>(b)->SetFlat(!v.set.look.imageButtonEdges);
  Find<TSpeedButton>("Calculate")->SetFlat(!v.set.look.textButtonEdges);
  setUpWidth_ = Width();
  setUpHeight_ = Height();
}

// Shows the extent and size found by Get_Mesh_To_Dem_Size, so that must have run before. It is
// called again when the number of decimals changes.
void TMeshToDemDialog::ShowMinMaxObject() {
  TVexaBase& v = *vexa;
  const int decimals = v.set.grid.meshToDemPrecision;
  auto show = [this, &v, decimals](const char* box, double value) {
    Find<TEdit>(box)->SetText(v.FormatShowFloat(v.set.look.dropZerosDisplay, decimals, value).c_str());
  };
  show("MinX", v.TerrainFormats().m2dMinX), show("MinY", v.TerrainFormats().m2dMinY),
      show("MinZ", v.TerrainFormats().m2dMinZ);
  show("MaxX", v.TerrainFormats().m2dMaxX), show("MaxY", v.TerrainFormats().m2dMaxY),
      show("MaxZ", v.TerrainFormats().m2dMaxZ);
  show("SizeX", v.TerrainFormats().m2dSizeX), show("SizeY", v.TerrainFormats().m2dSizeY),
      show("SizeZ", v.TerrainFormats().m2dSizeZ);
  // The drop elevation goes back to the lowest Z on each call, so a call after the opening
  // replaces what the box held.
  v.TerrainFormats().m2dDropElevation = v.TerrainFormats().m2dMinZ;
  show("DropElevation", v.TerrainFormats().m2dDropElevation);
}

// Shows the spacing held in the core, rounded to the chosen decimals. The array itself is not
// changed here.
void TMeshToDemDialog::ShowSpacing() {
  TVexaBase& v = *vexa;
  for (int k = 0; k < 2; ++k)
    Find<TEdit>(k == 0 ? "XSpacing" : "YSpacing")
        ->SetText(v.FormatShowFloat(v.set.look.dropZerosDisplay, v.set.grid.meshToDemPrecision, v.meshToDem[k]).c_str());
}

// Takes both spacings or neither: the two boxes are read before the test, and nothing is stored if
// one of them was refused.
bool TMeshToDemDialog::GetSpacing() {
  TVexaBase& v = *vexa;
  TTypedBoxes typed(this);
  const double x = typed.Number("XSpacing"), y = typed.Number("YSpacing");
  if (typed.Refused()) return false;
  v.meshToDem[0] = x;
  v.meshToDem[1] = y;
  ShowSpacing();
  return true;
}

// Serves the button and also the stretch boxes, whose clicks therefore read the spacing boxes
// again before the recount.
void TMeshToDemDialog::CalculateClick() {
  TVexaBase& v = *vexa;
  if (Help_Takes_Click(v, kTopicMeshToDemCalculate, [this] { Set_All_Radio_Buttons(); })) return;
  if (GetSpacing()) Recalculate();
}

void TMeshToDemDialog::Recalculate() {
  TVexaBase& v = *vexa;
  // When no grid comes out, the results are blanked so that old counts don't stand beside a new
  // spacing.
  if (!v.TerrainFormats().Calculate_Mesh_To_Dem_Data()) {
    for (const char* box : kMeshToDemCounts) Find<TEdit>(box)->SetText("");
    return;
  }
  const int decimals = v.set.grid.meshToDemPrecision;
  auto number = [this, &v, decimals](const char* box, double value) {
    Find<TEdit>(box)->SetText(v.FormatShowFloat(v.set.look.dropZerosDisplay, decimals, value).c_str());
  };
  // Counts are printed as plain integers; the lengths go through FormatShowFloat with the chosen
  // decimals.
  auto count = [this](const char* box, int value) { Find<TEdit>(box)->SetText(std::to_string(value).c_str()); };
  count("XCount", v.TerrainFormats().m2dColumns), count("YCount", v.TerrainFormats().m2dRows),
      count("TotalCount", v.TerrainFormats().m2dVertexCount);
  number("NewSizeX", v.TerrainFormats().m2dNewSizeX), number("NewSizeY", v.TerrainFormats().m2dNewSizeY);
  number("EditStretchX", v.TerrainFormats().m2dLastSpacingX),
      number("EditStretchY", v.TerrainFormats().m2dLastSpacingY);
  // The mesh has one vertex for each grid vertex, so this box and TotalCount show the same number.
  count("MeshVertices", v.TerrainFormats().m2dVertexCount), count("MeshEdges", v.TerrainFormats().m2dEdgeCount);
  count("MeshTriangles", v.TerrainFormats().m2dTriangleCount);
}

// Brings the controls in line with the settings, at opening and after help has taken a click that
// may have moved a button or a tick.
void TMeshToDemDialog::Set_All_Radio_Buttons() {
  TVexaBase& v = *vexa;
  Check_Radio_Rows(this, kMeshToDemRadios, std::size(kMeshToDemRadios), v);
  // A value other than 0 or 1 is shown as the third axis system, so a stored 7 presses Axis_RHS.
  // The setting itself is left alone.
  const int axis = v.set.out.xyzAxisSystem == 0 || v.set.out.xyzAxisSystem == 1 ? v.set.out.xyzAxisSystem : 2;
  Find<TSpeedButton>(kMeshToDemAxes[axis])->SetDown(true);
  for (const TMeshToDemBox& b : kMeshToDemBoxes) Find<TCheckBox>(b.name)->SetChecked(*b.field(v) != 0);
  SetXyzControlsDisplay();
}

void TMeshToDemDialog::SetXyzControlsDisplay() {
  // Byte order and number size matter in a binary file, separator and prefix in a text file, so
  // one set is enabled while the other is greyed.
  const bool binary = vexa->set.out.xyzFormat == 1;
  for (const char* b : {"XYZ_Intel", "XYZ_Motorola", "XYZ_Float", "XYZ_Double"}) Find<TControl>(b)->SetEnabled(binary);
  for (const char* b : {"XYZ_Space", "XYZ_Tab", "XYZ_Prefix"}) Find<TControl>(b)->SetEnabled(!binary);
}

// Works in stages that can each keep the dialog open: changed boxes are taken, a counted grid is
// required, then the remaining numbers are read.
void TMeshToDemDialog::OKClick() {
  TVexaBase& v = *vexa;
  if (Help_Takes_Click(v, kTopicOk, [this] { Set_All_Radio_Buttons(); })) return;
  // A spacing typed and not yet taken recounts the grid first.
  if (!Take_Changed_Boxes(this)) return;
  // Still zero if nothing has been calculated since Form_Setup, in which case there is no grid to
  // convert to.
  if (v.TerrainFormats().m2dVertexCount == 0) {
    v.aka_MessageBox("Enter grid spacing and click the 'Calculate' button.", "Convert Mesh To Landscape",
                     MB_ICONWARNING);
    return;
  }
  TTypedBoxes typed(this);
  const double drop = typed.Number("DropElevation"), base = typed.Number("BaseThickness");
  double factors[3];
  for (int k = 0; k < 3; ++k) factors[k] = typed.Number(kMeshToDemScales[k]);
  // The five values are tested together before the first is stored, so a refused box leaves the
  // drop elevation, thickness and scale factors in the core as they were.
  if (typed.Refused()) return;
  v.TerrainFormats().m2dDropElevation = drop;
  v.meshToDem[2] = base;
  for (int k = 0; k < 3; ++k) v.outputScale[k] = factors[k];
  SetModalResult(mrOk);
}

int TMeshToDemDialog::ContextSensitiveHelp(int message, HWND window) {
  // The topic found so far is handed on to each following lookup, so the three tables together
  // give one answer.
  int topic = Topic_For_Window(this, kMeshToDemTopics, std::size(kMeshToDemTopics), window);
  topic = Row_Topic(this, kMeshToDemRadios, std::size(kMeshToDemRadios), window, topic);
  topic = Row_Topic(this, kMeshToDemBoxes, std::size(kMeshToDemBoxes), window, topic);
  // Help opens on the release of the left button, while the topic is returned for other messages
  // as well.
  if (message == WM_LBUTTONUP && topic > 0 && !vexa->customiseMode) DoContextSensitiveHelp(topic);
  return topic;
}

void TMeshToDemDialog::DoContextSensitiveHelp(int topic) {
  if (!vexa->helpMode) return;
  vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
  // The click that asked for help may also have changed the control under it, so the stored state
  // is shown again.
  Set_All_Radio_Buttons();
}
