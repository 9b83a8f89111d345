// Mesh chunks: allocation, the list and layer chains, release and backup.
#include <cassert>
#include <cstdint>
#include <new>
#include <unordered_set>

#include "app/vexabase.h"
#include "model/layer_chains.h"
#include "model/storage_part.h"
#include "model/upcalls.h"

tag_DXF_DATA* TStoragePart::Get_New_DXF_Data() { return Alloc_Counted<tag_DXF_DATA>(1, "currentDXF"); }

// listKind 1 puts the chunk at the front of the main list, 0 at the end of the block's list, and
// other values at the end of shrinkDXF. The layer argument is not used: the caller sets c->layer
// itself. Returns null, with the error counted, when memory runs out.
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
    // Its maker gives it its layer: the chains are made again when walked.
    Layer_Chains_Changed(m);
  } else {
    // Kind 0 without a block leaves head null: the chunk is then in no list and only the caller
    // holds it.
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
  // Counts the chunk whichever list it went to, even none; Free_DXF_Data takes it off again.
  ++m->dxfCount;
  return c;
}

// Unlinks the chunk from its list and layer chain, then frees it. The caller must store the
// returned head in place of the old one, since firstDXF is not changed here. An unknown head
// (null) or chunk (null) changes nothing.
tag_DXF_DATA* TStoragePart::Free_One_DXF_Data(tag_DXF_DATA* chunk, tag_DXF_DATA* head) {
  if (!chunk || !head) return head;
  tag_OBJECT_DATA* m = core.currentModel;
  // Chains that follow the list go on following it. A chunk of another list,
  // or of the main list under a head its caller keeps apart, may still be
  // on a chain: the chains are then made again when walked.
  const bool chained = head == m->firstDXF && Layer_Chains_Current(m);
  if (!chained) Layer_Chains_Changed(m);
  if (chunk == head) {
    // Runs ahead of firstDXF. With the list A, B and A freed, layerChainHead is B while firstDXF
    // is still A, so the chains do not count as current until the caller stores the returned B.
    if (chained) m->layerChainHead = chunk->next;
    if (chunk == m->drawDXF) m->drawDXF = chunk->next;
    head = chunk->next;
    if (head) head->prev = nullptr;
  }
  if (chunk->prev) chunk->prev->next = chunk->next;
  if (chunk->next) chunk->next->prev = chunk->prev;
  // The neighbours in the layer must let go of the chunk before it is freed, or the next walk of
  // the chain would run into freed memory.
  if (chained) {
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

// Does not unlink: a chunk that is in a list must be taken out first, as Free_One_DXF_Data does. A
// backup hangs on its chunk alone, so Clean_DXF_Data passes it here directly.
void TStoragePart::Free_DXF_Data(tag_DXF_DATA* chunk) {
  if (!chunk) return;
  // A chunk made later at this address must not pass for the chains' head.
  if (chunk == core.currentModel->layerChainHead) Layer_Chains_Changed(core.currentModel);
  // Comes before the cleaning, while the chunk and its arrays still exist.
  upcall::Forget_View_References(core, nullptr, chunk);
  Clean_DXF_Data(chunk);
  Model_Free(chunk);
  --core.currentModel->dxfCount;
}

namespace {
// Takes the pointer by reference, so the field in the side block itself becomes null and no freed
// list stays reachable.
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

// Makes the side block on first use. Callers must check for null, which comes back for a null
// chunk and when memory runs out.
tag_CHUNK_EXTRA* TStoragePart::Chunk_Extra_Set(tag_DXF_DATA* c) {
  if (!c) return nullptr;
  if (!c->extra) c->extra = Alloc_Counted<tag_CHUNK_EXTRA>(1, "Chunk Values");
  return c->extra;
}

// Empties a chunk but keeps the record, its list links and its layer, so it can be filled again.
// With keepSideValues the side block survives with its remaining values; the lists and per-face
// bytes freed below are gone either way.
void TStoragePart::Clean_DXF_Data(tag_DXF_DATA* c, bool keepSideValues) {
  if (!c) return;
  if (c->backupDXF) {
    // This comes back into Clean_DXF_Data for the backup itself, and also takes the backup off
    // dxfCount.
    Free_DXF_Data(c->backupDXF);
    c->backupDXF = nullptr;
  }
  if (c->dxfSpecials) core.aka_Free_DXF_Specials(c);
  if (c->vertexs) Free_Vertexs(c);
  // Called without a test for undoVertexs, because it also frees undoFaces in the side block,
  // which may be there alone.
  Free_UndoVertexs(c);
  if (c->edges) Free_Edges(c);
  if (c->faces) Free_Connects(c);
  if (c->cloudColors) Free_Cloud_Colors(c);
  if (c->undoCloudColors) Free_Undo_Cloud_Colors(c);
  Free_faceRGB(c);
  Free_faceReflect(c);
  Free_faceFilter(c);
  // The lists have to go before the side block does: it holds the pointers through which they are
  // freed.
  freeCornerLists(c->extra);
  for (tag_DXF_MESH* p = c->dxfMesh; p;) {
    // Read before the mesh is freed, since the link is part of the freed record.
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
  // Hands an array over and clears the source, so that it has one owner and is not freed twice.
  // Whatever dst held is overwritten without being freed, which is why `to` must be clean.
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
                           f->normUvCount || f->normUvGroups || f->undoFaces);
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
    mv(t->undoFaceCount, f->undoFaceCount);
    mv(t->undoFaces, f->undoFaces);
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

// Moves rather than copies: afterwards the chunk has no vertices, edges or faces and its counts
// are 0, so the caller has to fill it anew. What the backup held before is freed. Without a backup
// record nothing happens.
void TStoragePart::TransferToBackup_DXF_Data(tag_DXF_DATA* chunk) {
  if (!chunk || !chunk->backupDXF) return;
  Clean_DXF_Data(chunk->backupDXF);
  moveArrays(*this, chunk->backupDXF, chunk);
}

void TStoragePart::TransferFromBackup_DXF_Data(tag_DXF_DATA* chunk) {
  if (!chunk || !chunk->backupDXF) return;
  tag_DXF_DATA* backup = chunk->backupDXF;
  chunk->backupDXF = nullptr;
  // Keeps the side block, because it may hold values that moveArrays does not bring back from the
  // backup.
  Clean_DXF_Data(chunk, true);
  moveArrays(*this, chunk, backup);
}

// Pointer, size and count are cleared together, here and in the functions like it below, so that a
// loop up to the count cannot reach into the freed array.
void TStoragePart::Free_Vertexs(tag_DXF_DATA* c) {
  if (!c) return;
  Free_Vertex_Array(c->vertexs);
  c->vertexs = nullptr;
  c->vertexSize = c->vertexCount = 0;
}
// The undo faces live in the side block but go together with the undo vertices.
void TStoragePart::Free_UndoVertexs(tag_DXF_DATA* c) {
  if (!c) return;
  Free_Vertex_Array(c->undoVertexs);
  c->undoVertexs = nullptr;
  c->undoVertexSize = c->undoVertexCount = 0;
  if (c->extra) {
    Model_Free(c->extra->undoFaces);
    c->extra->undoFaces = nullptr;
    c->extra->undoFaceCount = 0;
  }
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
  // The triangle, quad and quad edge counts describe the freed faces, so they go to 0 as well.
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
// Does not take the mesh out of its chunk's dxfMesh list; Clean_DXF_Data reads the next link first
// and clears the list head afterwards.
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
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) c->prevInLayer = c->nextInLayer = nullptr;
  m->layerChainHead = nullptr;
  // Raised although no chain is made, so that a main list set aside before this call does not come
  // back with its chains marked as kept: the layers' first chunks are gone.
  ++m->layerChainsMade;
  Layer_Chains_Changed(m);
}

void TStoragePart::Put_firstDXF_In_Layers() {
  tag_OBJECT_DATA* m = core.currentModel;
  // Marks the chains as changed first, because Keep_Layer_Chains would otherwise return at once
  // when they look current.
  Layer_Chains_Changed(m);
  Keep_Layer_Chains(m);
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) c->listIndex = 0;
}

namespace {
// Every chain made from the main list, in list order, in passes over the
// list and no memory of its own: a traced picture has millions of chunks.
// While the chains grow, a layer's first chunk holds its last in
// prevInLayer.
void Make_Layer_Chains(tag_OBJECT_DATA* m) {
  // Clearing needs a pass of its own. Done in the pass that links, it would cut off chains that
  // have already begun to grow.
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) l->firstDXF = nullptr;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
    c->prevInLayer = c->nextInLayer = nullptr;
    if (c->layer) c->layer->firstDXF = nullptr;  // also a layer the list of layers does not hold
  }
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
    tag_DXF_LAYER* layer = c->layer;
    if (!layer) continue;
    // The first chunk gives the end of the chain without a walk. For A, B, C on one layer: A
    // points back to itself; B is hung on A and A.prevInLayer becomes B; C is hung on B, found
    // through A, and A.prevInLayer becomes C.
    if (tag_DXF_DATA* head = layer->firstDXF) {
      head->prevInLayer->nextInLayer = c;
      c->prevInLayer = head->prevInLayer;
      head->prevInLayer = c;
    } else {
      layer->firstDXF = c;
      c->prevInLayer = c;
    }
  }
  // Takes the borrowed pointer to the last chunk out of each first chunk, whose prevInLayer must
  // be null in a finished chain.
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
    if (c->layer && c->layer->firstDXF == c) c->prevInLayer = nullptr;
  // Remembers the list head the chains were made from, for Layer_Chains_Current to compare.
  m->layerChainHead = m->firstDXF;
  m->layerChainsKept = true;
  ++m->layerChainsMade;
}

// Walks the main list and the layer's chain in step; `chained` is the chunk that has to come next.
// With A and C on the layer and B on another, the chain A, C passes: A fits, B is skipped, C fits,
// and nothing is left. A layer without chunks passes with a null first chunk.
bool Chain_Matches(const tag_OBJECT_DATA* m, const tag_DXF_LAYER* layer) {
  const tag_DXF_DATA* chained = layer->firstDXF;
  if (chained && chained->prevInLayer) return false;
  for (const tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
    if (c->layer != layer) continue;
    if (c != chained) return false;
    if (c->nextInLayer && c->nextInLayer->prevInLayer != c) return false;
    chained = c->nextInLayer;
  }
  // A chunk left over is on the chain but not in the list under this layer.
  return !chained;
}

// Lists up to this many chunks are checked against the chain walked, in
// builds with checks.
constexpr int kCheckedChunks = 1000;

// Lists over the limit pass unchecked: at chunk 1001 the answer is true without a comparison.
// Builds with NDEBUG drop the assert that calls this, hence maybe_unused.
[[maybe_unused]] bool Small_List_Matches(const tag_OBJECT_DATA* m, const tag_DXF_LAYER* layer) {
  int n = 0;
  for (const tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
    if (++n > kCheckedChunks) return true;
  return !layer || Chain_Matches(m, layer);
}
}  // namespace

// The head test notices a list that was swapped or got a new first chunk. A change further down
// leaves the head as it is, so it has to be reported through Layer_Chains_Changed.
bool Layer_Chains_Current(const tag_OBJECT_DATA* m) {
  return m && m->layerChainsKept && m->layerChainHead == m->firstDXF;
}

// To be called before a chain is walked. Costs a pass over the list only when the chains are out
// of date; `walked` serves the assert alone.
void Keep_Layer_Chains(tag_OBJECT_DATA* m, [[maybe_unused]] const tag_DXF_LAYER* walked) {
  if (!m) return;
  if (Layer_Chains_Current(m)) {
    assert(Small_List_Matches(m, walked) && "a change of the chunk list was not said to the layer chains");
    return;
  }
  Make_Layer_Chains(m);
}

// Only drops the mark. The old chain pointers stay in place and must not be followed until
// Keep_Layer_Chains has run.
void Layer_Chains_Changed(tag_OBJECT_DATA* m) {
  if (m) m->layerChainsKept = false;
}

bool Layer_Chains_Match_List(const tag_OBJECT_DATA* m, const tag_DXF_LAYER* layer) {
  if (!m) return true;
  if (layer) return Chain_Matches(m, layer);
  // Holds each layer to one check, although many chunks share it; the second loop finds layers
  // that are not in the model's list of layers.
  std::unordered_set<const tag_DXF_LAYER*> seen;
  for (const tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
    if (seen.insert(l).second && !Chain_Matches(m, l)) return false;
  for (const tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
    if (c->layer && seen.insert(c->layer).second && !Chain_Matches(m, c->layer)) return false;
  return true;
}

// Leaves the model with an empty main list and returns what Put_Main_List_Back needs. The chunks
// and their links are not touched, and the aside does not own them.
tag_MAIN_LIST_ASIDE Set_Main_List_Aside(tag_OBJECT_DATA* m) {
  const tag_MAIN_LIST_ASIDE aside{m->firstDXF, m->drawDXF, m->layerChainHead, m->layerChainsKept, m->layerChainsMade};
  m->firstDXF = m->drawDXF = nullptr;
  return aside;
}

void Put_Main_List_Back(tag_OBJECT_DATA* m, const tag_MAIN_LIST_ASIDE& aside) {
  m->firstDXF = aside.first;
  m->drawDXF = aside.drawn;
  m->layerChainHead = aside.chainHead;
  // Chains made in between belong to the other list and have overwritten the layers' first chunks.
  // If `made` was 7 and a walk raised the count to 8, the mark stays off and the next walk makes
  // the chains again.
  m->layerChainsKept = aside.kept && m->layerChainsMade == aside.made;
}

void Move_Chunks_To_Layer(tag_OBJECT_DATA* m, const std::vector<tag_DXF_DATA*>& chunks, tag_DXF_LAYER* to) {
  if (chunks.empty()) return;
  // The chains are followed only into a layer that has no chunks yet, where appending is enough.
  // The new chain takes the order of `chunks`, so that must be the order of the main list.
  const bool follow = to && !to->firstDXF && Layer_Chains_Current(m);
  tag_DXF_DATA* tail = nullptr;
  for (tag_DXF_DATA* c : chunks) {
    // A chunk named twice is passed over the second time, as its layer is already `to`. Moving B
    // and D out of A, B, C, D leaves A, C and makes the chain B, D.
    if (follow && c->layer != to) {
      if (c->prevInLayer)
        c->prevInLayer->nextInLayer = c->nextInLayer;
      else if (c->layer && c->layer->firstDXF == c)
        c->layer->firstDXF = c->nextInLayer;
      if (c->nextInLayer) c->nextInLayer->prevInLayer = c->prevInLayer;
      // Cut before the chunk becomes the tail, or the rest of its old chain would come along.
      c->nextInLayer = nullptr;
      c->prevInLayer = tail;
      if (tail)
        tail->nextInLayer = c;
      else
        to->firstDXF = c;
      tail = c;
    }
    c->layer = to;
  }
  if (!follow) Layer_Chains_Changed(m);
}

// Adds a chunk that is in no list: its old links are overwritten. Walks to the end of the list on
// each call, and leaves dxfCount alone.
void Append_To_Main_List(tag_OBJECT_DATA* m, tag_DXF_DATA* c) {
  if (!c) return;
  // Asked before the list changes, since a chunk put into an empty list becomes the new head.
  const bool current = Layer_Chains_Current(m);
  c->next = c->prevInLayer = c->nextInLayer = nullptr;
  tag_DXF_DATA* last = m->firstDXF;
  while (last && last->next) last = last->next;
  c->prev = last;
  if (last) {
    last->next = c;
  } else {
    m->firstDXF = c;
    if (current) m->layerChainHead = c;
  }
  if (!current || !c->layer) return;
  // The last chunk of the list is also the last of its layer, so the end of the chain is its right
  // place.
  tag_DXF_DATA* tail = c->layer->firstDXF;
  while (tail && tail->nextInLayer) tail = tail->nextInLayer;
  c->prevInLayer = tail;
  if (tail)
    tail->nextInLayer = c;
  else
    c->layer->firstDXF = c;
}
