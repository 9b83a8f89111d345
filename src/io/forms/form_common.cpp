#include "io/forms/form_common.h"

#include <climits>
#include <cstdlib>
#include <string>

#include "platform/rtl/formatfloat.h"

int Topic_For_Window(TForm* form, const TFormTopic* topics, size_t count, HWND window) {
  for (size_t i = 0; i < count; ++i) {
    const TWinControl* c = form->Find<TWinControl>(topics[i].control);
    if (c && c->Handle() == window) return topics[i].topic;
  }
  return -1;
}

double User_Number(const String& text, double fallback) {
  std::string s = text.str();
  const char mark = UserFormatSettings().DecimalSeparator;
  for (char& c : s)
    if (c == mark) c = '.';
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  return (s.empty() || end == s.c_str() || *end) ? fallback : v;
}

int User_Integer(const String& text, int fallback) {
  const std::string s = text.str();
  const char* p = s.c_str();
  while (*p == ' ') ++p;
  char* end = nullptr;
  const long long v = std::strtoll(p, &end, 10);
  if (end == p) return fallback;
  while (*end == ' ') ++end;
  if (*end || v > INT_MAX || v < INT_MIN) return fallback;
  return int(v);
}
