// The Targa pictures service object: reads ".tga" files into a TMy_Bitmap.
// Created once by the core and kept in the global `rwtga`.
#pragma once

#include <cstdint>

#include "io/inmem_buffer.h"

class TVexaBase;
class TMy_Bitmap;

class TRwtga {
public:
  explicit TRwtga(TVexaBase* core) : vexa_(core) {}
  ~TRwtga() = default;
  TRwtga(const TRwtga&) = delete;
  TRwtga& operator=(const TRwtga&) = delete;

  // 1 once the header was accepted and the pixel data found (also when the
  // data then ends early: the rest of the picture stays black), else 0.
  int Read_TGA_File(const char* path, TMy_Bitmap* bitmap);

private:
  struct Header {
    uint8_t idLength, colourMapType, imageType;
    uint16_t firstEntry, mapLength;
    uint8_t entrySize;
    uint16_t xOrigin, yOrigin, width, height;
    uint8_t depth, descriptor;
  };
  TVexaBase* vexa_;
  tag_INMEM_BUFFER buffer_ = {};
  Header header_ = {};
};

extern TRwtga* rwtga;
