// Little-endian reading of 3D Studio chunks over a bounded span.
#pragma once

#include <cstdint>
#include <cstring>

#include "formats/scene/rw3ds.h"
#include "io/byte_reader.h"

namespace tds {

// The numbers of n bytes at p, or of a span.
inline TByteReader Numbers(const uint8_t* p, int64_t n) {
  return TByteReader(p, n > 0 ? size_t(n) : 0, TByteReader::kLittleEndian);
}
inline TByteReader Numbers(const tag_TDS_SPAN& s) { return Numbers(s.p, s.left); }

struct Chunk {
  uint16_t id = 0;
  tag_TDS_SPAN body{nullptr, 0};
};

// Takes the next sub-chunk of a level. A header that does not fit, or a
// length below the header's own 6 bytes or past what the level has left,
// ends the level: its claim cannot be trusted, and a zero length would
// never move on.
inline bool Next(tag_TDS_SPAN& level, Chunk* c) {
  if (level.left < 6) return false;
  TByteReader head = Numbers(level);
  const uint16_t id = head.U16();
  const int64_t length = head.I32();
  if (length < 6 || length > level.left) {
    level.left = 0;
    return false;
  }
  c->id = id;
  c->body = {level.p + 6, length - 6};
  level.p += length;
  level.left -= length;
  return true;
}

// A zero-ended string at the front of the span, cut to the buffer; the
// span moves past its zero byte (or to its end when there is none).
inline void Take_String(tag_TDS_SPAN* s, char* out, int64_t outSize) {
  int64_t n = 0;
  while (n < s->left && s->p[n]) ++n;
  const int64_t keep = n < outSize - 1 ? n : outSize - 1;
  std::memcpy(out, s->p, size_t(keep));
  out[keep] = 0;
  const int64_t used = n < s->left ? n + 1 : n;
  s->p += used;
  s->left -= used;
}

// The same, kept whole.
inline std::string Take_String(tag_TDS_SPAN* s) {
  int64_t n = 0;
  while (n < s->left && s->p[n]) ++n;
  std::string out(reinterpret_cast<const char*>(s->p), size_t(n));
  const int64_t used = n < s->left ? n + 1 : n;
  s->p += used;
  s->left -= used;
  return out;
}

// 2 for the chunk form, 1 for the text form, 0 for neither.
inline int Looks_Like_3DS(const uint8_t* data, int64_t size) {
  int64_t at = 0;
  while (at < size && (data[at] == '\r' || data[at] == '\n')) ++at;
  if (at + 1 < size) {
    const uint8_t a = data[at], b = data[at + 1];
    if ((a == 'M' && b == 'M') || (a == '=' && b == '=') || (a == '=' && b == 0xC2)) return 2;
  }
  // Up to 20 lines from the first non-empty one.
  for (int line = 0; line < 20 && at < size; ++line) {
    int64_t end = at;
    while (end < size && data[end] != '\r' && data[end] != '\n') ++end;
    const int64_t n = end - at;
    auto starts = [&](const char* word) {
      const int64_t w = int64_t(std::strlen(word));
      if (n < w) return false;
      for (int64_t i = 0; i < w; ++i) {
        char x = char(data[at + i]), y = word[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
      }
      return true;
    };
    if (starts("Ambient light color") || starts("Named object")) return 1;
    // A line break of CR LF counts once.
    at = end;
    if (at < size && data[at] == '\r') ++at;
    if (at < size && data[at] == '\n') ++at;
  }
  return 0;
}

}  // namespace tds
