// Header variables of a DXF drawing: the values of the `$`-variables of a
// HEADER section, kept to be written again as DXF. Variables are known by
// their row (1 to 237) in one table of names and group codes; row 0 is the
// section end. Each kind of value has its own array, in the order of the
// rows' group codes and then of the rows.
#pragma once

#include <cstdint>

#include "ui/my_ansistring.h"

constexpr int kDxfHeaderRows = 238;
constexpr int kDxfHeaderTexts = 30, kDxfHeaderPoints2 = 9, kDxfHeaderPoints3 = 25, kDxfHeaderReals = 52,
              kDxfHeaderInts = 121;

struct tag_DXF_HEADER {
  TMy_AnsiString texts[kDxfHeaderTexts];
  double points2[kDxfHeaderPoints2][2] = {};
  double points3[kDxfHeaderPoints3][3] = {};
  double reals[kDxfHeaderReals] = {};
  int32_t ints[kDxfHeaderInts] = {};
};

// One variable's value on its way in or out; only the member of the
// variable's kind means anything.
struct tag_DXF_HEADER_ATTRIBUTE {
  TMy_AnsiString text;
  int32_t value;
  double real;
  double xyz[3];
};

enum class DxfHeaderKind { None, Text, Point2, Point3, Real, Int };
DxfHeaderKind Dxf_Header_Kind(int groupCode);
