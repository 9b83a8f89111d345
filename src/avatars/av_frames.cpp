/*
 * Manages the current model's animation storage: one action stack of avActionStackSize records
 * and, on the layers that have one, a frame array indexed by the same frame number. Growing,
 * inserting, deleting and copying go to the stack first and then to the layers' arrays, which
 * keeps a frame number meaning the same moment in both. The stack size is a capacity; the length
 * in use, avFrameTotal, is worked out from the keys by Set_avKeyframePointers. Edits of the
 * records leave that total and the key links as they were until it runs again.
 */
#include <climits>
#include <cstring>

#include "app/vexabase.h"
#include "avatars/av_file_io.h"
#include "avatars/avatar_types.h"
#include "avatars/avatars_part.h"
#include "model/alloc.h"
#include "model/keep_values.h"
#include "model/model_part.h"
#include "model/storage_part.h"

// Sets the capacity only, rounded up to a multiple of 300, and allocates nothing: 0 stays 0, 1 and
// 300 give 300, 301 gives 600.
void TAvatarsPart::SetNew_avActionStackTotal(int64_t frames) {
  if (!core.currentModel) return;
  // Callers refuse larger requests with their own message; the clamp only
  // keeps the rounding from overflowing.
  if (frames < 0) frames = 0;
  if (frames > kAvMaxFrames) frames = kAvMaxFrames;
  core.currentModel->avActionStackSize = int32_t((frames + 299) / 300 * 300);
}

void TAvatarsPart::Alloc_Av_ActionStack() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m || m->avActionStack || m->avActionStackSize <= 0) return;
  m->avActionStack = core.Storage().Alloc_Counted<tag_AV_ACTION>(m->avActionStackSize, "avActionStack");
}

// An array of another length is freed before the new one is made, so its frames are lost;
// Resize_Av_Frames is the one that carries them over.
void TAvatarsPart::Alloc_Av_Frames(tag_DXF_LAYER* layer) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m || !layer || m->avActionStackSize <= 0) return;
  if (layer->avFrames && layer->avFrameCount == m->avActionStackSize) return;
  core.Free_Av_Frames(layer);
  layer->avFrames = core.Storage().Alloc_Counted<tag_AV_FRAME>(m->avActionStackSize, "avFrames");
  if (layer->avFrames) layer->avFrameCount = m->avActionStackSize;
}

void TAvatarsPart::Alloc_AvatarFrames() {
  if (!core.currentModel) return;
  Alloc_Av_ActionStack();
  for (tag_DXF_LAYER* l = core.currentModel->firstLayer; l && core.errorCount == 0; l = l->next)
    if (!l->avFrames) Alloc_Av_Frames(l);
}

// Size 0 asks for 300 more records than now, so 600 becomes 900. The new stack is filled before
// the old one is freed, and the capacity changes last, so that a failed allocation leaves both
// usable.
void TAvatarsPart::Resize_Av_ActionStack(int size) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m) return;
  const int old = m->avActionStackSize;
  if (size == 0) {
    // Keeps the addition below from overflowing an int.
    if (old > INT_MAX - 300) return;
    size = old + 300;
  }
  if (size <= old && m->avActionStack) return;  // stores never shrink
  auto* grown = core.Storage().Alloc_Counted<tag_AV_ACTION>(size, "avActionStack");
  if (!grown) return;  // the old stack and capacity stay
  if (m->avActionStack) std::memcpy(grown, m->avActionStack, size_t(old) * sizeof(tag_AV_ACTION));
  Model_Free(m->avActionStack);
  m->avActionStack = grown;
  m->avActionStackSize = size;
}

// The new length is read from avActionStackSize, so the stack has to be resized first. When the
// allocation fails the layer keeps its shorter array, and avFrameCount still tells its true
// length.
void TAvatarsPart::Resize_Av_Frames(tag_DXF_LAYER* layer) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m || !layer || !layer->avFrames || layer->avFrameCount >= m->avActionStackSize) return;
  auto* grown = core.Storage().Alloc_Counted<tag_AV_FRAME>(m->avActionStackSize, "avFrames");
  if (!grown) return;
  std::memcpy(grown, layer->avFrames, size_t(layer->avFrameCount) * sizeof(tag_AV_FRAME));
  Model_Free(layer->avFrames);
  layer->avFrames = grown;
  layer->avFrameCount = m->avActionStackSize;
}

void TAvatarsPart::Resize_AvatarFrames(int size) {
  if (!core.currentModel) return;
  // Compared with the count at entry, not with zero, so errors from earlier work don't stop the
  // layers from growing.
  const int errorsBefore = core.errorCount;
  Resize_Av_ActionStack(size);
  for (tag_DXF_LAYER* l = core.currentModel->firstLayer; l && core.errorCount == errorsBefore; l = l->next)
    if (l->avFrames) Resize_Av_Frames(l);
}

void TAvatarsPart::Free_AvatarFrames() {
  if (!core.currentModel) return;
  core.Model().Free_Av_ActionStack();
  for (tag_DXF_LAYER* l = core.currentModel->firstLayer; l; l = l->next) core.Free_Av_Frames(l);
}

namespace {
// The key flag and previous/next fields of one channel in tag_AV_ACTION.
struct AvChannelFields {
  int32_t tag_AV_ACTION::*key;
  int32_t tag_AV_ACTION::*prev;
  int32_t tag_AV_ACTION::*next;
};
// One row for each channel with links of its own. Set_avKeyframePointers handles whatever stands
// here, so a new channel needs a row and a larger array size.
constexpr AvChannelFields kAvChannelFields[5] = {
    {&tag_AV_ACTION::jointKey, &tag_AV_ACTION::jointPrev, &tag_AV_ACTION::jointNext},
    {&tag_AV_ACTION::locationXKey, &tag_AV_ACTION::locationPrev, &tag_AV_ACTION::locationNext},
    {&tag_AV_ACTION::locationYKey, &tag_AV_ACTION::locationYPrev, &tag_AV_ACTION::locationYNext},
    {&tag_AV_ACTION::altitudeKey, &tag_AV_ACTION::altitudePrev, &tag_AV_ACTION::altitudeNext},
    {&tag_AV_ACTION::facingKey, &tag_AV_ACTION::facingPrev, &tag_AV_ACTION::facingNext},
};
}  // namespace

// Links each frame to the nearest key before and after it, channel by channel, with -1 for none.
// With keys at 0 and 4, frame 2 gets 0 and 4, while frame 4 gets 0 and -1.
void TAvatarsPart::Set_avKeyframePointers() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m || !m->avActionStack) return;
  auto* a = static_cast<tag_AV_ACTION*>(m->avActionStack);
  const int n = m->avActionStackSize;
  int total = 0;
  for (const AvChannelFields& c : kAvChannelFields) {
    int last = -1;
    for (int k = 0; k < n; ++k) {
      // The link is stored before this frame's own key is looked at, so a key frame points to the
      // key before it and not to itself.
      a[k].*c.prev = last;
      if (a[k].*c.key) last = k;
    }
    // The total reaches the last key of the channel that runs longest: a last key at frame 4 gives
    // 5, and no keys at all give 0.
    if (last + 1 > total) total = last + 1;
    int next = -1;
    for (int k = n - 1; k >= 0; --k) {
      a[k].*c.next = next;
      if (a[k].*c.key) next = k;
    }
  }
  m->avFrameTotal = total;
}

// Brings the work areas that have both a mesh and an action stack to the largest capacity among
// them; the others are passed over.
void TAvatarsPart::CheckAll_avActionStack() {
  if (!core.multiAvatars) return;
  int largest = 0;
  for (int i = 0; i < core.workAreaCount; ++i) {
    const tag_OBJECT_DATA& w = core.workAreas[i];
    if (w.firstDXF && w.avActionStack && w.avActionStackSize > largest) largest = w.avActionStackSize;
  }
  TKeepValues kept;
  // The resizing methods work on currentModel, which the loop points at each shorter area in turn,
  // so the caller's value is noted first.
  kept.Keep(core.currentModel);
  for (int i = 0; i < core.workAreaCount; ++i) {
    tag_OBJECT_DATA* w = &core.workAreas[i];
    if (!w->firstDXF || !w->avActionStack || w->avActionStackSize >= largest) continue;
    core.currentModel = w;
    Resize_AvatarFrames(largest);
    Set_avKeyframePointers();
  }
}

namespace {
// Range steps on one store of `length` records.
template <class T>
void Av_Store_Insert(T* r, int length, int at, int count) {
  // Runs from the top down so that a record is read before it is overwritten. The last `count`
  // records fall off the end: ABCDEF with at 1 and count 2 becomes A, two blanks, B, C, D.
  for (int i = length - 1; i >= at + count; --i) r[i] = r[i - count];
  for (int i = at; i < at + count; ++i) r[i] = T{};
}
// Closes the gap from the bottom up and blanks the tail; the length stays. ABCDEF with first 1 and
// last 2 becomes A, D, E, F and two blanks.
template <class T>
void Av_Store_Delete(T* r, int length, int first, int last) {
  const int n = last - first + 1;
  for (int i = first; i <= length - 2; ++i) r[i] = i + n < length ? r[i + n] : T{};
  // The loop stops one short of the end; when `first` is the last slot, this line is all that
  // happens.
  r[length - 1] = T{};
}
}  // namespace

void TAvatarsPart::Insert_Av_ActionStack(int at, int count) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m || !m->avActionStack) return;
  const int cap = m->avActionStackSize;
  // At least one record must remain after the inserted ones: with a capacity of 300 and at 298, a
  // count of 1 passes and 2 is refused. Subtracting instead of adding at and count avoids
  // overflow.
  if (at < 0 || at >= cap || count < 1 || count >= cap - at) return;
  Av_Store_Insert(static_cast<tag_AV_ACTION*>(m->avActionStack), cap, at, count);
}

void TAvatarsPart::Insert_Av_Frame(int at, int count, tag_DXF_LAYER* layer) {
  // A position at or past the array's end makes the difference zero or less, so the count test
  // refuses it too.
  if (!layer || !layer->avFrames || at < 0 || count < 1 || count >= layer->avFrameCount - at) return;
  Av_Store_Insert(static_cast<tag_AV_FRAME*>(layer->avFrames), layer->avFrameCount, at, count);
}

void TAvatarsPart::Insert_AvatarFrame(int at, int count) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m || !m->avActionStack) return;
  const int cap = m->avActionStackSize;
  // Tested here as well as in the parts, so that a range the stack would refuse doesn't shift the
  // layers alone.
  if (at < 0 || at >= cap || count < 1 || count >= cap - at) return;
  Insert_Av_ActionStack(at, count);
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
    if (l->avFrames) Insert_Av_Frame(at, count, l);
}

void TAvatarsPart::Delete_Av_ActionStack(int first, int last) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m || !m->avActionStack) return;
  const int cap = m->avActionStackSize;
  if (first < 0 || first >= cap || last < first || last >= cap) return;
  Av_Store_Delete(static_cast<tag_AV_ACTION*>(m->avActionStack), cap, first, last);
}

void TAvatarsPart::Delete_Av_Frame(int first, int last, tag_DXF_LAYER* layer) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m || !layer || !layer->avFrames) return;
  const int cap = m->avActionStackSize;
  if (first < 0 || first >= cap || last < first || last >= cap || first >= layer->avFrameCount) return;
  // A short array loses what lies in it of the range.
  if (last >= layer->avFrameCount) last = layer->avFrameCount - 1;
  Av_Store_Delete(static_cast<tag_AV_FRAME*>(layer->avFrames), layer->avFrameCount, first, last);
}

void TAvatarsPart::Delete_AvatarFrame(int first, int last) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m || !m->avActionStack) return;
  const int cap = m->avActionStackSize;
  if (first < 0 || first >= cap || last < first || last >= cap) return;
  Delete_Av_ActionStack(first, last);
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
    if (l->avFrames) Delete_Av_Frame(first, last, l);
}

// Copies upwards over existing records, so a target that begins inside the source would read
// records already overwritten; CopyFrameRange keeps the two apart.
void TAvatarsPart::CopyFrameRange_Av_ActionStack(int at, int source, int count) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m || !m->avActionStack || count < 1 || source < 0) return;
  const int cap = m->avActionStackSize;
  if (at < 0 || at >= cap || count >= cap - at || count >= cap - source) return;
  auto* a = static_cast<tag_AV_ACTION*>(m->avActionStack);
  for (int i = 0; i < count; ++i) a[at + i] = a[source + i];
}

void TAvatarsPart::CopyFrameRange_Av_Frame(int at, int source, int count, tag_DXF_LAYER* layer) {
  if (!layer || !layer->avFrames || count < 1 || source < 0 || at < 0) return;
  const int n = layer->avFrameCount;
  if (count >= n - at || count >= n - source) return;
  auto* f = static_cast<tag_AV_FRAME*>(layer->avFrames);
  for (int i = 0; i < count; ++i) f[at + i] = f[source + i];
}

void TAvatarsPart::CopyFrameRange(int at, int first, int last) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m || !m->avActionStack) return;
  const int cap = m->avActionStackSize;
  if (at < 0 || at >= cap || first < 0 || last < first || last >= cap) return;
  // A target within the range would have the insertion split the very frames to be copied.
  if (at >= first && at <= last) return;
  const int count = last - first + 1;
  if (count >= cap - at || count >= cap - last) return;
  Insert_AvatarFrame(at, count);
  // An insertion before the range pushes it up by `count`. Copying 10 to 12 to position 2 moves
  // the originals to 13 to 15, so the source is 13; with position 20 it stays 10.
  const int source = at < first ? first + count : first;
  CopyFrameRange_Av_ActionStack(at, source, count);
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
    if (l->avFrames) CopyFrameRange_Av_Frame(at, source, count, l);
}

// Only notes the pointers and sizes. The current model must be set, and it and its layers must
// stay in place until Put_Back or Let_Go.
TAvHeldFrames::TAvHeldFrames(TVexaBase& core) : core_(core) {
  tag_OBJECT_DATA* m = core.currentModel;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) held_.push_back({l, l->avFrames, l->avFrameCount});
  stack_ = m->avActionStack, stackSize_ = m->avActionStackSize;
}

// Clears the pointers without freeing, so that the allocators see no stores and make new ones. The
// stack size is left as it is.
void TAvHeldFrames::Detach() {
  for (const THeld& h : held_) h.layer->avFrames = nullptr, h.layer->avFrameCount = 0;
  core_.currentModel->avActionStack = nullptr;
}

void TAvHeldFrames::Put_Back() {
  tag_OBJECT_DATA* m = core_.currentModel;
  // The new stores go first, while the model still points to them; after the next lines this call
  // would free the held ones.
  core_.Avatars().Free_AvatarFrames();
  for (const THeld& h : held_) h.layer->avFrames = h.frames, h.layer->avFrameCount = h.count;
  m->avActionStack = stack_, m->avActionStackSize = stackSize_;
}

// Leaves the model alone, as it now uses the new stores. The held pointers are dead afterwards, so
// Put_Back must not follow.
void TAvHeldFrames::Let_Go() {
  for (const THeld& h : held_) Model_Free(h.frames);
  Model_Free(stack_);
}
