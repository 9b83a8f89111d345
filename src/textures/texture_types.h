// Records of the texture subsystem: the per-work-area texture list nodes and
// the per-corner lists the writers build from a chunk's faces.
#pragma once

#include <cstdint>

class TMy_Bitmap;

// One distinct (texture, mask) pair in use in a work area.
struct tag_OGL_TEXTURE {
  tag_OGL_TEXTURE* prev;
  tag_OGL_TEXTURE* next;
  char texturePath[260];
  char maskPath[260];
  int32_t hasAlpha;
  int32_t useCount;
  int32_t outputIndex;
  int32_t width, height;
  uint32_t glTexture;
  int32_t frameIndex;
  int32_t frameCount;
  uint32_t* frameTextures;
  int32_t maskColor;
};

// One written face corner: position (for the kinds that carry it) and UV.
struct tag_VERTUV {
  double x, y, z;
  float u, v;
  int32_t vertexUVFlag;
  int32_t index;
  tag_VERTUV* first;
};

// A chunk's written corners numbered by their distinct texture coordinates
// for a writer whose entries carry no positions: a number a corner and the
// u, v of each distinct entry, in place of a record and a pointer a corner.
struct tag_CORNER_NUMBER {
  int32_t index;
};
struct tag_CORNER_TEXELS {
  tag_CORNER_NUMBER* corners = nullptr;  // one per written corner, in face order
  float (*distinct)[2] = nullptr;        // u, v of distinct entry k
  int32_t count = 0, groups = 0;
};

struct tag_VERTNORMUV {
  double x, y, z;
  float nx, ny, nz;
  float u, v;
  int32_t index;
  tag_VERTNORMUV* first;
};

// The IFF picture reader's state for one read.
struct tag_IFF_STATE {
  int32_t canvasOpen;
  int32_t placeX, placeY;
  int32_t canvasWidth, canvasHeight, canvasDepth, canvasBytesPerRow;
  uint8_t cmap[768];
  uint8_t pixelRgb[3];
  uint8_t* planes[32];
  int32_t picWidth, picHeight, picBytesPerRow;
  int64_t picPlaneSize;
  int32_t haveBmhd;
  // BMHD in host order.
  uint16_t width, height;
  int16_t x, y;
  uint8_t planeCount, masking, compression, pad;
  uint16_t transparent;
  uint8_t xAspect, yAspect;
  int16_t pageWidth, pageHeight;
};

// Orderings of the writers' per-corner lists (arrays of pointers).
int Compare_VertUV(const void* a, const void* b);
int Compare_VertNormUV(const void* a, const void* b);
void SortVertUVList(void* items, int count, int size);
void SortVertNormUVList(void* items, int count, int size);
