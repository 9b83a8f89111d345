/*
 * Draws lines, shapes, fills and scaled copies straight into the bytes of a TMy_BitmapImage. A
 * colour goes through Encode to the value a pixel stores, a palette index or 0x00BBGGRR. Plot then
 * combines that value with the pixel by pen mode, while Write stores it as it is; both drop points
 * outside the picture. Outlines run through Segment and PenDot, which share a dash counter, and
 * interiors run through BrushPixel. The free functions at the end turn a handle back into its
 * canvas to reach the palette or CopyRect.
 */
#include "ui/my_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "ui/my_bitmap.h"

namespace {
// The screen colours of the form library's system colour numbers that a
// picture can meet (a form's face, a window's background and text).
uint32_t SystemColour(uint32_t colour) {
  // The low byte alone picks the colour, so 0x8000000F gives the button face. Numbers not listed
  // come out black.
  switch (colour & 0xFF) {
    case 5: return 0xFFFFFF;   // window
    case 15: return 0xF0F0F0;  // button face
    default: return 0x000000;
  }
}

// The bits one pixel can hold. Rop2 needs it because a complement sets the bits above them: ~0x5
// on a 4-bit picture is 0xFFFFFFFA and must become 0xA.
uint32_t ValueMask(const TMy_BitmapImage& im) {
  switch (im.pixelFormat) {
    case pf1bit: return 0x1;
    case pf4bit: return 0xF;
    case pf8bit: return 0xFF;
    default: return 0xFFFFFF;
  }
}

bool IsPalette(const TMy_BitmapImage& im) {
  return im.pixelFormat == pf1bit || im.pixelFormat == pf4bit || im.pixelFormat == pf8bit;
}

// Works on stored values, so on a palette picture it combines index numbers, not colours: pen 3
// exclusive-or pixel 5 gives index 6, whatever the palette holds. Modes without a case store the
// pen value.
uint32_t Rop2(int mode, uint32_t pen, uint32_t dest, uint32_t mask) {
  uint32_t r;
  switch (mode) {
    case pmBlack: r = 0; break;
    case pmWhite: r = mask; break;
    case pmNop: r = dest; break;
    case pmNot: r = ~dest; break;
    case pmNotCopy: r = ~pen; break;
    case pmMergePenNot: r = pen | ~dest; break;
    case pmMaskPenNot: r = pen & ~dest; break;
    case pmMergeNotPen: r = ~pen | dest; break;
    case pmMaskNotPen: r = ~pen & dest; break;
    case pmMerge: r = pen | dest; break;
    case pmNotMerge: r = ~(pen | dest); break;
    case pmMask: r = pen & dest; break;
    case pmNotMask: r = ~(pen & dest); break;
    case pmXor: r = pen ^ dest; break;
    case pmNotXor: r = ~(pen ^ dest); break;
    default: r = pen; break;
  }
  return r & mask;
}

// On-off run lengths of the styled cosmetic pens.
const std::vector<int>& DashPattern(int style) {
  // Runs alternate between drawn and skipped, starting with drawn, and their number is even so
  // that the next period starts drawn again. A dash draws steps 0 to 17 and skips 18 to 23. The
  // empty list means an unbroken line.
  static const std::vector<int> dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6}, dashDotDot{9, 3, 3, 3, 3, 3}, none;
  switch (style) {
    case psDash: return dash;
    case psDot: return dot;
    case psDashDot: return dashDot;
    case psDashDotDot: return dashDotDot;
    default: return none;
  }
}

// Corners may come in any order; afterwards left <= right and top <= bottom, so the shapes need
// only test for an empty rectangle.
RECT Normalised(int x1, int y1, int x2, int y2) {
  return RECT{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}
}  // namespace

// ---- pixels ------------------------------------------------------------------------------------

uint32_t TMy_Canvas::Encode(uint32_t colour) const {
  const TMy_BitmapImage& im = *image_;
  // A top byte of exactly 1 marks a palette index, not a colour: 0x01000005 names entry 5.
  if ((colour >> 24) == 1) {
    int index = int(colour & 0xFF);
    // An index too large for the format wraps: 18 on a 4-bit picture becomes 2.
    if (IsPalette(im)) return uint32_t(index) & ValueMask(im);
    // A picture without a palette format still carries the 256 entries, so the index is resolved
    // to that entry's colour.
    const uint8_t* p = im.palette[index];
    return p[2] | (p[1] << 8) | (uint32_t(p[0]) << 16);
  }
  // Must come before the top byte is cut off, since the flag for a system colour sits in it.
  if (colour & 0x80000000u) colour = SystemColour(colour);
  colour &= 0xFFFFFF;
  if (!IsPalette(im)) return colour;
  return uint32_t(im.NearestIndex(uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour)));
}

// Returns the stored value, in the form Encode produces, so the two can be compared or combined.
// There is no bounds check: the caller must have made sure that (x, y) lies in the picture.
uint32_t TMy_Canvas::Read(int x, int y) const {
  const TMy_BitmapImage& im = *image_;
  const uint8_t* row = im.bits.data() + size_t(y) * size_t(im.rowBytes);
  switch (im.pixelFormat) {
    // The leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1.
    case pf1bit: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    // The even pixel of a pair is the high half of the byte: x = 5 is the low half of byte 2.
    case pf4bit: return (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
    case pf8bit: return row[x];
    // Bytes lie blue, green, red, and red ends up lowest: 0x10, 0x20, 0x30 in memory read as
    // 0x102030.
    case pf24bit: return row[size_t(x) * 3 + 2] | (row[size_t(x) * 3 + 1] << 8) | (uint32_t(row[size_t(x) * 3]) << 16);
    case pf32bit: return row[size_t(x) * 4 + 2] | (row[size_t(x) * 4 + 1] << 8) | (uint32_t(row[size_t(x) * 4]) << 16);
    default: return 0;
  }
}

void TMy_Canvas::Write(int x, int y, uint32_t v) {
  TMy_BitmapImage& im = *image_;
  // Shapes may pass points off the picture and rely on this test. A row size of 0 means there are
  // no pixels to write to.
  if (x < 0 || y < 0 || x >= im.width || y >= im.height || im.rowBytes == 0) return;
  uint8_t* row = im.bits.data() + size_t(y) * size_t(im.rowBytes);
  switch (im.pixelFormat) {
    case pf1bit: {
      uint8_t bit = uint8_t(0x80 >> (x & 7));
      row[x >> 3] = (v & 1) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit);
      break;
    }
    case pf4bit:
      if (x & 1)
        row[x >> 1] = uint8_t((row[x >> 1] & 0xF0) | (v & 0x0F));
      else
        row[x >> 1] = uint8_t((row[x >> 1] & 0x0F) | ((v & 0x0F) << 4));
      break;
    case pf8bit: row[x] = uint8_t(v); break;
    case pf24bit:
      row[size_t(x) * 3] = uint8_t(v >> 16), row[size_t(x) * 3 + 1] = uint8_t(v >> 8), row[size_t(x) * 3 + 2] = uint8_t(v);
      break;
    case pf32bit:
      row[size_t(x) * 4] = uint8_t(v >> 16), row[size_t(x) * 4 + 1] = uint8_t(v >> 8), row[size_t(x) * 4 + 2] = uint8_t(v);
      // A drawn pixel becomes opaque, whatever alpha it had; CopyRect puts the source's alpha back
      // afterwards.
      row[size_t(x) * 4 + 3] = 255;
      break;
    default: break;
  }
}

void TMy_Canvas::Plot(int x, int y, uint32_t value) {
  const TMy_BitmapImage& im = *image_;
  // Write tests this too, but Read below does not, so the test has to come first.
  if (x < 0 || y < 0 || x >= im.width || y >= im.height || im.rowBytes == 0) return;
  // Plain copying does not depend on the old pixel, so the read is skipped.
  if (penMode == pmCopy) {
    Write(x, y, value);
    return;
  }
  Write(x, y, Rop2(penMode, value, Read(x, y), ValueMask(im)));
}

uint32_t TMy_Canvas::GetPixel(int x, int y) const {
  const TMy_BitmapImage& im = *image_;
  if (x < 0 || y < 0 || x >= im.width || y >= im.height || im.rowBytes == 0) return 0;
  uint8_t p[4];
  // Goes through ReadBgra rather than Read, so the result is a colour on palette pictures too, not
  // an index. Outside the picture it is 0.
  im.ReadBgra(x, y, p);
  return p[2] | (p[1] << 8) | (uint32_t(p[0]) << 16);
}

// Stores directly: the pen mode has no effect here.
void TMy_Canvas::SetPixel(int x, int y, uint32_t colour) { Write(x, y, Encode(colour)); }

// ---- pen ---------------------------------------------------------------------------------------

void TMy_Canvas::PenDot(int x, int y) {
  if (penStyle == psClear) return;
  uint32_t v = Encode(penColor);
  int w = penWidth < 1 ? 1 : penWidth;
  if (w == 1) {
    // Only pens one pixel wide are dashed; wider ones ignore the pattern.
    const std::vector<int>& dashes = DashPattern(penStyle);
    if (!dashes.empty()) {
      int period = 0;
      for (int d : dashes) period += d;
      // Finds the run this step falls in. With the dot pattern (3, 3), step 4 leaves 1 after the
      // first run, so it lies in the skipped one. The counter also advances on skipped steps, or
      // the line would never leave a gap.
      int at = int(dashStep_++ % unsigned(period));
      bool on = true;
      for (int d : dashes) {
        if (at < d) break;
        at -= d;
        on = !on;
      }
      if (!on) return;
    }
    Plot(x, y, v);
    return;
  }
  // Wide pens are solid squares centred on the line.
  int from = -(w - 1) / 2;
  for (int dy = from; dy < from + w; ++dy)
    for (int dx = from; dx < from + w; ++dx) Plot(x + dx, y + dy, v);
}

void TMy_Canvas::Segment(int x0, int y0, int x1, int y1, bool lastPixel) {
  // Bresenham in 64 bits: a far-off end point must not overflow the error term.
  int64_t dx = std::llabs(int64_t(x1) - x0), dy = -std::llabs(int64_t(y1) - y0);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int64_t err = dx + dy;
  int64_t x = x0, y = y0;
  const TMy_BitmapImage& im = *image_;
  // A wide pen centred just outside the picture still reaches into it, so points within one pen
  // width are kept. Steps further out still advance the dash counter, which keeps the pattern in
  // place when a line is clipped.
  int64_t margin = penWidth > 1 ? penWidth : 1;
  for (;;) {
    bool atEnd = x == x1 && y == y1;
    // Without its last pixel a line of zero length draws nothing; with it, one dot.
    if (atEnd && !lastPixel) break;
    // Points far outside the picture are stepped over without plotting.
    if (x >= -margin && y >= -margin && x < im.width + margin && y < im.height + margin) PenDot(int(x), int(y));
    else if (penStyle != psSolid && penStyle != psInsideFrame) ++dashStep_;
    if (atEnd) break;
    // Both tests must use the error from before either update. From (0,0) to (3,1) the steps visit
    // (0,0), (1,0), (2,1) and (3,1).
    int64_t e2 = 2 * err;
    if (e2 >= dy) err += dy, x += sx;
    if (e2 <= dx) err += dx, y += sy;
  }
}

void TMy_Canvas::MoveTo(int x, int y) {
  pen_ = POINT{x, y};
  // LineTo does not reset this, so the pattern runs on through a chain of lines until the next
  // MoveTo.
  dashStep_ = 0;
}

void TMy_Canvas::LineTo(int x, int y) {
  // The end point is left to the next line of the chain, so an exclusive-or pen does not draw the
  // joint twice and erase it.
  Segment(pen_.x, pen_.y, x, y, false);
  pen_ = POINT{x, y};
}

// ---- brush -------------------------------------------------------------------------------------

bool TMy_Canvas::BrushHits(int x, int y) const {
  // Hatches repeat every 8 pixels from the picture's corner, not the shape's, so neighbouring
  // fills line up. The mask also works for a negative x - y: 2 - 10 = -8 still hits.
  switch (brushStyle) {
    case bsClear: return false;
    case bsHorizontal: return (y & 7) == 0;
    case bsVertical: return (x & 7) == 0;
    case bsFDiagonal: return ((x - y) & 7) == 0;
    case bsBDiagonal: return ((x + y) & 7) == 0;
    case bsCross: return (x & 7) == 0 || (y & 7) == 0;
    case bsDiagCross: return ((x - y) & 7) == 0 || ((x + y) & 7) == 0;
    default: return true;
  }
}

void TMy_Canvas::BrushPixel(int x, int y, uint32_t brush, bool combine) {
  if (!BrushHits(x, y)) return;
  // Interiors of shapes follow the pen mode; FillRect and FloodFill pass false and overwrite.
  if (combine)
    Plot(x, y, brush);
  else
    Write(x, y, brush);
}

void TMy_Canvas::FillRect(const RECT& r) {
  const TMy_BitmapImage& im = *image_;
  uint32_t brush = Encode(brushColor);
  // Right and bottom are exclusive. The corners are not put in order, so a reversed rectangle
  // fills nothing.
  int x0 = std::max<int>(r.left, 0), x1 = std::min<int>(r.right, im.width);
  int y0 = std::max<int>(r.top, 0), y1 = std::min<int>(r.bottom, im.height);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) BrushPixel(x, y, brush, false);
}

// ---- shapes ------------------------------------------------------------------------------------

void TMy_Canvas::Rectangle(int x1, int y1, int x2, int y2) {
  RECT r = Normalised(x1, y1, x2, y2);
  if (r.right <= r.left || r.bottom <= r.top) return;
  const TMy_BitmapImage& im = *image_;
  uint32_t brush = Encode(brushColor);
  // The interior stops one pixel short of each side. With a clear pen that border keeps its old
  // pixels.
  int fx0 = std::max<int>(r.left + 1, 0), fx1 = std::min<int>(r.right - 1, im.width);
  int fy0 = std::max<int>(r.top + 1, 0), fy1 = std::min<int>(r.bottom - 1, im.height);
  for (int y = fy0; y < fy1; ++y)
    for (int x = fx0; x < fx1; ++x) BrushPixel(x, y, brush, true);
  // Each border pixel once, so an exclusive-or pen leaves no gaps at the corners.
  dashStep_ = 0;
  int right = r.right - 1, bottom = r.bottom - 1;
  // Clockwise from the top left, each side starting after the corner already drawn. For (0,0,4,3)
  // the sides take 4, 2, 3 and 1 pixels, the 10 of the border. The conditions drop sides that
  // would repeat pixels when the rectangle is one pixel wide or high.
  Segment(r.left, r.top, right, r.top, true);
  if (bottom > r.top) Segment(right, r.top + 1, right, bottom, true);
  if (bottom > r.top && right > r.left) Segment(right - 1, bottom, r.left, bottom, true);
  if (bottom - 1 > r.top && right > r.left) Segment(r.left, bottom - 1, r.left, r.top + 1, true);
}

void TMy_Canvas::Ellipse(int x1, int y1, int x2, int y2) {
  RECT r = Normalised(x1, y1, x2, y2);
  if (r.right <= r.left || r.bottom <= r.top) return;
  const TMy_BitmapImage& im = *image_;
  // The centre is that of the covered pixels: columns 0 to 3 give 1.5, with a radius of 2.
  double cx = (r.left + r.right - 1) / 2.0, cy = (r.top + r.bottom - 1) / 2.0;
  double rx = (r.right - r.left) / 2.0, ry = (r.bottom - r.top) / 2.0;
  auto inside = [&](int x, int y) {
    double u = (x - cx) / rx, v = (y - cy) / ry;
    // The small allowance keeps points exactly on the curve inside despite rounding.
    return u * u + v * v <= 1.0 + 1e-9;
  };
  uint32_t brush = Encode(brushColor);
  int xs = std::max<int>(r.left, 0), xe = std::min<int>(r.right, im.width);
  int ys = std::max<int>(r.top, 0), ye = std::min<int>(r.bottom, im.height);
  bool pen = penStyle != psClear;
  for (int y = ys; y < ye; ++y)
    for (int x = xs; x < xe; ++x) {
      if (!inside(x, y)) continue;
      // An inside pixel with a neighbour outside, left, right, above or below, belongs to the
      // outline. With a clear pen the brush takes it, so the whole ellipse is filled.
      bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
      if (edge && pen)
        PenDot(x, y);
      else
        BrushPixel(x, y, brush, true);
    }
}

void TMy_Canvas::Polygon(const POINT* points, int lastIndex) {
  // The argument is the index of the last point, not the count, so at least two points are needed.
  if (!points || lastIndex < 1) return;
  const TMy_BitmapImage& im = *image_;
  int n = lastIndex + 1;
  double top = points[0].y, bottom = points[0].y;
  for (int i = 1; i < n; ++i) top = std::min<double>(top, points[i].y), bottom = std::max<double>(bottom, points[i].y);
  int y0 = std::max(0, int(std::floor(top))), y1 = std::min(im.height - 1, int(std::ceil(bottom)));
  uint32_t brush = Encode(brushColor);
  std::vector<double> xs;
  // Pixels (their centres at whole coordinates, as the outline's) inside an
  // odd number of edges are filled: a lasso that crosses itself leaves its
  // overlaps empty.
  for (int y = y0; y <= y1; ++y) {
    double yc = y;
    xs.clear();
    for (int i = 0; i < n; ++i) {
      const POINT& a = points[i];
      const POINT& b = points[(i + 1) % n];
      if (a.y == b.y) continue;
      double lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
      // The lower end of the range counts and the upper does not, so a corner where one edge ends
      // and the next begins is met once. Crossings therefore come in pairs on every row.
      if (yc < lo || yc >= hi) continue;
      xs.push_back(a.x + (yc - a.y) * double(b.x - a.x) / double(b.y - a.y));
    }
    std::sort(xs.begin(), xs.end());
    for (size_t k = 0; k + 1 < xs.size(); k += 2) {
      int from = std::max(0, int(std::ceil(xs[k])));
      // The right end is exclusive: a square from 0 to 4 fills columns and rows 0 to 3, and the
      // outline adds the 4s.
      int to = std::min(im.width, int(std::ceil(xs[k + 1])));
      for (int x = from; x < to; ++x) BrushPixel(x, y, brush, true);
    }
  }
  dashStep_ = 0;
  for (int i = 0; i < n; ++i) {
    const POINT& a = points[i];
    const POINT& b = points[(i + 1) % n];
    // Each edge leaves its end to the next one, and the last edge returns to the first point, so
    // the corners are not drawn twice.
    Segment(a.x, a.y, b.x, b.y, false);
  }
  pen_ = points[0];
}

void TMy_Canvas::FloodFill(int x, int y, uint32_t colour, int fillStyle) {
  const TMy_BitmapImage& im = *image_;
  if (x < 0 || y < 0 || x >= im.width || y >= im.height || im.rowBytes == 0) return;
  uint32_t key = Encode(colour);
  bool surface = fillStyle == fsSurface;
  // With fsSurface the region is the pixels equal to the key; otherwise it is everything up to
  // pixels equal to it. Stored values are compared, so two palette entries of the same colour
  // count as different.
  auto inRegion = [&](int px, int py) { return (Read(px, py) == key) == surface; };
  if (!inRegion(x, y)) return;
  // The region is found first and painted afterwards, so a brush of the
  // region's own colour cannot make the search run on.
  std::vector<bool> seen(size_t(im.width) * size_t(im.height), false);
  std::vector<POINT> todo{POINT{x, y}};
  std::vector<POINT> spans;  // (left, right) pairs, with the row in a third slot
  std::vector<int> rows;
  while (!todo.empty()) {
    POINT p = todo.back();
    todo.pop_back();
    size_t at = size_t(p.y) * size_t(im.width);
    // The same run can be queued from several spans; later copies are dropped here.
    if (seen[at + size_t(p.x)] || !inRegion(p.x, p.y)) continue;
    int l = p.x, r = p.x;
    while (l > 0 && !seen[at + size_t(l - 1)] && inRegion(l - 1, p.y)) --l;
    while (r + 1 < im.width && !seen[at + size_t(r + 1)] && inRegion(r + 1, p.y)) ++r;
    for (int i = l; i <= r; ++i) seen[at + size_t(i)] = true;
    spans.push_back(POINT{l, r});
    rows.push_back(p.y);
    for (int ny : {p.y - 1, p.y + 1}) {
      if (ny < 0 || ny >= im.height) continue;
      size_t nat = size_t(ny) * size_t(im.width);
      bool inRun = false;
      for (int i = l; i <= r; ++i) {
        bool open = !seen[nat + size_t(i)] && inRegion(i, ny);
        // One start per unbroken run is enough, since it is widened both ways when taken up: open
        // pixels 2, 3, 4 and 7 queue 2 and 7.
        if (open && !inRun) todo.push_back(POINT{i, ny});
        inRun = open;
      }
    }
  }
  uint32_t brush = Encode(brushColor);
  for (size_t k = 0; k < spans.size(); ++k)
    for (int i = spans[k].x; i <= spans[k].y; ++i) BrushPixel(i, rows[k], brush, false);
}

// ---- copies ------------------------------------------------------------------------------------

void TMy_Canvas::Draw(int x, int y, const TMy_BitmapImage* source) {
  if (!source) return;
  // Equal sizes make the scale 1, so pixels are copied one to one.
  CopyRect(RECT{x, y, x + source->width, y + source->height}, source, RECT{0, 0, source->width, source->height});
}

void TMy_Canvas::StretchDraw(const RECT& dest, const TMy_BitmapImage* source) {
  if (!source) return;
  CopyRect(dest, source, RECT{0, 0, source->width, source->height});
}

void TMy_Canvas::CopyRect(const RECT& dest, const TMy_BitmapImage* source, const RECT& sourceRect) {
  copyMode = SRCCOPY;
  if (!source || source->width == 0 || source->height == 0 || source->rowBytes == 0) return;
  TMy_BitmapImage& im = *image_;
  // The sizes keep their sign: a reversed rectangle on one side gives a negative scale and mirrors
  // the copy.
  double dw = double(dest.right) - dest.left, dh = double(dest.bottom) - dest.top;
  double sw = double(sourceRect.right) - sourceRect.left, sh = double(sourceRect.bottom) - sourceRect.top;
  if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return;
  // Same palette format and palette: indexes are copied as they are.
  bool sameIndexes = IsPalette(im) && source->pixelFormat == im.pixelFormat &&
                     std::memcmp(source->palette, im.palette, sizeof im.palette) == 0;
  // A temporary canvas on the source, used only for Read; the source is not written through it.
  TMy_Canvas reader(const_cast<TMy_BitmapImage*>(source));
  // Remembers the palette search for each colour met, so a repeated colour is searched once.
  std::unordered_map<uint32_t, uint32_t> nearest;
  int x0 = std::max(0, std::min(dest.left, dest.right)), x1 = std::min(im.width, std::max(dest.left, dest.right));
  int y0 = std::max(0, std::min(dest.top, dest.bottom)), y1 = std::min(im.height, std::max(dest.top, dest.bottom));
  for (int y = y0; y < y1; ++y) {
    // Samples at the pixel's centre: shrinking 4 rows to 2 takes rows 1 and 3. Where the sample
    // falls outside the source, the destination pixel is left as it was.
    int sy = int(std::floor(sourceRect.top + (y + 0.5 - dest.top) / dh * sh));
    if (sy < 0 || sy >= source->height) continue;
    for (int x = x0; x < x1; ++x) {
      int sx = int(std::floor(sourceRect.left + (x + 0.5 - dest.left) / dw * sw));
      if (sx < 0 || sx >= source->width) continue;
      if (sameIndexes) {
        Write(x, y, reader.Read(sx, sy));
        continue;
      }
      uint8_t p[4];
      source->ReadBgra(sx, sy, p);
      uint32_t rgb = p[2] | (p[1] << 8) | (uint32_t(p[0]) << 16);
      if (!IsPalette(im)) {
        // Has to precede the alpha copy, because Write sets that byte to 255.
        Write(x, y, rgb);
        // A copy between 32-bit pictures moves the whole pixel, alpha included.
        if (im.pixelFormat == pf32bit && source->pixelFormat == pf32bit)
          im.bits[size_t(y) * size_t(im.rowBytes) + size_t(x) * 4 + 3] = p[3];
        continue;
      }
      auto it = nearest.find(rgb);
      if (it == nearest.end()) it = nearest.emplace(rgb, uint32_t(im.NearestIndex(p[2], p[1], p[0]))).first;
      Write(x, y, it->second);
    }
  }
}

// ---- canvas-handle calls -----------------------------------------------------------------------

namespace {
// The handle is the canvas pointer itself, so a non-null handle must come from a TMy_Canvas.
TMy_BitmapImage* ImageOf(HDC dc) { return dc ? static_cast<TMy_Canvas*>(dc)->Image() : nullptr; }
unsigned PaletteSize(const TMy_BitmapImage& im) {
  switch (im.pixelFormat) {
    case pf1bit: return 2;
    case pf4bit: return 16;
    case pf8bit: return 256;
    // Makes the colour table calls copy nothing and return 0 for formats without a palette.
    default: return 0;
  }
}
}  // namespace

unsigned SetDIBColorTable(HDC dc, unsigned start, unsigned count, const RGBQUAD* colours) {
  TMy_BitmapImage* im = ImageOf(dc);
  if (!im || !colours) return 0;
  unsigned n = 0;
  // The palette is indexed from `start`, the caller's array from 0. On a 4-bit picture, start 14
  // and count 5 copy entries 14 and 15 and return 2.
  for (unsigned i = start; i < PaletteSize(*im) && n < count; ++i, ++n) {
    im->palette[i][0] = colours[n].rgbBlue;
    im->palette[i][1] = colours[n].rgbGreen;
    im->palette[i][2] = colours[n].rgbRed;
    im->palette[i][3] = 0;
  }
  return n;
}

unsigned GetDIBColorTable(HDC dc, unsigned start, unsigned count, RGBQUAD* colours) {
  TMy_BitmapImage* im = ImageOf(dc);
  if (!im || !colours) return 0;
  unsigned n = 0;
  for (unsigned i = start; i < PaletteSize(*im) && n < count; ++i, ++n)
    colours[n] = RGBQUAD{im->palette[i][0], im->palette[i][1], im->palette[i][2], 0};
  return n;
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh, uint32_t) {
  if (!dest || !source) return 0;
  // The raster operation passed last is ignored: this is a plain copy. The result is 1 for any two
  // non-null handles, even if no pixel was copied.
  static_cast<TMy_Canvas*>(dest)->CopyRect(RECT{x, y, x + width, y + height}, ImageOf(source),
                                           RECT{sx, sy, sx + sw, sy + sh});
  return 1;
}
