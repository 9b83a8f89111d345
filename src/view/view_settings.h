// The view: what it shows, the stage, measuring, roaming, the move steps and
// the zoom.
// Stored settings, each row (position in the preferences file, name,
// default); app/settings.h gathers every group.
#pragma once

#include "app/setting_rows.h"

#define VEXA_VIEW_FLAGS(X) \
  X(36, addEdgesColorMode, 0) \
  X(37, addEdgesGreyMode, 1) \
  X(45, hiddenWireframe, 0) \
  X(51, rotationDisplay, 1) \
  X(52, showDragAxes, 1) \
  X(77, fullDepthBuffer, 0) \
  X(88, useStage, 0) \
  X(132, zoomSpeed, 5) \
  X(133, showObjectBox, 0) \
  X(134, reset2Sided, 1) \
  X(136, cullBackFaces, 0) \
  X(193, drawingSuspended, 0) \
  X(214, viewAxes, 1) \
  X(295, resetZoomSpeed, 1) \
  X(315, objectPivotSet, 0) \
  X(316, showObjectAxes, 0) \
  X(425, useStageSquares, 0) \
  X(426, useStageTexture, 0) \
  X(427, stageOriginSpecified, 0) \
  X(438, reverseZoomDirection, 0) \
  X(441, reversePanDirection, 0) \
  X(450, zoomSpeedAutomatic, 1) \
  X(465, alwaysShowCameraCursor, 0) \
  X(481, touchScreenInput, 0) \
  X(482, measureMode, 0) \
  X(485, roamingZoomLock, 3) \
  X(492, measureDecimals, 6) \
  X(499, roamingDecimals, 6)

#define VEXA_VIEW_DOUBLES(X) \
  X(19, stageGridSpacing, 1.0) \
  X(20, stageWidth, 20.0) \
  X(21, stageDepth, 20.0) \
  X(22, stageOriginX, 0.0) \
  X(23, stageOriginY, 0.0) \
  X(25, roamingFieldOfView, 65.0) \
  X(32, moveAheadBackStep, 1.0) \
  X(33, moveRightLeftStep, 0.1) \
  X(34, moveTurnStep, 1.0) \
  X(35, moveUpDownStep, 1.0) \
  X(36, moveLookUpDownStep, 0.1)

struct TViewSettings {
  VEXA_VIEW_FLAGS(VEXA_SETTING_INT)
  VEXA_VIEW_DOUBLES(VEXA_SETTING_DOUBLE)
};
