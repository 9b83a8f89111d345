/*
 * Wraps one platform font that the constructor allocates and the destructor frees. The allocation
 * does not throw, so a failure leaves a null pointer, which the methods test for before they use
 * the font. Bold, italic and underline are bits of one style value: a change reads that value,
 * alters its own bit and writes the value back, so the other styles survive.
 */
#include "ui/my_font.h"

#include <cstring>
#include <new>

#include "platform/vcl/controls.h"

TMy_Font::TMy_Font() : font(new (std::nothrow) TFont) {}

TMy_Font::~TMy_Font() { delete font; }

void TMy_Font::Assign(const TMy_Font* other) {
  if (font && other && other->font) font->Assign(*other->font);
}

void TMy_Font::ClearStyles() {
  if (font && font->Style()) font->SetStyle(0);
}

void TMy_Font::SetUnderline() {
  if (font) font->SetStyle(font->Style() | fsUnderline);
}

namespace {
void SetStyleBit(TFont* font, unsigned bit, int on) {
  if (!font) return;
  // The font is written only when the style really differs; SetBold(1) on a bold font ends here.
  unsigned style = on ? font->Style() | bit : font->Style() & ~bit;
  if (style != font->Style()) font->SetStyle(style);
}
}  // namespace

void TMy_Font::SetBold(int on) { SetStyleBit(font, fsBold, on); }
void TMy_Font::SetItalic(int on) { SetStyleBit(font, fsItalic, on); }
int TMy_Font::GetBold() const { return font && (font->Style() & fsBold) ? 1 : 0; }
int TMy_Font::GetItalic() const { return font && (font->Style() & fsItalic) ? 1 : 0; }

int TMy_Font::GetCharSet() const { return font ? font->Charset() : 0; }
void TMy_Font::SetCharSet(int value) {
  if (font) font->SetCharset(value < 0 || value > 255 ? 0 : value);
}

int TMy_Font::GetPitch() const { return font ? font->Pitch() : 0; }
void TMy_Font::SetPitch(int value) {
  // So -3 and 0 give 0, 1 stays 1, and 2 or 7 give 2.
  if (font) font->SetPitch(value < 1 ? 0 : value == 1 ? 1 : 2);
}

int TMy_Font::GetHeight() const { return font ? font->Height() : 0; }
void TMy_Font::SetFontHeight(int height) {
  if (font) font->SetHeight(height);
}
int TMy_Font::GetSize() const { return font ? font->Size() : 8; }
void TMy_Font::SetSize(int points) {
  if (font) font->SetSize(points);
}
void TMy_Font::SetColor(int colour) {
  if (font) font->SetColor(colour);
}

TMy_AnsiString TMy_Font::GetName() const {
  return font ? TMy_AnsiString(font->Name().c_str()) : TMy_AnsiString("Microsoft Sans Serif");
}

const char* TMy_Font::GetName_c_str() {
  std::memset(name, 0, sizeof name);
  // The copy stops one byte short of the zeroed buffer, so a longer name still ends in a zero.
  if (font) std::strncpy(name, font->Name().c_str(), sizeof name - 1);
  return name;
}

void TMy_Font::SetName(const char* text) {
  if (font) font->SetName(text ? text : "");
}
