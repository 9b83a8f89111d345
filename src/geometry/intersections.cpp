// Intersections, distances and the great-circle distance.
#include <cmath>
#include <numbers>

#include "app/vexabase.h"
#include "geometry/geometry_part.h"

namespace {

// Solves lines, segments, a triangle and a sphere in parametric form: a point on a line is its
// start plus u times its direction, so u = 0 is the first point given and u = 1 the second. The
// small helpers do the vector arithmetic on values, and the static methods check their pointers,
// solve for u and turn it back into a point. They share no state and can be called in any order.
// The last function stands apart and measures along the globe from degrees.
constexpr double kEarthRadiusMetres = 6371000.0;

tag_DVECTOR Diff(const tag_POYNT& a, const tag_POYNT& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

double Dot(const tag_DVECTOR& a, const tag_DVECTOR& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

tag_DVECTOR Cross(const tag_DVECTOR& a, const tag_DVECTOR& b) {
  tag_DVECTOR out;
  TGeometryPart::Cross_DVectors(&a, &b, &out);
  return out;
}

tag_POYNT Along(const tag_POYNT& p, const tag_DVECTOR& d, double u) {
  return {p.x + u * d.x, p.y + u * d.y, p.z + u * d.z};
}

// Compares each component with the limit, not the length.
bool All_Below(const tag_DVECTOR& v, double limit) {
  return std::fabs(v.x) < limit && std::fabs(v.y) < limit && std::fabs(v.z) < limit;
}

}  // namespace

// Returns 1 for a parallel line, leaving out and u as they were. u is not held to 0..1, so the
// point may lie beyond P1 or P2. From z = 0 to z = 10 with the plane at z = 4, u is 0.4.
int TGeometryPart::plane_line_intersection(const tag_POYNT* P1, const tag_POYNT* P2, const tag_POYNT* Q,
                                       const tag_DVECTOR* n, tag_POYNT* out, double* u) {
  if (!P1 || !P2 || !Q || !n || !out || !u) return 0;
  tag_DVECTOR d = Diff(*P2, *P1);
  double num = Dot(*n, Diff(*Q, *P1));
  double den = Dot(*n, d);
  if (std::fabs(den) < 1e-14) return 1;  // parallel to the plane
  *u = num / den;
  *out = Along(*P1, d, *u);
  return 0;
}

// Puts the line into the sphere's equation and solves a·u² + b·u + cc = 0. The whole line counts,
// not just the stretch from P1 to P2. From x = -2 to x = 2 through a unit sphere at the origin, a
// = 16, b = -16, cc = 3 and disc = 64, so u is 0.75 and 0.25.
void TGeometryPart::sphere_line_intersection(const tag_POYNT* P1, const tag_POYNT* P2, const tag_POYNT* centre,
                                         double radius, tag_SPHERE_LINE_INTERSECT* out) {
  if (!out) return;
  *out = {};
  if (!P1 || !P2 || !centre) return;
  tag_DVECTOR d = Diff(*P2, *P1);
  tag_DVECTOR c{centre->x, centre->y, centre->z};
  tag_DVECTOR p{P1->x, P1->y, P1->z};
  double a = Dot(d, d);
  double b = 2.0 * Dot(d, Diff(*P1, *centre));
  // The squared distance from P1 to the centre, less the squared radius.
  double cc = Dot(c, c) + Dot(p, p) - 2.0 * Dot(c, p) - radius * radius;
  double disc = b * b - 4.0 * a * cc;
  if (std::fabs(disc) < 1e-9) disc = 0.0;
  // Must follow the snap to zero above: with a near 0 the tangent branch would divide by it.
  if (std::fabs(a) < 1e-6) disc = -1.0;  // the two points practically coincide
  if (disc < 0.0) return;
  if (disc == 0.0) {
    out->count = 1;
    out->point1 = Along(*P1, d, -b / (2.0 * a));
    return;
  }
  double root = std::sqrt(disc);
  out->count = 2;
  // The larger u comes first, so point1 is the one farther along from P1 towards P2.
  out->point1 = Along(*P1, d, (-b + root) / (2.0 * a));
  out->point2 = Along(*P1, d, (-b - root) / (2.0 * a));
}

int TGeometryPart::Is_Point_In_Triangle(const tag_POYNT* P, const tag_POYNT* A, const tag_POYNT* B,
                                    const tag_POYNT* C) {
  if (!P || !A || !B || !C) return 0;
  tag_DVECTOR e = Diff(*B, *A), f = Diff(*C, *A), g = Diff(*P, *A);
  tag_DVECTOR fg = Cross(f, g), fe = Cross(f, e), eg = Cross(e, g), ef = Cross(e, f);
  // The tolerance applies to the triple product itself.
  if (std::fabs(Dot(e, fg)) > 1e-6) return 0;
  // P must lie on C's side of AB and on B's side of AC.
  if (Dot(fg, fe) < 0.0 || Dot(eg, ef) < 0.0) return 0;
  double L = std::sqrt(Dot(ef, ef));
  if (!(L > 0.0)) return 0;
  // r and t are the weights of B and C, as ratios of areas. With A (0,0), B (4,0), C (0,4) and P
  // (1,1), both are 4/16 = 0.25; their sum stays below 1, so P is inside.
  double r = std::sqrt(Dot(fg, fg)) / L;
  double t = std::sqrt(Dot(eg, eg)) / L;
  return (r <= 1.0 && t <= 1.0 && r + t - 1.0 <= 1e-6) ? 1 : 0;
}

int TGeometryPart::Distance_From_Point_To_Line(const tag_POYNT* P, const tag_POYNT* A, const tag_POYNT* B,
                                           tag_POYNT* foot, double* dist, double* u) {
  if (!P || !A || !B || !foot || !dist || !u) return 0;
  tag_DVECTOR ab = Diff(*B, *A);
  double len2 = Dot(ab, ab);
  if (len2 == 0.0) {
    // A segment of no length has no parameter; dividing would store NaN.
    *u = 0.0;
    return 0;
  }
  *u = Dot(Diff(*P, *A), ab) / len2;
  // The foot falls outside the segment: u is already stored, but foot and dist are not.
  if (*u < 0.0 || *u > 1.0) return 0;
  *foot = Along(*A, ab, *u);
  tag_DVECTOR pf = Diff(*P, *foot);
  *dist = std::sqrt(Dot(pf, pf));
  return 1;
}

// Finds the closest points of the two lines and accepts them only when both lie within their
// segments and practically coincide. The outputs are written only on success.
int TGeometryPart::Do_Two_Lines_Intersect(const tag_POYNT* P1, const tag_POYNT* P2, const tag_POYNT* P3,
                                      const tag_POYNT* P4, tag_POYNT* out, double* ua, double* ub) {
  if (!P1 || !P2 || !P3 || !P4 || !out || !ua || !ub) return 0;
  tag_DVECTOR p43 = Diff(*P4, *P3), p21 = Diff(*P2, *P1), p13 = Diff(*P1, *P3);
  if (All_Below(p43, 1e-12) || All_Below(p21, 1e-12)) return 0;
  double d1343 = Dot(p13, p43), d4321 = Dot(p43, p21), d1321 = Dot(p13, p21);
  double d4343 = Dot(p43, p43), d2121 = Dot(p21, p21);
  double denom = d2121 * d4343 - d4321 * d4321;
  if (std::fabs(denom) < 1e-12) return 0;  // parallel
  double a = (d1343 * d4321 - d1321 * d4343) / denom;
  if (a < 0.0 || a > 1.0) return 0;
  // d4343 cannot be zero here, since a zero-length segment was turned away above.
  double b = (d1343 + d4321 * a) / d4343;
  if (b < 0.0 || b > 1.0) return 0;
  tag_POYNT pa = Along(*P1, p21, a);
  tag_POYNT pb = Along(*P3, p43, b);
  // Closest points apart: the segments pass each other.
  if (std::fabs(pa.x - pb.x) > 1e-6 || std::fabs(pa.y - pb.y) > 1e-6 || std::fabs(pa.z - pb.z) > 1e-6) return 0;
  *out = pa;
  *ua = a;
  *ub = b;
  return 1;
}

// Haversine formula, degrees in and metres out. Longitudes need no wrapping: 179 to -179 gives the
// same squared sine as a 2 degree step.
double TGeometryPart::Calculate_geoDistance(double lat1, double lon1, double lat2, double lon2) {
  double phi1 = lat1 * std::numbers::pi / 180.0, phi2 = lat2 * std::numbers::pi / 180.0;
  double dPhi = (lat2 - lat1) * std::numbers::pi / 180.0, dLambda = (lon2 - lon1) * std::numbers::pi / 180.0;
  double sp = std::sin(dPhi / 2.0), sl = std::sin(dLambda / 2.0);
  double h = sp * sp + std::cos(phi1) * std::cos(phi2) * sl * sl;
  // Rounding can push h past 1 for antipodal points, where √(1 − h) has no value.
  if (h > 1.0) h = 1.0;
  if (h < 0.0) h = 0.0;
  return kEarthRadiusMetres * 2.0 * std::atan2(std::sqrt(h), std::sqrt(1.0 - h));
}
