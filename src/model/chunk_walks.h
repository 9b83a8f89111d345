// Walks over the chunks of a work area's model.
#pragma once

#include "model/layer_chains.h"
#include "model/records.h"

// A chunk that has vertex, edge and face arrays.
inline bool Is_Mesh_Chunk(const tag_DXF_DATA* c) { return c && c->vertexs && c->edges && c->faces; }

// Every mesh chunk of the main list whose layer is displayed.
template <class F>
void For_Displayed_Meshes(tag_OBJECT_DATA* m, F f) {
  for (tag_DXF_DATA *c = m->firstDXF, *next; c; c = next) {
    next = c->next;
    if (c->layer && c->layer->display && Is_Mesh_Chunk(c)) f(c);
  }
}
