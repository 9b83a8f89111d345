/*
 * Finds the weights of a point on a triangle or a side and uses such weights to blend what a face
 * holds at its corners. A caller takes weights from Corner_Weights and passes them to
 * Blend_Corner; Side_Weights gives two, which have to be placed at the side's two corners with 0
 * at the third. The remaining functions compare or copy what faces carry. Nothing here keeps state
 * between calls.
 */
#include "geometry/corner_values.h"

#include <algorithm>
#include <cmath>

#include "model/records.h"

void Blend_Corner(const tag_FACE_EXTRA& face, const double w[3], tag_FACE_EXTRA* out, int slot) {
  for (int k = 0; k < 3; ++k)
    if (w[k] == 1.0) {
      std::copy_n(face.uv[k], 2, out->uv[slot]);
      std::copy_n(face.normals[k], 3, out->normals[slot]);
      std::copy_n(face.colors[k], 4, out->colors[slot]);
      return;
    }
  double uv[2] = {}, n[3] = {}, rgba[4] = {};
  for (int k = 0; k < 3; ++k) {
    for (int q = 0; q < 2; ++q) uv[q] += w[k] * face.uv[k][q];
    for (int q = 0; q < 3; ++q) n[q] += w[k] * face.normals[k][q];
    for (int q = 0; q < 4; ++q) rgba[q] += w[k] * face.colors[k][q];
  }
  const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  for (int q = 0; q < 2; ++q) out->uv[slot][q] = float(uv[q]);
  // Opposite normals can cancel out; the result is then a zero vector instead of a division by
  // almost nothing.
  for (int q = 0; q < 3; ++q) out->normals[slot][q] = float(length > 1e-30 ? n[q] / length : 0.0);
  for (int q = 0; q < 4; ++q) out->colors[slot][q] = float(rgba[q]);
}

bool Corner_Weights(const double a[3], const double b[3], const double c[3], const double p[3], double w[3]) {
  double u[3], v[3], d[3];
  for (int k = 0; k < 3; ++k) u[k] = b[k] - a[k], v[k] = c[k] - a[k], d[k] = p[k] - a[k];
  auto dot = [](const double* x, const double* y) { return x[0] * y[0] + x[1] * y[1] + x[2] * y[2]; };
  const double uu = dot(u, u), uv = dot(u, v), vv = dot(v, v), du = dot(d, u), dv = dot(d, v);
  // For corners (0,0,0), (2,0,0), (0,2,0) and point (1,0.5,0), det is 16 and the weights are 0.25,
  // 0.5 and 0.25. A point outside the triangle gets a negative weight.
  const double det = uu * vv - uv * uv;
  // Written as a negated comparison so that a NaN also counts as no area.
  if (!(std::fabs(det) > 1e-24 * std::max(uu * vv, 1e-300))) {
    w[0] = 1, w[1] = w[2] = 0;
    return false;
  }
  w[1] = (vv * du - uv * dv) / det;
  w[2] = (uu * dv - uv * du) / det;
  w[0] = 1 - w[1] - w[2];
  return true;
}

void Side_Weights(const double a[3], const double b[3], const double p[3], double w[2]) {
  double along = 0, length = 0;
  for (int k = 0; k < 3; ++k) {
    along += (p[k] - a[k]) * (b[k] - a[k]);
    length += (b[k] - a[k]) * (b[k] - a[k]);
  }
  const double t = length > 0 ? std::clamp(along / length, 0.0, 1.0) : 0.0;
  w[0] = 1 - t, w[1] = t;
}

bool Same_Corner_Values(const tag_CONNECT& a, const tag_FACE_EXTRA& va, int sa, const tag_CONNECT& b,
                        const tag_FACE_EXTRA& vb, int sb, bool normals) {
  // Float noise of a blend or a read is no seam.
  auto same = [](const float* p, const float* q, int n) {
    for (int i = 0; i < n; ++i)
      if (!(std::fabs(p[i] - q[i]) <= 1e-6f * std::max({1.f, std::fabs(p[i]), std::fabs(q[i])}))) return false;
    return true;
  };
  if ((a.uvFlag != 0) != (b.uvFlag != 0) || (a.vColorFlag != 0) != (b.vColorFlag != 0)) return false;
  return (!a.uvFlag || same(va.uv[sa], vb.uv[sb], 2)) && (!normals || same(va.normals[sa], vb.normals[sb], 3)) &&
         (!a.vColorFlag || same(va.colors[sa], vb.colors[sb], 4));
}

// Edges, corners and quad pairing are not copied, so the caller sets those.
void Inherit_Face(tag_CONNECT* g, const tag_CONNECT& f) {
  g->owner = f.owner;
  g->surface = f.surface;
  g->groupKey = f.groupKey;
  g->tag = f.tag;
  g->visible = f.visible;
  g->uvFlag = f.uvFlag;
  g->vColorFlag = f.vColorFlag;
  g->extrudePart = f.extrudePart;
}

bool Same_Surface(const tag_CONNECT& a, const tag_CONNECT& b) {
  return a.owner == b.owner && a.surface == b.surface && a.extrudePart == b.extrudePart;
}
