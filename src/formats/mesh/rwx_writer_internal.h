// Shared by the pieces of the RWX writer.
#pragma once

#include <vector>

#include "app/vexabase.h"

// A layer's chunks: its own chain when the list is the model's and the
// chains are current, otherwise the list's chunks of that layer.
inline std::vector<tag_DXF_DATA*> Rwx_Layer_Chunks(TVexaBase& v, tag_DXF_DATA* list, tag_DXF_LAYER* layer) {
  std::vector<tag_DXF_DATA*> out;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!layer) return out;
  if (list && list == m->firstDXF && m->layerChainHead == m->firstDXF && layer->firstDXF) {
    for (tag_DXF_DATA* c = layer->firstDXF; c; c = c->nextInLayer) out.push_back(c);
  } else {
    for (tag_DXF_DATA* c = list; c; c = c->next)
      if (c->layer == layer) out.push_back(c);
  }
  return out;
}

// A mesh chunk is one with faces.
inline bool Rwx_Is_Mesh(const tag_DXF_DATA* c) { return c && c->faces && c->faceCount > 0; }

inline bool Rwx_Has_Mesh(TVexaBase& v, tag_DXF_DATA* list, tag_DXF_LAYER* layer) {
  for (tag_DXF_DATA* c : Rwx_Layer_Chunks(v, list, layer))
    if (Rwx_Is_Mesh(c)) return true;
  return false;
}
