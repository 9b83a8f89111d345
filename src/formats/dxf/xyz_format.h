// What the XYZ readers and writers share: the header words, the chunk tags
// of the binary header, the axis systems and the value tokens of a text body.
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "io/byte_reader.h"
#include "io/line_ends.h"
#include "model/records.h"

struct tag_SCAN_POINT;

namespace xyz {

constexpr const char* kMagic = "VEXA_XYZ";
constexpr const char* kVersion = "V01.00";
constexpr const char* kKindWords[3] = {"Mesh", "Scan", "XYZZ"};
// Encoding words: text, then little/big endian floats and doubles.
constexpr const char* kEncodingWords[5] = {"A", "I4", "I8", "M4", "M8"};

// A tag is its four letters read as a big-endian number.
constexpr uint32_t Tag(const char (&s)[5]) {
  return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 | uint32_t(uint8_t(s[2])) << 8 |
         uint32_t(uint8_t(s[3]));
}
constexpr uint32_t kTagText = Tag("TEXT"), kTagRows = Tag("ROWS"), kTagCols = Tag("COLS"), kTagOrder = Tag("ORDR"),
                   kTagAxis = Tag("AXIS"), kTagData = Tag("DATA"), kByRow = Tag("BROW"), kByColumn = Tag("BCOL");
constexpr uint32_t kAxisValues[3] = {Tag("CRHS"), Tag("LHS "), Tag("RHS ")};
constexpr const char* kAxisWords[3] = {"CRHS", "LHS", "RHS"};

// File axes to the program's: LHS swaps Y and Z, RHS also negates the new Y.
inline void From_File_Axes(int axis, double* y, double* z) {
  if (axis != 1 && axis != 2) return;
  const double f = axis == 1 ? 1.0 : -1.0, oldY = *y;
  *y = f * *z;
  *z = oldY;
}
// The inverse, for the writers.
inline void To_File_Axes(int axis, double* y, double* z) {
  if (axis != 1 && axis != 2) return;
  const double f = axis == 1 ? 1.0 : -1.0, oldY = *y;
  *y = *z;
  *z = f * oldY;
}

// A value token: a leading x, y or z (either case) is skipped; the number is
// read as far as it goes, '.' as decimal mark; text with no number gives 0.
// `finite` tells whether the text held a finite number (or none).
inline double Token_Value(const char* p, const char* end, bool* finite = nullptr, const char* skipLetters = "xXyYzZ") {
  // Numbers start with a digit, a sign or a point: only other text is looked up.
  if (p < end && uint8_t(*p - '0') > 9 && *p != '-' && *p != '.' && *p && std::strchr(skipLetters, *p)) ++p;
  if (p < end && *p == '+') ++p;
  double d = 0;
  auto r = std::from_chars(p, end, d);
  const bool ok = r.ec == std::errc() || r.ec == std::errc::result_out_of_range ? std::isfinite(d) : true;
  if (r.ec != std::errc() || !std::isfinite(d)) d = 0;
  if (finite) *finite = ok && (r.ec != std::errc::result_out_of_range);
  return d;
}

// The separators of a text body: the delimiter set, a blank, tab and line ends.
struct Separators {
  bool is[256] = {};
  explicit Separators(const char* delimiters) {
    for (const char* d = delimiters; *d; ++d) is[uint8_t(*d)] = true;
    is[uint8_t(' ')] = is[uint8_t('\t')] = is[uint8_t('\r')] = is[uint8_t('\n')] = true;
  }
};

// Walks the tokens of a text body in memory.
struct Tokens {
  const char* p;
  const char* end;
  const Separators& sep;
  bool Next(const char** a, const char** b) {
    while (p < end && sep.is[uint8_t(*p)]) ++p;
    if (p >= end) return false;
    *a = p;
    while (p < end && !sep.is[uint8_t(*p)]) ++p;
    *b = p;
    return true;
  }
};

// Whether every line of a text body (past empty lines and, with `comments`,
// lines that begin with "#" or "*") holds exactly six values, as points
// written with their colours do: x y z r g b. `largestColour` gets the
// largest of the last three values.
inline bool Six_Values_A_Line(const char* p, const char* end, const Separators& sep, bool comments,
                              double* largestColour) {
  bool any = false;
  *largestColour = 0;
  while (p < end) {
    const char* stop = p;
    while (stop < end && *stop != '\n' && *stop != '\r') ++stop;
    const char* q = p;
    while (q < stop && (*q == ' ' || *q == '\t')) ++q;
    if (q < stop && !(comments && (*q == '#' || *q == '*'))) {
      Tokens t{p, stop, sep};
      const char *a, *b;
      int n = 0;
      while (t.Next(&a, &b))
        if (++n > 3 && n <= 6) *largestColour = std::fmax(*largestColour, Token_Value(a, b, nullptr, "rRgGbB"));
      if (n == 0) {
        p = stop + 1;
        continue;
      }
      if (n != 6) return false;
      any = true;
    }
    p = stop + 1;
  }
  return any;
}

// How many values the lines of a text body hold, past empty lines and,
// with `comments`, lines that begin with "#" or "*"; and which lines hold
// fewer values than a point takes.
struct Line_Counts {
  int64_t lines = 0, least = 0, most = 0;
  int64_t leastKept = 0;  // the fewest values of a line that holds a point
  int64_t shortLines = 0;
  int64_t firstShort[4] = {};  // line numbers from the file's start
  // Whether the values run on as one stream of points, line breaks
  // meaning nothing: a body on one line, or lines that each hold the same
  // whole number of points. Six values a line are a point and its colour,
  // as this program writes them, not two points.
  bool Streams(int64_t perPoint) const {
    if (lines <= 1) return true;
    return least == most && least % perPoint == 0 && !(perPoint == 3 && least == 6);
  }
};

inline bool Is_Skipped_Line(const char* p, const char* stop, bool comments) {
  while (p < stop && (*p == ' ' || *p == '\t')) ++p;
  return p >= stop || (comments && (*p == '#' || *p == '*'));
}

// Calls line(first, stop, number) for each line of [p, end) that is not
// skipped; `number` counts from the line that holds `file`'s first byte.
template <class Line>
void Each_Body_Line(const char* file, const char* p, const char* end, bool comments, Line&& line) {
  int64_t number = 1;
  for (const char* q = file; q < p; q = Past_Line_End(Line_Stop(q, p), p))
    if (Line_Stop(q, p) < p) ++number;
  while (p < end) {
    const char* stop = Line_Stop(p, end);
    if (!Is_Skipped_Line(p, stop, comments) && !line(p, stop, number)) return;
    p = Past_Line_End(stop, end);
    ++number;
  }
}

inline Line_Counts Count_Line_Values(const char* file, const char* p, const char* end, const Separators& sep,
                                     bool comments, int64_t perPoint) {
  Line_Counts k;
  Each_Body_Line(file, p, end, comments, [&](const char* a0, const char* stop, int64_t number) {
    Tokens t{a0, stop, sep};
    const char *a, *b;
    int64_t n = 0;
    while (t.Next(&a, &b)) ++n;
    if (n == 0) return true;
    k.least = k.lines ? std::min(k.least, n) : n;
    k.most = std::max(k.most, n);
    ++k.lines;
    if (n >= perPoint) k.leastKept = k.leastKept ? std::min(k.leastKept, n) : n;
    if (n < perPoint && k.shortLines++ < 4) k.firstShort[k.shortLines - 1] = number;
    return true;
  });
  return k;
}

// One point a line: the first perPoint values of each line that holds as
// many, each handed to take(first, last); stops when take says so.
template <class Take>
void Each_Line_Point(const char* p, const char* end, const Separators& sep, bool comments, int64_t perPoint,
                     Take&& take) {
  Each_Body_Line(p, p, end, comments, [&](const char* a0, const char* stop, int64_t) {
    Tokens t{a0, stop, sep};
    const char *a, *b;
    int64_t n = 0;
    while (n < perPoint && t.Next(&a, &b)) ++n;
    if (n < perPoint) return true;
    Tokens again{a0, stop, sep};
    for (int64_t k = 0; k < perPoint && again.Next(&a, &b); ++k)
      if (!take(a, b)) return false;
    return true;
  });
}

// What reading one point a line did, said once; empty when the lines all
// held a point's values and nothing more.
inline std::string Line_Counts_Said(const Line_Counts& k, int64_t perPoint) {
  if (k.Streams(perPoint)) return {};
  static const char* const kWords[] = {"", "one", "two", "three", "four", "five", "six"};
  const std::string values = perPoint > 0 && perPoint < 7 ? kWords[size_t(perPoint)] : std::to_string(perPoint);
  std::string text;
  if (k.shortLines) {
    text = std::to_string(k.shortLines) + (k.shortLines == 1 ? " line holds" : " lines hold") + " fewer than " +
           values + " values and " + (k.shortLines == 1 ? "was" : "were") + " left out (line" +
           (k.shortLines == 1 ? " " : "s ");
    for (int64_t i = 0; i < std::min<int64_t>(k.shortLines, 4); ++i)
      text += (i ? ", " : "") + std::to_string(k.firstShort[i]);
    text += k.shortLines > 4 ? ", ...)." : ").";
  }
  if (k.most > perPoint) {
    if (!text.empty()) text += " ";
    if (k.leastKept == k.most)
      text += (k.shortLines ? "The other lines hold " : "Each line holds ") + std::to_string(k.most) + " values";
    else
      text += "The lines hold " + std::to_string(k.leastKept) + " to " + std::to_string(k.most) + " values";
    text += ": the first " + values + " of each line are read as its point, the others are left out.";
  }
  return text;
}

// Binary numbers in the byte order the settings give.
inline TByteReader Binary_Numbers(const void* data, int64_t size, bool bigEndian) {
  const auto order = bigEndian ? TByteReader::kBigEndian : TByteReader::kLittleEndian;
  return TByteReader(data, size > 0 ? size_t(size) : 0, order);
}
// The next binary value, NaN and infinity as 0.
inline double Binary_Value(TByteReader& in, bool isDouble) {
  return isDouble ? in.Finite_F64() : double(in.Finite_F32());
}

// One pass over the lines of a probe scan: counts the points (store null)
// or stores them in order into *store, as far as it is long. MaxNC keeps
// the probe's position in `current` across lines and counts its Y lines.
int MaxNC_Pass(const uint8_t* data, int64_t size, std::vector<tag_SCAN_POINT>* store, double current[3], int* yLines);
int ShopBot_Pass(const uint8_t* data, int64_t size, std::vector<tag_SCAN_POINT>* store);

}  // namespace xyz
