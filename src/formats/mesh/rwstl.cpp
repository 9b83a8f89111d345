#include "formats/mesh/rwstl.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "app/vexabase.h"
#include "formats/kit/find_either.h"
#include "formats/kit/line_writer.h"
#include "formats/kit/mesh_common.h"
#include "formats/kit/shared_edges.h"
#include "geometry/geometry_part.h"
#include "geometry/position_hash.h"
#include "geometry/position_table.h"
#include "geometry/weld_vertices.h"
#include "io/byteorder.h"
#include "io/filescope.h"
#include "io/iotypes.h"
#include "io/io_part.h"
#include "layers/layers_part.h"
#include "meshops/meshops_part.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/names.h"
#include "model/paged.h"
#include "model/paged_at.h"
#include "model/read_facts.h"
#include "model/spare_pages.h"
#include "model/storage_part.h"

TRwstl* rwstl = nullptr;

namespace {
constexpr int kFacetBytes = 50;
constexpr uint64_t kWindowFacets = 1024;  // 50 KB: kept in the caches while its facets are read
constexpr uint64_t kFacetsAhead = 4;
// How far ahead of a shared read the vertices' and edges' pages are made:
// pages made but never written still cost their making and add to the peak.
constexpr uint64_t kPagesStep = uint64_t(256) << 10;
// The longest line taken where it stands in the read window, as the shared
// line reader takes it.
constexpr int64_t kLongestWindowLine = int64_t(sizeof(TVexaBase::lineBuffer)) - 51;

// Lines are looked at where they stand: a tab reads as a blank and a zero
// byte ends the line, as they would in a copy with tabs made blanks.
bool Stl_Blank(char c) { return c == ' ' || c == '\t'; }
char Stl_Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

// Bits of the 16 bytes at p that are blanks, and that are zero bytes.
unsigned Blank_Bits16(const char* p) {
#if defined(__SSE2__)
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return unsigned(
      _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\t')))));
#else
  unsigned m = 0;
  for (int i = 0; i < 16; ++i) m |= Stl_Blank(p[i]) ? 1u << i : 0u;
  return m;
#endif
}
unsigned Zero_Bits16(const char* p) {
#if defined(__SSE2__)
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())));
#else
  unsigned m = 0;
  for (int i = 0; i < 16; ++i) m |= p[i] == 0 ? 1u << i : 0u;
  return m;
#endif
}

// Whether the line [s, e) begins with `word` (lower case), ignoring case.
bool Stl_Starts_With(const char* s, const char* e, const char* word) {
  for (; *word; ++word, ++s) {
    if (s == e) return false;
    if ((*s == '\t' ? ' ' : Stl_Lower(*s)) != *word) return false;
  }
  return true;
}

// Whether the blank-separated word number `index` of the line [s, e) is
// `word` (lower case), ignoring case. From the end of a line's first word,
// word 0 is the line's second.
bool Stl_Word_Is(const char* s, const char* e, int index, const char* word) {
  const char* p = s;
  for (int i = 0;; ++i) {
    while (p < e && Stl_Blank(*p)) ++p;
    if (p == e || !*p) return false;
    if (i == index) break;
    while (p < e && *p && !Stl_Blank(*p)) ++p;
  }
  if (!Stl_Starts_With(p, e, word)) return false;
  p += std::strlen(word);
  return p == e || !*p || Stl_Blank(*p);
}

// Whether the line's first word, [s, end), is `word` (lower case), ignoring
// case.
template <size_t N>
bool Stl_First_Word_Is(const char* s, const char* end, const char (&word)[N]) {
  if (end - s != ptrdiff_t(N - 1)) return false;
  for (size_t i = 0; i + 1 < N; ++i)
    if (Stl_Lower(s[i]) != word[i]) return false;
  return true;
}

// A word of a vertex line as a number; as its copy, cut after 255
// characters, would read.
double Stl_Word_Number(const char* s, const char* e) {
  double x;
  if (e - s <= 255 && my_short_decimal(s, e, &x)) return x;
  char word[256];
  const size_t n = size_t(std::min<ptrdiff_t>(e - s, 255));
  std::memcpy(word, s, n);
  word[n] = 0;
  return my_atof_d(word);
}

// The first three words of [s, e) as numbers; false when it has fewer.
// Three a vertex line: the number reader is kept inline.
[[gnu::flatten]] bool Stl_Vertex_Numbers(const char* s, const char* e, double xyz[3]) {
  const char* p = s;
  for (int i = 0; i < 3; ++i) {
    while (p < e && Stl_Blank(*p)) ++p;
    if (p == e || !*p) return false;
    const char* word = p;
    // A plain decimal is read as its word is found: a word ends where the
    // number does, or it is read whole.
    const char* q = word;
    if (my_detail::Short_Decimal(q, my_detail::Before{e}, &xyz[i]) &&
        (q == e || !*q || Stl_Blank(*q)) && q - word <= 255) {
      p = q;
      continue;
    }
    while (p < e && *p && !Stl_Blank(*p)) ++p;
    xyz[i] = Stl_Word_Number(word, p);
  }
  return true;
}

// A binary file's corners are floats: their bits hash in one mix, not the
// three a double position takes. -0 and +0 are one place.
inline uint32_t Float_Corner_Hash(float x, float y, float z) {
  auto bits = [](float f) { return uint64_t(std::bit_cast<uint32_t>(f + 0.0f)); };
  return uint32_t(Position_Mix((bits(x) << 32 | bits(y)) ^ bits(z) * 0x9E3779B97F4A7C15ull));
}

// The name of a solid from a binary header: cut after 79 characters and at
// its first zero byte; trailing blanks, '_' and '-' dropped, first character kept.
void HeaderName(const uint8_t* header, const char* fallback, char* name, int nameSize) {
  char text[80] = {};
  std::memcpy(text, header, 79);
  int n = int(std::strlen(text));
  if (n < 2) {
    my_strcpy(name, uint64_t(nameSize), fallback);
    return;
  }
  while (n > 1 && (text[n - 1] == ' ' || text[n - 1] == '_' || text[n - 1] == '-')) text[--n] = 0;
  my_strcpy(name, uint64_t(nameSize), text);
}

}  // namespace

TRwstl::TRwstl(TVexaBase* core) : vexa_(core) {}

// ---- reading ---------------------------------------------------------------------------------

void TRwstl::Count_Line(uint64_t stream) {
  if (++lineCount_ > progressInterval_) {
    lineCount_ = 0;
    Mesh_Progress(*vexa_, stream, &inBuf_);
  }
}

// The offset from p of the first line end among the next `run` bytes, or
// -1; p is the file's byte `from` and `held` bytes from it are in the
// window. Line ends are found 64 bytes at a time: the bits of a block stay
// good while the window holds the same part of the file.
inline int64_t TRwstl::Line_Stop(const char* p, int64_t from, int64_t run, int64_t held) {
  const int64_t window = inBuf_.windowStart;
  for (int64_t at = from; at - from < run;) {
    if (stopsWindow_ == window && at >= stopsAt_ && at < stopsAt_ + 64) {
      if (const uint64_t bits = stops_ >> (at - stopsAt_)) return at - from + __builtin_ctzll(bits);
      at = stopsAt_ + 64;
      continue;
    }
    if (at - from + 64 > held)
      return at - from + int64_t(Find_Either(p + (at - from), size_t(run - (at - from)), size_t(held - (at - from)), 10, 13));
    stopsWindow_ = window;
    stopsAt_ = at;
    stops_ = Either_Bits64(p + (at - from), 10, 13);
  }
  return -1;
}

// The next line where it stands in the read window, taken and left as the
// shared line reader would take it, without its calls and its two searches
// a line; null for a line that needs that reader: one across a refill, one
// too long, or no window. *readable is where the window's bytes end.
const char* TRwstl::Window_Line(const char** end, const char** readable) {
  TVexaBase& v = *vexa_;
  TIoPart& io = v.Io();
  tag_INMEM_BUFFER& b = inBuf_;
  if (!b.base || io.identifyingFile || b.position >= b.size) return nullptr;
  int64_t held = b.windowStream ? b.windowStart + b.windowBytes - b.position : b.size - b.position;
  if (held <= 0) return nullptr;
  if (io.lineEndedByCR && io.lastLineByte == 13 && *b.cursor == 10) {
    ++b.cursor;
    ++b.position;
    --held;
    io.lineEndedByCR = 0;
    io.lastLineByte = 10;
  }
  const int64_t run = std::min<int64_t>(held, kLongestWindowLine);
  if (run <= 0 || b.position >= b.size) return nullptr;
  const char* p = reinterpret_cast<const char*>(b.cursor);
  const int64_t k = Line_Stop(p, b.position, run, held);
  if (k < 0 || k >= run) return nullptr;
  const uint8_t stop = uint8_t(p[k]);
  b.cursor += k + 1;
  b.position += k + 1;
  io.lineEndedByCR = stop == 13;
  io.lastLineByte = stop;
  v.lastReadCount = k;
  v.lastReadChar = k > 0 ? 13 : stop;
  *end = p + k;
  *readable = p + held;
  return p;
}

// The line [p, e) after its leading blanks, and the end of its first word;
// bytes up to `readable` may be looked at.
void TRwstl::Take_Line(const char* p, const char* e, const char* readable) {
  lineEnd_ = e;
  // Both from one look at 16 bytes, when they lie in them.
  if (readable && readable - p >= 16) {
    const unsigned within = e - p < 16 ? 0xffffu << (e - p) : 0u;
    const unsigned blank = Blank_Bits16(p);
    const unsigned first = (~blank | within) & 0xffffu;
    if (first) {
      const int i = __builtin_ctz(first);
      const unsigned stops = (blank | Zero_Bits16(p) | within) & (0xffffu << i);
      if (stops) {
        lineText_ = p + i;
        wordEnd_ = p + __builtin_ctz(stops);
        return;
      }
    }
  }
  while (p < e && Stl_Blank(*p)) ++p;
  lineText_ = p;
  while (p < e && *p && !Stl_Blank(*p)) ++p;
  wordEnd_ = p;
}

void TRwstl::Read_STL_Line(uint64_t stream) {
  TVexaBase& v = *vexa_;
  const char* e = nullptr;
  const char* readable = nullptr;
  const char* p = Window_Line(&e, &readable);
  if (!p) {
    p = v.Io().Read_Ascii_Line_View(stream, v.lineBuffer, int(sizeof v.lineBuffer), &inBuf_, &e);
    readable = nullptr;
  }
  if (!p) p = e = "";
  Take_Line(p, e, readable);
  Count_Line(stream);
}

// A solid's line, in a walk that is between facets (state 0), in a facet
// (1) or in its loop (2). The first pass (no chunk) counts facets; the
// second puts the first three vertices of each loop into the chunk. True
// when the line ends the solid.
bool TRwstl::Solid_Step(Solid_Walk* walk) {
  switch (walk->state) {
    case 0:
      if (Stl_Starts_With(lineText_, lineEnd_, "end solid") || Stl_First_Word_Is(lineText_, wordEnd_, "endsolid"))
        return true;
      if (Stl_First_Word_Is(lineText_, wordEnd_, "facet")) {
        if (!walk->chunk) ++walk->facets;
        walk->state = 1;
      }
      return false;
    case 1:
      if (Stl_First_Word_Is(lineText_, wordEnd_, "endfacet")) {
        walk->state = 0;
      } else if (Stl_First_Word_Is(lineText_, wordEnd_, "outer") && Stl_Word_Is(wordEnd_, lineEnd_, 0, "loop")) {
        walk->state = 2;
        walk->taken = 0;
      }
      return false;
    default:
      break;
  }
  if (Stl_First_Word_Is(lineText_, wordEnd_, "endloop")) {
    End_Loop(walk);
  } else if (walk->chunk && walk->taken < 3 && Stl_First_Word_Is(lineText_, wordEnd_, "vertex")) {
    Take_Vertex(walk, wordEnd_, lineEnd_, nullptr);
  }
  return false;
}

// A loop's "endloop" line.
inline void TRwstl::End_Loop(Solid_Walk* walk) {
  if (walk->chunk && walk->taken == 3) {
    tag_OBJECT_DATA* m = vexa_->currentModel;
    m->runVertexCount += 3;
    m->runEdgeCount += 3;
    m->runFaceCount += 1;
  }
  walk->state = 1;
}

// A loop's vertex line, [from, end) after its first word. With `readable`,
// the end of the bytes that may be looked at, a line met lately is taken
// as it was read.
[[gnu::always_inline]] inline void TRwstl::Take_Vertex(Solid_Walk* walk, const char* from, const char* end,
                                                       const char* readable) {
  ++walk->taken;
  Vertex_Text* slot = nullptr;
#if defined(__SSE2__)
  // The line's text, zeros after it, as three blocks of 16 bytes.
  __m128i text[3];
  const ptrdiff_t length = end - from;
  if (vertexTexts_ && readable && length <= kVertexTextBytes && readable - from >= kVertexTextBytes) {
    const __m128i index = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    for (int i = 0; i < 3; ++i) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16 * i));
      text[i] = _mm_and_si128(bytes, _mm_cmpgt_epi8(_mm_set1_epi8(char(length - 16 * i)), index));
    }
    const __m128i fold = _mm_add_epi64(_mm_xor_si128(text[0], _mm_shuffle_epi32(text[1], 0x4E)), text[2]);
    uint64_t h = uint64_t(_mm_cvtsi128_si64(fold)) * 0x9E3779B97F4A7C15ull ^
                 uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(fold, fold))) * 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 32;
    slot = &vertexTexts_[uint32_t(h) & (kVertexTexts - 1)];
    if (slot->length == length) {
      const __m128i* known = reinterpret_cast<const __m128i*>(slot->text);
      const __m128i same = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(_mm_load_si128(known), text[0]),
                                                       _mm_cmpeq_epi8(_mm_load_si128(known + 1), text[1])),
                                         _mm_cmpeq_epi8(_mm_load_si128(known + 2), text[2]));
      if (_mm_movemask_epi8(same) == 0xffff) {
        Put_Corner(slot->xyz[0], slot->xyz[1], slot->xyz[2], slot->hash);
        return;
      }
    }
  }
#endif
  double xyz[3];
  if (!Stl_Vertex_Numbers(from, end, xyz)) return;
  // A slot's hash serves a later read that shares.
  const uint32_t hash = share_ || slot ? Position_Hash(xyz[0], -xyz[2], xyz[1]) : 0;
#if defined(__SSE2__)
  if (slot) {
    __m128i* known = reinterpret_cast<__m128i*>(slot->text);
    for (int i = 0; i < 3; ++i) _mm_store_si128(known + i, text[i]);
    slot->xyz[0] = xyz[0], slot->xyz[1] = xyz[1], slot->xyz[2] = xyz[2];
    slot->hash = hash;
    slot->length = int32_t(length);
  }
#endif
  Put_Corner(xyz[0], xyz[1], xyz[2], hash);
}

// A vertex line's corner as read (z up), and its hash y up.
[[gnu::always_inline]] inline void TRwstl::Put_Corner(double x, double y, double z, uint32_t hash) {
  if (!share_) {
    Put_Vertex(x, -z, y, 0);
    return;
  }
  // The corner is looked up two facets on: its table slot is asked for
  // now, and it waits in order with the corners read since.
  positions_.Prefetch_Hash(hash);
  if (waitingCount_ == kWaiting) Put_Waiting();
  const int last = waitingFirst_ + waitingCount_++;
  waiting_[last < kWaiting ? last : last - kWaiting] = {x, -z, y, hash};
}

namespace {
// Whether the line's first word, from q to the line's end e, is `word`
// (lower case), ignoring case: as Stl_First_Word_Is finds it once the
// word's end is known, without looking for it.
// The words are letters, which a byte matches ignoring case just when the
// byte with bit 5 set is the letter: where eight bytes from q may be read
// (up to `readable`), all are looked at at once.
template <size_t N>
inline bool Stl_Word_At(const char* q, const char* e, const char* readable, const char (&word)[N]) {
  constexpr ptrdiff_t n = ptrdiff_t(N - 1);
  static_assert(n >= 1 && n <= 8);
  if (e - q < n) return false;
  if (readable - q >= 8) {
    constexpr uint64_t kMask = n == 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * n)) - 1;
    uint64_t kWord = 0;  // a constant once inlined: the words are literals
    for (ptrdiff_t i = n - 1; i >= 0; --i) kWord = kWord << 8 | uint8_t(word[i]);
    uint64_t bytes;
    std::memcpy(&bytes, q, 8);
    if (((bytes | 0x2020202020202020ull) & kMask) != kWord) return false;
  } else {
    for (ptrdiff_t i = 0; i < n; ++i)
      if (Stl_Lower(q[i]) != word[i]) return false;
  }
  return q + n == e || Stl_Blank(q[n]) || q[n] == 0;
}

// The first byte of [q, e) that is no blank, or e.
inline const char* Stl_Skip_Blanks(const char* q, const char* e) {
  while (q < e && Stl_Blank(*q)) ++q;
  return q;
}
}  // namespace

// The walk's step for the line [p, e), as Take_Line and Solid_Step take
// it: a line whose first letter no word of the walk's state begins with
// changes nothing, and the usual words are told by their letters alone.
// Bytes up to `readable` may be looked at.
[[gnu::always_inline]] inline bool TRwstl::Walk_Step(const char* p, const char* e, const char* readable, Solid_Walk* walk) {
  // The leading blanks from one look at 16 bytes, when they lie in them.
  const char* q = p;
  if (readable - p >= 16) {
    if (const unsigned first = ~Blank_Bits16(p) & 0xffffu) q = p + __builtin_ctz(first);
    else q = p + 16;
    if (q >= e) return false;
  }
  while (q < e && Stl_Blank(*q)) ++q;
  if (q == e) return false;
  const char c = Stl_Lower(*q);
  switch (walk->state) {
    case 0:
      if (c == 'f') {
        if (Stl_Word_At(q, e, readable, "facet")) {
          if (!walk->chunk) ++walk->facets;
          walk->state = 1;
        }
        return false;
      }
      if (c != 'e') return false;
      break;  // the end of the solid, or not
    case 1:
      if (c == 'e') {
        if (Stl_Word_At(q, e, readable, "endfacet")) walk->state = 0;
        return false;
      }
      if (c != 'o') return false;
      if (Stl_Word_At(q, e, readable, "outer") && Stl_Word_At(Stl_Skip_Blanks(q + 5, e), e, readable, "loop")) {
        walk->state = 2;
        walk->taken = 0;
      }
      return false;
    default:
      if (c == 'v') {
        if (walk->chunk && walk->taken < 3 && Stl_Word_At(q, e, readable, "vertex")) Take_Vertex(walk, q + 6, e, readable);
      } else if (c == 'e' && Stl_Word_At(q, e, readable, "endloop")) {
        End_Loop(walk);
      }
      return false;
  }
  Take_Line(p, e, readable);
  return Solid_Step(walk);
}

// The corner that has waited longest, put into the chunk.
void TRwstl::Put_Waiting() {
  const Waiting& w = waiting_[waitingFirst_];
  waitingFirst_ = waitingFirst_ + 1 < kWaiting ? waitingFirst_ + 1 : 0;
  --waitingCount_;
  Put_Vertex(w.x, w.y, w.z, w.hash);
}

// A solid's lines after its "solid" line, to the line that ends it or to
// the file's end. Lines that stand whole in the read window are walked
// here, the shared line reader's state set once a run of them.
void TRwstl::Walk_Solid(uint64_t stream, Solid_Walk* walk) {
  TVexaBase& v = *vexa_;
  TIoPart& io = v.Io();
  tag_INMEM_BUFFER& b = inBuf_;
  while (v.lastReadChar != -1) {
    if (b.base && !io.identifyingFile) {
      const int64_t held = b.windowStream ? b.windowStart + b.windowBytes - b.position : b.size - b.position;
      const char* p = reinterpret_cast<const char*>(b.cursor);
      const char* const windowEnd = p + std::max<int64_t>(held, 0);
      int64_t position = b.position;
      bool paired = io.lineEndedByCR && io.lastLineByte == 13;
      uint8_t lastByte = io.lastLineByte;
      int64_t count = -1;  // the last line's length, -1 for none taken
      // Line_Stop's line ends 64 bytes at a time, held here for the run of
      // lines and given back as it ends.
      const int64_t window = b.windowStart;
      bool stopsHeld = stopsWindow_ == window;
      int64_t stopsAt = stopsAt_;
      uint64_t stops = stops_;
      auto lineStop = [&](const char* q, int64_t from, int64_t run, int64_t held) -> int64_t {
        for (int64_t at = from; at - from < run;) {
          if (stopsHeld && at >= stopsAt && at < stopsAt + 64) {
            if (const uint64_t bits = stops >> (at - stopsAt)) return at - from + __builtin_ctzll(bits);
            at = stopsAt + 64;
            continue;
          }
          if (at - from + 64 > held)
            return at - from +
                   int64_t(Find_Either(q + (at - from), size_t(run - (at - from)), size_t(held - (at - from)), 10, 13));
          stopsHeld = true;
          stopsAt = at;
          stops = Either_Bits64(q + (at - from), 10, 13);
        }
        return -1;
      };
      auto settle = [&] {
        if (stopsHeld) {
          stopsWindow_ = window;
          stopsAt_ = stopsAt;
          stops_ = stops;
        }
        b.cursor = reinterpret_cast<uint8_t*>(const_cast<char*>(p));
        b.position = position;
        io.lineEndedByCR = paired;
        io.lastLineByte = lastByte;
        if (count < 0) return;
        v.lastReadCount = count;
        v.lastReadChar = count > 0 ? 13 : lastByte;
      };
      bool progress = false;
      while (position < b.size && p < windowEnd) {
        if (paired && *p == 10) {
          ++p;
          ++position;
          paired = false;
          lastByte = 10;
          if (position >= b.size || p == windowEnd) break;
        }
        const int64_t left = windowEnd - p;
        const int64_t run = std::min<int64_t>(left, kLongestWindowLine);
        const int64_t k = lineStop(p, position, run, left);
        if (k < 0 || k >= run) break;
        lastByte = uint8_t(p[k]);
        paired = lastByte == 13;
        count = k;
        const char* const line = p;
        p += k + 1;
        position += k + 1;
        if (++lineCount_ > progressInterval_) {
          settle();
          lineCount_ = 0;
          Mesh_Progress(v, stream, &inBuf_);
          progress = true;
        }
        if (Walk_Step(line, line + k, windowEnd, walk)) {
          settle();
          return;
        }
        if (progress) break;
      }
      if (!progress) settle();
      if (count >= 0) continue;
    }
    // A line the window does not hold whole.
    Read_STL_Line(stream);
    if (Solid_Step(walk)) return;
  }
}

// The current line in the core's line buffer, ended by a zero byte, tabs
// made blanks.
const char* TRwstl::Line_Copy() {
  char* line = vexa_->lineBuffer;
  const size_t n = std::min<size_t>(size_t(lineEnd_ - lineText_), sizeof vexa_->lineBuffer - 1);
  std::memmove(line, lineText_, n);
  line[n] = 0;
  for (char* t = line; (t = static_cast<char*>(std::memchr(t, '\t', size_t(line + n - t)))) != nullptr;) *t++ = ' ';
  wordEnd_ = line + std::min<size_t>(size_t(wordEnd_ - lineText_), n);
  lineText_ = line;
  lineEnd_ = line + n;
  return line;
}

tag_DXF_DATA* TRwstl::Create_DXF_Data(int n) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (n <= 0) return nullptr;
  tag_DXF_LAYER* layer = v.Layers().Find_Layer(0);
  if (!layer) return nullptr;
  tag_DXF_DATA* c = v.Storage().Alloc_DXF_Data(1, nullptr, layer);
  if (!c) return nullptr;
  // Three vertices and edges per facet must fit the element counts.
  if (int64_t(n) * 3 > INT_MAX) {
    ++v.errorCount;
    v.Display_OutOfMemory_Msg64("STL: vertices", uint64_t(n) * 3 * sizeof(tag_FVECTOR));
  } else {
    c->vertexCount = c->edgeCount = 3 * n;
    c->faceCount = n;
    v.Storage().Alloc_Vertexs(c);
    if (v.errorCount) {
    } else if (share_) {
      // Shared edges take about half the room: their pages are made as
      // they are written, as the vertices' are. The facets' are made just
      // ahead of them too, while the cleared pages are still in the cache.
      c->edges = v.Storage().Alloc_Edge_Array(c->edgeCount);
      c->edgeSize = c->edges ? c->edgeCount : 0;
      if (!v.errorCount) c->faces = v.Storage().Alloc_Connect_Array(c->faceCount);
      c->faceSize = c->faces ? c->faceCount : 0;
    } else {
      v.Storage().Alloc_Edges(c);
      if (!v.errorCount) v.Storage().Alloc_Connects(c);
    }
    if (!v.errorCount && (!c->vertexs || !c->edges || !c->faces)) ++v.errorCount;
  }
  if (v.errorCount) {
    m->firstDXF = v.Storage().Free_One_DXF_Data(c, m->firstDXF);
    return nullptr;
  }
  c->layer = layer;
  layer->used = 1;
  layer->display = 1;
  try {
    made_.push_back({c, false});
  } catch (const std::bad_alloc&) {
    made_.clear();  // told of none, a shortcut lost
  }
  // Facet i owns vertices and edges 3i .. 3i + 2; its corners run backwards.
  // Shared vertices are given to each facet as it is read.
  if (!share_)
    for (int i = 0; i < n; ++i) Mesh_Triangle(c, i, 3 * i, 3 * i + 2, 3 * i + 1, 3 * i);
  return c;
}

// ---- vertices as they are read -----------------------------------------------------------------
//
// The weld after the read keeps the first vertex at each position, in the
// order positions first appear. When it settles the chunk by position (no
// full sort), facets that share a vertex as they are read leave the same
// result without holding three vertices per facet first. The chunk's vertex
// array keeps room for three per facet; the room not used is never touched.

void TRwstl::Begin_Vertices(tag_DXF_DATA* c) {
  chunk_ = c;
  stored_ = distinct_ = edgesMade_ = 0;
  repeats_ = edgesRepeat_ = facesRepeat_ = false;
  faceSum_ = 0;
  // The vertex array keeps room for three vertices per facet, of which a
  // shared read uses far fewer: its pages are made a step ahead of the
  // vertices written, not by a fault each.
  tag_FVECTORS* a = c ? c->vertexs : nullptr;
  vertexPages_.Start(a ? a->block : nullptr, a && a->blockCount > 0 ? uint64_t(a->blockCount) * sizeof(tag_FVECTOR) : 0,
                     kPagesStep);
  tag_EDGES* e = c && share_ ? c->edges : nullptr;
  edgePages_.Start(e ? e->block : nullptr, e && e->blockCount > 0 ? uint64_t(e->blockCount) * sizeof(tag_EDGE) : 0, kPagesStep);
  tag_CONNECTS* f = c && share_ ? c->faces : nullptr;
  facePages_.Start(f ? f->block : nullptr, f && f->blockCount > 0 ? uint64_t(f->blockCount) * sizeof(tag_CONNECT) : 0);
  positions_.Stop();
  const int all = c ? 3 * c->faceCount : 0;
  vertexBlock_ = a && a->block && a->blockCount >= all ? static_cast<tag_FVECTOR*>(a->block) : nullptr;
  edgeBlock_ = e && e->block && e->blockCount >= all ? static_cast<tag_EDGE*>(e->block) : nullptr;
  faceBlock_ = f && f->block && f->blockCount >= all / 3 ? static_cast<tag_CONNECT*>(f->block) : nullptr;
  // As many recent slots as the chunk could fill, so that a file of many
  // small solids empties few of them each.
  recentMask_ = 0;
  if (c && share_ && !recent_) recent_.reset(new (std::nothrow) Recent[kRecentMost]);
  if (c && !vertexTexts_) {
    vertexTexts_.reset(new (std::nothrow) Vertex_Text[kVertexTexts]);
    if (vertexTexts_)
      for (uint32_t i = 0; i < kVertexTexts; ++i) vertexTexts_[i].length = -1;
  }
  if (c && share_ && recent_) {
    uint32_t slots = 16;
    while (slots < kRecentMost && slots < uint32_t(c->faceCount)) slots *= 2;
    for (uint32_t i = 0; i < slots; ++i) recent_[i] = {-1, 0};
    recentMask_ = slots - 1;
  }
  if (!share_ || !c) return;
  // About one position per two facets in a closed mesh: a table of one slot
  // per facet rarely grows, and its untouched pages cost nothing.
  if (!positions_.Start(size_t(c->faceCount))) {
    share_ = false;
    facePages_.Reach(uint64_t(c->faceCount) * sizeof(tag_CONNECT));
    Create_Facets_In_Order(c);
  }
}

void TRwstl::Create_Facets_In_Order(tag_DXF_DATA* c) {
  for (int i = 0; i < c->faceCount; ++i) Mesh_Triangle(c, i, 3 * i, 3 * i + 2, 3 * i + 1, 3 * i);
}

void TRwstl::Put_Vertex(double x, double y, double z) { Put_Vertex(x, y, z, share_ ? Corner_Hash(x, y, z) : 0); }

uint32_t TRwstl::Corner_Hash(double x, double y, double z) const {
  return floatCorners_ ? Float_Corner_Hash(float(x), float(y), float(z)) : Position_Hash(x, y, z);
}

void TRwstl::Put_Vertex(double x, double y, double z, uint32_t hash) {
  tag_DXF_DATA* c = chunk_;
  if (!c || stored_ >= 3 * c->faceCount) return;
  // A facet makes at most three new vertices.
  vertexPages_.Reach(uint64_t(share_ ? distinct_ + 3 : stored_ + 1) * sizeof(tag_FVECTOR));
  if (!share_) {
    if (tag_FVECTOR* vx = Get_Vertex(c->vertexs, stored_)) {
      vx->x = x;
      vx->y = y;
      vx->z = z;
    }
    ++stored_;
    return;
  }
  const int k = stored_ % 3;
  double* p = pending_.p[k];
  p[0] = x, p[1] = y, p[2] = z;
  pending_.hash[k] = hash;
  if (++stored_ % 3 == 0) Put_Facet();
}

void TRwstl::Put_Facet() {
  stored_ -= 3;
  Put_Facet(pending_);
}

// A shared read's next facet; its vertices' pages are made here. The
// counts and blocks are held in locals for the facet: each store of an
// element's index could otherwise be a store to a count, which the compiler
// would read again after it.
void TRwstl::Put_Facet(const Corners& corners) {
  tag_DXF_DATA* const c = chunk_;
  if (!c || stored_ >= 3 * c->faceCount) return;
  int distinct = distinct_, edgesMade = edgesMade_;
  bool edgesRepeat = edgesRepeat_;
  // A facet makes at most three new vertices.
  vertexPages_.Reach(uint64_t(distinct + 3) * sizeof(tag_FVECTOR));
  const int face = stored_ / 3;
  stored_ += 3;
  tag_FVECTOR* const vertexBlock = vertexBlock_;
  tag_EDGE* const edgeBlock = edgeBlock_;
  const auto vertexAt = [vertexBlock, c](int i) __attribute__((always_inline)) {
    return vertexBlock ? vertexBlock + i : Get_Vertex(c->vertexs, i);
  };
  const auto newVertex = [&](const double* p) __attribute__((always_inline)) {
    const int index = distinct++;
    tag_FVECTOR* vx = vertexAt(index);
    vx->x = p[0];
    vx->y = p[1];
    vx->z = p[2];
    return index;
  };
  // The vertex at p's position, made when there is none yet. Only vertices
  // the table holds are remembered, so a position found among the recent
  // ones is the one the table would give; positions alike hash alike, and
  // the hash tells most others apart in one test.
  Recent* const recent = recent_.get();
  const uint32_t recentMask = recentMask_;
  const auto sharedVertex = [&](const double* p, uint32_t hash) __attribute__((always_inline)) {
    Recent* const slot = recent ? recent + (hash & recentMask) : nullptr;
    if (slot && slot->hash == hash && slot->index >= 0) {
      const tag_FVECTOR* r = vertexAt(slot->index);
      if (r->x == p[0] && r->y == p[1] && r->z == p[2]) return slot->index;
    }
    const bool kept = positions_.Complete();
    int index = positions_.Find_Or_Add_Hashed(hash, p[0], p[1], p[2], distinct, vertexAt);
    if (index < 0) {
      index = newVertex(p);
      if (!kept) return index;
    }
    if (slot) *slot = {index, hash};
    return index;
  };
  const auto& q = corners.p;
  auto same = [](const double* a, const double* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; };
  // A facet with two corners at one place keeps its own vertices, so that
  // its edges join two vertices until the weld, as they would unshared.
  const bool own = same(q[0], q[1]) || same(q[1], q[2]) || same(q[0], q[2]);
  int s[3];
  if (own) {
    s[0] = newVertex(q[0]);
    s[1] = newVertex(q[1]);
    s[2] = newVertex(q[2]);
  } else {
    s[0] = sharedVertex(q[0], corners.hash[0]);
    s[1] = sharedVertex(q[1], corners.hash[1]);
    s[2] = sharedVertex(q[2], corners.hash[2]);
  }
  // The edge joining vertices a and b either way round, made when there is
  // none yet; the end of the read gives the work marks that chain them the
  // weld's.
  const auto make = [&]() __attribute__((always_inline)) {
    const int made = edgesMade++;
    edgePages_.Reach(uint64_t(made + 1) * sizeof(tag_EDGE));
    return made;
  };
  int e[3];
  if (vertexBlock && edgeBlock) {
    // Vertices and edges made so far all lie inside the blocks.
    const auto V = [vertexBlock](int i) { return vertexBlock + i; };
    const auto E = [edgeBlock](int i) { return edgeBlock + i; };
    e[0] = Mesh_Shared_Edge(V, E, s[2], s[1], &edgesRepeat, make);
    e[1] = Mesh_Shared_Edge(V, E, s[1], s[0], &edgesRepeat, make);
    e[2] = Mesh_Shared_Edge(V, E, s[0], s[2], &edgesRepeat, make);
  } else {
    const auto V = Paged_At<tag_FVECTORS>{c->vertexs, c->vertexCount}.Now();
    const auto E = Paged_At<tag_EDGES>{c->edges, c->edgeCount}.Now();
    e[0] = Mesh_Shared_Edge(V, E, s[2], s[1], &edgesRepeat, make);
    e[1] = Mesh_Shared_Edge(V, E, s[1], s[0], &edgesRepeat, make);
    e[2] = Mesh_Shared_Edge(V, E, s[0], s[2], &edgesRepeat, make);
  }
  // A facet repeats an earlier one's corners in their turn only if it
  // found all three of its edges made before: one that makes an edge is no
  // repeat. A mesh's closing facets find all three too, and so are counted
  // as possible repeats.
  repeats_ = repeats_ || own;
  facesRepeat_ = facesRepeat_ || edgesMade == edgesMade_;
  distinct_ = distinct;
  edgesMade_ = edgesMade;
  edgesRepeat_ = edgesRepeat;
  const int32_t verts[3] = {s[2], s[1], s[0]};
  faceSum_ += Face_Corners_Share(face, verts, 0);
  facePages_.Reach(uint64_t(face + 1) * sizeof(tag_CONNECT));
  // Marked with its index, as the weld leaves a face it keeps.
  tag_CONNECT* f = faceBlock_ ? faceBlock_ + face : Mesh_Face(c, face, e[0], e[1], e[2], s[2], s[1], s[0]);
  if (!f) return;
  f->work = face;
  f->edges[0] = e[0];
  f->edges[1] = e[1];
  f->edges[2] = e[2];
  f->verts[0] = s[2];
  f->verts[1] = s[1];
  f->verts[2] = s[0];
}

void TRwstl::End_Block_Vertices() {
  TVexaBase& v = *vexa_;
  tag_DXF_DATA* c = chunk_;
  if (!End_Vertices()) {
    ++v.errorCount;
    v.Display_OutOfMemory_Msg64("STL: vertices", uint64_t(c->faceCount) * 3 * sizeof(tag_FVECTOR));
  }
}

// Ends a chunk's vertices: facets the file left short get corners at the
// origin, as unshared they would. False when memory ran out.
bool TRwstl::End_Vertices() {
  tag_DXF_DATA* c = chunk_;
  chunk_ = nullptr;
  if (!c || !share_) return true;
  const int all = 3 * c->faceCount;
  chunk_ = c;
  while (stored_ < all) Put_Vertex(0, 0, 0);
  chunk_ = nullptr;
  vertexBlock_ = nullptr;
  edgeBlock_ = nullptr;
  faceBlock_ = nullptr;
  // Without own facets and with every position in the table, the vertices
  // are at distinct positions and the weld needs no table of its own.
  const bool allDistinct = !repeats_ && positions_.Complete();
  positions_.Stop();
  c->vertexCount = distinct_;
  c->edgeCount = edgesMade_;
  // The links that chained the edges give way to each edge's index, the
  // mark the weld leaves.
  const auto E = Paged_At<tag_EDGES>{c->edges, c->edgeCount}.Now();
  uint64_t sum = 0;
  for (int i = 0; i < edgesMade_; ++i) {
    tag_EDGE* e = E(i);
    e->work = i;
    if (!edgesRepeat_) sum += Edge_Ends_Share(i, e->startVertex, e->endVertex);
  }
  const double tolerance[3] = {kWeldTolerance, kWeldTolerance, kWeldTolerance};
  bool noMemory = false, apart = false;
  if (Weld_Settles_By_Position(c->vertexs, c->vertexCount, tolerance, &noMemory, allDistinct, &apart)) {
    // Each edge was found before it was made again: no two join one pair.
    if (!edgesRepeat_) Weld_Remember_Distinct_Edges(c->edges, c->edgeCount, c->vertexCount, sum);
    if (!edgesRepeat_ && !repeats_ && !facesRepeat_) Weld_Remember_Distinct_Faces(c->faces, c->faceCount, faceSum_);
    // With the vertices apart as well, the weld would keep every element:
    // each vertex is a corner of a facet, and so on its edges. The vertices
    // get the weld's marks too.
    if (apart && !edgesRepeat_ && !repeats_ && !facesRepeat_ && !made_.empty() && made_.back().chunk == c) {
      const auto V = Paged_At<tag_FVECTORS>{c->vertexs, c->vertexCount}.Now();
      for (int i = 0; i < c->vertexCount; ++i) V(i)->work = i;
      made_.back().weldKeeps = true;
    }
    return true;
  }
  // The full sort's result depends on every repeat: the facets get their
  // own vertices back, as the file lists them.
  return Unshare_Vertices(c);
}

bool TRwstl::Unshare_Vertices(tag_DXF_DATA* c) {
  TVexaBase& v = *vexa_;
  const int n = c->faceCount;
  tag_FVECTORS* nv = v.Storage().Alloc_Vertex_Array(3 * n);
  if (!nv) return false;
  for (int i = 0; i < n; ++i) {
    tag_CONNECT* f = Get_Connect(c->faces, i);
    for (int k = 0; k < 3; ++k) *Get_Vertex(nv, 3 * i + 2 - k) = *Get_Vertex(c->vertexs, f->verts[k]);
  }
  c->edgeCount = 3 * n;
  Create_Facets_In_Order(c);
  v.Storage().Free_Vertex_Array(c->vertexs);
  c->vertexs = nv;
  c->vertexCount = c->vertexSize = 3 * n;
  return true;
}

bool TRwstl::Is_Ascii(uint64_t stream) {
  TVexaBase& v = *vexa_;
  v.Io().MyFileRewind(stream, &inBuf_);
  int64_t got = v.Io().MyFileRead(stream, v.lineBuffer, int64_t(sizeof v.lineBuffer), &inBuf_);
  if (got < 5 || my_strnicmp(v.lineBuffer, "solid", 5) != 0) return false;
  const char* b = v.lineBuffer;
  int64_t limit = got < 32748 ? got : 32748;
  for (int64_t i = 0; i < limit; ++i) {
    if (i + 12 > got || my_strnicmp(b + i, "facet normal", 12) != 0) continue;
    for (int64_t j = i + 13; j + 10 <= got && j < 32748; ++j)
      if (my_strnicmp(b + j, "outer loop", 10) == 0) return true;
    return false;
  }
  return false;
}

void TRwstl::Read_STL_File(const char* path) {
  TVexaBase& v = *vexa_;
  lineCount_ = 0;
  progressInterval_ = 49999;
  stopsAt_ = stopsWindow_ = -1;
  made_.clear();
  Read_Facts_Forget();
  TReadScope file(v, path, &inBuf_);
  if (!file.Enter(kKindStl)) return;
  const uint64_t stream = file.Handle();
  // Only an STL is read as one: binary when its first block's facet count
  // fits the file (trailing bytes allowed), ASCII when it begins "solid".
  // A binary header that begins "solid" is told apart by the size test and
  // by the facet lines an ASCII file has.
  const int64_t size = inBuf_.base ? inBuf_.size : v.inputFileSize;
  v.Io().MyFileRewind(stream, &inBuf_);
  uint8_t head[84] = {};
  const bool whole = v.Io().MyFileRead(stream, head, 84, &inBuf_) == 84;
  const uint64_t count = Get_LE32(head + 80);
  const bool fits = whole && 84 + kFacetBytes * count <= uint64_t(size);
  const bool solid = size >= 5 && my_strnicmp(reinterpret_cast<const char*>(head), "solid", 5) == 0;
  bool ascii = Is_Ascii(stream);
  if (ascii && fits && 84 + kFacetBytes * count == uint64_t(size)) ascii = false;
  if (!ascii && !fits && solid) ascii = true;  // a solid without facets: nothing, but no error
  // Binary facets are read once, in order, and ASCII text twice, line by
  // line, each through a window, so that the file's bytes and the model it
  // becomes are never held together.
  if (ascii && !file.Load_Window()) {
    ++v.errorCount;
    v.Display_OutOfMemory_Msg64("STL: text", uint64_t(TReadScope::kWindowBytes));
    return;
  }
  // Facets share vertices only when the after-read set-up welds them as
  // read, at the weld's own tolerance.
  tag_OBJECT_DATA* m = v.currentModel;
  share_ = m->dxfToDxfMode == 0 && !m->dxfExtrude && !v.skipWeldOnce && v.removeDuplicateVerticesOnMerge &&
           !(std::fabs(v.inputScale - 1.0) > 1e-06);
  v.Io().MyFileRewind(stream, &inBuf_);
  lineCount_ = 0;
  if (ascii) {
    Read_Ascii(stream);
  } else if (fits) {
    floatCorners_ = true;
    Read_Binary(stream);
  } else {
    Refuse_Read(v, path, "File is NOT a StereoLithography file", "Read STL File", MB_ICONINFORMATION);
  }
  share_ = false;
  floatCorners_ = false;
  if (v.errorCount == 0) m->readAsType = ascii ? kOutStlAscii : kOutStlBinary;
  Mesh_Progress(v, stream, &inBuf_);
  file.Close();
  if (v.errorCount == 0) v.Layers().Fix_Duplicate_Layer_Names();
  // Facets as read, shared or not, make plain triangles: each edge joins
  // two vertices of their own and is made for a facet, each facet has three
  // edges of its own, and nothing else is read.
  if (v.errorCount == 0)
    for (const Made& made : made_) {
      tag_DXF_DATA* c = made.chunk;
      if (c->vertexCount <= 0 || !c->edges || !c->faces) continue;
      if (made.weldKeeps)
        Read_Fact_Weld_Keeps(c);
      else
        Read_Fact_Plain_Triangles(c);
    }
  made_.clear();
}

void TRwstl::Read_Binary(uint64_t stream) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  // Without a memory copy the stream's own size bounds the facet counts.
  int64_t fileSize = inBuf_.base ? inBuf_.size : v.inputFileSize;
  std::vector<uint8_t> window;
  try {
    window.resize(kWindowFacets * kFacetBytes);
  } catch (const std::bad_alloc&) {
    ++v.errorCount;
    v.Display_OutOfMemory_Msg64("STL: facets", kWindowFacets * kFacetBytes);
    return;
  }
  // A facet's corners y up, a NaN or infinity read as 0; when shared, their
  // hashes too, and their table slots asked for.
  auto decode = [this](const uint8_t* facet, Corners* out) {
    for (int k = 0; k < 3; ++k) {
      const uint8_t* p = facet + 12 + 12 * k;
      float xyz[3] = {Get_LE_Float(p), Get_LE_Float(p + 4), Get_LE_Float(p + 8)};
      for (float& x : xyz)
        if (!std::isfinite(x)) x = 0.0f;
      double* q = out->p[k];
      q[0] = xyz[0], q[1] = -xyz[2], q[2] = xyz[1];
      if (!share_) continue;
      out->hash[k] = Float_Corner_Hash(xyz[0], -xyz[2], xyz[1]);
      positions_.Prefetch_Hash(out->hash[k]);
    }
  };
  constexpr uint64_t kAhead = 8;  // more than kFacetsAhead
  Corners ahead[kAhead];
  for (;;) {
    uint8_t header[80];
    if (v.Io().MyFileRead(stream, header, 80, &inBuf_) <= 0) return;
    HeaderName(header, v.defaultObjectName, m->dxfCommon.currentLayerName, int(sizeof m->dxfCommon.currentLayerName));
    Check_For_Illegal_Characters(m->dxfCommon.currentLayerName);
    uint8_t countBytes[4];
    if (v.Io().MyFileRead(stream, countBytes, 4, &inBuf_) < 4) return;
    uint64_t n = Get_LE32(countBytes);
    // A count larger than the bytes left describes facets that are not
    // there: such a block is no STL block, and reading ends before it.
    int64_t left = fileSize - v.Io().MyFileTell(stream, &inBuf_);
    uint64_t present = left > 0 ? uint64_t(left) / kFacetBytes : 0;
    if (n > present) return;
    tag_DXF_DATA* c = Create_DXF_Data(int(n));
    if (!c) return;
    m->runVertexCount = m->runEdgeCount = m->runFaceCount = 0;
    Begin_Vertices(c);
    // Every way out of the block ends its vertices.
    struct EndVertices {
      TRwstl* reader;
      ~EndVertices() { reader->End_Block_Vertices(); }
    } endVertices{this};
    for (uint64_t i = 0; i < n;) {
      const uint64_t want = std::min<uint64_t>(n - i, kWindowFacets);
      const int64_t got = v.Io().MyFileRead(stream, window.data(), int64_t(want) * kFacetBytes, &inBuf_);
      const uint64_t whole = got > 0 ? uint64_t(got) / kFacetBytes : 0;
      // Facets are decoded a few ahead of their use: a new position's
      // table slot is a miss at any size that matters, asked for when its
      // facet is decoded, it comes while the facets before it are put.
      for (uint64_t f = 0; f < std::min(whole, kFacetsAhead); ++f) decode(window.data() + f * kFacetBytes, &ahead[f]);
      for (uint64_t f = 0; f < whole; ++f) {
        if (f + kFacetsAhead < whole)
          decode(window.data() + (f + kFacetsAhead) * kFacetBytes, &ahead[(f + kFacetsAhead) % kAhead]);
        const Corners& corners = ahead[f % kAhead];
        if (share_)
          Put_Facet(corners);
        else
          for (int k = 0; k < 3; ++k) Put_Vertex(corners.p[k][0], corners.p[k][1], corners.p[k][2]);
        m->runVertexCount += 3;
        m->runEdgeCount += 3;
        m->runFaceCount += 1;
        Count_Line(stream);
      }
      // A read that ends inside a facet ends the reading.
      if (whole < want) return;
      i += whole;
    }
    if (v.errorCount) return;
  }
}

void TRwstl::Read_Ascii(uint64_t stream) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  // Lines are read only as far as the words looked at: the first one or two,
  // and a vertex's four.
  int solidsBuilt = 0;
  v.lastReadChar = 0;
  while (v.lastReadChar != -1) {
    int facetCount = 0;
    const int64_t start = v.Io().MyFileTell(stream, &inBuf_);
    tag_DXF_DATA* c = nullptr;
    for (int pass = 0; pass < 2; ++pass) {
      lineCount_ = 0;
      if (pass == 1) v.Io().MyFileSeek(stream, start, 0, &inBuf_);
      v.lastReadChar = 0;
      bool found = false;
      while (!found) {
        Read_STL_Line(stream);
        if (Stl_Starts_With(lineText_, lineEnd_, "solid")) found = true;
        else if (v.lastReadChar == -1) break;
      }
      if (!found) break;
      if (pass == 1) {
        char* name = m->dxfCommon.currentLayerName;
        const char* line = Line_Copy();
        const char* rest = std::strlen(line) > 6 ? line + 6 : "";
        char cut[80] = {};
        my_strncpy(cut, sizeof cut, rest, 79);
        my_strcpy(name, sizeof m->dxfCommon.currentLayerName, cut[0] ? cut : v.defaultObjectName);
        Check_For_Illegal_Characters(name);
        if (solidsBuilt > 0 && my_stricmp(name, v.defaultObjectName) == 0) {
          char numbered[80];
          my_sprintf(numbered, sizeof numbered, "%s_%03d", name, solidsBuilt);
          my_strcpy(name, sizeof m->dxfCommon.currentLayerName, numbered);
        }
        ++solidsBuilt;
        c = Create_DXF_Data(facetCount);
        if (!c) {
          v.lastReadChar = -1;
          return;
        }
        m->runVertexCount = m->runEdgeCount = m->runFaceCount = 0;
        Begin_Vertices(c);
      }
      Solid_Walk walk;
      walk.chunk = pass ? c : nullptr;
      waitingFirst_ = waitingCount_ = 0;
      Walk_Solid(stream, &walk);
      while (waitingCount_ > 0) Put_Waiting();
      if (pass == 0) {
        facetCount = walk.facets;
        if (facetCount == 0 || v.errorCount) break;
        continue;
      }
      End_Block_Vertices();
    }
  }
}

// ---- writing ---------------------------------------------------------------------------------

namespace {
// Element i as Get_Vertex and Get_Connect give it, without the call when
// the array is one block: the writer asks four times a facet.
template <class A>
typename A::Element* Element_At(A* a, int i, typename A::Element* (*get)(A*, int)) {
  if (!a || !a->block) return get(a, i);
  const int j = i < 0 ? 0 : i;
  return j < a->blockCount ? static_cast<typename A::Element*>(a->block) + j : nullptr;
}

// my_double_to_float without the call for zero and the values it leaves
// as they are: twelve a facet.
inline float Stl_Float(double x) {
  const double a = std::fabs(x);
  return (a >= 3e-37 && a <= 3e38) || x == 0 ? float(x) : my_double_to_float(x);
}

// A chunk's vertices as the writer scales them (Scale_For_Output), looked up
// as Get_Vertex would, without a call a corner.
struct Out_Vertices {
  Out_Vertices(TVexaBase& v, tag_FVECTORS* a)
      : array(a),
        block(a && a->block ? static_cast<tag_FVECTOR*>(a->block) : nullptr),
        count(block ? a->blockCount : 0),
        scale{v.outputScale[0], v.outputScale[1], v.outputScale[2]},
        centre{v.currentModel->drawingCentre[0], v.currentModel->drawingCentre[1], v.currentModel->drawingCentre[2]} {}
  const tag_FVECTOR* At(int i) const {
    if (!block) return Get_Vertex(array, i);
    const int j = i < 0 ? 0 : i;
    return j < count ? block + j : nullptr;
  }
  // Vertex i scaled, zero for none.
  void Scaled(int i, double* x, double* y, double* z) const {
    double p[3] = {0, 0, 0};
    if (const tag_FVECTOR* vx = At(i)) TIoPart::Scale_For_Output(scale, centre, vx->x, vx->y, vx->z, p);
    *x = p[0];
    *y = p[1];
    *z = p[2];
  }
  tag_FVECTORS* array;
  tag_FVECTOR* block;
  int count;
  double scale[3], centre[3];
};

bool Is_Facet(const tag_CONNECT* f) {
  return f && f->verts[0] != f->verts[1] && f->verts[1] != f->verts[2] && f->verts[0] != f->verts[2];
}

// A facet's corners scaled for output with y up, and its unit normal; false
// for no face or one with two corners at one vertex, which is not written.
[[gnu::always_inline]] inline bool Facet_Geometry(const Out_Vertices& V, const tag_CONNECT* f, double p[3][3],
                                                  double n[3]) {
  if (!Is_Facet(f)) return false;
  for (int k = 0; k < 3; ++k) {
    double x, y, z;
    V.Scaled(f->verts[k], &x, &y, &z);
    p[k][0] = x;
    p[k][1] = z;
    p[k][2] = -y;
  }
  double a[3], b[3];
  for (int j = 0; j < 3; ++j) {
    a[j] = p[2][j] - p[0][j];
    b[j] = p[1][j] - p[0][j];
  }
  n[0] = a[1] * b[2] - a[2] * b[1];
  n[1] = a[2] * b[0] - a[0] * b[2];
  n[2] = a[0] * b[1] - a[1] * b[0];
  double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  for (int j = 0; j < 3; ++j) {
    double& x = n[j];
    if (len > 0) x /= len;
    if (std::fabs(x) < 1e-15) x = 0;
  }
  return true;
}

// A binary facet record: the normal, the corners the other way round, no
// attributes.
void Binary_Facet(uint8_t* rec, const double p[3][3], const double n[3]) {
  for (int j = 0; j < 3; ++j) Put_LE_Float(rec + 4 * j, Stl_Float(n[j]));
  for (int k = 0; k < 3; ++k)
    for (int j = 0; j < 3; ++j) Put_LE_Float(rec + 12 + 12 * k + 4 * j, Stl_Float(p[2 - k][j]));
  rec[48] = rec[49] = 0;
}

// The binary writer's facets a block at a time: the corners of up to
// kBlockFacets facets gathered as Facet_Geometry scales them, then their
// normals and records made two facets at a time, with Facet_Geometry's and
// Binary_Facet's arithmetic in each lane.
constexpr int kBlockFacets = 16;
struct Facet_Block {
  int count = 0;
  // The vertices the corners may come from, [0, checked), are known to
  // keep their values as floats (Vertices_Keep_Floats); `beyond` tells a
  // corner from past them.
  int checked = 0;
  bool beyond = false;
  alignas(16) double p[3][3][kBlockFacets];  // corner, axis (y up), facet
};

// Facet f's corners into the block when it is written (two corners at one
// vertex are not).
[[gnu::always_inline]] inline void Gather_Facet(const Out_Vertices& V, const tag_CONNECT* f, Facet_Block* b) {
  if (!Is_Facet(f)) return;
  const unsigned checked = unsigned(b->checked);
  b->beyond = b->beyond || unsigned(f->verts[0]) >= checked || unsigned(f->verts[1]) >= checked ||
              unsigned(f->verts[2]) >= checked;
  const int s = b->count++;
  for (int k = 0; k < 3; ++k) {
    double x, y, z;
    V.Scaled(f->verts[k], &x, &y, &z);
    b->p[k][0][s] = x;
    b->p[k][1][s] = z;
    b->p[k][2][s] = -y;
  }
}

// Facet s of the block, one at a time.
void Block_Record(const Facet_Block& b, int s, uint8_t* rec) {
  double p[3][3], n[3], a[3], c[3];
  for (int k = 0; k < 3; ++k)
    for (int j = 0; j < 3; ++j) p[k][j] = b.p[k][j][s];
  for (int j = 0; j < 3; ++j) {
    a[j] = p[2][j] - p[0][j];
    c[j] = p[1][j] - p[0][j];
  }
  n[0] = a[1] * c[2] - a[2] * c[1];
  n[1] = a[2] * c[0] - a[0] * c[2];
  n[2] = a[0] * c[1] - a[1] * c[0];
  const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  for (double& x : n) {
    if (len > 0) x /= len;
    if (std::fabs(x) < 1e-15) x = 0;
  }
  Binary_Facet(rec, p, n);
}

// The block's records, one after another from `out`.
void Block_Records(Facet_Block* b, uint8_t* out) {
  const int n = b->count;
#if defined(__SSE2__)
  // An odd last facet pairs with zeros, whose record is not kept.
  if (n & 1)
    for (auto& corner : b->p)
      for (auto& axis : corner) axis[n] = 0;
  const __m128d zero = _mm_setzero_pd(), tiny = _mm_set1_pd(1e-15), sign = _mm_set1_pd(-0.0);
  const __m128d least = _mm_set1_pd(3e-37), most = _mm_set1_pd(3e38);
  // The normals first, in a walk short enough that the square roots and
  // divisions of several pairs are under way at once.
  alignas(16) double normal[3][kBlockFacets];
  for (int s = 0; s < n; s += 2) {
    __m128d a[3], c[3];
    for (int j = 0; j < 3; ++j) {
      const __m128d p0 = _mm_load_pd(&b->p[0][j][s]);
      a[j] = _mm_sub_pd(_mm_load_pd(&b->p[2][j][s]), p0);
      c[j] = _mm_sub_pd(_mm_load_pd(&b->p[1][j][s]), p0);
    }
    const __m128d m[3] = {_mm_sub_pd(_mm_mul_pd(a[1], c[2]), _mm_mul_pd(a[2], c[1])),
                          _mm_sub_pd(_mm_mul_pd(a[2], c[0]), _mm_mul_pd(a[0], c[2])),
                          _mm_sub_pd(_mm_mul_pd(a[0], c[1]), _mm_mul_pd(a[1], c[0]))};
    const __m128d len =
        _mm_sqrt_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(m[0], m[0]), _mm_mul_pd(m[1], m[1])), _mm_mul_pd(m[2], m[2])));
    const __m128d positive = _mm_cmpgt_pd(len, zero);
    for (int j = 0; j < 3; ++j) {
      const __m128d unit = _mm_or_pd(_mm_and_pd(positive, _mm_div_pd(m[j], len)), _mm_andnot_pd(positive, m[j]));
      _mm_store_pd(&normal[j][s], _mm_andnot_pd(_mm_cmplt_pd(_mm_andnot_pd(sign, unit), tiny), unit));
    }
  }
  // The record's twelve values: the normal, then corners 2, 1 and 0.
  const double* from[12];
  for (int j = 0; j < 3; ++j) from[j] = normal[j];
  for (int k = 0; k < 3; ++k)
    for (int j = 0; j < 3; ++j) from[3 + 3 * k + j] = b->p[2 - k][j];
  // Corners from vertices known to keep their values need no look.
  const int looked = b->beyond ? 12 : 3;
  __m128d off = _mm_setzero_pd();
  for (int s = 0; s < n; s += 2) {
    uint8_t* rec = out + size_t(s) * kFacetBytes;
    for (int r = 0; r < 12; ++r) {
      const __m128d x = _mm_load_pd(from[r] + s);
      // What Stl_Float keeps as it is; anything else sends the block through it.
      if (r < looked) {
        const __m128d mag = _mm_andnot_pd(sign, x);
        off = _mm_or_pd(off, _mm_andnot_pd(_mm_cmpeq_pd(x, zero), _mm_or_pd(_mm_cmplt_pd(mag, least), _mm_cmpnle_pd(mag, most))));
      }
      const __m128 f = _mm_cvtpd_ps(x);
      Put_LE_Float(rec + 4 * r, _mm_cvtss_f32(f));
      Put_LE_Float(rec + kFacetBytes + 4 * r, _mm_cvtss_f32(_mm_shuffle_ps(f, f, 1)));
    }
    rec[48] = rec[49] = rec[kFacetBytes + 48] = rec[kFacetBytes + 49] = 0;
  }
  const bool clamped = _mm_movemask_pd(off) != 0;
  if (!clamped) return;
#endif
  for (int s = 0; s < n; ++s) Block_Record(*b, s, out + size_t(s) * kFacetBytes);
}

// Whether every vertex of the chunk, scaled for output, is one whose values
// Stl_Float keeps as they are: then its corners need no look a facet each.
// Each vertex is a corner of several facets.
bool Vertices_Keep_Floats(const Out_Vertices& V, int count) {
  bool keep = true;
  for (int i = 0; i < count && keep; ++i) {
    double x[3];
    V.Scaled(i, &x[0], &x[1], &x[2]);
    for (double d : x) {
      const double a = std::fabs(d);
      keep = keep && ((a >= 3e-37 && a <= 3e38) || d == 0);
    }
  }
  return keep;
}
}  // namespace

bool TRwstl::Write_Text_Facet(uint64_t stream, tag_DXF_DATA* c, int i) {
  TVexaBase& v = *vexa_;
  double p[3][3], n[3];
  if (!Facet_Geometry(Out_Vertices(v, c->vertexs), Get_Connect(c->faces, i), p, n)) return true;
  const bool flat = Mesh_NoIndent(v) != 0;
  // The facet's seven lines are put together by copying and written at
  // once: formatting each line on its own cost more than the numbers.
  char text[2048];
  size_t used = 0;
  bool fits = true;
  auto put = [&](const char* s) {
    const size_t length = std::strlen(s);
    if (used + length >= sizeof text) fits = false;
    if (!fits) return;
    std::memcpy(text + used, s, length);
    used += length;
  };
  auto line = [&](const char* indent, const char* words, const char* x, const char* y, const char* z) {
    if (!flat) put(indent);
    put(words);
    for (const char* number : {x, y, z})
      if (number) put(" "), put(number);
    put(v.lineEnd);
  };
  v.Io().FormatOutFloat(numX_, 40, v.normOutFormatStr, n[0]);
  v.Io().FormatOutFloat(numY_, 40, v.normOutFormatStr, n[1]);
  v.Io().FormatOutFloat(numZ_, 40, v.normOutFormatStr, n[2]);
  line("  ", "facet normal", numX_, numY_, numZ_);
  line("    ", "outer loop", nullptr, nullptr, nullptr);
  for (int k = 2; k >= 0; --k) {
    v.Io().FormatOutFloat(numX_, 40, v.vertOutFormatStr, p[k][0]);
    v.Io().FormatOutFloat(numY_, 40, v.vertOutFormatStr, p[k][1]);
    v.Io().FormatOutFloat(numZ_, 40, v.vertOutFormatStr, p[k][2]);
    line("      ", "vertex", numX_, numY_, numZ_);
  }
  line("    ", "endloop", nullptr, nullptr, nullptr);
  line("  ", "endfacet", nullptr, nullptr, nullptr);
  if (!fits) {
    ++v.errorCount;
    return false;
  }
  Mesh_Write(v, stream, text, int64_t(used));
  return v.lastWriteResult >= 0 && v.errorCount == 0;
}


// Facets the layer's chunks give (unless `facets` is null), and whether one
// of its vertices lies at or below 0 (*nonPositive made non-zero).
void TRwstl::Count_Layer(tag_DXF_LAYER* layer, tag_DXF_DATA* first, uint64_t* facets, int* nonPositive) {
  TVexaBase& v = *vexa_;
  for (tag_DXF_DATA* d = first; d; d = d->next) {
    if (!Takes(layer, d)) continue;
    for (int i = 0; facets && i < d->faceCount; ++i) *facets += Is_Facet(Element_At(d->faces, i, &Get_Connect)) ? 1 : 0;
    // Only whether there is one is told: the look ends at the first.
    const Out_Vertices V(v, d->vertexs);
    for (int i = 0; i < d->vertexCount && *nonPositive == 0; ++i) {
      double x, y, z;
      V.Scaled(i, &x, &y, &z);
      if (x <= 0 || y <= 0 || z <= 0) ++*nonPositive;
    }
  }
}

// In one-object mode every layer's facets go into one solid.
bool TRwstl::Takes(tag_DXF_LAYER* layer, tag_DXF_DATA* c) const {
  return c->faces && c->layer && c->layer->display && (oneObject_ ? true : c->layer == layer);
}

// The layers whose facets are written, in layer-list order: one pass over
// all of them in one-object mode.
std::vector<tag_DXF_LAYER*> TRwstl::Written_Layers(tag_DXF_DATA* first) const {
  std::vector<tag_DXF_LAYER*> layers;
  tag_OBJECT_DATA* m = vexa_->currentModel;
  for (tag_DXF_LAYER* layer = m->firstLayer; layer; layer = oneObject_ ? nullptr : layer->next) {
    if (!oneObject_ && !layer->display) continue;
    for (tag_DXF_DATA* c = first; c; c = c->next)
      if (Takes(layer, c)) {
        layers.push_back(layer);
        break;
      }
  }
  return layers;
}

// A binary file is one header, one facet count and the facets: other
// programs read no second block. Layers written together take the names of
// one object; "one file per layer" keeps them apart.
void TRwstl::Write_Binary(uint64_t stream, tag_DXF_DATA* first, const char* path, int* solids, int* nonPositive) {
  TVexaBase& v = *vexa_;
  Mesh_OutMsg(v, "Writing StereoLithography File");
  const std::vector<tag_DXF_LAYER*> layers = Written_Layers(first);
  if (layers.empty()) return;
  // The facets are counted as they are written and the count put in the
  // header afterwards, where it is still in the run or the file can be
  // sought back in: no walk of the faces of its own. Otherwise, and when
  // the faces could give more than the count field's 32 bits hold, first.
  uint64_t most = 0;
  for (tag_DXF_LAYER* layer : layers)
    for (tag_DXF_DATA* c = first; c; c = c->next)
      if (Takes(layer, c)) most += uint64_t(std::max(c->faceCount, 0));
  const bool countAfter = most <= UINT32_MAX && v.Io().MyFileSeek(stream, 0, 1, nullptr) == 0;
  uint64_t facets = 0;
  for (tag_DXF_LAYER* layer : layers) Count_Layer(layer, first, countAfter ? nullptr : &facets, nonPositive);
  // The facet count field holds 32 bits.
  if (facets > UINT32_MAX) {
    ++v.errorCount;
    return;
  }
  char name[80] = {};
  if (oneObject_) {
    my_strncpy(name, sizeof name, oneObjectName_, 79);
  } else if (layers.size() == 1) {
    my_strncpy(name, sizeof name, layers[0]->outName, 79);
  } else {
    char merged[256] = {};
    Mesh_OneObject_Name(v, path, 1, 0, merged, sizeof merged);
    my_strncpy(name, sizeof name, merged, 79);
  }
  // The file takes its bytes a megabyte at a time, straight from the run
  // (the writer's scope leaves the shared buffer out): the system makes a
  // file's pages in large pieces then, at half its cost for small writes.
  // Without the room, runs of a few kilobytes.
  constexpr size_t kLargeRun = size_t(1) << 20, kSmallRun = 256 * kFacetBytes;
  // Room past the run's end for a block of records, and one record more
  // for the zeros an odd block's last pair writes.
  constexpr size_t kPast = (kBlockFacets + 1) * kFacetBytes;
  std::unique_ptr<uint8_t[]> large(new (std::nothrow) uint8_t[kLargeRun + kPast]);
  uint8_t small[kSmallRun + kPast];
  uint8_t* const run = large ? large.get() : small;
  const size_t runBytes = large ? kLargeRun : kSmallRun;
  std::memset(run, 0, 84);
  std::memcpy(run, name, std::strlen(name));
  Put_LE32(run + 80, uint32_t(facets));
  size_t used = 84;
  bool headWritten = false;
  int64_t written = 0;
  // A write that fails counts as the shared buffer's flush counts one.
  auto put = [&](const uint8_t* bytes, size_t n) {
    Mesh_Write(v, stream, reinterpret_cast<const char*>(bytes), int64_t(n));
    if (v.lastWriteResult < 0 && v.errorCount == 0) ++v.errorCount;
    written += int64_t(n);
    return !Write_Failed(v);
  };
  Facet_Block block;
  // The block's records onto the run, which goes out whenever it is full;
  // the records past its end begin the next.
  auto emit = [&] {
    Block_Records(&block, run + used);
    used += size_t(block.count) * kFacetBytes;
    if (countAfter) facets += uint64_t(block.count);
    block.count = 0;
    block.beyond = false;
    if (used < runBytes) return true;
    if (!headWritten && countAfter) Put_LE32(run + 80, uint32_t(facets));  // so far; set again at the end
    if (!put(run, runBytes)) return false;
    headWritten = true;
    used -= runBytes;
    std::memcpy(run, run + runBytes, used);
    return true;
  };
  for (tag_DXF_LAYER* layer : layers)
    for (tag_DXF_DATA* c = first; c; c = c->next) {
      if (!Takes(layer, c)) continue;
      const Out_Vertices V(v, c->vertexs);
      // A block holds the facets of one chunk, whose vertices were looked at.
      if (block.count && !emit()) return;
      block.checked = Vertices_Keep_Floats(V, c->vertexCount) ? c->vertexCount : 0;
      tag_CONNECTS* const faces = c->faces;
      tag_CONNECT* const faceBlock = faces && faces->block ? static_cast<tag_CONNECT*>(faces->block) : nullptr;
      const int inBlock = faceBlock ? std::min(c->faceCount, faces->blockCount) : 0;
      for (int i = 0; i < c->faceCount; ++i) {
        Gather_Facet(V, i < inBlock ? faceBlock + i : Element_At(faces, i, &Get_Connect), &block);
        if (block.count == kBlockFacets && !emit()) return;
      }
    }
  if (!emit()) return;
  if (countAfter && !headWritten) Put_LE32(run + 80, uint32_t(facets));
  if (used && !put(run, used)) return;
  // The file's own head gets the count, and the file ends where it did; an
  // output that keeps no place (a device) keeps no bytes either.
  if (countAfter && headWritten && v.Io().MyFileTell(stream, nullptr) == written) {
    uint8_t count[4];
    Put_LE32(count, uint32_t(facets));
    if (v.Io().MyFileSeek(stream, 80, 0, nullptr) != 80 || !put(count, 4) ||
        v.Io().MyFileSeek(stream, written - 4, 0, nullptr) != written - 4) {
      if (v.errorCount == 0) ++v.errorCount;
      return;
    }
  }
  *solids = 1;
}

void TRwstl::Write_Layers(uint64_t stream, tag_DXF_DATA* first, int* solids, int* nonPositive) {
  TVexaBase& v = *vexa_;
  Mesh_OutMsg(v, "Writing StereoLithography File");
  for (tag_DXF_LAYER* layer : Written_Layers(first)) {
    char name[80] = {};
    my_strncpy(name, sizeof name, oneObject_ ? oneObjectName_ : layer->outName, 79);
    uint64_t facets = 0;
    Count_Layer(layer, first, &facets, nonPositive);
    my_sprintf(v.lineBuffer, sizeof v.lineBuffer, "solid %s%s", name, v.lineEnd);
    Mesh_Write(v, stream, v.lineBuffer, std::strlen(v.lineBuffer));
    if (Write_Failed(v)) return;
    for (tag_DXF_DATA* c = first; c; c = c->next) {
      if (!Takes(layer, c)) continue;
      for (int i = 0; i < c->faceCount; ++i)
        if (!Write_Text_Facet(stream, c, i)) return;
    }
    my_sprintf(v.lineBuffer, sizeof v.lineBuffer, "endsolid%s", v.lineEnd);
    Mesh_Write(v, stream, v.lineBuffer, std::strlen(v.lineBuffer));
    ++*solids;
  }
}

void TRwstl::Write_STL_File(const char* path, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!Mesh_Begin_Write(v, path, first)) return;
  oneObject_ = 0;
  oneObjectName_[0] = 0;
  TExportScope out(v);
  out.Release(v.Model(), &TModelPart::Free_shrinkDXF);
  v.Storage().Get_Layer_Totals(first);
  v.Model().Free_shrinkDXF();
  // One solid for all layers: the merged object keeps each face's layer number.
  if (Mesh_OneObject(v) && !m->demActive) {
    int index = 0;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
      l->outputIndex = l->display && l->meshVertexTotal > 0 ? index++ : -1;
    v.Meshops().MakeMultiMaterialObject(first);
    if (m->shrinkDXF) {
      out.Set(Mesh_SaveLines(v), 0);
      out.Set(Mesh_SavePointCloud(v), 0);
      Mesh_OneObject_Name(v, path, 1, 0, oneObjectName_, sizeof oneObjectName_);
      oneObject_ = 1;
      first = m->shrinkDXF;
      v.Storage().Get_Layer_Totals(first);
    }
  }
  bool any = false;
  for (tag_DXF_DATA* c = first; c && !any; c = c->next) any = c->faces && c->layer && c->layer->display;
  if (!any && !m->demActive) return;
  const int binary = v.outputType != kOutStlAscii;
  // The binary writer makes runs of its own, larger than the shared buffer.
  if (!out.Open(path, binary && !m->demActive ? TExportScope::kDirect : TExportScope::kBuffered)) {
    ++v.errorCount;  // the open has said why
    return;
  }
  const uint64_t stream = out.Handle();
  v.Io().Set_vertOutFormatStr();
  v.Io().Set_normOutFormatStr();
  v.Layers().Set_All_OutName_Layer({.maxLength = 79, .caseMode = kOutNameLower});
  int solids = 0, nonPositive = 0;
  if (m->demActive)
    Write_Grid(stream, first, binary, &solids);
  else if (binary)
    Write_Binary(stream, first, path, &solids, &nonPositive);
  else
    Write_Layers(stream, first, &solids, &nonPositive);
  if (v.lastWriteResult >= 0 && v.errorCount == 0) my_strcpy(Mesh_SavedFileName(v), 260, path);
  out.Close();
  Mesh_OutMsg(v, ".");
  if (nonPositive && Mesh_StlCoordinateWarning(v))
    Mesh_Warning(v,
                 "At least one coordinate is <= 0.0\nThis may cause problems when the object is made in the "
                 "StereoLithography Apparatus or Printer.",
                 "Write STL File", &Mesh_StlCoordinateWarning(v));
  if (solids > 1 && Mesh_StlObjectsWarning(v))
    Mesh_Warning(v,
                 "More than one object (layer) was written to the file.\nSome programs may NOT be able to read "
                 "this file.",
                 "Write STL File", &Mesh_StlObjectsWarning(v));
}
