// Shared by the pieces of the RWX writer.
#pragma once

#include <vector>

#include "app/vexabase.h"
#include "formats/kit/layer_chunks.h"

// A layer's chunks in the list written.
inline std::vector<tag_DXF_DATA*> Rwx_Layer_Chunks(TVexaBase& v, tag_DXF_DATA* list, tag_DXF_LAYER* layer) {
  std::vector<tag_DXF_DATA*> out;
  For_Layer_Chunks(v, layer, list, [&](tag_DXF_DATA* c) { out.push_back(c); });
  return out;
}

// A mesh chunk is one with faces.
inline bool Rwx_Is_Mesh(const tag_DXF_DATA* c) { return c && c->faces && c->faceCount > 0; }

inline bool Rwx_Has_Mesh(TVexaBase& v, tag_DXF_DATA* list, tag_DXF_LAYER* layer) {
  for (tag_DXF_DATA* c : Rwx_Layer_Chunks(v, list, layer))
    if (Rwx_Is_Mesh(c)) return true;
  return false;
}
