// "Open XYZ File": opening state, the clip window and its counts, what OK
// stores, and which controls each choice enables.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/vexabase.h"
#include "formats/terrain/forms/xyz_dialog.h"
#include "formats/kit/terrain_formats_part.h"
#include "io/io_settings.h"
#include "io/iotypes.h"
#include "model/model_part.h"
#include "platform/vcl/simulate.h"
#include "support/dialog_test.h"

namespace {
using XyzDialogTest = DialogTest;

// Works for edit boxes only. The text is returned as a copy, so it stays valid when the box
// changes later.
std::string Text(TXyzDialog& d, const char* name) { return d.Find<TEdit>(name)->Text().str(); }

TEST_F(XyzDialogTest, OpensWithDefaultDelimitersAndAWindowOfTwo) {
  // An empty delimiter string and a window of zeros stand for "nothing set yet". The dialog is
  // never shown in this test, so the defaults checked below must come from its constructor, which
  // also writes ", ;" back to the core.
  core->xyzDelimiters[0] = 0;
  core->TerrainFormats().xyzFirstRow = core->TerrainFormats().xyzLastRow = core->TerrainFormats().xyzFirstColumn =
      core->TerrainFormats().xyzLastColumn = 0;
  core->set.io.inputType = kInXyz;
  TXyzDialog d(nullptr);
  EXPECT_STREQ(core->xyzDelimiters, ", ;");
  EXPECT_EQ(Text(d, "Delimiters"), ", ;");
  EXPECT_EQ(Text(d, "FromRow"), "1");
  EXPECT_EQ(Text(d, "ToRow"), "2");
  EXPECT_EQ(Text(d, "FromColumn"), "1");
  EXPECT_EQ(Text(d, "ToColumn"), "2");
  EXPECT_EQ(Text(d, "Points1"), "");  // counts wait for Update
}

TEST_F(XyzDialogTest, UpdateCorrectsTheWindowAndCountsBothMeshes) {
  TXyzDialog d(nullptr);
  d.Show();
  d.Find<TEdit>("Rows")->SetText("100");
  d.Find<TEdit>("Columns")->SetText("50");
  // Two windows that need correcting. Rows 10 to 10 span no mesh cell, so the first row moves to 1
  // and the last stays 10. Columns 0 to 0 become the whole width, 1 to 50.
  d.Find<TEdit>("FromRow")->SetText("10");
  d.Find<TEdit>("ToRow")->SetText("10");
  d.Find<TEdit>("FromColumn")->SetText("0");
  d.Find<TEdit>("ToColumn")->SetText("0");
  Simulate::Click(d.Find<TSpeedButton>("Update"));
  EXPECT_EQ(core->TerrainFormats().xyzFirstRow, 1);
  EXPECT_EQ(core->TerrainFormats().xyzLastRow, 10);
  EXPECT_EQ(core->TerrainFormats().xyzFirstColumn, 1);
  EXPECT_EQ(core->TerrainFormats().xyzLastColumn, 50);
  // A mesh of r x c points has r(c-1) + (r-1)c + (r-1)(c-1) edges and 2(r-1)(c-1) faces. The full
  // 100 x 50 gives 4900 + 4950 + 4851 = 14701 edges and 9702 faces; the window of 10 x 50 gives
  // 490 + 450 + 441 = 1381 and 882.
  const std::pair<const char*, const char*> shown[] = {{"Points1", "5000"}, {"Edges1", "14701"}, {"Faces1", "9702"},
                                                       {"Points2", "500"},  {"Edges2", "1381"},  {"Faces2", "882"},
                                                       {"ToRow", "10"},     {"ToColumn", "50"}};
  for (const auto& [box, text] : shown) EXPECT_EQ(Text(d, box), text) << box;
  // Full size takes the boxes as typed; one that is no count is named.
  d.Find<TEdit>("Columns")->UserTextChanged("many");
  Simulate::Click(d.Find<TSpeedButton>("SetClipToFullSize"));
  // Fatal on purpose: the next line indexes the first message, which must exist.
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("Columns (\"many\") is not one number"), std::string::npos);
  // The refused count leaves the window as Update set it, so the last column is still 50.
  EXPECT_EQ(Text(d, "ToColumn"), "50");
  d.Find<TEdit>("Columns")->UserTextChanged("60");
  Simulate::Click(d.Find<TSpeedButton>("SetClipToFullSize"));
  EXPECT_EQ(Text(d, "ToRow"), "100");
  EXPECT_EQ(core->TerrainFormats().xyzLastColumn, 60);
}

// A Z scale factor of 0 read the heights unscaled (1.0), a skip count of -3
// skipped 3, "none" as the NoData value was -9999: each is named at OK, the
// dialog stays open and nothing is stored; numbers in range are kept.
TEST_F(XyzDialogTest, OkTakesTheNumbersTypedAndNamesAnyOther) {
  const struct {
    const char* box;
    const char* text;
    const char* said;
  } refused[] = {{"ZScaleFactor", "0", "Z scale factor (\"0\") is out of range: type a number other than 0"},
                 {"ZScaleFactor", "abc", "Z scale factor (\"abc\") is not one number"},
                 {"SkipCount", "-3", "values to skip (\"-3\") is out of range"},
                 {"NoDataValue", "none", "NoData value (\"none\")"},
                 {"NoDataReplaceValue", "?", "replaces NoData (\"?\")"}};
  for (const auto& r : refused) {
    // A new dialog for each text, so the wrong entry of one round cannot cause the message of the
    // next.
    TXyzDialog d(nullptr);
    d.Find<TEdit>(r.box)->UserTextChanged(r.text);
    ui.messages.clear();
    // The handler is called directly on a dialog that was never shown; mrNone afterwards means
    // that OK did not close it.
    d.OKClick();
    EXPECT_EQ(d.ModalResult(), mrNone) << r.box;
    ASSERT_EQ(ui.messages.size(), 1u) << r.box;
    EXPECT_NE(ui.messages[0].text.find(r.said), std::string::npos) << ui.messages[0].text;
    // The scale is checked for every box, not only its own: a wrong skip count or NoData value
    // must not let other settings through either.
    EXPECT_DOUBLE_EQ(core->xyzZScale, 1.0);
  }
  TXyzDialog d(nullptr);
  // Only 0 itself is out of range for the scale, so a factor as small as 1e-20 has to be stored
  // unrounded.
  d.Find<TEdit>("ZScaleFactor")->UserTextChanged("1e-20");
  d.Find<TEdit>("SkipCount")->UserTextChanged("3");
  d.Find<TEdit>("NoDataValue")->UserTextChanged("-32768");
  d.Find<TEdit>("NoDataReplaceValue")->UserTextChanged("2,5");
  d.Find<TEdit>("Delimiters")->UserTextChanged("");
  d.OKClick();
  EXPECT_EQ(d.ModalResult(), mrOk);
  EXPECT_DOUBLE_EQ(core->xyzZScale, 1e-20);
  EXPECT_EQ(core->TerrainFormats().xyzSkipCount, 3);
  EXPECT_DOUBLE_EQ(core->xyzNoData, -32768);
  EXPECT_DOUBLE_EQ(core->TerrainFormats().xyzNoDataReplaceValue, 2.5);
  EXPECT_STREQ(core->xyzDelimiters, "");  // the next opening shows ", ;" again
}

TEST_F(XyzDialogTest, ChoicesEnableTheirControls) {
  core->set.io.inputType = kInXyz;
  core->TerrainFormats().xyzDataKind = 0;
  TXyzDialog d(nullptr);
  d.Show();
  // Looks the control up by its base class, so one helper serves buttons, check boxes and edits
  // alike.
  auto on = [&](const char* name) { return d.Find<TControl>(name)->Enabled(); };
  EXPECT_FALSE(d.Find<TControl>("OptionsGroup")->Visible());
  // The three scan types are walked from the most restricted to the least: double Z allows neither
  // NoData nor axes, a probe scan allows NoData only, and a mesh allows both and shows its panel.
  // Going this way also proves that controls switched off by one choice come back with the next.
  Simulate::Click(d.Find<TRadioButton>("DoubleZScanType"));
  EXPECT_EQ(core->TerrainFormats().xyzDataKind, 2);
  EXPECT_FALSE(on("Axis_LHS"));
  EXPECT_FALSE(on("UseNoData"));
  EXPECT_FALSE(on("NoDataReplaceValue"));
  EXPECT_FALSE(d.Find<TControl>("MeshPanel")->Visible());
  Simulate::Click(d.Find<TRadioButton>("ProbeScanType"));
  EXPECT_TRUE(on("UseNoData"));
  EXPECT_FALSE(on("Axis_LHS"));
  Simulate::Click(d.Find<TRadioButton>("MeshType"));
  EXPECT_TRUE(on("UseNoData"));
  EXPECT_TRUE(on("Axis_LHS"));
  EXPECT_TRUE(d.Find<TControl>("MeshPanel")->Visible());
  // Binary swaps the delimiters for the byte order and width.
  Simulate::Click(d.Find<TRadioButton>("BinaryType"));
  EXPECT_EQ(core->TerrainFormats().xyzBinary, 1);
  EXPECT_FALSE(on("Delimiters"));
  EXPECT_TRUE(on("Motorola"));
  Simulate::Click(d.Find<TSpeedButton>("Axis_RHS"));
  EXPECT_EQ(core->TerrainFormats().xyzInAxisSystem, 2);
}

TEST_F(XyzDialogTest, NoMeshModeOffersExtraValuesForTextOnly) {
  core->set.io.inputType = kInXyzNoMesh;
  // Starts as binary, so that the extra values are first seen disabled and the click on AsciiType
  // below has something to change.
  core->TerrainFormats().xyzBinary = 1;
  core->TerrainFormats().xyzExtraParams = 7;  // out of range: None
  TXyzDialog d(nullptr);
  d.Show();
  // The out-of-range 7 is corrected in the setting itself and not just on the buttons, so a reader
  // using it later finds 0.
  EXPECT_EQ(core->TerrainFormats().xyzExtraParams, 0);
  EXPECT_TRUE(d.Find<TRadioButton>("Options_None")->Checked());
  EXPECT_TRUE(d.Find<TControl>("NoMeshLabel")->Visible());
  EXPECT_FALSE(d.Find<TControl>("MeshType")->Visible());
  EXPECT_FALSE(d.Find<TControl>("MeshPanel")->Visible());
  EXPECT_FALSE(d.Find<TControl>("Options_ID")->Enabled());
  Simulate::Click(d.Find<TRadioButton>("AsciiType"));
  EXPECT_TRUE(d.Find<TControl>("Options_ID")->Enabled());
  EXPECT_TRUE(d.Find<TControl>("SkipCount")->Enabled());
  Simulate::Click(d.Find<TRadioButton>("Options_RGB"));
  EXPECT_EQ(core->TerrainFormats().xyzExtraParams, 2);
}

TEST_F(XyzDialogTest, ClosesOnlyThroughOkOrCancel) {
  TXyzDialog d(nullptr);
  d.Show();
  // A plain Close without permission is turned down and the dialog stays visible. Cancel sets
  // closePermission, and with it the modal result.
  d.Close();
  EXPECT_TRUE(d.Visible());
  Simulate::Click(d.Find<TSpeedButton>("Cancel"));
  EXPECT_TRUE(d.closePermission);
  EXPECT_EQ(d.ModalResult(), mrCancel);
}
}  // namespace

namespace {
// The fixture alias from above is still visible, because all unnamed namespaces of one source file
// are the same namespace.
TEST_F(XyzDialogTest, SetHeaderEditsTheDxfHeaderPages) {
  TXyzDialog d(nullptr);
  d.Show();
  // No real kind is expected to be -1, so the check for 8 also fails if the header dialog never
  // opened.
  int kindWhileShown = -1;
  // Runs while a modal dialog is up, the only time the temporary kind can be seen. The name test
  // keeps any other dialog from overwriting the result.
  ui.duringModal = [&](const std::string& name) {
    if (name == "DxfHeaderDlg") kindWhileShown = core->Model().selectKind;
  };
  Simulate::Click(d.Find<TSpeedButton>("SetHeader"));
  EXPECT_EQ(kindWhileShown, 8);
  // The kind is borrowed for the header pages only; it must be back at 0 once they close.
  EXPECT_EQ(core->Model().selectKind, 0);
  // In context-help mode the button shows its topic and opens nothing.
  ui.shownModal.clear();
  core->helpMode = 1;
  Simulate::Click(d.Find<TSpeedButton>("SetHeader"));
  // Switched off before the checks, so help mode does not outlast the one click it is meant for.
  core->helpMode = 0;
  // The count is 0 only because the list was cleared after the first click, which had put the same
  // name in it.
  EXPECT_EQ(std::count(ui.shownModal.begin(), ui.shownModal.end(), "DxfHeaderDlg"), 0);
  EXPECT_TRUE(Shown(931));
}
}  // namespace
