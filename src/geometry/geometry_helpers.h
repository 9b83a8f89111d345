// Point-based forms of the vertex geometry and the plane tests of the
// polygon divider. The core object's vertex routines and its division
// record forward to these, so the math is kept (and tested) in one place.
#pragma once

#include <functional>

#include "geometry/math_types.h"
#include "geometry/polygon_types.h"

namespace vexa_geom {

// Normal (C − A) × (B − A), made unit: it points to the side from which
// A, B, C run clockwise.
tag_DVECTOR Triangle_Normal(const tag_POYNT& A, const tag_POYNT& B, const tag_POYNT& C);

// Heron's formula; 0 for a degenerate triangle.
double Triangle_Area(const tag_POYNT& A, const tag_POYNT& B, const tag_POYNT& C);

// 1 when the quad A, B, C, D (in that order) is convex.
int Quad_Convex(const tag_POYNT& A, const tag_POYNT& B, const tag_POYNT& C, const tag_POYNT& D);

// Fetches point i (0 .. n − 1) of a set; false when it does not exist.
using PointSource = std::function<bool(int i, tag_POYNT* p)>;

// 1 when the n points all lie within tolerance of one plane, which then goes
// to out; otherwise 0. out is zeroed first (when given) once n is known.
int Points_In_Same_Plane(int n, const PointSource& points, double tolerance, tag_PLANE_EQ* out);

}  // namespace vexa_geom

// The plane tests read the division record given to them and stop early
// when *errorCount (if given) turns nonzero.
namespace vexa_lws {

void Set_Min_Max_LW_Data(tag_LW_SPECIAL& lws, tag_LW_DATA* record);
void Set_Min_Max_LW_Check_Edge(tag_LW_SPECIAL& lws);
int Check_Edge_Crossing(tag_LW_SPECIAL& lws, int recordCount, const int* errorCount);
int Check_Edge_In_Polygon(tag_LW_SPECIAL& lws, int pointCount);
int Check_No_Points_In_Face(tag_LW_SPECIAL& lws, int pointCount, int pointA, int pointB, int pointC,
                            const int* errorCount);

}  // namespace vexa_lws
