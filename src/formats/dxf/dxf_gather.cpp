// Entities merged into a chunk of the main list are gathered in growing
// blocks while the entities are read, instead of one partial mesh with three
// small arrays each, and put behind the chunk's own elements in one pass when
// the partner search ends. The result is the one the partial-mesh list gives:
// the chunk's own elements, then the pieces newest first, every index shifted
// to its new place. Elements that carry nothing but their position or
// their links (nearly all that the builders make) are kept in a quarter of
// their room while they wait.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "formats/dxf/dxf_internal.h"
#include "formats/dxf/rwdxf.h"
#include "model/memory.h"
#include "model/paged_at.h"
#include "model/spare_pages.h"
#include "model/storage_part.h"

namespace {

// Elements in a list of blocks that double in size up to 8 MB (large enough
// for huge pages). A piece never straddles two blocks, so the pieces can be
// taken back from the end, and each block freed as soon as it is empty.
template <class E>
struct Segments {
  struct Segment {
    E* data;
    int64_t count, capacity;
    // Pages a step ahead in one call rather than a fault each; the step
    // bounds what a block's unused end holds.
    Model_Pages_Ahead pages;
  };
  std::vector<Segment> list;

  ~Segments() {
    for (Segment& s : list) Model_Free(s.data);
  }
  // Room for n elements at the end, or null when the memory cannot be had.
  E* Append(int64_t n) {
    if (n <= 0) return nullptr;
    if (list.empty() || list.back().count + n > list.back().capacity) {
      constexpr int64_t kLargest = ((int64_t(8) << 20) + int64_t(sizeof(E)) - 1) / int64_t(sizeof(E));
      int64_t size = list.empty() ? 64 : std::min(2 * list.back().capacity, kLargest);
      if (size < n) size = n;
      if (Model_InjectFailure()) return nullptr;
      E* data = static_cast<E*>(Model_Calloc_Block(uint64_t(size), sizeof(E)));
      if (!data) return nullptr;
      try {
        list.push_back({data, 0, size, {}});
        list.back().pages.Start(data, uint64_t(size) * sizeof(E), uint64_t(256) << 10);
      } catch (...) {
        Model_Free(data);
        return nullptr;
      }
    }
    Segment& s = list.back();
    E* at = s.data + s.count;
    s.count += n;
    s.pages.Reach(uint64_t(s.count) * sizeof(E));
    return at;
  }
  // The last n elements when they lie in one block, else null.
  const E* Last(int64_t n) const {
    if (n <= 0 || list.empty() || list.back().count < n) return nullptr;
    return list.back().data + list.back().count - n;
  }
  // Takes back the n elements just appended.
  void Drop_Last(int64_t n) {
    if (n <= 0 || list.empty()) return;
    list.back().count -= n;
  }
  // The last n elements, which are the newest piece; the block they emptied
  // is freed once they have been used (at the next call or the end).
  const E* Take_Last(int64_t n) {
    if (n <= 0) return nullptr;
    while (!list.empty() && list.back().count == 0) {
      Model_Free(list.back().data);
      list.pop_back();
    }
    if (list.empty() || list.back().count < n) return nullptr;
    Segment& s = list.back();
    s.count -= n;
    return s.data + s.count;
  }
};

struct PlainVertex {
  double x, y, z;
};
struct PlainEdge {
  int32_t start, end;
};
struct PlainFace {
  int32_t edges[3], verts[3], quadMate, quadPart;
};

PlainVertex Pack(const tag_FVECTOR& e) { return {e.x, e.y, e.z}; }
PlainEdge Pack(const tag_EDGE& e) { return {e.startVertex, e.endVertex}; }
PlainFace Pack(const tag_CONNECT& e) {
  return {{e.edges[0], e.edges[1], e.edges[2]}, {e.verts[0], e.verts[1], e.verts[2]}, e.quadMate, e.quadPart};
}
// Into a zero-filled element, indexes moved by the given offsets.
void Unpack(const PlainVertex& p, tag_FVECTOR& e, int32_t, int32_t, int32_t) { e.x = p.x, e.y = p.y, e.z = p.z; }
void Unpack(const PlainEdge& p, tag_EDGE& e, int32_t v, int32_t, int32_t) {
  e.startVertex = p.start + v, e.endVertex = p.end + v;
}
void Unpack(const PlainFace& p, tag_CONNECT& e, int32_t v, int32_t ed, int32_t f) {
  for (int j = 0; j < 3; ++j) e.edges[j] = p.edges[j] + ed, e.verts[j] = p.verts[j] + v;
  e.quadMate = p.quadMate != 0 ? p.quadMate + f : 0;
  e.quadPart = uint8_t(p.quadPart);
}
// Whether an element holds nothing but what its packed form keeps: every
// other byte zero. Field by field, as a zeroed copy read back whole would
// stall on the stores just made into it.
template <class T>
uint64_t Bits(const T& x) {
  uint64_t b = 0;
  std::memcpy(&b, &x, sizeof x);
  return b;
}
static_assert(sizeof(tag_FVECTOR) == 40 && sizeof(tag_EDGE) == 20 && sizeof(tag_CONNECT) == 64);
static_assert(offsetof(tag_CONNECT, backState) == 53 && offsetof(tag_CONNECT, extrudePart) == 62);
bool Only_Plain(const tag_FVECTOR& e) { return (e.work | e.mark) == 0 && (Bits(e.u) | Bits(e.v)) == 0; }
bool Only_Plain(const tag_EDGE& e) {
  return (e.work | e.surface) == 0 && (e.imagineFlag | e.visible | e.mark | e.seenInView) == 0;
}
bool Only_Plain(const tag_CONNECT& e) {
  const auto* tail = reinterpret_cast<const unsigned char*>(&e) + offsetof(tag_CONNECT, backState);
  return (e.work | e.surface | e.groupKey | e.tag) == 0 && e.owner == nullptr &&
         (tail[0] | tail[1] | tail[2] | tail[3] | tail[4] | tail[5] | tail[6] | tail[7] | tail[8] | tail[9] |
          tail[10]) == 0;
}
// Packs an element; true when the packed form gives it back bit for bit.
template <class E, class Q>
bool Pack_Plain(const E& e, Q* to) {
  *to = Pack(e);
  return Only_Plain(e);
}

template <class A>
typename A::Element* Element_At(A* array, int i) {
  using E = typename A::Element;
  return array->block && i < array->blockCount ? static_cast<E*>(array->block) + i : Paged_Slow_Get(array, i);
}

// Copies n elements of a paged array into `to`.
template <class A, class E>
void Copy_Out(A* array, int n, E* to) {
  if (n <= 0 || !array) return;
  if (array->block && array->blockCount >= n) {
    std::memcpy(static_cast<void*>(to), array->block, size_t(n) * sizeof(E));
    return;
  }
  for (int i = 0; i < n; ++i)
    if (E* e = Paged_Slow_Get(array, i)) std::memcpy(static_cast<void*>(to + i), e, sizeof(E));
}

template <class A, class E>
E* Block_Of(A* array, int n) {
  return array && array->block && array->blockCount >= n ? static_cast<E*>(array->block) : nullptr;
}

}  // namespace

struct TRwdxf::Gathered {
  tag_DXF_DATA* chunk = nullptr;
  // Pieces kept whole, and pieces of plain elements only.
  Segments<tag_FVECTOR> vertices;
  Segments<tag_EDGE> edges;
  Segments<tag_CONNECT> faces;
  Segments<PlainVertex> plainVertices;
  Segments<PlainEdge> plainEdges;
  Segments<PlainFace> plainFaces;
  // The pieces in the order read, as runs of pieces of one size and form.
  // The pieces of a shared run have the same plain edges and faces (the
  // same entity kind, e.g. 3DFACE quads): those are kept once, for the run.
  struct Run {
    int32_t vertices, edges, faces, count;
    bool plain, shared;
  };
  std::vector<Run> pieces;
  int64_t vertexTotal = 0, edgeTotal = 0, faceTotal = 0;
  int64_t triangles = 0, quads = 0;
};

void TRwdxf::Gathered_Delete::operator()(Gathered* g) const { delete g; }


// Takes the work chunk's elements as the newest piece of the partner.
bool TRwdxf::Gather_Piece(PartnerEntry& partner, tag_DXF_DATA* work) {
  TVexaBase& v = *vexa_;
  if (!partner.gathered) {
    try {
      gathered_.emplace_back(new Gathered);
    } catch (...) {
      ++v.errorCount;
      v.Display_OutOfMemory_Msg64("DXF Mesh", sizeof(Gathered));
      return false;
    }
    partner.gathered = gathered_.back().get();
    partner.gathered->chunk = partner.chunk;
  }
  Gathered& g = *partner.gathered;
  const tag_DXF_DATA* to = g.chunk;
  const int64_t nv = work->vertexCount;
  const int64_t ne = work->edges ? work->edgeCount : 0;
  const int64_t nf = work->edges && work->faces ? work->faceCount : 0;
  if (to->vertexCount + g.vertexTotal + nv > INT32_MAX || to->edgeCount + g.edgeTotal + ne > INT32_MAX ||
      to->faceCount + g.faceTotal + nf > INT32_MAX) {
    Dxf_Error(v, "DXF: a layer holds more elements than a chunk can.");
    return false;
  }
  // Room for the piece in one form, filled once the whole piece has room;
  // false (nothing kept) when there is no room or the fill refuses.
  bool noRoom = false;
  auto place = [&](auto& vs, auto& es, auto& fs, bool plain, auto fill) {
    auto* a = vs.Append(nv);
    auto* b = es.Append(ne);
    auto* c = fs.Append(nf);
    bool room = a && (ne == 0 || b) && (nf == 0 || c);
    bool kept = room && fill(a, b, c);
    if (kept) {
      try {
        Gathered::Run* last = g.pieces.empty() ? nullptr : &g.pieces.back();
        if (last && last->vertices == nv && last->edges == ne && last->faces == nf && last->plain == plain &&
            !last->shared && last->count < INT32_MAX)
          ++last->count;
        else
          g.pieces.push_back({int32_t(nv), int32_t(ne), int32_t(nf), 1, plain, false});
      } catch (...) {
        room = kept = false;
      }
    }
    if (!kept) {
      if (a) vs.Drop_Last(nv);
      if (b) es.Drop_Last(ne);
      if (c) fs.Drop_Last(nf);
    }
    noRoom = !room;
    return kept;
  };
  // Whether the piece's edges and faces, packed, equal the last ne and nf
  // plain ones gathered (the first piece of the last run).
  auto samePlain = [&]() {
    const PlainEdge* e = g.plainEdges.Last(ne);
    const PlainFace* f = g.plainFaces.Last(nf);
    if ((ne > 0 && !e) || (nf > 0 && !f)) return false;
    for (int i = 0; i < ne; ++i) {
      PlainEdge p;
      if (!Pack_Plain(*Element_At(work->edges, i), &p) || p.start != e[i].start || p.end != e[i].end) return false;
    }
    for (int i = 0; i < nf; ++i) {
      PlainFace p;
      if (!Pack_Plain(*Element_At(work->faces, i), &p) || std::memcmp(&p, f + i, sizeof p) != 0) return false;
    }
    return true;
  };
  // A plain piece with the edges and faces of the last plain run's first
  // piece keeps only its vertices.
  if (Gathered::Run* last = g.pieces.empty() ? nullptr : &g.pieces.back();
      last && last->plain && (last->shared || last->count == 1) && last->count < INT32_MAX &&
      last->vertices == nv && last->edges == ne && last->faces == nf && nv > 0 &&
      samePlain()) {
    PlainVertex* a = g.plainVertices.Append(nv);
    bool plain = a != nullptr;
    for (int i = 0; plain && i < nv; ++i) plain = Pack_Plain(*Element_At(work->vertexs, i), a + i);
    if (plain) {
      last->shared = true;
      ++last->count;
      g.vertexTotal += nv, g.edgeTotal += ne, g.faceTotal += nf;
      if (nf > 0) g.triangles += work->triangleCount, g.quads += work->quadCount;
      return true;
    }
    if (a) g.plainVertices.Drop_Last(nv);
  }
  // Elements are packed once: a piece with an element the packed form
  // cannot give back is kept whole instead.
  bool kept = place(g.plainVertices, g.plainEdges, g.plainFaces, true, [&](PlainVertex* a, PlainEdge* b, PlainFace* c) {
    for (int i = 0; i < nv; ++i)
      if (!Pack_Plain(*Element_At(work->vertexs, i), a + i)) return false;
    for (int i = 0; i < ne; ++i)
      if (!Pack_Plain(*Element_At(work->edges, i), b + i)) return false;
    for (int i = 0; i < nf; ++i)
      if (!Pack_Plain(*Element_At(work->faces, i), c + i)) return false;
    return true;
  });
  if (!kept && !noRoom)
    kept = place(g.vertices, g.edges, g.faces, false, [&](tag_FVECTOR* a, tag_EDGE* b, tag_CONNECT* c) {
      Copy_Out(work->vertexs, int(nv), a);
      Copy_Out(work->edges, int(ne), b);
      Copy_Out(work->faces, int(nf), c);
      return true;
    });
  if (!kept) {
    ++v.errorCount;
    v.Display_OutOfMemory_Msg64("DXF Mesh", Model_ByteCount(nv, sizeof(tag_FVECTOR)));
    return false;
  }
  g.vertexTotal += nv, g.edgeTotal += ne, g.faceTotal += nf;
  if (nf > 0) g.triangles += work->triangleCount, g.quads += work->quadCount;
  return true;
}

// Puts every gathered piece behind its chunk's own elements and ends the
// partner search.
void TRwdxf::End_Partners() {
  partners_.clear();
  for (auto& g : gathered_) Place_Gathered(*g);
  gathered_.clear();
}

void TRwdxf::Place_Gathered(Gathered& g) {
  TVexaBase& v = *vexa_;
  tag_DXF_DATA* c = g.chunk;
  if (!c || !c->vertexs || g.vertexTotal == 0) return;
  const int V = int(c->vertexCount + g.vertexTotal);
  const int E = g.edgeTotal > 0 ? int(c->edgeCount + g.edgeTotal) : 0;
  const int F = E > 0 && g.faceTotal > 0 ? int((c->faces ? c->faceCount : 0) + g.faceTotal) : 0;
  tag_FVECTORS* nv = v.Storage().Alloc_Vertex_Array(V);
  tag_EDGES* ne = nv && E > 0 ? v.Storage().Alloc_Edge_Array(E) : nullptr;
  tag_CONNECTS* nf = nv && F > 0 ? v.Storage().Alloc_Connect_Array(F) : nullptr;
  tag_FVECTOR* vo = Block_Of<tag_FVECTORS, tag_FVECTOR>(nv, V);
  tag_EDGE* eo = Block_Of<tag_EDGES, tag_EDGE>(ne, E);
  tag_CONNECT* fo = Block_Of<tag_CONNECTS, tag_CONNECT>(nf, F);
  // Fresh arrays are made in one block each; without one nothing is merged,
  // and the read fails rather than losing the gathered pieces unseen.
  if (!vo || (E > 0 && !eo) || (F > 0 && !fo)) {
    if (nv && !vo) {
      ++v.errorCount;
      v.Display_OutOfMemory_Msg64("Vertex Array", Model_ByteCount(V, sizeof(tag_FVECTOR)));
    } else if (ne && !eo) {
      ++v.errorCount;
      v.Display_OutOfMemory_Msg64("Edge Array", Model_ByteCount(E, sizeof(tag_EDGE)));
    } else if (nf && !fo) {
      ++v.errorCount;
      v.Display_OutOfMemory_Msg64("Connect Array", Model_ByteCount(F, sizeof(tag_CONNECT)));
    }
    v.Storage().Free_Vertex_Array(nv);
    v.Storage().Free_Edge_Array(ne);
    v.Storage().Free_Connect_Array(nf);
    return;
  }
  // Every element of the fresh arrays is written below: their pages are
  // had in one call each rather than a fault per page.
  Model_Populate(vo, uint64_t(V) * sizeof(tag_FVECTOR));
  if (E > 0) Model_Populate(eo, uint64_t(E) * sizeof(tag_EDGE));
  if (F > 0) Model_Populate(fo, uint64_t(F) * sizeof(tag_CONNECT));
  // The chunk's own elements keep their places.
  const int ownV = c->vertexCount, ownE = E > 0 ? c->edgeCount : 0, ownF = F > 0 && c->faces ? c->faceCount : 0;
  Copy_Out(c->vertexs, ownV, vo);
  if (E > 0) Copy_Out(c->edges, ownE, eo);
  if (F > 0) Copy_Out(c->faces, ownF, fo);
  // The pieces newest first, taken from the end of the gathered blocks.
  int64_t atV = ownV, atE = ownE, atF = ownF;
  for (size_t k = g.pieces.size(); k-- > 0;) {
    const Gathered::Run run = g.pieces[k];
    const int32_t pv = run.vertices, pe = run.edges, pf = run.faces;
    // A shared run's edges and faces were kept with its first piece, before
    // every vertex of the run.
    const PlainEdge* sharedEdges = nullptr;
    const PlainFace* sharedFaces = nullptr;
    if (run.shared) {
      sharedEdges = g.plainEdges.Take_Last(pe);
      sharedFaces = g.plainFaces.Take_Last(pf);
    }
    for (int32_t r = 0; r < run.count; ++r) {
      const int32_t v0 = int32_t(atV), e0 = int32_t(atE), f0 = int32_t(atF);
      if (run.shared) {
        if (const PlainVertex* from = g.plainVertices.Take_Last(pv))
          for (int32_t i = 0; i < pv; ++i) Unpack(from[i], vo[atV + i], v0, e0, f0);
        if (sharedEdges && E > 0)
          for (int32_t i = 0; i < pe; ++i) Unpack(sharedEdges[i], eo[atE + i], v0, e0, f0);
        if (sharedFaces && F > 0)
          for (int32_t i = 0; i < pf; ++i) Unpack(sharedFaces[i], fo[atF + i], v0, e0, f0);
      } else if (run.plain) {
        if (const PlainVertex* from = g.plainVertices.Take_Last(pv))
          for (int32_t i = 0; i < pv; ++i) Unpack(from[i], vo[atV + i], v0, e0, f0);
        if (const PlainEdge* from = g.plainEdges.Take_Last(pe); from && E > 0)
          for (int32_t i = 0; i < pe; ++i) Unpack(from[i], eo[atE + i], v0, e0, f0);
        if (const PlainFace* from = g.plainFaces.Take_Last(pf); from && F > 0)
          for (int32_t i = 0; i < pf; ++i) Unpack(from[i], fo[atF + i], v0, e0, f0);
      } else {
        if (const tag_FVECTOR* from = g.vertices.Take_Last(pv))
          std::memcpy(static_cast<void*>(vo + atV), from, size_t(pv) * sizeof(tag_FVECTOR));
        if (const tag_EDGE* from = g.edges.Take_Last(pe); from && E > 0)
          for (int32_t i = 0; i < pe; ++i) {
            tag_EDGE& e = eo[atE + i];
            e = from[i];
            e.startVertex += v0;
            e.endVertex += v0;
          }
        if (const tag_CONNECT* from = g.faces.Take_Last(pf); from && F > 0)
          for (int32_t i = 0; i < pf; ++i) {
            tag_CONNECT& f = fo[atF + i];
            std::memcpy(static_cast<void*>(&f), from + i, sizeof f);
            for (int j = 0; j < 3; ++j) {
              f.edges[j] += e0;
              f.verts[j] += v0;
            }
            if (f.quadMate != 0) f.quadMate += f0;
          }
      }
      atV += pv, atE += pe, atF += pf;
    }
  }
  v.Storage().Free_Vertexs(c);
  c->vertexs = nv;
  c->vertexCount = c->vertexSize = V;
  if (E > 0) {
    v.Storage().Free_Edges(c);
    c->edges = ne;
    c->edgeCount = c->edgeSize = E;
  }
  if (F > 0) {
    const int64_t T = (c->faces ? c->triangleCount : 0) + g.triangles, Q = (c->faces ? c->quadCount : 0) + g.quads;
    v.Storage().Free_Connects(c);
    c->faces = nf;
    c->faceCount = c->faceSize = F;
    c->triangleCount = int(T);
    c->quadCount = int(Q);
  }
}
