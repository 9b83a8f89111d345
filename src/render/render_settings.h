// Drawing the model: OpenGL, the draw mode, textures and lights, the
// background, the grids' shading and the filmstrip.
// Stored settings, each row (position in the preferences file, name,
// default); app/settings.h gathers every group.
#pragma once

#include "app/setting_rows.h"

#define VEXA_RENDER_FLAGS(X) \
  X(48, demWireframe, 0) \
  X(79, useOgl, 1) \
  X(92, oglDrawMode, 8) \
  X(137, oglCompileExecute, 1) \
  X(138, useTextures, 1) \
  X(140, textureModeReplace, 0) \
  X(141, whiteWithTextures, 1) \
  X(182, oglErrorMsg, 0) \
  X(194, useDefaultTexture, 1) \
  X(211, demVariableColorRange, 1) \
  X(216, demSmoothShading, 1) \
  X(229, useAwFilmstrip, 0) \
  X(230, filmstripFPS, 5) \
  X(231, filmstripTimer, 1) \
  X(236, useRwxMaterials, 0) \
  X(239, useFractionAmbient, 0) \
  X(240, useFractionDiffuse, 0) \
  X(241, useFractionSpecular, 0) \
  X(242, useFractionTransparency, 1) \
  X(264, showTriDeleteUndo, 0) \
  X(429, useBackgroundImage, 0) \
  X(437, oglDebug, 0) \
  X(447, oglDebugSnapshotBox, 0)

#define VEXA_RENDER_DOUBLES(X)

struct TRenderSettings {
  VEXA_RENDER_FLAGS(VEXA_SETTING_INT)
  VEXA_RENDER_DOUBLES(VEXA_SETTING_DOUBLE)
};
