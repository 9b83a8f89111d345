// Fixed byte orders for binary file formats, whatever the machine's.
// Getters read from a span the caller has already bounds-checked.
#pragma once

#include <cstdint>
#include <cstring>

inline uint16_t Get_LE16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint16_t Get_BE16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }
inline uint32_t Get_LE32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint32_t Get_BE32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
inline uint64_t Get_LE64(const uint8_t* p) {
  return uint64_t(Get_LE32(p)) | uint64_t(Get_LE32(p + 4)) << 32;
}
inline uint64_t Get_BE64(const uint8_t* p) {
  return uint64_t(Get_BE32(p)) << 32 | uint64_t(Get_BE32(p + 4));
}
inline float Get_LE_Float(const uint8_t* p) {
  const uint32_t u = Get_LE32(p);
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}
inline float Get_BE_Float(const uint8_t* p) {
  const uint32_t u = Get_BE32(p);
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}
inline double Get_LE_Double(const uint8_t* p) {
  const uint64_t u = Get_LE64(p);
  double d;
  std::memcpy(&d, &u, 8);
  return d;
}
inline double Get_BE_Double(const uint8_t* p) {
  const uint64_t u = Get_BE64(p);
  double d;
  std::memcpy(&d, &u, 8);
  return d;
}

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
