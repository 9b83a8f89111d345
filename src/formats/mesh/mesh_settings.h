// The RWX and XGL writers' options.
// Stored settings, each row (position in the preferences file, name,
// default); app/settings.h gathers every group.
#pragma once

#include "app/setting_rows.h"

#define VEXA_MESH_FLAGS(X) \
  X(59, rwxOutputMode, 0) \
  X(65, rwxCenterPrototype, 1) \
  X(66, rwxCenterDEM, 1) \
  X(67, rwxUsePrototypes, 1) \
  X(71, rwxNameFlags, 0) \
  X(96, rwxGroupClump1, 1) \
  X(189, xglNoReturn, 0) \
  X(223, rwxPrecision, 10) \
  X(227, rwxComments, 0) \
  X(233, rwxGlobalAttributes, 0) \
  X(234, rwxTitleComment, 0) \
  X(235, rwxNoModelBegin, 0) \
  X(237, rwxPrelight, 1) \
  X(262, forWorldsPlayer, 0) \
  X(291, rwxTextureExtension, 0) \
  X(292, rwxCollision, 1) \
  X(302, rwxTagZero, 0)

#define VEXA_MESH_DOUBLES(X)

struct TMeshFormatSettings {
  VEXA_MESH_FLAGS(VEXA_SETTING_INT)
  VEXA_MESH_DOUBLES(VEXA_SETTING_DOUBLE)
};
