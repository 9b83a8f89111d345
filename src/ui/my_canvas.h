// The drawing surface of a picture: a software canvas with a pen, a brush,
// lines, rectangles, ellipses, even-odd polygons, both flood fills and
// scaled copies between pictures. It draws into the picture's own pixel
// format, so an 8-bit mask receives palette indexes and a 24-bit picture
// colours. Nothing here needs a display.
#pragma once

#include <cstdint>

#include "platform/win32/messages.h"

struct TMy_BitmapImage;

// Colours are 0x00BBGGRR. A value whose top byte is 1 names a palette entry
// by number (the low byte), for the palette formats.
constexpr uint32_t PaletteIndex(int index) { return 0x01000000u | uint32_t(index & 0xFF); }

// Pen modes in the form library's order (pmCopy is plain drawing).
enum : int {
  pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot, pmMergeNotPen, pmMaskNotPen,
  pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};
enum : int { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum : int { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };
enum : int { fsSurface = 0, fsBorder = 1 };
// The copy mode every picture copy sets first.
constexpr uint32_t SRCCOPY = 0x00CC0020;

using HDC = void*;

class TMy_Canvas {
public:
  explicit TMy_Canvas(TMy_BitmapImage* image) : image_(image) {}
  TMy_Canvas(const TMy_Canvas&) = delete;
  TMy_Canvas& operator=(const TMy_Canvas&) = delete;

  uint32_t penColor = 0;
  int penMode = pmCopy;
  int penStyle = psSolid;
  int penWidth = 1;
  uint32_t brushColor = 0xFFFFFF;
  int brushStyle = bsSolid;
  uint32_t copyMode = SRCCOPY;

  void MoveTo(int x, int y);
  // A line with the pen from the pen position to (x, y), the end pixel left
  // out; the pen then stands at (x, y).
  void LineTo(int x, int y);
  POINT PenPos() const { return pen_; }
  // Shapes in the box from (x1, y1) up to, not including, (x2, y2): filled
  // with the brush, outlined with the pen.
  void Rectangle(int x1, int y1, int x2, int y2);
  void Ellipse(int x1, int y1, int x2, int y2);
  // The brush over the rectangle (right and bottom edges excluded); the pen
  // mode plays no part.
  void FillRect(const RECT& r);
  // fsSurface: the region of pixels of `colour` around (x, y); fsBorder: the
  // region around (x, y) bounded by pixels of `colour`. Filled with the brush.
  void FloodFill(int x, int y, uint32_t colour, int fillStyle);
  // The closed polygon through points[0..lastIndex]: inside filled with the
  // brush by the even-odd rule, then outlined with the pen. Nothing for a
  // null array or a last index below 1.
  void Polygon(const POINT* points, int lastIndex);
  uint32_t GetPixel(int x, int y) const;
  void SetPixel(int x, int y, uint32_t colour);

  // Picture copies: the copy mode becomes source copy first. The source
  // rectangle is scaled (nearest pixel) to the destination rectangle.
  void Draw(int x, int y, const TMy_BitmapImage* source);
  void StretchDraw(const RECT& dest, const TMy_BitmapImage* source);
  void CopyRect(const RECT& dest, const TMy_BitmapImage* source, const RECT& sourceRect);

  TMy_BitmapImage* Image() const { return image_; }

private:
  // The pixel value of a colour in the picture's format (index or 0xBBGGRR).
  uint32_t Encode(uint32_t colour) const;
  uint32_t Read(int x, int y) const;
  void Write(int x, int y, uint32_t value);
  // Pen or brush pixel combined with the destination by the pen mode.
  void Plot(int x, int y, uint32_t value);
  void PenDot(int x, int y);
  void BrushPixel(int x, int y, uint32_t brush, bool combine);
  void Segment(int x0, int y0, int x1, int y1, bool lastPixel);
  bool BrushHits(int x, int y) const;

  TMy_BitmapImage* image_;
  POINT pen_;
  unsigned dashStep_ = 0;
};

// The calls the program makes on a canvas handle (GetCanvasHandle): the
// palette of an 8-bit picture and scaled copies between pictures.
struct RGBQUAD {
  uint8_t rgbBlue, rgbGreen, rgbRed, rgbReserved;
};
unsigned SetDIBColorTable(HDC dc, unsigned start, unsigned count, const RGBQUAD* colours);
unsigned GetDIBColorTable(HDC dc, unsigned start, unsigned count, RGBQUAD* colours);
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh,
                uint32_t rop);
