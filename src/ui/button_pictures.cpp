// Every picture is a few strokes of the motifs below (pages, folders, a
// cube, a lens, arrows...), so related commands look related: the six view
// buttons are one cube with the seen face marked, the zoom speeds one dial
// with its number.
#include "ui/button_pictures.h"

#include <strings.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <utility>

#include "platform/vcl/buttons.h"
#include "platform/vcl/formbuild.h"
#include "ui/my_bitmap.h"
#include "ui/picture_kit.h"

namespace {

// Red goes into the lowest byte and blue into the third, the order Windows uses for a COLORREF.
// Rgb(245, 200, 60) gives 0x3CC8F5. The parts are not masked, so each must lie in 0 to 255 or it
// spills into its neighbour.
constexpr uint32_t Rgb(int r, int g, int b) { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }

// The transparent colour: the picture's bottom-left pixel keeps it.
constexpr uint32_t kKey = Rgb(255, 0, 255);
// None of these colours equals kKey, and a new one must not either, since a stroke in the key
// colour would count as transparent. dial uses kKey on purpose, to take away part of what it has
// drawn.
constexpr uint32_t kInk = Rgb(35, 35, 40), kWhite = Rgb(255, 255, 255), kPaper = Rgb(250, 250, 245),
                   kPenBlue = Rgb(40, 100, 210), kSky = Rgb(160, 200, 245), kPenRed = Rgb(210, 40, 40),
                   kPenGreen = Rgb(40, 150, 60), kLeaf = Rgb(110, 190, 90), kYellow = Rgb(245, 200, 60),
                   kOrange = Rgb(235, 130, 40), kGrey = Rgb(140, 140, 145), kLight = Rgb(210, 210, 215),
                   kMid = Rgb(175, 175, 180), kBrown = Rgb(150, 100, 55), kPurple = Rgb(140, 70, 170);

// The drawing layer between the motifs and the bitmap. Each shape call sets the pen colour and
// width or the brush it needs, so motifs can be called in any order without leaking colours into
// each other. Boxes are given with both corners included, unlike the bitmap calls underneath.
class Canvas {
public:
  // Keeps a reference and owns nothing, so the bitmap must outlive the Canvas.
  explicit Canvas(TMy_Bitmap& b) : b_(b) {}
  void px(int x, int y, uint32_t c) { b_.SetPixel(x, y, c); }
  // Puts the pen width back to 1 after the stroke, so a wide line does not thicken whatever is
  // drawn next through the same bitmap.
  void line(int x0, int y0, int x1, int y1, uint32_t c, int width = 1) {
    b_.SetPenStyle(psSolid);
    b_.SetPenColor(c);
    b_.SetPenWidth(width);
    b_.MoveTo(x0, y0);
    b_.LineTo(x1, y1);
    b_.SetPenWidth(1);
    // LineTo by the GDI convention stops short of its end point, so a one-pixel line gets its last
    // pixel by hand. Without it, outlines made of separate edges would show gaps at the corners.
    // Wider strokes skip this step.
    if (width == 1) px(x1, y1, c);
  }
  // Corners inclusive; a negative fill leaves the inside alone.
  void rect(int x0, int y0, int x1, int y1, uint32_t pen, int64_t fill = -1) {
    brush(fill);
    b_.SetPenColor(pen);
    b_.SetPenWidth(1);
    // Rectangle leaves out its right and bottom edge, hence the + 1: rect(2, 3, 21, 21) passes 22
    // and 22, and the frame lands on column 21 and row 21.
    b_.Rectangle(x0, y0, x1 + 1, y1 + 1);
  }
  void fill(int x0, int y0, int x1, int y1, uint32_t c) {
    b_.SetBrushStyle(bsSolid);
    b_.SetBrushColor(c);
    // FillRect also excludes the right and bottom edge. With the + 1, fill(8, 6, 10, 12) paints
    // three columns and seven rows.
    b_.FillRect(RECT{x0, y0, x1 + 1, y1 + 1});
  }
  void oval(int x0, int y0, int x1, int y1, uint32_t pen, int64_t fill = -1) {
    brush(fill);
    b_.SetPenColor(pen);
    b_.SetPenWidth(1);
    b_.Ellipse(x0, y0, x1 + 1, y1 + 1);
  }
  // Draws a closed outline through the points in the order given, so they must run around the
  // shape. The list must not be empty, because the last index is worked out from its size.
  void poly(std::initializer_list<POINT> pts, uint32_t pen, int64_t fill = -1) {
    brush(fill);
    b_.SetPenColor(pen);
    b_.SetPenWidth(1);
    // Polygon takes the index of the last point, not the number of points: the five corners of
    // page pass 4.
    b_.Polygon(pts.begin(), int(pts.size()) - 1);
  }
  void text(int x, int y, const char* s, uint32_t c) { Picture_Small_Text(b_, x, y, s, c); }
  void big(int x, int y, const char* s, uint32_t c) { Picture_Text(b_, x, y, s, c, 1); }

private:
  // The fill is a signed 64-bit value so that -1 can mean no fill without clashing with a colour.
  // Every uint32_t colour converts to zero or more, and black, which is 0, still counts as a fill.
  void brush(int64_t fill) {
    b_.SetBrushStyle(fill < 0 ? bsClear : bsSolid);
    if (fill >= 0) b_.SetBrushColor(uint32_t(fill));
  }
  TMy_Bitmap& b_;
};

// ---- motifs --------------------------------------------------------------------------------------

void page(Canvas& c, int x, int y, int w = 12, int h = 16) {
  // The top right corner is cut off by 4 pixels, and the two lines after this draw the fold inside
  // the cut. w and h are offsets to the far edge, so the default page covers 13 by 17 pixels.
  c.poly({{x, y}, {x + w - 4, y}, {x + w, y + 4}, {x + w, y + h}, {x, y + h}}, kInk, kPaper);
  c.line(x + w - 4, y, x + w - 4, y + 4, kInk);
  c.line(x + w - 4, y + 4, x + w, y + 4, kInk);
  // The text lines start below the fold and stop above the bottom edge, so a shorter page gets
  // fewer of them: h = 16 gives rows y + 7, y + 10 and y + 13, while h = 13 gives just the first
  // two.
  for (int r = y + 7; r < y + h - 2; r += 3) c.line(x + 3, r, x + w - 3, r, kMid);
}

// Draws the darker back with its tab first and the slanted front flap over it. The flap reaches x
// + 19, three pixels further right than the back, which matters when placing something beside it.
void folder(Canvas& c, int x, int y) {
  c.poly({{x, y + 2}, {x + 6, y + 2}, {x + 8, y + 4}, {x + 16, y + 4}, {x + 16, y + 14}, {x, y + 14}}, kInk,
         Rgb(215, 165, 40));
  c.poly({{x, y + 14}, {x + 3, y + 7}, {x + 19, y + 7}, {x + 16, y + 14}}, kInk, kYellow);
}

void disk(Canvas& c, int x, int y) {
  c.rect(x, y, x + 14, y + 14, kInk, kPenBlue);
  c.fill(x + 3, y + 1, x + 11, y + 6, kWhite);
  c.fill(x + 4, y + 10, x + 10, y + 14, kLight);
  c.fill(x + 8, y + 11, x + 9, y + 13, kInk);
}

// Covers a 7 by 7 box with two bars three pixels thick. minus uses the same box and the same
// middle bar, so the two marks line up when given the same position.
void plus(Canvas& c, int x, int y, uint32_t colour = kPenGreen) {
  c.fill(x, y + 2, x + 6, y + 4, colour);
  c.fill(x + 2, y, x + 4, y + 6, colour);
}

void minus(Canvas& c, int x, int y, uint32_t colour = kPenRed) { c.fill(x, y + 2, x + 6, y + 4, colour); }

void cross(Canvas& c, int x, int y, int s = 7) {
  c.line(x, y, x + s, y + s, kPenRed, 2);
  c.line(x + s, y, x, y + s, kPenRed, 2);
}

void check(Canvas& c, int x, int y) {
  c.line(x, y + 4, x + 3, y + 7, kPenGreen, 2);
  c.line(x + 3, y + 7, x + 8, y, kPenGreen, 2);
}

void pencil(Canvas& c, int x, int y) {
  // From the top right down to the point at the bottom left.
  c.line(x + 9, y, x + 2, y + 7, kOrange, 3);
  // The red end is drawn after the orange shaft because the two overlap at the top.
  c.line(x + 10, y + 1, x + 9, y, kPenRed, 2);
  c.poly({{x, y + 9}, {x + 1, y + 6}, {x + 3, y + 8}}, kInk, kInk);
}

void gear(Canvas& c, int cx, int cy) {
  for (int i = 0; i < 8; ++i) {
    double a = i * M_PI / 4;
    c.line(cx, cy, cx + int(std::lround(5 * std::cos(a))), cy + int(std::lround(5 * std::sin(a))), kGrey, 3);
  }
  c.oval(cx - 4, cy - 4, cx + 4, cy + 4, kInk, kMid);
  c.oval(cx - 1, cy - 1, cx + 1, cy + 1, kInk, kWhite);
}

// The head is two strokes of about 4 pixels that run back from the tip, each turned 0.6 radians
// (about 34 degrees) from the shaft. For (11, 11) to (11, 2) they end at (13, 5) and (9, 5). The
// head has a fixed size, so a very short shaft disappears into it.
void arrow(Canvas& c, int x0, int y0, int x1, int y1, uint32_t colour, int width = 2) {
  c.line(x0, y0, x1, y1, colour, width);
  double a = std::atan2(y1 - y0, x1 - x0);
  for (double side : {-0.6, 0.6})
    c.line(x1, y1, x1 - int(std::lround(4 * std::cos(a + side))), y1 - int(std::lround(4 * std::sin(a + side))),
           colour, width);
}

// An arc from angle a0 to a1 (degrees, y down) with its head at a1.
void arc_arrow(Canvas& c, int cx, int cy, int r, double a0, double a1, uint32_t colour) {
  // The arc is drawn as 24 straight chords between 25 points. Since y grows downwards, rising
  // angles turn clockwise on screen, and angles past 360 are fine: 200 to 470 is a clockwise turn
  // of 270 degrees, while 320 to 40 runs 280 degrees the other way.
  const int steps = 24;
  int px0 = 0, py0 = 0;
  for (int i = 0; i <= steps; ++i) {
    double a = (a0 + (a1 - a0) * i / steps) * M_PI / 180;
    int x = cx + int(std::lround(r * std::cos(a))), y = cy + int(std::lround(r * std::sin(a)));
    // The first pass has no previous point and merely stores one. After the loop px0 and py0 hold
    // the arc's end, where the head is attached.
    if (i) c.line(px0, py0, x, y, colour, 2);
    px0 = x, py0 = y;
  }
  // dir turns the tangent round for arcs that run towards smaller angles. For an arc ending at 450
  // degrees the end is the bottom of the circle and the tangent is (-1, 0), so the head points
  // left.
  double a = a1 * M_PI / 180, dir = a1 > a0 ? 1 : -1;
  // The head points along the arc's direction at its end.
  double tx = -std::sin(a) * dir, ty = std::cos(a) * dir;
  for (double side : {-0.6, 0.6}) {
    // Rotates the tangent by side; each head stroke then goes back from the tip against the
    // rotated direction, the same shape arrow makes.
    double hx = tx * std::cos(side) - ty * std::sin(side), hy = tx * std::sin(side) + ty * std::cos(side);
    c.line(px0, py0, px0 - int(std::lround(4 * hx)), py0 - int(std::lround(4 * hy)), colour, 2);
  }
}

// The view cube: front square at (3, 9)-(15, 21), seen from the upper right.
enum Face { fNone, fFront, fBack, fLeft, fRight, fTop, fBottom };
// Picks the painting path in cube. cWire and cBox share one path and differ in their colours;
// cSolid, cShaded, cHiddenWire and cQuads share the filled path; cPoints draws the corners alone.
enum CubeLook { cSolid, cShaded, cWire, cHiddenWire, cQuads, cPoints, cBox };

// Draws the cube in one of three ways: corner dots, see-through edges, or three filled faces. face
// marks one side in sky blue, and ox and oy shift the whole cube so that another motif fits beside
// it.
void cube(Canvas& c, CubeLook look, Face face = fNone, int ox = 0, int oy = 0) {
  // Corners run clockwise from the top left, f for the front square and b for the back one. Each b
  // corner is its f corner moved 6 right and 6 up, and without an offset the cube covers 3 to 21
  // both ways.
  const POINT f0{3 + ox, 9 + oy}, f1{15 + ox, 9 + oy}, f2{15 + ox, 21 + oy}, f3{3 + ox, 21 + oy};
  const POINT b0{9 + ox, 3 + oy}, b1{21 + ox, 3 + oy}, b2{21 + ox, 15 + oy}, b3{9 + ox, 15 + oy};
  auto edge = [&](POINT a, POINT b, uint32_t col) { c.line(a.x, a.y, b.x, b.y, col); };
  // These three sides are turned away from the viewer and would be covered in a filled cube, so
  // marking one of them switches to the see-through drawing whatever look was asked for, except
  // cPoints, which returns first.
  const bool hiddenFace = face == fBack || face == fLeft || face == fBottom;
  if (look == cPoints) {
    for (POINT p : {f0, f1, f2, f3, b0, b1, b2, b3}) c.fill(p.x - 1, p.y - 1, p.x + 1, p.y + 1, kPenBlue);
    return;
  }
  if (look == cWire || look == cBox || hiddenFace) {
    if (face == fBack) c.poly({b0, b1, b2, b3}, kPenBlue, kSky);
    if (face == fLeft) c.poly({f0, b0, b3, f3}, kPenBlue, kSky);
    if (face == fBottom) c.poly({f3, b3, b2, f2}, kPenBlue, kSky);
    // With cWire the rear edges are as dark as the rest, with cBox they are grey beside blue ones,
    // and behind a marked hidden side they are a paler grey.
    const uint32_t hidden = look == cBox ? kGrey : look == cWire ? kInk : kMid;
    // The three edges that meet at b3, the one corner behind the cube, go first so that the front
    // edges are drawn over them where they cross.
    edge(b3, b0, hidden);
    edge(b3, b2, hidden);
    edge(b3, f3, hidden);
    // The other nine of the cube's twelve edges. The first entry spells out std::pair so that the
    // type of the whole list can be deduced.
    for (auto [a, b] : {std::pair{f0, f1}, {f1, f2}, {f2, f3}, {f3, f0}, {f0, b0}, {b0, b1}, {f1, b1}, {b1, b2},
                        {f2, b2}})
      edge(a, b, look == cBox ? kPenBlue : kInk);
    return;
  }
  uint32_t top = kLight, right = kMid, front = Rgb(230, 230, 232);
  if (look == cShaded) top = Rgb(235, 200, 160), right = Rgb(160, 95, 50), front = Rgb(205, 140, 80);
  // White faces are still filled, and that fill is what hides the rear edges; leaving the faces
  // unfilled would turn this look into a wireframe.
  if (look == cHiddenWire || look == cQuads) top = right = front = kWhite;
  // The marked side is coloured after the look has chosen its shades, so the mark wins over them.
  if (face == fTop) top = kSky;
  if (face == fRight) right = kSky;
  if (face == fFront) front = kSky;
  // Only the top, right and front can be seen from the upper right. Neighbouring faces share an
  // edge, and each later face redraws it in the same ink.
  c.poly({f0, b0, b1, f1}, kInk, top);
  c.poly({f1, b1, b2, f2}, kInk, right);
  c.rect(f0.x, f0.y, f2.x, f2.y, kInk, front);
  if (look == cShaded) c.fill(5 + ox, 11 + oy, 7 + ox, 13 + oy, Rgb(250, 225, 200));
  if (look == cQuads) {
    // Halving lines: x = 9 and y = 15 cut the front into four, x = 18 halves the right side and y
    // = 6 halves the top. The last two meet at (18, 6), the middle of the edge between those
    // faces.
    c.line(9 + ox, 9 + oy, 9 + ox, 21 + oy, kPenBlue);
    c.line(3 + ox, 15 + oy, 15 + ox, 15 + oy, kPenBlue);
    c.line(18 + ox, 6 + oy, 18 + ox, 18 + oy, kPenBlue);
    c.line(6 + ox, 6 + oy, 18 + ox, 6 + oy, kPenBlue);
  }
}

// The handle goes first so that the glass covers its inner end. The second oval is one pixel
// smaller and unfilled, which makes the rim two pixels thick without painting over the sky colour.
void lens(Canvas& c, int cx, int cy, int r) {
  c.line(cx + r - 1, cy + r - 1, cx + r + 5, cy + r + 5, kInk, 3);
  c.oval(cx - r, cy - r, cx + r, cy + r, kInk, kSky);
  c.oval(cx - r + 1, cy - r + 1, cx + r - 1, cy + r - 1, kInk);
}

// The mark is a keyword, compared exactly, and not text to print. A string other than the three
// tested here leaves the glass empty; null is not allowed, because strcmp reads it.
void magnifier(Canvas& c, const char* mark) {
  lens(c, 9, 9, 7);
  if (!std::strcmp(mark, "+")) {
    c.fill(6, 8, 12, 10, kInk);
    c.fill(8, 6, 10, 12, kInk);
  } else if (!std::strcmp(mark, "-")) {
    c.fill(6, 8, 12, 10, kInk);
  } else if (!std::strcmp(mark, "updown")) {
    arrow(c, 9, 12, 9, 5, kInk, 1);
  }
}

void camera(Canvas& c, int x, int y) {
  c.fill(x + 3, y, x + 7, y + 2, kInk);
  c.rect(x, y + 2, x + 15, y + 11, kInk, Rgb(80, 80, 90));
  c.oval(x + 5, y + 3, x + 12, y + 10, kInk, kSky);
  c.fill(x + 12, y + 3, x + 14, y + 4, kYellow);
}

void layers(Canvas& c, int x, int y) {
  const uint32_t colours[3] = {kYellow, kLeaf, kSky};
  // Works from the bottom sheet up so that each sheet overlaps the one below, which leaves yellow
  // on top. Sheets are 4 pixels apart and 8 high: with y = 6 the stack runs from row 6 to row 22.
  for (int i = 2; i >= 0; --i) {
    int t = y + i * 4;
    c.poly({{x + 8, t}, {x + 16, t + 4}, {x + 8, t + 8}, {x, t + 4}}, kInk, colours[i]);
  }
}

void crosshair(Canvas& c, int cx, int cy, int r, uint32_t colour) {
  c.oval(cx - r, cy - r, cx + r, cy + r, colour);
  c.line(cx - r - 2, cy, cx + r + 2, cy, colour);
  c.line(cx, cy - r - 2, cx, cy + r + 2, colour);
}

// The shackle is two nested ovals, and the body drawn afterwards covers their lower half so that
// just the arch shows. Drawing the body first would put rings across it.
void lock(Canvas& c, int x, int y) {
  c.oval(x + 1, y, x + 8, y + 9, kInk);
  c.oval(x + 2, y + 1, x + 7, y + 8, kInk);
  c.rect(x, y + 5, x + 9, y + 12, kInk, kYellow);
  c.fill(x + 4, y + 7, x + 5, y + 10, kInk);
}

void bulb(Canvas& c, int cx, int cy) {
  c.oval(cx - 5, cy - 6, cx + 5, cy + 4, kInk, kYellow);
  c.fill(cx - 1, cy - 3, cx, cy - 1, kWhite);
  c.rect(cx - 3, cy + 4, cx + 3, cy + 8, kInk, kGrey);
  c.line(cx - 3, cy + 6, cx + 3, cy + 6, kInk);
}

// The two flags are independent: squares adds a checker pattern, texture changes the ground colour
// and adds two spots, and plain grid lines appear when both are off. The corners run around the
// floor, as poly needs.
void floor_grid(Canvas& c, bool squares, bool texture) {
  const POINT a{1, 20}, b{7, 12}, d{23, 12}, e{17, 20};
  c.poly({a, b, d, e}, kInk, texture ? kLeaf : kLight);
  if (squares)
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 2; ++j)
        if ((i + j) % 2 == 0) {
          // Each row down moves 3 pixels left for 4 pixels of height, the slope of the floor's
          // left edge (6 across for 8 down). For i = 1, j = 1 the tile starts at (8, 17) and its
          // lower edge runs from (5, 20) to (9, 20).
          int y0 = 13 + j * 4, x0 = 7 - j * 3 + i * 4;
          c.poly({{x0, y0}, {x0 + 4, y0}, {x0 + 1, y0 + 3}, {x0 - 3, y0 + 3}}, kGrey, kGrey);
        }
  if (texture) {
    c.oval(9, 14, 13, 17, kBrown, kBrown);
    c.oval(15, 13, 18, 15, kYellow, kYellow);
  }
  if (!squares && !texture) {
    // Joins the quarter points of the front edge to those of the back edge: i = 1 gives (5, 20) to
    // (11, 12). The line after it sits at half the height, where the slanted sides are at x = 4
    // and x = 20.
    for (int i = 1; i < 4; ++i) c.line(a.x + (e.x - a.x) * i / 4, 20, b.x + (d.x - b.x) * i / 4, 12, kGrey);
    c.line(4, 16, 20, 16, kGrey);
  }
}

// The hills scale with w and h through whole-number division, while the sun keeps its size and
// stays 2 pixels from the top and right edges. The hills stop one pixel inside the frame so that
// it stays unbroken.
void landscape(Canvas& c, int x, int y, int w, int h) {
  c.rect(x, y, x + w, y + h, kInk, kSky);
  c.oval(x + w - 6, y + 2, x + w - 2, y + 6, kOrange, kYellow);
  c.poly({{x + 1, y + h - 1}, {x + w / 3, y + h / 3}, {x + w / 2, y + h / 2}, {x + 2 * w / 3, y + h / 4},
          {x + w - 1, y + h - 1}},
         kPenGreen, kLeaf);
}

// bands lays height colours over the same outline: brown and white on the two peaks and contour
// lines below. They are fixed to this outline's points, so moving a peak means moving its patch as
// well.
void terrain(Canvas& c, bool bands) {
  c.poly({{1, 21}, {1, 15}, {6, 7}, {10, 12}, {15, 4}, {22, 15}, {22, 21}}, kInk, kLeaf);
  if (bands) {
    c.poly({{4, 11}, {6, 8}, {8, 11}}, kBrown, kBrown);
    c.poly({{12, 9}, {15, 5}, {18, 10}}, kWhite, kWhite);
    c.line(2, 17, 21, 17, kPenGreen);
    c.line(3, 14, 8, 14, kBrown);
    c.line(11, 12, 19, 12, kBrown);
  }
}

void figure(Canvas& c, int cx, int y) {
  c.oval(cx - 3, y, cx + 3, y + 6, kInk, kYellow);
  c.line(cx, y + 7, cx, y + 14, kInk, 2);
  c.line(cx - 6, y + 9, cx + 6, y + 9, kInk, 2);
  c.line(cx, y + 14, cx - 4, y + 21, kInk, 2);
  c.line(cx, y + 14, cx + 4, y + 21, kInk, 2);
}

void drop(Canvas& c, int cx, int cy) {
  c.poly({{cx, cy - 9}, {cx + 5, cy - 1}, {cx + 5, cy + 2}, {cx + 2, cy + 5}, {cx - 2, cy + 5}, {cx - 5, cy + 2},
          {cx - 5, cy - 1}},
         kPenBlue, kSky);
  c.fill(cx - 2, cy - 1, cx - 1, cy + 1, kWhite);
}

void dial(Canvas& c, const char* mark) {
  c.oval(1, 3, 22, 24, kInk, kWhite);
  // Wipes the lower part of the circle back to the transparent colour, which leaves a half dial
  // with room for the mark. It has to come before the base line, the needle and the text, and
  // after the oval.
  c.fill(1, 16, 22, 23, kKey);
  c.line(1, 14, 22, 14, kInk);
  // Five ticks from 180 to 360 degrees, which is the upper half because y grows downwards. The
  // middle one, i = 2, runs from (11, 5) to (11, 3).
  for (int i = 0; i <= 4; ++i) {
    double a = M_PI + i * M_PI / 4;
    c.line(11 + int(std::lround(8 * std::cos(a))), 13 + int(std::lround(8 * std::sin(a))),
           11 + int(std::lround(10 * std::cos(a))), 13 + int(std::lround(10 * std::sin(a))), kGrey);
  }
  c.line(11, 13, 17, 7, kPenRed, 2);
  c.fill(10, 12, 12, 14, kInk);
  // Keeps the mark centred: each further character moves the start 2 pixels left, half the 4
  // pixels that work_area also counts per character. One character starts at x = 10, two at x = 8.
  c.text(10 - 2 * int(std::strlen(mark)) + 2, 17, mark, kInk);
}

void quad_pair(Canvas& c, bool diagonal) {
  c.rect(3, 5, 19, 19, kInk, kSky);
  if (diagonal) c.line(3, 19, 19, 5, kPenBlue);
}

// Joins neighbouring points without closing the shape, then puts a 3 by 3 dot on each point, last
// so that the strokes do not cover the dots. A single point gives just its dot.
void polyline(Canvas& c, std::initializer_list<POINT> pts, uint32_t colour) {
  const POINT* p = pts.begin();
  for (size_t i = 1; i < pts.size(); ++i) c.line(p[i - 1].x, p[i - 1].y, p[i].x, p[i].y, colour, 2);
  for (POINT q : pts) c.fill(q.x - 1, q.y - 1, q.x + 1, q.y + 1, kInk);
}

void prism(Canvas& c) {
  c.poly({{2, 14}, {12, 14}, {16, 10}, {6, 10}}, kInk, kMid);
  c.poly({{2, 14}, {12, 14}, {12, 21}, {2, 21}}, kInk, kLight);
  c.poly({{12, 14}, {16, 10}, {16, 17}, {12, 21}}, kInk, kGrey);
  arrow(c, 9, 11, 9, 2, kPenBlue);
}

void normals(Canvas& c, const char* mark) {
  c.poly({{1, 19}, {8, 14}, {16, 16}, {22, 11}, {22, 21}, {1, 21}}, kInk, kLight);
  arrow(c, 5, 16, 3, 8, kPenBlue, 1);
  arrow(c, 12, 15, 12, 6, kPenBlue, 1);
  arrow(c, 19, 13, 21, 5, kPenBlue, 1);
  c.text(14, 0, mark, kPenRed);
}

void pointer(Canvas& c, int x, int y) {
  c.poly({{x, y}, {x, y + 11}, {x + 3, y + 8}, {x + 5, y + 12}, {x + 7, y + 11}, {x + 5, y + 7}, {x + 9, y + 7}},
         kInk, kWhite);
}

void help_mark(Canvas& c, int x, int y) {
  c.oval(x, y, x + 12, y + 12, kPenBlue, kPenBlue);
  c.big(x + 4, y + 3, "?", kWhite);
}

// X points right and Y up in both systems, so handedness shows in Z alone: up and to the right for
// left-handed, down and to the left otherwise. The Z label is left to the callers, because its
// place depends on both flags.
void axes(Canvas& c, bool leftHanded, bool centred) {
  const int ox = centred ? 10 : 5, oy = centred ? 13 : 18;
  arrow(c, ox, oy, ox + 12, oy, kPenRed, 1);
  arrow(c, ox, oy, ox, oy - 13, kPenGreen, 1);
  if (leftHanded) arrow(c, ox, oy, ox + 7, oy - 7, kPenBlue, 1);
  else arrow(c, ox, oy, ox - 5, oy + 5, kPenBlue, 1);
  c.text(ox + 9, oy + 2, "X", kPenRed);
  c.text(ox + 3, oy - 14, "Y", kPenGreen);
}

void swatches(Canvas& c, int x, int y) {
  const uint32_t colours[9] = {kPenRed, kYellow, kPenGreen, kPenBlue, kPurple, kOrange, kInk, kSky, kWhite};
  // i % 3 is the column and i / 3 the row, with 7 pixels from one box to the next and boxes 6
  // wide. i = 5 lands in column 2, row 1, at (x + 14, y + 7).
  for (int i = 0; i < 9; ++i) c.rect(x + (i % 3) * 7, y + (i / 3) * 7, x + (i % 3) * 7 + 5, y + (i / 3) * 7 + 5, kInk, colours[i]);
}

void keycap(Canvas& c, const char* letter) {
  c.rect(2, 3, 21, 21, kInk, kLight);
  c.rect(4, 4, 19, 17, kGrey, kWhite);
  c.big(9, 7, letter, kInk);
}

void work_area(Canvas& c, const char* number) {
  c.rect(1, 3, 22, 19, kInk, kSky);
  c.fill(2, 4, 21, 6, kPenBlue);
  c.fill(8, 20, 15, 22, kGrey);
  // Four pixels per character less the gap after the last one: "5" is 3 wide and "12" is 7. For
  // "12" the text starts at x = 8 and its white backing covers 7 to 15, one pixel more on each
  // side.
  const int w = 4 * int(std::strlen(number)) - 1;
  c.fill(11 - w / 2 - 1, 9, 11 - w / 2 + w, 15, kWhite);
  c.text(11 - w / 2, 10, number, kInk);
}

// ---- the pictures, by button name ---------------------------------------------------------------

struct Picture {
  // Not owned, so it must point to text that lives as long as the table: a literal or one of the
  // static strings in Pictures.
  const char* name;
  // A std::function and not a plain function pointer, because the zoom and area pictures capture
  // their number.
  std::function<void(Canvas&)> draw;
};

// The table is built on the first call and kept until the program ends, so references and Picture
// pointers into it stay valid. Nothing is drawn here; each entry holds the steps that
// Draw_Button_Picture runs later.
const std::vector<Picture>& Pictures() {
  static const std::vector<Picture> pictures = [] {
    std::vector<Picture> p = {
        {"OpenNew", [](Canvas& c) { folder(c, 2, 4); }},
        {"OpenAllKnownFormats", [](Canvas& c) { folder(c, 1, 6); c.big(15, 1, "*", kPenRed); c.line(16, 2, 20, 6, kPenRed, 2); c.line(20, 2, 16, 6, kPenRed, 2); c.line(18, 1, 18, 7, kPenRed, 2); }},
        {"OpenWithOptions", [](Canvas& c) { folder(c, 0, 8); gear(c, 17, 6); }},
        {"MultiOpen", [](Canvas& c) { folder(c, 5, 1); folder(c, 0, 8); }},
        {"Reload", [](Canvas& c) { page(c, 2, 2); arc_arrow(c, 14, 14, 6, 200, 470, kPenGreen); }},
        {"Batch", [](Canvas& c) { page(c, 8, 0, 11, 13); page(c, 4, 3, 11, 13); page(c, 0, 6, 11, 13); gear(c, 17, 17); }},
        {"NewText", [](Canvas& c) { c.fill(3, 3, 15, 5, kPenBlue); c.fill(8, 3, 10, 20, kPenBlue); plus(c, 15, 15); }},
        {"NewModel", [](Canvas& c) { cube(c, cSolid, fNone, -2, 0); plus(c, 16, 16); }},
        {"AddNewFile", [](Canvas& c) { page(c, 2, 2); plus(c, 14, 15); }},
        {"Save", [](Canvas& c) { disk(c, 4, 4); }},
        {"SaveAs", [](Canvas& c) { disk(c, 1, 6); pencil(c, 12, 1); }},
        {"SaveWithOptions", [](Canvas& c) { disk(c, 0, 8); gear(c, 17, 6); }},
        {"SaveViewAsBitmap", [](Canvas& c) { disk(c, 0, 8); landscape(c, 9, 1, 13, 10); }},
        {"CloseObject", [](Canvas& c) { page(c, 2, 2); cross(c, 13, 13); }},
        {"UseOpenGL", [](Canvas& c) { c.rect(1, 4, 22, 19, kInk, kWhite); c.big(3, 8, "GL", kPenBlue); }},
        {"ContextHelp1", [](Canvas& c) { pointer(c, 2, 4); help_mark(c, 10, 2); }},
        {"ContextHelp2", [](Canvas& c) { pointer(c, 2, 4); help_mark(c, 10, 2); }},
        {"ContextHelp", [](Canvas& c) { pointer(c, 2, 4); help_mark(c, 10, 2); }},
        {"RemoveDuplicateFaces", [](Canvas& c) { c.poly({{1, 18}, {9, 4}, {15, 18}}, kInk, kSky); c.poly({{5, 20}, {13, 6}, {19, 20}}, kInk, kLeaf); minus(c, 16, 1); }},
        {"RemoveDuplicateVertices", [](Canvas& c) { c.oval(3, 8, 11, 16, kInk, kSky); c.oval(7, 10, 15, 18, kInk, kLeaf); minus(c, 16, 1); }},
        {"ColorMap", [](Canvas& c) { swatches(c, 1, 1); }},
        {"ColorPicker", [](Canvas& c) { swatches(c, 1, 1); }},
        {"DemColors", [](Canvas& c) { terrain(c, true); }},
        {"DrawPens", [](Canvas& c) { c.fill(2, 18, 8, 21, kPenRed); c.fill(9, 18, 15, 21, kPenGreen); c.fill(16, 18, 22, 21, kPenBlue); pencil(c, 8, 3); }},
        {"LightsMaterials", [](Canvas& c) { bulb(c, 7, 8); c.oval(11, 10, 22, 21, kInk, Rgb(220, 120, 90)); c.fill(14, 13, 15, 14, kWhite); }},
        {"EditAttributes", [](Canvas& c) { c.rect(1, 3, 15, 20, kInk, kPaper); for (int y = 6; y < 19; y += 4) { c.fill(3, y, 5, y + 1, kPenBlue); c.line(7, y, 13, y, kGrey); } pencil(c, 12, 10); }},
        {"CameraLockPivot", [](Canvas& c) { crosshair(c, 8, 8, 5, kPenRed); lock(c, 12, 10); }},
        {"CameraCenterPivot", [](Canvas& c) { c.rect(2, 2, 21, 21, kGrey); crosshair(c, 11, 11, 5, kPenRed); }},
        {"LayersSelect", [](Canvas& c) { layers(c, 0, 6); check(c, 14, 1); }},
        {"MakeQuads", [](Canvas& c) { quad_pair(c, true); plus(c, 16, 15); }},
        {"DeleteQuads", [](Canvas& c) { quad_pair(c, false); cross(c, 14, 14); }},
        {"ModifyQuads", [](Canvas& c) { quad_pair(c, false); pencil(c, 12, 11); }},
        {"MergeEdit", [](Canvas& c) { c.fill(1, 3, 5, 7, kPenBlue); c.fill(18, 3, 22, 7, kPenBlue); arrow(c, 5, 7, 10, 14, kInk, 1); arrow(c, 18, 7, 13, 14, kInk, 1); c.fill(9, 16, 14, 21, kPenRed); }},
        {"PolylinesJoin", [](Canvas& c) { polyline(c, {{1, 8}, {5, 15}, {9, 12}}, kPenBlue); polyline(c, {{14, 12}, {18, 6}, {22, 14}}, kPenGreen); c.line(9, 12, 14, 12, kPenRed, 2); }},
        {"KeyboardExtrude", [](Canvas& c) { prism(c); c.text(17, 1, "K", kPenRed); }},
        {"MouseExtrude", [](Canvas& c) { prism(c); c.oval(16, 1, 22, 10, kInk, kWhite); c.line(19, 1, 19, 4, kInk); }},
        {"StlPlaneExtrude", [](Canvas& c) { c.poly({{1, 23 - 1}, {6, 17}, {23, 17}, {18, 22}}, kPenGreen, kLeaf); prism(c); }},
        {"ObjectAdjust", [](Canvas& c) { c.rect(7, 7, 16, 16, kInk, kSky); arrow(c, 11, 7, 11, 1, kInk, 1); arrow(c, 12, 16, 12, 22, kInk, 1); arrow(c, 7, 11, 1, 11, kInk, 1); arrow(c, 16, 12, 22, 12, kInk, 1); }},
        {"HardSmoothingNormalsCalculate", [](Canvas& c) { normals(c, "H"); }},
        {"SoftSmoothingNormalsCalculate", [](Canvas& c) { normals(c, "S"); }},
        {"PointsEdit", [](Canvas& c) { for (POINT q : {POINT{3, 4}, {10, 2}, {18, 5}, {4, 13}, {20, 14}}) c.fill(q.x - 1, q.y - 1, q.x + 1, q.y + 1, kPenBlue); pointer(c, 10, 9); }},
        {"ToolbarPointer", [](Canvas& c) { pointer(c, 7, 5); }},
        {"AlignActivate", [](Canvas& c) { c.line(2, 12, 21, 12, kInk, 2); arrow(c, 7, 12, 7, 3, kPenBlue, 1); arrow(c, 16, 12, 16, 21, kPenRed, 1); arc_arrow(c, 11, 12, 4, 90, 270, kPenGreen); }},
        {"AvatarMake", [](Canvas& c) { figure(c, 11, 1); }},
        {"ConvertDemTo3d", [](Canvas& c) { terrain(c, false); c.text(1, 0, "3D", kPenRed); }},
        {"BBoxDisplay", [](Canvas& c) { cube(c, cBox); arc_arrow(c, 5, 5, 4, 180, 450, kPenGreen); }},
        {"PointsDisplay", [](Canvas& c) { cube(c, cPoints); arc_arrow(c, 5, 5, 4, 180, 450, kPenGreen); }},
        {"WiresDisplay", [](Canvas& c) { cube(c, cWire); arc_arrow(c, 5, 5, 4, 180, 450, kPenGreen); }},
        {"CameraRotateX", [](Canvas& c) { arc_arrow(c, 11, 12, 8, 200, 500, kPenBlue); c.text(10, 10, "X", kPenRed); }},
        {"CameraRotateY", [](Canvas& c) { arc_arrow(c, 11, 12, 8, 200, 500, kPenBlue); c.text(10, 10, "Y", kPenGreen); }},
        {"CameraRotateZ", [](Canvas& c) { arc_arrow(c, 11, 12, 8, 200, 500, kPenBlue); c.text(10, 10, "Z", kPenBlue); }},
        {"CameraRotateXYZ", [](Canvas& c) { arc_arrow(c, 11, 12, 9, 200, 500, kPenBlue); c.text(6, 10, "XYZ", kInk); }},
        {"RotateCamera", [](Canvas& c) { camera(c, 4, 7); arc_arrow(c, 11, 12, 10, 200, 340, kPenBlue); }},
        {"RotateSpeedCamera", [](Canvas& c) { arc_arrow(c, 11, 12, 8, 200, 500, kPenBlue); c.line(1, 20, 8, 20, kPenRed); c.line(3, 22, 10, 22, kPenRed); }},
        {"ParallelView", [](Canvas& c) { cube(c, cWire); c.line(1, 1, 7, 1, kPenRed); c.line(1, 4, 7, 4, kPenRed); }},
        {"SolidView", [](Canvas& c) { cube(c, cSolid); }},
        {"ShadedView", [](Canvas& c) { cube(c, cShaded); }},
        {"WireframeView", [](Canvas& c) { cube(c, cWire); }},
        {"HiddenWireframeView", [](Canvas& c) { cube(c, cHiddenWire); }},
        {"QuadsView", [](Canvas& c) { cube(c, cQuads); }},
        {"FrontView", [](Canvas& c) { cube(c, cSolid, fFront); }},
        {"BackView", [](Canvas& c) { cube(c, cSolid, fBack); }},
        {"LeftView", [](Canvas& c) { cube(c, cSolid, fLeft); }},
        {"RightView", [](Canvas& c) { cube(c, cSolid, fRight); }},
        {"TopView", [](Canvas& c) { cube(c, cSolid, fTop); }},
        {"BottomView", [](Canvas& c) { cube(c, cSolid, fBottom); }},
        {"ViewRenderOneSide", [](Canvas& c) { c.poly({{3, 20}, {8, 4}, {20, 4}, {15, 20}}, kInk, kSky); arrow(c, 12, 12, 20, 17, kPenBlue, 1); c.text(1, 1, "1", kPenRed); }},
        {"LightBothSides", [](Canvas& c) { c.line(11, 2, 11, 21, kInk, 2); bulb(c, 5, 9); bulb(c, 18, 9); }},
        {"ZoomCamera", [](Canvas& c) { magnifier(c, "updown"); }},
        {"PanCamera", [](Canvas& c) { arrow(c, 11, 11, 11, 2, kInk); arrow(c, 12, 12, 12, 21, kInk); arrow(c, 11, 11, 2, 11, kInk); arrow(c, 12, 12, 21, 12, kInk); }},
        {"CenterXView", [](Canvas& c) { crosshair(c, 11, 11, 6, kPenBlue); c.text(17, 0, "X", kPenRed); }},
        {"CenterZView", [](Canvas& c) { crosshair(c, 11, 11, 6, kPenBlue); c.text(17, 0, "Z", kPenBlue); }},
        {"ZoomInView", [](Canvas& c) { magnifier(c, "+"); }},
        {"ZoomOutView", [](Canvas& c) { magnifier(c, "-"); }},
        {"ZoomAutomatic", [](Canvas& c) { dial(c, "A"); }},
        {"CameraResetView", [](Canvas& c) { camera(c, 1, 9); arc_arrow(c, 16, 7, 5, 180, 450, kPenGreen); }},
        {"FieldOfViewCamera", [](Canvas& c) { camera(c, 0, 7); c.line(15, 12, 23, 4, kPenRed); c.line(15, 12, 23, 20, kPenRed); }},
        {"UseBatchAttributes", [](Canvas& c) { layers(c, 0, 6); c.rect(14, 0, 22, 8, kInk, kYellow); c.text(17, 2, "B", kInk); }},
        {"BatchAttributesEdit", [](Canvas& c) { layers(c, 0, 6); pencil(c, 12, 0); }},
        {"ApplyBatchAttributes", [](Canvas& c) { layers(c, 0, 6); arrow(c, 19, 0, 19, 10, kPenGreen); }},
        {"UVCreate", [](Canvas& c) { c.rect(1, 1, 22, 22, kGrey, kWhite); c.line(12, 1, 12, 22, kLight); c.line(1, 12, 22, 12, kLight); c.big(4, 8, "UV", kPenBlue); }},
        {"AllLayersMerge", [](Canvas& c) { layers(c, 0, 6); arrow(c, 17, 10, 22, 18, kPenRed, 1); c.text(17, 0, "A", kInk); }},
        {"SelectedLayersMerge", [](Canvas& c) { layers(c, 0, 6); arrow(c, 17, 10, 22, 18, kPenRed, 1); c.text(17, 0, "S", kInk); }},
        {"SameMaterialsMerge", [](Canvas& c) { layers(c, 0, 6); arrow(c, 17, 10, 22, 18, kPenRed, 1); c.text(17, 0, "M", kInk); }},
        {"ShortcutKey", [](Canvas& c) { keycap(c, "K"); }},
        {"WatertightCheck", [](Canvas& c) { drop(c, 8, 12); check(c, 13, 12); }},
        {"RemoveLayersWatertightCheck", [](Canvas& c) { drop(c, 8, 12); cross(c, 14, 13); }},
        {"LocalWorldSwitchCamera", [](Canvas& c) { c.oval(9, 1, 22, 14, kPenBlue, kSky); c.line(9, 7, 22, 7, kPenBlue); c.oval(13, 1, 18, 14, kPenBlue); axes(c, false, false); }},
        {"SwitchToolbarSetups", [](Canvas& c) { c.rect(1, 2, 22, 7, kInk, kLight); c.rect(1, 16, 22, 21, kInk, kLight); arrow(c, 7, 8, 7, 15, kPenBlue, 1); arrow(c, 16, 15, 16, 8, kPenBlue, 1); }},
        {"EditStage", [](Canvas& c) { floor_grid(c, false, false); pencil(c, 12, 0); }},
        {"UseStage", [](Canvas& c) { floor_grid(c, false, false); cube(c, cSolid, fNone, 2, -6); }},
        {"UseStageSquares", [](Canvas& c) { floor_grid(c, true, false); }},
        {"UseStageTexture", [](Canvas& c) { floor_grid(c, false, true); }},
        {"EditBackground", [](Canvas& c) { landscape(c, 1, 5, 16, 14); pencil(c, 12, 0); }},
        {"UseBackgroundImage", [](Canvas& c) { landscape(c, 1, 3, 21, 17); }},
        {"SelectFont", [](Canvas& c) { c.big(3, 5, "A", kInk); c.big(10, 9, "a", kPenBlue); c.line(2, 19, 21, 19, kGrey); }},
        {"GetTexture", [](Canvas& c) { folder(c, 1, 6); landscape(c, 12, 0, 11, 9); }},
        {"EraseTexture", [](Canvas& c) { landscape(c, 1, 3, 17, 15); cross(c, 14, 14); }},
        {"XYZ_Axis_RHS", [](Canvas& c) { axes(c, false, false); c.text(0, 19, "Z", kPenBlue); }},
        {"XYZ_Axis_LHS", [](Canvas& c) { axes(c, true, false); c.text(12, 4, "Z", kPenBlue); }},
        {"XYZ_Axis_CRHS", [](Canvas& c) { axes(c, false, true); c.text(2, 19, "Z", kPenBlue); }},
        {"Axis_RHS", [](Canvas& c) { axes(c, false, false); c.text(0, 19, "Z", kPenBlue); }},
        {"Axis_LHS", [](Canvas& c) { axes(c, true, false); c.text(12, 4, "Z", kPenBlue); }},
        {"Axis_CRHS", [](Canvas& c) { axes(c, false, true); c.text(2, 19, "Z", kPenBlue); }},
        {"Help", [](Canvas& c) { help_mark(c, 5, 5); }},
        {"BrowseFolder", [](Canvas& c) { folder(c, 1, 5); c.fill(14, 19, 15, 20, kInk); c.fill(17, 19, 18, 20, kInk); c.fill(20, 19, 21, 20, kInk); }},
        // A mask: the white part cut away (hatched), the black part kept.
        {"MaskColor", [](Canvas& c) { c.rect(1, 3, 11, 20, kInk, kWhite); c.rect(12, 3, 22, 20, kInk, Rgb(0, 0, 0)); c.line(2, 4, 10, 19, kPenRed, 2); c.line(10, 4, 2, 19, kPenRed, 2); }},
        {"ResetToDefault", [](Canvas& c) { arc_arrow(c, 12, 12, 7, 320, 40, kPenBlue); }},
    };
    static const char* const zooms[6] = {"1", "2", "3", "4", "5", "6"};
    // Static because the table keeps the c_str() pointers; with local strings every zoom name
    // would dangle once the table was built. The lambdas capture just i and read the static zooms
    // array when they draw.
    static const std::string zoomNames[6] = {"Zoom1", "Zoom2", "Zoom3", "Zoom4", "Zoom5", "Zoom6"};
    for (int i = 0; i < 6; ++i) p.push_back({zoomNames[i].c_str(), [i](Canvas& c) { dial(c, zooms[i]); }});
    // Fixed arrays, so the strings never move and the pointers taken from them stay good. Each
    // string must be set before its c_str() is taken and left unchanged afterwards, and a growing
    // vector of strings could not replace them.
    static std::string areaNames[12], areaNumbers[12];
    for (int i = 0; i < 12; ++i) {
      // The index starts at 0 and the names at 1, so i = 11 makes "Area12" with the number "12".
      areaNames[i] = "Area" + std::to_string(i + 1);
      areaNumbers[i] = std::to_string(i + 1);
      p.push_back({areaNames[i].c_str(), [i](Canvas& c) { work_area(c, areaNumbers[i].c_str()); }});
    }
    return p;
  }();
  return pictures;
}

// Buttons that share a picture under names of their own.
constexpr std::pair<const char*, const char*> kSharedPictures[] = {
    {"SelectDxfFont", "SelectFont"},       {"SelectVrmlFontSerif", "SelectFont"},
    {"SelectVrmlFontSans", "SelectFont"},  {"SelectVrmlFontTypewriter", "SelectFont"},
    {"GetImage", "GetTexture"},            {"EraseImage", "EraseTexture"},
    {"LightsColorPicker", "ColorPicker"},  {"LayersColorPicker", "ColorPicker"},
    {"OtherColorPicker", "ColorPicker"},
    {"ResetTriQuadNormalAngle", "ResetToDefault"}, {"ResetTriQuadEdgeAngle", "ResetToDefault"},
    {"ResetHardAngle", "ResetToDefault"},  {"ResetSoftAngle", "ResetToDefault"},
    {"ObjectBrowse", "BrowseFolder"},      {"ClipMapBrowse", "BrowseFolder"},
};

// Tries a button's own picture, then the shared names, then the Help ending, ignoring case
// throughout. The order matters: "ContextHelp" ends in Help but must find its own entry first.
// Returns null for a null or unknown name.
const Picture* find_picture(const char* name) {
  if (!name) return nullptr;
  for (const Picture& p : Pictures())
    if (!strcasecmp(p.name, name)) return &p;
  // The shared name goes through the whole search again, so each right-hand entry should name a
  // picture in the table. Two aliases that pointed at each other would recurse without end.
  for (auto [alias, shared] : kSharedPictures)
    if (!strcasecmp(alias, name)) return find_picture(shared);
  // Every dialog's own help buttons ("VrmlHelp"...) carry the help picture.
  const size_t n = std::strlen(name);
  // For "VrmlHelp", n is 8 and name + 4 is "Help". The n > 4 test keeps the pointer inside short
  // names, and stops the bare name "Help" from calling itself again if the table ever lost that
  // entry.
  if (n > 4 && !strcasecmp(name + n - 4, "Help")) return find_picture("Help");
  return nullptr;
}

}  // namespace

// Finds the picture, draws it on a fresh bitmap and copies it out as RGB bytes. Both failures
// return before rgb is touched, so the caller's buffer keeps its old contents when the result is
// false.
bool Draw_Button_Picture(const char* name, std::vector<uint8_t>& rgb) {
  const Picture* p = find_picture(name);
  if (!p) return false;
  TMy_Bitmap b(1);
  b.CreateBitmap(kButtonPictureSide, kButtonPictureSide, pf24bit, bmDIB);
  // The result of CreateBitmap is not looked at here, so the width is what tells whether the
  // bitmap came into being.
  if (b.GetWidth() != kButtonPictureSide) return false;
  // The whole square starts in the key colour, so whatever a picture leaves undrawn ends up
  // transparent. This must come before draw, which does not clear the background itself.
  b.SetBrushStyle(bsSolid);
  b.SetBrushColor(kKey);
  b.FillRect(RECT{0, 0, kButtonPictureSide, kButtonPictureSide});
  Canvas c(b);
  p->draw(c);
  // The corner names the transparent colour whatever was drawn there.
  b.SetPixel(0, kButtonPictureSide - 1, kKey);
  // Three bytes a pixel with no padding between rows, the layout that Install_Button_Pictures
  // describes to SetGlyph by its row length.
  rgb.resize(size_t(kButtonPictureSide) * kButtonPictureSide * 3);
  for (int y = 0; y < kButtonPictureSide; ++y) {
    const uint8_t* row = b.GetScanLine(y);
    // A 24-bit scan line stores blue, green, red, and 2 - k turns that round: for x = 1 the output
    // bytes 3, 4 and 5 of the row come from row[5], row[4] and row[3]. Each row is fetched by
    // GetScanLine, so padding at its end does no harm.
    for (int x = 0; x < kButtonPictureSide; ++x)
      for (int k = 0; k < 3; ++k) rgb[(size_t(y) * kButtonPictureSide + size_t(x)) * 3 + size_t(k)] = row[x * 3 + 2 - k];
  }
  return true;
}

// Lists the table's own names in table order, ending with Zoom1 to Zoom6 and Area1 to Area12.
// Shared names and names that merely end in Help are left out, although Draw_Button_Picture
// accepts them.
std::vector<std::string> Button_Picture_Names() {
  std::vector<std::string> names;
  for (const Picture& p : Pictures()) names.push_back(p.name);
  return names;
}

// Hands the button code a callback that draws a picture from the button's name. The callback
// captures nothing, so it does not depend on the lifetime of any object here.
void Install_Button_Pictures() {
  SetButtonPictureSource([](TSpeedButton& b) {
    std::vector<uint8_t> rgb;
    // False tells the caller that this name has no picture, and the button's glyph is not touched.
    if (!Draw_Button_Picture(b.Name().c_str(), rgb)) return false;
    // The last argument is the length of a row in bytes and must match the unpadded rows that
    // Draw_Button_Picture writes. rgb is local and is freed when the callback returns.
    b.SetGlyph(rgb.data(), kButtonPictureSide, kButtonPictureSide, kButtonPictureSide * 3);
    return true;
  });
}
