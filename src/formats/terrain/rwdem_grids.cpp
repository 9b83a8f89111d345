// Readers of the ArcInfo ASCII grid, the plain ASCII grid of heights and the
// headerless binary grid. Each reads the whole file once from memory, sizes
// the grid through the shared set-up and finishes it through the shared
// finish; the reader dialogs come between (skipped in quiet runs).
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "formats/terrain/rwdem.h"
#include "formats/kit/terrain_read.h"
#include "io/filescope.h"
#include "io/iotypes.h"
#include "io/io_part.h"
#include "io/read_budget.h"
#include "model/mystring.h"
#include "platform/vcl/message_box_codes.h"

namespace {
bool Blank(uint8_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A token as a number; text that is no number gives 0. A decimal comma
// ("0,5E+02") is read as a point: tokens never hold a comma otherwise.
double Token_Double(const char* p, const char* end) {
  char local[64];
  if (std::memchr(p, ',', size_t(end - p)) && end - p < int64_t(sizeof local)) {
    const size_t n = size_t(end - p);
    std::memcpy(local, p, n);
    for (size_t i = 0; i < n; ++i)
      if (local[i] == ',') local[i] = '.';
    p = local;
    end = local + n;
  }
  if (p < end && *p == '+') ++p;
  double d = 0;
  auto [ptr, ec] = std::from_chars(p, end, d);
  if (ec != std::errc() || !std::isfinite(d)) return 0.0;
  return d;
}
// A height as the nearest float: the lowest float (a float grid's no-data
// value) stays itself, a value past it takes the float's end.
float Nearest_Float(double d) {
  if (std::isnan(d) || std::fabs(d) <= double(FLT_MAX)) return float(d);
  return d > 0 ? FLT_MAX : -FLT_MAX;
}
float Token_Float(const char* p, const char* end) { return Nearest_Float(Token_Double(p, end)); }
// A count, its fraction dropped, held where a product of two stays in range.
int64_t Token_Count(const char* p, const char* end) {
  return int64_t(std::trunc(std::clamp(Token_Double(p, end), -4e9, 4e9)));
}

using terrain::Refuse_Read;

// A cursor over the loaded file's bytes.
struct Cursor {
  const char* p;
  const char* end;
  // The next token on the current line; false at the line's end.
  bool Token_On_Line(const char** a, const char** b) {
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    if (p >= end || *p == '\r' || *p == '\n') return false;
    *a = p;
    while (p < end && !Blank(uint8_t(*p))) ++p;
    *b = p;
    return true;
  }
  // A line ends at CR LF, LF or CR alone.
  void Next_Line() {
    while (p < end && *p != '\n' && *p != '\r') ++p;
    if (p < end && *p == '\r') ++p;
    if (p < end && *p == '\n') ++p;
  }
  bool Token(const char** a, const char** b) {
    while (p < end && Blank(uint8_t(*p))) ++p;
    if (p >= end) return false;
    *a = p;
    while (p < end && !Blank(uint8_t(*p))) ++p;
    *b = p;
    return true;
  }
};

bool Same_Word(const char* a, const char* b, const char* word) { return terrain::Same_Word(a, size_t(b - a), word); }

// Whether the grid's cell size is in degrees: the ".prj" beside it says so,
// or, without one, the whole grid lies on the globe's longitudes and
// latitudes away from the origin at a cell size of a tenth of a degree or
// less, which no grid in metres placed there has. *guessed: no ".prj" said.
bool Is_Geographic(const char* path, double xll, double yll, int kind, int64_t columns, int64_t rows, double cell,
                   bool* guessed) {
  *guessed = false;
  if (const int said = Projection_Beside(path)) return said == 1;
  *guessed = true;
  const double half = kind == 1 ? cell / 2 : 0;
  const double west = xll - half, south = yll - half;
  const double east = west + double(columns) * cell, north = south + double(rows) * cell;
  return cell <= 0.1 && (xll != 0 || yll != 0) && west >= -180 && east <= 360 && south >= -90 && north <= 90;
}

constexpr const char* kArcTitle = "ArcInfo ASCII Grid";

// The grid's values from `in`, the northern row first, each stored into
// `heights` (rows `stride` apart) when given; their range, no-data left out,
// into *lo and *hi (0 and 0 when there is none); the values after the last
// cell into *past when given. The values read, or -1 when goes_on() said stop.
template <class GoesOn>
int64_t ArcInfo_Values(Cursor in, int64_t columns, int64_t rows, float noData, float* heights, int64_t stride,
                       float* lo, float* hi, GoesOn&& goes_on, int64_t* past = nullptr) {
  int64_t row = rows - 1, column = 0, stored = 0;
  const int64_t progressEvery = std::max<int64_t>(1, columns * rows / 10);
  bool any = false;
  const char *a, *b;
  while (row >= 0 && in.Token(&a, &b)) {
    const float h = Token_Float(a, b);
    if (heights) heights[row * stride + column] = h;
    if (std::fabs(double(h - noData)) > 1e-6) {
      *lo = any ? std::min(*lo, h) : h;
      *hi = any ? std::max(*hi, h) : h;
      any = true;
    }
    if (++column == columns) {
      column = 0;
      --row;
    }
    if (++stored % progressEvery == 0 && !goes_on()) return -1;
  }
  if (!any) *lo = *hi = 0;
  if (past)
    for (*past = 0; in.Token(&a, &b);) ++*past;
  return stored;
}

// What an ArcInfo grid's header lines give, read up to its first line of data.
struct TArcHeader {
  int64_t columns = 0, rows = 0;
  int xKind = 0, yKind = 0;  // 1 centre, 2 corner
  double xll = 0, yll = 0, cellSize = 0;
  // GDAL writes "dx" and "dy" for cells longer one way than the other.
  double dx = NAN, dy = NAN;
  float noData = -9999.0f;
};

TArcHeader Read_ArcInfo_Header(Cursor& in) {
  TArcHeader h;
  const char* a = nullptr;
  const char* b = nullptr;
  for (;;) {
    const char* lineStart = in.p;
    if (!in.Token_On_Line(&a, &b)) {
      if (in.p >= in.end) break;
      in.Next_Line();
      continue;
    }
    const char* va = nullptr;
    const char* vb = nullptr;
    auto value = [&] { return in.Token_On_Line(&va, &vb); };
    if (Same_Word(a, b, "ncols")) {
      if (value()) h.columns = Token_Count(va, vb);
    } else if (Same_Word(a, b, "nrows")) {
      if (value()) h.rows = Token_Count(va, vb);
    } else if (Same_Word(a, b, "xllcenter") || Same_Word(a, b, "xllcorner")) {
      h.xKind = (b - a == 9 && std::tolower(uint8_t(a[4])) == 'e') ? 1 : 2;
      if (value()) h.xll = Token_Double(va, vb);
    } else if (Same_Word(a, b, "yllcenter") || Same_Word(a, b, "yllcorner")) {
      h.yKind = (b - a == 9 && std::tolower(uint8_t(a[4])) == 'e') ? 1 : 2;
      if (value()) h.yll = Token_Double(va, vb);
    } else if (Same_Word(a, b, "cellsize")) {
      if (value()) h.cellSize = Token_Double(va, vb);
    } else if (Same_Word(a, b, "dx") || Same_Word(a, b, "dy")) {
      if (value()) (std::tolower(uint8_t(a[1])) == 'x' ? h.dx : h.dy) = Token_Double(va, vb);
    } else if (Same_Word(a, b, "NODATA_value")) {
      if (value()) h.noData = Token_Float(va, vb);
    } else {
      in.p = lineStart;  // the data starts on this line
      break;
    }
    in.Next_Line();
  }
  return h;
}

// Why the header is no grid of a file of `fileSize` bytes; empty when it is
// one. Equal dx and dy are its cell size.
std::string ArcInfo_Header_Fault(TArcHeader& h, int64_t fileSize) {
  if (h.columns <= 0 || h.rows <= 0 || h.columns > INT32_MAX || h.rows > INT32_MAX)
    return "The header gives no valid ncols and nrows.";
  if (!h.xKind || !h.yKind || h.xKind != h.yKind)
    return "The header needs both xll and yll lines, both corner or both center.";
  if (!(h.cellSize > 0) && h.dx > 0 && h.dx == h.dy) h.cellSize = h.dx;
  if (!(h.cellSize > 0) && (!std::isnan(h.dx) || !std::isnan(h.dy))) {
    char text[300];
    my_sprintf(text, sizeof text,
               "The header gives dx %.10g and dy %.10g in place of a cellsize: a grid of cells longer one way than "
               "the other is not read.",
               h.dx, h.dy);
    return text;
  }
  if (!(h.cellSize > 0)) return "The header gives no positive cellsize.";
  if (!TRwdem::Spacing_Spans(h.cellSize, std::max(h.columns, h.rows))) {
    char text[300];
    my_sprintf(text, sizeof text,
               "The header gives cellsize %.10g: a grid of %lld x %lld such cells reaches past the largest number a "
               "float holds.",
               h.cellSize, static_cast<long long>(h.columns), static_cast<long long>(h.rows));
    return text;
  }
  // Every value takes at least two bytes: a size far beyond the file is no
  // grid of it, while a few missing values are filled as no-data.
  if (h.columns * h.rows > fileSize / 2 + 1 + h.columns) return "ncols x nrows is larger than the data the file holds.";
  return {};
}

// A height no cell of the grid holds, from the lowest float up.
float Absent_Height(const tag_SANM_DATA* g) {
  auto held = [g](float mark) {
    for (int64_t r = 0; r < g->rows; ++r)
      for (int64_t c = 0; c < g->columns; ++c)
        if (g->heights[r * g->side + c] == mark) return true;
    return false;
  };
  float mark = -FLT_MAX;
  while (held(mark)) mark = std::nextafter(mark, 0.0f);
  return mark;
}

}  // namespace

// ---- ArcInfo ASCII grid ----

void TRwdem::Derive_ArcInfo_Settings() {
  static const double kSpacingPerUnit[5] = {108000.0, 1800.0, 30.0, 108000.0 * 180.0 / 3.14159265358979323846, 1.0};
  static const float kHeightFactor[5] = {1.0f, 0.1f, 0.01f, 0.3048f, 0.03048f};
  // A unit outside the lists (typed into the dialog's box) counts as the list's last.
  arcSpacing = arcCellSize * kSpacingPerUnit[arcCellSizeUnits >= 0 && arcCellSizeUnits < 5 ? arcCellSizeUnits : 4];
  arcHeightFactor = kHeightFactor[arcHeightUnits >= 0 && arcHeightUnits < 5 ? arcHeightUnits : 4];
}

void TRwdem::Read_ArcInfo_Ascii(const char* path) {
  TVexaBase& v = *vexa_;
  tag_SANM_DATA* g = v.currentModel ? v.currentModel->currentGrid : nullptr;
  // A grid held for the dialog's question is cleared once it is answered.
  if (!path || !g || (g->heights && !v.Io().Work_Area_Held())) return;
  TReadScope file(v, path, &inBuf_);
  if (!file.Enter(kKindArcInfoGrid)) return;
  v.currentModel->readPointCount = 0;
  arcNoDataValue = -9999.0f;
  // A header names its own size: nothing is taken over from an earlier file.
  arcColumns = arcRows = 0;
  arcCellSize = 0;
  Cursor in{reinterpret_cast<const char*>(inBuf_.base), reinterpret_cast<const char*>(inBuf_.base) + inBuf_.size};
  TArcHeader header = Read_ArcInfo_Header(in);
  arcNoDataValue = header.noData;
  if (const std::string fault = ArcInfo_Header_Fault(header, v.inputFileSize); !fault.empty()) {
    Refuse_Read(v, fault.c_str(), kArcTitle);
    return;
  }
  arcCellSize = header.cellSize;
  const int64_t columns = header.columns, rows = header.rows;
  const int xKind = header.xKind;
  const double xll = header.xll, yll = header.yll;
  arcColumns = int(columns);
  arcRows = int(rows);
  const bool quiet = v.quietMode || v.unattendedRun;
  auto goes_on = [&] {
    v.DisplayPercentRead_CheckAbort(reinterpret_cast<void*>(uintptr_t(file.Handle())), &inBuf_);
    return v.errorCount == 0;
  };
  // The dialog shows the heights' range: in the window it is read in a pass
  // of its own before anything is made, so that a Cancel keeps the work area.
  if (!quiet && ArcInfo_Values(in, columns, rows, arcNoDataValue, nullptr, 0, &arcMinHeight, &arcMaxHeight, goes_on) < 0)
    return;  // Esc
  // A grid on longitudes and latitudes is offered in degrees; a quiet run,
  // which cannot ask, takes metres otherwise, whatever an earlier file took.
  bool guessed = false;
  const bool degrees = Is_Geographic(path, xll, yll, xKind, columns, rows, arcCellSize, &guessed);
  if (degrees)
    arcCellSizeUnits = 0;
  else if (quiet)
    arcCellSizeUnits = 4;
  if (quiet) Derive_ArcInfo_Settings();
  if (!Reader_Dialog(&TDialogsPart::Do_ArcInfoAsciiDlg)) return;
  g = v.currentModel->currentGrid;
  if (!g || g->heights || !Setup_Grid(columns, rows, 30.0, 30.0)) return;
  const int64_t S = g->side;
  for (int64_t r = 0; r < rows; ++r) std::fill_n(g->heights + r * S, columns, arcNoDataValue);
  int64_t past = 0;
  const int64_t stored =
      ArcInfo_Values(in, columns, rows, arcNoDataValue, g->heights, S, &arcMinHeight, &arcMaxHeight, goes_on, &past);
  v.currentModel->readPointCount = int(std::min<int64_t>(std::max<int64_t>(stored, 0), INT32_MAX));
  goes_on();
  file.Close();
  if (v.errorCount) {
    Free_SANM_Data(g);
    return;
  }
  g->xSpacing = g->ySpacing = arcSpacing > 0 ? arcSpacing : 30.0;
  // The header's place, kept in its own units for the ArcInfo writer.
  g->cornerKind = xKind;
  g->cornerX = xll;
  g->cornerY = yll;
  g->cornerUnitsPerSpacing = arcCellSize / g->xSpacing;
  if (arcHeightFactor != 1.0f)
    for (int64_t r = 0; r < rows; ++r)
      for (int64_t c = 0; c < columns; ++c) {
        float& h = g->heights[r * S + c];
        if (std::fabs(double(h - arcNoDataValue)) > 1e-6) h *= arcHeightFactor;
      }
  Finish_Grid(true, arcNoDataValue);
  if (!g->heights) return;
  std::string said;
  // A cut file's cells past its last value are holes the file never gave.
  if (stored < columns * rows)
    said += "\nThe file ends after " + std::to_string(stored) + " of its " + std::to_string(columns) + " x " +
            std::to_string(rows) + " cells: the " + std::to_string(columns * rows - stored) +
            " cells after them are not there.";
  said += Left_Over_Line(past, "value",
                         "the ncols x nrows of its header (" + std::to_string(columns) + " x " + std::to_string(rows) + ")");
  if (const std::string holes = Holes_Line(false); !holes.empty()) said += "\n" + holes;
  // A quiet run takes the guess without a dialog to show it: it is said.
  if (degrees && guessed && arcCellSizeUnits == 0 && (v.quietMode || v.unattendedRun)) {
    char text[400];
    my_sprintf(text, sizeof text,
               "\nThe cell size %.10g was taken as degrees (cells %.10g m apart), because the grid lies on the "
               "globe's longitudes and latitudes and no .prj file beside it said otherwise.",
               arcCellSize, g->xSpacing);
    said += text;
  }
  Say_Read_Changes(said, kArcTitle);
}

// ---- plain ASCII grid ----

void TRwdem::Derive_Ascii_Settings() {
  if (asciiColumns < 2) asciiColumns = 2;
  asciiRows = int(std::min<int64_t>(asciiValueCount / asciiColumns, INT32_MAX));
  if (!(asciiXSpacing > 0)) asciiXSpacing = 30.0;
  if (!(asciiYSpacing > 0)) asciiYSpacing = 30.0;
}

void TRwdem::Read_DEM_Ascii(const char* path) {
  TVexaBase& v = *vexa_;
  tag_SANM_DATA* g = v.currentModel ? v.currentModel->currentGrid : nullptr;
  if (!path || !g) return;
  TReadScope file(v, path, &inBuf_);
  if (!file.Enter(kKindAsciiDem)) return;
  if (v.inputFileSize <= 0) return;
  v.Dialogs().aka_UpdateWindow();
  if (!file.Load()) {
    Refuse_Read(v, "The file could not be held in memory.", "ASCII To DEM");
    return;
  }
  char* buf = reinterpret_cast<char*>(inBuf_.base);
  const int64_t n = inBuf_.size;
  // Counting pass: values and the lines whose last value meets the line end.
  int64_t values = 0, lines = 0;
  bool inValue = false;
  for (int64_t i = 0; i < n; ++i) {
    const char c = buf[i];
    const bool part = c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9');
    if (part) {
      inValue = true;
      if (i == n - 1) ++values;
      continue;
    }
    if (c == ' ' || c == '\t') {
      if (inValue) ++values;
      inValue = false;
      buf[i] = ' ';
    } else if (c == '\r' || c == '\n') {
      if (inValue) {
        ++values;
        ++lines;
      }
      inValue = false;
      buf[i] = ' ';
    } else {
      Refuse_Read(v, "The file holds more than numbers (only digits, signs and points are read; no exponents).",
             "ASCII To DEM");
      return;
    }
  }
  asciiValueCount = values;
  if (lines > 0) {
    const int64_t across = values / lines;
    asciiRows = int(std::min<int64_t>(asciiByColumn ? across : lines, INT32_MAX));
    asciiColumns = int(std::min<int64_t>(asciiByColumn ? lines : across, INT32_MAX));
  } else {
    asciiRows = asciiColumns = int(std::sqrt(double(values)));
  }
  // A quiet run says a shape its lines do not give; the dialog shows it.
  const bool quiet = v.quietMode || v.unattendedRun;
  const TShapeFrom shapeFrom = !quiet ? TShapeFrom::kHeader : lines > 0 ? TShapeFrom::kLines : TShapeFrom::kSquareRoot;
  if (quiet) Derive_Ascii_Settings();
  if (!Reader_Dialog(&TDialogsPart::Do_AsciiDemDlg)) return;
  g = v.currentModel->currentGrid;  // the work area's grid once the answer cleared it
  v.Dialogs().aka_UpdateWindow();
  v.Display_InMsg1("Reading DEM ASCII File");
  v.currentModel->readPointCount = 0;
  // A size the values cannot fill is no grid of this file.
  if (int64_t(asciiColumns) * asciiRows > values) {
    Refuse_Read(v, "The grid size asks for more values than the file holds.", "ASCII To DEM");
    return;
  }
  if (!Setup_Grid(asciiColumns, asciiRows, asciiXSpacing, asciiYSpacing)) return;
  const int64_t R = g->rows, C = g->columns, S = g->side;
  Cursor in{buf, buf + n};
  auto next = [&]() -> float {
    const char* a = nullptr;
    const char* b = nullptr;
    return in.Token(&a, &b) ? Token_Float(a, b) : 0.0f;
  };
  int64_t slots = 0;
  if (!asciiByColumn) {
    for (int64_t k = 0; k < R && v.errorCount == 0; ++k) {
      const int64_t r = asciiNWCorner ? R - 1 - k : k;
      for (int64_t c = 0; c < C; ++c, ++slots) g->heights[r * S + c] = next();
    }
  } else {
    for (int64_t c = 0; c < C && v.errorCount == 0; ++c)
      for (int64_t k = 0; k < R; ++k, ++slots) g->heights[(asciiNWCorner ? R - 1 - k : k) * S + c] = next();
  }
  v.currentModel->readPointCount = int(std::min<int64_t>(slots, INT32_MAX));
  file.Close();
  Finish_Grid(asciiUseNoData != 0, float(asciiNoDataValue));
  if (v.errorCount || !g->heights) return;
  const std::string holes = Holes_Line(false);
  Say_Read_Changes(Shape_Line(shapeFrom, C, R, values, lines) + (holes.empty() ? "" : "\n" + holes), "ASCII To DEM");
}

std::string TRwdem::Shape_Line(TShapeFrom from, int64_t columns, int64_t rows, int64_t values, int64_t lines) {
  const int64_t left = values - columns * rows;
  // Rows a line, every value taken: the file's own shape.
  if (from == TShapeFrom::kHeader || (from == TShapeFrom::kLines && left == 0)) return {};
  std::string why = from == TShapeFrom::kSquareRoot ? "the square root of its " + std::to_string(values) + " values"
                    : from == TShapeFrom::kLines    ? "its " + std::to_string(lines) + " lines"
                                                    : "the columns this run's settings give";
  return "\nNo header gives this grid's shape: it was taken as " + std::to_string(columns) + " columns by " +
         std::to_string(rows) + " rows, from " + why + "; " +
         (left > 0 ? std::to_string(left) + (left == 1 ? " value was" : " values were") + " left over."
                   : "no value was left over.");
}

// ---- headerless binary grid ----

namespace {
// What a .hdr's XDIM and YDIM give a binary grid read in its layout: the
// spacings in metres (0: the run's), in the file's own units, whether its
// first row is the southern one (a negative YDIM, as GDAL reads it), and
// the lines said of what could not be used.
struct THeaderSpacing {
  double x = 0, y = 0, fileX = 0, fileY = 0;
  bool southFirst = false;
  std::string said;
};
THeaderSpacing Header_Spacing(const TGridHeader& h) {
  THeaderSpacing s;
  const double perUnit = h.degrees ? 108000.0 : 1.0;
  // A spacing whose grid would reach past what a float holds is no spacing.
  auto usable = [perUnit](double d, int64_t count) { return TRwdem::Spacing_Spans(d * perUnit, count); };
  const bool xOk = h.xdimGiven && usable(h.xdim, h.columns);
  const bool yOk = h.ydimGiven && usable(std::fabs(h.ydim), h.rows);
  s.fileX = xOk ? h.xdim : yOk ? std::fabs(h.ydim) : 0;
  s.fileY = yOk ? std::fabs(h.ydim) : s.fileX;
  s.x = s.fileX * perUnit;
  s.y = s.fileY * perUnit;
  s.southFirst = yOk && h.ydim < 0;
  char line[400];
  if (s.southFirst) {
    my_sprintf(line, sizeof line,
               "\nThe .hdr file beside it gives YDIM %.10g: its first row was taken as the southern one, the rows "
               "%.10g apart.",
               h.ydim, s.fileY);
    s.said += line;
  }
  const struct {
    bool given, ok;
    const char *name, *lines;
    double value, taken;
    int64_t count;
  } axes[2] = {{h.xdimGiven, xOk, "XDIM", "columns", h.xdim, s.fileX, h.columns},
               {h.ydimGiven, yOk, "YDIM", "rows", h.ydim, s.fileY, h.rows}};
  for (const auto& a : axes) {
    if (!a.given || a.ok) continue;
    my_sprintf(line, sizeof line, "%.10g apart, as the other way", a.taken);
    s.said += TRwdem::Unused_Spacing_Line(a.name, a.value, "the .hdr file beside it", a.count, a.lines,
                                          a.taken > 0 ? line : "as the Binary To DEM settings give");
  }
  return s;
}
// What the binary dialog proposes when it opens, for a size not given yet:
// the header's layout, else a square grid of the whole file and rows from
// the file size; the clip window is corrected to the grid as the dialog's
// OK does. How the columns came: the header's, guessed, or the run's.
TShapeFrom Derive_Binary_Settings(TRwdem& d, int64_t fileSize) {
  if (d.Take_Binary_Header(fileSize)) {
    terrain::Correct_Clip(&d.binClipFromRow, &d.binClipToRow, d.binRows);
    terrain::Correct_Clip(&d.binClipFromColumn, &d.binClipToColumn, d.binColumns);
    return TShapeFrom::kHeader;
  }
  const int64_t s = d.binFloat ? 4 : 2;
  TShapeFrom from = TShapeFrom::kSettings;
  if (d.binColumns <= 0) {
    d.binSkipBytes = 0;
    d.binColumns = int(std::max<int64_t>(2, int64_t(std::sqrt(double(fileSize / s)))));
    from = TShapeFrom::kSquareRoot;
  }
  if (d.binRows <= 0 && d.binSkipBytes >= 0)
    d.binRows = int(std::min<int64_t>((fileSize - d.binSkipBytes) / (s * d.binColumns), INT32_MAX));
  terrain::Correct_Clip(&d.binClipFromRow, &d.binClipToRow, d.binRows);
  terrain::Correct_Clip(&d.binClipFromColumn, &d.binClipToColumn, d.binColumns);
  return from;
}
}  // namespace

const char* TRwdem::Binary_Header_Fault(int64_t fileSize) const {
  const TGridHeader& h = gridHeader;
  if (h.tooLarge)
    return "The .hdr file beside it is larger than 16 MB, more than any header of a grid; give the samples' "
           "layout in the Binary To DEM dialog.";
  if (!h.found || !h.sizeGiven) return nullptr;
  if (const char* size = h.Size_Fault(fileSize)) return size;
  if (!h.usable)
    return "The .hdr file beside it describes samples other than one band of 16-bit whole numbers or 32-bit "
           "floats in whole rows; give their layout in the Binary To DEM dialog.";
  if (!h.Fits(fileSize)) return "The file holds fewer samples than the NROWS x NCOLS of the .hdr file beside it.";
  return nullptr;
}

bool TRwdem::Take_Binary_Header(int64_t fileSize) {
  const TGridHeader& h = gridHeader;
  if (!h.Fits(fileSize)) return false;
  binSkipBytes = int(h.skip);
  binColumns = int(h.columns);
  binRows = int(h.rows);
  binFloat = h.isFloat ? 1 : 0;
  binMotorola = h.byteOrder == 'M' ? 1 : 0;
  // Degrees become metres as GTOPO30's 30 seconds become 900 m.
  const THeaderSpacing spacing = Header_Spacing(h);
  binNWCorner = spacing.southFirst ? 0 : 1;  // the first row stored is the northern one
  binByColumn = 0;
  binReadClip = 0;
  if (spacing.x > 0) {
    binXSpacing = spacing.x;
    binYSpacing = spacing.y;
  }
  // A no-data value the samples cannot hold marks nothing; NaN samples of a
  // float grid are holes whatever it says.
  if (h.hasNoData) {
    const bool marks = h.NoData_Held() && !std::isnan(h.noData);
    binUseNoData = marks ? 1 : 0;
    if (marks) binNoDataValue = h.noData;
  }
  return true;
}

void TRwdem::Read_DEM_Binary(const char* path) {
  TVexaBase& v = *vexa_;
  tag_SANM_DATA* g = v.currentModel ? v.currentModel->currentGrid : nullptr;
  if (!path || !g) return;
  TReadScope file(v, path, &inBuf_);
  if (!file.Enter(kKindBinaryDem)) return;
  const uint64_t stream = file.Handle();
  // A new file starts from the whole file, not the last file's clip.
  if (std::strcmp(lastBinaryPath_, path) != 0) {
    binClipFromRow = binClipToRow = binClipFromColumn = binClipToColumn = 0;
    my_strncpy(lastBinaryPath_, sizeof lastBinaryPath_, path, sizeof lastBinaryPath_ - 1);
  }
  gridHeader = Read_Grid_Header(path);
  Header_Spacing_Units(path, gridHeader);
  TShapeFrom shapeFrom = TShapeFrom::kHeader;  // the dialog shows what it takes
  binUnsigned = gridHeader.found && gridHeader.isUnsigned ? 1 : 0;
  if (v.quietMode || v.unattendedRun) {
    // A quiet run has no dialog to correct a guess: a header that gives a
    // shape is followed or the read is refused, never guessed around.
    if (const char* fault = Binary_Header_Fault(v.inputFileSize)) {
      Refuse_Read(v, fault, "Binary To DEM");
      return;
    }
    shapeFrom = Derive_Binary_Settings(*this, v.inputFileSize);
  }
  if (!Reader_Dialog(&TDialogsPart::Do_BinaryDemDlg)) return;
  g = v.currentModel->currentGrid;  // the work area's grid once the answer cleared it
  v.Display_InMsg1("Reading DEM Binary File");
  v.currentModel->readPointCount = 0;
  const int64_t s = binFloat ? 4 : 2;
  int64_t r0 = 0, r1 = binRows, c0 = 0, c1 = binColumns;
  if (binReadClip) {
    r0 = int64_t(binClipFromRow) - 1;
    r1 = binClipToRow;
    c0 = int64_t(binClipFromColumn) - 1;
    c1 = binClipToColumn;
  }
  // The window must lie inside the stored rows and columns, and they inside the file.
  const int64_t stored = int64_t(binSkipBytes) + int64_t(binColumns) * binRows * s;
  if (binColumns <= 0 || binRows <= 0 || binSkipBytes < 0 || r0 < 0 || c0 < 0 || r1 <= r0 || c1 <= c0 ||
      r1 > binRows || c1 > binColumns || stored > v.inputFileSize) {
    Refuse_Read(v, "The rows, columns and bytes to skip do not fit the file.", "Binary To DEM");
    return;
  }
  // The grid is weighed before the file is held, and the file is held only
  // when it fits beside the grid; otherwise its rows are read from the file.
  if (!Setup_Grid(c1 - c0, r1 - r0, binXSpacing, binYSpacing)) return;
  if (binReadBuffer && Read_Budget().Fits(v.inputFileSize)) file.Load();
  const int64_t R = g->rows, C = g->columns, S = g->side;
  const bool noDataGiven = binUseNoData != 0;
  float noData = binFloat ? Nearest_Float(binNoDataValue) : float(binNoDataValue);
  int64_t noNumber = 0;
  auto sample = [&](float* out) {
    uint8_t b[4];
    if (v.Io().MyFileRead(stream, b, s, &inBuf_) < s) return false;
    if (binMotorola) std::reverse(b, b + s);
    if (binFloat) {
      std::memcpy(out, b, 4);
      noNumber += std::isfinite(*out) ? 0 : 1;
    } else if (binUnsigned) {
      uint16_t u;
      std::memcpy(&u, b, 2);
      *out = float(u);
    } else {
      int16_t i;
      std::memcpy(&i, b, 2);
      *out = float(i);
    }
    ++v.currentModel->readPointCount;
    return true;
  };
  const int64_t lines = binByColumn ? C : R;
  const int64_t every = std::max<int64_t>(1, R / 20);
  for (int64_t l = 0; l < lines && v.errorCount == 0; ++l) {
    if (!binByColumn) {
      v.Io().MyFileSeek(stream, binSkipBytes + ((r0 + l) * binColumns + c0) * s, 0, &inBuf_);
      float* row = g->heights + (binNWCorner ? R - 1 - l : l) * S;
      for (int64_t c = 0; c < C; ++c)
        if (!sample(row + c)) break;
    } else {
      v.Io().MyFileSeek(stream, binSkipBytes + ((c0 + l) * binRows + r0) * s, 0, &inBuf_);
      for (int64_t k = 0; k < R; ++k)
        if (!sample(g->heights + (binNWCorner ? R - 1 - k : k) * S + l)) break;
    }
    if (l + 1 >= 20 && (l + 1 - 20) % every == 0) v.DisplayPercentRead_CheckAbort(reinterpret_cast<void*>(uintptr_t(stream)), &inBuf_);
  }
  v.DisplayPercentRead_CheckAbort(reinterpret_cast<void*>(uintptr_t(stream)), &inBuf_);
  file.Close();
  if (v.errorCount) {
    Free_SANM_Data(g);
    return;
  }
  // The place the header beside gives its upper-left sample, when the
  // samples were read in the layout it describes.
  const TGridHeader& h = gridHeader;
  const THeaderSpacing spacing = Header_Spacing(h);
  if (h.placeGiven && spacing.fileX > 0 && h.Fits(v.inputFileSize) && h.columns == binColumns &&
      h.rows == binRows && binNWCorner == (spacing.southFirst ? 0 : 1) && !binByColumn && h.skip == binSkipBytes &&
      binXSpacing > 0)
    Set_Grid_Place(1, h.ulx + double(c0) * spacing.fileX,
                   spacing.southFirst ? h.uly + double(r0) * spacing.fileY : h.uly - double(r1 - 1) * spacing.fileY,
                   spacing.fileX / g->xSpacing);
  // NaN and infinite float samples have no height: they are holes, marked
  // as the no-data value in use or, without one, as a value no sample holds.
  if (noNumber > 0) {
    if (!noDataGiven) noData = Absent_Height(g);
    for (int64_t r = 0; r < R; ++r)
      for (int64_t c = 0; c < C; ++c)
        if (!std::isfinite(g->heights[r * S + c])) g->heights[r * S + c] = noData;
  }
  Finish_Grid(noDataGiven || noNumber > 0, noData);
  if (v.errorCount || !g->heights) return;
  Say_Binary_Header_Reading(path);
  const int64_t values = std::max<int64_t>(0, v.inputFileSize - binSkipBytes) / s;
  Say_Read_Changes(Shape_Line(shapeFrom, C, R, values, 0) + (Holes_Line(false).empty() ? "" : "\n" + Holes_Line(false)),
                   "Binary To DEM");
}

void TRwdem::Header_Spacing_Units(const char* path, TGridHeader& h) {
  h.degrees = h.degreesGuessed = false;
  if (!h.hasSpacing) return;
  if (h.hasPlace && h.rows > 0 && h.columns > 0)
    h.degrees = Is_Geographic(path, h.ulx, h.uly - double(h.rows - 1) * h.ydim, 1, h.columns, h.rows,
                              std::max(h.xdim, h.ydim), &h.degreesGuessed);
  else
    h.degrees = Projection_Beside(path) == 1;
}

void TRwdem::Say_Binary_Header_Reading(const char* path) {
  TVexaBase& v = *vexa_;
  const TGridHeader& h = gridHeader;
  // Only a read in the header's layout took what it says.
  if (!h.Fits(v.inputFileSize) || h.columns != binColumns || h.rows != binRows || h.skip != binSkipBytes ||
      h.isFloat != (binFloat != 0))
    return;
  std::string said = Header_Spacing(h).said;
  const int64_t bytes = h.isFloat ? 4 : 2;
  said += Left_Over_Line((v.inputFileSize - h.skip) / bytes - h.rows * h.columns, "sample",
                         "the NROWS x NCOLS of the .hdr file beside it (" + std::to_string(h.rows) + " x " +
                             std::to_string(h.columns) + ")");
  if (!h.noDataText.empty() && !h.hasNoData)
    said += "\nThe NODATA value " + h.noDataText + " of the .hdr file beside it is no number: no cell was taken as "
            "no-data.";
  if (h.hasNoData && !h.NoData_Held()) {
    const char* samples = h.isFloat ? "32-bit floats" : h.isUnsigned ? "unsigned 16-bit whole numbers"
                                                                     : "signed 16-bit whole numbers";
    said += "\nThe NODATA value " + h.noDataText + " of the .hdr file beside it is no value its " + samples +
            " can hold: no cell was taken as no-data.";
  }
  if (h.degrees && h.degreesGuessed && (v.quietMode || v.unattendedRun) && h.hasSpacing) {
    char text[400];
    my_sprintf(text, sizeof text,
               "\nThe spacing XDIM %.10g, YDIM %.10g of the .hdr file beside it was taken as degrees (cells %.10g by "
               "%.10g m apart), because the grid lies on the globe's longitudes and latitudes and no .prj file "
               "beside it said otherwise.",
               h.xdim, h.ydim, binXSpacing, binYSpacing);
    said += text;
  }
  if (!said.empty()) v.aka_MessageBox((std::string(path) + said).c_str(), "Binary To DEM", MB_ICONWARNING);
}
