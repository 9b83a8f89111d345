// Binary output in one byte order, for the chunked binary writers. Every
// put keeps lastWriteResult; a failed one counts an error, which those
// writers check to stop.
#pragma once

#include <cstdint>

class TVexaBase;

class TByteWriter {
 public:
  enum Order { kLittleEndian, kBigEndian };
  TByteWriter(TVexaBase& core, Order order) : core_(core), order_(order) {}

  void Put(uint64_t stream, const void* bytes, int64_t n);
  void Put_U16(uint64_t stream, uint32_t value);  // the low 16 bits
  void Put_U32(uint64_t stream, uint32_t value);
  void Put_Float(uint64_t stream, float value);
  // The text and its terminating zero.
  void Put_String(uint64_t stream, const char* text);
  // A chunk's head: its id (a 16-bit number, or four letters), then the
  // chunk's length, which the writers measure before they write it.
  void Put_Chunk(uint64_t stream, uint16_t id, int64_t length);
  void Put_Chunk(uint64_t stream, const char* id, int64_t length);

 private:
  TVexaBase& core_;
  Order order_;
};
