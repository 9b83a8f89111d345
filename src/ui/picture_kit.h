// Letters for the pictures the program draws itself: a 5x7 pixel font for
// words and a 3x5 one for the small marks on button pictures.
#pragma once

#include <cstdint>

class TMy_Bitmap;

// Letters `scale` pixels per font pixel, top-left at (x, y), 6 * scale apart;
// characters the font lacks are left out.
void Picture_Text(TMy_Bitmap& b, int x, int y, const char* text, uint32_t colour, int scale);
// Small letters 4 pixels apart, top-left at (x, y).
void Picture_Small_Text(TMy_Bitmap& b, int x, int y, const char* text, uint32_t colour);
