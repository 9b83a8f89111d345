/*
 * Turns an 8-bit picture into an RGB preview for an image control. Picture_Bytes packs the map's
 * rows without gaps, the layout Preview_Rgb indexes by width, and Show_Picture_Preview checks the
 * size before handing the bytes on.
 */
#include "extrude/forms/picture_preview.h"

#include <algorithm>
#include <cstring>

#include "model/mystring.h"
#include "model/records.h"
#include "platform/vcl/vcl.h"

std::vector<uint8_t> Preview_Rgb(const std::vector<uint8_t>& bytes, int w, int h, const uint8_t (*palette)[4],
                                 int colours, int boxWidth, int boxHeight, int* outW, int* outH) {
  int pw = w, ph = h;
  if (w > boxWidth || h > boxHeight) {
    const int64_t longer = std::max(w, h);
    // A 400 x 200 picture in a box 100 wide gives 100 x 50. The product is taken in 64 bits so it
    // cannot overflow, and max keeps a very thin picture at least one pixel across.
    pw = std::max<int>(1, int(int64_t(w) * boxWidth / longer));
    ph = std::max<int>(1, int(int64_t(h) * boxWidth / longer));
  }
  std::vector<uint8_t> rgb(size_t(pw) * size_t(ph) * 3);
  for (int y = 0; y < ph; ++y) {
    const int sy = int(int64_t(y) * h / ph);
    for (int x = 0; x < pw; ++x) {
      const uint8_t v = bytes[size_t(sy) * size_t(w) + size_t(int64_t(x) * w / pw)];
      uint8_t* out = &rgb[(size_t(y) * size_t(pw) + size_t(x)) * 3];
      // The palette is blue first, so 2, 1, 0 gives red, green, blue; a value without a palette
      // entry becomes a grey.
      if (palette && v < colours) out[0] = palette[v][2], out[1] = palette[v][1], out[2] = palette[v][0];
      else out[0] = out[1] = out[2] = v;
    }
  }
  *outW = pw;
  *outH = ph;
  return rgb;
}

std::vector<uint8_t> Picture_Bytes(const tag_INPUTMAP8& map) {
  std::vector<uint8_t> out;
  if (!map.pixels || map.width <= 0 || map.height <= 0) return out;
  out.resize(size_t(map.width) * size_t(map.height));
  // Rows start rowBytes apart in the map, so each is copied separately.
  for (int r = 0; r < map.height; ++r)
    std::memcpy(&out[size_t(r) * size_t(map.width)], map.pixels + int64_t(r) * map.rowBytes, size_t(map.width));
  return out;
}

std::string File_Name_Of(const char* path) {
  char drive[3], dir[256], name[256], ext[256];
  if (!path || !my_fnsplit(path, drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext)) return "";
  return std::string(name) + ext;
}

void Show_Picture_Preview(TImage* image, const tag_INPUTMAP8& map, const std::vector<uint8_t>& bytes) {
  image->ClearPicture();
  if (bytes.empty() || bytes.size() != size_t(map.width) * size_t(map.height)) return;
  int pw = 0, ph = 0;
  const std::vector<uint8_t> rgb = Preview_Rgb(bytes, map.width, map.height, map.palette, map.colourCount,
                                               image->Width(), image->Height(), &pw, &ph);
  image->SetPicture(rgb.data(), pw, ph, pw * 3);
}
