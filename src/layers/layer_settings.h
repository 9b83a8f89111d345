// Layers: the attributes page, the layer list, deleting, copying attributes.
// Stored settings, each row (position in the preferences file, name,
// default); app/settings.h gathers every group.
#pragma once

#include "app/setting_rows.h"

#define VEXA_LAYERS_FLAGS(X) \
  X(0, layerAttrPage, 0) \
  X(78, layerDeletePrompt, 1) \
  X(158, usePageList, 0) \
  X(294, layersList, 0) \
  X(324, globalCopyOption, 1)

#define VEXA_LAYERS_DOUBLES(X)

struct TLayerSettings {
  VEXA_LAYERS_FLAGS(VEXA_SETTING_INT)
  VEXA_LAYERS_DOUBLES(VEXA_SETTING_DOUBLE)
};
