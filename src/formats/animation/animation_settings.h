// The animation writers' options: key frames, DirectX, Maya, XSI, XAML.
// Stored settings, each row (position in the preferences file, name,
// default); app/settings.h gathers every group.
#pragma once

#include "app/setting_rows.h"

#define VEXA_ANIM_FLAGS(X) \
  X(106, writeAnim, 0) \
  X(107, mtxTimePrecision, 4) \
  X(108, mtxRotationPrecision, 3) \
  X(109, mtxTranslationPrecision, 6) \
  X(110, mtxStand, 0) \
  X(111, mtxOnValue, 0) \
  X(112, mtxClamp, 0) \
  X(113, mtxTimeMode, 0) \
  X(117, mayaLinearUnits, 1) \
  X(118, mayaAngularUnits, 0) \
  X(119, mayaTimeUnits, 5) \
  X(169, xsiLights, 0) \
  X(243, directxRotationPrecision, 4) \
  X(244, directxTranslationPrecision, 6) \
  X(459, xFramePrefixUse, 1) \
  X(460, xMaterialPrefixUse, 1) \
  X(477, xamlRoot, 0)

#define VEXA_ANIM_DOUBLES(X)

struct TAnimationSettings {
  VEXA_ANIM_FLAGS(VEXA_SETTING_INT)
  VEXA_ANIM_DOUBLES(VEXA_SETTING_DOUBLE)
};
