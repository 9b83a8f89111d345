// LAS point clouds: the corpus, colours by RGB and by height, record lengths,
// version counts, and headers that promise more than the file holds.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "formats/terrain/dem_palette.h"
#include "formats/terrain/rwlas.h"
#include "grid_fixture.h"
#include "io/iotypes.h"
#include "model/model_part.h"
#include "model/paged.h"
#include "support/corpus.h"

namespace {
// Coordinates are the raw integers of a record, before scale and offset. The colour is written
// just where the record has room for it.
struct LasPoint {
  int32_t x = 0, y = 0, z = 0;
  uint16_t r = 0, g = 0, b = 0;
};

// A LAS file: header of the version, then the points in `format` with
// records of `length` bytes (0: the format's own length).
std::string Las(int minor, int format, std::vector<LasPoint> points, int length = 0, int64_t countOverride = -1,
                int64_t offsetOverride = -1) {
  static const int kLength[11] = {20, 28, 26, 34, 57, 63, 30, 36, 38, 59, 67};
  if (!length) length = kLength[format];
  const int headerSize = minor >= 4 ? 375 : 227;
  std::string h(size_t(headerSize), '\0');
  std::memcpy(&h[0], "LASF", 4);
  h[24] = 1;
  h[25] = char(minor);
  // Copies in host byte order, which on a little-endian machine is the order LAS stores. memcpy is
  // needed because fields such as those at 105 and 107 are unaligned.
  auto put = [&](size_t at, const void* p, size_t n) { std::memcpy(&h[at], p, n); };
  const uint16_t hs = uint16_t(headerSize), rl = uint16_t(length);
  // A negative override means the true value, so 0 can still be forced.
  const uint32_t off = uint32_t(offsetOverride >= 0 ? offsetOverride : headerSize);
  const uint64_t count = countOverride >= 0 ? uint64_t(countOverride) : points.size();
  // A version 1.4 header leaves this 32-bit count at zero, so its points are found just through
  // the 64-bit count at 247.
  const uint32_t legacy = minor >= 4 ? 0 : uint32_t(count);
  put(94, &hs, 2);
  put(96, &off, 4);
  h[104] = char(format);
  put(105, &rl, 2);
  put(107, &legacy, 4);
  // Three scales, then three offsets: raw x 100 reads as 100 x 0.01 + 1000 = 1001, while z has no
  // offset, so raw 6 reads as 0.06.
  const double scale[6] = {0.01, 0.01, 0.01, 1000, 2000, 0};
  put(131, scale, 48);
  if (minor >= 4) put(247, &count, 8);
  std::string s = h;
  for (const LasPoint& p : points) {
    std::string r(size_t(length), '\0');
    std::memcpy(&r[0], &p.x, 4);
    std::memcpy(&r[4], &p.y, 4);
    std::memcpy(&r[8], &p.z, 4);
    // Colours follow the 20-byte core of formats 0 to 5 or the 30-byte core of the later ones.
    // Formats 3 and 5 put an 8-byte GPS time in between, so format 3 has them at 28.
    const int at = (format <= 5 ? 20 : 30) + (format == 3 || format == 5 ? 8 : 0);
    // Format 0 ends at byte 20, where colours would begin: 26 > 20, so they are left out.
    if (at + 6 <= length) {
      std::memcpy(&r[size_t(at)], &p.r, 2);
      std::memcpy(&r[size_t(at) + 2], &p.g, 2);
      std::memcpy(&r[size_t(at) + 4], &p.b, 2);
    }
    s += r;
  }
  return s;
}

class LasTest : public GridTest {
protected:
  // The cloud stays in core->currentModel for the accessors below. The error is emptied first, so
  // its text belongs to this read.
  int Read(const std::string& path) {
    error.clear();
    return Vexa_Convert(*core, path.c_str(), "-", 0, &totals, &error);
  }
  // Null when the model has no chunk, as after a refused read. P() and C() don't check for that,
  // so assert success before using them.
  tag_DXF_DATA* Cloud() { return core->currentModel->firstDXF; }
  tag_FVECTOR* P(int i) { return Get_Vertex(Cloud()->vertexs, i); }
  tag_CLOUD_COLOR_RGB* C(int i) { return Get_Cloud_Color(Cloud()->cloudColors, i); }
  std::string totals, error;
};
}  // namespace

TEST_F(LasTest, CorpusFilesGiveTheirPointCountAndBounds) {
  CORPUS_PATH_OR_SKIP(las, "public-samples/las");
  const std::filesystem::path folder = las;
  // Bounds as the scaled records give them (simple1_3's header stores its
  // bounds unscaled; the libLAS headers carry more digits than the records).
  struct Case {
    const char* file;
    int points;
    double low[3], high[3];
  } cases[] = {
      {"TO_core_last_clip_1.0.las", 8, {630262.3, 4834500, 50.9}, {630346.83, 4834500, 55.26}},
      {"libLAS_1.0_fmt0.las", 1, {470692.44, 4602888.9, 16}, {470692.44, 4602888.9, 16}},
      {"libLAS_1.2_fmt2.las", 1, {470692.44, 4602888.9, 16}, {470692.44, 4602888.9, 16}},
      {"lots_of_vlr_1.1.las", 1, {715001.346, 839349.171, 17.275}, {715001.346, 839349.171, 17.275}},
      {"simple1_3_fmt4.las", 999, {-235434.519, 5800843.145, 265.094}, {-234935.841, 5800946.249, 273.811}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Read((folder / c.file).string()), 0) << c.file << ": " << error;
    ASSERT_NE(Cloud(), nullptr);
    EXPECT_EQ(Cloud()->vertexCount, c.points) << c.file;
    EXPECT_STREQ(Cloud()->layer->name, "Object");
    // Both bounds start from the first point, not from zero, which would be a false upper bound
    // for the negative x of simple1_3.
    double lo[3] = {P(0)->x, P(0)->y, P(0)->z}, hi[3] = {lo[0], lo[1], lo[2]};
    for (int i = 0; i < c.points; ++i) {
      const double at[3] = {P(i)->x, P(i)->y, P(i)->z};
      for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], at[k]), hi[k] = std::max(hi[k], at[k]);
    }
    for (int k = 0; k < 3; ++k) {
      // The tolerance demands double precision: near 4602888.9 a float moves in steps of 0.5.
      EXPECT_NEAR(lo[k], c.low[k], 1e-6) << c.file << " axis " << k;
      EXPECT_NEAR(hi[k], c.high[k], 1e-6) << c.file << " axis " << k;
    }
    // Holds for the format 0 file too, which stores no RGB: its colours come from height.
    EXPECT_NE(Cloud()->cloudColors, nullptr) << c.file;
  }
}

TEST_F(LasTest, HeightsTakePaletteEntriesFiveToTwoFortyThree) {
  ASSERT_EQ(Read(Write("h.las", Las(2, 0, {{0, 0, 0}, {100, 0, 100}, {0, 100, 300}}))), 0) << error;
  ASSERT_EQ(Cloud()->vertexCount, 3);
  EXPECT_DOUBLE_EQ(P(1)->x, 1001);  // 100 x 0.01 + 1000
  EXPECT_DOUBLE_EQ(P(2)->y, 2001);
  const uint8_t(*palette)[3] = Dem_Default_Palette();
  // Heights 0, 1 and 3 spread linearly over entries 5 to 243: the middle one gives 5 + 238 / 3 =
  // 84.3, so entry 84.
  const int entries[3] = {5, 84, 243};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(C(i)->r, palette[entries[i]][0] / 255.0f) << i;
    EXPECT_FLOAT_EQ(C(i)->g, palette[entries[i]][1] / 255.0f) << i;
    EXPECT_FLOAT_EQ(C(i)->b, palette[entries[i]][2] / 255.0f) << i;
  }
  // A flat cloud has no band height: no division, the lowest band.
  ASSERT_EQ(Read(Write("f.las", Las(2, 0, {{0, 0, 7}, {1, 1, 7}}))), 0) << error;
  EXPECT_FLOAT_EQ(C(1)->g, palette[5][1] / 255.0f);
}

TEST_F(LasTest, RgbFormatsRecordLengthsAndVersionCounts) {
  struct Case {
    const char* what;
    int minor, format, length;
  } cases[] = {
      {"format 2", 2, 2, 0}, {"format 3 with six extra bytes", 2, 3, 40}, {"format 7 of version 1.4", 4, 7, 0},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Read(Write("c.las", Las(c.minor, c.format, {{1, 2, 3, 65280, 0, 0}, {4, 5, 6, 0, 65535, 0}}, c.length))), 0)
        << c.what << ": " << error;
    ASSERT_EQ(Cloud()->vertexCount, 2) << c.what;
    // 65280 is 255 x 256 and must give exactly 1. Dividing by 65535 would give 0.996.
    EXPECT_FLOAT_EQ(C(0)->r, 1.0f) << c.what;
    EXPECT_FLOAT_EQ(C(0)->g, 0.0f) << c.what;
    EXPECT_GT(C(1)->g, 1.0f) << c.what;  // 65535 over the full scale of 65280
    // The second point proves the stride: with 40-byte records, a reader stepping format 3's own
    // 34 bytes would start 6 bytes early.
    EXPECT_DOUBLE_EQ(P(1)->z, 0.06) << c.what;
    EXPECT_EQ(C(0)->pen, core->Model().Find_DXF_Pen(1, 0, 0, 1)) << c.what;
  }
}

TEST_F(LasTest, HeadersPromisingMoreThanTheFileAreRefused) {
  // With format 0 the file holds 227 + 2 x 20 = 267 bytes, so a count of 3 needs 287. A count of
  // 2^40 cut to 32 bits would be 0 and look like an empty cloud.
  const std::vector<LasPoint> two = {{1, 2, 3}, {4, 5, 6}};
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"count beyond the records", Las(2, 0, two, 0, 3)},
      {"64-bit count beyond the records", Las(4, 0, two, 0, int64_t(1) << 40)},
      {"records shorter than a point", Las(2, 0, two, 8)},
      {"offset past the end", Las(2, 0, two, 0, -1, 100000)},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_NE(Read(Write("bad.las", c.bytes)), 0) << c.what;
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Read LAS File"), std::string::npos) << c.what;
    // A refused file must leave no partly read chunk in the model.
    EXPECT_EQ(core->currentModel->firstDXF, nullptr) << c.what;
  }
}

TEST_F(LasTest, SavingAsLasSaysItIsNotSupportedAndWritesNothing) {
  // Reading the file alone first shows the input is good, so the failure below comes from the
  // output kind.
  ASSERT_EQ(Read(Write("h.las", Las(2, 0, {{0, 0, 0}, {100, 100, 100}}))), 0) << error;
  testing::internal::CaptureStderr();
  EXPECT_NE(Vexa_Convert(*core, Out("h.las").c_str(), Out("o.las").c_str(), kOutLas, &totals, &error), 0);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("Not currently supported."), std::string::npos) << said << error;
  // The refusal must come before the output is created, or an empty file would remain.
  EXPECT_FALSE(std::filesystem::exists(Out("o.las")));
}
