// Each DXF dialog shown once on a real display: it opens, shows its window
// and, for DXF Output, refuses the window's close box until OK.
#include <gtest/gtest.h>

#include "app/vexabase.h"
#include "formats/dxf/forms/dxf2dxf_dialog.h"
#include "formats/dxf/forms/dxfheader_dialog.h"
#include "formats/dxf/forms/dxfout_dialog.h"
#include "formats/dxf/forms/dxfsegments_dialog.h"
#include "platform/vcl/simulate.h"
#include "platform/vcl/view.h"
#include "support/fake_ui.h"

namespace {

class DxfDialogsOnDisplay : public testing::Test {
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
    if constexpr (std::is_same_v<D, TDxfOutDialog>) {
      Simulate::CloseBox(&d);
      Application->ProcessMessages();
      EXPECT_TRUE(d.Visible());
      Simulate::Click(d.template Find<TControl>("OK"));
    }
    d.Hide();
    Application->ProcessMessages();
  }
  FakeUi ui;
  TVexaBase* core = nullptr;
};

TEST_F(DxfDialogsOnDisplay, EachDialogShows) {
  ShowOnce<TDxfOutDialog>();
  ShowOnce<TDxf2DxfDialog>();
  ShowOnce<TDxfHeaderDialog>();
  ShowOnce<TDxfSegmentsDialog>();
}

}  // namespace
