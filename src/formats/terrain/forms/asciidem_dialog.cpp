/*
 * Asks how a plain file of heights is laid out: starting corner, row or column order, number of
 * columns, spacings and no-data value. The radio buttons and the check box write to the shared
 * rwdem object at once, while typed boxes are taken when Calculate Rows or OK is clicked. The
 * number of columns is the side the user gives, and the grid object derives the rows from it. As
 * the sides change while the form is open, they are noted when it is shown and put back unless it
 * ends with OK.
 */
#include "formats/terrain/forms/asciidem_dialog.h"

#include <climits>
#include <iterator>
#include <string>

#include "app/vexabase.h"
#include "formats/terrain/rwdem.h"
#include "io/forms/form_common.h"
#include "model/mystring.h"
#include "platform/vcl/formbuild.h"
#include "ui/form_registry.h"
#include "ui/forms/number_boxes.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"

namespace {
// Used as the bare title in the constructor and again by Form_Setup, which adds the input path.
constexpr const char* kCaption = "ASCII File To DEM (Landscape \\ Terrain)";
// Controls that belong together share a topic number, so help on either corner button opens the
// same page.
const TFormTopic kAsciiDemTopics[] = {
    {"Ascii_SWCorner", 1234}, {"Ascii_NWCorner", 1234}, {"Ascii_Row", 1231}, {"Ascii_Column", 1231},
    {"Elevations", 1233},     {"Rows", 1233},           {"Columns", 1233},   {"XSpacing", 1236},
    {"YSpacing", 1236},       {"UseNoData", 1239},      {"NoDataValue", 1239}};
}  // namespace

IVexaForm* Make_AsciiDem_Form(int) { return new TAsciiDemDialog(Application); }

TAsciiDemDialog::TAsciiDemDialog(TComponent* owner) : TVexaDialog<IAsciiDemDialog>(owner) {
  TVexaBase* v = vexa;
  SetName("AsciiDemDialog");
  SetCaption(kCaption);
  SetBorderIcons(0);
  SetBounds(0, 0, 430, 330);
  BuildControls(this, {
      {ckPanel, "MasterPanel", "", "", "", 0, 0, 430, 330},
      {ckGroupBox, "StartGroup", "Start At", "", "MasterPanel", 8, 8, 130, 66},
      {ckRadioButton, "Ascii_SWCorner", "SW Corner", "", "StartGroup", 10, 18, 110, 17},
      {ckRadioButton, "Ascii_NWCorner", "NW Corner", "", "StartGroup", 10, 40, 110, 17},
      {ckGroupBox, "StoredGroup", "Stored By", "", "MasterPanel", 8, 80, 130, 66},
      {ckRadioButton, "Ascii_Row", "Row", "", "StoredGroup", 10, 18, 110, 17},
      {ckRadioButton, "Ascii_Column", "Column", "", "StoredGroup", 10, 40, 110, 17},
      {ckLabel, "RowsLabel", "Rows", "", "MasterPanel", 150, 14, 100, 16},
      {ckEdit, "Rows", "", "", "MasterPanel", 260, 10, 160, 21},
      {ckLabel, "ColumnsLabel", "Columns", "", "MasterPanel", 150, 40, 100, 16},
      {ckEdit, "Columns", "", "", "MasterPanel", 260, 36, 160, 21},
      {ckLabel, "ElevationsLabel", "Total Elevations", "", "MasterPanel", 150, 66, 100, 16},
      {ckEdit, "Elevations", "", "", "MasterPanel", 260, 62, 160, 21},
      {ckSpeedButton, "CalculateRows", "Calculate Rows", "", "MasterPanel", 260, 90, 160, 25},
      {ckGroupBox, "SampleGroup", "Sample Distance", "", "MasterPanel", 8, 152, 412, 56},
      {ckLabel, "XSpacingLabel", "X Spacing", "", "SampleGroup", 10, 24, 70, 16},
      {ckEdit, "XSpacing", "", "", "SampleGroup", 80, 20, 110, 21},
      {ckLabel, "YSpacingLabel", "Y Spacing", "", "SampleGroup", 210, 24, 70, 16},
      {ckEdit, "YSpacing", "", "", "SampleGroup", 280, 20, 110, 21},
      {ckCheckBox, "UseNoData", "Use NoData", "", "MasterPanel", 16, 222, 120, 17},
      {ckEdit, "NoDataValue", "", "", "MasterPanel", 140, 220, 110, 21},
      {ckSpeedButton, "OK", "", "", "MasterPanel", 96, 278, 60, 30},
      {ckSpeedButton, "Cancel", "", "Ignore changes and close this dialog box", "MasterPanel", 162, 278, 60, 30},
      {ckSpeedButton, "Help", "", "", "MasterPanel", 228, 278, 60, 30},
      {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "MasterPanel", 294, 278, 40, 30},
  });
  // Rows is worked out and Elevations was counted, so neither is typed; Columns stays open for
  // input.
  for (const char* shown : {"Rows", "Elevations"}) Find<TEdit>(shown)->SetReadOnly(true);
  // Both corner buttons write the same setting, 0 for south-west and 1 for north-west. In help
  // mode the click leaves it alone.
  auto corner = [this, v](const char* name, int value) {
    Find<TRadioButton>(name)->OnClick = [v, value](TObject*) {
      if (!v->helpMode) rwdem->asciiNWCorner = value;
    };
  };
  corner("Ascii_SWCorner", 0);
  corner("Ascii_NWCorner", 1);
  // The order buttons need more than a stored value, since the grid's sides change with them; see
  // OrderClick.
  Find<TRadioButton>("Ascii_Row")->OnClick = [this](TObject*) { OrderClick(0); };
  Find<TRadioButton>("Ascii_Column")->OnClick = [this](TObject*) { OrderClick(1); };
  TCheckBox* useNoData = Find<TCheckBox>("UseNoData");
  useNoData->OnClick = [v, useNoData](TObject*) {
    if (!v->helpMode) rwdem->asciiUseNoData = useNoData->Checked() ? 1 : 0;
  };
  Find<TSpeedButton>("CalculateRows")->OnClick = [this, v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicAsciiDemCalculateRows)) CalculateRowsClick();
  };
  Find<TSpeedButton>("OK")->OnClick = [this, v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicOk)) OKClick();
  };
  Find<TSpeedButton>("Cancel")->OnClick = [this, v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicCancel)) SetModalResult(mrCancel);
  };
  Find<TSpeedButton>("Help")->OnClick = [v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicHelp)) v->Ui().MainForm_DoHelpContext(1245);
  };
  TSpeedButton* toggle = Find<TSpeedButton>("ContextHelp");
  toggle->SetGroupIndex(1);
  toggle->SetAllowAllUp(true);
  Wire_Context_Help(this, *v, [this] { Set_All_Radio_Buttons(); });
  OnShow = [this](TObject*) { Find<TEdit>("Columns")->SetFocus(); };
  // The limits that typed values are checked against: a grid needs at least 2 columns, the
  // spacings must be above 0, and the no-data value may be any whole number that fits an int.
  Number_Box(this, "Columns", "Columns", Whole_At_Least(2));
  Number_Box(this, "XSpacing", "the X spacing", Number_Above(0));
  Number_Box(this, "YSpacing", "the Y spacing", Number_Above(0));
  Number_Box(this, "NoDataValue", "the NoData value", Whole_From(INT_MIN, INT_MAX));
  Form_Setup();
}

void TAsciiDemDialog::Form_Setup() {
  TVexaBase* v = vexa;
  // Checking a radio button can run its click handler. Without this flag, showing a stored column
  // order would make OrderClick exchange the sides while the form is still filling itself.
  settingUp = true;
  char caption[400];
  // The size passed along bounds the text to the buffer, however long the input path is.
  my_sprintf(caption, sizeof caption, "%s - [%s]", kCaption, v->inputPath);
  SetCaption(caption);
  // Rows and Elevations are display text and get thousands separators; Columns is written as plain
  // digits because DoCalculation reads it back.
  Find<TEdit>("Rows")->SetText(Thousands(rwdem->asciiRows).c_str());
  Find<TEdit>("Columns")->SetText(std::to_string(rwdem->asciiColumns).c_str());
  Find<TEdit>("Elevations")->SetText(Thousands(rwdem->asciiValueCount).c_str());
  Find<TEdit>("XSpacing")->SetText(v->FormatShowFloat(v->set.look.dropZerosDisplay, 2, rwdem->asciiXSpacing).c_str());
  Find<TEdit>("YSpacing")->SetText(v->FormatShowFloat(v->set.look.dropZerosDisplay, 2, rwdem->asciiYSpacing).c_str());
  Find<TEdit>("NoDataValue")->SetText(std::to_string(rwdem->asciiNoDataValue).c_str());
  Set_All_Radio_Buttons();
  settingUp = false;
  AssignFont();
  SetButtonLook();
}

// Notes the sides at the moment of showing, before a click can change them.
void TAsciiDemDialog::ModalShown() {
  TVexaDialog::ModalShown();
  shownRows = rwdem->asciiRows, shownColumns = rwdem->asciiColumns;
}

// Runs the form, then undoes the sides on any result but OK. With 40 rows and 30 columns on
// opening, an order change followed by Cancel brings back 40 and 30.
int TAsciiDemDialog::ShowModal() {
  const int result = TVexaDialog::ShowModal();
  // The comma joins both assignments into one statement, so the condition governs the two of them.
  if (result != mrOk) rwdem->asciiRows = shownRows, rwdem->asciiColumns = shownColumns;
  return result;
}

// Shows the stored corner, order and no-data switch; it also undoes on screen what a click in help
// mode changed.
void TAsciiDemDialog::Set_All_Radio_Buttons() {
  Find<TRadioButton>(rwdem->asciiNWCorner ? "Ascii_NWCorner" : "Ascii_SWCorner")->SetChecked(true);
  Find<TRadioButton>(rwdem->asciiByColumn ? "Ascii_Column" : "Ascii_Row")->SetChecked(true);
  Find<TCheckBox>("UseNoData")->SetChecked(rwdem->asciiUseNoData != 0);
}

// Takes the typed column count and has the grid object derive its settings from it. If the box is
// refused, the stored sides stay as they were.
bool TAsciiDemDialog::DoCalculation() {
  double columns = 0;
  if (!Take_Typed(this, "Columns", columns)) return false;
  rwdem->asciiColumns = int(columns);
  rwdem->Derive_Ascii_Settings();
  return true;
}

// Columns is written back as well, so the box shows the count that is stored after the derivation.
void TAsciiDemDialog::CalculateRowsClick() {
  if (!DoCalculation()) return;
  Find<TEdit>("Rows")->SetText(Thousands(rwdem->asciiRows).c_str());
  Find<TEdit>("Columns")->SetText(std::to_string(rwdem->asciiColumns).c_str());
}

// A change of order exchanges the grid's sides: the rows become the columns.
void TAsciiDemDialog::OrderClick(int byColumn) {
  if (vexa->helpMode || settingUp) return;
  rwdem->asciiByColumn = byColumn;
  // The old row count becomes the column count, and the derivation then replaces the rows. With 40
  // rows and 30 columns, asciiColumns becomes 40 before the rows are worked out anew.
  rwdem->asciiColumns = rwdem->asciiRows;
  rwdem->Derive_Ascii_Settings();
  Find<TEdit>("Rows")->SetText(Thousands(rwdem->asciiRows).c_str());
  Find<TEdit>("Columns")->SetText(std::to_string(rwdem->asciiColumns).c_str());
}

// The columns go first and are stored even if a later box is refused; leaving without OK then
// restores them through ShowModal. The other three values are read into locals and stored together
// once none was refused, so a bad spacing does not leave a half-changed set.
void TAsciiDemDialog::OKClick() {
  if (!DoCalculation()) return;
  TTypedBoxes typed(this);
  const int noData = typed.Whole("NoDataValue");
  const double x = typed.Number("XSpacing"), y = typed.Number("YSpacing");
  if (typed.Refused()) return;
  rwdem->asciiNoDataValue = noData;
  rwdem->asciiXSpacing = x;
  rwdem->asciiYSpacing = y;
  SetModalResult(mrOk);
}

void TAsciiDemDialog::AssignFont() {
  TVexaBase* v = vexa;
  if (v->dialogFont) Font()->SetName(v->dialogFont->name);
  // Calculate Rows has a text label and may carry the accent font; both fonts are optional and
  // skipped when unset.
  if (v->accentFont) Find<TControl>("CalculateRows")->Font()->SetName(v->accentFont->name);
}

void TAsciiDemDialog::SetButtonLook() {
  TVexaBase* v = vexa;
  for (const char* b : {"OK", "Cancel", "Help", "ContextHelp"}) Find<TSpeedButton>(b)->SetFlat(!v->set.look.imageButtonEdges);
  Find<TSpeedButton>("CalculateRows")->SetFlat(!v->set.look.textButtonEdges);
}

// Gives the topic for the window under the pointer, and opens it on a left-button release unless
// the program is being customised.
int TAsciiDemDialog::ContextSensitiveHelp(int message, HWND window) {
  const int topic = Topic_For_Window(this, kAsciiDemTopics, std::size(kAsciiDemTopics), window);
  if (message == WM_LBUTTONUP && topic > 0 && !vexa->customiseMode) DoContextSensitiveHelp(topic);
  return topic;
}

// After the help the buttons are set again from rwdem, since a click made to ask a question must
// not look like a changed setting.
void TAsciiDemDialog::DoContextSensitiveHelp(int topic) {
  if (!vexa->helpMode) return;
  vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
  Set_All_Radio_Buttons();
}
