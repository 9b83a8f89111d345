// Scenery Animator landscapes: a big-endian chunk file ("SANM") whose
// "DEM " chunk holds delta-coded rows of 16-bit heights. The sampling and
// 16-bit preparation of the writer serve the VistaPro landscape too.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/vexabase.h"
#include "formats/kit/grid_output_bytes.h"
#include "formats/kit/grid_walk.h"
#include "formats/terrain/landscape.h"
#include "formats/terrain/rwdem.h"
#include "formats/kit/terrain_read.h"
#include "io/byte_reader.h"
#include "io/byte_writer.h"
#include "io/filescope.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "model/mystring.h"
#include "model/storage_part.h"
#include "platform/vcl/message_box_codes.h"

namespace {
constexpr const char* kSanmTitle = "Scenery Animator";

bool Id_Is(const uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

// The rows of a "DEM " chunk into the grid: a 16-bit first height, then one
// signed delta byte a cell; the byte -128 brings a whole 16-bit height. A
// negative height marks a lake cell, whose deltas are ignored. Returns how
// many rows the data held whole.
int64_t Decode_Sanm_Rows(TVexaBase& v, tag_SANM_DATA* g, TByteReader& in, uint64_t stream,
                         tag_INMEM_BUFFER* buffer) {
  int16_t value = 0;
  bool lake = false;
  for (int64_t r = 0; r < g->rows; ++r) {
    if (in.Short()) return r - 1;
    float* row = g->heights + r * g->side;
    for (int64_t c = 0; c < g->columns && !in.Short(); ++c) {
      ++v.currentModel->readPointCount;
      if (c == 0) {
        value = int16_t(in.I16());
        lake = value < 0;
      } else if (const int b = in.I8(); b == -128) {
        value = int16_t(in.I16());
        lake = value < 0;
      } else if (!lake) {
        value = int16_t(value + b);
      }
      if (!in.Short()) row[c] = float(value);
    }
    if ((r + 1) % 11 == 10) {
      v.Io().MyFileSeek(stream, in.At(), 0, buffer);
      v.DisplayPercentRead_CheckAbort(reinterpret_cast<void*>(uintptr_t(stream)), buffer);
    }
  }
  return in.Short() ? g->rows - 1 : g->rows;
}
}  // namespace

void Say_Landscape_Rows(TVexaBase& v, const char* title, int64_t headerRows, int64_t rowsRead, int cut,
                        int64_t bytesPast, const std::string& more) {
  if (!cut && bytesPast <= 0 && more.empty()) return;
  std::string said = std::string(v.inputPath);
  if (cut || bytesPast > 0) said += "\n";
  const std::string row = "row " + std::to_string(rowsRead + 1) + " of the " + std::to_string(headerRows) +
                          " its header gives";
  if (cut)
    said += (cut == 2 ? "The file's " + row + " holds no height" : "The file ends inside " + row) +
            ": the grid holds the " + std::to_string(rowsRead) + " rows before it.";
  else if (bytesPast > 0)
    said += "The file holds " + std::to_string(bytesPast) + (bytesPast == 1 ? " byte" : " bytes") +
            " of heights past row " + std::to_string(headerRows) + ", the last its header gives; they were left out.";
  said += more;
  v.aka_MessageBox(said.c_str(), title, MB_ICONWARNING);
}

int TRwdem::Is_It_SceneryAnimator(uint64_t handle) {
  TVexaBase& v = *vexa_;
  uint8_t head[8];
  v.Io().MyFileRewind(handle, nullptr);
  return v.Io().MyFileRead(handle, head, 8, nullptr) == 8 && Id_Is(head, "SANM") ? 1 : 0;
}

bool TRwdem::Begin_Landscape_Read(TReadScope& file, int kind) {
  TVexaBase& v = *vexa_;
  if (!file.Enter(kind)) return false;
  v.currentModel->readPointCount = 0;
  Set_SANM_Defaults();
  return true;
}

void TRwdem::Read_SANM_File(const char* path) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  tag_SANM_DATA* g = m ? m->currentGrid : nullptr;
  if (!path || !*path || !g) return;
  TReadScope file(v, path, &inBuf_);
  if (!Begin_Landscape_Read(file, kKindSceneryAnimator)) return;
  const uint64_t stream = file.Handle();
  int16_t lakeLevels[128] = {};
  TByteReader in(inBuf_.base, size_t(inBuf_.size), TByteReader::kBigEndian);
  in.Seek(8);
  int64_t rowsRead = 0, bytesPast = 0;
  while (in.Left() >= 8 && v.errorCount == 0) {
    const uint8_t* id = in.Here();
    in.Skip(4);
    const int64_t size = int64_t(uint32_t(in.I32()));
    // A chunk that claims more than the file holds ends at the file's end.
    const int64_t dataEnd = int64_t(in.At()) + std::min<int64_t>(size, in.Left());
    TByteReader data(inBuf_.base, size_t(dataEnd), TByteReader::kBigEndian);
    data.Seek(in.At());
    if (Id_Is(id, "COLR") && size == 48) {
      for (int32_t& c : g->landscapeColors) c = data.I32();
    } else if ((Id_Is(id, "CB16") || Id_Is(id, "CB32")) && size == 12) {
      for (uint16_t& c : Id_Is(id, "CB16") ? g->colorBands16 : g->colorBands32) c = data.U16();
    } else if (Id_Is(id, "CMAP") && size == 32) {
      for (uint16_t& c : g->colorMap16) c = data.U16();
    } else if (Id_Is(id, "CMAP") && size == 64) {
      for (uint16_t& c : g->colorMap32) c = data.U16();
    } else if (Id_Is(id, "DEMH") && size == 100) {
      g->headerValueA = data.I32();
      g->rows = g->headerRows = data.I32();
      g->columns = g->headerColumns = data.I32();
      g->regionWest = g->savedWest = 0;
      g->regionEast = g->savedEast = int32_t(int64_t(g->columns) - 1);
      g->regionSouth = g->savedSouth = 0;
      g->regionNorth = g->savedNorth = int32_t(int64_t(g->rows) - 1);
      g->textureSizeU = g->columns;
      g->textureSizeV = g->rows;
      g->textureOffsetU = g->textureOffsetV = 0;
      g->intMinimum = g->headerMinimum = data.I32();
      g->intMaximum = g->headerMaximum = data.I32();
      g->headerWordA = data.U16();
      g->spacingWord = data.U16();
      g->xSpacing = g->ySpacing = double(g->spacingWord);
      g->headerWordB = data.U16();
      g->utmX = g->fileUtmX = data.I32();
      g->utmY = g->fileUtmY = data.I32();
      if (data.Left() >= 66) std::memcpy(g->name, data.Here(), 66);
      g->name[65] = 0;
    } else if (Id_Is(id, "DEM ")) {
      // A row takes at least a byte a cell and one more: no more rows are
      // held than the chunk could give, whatever the header says.
      const int64_t bytes = dataEnd - int64_t(in.At());
      const int64_t fit = g->columns > 0 ? std::min<int64_t>(g->rows, bytes / (int64_t(g->columns) + 1)) : 0;
      if (g->rows <= 0 || g->columns <= 0) {
        terrain::Refuse_Read(v, "The height rows come before a header with the grid's size.", kSanmTitle);
      } else if (fit > 0) {
        if (g->heights) {
          v.Storage().Free_floatArray(g->heights);
          g->heights = nullptr;
        }
        g->rows = int32_t(fit);
        Alloc_demHeights();
        if (g->heights) {
          rowsRead = Decode_Sanm_Rows(v, g, data, stream, &inBuf_);
          bytesPast = rowsRead == g->headerRows ? data.Left() : 0;
          v.Io().MyFileSeek(stream, data.At(), 0, &inBuf_);
          v.DisplayPercentRead_CheckAbort(reinterpret_cast<void*>(uintptr_t(stream)), &inBuf_);
        }
      }
    } else if (Id_Is(id, "LAKE") && size == 258) {
      data.I16();
      for (int16_t& level : lakeLevels) level = int16_t(std::max(0, int(data.I16())));
    }
    // Every chunk, read or not, is passed over whole with its pad byte.
    in.Skip(std::min<int64_t>(in.Left(), size + (size & 1)));
  }
  v.Io().MyFileSeek(stream, in.At(), 0, &inBuf_);
  v.DisplayPercentRead_CheckAbort(reinterpret_cast<void*>(uintptr_t(stream)), &inBuf_);
  file.Close();
  if (!g->heights || rowsRead <= 0) {
    if (v.errorCount == 0)
      terrain::Refuse_Read(v,
                           g->heights ? "The file ends inside the first row of heights."
                                      : "The file holds no height rows that fit its grid's size.",
                           kSanmTitle);
    Free_SANM_Data(g);
    return;
  }
  // The rows the file did not give are not made up.
  Keep_Grid_Rows(rowsRead);
  for (int64_t r = 0; r < g->rows; ++r)
    for (int64_t c = 0; c < g->columns; ++c) {
      float& h = g->heights[r * g->side + c];
      if (h < 0) h = float(lakeLevels[(int(h) & 0x7F00) >> 8]);
    }
  // A spacing word of 0 would lay every cell on one point.
  const double word = g->spacingWord;
  const std::string spacing =
      Usable_Spacings({"spacing", word, word}, {"spacing", word, word}, g->columns, g->rows, 30.0, &g->xSpacing, &g->ySpacing);
  Finish_Grid(false, 0);
  if (v.errorCount == 0 && g->heights)
    Say_Landscape_Rows(v, kSanmTitle, g->headerRows, rowsRead, rowsRead < g->headerRows ? 1 : 0, bytesPast, spacing);
}

// ---- writing ----

int TRwdem::Examine_DEM_intHeights(int columns, int rows, short* values, int64_t* held) {
  TVexaBase& v = *vexa_;
  tag_SANM_DATA* g = v.currentModel ? v.currentModel->currentGrid : nullptr;
  if (!g || columns <= 0 || rows <= 0 || !values) return 0;
  const int64_t n = int64_t(columns) * rows;
  int lift = 0;
  if (v.exportFileKind == kKindSceneryAnimator) {
    const short lowest = *std::min_element(values, values + n);
    if (lowest < 0) {
      lift = -int(lowest);
      for (int64_t i = 0; i < n; ++i) {
        const int up = int(values[i]) + lift;
        if (up > 32767 && held) ++*held;
        values[i] = short(std::min(32767, up));
      }
    }
  }
  // No neighbour is held to its neighbour: a step past one byte is written
  // whole, so a cliff comes back as a cliff.
  const auto [lo, hi] = std::minmax_element(values, values + n);
  g->intMinimum = *lo;
  g->intMaximum = *hi;
  return lift;
}

bool Landscape_Step_Fits(short value, short before) {
  const int d = int(value) - int(before);
  return d >= -127 && d <= 127;
}

namespace {
// Said once after the file is written: what the 16 bits of a landscape
// height made of the grid's heights.
void Say_Landscape_Changes(TVexaBase& v, const char* path, const char* title, int64_t beyond16, int lift,
                           int64_t heldByLift, int64_t heldInRows, const std::string& more) {
  if (beyond16 == 0 && lift == 0 && heldInRows == 0 && more.empty()) return;
  std::string said = path;
  char line[300];
  if (beyond16 > 0) {
    my_sprintf(line, sizeof line,
               "\n%lld heights lie beyond -32768 to 32767, what 16-bit integers hold; they were written as the "
               "nearest of the two.",
               static_cast<long long>(beyond16));
    said += line;
  }
  if (lift > 0) {
    my_sprintf(line, sizeof line,
               "\nEvery height was written %d higher: the file holds no height below 0 (a negative one marks a "
               "lake).",
               lift);
    said += line;
    if (heldByLift > 0) {
      my_sprintf(line, sizeof line, " %lld heights then lay past 32767 and were written as 32767.",
                 static_cast<long long>(heldByLift));
      said += line;
    }
  }
  if (heldInRows > 0) {
    my_sprintf(line, sizeof line,
               "\n%lld heights were written within 127 of the height before them: their rows are too long for "
               "a whole height at every step.",
               static_cast<long long>(heldInRows));
    said += line;
  }
  v.aka_MessageBox((said + more).c_str(), title, MB_ICONWARNING);
}

// The most cells a VistaPro row holds: its record's 16-bit byte count takes
// the first height, a byte a step and a control byte for every 100 steps.
constexpr int64_t kVistaWidest = 32441;

// The line said when the Scenery Animator spacing word (whole units, at
// least 1) is not the grid's spacing at the step.
std::string Sanm_Spacing_Line(const tag_SANM_DATA* g, int64_t step, uint16_t word) {
  const double x = g->xSpacing * double(step), y = g->ySpacing * double(step);
  if (x == word && y == word) return {};
  char line[300];
  my_sprintf(line, sizeof line,
             "\nThe spacing of %.10g by %.10g was written as %u: the file holds one spacing, in whole units of at "
             "least 1.",
             x, y, unsigned(word));
  return line;
}
}  // namespace

void TRwdem::Write_SANM_VistaPro_File(const char* path) {
  TVexaBase& v = *vexa_;
  TExportScope out(v);
  Grid_Walk w;
  if (!Open_Grid_Write(v, out, path, kStepForNone, &w)) return;
  tag_SANM_DATA* g = v.currentModel->currentGrid;
  // The edges east and north are kept only when the step lands on them.
  const int64_t s = w.s;
  const int Co = int((w.E - w.W) / s + 1), Ro = int((w.N - w.S) / s + 1);
  const bool sanm = v.exportFileKind == kKindSceneryAnimator;
  if (!sanm && Co > kVistaWidest) {
    const std::string said = std::string(path) + "\nThe grid is " + std::to_string(Co) +
                             " cells wide at this step: a VistaPro row holds at most " + std::to_string(kVistaWidest) +
                             " cells, the most its record's 16-bit byte count can hold. Nothing was written.";
    v.aka_MessageBox(said.c_str(), "VistaPro", MB_ICONWARNING);
    ++v.errorCount;
    return;
  }
  // The format's readers take a row count of 1 for as many rows as columns.
  if (!sanm && Ro == 1 && Co > 1) {
    const std::string said = std::string(path) + "\nThe grid is 1 row deep at this step: VistaPro reads a grid of " +
                             "one row as a square one, as many rows as columns. Nothing was written.";
    v.aka_MessageBox(said.c_str(), "VistaPro", MB_ICONWARNING);
    ++v.errorCount;
    return;
  }
  short* values = v.Storage().Alloc_int16Array(Co * Ro);
  if (!values) return;
  out.Release([&v, values] { v.Storage().Free_int16Array(values); });
  int64_t i = 0, beyond16 = 0, cut = 0;
  for (int64_t r = w.S; r <= w.N; r += s)
    for (int64_t c = w.W; c <= w.E; c += s) {
      const double h = double(w.Height(r, c));
      // 16 bits a height: one beyond them is held at the nearest end, not
      // wrapped onto the other sign.
      const double t = std::isfinite(h) ? std::trunc(h) : 0;
      if (t < -32768 || t > 32767) ++beyond16;
      if (t != h && std::isfinite(h) && !w.Hole(r, c)) ++cut;
      values[i++] = short(std::clamp(t, -32768.0, 32767.0));
    }
  int64_t heldByLift = 0;
  const int lift = Examine_DEM_intHeights(Co, Ro, values, &heldByLift);
  int64_t heldInRows = 0;
  std::string more = Cut_Heights_Line(cut);
  if (sanm)
    more += Sanm_Spacing_Line(g, s, Write_Sanm_Body(v, out.Handle(), g, Co, Ro, values));
  else
    heldInRows = Write_VistaPro_Body(v, out.Handle(), g, Co, Ro, values);
  const bool written = v.errorCount == 0 && v.lastWriteResult >= 0;
  out.Close();
  v.Display_OutMsg1(".");
  if (written) {
    Say_Landscape_Changes(v, path, sanm ? kSanmTitle : "VistaPro", beyond16, lift, heldByLift, heldInRows, more);
    Say_Filled_Cells(v, path, w.Lattice().Holes(), "Write Landscape File");
  }
}

uint16_t Write_Sanm_Body(TVexaBase& v, uint64_t stream, tag_SANM_DATA* g, int Co, int Ro, const short* values) {
  v.Display_OutMsg1("Writing Scenery Animator File");
  std::vector<uint8_t> head;
  TByteWriter out(head, TByteWriter::kBigEndian);
  out.Chunk("SANM", 7);
  out.Chunk("COLR", 48);
  for (int32_t c : g->landscapeColors) out.I32(c);
  out.Chunk("CB16", 12);
  for (uint16_t c : g->colorBands16) out.U16(c);
  out.Chunk("CB32", 12);
  for (uint16_t c : g->colorBands32) out.U16(c);
  out.Chunk("CMAP", 32);
  for (uint16_t c : g->colorMap16) out.U16(c);
  out.Chunk("CMAP", 64);
  for (uint16_t c : g->colorMap32) out.U16(c);
  g->headerColumns = Co;
  g->headerRows = Ro;
  g->fileUtmX = g->utmX;
  g->fileUtmY = g->utmY;
  if (g->proxyLayer) my_strncpy(g->name, sizeof g->name, g->proxyLayer->name, 65);
  g->name[65] = 0;
  out.Chunk("DEMH", 100);
  for (int32_t x : {g->headerValueA, g->headerRows, g->headerColumns, g->intMinimum, g->intMaximum}) out.I32(x);
  // The distance of the written cells in whole units (the word holds no
  // fraction), at least 1: a 10 m grid must come back as 10 m.
  const double spacing = g->xSpacing * double(std::max(v.demWriteStep, 1));
  const uint16_t word =
      std::isfinite(spacing) && spacing > 0 ? uint16_t(std::clamp<long long>(std::llround(spacing), 1, 65535)) : 30;
  for (uint16_t x : {g->headerWordA, word, g->headerWordB}) out.U16(x);
  out.I32(g->fileUtmX);
  out.I32(g->fileUtmY);
  out.Bytes(g->name, 66);
  g->headerColumns = g->columns;
  g->headerRows = g->rows;
  // A row is a 16-bit first height and a byte for every further cell, and
  // two bytes more for each step that is written as the escape -128 and the
  // whole height.
  int64_t size = int64_t(Ro) * (Co + 1);
  for (int64_t r = 0; r < Ro; ++r)
    for (int64_t c = 1; c < Co; ++c)
      if (!Landscape_Step_Fits(values[r * Co + c], values[r * Co + c - 1])) size += 2;
  out.Chunk("DEM ", uint32_t(std::min<int64_t>(size, UINT32_MAX)));
  if (Grid_Direct(v, stream, head.data(), int64_t(head.size())) < 0 || v.errorCount) return word;
  std::vector<uint8_t> row;
  for (int64_t r = 0; r < Ro && v.errorCount == 0; ++r) {
    const short* p = values + r * Co;
    row.clear();
    TByteWriter bytes(row, TByteWriter::kBigEndian);
    bytes.I16(p[0]);
    for (int64_t c = 1; c < Co; ++c)
      if (Landscape_Step_Fits(p[c], p[c - 1])) {
        bytes.I8(int8_t(p[c] - p[c - 1]));
      } else {
        bytes.I8(-128);
        bytes.I16(p[c]);
      }
    Grid_Direct(v, stream, row.data(), int64_t(row.size()));
  }
  return word;
}
