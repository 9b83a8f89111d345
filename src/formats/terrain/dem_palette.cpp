/*
 * Fills a table of 256 red, green, blue colours once and hands out a pointer to it. The
 * constructor works through the indexes in adjoining runs: five sea blues, then ramps that follow
 * a formula, a byte table or a mix of both, then twelve single colours from 244 to 255.
 */
#include "formats/terrain/dem_palette.h"

namespace {
struct Palette {
  uint8_t c[256][3];
  // The array starts uninitialised, so the runs below must together cover 0 to 255; a run that is
  // shortened needs its neighbour lengthened.
  Palette() {
    auto set = [&](int i, int r, int g, int b) {
      c[i][0] = uint8_t(r);
      c[i][1] = uint8_t(g);
      c[i][2] = uint8_t(b);
    };
    static const int kSea[5][3] = {{0, 0, 248}, {20, 60, 180}, {40, 100, 200}, {48, 124, 224}, {60, 168, 248}};
    for (int i = 0; i < 5; ++i) set(i, kSea[i][0], kSea[i][1], kSea[i][2]);
    for (int k = 0; 5 + k <= 42; ++k) set(5 + k, 0, 104 + 4 * k, 0);
    // Index 50 breaks the ramp: its red is 80, where the formula would give 32 + 4 * 7 = 60.
    for (int k = 0; 43 + k <= 83; ++k) set(43 + k, 43 + k == 50 ? 80 : 32 + 4 * k, 80 + 4 * k, 16 + 4 * k);
    static const uint8_t kBlue84[32] = {28, 28, 32, 32, 32, 32, 36, 36, 36, 36, 40, 40, 40, 44, 44, 44,
                                        44, 48, 48, 48, 48, 52, 52, 52, 52, 56, 56, 56, 56, 60, 60, 60};
    // Green jumps by 8 once: index 96 (k = 12) gets 168 and index 97 (k = 13) gets 176.
    for (int k = 0; 84 + k <= 115; ++k) set(84 + k, 108 + 4 * k, 84 + k <= 96 ? 120 + 4 * k : 124 + 4 * k, kBlue84[k]);
    static const uint8_t kGreen116[33] = {104, 108, 112, 116, 120, 120, 124, 128, 132, 136, 140, 144, 148, 148, 152, 156, 160,
                                          164, 168, 172, 176, 176, 180, 184, 188, 192, 196, 200, 204, 208, 212, 216, 220};
    static const uint8_t kBlue116[33] = {28, 28, 32, 32, 32, 32, 36, 36, 36, 36, 40, 40, 40, 40, 44, 44, 44,
                                         44, 48, 48, 48, 48, 52, 52, 52, 52, 56, 56, 60, 60, 60, 60, 62};
    for (int k = 0; 116 + k <= 148; ++k) set(116 + k, 120 + 4 * k, kGreen116[k], kBlue116[k]);
    static const uint8_t kRed149[19] = {120, 124, 128, 132, 136, 144, 152, 160, 168, 176,
                                        184, 192, 200, 208, 216, 224, 232, 240, 248};
    static const uint8_t kGreen149[19] = {80, 84, 88, 88, 92, 96, 104, 108, 116, 120,
                                          124, 132, 136, 140, 148, 152, 156, 164, 168};
    static const uint8_t kBlue149[19] = {28, 28, 32, 32, 32, 36, 36, 40, 40, 44, 44, 48, 48, 52, 52, 56, 56, 60, 60};
    for (int k = 0; k < 19; ++k) set(149 + k, kRed149[k], kGreen149[k], kBlue149[k]);
    for (int k = 0; 168 + k <= 208; ++k) set(168 + k, 80 + 4 * k, 48 + 4 * k, 16 + 4 * k);
    for (int k = 0; 209 + k <= 243; ++k) set(209 + k, 80 + 4 * k, 80 + 4 * k, 80 + 4 * k);
    set(244, 147, 175, 218);
    static const int kPens[10][3] = {{0, 0, 192},   {0, 0, 240},   {166, 202, 240}, {192, 192, 0}, {240, 240, 0},
                                     {192, 0, 0},   {240, 0, 0},   {0, 192, 192},   {0, 240, 240}, {128, 0, 128}};
    for (int i = 0; i < 10; ++i) set(245 + i, kPens[i][0], kPens[i][1], kPens[i][2]);
    set(255, 252, 0, 0);
  }
};
}  // namespace

// The table is built on the first call and lives until the program ends, so callers share one
// read-only copy and must not free it.
const uint8_t (*Dem_Default_Palette())[3] {
  static const Palette palette;
  return palette.c;
}
