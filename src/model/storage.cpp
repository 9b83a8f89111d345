// Chunk element storage: arrays made from counts, grown, inserted into and
// deleted from, with the undo copies of vertex editing kept in step.
#include <cstring>

#include "app/vexabase.h"
#include "model/paged.h"
#include "model/paged_at.h"
#include "model/spare_pages.h"
#include "model/storage_part.h"

// Sizes, grows and edits a mesh chunk's element arrays, each with a used count and a capacity. The
// allocators for vertices, edges and faces take their size from a count the caller has set, and
// drop size and count to 0 on failure so that later loops see an empty array. An insert calls the
// matching Expand method when count equals capacity; growing makes a new array, copies and swaps,
// so record pointers taken before are lost. Vertex edits carry the undo copy along, and growth can
// also resize the current model's marker arrays.
TStoragePart::TStoragePart(TVexaBase& core) : core(core) {}

void TStoragePart::Count_Failed_Alloc(const char* name, uint64_t bytes) {
  ++core.errorCount;
  core.Display_OutOfMemory_Msg64(name, bytes);
}

// vertexCount must be set before the call. An array already present is kept without comparing its
// capacity; growing is left to Expand_Vertexs.
void TStoragePart::Alloc_Vertexs(tag_DXF_DATA* c) {
  if (!c) return;
  if (c->vertexCount > 0 && c->vertexs) return;
  if (c->vertexCount > 0) {
    c->vertexs = Alloc_Vertex_Array(c->vertexCount);
    if (c->vertexs) {
      c->vertexSize = c->vertexCount;
      return;
    }
  }
  c->vertexSize = c->vertexCount = 0;
}

void TStoragePart::Alloc_Edges(tag_DXF_DATA* c) {
  if (!c) return;
  if (c->edgeCount > 0 && c->edges) return;
  if (c->edgeCount > 0) {
    c->edges = Alloc_Edge_Array(c->edgeCount);
    if (c->edges) {
      c->edgeSize = c->edgeCount;
      // A chunk's edges are written whole: their pages come in one call
      // instead of a fault each.
      Model_Populate(c->edges->block, uint64_t(c->edgeCount) * sizeof(tag_EDGE));
      return;
    }
  }
  c->edgeSize = c->edgeCount = 0;
}

void TStoragePart::Alloc_Connects(tag_DXF_DATA* c) {
  if (!c) return;
  if (c->faceCount > 0 && c->faces) return;
  if (c->faceCount > 0) {
    c->faces = Alloc_Connect_Array(c->faceCount);
    if (c->faces) {
      c->faceSize = c->faceCount;
      Model_Populate(c->faces->block, uint64_t(c->faceCount) * sizeof(tag_CONNECT));
      return;
    }
  }
  c->faceSize = c->faceCount = 0;
  // The face totals go with the faces: Check_Quad_Count returns early on a null array and would
  // not clear them.
  c->triangleCount = c->quadCount = c->quadEdgeCount = 0;
}

// Copies only when there is no undo array. With one in place just its count falls to 0, so a
// caller that wants a fresh copy frees the old one first, as Expand_Vertexs and Delete_Vertex do.
void TStoragePart::Alloc_and_Set_UndoVertexs(tag_DXF_DATA* c) {
  if (!c) return;
  if (!c->undoVertexs && c->vertexs && c->vertexSize > 0) {
    // Sized by capacity, not count, to leave room for the same inserts as the live array: 80
    // vertices in an array of 100 give a copy of 80 with 20 spare.
    c->undoVertexs = Alloc_Vertex_Array(c->vertexSize);
    if (c->undoVertexs) {
      c->undoVertexSize = c->vertexSize;
      c->undoVertexCount = c->vertexCount;
      Do_PET_memcpy(0, c->vertexCount, 0, 0, c->undoVertexs, c->vertexs);
    } else {
      c->undoVertexCount = c->undoVertexSize = 0;
    }
    return;
  }
  c->undoVertexCount = 0;
}

void TStoragePart::Alloc_and_Set_Undo_Cloud_Colors(tag_DXF_DATA* c) {
  if (!c) return;
  if (!c->undoCloudColors && c->cloudColors && c->cloudColorSize > 0) {
    c->undoCloudColors = Alloc_Cloud_Color_Array(c->cloudColorSize);
    if (c->undoCloudColors) {
      c->undoCloudColorSize = c->cloudColorSize;
      c->undoCloudColorCount = c->cloudColorCount;
      Do_PET_memcpy(3, c->cloudColorCount, 0, 0, c->undoCloudColors, c->cloudColors);
    } else {
      c->undoCloudColorCount = c->undoCloudColorSize = 0;
    }
    return;
  }
  c->undoCloudColorCount = 0;
}

void TStoragePart::Alloc_Cloud_Colors(tag_DXF_DATA* c) {
  if (!c) return;
  if (!c->cloudColors && c->vertexs && c->vertexSize > 0) {
    c->cloudColors = Alloc_Cloud_Color_Array(c->vertexSize);
    if (c->cloudColors) {
      c->cloudColorSize = c->vertexSize;
      c->cloudColorCount = c->vertexCount;
    } else {
      c->cloudColorSize = c->cloudColorCount = 0;
    }
    return;
  }
  c->cloudColorCount = 0;
}

// An undo copy whose count equals the live one is taken to be in step and is enlarged with its
// contents; any other is dropped and made anew. On 0 the live array is untouched.
int TStoragePart::Expand_Vertexs(tag_DXF_DATA* c, int grow) {
  if (!c || !c->vertexs || grow <= 0) return 0;
  // Summed in 64 bits: 2147483600 + 100 is 2147483700, past INT32_MAX (2147483647), and is refused
  // where an int would overflow.
  int64_t wanted = int64_t(c->vertexSize) + grow;
  if (wanted > INT32_MAX) return 0;
  int size = int(wanted);
  bool freshUndo = false;
  if (c->undoVertexs) {
    if (c->undoVertexCount == c->vertexCount) {
      tag_FVECTORS* u = Alloc_Vertex_Array(size);
      if (!u) return 0;
      Do_PET_memcpy(0, c->undoVertexCount, 0, 0, u, c->undoVertexs);
      Free_Vertex_Array(c->undoVertexs);
      c->undoVertexs = u;
      c->undoVertexSize = size;
      c->undoVertexCount = c->vertexCount;
    } else {
      Free_UndoVertexs(c);
      freshUndo = true;
    }
  }
  tag_FVECTORS* v = Alloc_Vertex_Array(size);
  if (!v) return 0;
  Do_PET_memcpy(0, c->vertexCount, 0, 0, v, c->vertexs);
  Free_Vertex_Array(c->vertexs);
  c->vertexs = v;
  c->vertexSize = size;
  // Waits for the new array and vertexSize, since the copy takes its contents and capacity from
  // them.
  if (freshUndo) Alloc_and_Set_UndoVertexs(c);
  tag_OBJECT_DATA* m = core.currentModel;
  // The allocator keeps an existing array and reads its length from pointMarkerCount, so the order
  // is free, set the count, allocate. The old marks are not carried over.
  if (m->pointMarkers && m->pointMarkerCount < c->vertexSize) {
    Free_Point_pointMarkers();
    m->pointMarkerCount = c->vertexSize;
    Alloc_Point_pointMarkers();
  }
  return 1;
}

int TStoragePart::Expand_Edges(tag_DXF_DATA* c, int grow) {
  if (!c || !c->edges || grow <= 0) return 0;
  int64_t wanted = int64_t(c->edgeSize) + grow;
  if (wanted > INT32_MAX) return 0;
  tag_EDGES* e = Alloc_Edge_Array(int(wanted));
  if (!e) return 0;
  int count = c->edgeCount;
  Do_PET_memcpy(1, count, 0, 0, e, c->edges);
  Free_Edges(c);
  c->edges = e;
  c->edgeSize = int(wanted);
  c->edgeCount = count;
  tag_OBJECT_DATA* m = core.currentModel;
  if (m->edgeMarkers && m->edgeMarkerCount < c->edgeSize) {
    Free_Point_edgeMarkers();
    m->edgeMarkerCount = c->edgeSize;
    Alloc_Point_edgeMarkers();
  }
  return 1;
}

int TStoragePart::Expand_Connects(tag_DXF_DATA* c, int grow) {
  if (!c || !c->faces || grow <= 0) return 0;
  int64_t wanted = int64_t(c->faceSize) + grow;
  if (wanted > INT32_MAX) return 0;
  tag_CONNECTS* f = Alloc_Connect_Array(int(wanted));
  if (!f) return 0;
  int count = c->faceCount;
  Do_PET_memcpy(2, count, 0, 0, f, c->faces);
  Free_Connects(c);
  c->faces = f;
  c->faceSize = int(wanted);
  c->faceCount = count;
  Check_Quad_Count(c);
  return 1;
}

// Recounts from the face records: quadPart 1 without a mate is a triangle, quadPart 1 with a mate
// is one half of a quad, and the other half is passed over so that the pair counts once.
void TStoragePart::Check_Quad_Count(tag_DXF_DATA* c) {
  if (!c || !c->faces) return;
  c->triangleCount = c->quadCount = 0;
  for (int i = 0; i < c->faceCount; ++i) {
    tag_CONNECT* f = Get_Connect(c->faces, i);
    if (!f || f->quadPart != 1) continue;
    if (f->quadMate == 0)
      ++c->triangleCount;
    else
      ++c->quadCount;
  }
  // A quad takes two face records: 4 triangles and 3 quads need 4 + 2 * 3 = 10 faces. With 11 the
  // flags contradict the array and all are cleared. Without quads the test is skipped, so unmarked
  // faces may stand there uncounted.
  if (c->quadCount && c->faceCount != c->triangleCount + 2 * c->quadCount) {
    for (int i = 0; i < c->faceCount; ++i)
      if (tag_CONNECT* f = Get_Connect(c->faces, i)) f->quadPart = 0, f->quadMate = 0;
    c->triangleCount = c->quadCount = 0;
  }
}

namespace {
// A record's index among the chunk's first `count`, or -1.
template <class A, class E>
int Position(A* array, E* record, int count) {
  const int i = Paged_Index(array, record);
  return i < count ? i : -1;
}

// Moves records [index, count) one place up (count - 1 becomes count).
template <class A, class E>
void ShiftUp(A* array, int index, int count, E* (*get)(A*, int)) {
  // From the top down, so no record is overwritten before it has moved: index 1, count 4 copies 3
  // to 4, 2 to 3, 1 to 2. Slot `count` must lie within the capacity; slot `index` keeps its old
  // record for the caller to blank.
  for (int i = count - 1; i >= index; --i) {
    E* from = get(array, i);
    E* to = get(array, i + 1);
    if (from && to) *to = *from;
  }
}

// Closes the gap at `index`, working upwards: index 2, count 5 copies 3 to 2 and 4 to 3, then
// blanks slot 4. The caller lowers the count.
template <class A, class E>
void ShiftDown(A* array, int index, int count, E* (*get)(A*, int)) {
  for (int i = index; i + 1 < count; ++i) {
    E* to = get(array, i);
    E* from = get(array, i + 1);
    if (from && to) *to = *from;
  }
  if (E* last = get(array, count - 1)) *last = E{};
}
}  // namespace

int TStoragePart::Vertex_Position(tag_DXF_DATA* c, tag_FVECTOR* record) {
  if (!c) return -1;
  return Position(c->vertexs, record, c->vertexCount);
}

int TStoragePart::Edge_Position(tag_DXF_DATA* c, tag_EDGE* record) {
  if (!c) return -1;
  return Position(c->edges, record, c->edgeCount);
}

// An index equal to vertexCount appends. Only the vertex arrays and their markers change, so
// whatever refers to vertices by position is the caller's to adjust.
tag_FVECTOR* TStoragePart::Insert_Vertex(tag_DXF_DATA* c, int index, int grow) {
  if (!c || !c->vertexs || index < 0 || index > c->vertexCount || grow < 1) return nullptr;
  if (c->vertexCount == c->vertexSize && !Expand_Vertexs(c, grow)) return nullptr;
  if (c->undoVertexs) {
    // Tested before any record moves, so a full undo copy refuses the insert with the contents of
    // both arrays unchanged.
    if (c->undoVertexCount == c->undoVertexSize) return nullptr;
    if (index < c->undoVertexCount)
      ShiftUp(c->undoVertexs, index, c->undoVertexCount, &Get_Vertex);
    if (tag_FVECTOR* u = Get_Vertex(c->undoVertexs, index)) *u = {};
    ++c->undoVertexCount;
  }
  ShiftUp(c->vertexs, index, c->vertexCount, &Get_Vertex);
  ++c->vertexCount;
  tag_FVECTOR* v = Get_Vertex(c->vertexs, index);
  if (v) *v = {};
  return v;
}

tag_EDGE* TStoragePart::Insert_Edge(tag_DXF_DATA* c, int index, int grow) {
  if (!c || !c->edges || index < 0 || index > c->edgeCount || grow < 1) return nullptr;
  if (c->edgeCount == c->edgeSize && !Expand_Edges(c, grow)) return nullptr;
  ShiftUp(c->edges, index, c->edgeCount, &Get_Edge);
  ++c->edgeCount;
  tag_EDGE* e = Get_Edge(c->edges, index);
  if (e) *e = {};
  return e;
}

int TStoragePart::Delete_Vertex(tag_DXF_DATA* c, int index) {
  if (!c || !c->vertexs || index < 0 || index >= c->vertexCount) return 0;
  bool freshUndo = false;
  if (c->undoVertexs) {
    if (c->undoVertexCount == c->vertexCount) {
      ShiftDown(c->undoVertexs, index, c->undoVertexCount, &Get_Vertex);
      --c->undoVertexCount;
    } else {
      Free_UndoVertexs(c);
      freshUndo = true;
    }
  }
  ShiftDown(c->vertexs, index, c->vertexCount, &Get_Vertex);
  --c->vertexCount;
  // Copied after the shift, so the new undo copy starts out equal to the live array.
  if (freshUndo) Alloc_and_Set_UndoVertexs(c);
  return 1;
}

void TStoragePart::Alloc_Text(tag_DXF_DATA* c) {
  if (!c || c->text) return;
  if (Model_InjectFailure()) {
    ++core.errorCount;
    return;
  }
  try {
    c->text = new tag_DXF_TEXT;
  } catch (...) {
    c->text = nullptr;
    ++core.errorCount;
  }
}

void TStoragePart::Copy_DXF_Text(tag_DXF_TEXT* d, tag_DXF_TEXT* s) {
  if (!d || !s || d == s) return;
  *d = *s;
}

namespace {
// Three bytes a face: 10 faces give 30. The product is made in 64 bits because 3 * 1000000000
// would not fit an int.
uint8_t* faceBytes(TVexaBase* core, int faceCount, const char* name) {
  if (faceCount <= 0) return nullptr;
  uint8_t* p = Model_New<uint8_t>(3 * int64_t(faceCount));
  if (!p) core->Display_OutOfMemory_Msg64(name, Model_ByteCount(faceCount, 3));
  return p;
}
}  // namespace

// The array hangs on the chunk's side block, which Chunk_Extra_Set makes on first use; testing
// faceCount first spares a chunk without faces that block.
void TStoragePart::Alloc_faceRGB(tag_DXF_DATA* c) {
  if (c && c->faceCount > 0)
    if (tag_CHUNK_EXTRA* x = Chunk_Extra_Set(c)) x->faceRGB = faceBytes(&core, c->faceCount, "faceRGB");
}
void TStoragePart::Alloc_faceReflect(tag_DXF_DATA* c) {
  if (c && c->faceCount > 0)
    if (tag_CHUNK_EXTRA* x = Chunk_Extra_Set(c)) x->faceReflect = faceBytes(&core, c->faceCount, "faceReflect");
}
void TStoragePart::Alloc_faceFilter(tag_DXF_DATA* c) {
  if (c && c->faceCount > 0)
    if (tag_CHUNK_EXTRA* x = Chunk_Extra_Set(c)) x->faceFilter = faceBytes(&core, c->faceCount, "faceFilter");
}

// The caller sets pointMarkerCount first. A failure here leaves it set, so users must test the
// pointer, not the count.
void TStoragePart::Alloc_Point_pointMarkers() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m || m->pointMarkerCount <= 0 || m->pointMarkers) return;
  m->pointMarkers = Model_New<tag_POINT_MARKER>(m->pointMarkerCount);
  if (!m->pointMarkers)
    core.Display_OutOfMemory_Msg64("pd.pointMarkers", Model_ByteCount(m->pointMarkerCount, sizeof(tag_POINT_MARKER)));
}

void TStoragePart::Free_Point_pointMarkers() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->pointMarkers) return;
  Model_Free(m->pointMarkers);
  m->pointMarkers = nullptr;
}

void TStoragePart::Alloc_Point_edgeMarkers() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (m->edgeMarkerCount <= 0 || m->edgeMarkers) return;
  m->edgeMarkers = Alloc_int8Array(m->edgeMarkerCount);
}

void TStoragePart::Free_Point_edgeMarkers() {
  tag_OBJECT_DATA* m = core.currentModel;
  Free_int8Array(m->edgeMarkers);
  m->edgeMarkers = nullptr;
}
