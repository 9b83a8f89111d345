/*
 * Looks up a mouse cursor by name and gives back its picture as character art together with the
 * hot spot. The row arrays hold the art, the table pairs each name with one array and a hot spot,
 * and FindCursorArt walks the table from the top until a name matches. The data is constant and
 * lives as long as the program, so the result merely points into it: a caller may keep it and must
 * not free it. A new cursor needs a table entry, and new rows only when no present picture fits.
 */
#include "resources/cursors.h"

#include <strings.h>

namespace {

// 16x16 pictures; several cursors share one.
const char* const kCross[] = {
    "       X        ", "      X.X       ", "      X.X       ", "      X.X       ", "      X.X       ",
    "      X.X       ", " XXXXXX.XXXXXX  ", "X..............X", " XXXXXX.XXXXXX  ", "      X.X       ",
    "      X.X       ", "      X.X       ", "      X.X       ", "      X.X       ", "       X        ",
    "                ", nullptr};
// Sixteen rows of sixteen characters, one per pixel, then the closing null. The tip is the X in
// row 0, column 0, which is why the pen entries use hot spot 0, 0.
const char* const kPen[] = {
    "X               ", "XX              ", "X.X             ", " X.X            ", "  X.X           ",
    "   X.X          ", "    X.X         ", "     X.X        ", "      X.X       ", "       X.X      ",
    "        X.X     ", "         X.XX   ", "          X..X  ", "           X..X ", "            XX  ",
    "                ", nullptr};
// Used with hot spot 7, 1: in row 1 column 7 is the second white pixel, just inside the fingertip.
const char* const kHand[] = {
    "      XX        ", "     X..X       ", "     X..X       ", "     X..XXX     ", "     X..X..XX   ",
    "  XX X..X..X.X  ", " X..XX.......X  ", " X...X.......X  ", "  X...........X ", "   X..........X ",
    "   X.........X  ", "    X........X  ", "     X......X   ", "     X......X   ", "     XXXXXXXX   ",
    "                ", nullptr};
// The small arrow in the top left corner does the pointing, so the hot spot is its tip at 0, 0;
// the shape beside it only shows which tool is on. kRect, kFlood and kTape are laid out the same
// way.
const char* const kEllipse[] = {
    "X               ", "X.X             ", "X..X            ", "X...X           ", "X....X          ",
    "X.XXX   XXXX    ", "XX    XX....XX  ", "     X........X ", "    X..........X", "    X..........X",
    "     X........X ", "      XX....XX  ", "        XXXX    ", "                ", "                ",
    "                ", nullptr};
const char* const kRect[] = {
    "X               ", "X.X             ", "X..X            ", "X...X           ", "X....X          ",
    "X.XXX           ", "XX   XXXXXXXXXX ", "     X........X ", "     X........X ", "     X........X ",
    "     X........X ", "     X........X ", "     XXXXXXXXXX ", "                ", "                ",
    "                ", nullptr};
const char* const kFlood[] = {
    "X               ", "X.X             ", "X..X            ", "X...X           ", "X....X          ",
    "X.XXX    X      ", "XX      X.X     ", "       X...X    ", "      X.....X   ", "     X.......X  ",
    "     X.......X  ", "      X.....X   ", "       XXXXX    ", "                ", "                ",
    "                ", nullptr};
// Points up, and serves East, West, North and South alike; the hot spot 7, 0 is the tip.
const char* const kArrow[] = {
    "       X        ", "      X.X       ", "     X...X      ", "    X.....X     ", "   X.......X    ",
    "  XXXX...XXXX   ", "     X...X      ", "     X...X      ", "     X...X      ", "     X...X      ",
    "     X...X      ", "     XXXXX      ", "                ", "                ", "                ",
    "                ", nullptr};
const char* const kTape[] = {
    "X               ", "X.X             ", "X..X            ", "X...X           ", "X....X          ",
    "X.XXX           ", "XX  XXXXXXXXXXXX", "    X.X.X.X.X.X.", "    X...........", "    XXXXXXXXXXXX",
    "                ", "                ", "                ", "                ", "                ",
    "                ", nullptr};
const char* const kHelp[] = {
    "X      XXXX     ", "XX    X....X    ", "X.X  X..XX..X   ", "X..X  XX  X.X   ", "X...X    X..X   ",
    "X....X  X..X    ", "X.....X X.X     ", "X......XX.X     ", "X....XXXXX      ", "X.XX.X  X.X     ",
    "XX X.X  XXX     ", "    X.X         ", "     X.X        ", "     XX         ", "                ",
    "                ", nullptr};

// Copying an entry's art copies the row pointer, not the rows, so entries can share one picture.
struct Entry {
  const char* name;
  CursorArt art;
};

// Names are matched at run time, so a misspelt or renamed entry gives null rows and not a build
// error. The cross entries use 7, 7, the white pixel where both arms meet.
const Entry kEntries[] = {
    {"Ellipse1", {kEllipse, 0, 0}}, {"Ellipse2", {kEllipse, 0, 0}}, {"FloodB", {kFlood, 0, 0}},
    {"FloodS", {kFlood, 0, 0}}, {"Hand", {kHand, 7, 1}}, {"Line", {kPen, 0, 0}}, {"Pen1", {kPen, 0, 0}},
    {"Pen2", {kPen, 0, 0}}, {"Pick1", {kCross, 7, 7}}, {"Pick2", {kCross, 7, 7}}, {"Pick3", {kCross, 7, 7}},
    {"Pick4", {kCross, 7, 7}}, {"Polygon1", {kRect, 0, 0}}, {"Polygon2", {kRect, 0, 0}}, {"Rect1", {kRect, 0, 0}},
    {"Rect2", {kRect, 0, 0}}, {"River", {kFlood, 0, 0}}, {"Move", {kHand, 7, 1}}, {"Park", {kHand, 7, 1}},
    {"East", {kArrow, 7, 0}}, {"West", {kArrow, 7, 0}}, {"North", {kArrow, 7, 0}}, {"South", {kArrow, 7, 0}},
    {"Triangle", {kCross, 7, 7}}, {"Quad", {kCross, 7, 7}}, {"Vertex", {kCross, 7, 7}},
    {"VertexFirst", {kCross, 7, 7}}, {"VertexConnect", {kCross, 7, 7}}, {"VertexAnywhere", {kCross, 7, 7}},
    {"VertexErase", {kCross, 7, 7}}, {"VertexClearAll", {kCross, 7, 7}}, {"VertexSwitchFirst", {kCross, 7, 7}},
    {"VertexRotate", {kCross, 7, 7}}, {"VertexScale", {kCross, 7, 7}}, {"VertexSlide", {kCross, 7, 7}},
    {"VertexSnap", {kCross, 7, 7}}, {"AddEdge", {kCross, 7, 7}}, {"PickEdge", {kCross, 7, 7}},
    {"DragFirst", {kCross, 7, 7}}, {"DragConnect", {kCross, 7, 7}}, {"DragAnywhere", {kCross, 7, 7}},
    {"DragErase", {kCross, 7, 7}}, {"DragClearAll", {kCross, 7, 7}}, {"DragSwitchFirst", {kCross, 7, 7}},
    {"AddTriangle", {kCross, 7, 7}}, {"TapeMeasure", {kTape, 0, 0}}, {"HELP", {kHelp, 0, 0}},
};

}  // namespace

// Compares whole names: "vertex" finds Vertex but not VertexFirst. If two entries differed only in
// case, the earlier one would win.
CursorArt FindCursorArt(const char* name) {
  // strcasecmp must not be given a null pointer, so a null name skips the search and ends like an
  // unknown one.
  if (name)
    for (const Entry& e : kEntries)
      if (strcasecmp(e.name, name) == 0) return e.art;
  return CursorArt{nullptr, 0, 0};
}
