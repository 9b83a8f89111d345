// Fixed byte orders for the binary writers, whatever the machine's; the
// readers read through io/byte_reader.h.
#pragma once

#include <cstdint>
#include <cstring>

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
