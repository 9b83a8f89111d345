// The picture readers and writers over the image libraries: PNG, JPEG, GIF
// and TIFF read into a TMy_Bitmap; PNG and JPEG written from one. Created
// once by the core and kept in the global `rwpng`.
#pragma once

#include <cstdint>
#include <vector>

class TVexaBase;
class TMy_Bitmap;

class TRwpng {
public:
  explicit TRwpng(TVexaBase* core) : vexa_(core) {}
  ~TRwpng() = default;
  TRwpng(const TRwpng&) = delete;
  TRwpng& operator=(const TRwpng&) = delete;

  // Each returns 1 on success, 0 on failure, and shows no message of its own.
  int Read_PNG_File(const char* path, TMy_Bitmap* bitmap);
  int Write_PNG_File(const char* path, TMy_Bitmap* bitmap);
  // The PNG file's bytes in `png` instead of a file (emptied on failure).
  int Write_PNG_Memory(TMy_Bitmap* bitmap, std::vector<uint8_t>* png);
  int Read_JPEG_File(const char* path, TMy_Bitmap* bitmap);
  int Write_JPEG_File(const char* path, TMy_Bitmap* bitmap);
  int Read_GIF_File(const char* path, TMy_Bitmap* bitmap);
  int Read_TIFF_File(const char* path, TMy_Bitmap* bitmap);

private:
  void ClearErrors();
  void ClearErrorsIfAny();
  TVexaBase* vexa_;
};

extern TRwpng* rwpng;
