// The weld as it was first written (sort records reached through a pointer
// array, merge sort with a comparison call per step, lists of heap entries),
// kept as the yardstick the current weld must match result for result.
#include "geometry/weld_reference.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "app/vexabase.h"
#include "geometry/geometry_part.h"
#include "meshops/tool_settings.h"
#include "model/msort.h"
#include "model/paged.h"
#include "model/storage_part.h"

namespace {

// Merge distance for each axis. Compare has no parameter for it, so it must be set before the sort
// starts, and two welds must not run at the same time.
double gRefTolerance[3] = {1.0e-8, 1.0e-8, 1.0e-8};

// Ties a vertex to its index in pfVertices, which its place in the sorted order no longer tells.
// `vertex` can be null when the lookup finds nothing.
struct SortRecord {
  int32_t index;
  tag_FVECTOR* vertex;
};

// Lists of small entries, one list per vertex, chained through indexes.
struct KeyLists {
  // `element` is the edge or face stored, `key` the rest of its corners after the one that selects
  // the list, and `next` the following entry or -1. An edge between vertices 3 and 7 sits in list
  // 3 with the key {7, 0, 0}.
  struct Entry {
    int32_t element;
    int32_t key[3];
    int32_t next;
  };
  std::vector<int32_t> head;
  std::vector<Entry> entries;

  bool Init(int vertexCount) {
    try {
      head.assign(size_t(vertexCount), -1);
      entries.clear();
    } catch (const std::bad_alloc&) {
      return false;
    }
    return true;
  }
  // Empties the lists but keeps one head per vertex, so the same object serves edges, then faces,
  // then quads.
  void Clear() {
    std::fill(head.begin(), head.end(), -1);
    entries.clear();
  }
  // Element of the first entry of list `at` with these keys, or -1.
  int Find(int at, int k0, int k1, int k2) const {
    for (int e = head[size_t(at)]; e >= 0; e = entries[size_t(e)].next) {
      const Entry& x = entries[size_t(e)];
      if (x.key[0] == k0 && x.key[1] == k1 && x.key[2] == k2) return x.element;
    }
    return -1;
  }
  bool Add(int at, int element, int k0, int k1, int k2) {
    try {
      // The new entry points at the old head and becomes the head only after the push has
      // succeeded, so running out of memory leaves the list as it was.
      entries.push_back({element, {k0, k1, k2}, head[size_t(at)]});
    } catch (const std::bad_alloc&) {
      return false;
    }
    head[size_t(at)] = int32_t(entries.size() - 1);
    return true;
  }
};

int Compare(const void* a, const void* b) {
  auto* ra = static_cast<const SortRecord*>(a);
  auto* rb = static_cast<const SortRecord*>(b);
  if (!ra || !rb || !ra->vertex || !rb->vertex) return 0;
  const tag_FVECTOR& A = *ra->vertex;
  const tag_FVECTOR& B = *rb->vertex;
  // Written as a negated <= so that a NaN difference counts as unequal on this axis instead of
  // falling through to the next one. Only axes that agree within tolerance pass the decision on.
  if (!(std::abs(A.x - B.x) <= gRefTolerance[0])) return A.x < B.x ? -1 : 1;
  if (!(std::abs(A.y - B.y) <= gRefTolerance[1])) return A.y < B.y ? -1 : 1;
  if (std::abs(A.z - B.z) <= gRefTolerance[2]) return 0;
  return A.z < B.z ? -1 : 1;
}

}  // namespace

void Reference_Remove_Duplicates(TVexaBase& core, tag_DXF_DATA* chunk, int withinDistance, int dropFreeEdges) {
  if (!chunk || chunk->vertexCount == 0 || chunk->edgeCount == 0) return;
  tag_OBJECT_DATA* m = core.currentModel;
  core.Storage().Clear_PF_Data();
  if (chunk->undoVertexs) core.Storage().Free_UndoVertexs(chunk);
  core.Geometry().Lend_Chunk_To_pfData(chunk);
  if (dropFreeEdges && m->pfFaces) core.Geometry().pfData_To_No_3D("NO_KEEP_3D");
  Reference_Check_PF_Duplicates(core, 1, withinDistance);
  core.Geometry().Return_pfData_To_Chunk(chunk);
  // If an array did not come back, its size and count are cleared as well, so that no later loop
  // runs over a null array.
  if (!chunk->vertexs) chunk->vertexSize = chunk->vertexCount = 0;
  if (!chunk->edges) chunk->edgeSize = chunk->edgeCount = 0;
  if (!chunk->faces) chunk->faceSize = chunk->faceCount = 0;
}

// The `work` fields carry the state between the steps, and their meaning changes. In the opening
// clean-up they hold the new index, or -1 for a dropped element. During the weld -1 means kept for
// vertices and edges, and another value names the replacement, while a kept face has 1 and a
// dropped one -1. Compaction turns them into new indexes again. A step moved out of order would
// read the wrong meaning.
void Reference_Check_PF_Duplicates(TVexaBase& core, int compact, int withinDistance) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->pfVertexCount || !m->pfEdgeCount || !m->pfVertices || !m->pfEdges) return;

  // These lookups return null outside the current range. They read the counts from the model at
  // each call, so they stay right after the arrays shrink.
  auto V = [&](int i) { return i >= 0 && i < m->pfVertexCount ? Get_Vertex(m->pfVertices, i) : nullptr; };
  auto E = [&](int i) { return i >= 0 && i < m->pfEdgeCount ? Get_Edge(m->pfEdges, i) : nullptr; };
  auto F = [&](int i) { return i >= 0 && i < m->pfFaceCount ? Get_Connect(m->pfFaces, i) : nullptr; };
  auto inRange = [&](int v) { return v >= 0 && v < m->pfVertexCount; };

  core.errorCount = 0;
  core.viewAbort = 0;

  // Edges that do not join two different existing vertices go first.
  int goodEdges = 0;
  // Good edges are numbered in order: (0,1), (2,2), (1,3) get 0, -1, 1.
  for (int i = 0; i < m->pfEdgeCount; ++i)
    if (tag_EDGE* e = E(i))
      e->work = e->startVertex != e->endVertex && inRange(e->startVertex) && inRange(e->endVertex) ? goodEdges++ : -1;
  if (goodEdges == 0) {
    core.Storage().Free_PF_Edges();
  } else if (goodEdges < m->pfEdgeCount) {
    // Faces are renumbered before the shrink, because the new numbers are stored in the old edge
    // records.
    for (int i = 0; i < m->pfFaceCount; ++i) {
      tag_CONNECT* f = F(i);
      if (!f) continue;
      for (int k = 0; k < 3; ++k) {
        tag_EDGE* e = E(f->edges[k]);
        if (!e || e->work < 0) {
          // Three equal edge indexes make the face fail the test for distinct edges further down,
          // which removes it.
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
    return;
  }

  if (m->pfFaces && m->pfFaceCount) {
    int goodFaces = 0;
    for (int i = 0; i < m->pfFaceCount; ++i) {
      tag_CONNECT* f = F(i);
      if (!f) continue;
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
    if (goodFaces == 0) {
      core.Storage().Free_PF_Connects();
    } else if (goodFaces < m->pfFaceCount) {
      core.Geometry().CheckQuads_Before_Old_To_New(m->pfFaces, m->pfFaceCount);
      core.Geometry().Shrink_pfData_Connects(goodFaces);
    }
  }

  for (int k = 0; k < 3; ++k) {
    gRefTolerance[k] = withinDistance ? core.mergeDistance[k] : 1.0e-8;
    // A merge distance of exactly 0 falls back to 1e-8 on that axis alone.
    if (gRefTolerance[k] == 0.0) gRefTolerance[k] = 1.0e-8;
  }

  const int nv = m->pfVertexCount;
  std::vector<SortRecord> records;
  std::vector<void*> order;
  KeyLists lists;
  try {
    records.resize(size_t(nv));
    order.resize(size_t(nv));
  } catch (const std::bad_alloc&) {
    ++core.errorCount;
    core.Display_OutOfMemory_Msg64("Sort Points", uint64_t(nv) * (sizeof(SortRecord) + sizeof(void*)));
    return;
  }
  for (int i = 0; i < nv; ++i) {
    tag_FVECTOR* v = V(i);
    records[size_t(i)] = {i, v};
    // The order points into `records`, so that vector must not be resized from here on.
    order[size_t(i)] = &records[size_t(i)];
    if (v) v->work = -1;
  }
  m->runVertexCount = m->runEdgeCount = m->runFaceCount = 0;
  Merge_Sort(order.data(), size_t(nv), [](const void* x, const void* y) { return Compare(x, y); });

  // With the option off, each vertex keeps -1 and the mapping below changes nothing, but repeated
  // edges and faces are still looked for.
  if (core.set.tools.removeDuplicateVerticesOnMerge) {
    auto rec = [&](int i) { return static_cast<SortRecord*>(order[size_t(i)]); };
    int H = 0;
    while (H < nv - 1) {
      SortRecord* rep = rec(H);
      if (!rep->vertex || rep->vertex->work != -1) {
        ++H;
        continue;
      }
      int i = H + 1;
      for (; i < nv; ++i) {
        tag_FVECTOR* v = rec(i)->vertex;
        if (!v || v->work != -1) continue;
        // Distance is measured from the group's first vertex, not from the previous one, so a
        // group cannot creep along a row of points. With tolerance 1 and x at 0, 0.8 and 1.6, the
        // second joins the first and the third starts a new group.
        bool within = std::abs(v->x - rep->vertex->x) <= gRefTolerance[0] &&
                      std::abs(v->y - rep->vertex->y) <= gRefTolerance[1] &&
                      std::abs(v->z - rep->vertex->z) <= gRefTolerance[2];
        if (!within) break;
        v->work = rep->index;
      }
      H = i;
    }
  }
  m->runVertexCount = nv;

  // One lookup is enough: a representative is never merged into another vertex, so there are no
  // chains to follow.
  auto mapVertex = [&](int32_t& index) {
    if (tag_FVECTOR* v = V(index); v && v->work != -1) index = v->work;
  };
  for (int i = 0; i < m->pfEdgeCount; ++i)
    if (tag_EDGE* e = E(i)) {
      mapVertex(e->startVertex);
      mapVertex(e->endVertex);
    }
  for (int i = 0; i < m->pfFaceCount; ++i)
    if (tag_CONNECT* f = F(i))
      for (auto& c : f->verts) mapVertex(c);

  if (!lists.Init(nv)) {
    ++core.errorCount;
    core.Display_OutOfMemory_Msg64("Duplicate Lists", uint64_t(nv) * sizeof(int32_t));
    return;
  }
  int keptEdges = 0;
  for (int i = 0; i < m->pfEdgeCount; ++i) {
    tag_EDGE* e = E(i);
    if (!e) continue;
    // Ordering the ends makes (7,3) and (3,7) the same edge.
    int a = std::min(e->startVertex, e->endVertex), b = std::max(e->startVertex, e->endVertex);
    if (a == b || !inRange(a) || !inRange(b)) {
      e->startVertex = e->endVertex = 0;
      // An edge whose ends were merged together names itself as replacement. Any value but -1
      // marks it as dropped, so faces using it fail the later check.
      e->work = i;
    } else if (int first = lists.Find(a, b, 0, 0); first >= 0) {
      e->startVertex = e->endVertex = 0;
      e->work = first;
    } else if (lists.Add(a, i, b, 0, 0)) {
      e->work = -1;
      ++keptEdges;
    } else {
      // A nonzero errorCount also blocks the compaction at the end.
      ++core.errorCount;
    }
  }
  m->runEdgeCount = keptEdges;
  lists.Clear();

  if (m->pfFaces) {
    for (int i = 0; i < m->pfFaceCount; ++i)
      if (tag_CONNECT* f = F(i))
        for (auto& ei : f->edges)
          if (tag_EDGE* e = E(ei); e && e->work != -1) ei = e->work;

    int faces = 0;
    for (int i = 0; i < m->pfFaceCount; ++i) {
      tag_CONNECT* f = F(i);
      if (!f) continue;
      // The corners from the lowest on, in the face's turn: a back face differs.
      int c[3] = {f->verts[0], f->verts[1], f->verts[2]};
      // Corners (5,2,9) become (2,9,5), while the same triangle turned over, (9,2,5), becomes
      // (2,5,9) and is kept as a different face.
      std::rotate(c, std::min_element(c, c + 3), c + 3);
      if (c[0] != c[1] && c[1] != c[2] && c[0] != c[2] && inRange(c[0]) && inRange(c[1]) && inRange(c[2])) {
        if (lists.Find(c[0], c[1], c[2], 0) >= 0) {
          core.Geometry().Mark_As_Bad_Face(f, m->pfFaces, m->pfFaceCount);
          f->work = -1;
        } else if (lists.Add(c[0], i, c[1], c[2], 0)) {
          f->work = 1;
          ++faces;
        } else {
          ++core.errorCount;
        }
      } else {
        core.Geometry().Mark_As_Bad_Face(f, m->pfFaces, m->pfFaceCount);
        f->work = -1;
      }
    }
    m->runFaceCount = faces;

    // Two quads with the same outline but cut along different diagonals share no triangle, so the
    // test above misses them. Comparing all four corners finds them.
    if (core.set.tools.removeDuplicateFacesOnMerge) {
      auto isQuad = [&](tag_CONNECT* f) {
        // quadMate counts from 1, hence the upper limit of pfFaceCount and the - 1 where the mate
        // is fetched.
        return f && f->work == 1 && f->quadPart == 1 && f->quadMate >= 1 && f->quadMate <= m->pfFaceCount;
      };
      int quads = 0;
      for (int i = 0; i < m->pfFaceCount; ++i) quads += isQuad(F(i)) ? 1 : 0;
      if (quads >= 2) {
        lists.Clear();
        for (int i = 0; i < m->pfFaceCount; ++i) {
          tag_CONNECT* K = F(i);
          if (!isQuad(K)) continue;
          tag_CONNECT* Pf = F(K->quadMate - 1);
          if (!Pf) continue;
          // Two corners from each half give the outline: (0,1,2) and (2,3,0) yield 0, 1, 2, 3.
          int c[4] = {K->verts[0], K->verts[1], Pf->verts[0], Pf->verts[1]};
          int o[4] = {c[0], c[1], c[2], c[3]};
          std::sort(o, o + 4);
          // Since `o` is sorted, comparing neighbours finds any repeat, and checking the lowest
          // and highest covers the range of all four.
          bool ok = o[0] != o[1] && o[1] != o[2] && o[2] != o[3] && inRange(o[0]) && inRange(o[3]);
          std::rotate(c, std::min_element(c, c + 4), c + 4);
          // Halves that do not make four distinct corners are no quad to compare:
          // keep both triangles rather than lose them.
          if (!ok) continue;
          if (lists.Find(c[0], c[1], c[2], c[3]) < 0) {
            if (!lists.Add(c[0], i, c[1], c[2], c[3])) ++core.errorCount;
            continue;
          }
          Pf->work = K->work = -1;
          core.Geometry().Mark_As_Bad_Face(Pf, m->pfFaces, m->pfFaceCount);
          core.Geometry().Mark_As_Bad_Face(K, m->pfFaces, m->pfFaceCount);
        }
      }
    }

    // Faces are counted afresh, since quads may have gone and a face can have lost an edge to the
    // weld.
    faces = 0;
    for (int i = 0; i < m->pfFaceCount; ++i) {
      tag_CONNECT* f = F(i);
      if (!f || f->work != 1) continue;
      tag_EDGE* e[3] = {E(f->edges[0]), E(f->edges[1]), E(f->edges[2])};
      bool ok = f->edges[0] != f->edges[1] && f->edges[1] != f->edges[2] && f->edges[0] != f->edges[2];
      for (auto* x : e) ok = ok && x && x->work == -1 && x->startVertex != x->endVertex;
      if (ok) {
        ++faces;
      } else {
        core.Geometry().Mark_As_Bad_Face(f, m->pfFaces, m->pfFaceCount);
        f->work = -1;
      }
    }
    m->runFaceCount = faces;
  }

  if (compact && !core.errorCount) {
    if (m->pfFaces) {
      int kept = 0;
      for (int i = 0; i < m->pfFaceCount; ++i)
        if (tag_CONNECT* f = F(i)) f->work = f->work >= 0 ? kept++ : -1;
      if (kept > 0 && kept < m->pfFaceCount) {
        core.Geometry().CheckQuads_Before_Old_To_New(m->pfFaces, m->pfFaceCount);
        core.Geometry().Shrink_pfData_Connects(kept);
      }
    }
    if (!core.errorCount && m->pfEdges) {
      int kept = 0;
      // Here the meaning of `work` flips: -1, which stood for kept, becomes the new index, and
      // dropped edges now get -1.
      for (int i = 0; i < m->pfEdgeCount; ++i)
        if (tag_EDGE* e = E(i)) e->work = e->work == -1 ? kept++ : -1;
      if (kept > 0 && kept < m->pfEdgeCount) {
        for (int i = 0; i < m->pfFaceCount; ++i)
          if (tag_CONNECT* f = F(i))
            for (auto& ei : f->edges) {
              tag_EDGE* e = E(ei);
              ei = e && e->work >= 0 ? e->work : 0;
            }
        core.Geometry().Shrink_pfData_Edges(kept);
      }
    }
    if (!core.errorCount && m->pfVertices) {
      for (int i = 0; i < m->pfVertexCount; ++i)
        if (tag_FVECTOR* v = V(i)) v->work = -1;
      // Only edges keep a vertex alive. Dropped edges have 0 at both ends, so they are removed
      // first; otherwise they would mark vertex 0 as used.
      for (int i = 0; i < m->pfEdgeCount; ++i)
        if (tag_EDGE* e = E(i)) {
          if (tag_FVECTOR* v = V(e->startVertex)) v->work = 1;
          if (tag_FVECTOR* v = V(e->endVertex)) v->work = 1;
        }
      int kept = 0;
      // Marks 1, -1, 1 become 0, -1, 1. Each vertex is visited once, so a new index of 1 is not
      // mistaken for a mark.
      for (int i = 0; i < m->pfVertexCount; ++i)
        if (tag_FVECTOR* v = V(i); v && v->work == 1) v->work = kept++;
      if (kept > 0 && kept < m->pfVertexCount) {
        auto renumber = [&](int32_t& index) {
          tag_FVECTOR* v = V(index);
          index = v && v->work >= 0 ? v->work : 0;
        };
        // Edges and faces take their new numbers while the old vertex array, which holds them, is
        // still in place.
        for (int i = 0; i < m->pfEdgeCount; ++i)
          if (tag_EDGE* e = E(i)) {
            renumber(e->startVertex);
            renumber(e->endVertex);
          }
        for (int i = 0; i < m->pfFaceCount; ++i)
          if (tag_CONNECT* f = F(i))
            for (auto& c : f->verts) renumber(c);
        core.Geometry().Shrink_pfData_Vertexs(kept);
      }
    }
  }
}
