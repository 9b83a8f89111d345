// Sliver and needle triangles below a minimum area: one corner of each moves
// onto another, and the weld then drops the triangles that became degenerate.
//
// Which corner moves decides whether the rest of the surface survives, so a
// move is made only when it keeps the shape: every other triangle of the
// moved corner stays in its plane and is not turned over or flattened, each
// plane around the corner keeps its area to within the sliver's own, and the
// collapse leaves the surface as closed as it was (the corners' common
// neighbours are the slivers' third corners, an inner edge between two border
// corners is never closed up). Among the moves that pass, the one that changes
// the area least, then the shortest, is made. A triangle that no move may
// remove stays: a large minimum removes only what can go without a trace.
//
// Corners are taken by position across the shown mesh chunks, as the weld
// and the files' readers join them, so a corner held by two chunks, or twice
// in one, moves as one. A corner that a hidden layer or a chunk of lines or
// points also holds, or that lies within the weld's reach of a different
// position, does not move: their triangles or lines would be left behind.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/vexabase.h"
#include "geometry/geometry_part.h"
#include "geometry/weld_vertices.h"
#include "meshops/meshops_part.h"
#include "model/chunk_walks.h"
#include "model/paged.h"
#include "model/setting_scope.h"
#include "model/storage_part.h"

namespace {
constexpr double kSmallestArea = 1e-15;
constexpr double kCoincide = 1e-12;
// Passes over a chunk: each collapses at least one triangle, and a weld
// between them merges what the last one moved.
constexpr int kMostPasses = 100;
// A corner nearer its triangle's plane than this share of the triangles'
// size is in the plane: room for the rounding of single-precision files.
constexpr double kInPlane = 1e-6;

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
  }
  // 1 when a corner at p may move or be moved onto, 2 when a chunk outside
  // the surface holds it (it may be moved onto), 3 when a different position
  // lies within the weld's reach (neither).
  int Freedom(Vec p) const {
    Cell k;
    if (!Finite(p) || !Place(p, &k)) return 3;
    int freedom = 1;
    for (int64_t dx = -1; dx <= 1; ++dx)
      for (int64_t dy = -1; dy <= 1; ++dy)
        for (int64_t dz = -1; dz <= 1; ++dz) {
          const Cell n{{k.at[0] + dx, k.at[1] + dy, k.at[2] + dz}};
          auto it = std::lower_bound(entries_.begin(), entries_.end(), n,
                                     [](const Entry& e, const Cell& c) { return e.cell < c; });
          for (; it != entries_.end() && it->cell == n; ++it) {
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
  std::vector<Entry> entries_;
};

// The corners of the surface by position: the vertices at one position are
// one corner, and each corner knows the faces around it.
struct Corners {
  std::vector<int> members;         // vertices, corner by corner
  std::vector<int> memberStart;     // corner -> first of its vertices
  std::vector<Vec> at;              // corner -> position
  std::vector<int> faceCorners;     // face -> three corners, or -1 when the face is no triangle
  std::vector<int> fanStart, fan;   // corner -> the faces around it

  void Build(const Joint& s) {
    const int V = s.Vertices(), F = s.Faces();
    std::vector<Vec> pos(size_t(V), Vec{0, 0, 0});
    for (int g = 0; g < V; ++g) pos[size_t(g)] = At(s.Vertex(g));
    members.resize(size_t(V));
    for (int g = 0; g < V; ++g) members[size_t(g)] = g;
    // Positions that are no number each stay a corner of their own.
    std::sort(members.begin(), members.end(), [&](int a, int b) {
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
    memberStart.clear();
    at.clear();
    for (int k = 0; k < V; ++k) {
      const Vec p = pos[size_t(members[size_t(k)])];
      if (k == 0 || !Finite(p) || !Same(p, at.back())) {
        memberStart.push_back(k);
        at.push_back(p);
      }
      of[size_t(members[size_t(k)])] = int(at.size()) - 1;
    }
    memberStart.push_back(V);
    const int K = int(at.size());
    faceCorners.assign(size_t(F) * 3, -1);
    fanStart.assign(size_t(K) + 1, 0);
    for (int i = 0; i < F; ++i) {
      int v[3];
      if (!s.Face(i, v)) continue;
      const int k[3] = {of[size_t(v[0])], of[size_t(v[1])], of[size_t(v[2])]};
      if (k[0] == k[1] || k[1] == k[2] || k[0] == k[2]) continue;
      for (int j = 0; j < 3; ++j) {
        faceCorners[size_t(i) * 3 + size_t(j)] = k[j];
        ++fanStart[size_t(k[j]) + 1];
      }
    }
    for (int k = 0; k < K; ++k) fanStart[size_t(k) + 1] += fanStart[size_t(k)];
    fan.assign(size_t(fanStart.back()), 0);
    std::vector<int> fill(fanStart.begin(), fanStart.end() - 1);
    for (int i = 0; i < F; ++i)
      if (faceCorners[size_t(i) * 3] >= 0)
        for (int j = 0; j < 3; ++j) fan[size_t(fill[size_t(faceCorners[size_t(i) * 3 + size_t(j)])]++)] = i;
  }
  const int* Face(int i) const { return &faceCorners[size_t(i) * 3]; }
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

class Collapser {
public:
  Collapser(const Joint& s, double threshold, const Neighbourhood& near)
      : s_(s), threshold_(threshold), near_(near) {}

  // One pass over the surface's faces; the corners moved. `moved` tells
  // which chunks had a vertex moved.
  int Pass(std::vector<uint8_t>* moved) {
    corners_.Build(s_);
    const size_t K = corners_.at.size();
    touched_.assign(K, 0);
    freedom_.assign(K, 0);
    moved->assign(s_.chunks.size(), 0);
    int made = 0;
    for (int i = 0; i < s_.Faces(); ++i) made += Collapse(i, moved) ? 1 : 0;
    return made;
  }

private:
  int Freedom(int k) {
    uint8_t& f = freedom_[size_t(k)];
    if (!f) f = uint8_t(near_.Freedom(corners_.at[size_t(k)]));
    return f;
  }

  bool Collapse(int i, std::vector<uint8_t>* moved) {
    const int* k = corners_.Face(i);
    if (k[0] < 0) return false;
    // A corner that moved, or that another moved onto or beside, waits for
    // the weld: its triangles are not what they were.
    for (int j = 0; j < 3; ++j)
      if (touched_[size_t(k[j])]) return false;
    const Vec p[3] = {corners_.at[size_t(k[0])], corners_.at[size_t(k[1])], corners_.at[size_t(k[2])]};
    if (Coincide(p[0], p[1]) || Coincide(p[0], p[2]) || Coincide(p[1], p[2])) return false;
    int v[3];
    if (!s_.Face(i, v)) return false;
    const double area = TGeometryPart::Get_Triangle_Area(s_.Vertex(v[0]), s_.Vertex(v[1]), s_.Vertex(v[2]));
    if (!(area < threshold_)) return false;
    const double scale = std::max({Length(Minus(p[1], p[0])), Length(Minus(p[2], p[1])), Length(Minus(p[0], p[2]))});
    int from = -1, to = -1;
    MoveCost best;
    for (int x = 0; x < 3; ++x)
      for (int y = 0; y < 3; ++y) {
        if (x == y) continue;
        const MoveCost m = Cost(k[x], k[y], area);
        if (m.allowed && (!best.allowed || Better(m, best, scale))) best = m, from = k[x], to = k[y];
      }
    if (from < 0) return false;
    const Vec q = corners_.at[size_t(to)];
    for (int m = corners_.memberStart[size_t(from)]; m < corners_.memberStart[size_t(from) + 1]; ++m) {
      const int g = corners_.members[size_t(m)];
      tag_FVECTOR* vertex = s_.Vertex(g);
      vertex->x = q.x, vertex->y = q.y, vertex->z = q.z;
      (*moved)[Joint::Of(s_.vertexStart, g)] = 1;
    }
    touched_[size_t(from)] = touched_[size_t(to)] = 1;
    for (int f = corners_.fanStart[size_t(from)]; f < corners_.fanStart[size_t(from) + 1]; ++f)
      for (int j = 0; j < 3; ++j) touched_[size_t(corners_.Face(corners_.fan[size_t(f)])[j])] = 1;
    return true;
  }

  static bool Better(const MoveCost& m, const MoveCost& best, double scale) {
    const double nearArea = 1e-9 * scale * scale;
    if (m.areaChange < best.areaChange - nearArea) return true;
    if (m.areaChange > best.areaChange + nearArea) return false;
    return m.distance < best.distance;
  }

  // What is around corner k: the corners beside it, in order, each with the
  // number of its faces that hold it, and the longest side of those faces.
  // Made once a pass: a corner whose faces changed is touched and not
  // looked at again in the pass.
  struct Around {
    std::vector<std::pair<int, int>> ring;
    bool sound = true;  // no edge there has more than two faces
    double size = 0;
  };
  const Around& Around_Of(int k) {
    auto [at, fresh] = around_.try_emplace(k);
    Around& a = at->second;
    if (!fresh) return a;
    std::vector<int> beside;
    for (int s = corners_.fanStart[size_t(k)]; s < corners_.fanStart[size_t(k) + 1]; ++s) {
      const int* c = corners_.Face(corners_.fan[size_t(s)]);
      for (int j = 0; j < 3; ++j) {
        if (c[j] != k) beside.push_back(c[j]);
        a.size = std::max(a.size, Length(Minus(corners_.at[size_t(c[j])], corners_.at[size_t(c[(j + 1) % 3])])));
      }
    }
    std::sort(beside.begin(), beside.end());
    for (int n : beside) {
      if (a.ring.empty() || a.ring.back().first != n) a.ring.push_back({n, 0});
      a.sound = a.sound && ++a.ring.back().second <= 2;
    }
    return a;
  }
  static int Uses(const Around& a, int n) {
    auto it = std::lower_bound(a.ring.begin(), a.ring.end(), std::pair<int, int>{n, 0});
    return it != a.ring.end() && it->first == n ? it->second : 0;
  }

  // Whether the collapse of edge from-to keeps the surface's make-up: no
  // edge with more than two faces, no inner edge between two border
  // corners, and no corner beside both ends but the slivers' third corners.
  bool Keeps_Make_Up(int from, int to) {
    const Around &a = Around_Of(from), &b = Around_Of(to);
    if (!a.sound || !b.sound) return false;
    auto border = [](const Around& r) {
      return std::any_of(r.ring.begin(), r.ring.end(), [](const auto& e) { return e.second == 1; });
    };
    if (border(a) && border(b) && Uses(a, to) == 2) return false;
    // The slivers are the faces of both ends: found from the end with fewer.
    const int fewer = corners_.fanStart[size_t(from) + 1] - corners_.fanStart[size_t(from)] <=
                              corners_.fanStart[size_t(to) + 1] - corners_.fanStart[size_t(to)]
                          ? from
                          : to;
    const int other = fewer == from ? to : from;
    thirds_.clear();
    for (int s = corners_.fanStart[size_t(fewer)]; s < corners_.fanStart[size_t(fewer) + 1]; ++s) {
      const int* k = corners_.Face(corners_.fan[size_t(s)]);
      if (k[0] == other || k[1] == other || k[2] == other)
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

  // Corner `from` moved onto corner `to`, to remove a sliver of `sliverArea`.
  MoveCost Cost(int from, int to, double sliverArea) {
    MoveCost m;
    if (Freedom(from) != 1 || Freedom(to) == 3 || !Keeps_Make_Up(from, to)) return m;
    const Vec P = corners_.at[size_t(from)], Q = corners_.at[size_t(to)], d = Minus(Q, P);
    const int first = corners_.fanStart[size_t(from)], last = corners_.fanStart[size_t(from) + 1];
    const double size = std::max(Length(d), Around_Of(from).size);
    const double flat = kInPlane * size + kCoincide * std::max(Largest(P), Largest(Q));
    // Each plane around the corner; triangles too thin to have a plane
    // count together.
    planes_.clear();
    PlaneArea loose{{0, 0, 0}, 0, 0};
    for (int s = first; s < last; ++s) {
      const int* k = corners_.Face(corners_.fan[size_t(s)]);
      Vec corner[3];
      bool goes = false;
      for (int j = 0; j < 3; ++j) {
        corner[j] = corners_.at[size_t(k[j])];
        goes = goes || k[j] == to;
      }
      const Vec before = Normal(corner[0], corner[1], corner[2]);
      Vec after{0, 0, 0};
      if (!goes) {
        for (int j = 0; j < 3; ++j)
          if (k[j] == from) corner[j] = Q;
        after = Normal(corner[0], corner[1], corner[2]);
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
          if (k[j] != from && std::fabs(Dot(p.n, Minus(corners_.at[size_t(k[j])], P))) > flat) return false;
        return true;
      };
      auto it = std::find_if(planes_.begin(), planes_.end(), in);
      if (it == planes_.end()) it = planes_.insert(planes_.end(), PlaneArea{n, 0, 0});
      it->before += 0.5 * twice;
      it->after += 0.5 * Dot(after, it->n);
    }
    planes_.push_back(loose);
    const double budget = sliverArea + flat * size;
    double change = 0;
    for (const PlaneArea& p : planes_) {
      const double c = std::fabs(p.after - p.before);
      if (!(c <= budget)) return m;
      change += c;
    }
    m.allowed = std::isfinite(change);
    m.areaChange = change;
    m.distance = Length(d);
    return m;
  }

  const Joint& s_;
  double threshold_;
  const Neighbourhood& near_;
  Corners corners_;
  std::vector<uint8_t> touched_, freedom_;
  std::unordered_map<int, Around> around_;
  std::vector<int> thirds_;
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
}  // namespace

int TMeshopsPart::Remove_Triangles_With_Zero_Area(const TZeroAreaSettings& settings) {
  tag_OBJECT_DATA* m = core.currentModel;
  const double threshold = std::max(kSmallestArea, settings.threshold);
  Joint surface;
  bool any = false;
  For_Displayed_Meshes(m, [&](tag_DXF_DATA* c) {
    surface.chunks.push_back(c);
    any = any || Has_Sliver(c, threshold);
  });
  if (!any) return 0;
  int before = 0;
  {
    // The weld must merge the moved corners whatever the merge option says,
    // or the collapsed triangles would stay.
    const auto merge = Switch_For(core.removeDuplicateVerticesOnMerge, 1);
    Neighbourhood near;
    near.Build(m->firstDXF, surface.chunks);
    surface.Number();
    before = surface.Faces();
    std::vector<uint8_t> moved;
    for (int pass = 0; pass < kMostPasses; ++pass) {
      if (!Collapser(surface, threshold, near).Pass(&moved)) break;
      for (size_t i = 0; i < surface.chunks.size(); ++i)
        if (moved[i]) core.Geometry().Remove_Duplicates(surface.chunks[i], kWeldExact, kDropFreeEdges);
      surface.Number();
    }
  }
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
    m->drawDXF = m->layerChainHead;
  }
  return total;
}
