// Values of a work area's `triangleToolMode`: the triangle tool that owns
// the mouse, 0 when none. Stored in the work area; the numbers stay.
#pragma once

constexpr int kTriangleToolNone = 0;
constexpr int kTriangleToolCopy = 1;
constexpr int kTriangleToolDelete = 2;
constexpr int kTriangleToolDivide = 3;
constexpr int kTriangleToolFracture = 4;
constexpr int kTriangleToolRelocate = 5;
