// "File Extensions": paging, the pattern clean-up on OK and Set Defaults.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/vexabase.h"
#include "io/forms/extensions_dialog.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "platform/vcl/simulate.h"
#include "support/dialog_test.h"

namespace {
using ExtensionsDialogTest = DialogTest;

// Pages are reached by one Forward click each, so the rows of the table must stay in page order;
// row 0 is checked as the dialog opens. With twelve slots a page, page 4 starts at pattern row 48
// and its three slots end at row 50.
TEST_F(ExtensionsDialogTest, PagesAndAttributeEdits) {
  TExtensionsDialog d(nullptr);
  d.Show();
  const struct {
    int page;
    const char* firstName;
    int shownSlots;
    bool attributes, forward;
  } pages[] = {{0, "3D Metafile", 12, false, true},
               {1, "Goggle Earth", 12, true, true},
               {2, "NASTRAN", 12, false, true},
               {3, "Tecplot", 12, false, true},
               {4, "XAML", 3, false, false}};
  for (const auto& p : pages) {
    if (p.page) Simulate::Click(d.Find<TSpeedButton>("Forward"));
    EXPECT_EQ(d.page, p.page);
    EXPECT_EQ(d.Find<TEdit>("Type1")->Text().str(), p.firstName);
    int shown = 0;
    for (int i = 1; i <= 12; ++i) shown += d.Find<TEdit>(("InPat" + std::to_string(i)).c_str())->Visible();
    EXPECT_EQ(shown, p.shownSlots) << p.page;
    EXPECT_EQ(d.Find<TEdit>("Attribute1")->Visible(), p.attributes) << p.page;
    EXPECT_EQ(d.Find<TControl>("Forward")->Visible(), p.forward) << p.page;
  }
  // What was typed on a page survives paging away and back.
  d.Find<TEdit>("InPat3")->SetText("*.xyzzy");
  // The pages share one set of edits, so page 3 puts its own row into InPat3 before Forward brings
  // page 4 back. The typed text can only return if leaving a page stores it.
  Simulate::Click(d.Find<TSpeedButton>("Backward"));
  Simulate::Click(d.Find<TSpeedButton>("Forward"));
  EXPECT_EQ(d.Find<TEdit>("InPat3")->Text().str(), "*.xyzzy");
}

TEST_F(ExtensionsDialogTest, OkCleansPatternsAndDefaultsWaitForOk) {
  std::strcpy(core->Io().openPatterns[kKindObj], "*.obj");
  {
    TExtensionsDialog d(nullptr);
    d.Show();
    Simulate::Click(d.Find<TSpeedButton>("SetDefaults"));
    Simulate::Click(d.Find<TSpeedButton>("Cancel"));
  }
  EXPECT_STREQ(core->Io().openPatterns[kKindObj], "*.obj");
  // Set before the second dialog is built: its OK must write this untouched row back as it was,
  // with no trace of the defaults cancelled above.
  std::strcpy(core->Io().openPatterns[kKindObj], "*.mine");
  TExtensionsDialog d(nullptr);
  d.Show();
  // Row 10 is DXF, on the first page.
  d.Find<TEdit>("InPat11")->SetText("*.dxf, *.dxb");
  // A save pattern keeps its first entry alone, whether a semicolon or a blank follows it, while
  // the open pattern above keeps both entries and gets "; " between them.
  d.Find<TEdit>("OutPat11")->SetText("*.dxf;*.dxb");
  d.Find<TEdit>("OutPat2")->SetText("*.3ds *.prj");
  Simulate::Click(d.Find<TSpeedButton>("OK"));
  EXPECT_EQ(d.ModalResult(), mrOk);
  EXPECT_STREQ(core->Io().openPatterns[kKindDxf], "*.dxf; *.dxb");
  EXPECT_STREQ(core->Io().savePatterns[kKindDxf], "*.dxf");
  EXPECT_STREQ(core->Io().savePatterns[kKind3ds], "*.3ds");
  EXPECT_STREQ(core->Io().openPatterns[kKindObj], "*.mine");
}
}  // namespace
