// The readers' input buffer: a file held in memory, whole or as a window.
#pragma once

#include <cstdint>

// An input file held in memory. While `base` is set, reads stop at
// `position == size`; a null `base` means "no buffer" and the primitives
// fall back to the file handle.
// Whole (windowStream 0): `base` holds all `size` bytes and `cursor` is
// `base + position`.
// Window (windowStream set): `base` holds `windowBytes` bytes of the file
// from `windowStart` on, `cursor` is `base + position - windowStart`, and
// the primitives refill it from the stream as reads pass its end or seek
// outside it. Only readers that go through the primitives may use one.
struct tag_INMEM_BUFFER {
  uint8_t* base;
  uint8_t* cursor;
  int64_t size;
  int64_t position;
  uint64_t windowStream;
  int64_t windowStart;
  int64_t windowBytes;
  int64_t windowRoom;
};

// Makes `buffer` a refilling window of at most `room` bytes on the open
// file `handle` of `size` bytes, placed at its start; false when no memory
// could be had (the buffer is then empty and reads use the handle).
bool Open_Read_Window(uint64_t handle, tag_INMEM_BUFFER* buffer, int64_t size, int64_t room);
