// Content tests that identification calls outside the match table.
#pragma once

#include <cstdint>

class TVexaBase;

// Nonzero when the open stream is a headerless text file of points.
int Check_XYZ_Points(TVexaBase& core, uint64_t handle);
