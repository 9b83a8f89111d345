// Readers of the binary elevation tiles: GTOPO30 and SRTM30 (16-bit rows
// from the north, big-endian unless the header beside them says otherwise,
// a clip window), SRTM-1 and SRTM-3 height tiles (a square grid sized by
// the file, a cut tile read as far as it goes) and MICRODEM grids (a text
// prologue that points at a binary header and at columns of samples from
// the south).
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "formats/terrain/rwdem.h"
#include "formats/kit/terrain_read.h"
#include "io/byte_reader.h"
#include "io/filescope.h"
#include "io/iotypes.h"
#include "io/io_part.h"
#include "io/line_ends.h"
#include "io/read_budget.h"
#include "model/mystring.h"

namespace {
void* Progress_Handle(uint64_t stream) { return reinterpret_cast<void*>(uintptr_t(stream)); }

using terrain::Correct_Clip;

// Reads up to n big- or little-endian 16-bit samples from the stream into out;
// the count read.
int64_t Read_Samples(TVexaBase& v, uint64_t stream, tag_INMEM_BUFFER* buf, std::vector<uint8_t>& bytes, int64_t n) {
  bytes.resize(size_t(n) * 2);
  const int64_t got = v.Io().MyFileRead(stream, bytes.data(), n * 2, buf);
  return got > 0 ? got / 2 : 0;
}
}  // namespace

// ---- GTOPO30 and SRTM30 ----

namespace {
bool Names_A_Grid(const TGridHeader& h) { return h.found && h.sizeGiven; }
}  // namespace

const char* TRwdem::Gtopo30_Header_Fault(int64_t fileSize) const {
  const TGridHeader& h = gridHeader;
  if (h.tooLarge) return "The .hdr file beside it is larger than 16 MB, more than any header of a grid.";
  if (!Names_A_Grid(h)) return nullptr;
  if (const char* size = h.Size_Fault(fileSize)) return size;
  if (!h.usable || h.bits != 16 || h.skip != 0 || my_stricmp(h.pixelType.c_str(), "UNSIGNEDINT") == 0)
    return "The .hdr file beside it describes samples other than one band of 16-bit signed whole numbers from "
           "the first byte; Binary To DEM reads such files.";
  if (!h.Fits(fileSize)) return "The file holds fewer samples than the NROWS x NCOLS of the .hdr file beside it.";
  return nullptr;
}

void TRwdem::Derive_Gtopo30_Settings(int64_t fileSize) {
  struct Known {
    int64_t bytes;
    int columns, rows;
  };
  // A header that names 16-bit samples gives the size and the byte order.
  const TGridHeader& h = gridHeader;
  gtopoIntel = 0;
  if (Names_A_Grid(h) && !Gtopo30_Header_Fault(fileSize)) {
    gtopoColumns = int(h.columns), gtopoRows = int(h.rows);
    gtopoIntel = h.byteOrder == 'I' ? 1 : 0;
    return;
  }
  static const Known kTiles[] = {{57600000, 4800, 6000}, {51840000, 3600, 7200}, {58320000, 5400, 5400}};
  const int square = int(std::min<int64_t>(int64_t(std::sqrt(double(fileSize / 2))), INT32_MAX));
  gtopoColumns = gtopoRows = square;
  for (const Known& k : kTiles)
    if (fileSize == k.bytes) gtopoColumns = k.columns, gtopoRows = k.rows;
}

void TRwdem::Read_USGS_GTOPO30_File(const char* path) {
  TVexaBase& v = *vexa_;
  tag_SANM_DATA* g = v.currentModel ? v.currentModel->currentGrid : nullptr;
  if (!path || !g) return;
  constexpr const char* kTitle = "GTOPO30 / SRTM30 DEM";
  TReadScope file(v, path, &inBuf_);
  if (!file.Enter(kKindGtopo30)) return;
  const uint64_t stream = file.Handle();
  if (std::strcmp(lastGtopoPath_, path) != 0) {
    gtopoClipFromRow = gtopoClipToRow = gtopoClipFromColumn = gtopoClipToColumn = 0;
    my_strncpy(lastGtopoPath_, sizeof lastGtopoPath_, path, sizeof lastGtopoPath_ - 1);
  }
  // The dialog sizes the grid from the header or the file when it opens; a
  // quiet run's implied OK corrects the window as OK would.
  gridHeader = Read_Grid_Header(path);
  if (const char* fault = Gtopo30_Header_Fault(v.inputFileSize)) {
    terrain::Refuse_Read(v, fault, kTitle);
    return;
  }
  Derive_Gtopo30_Settings(v.inputFileSize);
  if (v.quietMode || v.unattendedRun) {
    Correct_Clip(&gtopoClipFromRow, &gtopoClipToRow, gtopoRows);
    Correct_Clip(&gtopoClipFromColumn, &gtopoClipToColumn, gtopoColumns);
  }
  if (!Reader_Dialog(&TDialogsPart::Do_Gtopo30Dlg)) return;
  g = v.currentModel->currentGrid;  // the work area's grid once the answer cleared it
  v.Display_InMsg1("Reading GTOPO30/SRTM30 File");
  v.currentModel->readPointCount = 0;
  const int64_t r0 = int64_t(gtopoClipFromRow) - 1, r1 = gtopoClipToRow;
  const int64_t c0 = int64_t(gtopoClipFromColumn) - 1, c1 = gtopoClipToColumn;
  if (gtopoColumns <= 0 || gtopoRows <= 0 || r0 < 0 || c0 < 0 || r1 <= r0 || c1 <= c0 || r1 > gtopoRows ||
      c1 > gtopoColumns) {
    terrain::Refuse_Read(v, "The window to read does not lie inside the file's grid.", kTitle);
    return;
  }
  // The grid is weighed before the file is held, and the file is held only
  // when it fits beside the grid: a window of a tile too large to hold is
  // read from the file row by row.
  if (!Setup_Grid(c1 - c0, r1 - r0, 900.0, 900.0)) return;
  g->holeFill = kHoleFillZero;
  if (gtopoReadBuffer && Read_Budget().Fits(v.inputFileSize)) file.Load();
  const int64_t S = g->side, C = c1 - c0;
  const int64_t every = std::max<int64_t>(1, g->rows / 20);
  std::vector<uint8_t> bytes;
  for (int64_t l = r0; l < r1 && v.errorCount == 0; ++l) {
    v.Io().MyFileSeek(stream, (l * gtopoColumns + c0) * 2, 0, &inBuf_);
    const int64_t got = Read_Samples(v, stream, &inBuf_, bytes, C);
    float* row = g->heights + (r1 - 1 - l) * S;
    TByteReader in(bytes, gtopoIntel ? TByteReader::kLittleEndian : TByteReader::kBigEndian);
    for (int64_t c = 0; c < got; ++c) {
      const int16_t s = in.I16();
      row[c] = s == -9999 ? 0.0f : float(s);
      // The sea: height 0 for the mesh and the view, a hole for grid files.
      if (s == -9999)
        if (float* holes = NoData_Cells()) {
          holes[row - g->heights + c] = 1;
          ++g->noDataCount;
        }
    }
    v.currentModel->readPointCount += int(got);
    const int64_t done = l - r0 + 1;
    if (done >= 20 && (done - 20) % every == 0) v.DisplayPercentRead_CheckAbort(Progress_Handle(stream), &inBuf_);
  }
  v.DisplayPercentRead_CheckAbort(Progress_Handle(stream), &inBuf_);
  file.Close();
  if (v.errorCount) {
    Free_SANM_Data(g);
    return;
  }
  // The header's place of the upper-left sample, moved to the window's
  // lower-left one; the spacing of 900 m stands for the header's XDIM.
  const TGridHeader& h = gridHeader;
  const bool named = Names_A_Grid(h);
  const bool spaced = h.hasPlace && Spacing_Spans(h.xdim, h.columns) && Spacing_Spans(h.ydim, h.rows);
  if (spaced && h.columns == gtopoColumns && h.rows == gtopoRows)
    Set_Grid_Place(1, h.ulx + double(c0) * h.xdim, h.uly - double(r1 - 1) * h.ydim, h.xdim / g->xSpacing);
  Finish_Grid(false, 0);
  if (!g->heights || v.errorCount) return;
  std::string said;
  // Without a header a quiet run took the size of a known tile, or a square.
  if (!named && (v.quietMode || v.unattendedRun) && gtopoColumns == gtopoRows)
    said += Shape_Line(TShapeFrom::kSquareRoot, gtopoColumns, gtopoRows, v.inputFileSize / 2, 0);
  if (named)
    said += Left_Over_Line(v.inputFileSize / 2 - h.rows * h.columns, "sample",
                           "the NROWS x NCOLS of the .hdr file beside it (" + std::to_string(h.rows) + " x " +
                               std::to_string(h.columns) + ")");
  if (h.placeGiven && (h.xdimGiven || h.ydimGiven) && !spaced) {
    char line[300];
    my_sprintf(line, sizeof line,
               "\nThe XDIM %.10g and YDIM %.10g of the .hdr file beside it are no spacing of its samples: the place "
               "it gives was not used.",
               h.xdim, h.ydim);
    said += line;
  }
  if (const std::string sea = Holes_Line(true); !sea.empty()) said += "\n" + sea;
  Say_Read_Changes(said, kTitle);
}

// ---- SRTM-1 and SRTM-3 ----

namespace {
// The whole degrees of latitude and longitude that a tile's name gives for
// its south-west sample ("N37W120.hgt", "s05e012.SRTMGL1.hgt"); false for a
// name of any other form.
bool Tile_Corner_From_Name(const char* path, int* lat, int* lon) {
  const char* name = std::strrchr(path, '/');
  name = name ? name + 1 : path;
  auto digits = [&](int from, int n) {
    int value = 0;
    for (int i = from; i < from + n; ++i) {
      if (name[i] < '0' || name[i] > '9') return -1;
      value = value * 10 + (name[i] - '0');
    }
    return value;
  };
  const char ns = char(std::toupper(uint8_t(name[0])));
  if ((ns != 'N' && ns != 'S') || std::strlen(name) < 7) return false;
  const char ew = char(std::toupper(uint8_t(name[3])));
  const int a = digits(1, 2), b = digits(4, 3);
  if ((ew != 'E' && ew != 'W') || a < 0 || a > 90 || b < 0 || b > 180) return false;
  *lat = ns == 'S' ? -a : a;
  *lon = ew == 'W' ? -b : b;
  return true;
}

// What a tile file of `size` bytes holds: a square of `side` (the file its
// only measure), or a tile of 1201 or 3601 a side that was cut (`rows` whole
// rows from the north, `shortBy` bytes missing) or runs on past its end
// (`extra` bytes). No fault when it can be read.
struct Tile_Shape {
  int64_t side = 0, rows = 0, shortBy = 0, extra = 0;
  std::string fault;
};
Tile_Shape Srtm_Tile_Shape(int64_t size) {
  Tile_Shape t;
  const int64_t n = int64_t(std::sqrt(double(size / 2)));
  for (int64_t k = std::max<int64_t>(0, n - 1); k <= n + 1; ++k)
    if (k >= 2 && 2 * k * k == size) t.side = t.rows = k;
  if (t.side) return t;
  // Less than a row past a tile is something after it; more is a cut tile of the next size.
  for (const int64_t side : {int64_t(1201), int64_t(3601)}) {
    const int64_t whole = 2 * side * side;
    if (size < whole) {
      t.side = side, t.rows = size / (2 * side), t.shortBy = whole - size;
      if (t.rows < 1) t.fault = "The file holds " + std::to_string(size) + " bytes: not one row of an SRTM tile.";
      return t;
    }
    if (size < whole + 2 * side) {
      t.side = t.rows = side, t.extra = size - whole;
      return t;
    }
  }
  t.fault = "The file holds " + std::to_string(size) +
            " bytes: an SRTM tile holds 2 bytes for each of its 1201 x 1201 or 3601 x 3601 samples (2884802 or "
            "25934402 bytes).";
  return t;
}
}  // namespace

void TRwdem::Read_USGS_SRTM_1_3_File(const char* path) {
  TVexaBase& v = *vexa_;
  tag_SANM_DATA* g = v.currentModel ? v.currentModel->currentGrid : nullptr;
  if (!path || !g) return;
  TReadScope file(v, path, &inBuf_);
  if (!file.Enter(kKindSrtm)) return;
  const uint64_t stream = file.Handle();
  // The file is the tile's only measure: n x n samples, or a tile of a
  // standard size that was cut or runs on.
  const Tile_Shape shape = Srtm_Tile_Shape(v.inputFileSize);
  if (!shape.fault.empty()) {
    terrain::Refuse_Read(v, shape.fault.c_str(), "SRTM-1 / SRTM-3");
    return;
  }
  const int64_t n = shape.side, rows = shape.rows;
  // Sized before the file is loaded, so a tile too large for memory is
  // refused without holding the file as well.
  if (!Setup_Grid(n, rows, n == 1201 ? 90.0 : 30.0, n == 1201 ? 90.0 : 30.0)) return;
  if (!file.Load()) {
    terrain::Refuse_Read(v, "The file could not be held in memory.", "SRTM-1 / SRTM-3");
    Free_SANM_Data(g);
    return;
  }
  v.Display_InMsg1("Reading SRTM-1/SRTM-3 File");
  v.currentModel->readPointCount = 0;
  const int64_t S = g->side;
  std::vector<uint8_t> bytes;
  for (int64_t l = 0; l < rows && v.errorCount == 0; ++l) {
    const int64_t got = Read_Samples(v, stream, &inBuf_, bytes, n);
    float* row = g->heights + (rows - 1 - l) * S;
    TByteReader in(bytes, TByteReader::kBigEndian);
    for (int64_t c = 0; c < got; ++c) row[c] = float(in.I16());
    v.currentModel->readPointCount += int(got);
    if (got < n) break;
  }
  v.DisplayPercentRead_CheckAbort(Progress_Handle(stream), &inBuf_);
  file.Close();
  if (v.errorCount) {
    Free_SANM_Data(g);
    return;
  }
  // A tile spans one degree from the whole degrees of its name, its edge
  // samples on both lines; a cut tile holds its northern rows.
  int lat = 0, lon = 0;
  if (Tile_Corner_From_Name(path, &lat, &lon))
    Set_Grid_Place(1, lon, lat + double(n - rows) / double(n - 1), 1.0 / double(n - 1) / g->xSpacing);
  Finish_Grid(true, -32768.0f);
  if (v.errorCount || !g->heights) return;
  const std::string tile = std::to_string(n) + " x " + std::to_string(n) + " tile";
  auto bytesText = [](int64_t k) { return std::to_string(k) + (k == 1 ? " byte" : " bytes"); };
  std::string text;
  if (shape.shortBy)
    text += "\nThe file ends inside row " + std::to_string(rows + 1) + " of its " + tile + ", " +
            bytesText(shape.shortBy) + " short: the " + std::to_string(rows) +
            " whole rows from the north were read; the rows after them are not there.";
  else if (shape.extra)
    text += "\nThe file holds " + bytesText(shape.extra) + " past the end of its " + tile +
            "; they were left out.";
  else if (n != 1201 && n != 3601)  // a tile cut at such a size reads sheared
    text += "\nThe file holds " + bytesText(v.inputFileSize) + ": " + std::to_string(n) + " x " + std::to_string(n) +
            " samples, which is no SRTM tile's size (1201 x 1201 or 3601 x 3601). It was read as a square of " +
            std::to_string(n) + " x " + std::to_string(n) + " samples " + std::to_string(int(g->xSpacing)) + " m apart.";
  if (const std::string holes = Holes_Line(false); !holes.empty()) text += "\n" + holes;
  Say_Read_Changes(text, "SRTM-1 / SRTM-3");
}

// ---- MICRODEM ----

namespace {
bool Is_Blank_Line(const char* a, const char* b) {
  for (; a < b; ++a)
    if (*a != ' ' && *a != '\t' && *a != '\r') return false;
  return true;
}
bool Starts_With(const char* a, const char* b, const char* word) {
  const size_t n = std::strlen(word);
  return size_t(b - a) >= n && my_strnicmp(a, word, n) == 0;
}
bool Ends_With(const char* a, const char* b, const char* word) {
  while (b > a && (b[-1] == '\r' || b[-1] == ' ' || b[-1] == '\t')) --b;
  const size_t n = std::strlen(word);
  return size_t(b - a) >= n && my_strnicmp(b - n, word, n) == 0;
}
// The answer of the content test for the text that starts a file.
int Microdem_Answer(const char* p, const char* end) {
  while (p < end) {
    const char* e = Line_Stop(p, end);
    if (!Is_Blank_Line(p, e)) {
      if (Starts_With(p, e, "*MICRODEM DEM")) return 1;
      return Starts_With(p, e, "*MICRODEM") ? 2 : 0;
    }
    p = Past_Line_End(e, end);
  }
  return 0;
}
// Prologue lines are short; an offset line beyond this is no MICRODEM file.
constexpr int64_t kPrologueLimit = 65536;
}  // namespace

int TRwdem::Is_It_MICRODEM(uint64_t handle) {
  TVexaBase& v = *vexa_;
  v.Io().identifyingFile = 1;
  char head[4096];
  v.Io().MyFileRewind(handle, nullptr);
  const int64_t n = v.Io().MyFileRead(handle, head, sizeof head, nullptr);
  v.Io().identifyingFile = 0;
  return n > 0 ? Microdem_Answer(head, head + n) : 0;
}

void TRwdem::Derive_Microdem_Settings() {
  // The dialog's opening rule, then the correction its OK makes.
  auto fit = [](int* from, int* to, int total) {
    if (*to > total) *to = total;
    if (*from > *to) *from = 1;
    if (*from < 1) *from = 1;
    if (*to <= *from) *to = total;
    Correct_Clip(from, to, total);
  };
  fit(&microdemClipFromRow, &microdemClipToRow, microdemRows);
  fit(&microdemClipFromColumn, &microdemClipToColumn, microdemColumns);
}

void TRwdem::Read_MICRODEM_File(const char* path) {
  TVexaBase& v = *vexa_;
  tag_SANM_DATA* g = v.currentModel ? v.currentModel->currentGrid : nullptr;
  if (!path || !g) return;
  constexpr const char* kTitle = "Read MicroDem File";
  TReadScope file(v, path, &inBuf_);
  if (!file.Enter(kKindMicroDem)) return;
  const uint64_t stream = file.Handle();
  const int answer = Is_It_MICRODEM(stream);
  if (answer == 0) {
    terrain::Refuse_Read(v, "The file does not start with \"*MICRODEM DEM\".", kTitle);
    return;
  }
  if (answer == 2) {
    char text[700];
    my_sprintf(text, sizeof text, "%s\n%s\n\n%s\n%s\n\n%s\n%s", path, "is an unsupported MicroDem version.",
               "Export from MicroDem using menu command:", "'File -> Save DEM -> USGS ASCII'.",
               "In Vexamorph 3D use menu command:", "'File -> Open DEM As -> USGS 1-degree (ASCII)'.");
    v.aka_MessageBox(text, kTitle, MB_ICONINFORMATION);
    ++v.errorCount;
    return;
  }
  v.currentModel->readPointCount = 0;

  // The text prologue: where the binary header and the samples start.
  std::vector<char> text(size_t(std::min<int64_t>(v.inputFileSize, kPrologueLimit)));
  v.Io().MyFileRewind(stream, &inBuf_);
  const int64_t textSize = text.empty() ? 0 : v.Io().MyFileRead(stream, text.data(), int64_t(text.size()), &inBuf_);
  int64_t headerAt = 0, samplesAt = 0;
  for (const char* p = text.data(); textSize > 0 && p < text.data() + textSize;) {
    const char* end = text.data() + textSize;
    const char* e = Line_Stop(p, end);
    const int64_t first = terrain::Whole_Number(std::string(p, size_t(std::min<ptrdiff_t>(e - p, 40))).c_str());
    if (Ends_With(p, e, "Offset to Header")) headerAt = first;
    else if (Ends_With(p, e, "Offset to DEM")) samplesAt = first;
    if (Starts_With(p, e, "*END") || Ends_With(p, e, "*END")) break;
    p = Past_Line_End(e, end);
  }
  if (headerAt < 1 || samplesAt < 1) {
    terrain::Refuse_Read(v, "The file gives no offsets of its header and its heights.", kTitle);
    return;
  }

  // The binary header; a name of negative length would point back into the text.
  uint8_t head[5 + 255 + 46] = {};
  v.Io().MyFileSeek(stream, headerAt, 0, &inBuf_);
  const int64_t headSize = v.Io().MyFileRead(stream, head, sizeof head, &inBuf_);
  const int nameLength = int(int8_t(head[4]));
  if (headSize < 5 || nameLength < 0 || headSize < 5 + nameLength + 46) {
    terrain::Refuse_Read(v, "The binary header is cut short or damaged.", kTitle);
    return;
  }
  TByteReader in(head, sizeof head, TByteReader::kLittleEndian);
  microdemColumns = in.I16();
  microdemRows = in.I16();
  const uint8_t* h = head + 5 + nameLength;
  const int rowWhole = h[4], columnWhole = h[5];
  float spacing[4];
  in.Seek(5 + uint64_t(nameLength) + 6);
  // A spacing that is no number is said as it stands (Usable_Spacings).
  for (float& f : spacing) f = in.F32();
  const int elevationUnit = h[34], spacingUnit = h[45];
  // Columns of samples that the file does not hold are no grid of it.
  if (microdemColumns <= 0 || microdemRows <= 0 ||
      samplesAt + int64_t(microdemColumns) * microdemRows * 2 > v.inputFileSize) {
    terrain::Refuse_Read(v, "The header's grid size is larger than the data the file holds.", kTitle);
    return;
  }
  if (microdemRows > 3601 || microdemColumns > 3601) {
    // Its only button is OK; Escape and the close box end it as a Cancel.
    if (!Reader_Dialog(&TDialogsPart::Do_MicrodemDlg)) return;
    Derive_Microdem_Settings();
  } else {
    microdemClipFromRow = microdemClipFromColumn = 1;
    microdemClipToRow = microdemRows;
    microdemClipToColumn = microdemColumns;
    v.Io().Begin_Building();  // nothing to ask: the work area held goes now
  }
  g = v.currentModel->currentGrid;  // the work area's grid once it was cleared
  // Feet and decifeet for codes 1 and 8: a foot is 0.3048 m.
  float factor = 1.0f;
  switch (elevationUnit) {
    case 1: factor = 0.3048f; break;
    case 5: factor = 0.1f; break;
    case 8: factor = 0.03048f; break;
    case 9: factor = 0.01f; break;
    default: break;
  }
  const int64_t r0 = int64_t(microdemClipFromRow) - 1, c0 = int64_t(microdemClipFromColumn) - 1;
  const int64_t R = microdemClipToRow - r0, C = microdemClipToColumn - c0;
  if (!Setup_Grid(C, R, 30.0, 30.0)) return;
  if (microdemReadBuffer) file.Load();
  const int64_t S = g->side;
  std::vector<uint8_t> bytes;
  for (int64_t i = c0; i < c0 + C && v.errorCount == 0; ++i) {
    v.Io().MyFileSeek(stream, samplesAt + (i * microdemRows + r0) * 2, 0, &inBuf_);
    const int64_t got = Read_Samples(v, stream, &inBuf_, bytes, R);
    TByteReader in(bytes, TByteReader::kLittleEndian);
    for (int64_t k = 0; k < got; ++k) {
      const int16_t s = in.I16();
      g->heights[k * S + (i - c0)] = s == 32767 || s == 0 ? float(s) : float(s) * factor;
    }
    v.currentModel->readPointCount += int(got);
  }
  v.DisplayPercentRead_CheckAbort(Progress_Handle(stream), &inBuf_);
  file.Close();
  if (v.errorCount) {
    Free_SANM_Data(g);
    return;
  }
  static const double kSpacingUnit[14] = {1, 30, 1800, 1000, 100, 0.3048, 304.8, 108000, 0.3, 100, 100, 10, 3, 10.8};
  const double unit = spacingUnit < 14 ? kSpacingUnit[spacingUnit] : 1.0;
  const double rowSpacing = rowWhole || columnWhole ? rowWhole : spacing[0];
  const double columnSpacing = rowWhole || columnWhole ? columnWhole : spacing[1];
  const std::string said = Usable_Spacings({"column spacing", columnSpacing, columnSpacing * unit},
                                           {"row spacing", rowSpacing, rowSpacing * unit}, C, R, 30.0, &g->xSpacing,
                                           &g->ySpacing);
  Finish_Grid(true, 32767.0f);
  const std::string holes = g->heights ? Holes_Line(false) : std::string();
  Say_Read_Changes(said + (holes.empty() ? holes : "\n" + holes), kTitle);
}
