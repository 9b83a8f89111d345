// Walks over the chunks of a work area's model.
#pragma once

#include "model/records.h"

// A chunk that has vertex, edge and face arrays.
inline bool Is_Mesh_Chunk(const tag_DXF_DATA* c) { return c && c->vertexs && c->edges && c->faces; }

// The chunks of one layer: through the layer's own chain while the chains
// are current (built for the model's present first chunk), else through the
// main list, taking the chunks the layer owns. The next link is taken
// before `f` runs, so `f` may free the chunk it is given.
template <class F>
void For_Layer_Chunks(tag_OBJECT_DATA* m, tag_DXF_LAYER* layer, F f) {
  if (!m || !layer) return;
  if (m->layerChainHead == m->firstDXF && layer->firstDXF) {
    for (tag_DXF_DATA *c = layer->firstDXF, *next; c; c = next) {
      next = c->nextInLayer;
      if (c->layer == layer) f(c);
    }
  } else {
    for (tag_DXF_DATA *c = m->firstDXF, *next; c; c = next) {
      next = c->next;
      if (c->layer == layer) f(c);
    }
  }
}

// Every mesh chunk of the main list whose layer is displayed.
template <class F>
void For_Displayed_Meshes(tag_OBJECT_DATA* m, F f) {
  for (tag_DXF_DATA *c = m->firstDXF, *next; c; c = next) {
    next = c->next;
    if (c->layer && c->layer->display && Is_Mesh_Chunk(c)) f(c);
  }
}
