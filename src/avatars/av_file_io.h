// The cursor of the avatar files' readers over a whole file; the position
// is the reader's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "io/be_cursor.h"

class TAvBytes : public TBeCursor {
public:
  TAvBytes(const std::vector<uint8_t>& b, size_t& at) : TBeCursor(b.data(), b.size(), at) {}
};
