/*
 * Shows the header values and height range of an ArcInfo ASCII grid and lets the user choose the
 * units of its cell size and heights. The form keeps no settings of its own: it reads them from
 * the shared rwdem object, and the two unit boxes write straight back to it. After a choice the
 * grid object derives its spacing and height factor again, and the metre boxes are refilled from
 * the result. In context-help mode the choices are not stored, and the boxes are set back from the
 * grid object.
 */
#include "formats/terrain/forms/arcinfo_dialog.h"

#include <iterator>
#include <string>

#include "app/vexabase.h"
#include "formats/terrain/rwdem.h"
#include "io/forms/form_common.h"
#include "platform/vcl/formbuild.h"
#include "ui/form_registry.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"

namespace {
// The position in this list is the number stored in arcCellSizeUnits, so reordering the names
// changes what a stored setting means.
const char* const kCellSizeUnits[5] = {"Arc Degrees", "Arc Minutes", "Arc Seconds", "Radians", "Meters"};
// The same holds here for arcHeightUnits: 0 is Meters, 3 is Feet.
const char* const kHeightUnits[5] = {"Meters", "Decimeters", "Centimeters", "Feet", "Decifeet"};
const TFormTopic kTopics[] = {{"CellSizeUnits", 1333}, {"HeightUnits", 1334}};
}  // namespace

// The int argument is ignored; the new form is owned by Application.
IVexaForm* Make_ArcInfoAscii_Form(int) { return new TArcInfoAsciiDialog(Application); }

TArcInfoAsciiDialog::TArcInfoAsciiDialog(TComponent* owner) : TVexaDialog<IArcInfoAsciiDialog>(owner) {
  TVexaBase* v = vexa;
  SetName("ArcInfoAsciiDialog");
  SetCaption("ArcInfo ASCII Grid File");
  SetBorderIcons(0);
  SetBounds(0, 0, 470, 372);
  BuildControls(this, {
      {ckPanel, "MasterPanel", "", "", "", 0, 0, 470, 372},
      {ckPanel, "FileNamePanel", "", "", "MasterPanel", 8, 8, 454, 24},
      {ckLabel, "ColumnsLabel", "Columns", "", "MasterPanel", 12, 44, 80, 16},
      {ckEdit, "Columns", "", "", "MasterPanel", 100, 40, 110, 21},
      {ckLabel, "RowsLabel", "Rows", "", "MasterPanel", 12, 70, 80, 16},
      {ckEdit, "Rows", "", "", "MasterPanel", 100, 66, 110, 21},
      {ckLabel, "NoDataLabel", "NoData Value", "", "MasterPanel", 12, 96, 80, 16},
      {ckEdit, "NoDataValue", "", "", "MasterPanel", 100, 92, 110, 21},
      {ckGroupBox, "HeightGroup", "Height", "", "MasterPanel", 8, 124, 220, 110},
      {ckLabel, "MinLabel1", "Minimum", "", "HeightGroup", 10, 22, 70, 16},
      {ckEdit, "MinHeight1", "", "", "HeightGroup", 84, 18, 126, 21},
      {ckLabel, "MaxLabel1", "Maximum", "", "HeightGroup", 10, 48, 70, 16},
      {ckEdit, "MaxHeight1", "", "", "HeightGroup", 84, 44, 126, 21},
      {ckComboBox, "HeightUnits", "", "", "HeightGroup", 84, 74, 126, 21},
      {ckGroupBox, "CellSizeGroup", "Cell Size", "", "MasterPanel", 236, 40, 226, 80},
      {ckEdit, "CellSize1", "", "", "CellSizeGroup", 10, 18, 206, 21},
      {ckComboBox, "CellSizeUnits", "", "", "CellSizeGroup", 10, 48, 206, 21},
      {ckGroupBox, "MetersGroup", "Adjusted To Meters", "", "MasterPanel", 236, 124, 226, 190},
      {ckGroupBox, "MetersCellGroup", "Cell Size", "", "MetersGroup", 8, 18, 210, 50},
      {ckEdit, "CellSize2", "", "", "MetersCellGroup", 10, 18, 190, 21},
      {ckGroupBox, "MetersHeightGroup", "Height", "", "MetersGroup", 8, 74, 210, 80},
      {ckLabel, "MinLabel2", "Minimum", "", "MetersHeightGroup", 10, 22, 60, 16},
      {ckEdit, "MinHeight2", "", "", "MetersHeightGroup", 74, 18, 126, 21},
      {ckLabel, "MaxLabel2", "Maximum", "", "MetersHeightGroup", 10, 48, 60, 16},
      {ckEdit, "MaxHeight2", "", "", "MetersHeightGroup", 74, 44, 126, 21},
      {ckSpeedButton, "OK", "", "", "MasterPanel", 130, 326, 60, 30},
      {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "MasterPanel", 196, 326, 40, 30},
      {ckSpeedButton, "Cancel", "", "Ignore changes and close this dialog box", "MasterPanel", 242, 326, 60, 30},
  });
  // These boxes report what was read or derived, so nothing typed in them could be taken back.
  for (const char* shown : {"Columns", "Rows", "NoDataValue", "MinHeight1", "MaxHeight1", "CellSize1", "CellSize2",
                            "MinHeight2", "MaxHeight2"})
    Find<TEdit>(shown)->SetReadOnly(true);
  Find<TComboBox>("CellSizeUnits")->OnChange = [this](TObject*) { CellSizeUnitsChange(); };
  Find<TComboBox>("HeightUnits")->OnChange = [this](TObject*) { HeightUnitsChange(); };
  // Closing is enough here, because the unit boxes have already stored their choices in rwdem. In
  // help mode the click may be taken as a question about the button, and then the form stays open.
  Find<TSpeedButton>("OK")->OnClick = [this, v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicOk)) SetModalResult(mrOk);
  };
  Find<TSpeedButton>("Cancel")->OnClick = [this, v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicCancel)) SetModalResult(mrCancel);
  };
  TSpeedButton* toggle = Find<TSpeedButton>("ContextHelp");
  // A speed button in a group stays down when clicked; allowing all up lets a second click release
  // it, which a group of one would otherwise refuse.
  toggle->SetGroupIndex(1);
  toggle->SetAllowAllUp(true);
  // The callback puts both unit boxes back to the stored settings, since a choice made in help
  // mode is not kept.
  Wire_Context_Help(this, *v, [this] { Set_All_Radio_Buttons(); });
  OnShow = [this](TObject*) { Find<TComboBox>("CellSizeUnits")->SetFocus(); };
  // This comes last because it looks up the controls built above by name.
  Form_Setup();
}

void TArcInfoAsciiDialog::Form_Setup() {
  TVexaBase* v = vexa;
  Find<TPanel>("FileNamePanel")->SetCaption(v->inputPath);
  // Takes exactly five names, the length of both unit lists, and leaves the box with nothing
  // selected; Set_All_Radio_Buttons picks the stored entry further down.
  auto fill = [this](const char* name, const char* const (&names)[5]) {
    TComboBox* box = Find<TComboBox>(name);
    box->Clear();
    for (const char* n : names) box->Items()->Add(n);
    box->SetItemIndex(-1);
  };
  fill("CellSizeUnits", kCellSizeUnits);
  fill("HeightUnits", kHeightUnits);
  auto show = [this, v](const char* box, int decimals, double value) {
    Find<TEdit>(box)->SetText(v->FormatShowFloat(v->set.look.dropZerosDisplay, decimals, value).c_str());
  };
  Find<TEdit>("Columns")->SetText(std::to_string(rwdem->arcColumns).c_str());
  Find<TEdit>("Rows")->SetText(std::to_string(rwdem->arcRows).c_str());
  show("NoDataValue", 4, rwdem->arcNoDataValue);
  show("MinHeight1", 8, rwdem->arcMinHeight);
  show("MaxHeight1", 8, rwdem->arcMaxHeight);
  show("CellSize1", 8, rwdem->arcCellSize);
  // These two calls fill the boxes in metres, and both derive the settings again first, so neither
  // depends on the other having run.
  Set_xySpacing();
  Set_heightFactor();
  Set_All_Radio_Buttons();
  AssignFont();
  SetButtonLook();
}

// Despite the name it sets the two unit boxes, from the grid object to the screen and never the
// other way.
void TArcInfoAsciiDialog::Set_All_Radio_Buttons() {
  Find<TComboBox>("CellSizeUnits")->SetItemIndex(rwdem->arcCellSizeUnits);
  Find<TComboBox>("HeightUnits")->SetItemIndex(rwdem->arcHeightUnits);
}

// The derivation has to come before the box is filled, as arcSpacing is one of its results and
// would still reflect the previous unit.
void TArcInfoAsciiDialog::Set_xySpacing() {
  rwdem->Derive_ArcInfo_Settings();
  Find<TEdit>("CellSize2")->SetText(vexa->FormatShowFloat(vexa->set.look.dropZerosDisplay, 8, rwdem->arcSpacing).c_str());
}

// The minimum and maximum themselves stay in the file's units; the factor is applied to the
// displayed figures alone, so changing units repeatedly does not accumulate.
void TArcInfoAsciiDialog::Set_heightFactor() {
  TVexaBase* v = vexa;
  rwdem->Derive_ArcInfo_Settings();
  const float f = rwdem->arcHeightFactor;
  Find<TEdit>("MinHeight2")->SetText(v->FormatShowFloat(v->set.look.dropZerosDisplay, 8, rwdem->arcMinHeight * f).c_str());
  Find<TEdit>("MaxHeight2")->SetText(v->FormatShowFloat(v->set.look.dropZerosDisplay, 8, rwdem->arcMaxHeight * f).c_str());
}

// In help mode the choice is left unstored, and Set_All_Radio_Buttons later shows the old unit
// again. Otherwise the unit is stored first, because Set_xySpacing derives from it.
void TArcInfoAsciiDialog::CellSizeUnitsChange() {
  if (vexa->helpMode) return;
  rwdem->arcCellSizeUnits = Find<TComboBox>("CellSizeUnits")->ItemIndex();
  Set_xySpacing();
}

void TArcInfoAsciiDialog::HeightUnitsChange() {
  if (vexa->helpMode) return;
  rwdem->arcHeightUnits = Find<TComboBox>("HeightUnits")->ItemIndex();
  Set_heightFactor();
}

void TArcInfoAsciiDialog::AssignFont() {
  if (vexa->dialogFont) Font()->SetName(vexa->dialogFont->name);
}

void TArcInfoAsciiDialog::SetButtonLook() {
  for (const char* b : {"OK", "Cancel", "ContextHelp"}) Find<TSpeedButton>(b)->SetFlat(!vexa->set.look.imageButtonEdges);
}

// The topic is returned for whatever message comes in, but help opens on the release of the left
// button alone, and not while the program is being customised.
int TArcInfoAsciiDialog::ContextSensitiveHelp(int message, HWND window) {
  const int topic = Topic_For_Window(this, kTopics, std::size(kTopics), window);
  if (message == WM_LBUTTONUP && topic > 0 && !vexa->customiseMode) DoContextSensitiveHelp(topic);
  return topic;
}

// Does nothing outside help mode, so an ordinary click on a unit box passes through here without
// effect.
void TArcInfoAsciiDialog::DoContextSensitiveHelp(int topic) {
  if (!vexa->helpMode) return;
  vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
  Set_All_Radio_Buttons();
}
