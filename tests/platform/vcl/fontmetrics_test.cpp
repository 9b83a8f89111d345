// The font rule and the measure used without a display.
#include <gtest/gtest.h>

#include <string>

#include "platform/vcl/controls.h"
#include "platform/vcl/fontmetrics.h"

namespace {

TEST(FontMetrics, FontsMapToOneFaceAndPixelSize) {
  struct Case {
    const char* name;
    int points;
    unsigned style;
    TFontFamily family;
    int px;
  } cases[] = {
      {"MS Sans Serif", 8, 0, ffSans, 11},          {"Microsoft Sans Serif", 10, fsBold, ffSans, 13},
      {"Arial", 9, fsItalic, ffSans, 12},           {"Times New Roman", 12, 0, ffSerif, 16},
      {"Courier New", 8, fsBold | fsItalic, ffMono, 11}, {"MS Sans Serif", 1, 0, ffSans, 6},
  };
  for (const Case& k : cases) {
    TFont f;
    f.SetName(k.name);
    f.SetSize(k.points);
    f.SetStyle(k.style);
    TFontFace face = FaceOf(f);
    SCOPED_TRACE(std::string(k.name) + " " + std::to_string(k.points));
    EXPECT_EQ(face.family, k.family);
    EXPECT_EQ(face.px, k.px);
    EXPECT_EQ(face.bold, (k.style & fsBold) != 0);
    EXPECT_EQ(face.italic, (k.style & fsItalic) != 0);
  }
}

TEST(FontMetrics, WidthsAddUpGlyphByGlyph) {
  TFontFace sans;
  // UTF-8 letters count once, with their own glyph's width.
  EXPECT_EQ(FaceTextWidth(sans, "a\xC3\xA4"), 2 * FaceTextWidth(sans, "a"));  // a-umlaut is as wide as a
  EXPECT_EQ(FaceTextWidth(sans, "Gr\xC3\xB6\xC3\x9F" "e"),
            FaceTextWidth(sans, "Gro") + FaceTextWidth(sans, "\xC3\x9F") + FaceTextWidth(sans, "e"));
  // Cut or stray bytes neither read past the text nor vanish.
  EXPECT_GT(FaceTextWidth(sans, "\xC3"), 0);
  EXPECT_GT(FaceTextWidth(sans, "\xE2\x82"), 0);
  EXPECT_EQ(FaceTextWidth(sans, ""), 0);

  TFontFace bold = sans, big = sans, mono = sans;
  bold.bold = true;
  big.px = 16;
  mono.family = ffMono;
  const std::string text = "Vertices: 2117  Faces: 3732";
  EXPECT_GT(FaceTextWidth(bold, text), FaceTextWidth(sans, text));
  EXPECT_GT(FaceTextWidth(big, text), FaceTextWidth(sans, text));
  EXPECT_EQ(FaceTextWidth(mono, "iiii"), FaceTextWidth(mono, "WWWW"));
  EXPECT_EQ(FaceLineHeight(sans), 14);  // ascent 11 and descent 3 at 11 px
  EXPECT_GT(FaceLineHeight(big), FaceLineHeight(sans));
}

}  // namespace
