// Texture coordinates by projection: planar from up to six sides,
// cylindrical about a vertical axis with flat caps, and spherical, each
// followed by the layer's texture transform.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "app/vexabase.h"
#include "geometry/flat_normal.h"
#include "geometry/geometry_part.h"
#include "geometry/math_types.h"
#include "meshops/meshops_part.h"
#include "meshops/tool_settings.h"
#include "model/chunk_walks.h"
#include "model/large_vector.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/paged_at.h"
#include "textures/textures_part.h"

namespace {

// Fills the corner coordinates of a layer's mesh chunks from their geometry. Each entry point
// refuses a layer without a mesh chunk, builds the layer's matrix in the shared
// textureTransformMatrix, copies it into a UvTransform with a clamp limit, and runs one projector
// per chunk. A projector writes raw coordinates relative to that chunk's own bounding box, so two
// chunks of one layer span the image separately, and applies the transform last. The round
// projections work on temporary smooth normals and put the saved ones back at the end. A failed
// allocation stops the remaining chunks and makes the result 0.
constexpr double kUvPi = 3.14159265358979323846;

struct UvBox {
  double min[3], max[3];
  // The coordinate over the box along one axis; a box without extent along
  // it (a flat layer) gives 0 instead of a division by zero.
  double Along(int axis, double value) const {
    const double extent = max[axis] - min[axis];
    return extent > 1e-12 ? (value - min[axis]) / extent : 0.0;
  }
};

using UvFaces = Paged_At<tag_CONNECTS>::Fixed;
using UvVerts = Paged_At<tag_FVECTORS>::Fixed;

// The first vertex found seeds both ends, so a chunk far from the origin does not pull the origin
// into its box. Without vertices the box stays at zero.
UvBox UvChunkBox(const UvVerts& verts) {
  UvBox b{{0, 0, 0}, {0, 0, 0}};
  bool first = true;
  for (int i = 0; i < verts.n; ++i) {
    const tag_FVECTOR* v = verts(i);
    if (!v) continue;
    const double p[3] = {v->x, v->y, v->z};
    for (int k = 0; k < 3; ++k) {
      if (first || p[k] < b.min[k]) b.min[k] = p[k];
      if (first || p[k] > b.max[k]) b.max[k] = p[k];
    }
    first = false;
  }
  return b;
}

const tag_FVECTOR* UvCorner(const UvVerts& verts, const tag_CONNECT* f, int k) { return verts(f->verts[k]); }

// The transform of the final pass and its limit.
struct UvTransform {
  double m[4][4];
  double limit;
  void Apply(float uv[2]) const {
    const double u = uv[0], v = uv[1];
    double r[2] = {m[0][0] * u + m[0][1] * v + m[0][3], m[1][0] * u + m[1][1] * v + m[1][3]};
    for (int k = 0; k < 2; ++k) {
      if (!(std::fabs(r[k]) >= 1e-7)) r[k] = 0.0;  // also a NaN
      if (std::fabs(r[k]) > limit) r[k] = r[k] < 0 ? -limit : limit;
      uv[k] = my_double_to_float(r[k]);
    }
  }
  // Works in place, so it may run only once per projection: a scale of 2 applied twice would give
  // 4. It follows the seam and inheritance steps, which compare raw values.
  void ApplyAll(const UvFaces& faces) const {
    for (int i = 0; i < faces.n; ++i)
      if (faces(i))
        if (tag_FACE_CORNERS* x = Face_Extra_Set(faces.array, i))
          for (auto& corner : x->uv) Apply(corner);
  }
};

UvTransform UvMakeTransform(const double (&m)[4][4], const tag_DXF_LAYER* layer) {
  UvTransform t;
  std::memcpy(t.m, m, sizeof t.m);
  const double s = layer ? std::max(layer->textureScale0, layer->textureScale1) : 1.0;
  // Scales 1 and 3 allow coordinates up to 12 either way. Scales that are both zero or negative
  // leave no positive limit, and the next test, written so that NaN fails it too, falls back to 4.
  t.limit = std::min(4.0 * s, 1000000.0);
  if (!(t.limit > 0)) t.limit = 4.0;
  return t;
}

// The angle about the axis in degrees, counter-clockwise from +x, 0 up to 360.
double UvAxisAngle(double ex, double ey, double radius) {
  double s = radius != 0 ? ey / radius : 0.0;
  s = s < -1 ? -1 : s > 1 ? 1 : s;
  double a = std::asin(s) * 180.0 / kUvPi;
  if (!std::isfinite(a)) a = 0.0;
  // asin only yields -90 to 90, so the signs of ex and ey choose the quadrant. On a unit circle
  // (0.5, 0.866) gives 60; (-0.5, 0.866) also starts as 60 and becomes 180 - 60 = 120; (-0.5,
  // -0.866) starts as -60 and becomes 240; (0.5, -0.866) becomes 300. Angles close to an axis are
  // settled first, with exact values.
  if (std::fabs(a) < 1e-6)
    a = ex < 0 ? 180.0 : 0.0;
  else if (std::fabs(ex) < 1e-6)
    a = ey > 0 ? 90.0 : 270.0;
  else if (ex <= 0)
    a = 180.0 - a;
  else if (ey < 0)
    a = 360.0 + a;
  return a;
}

// Of a line's meetings with a circle or sphere, the one that lies along d
// from the start; false when there is none.
bool UvAlongHit(const tag_POYNT& from, const tag_POYNT& dir, const tag_POYNT& centre, double radius, int dims,
                tag_POYNT& hit) {
  const tag_POYNT to{from.x + radius * dir.x, from.y + radius * dir.y, from.z + radius * dir.z};
  tag_SPHERE_LINE_INTERSECT out;
  TGeometryPart::sphere_line_intersection(&from, &to, &centre, radius, &out);
  if (out.count <= 0) return false;
  hit = out.point1;
  if (out.count == 1) return true;
  // A start inside the circle has one meeting ahead and one behind. The unit vector to the first
  // is compared with dir, and if they differ the other is taken. With dims 2 the z part counts as
  // 0, since the cylinder works in the plane.
  tag_POYNT w{out.point1.x - from.x, out.point1.y - from.y, dims == 3 ? out.point1.z - from.z : 0.0};
  const double len = std::sqrt(w.x * w.x + w.y * w.y + w.z * w.z);
  if (len > 0) w = {w.x / len, w.y / len, w.z / len};
  bool along = std::fabs(w.x - dir.x) <= 1e-6 && std::fabs(w.y - dir.y) <= 1e-6;
  if (dims == 3) along = along && std::fabs(w.z - dir.z) <= 1e-6;
  if (!along) hit = out.point2;
  return true;
}

// Keeps a face's coordinates contiguous across the seam and puts the seam on
// the +y side. `fixed` corners (poles) are left where they are.
void UvSeamCorrect(float uv[3][2], const double angle[3], const bool fixed[3]) {
  // Corners at 350, 10 and 355 degrees have u 0.972, 0.028 and 0.986; low and high are both set,
  // so 0.028 becomes 1.028 and the face no longer spans almost the whole image backwards.
  bool low = false, high = false;
  for (int k = 0; k < 3; ++k) {
    if (angle[k] >= 0 && angle[k] <= 50) low = true;
    if (angle[k] > 280) high = true;
  }
  if (low && high)
    for (int k = 0; k < 3; ++k)
      if (!fixed[k] && uv[k][0] >= 0 && uv[k][0] <= 0.2f) uv[k][0] += 1.0f;
  // The shift is chosen once for the whole face: 80 and 100 degrees, u 0.222 and 0.278, both gain
  // 0.75 and become 0.972 and 1.028, where separate choices would tear them apart. It must follow
  // the wrap above, or a small u beside a large one would set below.
  bool below = false;
  for (int k = 0; k < 3; ++k) below = below || (!fixed[k] && uv[k][0] < 0.25f);
  for (int k = 0; k < 3; ++k)
    if (!fixed[k]) uv[k][0] += below ? 0.75f : -0.25f;
}

// Corner normals kept while smooth ones are made for the classification.
// Read straight from the chunk's value block: a copy of each face's values
// costs more than the normals themselves.
struct UvSavedNormals {
  tag_DXF_DATA* chunk;
  int had;
  Large_Vector<float> normals;
  // Has to be built before Create_Smooth_Normals overwrites the stored values. Each face takes
  // nine floats, three corners of three. A chunk that had no normals needs no copy, only its flag
  // back.
  UvSavedNormals(tag_DXF_DATA* c, const UvFaces& faces) : chunk(c), had(c->hasNormals) {
    if (!had) return;
    normals.resize(size_t(faces.n) * 9);
    const tag_CONNECTS* a = faces.array;
    for (int i = 0; i < faces.n && a->extras && i < a->capacity; ++i)
      if (faces(i)) std::memcpy(&normals[size_t(i) * 9], a->extras[i].normals, sizeof(tag_FACE_CORNERS::normals));
  }
  // Must come after the last read of the smooth normals. Without earlier normals only hasNormals
  // is reset, and the smooth values stay in the records unmarked.
  void Restore(const UvFaces& faces) {
    chunk->hasNormals = had;
    if (!had) return;
    for (int i = 0; i < faces.n && size_t(i) * 9 < normals.size(); ++i)
      if (faces(i))
        if (tag_FACE_CORNERS* x = Face_Extra_Set(faces.array, i))
          std::memcpy(x->normals, &normals[size_t(i) * 9], sizeof x->normals);
  }
};

// The projection of a corner depends only on its vertex and its normal, and
// the corners around a vertex of a smooth surface share one normal: the last
// result per vertex slot is kept and reused when both match bit for bit.
template <class Result>
class UvCornerCache {
public:
  // Slots for up to 16,384 vertices: small chunks get few.
  explicit UvCornerCache(int vertices) {
    // A power of two lets Get mask instead of divide: 5000 vertices get 8192 slots. In a larger
    // chunk vertices 0 and 16384 share a slot and push each other out, which costs a recomputation
    // but not a wrong result.
    size_t n = 1;
    while (n < size_t(std::max(vertices, 1)) && n < (size_t(1) << 14)) n <<= 1;
    slots_.resize(n);
  }
  template <class Make>
  const Result& Get(int vertex, const float (&normal)[3], Make make) {
    // The returned reference points into the slot, so it has to be read before the next call. make
    // must depend on nothing but the vertex and the normal, or a hit would return another corner's
    // values.
    Slot& s = slots_[size_t(vertex) & (slots_.size() - 1)];
    if (s.vertex != vertex || std::memcmp(s.normal, normal, sizeof s.normal) != 0) {
      s.vertex = vertex;
      std::memcpy(s.normal, normal, sizeof s.normal);
      s.result = make();
    }
    return s.result;
  }

private:
  struct Slot {
    int vertex = -1;
    float normal[3] = {};
    Result result{};
  };
  std::vector<Slot> slots_;
};

// A face's corner normals as they are in the chunk (zeros without any),
// without a copy of all its values.
using UvNormals = const float (*)[3];
UvNormals UvNormalsOf(const UvFaces& faces, int i) {
  static const float kNone[3][3] = {};
  const tag_CONNECTS* a = faces.array;
  return a && a->extras && i >= 0 && i < a->capacity ? a->extras[i].normals : kNone;
}

tag_POYNT UvUnit(double x, double y, double z) {
  const double len = std::sqrt(x * x + y * y + z * z);
  return len > 0 ? tag_POYNT{x / len, y / len, z / len} : tag_POYNT{0, 0, 0};
}

// ---- planar ---------------------------------------------------------------------------------

struct UvPlanarSide {
  int bit;
  tag_DVECTOR direction;
  int uAxis, vAxis;   // 0 x, 1 y, 2 z
  bool uFlip, vFlip;  // 1 - the coordinate
};
// The order is the priority, as the first side that sees a face keeps it. Opposite sides share
// their axes and differ in one flip, so the image is not mirrored when seen from the far side: at
// a quarter of the x extent, u is 0.25 from -y and 0.75 from +y.
constexpr UvPlanarSide kUvPlanarSides[6] = {
    {0x02, {0, -1, 0}, 0, 2, false, false}, {0x04, {0, 1, 0}, 0, 2, true, false},
    {0x08, {1, 0, 0}, 1, 2, false, false},  {0x10, {-1, 0, 0}, 1, 2, true, false},
    {0x20, {0, 0, 1}, 0, 1, false, false},  {0x40, {0, 0, -1}, 0, 1, false, true},
};

bool UvSamePlace(const tag_FVECTOR& a, const tag_FVECTOR& b) {
  return std::fabs(a.x - b.x) <= 1e-9 && std::fabs(a.y - b.y) <= 1e-9 && std::fabs(a.z - b.z) <= 1e-9;
}

// Corners no side reached take the coordinates of an assigned corner at the
// same place, the last in coordinate order where several meet, so that a
// face next to a seen one continues it; the others get 0, 0. Places are
// found through the chunk's vertices, far fewer than its corners.
bool UvInheritCorners(const UvFaces& faces, const UvVerts& verts, float unassigned) {
  std::vector<int> order, group;
  std::vector<float> best;
  std::vector<uint8_t> has;
  try {
    order.resize(size_t(verts.n));
    group.assign(size_t(verts.n), -1);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (int i = 0; i < verts.n; ++i) order[size_t(i)] = i;
  auto less = [&](int a, int b) {
    const tag_FVECTOR *p = verts(a), *q = verts(b);
    const double ka[3] = {p->x, p->y, p->z}, kb[3] = {q->x, q->y, q->z};
    for (int k = 0; k < 3; ++k)
      if (std::fabs(ka[k] - kb[k]) > 1e-9) return ka[k] < kb[k];
    return false;
  };
  // A merge sort: the tolerance makes the order weaker than std::sort needs.
  std::stable_sort(order.begin(), order.end(), less);
  int groups = 0, start = -1;
  for (int i : order) {
    if (!verts(i)) continue;
    // Each vertex is compared with the first of its group, not with its neighbour, so a chain of
    // tiny steps cannot stretch one group beyond the tolerance.
    if (start < 0 || !UvSamePlace(*verts(start), *verts(i))) start = i, ++groups;
    group[size_t(i)] = groups - 1;
  }
  try {
    best.assign(size_t(groups) * 2, 0.0f);
    has.assign(size_t(groups), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  auto groupOf = [&](const tag_CONNECT* f, int k) {
    const int v = f->verts[k];
    return v >= 0 && v < verts.n ? group[size_t(v)] : -1;
  };
  auto isUnassigned = [&](const float uv[2]) {
    return std::fabs(uv[0] - unassigned) <= 1e-6f || std::fabs(uv[1] - unassigned) <= 1e-6f;
  };
  for (int i = 0; i < faces.n; ++i) {
    const tag_CONNECT* f = faces(i);
    const tag_FACE_EXTRA& x = Face_Extra(faces.array, i);
    for (int k = 0; f && k < 3; ++k) {
      const int g = groupOf(f, k);
      if (g < 0 || isUnassigned(x.uv[k])) continue;
      float* b = &best[size_t(g) * 2];
      const float u = x.uv[k][0], v = x.uv[k][1];
      // Greatest u wins, then greatest v: of (0.2, 0.9), (0.7, 0.1) and (0.7, 0.3) the last is
      // kept, whatever order the faces come in.
      const bool later = !has[size_t(g)] || u > b[0] + 1e-9f || (std::fabs(u - b[0]) <= 1e-9f && v > b[1] + 1e-9f);
      if (later) b[0] = u, b[1] = v, has[size_t(g)] = 1;
    }
  }
  // A second pass, because the corner to copy from may belong to a face later in the chunk.
  for (int i = 0; i < faces.n; ++i) {
    const tag_CONNECT* f = faces(i);
    tag_FACE_CORNERS* x = f ? Face_Extra_Set(faces.array, i) : nullptr;
    for (int k = 0; x && k < 3; ++k) {
      if (!isUnassigned(x->uv[k])) continue;
      const int g = groupOf(f, k);
      const bool found = g >= 0 && has[size_t(g)];
      x->uv[k][0] = found ? best[size_t(g) * 2] : 0.0f;
      x->uv[k][1] = found ? best[size_t(g) * 2 + 1] : 0.0f;
    }
  }
  return true;
}

bool UvPlanarChunk(tag_DXF_DATA* c, int flags, const UvTransform& t) {
  const UvFaces faces = Paged_At<tag_CONNECTS>{c->faces, c->faceCount}.Now();
  const UvVerts verts = Paged_At<tag_FVECTORS>{c->vertexs, c->vertexCount}.Now();
  std::vector<uint8_t> assigned;
  std::vector<tag_FNORMAL> normal;
  try {
    assigned.assign(size_t(faces.n), 0);
    normal.resize(size_t(faces.n));
  } catch (const std::bad_alloc&) {
    return false;
  }
  // 126 is the sum of all six side bits. A unit normal has some component of at least 0.577, which
  // puts it within 55 degrees of one of the six sides, so no marker is needed then. Otherwise
  // 32767 marks corners for UvInheritCorners, unless bit 0x80 asks for plain zeros.
  const float unassigned = (flags & 0x80) || flags >= 126 ? 0.0f : 32767.0f;
  for (int i = 0; i < faces.n; ++i) {
    tag_CONNECT* f = faces(i);
    if (!f) continue;
    normal[size_t(i)] = Get_Normal(const_cast<tag_FVECTOR*>(UvCorner(verts, f, 0)),
                                              const_cast<tag_FVECTOR*>(UvCorner(verts, f, 1)),
                                              const_cast<tag_FVECTOR*>(UvCorner(verts, f, 2)));
    f->uvFlag = 1;
    if (tag_FACE_CORNERS* x = Face_Extra_Set(faces.array, i))
      for (auto& corner : x->uv) corner[0] = corner[1] = unassigned;
  }
  const UvBox box = UvChunkBox(verts);
  for (const UvPlanarSide& side : kUvPlanarSides) {
    if (!(flags & side.bit)) continue;
    for (int i = 0; i < faces.n; ++i) {
      tag_CONNECT* f = faces(i);
      if (!f || assigned[size_t(i)]) continue;
      const tag_FNORMAL& n = normal[size_t(i)];
      const tag_DVECTOR d{n.x, n.y, n.z};
      // A face at most 75 degrees from the side is seen from it (a face
      // without a normal from every side).
      if (TGeometryPart::Angle_Between_DVectors(&d, &side.direction) > 75.0) continue;
      assigned[size_t(i)] = 1;
      tag_FACE_CORNERS* x = Face_Extra_Set(faces.array, i);
      for (int k = 0; x && k < 3; ++k) {
        const tag_FVECTOR* p = UvCorner(verts, f, k);
        const double pos[3] = {p ? p->x : 0.0, p ? p->y : 0.0, p ? p->z : 0.0};
        const double u = box.Along(side.uAxis, pos[side.uAxis]), v = box.Along(side.vAxis, pos[side.vAxis]);
        x->uv[k][0] = my_double_to_float(side.uFlip ? 1.0 - u : u);
        x->uv[k][1] = my_double_to_float(side.vFlip ? 1.0 - v : v);
      }
    }
  }
  // Inheritance has to come before the transform: the clamp would turn the marker 32767 into, say,
  // 4, and the unreached corners could no longer be told apart.
  if (unassigned != 0.0f && !UvInheritCorners(faces, verts, unassigned)) return false;
  t.ApplyAll(faces);
  return true;
}

// ---- cylindrical ----------------------------------------------------------------------------

bool UvCylindricalChunk(TVexaBase& core, tag_DXF_DATA* c, const UvTransform& t) {
  const UvFaces faces = Paged_At<tag_CONNECTS>{c->faces, c->faceCount}.Now();
  const UvVerts verts = Paged_At<tag_FVECTORS>{c->vertexs, c->vertexCount}.Now();
  UvSavedNormals saved(c, faces);
  core.Meshops().Create_Smooth_Normals(c, core.set.tools.hardAngle);
  const UvBox box = UvChunkBox(verts);
  const double cx = (box.min[0] + box.max[0]) / 2, cy = (box.min[1] + box.max[1]) / 2;
  // Half the diagonal of the footprint plus 2 percent keeps the vertices of a box with some extent
  // strictly inside the circle, so a line from one meets it ahead and behind. A 6 by 8 box gives
  // 1.02 * 5 = 5.1.
  const double radius = 1.02 * std::hypot(box.max[0] - cx, box.max[1] - cy);
  const tag_POYNT centre{cx, cy, 0};
  struct Corner {
    float uv[2];
    double angle;
  };
  UvCornerCache<Corner> cache(verts.n);
  for (int i = 0; i < faces.n; ++i) {
    tag_CONNECT* f = faces(i);
    if (!f) continue;
    // work marks faces that were given coordinates in this run; it is cleared first since the cap
    // pass below skips marked ones.
    f->work = 0;
    f->uvFlag = 1;
    const UvNormals n = UvNormalsOf(faces, i);
    bool side = true;
    // All three normals must lean at most about 44 degrees out of the horizontal (asin 0.7); one
    // steeper corner leaves the face to the cap pass.
    for (int k = 0; k < 3; ++k) side = side && n[k][2] >= -0.7f && n[k][2] <= 0.7f;
    if (!side) continue;
    f->work = 1;
    tag_FACE_CORNERS* x = Face_Extra_Set(faces.array, i);
    if (!x) continue;
    double angle[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
      const tag_FVECTOR* p = UvCorner(verts, f, k);
      x->uv[k][0] = x->uv[k][1] = 0.0f;
      if (!p) continue;
      const Corner& got = cache.Get(f->verts[k], x->normals[k], [&] {
        Corner r{{0.0f, 0.0f}, 0.0};
        const tag_POYNT d = UvUnit(x->normals[k][0], x->normals[k][1], 0.0);
        tag_POYNT hit;
        if (!UvAlongHit({p->x, p->y, 0}, d, centre, radius, 2, hit)) return r;
        r.angle = UvAxisAngle(hit.x - cx, hit.y - cy, radius);
        r.uv[0] = float(r.angle / 360.0);
        r.uv[1] = float(box.Along(2, p->z));
        return r;
      });
      x->uv[k][0] = got.uv[0], x->uv[k][1] = got.uv[1];
      angle[k] = got.angle;
    }
    const bool fixed[3] = {false, false, false};
    UvSeamCorrect(x->uv, angle, fixed);
  }
  for (int i = 0; i < faces.n; ++i) {
    tag_CONNECT* f = faces(i);
    if (!f || f->work) continue;
    const UvNormals n = UvNormalsOf(faces, i);
    bool top = true, bottom = true;
    for (int k = 0; k < 3; ++k) {
      const float z = n[k][2];
      top = top && z > 0.6f && z <= 1.0f;
      // The cap limits overlap the side range: a face with corner values 0.65, 0.8 and 0.9,
      // refused as a side by the last two, still counts as top.
      bottom = bottom && z >= -1.0f && z < -0.5f;
    }
    if (!top && !bottom) continue;
    f->work = 1;
    tag_FACE_CORNERS* x = Face_Extra_Set(faces.array, i);
    for (int k = 0; x && k < 3; ++k) {
      const tag_FVECTOR* p = UvCorner(verts, f, k);
      const double u = p ? box.Along(0, p->x) : 0.0, v = p ? box.Along(1, p->y) : 0.0;
      x->uv[k][0] = float(u);
      // Seen from below with x running to the right, y runs downwards, so v is turned over to keep
      // the bottom cap from being mirrored.
      x->uv[k][1] = float(top ? v : 1.0 - v);
    }
  }
  t.ApplyAll(faces);
  saved.Restore(faces);
  return true;
}

// ---- spherical ------------------------------------------------------------------------------

bool UvSphericalChunk(TVexaBase& core, tag_DXF_DATA* c, const UvTransform& t) {
  const UvFaces faces = Paged_At<tag_CONNECTS>{c->faces, c->faceCount}.Now();
  const UvVerts verts = Paged_At<tag_FVECTORS>{c->vertexs, c->vertexCount}.Now();
  UvSavedNormals saved(c, faces);
  core.Meshops().Create_Smooth_Normals(c, core.set.tools.softAngle);
  const UvBox box = UvChunkBox(verts);
  const tag_POYNT centre{(box.min[0] + box.max[0]) / 2, (box.min[1] + box.max[1]) / 2,
                         (box.min[2] + box.max[2]) / 2};
  const double radius =
      1.02 * std::sqrt((box.max[0] - centre.x) * (box.max[0] - centre.x) +
                       (box.max[1] - centre.y) * (box.max[1] - centre.y) +
                       (box.max[2] - centre.z) * (box.max[2] - centre.z));
  struct Corner {
    float uv[2];
    double angle;
    bool pole;
  };
  UvCornerCache<Corner> cache(verts.n);
  for (int i = 0; i < faces.n; ++i) {
    tag_CONNECT* f = faces(i);
    if (!f) continue;
    f->uvFlag = 1;
    tag_FACE_CORNERS* x = Face_Extra_Set(faces.array, i);
    if (!x) continue;
    double angle[3] = {0, 0, 0};
    bool pole[3] = {false, false, false};
    for (int k = 0; k < 3; ++k) {
      const tag_FVECTOR* p = UvCorner(verts, f, k);
      x->uv[k][0] = x->uv[k][1] = 0.0f;
      if (!p) continue;
      const Corner& got = cache.Get(f->verts[k], x->normals[k], [&] {
        Corner r{{0.0f, 0.0f}, 0.0, false};
        const tag_POYNT d = UvUnit(x->normals[k][0], x->normals[k][1], x->normals[k][2]);
        tag_POYNT hit;
        if (!UvAlongHit({p->x, p->y, p->z}, d, centre, radius, 3, hit)) return r;
        const double ex = hit.x - centre.x, ey = hit.y - centre.y, ez = hit.z - centre.z;
        double rxy = std::sqrt(ex * ex + ey * ey);
        if (rxy == 0) rxy = 1;
        r.angle = UvAxisAngle(ex, ey, rxy);
        double h = radius > 0 ? ez / radius : 0.0;
        h = h < -1 ? -1 : h > 1 ? 1 : h;
        // The latitude from -90 to 90 degrees is moved onto 0 to 1: h = -0.5 is -30 degrees and
        // gives 60 / 180 = 0.333.
        const double v = (std::asin(h) * 180.0 / kUvPi + 90.0) / 180.0;
        // On the axis no longitude exists, so u is put at the middle and the corner is flagged,
        // which keeps UvSeamCorrect from shifting it.
        const bool axis = ex == 0 && ey == 0;
        if (axis) r.angle = 0;
        r.uv[0] = axis ? 0.5f : float(r.angle / 360.0);
        r.uv[1] = float(v);
        r.pole = axis && (std::fabs(v) <= 1e-6 || std::fabs(v - 1) <= 1e-6);
        return r;
      });
      x->uv[k][0] = got.uv[0], x->uv[k][1] = got.uv[1];
      angle[k] = got.angle;
      pole[k] = got.pole;
    }
    UvSeamCorrect(x->uv, angle, pole);
    int atPole = -1, poles = 0;
    for (int k = 0; k < 3; ++k) {
      const float v = x->uv[k][1];
      if (std::fabs(v) <= 1e-6f || std::fabs(v - 1.0f) <= 1e-6f) atPole = k, ++poles;
    }
    // Runs after the seam step so that the neighbours' u are already shifted: with 0.7 and 0.8
    // beside it the pole takes 0.7, which keeps the triangle narrow. With two corners at poles
    // there is no such pair, and the face is left alone.
    if (poles == 1) x->uv[atPole][0] = std::min(x->uv[(atPole + 1) % 3][0], x->uv[(atPole + 2) % 3][0]);
  }
  t.ApplyAll(faces);
  saved.Restore(faces);
  return true;
}

bool UvHasMeshChunk(tag_OBJECT_DATA* m, tag_DXF_LAYER* layer) {
  bool any = false;
  For_Layer_Chunks(m, layer, [&](tag_DXF_DATA* c) { any = any || Is_Mesh_Chunk(c); });
  return any;
}

}  // namespace

void TTexturesPart::Get_textureTransformMatrix(tag_DXF_LAYER* layer) {
  double(&m)[4][4] = textureTransformMatrix;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m[r][c] = r == c ? 1.0 : 0.0;
  if (!layer) return;
  // T(-c) S(s) R(a) T(c) T(o): the translation acts first, the shift back by
  // the centre last.
  const double a = layer->textureRotation * kUvPi / 180.0, ca = std::cos(a), sa = std::sin(a);
  const double su = layer->textureScale0, sv = layer->textureScale1;
  const double tu = layer->textureTranslation0 + layer->textureCenter0;
  const double tv = layer->textureTranslation1 + layer->textureCenter1;
  // Rotation 0, scale 2, translation 0.1 and centre 0.5 give tu = 0.6 and a shift of 2 * 0.6 - 0.5
  // = 0.7, so u = 0.25 ends at 1.2.
  m[0][0] = su * ca, m[0][1] = -su * sa, m[0][3] = su * (tu * ca - tv * sa) - layer->textureCenter0;
  m[1][0] = sv * sa, m[1][1] = sv * ca, m[1][3] = sv * (tu * sa + tv * ca) - layer->textureCenter1;
}

int TTexturesPart::Create_Planar_UV_Coordinates(tag_DXF_LAYER* layer) {
  tag_OBJECT_DATA* m = core.currentModel;
  core.errorCount = 0;
  core.viewAbort = 0;
  if (!layer || !m || m->demActive || !UvHasMeshChunk(m, layer)) return 0;
  // Neither value names a side, so the projection from -y is chosen and written back into the
  // layer, where it stays for later calls.
  if (layer->planarFlags == 0 || layer->planarFlags == 0x80) layer->planarFlags |= 0x02;
  Get_textureTransformMatrix(layer);
  const UvTransform t = UvMakeTransform(textureTransformMatrix, layer);
  bool ok = true;
  For_Layer_Chunks(m, layer, [&](tag_DXF_DATA* c) {
    if (ok && Is_Mesh_Chunk(c)) ok = UvPlanarChunk(c, layer->planarFlags, t);
  });
  if (!ok) return 0;
  // Set only after the walk succeeded for all mesh chunks. The result here is 1, not a chunk count
  // as in the round projections.
  layer->hasTexels = 1;
  return 1;
}

namespace {
template <class F>
int UvProjectChunks(TVexaBase& core, tag_DXF_LAYER* layer, F project) {
  tag_OBJECT_DATA* m = core.currentModel;
  core.errorCount = 0;
  core.viewAbort = 0;
  if (!layer || !m || m->demActive || !UvHasMeshChunk(m, layer)) return 0;
  core.Textures().Get_textureTransformMatrix(layer);
  const UvTransform t = UvMakeTransform(core.Textures().textureTransformMatrix, layer);
  int done = 0;
  bool ok = true;
  For_Layer_Chunks(m, layer, [&](tag_DXF_DATA* c) {
    if (!ok || !Is_Mesh_Chunk(c)) return;
    // The corner cache allocates through std::vector and can throw; catching inside the walk keeps
    // the exception from passing through For_Layer_Chunks.
    try {
      ok = project(c, t);
    } catch (const std::bad_alloc&) {
      ok = false;
    }
    done += ok;
  });
  if (!ok) return 0;
  layer->hasTexels = 1;
  return done;
}
}  // namespace

int TTexturesPart::Create_Cylindrical_UV_Coordinates(tag_DXF_LAYER* layer) {
  return UvProjectChunks(core, layer, [&](tag_DXF_DATA* c, const UvTransform& t) {
    return UvCylindricalChunk(core, c, t);
  });
}

int TTexturesPart::Create_Spherical_UV_Coordinates(tag_DXF_LAYER* layer) {
  return UvProjectChunks(core, layer, [&](tag_DXF_DATA* c, const UvTransform& t) {
    return UvSphericalChunk(core, c, t);
  });
}
