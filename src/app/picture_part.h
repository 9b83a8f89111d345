// The picture file front end: pictures pass between files and TMy_Bitmap
// through these, chosen by the file's extension; names under the two
// embedded-picture folders are served from the work area's pictures in memory.
#pragma once

#include <cstdint>

class TMy_Bitmap;
class TVexaBase;
struct TPngBytes;

class TPicturePart {
public:
  explicit TPicturePart(TVexaBase& core);
  TPicturePart(const TPicturePart&) = delete;
  TPicturePart& operator=(const TPicturePart&) = delete;

  // 1 when a texture or mask file may be read, copied, packed or embedded: a
  // regular file (links followed) that decodes as a picture of a kind this
  // program reads. Anything else (a pipe, a device, a folder, another file
  // under a picture's name) is treated as a missing picture.
  int Picture_File_Usable(const char* path);
  int Read_Bitmap(const char* path, TMy_Bitmap* bitmap);
  int Write_Bitmap(const char* path, TMy_Bitmap* bitmap);
  // The PNG of a preset's preview, made in memory: the preset written after it
  // is the only file, and a failed open leaves no picture behind.
  int Write_LXL_Bitmap(TMy_Bitmap* bitmap, TPngBytes* png);  // app/png_bytes.h
  void Set_Bitmap_Alpha(TMy_Bitmap* bitmap, uint8_t alpha);

private:
  TVexaBase& core;
};
