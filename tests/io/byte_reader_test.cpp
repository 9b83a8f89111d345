#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "io/byte_reader.h"

namespace {
const uint8_t kBytes[8] = {0xF1, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x88};

template <class T> uint64_t Bits(T v) {
  uint64_t u = 0;
  std::memcpy(&u, &v, sizeof v);
  return u;
}

// One read of each width from the start of kBytes, as its raw bits.
uint64_t Read(TByteReader& r, int kind) {
  switch (kind) {
    case 0: return r.U8();
    case 1: return Bits(r.I8());
    case 2: return r.U16();
    case 3: return Bits(r.I16());
    case 4: return r.U32();
    case 5: return Bits(r.I32());
    case 6: return r.U64();
    case 7: return Bits(r.I64());
    case 8: return Bits(r.F32());
    default: return Bits(r.F64());
  }
}
constexpr size_t kWidth[10] = {1, 1, 2, 2, 4, 4, 8, 8, 4, 8};

TEST(ByteReader, EveryWidthInBothOrders) {
  const struct {
    int kind;
    uint64_t little, big;
  } cases[] = {
      {0, 0xF1, 0xF1},
      {1, 0xF1, 0xF1},
      {2, 0x02F1, 0xF102},
      {3, 0x02F1, 0xF102},
      {4, 0x040302F1, 0xF1020304},
      {5, 0x040302F1, 0xF1020304},
      {6, 0x88070605040302F1, 0xF102030405060788},
      {7, 0x88070605040302F1, 0xF102030405060788},
      {8, 0x040302F1, 0xF1020304},
      {9, 0x88070605040302F1, 0xF102030405060788},
  };
  for (const auto& c : cases) {
    for (const auto order : {TByteReader::kLittleEndian, TByteReader::kBigEndian}) {
      TByteReader r(kBytes, sizeof kBytes, order);
      EXPECT_EQ(Read(r, c.kind), order == TByteReader::kBigEndian ? c.big : c.little) << c.kind;
      EXPECT_EQ(r.At(), kWidth[c.kind]);
      EXPECT_FALSE(r.Short());
    }
  }
  // Signed reads keep their sign; the offset reads agree with the cursor's.
  TByteReader big(kBytes, sizeof kBytes, TByteReader::kBigEndian);
  EXPECT_EQ(big.I16_At(0), int16_t(-3838));
  EXPECT_EQ(big.I32_At(0), int32_t(0xF1020304u - 0x100000000ull));
  EXPECT_EQ(big.U32_At(4), 0x05060788u);
  EXPECT_EQ(big.U16_At(6), 0x0788u);
  EXPECT_EQ(big.At(), 0u);
  int64_t wide = 0;
  ASSERT_TRUE(big.I16(&wide));
  EXPECT_EQ(wide, -3838);
}

// A buffer of every length from 0 to 8, held on the heap at exactly that
// size so that a read past it would be caught: each width reads as many
// whole values as fit, then fails without reading, at the end, short.
TEST(ByteReader, ShortReadsAtEveryLength) {
  for (size_t n = 0; n <= sizeof kBytes; ++n) {
    const std::vector<uint8_t> held(kBytes, kBytes + n);
    for (int kind = 0; kind < 10; ++kind) {
      for (const auto order : {TByteReader::kLittleEndian, TByteReader::kBigEndian}) {
        TByteReader r(held.data(), held.size(), order);
        const size_t whole = n / kWidth[kind];
        for (size_t k = 0; k < whole; ++k) Read(r, kind);
        EXPECT_FALSE(r.Short()) << n << " " << kind;
        EXPECT_EQ(Read(r, kind), 0u) << n << " " << kind;
        EXPECT_TRUE(r.Short());
        EXPECT_EQ(r.At(), n);
        EXPECT_EQ(r.Left(), 0u);
        // The flag form says so and leaves its variable alone.
        TByteReader f(held.data(), held.size(), order);
        EXPECT_TRUE(f.Skip(n - n % 4));
        uint32_t word = 7;
        EXPECT_FALSE(f.U32(&word));
        EXPECT_EQ(word, 7u);
        EXPECT_EQ(f.At(), n);
        // An offset read past the end gives 0 and leaves the cursor.
        TByteReader a(held.data(), held.size(), order);
        a.U64_At(0);
        EXPECT_EQ(a.Short(), n < 8);
        EXPECT_EQ(a.U8_At(n), 0u);
        EXPECT_TRUE(a.Short());
        EXPECT_EQ(a.At(), 0u);
      }
    }
  }
}

// Arrays read as the single reads do, in both orders, into the very bytes
// read as well; one that does not fit reads nothing.
TEST(ByteReader, ArraysAllOrNothing) {
  for (const auto order : {TByteReader::kLittleEndian, TByteReader::kBigEndian}) {
    uint16_t words[4];
    TByteReader r(kBytes, sizeof kBytes, order);
    ASSERT_TRUE(r.Array(words, 4));
    TByteReader one(kBytes, sizeof kBytes, order);
    for (uint16_t w : words) EXPECT_EQ(w, one.U16());
    EXPECT_EQ(r.At(), 8u);
    uint32_t place[2];
    std::memcpy(place, kBytes, 8);
    TByteReader in(place, sizeof place, order);
    ASSERT_TRUE(in.Array(place, 2));
    TByteReader two(kBytes, sizeof kBytes, order);
    EXPECT_EQ(place[0], two.U32());
    EXPECT_EQ(place[1], two.U32());
    TByteReader cut(kBytes, 7, order);
    uint32_t kept[2] = {5, 5};
    EXPECT_FALSE(cut.Array(kept, 2));
    EXPECT_EQ(kept[0], 5u);
    EXPECT_TRUE(cut.Short());
  }
}

TEST(ByteReader, SeekSkipTakeAndFiniteReals) {
  TByteReader r(kBytes, sizeof kBytes, TByteReader::kBigEndian);
  TByteReader part = r.Take(3);
  EXPECT_EQ(part.Size(), 3u);
  EXPECT_EQ(part.U16(), 0xF102u);
  EXPECT_EQ(part.U16(), 0u);
  EXPECT_TRUE(part.Short());
  EXPECT_FALSE(r.Short());
  EXPECT_EQ(r.U8(), 0x04u);
  EXPECT_TRUE(r.Seek(8));
  EXPECT_FALSE(r.Short());
  EXPECT_FALSE(r.Seek(9));
  EXPECT_TRUE(r.Short());
  EXPECT_EQ(r.At(), 8u);
  TByteReader s(kBytes, sizeof kBytes, TByteReader::kBigEndian);
  EXPECT_FALSE(s.Take(9).Left());
  EXPECT_TRUE(s.Short());
  TByteReader t(kBytes, sizeof kBytes, TByteReader::kBigEndian);
  EXPECT_FALSE(t.Skip(9));
  EXPECT_EQ(t.At(), 8u);
  char out[8];
  TByteReader u(kBytes, sizeof kBytes, TByteReader::kBigEndian);
  EXPECT_FALSE(u.Bytes(out, 9));
  EXPECT_TRUE(u.Seek(0));
  EXPECT_TRUE(u.Bytes(out, 8));
  EXPECT_EQ(std::memcmp(out, kBytes, 8), 0);

  const float nan = std::numeric_limits<float>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  uint8_t reals[12];
  std::memcpy(reals, &nan, 4);
  std::memcpy(reals + 4, &inf, 8);
  const auto native = std::endian::native == std::endian::big ? TByteReader::kBigEndian : TByteReader::kLittleEndian;
  TByteReader f(reals, sizeof reals, native);
  EXPECT_EQ(f.Finite_F32(), 0.0f);
  double d = 1;
  EXPECT_TRUE(f.Finite_F64(&d));
  EXPECT_EQ(d, 0.0);
  EXPECT_TRUE(std::isnan(TByteReader(reals, 4, native).F32()));
}
}  // namespace
