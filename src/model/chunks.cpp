// Mesh chunks: allocation, the list and layer chains, release and backup.
#include <cstdint>
#include <new>
#include <unordered_map>
#include <vector>

#include "app/vexabase.h"
#include "model/storage_part.h"
#include "model/upcalls.h"

tag_DXF_DATA* TStoragePart::Get_New_DXF_Data() { return Alloc_Counted<tag_DXF_DATA>(1, "currentDXF"); }

tag_DXF_DATA* TStoragePart::Alloc_DXF_Data(int listKind, tag_DXF_BLOCK* block, tag_DXF_LAYER*) {
  tag_DXF_DATA* c = Get_New_DXF_Data();
  if (!c) {
    ++core.errorCount;
    return nullptr;
  }
  tag_OBJECT_DATA* m = core.currentModel;
  c->block = block;
  tag_DXF_DATA** head = nullptr;
  if (listKind == 1) {
    c->next = m->firstDXF;
    if (m->firstDXF) m->firstDXF->prev = c;
    m->firstDXF = c;
  } else {
    head = listKind == 0 ? (block ? &block->firstDXF : nullptr) : &m->shrinkDXF;
    if (head) {
      if (!*head) {
        *head = c;
      } else {
        tag_DXF_DATA* last = *head;
        while (last->next) last = last->next;
        last->next = c;
        c->prev = last;
      }
    }
  }
  ++m->dxfCount;
  return c;
}

tag_DXF_DATA* TStoragePart::Free_One_DXF_Data(tag_DXF_DATA* chunk, tag_DXF_DATA* head) {
  if (!chunk || !head) return head;
  tag_OBJECT_DATA* m = core.currentModel;
  bool mainList = head == m->firstDXF;
  if (chunk == head) {
    // The chains stay valid only when they were valid: a stale chain must not
    // start to look current.
    if (chunk == m->firstDXF && m->layerChainHead == chunk) m->layerChainHead = chunk->next;
    if (chunk == m->drawDXF) m->drawDXF = chunk->next;
    head = chunk->next;
    if (head) head->prev = nullptr;
  }
  if (chunk->prev) chunk->prev->next = chunk->next;
  if (chunk->next) chunk->next->prev = chunk->prev;
  if (mainList) {
    if (chunk->layer && chunk->layer->firstDXF == chunk) {
      chunk->layer->firstDXF = chunk->nextInLayer;
      if (chunk->nextInLayer) chunk->nextInLayer->prevInLayer = nullptr;
    }
    if (chunk->prevInLayer) chunk->prevInLayer->nextInLayer = chunk->nextInLayer;
    if (chunk->nextInLayer) chunk->nextInLayer->prevInLayer = chunk->prevInLayer;
  }
  // No pick may keep pointing into the chunk.
  if (m->pickedChunk == chunk) m->pickedChunk = nullptr, m->pickedFace = -1;
  if (m->editChunk == chunk) {
    m->editChunk = nullptr, m->quadToolTriangle = m->quadToolQuad = -1;
    m->pickedVertex = m->pickedVertex2 = nullptr;
    m->pickState = m->groupPicked = m->pickCount = 0;
  }
  if (m->markerChunk == chunk) m->markerChunk = nullptr, m->foundVertex = m->pickVertex2 = nullptr;
  Free_DXF_Data(chunk);
  return head;
}

void TStoragePart::Free_DXF_Data(tag_DXF_DATA* chunk) {
  if (!chunk) return;
  upcall::Forget_View_References(core, nullptr, chunk);
  Clean_DXF_Data(chunk);
  Model_Free(chunk);
  --core.currentModel->dxfCount;
}

namespace {
void freeList(void*& p) {
  Model_Free(p);
  p = nullptr;
}
// The per-corner lists the side block holds.
void freeCornerLists(tag_CHUNK_EXTRA* x) {
  if (!x) return;
  freeList(x->uvList);
  freeList(x->uvListSort);
  x->uvListCount = x->uvListGroups = 0;
  freeList(x->vertNormList);
  freeList(x->vertNormSort);
  x->vertNormCount = x->vertNormGroups = 0;
  freeList(x->normUvList);
  freeList(x->normUvSort);
  x->normUvCount = x->normUvGroups = 0;
  freeList(x->vertColorList);
  freeList(x->vertColorSort);
  x->vertColorCount = x->vertColorGroups = 0;
}
}  // namespace

tag_CHUNK_EXTRA* TStoragePart::Chunk_Extra_Set(tag_DXF_DATA* c) {
  if (!c) return nullptr;
  if (!c->extra) c->extra = Alloc_Counted<tag_CHUNK_EXTRA>(1, "Chunk Values");
  return c->extra;
}

void TStoragePart::Clean_DXF_Data(tag_DXF_DATA* c, bool keepSideValues) {
  if (!c) return;
  if (c->backupDXF) {
    Free_DXF_Data(c->backupDXF);
    c->backupDXF = nullptr;
  }
  if (c->dxfSpecials) core.aka_Free_DXF_Specials(c);
  if (c->vertexs) Free_Vertexs(c);
  if (c->undoVertexs) Free_UndoVertexs(c);
  if (c->edges) Free_Edges(c);
  if (c->faces) Free_Connects(c);
  if (c->cloudColors) Free_Cloud_Colors(c);
  if (c->undoCloudColors) Free_Undo_Cloud_Colors(c);
  Free_faceRGB(c);
  Free_faceReflect(c);
  Free_faceFilter(c);
  freeCornerLists(c->extra);
  for (tag_DXF_MESH* p = c->dxfMesh; p;) {
    tag_DXF_MESH* n = p->next;
    Free_DXF_Mesh(p);
    p = n;
  }
  c->dxfMesh = nullptr;
  Free_Text(c);
  if (!keepSideValues) {
    Model_Free(c->extra);
    c->extra = nullptr;
  }
  c->vertexCount = c->edgeCount = c->faceCount = 0;
  c->vertexSize = c->edgeSize = c->faceSize = 0;
}

namespace {
// The fields the backup takes over and gives back. `to` has been cleaned.
void moveArrays(TStoragePart& storage, tag_DXF_DATA* to, tag_DXF_DATA* from) {
  auto mv = [](auto& dst, auto& src) {
    dst = src;
    src = {};
  };
  // The per-face bytes and the texture, normal and normal-texture lists go
  // along; the side block they live in is made for `to` only when there are
  // some. Without one (memory ran out: counted) they stay where they are.
  tag_CHUNK_EXTRA* f = from->extra;
  const bool lists = f && (f->faceRGB || f->faceReflect || f->faceFilter || f->uvList || f->uvListSort ||
                           f->uvListCount || f->uvListGroups || f->vertNormList || f->vertNormSort ||
                           f->vertNormCount || f->vertNormGroups || f->normUvList || f->normUvSort ||
                           f->normUvCount || f->normUvGroups);
  if (tag_CHUNK_EXTRA* t = lists ? storage.Chunk_Extra_Set(to) : nullptr) {
    mv(t->faceRGB, f->faceRGB);
    mv(t->faceReflect, f->faceReflect);
    mv(t->faceFilter, f->faceFilter);
    mv(t->uvListCount, f->uvListCount);
    mv(t->uvListGroups, f->uvListGroups);
    mv(t->uvList, f->uvList);
    mv(t->uvListSort, f->uvListSort);
    mv(t->vertNormCount, f->vertNormCount);
    mv(t->vertNormGroups, f->vertNormGroups);
    mv(t->vertNormList, f->vertNormList);
    mv(t->vertNormSort, f->vertNormSort);
    mv(t->normUvCount, f->normUvCount);
    mv(t->normUvGroups, f->normUvGroups);
    mv(t->normUvList, f->normUvList);
    mv(t->normUvSort, f->normUvSort);
  }
  mv(to->dxfSpecials, from->dxfSpecials);
  mv(to->vertexs, from->vertexs);
  mv(to->undoVertexs, from->undoVertexs);
  mv(to->edges, from->edges);
  mv(to->faces, from->faces);
  mv(to->cloudColors, from->cloudColors);
  mv(to->undoCloudColors, from->undoCloudColors);
  mv(to->vertexSize, from->vertexSize);
  mv(to->undoVertexSize, from->undoVertexSize);
  mv(to->edgeSize, from->edgeSize);
  mv(to->faceSize, from->faceSize);
  mv(to->vertexCount, from->vertexCount);
  mv(to->undoVertexCount, from->undoVertexCount);
  mv(to->edgeCount, from->edgeCount);
  mv(to->faceCount, from->faceCount);
}
}  // namespace

void TStoragePart::TransferToBackup_DXF_Data(tag_DXF_DATA* chunk) {
  if (!chunk || !chunk->backupDXF) return;
  Clean_DXF_Data(chunk->backupDXF);
  moveArrays(*this, chunk->backupDXF, chunk);
}

void TStoragePart::TransferFromBackup_DXF_Data(tag_DXF_DATA* chunk) {
  if (!chunk || !chunk->backupDXF) return;
  tag_DXF_DATA* backup = chunk->backupDXF;
  chunk->backupDXF = nullptr;
  Clean_DXF_Data(chunk, true);
  moveArrays(*this, chunk, backup);
}

void TStoragePart::Free_Vertexs(tag_DXF_DATA* c) {
  if (!c) return;
  Free_Vertex_Array(c->vertexs);
  c->vertexs = nullptr;
  c->vertexSize = c->vertexCount = 0;
}
void TStoragePart::Free_UndoVertexs(tag_DXF_DATA* c) {
  if (!c) return;
  Free_Vertex_Array(c->undoVertexs);
  c->undoVertexs = nullptr;
  c->undoVertexSize = c->undoVertexCount = 0;
}
void TStoragePart::Free_Edges(tag_DXF_DATA* c) {
  if (!c) return;
  Free_Edge_Array(c->edges);
  c->edges = nullptr;
  c->edgeSize = c->edgeCount = 0;
}
void TStoragePart::Free_Connects(tag_DXF_DATA* c) {
  if (!c) return;
  Free_Connect_Array(c->faces);
  c->faces = nullptr;
  c->faceSize = c->faceCount = c->triangleCount = c->quadCount = c->quadEdgeCount = 0;
}
void TStoragePart::Free_Cloud_Colors(tag_DXF_DATA* c) {
  if (!c) return;
  Free_Cloud_Color_Array(c->cloudColors);
  c->cloudColors = nullptr;
  c->cloudColorSize = c->cloudColorCount = 0;
}
void TStoragePart::Free_Undo_Cloud_Colors(tag_DXF_DATA* c) {
  if (!c) return;
  Free_Cloud_Color_Array(c->undoCloudColors);
  c->undoCloudColors = nullptr;
  c->undoCloudColorSize = c->undoCloudColorCount = 0;
}
void TStoragePart::Free_faceRGB(tag_DXF_DATA* c) {
  if (!c || !c->extra) return;
  Model_Free(c->extra->faceRGB);
  c->extra->faceRGB = nullptr;
}
void TStoragePart::Free_faceReflect(tag_DXF_DATA* c) {
  if (!c || !c->extra) return;
  Model_Free(c->extra->faceReflect);
  c->extra->faceReflect = nullptr;
}
void TStoragePart::Free_faceFilter(tag_DXF_DATA* c) {
  if (!c || !c->extra) return;
  Model_Free(c->extra->faceFilter);
  c->extra->faceFilter = nullptr;
}
void TStoragePart::Free_Text(tag_DXF_DATA* c) {
  if (!c) return;
  delete c->text;
  c->text = nullptr;
}
void TStoragePart::Free_DXF_Mesh(tag_DXF_MESH* mesh) {
  if (!mesh) return;
  Free_Vertex_Array(mesh->vertexs);
  Free_Edge_Array(mesh->edges);
  Free_Connect_Array(mesh->faces);
  Model_Free(mesh);
}

void TStoragePart::Clear_firstDXF_From_Layers() {
  tag_OBJECT_DATA* m = core.currentModel;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) l->firstDXF = nullptr;
  m->layerChainHead = nullptr;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) c->prevInLayer = c->nextInLayer = nullptr;
}

void TStoragePart::Put_firstDXF_In_Layers() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->firstDXF || !m->firstLayer) return;
  Clear_firstDXF_From_Layers();
  // Each layer's chain is its chunks in list order: one walk appends every
  // chunk to its layer's chain, whose last chunk is kept by layer (and the
  // last layer's at hand: chunks come in runs). A traced picture has
  // millions of chunks, which a sort by layer would each fetch many times.
  try {
    std::unordered_map<tag_DXF_LAYER*, tag_DXF_DATA*> last;
    tag_DXF_LAYER* runLayer = nullptr;
    tag_DXF_DATA* runLast = nullptr;
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
      tag_DXF_LAYER* layer = c->layer;
      if (!layer) continue;
      if (layer != runLayer) {
        if (runLayer) last[runLayer] = runLast;
        const auto found = last.find(layer);
        runLast = found == last.end() ? nullptr : found->second;
        runLayer = layer;
      }
      if (runLast) {
        runLast->nextInLayer = c;
        c->prevInLayer = runLast;
      } else {
        layer->firstDXF = c;
      }
      runLast = c;
    }
    m->layerChainHead = m->firstDXF;
  } catch (const std::bad_alloc&) {
    Clear_firstDXF_From_Layers();
    int64_t n = 0;
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) ++n;
    core.Display_OutOfMemory_Msg64("dxfDataList", Model_ByteCount(n, sizeof(tag_DXF_DATA*)));
  }
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) c->listIndex = 0;
}
