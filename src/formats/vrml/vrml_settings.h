// The VRML and X3D readers' and writers' options.
// Stored settings, each row (position in the preferences file, name,
// default); app/settings.h gathers every group.
#pragma once

#include "app/setting_rows.h"

#define VEXA_VRML_FLAGS(X) \
  X(76, vrmlTextMode, 0) \
  X(80, vrmlSphereSegments, 6) \
  X(81, vrmlConeSegments, 24) \
  X(82, vrmlCylinderSegments, 24) \
  X(89, vrmlNodeMsg, 0) \
  X(90, vrmlInfo, 1) \
  X(91, vrmlHeaderNodes, 255) \
  X(175, vrmlInline, 1) \
  X(221, x3dHeaderNodes, 255) \
  X(351, madeByChiefArchitect, 0) \
  X(464, embedTextureOption, 0) \
  X(466, vrmlMiterJointExtrusion, 0)

#define VEXA_VRML_DOUBLES(X) \
  X(0, vrmlConeCreaseAngle, 0.25) \
  X(1, vrmlCylinderCreaseAngle, 0.3) \
  X(2, vrmlSphereCreaseAngle, 0.5) \
  X(13, vrmlLightsMergeDistance, 0.0)

struct TVrmlSettings {
  VEXA_VRML_FLAGS(VEXA_SETTING_INT)
  VEXA_VRML_DOUBLES(VEXA_SETTING_DOUBLE)
};
