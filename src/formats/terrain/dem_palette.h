// The built-in elevation palette: 256 colours (red, green, blue, 0 to 255)
// of which 5 to 243 are the heights above sea level.
#pragma once

#include <cstdint>

const uint8_t (*Dem_Default_Palette())[3];
