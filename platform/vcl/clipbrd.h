// The clipboard: Unicode text and device-independent bitmaps. A bitmap put
// here by the program comes back byte for byte (an 8-bit palette stays
// exact) while the program still owns the clipboard; other programs get it
// as an RGB picture, and a picture from them arrives as a 24-bit bitmap.
// Without a display the clipboard lives inside the program.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/rtl/ustring.h"
#include "platform/win32/messages.h"

enum : UINT { CF_TEXT = 1, CF_DIB = 8, CF_UNICODETEXT = 13 };

// A packed DIB: BITMAPINFOHEADER (40 bytes), palette, rows bottom-up (or
// top-down with a negative height), each padded to 4 bytes. Only 8-bit
// (palette) and 24-bit uncompressed bitmaps are read; false otherwise, and
// for sizes that do not add up.
bool DibToRgb(const uint8_t* dib, size_t size, std::vector<uint8_t>& rgb, int& width, int& height);
// A 24-bit bottom-up DIB from top-down RGB rows.
std::vector<uint8_t> RgbToDib(const uint8_t* rgb, int width, int height);

class TClipboard {
public:
  bool HasFormat(UINT format);
  String AsText();
  void SetAsText(const String& text);
  // False when the clipboard holds no bitmap.
  bool GetDib(std::vector<uint8_t>& dib);
  // Refuses (false) a DIB that does not read back as a picture.
  bool SetDib(const std::vector<uint8_t>& dib);
  void Clear();

  // The toolkit tells it when another program took the clipboard.
  void LostOwnership();

private:
  bool ownText_ = false, ownDib_ = false;
  String text_;
  std::vector<uint8_t> dib_;
};

TClipboard* Clipboard();
