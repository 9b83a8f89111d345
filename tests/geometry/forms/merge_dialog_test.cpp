// "Merge Vertices, Edges and Faces": opening state, precision entry and the
// distances taken on OK.
#include <gtest/gtest.h>

#include <string>

#include "app/tool_commands_part.h"
#include "app/vexabase.h"
#include "geometry/forms/merge_dialog.h"
#include "platform/vcl/simulate.h"
#include "support/dialog_test.h"
#include "ui/look_settings.h"

namespace {
using MergeDialogTest = DialogTest;

TEST_F(MergeDialogTest, AlwaysOpensOnStandardWithTheOptionsDisabled) {
  core->ToolCommands().mergeType = 1;
  TMergeDialog d(nullptr);
  d.Show();
  EXPECT_EQ(core->ToolCommands().mergeType, 0);
  EXPECT_TRUE(d.Find<TRadioButton>("StdType")->Checked());
  EXPECT_FALSE(d.Find<TControl>("DiffX")->Enabled());
  Simulate::Click(d.Find<TRadioButton>("OptType"));
  EXPECT_EQ(core->ToolCommands().mergeType, 1);
  EXPECT_TRUE(d.Find<TControl>("FindMinDistance")->Enabled());
  EXPECT_TRUE(d.Find<TControl>("CopyXtoYZ")->Enabled());
}

TEST_F(MergeDialogTest, PrecisionEntry) {
  TMergeDialog d(nullptr);
  d.maximum[0] = 10.123456789;
  const struct {
    const char* typed;
    int stored;
  } cases[] = {{"7", 7}, {"-20", 15}, {"1", 2}, {"abc", 2}};
  for (const auto& c : cases) {
    d.Find<TEdit>("Precision")->SetText(c.typed);
    d.PrecisionEnter();
    EXPECT_EQ(core->set.look.dialogPrecision, c.stored) << c.typed;
    EXPECT_EQ(d.Find<TEdit>("Precision")->Text().str(), std::to_string(c.stored));
  }
  core->set.look.dropZerosDisplay = 0;
  core->set.look.dialogPrecision = 7;
  d.ShowMinMaxObject();
  EXPECT_EQ(d.Find<TEdit>("SizeX")->Text().str(), "10.1234568");
}

TEST_F(MergeDialogTest, DistancesOnOkAndCopy) {
  TMergeDialog d(nullptr);
  d.Show();
  Simulate::Click(d.Find<TRadioButton>("OptType"));
  d.Find<TEdit>("DiffX")->SetText("abc");
  Simulate::Click(d.Find<TButton>("CopyXtoYZ"));
  EXPECT_EQ(d.distance[1], 0.0);
  d.Find<TEdit>("DiffX")->SetText("0.5");
  d.Find<TEdit>("DiffY")->SetText("");
  d.Find<TEdit>("DiffZ")->SetText("-2");
  Simulate::Click(d.Find<TButton>("OK"));
  EXPECT_EQ(d.ModalResult(), mrOk);
  EXPECT_DOUBLE_EQ(core->mergeDistance[0], 0.5);
  EXPECT_DOUBLE_EQ(core->mergeDistance[1], 0.0);
  EXPECT_DOUBLE_EQ(core->mergeDistance[2], -2.0);
  // A radio click in help mode keeps the previous choice.
  core->helpMode = 1;
  Application->ContextHelpMode = true;
  d.ContextSensitiveHelp(514, d.Find<TRadioButton>("StdType")->Handle());
  EXPECT_TRUE(d.Find<TRadioButton>("OptType")->Checked());
}
}  // namespace
