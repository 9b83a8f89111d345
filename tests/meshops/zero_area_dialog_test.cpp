// The "Zero Area" dialog: what OK stores for each entry, Cancel storing
// nothing, and the last value shown again.
#include "meshops/forms/zero_area_dialog.h"
#include "meshops/mesh_fixture.h"
#include "meshops/tool_settings.h"
#include "platform/vcl/forms.h"
#include "support/form_clicks.h"
#include "ui/look_settings.h"

namespace {
class ZeroAreaDialog : public MeshTest {
protected:
  void SetUp() override {
    Application->ResetForTests();
    MeshTest::SetUp();
    // The texts expected below, ".5" and ".000000001", carry no leading zero and no padding, so
    // they depend on this display setting.
    core->set.look.dropZerosDisplay = 1;
  }
  void TearDown() override {
    MeshTest::TearDown();
    Application->ResetForTests();
  }
};
}  // namespace

TEST_F(ZeroAreaDialog, OkStoresTheSizeTypedOrNamesItAndCancelNothing) {
  // "-5" became 5 and text 0 without a word: now named, the dialog open.
  const struct {
    const char* typed;
    double stored;
    // True when the entry is refused: one message, no mrOk, and the old threshold kept. Zero
    // itself is accepted; a negative number or a word is not.
    bool named;
  } cases[] = {{"0.25", 0.25, false}, {"-5", 7, true}, {"area", 7, true}, {"0", 0, false}, {"1e-9", 1e-9, false}};
  for (const auto& k : cases) {
    // No row types 7, so finding 7 afterwards shows that OK wrote nothing.
    core->set.tools.zeroAreaThreshold = 7;
    ui.messages.clear();
    TZeroAreaDialog d(nullptr);
    d.Find<TEdit>("MinimumArea")->SetText(k.typed);
    d.Find<TEdit>("MinimumArea")->SetModified(true);
    d.OKClick();
    EXPECT_EQ(d.ModalResult() == mrOk, !k.named) << k.typed;
    EXPECT_EQ(ui.messages.size(), k.named ? 1u : 0u) << k.typed;
    EXPECT_DOUBLE_EQ(core->set.tools.zeroAreaThreshold, k.stored) << k.typed;
  }
  // Opens on the 1e-9 stored by the last row above, so that row has to stay last for the text and
  // the Cancel check to hold.
  TZeroAreaDialog d(nullptr);
  EXPECT_EQ(Text(d, "MinimumArea"), ".000000001") << "fifteen decimals, zeros dropped";
  d.Find<TEdit>("MinimumArea")->SetText("3");
  d.CancelClick();
  EXPECT_EQ(d.ModalResult(), mrCancel);
  EXPECT_DOUBLE_EQ(core->set.tools.zeroAreaThreshold, 1e-9);
}

TEST_F(ZeroAreaDialog, ReopeningShowsTheLastValueAndHelpModeStoresNothing) {
  core->set.tools.zeroAreaThreshold = 0.5;
  TZeroAreaDialog d(nullptr);
  EXPECT_EQ(Text(d, "MinimumArea"), ".5");
  // Switched on only after the dialog has shown 0.5; OK must then neither store the 2 nor end with
  // mrOk.
  core->helpMode = 1;
  d.Find<TEdit>("MinimumArea")->SetText("2");
  d.OKClick();
  core->helpMode = 0;
  EXPECT_DOUBLE_EQ(core->set.tools.zeroAreaThreshold, 0.5);
  EXPECT_NE(d.ModalResult(), mrOk);
}
