// The renderers' scene writers' options: Kerkythea, Lightscape, POV-Ray,
// CableMod.
// Stored settings, each row (position in the preferences file, name,
// default); app/settings.h gathers every group.
#pragma once

#include "app/setting_rows.h"

// Each row becomes one member of TRendererSettings, so a new setting needs only a new row. The
// position ties a setting to its saved value: renumber a row and an existing preferences file is
// read wrongly. The values are whole numbers, not just on or off: lightscapeLengthUnits starts at
// 2. Every row but the last ends in a backslash, and a // comment inside the list would swallow
// the rows after it.
#define VEXA_RENDERER_FLAGS(X) \
  X(53, lightscapeOutputAsBlock, 0) \
  X(54, lightscapeCenterBlock, 1) \
  X(55, lightscapeLayerDefault, 0) \
  X(56, lightscapeLengthUnits, 2) \
  X(57, lightscapeLightingUnits, 0) \
  X(58, lightscapeTimeUnits, 0) \
  X(251, povCamera, 1) \
  X(320, cableModNoReturn, 0) \
  X(322, cableModUnits, 1) \
  X(330, kerkytheaRadianceAsEmitter, 0) \
  X(331, kerkytheaPointAsSpot, 0) \
  X(332, kerkytheaDirectionalAs, 1) \
  X(333, kerkytheaPointUpVector, 0) \
  X(337, kerkytheaDirectionalAttenuation, 1) \
  X(338, kerkytheaPointAttenuation, 1) \
  X(339, kerkytheaSpotAttenuation, 1) \
  X(346, kerkytheaSpotReplace, 0) \
  X(353, kerkytheaUseHotFraction, 0) \
  X(354, kerkytheaUseRadiance, 1) \
  X(355, kerkytheaUsePngAlphaMasks, 0) \
  X(357, kerkytheaDirectionalShadow, 1) \
  X(358, kerkytheaPointShadow, 1) \
  X(359, kerkytheaSpotShadow, 1) \
  X(360, kerkytheaDirectionalSoftShadow, 1) \
  X(361, kerkytheaPointSoftShadow, 1) \
  X(362, kerkytheaSpotSoftShadow, 1) \
  X(363, kerkytheaDirectionalGlobalPhotons, 1) \
  X(364, kerkytheaPointGlobalPhotons, 1) \
  X(365, kerkytheaSpotGlobalPhotons, 1) \
  X(366, kerkytheaDirectionalCausticPhotons, 1) \
  X(367, kerkytheaPointCausticPhotons, 1) \
  X(368, kerkytheaSpotCausticPhotons, 1) \
  X(369, kerkytheaDirectionalNegative, 0) \
  X(370, kerkytheaPointNegative, 0) \
  X(371, kerkytheaSpotNegative, 0)

// The same row form for settings with a fraction. In each default pair the hot spot is smaller
// than the fall-off: 80 and 140 for directional, 30 and 120 for point, 60 and 130 for spot.
#define VEXA_RENDERER_DOUBLES(X) \
  X(3, kerkytheaDirectionalMultiplier, 1.0) \
  X(4, kerkytheaPointMultiplier, 1.0) \
  X(5, kerkytheaSpotMultiplier, 1.0) \
  X(6, kerkytheaDirectionalFallOff, 140.0) \
  X(7, kerkytheaPointFallOff, 120.0) \
  X(8, kerkytheaDirectionalHotSpot, 80.0) \
  X(9, kerkytheaPointHotSpot, 30.0) \
  X(10, kerkytheaSpotFallOff, 130.0) \
  X(11, kerkytheaSpotHotSpot, 60.0) \
  X(12, kerkytheaSpotHotFraction, 0.5) \
  X(16, kerkytheaDirectionalRadius, 0.2) \
  X(17, kerkytheaPointRadius, 0.2) \
  X(18, kerkytheaSpotRadius, 0.2)

// Has no members of its own: both lists expand here, flags first.
struct TRendererSettings {
  VEXA_RENDERER_FLAGS(VEXA_SETTING_INT)
  VEXA_RENDERER_DOUBLES(VEXA_SETTING_DOUBLE)
};
