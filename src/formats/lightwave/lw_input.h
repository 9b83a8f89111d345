// Big-endian access to the current chunk of a whole-file buffer, shared by
// the LightWave and Modo readers.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "app/vexabase.h"
#include "formats/lightwave/lightwave_part.h"
#include "formats/lightwave/rwlw.h"
#include "io/byte_reader.h"
#include "io/inmem_buffer.h"
#include "io/io_part.h"

// The numbers of n bytes at p (none at a null p), big-endian.
inline TByteReader Lw_Numbers(const void* p, int64_t n) {
  return TByteReader(p, p && n > 0 ? size_t(n) : 0, TByteReader::kBigEndian);
}

inline void Skip_To_End(tag_INMEM_BUFFER* buffer) {
  buffer->cursor = buffer->base + buffer->size;
  buffer->position = buffer->size;
}

// The next n bytes of the current chunk, counted off the core's chunk size;
// null when the chunk (or the data) holds fewer.
inline const uint8_t* Take_Chunk_Bytes(TVexaBase& v, tag_INMEM_BUFFER* buffer, int64_t n) {
  if (!buffer || !buffer->base || n < 0 || n > int64_t(v.Io().chunkSize) || n > buffer->size - buffer->position)
    return nullptr;
  const uint8_t* p = buffer->cursor;
  buffer->cursor += n;
  buffer->position += n;
  v.Io().chunkSize -= uint32_t(n);
  return p;
}

// The body of the current chunk, all of it at once and past its pad byte.
inline uint8_t* Take_Chunk_Body(TVexaBase& v, tag_INMEM_BUFFER* buffer, int64_t* size) {
  uint8_t* p = buffer->cursor;
  *size = v.Io().chunkSize;
  v.Io().SkipChunk_Data(0, buffer);
  return p;
}

// The S0 text at the cursor, passed over: its own bytes when the chunk holds
// its zero, else "" (a text cut by the end of its chunk names nothing).
inline const char* Take_S0_Text(TVexaBase& v, tag_INMEM_BUFFER* buffer) {
  if (!buffer || !buffer->base) return "";
  const char* text = reinterpret_cast<const char*>(buffer->cursor);
  const int64_t room = std::min<int64_t>(v.Io().chunkSize, buffer->size - buffer->position);
  const bool ended = room > 0 && std::memchr(text, 0, size_t(room)) != nullptr;
  v.Lightwave().Skip_LWO2_S0_String_Bytes(0, buffer);
  return ended ? text : "";
}
