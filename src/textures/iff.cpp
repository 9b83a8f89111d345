// IFF bit-plane pictures (ILBM and ACBM) into a palette or 24-bit bitmap.
#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "app/vexabase.h"
#include "io/byte_reader.h"
#include "io/filescope.h"
#include "io/format_table.h"
#include "io/inmem_buffer.h"
#include "io/io_part.h"
#include "io/io_settings.h"
#include "io/iotypes.h"
#include "io/read_budget.h"
#include "model/memory.h"
#include "model/model_part.h"
#include "textures/pictures.h"
#include "textures/textures_part.h"
#include "ui/my_bitmap.h"

namespace {
constexpr uint32_t Id(const char (&s)[5]) {
  return (uint32_t(uint8_t(s[0])) << 24) | (uint32_t(uint8_t(s[1])) << 16) | (uint32_t(uint8_t(s[2])) << 8) |
         uint32_t(uint8_t(s[3]));
}

// The 8 x 8 bits of `x` (bit c of byte r) turned about their diagonal (to
// bit r of byte c).
uint64_t Transpose_Bits(uint64_t x) {
  uint64_t t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAull;
  x ^= t ^ (t << 7);
  t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCull;
  x ^= t ^ (t << 14);
  t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ull;
  return x ^ t ^ (t << 28);
}

// The planes of the canvas as the picture's pixels: palette indexes, or
// 24-bit colours for 24 planes. 0 when no bitmap of that kind could be made
// or the work was stopped; its rows are rows picHeight onwards of `progress`.
int Iff_Canvas_To_Bitmap(tag_IFF_STATE& s, TMy_Bitmap* bitmap, TPictureProgress& progress) {
  const int depth = s.canvasDepth;
  if (s.picWidth <= 0 || s.picHeight <= 0 || !((depth >= 1 && depth <= 8) || depth == 24)) return 0;
  bitmap->CreateBitmap(s.picWidth, s.picHeight, depth == 24 ? pf24bit : pf8bit, bmDIB);
  if (bitmap->GetWidth() != s.picWidth || bitmap->GetHeight() != s.picHeight) return 0;
  if (depth != 24) {
    uint8_t table[256][4];
    for (int i = 0; i < 256; ++i) table[i][2] = s.cmap[3 * i], table[i][1] = s.cmap[3 * i + 1], table[i][0] = s.cmap[3 * i + 2], table[i][3] = 0;
    bitmap->SetColorTable(0, 256, table);
  }
  const uint8_t* planeRow[24] = {};
  for (int y = 0; y < s.picHeight; ++y) {
    uint8_t* line = bitmap->GetScanLine(y);
    auto put = [&](int x, uint32_t value) {
      if (depth != 24) {
        line[x] = uint8_t(value);
        return;
      }
      uint8_t* t = line + size_t(x) * 3;
      t[0] = uint8_t(value >> 16), t[1] = uint8_t(value >> 8), t[2] = uint8_t(value);
    };
    // Positions off the canvas (a page smaller than the picture) are 0 or black.
    const int onCanvas = y < s.canvasHeight ? std::min(s.picWidth, s.canvasWidth) : 0;
    for (int p = 0; p < depth && onCanvas > 0; ++p)
      planeRow[p] = s.planes[p] + size_t(y) * size_t(s.canvasBytesPerRow);
    // Eight pixels at a time: one byte of each plane, eight planes a word,
    // turned so that each byte holds one pixel's bits.
    for (int x0 = 0; x0 < onCanvas; x0 += 8) {
      uint64_t words[3] = {};
      for (int p = 0; p < depth; ++p) words[p >> 3] |= uint64_t(planeRow[p][x0 >> 3]) << (8 * (p & 7));
      for (uint64_t& w : words) w = Transpose_Bits(w);
      for (int i = 0, n = std::min(8, onCanvas - x0); i < n; ++i) {
        const int at = 8 * (7 - i);
        put(x0 + i, uint32_t((words[0] >> at) & 0xFF) | uint32_t((words[1] >> at) & 0xFF) << 8 |
                        uint32_t((words[2] >> at) & 0xFF) << 16);
      }
    }
    for (int x = onCanvas; x < s.picWidth; ++x) put(x, 0);
    if (!progress.Row(int64_t(s.picHeight) + y)) return 0;
  }
  return 1;
}
}  // namespace

int TTexturesPart::Is_It_IFF(uint64_t handle, tag_INMEM_BUFFER* buffer) {
  core.Io().MyFileRewind(handle, buffer);
  core.Io().ReadChunk_Header(handle, buffer);
  if (core.lastReadCount <= 0 || core.Io().chunkID != Id("FORM")) return 0;
  core.Io().ReadChunk_ID(handle, buffer);
  return core.lastReadCount > 0 && (core.Io().chunkID == Id("ILBM") || core.Io().chunkID == Id("ACBM")) ? 1 : 0;
}

void TTexturesPart::Close_scrIFF() {
  for (uint8_t*& p : iffState.planes) {
    Model_Free(p);
    p = nullptr;
  }
  iffState.canvasOpen = 0;
}

int TTexturesPart::Read_IFF_File(const char* path, TMy_Bitmap* bitmap) {
  if (!bitmap) return 0;
  tag_INMEM_BUFFER buffer = {};
  TReadScope file(core, path, &buffer);
  if (!file.Enter(kPictureDoor)) return 0;
  // Each read starts from a clean state: a file without BMHD or CMAP must not
  // borrow the header or colours of the file read before it.
  Close_scrIFF();
  iffState = {};
  const int result = Is_It_IFF(file.Handle(), &buffer) ? Decode_IFF_Picture(file.Handle(), &buffer, bitmap, path) : 0;
  // The canvas is needed only while the picture is made.
  Close_scrIFF();
  return result;
}

// Opens the planes of the canvas once the header is known; a picture that
// cannot be made or held is refused here, before anything is read into it.
bool TTexturesPart::Open_IFF_Canvas(const char* path) {
  tag_IFF_STATE& s = iffState;
  if (s.canvasOpen) return true;
  // Only depths that become a picture are opened at all.
  if (!s.haveBmhd || (!(s.planeCount >= 1 && s.planeCount <= 8) && s.planeCount != 24)) return false;
  if (s.picWidth <= 0 || s.picHeight <= 0) return false;
  int w, h, depth = s.planeCount;
  if (bitmapConvertMode == 1 || bitmapConvertMode == 2) {
    w = s.pageWidth, h = s.pageHeight;
    // A page size that says nothing usable falls back to the picture's own.
    if (w <= 0 || h <= 0) w = 16 * ((s.picWidth - 1) / 16 + 1), h = s.picHeight;
    if (w == 640 && depth == 5) depth = 4;
  } else {
    w = 16 * ((s.picWidth - 1) / 16 + 1), h = s.picHeight;
    s.placeX = s.placeY = 0;
  }
  // The planes of the canvas, and the picture made from them. A palette
  // picture becomes true colour wherever it is used but in the input map,
  // so it is weighed, and held to the limits, as what it becomes.
  const int64_t rowBytes = 2 * ((int64_t(w) - 1) / 16 + 1);
  const int64_t planes = Budget_Times(Budget_Times(rowBytes, h), depth);
  const int64_t pixels = Budget_Times(s.picWidth, s.picHeight);
  const bool becomesColour = depth != 24 && !Picture_Keeps_Indexes(core);
  const int64_t picture = Budget_Times(pixels, depth == 24 ? 3 : becomesColour ? 1 + 3 : 1);
  if (!Picture_Weigh(core, path, s.picWidth, s.picHeight, depth == 24 || becomesColour ? 3 : 1,
                     Budget_Plus(planes, picture)))
    return false;
  // The canvas (the page, or the picture's rows in whole words) is held too.
  if ((w != s.picWidth || h != s.picHeight) && !Picture_Weigh(core, path, w, h, (depth + 7) / 8, 0)) return false;
  s.canvasWidth = w, s.canvasHeight = h, s.canvasDepth = depth;
  s.canvasBytesPerRow = int(rowBytes);
  for (int p = 0; p < depth; ++p) {
    s.planes[p] = static_cast<uint8_t*>(Model_Calloc(uint64_t(s.canvasBytesPerRow) * uint64_t(h), 1));
    if (!s.planes[p]) {
      ++core.errorCount;
      Close_scrIFF();
      return false;
    }
  }
  s.canvasOpen = 1;
  return true;
}

int TTexturesPart::Decode_IFF_Picture(uint64_t handle, tag_INMEM_BUFFER* inBuffer, TMy_Bitmap* bitmap, const char* path) {
  tag_INMEM_BUFFER& buffer = *inBuffer;
  tag_IFF_STATE& s = iffState;
  core.errorCount = 0;
  core.viewAbort = 0;

  auto read = [&](void* to, int64_t n) { return core.Io().MyFileRead(handle, to, n, &buffer); };
  // The body's rows, then the picture's made of the planes. A stop shows in
  // the error count, as the chunk walk's own polls do.
  std::optional<TPictureProgress> progress;

  // Copies one decoded plane row onto the canvas.
  auto sink = [&](int plane, int row, const uint8_t* bytes) {
    if (plane >= s.canvasDepth) return;
    int64_t cy = int64_t(s.placeY) + row;
    if (cy < 0 || cy >= s.canvasHeight) return;
    int visible = std::min(s.canvasBytesPerRow - s.placeX / 8, s.picBytesPerRow);
    if (visible <= 0) return;
    std::memcpy(s.planes[plane] + size_t(cy) * size_t(s.canvasBytesPerRow) + size_t(s.placeX / 8), bytes,
                size_t(visible));
  };

  core.Io().ReadChunk_Header(handle, &buffer);
  while (core.lastReadCount > 0) {
    const uint32_t id = core.Io().chunkID;
    const int64_t size = core.Io().chunkSize, pad = core.Io().chunkSize & 1;
    const int64_t start = core.Io().MyFileTell(handle, &buffer);
    bool stop = false;
    if (id == Id("BMHD") && size == 20) {
      uint8_t b[20] = {};
      read(b, 20);
      TByteReader h(b, sizeof b, TByteReader::kBigEndian);
      s.width = h.U16(), s.height = h.U16(), s.x = h.I16(), s.y = h.I16();
      s.planeCount = h.U8(), s.masking = h.U8(), s.compression = h.U8(), s.pad = h.U8();
      s.transparent = h.U16(), s.xAspect = h.U8(), s.yAspect = h.U8();
      s.pageWidth = h.I16(), s.pageHeight = h.I16();
      s.haveBmhd = 1;
      s.picWidth = s.width, s.picHeight = s.height;
      s.picBytesPerRow = 2 * ((s.picWidth - 1) / 16 + 1);
      s.picPlaneSize = int64_t(s.picBytesPerRow) * s.picHeight;
      const bool toModel = Is_One_Of(core.set.io.inputType, {kInIffTo3d, kInIffToDem, kInBitmapTo3d, kInBitmapToDem});
      s.placeX = toModel ? 0 : s.x, s.placeY = toModel ? 0 : s.y;
    } else if (id == Id("CMAP")) {
      read(s.cmap, std::min<int64_t>(size, 768));
    } else if (id == Id("BODY") || id == Id("ABIT")) {
      stop = true;
      const bool body = id == Id("BODY");
      bool placed = s.placeX >= 0 && s.placeY >= 0;
      if (Open_IFF_Canvas(path) && placed && s.placeX < s.canvasWidth && s.placeY < s.canvasHeight &&
          (body ? s.compression <= 1 : (s.masking == 0 && s.compression == 0))) {
        progress.emplace(core, path, s.picWidth, 2 * int64_t(s.picHeight), "Reading");
        auto rowDone = [&](int r) { return progress->Row(r); };
        const int rowsPer = s.planeCount + (body && s.masking == 1 ? 1 : 0);
        const int64_t end = start + size;
        std::vector<uint8_t> row(size_t(s.picBytesPerRow));
        auto left = [&] { return end - core.Io().MyFileTell(handle, &buffer); };
        if (body && s.compression == 1) {
          // ByteRun1, each plane row on its own; runs are cut at the row end.
          for (int r = 0; r < s.picHeight && left() > 0 && !core.errorCount; ++r) {
            if (int64_t(s.placeY) + r >= s.canvasHeight) break;
            for (int p = 0; p < rowsPer && left() > 0; ++p) {
              std::fill(row.begin(), row.end(), 0);
              int filled = 0;
              while (filled < s.picBytesPerRow && left() > 0) {
                int8_t n;
                if (read(&n, 1) != 1) break;
                if (n >= 0) {
                  int count = n + 1;
                  int take = std::min<int64_t>(count, left());
                  uint8_t lit[128];
                  read(lit, take);
                  int keep = std::min(take, s.picBytesPerRow - filled);
                  std::memcpy(row.data() + filled, lit, size_t(keep));
                  filled += keep;
                } else if (n != -128) {
                  uint8_t v;
                  if (read(&v, 1) != 1) break;
                  int keep = std::min(1 - n, s.picBytesPerRow - filled);
                  std::memset(row.data() + filled, v, size_t(keep));
                  filled += keep;
                }
              }
              if (p < s.planeCount) sink(p, r, row.data());
            }
            if (!rowDone(r)) break;
          }
        } else if (body) {
          for (int r = 0; r < s.picHeight && left() >= s.picBytesPerRow; ++r) {
            for (int p = 0; p < rowsPer && left() >= s.picBytesPerRow; ++p) {
              read(row.data(), s.picBytesPerRow);
              if (p < s.planeCount) sink(p, r, row.data());
            }
            if (!rowDone(r)) break;
          }
        } else {
          for (int p = 0; p < s.planeCount; ++p)
            for (int r = 0; r < s.picHeight && left() >= s.picBytesPerRow; ++r) {
              read(row.data(), s.picBytesPerRow);
              sink(p, r, row.data());
            }
        }
      }
    } else if (id == Id("DLTA")) {
      stop = true;
    } else if (id == Id("IMRT")) {
      ++core.errorCount;
    }
    if (stop) break;
    core.Io().MyFileSeek(handle, start + size + pad, 0, &buffer);
    core.Io().ReadChunk_Header(handle, &buffer);
    if (core.lastReadCount <= 0) break;
    core.Model().CheckCancelAbort();
    if (core.errorCount) break;
  }

  if (!s.canvasOpen || core.errorCount) return 0;
  if (!progress) progress.emplace(core, path, s.picWidth, 2 * int64_t(s.picHeight), "Reading");
  return Iff_Canvas_To_Bitmap(s, bitmap, *progress);
}
