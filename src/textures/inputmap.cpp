// Pictures made into the 8-bit input map.
#include <algorithm>
#include <cstring>

#include "app/picture_part.h"
#include "app/vexabase.h"
#include "extrude/extrude_part.h"
#include "formats/terrain/rwdem.h"
#include "io/read_budget.h"
#include "model/mystring.h"
#include "model/storage_part.h"
#include "textures/pictures.h"
#include "textures/rwpng.h"
#include "textures/rwtga.h"
#include "textures/textures_part.h"
#include "ui/my_bitmap.h"

// A picture to be converted is weighed whole from its header before any of it
// is read: its decoding (at most eight bytes a pixel), the input map, what
// the conversion holds beside it, and the model it makes. An elevation grid
// holds its heights and their map, as a grid read from a file does: it
// makes no point of them until it is made a mesh. A trace is weighed at an
// element a pixel (a photograph's outlines hold about three corners and
// three edges a pixel, a drawing's far fewer), so that a picture whose
// outlines could not be held is refused before it is decoded; the tracing
// weighs each outline with its faces and sides. A file whose header gives
// no size is left to the picture's reader, which weighs its own part.
bool TTexturesPart::Weigh_Conversion(const char* path) {
  int64_t width = 0, height = 0;
  if (!Picture_File_Header_Size(path, &width, &height)) return true;
  const int64_t pixels = Budget_Times(width, height);
  int64_t bytes = Budget_Times(pixels, 8 + 1);
  if (bitmapConvertMode == 1) {
    bytes = Budget_Plus(bytes, TRwdem::Grid_Bytes(height, width));
  } else if (bitmapConvertMode != 2) {
    if (!core.Extrude().Traceable_Size(width, height)) return false;
    bytes = Budget_Plus(bytes, core.Extrude().Tracing_Bytes(width, height));
    bytes = Budget_Plus(bytes, Budget_Times(pixels, TReadBudget::kElementFloor));
  }
  return Picture_Weigh(core, path, width, height, 1, bytes);
}

void TTexturesPart::Read_inputMap8_File(const char* path) {
  core.Storage().Free_inputMap8();
  if (!path) return;
  const char* ext = Picture_Extension(path);
  static const char* const kKnown[] = {".bmp", ".gif", ".iff", ".jpg", ".jpeg", ".png", ".tga", ".tif"};
  bool known = false;
  for (const char* k : kKnown) known = known || !my_stricmp(ext, k);
  if (!known) return;
  if (!Weigh_Conversion(path)) return;
  if (!my_stricmp(ext, ".bmp")) {
    Read_BMP_File_To_input8(path);
  } else {
    TMy_Bitmap bitmap(1);
    inputMapRead = true;
    const int pf = bitmap.GetBitmap() && core.Pictures().Read_Bitmap(path, &bitmap) ? bitmap.GetPixelFormat() : pfDevice;
    inputMapRead = false;
    const int width = bitmap.GetWidth(), height = bitmap.GetHeight();
    if ((pf == pf1bit || pf == pf4bit || pf == pf8bit || pf == pf24bit || pf == pf32bit) &&
        uint64_t(height) * uint64_t((width + 3) / 4 * 4) <= kMaxPictureBytes) {
      core.Storage().Alloc_inputMap8(width, height, 0, 0);
      tag_INPUTMAP8& map = core.input8Picture;
      if (map.pixels) {
        if (pf == pf1bit || pf == pf4bit || pf == pf8bit)
          bitmap.GetColorTable(0, pf == pf1bit ? 2 : pf == pf4bit ? 16 : 256, map.palette);
        TPictureProgress progress(core, path, width, height, "Converting");
        for (int y = height - 1; y >= 0; --y) {
          const uint8_t* s = bitmap.GetScanLine(y);
          uint8_t* t = map.pixels + size_t(y) * size_t(map.rowBytes);
          if (pf == pf8bit) {
            std::memcpy(t, s, size_t(map.rowBytes));
          } else if (pf == pf1bit || pf == pf4bit) {
            for (int x = 0; x < width; ++x)
              t[x] = pf == pf1bit ? (s[x >> 3] >> (7 - (x & 7))) & 1 : ((x & 1) ? (s[x >> 1] & 0x0F) : (s[x >> 1] >> 4));
          } else {
            const int step = pf == pf32bit ? 4 : 3;
            for (int x = 0; x < width; ++x, s += step) {
              int level = Picture_Grey_Level(s[2], s[1], s[0]);
              t[x] = uint8_t(level);
              map.palette[level][0] = s[0], map.palette[level][1] = s[1], map.palette[level][2] = s[2];
              map.palette[level][3] = 0;
            }
          }
          // Esc or a request to close: nothing is made of the picture.
          if (!progress.Row(height - 1 - y)) {
            core.Storage().Free_inputMap8();
            break;
          }
        }
      }
    }
  }
  if (!core.input8Picture.pixels) return;
  if (bitmapConvertMode == 2)
    aka_Make_XYZ_From_Bitmap();
  else if (bitmapConvertMode == 1)
    aka_Make_DEM_From_Bitmap();
  else
    core.Extrude().aka_Make_Outline_From_Bitmap();
  core.Storage().Free_inputMap8();
}
