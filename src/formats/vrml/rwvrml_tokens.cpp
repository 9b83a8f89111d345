// The VRML tokenizer: lines are prepared so that brackets, braces and
// comments stand apart, then cut at blanks and commas; quoted strings stay
// one token, also across lines.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "app/vexabase.h"
#include "formats/vrml/rwvrml.h"
#include "model/model_part.h"

namespace {
constexpr size_t kLineMax = 32766;  // a prepared line never grows past this
constexpr size_t kRawMax = 32767;   // a raw line longer than this is broken

bool Is_Blank(char c) { return c == ' ' || c == '\t'; }
bool Name_End(char c) { return c == 0 || c == ' ' || c == '\t' || c == '{' || c == '}' || c == '[' || c == ']'; }

// The source goes on after the line end at q: CR, LF or CR LF.
void Past_Line_End(tag_VRML_SOURCE& src, const char* q) {
  const char* end = src.text + src.size;
  if (q < end && *q == '\r') {
    ++q;
    if (q < end && *q == '\n') ++q;
  } else if (q < end && *q == '\n') {
    ++q;
  }
  src.at = q - src.text;
}

// The next raw line: ends at CR, LF or CR LF. A line that would overflow the
// line buffer is broken at a blank, comma or semicolon near its end, outside
// quotes, so that no blank lands inside a string.
void Raw_Line(tag_VRML_SOURCE& src, std::string* out) {
  out->clear();
  if (src.at >= src.size) {
    src.ended = true;
    return;
  }
  const char* p = src.text + src.at;
  const char* end = src.text + src.size;
  const char* q = p;
  bool quoted = false;
  while (q < end && *q != '\n' && *q != '\r') {
    if (*q == '"') quoted = !quoted;
    if (size_t(q - p) >= kRawMax - 50 && !quoted && (*q == ' ' || *q == ',' || *q == ';')) break;
    if (size_t(q - p) >= kRawMax) break;
    ++q;
  }
  out->assign(p, size_t(q - p));
  Past_Line_End(src, q);
}

// The next raw line when preparing it would change nothing but its leading
// blanks: no string, bracket, brace, comment, tab or DEF / USE in it, and
// short enough never to be broken. Most lines of a large world (rows of
// numbers) are such lines. False, with nothing taken, otherwise.
bool Plain_Line(tag_VRML_SOURCE& src, std::string* out) {
  static const auto kSpecial = [] {
    std::array<bool, 256> t{};
    for (unsigned char c : std::string("\"[]{}()#\tDU\r\n")) t[c] = true;
    return t;
  }();
  if (src.stringOpen || src.at >= src.size) return false;
  const char* p = src.text + src.at;
  const char* end = src.text + std::min<int64_t>(src.size, src.at + int64_t(kRawMax - 50));
  const char* q = p;
  while (q < end && !kSpecial[static_cast<unsigned char>(*q)]) ++q;
  const bool lineEnd = q < end ? (*q == '\n' || *q == '\r') : end == src.text + src.size;
  if (!lineEnd) return false;
  const char* first = p;
  while (first < q && *first == ' ') ++first;
  out->assign(first, size_t(q - first));
  Past_Line_End(src, q);
  return true;
}
}  // namespace

void TRwvrml::Read_VRML_Line(tag_VRML_SOURCE& src) {
  if (Plain_Line(src, &src.line)) {
    Count_Line(src);
    return;
  }
  static thread_local std::string raw;
  Raw_Line(src, &raw);
  std::string& out = src.line;
  out.clear();
  size_t i = 0;
  while (i < raw.size() && Is_Blank(raw[i])) ++i;
  bool inString = src.stringOpen, wordStart = !inString;
  src.stringOpen = false;
  while (i < raw.size() && out.size() < kLineMax) {
    const char c = raw[i];
    if (!inString && wordStart && i + 4 <= raw.size() &&
        (raw.compare(i, 3, "DEF") == 0 || raw.compare(i, 3, "USE") == 0) && Is_Blank(raw[i + 3])) {
      // The name after DEF or USE stays whole, whatever characters it holds.
      if (out.size() > kLineMax - 4) break;
      out.append(raw, i, 3);
      out += ' ';
      i += 4;
      while (i < raw.size() && !Name_End(raw[i]) && out.size() < kLineMax) out += raw[i++];
      wordStart = false;
      continue;
    }
    if (c == '"') {
      if (inString) {
        if (out.empty() || out.back() != '\\') inString = false;
      } else {
        if (!out.empty() && out.back() != ' ' && out.back() != '\\') out += ' ';
        inString = true;
      }
      wordStart = false;
      out += c;
    } else if (!inString && (c == '[' || c == ']' || c == '{' || c == '}' || c == '(' || c == ')' || c == '#')) {
      if (out.size() + 3 <= kLineMax) {
        out += ' ';
        out += c;
        out += ' ';
      }
      wordStart = true;
    } else if (c == '\t') {
      out += ' ';
      if (!inString) wordStart = true;
    } else {
      out += c;
      if (!inString) wordStart = c == ' ';
    }
    ++i;
  }
  Count_Line(src);
}

void TRwvrml::Count_Line(tag_VRML_SOURCE& src) {
  src.lineNumber++;
  lineNumber = src.lineNumber;
  if (++src.progressCounter > 4999) {
    src.progressCounter = 0;
    vexa_->Model().CheckCancelAbort();
    if (vexa_->errorCount || vexa_->viewAbort) stopped_ = true;
  }
}

const char* TRwvrml::Vrml_strtok(tag_VRML_SOURCE& src, int restart, int mode) {
  if (src.line.empty()) return nullptr;
  if (restart) src.linePos = 0;
  auto delimiter = [mode](char c) { return c == ' ' || c == ',' || (mode == 2 && c == '.'); };
  const std::string* line = &src.line;
  while (src.linePos < line->size() && delimiter((*line)[src.linePos])) ++src.linePos;
  if (src.linePos >= line->size()) return nullptr;
  std::string& tok = src.token;
  tok.clear();
  bool inString = false, hadString = false;
  for (;;) {
    if (src.linePos >= line->size()) {
      if (!inString) break;
      // The string goes on: the line break becomes one blank.
      do {
        src.stringOpen = true;
        Read_VRML_Line(src);
      } while (src.line.empty() && !src.ended);
      line = &src.line;
      src.linePos = 0;
      if (src.ended && line->empty()) break;
      while (src.linePos < line->size() && delimiter((*line)[src.linePos])) ++src.linePos;
      tok += ' ';
      continue;
    }
    const char c = (*line)[src.linePos];
    if (inString) {
      ++src.linePos;
      if (tok.size() < kLineMax) tok += c;
      else tok.back() = c;
      if (c == '"' && (src.linePos < 2 || (*line)[src.linePos - 2] != '\\')) inString = false;
      continue;
    }
    if (delimiter(c)) {
      ++src.linePos;
      break;
    }
    if (c != '"') {
      // A run of plain characters goes in at once.
      size_t e = src.linePos + 1;
      while (e < line->size() && (*line)[e] != '"' && !delimiter((*line)[e])) ++e;
      if (tok.size() + (e - src.linePos) <= kLineMax) {
        tok.append(*line, src.linePos, e - src.linePos);
        src.linePos = e;
        continue;
      }
    }
    ++src.linePos;
    if (tok.size() < kLineMax) tok += c;
    else tok.back() = c;
    if (c == '"') inString = hadString = true;
  }
  if (hadString && tok.size() >= kLineMax) {
    tok.resize(kLineMax);
    tok.back() = '"';
  }
  return tok.c_str();
}

const char* TRwvrml::Get_ParseToken(tag_VRML_SOURCE& src, int mode) {
  if (src.replay) {
    if (src.replayAt >= src.replay->size()) return nullptr;
    src.token = (*src.replay)[src.replayAt++];
    return src.token.c_str();
  }
  if (!src.text) return nullptr;
  for (;;) {
    if (stopped_) return nullptr;
    const char* t = Vrml_strtok(src, src.lineBegun ? 0 : 1, mode);
    src.lineBegun = 1;
    if (t && t[0] == '#') {
      src.linePos = src.line.size();  // a comment runs to the end of the line
      t = nullptr;
    }
    if (t) return t;
    if (src.ended) return nullptr;
    Read_VRML_Line(src);
    src.linePos = 0;
    src.lineBegun = 0;
    if (src.ended && src.line.empty()) return nullptr;
  }
}
