/*
 * Drives the growable lists with out-of-range indexes, refused values and forced allocation
 * failures, and pins the capacities they grow to. SetAllocFailure is switched on right before the
 * call that must fail and put back with (-1, 0), so that later steps allocate normally.
 */
#include <gtest/gtest.h>

#include "model/lists.h"
#include "model/memory.h"

TEST(Lists, PointerAndStringLists) {
  TMy_Pointer_List p;
  int x = 0;
  EXPECT_EQ(p.Add(&x), 0);
  EXPECT_EQ(p.GetItem(-1), nullptr);
  EXPECT_EQ(p.GetItem(p.GetCount()), nullptr);
  // The failure has to be set before the constructor runs, since that is the allocation meant to
  // fail.
  SetAllocFailure(0, 1);
  TMy_Pointer_List broken;
  SetAllocFailure(-1, 0);
  EXPECT_EQ(broken.NoListCheck(), 1);
  EXPECT_EQ(broken.Add(&x), -1);
  EXPECT_EQ(broken.GetCount(), 0);

  TMy_char_Strings_List s;
  EXPECT_EQ(s.Add(""), -1);
  EXPECT_EQ(s.Add(nullptr), -1);
  EXPECT_EQ(s.GetCount(), 0);
  EXPECT_EQ(s.Add("one"), 0);
  EXPECT_EQ(s.Add("two"), 1);
  s.PutString(0, "");
  EXPECT_EQ(s.GetString(0), nullptr);
  EXPECT_EQ(s.GetCount(), 2);
  s.Free_String(1);
  EXPECT_EQ(s.GetString(1), nullptr);
  s.PutString(1, "three");
  EXPECT_STREQ(s.GetString(1), "three");
  EXPECT_GE(s.SetCapacity(50), 50);
  s.Clear();
  EXPECT_EQ(s.GetCount(), 0);
}

TEST(Lists, BlockListsGrowWithoutMoving) {
  TMy_UInt32_List u;
  for (unsigned i = 0; i < 101; ++i) u.Add(i + 1);
  // 101 items are one more than 100, so the capacity has gone on to 200.
  EXPECT_EQ(u.capacity, 200);
  EXPECT_EQ(u.GetItem(100), 101u);
  EXPECT_EQ(u.GetItem(u.GetCount()), 0u);

  TMy_XYZ_List xyz;
  xyz.Add(1, 2, 3);
  // Kept to show that growth leaves old items in place: callers may hold such pointers across Add.
  tag_XYZ_ITEM* first = xyz.GetItem(0);
  for (int i = 1; i <= 20000; ++i) xyz.Add(i, i, i);
  EXPECT_EQ(xyz.capacity, 30000);
  EXPECT_EQ(xyz.GetItem(0), first);
  EXPECT_EQ(first->z, 3.0);
  EXPECT_EQ(xyz.GetItem(20000)->x, 20000.0);
  xyz.Clear();
  EXPECT_EQ(xyz.capacity, 10000);
  EXPECT_EQ(xyz.GetCount(), 0);
  EXPECT_EQ(xyz.GetItem(0), nullptr);
  xyz.Add(7, 8, 9);
  EXPECT_EQ(xyz.GetItem(0)->x, 7.0);

  TMy_UV_List uv;
  SetAllocFailure(0, 1);  // the next block cannot be made: the value is dropped
  for (int i = 0; i < 20000; ++i) uv.Add(1, 2);
  SetAllocFailure(-1, 0);
  EXPECT_EQ(uv.GetCount(), 20000);
  SetAllocFailure(0, 1);
  uv.Add(3, 4);
  SetAllocFailure(-1, 0);
  EXPECT_EQ(uv.GetCount(), 20000);
}

TEST(Lists, PathPointsGrowAndFlush) {
  TPathPoints path;
  for (int i = 0; i < 201; ++i) path.Add(i, -i, 0, 0, float(i));
  EXPECT_EQ(path.capacity, 300);
  EXPECT_EQ(path.GetX(199), 199);
  EXPECT_EQ(path.GetOglZ(200), 200.0f);
  // Index 300 equals the capacity and reads 0; below it, records stay readable even after a Flush.
  EXPECT_EQ(path.GetX(300), 0);
  path.Flush();
  EXPECT_EQ(path.capacity, 300);
  EXPECT_EQ(path.GetX(5), 5);  // old records stay
  for (int i = 0; i < 600; ++i) path.Add(i, i, 0, 0, 0);
  EXPECT_EQ(path.capacity, 600);
  // Flush kept a capacity of 300 above, but one of 600 falls back to 100.
  path.Flush();
  EXPECT_EQ(path.capacity, 100);
  EXPECT_EQ(path.count, 0);
}
