// The weld of the work data, in three files: duplicates.cpp welds chunks
// and keeps the words readers and welds give of what they left distinct,
// weld_passes.cpp holds the passes over the work data (range checks, edge
// and face duplicates, the compaction), weld_work.cpp runs them in turn.
//
// Edge and polygon duplicates are found through lists kept at one of their
// corners, the one that fewest of them use: the centre of a fan of n
// triangles would otherwise hold a list of n, searched n times. The lists
// take no memory of their own: between the vertex merge and the compaction
// the vertices' marks are free, so they hold the list heads, and a kept
// edge or triangle links to the next one of its list through its own mark
// until a pass over the array gives it its final mark.
#pragma once

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "app/vexabase.h"
#include "geometry/weld_vertices.h"
#include "model/paged_at.h"
#include "model/polygon_turn.h"

namespace vexa_weld {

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

// The words waiting for the weld of `array`, taken out of their lists (the
// reader's word is taken once); one with a null array when there is none.
Distinct_Edges Take_Told_Edges(const tag_EDGES* array);
Distinct_Faces Take_Told_Faces(const tag_CONNECTS* array);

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
  // Its steps: how many faces use each vertex (false when memory ran out),
  // with the faces' corners moved on the way unless `lean`, and how many
  // have a quad mate; the faces kept, chained through their marks or, as
  // Number_Kept_Faces numbers them, through `links`.
  bool Count_Face_Uses(bool mapCorners, bool lean, int* quadMates) const;
  int Keep_Faces(bool mapCorners, bool lean) const;
  int Keep_Faces_Numbered(bool mapCorners, bool lean, std::vector<int32_t>& links) const;
  // The corners from the lowest on, in the face's own turn: a face and its
  // back face (the same corners the other way round) differ.
  static void Turned(const tag_CONNECT* f, int c[3]) { Turn_To_Least(f->verts[0], f->verts[1], f->verts[2], c); }
  bool Valid(const int c[3]) const {
    return c[0] != c[1] && c[1] != c[2] && c[0] != c[2] && InRange(c[0]) && InRange(c[1]) && InRange(c[2]);
  }
  // A face met by the triangles' pass, its corners (with `mapCorners`) and
  // edges moved to the kept ones; its edges stay when they are as read.
  template <class VView, class EView>
  void Map_Met_Face(const VView& V, const EView& E, tag_CONNECT* f, bool mapCorners) const {
    if (!edgesAsRead)
      Map_Face(V, E, f, mapCorners);
    else if (mapCorners)
      for (auto& c : f->verts) Map_Vertex(V, c);
  }
  // Whether a face kept before has corners c in the same turn: the faces
  // kept at corner `key`, each one's next in the chain as `next` tells.
  template <class VView, class FView, class Next>
  bool Kept_Before(const VView& V, const FView& F, const int c[3], int key, Next next) const {
    for (int k = Head(V, key); k >= 0;) {
      const tag_CONNECT* x = F(k);
      int d[3];
      Turned(x, d);
      if (d[0] == c[0] && d[1] == c[1] && d[2] == c[2]) return true;
      k = next(k, x);
    }
    return false;
  }
  // The list key of a face met by the pass that keeps faces (its corners
  // moved first with `lean`, when the pass that counted uses did not move
  // them); -1 when it is degenerate or repeats a face kept before.
  template <class VView, class EView, class FView, class Next>
  int Met_Face_Key(const VView& V, const EView& E, const FView& F, tag_CONNECT* f, bool mapCorners, bool lean,
                   Next next) const {
    if (lean) Map_Met_Face(V, E, f, mapCorners);
    int c[3];
    Turned(f, c);
    if (!Valid(c)) return -1;
    const int key = Key_Corner(c);
    return Kept_Before(V, F, c, key, next) ? -1 : key;
  }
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

// The weld of the work data. `sound`, when given, is set when the weld
// compacted what it kept as Check_Range_Edges_Faces leaves a chunk (edges
// joining two vertices in range, faces of three such edges, each element's
// mark its index) and `saw` to what its last walk of the kept faces saw.
// `gaveWord`, when given, tells whether it left its word on the edges and
// faces it kept.
void Weld_Work(TVexaBase& core, int compact, int withinDistance, const char* layerName, const Split_Sound* split,
               bool* sound, unsigned* saw, bool* gaveWord);

}  // namespace vexa_weld
