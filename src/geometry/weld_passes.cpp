// The weld's passes over the work data (see weld_work.h): the range checks
// before the vertex merge, the edges' and faces' duplicates, the check that
// kept faces keep their edges, and the compaction.
#include <algorithm>
#include <new>
#include <vector>

#include "app/vexabase.h"
#include "geometry/free_edges.h"
#include "geometry/geometry_part.h"
#include "geometry/weld_vertices.h"
#include "geometry/weld_work.h"
#include "model/paged_at.h"
#include "model/storage_part.h"

namespace vexa_weld {

bool Weld::Range_Checks(const Split_Sound* split) {
  int goodEdges = 0;
  auto E = Es();
  // The reader's word is taken once, and only for edges with its sum.
  const Distinct_Edges told = Take_Told_Edges(m->pfEdges);
  const Distinct_Faces toldFaces = Take_Told_Faces(m->pfFaces);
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
  int quadMates = 0;
  if (!Count_Face_Uses(mapCorners, lean, &quadMates)) {
    Map_Face_Corners_And_Edges(mapCorners);
    return 0;
  }
  Heads_Apart();
  // With nothing to compare as quads and every edge kept, the last walk's
  // numbering is made as each face is met, the lists chained through a
  // plain array instead of the faces' marks, when memory allows.
  std::vector<int32_t> links;
  if (tailLater && quadMates < 2 && edgesAsRead) try {
      links.resize(size_t(m->pfFaceCount));
    } catch (const std::bad_alloc&) {
      links.clear();
    }
  if (!links.empty()) return Keep_Faces_Numbered(mapCorners, lean, links);
  const int faces = Keep_Faces(mapCorners, lean);
  if (tailLater && quadMates < 2) {
    tailLeft = true;
    return faces;
  }
  // Kept triangles are the ones not cleared: three different corners.
  const auto F = Fs();
  for (int i = 0; i < m->pfFaceCount; ++i)
    if (tag_CONNECT* f = F(i)) f->work = f->verts[0] != f->verts[1] ? 1 : -1;
  return faces;
}

bool Weld::Count_Face_Uses(bool mapCorners, bool lean, int* quadMates) const {
  const auto V = Vs();
  const auto E = Es();
  const auto F = Fs();
  if (lean && !usesFromEdges) {
    if (!Clear_Uses()) return false;
    for (int i = 0; i < m->pfEdgeCount; ++i)
      if (tag_EDGE* e = E(i); e && e->startVertex != e->endVertex && InRange(e->startVertex) && InRange(e->endVertex))
        ++uses[size_t(e->startVertex)], ++uses[size_t(e->endVertex)];
  } else if (!lean && !Clear_Uses()) {
    return false;
  }
  // Every representative's mark is -1 again after the edges: the merge
  // marks still map the corners here, in the pass that counts uses.
  // Removing faces only clears quad mates, so fewer than two faces with a
  // mate now means no quad to compare later.
  int mates = lean ? quadMatesSeen : 0;
  for (int i = 0; !lean && i < m->pfFaceCount; ++i)
    if (tag_CONNECT* f = F(i)) {
      mates += f->quadMate != 0 ? 1 : 0;
      Map_Met_Face(V, E, f, mapCorners);
      int c[3];
      Turned(f, c);
      if (Valid(c))
        for (int k : c) ++uses[size_t(k)];
    }
  *quadMates = mates;
  return true;
}

int Weld::Keep_Faces_Numbered(bool mapCorners, bool lean, std::vector<int32_t>& links) const {
  const auto V = Vs();
  const auto E = Es();
  const auto F = Fs();
  int faces = 0, kept = 0;
  keptFaceSum = 0;
  keptFacesSummed = true;
  for (int i = 0; i < m->pfFaceCount; ++i) {
    tag_CONNECT* f = F(i);
    if (!f) {
      keptFacesSummed = false;
      continue;
    }
    const int key = Met_Face_Key(V, E, F, f, mapCorners, lean, [&](int k, const tag_CONNECT*) { return links[size_t(k)]; });
    if (key < 0) {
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

int Weld::Keep_Faces(bool mapCorners, bool lean) const {
  const auto V = Vs();
  const auto E = Es();
  const auto F = Fs();
  int faces = 0;
  for (int i = 0; i < m->pfFaceCount; ++i) {
    tag_CONNECT* f = F(i);
    if (!f) continue;
    const int key = Met_Face_Key(V, E, F, f, mapCorners, lean, [](int, const tag_CONNECT* x) { return x->work; });
    if (key < 0) {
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

}  // namespace vexa_weld
