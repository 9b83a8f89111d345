// A small TrueType font made in memory: 'A' a box with a square hole (glyph
// 1), 'B' that box as a composite moved by byte offsets of -1 (glyph 2; with
// `components`, as many copies of it), 'C' a ring of four control points
// (glyph 3), and glyph 4 past the long metrics. `table` holds each table's
// offset, `entry` its directory entry's, `glyph` each glyph's offset in the
// file.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct TtfFixture {
  std::vector<uint8_t> bytes;
  std::map<std::string, size_t> table, entry;
  std::vector<size_t> glyph;
};

// `page` is added to the character codes (0xF000 for a symbol font).
TtfFixture Ttf_Fixture(uint16_t page = 0, int components = 1);
