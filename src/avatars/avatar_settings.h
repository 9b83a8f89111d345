// Avatars: SEQ files in and out, the AW names, playing.
// Stored settings, each row (position in the preferences file, name,
// default); app/settings.h gathers every group.
#pragma once

#include "app/setting_rows.h"

#define VEXA_AVATAR_FLAGS(X) \
  X(83, avatarPlaySpeed, 10) \
  X(84, avatarLoop, 1) \
  X(85, avatarFirstFrame, 0) \
  X(102, avatarReplaceName, 1) \
  X(103, awOutName, 1) \
  X(149, avatarFrameStep, 1) \
  X(150, awSeqOut, 0) \
  X(151, seqAxisPrecision, 6) \
  X(152, seqTranslationPrecision, 4) \
  X(153, seqDropZeros, 0) \
  X(154, seqAnglePrecision, 2) \
  X(155, seqInFrameRate, 30) \
  X(156, seqOutFrameRate, 30) \
  X(159, awWalkAnim, 0)

#define VEXA_AVATAR_DOUBLES(X)

struct TAvatarSettings {
  VEXA_AVATAR_FLAGS(VEXA_SETTING_INT)
  VEXA_AVATAR_DOUBLES(VEXA_SETTING_DOUBLE)
};
