/*
 * Finds vertices by exact position and edges by their two ends, so that a polygon can reuse what
 * earlier ones added. A vertex look-up tries a small ring of recent positions, then an
 * open-addressed hash table that holds only indices and hashes; coordinates are compared in the
 * caller's own array. Callers therefore pass the array the indices were added from, and add a
 * vertex or edge after a look-up misses.
 */
#include "formats/render/rwlp_corners.h"

#include <algorithm>
#include <new>

#include "geometry/position_hash.h"

namespace {
const tag_FVECTOR* At(const tag_FVECTORS* a, int i) {
  return i >= 0 && i < a->blockCount ? static_cast<const tag_FVECTOR*>(a->block) + i : nullptr;
}
}  // namespace

uint32_t TLpCorners::Hash(const double p[3]) { return Position_Hash(p[0], p[1], p[2]); }

int TLpCorners::Recent_Index(const double p[3]) const {
  for (int i = 0; i < recentCount_; ++i)
    if (recent_[i].x == p[0] && recent_[i].y == p[1] && recent_[i].z == p[2]) return recent_[i].index;
  return -1;
}

// On a recent hit *hash stays as it was, so Find_Vertex or Add_Vertex works it out if it is needed
// after all.
void TLpCorners::Look_Ahead(const double p[3], uint64_t* hash) const {
  if (Recent_Index(p) >= 0) return;
  *hash = Hash(p);
  if (slotCount_) __builtin_prefetch(&slots_[*hash & (slotCount_ - 1)]);
}

int TLpCorners::Find_Vertex(const tag_FVECTORS* vertices, const double p[3], uint64_t* hash) {
  if (const int recent = Recent_Index(p); recent >= 0) return recent;
  if (*hash == kNoHash) *hash = Hash(p);
  const int index = Find_In_Table(vertices, p, uint32_t(*hash));
  if (index >= 0) Remember(index, p);
  return index;
}

// The ring overwrites its oldest entry; once recentNext_ wraps to 0 the count stays at kRecent.
void TLpCorners::Remember(int index, const double p[3]) {
  recent_[recentNext_] = {p[0], p[1], p[2], index};
  recentNext_ = (recentNext_ + 1) % kRecent;
  recentCount_ = std::max(recentCount_, recentNext_ == 0 ? kRecent : recentNext_);
}

int TLpCorners::Find_In_Table(const tag_FVECTORS* vertices, const double p[3], uint32_t h) const {
  if (!slotCount_ || !vertices || !vertices->block) return -1;
  const size_t mask = slotCount_ - 1;
  // This ends because the load limit in Add_Vertex leaves empty slots, and no entry is ever
  // removed from a probe run.
  for (size_t s = h & mask;; s = (s + 1) & mask) {
    const Slot& slot = slots_[s];
    if (slot.indexPlusOne == 0) return -1;
    if (slot.hash != h) continue;
    const tag_FVECTOR* v = At(vertices, slot.indexPlusOne - 1);
    if (v && v->x == p[0] && v->y == p[1] && v->z == p[2]) return slot.indexPlusOne - 1;
  }
}

void TLpCorners::Expect(int64_t vertices) {
  size_t capacity = 1024;
  while (capacity < size_t(std::min<int64_t>(vertices, int64_t(1) << 30)) * 10 / 7) capacity *= 2;
  // The new table starts empty and nothing is moved into it, so it may replace only a table
  // without entries.
  if (capacity <= slotCount_ || used_ > 0) return;
  // Without the memory the table grows as vertices come.
  if (Model_Block<Slot> fresh = Model_Make_Block<Slot>(capacity)) {
    slots_ = std::move(fresh);
    slotCount_ = capacity;
  }
}

bool TLpCorners::Grow() {
  const size_t capacity = slotCount_ ? 2 * slotCount_ : 1024;
  Model_Block<Slot> fresh = Model_Make_Block<Slot>(capacity);
  if (!fresh) return false;
  // The stored hashes place the entries again without reading a position; the old table stays
  // whole if the allocation fails.
  for (size_t k = 0; k < slotCount_; ++k) {
    const Slot& slot = slots_[k];
    if (slot.indexPlusOne == 0) continue;
    size_t s = slot.hash & (capacity - 1);
    while (fresh[s].indexPlusOne != 0) s = (s + 1) & (capacity - 1);
    fresh[s] = slot;
  }
  slots_ = std::move(fresh);
  slotCount_ = capacity;
  return true;
}

bool TLpCorners::Add_Vertex(const tag_FVECTORS* vertices, int index, const double p[3], uint64_t* hash) {
  if (*hash == kNoHash) *hash = Hash(p);
  const uint32_t h = uint32_t(*hash);
  if (Find_In_Table(vertices, p, h) >= 0) return true;
  Remember(index, p);
  // At most seven tenths full: with 1024 slots the 717th vertex makes it grow, as 7170 > 7168.
  if ((used_ + 1) * 10 > slotCount_ * 7 && !Grow()) return false;
  const size_t mask = slotCount_ - 1;
  size_t s = h & mask;
  while (slots_[s].indexPlusOne != 0) s = (s + 1) & mask;
  slots_[s] = {index + 1, h};
  ++used_;
  return true;
}

int TLpCorners::Find_Edge(const tag_EDGES* edges, int a, int b) const {
  const int low = std::min(a, b), high = std::max(a, b);
  if (!edges || !edges->block || low < 0 || size_t(low) >= edgeHead_.size()) return -1;
  const auto* E = static_cast<const tag_EDGE*>(edges->block);
  // The list belongs to the lower vertex, so comparing the higher end is enough.
  for (int k = edgeHead_[size_t(low)]; k >= 0; k = edgeNext_[size_t(k)])
    if (k < edges->blockCount && std::max(E[k].startVertex, E[k].endVertex) == high) return k;
  return -1;
}

bool TLpCorners::Add_Edge(int index, int a, int b) {
  const size_t low = size_t(std::min(a, b));
  try {
    if (low >= edgeHead_.size()) edgeHead_.resize(std::max(low + 1, 2 * edgeHead_.size()), -1);
    if (size_t(index) >= edgeNext_.size()) edgeNext_.resize(std::max(size_t(index) + 1, 2 * edgeNext_.size()), -1);
  } catch (const std::bad_alloc&) {
    return false;
  }
  // The new edge goes to the head of its list: edge 5 between 7 and 3 becomes edgeHead_[3], and
  // the former head follows it.
  edgeNext_[size_t(index)] = edgeHead_[low];
  edgeHead_[low] = index;
  return true;
}
