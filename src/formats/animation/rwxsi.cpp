/*
 * Defines the global service pointer and recognises the format from a stream's opening bytes.
 */
#include "formats/animation/rwxsi.h"

#include <cstring>

#include "app/vexabase.h"
#include "io/io_part.h"

TRwxsi* rwxsi = nullptr;

int TRwxsi::Is_It_XSI(uint64_t stream) {
  TVexaBase& v = *vexa_;
  char head[8] = {};
  if (!stream) return 0;
  v.Io().MyFileRewind(stream, nullptr);
  if (v.Io().MyFileRead(stream, head, 6, nullptr) < 4) return 0;
  // The match is case-sensitive: "XSI " gives 0.
  return std::memcmp(head, "xsi ", 4) == 0 ? 1 : 0;
}
