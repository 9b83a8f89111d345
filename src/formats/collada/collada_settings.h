// The COLLADA and KMZ readers' and writers' options.
// Stored settings, each row (position in the preferences file, name,
// default); app/settings.h gathers every group.
#pragma once

#include "app/setting_rows.h"

#define VEXA_COLLADA_FLAGS(X) \
  X(448, colladaUpAxis, 1) \
  X(456, kmzInputModelFactors, 0) \
  X(457, kmzInputModelFactorsMsg, 1) \
  X(458, alwaysWriteColladaTransparency, 0)

#define VEXA_COLLADA_DOUBLES(X)

struct TColladaSettings {
  VEXA_COLLADA_FLAGS(VEXA_SETTING_INT)
  VEXA_COLLADA_DOUBLES(VEXA_SETTING_DOUBLE)
};
