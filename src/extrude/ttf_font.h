// One TrueType font file read from memory: character map, horizontal
// metrics and every glyph's outline. Every offset, count and contour end is
// checked against the bytes of its table; a file that breaks any of them is
// not read at all (nothing is held afterwards).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct tag_TTF_POINT {
  int32_t x, y;   // absolute font units
  int16_t onCurve;  // 1 on the curve, 0 a quadratic control point
};

struct tag_TTF_CONTOUR {
  std::vector<tag_TTF_POINT> points;
};

struct tag_TTF_COMPONENT {
  uint16_t flags = 0, glyphIndex = 0;
  int16_t argument1 = 0, argument2 = 0;
  float xScale = 1, yScale = 1, scale01 = 0, scale10 = 0;
};

struct tag_TTF_GLYPH {
  int16_t numberOfContours = 0;  // > 0 simple, < 0 composite, 0 empty
  int16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  std::vector<tag_TTF_CONTOUR> contours;
  std::vector<tag_TTF_COMPONENT> components;
};

// What the search needs from a candidate file without reading its glyphs.
struct tag_TTF_FACE_INFO {
  bool bold = false, italic = false;
  std::vector<std::string> families;  // English Windows and Roman Macintosh family names
};

class TTtfFont {
 public:
  // The family names and style of a file; false when it is not a TrueType
  // 1.0 file (collections, CFF fonts and 'true' fonts are not) or its
  // directory, 'head' or 'name' lie outside the bytes.
  static bool Read_Face_Info(const uint8_t* data, size_t size, tag_TTF_FACE_INFO* info);

  // The whole font; false, with nothing held, when any table it needs is
  // missing, cut short or inconsistent.
  bool Read(const uint8_t* data, size_t size);
  void Clear();

  int Glyph_Count() const { return int(glyphs_.size()); }
  // 0 (no glyph) for codes the font does not map.
  int Glyph_Of(uint32_t code) const { return code < charToGlyph_.size() ? charToGlyph_[code] : 0; }
  const tag_TTF_GLYPH& Glyph(int g) const { return glyphs_[size_t(g)]; }
  int Advance(int g) const;
  int Left_Side_Bearing(int g) const;
  int Units_Per_Em() const { return unitsPerEm_; }
  // The lowest and highest points of the glyphs of codes 0 to 255; ascent
  // is at least 0 and descent at most 0.
  void Get_Max_Ascent_Descent(double* ascent, double* descent) const;

 private:
  bool Read_Cmap(const uint8_t* t, size_t n);
  bool Read_Glyph(const uint8_t* p, size_t n, int self, tag_TTF_GLYPH* g) const;

  int unitsPerEm_ = 0;
  std::vector<uint16_t> charToGlyph_;
  std::vector<uint16_t> advances_;
  std::vector<int16_t> bearings_;  // one per glyph
  std::vector<tag_TTF_GLYPH> glyphs_;
};
