// The grid readers' dialogs and the contour spacing dialog without a
// display: what each shows, what its buttons store, the fallbacks of
// unreadable text, and that quiet reads never show them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/conversion.h"
#include "app/vexabase.h"
#include "formats/terrain/forms/arcinfo_dialog.h"
#include "formats/terrain/forms/asciidem_dialog.h"
#include "formats/terrain/forms/demdistance_dialog.h"
#include "formats/terrain/rwdem.h"
#include "formats/kit/terrain_formats_part.h"
#include "io/iotypes.h"
#include "platform/vcl/simulate.h"
#include "support/dialog_test.h"
#include "support/form_clicks.h"
#include "support/files.h"

namespace {
using TerrainDialogs = DialogTest;


TEST_F(TerrainDialogs, DistanceCountsColumnsRowsAndVerticesFromTheSpacing) {
  core->TerrainFormats().contourWidth = 100;
  core->TerrainFormats().contourDepth = 60;
  core->TerrainFormats().contourSampleDistance = 0;  // none yet: 30
  TDemDistanceDialog d(nullptr);
  d.Show();
  EXPECT_DOUBLE_EQ(core->TerrainFormats().contourSampleDistance, 30);
  // Width 100 at spacing 30 is 3.33 steps, rounded up to 4, which makes 5 columns. Depth 60 is
  // exactly 2 steps, which makes 3 rows, and 5 x 3 = 15 vertices.
  EXPECT_EQ(Text(d, "Columns"), "5");
  EXPECT_EQ(Text(d, "Rows"), "3");
  EXPECT_EQ(Text(d, "TotalVertices"), "15");
  EXPECT_EQ(Text(d, "Width"), "100.0");
  // Enter recalculates; text that is no spacing above 0 is named (it gave 30).
  const std::pair<const char*, double> typed[] = {{"25", 25}, {"abc", 25}, {"-4", 25}, {"0", 25}, {"12.5", 12.5}};
  // The order of the texts matters: 25 is taken first, so each refused text after it must leave 25
  // in place. The 12.5 at the end shows that a refusal does not block the next good value.
  for (auto [text, spacing] : typed) {
    d.Find<TEdit>("SampleDistance")->UserTextChanged(text);
    ui.messages.clear();
    Simulate::PressKey(d.Find<TEdit>("SampleDistance"), VK_RETURN);
    EXPECT_DOUBLE_EQ(core->TerrainFormats().contourSampleDistance, spacing) << text;
    // One message is due where the spacing stayed 25 without 25 being typed, that is for "abc",
    // "-4" and "0".
    EXPECT_EQ(ui.messages.size(), spacing == 25 && std::string(text) != "25" ? 1u : 0u) << text;
  }
  EXPECT_EQ(Text(d, "Columns"), "9");  // 100 / 12.5 = 8 steps: 9 columns
  // No Enter follows this edit, so the 20 checked below must be stored without the recalculation
  // key.
  d.Find<TEdit>("SampleDistance")->SetText("20");
  Click(d, "OK");
  EXPECT_EQ(d.ModalResult(), mrOk);
  EXPECT_DOUBLE_EQ(core->TerrainFormats().contourSampleDistance, 20);
}

TEST_F(TerrainDialogs, ArcInfoUnitsGiveMetresAndHeightFactors) {
  rwdem->arcMinHeight = 100;
  rwdem->arcMaxHeight = 1000;
  // The metres are the cell size times a factor for the picked entry: 0.001 x 108,000 = 108 for
  // entry 0, 3 x 30 = 90 for entry 2, 0.0001 x about 6,187,900 = 618.79 for entry 3. Past the end
  // of the list the factor is 1, so 7 stays 7.
  const struct {
    double cellSize;
    int cellUnits, heightUnits;
    double metres, low, high;
  } cases[] = {
      {0.001, 0, 0, 108, 100, 1000},
      {3, 2, 3, 90, 100 * 0.3048f, 1000 * 0.3048f},
      {0.0001, 3, 4, 618.79, 100 * 0.03048f, 1000 * 0.03048f},
      {7, 7, 9, 7, 100 * 0.03048f, 1000 * 0.03048f},  // outside the lists: their last entries
  };
  for (const auto& c : cases) {
    rwdem->arcCellSize = c.cellSize;
    // Both units are set again for each case, so that every dialog opens from the same state and
    // not from the picks of the case before.
    rwdem->arcCellSizeUnits = 4;
    rwdem->arcHeightUnits = 0;
    TArcInfoAsciiDialog d(nullptr);
    d.Show();
    d.Find<TComboBox>("CellSizeUnits")->SetItemIndex(c.cellUnits);
    // Setting the index in code is not a user's pick, so the change handler is called by hand,
    // here and for the heights.
    d.CellSizeUnitsChange();
    d.Find<TComboBox>("HeightUnits")->SetItemIndex(c.heightUnits);
    d.HeightUnitsChange();
    EXPECT_NEAR(rwdem->arcSpacing, c.metres, 0.01) << c.cellSize;
    // The boxes hold formatted text, and the height factors are floats, so the values are parsed
    // back and compared within a tolerance.
    EXPECT_NEAR(std::stod(Text(d, "CellSize2")), c.metres, 0.01) << c.cellSize;
    EXPECT_NEAR(std::stod(Text(d, "MinHeight2")), c.low, 1e-4) << c.cellSize;
    EXPECT_NEAR(std::stod(Text(d, "MaxHeight2")), c.high, 1e-3) << c.cellSize;
  }
  // In context-help mode a pick shows help and keeps the units.
  rwdem->arcCellSizeUnits = 4;
  TArcInfoAsciiDialog d(nullptr);
  d.Show();
  // Help mode goes on after the dialog is up. The list itself still moves to entry 0, but the
  // handler must not pass that on to the reader's units. Cancel likewise shows topic 680 and
  // leaves the dialog open until help mode is off again.
  HelpMode(true);
  d.Find<TComboBox>("CellSizeUnits")->SetItemIndex(0);
  d.CellSizeUnitsChange();
  EXPECT_EQ(rwdem->arcCellSizeUnits, 4);
  Click(d, "Cancel");
  EXPECT_TRUE(Shown(680));
  EXPECT_NE(d.ModalResult(), mrCancel);
  HelpMode(false);
  Click(d, "Cancel");
  EXPECT_EQ(d.ModalResult(), mrCancel);
}

TEST_F(TerrainDialogs, AsciiGridSizeSpacingAndNoData) {
  rwdem->asciiValueCount = 1000;
  rwdem->asciiColumns = 40;
  rwdem->asciiRows = 25;
  TAsciiDemDialog d(nullptr);
  d.Show();
  EXPECT_EQ(Text(d, "Elevations"), "1,000");
  // Columns below 2 (made 2), a spacing of -5 or "abc" (made 30) and a NoData
  // value "none" (made -32767) are each named; OK stays until all are numbers.
  for (auto [box, text] : {std::pair{"Columns", "0"}, {"XSpacing", "-5"}, {"YSpacing", "abc"}, {"NoDataValue", "none"}}) {
    // The good text is put back at the end of each round, so one box at a time is wrong and
    // exactly one message is expected.
    const std::string was = Text(d, box);
    d.Find<TEdit>(box)->UserTextChanged(text);
    ui.messages.clear();
    Click(d, "OK");
    EXPECT_EQ(d.ModalResult(), mrNone) << box;
    EXPECT_EQ(ui.messages.size(), 1u) << box;
    d.Find<TEdit>(box)->UserTextChanged(was);
  }
  d.Find<TEdit>("Columns")->UserTextChanged("2");
  d.Find<TEdit>("XSpacing")->UserTextChanged("2,5");
  Click(d, "OK");
  EXPECT_EQ(d.ModalResult(), mrOk);
  EXPECT_EQ(rwdem->asciiColumns, 2);
  // Rows were not typed: they follow from the value count, 1000 / 2 = 500. The comma in "2,5" is
  // read as a decimal point.
  EXPECT_EQ(rwdem->asciiRows, 500);
  EXPECT_DOUBLE_EQ(rwdem->asciiXSpacing, 2.5);

  // 1001 values do not fill whole rows of 10: the division drops the remainder and gives 100 rows.
  rwdem->asciiValueCount = 1001;
  rwdem->asciiByColumn = 0;
  TAsciiDemDialog e(nullptr);
  e.Show();
  e.Find<TEdit>("Columns")->SetText("10");
  Click(e, "CalculateRows");
  EXPECT_EQ(Text(e, "Rows"), "100");
  // By column: the 100 rows become the columns.
  Click(e, "Ascii_Column");
  EXPECT_EQ(rwdem->asciiByColumn, 1);
  EXPECT_EQ(Text(e, "Columns"), "100");
  EXPECT_EQ(Text(e, "Rows"), "10");
  Click(e, "Ascii_NWCorner");
  EXPECT_EQ(rwdem->asciiNWCorner, 1);
  Click(e, "UseNoData");
  EXPECT_EQ(rwdem->asciiUseNoData, 1);
}

TEST_F(TerrainDialogs, QuietReadsShowNoReaderDialog) {
  const std::filesystem::path dir = Make_Scratch_Dir("quiet_reader_dialogs");
  const std::string arc = (dir / "g.asc").string(), ascii = (dir / "g.txt").string();
  Write_File(arc, "ncols 2\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 5\n1 2\n3 4\n");
  // This text has no header to give its columns and rows, unlike the grid above, and the read must
  // still succeed without asking.
  Write_File(ascii, "1 2 3\n4 5 6\n");
  std::string totals, error;
  EXPECT_EQ(Vexa_Convert(*core, arc.c_str(), "-", 0, &totals, &error, kInArcInfoGrid), 0) << error;
  EXPECT_EQ(Vexa_Convert(*core, ascii.c_str(), "-", 0, &totals, &error, kInAsciiToDem), 0) << error;
  // The list collects the dialogs shown modally, so one check after both reads covers them
  // together.
  EXPECT_TRUE(ui.shownModal.empty());
  Remove_Scratch_Dir(dir);
}
}  // namespace
