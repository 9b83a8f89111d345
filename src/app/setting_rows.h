// A settings group declares its rows as members through these. A row is
// (position in the preferences file, name, default); it holds 0 until the
// core sets the defaults as it starts (TVexaBase::Init_vexaFlags).
#pragma once

#include <cstdint>

#define VEXA_SETTING_INT(index, name, value) int32_t name = 0;
#define VEXA_SETTING_DOUBLE(index, name, value) double name = 0.0;
