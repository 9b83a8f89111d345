// Each DXF dialog shown once on a real display: it opens, shows its window
// and, for DXF Output, refuses the window's close box until OK.
#include <gtest/gtest.h>

#include "app/vexabase.h"
#include "formats/dxf/forms/dxf2dxf_dialog.h"
#include "formats/dxf/forms/dxfheader_dialog.h"
#include "formats/dxf/forms/dxfout_dialog.h"
#include "formats/dxf/forms/dxfsegments_dialog.h"
#include "platform/vcl/simulate.h"
#include "support/display_dialog_test.h"

namespace {

using DxfDialogsOnDisplay = DisplayDialogTest;

TEST_F(DxfDialogsOnDisplay, EachDialogShows) {
  // DXF Output refuses its close box until OK.
  ShowOnce<TDxfOutDialog>([](TDxfOutDialog& d) {
    Simulate::CloseBox(&d);
    Application->ProcessMessages();
    EXPECT_TRUE(d.Visible());
    Simulate::Click(d.Find<TControl>("OK"));
  });
  ShowOnce<TDxf2DxfDialog>();
  ShowOnce<TDxfHeaderDialog>();
  ShowOnce<TDxfSegmentsDialog>();
}

}  // namespace
