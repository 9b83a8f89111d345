// The clip-window dialogs of the binary, GTOPO30 and MICRODEM readers: the
// binary layout's rows from the file size, the window corrected to the grid
// with its counts, and the fallbacks of unreadable text.
#include <gtest/gtest.h>

#include <string>

#include "app/vexabase.h"
#include "formats/terrain/forms/clipdem_dialogs.h"
#include "formats/terrain/rwdem.h"
#include "platform/vcl/simulate.h"
#include "support/dialog_test.h"
#include "support/form_clicks.h"

namespace {
using ClipDemDialogs = DialogTest;

template <class D>
void Window(D& d, const char* fromRow, const char* toRow, const char* fromColumn, const char* toColumn) {
  d.template Find<TEdit>("FromRow")->UserTextChanged(fromRow);
  d.template Find<TEdit>("ToRow")->UserTextChanged(toRow);
  d.template Find<TEdit>("FromColumn")->UserTextChanged(fromColumn);
  d.template Find<TEdit>("ToColumn")->UserTextChanged(toColumn);
}

TEST_F(ClipDemDialogs, BinaryRowsComeFromTheFileSize) {
  core->inputFileSize = 1000;
  TBinaryDemDialog d(nullptr);
  d.Show();
  EXPECT_EQ(rwdem->binColumns, 22);
  EXPECT_EQ(rwdem->binRows, 22);  // 1,000 / 44, the rest dropped
  Click(d, "Bin_Float");
  EXPECT_EQ(rwdem->binFloat, 1);
  EXPECT_EQ(Text(d, "Columns"), "15");
  EXPECT_EQ(rwdem->binRows, 16);
  // Columns that are none, or fewer than 2, are named (they were read as 2).
  for (const char* typed : {"1", "abc"}) {
    d.Find<TEdit>("Columns")->UserTextChanged(typed);
    ui.messages.clear();
    Click(d, "CalculateRows");
    ASSERT_EQ(ui.messages.size(), 1u) << typed;
    EXPECT_NE(ui.messages[0].text.find("Columns"), std::string::npos) << typed;
    EXPECT_EQ(rwdem->binColumns, 15) << typed;
    EXPECT_EQ(rwdem->binRows, 16) << typed;
  }
  d.Find<TEdit>("Columns")->UserTextChanged("2");
  Click(d, "CalculateRows");
  EXPECT_EQ(rwdem->binRows, 125);
  // Choices stay stored after Cancel.
  Click(d, "Bin_Motorola");
  Click(d, "Cancel");
  EXPECT_EQ(rwdem->binMotorola, 1);
}

// A spacing of "2,5" was read as 30, one of -3 too, and a NoData value
// "none" as -32767: OK names each and stays open; a number is kept.
TEST_F(ClipDemDialogs, BinaryOkTakesTheSpacingTypedOrNamesIt) {
  core->inputFileSize = 1000;
  const struct {
    const char *box, *text, *said;
  } refused[] = {{"XSpacing", "-3", "X spacing (\"-3\") is out of range: type a number above 0"},
                 {"YSpacing", "abc", "Y spacing (\"abc\") is not one number"},
                 {"NoDataValue", "none", "NoData value (\"none\")"}};
  for (const auto& r : refused) {
    TBinaryDemDialog e(nullptr);
    e.Show();
    e.Find<TEdit>(r.box)->UserTextChanged(r.text);
    ui.messages.clear();
    Click(e, "OK");
    EXPECT_EQ(e.ModalResult(), mrNone) << r.box;
    ASSERT_EQ(ui.messages.size(), 1u) << r.box;
    EXPECT_NE(ui.messages[0].text.find(r.said), std::string::npos) << ui.messages[0].text;
  }
  TBinaryDemDialog e(nullptr);
  e.Show();
  e.Find<TEdit>("XSpacing")->UserTextChanged("2,5");
  e.Find<TEdit>("NoDataValue")->UserTextChanged("-9999");
  Click(e, "OK");
  EXPECT_EQ(e.ModalResult(), mrOk);
  EXPECT_DOUBLE_EQ(rwdem->binXSpacing, 2.5);
  EXPECT_EQ(rwdem->binNoDataValue, -9999);
}

// The dialog opened on the columns of the .hdr beside the file, then
// checking its Float button guessed a square: 11 x 7 floats became 8 x 9.
TEST_F(ClipDemDialogs, BinaryHeaderBesideTheFileGivesTheColumnsShown) {
  core->inputFileSize = 11 * 7 * 4;
  TGridHeader& h = rwdem->gridHeader;
  h = TGridHeader{};
  h.found = h.usable = h.isFloat = true;
  h.rows = 7, h.columns = 11, h.bits = 32, h.byteOrder = 'M';
  TBinaryDemDialog d(nullptr);
  d.Show();
  EXPECT_EQ(Text(d, "Columns"), "11");
  EXPECT_EQ(rwdem->binRows, 7);
  EXPECT_TRUE(d.Find<TRadioButton>("Bin_Float")->Checked());
  EXPECT_TRUE(d.Find<TRadioButton>("Bin_Motorola")->Checked());
  Click(d, "OK");
  EXPECT_EQ(rwdem->binColumns, 11);
  EXPECT_EQ(rwdem->binRows, 7);
  EXPECT_EQ(rwdem->binFloat, 1);
  h = TGridHeader{};
}

TEST_F(ClipDemDialogs, WindowsAreCorrectedAndCounted) {
  core->inputFileSize = 51 * 51 * 2;
  TBinaryDemDialog d(nullptr);
  d.Show();
  const struct {
    const char *fromRow, *toRow, *fromColumn, *toColumn;
    int rows[2], columns[2];
    const char *points, *edges, *faces;
  } cases[] = {
      {"0", "0", "0", "0", {1, 51}, {1, 51}, "2,601", "7,600", "5,000"},
      {"1", "10", "1", "20", {1, 10}, {1, 20}, "200", "541", "342"},
      {"5", "5", "50", "200", {1, 5}, {50, 51}, "10", "17", "8"},
      {"51", "200", "0", "0", {1, 51}, {1, 51}, "2,601", "7,600", "5,000"},
  };
  for (const auto& c : cases) {
    Window(d, c.fromRow, c.toRow, c.fromColumn, c.toColumn);
    Click(d, "Update");
    EXPECT_EQ(rwdem->binClipFromRow, c.rows[0]) << c.fromRow;
    EXPECT_EQ(rwdem->binClipToRow, c.rows[1]) << c.fromRow;
    EXPECT_EQ(rwdem->binClipFromColumn, c.columns[0]) << c.fromRow;
    EXPECT_EQ(rwdem->binClipToColumn, c.columns[1]) << c.fromRow;
    EXPECT_EQ(Text(d, "Points2"), c.points) << c.fromRow;
    EXPECT_EQ(Text(d, "Edges2"), c.edges) << c.fromRow;
    EXPECT_EQ(Text(d, "Faces2"), c.faces) << c.fromRow;
  }
  EXPECT_EQ(Text(d, "Points1"), "2,601");
  // A window box that holds no row is named; the window stays.
  Window(d, "1", "10", "x", "-1");
  ui.messages.clear();
  Click(d, "Update");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("the clip's first column (\"x\")"), std::string::npos);
  EXPECT_EQ(rwdem->binClipToRow, 51);
}

TEST_F(ClipDemDialogs, TilesShowTheirSizeAndReadTheirWindow) {
  core->inputFileSize = 57600000;
  rwdem->gtopoClipFromRow = rwdem->gtopoClipToRow = rwdem->gtopoClipFromColumn = rwdem->gtopoClipToColumn = 0;
  TGtopo30Dialog g(nullptr);
  g.Show();
  EXPECT_EQ(Text(g, "TotalRows"), "6000");
  EXPECT_EQ(Text(g, "TotalColumns"), "4800");
  EXPECT_EQ(Text(g, "Points2"), "28,800,000");
  EXPECT_EQ(Text(g, "Edges2"), "86,378,401");
  EXPECT_EQ(Text(g, "Faces2"), "57,578,402");
  Window(g, "100", "50", "1", "9000");
  Click(g, "OK");
  EXPECT_EQ(g.ModalResult(), mrOk);
  EXPECT_EQ(rwdem->gtopoClipFromRow, 1);
  EXPECT_EQ(rwdem->gtopoClipToRow, 50);
  EXPECT_EQ(rwdem->gtopoClipToColumn, 4800);

  rwdem->microdemRows = 30;
  rwdem->microdemColumns = 40;
  rwdem->microdemClipFromRow = 35, rwdem->microdemClipToRow = 90;
  rwdem->microdemClipFromColumn = 0, rwdem->microdemClipToColumn = 0;
  TMicrodemDialog m(nullptr);
  m.Show();
  // A To past the total is cut to it, then a From past the To starts again at 1.
  EXPECT_EQ(rwdem->microdemClipFromRow, 1);
  EXPECT_EQ(rwdem->microdemClipToRow, 30);
  EXPECT_EQ(rwdem->microdemClipToColumn, 40);
  EXPECT_FALSE(m.Find<TControl>("Cancel")->Visible());
  HelpMode(true);
  Click(m, "SetClipToFullSize");
  EXPECT_TRUE(Shown(1218));
}
}  // namespace
