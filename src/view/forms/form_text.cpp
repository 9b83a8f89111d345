/*
 * Turns the text of a dialog's edit into a finite number and finds a control's help topic by its
 * name.
 */
#include "view/forms/form_text.h"

#include <cmath>
#include <cstdlib>
#include <string>

bool ReadNumber(const String& text, double* value) {
  const char* p = text.c_str();
  while (*p == ' ') ++p;
  char* end = nullptr;
  const double v = std::strtod(p, &end);
  if (end == p) return false;
  while (*end == ' ') ++end;
  if (*end || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

int HelpTopicOf(const THelpRow* rows, int count, const String& name) {
  if (name.str().empty()) return -1;
  // Blanks at both ends make whole names match: PointSize is not found inside
  // ObstructionPointSize.
  const std::string wanted = " " + name.str() + " ";
  for (int i = 0; i < count; ++i)
    if ((std::string(" ") + rows[i].names + " ").find(wanted) != std::string::npos) return rows[i].topic;
  return -1;
}
