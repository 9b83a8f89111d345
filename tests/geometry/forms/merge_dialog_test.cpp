// "Merge Vertices, Edges and Faces": opening state, precision entry and the
// distances taken on OK.
#include <gtest/gtest.h>

#include <string>

#include "app/tool_commands_part.h"
#include "app/vexabase.h"
#include "geometry/forms/merge_dialog.h"
#include "platform/vcl/simulate.h"
#include "platform/win32/messages.h"
#include "support/dialog_test.h"
#include "ui/look_settings.h"

namespace {
using MergeDialogTest = DialogTest;

TEST_F(MergeDialogTest, AlwaysOpensOnStandardWithTheOptionsDisabled) {
  // Starting from the other choice proves that Show resets mergeType, since a value of 0 could
  // otherwise be what was there before.
  core->ToolCommands().mergeType = 1;
  TMergeDialog d(nullptr);
  d.Show();
  EXPECT_EQ(core->ToolCommands().mergeType, 0);
  EXPECT_TRUE(d.Find<TRadioButton>("StdType")->Checked());
  EXPECT_FALSE(d.Find<TControl>("DiffX")->Enabled());
  // The click must both store the choice and enable the controls that were disabled on opening.
  Simulate::Click(d.Find<TRadioButton>("OptType"));
  EXPECT_EQ(core->ToolCommands().mergeType, 1);
  EXPECT_TRUE(d.Find<TControl>("FindMinDistance")->Enabled());
  EXPECT_TRUE(d.Find<TControl>("CopyXtoYZ")->Enabled());
}

// Typed as the user does: the box marked changed.
void Type(TMergeDialog& d, const char* box, const char* text) {
  d.Find<TEdit>(box)->SetText(text);
  d.Find<TEdit>(box)->SetModified(true);
}

TEST_F(MergeDialogTest, PrecisionTypedIsTakenOnReturnOrNamedWhenOutOfRange) {
  TMergeDialog d(nullptr);
  d.Show();
  d.maximum[0] = 10.123456789;
  // "-20" became 15, "1" and "abc" 2, without a word.
  const struct {
    const char* typed;
    int stored;
    bool named;
  } cases[] = {{"7", 7, false}, {"-20", 7, true}, {"1", 7, true}, {"abc", 7, true}, {"15", 15, false}};
  // The cases share state, so their order matters: the first stores 7, and the three refused
  // entries must leave that 7 in place. A refused text stays in the box for correction and raises
  // exactly one message.
  for (const auto& c : cases) {
    ui.messages.clear();
    Type(d, "Precision", c.typed);
    Simulate::PressKey(d.Find<TEdit>("Precision"), VK_RETURN);
    EXPECT_EQ(core->set.look.dialogPrecision, c.stored) << c.typed;
    EXPECT_EQ(ui.messages.size(), c.named ? 1u : 0u) << c.typed;
    EXPECT_EQ(d.Find<TEdit>("Precision")->Text().str(), c.named ? c.typed : std::to_string(c.stored));
  }
  core->set.look.dropZerosDisplay = 0;
  // The loop ends with 15 stored. Precision counts decimals, not significant digits: with 7,
  // 10.123456789 is shown as 10.1234568.
  core->set.look.dialogPrecision = 7;
  d.ShowMinMaxObject();
  EXPECT_EQ(d.Find<TEdit>("SizeX")->Text().str(), "10.1234568");
  EXPECT_TRUE(d.Find<TEdit>("SizeX")->ReadOnly());
}

TEST_F(MergeDialogTest, DistancesTypedAreTakenOnOkAndCopyOrNamed) {
  TMergeDialog d(nullptr);
  d.Show();
  Simulate::Click(d.Find<TRadioButton>("OptType"));
  // Copying X to Y and Z reads the X box first, so unreadable text must raise a message and leave
  // the old Y distance alone.
  const double kept = d.distance[1];
  Type(d, "DiffX", "abc");
  Simulate::Click(d.Find<TButton>("CopyXtoYZ"));
  EXPECT_EQ(d.distance[1], kept);
  ASSERT_EQ(ui.messages.size(), 1u);
  // Searching with rfind from position 0 succeeds only if the message starts with this text; what
  // follows it is left open.
  EXPECT_EQ(ui.messages[0].text.rfind("The value for the optional merge distance X (\"abc\")", 0), 0u);
  Type(d, "DiffX", "0.5");
  Type(d, "DiffY", "");
  // An empty box counts as an error, not as 0, so the dialog doesn't finish with mrOk. X is valid
  // by now, which makes Y the value named.
  Simulate::Click(d.Find<TButton>("OK"));
  EXPECT_NE(d.ModalResult(), mrOk);
  EXPECT_EQ(ui.messages.back().text, "The value for the optional merge distance Y is empty: type a number of 0 or more.");
  Type(d, "DiffY", "0.25");
  Type(d, "DiffZ", "2");
  Simulate::Click(d.Find<TButton>("OK"));
  EXPECT_EQ(d.ModalResult(), mrOk);
  EXPECT_DOUBLE_EQ(core->mergeDistance[0], 0.5);
  EXPECT_DOUBLE_EQ(core->mergeDistance[1], 0.25);
  EXPECT_DOUBLE_EQ(core->mergeDistance[2], 2.0);
  // A radio click in help mode keeps the previous choice.
  core->helpMode = 1;
  Application->ContextHelpMode = true;
  d.ContextSensitiveHelp(514, d.Find<TRadioButton>("StdType")->Handle());
  EXPECT_TRUE(d.Find<TRadioButton>("OptType")->Checked());
}
}  // namespace
