/*
 * Holds a picture as rows of pixels in one of several depths, converts it between depths and
 * writes it as a BMP file. TMy_Bitmap is a thin handle on a TMy_BitmapImage that it either owns or
 * has been lent, and without an image its calls do nothing or return a neutral value. Changes of
 * size and format build new storage first and swap it in at the end, so a failure leaves the old
 * picture intact. Drawing calls go to the image's canvas. Rows are kept top first in memory and
 * padded to four bytes, and saving writes them bottom first.
 */
#include "ui/my_bitmap.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <new>

#include "io/byte_writer.h"
#include "model/spare_pages.h"

namespace {
// The 0 for any other format means "no pixel storage": Resize then allocates no rows and
// SaveToFile refuses.
int BitsOf(int pixelFormat) {
  switch (pixelFormat) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    case pf24bit: return 24;
    case pf32bit: return 32;
    default: return 0;
  }
}

bool IsPaletteFormat(int pixelFormat) { return pixelFormat == pf1bit || pixelFormat == pf4bit || pixelFormat == pf8bit; }

}  // namespace

// Writes the 40-byte BITMAPINFOHEADER. The positive height tells readers that the rows follow
// bottom first, so the caller must supply them in that order. With `statesSize` false the data
// size is written as 0, which the format allows for uncompressed pixels. `colours` goes out twice,
// as the colours used and the colours that matter.
void Put_Dib_Head(TByteWriter& out, int width, int height, int bits, uint32_t colours, uint32_t rowBytes,
                  bool statesSize) {
  const uint32_t dataBytes = rowBytes * uint32_t(height);
  out.U32(40);
  out.U32(uint32_t(width));
  out.U32(uint32_t(height));
  out.U16(1);
  out.U16(uint16_t(bits));
  out.U32(0);
  out.U32(statesSize ? dataBytes : 0);
  out.U32(0);
  out.U32(0);
  out.U32(colours);
  out.U32(colours);
}

void Put_Bmp_Head(TByteWriter& out, int width, int height, int bits, uint32_t colours, uint32_t rowBytes,
                  bool statesSize) {
  // 14 bytes of file header and 40 of picture header make 54, and each palette entry adds 4: an
  // 8-bit picture with 256 colours starts its pixels at 54 + 1024 = 1078.
  const uint32_t offset = 54 + colours * 4;
  out.Bytes("BM", 2);
  out.U32(offset + rowBytes * uint32_t(height));
  out.U32(0);
  out.U32(offset);
  Put_Dib_Head(out, width, height, bits, colours, rowBytes, statesSize);
}

// Returns zeroed memory. A request for 0 bytes still asks for one, so that null means only that
// memory ran out. The block comes from calloc and has to be released with free.
void* Pixel_Store_Calloc(size_t bytes) {
  void* p = std::calloc(bytes ? bytes : 1, 1);
  // Each small page of a large picture costs a fault when first written.
  if (bytes >= size_t(16) << 20) Model_Advise_Huge_Pages(p, bytes);
  return p;
}

// Gives one pixel as blue, green, red, alpha, whatever the depth. Nothing checks x and y, so the
// caller must keep them inside the picture.
void TMy_BitmapImage::ReadBgra(int x, int y, uint8_t out[4]) const {
  const TMy_BitmapImage& im = *this;
  const uint8_t* row = im.bits.data() + size_t(y) * size_t(im.rowBytes);
  int index = -1;
  switch (im.pixelFormat) {
    // The leftmost pixel sits in the highest bit: x = 10 reads byte 1 and shifts it right by 5.
    case pf1bit: index = (row[x >> 3] >> (7 - (x & 7))) & 1; break;
    // An even x is the high half of its byte, an odd x the low half.
    case pf4bit: index = (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4); break;
    case pf8bit: index = row[x]; break;
    case pf24bit:
      std::memcpy(out, row + size_t(x) * 3, 3);
      out[3] = 255;
      return;
    // Only this format carries a fourth byte of its own; the 24-bit and palette formats report
    // 255.
    case pf32bit: std::memcpy(out, row + size_t(x) * 4, 4); return;
    default: std::memset(out, 0, 4); return;
  }
  std::memcpy(out, im.palette[index], 3);
  out[3] = 255;
}

// Searches by squared distance in red, green and blue. On a tie the lowest index wins, and an
// exact match ends the search early. Formats other than 1 and 4 bits search all 256 entries.
int TMy_BitmapImage::NearestIndex(uint8_t red, uint8_t green, uint8_t blue) const {
  int entries = pixelFormat == pf1bit ? 2 : pixelFormat == pf4bit ? 16 : 256;
  int best = 0;
  long bestDist = -1;
  for (int i = 0; i < entries; ++i) {
    long db = palette[i][0] - blue, dg = palette[i][1] - green, dr = palette[i][2] - red;
    long d = db * db + dg * dg + dr * dr;
    if (bestDist < 0 || d < bestDist) best = i, bestDist = d;
    if (d == 0) break;
  }
  return best;
}

// With `create` 0 the handle starts empty and waits for SetBitmap. A failed allocation ends in the
// same empty state instead of throwing.
TMy_Bitmap::TMy_Bitmap(int create) {
  if (!create) return;
  image_ = new (std::nothrow) TMy_BitmapImage;
  owns_ = image_ ? 1 : 0;
}

TMy_Bitmap::~TMy_Bitmap() {
  if (owns_) delete image_;
  image_ = nullptr;
}

// Lends the handle an image that the destructor will not delete, so the lender must keep it alive.
// A handle that owns its image ignores the call, which would otherwise leak that image.
void TMy_Bitmap::SetBitmap(TMy_BitmapImage* image) {
  if (!owns_) image_ = image;
}

// Rounds each row up to a multiple of 4 bytes, as BMP files require. A width of 10 gives 4 bytes
// at 1 bit, 8 at 4 bits, 12 at 8 bits, 32 at 24 bits (from 30) and 40 at 32 bits.
int TMy_Bitmap::GetBytesPerRow(int width, int pixelFormat) {
  switch (pixelFormat) {
    case pf1bit: return ((width + 7) / 8 + 3) / 4 * 4;
    case pf4bit: return ((width + 1) / 2 + 3) / 4 * 4;
    case pf8bit: return (width + 3) / 4 * 4;
    case pf24bit: return (3 * width + 3) / 4 * 4;
    case pf32bit: return 4 * width;
    default: return 0;
  }
}

bool TMy_Bitmap::Resize(int width, int height, int pixelFormat) {
  if (!image_ || width < 0 || height < 0 || width > kMaxPictureSide || height > kMaxPictureSide) return false;
  int bits = BitsOf(pixelFormat);
  uint64_t rowBytes = bits ? uint64_t(GetBytesPerRow(width, pixelFormat)) : 0;
  // Computed in 64 bits so that the limit below is tested on the true size, not on a wrapped one.
  uint64_t total = rowBytes * uint64_t(height);
  if (total > kMaxPictureBytes) return false;
  TPixelBytes bits2;
  try {
    // Allocated before the image is touched: on failure the caller gets false and still has the
    // old picture.
    bits2.resize(size_t(total));
  } catch (...) {
    return false;
  }
  TMy_BitmapImage& im = *image_;
  // Old pixels survive only when the format is unchanged, since the bytes would mean something
  // else in another one. Rows are copied one at a time because the row length may differ, which
  // keeps the top left part.
  if (pixelFormat == im.pixelFormat && im.rowBytes > 0) {
    uint64_t keep = std::min<uint64_t>(rowBytes, uint64_t(im.rowBytes));
    for (int y = 0; y < height && y < im.height; ++y)
      std::memcpy(bits2.data() + size_t(y) * rowBytes, im.bits.data() + size_t(y) * size_t(im.rowBytes), size_t(keep));
  }
  im.bits.swap(bits2);
  im.width = width;
  im.height = height;
  im.pixelFormat = pixelFormat;
  im.rowBytes = int(rowBytes);
  return true;
}

void TMy_Bitmap::CreateBitmap(int width, int height, int pixelFormat, int handleType) {
  if (!image_) return;
  if (!Resize(width, height, pixelFormat)) return;
  // Set only after Resize has succeeded, so a refused size leaves the handle type alone too.
  image_->handleType = handleType;
}

int TMy_Bitmap::GetWidth() const { return image_ ? image_->width : 0; }
int TMy_Bitmap::GetHeight() const { return image_ ? image_->height : 0; }
void TMy_Bitmap::SetWidth(int width) {
  // A refused or failed resize is not reported here; the caller can tell only by reading the width
  // back.
  if (image_) Resize(width, image_->height, image_->pixelFormat);
}
void TMy_Bitmap::SetHeight(int height) {
  if (image_) Resize(image_->width, height, image_->pixelFormat);
}
int TMy_Bitmap::GetPixelFormat() const { return image_ ? image_->pixelFormat : pfDevice; }
int TMy_Bitmap::GetHandleType() const { return image_ ? image_->handleType : bmDIB; }
void TMy_Bitmap::SetHandleType(int handleType) {
  if (image_) image_->handleType = handleType;
}
int TMy_Bitmap::GetEmpty() const { return !image_ || image_->width == 0 || image_->height == 0 ? 1 : 0; }

// Row 0 is the top row. The pointer goes straight into the image's storage and is stale after a
// resize or a format change, which swap that storage. Formats without pixel storage give null.
uint8_t* TMy_Bitmap::GetScanLine(int row) const {
  if (!image_ || row < 0 || row >= image_->height || image_->rowBytes == 0) return nullptr;
  return const_cast<uint8_t*>(image_->bits.data()) + size_t(row) * size_t(image_->rowBytes);
}

// Converts only to 8, 24 or 32 bits, though from any format ReadBgra can read. `rowDone` is called
// after each converted row and may return false to abandon the work; the picture then stays as it
// was. An unchanged format returns true without calling it.
bool TMy_Bitmap::SetPixelFormat(int pixelFormat, const std::function<bool(int)>& rowDone) {
  if (!image_) return false;
  if (pixelFormat == image_->pixelFormat) return true;
  if (pixelFormat != pf8bit && pixelFormat != pf24bit && pixelFormat != pf32bit) return false;
  TMy_BitmapImage& old = *image_;
  TMy_BitmapImage next;
  next.handleType = old.handleType;
  TMy_BitmapImage* keep = image_;
  // Resize works on image_, so the pointer is aimed at the new image for that one call and put
  // back before any return; otherwise it would be left pointing at a local.
  image_ = &next;
  bool ok = Resize(old.width, old.height, pixelFormat);
  image_ = keep;
  if (!ok) return false;
  // An exact palette when the picture has few enough colours, else a 6x7x6 cube.
  std::map<uint32_t, int> exact;
  bool useExact = true;
  if (pixelFormat == pf8bit) {
    uint8_t p[4];
    for (int y = 0; y < old.height && useExact; ++y)
      for (int x = 0; x < old.width; ++x) {
        old.ReadBgra(x, y, p);
        // The key holds blue, green and red only, so pixels that differ just in alpha share one
        // palette slot.
        uint32_t key = p[0] | (p[1] << 8) | (uint32_t(p[2]) << 16);
        if (exact.count(key)) continue;
        // Reached by the 257th distinct colour. The break leaves only the inner loop; useExact
        // stops the outer one.
        if (exact.size() == 256) {
          useExact = false;
          break;
        }
        int slot = int(exact.size());
        exact[key] = slot;
        next.palette[slot][0] = p[0];
        next.palette[slot][1] = p[1];
        next.palette[slot][2] = p[2];
      }
    if (!useExact) {
      // Clears the exact entries gathered so far. The cube fills 0 to 251, and the last four stay
      // zero.
      std::memset(next.palette, 0, sizeof next.palette);
      for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 7; ++g)
          for (int b = 0; b < 6; ++b) {
            // Blue runs fastest, then green, then red; the top corner r = 5, g = 6, b = 5 gives
            // (35 + 6) * 6 + 5 = 251. The conversion below must use the same formula.
            int i = (r * 7 + g) * 6 + b;
            next.palette[i][0] = uint8_t(b * 255 / 5);
            next.palette[i][1] = uint8_t(g * 255 / 6);
            next.palette[i][2] = uint8_t(r * 255 / 5);
          }
    }
  }
  uint8_t p[4];
  for (int y = 0; y < old.height; ++y) {
    uint8_t* row = next.bits.data() + size_t(y) * size_t(next.rowBytes);
    for (int x = 0; x < old.width; ++x) {
      old.ReadBgra(x, y, p);
      if (pixelFormat == pf24bit) {
        std::memcpy(row + size_t(x) * 3, p, 3);
      } else if (pixelFormat == pf32bit) {
        std::memcpy(row + size_t(x) * 4, p, 4);
      } else if (useExact) {
        // The lookup always finds its key, because the first pass visited every pixel before
        // useExact could remain true.
        row[x] = uint8_t(exact[p[0] | (p[1] << 8) | (uint32_t(p[2]) << 16)]);
      } else {
        // Adding 127 rounds to the nearest level. Red 200, green 100, blue 30 give levels 4, 2 and
        // 1, so index (4 * 7 + 2) * 6 + 1 = 181, whose entry is red 204, green 85, blue 51.
        int r = (p[2] * 5 + 127) / 255, g = (p[1] * 6 + 127) / 255, b = (p[0] * 5 + 127) / 255;
        row[x] = uint8_t((r * 7 + g) * 6 + b);
      }
    }
    if (rowDone && !rowDone(y)) return false;
  }
  // From here on nothing can fail, so pixels, format and row length change together. Going to 24
  // or 32 bits leaves the old palette in place, unused by ReadBgra.
  if (IsPaletteFormat(pixelFormat)) std::memcpy(old.palette, next.palette, sizeof old.palette);
  old.bits.swap(next.bits);
  old.pixelFormat = pixelFormat;
  old.rowBytes = next.rowBytes;
  return true;
}

int TMy_Bitmap::GetColorTable(int start, int count, uint8_t (*entries)[4]) const {
  if (!image_ || !entries || !IsPaletteFormat(image_->pixelFormat) || start < 0 || count <= 0) return 0;
  int n = 0;
  // Stops at entry 255 and returns how many were copied: start 250 with count 10 gives 6.
  // `entries` needs room for that many, and all four bytes of each are copied.
  for (int i = start; i < 256 && n < count; ++i, ++n) std::memcpy(entries[n], image_->palette[i], 4);
  return n;
}

int TMy_Bitmap::SetColorTable(int start, int count, const uint8_t (*entries)[4]) {
  if (!image_ || !entries || !IsPaletteFormat(image_->pixelFormat) || start < 0 || count <= 0) return 0;
  int n = 0;
  for (int i = start; i < 256 && n < count; ++i, ++n) std::memcpy(image_->palette[i], entries[n], 4);
  return n;
}

uint32_t TMy_Bitmap::GetPixel(int x, int y) const { return image_ ? image_->canvas.GetPixel(x, y) : 0; }

void TMy_Bitmap::SetPixel(int x, int y, uint32_t colour) {
  if (image_) image_->canvas.SetPixel(x, y, colour);
}

void TMy_Bitmap::MoveTo(int x, int y) {
  if (image_) image_->canvas.MoveTo(x, y);
}
void TMy_Bitmap::LineTo(int x, int y) {
  if (image_) image_->canvas.LineTo(x, y);
}
POINT TMy_Bitmap::GetPenPos() const { return image_ ? image_->canvas.PenPos() : POINT{}; }
void TMy_Bitmap::Rectangle(int x1, int y1, int x2, int y2) {
  if (image_) image_->canvas.Rectangle(x1, y1, x2, y2);
}
void TMy_Bitmap::Ellipse(int x1, int y1, int x2, int y2) {
  if (image_) image_->canvas.Ellipse(x1, y1, x2, y2);
}
void TMy_Bitmap::FillRect(const RECT& rect) {
  if (image_) image_->canvas.FillRect(rect);
}
void TMy_Bitmap::FloodFill(int x, int y, uint32_t colour, int fillStyle) {
  if (image_) image_->canvas.FloodFill(x, y, colour, fillStyle);
}
void TMy_Bitmap::Polygon(const POINT* points, int lastIndex) {
  if (image_) image_->canvas.Polygon(points, lastIndex);
}
void TMy_Bitmap::SetPenColor(uint32_t colour) {
  if (image_) image_->canvas.penColor = colour;
}
void TMy_Bitmap::SetPenMode(int mode) {
  if (image_) image_->canvas.penMode = mode;
}
void TMy_Bitmap::SetPenStyle(int style) {
  if (image_) image_->canvas.penStyle = style;
}
void TMy_Bitmap::SetPenWidth(int width) {
  if (image_) image_->canvas.penWidth = width;
}
void TMy_Bitmap::SetBrushColor(uint32_t colour) {
  if (image_) image_->canvas.brushColor = colour;
}
void TMy_Bitmap::SetBrushStyle(int style) {
  if (image_) image_->canvas.brushStyle = style;
}
void TMy_Bitmap::Draw(int x, int y, const TMy_Bitmap* source) {
  // Both handles need an image; if either has none, nothing is drawn. The same holds for
  // StretchDraw and CopyRect.
  if (image_ && source && source->image_) image_->canvas.Draw(x, y, source->image_);
}
void TMy_Bitmap::StretchDraw(const RECT& rect, const TMy_Bitmap* source) {
  if (image_ && source && source->image_) image_->canvas.StretchDraw(rect, source->image_);
}
void TMy_Bitmap::CopyRect(const RECT& dest, const TMy_Bitmap* source, const RECT& sourceRect) {
  if (image_ && source && source->image_) image_->canvas.CopyRect(dest, source->image_, sourceRect);
}

// Returns 1 only when the whole file has been written and closed. An empty picture, or a format
// without pixel storage, is refused before the file is opened, so whatever stands at the path is
// left alone.
int TMy_Bitmap::SaveToFile(const char* path) const {
  if (!path || !image_ || GetEmpty()) return 0;
  const TMy_BitmapImage& im = *image_;
  int bits = BitsOf(im.pixelFormat);
  if (!bits) return 0;
  uint32_t colours = IsPaletteFormat(im.pixelFormat) ? (1u << bits) : 0;
  std::vector<uint8_t> head;
  TByteWriter out(head, TByteWriter::kLittleEndian);
  Put_Bmp_Head(out, im.width, im.height, bits, colours, uint32_t(im.rowBytes), true);
  for (uint32_t i = 0; i < colours; ++i) {
    // Three colour bytes and a zero: the fourth byte of a palette entry is reserved in the file,
    // so the stored one is not passed on.
    out.Bytes(im.palette[i], 3);
    out.U8(0);
  }
  FILE* f = std::fopen(path, "wb");
  if (!f) return 0;
  bool ok = std::fwrite(head.data(), 1, head.size(), f) == head.size();
  // Last row first, to match the positive height in the header. Rows go out with their padding, as
  // rowBytes already has the file's alignment.
  for (int y = im.height - 1; ok && y >= 0; --y)
    ok = std::fwrite(GetScanLine(y), 1, size_t(im.rowBytes), f) == size_t(im.rowBytes);
  // fclose stands first so that the file is closed even after a failed write, and an error that
  // shows up only when the buffer is flushed counts as well.
  ok = (std::fclose(f) == 0) && ok;
  // Opening with "wb" has already emptied any earlier file, so after a failure only a fragment
  // would remain.
  if (!ok) std::remove(path);
  return ok ? 1 : 0;
}
