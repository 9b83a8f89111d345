// Images held in memory and named by texture paths in two pseudo folders.
// A name taken from a model file is only ever used as a base name and an
// extension inside a folder the caller chose; the pseudo folders are never
// opened.
#include <cstdio>
#include <cstring>
#include <functional>
#include <new>

#include "app/picture_part.h"
#include "app/vexabase.h"
#include "io/replace_file.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/storage_part.h"
#include "ui/my_bitmap.h"

namespace {
const char kEmbeddedFile[] = "c:\\vexa_embedded_file\\";
const char kEmbeddedImage[] = "c:\\vexa_embedded_image\\";

bool startsWith(const char* text, const char* prefix) {
  return my_strnicmp(text, prefix, std::strlen(prefix)) == 0 && std::strlen(text) >= std::strlen(prefix);
}

// Name and extension of a texture path; false unless both are plain names.
bool splitName(const char* path, char* name, char* ext) {
  char drive[3], dir[256];
  if (!my_fnsplit(path, drive, sizeof drive, dir, sizeof dir, name, 256, ext, 256)) return false;
  // Both parts are required, so a path without an extension is refused.
  if (!name[0] || !ext[0]) return false;
  for (const char* p : {static_cast<const char*>(name), static_cast<const char*>(ext)})
    for (; *p; ++p)
      if (*p == '/' || *p == '\\' || *p == ':') return false;
  return std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}
}  // namespace

tag_EMBEDDED_IMAGE_FILE* TModelPart::Alloc_EmbeddedImageFile() {
  return core.Storage().Alloc_Counted<tag_EMBEDDED_IMAGE_FILE>(1, "Embedded Image File");
}

void TModelPart::Free_EmbeddedImageFile(tag_EMBEDDED_IMAGE_FILE* r) {
  if (!r) return;
  Model_Free(r->fileName);
  Model_Free(r->baseName);
  Model_Free(r->extension);
  Model_Free(r->data);
  delete r->bitmap;
  Model_Free(r);
}

// Null has two meanings: an empty text, which is no error, and a failed allocation, which raises
// errorCount. Callers that care must compare errorCount before and after.
char* TModelPart::Alloc_EmbeddedImageFile_Name(const char* text) {
  if (!text || !*text) return nullptr;
  size_t n = std::strlen(text) + 1;
  char* copy = Model_New<char>(int64_t(n));
  if (!copy) {
    ++core.errorCount;
    return nullptr;
  }
  my_strcpy(copy, n, text);
  return copy;
}

// Replaces all three names of the record. `path` must not be one of the record's own strings, as
// these are freed before it is copied. After a failure the later names stay null, and
// Find_EmbeddedImageFile passes over a record without a base name or extension.
void TModelPart::Set_EmbeddedImageFile_Filename(tag_EMBEDDED_IMAGE_FILE* r, const char* path) {
  if (!r || !path) return;
  for (char** p : {&r->fileName, &r->baseName, &r->extension}) {
    Model_Free(*p);
    *p = nullptr;
  }
  // Tells a failed copy from an empty part: a path without an extension leaves that field null and
  // the count unchanged.
  int errors = core.errorCount;
  r->fileName = Alloc_EmbeddedImageFile_Name(path);
  if (core.errorCount != errors) return;
  char drive[3], dir[256], name[256], ext[256];
  if (!my_fnsplit(path, drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext)) return;
  r->baseName = Alloc_EmbeddedImageFile_Name(name);
  if (core.errorCount != errors) return;
  r->extension = Alloc_EmbeddedImageFile_Name(ext);
}

uint8_t* TModelPart::Alloc_EmbeddedImageFile_Data(int n) {
  if (n <= 0) return nullptr;
  return core.Storage().Alloc_Counted<uint8_t>(n, "Embedded Image File Data");
}

// A size of 0 or less gives null without an error; a failed creation gives null, counts an error
// and shows the memory message. The caller owns the bitmap returned.
TMy_Bitmap* TModelPart::Alloc_EmbeddedImageFile_Bitmap(int width, int height, int alpha) {
  if (width <= 0 || height <= 0) return nullptr;
  TMy_Bitmap* b = nullptr;
  bool made = false;
  if (!Model_InjectFailure()) {
    try {
      b = new TMy_Bitmap(1);
      b->CreateBitmap(width, height, alpha ? pf32bit : pf24bit, bmDIB);
      // CreateBitmap is judged by the size the bitmap really has afterwards, so a failure that
      // does not throw is noticed too.
      made = b->GetWidth() == width && b->GetHeight() == height;
    } catch (...) {
      made = false;
    }
  }
  if (!made) {
    // The object may exist even though its pixels could not be made; if it was never created,
    // deleting null does nothing.
    delete b;
    ++core.errorCount;
    core.Display_OutOfMemory_Msg64("Embedded Image Bitmap", sizeof(TMy_Bitmap));
    return nullptr;
  }
  return b;
}

// Returns the first record that matches in both parts and holds data or a bitmap. An empty record
// is passed over, so a later one of the same name can still be found. The record stays the model's
// own.
tag_EMBEDDED_IMAGE_FILE* TModelPart::Find_EmbeddedImageFile(const char* baseName, const char* extension) {
  if (!baseName || !*baseName || !extension || !*extension) return nullptr;
  TMy_Pointer_List& list = core.currentModel->embeddedImages;
  for (int i = 0; i < list.GetCount(); ++i) {
    auto* r = static_cast<tag_EMBEDDED_IMAGE_FILE*>(list.GetItem(i));
    if (!r || !r->baseName || !r->extension) continue;
    if (my_stricmp(r->baseName, baseName) == 0 && my_stricmp(r->extension, extension) == 0 && (r->data || r->bitmap))
      return r;
  }
  return nullptr;
}

// Writes the image named by texturePath into the folder of destinationPath and gives the full name
// in outName, which needs room for at least 260 characters. Returns 0 on failure; outName is then
// empty, or untouched if the arguments were refused at the start.
int TModelPart::Write_EmbeddedImageFile(const char* texturePath, const char* destinationPath, char* outName,
                                       int outNameSize, int nameMode) {
  if (!texturePath || !*texturePath || !destinationPath || !*destinationPath || !outName || outNameSize < 260 ||
      core.currentModel->embeddedImages.GetCount() < 1)
    return 0;
  outName[0] = 0;
  bool fileKind;
  if (startsWith(texturePath, kEmbeddedFile))
    fileKind = true;
  else if (startsWith(texturePath, kEmbeddedImage))
    fileKind = false;
  else
    return 0;
  char drive[3], dir[256], destName[256], destExt[256];
  if (!my_fnsplit(destinationPath, drive, sizeof drive, dir, sizeof dir, destName, sizeof destName, destExt,
                  sizeof destExt))
    return 0;
  char folder[260];
  my_sprintf(folder, sizeof folder, "%s%s", drive, dir);
  char name[256], ext[256];
  if (!splitName(texturePath, name, ext)) return 0;
  tag_EMBEDDED_IMAGE_FILE* r = Find_EmbeddedImageFile(name, ext);
  // The search accepts a record with either kind of content, so the kind that the pseudo folder
  // asks for is checked here.
  if (!r || (fileKind && (!r->data || r->dataSize < 1)) || (!fileKind && !r->bitmap)) return 0;
  size_t n = std::strlen(folder);
  const char* separator = "";
  if (n == 0 || (folder[n - 1] != '\\' && folder[n - 1] != '/')) separator = std::strchr(folder, '/') ? "/" : "\\";
  // For an image wood.png and the destination d:\out\model.obj, mode 1 writes
  // d:\out\vexa_embedded.png, mode 2 d:\out\model.png, and other modes d:\out\wood.png. The
  // extension is the image's own in each case.
  const char* base = name;
  if (nameMode == 1)
    base = "vexa_embedded";
  else if (nameMode == 2 && destName[0])
    base = destName;
  // The format adds no dot, so ext has to bring its own.
  if (!my_sprintf(outName, uint64_t(outNameSize), "%s%s%s%s", folder, separator, base, ext) || !outName[0]) {
    outName[0] = 0;
    return 0;
  }
  int result = 0;
  if (fileKind) {
    // Through a staged copy, like a picture: a failed write keeps the old
    // file and is no success.
    const size_t bytes = size_t(r->dataSize);
    result = Write_File_Replacing(outName, {}, [&](const std::function<bool(const void*, size_t)>& put) {
      return put(r->data, bytes);
    }) ? 1 : 0;
    if (result) core.lastWriteResult = int64_t(bytes);
  } else {
    result = core.Pictures().Write_Bitmap(outName, r->bitmap);
  }
  if (!result) outName[0] = 0;
  return result;
}

// Fills the caller's bitmap from an image in the image pseudo folder; paths in the file pseudo
// folder give 0. The destination takes on the size and format of the source.
int TModelPart::Copy_EmbeddedImageFile_Bitmap(const char* texturePath, TMy_Bitmap* bitmap) {
  if (!texturePath || !bitmap || !startsWith(texturePath, kEmbeddedImage)) return 0;
  char name[256], ext[256];
  if (!splitName(texturePath, name, ext)) return 0;
  tag_EMBEDDED_IMAGE_FILE* r = Find_EmbeddedImageFile(name, ext);
  if (!r || !r->bitmap) return 0;
  TMy_Bitmap* src = r->bitmap;
  int format = src->GetPixelFormat();
  // Only these two formats fit the 3 or 4 bytes per pixel used for the row length below.
  if (format != pf24bit && format != pf32bit) return 0;
  int w = src->GetWidth(), h = src->GetHeight();
  bitmap->CreateBitmap(w, h, format, bmDIB);
  if (bitmap->GetWidth() != w || bitmap->GetHeight() != h || bitmap->GetPixelFormat() != format) return 0;
  // Counts pixel bytes without the padding of a DIB row: 5 pixels of 24 bits give 15 bytes, though
  // the row takes 16. Copying row by row through GetScanLine leaves the padding out.
  size_t rowBytes = size_t(w) * (format == pf32bit ? 4 : 3);
  for (int y = 0; y < h; ++y) {
    uint8_t* to = bitmap->GetScanLine(y);
    uint8_t* from = src->GetScanLine(y);
    if (to && from) std::memcpy(to, from, rowBytes);
  }
  return 1;
}
