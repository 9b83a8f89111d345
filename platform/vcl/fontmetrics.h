// One rule from a control's font to the face and pixel size the display
// draws it with, and that face's glyph widths, so text measured without a
// display comes out as on the screen (within a pixel or two: the display
// rounds each glyph's advance the same way, hinting off).
#pragma once

#include <cstdint>
#include <string>

class TFont;

enum TFontFamily { ffSans, ffSerif, ffMono };

struct TFontFace {
  TFontFamily family = ffSans;
  bool bold = false, italic = false;
  int px = 11;  // the em in pixels: points at 96 dots per inch
};

TFontFace FaceOf(const TFont& font);
// The fontconfig family the display uses for the family.
const char* FamilyName(TFontFamily family);

// Without a display: the sum of the glyphs' advances, each rounded to whole
// pixels, and the line height (ascent and descent each rounded up).
int FaceTextWidth(const TFontFace& face, const std::string& utf8);
int FaceLineHeight(const TFontFace& face);

// Units per em, ascender, descender (positive) and the advances of U+0020 to
// U+007E then U+00A0 to U+00FF; [family][bold + 2 * italic].
struct TFaceMetrics {
  int unitsPerEm, ascender, descender;
  const uint16_t* advances;
};
extern const TFaceMetrics kFaceMetrics[3][4];
