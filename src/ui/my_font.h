// The program's font: one platform font with the rules the program puts on
// it, and a fixed 8-bit buffer for its name. Without a platform font every
// query answers a default and every change is ignored.
#pragma once

#include "ui/my_ansistring.h"

class TFont;

class TMy_Font {
public:
  TMy_Font();
  ~TMy_Font();
  TMy_Font(const TMy_Font&) = delete;
  TMy_Font& operator=(const TMy_Font&) = delete;

  // Name, size, height, style, pitch, character set and colour of the other.
  void Assign(const TMy_Font* other);
  void ClearStyles();
  void SetUnderline();
  void SetBold(int on);
  void SetItalic(int on);
  int GetBold() const;
  int GetItalic() const;
  int GetCharSet() const;
  // Outside 0-255 sets 0.
  void SetCharSet(int value);
  // 0 default, 1 variable, 2 fixed.
  int GetPitch() const;
  // Below 1 default, 1 variable, above 1 fixed.
  void SetPitch(int value);
  int GetHeight() const;
  void SetFontHeight(int height);
  int GetSize() const;
  void SetSize(int points);
  void SetColor(int colour);
  TMy_AnsiString GetName() const;
  // The name in the wrapper's own buffer, cut to 255 bytes; overwritten by
  // the next call.
  const char* GetName_c_str();
  void SetName(const char* name);

  // Owned; dialogs copy it into their controls. Null when it could not be made.
  TFont* font = nullptr;
  char name[256] = {};
};
