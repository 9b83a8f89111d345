// Byte packing and raw writes of the grid output and the terrain writers:
// fixed byte orders, whatever the machine's.
#pragma once

#include <cstdint>
#include <cstring>

class TVexaBase;

inline void Put_LE16(uint8_t* p, int64_t value) {
  const uint16_t u = uint16_t(value);
  p[0] = uint8_t(u & 0xFF);
  p[1] = uint8_t(u >> 8);
}
inline void Put_BE16(uint8_t* p, int64_t value) {
  const uint16_t u = uint16_t(value);
  p[0] = uint8_t(u >> 8);
  p[1] = uint8_t(u & 0xFF);
}
inline void Put_LE32(uint8_t* p, int64_t value) {
  const uint32_t u = uint32_t(value);
  for (int k = 0; k < 4; ++k) p[k] = uint8_t((u >> (8 * k)) & 0xFF);
}
inline void Put_BE32(uint8_t* p, int64_t value) {
  const uint32_t u = uint32_t(value);
  for (int k = 0; k < 4; ++k) p[k] = uint8_t((u >> (24 - 8 * k)) & 0xFF);
}
inline void Put_LE_Float(uint8_t* p, float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  Put_LE32(p, u);
}
inline void Put_BE_Float(uint8_t* p, float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  Put_BE32(p, u);
}
inline void Put_LE_Double(uint8_t* p, double d) {
  uint64_t u;
  std::memcpy(&u, &d, 8);
  for (int k = 0; k < 8; ++k) p[k] = uint8_t((u >> (8 * k)) & 0xFF);
}
inline void Put_BE_Double(uint8_t* p, double d) {
  uint64_t u;
  std::memcpy(&u, &d, 8);
  for (int k = 0; k < 8; ++k) p[k] = uint8_t((u >> (56 - 8 * k)) & 0xFF);
}

// Writes straight to the stream (through the shared buffer while it runs);
// a failure is counted, so the save dispatch sees it.
int64_t Grid_Direct(TVexaBase& v, uint64_t stream, const void* data, int64_t length);
// The core's line buffer, as it stands.
int64_t Grid_Direct_Line(TVexaBase& v, uint64_t stream);
// The output line ending.
const char* Grid_Line_End(const TVexaBase& v);
