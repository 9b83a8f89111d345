// Small pieces the dialogs of reading, saving and merging share.
#pragma once

#include <cstddef>

#include "platform/vcl/vcl.h"

struct TFormTopic {
  const char* control;
  int topic;
};

// The help topic of the control whose window is given, -1 for none.
int Topic_For_Window(TForm* form, const TFormTopic* topics, size_t count, HWND window);

// A number typed with the user's decimal mark; `fallback` when the text is
// no number.
double User_Number(const String& text, double fallback);
// A whole number typed in a box; `fallback` when the text is no whole number.
int User_Integer(const String& text, int fallback);
