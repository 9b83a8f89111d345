#include "formats/mesh/rwstl.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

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
constexpr int Stl_Shared_New = -1;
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
    if (walk->chunk && walk->taken == 3) {
      tag_OBJECT_DATA* m = vexa_->currentModel;
      m->runVertexCount += 3;
      m->runEdgeCount += 3;
      m->runFaceCount += 1;
    }
    walk->state = 1;
  } else if (walk->chunk && walk->taken < 3 && Stl_First_Word_Is(lineText_, wordEnd_, "vertex")) {
    ++walk->taken;
    double xyz[3];
    if (Stl_Vertex_Numbers(wordEnd_, lineEnd_, xyz)) {
      const double x = xyz[0], y = xyz[1], z = xyz[2];
      if (!share_) {
        Put_Vertex(x, -z, y, 0);
        return false;
      }
      // The corner is looked up two facets on: its table slot is asked for
      // now, and it waits in order with the corners read since.
      const uint32_t hash = Position_Hash(x, -z, y);
      positions_.Prefetch_Hash(hash);
      if (waitingCount_ == kWaiting) Put_Waiting();
      waiting_[(waitingFirst_ + waitingCount_++) % kWaiting] = {x, -z, y, hash};
    }
  }
  return false;
}

// The corner that has waited longest, put into the chunk.
void TRwstl::Put_Waiting() {
  const Waiting& w = waiting_[waitingFirst_];
  waitingFirst_ = (waitingFirst_ + 1) % kWaiting;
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
      auto settle = [&] {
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
        const int64_t k = Line_Stop(p, position, run, left);
        if (k < 0 || k >= run) break;
        lastByte = uint8_t(p[k]);
        paired = lastByte == 13;
        count = k;
        Take_Line(p, p + k, windowEnd);
        p += k + 1;
        position += k + 1;
        if (++lineCount_ > progressInterval_) {
          settle();
          lineCount_ = 0;
          Mesh_Progress(v, stream, &inBuf_);
          progress = true;
        }
        if (Solid_Step(walk)) {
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
  // NaN matches no position.
  for (Recent& r : recent_) r = {NAN, NAN, NAN, -1, 0};
  recentNext_ = 0;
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

// A shared read's next facet; its vertices' pages are made here.
void TRwstl::Put_Facet(const Corners& corners) {
  tag_DXF_DATA* c = chunk_;
  if (!c || stored_ >= 3 * c->faceCount) return;
  // A facet makes at most three new vertices.
  vertexPages_.Reach(uint64_t(distinct_ + 3) * sizeof(tag_FVECTOR));
  stored_ += 3;
  const int face = stored_ / 3 - 1;
  const auto& q = corners.p;
  auto same = [](const double* a, const double* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; };
  // A facet with two corners at one place keeps its own vertices, so that
  // its edges join two vertices until the weld, as they would unshared.
  const bool own = same(q[0], q[1]) || same(q[1], q[2]) || same(q[0], q[2]);
  repeats_ = repeats_ || own;
  int s[3];
  for (int k = 0; k < 3; ++k) {
    s[k] = own ? Stl_Shared_New : Shared_Vertex(q[k], corners.hash[k]);
    if (s[k] == Stl_Shared_New) {
      s[k] = distinct_++;
      tag_FVECTOR* vx = vertexBlock_ ? vertexBlock_ + s[k] : Get_Vertex(c->vertexs, s[k]);
      vx->x = q[k][0];
      vx->y = q[k][1];
      vx->z = q[k][2];
    }
  }
  const int made = edgesMade_;
  const int e0 = Shared_Edge(s[2], s[1]), e1 = Shared_Edge(s[1], s[0]), e2 = Shared_Edge(s[0], s[2]);
  // A facet repeats an earlier one's corners in their turn only if it
  // found all three of its edges made before: one that makes an edge is no
  // repeat. A mesh's closing facets find all three too, and so are counted
  // as possible repeats.
  facesRepeat_ = facesRepeat_ || edgesMade_ == made;
  const int32_t verts[3] = {s[2], s[1], s[0]};
  faceSum_ += Face_Corners_Share(face, verts, 0);
  facePages_.Reach(uint64_t(face + 1) * sizeof(tag_CONNECT));
  if (!faceBlock_) {
    Mesh_Face(c, face, e0, e1, e2, s[2], s[1], s[0]);
    return;
  }
  tag_CONNECT* f = faceBlock_ + face;
  f->edges[0] = e0;
  f->edges[1] = e1;
  f->edges[2] = e2;
  f->verts[0] = s[2];
  f->verts[1] = s[1];
  f->verts[2] = s[0];
}

// The edge joining vertices a and b either way round, made when there is
// none yet; the weld clears the work marks that chain them.
int TRwstl::Shared_Edge(int a, int b) {
  tag_DXF_DATA* c = chunk_;
  auto make = [&] {
    const int made = edgesMade_++;
    edgePages_.Reach(uint64_t(made + 1) * sizeof(tag_EDGE));
    return made;
  };
  // Vertices and edges made so far all lie inside the blocks.
  if (vertexBlock_ && edgeBlock_) {
    tag_FVECTOR* const vertices = vertexBlock_;
    tag_EDGE* const edges = edgeBlock_;
    return Mesh_Shared_Edge([vertices](int i) { return vertices + i; }, [edges](int i) { return edges + i; }, a, b,
                            &edgesRepeat_, make);
  }
  const auto V = Paged_At<tag_FVECTORS>{c->vertexs, c->vertexCount}.Now();
  const auto E = Paged_At<tag_EDGES>{c->edges, c->edgeCount}.Now();
  return Mesh_Shared_Edge(V, E, a, b, &edgesRepeat_, make);
}

// The vertex at p's position, made when there is none yet.
int TRwstl::Shared_Vertex(const double p[3], uint32_t hash) {
  // Only vertices the table holds are remembered, so a position found here
  // is the one the table would give. Positions alike hash alike: the hash
  // tells most others apart in one test.
  for (const Recent& r : recent_)
    if (r.hash == hash && r.x == p[0] && r.y == p[1] && r.z == p[2]) return r.index;
  tag_FVECTORS* const vertices = chunk_->vertexs;
  tag_FVECTOR* const block = vertexBlock_;
  const bool kept = positions_.Complete();
  int index = positions_.Find_Or_Add_Hashed(hash, p[0], p[1], p[2], distinct_, [&](int index) {
    return block ? block + index : Get_Vertex(vertices, index);
  });
  if (index < 0) {
    index = distinct_++;
    tag_FVECTOR* vx = block ? block + index : Get_Vertex(vertices, index);
    vx->x = p[0];
    vx->y = p[1];
    vx->z = p[2];
    if (!kept) return index;
  }
  recent_[recentNext_] = {p[0], p[1], p[2], index, hash};
  recentNext_ = recentNext_ + 1 < kRecent ? recentNext_ + 1 : 0;
  return index;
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
  const auto E = Paged_At<tag_EDGES>{c->edges, c->edgeCount}.Now();
  uint64_t sum = 0;
  for (int i = 0; i < edgesMade_; ++i) {
    tag_EDGE* e = E(i);
    e->work = 0;
    if (!edgesRepeat_) sum += Edge_Ends_Share(i, e->startVertex, e->endVertex);
  }
  const double tolerance[3] = {kWeldTolerance, kWeldTolerance, kWeldTolerance};
  bool noMemory = false;
  if (Weld_Settles_By_Position(c->vertexs, c->vertexCount, tolerance, &noMemory, allDistinct)) {
    // Each edge was found before it was made again: no two join one pair.
    if (!edgesRepeat_) Weld_Remember_Distinct_Edges(c->edges, c->edgeCount, c->vertexCount, sum);
    if (!edgesRepeat_ && !repeats_ && !facesRepeat_) Weld_Remember_Distinct_Faces(c->faces, c->faceCount, faceSum_);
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
  Mesh_Progress(v, stream, &inBuf_);
  file.Close();
  if (v.errorCount == 0) v.Layers().Fix_Duplicate_Layer_Names();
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

// A binary facet record: the normal, the corners the other way round, no attributes.
[[gnu::always_inline]] inline void Binary_Facet(uint8_t* rec, const double p[3][3], const double n[3]) {
  for (int j = 0; j < 3; ++j) Put_LE_Float(rec + 4 * j, Stl_Float(n[j]));
  for (int k = 0; k < 3; ++k)
    for (int j = 0; j < 3; ++j) Put_LE_Float(rec + 12 + 12 * k + 4 * j, Stl_Float(p[2 - k][j]));
  rec[48] = rec[49] = 0;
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


// Facets the layer's chunks give, and its vertices that lie at or below 0.
void TRwstl::Count_Layer(tag_DXF_LAYER* layer, tag_DXF_DATA* first, uint64_t* facets, int* nonPositive) {
  TVexaBase& v = *vexa_;
  for (tag_DXF_DATA* d = first; d; d = d->next) {
    if (!Takes(layer, d)) continue;
    for (int i = 0; i < d->faceCount; ++i) *facets += Is_Facet(Element_At(d->faces, i, &Get_Connect)) ? 1 : 0;
    const Out_Vertices V(v, d->vertexs);
    for (int i = 0; i < d->vertexCount; ++i) {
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
  uint64_t facets = 0;
  for (tag_DXF_LAYER* layer : layers) Count_Layer(layer, first, &facets, nonPositive);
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
  uint8_t head[84] = {};
  std::memcpy(head, name, std::strlen(name));
  Put_LE32(head + 80, uint32_t(facets));
  Mesh_Write(v, stream, reinterpret_cast<const char*>(head), 84);
  if (Write_Failed(v)) return;
  // Facets go out a run at a time, not a write each.
  constexpr int kRunFacets = 256;
  uint8_t run[kRunFacets * kFacetBytes];
  int inRun = 0;
  auto flush = [&] {
    if (inRun) Mesh_Write(v, stream, reinterpret_cast<const char*>(run), int64_t(inRun) * kFacetBytes);
    inRun = 0;
    return v.lastWriteResult >= 0 && v.errorCount == 0;
  };
  for (tag_DXF_LAYER* layer : layers)
    for (tag_DXF_DATA* c = first; c; c = c->next) {
      if (!Takes(layer, c)) continue;
      const Out_Vertices V(v, c->vertexs);
      for (int i = 0; i < c->faceCount; ++i) {
        double p[3][3], n[3];
        if (!Facet_Geometry(V, Element_At(c->faces, i, &Get_Connect), p, n)) continue;
        Binary_Facet(run + inRun * kFacetBytes, p, n);
        if (++inRun == kRunFacets && !flush()) return;
      }
    }
  if (!flush()) return;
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
  if (!out.Open(path)) {
    ++v.errorCount;  // the open has said why
    return;
  }
  const uint64_t stream = out.Handle();
  v.Io().Set_vertOutFormatStr();
  v.Io().Set_normOutFormatStr();
  v.Layers().Set_All_OutName_Layer({.maxLength = 79, .caseMode = kOutNameLower});
  int solids = 0, nonPositive = 0;
  const int binary = v.outputType != kOutStlAscii;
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
