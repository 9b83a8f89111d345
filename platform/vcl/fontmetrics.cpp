/*
 * Turns a control's font into a face and measures text from the kFaceMetrics table alone, with no
 * display. FaceOf settles family, style and pixel size; the two measuring functions find that
 * face's table entry and scale its font units by the pixel size.
 */
#include "platform/vcl/fontmetrics.h"

#include <algorithm>

#include "platform/vcl/controls.h"

TFontFace FaceOf(const TFont& font) {
  TFontFace face;
  std::string n = LowerCase(font.Name()).str();
  if (n.find("courier") != std::string::npos) face.family = ffMono;
  else if (n.find("times") != std::string::npos) face.family = ffSerif;
  face.bold = (font.Style() & fsBold) != 0;
  face.italic = (font.Style() & fsItalic) != 0;
  // Rounds to the nearest pixel: size 8 gives (768 + 36) / 72 = 11. Results below 6, as from a
  // zero or negative size, become 6.
  face.px = std::max(6, (font.Size() * 96 + 36) / 72);
  return face;
}

const char* FamilyName(TFontFamily family) {
  switch (family) {
    case ffSerif: return "DejaVu Serif Condensed";
    case ffMono: return "DejaVu Sans Mono";
    case ffSans: break;
  }
  return "DejaVu Sans Condensed";
}

namespace {

const TFaceMetrics& metrics_of(const TFontFace& face) {
  return kFaceMetrics[face.family][(face.bold ? 1 : 0) + (face.italic ? 2 : 0)];
}

// Next code point of UTF-8 text; a broken sequence counts as one unit.
unsigned next_code(const std::string& s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  unsigned code = c & (0x3F >> more);
  for (int k = 0; k < more && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80; ++k)
    code = (code << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  return code;
}

int advance_units(const TFaceMetrics& m, unsigned code) {
  if (code >= 32 && code <= 126) return m.advances[code - 32];
  // This run is stored after the 95 advances of the first: U+00E9 is 233, so its entry is 233 -
  // 160 + 95 = 168.
  if (code >= 160 && code <= 255) return m.advances[code - 160 + 95];
  return m.advances['n' - 32];  // outside the table: a middling glyph
}

}  // namespace

int FaceTextWidth(const TFontFace& face, const std::string& utf8) {
  const TFaceMetrics& m = metrics_of(face);
  int64_t width = 0;
  for (size_t i = 0; i < utf8.size();) {
    // In 1/64 pixel first, then to whole pixels, as the display's rasteriser rounds.
    int64_t fine = (int64_t(advance_units(m, next_code(utf8, i))) * face.px * 64 * 2 + m.unitsPerEm) /
                   (2 * int64_t(m.unitsPerEm));
    // With 2048 units per em, an advance of 1000 at 11 px makes 344 sixty-fourths, then 5 pixels.
    // Rounding the sum instead would drift from the screen on long text.
    width += (fine + 32) / 64;
  }
  return int(std::min<int64_t>(width, 1 << 30));
}

int FaceLineHeight(const TFontFace& face) {
  const TFaceMetrics& m = metrics_of(face);
  auto up = [&](int units) { return (units * face.px + m.unitsPerEm - 1) / m.unitsPerEm; };
  return up(m.ascender) + up(m.descender);
}
