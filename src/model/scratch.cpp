// Poly-face work arrays, polygon intake records, typed scratch arrays, maps
// and pointer tables.
#include <cstring>

#include "app/vexabase.h"
#include "model/alloc.h"
#include "model/mystring.h"
#include "model/records.h"
#include "model/spare_pages.h"
#include "model/storage_part.h"

// ---- poly-face work arrays ---------------------------------------------------------

void TStoragePart::Alloc_PF_Vertexs() {
  // The caller sets pfVertexCount first; this turns the count into room. An array that is already
  // there is kept at its present size, so Free_PF_Vertexs must run before a different count can
  // take effect.
  tag_OBJECT_DATA* m = core.currentModel;
  if (m->pfVertexCount > 0 && m->pfVertices) return;
  if (m->pfVertexCount > 0 && (m->pfVertices = Alloc_Vertex_Array(m->pfVertexCount))) {
    m->pfVertexSize = m->pfVertexCount;
    // The builders fill every work vertex from their points at once.
    Model_Populate(m->pfVertices->block, uint64_t(m->pfVertexCount) * sizeof(tag_FVECTOR));
    return;
  }
  // Reached for a count of zero or less and for a failed allocation. Both numbers drop to 0, so a
  // later loop over the count does not touch an array that was never made.
  m->pfVertexSize = m->pfVertexCount = 0;
}

// Same contract as Alloc_PF_Vertexs: the count goes in, pfEdgeSize records the room, and a failure
// leaves both at 0.
void TStoragePart::Alloc_PF_Edges() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (m->pfEdgeCount > 0 && m->pfEdges) return;
  if (m->pfEdgeCount > 0 && (m->pfEdges = Alloc_Edge_Array(m->pfEdgeCount))) {
    m->pfEdgeSize = m->pfEdgeCount;
    return;
  }
  m->pfEdgeSize = m->pfEdgeCount = 0;
}

void TStoragePart::Alloc_PF_Connects() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (m->pfFaceCount > 0 && m->pfFaces) return;
  if (m->pfFaceCount > 0 && (m->pfFaces = Alloc_Connect_Array(m->pfFaceCount))) {
    m->pfFaceSize = m->pfFaceCount;
    // Work faces are counted exactly (work edges only estimated, so their
    // room may stay partly unused and untouched).
    Model_Populate(m->pfFaces->block, uint64_t(m->pfFaceCount) * sizeof(tag_CONNECT));
    return;
  }
  // The triangle and quad counts describe the same faces, so they must fall to 0 together with the
  // face count.
  m->pfFaceSize = m->pfFaceCount = m->pfTriangleCount = m->pfQuadCount = 0;
}

void TStoragePart::Free_PF_Vertexs() {
  tag_OBJECT_DATA* m = core.currentModel;
  Free_Vertex_Array(m->pfVertices);
  // The pointer has to become null here, because Alloc_PF_Vertexs takes a non-null array with a
  // positive count as ready for use.
  m->pfVertices = nullptr;
  m->pfVertexSize = m->pfVertexCount = 0;
}

void TStoragePart::Free_PF_Edges() {
  tag_OBJECT_DATA* m = core.currentModel;
  Free_Edge_Array(m->pfEdges);
  m->pfEdges = nullptr;
  m->pfEdgeSize = m->pfEdgeCount = 0;
}

void TStoragePart::Free_PF_Connects() {
  tag_OBJECT_DATA* m = core.currentModel;
  Free_Connect_Array(m->pfFaces);
  m->pfFaces = nullptr;
  m->pfFaceSize = m->pfFaceCount = m->pfTriangleCount = m->pfQuadCount = 0;
}

void TStoragePart::Clear_PF_Data() {
  Free_PF_Vertexs();
  Free_PF_Edges();
  Free_PF_Connects();
}

// ---- polygon intake ----------------------------------------------------------------

namespace {
// Releases the arrays that faces and details have in common and nulls each pointer, so the record
// no longer refers to freed memory.
void releaseCommon(TVexaBase* core, tag_LW_COMMON& c, bool withNormals) {
  // Shared points belong to another holder: only the pointer is dropped, since freeing them here
  // would take them away from that holder.
  if (!c.sharedPoints) core->Storage().Free_lwc_Points32(c.points);
  c.points = nullptr;
  core->Storage().Free_lwc_uvPoints32(c.uvIndexes);
  c.uvIndexes = nullptr;
  if (withNormals) {
    core->Storage().Free_lwc_vnPoints32(c.normalIndexes);
    c.normalIndexes = nullptr;
  }
  // Frees the table of vertex pointers only; the vertices it points to are left alone.
  core->Storage().Free_lwc_Vertexs(c.vertexPtrs);
  c.vertexPtrs = nullptr;
}
}  // namespace

// Makes all faces in one allocation and threads a doubly linked list through it. Nothing happens
// while a face list still exists, so Free_All_LW_Faces comes before a new set.
void TStoragePart::Alloc_All_LW_Faces(int count) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (count <= 0 || m->lwFaces) return;
  tag_LW_FACE* block = Model_New<tag_LW_FACE>(count);
  if (!block) {
    core.Display_OutOfMemory_Msg64("parentLW_Face", Model_ByteCount(count, sizeof(tag_LW_FACE)));
    return;
  }
  // With a count of 3, face 0 gets no prev, face 1 links to 0 and 2, and face 2 gets no next.
  for (int i = 0; i < count; ++i) {
    block[i].prev = i ? &block[i - 1] : nullptr;
    block[i].next = i + 1 < count ? &block[i + 1] : nullptr;
  }
  // Two pointers start out equal but serve different ends: lwFaces moves on when the first face is
  // bypassed, while lwFacesBlock keeps the address that must be freed.
  m->lwFaces = m->lwFacesBlock = block;
}

// Takes one face out of the list and releases what it owns. The face record itself stays inside
// the common block until Free_All_LW_Faces. A caller walking the list must read face->next before
// this call, as the links are cleared.
void TStoragePart::Bypass_One_LW_Face(tag_LW_FACE* face) {
  if (!face) return;
  tag_OBJECT_DATA* m = core.currentModel;
  if (m->lwFaces == face) m->lwFaces = face->next;
  if (face->prev) face->prev->next = face->next;
  if (face->next) face->next->prev = face->prev;
  face->prev = face->next = nullptr;
  releaseCommon(&core, face->common, true);
  Free_LW_Detail(face->details);
  face->details = nullptr;
}

// Only faces still linked are walked; bypassed ones gave up their arrays when they left. The block
// goes last because the walk reads its next links from it.
void TStoragePart::Free_All_LW_Faces() {
  tag_OBJECT_DATA* m = core.currentModel;
  for (tag_LW_FACE* f = m->lwFaces; f; f = f->next) {
    releaseCommon(&core, f->common, true);
    Free_LW_Detail(f->details);
    f->details = nullptr;
  }
  Model_Free(m->lwFacesBlock);
  m->lwFacesBlock = m->lwFaces = nullptr;
}

tag_LW_DETAIL* TStoragePart::Alloc_LW_Detail(int count) {
  if (count <= 0) return nullptr;
  tag_LW_DETAIL* block = Alloc_Counted<tag_LW_DETAIL>(count, "parentDetail");
  if (!block) return nullptr;
  // Links every record but the last to its neighbour. The last next is not written here, and the
  // walk in Free_LW_Detail relies on it being null as allocated.
  for (int i = 0; i + 1 < count; ++i) block[i].next = &block[i + 1];
  return block;
}

// Must be given the first record of a block from Alloc_LW_Detail, because that address frees the
// whole block. The details' normal indexes are not released here, unlike those of faces.
void TStoragePart::Free_LW_Detail(tag_LW_DETAIL* first) {
  if (!first) return;
  for (tag_LW_DETAIL* d = first; d; d = d->next) releaseCommon(&core, d->common, false);
  Model_Free(first);
}

void TStoragePart::Alloc_polyVertexs() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (m->polyVertexCount <= 0 || m->polyVertexs) return;
  m->polyVertexs = Alloc_Counted<tag_POYNT>(m->polyVertexCount, "polyVertexs");
  if (m->polyVertexs)
    m->polyVertexSize = m->polyVertexCount;
  else
    m->polyVertexSize = m->polyVertexCount = 0;
}

void TStoragePart::Free_polyVertexs() {
  tag_OBJECT_DATA* m = core.currentModel;
  Model_Free(m->polyVertexs);
  m->polyVertexs = nullptr;
  m->polyVertexSize = m->polyVertexCount = 0;
}

// Brings a negative count to 0 and otherwise makes the list only if there is none yet.
void TStoragePart::Alloc_rgbaList() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (m->rgbaCount <= 0) {
    m->rgbaCount = 0;
    return;
  }
  if (!m->rgbaList) m->rgbaList = Alloc_Counted<tag_RGBA>(m->rgbaCount, "rgbaList");
}

void TStoragePart::Free_rgbaList() {
  tag_OBJECT_DATA* m = core.currentModel;
  Model_Free(m->rgbaList);
  m->rgbaList = nullptr;
  m->rgbaCount = 0;
  m->rgbaFlag = 0;
}

// The index lists are plain uint32 arrays under separate names, so each of these allocators and
// its matching free must stay on the same uint32 pair.
uint32_t* TStoragePart::Alloc_lwc_Points32(int n) { return Alloc_uint32Array(n); }
uint32_t* TStoragePart::Alloc_lwc_uvPoints32(int n) { return Alloc_uint32Array(n); }
uint32_t* TStoragePart::Alloc_lwc_vnPoints32(int n) { return Alloc_uint32Array(n); }
void TStoragePart::Free_lwc_Points32(uint32_t* p) { Free_uint32Array(p); }
void TStoragePart::Free_lwc_uvPoints32(uint32_t* p) { Free_uint32Array(p); }
void TStoragePart::Free_lwc_vnPoints32(uint32_t* p) { Free_uint32Array(p); }
void TStoragePart::Free_lwc_Vertexs(tag_FVECTOR** array) { Model_Free(array); }

// Makes the work tables sized by maxPoints and maxEdges as a set: either all that were asked for
// exist at the end, or none do. With either limit at 0 nothing is made.
void TStoragePart::Alloc_LW_Special() {
  tag_LW_SPECIAL& s = core.currentModel->lws;
  if (!s.maxPoints || !s.maxEdges) return;
  // Widened before any arithmetic: 500,000,000 points need 5 * points + 1 = 2,500,000,001 pair
  // table entries, which a 32-bit int cannot hold.
  uint64_t points = s.maxPoints, edges = s.maxEdges;
  // Sizes come from counts read from a file: they are computed in 64 bits and
  // an impossible size fails like any allocation.
  auto make = [this](uint64_t count, uint64_t size, const char* name) -> void* {
    void* p = Model_Calloc(count, size);
    if (!p) {
      // The error count is what stops the later steps. It is not reset here, so an error counted
      // before the call also skips them and ends in Free_LW_Special.
      ++core.errorCount;
      // The size for the message is capped at the largest 64-bit value when count * size would
      // wrap round to a small, misleading number.
      uint64_t bytes = count > UINT64_MAX / (size ? size : 1) ? UINT64_MAX : count * size;
      core.Display_OutOfMemory_Msg64(name, bytes);
    }
    return p;
  };
  s.vv = static_cast<tag_POYNT*>(make(points, sizeof(tag_POYNT), "lws.vv"));
  if (!core.errorCount) s.pList = static_cast<int32_t*>(make(points, sizeof(int32_t), "lws.pList"));
  if (!core.errorCount) s.lwData = static_cast<tag_LW_DATA*>(make(edges, sizeof(tag_LW_DATA), "lws.lwData"));
  // The pair table grows with the corners (five integers each), not with their square.
  if (!core.errorCount) s.maskArray = static_cast<uint8_t*>(make(5 * points + 1, sizeof(int32_t), "lws.maskArray"));
  // The flags are one byte per edge, so the memset length is simply the edge count, and every edge
  // starts with its flag at 1.
  if (s.maskArray) {
    s.checkEdgeFlags = static_cast<uint8_t*>(make(edges, 1, "lws.checkEdgeFlags"));
    if (s.checkEdgeFlags) std::memset(s.checkEdgeFlags, 1, size_t(edges));
  }
  if (s.wantVnormals) {
    s.vnormals = static_cast<float(*)[3]>(make(points, sizeof(float[3]), "lws.vnormals"));
    if (!s.vnormals) s.wantVnormals = 0;
  }
  // A failed normals table also counts as an error, so it undoes the other tables too.
  if (core.errorCount) Free_LW_Special();
}

// Also clears wantVnormals, so a caller that wants normals must set it again before each
// Alloc_LW_Special. The limits maxPoints and maxEdges are kept.
void TStoragePart::Free_LW_Special() {
  tag_LW_SPECIAL& s = core.currentModel->lws;
  Model_Free(s.vv);
  s.vv = nullptr;
  Model_Free(s.maskArray);
  s.maskArray = nullptr;
  Model_Free(s.checkEdgeFlags);
  s.checkEdgeFlags = nullptr;
  Model_Free(s.pList);
  s.pList = nullptr;
  Model_Free(s.lwData);
  s.lwData = nullptr;
  Model_Free(s.vnormals);
  s.vnormals = nullptr;
  s.wantVnormals = 0;
}

// ---- typed scratch arrays ----------------------------------------------------------

char* TStoragePart::Alloc_charArray(int n) { return Alloc_Counted<char>(n, "Character Array"); }
// The typed allocators all go through Alloc_Counted, and their frees through Model_Free, so these
// arrays must not be given to delete[] or free.
signed char* TStoragePart::Alloc_int8Array(int n) { return Alloc_Counted<signed char>(n, "int8 Array"); }
unsigned char* TStoragePart::Alloc_uint8Array(int n) { return Alloc_Counted<unsigned char>(n, "uint8 Array"); }
short* TStoragePart::Alloc_int16Array(int n) { return Alloc_Counted<short>(n, "int16 Array"); }
int* TStoragePart::Alloc_int32Array(int n) { return Alloc_Counted<int>(n, "int32 Array"); }
unsigned int* TStoragePart::Alloc_uint32Array(int n) { return Alloc_Counted<unsigned int>(n, "uint32 Array"); }
float* TStoragePart::Alloc_floatArray(int n) { return Alloc_Counted<float>(n, "float Array"); }
double* TStoragePart::Alloc_doubleArray(int n) { return Alloc_Counted<double>(n, "double Array"); }
tag_POYNT* TStoragePart::Alloc_poyntArray(int n) { return Alloc_Counted<tag_POYNT>(n, "POYNT Array"); }
void TStoragePart::Free_charArray(char* p) { Model_Free(p); }
void TStoragePart::Free_int8Array(signed char* p) { Model_Free(p); }
void TStoragePart::Free_uint8Array(unsigned char* p) { Model_Free(p); }
void TStoragePart::Free_int16Array(short* p) { Model_Free(p); }
void TStoragePart::Free_int32Array(int* p) { Model_Free(p); }
void TStoragePart::Free_uint32Array(unsigned int* p) { Model_Free(p); }
void TStoragePart::Free_floatArray(float* p) { Model_Free(p); }
// Made by the model allocator, so it must go back through it too.
void TStoragePart::Free_poyntArray(tag_POYNT* p) { Model_Free(p); }
void TStoragePart::Free_doubleArray(double* p) { Model_Free(p); }

// ---- maps ---------------------------------------------------------------------------

void TStoragePart::Alloc_inputMap8(int width, int height, int labelled, int colourCount) {
  tag_INPUTMAP8& p = core.input8Picture;
  // The old map goes first because Free_inputMap8 resets the whole record and would wipe fields
  // set before it.
  if (p.pixels) Free_inputMap8();
  p.labelled = labelled;
  p.width = width;
  p.height = height;
  // A labelled map takes four bytes per pixel, any other one byte with rows padded to a multiple
  // of four. A width of 5 gives 20 bytes labelled and 8 otherwise.
  int64_t rowBytes = labelled ? int64_t(width) * 4 : (int64_t(width) + 3) / 4 * 4;
  int64_t bytes = int64_t(height) * rowBytes;
  // Width and height are tested on their own because two negative sizes multiply to a positive
  // byte count. The upper limit is there because byteCount is stored as an int.
  if (width < 0 || height < 0 || bytes > INT32_MAX) {
    // Sizes from a picture file that cannot be held are a failed allocation.
    ++core.errorCount;
    core.Display_OutOfMemory_Msg64("uint8 Array", bytes < 0 ? 0 : uint64_t(bytes));
    Free_inputMap8();
    return;
  }
  p.rowBytes = int(rowBytes);
  p.byteCount = int(bytes);
  // At least 256 entries, so any one-byte pixel value has a palette entry: 16 colours become 256,
  // while 1000 stay 1000.
  p.colourCount = colourCount >= 256 ? colourCount : 256;
  p.pixels = Alloc_uint8Array(p.byteCount);
  if (!p.pixels) {
    Free_inputMap8();
    return;
  }
  p.palette = static_cast<uint8_t(*)[4]>(Model_Calloc(uint64_t(p.colourCount), 4));
  if (p.palette)
    for (int i = 0; i < p.colourCount; ++i) {
      // The palette starts as a grey ramp: entry 10 is 10, 10, 10, and entries from 256 up are
      // white.
      uint8_t v = i < 256 ? uint8_t(i) : 255;
      p.palette[i][0] = p.palette[i][1] = p.palette[i][2] = v;
      p.palette[i][3] = 0;
    }
  bool namesFailed = false;
  if (labelled) {
    try {
      // An exception from new is caught and turned into a null list, so it takes the same clean-up
      // path as the other failures below.
      p.colourNames = new TMy_char_Strings_List;
    } catch (...) {
      p.colourNames = nullptr;
    }
    if (!p.colourNames || p.colourNames->NoListCheck()) {
      namesFailed = true;
    } else {
      p.colourNames->Clear();
      // A list that cannot hold all names is dropped but the map is kept, so even a labelled map
      // may have null colourNames.
      if (p.colourNames->SetCapacity(p.colourCount) < p.colourCount) {
        delete p.colourNames;
        p.colourNames = nullptr;
      }
    }
  }
  p.colourLayers = Model_New<tag_DXF_LAYER*>(p.colourCount);
  // A map without its palette or layer table is released whole; pixels being non-null then means
  // those two exist as well.
  if (!p.palette || namesFailed || !p.colourLayers) Free_inputMap8();
}

void TStoragePart::Free_inputMap8() {
  tag_INPUTMAP8& p = core.input8Picture;
  Model_Free(p.pixels);
  Model_Free(p.palette);
  // The list was made with new, unlike its neighbours from the model allocator, so it needs
  // delete.
  delete p.colourNames;
  Model_Free(p.colourLayers);
  p = {};
}

void TStoragePart::Alloc_demMap8(tag_SANM_DATA* grid, int width, int height) {
  if (!grid) return;
  if (grid->demMap8) Free_demMap8(grid);
  // Rows are padded to four bytes, so a width of 10 takes 12. Readers must step by demMapRowBytes,
  // not by demMapWidth.
  int64_t rowBytes = (int64_t(width) + 3) / 4 * 4;
  int64_t bytes = rowBytes * height;
  grid->demMapWidth = width;
  grid->demMapHeight = height;
  if (width < 0 || height < 0 || bytes > INT32_MAX) {
    ++core.errorCount;
    core.Display_OutOfMemory_Msg64("uint8 Array", bytes < 0 ? 0 : uint64_t(bytes));
    // The old map was freed above, so clearing the sizes is enough to leave the grid without a
    // map.
    grid->demMapWidth = grid->demMapHeight = grid->demMapRowBytes = grid->demMapByteCount = 0;
    return;
  }
  grid->demMapRowBytes = int(rowBytes);
  grid->demMapByteCount = int(bytes);
  grid->demMap8 = Alloc_uint8Array(grid->demMapByteCount);
  if (!grid->demMap8) grid->demMapWidth = grid->demMapHeight = grid->demMapRowBytes = grid->demMapByteCount = 0;
}

void TStoragePart::Free_demMap8(tag_SANM_DATA* grid) {
  if (!grid) return;
  Free_uint8Array(grid->demMap8);
  grid->demMap8 = nullptr;
  grid->demMapWidth = grid->demMapHeight = grid->demMapRowBytes = grid->demMapByteCount = 0;
}

// ---- pointer tables -------------------------------------------------------------------

void TStoragePart::Alloc_layersList() {
  tag_OBJECT_DATA* m = core.currentModel;
  // The wanted count is saved because Free_layersList sets it to 0, and it is put back before the
  // new table is made.
  int count = m->layersListCount;
  if (m->layersList) Free_layersList();
  m->layersListCount = count;
  if (count <= 0) return;
  m->layersList = Alloc_Counted<tag_DXF_LAYER*>(m->layersListCount, "layersList");
  if (!m->layersList) return;
  // The caller sized the table; layers beyond it are not written past its end.
  int i = 1;
  // Filling starts at slot 1 and slot 0 is not written here. A count of 4 thus takes at most three
  // used layers, in slots 1 to 3.
  for (tag_DXF_LAYER* l = m->firstLayer; l && i < m->layersListCount; l = l->next)
    if (l->used) m->layersList[i++] = l;
}

void TStoragePart::Free_layersList() {
  tag_OBJECT_DATA* m = core.currentModel;
  Model_Free(m->layersList);
  m->layersList = nullptr;
  m->layersListCount = 0;
}

void TStoragePart::Alloc_joinDXF() {
  tag_OBJECT_DATA* m = core.currentModel;
  // An existing table is returned to unchanged, so after entities or layer display change,
  // Free_joinDXF must run before this picks up the difference.
  if (m->joinDXF) return;
  m->joinDXFCount = 0;
  // One test serves both the counting and the filling pass; if they differed, the second could
  // write past the table sized by the first.
  auto joined = [](tag_DXF_DATA* c) { return c->entityType == 9019 && c->layer && c->layer->display; };
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
    if (joined(c)) ++m->joinDXFCount;
  if (!m->joinDXFCount) return;
  m->joinDXF = Alloc_Counted<tag_DXF_DATA*>(m->joinDXFCount, "joinDXFPtrs");
  if (!m->joinDXF) {
    m->joinDXFCount = 0;
    return;
  }
  int i = 0;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
    if (joined(c)) m->joinDXF[i++] = c;
}

void TStoragePart::Free_joinDXF() {
  tag_OBJECT_DATA* m = core.currentModel;
  // Only the pointer table is freed; the entities stay in the model's list.
  Model_Free(m->joinDXF);
  m->joinDXF = nullptr;
  m->joinDXFCount = 0;
}

void Free_Path_List(tag_MY_FILE_PATH*& head) {
  while (head) {
    // The link is read before its node is freed. The head is a reference, so the caller's pointer
    // ends up null.
    tag_MY_FILE_PATH* next = head->next;
    Model_Free(head);
    head = next;
  }
}

// Adds a path at the end of the list and returns 1. A path already there, compared exactly and
// with case, gives kPathListedAlready; a null, empty or too long path, or no memory, gives 0 and
// leaves the list unchanged.
int Append_Path(tag_MY_FILE_PATH*& head, const char* path) {
  if (!path || !path[0]) return 0;
  // Points at the link to fill rather than at a node, so an empty list and a long one are extended
  // by the same assignment.
  tag_MY_FILE_PATH** tail = &head;
  for (; *tail; tail = &(*tail)->next)
    if (std::strcmp((*tail)->path, path) == 0) return kPathListedAlready;
  auto* node = Model_New<tag_MY_FILE_PATH>(1);
  if (!node) return 0;
  // A path that does not fit is refused whole, never listed cut.
  if (!my_strcpy(node->path, sizeof node->path, path)) {
    // The node is not linked yet, so it can be freed without touching the list.
    Model_Free(node);
    return 0;
  }
  *tail = node;
  return 1;
}

void TStoragePart::DeleteBatchPaths() { Free_Path_List(core.batchPaths); }
void TStoragePart::DeleteClipMapPaths() { Free_Path_List(core.clipMapPaths); }
