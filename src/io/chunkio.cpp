// Big-endian values between files (or whole-file buffers) and the core's
// chunk slots.
#include <cmath>
#include <cstring>
#include <utility>

#include "app/vexabase.h"
#include "io/byte_writer.h"
#include "io/inmem_buffer.h"
#include "io/io_part.h"
#include "io/iotypes.h"

// Moves numbers between big-endian file bytes and the chunk slots of TIoPart. A reader fills a
// slot through MyFileRead, from the stream or the in-memory buffer, and then flips it into machine
// order; the flips are unconditional, which presumes a little-endian machine. The multi-byte
// writers hand the slot to TByteWriter, so a caller sets the slot first and sets it again before
// using its number after a write. The header methods also set chunkSize and chunkOdd, which
// SkipChunk_Data uses to step over a chunk's body.
void Flip2(void* bytes) {
  auto* b = static_cast<uint8_t*>(bytes);
  std::swap(b[0], b[1]);
}
void Flip4(void* bytes) {
  auto* b = static_cast<uint8_t*>(bytes);
  std::swap(b[0], b[3]);
  std::swap(b[1], b[2]);
}
void Flip8(void* bytes) {
  auto* b = static_cast<uint8_t*>(bytes);
  for (int i = 0; i < 4; ++i) std::swap(b[i], b[7 - i]);
}

namespace {
// The element size picks the flip at compile time; one-byte elements match no branch and stay as
// they are.
template <class T>
void FlipEach(T* values, int n) {
  for (int i = 0; i < n; ++i) {
    if constexpr (sizeof(T) == 2) Flip2(&values[i]);
    if constexpr (sizeof(T) == 4) Flip4(&values[i]);
    if constexpr (sizeof(T) == 8) Flip8(&values[i]);
  }
}
// NaN and both infinities become 0, so a damaged file can't feed them into later arithmetic.
template <class T>
void Scrub(T* values, int n) {
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(values[i])) values[i] = 0;
}
}  // namespace

// n counts elements of T, while lastReadCount receives bytes: Long3 asks for 12. The after step
// must follow the flip, because a float test on bytes still in file order would judge a different
// number.
#define VEXA_READ_CHUNK(Name, slot, T, n, after)                                     \
  void TIoPart::ReadChunk_##Name(uint64_t handle, tag_INMEM_BUFFER* buffer) {       \
    T* values = reinterpret_cast<T*>(slot);                                          \
    core.lastReadCount = MyFileRead(handle, values, int64_t(sizeof(T)) * (n), buffer);    \
    FlipEach(values, n);                                                             \
    after;                                                                           \
  }
// The slot's values go out through the byte writer; the slot is left
// holding the file's bytes, as callers of these writers expect.
#define VEXA_WRITE_CHUNK(Name, slot, T, n)                                           \
  void TIoPart::WriteChunk_##Name(uint64_t handle) {                               \
    T* values = reinterpret_cast<T*>(slot);                                          \
    TByteWriter(core, handle, TByteWriter::kBigEndian).Array(values, n);            \
    FlipEach(values, n);                                                             \
  }
#define VEXA_CHUNK(Name, slot, T, n, after) \
  VEXA_READ_CHUNK(Name, slot, T, n, after)  \
  VEXA_WRITE_CHUNK(Name, slot, T, n)

// Float and double slots are moved as unsigned integers of the same width, so values in file order
// are never handled as floating point. Scrub then looks at the same slot under its real type.
VEXA_CHUNK(ID, &chunkID, uint32_t, 1, (void)0)
VEXA_CHUNK(UWord, &chunkUWord, uint16_t, 1, (void)0)
VEXA_CHUNK(Word, &chunkWord, uint16_t, 1, (void)0)
VEXA_CHUNK(ULong, &chunkULong, uint32_t, 1, (void)0)
VEXA_CHUNK(Long1, chunkLong, uint32_t, 1, (void)0)
VEXA_CHUNK(Long2, chunkLong, uint32_t, 2, (void)0)
VEXA_CHUNK(Long3, chunkLong, uint32_t, 3, (void)0)
VEXA_CHUNK(Long4, chunkLong, uint32_t, 4, (void)0)
VEXA_CHUNK(Float1, chunkFloat, uint32_t, 1, Scrub(chunkFloat, 1))
VEXA_CHUNK(Float2, chunkFloat, uint32_t, 2, Scrub(chunkFloat, 2))
VEXA_CHUNK(Float3, chunkFloat, uint32_t, 3, Scrub(chunkFloat, 3))
VEXA_CHUNK(Double, &chunkDouble, uint64_t, 1, Scrub(&chunkDouble, 1))
VEXA_CHUNK(LVector, chunkLVector, uint32_t, 3, (void)0)
VEXA_CHUNK(Edge, chunkEdge, uint16_t, 2, (void)0)
VEXA_CHUNK(Face, chunkFace, uint16_t, 3, (void)0)
VEXA_CHUNK(Point, chunkPoint, uint64_t, 3, Scrub(chunkPoint, 3))

#undef VEXA_CHUNK
#undef VEXA_WRITE_CHUNK
#undef VEXA_READ_CHUNK

void TIoPart::ReadChunk_Header(uint64_t handle, tag_INMEM_BUFFER* buffer) {
  // Both fields are cleared first, so a read that finds nothing leaves 0 rather than the previous
  // chunk's header.
  chunkID = 0;
  chunkSize = 0;
  core.lastReadCount = MyFileRead(handle, &chunkID, 4, buffer);
  if (core.lastReadCount > 0) core.lastReadCount = MyFileRead(handle, &chunkSize, 4, buffer);
  Flip4(&chunkID);
  Flip4(&chunkSize);
  // Taken after the flip, when the low bit is that of the real size: bytes 00 00 00 05 give size 5
  // and chunkOdd 1.
  chunkOdd = int(chunkSize & 1);
}

void TIoPart::WriteChunk_Header(uint64_t handle) {
  // Must come before the flips below, which move the size's low byte to the other end.
  chunkOdd = int(chunkSize & 1);
  TByteWriter out(core, handle, TByteWriter::kBigEndian);
  out.U32(chunkID);
  out.U32(chunkSize);
  Flip4(&chunkID);
  Flip4(&chunkSize);
}

void TIoPart::ReadChunk_Pad(uint64_t handle, tag_INMEM_BUFFER* buffer) {
  core.lastReadCount = MyFileRead(handle, &chunkPad, 1, buffer);
}

void TIoPart::WriteChunk_Pad(uint64_t handle) {
  chunkPad = 0;
  TByteWriter(core, handle, TByteWriter::kBigEndian).U8(chunkPad);
}

void TIoPart::WriteChunk_UInt8(uint64_t handle) { TByteWriter(core, handle, TByteWriter::kBigEndian).U8(chunkUInt8); }

void TIoPart::ReadChunk_F2Dot14(uint64_t handle, tag_INMEM_BUFFER* buffer) {
  core.lastReadCount = MyFileRead(handle, &chunkUWord, 2, buffer);
  Flip2(&chunkUWord);
  // The low 14 bits are the fraction and the top two a signed whole part: 0x7000 gives 0.75 + 1 =
  // 1.75, and 0xF000 gives 0.75 - 1 = -0.25. chunkUWord keeps just the top two bits afterwards.
  float value = float(chunkUWord & 0x3FFF) / 16384.0f;
  chunkUWord &= 0xC000;
  switch (chunkUWord) {
    case 0x4000: value += 1.0f; break;
    case 0x8000: value -= 2.0f; break;
    case 0xC000: value -= 1.0f; break;
    default: break;
  }
  chunkFloat[0] = value;
}

void TIoPart::SkipChunk_Data(uint64_t handle, tag_INMEM_BUFFER* buffer) {
  // An odd-sized body is followed by one pad byte: size 5 skips 6. Both fields are cleared here,
  // so a second call skips nothing.
  int64_t skip = int64_t(chunkSize) + (chunkOdd ? 1 : 0);
  chunkOdd = 0;
  if (skip != 0) {
    if (buffer && buffer->base) {
      // A size from the file never moves the cursor past the data.
      int64_t left = buffer->size - buffer->position;
      if (skip > left) skip = left > 0 ? left : 0;
      // The cursor may pass the end of a windowed buffer's held bytes; the next read then refills
      // from position.
      buffer->cursor += skip;
      buffer->position += skip;
    } else {
      MyFileSeek(handle, skip, 1, nullptr);
    }
  }
  chunkSize = 0;
}
