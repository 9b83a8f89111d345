/*
 * Implements growable containers over two kinds of storage: a platform TList for pointers and
 * owned strings, and blocks from the model allocator for numbers, vertex data and path points. In
 * the block lists and the path, an add grows the storage when count reaches capacity and writes
 * only if there is then room, so a failed allocation drops the new item and keeps the earlier
 * ones. TMy_UInt32_List walks its chain of blocks, while TMy_Block_List also records each block's
 * address in a TMy_Pointer_List. Chain, index, count and capacity must change together. The
 * containers take no lock of their own.
 */
#include "model/lists.h"

#include <cstring>
#include <new>

#include "model/large_vector.h"
#include "model/memory.h"
#include "model/spare_pages.h"
#include "platform/rtl/tlist.h"

namespace {
// An injected failure and a thrown exception both end as null, so the two constructors that call
// this need only one test to set noList.
TList* newPlatformList() {
  if (Model_InjectFailure()) return nullptr;
  try {
    return new TList;
  } catch (...) {
    return nullptr;
  }
}
}  // namespace

// ---- TMy_Pointer_List -----------------------------------------------------------

TMy_Pointer_List::TMy_Pointer_List() {
  list = newPlatformList();
  noList = list ? 0 : 1;
}

// Only the TList is deleted; nothing here frees what the stored pointers refer to.
TMy_Pointer_List::~TMy_Pointer_List() { delete list; }

int TMy_Pointer_List::Add(void* item) { return list ? list->Add(item) : -1; }
void TMy_Pointer_List::Clear() {
  if (list) list->Clear();
}
int TMy_Pointer_List::GetCount() const { return list ? list->Count() : 0; }
void* TMy_Pointer_List::GetItem(int i) const {
  if (!list || i < 0 || i >= list->Count()) return nullptr;
  return list->Get(i);
}

// ---- TMy_char_Strings_List -----------------------------------------------------

TMy_char_Strings_List::TMy_char_Strings_List() {
  list = newPlatformList();
  noList = list ? 0 : 1;
}

TMy_char_Strings_List::~TMy_char_Strings_List() {
  if (list) {
    // The strings must be freed while the TList still holds their addresses.
    Clear();
    delete list;
  }
}

char* TMy_char_Strings_List::Alloc_String(const char* s) {
  // Null and empty text both give null, so Add("") returns -1 and stores nothing, while
  // PutString(i, "") leaves a null entry in place.
  if (!s || !*s) return nullptr;
  size_t n = std::strlen(s);
  // One byte more for the terminator: "abc" takes 4 bytes, and the copy below brings the
  // terminator along.
  char* p = static_cast<char*>(Model_Calloc(n + 1, 1));
  if (p) std::memcpy(p, s, n + 1);
  return p;
}

int TMy_char_Strings_List::Add(const char* s) {
  if (!list || !s) return -1;
  char* copy = Alloc_String(s);
  if (!copy) return -1;
  return list->Add(copy);
}

int TMy_char_Strings_List::GetCount() const { return list ? list->Count() : 0; }

char* TMy_char_Strings_List::GetString(int i) const {
  if (!list || i < 0 || i >= list->Count()) return nullptr;
  return static_cast<char*>(list->Get(i));
}

// Frees the text but keeps the entry, as null, so later strings keep their indexes and a second
// call for the same index does nothing.
void TMy_char_Strings_List::Free_String(int i) {
  char* s = GetString(i);
  if (!s) return;
  Model_Free(s);
  list->Put(i, nullptr);
}

void TMy_char_Strings_List::PutString(int i, const char* s) {
  if (!list || i < 0 || i >= list->Count()) return;
  Free_String(i);
  list->Put(i, Alloc_String(s));
}

void TMy_char_Strings_List::Clear() {
  if (!list) return;
  // Free_String does not remove entries, so the count holds still during the loop and no string is
  // skipped.
  for (int i = 0; i < list->Count(); ++i) Free_String(i);
  list->Clear();
}

int TMy_char_Strings_List::GetCapacity() const { return list ? list->Capacity() : 0; }

// Returns the capacity in force afterwards, not the one asked for: a refused or failed request
// shows as a result that differs from n.
int TMy_char_Strings_List::SetCapacity(int n) {
  if (!list) return 0;
  if (Model_InjectFailure()) return list->Capacity();
  try {
    list->SetCapacity(n);
  } catch (...) {
  }
  return list->Capacity();
}

// ---- block lists ------------------------------------------------------------------

namespace {
// Frees every block after the first: a cleared list keeps one block, so
// adding to it again needs no allocation. Its old slots are left as they
// are, since nothing past the count is ever read, and zeroing them would
// touch every page of a block that may never have been written.
template <class Block>
void Free_After_Head(Block* head) {
  // next is read before its block is freed, as the link lives inside that block.
  for (Block* b = head->next; b;) {
    Block* next = b->next;
    Model_Free(b);
    b = next;
  }
  head->next = nullptr;
}

// The caller passes its own capacity and count, so that they shrink in the same step as the chain;
// the head must not be null.
template <class Block>
void Keep_Only_Head(Block* head, int slots, int* capacity, int* count) {
  Free_After_Head(head);
  *capacity = slots;
  *count = 0;
}
}  // namespace

// ---- TMy_UInt32_List --------------------------------------------------------------

TMy_UInt32_List::Block* TMy_UInt32_List::GetNewArray() { return Model_New<Block>(1); }

TMy_UInt32_List::TMy_UInt32_List() {
  headBlock = GetNewArray();
  if (headBlock) capacity = kSlots;
}

TMy_UInt32_List::~TMy_UInt32_List() {
  if (headBlock) Free_After_Head(headBlock);
  Model_Free(headBlock);
}

// Appends at the end found by walking the chain, which relies on next being null in the last
// block.
void TMy_UInt32_List::Expand() {
  if (!headBlock) return;
  Block* b = GetNewArray();
  if (!b) return;
  Block* last = headBlock;
  while (last->next) last = last->next;
  last->next = b;
  capacity += kSlots;
}

void TMy_UInt32_List::Add(uint32_t value) {
  if (count == capacity) Expand();
  // Still full here means that Expand got no block; the value is dropped and count stays as it
  // was.
  if (!headBlock || count >= capacity) return;
  Block* b = headBlock;
  // Whole blocks are skipped first: item 250 is two links past the head (250 / 100), in slot 50
  // (250 % 100).
  for (int k = count / kSlots; k > 0 && b; --k) b = b->next;
  if (!b) return;
  b->slot[count % kSlots] = value;
  ++count;
}

// An index out of range reads as 0, which a stored value may also be; compare with GetCount to
// tell them apart.
uint32_t TMy_UInt32_List::GetItem(int i) const {
  if (!headBlock || i < 0 || i >= count) return 0;
  const Block* b = headBlock;
  for (int k = i / kSlots; k > 0 && b; --k) b = b->next;
  return b ? b->slot[i % kSlots] : 0;
}

void TMy_UInt32_List::Clear() {
  if (headBlock) Keep_Only_Head(headBlock, kSlots, &capacity, &count);
}

// ---- indexed block lists ---------------------------------------------------------

// Slots are written before they are read, so a block is not zeroed: its
// pages are made in one call instead of a fault each as it fills.
template <class E, int S>
typename TMy_Block_List<E, S>::Block* TMy_Block_List<E, S>::GetNewArray() {
  // Model_Alloc_Large does not consult the failure hook itself, so it is asked here.
  if (Model_InjectFailure()) return nullptr;
  auto* b = static_cast<Block*>(Model_Alloc_Large(sizeof(Block)));
  if (!b) return nullptr;
  Model_Populate(b, sizeof(Block));
  // The memory comes unzeroed, and both Expand and Free_After_Head depend on a null link ending
  // the chain.
  b->next = nullptr;
  return b;
}

template <class E, int S>
TMy_Block_List<E, S>::TMy_Block_List() {
  headBlock = GetNewArray();
  if (!headBlock) return;
  try {
    blockIndex = new TMy_Pointer_List;
  } catch (...) {
    blockIndex = nullptr;
  }
  // The index can fail in two ways: the object itself, or the TList inside it. Either way the head
  // block is given up too, so that NoListCheck, which looks only at headBlock, reports the
  // failure.
  if (!blockIndex || blockIndex->NoListCheck()) {
    delete blockIndex;
    blockIndex = nullptr;
    Model_Free(headBlock);
    headBlock = nullptr;
    return;
  }
  tailBlock = headBlock;
  blockIndex->Add(headBlock);
  capacity = S;
}

template <class E, int S>
TMy_Block_List<E, S>::~TMy_Block_List() {
  // Blocks are freed through the chain; the index merely refers to them and is deleted on its own.
  if (headBlock) Free_After_Head(headBlock);
  Model_Free(headBlock);
  delete blockIndex;
}

template <class E, int S>
void TMy_Block_List<E, S>::Expand() {
  if (!headBlock || !tailBlock || !blockIndex) return;
  Block* b = GetNewArray();
  if (!b) return;
  tailBlock->next = b;
  tailBlock = b;
  // Entry k of the index must be the k-th block of the chain, since GetItem divides by S to find
  // it.
  blockIndex->Add(b);
  capacity += S;
}

template <class E, int S>
E* TMy_Block_List<E, S>::NextSlot() {
  if (count == capacity) Expand();
  if (!headBlock || count >= capacity) return nullptr;
  // The tail's first item has index capacity - S. With S = 10000, capacity 20000 and count 12345,
  // the slot is 2345. This holds only if blocks are added when the list is full, as above.
  E* e = &tailBlock->slot[count - (capacity - S)];
  ++count;
  return e;
}

template <class E, int S>
E* TMy_Block_List<E, S>::GetItem(int i) const {
  if (!headBlock || !blockIndex || i < 0 || i >= count) return nullptr;
  Block* b = static_cast<Block*>(blockIndex->GetItem(i / S));
  return b ? &b->slot[i % S] : nullptr;
}

template <class E, int S>
void TMy_Block_List<E, S>::Clear() {
  if (!headBlock) return;
  Keep_Only_Head(headBlock, S, &capacity, &count);
  // The old tail was freed with the other blocks, and the index still names them until it is
  // rebuilt below.
  tailBlock = headBlock;
  if (blockIndex) {
    blockIndex->Clear();
    blockIndex->Add(headBlock);
  }
}

// The member definitions are in this source file, so each element type and block size used
// elsewhere needs its instantiation here.
template class TMy_Block_List<tag_XYZ_ITEM, 10000>;
template class TMy_Block_List<tag_VNORM_ITEM, 15000>;
template class TMy_Block_List<tag_UV_ITEM, 20000>;

void TMy_XYZ_List::Add(double x, double y, double z) {
  // A null slot means that no block could be had, and the point is dropped without notice.
  if (tag_XYZ_ITEM* e = NextSlot()) *e = {x, y, z};
}
void TMy_VNORM_List::Add(float x, float y, float z) {
  if (tag_VNORM_ITEM* e = NextSlot()) *e = {x, y, z};
}
void TMy_UV_List::Add(float u, float v) {
  if (tag_UV_ITEM* e = NextSlot()) *e = {u, v};
}

// ---- TPathPoints ------------------------------------------------------------------

TPathPoints::TPathPoints() { points = Model_New<tag_PATH_POINT>(capacity); }

TPathPoints::~TPathPoints() { Model_Free(points); }

void TPathPoints::Flush() {
  count = 0;
  // Growing from 200 by 100 at a time, a path of 500 points keeps its buffer; from 600 it is
  // exchanged for one of 100.
  if (points && capacity > 500) {
    Model_Free(points);
    capacity = 100;
    points = Model_New<tag_PATH_POINT>(capacity);
  }
}

void TPathPoints::Expand() {
  if (!points) return;
  // The sum is made in 64 bits so that it cannot overflow an int. The old buffer is released only
  // after the copy, so a failed request leaves the path as it was.
  tag_PATH_POINT* p = Model_New<tag_PATH_POINT>(int64_t(capacity) + 100);
  if (!p) return;
  std::memcpy(p, points, sizeof(tag_PATH_POINT) * size_t(count));
  Model_Free(points);
  points = p;
  capacity += 100;
}

void TPathPoints::Add(int x, int y, float oglX, float oglY, float oglZ) {
  if (count == capacity) Expand();
  if (!points || count >= capacity) return;
  points[count++] = {x, y, oglX, oglY, oglZ};
}
