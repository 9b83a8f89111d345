// Vertices moved in the vertex editor's lists: the faces that use them are
// rewritten in place in their lists' arrays, and only the lists that hold
// their edges and points are compiled again. A million-face layer would
// otherwise be built afresh for every step of a drag.
#include <GL/gl.h>

#include <algorithm>

#include "app/vexabase.h"
#include "geometry/flat_normal.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "render/render_util.h"
#include "render/vexaogl.h"

namespace {
using TPlaces = TVexaOGL::TEditPlaces;

// Kinds count from 1, so kind 1 is the chain at index 0 of the layer's displayLists.
tag_OGL_DISPLAY_LIST* Chain_Of(tag_DXF_LAYER* layer, int kind) { return &layer->displayLists[kind - 1]; }

// Collects the names block by block along the chain and ends at the first zero, which marks the
// end of the used entries. The order matters, since callers compare the result element by element
// and use positions in it as list numbers.
std::vector<uint32_t> Chain_Names(const tag_OGL_DISPLAY_LIST* chain) {
  std::vector<uint32_t> names;
  for (const tag_OGL_DISPLAY_LIST* b = chain; b; b = b->next)
    for (uint32_t name : b->names) {
      if (!name) return names;
      names.push_back(name);
    }
  return names;
}

std::vector<uint32_t> Start_Names(const std::vector<TPlaces::TStart>& starts) {
  std::vector<uint32_t> names;
  for (const TPlaces::TStart& s : starts) names.push_back(s.id);
  return names;
}

// Compares array addresses and counts, not contents. Vertices shifted in place therefore still
// pass, while a reallocated array or a changed count makes the recorded places unusable.
bool Chunk_Unchanged(const TPlaces::TChunk& k) {
  const tag_DXF_DATA* c = k.chunk;
  return k.vertexs == c->vertexs && k.edges == c->edges && k.faces == c->faces && k.vertexCount == c->vertexCount &&
         k.edgeCount == c->edgeCount && k.faceCount == c->faceCount;
}

// The list of `starts` that holds the element (chunk, index): the last that
// starts at or before it.
const TPlaces::TStart* Holder(const std::vector<TPlaces::TStart>& starts, int chunk, int index) {
  // Finds the first start beyond the element, comparing chunk first and index second. With starts
  // (0, 0), (0, 50000) and (2, 100), element (1, 7) stops at the third, and the step back below
  // gives the second.
  auto after = std::upper_bound(starts.begin(), starts.end(), std::pair{chunk, index}, [](auto at, const auto& s) {
    return at.first != s.chunk ? at.first < s.chunk : at.second < s.index;
  });
  while (after != starts.begin()) {
    --after;
    // A list that got no primitive has no real starting place, so it is passed over in favour of
    // the one before it.
    if (after->count > 0) return &*after;
  }
  return nullptr;
}

// The box can grow here but not shrink: the old position stays inside it, so it may be larger than
// the faces need but still encloses them.
void Widen(TVexaOGL::TListBounds& b, const float* v) {
  for (int k = 0; k < 3; ++k) {
    // True just for NaN, which fails both comparisons below and would otherwise leave the box as
    // if the point were not there.
    if (!(v[k] == v[k])) b.unbounded = true;
    if (b.empty || v[k] < b.lo[k]) b.lo[k] = v[k];
    if (b.empty || v[k] > b.hi[k]) b.hi[k] = v[k];
  }
  // Cleared after the loop, because all three axes must take their first value from this point.
  b.empty = false;
}
}  // namespace

// Searches from the hint to the end and then wraps round to the chunks before it, so lookups made
// in layer order end quickly. A hint below zero or past the end still covers the whole vector; -1
// means the chunk is not recorded.
int TVexaOGL::TEditPlaces::Chunk_Of(const tag_DXF_DATA* c, int from) const {
  for (int i = std::max(0, from); i < int(chunks.size()); ++i)
    if (chunks[size_t(i)].chunk == c) return i;
  for (int i = 0; i < std::min(from, int(chunks.size())); ++i)
    if (chunks[size_t(i)].chunk == c) return i;
  return -1;
}

void TVexaOGL::TEditPlaces::Clear() {
  layer = nullptr;
  recording = false;
  chunks.clear();
  faceLists.clear();
  lines.clear();
  points.clear();
  movedChunk = nullptr;
  moved.clear();
}

// Starts a new record with a snapshot of each chunk's arrays and counts, against which
// Follow_Moved_Vertices later checks the layer. It must run before the layer's lists are built, as
// the starts and face places are noted during that build.
void TVexaOGL::Begin_Edit_Places(tag_DXF_LAYER* layer) {
  TEditPlaces& p = editPlaces;
  p.Clear();
  p.layer = layer;
  p.recording = true;
  p.smooth = smoothShading != 0;
  ForEachLayerChunk(vexa_->currentModel, layer, [&](tag_DXF_DATA* c) {
    TEditPlaces::TChunk k;
    k.chunk = c, k.vertexs = c->vertexs, k.edges = c->edges, k.faces = c->faces;
    k.vertexCount = c->vertexCount, k.edgeCount = c->edgeCount, k.faceCount = c->faceCount;
    // Until a face is given a place it holds kNoSlot, which Move_Face_Corners skips.
    if (c->faces && c->faceCount > 0) k.faceSlot.assign(size_t(c->faceCount), TEditPlaces::kNoSlot);
    p.chunks.push_back(std::move(k));
  });
}

void TVexaOGL::End_Edit_Places(bool complete) {
  TEditPlaces& p = editPlaces;
  if (!p.recording) return;
  p.recording = false;
  // A build that ran out of list names leaves places that cannot be relied on, so the whole record
  // goes and the next move leads to a full build.
  if (!complete || !p.layer) return p.Clear();
  // The face list names can be read only now, when the face chain has been built; the line and
  // point names were noted as their lists were opened.
  p.faceLists = Chain_Names(Chain_Of(p.layer, kList3D));
}

// Drops the record when the given chain is the recorded layer's face, line or point chain. Chains
// of marks do not match, so they can be remade between two moves without losing it. Calls during
// recording are ignored, or the build would empty the record it is filling.
void TVexaOGL::Edit_Places_Touched(const tag_OGL_DISPLAY_LIST* chain) {
  TEditPlaces& p = editPlaces;
  if (!p.layer || p.recording) return;
  for (int kind : {kList3D, kList2D, kList1D})
    if (chain == Chain_Of(p.layer, kind)) return p.Clear();
}

// Gathers moves until the next Follow_Moved_Vertices; false means they will not be followed.
// Repeated indices count towards the limit: for a chunk of 8 vertices, 5 noted and then 4 more
// make 9, and the record is dropped.
bool TVexaOGL::Note_Vertices_Moved(tag_DXF_LAYER* layer, const tag_DXF_DATA* chunk, const std::vector<int>& indices) {
  TEditPlaces& p = editPlaces;
  if (!layer || !chunk || p.layer != layer || p.recording) return false;
  // Moves of a second chunk, or more than the chunk holds (no frame between
  // them), are not followed: the layer is built afresh.
  if ((p.movedChunk && p.movedChunk != chunk) || p.moved.size() + indices.size() > size_t(std::max(0, chunk->vertexCount))) {
    p.Clear();
    return false;
  }
  p.movedChunk = chunk;
  p.moved.insert(p.moved.end(), indices.begin(), indices.end());
  return true;
}

// True when the lists were updated in place, false when the layer was built afresh, which also
// makes a new record in the modes that keep one.
bool TVexaOGL::Create_DisplayList_Edit_Moved(tag_DXF_LAYER* layer) {
  if (Follow_Moved_Vertices(layer)) return true;
  Create_DisplayList_Edit(layer);
  return false;
}

bool TVexaOGL::Follow_Moved_Vertices(tag_DXF_LAYER* layer) {
  TEditPlaces& p = editPlaces;
  const tag_DXF_DATA* movedChunk = p.movedChunk;
  // The pending moves are taken out before any check, so none are left over for a later call
  // whichever way this one returns.
  const std::vector<int> moved = std::move(p.moved);
  p.movedChunk = nullptr, p.moved.clear();
  tag_OBJECT_DATA* m = vexa_->currentModel;
  if (!contextReady || !m || !movedChunk || p.layer != layer || p.recording || p.smooth != (smoothShading != 0) ||
      m->toolMode < kToolEditVertices || m->toolMode > kToolOutlines)
    return false;
  // The layer's chunks and lists are still the ones recorded.
  int i = 0, at = -1;
  // Walks the layer in the same order as the recording did. A replaced, reordered, added or
  // missing chunk fails the test, the last through the count compared after the loop.
  bool same = true;
  ForEachLayerChunk(m, layer, [&](tag_DXF_DATA* c) {
    same = same && i < int(p.chunks.size()) && p.chunks[size_t(i)].chunk == c && Chunk_Unchanged(p.chunks[size_t(i)]);
    if (c == movedChunk) at = i;
    ++i;
  });
  if (!same || i != int(p.chunks.size()) || at < 0 || Chain_Names(Chain_Of(layer, kList3D)) != p.faceLists ||
      Chain_Names(Chain_Of(layer, kList2D)) != Start_Names(p.lines) ||
      Chain_Names(Chain_Of(layer, kList1D)) != Start_Names(p.points))
    return false;
  tag_DXF_DATA* c = const_cast<tag_DXF_DATA*>(movedChunk);
  // One flag per vertex keeps the test for each face corner and edge end constant in time, however
  // many vertices moved. Indices out of range are dropped here.
  std::vector<uint8_t> isMoved(size_t(std::max(0, c->vertexCount)), 0);
  for (int v : moved)
    if (v >= 0 && v < c->vertexCount) isMoved[size_t(v)] = 1;
  auto movedEnd = [&](int v) { return v >= 0 && v < c->vertexCount && isMoved[size_t(v)]; };
  Move_Face_Corners(p.chunks[size_t(at)], isMoved);
  // The lists that hold an edge or a point of a moved vertex.
  std::vector<const TEditPlaces::TStart*> lines, points;
  for (int e = 0; c->edges && e < c->edgeCount; ++e) {
    const tag_EDGE* d = Get_Edge(c->edges, e);
    // Hidden edges are in no list, yet Holder would still name one for them and cause a needless
    // compile.
    if (d && d->mark && (movedEnd(d->startVertex) || movedEnd(d->endVertex)))
      if (const TEditPlaces::TStart* s = Holder(p.lines, at, e)) lines.push_back(s);
  }
  for (int v : moved)
    if (movedEnd(v))
      if (const TEditPlaces::TStart* s = Holder(p.points, at, v)) points.push_back(s);
  // Many moved elements usually share a list: 300 vertices in one list give 300 equal pointers,
  // reduced here to a single compile.
  for (auto* list : {&lines, &points}) {
    std::sort(list->begin(), list->end());
    list->erase(std::unique(list->begin(), list->end()), list->end());
  }
  for (const TEditPlaces::TStart* s : lines) Compile_Edit_List_Again(*s, true);
  for (const TEditPlaces::TStart* s : points) Compile_Edit_List_Again(*s, false);
  // The marks are drawn from the same vertices in lists of their own, so they need the new
  // positions too.
  Make_Edit_Marks(layer, true);
  return true;
}

// The corners of every face of the chunk that uses a moved vertex: new
// positions, and a new normal where the face is lit by its own plane.
void TVexaOGL::Move_Face_Corners(const TEditPlaces::TChunk& k, const std::vector<uint8_t>& isMoved) {
  tag_DXF_DATA* c = const_cast<tag_DXF_DATA*>(k.chunk);
  auto moved = [&](int v) { return v >= 0 && size_t(v) < isMoved.size() && isMoved[size_t(v)]; };
  if (!c->faces || k.faceSlot.size() != size_t(c->faceCount)) return;
  // With smooth shading and stored normals, the corner normals are left as they are and only the
  // positions change.
  const bool ownNormals = smoothShading && c->hasNormals;
  for (int i = 0; i < c->faceCount; ++i) {
    const uint32_t slot = k.faceSlot[size_t(i)];
    if (slot == TEditPlaces::kNoSlot) continue;
    const tag_CONNECT* f = Get_Connect(c->faces, i);
    if (!f || !(moved(f->verts[0]) || moved(f->verts[1]) || moved(f->verts[2]))) continue;
    // A slot packs two numbers: the list's position in the face chain and the face's first corner
    // within that list. Corners are three floats each, so corner 6 covers floats 18 to 26 and
    // needs an array of at least 27.
    const size_t list = slot / TEditPlaces::kSlotsPerList, corner = slot % TEditPlaces::kSlotsPerList;
    if (list >= editPlaces.faceLists.size()) continue;
    const uint32_t id = editPlaces.faceLists[list];
    auto arrays = listArrays.find(id);
    if (arrays == listArrays.end() || (corner + 3) * 3 > arrays->second.xyz.size()) continue;
    TListArrays& a = arrays->second;
    tag_FVECTOR* v[3];
    for (int n = 0; n < 3; ++n) v[n] = Get_Vertex(c->vertexs, f->verts[n]);
    if (!v[0] || !v[1] || !v[2]) continue;
    TListBounds* bounds = nullptr;
    if (auto b = listBounds.find(id); b != listBounds.end()) bounds = &b->second;
    for (int n = 0; n < 3; ++n) {
      float* xyz = &a.xyz[(corner + size_t(n)) * 3];
      // The arrays hold the model's axes turned: (1, 2, 3) is stored as (1, 3, -2). The normal
      // below is turned the same way, or the lighting would not match the face.
      xyz[0] = my_double_to_float(v[n]->x), xyz[1] = my_double_to_float(v[n]->z), xyz[2] = my_double_to_float(-v[n]->y);
      if (bounds) Widen(*bounds, xyz);
    }
    if (ownNormals) continue;
    const tag_FNORMAL plane = Get_Normal(v[0], v[1], v[2]);
    for (int n = 0; n < 3; ++n) {
      float* normal = &a.normals[(corner + size_t(n)) * 3];
      normal[0] = plane.x, normal[1] = plane.z, normal[2] = -plane.y;
    }
  }
}

// One list of the layer's lines or points compiled again from its first
// primitive, as the editor's builder made it.
void TVexaOGL::Compile_Edit_List_Again(const TEditPlaces::TStart& s, bool lines) {
  // Reusing the name replaces the list's contents, so the chain and the recorded starts stay valid
  // for the next move. The primitives must be the same ones as before, hence the same skips as in
  // the builder: from edge 10 with a count of 3 and edge 11 hidden, it draws 10, 12 and 13.
  const TEditPlaces& p = editPlaces;
  glNewList(s.id, listCompileMode);
  // The box is begun again with the list, so unlike those of the face lists it can also shrink.
  Begin_List_Bounds(s.id);
  bool begun = false;
  int made = 0;
  auto begin = [&] {
    if (!begun) glBegin(lines ? GL_LINES : GL_POINTS), begun = true;
    ++made;
  };
  for (size_t k = size_t(s.chunk); k < p.chunks.size() && made < s.count; ++k) {
    tag_DXF_DATA* c = const_cast<tag_DXF_DATA*>(p.chunks[k].chunk);
    // The recorded index applies to the first chunk; a list that runs on into later chunks takes
    // those from their beginning.
    const int from = k == size_t(s.chunk) ? s.index : 0;
    if (lines) {
      for (int i = from; c->edges && i < c->edgeCount && made < s.count; ++i) {
        const tag_EDGE* e = Get_Edge(c->edges, i);
        if (!e || !e->mark) continue;
        const tag_FVECTOR* a = Get_Vertex(c->vertexs, e->startVertex);
        const tag_FVECTOR* b = Get_Vertex(c->vertexs, e->endVertex);
        if (!a || !b) continue;
        begin();
        SetEditVertex(a);
        SetEditVertex(b);
      }
    } else {
      for (int i = from; c->vertexs && i < c->vertexCount && made < s.count; ++i)
        if (const tag_FVECTOR* v = Get_Vertex(c->vertexs, i)) {
          begin();
          SetEditVertex(v);
        }
    }
  }
  if (begun) glEnd();
  glEndList();
  End_List_Bounds();
}
