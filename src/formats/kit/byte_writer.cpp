/*
 * Puts numbers, strings and chunk headers on a stream in the byte order held by order_. Everything
 * passes through Put, which leaves the outcome in core_, so callers look there for failures.
 */
#include "formats/kit/byte_writer.h"

#include <cstring>

#include "app/vexabase.h"
#include "io/byteorder.h"
#include "io/io_part.h"

void TByteWriter::Put(uint64_t stream, const void* bytes, int64_t n) {
  if ((core_.lastWriteResult = core_.Io().MyFileWrite(stream, bytes, n)) < 0) ++core_.errorCount;
}

void TByteWriter::Put_U16(uint64_t stream, uint32_t value) {
  uint8_t b[2];
  (order_ == kLittleEndian ? Put_LE16 : Put_BE16)(b, value);
  Put(stream, b, 2);
}

void TByteWriter::Put_U32(uint64_t stream, uint32_t value) {
  uint8_t b[4];
  (order_ == kLittleEndian ? Put_LE32 : Put_BE32)(b, value);
  Put(stream, b, 4);
}

void TByteWriter::Put_Float(uint64_t stream, float value) {
  uint8_t b[4];
  (order_ == kLittleEndian ? Put_LE_Float : Put_BE_Float)(b, value);
  Put(stream, b, 4);
}

// The terminating zero is written too: "abc" takes 4 bytes.
void TByteWriter::Put_String(uint64_t stream, const char* text) { Put(stream, text, int64_t(std::strlen(text)) + 1); }

void TByteWriter::Put_Chunk(uint64_t stream, uint16_t id, int64_t length) {
  // The header takes 6 bytes, and the length is cut to 32 bits.
  Put_U16(stream, id);
  Put_U32(stream, uint32_t(length));
}

void TByteWriter::Put_Chunk(uint64_t stream, const char* id, int64_t length) {
  // Exactly four characters go out, unaffected by the byte order.
  Put(stream, id, 4);
  Put_U32(stream, uint32_t(length));
}
