/*
 * Reads a CableMod model into the current model, giving each placed surface that has nodes and
 * triangles its own layer and chunk. Read_CableMod_File loads the text, Scan_Tags turns it into a
 * flat list of elements with coordinates and names in side tables, Link_Parents adds the nesting,
 * and Build_Meshes walks the list and calls Do_Mesh for each surface or repeat. The order is
 * fixed, since each step reads what the one before left in the object's members. Is_It_CableMod
 * stands apart and only looks at the start of a file.
 */
#include "formats/render/rwcablemod.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "app/vexabase.h"
#include "formats/kit/mesh_common.h"
#include "formats/render/render_limits.h"
#include "io/filescope.h"
#include "io/iotypes.h"
#include "io/io_part.h"
#include "layers/layers_part.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"

TRwcablemod* rwcablemod = nullptr;

namespace {
// Indexed by tag number: Scan_Tags stores the index of the matching name as the element's tag, so
// the order here must follow the class's tag constants.
const char* const kTagNames[TRwcablemod::kTagCount] = {
    "unknown",      "Harness",     "DefaultSettings", "Laying",     "Materials",       "CableLib",    "Shapes3D",
    "Topology",     "Cabling",     "Interfaces",      "Connectors", "Connections",     "Fixings",     "ObjectGroups",
    "Surface",      "Location",    "Rotation",        "RotationCenter", "ViewOptions", "Definition",  "Films",
    "Nodes",        "SurfaceElements", "Node",        "Ep",         "pt",              "Film",        "Conductivity",
    "Permittivity", "TanDelta",    "Knots",           "Segments",   "Routes"};
constexpr const char* kTitle = "Reading CableMod File";

// The tags whose nesting Link_Parents follows. Others do not count as a level: a Surface inside
// Topology inside Shapes3D still has Shapes3D as its parent.
bool Is_Level(int tag) {
  return tag == TRwcablemod::kLaying || tag == TRwcablemod::kShapes3D || tag == TRwcablemod::kSurface ||
         tag == TRwcablemod::kDefinition;
}

// A decimal integer: blanks, a sign, digits; 0 without digits; clamped.
int64_t Int_Of(const char* text) {
  // Plain digits, by far the most common, skip strtoll's general reading;
  // anything else (blanks, '+', a run longer than the window) takes it.
  constexpr size_t kWindow = 24;
  const char* window = text + strnlen(text, kWindow);
  long long n = 0;
  const auto r = std::from_chars(text, window, n);
  // A run that fills the window may go on past it, so strtoll reads it afresh. "12345678901" fits
  // the window, and the clamp below turns it into 2147483647.
  if (r.ec != std::errc() || (r.ptr == text + kWindow)) n = std::strtoll(text, nullptr, 10);
  return std::clamp<long long>(n, INT_MIN, INT_MAX);
}

// my_strtok over one set of delimiters, by table: it runs for every
// attribute of millions of tags.
struct Splitter {
  bool is[256] = {};
  explicit Splitter(const char* delimiters) {
    for (; *delimiters; ++delimiters) is[static_cast<unsigned char>(*delimiters)] = true;
  }
  // Cuts the next word out of the text in place: the delimiter after it becomes a zero and
  // *context moves past it. At the end of the text *context becomes null, so a further call
  // returns null too.
  char* Next(char** context) const {
    char* p = *context;
    if (!p) return nullptr;
    while (*p && is[static_cast<unsigned char>(*p)]) ++p;
    char* end = p;
    while (*end && !is[static_cast<unsigned char>(*end)]) ++end;
    *context = *end ? end + 1 : nullptr;
    if (end == p) return nullptr;
    *end = 0;
    return p;
  }
};
// A quote ends a name but not a value: X="1.5" gives the name X and the value "1.5" with its
// quotes, which Read_Attributes takes off.
const Splitter kWordEnds(" ,"), kNameEnds(" ,=\""), kValueEnds(" ,=");

// Right-handed turns about x, y and z, in degrees.
void Turn(double* p, int axis, double degrees) {
  const double a = degrees * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
  // The two axes that change, in cyclic order. A turn about z (axis 2) gives i = 0 and j = 1, and
  // 90 degrees takes (1, 0, 0) to (0, 1, 0).
  const int i = (axis + 1) % 3, j = (axis + 2) % 3;
  const double u = p[i] * c - p[j] * s, w = p[i] * s + p[j] * c;
  p[i] = u;
  p[j] = w;
}
}  // namespace

// Returns 1 when the start of the file holds all three marks, in any order and letter case. It
// overwrites lineBuffer and moves the stream.
int TRwcablemod::Is_It_CableMod(uint64_t stream) {
  TVexaBase& v = *vexa_;
  constexpr int64_t kLook = 32668;
  v.Io().MyFileRewind(stream, nullptr);
  std::memset(v.lineBuffer, 0, kLook);
  const int64_t got = v.Io().MyFileRead(stream, v.lineBuffer, kLook, nullptr);
  if (got <= 0) return 0;
  v.lineBuffer[std::min(got, kLook) - 1] = 0;
  bool mark = false, harness = false, laying = false;
  for (int64_t i = 0; i + 8 <= got; ++i) {
    const char* p = v.lineBuffer + i;
    mark = mark || my_strnicmp(p, "CableMod", 8) == 0;
    harness = harness || my_strnicmp(p, "<Harness", 8) == 0;
    laying = laying || my_strnicmp(p, "<Laying", 7) == 0;
    if (mark && harness && laying) return 1;
  }
  return 0;
}

// Splits the rest of a tag into names and values and stores those its kind uses. e->tag and
// e->slot must be set beforehand, as coordinates and names go straight into the side tables. Stops
// at the first name without a value.
void TRwcablemod::Read_Attributes(char* text, Element* e) {
  char* p = text;
  for (;;) {
    char* name = kNameEnds.Next(&p);
    char* value = name ? kValueEnds.Next(&p) : nullptr;
    if (!name || !value) return;
    size_t n = std::strlen(value);
    // In <pt RefID="4"/> the slash sticks to the value, so it must go before the closing quote can
    // be found; 4 is left.
    if (n > 0 && value[n - 1] == '/') value[--n] = 0;
    if (n > 2) {
      if (value[n - 1] == '"') value[--n] = 0;
      if (value[0] == '"') ++value, --n;
    }
    if (n == 0) continue;
    const int tag = e->tag;
    // A Surface's slot counts into names_, not places_, so it must take no coordinates.
    const bool placed = e->slot >= 0 && tag != kSurface;
    if (my_stricmp(name, "Index") == 0) {
      // A pt is known by its RefId and a Definition by its text alone.
      if (tag != kPt && tag != kDefinition) e->value = Int_Of(value);
    } else if (placed && (my_stricmp(name, "X") == 0 || my_stricmp(name, "Y") == 0 || my_stricmp(name, "Z") == 0)) {
      const int k = std::toupper(static_cast<unsigned char>(name[0])) - 'X';
      places_[size_t(e->slot)][size_t(k)] = my_stricmp(value, "NaN") == 0 ? 0 : my_atof_d(value);
    } else if (tag == kPt && my_stricmp(name, "RefID") == 0) {
      e->value = Int_Of(value);
    } else if (tag == kSurface && my_stricmp(name, "Name") == 0) {
      names_[size_t(e->slot)] = value;
    }
  }
}

// Records every known tag in file order. False when the file cannot be
// read as a whole (a tag too long, or the file ends inside a tag or comment).
bool TRwcablemod::Scan_Tags() {
  TVexaBase& v = *vexa_;
  char* text = text_.get();
  const int64_t size = textSize_;
  // Where the next '<' or '>' lies at `from` or after, or -1.
  auto next = [&](char c, int64_t from) -> int64_t {
    if (from >= size) return -1;
    const void* at = std::memchr(text + from, c, size_t(size - from));
    return at ? static_cast<const char*>(at) - text : -1;
  };
  size_t nameLength[kTagCount];
  for (int t = 0; t < kTagCount; ++t) nameLength[t] = std::strlen(kTagNames[t]);
  for (int64_t start = next('<', 0); start >= 0;) {
    int64_t end = next('>', start + 1);
    if (start + 4 < size && std::strncmp(text + start + 1, "!--", 3) == 0) {
      // A comment ends at the first "-->" after its opening.
      while (end >= 0 && !(end > 1 && text[end - 1] == '-' && text[end - 2] == '-')) end = next('>', end + 1);
      if (end < 0) {
        v.aka_MessageBox("The file ends inside a comment.", kTitle, MB_ICONWARNING);
        ++v.errorCount;
        return false;
      }
      start = next('<', end + 1);
      continue;
    }
    if (end < 0) {
      v.aka_MessageBox("The file ends inside a tag.", kTitle, MB_ICONWARNING);
      ++v.errorCount;
      return false;
    }
    if (end - start > kMaxTagLength) {
      v.aka_MessageBox("A tag is longer than 32768 characters: the file cannot be read.", kTitle, MB_ICONWARNING);
      ++v.errorCount;
      return false;
    }
    // The tag's text is split where it lies: nothing reads it again.
    text[start] = text[end] = 0;
    char* p = text + start + 1;
    char* word = kWordEnds.Next(&p);
    if (!word) return true;  // a tag without a word ends the scan
    const bool closing = word[0] == '/';
    if (closing) ++word;
    const size_t length = std::strlen(word);
    int tag = kUnknown;
    for (int t = 1; t < kTagCount && tag == kUnknown; ++t)
      if (nameLength[t] == length && my_stricmp(word, kTagNames[t]) == 0) tag = t;
    if (tag != kUnknown) {
      Element e;
      e.tag = closing ? tag + kClosing : tag;
      if (!closing) {
        // The Index a Definition places again is its text.
        if (tag == kDefinition) e.value = Int_Of(text + end + 1);
        // The slot is handed out before Read_Attributes, which writes into it. Coordinates the tag
        // does not give stay 0.
        if (tag == kNode || tag == kLocation || tag == kRotation || tag == kRotationCenter) {
          e.slot = int(places_.size());
          places_.push_back({});
        } else if (tag == kSurface) {
          e.slot = int(names_.size());
          names_.emplace_back();
        }
        Read_Attributes(p, &e);
      }
      // Read_CableMod_File sized elements_ for as many tags as the text can hold, so the index
      // stays inside.
      elements_[size_t(elementCount_++)] = e;
    }
    start = next('<', end + 1);
  }
  return true;
}

// Gives each opening level tag the index of the level around it, or -1 at the top. With Shapes3D
// at 0, a Surface at 1 closed at 9 and another Surface at 10, both get parent 0, because the
// closing tag brings current back to 0.
void TRwcablemod::Link_Parents() {
  std::vector<int> stack;
  int current = -1;
  for (size_t i = 0; i < size_t(elementCount_); ++i) {
    Element& e = elements_[i];
    e.parent = -1;
    if (Is_Level(e.tag)) {
      e.parent = current;
      stack.push_back(current);
      current = int(i);
    } else if (e.tag > kClosing && Is_Level(e.tag - kClosing)) {
      current = stack.empty() ? -1 : stack.back();
      if (!stack.empty()) stack.pop_back();
    }
  }
}

// Builds one Surface in two walks over its elements: the first counts, the second fills. s is the
// index right after the Surface tag. Returns the index of the closing tag, or s when there is
// none.
int TRwcablemod::Do_Mesh(int s) {
  TVexaBase& v = *vexa_;
  const int n = elementCount_;
  double l[3] = {}, r[3] = {}, c[3] = {};
  int64_t nodes = 0, triangles = 0, base = 0;
  int close = -1;
  for (int i = s; i < n; ++i) {
    const Element& e = elements_[size_t(i)];
    if (e.tag == kSurface + kClosing) {
      close = i;
      break;
    }
    if (e.tag == kLocation) std::copy_n(places_[size_t(e.slot)].data(), 3, l);
    if (e.tag == kRotation) std::copy_n(places_[size_t(e.slot)].data(), 3, r);
    if (e.tag == kRotationCenter) std::copy_n(places_[size_t(e.slot)].data(), 3, c);
    // The smallest node number becomes base and slots count from it: with nodes 5 to 8, node 7
    // takes slot 2.
    if (e.tag == kNode) base = nodes++ == 0 ? e.value : std::min(base, e.value);
    if (e.tag == kEp) ++triangles;
  }
  if (close < 0) {
    v.aka_MessageBox("A Surface has no closing tag: the file is cut short.", kTitle, MB_ICONWARNING);
    ++v.errorCount;
    return s;
  }
  // An empty Surface makes no layer and is no error.
  if (nodes == 0 || triangles == 0) return close;
  if (nodes > INT_MAX / 3 || triangles > INT_MAX / 3) {
    v.aka_MessageBox("A Surface holds more nodes or triangles than one object can.", kTitle, MB_ICONWARNING);
    ++v.errorCount;
    return close;
  }
  auto points = Model_Make_Block<double>(uint64_t(nodes) * 3);
  auto corners = Model_Make_Block<int>(uint64_t(triangles) * 3);
  if (!points || !corners) {
    v.Display_OutOfMemory_Msg64("cmSurface", Model_ByteCount(nodes, 3 * sizeof(double)));
    ++v.errorCount;
    return close;
  }
  int64_t k = -1;
  // The next corner of the open Ep; 3 means none is wanted, so pt tags outside an Ep or after its
  // third corner are passed over.
  int cornerAt = 3;
  for (int i = s; i < close; ++i) {
    const Element& e = elements_[size_t(i)];
    if (e.tag == kNode) {
      const int64_t slot = e.value - base;
      if (slot >= 0 && slot < nodes) std::copy_n(places_[size_t(e.slot)].data(), 3, &points[size_t(slot) * 3]);
    } else if (e.tag == kEp) {
      ++k;
      cornerAt = 0;
    } else if (e.tag == kEp + kClosing) {
      cornerAt = 3;
    } else if (e.tag == kPt && k >= 0 && cornerAt < 3) {
      // Corners outside the surface are left to the after-read range check.
      const int64_t corner = e.value - base;
      corners[size_t(k) * 3 + size_t(cornerAt++)] = corner >= 0 && corner < nodes ? int(corner) : -1;
    }
  }

  // s - 1 is the Surface tag itself. On a repeat, a named surface asks for the same layer name
  // again, while an unnamed one takes a new number.
  std::string name = names_[size_t(elements_[size_t(s) - 1].slot)];
  if (name.empty()) {
    char numbered[96];
    my_sprintf(numbered, sizeof numbered, "%s_%04d", v.defaultObjectName, surfaceCounter_++);
    name = numbered;
  }
  tag_DXF_LAYER* layer = v.Layers().Find_Layer_Given(kNewLayer, name);
  tag_DXF_DATA* chunk = layer ? v.Storage().Alloc_DXF_Data(kModelChunks, nullptr, layer) : nullptr;
  if (!chunk) {
    ++v.errorCount;
    return close;
  }
  chunk->layer = layer;
  chunk->vertexCount = int(nodes);
  chunk->edgeCount = int(triangles * 3);
  chunk->faceCount = int(triangles);
  v.Storage().Alloc_Vertexs(chunk);
  if (!v.errorCount) v.Storage().Alloc_Edges(chunk);
  if (!v.errorCount) v.Storage().Alloc_Connects(chunk);
  if (v.errorCount || !chunk->vertexs || !chunk->edges || !chunk->faces) {
    if (!v.errorCount) ++v.errorCount;
    return close;
  }
  for (int64_t i = 0; i < nodes; ++i) {
    double p[3];
    // The location is added before the turns, so it is turned as well. With location (1, 0, 0),
    // centre 0 and 90 degrees about z, the point (1, 0, 0) becomes (2, 0, 0) and ends at (0, 2,
    // 0).
    for (int a = 0; a < 3; ++a) p[a] = points[size_t(i) * 3 + size_t(a)] + l[a] - c[a];
    for (int a = 0; a < 3; ++a) Turn(p, a, r[a]);
    tag_FVECTOR* out = Get_Vertex(chunk->vertexs, int(i));
    out->x = p[0] + c[0];
    out->y = p[1] + c[1];
    out->z = p[2] + c[2];
  }
  for (int64_t t = 0; t < triangles; ++t) {
    const int* q = &corners[size_t(t) * 3];
    Mesh_Triangle(chunk, int(t), int(t) * 3, q[0], q[1], q[2]);
  }
  layer->used = layer->display = 1;
  return close;
}

void TRwcablemod::Build_Meshes() {
  TVexaBase& v = *vexa_;
  const int n = elementCount_;
  auto parentIs = [&](const Element& e, int tag) { return e.parent >= 0 && elements_[size_t(e.parent)].tag == tag; };
  surfaceCounter_ = 0;
  copies_ = 0;
  // The first Surface of each Index, for the Definitions that place it again.
  std::unordered_map<int64_t, int> firstSurface;
  // Filled before the walk, so a Definition may come before its Surface. emplace keeps the first
  // entry of a repeated Index, whatever the Surface's parent.
  for (int s = 0; s < n; ++s)
    if (elements_[size_t(s)].tag == kSurface) firstSurface.emplace(elements_[size_t(s)].value, s);
  for (int i = 0; i < n && v.errorCount == 0; ++i) {
    const Element& e = elements_[size_t(i)];
    if (e.tag != kSurface && e.tag != kDefinition) continue;
    if (!parentIs(e, kShapes3D)) {
      // Not where surfaces belong: skipped with all it holds.
      while (i + 1 < n && elements_[size_t(i) + 1].tag != e.tag + kClosing) ++i;
      // i stands just before the closing tag, which the loop then passes, as it is neither Surface
      // nor Definition.
      continue;
    }
    if (e.tag == kSurface) {
      // Going on from the closing tag keeps a Definition inside the Surface from being taken as a
      // repeat.
      i = Do_Mesh(i + 1);
      continue;
    }
    // A Definition here places the Surface whose Index it holds once more.
    const auto found = firstSurface.find(e.value);
    // An Index that no Surface has places nothing and raises no error.
    if (found != firstSurface.end()) {
      if (++copies_ > kMaxPlacedCopies) {
        v.aka_MessageBox("The file places its surfaces again more than 100000 times.", kTitle, MB_ICONWARNING);
        ++v.errorCount;
      } else {
        // The returned index belongs to the Surface placed, not to this Definition, so it is not
        // used.
        Do_Mesh(found->second + 1);
      }
    }
    ++i;  // its closing tag
  }
}

void TRwcablemod::Read_CableMod_File(const char* path) {
  TVexaBase& v = *vexa_;
  TReadScope file(v, path);
  if (!file.Enter(kKindCableMod)) return;
  const int64_t size = file.Size();
  // One byte more than the file: the last tag's text ends there.
  text_ = Model_Make_Block<char>(uint64_t(size) + 1);
  if (!text_) {
    v.Display_OutOfMemory_Msg64("cmBuffer", uint64_t(size) + 1);
    return;
  }
  textSize_ = size;
  v.Io().MyFileRewind(file.Handle(), nullptr);
  const int64_t got = v.Io().MyFileRead(file.Handle(), text_.get(), size, nullptr);
  file.Close();
  elementCount_ = 0;
  places_.clear();
  names_.clear();
  // Each element is a tag of four bytes or more that opens with '<'.
  const int64_t room = std::min<int64_t>(std::count(text_.get(), text_.get() + size, '<'), size / 4);
  if (got != size) {
    v.aka_MessageBox("The file could not be read whole.", kTitle, MB_ICONWARNING);
    ++v.errorCount;
  } else if (room > INT_MAX || !(elements_ = Model_Make_Block<Element>(uint64_t(room)))) {
    v.Display_OutOfMemory_Msg64("cmElements", Model_ByteCount(room, sizeof(Element)));
    ++v.errorCount;
  } else {
    const bool scanned = Scan_Tags();
    // The elements hold all the build needs: the text goes first.
    text_.reset();
    if (scanned && elementCount_ > 0) {
      Link_Parents();
      Build_Meshes();
    }
  }
  // Reached after a failed scan or build too. clear alone would keep the vectors' memory, so
  // shrink_to_fit asks for it to be given back.
  text_.reset();
  textSize_ = 0;
  elements_.reset();
  elementCount_ = 0;
  places_.clear();
  places_.shrink_to_fit();
  names_.clear();
  names_.shrink_to_fit();
  if (v.errorCount == 0 && v.currentModel->firstDXF) {
    v.Layers().Fix_Duplicate_Layer_Names();
    v.Model().Set_DXF_Pens_After_Read();
  }
}
