// The OBJ text read line by line: each line looked at where it lies in the
// read window, the usual "v" and "f" lines read there at once, any other
// copied and read token by token over its '\' continuations; faces kept
// as runs of corner numbers in their material's lists, points in blocks.
#include "formats/mesh/rwwft.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <new>

#include "app/vexabase.h"
#include "formats/kit/mesh_common.h"
#include "io/io_part.h"
#include "model/lists.h"
#include "model/mystring.h"

namespace {

int64_t EdgeEstimate(int n) { return Wft_Edge_Estimate(n); }

// The first n numbers after the keyword of a line without '\\', each as
// my_atof_d reads its token, into out, and how many the line gave; -1 for
// a line that holds one, which goes token by token over its continuation.
// A token that is a plain decimal is read in the one pass that finds its
// end.
int Plain_Numbers(char* line, double* out, int n) {
  if (std::strchr(line, '\\')) return -1;
  char* p = line;
  while (*p == ' ') ++p;
  while (*p && *p != ' ') ++p;  // the keyword
  for (int k = 0; k < n; ++k) {
    while (*p == ' ') ++p;
    if (!*p) return k;
    char* const t = p;
    const char c = *t;
    const char* q = t;
    double v = 0.0;
    if (((c >= '0' && c <= '9') || c == '-' || c == '.') &&
        my_detail::Short_Decimal(q, [](const char*) { return true; }, &v) && (*q == ' ' || *q == 0)) {
      out[k] = v;
      p += q - t;
      continue;
    }
    while (*p && *p != ' ') ++p;
    const bool more = *p != 0;
    *p = 0;
    out[k] = my_atof_d(t);
    if (more) ++p;
  }
  return n;
}

// The digits at p as the digit-by-digit sum reads them (wrapping in 32
// bits), p left after them: up to eight in one step where the room before
// `end` holds the read.
inline uint32_t Read_Digits(const char*& p, const char* end) {
  uint32_t n = 0;
  if constexpr (std::endian::native == std::endian::little)
    if (end - p >= 8) {
      uint64_t w;
      std::memcpy(&w, p, 8);
      const uint64_t other = ((w + 0x4646464646464646) | (w - 0x3030303030303030)) & 0x8080808080808080;
      const int k = other ? __builtin_ctzll(other) >> 3 : 8;
      if (k == 0) return 0;
      // The digits moved up to the last of eight places, the bytes from
      // the first other one (and what it borrowed) shifted out.
      w = (w - 0x3030303030303030) << (8 * (8 - k));
      w = w * 10 + (w >> 8);
      constexpr uint64_t kMask = 0x000000FF000000FF, kHigh = 100 + (uint64_t(1000000) << 32),
                         kLow = 1 + (uint64_t(10000) << 32);
      n = uint32_t((((w & kMask) * kHigh) + (((w >> 16) & kMask) * kLow)) >> 32);
      p += k;
      if (k < 8) return n;
    }
  while (unsigned(*p - '0') < 10) n = n * 10 + unsigned(*p++ - '0');
  return n;
}
}  // namespace

void TRwwft::View_WFT_Line(uint64_t stream, tag_INMEM_BUFFER* buffer, const char** from, const char** to) {
  TVexaBase& v = *vexa_;
  const char* e = nullptr;
  const char* p = v.Io().Read_Ascii_Line_View(stream, v.lineBuffer, int(sizeof v.lineBuffer), buffer, &e);
  if (!p) p = e = "";
  *from = p;
  *to = e;
}

void TRwwft::Copy_WFT_Line(const char* p, const char* e) {
  // The line is copied once, from the read window where it lies whole
  // there; a zero byte ends it.
  while (p < e && (*p == ' ' || *p == '\t')) ++p;
  const char* zero = static_cast<const char*>(std::memchr(p, 0, size_t(e - p)));
  const size_t n = std::min<size_t>(size_t((zero ? zero : e) - p), sizeof lineText_ - 1);
  std::memmove(lineText_, p, n);
  lineText_[n] = 0;
  for (char* q = static_cast<char*>(std::memchr(lineText_, '\t', n)); q; q = std::strchr(q + 1, '\t')) *q = ' ';
}

void TRwwft::Count_WFT_Line(uint64_t stream, tag_INMEM_BUFFER* buffer) {
  if (countingOff_) return;
  ++lineCount_;
  if (++progressCount_ > 999) {
    progressCount_ = 0;
    Mesh_Progress(*vexa_, stream, buffer);
  }
}

void TRwwft::Read_WFT_Line(uint64_t stream, tag_INMEM_BUFFER* buffer) {
  const char *p, *e;
  View_WFT_Line(stream, buffer, &p, &e);
  Copy_WFT_Line(p, e);
  Count_WFT_Line(stream, buffer);
}

bool TRwwft::Next_WFT_Line(uint64_t stream, tag_INMEM_BUFFER* buffer, const char** from, const char** to) {
  View_WFT_Line(stream, buffer, from, to);
  // A line on which the progress is shown is copied first, as any line
  // read through Read_WFT_Line is.
  if (countingOff_ || progressCount_ >= 999) {
    Copy_WFT_Line(*from, *to);
    Count_WFT_Line(stream, buffer);
    return false;
  }
  ++lineCount_;
  ++progressCount_;
  return true;
}

template <class F>
void TRwwft::For_Each_Token(uint64_t stream, F f) {
  TVexaBase& v = *vexa_;
  bool skipKeyword = true;
  for (;;) {
    bool continued = false;
    char* p = lineText_;
    // Most lines hold no '\': then no token needs looking at for one.
    const char* anySlash = std::strchr(p, '\\');
    while (*p) {
      while (*p == ' ') ++p;
      if (!*p) break;
      char* s = p;
      while (*p && *p != ' ') ++p;
      if (skipKeyword) {
        skipKeyword = false;
        continue;
      }
      char* slash = nullptr;
      if (anySlash && anySlash < p)
        for (char* q = s; q < p; ++q)
          if (*q == '\\') slash = q;
      if (slash) {
        // The token ends at its last '\'; the rest of the line is ignored and
        // the next line goes on.
        *slash = 0;
        if (slash > s) f(s, size_t(slash - s));
        continued = true;
        break;
      }
      bool more = *p != 0;
      *p = 0;
      f(s, size_t(p - s));
      if (more) ++p;
    }
    if (!continued || v.lastReadChar == -1 || v.errorCount) return;
    Read_WFT_Line(stream, &inBuf_);
  }
}

namespace {
// A corner number as atoll reads [s, e) (blanks, a sign, digits; the value
// saturates): n > 0 counts from 1, n < 0 back from the elements read so far,
// 0 gives `zero`.
inline int Corner_Number(const char* s, const char* e, int count, int zero = 0) {
  // Plain digits, the usual form, in one pass.
  if (e - s <= 9) {
    int n = 0;
    const char* q = s;
    while (q < e && unsigned(*q - '0') < 10) n = n * 10 + (*q++ - '0');
    if (q == e) return n > 0 ? n - 1 : zero;
  }
  while (s < e && (*s == ' ' || (*s >= '\t' && *s <= '\r'))) ++s;
  bool negative = false;
  if (s < e && (*s == '+' || *s == '-')) negative = *s++ == '-';
  constexpr unsigned long long kLimit = 9223372036854775808ull;  // 2^63
  unsigned long long magnitude = 0;
  for (; s < e && *s >= '0' && *s <= '9'; ++s)
    magnitude = magnitude > kLimit ? magnitude : magnitude * 10 + unsigned(*s - '0');
  long long n = negative ? (magnitude >= kLimit ? LLONG_MIN : -(long long)magnitude)
                         : (magnitude >= kLimit ? LLONG_MAX : (long long)magnitude);
  if (n > 0) return int(std::min<long long>(n - 1, INT_MAX));
  if (n < 0) return int(std::max<long long>(count + n, INT_MIN));
  return zero;
}
}  // namespace

void TRwwft::Parse_Face(uint64_t stream) {
  TVexaBase& v = *vexa_;
  cornerBuffer_.clear();
  bool hasTexels = false, failed = false;
  // One corner from its token [t, end), with its first and last '/' (or none).
  auto keep = [&](tag_WFT_CORNER c) {
    if (!texelCount_) c.texel = 0;
    if (!normalCount_) c.normal = 0;
    try {
      cornerBuffer_.push_back(c);
    } catch (const std::bad_alloc&) {
      failed = true;
    }
  };
  auto corner = [&](const char* t, const char* end, const char* a, const char* b) {
    tag_WFT_CORNER c = {0, 0, kWftNoNormal};
    c.vertex = Corner_Number(t, a ? a : end, vertexCount_, kWftNoVertex);
    if (a) {
      const char* texEnd = b > a ? b : end;
      if (texEnd > a + 1) hasTexels = true;
      c.texel = Corner_Number(a + 1, texEnd, texelCount_);
      if (b > a) c.normal = Corner_Number(b + 1, end, normalCount_, kWftNoNormal);
    }
    keep(c);
  };
  // A line without '\\' (nearly all) is read in one pass that finds each
  // token's ends and slashes together, and the numbers of a token of plain
  // digits and at most two slashes; others go token by token over their
  // continuation lines.
  bool plain = true;
  {
    const char* p = lineText_;
    const char* const lineEnd = lineText_ + sizeof lineText_;
    while (*p == ' ') ++p;
    while (*p && *p != ' ') ++p;  // the keyword
    while (plain && !failed) {
      while (*p == ' ') ++p;
      if (!*p) break;
      const char* t = p;
      const char* a = nullptr;
      const char* b = nullptr;
      uint32_t number[3] = {0, 0, 0};
      int digits[3] = {0, 0, 0}, part = 0;
      bool digitsOnly = true;
      for (;;) {
        const char* from = p;
        const uint32_t n = Read_Digits(p, lineEnd);
        number[part] = n;
        digits[part] = int(std::min<ptrdiff_t>(p - from, 10));
        if (*p == '/') {
          if (!a) a = p;
          b = p++;
          digitsOnly = digitsOnly && part < 2;
          part = part < 2 ? part + 1 : 2;
          continue;
        }
        if (!*p || *p == ' ') break;
        // Any other character: the rest of the token is only searched.
        digitsOnly = false;
        for (char ch; (ch = *p) != 0 && ch != ' '; ++p)
          if (ch == '/') {
            if (!a) a = p;
            b = p;
          } else if (ch == '\\') {
            plain = false;
            break;
          }
        break;
      }
      if (!plain) break;
      if (digitsOnly && digits[0] <= 9 && digits[1] <= 9 && digits[2] <= 9) {
        // As Corner_Number reads them.
        auto from1 = [](uint32_t n, int zero) { return n > 0 ? int(n) - 1 : zero; };
        hasTexels = hasTexels || digits[1] > 0;
        keep({from1(number[0], kWftNoVertex), from1(number[1], 0), from1(number[2], kWftNoNormal)});
      } else {
        corner(t, p, a, b);
      }
    }
  }
  if (!plain) {
    cornerBuffer_.clear();
    hasTexels = false;
    For_Each_Token(stream, [&](const char* t, size_t n) {
      if (failed) return;
      const char* end = t + n;
      const char* a = static_cast<const char*>(std::memchr(t, '/', n));
      const char* b = a;
      for (const char* q = end; a && q-- > a;)
        if (*q == '/') {
          b = q;
          break;
        }
      corner(t, end, a, b);
    });
  }
  const int n = int(cornerBuffer_.size());
  if (failed) {
    v.errorCount = 1;
    v.Display_OutOfMemory_Msg64("OBJ: indexArray", uint64_t(n + 1) * sizeof(tag_WFT_CORNER));
    return;
  }
  Keep_Face(cornerBuffer_.data(), n, hasTexels);
}

void TRwwft::Keep_Face(const tag_WFT_CORNER* cs, int n, bool hasTexels) {
  // Triangles, most faces, with their corner count known.
  if (n == 3)
    Keep_Face_Of(cs, 3, hasTexels);
  else
    Keep_Face_Of(cs, n, hasTexels);
}

inline void TRwwft::Keep_Face_Of(const tag_WFT_CORNER* cs, int n, bool hasTexels) {
  TVexaBase& v = *vexa_;
  if (n == 0 || currentMaterial_ < 0) return;
  const bool line = n == 2 || (n == 4 && cs[0].vertex == cs[1].vertex && cs[2].vertex == cs[3].vertex &&
                                cs[0].vertex != cs[2].vertex);
  tag_WFT_MATERIAL_ID* m = materials_[size_t(currentMaterial_)].get();
  tag_WFT_FACE_LIST& list = line ? m->lineFaces : m->polygonFaces;
  bool vertexOnly = true, sameThree = true;
  int lowest = lowestNamed_, highest = highestNamed_;
  for (int k = 0; k < n; ++k) {
    normalMissing_ = normalMissing_ || cs[k].normal < 0;
    vertexOnly = vertexOnly && (cs[k].texel | cs[k].normal) == 0;
    sameThree = sameThree && cs[k].texel == cs[k].vertex && cs[k].normal == cs[k].vertex;
    lowest = std::min(lowest, cs[k].vertex);
    highest = std::max(highest, cs[k].vertex);
  }
  lowestNamed_ = lowest, highestNamed_ = highest;
  const uint8_t numbers = vertexOnly ? kWftVertexOnly : sameThree ? kWftSameThree : kWftThree;
  tag_WFT_FACE face = {};
  face.cornerCount = n;
  face.group = groupIndex_;
  face.hasTexels = hasTexels;
  face.line = line;
  face.numbers = numbers;
  bool recordFailed;
  int32_t* corners = Wft_Add_Face(list, face, size_t(n) * (numbers == kWftThree ? 3 : 1), &recordFailed);
  if (!corners) {
    if (recordFailed) {
      ++v.errorCount;
      v.Display_OutOfMemory_Msg("OBJ: wftFace", 96);
    } else {
      v.errorCount = 1;
      v.Display_OutOfMemory_Msg64("OBJ: indexArray", uint64_t(n) * sizeof(tag_WFT_CORNER));
    }
    return;
  }
  if (numbers == kWftThree)
    for (int k = 0; k < n; ++k) corners[3 * k] = cs[k].vertex, corners[3 * k + 1] = cs[k].texel, corners[3 * k + 2] = cs[k].normal;
  else
    for (int k = 0; k < n; ++k) corners[k] = cs[k].vertex;
  ++faceCount_;
  if (n >= 2) {
    largestCorners_ = std::max(largestCorners_, n);
    largestEdges_ = std::max(largestEdges_, EdgeEstimate(n));
    cornerTriangles_ += n - 2;
    if (line) {
      m->lineEdgeBudget += EdgeEstimate(n);
    } else {
      m->polygonEdgeBudget += EdgeEstimate(n);
      m->triangleBudget += n - 2;
      m->largerPolygons += n > 3;
    }
  }
}

// A line of the usual forms, read where it lies: a "v" line of up to three
// plain decimals, an "f" line of plain corner numbers. What it keeps is what
// the line copied and read token by token keeps; false, with nothing done,
// for any other line, which that path reads. The line's end, and a zero byte
// that cuts it short, end the tokens: *e is a line end or a zero. The bytes
// up to `limit` may be read, past the line's end too.
bool TRwwft::Quick_Line(const char* p, const char* e, const char* limit) {
  while (p < e && (*p == ' ' || *p == '\t')) ++p;
  // p[1] lies at the line's end at the farthest.
  if (p >= e || e - p >= ptrdiff_t(sizeof lineText_) - 1 || p[1] == 0) return false;
  if (p[0] == 'f' && p[1] == ' ') return Quick_Face(p + 2, e, limit);
  if (p[0] != 'v') return false;
  double c[3] = {0, 0, 0};
  if (p[1] == ' ') {
    if (!Quick_Numbers(p + 2, e, limit, c, 3)) return false;
    Keep_Point(c);
    return true;
  }
  if ((p[1] != 't' && p[1] != 'n') || p[2] != ' ' || !Quick_Numbers(p + 3, e, limit, c, p[1] == 't' ? 2 : 3))
    return false;
  // Texture places and normals are floats.
  if (p[1] == 't') {
    ++texelCount_;
    uvs_->Add(my_double_to_float(c[0]), my_double_to_float(c[1]));
  } else {
    ++normalCount_;
    normals_->Add(my_double_to_float(c[0]), my_double_to_float(c[1]), my_double_to_float(c[2]));
  }
  return true;
}

namespace {
// The digits at p, p left after them, and how many there were: up to nine
// in 32 bits, eight at a time where `limit` allows the read; more are
// counted but not summed.
inline ptrdiff_t Quick_Digits(const char*& p, const char* limit, uint32_t* value) {
  const char* const s = p;
  *value = Read_Digits(p, limit);
  return p - s;
}

// A plain decimal at p ("-12.5", at most 19 digits, no exponent) read as
// my_detail::Short_Decimal reads it, p left after it; false for any other
// text, which that routine or the general parser is left to read. The text
// ends at a byte that is no digit.
inline bool Quick_Decimal(const char*& p, const char* limit, double* out) {
  static constexpr double kTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                    1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19};
  static constexpr uint64_t kPower[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
  const char* s = p;
  const bool negative = *s == '-';
  s += negative;
  uint32_t whole = 0, part = 0;
  // One digit alone, as the whole part of most coordinates is.
  const unsigned first = unsigned(*s - '0');
  const ptrdiff_t count =
      first < 10 && unsigned(s[1] - '0') >= 10 ? (whole = first, ++s, 1) : Quick_Digits(s, limit, &whole);
  ptrdiff_t fraction = 0;
  if (*s == '.') ++s, fraction = Quick_Digits(s, limit, &part);
  const char c = *s;
  // Longer runs of digits are the general routine's to read.
  if (count + fraction == 0 || count > 9 || fraction > 9 || (c | 0x20) == 'e' || (c | 0x20) == 'x') return false;
  const uint64_t digits = uint64_t(whole) * kPower[fraction] + part;
  if (digits >= uint64_t(1000000000000000)) return false;
  const double v = double(digits) / kTen[fraction];
  *out = negative ? -v : v;
  p = s;
  return true;
}
}  // namespace

bool TRwwft::Quick_Numbers(const char* p, const char* e, const char* limit, double* c, int count) {
  for (int k = 0; k < count; ++k) {
    while (*p == ' ') ++p;
    if (p >= e || *p == 0) break;
    if (!Quick_Decimal(p, limit, &c[k]) || !(p >= e || *p == ' ' || *p == 0)) return false;
  }
  // A '\\' anywhere goes on to the next line.
  for (; p < e && *p; ++p)
    if (*p == '\\') return false;
  return true;
}

bool TRwwft::Quick_Face(const char* p, const char* e, const char* limit) {
  constexpr int kMost = 32;
  tag_WFT_CORNER cs[kMost];
  int n = 0;
  bool hasTexels = false;
  // Up to nine digits, as Parse_Face reads them; 0 and no digits give `zero`.
  auto number = [&p, limit](int* to, int zero = 0) {
    uint32_t k;
    const ptrdiff_t digits = Quick_Digits(p, limit, &k);
    // Longer numbers send the line to Parse_Face; theirs may pass INT_MAX.
    *to = digits <= 9 && k > 0 ? int(k) - 1 : zero;
    return digits;
  };
  for (;;) {
    while (*p == ' ') ++p;
    if (p >= e || *p == 0) break;
    tag_WFT_CORNER c = {0, 0, kWftNoNormal};
    if (number(&c.vertex, kWftNoVertex) > 9 || n == kMost) return false;
    if (*p == '/') {
      ++p;
      const ptrdiff_t texel = number(&c.texel);
      if (texel > 9) return false;
      hasTexels = hasTexels || texel > 0;
      if (*p == '/') {
        ++p;
        if (number(&c.normal, kWftNoNormal) > 9 || *p == '/') return false;
      }
    }
    if (!(p >= e || *p == ' ' || *p == 0)) return false;
    if (!texelCount_) c.texel = 0;
    if (!normalCount_) c.normal = 0;
    cs[n++] = c;
  }
  Keep_Face(cs, n, hasTexels);
  return true;
}

const char* TRwwft::Readable_End(const char* from, const char* to) const {
  const char* const line = vexa_->lineBuffer;
  if (from >= line && to < line + sizeof vexa_->lineBuffer) return line + sizeof vexa_->lineBuffer;
  const char* const base = reinterpret_cast<const char*>(inBuf_.base);
  const int64_t held = inBuf_.windowStream ? inBuf_.windowRoom : inBuf_.size;
  if (base && from >= base && to < base + held) return base + held;
  return to + 1;
}

void TRwwft::Keep_Point(const double c[3]) {
  TVexaBase& v = *vexa_;
  ++vertexCount_;
  // A point that finds no room ends the read: the points after it would
  // take its number.
  if (tag_WFT_POINT* p = points_.Take(1)) {
    *p = {c[0], c[1], c[2]};
  } else {
    ++v.errorCount;
    v.Display_OutOfMemory_Msg("OBJ: xyzList", 32);
  }
  ++v.currentModel->runVertexCount;
}

// ---- the read's lines --------------------------------------------------------------------------

void TRwwft::Read_WFT_Lines(uint64_t stream, const char* path) {
  TVexaBase& v = *vexa_;
  const char *from, *to;
  bool viewed = Next_WFT_Line(stream, &inBuf_, &from, &to);
  while (!v.errorCount) {
    if (viewed && quickPaths && Quick_Line(from, to, Readable_End(from, to))) {
      if (v.lastReadChar == -1) break;
      viewed = Next_WFT_Line(stream, &inBuf_, &from, &to);
      continue;
    }
    if (viewed) Copy_WFT_Line(from, to);
    Read_Keyword_Line(stream, path);
    if (v.lastReadChar == -1) break;
    viewed = Next_WFT_Line(stream, &inBuf_, &from, &to);
  }
}

void TRwwft::Read_Keyword_Line(uint64_t stream, const char* path) {
  // The keyword: the first token, in any case.
  const char* key = lineText_;
  size_t keyLength = 0;
  while (key[keyLength] && key[keyLength] != ' ') ++keyLength;
  auto is = [&](const char* word) {
    size_t i = 0;
    for (; i < keyLength && word[i]; ++i)
      if ((key[i] | 0x20) != word[i]) return false;
    return i == keyLength && !word[i];
  };
  if (is("v")) {
    double c[3] = {0, 0, 0};
    int k = 0;
    if (Plain_Numbers(lineText_, c, 3) < 0)
      For_Each_Token(stream, [&](const char* t, size_t) {
        if (k < 3) c[k] = my_atof_d(t);
        ++k;
      });
    Keep_Point(c);
  } else if (is("vt")) {
    ++texelCount_;
    float c[2] = {0, 0};
    Read_Floats(stream, c, 2);
    uvs_->Add(c[0], c[1]);
  } else if (is("vn")) {
    ++normalCount_;
    float c[3] = {0, 0, 0};
    Read_Floats(stream, c, 3);
    normals_->Add(c[0], c[1], c[2]);
  } else if (is("f") || is("fo")) {
    Parse_Face(stream);
  } else if (is("g")) {
    Read_Group_Line();
  } else if (is("usemtl")) {
    Read_Usemtl_Line();
  } else if (is("mtllib") && mtlMaterials_.empty()) {
    Read_Mtllib_Line(path);
  }
}

// Texture places and normals are floats; a plain line's numbers, read as
// doubles, are rounded to them.
void TRwwft::Read_Floats(uint64_t stream, float* c, int n) {
  double d[3];
  int k = 0;
  if (int given = Plain_Numbers(lineText_, d, n); given >= 0)
    for (int i = 0; i < given; ++i) c[i] = my_double_to_float(d[i]);
  else
    For_Each_Token(stream, [&](const char* t, size_t) {
      if (k < n) c[k] = my_atof_f(t);
      ++k;
    });
}
