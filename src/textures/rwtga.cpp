/*
 * Turns a Targa file into a bitmap in one forward pass: header, optional colour map, then pixels,
 * either raw or packed in runs. Small lambdas in the reader share its state: one decodes a pixel
 * from the file, another places it and moves the row and column on. Truecolour, grey and mapped
 * pictures are built with four bytes a pixel and then narrowed if their alpha is uniform, while
 * indexed ones keep one byte. The reader works in the object's own buffer and header, so two reads
 * on one object must not overlap.
 */
#include "textures/rwtga.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/picture_part.h"
#include "app/vexabase.h"
#include "io/byte_reader.h"
#include "io/filescope.h"
#include "io/format_table.h"
#include "io/io_part.h"
#include "textures/pictures.h"
#include "ui/my_bitmap.h"

TRwtga* rwtga = nullptr;

namespace {
constexpr tag_READ_DOOR kTgaDoor{"Reading TGA File", kHoldLoad, false, nullptr};

// A picture whose alpha says nothing (all 0 or all 255) becomes 24 bits; one
// that cannot be made smaller stays 32 bits, opaque as its file is. 0 when
// stopped.
int Tga_Narrow_Alpha(TVexaBase& c, const char* path, TMy_Bitmap* bitmap) {
  // A picture using both 0 and 255 but nothing between leaves all three flags false, so its alpha
  // is kept as a mask.
  bool mixed = false, all0 = true, all255 = true;
  for (int y = 0; y < bitmap->GetHeight() && !mixed; ++y) {
    const uint8_t* r = bitmap->GetScanLine(y);
    for (int x = 0; x < bitmap->GetWidth(); ++x) {
      uint8_t a = r[size_t(x) * 4 + 3];
      mixed = mixed || (a != 0 && a != 255);
      all0 = all0 && a == 0;
      all255 = all255 && a == 255;
    }
  }
  TPictureProgress converting(c, path, bitmap->GetWidth(), bitmap->GetHeight(), "Converting");
  if (!mixed && (all0 || all255) && !bitmap->SetPixelFormat(pf24bit, [&](int y) { return converting.Row(y); }))
    c.Pictures().Set_Bitmap_Alpha(bitmap, 255);
  return converting.Stopped() ? 0 : 1;
}
}  // namespace

int TRwtga::Read_TGA_File(const char* path, TMy_Bitmap* bitmap) {
  if (!bitmap) return 0;
  TVexaBase& c = *vexa_;
  TReadScope file(c, path, &buffer_);
  if (!file.Enter(kTgaDoor)) return 0;
  const uint64_t handle = file.Handle();

  // A short read counts as failure, even if some bytes arrived.
  auto read = [&](void* to, int64_t n) { return c.Io().MyFileRead(handle, to, n, &buffer_) == n; };
  auto u8 = [&](uint8_t& v) { return read(&v, 1); };
  // A 16-bit colour's five bits of blue, green and red.
  auto rgb555 = [](const uint8_t b[2], uint8_t out[3]) {
    // The top bit is ignored and the low three bits of each result stay 0: 0x7C00 gives red 31 <<
    // 3 = 248, not 255.
    const uint16_t v = TByteReader(b, 2, TByteReader::kLittleEndian).U16();
    out[0] = uint8_t((v & 0x1F) << 3), out[1] = uint8_t(((v >> 5) & 0x1F) << 3);
    out[2] = uint8_t(((v >> 10) & 0x1F) << 3);
  };
  Header& h = header_;
  h = {};
  uint8_t head[18] = {};
  const bool ok = read(head, sizeof head);
  if (ok) {
    TByteReader in(head, sizeof head, TByteReader::kLittleEndian);
    h.idLength = in.U8(), h.colourMapType = in.U8(), h.imageType = in.U8();
    h.firstEntry = in.U16(), h.mapLength = in.U16(), h.entrySize = in.U8();
    h.xOrigin = in.U16(), h.yOrigin = in.U16(), h.width = in.U16(), h.height = in.U16();
    h.depth = in.U8(), h.descriptor = in.U8();
  }
  // The footer of the later version changes nothing in the picture.
  int result = 0;
  std::vector<uint8_t> table;  // blue, green, red, alpha for indexes 0 .. first + length - 1
  // The map is skipped even when the picture does not use it. Entry bits round up to whole bytes:
  // no id and 256 entries of 24 bits give 18 + 0 + 256 * 3 = 786.
  const int64_t dataStart = 18 + int64_t(h.idLength) +
                            (h.colourMapType ? int64_t(h.mapLength) * ((h.entrySize + 7) / 8) : 0);
  if (ok && h.colourMapType && h.mapLength && (h.entrySize == 16 || h.entrySize == 24 || h.entrySize == 32) &&
      (h.imageType == 1 || h.imageType == 9) && c.Io().MyFileSeek(handle, 18 + h.idLength, 0, &buffer_) == 18 + h.idLength) {
    // Slots below firstEntry are filled with zeros, so a pixel's index addresses the table
    // directly, without subtracting firstEntry.
    table.assign(size_t(h.firstEntry + h.mapLength) * 4, 0);
    for (int i = h.firstEntry; i < h.firstEntry + h.mapLength; ++i) {
      uint8_t* e = &table[size_t(i) * 4];
      uint8_t b[4] = {};
      // A map that ends early leaves its remaining entries black.
      if (!read(b, h.entrySize / 8)) break;
      if (h.entrySize == 16) {
        rgb555(b, e);
      } else {
        e[0] = b[0], e[1] = b[1], e[2] = b[2], e[3] = h.entrySize == 32 ? b[3] : 0;
      }
    }
  }
  // Mapped types need a loaded table; without one the picture is refused.
  const bool typeOk = h.imageType == 2 || h.imageType == 3 || h.imageType == 10 || h.imageType == 11 ||
                      ((h.imageType == 1 || h.imageType == 9) && !table.empty());
  const bool depthOk = h.depth == 8 || h.depth == 16 || h.depth == 24 || h.depth == 32;
  // Read for the input map, a colour-mapped picture keeps its indexes.
  const bool indexes = (h.imageType == 1 || h.imageType == 9) && h.depth == 8 && !table.empty() &&
                       Picture_Keeps_Indexes(c);
  const int bytes = indexes ? 1 : 4;
  // Four bytes a pixel, and three more while a picture without alpha is
  // turned into a 24-bit one.
  if (ok && h.width && h.height && typeOk && depthOk &&
      Picture_Weigh(c, path, h.width, h.height, 4, int64_t(h.width) * h.height * 7) &&
      c.Io().MyFileSeek(handle, dataStart, 0, &buffer_) == dataStart) {
    if (indexes) {
      // Only three bytes of each entry are copied, so the fourth stays 0. A table shorter than 256
      // entries leaves the rest black.
      uint8_t palette[256][4] = {};
      for (size_t i = 0; i < 256 && i * 4 < table.size(); ++i)
        std::memcpy(palette[i], &table[i * 4], 3);
      Picture_Indexed(bitmap, h.width, h.height, palette, 256);
    } else {
      bitmap->CreateBitmap(h.width, h.height, pf32bit, bmDIB);
    }
    // The size tells whether the bitmap was really made before its rows are touched.
    if (bitmap->GetWidth() == h.width && bitmap->GetHeight() == h.height) {
      result = 1;
      const int width = h.width, height = h.height;
      // Pixels the file never supplies keep these zeros.
      for (int y = 0; y < height; ++y) std::memset(bitmap->GetScanLine(y), 0, size_t(width) * size_t(bytes));
      auto pixel = [&](uint8_t out[4]) {
        uint8_t b[4] = {};
        if (!read(b, h.depth / 8)) return false;
        if (indexes) {
          out[0] = b[0];
        } else if (h.depth == 32) {
          std::memcpy(out, b, 4);
        } else if (h.depth == 24) {
          out[0] = b[0], out[1] = b[1], out[2] = b[2], out[3] = 0;
        } else if (h.depth == 16) {
          rgb555(b, out);
          out[3] = 0;
        } else if (!table.empty()) {
          // An index beyond the table is black.
          if (size_t(b[0]) * 4 < table.size())
            std::memcpy(out, &table[size_t(b[0]) * 4], 4);
          else
            std::memset(out, 0, 4);
        } else {
          // Grey: the table is filled only for types 1 and 9, so other 8-bit pictures arrive here.
          out[0] = out[1] = out[2] = b[0], out[3] = 0;
        }
        return true;
      };
      auto rowOf = [&](int i) { return (h.descriptor & 0x20) ? i : height - 1 - i; };
      const bool rle = h.imageType >= 9;
      // Position in file order, kept between packets so that a run may cross the end of a row.
      int row = 0, col = 0;
      TPictureProgress progress(c, path, width, height, "Reading");
      auto store = [&](const uint8_t p[4]) {
        // Pixels past the last row have no place and are dropped.
        if (row >= height) return;
        std::memcpy(bitmap->GetScanLine(rowOf(row)) + size_t(col) * size_t(bytes), p, size_t(bytes));
        if (++col == width) col = 0, progress.Row(row++);
      };
      uint8_t p[4];
      while (row < height && !progress.Stopped()) {
        if (!rle) {
          if (!pixel(p)) break;
          store(p);
          continue;
        }
        uint8_t head;
        if (!u8(head)) break;
        bool failed = false;
        // A literal packet holds head + 1 separate pixels: 5 means six.
        if (head < 128) {
          for (int i = 0; i <= head && !failed; ++i)
            if (pixel(p))
              store(p);
            else
              failed = true;
        } else {
          // A run packet stores one pixel head - 127 times: 128 gives one copy, 255 gives 128.
          if (!pixel(p)) break;
          for (int i = 0; i < head - 127; ++i) store(p);
        }
        // Leaves result at 1, so the pixels stored before the data ended are kept.
        if (failed) break;
      }
      // Esc or a request to close: the picture is not made.
      if (progress.Stopped()) result = 0;
      // Bit 0x10 marks rows stored right to left. Swapping up to width / 2 mirrors each once; at
      // width 5 the middle pixel stays put.
      if (h.descriptor & 0x10)
        for (int y = 0; y < height && result; ++y) {
          uint8_t* r = bitmap->GetScanLine(y);
          for (int x = 0; x < width / 2; ++x)
            std::swap_ranges(r + size_t(x) * size_t(bytes), r + size_t(x + 1) * size_t(bytes),
                             r + size_t(width - 1 - x) * size_t(bytes));
        }
    }
  }
  file.Close();
  // Narrowing reads four bytes a pixel, so indexed pictures must not reach it. After a counted
  // error it is skipped too, and the bitmap stays at 32 bits.
  if (result == 1 && c.errorCount == 0 && !indexes) result = Tga_Narrow_Alpha(c, path, bitmap);
  // Resets the error state without changing the result already decided.
  if (c.errorCount) {
    c.errorCount = 0;
    c.viewAbort = 0;
  }
  return result;
}
