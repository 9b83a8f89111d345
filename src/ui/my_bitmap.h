// The program's handle on a picture in memory: a plain pixel store (rows top
// first, each padded to 4 bytes, a 256-entry palette for the palette formats)
// behind the wrapper that readers, writers and the renderer use.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <new>
#include <utility>
#include <vector>

#include "ui/my_canvas.h"

class TByteWriter;

// The head of a picture without compression, its rows bottom first (a
// device-independent bitmap's 40 bytes), which the colour table of
// `colours` entries follows. Its byte count of the rows is 0 unless
// `statesSize` (readers take it from the rows).
void Put_Dib_Head(TByteWriter& out, int width, int height, int bits, uint32_t colours, uint32_t rowBytes,
                  bool statesSize);
// The same after the head of a BMP file.
void Put_Bmp_Head(TByteWriter& out, int width, int height, int bits, uint32_t colours, uint32_t rowBytes,
                  bool statesSize);

// Pixel formats as callers pass them.
enum : int {
  pfDevice = 0,
  pf1bit = 1,
  pf4bit = 2,
  pf8bit = 3,
  pf15bit = 4,
  pf16bit = 5,
  pf24bit = 6,
  pf32bit = 7,
  pfCustom = 8
};
// Handle types: 0 device-independent, 1 device-dependent (no difference here).
enum : int { bmDIB = 0, bmDDB = 1 };

// Largest picture the program holds: each side and the whole pixel store.
constexpr int kMaxPictureSide = 32768;
constexpr uint64_t kMaxPictureBytes = uint64_t(1) << 30;

// Pixel stores come from calloc and their bytes are not written when the
// store grows: a large store is fresh zero pages, and a page is touched only
// when a pixel on it is written (a picture of hundreds of MB is written once,
// by its reader, instead of zeroed first). A large one asks for huge pages.
void* Pixel_Store_Calloc(size_t bytes);
template <class T>
struct TPixel_Allocator {
  using value_type = T;
  TPixel_Allocator() = default;
  template <class U>
  TPixel_Allocator(const TPixel_Allocator<U>&) {}
  T* allocate(size_t n) {
    if (n > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
    if (void* p = Pixel_Store_Calloc(n * sizeof(T))) return static_cast<T*>(p);
    throw std::bad_alloc();
  }
  void deallocate(T* p, size_t) { std::free(p); }
  // Default-initialised: the zeros are calloc's.
  template <class U>
  void construct(U* p) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  template <class U>
  bool operator==(const TPixel_Allocator<U>&) const {
    return true;
  }
};
using TPixelBytes = std::vector<uint8_t, TPixel_Allocator<uint8_t>>;

// The pixel store itself (the platform bitmap of the wrapper), with its
// drawing surface.
struct TMy_BitmapImage {
  TMy_BitmapImage() = default;
  TMy_BitmapImage(const TMy_BitmapImage&) = delete;
  TMy_BitmapImage& operator=(const TMy_BitmapImage&) = delete;
  int width = 0, height = 0;
  int pixelFormat = pf24bit;
  int handleType = bmDIB;
  int rowBytes = 0;
  TPixelBytes bits;  // zero where no pixel was written
  uint8_t palette[256][4] = {};  // blue, green, red, 0
  TMy_Canvas canvas{this};

  // One pixel as blue, green, red, alpha; (x, y) must lie in the picture.
  void ReadBgra(int x, int y, uint8_t out[4]) const;
  // The palette entry nearest to the colour (entries of the format only).
  int NearestIndex(uint8_t red, uint8_t green, uint8_t blue) const;
};

class TMy_Bitmap {
public:
  // Non-zero: the wrapper makes and owns an empty 24-bit picture.
  explicit TMy_Bitmap(int create);
  ~TMy_Bitmap();
  TMy_Bitmap(const TMy_Bitmap&) = delete;
  TMy_Bitmap& operator=(const TMy_Bitmap&) = delete;

  TMy_BitmapImage* GetBitmap() const { return image_; }
  // Borrowing wrappers only; ignored when the wrapper owns its picture.
  void SetBitmap(TMy_BitmapImage* image);
  // Width, height, format, handle type. A size beyond the program's limits
  // is refused and leaves the picture as it was, so callers that check the
  // size they asked for see the refusal.
  void CreateBitmap(int width, int height, int pixelFormat, int handleType);

  int GetWidth() const;
  int GetHeight() const;
  void SetWidth(int width);
  void SetHeight(int height);
  int GetPixelFormat() const;
  // Converts the pixels. Supported targets: 8-bit palette, 24 and 32 bits.
  // True when the picture is in that format afterwards; false, the picture
  // unchanged, for any other target and when the converted picture is
  // refused (beyond the program's limits, or no memory for it): callers that
  // go on to read the pixels in the new format must check. `rowDone`, when
  // given, hears of each row converted and stops the conversion (false,
  // the picture unchanged) by answering false.
  [[nodiscard]] bool SetPixelFormat(int pixelFormat, const std::function<bool(int row)>& rowDone = nullptr);
  int GetHandleType() const;
  void SetHandleType(int handleType);
  int GetEmpty() const;
  // Row 0 is the top row; null outside the picture.
  uint8_t* GetScanLine(int row) const;

  // Palette entries (blue, green, red, 0) of the palette formats; the count copied.
  int GetColorTable(int start, int count, uint8_t (*entries)[4]) const;
  int SetColorTable(int start, int count, const uint8_t (*entries)[4]);

  // Colours as 0x00BBGGRR (PaletteIndex(n) names entry n of a palette format).
  uint32_t GetPixel(int x, int y) const;
  void SetPixel(int x, int y, uint32_t colour);

  // The drawing surface; null without a picture. Its handle serves the
  // palette and copy calls of my_canvas.h.
  TMy_Canvas* GetCanvas() const { return image_ ? &image_->canvas : nullptr; }
  HDC GetCanvasHandle() const { return GetCanvas(); }
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  POINT GetPenPos() const;
  void Rectangle(int x1, int y1, int x2, int y2);
  void Ellipse(int x1, int y1, int x2, int y2);
  void FillRect(const RECT& rect);
  void FloodFill(int x, int y, uint32_t colour, int fillStyle);
  void Polygon(const POINT* points, int lastIndex);
  void SetPenColor(uint32_t colour);
  void SetPenMode(int mode);
  void SetPenStyle(int style);
  void SetPenWidth(int width);
  void SetBrushColor(uint32_t colour);
  void SetBrushStyle(int style);
  // Copies from another wrapper's picture, always as plain source copies;
  // nothing when either side lacks a picture.
  void Draw(int x, int y, const TMy_Bitmap* source);
  void StretchDraw(const RECT& rect, const TMy_Bitmap* source);
  void CopyRect(const RECT& dest, const TMy_Bitmap* source, const RECT& sourceRect);
  // The system handle may go; the pixels stay (nothing to release here).
  void Dormant() {}
  // Replaces the picture with one of the program's own named pictures; 0
  // (picture unchanged) for a name it does not hold. The instance is not used.
  int LoadFromResourceName(void* instance, const char* name);

  // Writes the picture as a BMP file in its own format (1, 4, 8, 24 or 32
  // bits); 1 when written.
  int SaveToFile(const char* path) const;

  static int GetBytesPerRow(int width, int pixelFormat);

private:
  TMy_BitmapImage* image_ = nullptr;
  int owns_ = 0;
  // Reallocates zero-filled, keeping the overlapping pixels; false when refused.
  bool Resize(int width, int height, int pixelFormat);
};
