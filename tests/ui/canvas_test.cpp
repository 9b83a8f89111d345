#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/my_bitmap.h"

namespace {
// An 8-bit mask cleared to index 0, with a grey palette.
void Mask(TMy_Bitmap& b, int w, int h) {
  b.CreateBitmap(w, h, pf8bit, bmDIB);
  uint8_t grey[256][4];
  for (int i = 0; i < 256; ++i) grey[i][0] = grey[i][1] = grey[i][2] = uint8_t(i), grey[i][3] = 0;
  b.SetColorTable(0, 256, grey);
}

// The mask as rows of '#' (index `set`) and '.' (anything else).
std::vector<std::string> Art(const TMy_Bitmap& b, int set) {
  std::vector<std::string> rows;
  for (int y = 0; y < b.GetHeight(); ++y) {
    std::string r;
    for (int x = 0; x < b.GetWidth(); ++x) r += b.GetScanLine(y)[x] == set ? '#' : '.';
    rows.push_back(r);
  }
  return rows;
}

int Count(const TMy_Bitmap& b, int index) {
  int n = 0;
  for (int y = 0; y < b.GetHeight(); ++y)
    for (int x = 0; x < b.GetWidth(); ++x) n += b.GetScanLine(y)[x] == index;
  return n;
}
}  // namespace

TEST(Canvas, WithoutPictureEveryCallIsHarmless) {
  TMy_Bitmap none(0);
  EXPECT_EQ(none.GetCanvas(), nullptr);
  EXPECT_EQ(none.GetCanvasHandle(), nullptr);
  none.MoveTo(3, 4);
  none.LineTo(5, 6);
  EXPECT_EQ(none.GetPenPos().x, 0);
  EXPECT_EQ(none.GetPenPos().y, 0);
  POINT p[3] = {{0, 0}, {4, 0}, {0, 4}};
  none.Polygon(p, 2);
  none.FloodFill(0, 0, 0, fsSurface);
  TMy_Bitmap src(1);
  src.CreateBitmap(2, 2, pf24bit, bmDIB);
  none.Draw(0, 0, &src);
  EXPECT_EQ(none.LoadFromResourceName(nullptr, "MISSING"), 0);
  TMy_Bitmap dst(1);
  dst.CreateBitmap(2, 2, pf24bit, bmDIB);
  dst.Draw(0, 0, &none);  // a source without a picture copies nothing
  dst.Draw(0, 0, nullptr);
  EXPECT_EQ(dst.GetPixel(0, 0), 0u);
}

TEST(Canvas, PolygonFillsTheInsideWithTheBrushIndex) {
  TMy_Bitmap b(1);
  Mask(b, 8, 6);
  b.SetBrushColor(PaletteIndex(245));
  b.SetPenColor(PaletteIndex(245));
  POINT tri[3] = {{1, 1}, {7, 1}, {1, 5}};
  b.Polygon(tri, 0);  // one point: nothing
  b.Polygon(nullptr, 2);
  EXPECT_EQ(Count(b, 245), 0);
  b.Polygon(tri, 2);
  EXPECT_EQ(Art(b, 245), (std::vector<std::string>{
                             "........",
                             ".#######",
                             ".######.",
                             ".####...",
                             ".###....",
                             ".#......",
                         }));
}

TEST(Canvas, SelfCrossingLassoLeavesOverlapsEmpty) {
  // A pentagram: its centre lies inside two windings, so even-odd leaves it clear.
  TMy_Bitmap b(1);
  Mask(b, 41, 41);
  b.SetBrushColor(PaletteIndex(9));
  b.SetPenStyle(psClear);
  POINT star[5] = {{20, 0}, {32, 40}, {0, 14}, {40, 14}, {8, 40}};
  b.Polygon(star, 4);
  EXPECT_EQ(b.GetScanLine(20)[20], 0);  // centre pentagon
  EXPECT_EQ(b.GetScanLine(10)[20], 9);  // top point
  EXPECT_EQ(b.GetScanLine(17)[4], 9);   // left point
  EXPECT_EQ(b.GetScanLine(37)[9], 9);   // lower left point
  // Two nested squares given as one path: the ring is filled, the hole not.
  TMy_Bitmap r(1);
  Mask(r, 12, 12);
  r.SetBrushColor(PaletteIndex(3));
  r.SetPenStyle(psClear);
  POINT ring[10] = {{0, 0}, {12, 0}, {12, 12}, {0, 12}, {0, 0}, {3, 3}, {3, 9}, {9, 9}, {9, 3}, {3, 3}};
  r.Polygon(ring, 9);
  EXPECT_EQ(r.GetScanLine(1)[1], 3);
  EXPECT_EQ(r.GetScanLine(6)[6], 0);
}

TEST(Canvas, FloodFillsBothStyles) {
  // A frame of index 7 with a gap-free border; outside and inside are index 0.
  auto Framed = [](TMy_Bitmap& b) {
    Mask(b, 10, 8);
    b.SetPenColor(PaletteIndex(7));
    b.SetBrushStyle(bsClear);
    b.Rectangle(2, 2, 8, 7);
    b.SetBrushStyle(bsSolid);
  };
  TMy_Bitmap s(1);
  Framed(s);
  s.SetBrushColor(PaletteIndex(4));
  s.FloodFill(4, 4, PaletteIndex(0), fsSurface);  // the inside only: 4 x 3 pixels
  EXPECT_EQ(Count(s, 4), 12);
  EXPECT_EQ(s.GetScanLine(0)[0], 0);
  s.FloodFill(4, 4, PaletteIndex(0), fsSurface);  // no longer of that colour: nothing
  EXPECT_EQ(Count(s, 4), 12);

  TMy_Bitmap f(1);
  Framed(f);
  f.SetBrushColor(PaletteIndex(5));
  f.FloodFill(0, 0, PaletteIndex(7), fsBorder);  // everything outside the frame
  EXPECT_EQ(Count(f, 5), 10 * 8 - 6 * 5);
  EXPECT_EQ(Count(f, 7), 18);
  // A brush of the region's own colour ends the fill all the same.
  TMy_Bitmap same(1);
  Framed(same);
  same.SetBrushColor(PaletteIndex(0));
  same.FloodFill(0, 0, PaletteIndex(0), fsSurface);
  EXPECT_EQ(Count(same, 7), 18);
}

TEST(Canvas, ShapesLinesAndPenModes) {
  TMy_Bitmap b(1);
  Mask(b, 6, 5);
  b.SetPenColor(PaletteIndex(1));
  b.SetBrushColor(PaletteIndex(2));
  b.Rectangle(0, 0, 5, 4);
  EXPECT_EQ(Art(b, 1), (std::vector<std::string>{"#####.", "#...#.", "#...#.", "#####.", "......"}));
  EXPECT_EQ(Count(b, 2), 6);
  // An exclusive-or pen over the same outline clears every border pixel once.
  b.SetPenMode(pmXor);
  b.SetBrushStyle(bsClear);
  b.Rectangle(0, 0, 5, 4);
  EXPECT_EQ(Count(b, 1), 0);
  // Lines leave out their end pixel and move the pen.
  TMy_Bitmap l(1);
  Mask(l, 5, 3);
  l.SetPenColor(PaletteIndex(8));
  l.MoveTo(0, 1);
  l.LineTo(4, 1);
  EXPECT_EQ(Art(l, 8)[1], "####.");
  EXPECT_EQ(l.GetPenPos().x, 4);
  // Ellipses stay inside their box and are filled.
  TMy_Bitmap e(1);
  Mask(e, 9, 9);
  e.SetPenColor(PaletteIndex(1));
  e.SetBrushColor(PaletteIndex(2));
  e.Ellipse(0, 0, 9, 9);
  EXPECT_EQ(e.GetScanLine(4)[4], 2);
  EXPECT_EQ(e.GetScanLine(4)[0], 1);
  EXPECT_EQ(e.GetScanLine(0)[0], 0);
  // True-colour pictures take colours, FillRect ignores the pen mode.
  TMy_Bitmap t(1);
  t.CreateBitmap(4, 4, pf24bit, bmDIB);
  t.SetPenMode(pmXor);
  t.SetBrushColor(0x123456);
  t.FillRect(RECT{1, 1, 3, 3});
  EXPECT_EQ(t.GetPixel(1, 1), 0x123456u);
  EXPECT_EQ(t.GetPixel(3, 3), 0u);
}

TEST(Canvas, CopiesAreSourceCopiesWhateverThePenMode) {
  TMy_Bitmap src(1);
  src.CreateBitmap(2, 2, pf24bit, bmDIB);
  src.SetPixel(0, 0, 0x0000FF);
  src.SetPixel(1, 0, 0x00FF00);
  src.SetPixel(0, 1, 0xFF0000);
  src.SetPixel(1, 1, 0xFFFFFF);
  TMy_Bitmap dst(1);
  dst.CreateBitmap(4, 4, pf24bit, bmDIB);
  dst.SetBrushColor(0x808080);
  dst.FillRect(RECT{0, 0, 4, 4});
  dst.SetPenMode(pmXor);
  dst.GetCanvas()->copyMode = 0;
  dst.Draw(1, 1, &src);
  EXPECT_EQ(dst.GetCanvas()->copyMode, SRCCOPY);
  EXPECT_EQ(dst.GetPixel(1, 1), 0x0000FFu);
  EXPECT_EQ(dst.GetPixel(2, 2), 0xFFFFFFu);
  EXPECT_EQ(dst.GetPixel(0, 0), 0x808080u);
  // Stretched to twice the size: each source pixel covers 2 x 2.
  dst.StretchDraw(RECT{0, 0, 4, 4}, &src);
  EXPECT_EQ(dst.GetPixel(1, 1), 0x0000FFu);
  EXPECT_EQ(dst.GetPixel(3, 0), 0x00FF00u);
  EXPECT_EQ(dst.GetPixel(0, 3), 0xFF0000u);
  // One source pixel into a rectangle, clipped at the picture's edge.
  dst.CopyRect(RECT{3, 3, 9, 9}, &src, RECT{0, 0, 1, 1});
  EXPECT_EQ(dst.GetPixel(3, 3), 0x0000FFu);
  // Into an 8-bit picture colours become the nearest palette entries.
  TMy_Bitmap m(1);
  Mask(m, 2, 2);
  m.Draw(0, 0, &src);
  EXPECT_EQ(m.GetScanLine(1)[1], 255);
  EXPECT_EQ(m.GetScanLine(0)[0], 85);  // the grey nearest to pure red
}

TEST(Canvas, CanvasHandleCarriesThePaletteAndCopies) {
  TMy_Bitmap b(1);
  Mask(b, 2, 1);
  RGBQUAD red{0, 0, 255, 0};
  EXPECT_EQ(SetDIBColorTable(b.GetCanvasHandle(), 7, 1, &red), 1u);
  b.SetPixel(0, 0, PaletteIndex(7));
  EXPECT_EQ(b.GetPixel(0, 0), 0x0000FFu);
  RGBQUAD back[2];
  EXPECT_EQ(GetDIBColorTable(b.GetCanvasHandle(), 7, 2, back), 2u);
  EXPECT_EQ(back[0].rgbRed, 255);
  EXPECT_EQ(GetDIBColorTable(b.GetCanvasHandle(), 255, 5, back), 1u);
  TMy_Bitmap big(1);
  big.CreateBitmap(4, 2, pf24bit, bmDIB);
  EXPECT_TRUE(StretchBlt(big.GetCanvasHandle(), 0, 0, 4, 2, b.GetCanvasHandle(), 0, 0, 2, 1, SRCCOPY));
  EXPECT_EQ(big.GetPixel(1, 1), 0x0000FFu);
  EXPECT_FALSE(StretchBlt(nullptr, 0, 0, 1, 1, b.GetCanvasHandle(), 0, 0, 1, 1, SRCCOPY));
}

TEST(Canvas, NamedPictures) {
  TMy_Bitmap b(1);
  b.SetPenColor(0x123456);
  ASSERT_EQ(b.LoadFromResourceName(nullptr, "MISSING"), 1);
  EXPECT_EQ(b.GetWidth(), 128);
  EXPECT_EQ(b.GetHeight(), 128);
  EXPECT_EQ(b.GetPixelFormat(), pf24bit);
  EXPECT_EQ(b.GetPixel(1, 64), 0x00A000u);   // green frame
  EXPECT_EQ(b.GetPixel(64, 40), 0xC00000u);  // blue centre line
  EXPECT_EQ(b.GetCanvas()->penColor, 0x123456u);
  EXPECT_EQ(b.LoadFromResourceName(nullptr, "NO SUCH PICTURE"), 0);
  EXPECT_EQ(b.GetWidth(), 128);
  for (const char* name : {"MSGBOX_YES", "MSGBOX_OK", "MSGBOX_NO", "MSGBOX_INFO", "MSGBOX_QUESTION"})
    EXPECT_EQ(b.LoadFromResourceName(nullptr, name), 1) << name;
}

// Stores are not filled as they are made: what no pixel was written to must
// still read zero, in a small store and in one large enough for huge pages.
TEST(Canvas, GrownPicturesKeepTheirPixelsAndReadZeroElsewhere) {
  for (const int side : {9, 2100}) {
    TMy_Bitmap b(1);
    b.CreateBitmap(4, 4, pf32bit, bmDIB);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 16; ++x) b.GetScanLine(y)[x] = 0xFF;
    b.SetWidth(side);
    b.SetHeight(side);
    ASSERT_EQ(b.GetHeight(), side);
    EXPECT_EQ(b.GetScanLine(3)[15], 0xFF);
    int nonZero = 0;
    for (const int y : {0, 3, 4, side / 2, side - 1})
      for (int x = y < 4 ? 16 : 0; x < 4 * side; ++x) nonZero += b.GetScanLine(y)[x] != 0;
    EXPECT_EQ(nonZero, 0) << side;
    // A fresh store of another format is all zero too.
    b.CreateBitmap(side, 3, pf24bit, bmDIB);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3 * side; ++x) nonZero += b.GetScanLine(y)[x] != 0;
    EXPECT_EQ(nonZero, 0) << side;
  }
}
