// The VRML parser: tokens become a tree of node records. DEF and USE are
// resolved here (a USE is a record naming the DEF'd node), PROTO bodies are
// replayed for each instance with its field values, and Inline worlds are
// parsed into the Inline node.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "app/vexabase.h"
#include "formats/vrml/rwvrml.h"
#include "formats/vrml/vrml_settings.h"
#include "io/read_budget.h"
#include "model/given_names.h"
#include "model/mystring.h"

namespace {
// VRML 1.0 nodes of other makers that the reader passes over whole.
const char* const kV1Skipped[] = {"Background",  "CALIGARIVertexColors", "CALIGARISceneInfo", "Callback",
                                  "Complexity",  "Header_Info",          "Geom_Type",         "LightModel",
                                  "Member_Info", "Model_Info",           "Node_Info"};

bool Is_Number(const char* t) {
  if (!t || !*t) return false;
  char* end = nullptr;
  std::strtod(t, &end);
  return end != t && *end == 0;
}

// How many numbers one value of a numeric type holds.
int Width(int type) {
  switch (type) {
    case kSFColor: case kMFColor: case kSFVec3f: case kMFVec3f: return 3;
    case kSFVec2f: case kMFVec2f: return 2;
    case kSFRotation: case kMFRotation: return 4;
    case kSFMatrix: return 16;
    default: return 1;
  }
}
bool Is_Int_Type(int type) {
  return type == kSFInt32 || type == kMFInt32 || type == kSFLong || type == kMFLong || type == kSFBool ||
         type == kSFImage;
}
bool Is_Multi(int type) {
  return type == kMFColor || type == kMFFloat || type == kMFInt32 || type == kMFLong || type == kMFRotation ||
         type == kMFVec2f || type == kMFVec3f || type == kMFString || type == kMFNode;
}

// A string token without its quotes, its \" and \\ escapes undone.
std::string Unquote(const char* t) {
  std::string s(t);
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  else if (!s.empty() && s.front() == '"') s = s.substr(1);
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == '"' || s[i + 1] == '\\')) ++i;
    out += s[i];
  }
  return out;
}

// A whole token as a double. Plain decimal forms go through from_chars,
// which rounds as strtod does; the rest ('+', hexadecimal, out of range,
// leading blanks) are left to strtod so that they read as before.
bool Parse_Float(const char* t, double* out) {
  const char* last = t + std::strlen(t);
  auto [ptr, ec] = std::from_chars(t, last, *out);
  if (ec == std::errc() && ptr == last && ptr != t) return true;
  char* end = nullptr;
  *out = std::strtod(t, &end);
  return end != t && *end == 0;
}

int64_t Parse_Int(const char* t, bool* ok) {
  {
    // Plain decimal integers, the bulk of index lists, skip strtoll.
    const char* last = t + std::strlen(t);
    long long v = 0;
    auto [ptr, ec] = std::from_chars(t, last, v);
    if (ec == std::errc() && ptr == last && ptr != t) {
      *ok = true;
      return v;
    }
  }
  char* end = nullptr;
  const bool hex = (t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) ||
                   ((t[0] == '-' || t[0] == '+') && t[1] == '0' && (t[2] == 'x' || t[2] == 'X'));
  long long v = std::strtoll(t, &end, hex ? 16 : 10);
  if (end == t || *end) {
    // A float where an integer belongs is taken as its whole part.
    const double d = std::strtod(t, &end);
    *ok = end != t && *end == 0 && std::isfinite(d);
    return *ok ? int64_t(std::fmax(std::fmin(d, 9.0e18), -9.0e18)) : 0;
  }
  *ok = true;
  return v;
}
}  // namespace

const tag_VRML_VALUE* tag_VRML_NODE::Field(int index) const {
  for (auto it = fields.rbegin(); it != fields.rend(); ++it)
    if (it->first == index) return &it->second;
  return nullptr;
}

void TRwvrml::Vrml_Error(const char* text) {
  if (stopped_ && vexa_->errorCount) return;  // the first error of a read is the one shown
  vexa_->aka_MessageBox(text, "VRML Error", MB_ICONERROR);
  ++vexa_->errorCount;
  stopped_ = true;
}

const char* TRwvrml::Next(tag_VRML_SOURCE& src) {
  if (src.hasPeek) {
    src.hasPeek = false;
    src.token.swap(src.peeked);
    return src.token.c_str();
  }
  return Get_ParseToken(src, 0);
}

const char* TRwvrml::Peek(tag_VRML_SOURCE& src) {
  if (src.hasPeek) return src.peeked.c_str();
  const char* t = Get_ParseToken(src, 0);
  if (!t) return nullptr;
  src.peeked = src.token;
  src.hasPeek = true;
  return src.peeked.c_str();
}

int TRwvrml::Node_Index(const char* name) const {
  const int n = Node_Type_Count(vrmlVersion);
  for (int i = 0; i < n; ++i)
    if (std::strcmp(Node_Type_Name(vrmlVersion, i), name) == 0) return i;
  return -1;
}

const tag_VRML_PROTO* TRwvrml::Find_Proto(const char* name) const {
  for (auto it = protoList.rbegin(); it != protoList.rend(); ++it)
    if (std::strcmp((*it)->name, name) == 0) return it->get();
  return nullptr;
}

// The newest node of the name as written, else the newest whose name
// differs only in case: "DEF Wall" and "DEF wall" are two nodes.
tag_VRML_NODE* TRwvrml::Find_Def(const char* name) const {
  TNameMatch<tag_VRML_NODE*> named(name);
  for (auto it = defList.rbegin(); it != defList.rend(); ++it)
    if (!(*it)->defName.empty() && named.Offer((*it)->defName, *it)) break;
  return named.Best();
}

// PROTO instances and Inline worlds are parsed once per use, so their
// fan-out is bounded by a node count rather than by their depth alone.
tag_VRML_NODE* TRwvrml::New_Node(int kind, int line) {
  if (int64_t(nodeList.size()) >= kMaxNodes) {
    Vrml_Error("The world makes too many nodes; the rest is not read.");
    return nullptr;
  }
  nodeList.push_back(std::make_unique<tag_VRML_NODE>());
  tag_VRML_NODE* n = nodeList.back().get();
  n->kind = kind;
  n->line = line;
  return n;
}

void TRwvrml::Skip_Route(tag_VRML_SOURCE& src) {
  // ROUTE node.field TO node.field: nothing of it is kept.
  for (int i = 0; i < 5; ++i) {
    const char* t = src.hasPeek ? Next(src) : Get_ParseToken(src, 2);
    if (!t) return;
    if (std::strchr(t, '.')) ++i;  // a node.field cut by mode 0 before
  }
}

void TRwvrml::Skip_Body(tag_VRML_SOURCE& src) {
  // The node's "{" has been read: on to its matching "}".
  int open = 1;
  while (open > 0) {
    const char* t = Next(src);
    if (!t) break;
    if (t[0] == '{') ++open;
    else if (t[0] == '}') --open;
  }
}

bool TRwvrml::Skip_Field_Value(tag_VRML_SOURCE& src) {
  char text[600];
  auto ended = [&]() {
    my_sprintf(text, sizeof text, "Line: %d\nThe file ends inside a node", lineNumber);
    Vrml_Error(text);
    return false;
  };
  const char* t = Peek(src);
  if (!t) return ended();
  if (t[0] == '}' || t[0] == ']') return true;  // no value: the node or list ends
  std::string first = Next(src);
  auto nested = [&](char open, char close) {
    // A list or a node body: on to its matching close, whatever it holds.
    int depth = 1;
    while (depth > 0) {
      const char* u = Next(src);
      if (!u) {
        my_sprintf(text, sizeof text, "Line: %d\nMissing %c", lineNumber, close);
        Vrml_Error(text);
        return false;
      }
      if (u[0] == open) ++depth;
      else if (u[0] == close) --depth;
    }
    return true;
  };
  if (first == "[") return nested('[', ']');
  if (first == "(") return nested('(', ')');
  if (first == "{") return nested('{', '}');
  if (first == "IS" || first == "USE") return Next(src) ? true : ended();
  if (first == "DEF") {
    if (!Next(src) || !Next(src)) return ended();  // the name and the node type
    first = "node";
  }
  if (first[0] == '"') return true;  // one string
  if (Is_Number(first.c_str())) {
    // Numbers run on: a vector, a rotation, a matrix, an image's pixels.
    while ((t = Peek(src)) && Is_Number(t)) Next(src);
    return true;
  }
  // A word: a bool or enum value, NULL, or a node type followed by its body.
  t = Peek(src);
  if (t && t[0] == '{') {
    Next(src);
    return nested('{', '}');
  }
  return true;
}

void TRwvrml::Skip_Node(tag_VRML_SOURCE& src) {
  int open = 0, close = 0;
  while (const char* t = Next(src)) {
    if (t[0] == '{') ++open;
    else if (t[0] == '}') ++close;
    if (open > 0 && open == close) return;
  }
}

void TRwvrml::Do_Read_File(tag_VRML_SOURCE& src, int top, std::vector<tag_VRML_NODE*>* out) {
  (void)top;
  while (!stopped_) {
    const char* t = Next(src);
    if (!t) break;
    if (vrmlVersion == 0) {
      bool skipped = std::strncmp(t, "AimTarget_", 10) == 0;
      for (const char* s : kV1Skipped) skipped = skipped || std::strcmp(t, s) == 0;
      if (skipped) {
        Skip_Node(src);
        continue;
      }
    } else if (std::strcmp(t, "PROTO") == 0 || std::strcmp(t, "EXTERNPROTO") == 0) {
      if (!Read_Proto_Node(src, t[0] == 'E')) break;
      continue;
    }
    if (std::strcmp(t, "ROUTE") == 0) {
      Skip_Route(src);
      continue;
    }
    std::string first = t;
    tag_VRML_NODE* n = Parse_Node(src, first.c_str(), 0);
    if (n) out->push_back(n);
  }
  // After an error the rest of the input is passed over.
}

tag_VRML_NODE* TRwvrml::Parse_Node(tag_VRML_SOURCE& src, const char* first, int depth) {
  char text[600];
  if (stopped_) return nullptr;
  if (depth > kMaxNodeDepth) {
    my_sprintf(text, sizeof text, "Line: %d\nNodes are nested too deeply", lineNumber);
    Vrml_Error(text);
    return nullptr;
  }
  std::string type = first;
  defName.clear();
  if (type == "DEF") {
    const char* name = Next(src);
    if (!name) return nullptr;
    const std::string kept = name;
    const char* t = Next(src);
    if (!t) return nullptr;
    type = t;
    defName = kept;
  } else if (type == "USE") {
    const char* name = Next(src);
    if (!name) return nullptr;
    const std::string useName = name;
    tag_VRML_NODE* u = New_Node(kUseKind, lineNumber);
    if (!u) return nullptr;
    u->use = Find_Def(useName.c_str());  // a name no DEF gave uses nothing
    u->defName = useName;
    return u;
  } else if (type == "NULL") {
    return nullptr;
  }
  const int line = lineNumber;
  const int index = Node_Index(type.c_str());
  const tag_VRML_PROTO* proto = index < 0 && vrmlVersion ? Find_Proto(type.c_str()) : nullptr;
  const char* brace = Next(src);
  if (!brace || brace[0] != '{') {
    my_sprintf(text, sizeof text, "Line: %d\nunexpected %s", lineNumber, brace ? brace : "end of file");
    Vrml_Error(text);
    return nullptr;
  }
  if (index < 0 && !proto) {
    // A node type this reader does not know (a VRML 1.0 extension with its
    // own "fields" list, say) is passed over whole.
    Skip_Body(src);
    return nullptr;
  }
  tag_VRML_NODE* node = New_Node(proto ? kProtoKind : (vrmlVersion ? 2000 : 1000) + index, line);
  if (!node) return nullptr;
  node->proto = proto;
  if (!defName.empty()) {
    node->defName = defName;
    defList.push_back(node);
    defName.clear();
  }
  if (vrmlVersion && type == "Script") {
    // A Script declares fields of its own; nothing of it is built.
    Skip_Body(src);
    return node;
  }
  tag_VRML_NODE* kept = currentNode;
  currentNode = node;
  const bool ok = Parse_Fields(src, node, proto ? proto->fieldList.data() : Node_Field_List(vrmlVersion, index), depth);
  currentNode = kept;
  if (!ok) return node;
  if (proto) Do_Proto_Node(node, depth);
  if (vexa_->set.vrml.vrmlInline && (node->kind == 2023 || node->kind == 1035)) {
    const tag_VRML_VALUE* url = node->Field(0);
    if (url && !url->strings.empty()) Do_Inline_File(node, url->strings.front());
  }
  return node;
}

bool TRwvrml::Parse_Fields(tag_VRML_SOURCE& src, tag_VRML_NODE* node, const tag_VRML_FIELD* list, int depth) {
  char text[600];
  for (;;) {
    if (stopped_) return false;
    const char* t = Next(src);
    if (!t) {
      my_sprintf(text, sizeof text, "Line: %d\nThe file ends inside a node", lineNumber);
      Vrml_Error(text);
      return false;
    }
    if (t[0] == '}') return true;
    if (t[0] == '~') continue;
    if (std::strcmp(t, "ROUTE") == 0) {
      Skip_Route(src);
      continue;
    }
    if (vrmlVersion && (std::strcmp(t, "PROTO") == 0 || std::strcmp(t, "EXTERNPROTO") == 0)) {
      if (!Read_Proto_Node(src, t[0] == 'E')) return false;
      continue;
    }
    std::string name = t;
    const int f = Find_Field(list, name.c_str());
    if (f < 0 && vrmlVersion == 0) {
      // VRML 1.0 lists children among the fields.
      bool skipped = std::strncmp(t, "AimTarget_", 10) == 0;
      for (const char* s : kV1Skipped) skipped = skipped || name == s;
      if (skipped) {
        Skip_Node(src);
        continue;
      }
      if (name == "DEF" || name == "USE" || Node_Index(name.c_str()) >= 0) {
        tag_VRML_NODE* child = Parse_Node(src, name.c_str(), depth + 1);
        if (child) {
          if (child->kind != kUseKind) child->parent = node;
          node->children.push_back(child);
        }
        continue;
      }
      // A node type of another maker: it is followed by its brace.
      const char* after = Peek(src);
      if (after && after[0] == '{') {
        Parse_Node(src, name.c_str(), depth + 1);
        continue;
      }
    }
    if (f < 0) {
      // Another maker's or a later standard's field of a known node: its
      // value is passed over by its shape, so the rest of the node reads.
      if (!Skip_Field_Value(src)) return false;
      continue;
    }
    const int type = list[f].type;
    expectedFieldType = type;
    const char* after = Peek(src);
    if (after && std::strcmp(after, "IS") == 0) {
      Next(src);
      const char* iface = Next(src);
      if (!iface || replaying.empty() || instances_.empty()) continue;
      // The field takes the value given at the instance, or the interface's default.
      const tag_VRML_NODE* inst = instances_.back();
      const int k = Find_Field(inst->proto->fieldList.data(), iface);
      if (k < 0) continue;
      const tag_VRML_VALUE* v = inst->Field(k);
      if (!v) v = &inst->proto->defaults[size_t(k)];
      tag_VRML_VALUE copy = *v;
      copy.type = type;
      node->fields.emplace_back(f, std::move(copy));
      continue;
    }
    tag_VRML_VALUE value;
    value.type = type;
    if (!Parse_Value(src, type, &value, depth)) return false;
    for (tag_VRML_NODE* c : value.nodes)
      if (c && c->kind != kUseKind) c->parent = node;
    node->fields.emplace_back(f, std::move(value));
  }
}

bool TRwvrml::Parse_Value(tag_VRML_SOURCE& src, int type, tag_VRML_VALUE* value, int depth) {
  char text[600];
  auto fail = [&](const char* what, const char* tok) {
    my_sprintf(text, sizeof text, "Line: %d\n%s: %s", lineNumber, what, tok ? tok : "end of file");
    Vrml_Error(text);
    return false;
  };
  if (type == kSFNode || type == kMFNode) {
    const char* t = Next(src);
    if (!t) return fail("Missing value", nullptr);
    if (t[0] == '[') {
      if (type == kSFNode) return fail("unexpected [", t);
      for (;;) {
        if (stopped_) return false;
        t = Next(src);
        if (!t) return fail("Missing ]", nullptr);
        if (t[0] == ']') return true;
        if (t[0] == '[') return fail("unexpected [", t);
        if (std::strcmp(t, "ROUTE") == 0) {
          Skip_Route(src);
          continue;
        }
        if (std::strcmp(t, "PROTO") == 0 || std::strcmp(t, "EXTERNPROTO") == 0) {
          if (!Read_Proto_Node(src, t[0] == 'E')) return false;
          continue;
        }
        std::string first = t;
        tag_VRML_NODE* n = Parse_Node(src, first.c_str(), depth + 1);
        if (n) value->nodes.push_back(n);
      }
    }
    std::string first = t;
    tag_VRML_NODE* n = Parse_Node(src, first.c_str(), depth + 1);
    if (n) value->nodes.push_back(n);
    return !stopped_;
  }
  if (type == kSFString || type == kMFString) {
    const char* t = Next(src);
    if (!t) return fail("Missing value", nullptr);
    if (t[0] == '[' && type == kMFString) {
      while ((t = Next(src)) && t[0] != ']') value->strings.push_back(Unquote(t));
      return t ? true : fail("Missing ]", nullptr);
    }
    value->strings.push_back(Unquote(t));
    return true;
  }
  if (type == kSFEnum || type == kSFBitMask) {
    const char* t = Next(src);
    if (!t) return fail("Missing value", nullptr);
    if (t[0] == '(') {
      while ((t = Next(src)) && t[0] != ')')
        if (t[0] != '|') value->strings.push_back(t);
      return t ? true : fail("Missing )", nullptr);
    }
    value->strings.push_back(t);
    return true;
  }
  if (type == kSFBool) {
    const char* t = Next(src);
    if (!t) return fail("Missing value", nullptr);
    if (std::strcmp(t, "TRUE") == 0 || std::strcmp(t, "1") == 0) value->ints.push_back(1);
    else if (std::strcmp(t, "FALSE") == 0 || std::strcmp(t, "0") == 0) value->ints.push_back(0);
    else return fail("Bad value", t);
    return true;
  }
  if (type == kSFImage) {
    // width, height, components, then one number per pixel.
    int64_t head[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
      const char* t = Next(src);
      bool ok = false;
      if (!t) return fail("Missing value", nullptr);
      head[k] = Parse_Int(t, &ok);
      if (!ok) return fail("Bad value", t);
    }
    const bool keep = head[0] > 0 && head[1] > 0 && head[0] <= kMaxPixelSide && head[1] <= kMaxPixelSide &&
                      head[2] >= 1 && head[2] <= 4;
    const int64_t pixels = head[0] > 0 && head[1] > 0 ? head[0] * std::min<int64_t>(head[1], INT64_MAX / head[0]) : 0;
    for (int k = 0; k < 3; ++k) value->ints.push_back(int32_t(std::clamp<int64_t>(head[k], INT32_MIN, INT32_MAX)));
    if (keep) value->ints.reserve(size_t(3 + pixels));
    for (int64_t i = 0; i < pixels; ++i) {
      const char* t = Peek(src);
      if (!t || !Is_Number(t)) {
        // Fewer pixels than the header says: hexadecimal ones are numbers too.
        bool ok = false;
        if (!t) break;
        Parse_Int(t, &ok);
        if (!ok) break;
      }
      Next(src);
      bool ok = false;
      const int64_t px = Parse_Int(src.token.c_str(), &ok);
      if (keep) value->ints.push_back(int32_t(uint32_t(px)));
    }
    if (!keep) value->ints.resize(3);  // pixels beyond the size limit are read and dropped
    return true;
  }
  // Numbers, one value or a bracketed list of them.
  const int width = Width(type);
  const bool ints = Is_Int_Type(type);
  auto take = [&](const char* t) {
    if (ints) {
      bool ok = false;
      const int64_t v = Parse_Int(t, &ok);
      if (!ok) return false;
      value->ints.push_back(int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)));
    } else {
      double d = 0;
      if (!Parse_Float(t, &d)) return false;
      value->floats.push_back(float(d));
    }
    return true;
  };
  const char* t = Peek(src);
  if (t && t[0] == '[' && Is_Multi(type)) {
    Next(src);
    // A long list is sized once from the text up to its "]": every number
    // takes at least two characters with its separator. Growing it step by
    // step would copy it again and again.
    if (src.text && !src.replay && !src.hasPeek) {
      const char* from = src.text + src.at;
      const void* close = std::memchr(from, ']', size_t(src.size - src.at));
      const int64_t bytes = (close ? static_cast<const char*>(close) - from : src.size - src.at) +
                            int64_t(src.line.size() - std::min(src.linePos, src.line.size()));
      const size_t expected = size_t(std::min<int64_t>(bytes / 2 + 1, int64_t(1) << 28));
      if (expected > 4096) {
        if (ints) value->ints.reserve(expected);
        else value->floats.reserve(expected);
      }
    }
    for (;;) {
      if (Take_Plain_Number(src, ints, value) || Next_Number_Line(src)) continue;
      t = Next(src);
      if (!t) return fail("Missing ]", nullptr);
      if (t[0] == ']') break;
      if (!take(t)) return fail("Bad number", t);
    }
    // A partial last value is dropped.
    if (ints) value->ints.resize(value->ints.size() / size_t(width) * size_t(width));
    else value->floats.resize(value->floats.size() / size_t(width) * size_t(width));
    return true;
  }
  for (int k = 0; k < width; ++k) {
    t = Next(src);
    if (!t) return fail("Missing value", nullptr);
    if (!take(t)) return fail("Bad number", t);
  }
  return true;
}

// The next token of the prepared line when it is a plain decimal number,
// read in place: the bulk of a large world's lists. Anything else (the
// line's end, a bracket, a comment, other number forms) is left to the
// tokenizer, which reads it as before.
bool TRwvrml::Take_Plain_Number(tag_VRML_SOURCE& src, bool ints, tag_VRML_VALUE* value) {
  if (src.replay || src.hasPeek || stopped_ || !src.lineBegun) return false;
  const std::string& line = src.line;
  size_t at = src.linePos;
  while (at < line.size() && (line[at] == ' ' || line[at] == ',')) ++at;
  size_t end = at;
  while (end < line.size() && line[end] != ' ' && line[end] != ',') ++end;
  if (end == at) return false;
  const char* first = line.data() + at;
  const char* last = line.data() + end;
  if (ints) {
    long long v = 0;
    auto [ptr, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || ptr != last) return false;
    value->ints.push_back(int32_t(std::clamp<long long>(v, INT32_MIN, INT32_MAX)));
  } else {
    double d = 0;
    auto [ptr, ec] = std::from_chars(first, last, d);
    if (ec != std::errc() || ptr != last) return false;
    value->floats.push_back(float(d));
  }
  src.linePos = end < line.size() ? end + 1 : end;
  return true;
}

// At the end of a line of a number list the next line is read here, as the
// tokenizer would read it, so that its first number is read in place too.
bool TRwvrml::Next_Number_Line(tag_VRML_SOURCE& src) {
  if (src.replay || src.hasPeek || stopped_ || !src.lineBegun || src.ended) return false;
  const std::string& line = src.line;
  size_t at = src.linePos;
  while (at < line.size() && (line[at] == ' ' || line[at] == ',')) ++at;
  if (at < line.size()) return false;
  Read_VRML_Line(src);
  src.linePos = 0;
  return !(src.ended && src.line.empty());
}

bool TRwvrml::Read_Proto_Node(tag_VRML_SOURCE& src, bool external) {
  char text[600];
  const char* t = Next(src);
  if (!t) return false;
  auto proto = std::make_unique<tag_VRML_PROTO>();
  my_strncpy(proto->name, sizeof proto->name, t, 79);
  t = Next(src);
  if (!t || t[0] != '[') {
    my_sprintf(text, sizeof text, "Line: %d\nunexpected %s", lineNumber, t ? t : "end of file");
    Vrml_Error(text);
    return false;
  }
  // The interface: access, type, name and (for a PROTO's fields) a default.
  std::vector<tag_VRML_FIELD> entries;
  for (;;) {
    t = Next(src);
    if (!t) return false;
    if (t[0] == ']') break;
    int access = -1;
    if (!std::strcmp(t, "eventIn")) access = kEventIn;
    else if (!std::strcmp(t, "exposedField")) access = kExposedField;
    else if (!std::strcmp(t, "field")) access = kField;
    else if (!std::strcmp(t, "eventOut")) access = kEventOut;
    if (access < 0) {
      my_sprintf(text, sizeof text, "Line: %d\nunexpected %s", lineNumber, t);
      Vrml_Error(text);
      return false;
    }
    t = Next(src);
    int type = -1;
    for (int k = 0; t && k < kFieldTypes; ++k)
      if (!std::strcmp(t, kFieldTypeNames[k])) type = k;
    if (type < 0) {
      my_sprintf(text, sizeof text, "Line: %d\nUnknown field type: %s", lineNumber, t ? t : "");
      Vrml_Error(text);
      return false;
    }
    t = Next(src);
    if (!t) return false;
    char name[80];
    my_strncpy(name, sizeof name, t, 79);
    name[79] = 0;
    proto->fieldNames.push_back(name);
    tag_VRML_VALUE def;
    def.type = type;
    if (!external && (access == kField || access == kExposedField) && !Parse_Value(src, type, &def, 1)) return false;
    proto->defaults.push_back(std::move(def));
    entries.push_back({access, type, nullptr});
  }
  if (entries.empty()) {
    // Every PROTO has at least one interface field.
    proto->fieldNames.push_back("dummyField");
    tag_VRML_VALUE def;
    def.type = kSFInt32;
    def.ints.push_back(0);
    proto->defaults.push_back(def);
    entries.push_back({kField, kSFInt32, nullptr});
  }
  for (size_t i = 0; i < entries.size(); ++i) entries[i].name = proto->fieldNames[i].c_str();
  entries.push_back({kField, kSFBool, "endOfData"});
  proto->fieldList = std::move(entries);
  if (external) {
    // The location: one string or a bracketed list. An EXTERNPROTO declares no type.
    t = Next(src);
    if (t && t[0] == '[')
      while ((t = Next(src)) && t[0] != ']') {
      }
    return !stopped_;
  }
  t = Next(src);
  if (!t || t[0] != '{') {
    my_sprintf(text, sizeof text, "Line: %d\nunexpected %s", lineNumber, t ? t : "end of file");
    Vrml_Error(text);
    return false;
  }
  int open = 1;
  for (;;) {
    t = Next(src);
    if (!t) {
      my_sprintf(text, sizeof text, "Line: %d\nThe file ends inside PROTO %s", lineNumber, proto->name);
      Vrml_Error(text);
      return false;
    }
    if (t[0] == '{') ++open;
    else if (t[0] == '}' && --open == 0) break;
    proto->body.push_back(t);
  }
  protoList.push_back(std::move(proto));
  return true;
}

void TRwvrml::Do_Proto_Node(tag_VRML_NODE* instance, int depth) {
  char text[600];
  if (!instance || !instance->proto) return;
  for (const tag_VRML_PROTO* p : replaying)
    if (p == instance->proto) {
      my_sprintf(text, sizeof text, "Line: %d\nPROTO %s is used inside itself", instance->line, p->name);
      Vrml_Error(text);
      return;
    }
  if (protoReplayDepth >= kMaxProtoDepth) {
    my_sprintf(text, sizeof text, "Line: %d\nPROTO instances are nested too deeply", instance->line);
    Vrml_Error(text);
    return;
  }
  // An outermost instance weighs everything its body will make, instances
  // inside it multiplied out, before the first token is replayed.
  if (protoReplayDepth == 0) {
    std::vector<const tag_VRML_PROTO*> open;
    const int64_t nodes = Proto_Nodes(instance->proto, &open);
    if (Budget_Plus(int64_t(nodeList.size()), nodes) > kMaxNodes) {
      my_sprintf(text, sizeof text, "Line: %d\nPROTO %s makes too many nodes; the world is not read", instance->line,
                 instance->proto->name);
      Vrml_Error(text);
      return;
    }
    if (!Read_Budget_Take_Bytes(*vexa_, nodes, kNodeBytes, "The nodes of this world's PROTO instances")) {
      stopped_ = true;
      return;
    }
  }
  tag_VRML_SOURCE body;
  body.replay = &instance->proto->body;
  ++protoReplayDepth;
  replaying.push_back(instance->proto);
  instances_.push_back(instance);
  const int keptLine = lineNumber;
  std::vector<tag_VRML_NODE*> made;
  // The body's nodes become the instance's children.
  while (!stopped_) {
    const char* t = Next(body);
    if (!t) break;
    if (!std::strcmp(t, "PROTO") || !std::strcmp(t, "EXTERNPROTO")) {
      if (!Read_Proto_Node(body, t[0] == 'E')) break;
      continue;
    }
    if (!std::strcmp(t, "ROUTE")) {
      Skip_Route(body);
      continue;
    }
    std::string first = t;
    tag_VRML_NODE* n = Parse_Node(body, first.c_str(), depth + 1);
    if (n) made.push_back(n);
  }
  lineNumber = keptLine;
  for (tag_VRML_NODE* n : made) {
    if (n->kind != kUseKind) n->parent = instance;
    instance->children.push_back(n);
  }
  instances_.pop_back();
  replaying.pop_back();
  --protoReplayDepth;
}

// The nodes a PROTO's body makes when it is replayed: one for each brace
// that opens a node, and for an instance of a PROTO in scope what that one
// makes. A PROTO met again inside itself counts nothing here; the replay
// refuses it.
int64_t TRwvrml::Proto_Nodes(const tag_VRML_PROTO* proto, std::vector<const tag_VRML_PROTO*>* open) {
  if (auto it = protoNodes_.find(proto); it != protoNodes_.end()) return it->second;
  if (std::find(open->begin(), open->end(), proto) != open->end() || int(open->size()) >= kMaxProtoDepth) return 0;
  open->push_back(proto);
  int64_t nodes = 0;
  const std::vector<std::string>& body = proto->body;
  for (size_t i = 0; i < body.size(); ++i) {
    if (body[i] == "{") {
      nodes = Budget_Plus(nodes, 1);
    } else if (i + 1 < body.size() && body[i + 1] == "{") {
      if (const tag_VRML_PROTO* inner = Find_Proto(body[i].c_str())) nodes = Budget_Plus(nodes, Proto_Nodes(inner, open));
    }
  }
  open->pop_back();
  protoNodes_[proto] = nodes;
  return nodes;
}

namespace {
bool Has_Scheme(const std::string& url) {
  size_t i = 0;
  while (i < url.size() && (std::isalnum(static_cast<unsigned char>(url[i])) || url[i] == '+' || url[i] == '-' ||
                            url[i] == '.'))
    ++i;
  // One letter before ":" is a drive, not a scheme.
  return i > 1 && i < url.size() && url[i] == ':';
}
std::string Folder_Of(const std::string& path) {
  const size_t s = path.find_last_of("/\\");
  return s == std::string::npos ? std::string(".") : path.substr(0, s);
}
std::string Canonical(const std::string& path) {
  char* r = realpath(path.c_str(), nullptr);
  if (!r) return std::string();
  std::string out(r);
  std::free(r);
  return out;
}
bool Regular_File(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
}  // namespace

void TRwvrml::Do_Inline_File(tag_VRML_NODE* inlineNode, const std::string& urlText) {
  if (!inlineNode || stopped_ || openFiles.empty()) return;
  std::string url = urlText;
  if (url.compare(0, 7, "file://") == 0) url = url.substr(7);
  if (url.empty() || Has_Scheme(url)) return;  // nothing is fetched from the network
  for (char& c : url)
    if (c == '\\') c = '/';
  if (inlineDepth >= kMaxInlineDepth) return;
  // The url against the including file's folder, then its name in the top file's folder.
  std::string path;
  const std::string candidates[2] = {
      url[0] == '/' ? url : Folder_Of(openFiles.back()) + "/" + url,
      topFolder + "/" + url.substr(url.find_last_of('/') == std::string::npos ? 0 : url.find_last_of('/') + 1)};
  const std::string top = Canonical(topFolder);
  for (const std::string& c : candidates) {
    if (!Regular_File(c)) continue;
    const std::string real = Canonical(c);
    // Only files in the top file's folder or below are read.
    if (real.empty() || top.empty() || real.compare(0, top.size() + 1, top + "/") != 0) continue;
    path = real;
    break;
  }
  if (path.empty()) return;
  for (const std::string& f : openFiles)
    if (f == path) return;  // a world that inlines itself
  // A world inlined again is read once: later Inlines use its nodes, as USE
  // does, and the build weighs every use before it makes any.
  if (auto it = inlined_.find(path); it != inlined_.end()) {
    for (tag_VRML_NODE* root : it->second) {
      tag_VRML_NODE* u = New_Node(kUseKind, inlineNode->line);
      if (!u) return;
      u->use = root;
      u->defName = root->defName;
      inlineNode->children.push_back(u);
    }
    return;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!Read_Budget_Take_Bytes(*vexa_, 1, int64_t(bytes.size()), "The worlds this world inlines")) {
    stopped_ = true;
    return;
  }
  const int version = Header_Version(bytes.data(), int64_t(bytes.size()));
  if (version < 0) return;
  const int keptVersion = vrmlVersion;
  const int keptLine = lineNumber;
  std::vector<std::unique_ptr<tag_VRML_PROTO>> keptProtos;
  keptProtos.swap(protoList);  // PROTOs of one file are not seen in the other
  vrmlVersion = version;
  openFiles.push_back(path);
  ++inlineDepth;
  tag_VRML_SOURCE src;
  src.text = bytes.data();
  src.size = int64_t(bytes.size());
  Read_VRML_Line(src);  // the header line is never tokenised
  src.line.clear();
  std::vector<tag_VRML_NODE*> made;
  Do_Read_File(src, 0, &made);
  --inlineDepth;
  openFiles.pop_back();
  for (auto& p : protoList) retiredProtos_.push_back(std::move(p));
  protoList.swap(keptProtos);
  keptProtos.clear();
  vrmlVersion = keptVersion;
  lineNumber = keptLine;
  for (tag_VRML_NODE* n : made) {
    if (n->kind != kUseKind) n->parent = inlineNode;
    inlineNode->children.push_back(n);
  }
  if (!stopped_) inlined_[path] = made;
}
