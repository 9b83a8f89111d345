// Palette and grey pictures keep their indexes and samples in every conversion.

#include <gtest/gtest.h>

#include "pictures_fixture.h"

namespace pictures_check {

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

}  // namespace pictures_check
