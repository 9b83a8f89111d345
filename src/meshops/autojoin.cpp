// Joining open polylines whose ends meet: per layer, each chain of open
// polylines becomes one polyline (kind 9019 when its two ends meet too), so
// that the extrusion that follows finds closed outlines.
#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "app/vexabase.h"
#include "meshops/meshops_part.h"
#include "model/paged.h"
#include "model/storage_part.h"

namespace {
constexpr int kClosedOutline = 9019;

struct End {
  double x, y, z;
};

bool Meets(const End& a, const End& b, double d) {
  return std::fabs(a.x - b.x) <= d && std::fabs(a.y - b.y) <= d && std::fabs(a.z - b.z) <= d;
}

// The polyline's ends lie on its first and last vertex; edge j joins vertex j and j + 1.
bool Open_Polyline(const tag_DXF_DATA* c) {
  if (c->entityType == kClosedOutline || !c->vertexs || !c->edges || c->faces || c->vertexCount != c->edgeCount + 1)
    return false;
  for (int j = 0; j < c->edgeCount; ++j) {
    const tag_EDGE* e = Get_Edge(c->edges, j);
    if (!e || !((e->startVertex == j && e->endVertex == j + 1) || (e->startVertex == j + 1 && e->endVertex == j)))
      return false;
  }
  return Get_Vertex(c->vertexs, 0) && Get_Vertex(c->vertexs, c->vertexCount - 1);
}

End First(tag_DXF_DATA* c) {
  const tag_FVECTOR* v = Get_Vertex(c->vertexs, 0);
  return {v->x, v->y, v->z};
}
End Last(tag_DXF_DATA* c) {
  const tag_FVECTOR* v = Get_Vertex(c->vertexs, c->vertexCount - 1);
  return {v->x, v->y, v->z};
}

// The polylines of one layer by the cells of their ends, cells as wide as
// the join distance, so that two ends that meet lie in neighbouring cells.
class TEndGrid {
public:
  explicit TEndGrid(double distance) : cell_(distance > 0 ? distance : 1e-12) {}
  void Add(const End& p, int slot) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return;
    cells_[Key(Cell(p.x), Cell(p.y), Cell(p.z))].push_back(slot);
  }
  // Every slot with an end near p (a superset of those that meet it).
  template <class F>
  void Near(const End& p, F f) const {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return;
    const int64_t cx = Cell(p.x), cy = Cell(p.y), cz = Cell(p.z);
    for (int64_t dz = -1; dz <= 1; ++dz)
      for (int64_t dy = -1; dy <= 1; ++dy)
        for (int64_t dx = -1; dx <= 1; ++dx) {
          const auto it = cells_.find(Key(cx + dx, cy + dy, cz + dz));
          if (it != cells_.end())
            for (int slot : it->second) f(slot);
        }
  }

private:
  int64_t Cell(double v) const {
    const double c = std::floor(v / cell_);
    return c < -1e18 ? INT64_MIN / 2 : c > 1e18 ? INT64_MAX / 2 : int64_t(c);
  }
  static uint64_t Key(int64_t x, int64_t y, int64_t z) {
    uint64_t h = uint64_t(x) * 0x9E3779B97F4A7C15ULL;
    h ^= uint64_t(y) * 0xC2B2AE3D27D4EB4FULL + (h << 6) + (h >> 2);
    h ^= uint64_t(z) * 0x165667B19E3779F9ULL + (h << 6) + (h >> 2);
    return h;
  }
  double cell_;
  std::unordered_map<uint64_t, std::vector<int>> cells_;
};
}  // namespace

void TMeshopsPart::Auto_Join_Open_Polylines() {
  tag_OBJECT_DATA* m = core.currentModel;
  const double d = core.joinOpenPolylineDistance;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) c->listIndex = Open_Polyline(c) ? 1 : 0;
  bool joined = false, failed = false;

  // Slots in main-list order, so that the lowest slot is the chunk met first.
  std::vector<tag_DXF_DATA*> slots;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) slots.push_back(c);
  auto present = [&](int s) { return slots[size_t(s)] != nullptr; };

  for (tag_DXF_LAYER* L = m->firstLayer; L && !failed; L = L->next) {
    // A layer's chain runs in list order, so list order serves both walks.
    std::vector<int> members;
    for (int s = 0; s < int(slots.size()); ++s)
      if (slots[size_t(s)] && slots[size_t(s)]->layer == L) members.push_back(s);
    if (members.empty()) continue;
    TEndGrid grid(d);
    for (int s : members) {
      tag_DXF_DATA* c = slots[size_t(s)];
      if (!c->listIndex) continue;
      grid.Add(First(c), s);
      grid.Add(Last(c), s);
    }
    // The first chunk in list order with the wanted mark, other than S, one
    // of whose ends meets one of the given points.
    auto first_meeting = [&](int self, int mark, const End& p, const End& q) {
      int best = -1;
      auto consider = [&](int s) {
        if (s == self || !present(s) || (best >= 0 && s >= best)) return;
        tag_DXF_DATA* c = slots[size_t(s)];
        if (c->listIndex != mark || c->layer != L || c->entityType == kClosedOutline) return;
        const End a = First(c), b = Last(c);
        if (Meets(a, p, d) || Meets(a, q, d) || Meets(b, p, d) || Meets(b, q, d)) best = s;
      };
      grid.Near(p, consider);
      grid.Near(q, consider);
      return best;
    };

    for (int so : members) {
      if (failed) break;
      tag_DXF_DATA* S = slots[size_t(so)];
      if (!S || !S->listIndex || !Open_Polyline(S)) continue;
      const int N = S->vertexCount;
      End B = First(S), C = Last(S);
      int64_t T = N;
      for (int s; (s = first_meeting(so, 1, B, C)) >= 0;) {
        tag_DXF_DATA* D = slots[size_t(s)];
        const End D0 = First(D), Dn = Last(D);
        if (Meets(D0, B, d))
          B = Dn;
        else if (Meets(D0, C, d))
          C = Dn;
        else if (Meets(Dn, B, d))
          B = D0;
        else
          C = D0;
        T += D->vertexCount - 1;
        D->listIndex = 2;
      }
      if (T == N) continue;
      if (T > INT32_MAX) {
        ++core.errorCount;
        failed = true;
        break;
      }
      if (!joined) core.Storage().Clear_firstDXF_From_Layers();
      joined = true;
      tag_FVECTORS* vertices = core.Storage().Alloc_Vertex_Array(int(T));
      if (!vertices) {
        failed = true;
        break;
      }
      core.Storage().Do_PET_memcpy(0, N, 0, 0, vertices, S->vertexs);
      core.Storage().Free_Vertex_Array(S->vertexs);
      S->vertexs = vertices;
      S->vertexSize = int(T);
      tag_EDGES* edges = core.Storage().Alloc_Edge_Array(int(T - 1));
      if (!edges) {
        failed = true;
        break;
      }
      core.Storage().Free_Edge_Array(S->edges);
      S->edges = edges;
      S->edgeSize = S->edgeCount = int(T - 1);
      for (int i = 0; i < T - 1; ++i) {
        tag_EDGE* e = Get_Edge(edges, i);
        e->startVertex = i, e->endVertex = i + 1;
      }
      auto vertex = [&](tag_DXF_DATA* c, int i) { return *Get_Vertex(c->vertexs, i); };
      for (int s; (s = first_meeting(so, 2, First(S), Last(S))) >= 0;) {
        tag_DXF_DATA* H = slots[size_t(s)];
        const int M = H->vertexCount, count = S->vertexCount;
        const End S0 = First(S), Sn = Last(S), H0 = First(H), Hn = Last(H);
        auto shift_up = [&] {
          for (int i = count - 1; i >= 0; --i) *Get_Vertex(S->vertexs, i + M - 1) = vertex(S, i);
        };
        if (Meets(H0, S0, d)) {
          shift_up();
          for (int i = 0; i < M - 1; ++i) *Get_Vertex(S->vertexs, i) = vertex(H, M - 1 - i);
        } else if (Meets(H0, Sn, d)) {
          for (int i = 1; i < M; ++i) *Get_Vertex(S->vertexs, count + i - 1) = vertex(H, i);
        } else if (Meets(Hn, S0, d)) {
          shift_up();
          for (int i = 0; i < M - 1; ++i) *Get_Vertex(S->vertexs, i) = vertex(H, i);
        } else {
          for (int i = 0; i < M - 1; ++i) *Get_Vertex(S->vertexs, count + i) = vertex(H, M - 2 - i);
        }
        S->vertexCount += M - 1;
        m->firstDXF = core.Storage().Free_One_DXF_Data(H, m->firstDXF);
        slots[size_t(s)] = nullptr;
      }
      // Pieces that could not follow leave no edges behind.
      S->edgeCount = S->vertexCount - 1;
      if (Meets(First(S), Last(S), d)) {
        S->entityType = kClosedOutline;
        --S->vertexCount;
        if (S->edgeCount > 0) Get_Edge(S->edges, S->edgeCount - 1)->endVertex = 0;
      }
    }
  }
  // Every way out leaves the marks cleared and the chains whole.
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) c->listIndex = 0;
  if (joined) core.Storage().Put_firstDXF_In_Layers();
}
