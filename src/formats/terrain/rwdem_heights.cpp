// The heights writer: a grid's region at the write step as plain ASCII
// heights, headerless binary heights or an ArcInfo ASCII grid, the layouts
// the grid readers take back.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "formats/kit/grid_output_bytes.h"
#include "formats/kit/grid_walk.h"
#include "formats/terrain/rwdem.h"
#include "formats/kit/terrain_formats_part.h"
#include "io/filescope.h"
#include "io/io_part.h"
#include "model/mystring.h"

namespace {
// A height cut toward zero and kept to 16 bits, as the 16-bit layouts store it.
int16_t Height_Int16(float h) {
  if (!std::isfinite(h)) return 0;
  const double t = std::trunc(std::clamp(double(h), -2147483648.0, 2147483647.0));
  return int16_t(uint16_t(uint32_t(int64_t(t)) & 0xFFFF));
}
}  // namespace

bool Open_Grid_Write(TVexaBase& v, TExportScope& out, const char* path, int caller, Grid_Walk* w) {
  v.lastWriteResult = 0;
  v.errorCount = 0;
  if (!path || !*path) return false;
  if (!v.currentModel || !v.currentModel->demActive) {
    // A save without a grid writes no file: that is no success.
    ++v.errorCount;
    return false;
  }
  if (!out.Open(path)) {
    ++v.errorCount;
    return false;
  }
  v.TerrainFormats().demStepCaller = caller;
  v.TerrainFormats().Ask_DEM_Write_Step();
  v.TerrainFormats().demStepCaller = kStepForNone;
  v.Dialogs().aka_UpdateWindow();
  if (!Make_Grid_Walk(v, w)) {
    if (!v.errorCount) ++v.errorCount;
    return false;
  }
  return true;
}

void TRwdem::Write_DEM_Heights_File(const char* path, int mode) {
  TVexaBase& v = *vexa_;
  TExportScope out(v);
  Grid_Walk w;
  if (!Open_Grid_Write(v, out, path, mode == 0 ? kStepForAscii : mode == 1 ? kStepForBinary : kStepForNone, &w)) return;
  const uint64_t stream = out.Handle();
  static const char* const kMessages[3] = {"Writing DEM ASCII File", "Writing DEM Binary File",
                                           "Writing ArcInfo ASCII File"};
  v.Display_OutMsg1(kMessages[std::clamp(mode, 0, 2)]);
  const tag_SANM_DATA* g = w.g;
  char line[200], number[64];
  auto text = [&](const char* s) { return Grid_Direct(v, stream, s, int64_t(std::strlen(s))) >= 0 && !v.errorCount; };
  if (mode == 2) {
    v.Io().FormatOutFloat(number, sizeof number, "0.0#", g->xSpacing * double(v.demWriteStep));
    my_sprintf(line, sizeof line,
               "ncols %d\r\nnrows %d\r\nxllcenter %d\r\nyllcenter %d\r\ncellsize %s\r\nNODATA_value -9999\r\n",
               v.TerrainFormats().demOutColumns, v.TerrainFormats().demOutRows, g->utmX ? g->utmX : 424490,
               g->utmY ? g->utmY : 4289050, number);
    if (!text(line)) return;
  }
  const bool binary = mode == 1;
  const bool nw = mode == 2 ? true : binary ? v.binCorner != 0 : v.ascCorner != 0;
  const bool byColumn = mode == 2 ? false : binary ? v.binOrder != 0 : v.ascOrder != 0;
  const bool asFloat = mode == 2 ? false : binary ? v.binNumberType != 0 : v.ascNumberType != 0;
  const bool lineEnds = mode == 0 && v.ascReturn;
  const int64_t lines = byColumn ? w.Co : w.Ro, across = byColumn ? w.Ro : w.Co;
  bool first = true;
  for (int64_t l = 0; l < lines; ++l) {
    for (int64_t k = 0; k < across; ++k) {
      const int64_t outRow = byColumn ? k : l, outColumn = byColumn ? l : k;
      const float h = w.Height(w.Row(nw ? w.Ro - 1 - outRow : outRow), w.Col(outColumn));
      if (binary) {
        uint8_t b[4];
        int64_t n = 2;
        if (asFloat) {
          n = 4;
          if (v.binByteOrder)
            Put_BE_Float(b, h);
          else
            Put_LE_Float(b, h);
        } else if (v.binByteOrder) {
          Put_BE16(b, Height_Int16(h));
        } else {
          Put_LE16(b, Height_Int16(h));
        }
        if (Grid_Direct(v, stream, b, n) < 0 || v.errorCount) return;
        continue;
      }
      if (asFloat)
        v.Io().FormatOutFloat(number, sizeof number, "0.0#", double(h));
      else
        my_sprintf(number, sizeof number, "%d", int(Height_Int16(h)));
      const bool blank = lineEnds ? k > 0 : !first;
      my_sprintf(line, sizeof line, "%s%s", blank ? " " : "", number);
      first = false;
      if (!text(line)) return;
    }
    if (lineEnds && !text("\r\n")) return;
  }
  out.Close();
  v.Display_OutMsg1(".");
}
