// Sliver and needle triangles below a minimum area: one corner of each moves
// onto another, and the weld then drops the triangles that became degenerate.
//
// Which corner moves decides whether the rest of the surface survives. A
// needle's far tip, moved onto its short edge, would drag every triangle it
// shares across the needle's length; a fracture point on an edge, kept while
// a cube corner moves onto it, would pull the corner off the cube. So every
// way of moving one corner onto another is weighed by how far it takes the
// moved corner's other triangles out of their planes, then by how much it
// changes their area (inside a flat region nothing, at its border the
// outline), then by the distance moved; a move that turns a triangle over is
// never made.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "geometry/geometry_part.h"
#include "meshops/meshops_part.h"
#include "model/chunk_walks.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "model/upcalls.h"

namespace {
constexpr double kSmallestArea = 1e-15;
constexpr double kCoincide = 1e-12;
// Passes over a chunk: each collapses at least one triangle, and a weld
// between them merges what the last one moved.
constexpr int kMostPasses = 100;

struct Vec {
  double x, y, z;
};
Vec At(const tag_FVECTOR* p) { return {p->x, p->y, p->z}; }
Vec Minus(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Length(Vec a) { return std::sqrt(Dot(a, a)); }
// Twice the area of the triangle, as a vector along its normal.
Vec Normal(Vec a, Vec b, Vec c) { return Cross(Minus(b, a), Minus(c, a)); }

bool Coincide(Vec a, Vec b) {
  return std::fabs(a.x - b.x) < kCoincide && std::fabs(a.y - b.y) < kCoincide && std::fabs(a.z - b.z) < kCoincide;
}

// The faces of each vertex, as offsets into one list.
struct VertexFaces {
  std::vector<int> start, faces;
  void Build(tag_DXF_DATA* c) {
    const int V = c->vertexCount;
    start.assign(size_t(V) + 1, 0);
    auto each = [&](auto use) {
      for (int i = 0; i < c->faceCount; ++i) {
        const tag_CONNECT* f = Get_Connect(c->faces, i);
        for (int k = 0; k < 3; ++k) {
          const int v = f->verts[k];
          if (v >= 0 && v < V && (k == 0 || v != f->verts[0]) && (k < 2 || v != f->verts[1])) use(v, i);
        }
      }
    };
    each([&](int v, int) { ++start[size_t(v) + 1]; });
    for (size_t v = 1; v < start.size(); ++v) start[v] += start[v - 1];
    faces.assign(size_t(start.back()), 0);
    std::vector<int> fill(start.begin(), start.end() - 1);
    each([&](int v, int i) { faces[size_t(fill[size_t(v)]++)] = i; });
  }
};

// What moving one corner onto another does to the surface.
struct MoveCost {
  bool allowed = false;
  double deviation = 0, areaChange = 0, distance = 0;
};

class Collapser {
public:
  Collapser(tag_DXF_DATA* c, double threshold) : c_(c), threshold_(threshold) {}

  // One pass over the chunk's faces; the triangles collapsed.
  int Pass() {
    around_.Build(c_);
    moved_.assign(size_t(c_->vertexCount), 0);
    int collapsed = 0;
    for (int i = 0; i < c_->faceCount; ++i) collapsed += Collapse(i) ? 1 : 0;
    return collapsed;
  }

private:
  const tag_FVECTOR* Vertex(int v) const { return v >= 0 && v < c_->vertexCount ? Get_Vertex(c_->vertexs, v) : nullptr; }

  bool Collapse(int i) {
    const tag_CONNECT* f = Get_Connect(c_->faces, i);
    tag_FVECTOR* p[3];
    for (int k = 0; k < 3; ++k) {
      const int v = f->verts[k];
      p[k] = v >= 0 && v < c_->vertexCount ? Get_Vertex(c_->vertexs, v) : nullptr;
      // A corner that moved, or that another moved onto, waits for the
      // weld: moving it again would leave the other's triangles behind.
      if (!p[k] || moved_[size_t(v)]) return false;
    }
    const Vec a = At(p[0]), b = At(p[1]), cc = At(p[2]);
    if (Coincide(a, b) || Coincide(a, cc) || Coincide(b, cc)) return false;
    if (!(TGeometryPart::Get_Triangle_Area(p[0], p[1], p[2]) < threshold_)) return false;
    const double scale = std::max({Length(Minus(b, a)), Length(Minus(cc, b)), Length(Minus(a, cc))});
    int from = -1, to = -1;
    MoveCost best;
    for (int x = 0; x < 3; ++x)
      for (int y = 0; y < 3; ++y) {
        if (x == y) continue;
        const MoveCost m = Cost(i, f->verts[x], f->verts[y]);
        if (m.allowed && (!best.allowed || Better(m, best, scale))) best = m, from = x, to = y;
      }
    if (from < 0) return false;
    p[from]->x = p[to]->x, p[from]->y = p[to]->y, p[from]->z = p[to]->z;
    moved_[size_t(f->verts[from])] = moved_[size_t(f->verts[to])] = 1;
    return true;
  }

  static bool Better(const MoveCost& m, const MoveCost& best, double scale) {
    const double near = 1e-9 * scale, nearArea = 1e-9 * scale * scale;
    if (m.deviation < best.deviation - near) return true;
    if (m.deviation > best.deviation + near) return false;
    if (m.areaChange < best.areaChange - nearArea) return true;
    if (m.areaChange > best.areaChange + nearArea) return false;
    return m.distance < best.distance;
  }

  // Vertex `from` of face `self` moved onto vertex `to`.
  MoveCost Cost(int self, int from, int to) const {
    MoveCost m;
    const Vec P = At(Vertex(from)), Q = At(Vertex(to)), d = Minus(Q, P);
    m.distance = Length(d);
    double change = 0;  // twice the area the moved corner's triangles gain
    for (int k = around_.start[size_t(from)]; k < around_.start[size_t(from) + 1]; ++k) {
      const int g = around_.faces[size_t(k)];
      if (g == self) continue;
      const tag_CONNECT* h = Get_Connect(c_->faces, g);
      Vec corner[3];
      bool whole = true, collapses = false;
      for (int j = 0; j < 3; ++j) {
        const tag_FVECTOR* q = Vertex(h->verts[j]);
        whole = whole && q;
        if (!q) break;
        corner[j] = At(q);
        collapses = collapses || (h->verts[j] != from && Coincide(corner[j], Q));
      }
      if (!whole) continue;
      const Vec before = Normal(corner[0], corner[1], corner[2]);
      const double twiceArea = Length(before);
      // A triangle with the target as a corner goes with the weld.
      if (collapses) {
        change -= twiceArea;
        continue;
      }
      if (twiceArea < kCoincide * kCoincide) continue;
      for (int j = 0; j < 3; ++j)
        if (h->verts[j] == from) corner[j] = Q;
      // A triangle turned over, or flattened into a new sliver, is no repair.
      const Vec after = Normal(corner[0], corner[1], corner[2]);
      if (!(Dot(before, after) > 0)) return m;
      change += Length(after) - twiceArea;
      m.deviation = std::max(m.deviation, std::fabs(Dot(before, d)) / twiceArea);
    }
    m.areaChange = 0.5 * std::fabs(change);
    m.allowed = std::isfinite(m.deviation) && std::isfinite(m.areaChange);
    return m;
  }

  tag_DXF_DATA* c_;
  double threshold_;
  VertexFaces around_;
  std::vector<uint8_t> moved_;
};
}  // namespace

int TMeshopsPart::Remove_Triangles_With_Zero_Area() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (core.Dialogs().Do_ZeroAreaDlg() != 1) return 0;
  const double threshold = std::max(kSmallestArea, core.zeroAreaThreshold);
  int total = 0;
  // The weld must merge the moved corners whatever the merge option says,
  // or the collapsed triangles would stay.
  const int keptMerge = core.removeDuplicateVerticesOnMerge;
  core.removeDuplicateVerticesOnMerge = 1;
  For_Displayed_Meshes(m, [&](tag_DXF_DATA* c) {
    for (int pass = 0; pass < kMostPasses && Is_Mesh_Chunk(c); ++pass) {
      const int here = Collapser(c, threshold).Pass();
      if (!here) break;
      total += here;
      core.Geometry().Remove_Duplicates(c, 0, 1);
    }
  });
  core.removeDuplicateVerticesOnMerge = keptMerge;
  std::snprintf(core.msgText, sizeof core.msgText, "Triangles Removed: %d", total);
  core.aka_MessageBox(core.msgText, "No Area Triangles", MB_OK);
  if (total) {
    core.Storage().Get_Layer_Totals(m->firstDXF);
    m->displayListsDirty = 1;
    upcall::Draw_Mesh(core);
  }
  return total;
}
