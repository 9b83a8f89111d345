// Sliver and needle triangles below a minimum area: one corner of each moves
// onto another, and the weld then drops the triangles that became degenerate.
//
// The corner opposite the triangle's strictly shortest side moves onto the
// nearer end of that side; a triangle with two shortest sides is left alone.
// Which corner moves decides whether the rest of the surface survives, so a
// move is made only when it keeps the shape: every other triangle of the
// moved corner stays in its plane and is not turned over or flattened, each
// plane around the corner keeps its area to within the sliver's own, a
// corner of the border moves only along a straight stretch of it (the
// outline keeps its course and its corners), and the collapse leaves the
// surface as closed as it was. When the opposite corner may not move, the
// move among the triangle's others that changes the area least, then the
// shortest, is made; a triangle that no move may remove stays.
//
// A face that takes the moved corner takes the texture place, normal and
// colour its target holds in that face's chart (the faces around the corner
// across whose sides these run on), so the picture does not slide; a move
// that leaves a chart without such a value (across a seam) is not made.
//
// Corners are taken by position across the shown mesh chunks, as the weld
// and the files' readers join them, so a corner held by two chunks, or twice
// in one, moves as one. A corner that a hidden layer or a chunk of lines or
// points also holds, or that lies within the weld's reach of a different
// position, does not move: their triangles or lines would be left behind.
//
// The corner tables are made once: a collapse merges the moved corner's
// triangles into its target's, and the triangles it changed are looked at
// again. Nothing is written to the model before the last triangle was looked
// at, so a run stopped by Esc or a close leaves it as it was.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/vexabase.h"
#include "geometry/corner_charts.h"
#include "geometry/geometry_part.h"
#include "geometry/weld_vertices.h"
#include "meshops/meshops_part.h"
#include "meshops/tool_settings.h"
#include "model/chunk_walks.h"
#include "model/model_part.h"
#include "model/paged.h"
#include "model/setting_scope.h"
#include "model/storage_part.h"

namespace {
constexpr double kSmallestArea = 1e-15;
constexpr double kCoincide = 1e-12;
// A corner nearer its triangle's plane than this share of the triangles'
// size is in the plane: room for the rounding of single-precision files.
constexpr double kInPlane = 1e-6;
// Faces looked at between two looks at Esc and a close.
constexpr int kZeroAreaPollEvery = 4096;

struct Vec {
  double x, y, z;
};
Vec At(const tag_FVECTOR* p) { return {p->x, p->y, p->z}; }
Vec Minus(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec Scaled(Vec a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Length(Vec a) { return std::sqrt(Dot(a, a)); }
double Largest(Vec a) { return std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)}); }
bool Finite(Vec a) { return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z); }
bool Same(Vec a, Vec b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
// Twice the area of the triangle, as a vector along its normal.
Vec Normal(Vec a, Vec b, Vec c) { return Cross(Minus(b, a), Minus(c, a)); }

bool Coincide(Vec a, Vec b) {
  return std::fabs(a.x - b.x) < kCoincide && std::fabs(a.y - b.y) < kCoincide && std::fabs(a.z - b.z) < kCoincide;
}

// The shown mesh chunks as one surface: vertices and faces numbered across
// them, chunk after chunk.
struct Joint {
  std::vector<tag_DXF_DATA*> chunks;
  std::vector<int> vertexStart, faceStart;  // per chunk, then the totals

  void Number() {
    vertexStart.assign(1, 0);
    faceStart.assign(1, 0);
    for (tag_DXF_DATA* c : chunks) {
      vertexStart.push_back(vertexStart.back() + c->vertexCount);
      faceStart.push_back(faceStart.back() + (c->faces ? c->faceCount : 0));
    }
  }
  int Vertices() const { return vertexStart.back(); }
  int Faces() const { return faceStart.back(); }
  static size_t Of(const std::vector<int>& start, int g) {
    return size_t(std::upper_bound(start.begin(), start.end(), g) - start.begin()) - 1;
  }
  tag_FVECTOR* Vertex(int g) const {
    const size_t c = Of(vertexStart, g);
    return Get_Vertex(chunks[c]->vertexs, g - vertexStart[c]);
  }
  // Face g's vertex numbers across the surface; false when one is out of range.
  bool Face(int g, int v[3]) const {
    const size_t c = Of(faceStart, g);
    const tag_CONNECT* f = Get_Connect(chunks[c]->faces, g - faceStart[c]);
    for (int k = 0; k < 3; ++k) {
      if (f->verts[k] < 0 || f->verts[k] >= chunks[c]->vertexCount) return false;
      v[k] = vertexStart[c] + f->verts[k];
    }
    return true;
  }
};

// Every vertex position of the model's chunks on a grid of the weld's
// tolerance, to tell which corners must stay where they are.
class Neighbourhood {
public:
  void Build(tag_DXF_DATA* first, const std::vector<tag_DXF_DATA*>& surface) {
    for (tag_DXF_DATA* c = first; c; c = c->next) {
      const bool part = std::find(surface.begin(), surface.end(), c) != surface.end();
      for (int i = 0; c->vertexs && i < c->vertexCount; ++i)
        if (const tag_FVECTOR* v = Get_Vertex(c->vertexs, i); v && Finite(At(v)))
          if (Cell k; Place(At(v), &k)) entries_.push_back({k, At(v), part});
    }
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.cell < b.cell; });
    // The entries of one column of cells (one x and y) lie together.
    columns_.reserve(entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i) {
      auto [at, fresh] = columns_.try_emplace(Column_Of(entries_[i].cell), std::pair<size_t, size_t>{i, i + 1});
      if (!fresh) at->second.second = i + 1;
    }
  }
  // 1 when a corner at p may move or be moved onto, 2 when a chunk outside
  // the surface holds it (it may be moved onto), 3 when a different position
  // lies within the weld's reach (neither).
  int Freedom(Vec p) const {
    Cell k;
    if (!Finite(p) || !Place(p, &k)) return 3;
    int freedom = 1;
    for (int64_t dx = -1; dx <= 1; ++dx)
      for (int64_t dy = -1; dy <= 1; ++dy) {
        auto column = columns_.find({k.at[0] + dx, k.at[1] + dy});
        if (column == columns_.end()) continue;
        const auto first = entries_.begin() + std::ptrdiff_t(column->second.first);
        const auto last = entries_.begin() + std::ptrdiff_t(column->second.second);
        auto it = std::lower_bound(first, last, k.at[2] - 1, [](const Entry& e, int64_t z) { return e.cell.at[2] < z; });
        for (; it != last && it->cell.at[2] <= k.at[2] + 1; ++it) {
          if (Largest(Minus(it->p, p)) > kWeldTolerance) continue;
          if (!Same(it->p, p)) return 3;
          if (!it->part) freedom = 2;
        }
      }
    return freedom;
  }

private:
  struct Cell {
    int64_t at[3];
    bool operator<(const Cell& o) const { return std::lexicographical_compare(at, at + 3, o.at, o.at + 3); }
    bool operator==(const Cell& o) const { return std::equal(at, at + 3, o.at); }
  };
  struct Entry {
    Cell cell;
    Vec p;
    bool part;  // held by a chunk of the surface
  };
  static bool Place(Vec p, Cell* k) {
    const double at[3] = {p.x, p.y, p.z};
    for (int i = 0; i < 3; ++i) {
      const double cell = std::floor(at[i] / kWeldTolerance);
      if (!(std::fabs(cell) < 1e18)) return false;
      k->at[i] = int64_t(cell);
    }
    return true;
  }
  using Column = std::pair<int64_t, int64_t>;
  struct Column_Hash {
    size_t operator()(const Column& c) const {
      return std::hash<uint64_t>()(uint64_t(c.first) * 0x9E3779B97F4A7C15ull ^ uint64_t(c.second));
    }
  };
  static Column Column_Of(const Cell& c) { return {c.at[0], c.at[1]}; }
  std::vector<Entry> entries_;
  std::unordered_map<Column, std::pair<size_t, size_t>, Column_Hash> columns_;  // -> its entries
};

// The corners of the surface by position: the vertices at one position are
// one corner, and each corner knows the faces around it. A collapse merges
// one corner into another; a merged corner's vertices take the position of
// the corner it went into, which itself never moves.
class Corners {
public:
  void Build(const Joint& s) {
    const int V = s.Vertices(), F = s.Faces();
    std::vector<Vec> pos(size_t(V), Vec{0, 0, 0});
    for (int g = 0; g < V; ++g) pos[size_t(g)] = At(s.Vertex(g));
    members_.resize(size_t(V));
    for (int g = 0; g < V; ++g) members_[size_t(g)] = g;
    // Positions that are no number each stay a corner of their own.
    std::sort(members_.begin(), members_.end(), [&](int a, int b) {
      const Vec p = pos[size_t(a)], q = pos[size_t(b)];
      const bool fa = Finite(p), fb = Finite(q);
      if (fa != fb) return fa;
      if (!fa) return a < b;
      if (p.x != q.x) return p.x < q.x;
      if (p.y != q.y) return p.y < q.y;
      if (p.z != q.z) return p.z < q.z;
      return a < b;
    });
    std::vector<int> of(size_t(V), -1);
    memberStart_.clear();
    at_.clear();
    for (int k = 0; k < V; ++k) {
      const Vec p = pos[size_t(members_[size_t(k)])];
      if (k == 0 || !Finite(p) || !Same(p, at_.back())) {
        memberStart_.push_back(k);
        at_.push_back(p);
      }
      of[size_t(members_[size_t(k)])] = int(at_.size()) - 1;
    }
    memberStart_.push_back(V);
    const size_t K = at_.size();
    faceCorners_.assign(size_t(F) * 3, -1);
    alive_.assign(size_t(F), 0);
    std::vector<int> count(K, 0);
    for (int i = 0; i < F; ++i) {
      int v[3];
      if (!s.Face(i, v)) continue;
      const int k[3] = {of[size_t(v[0])], of[size_t(v[1])], of[size_t(v[2])]};
      if (k[0] == k[1] || k[1] == k[2] || k[0] == k[2]) continue;
      alive_[size_t(i)] = 1;
      for (int j = 0; j < 3; ++j) {
        faceCorners_[size_t(i) * 3 + size_t(j)] = k[j];
        ++count[size_t(k[j])];
      }
    }
    fans_.assign(K, {});
    for (size_t k = 0; k < K; ++k) fans_[k].reserve(size_t(count[k]));
    for (int i = 0; i < F; ++i)
      if (alive_[size_t(i)])
        for (int j = 0; j < 3; ++j) fans_[size_t(faceCorners_[size_t(i) * 3 + size_t(j)])].push_back(i);
    into_.assign(K, -1);
  }

  int Count() const { return int(at_.size()); }
  Vec Place(int k) const { return at_[size_t(k)]; }
  bool Alive(int i) const { return alive_[size_t(i)] != 0; }
  const int* Face(int i) const { return &faceCorners_[size_t(i) * 3]; }
  static bool Holds(const int* f, int k) { return f[0] == k || f[1] == k || f[2] == k; }
  // The faces around corner k that are still there.
  const std::vector<int>& Fan(int k) {
    std::vector<int>& fan = fans_[size_t(k)];
    fan.erase(std::remove_if(fan.begin(), fan.end(), [&](int i) { return !alive_[size_t(i)]; }), fan.end());
    return fan;
  }

  // Corner `from` goes into corner `to`: the faces that held both go, the
  // others of `from` become faces of `to` and are listed in `changed`.
  void Merge(int from, int to, std::vector<int>* changed) {
    std::vector<int>& fan = fans_[size_t(from)];
    std::vector<int>& target = fans_[size_t(to)];
    for (int i : fan) {
      if (!alive_[size_t(i)]) continue;
      int* f = &faceCorners_[size_t(i) * 3];
      if (Holds(f, to)) {
        alive_[size_t(i)] = 0;
        continue;
      }
      for (int j = 0; j < 3; ++j)
        if (f[j] == from) f[j] = to;
      target.push_back(i);
      changed->push_back(i);
    }
    std::vector<int>().swap(fan);
    Fan(to);
    into_[size_t(from)] = to;
  }

  // The corner that corner k went into, at the end of its merges (k itself
  // when it never moved).
  int Final(int k) {
    int r = k;
    while (into_[size_t(r)] >= 0) r = into_[size_t(r)];
    while (into_[size_t(k)] >= 0 && into_[size_t(k)] != r) {
      const int next = into_[size_t(k)];
      into_[size_t(k)] = r;
      k = next;
    }
    return r;
  }
  bool Moved(int k) const { return into_[size_t(k)] >= 0; }
  // The vertices of corner k, as numbered across the surface.
  template <class F>
  void For_Members(int k, F f) const {
    for (int m = memberStart_[size_t(k)]; m < memberStart_[size_t(k) + 1]; ++m) f(members_[size_t(m)]);
  }

private:
  std::vector<int> members_;       // vertices, corner by corner
  std::vector<int> memberStart_;   // corner -> first of its vertices
  std::vector<Vec> at_;            // corner -> position
  std::vector<int> faceCorners_;   // face -> three corners, -1 when the face is no triangle
  std::vector<uint8_t> alive_;     // face -> still a triangle of the surface
  std::vector<std::vector<int>> fans_;  // corner -> the faces around it (some may have gone)
  std::vector<int> into_;          // corner -> the corner it went into, -1 when it did not move
};

// A face's values at one corner, each only where the face has it.
struct CornerValue {
  enum : uint8_t { kPlace = 1, kNormal = 2, kColour = 4 };
  uint8_t has = 0;
  float uv[2] = {}, n[3] = {}, rgba[4] = {};
};
bool Near(float a, float b) { return std::fabs(a - b) <= 1e-6f * std::max({1.f, std::fabs(a), std::fabs(b)}); }
bool Same_Value(const CornerValue& a, const CornerValue& b) {
  auto same = [](const float* p, const float* q, int n) {
    for (int i = 0; i < n; ++i)
      if (!Near(p[i], q[i])) return false;
    return true;
  };
  return a.has == b.has && (!(a.has & CornerValue::kPlace) || same(a.uv, b.uv, 2)) &&
         (!(a.has & CornerValue::kNormal) || same(a.n, b.n, 3)) &&
         (!(a.has & CornerValue::kColour) || same(a.rgba, b.rgba, 4));
}

// The faces' corner values as the collapses leave them: those of the faces a
// collapse changed are kept here until the model is written.
class CornerValues {
public:
  explicit CornerValues(const Joint& s) : s_(s) {
    for (tag_DXF_DATA* c : s.chunks) any_ = any_ || Has_Face_Extras(c->faces);
    if (any_) edited_.assign(size_t(s.Faces()), -1);
  }
  bool Any() const { return any_; }
  CornerValue At(int face, int slot) const {
    CornerValue v;
    const size_t c = Joint::Of(s_.faceStart, face);
    tag_DXF_DATA* chunk = s_.chunks[c];
    const int i = face - s_.faceStart[c];
    const tag_CONNECT* f = Get_Connect(chunk->faces, i);
    if (chunk->faces->extras && f->uvFlag) v.has |= CornerValue::kPlace;
    if (chunk->faces->extras && chunk->hasNormals) v.has |= CornerValue::kNormal;
    if (chunk->faces->colours && f->vColorFlag) v.has |= CornerValue::kColour;
    if (!v.has) return v;
    const int32_t edit = edited_[size_t(face)];
    const tag_FACE_EXTRA x = edit >= 0 ? edits_[size_t(edit)].second : Face_Extra(chunk->faces, i);
    std::copy_n(x.uv[slot], 2, v.uv);
    std::copy_n(x.normals[slot], 3, v.n);
    std::copy_n(x.colors[slot], 4, v.rgba);
    return v;
  }
  void Put(int face, int slot, const CornerValue& v) {
    int32_t& at = edited_[size_t(face)];
    if (at < 0) {
      const size_t c = Joint::Of(s_.faceStart, face);
      at = int32_t(edits_.size());
      edits_.push_back({face, Face_Extra(s_.chunks[c]->faces, face - s_.faceStart[c])});
    }
    tag_FACE_EXTRA& x = edits_[size_t(at)].second;
    std::copy_n(v.uv, 2, x.uv[slot]);
    std::copy_n(v.n, 3, x.normals[slot]);
    std::copy_n(v.rgba, 4, x.colors[slot]);
  }
  // Into the model; only blocks the chunks already hold are written.
  void Write() const {
    for (const auto& [face, x] : edits_) {
      const size_t c = Joint::Of(s_.faceStart, face);
      tag_CONNECTS* faces = s_.chunks[c]->faces;
      const int i = face - s_.faceStart[c];
      if (tag_FACE_CORNERS* to = faces->extras ? Face_Extra_Set(faces, i) : nullptr) {
        std::memcpy(to->uv, x.uv, sizeof x.uv);
        std::memcpy(to->normals, x.normals, sizeof x.normals);
      }
      if (tag_FACE_COLOURS* to = faces->colours ? Face_Colours_Set(faces, i) : nullptr)
        std::memcpy(*to, x.colors, sizeof x.colors);
    }
  }

private:
  const Joint& s_;
  bool any_ = false;
  std::vector<int32_t> edited_;                       // face -> its place in edits_, -1 when unchanged
  std::vector<std::pair<int, tag_FACE_EXTRA>> edits_;  // face, its values as the collapses leave them
};

// The area one plane around a corner has before and after a move.
struct PlaneArea {
  Vec n;
  double before, after;
};

// What moving one corner onto another does to the surface.
struct MoveCost {
  bool allowed = false;
  double areaChange = 0, distance = 0;
};

// What is around a corner: the corners beside it, in order, each with the
// number of its faces that hold it, and the longest side of those faces.
struct Around {
  std::vector<std::pair<int, int>> ring;
  bool sound = true;  // no edge there has more than two faces
  bool border = false;
  double size = 0;
};
int Uses(const Around& a, int n) {
  auto it = std::lower_bound(a.ring.begin(), a.ring.end(), std::pair<int, int>{n, 0});
  return it != a.ring.end() && it->first == n ? it->second : 0;
}

class Collapser {
public:
  Collapser(Corners& corners, double threshold, const Neighbourhood& near, CornerValues& values)
      : corners_(corners), threshold_(threshold), near_(near), values_(values), freedom_(size_t(corners.Count()), 0) {}

  // Face i looked at with its corners as they are now; true when a corner
  // moved. The faces the move changed are added to `changed`.
  bool Collapse(int i, std::vector<int>* changed) {
    if (!corners_.Alive(i)) return false;
    const int* f = corners_.Face(i);
    const int k[3] = {f[0], f[1], f[2]};
    const Vec p[3] = {corners_.Place(k[0]), corners_.Place(k[1]), corners_.Place(k[2])};
    if (Coincide(p[0], p[1]) || Coincide(p[0], p[2]) || Coincide(p[1], p[2])) return false;
    tag_FVECTOR q[3] = {};
    for (int j = 0; j < 3; ++j) q[j].x = p[j].x, q[j].y = p[j].y, q[j].z = p[j].z;
    const double area = TGeometryPart::Get_Triangle_Area(&q[0], &q[1], &q[2]);
    if (!(area < threshold_)) return false;
    // The corner opposite the strictly shortest side goes to the nearer end
    // of that side.
    const double a = Length(Minus(p[1], p[0])), b = Length(Minus(p[2], p[1])), c = Length(Minus(p[0], p[2]));
    int from = -1, to = -1;
    if (a < b && a < c)
      from = 2, to = b < c ? 1 : 0;
    else if (b < a && b < c)
      from = 0, to = a < c ? 1 : 2;
    else if (c < a && c < b)
      from = 1, to = a < b ? 0 : 2;
    else
      return false;
    for (int j = 0; j < 3; ++j) Around_Of(k[j], &around_[j]);
    const double scale = std::max({a, b, c});
    const int first = from, firstTo = to;
    MoveCost best = Cost(from, to, k, area);
    if (!best.allowed) {
      for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) {
          if (x == y || (x == first && y == firstTo)) continue;
          const MoveCost m = Cost(x, y, k, area);
          if (m.allowed && (!best.allowed || Better(m, best, scale))) best = m, from = x, to = y;
        }
      if (!best.allowed) return false;
    }
    if (!Chart_Targets(k[from], k[to])) return false;
    corners_.Merge(k[from], k[to], changed);
    for (const Take& t : takes_) values_.Put(t.face, t.slot, t.value);
    lastFrom_ = lastTo_ = -1;
    return true;
  }

private:
  int Freedom(int k) {
    uint8_t& f = freedom_[size_t(k)];
    if (!f) f = uint8_t(near_.Freedom(corners_.Place(k)));
    return f;
  }

  static bool Better(const MoveCost& m, const MoveCost& best, double scale) {
    const double nearArea = 1e-9 * scale * scale;
    if (m.areaChange < best.areaChange - nearArea) return true;
    if (m.areaChange > best.areaChange + nearArea) return false;
    return m.distance < best.distance;
  }

  void Around_Of(int k, Around* a) {
    a->ring.clear();
    a->sound = true;
    a->border = false;
    a->size = 0;
    beside_.clear();
    for (int i : corners_.Fan(k)) {
      const int* c = corners_.Face(i);
      for (int j = 0; j < 3; ++j) {
        if (c[j] != k) beside_.push_back(c[j]);
        a->size = std::max(a->size, Length(Minus(corners_.Place(c[j]), corners_.Place(c[(j + 1) % 3]))));
      }
    }
    std::sort(beside_.begin(), beside_.end());
    for (int n : beside_) {
      if (a->ring.empty() || a->ring.back().first != n) a->ring.push_back({n, 0});
      a->sound = a->sound && ++a->ring.back().second <= 2;
    }
    for (const auto& e : a->ring) a->border = a->border || e.second == 1;
  }

  // Whether the collapse of edge from-to keeps the surface's make-up: no
  // edge with more than two faces, no inner edge between two border
  // corners, and no corner beside both ends but the slivers' third corners.
  bool Keeps_Make_Up(int from, int to, const Around& a, const Around& b) {
    if (!a.sound || !b.sound) return false;
    if (a.border && b.border && Uses(a, to) == 2) return false;
    thirds_.clear();
    for (int i : corners_.Fan(from)) {
      const int* k = corners_.Face(i);
      if (Corners::Holds(k, to))
        for (int j = 0; j < 3; ++j)
          if (k[j] != from && k[j] != to) thirds_.push_back(k[j]);
    }
    const Around& smaller = a.ring.size() <= b.ring.size() ? a : b;
    const Around& larger = &smaller == &a ? b : a;
    for (const auto& [n, count] : smaller.ring) {
      if (n == to || n == from || std::find(thirds_.begin(), thirds_.end(), n) != thirds_.end()) continue;
      if (Uses(larger, n)) return false;
    }
    return true;
  }

  // A corner of the border moves only along the border, onto the next
  // corner of it, from a straight stretch: the outline keeps its course
  // and its corners. `flat` is the distance off the line allowed.
  bool Keeps_Outline(int from, int to, const Around& a, double flat) {
    if (!a.border) return true;
    if (Uses(a, to) != 1) return false;
    int other = -1, ends = 0;
    for (const auto& [n, count] : a.ring)
      if (count == 1) {
        ++ends;
        if (n != to) other = n;
      }
    if (ends != 2 || other < 0) return false;
    const Vec P = corners_.Place(from), Q = corners_.Place(to), R = corners_.Place(other);
    const Vec line = Minus(Q, R);
    // Off the line through its neighbours on the border: the outline would
    // lose the corner. On it but beyond the target, the stretch folds back
    // on itself: a spike of no area, which may go.
    return Length(Cross(line, Minus(P, R))) <= flat * Length(line);
  }

  // Corner k[x] moved onto corner k[y], to remove a sliver of `sliverArea`.
  MoveCost Cost(int x, int y, const int k[3], double sliverArea) {
    MoveCost m;
    const int from = k[x], to = k[y];
    const Around &a = around_[x], &b = around_[y];
    if (!Keeps_Make_Up(from, to, a, b)) return m;
    const Vec P = corners_.Place(from), Q = corners_.Place(to), d = Minus(Q, P);
    const double size = std::max(Length(d), a.size);
    const double flat = kInPlane * size + kCoincide * std::max(Largest(P), Largest(Q));
    if (!Keeps_Outline(from, to, a, flat)) return m;
    // Each plane around the corner; triangles too thin to have a plane
    // count together.
    planes_.clear();
    PlaneArea loose{{0, 0, 0}, 0, 0};
    bool stays = false;
    double gone = 0;
    for (int i : corners_.Fan(from)) {
      const int* c = corners_.Face(i);
      Vec corner[3];
      for (int j = 0; j < 3; ++j) corner[j] = corners_.Place(c[j]);
      const bool goes = Corners::Holds(c, to);
      stays = stays || !goes;
      const Vec before = Normal(corner[0], corner[1], corner[2]);
      Vec after{0, 0, 0};
      if (!goes) {
        for (int j = 0; j < 3; ++j)
          if (c[j] == from) corner[j] = Q;
        after = Normal(corner[0], corner[1], corner[2]);
      } else {
        gone += 0.5 * Length(before);
      }
      const double twice = Length(before);
      if (!(twice > flat * size)) {
        // A triangle with no area that gained some would lie over others.
        if (!goes && !(Length(after) <= flat * size)) return m;
        loose.before += 0.5 * twice;
        loose.after += 0.5 * Length(after);
        continue;
      }
      const Vec n = Scaled(before, 1 / twice);
      // Turned over, flattened into a new sliver, or out of its plane: no repair.
      if (!goes && (!(Dot(after, n) > flat * size) || std::fabs(Dot(n, d)) > flat)) return m;
      auto in = [&](const PlaneArea& p) {
        if (!(Dot(p.n, n) > 0)) return false;
        for (int j = 0; j < 3; ++j)
          if (c[j] != from && std::fabs(Dot(p.n, Minus(corners_.Place(c[j]), P))) > flat) return false;
        return true;
      };
      auto it = std::find_if(planes_.begin(), planes_.end(), in);
      if (it == planes_.end()) it = planes_.insert(planes_.end(), PlaneArea{n, 0, 0});
      it->before += 0.5 * twice;
      it->after += 0.5 * Dot(after, it->n);
    }
    // A corner whose triangles all go takes their surface with it.
    if (!stays && !(gone <= flat * size)) return m;
    planes_.push_back(loose);
    const double budget = sliverArea + flat * size;
    double change = 0;
    for (const PlaneArea& p : planes_) {
      const double c = std::fabs(p.after - p.before);
      if (!(c <= budget)) return m;
      change += c;
    }
    // Last, as they are the dearest to find out.
    m.allowed = std::isfinite(change) && Freedom(from) == 1 && Freedom(to) != 3 && Chart_Targets(from, to);
    m.areaChange = change;
    m.distance = Length(d);
    return m;
  }

  int Slot(int face, int k) const {
    const int* c = corners_.Face(face);
    return c[0] == k ? 0 : c[1] == k ? 1 : 2;
  }

  // The face values around `from`, as the chart step reads them.
  struct Fan {
    const std::vector<int>& faces;
    const Corners& corners;
    const std::vector<CornerValue>& held;
    int Size() const { return int(faces.size()); }
    const int* Face(int a) const { return corners.Face(faces[size_t(a)]); }
    const CornerValue& Value(int a, int k) const {
      const int* c = Face(a);
      return held[size_t(a) * 3 + size_t(c[0] == k ? 0 : c[1] == k ? 1 : 2)];
    }
    bool Has(int a, int k) const { return Value(a, k).has != 0; }
    bool Same(int a, int b, int k) const { return Same_Value(Value(a, k), Value(b, k)); }
  };

  // What each face around `from` that stays takes at that corner when it
  // moves onto `to`: the value `to` holds in the face's chart. False when
  // the move would slide the picture.
  bool Chart_Targets(int from, int to) {
    if (from == lastFrom_ && to == lastTo_) return lastKept_;  // the move just weighed
    lastFrom_ = from, lastTo_ = to;
    takes_.clear();
    lastKept_ = true;
    if (!values_.Any()) return true;
    const std::vector<int>& fan = corners_.Fan(from);
    held_.resize(fan.size() * 3);
    for (size_t a = 0; a < fan.size(); ++a)
      for (int j = 0; j < 3; ++j) held_[a * 3 + size_t(j)] = values_.At(fan[a], j);
    const Fan around{fan, corners_, held_};
    charts_.Join(around, from);
    if (!charts_.Targets(around, from, to, &chartTakes_)) return lastKept_ = false;
    for (const TCornerCharts::Take& t : chartTakes_) {
      const int face = fan[size_t(t.face)];
      takes_.push_back({face, Slot(face, from), around.Value(t.from, to)});
    }
    return true;
  }

  Corners& corners_;
  double threshold_;
  const Neighbourhood& near_;
  CornerValues& values_;
  std::vector<uint8_t> freedom_;
  struct Take {
    int face, slot;
    CornerValue value;
  };
  std::vector<Take> takes_;
  TCornerCharts charts_;
  std::vector<TCornerCharts::Take> chartTakes_;
  std::vector<CornerValue> held_;
  int lastFrom_ = -1, lastTo_ = -1;
  bool lastKept_ = true;
  Around around_[3];
  std::vector<int> beside_, thirds_;
  std::vector<PlaneArea> planes_;
};

// Whether some face of the chunk is under the minimum with its corners apart.
bool Has_Sliver(tag_DXF_DATA* c, double threshold) {
  for (int i = 0; i < c->faceCount; ++i) {
    const tag_CONNECT* f = Get_Connect(c->faces, i);
    const tag_FVECTOR* p[3];
    bool whole = true;
    for (int k = 0; k < 3; ++k) {
      const int v = f->verts[k];
      p[k] = v >= 0 && v < c->vertexCount ? Get_Vertex(c->vertexs, v) : nullptr;
      whole = whole && p[k];
    }
    if (!whole) continue;
    const Vec a = At(p[0]), b = At(p[1]), cc = At(p[2]);
    if (Coincide(a, b) || Coincide(a, cc) || Coincide(b, cc)) continue;
    if (TGeometryPart::Get_Triangle_Area(p[0], p[1], p[2]) < threshold) return true;
  }
  return false;
}

// Every face in order, then the faces a collapse changed, until none is
// left to look at. False when Esc or a close stopped it.
bool Collapse_All(TVexaBase& core, Collapser& collapser, int faces, const TToolStatus& status) {
  std::vector<int> changed, again;
  std::vector<uint8_t> waiting(size_t(faces), 0);
  int64_t looked = 0;
  auto poll = [&](int64_t done) {
    if (++looked % kZeroAreaPollEvery) return true;
    char text[96];
    std::snprintf(text, sizeof text, "Removing Triangles With Zero Area: %d%%",
                  int(std::min<int64_t>(99, done * 100 / std::max(faces, 1))));
    status(text);
    core.Model().CheckCancelAbort();
    return core.errorCount == 0;
  };
  auto look = [&](int i) {
    changed.clear();
    if (!collapser.Collapse(i, &changed)) return;
    for (int f : changed)
      if (!waiting[size_t(f)]) waiting[size_t(f)] = 1, again.push_back(f);
  };
  for (int i = 0; i < faces; ++i) {
    if (!poll(i)) return false;
    look(i);
  }
  while (!again.empty()) {
    std::vector<int> round;
    round.swap(again);
    std::sort(round.begin(), round.end());
    for (int f : round) waiting[size_t(f)] = 0;
    for (int f : round) {
      if (!poll(faces)) return false;
      look(f);
    }
  }
  return true;
}
}  // namespace

int TMeshopsPart::Remove_Triangles_With_Zero_Area(const TZeroAreaSettings& settings, const TToolStatus& status) {
  tag_OBJECT_DATA* m = core.currentModel;
  const double threshold = std::max(kSmallestArea, settings.threshold);
  Joint surface;
  bool any = false;
  For_Displayed_Meshes(m, [&](tag_DXF_DATA* c) {
    surface.chunks.push_back(c);
    any = any || Has_Sliver(c, threshold);
  });
  if (!any) return 0;
  status("Removing Triangles With Zero Area");
  Neighbourhood near;
  near.Build(m->firstDXF, surface.chunks);
  surface.Number();
  const int before = surface.Faces();
  Corners corners;
  corners.Build(surface);
  core.errorCount = core.viewAbort = 0;
  CornerValues values(surface);
  Collapser collapser(corners, threshold, near, values);
  if (!Collapse_All(core, collapser, before, status)) {
    // Stopped: nothing was written yet.
    core.errorCount = core.viewAbort = 0;
    if (m->currentViewer) m->currentViewer->abortRequest = 0;
    status(nullptr);
    return -1;
  }
  std::vector<uint8_t> moved(surface.chunks.size(), 0);
  for (int k = 0; k < corners.Count(); ++k) {
    if (!corners.Moved(k)) continue;
    const Vec q = corners.Place(corners.Final(k));
    corners.For_Members(k, [&](int g) {
      tag_FVECTOR* vertex = surface.Vertex(g);
      vertex->x = q.x, vertex->y = q.y, vertex->z = q.z;
      moved[Joint::Of(surface.vertexStart, g)] = 1;
    });
  }
  values.Write();
  {
    // The weld must merge the moved corners whatever the merge option says,
    // or the collapsed triangles would stay.
    const auto merge = Switch_For(core.set.tools.removeDuplicateVerticesOnMerge, 1);
    for (size_t i = 0; i < surface.chunks.size(); ++i)
      if (moved[i]) core.Geometry().Remove_Duplicates(surface.chunks[i], kWeldExact, kDropFreeEdges);
  }
  status(nullptr);
  surface.Number();
  // What is said is what went: a collapse takes its neighbour across the
  // short edge with it.
  const int total = before - surface.Faces();
  // A chunk of slivers alone keeps only their edges: it goes.
  bool freed = false;
  for (tag_DXF_DATA* c : surface.chunks)
    if (!c->faces) {
      m->firstDXF = core.Storage().Free_One_DXF_Data(c, m->firstDXF);
      freed = true;
    }
  if (freed) {
    core.Storage().Put_firstDXF_In_Layers();
    m->drawDXF = m->firstDXF;
  }
  return total;
}
