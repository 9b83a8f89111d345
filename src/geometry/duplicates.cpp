// Welding: vertices that lie at one place merge, edges joining the same two
// vertices and polygons using the same corners in the same turn are removed,
// and the arrays are renumbered densely. Vertex merging lives in
// weld_vertices.cpp; edge and polygon duplicates are found through lists
// kept at one of their corners, the one that fewest of them use: the centre
// of a fan of n triangles would otherwise hold a list of n, searched n times.
//
// The lists take no memory of their own: between the vertex merge and the
// compaction the vertices' marks are free, so they hold the list heads, and
// a kept edge or triangle links to the next one of its list through its own
// mark until a pass over the array gives it its final mark.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

#include "app/vexabase.h"
#include "geometry/free_edges.h"
#include "geometry/geometry_part.h"
#include "geometry/weld_vertices.h"
#include "model/paged_at.h"
#include "model/polygon_turn.h"
#include "model/read_facts.h"
#include "model/storage_part.h"

namespace {

// The word of a reader, or of a weld on what it kept, that an array's edges
// or faces are distinct, one per array: each is taken by the weld of its
// array, and holds only for elements with its sum.
struct Distinct_Edges {
  const tag_EDGES* array = nullptr;
  int count = 0, vertexCount = 0;
  uint64_t sum = 0;
};
struct Distinct_Faces {
  const tag_CONNECTS* array = nullptr;
  int count = 0;
  uint64_t sum = 0;
};
// Kept by array; a full list loses some word, which only costs a shortcut.
std::unordered_map<const void*, Distinct_Edges> gDistinct;
std::unordered_map<const void*, Distinct_Faces> gDistinctFaces;
constexpr size_t kDistinctMost = 4096;

template <class Entry>
const Entry* Find_Told(const std::unordered_map<const void*, Entry>& list, const void* array) {
  if (!array || list.empty()) return nullptr;
  auto at = list.find(array);
  return at == list.end() ? nullptr : &at->second;
}
// The entry of `array`, taken out of the list, or one with a null array.
template <class Entry>
Entry Take_Told(std::unordered_map<const void*, Entry>& list, const void* array) {
  if (!array || list.empty()) return {};
  auto at = list.find(array);
  if (at == list.end()) return {};
  const Entry taken = at->second;
  list.erase(at);
  return taken;
}
template <class Entry>
void Tell(std::unordered_map<const void*, Entry>& list, const Entry& entry) {
  try {
    if (list.size() >= kDistinctMost && !list.count(entry.array)) list.erase(list.begin());
    list[entry.array] = entry;
  } catch (const std::bad_alloc&) {
    // Only a shortcut lost.
  }
}

struct Weld {
  TVexaBase& core;
  tag_OBJECT_DATA* m;
  Paged_At<tag_FVECTORS> V;
  Paged_At<tag_EDGES> E;
  Paged_At<tag_CONNECTS> F;

  explicit Weld(TVexaBase& c)
      : core(c),
        m(c.currentModel),
        V{m->pfVertices, m->pfVertexCount},
        E{m->pfEdges, m->pfEdgeCount},
        F{m->pfFaces, m->pfFaceCount},
        vertexCount(m->pfVertexCount > 0 ? uint32_t(m->pfVertexCount) : 0) {}

  // The vertex count changes only in the compaction, which tests no range.
  const uint32_t vertexCount;
  bool InRange(int v) const { return uint32_t(v) < vertexCount; }
  // Views of the arrays for loops that do not release or shrink them.
  auto Vs() const { return V.Now(); }
  auto Es() const { return E.Now(); }
  auto Fs() const { return F.Now(); }

  // A vertex array shorter than its count cannot hold the heads; a plain
  // array stands in for it then.
  bool allPresent = true;
  mutable std::vector<int32_t> spareHeads;

  bool ClearHeads() const {
    const auto V = Vs();
    for (int i = 0; i < m->pfVertexCount; ++i)
      if (tag_FVECTOR* v = V(i)) v->work = -1;
    if (headsApart) {
      std::fill(spareHeads.begin(), spareHeads.end(), -1);
      return true;
    }
    return allPresent || SpareHeads();
  }
  // The heads are kept in the plain array too when memory allows: a compact
  // array meets the caches better than the vertex records, whose marks then
  // keep what the merge left. Without the memory the marks hold them, as
  // they can.
  mutable bool headsApart = false;
  void Heads_Apart() const {
    if (!allPresent || headsApart) return;
    try {
      spareHeads.assign(size_t(m->pfVertexCount), -1);
      headsApart = true;
    } catch (const std::bad_alloc&) {
      spareHeads.clear();
    }
  }
  // The marks as they would be had they held the heads: a representative's
  // mark (-1) holds its head. For a weld that ends before the compaction
  // sets every mark.
  void Spill_Heads() const {
    if (!headsApart) return;
    const auto V = Vs();
    for (int i = 0; i < m->pfVertexCount; ++i)
      if (tag_FVECTOR* v = V(i); v && v->work == -1) v->work = spareHeads[size_t(i)];
  }
  // Whether the compaction set every vertex's mark.
  mutable bool verticesMarked = false;
  bool SpareHeads() const { return Per_Vertex(spareHeads, -1); }
  // One value per vertex; false, counted and reported when memory runs out.
  bool Per_Vertex(std::vector<int32_t>& array, int32_t value) const {
    try {
      array.assign(size_t(m->pfVertexCount), value);
    } catch (const std::bad_alloc&) {
      ++core.errorCount;
      core.Display_OutOfMemory_Msg64("Duplicate Lists", uint64_t(m->pfVertexCount) * sizeof(int32_t));
      return false;
    }
    return true;
  }
  template <class View>
  int32_t& Head(const View& V, int vertex) const {
    return spareHeads.empty() ? V(vertex)->work : spareHeads[size_t(vertex)];
  }

  // How many edges, then how many faces, use each vertex; a list is kept at
  // the corner with the fewest uses (the lower index on a tie).
  mutable std::vector<int32_t> uses;
  bool Clear_Uses() const { return Per_Vertex(uses, 0); }
  template <size_t N>
  int Key_Corner(const int (&c)[N]) const {
    // Uses, then index, in one number each: the least is the key.
    auto rank = [&](int v) { return uint64_t(uint32_t(uses[size_t(v)])) << 32 | uint32_t(v); };
    uint64_t best = rank(c[0]);
    for (size_t k = 1; k < N; ++k) best = std::min(best, rank(c[k]));
    return int(uint32_t(best));
  }

  // Steps before the merge: edges that do not join two different existing
  // vertices go, and faces that do not name three different existing edges.
  // It also finds whether the edges are ones a reader left distinct. With
  // `split`, what Split_Free_Edges found of these arrays just before: all
  // stay, and only the edges' marks are left to set (`edgeMarksLeft`),
  // which the edges' pass sets anyway unless it fails.
  bool Range_Checks(const Split_Sound* split);
  bool edgeMarksLeft = false;
  const Split_Sound* splitUsed = nullptr;
  // How many faces have a quad mate, when the checks before the merge
  // found it for the faces the triangles' pass meets (else -1).
  int quadMatesSeen = -1;
  // The uses are the edges' pass's own counts over the edges.
  mutable bool usesFromEdges = false;
  // The reader's sum of the edges, when they are known distinct.
  uint64_t toldEdgeSum = 0;
  // Sums of the kept edges' ends and the kept faces' corners at their new
  // places, as a reader takes them: the weld's word on what it kept.
  mutable uint64_t keptEdgeSum = 0, keptFaceSum = 0;
  mutable bool keptEdgesSummed = false, keptFacesSummed = false;
  // The edges' marks Range_Checks would have set, when it left them.
  void Range_Edge_Marks() const {
    if (!edgeMarksLeft) return;
    const auto E = Es();
    for (int i = 0; i < m->pfEdgeCount; ++i)
      if (tag_EDGE* e = E(i)) e->work = i;
  }
  bool edgesDistinct = false;
  // The faces are ones a reader left distinct, as the range checks found them.
  bool facesDistinct = false;
  // Edge duplicates; returns the number of kept edges. With `mapCorners`
  // the edges' ends first move to the vertices they merged into.
  int Edge_Duplicates(bool mapCorners);
  // Every edge kept as it was: each one's mark is -1, and the faces' edges
  // are as the range checks left them, three different ones in range.
  bool edgesAsRead = false;
  // Triangle duplicates; returns the number of kept triangles. The faces'
  // corners (with `mapCorners`) and edges first move to the kept ones.
  // With `tailLater`, when no two faces can form a duplicate quad, the last
  // walk is left to Number_Kept_Faces and `tailLeft` says so.
  int Triangle_Duplicates(bool mapCorners, bool tailLater = false) const;
  mutable bool tailLeft = false;
  // The kept faces' count when Triangle_Duplicates numbered them as
  // Number_Kept_Faces would (else -1).
  mutable int keptNumbered = -1;
  // The last walk of the triangles, the edge check and the faces' numbering
  // of the compaction in one walk; returns the number of kept faces.
  int Number_Kept_Faces() const;
  // What the last walk of the kept faces saw (kSaw bits), for the passes
  // after a read that would look for the same.
  static constexpr unsigned kSawQuadMate = 1, kSawColours = 2, kSawTexels = 4;
  mutable unsigned saw = 0;
  mutable uint32_t sawMates = 0, sawColours = 0, sawTexels = 0;
  void See(const tag_CONNECT* f) const {
    sawMates |= uint32_t(f->quadMate);
    sawColours |= f->vColorFlag;
    sawTexels |= f->uvFlag;
  }
  unsigned Seen() const {
    return saw | (sawMates ? kSawQuadMate : 0u) | (sawColours ? kSawColours : 0u) | (sawTexels ? kSawTexels : 0u);
  }
  // A vertex index moved to the vertex it merged into; the merge marks
  // hold while no list head is kept in a representative's mark.
  template <class View>
  static void Map_Vertex(const View& V, int32_t& index) {
    if (tag_FVECTOR* v = V(index); v && v->work != -1) index = v->work;
  }
  void Map_Edge_Corners() const;
  void Map_Face_Corners() const;
  void Map_Face_Corners_And_Edges(bool mapCorners) const;
  // One face's corners (with `mapCorners`) and edges moved to the kept ones.
  template <class VView, class EView>
  static void Map_Face(const VView& V, const EView& E, tag_CONNECT* f, bool mapCorners) {
    if (mapCorners)
      for (auto& c : f->verts) Map_Vertex(V, c);
    for (auto& ei : f->edges)
      if (tag_EDGE* e = E(ei); e && e->work != -1) ei = e->work;
  }
  void Quad_Duplicates() const;
  // With `number`, each kept face's mark becomes its new number, as the
  // compaction would number it.
  int Edge_Consistency(bool number) const;
  // With `facesNumbered` the faces' marks are already their new numbers
  // and `keptFaces` their count. With `verticesUnmarked` every vertex's
  // mark is -1 already; with `edgesAllKept` every edge is kept, whatever
  // its mark. `keptEdges` tells how many edges stayed (-1 when the edges
  // were not reached).
  void Compact(bool facesNumbered = false, int keptFaces = 0, bool verticesUnmarked = false,
               bool edgesAllKept = false) const;
  mutable int keptEdges = -1;
  // Whether Triangle_Duplicates kept every face without a walk.
  mutable bool tailAtOnce = false;
};

bool Weld::Range_Checks(const Split_Sound* split) {
  int goodEdges = 0;
  auto E = Es();
  // The reader's word is taken once, and only for edges with its sum.
  const Distinct_Edges told = Take_Told(gDistinct, m->pfEdges);
  const Distinct_Faces toldFaces = Take_Told(gDistinctFaces, m->pfFaces);
  if (split && split->vertices == m->pfVertices && split->edges == m->pfEdges && split->faces == m->pfFaces &&
      split->vertexCount == m->pfVertexCount && split->edgeCount == m->pfEdgeCount &&
      split->faceCount == m->pfFaceCount && m->pfEdges && m->pfEdgeCount > 0) {
    // Every edge joins two different vertices in range and every face has
    // three different edges: all stay. The faces' marks are their indexes
    // already, as the walks here would leave them.
    edgesDistinct = told.array && told.array == m->pfEdges && told.count == m->pfEdgeCount &&
                    told.vertexCount == m->pfVertexCount && split->edgesSummed && split->edgeSum == told.sum;
    toldEdgeSum = told.sum;
    facesDistinct = m->pfFaces && m->pfFaceCount && toldFaces.array && toldFaces.array == m->pfFaces &&
                    toldFaces.count == m->pfFaceCount && split->facesSummed && split->faceSum == toldFaces.sum;
    edgeMarksLeft = !split->edgesNumbered;
    splitUsed = split;
    quadMatesSeen = split->quadMates;
    return true;
  }
  bool known = told.array && told.array == m->pfEdges && told.count == m->pfEdgeCount &&
               told.vertexCount == m->pfVertexCount;
  uint64_t sum = 0;
  for (int i = 0; i < m->pfEdgeCount; ++i)
    if (tag_EDGE* e = E(i)) {
      e->work = e->startVertex != e->endVertex && InRange(e->startVertex) && InRange(e->endVertex) ? goodEdges++ : -1;
      if (known) sum += Edge_Ends_Share(i, e->startVertex, e->endVertex);
    } else {
      known = false;
    }
  edgesDistinct = known && sum == told.sum && goodEdges == m->pfEdgeCount;
  toldEdgeSum = told.sum;
  if (goodEdges == 0) {
    core.Storage().Free_PF_Edges();
  } else if (goodEdges < m->pfEdgeCount) {
    const auto F = Fs();
    for (int i = 0; i < m->pfFaceCount; ++i) {
      tag_CONNECT* f = F(i);
      if (!f) continue;
      for (int k = 0; k < 3; ++k) {
        tag_EDGE* e = E(f->edges[k]);
        if (!e || e->work < 0) {
          f->edges[0] = f->edges[1] = f->edges[2] = 0;
          break;
        }
        f->edges[k] = e->work;
      }
    }
    core.Geometry().Shrink_pfData_Edges(goodEdges);
  }
  if (!m->pfEdges || m->pfEdgeCount == 0) {
    if (m->pfFaces) core.Storage().Free_PF_Connects();
    return false;
  }

  if (m->pfFaces && m->pfFaceCount) {
    int goodFaces = 0;
    bool knownFaces = toldFaces.array && toldFaces.array == m->pfFaces && toldFaces.count == m->pfFaceCount;
    uint64_t faceSum = 0;
    int mates = 0;
    const auto F = Fs();
    for (int i = 0; i < m->pfFaceCount; ++i) {
      tag_CONNECT* f = F(i);
      if (!f) {
        knownFaces = false;
        continue;
      }
      if (knownFaces) faceSum += Face_Corners_Share(i, f->verts, f->quadMate);
      mates += f->quadMate != 0 ? 1 : 0;
      const int* ed = f->edges;
      bool ok = ed[0] != ed[1] && ed[1] != ed[2] && ed[0] != ed[2];
      for (int k = 0; k < 3; ++k) ok = ok && ed[k] >= 0 && ed[k] < m->pfEdgeCount;
      if (ok) {
        f->work = goodFaces++;
      } else {
        f->work = -1;
        core.Geometry().Mark_As_Bad_Face(f, m->pfFaces, m->pfFaceCount);
      }
    }
    facesDistinct = knownFaces && faceSum == toldFaces.sum && goodFaces == m->pfFaceCount;
    // With every face kept no mate is cleared before the triangles' pass.
    if (goodFaces == m->pfFaceCount) quadMatesSeen = mates;
    if (goodFaces == 0) {
      core.Storage().Free_PF_Connects();
    } else if (goodFaces < m->pfFaceCount) {
      core.Geometry().CheckQuads_Before_Old_To_New(m->pfFaces, m->pfFaceCount);
      core.Geometry().Shrink_pfData_Connects(goodFaces);
    }
  }
  return true;
}

void Weld::Map_Edge_Corners() const {
  const auto V = Vs();
  const auto E = Es();
  for (int i = 0; i < m->pfEdgeCount; ++i)
    if (tag_EDGE* e = E(i)) {
      Map_Vertex(V, e->startVertex);
      Map_Vertex(V, e->endVertex);
    }
}

void Weld::Map_Face_Corners() const {
  const auto V = Vs();
  const auto F = Fs();
  for (int i = 0; i < m->pfFaceCount; ++i)
    if (tag_CONNECT* f = F(i))
      for (auto& c : f->verts) Map_Vertex(V, c);
}

void Weld::Map_Face_Corners_And_Edges(bool mapCorners) const {
  const auto V = Vs();
  const auto E = Es();
  const auto F = Fs();
  for (int i = 0; i < m->pfFaceCount; ++i)
    if (tag_CONNECT* f = F(i)) Map_Face(V, E, f, mapCorners);
}

int Weld::Edge_Duplicates(bool mapCorners) {
  // After the merge every vertex an edge still names is a representative,
  // whose mark is -1: the heads start empty. The pass over the kept edges
  // empties them again for the triangles. The ends move in the pass that
  // counts uses, before any head is set.
  if (!allPresent && !SpareHeads()) {
    if (mapCorners) Map_Edge_Corners();
    return 0;
  }
  const auto V = Vs();
  const auto E = Es();
  if (edgesDistinct && !mapCorners) {
    // Every edge stays, and the heads stay empty: no counts are needed.
    for (int i = 0; i < m->pfEdgeCount; ++i)
      if (tag_EDGE* e = E(i)) e->work = -1;
    edgeMarksLeft = false;
    return m->pfEdgeCount;
  }
  if (!Clear_Uses()) {
    if (mapCorners) Map_Edge_Corners();
    return 0;
  }
  Heads_Apart();
  for (int i = 0; i < m->pfEdgeCount; ++i) {
    tag_EDGE* e = E(i);
    if (!e) continue;
    if (mapCorners) {
      Map_Vertex(V, e->startVertex);
      Map_Vertex(V, e->endVertex);
    }
    if (e->startVertex != e->endVertex && InRange(e->startVertex) && InRange(e->endVertex))
      ++uses[size_t(e->startVertex)], ++uses[size_t(e->endVertex)];
  }
  // Every edge's mark is set below.
  edgeMarksLeft = false;
  int kept = 0;
  for (int i = 0; i < m->pfEdgeCount; ++i) {
    tag_EDGE* e = E(i);
    if (!e) continue;
    int a = std::min(e->startVertex, e->endVertex), b = std::max(e->startVertex, e->endVertex);
    if (a == b || !InRange(a) || !InRange(b)) {
      e->startVertex = e->endVertex = 0;
      e->work = i;
      continue;
    }
    const int key = Key_Corner({a, b});
    int first = -1;
    for (int k = Head(V, key); k >= 0;) {
      const tag_EDGE* x = E(k);
      if (std::min(x->startVertex, x->endVertex) == a && std::max(x->startVertex, x->endVertex) == b) {
        first = k;
        break;
      }
      k = x->work;
    }
    if (first >= 0) {
      // The first edge seen with this pair stays.
      e->startVertex = e->endVertex = 0;
      e->work = first;
    } else {
      e->work = Head(V, key);
      Head(V, key) = i;
      ++kept;
    }
  }
  // Kept edges are the ones still joining two vertices; their mark is -1.
  for (int i = 0; i < m->pfEdgeCount; ++i)
    if (tag_EDGE* e = E(i); e && e->startVertex != e->endVertex) {
      e->work = -1;
      Head(V, Key_Corner({e->startVertex, e->endVertex})) = -1;
    }
  usesFromEdges = true;
  return kept;
}

int Weld::Triangle_Duplicates(bool mapCorners, bool tailLater) const {
  const auto V = Vs();
  const auto E = Es();
  const auto F = Fs();
  // The corners from the lowest on, in the face's own turn: a face and its
  // back face (the same corners the other way round) differ.
  auto turned = [](const tag_CONNECT* f, int c[3]) { Turn_To_Least(f->verts[0], f->verts[1], f->verts[2], c); };
  auto valid = [&](const int c[3]) {
    return c[0] != c[1] && c[1] != c[2] && c[0] != c[2] && InRange(c[0]) && InRange(c[1]) && InRange(c[2]);
  };
  // Faces a reader left distinct, with every edge and corner as it was,
  // all stay and pair into no quad: the last walk alone numbers them.
  if (facesDistinct && edgesAsRead && !mapCorners && tailLater) {
    tailLeft = tailAtOnce = true;
    return m->pfFaceCount;
  }
  // The list of a face may be kept at the corner that fewest edges use as
  // well as the one fewest faces use: any choice that is the same for the
  // same corners finds the same repeats. With the edges' counts (the
  // edges' pass made them, or a walk of the edges, lighter than one of the
  // faces), a known count of quad mates and, for merged corners, the heads
  // apart from the merge marks, each face's corners move as it is met.
  if (quadMatesSeen >= 0 && mapCorners) Heads_Apart();
  const bool lean = quadMatesSeen >= 0 && (!mapCorners || headsApart);
  if (lean && !usesFromEdges) {
    if (!Clear_Uses()) {
      Map_Face_Corners_And_Edges(mapCorners);
      return 0;
    }
    for (int i = 0; i < m->pfEdgeCount; ++i)
      if (tag_EDGE* e = E(i); e && e->startVertex != e->endVertex && InRange(e->startVertex) && InRange(e->endVertex))
        ++uses[size_t(e->startVertex)], ++uses[size_t(e->endVertex)];
  } else if (!lean && !Clear_Uses()) {
    Map_Face_Corners_And_Edges(mapCorners);
    return 0;
  }
  auto map = [&](tag_CONNECT* f) {
    if (!edgesAsRead)
      Map_Face(V, E, f, mapCorners);
    else if (mapCorners)
      for (auto& c : f->verts) Map_Vertex(V, c);
  };
  // Every representative's mark is -1 again after the edges: the merge
  // marks still map the corners here, in the pass that counts uses.
  // Removing faces only clears quad mates, so fewer than two faces with a
  // mate now means no quad to compare later.
  int quadMates = lean ? quadMatesSeen : 0;
  for (int i = 0; !lean && i < m->pfFaceCount; ++i)
    if (tag_CONNECT* f = F(i)) {
      quadMates += f->quadMate != 0 ? 1 : 0;
      map(f);
      int c[3];
      turned(f, c);
      if (valid(c))
        for (int k : c) ++uses[size_t(k)];
    }
  Heads_Apart();
  int faces = 0;
  // Whether a face kept before has corners c in the same turn: the faces
  // kept at corner `key`, each one's next in the chain as `next` tells.
  auto kept_before = [&](const int c[3], int key, auto next) {
    for (int k = Head(V, key); k >= 0;) {
      const tag_CONNECT* x = F(k);
      int d[3];
      turned(x, d);
      if (d[0] == c[0] && d[1] == c[1] && d[2] == c[2]) return true;
      k = next(k, x);
    }
    return false;
  };
  // With nothing to compare as quads and every edge kept, the last walk's
  // numbering is made as each face is met, the lists chained through a
  // plain array instead of the faces' marks, when memory allows.
  std::vector<int32_t> links;
  if (tailLater && quadMates < 2 && edgesAsRead) try {
      links.resize(size_t(m->pfFaceCount));
    } catch (const std::bad_alloc&) {
      links.clear();
    }
  if (!links.empty()) {
    int kept = 0;
    keptFaceSum = 0;
    keptFacesSummed = true;
    for (int i = 0; i < m->pfFaceCount; ++i) {
      tag_CONNECT* f = F(i);
      if (!f) {
        keptFacesSummed = false;
        continue;
      }
      if (lean) map(f);
      int c[3];
      turned(f, c);
      const bool sound = valid(c);
      const int key = sound ? Key_Corner(c) : -1;
      const bool duplicate = !sound || kept_before(c, key, [&](int k, const tag_CONNECT*) { return links[size_t(k)]; });
      if (duplicate) {
        core.Geometry().Mark_As_Bad_Face(f, m->pfFaces, m->pfFaceCount);
        f->work = -1;
        continue;
      }
      links[size_t(i)] = Head(V, key);
      Head(V, key) = i;
      ++faces;
      // As Number_Kept_Faces numbers a face whose edges are as read.
      if (f->work != kept) f->work = kept;
      keptFaceSum += Face_Corners_Share(kept, f->verts, f->quadMate);
      ++kept;
      See(f);
    }
    tailLeft = true;
    keptNumbered = kept;
    return faces;
  }
  for (int i = 0; i < m->pfFaceCount; ++i) {
    tag_CONNECT* f = F(i);
    if (!f) continue;
    if (lean) map(f);
    int c[3];
    turned(f, c);
    const bool sound = valid(c);
    const int key = sound ? Key_Corner(c) : -1;
    const bool duplicate = !sound || kept_before(c, key, [](int, const tag_CONNECT* x) { return x->work; });
    if (duplicate) {
      // The later of two faces alike in corners and turn goes; so do
      // degenerate faces. A back face stays: it closes the surface behind.
      core.Geometry().Mark_As_Bad_Face(f, m->pfFaces, m->pfFaceCount);
      f->work = -1;
    } else {
      f->work = Head(V, key);
      Head(V, key) = i;
      ++faces;
    }
  }
  if (tailLater && quadMates < 2) {
    tailLeft = true;
    return faces;
  }
  // Kept triangles are the ones not cleared: three different corners.
  for (int i = 0; i < m->pfFaceCount; ++i)
    if (tag_CONNECT* f = F(i)) f->work = f->verts[0] != f->verts[1] ? 1 : -1;
  return faces;
}

int Weld::Number_Kept_Faces() const {
  const auto E = Es();
  const auto F = Fs();
  int kept = 0;
  keptFaceSum = 0;
  keptFacesSummed = true;
  for (int i = 0; i < m->pfFaceCount; ++i) {
    tag_CONNECT* f = F(i);
    if (!f) {
      keptFacesSummed = false;
      continue;
    }
    if (f->verts[0] == f->verts[1]) {
      f->work = -1;
      continue;
    }
    if (edgesAsRead) {
      // Mostly its number already, from the checks before the weld.
      if (f->work != kept) f->work = kept;
      keptFaceSum += Face_Corners_Share(kept, f->verts, f->quadMate);
      ++kept;
      See(f);
      continue;
    }
    tag_EDGE* e[3] = {E(f->edges[0]), E(f->edges[1]), E(f->edges[2])};
    bool ok = f->edges[0] != f->edges[1] && f->edges[1] != f->edges[2] && f->edges[0] != f->edges[2];
    for (auto* x : e) ok = ok && x && x->work == -1 && x->startVertex != x->endVertex;
    if (ok) {
      keptFaceSum += Face_Corners_Share(kept, f->verts, f->quadMate);
      f->work = kept++;
      See(f);
    } else {
      core.Geometry().Mark_As_Bad_Face(f, m->pfFaces, m->pfFaceCount);
      f->work = -1;
    }
  }
  return kept;
}

void Weld::Quad_Duplicates() const {
  // The quads are keyed by the counts the triangle pass made; when that
  // pass could not have them (memory ran out, already said), there is
  // nothing to key by.
  if (uses.size() != size_t(m->pfVertexCount)) return;
  const auto F = Fs();
  auto isQuad = [&](tag_CONNECT* f) {
    return f && f->work == 1 && f->quadPart == 1 && f->quadMate >= 1 && f->quadMate <= m->pfFaceCount;
  };
  int quads = 0;
  for (int i = 0; i < m->pfFaceCount; ++i) quads += isQuad(F(i)) ? 1 : 0;
  if (quads < 2) return;
  struct Entry {
    int32_t key[4];
    int32_t next;
  };
  // One entry a quad at most, made room for at once: memory that runs out
  // is said, not left as a silent error.
  std::vector<Entry> entries;
  try {
    entries.reserve(size_t(quads));
  } catch (const std::bad_alloc&) {
    ++core.errorCount;
    core.Display_OutOfMemory_Msg64("Duplicate Lists", uint64_t(quads) * sizeof(Entry));
    return;
  }
  if (!ClearHeads()) return;
  const auto V = Vs();
  for (int i = 0; i < m->pfFaceCount; ++i) {
    tag_CONNECT* K = F(i);
    if (!isQuad(K)) continue;
    tag_CONNECT* Pf = F(K->quadMate - 1);
    if (!Pf) continue;
    int c[4] = {K->verts[0], K->verts[1], Pf->verts[0], Pf->verts[1]};
    int o[4] = {c[0], c[1], c[2], c[3]};
    std::sort(o, o + 4);
    // Halves that do not make four distinct corners are no quad to compare:
    // keep both triangles rather than lose them.
    if (!(o[0] != o[1] && o[1] != o[2] && o[2] != o[3] && InRange(o[0]) && InRange(o[3]))) continue;
    // Only a quad with the same corners in the same turn repeats this one.
    Turn_To_Least(c, c + 4);
    // Keyed by the corner fewest faces use, as the triangles were.
    const int key = Key_Corner(c);
    bool found = false;
    for (int e = Head(V, key); e >= 0 && !found; e = entries[size_t(e)].next) {
      const Entry& x = entries[size_t(e)];
      found = x.key[0] == c[0] && x.key[1] == c[1] && x.key[2] == c[2] && x.key[3] == c[3];
    }
    if (!found) {
      entries.push_back({{c[0], c[1], c[2], c[3]}, Head(V, key)});
      Head(V, key) = int32_t(entries.size() - 1);
      continue;
    }
    Pf->work = K->work = -1;
    core.Geometry().Mark_As_Bad_Face(Pf, m->pfFaces, m->pfFaceCount);
    core.Geometry().Mark_As_Bad_Face(K, m->pfFaces, m->pfFaceCount);
  }
}

int Weld::Edge_Consistency(bool number) const {
  const auto E = Es();
  const auto F = Fs();
  int faces = 0;
  keptFaceSum = 0;
  keptFacesSummed = true;
  for (int i = 0; i < m->pfFaceCount; ++i) {
    tag_CONNECT* f = F(i);
    if (!f) keptFacesSummed = false;
    if (!f || f->work != 1) continue;
    tag_EDGE* e[3] = {E(f->edges[0]), E(f->edges[1]), E(f->edges[2])};
    bool ok = f->edges[0] != f->edges[1] && f->edges[1] != f->edges[2] && f->edges[0] != f->edges[2];
    for (auto* x : e) ok = ok && x && x->work == -1 && x->startVertex != x->endVertex;
    if (ok) {
      if (number) f->work = faces;
      keptFaceSum += Face_Corners_Share(faces, f->verts, f->quadMate);
      ++faces;
      See(f);
    } else {
      core.Geometry().Mark_As_Bad_Face(f, m->pfFaces, m->pfFaceCount);
      f->work = -1;
    }
  }
  return faces;
}

void Weld::Compact(bool facesNumbered, int keptFaces, bool verticesUnmarked, bool edgesAllKept) const {
  if (m->pfFaces) {
    const auto F = Fs();
    int kept = keptFaces;
    if (!facesNumbered)
      for (int i = 0; i < m->pfFaceCount; ++i)
        if (tag_CONNECT* f = F(i)) f->work = f->work >= 0 ? kept++ : -1;
    if (kept == 0 && m->pfFaceCount > 0) {
      // Every face degenerate: none may stay behind as a face of one corner.
      core.Storage().Free_PF_Connects();
    } else if (kept > 0 && kept < m->pfFaceCount) {
      core.Geometry().CheckQuads_Before_Old_To_New(m->pfFaces, m->pfFaceCount);
      core.Geometry().Shrink_pfData_Connects(kept);
    }
  }
  if (core.errorCount) {
    // The edges' marks as the edges' pass left them.
    const auto E = Es();
    for (int i = 0; edgesAllKept && i < m->pfEdgeCount; ++i)
      if (tag_EDGE* e = E(i)) e->work = -1;
    return;
  }
  verticesMarked = true;
  // The vertices kept are the ones a kept edge joins, numbered in order:
  // each is marked with its own index as the edges are numbered, which is
  // its number already unless some vertex is left out.
  const bool vertices = m->pfVertices != nullptr;
  const auto V = Vs();
  if (vertices && !verticesUnmarked)
    for (int i = 0; i < m->pfVertexCount; ++i)
      if (tag_FVECTOR* v = V(i)) v->work = -1;
  int used = 0;
  auto use = [&](int32_t index) {
    if (tag_FVECTOR* v = V(index)) {
      used += v->work < 0 ? 1 : 0;
      v->work = index;
    }
  };
  if (m->pfEdges) {
    const auto E = Es();
    const auto F = Fs();
    int kept = 0;
    // Edges a reader told distinct, all kept, have the reader's sum.
    uint64_t sum = 0;
    bool all = true;
    for (int i = 0; i < m->pfEdgeCount; ++i)
      if (tag_EDGE* e = E(i)) {
        if (!edgesAllKept && e->work != -1) {
          e->work = -1;
          continue;
        }
        if (!edgesAllKept) sum += Edge_Ends_Share(kept, e->startVertex, e->endVertex);
        e->work = kept++;
        if (vertices) use(e->startVertex), use(e->endVertex);
      } else {
        all = false;
      }
    keptEdgeSum = edgesAllKept ? toldEdgeSum : sum;
    keptEdgesSummed = all;
    keptEdges = kept;
    if (kept > 0 && kept < m->pfEdgeCount) {
      for (int i = 0; i < m->pfFaceCount; ++i)
        if (tag_CONNECT* f = F(i))
          for (auto& ei : f->edges) {
            tag_EDGE* e = E(ei);
            ei = e && e->work >= 0 ? e->work : 0;
          }
      core.Geometry().Shrink_pfData_Edges(kept);
    } else if (kept == 0) {
      // No edge stays and none is closed up: the vertices of all of them.
      for (int i = 0; vertices && i < m->pfEdgeCount; ++i)
        if (tag_EDGE* e = E(i)) use(e->startVertex), use(e->endVertex);
    }
  }
  if (!vertices || used == m->pfVertexCount) return;
  int kept = 0;
  for (int i = 0; i < m->pfVertexCount; ++i)
    if (tag_FVECTOR* v = V(i); v && v->work >= 0) v->work = kept++;
  if (kept > 0 && kept < m->pfVertexCount) {
    const auto E = Es();
    const auto F = Fs();
    auto renumber = [&](int32_t& index) {
      tag_FVECTOR* v = V(index);
      index = v && v->work >= 0 ? v->work : 0;
    };
    // The sums again, over the new corners.
    keptEdgeSum = keptFaceSum = 0;
    for (int i = 0; i < m->pfEdgeCount; ++i)
      if (tag_EDGE* e = E(i)) {
        renumber(e->startVertex);
        renumber(e->endVertex);
        keptEdgeSum += Edge_Ends_Share(i, e->startVertex, e->endVertex);
      }
    for (int i = 0; i < m->pfFaceCount; ++i)
      if (tag_CONNECT* f = F(i)) {
        for (auto& c : f->verts) renumber(c);
        keptFaceSum += Face_Corners_Share(i, f->verts, f->quadMate);
      }
    core.Geometry().Shrink_pfData_Vertexs(kept);
  }
}

}  // namespace

void Weld_Remember_Distinct_Edges(const tag_EDGES* edges, int count, int vertexCount, uint64_t sum) {
  if (edges) Tell(gDistinct, {edges, count, vertexCount, sum});
}

void Weld_Remember_Distinct_Faces(const tag_CONNECTS* faces, int count, uint64_t sum) {
  if (faces) Tell(gDistinctFaces, {faces, count, sum});
}

void Weld_Told(const tag_EDGES* edges, int edgeCount, int vertexCount, const tag_CONNECTS* faces, int faceCount,
               bool* edgesTold, bool* facesTold) {
  const Distinct_Edges* e = edges ? Find_Told(gDistinct, edges) : nullptr;
  const Distinct_Faces* f = faces ? Find_Told(gDistinctFaces, faces) : nullptr;
  *edgesTold = e && e->count == edgeCount && e->vertexCount == vertexCount;
  *facesTold = f && f->count == faceCount;
}

namespace {

// Chunks a weld left as they were, known by a sum of all that a weld reads
// of them: welded again with the same settings before any of it changes,
// such a chunk would be left as it is once more.
struct Settled_Chunk {
  const tag_DXF_DATA* chunk;
  int vertexCount, edgeCount, faceCount, triangleCount, quadCount;
  int dropFreeEdges, mergeVertices, mergeFaces;
  uint64_t sum;
};
std::vector<Settled_Chunk> gSettled;
constexpr size_t kSettledMost = 4096;

// Positions, edge ends, face edges, corners and quad pairing, each term
// keyed by its place; a missing element counts as one of its own.
uint64_t Weld_Input_Sum(tag_DXF_DATA* c) {
  uint64_t sum = 0, place = 0;
  auto add = [&](uint64_t term) { sum += Position_Mix(term + 0x9E3779B97F4A7C15ull * ++place); };
  auto pair = [](int32_t a, int32_t b) { return uint64_t(uint32_t(a)) << 32 | uint32_t(b); };
  auto bits = [](double d) {
    uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return u;
  };
  const auto V = Paged_At<tag_FVECTORS>{c->vertexs, c->vertexCount}.Now();
  for (int i = 0; i < c->vertexCount; ++i)
    if (const tag_FVECTOR* v = V(i)) {
      add(bits(v->x)), add(bits(v->y)), add(bits(v->z));
    } else {
      add(~uint64_t(0));
    }
  const auto E = Paged_At<tag_EDGES>{c->edges, c->edgeCount}.Now();
  for (int i = 0; i < c->edgeCount; ++i) {
    const tag_EDGE* e = E(i);
    add(e ? pair(e->startVertex, e->endVertex) : ~uint64_t(0));
  }
  const auto F = Paged_At<tag_CONNECTS>{c->faces, c->faceCount}.Now();
  for (int i = 0; c->faces && i < c->faceCount; ++i)
    if (const tag_CONNECT* f = F(i)) {
      add(pair(f->edges[0], f->edges[1])), add(pair(f->edges[2], f->verts[0])), add(pair(f->verts[1], f->verts[2]));
      add(pair(f->quadMate, f->quadPart));
    } else {
      add(~uint64_t(0));
    }
  return sum;
}

Settled_Chunk Settled_Now(TVexaBase& core, tag_DXF_DATA* c, int dropFreeEdges) {
  return {c,
          c->vertexCount,
          c->edgeCount,
          c->faces ? c->faceCount : -1,
          c->triangleCount,
          c->quadCount,
          dropFreeEdges != 0,
          core.removeDuplicateVerticesOnMerge,
          core.removeDuplicateFacesOnMerge,
          0};
}

bool Same_Settings(const Settled_Chunk& a, const Settled_Chunk& b) {
  return a.chunk == b.chunk && a.vertexCount == b.vertexCount && a.edgeCount == b.edgeCount &&
         a.faceCount == b.faceCount && a.triangleCount == b.triangleCount && a.quadCount == b.quadCount &&
         a.dropFreeEdges == b.dropFreeEdges && a.mergeVertices == b.mergeVertices && a.mergeFaces == b.mergeFaces;
}

void Weld_Work(TVexaBase& core, int compact, int withinDistance, const char* layerName, const Split_Sound* split,
               bool* sound, unsigned* saw, bool* gaveWord);

// `weldedAgain`: the chunk is to be welded again soon with the same settings.
// `split`: what Split_Free_Edges found of the chunk's arrays, as they still
// are. `facts`, when given, gets what the weld's last walk of the faces found.
void Weld_Chunk(TVexaBase& core, tag_DXF_DATA* chunk, int withinDistance, int dropFreeEdges, bool weldedAgain,
                const Split_Sound* split, Chunk_Face_Facts* facts) {
  if (facts) *facts = {};
  if (!chunk || chunk->vertexCount == 0 || chunk->edgeCount == 0) return;
  tag_OBJECT_DATA* m = core.currentModel;
  TGeometryPart& g = core.Geometry();
  core.Storage().Clear_PF_Data();
  if (chunk->undoVertexs) core.Storage().Free_UndoVertexs(chunk);

  // A chunk a weld left as it was, unchanged since, or one the read's
  // set-up left as welded from a reader's word: what this weld would do.
  // Free edges the free edges' pass found none of drop none.
  const int dropKey = dropFreeEdges || split ? 1 : 0;
  Settled_Chunk now = Settled_Now(core, chunk, dropKey);
  bool settled = withinDistance == 0 && Read_Fact_Merge_Keeps(chunk);
  if (withinDistance == 0 && !settled)
    for (size_t i = 0; i < gSettled.size(); ++i) {
      if (!Same_Settings(gSettled[i], now)) continue;
      const uint64_t sum = gSettled[i].sum;
      gSettled.erase(gSettled.begin() + std::ptrdiff_t(i));
      settled = sum == Weld_Input_Sum(chunk);
      break;
    }
  if (settled) {
    Take_Told(gDistinct, chunk->edges);
    Take_Told(gDistinctFaces, chunk->faces);
    core.errorCount = core.viewAbort = 0;
    m->runVertexCount = chunk->vertexCount;
    m->runEdgeCount = chunk->edgeCount;
    m->runFaceCount = chunk->faces ? chunk->faceCount : 0;
    core.SetStatusbarText(nullptr);
    return;
  }

  g.Lend_Chunk_To_pfData(chunk);

  bool freeEdgesKept = true;
  Split_Sound found;
  if (dropFreeEdges && m->pfFaces) {
    freeEdgesKept = Split_Free_Edges(core, "NO_KEEP_3D", &found, true, true);
    split = freeEdgesKept ? &found : nullptr;
  }
  // Counts a weld that ends early leaves unset.
  m->runEdgeCount = m->runFaceCount = -1;
  bool sound = false, gaveWord = false;
  unsigned saw = 0;
  Weld_Work(core, 1, withinDistance, chunk->layer ? chunk->layer->name : nullptr, split, &sound, &saw, &gaveWord);
  // Nothing dropped and every element kept: the weld changed nothing (a
  // merged vertex or a dropped edge or face leaves fewer).
  const bool unchanged = freeEdgesKept && core.errorCount == 0 && m->pfVertexCount == now.vertexCount &&
                         m->pfEdgeCount == now.edgeCount && m->runEdgeCount == now.edgeCount &&
                         (m->pfFaces ? m->pfFaceCount == now.faceCount && m->runFaceCount == now.faceCount
                                     : now.faceCount <= 0);

  g.Return_pfData_To_Chunk(chunk);
  // A weld's word on its edges and faces, with the vertices' word kept,
  // lets the next weld of the chunk as it is keep it all in a few walks:
  // cheaper than the sum of all it reads, taken now and again then.
  const bool worded = gaveWord && Weld_Apart_Told(chunk->vertexs, chunk->vertexCount);
  if (weldedAgain && withinDistance == 0 && unchanged && !worded &&
      Same_Settings(Settled_Now(core, chunk, dropKey), now)) {
    try {
      if (gSettled.size() >= kSettledMost) gSettled.erase(gSettled.begin());
      now.sum = Weld_Input_Sum(chunk);
      gSettled.push_back(now);
    } catch (const std::bad_alloc&) {
      // Only a shortcut lost.
    }
  }

  if (!chunk->vertexs) chunk->vertexSize = chunk->vertexCount = 0;
  if (!chunk->edges) chunk->edgeSize = chunk->edgeCount = 0;
  if (!chunk->faces) chunk->faceSize = chunk->faceCount = 0;
  if (facts && sound && chunk->vertexs && chunk->edges) {
    facts->chunk = chunk;
    facts->inRange = true;
    facts->noQuadMates = !(saw & Weld::kSawQuadMate);
    facts->noColours = !(saw & Weld::kSawColours);
    facts->noTexels = !(saw & Weld::kSawTexels);
  }
}

}  // namespace

void Weld_Chunk_To_Weld_Again(TVexaBase& core, tag_DXF_DATA* chunk, int dropFreeEdges) {
  Weld_Chunk(core, chunk, 0, dropFreeEdges, true, nullptr, nullptr);
}

void Weld_Chunk_After_Read(TVexaBase& core, tag_DXF_DATA* chunk, int dropFreeEdges, bool weldAgain,
                           const Split_Sound* split, Chunk_Face_Facts* facts) {
  Weld_Chunk(core, chunk, 0, dropFreeEdges, weldAgain, split, facts);
}

void TGeometryPart::Remove_Duplicates(tag_DXF_DATA* chunk, int withinDistance, int dropFreeEdges) {
  Weld_Chunk(core, chunk, withinDistance, dropFreeEdges, false, nullptr, nullptr);
}

namespace {

// The weld of the work data. `sound`, when given, is set when the weld
// compacted what it kept as Check_Range_Edges_Faces leaves a chunk (edges
// joining two vertices in range, faces of three such edges, each element's
// mark its index) and `saw` to what its last walk of the kept faces saw.
void Weld_Work(TVexaBase& core, int compact, int withinDistance, const char* layerName, const Split_Sound* split,
               bool* sound, unsigned* saw, bool* gaveWord) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->pfVertexCount || !m->pfEdgeCount || !m->pfVertices || !m->pfEdges) return;

  // A large run takes long enough to want a sign of life whatever the option says.
  const bool large = m->pfVertexCount >= 500000;
  auto show = [&](const char* what) {
    if (!core.remove_Duplicates_Msg && !large) return;
    if (layerName)
      std::snprintf(core.msgText, sizeof(core.msgText), "%s (Layer: %s)", what, layerName);
    else
      std::snprintf(core.msgText, sizeof(core.msgText), "%s", what);
    core.SetStatusbarText(core.msgText);
  };
  // Every way out clears the status text.
  struct ClearStatus {
    TVexaBase* core;
    ~ClearStatus() { core->SetStatusbarText(nullptr); }
  } clearStatus{&core};

  show("Remove Duplicates");
  core.errorCount = 0;
  core.viewAbort = 0;
  Weld w(core);
  if (!w.Range_Checks(split)) return;

  double tolerance[3];
  for (int k = 0; k < 3; ++k) {
    tolerance[k] = withinDistance ? core.mergeDistance[k] : kWeldTolerance;
    if (tolerance[k] == 0.0) tolerance[k] = kWeldTolerance;
  }
  m->runVertexCount = m->runEdgeCount = m->runFaceCount = 0;
  show("Remove Duplicate Vertices");
  bool noneMerged = false;
  // Edges and faces a reader left distinct, numbered by the free edges'
  // pass, which found every vertex an end of an edge: when no vertex
  // merges, each vertex's mark ends as its own index, which the merge may
  // leave at once.
  const bool mayTell = w.edgesDistinct && w.facesDistinct && compact && m->pfFaces && !core.errorCount &&
                       w.splitUsed && w.splitUsed->cornersApart && w.splitUsed->edgesNumbered &&
                       w.splitUsed->verticesUsed;
  bool ownMarks = mayTell;
  if (core.removeDuplicateVerticesOnMerge) {
    uint64_t wanted = 0;
    if (!Weld_Merge_Vertices(core, tolerance, &wanted, &w.allPresent, &noneMerged, &ownMarks)) {
      w.Range_Edge_Marks();
      ++core.errorCount;
      core.Display_OutOfMemory_Msg64("Sort Points", wanted);
      return;
    }
  } else {
    const auto V = w.Vs();
    for (int i = 0; i < m->pfVertexCount; ++i)
      if (tag_FVECTOR* v = V(i))
        v->work = -1;
      else
        w.allPresent = false;
    noneMerged = true;
    ownMarks = false;
  }
  m->runVertexCount = m->pfVertexCount;

  // Nothing to renumber when no vertex merged into another.
  bool merged = false;
  if (!noneMerged) {
    const auto V = w.Vs();
    for (int i = 0; i < m->pfVertexCount && !merged; ++i)
      if (tag_FVECTOR* v = V(i)) merged = v->work != -1;
  }
  // A weld that ends before its compaction leaves the marks as they would
  // be had they held the heads.
  struct Spill {
    const Weld& w;
    ~Spill() {
      if (!w.verticesMarked) w.Spill_Heads();
    }
  } spill{w};
  // With `compacted`, the weld ended in the compaction.
  auto report = [&](bool compacted) {
    const bool settled = compacted && !core.errorCount && w.keptEdges > 0 && (!m->pfFaces || m->runFaceCount > 0);
    // What was kept is distinct: a weld of it as it is keeps it all.
    const bool edgesWord = settled && w.keptEdgesSummed;
    const bool facesWord = settled && m->pfFaces && w.keptFacesSummed && !(w.Seen() & Weld::kSawQuadMate);
    if (edgesWord) Weld_Remember_Distinct_Edges(m->pfEdges, m->pfEdgeCount, m->pfVertexCount, w.keptEdgeSum);
    if (facesWord) Weld_Remember_Distinct_Faces(m->pfFaces, m->pfFaceCount, w.keptFaceSum);
    if (gaveWord) *gaveWord = edgesWord && facesWord;
    if (!sound) return;
    *sound = settled;
    *saw = w.Seen();
  };
  // The edges' and faces' corners move to the merged vertices within the
  // passes that count their uses.
  show("Remove Duplicate Edges");
  if (!merged && w.allPresent && w.edgesDistinct && w.facesDistinct && compact && m->pfFaces && !core.errorCount) {
    // Edges and faces a reader left distinct and no vertex merged: every
    // edge stays, the faces' pass keeps every face at once, and what is
    // left is the walks that number them and find the vertices in use,
    // whose marks are all -1.
    m->runEdgeCount = m->pfEdgeCount;
    w.edgesAsRead = true;
    show("Remove Duplicate Polygons");
    if (w.splitUsed && w.splitUsed->cornersApart) {
      // The free edges' pass numbered every face as this walk would and saw
      // what they have.
      m->runFaceCount = m->pfFaceCount;
      w.saw = w.splitUsed->saw;
      w.keptFaceSum = w.splitUsed->faceSum;
      w.keptFacesSummed = w.splitUsed->facesSummed;
    } else {
      m->runFaceCount = w.Number_Kept_Faces();
    }
    if (ownMarks) {
      // Every face and edge stays and is numbered, and every vertex is in
      // use with its own index: what the compaction would leave.
      w.keptEdges = m->pfEdgeCount;
      w.keptEdgeSum = w.toldEdgeSum;
      w.keptEdgesSummed = true;
      w.verticesMarked = true;
    } else {
      w.Compact(true, m->runFaceCount, true, true);
    }
    report(true);
    return;
  }
  m->runEdgeCount = w.Edge_Duplicates(merged);
  if (core.errorCount) {
    w.Range_Edge_Marks();
    if (merged) w.Map_Face_Corners();
    return;
  }
  w.edgesAsRead = m->runEdgeCount == m->pfEdgeCount;

  bool facesNumbered = false;
  if (m->pfFaces) {
    show("Remove Duplicate Polygons");
    m->runFaceCount = w.Triangle_Duplicates(merged, compact != 0);
    if (w.tailLeft) {
      // Nothing to compare as quads, and nothing has failed.
      m->runFaceCount = w.keptNumbered >= 0 ? w.keptNumbered : w.Number_Kept_Faces();
      // Heads kept apart leave the marks as the merge left them.
      w.Compact(true, m->runFaceCount, w.tailAtOnce || (w.headsApart && !merged));
      report(true);
      return;
    }
    if (core.removeDuplicateFacesOnMerge) w.Quad_Duplicates();
    facesNumbered = compact && !core.errorCount;
    m->runFaceCount = w.Edge_Consistency(facesNumbered);
  }

  if (compact && !core.errorCount) {
    w.Compact(facesNumbered, m->runFaceCount, w.headsApart && !merged);
    report(true);
  }
}

}  // namespace

void TGeometryPart::Check_PF_Duplicates(int compact, int withinDistance, const char* layerName) {
  Weld_Work(core, compact, withinDistance, layerName, nullptr, nullptr, nullptr, nullptr);
}
