// Each terrain dialog shown once on a real display.
#include <gtest/gtest.h>

#include "app/vexabase.h"
#include "formats/terrain/forms/arcinfo_dialog.h"
#include "formats/terrain/forms/asciidem_dialog.h"
#include "formats/terrain/forms/clipdem_dialogs.h"
#include "formats/terrain/forms/demdistance_dialog.h"
#include "formats/terrain/forms/xyz_dialog.h"
#include "platform/vcl/view.h"
#include "support/fake_ui.h"

namespace {
class TerrainDialogsOnDisplay : public testing::Test {
protected:
  void SetUp() override {
    if (!Application->OpenDisplay()) GTEST_SKIP() << "no display can be opened (DISPLAY unset or unreachable)";
    Application->ResetForTests();
    core = new TVexaBase;
  }
  void TearDown() override {
    if (core) {
      core->Close_vexabase();
      delete core;
      vexa = nullptr;
    }
    Application->ResetForTests();
  }
  template <class D>
  void ShowOnce() {
    D d(nullptr);
    d.Show();
    for (int i = 0; i < 200 && !vclview::WindowShown(&d); ++i) Application->ProcessMessages();
    EXPECT_TRUE(vclview::WindowShown(&d));
    d.Hide();
    Application->ProcessMessages();
  }
  FakeUi ui;
  TVexaBase* core = nullptr;
};

TEST_F(TerrainDialogsOnDisplay, EachDialogShows) {
  ShowOnce<TArcInfoAsciiDialog>();
  ShowOnce<TAsciiDemDialog>();
  ShowOnce<TBinaryDemDialog>();
  ShowOnce<TGtopo30Dialog>();
  ShowOnce<TMicrodemDialog>();
  ShowOnce<TDemDistanceDialog>();
  ShowOnce<TXyzDialog>();
}
}  // namespace
