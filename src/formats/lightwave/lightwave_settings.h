// The LightWave and MODO writers' options.
// Stored settings, each row (position in the preferences file, name,
// default); app/settings.h gathers every group.
#pragma once

#include "app/setting_rows.h"

#define VEXA_LWO_FLAGS(X) \
  X(177, lw1SplitWithoutPrompt, 0) \
  X(247, vertexRgbOut, 0) \
  X(432, lxoCameraSunlight, 1) \
  X(436, lxoWithJoints, 0)

#define VEXA_LWO_DOUBLES(X)

struct TLightwaveSettings {
  VEXA_LWO_FLAGS(VEXA_SETTING_INT)
  VEXA_LWO_DOUBLES(VEXA_SETTING_DOUBLE)
};
