// The TrueType reader. All numbers are big-endian; every read goes through a
// cursor over one table's bytes, so an offset or count from the file can
// never reach past them. Once a read runs out the cursor is short, and every
// further read gives 0.
#include "extrude/ttf_font.h"

#include <algorithm>
#include <cstring>

#include "io/byte_reader.h"

namespace {
// Packs four characters the way a big-endian U32 reads them, so a tag compares as one number:
// "head" gives 0x68656164. The casts keep a negative char from spreading its sign over the higher
// bytes.
uint32_t Tag(const char* s) {
  return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 | uint32_t(uint8_t(s[2])) << 8 |
         uint8_t(s[3]);
}

// The bytes [p, p + n) from `from` on; short when `from` lies past them.
TByteReader Ttf_Cursor(const uint8_t* p, size_t n, size_t from = 0) {
  TByteReader c(p, n, TByteReader::kBigEndian);
  c.Seek(from);
  return c;
}
// k more bytes, and no read ran out before.
bool Ttf_Has(const TByteReader& c, size_t k) { return !c.Short() && c.Has(k); }
float F2Dot14(TByteReader& c) { return float(c.I16()) / 16384.0f; }

struct TTtfTable {
  const uint8_t* p = nullptr;
  size_t n = 0;
};

// The tables of a TrueType 1.0 file that lie wholly inside it.
struct TTtfDirectory {
  TTtfTable cmap, glyf, head, loca, maxp, name, hhea, hmtx;
  // Fails only for another version number or a directory cut short; a missing table is no error
  // here, as the callers test those they need.
  bool Read(const uint8_t* data, size_t size) {
    TByteReader c = Ttf_Cursor(data, size);
    if (c.U32() != 0x00010000u) return false;
    const uint16_t count = c.U16();
    c.Skip(6);
    if (!Ttf_Has(c, size_t(count) * 16)) return false;
    const struct {
      const char* tag;
      TTtfTable* table;
    } known[] = {{"cmap", &cmap}, {"glyf", &glyf}, {"head", &head}, {"loca", &loca},
                 {"maxp", &maxp}, {"name", &name}, {"hhea", &hhea}, {"hmtx", &hmtx}};
    for (int i = 0; i < count; ++i) {
      const uint32_t tag = c.U32();
      c.U32();  // the checksum is not tested
      // Held in 64 bits so that the sum below cannot wrap: offset 0xFFFFFFF0 with length 0x20
      // would come to 0x10 in 32 bits and pass the test.
      const uint64_t offset = c.U32(), length = c.U32();
      for (const auto& k : known) {
        if (tag != Tag(k.tag) || k.table->p) continue;
        // A table that reaches past the file is treated as missing.
        if (offset + length <= size) *k.table = {data + offset, size_t(length)};
      }
    }
    return true;
  }
};

// Collects the family names (name id 1) of US English Windows records and English Mac Roman ones;
// a font may yield several, or none.
void Ttf_Family_Names(const TTtfTable& t, std::vector<std::string>* out) {
  TByteReader c = Ttf_Cursor(t.p, t.n);
  c.U16();
  const uint16_t count = c.U16(), strings = c.U16();
  for (int i = 0; i < count && !c.Short(); ++i) {
    const uint16_t platform = c.U16(), encoding = c.U16(), language = c.U16(), id = c.U16(), length = c.U16(),
                   offset = c.U16();
    if (c.Short() || id != 1) continue;
    const bool windows = platform == 3 && encoding <= 1 && language == 0x0409;
    const bool mac = platform == 1 && encoding == 0 && language == 0;
    if (!windows && !mac) continue;
    const TByteReader s = Ttf_Cursor(t.p, t.n, size_t(strings) + offset);
    if (!Ttf_Has(s, length)) continue;
    std::string name;
    if (windows)
      for (int k = 0; k + 1 < length; k += 2) name += char(s.Here()[k + 1]);
    else
      name.assign(reinterpret_cast<const char*>(s.Here()), length);
    out->push_back(name);
  }
}
}  // namespace

// Reads only the style bits and names, no glyphs. On failure `info` is left as it was; success can
// still mean an empty family list.
bool TTtfFont::Read_Face_Info(const uint8_t* data, size_t size, tag_TTF_FACE_INFO* info) {
  TTtfDirectory dir;
  if (!dir.Read(data, size) || dir.head.n < 54 || !dir.name.p) return false;
  TByteReader head = Ttf_Cursor(dir.head.p, dir.head.n, 44);
  const uint16_t macStyle = head.U16();
  info->bold = macStyle & 1;
  info->italic = macStyle & 2;
  info->families.clear();
  Ttf_Family_Names(dir.name, &info->families);
  return true;
}

void TTtfFont::Clear() {
  unitsPerEm_ = 0;
  charToGlyph_.clear();
  advances_.clear();
  bearings_.clear();
  glyphs_.clear();
}

int TTtfFont::Advance(int g) const {
  return g >= 0 && size_t(g) < advances_.size() ? advances_[size_t(g)] : 0;
}

int TTtfFont::Left_Side_Bearing(int g) const {
  return g >= 0 && size_t(g) < bearings_.size() ? bearings_[size_t(g)] : 0;
}

// Scans the header boxes of the glyphs for codes 0 to 255, in font units. Both limits start at 0,
// so the descent is zero or negative and the ascent is never negative.
void TTtfFont::Get_Max_Ascent_Descent(double* ascent, double* descent) const {
  *ascent = *descent = 0;
  for (uint32_t code = 0; code < 256; ++code) {
    const int g = Glyph_Of(code);
    if (g <= 0 || g >= Glyph_Count()) continue;
    *descent = std::min(*descent, double(glyphs_[size_t(g)].yMin));
    *ascent = std::max(*ascent, double(glyphs_[size_t(g)].yMax));
  }
}

// Copies all it needs out of `data` and keeps no pointer into it. The glyph count and offset
// format come first, since the later tables are read by them. One unreadable glyph refuses the
// whole font.
bool TTtfFont::Read(const uint8_t* data, size_t size) {
  Clear();
  TTtfDirectory dir;
  bool ok = dir.Read(data, size) && dir.head.n >= 54 && dir.maxp.p && dir.loca.p && dir.cmap.p && dir.hhea.p &&
            dir.hmtx.p && dir.glyf.p;
  if (!ok) return false;
  TByteReader head = Ttf_Cursor(dir.head.p, dir.head.n, 18);
  unitsPerEm_ = head.U16();
  head.Skip(30);
  const int16_t locFormat = head.I16();
  TByteReader maxp = Ttf_Cursor(dir.maxp.p, dir.maxp.n, 4);
  const int numGlyphs = maxp.U16();
  TByteReader hhea = Ttf_Cursor(dir.hhea.p, dir.hhea.n, 34);
  const int hMetrics = hhea.U16();
  // Without long metrics there is no advance for any glyph.
  if (maxp.Short() || hhea.Short() || numGlyphs == 0 || hMetrics == 0) return false;

  std::vector<uint32_t> offsets(size_t(numGlyphs) + 1);
  TByteReader loca = Ttf_Cursor(dir.loca.p, dir.loca.n);
  for (int i = 0; i <= numGlyphs; ++i) {
    offsets[size_t(i)] = locFormat == 0 ? uint32_t(loca.U16()) * 2 : loca.U32();
    // Glyph data runs forward and stays inside 'glyf'.
    if (offsets[size_t(i)] > dir.glyf.n || (i > 0 && offsets[size_t(i)] < offsets[size_t(i) - 1])) ok = false;
  }
  if (loca.Short() || !ok || !Read_Cmap(dir.cmap.p, dir.cmap.n)) return Clear(), false;

  TByteReader hmtx = Ttf_Cursor(dir.hmtx.p, dir.hmtx.n);
  advances_.resize(size_t(numGlyphs));
  bearings_.resize(size_t(numGlyphs));
  // Kept after the loop because glyphs past the long metrics share the last advance: with 1 long
  // metric and 3 glyphs, glyphs 1 and 2 take the advance of glyph 0.
  uint16_t advance = 0;
  for (int g = 0; g < std::min(hMetrics, numGlyphs); ++g) {
    advances_[size_t(g)] = advance = hmtx.U16();
    bearings_[size_t(g)] = hmtx.I16();
  }
  if (hmtx.Short()) return Clear(), false;
  if (hMetrics < numGlyphs) {
    hmtx.Seek(size_t(hMetrics) * 4);
    // A table short of bearings leaves the rest at 0.
    for (int g = hMetrics; g < numGlyphs; ++g) {
      advances_[size_t(g)] = advance;
      bearings_[size_t(g)] = hmtx.Has(2) ? hmtx.I16() : 0;
    }
  }

  // Sized in full before any glyph is read, because Read_Glyph checks component numbers against
  // this size and a component may come later in the font.
  glyphs_.resize(size_t(numGlyphs));
  for (int g = 0; g < numGlyphs; ++g) {
    const uint32_t from = offsets[size_t(g)], to = offsets[size_t(g) + 1];
    if (from == to) continue;
    if (!Read_Glyph(dir.glyf.p + from, to - from, g, &glyphs_[size_t(g)])) return Clear(), false;
  }
  return true;
}

// Fills a table of 65536 codes, where 0 means no glyph. A Windows subtable of format 4 is
// preferred; if it is absent, of another format or cut short, the Mac one is tried.
bool TTtfFont::Read_Cmap(const uint8_t* t, size_t n) {
  charToGlyph_.assign(65536, 0);
  TByteReader c = Ttf_Cursor(t, n);
  c.U16();
  const uint16_t count = c.U16();
  uint32_t windows = 0, mac = 0;
  bool haveWindows = false, haveMac = false;
  for (int i = 0; i < count && !c.Short(); ++i) {
    const uint16_t platform = c.U16(), encoding = c.U16();
    const uint32_t offset = c.U32();
    if (c.Short()) break;
    if (!haveWindows && platform == 3 && encoding <= 1) windows = offset, haveWindows = true;
    if (!haveMac && platform == 1 && encoding == 0) mac = offset, haveMac = true;
  }
  if (haveWindows) {
    TByteReader s = Ttf_Cursor(t, n, windows);
    if (s.U16() == 4 && !s.Short()) {
      s.Skip(4);
      const int segments = s.U16() / 2;
      s.Skip(6);
      // Four arrays of one word a segment lie here; the extra 2 steps over a padding word between
      // the end codes and the start codes.
      const size_t ends = s.At(), starts = ends + 2 * size_t(segments) + 2, deltas = starts + 2 * size_t(segments),
                   ranges = deltas + 2 * size_t(segments);
      if (segments > 0 && Ttf_Has(s, 8 * size_t(segments) + 2)) {
        auto word = [&](size_t at) { return s.U16_At(at); };
        // Symbol fonts put their characters at 0xF000 and up. Taking the high byte of the first
        // end code as the base lets plain codes reach them: with a first end of 0xF0FF, code
        // 0xF041 is stored at 0x41.
        const uint32_t base = word(ends) & 0xFF00u;
        int seg = 0;
        for (uint32_t j = 0; j < 65536; ++j) {
          const uint32_t code = base + j;
          if (code > 0xFFFF) break;
          // The first segment ending at or after a code never moves back as the code grows.
          while (seg < segments && word(ends + 2 * size_t(seg)) < code) ++seg;
          if (seg == segments) break;
          const uint32_t start = word(starts + 2 * size_t(seg));
          if (code < start) continue;
          const uint16_t delta = word(deltas + 2 * size_t(seg));
          const size_t rangeAt = ranges + 2 * size_t(seg);
          const uint16_t range = word(rangeAt);
          if (range == 0) {
            // The sum wraps at 16 bits, which is how a delta goes down: 0x41 plus 0xFFE3 gives
            // glyph 0x24.
            charToGlyph_[j] = uint16_t(code + delta);
            continue;
          }
          // The range counts bytes from its own place in the table. With rangeAt 100, range 20 and
          // start 65, code 67 is read at 100 + 20 + 4 = 124.
          const size_t at = rangeAt + range + 2 * size_t(code - start);
          if (at + 2 > n) continue;  // an index outside the table maps to nothing
          const uint16_t g = word(at);
          // Zero stays zero, without the delta, so that it still means no glyph.
          if (g) charToGlyph_[j] = uint16_t(g + delta);
        }
        return true;
      }
    }
  }
  if (!haveMac) return false;
  TByteReader s = Ttf_Cursor(t, n, mac);
  if (s.U16() != 0) return !s.Short();  // another format: an empty map
  s.Skip(4);
  if (!Ttf_Has(s, 256)) return false;
  for (int j = 0; j < 256; ++j) charToGlyph_[size_t(j)] = s.Here()[j];
  return true;
}

// `p` and `n` cover this glyph alone. Components are recorded but not resolved, since the glyphs
// they name may not have been read yet.
bool TTtfFont::Read_Glyph(const uint8_t* p, size_t n, int self, tag_TTF_GLYPH* g) const {
  TByteReader c = Ttf_Cursor(p, n);
  g->numberOfContours = c.I16();
  g->xMin = c.I16();
  g->yMin = c.I16();
  g->xMax = c.I16();
  g->yMax = c.I16();
  if (c.Short()) return false;
  const int contours = g->numberOfContours;
  if (contours < 0) {
    uint16_t flags;
    // Each pass takes at least 6 bytes, so the data running out ends the loop even if the flag for
    // more components stays set.
    do {
      tag_TTF_COMPONENT k;
      k.flags = flags = c.U16();
      k.glyphIndex = c.U16();
      // A component outside the font, or the glyph itself, is not a shape.
      if (k.glyphIndex >= glyphs_.size() || k.glyphIndex == self) return false;
      // Bit 0 chooses words or bytes for the arguments; for bytes, bit 1 chooses signed offsets or
      // unsigned point numbers.
      if (flags & 1) {
        k.argument1 = c.I16();
        k.argument2 = c.I16();
      } else if (flags & 2) {
        k.argument1 = int8_t(c.U8());
        k.argument2 = int8_t(c.U8());
      } else {
        k.argument1 = c.U8();
        k.argument2 = c.U8();
      }
      if (flags & 8) {
        k.xScale = k.yScale = F2Dot14(c);
      } else if (flags & 0x40) {
        k.xScale = F2Dot14(c);
        k.yScale = F2Dot14(c);
      } else if (flags & 0x80) {
        k.xScale = F2Dot14(c);
        k.scale01 = F2Dot14(c);
        k.scale10 = F2Dot14(c);
        k.yScale = F2Dot14(c);
      }
      if (c.Short()) return false;
      g->components.push_back(k);
    } while (flags & 0x20);
    return true;
  }
  if (contours == 0) return true;

  std::vector<uint16_t> ends(static_cast<size_t>(contours));
  for (int i = 0; i < contours; ++i) {
    ends[size_t(i)] = c.U16();
    // Contour ends that run backwards would give a contour a negative count.
    if (i > 0 && ends[size_t(i)] < ends[size_t(i) - 1]) return false;
  }
  c.Skip(c.U16());
  if (c.Short()) return false;
  const size_t points = size_t(ends.back()) + 1;
  std::vector<uint8_t> flags(points);
  for (size_t i = 0; i < points && !c.Short();) {
    const uint8_t f = c.U8();
    flags[i++] = f;
    // The repeat byte counts the copies beyond the first: 3 makes four equal flags. The bound on
    // `i` keeps a long run inside the array.
    if (f & 8)
      for (int r = c.U8(); r > 0 && i < points; --r) flags[i++] = f;
  }
  if (c.Short()) return false;
  g->contours.resize(size_t(contours));
  for (int i = 0, first = 0; i < contours; ++i) {
    g->contours[size_t(i)].points.resize(size_t(ends[size_t(i)] + 1 - first));
    first = ends[size_t(i)] + 1;
  }
  // All x steps are stored before the y steps, hence two passes over the same flags. Each step is
  // relative to the point before, across contours too, so `at` restarts only with the axis.
  for (int axis = 0; axis < 2; ++axis) {
    const uint8_t isShort = axis ? 4 : 2, same = axis ? 32 : 16;
    int32_t at = 0;
    size_t i = 0;
    for (tag_TTF_CONTOUR& k : g->contours)
      for (tag_TTF_POINT& pt : k.points) {
        // The `same` bit has two meanings: with a one-byte step it is the plus sign; otherwise it
        // says the coordinate is unchanged and no bytes are stored for it.
        const uint8_t f = flags[i++];
        if (f & isShort)
          at += (f & same) ? c.U8() : -int32_t(c.U8());
        else if (!(f & same))
          at += c.I16();
        (axis ? pt.y : pt.x) = at;
        pt.onCurve = f & 1;
      }
    if (c.Short()) return false;
  }
  return true;
}
