// Pictures carried inline in an XGL document as hexadecimal pixels, decoded
// into pictures the work area holds in memory.
#include <cstring>

#include "formats/mesh/xgl_internal.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "ui/my_bitmap.h"

namespace {
// A character that is no hexadecimal digit counts as 0.
int Hex_Digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}
}  // namespace

// Fills `path` only once the record is listed and named; an earlier return leaves it untouched. A
// later one leaves the record listed, with its path set.
void TRwxgl::Embed_Picture(char* path, int size, int start, int kind, int width, int height) {
  TVexaBase& v = *vexa_;
  tag_EMBEDDED_IMAGE_FILE* record = v.Model().Alloc_EmbeddedImageFile();
  if (!record) return;
  if (v.currentModel->embeddedImages.Add(record) < 0) {
    // The list did not take the record, so it is released here.
    v.Model().Free_EmbeddedImageFile(record);
    ++v.errorCount;
    return;
  }
  ++imageCounter;
  char name[40];
  my_sprintf(name, sizeof name, "uv_image_%d.png", imageCounter);
  int errors = v.errorCount;
  v.Model().Set_EmbeddedImageFile_Filename(record, name);
  if (v.errorCount != errors || !record->fileName) return;
  my_sprintf(path, uint64_t(size), "%suv_image_%d.png", "c:\\vexa_embedded_image\\", imageCounter);
  record->bitmap = v.Model().Alloc_EmbeddedImageFile_Bitmap(width, height, kind == 1);
  TMy_Bitmap* bitmap = record->bitmap;
  if (!bitmap) return;
  const int format = bitmap->GetPixelFormat();
  if (format != pf24bit && format != pf32bit) return;
  const int bytes = format == pf32bit ? 4 : 3;
  int64_t at = start;
  // Text that ends early is continued with F, so the missing pixels come out white.
  auto next = [&] { return at < fileSize ? fileText[at++] : 'F'; };
  for (int y = 0; y < height; ++y) {
    uint8_t* row = bitmap->GetScanLine(y);
    for (int x = 0; x < width; ++x) {
      char c[8];
      // Kind 1 spends eight digits on a pixel, other kinds six, with FF as the fourth value.
      for (int k = 0; k < 8; ++k) c[k] = kind == 1 || k < 6 ? next() : 'F';
      uint8_t rgba[4];
      for (int k = 0; k < 4; ++k) rgba[k] = uint8_t(Hex_Digit(c[2 * k]) * 16 + Hex_Digit(c[2 * k + 1]));
      // Checked after the digits are read, so a missing row does not shift the ones below it.
      if (!row) continue;
      uint8_t* px = row + size_t(x) * size_t(bytes);
      // Bytes are stored blue, green, red: FF8000 becomes 0, 128, 255.
      px[0] = rgba[2];
      px[1] = rgba[1];
      px[2] = rgba[0];
      if (bytes == 4) px[3] = rgba[3];
    }
  }
}
