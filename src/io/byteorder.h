// A value with its bytes the other way round: what the byte reader and the
// byte writer do to a number whose file order is not the machine's.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

template <class T> T Byte_Swapped(T v) {
  static_assert(std::is_arithmetic_v<T>);
  using U = std::conditional_t<sizeof(T) == 1, uint8_t,
                               std::conditional_t<sizeof(T) == 2, uint16_t,
                                                  std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;
  U u;
  std::memcpy(&u, &v, sizeof u);
  if constexpr (sizeof(U) == 2) u = __builtin_bswap16(u);
  if constexpr (sizeof(U) == 4) u = __builtin_bswap32(u);
  if constexpr (sizeof(U) == 8) u = __builtin_bswap64(u);
  std::memcpy(&v, &u, sizeof v);
  return v;
}
