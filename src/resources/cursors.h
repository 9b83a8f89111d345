// The program's own cursor pictures, by resource name (case-insensitive),
// as character art: 'X' black, '.' white, ' ' clear; rows end with null.
#pragma once

struct CursorArt {
  const char* const* rows;
  int hotX, hotY;
};

// Null rows when the name is unknown.
CursorArt FindCursorArt(const char* name);
