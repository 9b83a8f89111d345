// ASCII STL: each solid's lines walked twice, to count its facets and then
// to read them, mostly where they stand in the read window, the words told
// by their letters and a vertex line met lately taken as it was read.
#include "formats/mesh/rwstl.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "app/vexabase.h"
#include "formats/kit/find_either.h"
#include "formats/mesh/stl_internal.h"
#include "geometry/position_hash.h"
#include "io/io_part.h"
#include "model/mystring.h"
#include "model/names.h"

namespace {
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

}  // namespace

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
        const char* line = Line_Copy();
        const char* rest = std::strlen(line) > 6 ? line + 6 : "";
        solidName_ = rest[0] ? rest : v.defaultObjectName;
        if (solidsBuilt > 0 && my_stricmp(solidName_.c_str(), v.defaultObjectName) == 0) {
          char numbered[96];
          my_sprintf(numbered, sizeof numbered, "%s_%03d", v.defaultObjectName, solidsBuilt);
          solidName_ = numbered;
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
