// Stand-in for the interface framework's picture over a device-independent
// bitmap, holding only what the model core uses: size, pixel format and
// rows. Its owner replaces this header with the real wrapper.
#pragma once

#include <cstdint>
#include <vector>

class TMy_Bitmap {
public:
  // Pixel formats of the platform: 6 is 24 bits, 7 is 32 bits.
  static constexpr int kPf24 = 6, kPf32 = 7;
  explicit TMy_Bitmap(bool ownsPixels = true) : owns(ownsPixels) {}
  bool CreateBitmap(int width, int height, int pixelFormat, int handleType) {
    (void)handleType;
    if (width <= 0 || height <= 0 || (pixelFormat != kPf24 && pixelFormat != kPf32)) return false;
    int bytes = pixelFormat == kPf32 ? 4 : 3;
    rowBytes = ((width * bytes + 3) / 4) * 4;
    pixels.assign(size_t(rowBytes) * size_t(height), 0);
    w = width, h = height, format = pixelFormat;
    return true;
  }
  int GetWidth() const { return w; }
  int GetHeight() const { return h; }
  int GetPixelFormat() const { return format; }
  uint8_t* GetScanLine(int row) {
    if (row < 0 || row >= h || pixels.empty()) return nullptr;
    return pixels.data() + size_t(row) * size_t(rowBytes);
  }

private:
  bool owns;
  int w = 0, h = 0, format = 0, rowBytes = 0;
  std::vector<uint8_t> pixels;
};
