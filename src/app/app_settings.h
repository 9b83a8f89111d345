// The program's run state and the questions it asks before it clears,
// exits or changes all layers.
// Stored settings, each row (position in the preferences file, name,
// default); app/settings.h gathers every group.
#pragma once

#include "app/setting_rows.h"

#define VEXA_APP_FLAGS(X) \
  X(31, runState, 1) \
  X(38, clearPromptMsg, 1) \
  X(39, exitPromptMsg, 1) \
  X(75, vanViewSides, 31) \
  X(290, reloadMsg, 1) \
  X(451, eraseSmoothingNormalsMsg, 1) \
  X(452, setWhiteForUVLayerMsg, 1) \
  X(453, invertAllLayerTransparenciesMsg, 1) \
  X(454, makeAllLayersOpaqueMsg, 1)

#define VEXA_APP_DOUBLES(X)

struct TAppSettings {
  VEXA_APP_FLAGS(VEXA_SETTING_INT)
  VEXA_APP_DOUBLES(VEXA_SETTING_DOUBLE)
};
