// Text files end their lines with CR LF, LF or, as classic Mac OS tools
// wrote them, CR alone: readers take all three alike.
#pragma once

// Where the line that starts at p stops: its first CR or LF, or `end`.
inline const char* Line_Stop(const char* p, const char* end) {
  while (p < end && *p != '\r' && *p != '\n') ++p;
  return p;
}

// Past the line end at p, CR LF taken as one.
inline const char* Past_Line_End(const char* p, const char* end) {
  if (p < end && *p == '\r') ++p;
  if (p < end && *p == '\n') ++p;
  return p;
}
