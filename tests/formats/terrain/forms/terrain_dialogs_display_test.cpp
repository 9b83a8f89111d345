// Each terrain dialog shown once on a real display.
#include <gtest/gtest.h>

#include "app/vexabase.h"
#include "formats/terrain/forms/arcinfo_dialog.h"
#include "formats/terrain/forms/asciidem_dialog.h"
#include "formats/terrain/forms/clipdem_dialogs.h"
#include "formats/terrain/forms/demdistance_dialog.h"
#include "formats/terrain/forms/xyz_dialog.h"
#include "support/display_dialog_test.h"

namespace {
using TerrainDialogsOnDisplay = DisplayDialogTest;

// The list is kept by hand: a terrain dialog is covered here once it has its own ShowOnce line.
// All calls share one test body, so a crash in one dialog keeps those after it from running.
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
