// The faces' corners kept for the vertex editor's undo: a tool that turns
// faces (their corner order and normals) keeps them first, once per undo,
// and the undo that puts the positions back puts them back as well.
#include <algorithm>

#include "app/vexabase.h"
#include "edit/edit_part.h"
#include "model/paged.h"
#include "model/storage_part.h"

namespace {
struct Face_Turn {
  int32_t edges[3], verts[3];
  tag_FACE_EXTRA corners;
};

bool Same_Corners(const int32_t a[3], const int32_t b[3]) {
  int32_t x[3] = {a[0], a[1], a[2]}, y[3] = {b[0], b[1], b[2]};
  std::sort(x, x + 3);
  std::sort(y, y + 3);
  return std::equal(x, x + 3, y);
}
}  // namespace

void TEditPart::Keep_Undo_Faces(tag_DXF_DATA* c) {
  if (!c || !c->undoVertexs || !c->faces || c->faceCount <= 0 || (c->extra && c->extra->undoFaces)) return;
  tag_CHUNK_EXTRA* x = core.Storage().Chunk_Extra_Set(c);
  Face_Turn* kept = x ? core.Storage().Alloc_Counted<Face_Turn>(c->faceCount, "Undo Faces") : nullptr;
  if (!kept) return;
  for (int i = 0; i < c->faceCount; ++i) {
    const tag_CONNECT* f = Get_Connect(c->faces, i);
    if (!f) continue;
    std::copy(f->edges, f->edges + 3, kept[i].edges);
    std::copy(f->verts, f->verts + 3, kept[i].verts);
    kept[i].corners = Face_Extra(c->faces, i);
  }
  x->undoFaces = kept;
  x->undoFaceCount = c->faceCount;
}

void TEditPart::Restore_Undo_Faces(tag_DXF_DATA* c, bool selectedOnly) {
  const tag_OBJECT_DATA* m = core.currentModel;
  if (!c || !c->faces || !c->extra || !c->extra->undoFaces) return;
  const Face_Turn* kept = static_cast<const Face_Turn*>(c->extra->undoFaces);
  const int n = std::min(c->faceCount, c->extra->undoFaceCount);
  auto selected = [&](int v) { return v >= 0 && v < m->pointMarkerCount && m->pointMarkers[v].selected; };
  const bool corners = Has_Face_Extras(c->faces), colours = Has_Face_Colours(c->faces);
  // A face whose corners changed since is another face now: it stays.
  auto restore = [&](int i) {
    tag_CONNECT* f = i >= 0 && i < n ? Get_Connect(c->faces, i) : nullptr;
    if (!f || !Same_Corners(f->verts, kept[i].verts)) return;
    std::copy(kept[i].edges, kept[i].edges + 3, f->edges);
    std::copy(kept[i].verts, kept[i].verts + 3, f->verts);
    const tag_FACE_EXTRA& e = kept[i].corners;
    if (tag_FACE_CORNERS* x = corners ? Face_Extra_Set(c->faces, i) : nullptr) {
      std::copy(&e.uv[0][0], &e.uv[0][0] + 6, &x->uv[0][0]);
      std::copy(&e.normals[0][0], &e.normals[0][0] + 9, &x->normals[0][0]);
    }
    if (tag_FACE_COLOURS* k = colours ? Face_Colours_Set(c->faces, i) : nullptr)
      std::copy(&e.colors[0][0], &e.colors[0][0] + 12, &(*k)[0][0]);
  };
  for (int i = 0; i < n; ++i) {
    const tag_CONNECT* f = Get_Connect(c->faces, i);
    if (!f || (selectedOnly && !(m->pointMarkers && selected(f->verts[0]) && selected(f->verts[1]) && selected(f->verts[2]))))
      continue;
    restore(i);
    // A quad's halves turned together; they come back together.
    if (selectedOnly && f->quadMate > 0) restore(f->quadMate - 1);
  }
}
