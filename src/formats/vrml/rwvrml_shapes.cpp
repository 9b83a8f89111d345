// Primitive and grid meshes of the VRML reader, in the node's own axes.
// Every face turns counter-clockwise seen from outside, as a face set's do.
#include <algorithm>
#include <cmath>

#include "formats/vrml/rwvrml_build.h"

namespace vrml {

namespace {
// Point k of a ring of n: angle 3π/2 + k·2π/n, so point 0 lies at (0, y, -r).
void Ring_Point(int k, int n, double* c, double* s) {
  // The angle is summed in k steps instead of computed as k * step, so a call costs k additions.
  // Equal k and n give identical results, which lets separately built rings match point for point.
  // With n = 4 the points run -z, +x, +z, -x.
  double theta = 3 * M_PI / 2;
  const double step = 2 * M_PI / n;
  for (int i = 0; i < k; ++i) {
    theta += step;
    if (theta >= 2 * M_PI) theta -= 2 * M_PI;
  }
  *c = std::cos(theta);
  *s = std::sin(theta);
}

// The uv list runs parallel to the corners, not to the points, so it needs one entry per corner in
// the same order. A point shared by several faces can thus carry a different uv in each of them.
void Add(Mesh* m, std::initializer_list<int> corners, const std::vector<std::array<float, 2>>& uv) {
  m->polygons.uv.insert(m->polygons.uv.end(), uv.begin(), uv.end());
  m->polygons.Add(corners);
}

// A triangle that closes a ring takes u = 0 where it had u = 1.
void Seam(std::vector<std::array<float, 2>>* uv) {
  // The exact test against 1.0f holds because rings start their u at exactly 1 and count down.
  // With four points u is 1, 0.75, 0.5, 0.25: the closing face pairs 0.25 with 1, and the 1
  // becomes 0. The first face pairs 1 with 0.75 and stays as it is.
  bool one = false, low = false;
  for (auto& c : *uv) one = one || c[0] == 1.0f, low = low || c[0] < 0.3f;
  if (one && low)
    for (auto& c : *uv)
      if (c[0] == 1.0f) c[0] = 0;
}

// A disc of n points at height y facing up or down; g is the v factor.
void Disc(Mesh* m, int n, double r, double y, bool up, double g) {
  // The centre goes in first and the rim follows directly, at centre + 1 to centre + n. The
  // welding in Make_Cone and Make_Cylinder relies on this layout and on exactly n triangles being
  // added.
  const int centre = int(m->points.size());
  m->points.push_back({0, y, 0});
  std::vector<std::array<float, 2>> uv(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) {
    double c, s;
    Ring_Point(k, n, &c, &s);
    m->points.push_back({r * c, y, r * s});
    // The clamp keeps rounding in the sine and cosine from pushing a coordinate just outside 0 to
    // 1.
    uv[size_t(k)] = {float(std::clamp(0.5 + 0.5 * c, 0.0, 1.0)), float(std::clamp(0.5 + g * s, 0.0, 1.0))};
  }
  const std::array<float, 2> mid = {0.5f, 0.5f};
  for (int i = 0; i < n; ++i) {
    const int a = centre + 1 + i, b = centre + 1 + (i + 1) % n;
    // Ring points run clockwise seen from above.
    if (up) Add(m, {b, a, centre}, {uv[size_t((i + 1) % n)], uv[size_t(i)], mid});
    else Add(m, {centre, a, b}, {mid, uv[size_t(i)], uv[size_t((i + 1) % n)]});
  }
}

// The side of a cone or cylinder: rings of n points at y top and bottom.
void Side(Mesh* m, int n, double rTop, double rBottom, double yTop, double yBottom) {
  // A top radius of exactly 0 gives one shared apex point in place of a top ring, and one triangle
  // per side in place of two. The points are then the apex followed by the bottom ring; otherwise
  // they are the top ring followed by the bottom ring.
  const bool apex = rTop == 0;
  const int top = int(m->points.size());
  if (apex) m->points.push_back({0, yTop, 0});
  const int ringTop = apex ? -1 : int(m->points.size());
  std::vector<float> u(static_cast<size_t>(n));
  double uk = 1;
  for (int k = 0; k < n; ++k) {
    double c, s;
    Ring_Point(k, n, &c, &s);
    if (!apex) m->points.push_back({rTop * c, yTop, rTop * s});
    u[size_t(k)] = float(uk);
    uk -= 1.0 / n;
  }
  const int ringBottom = int(m->points.size());
  for (int k = 0; k < n; ++k) {
    double c, s;
    Ring_Point(k, n, &c, &s);
    m->points.push_back({rBottom * c, yBottom, rBottom * s});
  }
  for (int k = 0; k < n; ++k) {
    const int next = (k + 1) % n;
    if (apex) {
      // The 2 is a placeholder that Seam treats as neither 1 nor low, so the apex cannot affect
      // the seam test. The mean has to be taken after Seam: with n = 4 the closing face has 0 and
      // 0.25, giving 0.125, where the unshifted 1 and 0.25 would give 0.625.
      std::vector<std::array<float, 2>> uv = {{u[size_t(next)], 0}, {u[size_t(k)], 0}, {2, 1}};
      Seam(&uv);
      uv[2][0] = (uv[0][0] + uv[1][0]) / 2;  // the apex takes the mean of its base
      Add(m, {ringBottom + next, ringBottom + k, top}, uv);
    } else {
      // Each quad of the wall is split along the diagonal from top k to bottom next. Both halves
      // go through Seam separately, and both contain the next point, so on the closing quad they
      // shift alike.
      std::vector<std::array<float, 2>> a = {{u[size_t(k)], 1}, {u[size_t(next)], 0}, {u[size_t(k)], 0}};
      std::vector<std::array<float, 2>> b = {{u[size_t(k)], 1}, {u[size_t(next)], 1}, {u[size_t(next)], 0}};
      Seam(&a);
      Seam(&b);
      Add(m, {ringTop + k, ringBottom + next, ringBottom + k}, a);
      Add(m, {ringTop + k, ringTop + next, ringBottom + next}, b);
    }
  }
}
}  // namespace

// The box is centred on the origin. Its eight points are shared by twelve triangles, and base
// offsets the indices so that the box can be appended to a mesh that already has points.
void Make_Box(double sx, double sy, double sz, Mesh* out) {
  // In a corner's index, bit 0 selects +x, bit 1 selects +z and bit 2 selects +y; corner 5 is
  // therefore (1, 1, -1). The order matters because kFace refers to corners by index, and kUV
  // follows kFace row by row and corner by corner.
  static const int kCorner[8][3] = {{-1, -1, -1}, {1, -1, -1}, {-1, -1, 1}, {1, -1, 1},
                                    {-1, 1, -1},  {1, 1, -1},  {-1, 1, 1},  {1, 1, 1}};
  // Faces in their final turning: the table's corners taken last first.
  static const int kFace[12][3] = {{2, 0, 1}, {3, 2, 1}, {4, 5, 0}, {5, 1, 0}, {6, 4, 0}, {2, 6, 0},
                                   {7, 1, 5}, {3, 1, 7}, {7, 6, 2}, {3, 7, 2}, {6, 5, 4}, {7, 5, 6}};
  static const float kUV[12][3][2] = {{{0, 1}, {0, 0}, {1, 0}}, {{1, 1}, {0, 1}, {1, 0}}, {{1, 1}, {0, 1}, {1, 0}},
                                      {{0, 1}, {0, 0}, {1, 0}}, {{1, 1}, {0, 1}, {0, 0}}, {{1, 0}, {1, 1}, {0, 0}},
                                      {{0, 1}, {1, 0}, {1, 1}}, {{0, 0}, {1, 0}, {0, 1}}, {{1, 1}, {0, 1}, {0, 0}},
                                      {{1, 0}, {1, 1}, {0, 0}}, {{0, 0}, {1, 1}, {0, 1}}, {{1, 0}, {1, 1}, {0, 0}}};
  const int base = int(out->points.size());
  for (const auto& c : kCorner) out->points.push_back({c[0] * sx / 2, c[1] * sy / 2, c[2] * sz / 2});
  for (int f = 0; f < 12; ++f)
    Add(out, {base + kFace[f][0], base + kFace[f][1], base + kFace[f][2]},
        {{kUV[f][0][0], kUV[f][0][1]}, {kUV[f][1][0], kUV[f][1][1]}, {kUV[f][2][0], kUV[f][2][1]}});
}

void Make_Cone(double radius, double height, int sides, bool side, bool bottom, Mesh* out) {
  sides = std::clamp(sides, 3, 360);
  // With both parts switched off the whole cone is built, so the call never leaves the mesh
  // without new faces.
  if (!side && !bottom) side = bottom = true;
  // The side's rim and the bottom's rim are one ring of points.
  const int base = int(out->points.size());
  if (side) Side(out, sides, 0, radius, height / 2, -height / 2);
  if (bottom) {
    // With a side present, the apex is at base and the rim at base + 1 to base + sides. For base 0
    // and 4 sides the centre is 5 and the disc's own rim 6 to 9, so corner 7 becomes 0 + 1 + (7 -
    // 5 - 1) = 2. The centre itself is not above centre and keeps its index.
    const int centre = int(out->points.size());
    Disc(out, sides, radius, -height / 2, false, 0.5);
    if (side) {
      // Weld: the disc's rim becomes the side's rim.
      for (size_t k = out->polygons.Begin(out->polygons.size() - size_t(sides)); k < out->polygons.corners.size(); ++k)
        if (int& c = out->polygons.corners[k]; c > centre) c = base + 1 + (c - centre - 1);
      // The disc's rim points are no longer referenced after the weld and sit at the very end, so
      // cutting there keeps the centre and disturbs no other index.
      out->points.resize(size_t(centre) + 1);
    }
  }
}

void Make_Cylinder(double radius, double height, int sides, bool side, bool top, bool bottom, Mesh* out) {
  sides = std::clamp(sides, 3, 360);
  if (!side && !top && !bottom) side = top = bottom = true;
  const double h = height / 2;
  const int base = int(out->points.size());
  if (side) Side(out, sides, radius, radius, h, -h);
  // Each disc is welded and trimmed before the next one is added, because the weld takes the last
  // "sides" faces and the trim cuts the end of the point list. Without a side the disc keeps its
  // own rim.
  auto disc = [&](bool up) {
    const int centre = int(out->points.size());
    Disc(out, sides, radius, up ? h : -h, up, up ? -0.5 : 0.5);
    if (!side) return;
    // For a non-zero radius Side lays the top ring at base and the bottom ring right after it.
    // With base 0 and 4 sides, the top disc's rim 9 to 12 maps to 0 to 3, and the bottom disc's
    // rim 10 to 13 then maps to 4 to 7.
    const int ring = base + (up ? 0 : sides);
    for (size_t k = out->polygons.Begin(out->polygons.size() - size_t(sides)); k < out->polygons.corners.size(); ++k)
      if (int& c = out->polygons.corners[k]; c > centre) c = ring + (c - centre - 1);
    out->points.resize(size_t(centre) + 1);
  };
  if (top) disc(true);
  if (bottom) disc(false);
}

// Each half is built from its pole to the equator, first all its rings and then the bands between
// them. With d = 2 a half has a ring of 4 points at 45 degrees and the equator of 8, which makes
// 18 points and 32 triangles in total.
void Make_Sphere(double radius, int d, Mesh* out) {
  d = std::clamp(d, 1, 64);
  const int base = int(out->points.size());
  // Ring l of a half holds 4(l + 1) points; the last ring is the equator, shared.
  std::vector<int> equator;
  for (int half = 0; half < 2; ++half) {
    const double sign = half == 0 ? 1 : -1;
    const int pole = int(out->points.size());
    out->points.push_back({0, sign * radius, 0});
    std::vector<std::vector<int>> rings;
    std::vector<std::vector<std::array<float, 2>>> ruv;
    for (int l = 0; l < d; ++l) {
      const int count = 4 * (l + 1);
      const double phi = (90.0 - (l + 1) * 90.0 / d) * M_PI / 180.0;
      const bool last = l == d - 1;
      // The equator is set to exactly radius 1 and height 0 so that rounding in phi cannot move it
      // off the plane where the halves meet.
      const double r = last ? 1.0 : std::cos(phi), y = last ? 0.0 : sign * std::sin(phi);
      std::vector<int> ring;
      std::vector<std::array<float, 2>> uv;
      double u = 1;
      const float v = float(half == 0 ? 1 - (l + 1) / (2.0 * d) : (l + 1) / (2.0 * d));
      for (int m = 0; m < count; ++m) {
        // The lower half reuses the upper half's equator indices, so the halves join without
        // duplicate points. Both walk the ring in the same order, so point m also gets the same u.
        if (last && half == 1) {
          ring.push_back(equator[size_t(m)]);
        } else {
          double c, s;
          Ring_Point(m, count, &c, &s);
          ring.push_back(int(out->points.size()));
          out->points.push_back({radius * r * c, radius * y, radius * r * s});
        }
        uv.push_back({float(u), v});
        u -= 1.0 / count;
      }
      if (last && half == 0) equator = ring;
      rings.push_back(std::move(ring));
      ruv.push_back(std::move(uv));
    }
    const std::array<float, 2> poleUV = {0.5f, half == 0 ? 1.0f : 0.0f};
    auto tri = [&](int a, std::array<float, 2> ua, int b, std::array<float, 2> ub, int c, std::array<float, 2> uc) {
      std::vector<std::array<float, 2>> uv = {ua, ub, uc};
      Seam(&uv);
      // The lower half turns the other way.
      if (half == 1) {
        // Corners and uvs are reversed together, which keeps each uv with its point.
        Add(out, {c, b, a}, {uv[2], uv[1], uv[0]});
      } else {
        Add(out, {a, b, c}, uv);
      }
    };
    for (int l = 0; l < d; ++l) {
      const auto& C = rings[size_t(l)];
      const auto& CU = ruv[size_t(l)];
      const int nc = int(C.size());
      // The first ring has no ring inside it, so its four triangles fan out from the pole.
      if (l == 0) {
        for (int q = 0; q < 4; ++q)
          tri(pole, poleUV, C[size_t((q + 1) % nc)], CU[size_t((q + 1) % nc)], C[size_t(q)], CU[size_t(q)]);
        continue;
      }
      const auto& P = rings[size_t(l - 1)];
      const auto& PU = ruv[size_t(l - 1)];
      const int np = int(P.size());
      for (int q = 0; q < 4; ++q) {
        // Each quarter of the band starts at point q * l of the inner ring and q * (l + 1) of the
        // outer one, and holds 2l + 1 triangles. Even t has its base on the outer ring, odd t on
        // the inner. For l = 1, q = 3 the start is 3 and 6; at t = 2 the inner index 4 wraps to 0
        // and the outer 8 wraps to 0, closing both rings.
        const int a = q * l, b = q * (l + 1);
        for (int t = 0; t <= 2 * l; ++t) {
          if (t % 2 == 0) {
            const int pi = (a + t / 2) % np, c1 = (b + t / 2 + 1) % nc, c0 = (b + t / 2) % nc;
            tri(P[size_t(pi)], PU[size_t(pi)], C[size_t(c1)], CU[size_t(c1)], C[size_t(c0)], CU[size_t(c0)]);
          } else {
            const int p0 = (a + (t - 1) / 2) % np, p1 = (a + (t + 1) / 2) % np, c1 = (b + (t + 1) / 2) % nc;
            tri(P[size_t(p0)], PU[size_t(p0)], P[size_t(p1)], PU[size_t(p1)], C[size_t(c1)], CU[size_t(c1)]);
          }
        }
      }
    }
  }
  (void)base;
}

// Returns false before touching the mesh if the dimensions or the number of heights do not fit.
// Heights beyond xd * zd are ignored.
bool Make_ElevationGrid(int64_t xd, int64_t zd, double xs, double zs, const Vrml_Floats& heights,
                        const Vrml_Floats* texels, Mesh* out) {
  // At least two points each way are needed for one quad, and this also keeps the divisors xd - 1
  // and zd - 1 from being zero. Each dimension is bounded before the two are multiplied.
  if (xd < 2 || zd < 2 || xd > TRwvrml::kMaxGridPoints || zd > TRwvrml::kMaxGridPoints) return false;
  if (xd * zd > TRwvrml::kMaxGridPoints || int64_t(heights.size()) < xd * zd) return false;
  const int base = int(out->points.size());
  // Rows from the last to the first; each row from column 0.
  auto index = [&](int64_t c, int64_t r) { return base + int((zd - 1 - r) * xd + c); };
  std::vector<std::array<float, 2>> uv(size_t(xd * zd));
  size_t texel = 0;
  // This order must agree with index(). For a 3 by 2 grid, column 1 of row 0 is pushed fifth and
  // index() gives (2 - 1 - 0) * 3 + 1 = 4, while its height is still read from entry 1.
  for (int64_t r = zd - 1; r >= 0; --r) {
    double x = 0;
    for (int64_t c = 0; c < xd; ++c) {
      out->points.push_back({x, heights[size_t(r * xd + c)], double(r) * zs});
      x += xs;
      auto& t = uv[size_t(index(c, r) - base)];
      if (texels) {
        // Texels are consumed in pairs in the order the points are pushed, with v flipped. When
        // the list runs short the remaining points get (0, 0), and an odd last value is not used.
        if (texel + 1 < texels->size()) t = {(*texels)[texel], 1 - (*texels)[texel + 1]};
        else t = {0, 0};
        texel += 2;
      } else {
        t = {float(double(c) / double(xd - 1)), float(double(r) / double(zd - 1))};
      }
    }
  }
  for (int64_t r = 0; r + 1 < zd; ++r)
    for (int64_t c = 0; c + 1 < xd; ++c) {
      // Row r + 1 lies further along z for a positive zs, so a, f, e, b goes around the cell
      // starting towards +z.
      const int a = index(c, r), b = index(c + 1, r), e = index(c + 1, r + 1), f = index(c, r + 1);
      // Counter-clockwise seen from above (+y).
      Add(out, {a, f, e, b},
          {uv[size_t(a - base)], uv[size_t(f - base)], uv[size_t(e - base)], uv[size_t(b - base)]});
    }
  return true;
}

}  // namespace vrml
