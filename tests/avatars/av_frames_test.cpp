// The frame stores: capacity rounding, allocation, growth and its undo on a
// failed allocation, release, and the key-frame links.
#include <gtest/gtest.h>

#include "avatars/avatar_types.h"
#include "avatars/avatars_part.h"
#include "layers/layers_part.h"
#include "model/mystring.h"
#include "model/storage_part.h"
#include "support/core_test.h"

namespace {
// Fixture for the frame stores of the model m. The stores hang off the model and its layers as
// untyped pointers, so the two casting helpers give typed access; fetch them anew after a resize,
// since growth may move the arrays.
class AvFramesTest : public CoreTest {
protected:
  // The name goes in first because Find_Layer(1) works from the current layer name; a layer not
  // there yet is created, which is how the tests add theirs.
  tag_DXF_LAYER* Layer(const char* name) {
    my_strcpy(m->dxfCommon.currentLayerName, 80, name);
    return core->Layers().Find_Layer(1);
  }
  tag_AV_ACTION* Actions() { return static_cast<tag_AV_ACTION*>(m->avActionStack); }
  static tag_AV_FRAME* Frames(tag_DXF_LAYER* l) { return static_cast<tag_AV_FRAME*>(l->avFrames); }
};

TEST_F(AvFramesTest, CapacityRoundsUpToWholeBlocksAndIsCapped) {
  // Blocks hold 300 frames, so 301 needs two and gives 600. Negative requests count as none. The
  // 2^40 case needs the 64-bit parameter: cut to 32 bits it would be 0 and miss the cap.
  const struct {
    int64_t asked;
    int capacity;
  } cases[] = {{0, 0}, {1, 300}, {300, 300}, {301, 600}, {600, 600}, {-5, 0}, {65535, kAvMaxFrames},
               {int64_t(1) << 40, kAvMaxFrames}};
  for (const auto& c : cases) {
    core->Avatars().SetNew_avActionStackTotal(c.asked);
    EXPECT_EQ(m->avActionStackSize, c.capacity) << c.asked;
  }
  // No store can be had at capacity 0.
  Layer("arm");
  core->Avatars().SetNew_avActionStackTotal(0);
  core->Avatars().Alloc_AvatarFrames();
  EXPECT_EQ(m->avActionStack, nullptr);
  EXPECT_EQ(m->firstLayer->avFrames, nullptr);
}

TEST_F(AvFramesTest, AllocResizeAndFree) {
  tag_DXF_LAYER* arm = Layer("arm");
  tag_DXF_LAYER* leg = Layer("leg");
  tag_DXF_LAYER* bare = Layer("bare");
  core->Avatars().Alloc_AvatarFrames();
  ASSERT_NE(m->avActionStack, nullptr);
  EXPECT_EQ(arm->avFrameCount, 300);
  core->Free_Av_Frames(bare);  // a layer without frames stays without through a resize
  // Frame 299 is the last record of the first block, so its survival shows that the copy reaches
  // the end of the old array.
  Actions()[299].jointKey = 1;
  Frames(arm)[7].rotation[0] = 45;

  // Asking for 0 means one more block: 300 becomes 600.
  core->Avatars().Resize_AvatarFrames(0);
  EXPECT_EQ(m->avActionStackSize, 600);
  EXPECT_EQ(Actions()[299].jointKey, 1);
  EXPECT_EQ(Frames(arm)[7].rotation[0], 45);
  EXPECT_EQ(leg->avFrameCount, 600);
  EXPECT_EQ(bare->avFrames, nullptr);

  // A failed growth leaves the old stores, counts and capacity.
  SetAllocFailure(0, -1);
  core->Avatars().Resize_AvatarFrames(900);
  SetAllocFailure(-1, 0);
  EXPECT_GT(core->errorCount, 0);
  EXPECT_EQ(m->avActionStackSize, 600);
  EXPECT_EQ(Actions()[299].jointKey, 1);
  EXPECT_EQ(arm->avFrameCount, 600);
  core->errorCount = 0;

  // Resize keeps a short array's records; Alloc gives it a fresh one.
  core->Avatars().Resize_Av_ActionStack(900);
  // Only the action stack has grown to 900 so far; the layer arrays still hold 600 records, which
  // makes them the short ones.
  core->Avatars().Resize_Av_Frames(arm);
  EXPECT_EQ(arm->avFrameCount, 900);
  EXPECT_EQ(Frames(arm)[7].rotation[0], 45);
  core->Avatars().Alloc_Av_Frames(leg);
  EXPECT_EQ(leg->avFrameCount, 900);
  EXPECT_EQ(Frames(leg)[7].rotation[0], 0);

  core->Avatars().Free_AvatarFrames();
  EXPECT_EQ(m->avActionStack, nullptr);
  // Release puts the capacity back to one block, not to 0, so the next allocation works without
  // setting it first.
  EXPECT_EQ(m->avActionStackSize, 300);
  EXPECT_EQ(arm->avFrames, nullptr);
  core->Avatars().Alloc_AvatarFrames();
  EXPECT_EQ(bare->avFrameCount, 300);
}

TEST_F(AvFramesTest, KeyframeLinksAndTotal) {
  Layer("arm");
  core->Avatars().Alloc_AvatarFrames();
  core->Avatars().Set_avKeyframePointers();
  EXPECT_EQ(m->avFrameTotal, 0);
  EXPECT_EQ(Actions()[5].jointPrev, -1);
  EXPECT_EQ(Actions()[5].jointNext, -1);

  Actions()[10].jointKey = 1;
  Actions()[20].jointKey = 1;
  Actions()[30].altitudeKey = 1;
  core->Avatars().Set_avKeyframePointers();
  // The total is the last key frame of any channel plus one: the altitude key at 30 gives 31,
  // though the joint keys end at 20.
  EXPECT_EQ(m->avFrameTotal, 31);
  // Links are strict: a key frame never points to itself, so frame 10 has previous -1 and next 20.
  // -1 means no key on that side.
  const struct {
    int frame, prev, next;
  } joint[] = {{0, -1, 10}, {10, -1, 20}, {15, 10, 20}, {20, 10, -1}, {25, 20, -1}, {299, 20, -1}};
  for (const auto& c : joint) {
    EXPECT_EQ(Actions()[c.frame].jointPrev, c.prev) << c.frame;
    EXPECT_EQ(Actions()[c.frame].jointNext, c.next) << c.frame;
  }
  EXPECT_EQ(Actions()[15].altitudeNext, 30);
  EXPECT_EQ(Actions()[15].locationNext, -1);
}

TEST_F(AvFramesTest, SeveralAvatarsShareTheLargestCapacity) {
  tag_OBJECT_DATA* first = m;
  tag_OBJECT_DATA* second = &core->workAreas[1];
  ASSERT_GE(core->workAreaCount, 2);
  // m and currentModel move together, since the helpers write through m while the core works on
  // currentModel.
  for (tag_OBJECT_DATA* w : {first, second}) {
    core->currentModel = m = w;
    tag_DXF_LAYER* l = Layer("arm");
    core->Storage().Alloc_DXF_Data(1, nullptr, nullptr)->layer = l;
    core->Avatars().Alloc_AvatarFrames();
  }
  core->currentModel = m = first;
  core->Avatars().Resize_AvatarFrames(600);
  // The key is set without relinking, so the total of 41 below can only come from the check
  // itself.
  static_cast<tag_AV_ACTION*>(second->avActionStack)[40].facingKey = 1;

  core->Avatars().CheckAll_avActionStack();  // only with several avatars shown
  EXPECT_EQ(second->avActionStackSize, 300);
  core->multiAvatars = 1;
  core->Avatars().CheckAll_avActionStack();
  EXPECT_EQ(core->currentModel, first);
  EXPECT_EQ(second->avActionStackSize, 600);
  EXPECT_EQ(second->firstLayer->avFrameCount, 600);
  EXPECT_EQ(second->avFrameTotal, 41);
}
}  // namespace
