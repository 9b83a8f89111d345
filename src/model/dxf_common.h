// The DXF common reading record: the group values of the entity being read
// and its pending polyline vertices. The DXF reader fills it; its builders,
// packers and writer read it; other readers (VRML grids, block instances,
// mesh-to-grid, extrusion) fill the fields they share with it.
#pragma once

#include <cstdint>

#include "geometry/math_types.h"

struct tag_DXF_VERTEX {
  tag_DXF_VERTEX* prev;
  tag_DXF_VERTEX* next;
  double position[3];
  uint32_t faceIndexes[4];  // polyface corners, groups 71-74, as absolute values
  int32_t hiddenEdges[4];   // 1 where the matching corner group was negative
  double startWidth, endWidth;
  double bulge;
  double tangent;
  // Work fields of the polyline builder.
  double stepX, stepY, direction, rawAngle, sweep, radius, side, startAngle, normalX, normalY;
  int16_t bulgeSet;
  uint16_t flags;
  int32_t arcPoints;
  double arcCentre[3];
};

struct tag_DXF_POINT3 {
  double x, y, z;
};

struct tag_DXF_COMMON {
  tag_DXF_VERTEX* firstVertex;
  tag_DXF_VERTEX* lastVertex;
  tag_DXF_POINT3 points[7];  // groups 10+k / 20+k / 30+k
  double elevation;          // 38
  double thickness;          // 39
  double reals[6];           // 40-45
  double angles[4];          // 50-53, degrees
  tag_DVECTOR extrusion;     // 210, 220, 230
  int32_t extrusionSet;
  int32_t extraEdges, extraFaces;  // closure edges and faces of an M x N grid
  int32_t entityCode;
  int32_t splineFlags, splineDegree;
  int32_t knotCapacity, knotCount;
  int32_t controlCapacity, controlCount;
  int32_t fitCapacity, fitCount;
  double splineTolerances[3];
  tag_DXF_POINT3 startTangent, endTangent;
  double* knots;
  double* weights;
  tag_DXF_POINT3* controlPoints;
  tag_DXF_POINT3* fitPoints;
  int32_t int60, int62, int66, int67, int68, int69, int70, int71, int72, int73, int74, int75, int90;
  int32_t meshKind;       // how Set_Edges_Faces joins the vertices: 1-4
  int32_t polylineFlags;  // group 70 of POLYLINE and LWPOLYLINE
  int32_t matrixSet;      // Do_InsertBlock places the block by `matrix`
  double matrix[4][4];    // row vector times matrix, translation in matrix[3]
  int32_t presetOutputName;  // new layers take `outputName` and `layerNumber`
  int32_t layerNumber;
  int32_t text1Length, text2Length, text3Length;
  char* text1;
  char* text2;
  char* text3;
  char blockName[80];
  char lineTypeName[80];
  char styleName[80];
  char currentLayerName[80];  // group 8; the name Find_Layer looks up or gives
  char outputName[80];
};
