// Shared pieces of the DXF reader's files.
#pragma once

#include <cstdint>

#include "app/vexabase.h"
#include "model/dxf_common.h"

// A kept entity: the whole common record of the entity as it was read,
// texts and pending vertices included, with the kind of record it is.
enum DxfSpecialKind : int { kSpecial1 = 1, kSpecialText, kSpecialOther, kSpecialInsert, kSpecialPolyline, kSpecialDimension };
struct tag_DXF_SPECIALS {
  int32_t kind;
  tag_DXF_COMMON record;
};
// Vertices a region (or a body's unrolled outline) is filled up to.
constexpr int kLargestRegion = 1000;

using Dxf_Insert = tag_DXF_COMMON;
inline Dxf_Insert* Dxf_Insert_Of(tag_DXF_DATA* c) {
  return c && c->dxfSpecials && c->dxfSpecials->kind == kSpecialInsert ? &c->dxfSpecials->record : nullptr;
}

// Decimal integer at the start of a line: blanks skipped, optional sign,
// digits up to the first other character; 0 without digits. Saturates.
int64_t Dxf_Int64(const char* text);
inline int Dxf_Int(const char* text) {
  int64_t v = Dxf_Int64(text);
  return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int(v);
}
// Segments of an arc from a stored table word. The tables come from the
// preferences file untested; a huge count would explode every arc, so it is
// capped here, where it is used, and the stored value stays.
constexpr int kMostArcSegments = 4096;
inline int Dxf_Arc_Segments(int stored) { return stored > kMostArcSegments ? kMostArcSegments : stored; }
// Whether the BLOCKS section of a DXF-to-DXF save writes the block: an
// INSERT of any other block would name a block the file does not define.
inline bool Dxf_Block_Written(const tag_DXF_BLOCK* b) { return b && b->selected && b->layer && b->layer->display; }
// Decimals of a written real: the stored setting within 0 to 15.
int Dxf_Decimals(int stored);
// Counts an error and says why (stderr in quiet runs).
void Dxf_Error(TVexaBase& v, const char* text);

// Sets the counts of a chunk and allocates its arrays; false on failure.
// With `edgesAsMade` the edges' pages are left to their writer, which may
// use only part of the room.
bool Dxf_Alloc(TVexaBase& v, tag_DXF_DATA* c, int64_t vertices, int64_t edges, int64_t faces,
               bool edgesAsMade = false);
// The small arrays of an entity whose elements were copied into the chunk
// it merged into are kept for the next entity of the same counts, which
// takes them cleared instead of making and freeing three arrays each.
void Dxf_Keep_Arrays(tag_DXF_DATA* c);
void Dxf_Free_Kept_Arrays(TVexaBase& v);
void Dxf_Vertex(tag_DXF_DATA* c, int i, double x, double y, double z);
void Dxf_Edge(tag_DXF_DATA* c, int i, int a, int b);
// A face by its edges and its vertices (winding order); mark/partner as stored.
void Dxf_Face(tag_DXF_DATA* c, int i, int e0, int e1, int e2, int v0, int v1, int v2, int mark = 0,
              int partner = 0);
// Pairs faces 2k and 2k+1 from `first` on as quads.
void Dxf_Pair_Quads(tag_DXF_DATA* c, int first, int pairs);
