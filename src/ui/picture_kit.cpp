/*
 * Draws short texts into a bitmap from two built-in pixel fonts, one SetPixel call for each set
 * dot. Both routines walk the text, look each character up in their table by a linear search and
 * step to the next cell whether or not a glyph was found. Only set dots are written, so the
 * picture behind the letters stays visible between them. The tables are constant and nothing is
 * kept between calls.
 */
#include "ui/picture_kit.h"

#include "ui/my_bitmap.h"

namespace {
// One character as seven rows of five, where 'X' is a set dot. Each row needs all five characters,
// since Picture_Text reads columns 0 to 4 without looking for the end of the string.
struct TPictureGlyph {
  char c;
  const char* rows[7];
};
// The order of the entries is free, but a character may appear only once: the search does not stop
// at a match, so a second entry would be drawn over the first.
const TPictureGlyph kGlyphs[] = {
    {'Y', {"X...X", "X...X", ".X.X.", "..X..", "..X..", "..X..", "..X.."}},
    {'e', {".....", ".....", ".XXX.", "X...X", "XXXXX", "X....", ".XXX."}},
    {'s', {".....", ".....", ".XXXX", "X....", ".XXX.", "....X", "XXXX."}},
    {'O', {".XXX.", "X...X", "X...X", "X...X", "X...X", "X...X", ".XXX."}},
    {'K', {"X...X", "X..X.", "X.X..", "XX...", "X.X..", "X..X.", "X...X"}},
    {'N', {"X...X", "XX..X", "X.X.X", "X..XX", "X...X", "X...X", "X...X"}},
    {'o', {".....", ".....", ".XXX.", "X...X", "X...X", "X...X", ".XXX."}},
    {'i', {"..X..", ".....", ".XX..", "..X..", "..X..", "..X..", ".XXX."}},
    {'?', {".XXX.", "X...X", "....X", "...X.", "..X..", ".....", "..X.."}},
    {'U', {"X...X", "X...X", "X...X", "X...X", "X...X", "X...X", ".XXX."}},
    {'V', {"X...X", "X...X", "X...X", "X...X", ".X.X.", ".X.X.", "..X.."}},
    {'0', {".XXX.", "X...X", "X..XX", "X.X.X", "XX..X", "X...X", ".XXX."}},
    {'1', {"..X..", ".XX..", "..X..", "..X..", "..X..", "..X..", ".XXX."}},
    {'H', {"X...X", "X...X", "X...X", "XXXXX", "X...X", "X...X", "X...X"}},
    {'l', {".XX..", "..X..", "..X..", "..X..", "..X..", "..X..", ".XXX."}},
    {'p', {".....", ".....", "XXXX.", "X...X", "XXXX.", "X....", "X...."}},
    {'S', {".XXXX", "X....", "X....", ".XXX.", "....X", "....X", "XXXX."}},
    {'t', {".X...", ".X...", "XXXX.", ".X...", ".X...", ".X..X", "..XX."}},
    {'a', {".....", ".....", ".XXX.", "....X", ".XXXX", "X...X", ".XXXX"}},
    {'r', {".....", ".....", "X.XX.", "XX..X", "X....", "X....", "X...."}},
    {'C', {".XXX.", "X...X", "X....", "X....", "X....", "X...X", ".XXX."}},
    {'-', {".....", ".....", ".....", "XXXXX", ".....", ".....", "....."}},
    {'G', {".XXX.", "X...X", "X....", "X.XXX", "X...X", "X...X", ".XXX."}},
    {'L', {"X....", "X....", "X....", "X....", "X....", "X....", "XXXXX"}},
    {'T', {"XXXXX", "..X..", "..X..", "..X..", "..X..", "..X..", "..X.."}},
    {'A', {".XXX.", "X...X", "X...X", "XXXXX", "X...X", "X...X", "X...X"}},
    {'X', {"X...X", "X...X", ".X.X.", "..X..", ".X.X.", "X...X", "X...X"}},
    {'Z', {"XXXXX", "....X", "...X.", "..X..", ".X...", "X....", "XXXXX"}},
};

// 3x5 letters for the marks on button pictures.
struct SmallGlyph {
  char c;
  const char* rows[5];
};
// Letters are held as capitals only and the match is exact, so a lowercase letter leaves a blank
// cell.
const SmallGlyph kSmallGlyphs[] = {
    {'0', {"XXX", "X.X", "X.X", "X.X", "XXX"}}, {'1', {".X.", "XX.", ".X.", ".X.", "XXX"}},
    {'2', {"XX.", "..X", ".X.", "X..", "XXX"}}, {'3', {"XX.", "..X", ".X.", "..X", "XX."}},
    {'4', {"X.X", "X.X", "XXX", "..X", "..X"}}, {'5', {"XXX", "X..", "XX.", "..X", "XX."}},
    {'6', {".XX", "X..", "XXX", "X.X", "XXX"}}, {'7', {"XXX", "..X", ".X.", ".X.", ".X."}},
    {'8', {"XXX", "X.X", "XXX", "X.X", "XXX"}}, {'9', {"XXX", "X.X", "XXX", "..X", "XX."}},
    {'A', {".X.", "X.X", "XXX", "X.X", "X.X"}}, {'B', {"XX.", "X.X", "XX.", "X.X", "XX."}},
    {'C', {".XX", "X..", "X..", "X..", ".XX"}}, {'D', {"XX.", "X.X", "X.X", "X.X", "XX."}},
    {'E', {"XXX", "X..", "XX.", "X..", "XXX"}}, {'F', {"XXX", "X..", "XX.", "X..", "X.."}},
    {'G', {".XX", "X..", "X.X", "X.X", ".XX"}}, {'H', {"X.X", "X.X", "XXX", "X.X", "X.X"}},
    {'I', {"XXX", ".X.", ".X.", ".X.", "XXX"}}, {'K', {"X.X", "X.X", "XX.", "X.X", "X.X"}},
    {'L', {"X..", "X..", "X..", "X..", "XXX"}}, {'M', {"X.X", "XXX", "XXX", "X.X", "X.X"}},
    {'N', {"XX.", "X.X", "X.X", "X.X", "X.X"}}, {'O', {".X.", "X.X", "X.X", "X.X", ".X."}},
    {'P', {"XX.", "X.X", "XX.", "X..", "X.."}}, {'Q', {".X.", "X.X", "X.X", "XX.", ".XX"}},
    {'R', {"XX.", "X.X", "XX.", "X.X", "X.X"}}, {'S', {".XX", "X..", ".X.", "..X", "XX."}},
    {'T', {"XXX", ".X.", ".X.", ".X.", ".X."}}, {'U', {"X.X", "X.X", "X.X", "X.X", "XXX"}},
    {'V', {"X.X", "X.X", "X.X", "X.X", ".X."}}, {'W', {"X.X", "X.X", "XXX", "XXX", "X.X"}},
    {'X', {"X.X", "X.X", ".X.", "X.X", "X.X"}}, {'Y', {"X.X", "X.X", ".X.", ".X.", ".X."}},
    {'Z', {"XXX", "..X", ".X.", "X..", "XXX"}}, {'+', {"...", ".X.", "XXX", ".X.", "..."}},
    {'-', {"...", "...", "XXX", "...", "..."}}, {'?', {"XX.", "..X", ".X.", "...", ".X."}},
    {'/', {"..X", "..X", ".X.", "X..", "X.."}}, {'#', {"X.X", "XXX", "X.X", "XXX", "X.X"}},
};
}  // namespace

// The text must be a zero-terminated string, not null; an empty one draws nothing. At scale 2 the
// letters of "Yes" start at x, x + 12 and x + 24, and the last one is 10 pixels wide, 34 in all.
void Picture_Text(TMy_Bitmap& b, int x, int y, const char* text, uint32_t colour, int scale) {
  for (; *text; ++text, x += 6 * scale)
    for (const TPictureGlyph& g : kGlyphs) {
      // A character without a glyph, such as a space, matches no entry but still uses up its cell,
      // which is how words are kept apart.
      if (g.c != *text) continue;
      // Each set dot becomes a square of scale by scale pixels: at scale 3 the dot in row 1,
      // column 4 covers x + 12 to x + 14 and y + 3 to y + 5. A scale of 0 draws nothing.
      for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 5; ++c)
          if (g.rows[r][c] == 'X')
            for (int dy = 0; dy < scale; ++dy)
              for (int dx = 0; dx < scale; ++dx) b.SetPixel(x + c * scale + dx, y + r * scale + dy, colour);
    }
}

void Picture_Small_Text(TMy_Bitmap& b, int x, int y, const char* text, uint32_t colour) {
  // Three columns and one empty one make up the step of 4, so "10" covers 7 pixels.
  for (; *text; ++text, x += 4)
    for (const SmallGlyph& g : kSmallGlyphs) {
      if (g.c != *text) continue;
      for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 3; ++c)
          if (g.rows[r][c] == 'X') b.SetPixel(x + c, y + r, colour);
    }
}
