// How the dialogs and menus look and take keys: numbers shown, button edges,
// ghosting, the Enter key, the help popups.
// Stored settings, each row (position in the preferences file, name,
// default); app/settings.h gathers every group.
#pragma once

#include "app/setting_rows.h"

#define VEXA_LOOK_FLAGS(X) \
  X(72, dropZerosDisplay, 0) \
  X(121, ghostedMenus, 1) \
  X(122, ghostedButtons, 1) \
  X(252, dialogPrecision, 6) \
  X(325, useCustomHelpPopup, 0) \
  X(442, textButtonEdges, 1) \
  X(443, imageButtonEdges, 0) \
  X(444, tbButtonEdges, 0) \
  X(506, noBeepEnterKey, 1)

#define VEXA_LOOK_DOUBLES(X)

struct TLookSettings {
  VEXA_LOOK_FLAGS(VEXA_SETTING_INT)
  VEXA_LOOK_DOUBLES(VEXA_SETTING_DOUBLE)
  // Not rows: the dialog font's styles, stored beside the font's name.
  int accentBold = 0;
  int accentUnderline = 0;
};
