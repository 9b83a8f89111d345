// What the writers ask of a chunk list: the chunks of one layer, and the
// kind of a chunk (mesh, lines or points).
#pragma once

#include "app/vexabase.h"

// Calls fn for each chunk of the layer: its own chain when the chains are
// current, else the chunks of the list from `first` that belong to it.
template <class Fn>
void For_Layer_Chunks(TVexaBase& v, tag_DXF_LAYER* layer, tag_DXF_DATA* first, Fn fn) {
  tag_OBJECT_DATA* m = v.currentModel;
  if (first == m->layerChainHead && layer->firstDXF) {
    for (tag_DXF_DATA* c = layer->firstDXF; c; c = c->nextInLayer) fn(c);
    return;
  }
  for (tag_DXF_DATA* c = first; c; c = c->next)
    if (c->layer == layer) fn(c);
}

inline bool Is_Mesh(const tag_DXF_DATA* c) {
  return c->vertexCount > 0 && c->vertexs && c->edgeCount > 0 && c->edges && c->faceCount > 0 && c->faces;
}
inline bool Is_Lines(const tag_DXF_DATA* c) {
  return c->vertexCount > 0 && c->vertexs && c->edgeCount > 0 && c->edges && !(c->faceCount > 0 && c->faces);
}
inline bool Is_Points(const tag_DXF_DATA* c) {
  return c->vertexCount > 0 && c->vertexs && !(c->edgeCount > 0 && c->edges);
}
