/*
 * Asks how the palette indexes of a contour map become heights, and how far apart the grid points
 * lie. The constructor builds the controls and calls Form_Setup, which fills them from the core
 * and its extrude part. The spacing choice, the sea-level box and the chosen heights file are
 * stored as soon as they change, and Set_Enabled then opens the boxes that go with them. Typed
 * numbers are stored together by OKClick, which reads just the boxes those choices leave open.
 */
#include "extrude/forms/demmult_dialog.h"

#include <iterator>
#include <string>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "extrude/extrude_part.h"
#include "extrude/forms/picture_preview.h"
#include "io/forms/form_common.h"
#include "model/mystring.h"
#include "platform/vcl/formbuild.h"
#include "ui/form_registry.h"
#include "ui/forms/number_boxes.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"

namespace {
// Looked up by control name, so the names must match those built in the constructor. Both
// multipliers share topic 828.
const TFormTopic kDemMultTopics[] = {
    {"MinHeight", 827}, {"Multiplier1", 828}, {"Multiplier2", 828}, {"SeaLevel", 1244}, {"XYSpacing", 1247}};
}  // namespace

IVexaForm* Make_DemMult_Form(int) { return new TDemMultDialog(Application); }

TDemMultDialog::TDemMultDialog(TComponent* owner) : TVexaDialog<IDemMultDialog>(owner) {
  TVexaBase* v = vexa;
  SetName("DemMultDialog");
  SetCaption("Convert Contour Map");
  SetBorderIcons(0);
  SetBounds(0, 0, 520, 378);
  BuildControls(this, {
      {ckPanel, "MasterPanel", "", "", "", 0, 0, 520, 378},
      {ckPanel, "FilePanel", "", "", "MasterPanel", 8, 8, 504, 24},
      {ckImage, "Image1", "", "The contour map", "MasterPanel", 8, 40, 200, 200},
      {ckGroupBox, "SizeGroup", "Bitmap Size", "", "MasterPanel", 8, 246, 200, 50},
      {ckLabel, "MapWidthLabel", "Width", "", "SizeGroup", 8, 22, 40, 16},
      {ckEdit, "MapWidth", "", "", "SizeGroup", 48, 18, 50, 21},
      {ckLabel, "MapHeightLabel", "Height", "", "SizeGroup", 104, 22, 40, 16},
      {ckEdit, "MapHeight", "", "", "SizeGroup", 144, 18, 50, 21},
      {ckGroupBox, "SpacingGroup", "Spacing Between Contours", "", "MasterPanel", 216, 40, 296, 46},
      {ckRadioButton, "ConstantSpacing", "Constant", "The same height between all colors", "SpacingGroup", 10, 20,
       120, 17},
      {ckRadioButton, "VariableSpacing", "Variable", "The height of each color from a file", "SpacingGroup", 150, 20,
       120, 17},
      {ckGroupBox, "ConstantGroup", "Constant Contour Spacing", "", "MasterPanel", 216, 92, 296, 120},
      {ckCheckBox, "SeaLevel", "Place Sea Level at Color 4", "", "ConstantGroup", 10, 20, 250, 17},
      {ckLabel, "Multiplier1Label", "Multiplier 1 (Below Sea Level)", "", "ConstantGroup", 10, 46, 180, 16},
      {ckEdit, "Multiplier1", "", "Height step per color below sea level", "ConstantGroup", 196, 42, 90, 21},
      {ckLabel, "Multiplier2Label", "Multiplier 2 (Above Sea Level)", "", "ConstantGroup", 10, 70, 180, 16},
      {ckEdit, "Multiplier2", "", "Height step per color", "ConstantGroup", 196, 66, 90, 21},
      {ckLabel, "MinHeightLabel", "Minimum Height", "", "ConstantGroup", 10, 94, 180, 16},
      {ckEdit, "MinHeight", "", "Height of color 0", "ConstantGroup", 196, 90, 90, 21},
      {ckGroupBox, "VariableGroup", "Variable Contour Spacing", "", "MasterPanel", 216, 218, 296, 78},
      {ckLabel, "VariablePathLabel", "Folder", "", "VariableGroup", 10, 22, 44, 16},
      {ckEdit, "VariablePath", "", "File containing heights for each color palette index", "VariableGroup", 56, 18,
       160, 21},
      {ckLabel, "VariableNameLabel", "Name", "", "VariableGroup", 10, 48, 44, 16},
      {ckEdit, "VariableName", "", "File containing heights for each color palette index", "VariableGroup", 56, 44,
       160, 21},
      {ckSpeedButton, "VariableBrowse", "Browse", "Choose the heights file", "VariableGroup", 222, 30, 66, 25},
      {ckLabel, "FormulaLabel", "Palette Index * Multiplier + Minimum Height = Height", "", "MasterPanel", 8, 304,
       504, 16},
      {ckGroupBox, "XYGroup", "X and Y Spacing", "", "MasterPanel", 8, 324, 200, 48},
      {ckEdit, "XYSpacing", "", "Distance between neighbouring grid points", "XYGroup", 10, 18, 180, 21},
      {ckSpeedButton, "OK", "", "Close the dialog box and convert", "MasterPanel", 250, 336, 60, 30},
      {ckSpeedButton, "Help", "", "", "MasterPanel", 316, 336, 50, 30},
      {ckSpeedButton, "Cancel", "", "Close the dialog box and do not convert", "MasterPanel", 372, 336, 60, 30},
      {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "MasterPanel", 438, 336, 40, 30},
  });
  // The two path boxes change through VariableBrowseClick, which stores the file and has
  // Show_Heights_File split it again.
  for (const char* shown : {"MapWidth", "MapHeight", "VariablePath", "VariableName"})
    Find<TEdit>(shown)->SetReadOnly(true);
  // These rules are tested when OKClick reads a box, so a number in a closed box is not held
  // against them.
  Number_Box(this, "Multiplier1", "the height step per colour below sea level", Number_Above_Up_To(0, 127));
  Number_Box(this, "Multiplier2", "the height step per colour", Number_Above_Up_To(0, 127));
  Number_Box(this, "MinHeight", "the height of colour 0", Number_At_Least(0));
  Number_Box(this, "XYSpacing", "the X and Y spacing", Number_Above(0));
  // The setting is 0 for constant and 1 for variable spacing. Each handler copies its value, since
  // the loop variable does not live until the click.
  for (auto [name, value] : {std::pair{"ConstantSpacing", 0}, std::pair{"VariableSpacing", 1}})
    Find<TRadioButton>(name)->OnClick = [this, v, value = value](TObject*) {
      if (v->helpMode) return;
      v->Extrude().contourMapVariable = value;
      Set_Enabled();
    };
  TCheckBox* sea = Find<TCheckBox>("SeaLevel");
  sea->OnClick = [this, v, sea](TObject*) {
    if (v->helpMode) return;
    v->Extrude().contourMapSeaLevel = sea->Checked() ? 1 : 0;
    Set_Enabled();
  };
  // No help test is wrapped round these two handlers: VariableBrowseClick and OKClick each begin
  // with their own.
  Find<TSpeedButton>("VariableBrowse")->OnClick = [this](TObject*) { VariableBrowseClick(); };
  Find<TSpeedButton>("OK")->OnClick = [this](TObject*) { OKClick(); };
  Find<TSpeedButton>("Cancel")->OnClick = [this, v](TObject*) {
    // When help takes the click, the callback sets the marks again from the stored choices.
    if (!Help_Takes_Click(*v, kTopicCancel, [this] { Set_All_Radio_Buttons(); })) SetModalResult(mrCancel);
  };
  Find<TSpeedButton>("Help")->OnClick = [this, v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicHelp, [this] { Set_All_Radio_Buttons(); })) v->Ui().MainForm_DoHelpContext(689);
  };
  TSpeedButton* toggle = Find<TSpeedButton>("ContextHelp");
  toggle->SetGroupIndex(1);
  toggle->SetAllowAllUp(true);
  Wire_Context_Help(this, *v, [this] { Set_All_Radio_Buttons(); });
  Form_Setup();
}

void TDemMultDialog::Form_Setup() {
  TVexaBase& v = *vexa;
  v.errorCount = 0;
  v.viewAbort = 0;
  Find<TPanel>("FilePanel")->SetCaption(File_Name_Of(v.inputPath).c_str());
  const tag_INPUTMAP8& map = v.input8Picture;
  // A map without pixels shows 0 by 0, whatever its size fields hold.
  Find<TEdit>("MapWidth")->SetText(std::to_string(map.pixels ? map.width : 0).c_str());
  Find<TEdit>("MapHeight")->SetText(std::to_string(map.pixels ? map.height : 0).c_str());
  pictureCopy = Picture_Bytes(map);
  Show_Picture_Preview(Find<TImage>("Image1"), map, pictureCopy);
  // Heights and multipliers are shown through this with 3 decimals; the grid spacing below goes
  // through the comma format with 2.
  auto show = [this, &v](const char* box, double value) {
    Find<TEdit>(box)->SetText(v.FormatShowFloat(v.set.look.dropZerosDisplay, 3, value).c_str());
  };
  show("MinHeight", v.Extrude().contourMapMinHeight);
  show("Multiplier1", v.demMultSpacing[0]);
  show("Multiplier2", v.demMultSpacing[1]);
  Find<TEdit>("XYSpacing")->SetText(v.FormatCommaFloat(v.set.look.dropZerosDisplay, 2, v.Extrude().contourMapSpacing).c_str());
  // The order of these two calls is free, but both must follow BuildControls, since they look
  // their controls up by name.
  Show_Heights_File();
  Set_All_Radio_Buttons();
  if (v.dialogFont) Font()->SetName(v.dialogFont->name);
  Find<TLabel>("FormulaLabel")->Font()->SetColor(clGreen);
  for (const char* b : {"OK", "Help", "Cancel", "ContextHelp"}) Find<TSpeedButton>(b)->SetFlat(!v.set.look.imageButtonEdges);
  Find<TSpeedButton>("VariableBrowse")->SetFlat(!v.set.look.textButtonEdges);
}

void TDemMultDialog::Show_Heights_File() {
  TVexaBase& v = *vexa;
  // With no file chosen both strings are empty and so are both boxes.
  const std::string file = v.Extrude().contourMapHeightsFile[0] ? File_Name_Of(v.Extrude().contourMapHeightsFile) : "";
  const std::string path = v.Extrude().contourMapHeightsFile;
  // The name is cut off the end by length, which needs File_Name_Of to return the tail of the same
  // path. For "C:\maps\heights.txt" that is 19 minus 11 characters, leaving "C:\maps\" with its
  // closing backslash.
  Find<TEdit>("VariablePath")->SetText(path.substr(0, path.size() - file.size()).c_str());
  Find<TEdit>("VariableName")->SetText(file.c_str());
}

void TDemMultDialog::Set_All_Radio_Buttons() {
  TVexaBase& v = *vexa;
  Find<TCheckBox>("SeaLevel")->SetChecked(v.Extrude().contourMapSeaLevel != 0);
  // Only the value 1 counts as variable; any other shows as constant, as in Set_Enabled and
  // OKClick.
  Find<TRadioButton>(v.Extrude().contourMapVariable == 1 ? "VariableSpacing" : "ConstantSpacing")->SetChecked(true);
  Set_Enabled();
}

// Sea level decides between the lower multiplier and the minimum height, and the spacing choice
// decides between the two groups. The inner boxes are set even while their group is closed, so
// they are already right when constant spacing is chosen again. With sea level on and constant
// spacing, Multiplier1 is open, while MinHeight and VariableGroup are closed.
void TDemMultDialog::Set_Enabled() {
  TVexaBase& v = *vexa;
  const bool sea = v.Extrude().contourMapSeaLevel != 0, variable = v.Extrude().contourMapVariable == 1;
  for (const char* c : {"Multiplier1", "Multiplier1Label"}) Find<TControl>(c)->SetEnabled(sea);
  for (const char* c : {"MinHeight", "MinHeightLabel"}) Find<TControl>(c)->SetEnabled(!sea);
  Find<TControl>("ConstantGroup")->SetEnabled(!variable);
  Find<TControl>("VariableGroup")->SetEnabled(variable);
}

void TDemMultDialog::VariableBrowseClick() {
  TVexaBase& v = *vexa;
  if (v.helpMode || v.customiseMode) return;
  // Browsing starts in the folder of the present heights file, or in that of the picture when none
  // is chosen yet.
  const char* from = v.Extrude().contourMapHeightsFile[0] ? v.Extrude().contourMapHeightsFile : v.inputPath;
  char drive[3] = {}, dir[256] = {}, name[256] = {}, ext[256] = {}, folder[260] = {};
  // If the path cannot be split, folder keeps the empty string it was initialised with.
  if (my_fnsplit(from, drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext))
    my_fnmerge(folder, sizeof folder, drive, dir, "", "");
  if (!v.Dialogs().Do_OpenFileDlg(0x1000 | 0x800, "Text (.txt)|*.txt|Any File|*.*", 1, folder, v.Extrude().contourMapHeightsFile,
                        nullptr))
    return;
  // The choice is taken from the core's fileDlgName, so it has to be read before another file
  // dialog is opened.
  const char* chosen = v.fileDlgName.c_str();
  // A path longer than the setting holds is not cut: the old file stays.
  if (!chosen[0] || !my_strcpy(v.Extrude().contourMapHeightsFile, sizeof v.Extrude().contourMapHeightsFile, chosen)) return;
  Show_Heights_File();
}

void TDemMultDialog::OKClick() {
  TVexaBase& v = *vexa;
  // Help mode is handled before any box is read, so asking about OK cannot bring up a complaint
  // about a number.
  if (Help_Takes_Click(v, kTopicOk, [this] { Set_All_Radio_Buttons(); })) return;
  // The boxes that the choices above them leave enabled.
  const bool sea = v.Extrude().contourMapSeaLevel != 0, constant = v.Extrude().contourMapVariable != 1;
  TTypedBoxes typed(this);
  // What is read depends on both choices. Constant with sea level reads both multipliers, constant
  // without it reads Multiplier2 and MinHeight, and variable spacing reads neither. A value that
  // is not read passes through from the core and is stored back as it was.
  const double below = constant && sea ? typed.Number("Multiplier1") : v.demMultSpacing[0];
  const double step = constant ? typed.Number("Multiplier2") : v.demMultSpacing[1];
  const double low = constant && !sea ? typed.Number("MinHeight") : v.Extrude().contourMapMinHeight;
  // The grid spacing belongs to no group and is needed in every case.
  const double spacing = typed.Number("XYSpacing");
  // All the stores stand below this test, so a refused box leaves the old numbers complete and the
  // dialog open.
  if (typed.Refused()) return;
  v.demMultSpacing[0] = below;
  v.demMultSpacing[1] = step;
  v.Extrude().contourMapMinHeight = low;
  v.Extrude().contourMapSpacing = spacing;
  SetModalResult(mrOk);
}

int TDemMultDialog::ContextSensitiveHelp(int message, HWND window) {
  const int topic = Topic_For_Window(this, kDemMultTopics, std::size(kDemMultTopics), window);
  // Hovering or other messages still get the topic back; only a left button release outside
  // customise mode goes on to show help.
  if (message == WM_LBUTTONUP && topic > 0 && !vexa->customiseMode) DoContextSensitiveHelp(topic);
  return topic;
}

void TDemMultDialog::DoContextSensitiveHelp(int topic) {
  if (!vexa->helpMode) return;
  vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
  Set_All_Radio_Buttons();
}
