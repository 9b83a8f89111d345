// The face corners a writer of texture coordinates writes for one chunk, in
// face order: three a face, or in quad mode the first half's three and its
// mate's corner 1 (second halves give none).
#pragma once

#include <cstdint>

#include "model/paged.h"
#include "model/paged_at.h"
#include "model/records.h"

inline bool AnyTexturedFace(tag_DXF_DATA* c) {
  if (!c->faces) return false;
  const auto face = Paged_At<tag_CONNECTS>{c->faces, c->faceCount}.Now();
  for (int i = 0; i < c->faceCount; ++i)
    if (const tag_CONNECT* f = face(i); f && f->uvFlag) return true;
  return false;
}

inline bool Has_Written_Mate(const tag_DXF_DATA* c, const tag_CONNECT* f) {
  return f->quadMate >= 1 && f->quadMate <= c->faceCount;
}

// How many corners Walk_Written_Corners visits, counted as the lists are
// sized: three for every face in triangle mode, missing records included.
inline int64_t Count_Written_Corners(tag_DXF_DATA* c, bool quadMode) {
  if (!quadMode) return int64_t(c->faceCount) * 3;
  const auto face = Paged_At<tag_CONNECTS>{c->faces, c->faceCount}.Now();
  int64_t n = 0;
  for (int i = 0; i < c->faceCount; ++i)
    if (const tag_CONNECT* f = face(i); f && f->quadPart == 1) n += Has_Written_Mate(c, f) ? 4 : 3;
  return n;
}

// visit(vertex, uv) for each written corner: the corner's vertex index in
// the chunk and its two texture coordinates.
template <class Visit>
void Walk_Written_Corners(tag_DXF_DATA* c, bool quadMode, Visit visit) {
  static constexpr float kNone[3][2] = {};
  const tag_CONNECTS* faces = c->faces;
  // Faces past the values kept have none.
  const int withValues = faces && faces->extras ? faces->capacity : 0;
  auto uvOf = [faces, withValues](int i) -> const float (*)[2] {
    return unsigned(i) < unsigned(withValues) ? faces->extras[i].uv : kNone;
  };
  const auto face = Paged_At<tag_CONNECTS>{c->faces, c->faceCount}.Now();
  for (int i = 0; i < c->faceCount; ++i) {
    const tag_CONNECT* f = face(i);
    if (!f) continue;
    if (quadMode && f->quadPart != 1) continue;
    const float(*uv)[2] = uvOf(i);
    visit(f->verts[0], uv[0]);
    visit(f->verts[1], uv[1]);
    visit(f->verts[2], uv[2]);
    if (quadMode && Has_Written_Mate(c, f))
      if (const tag_CONNECT* mate = face(f->quadMate - 1)) visit(mate->verts[1], uvOf(f->quadMate - 1)[1]);
  }
}
