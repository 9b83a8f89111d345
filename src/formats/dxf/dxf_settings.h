// The DXF reader's and writer's options.
// Stored settings, each row (position in the preferences file, name,
// default); app/settings.h gathers every group.
#pragma once

#include "app/setting_rows.h"

#define VEXA_DXF_FLAGS(X) \
  X(13, layersByColor, 0) \
  X(14, dxfLineEnd, 0) \
  X(15, dxfSections, 1) \
  X(16, dxfEntityKinds, 31) \
  X(22, dxfReplace, 0) \
  X(29, dxfDivide, 1) \
  X(144, dxfTextMode, 0) \
  X(296, dxfRegionsBodies, 1) \
  X(356, textAsText, 0)

#define VEXA_DXF_DOUBLES(X)

struct TDxfSettings {
  VEXA_DXF_FLAGS(VEXA_SETTING_INT)
  VEXA_DXF_DOUBLES(VEXA_SETTING_DOUBLE)
};
