/*
 * Builds the dialog that asks how an XYZ file is to be read, and lays it out for either a mesh or
 * a point cloud. Radio buttons and check boxes store into the terrain part at once, while typed
 * values wait for GetClipData or OKClick to read and accept them. The rows, columns and clip
 * window go through GetClipData, which has the terrain part check the rectangle before the counts
 * are shown or the dialog closes. Set_All_Radio_Buttons brings the controls back in line with the
 * settings, and also applies the rules for which panels show and what is enabled. The form refuses
 * to close unless OK or Cancel has first set closePermission.
 */
#include "formats/terrain/forms/xyz_dialog.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "formats/kit/terrain_formats_part.h"
#include "io/forms/form_common.h"
#include "io/io_settings.h"
#include "io/iotypes.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "platform/vcl/formbuild.h"
#include "ui/form_registry.h"
#include "ui/forms/number_boxes.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"

namespace {
// Limits both the typing in the box and the text OKClick stores, so the two must use the same
// length.
constexpr int kDelimiterLength = 36;
constexpr int kSelectHeader = 8;  // the selection kind of the DXF header's pages

// Maps a control to its help topic. Controls that make one choice share a number, such as Intel
// and Motorola, so help is the same wherever in the group the user clicks.
const TFormTopic kXyzTopics[] = {
    {"MeshType", 921},      {"ProbeScanType", 921},  {"DoubleZScanType", 921}, {"AsciiType", 922},
    {"BinaryType", 922},    {"Delimiters", 678},     {"Intel", 923},           {"Motorola", 923},
    {"FloatType", 924},     {"DoubleType", 924},     {"Axis_CRHS", 925},       {"Axis_LHS", 925},
    {"Axis_RHS", 925},      {"Rows", 679},           {"Columns", 677},         {"ByRow", 676},
    {"ByColumn", 675},      {"ReadClip", 926},       {"FromRow", 927},         {"ToRow", 927},
    {"FromColumn", 927},    {"ToColumn", 927},       {"SetClipToFullSize", 927}, {"Update", 928},
    {"SaveAsDXF", 929},     {"SetOutput", 930},      {"SetHeader", 931},       {"Release", 932},
    {"UseNoData", 1331},    {"NoDataValue", 1331},   {"NoDataReplace1", 1331}, {"NoDataReplace2", 1331},
    {"NoDataReplace3", 1331}, {"NoDataReplaceValue", 1331}, {"ZScaleFlag", 1332}, {"ZScaleFactor", 1332},
    {"Options_None", 1516}, {"Options_ID", 1516},    {"Options_RGB", 1516},    {"Options_Skip", 1516},
    {"UseIdCheck", 1516},   {"RgbIntegersCheck", 1516}, {"SkipCount", 1516},   {"OK", kTopicOk},
    {"Cancel", kTopicCancel},        {"Help", kTopicHelp},
};
// The position is the value stored in xyzDataKind. Set_Enabled depends on it: 0 brings up the mesh
// panel and 2 turns the NoData controls off.
const char* const kKinds[3] = {"MeshType", "ProbeScanType", "DoubleZScanType"};
const char* const kAxes[3] = {"Axis_CRHS", "Axis_LHS", "Axis_RHS"};
// Here too the position is the stored value, this time of xyzNoDataReplaceMode.
const char* const kReplace[3] = {"NoDataReplace1", "NoDataReplace2", "NoDataReplace3"};
// Indexed by xyzExtraParams, so "Options_Skip" stands for 3. Set_All_Radio_Buttons keeps the
// setting within 0 to 3 before it uses it as an index.
const char* const kOptions[4] = {"Options_None", "Options_ID", "Options_RGB", "Options_Skip"};
// The controls that Set_Enabled greys out together for a Double Z Scan.
const char* const kNoDataControls[6] = {"UseNoData",      "NoDataValue",    "NoDataReplace1",
                                        "NoDataReplace2", "NoDataReplace3", "NoDataReplaceValue"};

// Takes 64 bits because UpdateClick prints products of rows and columns, which can be too large
// for an int.
std::string Plain(int64_t v) { return std::to_string(v); }
}  // namespace

IVexaForm* Make_Xyz_Form(int) { return new TXyzDialog(Application); }

// Builds the controls first, since the wiring below looks them up by name, and calls Form_Setup
// last, once handlers and number rules are in place.
TXyzDialog::TXyzDialog(TComponent* owner) : TVexaDialog<IXyzDialog>(owner) {
  TVexaBase* core = vexa;
  SetCaption("Open XYZ File");
  SetBorderIcons(0);
  SetBounds(0, 0, 540, 560);
  // Some controls share a place on purpose: MeshPanel and CloudPanel have the same bounds, and
  // NoMeshLabel lies where MeshType does. Form_Setup and Set_Enabled decide which of them is
  // visible.
  BuildControls(this, {
      {ckPanel, "MasterPanel", "", "", "", 0, 0, 540, 560},
      {ckPanel, "GeneralPanel", "", "", "MasterPanel", 8, 8, 520, 242},
      {ckGroupBox, "XyzTypeGroup", "XYZ Type", "", "GeneralPanel", 8, 4, 160, 92},
      {ckRadioButton, "MeshType", "Mesh", "", "XyzTypeGroup", 10, 18, 140, 17},
      {ckRadioButton, "ProbeScanType", "Probe Scan", "", "XyzTypeGroup", 10, 42, 140, 17},
      {ckRadioButton, "DoubleZScanType", "Double Z Scan", "", "XyzTypeGroup", 10, 66, 140, 17},
      {ckLabel, "NoMeshLabel", "Do not create mesh", "", "XyzTypeGroup", 10, 18, 140, 16},
      {ckGroupBox, "FileTypeGroup", "File Type", "", "GeneralPanel", 176, 4, 160, 68},
      {ckRadioButton, "AsciiType", "ASCII", "", "FileTypeGroup", 10, 18, 140, 17},
      {ckRadioButton, "BinaryType", "Binary", "", "FileTypeGroup", 10, 42, 140, 17},
      {ckGroupBox, "AxisGroup", "Axis System", "", "GeneralPanel", 344, 4, 168, 68},
      {ckSpeedButton, "Axis_CRHS", "CRHS", "CAD Right Hand Axis System", "AxisGroup", 8, 24, 48, 30},
      {ckSpeedButton, "Axis_LHS", "LHS", "Left Hand Axis System", "AxisGroup", 60, 24, 48, 30},
      {ckSpeedButton, "Axis_RHS", "RHS", "Right Hand Axis System", "AxisGroup", 112, 24, 48, 30},
      {ckGroupBox, "AsciiGroup", "ASCII File", "", "GeneralPanel", 8, 100, 160, 60},
      {ckLabel, "DelimitersLabel", "Delimiters", "", "AsciiGroup", 10, 18, 140, 16},
      {ckEdit, "Delimiters", "", "", "AsciiGroup", 10, 34, 140, 21},
      {ckGroupBox, "BinaryGroup", "Binary File", "", "GeneralPanel", 176, 76, 336, 84},
      {ckGroupBox, "ByteOrderGroup", "Byte Order", "", "BinaryGroup", 8, 16, 150, 62},
      {ckRadioButton, "Intel", "Intel", "", "ByteOrderGroup", 10, 16, 130, 17},
      {ckRadioButton, "Motorola", "Motorola", "", "ByteOrderGroup", 10, 38, 130, 17},
      {ckGroupBox, "FloatGroup", "Floating Point Type", "", "BinaryGroup", 166, 16, 162, 62},
      {ckRadioButton, "FloatType", "Float (4 bytes)", "", "FloatGroup", 10, 16, 145, 17},
      {ckRadioButton, "DoubleType", "Double (8 bytes)", "", "FloatGroup", 10, 38, 145, 17},
      {ckGroupBox, "OptionsGroup", "XYZ Extra Parameters", "", "GeneralPanel", 8, 164, 504, 74},
      {ckRadioButton, "Options_None", "None", "Each vertex has no extra paramaters", "OptionsGroup", 10, 16, 110, 17},
      {ckRadioButton, "Options_ID", "Each vertex has ID", "Each XYZ coordinate has an ID name or number",
       "OptionsGroup", 10, 34, 150, 17},
      {ckRadioButton, "Options_RGB", "Each vertex has RGB", "Each XYZ coordinate has an RGB color", "OptionsGroup",
       10, 52, 150, 17},
      {ckRadioButton, "Options_Skip", "Skip", "Skip extra paramters on each vertex", "OptionsGroup", 170, 16, 60,
       17},
      {ckEdit, "SkipCount", "", "Number of parameters to skip on each vertex", "OptionsGroup", 236, 14, 50, 21},
      {ckCheckBox, "UseIdCheck", "Use ID as layer name", "Create a layer and use the ID for the layer name",
       "OptionsGroup", 300, 16, 190, 17},
      {ckCheckBox, "RgbIntegersCheck", "RGB uses Integers", "RGB values are integers", "OptionsGroup", 300, 40,
       190, 17},
      {ckPanel, "MeshPanel", "", "", "MasterPanel", 8, 258, 520, 220},
      {ckGroupBox, "MeshGroup", "Mesh", "", "MeshPanel", 8, 4, 160, 80},
      {ckLabel, "RowsLabel", "Rows", "", "MeshGroup", 10, 22, 60, 16},
      {ckEdit, "Rows", "", "", "MeshGroup", 72, 20, 80, 21},
      {ckLabel, "ColumnsLabel", "Columns", "", "MeshGroup", 10, 50, 60, 16},
      {ckEdit, "Columns", "", "", "MeshGroup", 72, 48, 80, 21},
      {ckGroupBox, "StoredByGroup", "Data Stored By", "", "MeshPanel", 8, 88, 160, 62},
      {ckRadioButton, "ByRow", "Row", "", "StoredByGroup", 10, 18, 130, 17},
      {ckRadioButton, "ByColumn", "Column", "", "StoredByGroup", 10, 40, 130, 17},
      {ckGroupBox, "ClipGroup", "DEM (Clip or Full Size)", "", "MeshPanel", 176, 4, 336, 164},
      {ckCheckBox, "ReadClip", "Read Clip", "", "ClipGroup", 10, 18, 100, 17},
      {ckLabel, "FromLabel", "From", "", "ClipGroup", 120, 18, 60, 16},
      {ckLabel, "ToLabel", "To", "", "ClipGroup", 190, 18, 60, 16},
      {ckEdit, "FromRow", "", "", "ClipGroup", 120, 36, 64, 21},
      {ckEdit, "ToRow", "", "", "ClipGroup", 190, 36, 64, 21},
      {ckEdit, "FromColumn", "", "", "ClipGroup", 120, 62, 64, 21},
      {ckEdit, "ToColumn", "", "", "ClipGroup", 190, 62, 64, 21},
      {ckSpeedButton, "SetClipToFullSize", "Set Clip to Full Size", "", "ClipGroup", 10, 88, 150, 25},
      {ckSpeedButton, "Update", "Update", "", "ClipGroup", 170, 88, 84, 25},
      {ckLabel, "FullLabel", "Full Mesh", "", "ClipGroup", 10, 118, 60, 16},
      {ckEdit, "Points1", "", "", "ClipGroup", 72, 116, 80, 21},
      {ckEdit, "Edges1", "", "", "ClipGroup", 156, 116, 80, 21},
      {ckEdit, "Faces1", "", "", "ClipGroup", 240, 116, 80, 21},
      {ckLabel, "ClipLabel", "Clip", "", "ClipGroup", 10, 140, 60, 16},
      {ckEdit, "Points2", "", "", "ClipGroup", 72, 138, 80, 21},
      {ckEdit, "Edges2", "", "", "ClipGroup", 156, 138, 80, 21},
      {ckEdit, "Faces2", "", "", "ClipGroup", 240, 138, 80, 21},
      {ckCheckBox, "SaveAsDXF", "Save as DXF polyline mesh", "", "MeshPanel", 8, 172, 220, 17},
      {ckComboBox, "Release", "", "", "MeshPanel", 8, 194, 220, 21},
      {ckSpeedButton, "SetOutput", "Set Output", "", "MeshPanel", 240, 192, 110, 25},
      {ckSpeedButton, "SetHeader", "Set Header", "", "MeshPanel", 360, 192, 110, 25},
      {ckPanel, "CloudPanel", "", "", "MasterPanel", 8, 258, 520, 220},
      {ckCheckBox, "ZScaleFlag", "Scale Z Coordinate", "", "CloudPanel", 8, 8, 180, 17},
      {ckLabel, "ZScaleLabel", "Scale Factor", "", "CloudPanel", 200, 8, 90, 16},
      {ckEdit, "ZScaleFactor", "", "", "CloudPanel", 296, 6, 180, 21},
      {ckCheckBox, "UseNoData", "Use NoData", "", "CloudPanel", 8, 40, 180, 17},
      {ckEdit, "NoDataValue", "", "", "CloudPanel", 200, 38, 120, 21},
      {ckRadioButton, "NoDataReplace1", "Delete NoData Triangles", "", "CloudPanel", 24, 66, 220, 17},
      {ckRadioButton, "NoDataReplace2", "Use Minimum Valid Z", "", "CloudPanel", 24, 90, 220, 17},
      {ckRadioButton, "NoDataReplace3", "Use ->", "", "CloudPanel", 24, 114, 80, 17},
      {ckEdit, "NoDataReplaceValue", "", "", "CloudPanel", 110, 112, 120, 21},
      {ckPanel, "OkPanel", "", "", "MasterPanel", 8, 486, 520, 44},
      {ckSpeedButton, "OK", "", "", "OkPanel", 180, 6, 60, 30},
      {ckSpeedButton, "Cancel", "", "Close the dialog box and do not read the XYZ file ", "OkPanel", 248, 6, 60, 30},
      {ckSpeedButton, "Help", "", "", "OkPanel", 316, 6, 60, 30},
      {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "OkPanel", 384, 6, 40, 30},
  });
  // One group index makes the three axis buttons exclude each other, as radio buttons do.
  for (const char* axis : kAxes) Find<TSpeedButton>(axis)->SetGroupIndex(1);

  // Push buttons: their own topic in help mode, nothing while toolbars are arranged.
  auto action = [this, core](const char* name, int topic, std::function<void()> act) {
    // The handler keeps its own copy of the action, so it still works after the constructor's
    // locals are gone.
    Find<TControl>(name)->OnClick = [this, core, topic, act](TObject*) {
      if (core->helpMode) return DoContextSensitiveHelp(topic);
      if (!core->customiseMode) act();
    };
  };
  action("OK", kTopicOk, [this] { OKClick(); });
  action("Cancel", kTopicCancel, [this] {
    // Must be set before the modal result ends the dialog, because OnCloseQuery answers with this
    // flag and would otherwise refuse to close.
    closePermission = true;
    SetModalResult(mrCancel);
  });
  action("Help", kTopicHelp, [core] { core->Ui().MainForm_DoHelpContext(729); });
  action("Update", 928, [this] { UpdateClick(); });
  action("SetClipToFullSize", 927, [this] { SetClipToFullSizeClick(); });
  action("SetOutput", 930, [core] { core->Dialogs().Do_DxfOutDlg(); });
  // The header of the DXF polyline mesh, edited as the DXF conversion does.
  action("SetHeader", 931, [core] {
    // Tells the header dialog which pages to work on, and has to be set before the call.
    // Afterwards it goes back to 0, not to the value it had before.
    core->Model().selectKind = kSelectHeader;
    core->Dialogs().Do_DxfHeaderDlg();
    core->Model().selectKind = 0;
  });

  // Choices and check boxes store at once; in help mode they store nothing.
  auto choice = [this, core](const char* name, int* setting, int value, std::function<void()> then) {
    // Stores a fixed value through a pointer into the core, so the setting has to outlive the
    // handler. The follow-up runs after the store because the display methods read the setting and
    // are not told the new value.
    Find<TRadioButton>(name)->OnClick = [core, setting, value, then](TObject*) {
      if (core->helpMode) return;
      *setting = value;
      if (then) then();
    };
  };
  // The file type needs a follow-up since it decides which other controls are enabled. Byte order
  // and number size affect no other control.
  choice("AsciiType", &core->TerrainFormats().xyzBinary, 0, [this] { SetXyzBinaryControlsDisplay(); });
  choice("BinaryType", &core->TerrainFormats().xyzBinary, 1, [this] { SetXyzBinaryControlsDisplay(); });
  choice("Intel", &core->TerrainFormats().xyzMotorola, 0, nullptr);
  choice("Motorola", &core->TerrainFormats().xyzMotorola, 1, nullptr);
  choice("FloatType", &core->TerrainFormats().xyzDouble, 0, nullptr);
  choice("DoubleType", &core->TerrainFormats().xyzDouble, 1, nullptr);
  // Set_Enabled is given the kind directly, so the panels change as soon as another kind is
  // chosen.
  for (int k = 0; k < 3; ++k) choice(kKinds[k], &core->TerrainFormats().xyzDataKind, k, [this, k] { Set_Enabled(k); });
  for (int k = 0; k < 3; ++k) choice(kReplace[k], &core->TerrainFormats().xyzNoDataReplaceMode, k, nullptr);
  for (int k = 0; k < 4; ++k) choice(kOptions[k], &core->TerrainFormats().xyzExtraParams, k, nullptr);
  // Row and Column each store from their own checked state.
  for (auto [name, value] : {std::pair{"ByRow", 0}, std::pair{"ByColumn", 1}}) {
    TRadioButton* b = Find<TRadioButton>(name);
    b->OnClick = [core, b, order = value](TObject*) {
      if (!core->helpMode && b->Checked()) core->TerrainFormats().xyzOrder = order;
    };
  }
  for (int k = 0; k < 3; ++k)
    Find<TSpeedButton>(kAxes[k])->OnClick = [this, core, k](TObject*) {
      if (core->helpMode) return DoContextSensitiveHelp(kTopicXyzAxisSystem);  // a speed button has no window to ask
      core->TerrainFormats().xyzInAxisSystem = k;
    };
  auto box = [this, core](const char* name, int* setting) {
    TCheckBox* b = Find<TCheckBox>(name);
    b->OnClick = [core, b, setting](TObject*) {
      // The box has already changed its state when the click arrives, so Checked gives the new
      // value.
      if (!core->helpMode) *setting = b->Checked() ? 1 : 0;
    };
  };
  box("ReadClip", &core->TerrainFormats().xyzReadClip);
  box("SaveAsDXF", &core->TerrainFormats().xyzSaveAsDxf);
  box("ZScaleFlag", &core->TerrainFormats().xyzScaleZ);
  box("UseNoData", &core->TerrainFormats().xyzUseNoData);
  box("UseIdCheck", &core->TerrainFormats().xyzIdAsLayerName);
  box("RgbIntegersCheck", &core->TerrainFormats().xyzRgbIntegers);
  TComboBox* release = Find<TComboBox>("Release");
  release->OnChange = [core, release](TObject*) {
    // Stores the position in the list, so the order in which Form_Setup adds the three releases
    // fixes what the numbers mean.
    if (!core->helpMode) core->set.out.dxfRelease = release->ItemIndex();
  };
  Wire_Context_Help(this, *core, [this] { Set_All_Radio_Buttons(); });
  // Closing the window by other means, such as Alt+F4, is refused while closePermission is false.
  OnCloseQuery = [this](TObject*, bool& canClose) { canClose = closePermission; };
  OnResize = [this](TObject*) {
    // Form_Setup records the design size as its last step. The window can be made smaller than
    // that but not larger, and a size of 0 sets no limit.
    if (designWidth > 0 && Width() > designWidth) SetWidth(designWidth);
    if (designHeight > 0 && Height() > designHeight) SetHeight(designHeight);
  };
  for (const char* count : {"Points1", "Edges1", "Faces1", "Points2", "Edges2", "Faces2"})
    Find<TEdit>(count)->SetReadOnly(true);
  Text_Box(this, "Delimiters");
  // Zero is accepted for rows and columns; UpdateClick then counts the mesh as empty.
  Number_Box(this, "Rows", "Rows", Whole_At_Least(0));
  Number_Box(this, "Columns", "Columns", Whole_At_Least(0));
  Number_Box(this, "FromRow", "the clip's first row", Whole_At_Least(0));
  Number_Box(this, "ToRow", "the clip's last row", Whole_At_Least(0));
  Number_Box(this, "FromColumn", "the clip's first column", Whole_At_Least(0));
  Number_Box(this, "ToColumn", "the clip's last column", Whole_At_Least(0));
  // A Z scale of zero would flatten the points into one plane, so it is ruled out, while the two
  // NoData boxes take any number.
  Number_Box(this, "ZScaleFactor", "the Z scale factor", Number_Not_Zero());
  Number_Box(this, "NoDataValue", "the NoData value", Any_Number());
  Number_Box(this, "NoDataReplaceValue", "the value that replaces NoData", Any_Number());
  Number_Box(this, "SkipCount", "the number of values to skip", Whole_At_Least(0));
  Form_Setup();
}

// Lays the form out for the current input type and fills it from the core. The layout comes before
// the final bounds, and noMesh before Set_All_Radio_Buttons, because the display rules read it.
void TXyzDialog::Form_Setup() {
  TVexaBase* core = vexa;
  TComboBox* release = Find<TComboBox>("Release");
  // Emptied first, so that a second setup doesn't list the releases twice.
  release->Items()->Clear();
  for (const char* r : {"Release 10 (FLATLAND = 1)", "Release 10 (FLATLAND = 0)", "Release 11+"}) release->Items()->Add(r);
  char caption[300];
  // A long file name is cut to fit the buffer, with the end of the string in place, and so can't
  // run past it.
  std::snprintf(caption, sizeof caption, "Open XYZ File - [%s]", core->inputFileName);
  SetCaption(caption);

  // One of the mesh panel and the point-cloud panel shows at a time, in one place.
  noMesh = core->set.io.inputType == kInXyzNoMesh;
  TControl* general = Find<TControl>("GeneralPanel");
  TControl* mesh = Find<TControl>("MeshPanel");
  TControl* cloud = Find<TControl>("CloudPanel");
  TControl* ok = Find<TControl>("OkPanel");
  // Without a mesh there is no kind of data to choose, so the label takes the place of the three
  // buttons and the extra parameters come into view.
  for (const char* k : kKinds) Find<TControl>(k)->SetVisible(!noMesh);
  Find<TControl>("NoMeshLabel")->SetVisible(noMesh);
  Find<TControl>("OptionsGroup")->SetVisible(noMesh);
  // Starts hidden in both layouts. Set_Enabled shows it later for the two scan kinds, and leaves
  // it hidden when no mesh is made.
  cloud->Hide();
  if (noMesh) {
    mesh->Hide();
    // Closes the gap left by the hidden panels. With the built sizes the buttons move up to 8 +
    // 242 + 12 = 262.
    ok->SetTop(general->Top() + general->Height() + 12);
  } else {
    general->SetHeight(242);
    // The panels are stacked from the top down, each placed from the one above. The mesh panel
    // comes to 8 + 242 + 8 = 258 and the buttons to 258 + 220 + 8 = 486.
    mesh->SetTop(general->Top() + general->Height() + 8);
    cloud->SetTop(mesh->Top());
    ok->SetTop(mesh->Top() + mesh->Height() + 8);
  }
  TControl* master = Find<TControl>("MasterPanel");
  // Measured before the panel is resized, since the difference is what the window needs beyond its
  // contents. Taken afterwards, it would include the change in size.
  const int borderW = Width() - master->Width(), borderH = Height() - master->Height();
  // The panel shrinks to what is shown: 486 + 44 + 12 = 542 high with the mesh panel, or 262 + 44
  // + 12 = 318 without it.
  master->SetHeight(ok->Top() + ok->Height() + 12);
  master->SetWidth(general->Left() + general->Width() + 12);
  SetBounds(Left(), Top(), master->Width() + borderW, master->Height() + borderH);

  TEdit* delimiters = Find<TEdit>("Delimiters");
  delimiters->SetMaxLength(kDelimiterLength);
  // An empty list is replaced by comma, space and semicolon. Clearing the box and pressing OK
  // therefore stores an empty list, and the next setup fills in these three again.
  if (!core->xyzDelimiters[0]) my_strcpy(core->xyzDelimiters, sizeof core->xyzDelimiters, ", ;");
  delimiters->SetText(core->xyzDelimiters);
  Find<TEdit>("SkipCount")->SetText(Plain(core->TerrainFormats().xyzSkipCount).c_str());
  Find<TEdit>("Rows")->SetText(Plain(core->TerrainFormats().xyzRowCount).c_str());
  Find<TEdit>("Columns")->SetText(Plain(core->TerrainFormats().xyzColumnCount).c_str());
  // Withdrawn for the new opening, so that permission given by an earlier OK or Cancel does not
  // carry over.
  closePermission = false;
  // Opening corrects the window without the totals.
  if (core->TerrainFormats().xyzFirstRow < 1) core->TerrainFormats().xyzFirstRow = 1;
  // The first row is raised to at least 1 before this test, which builds on it. The window then
  // spans two rows or more: 0 to 0 becomes 1 to 2, and 5 to 5 becomes 5 to 6. The row total is not
  // looked at here.
  if (core->TerrainFormats().xyzLastRow <= core->TerrainFormats().xyzFirstRow)
    core->TerrainFormats().xyzLastRow = core->TerrainFormats().xyzFirstRow + 1;
  if (core->TerrainFormats().xyzFirstColumn < 1) core->TerrainFormats().xyzFirstColumn = 1;
  // The same rule for columns, again after the first one has been corrected.
  if (core->TerrainFormats().xyzLastColumn <= core->TerrainFormats().xyzFirstColumn)
    core->TerrainFormats().xyzLastColumn = core->TerrainFormats().xyzFirstColumn + 1;
  // Comes after the corrections, so the boxes show the window that is now held.
  ShowClipData();
  const int dz = core->set.look.dropZerosDisplay;
  // The Z scale is shown with up to 14 decimals, so that a small factor stays readable; the NoData
  // values get 6.
  Find<TEdit>("ZScaleFactor")->SetText(core->FormatShowFloat(dz, 14, core->xyzZScale).c_str());
  Find<TEdit>("NoDataValue")->SetText(core->FormatShowFloat(dz, 6, core->xyzNoData).c_str());
  Find<TEdit>("NoDataReplaceValue")
      ->SetText(core->FormatShowFloat(dz, 6, core->TerrainFormats().xyzNoDataReplaceValue).c_str());
  // Sets the choices and with them the visible panel and the enabled controls, so noMesh and the
  // layout must be ready.
  Set_All_Radio_Buttons();
  if (core->dialogFont) Font()->SetName(core->dialogFont->name);
  for (const char* b : {"OK", "Cancel", "Help", "ContextHelp", "Axis_CRHS", "Axis_LHS", "Axis_RHS"})
    Find<TSpeedButton>(b)->SetFlat(!core->set.look.imageButtonEdges);
  for (const char* b : {"SetClipToFullSize", "Update", "SetOutput", "SetHeader"})
    Find<TSpeedButton>(b)->SetFlat(!core->set.look.textButtonEdges);
  // Recorded after the final SetBounds, because OnResize uses these sizes as the upper limit.
  designHeight = Height();
  designWidth = Width();
}

// Shows the stored settings in the controls, at setup and after help has taken a click. Values out
// of range are replaced by a usable choice so that the name tables are not read past their ends.
void TXyzDialog::Set_All_Radio_Buttons() {
  TVexaBase* core = vexa;
  // This one is corrected in the core itself, so a stored 7 becomes 0. The kind, replace mode and
  // axis below are corrected for display only.
  if (core->TerrainFormats().xyzExtraParams < 1 || core->TerrainFormats().xyzExtraParams > 3)
    core->TerrainFormats().xyzExtraParams = 0;
  // A stored kind outside 0 to 2 is shown as Mesh, and the same local value is passed to
  // Set_Enabled so that the button and the panel agree.
  const int kind = core->TerrainFormats().xyzDataKind >= 0 && core->TerrainFormats().xyzDataKind < 3
                       ? core->TerrainFormats().xyzDataKind
                       : 0;
  // Checking runs a choice's click only when its state changes, so the
  // rules are applied here as well.
  Find<TRadioButton>(core->TerrainFormats().xyzBinary ? "BinaryType" : "AsciiType")->SetChecked(true);
  Find<TRadioButton>(core->TerrainFormats().xyzMotorola ? "Motorola" : "Intel")->SetChecked(true);
  Find<TRadioButton>(core->TerrainFormats().xyzDouble ? "DoubleType" : "FloatType")->SetChecked(true);
  Find<TRadioButton>(kKinds[kind])->SetChecked(true);
  Find<TRadioButton>(core->TerrainFormats().xyzOrder ? "ByColumn" : "ByRow")->SetChecked(true);
  const int replace =
      core->TerrainFormats().xyzNoDataReplaceMode >= 0 && core->TerrainFormats().xyzNoDataReplaceMode < 3
          ? core->TerrainFormats().xyzNoDataReplaceMode
          : 0;
  Find<TRadioButton>(kReplace[replace])->SetChecked(true);
  Find<TRadioButton>(kOptions[core->TerrainFormats().xyzExtraParams])->SetChecked(true);
  Find<TCheckBox>("ReadClip")->SetChecked(core->TerrainFormats().xyzReadClip != 0);
  Find<TCheckBox>("SaveAsDXF")->SetChecked(core->TerrainFormats().xyzSaveAsDxf != 0);
  Find<TCheckBox>("ZScaleFlag")->SetChecked(core->TerrainFormats().xyzScaleZ != 0);
  Find<TCheckBox>("UseNoData")->SetChecked(core->TerrainFormats().xyzUseNoData != 0);
  Find<TCheckBox>("UseIdCheck")->SetChecked(core->TerrainFormats().xyzIdAsLayerName != 0);
  Find<TCheckBox>("RgbIntegersCheck")->SetChecked(core->TerrainFormats().xyzRgbIntegers != 0);
  // A release outside the list is shown as the second entry, without changing the setting.
  Find<TComboBox>("Release")->SetItemIndex(core->set.out.dxfRelease >= 0 && core->set.out.dxfRelease < 3 ? core->set.out.dxfRelease : 1);
  const int axis = core->TerrainFormats().xyzInAxisSystem >= 0 && core->TerrainFormats().xyzInAxisSystem < 3
                       ? core->TerrainFormats().xyzInAxisSystem
                       : 0;
  Find<TSpeedButton>(kAxes[axis])->SetDown(true);
  // Reached directly because these rules must hold even when no button changed its state above.
  SetXyzBinaryControlsDisplay();
  Set_Enabled(kind);
}

// Delimiters belong to text files, byte order and number size to binary ones. The extra parameters
// depend on the file type as well, so they are brought up to date from here.
void TXyzDialog::SetXyzBinaryControlsDisplay() {
  const bool binary = vexa->TerrainFormats().xyzBinary != 0;
  Find<TControl>("Delimiters")->SetEnabled(!binary);
  for (const char* n : {"Intel", "Motorola", "FloatType", "DoubleType"}) Find<TControl>(n)->SetEnabled(binary);
  SetXyzOptionsDisplay();
}

void TXyzDialog::SetXyzOptionsDisplay() {
  // Two conditions must hold: the file is read without making a mesh, and it is text. In the other
  // cases the whole group is greyed, though the settings keep their values.
  const bool on = noMesh && vexa->TerrainFormats().xyzBinary == 0;
  for (const char* n : kOptions) Find<TControl>(n)->SetEnabled(on);
  for (const char* n : {"UseIdCheck", "RgbIntegersCheck", "SkipCount"}) Find<TControl>(n)->SetEnabled(on);
}

void TXyzDialog::Set_Enabled(int dataKind) {
  // Without a mesh both lower panels stay as Form_Setup left them, hidden; going on would show one
  // of them under the moved buttons.
  if (noMesh) return;
  Find<TControl>("AxisGroup")->Show();
  const bool mesh = dataKind == 0;
  Find<TControl>("MeshPanel")->SetVisible(mesh);
  Find<TControl>("CloudPanel")->SetVisible(!mesh);
  // The axis buttons apply to the mesh kind. For the two scans they stay visible but greyed.
  for (const char* n : kAxes) Find<TControl>(n)->SetEnabled(mesh);
  // These sit on the cloud panel, so greying them shows for the Double Z Scan, while the Probe
  // Scan keeps them in use.
  for (const char* n : kNoDataControls) Find<TControl>(n)->SetEnabled(dataKind != 2);
}

// Writes the held window to the boxes, so call it after the core has changed the window and before
// the boxes are read again.
void TXyzDialog::ShowClipData() {
  TVexaBase* core = vexa;
  Find<TEdit>("FromRow")->SetText(Plain(core->TerrainFormats().xyzFirstRow).c_str());
  Find<TEdit>("ToRow")->SetText(Plain(core->TerrainFormats().xyzLastRow).c_str());
  Find<TEdit>("FromColumn")->SetText(Plain(core->TerrainFormats().xyzFirstColumn).c_str());
  Find<TEdit>("ToColumn")->SetText(Plain(core->TerrainFormats().xyzLastColumn).c_str());
}

// Brings the six typed numbers into the terrain part and has the window checked. False means a box
// was refused and the caller must stop without closing or counting.
bool TXyzDialog::GetClipData() {
  auto& t = vexa->TerrainFormats();
  TTypedBoxes typed(this);
  t.xyzRowCount = typed.Whole("Rows", t.xyzRowCount);
  t.xyzColumnCount = typed.Whole("Columns", t.xyzColumnCount);
  t.xyzFirstRow = typed.Whole("FromRow", t.xyzFirstRow);
  t.xyzLastRow = typed.Whole("ToRow", t.xyzLastRow);
  t.xyzFirstColumn = typed.Whole("FromColumn", t.xyzFirstColumn);
  t.xyzLastColumn = typed.Whole("ToColumn", t.xyzLastColumn);
  if (typed.Refused()) return false;
  // Runs once all six numbers are accepted, since a window can only be judged together with the
  // totals.
  t.Check_XYZ_Clip_Rectangle();
  return true;
}

void TXyzDialog::UpdateClick() {
  TVexaBase* core = vexa;
  if (!GetClipData()) return;
  // The boxes are filled again after the check, so that they show the window the counts below are
  // based on.
  ShowClipData();
  // Vertices, edges and triangles of a grid mesh of r rows and c columns.
  auto counts = [this](int64_t r, int64_t c, const char* points, const char* edges, const char* faces) {
    // An empty grid has to be caught here: with r and c both 0 the edge formula would give 1, and
    // negative sizes would give meaningless counts.
    if (r < 1 || c < 1) r = c = 0;
    Find<TEdit>(points)->SetText(Plain(r * c).c_str());
    // Adds r(c - 1) edges along the rows, c(r - 1) along the columns and one diagonal in each of
    // the (r - 1)(c - 1) cells. For 3 rows and 4 columns that is 9 + 8 + 6 = 23, and the formula
    // gives 4 * 7 - 6 + 1 = 23.
    Find<TEdit>(edges)->SetText(Plain(r && c ? c * (3 * r - 2) - 2 * r + 1 : 0).c_str());
    // Two triangles to a cell: 3 rows and 4 columns have 2 * 3 = 6 cells and so 12 faces. A single
    // row or column gives 0.
    Find<TEdit>(faces)->SetText(Plain(r && c ? 2 * (r - 1) * (c - 1) : 0).c_str());
  };
  counts(core->TerrainFormats().xyzRowCount, core->TerrainFormats().xyzColumnCount, "Points1", "Edges1", "Faces1");
  // Both ends belong to the window, hence the + 1: rows 5 to 9 are 5 rows. Widening to 64 bits
  // before the subtraction keeps the sums and the products in counts from overflowing an int.
  counts(int64_t(core->TerrainFormats().xyzLastRow) - core->TerrainFormats().xyzFirstRow + 1,
         int64_t(core->TerrainFormats().xyzLastColumn) - core->TerrainFormats().xyzFirstColumn + 1, "Points2", "Edges2",
         "Faces2");
}

void TXyzDialog::SetClipToFullSizeClick() {
  auto& t = vexa->TerrainFormats();
  TTypedBoxes typed(this);
  // The totals are read from the boxes and not from the core, so numbers just typed count even if
  // Update has not been clicked.
  const int rows = typed.Whole("Rows"), columns = typed.Whole("Columns");
  if (typed.Refused()) return;
  // Rows and columns are counted from 1, so the full window runs from 1 up to the total.
  t.xyzFirstRow = 1;
  t.xyzLastRow = rows;
  t.xyzFirstColumn = 1;
  t.xyzLastColumn = columns;
  // Has to come before UpdateClick, which reads the window back from the boxes. Without it the old
  // numbers there would overwrite the window just set.
  ShowClipData();
  UpdateClick();
}

// Reads the boxes in two rounds, the clip data first and then the other numbers. A refusal in
// either round leaves the dialog open.
void TXyzDialog::OKClick() {
  TVexaBase* core = vexa;
  if (!GetClipData()) return;
  TTypedBoxes typed(this);
  const double factor = typed.Number("ZScaleFactor", core->xyzZScale);
  const double noData = typed.Number("NoDataValue", core->xyzNoData);
  const double replace = typed.Number("NoDataReplaceValue", core->TerrainFormats().xyzNoDataReplaceValue);
  const int skip = typed.Whole("SkipCount", core->TerrainFormats().xyzSkipCount);
  // The scale, NoData values and skip count are held in locals up to here, so a refusal stores
  // none of these four.
  if (typed.Refused()) return;
  // Given only once nothing can stop the close any more; SetModalResult below relies on it to get
  // past OnCloseQuery.
  closePermission = true;
  // Cut to the limit once more before it is copied, so the length stored does not depend on the
  // edit box having enforced it.
  const std::string delimiters = Find<TEdit>("Delimiters")->Text().str().substr(0, kDelimiterLength);
  my_strcpy(core->xyzDelimiters, sizeof core->xyzDelimiters, delimiters.c_str());
  core->xyzZScale = factor;
  core->xyzNoData = noData;
  core->TerrainFormats().xyzNoDataReplaceValue = replace;
  core->TerrainFormats().xyzSkipCount = skip;
  SetModalResult(mrOk);
}

int TXyzDialog::ContextSensitiveHelp(int message, HWND window) {
  const int topic = Topic_For_Window(this, kXyzTopics, std::size(kXyzTopics), window);
  // Asking for the topic and opening help are separate: the topic is returned for any message, but
  // help is started by a left button release, and not while toolbars are being arranged.
  if (message == WM_LBUTTONUP && topic > 0 && !vexa->customiseMode) DoContextSensitiveHelp(topic);
  return topic;
}

void TXyzDialog::DoContextSensitiveHelp(int topic) {
  TVexaBase* core = vexa;
  // Outside help mode a click is an ordinary click and must have no effect here.
  if (!core->helpMode) return;
  core->Ui().MainForm_DoContextSensitiveHelp(topic);
  // Redraws the choices from the settings, because the click may have checked a button whose
  // handler stored nothing in help mode.
  Set_All_Radio_Buttons();
}
