// "Select File Formats To Display": the two panes' pages and the flags on OK.
#include <gtest/gtest.h>

#include <string>

#include "app/vexabase.h"
#include "io/forms/file_type_display_dialog.h"
#include "io/io_part.h"
#include "platform/vcl/simulate.h"
#include "support/dialog_test.h"

namespace {
class FileTypeDisplayDialogTest : public DialogTest {
 protected:
  // Joins the stem and a number into a control name, such as OpenCheck7, and counts the visible
  // ones among a pane's ten boxes.
  int Shown(TFileTypeDisplayDialog& d, const char* stem) {
    int n = 0;
    for (int i = 1; i <= 10; ++i) n += d.Find<TCheckBox>((std::string(stem) + "Check" + std::to_string(i)).c_str())->Visible();
    return n;
  }
};

TEST_F(FileTypeDisplayDialogTest, PagesOfBothPanes) {
  core->currentModel->demActive = 0;  // the grid outputs are listed anyway
  TFileTypeDisplayDialog d(nullptr);
  d.Show();
  // Ten boxes a page: 50 open types fill pages 0 to 4, and 43 save types also end on page 4, with
  // three left over.
  EXPECT_EQ(d.open.flags.size(), 50u);
  EXPECT_EQ(d.save.flags.size(), 43u);
  EXPECT_EQ(d.open.lastPage, 4);
  EXPECT_EQ(d.save.lastPage, 4);
  for (int i = 0; i < 4; ++i) Simulate::Click(d.Find<TSpeedButton>("SaveForward"));
  EXPECT_EQ(Shown(d, "Save"), 3);
  EXPECT_EQ(Shown(d, "Open"), 10);
  EXPECT_FALSE(d.Find<TControl>("SaveForward")->Visible());
  EXPECT_EQ(d.Find<TCheckBox>("SaveCheck1")->Caption().str().rfind("XGL", 0), 0u);
  EXPECT_EQ(d.Find<TCheckBox>("SaveCheck3")->Caption().str().rfind("ZGL", 0), 0u);
  // The ticks must outlive a trip to the page before, whose entries use the same ten boxes.
  Simulate::Click(d.Find<TSpeedButton>("SaveCheckAll"));
  Simulate::Click(d.Find<TSpeedButton>("SaveBackward"));
  Simulate::Click(d.Find<TSpeedButton>("SaveForward"));
  EXPECT_TRUE(d.Find<TCheckBox>("SaveCheck3")->Checked());
}

TEST_F(FileTypeDisplayDialogTest, ClearAllPagesThenOkStoresZeros) {
  for (auto& f : core->Io().inTypeShown) f = 1;
  TFileTypeDisplayDialog d(nullptr);
  d.Show();
  // A click made only to ask for help changes no box.
  core->helpMode = 1;
  Application->ContextHelpMode = true;
  TCheckBox* box = d.Find<TCheckBox>("OpenCheck1");
  // Stands in for the toggle a real click has made by the time help is asked for; the help call
  // must tick the box again.
  box->SetChecked(false);
  EXPECT_EQ(d.ContextSensitiveHelp(514, box->Handle()), 1712);
  EXPECT_TRUE(box->Checked());
  core->helpMode = 0;
  Application->ContextHelpMode = false;
  // Each of the five pages gets its own Clear All before the pane moves on; the fifth Forward
  // click finds no further page.
  for (int page = 0; page < 5; ++page) {
    Simulate::Click(d.Find<TSpeedButton>("OpenClearAll"));
    Simulate::Click(d.Find<TSpeedButton>("OpenForward"));
  }
  Simulate::Click(d.Find<TSpeedButton>("OK"));
  int listed = 0;
  // A position in the list is not a type number: inComboTypes turns the one into the other before
  // the flag is looked up.
  for (size_t i = 0; i < d.open.flags.size(); ++i) listed += core->Io().inTypeShown[core->Io().inComboTypes[i]];
  EXPECT_EQ(listed, 0);
}
}  // namespace
