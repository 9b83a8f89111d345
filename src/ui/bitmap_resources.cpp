// The program's own named pictures, drawn on demand with the software
// canvas: the renderer's "MISSING" texture, the message box's button and
// balloon pictures and the help notice's pictures.
#include <cstring>

#include "ui/my_bitmap.h"
#include "ui/picture_kit.h"

namespace {
void Text(TMy_Bitmap& b, int x, int y, const char* text, uint32_t colour, int scale) {
  Picture_Text(b, x, y, text, colour, scale);
}

void Fill(TMy_Bitmap& b, uint32_t colour) {
  b.SetBrushColor(colour);
  b.SetBrushStyle(bsSolid);
  b.FillRect(RECT{0, 0, b.GetWidth(), b.GetHeight()});
}

void Line(TMy_Bitmap& b, int x0, int y0, int x1, int y1, uint32_t colour, int width) {
  b.SetPenColor(colour);
  b.SetPenWidth(width);
  b.MoveTo(x0, y0);
  b.LineTo(x1, y1);
  b.SetPenWidth(1);
}

constexpr uint32_t kGreen = 0x00A000, kRed = 0x0000D0, kBlue = 0xC00000, kFace = 0xF0F0F0, kText = 0x000000;

// Pale card with a green frame, red quarter lines, blue centre lines, U and
// V arrows along the texture axes and the corners' (u, v) labels.
void Missing(TMy_Bitmap& b) {
  Fill(b, 0xC0FFFF);
  b.SetPenColor(kGreen);
  b.SetBrushStyle(bsClear);
  b.SetPenWidth(3);
  b.Rectangle(1, 1, 127, 127);
  b.SetPenWidth(1);
  for (int q : {32, 96}) {
    Line(b, q, 4, q, 124, kRed, 1);
    Line(b, 4, q, 124, q, kRed, 1);
  }
  Line(b, 64, 4, 64, 124, kBlue, 1);
  Line(b, 4, 64, 124, 64, kBlue, 1);
  // U to the right along the bottom, V upwards along the left edge.
  Line(b, 16, 112, 56, 112, kBlue, 2);
  Line(b, 56, 112, 50, 106, kBlue, 2);
  Line(b, 56, 112, 50, 118, kBlue, 2);
  Text(b, 60, 105, "U", kBlue, 2);
  Line(b, 16, 112, 16, 72, kBlue, 2);
  Line(b, 16, 72, 10, 78, kBlue, 2);
  Line(b, 16, 72, 22, 78, kBlue, 2);
  Text(b, 11, 54, "V", kBlue, 2);
  Text(b, 6, 6, "01", kText, 1);
  Text(b, 110, 6, "11", kText, 1);
  Text(b, 6, 115, "00", kText, 1);
  Text(b, 110, 115, "10", kText, 1);
}

void Check(TMy_Bitmap& b, int x, int y) {
  Line(b, x, y + 7, x + 5, y + 12, kGreen, 3);
  Line(b, x + 5, y + 12, x + 14, y, kGreen, 3);
}

void Cross(TMy_Bitmap& b, int x, int y) {
  Line(b, x, y, x + 12, y + 12, kRed, 3);
  Line(b, x + 12, y, x, y + 12, kRed, 3);
}

// Button pictures: a mark and the word, on the button face.
void YesPicture(TMy_Bitmap& b) {
  Fill(b, kFace);
  Check(b, 4, 4);
  Text(b, 24, 6, "Yes", kText, 1);
}
void OkPicture(TMy_Bitmap& b) {
  Fill(b, kFace);
  Check(b, 6, 4);
  Text(b, 26, 6, "OK", kText, 1);
}
void NoPicture(TMy_Bitmap& b) {
  Fill(b, kFace);
  Cross(b, 6, 5);
  Text(b, 26, 6, "No", kText, 1);
}

// A speech balloon with a letter in it.
void Balloon(TMy_Bitmap& b, const char* letter, uint32_t ink) {
  Fill(b, kFace);
  b.SetPenColor(kText);
  b.SetBrushColor(0xFFFFFF);
  b.SetBrushStyle(bsSolid);
  b.Ellipse(1, 1, 34, 27);
  POINT tail[3] = {{8, 21}, {6, 33}, {16, 24}};
  b.Polygon(tail, 2);
  Text(b, 12, 7, letter, ink, 2);
}
void InfoPicture(TMy_Bitmap& b) { Balloon(b, "i", kBlue); }
void QuestionPicture(TMy_Bitmap& b) { Balloon(b, "?", kGreen); }

// The help notice's pictures: the Help button, the hotspot hand, the
// context-help button in its two states and the browser's "canceled" page.
void HelpButtonPicture(TMy_Bitmap& b) {
  Fill(b, kFace);
  Text(b, 13, 3, "?", kBlue, 2);
  Text(b, 7, 20, "Help", kText, 1);
}
void HandPicture(TMy_Bitmap& b) {
  Fill(b, 0xFFFFFF);
  b.SetPenColor(kText);
  b.SetBrushColor(0x80C0FF);
  POINT hand[10] = {{6, 2}, {9, 2}, {9, 10}, {17, 10}, {19, 12}, {19, 21}, {16, 24}, {8, 24}, {4, 18}, {6, 14}};
  b.Polygon(hand, 9);
}
void ContextHelpPicture(TMy_Bitmap& b, const char* word) {
  Fill(b, kFace);
  POINT arrow[7] = {{4, 3}, {4, 17}, {8, 13}, {11, 19}, {13, 18}, {10, 12}, {15, 12}};
  b.SetPenColor(kText);
  b.SetBrushColor(0xFFFFFF);
  b.Polygon(arrow, 6);
  Text(b, 18, 4, "?", kBlue, 2);
  Text(b, 32, 3, word, kText, 1);
  Text(b, 32, 13, "C-S", kText, 1);
  Text(b, 32, 23, "Help", kText, 1);
}
void StartPicture(TMy_Bitmap& b) { ContextHelpPicture(b, "Start"); }
void StopPicture(TMy_Bitmap& b) { ContextHelpPicture(b, "Stop"); }

struct Resource {
  const char* name;
  int width, height;
  void (*paint)(TMy_Bitmap&);
};
const Resource kResources[] = {
    {"MISSING", 128, 128, Missing},
    {"MSGBOX_YES", 56, 20, YesPicture},
    {"MSGBOX_OK", 56, 20, OkPicture},
    {"MSGBOX_NO", 56, 20, NoPicture},
    {"MSGBOX_INFO", 35, 34, InfoPicture},
    {"MSGBOX_QUESTION", 35, 34, QuestionPicture},
    {"HELP_BUTTON", 36, 30, HelpButtonPicture},
    {"HOTSPOT_HAND", 22, 26, HandPicture},
    {"CSHELP_START", 64, 32, StartPicture},
    {"CSHELP_STOP", 64, 32, StopPicture},
};
}  // namespace

int TMy_Bitmap::LoadFromResourceName(void*, const char* name) {
  if (!image_ || !name) return 0;
  for (const Resource& r : kResources) {
    if (std::strcmp(r.name, name) != 0) continue;
    TMy_Canvas& c = image_->canvas;
    CreateBitmap(r.width, r.height, pf24bit, bmDIB);
    if (GetWidth() != r.width) return 0;
    // The caller's pen and brush survive the load.
    const uint32_t penColor = c.penColor, brushColor = c.brushColor;
    const int penMode = c.penMode, penStyle = c.penStyle, penWidth = c.penWidth, brushStyle = c.brushStyle;
    c.penMode = pmCopy;
    c.penStyle = psSolid;
    r.paint(*this);
    c.penColor = penColor, c.penMode = penMode, c.penStyle = penStyle, c.penWidth = penWidth;
    c.brushColor = brushColor, c.brushStyle = brushStyle;
    return 1;
  }
  return 0;
}
