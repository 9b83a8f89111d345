// The picture readers and writers of each kind: depths, codings, orientation,
// palettes and the hostile headers each refuses.

#include <gtest/gtest.h>

#include "pictures_fixture.h"

namespace pictures_check {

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

}  // namespace pictures_check
