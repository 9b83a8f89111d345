// XGL scanner, tag table, element nodes and the element stack.
#include "formats/mesh/rwxgl.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "app/vexabase.h"
#include "formats/mesh/xgl_internal.h"
#include "io/filescope.h"
#include "model/memory.h"
#include "model/mystring.h"

// Cuts the text given to Set_Text into tags and runs of data, recognises the tags, and owns the
// element nodes and the stack of open elements. Get_XGL_Segment passes a '<' to Get_XGL_Tag and
// anything else to Get_XGL_Data; both fill segment and return the position of the last character
// they kept. It then looks a tag's name up among those its mode accepts and leaves the outcome in
// the tag fields, which the next call resets, so callers must use them first. Nodes are known by
// their index in nodeList, and currentElement holds the index of the innermost open one.
// Alloc_xglStack must succeed before the first push.
TRwxgl* rwxgl = nullptr;

namespace {
// A name's place here is its tag number: kModeTags and the kXgl constants both index this table,
// as "mesh" at 15 is kXglMesh. Inserting or moving a name shifts the meaning of both.
const char* const kTagNames[TRwxgl::kTagCount] = {"unknown",
                                                  "world",
                                                  "object",
                                                  "objectref",
                                                  "include",
                                                  "extents",
                                                  "ref",
                                                  "reftype",
                                                  "includestatic",
                                                  "name",
                                                  "transform",
                                                  "forward",
                                                  "up",
                                                  "position",
                                                  "scale",
                                                  "mesh",
                                                  "surface",
                                                  "meshref",
                                                  "patch",
                                                  "f",
                                                  "s",
                                                  "fv1",
                                                  "fv2",
                                                  "fv3",
                                                  "l",
                                                  "lv1",
                                                  "lv2",
                                                  "linestyle",
                                                  "linewidth",
                                                  "linepattern",
                                                  "linepatternfactor",
                                                  "linestyleref",
                                                  "pt",
                                                  "pv1",
                                                  "pointstyle",
                                                  "pointsize",
                                                  "pointsyleref",
                                                  "p",
                                                  "pref",
                                                  "n",
                                                  "nref",
                                                  "tc",
                                                  "tcref",
                                                  "texture",
                                                  "texturebordercolor",
                                                  "textureref",
                                                  "texturergba",
                                                  "texturergb",
                                                  "texturergbaref",
                                                  "texturergbref",
                                                  "includetexturebuffer",
                                                  "replace",
                                                  "modulate",
                                                  "decal",
                                                  "repeat",
                                                  "clamp",
                                                  "height",
                                                  "width",
                                                  "tctransform",
                                                  "ss",
                                                  "st",
                                                  "ts",
                                                  "tt",
                                                  "cs",
                                                  "ct",
                                                  "mat",
                                                  "amb",
                                                  "diff",
                                                  "spec",
                                                  "emiss",
                                                  "alpha",
                                                  "shine",
                                                  "matref",
                                                  "background",
                                                  "backcolor",
                                                  "lighting",
                                                  "ambient",
                                                  "directionallight",
                                                  "direction",
                                                  "diffuse",
                                                  "specular",
                                                  "spheremap",
                                                  "center",
                                                  "radius",
                                                  "data",
                                                  "str",
                                                  "bin"};

// The tags each recognition mode accepts, in the order they are tried; -1 ends
// a row.
const int kModeTags[18][24] = {
    {-1},
    {1, 2, 65, 15, 17, 10, 75, 73, 43, -1},
    {15, 65, 43, 46, 47, 37, 39, 24, 19, 32, -1},
    {17, -1},
    {65, 66, 67, 68, 69, 70, 71, -1},
    {37, -1},
    {39, -1},
    {32, 72, 45, 33, 38, 40, 41, -1},
    {24, 72, 45, 25, 26, 38, 40, 41, -1},
    {19, 72, 45, 21, 22, 23, 38, 40, 41, -1},
    {10, 11, 12, 13, 14, -1},
    {73, 74, -1},
    {75, 76, 77, 78, 79, 80, 81, 82, 83, -1},
    {46, -1},
    {47, -1},
    {43, 46, 47, 48, 49, 50, 6, 7, 51, 52, 53, 54, 55, 44, 58, 59, 60, 61, 62, 63, 64, -1},
    {84, 85, 86, -1},
    {9, -1},
};

// Space is not among these, since it separates the attributes inside a tag; the scanners skip only
// leading spaces.
bool Dropped(char c) { return c == '\r' || c == '\n' || c == '\t'; }
}  // namespace

TRwxgl::TRwxgl(TVexaBase* core) : vexa_(core) {
  for (int i = 0; i < kTagCount; ++i) tagNames[i] = kTagNames[i];
  Reset_Segment_Result();
  // An empty segment; clearing it whole would cost fresh pages at start-up.
  segment[0] = 0;
  std::memset(numText, 0, sizeof numText);
  std::memset(oneObjectName, 0, sizeof oneObjectName);
}

TRwxgl::~TRwxgl() {
  Free_All_Nodes();
  Free_xglStack();
}

// Runs at the start of every Get_XGL_Segment, so that an ID or a size from one tag can't be taken
// for the next one's.
void TRwxgl::Reset_Segment_Result() {
  tagFound = 0;
  tagNumber = -1;
  tagId = -1;
  tagIdName = -1;
  tagWidth = 0;
  tagHeight = 0;
  tagEndsEnclosing = 0;
}

void TRwxgl::Poll(int at) {
  vexa_->Display_Msg_PercentRead_CheckAbort(at, int(fileSize));
}

// ---- scanner
// -----------------------------------------------------------------------

int TRwxgl::Get_XGL_Tag(int start) {
  segment[0] = 0;
  if (!Valid_Start(start)) return start;
  int n = 0, result = start;
  bool first = true;
  for (int64_t i = start; i < fileSize; ++i) {
    char c = fileText[i];
    if (Dropped(c)) continue;
    if (first && c == ' ') continue;
    if (first) {
      // Something other than a tag comes first: the position returned is the start and segment
      // stays empty.
      if (c != '<') return start;
      first = false;
    }
    // An overlong tag is still walked to its '>', so the position returned is right, but the
    // characters that don't fit are dropped.
    if (n < kSegmentSize) segment[n++] = c;
    result = int(i);
    if (c == '>') break;
  }
  // A full buffer gives up its last character to the terminator, leaving 32767. A tag cut this way
  // normally lacks its '>' and is then not recognised by Get_XGL_Segment.
  if (n >= kSegmentSize) n = kSegmentSize - 1;
  segment[n] = 0;
  return result;
}

// Keeps inner spaces and stops before the next '<'. For a line break followed by " 1, 2</P>" from
// position 0, segment becomes "1, 2" and the result is 5, the place of the 2, so reading on from 6
// meets the end tag.
int TRwxgl::Get_XGL_Data(int start) {
  segment[0] = 0;
  if (!Valid_Start(start)) return start;
  int n = 0, result = start;
  bool first = true;
  for (int64_t i = start; i < fileSize; ++i) {
    char c = fileText[i];
    if (Dropped(c)) continue;
    if (first && c == ' ') continue;
    if (c == '<') {
      // No data before the tag: segment stays empty and the start comes back.
      if (first) return start;
      break;
    }
    first = false;
    if (n < kSegmentSize) segment[n++] = c;
    result = int(i);
  }
  if (n >= kSegmentSize) n = kSegmentSize - 1;
  segment[n] = 0;
  return result;
}

// Mode 0 returns the raw segment without looking at tag names; modes 1 to 17 pick a row of
// kModeTags. An unrecognised tag still fills segment, but tagFound stays 0.
int TRwxgl::Get_XGL_Segment(int start, int mode) {
  Reset_Segment_Result();
  int result = start;
  segment[0] = 0;
  segmentBegin = start;
  if (!Valid_Start(start)) return start;
  // Looking for a cancel on every segment would be costly, so it happens on each 4096th.
  if (++segmentsRead % kSegmentsPerPoll == 0) {
    Poll(start);
    // A cancelled read meets the end of the text wherever it is.
    if (vexa_->errorCount) return int(fileSize - 1);
  }
  for (int64_t i = start; i < fileSize;) {
    segment[0] = 0;
    while (i < fileSize && (Dropped(fileText[i]) || fileText[i] == ' ')) ++i;
    // Only blanks are left. The result is then the start itself, which a single character of data
    // there would give too; the empty segment tells the two apart.
    if (i >= fileSize) break;
    segmentBegin = int(i);
    if (fileText[i] == '<') {
      result = Get_XGL_Tag(int(i));
      size_t len = std::strlen(segment);
      bool comment = len >= 5 && std::strncmp(segment, "<!--", 4) == 0 && std::strcmp(segment + len - 3, "-->") == 0;
      if (!comment) break;
      i += 1;
      continue;
    }
    result = Get_XGL_Data(int(i));
    break;
  }
  if (!segment[0] || mode == 0) return result;

  size_t len = std::strlen(segment);
  // Data ends here with tagFound still 0, and so does a tag whose '>' is missing.
  if (len < 3 || segment[0] != '<' || segment[len - 1] != '>') return result;
  bool closing = segment[1] == '/';
  const char* body = segment + (closing ? 2 : 1);
  size_t bodyLen = std::strcspn(body, ">");
  // The tokenizer cuts up the text it is given, so it works on a copy and segment stays whole for
  // the caller. Whatever the shared lineBuffer held before is lost.
  char* line = vexa_->lineBuffer;
  if (bodyLen >= sizeof vexa_->lineBuffer) bodyLen = sizeof vexa_->lineBuffer - 1;
  std::memcpy(line, body, bodyLen);
  line[bodyLen] = 0;

  static const char kNameDelims[] = " ,=\"";
  static const char kValueDelims[] = " ,='\"";
  char* context = nullptr;
  char name[80] = {};
  char* token = my_strtok(line, kNameDelims, &context);
  // A name of 80 characters or more leaves name empty, which matches no tag.
  if (token && std::strlen(token) < sizeof name) my_strcpy(name, sizeof name, token);
  int id = -1, width = 0, height = 0;
  int64_t idName = -1;
  // Attributes come in pairs of name and value. In TEXTURERGB ID="7" WIDTH="64", the first pass
  // reads ID and 7, the second WIDTH and 64; a name with no value after it ends the loop. Unknown
  // attributes are read and ignored.
  while (context) {
    char* attribute = my_strtok(nullptr, kNameDelims, &context);
    if (!attribute) break;
    char* value = my_strtok(nullptr, kValueDelims, &context);
    if (!value) break;
    // The ID is kept twice: as an int for tagId, and whole in 64 bits for the points and normals,
    // whose IDs may be larger than an int holds.
    if (my_stricmp(attribute, "ID") == 0)
      id = std::atoi(value), idName = Xgl_Id(value);
    else if (my_stricmp(attribute, "WIDTH") == 0)
      width = std::atoi(value);
    else if (my_stricmp(attribute, "HEIGHT") == 0)
      height = std::atoi(value);
  }

  int number = -1;
  // The range check protects the lookup, as kModeTags has rows 0 to 17 only.
  if (name[0] && mode >= 1 && mode <= 17) {
    for (const int* t = kModeTags[mode]; *t >= 0; ++t)
      if (my_stricmp(name, tagNames[*t]) == 0) {
        number = *t;
        break;
      }
    // Mode 1 falls back on the whole table, so a known tag gets its number even where it isn't
    // expected. The other modes report only the tags of their row.
    if (number < 0 && mode == 1)
      for (int t = 1; t < kTagCount; ++t)
        if (my_stricmp(name, tagNames[t]) == 0) {
          number = t;
          break;
        }
  }
  // Checked apart from the mode's row: an OBJECT's end tag met while reading a material has no
  // number in that mode, yet the handler must learn that its own element is over. Open_Element_End
  // relies on this flag. An entry of 2002 less kXglClose gives 2, "object".
  if (closing)
    for (int k = 0; k < enclosingCount; ++k)
      if (my_stricmp(name, tagNames[enclosingEnds[k] - kXglClose]) == 0) tagEndsEnclosing = 1;
  if (number > 0) {
    // End tags are told from start tags by number alone: a closing MESH gives 2015.
    if (closing) number += kXglClose;
    tagFound = 1;
    tagNumber = number;
    tagId = id;
    tagIdName = idName;
    tagWidth = width;
    tagHeight = height;
  }
  return result;
}

// ---- nodes
// -----------------------------------------------------------------------------

tag_XGL_NODE* TRwxgl::Alloc_XGL_Node() {
  // The list owns the node from here on, and Free_All_Nodes releases it. On failure errorCount
  // rises and null is returned, with no half-registered node left behind.
  tag_XGL_NODE* node = Model_New<tag_XGL_NODE>(1);
  if (!node || nodeList.Add(node) < 0) {
    Model_Free(node);
    ++vexa_->errorCount;
    vexa_->Display_OutOfMemory_Msg("XGL Node", unsigned(sizeof(tag_XGL_NODE)));
    return nullptr;
  }
  return node;
}

tag_XGL_NODE* TRwxgl::Node(int index) const { return static_cast<tag_XGL_NODE*>(nodeList.GetItem(index)); }

namespace {
// Frees the records one by one, then their list. The pointer is taken by reference so that the
// owner's field ends up null.
template <class T>
void Free_Records(TMy_Pointer_List*& list) {
  if (!list) return;
  for (int i = 0; i < list->GetCount(); ++i) Model_Free(list->GetItem(i));
  delete list;
  list = nullptr;
}
}  // namespace

// Frees the node and all it holds, inner records first, since they are reached only through it.
// The entry in nodeList is left in place, so the caller must clear the list afterwards.
void TRwxgl::Free_Node(tag_XGL_NODE* node) {
  if (!node) return;
  Model_Free(node->name);
  Free_Records<tag_XGL_MATERIAL>(node->materials);
  Free_Records<tag_XGL_TEXTURE>(node->textures);
  Free_Records<tag_XGL_IMAGE>(node->rgbImages);
  Free_Records<tag_XGL_IMAGE>(node->rgbaImages);
  if (tag_XGL_MESH* mesh = node->mesh) {
    Free_Records<tag_XGL_POSITION>(mesh->positions);
    Free_Records<tag_XGL_NORMAL>(mesh->normals);
    Free_Records<tag_XGL_POINT>(mesh->points);
    Free_Records<tag_XGL_LINE>(mesh->lines);
    Free_Records<tag_XGL_FACE>(mesh->faces);
    Model_Free(mesh);
  }
  Model_Free(node->transform);
  Model_Free(node);
}

void TRwxgl::Free_All_Nodes() {
  for (int i = 0; i < nodeList.GetCount(); ++i) Free_Node(Node(i));
  nodeList.Clear();
  // The index is keyed by the address of lists that were just freed and points at their records.
  // Left filled, it could answer for a new list that happens to get the same address.
  idIndexes_.clear();
}

// ---- element stack
// -------------------------------------------------------------------------

void TRwxgl::Alloc_xglStack() {
  // The caller sets stackCapacity beforehand; at its initial 0 nothing is allocated. An existing
  // stack is kept as it is.
  if (stackArray || stackCapacity <= 0) return;
  stackArray = Model_New<int>(stackCapacity);
  if (!stackArray) {
    ++vexa_->errorCount;
    vexa_->Display_OutOfMemory_Msg64("XGL Stack", uint64_t(stackCapacity) * 4u);
  }
}

void TRwxgl::Resize_xglStack() {
  int* old = stackArray;
  int oldCapacity = stackCapacity;
  // Nesting deeper than this is hostile input, not a model.
  if (oldCapacity + 100 > kMaxStackCapacity) {
    Refuse_Read(*vexa_, nullptr, "The objects of this XGL document are nested too deeply to be read.", kAbortTitle,
                MB_ICONWARNING);
    return;
  }
  int* grown = Model_New<int>(oldCapacity + 100);
  if (!grown) {
    ++vexa_->errorCount;
    vexa_->Display_OutOfMemory_Msg64("XGL Stack", (uint64_t(oldCapacity) + 100u) * 4u);
    stackArray = old;
    stackCapacity = oldCapacity;
    return;
  }
  // The entries must be copied before the old array is freed. Until then a failure leaves the old
  // stack and its capacity in force.
  if (old) std::memcpy(grown, old, size_t(oldCapacity) * sizeof(int));
  Model_Free(old);
  stackArray = grown;
  stackCapacity = oldCapacity + 100;
}

void TRwxgl::Push_xglStack(int i) {
  // Only the index of a node already in nodeList can be opened; otherwise nothing is pushed and no
  // element is current.
  if (!stackArray || i < 0 || i >= nodeList.GetCount()) {
    currentElement = -1;
    return;
  }
  if (stackLength >= stackCapacity) {
    int before = stackCapacity;
    Resize_xglStack();
    // Resize_xglStack returns no status, so an unchanged capacity is the sign that it refused or
    // ran out of memory. Writing on would run past the array.
    if (stackCapacity == before) {
      currentElement = -1;
      return;
    }
  }
  // What goes on the stack is the element around the new one, not the new one itself. From -1,
  // pushing 0 and then 3 leaves -1, 0 on the stack with 3 current; one pop makes 0 current again.
  stackArray[stackLength++] = currentElement;
  currentElement = i;
}

// Returns to the enclosing element. A pop with nothing on the stack gives -1, the same value as
// outside all elements.
void TRwxgl::Pop_xglStack() {
  if (stackArray && stackLength > 0)
    currentElement = stackArray[--stackLength];
  else
    currentElement = -1;
}

// The capacity and length stay as they were. Without an array, Push and Pop merely set
// currentElement to -1.
void TRwxgl::Free_xglStack() {
  Model_Free(stackArray);
  stackArray = nullptr;
}
