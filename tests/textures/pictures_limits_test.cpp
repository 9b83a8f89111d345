// Pictures past the limits: sizes weighed from their headers before anything
// is made, the reasons given, and picture work that stops on a request to close.

#include <gtest/gtest.h>

#include "pictures_fixture.h"

namespace pictures_check {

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

}  // namespace pictures_check
