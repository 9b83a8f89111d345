// The fixture and the picture makers the pictures*_test.cpp files share.
#pragma once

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

namespace pictures_check {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Appends the low n bytes of v, lowest first: 0x0102 in 2 bytes gives 02 01. Higher bytes are
// dropped, and n may be 4 at most, as v has 32 bits; wider fields take two calls.
inline void Le(Bytes& b, uint32_t v, int n) {
  for (int i = 0; i < n; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
// As Le, but highest byte first: 0x0102 in 2 bytes gives 01 02.
inline void Be(Bytes& b, uint32_t v, int n) {
  for (int i = n - 1; i >= 0; --i) b.push_back(uint8_t(v >> (8 * i)));
}
inline void Cat(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }

// A BMP with a 40-byte header; `table` entries are blue, green, red, 0.
inline Bytes Bmp(int32_t w, int32_t h, int bpp, uint32_t compression, const Bytes& table, const Bytes& data,
          uint32_t imageSize = 0) {
  Bytes b{'B', 'M'};
  // Pixels start after the 14-byte file header, the 40-byte header and the table: 1078 with the
  // 1024 bytes of Grey256.
  uint32_t offset = 54 + uint32_t(table.size());
  // Counts the data given, not what w and h call for, so a header can claim far more than the file
  // holds.
  Le(b, offset + uint32_t(data.size()), 4);
  Le(b, 0, 4);
  Le(b, offset, 4);
  Le(b, 40, 4);
  Le(b, uint32_t(w), 4);
  // A negative height keeps its bits, which in a BMP means rows stored from the top down.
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

// Entry i is grey level i, so a pixel's index is also its brightness.
inline Bytes Grey256() {
  Bytes t;
  for (int i = 0; i < 256; ++i) t.insert(t.end(), {uint8_t(i), uint8_t(i), uint8_t(i), 0});
  return t;
}

// Sets quiet mode on top of the core file fixture, and gives the tests ways to write a picture
// file, check a refusal and compare pixels.
class PicturesTest : public CoreFileTest {
protected:
  void SetUp() override {
    CoreFileTest::SetUp();
    core->quietMode = 1;
  }
  // The string is built from a range, so zero bytes in the picture do not end it.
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
      // Stops before npos is used as an offset below; it leaves only this helper, and the calling
      // test goes on.
      ASSERT_NE(at, std::string::npos) << error;
      // sizeof counts the closing zero, so one less lands on the first digit of the size, which
      // must exceed the 128 MB budget.
      EXPECT_GT(std::atoll(error.c_str() + at + sizeof kSaid - 1), 128) << error;
      EXPECT_EQ(core->input8Picture.pixels, nullptr);
    }
  }
  // The picture as rows of blue, green, red (alpha dropped).
  static std::vector<Bytes> Rows(const TMy_Bitmap& b) {
    std::vector<Bytes> rows;
    // Any format but 32-bit is read as three bytes a pixel, so palette and 16-bit pictures must
    // not be passed.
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

// Writes the 18-byte header with no id field, then the map and the data as given. Nothing checks
// mapLen against map or the data against w and h, so a test can make them disagree.
inline Bytes Tga(uint8_t type, uint16_t w, uint16_t h, uint8_t depth, uint8_t descriptor, const Bytes& data,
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

// A PNG written straight through libpng, optionally with a gamma chunk.
inline Bytes LibPng(int w, int h, int colour, int depth, const Bytes& pixels, double gamma = 0) {
  std::string path = (fs::temp_directory_path() / "vexa_libpng.png").string();
  FILE* f = std::fopen(path.c_str(), "wb");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_set_IHDR(png, info, w, h, depth, colour, 0, 0, 0);
  // Must come before png_write_info, which writes the chunks that precede the pixels.
  if (gamma > 0) png_set_gAMA(png, info, gamma);
  png_write_info(png, info);
  // The row length comes from the buffer, so pixels must hold exactly h packed rows and h must not
  // be 0: 4194304 bytes over 2048 rows gives 2048.
  size_t row = pixels.size() / size_t(h);
  for (int y = 0; y < h; ++y) png_write_row(png, const_cast<uint8_t*>(pixels.data()) + size_t(y) * row);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
  // The size is taken only after fclose has flushed the last buffered bytes.
  Bytes out(fs::file_size(path));
  f = std::fopen(path.c_str(), "rb");
  out.resize(std::fread(out.data(), 1, out.size(), f));
  std::fclose(f);
  fs::remove(path);
  return out;
}

// The length leaves out the zero that pads odd data to an even size: 3 bytes of data give length 3
// and a chunk of 12 bytes.
inline Bytes Chunk(const char* id, const Bytes& data) {
  Bytes b(id, id + 4);
  Be(b, uint32_t(data.size()), 4);
  Cat(b, data);
  if (data.size() & 1) b.push_back(0);
  return b;
}
// Builds the 20 bytes of a BMHD body. The page sides are signed but stored by their bits, so 60000
// passed as int16_t becomes -5536 and is still written as 60000.
inline Bytes Bmhd(uint16_t w, uint16_t h, uint8_t planes, uint8_t compression, int16_t pw = 320, int16_t ph = 200) {
  Bytes b;
  Be(b, w, 2), Be(b, h, 2), Be(b, 0, 2), Be(b, 0, 2);
  b.insert(b.end(), {planes, 0, compression, 0});
  Be(b, 0, 2);
  b.insert(b.end(), {10, 11});
  Be(b, uint16_t(pw), 2), Be(b, uint16_t(ph), 2);
  return b;
}
// The length counts the four type letters and the chunks, but not the 8 bytes before them: chunks
// of 28 and 10 bytes give 42.
inline Bytes Form(const char* type, const Bytes& chunks) {
  Bytes inner(type, type + 4);
  Cat(inner, chunks);
  Bytes b{'F', 'O', 'R', 'M'};
  Be(b, uint32_t(inner.size()), 4);
  Cat(b, inner);
  return b;
}

}  // namespace pictures_check
