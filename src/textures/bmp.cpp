// BMP pictures: the reader into a 24-bit bitmap, the twin reader into the
// 8-bit input map, and the elevation-grid writer.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/picture_part.h"
#include "app/vexabase.h"
#include "io/byte_reader.h"
#include "io/byte_writer.h"
#include "io/filescope.h"
#include "io/format_table.h"
#include "io/inmem_buffer.h"
#include "io/io_part.h"
#include "io/read_budget.h"
#include "io/staging.h"
#include "model/mystring.h"
#include "model/storage_part.h"
#include "render/render_part.h"
#include "textures/pictures.h"
#include "textures/textures_part.h"
#include "ui/my_bitmap.h"
#include "view/view_part.h"

namespace {
TByteReader Le(const uint8_t* p, size_t n) { return TByteReader(p, n, TByteReader::kLittleEndian); }

struct BmpHeader {
  uint32_t fileSize = 0, offset = 0, infoSize = 0;
  int64_t width = 0, height = 0;
  int bpp = 0;
  uint32_t compression = 0, imageSize = 0;
  bool topDown = false;
};

// An open BMP held in memory: header checks shared by both readers.
struct BmpFile {
  TVexaBase& core;
  tag_INMEM_BUFFER buffer = {};
  TReadScope file;
  uint64_t handle = 0;
  BmpHeader h;
  // Polled after each row decoded, when given.
  TPictureProgress* progress = nullptr;
  bool Row_Done(int64_t row) { return !progress || progress->Row(row); }

  BmpFile(TVexaBase& c, const char* path) : core(c), file(c, path, &buffer), handle(file.Handle()) {
    file.Enter(kPictureDoor);
  }
  explicit operator bool() const { return bool(file); }
  int64_t Read(void* to, int64_t n) { return core.Io().MyFileRead(handle, to, n, &buffer); }

  // The two headers; false for anything but a BMP this program reads.
  bool ReadHeader() {
    uint8_t fh[14], size4[4], info[36] = {};
    core.Io().MyFileRewind(handle, &buffer);
    if (Read(fh, 14) != 14 || Read(size4, 4) != 4) return false;
    TByteReader file = Le(fh, sizeof fh);
    if (file.U16() != 0x4D42) return false;
    h.fileSize = file.U32();
    h.offset = file.U32_At(10);
    h.infoSize = Le(size4, sizeof size4).U32();
    // The later headers (52, 56, 108 and 124 bytes: masks, colour space,
    // profile) begin as the 40-byte one does.
    if (h.infoSize == 40 || h.infoSize == 52 || h.infoSize == 56 || h.infoSize == 108 || h.infoSize == 124) {
      if (Read(info, 36) != 36) return false;
      TByteReader in = Le(info, sizeof info);
      h.width = in.I32();
      h.height = in.I32();
      h.bpp = in.U16_At(10);
      h.compression = in.U32_At(12);
      h.imageSize = in.U32_At(16);
    } else if (h.infoSize == 12) {
      if (Read(info, 8) != 8) return false;
      TByteReader in = Le(info, 8);
      h.width = in.U16();
      h.height = in.U16();
      h.bpp = in.U16_At(6);
    } else {
      return false;
    }
    // Rows stored top first are marked by a negative height; never compressed.
    if (h.height < 0) {
      h.topDown = true;
      h.height = -h.height;
      if (h.compression == 1 || h.compression == 2) return false;
    }
    // Sizes past the program's limits are refused, with the reason, where the picture is weighed.
    return h.width > 0 && h.height > 0;
  }

  // The bytes of the picture held at `bytesPerPixel`, rows padded to 4 bytes.
  int64_t Row_Bytes_Held(int bytesPerPixel) const {
    return Budget_Times(h.height, Budget_Plus(Budget_Times(h.width, bytesPerPixel), 3) / 4 * 4);
  }

  int FileRow(int i) const { return h.topDown ? i : int(h.height) - 1 - i; }

  // The colour table of 1, 4 and 8 bits: entries the file lacks stay black.
  void ReadColourTable(uint8_t (*table)[4]) {
    std::memset(table, 0, 256 * 4);
    int entries = 1 << h.bpp;
    int width = h.infoSize == 12 ? 3 : 4;
    core.Io().MyFileSeek(handle, 14 + int64_t(h.infoSize), 0, &buffer);
    for (int i = 0; i < entries; ++i) {
      uint8_t e[4] = {};
      if (Read(e, width) != width) break;
      table[i][0] = e[0], table[i][1] = e[1], table[i][2] = e[2], table[i][3] = 0;
    }
  }

  int64_t CompressedSize() const {
    if (h.imageSize) return h.imageSize;
    int64_t size = int64_t(h.fileSize) - int64_t(h.offset) + 1;
    return size < 0 ? 0 : size;
  }

  // Run-length data of 4 or 8 bits; `put(x, y, index)` stores one pixel on
  // the picture (y = 0 the top row).
  void DecodeRle(int bits, const std::function<void(int, int, int)>& put) {
    const int width = int(h.width);
    int64_t size = CompressedSize(), used = 0;
    int x = 0, y = int(h.height) - 1;
    bool haveRow = true;
    auto place = [&](int index) {
      if (x >= width) return;
      if (haveRow) put(x, y, index);
      ++x;
    };
    while (used < size) {
      uint8_t pair[2];
      if (Read(pair, 2) != 2) return;
      used += 2;
      if (pair[0]) {
        for (int i = 0; i < pair[0]; ++i)
          place(bits == 8 ? pair[1] : ((i & 1) ? (pair[1] & 0x0F) : (pair[1] >> 4)));
        continue;
      }
      switch (pair[1]) {
        case 0:
          x = 0;
          --y;
          haveRow = y >= 0;
          if (!Row_Done(int64_t(h.height) - 2 - y)) return;
          break;
        case 1: return;
        case 2: {
          uint8_t d[2];
          if (Read(d, 2) != 2) return;
          used += 2;
          x += d[0];
          y -= d[1];
          haveRow = x < width && y >= 0;
          break;
        }
        default: {
          int n = pair[1];
          int bytes = bits == 8 ? n : (n + 1) / 2;
          bytes += bytes & 1;
          uint8_t* run = reinterpret_cast<uint8_t*>(core.lineBuffer);
          if (Read(run, bytes) != bytes) return;
          used += bytes;
          for (int i = 0; i < n; ++i) place(bits == 8 ? run[i] : ((i & 1) ? (run[i / 2] & 0x0F) : (run[i / 2] >> 4)));
        }
      }
    }
  }

  // Uncompressed rows of 1, 4 or 8 bits, bottom row first in the file.
  void DecodeIndexed(const std::function<void(int, int, int)>& put) {
    const int width = int(h.width);
    const int pf = h.bpp == 1 ? pf1bit : h.bpp == 4 ? pf4bit : pf8bit;
    std::vector<uint8_t> row(size_t(TMy_Bitmap::GetBytesPerRow(width, pf)));
    for (int i = 0; i < h.height; ++i) {
      std::fill(row.begin(), row.end(), 0);
      if (Read(row.data(), int64_t(row.size())) <= 0) return;
      int y = FileRow(i);
      for (int x = 0; x < width; ++x) {
        int index = h.bpp == 8 ? row[x] : h.bpp == 4 ? ((x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4))
                                                      : ((row[x >> 3] >> (7 - (x & 7))) & 1);
        put(x, y, index);
      }
      if (!Row_Done(i)) return;
    }
  }

  // 16, 24 and 32 bits as blue, green, red; false for a coding not read.
  bool DecodeDirect(const std::function<void(int, int, const uint8_t*)>& put) {
    const int width = int(h.width);
    uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    if (h.bpp == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    if (h.bpp == 24 || h.compression == 0) {
    } else if ((h.compression == 3 || (h.compression == 6 && h.infoSize >= 56)) && h.infoSize >= 40 &&
               (h.bpp == 16 || h.bpp == 32)) {
      // Red, green and blue masks follow the first 40 bytes of the header,
      // inside the longer headers and after the 40-byte one.
      uint8_t m[12];
      core.Io().MyFileSeek(handle, 14 + 40, 0, &buffer);
      if (Read(m, 12) != 12) return false;
      TByteReader in = Le(m, sizeof m);
      for (uint32_t& mask : masks) mask = in.U32();
    } else {
      return false;
    }
    if (h.bpp != 16 && h.bpp != 24 && h.bpp != 32) return false;
    int shift[3], span[3];
    for (int k = 0; k < 3; ++k) {
      uint32_t m = masks[k];
      shift[k] = 0;
      span[k] = 0;
      if (!m) continue;
      while (!(m & 1)) m >>= 1, ++shift[k];
      while (m & 1) m >>= 1, ++span[k];
    }
    core.Io().MyFileSeek(handle, h.offset, 0, &buffer);
    int bytesPer = h.bpp / 8;
    std::vector<uint8_t> row(size_t((int64_t(width) * bytesPer + 3) / 4 * 4));
    for (int i = 0; i < h.height; ++i) {
      std::fill(row.begin(), row.end(), 0);
      if (Read(row.data(), int64_t(row.size())) <= 0) break;
      int y = FileRow(i);
      TByteReader in = Le(row.data(), row.size());
      for (int x = 0; x < width; ++x) {
        const uint8_t* p = row.data() + size_t(x) * bytesPer;
        uint8_t bgr[3];
        if (h.bpp == 24) {
          std::memcpy(bgr, p, 3);
        } else {
          const uint32_t v = h.bpp == 16 ? in.U16_At(size_t(x) * 2) : in.U32_At(size_t(x) * 4);
          for (int k = 0; k < 3; ++k) {
            uint32_t c = span[k] ? (v & masks[k]) >> shift[k] : 0;
            uint32_t maxv = span[k] ? (span[k] >= 32 ? 0xFFFFFFFFu : (1u << span[k]) - 1) : 1;
            bgr[2 - k] = uint8_t(span[k] ? (uint64_t(c) * 255 + maxv / 2) / maxv : 0);
          }
        }
        put(x, y, bgr);
      }
      if (!Row_Done(i)) return false;
    }
    return true;
  }
};
}  // namespace

int Picture_Grey_Level(int red, int green, int blue) {
  auto limit = [](float v) { return v < 0.0f ? 0.0 : v > 1.0f ? 1.0 : double(v); };
  double grey = 0.299 * limit(my_change_256_int_to_float(red)) + 0.587 * limit(my_change_256_int_to_float(green)) +
                0.114 * limit(my_change_256_int_to_float(blue));
  float g = float(grey);
  if (g > 1.0f) g = 1.0f;
  return my_change_float_to_256_int(g);
}

bool Picture_Keeps_Indexes(TVexaBase& core) { return core.Textures().inputMapRead; }

int Picture_Grey_Palette(int bits, bool whiteIsZero, uint8_t (*palette)[4]) {
  const int count = 1 << bits;
  for (int i = 0; i < count; ++i) {
    const int level = i * 255 / (count - 1);
    palette[i][0] = palette[i][1] = palette[i][2] = uint8_t(whiteIsZero ? 255 - level : level);
    palette[i][3] = 0;
  }
  return count;
}

bool Picture_Indexed(TMy_Bitmap* bitmap, int width, int height, const uint8_t (*palette)[4], int count) {
  bitmap->CreateBitmap(width, height, pf8bit, bmDIB);
  if (bitmap->GetWidth() != width || bitmap->GetHeight() != height || bitmap->GetPixelFormat() != pf8bit) return false;
  uint8_t table[256][4] = {};
  for (int i = 0; i < count && i < 256; ++i) std::memcpy(table[i], palette[i], 4);
  bitmap->SetColorTable(0, 256, table);
  return true;
}

int TTexturesPart::Read_BMP_File_To_TBitmap(const char* path, TMy_Bitmap* bitmap) {
  if (!path || !*path || !bitmap) return 0;
  BmpFile f(core, path);
  if (!f || !f.ReadHeader()) return 0;
  // Sides near 2^31 are weighed (and refused) in 64 bits before either is an int.
  if (!Picture_Weigh(core, path, f.h.width, f.h.height, 3, f.Row_Bytes_Held(3))) return 0;
  const int width = int(f.h.width), height = int(f.h.height);
  bitmap->CreateBitmap(width, height, pf24bit, bmDIB);
  if (bitmap->GetHandleType() != bmDIB || bitmap->GetPixelFormat() != pf24bit || bitmap->GetWidth() != width ||
      bitmap->GetHeight() != height)
    return 0;
  // Pixels the file does not supply stay black.
  for (int y = 0; y < height; ++y) std::memset(bitmap->GetScanLine(y), 0, size_t(width) * 3);
  TPictureProgress progress(core, path, width, height, "Reading");
  f.progress = &progress;
  if (f.h.bpp == 1 || f.h.bpp == 4 || f.h.bpp == 8) {
    uint32_t compression = f.h.bpp == 1 ? 0 : f.h.compression;
    uint8_t table[256][4];
    f.ReadColourTable(table);
    core.Io().MyFileSeek(f.handle, f.h.offset, 0, &f.buffer);
    auto put = [&](int x, int y, int index) { std::memcpy(bitmap->GetScanLine(y) + size_t(x) * 3, table[index], 3); };
    if (compression)
      f.DecodeRle(f.h.bpp == 8 ? 8 : 4, put);
    else
      f.DecodeIndexed(put);
    return progress.Stopped() ? 0 : 1;
  }
  if (f.h.bpp == 24) f.h.compression = 0;
  return f.DecodeDirect([&](int x, int y, const uint8_t* bgr) {
    std::memcpy(bitmap->GetScanLine(y) + size_t(x) * 3, bgr, 3);
  }) ? 1 : 0;
}

void TTexturesPart::Read_BMP_File_To_input8(const char* path) {
  core.Storage().Free_inputMap8();
  if (!path || !*path) return;
  BmpFile f(core, path);
  if (!f) {
    if (!core.quietMode) core.aka_MessageBox("Cannot open bitmap file", "Read BMP File", MB_OK);
    return;
  }
  if (!f.ReadHeader()) return;
  if (!Picture_Weigh(core, path, f.h.width, f.h.height, 1, f.Row_Bytes_Held(1))) return;
  const int width = int(f.h.width), height = int(f.h.height);
  core.Storage().Alloc_inputMap8(width, height, 0, 0);
  tag_INPUTMAP8& map = core.input8Picture;
  if (!map.pixels) return;
  auto at = [&](int x, int y) -> uint8_t& { return map.pixels[size_t(y) * size_t(map.rowBytes) + size_t(x)]; };
  TPictureProgress progress(core, path, width, height, "Reading");
  f.progress = &progress;
  if (f.h.bpp == 1 || f.h.bpp == 4 || f.h.bpp == 8) {
    f.ReadColourTable(map.palette);
    core.Io().MyFileSeek(f.handle, f.h.offset, 0, &f.buffer);
    auto put = [&](int x, int y, int index) { at(x, y) = uint8_t(index); };
    if (f.h.bpp != 1 && f.h.compression)
      f.DecodeRle(f.h.bpp == 8 ? 8 : 4, put);
    else
      f.DecodeIndexed(put);
  } else {
    if (f.h.bpp == 24) f.h.compression = 0;
    f.DecodeDirect([&](int x, int y, const uint8_t* bgr) {
      int level = Picture_Grey_Level(bgr[2], bgr[1], bgr[0]);
      at(x, y) = uint8_t(level);
      map.palette[level][0] = bgr[0], map.palette[level][1] = bgr[1], map.palette[level][2] = bgr[2];
      map.palette[level][3] = 0;
    });
  }
  // Stopped by Esc or a request to close: nothing is made of it.
  if (progress.Stopped()) core.Storage().Free_inputMap8();
}

namespace {
// Nothing written is no success: the save reports it with the reason.
void Refuse_Picture(TVexaBase& core, const char* path, const char* why) {
  char text[600];
  my_sprintf(text, sizeof text, "%s\n%s", path, why);
  core.Io().Report_Write_Problem(text, "Write BMP File");
  ++core.errorCount;
}

// The picture writer takes its kind from the name's extension.
bool Ends_In_Picture_Extension(const char* path, bool bmpOnly) {
  const char* dot = std::strrchr(path, '.');
  if (!dot || std::strchr(dot, '/')) return false;
  return my_stricmp(dot, ".bmp") == 0 || (!bmpOnly && (my_stricmp(dot, ".jpg") == 0 || my_stricmp(dot, ".png") == 0));
}
}  // namespace

void TTexturesPart::Write_BMP_File(const char* path) {
  if (!path || !*path) return;
  tag_OBJECT_DATA* m = core.currentModel;
  if (m->demActive != 2) {
    // A picture of the view at the view's size, in the format of the
    // extension: the OpenGL view rendered, or the software view's picture.
    TMy_Bitmap* soft = m->openGLViewShown ? nullptr : core.View().Get_backTBM();
    if (!m->firstDXF || (!m->openGLViewShown && !soft))
      return Refuse_Picture(core, path, "A BMP file is a picture of the view, and no view shows the model.");
    if (!Ends_In_Picture_Extension(path, false))
      return Refuse_Picture(core, path,
                            "The picture of the view is written as the name's extension says: the name must end in "
                            ".bmp, .jpg or .png. Nothing was written.");
    // The image writers open their files themselves: they are handed the
    // staged copy, so a failed picture leaves the old file as it was.
    const bool isOutput = core.Io().watchOutputOpen && std::strcmp(path, core.outputPath) == 0;
    if (isOutput) core.Io().outputOpenTried = 1;
    bool madeHere = false;
    const std::string name = Write_Name_For(core, path, true, &madeHere);
    const bool written =
        !name.empty() &&
        (soft ? core.Pictures().Write_Bitmap(name.c_str(), soft) != 0
              : core.Render().DoWrite_Thumbnail_Image(name.c_str(), core.View().viewAreaWidth,
                                                      core.View().viewAreaHeight) != 0);
    if (!written) return Refuse_Picture(core, path, "The picture of the view could not be made or written.");
    my_strcpy(core.Render().thumbLastPath, sizeof core.Render().thumbLastPath, path);
    if (isOutput) core.Io().outputOpenedBySave = 1;
    return;
  }
  // The grid's map is written as BMP only.
  if (!Ends_In_Picture_Extension(path, true))
    return Refuse_Picture(core, path, "The grid's map is a BMP picture: the name must end in .bmp. Nothing was written.");
  tag_SANM_DATA* grid = m->currentGrid;
  const int C = grid ? grid->columns : 0, R = grid ? grid->rows : 0;
  // The grid's rows are the map's last ones, northern row first.
  const int top = grid ? grid->demMapHeight - R : -1;
  if (!grid || !grid->demMap8 || C <= 0 || R <= 0 || C > grid->demMapWidth || top < 0)
    return Refuse_Picture(core, path, "The elevation grid has no two-dimensional map to write.");
  const int S = (C + 3) / 4 * 4;
  std::vector<uint8_t> head;
  TByteWriter bytes(head, TByteWriter::kLittleEndian);
  Put_Bmp_Head(bytes, C, R, 8, 256, uint32_t(S), false);
  TExportScope out(core);
  if (!out.Open(path)) return;
  const uint64_t h = out.Handle();
  bool ok = core.Io().MyFileWrite(h, head.data(), 54) == 54;
  for (int i = 0; ok && i < 256; ++i) {
    uint8_t e[4] = {core.demColorMap[i][2], core.demColorMap[i][1], core.demColorMap[i][0], 0};
    ok = core.Io().MyFileWrite(h, e, 4) == 4;
  }
  std::vector<uint8_t> row(size_t(S), 0);
  for (int y = R - 1; ok && y >= 0; --y) {
    std::memcpy(row.data(), grid->demMap8 + size_t(y + top) * size_t(grid->demMapRowBytes), size_t(C));
    ok = core.Io().MyFileWrite(h, row.data(), S) == S;
  }
  out.Close();
  // A short file is a failed write: counted, so the save reports it.
  if (!ok) ++core.errorCount;
}
