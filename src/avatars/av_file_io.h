// What the avatar's own files share: a big-endian cursor over a whole file
// and the staged write of a whole file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "io/be_cursor.h"

class TVexaBase;

// The cursor of the avatar files' readers: the position is the reader's.
class TAvBytes : public TBeCursor {
public:
  TAvBytes(const std::vector<uint8_t>& b, size_t& at) : TBeCursor(b.data(), b.size(), at) {}
};

// Writes `bytes` as `path` through a staged copy beside it, so a failed
// write keeps the old file whole; false after the message titled `title`.
bool Av_Write_Whole_File(TVexaBase& v, const char* path, const std::string& bytes, const char* title);
