/*
 * Builds a small TrueType file in memory. Ttf_Fixture encodes the outlines first, serialises each
 * table into a map keyed by tag, then writes the directory and the table bodies from that map. The
 * bytes go through TtfWriter, which keeps the format's big-endian order. Offsets noted along the
 * way are returned with the bytes.
 */
#include "support/ttf_fixture.h"

#include <algorithm>
#include <utility>

namespace {
struct TtfWriter {
  std::vector<uint8_t> b;
  // Keeps only the low 16 bits, so a negative value cast to uint16_t lands as two's complement: -1
  // becomes FF FF.
  void U16(uint32_t v) {
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
  }
  void U32(uint32_t v) {
    U16(v >> 16);
    U16(v & 0xFFFF);
  }
  void Pad() {
    while (b.size() % 4) b.push_back(0);
  }
};

// A simple glyph of on-curve (or, with `off`, control) points in 16-bit deltas.
std::vector<uint8_t> Ttf_Simple(const std::vector<std::vector<std::pair<int, int>>>& contours, bool off = false) {
  TtfWriter w;
  int n = 0, minX = 1 << 20, minY = 1 << 20, maxX = -(1 << 20), maxY = -(1 << 20);
  for (const auto& k : contours)
    for (auto [x, y] : k) {
      ++n;
      minX = std::min(minX, x), minY = std::min(minY, y), maxX = std::max(maxX, x), maxY = std::max(maxY, y);
    }
  w.U16(uint16_t(contours.size()));
  for (int v : {minX, minY, maxX, maxY}) w.U16(uint16_t(v));
  int end = -1;
  // Starting from -1 makes each entry the inclusive index of a contour's last point: two contours
  // of four points give 3 and 7.
  for (const auto& k : contours) w.U16(uint16_t(end += int(k.size())));
  w.U16(0);
  for (int i = 0; i < n; ++i) w.b.push_back(off ? 0 : 1);
  // The format wants all x deltas before all y deltas. The running position carries over from one
  // contour to the next and restarts only per axis.
  for (int axis = 0; axis < 2; ++axis) {
    int at = 0;
    for (const auto& k : contours)
      for (auto [x, y] : k) {
        const int v = axis ? y : x;
        w.U16(uint16_t(v - at));
        at = v;
      }
  }
  return w.b;
}
}  // namespace

TtfFixture Ttf_Fixture(uint16_t page, int components) {
  // Glyph 0 stays empty, so its two loca offsets are equal, which means no outline.
  std::vector<std::vector<uint8_t>> glyphs(5);
  glyphs[1] = Ttf_Simple({{{0, 0}, {0, 700}, {600, 700}, {600, 0}}, {{100, 100}, {500, 100}, {500, 600}, {100, 600}}});
  {
    TtfWriter w;
    // A contour count of -1 marks a composite glyph.
    for (int v : {-1, 0, 0, 0, 0}) w.U16(uint16_t(v));
    for (int k = 0; k < components; ++k) {
      w.U16(k + 1 < components ? 0x0022 : 0x0002);  // byte arguments that are x and y; more follow
      w.U16(1);
      w.b.push_back(0xFF);
      w.b.push_back(0xFF);
    }
    glyphs[2] = w.b;
  }
  glyphs[3] = Ttf_Simple({{{0, 300}, {300, 600}, {600, 300}, {300, 0}}}, true);
  glyphs[4] = Ttf_Simple({{{0, 0}, {0, 10}, {10, 0}}});

  std::map<std::string, std::vector<uint8_t>> t;
  TtfWriter head;
  head.U32(0x00010000);
  head.U32(0x00010000);
  head.U32(0);
  head.U32(0x5F0F3CF5);
  head.U16(0);
  head.U16(1000);
  for (int i = 0; i < 16; ++i) head.b.push_back(0);
  for (int v : {0, 0, 600, 700}) head.U16(uint16_t(v));
  head.U16(0);  // macStyle
  head.U16(8);
  head.U16(2);
  head.U16(1);  // long loca
  head.U16(0);
  t["head"] = head.b;
  TtfWriter maxp;
  maxp.U32(0x00010000);
  maxp.U16(uint16_t(glyphs.size()));
  for (int i = 0; i < 13; ++i) maxp.U16(0);
  t["maxp"] = maxp.b;
  TtfWriter hhea;
  hhea.U32(0x00010000);
  for (int i = 0; i < 15; ++i) hhea.U16(0);
  hhea.U16(3);  // long metrics for glyphs 0 to 2
  t["hhea"] = hhea.b;
  TtfWriter hmtx;
  // Advances are 500, 600 and 700; glyphs 3 and 4 reuse the last one.
  for (int g = 0; g < 3; ++g) {
    hmtx.U16(500 + 100 * g);
    hmtx.U16(0);
  }
  hmtx.U16(0);  // bearings of glyphs 3 and 4
  hmtx.U16(7);
  t["hmtx"] = hmtx.b;
  TtfWriter cmap;
  cmap.U16(0);
  cmap.U16(1);
  cmap.U16(3);
  cmap.U16(1);
  cmap.U32(12);
  cmap.U16(4);
  cmap.U16(16 + 8 * 2);
  cmap.U16(0);
  cmap.U16(4);  // two segments
  cmap.U16(4);
  cmap.U16(1);
  cmap.U16(0);
  cmap.U16(page + 0x43u);
  cmap.U16(0xFFFF);
  cmap.U16(0);
  cmap.U16(page + 0x41u);
  cmap.U16(0xFFFF);
  // The delta is added modulo 65536, so page + 0x41 maps to glyph 1. With page 0xF000 it wraps to
  // 0x0FC0, and 0xF041 + 0x0FC0 leaves 1.
  cmap.U16(uint16_t(1 - (page + 0x41)));
  cmap.U16(1);
  cmap.U16(0);
  cmap.U16(0);
  t["cmap"] = cmap.b;
  TtfWriter name;
  const std::string family = "Fixture Sans";
  name.U16(0);
  name.U16(1);
  name.U16(18);
  for (int v : {3, 1, 0x0409, 1}) name.U16(uint16_t(v));
  name.U16(uint16_t(2 * family.size()));
  name.U16(0);
  for (char c : family) name.U16(uint8_t(c));
  t["name"] = name.b;
  TtfWriter glyf, loca;
  std::vector<size_t> at;
  for (const auto& g : glyphs) {
    loca.U32(uint32_t(glyf.b.size()));
    at.push_back(glyf.b.size());
    glyf.b.insert(glyf.b.end(), g.begin(), g.end());
    glyf.Pad();
  }
  // One entry more than there are glyphs: a glyph's length is the next offset minus its own.
  loca.U32(uint32_t(glyf.b.size()));
  t["glyf"] = glyf.b;
  t["loca"] = loca.b;

  TtfFixture f;
  TtfWriter file;
  file.U32(0x00010000);
  file.U16(uint16_t(t.size()));
  file.U16(0);
  file.U16(0);
  file.U16(0);
  size_t offset = 12 + 16 * t.size();
  for (const auto& [tag, data] : t) {
    f.entry[tag] = file.b.size();
    f.table[tag] = offset;
    for (char c : tag) file.b.push_back(uint8_t(c));
    file.U32(0);
    file.U32(uint32_t(offset));
    file.U32(uint32_t(data.size()));
    // Must round up exactly as Pad does below, or the directory would point beside the tables: the
    // 42-byte name table takes 44.
    offset += (data.size() + 3) / 4 * 4;
  }
  // Same map, same order as the directory loop, which the offsets computed there rely on.
  for (const auto& [tag, data] : t) {
    file.b.insert(file.b.end(), data.begin(), data.end());
    file.Pad();
  }
  for (size_t a : at) f.glyph.push_back(f.table["glyf"] + a);
  f.bytes = file.b;
  return f;
}
