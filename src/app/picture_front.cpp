// The picture file front end: reading and writing pictures by extension.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <unordered_set>

#include "app/picture_part.h"
#include "app/png_bytes.h"
#include "app/vexabase.h"
#include "io/io_part.h"
#include "io/replace_file.h"
#include "io/write_plan.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "platform/rtl/filestream.h"
#include "textures/pictures.h"
#include "textures/rwpng.h"
#include "textures/rwtga.h"
#include "textures/textures_part.h"
#include "ui/my_bitmap.h"

namespace {
const char kEmbeddedFile[] = "c:\\vexa_embedded_file\\";
const char kEmbeddedImage[] = "c:\\vexa_embedded_image\\";

bool Has_Prefix(const char* path, const char* prefix) {
  return std::strlen(path) >= std::strlen(prefix) && my_strnicmp(path, prefix, std::strlen(prefix)) == 0;
}

// Whether the IFF file is an animation (form type "ANIM"), which is not a picture.
bool Is_IFF_Animation(const char* path) {
  FILE* f = my_fopen(path, "rb");
  if (!f) return false;
  unsigned char head[12] = {};
  size_t n = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  return n == sizeof head && std::memcmp(head, "FORM", 4) == 0 && std::memcmp(head + 8, "ANIM", 4) == 0;
}
}  // namespace

TPicturePart::TPicturePart(TVexaBase& core) : core(core) {}

int TPicturePart::Read_Bitmap(const char* path, TMy_Bitmap* bitmap) {
  if (!path || !bitmap) return 0;
  int result = 0;
  char filePath[260] = {};
  // An embedded file goes through a temporary file in a folder of its own,
  // made fresh for this read, so no other process can predict or plant it.
  char tempFolder[260] = {};
  bool tempWritten = false;
  if (Has_Prefix(path, kEmbeddedFile)) {
    const char* base = std::getenv("TMPDIR");
    my_sprintf(tempFolder, sizeof tempFolder, "%s/vexa_XXXXXX", base && *base ? base : "/tmp");
    if (::mkdtemp(tempFolder)) {
      char destination[260];
      my_sprintf(destination, sizeof destination, "%s/picture", tempFolder);
      tempWritten = core.Model().Write_EmbeddedImageFile(path, destination, filePath, sizeof filePath, 1) != 0;
      if (!tempWritten) filePath[0] = 0;
    } else {
      tempFolder[0] = 0;
    }
  } else if (Has_Prefix(path, kEmbeddedImage)) {
    result = core.Model().Copy_EmbeddedImageFile_Bitmap(path, bitmap);
  } else {
    my_strcpy(filePath, sizeof filePath, path);
  }

  if (filePath[0]) {
    char drive[3], dir[256], name[256], ext[256];
    bool split = my_fnsplit(filePath, drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext);
    // While a file is served from a memory image its pictures need not be on
    // disk. Only regular files are opened: a pipe or a device named as a
    // picture would hold the open, or the read, for ever.
    bool present = split && (core.Io().memoryInput || FileKindOf(UnicodeString(filePath)) == fkRegular);
    if (present && !core.Io().memoryInput) {
      FILE* probe = my_fopen(filePath, "rb");
      present = probe != nullptr;
      if (probe) std::fclose(probe);
    }
    auto is = [&](const char* e) { return my_stricmp(ext, e) == 0; };
    if (present && (is(".bmp") || is(".gif") || is(".iff") || is(".jpg") || is(".jpeg") || is(".png") || is(".tga") ||
                    is(".tif"))) {
      result = 1;
      if (is(".bmp")) {
        result = core.Textures().Read_BMP_File_To_TBitmap(filePath, bitmap);
      } else if (is(".iff")) {
        // An animation gives no picture: counting it as read would hand the
        // caller whatever the picture held before (a stale or empty texture).
        result = Is_IFF_Animation(filePath) ? 0 : core.Textures().Read_IFF_File(filePath, bitmap);
      } else if (is(".tga")) {
        result = rwtga ? rwtga->Read_TGA_File(filePath, bitmap) : 0;
      } else if (!rwpng) {
        result = 0;
      } else if (is(".gif")) {
        result = rwpng->Read_GIF_File(filePath, bitmap);
      } else if (is(".png")) {
        result = rwpng->Read_PNG_File(filePath, bitmap);
      } else if (is(".tif")) {
        result = rwpng->Read_TIFF_File(filePath, bitmap);
      } else {
        result = rwpng->Read_JPEG_File(filePath, bitmap);
      }
    }
  }
  if (result && bitmap->GetHandleType() != bmDIB) bitmap->SetHandleType(bmDIB);
  // A run never writes over a picture it read (a texture beside its model).
  if (result && filePath[0] && !tempWritten) Note_Read(core, filePath);
  if (tempWritten) std::remove(filePath);
  if (tempFolder[0]) ::rmdir(tempFolder);
  return result;
}

int TPicturePart::Picture_File_Usable(const char* path) {
  if (!path || !*path) return 0;
  // A picture held in the model (from an archive) has no file to check.
  const bool held = Has_Prefix(path, kEmbeddedFile) || Has_Prefix(path, kEmbeddedImage);
  if (!held && FileKindOf(UnicodeString(path)) != fkRegular) return 0;
  TMy_Bitmap picture(1);
  return picture.GetBitmap() && Read_Bitmap(path, &picture) ? 1 : 0;
}

namespace {
// Whether a true-colour picture holds more colours than a palette can.
bool Over_A_Palette(TMy_Bitmap* picture) {
  const int format = picture->GetPixelFormat();
  if (format != pf24bit && format != pf32bit) return false;
  const size_t step = format == pf32bit ? 4 : 3;
  std::unordered_set<uint32_t> seen;
  for (int y = 0; y < picture->GetHeight(); ++y) {
    const uint8_t* row = picture->GetScanLine(y);
    for (int x = 0; row && x < picture->GetWidth(); ++x) {
      const uint8_t* p = row + size_t(x) * step;
      if (seen.insert(p[0] | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16).second && seen.size() > 256) return true;
    }
  }
  return false;
}
}  // namespace

int TPicturePart::Write_Bitmap(const char* path, TMy_Bitmap* bitmap) {
  if (!path || !bitmap) return 0;
  int format = bitmap->GetPixelFormat();
  // A picture that cannot be had in the format written is not written; the reason is said.
  if ((format == pfDevice || format == pfCustom || format == pf15bit || format == pf16bit) &&
      !Picture_Set_Format(core, path, bitmap, pf24bit))
    return 0;
  char drive[3], dir[256], name[256], ext[256];
  if (!my_fnsplit(path, drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext)) return 0;
  std::function<int(const char*)> write;
  if (my_stricmp(ext, ".bmp") == 0) {
    // 8 bits with a palette of the picture's own colours where they fit,
    // else 24 bits: no colour is changed.
    const int bmpFormat = Over_A_Palette(bitmap) ? pf24bit : pf8bit;
    if (bitmap->GetPixelFormat() != bmpFormat && !Picture_Set_Format(core, path, bitmap, bmpFormat)) return 0;
    write = [bitmap](const char* name) { return bitmap->SaveToFile(name); };
  } else if (my_stricmp(ext, ".jpg") == 0 && rwpng) {
    if (!Picture_Set_Format(core, path, bitmap, pf24bit)) return 0;
    write = [bitmap](const char* name) { return rwpng->Write_JPEG_File(name, bitmap); };
  } else if (my_stricmp(ext, ".png") == 0 && rwpng) {
    if (!Picture_True_Colour(core, path, bitmap)) return 0;
    write = [bitmap](const char* name) { return rwpng->Write_PNG_File(name, bitmap); };
  } else {
    return 0;
  }
  // A picture that fails half-way must not have damaged the one it replaces.
  if (!Write_Named_File_Replacing(path, [&](const char* name) { return write(name) != 0; })) return 0;
  Note_Written(core, path);
  return 1;
}

int TPicturePart::Write_LXL_Bitmap(TMy_Bitmap* bitmap, TPngBytes* png) {
  return rwpng ? rwpng->Write_PNG_Memory(bitmap, png) : 0;
}

void TPicturePart::Set_Bitmap_Alpha(TMy_Bitmap* bitmap, uint8_t alpha) {
  if (!bitmap || bitmap->GetPixelFormat() != pf32bit) return;
  for (int y = 0; y < bitmap->GetHeight(); ++y) {
    uint8_t* row = bitmap->GetScanLine(y);
    if (!row) continue;
    for (int x = 0; x < bitmap->GetWidth(); ++x) row[size_t(x) * 4 + 3] = alpha;
  }
}
