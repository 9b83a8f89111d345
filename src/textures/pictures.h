// Helpers shared by the picture readers.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "io/byte_reader.h"

// The grey level 0..255 of a colour, as the input map and the converters use it.
int Picture_Grey_Level(int red, int green, int blue);

// The extension of a path with its dot ("" when none); either separator splits.
inline const char* Picture_Extension(const char* path) {
  const char* dot = nullptr;
  for (const char* p = path; p && *p; ++p) {
    if (*p == '/' || *p == '\\') dot = nullptr;
    else if (*p == '.') dot = p;
  }
  return dot ? dot : "";
}

class TVexaBase;
class TMy_Bitmap;

// Whether a palette picture read now keeps its indexes, one byte a pixel
// with its palette, rather than becoming true colour: while it is read into
// the input map, whose conversions take heights and layers from the indexes.
bool Picture_Keeps_Indexes(TVexaBase& core);
// The palette of a grey picture of `bits` (1, 2, 4 or 8) a sample read as
// indexes: entry i the grey sample i shows (white for 0 when `whiteIsZero`),
// blue, green, red, 0. The count of entries.
int Picture_Grey_Palette(int bits, bool whiteIsZero, uint8_t (*palette)[4]);
// Says, once a read, that a picture of 16-bit samples read for the input
// map, which holds 8 bits a pixel, was taken at their upper 8 bits.
void Picture_Samples_Narrowed(TVexaBase& core, const char* path);
// Makes `bitmap` an 8-bit picture of width x height whose palette holds the
// `count` entries (blue, green, red, 0), black past them; false when the
// picture is refused.
bool Picture_Indexed(TMy_Bitmap* bitmap, int width, int height, const uint8_t (*palette)[4], int count);

// Whether a picture of `width` x `height` pixels may be read: held at
// `bytesPerPixel` it must lie within the program's picture limits, and
// `bytes` (all that its reading holds at its height, with what the caller
// makes of it, see TPictureCopies) must fit what the read's budget has left
// (held only while the picture is read, so nothing is taken). Weighed from
// its header, before anything is decoded. A picture refused is named in the
// program's message, once a read, and is not read.
bool Picture_Weigh(TVexaBase& core, const char* path, int64_t width, int64_t height, int bytesPerPixel, int64_t bytes);

// Says why the picture at `path` is not read ("The picture is not read."
// after `reason`), once a read, as Picture_Weigh says its refusals.
void Picture_Refused(TVexaBase& core, const char* path, const char* reason);

// While one lives, every picture read is weighed with `bytesPerPixel` more
// for each of its pixels: what the caller makes of it beside the picture
// (a packed copy for a picture file, the pixels a model file holds until it
// is written), so that both are weighed before the picture is decoded.
class TPictureCopies {
 public:
  explicit TPictureCopies(int bytesPerPixel);
  ~TPictureCopies();
  TPictureCopies(const TPictureCopies&) = delete;
  TPictureCopies& operator=(const TPictureCopies&) = delete;

 private:
  int outer_;
};

// The rows of a picture being decoded or converted, as they are done. About
// every million pixels the cancel request is polled, as the readers poll
// it: Esc or a request to close stops the work. Work that runs past two
// seconds shows in the status line how far it has come.
class TPictureProgress {
 public:
  // `doing` heads the status line ("Reading", "Converting").
  TPictureProgress(TVexaBase& core, const char* path, int64_t width, int64_t rows, const char* doing);
  TPictureProgress(const TPictureProgress&) = delete;
  TPictureProgress& operator=(const TPictureProgress&) = delete;
  // After row `row` (0-based) is done, the last of `rows` done in one step:
  // false once the work is to stop.
  bool Row(int64_t row, int64_t rows = 1);
  bool Stopped() const { return stopped_; }

 private:
  TVexaBase& core_;
  const char* path_;
  const char* doing_;
  int64_t width_, rows_, pixels_ = 0;
  uint64_t cancels_;
  std::chrono::steady_clock::time_point start_, shown_;
  bool stopped_ = false;
};

// Brings a picture read for output to `pixelFormat` (pf8bit, pf24bit or
// pf32bit). False, with the reason said once a read (naming `path`) and the
// picture as it was, when the converted picture is beyond the program's
// limits or no memory can be had for it: the picture is then left out.
[[nodiscard]] bool Picture_Set_Format(TVexaBase& core, const char* path, TMy_Bitmap* picture, int pixelFormat);
// The same for true colour: 24 bits, unless the picture has 32 already.
[[nodiscard]] bool Picture_True_Colour(TVexaBase& core, const char* path, TMy_Bitmap* picture);

// The width and height a picture file's first `n` bytes give (BMP, PNG,
// JPEG, GIF, TIFF, IFF, Targa); false when they give none, as when the
// header lies beyond them.
bool Picture_Header_Size(const uint8_t* bytes, size_t n, int64_t* width, int64_t* height);
// Reads up to `n` bytes at `offset` of the picture into `to`: the count read.
using TPictureBytesAt = std::function<size_t(uint64_t offset, uint8_t* to, size_t n)>;
// The same, where a header may lie past the first bytes (a TIFF's directory
// is written after its image data): it is read through `more`.
bool Picture_Header_Size(const uint8_t* bytes, size_t n, const TPictureBytesAt& more, int64_t* width,
                         int64_t* height);
// The size a picture file's header gives, wherever in the file it lies.
bool Picture_File_Header_Size(const char* path, int64_t* width, int64_t* height);

// Whether the first bytes of a file (at least 18 of them, where there are)
// start a picture of a kind this program reads: BMP, PNG, JPEG, GIF, TIFF,
// IFF, or a Targa header whose fields make sense (a Targa has no mark).
inline bool Picture_Bytes(const uint8_t* b, size_t n) {
  auto starts = [&](const char* mark, size_t k) {
    if (n < k) return false;
    for (size_t i = 0; i < k; ++i)
      if (b[i] != uint8_t(mark[i])) return false;
    return true;
  };
  if (starts("BM", 2) || starts("\x89PNG", 4) || starts("\xFF\xD8\xFF", 3) || starts("GIF8", 4) ||
      starts("II*\0", 4) || starts("MM\0*", 4) || starts("FORM", 4))
    return true;
  if (n < 18) return false;
  const int colourMap = b[1], type = b[2], depth = b[16];
  const bool typeKnown = type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11;
  const bool depthKnown = depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
  TByteReader le(b, n, TByteReader::kLittleEndian);
  const int width = le.U16_At(12), height = le.U16_At(14);
  return colourMap <= 1 && typeKnown && depthKnown && width > 0 && height > 0;
}
