// Reading files and the batch conversion: the input type, what a read
// aligns, pens and layers of a DXF read, the type lists.
// Stored settings, each row (position in the preferences file, name,
// default); app/settings.h gathers every group.
#pragma once

#include "app/setting_rows.h"

#define VEXA_IO_FLAGS(X) \
  X(2, inputType, 0) \
  X(28, importSubFlag, 0) \
  X(30, alignOnRead, 0) \
  X(35, dxfChangePen, 0) \
  X(94, useImportList, 0) \
  X(95, useExportList, 0) \
  X(114, avatarMsg, 1) \
  X(157, batchAttributesOnRead, 0) \
  X(160, batchMerge, 0) \
  X(210, batchAddFileType, 0) \
  X(256, prefixFileName, 0) \
  X(258, batchSmoothNormals, 0) \
  X(323, dxfAllLayersOn, 0) \
  X(439, isfStartupReset, 1) \
  X(440, dxfDefaultPen, 7) \
  X(455, checkFixTransparencies, 1) \
  X(461, batchMakeQuads, 0) \
  X(462, batchRotateX, 0)

#define VEXA_IO_DOUBLES(X)

struct TIoSettings {
  VEXA_IO_FLAGS(VEXA_SETTING_INT)
  VEXA_IO_DOUBLES(VEXA_SETTING_DOUBLE)
};
