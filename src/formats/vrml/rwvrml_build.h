// The build step of the VRML reader: walks the node tree with the transforms,
// materials and VRML 1.0 state in force and makes layers, mesh chunks, scene
// cameras and scene lights. Points stay in VRML's Y-up axes until the reader
// turns the finished chunks.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "formats/vrml/rwvrml.h"

struct tag_DXF_DATA;
struct tag_DXF_LAYER;
class TVexaBase;

namespace vrml {

struct Mat {
  double m[4][4];
  static Mat Identity();
  Mat operator*(const Mat& b) const;
  void Apply(const double* p, double* out) const;       // a point
  void Rotate(const double* p, double* out) const;      // a direction
};
// Rotation about an axis, normalised first (a zero axis gives the identity).
Mat Rotation(double x, double y, double z, double angle);
// Axis and angle (radians, at most a half turn) of the rotation part of m;
// no turn gives the axis (0, 0, 1).
void Axis_Angle(const Mat& m, float* out);

// The surface values a layer takes from a Material.
struct Material {
  float diffuse[3] = {0.8f, 0.8f, 0.8f};
  float emissive[3] = {0, 0, 0};
  float specular[3] = {0, 0, 0};
  float ambient = 0.2f, shininess = 0.2f, transparency = 0;
  bool given = false;  // a Material node set these
};

// The polygons of a mesh being assembled, stored flat: polygon i has the
// corners corners[start[i]] up to corners[start[i + 1]], as point numbers.
// Texture points, normals and colours, when the mesh has them, run alongside
// the corners, one per corner of every polygon; `color` holds one packed
// 0xRRGGBB per polygon when the faces carry colours.
struct Polygons {
  Large_Vector<int> corners;
  Large_Vector<size_t> start = {0};
  Large_Vector<std::array<float, 2>> uv;
  Large_Vector<std::array<float, 3>> normals;
  Large_Vector<std::array<float, 3>> colors;
  Large_Vector<int> color;

  size_t size() const { return start.size() - 1; }
  bool empty() const { return start.size() == 1; }
  size_t Begin(size_t i) const { return start[i]; }
  size_t Count(size_t i) const { return start[i + 1] - start[i]; }
  int* Corners(size_t i) { return corners.data() + start[i]; }
  const int* Corners(size_t i) const { return corners.data() + start[i]; }
  // Ends the polygon whose corners were appended since the last one ended.
  void End() { start.push_back(corners.size()); }
  void Add(std::initializer_list<int> c) {
    corners.insert(corners.end(), c);
    End();
  }
};

// A mesh in the making: points (already placed by the transforms) and
// polygons, with the layer settings that go with it.
struct Mesh {
  Large_Vector<std::array<double, 3>> points;
  Polygons polygons;
  std::vector<std::array<int, 2>> lines;     // line-set edges
  std::vector<int> lonePoints;               // line-set polylines of one point: vertices alone
  std::vector<std::array<float, 3>> colors;  // point-set colours, one per point
  bool isPoints = false;                     // a point set: the points are the mesh
  bool ccw = true;
  bool solid = true;
  float creaseAngle = 0;
  bool creaseGiven = false;
};

// Primitive and grid meshes, in the node's own axes (rwvrml_shapes.cpp).
void Make_Box(double sx, double sy, double sz, Mesh* out);
void Make_Cone(double radius, double height, int sides, bool side, bool bottom, Mesh* out);
void Make_Cylinder(double radius, double height, int sides, bool side, bool top, bool bottom, Mesh* out);
void Make_Sphere(double radius, int density, Mesh* out);
// False (nothing made) when the dimensions are below 2, their product
// passes the limit or the heights are too few.
bool Make_ElevationGrid(int64_t xDimension, int64_t zDimension, double xSpacing, double zSpacing,
                        const Vrml_Floats& heights, const Vrml_Floats* texels, Mesh* out);

// Polygons, by their number in the index list (a -1 ends each), whose points
// are those of an earlier polygon of as many points, in any order or winding;
// a polygon that names a point twice neither repeats nor is repeated. Empty
// when nothing can repeat.
std::vector<char> Repeated_Polygons(const Vrml_Ints& index);

}  // namespace vrml
