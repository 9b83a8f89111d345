#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/alloc.h"
#include "model/huge_pages.h"
#include "model/large_vector.h"
#include "model/spare_pages.h"

namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kStoreByDefault = false;
#else
constexpr bool kStoreByDefault = true;
#endif
constexpr uint64_t kMiB = uint64_t(1) << 20;

bool All_Zero(const void* p, uint64_t bytes) {
  const unsigned char* b = static_cast<const unsigned char*>(p);
  for (uint64_t i = 0; i < bytes; ++i)
    if (b[i]) return false;
  return true;
}

// Large blocks freed lend their pages to the next ones: a block made of
// them must still be whole, writable and, from the zeroing allocators, zero.
TEST(ModelPages, ReusedPagesComeBackZeroAndWhole) {
  struct Case {
    const char* name;
    std::vector<uint64_t> freed;  // blocks filled, then freed, in this order
    uint64_t dirty;               // bytes of each filled (the rest never touched)
    uint64_t asked;
  };
  const Case cases[] = {
      {"one freed block larger than asked", {8 * kMiB}, 8 * kMiB, 6 * kMiB + 5},
      {"two freed blocks joined", {5 * kMiB, 7 * kMiB + 4096}, 7 * kMiB, 12 * kMiB},
      {"freed blocks and fresh pages", {4 * kMiB, 4 * kMiB}, 4 * kMiB, 20 * kMiB + 100},
      {"half touched, half never", {16 * kMiB}, 3 * kMiB + 1234, 16 * kMiB},
  };
  // Sanitizer builds hand out malloc blocks unless asked.
  struct Store_On {
    Store_On() { Model_Keep_Freed_Pages(true); }
    ~Store_On() {
      Model_Release_Spare_Pages();
      Model_Keep_Freed_Pages(kStoreByDefault);
    }
  } storeOn;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A block in use keeps the freed pages from going straight back.
    void* anchor = Model_Calloc_Block(64 * kMiB, 1);
    ASSERT_NE(anchor, nullptr);
    std::vector<void*> held;
    for (uint64_t bytes : c.freed) {
      void* p = Model_Calloc_Block(bytes, 1);
      ASSERT_NE(p, nullptr);
      std::memset(p, 0xAB, std::min(bytes, c.dirty));
      held.push_back(p);
    }
    for (void* p : held) Model_Free(p);
    void* zeroed = Model_Calloc(c.asked, 1);
    ASSERT_NE(zeroed, nullptr);
    EXPECT_TRUE(All_Zero(zeroed, c.asked));
    std::memset(zeroed, 0xCD, c.asked);
    Model_Free(zeroed);
    // The same pages again, uninitialised, for a vector of the whole size.
    {
      Large_Vector<uint8_t> v(c.asked, 7);
      EXPECT_EQ(v[0] + v[c.asked - 1], 14);
    }
    // And for a block whose pages are made at once.
    void* filled = Model_Calloc_Block(c.asked, 1);
    ASSERT_NE(filled, nullptr);
    Model_Populate(filled, c.asked);
    EXPECT_TRUE(All_Zero(filled, c.asked));
    std::memset(filled, 0xEF, c.asked);
    Model_Free(filled);
    Model_Release_Spare_Pages();
    void* after = Model_Calloc_Block(c.asked, 1);
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(All_Zero(after, c.asked));
    Model_Free(after);
    Model_Free(anchor);
  }
}

TEST(ModelPages, SmallAndEmptyBlocksStillWork) {
  void* empty = Model_Calloc(0, 8);
  ASSERT_NE(empty, nullptr);
  void* small = Model_Calloc(1000, 8);
  ASSERT_NE(small, nullptr);
  EXPECT_TRUE(All_Zero(small, 8000));
  Model_Free(empty);
  Model_Free(small);
  Model_Free(nullptr);
  // Small blocks come back from malloc's cache as they were left: each
  // must still be cleared.
  for (uint64_t bytes : {1, 24, 512, 1024, 1025}) {
    SCOPED_TRACE(bytes);
    void* dirty = Model_Calloc(bytes, 1);
    ASSERT_NE(dirty, nullptr);
    std::memset(dirty, 0xAB, bytes);
    Model_Free(dirty);
    void* again = Model_Calloc(bytes, 1);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(All_Zero(again, bytes));
    Model_Free(again);
  }
  EXPECT_EQ(Model_Calloc(kModelMaxBlockBytes, 2), nullptr);
}

// Making the pages of a block early keeps what it holds, whatever its
// alignment and whether it came from the page store or from malloc.
TEST(ModelPages, PopulatingKeepsTheContents) {
  for (bool store : {false, true}) {
    SCOPED_TRACE(store ? "page store" : "malloc");
    Model_Keep_Freed_Pages(store);
    const uint64_t bytes = 9 * kMiB + 123;
    auto* p = static_cast<unsigned char*>(Model_Calloc_Block(bytes, 1));
    ASSERT_NE(p, nullptr);
    for (uint64_t i = 0; i < bytes; i += 4096) p[i] = uint8_t(i >> 12);
    Model_Populate(p + 1, bytes - 1);
    Model_Populate(nullptr, bytes);
    bool same = true;
    for (uint64_t i = 0; i < bytes; ++i) same = same && p[i] == (i % 4096 ? 0 : uint8_t(i >> 12));
    EXPECT_TRUE(same);
    Model_Free(p);
    Model_Release_Spare_Pages();
  }
  Model_Keep_Freed_Pages(kStoreByDefault);
}
// A block written front to back with its pages made ahead keeps every byte
// written, whatever its alignment, and the room never reached reads zero.
TEST(ModelPages, PagesMadeAheadKeepWhatIsWritten) {
  for (bool store : {false, true}) {
    SCOPED_TRACE(store ? "page store" : "malloc");
    Model_Keep_Freed_Pages(store);
    const uint64_t bytes = 5 * kMiB + 123, written = 3 * kMiB + 77;
    auto* p = static_cast<unsigned char*>(Model_Calloc_Block(bytes, 1));
    ASSERT_NE(p, nullptr);
    Model_Pages_Ahead ahead;
    ahead.Start(p + 1, bytes - 1);
    for (uint64_t i = 0; i < written; i += 1000) {
      ahead.Reach(i + 1000);
      for (uint64_t j = i; j < std::min(i + 1000, written); ++j) p[1 + j] = uint8_t(j % 251 + 1);
    }
    ahead.Reach(bytes);  // past the end: no harm
    bool same = p[0] == 0;
    for (uint64_t j = 0; j < bytes - 1; ++j) same = same && p[1 + j] == (j < written ? uint8_t(j % 251 + 1) : 0);
    EXPECT_TRUE(same);
    Model_Free(p);
    Model_Pages_Ahead none;
    none.Start(nullptr, bytes);
    none.Reach(bytes);
    Model_Release_Spare_Pages();
  }
  Model_Keep_Freed_Pages(kStoreByDefault);
}

// Pages freed by one block and lent to another as it is written front to
// back: what the writer wrote stays, a write far ahead stays, every other
// byte reads zero, and the freed block's contents never show through.
TEST(ModelPages, LentPagesKeepWhatIsWrittenAndReadZeroElsewhere) {
  struct Case {
    const char* name;
    uint64_t farWrite;  // a byte written far ahead first (0: none)
  };
  const Case cases[] = {{"written in order", 0}, {"one write far ahead", 9 * kMiB + 5}};
  Model_Keep_Freed_Pages(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    void* anchor = Model_Calloc_Block(64 * kMiB, 1);
    ASSERT_NE(anchor, nullptr);
    // Freed blocks of a huge page and of several, all dirty.
    std::vector<void*> freed;
    for (uint64_t bytes : {2 * kMiB, 6 * kMiB, 2 * kMiB}) {
      void* f = Model_Calloc_Recycled(bytes);
      ASSERT_NE(f, nullptr);
      std::memset(f, 0xAB, bytes);
      freed.push_back(f);
    }
    const uint64_t bytes = 12 * kMiB + 321, written = 8 * kMiB + 77;
    auto* p = static_cast<unsigned char*>(Model_Calloc_Block(bytes, 1));
    ASSERT_NE(p, nullptr);
    Model_Pages_Ahead ahead;
    ahead.Start(p, bytes);
    if (c.farWrite) {
      ahead.Reach_Near(c.farWrite + 1);
      p[c.farWrite] = 0x5A;
    }
    bool freedYet = false;
    for (uint64_t i = 0; i < written; i += 4000) {
      // The freed blocks come back while the writing goes on.
      if (!freedYet && i > 3 * kMiB) {
        for (void* f : freed) Model_Free(f);
        freedYet = true;
      }
      c.farWrite ? ahead.Reach_Near(i + 4000) : ahead.Reach(i + 4000);
      for (uint64_t j = i; j < std::min(i + 4000, written); ++j) p[j] = uint8_t(j % 251 + 1);
    }
    bool same = true;
    for (uint64_t j = 0; j < bytes; ++j)
      same = same && p[j] == (j < written ? uint8_t(j % 251 + 1) : j == c.farWrite && j ? 0x5A : 0);
    EXPECT_TRUE(same);
    Model_Free(p);
    Model_Free(anchor);
    Model_Release_Spare_Pages();
  }
  Model_Keep_Freed_Pages(kStoreByDefault);
}
// A list read front to back hands its pages over while a block is written:
// the block keeps what is written and reads zero elsewhere, what the list
// still holds ahead of its reader stays as it was, and the list frees
// cleanly afterwards, whether or not it is a block of the store.
TEST(ModelPages, HandedOverPagesGoToTheBlockWritten) {
  struct Case {
    const char* name;
    bool storeList;      // the list comes from the page store
    uint64_t handedPart;  // of 4
  };
  const Case cases[] = {{"store list, three quarters", true, 3},
                        {"store list, all of it", true, 4},
                        {"list from malloc", false, 3}};
  Model_Keep_Freed_Pages(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    void* anchor = Model_Calloc_Block(64 * kMiB, 1);
    ASSERT_NE(anchor, nullptr);
    const uint64_t listBytes = 10 * kMiB + 4321;
    auto* list = static_cast<unsigned char*>(c.storeList ? Model_Alloc_Large(listBytes) : std::malloc(listBytes));
    ASSERT_NE(list, nullptr);
    for (uint64_t j = 0; j < listBytes; ++j) list[j] = uint8_t(j % 253 + 1);
    const uint64_t bytes = 12 * kMiB + 99, written = 11 * kMiB + 5;
    auto* p = static_cast<unsigned char*>(Model_Calloc_Block(bytes, 1));
    ASSERT_NE(p, nullptr);
    Model_Pages_Ahead ahead;
    ahead.Start(p, bytes);
    Model_Pages_Behind behind;
    behind.Start_Handing_Over(list, listBytes, listBytes / 4 * c.handedPart);
    bool listKept = true;
    const uint64_t step = 64 * 1024;
    for (uint64_t i = 0, r = 0; i < written; i += step) {
      // The reader checks the list just before it passes it.
      if (r < listBytes) {
        const uint64_t next = std::min(r + step, listBytes);
        for (uint64_t j = r; j < next; ++j) listKept = listKept && list[j] == uint8_t(j % 253 + 1);
        behind.Upto(r = next);
      }
      ahead.Reach(i + step);
      for (uint64_t j = i; j < std::min(i + step, written); ++j) p[j] = uint8_t(j % 251 + 1);
    }
    behind.Upto(UINT64_MAX);
    EXPECT_TRUE(listKept);
    bool same = true;
    for (uint64_t j = 0; j < bytes; ++j) same = same && p[j] == (j < written ? uint8_t(j % 251 + 1) : 0);
    EXPECT_TRUE(same);
    c.storeList ? Model_Free(list) : std::free(list);
    // A block made after the list is freed is whole and zero.
    auto* q = static_cast<unsigned char*>(Model_Calloc_Block(16 * kMiB, 1));
    ASSERT_NE(q, nullptr);
    EXPECT_TRUE(All_Zero(q, 16 * kMiB));
    std::memset(q, 0x11, 16 * kMiB);
    Model_Free(q);
    Model_Free(p);
    Model_Free(anchor);
    Model_Release_Spare_Pages();
  }
  Model_Keep_Freed_Pages(kStoreByDefault);
}

// Huge pages stay while they are cheap and end once they cost more than
// their small pages, also after a long run of cheap ones (the warm pages
// freed lately run out in the middle of a large read).
TEST(ModelPages, HugePagesEndOnceTheyCostMoreThanSmallOnes) {
  struct Make {
    uint64_t count;
    int64_t ns;
  };
  struct Case {
    const char* name;
    std::vector<Make> makes;
    size_t kept;  // makes taken before huge pages end; all of them when they stay
  };
  constexpr int64_t kSmall = 700000;  // a huge page's worth of small pages
  const std::vector<Make> cheap(40, Make{1, 50000});
  auto then = [&cheap](std::vector<Make> tail) {
    std::vector<Make> all = cheap;
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
  };
  const Case cases[] = {
      {"cheap all along", cheap, cheap.size()},
      {"the cheap ones run out", then({{1, 5500000}, {1, 5600000}, {1, 50000}}), cheap.size() + 1},
      {"one dear make among cheap ones", then({{1, 5500000}, {1, 60000}, {1, 5500000}, {1, 60000}}), cheap.size() + 4},
      {"a little dearer than small pages", {{1, 1000000}, {1, 1100000}, {1, 1300000}}, 3},
      {"several pages a make, weighed each", {{4, 2000000}, {3, 4500000}, {2, 1000000}}, 3},
      {"several dear pages a make", {{4, 2000000}, {3, 9000000}, {2, 5000000}}, 2},
      {"dear from the first", {{1, 1500000}, {1, 1600000}}, 1},
      {"makes of no huge page say nothing", {{1, 1500000}, {0, 90000000}, {1, 1600000}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Huge_Page_Verdict verdict;
    verdict.Set_Small_Cost(kSmall);
    size_t kept = 0;
    while (kept < c.makes.size() && verdict.Keep(c.makes[kept].count, c.makes[kept].ns)) ++kept;
    EXPECT_EQ(kept, c.kept);
  }
}
}  // namespace
