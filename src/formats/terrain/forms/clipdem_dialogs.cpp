/*
 * Holds three dialogs for reading all or part of a height grid: a raw binary file, GTOPO30 /
 * SRTM30 and MICRODEM. They share a template that builds the clip section, reads and corrects the
 * row and column window, and shows mesh sizes for the full grid and the clip. A dialog supplies
 * Window(), which points into the shared rwdem object, so the shared code edits that dialog's own
 * settings in place. Derived grid sizes must be in place before the window is opened or shown, and
 * the clip boxes must be filled before UpdateClick, which reads them back.
 */
#include "formats/terrain/forms/clipdem_dialogs.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/vexabase.h"
#include "formats/terrain/rwdem.h"
#include "formats/kit/terrain_read.h"
#include "io/forms/form_common.h"
#include "model/mystring.h"
#include "platform/vcl/formbuild.h"
#include "ui/form_registry.h"
#include "ui/forms/number_boxes.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"

namespace {
// The order matters: the arrays of window ends in GetClipData and ShowClipData, and the labels in
// Build_Clip_Controls, are matched to these names by position.
const char* const kClipBoxes[4] = {"FromRow", "ToRow", "FromColumn", "ToColumn"};

// The three counts of a grid mesh of r rows and c columns into three boxes.
void Show_Counts(TForm* f, int64_t r, int64_t c, const char* points, const char* edges, const char* faces) {
  // An empty or reversed window counts as no mesh at all, so the formulas below are not run on
  // sizes under 1.
  if (r < 1 || c < 1) r = c = 0;
  f->Find<TEdit>(points)->SetText(Thousands(r * c).c_str());
  // Edges are r * (c - 1) along the rows, c * (r - 1) along the columns and (r - 1) * (c - 1)
  // diagonals, gathered into one expression. For 3 rows and 4 columns: 4 * 7 - 6 + 1 = 23, which
  // is 9 + 8 + 6.
  f->Find<TEdit>(edges)->SetText(Thousands(r && c ? c * (3 * r - 2) - 2 * r + 1 : 0).c_str());
  // Two triangles to a cell: 3 rows and 4 columns have 2 * 3 cells and so 12 faces.
  f->Find<TEdit>(faces)->SetText(Thousands(r && c ? 2 * (r - 1) * (c - 1) : 0).c_str());
}

// On opening: From below 1 becomes 1, To not above From the total.
void Open_Window(int* from, int* to, int64_t total) {
  // Rows and columns count from 1. An unset window of 0 to 0 over 1201 rows opens as 1 to 1201,
  // and one of 5 to 5 opens as 5 to 1201.
  if (*from < 1) *from = 1;
  if (*to <= *from) *to = int(std::min<int64_t>(total, INT32_MAX));
}

// Brings a 64-bit total into the int range of the clip settings: a negative total becomes 0, and
// one too large becomes the highest int.
int Clamp_Total(int64_t total) { return int(std::min<int64_t>(std::max<int64_t>(total, 0), INT32_MAX)); }
}  // namespace

// The three makers ignore their int argument and give the new form to Application as its owner.
IVexaForm* Make_BinaryDem_Form(int) { return new TBinaryDemDialog(Application); }
IVexaForm* Make_Gtopo30_Form(int) { return new TGtopo30Dialog(Application); }
IVexaForm* Make_Microdem_Form(int) { return new TMicrodemDialog(Application); }

// ---- the shared clip section ------------------------------------------------------------------

template <class I>
void TClipDemDialog<I>::Build_Clip_Controls(int top, int width, const char* readBufferHint) {
  // The controls hang from MasterPanel, so a dialog must build that panel before calling this. The
  // section ends 254 pixels below top: the button panel starts at top + 210 and is 44 high. The
  // binary dialog, with top at 264, thus uses 518 of its 560 pixels.
  TVexaBase* v = vexa;
  BuildControls(this, {
      {ckGroupBox, "ClipGroup", "DEM (Clip or Full Size)", "", "MasterPanel", 8, top, width - 16, 176},
      {ckLabel, "FromLabel", "From", "", "ClipGroup", 110, 18, 60, 16},
      {ckLabel, "ToLabel", "To", "", "ClipGroup", 180, 18, 60, 16},
      {ckLabel, "TotalLabel", "Total", "", "ClipGroup", 250, 18, 60, 16},
      {ckLabel, "RowLabel", "Rows", "", "ClipGroup", 10, 40, 90, 16},
      {ckEdit, "FromRow", "", "", "ClipGroup", 110, 36, 64, 21},
      {ckEdit, "ToRow", "", "", "ClipGroup", 180, 36, 64, 21},
      {ckEdit, "TotalRows", "", "", "ClipGroup", 250, 36, 80, 21},
      {ckLabel, "ColumnLabel", "Columns", "", "ClipGroup", 10, 66, 90, 16},
      {ckEdit, "FromColumn", "", "", "ClipGroup", 110, 62, 64, 21},
      {ckEdit, "ToColumn", "", "", "ClipGroup", 180, 62, 64, 21},
      {ckEdit, "TotalColumns", "", "", "ClipGroup", 250, 62, 80, 21},
      {ckSpeedButton, "SetClipToFullSize", "Set Clip to Full Size", "", "ClipGroup", 10, 90, 150, 25},
      {ckSpeedButton, "Update", "Update", "", "ClipGroup", 170, 90, 84, 25},
      {ckLabel, "FullLabel", "Full Mesh", "", "ClipGroup", 10, 124, 60, 16},
      {ckEdit, "Points1", "", "", "ClipGroup", 72, 120, 90, 21},
      {ckEdit, "Edges1", "", "", "ClipGroup", 166, 120, 90, 21},
      {ckEdit, "Faces1", "", "", "ClipGroup", 260, 120, 90, 21},
      {ckLabel, "ClipLabel", "Clip", "", "ClipGroup", 10, 150, 60, 16},
      {ckEdit, "Points2", "", "", "ClipGroup", 72, 146, 90, 21},
      {ckEdit, "Edges2", "", "", "ClipGroup", 166, 146, 90, 21},
      {ckEdit, "Faces2", "", "", "ClipGroup", 260, 146, 90, 21},
      {ckCheckBox, "ReadBuffer", "Read entire file into RAM", readBufferHint, "MasterPanel", 16, top + 184, 220, 17},
      {ckPanel, "OkPanel", "", "", "MasterPanel", 8, top + 210, width - 16, 44},
      {ckSpeedButton, "OK", "", "", "OkPanel", 40, 6, 60, 30},
      {ckSpeedButton, "Cancel", "", "Ignore changes and close this dialog box", "OkPanel", 106, 6, 60, 30},
      {ckSpeedButton, "Help", "", "", "OkPanel", 172, 6, 60, 30},
      {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "OkPanel", 238, 6, 40, 30},
  });
  // Totals and mesh counts are results, so they are closed to typing; the four clip ends remain
  // open.
  for (const char* shown : {"TotalRows", "TotalColumns", "Points1", "Edges1", "Faces1", "Points2", "Edges2", "Faces2"})
    this->template Find<TEdit>(shown)->SetReadOnly(true);
  const char* clipLabels[4] = {"the clip's first row", "the clip's last row", "the clip's first column",
                               "the clip's last column"};
  // A typed 0 gets through here; what becomes of it is settled by Correct_Clip in GetClipData.
  for (int k = 0; k < 4; ++k) Number_Box(this, kClipBoxes[k], clipLabels[k], Whole_At_Least(0));
  // updateTopic, like clipTopic below, is looked up at the moment of the click. That is why the
  // constructors can set the topics after building these controls.
  this->template Find<TSpeedButton>("Update")->OnClick = [this, v](TObject*) {
    if (!Help_Takes_Click(*v, updateTopic, [this] { Set_All_Radio_Buttons(); })) UpdateClick();
  };
  this->template Find<TSpeedButton>("SetClipToFullSize")->OnClick = [this, v](TObject*) {
    if (!Help_Takes_Click(*v, clipTopic, [this] { Set_All_Radio_Buttons(); })) SetClipToFullSizeClick();
  };
  this->template Find<TSpeedButton>("Cancel")->OnClick = [this, v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicCancel)) this->SetModalResult(mrCancel);
  };
  // The GTOPO30 and MICRODEM dialogs hide it: there it answers only in
  // context-help mode.
  this->template Find<TSpeedButton>("Help")->OnClick = [v](TObject*) { Help_Takes_Click(*v, kTopicHelp); };
  TCheckBox* buffer = this->template Find<TCheckBox>("ReadBuffer");
  // The setting is reached through a pointer that the dialog fills in after this call; until then
  // it may be null, and the click does nothing.
  buffer->OnClick = [this, v, buffer](TObject*) {
    if (!v->helpMode && readBuffer) *readBuffer = buffer->Checked() ? 1 : 0;
  };
  // Grouping makes the button stay down when clicked, and allowing all up lets another click
  // release it.
  TSpeedButton* toggle = this->template Find<TSpeedButton>("ContextHelp");
  toggle->SetGroupIndex(1);
  toggle->SetAllowAllUp(true);
  Wire_Context_Help(this, *v, [this] { Set_All_Radio_Buttons(); });
}

// Reads the four clip boxes into the dialog's settings. All four are read before one is stored, so
// a refused box leaves the window as it was and gives false. After that the rows and the columns
// are corrected in place against their totals, which means that the stored ends can differ from
// the typed ones.
template <class I>
bool TClipDemDialog<I>::GetClipData() {
  TClipWindow w = Window();
  int* values[4] = {w.fromRow, w.toRow, w.fromColumn, w.toColumn};
  TTypedBoxes typed(this);
  int typedValues[4];
  for (int k = 0; k < 4; ++k) typedValues[k] = typed.Whole(kClipBoxes[k]);
  if (typed.Refused()) return false;
  for (int k = 0; k < 4; ++k) *values[k] = typedValues[k];
  terrain::Correct_Clip(w.fromRow, w.toRow, Clamp_Total(w.rows));
  terrain::Correct_Clip(w.fromColumn, w.toColumn, Clamp_Total(w.columns));
  return true;
}

// Copies the window from the settings to the boxes, the opposite way to GetClipData. Plain digits
// are used for the ends because they are read back.
template <class I>
void TClipDemDialog<I>::ShowClipData() {
  TClipWindow w = Window();
  const int* values[4] = {w.fromRow, w.toRow, w.fromColumn, w.toColumn};
  for (int k = 0; k < 4; ++k) this->template Find<TEdit>(kClipBoxes[k])->SetText(std::to_string(*values[k]).c_str());
  this->template Find<TEdit>("TotalRows")->SetText(std::to_string(w.rows).c_str());
  this->template Find<TEdit>("TotalColumns")->SetText(std::to_string(w.columns).c_str());
}

// Takes the boxes, shows them again and refreshes both lines of counts. A refused box ends it
// early and leaves the old counts on screen.
template <class I>
void TClipDemDialog<I>::UpdateClick() {
  if (!GetClipData()) return;
  // Shown again because the correction may have changed what was typed.
  ShowClipData();
  const TClipWindow w = Window();
  Show_Counts(this, w.rows, w.columns, "Points1", "Edges1", "Faces1");
  // Both ends belong to the clip, hence the + 1: rows 11 to 20 are 10 rows. Widening to 64 bits
  // before the subtraction keeps the sum from overflowing an int.
  Show_Counts(this, int64_t(*w.toRow) - *w.fromRow + 1, int64_t(*w.toColumn) - *w.fromColumn + 1, "Points2", "Edges2",
              "Faces2");
}

template <class I>
void TClipDemDialog<I>::SetClipToFullSizeClick() {
  const TClipWindow w = Window();
  *w.fromRow = *w.fromColumn = 1;
  *w.toRow = Clamp_Total(w.rows);
  *w.toColumn = Clamp_Total(w.columns);
  // The boxes must be filled before UpdateClick, which reads them back; otherwise the old text
  // would overwrite the full-size window just stored.
  ShowClipData();
  UpdateClick();
}

// Knows the controls of the shared section and gives -1 for any other window. A dialog with
// further controls looks through those first and then falls back on this, as the binary one does.
template <class I>
int TClipDemDialog<I>::ContextSensitiveHelp(int message, HWND window) {
  int topic = -1;
  for (const char* box : {"FromRow", "ToRow", "FromColumn", "ToColumn", "TotalRows", "TotalColumns"})
    if (this->template Find<TWinControl>(box)->Handle() == window) topic = clipTopic;
  if (this->template Find<TWinControl>("ReadBuffer")->Handle() == window) topic = bufferTopic;
  if (message == WM_LBUTTONUP && topic > 0 && !vexa->customiseMode) DoContextSensitiveHelp(topic);
  return topic;
}

// Works in help mode alone. The call at the end is the dialog's own version, so its buttons return
// to their stored state after the help.
template <class I>
void TClipDemDialog<I>::DoContextSensitiveHelp(int topic) {
  if (!vexa->helpMode) return;
  vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
  Set_All_Radio_Buttons();
}

// Image buttons and text buttons follow two separate look settings; a button is flat when its
// setting for edges is off.
template <class I>
void TClipDemDialog<I>::SetButtonLook() {
  for (const char* b : {"OK", "Cancel", "Help", "ContextHelp"})
    this->template Find<TSpeedButton>(b)->SetFlat(!vexa->set.look.imageButtonEdges);
  for (const char* b : {"Update", "SetClipToFullSize"}) this->template Find<TSpeedButton>(b)->SetFlat(!vexa->set.look.textButtonEdges);
}

// ---- binary grid ------------------------------------------------------------------------------

TBinaryDemDialog::TBinaryDemDialog(TComponent* owner) : TClipDemDialog<IBinaryDemDialog>(owner) {
  // MasterPanel and the layout controls come first, then the shared section, then the handlers,
  // and Form_Setup last, because setting up checks buttons whose handlers must already be in
  // place.
  TVexaBase* v = vexa;
  SetName("BinaryDemDialog");
  SetCaption("Binary File To DEM (Landscape \\ Terrain)");
  SetBorderIcons(0);
  SetBounds(0, 0, 460, 560);
  BuildControls(this, {
      {ckPanel, "MasterPanel", "", "", "", 0, 0, 460, 560},
      {ckGroupBox, "OrderGroup", "Byte Order", "", "MasterPanel", 8, 8, 140, 62},
      {ckRadioButton, "Bin_Intel", "Intel", "", "OrderGroup", 10, 18, 120, 17},
      {ckRadioButton, "Bin_Motorola", "Motorola", "", "OrderGroup", 10, 40, 120, 17},
      {ckGroupBox, "VariableGroup", "Variable", "", "MasterPanel", 156, 8, 140, 62},
      {ckRadioButton, "Bin_Integer16", "Integer (2 bytes)", "", "VariableGroup", 10, 18, 125, 17},
      {ckRadioButton, "Bin_Float", "Float (4 bytes)", "", "VariableGroup", 10, 40, 125, 17},
      {ckGroupBox, "StartGroup", "Start At", "", "MasterPanel", 304, 8, 148, 62},
      {ckRadioButton, "Bin_SWCorner", "SW Corner", "", "StartGroup", 10, 18, 120, 17},
      {ckRadioButton, "Bin_NWCorner", "NW Corner", "", "StartGroup", 10, 40, 120, 17},
      {ckGroupBox, "StoredGroup", "Stored By", "", "MasterPanel", 8, 76, 140, 62},
      {ckRadioButton, "Bin_Row", "Row", "", "StoredGroup", 10, 18, 120, 17},
      {ckRadioButton, "Bin_Column", "Column", "", "StoredGroup", 10, 40, 120, 17},
      {ckLabel, "FileSizeLabel", "File Size", "", "MasterPanel", 160, 80, 90, 16},
      {ckEdit, "FileSize", "", "", "MasterPanel", 256, 76, 120, 21},
      {ckLabel, "BytesToSkipLabel", "Bytes to Skip", "", "MasterPanel", 160, 106, 90, 16},
      {ckEdit, "BytesToSkip", "", "", "MasterPanel", 256, 102, 120, 21},
      {ckLabel, "ColumnsLabel", "Columns", "", "MasterPanel", 16, 150, 60, 16},
      {ckEdit, "Columns", "", "", "MasterPanel", 80, 146, 90, 21},
      {ckLabel, "RowsLabel", "Rows", "", "MasterPanel", 180, 150, 40, 16},
      {ckEdit, "Rows", "", "", "MasterPanel", 224, 146, 90, 21},
      {ckSpeedButton, "CalculateRows", "Calculate Rows", "", "MasterPanel", 322, 144, 120, 25},
      {ckGroupBox, "SampleGroup", "Sample Distance", "", "MasterPanel", 8, 176, 444, 52},
      {ckLabel, "XSpacingLabel", "X Spacing", "", "SampleGroup", 10, 22, 70, 16},
      {ckEdit, "XSpacing", "", "", "SampleGroup", 80, 18, 110, 21},
      {ckLabel, "YSpacingLabel", "Y Spacing", "", "SampleGroup", 220, 22, 70, 16},
      {ckEdit, "YSpacing", "", "", "SampleGroup", 290, 18, 110, 21},
      {ckCheckBox, "UseNoData", "Use NoData", "", "MasterPanel", 16, 238, 110, 17},
      {ckEdit, "NoDataValue", "", "", "MasterPanel", 130, 236, 100, 21},
      {ckCheckBox, "ReadClip", "Read Clip", "", "MasterPanel", 250, 238, 110, 17},
  });
  Build_Clip_Controls(264, 460, "");
  clipTopic = 918, updateTopic = 916, bufferTopic = 914;
  // The read-buffer check box writes through this pointer, so it must stay valid for as long as
  // the form can be clicked.
  readBuffer = &rwdem->binReadBuffer;
  for (const char* shown : {"FileSize", "Rows"}) Find<TEdit>(shown)->SetReadOnly(true);
  // Ties a button to one value of a setting. The pointer and the optional follow-up are captured
  // by value, as the handler outlives this call.
  auto radio = [this, v](const char* name, int* setting, int value, const std::function<void()>& after = {}) {
    Find<TRadioButton>(name)->OnClick = [v, setting, value, after](TObject*) {
      if (v->helpMode) return;
      *setting = value;
      // Most buttons pass no follow-up, and calling an empty std::function would throw.
      if (after) after();
    };
  };
  radio("Bin_Intel", &rwdem->binMotorola, 0);
  radio("Bin_Motorola", &rwdem->binMotorola, 1);
  // A new sample size makes a new square guess of the columns.
  radio("Bin_Integer16", &rwdem->binFloat, 0, [this] { GuessColumns(), DoCalculation(); });
  // The guess must run before the calculation, which takes its column count from the box that the
  // guess fills.
  radio("Bin_Float", &rwdem->binFloat, 1, [this] { GuessColumns(), DoCalculation(); });
  radio("Bin_SWCorner", &rwdem->binNWCorner, 0);
  radio("Bin_NWCorner", &rwdem->binNWCorner, 1);
  radio("Bin_Row", &rwdem->binByColumn, 0);
  radio("Bin_Column", &rwdem->binByColumn, 1);
  // The same pattern for check boxes: 1 or 0 goes to the setting, except in help mode.
  auto box = [this, v](const char* name, int* setting) {
    TCheckBox* b = Find<TCheckBox>(name);
    b->OnClick = [v, b, setting](TObject*) {
      if (!v->helpMode) *setting = b->Checked() ? 1 : 0;
    };
  };
  box("UseNoData", &rwdem->binUseNoData);
  box("ReadClip", &rwdem->binReadClip);
  // The counts are refreshed only after the calculation has accepted its boxes, since the clip is
  // corrected against the new row total.
  Find<TSpeedButton>("CalculateRows")->OnClick = [this, v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicClipDemRows, [this] { Set_All_Radio_Buttons(); }) && DoCalculation()) UpdateClick();
  };
  Find<TSpeedButton>("OK")->OnClick = [this, v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicOk)) OKClick();
  };
  // Replaces the Help handler set by the shared section, so outside help mode the button opens
  // this dialog's own page.
  Find<TSpeedButton>("Help")->OnClick = [v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicHelp)) v->Ui().MainForm_DoHelpContext(683);
  };
  Number_Box(this, "BytesToSkip", "the bytes to skip", Whole_At_Least(0));
  Number_Box(this, "Columns", "Columns", Whole_At_Least(2));
  Number_Box(this, "XSpacing", "the X spacing", Number_Above(0));
  Number_Box(this, "YSpacing", "the Y spacing", Number_Above(0));
  // Any number is allowed, not just whole ones, because the samples may be floats.
  Number_Box(this, "NoDataValue", "the NoData value", Any_Number());
  Form_Setup();
}

// Looks for the window among the binary layout's own controls, then leaves the rest to the shared
// section.
int TBinaryDemDialog::ContextSensitiveHelp(int message, HWND window) {
  static const struct {
    const char* names;
    int topic;
  } kTopics[] = {{"Bin_Intel Bin_Motorola", 910},     {"Bin_Integer16 Bin_Float", 1230},
                 {"Bin_SWCorner Bin_NWCorner", 920}, {"Bin_Row Bin_Column", 1232},
                 {"FileSize", 911},                  {"BytesToSkip", 912},
                 {"Rows Columns", 913},              {"XSpacing YSpacing", 915},
                 {"ReadClip", 917},                  {"UseNoData NoDataValue", 919}};
  for (const auto& row : kTopics) {
    // A row can name several controls, separated by spaces. The added space at the end gives the
    // last name a terminator too, so find does not run off the string. For " Rows Columns " the
    // names start at 1 and 6, and the next start, 14, equals the length and ends the loop.
    const std::string names = std::string(" ") + row.names + " ";
    size_t at = 1;
    while (at < names.size()) {
      const size_t end = names.find(' ', at);
      if (Find<TWinControl>(names.substr(at, end - at).c_str())->Handle() == window) {
        if (message == WM_LBUTTONUP && !vexa->customiseMode) DoContextSensitiveHelp(row.topic);
        return row.topic;
      }
      at = end + 1;
    }
  }
  return TClipDemDialog<IBinaryDemDialog>::ContextSensitiveHelp(message, window);
}

// The four ends are addresses inside rwdem, so a correction made through the window lands directly
// in the binary clip settings.
TClipWindow TBinaryDemDialog::Window() {
  TRwdem& d = *rwdem;
  return {&d.binClipFromRow, &d.binClipToRow, &d.binClipFromColumn, &d.binClipToColumn, d.binRows, d.binColumns};
}

// Treats the file as a square grid without a header. A file of 2884802 bytes with 2-byte samples
// has 1442401 values, whose root gives 1201 columns; an empty file gives 2.
void TBinaryDemDialog::GuessColumns() {
  const int64_t s = rwdem->binFloat ? 4 : 2;
  // At least the two columns a grid needs, which the box asks for.
  rwdem->binColumns = int(std::clamp<int64_t>(int64_t(std::sqrt(double(vexa->inputFileSize / s))), 2, INT32_MAX));
  // The box must be filled as well as the setting, because DoCalculation reads the box and stores
  // what it finds there.
  Find<TEdit>("Columns")->SetText(std::to_string(rwdem->binColumns).c_str());
}

// Works out the rows from the file size, the skipped bytes, the columns and the sample size. A
// refused box gives false before a setting is touched. The division relies on the minimum of 2 set
// for the Columns box to keep it from dividing by zero.
bool TBinaryDemDialog::DoCalculation() {
  TRwdem& d = *rwdem;
  TTypedBoxes typed(this);
  const int skip = typed.Whole("BytesToSkip"), columns = typed.Whole("Columns");
  // The dialog's own setting up works the rows out quietly.
  if (typed.Refused(!settingUp_)) return false;
  d.binSkipBytes = skip;
  d.binColumns = columns;
  // A skip past the file leaves no rows.
  const int64_t left = std::max<int64_t>(0, vexa->inputFileSize - d.binSkipBytes);
  // A partial last row is dropped. With 2000100 bytes, 100 skipped, and 500 columns of 4-byte
  // floats, 2000000 / 2000 gives 1000 rows. The bytes in a row are multiplied in 64 bits, so a
  // huge column count does not overflow.
  d.binRows = int(std::min<int64_t>(left / ((d.binFloat ? 4 : 2) * int64_t(d.binColumns)), INT32_MAX));
  Find<TEdit>("Rows")->SetText(Thousands(d.binRows).c_str());
  return true;
}

// Fills the form in an order that matters: layout first, then the row count, then the clip window,
// then the mesh counts. These steps depend on the ones before, partly through the text in the
// boxes.
void TBinaryDemDialog::Form_Setup() {
  TVexaBase* v = vexa;
  TRwdem& d = *rwdem;
  char caption[400];
  my_sprintf(caption, sizeof caption, "Binary File To DEM (Landscape \\ Terrain) - [%s]", v->inputFileName);
  SetCaption(caption);
  // A header beside the file gives the layout; otherwise a square grid is guessed.
  const bool header = d.Take_Binary_Header(v->inputFileSize);
  // Kept aside because checking the buttons below can run GuessColumns and DoCalculation, which
  // overwrite the stored columns.
  const int skip = d.binSkipBytes, columns = d.binColumns;
  settingUp_ = true;
  // Filled before the buttons are checked, since their click handlers may already read this box.
  Find<TEdit>("BytesToSkip")->SetText(std::to_string(skip).c_str());
  // Checking a sample size's button runs its click, which guesses the
  // columns: done before the header's columns are shown, not after.
  Set_All_Radio_Buttons();
  if (header) {
    // Puts back the header's values after the handlers have run, in the settings and then in the
    // boxes.
    d.binSkipBytes = skip, d.binColumns = columns;
    Find<TEdit>("BytesToSkip")->SetText(std::to_string(d.binSkipBytes).c_str());
    Find<TEdit>("Columns")->SetText(std::to_string(d.binColumns).c_str());
  } else {
    // Without a header nothing is skipped, and a skip left from an earlier file is dropped.
    d.binSkipBytes = 0;
    Find<TEdit>("BytesToSkip")->SetText("0");
    GuessColumns();
  }
  // Reads the boxes just filled and sets binRows, which the clip window needs next.
  DoCalculation();
  settingUp_ = false;
  Open_Window(&d.binClipFromRow, &d.binClipToRow, d.binRows);
  Open_Window(&d.binClipFromColumn, &d.binClipToColumn, d.binColumns);
  Find<TEdit>("FileSize")->SetText(Thousands(v->inputFileSize).c_str());
  ShowClipData();
  char noData[40];
  // Nine significant digits are enough to bring a 4-byte float back exactly, while a whole value
  // such as -9999 still shows without decimals.
  my_sprintf(noData, sizeof noData, "%.9g", d.binNoDataValue);
  Find<TEdit>("NoDataValue")->SetText(noData);
  Find<TEdit>("XSpacing")->SetText(v->FormatShowFloat(v->set.look.dropZerosDisplay, 2, d.binXSpacing).c_str());
  Find<TEdit>("YSpacing")->SetText(v->FormatShowFloat(v->set.look.dropZerosDisplay, 2, d.binYSpacing).c_str());
  // Reads the clip boxes back, so it has to follow ShowClipData.
  UpdateClick();
  if (v->dialogFont) Font()->SetName(v->dialogFont->name);
  SetButtonLook();
  Find<TSpeedButton>("CalculateRows")->SetFlat(!v->set.look.textButtonEdges);
}

// Shows the stored choices. Checking the sample-size button can also run its handler and guess new
// columns, which is why Form_Setup restores a header's columns afterwards.
void TBinaryDemDialog::Set_All_Radio_Buttons() {
  const TRwdem& d = *rwdem;
  Find<TRadioButton>(d.binMotorola ? "Bin_Motorola" : "Bin_Intel")->SetChecked(true);
  Find<TRadioButton>(d.binFloat ? "Bin_Float" : "Bin_Integer16")->SetChecked(true);
  Find<TRadioButton>(d.binNWCorner ? "Bin_NWCorner" : "Bin_SWCorner")->SetChecked(true);
  Find<TRadioButton>(d.binByColumn ? "Bin_Column" : "Bin_Row")->SetChecked(true);
  Find<TCheckBox>("UseNoData")->SetChecked(d.binUseNoData != 0);
  Find<TCheckBox>("ReadClip")->SetChecked(d.binReadClip != 0);
  Find<TCheckBox>("ReadBuffer")->SetChecked(d.binReadBuffer != 0);
}

// The calculation goes before the clip, because the clip is corrected against the row and column
// totals it yields. The last three boxes are read together and stored when none was refused; a
// refusal at any stage keeps the form open.
void TBinaryDemDialog::OKClick() {
  TRwdem& d = *rwdem;
  if (!DoCalculation() || !GetClipData()) return;
  TTypedBoxes typed(this);
  const double noData = typed.Number("NoDataValue"), x = typed.Number("XSpacing"), y = typed.Number("YSpacing");
  if (typed.Refused()) return;
  d.binNoDataValue = noData;
  d.binXSpacing = x;
  d.binYSpacing = y;
  SetModalResult(mrOk);
}

// ---- GTOPO30 / SRTM30 -------------------------------------------------------------------------

TGtopo30Dialog::TGtopo30Dialog(TComponent* owner) : TClipDemDialog<IGtopo30Dialog>(owner) {
  TVexaBase* v = vexa;
  SetName("Gtopo30Dialog");
  SetCaption("GTOPO30 / SRTM30 DEM");
  SetBorderIcons(0);
  SetBounds(0, 0, 400, 300);
  BuildControls(this, {
      {ckPanel, "MasterPanel", "", "", "", 0, 0, 400, 300},
      {ckPanel, "FileName", "", "", "MasterPanel", 8, 8, 384, 24},
  });
  // The section starts at 36, just under the file name panel, and ends at 290 of the form's 300
  // pixels.
  Build_Clip_Controls(36, 400, "");
  clipTopic = 1223, updateTopic = 1222, bufferTopic = 1225;
  readBuffer = &rwdem->gtopoReadBuffer;
  Find<TSpeedButton>("SetClipToFullSize")->SetCaption("Set Clip To Full Size");
  // The clip is the sole typed input here; if it is refused, the form stays open.
  Find<TSpeedButton>("OK")->OnClick = [this, v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicOk) && GetClipData()) SetModalResult(mrOk);
  };
  Find<TSpeedButton>("Help")->Hide();
  Form_Setup();
}

// Points the shared section at the GTOPO30 settings, separate from those of the binary dialog.
TClipWindow TGtopo30Dialog::Window() {
  TRwdem& d = *rwdem;
  return {&d.gtopoClipFromRow, &d.gtopoClipToRow, &d.gtopoClipFromColumn, &d.gtopoClipToColumn, d.gtopoRows,
          d.gtopoColumns};
}

// The derivation comes first, as it takes the file size and the window is opened against the row
// and column totals.
void TGtopo30Dialog::Form_Setup() {
  TVexaBase* v = vexa;
  TRwdem& d = *rwdem;
  d.Derive_Gtopo30_Settings(v->inputFileSize);
  Open_Window(&d.gtopoClipFromRow, &d.gtopoClipToRow, d.gtopoRows);
  Open_Window(&d.gtopoClipFromColumn, &d.gtopoClipToColumn, d.gtopoColumns);
  Find<TPanel>("FileName")->SetCaption(v->inputFileName);
  Find<TCheckBox>("ReadBuffer")->SetChecked(d.gtopoReadBuffer != 0);
  // The boxes are filled here so that UpdateClick has the current window to read.
  ShowClipData();
  UpdateClick();
  if (v->dialogFont) Font()->SetName(v->dialogFont->name);
  SetButtonLook();
}

// ---- MICRODEM ---------------------------------------------------------------------------------

TMicrodemDialog::TMicrodemDialog(TComponent* owner) : TClipDemDialog<IMicrodemDialog>(owner) {
  TVexaBase* v = vexa;
  SetName("MicrodemDialog");
  SetCaption("MICRODEM DEM");
  SetBorderIcons(0);
  SetBounds(0, 0, 400, 270);
  // One panel is all this dialog adds; it must exist before the shared section is built, which
  // uses it as parent.
  BuildControls(this, {{ckPanel, "MasterPanel", "", "", "", 0, 0, 400, 270}});
  Build_Clip_Controls(8, 400, "");
  clipTopic = 1218, updateTopic = 1219, bufferTopic = 1220;
  readBuffer = &rwdem->microdemReadBuffer;
  Find<TSpeedButton>("OK")->OnClick = [this, v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicOk) && GetClipData()) SetModalResult(mrOk);
  };
  // Only OK ends this dialog.
  Find<TSpeedButton>("Cancel")->Hide();
  Find<TSpeedButton>("Help")->Hide();
  TPanel* buttons = Find<TPanel>("OkPanel");
  // Narrowed from 384 to 344 pixels, which still holds the context-help button, whose right edge
  // is at 278.
  buttons->SetWidth(buttons->Width() - 40);
  Form_Setup();
}

TClipWindow TMicrodemDialog::Window() {
  TRwdem& d = *rwdem;
  return {&d.microdemClipFromRow, &d.microdemClipToRow, &d.microdemClipFromColumn, &d.microdemClipToColumn,
          d.microdemRows, d.microdemColumns};
}

// Unlike the other two dialogs, this one does not pass the window through Open_Window; it shows
// the ends as they stand in rwdem after the derivation.
void TMicrodemDialog::Form_Setup() {
  TVexaBase* v = vexa;
  rwdem->Derive_Microdem_Settings();
  Find<TCheckBox>("ReadBuffer")->SetChecked(rwdem->microdemReadBuffer != 0);
  ShowClipData();
  UpdateClick();
  if (v->dialogFont) Font()->SetName(v->dialogFont->name);
  SetButtonLook();
}

// The template's bodies are in this source file, so these lines generate them for the three
// dialogs. Another dialog built on the template needs its own line here if its code is used from
// elsewhere.
template class TClipDemDialog<IBinaryDemDialog>;
template class TClipDemDialog<IGtopo30Dialog>;
template class TClipDemDialog<IMicrodemDialog>;
