// The editing tools: snapping, the triangle tools' questions, the object
// page's units.
// Stored settings, each row (position in the preferences file, name,
// default); app/settings.h gathers every group.
#pragma once

#include "app/setting_rows.h"

#define VEXA_EDIT_FLAGS(X) \
  X(63, inputUnits, 2) \
  X(64, outputUnits, 2) \
  X(212, triDivideMode, 0) \
  X(213, triDividePrompt, 1) \
  X(263, triFracturePrompt, 1) \
  X(313, snapKeepRelativePosition, 1) \
  X(468, snapAnywhere, 0)

#define VEXA_EDIT_DOUBLES(X)

struct TEditSettings {
  VEXA_EDIT_FLAGS(VEXA_SETTING_INT)
  VEXA_EDIT_DOUBLES(VEXA_SETTING_DOUBLE)
};
