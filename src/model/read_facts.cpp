#include "model/read_facts.h"

#include <cstdint>
#include <new>
#include <unordered_map>

#include "model/paged.h"
#include "model/records.h"

namespace {

// A chunk as its reader left it: the record, its arrays and their counts,
// and the ends of the first and last edges and faces, which another chunk
// made later in the same places would hardly repeat.
struct Told_Chunk {
  const tag_DXF_DATA* chunk;
  const void *vertices, *edges, *faces;
  int vertexCount, edgeCount, faceCount;
  int32_t ends[2][2 + 6];
  bool keeps;  // the weld would keep the chunk whole
  bool welding;
  bool leftAsWelded;
};

Told_Chunk Now(tag_DXF_DATA* c) {
  Told_Chunk t{c, c->vertexs, c->edges, c->faces, c->vertexCount, c->edgeCount, c->faceCount, {}, false, false, false};
  for (int k = 0; k < 2; ++k) {
    int32_t* at = t.ends[k];
    if (const tag_EDGE* e = c->edgeCount > 0 ? Get_Edge(c->edges, k ? c->edgeCount - 1 : 0) : nullptr)
      at[0] = e->startVertex, at[1] = e->endVertex;
    if (const tag_CONNECT* f = c->faceCount > 0 ? Get_Connect(c->faces, k ? c->faceCount - 1 : 0) : nullptr)
      for (int j = 0; j < 3; ++j) at[2 + j] = f->edges[j], at[5 + j] = f->verts[j];
  }
  return t;
}

bool Same(const Told_Chunk& a, const Told_Chunk& b) {
  if (a.chunk != b.chunk || a.vertices != b.vertices || a.edges != b.edges || a.faces != b.faces ||
      a.vertexCount != b.vertexCount || a.edgeCount != b.edgeCount || a.faceCount != b.faceCount)
    return false;
  for (int k = 0; k < 2; ++k)
    for (int j = 0; j < 8; ++j)
      if (a.ends[k][j] != b.ends[k][j]) return false;
  return true;
}

// Found by the chunk. A read makes few chunks with facts, a traced picture
// one a layer; a model of more (a file of many solids) keeps its first ones.
constexpr size_t kToldMost = 4096;
std::unordered_map<const tag_DXF_DATA*, Told_Chunk> gPlain;

}  // namespace

namespace {
void Tell(tag_DXF_DATA* chunk, bool keeps) {
  if (!chunk || gPlain.size() >= kToldMost) return;
  try {
    Told_Chunk& t = gPlain[chunk] = Now(chunk);
    t.keeps = keeps;
  } catch (const std::bad_alloc&) {
    // Only a shortcut lost.
  }
}
}  // namespace

void Read_Fact_Plain_Triangles(tag_DXF_DATA* chunk) { Tell(chunk, false); }

void Read_Fact_Weld_Keeps(tag_DXF_DATA* chunk) { Tell(chunk, true); }

namespace {
Told_Chunk* Told(tag_DXF_DATA* chunk) {
  if (!chunk || gPlain.empty()) return nullptr;
  const auto at = gPlain.find(chunk);
  return at != gPlain.end() && Same(at->second, Now(chunk)) ? &at->second : nullptr;
}
}  // namespace

bool Read_Fact_Is_Plain(tag_DXF_DATA* chunk) { return Told(chunk) != nullptr; }

bool Read_Fact_Weld_Would_Keep(tag_DXF_DATA* chunk) {
  const Told_Chunk* t = Told(chunk);
  return t && t->keeps;
}

void Read_Fact_Welding(tag_DXF_DATA* chunk) {
  if (Told_Chunk* t = Told(chunk)) t->welding = true;
}

bool Read_Fact_Welded_Plain(tag_DXF_DATA* chunk) {
  const Told_Chunk* t = Told(chunk);
  return t && t->welding;
}

namespace {
bool gMerging = false;
}  // namespace

void Read_Fact_Left_As_Welded(tag_DXF_DATA* chunk) {
  if (Told_Chunk* t = Told(chunk); t && t->keeps) t->leftAsWelded = true;
}

Read_Fact_Merge_Scope::Read_Fact_Merge_Scope() { gMerging = true; }
Read_Fact_Merge_Scope::~Read_Fact_Merge_Scope() { gMerging = false; }

bool Read_Fact_Merge_Keeps(tag_DXF_DATA* chunk) {
  if (!gMerging) return false;
  const Told_Chunk* t = Told(chunk);
  return t && t->leftAsWelded;
}

void Read_Facts_Forget() { gPlain.clear(); }
