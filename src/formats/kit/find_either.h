// A search of text for either of two characters, for readers that look at
// lines where they stand in a buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The offset of the first a or b among the n characters at p, or n. Loads
// may go up to `readable` characters past p: most lines are short, and a
// call of memchr for each of them and each character costs more than the
// look itself.
inline size_t Find_Either(const char* p, size_t n, size_t readable, char a, char b) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i va = _mm_set1_epi8(a), vb = _mm_set1_epi8(b);
  for (; i < n && i + 16 <= readable; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    unsigned m = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, vb))));
    if (n - i < 16) m &= (1u << (n - i)) - 1;
    if (m) return i + size_t(__builtin_ctz(m));
  }
#else
  (void)readable;
#endif
  for (; i < n; ++i)
    if (p[i] == a || p[i] == b) return i;
  return n;
}

// Bits of the 16 characters at p that are a or b, bit i for p[i].
inline unsigned Either_Bits16(const char* p, char a, char b) {
#if defined(__SSE2__)
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(a)), _mm_cmpeq_epi8(v, _mm_set1_epi8(b)))));
#else
  unsigned m = 0;
  for (int i = 0; i < 16; ++i)
    if (p[i] == a || p[i] == b) m |= 1u << i;
  return m;
#endif
}

// Bits of the 64 characters at p that are a or b, bit i for p[i]: lines are
// found a block at a time, not a search each.
inline uint64_t Either_Bits64(const char* p, char a, char b) {
  uint64_t m = 0;
#if defined(__SSE2__)
  const __m128i va = _mm_set1_epi8(a), vb = _mm_set1_epi8(b);
  for (int i = 0; i < 4; ++i) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    m |= uint64_t(unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, vb))))) << (16 * i);
  }
#else
  for (int i = 0; i < 64; ++i)
    if (p[i] == a || p[i] == b) m |= uint64_t(1) << i;
#endif
  return m;
}
