#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>
#include <zlib.h>

#include "app/picture_part.h"
#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "extrude/extrude_part.h"
#include "formats/terrain/grid_settings.h"
#include "model/records.h"
#include "formats/kit/output_settings.h"
#include "io/iotypes.h"
#include "io/read_budget.h"
#include "model/model_part.h"
#include "model/storage_part.h"
#include "platform/win32/messages.h"
#include "support/core_file_test.h"
#include "textures/pictures.h"
#include "textures/rwpng.h"
#include "textures/rwtga.h"
#include "textures/textures_part.h"
#include "app/conversion.h"
#include "ui/my_bitmap.h"

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {
void Le(Bytes& b, uint32_t v, int n) {
  for (int i = 0; i < n; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void Be(Bytes& b, uint32_t v, int n) {
  for (int i = n - 1; i >= 0; --i) b.push_back(uint8_t(v >> (8 * i)));
}
void Cat(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }

// A BMP with a 40-byte header; `table` entries are blue, green, red, 0.
Bytes Bmp(int32_t w, int32_t h, int bpp, uint32_t compression, const Bytes& table, const Bytes& data,
          uint32_t imageSize = 0) {
  Bytes b{'B', 'M'};
  uint32_t offset = 54 + uint32_t(table.size());
  Le(b, offset + uint32_t(data.size()), 4);
  Le(b, 0, 4);
  Le(b, offset, 4);
  Le(b, 40, 4);
  Le(b, uint32_t(w), 4);
  Le(b, uint32_t(h), 4);
  Le(b, 1, 2);
  Le(b, uint32_t(bpp), 2);
  Le(b, compression, 4);
  Le(b, imageSize, 4);
  for (int i = 0; i < 4; ++i) Le(b, 0, 4);
  Cat(b, table);
  Cat(b, data);
  return b;
}

Bytes Grey256() {
  Bytes t;
  for (int i = 0; i < 256; ++i) t.insert(t.end(), {uint8_t(i), uint8_t(i), uint8_t(i), 0});
  return t;
}

class PicturesTest : public CoreFileTest {
protected:
  void SetUp() override {
    CoreFileTest::SetUp();
    core->quietMode = 1;
  }
  std::string Put(const char* name, const Bytes& bytes) { return Write(name, std::string(bytes.begin(), bytes.end())); }
  // Both conversions of a 4000 x 4000 picture at `path` are refused from its
  // header: the budget holds the picture (122 MB), not what either makes of it.
  void Expect_Conversions_Refused_From_Header(const std::string& path) {
    for (int type : {kInBitmapTo3d, kInBitmapToDem}) {
      SCOPED_TRACE(type);
      TReadBudgetScope budget(int64_t(128) << 20);
      std::string totals, error;
      EXPECT_NE(Vexa_Convert(*core, path.c_str(), "-", 0, &totals, &error, type), 0);
      static const char kSaid[] = "The picture of 4000 x 4000 pixels would need about ";
      const size_t at = error.find(kSaid);
      ASSERT_NE(at, std::string::npos) << error;
      EXPECT_GT(std::atoll(error.c_str() + at + sizeof kSaid - 1), 128) << error;
      EXPECT_EQ(core->input8Picture.pixels, nullptr);
    }
  }
  // The picture as rows of blue, green, red (alpha dropped).
  static std::vector<Bytes> Rows(const TMy_Bitmap& b) {
    std::vector<Bytes> rows;
    int step = b.GetPixelFormat() == pf32bit ? 4 : 3;
    for (int y = 0; y < b.GetHeight(); ++y) {
      Bytes r;
      const uint8_t* s = b.GetScanLine(y);
      for (int x = 0; x < b.GetWidth(); ++x, s += step) r.insert(r.end(), {s[0], s[1], s[2]});
      rows.push_back(r);
    }
    return rows;
  }
};
}  // namespace

TEST(MyBitmap, RowSizesAndOwnership) {
  EXPECT_EQ(TMy_Bitmap::GetBytesPerRow(5, 6), 16);
  EXPECT_EQ(TMy_Bitmap::GetBytesPerRow(5, 3), 8);
  EXPECT_EQ(TMy_Bitmap::GetBytesPerRow(9, 1), 4);
  EXPECT_EQ(TMy_Bitmap::GetBytesPerRow(3, 2), 4);
  EXPECT_EQ(TMy_Bitmap::GetBytesPerRow(5, 7), 20);
  EXPECT_EQ(TMy_Bitmap::GetBytesPerRow(5, 5), 0);
  TMy_Bitmap owned(1);
  EXPECT_EQ(owned.GetPixelFormat(), pf24bit);
  EXPECT_EQ(owned.GetEmpty(), 1);
  TMy_Bitmap borrowed(0);
  EXPECT_EQ(borrowed.GetWidth(), 0);
  EXPECT_EQ(borrowed.GetScanLine(0), nullptr);
  borrowed.SetBitmap(owned.GetBitmap());
  owned.SetBitmap(nullptr);  // ignored: it owns its picture
  EXPECT_NE(owned.GetBitmap(), nullptr);
  // Sizes beyond the limits leave the picture as it was.
  owned.CreateBitmap(4, 2, pf24bit, bmDIB);
  owned.CreateBitmap(100000, 100000, pf24bit, bmDIB);
  owned.CreateBitmap(30000, 30000, pf32bit, bmDIB);
  EXPECT_EQ(owned.GetWidth(), 4);
  EXPECT_EQ(owned.GetHeight(), 2);
  // Format changes keep the colours; a few colours give an exact palette.
  owned.SetPixel(1, 1, 0x00336699);
  EXPECT_TRUE(owned.SetPixelFormat(pf8bit));
  EXPECT_EQ(owned.GetPixel(1, 1), 0x00336699u);
  EXPECT_TRUE(owned.SetPixelFormat(pf32bit));
  EXPECT_EQ(owned.GetPixel(1, 1), 0x00336699u);
  EXPECT_EQ(owned.GetPixel(0, 0), 0u);
}

TEST_F(PicturesTest, BmpDepthsAndCodings) {
  TMy_Bitmap b(1);
  // 24 bits, 2x2, bottom row first, rows padded to 8 bytes.
  Bytes d24{1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
  ASSERT_EQ(core->Textures().Read_BMP_File_To_TBitmap(Put("a.bmp", Bmp(2, 2, 24, 0, {}, d24)).c_str(), &b), 1);
  EXPECT_EQ(Rows(b), (std::vector<Bytes>{{7, 8, 9, 10, 11, 12}, {1, 2, 3, 4, 5, 6}}));
  // The same rows stored top first.
  ASSERT_EQ(core->Textures().Read_BMP_File_To_TBitmap(Put("td.bmp", Bmp(2, -2, 24, 0, {}, d24)).c_str(), &b), 1);
  EXPECT_EQ(Rows(b)[0], (Bytes{1, 2, 3, 4, 5, 6}));
  // 8-bit palette, uncompressed; index 200 takes entry 200.
  ASSERT_EQ(core->Textures().Read_BMP_File_To_TBitmap(Put("p.bmp", Bmp(3, 1, 8, 0, Grey256(), {200, 5, 0, 0})).c_str(), &b), 1);
  EXPECT_EQ(Rows(b)[0], (Bytes{200, 200, 200, 5, 5, 5, 0, 0, 0}));
  // RLE8: a run of 255 on a 3-wide row, a delta past the edge, an absolute run.
  Bytes rle{255, 9, 0, 0, 0, 2, 200, 0, 7, 7, 0, 0, 0, 3, 1, 2, 3, 0, 0, 1};
  ASSERT_EQ(core->Textures().Read_BMP_File_To_TBitmap(Put("r8.bmp", Bmp(3, 3, 8, 1, Grey256(), rle)).c_str(), &b), 1);
  EXPECT_EQ(Rows(b), (std::vector<Bytes>{{1, 1, 1, 2, 2, 2, 3, 3, 3}, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {9, 9, 9, 9, 9, 9, 9, 9, 9}}));
  // A delta above the top row and an absolute run that ends with the file drop the rest.
  Bytes over{0, 2, 0, 200, 5, 5, 0, 255, 1, 2};
  EXPECT_EQ(core->Textures().Read_BMP_File_To_TBitmap(Put("r8b.bmp", Bmp(3, 2, 8, 1, Grey256(), over)).c_str(), &b), 1);
  // RLE4: an absolute run of 5 reads 4 bytes; the next run starts at column 5.
  Bytes pal16;
  for (int i = 0; i < 16; ++i) pal16.insert(pal16.end(), {uint8_t(i * 10), uint8_t(i * 10), uint8_t(i * 10), 0});
  Bytes rle4{0, 5, 0x12, 0x34, 0x50, 0x00, 2, 0xEE, 0, 1};
  ASSERT_EQ(core->Textures().Read_BMP_File_To_TBitmap(Put("r4.bmp", Bmp(8, 1, 4, 2, pal16, rle4)).c_str(), &b), 1);
  Bytes row;
  for (int v : {1, 2, 3, 4, 5, 14, 14, 0}) row.insert(row.end(), {uint8_t(v * 10), uint8_t(v * 10), uint8_t(v * 10)});
  EXPECT_EQ(Rows(b)[0], row);
  // 1 bit marked compressed is read as plain; highest bit first.
  Bytes mono{0, 0, 0, 0, 255, 255, 255, 0};
  ASSERT_EQ(core->Textures().Read_BMP_File_To_TBitmap(Put("m.bmp", Bmp(3, 1, 1, 1, mono, {0xA0, 0, 0, 0})).c_str(), &b), 1);
  EXPECT_EQ(Rows(b)[0], (Bytes{255, 255, 255, 0, 0, 0, 255, 255, 255}));
  // 32 bits are decoded rather than left blank.
  ASSERT_EQ(core->Textures().Read_BMP_File_To_TBitmap(Put("t.bmp", Bmp(1, 1, 32, 0, {}, {9, 8, 7, 0})).c_str(), &b), 1);
  EXPECT_EQ(Rows(b)[0], (Bytes{9, 8, 7}));
}

// Info headers of 40, 52, 56, 108 and 124 bytes (the last is what most
// tools write today) all read: the colour table follows the header, and
// the masks of bit-field pictures are taken from it.
TEST_F(PicturesTest, BmpInfoHeadersOfEveryLength) {
  // A picture with an info header of `info` bytes; `masks` (red, green, blue)
  // go where they belong, after the first 40 bytes of it.
  auto file = [](uint32_t info, int bpp, uint32_t compression, const std::vector<uint32_t>& masks,
                 const Bytes& table, const Bytes& data) {
    const uint32_t extra = info == 40 ? uint32_t(4 * masks.size()) : 0;
    const uint32_t offset = 14 + info + extra + uint32_t(table.size());
    Bytes b{'B', 'M'};
    Le(b, offset + uint32_t(data.size()), 4);
    Le(b, 0, 4);
    Le(b, offset, 4);
    Le(b, info, 4);
    Le(b, 2, 4);
    Le(b, 1, 4);
    Le(b, 1, 2);
    Le(b, uint32_t(bpp), 2);
    Le(b, compression, 4);
    for (int i = 0; i < 5; ++i) Le(b, 0, 4);
    for (uint32_t m : masks) Le(b, m, 4);
    b.resize(14 + info + extra, 0);
    Cat(b, table);
    Cat(b, data);
    return b;
  };
  TMy_Bitmap b(1);
  for (uint32_t info : {40u, 52u, 56u, 108u, 124u}) {
    SCOPED_TRACE(info);
    ASSERT_EQ(core->Textures().Read_BMP_File_To_TBitmap(Put("d.bmp", file(info, 24, 0, {}, {}, {1, 2, 3, 4, 5, 6, 0, 0})).c_str(), &b),
              1);
    EXPECT_EQ(Rows(b)[0], (Bytes{1, 2, 3, 4, 5, 6}));
    Bytes table = {9, 8, 7, 0, 60, 50, 40, 0};
    ASSERT_EQ(core->Textures().Read_BMP_File_To_TBitmap(Put("i.bmp", file(info, 8, 0, {}, table, {1, 0, 0, 0})).c_str(), &b), 1);
    EXPECT_EQ(Rows(b)[0], (Bytes{60, 50, 40, 9, 8, 7}));
    // Red in the low byte, green next, blue above: the masks decide.
    const Bytes pixels = {10, 20, 30, 0, 40, 50, 60, 0};
    ASSERT_EQ(core->Textures().Read_BMP_File_To_TBitmap(
                  Put("m.bmp", file(info, 32, 3, {0xFF, 0xFF00, 0xFF0000}, {}, pixels)).c_str(), &b),
              1);
    EXPECT_EQ(Rows(b)[0], (Bytes{30, 20, 10, 60, 50, 40}));
  }
}

TEST_F(PicturesTest, HostileBmps) {
  TMy_Bitmap b(1);
  struct Case {
    const char* what;
    Bytes file;
    int result;
  };
  Bytes v6 = Bmp(2, 2, 24, 0, {}, Bytes(16));
  v6[14] = 64;  // no header of this length exists
  Bytes shortTable = Bmp(2, 1, 8, 0, {}, {});
  shortTable.resize(54 + 10);
  Bytes farOffset = Bmp(2, 1, 8, 1, Grey256(), {1, 1});
  farOffset[10] = 0xFF, farOffset[11] = 0xFF, farOffset[12] = 0xFF;
  const Case cases[] = {
      {"huge", Bmp(100000, 100000, 24, 0, {}, {}), 0},
      {"negative width", Bmp(-5, 2, 24, 0, {}, {}), 0},
      {"zero height", Bmp(2, 0, 24, 0, {}, {}), 0},
      {"header of an unknown length", v6, 0},
      {"not BM", Bytes{'X', 'M', 0, 0}, 0},
      {"table cut short", shortTable, 1},
      {"offset past the end", farOffset, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(core->Textures().Read_BMP_File_To_TBitmap(Put("h.bmp", c.file).c_str(), &b), c.result) << c.what;
  // A file that ends after 2 of 4 rows: the missing rows are black.
  Bytes rows(2 * 32, 0xAB);
  ASSERT_EQ(core->Textures().Read_BMP_File_To_TBitmap(Put("cut.bmp", Bmp(10, 4, 24, 0, {}, rows)).c_str(), &b), 1);
  EXPECT_EQ(Rows(b)[3], Bytes(30, 0xAB));
  EXPECT_EQ(Rows(b)[0], Bytes(30, 0));
}

TEST_F(PicturesTest, InputMapFromBmp) {
  EXPECT_EQ(Picture_Grey_Level(255, 0, 0), 76);
  EXPECT_EQ(Picture_Grey_Level(128, 128, 128), 128);
  EXPECT_EQ(Picture_Grey_Level(0, 0, 255), 29);
  EXPECT_EQ(Picture_Grey_Level(0, 255, 0), 150);
  EXPECT_EQ(Picture_Grey_Level(255, 255, 255), 255);
  EXPECT_EQ(Picture_Grey_Level(100, 150, 200), 141);
  // Pure red: value 76, palette entry 76 red.
  core->Textures().Read_BMP_File_To_input8(Put("red.bmp", Bmp(1, 1, 24, 0, {}, {0, 0, 255, 0})).c_str());
  tag_INPUTMAP8& m = core->input8Picture;
  ASSERT_NE(m.pixels, nullptr);
  EXPECT_EQ(m.pixels[0], 76);
  EXPECT_EQ(Bytes(m.palette[76], m.palette[76] + 4), (Bytes{0, 0, 255, 0}));
  // 8 bits keep their indexes and the file's table.
  Bytes table = Grey256();
  table[5 * 4] = table[5 * 4 + 1] = table[5 * 4 + 2] = 255;
  core->Textures().Read_BMP_File_To_input8(Put("i.bmp", Bmp(1, 1, 8, 0, table, {5, 0, 0, 0})).c_str());
  ASSERT_NE(m.pixels, nullptr);
  EXPECT_EQ(m.pixels[0], 5);
  EXPECT_EQ(m.palette[5][0], 255);
  core->Textures().Read_BMP_File_To_input8(Put("big.bmp", Bmp(40000, 40000, 24, 0, {}, {})).c_str());
  EXPECT_EQ(m.pixels, nullptr);
  core->Storage().Free_inputMap8();
}

namespace {
Bytes Tga(uint8_t type, uint16_t w, uint16_t h, uint8_t depth, uint8_t descriptor, const Bytes& data,
          uint8_t mapType = 0, uint16_t first = 0, const Bytes& map = {}, uint16_t mapLen = 0, uint8_t entry = 0) {
  Bytes b{0, mapType, type};
  Le(b, first, 2);
  Le(b, mapLen, 2);
  b.push_back(entry);
  Le(b, 0, 4);
  Le(b, w, 2);
  Le(b, h, 2);
  b.push_back(depth);
  b.push_back(descriptor);
  Cat(b, map);
  Cat(b, data);
  return b;
}
}  // namespace

TEST_F(PicturesTest, TargaOrientationRunsAndMaps) {
  TRwtga tga(core);
  TMy_Bitmap b(1);
  Bytes raw{1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};  // 2x2, 24 bits
  ASSERT_EQ(tga.Read_TGA_File(Put("a.tga", Tga(2, 2, 2, 24, 0, raw)).c_str(), &b), 1);
  EXPECT_EQ(b.GetPixelFormat(), pf24bit);
  EXPECT_EQ(Rows(b), (std::vector<Bytes>{{3, 3, 3, 4, 4, 4}, {1, 1, 1, 2, 2, 2}}));
  ASSERT_EQ(tga.Read_TGA_File(Put("b.tga", Tga(2, 2, 2, 24, 0x30, raw)).c_str(), &b), 1);
  EXPECT_EQ(Rows(b), (std::vector<Bytes>{{2, 2, 2, 1, 1, 1}, {4, 4, 4, 3, 3, 3}}));
  // Packets crossing row ends decode as the raw twin.
  Bytes rle{0x80, 1, 1, 1, 0x01, 2, 2, 2, 3, 3, 3, 0x80, 4, 4, 4};
  ASSERT_EQ(tga.Read_TGA_File(Put("c.tga", Tga(10, 2, 2, 24, 0x20, rle)).c_str(), &b), 1);
  EXPECT_EQ(Rows(b), (std::vector<Bytes>{{1, 1, 1, 2, 2, 2}, {3, 3, 3, 4, 4, 4}}));
  // A run of 128 at the last pixel: extra pixels are dropped.
  Bytes over{0x02, 1, 1, 1, 2, 2, 2, 3, 3, 3, 0xFF, 9, 9, 9};
  ASSERT_EQ(tga.Read_TGA_File(Put("d.tga", Tga(10, 2, 2, 24, 0x20, over)).c_str(), &b), 1);
  EXPECT_EQ(Rows(b)[1], (Bytes{3, 3, 3, 9, 9, 9}));
  // Colour map from entry 16, 4 entries: index 3 is black, 17 mapped, 200 beyond the table black.
  Bytes map{10, 20, 30, 40, 50, 60, 70, 80, 90, 1, 2, 3};
  ASSERT_EQ(tga.Read_TGA_File(Put("e.tga", Tga(1, 3, 1, 8, 0, {3, 17, 200}, 1, 16, map, 4, 24)).c_str(), &b), 1);
  EXPECT_EQ(Rows(b)[0], (Bytes{0, 0, 0, 40, 50, 60, 0, 0, 0}));
  // 16-bit 0x7FFF is 248 per channel; 8-bit true colour is grey.
  ASSERT_EQ(tga.Read_TGA_File(Put("f.tga", Tga(2, 1, 1, 16, 0, {0xFF, 0x7F})).c_str(), &b), 1);
  EXPECT_EQ(Rows(b)[0], (Bytes{248, 248, 248}));
  // Alpha all 255 drops to 24 bits; mixed alpha stays 32.
  ASSERT_EQ(tga.Read_TGA_File(Put("g.tga", Tga(2, 2, 1, 32, 0, {1, 2, 3, 255, 4, 5, 6, 255})).c_str(), &b), 1);
  EXPECT_EQ(b.GetPixelFormat(), pf24bit);
  ASSERT_EQ(tga.Read_TGA_File(Put("h.tga", Tga(2, 2, 1, 32, 0, {1, 2, 3, 0, 4, 5, 6, 255})).c_str(), &b), 1);
  EXPECT_EQ(b.GetPixelFormat(), pf32bit);
  // Refusals: too short, huge, 15-bit map, file ending inside the pixels still 1.
  EXPECT_EQ(tga.Read_TGA_File(Put("i.tga", Bytes(10, 0)).c_str(), &b), 0);
  EXPECT_EQ(tga.Read_TGA_File(Put("j.tga", Tga(2, 65535, 65535, 32, 0, {})).c_str(), &b), 0);
  EXPECT_EQ(tga.Read_TGA_File(Put("k.tga", Tga(9, 1, 1, 8, 0, {0}, 1, 0, Bytes(2), 1, 15)).c_str(), &b), 0);
  ASSERT_EQ(tga.Read_TGA_File(Put("l.tga", Tga(2, 4, 4, 24, 0x20, {7, 7, 7})).c_str(), &b), 1);
  EXPECT_EQ(Rows(b)[3], Bytes(12, 0));
}

namespace {
// A PNG written straight through libpng, optionally with a gamma chunk.
Bytes LibPng(int w, int h, int colour, int depth, const Bytes& pixels, double gamma = 0) {
  std::string path = (fs::temp_directory_path() / "vexa_libpng.png").string();
  FILE* f = std::fopen(path.c_str(), "wb");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_set_IHDR(png, info, w, h, depth, colour, 0, 0, 0);
  if (gamma > 0) png_set_gAMA(png, info, gamma);
  png_write_info(png, info);
  size_t row = pixels.size() / size_t(h);
  for (int y = 0; y < h; ++y) png_write_row(png, const_cast<uint8_t*>(pixels.data()) + size_t(y) * row);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
  Bytes out(fs::file_size(path));
  f = std::fopen(path.c_str(), "rb");
  out.resize(std::fread(out.data(), 1, out.size(), f));
  std::fclose(f);
  fs::remove(path);
  return out;
}
}  // namespace

TEST_F(PicturesTest, PngRoundTripsAndTraps) {
  TRwpng png(core);
  TMy_Bitmap b(1), back(1);
  b.CreateBitmap(3, 2, pf24bit, bmDIB);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 9; ++x) b.GetScanLine(y)[x] = uint8_t(y * 40 + x);
  std::string path = (dir / "w.png").string();
  ASSERT_EQ(png.Write_PNG_File(path.c_str(), &b), 1);
  ASSERT_EQ(png.Read_PNG_File(path.c_str(), &back), 1);
  EXPECT_EQ(Rows(back), Rows(b));
  ASSERT_TRUE(b.SetPixelFormat(pf32bit));
  b.GetScanLine(0)[3] = 7;
  ASSERT_EQ(png.Write_PNG_File(path.c_str(), &b), 1);
  ASSERT_EQ(png.Read_PNG_File(path.c_str(), &back), 1);
  EXPECT_EQ(back.GetPixelFormat(), pf32bit);
  EXPECT_EQ(back.GetScanLine(0)[3], 7);
  // Grey 16-bit becomes equal channels; a gamma chunk changes no sample.
  Bytes grey16{0x12, 0x34, 0xAB, 0xCD};
  ASSERT_EQ(png.Read_PNG_File(Put("g.png", LibPng(2, 1, PNG_COLOR_TYPE_GRAY, 16, grey16)).c_str(), &back), 1);
  EXPECT_EQ(Rows(back)[0], (Bytes{0x12, 0x12, 0x12, 0xAB, 0xAB, 0xAB}));
  Bytes rgb{10, 20, 30, 200, 100, 50};
  ASSERT_EQ(png.Read_PNG_File(Put("ga.png", LibPng(2, 1, PNG_COLOR_TYPE_RGB, 8, rgb, 0.45455)).c_str(), &back), 1);
  EXPECT_EQ(Rows(back)[0], (Bytes{30, 20, 10, 50, 100, 200}));
  // Truncated data and a huge header are refused.
  Bytes whole = LibPng(2, 1, PNG_COLOR_TYPE_RGB, 8, rgb);
  EXPECT_EQ(png.Read_PNG_File(Put("t.png", Bytes(whole.begin(), whole.end() - 20)).c_str(), &back), 0);
  Bytes huge = whole;
  const uint8_t side[4] = {0x00, 0x01, 0x86, 0xA0};  // 100000
  std::memcpy(&huge[16], side, 4);
  std::memcpy(&huge[20], side, 4);
  uint32_t crc = uint32_t(crc32(0, &huge[12], 17));
  for (int i = 0; i < 4; ++i) huge[29 + i] = uint8_t(crc >> (24 - 8 * i));
  EXPECT_EQ(png.Read_PNG_File(Put("h.png", huge).c_str(), &back), 0);
}

TEST_F(PicturesTest, JpegReadWriteAndErrors) {
  TRwpng png(core);
  TMy_Bitmap b(1), back(1);
  b.CreateBitmap(8, 8, pf24bit, bmDIB);
  for (int y = 0; y < 8; ++y) std::memset(b.GetScanLine(y), 128, 24);
  std::string path = (dir / "w.jpg").string();
  ASSERT_EQ(png.Write_JPEG_File(path.c_str(), &b), 1);
  ASSERT_EQ(png.Read_JPEG_File(path.c_str(), &back), 1);
  ASSERT_EQ(back.GetWidth(), 8);
  const auto rows = Rows(back);
  for (uint8_t v : rows[4]) EXPECT_NEAR(v, 128, 2);
  // A grey JPEG gives equal channels.
  jpeg_compress_struct c;
  jpeg_error_mgr e;
  c.err = jpeg_std_error(&e);
  jpeg_create_compress(&c);
  std::string greyPath = (dir / "g.jpg").string();
  FILE* f = std::fopen(greyPath.c_str(), "wb");
  jpeg_stdio_dest(&c, f);
  c.image_width = 4, c.image_height = 1, c.input_components = 1, c.in_color_space = JCS_GRAYSCALE;
  jpeg_set_defaults(&c);
  jpeg_start_compress(&c, TRUE);
  uint8_t line[4] = {90, 90, 90, 90};
  JSAMPROW row = line;
  jpeg_write_scanlines(&c, &row, 1);
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::fclose(f);
  ASSERT_EQ(png.Read_JPEG_File(greyPath.c_str(), &back), 1);
  const uint8_t* p = back.GetScanLine(0);
  EXPECT_EQ(p[0], p[1]);
  EXPECT_EQ(p[1], p[2]);
  // Garbage after SOI: refused, and a quiet run shows no box.
  TMy_Bitmap untouched(1);
  EXPECT_EQ(png.Read_JPEG_File(Put("bad.jpg", {0xFF, 0xD8, 0x00, 0x11, 0x22}).c_str(), &untouched), 0);
  EXPECT_EQ(untouched.GetEmpty(), 1);
  EXPECT_TRUE(ui.messages.empty());
  // A frame header claiming 65500 x 65500 is refused before any pixel memory.
  Bytes file(fs::file_size(path));
  f = std::fopen(path.c_str(), "rb");
  file.resize(std::fread(file.data(), 1, file.size(), f));
  std::fclose(f);
  for (size_t i = 0; i + 9 < file.size(); ++i)
    if (file[i] == 0xFF && file[i + 1] == 0xC0) {
      file[i + 5] = file[i + 7] = 0xFF;
      file[i + 6] = file[i + 8] = 0xDC;
      break;
    }
  EXPECT_EQ(png.Read_JPEG_File(Put("huge.jpg", file).c_str(), &back), 0);
}

namespace {
// A GIF of a 100x100 screen with one image; `cut` drops bytes from the end.
std::string MakeGif(const fs::path& dir, const char* name, int left, int top, int w, int h, bool interlace, size_t cut = 0) {
  std::string path = (dir / name).string();
  int err = 0;
  GifFileType* g = EGifOpenFileName(path.c_str(), false, &err);
  GifColorType colours[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  ColorMapObject* map = GifMakeMapObject(4, colours);
  EGifPutScreenDesc(g, 100, 100, 2, 3, map);
  EGifPutImageDesc(g, left, top, w, h, interlace, nullptr);
  std::vector<GifPixelType> row(static_cast<size_t>(w));
  static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
  for (int p = 0; p < (interlace ? 4 : 1); ++p)
    for (int r = interlace ? start[p] : 0; r < h; r += interlace ? step[p] : 1) {
      for (int x = 0; x < w; ++x) row[size_t(x)] = GifPixelType(r % 2 ? 1 : 2);
      EGifPutLine(g, row.data(), w);
    }
  EGifCloseFile(g, &err);
  GifFreeMapObject(map);
  if (cut) fs::resize_file(path, fs::file_size(path) - cut);
  return path;
}
}  // namespace

TEST_F(PicturesTest, GifFirstImageOnItsScreen) {
  TRwpng png(core);
  TMy_Bitmap b(1);
  for (bool interlace : {false, true}) {
    ASSERT_EQ(png.Read_GIF_File(MakeGif(dir, "a.gif", 20, 30, 10, 10, interlace).c_str(), &b), 1);
    ASSERT_EQ(b.GetWidth(), 100);
    EXPECT_EQ(b.GetPixel(0, 0), 0x00FF0000u) << "background is entry 3";
    EXPECT_EQ(b.GetPixel(20, 30), 0x0000FF00u);
    EXPECT_EQ(b.GetPixel(29, 31), 0x000000FFu);
    EXPECT_EQ(b.GetPixel(30, 31), 0x00FF0000u);
  }
  EXPECT_EQ(png.Read_GIF_File(MakeGif(dir, "b.gif", 95, 0, 10, 10, false).c_str(), &b), 0);
  EXPECT_EQ(png.Read_GIF_File(MakeGif(dir, "c.gif", 0, 0, 100, 100, false, 40).c_str(), &b), 0);
  EXPECT_EQ(png.Read_GIF_File(Put("d.gif", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0}).c_str(), &b), 0);
}

// A frame with a colour table of its own was shown in the screen's colours.
TEST_F(PicturesTest, GifFrameTakesItsOwnColourTable) {
  const std::string path = (dir / "local.gif").string();
  int err = 0;
  GifFileType* g = EGifOpenFileName(path.c_str(), false, &err);
  GifColorType screen[2] = {{0, 0, 0}, {255, 0, 0}}, frame[2] = {{0, 0, 255}, {0, 255, 0}};
  ColorMapObject* screenMap = GifMakeMapObject(2, screen);
  ColorMapObject* frameMap = GifMakeMapObject(2, frame);
  EGifPutScreenDesc(g, 3, 1, 1, 0, screenMap);
  EGifPutImageDesc(g, 0, 0, 2, 1, false, frameMap);
  GifPixelType line[2] = {0, 1};
  EGifPutLine(g, line, 2);
  EGifCloseFile(g, &err);
  GifFreeMapObject(screenMap);
  GifFreeMapObject(frameMap);
  TRwpng png(core);
  TMy_Bitmap b(1);
  ASSERT_EQ(png.Read_GIF_File(path.c_str(), &b), 1);
  EXPECT_EQ(Rows(b)[0], (Bytes{255, 0, 0, 0, 255, 0, 0, 0, 0}));  // blue, green, then the screen's background
}

TEST_F(PicturesTest, TiffAlphaDecidesDepth) {
  TRwpng png(core);
  TMy_Bitmap b(1);
  auto make = [&](const char* name, uint8_t a0, uint8_t a1) {
    std::string path = (dir / name).string();
    TIFF* t = TIFFOpen(path.c_str(), "w");
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 2);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, 1);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 4);
    uint16_t extra = EXTRASAMPLE_UNASSALPHA;
    TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, &extra);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    uint8_t row[8] = {10, 20, 30, a0, 40, 50, 60, a1};
    TIFFWriteScanline(t, row, 0, 0);
    TIFFClose(t);
    return path;
  };
  ASSERT_EQ(png.Read_TIFF_File(make("a.tif", 255, 255).c_str(), &b), 1);
  EXPECT_EQ(b.GetPixelFormat(), pf24bit);
  EXPECT_EQ(Rows(b)[0], (Bytes{30, 20, 10, 60, 50, 40}));
  ASSERT_EQ(png.Read_TIFF_File(make("b.tif", 0, 255).c_str(), &b), 1);
  EXPECT_EQ(b.GetPixelFormat(), pf32bit);
  EXPECT_EQ(png.Read_TIFF_File(Put("c.tif", {'I', 'I', 42, 0, 8, 0, 0, 0, 0xFF}).c_str(), &b), 0);
}

namespace {
Bytes Chunk(const char* id, const Bytes& data) {
  Bytes b(id, id + 4);
  Be(b, uint32_t(data.size()), 4);
  Cat(b, data);
  if (data.size() & 1) b.push_back(0);
  return b;
}
Bytes Bmhd(uint16_t w, uint16_t h, uint8_t planes, uint8_t compression, int16_t pw = 320, int16_t ph = 200) {
  Bytes b;
  Be(b, w, 2), Be(b, h, 2), Be(b, 0, 2), Be(b, 0, 2);
  b.insert(b.end(), {planes, 0, compression, 0});
  Be(b, 0, 2);
  b.insert(b.end(), {10, 11});
  Be(b, uint16_t(pw), 2), Be(b, uint16_t(ph), 2);
  return b;
}
Bytes Form(const char* type, const Bytes& chunks) {
  Bytes inner(type, type + 4);
  Cat(inner, chunks);
  Bytes b{'F', 'O', 'R', 'M'};
  Be(b, uint32_t(inner.size()), 4);
  Cat(b, inner);
  return b;
}
}  // namespace

TEST_F(PicturesTest, IffPlanesPalettesAndHostileHeaders) {
  TMy_Bitmap b(1);
  // 16x1, 2 planes, ByteRun1: plane 0 = 0xF0 0x0F (repeat), plane 1 = literal 0xFF 0x00.
  Bytes body{0xFF, 0xF0, 0x00, 0x0F, 0x01, 0xFF, 0x00};
  Bytes cmap{0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
  Bytes two = Form("ILBM", [&] {
    Bytes c = Chunk("BMHD", Bmhd(16, 1, 2, 1));
    Cat(c, Chunk("CMAP", cmap));
    Cat(c, Chunk("BODY", body));
    return c;
  }());
  ASSERT_EQ(core->Textures().Read_IFF_File(Put("a.iff", two).c_str(), &b), 1);
  ASSERT_EQ(b.GetPixelFormat(), pf8bit);
  const uint8_t* row = b.GetScanLine(0);
  // Plane 0 = F0 F0; plane 1 = 0F, then a literal run cut at the row end: FF.
  EXPECT_EQ(row[0], 1);
  EXPECT_EQ(row[4], 2);
  EXPECT_EQ(row[12], 2);
  EXPECT_EQ(b.GetPixel(0, 0), 0x000000FFu);
  // 24 planes: planes 0-7 set is pure red.
  Bytes red;
  for (int p = 0; p < 24; ++p) red.insert(red.end(), {uint8_t(p < 8 ? 0x80 : 0), 0});
  ASSERT_EQ(core->Textures().Read_IFF_File(Put("r.iff", Form("ILBM", [&] {
                                  Bytes c = Chunk("BMHD", Bmhd(1, 1, 24, 0));
                                  Cat(c, Chunk("BODY", red));
                                  return c;
                                }())).c_str(), &b), 1);
  EXPECT_EQ(b.GetPixel(0, 0), 0x000000FFu);
  // A second file without CMAP does not inherit the first one's colours.
  Bytes noMap = Form("ILBM", [&] {
    Bytes c = Chunk("BMHD", Bmhd(16, 1, 2, 1));
    Cat(c, Chunk("BODY", body));
    return c;
  }());
  ASSERT_EQ(core->Textures().Read_IFF_File(Put("n.iff", noMap).c_str(), &b), 1);
  EXPECT_EQ(b.GetPixel(0, 0), 0u);
  struct Case {
    const char* what;
    Bytes file;
  };
  auto with = [](Bytes bmhd, Bytes data) {
    Bytes c = Chunk("BMHD", bmhd);
    Cat(c, Chunk("BODY", data));
    return Form("ILBM", c);
  };
  const Case refused[] = {
      {"40 planes", with(Bmhd(16, 1, 40, 0), Bytes(80, 0xFF))},
      {"12 planes", with(Bmhd(16, 1, 12, 0), Bytes(24, 0xFF))},
      {"huge", with(Bmhd(65535, 65535, 24, 0), Bytes(10, 0))},
      {"anim", Form("ANIM", {})},
      {"no body", Form("ILBM", Chunk("BMHD", Bmhd(16, 1, 1, 0)))},
  };
  for (const Case& c : refused) EXPECT_EQ(core->Textures().Read_IFF_File(Put("h.iff", c.file).c_str(), &b), 0) << c.what;
  // Runs past the row end and a body shorter than declared finish cleanly.
  Bytes cut = with(Bmhd(16, 4, 1, 1), {0x7F, 1, 2, 0x81, 9});
  cut[cut.size() - 6 - 4 + 3] = 200;  // BODY size beyond the file
  EXPECT_EQ(core->Textures().Read_IFF_File(Put("c.iff", cut).c_str(), &b), 1);
  // A page of negative size with the elevation setting falls back to the picture.
  core->Textures().bitmapConvertMode = 1;
  EXPECT_EQ(core->Textures().Read_IFF_File(Put("p.iff", with(Bmhd(16, 1, 1, 0, -100, -100), {0xFF, 0})).c_str(), &b), 1);
  EXPECT_EQ(b.GetWidth(), 16);
  // A page smaller than the picture leaves the uncovered part at index 0.
  EXPECT_EQ(core->Textures().Read_IFF_File(Put("s.iff", with(Bmhd(32, 2, 1, 0, 16, 1), Bytes(8, 0xFF))).c_str(), &b), 1);
  EXPECT_EQ(b.GetScanLine(0)[0], 1);
  EXPECT_EQ(b.GetScanLine(0)[20], 0);
  EXPECT_EQ(b.GetScanLine(1)[0], 0);
}

TEST_F(PicturesTest, DispatchByExtension) {
  TMy_Bitmap b(1);
  Bytes d24{1, 2, 3, 0};
  EXPECT_EQ(core->Pictures().Read_Bitmap(Put("x.BMP", Bmp(1, 1, 24, 0, {}, d24)).c_str(), &b), 1);
  EXPECT_EQ(core->Pictures().Read_Bitmap(Put("x.tiff", Bmp(1, 1, 24, 0, {}, d24)).c_str(), &b), 0);
  EXPECT_EQ(core->Pictures().Read_Bitmap(nullptr, &b), 0);
}

TEST_F(PicturesTest, IffPicturesThroughTheFrontEnd) {
  const Bytes ilbm = Form("ILBM", [] {
    Bytes c = Chunk("BMHD", Bmhd(16, 1, 1, 0));
    Cat(c, Chunk("CMAP", {0, 0, 0, 10, 20, 30}));
    Cat(c, Chunk("BODY", {0x80, 0}));
    return c;
  }());
  // A one-frame animation: its frame is a picture, the file is not.
  const Bytes anim = Form("ANIM", Form("ILBM", {}));
  struct Case {
    const char* what;
    const char* name;
    Bytes file;
    int result;
  };
  const Case cases[] = {
      {"a bit-plane picture", "p.iff", ilbm, 1},
      {"the extension in capitals", "P.IFF", ilbm, 1},
      {"an animation", "a.iff", anim, 0},
      {"not an IFF file at all", "n.iff", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0}, 0},
      {"a header cut short", "e.iff", Bytes{'F', 'O', 'R', 'M', 0, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The picture already holds a 1 x 1 true-colour picture; a failure leaves it so.
    TMy_Bitmap b(1);
    b.CreateBitmap(1, 1, pf24bit, bmDDB);
    b.GetScanLine(0)[0] = 0x55;
    EXPECT_EQ(core->Pictures().Read_Bitmap(Put(c.name, c.file).c_str(), &b), c.result);
    EXPECT_EQ(b.GetHandleType(), c.result ? bmDIB : bmDDB);
    if (c.result) {
      ASSERT_EQ(b.GetWidth(), 16);
      EXPECT_EQ(b.GetPixel(0, 0), 0x001E140Au);
      EXPECT_EQ(b.GetPixel(1, 0), 0u);
    } else {
      ASSERT_EQ(b.GetWidth(), 1);
      EXPECT_EQ(b.GetPixelFormat(), pf24bit);
      EXPECT_EQ(b.GetScanLine(0)[0], 0x55);
    }
  }
  EXPECT_EQ(ui.messages.size(), 0u);
}

namespace {
// Headers of every picture kind claiming 8000 x 8000 pixels, with next to no
// data: what reading one would hold is far beyond a 64 MB budget.
Bytes Png_Bomb(int side) {
  Bytes b{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes ihdr{'I', 'H', 'D', 'R'};
  Be(ihdr, uint32_t(side), 4), Be(ihdr, uint32_t(side), 4);
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
  Be(b, 13, 4);
  Cat(b, ihdr);
  Be(b, uint32_t(crc32(0, ihdr.data(), uInt(ihdr.size()))), 4);
  const Bytes idat{'I', 'D', 'A', 'T', 0x78, 0x9C, 0x03, 0x00};
  Be(b, 4, 4);
  Cat(b, idat);
  Be(b, uint32_t(crc32(0, idat.data(), uInt(idat.size()))), 4);
  return b;
}
Bytes Gif_Bomb(int side) {
  Bytes b{'G', 'I', 'F', '8', '9', 'a'};
  Le(b, uint32_t(side), 2), Le(b, uint32_t(side), 2);
  b.insert(b.end(), {0x80, 0, 0, 0, 0, 0, 255, 255, 255, ','});
  Le(b, 0, 2), Le(b, 0, 2), Le(b, uint32_t(side), 2), Le(b, uint32_t(side), 2);
  b.insert(b.end(), {0, 2, 2, 0x4C, 0x01, 0, ';'});
  return b;
}
Bytes Tiff_Bomb(int side) {
  Bytes b{'I', 'I', 42, 0};
  Le(b, 8, 4);
  const uint32_t entries[][3] = {{256, 4, uint32_t(side)}, {257, 4, uint32_t(side)}, {258, 3, 8}, {259, 3, 1},
                                 {262, 3, 1},           {273, 4, 122},           {277, 3, 1}, {278, 4, uint32_t(side)},
                                 {279, 4, 16}};
  Le(b, 9, 2);
  for (const auto& e : entries) {
    Le(b, e[0], 2), Le(b, e[1], 2), Le(b, 1, 4);
    Le(b, e[2], e[1] == 3 ? 2 : 4);
    if (e[1] == 3) Le(b, 0, 2);
  }
  Le(b, 0, 4);
  b.resize(b.size() + 16, 0);
  return b;
}
Bytes Jpeg_Bomb(TVexaBase* core, const fs::path& dir, int side) {
  TRwpng png(core);
  TMy_Bitmap small(1);
  small.CreateBitmap(8, 8, pf24bit, bmDIB);
  const std::string path = (dir / "small.jpg").string();
  if (png.Write_JPEG_File(path.c_str(), &small) != 1) return {};
  Bytes file(fs::file_size(path));
  FILE* f = std::fopen(path.c_str(), "rb");
  file.resize(std::fread(file.data(), 1, file.size(), f));
  std::fclose(f);
  for (size_t i = 0; i + 9 < file.size(); ++i)
    if (file[i] == 0xFF && file[i + 1] == 0xC0) {
      file[i + 5] = file[i + 7] = uint8_t(side >> 8);
      file[i + 6] = file[i + 8] = uint8_t(side);
      break;
    }
  return file;
}
}  // namespace

// A few bytes describing a picture of millions of pixels once held the read
// for a minute and gigabytes: every reader now weighs the picture from its
// header against the read's budget first, names it, and reads nothing.
TEST_F(PicturesTest, PictureBombsAreWeighedFromTheirHeaders) {
  constexpr int kSide = 8000;
  TReadBudgetScope budget(int64_t(64) << 20);
  const Bytes bmhd = Chunk("BMHD", Bmhd(kSide, kSide, 8, 1));
  struct Case {
    const char* name;
    Bytes file;
  } cases[] = {
      {"bomb.bmp", Bmp(kSide, kSide, 8, 1, Grey256(), {0, 1})},
      {"bomb.png", Png_Bomb(kSide)},
      {"bomb.jpg", Jpeg_Bomb(core, dir, kSide)},
      {"bomb.gif", Gif_Bomb(kSide)},
      {"bomb.tif", Tiff_Bomb(kSide)},
      {"bomb.iff", Form("ILBM", [&] {
         Bytes c = bmhd;
         Cat(c, Chunk("BODY", {0x81, 0}));
         return c;
       }())},
      {"bomb.tga", Tga(10, kSide, kSide, 32, 0, {0xFF, 1, 2, 3, 4})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.file.empty());
    int64_t w = 0, h = 0;
    EXPECT_TRUE(Picture_Header_Size(c.file.data(), c.file.size(), &w, &h));
    EXPECT_EQ(w, kSide);
    EXPECT_EQ(h, kSide);
    // A header cut short, held at just its length, is read no further than
    // its bytes (a PNG signature cut to 4 bytes passed for a TGA, and a TIFF
    // head of under 8 its directory offset, read past them) and never gives
    // another size.
    for (size_t k = 0; k < std::min<size_t>(c.file.size(), 64); ++k) {
      const Bytes head(c.file.begin(), c.file.begin() + ptrdiff_t(k));
      int64_t cw = 0, ch = 0;
      if (Picture_Header_Size(head.data(), k, &cw, &ch)) { EXPECT_EQ(cw, kSide) << k; }
    }
    const std::string path = Put(c.name, c.file);
    TMy_Bitmap b(1);
    core->quietMessage[0] = 0;
    EXPECT_EQ(core->Pictures().Read_Bitmap(path.c_str(), &b), 0);
    EXPECT_EQ(b.GetWidth(), 0);
    const std::string said = core->quietMessage;
    EXPECT_EQ(said.rfind(path + "\nThe picture of 8000 x 8000 pixels would need about ", 0), 0u) << said;
    EXPECT_NE(said.find("The picture is not read."), std::string::npos) << said;
    // Each use of a texture reads it again: the refusal is said once.
    core->quietMessage[0] = 0;
    EXPECT_EQ(core->Pictures().Read_Bitmap(path.c_str(), &b), 0);
    EXPECT_STREQ(core->quietMessage, "");
  }
  // A header beyond the bytes given tells nothing.
  int64_t w = 0, h = 0;
  const Bytes cut = Png_Bomb(kSide);
  EXPECT_FALSE(Picture_Header_Size(cut.data(), 20, &w, &h));
}

// A BMP whose sides are near 2^31 overflowed a signed size while it was
// weighed (the release build still refused it), and so did a PNG and a TIFF:
// sizes are taken in 64 bits before the test that refuses them.
TEST_F(PicturesTest, PictureSidesNear2To31AreSizedIn64BitsBeforeTheirRefusal) {
  const struct {
    int32_t width, height;
  } sides[] = {{INT32_MAX, INT32_MAX}, {INT32_MAX, INT32_MIN}, {INT32_MAX, -INT32_MAX}, {65536, INT32_MIN}};
  for (const auto& s : sides) {
    SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
    // A name of its own: what is said of a picture is said once a read.
    const std::string name = "wide" + std::to_string(&s - sides) + ".bmp";
    const std::string path = Put(name.c_str(), Bmp(s.width, s.height, 24, 0, {}, Bytes(16)));
    TMy_Bitmap b(1);
    core->quietMessage[0] = 0;
    EXPECT_EQ(core->Textures().Read_BMP_File_To_TBitmap(path.c_str(), &b), 0);
    EXPECT_NE(std::string(core->quietMessage).find("pixels a side at most"), std::string::npos) << core->quietMessage;
    core->Textures().Read_BMP_File_To_input8(path.c_str());
    EXPECT_EQ(core->input8Picture.pixels, nullptr);
  }
  // The PNG and TIFF readers' sizes, from headers that allow such sides too;
  // the PNG's before the library makes rows of 6 GB for it.
  const struct {
    const char* name;
    Bytes file;
  } others[] = {{"wide.png", Png_Bomb(INT32_MAX)}, {"wide.tif", Tiff_Bomb(INT32_MAX)}};
  for (const auto& o : others) {
    SCOPED_TRACE(o.name);
    TMy_Bitmap b(1);
    core->quietMessage[0] = 0;
    EXPECT_EQ(core->Pictures().Read_Bitmap(Put(o.name, o.file).c_str(), &b), 0);
    EXPECT_NE(std::string(core->quietMessage).find("pixels a side at most"), std::string::npos) << core->quietMessage;
  }
}

namespace {
// A TIFF of `side` x `side` grey pixels whose directory follows its strip of
// `dataBytes` zeros, as libtiff writes it: classic or BigTIFF, either byte
// order; `directory` moves the directory's offset (0 where it is).
Bytes Tiff_Directory_At_End(uint32_t side, bool bigEndian, bool bigTiff, size_t dataBytes, uint64_t directory = 0) {
  Bytes b;
  auto put = [&](uint64_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(uint8_t(v >> (8 * (bigEndian ? n - 1 - i : i))));
  };
  b.insert(b.end(), {uint8_t(bigEndian ? 'M' : 'I'), uint8_t(bigEndian ? 'M' : 'I')});
  put(bigTiff ? 43 : 42, 2);
  if (bigTiff) put(8, 2), put(0, 2);
  const size_t head = bigTiff ? 16 : 8;
  put(directory ? directory : head + dataBytes, bigTiff ? 8 : 4);
  b.resize(head + dataBytes, 0);
  const uint32_t entries[][3] = {{256, 4, side}, {257, 4, side}, {258, 3, 8}, {259, 3, 1},
                                 {262, 3, 1}, {273, 4, uint32_t(head)}, {277, 3, 1}, {278, 4, side},
                                 {279, 4, uint32_t(dataBytes)}};
  put(9, bigTiff ? 8 : 2);
  for (const auto& e : entries) {
    put(e[0], 2), put(e[1], 2), put(1, bigTiff ? 8 : 4);
    // A short value is held at the start of its field.
    if (e[1] == 3) put(e[2], 2), put(0, bigTiff ? 6 : 2);
    else put(e[2], 4), put(0, bigTiff ? 4 : 0);
  }
  put(0, bigTiff ? 8 : 4);
  return b;
}
}  // namespace

// A TIFF whose directory follows its image data (libtiff's own layout) was
// decoded whole before a conversion weighed it: the header was looked for in
// the first 64 KB only. Its directory is read where its offset says, and the
// picture is refused from it; one whose offset lies past its end is refused
// as damaged.
TEST_F(PicturesTest, TiffWithItsDirectoryAtTheEndIsWeighedBeforeItIsDecoded) {
  const struct {
    const char* name;
    bool bigEndian, bigTiff;
  } layouts[] = {{"ii.tif", false, false}, {"mm.tif", true, false}, {"iibig.tif", false, true}, {"mmbig.tif", true, true}};
  for (const auto& l : layouts) {
    SCOPED_TRACE(l.name);
    const std::string path = Put(l.name, Tiff_Directory_At_End(4000, l.bigEndian, l.bigTiff, 80 * 1024));
    int64_t w = 0, h = 0;
    ASSERT_TRUE(Picture_File_Header_Size(path.c_str(), &w, &h));
    EXPECT_EQ(w, 4000);
    EXPECT_EQ(h, 4000);
    Expect_Conversions_Refused_From_Header(path);
  }
  // Directories that are not where their offsets say.
  const Bytes file = Tiff_Directory_At_End(4000, false, false, 80 * 1024);
  const struct {
    const char* name;
    Bytes file;
  } damaged[] = {{"past.tif", Tiff_Directory_At_End(4000, false, false, 80 * 1024, uint64_t(1) << 31)},
                 {"bigpast.tif", Tiff_Directory_At_End(4000, true, true, 80 * 1024, UINT64_MAX - 1)},
                 {"cut.tif", Bytes(file.begin(), file.end() - 110)}};
  for (const auto& d : damaged) {
    SCOPED_TRACE(d.name);
    const std::string path = Put(d.name, d.file);
    int64_t w = 0, h = 0;
    EXPECT_FALSE(Picture_File_Header_Size(path.c_str(), &w, &h));
    std::string totals, error;
    EXPECT_NE(Vexa_Convert(*core, path.c_str(), "-", 0, &totals, &error, kInBitmapTo3d), 0);
    EXPECT_NE(error.find("The TIFF picture's first directory could not be read: the file is damaged."),
              std::string::npos)
        << error;
  }
}

namespace {
// A little-endian grey TIFF of `side` x `side` whose directory follows a
// strip of 80 KB of zeros, its sides of field type `type` (an eight-byte
// side of a classic file lies after the directory, where its field says),
// and with `second` a second ImageWidth and ImageLength of 1 after each.
Bytes Tiff_Sides(uint32_t side, uint16_t type, bool bigTiff, bool second) {
  const size_t head = bigTiff ? 16 : 8, dataBytes = 80 * 1024, field = bigTiff ? 8 : 4;
  Bytes b{'I', 'I'};
  Le(b, bigTiff ? 43 : 42, 2);
  if (bigTiff) Le(b, 8, 2), Le(b, 0, 2);
  const uint64_t directory = head + dataBytes;
  Le(b, uint32_t(directory), 4);
  if (bigTiff) Le(b, 0, 4);
  b.resize(head + dataBytes, 0);
  struct Entry {
    uint16_t tag, type;
    uint32_t value;
  };
  std::vector<Entry> entries{{256, type, side}};
  if (second) entries.push_back({256, 4, 1});
  entries.push_back({257, type, side});
  if (second) entries.push_back({257, 4, 1});
  for (const Entry& e : std::vector<Entry>{{258, 3, 8}, {259, 3, 1}, {262, 3, 1}, {273, 4, uint32_t(head)},
                                           {277, 3, 1}, {278, 4, side}, {279, 4, uint32_t(dataBytes)}})
    entries.push_back(e);
  const size_t entryBytes = bigTiff ? 20 : 12;
  const uint64_t after = directory + (bigTiff ? 8 : 2) + entries.size() * entryBytes + field;
  Le(b, uint32_t(entries.size()), bigTiff ? 4 : 2);
  if (bigTiff) Le(b, 0, 4);
  int outside = 0;
  for (const Entry& e : entries) {
    Le(b, e.tag, 2), Le(b, e.type, 2), Le(b, 1, 4);
    if (bigTiff) Le(b, 0, 4);
    const bool eight = e.type == 16 || e.type == 17;
    const int width = e.type == 3 || e.type == 8 ? 2 : eight ? 8 : 4;
    if (eight && !bigTiff) {
      Le(b, uint32_t(after + 8 * uint64_t(outside++)), 4);
      continue;
    }
    Le(b, e.value, std::min<int>(width, 4));
    b.resize(b.size() + field - size_t(std::min<int>(width, 4)), 0);
  }
  b.resize(b.size() + field, 0);
  for (const Entry& e : entries)
    if ((e.type == 16 || e.type == 17) && !bigTiff) Le(b, e.value, 4), Le(b, 0, 4);
  return b;
}
}  // namespace

// libtiff takes a TIFF's sides in every integer type, and of a tag given
// twice the first; the weighing took SHORT, LONG and LONG8 only, and the
// last, so a 16000 x 16000 picture with signed sides, or with a second
// ImageWidth of 1, was decoded (1.7 GB) before it was refused, or read
// whole as a grid. Each is weighed from the sides libtiff reads.
TEST_F(PicturesTest, TiffSidesOfEveryIntegerTypeAndDuplicateTagsAreWeighedAsLibtiffReadsThem) {
  const struct {
    const char* name;
    uint16_t type;
    bool bigTiff, second;
  } cases[] = {{"sshort.tif", 8, false, false}, {"slong.tif", 9, false, false},  {"long8.tif", 16, false, false},
               {"bigsshort.tif", 8, true, false}, {"bigslong8.tif", 17, true, false}, {"twice.tif", 4, false, true},
               {"bigtwice.tif", 3, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Put(c.name, Tiff_Sides(4000, c.type, c.bigTiff, c.second));
    int64_t w = 0, h = 0;
    ASSERT_TRUE(Picture_File_Header_Size(path.c_str(), &w, &h));
    EXPECT_EQ(w, 4000);
    EXPECT_EQ(h, 4000);
    Expect_Conversions_Refused_From_Header(path);
  }
  // Sides libtiff refuses (below 1, or past its 32 bits) give no size.
  for (const Bytes& file : {Tiff_Sides(uint32_t(-4000), 8, false, false), Tiff_Sides(0, 9, false, false),
                            Tiff_Sides(0, 16, false, false)}) {
    int64_t w = 0, h = 0;
    EXPECT_FALSE(Picture_Header_Size(file.data(), file.size(), &w, &h));
  }
}

namespace {
// An IFF of `side` x `side` pixels in 8 planes whose body ends at once: a
// picture far larger in its header than on disk.
Bytes Iff_Bomb(uint16_t side) {
  Bytes c = Chunk("BMHD", Bmhd(side, side, 8, 1, int16_t(side), int16_t(side)));
  Cat(c, Chunk("CMAP", Bytes(768, 0)));
  Cat(c, Chunk("BODY", {0x81, 0}));
  return Form("ILBM", c);
}
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}
}  // namespace

// Headers past the program's picture limits (60000 pixels a side in every
// kind; 8-bit pictures whose true-colour form holds more than a picture may)
// were dropped without a word, though a texture left out is said: each is
// now named with the limit it passes, once, and not read.
TEST_F(PicturesTest, PicturesPastTheLimitsAreRefusedWithTheirReason) {
  static const char kSide[] = "is larger than a picture may be: 32768 pixels a side at most.";
  struct Case {
    const char* name;
    Bytes file;
    const char* size;
    const char* reason;
  } cases[] = {
      {"side.png", Png_Bomb(60000), "60000 x 60000", kSide},
      {"side.jpg", Jpeg_Bomb(core, dir, 60000), "60000 x 60000", kSide},
      {"side.gif", Gif_Bomb(60000), "60000 x 60000", kSide},
      {"side.tif", Tiff_Bomb(60000), "60000 x 60000", kSide},
      {"side.bmp", Bmp(60000, 60000, 8, 1, Grey256(), {0, 1}), "60000 x 60000", kSide},
      {"side.tga", Tga(3, 60000, 60000, 8, 0, {0}), "60000 x 60000", kSide},
      {"side.iff", Iff_Bomb(60000), "60000 x 60000", kSide},
      {"full.bmp", Bmp(19000, 19000, 8, 1, Grey256(), {0, 1}), "19000 x 19000",
       "would hold about 1032 MB as 24-bit colour; a picture may hold 1024 MB at most."},
      {"full.tga", Tga(3, 19000, 19000, 8, 0, {0}), "19000 x 19000",
       "would hold about 1377 MB as 32-bit colour; a picture may hold 1024 MB at most."},
      // A palette IFF becomes true colour wherever a texture is used.
      {"full.iff", Iff_Bomb(19000), "19000 x 19000",
       "would hold about 1032 MB as 24-bit colour; a picture may hold 1024 MB at most."},
      {"most.iff", Iff_Bomb(32767), "32767 x 32767", "would hold about 3071 MB as 24-bit colour"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.file.empty());
    const std::string path = Put(c.name, c.file);
    TMy_Bitmap b(1);
    core->quietMessage[0] = 0;
    EXPECT_EQ(core->Pictures().Read_Bitmap(path.c_str(), &b), 0);
    EXPECT_EQ(b.GetWidth(), 0);
    const std::string said = core->quietMessage;
    EXPECT_EQ(said.rfind(path + "\nThe picture of " + c.size + " pixels " + c.reason, 0), 0u) << said;
    EXPECT_NE(said.find("\nThe picture is not read."), std::string::npos) << said;
    core->quietMessage[0] = 0;
    EXPECT_EQ(core->Pictures().Read_Bitmap(path.c_str(), &b), 0);
    EXPECT_STREQ(core->quietMessage, "");
  }
}

// A format change refused over the limits left the picture as it was without
// a word, and the writers read three bytes a pixel from its rows of one: the
// change is a result, and the writers' form of it says why, once.
TEST_F(PicturesTest, RefusedFormatChangeIsAResultAndSaysWhy) {
  TMy_Bitmap b(1);
  // 352 MB of untouched zero pages, whose 24-bit form would pass 1024 MB.
  b.CreateBitmap(16384, 22000, pf8bit, bmDIB);
  ASSERT_EQ(b.GetPixelFormat(), pf8bit);
  EXPECT_FALSE(b.SetPixelFormat(pf24bit));
  EXPECT_EQ(b.GetPixelFormat(), pf8bit);
  EXPECT_EQ(b.GetHeight(), 22000);
  EXPECT_FALSE(b.SetPixelFormat(pf16bit));
  core->quietMessage[0] = 0;
  EXPECT_FALSE(Picture_True_Colour(*core, "big.iff", &b));
  EXPECT_STREQ(core->quietMessage, "big.iff\nThe picture of 16384 x 22000 pixels would hold about 1031 MB as 24-bit "
                                   "colour; a picture may hold 1024 MB at most.\nThe picture is left out.");
  core->quietMessage[0] = 0;
  EXPECT_FALSE(Picture_Set_Format(*core, "big.iff", &b, pf32bit));
  EXPECT_STREQ(core->quietMessage, "");
  EXPECT_EQ(b.GetPixelFormat(), pf8bit);
  // Within the limits the change is made; true colour keeps 32 bits.
  TMy_Bitmap small(1);
  small.CreateBitmap(3, 2, pf32bit, bmDIB);
  EXPECT_TRUE(Picture_True_Colour(*core, "small.png", &small));
  EXPECT_EQ(small.GetPixelFormat(), pf32bit);
  EXPECT_TRUE(Picture_Set_Format(*core, "small.png", &small, pf8bit));
  EXPECT_TRUE(Picture_True_Colour(*core, "small.png", &small));
  EXPECT_EQ(small.GetPixelFormat(), pf24bit);
}

// An 8-bit IFF of 19000 x 19000 pixels with a short body, used as a texture,
// crashed the XGL, Viewpoint and VRML writers (and the window on Save As):
// its true-colour form was refused without a word, and they read three bytes
// a pixel from rows of one. It is refused from its header for what it
// becomes, said once a conversion, and every writer that copies pictures
// writes its file without it.
TEST_F(PicturesTest, PaletteTextureTooLargeForTrueColourIsLeftOutOfEveryWriter) {
  Put("big.iff", Iff_Bomb(19000));
  Write("m.mtl", "newmtl skin\nmap_Kd big.iff\n");
  const std::string obj = Write("m.obj", "mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\n"
                                         "usemtl skin\nf 1/1 2/2 3/3\n");
  const struct {
    int type;
    const char* name;
  } outputs[] = {{kOutXgl, "m.xgl"},   {kOutZgl, "m.zgl"},      {kOutViewpoint, "m.mtx"}, {kOutVrml1, "m1.wrl"},
                 {kOutVrml2, "m2.wrl"}, {kOut3dmf, "m.3dmf"}, {kOut3dmfAscii, "a.3dmf"}, {kOutKmz, "m.kmz"}};
  for (const auto& o : outputs) {
    SCOPED_TRACE(o.name);
    core->set.out.embedTextures = 1;
    const std::string out = (dir / o.name).string();
    std::string totals, error;
    testing::internal::CaptureStderr();
    const int result = Vexa_Convert(*core, obj.c_str(), out.c_str(), o.type, &totals, &error);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, 0) << error;
    EXPECT_TRUE(fs::exists(out));
    EXPECT_EQ(Count(said, "big.iff\nThe picture of 19000 x 19000 pixels would hold about 1032 MB as 24-bit colour"),
              1u)
        << said;
  }
}

// A GIF whose image (30000 x 30000) lies outside its screen (4 x 4) and a
// PNG of 0 x 0 pixels, used as textures, were left out without a word while
// the conversion ended well: each is now said once, with its reason.
TEST_F(PicturesTest, UnreadableTexturesSayWhyTheyAreLeftOut) {
  Bytes gif = Gif_Bomb(4);
  // The image descriptor's width and height.
  gif[24] = gif[26] = uint8_t(30000 & 0xFF), gif[25] = gif[27] = uint8_t(30000 >> 8);
  Put("wide.gif", gif);
  Put("none.png", Png_Bomb(0));
  // A GIF whose screen is 0 x 0 was left out unsaid, and gave Bitmap to 3D no reason.
  Bytes empty = Gif_Bomb(4);
  empty[6] = empty[7] = empty[8] = empty[9] = 0;
  Put("empty.gif", empty);
  Write("m.mtl", "newmtl a\nmap_Kd wide.gif\nnewmtl b\nmap_Kd none.png\nnewmtl c\nmap_Kd empty.gif\n");
  const std::string obj = Write("m.obj", "mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\n"
                                         "usemtl a\nf 1/1 2/2 3/3\nusemtl b\nf 1/1 3/3 2/2\nusemtl c\n"
                                         "f 2/2 1/1 3/3\n");
  const std::string out = (dir / "m.xgl").string();
  std::string totals, error;
  testing::internal::CaptureStderr();
  const int result = Vexa_Convert(*core, obj.c_str(), out.c_str(), kOutXgl, &totals, &error);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, 0) << error;
  EXPECT_EQ(Count(said, "wide.gif\nThe first image of the GIF picture (30000 x 30000 pixels at 0, 0) does not lie "
                        "within its screen of 4 x 4 pixels.\nThe picture is not read."),
            1u)
      << said;
  EXPECT_EQ(Count(said, "none.png\nThe PNG picture could not be read: Invalid IHDR data (Image width is zero in "
                        "IHDR).\nThe picture is not read."),
            1u)
      << said;
  const char kEmptyScreen[] = "The GIF picture's screen is 0 x 0 pixels: it has no pixels to show.";
  EXPECT_EQ(Count(said, std::string("empty.gif\n") + kEmptyScreen + "\nThe picture is not read."), 1u) << said;
  core->Free_Object_Data_Memory();
  EXPECT_NE(Vexa_Convert(*core, (dir / "empty.gif").string().c_str(), "-", 0, &totals, &error, kInBitmapTo3d), 0);
  EXPECT_NE(error.find(kEmptyScreen), std::string::npos) << error;
}

// A texture copied by a writer was weighed only as the picture read: the
// binary 3D Metafile holds its pixels again until their container is
// written (a 189 KB GIF took 1.7 GB). What a writer makes of a picture is
// weighed with it, before it is decoded: under a budget the picture alone
// fits, the binary file leaves it out (said once) where the text form, which
// writes the pixels as it goes, keeps it.
TEST_F(PicturesTest, PictureCopiesOfAWriterAreWeighedWithThePicture) {
  Put("m.bmp", Bmp(600, 600, 8, 1, Grey256(), {0, 1}));
  Write("m.mtl", "newmtl skin\nmap_Kd m.bmp\n");
  const std::string obj = Write("m.obj", "mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\n"
                                         "usemtl skin\nf 1/1 2/2 3/3\n");
  const struct {
    int type;
    const char* name;
    bool kept;
  } outputs[] = {{kOut3dmf, "m.3dmf", false}, {kOut3dmfAscii, "a.3dmf", true}};
  for (const auto& o : outputs) {
    SCOPED_TRACE(o.name);
    const std::string out = (dir / o.name).string();
    std::string totals, error;
    testing::internal::CaptureStderr();
    int result;
    {
      // 1.08 MB of picture, and 0.72 MB more in 16-bit pixels for the binary file.
      TReadBudgetScope budget(int64_t(1536) << 10);
      result = Vexa_Convert(*core, obj.c_str(), out.c_str(), o.type, &totals, &error);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, 0) << error;
    EXPECT_EQ(Count(said, "m.bmp\nThe picture of 600 x 600 pixels would need about"), o.kept ? 0u : 1u) << said;
    ASSERT_TRUE(fs::exists(out));
    EXPECT_EQ(fs::file_size(out) > 600 * 600 * 2, o.kept) << fs::file_size(out);
  }
}

// A close asked for while a picture was decoded (an 18900 x 18900 IFF
// texture of 1.8 KB took ten seconds) waited for the whole picture: every
// reader, and the conversion to true colour, now polls the cancel request
// as the model readers do and stops, making no picture.
TEST_F(PicturesTest, PictureWorkStopsOnARequestToClose) {
  constexpr int kSide = 2048;  // four polls' worth of pixels
  const Bytes zeros(size_t(kSide) * kSide, 0);
  auto file = [&](const char* name, auto write) {
    const std::string path = (dir / name).string();
    write(path);
    return path;
  };
  Bytes rle;  // each row one run of 2048 pixels, in runs of 255
  for (int y = 0; y < kSide; ++y) {
    for (int left = kSide; left > 0; left -= 255) rle.insert(rle.end(), {uint8_t(std::min(left, 255)), 7});
    rle.insert(rle.end(), {0, 0});
  }
  Bytes tgaRuns;
  for (int i = 0; i < kSide * kSide / 128; ++i) tgaRuns.insert(tgaRuns.end(), {0xFF, 1, 2, 3, 4});
  Bytes iff = Chunk("BMHD", Bmhd(kSide, kSide, 8, 1, kSide, kSide));
  Cat(iff, Chunk("BODY", {0x81, 0}));
  const std::string paths[] = {
      Put("stop.bmp", Bmp(kSide, kSide, 8, 1, Grey256(), rle)),
      Put("stop.png", LibPng(kSide, kSide, PNG_COLOR_TYPE_GRAY, 8, zeros)),
      Put("stop.iff", Form("ILBM", iff)),
      Put("stop.tga", Tga(10, kSide, kSide, 32, 0, tgaRuns)),
      file("stop.jpg",
           [&](const std::string& p) {
             TMy_Bitmap picture(1);
             picture.CreateBitmap(kSide, kSide, pf24bit, bmDIB);
             TRwpng(core).Write_JPEG_File(p.c_str(), &picture);
           }),
      file("stop.gif",
           [&](const std::string& p) {
             int err = 0;
             GifFileType* g = EGifOpenFileName(p.c_str(), false, &err);
             GifColorType colours[2] = {{0, 0, 0}, {255, 255, 255}};
             ColorMapObject* map = GifMakeMapObject(2, colours);
             EGifPutScreenDesc(g, kSide, kSide, 1, 0, map);
             EGifPutImageDesc(g, 0, 0, kSide, kSide, false, nullptr);
             std::vector<GifPixelType> row(kSide, 0);
             for (int y = 0; y < kSide; ++y) EGifPutLine(g, row.data(), kSide);
             EGifCloseFile(g, &err);
             GifFreeMapObject(map);
           }),
      file("stop.tif",
           [&](const std::string& p) {
             TIFF* t = TIFFOpen(p.c_str(), "w");
             TIFFSetField(t, TIFFTAG_IMAGEWIDTH, kSide);
             TIFFSetField(t, TIFFTAG_IMAGELENGTH, kSide);
             TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
             TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
             TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
             TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
             TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 64);
             for (int y = 0; y < kSide; ++y) TIFFWriteScanline(t, const_cast<uint8_t*>(zeros.data()), y, 0);
             TIFFClose(t);
           }),
  };
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    ASSERT_LT(fs::file_size(path), 256u * 1024);
    TMy_Bitmap b(1);
    // As it reads, the picture is whole.
    ASSERT_EQ(core->Pictures().Read_Bitmap(path.c_str(), &b), 1);
    ASSERT_EQ(b.GetWidth(), kSide);
    const uint64_t cancels = core->Model().cancelsSeen;
    TMy_Bitmap stopped(1);
    PostMessageA(nullptr, WM_CLOSE, 0, 0);
    EXPECT_EQ(core->Pictures().Read_Bitmap(path.c_str(), &stopped), 0);
    EXPECT_GT(core->Model().cancelsSeen, cancels);
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  // Converting a picture stops the same way, leaving it as it was.
  TMy_Bitmap palette(1);
  palette.CreateBitmap(kSide, kSide, pf8bit, bmDIB);
  PostMessageA(nullptr, WM_CLOSE, 0, 0);
  core->quietMessage[0] = 0;
  EXPECT_FALSE(Picture_True_Colour(*core, "palette.iff", &palette));
  EXPECT_EQ(palette.GetPixelFormat(), pf8bit);
  EXPECT_STREQ(core->quietMessage, "");
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
  }
}

namespace {
// A 5 x 3 palette picture, rows top first, under a palette of no grey in
// which index 1 is red (255, 0, 0) and index 2 (0, 130, 0): both of grey 76.
const uint8_t kIndexes[3][5] = {{0, 1, 2, 3, 4}, {5, 10, 50, 100, 128}, {200, 250, 253, 254, 255}};
void Palette_Colour(int i, uint8_t rgb[3]) {
  rgb[0] = uint8_t(i), rgb[1] = uint8_t((i * 5 + 40) % 256), rgb[2] = uint8_t(255 - i);
  if (i == 1) rgb[0] = 255, rgb[1] = 0, rgb[2] = 0;
  if (i == 2) rgb[0] = 0, rgb[1] = 130, rgb[2] = 0;
}

Bytes Palette_Bmp() {
  Bytes table, data;
  for (int i = 0; i < 256; ++i) {
    uint8_t c[3];
    Palette_Colour(i, c);
    table.insert(table.end(), {c[2], c[1], c[0], 0});
  }
  for (int r = 2; r >= 0; --r) {
    data.insert(data.end(), kIndexes[r], kIndexes[r] + 5);
    data.insert(data.end(), 3, 0);
  }
  return Bmp(5, 3, 8, 0, table, data);
}

Bytes Palette_Iff() {
  Bytes cmap, body;
  for (int i = 0; i < 256; ++i) {
    uint8_t c[3];
    Palette_Colour(i, c);
    cmap.insert(cmap.end(), c, c + 3);
  }
  for (const auto& row : kIndexes)
    for (int p = 0; p < 8; ++p) {
      uint8_t plane = 0;
      for (int x = 0; x < 5; ++x)
        if (row[x] >> p & 1) plane |= uint8_t(0x80 >> x);
      body.insert(body.end(), {plane, 0});
    }
  Bytes chunks = Chunk("BMHD", Bmhd(5, 3, 8, 0, 5, 3));
  Cat(chunks, Chunk("CMAP", cmap));
  Cat(chunks, Chunk("BODY", body));
  return Form("ILBM", chunks);
}

std::string Palette_Png(const fs::path& path) {
  FILE* f = std::fopen(path.string().c_str(), "wb");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_set_IHDR(png, info, 5, 3, 8, PNG_COLOR_TYPE_PALETTE, 0, 0, 0);
  png_color colours[256];
  for (int i = 0; i < 256; ++i) {
    uint8_t c[3];
    Palette_Colour(i, c);
    colours[i] = {c[0], c[1], c[2]};
  }
  png_set_PLTE(png, info, colours, 256);
  png_write_info(png, info);
  for (const auto& row : kIndexes) {
    uint8_t line[5];
    std::memcpy(line, row, 5);
    png_write_row(png, line);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
  return path.string();
}

std::string Palette_Gif(const fs::path& path) {
  int err = 0;
  GifFileType* g = EGifOpenFileName(path.string().c_str(), false, &err);
  GifColorType colours[256];
  for (int i = 0; i < 256; ++i) {
    uint8_t c[3];
    Palette_Colour(i, c);
    colours[i] = {c[0], c[1], c[2]};
  }
  ColorMapObject* map = GifMakeMapObject(256, colours);
  EGifPutScreenDesc(g, 5, 3, 8, 0, map);
  EGifPutImageDesc(g, 0, 0, 5, 3, false, nullptr);
  for (const auto& row : kIndexes) {
    GifPixelType line[5];  // the library masks the line in place
    std::memcpy(line, row, 5);
    EGifPutLine(g, line, 5);
  }
  EGifCloseFile(g, &err);
  GifFreeMapObject(map);
  return path.string();
}

std::string Palette_Tiff(const fs::path& path) {
  TIFF* t = TIFFOpen(path.string().c_str(), "w");
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 5);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, 3);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  uint16_t red[256], green[256], blue[256];
  for (int i = 0; i < 256; ++i) {
    uint8_t c[3];
    Palette_Colour(i, c);
    red[i] = uint16_t(c[0] * 257), green[i] = uint16_t(c[1] * 257), blue[i] = uint16_t(c[2] * 257);
  }
  TIFFSetField(t, TIFFTAG_COLORMAP, red, green, blue);
  for (uint32_t r = 0; r < 3; ++r) {
    uint8_t line[5];
    std::memcpy(line, kIndexes[r], 5);
    TIFFWriteScanline(t, line, r, 0);
  }
  TIFFClose(t);
  return path.string();
}

Bytes Palette_Tga() {
  Bytes map, data;
  for (int i = 0; i < 256; ++i) {
    uint8_t c[3];
    Palette_Colour(i, c);
    map.insert(map.end(), {c[2], c[1], c[0]});
  }
  for (const auto& row : kIndexes) data.insert(data.end(), row, row + 5);
  return Tga(1, 5, 3, 8, 0x20, data, 1, 0, map, 256, 24);
}
}  // namespace

// A paletted GIF, PNG, TIFF or Targa was made true colour before Bitmap to
// DEM, XYZ and 3D saw it: heights ten times each colour's grey level, grey
// levels written as points, red and a green of the same grey on one layer,
// where an 8-bit BMP or IFF of the same indexes gave each index. Every
// kind the commands open keeps its indexes: heights are index x multiplier,
// points' heights the index, one layer an index.
TEST_F(PicturesTest, PalettePicturesKeepTheirIndexesInEveryConversion) {
  const struct {
    const char* kind;
    std::string path;
  } kinds[] = {
      {"BMP", Put("p.bmp", Palette_Bmp())}, {"IFF", Put("p.iff", Palette_Iff())},
      {"PNG", Palette_Png(dir / "p.png")},   {"GIF", Palette_Gif(dir / "p.gif")},
      {"TIF", Palette_Tiff(dir / "p.tif")},  {"TGA", Put("p.tga", Palette_Tga())},
  };
  core->Extrude().contourMapVariable = core->Extrude().contourMapSeaLevel = 0;
  core->Extrude().contourMapMinHeight = 0;
  core->demMultSpacing[1] = 10;
  core->Extrude().decode0 = 0;
  core->bitmapToXyz[0] = 4, core->bitmapToXyz[2] = 255;
  core->set.grid.bitmapToXyzScaleAxis = core->set.grid.bitmapToXyzNoZero = 0;
  core->set.grid.bitmapToXyzPrecision = 0;
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind);
    std::string totals, error;
    // Bitmap to DEM: row 0 of the grid is the picture's bottom row.
    ASSERT_EQ(Vexa_Convert(*core, k.path.c_str(), "-", 0, &totals, &error, kInBitmapToDem), 0) << error;
    const tag_SANM_DATA& g = *core->currentModel->currentGrid;
    ASSERT_EQ(g.columns, 5);
    ASSERT_EQ(g.rows, 3);
    int wrong = 0;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 5; ++c) wrong += g.Height(r, c) != float(10 * kIndexes[2 - r][c]);
    EXPECT_EQ(wrong, 0) << "heights";
    // Bitmap to XYZ: a point a pixel, top row first, at the index's height.
    core->Free_Object_Data_Memory();
    core->quietMode = 0;
    ui.modalResults["BitmapToXyzDlg"] = 1;
    ui.openAnswers.push_back(k.path);
    ui.saveAnswers.push_back((dir / "p.xyz").string());
    core->Commands().Cm_Convert_Bitmap_To_XYZ();
    core->quietMode = 1;
    std::vector<int> zs;
    {
      std::FILE* f = std::fopen((dir / "p.xyz").string().c_str(), "rb");
      ASSERT_NE(f, nullptr);
      double x, y, z;
      while (std::fscanf(f, "%lf %lf %lf", &x, &y, &z) == 3) zs.push_back(int(z));
      std::fclose(f);
    }
    std::vector<int> want;
    for (const auto& row : kIndexes) want.insert(want.end(), row, row + 5);
    EXPECT_EQ(zs, want) << "points";
    // Bitmap to 3D: the layers of every index but the background 0.
    ASSERT_EQ(Vexa_Convert(*core, k.path.c_str(), "-", 0, &totals, &error, kInBitmapTo3d), 0) << error;
    std::set<std::string> layers, wanted;
    for (tag_DXF_LAYER* l = core->currentModel->firstLayer; l; l = l->next)
      if (l->used) layers.insert(l->name);
    for (const auto& row : kIndexes)
      for (uint8_t i : row) {
        char name[16];
        std::snprintf(name, sizeof name, "Object_%03d", i);
        if (i) wanted.insert(name);
      }
    EXPECT_EQ(layers, wanted) << "layers";
  }
}

namespace {
// A grey picture of 7 x 2 samples of `bits` each, packed as the files pack
// them: PNG (grey) or TIFF (black or white is zero).
std::string Grey_Picture(const fs::path& path, int bits, const std::vector<int>& samples, int photometric = -1) {
  std::vector<std::vector<uint8_t>> rows(2);
  for (int r = 0; r < 2; ++r) {
    rows[size_t(r)].assign(size_t((7 * bits + 7) / 8 * (bits == 16 ? 2 : 1)), 0);
    for (int x = 0; x < 7; ++x) {
      const int v = samples[size_t(r * 7 + x)];
      if (bits == 16) {
        rows[size_t(r)][size_t(2 * x)] = uint8_t(v >> 8), rows[size_t(r)][size_t(2 * x + 1)] = uint8_t(v);
      } else {
        const int bit = x * bits;
        rows[size_t(r)][size_t(bit / 8)] |= uint8_t(v << (8 - bits - bit % 8));
      }
    }
  }
  if (photometric < 0) {
    FILE* f = std::fopen(path.string().c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, 7, 2, bits, PNG_COLOR_TYPE_GRAY, 0, 0, 0);
    png_write_info(png, info);
    for (auto& row : rows) png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return path.string();
  }
  TIFF* t = TIFFOpen(path.string().c_str(), "w");
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 7);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, 2);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, bits);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, photometric);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  for (uint32_t r = 0; r < 2; ++r) TIFFWriteScanline(t, rows[r].data(), r, 0);
  TIFFClose(t);
  return path.string();
}
}  // namespace

// A grey PNG or TIFF of 1, 2 or 4 bits a sample was widened to 8 bits before
// Bitmap to DEM saw it (a 2-bit sample 1 gave a height of 85 x the
// multiplier), and a TIFF whose white is 0 gave each sample's inverse,
// where GDAL reads the samples themselves, as a BMP of the same indexes
// gives them. A grey picture keeps its samples as indexes; one of 16-bit
// samples says that the conversion takes their upper 8 bits.
TEST_F(PicturesTest, GreyPicturesKeepTheirSamplesAsIndexes) {
  const std::vector<int> two = {0, 1, 2, 3, 3, 2, 1, 1, 0, 3, 2, 0, 1, 3};
  std::vector<int> four, eight, wide;
  for (int i = 0; i < 14; ++i) four.push_back(i), eight.push_back(i * 19), wide.push_back(i * 4000 + 300);
  const struct {
    const char* kind;
    std::string path;
    const std::vector<int>& samples;
    int shift;  // what a sample becomes: its upper bits past `shift`
  } kinds[] = {
      {"PNG grey 2 bits", Grey_Picture(dir / "g2.png", 2, two), two, 0},
      {"PNG grey 4 bits", Grey_Picture(dir / "g4.png", 4, four), four, 0},
      {"TIFF grey 1 bit", Grey_Picture(dir / "g1.tif", 1, {0, 1, 1, 0, 1, 0, 0, 1, 1, 1, 0, 0, 0, 1},
                                       PHOTOMETRIC_MINISBLACK),
       std::vector<int>{0, 1, 1, 0, 1, 0, 0, 1, 1, 1, 0, 0, 0, 1}, 0},
      {"TIFF grey 4 bits", Grey_Picture(dir / "g4.tif", 4, four, PHOTOMETRIC_MINISBLACK), four, 0},
      {"TIFF white is zero", Grey_Picture(dir / "w8.tif", 8, eight, PHOTOMETRIC_MINISWHITE), eight, 0},
      {"PNG grey 16 bits", Grey_Picture(dir / "g16.png", 16, wide), wide, 8},
  };
  core->Extrude().contourMapVariable = core->Extrude().contourMapSeaLevel = 0;
  core->Extrude().contourMapMinHeight = 0;
  core->demMultSpacing[1] = 10;
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind);
    std::string totals, error;
    testing::internal::CaptureStderr();
    ASSERT_EQ(Vexa_Convert(*core, k.path.c_str(), "-", 0, &totals, &error, kInBitmapToDem), 0) << error;
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find("each sample was taken at its upper 8 bits") != std::string::npos, k.shift > 0) << said;
    const tag_SANM_DATA& g = *core->currentModel->currentGrid;
    ASSERT_EQ(g.columns, 7);
    ASSERT_EQ(g.rows, 2);
    int wrong = 0;
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 7; ++c) wrong += g.Height(r, c) != float(10 * (k.samples[size_t((1 - r) * 7 + c)] >> k.shift));
    EXPECT_EQ(wrong, 0) << "heights";
  }
}
