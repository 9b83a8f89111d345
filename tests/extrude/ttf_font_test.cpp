// The TrueType reader on a small font built here, on hostile variants of it,
// and on the system's DejaVu fonts against FreeType.
#include <gtest/gtest.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "extrude/rttf.h"
#include "extrude/ttf_font.h"
#include "support/ttf_fixture.h"


namespace {
using Bytes = std::vector<uint8_t>;

// Loads one valid font and checks the character map, simple and composite outlines, metrics and
// face names. The calls on font after Read need it to have succeeded, hence the ASSERT;
// Read_Face_Info works on the raw bytes without a font object.
TEST(TtfFont, ReadsTheFixture) {
  TtfFixture f = Ttf_Fixture();
  TTtfFont font;
  ASSERT_TRUE(font.Read(f.bytes.data(), f.bytes.size()));
  ASSERT_EQ(font.Glyph_Count(), 5);
  EXPECT_EQ(font.Units_Per_Em(), 1000);
  EXPECT_EQ(font.Glyph_Of('A'), 1);
  EXPECT_EQ(font.Glyph_Of('B'), 2);
  EXPECT_EQ(font.Glyph_Of('C'), 3);
  // A code the font has no entry for gives glyph 0, not an error.
  EXPECT_EQ(font.Glyph_Of('D'), 0);
  // The box with its hole: points summed from their deltas.
  const tag_TTF_GLYPH& box = font.Glyph(1);
  ASSERT_EQ(box.contours.size(), 2u);
  ASSERT_EQ(box.contours[1].points.size(), 4u);
  EXPECT_EQ(box.contours[0].points[2].x, 600);
  EXPECT_EQ(box.contours[0].points[2].y, 700);
  // TrueType deltas run on across contours, so this x is counted from the last point of the outer
  // contour; restarting at zero for the hole would misplace it.
  EXPECT_EQ(box.contours[1].points[0].x, 100);
  // Byte arguments of -1 move the component one unit left and down.
  const tag_TTF_GLYPH& moved = font.Glyph(2);
  ASSERT_EQ(moved.components.size(), 1u);
  // Read keeps a composite as a list of components with signed offsets and does not merge their
  // outlines into the glyph.
  EXPECT_EQ(moved.components[0].argument1, -1);
  EXPECT_EQ(moved.components[0].argument2, -1);
  EXPECT_EQ(font.Glyph(3).contours[0].points[0].onCurve, 0);
  // Glyphs past the long metrics keep the last advance and their own bearing.
  EXPECT_EQ(font.Advance(4), font.Advance(2));
  EXPECT_EQ(font.Left_Side_Bearing(4), 7);
  tag_TTF_FACE_INFO info;
  ASSERT_TRUE(TTtfFont::Read_Face_Info(f.bytes.data(), f.bytes.size(), &info));
  ASSERT_EQ(info.families.size(), 1u);
  EXPECT_EQ(info.families[0], "Fixture Sans");
  EXPECT_FALSE(info.bold);
}

// Each fault is one change of the valid fixture; none may be read.
TEST(TtfFont, HostileFontsReadNothing) {
  // Font files store numbers with the high byte first, whatever the machine's own order.
  auto put16 = [](Bytes& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v >> 8);
    b[at + 1] = uint8_t(v);
  };
  auto put32 = [&](Bytes& b, size_t at, uint32_t v) {
    put16(b, at, uint16_t(v >> 16));
    put16(b, at + 2, uint16_t(v));
  };
  // Offsets follow the TrueType layout: a glyph's data starts with a 10-byte header, so glyph[1] +
  // 10 and + 12 are the ends of its two contours and + 14 its instruction length. In the
  // composite, + 12 is the component's glyph index, after two bytes of flags. With five glyphs,
  // loca has six 4-byte entries: + 20 is the end of the last glyph, and a zero at + 12 makes glyph
  // 2 end before it starts.
  const struct {
    const char* name;
    std::function<void(TtfFixture&)> spoil;
  } cases[] = {
      {"contour ends running backwards", [&](TtfFixture& f) { put16(f.bytes, f.glyph[1] + 10, 9); }},
      {"composite including itself", [&](TtfFixture& f) { put16(f.bytes, f.glyph[2] + 12, 2); }},
      {"composite of a glyph past the font", [&](TtfFixture& f) { put16(f.bytes, f.glyph[2] + 12, 99); }},
      {"no long metrics", [&](TtfFixture& f) { put16(f.bytes, f.table.at("hhea") + 34, 0); }},
      {"loca past the glyphs", [&](TtfFixture& f) { put32(f.bytes, f.table.at("loca") + 20, 0x7FFFFFF0); }},
      {"loca running backwards", [&](TtfFixture& f) { put32(f.bytes, f.table.at("loca") + 12, 0); }},
      {"glyf table past the file", [&](TtfFixture& f) { put32(f.bytes, f.entry.at("glyf") + 8, 0xFFFFFF00); }},
      {"instructions past the glyph", [&](TtfFixture& f) { put16(f.bytes, f.glyph[1] + 14, 5000); }},
      {"point count past the glyph", [&](TtfFixture& f) { put16(f.bytes, f.glyph[1] + 12, 60000); }},
      {"collection", [&](TtfFixture& f) { put32(f.bytes, 0, 0x74746366); }},
      {"CFF font", [&](TtfFixture& f) { put32(f.bytes, 0, 0x4F54544F); }},
      {"'true' font", [&](TtfFixture& f) { put32(f.bytes, 0, 0x74727565); }},
      {"table count past the file", [&](TtfFixture& f) { put16(f.bytes, 4, 60000); }},
  };
  for (const auto& c : cases) {
    // A fresh fixture for each case keeps the faults from adding up, so a failure belongs to the
    // named change alone.
    TtfFixture f = Ttf_Fixture();
    c.spoil(f);
    TTtfFont font;
    EXPECT_FALSE(font.Read(f.bytes.data(), f.bytes.size())) << c.name;
    // A refused font must also leave no glyphs behind, even when the fault lies in a later glyph
    // than the first.
    EXPECT_EQ(font.Glyph_Count(), 0) << c.name;
  }
}

TEST(TtfFont, RepeatCountStopsAtTheLastPoint) {
  TtfFixture f = Ttf_Fixture();
  // The circle's four flags become one flag repeated 200 times.
  const size_t flags = f.glyph[3] + 10 + 2 + 2;
  // 0x08 is the repeat bit, and the next byte counts the further copies: 200 asks for 201 flags
  // where the glyph has 4 points. The two old flag bytes left over are then read as coordinates,
  // so only the number of points is checked.
  f.bytes[flags] = 0x08;
  f.bytes[flags + 1] = 200;
  TTtfFont font;
  ASSERT_TRUE(font.Read(f.bytes.data(), f.bytes.size()));
  EXPECT_EQ(font.Glyph(3).contours[0].points.size(), 4u);
}

TEST(TtfFont, SymbolFontCodesStartAtTheirPage) {
  TtfFixture f = Ttf_Fixture(0xF000);
  TTtfFont font;
  ASSERT_TRUE(font.Read(f.bytes.data(), f.bytes.size()));
  // The caller passes the plain code and the lookup adds the page: 0x41 reaches the entry at
  // 0xF041. Passing the full code finds nothing and gives 0.
  EXPECT_EQ(font.Glyph_Of(0x41), 1);
  EXPECT_EQ(font.Glyph_Of(0xF041), 0);
}

// Gives an empty string when the file can't be opened; the caller asserts on that, so a machine
// without these fonts fails the test.
std::string Ttf_System_Font(const char* file) {
  const std::string path = std::string("/usr/share/fonts/truetype/dejavu/") + file;
  return std::ifstream(path) ? path : std::string();
}

// The outline points of a few glyphs of DejaVu fonts agree with FreeType's,
// read unscaled and unhinted.
TEST(TtfFont, AgreesWithFreeType) {
  FT_Library library;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  for (const char* file : {"DejaVuSans.ttf", "DejaVuSerif-Bold.ttf"}) {
    const std::string path = Ttf_System_Font(file);
    ASSERT_FALSE(path.empty()) << file;
    std::ifstream in(path, std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TTtfFont font;
    ASSERT_TRUE(font.Read(bytes.data(), bytes.size())) << file;
    FT_Face face;
    ASSERT_EQ(FT_New_Face(library, path.c_str(), 0, &face), 0);
    for (uint32_t code : {uint32_t('A'), uint32_t('g'), uint32_t('8'), uint32_t('@'), 0xE9u, 0x416u}) {
      const int g = font.Glyph_Of(code);
      // Both readers must pick the same glyph first, or the checks below would compare different
      // shapes.
      ASSERT_EQ(g, int(FT_Get_Char_Index(face, code))) << file << " " << code;
      ASSERT_EQ(FT_Load_Glyph(face, FT_UInt(g), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING), 0);
      const FT_Outline& o = face->glyph->outline;
      // Without scaling, FreeType's metrics stay in font units, so they compare exactly. This
      // stands before the composite check so that composites have their advance compared too.
      EXPECT_EQ(font.Advance(g), face->glyph->metrics.horiAdvance) << code;
      // Composite glyphs are laid out by the text builder; FreeType flattens them.
      if (font.Glyph(g).numberOfContours < 0) continue;
      ASSERT_EQ(int(font.Glyph(g).contours.size()), o.n_contours) << code;
      int at = 0;
      // FreeType holds the points of all contours in one flat array, so the index runs on from one
      // contour to the next.
      for (const tag_TTF_CONTOUR& k : font.Glyph(g).contours)
        for (const tag_TTF_POINT& p : k.points) {
          // Stops before an index past FreeType's arrays is used.
          ASSERT_LT(at, o.n_points);
          EXPECT_EQ(p.x, o.points[at].x) << code << " point " << at;
          EXPECT_EQ(p.y, o.points[at].y) << code << " point " << at;
          EXPECT_EQ(p.onCurve, FT_CURVE_TAG(o.tags[at]) == FT_CURVE_TAG_ON ? 1 : 0) << code;
          ++at;
        }
      // Catches an outline that ends too early, which the check inside the loop would let through.
      EXPECT_EQ(at, o.n_points) << code;
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
}

TEST(TtfFind, WindowsFamiliesFindDebianFaces) {
  // Only file names are compared, so the folder may differ, but the Liberation and DejaVu fonts
  // must be installed. The lower-case row shows that case in a family name does not matter.
  const struct {
    const char* family;
    bool bold, italic;
    const char* file;
  } cases[] = {
      {"Times New Roman", false, false, "LiberationSerif-Regular.ttf"},
      {"times new roman", true, false, "LiberationSerif-Bold.ttf"},
      {"Arial", false, true, "LiberationSans-Italic.ttf"},
      {"Microsoft Sans Serif", false, false, "LiberationSans-Regular.ttf"},
      {"Courier New", true, true, "LiberationMono-BoldItalic.ttf"},
      {"DejaVu Sans Mono", false, false, "DejaVuSansMono.ttf"},
      // A style the family lacks comes from its regular face.
      {"DejaVu Math TeX Gyre", true, false, "DejaVuMathTeXGyre.ttf"},
  };
  for (const auto& c : cases) {
    const std::string path = Find_Ttf_Path(c.family, c.bold, c.italic, nullptr);
    // With an empty path find_last_of gives npos, and npos + 1 wraps to 0, so a font not found
    // shows up as a plain mismatch.
    EXPECT_EQ(path.substr(path.find_last_of('/') + 1), c.file) << c.family;
  }
  EXPECT_EQ(Find_Ttf_Path("No Such Family", false, false, nullptr), "");
}

// A font in a folder the user added, two levels down, is found by its name.
TEST(TtfFind, UserFoldersAreSearchedBelow) {
  const std::string dir = testing::TempDir() + "ttf_find_fonts/a/b";
  std::filesystem::create_directories(dir);
  TtfFixture f = Ttf_Fixture();
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // search. The upper-case extension must be accepted too.
  std::ofstream(dir + "/fixture.TTF", std::ios::binary).write(reinterpret_cast<const char*>(f.bytes.data()),
                                                               long(f.bytes.size()));
  tag_MY_FILE_PATH folder{};
  // The folder ends in a backslash, yet the path found is expected with forward slashes
  // throughout.
  std::snprintf(folder.path, sizeof folder.path, "%sttf_find_fonts\\", testing::TempDir().c_str());
  EXPECT_EQ(Find_Ttf_Path("Fixture Sans", false, false, &folder), dir + "/fixture.TTF");
  // The file is still on disk here, so an empty result shows that the match above came from the
  // added folder.
  EXPECT_EQ(Find_Ttf_Path("Fixture Sans", false, false, nullptr), "");
  std::filesystem::remove_all(testing::TempDir() + "ttf_find_fonts");
}
}  // namespace
