// Material values the LightWave readers and writers share.
#pragma once

#include <algorithm>
#include <cmath>

#include "model/records.h"

// The index of refraction a surface gives a layer, kept within 1.0 to 3.55;
// a value that is no number leaves the layer's index as it was.
inline void Lw_Set_Refraction(tag_LAYERDATA* ld, float value) {
  if (ld && std::isfinite(value)) ld->refraction = std::clamp(value, 1.0f, 3.55f);
}
