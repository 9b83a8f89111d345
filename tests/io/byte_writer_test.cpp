// The byte writer: every width in both orders, the same bytes whatever it
// writes to, puts past a record's end, chunk heads with their lengths filled
// in, and a file's failed writes counted.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "io/byte_writer.h"
#include "io/io_part.h"
#include "io_fixture.h"

namespace {
std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (unsigned char c : bytes) s += digits[c >> 4], s += digits[c & 15];
  return s;
}

// One value of each width, and the same again as an array of three.
void Every_Width(TByteWriter& out) {
  out.U8(0xF1);
  out.I8(-2);
  out.U16(0x0102);
  out.I16(-3);
  out.U32(0x01020304);
  out.I32(-4);
  out.U64(0x0102030405060708ull);
  out.I64(-5);
  out.F32(1.5f);
  out.F64(-2.25);
  const uint16_t words[3] = {0xA1A2, 0xB1B2, 0xC1C2};
  out.Array(words, 3);
  const float reals[3] = {1.0f, -0.0f, NAN};
  out.Array(reals, 3);
}

TEST(ByteWriter, EveryWidthInBothOrdersAndTheSameBytesInEverySink) {
  const char* little =
      "f1fe0201fdff04030201fcffffff0807060504030201fbffffffffffffff0000c03f00000000000002c0"
      "a2a1b2b1c2c10000803f00000080" "0000c07f";
  const char* big =
      "f1fe0102fffd01020304fffffffc0102030405060708fffffffffffffffb3fc00000c002000000000000"
      "a1a2b1b2c1c23f80000080000000" "7fc00000";
  for (const auto order : {TByteWriter::kLittleEndian, TByteWriter::kBigEndian}) {
    const char* want = order == TByteWriter::kLittleEndian ? little : big;
    std::string s;
    TByteWriter toString(s, order);
    Every_Width(toString);
    EXPECT_EQ(Hex(s), want);
    std::vector<uint8_t> v;
    TByteWriter toVector(v, order);
    Every_Width(toVector);
    EXPECT_EQ(Hex(std::string(v.begin(), v.end())), want);
    std::string place(s.size(), '\0');
    TByteWriter inPlace(place.data(), place.size(), order);
    Every_Width(inPlace);
    EXPECT_EQ(Hex(place), want);
    EXPECT_FALSE(inPlace.Short());
    TByteWriter count(order);
    Every_Width(count);
    EXPECT_EQ(count.Size(), s.size());
  }
}

TEST(ByteWriter, InPlaceAPutPastTheEndPutsNothing) {
  uint8_t rec[6] = {9, 9, 9, 9, 9, 9};
  TByteWriter r(rec, sizeof rec, TByteWriter::kBigEndian);
  r.U32(0x01020304);
  r.U32(0x05060708);  // two bytes are left: none is written
  EXPECT_TRUE(r.Short());
  EXPECT_EQ(r.Size(), 6u);
  EXPECT_EQ(Hex(std::string(rec, rec + 6)), "010203040909");
  const uint16_t words[2] = {1, 2};
  r.Array(words, 2);
  EXPECT_EQ(rec[4], 9);
  // Places are the record's own, whatever has been put.
  TByteWriter at(rec, sizeof rec, TByteWriter::kLittleEndian);
  at.U16_At(4, 0xBBAA);
  EXPECT_FALSE(at.Short());
  at.U32_At(3, 1);  // past the end
  EXPECT_TRUE(at.Short());
  EXPECT_EQ(Hex(std::string(rec, rec + 6)), "01020304aabb");
}

TEST(ByteWriter, ChunkHeadsTextsAndFilledInLengths) {
  std::string s;
  TByteWriter out(s, TByteWriter::kBigEndian);
  const size_t form = out.Begin_Chunk("FORM");
  out.Bytes("TEST", 4);
  const size_t inner = out.Begin_Chunk(0x41424344u);  // "ABCD"
  out.Text("abcd");  // five bytes: the chunk is padded
  out.End_Chunk(inner, TByteWriter::kPadOdd);
  out.Sub_Chunk("SUBC", 3);
  out.Field("cut to five", 6);
  out.Field(nullptr, 2);
  out.End_Chunk(form);
  EXPECT_EQ(s, std::string("FORM\0\0\0\x20TESTABCD\0\0\0\x05"
                           "abcd\0\0SUBC\0\x03"
                           "cut t\0\0\0",
                           40));
  std::string little;
  TByteWriter head(little, TByteWriter::kLittleEndian);
  head.Chunk(0x4D4D, 0x0A0B0C0D);
  head.Chunk("OBJ ", 7);
  EXPECT_EQ(Hex(little), "4d4d0d0c0b0a" "4f424a2007000000");
  // A length to fill in is of the bytes put, never past them.
  head.U32_At(little.size() - 3, 1);
  EXPECT_TRUE(head.Short());
}
}  // namespace

TEST_F(IoTest, StreamedPutsGoToTheFileAndAFailedOneCountsAnError) {
  const std::string path = (dir / "b.bin").string();
  uint64_t h = core->Io().MyFile_OpenWrite(path.c_str());
  TByteWriter out(*core, h, TByteWriter::kBigEndian);
  out.Chunk("DATA", 4 * 700);
  std::vector<uint32_t> values(700);
  for (size_t i = 0; i < values.size(); ++i) values[i] = uint32_t(i * 0x01010101u);
  out.Array(values.data(), values.size());  // more than one piece
  out.Zeros(300);
  core->Io().MyFileClose(h);
  EXPECT_EQ(out.Size(), 8u + 2800u + 300u);
  std::string want;
  TByteWriter expect(want, TByteWriter::kBigEndian);
  expect.Chunk("DATA", 2800);
  for (uint32_t v : values) expect.U32(v);
  expect.Zeros(300);
  EXPECT_EQ(Slurp(path), want);
  EXPECT_EQ(core->errorCount, 0);

  h = core->Io().MyFile_OpenWrite("/dev/full");
  TByteWriter full(*core, h, TByteWriter::kLittleEndian);
  full.U32(1);
  EXPECT_LT(core->lastWriteResult, 0);
  EXPECT_EQ(core->errorCount, 1);
  full.U16(2);
  EXPECT_EQ(core->errorCount, 2);
  core->Io().MyFileClose(h);
}
