// One hash for exact positions, shared by the tables that find a vertex by
// where it lies.
#pragma once

#include <bit>
#include <cstdint>

// -0 and +0 are one place.
inline uint64_t Position_Bits(double d) { return std::bit_cast<uint64_t>(d + 0.0); }

// Every input bit reaches every output bit. Whole and short decimal numbers
// leave the low mantissa bits zero, and a plain multiply only moves bits
// upwards: such positions would share a few thousand hashes and the probes
// grow with the square of the count.
inline uint64_t Position_Mix(uint64_t h) {
  h ^= h >> 30;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 27;
  h *= 0x94D049BB133111EBull;
  h ^= h >> 31;
  return h;
}

inline uint32_t Position_Hash(double x, double y, double z) {
  return uint32_t(Position_Mix(Position_Bits(x) ^ Position_Mix(Position_Bits(y) ^ Position_Mix(Position_Bits(z)))));
}
