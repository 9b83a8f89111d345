// The VRML97 Extrusion: a cross section carried along a spine, scaled and
// turned at each spine point, with optional caps.
#include <array>
#include <cmath>
#include <vector>

#include "app/vexabase.h"
#include "formats/vrml/rwvrml_walk.h"
#include "formats/vrml/vrml_settings.h"
#include "model/model_part.h"

namespace vrml {

namespace {
using V3 = std::array<double, 3>;
V3 Sub(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
V3 Cross(const V3& a, const V3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
bool Unit(V3* a) {
  const double len = std::sqrt(Dot(*a, *a));
  if (!(len > 1e-12)) return false;
  for (double& c : *a) c /= len;
  return true;
}
V3 Add(const V3& a, const V3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
V3 Scaled(const V3& a, double k) { return {a[0] * k, a[1] * k, a[2] * k}; }
// The affine map that moves a point along dir onto the plane through p with
// normal n: q - dir * (n.q - n.p) / (n.dir). The identity when the line runs
// parallel to the plane.
Mat Cut(const V3& dir, const V3& p, const V3& n) {
  Mat h = Mat::Identity();
  const double d = Dot(n, dir);
  if (!(std::fabs(d) >= 1e-14)) return h;
  const V3 k = Scaled(dir, 1 / d);
  if (!std::isfinite(k[0]) || !std::isfinite(k[1]) || !std::isfinite(k[2])) return h;
  const double np = Dot(n, p);
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) h.m[r][c] -= k[size_t(r)] * n[size_t(c)];
    h.m[r][3] = k[size_t(r)] * np;
  }
  return h;
}
bool Same(const float* a, const float* b, int n) {
  for (int k = 0; k < n; ++k)
    if (std::fabs(double(a[k]) - b[k]) >= 1e-8) return false;
  return true;
}
}  // namespace

// Mitred joints: every spine point's cross section is drawn square to the
// first segment a quarter segment before the spine's start, then carried
// along each segment in turn and cut by the plane of each spine point up to
// its own, so the shape stays the same along straight stretches and each
// bend is a mitre cut. Inner points (and the ends of a closed spine) cut on
// the plane square to the chord between points at equal distance on both
// legs.
bool TVrmlBuild::Mitre_Rows(const std::vector<float>& spine, const std::vector<float>& cross, int64_t m,
                            const std::vector<float>& orientation, const std::vector<float>& scale, bool closedSpine,
                            const Mat& startFrame, Mesh* mesh) {
  const int64_t count = int64_t(spine.size() / 3);
  auto S = [&](int64_t i) -> V3 {
    return {spine[size_t(3 * i)], spine[size_t(3 * i + 1)], spine[size_t(3 * i + 2)]};
  };
  std::vector<V3> planes(static_cast<size_t>(count));
  for (int64_t k = 0; k < count; ++k) {
    const bool inner = k > 0 && k < count - 1, closedEnd = closedSpine && (k == 0 || k == count - 1);
    V3 y;
    if (inner || closedEnd) {
      const V3 prev = S(inner ? k - 1 : count - 2), next = S(inner ? k + 1 : 1), at = S(k);
      y = Sub(next, prev);
      const double d1 = std::sqrt(Dot(Sub(prev, at), Sub(prev, at))), d2 = std::sqrt(Dot(Sub(next, at), Sub(next, at)));
      // Equal neighbours leave the plain direction.
      if (d2 > 1e-12) y = Sub(Add(at, Scaled(Sub(next, at), d1 / d2)), prev);
    } else {
      y = k == 0 ? Sub(S(1), S(0)) : Sub(S(count - 1), S(count - 2));
    }
    if (!Unit(&y)) y = k > 0 ? planes[size_t(k - 1)] : V3{0, 1, 0};
    planes[size_t(k)] = y;
  }
  const V3 start = Add(S(0), Scaled(Sub(S(0), S(1)), 0.25));
  // The start frame: Y along the first segment, Z the spine's first Z made
  // square to it.
  V3 y = Sub(S(1), S(0)), x{startFrame.m[0][0], startFrame.m[1][0], startFrame.m[2][0]},
     z{startFrame.m[0][2], startFrame.m[1][2], startFrame.m[2][2]};
  if (Unit(&y)) {
    V3 zz = Sub(z, Scaled(y, Dot(z, y)));
    if (Unit(&zz)) {
      z = zz;
      x = Cross(y, z);
    } else {
      y = {startFrame.m[0][1], startFrame.m[1][1], startFrame.m[2][1]};
    }
  } else {
    y = {startFrame.m[0][1], startFrame.m[1][1], startFrame.m[2][1]};
  }
  Mat frame = Mat::Identity();
  for (int r = 0; r < 3; ++r) {
    frame.m[r][0] = x[size_t(r)], frame.m[r][1] = y[size_t(r)], frame.m[r][2] = z[size_t(r)];
    frame.m[r][3] = start[size_t(r)];
  }
  const int64_t orientations = int64_t(orientation.size() / 4), scales = int64_t(scale.size() / 2);
  // The cuts up to each row, folded into one map as the rows go.
  Mat cuts = Mat::Identity();
  for (int64_t r = 0; r < count; ++r) {
    v_.Model().CheckCancelAbort();
    if (v_.errorCount || v_.viewAbort) return false;
    const float* o = &orientation[size_t(4 * std::min(r, orientations - 1))];
    const float* sc = &scale[size_t(2 * std::min(r, scales - 1))];
    // Only the orientation's angle counts: it turns the section about the spine.
    const Mat place = frame * Rotation(0, 1, 0, o[3]);
    cuts = Cut(Scaled(Sub(S(r), r == 0 ? start : S(r - 1)), 0.25), S(r), planes[size_t(r)]) * cuts;
    for (int64_t i = 0; i < m; ++i) {
      const double local[3] = {double(cross[size_t(2 * i)]) * sc[0], 0, double(cross[size_t(2 * i + 1)]) * sc[1]};
      double placed[3], out[3];
      place.Apply(local, placed);
      cuts.Apply(placed, out);
      mesh->points.push_back({out[0], out[1], out[2]});
    }
  }
  return true;
}

bool TVrmlBuild::Extrusion(tag_VRML_NODE* n, Mesh* mesh) {
  static const float kSquare[] = {1, 1, 1, -1, -1, -1, -1, 1, 1, 1};
  static const float kSpine[] = {0, 0, 0, 0, 1, 0};
  static const float kOrientation[] = {0, 0, 1, 0};
  static const float kScale[] = {1, 1};
  auto list = [&](const char* name, const float* dflt, size_t count) {
    const tag_VRML_VALUE* v = Field(n, name);
    return v && !v->floats.empty() ? std::vector<float>(v->floats.begin(), v->floats.end())
                                    : std::vector<float>(dflt, dflt + count);
  };
  const std::vector<float> cross = list("crossSection", kSquare, 10);
  const std::vector<float> spine = list("spine", kSpine, 6);
  const std::vector<float> orientation = list("orientation", kOrientation, 4);
  const std::vector<float> scale = list("scale", kScale, 2);
  int64_t m = int64_t(cross.size() / 2);
  const int64_t count = int64_t(spine.size() / 3);
  if (m < 1 || count < 1 || orientation.size() < 4 || scale.size() < 2) return false;
  // A cross section whose ends meet is closed: its last point is the first.
  const bool closedCross = m >= 2 && Same(&cross[0], &cross[size_t(2 * (m - 1))], 2);
  if (closedCross) --m;
  if (m * count > TRwvrml::kMaxGridPoints) {
    Refuse_Read_At_Line(v_, n->line, "Extrusion is too large", kErrorTitle, MB_ICONERROR);
    stop_ = true;
    return false;
  }
  const bool closedSpine = count > 1 && Same(&spine[0], &spine[size_t(3 * (count - 1))], 3);
  auto S = [&](int64_t i) -> V3 {
    return {spine[size_t(3 * i)], spine[size_t(3 * i + 1)], spine[size_t(3 * i + 2)]};
  };
  // The spine-aligned frames: Y along the spine, Z across its bends, X = Y × Z.
  std::vector<V3> ys(static_cast<size_t>(count)), zs(static_cast<size_t>(count));
  bool anyZ = false;
  for (int64_t i = 0; i < count; ++i) {
    V3 y;
    if (count == 1) y = {0, 1, 0};
    else if (closedSpine && (i == 0 || i == count - 1)) y = Sub(S(1), S(count - 2));
    else if (i == 0) y = Sub(S(1), S(0));
    else if (i == count - 1) y = Sub(S(count - 1), S(count - 2));
    else y = Sub(S(i + 1), S(i - 1));
    if (!Unit(&y)) y = i > 0 ? ys[size_t(i - 1)] : V3{0, 1, 0};
    ys[size_t(i)] = y;
    V3 z{0, 0, 0};
    if (count > 2) {
      if (closedSpine && (i == 0 || i == count - 1)) z = Cross(Sub(S(1), S(0)), Sub(S(count - 2), S(0)));
      else if (i > 0 && i < count - 1) z = Cross(Sub(S(i + 1), S(i)), Sub(S(i - 1), S(i)));
    }
    if (Unit(&z)) {
      if (i > 0 && anyZ && Dot(z, zs[size_t(i - 1)]) < 0) z = {-z[0], -z[1], -z[2]};
      anyZ = true;
    } else {
      z = {0, 0, 0};
    }
    zs[size_t(i)] = z;
  }
  // Open ends and straight stretches take the neighbouring Z; a straight
  // spine turns (0, 1, 0) onto its direction.
  if (anyZ) {
    for (int64_t i = 0; i < count; ++i)
      if (Dot(zs[size_t(i)], zs[size_t(i)]) == 0) {
        for (int64_t k = i + 1; k < count; ++k)
          if (Dot(zs[size_t(k)], zs[size_t(k)]) > 0) {
            zs[size_t(i)] = zs[size_t(k)];
            break;
          }
        if (Dot(zs[size_t(i)], zs[size_t(i)]) == 0 && i > 0) zs[size_t(i)] = zs[size_t(i - 1)];
      }
  }
  std::vector<Mat> frames(static_cast<size_t>(count));
  for (int64_t i = 0; i < count; ++i) {
    const V3& y = ys[size_t(i)];
    Mat f = Mat::Identity();
    if (anyZ) {
      const V3& z = zs[size_t(i)];
      const V3 x = Cross(y, z);
      for (int r = 0; r < 3; ++r) f.m[r][0] = x[size_t(r)], f.m[r][1] = y[size_t(r)], f.m[r][2] = z[size_t(r)];
    } else {
      // The rotation that takes (0, 1, 0) to y.
      const V3 up{0, 1, 0};
      V3 axis = Cross(up, y);
      const double angle = std::acos(std::max(-1.0, std::min(1.0, Dot(up, y))));
      if (Unit(&axis)) f = Rotation(axis[0], axis[1], axis[2], angle);
      else if (y[1] < 0) f = Rotation(1, 0, 0, M_PI);
    }
    const V3 p = S(i);
    for (int r = 0; r < 3; ++r) f.m[r][3] = p[size_t(r)];
    frames[size_t(i)] = f;
  }
  const int64_t orientations = int64_t(orientation.size() / 4), scales = int64_t(scale.size() / 2);
  if (v_.set.vrml.vrmlMiterJointExtrusion && count >= 2) {
    if (!Mitre_Rows(spine, cross, m, orientation, scale, closedSpine, frames.front(), mesh)) return false;
  } else {
    for (int64_t i = 0; i < count; ++i) {
      v_.Model().CheckCancelAbort();
      if (v_.errorCount || v_.viewAbort) return false;
      // A list shorter than the spine repeats its last entry.
      const float* o = &orientation[size_t(4 * std::min(i, orientations - 1))];
      const float* s = &scale[size_t(2 * std::min(i, scales - 1))];
      const Mat place = frames[size_t(i)] * Rotation(o[0], o[1], o[2], o[3]);
      for (int64_t j = 0; j < m; ++j) {
        const double local[3] = {double(cross[size_t(2 * j)]) * s[0], 0, double(cross[size_t(2 * j + 1)]) * s[1]};
        double out[3];
        place.Apply(local, out);
        mesh->points.push_back({out[0], out[1], out[2]});
      }
    }
  }
  const int64_t segments = closedCross ? m : m - 1;
  for (int64_t i = 0; i + 1 < count; ++i)
    for (int64_t j = 0; j < segments; ++j) {
      const int a = int(i * m + j), b = int(i * m + (j + 1) % m);
      mesh->polygons.Add({a, b, int(b + m), int(a + m)});
    }
  if (m > 2) {
    if (Bool(n, "beginCap", true)) {
      for (int64_t j = m - 1; j >= 0; --j) mesh->polygons.corners.push_back(int(j));
      mesh->polygons.End();
    }
    if (Bool(n, "endCap", true)) {
      for (int64_t j = 0; j < m; ++j) mesh->polygons.corners.push_back(int((count - 1) * m + j));
      mesh->polygons.End();
    }
  }
  mesh->ccw = Bool(n, "ccw", true);
  return !mesh->points.empty();
}

}  // namespace vrml
