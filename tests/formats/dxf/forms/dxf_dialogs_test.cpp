// The DXF output, header and arc-segment dialogs without a display: what
// each shows on opening, what each button stores and when, and that clicks
// in context-help mode change nothing.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "app/prefs_part.h"
#include "app/vexabase.h"
#include "formats/dxf/dxf_settings.h"
#include "formats/dxf/forms/dxf2dxf_dialog.h"
#include "formats/dxf/forms/dxfheader_dialog.h"
#include "formats/dxf/forms/dxfout_dialog.h"
#include "formats/dxf/forms/dxfsegments_dialog.h"
#include "formats/dxf/rwdxf.h"
#include "formats/kit/output_settings.h"
#include "platform/vcl/simulate.h"
#include "support/dialog_test.h"
#include "support/form_clicks.h"
#include "ui/form_registry.h"

namespace {
using DxfDialogs = DialogTest;

// ---- DXF Output --------------------------------------------------------------------------

TEST_F(DxfDialogs, OutputOpensOnTheSettingsAndOkAtOnceChangesNothing) {
  TDxfOutDialog d(nullptr);
  d.Show();
  EXPECT_EQ(Text(d, "Precision"), "6");
  EXPECT_EQ(Text(d, "PrimaryFont"), "txt");
  EXPECT_EQ(Text(d, "BigFont"), "");
  for (const char* box : {"Shape", "Text", "Attdef", "Attrib", "Dimension"})
    EXPECT_TRUE(d.Find<TCheckBox>(box)->Checked()) << box;
  EXPECT_FALSE(d.Find<TCheckBox>("Replace")->Checked());
  for (const char* on : {"Output3DFace", "OutputTBE", "OutputCRLF"}) EXPECT_TRUE(d.Find<TRadioButton>(on)->Checked()) << on;
  EXPECT_EQ(d.Find<TRadioButton>("OutputLF")->Caption().str(),
            "Line Feed                                          (Amiga)");
  // OK stores what the controls show, so pressing it on an untouched dialog must give back the
  // values it opened with.
  Click(d, "OK");
  EXPECT_EQ(d.ModalResult(), mrOk);
  EXPECT_EQ(core->set.out.vertOutPrecision, 6);
  // 31 has the five lowest bits set, one for each of the five ticked boxes above.
  EXPECT_EQ(core->set.dxf.dxfEntityKinds, 31);
  EXPECT_EQ(core->set.out.dxfFaceEntity, 1);
  EXPECT_EQ(core->set.dxf.dxfSections, 1);
  EXPECT_EQ(core->set.dxf.dxfLineEnd, 0);
  EXPECT_STREQ(core->dxfPrimaryFont, "txt");
}

TEST_F(DxfDialogs, OutputDecimalsPastTheLabelsRangeAreNamedNotClamped) {
  // Each pair is the typed text and the precision expected afterwards. 4 is the starting value, so
  // it marks a refusal: no number, an empty box, a number too big for an int, 20 above the limit
  // of 15, and -3 below 0. Both ends of the range, 0 and 15, are accepted.
  const std::pair<const char*, int> cases[] = {{"abc", 4}, {"", 4}, {"99999999999", 4}, {"20", 4},
                                               {"-3", 4},  {"0", 0},  {"9", 9},           {"15", 15}};
  for (auto [typed, stored] : cases) {
    // The start value 4 is none of the accepted inputs, so a stored 0, 9 or 15 must come from the
    // box.
    core->set.out.vertOutPrecision = 4;
    ui.messages.clear();
    TDxfOutDialog d(nullptr);
    d.Show();
    d.Find<TEdit>("Precision")->SetText(typed);
    // The text is set from code, so the box is also marked as modified, as it would be after a
    // user typed in it.
    d.Find<TEdit>("Precision")->SetModified(true);
    Click(d, "OK");
    EXPECT_EQ(core->set.out.vertOutPrecision, stored) << '"' << typed << '"';
    // Exactly one of two things may happen: the dialog closes with OK and no message, or it names
    // the value and stays open.
    EXPECT_EQ(d.ModalResult() == mrOk, ui.messages.empty()) << '"' << typed << '"';
    if (!ui.messages.empty())
      EXPECT_EQ(ui.messages[0].text.rfind("The value for the vertex precision", 0), 0u) << ui.messages[0].text;
  }
}

TEST_F(DxfDialogs, OutputFontNamesTooLongAreDropped) {
  TDxfOutDialog d(nullptr);
  d.Show();
  // These two lengths sit on either side of the limit: 80 characters are refused and the old font
  // "txt" stays, while 79 are stored whole. One refused name does not stop the other from being
  // stored.
  d.Find<TEdit>("PrimaryFont")->SetText(std::string(80, 'a').c_str());
  d.Find<TEdit>("BigFont")->SetText(std::string(79, 'b').c_str());
  Click(d, "OK");
  EXPECT_STREQ(core->dxfPrimaryFont, "txt");
  EXPECT_EQ(std::string(core->dxfBigFont), std::string(79, 'b'));
}

TEST_F(DxfDialogs, OutputChoicesStoreAtOnceButNotInHelpMode) {
  TDxfOutDialog d(nullptr);
  d.Show();
  Click(d, "Shape");
  // Shape is bit 1 of the entity kinds, so one click takes 31 to 30 and a second brings it back,
  // both before OK is pressed.
  EXPECT_EQ(core->set.dxf.dxfEntityKinds, 30);
  Click(d, "Shape");
  EXPECT_EQ(core->set.dxf.dxfEntityKinds, 31);
  Click(d, "Attrib");
  // Attrib is bit 8 and is left off, so the kinds stay at 23 for the help-mode check below.
  EXPECT_EQ(core->set.dxf.dxfEntityKinds, 31 & ~8);
  Click(d, "Replace");
  EXPECT_EQ(core->set.dxf.dxfReplace, 1);
  // Each row names a radio button, the setting it changes and the value expected straight after
  // the click, without OK.
  const std::tuple<const char*, int*, int> choices[] = {
      {"OutputPolyface", &core->set.out.dxfFaceEntity, 0}, {"OutputHTBE", &core->set.dxf.dxfSections, 2},
      {"OutputE", &core->set.dxf.dxfSections, 0},          {"OutputCR", &core->set.dxf.dxfLineEnd, 2},
      {"OutputLF", &core->set.dxf.dxfLineEnd, 1}};
  for (auto [name, setting, value] : choices) {
    Click(d, name);
    EXPECT_EQ(*setting, value) << name;
  }
  // In help mode a box shows its topic and is put back; OK shows its own and stays open.
  HelpMode(true);
  EXPECT_EQ(d.ContextSensitiveHelp(514, d.Find<TWinControl>("Text")), 340);
  Click(d, "Text");
  EXPECT_TRUE(Shown(340));
  EXPECT_TRUE(d.Find<TCheckBox>("Text")->Checked());
  EXPECT_EQ(core->set.dxf.dxfEntityKinds, 31 & ~8);
  Click(d, "Output3DFace");
  // The click on OutputPolyface above stored 0. A help-mode click on the other radio button must
  // leave that value alone.
  EXPECT_EQ(core->set.out.dxfFaceEntity, 0);
  Click(d, "OK");
  EXPECT_TRUE(Shown(731));
  EXPECT_EQ(d.ModalResult(), mrNone);
  const std::pair<const char*, int> topics[] = {{"Precision", 344},  {"BigFont", 342}, {"OutputTBE", 345},
                                                {"OutputCRLF", 343}, {"Output3DFace", 341}, {"MasterPanel", -1}};
  // The master panel has no topic of its own, which is reported as -1.
  for (auto [name, topic] : topics) EXPECT_EQ(d.ContextSensitiveHelp(512, d.Find<TWinControl>(name)), topic) << name;
}

// It used to refuse every close until OK: Escape and the close box left the
// user no way out. Closing now takes nothing.
TEST_F(DxfDialogs, OutputClosesWithoutTakingTheValues) {
  TDxfOutDialog d(nullptr);
  const int precision = core->set.out.vertOutPrecision;
  d.Find<TEdit>("Precision")->SetText("3");
  d.Show();
  d.Close();
  EXPECT_FALSE(d.Visible());
  EXPECT_EQ(core->set.out.vertOutPrecision, precision);
}

// ---- DXF Header --------------------------------------------------------------------------

struct HeaderDialogTest : DxfDialogs {
  TRwdxf& dxf() { return *rwdxf; }
  int Index(const char* name) {
    // Row 0 is skipped, as the dialog's pages also start at row 1. Entries without a name are
    // passed over before strcmp, which cannot take a null pointer. A name that is not found gives
    // -1, so callers check the result before using it.
    for (int i = 1; i < kDxfHeaderRows; ++i)
      if (dxf().headerNames[i] && !std::strcmp(dxf().headerNames[i], name)) return i;
    return -1;
  }
  void Page(TDxfHeaderDialog& d, int first) {
    // The dialog keeps its place in the current model's selectTop and selectBottom, and a page is
    // always ten rows, last row included. The first caption shows that the boxes were refilled and
    // not just the numbers changed.
    EXPECT_EQ(core->currentModel->selectTop, first);
    EXPECT_EQ(core->currentModel->selectBottom, first + 9);
    EXPECT_STREQ(d.Find<TCheckBox>("Check1")->Caption().c_str(), dxf().headerNames[first]);
  }
};

TEST_F(HeaderDialogTest, FirstPageShowsEachVariableInTheColumnsOfItsKind) {
  TDxfHeaderDialog d(nullptr);
  d.Show();
  Page(d, 1);
  EXPECT_STREQ(d.Find<TCheckBox>("Check1")->Caption().c_str(), "$ACADMAINTVER");
  EXPECT_STREQ(d.Find<TCheckBox>("Check2")->Caption().c_str(), "$ACADVER");
  EXPECT_STREQ(d.Find<TCheckBox>("Check3")->Caption().c_str(), "$ANGBASE");
  // Rows 1 (integer), 2 (text), 3 (real): which of the five columns show.
  const std::pair<int, const char*> rows[] = {{0, "00001"}, {1, "10000"}, {2, "01000"}};
  // Each row owns five edit boxes, numbered on from row to row: box 5 * row + column + 1. Row 0
  // shows its integer in Edit5, row 1 its text in Edit6, and row 2 its real in Edit12.
  for (auto [row, shown] : rows)
    for (int c = 0; c < 5; ++c)
      EXPECT_EQ(d.Find<TEdit>(("Edit" + std::to_string(5 * row + c + 1)).c_str())->Visible(), shown[c] == '1')
          << row << ' ' << c;
  EXPECT_FALSE(d.Find<TControl>("Backward")->Visible());
  EXPECT_TRUE(d.Find<TControl>("Forward")->Visible());
}

TEST_F(HeaderDialogTest, PagesRunToAnOverlappingLastPageAndBack) {
  TDxfHeaderDialog d(nullptr);
  d.Show();
  // Pages advance by ten rows: 22 clicks lead from row 1 to 221. The 23rd would start at 231 but
  // is pulled back to 228, so that the last page is still full and ends at row 237.
  for (int k = 0; k < 23; ++k) Click(d, "Forward");
  Page(d, 228);
  EXPECT_FALSE(d.Find<TControl>("Forward")->Visible());
  // Going back subtracts ten from where the page stands, not from the round positions used on the
  // way forward: 228 gives 218, and 21 more clicks give 8.
  Click(d, "Backward");
  Page(d, 218);
  for (int k = 0; k < 21; ++k) Click(d, "Backward");
  Page(d, 8);
  // From row 8 a full step back would pass the beginning, so the page stops at row 1.
  Click(d, "Backward");
  Page(d, 1);
  EXPECT_FALSE(d.Find<TControl>("Backward")->Visible());
}

TEST_F(HeaderDialogTest, OkStoresTicksAndValuesCancelDropsThem) {
  // The first row is edited through the dialog, while the last lies on a page that is never opened
  // and must come through both OK and Cancel unchanged.
  const int first = Index("$ACADMAINTVER"), last = kDxfHeaderRows - 1;
  ASSERT_EQ(first, 1);
  tag_DXF_HEADER_ATTRIBUTE value{};
  // The same edits are made twice, ended by Cancel and then by OK, with the stored values set
  // afresh each time.
  for (bool ok : {false, true}) {
    value.value = 7;
    dxf().Set_DXF_Header_Value(&dxf().header, first, &value);
    // A real of 17 digits on a page never shown must come back exactly.
    value = {};
    value.real = 0.12345678901234567;
    value.value = 0;
    dxf().Set_DXF_Header_Value(&dxf().header, last, &value);
    // The first row starts without a tick, so the click on Check1 turns it on. The last row starts
    // ticked and has to stay so.
    dxf().headerSelect[first] = 0;
    dxf().headerSelect[last] = 1;
    TDxfHeaderDialog d(nullptr);
    d.Show();
    Click(d, "Check1");
    // The integer column of row 1: text was stored as 0 without a word.
    d.Find<TEdit>("Edit5")->SetText("abc");
    d.Find<TEdit>("Edit5")->SetModified(true);
    ui.messages.clear();
    // Leaving a page checks its boxes, so the bad text must be reported here and not at OK.
    Click(d, "Forward");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text.rfind("The value for $ACADMAINTVER (\"abc\") is not one number", 0), 0u)
        << ui.messages[0].text;
    d.Find<TEdit>("Edit5")->SetText("0");
    // With a proper number the page turns. OK or Cancel is then pressed from the second page, so
    // the edits of the first must have been kept while it was out of sight.
    Click(d, "Forward");
    Click(d, ok ? "OK" : "Cancel");
    EXPECT_EQ(d.ModalResult(), ok ? mrOk : mrCancel);
    dxf().Get_DXF_Header_Value(&dxf().header, first, &value);
    EXPECT_EQ(dxf().headerSelect[first], ok ? 1 : 0);
    // The typed 0 differs from the stored 7, which tells a taken value from a dropped one.
    EXPECT_EQ(value.value, ok ? 0 : 7);
    dxf().Get_DXF_Header_Value(&dxf().header, last, &value);
    EXPECT_EQ(dxf().headerSelect[last], 1);
    // The exact comparison makes sense only for a variable held as a real, so the kind of the last
    // row is asked first.
    if (Dxf_Header_Kind(dxf().headerCodes[last]) == DxfHeaderKind::Real) {
      EXPECT_EQ(value.real, 0.12345678901234567);
    }
  }
}

TEST_F(HeaderDialogTest, PointsShowTwoOrThreeColumns) {
  // Column 1 is for text and column 5 for integers; points use the columns between them, two for
  // $LIMMIN and three for $EXTMIN.
  for (auto [name, columns] : {std::pair{"$LIMMIN", "01100"}, std::pair{"$EXTMIN", "01110"}}) {
    const int index = Index(name);
    ASSERT_GT(index, 0) << name;
    TDxfHeaderDialog d(nullptr);
    d.Show();
    // Pages are turned until the row is in view. The bound of 30 clicks ends the loop even if
    // Forward stops working.
    for (int k = 0; k < 30 && core->currentModel->selectBottom < index; ++k) Click(d, "Forward");
    // The row's place on the page counts from 0. A variable at index 25 on the page 21 to 30 would
    // have place 4 and the boxes Edit21 to Edit25.
    const int r = index - core->currentModel->selectTop;
    for (int c = 0; c < 5; ++c)
      EXPECT_EQ(d.Find<TEdit>(("Edit" + std::to_string(5 * r + c + 1)).c_str())->Visible(), columns[c] == '1')
          << name << ' ' << c;
  }
}

TEST_F(HeaderDialogTest, ResetUndoesHandTicksButKeepsCheck) {
  TDxfHeaderDialog d(nullptr);
  d.Show();
  // Check ticks the whole page, and Reset afterwards keeps those ticks, so Check also changes the
  // state that Reset returns to. Clear does the same with empty boxes.
  Click(d, "Check");
  Click(d, "Reset");
  for (int r = 1; r <= 10; ++r) EXPECT_TRUE(d.Find<TCheckBox>(("Check" + std::to_string(r)).c_str())->Checked());
  Click(d, "Clear");
  Click(d, "Check3");
  // A typed value is undone by Reset as well: Edit5 goes from 42 back to the stored 0.
  d.Find<TEdit>("Edit5")->SetText("42");
  Click(d, "Reset");
  EXPECT_FALSE(d.Find<TCheckBox>("Check3")->Checked());
  EXPECT_EQ(Text(d, "Edit5"), "0");
  // Help mode: a box keeps its mark, buttons show their topics.
  HelpMode(true);
  Click(d, "Check2");
  // Clear left this box empty, so a help-mode click that really toggled it would show here as a
  // tick.
  EXPECT_FALSE(d.Find<TCheckBox>("Check2")->Checked());
  EXPECT_EQ(d.ContextSensitiveHelp(514, d.Find<TWinControl>("Edit7")), 1712);
  Click(d, "Forward");
  EXPECT_TRUE(Shown(437));
  EXPECT_EQ(core->currentModel->selectTop, 1);
}

// ---- Segments Per Arc --------------------------------------------------------------------

std::string Rows(TDxfSegmentsDialog& d, int table) {
  // Boxes are numbered from 1 to 10 in each table. The first eight are the arc rows, 9 is Spread
  // and 10 is Global.
  std::string s;
  for (int w = 1; w <= 10; ++w) s += (w > 1 ? " " : "") + d.Box(table, w)->Text().str();
  return s;
}

TEST_F(DxfDialogs, SegmentsOpenOnTheTablesAndResetReturnsToThem) {
  TDxfSegmentsDialog d(nullptr);
  d.Show();
  EXPECT_EQ(Rows(d, 1), "4 8 12 16 20 24 28 32 32 24");
  EXPECT_EQ(Rows(d, 2), "8 8 8 8 8 8 8 8 32 8");
  core->arcSegments[0][0] = 1;  // a stored value below 3 shows as stored
  // Reset reads the tables in core again and does not return to the values seen on opening: the
  // typed 77 becomes 12, and the 1 stored after the dialog opened now appears.
  d.Box(1, 3)->SetText("77");
  Click(d, "Reset1");
  EXPECT_EQ(Rows(d, 1), "1 8 12 16 20 24 28 32 32 24");
}

TEST_F(DxfDialogs, SegmentsButtonsEditTheBoxesOnly) {
  int before[2][10];
  // A copy of both tables is taken so that the end of the test can show that none of these buttons
  // stored anything.
  std::memcpy(before, core->arcSegments, sizeof before);
  TDxfSegmentsDialog d(nullptr);
  d.Show();
  // Each row: box text, button, text after.
  const std::tuple<const char*, const char*, const char*> steps[] = {
      {"3", "Down1_4", "3"},          {"1", "Down1_4", "3"},       {"x", "Down1_4", "3"},
      {"x", "Up1_4", "3"},            {"-5", "Up1_4", "-4"},       {"999999", "Up1_4", "1000000"},
      {"2147483647", "Up1_4", "2147483647"}, {"10", "Down2_9", "9"}};
  for (auto [text, button, after] : steps) {
    // In a name such as Down1_4 the third character from the end is the table and the last is the
    // box. This works for boxes with one digit, so Down2_10 could not be added to the list as it
    // stands.
    const bool bevel = button[std::strlen(button) - 3] == '2';
    TEdit* box = d.Box(bevel ? 2 : 1, button[std::strlen(button) - 1] == '9' ? 9 : 4);
    box->SetText(text);
    Click(d, button);
    // Down never goes below 3, and text that is no number becomes 3 with either button. Up adds
    // one even below the minimum, so -5 gives -4, and it stays at the largest int instead of
    // overflowing.
    EXPECT_EQ(box->Text().str(), after) << button << " on " << text;
  }
  d.Box(1, 9)->SetText("20");
  Click(d, "Spread1");
  // Spread shares the full count over eight rows: row k gets 20 * k / 8, rounded down and raised
  // to at least 3. Row 1 is 2.5, so 3; row 3 is 7.5, so 7; row 8 is 20.
  EXPECT_EQ(Rows(d, 1).substr(0, 20), "3 5 7 10 12 15 17 20");
  // A spread or global count that is none is named; the rows stay.
  d.Box(2, 9)->UserTextChanged("zz");
  Click(d, "Spread2");
  EXPECT_EQ(Rows(d, 2), "8 8 8 8 8 8 8 8 zz 8");
  d.Box(2, 10)->UserTextChanged("-2");
  Click(d, "Global2");
  EXPECT_EQ(Rows(d, 2), "8 8 8 8 8 8 8 8 zz -2");
  // There is one message for each refused button press, in the order of the clicks.
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_NE(ui.messages[0].text.find("the bevels' Spread (\"zz\") is not one number"), std::string::npos);
  EXPECT_NE(ui.messages[1].text.find("the bevels' Global (\"-2\") is out of range: type a whole number of 3 or more"),
            std::string::npos);
  EXPECT_EQ(std::memcmp(before, core->arcSegments, sizeof before), 0);
}

// A count typed below 3, or none ("abc", "0", "2,5", "-5"), was stored as 3
// without a word (a circle of 4 points): OK names the box and stays open.
TEST_F(DxfDialogs, SegmentsOkStoresCountsOfThreeOrMoreAndNamesAnyOther) {
  // A marker is put in the reserved field beside the arc settings; OK must leave it as it is,
  // which the last line checks.
  core->Prefs().arcReserved[0][0] = 0x5A;
  TDxfSegmentsDialog d(nullptr);
  d.Show();
  int before[2][10];
  std::memcpy(before, core->arcSegments, sizeof before);
  for (const char* text : {"abc", "0", "2,5", "-5", ""}) {
    d.Box(1, 8)->UserTextChanged(text);
    ui.messages.clear();
    Click(d, "OK");
    EXPECT_EQ(d.ModalResult(), mrNone) << text;
    ASSERT_EQ(ui.messages.size(), 1u) << text;
    EXPECT_NE(ui.messages[0].text.find("the entities' 360 Arc"), std::string::npos) << ui.messages[0].text;
    // One bad box stops the whole store, so the tables keep every old value, including those of
    // boxes with valid counts.
    EXPECT_EQ(std::memcmp(before, core->arcSegments, sizeof before), 0) << text;
  }
  d.Box(1, 8)->UserTextChanged("8");
  d.Box(1, 9)->SetText("8");
  // Spreading 8 gives row k the value k, and the first two are raised to the minimum: 3 3 3 4 5 6
  // 7 8.
  Click(d, "Spread1");
  d.Box(2, 10)->SetText("3");
  // Global copies its 3 into the eight arc rows and leaves the Spread box at 32, as the expected
  // bevel values show.
  Click(d, "Global2");
  Click(d, "OK");
  EXPECT_EQ(d.ModalResult(), mrOk);
  // In the arrays, index 8 holds Spread and index 9 Global, so these two boxes are stored along
  // with the arc rows.
  const int entities[10] = {3, 3, 3, 4, 5, 6, 7, 8, 8, 24}, bevels[10] = {3, 3, 3, 3, 3, 3, 3, 3, 32, 3};
  for (int w = 0; w < 10; ++w) {
    EXPECT_EQ(core->arcSegments[0][w], entities[w]) << w;
    EXPECT_EQ(core->arcSegments[1][w], bevels[w]) << w;
  }
  EXPECT_EQ(core->Prefs().arcReserved[0][0], 0x5A);
}

TEST_F(DxfDialogs, SegmentsHelpModeShowsTopicsAndEditsNothing) {
  TDxfSegmentsDialog d(nullptr);
  d.Show();
  HelpMode(true);
  // Up, Down, Reset, Spread, Global and OK each have a topic of their own, and the click must show
  // it instead of doing its work.
  const std::pair<const char*, int> clicks[] = {{"Up1_3", 641}, {"Down2_10", 636}, {"Reset1", 639},
                                                {"Spread2", 640}, {"Global1", 638}, {"OK", 731}};
  for (auto [name, topic] : clicks) {
    Click(d, name);
    EXPECT_TRUE(Shown(topic)) << name;
  }
  EXPECT_EQ(Rows(d, 1), "4 8 12 16 20 24 28 32 32 24");
  EXPECT_EQ(d.ModalResult(), mrNone);
  const std::pair<const char*, int> boxes[] = {{"Edit1_1", 637}, {"Edit2_8", 637}, {"Edit1_9", 1712},
                                               {"Edit2_10", 1712}, {"Panel1", -1}};
  // The eight arc boxes share one topic and the Spread and Global boxes another; a plain panel has
  // none and gives -1.
  for (auto [name, topic] : boxes) EXPECT_EQ(d.ContextSensitiveHelp(512, d.Find<TWinControl>(name)), topic) << name;
}

// ---- DXF To DXF --------------------------------------------------------------------------

TEST_F(DxfDialogs, DxfToDxfHidesEmptyListsAndKeepsTheOutputType) {
  tag_OBJECT_DATA* m = core->currentModel;
  // One layer is enough to show the layer button, while the lists left empty must keep theirs
  // hidden.
  m->layerCount = 1;
  m->colorLayerCount = 0;
  TDxf2DxfDialog d(nullptr);
  d.Show();
  const std::pair<const char*, bool> shown[] = {{"SelectLayers", true},  {"SelectBlocks", false},
                                                {"SelectLineTypes", false}, {"SelectStyles", false},
                                                {"DivideLayers", false}, {"SetOutput", true}};
  for (auto [name, visible] : shown) EXPECT_EQ(d.Find<TControl>(name)->Visible(), visible) << name;
  EXPECT_EQ(d.Find<TComboBox>("Release")->Text().str(), "Release 10 (FLATLAND = 0)");
  EXPECT_FALSE(d.Find<TCheckBox>("ByColor")->Checked());
  Click(d, "ByColor");
  // The tick is stored at the click, without waiting for Convert.
  EXPECT_EQ(core->set.dxf.layersByColor, 1);
  // The index in the list is itself the stored release number.
  Simulate::SelectItem(d.Find<TComboBox>("Release"), 2);
  EXPECT_EQ(core->set.out.dxfRelease, 2);
  // Help mode: the list goes back to the stored release.
  HelpMode(true);
  Simulate::SelectItem(d.Find<TComboBox>("Release"), 0);
  EXPECT_EQ(core->set.out.dxfRelease, 2);
  EXPECT_EQ(d.Find<TComboBox>("Release")->ItemIndex(), 2);
  EXPECT_EQ(d.ContextSensitiveHelp(514, d.Find<TWinControl>("Release")), 327);
  Click(d, "Convert");
  EXPECT_TRUE(Shown(321));
  // Help mode has to end here, or the next clicks on Write and Convert would show topics instead
  // of running.
  HelpMode(false);
  // Save writes DXF whatever the output type, which stays.
  core->set.out.outputType = 5;
  ui.events.clear();
  Click(d, "Write");
  EXPECT_EQ(core->set.out.outputType, 5);
  // No to the question leaves the dialog open.
  Click(d, "Convert");
  EXPECT_EQ(d.ModalResult(), mrNone);
  d.Close();
  EXPECT_FALSE(d.Visible());
}

TEST_F(DxfDialogs, RegisteredForms) {
  // Forms are made by name, so each one has to be registered before it can be asked for.
  Register_Dxf2Dxf_Form();
  Register_DxfOut_Form();
  Register_DxfHeader_Form();
  Register_DxfSegments_Form();
  for (const char* global : {"Dxf2DxfDlg", "DxfOutDlg", "DxfHeaderDlg", "DxfSegmentsDlg"}) {
    IVexaForm* form = MakeRegisteredForm(global, 0);
    EXPECT_NE(form, nullptr) << global;
    // The caller owns the form it is given and deletes it through the interface pointer.
    delete form;
  }
}

}  // namespace
