// Geometry nodes of the VRML reader: face, line and point sets, primitives,
// elevation grids and extrusions become meshes; pixel textures become
// embedded pictures.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/vexabase.h"
#include "formats/vrml/rwvrml_walk.h"
#include "formats/vrml/vrml_settings.h"
#include "io/io_part.h"
#include "materials/materials_part.h"
#include "meshops/tool_settings.h"
#include "model/memory.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/polygon_turn.h"
#include "ui/my_bitmap.h"

namespace vrml {

// Repeats in the weld's sense (model/polygon_turn.h): the same points in
// the same turn; a polygon's back face stays.
// Found through a table keyed by the turned points, so that a large set costs
// one pass. The keys are made first, so that the table's slots, which are
// met in no order, can be fetched ahead of their turn.
std::vector<char> Repeated_Polygons(const Vrml_Ints& index) {
  std::vector<char> out;
  if (index.empty() || index.size() >= size_t(INT32_MAX)) return out;
  const size_t count = index.size();
  size_t polygons = 0, candidates = 0;
  for (size_t i = 0, start = 0; i <= count; ++i)
    if (i == count ? start < count : index[i] == -1) {
      ++polygons;
      candidates += i - start > 2 ? 1 : 0;
      start = i + 1;
    }
  if (polygons < 2 || candidates < 2) return out;
  struct Key {
    uint32_t hash, start;  // start + 1 of the polygon's points; 0: a free slot
  };
  size_t slots = 16;
  while (slots < candidates + candidates / 2) slots *= 2;
  Model_Block<Key> table = Model_Make_Block<Key>(slots);
  Large_Vector<Key> keys;
  Large_Vector<uint32_t> numbers;  // the polygon each key is made from
  try {
    keys.reserve(candidates);
    numbers.reserve(candidates);
    out.assign(polygons, 0);
  } catch (const std::bad_alloc&) {
    return std::vector<char>();
  }
  if (!table) return std::vector<char>();
  std::vector<int32_t> turned, other, scratch;
  // The points from the least on, in the polygon's turn; false when a
  // point is named twice.
  auto turned_points = [&](size_t start, size_t n, std::vector<int32_t>* to) {
    to->assign(index.begin() + ptrdiff_t(start), index.begin() + ptrdiff_t(start + n));
    scratch = *to;
    std::sort(scratch.begin(), scratch.end());
    Turn_To_Least(to->begin(), to->end());
    return std::adjacent_find(scratch.begin(), scratch.end()) == scratch.end();
  };
  // A polygon naming a point twice is never one of a pair.
  size_t polygon = 0;
  for (size_t i = 0, start = 0; i <= count; ++i) {
    if (i == count ? start >= count : index[i] != -1) continue;
    const size_t n = i - start;
    if (n > 2 && turned_points(start, n, &turned)) {
      uint64_t h = n * 0x9E3779B97F4A7C15ull;
      for (int32_t c : turned) h = (h ^ uint32_t(c)) * 0xC2B2AE3D27D4EB4Full;
      keys.push_back({uint32_t(h ^ (h >> 32)), uint32_t(start + 1)});
      numbers.push_back(uint32_t(polygon));
    }
    ++polygon;
    start = i + 1;
  }
  constexpr size_t kAhead = 16;
  for (size_t k = 0; k < keys.size(); ++k) {
    if (k + kAhead < keys.size()) __builtin_prefetch(&table[keys[k + kAhead].hash & (slots - 1)], 1);
    const Key key = keys[k];
    const size_t n = size_t(std::find(index.begin() + ptrdiff_t(key.start - 1), index.end(), -1) - index.begin()) -
                     (key.start - 1);
    bool turnedMade = false;
    for (size_t s = key.hash & (slots - 1);; s = (s + 1) & (slots - 1)) {
      Key& slot = table[s];
      if (slot.start == 0) {
        slot = key;
        break;
      }
      if (slot.hash != key.hash) continue;
      const size_t from = slot.start - 1;
      size_t m = 0;
      while (from + m < count && index[from + m] != -1) ++m;
      if (m != n) continue;
      if (!turnedMade) turnedMade = turned_points(key.start - 1, n, &turned);
      if (turned_points(from, m, &other) && other == turned) {
        out[numbers[k]] = 1;
        break;
      }
    }
  }
  return out;
}

namespace {
int Pack(const float* rgb) {
  auto ch = [](float f) { return int(std::lround(std::clamp(std::isfinite(f) ? f : 0.0f, 0.0f, 1.0f) * 255.0f)); };
  return (ch(rgb[0]) << 16) | (ch(rgb[1]) << 8) | ch(rgb[2]);
}

// u' = su (cos r (u + tu + cu) − sin r (v + tv + cv)) − cu, and v' likewise.
void Texture_Transform(const float* t, Mesh* mesh) {
  const double cu = t[0], cv = t[1], r = t[2], su = t[3], sv = t[4], tu = t[5], tv = t[6];
  if (cu == 0 && cv == 0 && r == 0 && su == 1 && sv == 1 && tu == 0 && tv == 0) return;
  const double c = std::cos(r), s = std::sin(r);
  for (auto& uv : mesh->polygons.uv) {
      const double u = uv[0] + tu + cu, v = uv[1] + tv + cv;
    const double nu = su * (c * u - s * v) - cu, nv = sv * (s * u + c * v) - cv;
    uv = {std::isfinite(nu) ? float(nu) : 0.0f, std::isfinite(nv) ? float(nv) : 0.0f};
  }
}

const Vrml_Ints* Ints(const tag_VRML_NODE* n, const char* name) {
  const tag_VRML_VALUE* v = Field(n, name);
  return v ? &v->ints : nullptr;
}

// Corner colours of a polygon named by the bits of a VRML 1.0 parts field.
bool Has_Part(const tag_VRML_NODE* n, const char* part) {
  const tag_VRML_VALUE* v = Field(n, "parts");
  if (!v || v->strings.empty()) return true;
  for (const std::string& s : v->strings)
    if (s == "ALL" || s == part) return true;
  return false;
}
// Texture points made when a texture is given without any: s along the
// longest side of the bounding box, t along the next, both over its length.
// None when the box is not finite.
std::vector<std::array<float, 2>> Vrml_Auto_UV(const Vrml_Ints& coordIndex, const Mesh& mesh, int64_t points) {
  std::vector<std::array<float, 2>> autoUV;
  double lo[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, hi[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  for (int32_t c : coordIndex)
    if (c >= 0 && c < points)
      for (int k = 0; k < 3; ++k) {
        lo[k] = std::min(lo[k], mesh.points[size_t(c)][k]);
        hi[k] = std::max(hi[k], mesh.points[size_t(c)][k]);
      }
  const double size[3] = {hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]};
  if (std::isfinite(size[0]) && std::isfinite(size[1]) && std::isfinite(size[2])) {
    int sAxis = 0;
    if (size[1] > size[sAxis]) sAxis = 1;
    if (size[2] > size[sAxis]) sAxis = 2;
    int tAxis = -1;
    for (int k = 0; k < 3; ++k)
      if (k != sAxis && (tAxis < 0 || size[k] > size[tAxis])) tAxis = k;
    const double len = size[sAxis] > 0 ? size[sAxis] : 1;
    autoUV.resize(size_t(points));
    for (int64_t i = 0; i < points; ++i)
      autoUV[size_t(i)] = {float((mesh.points[size_t(i)][sAxis] - lo[sAxis]) / len),
                           float((mesh.points[size_t(i)][tAxis] - lo[tAxis]) / len)};
  }
  return autoUV;
}
// The polylines of a line set as edges; a polyline of one point is a vertex
// without an edge. False when the set makes nothing.
bool Vrml_Line_Set(const tag_VRML_VALUE* coords, const Vrml_Ints* index, Mesh& mesh) {
  if (!coords || coords->floats.size() < 3 || !index) return false;
  const int64_t points = int64_t(coords->floats.size() / 3);
  for (int64_t i = 0; i < points; ++i)
    mesh.points.push_back({coords->floats[size_t(3 * i)], coords->floats[size_t(3 * i + 1)],
                           coords->floats[size_t(3 * i + 2)]});
  int prev = -1;
  for (int32_t c : *index) {
    if (c < 0) {
      prev = -1;  // any negative index ends a polyline
      continue;
    }
    const int p = int(std::min<int64_t>(c, points - 1));
    if (prev >= 0) mesh.lines.push_back({prev, p});
    else mesh.lines.push_back({p, p});  // a lone point still becomes a vertex
    prev = p;
  }
  // A polyline of one point is a vertex without an edge.
  std::vector<std::array<int, 2>> edges;
  for (size_t i = 0; i < mesh.lines.size(); ++i) {
    const auto& e = mesh.lines[i];
    const bool opens = e[0] == e[1];
    const bool alone = opens && (i + 1 == mesh.lines.size() || mesh.lines[i + 1][0] == mesh.lines[i + 1][1]);
    if (!opens) edges.push_back(e);
    else if (alone) mesh.lonePoints.push_back(e[0]);
  }
  mesh.lines = std::move(edges);
  return !(mesh.lines.empty() && mesh.lonePoints.empty());
}

// The points of a point set (VRML 1.0: from startIndex, numPoints of them).
// False when there are none.
bool Vrml_Point_Set(const tag_VRML_NODE* g, const tag_VRML_VALUE* coords, Mesh& mesh) {
  if (!coords || coords->floats.size() < 3) return false;
  int64_t first = 0, last = int64_t(coords->floats.size() / 3);
  if (g->kind == 1020) {
    first = Int(g, "startIndex", 0);
    const int64_t num = Int(g, "numPoints", -1);
    if (first < 0) first = 0;
    if (num >= 0) last = std::min(last, first + num);
  }
  for (int64_t i = first; i < last; ++i)
    mesh.points.push_back({coords->floats[size_t(3 * i)], coords->floats[size_t(3 * i + 1)],
                           coords->floats[size_t(3 * i + 2)]});
  return !mesh.points.empty();
}
}  // namespace

void TVrmlBuild::Face_Set(tag_VRML_NODE* n, const tag_VRML_VALUE* coords, const tag_VRML_VALUE* texels,
                          const tag_VRML_VALUE* colors, const tag_VRML_VALUE* normals, Mesh* mesh,
                          bool hasTexture) {
  const bool v1 = n->kind < 2000;
  const Vrml_Ints* fileIndex = Ints(n, "coordIndex");
  if (!coords || coords->floats.size() < 3 || !fileIndex || fileIndex->empty()) return;
  const int64_t points = int64_t(coords->floats.size() / 3);
  mesh->points.reserve(mesh->points.size() + size_t(points));
  for (int64_t i = 0; i < points; ++i)
    mesh->points.push_back({coords->floats[size_t(3 * i)], coords->floats[size_t(3 * i + 1)],
                            coords->floats[size_t(3 * i + 2)]});
  // An index below -1 reads as 0; one past the last point as the last point.
  // The list is copied only when it holds such an index.
  Vrml_Ints cleaned;
  const Vrml_Ints* coordIndex = fileIndex;
  if (std::any_of(fileIndex->begin(), fileIndex->end(), [points](int32_t c) { return c < -1 || c >= points; })) {
    cleaned = *fileIndex;
    for (int32_t& c : cleaned) c = c < -1 ? 0 : c >= points ? int32_t(points - 1) : c;
    coordIndex = &cleaned;
  }
  const Vrml_Ints* texIndex = Ints(n, v1 ? "textureCoordIndex" : "texCoordIndex");
  if (texIndex && texIndex->empty()) texIndex = nullptr;
  const bool perVertex = v1 || Bool(n, "colorPerVertex", true);
  const Vrml_Ints* colorIndex = v1 ? nullptr : Ints(n, "colorIndex");
  if (colorIndex && colorIndex->empty()) colorIndex = nullptr;
  int64_t colorCount = colors ? int64_t(colors->floats.size() / 3) : 0;
  if (v1 && colorCount > 0) {
    // VRML 1.0 colours count only when there is one for every point used;
    // point p then takes colour p.
    std::vector<char> used(size_t(points), 0);
    int64_t usedCount = 0;
    for (int32_t c : *coordIndex)
      if (c >= 0 && !used[size_t(c)]) used[size_t(c)] = 1, ++usedCount;
    if (colorCount != usedCount) colorCount = 0;
  }
  const int64_t texelCount = texels ? int64_t(texels->floats.size() / 2) : 0;
  // Normals serve only per corner; without their own indexes they follow the points.
  const int64_t normalCount = normals && Bool(n, "normalPerVertex", true) ? int64_t(normals->floats.size() / 3) : 0;
  const Vrml_Ints* normalIndex = Ints(n, "normalIndex");
  if (!normalIndex || normalIndex->empty()) normalIndex = coordIndex;
  const Vrml_Ints* cornerColorIndex = colorIndex ? colorIndex : coordIndex;
  const std::vector<char> repeated = v_.set.tools.removeDuplicateFacesOnMerge ? Repeated_Polygons(*coordIndex) : std::vector<char>();

  std::vector<std::array<float, 2>> autoUV;
  if (hasTexture && texelCount == 0) autoUV = Vrml_Auto_UV(*coordIndex, *mesh, points);

  size_t texAt = 0, colorAt = 0, normalAt = 0;
  int64_t faceNumber = 0, polygonNumber = -1;
  Polygons& out = mesh->polygons;
  const size_t count = coordIndex->size();
  // The lists are sized once: a built polygon takes at least three corners,
  // whatever the -1s say.
  const size_t ends = size_t(std::count(coordIndex->begin(), coordIndex->end(), -1)) + 1;
  const bool withUV = texelCount > 0 || !autoUV.empty();
  const bool cornerColors = colorCount > 0 && perVertex, faceColors = colorCount > 0 && !perVertex;
  out.start.reserve(out.start.size() + std::min(ends, count / 3 + 1));
  out.corners.reserve(out.corners.size() + count);
  if (withUV) out.uv.reserve(out.uv.size() + count);
  if (cornerColors) out.colors.reserve(out.colors.size() + count);
  if (normalCount > 0) out.normals.reserve(out.normals.size() + count);
  if (faceColors) out.color.reserve(out.color.size() + std::min(ends, count / 3 + 1));
  // The next entries of an index list, up to its next -1.
  std::vector<int32_t> entries;
  auto take = [&](const Vrml_Ints* list, size_t* at) {
    entries.clear();
    while (list && *at < list->size() && (*list)[*at] != -1) entries.push_back((*list)[(*at)++]);
    if (list && *at < list->size()) ++*at;
  };
  for (size_t i = 0; i < count;) {
    const size_t first = out.corners.size();
    size_t j = i;
    for (; j < count && (*coordIndex)[j] != -1; ++j) out.corners.push_back((*coordIndex)[j]);
    i = j + 1;
    ++polygonNumber;
    size_t n = out.corners.size() - first;
    if (n == 0) continue;
    const int* corners = out.corners.data() + first;
    bool allSame = true;
    for (size_t k = 1; k < n; ++k) allSame = allSame && corners[k] == corners[0];
    if (allSame) n = 0;
    if (n > 2 && corners[n - 1] == corners[0]) --n;
    // Fewer than three corners: nothing is built and nothing else consumed.
    if (n < 3) {
      out.corners.resize(first);
      continue;
    }
    out.corners.resize(first + n);
    corners = out.corners.data() + first;
    if (size_t(polygonNumber) < repeated.size() && repeated[size_t(polygonNumber)]) {
      // A repeat builds nothing but still uses up its entries of the other lists.
      out.corners.resize(first);
      if (texelCount > 0 && texIndex) take(texIndex, &texAt);
      if (cornerColors) take(cornerColorIndex, &colorAt);
      if (normalCount > 0) take(normalIndex, &normalAt);
      ++faceNumber;
      continue;
    }
    if (texelCount > 0) {
      if (texIndex) take(texIndex, &texAt);
      else entries.assign(corners, corners + n);
      for (size_t k = 0; k < n; ++k) {
        const int64_t t = k < entries.size() ? entries[k] : -1;
        out.uv.push_back(t >= 0 && t < texelCount ? std::array<float, 2>{texels->floats[size_t(2 * t)],
                                                                         texels->floats[size_t(2 * t + 1)]}
                                                  : std::array<float, 2>{0, 0});
      }
    } else if (!autoUV.empty()) {
      for (size_t k = 0; k < n; ++k) out.uv.push_back(autoUV[size_t(corners[k])]);
    }
    if (faceColors) {
      // A missing or bad colour index takes the first colour.
      int64_t ci = colorIndex ? (size_t(faceNumber) < colorIndex->size() ? (*colorIndex)[size_t(faceNumber)] : -1)
                              : faceNumber;
      if (ci < 0 || ci >= colorCount) ci = 0;
      out.color.push_back(Pack(&colors->floats[size_t(3 * ci)]));
    } else if (cornerColors) {
      // A colour index that names no colour takes the first.
      take(cornerColorIndex, &colorAt);
      for (size_t k = 0; k < n; ++k) {
        int64_t ci = k < entries.size() ? entries[k] : 0;
        if (ci < 0 || ci >= colorCount) ci = 0;
        const float* rgb = &colors->floats[size_t(3 * ci)];
        auto channel = [](float f) { return std::isfinite(f) ? std::clamp(f, 0.0f, 1.0f) : 0.0f; };
        out.colors.push_back({channel(rgb[0]), channel(rgb[1]), channel(rgb[2])});
      }
    }
    if (normalCount > 0) {
      // A normal index that names no normal takes the last.
      take(normalIndex, &normalAt);
      for (size_t k = 0; k < n; ++k) {
        int64_t ni = k < entries.size() ? entries[k] : normalCount - 1;
        if (ni < 0 || ni >= normalCount) ni = normalCount - 1;
        const float* d = &normals->floats[size_t(3 * ni)];
        out.normals.push_back({d[0], d[1], d[2]});
      }
    }
    out.End();
    ++faceNumber;
  }
}

void TVrmlBuild::Geometry(tag_VRML_NODE* g, tag_VRML_NODE* nameNode, const Material& mat, const std::string& texture,
                          const float* texTransform, State& s) {
  Mesh mesh;
  Material material = mat;
  bool crease = false;
  float creaseAngle = 0;
  auto coords_of = [](tag_VRML_NODE* holder, const char* field, const char* values) {
    return Field(Node_Field(holder, field), values);
  };
  switch (g->kind) {
    case 2021:  // IndexedFaceSet
      mesh.ccw = Bool(g, "ccw", true);
      mesh.solid = Bool(g, "solid", true);
      creaseAngle = Float(g, "creaseAngle", 0);
      crease = true;
      Face_Set(g, coords_of(g, "coord", "point"), coords_of(g, "texCoord", "point"), coords_of(g, "color", "color"),
               coords_of(g, "normal", "vector"), &mesh, !texture.empty());
      break;
    case 1008:
      mesh.ccw = s.ccw;
      creaseAngle = s.creaseAngle;
      crease = true;
      Face_Set(g, s.coords, s.texels, s.colors, s.normals, &mesh, !texture.empty());
      s.colors = nullptr;  // a Material's colours serve one face set
      break;
    case 2022:  // IndexedLineSet
    case 1009: {
      const tag_VRML_VALUE* coords = g->kind == 2022 ? coords_of(g, "coord", "point") : s.coords;
      if (!Vrml_Line_Set(coords, Ints(g, "coordIndex"), mesh)) return;
      // Lines are unlit: their colour is the material's emissive colour.
      std::copy(material.emissive, material.emissive + 3, material.diffuse);
      break;
    }
    case 2034:  // PointSet
    case 1020: {
      const tag_VRML_VALUE* coords = g->kind == 2034 ? coords_of(g, "coord", "point") : s.coords;
      if (!Vrml_Point_Set(g, coords, mesh)) return;
      mesh.isPoints = true;
      if (g->kind == 2034)
        if (const tag_VRML_VALUE* colors = coords_of(g, "color", "color"))
          for (size_t i = 0; i + 2 < colors->floats.size() && i / 3 < mesh.points.size(); i += 3)
            mesh.colors.push_back({colors->floats[i], colors->floats[i + 1], colors->floats[i + 2]});
      break;
    }
    case 2005: {  // Box
      float size[3] = {2, 2, 2};
      Floats(g, "size", size, 3);
      Make_Box(size[0], size[1], size[2], &mesh);
      break;
    }
    case 1004:
      Make_Box(Float(g, "width", 2), Float(g, "height", 2), Float(g, "depth", 2), &mesh);
      break;
    case 2009:
    case 1002: {  // Cone
      const bool v1 = g->kind == 1002;
      Make_Cone(Float(g, "bottomRadius", 1), Float(g, "height", 2), v_.set.vrml.vrmlConeSegments,
                v1 ? Has_Part(g, "SIDES") : Bool(g, "side", true), v1 ? Has_Part(g, "BOTTOM") : Bool(g, "bottom", true),
                &mesh);
      crease = true;
      creaseAngle = float(v_.set.vrml.vrmlConeCreaseAngle);
      ++v_.Io().readOptionsUsed.primitives;
      break;
    }
    case 2012:
    case 1005: {  // Cylinder
      const bool v1 = g->kind == 1005;
      Make_Cylinder(Float(g, "radius", 1), Float(g, "height", 2), v_.set.vrml.vrmlCylinderSegments,
                    v1 ? Has_Part(g, "SIDES") : Bool(g, "side", true), v1 ? Has_Part(g, "TOP") : Bool(g, "top", true),
                    v1 ? Has_Part(g, "BOTTOM") : Bool(g, "bottom", true), &mesh);
      crease = true;
      creaseAngle = float(v_.set.vrml.vrmlCylinderCreaseAngle);
      ++v_.Io().readOptionsUsed.primitives;
      break;
    }
    case 2041:
    case 1025: {  // Sphere
      const double r = Float(g, "radius", 1);
      // A sphere density of 0 makes a box.
      if (v_.set.vrml.vrmlSphereSegments <= 0) Make_Box(2 * r, 2 * r, 2 * r, &mesh);
      else Make_Sphere(r, v_.set.vrml.vrmlSphereSegments, &mesh);
      crease = true;
      creaseAngle = float(v_.set.vrml.vrmlSphereCreaseAngle);
      ++v_.Io().readOptionsUsed.primitives;
      break;
    }
    case 2015: {  // ElevationGrid
      const tag_VRML_VALUE* heights = Field(g, "height");
      if (!heights) return;
      const tag_VRML_VALUE* texels = coords_of(g, "texCoord", "point");
      if (!Make_ElevationGrid(Int(g, "xDimension", 0), Int(g, "zDimension", 0), Float(g, "xSpacing", 1),
                              Float(g, "zSpacing", 1), heights->floats,
                              texels && !texels->floats.empty() ? &texels->floats : nullptr, &mesh)) {
        const int64_t x = Int(g, "xDimension", 0), z = Int(g, "zDimension", 0);
        if (x > 0 && z > 0 && x * z > TRwvrml::kMaxGridPoints) {
          Refuse_Read_At_Line(v_, g->line, "ElevationGrid is too large", kErrorTitle, MB_ICONERROR);
          stop_ = true;
        }
        return;
      }
      // Without a texture the grid carries no texture points.
      if (texture.empty() && !texels)
        mesh.polygons.uv.clear();
      mesh.solid = Bool(g, "solid", true);
      crease = true;
      creaseAngle = Float(g, "creaseAngle", 0);
      break;
    }
    case 2016:  // Extrusion
      if (!Extrusion(g, &mesh)) return;
      mesh.solid = Bool(g, "solid", true);
      crease = true;
      creaseAngle = Float(g, "creaseAngle", 0);
      break;
    case 2045:  // Text
      Text(g, nameNode, mat, texture, s);
      return;
    default:
      return;  // AsciiText and the rest build nothing
  }
  if (mesh.points.empty() || stop_) return;
  if (texture.empty())
    mesh.polygons.uv.clear();
  else if (texTransform)
    Texture_Transform(texTransform, &mesh);
  tag_DXF_LAYER* layer = Make_Layer(nameNode, material, texture, s.m);
  if (!layer) return;
  if (!mesh.solid) layer->origLD.twoSided = 1;
  if (crease) v_.Materials().Set_Layer_Attribute_creaseAngle(&layer->origLD, creaseAngle);
  layer->tempLD = layer->origLD;
  Emit(layer, mesh, s.m);
}

// The picture of a PixelTexture, embedded in the work area; its name.
std::string TVrmlBuild::Pixel_Texture(tag_VRML_NODE* n) {
  const tag_VRML_VALUE* image = Field(n, "image");
  if (!image || image->ints.size() < 3) return std::string();
  const int width = image->ints[0], height = image->ints[1], comps = image->ints[2];
  if (width <= 0 || height <= 0 || comps < 1 || comps > 4) return std::string();
  tag_EMBEDDED_IMAGE_FILE* record = v_.Model().Alloc_EmbeddedImageFile();
  if (!record) return std::string();
  if (v_.currentModel->embeddedImages.Add(record) < 0) {
    v_.Model().Free_EmbeddedImageFile(record);
    ++v_.errorCount;
    return std::string();
  }
  char name[40], path[80];
  ++pixelTextures_;
  my_sprintf(name, sizeof name, "uv_image_%d.png", pixelTextures_);
  my_sprintf(path, sizeof path, "%suv_image_%d.png", "c:\\vexa_embedded_image\\", pixelTextures_);
  v_.Model().Set_EmbeddedImageFile_Filename(record, name);
  // Pixels beyond the size limit were dropped while reading.
  if (int64_t(image->ints.size()) < 3 + int64_t(width) * height) return path;
  record->bitmap = v_.Model().Alloc_EmbeddedImageFile_Bitmap(width, height, comps == 4);
  TMy_Bitmap* bitmap = record->bitmap;
  if (!bitmap) return path;
  const int format = bitmap->GetPixelFormat();
  if (format != pf24bit && format != pf32bit) return path;
  const int bytes = format == pf32bit ? 4 : 3;
  // The image's bottom row comes first.
  for (int y = 0; y < height; ++y) {
    uint8_t* row = bitmap->GetScanLine(height - 1 - y);
    if (!row) continue;
    for (int x = 0; x < width; ++x) {
      const uint32_t px = uint32_t(image->ints[size_t(3 + int64_t(y) * width + x)]);
      uint8_t r = 0, g = 0, b = 0, a = 255;
      switch (comps) {
        case 1: r = g = b = uint8_t(px); break;
        case 2: r = g = b = uint8_t(px >> 8), a = uint8_t(px); break;
        case 3: r = uint8_t(px >> 16), g = uint8_t(px >> 8), b = uint8_t(px); break;
        default: r = uint8_t(px >> 24), g = uint8_t(px >> 16), b = uint8_t(px >> 8), a = uint8_t(px); break;
      }
      uint8_t* p = row + size_t(x) * size_t(bytes);
      p[0] = b, p[1] = g, p[2] = r;
      if (bytes == 4) p[3] = a;
    }
  }
  return path;
}

}  // namespace vrml
