// VistaPro landscapes: a 2048-byte header ("Vista DEM File", size, palette)
// and one record a grid row, from the south, of byte runs of height
// differences.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/vexabase.h"
#include "formats/kit/grid_output_bytes.h"
#include "formats/terrain/landscape.h"
#include "formats/terrain/rwdem.h"
#include "formats/kit/terrain_read.h"
#include "io/byte_reader.h"
#include "io/byte_writer.h"
#include "io/filescope.h"
#include "io/iotypes.h"
#include "io/io_part.h"
#include "model/mystring.h"

namespace {
constexpr const char* kVistaTitle = "VistaPro";
constexpr const char kVistaSignature[] = "Vista DEM File";
constexpr int64_t kVistaHeader = 2048;
constexpr int64_t kLineLimit = 32768 - 10;

// One row record into `row` (null: the row is read and dropped), its first
// `columns` cells stored. The running height and the split-first-height flag
// carry over from row to row. Returns the cells the record holds.
int64_t Decode_Vista_Row(TByteReader& in, float* row, int64_t columns, int16_t& value, bool& split,
                         int& stored) {
  int n = in.I16();
  int64_t j = 0;
  int k = 0;
  bool pending = false;
  auto store = [&] {
    if (row && j < columns && !in.Short()) {
      row[j] = float(value);
      ++stored;
    }
    ++j;
  };
  while (n > 0 && !in.Short()) {
    if (!pending) {
      k = in.I8();
      --n;
      pending = true;
    }
    if (j == 0 && !split) {
      if (k == 0) {
        // Only the high byte of the first height; the next run's first
        // difference completes the first cell.
        value = int16_t(in.I8() * 256);
        k = -1;
        --n;
        split = true;
      } else {
        value = int16_t(in.I16());
        store();
        k -= 2;
        n -= 2;
      }
    } else {
      if (j == 0) split = false;
      if (k >= 0) {
        while (k >= 0 && !in.Short()) {
          const int b = in.I8();
          if (b == -128) {
            value = int16_t(in.I16());
            k -= 2;
            n -= 2;
          } else {
            value = int16_t(value + b);
          }
          store();
          --k;
          --n;
        }
      } else {
        const int b = in.I8();
        for (; k <= 0 && !in.Short(); ++k) {
          value = int16_t(value + b);
          store();
        }
        k = -1;
        --n;
      }
    }
    if (j >= columns && n > 0) {
      in.Skip(std::min<int64_t>(n, in.Left()));
      n = 0;
    }
    if (k < 0) pending = false;
  }
  return j;
}

// The row records walked once before the grid is made: the whole rows up to
// the header's count, the fewest and the most cells a row holds, how the rows
// end and the bytes after the last row the header counts.
struct TVistaRows {
  int64_t whole = 0, fewest = 0, most = 0, bytesPast = 0;
  bool empty = false;  // a record that gave no height ended the rows
};
TVistaRows Walk_Vista_Rows(TByteReader& in, int64_t rows) {
  TVistaRows w;
  int16_t value = 0;
  bool split = false;
  int stored = 0;
  for (int64_t r = 0; r < rows && !in.Short(); ++r) {
    const int64_t cells = Decode_Vista_Row(in, nullptr, INT64_MAX, value, split, stored);
    if (in.Short()) break;
    if (cells == 0) {
      w.empty = true;
      break;
    }
    w.fewest = w.whole ? std::min(w.fewest, cells) : cells;
    w.most = std::max(w.most, cells);
    ++w.whole;
  }
  if (w.whole == rows) w.bytesPast = in.Left();
  return w;
}

// What the rows said of the header's column count, a line for each.
std::string Vista_Columns_Lines(int64_t header, int64_t columns, const TVistaRows& w) {
  const std::string given =
      header == 0 ? "gives no column count (258 by the format's rule)" : "gives " + std::to_string(header) + " columns";
  if (w.fewest == w.most && w.most == columns) return "";
  if (w.fewest == w.most)
    return "\nThe header " + given + ", but each of its rows holds " + std::to_string(w.most) +
           " cells: the grid was read " + std::to_string(w.most) + " columns wide.";
  return "\nThe header " + given + ", and its rows hold from " + std::to_string(w.fewest) + " to " +
         std::to_string(w.most) + " cells: the grid was read " + std::to_string(w.most) +
         " columns wide, the cells a shorter row lacks as holes.";
}

// One row record of literal runs. A step past one byte is the escape -128
// and the whole height, three bytes of its run; a run holds up to 100
// differences and at most the 128 bytes its control byte can count. The
// record's count is 16 bits: once escapes would pass it, a step is held to
// 127 from the height as read back, so the cells after it come back right
// where they can. Returns how many cells come back otherwise.
int64_t Vista_Row(const short* p, int64_t Co, std::vector<uint8_t>& row) {
  constexpr int64_t kRecordMost = 32767, kRunMost = 128, kRunSteps = 100;
  row.clear();
  TByteWriter bytes(row, TByteWriter::kBigEndian);
  bytes.U16(0);
  size_t control = row.size();
  bytes.U8(0);
  bytes.I16(p[0]);
  int64_t runBytes = 2, runSteps = 0;
  short read = p[0];
  int64_t held = 0;
  for (int64_t c = 1; c < Co; ++c) {
    const int d = int(p[c]) - int(read);
    const int64_t left = Co - 1 - c;  // steps after this one, a byte each and a control byte a run
    const bool escape = (d < -127 || d > 127) &&
                        int64_t(row.size()) - 2 + 3 + 1 + left + left / kRunSteps + 1 <= kRecordMost;
    const int64_t need = escape ? 3 : 1;
    if (runSteps == kRunSteps || runBytes + need > kRunMost) {
      row[control] = uint8_t(runBytes - 1);
      control = row.size();
      bytes.U8(0);
      runBytes = runSteps = 0;
    }
    if (escape) {
      bytes.I8(-128);
      bytes.I16(p[c]);
      read = p[c];
    } else {
      const int8_t step = int8_t(std::clamp(d, -127, 127));
      bytes.I8(step);
      read = short(read + step);
      if (read != p[c]) ++held;
    }
    runBytes += need;
    ++runSteps;
  }
  row[control] = uint8_t(runBytes - 1);
  bytes.U16_At(0, uint16_t(row.size() - 2));
  return held;
}
}  // namespace

int TRwdem::Is_It_VistaPro(uint64_t handle) {
  TVexaBase& v = *vexa_;
  v.Io().MyFileRewind(handle, nullptr);
  // The first line with any characters decides; a NUL ends a line's text.
  std::vector<char> block(65536);
  std::string text;
  int64_t count = 0;
  bool textEnded = false, afterCr = false;
  for (;;) {
    const int64_t got = v.Io().MyFileRead(handle, block.data(), int64_t(block.size()), nullptr);
    if (got <= 0) break;
    for (int64_t i = 0; i < got; ++i) {
      const char ch = block[size_t(i)];
      if (ch == '\n' && afterCr) {
        afterCr = false;
        continue;
      }
      afterCr = ch == '\r';
      const bool lineEnd = ch == '\r' || ch == '\n';
      if (!lineEnd) {
        ++count;
        if (ch == 0) textEnded = true;
        if (!textEnded) text += ch;
      }
      if (lineEnd || count >= kLineLimit) {
        if (count > 0) return my_stricmp(text.c_str(), kVistaSignature) == 0 ? 1 : 0;
        text.clear();
        textEnded = false;
        count = 0;
      }
    }
  }
  return count > 0 && my_stricmp(text.c_str(), kVistaSignature) == 0 ? 1 : 0;
}

void TRwdem::Read_VistaPro_File(const char* path) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  tag_SANM_DATA* g = m ? m->currentGrid : nullptr;
  if (!path || !*path || !g) return;
  TReadScope file(v, path, &inBuf_);
  if (!Begin_Landscape_Read(file, kKindVistaPro)) return;
  const uint64_t stream = file.Handle();
  TByteReader in(inBuf_.base, size_t(inBuf_.size), TByteReader::kBigEndian);
  in.Seek(136);
  const int64_t headerColumns = in.I32();
  int64_t columns = headerColumns, rows = in.I32();
  if (columns == 0) columns = rows = 258;
  if (rows == 1) rows = columns;
  if (in.Short() || columns <= 0 || rows <= 0) {
    terrain::Refuse_Read(v, "The header's grid size is not backed by the file's rows.", kVistaTitle);
    return;
  }
  // The rows give the grid's width: a header whose column count lies would
  // pad every row with cells of 0 or cut it short.
  TByteReader walk(inBuf_.base, size_t(inBuf_.size), TByteReader::kBigEndian);
  walk.Seek(kVistaHeader);
  const TVistaRows w = Walk_Vista_Rows(walk, rows);
  if (w.whole <= 0) {
    terrain::Refuse_Read(v, "The file holds no whole row of heights.", kVistaTitle);
    return;
  }
  const std::string columnLines = Vista_Columns_Lines(headerColumns, columns, w);
  columns = w.most;
  if (!Setup_Grid(columns, w.whole, 30.0, 30.0)) return;
  float* holes = w.fewest < w.most ? NoData_Cells() : nullptr;
  if (w.fewest < w.most && !holes) {
    Free_SANM_Data(g);
    return;
  }
  in.Seek(1116);
  for (int32_t& c : g->vistaPalette) c = in.I32();
  in.Seek(kVistaHeader);
  int16_t value = 0;
  bool split = false;
  for (int64_t r = 0; r < w.whole && v.errorCount == 0; ++r) {
    const int64_t cells = Decode_Vista_Row(in, g->heights + r * g->side, columns, value, split, m->readPointCount);
    for (int64_t c = cells; holes && c < columns; ++c) {
      holes[r * g->side + c] = 1;
      ++g->noDataCount;
    }
    if ((r + 1) % 11 == 0) {
      v.Io().MyFileSeek(stream, in.At(), 0, &inBuf_);
      v.DisplayPercentRead_CheckAbort(reinterpret_cast<void*>(uintptr_t(stream)), &inBuf_);
    }
  }
  v.Io().MyFileSeek(stream, in.At(), 0, &inBuf_);
  v.DisplayPercentRead_CheckAbort(reinterpret_cast<void*>(uintptr_t(stream)), &inBuf_);
  file.Close();
  Finish_Grid(false, 0);
  if (v.errorCount == 0 && g->heights)
    Say_Landscape_Rows(v, kVistaTitle, rows, w.whole, w.whole < rows ? (w.empty ? 2 : 1) : 0, w.bytesPast,
                       columnLines + (holes ? "\n" + Holes_Line(false) : ""));
}

int64_t Write_VistaPro_Body(TVexaBase& v, uint64_t stream, const tag_SANM_DATA* g, int Co, int Ro,
                            const short* values) {
  v.Display_OutMsg1("Writing VistaPro File");
  std::vector<uint8_t> head(size_t(kVistaHeader), 0);
  std::memcpy(head.data(), kVistaSignature, sizeof kVistaSignature - 1);
  // The header is a fixed block: its numbers stand at their places in it.
  TByteWriter at(head.data(), head.size(), TByteWriter::kBigEndian);
  const int32_t pairs[6] = {1, 1, Co, Ro, 1, 0};
  for (int i = 0; i < 6; ++i) at.U32_At(128 + 4 * size_t(i), uint32_t(pairs[i]));
  for (int i = 0; i < 33; ++i) at.U32_At(1116 + 4 * size_t(i), uint32_t(g->vistaPalette[i]));
  if (Grid_Direct(v, stream, head.data(), kVistaHeader) < 0 || v.errorCount) return 0;
  // Literal runs only: the first holds the 16-bit first height and up to
  // 100 differences, every further run up to 100 differences.
  std::vector<uint8_t> row;
  int64_t held = 0;
  for (int64_t r = 0; r < Ro && v.errorCount == 0; ++r) {
    held += Vista_Row(values + r * Co, Co, row);
    Grid_Direct(v, stream, row.data(), int64_t(row.size()));
  }
  return held;
}
