// The XYZ point file reader: the headed and headerless forms (text or binary
// numbers) as a grid mesh, a meshed probe scan or a double-Z solid, and the
// GeoGratis Canada CSV variant as a scan.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "formats/dxf/rwdxf.h"
#include "formats/kit/terrain_formats_part.h"
#include "formats/kit/terrain_read.h"
#include "formats/dxf/xyz_format.h"
#include "io/filescope.h"
#include "io/io_part.h"
#include "io/line_ends.h"
#include "io/special_modes.h"
#include "meshops/meshops_part.h"
#include "model/keep_values.h"
#include "model/mystring.h"
#include "model/paged.h"

namespace {
constexpr const char* kXyzTitle = "Read XYZ File";

void Refuse_Xyz(TVexaBase& v, const char* why) { terrain::Refuse_Read(v, why, kXyzTitle); }
bool Same(const char* a, size_t n, const char* word) { return terrain::Same_Word(a, n, word); }

// The first line of a buffer without its line end.
size_t First_Line(const uint8_t* p, int64_t size) {
  // Stops at a CR, an LF or the end of the buffer, so a last line without a line end works and a
  // size of 0 gives 0 without touching p.
  size_t n = 0;
  while (int64_t(n) < size && p[n] != '\r' && p[n] != '\n') ++n;
  return n;
}
}  // namespace

// Parse_XYZ_Header calls this after the four header words are accepted, so the header's own values
// land on defaults and not on what an earlier read or the dialog left. The zero row and column
// counts double as "not given": Find_XYZ_Data_Start refuses a grid header that leaves them below
// 1.
void TTerrainFormatsPart::Reset_XYZ_Read_Settings() {
  my_strcpy(core.xyzDelimiters, sizeof core.xyzDelimiters, ", ;");
  xyzDataKind = xyzBinary = xyzMotorola = xyzDouble = 0;
  xyzRowCount = xyzColumnCount = xyzUsedRows = xyzUsedColumns = xyzOrder = xyzReadClip = 0;
  xyzFirstRow = xyzLastRow = xyzFirstColumn = xyzLastColumn = 0;
  xyzInAxisSystem = xyzSaveAsDxf = 0;
  xyzUseNoData = xyzNoDataReplaceMode = xyzScaleZ = xyzExtraParams = xyzIdAsLayerName = 0;
  core.xyzNoData = -9999.0;
  xyzNoDataReplaceValue = 0;
  core.xyzZScale = 1.0;
}

// Each limit out of range (zero or below included) falls back to the grid's edge; the last row and
// column are tested against the first as just corrected.
void TTerrainFormatsPart::Check_XYZ_Clip_Rectangle() {
  // With 100 rows, first 50 and last 20 become 1 and 20: the first row is not below the last, so
  // it is the one that gives way. First 50 with last 0 becomes 1 and 100, since an unset last row
  // also drops the first.
  if (xyzFirstRow <= 0 || xyzFirstRow >= xyzLastRow || xyzFirstRow >= xyzRowCount) xyzFirstRow = 1;
  if (xyzLastRow <= 0 || xyzLastRow <= xyzFirstRow || xyzLastRow > xyzRowCount) xyzLastRow = xyzRowCount;
  if (xyzFirstColumn <= 0 || xyzFirstColumn >= xyzLastColumn || xyzFirstColumn >= xyzColumnCount) xyzFirstColumn = 1;
  if (xyzLastColumn <= 0 || xyzLastColumn <= xyzFirstColumn || xyzLastColumn > xyzColumnCount)
    xyzLastColumn = xyzColumnCount;
}

// Compares the start of the file with each kind and encoding pair, written with single spaces.
// Parse_XYZ_Header then splits the same bytes into words and picks the exact kind and encoding;
// here a plain yes or no is enough.
int TRwdxf::Is_It_XYZ(uint64_t handle) {
  TVexaBase& v = *vexa_;
  char h[24] = {};
  v.Io().MyFileRewind(handle, nullptr);
  // 22 bytes cover the shortest header that is compared; a shorter read cannot match. The buffer
  // starts zeroed, so bytes that were not read compare as the end of the text.
  if (v.Io().MyFileRead(handle, h, 24, nullptr) < 22) return 0;
  h[23] = 0;
  char want[32];
  for (const char* kind : xyz::kKindWords)
    for (const char* enc : xyz::kEncodingWords) {
      my_sprintf(want, sizeof want, "%s %s %s %s", xyz::kMagic, xyz::kVersion, kind, enc);
      // One-letter encoding words are compared over 22 characters, longer ones over 23, which is
      // all that h holds in front of its terminator.
      const size_t n = enc[1] ? 23 : 22;
      if (my_strnicmp(h, want, n) == 0) return 1;
    }
  return 0;
}

int TRwdxf::Is_It_GeoGratis_Canada(uint64_t handle) {
  TVexaBase& v = *vexa_;
  uint8_t h[64] = {};
  v.Io().MyFileRewind(handle, nullptr);
  const int64_t n = v.Io().MyFileRead(handle, h, sizeof h, nullptr);
  // The whole first line has to be "X,Y,Z", so "X,Y,Z,I" is not this kind. A file that starts with
  // an empty line gives a first line of length 0 and is not recognised.
  return n > 0 && Same(reinterpret_cast<char*>(h), First_Line(h, n), "X,Y,Z") ? 1 : 0;
}

// Headerless points: past comment lines ("#", "*") and one line of column
// names, the first line holds at least three numbers and nothing else.
int TRwdxf::Is_It_XYZ_Points(uint64_t handle) {
  TVexaBase& v = *vexa_;
  char head[4096];
  v.Io().MyFileRewind(handle, nullptr);
  const int64_t n = v.Io().MyFileRead(handle, head, sizeof head, nullptr);
  // One line with words in it may come before the numbers; a second one means the file is no point
  // list.
  bool namesSeen = false;
  for (const char* p = head; p < head + n;) {
    const char* e = Line_Stop(p, head + n);
    const std::string line(p, size_t(e - p));
    // Moved on before the line is judged, so the continue below cannot stay on the same line.
    p = Past_Line_End(e, head + n);
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#' || line[first] == '*') continue;
    int numbers = 0;
    bool words = false;
    for (size_t i = first; i < line.size();) {
      // strchr also finds the terminator of its string, so a zero byte in the file counts as a
      // separator here.
      if (std::strchr(" \t\r,;", line[i])) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < line.size() && !std::strchr(" \t\r,;", line[j])) ++j;
      const std::string token = line.substr(i, j - i);
      char* end = nullptr;
      std::strtod(token.c_str(), &end);
      // A token is a number when strtod consumes all of it: "1e5" counts, "12abc" stops at the "a"
      // and makes the line one with words.
      if (end != token.c_str() && *end == 0) ++numbers;
      else words = true;
      i = j;
    }
    // The first line made of numbers alone decides the answer: "1 2 3" and "1,2,3,40" are points,
    // "1 2" is not, and later lines are not looked at.
    if (!words) return numbers >= 3 ? 1 : 0;
    if (namesSeen) return 0;
    namesSeen = true;
  }
  // Reached when the first 4096 bytes hold nothing but blank lines, comment lines and at most one
  // line of names.
  return 0;
}

// The header words and the keyword lines or chunks; the body starts at *dataStart.
bool TRwdxf::Parse_XYZ_Header(const uint8_t* data, int64_t size, int64_t* dataStart) {
  // Works in two stages: the four header words choose kind and encoding, then a text file is
  // walked line by line to "Data" and a binary one chunk by chunk to the DATA tag. The return
  // value is false when the words do not fit or that marker never comes; *dataStart is written on
  // success alone.
  TVexaBase& v = *vexa_;
  // The header words lie in the first 24 bytes, and in a binary file the chunks begin right behind
  // them.
  if (size < 24) return false;
  char h[24];
  std::memcpy(h, data, 24);
  h[23] = 0;
  const char* words[4] = {};
  size_t lengths[4] = {};
  int count = 0;
  for (char* p = h; *p && count < 4;) {
    while (*p && std::strchr(", ;\r\n", *p)) ++p;
    if (!*p) break;
    words[count] = p;
    while (*p && !std::strchr(", ;\r\n", *p)) ++p;
    lengths[count] = size_t(p - words[count]);
    ++count;
  }
  // The words may be parted by runs of spaces, commas, semicolons or line ends. The line end is
  // among them so that the encoding word of a text header stops there and does not run into the
  // next line.
  if (count < 4 || !Same(words[0], lengths[0], xyz::kMagic) || !Same(words[1], lengths[1], xyz::kVersion)) return false;
  int kind = -1, encoding = -1;
  for (int k = 0; k < 3; ++k)
    if (Same(words[2], lengths[2], xyz::kKindWords[k])) kind = k;
  for (int k = 0; k < 5; ++k)
    if (Same(words[3], lengths[3], xyz::kEncodingWords[k])) encoding = k;
  if (kind < 0 || encoding < 0) return false;
  // Done after the words have been checked, so a header refused up to here leaves the stored
  // settings as they were.
  v.TerrainFormats().Reset_XYZ_Read_Settings();
  v.TerrainFormats().xyzDataKind = kind;
  // The index into kEncodingWords carries three facts: 0 is text, 1 and 2 are binary, 3 and 4
  // binary in Motorola byte order, and 2 and 4 hold 8-byte numbers. Index 4 thus sets all three
  // flags, index 1 just the first. Changing the order of that table changes what files mean.
  v.TerrainFormats().xyzBinary = encoding > 0;
  v.TerrainFormats().xyzMotorola = encoding >= 3;
  v.TerrainFormats().xyzDouble = encoding == 2 || encoding == 4;
  const bool mesh = kind == 0;

  if (!v.TerrainFormats().xyzBinary) {
    // Keyword lines after the header line, up to "Data".
    const char* p = reinterpret_cast<const char*>(data) + First_Line(data, size);
    const char* end = reinterpret_cast<const char*>(data) + size;
    auto next_line = [&] { p = Past_Line_End(Line_Stop(p, end), end); };
    next_line();
    while (p < end) {
      const char* line = p;
      const char* lineEnd = p;
      while (lineEnd < end && *lineEnd != '\n' && *lineEnd != '\r') ++lineEnd;
      const char* a = line;
      while (a < lineEnd && std::strchr(", ;", *a)) ++a;
      const char* b = a;
      while (b < lineEnd && !std::strchr(", ;", *b)) ++b;
      const size_t n = size_t(b - a);
      // Steps to the next line before the keyword is looked at: each continue below has then
      // already advanced, and at "Data" p stands on the first byte of the body.
      next_line();
      if (Same(a, n, "Data")) {
        *dataStart = p - reinterpret_cast<const char*>(data);
        return true;
      }
      // Point kinds need nothing but the "Data" line, so their other keywords are passed over. The
      // test for n == 0 comes before *a, because on an empty line a may stand at the end of the
      // buffer.
      if (!mesh || n == 0 || *a == '#') continue;
      // The value: the next token on the line.
      const char* c = b < lineEnd ? b + 1 : b;
      const char* va = c;
      while (va < lineEnd && std::strchr(", ;", *va)) ++va;
      const char* vb = va;
      while (vb < lineEnd && !std::strchr(", ;", *vb)) ++vb;
      const size_t vn = size_t(vb - va);
      // Reads digits inside va..vb, since the buffer has no terminator for a library call to stop
      // at. "-12x" gives -12; "3000000000" leaves the loop once past the limit and is cut to
      // 2147483647. It reads *va in any case, so callers check vn first.
      auto atoi_of = [&] {
        const char* q = va;
        if (q < vb && (*q == '+' || *q == '-')) ++q;
        int64_t value = 0;
        for (; q < vb && std::isdigit(uint8_t(*q)) && value < INT32_MAX; ++q) value = value * 10 + (*q - '0');
        value = std::min<int64_t>(value, INT32_MAX);
        return int(*va == '-' ? -value : value);
      };
      if (Same(a, n, "Rows")) {
        if (vn) v.TerrainFormats().xyzRowCount = atoi_of();
      } else if (Same(a, n, "Columns")) {
        if (vn) v.TerrainFormats().xyzColumnCount = atoi_of();
      } else if (Same(a, n, "Order")) {
        // Any other word leaves the order as the reset set it, by row.
        if (Same(va, vn, "By_Row")) v.TerrainFormats().xyzOrder = 0;
        if (Same(va, vn, "By_Column")) v.TerrainFormats().xyzOrder = 1;
      } else if (Same(a, n, "AxisSystem")) {
        for (int k = 0; k < 3; ++k)
          if (Same(va, vn, xyz::kAxisWords[k])) v.TerrainFormats().xyzInAxisSystem = k;
      } else if (Same(a, n, "Delimiters")) {
        // The second non-empty piece between double quotes of the rest of the line.
        const char* pieces[2] = {};
        // The search starts at c and not at va, because va has skipped the spaces, commas and
        // semicolons that can themselves be part of a piece.
        size_t pieceLengths[2] = {};
        int found = 0;
        for (const char* q = c; q <= lineEnd && found < 2;) {
          const char* s = q;
          while (q < lineEnd && *q != '"') ++q;
          if (q > s) pieces[found] = s, pieceLengths[found++] = size_t(q - s);
          ++q;
        }
        // With fewer than two pieces on the line the delimiters in force stay as they are.
        if (found == 2) {
          // Cut to 39 characters, which with the terminator written below makes 40.
          const size_t keep = std::min<size_t>(pieceLengths[1], 39);
          std::memcpy(v.xyzDelimiters, pieces[1], keep);
          v.xyzDelimiters[keep] = 0;
        }
      }
    }
    return false;  // no "Data" line
  }

  TByteReader in = xyz::Binary_Numbers(data, size, v.TerrainFormats().xyzMotorola != 0);
  in.Seek(24);
  // Each chunk is a 4-byte tag, a 4-byte length and the payload. Less than 8 bytes left cannot
  // hold another chunk head.
  while (in.Left() >= 8) {
    const uint32_t tag = in.U32(), length = in.U32();
    // The length of the DATA chunk is not used: Each_Xyz_Body_Value reads from here to the end of
    // the buffer.
    if (tag == xyz::kTagData) {
      *dataStart = int64_t(in.At());
      return true;
    }
    if (mesh && length == 4 && in.Left() >= 4) {
      // Peeked at without moving the reader, so that the one Skip below passes over the payload
      // whether or not its tag was known.
      const uint32_t value = in.U32_At(in.At());
      // The fields are signed ints, so a count above 2147483647 is cut to that;
      // Set_XYZ_Grid_Window then holds it against the size of the file.
      if (tag == xyz::kTagRows) v.TerrainFormats().xyzRowCount = int(std::min<uint32_t>(value, INT32_MAX));
      if (tag == xyz::kTagCols) v.TerrainFormats().xyzColumnCount = int(std::min<uint32_t>(value, INT32_MAX));
      if (tag == xyz::kTagOrder && (value == xyz::kByRow || value == xyz::kByColumn))
        v.TerrainFormats().xyzOrder = value == xyz::kByColumn;
      if (tag == xyz::kTagAxis)
        for (int k = 0; k < 3; ++k)
          if (value == xyz::kAxisValues[k]) v.TerrainFormats().xyzInAxisSystem = k;
    }
    // Payloads are padded to an even length: one of 5 bytes takes 6. The sum is made in 64 bits,
    // where a length of 0xFFFFFFFF plus its pad byte does not wrap to 0.
    in.Skip(uint64_t(length) + (length & 1));
  }
  return false;  // chunks end without DATA
}

namespace {
// The body's values in order, from dataStart; stops early on Esc.
template <class Take>
void Each_Xyz_Body_Value(TVexaBase& v, bool binary, const uint8_t* data, int64_t size, int64_t dataStart, Take&& take) {
  int64_t n = 0;
  if (binary) {
    const bool wide = v.TerrainFormats().xyzDouble != 0;
    TByteReader in = xyz::Binary_Numbers(data, size, v.TerrainFormats().xyzMotorola != 0);
    in.Seek(uint64_t(std::max<int64_t>(dataStart, 0)));
    // An incomplete number at the end of the file is left unread.
    while (in.Left() >= (wide ? 8u : 4u)) {
      const int64_t at = int64_t(in.At());
      take(xyz::Binary_Value(in, wide));
      // Looks for Esc every 300000 values, which is 100000 points of three. The comma operator
      // makes errorCount be read after the call that may raise it, and the positions are passed in
      // kilobytes to keep them small enough for an int.
      if (++n % (3 * 100000) == 0 && (v.Display_Msg_PercentRead_CheckAbort(int(at / 1024), int(size / 1024)), v.errorCount)) return;
    }
    return;
  }
  const xyz::Separators sep(v.xyzDelimiters);
  xyz::Tokens t{reinterpret_cast<const char*>(data + dataStart), reinterpret_cast<const char*>(data + size), sep};
  const char *a, *b;
  const char* base = reinterpret_cast<const char*>(data);
  while (t.Next(&a, &b)) {
    take(xyz::Token_Value(a, b));
    if (++n % (3 * 100000) == 0 && (v.Display_Msg_PercentRead_CheckAbort(int((a - base) / 1024), int(size / 1024)), v.errorCount)) return;
  }
}

// The grid being read is let go, whatever the read's outcome.
void Let_Go_Xyz_Grid(TRwdxf& d) {
  // clear alone would keep the memory, which for a large grid is considerable. The reading mode
  // goes back to 0 with it, so the mode does not outlive the grid it describes.
  d.xyzGrid.clear();
  d.xyzGrid.shrink_to_fit();
  d.xyzMeshReading = 0;
}
}  // namespace

// Handles three kinds of file: GeoGratis by its column line, headed files by Parse_XYZ_Header, and
// the rest by the dialog. Where nothing sets *dataStart the caller's 0 stands and the body is the
// whole file. Every false return has already told the user why.
bool TRwdxf::Find_XYZ_Data_Start(int kind, uint64_t handle, int64_t* dataStart) {
  TVexaBase& v = *vexa_;
  const uint8_t* data = inBuffer.base;
  const int64_t size = inBuffer.size;
  if (kind == kKindGeoGratis) {
    // Past the first non-empty line when it is "X,Y,Z".
    int64_t at = 0;
    while (at < size && (data[at] == '\r' || data[at] == '\n')) ++at;
    // Measured from the first byte that is no line end, so empty lines in front of the column
    // names do no harm here.
    const size_t n = First_Line(data + at, size - at);
    if (Same(reinterpret_cast<const char*>(data + at), n, "X,Y,Z")) {
      *dataStart = at + int64_t(n);
      while (*dataStart < size && (data[*dataStart] == '\r' || data[*dataStart] == '\n')) ++*dataStart;
    }
  } else if (Is_It_XYZ(handle)) {
    if (!Parse_XYZ_Header(data, size, dataStart)) {
      Refuse_Xyz(v, "The XYZ header is not valid (a header word, the \"Data\" line or the DATA chunk is missing).");
      return false;
    }
    // Kind 0 is the grid, the one kind whose points are placed by row and column; scans do without
    // the counts.
    if (v.TerrainFormats().xyzDataKind == 0 &&
        (v.TerrainFormats().xyzRowCount < 1 || v.TerrainFormats().xyzColumnCount < 1)) {
      Refuse_Xyz(v, "The XYZ header gives no rows or columns.");
      return false;
    }
  } else {
    // A quiet or unattended run has nobody to answer the dialog and reads with the stored
    // settings.
    const bool quiet = v.quietMode || v.unattendedRun;
    if (!quiet && !v.Dialogs().Do_XyzDlg()) {
      Refuse_Xyz(v, "Reading was cancelled.");
      return false;
    }
    if (!quiet) v.Dialogs().aka_UpdateWindow();
  }
  return true;
}

// Fills window with the first row, end row, first column and end column, counted from 0 with the
// ends excluded, and sets the used row and column counts that size the grid. It runs before
// Read_XYZ_Grid_Values, which allocates by those counts without checking them again.
bool TRwdxf::Set_XYZ_Grid_Window(int64_t dataStart, int64_t window[4]) {
  TVexaBase& v = *vexa_;
  if (v.TerrainFormats().xyzRowCount < 1 || v.TerrainFormats().xyzColumnCount < 1) {
    Refuse_Xyz(v, "The grid needs its rows and columns set.");
    return false;
  }
  // Settings count from 1 with the last one included, the window from 0 with the end excluded:
  // rows 11 to 20 become r0 = 10 and r1 = 20, ten rows.
  int64_t r0 = 0, r1 = v.TerrainFormats().xyzRowCount, c0 = 0, c1 = v.TerrainFormats().xyzColumnCount;
  if (v.TerrainFormats().xyzReadClip) {
    // A window past the grid keeps only what lies inside it.
    r0 = int64_t(v.TerrainFormats().xyzFirstRow) - 1,
    r1 = std::min<int64_t>(v.TerrainFormats().xyzLastRow, v.TerrainFormats().xyzRowCount);
    c0 = int64_t(v.TerrainFormats().xyzFirstColumn) - 1,
    c1 = std::min<int64_t>(v.TerrainFormats().xyzLastColumn, v.TerrainFormats().xyzColumnCount);
    // An unset first row or column of 0 gives -1 above and is brought back to the edge.
    r0 = std::max<int64_t>(r0, 0), c0 = std::max<int64_t>(c0, 0);
  }
  if (r1 - r0 < 1 || c1 - c0 < 1) {
    Refuse_Xyz(v, "The clip window keeps no point of the grid.");
    return false;
  }
  v.TerrainFormats().xyzUsedRows = int(r1 - r0);
  v.TerrainFormats().xyzUsedColumns = int(c1 - c0);
  // Every grid point needs at least one byte per value (a digit and a separator in text).
  const int64_t width = xyzRead_.binary ? (v.TerrainFormats().xyzDouble ? 8 : 4) : 2;
  // The full grid is tested even when a clip keeps a small part, since the values outside it must
  // be read past too. This also keeps a header with absurd counts from causing a huge allocation.
  const int64_t points = int64_t(v.TerrainFormats().xyzRowCount) * v.TerrainFormats().xyzColumnCount;
  // The + 1 allows for the last text value having no separator: a 2 x 2 grid of one-digit values
  // takes 23 bytes, and 24 / 6 is 4 points. Dividing the size rather than multiplying the points
  // avoids overflow, as two counts near the int limit already give about 2 to the power 62.
  if (points > (inBuffer.size - dataStart + 1) / (3 * width)) {
    Refuse_Xyz(v, "Rows x columns is larger than the data the file holds.");
    return false;
  }
  window[0] = r0, window[1] = r1, window[2] = c0, window[3] = c1;
  return true;
}

void TRwdxf::Read_XYZ_Grid_Values(int64_t dataStart, const int64_t window[4]) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  const int64_t r0 = window[0], r1 = window[1], c0 = window[2], c1 = window[3];
  // Filled with zeros, which is what the points keep when the file ends early.
  xyzGrid.assign(size_t(v.TerrainFormats().xyzUsedRows) * size_t(v.TerrainFormats().xyzUsedColumns) * 3, 0.0);
  // k is the part of the point (x, y, z), r and j its row and column in the full grid. They
  // advance for values outside the window as well, or the ones behind would land in the wrong
  // cell.
  int64_t k = 0, r = 0, j = 0;
  const int64_t rows = v.TerrainFormats().xyzRowCount, cols = v.TerrainFormats().xyzColumnCount,
                usedCols = v.TerrainFormats().xyzUsedColumns;
  Each_Xyz_Body_Value(v, xyzRead_.binary != 0, inBuffer.base, inBuffer.size, dataStart, [&](double value) {
    // Storage is by row whatever the file's order. With a window from row 1 and column 0, three
    // columns wide, the z of row 2, column 1 goes to ((2 - 1) * 3 + 1) * 3 + 2 = 14. Values beyond
    // the last grid point fall outside the window and are dropped.
    if (r >= r0 && r < r1 && j >= c0 && j < c1) xyzGrid[size_t(((r - r0) * usedCols + (j - c0)) * 3 + k)] = value;
    if (++k < 3) return;
    k = 0;
    ++m->readPointCount;
    // By column the row runs fastest, otherwise the column does.
    if (v.TerrainFormats().xyzOrder == 1) {
      if (++r >= rows) r = 0, ++j;
    } else if (++j >= cols) {
      j = 0, ++r;
    }
  });
}

// Turns the flat values into scan points, has them meshed and then finishes the mesh. It empties
// the caller's vector on the way.
void TRwdxf::Mesh_XYZ_Scan(std::vector<double>& values) {
  TVexaBase& v = *vexa_;
  const int perPoint = xyzRead_.dataKind == 2 ? 4 : 3;
  // Whole points only: 10 values at three a point give 3 points and the last value is dropped.
  const size_t count = values.size() / size_t(perPoint);
  if (count > size_t(INT32_MAX)) {
    Let_Go_Xyz_Grid(*this);
    return Refuse_Xyz(v, "The file holds more points than one object can.");
  }
  xyzScan.assign(count, tag_SCAN_POINT{});
  for (size_t i = 0; i < count; ++i) {
    tag_SCAN_POINT& p = xyzScan[i];
    p.x = values[i * perPoint];
    p.y = values[i * perPoint + 1];
    p.z = values[i * perPoint + 2];
    if (perPoint == 4) p.lowerZ = values[i * perPoint + 3];
  }
  // Swapping with an empty vector frees the memory at once, before the meshing needs its own.
  std::vector<double>().swap(values);
  tag_DXF_DATA* made = nullptr;
  if (count) {
    Convert_PointCloud_To_3D();
    made = scanChunk_;
  } else {
    Refuse_Xyz(v, "The file holds no points.");
  }
  if (!v.errorCount && made && made->vertexCount && made->faceCount) {
    // The order matters: holes are made before the extrusion builds on the mesh, and the z scale
    // comes last, over all vertices the chunk has by then. Holes and no-data removal do not meet,
    // as Read_XYZ switches useNoData off for kind 2.
    if (xyzRead_.dataKind == 2) Create_DoubleZ_Holes();
    if (xyzRead_.useNoData) Fix_NoData_Triangles();
    if (xyzRead_.dataKind == 2 && !v.errorCount) v.Meshops().Do_Extrude_Mesh(made, 1, 1.0, 0, 1, Status_Line(v));
    // A scale of practically 0 would flatten the mesh and is ignored; 1 changes nothing and is not
    // recorded as used. The factor is the live setting, as xyzRead_ holds just the switch.
    if (xyzRead_.scaleZ && std::fabs(v.xyzZScale) > 1e-14 && !v.errorCount && v.xyzZScale != 1) {
      v.Io().readOptionsUsed.zScale = v.xyzZScale;
      for (int i = 0; i < made->vertexCount; ++i)
        if (tag_FVECTOR* p = Get_Vertex(made->vertexs, i)) p->z *= v.xyzZScale;
    }
  }
  xyzScan.clear();
  xyzScan.shrink_to_fit();
  Let_Go_Xyz_Grid(*this);
  v.SetStatusbarText(".");
}

TRwdxf::tag_XYZ_READ_OPTIONS TRwdxf::Xyz_Settings() const {
  const TVexaBase& v = *vexa_;
  const TTerrainFormatsPart& s = v.TerrainFormats();
  // Filled by position, so the order here must follow the order in which tag_XYZ_READ_OPTIONS
  // declares its fields.
  return {s.xyzDataKind, s.xyzInAxisSystem, s.xyzBinary,   s.xyzExtraParams,       s.xyzScaleZ,
          s.xyzSaveAsDxf, s.xyzUseNoData,   s.xyzNoDataReplaceMode, v.xyzNoData};
}

void TRwdxf::Read_XYZ_File(const char* path) { Read_XYZ(path, nullptr); }
// fixed replaces the fields of tag_XYZ_READ_OPTIONS alone. Rows, columns, order, clip window,
// delimiters, byte order and number width are still taken from the stored settings.
void TRwdxf::Read_XYZ_File(const char* path, const tag_XYZ_READ_OPTIONS& fixed) { Read_XYZ(path, &fixed); }

void TRwdxf::Read_XYZ(const char* path, const tag_XYZ_READ_OPTIONS* fixed) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!path || !*path || !m) return;
  // Header values given for this file's DXF polyline mesh never outlast the read.
  struct TClearHeader {
    // Declared ahead of the read scope, so it is destroyed after it, on every return from here on.
    TRwdxf* dxf;
    ~TClearHeader() { dxf->Clear_DXF_Header_Table(); }
  } clearHeader{this};
  TReadScope file(v, path, &inBuffer);
  if (!file.Enter(kKindXyz)) return;
  const int kind = v.importFileKind;
  if (kind != kKindXyz && kind != kKindGeoGratis) return Refuse_Xyz(v, "This is not an XYZ file.");
  int64_t dataStart = 0;
  // The header check reads through the file handle, so this has to come before file.Close.
  if (!Find_XYZ_Data_Start(kind, file.Handle(), &dataStart)) return;
  v.Io().Begin_Building();
  // Taken once a header or the dialog has set the stored ones.
  xyzRead_ = fixed ? *fixed : Xyz_Settings();

  m->readPointCount = 0;
  const bool mesh = xyzRead_.dataKind == 0;
  int64_t window[4] = {};
  if (mesh) {
    if (!Set_XYZ_Grid_Window(dataStart, window)) return;
    xyzMeshReading = 2;
  } else {
    // Scan points keep the file's axes, and a double-Z point has no use for the no-data value. The
    // stored settings are brought in line below, except when the caller gave fixed options, which
    // must not leak into them.
    xyzRead_.inAxisSystem = 0;
    if (xyzRead_.dataKind == 2) xyzRead_.useNoData = 0;
    if (!fixed) {
      v.TerrainFormats().xyzInAxisSystem = xyzRead_.inAxisSystem;
      v.TerrainFormats().xyzUseNoData = xyzRead_.useNoData;
    }
  }
  v.SetStatusbarText(kind == kKindGeoGratis ? "Reading GeoGratis Canada CSV File" : "Reading XYZ File");

  std::vector<double> values;
  // Text points are read one a line unless the values run on as a stream:
  // lines of x y z r g b, as this program writes coloured points, or of
  // x y z and an intensity would otherwise run into each other.
  const int perPoint = xyzRead_.dataKind == 2 ? 4 : 3;
  const char* text = reinterpret_cast<const char*>(inBuffer.base);
  const char* textEnd = text + inBuffer.size;
  const xyz::Separators sep(v.xyzDelimiters);
  xyz::Line_Counts lines;
  // An empty body is kept out of the line counting and goes to the plain walk, which finds no
  // values.
  const bool textPoints = !mesh && !xyzRead_.binary && inBuffer.size > dataStart;
  if (textPoints) lines = xyz::Count_Line_Values(text, text + dataStart, textEnd, sep, false, perPoint);
  const bool byLine = textPoints && !lines.Streams(perPoint);
  // Minus zero compares equal to 0 and is stored as plain 0.0.
  auto keep = [&](double value) { values.push_back(value == 0 ? 0.0 : value); };
  if (mesh) {
    Read_XYZ_Grid_Values(dataStart, window);
  } else if (byLine) {
    int64_t n = 0;
    xyz::Each_Line_Point(text + dataStart, textEnd, sep, false, perPoint, [&](const char* a, const char* b) {
      keep(xyz::Token_Value(a, b));
      // Returning false ends the walk, which is how Esc stops it.
      if (++n % (3 * 100000)) return true;
      v.Display_Msg_PercentRead_CheckAbort(int((a - text) / 1024), int(inBuffer.size / 1024));
      return v.errorCount == 0;
    });
  } else {
    Each_Xyz_Body_Value(v, xyzRead_.binary != 0, inBuffer.base, inBuffer.size, dataStart, keep);
  }
  if (byLine && !v.errorCount) {
    // Six values on every line are most likely coloured points, so the message explains them
    // instead of giving bare counts.
    const std::string said = perPoint == 3 && lines.least == 6 && lines.most == 6
                                 ? "Each line holds six values: its first three are read as a point, the other three "
                                   "(a colour) are left out of the mesh."
                                 : xyz::Line_Counts_Said(lines, perPoint);
    if (!said.empty()) v.aka_MessageBox(said.c_str(), kXyzTitle, MB_ICONINFORMATION);
  }
  file.Close();
  // Leaves before anything is meshed or written; the values already collected go with the local
  // vector.
  if (v.errorCount) return Let_Go_Xyz_Grid(*this);  // Esc: nothing is kept

  if (mesh) {
    if (xyzRead_.inAxisSystem)
      for (size_t i = 0; i + 2 < xyzGrid.size(); i += 3)
        xyz::From_File_Axes(xyzRead_.inAxisSystem, &xyzGrid[i + 1], &xyzGrid[i + 2]);
    // Quiet runs choose no file for it, so they write none.
    if (xyzRead_.saveAsDxf && !(v.quietMode || v.unattendedRun)) Save_XYZ_Grid_As_DXF();
    Convert_XYZ_To_3D();
    // Let go after both the side file and the mesh are done.
    return Let_Go_Xyz_Grid(*this);
  }
  Mesh_XYZ_Scan(values);
}

void TRwdxf::Save_XYZ_Grid_As_DXF() {
  // Read_XYZ gets here with errorCount at 0, so clearing it below hides no earlier error.
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  // In this mode the save dispatch writes DXF, and the DXF writer the held grid.
  {
    TKeepValues kept;
    kept.Set(m->dxfToDxfMode, kXyzPoints);
    v.Io().Do_Save_Other_Files();
  }
  // A side file that could not be written has said so; the grid is still read.
  v.errorCount = 0;
  // Cleared along with errorCount, so that a side file broken off by the user does not stop the
  // meshing that follows.
  v.viewAbort = 0;
}
