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
  return std::memcmp(head, "xsi ", 4) == 0 ? 1 : 0;
}

// A quiet run gets the refusal on stderr, and the read then fails with it.
void TRwxsi::Read_XSI_File(const char* path) {
  if (path && path[0]) vexa_->aka_MessageBox("Not currently supported.", "Read XSI File", MB_OK);
}
