// The mesh tools: duplicate removal on merge, quads, zero area, the
// smoothing angles, splitting.
// Stored settings, each row (position in the preferences file, name,
// default); app/settings.h gathers every group.
#pragma once

#include "app/setting_rows.h"

#define VEXA_TOOLS_FLAGS(X) \
  X(43, showQuads, 0) \
  X(135, removeDuplicateFacesOnMerge, 1) \
  X(176, splitWithoutPrompt, 0) \
  X(226, removeDuplicateVerticesOnMerge, 1) \
  X(326, makeQuadsAllMsg, 1) \
  X(327, deleteQuadsAllMsg, 1) \
  X(328, makeQuadsOneMsg, 1) \
  X(329, deleteQuadsOneMsg, 1) \
  X(475, remove_Duplicates_Msg, 0)

#define VEXA_TOOLS_DOUBLES(X) \
  X(14, hardAngle, 25.0) \
  X(15, softAngle, 40.0) \
  X(24, zeroAreaThreshold, 0.0)

struct TToolSettings {
  VEXA_TOOLS_FLAGS(VEXA_SETTING_INT)
  VEXA_TOOLS_DOUBLES(VEXA_SETTING_DOUBLE)
};
