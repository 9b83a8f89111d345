// A traced picture's layers welded as the read welds them. Each layer's
// solids come in one chunk, each solid already as the weld leaves one; the
// weld after the read would find only the corners where two solids of the
// layer touch, merge them and drop the second copy of the edge between.
// That is done here at once, knowing where to look, and the chunk is told
// to the set-up as one its welds keep (model/read_facts.h), which then
// spares the free edges' pass and both welds: a photograph's chunks hold
// ten million faces.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <new>
#include <vector>

#include "app/vexabase.h"
#include "extrude/bitmap_trace.h"
#include "geometry/geometry_helpers.h"
#include "geometry/position_hash.h"
#include "geometry/weld_vertices.h"
#include "io/format_table.h"
#include "meshops/tool_settings.h"
#include "model/paged.h"
#include "model/paged_at.h"
#include "model/polygon_turn.h"
#include "model/read_facts.h"

namespace {
// Open addressing over indexes, keyed by what `same` compares. Each slot
// keeps its key's hash beside the index: a probe that meets another key
// rarely has to fetch that key's record to tell them apart.
class TIndexTable {
 public:
  void Reset(size_t count) {
    size_t size = 16;
    while (size < 2 * count) size *= 2;
    slots_.assign(size, TSlot{});
    mask_ = size - 1;
  }
  // The index already under the key that `same` finds alike, else i, entered.
  template <class Same>
  int32_t Find_Or_Add(uint64_t hash, int32_t i, Same same) {
    const uint32_t tag = uint32_t(hash >> 32);
    for (size_t s = size_t(hash) & mask_;; s = (s + 1) & mask_) {
      TSlot& slot = slots_[s];
      if (slot.index < 0) {
        slot = {i, tag};
        return i;
      }
      if (slot.tag == tag && same(slot.index)) return slot.index;
    }
  }

 private:
  struct TSlot {
    int32_t index = -1;
    uint32_t tag = 0;
  };
  std::vector<TSlot> slots_;
  size_t mask_ = 0;
};

// Position_Hash's mix, all 64 bits of it: the high ones are the slots' tags.
uint64_t Place_Hash(const tag_FVECTOR& p) {
  return Position_Mix(Position_Bits(p.x) ^ Position_Mix(Position_Bits(p.y) ^ Position_Mix(Position_Bits(p.z))));
}

// Whether bits [0, n) of the words are all set.
bool All_Set(const std::vector<uint64_t>& bits, int n) {
  const size_t whole = size_t(n) / 64;
  for (size_t w = 0; w < whole; ++w)
    if (bits[w] != ~uint64_t(0)) return false;
  const uint64_t rest = (uint64_t(1) << (n & 63)) - 1;
  return (bits[whole] & rest) == rest;
}

uint64_t Pair_Hash(int32_t a, int32_t b) { return Position_Mix(uint64_t(uint32_t(a)) << 32 | uint32_t(b)); }

// One chunk's weld; the work arrays serve every chunk in turn.
class TLayerWeld {
 public:
  TLayerWeld(tag_DXF_DATA* c, const std::function<bool()>& stop)
      : stop_(stop),
        c_(c),
        V_(c->vertexCount),
        E_(c->edgeCount),
        F_(c->faceCount),
        P_(Paged_At<tag_FVECTORS>{c->vertexs, c->vertexCount}.Now()),
        Es_(Paged_At<tag_EDGES>{c->edges, c->edgeCount}.Now()),
        Fs_(Paged_At<tag_CONNECTS>{c->faces, c->faceCount}.Now()) {}
  // False, the chunk as it was, when the weld would find more than repeated
  // corners, or other than plain faces, or when it was stopped.
  bool Weld();

 private:
  // Whether to stop at element i of a pass: asked once every 65,536, as
  // nothing is changed before the chunk closes up.
  bool Stopped(int i) const { return (i & 0xFFFF) == 0xFFFF && stop_ && stop_(); }

  bool Plain() const;
  bool Find_Repeats();
  bool Find_Repeated_Edges();
  bool Faces_Stay_Apart();
  void Close_Up();
  int32_t New_Vertex(int32_t i) const { return newVertex_[size_t(rep_[size_t(i)])]; }

  const std::function<bool()>& stop_;
  tag_DXF_DATA* c_;
  const int V_, E_, F_;
  const Paged_At<tag_FVECTORS>::Fixed P_;
  const Paged_At<tag_EDGES>::Fixed Es_;
  const Paged_At<tag_CONNECTS>::Fixed Fs_;
  std::vector<int32_t> rep_, newVertex_, keptEdge_, newEdge_;
  std::vector<uint8_t> shared_;  // a vertex whose place another vertex has too
  int merged_ = 0, repeatedEdges_ = 0;
};

// Every face names three different edges in range whose corners are its
// own as the set-up's pass puts them, and is half of no quad and has no
// corner values; every edge joins two different vertices in range and lies
// on a face; every vertex ends an edge.
bool TLayerWeld::Plain() const {
  if (V_ <= 0 || E_ <= 0 || F_ <= 0 || !c_->vertexs || !c_->edges || !c_->faces || c_->undoVertexs ||
      c_->cloudColors || c_->hasNormals || c_->quadCount || !c_->layer || c_->entityType == 9019 ||
      Has_Vertex_Aux(c_->vertexs) || Has_Face_Extras(c_->faces) || Has_Face_Colours(c_->faces))
    return false;
  std::vector<uint64_t> onFace(size_t(E_) / 64 + 1, 0), onEdge(size_t(V_) / 64 + 1, 0);
  const uint32_t edges = uint32_t(E_), vertices = uint32_t(V_);
  for (int i = 0; i < E_; ++i) {
    if (Stopped(i)) return false;
    const tag_EDGE* e = Es_(i);
    if (!e || e->startVertex == e->endVertex || uint32_t(e->startVertex) >= vertices ||
        uint32_t(e->endVertex) >= vertices)
      return false;
    onEdge[uint32_t(e->startVertex) >> 6] |= uint64_t(1) << (e->startVertex & 63);
    onEdge[uint32_t(e->endVertex) >> 6] |= uint64_t(1) << (e->endVertex & 63);
  }
  for (int i = 0; i < F_; ++i) {
    if (Stopped(i)) return false;
    const tag_CONNECT* f = Fs_(i);
    if (!f) return false;
    const int32_t* x = f->edges;
    if (uint32_t(x[0]) >= edges || uint32_t(x[1]) >= edges || uint32_t(x[2]) >= edges || x[0] == x[1] ||
        x[1] == x[2] || x[0] == x[2] || f->quadMate || f->quadPart || f->uvFlag || f->vColorFlag)
      return false;
    const tag_EDGE *a = Es_(x[0]), *b = Es_(x[1]);
    int corners[3];
    if (!vexa_geom::Corners_From_Two_Edges(a->startVertex, a->endVertex, b->startVertex, b->endVertex, corners) ||
        corners[0] != f->verts[0] || corners[1] != f->verts[1] || corners[2] != f->verts[2])
      return false;
    for (int k = 0; k < 3; ++k) onFace[uint32_t(x[k]) >> 6] |= uint64_t(1) << (x[k] & 63);
  }
  return All_Set(onFace, E_) && All_Set(onEdge, V_);
}

// Each vertex's representative, the first vertex at its place: with no two
// places within the weld's tolerance, the weld's own.
bool TLayerWeld::Find_Repeats() {
  const double tolerance[3] = {kWeldTolerance, kWeldTolerance, kWeldTolerance};
  if (!Weld_Exact_Positions(c_->vertexs, V_, tolerance)) return false;
  rep_.resize(size_t(V_));
  shared_.assign(size_t(V_), 0);
  TIndexTable table;
  table.Reset(size_t(V_));
  for (int i = 0; i < V_; ++i) {
    if (Stopped(i)) return false;
    const tag_FVECTOR* p = P_(i);
    const int32_t r = table.Find_Or_Add(Place_Hash(*p), i, [&](int32_t j) {
      const tag_FVECTOR* q = P_(j);
      return q->x == p->x && q->y == p->y && q->z == p->z;
    });
    rep_[size_t(i)] = r;
    if (r != i) shared_[size_t(i)] = shared_[size_t(r)] = 1, ++merged_;
  }
  return true;
}

// An edge between two shared places may repeat one of another solid: the
// first of them stays, as in the weld.
bool TLayerWeld::Find_Repeated_Edges() {
  keptEdge_.assign(size_t(E_), -1);
  TIndexTable table;
  int candidates = 0;
  for (int i = 0; i < E_; ++i) {
    const tag_EDGE* e = Es_(i);
    candidates += shared_[size_t(e->startVertex)] && shared_[size_t(e->endVertex)];
  }
  table.Reset(size_t(candidates));
  for (int i = 0; i < E_; ++i) {
    if (Stopped(i)) return false;
    const tag_EDGE* e = Es_(i);
    if (!shared_[size_t(e->startVertex)] || !shared_[size_t(e->endVertex)]) continue;
    const int32_t a = rep_[size_t(e->startVertex)], b = rep_[size_t(e->endVertex)];
    if (a == b) return false;
    const int32_t lo = std::min(a, b), hi = std::max(a, b);
    const int32_t first = table.Find_Or_Add(Pair_Hash(lo, hi), i, [&](int32_t j) {
      const tag_EDGE* x = Es_(j);
      const int32_t c = rep_[size_t(x->startVertex)], d = rep_[size_t(x->endVertex)];
      return std::min(c, d) == lo && std::max(c, d) == hi;
    });
    if (first != i) keptEdge_[size_t(i)] = first, ++repeatedEdges_;
  }
  return true;
}

// A face whose corners are all shared could repeat one of another solid;
// the weld would drop it, and so this weld leaves the chunk to it. No face
// may name an edge twice once repeated edges are one.
bool TLayerWeld::Faces_Stay_Apart() {
  TIndexTable table;
  table.Reset(size_t(std::min(F_, 4 * merged_ + 16)));
  std::vector<int32_t> turned;
  for (int i = 0; i < F_; ++i) {
    if (Stopped(i)) return false;
    const tag_CONNECT* f = Fs_(i);
    int32_t e[3];
    for (int k = 0; k < 3; ++k) e[k] = keptEdge_[size_t(f->edges[k])] >= 0 ? keptEdge_[size_t(f->edges[k])] : f->edges[k];
    if (e[0] == e[1] || e[1] == e[2] || e[0] == e[2]) return false;
    if (!shared_[size_t(f->verts[0])] || !shared_[size_t(f->verts[1])] || !shared_[size_t(f->verts[2])]) continue;
    int32_t c[3];
    Turn_To_Least(rep_[size_t(f->verts[0])], rep_[size_t(f->verts[1])], rep_[size_t(f->verts[2])], c);
    if (c[0] == c[1] || c[1] == c[2] || c[0] == c[2]) return false;
    const size_t at = turned.size();
    turned.insert(turned.end(), c, c + 3);
    const int32_t first = table.Find_Or_Add(Pair_Hash(c[0], c[1]) ^ Position_Mix(uint32_t(c[2])), int32_t(at / 3),
                                            [&](int32_t j) { return std::equal(c, c + 3, turned.begin() + 3 * j); });
    if (size_t(first) != at / 3) return false;
  }
  return true;
}

// Repeated vertices and edges go and the rest close up in order, each
// element marked with its new index, faces too, as the weld leaves them.
void TLayerWeld::Close_Up() {
  newVertex_.assign(size_t(V_), -1);
  int vertices = 0;
  for (int i = 0; i < V_; ++i)
    if (rep_[size_t(i)] == i) newVertex_[size_t(i)] = vertices++;
  newEdge_.assign(size_t(E_), -1);
  int edges = 0;
  for (int i = 0; i < E_; ++i) {
    tag_EDGE* e = Es_(i);
    if (keptEdge_.empty() || keptEdge_[size_t(i)] < 0) {
      newEdge_[size_t(i)] = edges;
      tag_EDGE* to = Es_(edges++);
      *to = *e;
      to->startVertex = New_Vertex(e->startVertex), to->endVertex = New_Vertex(e->endVertex);
      to->work = edges - 1;
    }
  }
  for (int i = 0; i < F_; ++i) {
    tag_CONNECT* f = Fs_(i);
    for (int k = 0; k < 3; ++k) {
      const int32_t e = keptEdge_.empty() || keptEdge_[size_t(f->edges[k])] < 0 ? f->edges[k] : keptEdge_[size_t(f->edges[k])];
      f->edges[k] = newEdge_[size_t(e)];
      f->verts[k] = New_Vertex(f->verts[k]);
    }
    f->work = i;
  }
  for (int i = 0; i < V_; ++i) {
    const int32_t to = newVertex_[size_t(i)];
    if (to < 0) continue;
    if (to != i) *P_(to) = *P_(i);
    P_(to)->work = to;
  }
  c_->vertexCount = vertices;
  c_->edgeCount = edges;
}

bool TLayerWeld::Weld() {
  try {
    if (!Plain() || !Find_Repeats()) return false;
    if (merged_ == 0) {
      for (int i = 0; i < V_; ++i) P_(i)->work = i;
      for (int i = 0; i < E_; ++i) Es_(i)->work = i;
      for (int i = 0; i < F_; ++i) Fs_(i)->work = i;
      return true;
    }
    if (!Find_Repeated_Edges() || !Faces_Stay_Apart()) return false;
    if (repeatedEdges_ == 0) keptEdge_.clear();
  } catch (const std::bad_alloc&) {
    return false;  // the read's weld does it then
  }
  Close_Up();
  return true;
}
}  // namespace

bool Read_Welds_Traced_Solids(TVexaBase& v) {
  const tag_OBJECT_DATA* m = v.currentModel;
  return m->dxfToDxfMode == 0 && !m->dxfExtrude && !v.skipWeldOnce && v.set.tools.removeDuplicateVerticesOnMerge &&
         !(std::fabs(v.inputScale - 1.0) > 1e-06 && Kind_Reads(v.importFileKind, kReadScaled));
}

bool Weld_Traced_Layer(tag_DXF_DATA* chunk, const std::function<bool()>& stop) {
  if (!chunk || !TLayerWeld(chunk, stop).Weld()) return false;
  Read_Fact_Weld_Keeps(chunk);
  return true;
}
