// Math value types of the geometry library.
//
// Plain records, copied by value or passed by pointer; none owns anything.
// Matrices are double[4][4], row-major, applied to column vectors with the
// translation in the last column, so that A·B applies B first.
#pragma once

#include <cstdint>

// A position.
struct tag_POYNT {
  double x, y, z;
};

// A direction or a difference of points; same layout as tag_POYNT.
struct tag_DVECTOR {
  double x, y, z;
};

// A point with its transformed form and its pixel on the screen. In view
// space tx runs right, ty is the depth away from the eye and tz runs up.
struct tag_SVECTOR {
  double x, y, z;
  double tx, ty, tz;
  int32_t sx, sy;
};

// A point of an Imagine object file: 16.16 fixed point.
struct tag_LVECTOR {
  int32_t x, y, z;
};

// Quaternion, scalar last. Also carries an axis (x, y, z) and an angle in
// degrees (w) for the axis-angle conversions.
struct tag_QUAT {
  double x, y, z, w;
};

struct tag_FTEXEL {
  float u, v;
};

// Three rotation angles in degrees. The axis order travels separately as a
// code 0..5: XYZ, XZY, YXZ, YZX, ZXY, ZYX, the first letter applied first.
struct tag_EULERANGLES {
  double x, y, z;
};

// The plane a·x + b·y + c·z + d = 0.
struct tag_PLANE_EQ {
  double a, b, c, d;
};

// Where a line meets a sphere: count is 0, 1 or 2.
struct tag_SPHERE_LINE_INTERSECT {
  int32_t count;
  tag_POYNT point1;
  tag_POYNT point2;
};
