// What the avatar page does with SEQ files: a read that replaces the
// animation, a read inserted at the current frame (the old frames parked
// while the file is read, then merged around it), and a save.
#include "avatars/seq_page.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/vexabase.h"
#include "avatars/avatar_types.h"
#include "avatars/avatars_part.h"
#include "avatars/rwseq.h"
#include "model/alloc.h"
#include "model/mystring.h"

namespace {
// One work area's animation taken out of the model: the action stack and
// each layer's frames.
struct TSeqParked {
  tag_AV_ACTION* stack = nullptr;
  int capacity = 0;
  std::vector<std::pair<tag_DXF_LAYER*, std::pair<tag_AV_FRAME*, int>>> layers;

  void Take(tag_OBJECT_DATA* m) {
    stack = static_cast<tag_AV_ACTION*>(m->avActionStack);
    capacity = m->avActionStackSize;
    m->avActionStack = nullptr;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
      layers.push_back({l, {static_cast<tag_AV_FRAME*>(l->avFrames), l->avFrameCount}});
      l->avFrames = nullptr;
      l->avFrameCount = 0;
    }
  }
  void Put_Back(TVexaBase& v, tag_OBJECT_DATA* m) {
    v.Avatars().Free_AvatarFrames();
    m->avActionStack = stack;
    m->avActionStackSize = capacity;
    for (auto& [l, f] : layers) l->avFrames = f.first, l->avFrameCount = f.second;
    stack = nullptr;
    layers.clear();
  }
  void Free() {
    Model_Free(stack);
    stack = nullptr;
    for (auto& [l, f] : layers) Model_Free(f.first);
    layers.clear();
  }
  std::pair<tag_AV_FRAME*, int> Of(const tag_DXF_LAYER* l) const {
    for (const auto& [k, f] : layers)
      if (k == l) return f;
    return {nullptr, 0};
  }
};

// Copies records [from, from + n) of `src` (holding `have`) to `at` of `dst` (holding `room`).
template <class T>
void Seq_Copy(T* dst, int room, int at, const T* src, int have, int from, int n) {
  if (!dst || !src) return;
  for (int i = 0; i < n; ++i)
    if (from + i < have && at + i < room) dst[at + i] = src[from + i];
}
}  // namespace

bool Av_Read_Seq(TVexaBase& v, const char* path, int insert, int* currentFrame) {
  tag_OBJECT_DATA* m = v.currentModel;
  if (!m || !rwseq) return false;
  const int c = currentFrame ? *currentFrame : 0, t = m->avFrameTotal, oldCapacity = m->avActionStackSize;
  v.errorCount = 0;
  v.viewAbort = 0;
  TSeqParked before;
  if (insert) before.Take(m);
  bool read = false;
  if (path) {
    read = rwseq->Read_SEQ_File(path);
    m->avFrameTotal = m->avActionStackSize;
    if (currentFrame) *currentFrame = 0;
    v.Avatars().Set_avKeyframePointers();
  }
  if (!insert) return read;
  // Whether the read frames went into the animation; a refused insert is no success.
  bool whole = false;

  if (!m->avActionStack) {
    before.Put_Back(v, m);  // cancelled or not read: the animation as it was
  } else {
    const int n = m->avFrameTotal;
    TSeqParked inserted;
    inserted.Take(m);
    const int64_t capacity = int64_t(oldCapacity) + inserted.capacity;
    if (capacity <= kAvMaxFrames) {
      v.Avatars().SetNew_avActionStackTotal(capacity);
      v.Avatars().Alloc_AvatarFrames();
    } else {
      char reason[200];
      my_sprintf(reason, sizeof reason,
                 "Error reading SEQ file.\nWith its frames inserted the animation would be longer than %d frames.",
                 kAvMaxFrames);
      v.aka_MessageBox(reason, "Read SEQ File", MB_OK);
    }
    whole = m->avActionStack != nullptr && capacity <= kAvMaxFrames;
    for (auto& [l, f] : before.layers) whole = whole && (!f.first || l->avFrames);
    if (!whole) {
      inserted.Free();
      before.Put_Back(v, m);
    } else {
      const int room = m->avActionStackSize;
      auto* stack = static_cast<tag_AV_ACTION*>(m->avActionStack);
      // Old frames before c, the inserted ones, then the old ones from c on.
      // The old frame c itself follows the inserted block even when it is
      // the last keyed one, where it was once dropped.
      auto merge = [&](auto* dst, auto* oldSrc, int oldHave, auto* insSrc, int insHave) {
        if (c > 0) Seq_Copy(dst, room, 0, oldSrc, oldHave, 0, c);
        Seq_Copy(dst, room, c, insSrc, insHave, 0, n);
        if (c < t) Seq_Copy(dst, room, c + n, oldSrc, oldHave, c, t - c);
      };
      merge(stack, before.stack, before.capacity, inserted.stack, inserted.capacity);
      for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
        const auto old = before.Of(l), ins = inserted.Of(l);
        merge(static_cast<tag_AV_FRAME*>(l->avFrames), old.first, old.second, ins.first, ins.second);
      }
      before.Free();
      inserted.Free();
    }
  }
  if (currentFrame) *currentFrame = c;
  v.Avatars().Set_avKeyframePointers();
  return read && whole;
}

bool Av_Save_Seq(TVexaBase& v, const char* path) {
  tag_OBJECT_DATA* m = v.currentModel;
  if (!m || !rwseq || !m->avActionStack || !path) return false;
  v.errorCount = 0;
  v.viewAbort = 0;
  // Written through a staged copy: a failed or aborted save leaves the old file.
  const bool written = rwseq->Write_SEQ_File(path) && v.errorCount == 0 && !v.viewAbort;
  v.errorCount = 0;
  v.viewAbort = 0;
  if (!written) return false;
  v.Avatars().Set_avKeyframePointers();
  const std::string name = std::filesystem::path(path).filename().string();
  my_strcpy(m->avSeqFileName, sizeof m->avSeqFileName, name.c_str());
  return true;
}

