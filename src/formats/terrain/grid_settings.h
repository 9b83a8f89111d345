// The grid writers' options, mesh to grid and bitmap to XYZ.
// Stored settings, each row (position in the preferences file, name,
// default); app/settings.h gathers every group.
#pragma once

#include "app/setting_rows.h"

#define VEXA_GRID_FLAGS(X) \
  X(195, ascReturn, 0) \
  X(196, ascNumberType, 0) \
  X(197, ascCorner, 0) \
  X(198, ascOrder, 0) \
  X(200, binByteOrder, 0) \
  X(201, binNumberType, 0) \
  X(202, binCorner, 0) \
  X(203, binOrder, 0) \
  X(278, bitmapToXyzScaleAxis, 0) \
  X(279, bitmapToXyzNoZero, 1) \
  X(280, bitmapToXyzPrecision, 6) \
  X(299, meshToDemPrecision, 6) \
  X(300, meshToDemWriteXyz, 0) \
  X(301, meshToDemXyzSeparator, 0) \
  X(305, meshToDemStretchX, 0) \
  X(306, meshToDemStretchY, 0) \
  X(307, meshToDemConvert, 0) \
  X(308, meshToDemAddPointCloud, 0) \
  X(309, meshToDemDropFaces, 0) \
  X(310, meshToDemAddBase, 0) \
  X(311, meshToDemAddUV, 0)

#define VEXA_GRID_DOUBLES(X)

struct TGridSettings {
  VEXA_GRID_FLAGS(VEXA_SETTING_INT)
  VEXA_GRID_DOUBLES(VEXA_SETTING_DOUBLE)
};
