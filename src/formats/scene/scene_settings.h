// The scene formats' options: 3DMF, 3DS, Imagine, TrueSpace.
// Stored settings, each row (position in the preferences file, name,
// default); app/settings.h gathers every group.
#pragma once

#include "app/setting_rows.h"

#define VEXA_SCENE_FLAGS(X) \
  X(9, writeParent, 0) \
  X(18, tdddVersion, 1) \
  X(27, tdsAsciiOut, 0) \
  X(33, tsBinaryOut, 0) \
  X(34, tdsSwapYZ, 0) \
  X(50, useOriginalImagineParent, 0) \
  X(104, forAW, 1) \
  X(123, tdmfGeometryType, 0) \
  X(192, tdmfPixelDepth, 0) \
  X(217, tdmfBackfacingStyle, 1) \
  X(222, tdmfDisplayGroup, 1) \
  X(225, use3dsKeyFrame, 1) \
  X(255, mergeTsInMaterials, 1) \
  X(312, tdmfTableOfContents, 1)

#define VEXA_SCENE_DOUBLES(X)

struct TSceneSettings {
  VEXA_SCENE_FLAGS(VEXA_SETTING_INT)
  VEXA_SCENE_DOUBLES(VEXA_SETTING_DOUBLE)
};
