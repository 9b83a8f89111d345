// Erasing the texture coordinates of a layer's meshes.
#include "app/vexabase.h"
#include "model/chunk_walks.h"
#include "model/paged.h"
#include "textures/textures_part.h"

// Clears each face's UV flag in the layer's mesh chunks and zeroes the corner coordinates where
// records for them already exist. The result counts chunks that had a flagged face, and hasTexels
// drops if there was one. Nothing changes while demActive is set.
int TTexturesPart::Remove_UV_Coordinates(tag_DXF_LAYER* layer) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!layer || m->demActive) return 0;
  int cleared = 0;
  For_Layer_Chunks(m, layer, [&](tag_DXF_DATA* c) {
    if (!Is_Mesh_Chunk(c) || c->faceCount <= 0) return;
    bool had = false;
    for (int i = 0; i < c->faceCount; ++i) {
      tag_CONNECT* f = Get_Connect(c->faces, i);
      if (!f || !f->uvFlag) continue;
      f->uvFlag = 0;
      if (Has_Face_Extras(c->faces))
        if (tag_FACE_CORNERS* x = Face_Extra_Set(c->faces, i))
          for (auto& corner : x->uv) corner[0] = corner[1] = 0.0f;
      had = true;
    }
    if (had) ++cleared;
  });
  if (cleared) layer->hasTexels = 0;
  return cleared;
}
