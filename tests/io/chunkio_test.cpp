/*
 * Checks big-endian chunk reading and writing through the value slots of core->Io(): a write takes
 * its value from a slot and a read leaves its result there, so a slot has to be set or checked
 * before the next call reuses it. The first test writes a small file and reads it back through a
 * memory buffer; the others read handmade bytes, straight from the handle where the buffer is
 * null.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "io/inmem_buffer.h"
#include "io/io_part.h"
#include "io_fixture.h"

namespace {
std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  // Appending one char at a time keeps zero bytes, which would end a C string literal.
  for (int v : b) s += char(v);
  return s;
}
}  // namespace

TEST_F(IoTest, ChunkHeaderAndValuesAreBigEndian) {
  std::string path = (dir / "c.iff").string();
  uint64_t h = core->Io().MyFile_OpenWrite(path.c_str());
  core->Io().chunkID = 0x464F524D;
  core->Io().chunkSize = 5;
  core->Io().WriteChunk_Header(h);
  EXPECT_EQ(core->Io().chunkOdd, 1);
  core->Io().MyFileWrite(h, "abcde", 5);
  // The odd size 5 needs one zero byte here, so that the next value starts at an even offset, 14.
  core->Io().WriteChunk_Pad(h);
  core->Io().chunkULong = 0x01020304;
  core->Io().WriteChunk_ULong(h);
  core->Io().WriteChunk_ULong(h);  // not set again: the slot now holds the reversed value
  core->Io().chunkFloat[0] = 1.5f;
  core->Io().WriteChunk_Float1(h);
  core->Io().MyFileClose(h);
  std::string expect = std::string("FORM") + Bytes({0, 0, 0, 5}) + "abcde" + Bytes({0}) + Bytes({1, 2, 3, 4}) +
                       Bytes({4, 3, 2, 1}) + Bytes({0x3F, 0xC0, 0, 0});
  EXPECT_EQ(Slurp(path), expect);
  EXPECT_EQ(core->errorCount, 0);

  h = core->Io().MyFileOpen(path.c_str(), 1);
  tag_INMEM_BUFFER b{};
  // The size has to be set before the buffer is allocated and filled.
  b.size = core->Io().GetFileSize(h, nullptr);
  core->Io().Alloc_readMemBuffer(h, &b);
  core->Io().ReadChunk_Header(h, &b);
  EXPECT_EQ(core->Io().chunkID, 0x464F524Du);
  EXPECT_EQ(core->Io().chunkSize, 5u);
  core->Io().SkipChunk_Data(h, &b);  // 5 + pad
  core->Io().ReadChunk_ULong(h, &b);
  EXPECT_EQ(core->Io().chunkULong, 0x01020304u);
  // Reads the second, reversed value: bytes 4, 3, 2, 1 give 0x04030201.
  core->Io().ReadChunk_Long1(h, &b);
  EXPECT_EQ(core->Io().chunkLong[0], 0x04030201);
  core->Io().ReadChunk_Float1(h, &b);
  EXPECT_EQ(core->Io().chunkFloat[0], 1.5f);
  // A header read with nothing left must clear the ID and size, not keep those of the chunk
  // before.
  core->Io().ReadChunk_Header(h, &b);  // at the end of the data
  EXPECT_EQ(core->lastReadCount, 0);
  EXPECT_EQ(core->Io().chunkID, 0u);
  EXPECT_EQ(core->Io().chunkSize, 0u);
  core->Io().Free_readMemBuffer(&b);
  core->Io().MyFileClose(h);
}

TEST_F(IoTest, ReadValuesAreScrubbedAndDecoded) {
  std::string path = Write("v.bin", Bytes({0x7F, 0xC0, 0, 0, 0x7F, 0x80, 0, 0, 0x40, 0, 0, 0,      // NaN, inf, 2
                                           0x7F, 0xF0, 0, 0, 0, 0, 0, 0,                            // double inf
                                           0x7F, 0xFF, 0x80, 0x00, 0xC0, 0x00, 0x40, 0x00}));       // F2Dot14
  uint64_t h = core->Io().MyFileOpen(path.c_str(), 1);
  core->Io().ReadChunk_Float3(h, nullptr);
  EXPECT_EQ(core->Io().chunkFloat[0], 0.0f);
  EXPECT_EQ(core->Io().chunkFloat[1], 0.0f);
  EXPECT_EQ(core->Io().chunkFloat[2], 2.0f);
  core->Io().ReadChunk_Double(h, nullptr);
  EXPECT_EQ(core->Io().chunkDouble, 0.0);
  // Signed 16-bit values over 16384: 0x7FFF is 32767 / 16384 = 1.99994, 0x8000 is -2, 0xC000 is -1
  // and 0x4000 is 1.
  const float expected[] = {1.99994f, -2.0f, -1.0f, 1.0f};
  for (float e : expected) {
    core->Io().ReadChunk_F2Dot14(h, nullptr);
    EXPECT_NEAR(core->Io().chunkFloat[0], e, 1e-4);
  }
  core->Io().MyFileClose(h);
}

TEST_F(IoTest, SkippingNeverLeavesTheData) {
  std::string path = Write("s.bin", std::string("ID01") + Bytes({0, 0, 0, 3}) + "xyz" + Bytes({0}) + "NEXT" +
                                        Bytes({0x7F, 0xFF, 0xFF, 0xFF}) + "tail");
  uint64_t h = core->Io().MyFileOpen(path.c_str(), 1);
  tag_INMEM_BUFFER b{};
  b.size = core->Io().GetFileSize(h, nullptr);
  core->Io().Alloc_readMemBuffer(h, &b);
  // Both sources must end at the same positions; the rewind starts each pass at byte 0.
  for (tag_INMEM_BUFFER* buf : {&b, static_cast<tag_INMEM_BUFFER*>(nullptr)}) {
    core->Io().MyFileRewind(h, buf);
    core->Io().ReadChunk_Header(h, buf);
    core->Io().SkipChunk_Data(h, buf);  // size 3 moves 4
    // 8 header bytes, 3 of data and 1 of padding.
    EXPECT_EQ(core->Io().MyFileTell(h, buf), 12);
    core->Io().ReadChunk_Header(h, buf);
    EXPECT_EQ(core->Io().chunkSize, 0x7FFFFFFFu);
    // This size is odd too, and rounding it up gives 0x80000000, one more than a signed 32-bit
    // integer holds.
    core->Io().SkipChunk_Data(h, buf);  // a size past the end stops at the end
    EXPECT_EQ(core->Io().MyFileTell(h, buf), int64_t(b.size));
    char c;
    EXPECT_EQ(core->Io().MyFileRead(h, &c, 1, buf), 0);
  }
  core->Io().Free_readMemBuffer(&b);
  core->Io().MyFileClose(h);
}
