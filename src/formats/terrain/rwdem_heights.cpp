// The heights writer: a grid's region at the write step as plain ASCII
// heights, headerless binary heights or an ArcInfo ASCII grid, the layouts
// the grid readers take back.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "formats/kit/grid_output_bytes.h"
#include "formats/kit/grid_walk.h"
#include "formats/terrain/grid_settings.h"
#include "formats/terrain/rwdem.h"
#include "formats/kit/terrain_formats_part.h"
#include "io/byte_writer.h"
#include "io/filescope.h"
#include "io/io_part.h"
#include "model/mystring.h"
#include "platform/vcl/message_box_codes.h"

namespace {
// A height cut toward zero, as the 16-bit layout stores it: a height beyond
// -32768 to 32767 is written as the nearest end and counted, never wrapped
// onto the other sign.
int64_t Height_Int(float h) {
  if (!std::isfinite(h)) return 0;
  return int64_t(std::trunc(std::clamp(double(h), -2147483648.0, 2147483647.0)));
}
int16_t Height_Int16(float h, int64_t* beyond) {
  const int64_t t = Height_Int(h);
  if (t < -32768 || t > 32767) ++*beyond;
  return int16_t(std::clamp<int64_t>(t, -32768, 32767));
}
// The ArcInfo no-data value: -9999 unless a written cell holds that
// height, which would then read back as a hole.
const char* ArcInfo_NoData(const Grid_Walk& w) {
  static const char* const kValues[] = {"-9999", "-99999", "-999999", "-9999999", "-3.4028235e+38"};
  for (const char* value : kValues) {
    const float mark = float(std::strtod(value, nullptr));
    bool held = false;
    for (int64_t j = 0; j < w.Ro && !held; ++j)
      for (int64_t k = 0; k < w.Co && !held; ++k)
        held = !w.Hole(w.Row(j), w.Col(k)) && w.Height(w.Row(j), w.Col(k)) == mark;
    if (!held) return value;
  }
  return kValues[0];
}

// A height as it is held: the shortest decimal that reads back as the same
// float, a whole number without a point. A height that is no number is
// written as the file's no-data value.
void Put_Height(char* out, int size, float h, const char* noData) {
  if (!std::isfinite(h)) {
    my_sprintf(out, uint64_t(size), "%s", noData);
    return;
  }
  if (h == 0) h = 0;  // no "-0"
  const auto [end, ec] = std::to_chars(out, out + size - 1, h, std::chars_format::fixed);
  *(ec == std::errc() ? end : out) = 0;
}
// v with the decimals it needs, at least `least`.
void Put_Exact(TVexaBase& v, char* out, int size, double value, int least) {
  char pattern[40];
  TIoPart::Build_Out_Pattern(pattern, sizeof pattern, 0, Exact_Decimals(value, least));
  v.Io().FormatOutFloat(out, size, pattern, value);
}

// The ArcInfo header of the walk. The grid's own place, where it has one,
// is written for the region's lower-left written cell: the corner or centre
// an ArcInfo header gave (in its units, with the cell size in them too), or
// the world place of a grid made from contour lines; else its easting and
// northing, and a stand-in place when it has none.
void ArcInfo_Header(TVexaBase& v, const Grid_Walk& w, const char* noData, char* line, int size) {
  const tag_SANM_DATA* g = w.g;
  const double s = double(w.s), W = double(w.W), S = double(w.S);
  char x[64], y[64], cell[64];
  const char* kind = "center";
  double f = 1;
  if (g->cornerKind && g->cornerUnitsPerSpacing > 0 && std::isfinite(g->cornerUnitsPerSpacing)) {
    f = g->cornerUnitsPerSpacing;
    const double dx = g->xSpacing * f, dy = g->ySpacing * f;
    // A corner moves out to the wider cell of a step; a centre stays.
    const double grow = g->cornerKind == 2 ? (s - 1) / 2 : 0;
    kind = g->cornerKind == 2 ? "corner" : "center";
    Put_Exact(v, x, sizeof x, g->cornerX + (W - grow) * dx, 1);
    Put_Exact(v, y, sizeof y, g->cornerY + (S - grow) * dy, 1);
  } else if (g->originX != 0 || g->originY != 0) {
    Put_Exact(v, x, sizeof x, g->originX + W * g->xSpacing, 1);
    Put_Exact(v, y, sizeof y, g->originY + S * g->ySpacing, 1);
  } else {
    my_sprintf(x, sizeof x, "%d", g->utmX ? g->utmX : 424490);
    my_sprintf(y, sizeof y, "%d", g->utmY ? g->utmY : 4289050);
  }
  Put_Exact(v, cell, sizeof cell, g->xSpacing * s * f, 2);
  my_sprintf(line, size, "ncols %lld\r\nnrows %lld\r\nxll%s %s\r\nyll%s %s\r\ncellsize %s\r\nNODATA_value %s\r\n",
             static_cast<long long>(w.Co), static_cast<long long>(w.Ro), kind, x, kind, y, cell, noData);
}

// An ArcInfo grid holds one cell size, the columns': rows spaced otherwise
// come out at the columns' spacing, which is said.
void Say_One_Cell_Size(TVexaBase& v, const Grid_Walk& w, const char* path, const char* title) {
  const tag_SANM_DATA* g = w.g;
  if (std::fabs(g->ySpacing - g->xSpacing) <= 1e-12 * std::fabs(g->xSpacing)) return;
  const bool inFileUnits = g->cornerKind && g->cornerUnitsPerSpacing > 0 && std::isfinite(g->cornerUnitsPerSpacing);
  const double f = (inFileUnits ? g->cornerUnitsPerSpacing : 1) * double(w.s);
  char text[700];
  my_sprintf(text, sizeof text,
             "%s\nThe grid's columns lie %.10g apart and its rows %.10g: an ArcInfo grid holds one cell size, so the "
             "rows were written %.10g apart, as the columns.",
             path, g->xSpacing * f, g->ySpacing * f, g->xSpacing * f);
  v.aka_MessageBox(text, title, MB_ICONWARNING);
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
  v.TerrainFormats().Ask_Grid_File_Step();
  v.TerrainFormats().demStepCaller = kStepForNone;
  v.Dialogs().aka_UpdateWindow();
  if (!Make_Grid_Walk(v, w)) {
    if (!v.errorCount) ++v.errorCount;
    return false;
  }
  return true;
}

void Say_Filled_Cells(TVexaBase& v, const char* path, int64_t filled, const char* title) {
  if (filled <= 0) return;
  char text[400];
  my_sprintf(text, sizeof text,
             "%s\n%lld written cells held no height in the source; this format has no mark for them, so they carry "
             "the heights filled in from their neighbours.",
             path ? path : "", static_cast<long long>(filled));
  v.aka_MessageBox(text, title, MB_ICONWARNING);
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
  char line[400], number[64];
  auto text = [&](const char* s) { return Grid_Direct(v, stream, s, int64_t(std::strlen(s))) >= 0 && !v.errorCount; };
  const bool arcInfo = mode == 2;
  const char* noData = nullptr;
  if (arcInfo) {
    // One cell size a file: a last short interval would put its cells
    // where they are not.
    w = w.Lattice();
    noData = ArcInfo_NoData(w);
    ArcInfo_Header(v, w, noData, line, sizeof line);
    if (!text(line)) return;
  }
  const bool binary = mode == 1;
  const bool nw = arcInfo ? true : binary ? v.set.grid.binCorner != 0 : v.set.grid.ascCorner != 0;
  const bool byColumn = arcInfo ? false : binary ? v.set.grid.binOrder != 0 : v.set.grid.ascOrder != 0;
  const bool asFloat = !arcInfo && (binary ? v.set.grid.binNumberType != 0 : v.set.grid.ascNumberType != 0);
  const bool lineEnds = mode == 0 && v.set.grid.ascReturn;
  const int64_t lines = byColumn ? w.Co : w.Ro, across = byColumn ? w.Ro : w.Co;
  bool first = true;
  int64_t beyond16 = 0, filled = 0, cut = 0;
  TByteWriter bytes(v, stream, v.set.grid.binByteOrder ? TByteWriter::kBigEndian : TByteWriter::kLittleEndian);
  for (int64_t l = 0; l < lines; ++l) {
    for (int64_t k = 0; k < across; ++k) {
      const int64_t outRow = byColumn ? k : l, outColumn = byColumn ? l : k;
      const int64_t row = w.Row(nw ? w.Ro - 1 - outRow : outRow), column = w.Col(outColumn);
      const float h = w.Height(row, column);
      const bool hole = w.Hole(row, column);
      if (hole && !arcInfo) ++filled;
      if (!arcInfo && !asFloat && !hole && std::isfinite(h) && h != std::trunc(h)) ++cut;
      if (binary) {
        if (asFloat)
          bytes.F32(h);
        else
          bytes.I16(Height_Int16(h, &beyond16));
        if (v.lastWriteResult < 0 || v.errorCount) return;
        continue;
      }
      // An ArcInfo grid holds each height as it is: a 16-bit integer would
      // drop the decimals and wrap what lies beyond +-32767.
      if (arcInfo && hole)
        my_sprintf(number, sizeof number, "%s", noData);
      else if (arcInfo)
        Put_Height(number, sizeof number, h, noData);
      else if (asFloat)
        v.Io().FormatOutFloat(number, sizeof number, "0.0#", double(h));
      else  // text holds a whole number of any size: only the decimals go
        my_sprintf(number, sizeof number, "%.0f", std::isfinite(h) && std::trunc(h) != 0 ? std::trunc(double(h)) : 0.0);
      const bool blank = lineEnds ? k > 0 : !first;
      my_sprintf(line, sizeof line, "%s%s", blank ? " " : "", number);
      first = false;
      if (!text(line)) return;
    }
    if (lineEnds && !text("\r\n")) return;
  }
  out.Close();
  v.Display_OutMsg1(".");
  Say_Filled_Cells(v, path, filled, kMessages[std::clamp(mode, 0, 2)]);
  if (arcInfo) Say_One_Cell_Size(v, w, path, kMessages[2]);
  std::string said;
  if (beyond16 > 0)
    said += "\n" + std::to_string(beyond16) +
            " heights lie beyond -32768 to 32767, what 16-bit integers hold; they were written as the nearest of the "
            "two.";
  said += Cut_Heights_Line(cut);
  if (!said.empty())
    v.aka_MessageBox((std::string(path) + said + " Save floating-point heights to keep them.").c_str(),
                     kMessages[std::clamp(mode, 0, 2)], MB_ICONWARNING);
}

std::string Cut_Heights_Line(int64_t cut) {
  if (cut <= 0) return {};
  return "\n" + std::to_string(cut) + (cut == 1 ? " height has" : " heights have") +
         " decimals, which whole numbers do not hold; " + (cut == 1 ? "it was" : "they were") +
         " written cut toward zero (1234.56 as 1234, -0.7 as 0).";
}
