// Vectors, planes and triangles; fixed point and NaN scrubbing.
#include <algorithm>
#include <cmath>

#include "app/vexabase.h"
#include "geometry/geometry_helpers.h"
#include "geometry/geometry_part.h"

namespace {

// Holds the basic vector, plane and triangle arithmetic, with 16.16 fixed-point conversion, angle
// wrapping and replacement of values that are not finite. Most pointer forms answer null with a
// neutral value or do nothing, and lengths near zero are caught before a division. The larger
// tests build on the small routines: the flatness test picks three points, has the plane routine
// fit a normalised plane, and then measures each point against it.
constexpr double kPi = 3.14159265358979323846;

double Snap(double v, double limit) { return std::fabs(v) < limit ? 0.0 : v; }

tag_DVECTOR Minus(const tag_POYNT& a, const tag_POYNT& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

double Distance(const tag_POYNT& a, const tag_POYNT& b) {
  tag_DVECTOR d = Minus(a, b);
  return TGeometryPart::Length_DVector(&d);
}

}  // namespace

TGeometryPart::TGeometryPart(TVexaBase& core) : core(core) {}

double TGeometryPart::Imagine_Int32_To_Double(int v) { return v / 65536.0; }

// Truncates towards zero and saturates: 1.5 gives 98304, and 32768.0, which would be 2^31, gives
// INT32_MAX. The limits are tested before the cast because converting an out-of-range double is
// undefined.
int TGeometryPart::Double_To_Imagine_Int32(double d) {
  double t = d * 65536.0;
  if (std::isnan(t)) return 0;  // converting NaN to an integer is undefined
  if (t <= -2147483648.0) return INT32_MIN;
  if (t >= 2147483647.0) return INT32_MAX;
  return static_cast<int>(t);
}

// A value whose exponent bits are all ones (NaN or infinity) becomes +0.
void TGeometryPart::Check_Double1_For_NAN(double* v) {
  if (v && !std::isfinite(*v)) *v = 0.0;
}

// v must point at three doubles in a row.
void TGeometryPart::Check_Double3_For_NAN(double* v) {
  if (!v) return;
  for (int i = 0; i < 3; ++i) Check_Double1_For_NAN(v + i);
}

void TGeometryPart::Check_Float1_For_NAN(float* v) {
  if (v && !std::isfinite(*v)) *v = 0.0f;
}

void TGeometryPart::Check_Float2_For_NAN(float* v) {
  if (!v) return;
  for (int i = 0; i < 2; ++i) Check_Float1_For_NAN(v + i);
}

// Brings an angle in degrees into the range above -180 up to and including 180: 270 becomes -90,
// 540 becomes 180 and -180 becomes 180.
double TGeometryPart::Check_Angle(double a) {
  // Stepping by 360 never ends for an infinite angle or one so large that
  // subtracting 360 no longer changes it; fmod lands on the same range.
  if (!std::isfinite(a)) return 0.0;
  // Up to 36000 the loops below need at most about a hundred steps.
  if (std::fabs(a) > 36000.0) a = std::fmod(a, 360.0);
  while (a > 360.0) a -= 360.0;
  while (a < -360.0) a += 360.0;
  if (a == 360.0 || std::fabs(a + 360.0) < 1e-6) a = 0.0;
  if (a < -180.0) a += 360.0;
  if (a > 180.0) a -= 360.0;
  if (std::fabs(a + 180.0) < 1e-6) return 180.0;
  return a;
}

double TGeometryPart::Length_DVector(const tag_DVECTOR* v) {
  if (!v) return 0.0;
  return std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z);
}

void TGeometryPart::Unit_DVector(tag_DVECTOR* v) {
  if (!v) return;
  double len = Length_DVector(v);
  // A vector too short to have a direction, or one whose length is NaN, becomes the zero vector,
  // so callers can recognise a degenerate result.
  if (len > 1e-14) {
    v->x /= len;
    v->y /= len;
    v->z /= len;
  } else {
    v->x = v->y = v->z = 0.0;
  }
  v->x = Snap(v->x, 1e-14);
  v->y = Snap(v->y, 1e-14);
  v->z = Snap(v->z, 1e-14);
}

double TGeometryPart::Dot_DVectors(const tag_DVECTOR* a, const tag_DVECTOR* b) {
  if (!a || !b) return 0.0;
  return a->x * b->x + a->y * b->y + a->z * b->z;
}

// out is written while a and b are still being read, so it must be a different object from both.
void TGeometryPart::Cross_DVectors(const tag_DVECTOR* a, const tag_DVECTOR* b, tag_DVECTOR* out) {
  if (!a || !b || !out) return;
  out->x = a->y * b->z - a->z * b->y;
  out->y = a->z * b->x - a->x * b->z;
  out->z = a->x * b->y - a->y * b->x;
}

double TGeometryPart::Angle_Between_DVectors(const tag_DVECTOR* a, const tag_DVECTOR* b) {
  if (!a || !b) return 0.0;
  double p = Length_DVector(a) * Length_DVector(b);
  // The negated comparison catches a NaN product as well as a zero one. The angle has no sign and
  // runs from 0 to 180 degrees.
  if (!(std::fabs(p) > 0.0)) return 0.0;
  double c = Dot_DVectors(a, b) / p;
  double angle;
  // Rounding can push the cosine of parallel vectors slightly past ±1, where acos gives NaN.
  if (c >= 1.0)
    angle = 0.0;
  else if (c <= -1.0)
    angle = 180.0;
  else
    angle = std::acos(c) * 180.0 / kPi;
  return Snap(angle, 1e-5);
}

// The fallback (0, -1, 0) is for null corners only; a triangle without area gives (0, 0, 0).
tag_POYNT TGeometryPart::Calculate_DNormal(const tag_POYNT* A, const tag_POYNT* B, const tag_POYNT* C) {
  if (!A || !B || !C) return {0.0, -1.0, 0.0};
  tag_DVECTOR n = vexa_geom::Triangle_Normal(*A, *B, *C);
  return {n.x, n.y, n.z};
}

void TGeometryPart::Get_Plane_Equation(const tag_SVECTOR* P1, const tag_SVECTOR* P2, const tag_SVECTOR* P3,
                                   tag_PLANE_EQ* out) {
  if (!P1 || !P2 || !P3 || !out) return;
  tag_DVECTOR e{P2->tx - P1->tx, P2->ty - P1->ty, P2->tz - P1->tz};
  tag_DVECTOR f{P3->tx - P1->tx, P3->ty - P1->ty, P3->tz - P1->tz};
  tag_DVECTOR n;
  Cross_DVectors(&e, &f, &n);
  double a = n.x, b = n.y, c = n.z;
  double d = -(a * P1->tx + b * P1->ty + c * P1->tz);
  // This length is twice the triangle's area. Dividing d by it too makes a*x + b*y + c*z + d a
  // signed distance, which Points_In_Same_Plane compares with its tolerance.
  double len = std::sqrt(a * a + b * b + c * c);
  // For nearly collinear points the division is skipped and the snapping below clears the tiny
  // normal, which callers can test for.
  if (len > 1e-6) {
    a /= len;
    b /= len;
    c /= len;
    d /= len;
  }
  out->a = Snap(a, 1e-6);
  out->b = Snap(b, 1e-6);
  out->c = Snap(c, 1e-6);
  out->d = Snap(d, 1e-6);
}

double TGeometryPart::Get_Z_using_Plane_Equation(double x, double y, const tag_PLANE_EQ* p) {
  // A plane this close to vertical has no single z for a given x and y, so the answer is 0, which
  // also is a possible real height.
  if (!p || std::fabs(p->c) < 1e-6) return 0.0;
  return (p->a * x + p->b * y + p->d) / -p->c;
}

namespace vexa_geom {

// The product is (C - A) x (B - A), so corners counter-clockwise in the xy plane give a normal
// along -z. Get_Plane_Equation crosses its edges the other way and gets +z for the same order.
tag_DVECTOR Triangle_Normal(const tag_POYNT& A, const tag_POYNT& B, const tag_POYNT& C) {
  tag_DVECTOR ca = Minus(C, A);
  tag_DVECTOR ba = Minus(B, A);
  tag_DVECTOR n;
  TGeometryPart::Cross_DVectors(&ca, &ba, &n);
  TGeometryPart::Unit_DVector(&n);
  return n;
}

double Triangle_Area(const tag_POYNT& A, const tag_POYNT& B, const tag_POYNT& C) {
  double p = Distance(A, B);
  double q = Distance(B, C);
  double r = Distance(C, A);
  if (!(p > 0.0 && q > 0.0 && r > 0.0)) return 0.0;
  // Collinear corners fail this strict test and count as no area. Sides 3, 4, 5 pass: s = 6 and h
  // = 36, so the area is 6.
  if (!(p < q + r && q < p + r && r < p + q)) return 0.0;
  double s = (p + q + r) / 2.0;
  double h = s * (s - p) * (s - q) * (s - r);
  return h > 0.0 ? std::sqrt(h) : 0.0;
}

// Corners must be given in order round the outline. The angles have no sign, so a reflex corner is
// measured from its smaller side and the sum falls short of 360: (0,0), (4,0), (1,1), (0,4) adds
// up to about 254. A quad bent out of its plane falls short as well.
int Quad_Convex(const tag_POYNT& A, const tag_POYNT& B, const tag_POYNT& C, const tag_POYNT& D) {
  auto corner = [](const tag_POYNT& at, const tag_POYNT& prev, const tag_POYNT& next) {
    tag_DVECTOR u = Minus(prev, at);
    tag_DVECTOR v = Minus(next, at);
    return TGeometryPart::Angle_Between_DVectors(&u, &v);
  };
  double sum = corner(A, D, B) + corner(B, A, C) + corner(C, B, D) + corner(D, C, A);
  return std::fabs(360.0 - sum) < 0.1 ? 1 : 0;
}

int Points_In_Same_Plane(int n, const PointSource& points, double tolerance, tag_PLANE_EQ* out) {
  if (!points || !out) return 0;
  *out = {0.0, 0.0, 0.0, 0.0};
  if (n < 3) return 0;

  tag_POYNT p;
  if (!points(0, &p)) return 0;
  tag_POYNT lo = p, hi = p;
  for (int i = 1; i < n; ++i) {
    // This pass proves that each point can be fetched, which is why the later passes ignore the
    // result.
    if (!points(i, &p)) return 0;
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  double ex = hi.x - lo.x, ey = hi.y - lo.y, ez = hi.z - lo.z;
  if (ex < 0.001 && ey < 0.001 && ez < 0.001) return 0;  // such a set spans no plane

  tag_SVECTOR s[3] = {};
  auto set = [&s](int k, double x, double y, double z) {
    s[k].tx = x;
    s[k].ty = y;
    s[k].tz = z;
  };
  double midX = (lo.x + hi.x) / 2.0, midY = (lo.y + hi.y) / 2.0;
  // A box thinner than 0.01 along an axis gets a plane square to that axis, built from box
  // coordinates instead of real points. A set stretched along one line gives three collinear
  // points here and is refused by the zero-normal test.
  if (ex < 0.01) {
    set(0, lo.x, midY, hi.z);
    set(1, lo.x, lo.y, lo.z);
    set(2, lo.x, hi.y, lo.z);
  } else if (ey < 0.01) {
    set(0, midX, lo.y, hi.z);
    set(1, lo.x, lo.y, lo.z);
    set(2, hi.x, lo.y, lo.z);
  } else if (ez < 0.01) {
    set(0, midX, hi.y, lo.z);
    set(1, lo.x, lo.y, lo.z);
    set(2, hi.x, lo.y, lo.z);
  } else {
    // One representative per octant around the box centre: 0..3 above the
    // centre in z, 4..7 below; within each half 0 is +x+y, 1 −x+y, 2 −x−y, 3 +x−y.
    tag_POYNT centre{midX, midY, (lo.z + hi.z) / 2.0};
    tag_POYNT kept[8];
    bool have[8] = {};
    for (int i = 0; i < n; ++i) {
      points(i, &p);
      int oct;
      bool px = p.x >= centre.x, py = p.y >= centre.y;
      if (py)
        oct = px ? 0 : 1;
      else
        oct = px ? 3 : 2;
      if (p.z < centre.z) oct += 4;
      // The first point met in an octant stands for it, so the order of the points can affect
      // which plane is tried.
      if (!have[oct]) {
        have[oct] = true;
        kept[oct] = p;
      }
    }
    int taken = 0, upper = 0;
    for (int oct = 0; oct < 8 && taken < 3; ++oct) {
      if (!have[oct]) continue;
      if (oct < 4) {
        // At most two points come from the upper half, which leaves the third for the lower half,
        // so the three do not all come from one side in z.
        if (upper == 2) continue;
        ++upper;
      }
      set(taken++, kept[oct].x, kept[oct].y, kept[oct].z);
    }
    // Missing points stay at the origin.
  }

  tag_PLANE_EQ plane;
  TGeometryPart::Get_Plane_Equation(&s[0], &s[1], &s[2], &plane);
  if (plane.a == 0.0 && plane.b == 0.0 && plane.c == 0.0) return 0;
  for (int i = 0; i < n; ++i) {
    points(i, &p);
    // The comparison is strict and negated, so a tolerance of zero refuses all sets and a NaN
    // distance counts as out of plane. out stays zero unless each point passes.
    if (!(std::fabs(plane.a * p.x + plane.b * p.y + plane.c * p.z + plane.d) < tolerance)) return 0;
  }
  *out = plane;
  return 1;
}

}  // namespace vexa_geom
