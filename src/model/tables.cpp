// DXF line types, text styles, blocks and pending VERTEX records; Imagine
// object records; scene cameras and lights; display-list blocks; the
// layer-tree nesting stack; layer totals and the five pointer tables.
#include <cstring>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "layers/layers_part.h"
#include "model/mystring.h"
#include "model/storage_part.h"

namespace {
// Keeps the current model's linked lists and what is derived from them. Records come zeroed from
// the allocator, and the walks that free them read the successor before the node goes. The pointer
// tables are snapshots that give indexed access to a list, so they have to be built again after
// members are added or freed. Layer totals are worked out anew on each call from a chunk list, and
// the nesting stack grows when a push finds it full.
template <class T>
void appendTo(T*& head, T* item) {
  if (!head) {
    head = item;
    return;
  }
  T* last = head;
  while (last->next) last = last->next;
  // item->next is not set here: a new record is zeroed, so it ends the list as it is.
  last->next = item;
  item->prev = last;
}

// Frees the nodes alone, not what they point to; records that own further memory, such as line
// types and blocks, have loops of their own. The caller's head ends null.
template <class T>
void freeChain(T*& head) {
  for (T* p = head; p;) {
    T* n = p->next;
    Model_Free(p);
    p = n;
  }
  head = nullptr;
}
}  // namespace

// ---- line types and text styles ------------------------------------------------------

tag_DXF_LTYPE* TStoragePart::Alloc_DXF_LType() {
  tag_DXF_LTYPE* t = Model_New<tag_DXF_LTYPE>(1);
  if (t) appendTo(core.currentModel->firstLineType, t);
  return t;
}

// Does not unlink: the caller has taken the record out of its list or is dropping the whole list.
void TStoragePart::Free_One_DXF_LType(tag_DXF_LTYPE* t) {
  if (!t) return;
  Model_Free(t->elements);
  Model_Free(t->description);
  Model_Free(t);
}

void TStoragePart::Free_DXF_LType() {
  tag_OBJECT_DATA* m = core.currentModel;
  // Layers point into the records freed below, so their pointers are cleared first.
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) l->lineType = nullptr;
  for (tag_DXF_LTYPE* t = m->firstLineType; t;) {
    tag_DXF_LTYPE* n = t->next;
    Free_One_DXF_LType(t);
    t = n;
  }
  m->firstLineType = nullptr;
}

// The name sought is passed in core.lineBuffer. The match is exact, letter case included, and the
// first in list order wins.
tag_DXF_LTYPE* TStoragePart::Find_LType() {
  for (tag_DXF_LTYPE* t = core.currentModel->firstLineType; t; t = t->next)
    if (std::strcmp(t->name, core.lineBuffer) == 0) return t;
  return nullptr;
}

tag_DXF_STYLE* TStoragePart::Alloc_DXF_Style() {
  tag_DXF_STYLE* s = Model_New<tag_DXF_STYLE>(1);
  if (s) appendTo(core.currentModel->firstStyle, s);
  return s;
}

void TStoragePart::Free_One_DXF_Style(tag_DXF_STYLE* s) {
  if (!s) return;
  Model_Free(s->fontFile);
  Model_Free(s->bigFontFile);
  Model_Free(s);
}

void TStoragePart::Free_DXF_Style() {
  tag_OBJECT_DATA* m = core.currentModel;
  for (tag_DXF_STYLE* s = m->firstStyle; s;) {
    tag_DXF_STYLE* n = s->next;
    Free_One_DXF_Style(s);
    s = n;
  }
  m->firstStyle = nullptr;
}

tag_DXF_STYLE* TStoragePart::Find_Style() {
  for (tag_DXF_STYLE* s = core.currentModel->firstStyle; s; s = s->next)
    if (std::strcmp(s->name, core.lineBuffer) == 0) return s;
  return nullptr;
}

// Goes by the `used` flags, which must be up to date before the call. Layers go first, so the pass
// over line types visits just the layers that remain.
void TStoragePart::Remove_Unused_DXF_Items() {
  tag_OBJECT_DATA* m = core.currentModel;
  // Dropped before the layers, as its entries would point at freed records, and built again once
  // the layer list is final.
  Free_layerPtrs();
  for (tag_DXF_LAYER* l = m->firstLayer; l;) {
    tag_DXF_LAYER* n = l->next;
    if (!l->used) core.Layers().Free_One_Layer(l, kDeleteLayerNode);
    l = n;
  }
  Set_layerPtrs();
  for (tag_DXF_LTYPE* t = m->firstLineType; t;) {
    tag_DXF_LTYPE* n = t->next;
    if (!t->used) {
      // In a list A, B, C with B unused, A and C are joined and the head stays; with A unused, B
      // gets a null prev and becomes the head.
      if (t->prev) t->prev->next = n;
      if (n) n->prev = t->prev;
      if (m->firstLineType == t) m->firstLineType = n;
      // Layers that named it keep no dangling pointer.
      for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
        if (l->lineType == t) l->lineType = nullptr;
      Free_One_DXF_LType(t);
      if (m->lineTypeCount > 0) --m->lineTypeCount;
    }
    t = n;
  }
  for (tag_DXF_STYLE* s = m->firstStyle; s;) {
    tag_DXF_STYLE* n = s->next;
    if (!s->used) {
      if (s->prev) s->prev->next = n;
      if (n) n->prev = s->prev;
      if (m->firstStyle == s) m->firstStyle = n;
      Free_One_DXF_Style(s);
      if (m->styleCount > 0) --m->styleCount;
    }
    s = n;
  }
}

// ---- blocks ------------------------------------------------------------------------------

tag_DXF_BLOCK* TStoragePart::Alloc_DXF_Block() {
  tag_DXF_BLOCK* b = Model_New<tag_DXF_BLOCK>(1);
  if (!b) {
    core.Display_OutOfMemory_Msg64("DXF Block", sizeof(tag_DXF_BLOCK));
    return nullptr;
  }
  appendTo(core.currentModel->firstBlock, b);
  ++core.currentModel->blockCount;
  core.currentModel->dxfCount = 0;
  return b;
}

// Frees the block with its chunks and object records but leaves the neighbours' links alone, so
// the caller mends or drops the list, as Free_All_Blocks does.
void TStoragePart::Free_DXF_Block(tag_DXF_BLOCK* b) {
  if (!b) return;
  for (tag_DXF_DATA* c = b->firstDXF; c;) {
    tag_DXF_DATA* n = c->next;
    Free_DXF_Data(c);
    c = n;
  }
  // The loop that follows passes the first record as both record and head, so each turn frees it
  // and gets its successor back, until none is left.
  b->firstDXF = nullptr;
  while (b->tdddData) b->tdddData = Free_TDDD_Data(b->tdddData, b->tdddData);
  Model_Free(b);
}

void TStoragePart::Free_All_Blocks() {
  tag_OBJECT_DATA* m = core.currentModel;
  for (tag_DXF_BLOCK* b = m->firstBlock; b;) {
    tag_DXF_BLOCK* n = b->next;
    Free_DXF_Block(b);
    b = n;
  }
  m->firstBlock = nullptr;
  Free_blockPtrs();
}

// ---- DXF VERTEX records -------------------------------------------------------------------

tag_DXF_VERTEX* TStoragePart::Alloc_DXF_Vertex() {
  tag_DXF_COMMON& c = core.currentModel->dxfCommon;
  // An emptied list may leave lastVertex behind; without this the new record would be hung on a
  // freed one and not be reached from firstVertex.
  if (!c.firstVertex) c.lastVertex = nullptr;
  tag_DXF_VERTEX* v = Alloc_Counted<tag_DXF_VERTEX>(1, "newVertex");
  if (!v) return nullptr;
  // Keeping the tail spares the walk that appendTo makes from the head.
  if (c.lastVertex) {
    c.lastVertex->next = v;
    v->prev = c.lastVertex;
  } else {
    c.firstVertex = v;
  }
  c.lastVertex = v;
  ++core.currentModel->dxfVertexCount;
  return v;
}

void TStoragePart::Free_DXF_Vertex(tag_DXF_VERTEX* v) { Model_Free(v); }

void TStoragePart::Free_All_DXF_Vertex() {
  tag_DXF_COMMON& c = core.currentModel->dxfCommon;
  freeChain(c.firstVertex);
  c.lastVertex = nullptr;
}

// ---- Imagine object records, scene cameras and lights, display-list blocks ---------------

tag_TDDD_DATA* TStoragePart::Alloc_TDDD_Data() {
  // The record is handed over unlinked; joining it to a list is up to the caller.
  tag_TDDD_DATA* t = Model_New<tag_TDDD_DATA>(1);
  if (!t) core.Display_OutOfMemory_Msg64("IOB Data", sizeof(tag_TDDD_DATA));
  return t;
}

// Returns the head to store back: the successor when the head itself is freed, otherwise the head
// given. Freeing A from A, B sets B's prev to null and returns B.
tag_TDDD_DATA* TStoragePart::Free_TDDD_Data(tag_TDDD_DATA* record, tag_TDDD_DATA* head) {
  if (!record) return head;
  if (record == head) head = record->next;
  if (record->prev) record->prev->next = record->next;
  if (record->next) record->next->prev = record->prev;
  Model_Free(record);
  return head;
}

// `first` is a copy, so the caller still has to clear its own pointer.
void TStoragePart::Free_All_TDDD_Data(tag_TDDD_DATA* first) { freeChain(first); }

tag_SCENE_CAMERA* TStoragePart::Alloc_Scene_Camera() {
  tag_SCENE_CAMERA* c = Alloc_Counted<tag_SCENE_CAMERA>(1, "newSceneCamera");
  if (c) appendTo(core.currentModel->sceneCameras, c);
  return c;
}

tag_SCENE_LIGHT* TStoragePart::Alloc_Scene_Light() {
  tag_SCENE_LIGHT* l = Alloc_Counted<tag_SCENE_LIGHT>(1, "newLight");
  if (l) appendTo(core.currentModel->sceneLights, l);
  return l;
}

void TStoragePart::Free_All_Scene_Cameras() { freeChain(core.currentModel->sceneCameras); }
void TStoragePart::Free_All_Scene_Lights() { freeChain(core.currentModel->sceneLights); }

tag_OGL_DISPLAY_LIST* TStoragePart::Alloc_OGL_Display_List() {
  tag_OGL_DISPLAY_LIST* b = Model_New<tag_OGL_DISPLAY_LIST>(1);
  if (!b) core.Display_OutOfMemory_Msg64("OGL_DISPLAY_LIST", sizeof(tag_OGL_DISPLAY_LIST));
  return b;
}

void TStoragePart::Free_One_OGL_Display_List(tag_OGL_DISPLAY_LIST* b) { Model_Free(b); }

// ---- layer-tree nesting stack -----------------------------------------------------------------

void TStoragePart::Resize_MyTree1Stack() {
  tag_OBJECT_DATA* m = core.currentModel;
  void** old = m->treeStack;
  int oldSize = m->treeStackSize;
  // The old array is kept aside while a larger one is made, 100 slots becoming 200, and is freed
  // only after its entries are copied.
  m->treeStack = nullptr;
  m->treeStackSize = oldSize + 100;
  Alloc_MyTree1Stack();
  // errorCount may also hold an earlier error; then too the old stack and size come back, so the
  // nodes already pushed are kept.
  if (core.errorCount || !m->treeStack) {
    Model_Free(m->treeStack);
    m->treeStack = old;
    m->treeStackSize = oldSize;
    return;
  }
  if (old && oldSize > 0) std::memcpy(m->treeStack, old, sizeof(void*) * size_t(oldSize));
  Model_Free(old);
}

// Without a stack, or when it cannot grow, the node is not stored and the count stays, so after an
// error a pop need not return the last node pushed.
void TStoragePart::Push_MyTree1Stack(void* node) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->treeStack) return;
  if (m->treeStackCount >= m->treeStackSize) {
    Resize_MyTree1Stack();
    if (core.errorCount || m->treeStackCount >= m->treeStackSize) return;
  }
  m->treeStack[m->treeStackCount++] = node;
}

void* TStoragePart::Pop_MyTree1Stack() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->treeStack || m->treeStackCount <= 0) return nullptr;
  return m->treeStack[--m->treeStackCount];
}

// ---- layer totals -----------------------------------------------------------------------------

void TStoragePart::Get_Layer_Totals(tag_DXF_DATA* firstChunk) {
  tag_OBJECT_DATA* m = core.currentModel;
  // Cleared for every layer first, so a layer without chunks in this list reads 0 and a repeated
  // call does not add up twice.
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    l->meshVertexTotal = l->lineVertexTotal = l->cloudVertexTotal = 0;
    l->meshEdgeTotal = l->lineEdgeTotal = l->meshFaceTotal = l->singleFaceTotal = l->quadTotal = 0;
    l->normListTotal = l->uvListTotal = l->normUvListTotal = 0;
  }
  for (tag_DXF_DATA* c = firstChunk; c; c = c->next) {
    tag_DXF_LAYER* l = c->layer;
    if (!l || c->vertexCount == 0 || !c->vertexs) continue;
    // No edges makes the chunk a cloud, edges with faces a mesh, edges without a face array lines.
    // Edges with a face array but a faceCount of 0 count nowhere.
    if (c->edgeCount == 0 || !c->edges) {
      l->cloudVertexTotal += c->vertexCount;
    } else if (c->faceCount != 0 && c->faces) {
      l->meshVertexTotal += c->vertexCount;
      l->meshEdgeTotal += c->edgeCount;
      l->meshFaceTotal += c->faceCount;
      // A quad is two face records: a box of 6 quads on 8 shared vertices adds 8 vertices, 12
      // faces, 6 quads and no single faces.
      l->singleFaceTotal += c->triangleCount;
      l->quadTotal += c->quadCount;
      l->normListTotal += Chunk_Extra(c).vertNormGroups;
      l->uvListTotal += Chunk_Extra(c).uvListGroups;
      l->normUvListTotal += Chunk_Extra(c).normUvGroups;
    } else if (!c->faces) {
      l->lineVertexTotal += c->vertexCount;
      l->lineEdgeTotal += c->edgeCount;
    }
  }
  // Another list, such as a block's, ends here with layer totals alone; modelTotals stand for the
  // model's own chunks.
  if (!firstChunk || firstChunk != m->firstDXF) return;
  for (int32_t& t : m->modelTotals) t = 0;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    // The index fixes the meaning: vertices in 0 to 2, edges in 3 and 4, faces in 5 to 7, where 5
    // counts both halves of a quad and 7 counts it once.
    m->modelTotals[0] += l->meshVertexTotal;
    m->modelTotals[1] += l->lineVertexTotal;
    m->modelTotals[2] += l->cloudVertexTotal;
    m->modelTotals[3] += l->meshEdgeTotal;
    m->modelTotals[4] += l->lineEdgeTotal;
    m->modelTotals[5] += l->meshFaceTotal;
    m->modelTotals[6] += l->singleFaceTotal;
    m->modelTotals[7] += l->quadTotal;
  }
  core.Dialogs().LayerEditDlg_Set_Total_PET_Edit();
}

// ---- pointer tables ---------------------------------------------------------------------------

namespace {
// Builds a table of the list's members that `keep` accepts, in list order.
// A failed allocation is reported and leaves the table absent; the count
// stays set, so users test the table before indexing it.
template <class T, class Keep>
void buildTable(TVexaBase* core, T**& table, int32_t& count, T* first, const char* name, Keep keep) {
  // The old table goes first, so calling again refreshes it; when nothing is accepted it stays
  // null with a count of 0.
  Model_Free(table);
  table = nullptr;
  count = 0;
  for (T* p = first; p; p = p->next)
    if (keep(p)) ++count;
  if (count == 0) return;
  table = Model_New<T*>(count);
  if (!table) {
    core->Display_OutOfMemory_Msg64(name, Model_ByteCount(count, sizeof(T*)));
    return;
  }
  int i = 0;
  // `keep` must answer as in the first pass; `i < count` holds the writes inside the table. With 5
  // layers and the 2nd and 4th accepted, count is 2, table[0] is the 2nd and table[1] the 4th.
  for (T* p = first; p && i < count; p = p->next)
    if (keep(p)) table[i++] = p;
}
auto all = [](const auto*) { return true; };
}  // namespace

void TStoragePart::Set_layerPtrs() {
  tag_OBJECT_DATA* m = core.currentModel;
  buildTable(&core, m->layerPtrs, m->layerCount, m->firstLayer, "Layer Pointers", all);
  m->layerPtrsCount = m->layerCount;
}

// layerCount stays, since the layers themselves are still there; layerPtrsCount goes to 0 with the
// table.
void TStoragePart::Free_layerPtrs() {
  Model_Free(core.currentModel->layerPtrs);
  core.currentModel->layerPtrs = nullptr;
  core.currentModel->layerPtrsCount = 0;
}

void TStoragePart::Set_blockPtrs() {
  tag_OBJECT_DATA* m = core.currentModel;
  // Counts the list afresh, replacing the running blockCount kept by Alloc_DXF_Block.
  buildTable(&core, m->blockPtrs, m->blockCount, m->firstBlock, "DXF Block Pointers", all);
}

void TStoragePart::Free_blockPtrs() {
  Model_Free(core.currentModel->blockPtrs);
  core.currentModel->blockPtrs = nullptr;
}

void TStoragePart::Set_ltypePtrs() {
  tag_OBJECT_DATA* m = core.currentModel;
  buildTable(&core, m->lineTypePtrs, m->lineTypeCount, m->firstLineType, "LType Pointers", all);
}

void TStoragePart::Free_ltypePtrs() {
  Model_Free(core.currentModel->lineTypePtrs);
  core.currentModel->lineTypePtrs = nullptr;
}

void TStoragePart::Set_stylePtrs() {
  tag_OBJECT_DATA* m = core.currentModel;
  buildTable(&core, m->stylePtrs, m->styleCount, m->firstStyle, "Style Pointers", all);
}

void TStoragePart::Free_stylePtrs() {
  Model_Free(core.currentModel->stylePtrs);
  core.currentModel->stylePtrs = nullptr;
}

// Holds just the layers with colorSelected set, so an index here is not an index into layerPtrs,
// and a changed selection shows only after another call.
void TStoragePart::Set_colorLayerPtrs() {
  tag_OBJECT_DATA* m = core.currentModel;
  buildTable(&core, m->colorLayerPtrs, m->colorLayerCount, m->firstLayer, "Color Layer Pointers",
             [](const tag_DXF_LAYER* l) { return l->colorSelected != 0; });
  m->colorLayerPtrsSize = m->colorLayerCount;
}

void TStoragePart::Free_colorLayerPtrs() {
  Model_Free(core.currentModel->colorLayerPtrs);
  core.currentModel->colorLayerPtrs = nullptr;
  core.currentModel->colorLayerPtrsSize = 0;
}
