// Work records of the polygon divider. The work area embeds one
// tag_LW_SPECIAL (its `lws`); its arrays exist only while polygons are
// being divided.
#pragma once

#include <cstdint>

#include "geometry/math_types.h"

// One edge of the polygon being divided, in the XY plane.
struct tag_LW_DATA {
  int32_t a, b;  // corner positions (indexes into vv and pList)
  // 1 boundary edge not yet used, 0 inner edge not yet used; +1 per triangle
  // made from it (2 or more is full); 10 a dead record.
  int32_t state;
  tag_POYNT* endA;  // vv[a] and vv[b], set by Set_Min_Max_LW_Data
  tag_POYNT* endB;
  double minX, maxX, minY, maxY;
  double dx, dy;  // end a minus end b, 0 below 1e-8
  double slope;   // dx / dy, 0 when |dy| <= 1e-6
};

// The candidate inner edge under test.
struct tag_LW_CHECK_EDGE {
  tag_POYNT* endA;
  tag_POYNT* endB;
  double minX, minY, maxX, maxY;
  double dx, dy;
  double slope;
};

// The division work record.
struct tag_LW_SPECIAL {
  int32_t* pList;            // point index of each corner position
  uint8_t* maskArray;        // pair table of the divider: 5 * maxPoints + 1 int32 values
  uint8_t* checkEdgeFlags;   // per edge record: looked at by the crossing test
  tag_LW_DATA* lwData;       // boundary records first, then inner edges
  tag_POYNT* vv;             // corners turned into the XY plane
  int32_t wantVnormals;
  float (*vnormals)[3];      // corner normals by corner position
  tag_LW_CHECK_EDGE checkEdge;
  double polygonNormal[3];
  int32_t maxPoints, maxEdges, maxFaces;  // compared as unsigned numbers
  int32_t pListBytes, maskArrayBytes, lwDataBytes, vvBytes;
  int32_t checkPointA, checkPointB;  // point indexes of checkEdge's ends
};
