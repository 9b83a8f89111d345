/*
 * Keeps the program's own clipboard content and converts packed bitmaps to RGB rows and back.
 * Storing text or a bitmap keeps a copy here, drops the other kind and, with a display, passes the
 * content on to it. Reading first checks whether the display's clipboard is still ours, discards
 * the copy if it is not, and then answers from the copy or else from the display. Bitmaps go out
 * through DibToRgb, and pictures come in through RgbToDib.
 */
#include "platform/vcl/clipbrd.h"

#include <cstring>

#include "platform/vcl/forms.h"
#include "platform/vcl/view.h"

namespace {

uint32_t rd32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t rd16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
void wr32(uint8_t* p, uint32_t v) { for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i)); }
void wr16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); }

// Bounds both sides, so the size sums below stay far inside 64 bits.
constexpr int64_t kMaxSide = 32768;

}  // namespace

bool DibToRgb(const uint8_t* dib, size_t size, std::vector<uint8_t>& rgb, int& width, int& height) {
  if (!dib || size < 40) return false;
  uint32_t hdr = rd32(dib);
  if (hdr < 40 || hdr > size) return false;
  // Widened to 64 bits before the sign is dropped, since negating the lowest 32-bit height would
  // overflow an int.
  int64_t w = int32_t(rd32(dib + 4));
  int64_t h = int32_t(rd32(dib + 8));
  uint16_t bits = rd16(dib + 14);
  uint32_t compression = rd32(dib + 16);
  uint32_t used = rd32(dib + 32);
  bool topDown = h < 0;
  if (topDown) h = -h;
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || compression != 0 || (bits != 8 && bits != 24)) return false;
  // 8-bit: the palette (256 when the count is 0); 24-bit: an optional
  // colour table that the pixels follow.
  int64_t colours = bits == 8 ? (used == 0 ? 256 : int64_t(used)) : int64_t(used);
  if ((bits == 8 && colours > 256) || colours > 65536) return false;
  // Rows round up to whole 32-bit words: 5 pixels of 8 bits are 40 bits, so two words or 8 bytes.
  int64_t stride = ((w * bits + 31) / 32) * 4;
  int64_t need = int64_t(hdr) + colours * 4 + stride * h;
  // The row reads below have no bounds check of their own and rely on this one.
  if (need > int64_t(size)) return false;
  const uint8_t* pal = dib + hdr;
  const uint8_t* bitsp = pal + colours * 4;
  // Up to here a refused bitmap has left rgb, width and height untouched.
  rgb.assign(size_t(w * h * 3), 0);
  for (int64_t y = 0; y < h; ++y) {
    const uint8_t* row = bitsp + (topDown ? y : h - 1 - y) * stride;
    uint8_t* out = &rgb[size_t(y * w * 3)];
    for (int64_t x = 0; x < w; ++x) {
      if (bits == 24) {
        // Pixels and palette entries are stored blue, green, red.
        out[x * 3] = row[x * 3 + 2];
        out[x * 3 + 1] = row[x * 3 + 1];
        out[x * 3 + 2] = row[x * 3];
      } else {
        int64_t i = row[x];
        if (i >= colours) continue;  // out of the palette: black
        out[x * 3] = pal[i * 4 + 2];
        out[x * 3 + 1] = pal[i * 4 + 1];
        out[x * 3 + 2] = pal[i * 4];
      }
    }
  }
  width = int(w);
  height = int(h);
  return true;
}

std::vector<uint8_t> RgbToDib(const uint8_t* rgb, int width, int height) {
  if (!rgb || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return {};
  size_t stride = ((size_t(width) * 24 + 31) / 32) * 4;
  std::vector<uint8_t> dib(40 + stride * size_t(height), 0);
  wr32(&dib[0], 40);
  wr32(&dib[4], uint32_t(width));
  wr32(&dib[8], uint32_t(height));
  wr16(&dib[12], 1);
  wr16(&dib[14], 24);
  wr32(&dib[20], uint32_t(stride * size_t(height)));
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = rgb + size_t(y) * size_t(width) * 3;
    // The first picture row is stored last: with height 3, y 0 goes to row 2. Padding bytes keep
    // the 0 they were created with.
    uint8_t* row = &dib[40 + size_t(height - 1 - y) * stride];
    for (int x = 0; x < width; ++x) {
      row[x * 3] = in[x * 3 + 2];
      row[x * 3 + 1] = in[x * 3 + 1];
      row[x * 3 + 2] = in[x * 3];
    }
  }
  return dib;
}

TClipboard* Clipboard() {
  static TClipboard clip;
  return &clip;
}

// Another program may have taken the clipboard since we put something there.
static void check_owner(TClipboard* c, bool own) {
  // Drops text and bitmap alike, so the callers must test their own flags only after this call.
  if (own && Application->HasDisplay() && !vclview::ClipboardOwned()) c->LostOwnership();
}

bool TClipboard::HasFormat(UINT format) {
  check_owner(this, ownText_ || ownDib_);
  bool display = Application->HasDisplay();
  switch (format) {
    case CF_TEXT:
    case CF_UNICODETEXT:
      if (ownText_) return true;
      return display && vclview::ClipboardHasText();
    case CF_DIB:
      if (ownDib_) return true;
      return display && vclview::ClipboardHasImage();
    default:
      return false;
  }
}

String TClipboard::AsText() {
  check_owner(this, ownText_ || ownDib_);
  if (ownText_ || !Application->HasDisplay()) return ownText_ ? text_ : String();
  std::string s;
  return vclview::ClipboardText(s) ? String(s) : String();
}

void TClipboard::SetAsText(const String& text) {
  text_ = text;
  ownText_ = true;
  ownDib_ = false;
  dib_.clear();
  if (Application->HasDisplay()) vclview::ClipboardSetText(text.str());
}

bool TClipboard::GetDib(std::vector<uint8_t>& dib) {
  check_owner(this, ownText_ || ownDib_);
  if (ownDib_) {
    dib = dib_;
    return true;
  }
  if (!Application->HasDisplay()) return false;
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  if (!vclview::ClipboardImage(rgb, w, h)) return false;
  // Display pictures arrive as RGB rows; an empty result means the size was refused.
  dib = RgbToDib(rgb.data(), w, h);
  return !dib.empty();
}

bool TClipboard::SetDib(const std::vector<uint8_t>& dib) {
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  // Decoded before anything is stored, so a refused bitmap leaves the previous content in place.
  // The decoded rows are also what the display gets.
  if (!DibToRgb(dib.data(), dib.size(), rgb, w, h)) return false;
  dib_ = dib;
  ownDib_ = true;
  ownText_ = false;
  text_ = String();
  if (Application->HasDisplay()) vclview::ClipboardSetImage(rgb, w, h);
  return true;
}

void TClipboard::Clear() {
  // Touches only the copy held here. LostOwnership depends on that, because by then the display's
  // clipboard belongs to another program.
  ownText_ = ownDib_ = false;
  text_ = String();
  dib_.clear();
}

void TClipboard::LostOwnership() { Clear(); }
