// The bevel file: its exact bytes, a load back, and the files a reader must
// survive (odd chunks, cut chunks, totals out of reason).
#include <cstring>

#include "extrude/extrude_part.h"
#include "extrude_fixtures.h"
#include "support/files.h"

namespace {

// Most significant byte first, so Be32(480) gives 00 00 01 e0. The braced list keeps zero bytes,
// which a C string would end at.
std::string Be32(uint32_t v) {
  return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}
// Copies the bit pattern of the double and writes its high word first, whatever the byte order of
// the host.
std::string Be64(double d) {
  uint64_t b;
  std::memcpy(&b, &d, 8);
  return Be32(uint32_t(b >> 32)) + Be32(uint32_t(b));
}
// The size field holds the length without the pad byte: "12345" stores 5 but takes 14 bytes in
// all, 8 of head, 5 of data and 1 of padding.
std::string Chunk(const char* id, const std::string& data) {
  return std::string(id, 4) + Be32(uint32_t(data.size())) + data + (data.size() % 2 ? std::string(1, '\0') : "");
}
const std::string kHeader = std::string("VEXA") + Be32(1) + "BVLS";

class BevelFileTest : public ExtrudeTest {
protected:
  void SetUp() override {
    ExtrudeTest::SetUp();
    dir = Make_Scratch_Dir("bevel_file");
    path = (dir / "set.bvl").string();
  }
  void TearDown() override {
    Remove_Scratch_Dir(dir);
    ExtrudeTest::TearDown();
  }
  std::filesystem::path dir;
  std::string path;
};

TEST_F(BevelFileTest, ThirtyEntriesMakeAThousandBytesAndReloadEqual) {
  tag_IFF_EXTRUSION* s = Profile({{1.0, 2.5}, {-0.25, 3}}, {{0.5, -1}}, 30);
  // Steps count from 1, with the lower ones following the upper at 31 to 60. This value lies
  // beyond the empty step 3, so it survives only if whole arrays are saved, not just the steps in
  // use.
  s->StepWidth[30] = 7;  // the last upper step
  ASSERT_EQ(core->Extrude().Save_Bevel_File(path.c_str(), s), 1);
  const std::string bytes = Read_File(path);
  // 12 bytes of header, 12 for the BVLT chunk, then two chunks of 8 + 30 * 16, as each step is two
  // doubles: 24 + 976 = 1000.
  ASSERT_EQ(bytes.size(), 1000u);
  EXPECT_EQ(bytes.substr(0, 24), kHeader + "BVLT" + Be32(4) + Be32(30));
  EXPECT_EQ(bytes.substr(24, 8), std::string("BVLU") + Be32(480));
  EXPECT_EQ(bytes.substr(32, 8), Be64(1.0));
  EXPECT_EQ(bytes.substr(32, 8), std::string("\x3f\xf0\0\0\0\0\0\0", 8));
  EXPECT_EQ(bytes.substr(512, 8), std::string("BVLL") + Be32(480));

  tag_IFF_EXTRUSION* back = tmold->Make_New_Bevel_Set();
  // Room for fewer entries than the file holds, so the load has to grow the set to 30.
  tmold->ReAllocInside_IFF_Extrude(back, 12);
  ASSERT_EQ(core->Extrude().Load_Bevel_File(path.c_str(), back), 1);
  ASSERT_EQ(back->TotalBevels, 30);
  for (int k = 1; k <= 60; ++k) {
    EXPECT_EQ(back->StepWidth[k], s->StepWidth[k]) << k;
    EXPECT_EQ(back->StepHeight[k], s->StepHeight[k]) << k;
  }
  EXPECT_EQ(back->UpperCount, 2);  // the steps before the first empty one
  EXPECT_EQ(back->LowerCount, 1);
}

TEST_F(BevelFileTest, ReaderTakesWhatFitsAndSkipsTheRest) {
  struct Case {
    const char* name;
    std::string bytes;
    int total;
    double width1, width7;  // upper steps 1 and 7 after the load
    int valid;
  } cases[] = {
      {"odd total rounds up", kHeader + Chunk("BVLT", Be32(31)) + Chunk("BVLU", std::string(16 * 31, '\0')), 32, 0,
       0, 1},
      {"chunk not a multiple of 16 is skipped", kHeader + Chunk("BVLU", std::string(100, 'x')), 6, 5, 5, 1},
      {"odd unknown chunk and its pad", kHeader + Chunk("ABCD", "12345") + Chunk("BVLU", Be64(9) + Be64(1)), 6, 9,
       5, 1},
      {"header only", kHeader, 6, 5, 5, 1},
      {"total beyond reason", kHeader + Chunk("BVLT", Be32(0x7fffffff)), 6, 5, 5, 1},
      {"chunk cut short", kHeader + Chunk("BVLU", Be64(8) + Be64(1)).substr(0, 20), 6, 8, 5, 1},
      {"not a bevel file", std::string("VEXA") + Be32(2) + "BVLS", 6, 5, 5, 0},
      {"no file at all", "", 6, 5, 5, 0},
  };
  for (const Case& k : cases) {
    tag_IFF_EXTRUSION* s = Profile({}, {}, 6);
    // A marker value: a 5 after the load means the step was not touched. In the cut chunk 12 data
    // bytes remain, enough for the width 8 but only half the height.
    for (int i = 1; i <= 6; ++i) s->StepWidth[i] = 5;
    ASSERT_TRUE(Write_File(path, k.bytes));
    // Empty bytes stand for the missing file, so that case loads a path that does not exist.
    EXPECT_EQ(core->Extrude().Load_Bevel_File(k.bytes.empty() ? "/nonexistent/set.bvl" : path.c_str(), s), k.valid) << k.name;
    EXPECT_EQ(s->TotalBevels, k.total) << k.name;
    EXPECT_EQ(s->StepWidth[1], k.width1) << k.name;
    if (k.total >= 7) {
      EXPECT_EQ(s->StepWidth[7], k.width7) << k.name;
    }
    EXPECT_GE(s->UpperCount, 1) << k.name;
    // Even the refused loads report only through the return value.
    EXPECT_EQ(core->errorCount, 0) << k.name;
  }
}

TEST_F(BevelFileTest, FailedSaveLeavesTheOldFile) {
  ASSERT_TRUE(Write_File(path, "old"));
  tag_IFF_EXTRUSION* s = Profile({{1, 1}});
  core->errorCount = 1;  // an error counted earlier in the dialog stops the save
  EXPECT_EQ(core->Extrude().Save_Bevel_File(path.c_str(), s), 0);
  EXPECT_EQ(Read_File(path), "old");
  // Cleared so that the count of 1 below can come only from the save into the missing folder.
  core->errorCount = 0;
  EXPECT_EQ(core->Extrude().Save_Bevel_File((dir / "missing" / "set.bvl").string().c_str(), s), 0);
  EXPECT_EQ(core->errorCount, 1);
}

}  // namespace
