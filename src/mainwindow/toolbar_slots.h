// The main window's 111 toolbar slots: the control of each slot with its
// caption, hint, design width and toggle group; the bars and their grids;
// the five built-in arrangements.
#pragma once

#include <cstdint>

constexpr int kToolbarSlotCount = 111;
constexpr int kToolbarCell = 28;  // a cell's side without the gap

// Bar codes of a slot record.
enum : int { kBarStorage = 0, kBarUpper, kBarLower, kBarVertical, kBarPalette, kBarPopup, kBarHidden };

// The slots the code names.
enum : int { kSlotContextHelp1 = 12, kSlotContextHelp2 = 13, kSlotCameraDistance = 94, kSlotCameraFieldOfView = 95,
             kSlotSwitchToolbarSetups = 102 };

// Settings of a layout, in their stored order.
enum : int {
  kTbPaletteAtLeft, kTbUpperAtBottom, kTbLowerAtBottom, kTbVerticalAtLeft, kTbShowUpper, kTbShowVertical,
  kTbUpperRows, kTbLowerRows, kTbVerticalColumns, kTbGap, kTbPopupRows, kTbPopupColumns, kTbSettingCount
};

struct TToolbarSlotDef {
  const char* name;
  const char* caption;  // shown on a button that has no picture
  const char* hint;     // "" when the refresh tables give it, or none
  int width;            // design width in pixels
  int group;            // toggle group (0: a plain button)
  bool edit;            // an edit box instead of a speed button
};
extern const TToolbarSlotDef kToolbarSlotDefs[kToolbarSlotCount];
// The slot of the control named, -1 for none.
int Toolbar_Slot_Of(const char* name);

struct TBarGrid {
  int rows, columns;
  int first;  // where the bar's cells start in a layout's run of cells
  const char* panel;
};
// Bars 0 to 5; the hidden bar 6 has no grid.
extern const TBarGrid kBarGrids[6];

// Writes bar, row and column of all slots of built-in arrangement `which`
// (0 to 4) into `slots`.
void Fill_Default_Arrangement(int which, int32_t (*slots)[3]);
