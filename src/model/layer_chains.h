// The chunks of a layer. The chunks of a work area's main list are chained
// per layer in list order (the layer's firstDXF, nextInLayer), and the model
// keeps the chains: its chunk routines follow what they change, and a change
// made by hand (chunks linked or unlinked, a chunk given another layer, the
// list set aside) is said with Layer_Chains_Changed; the next walk then
// makes every chain again in one pass over the list.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "model/records.h"

// Whether the chains follow the main list as it stands.
bool Layer_Chains_Current(const tag_OBJECT_DATA* m);
// Makes the chains follow the main list when they do not (the chain of
// `walked` is then about to be walked).
void Keep_Layer_Chains(tag_OBJECT_DATA* m, const tag_DXF_LAYER* walked = nullptr);
// A change of the main list the chains have not followed.
void Layer_Chains_Changed(tag_OBJECT_DATA* m);
// Whether the chain of `layer` holds exactly the layer's chunks of the main
// list, in list order (every layer's when `layer` is null).
bool Layer_Chains_Match_List(const tag_OBJECT_DATA* m, const tag_DXF_LAYER* layer = nullptr);

// Links a chunk that is in no list at the end of the main list, and at the
// end of its layer's chain.
void Append_To_Main_List(tag_OBJECT_DATA* m, tag_DXF_DATA* c);

// Gives chunks of the main list, in list order, the layer `to`. The chains
// follow at once when `to` holds none of the list's chunks yet.
void Move_Chunks_To_Layer(tag_OBJECT_DATA* m, const std::vector<tag_DXF_DATA*>& chunks, tag_DXF_LAYER* to);

// The main list and the list shown, set aside while a piece of work builds
// a list of its own in their place, and put back after; the chains of the
// list put back hold unless chains were made meanwhile.
struct tag_MAIN_LIST_ASIDE {
  tag_DXF_DATA* first;
  tag_DXF_DATA* drawn;
  tag_DXF_DATA* chainHead;
  bool kept;
  uint32_t made;
};
tag_MAIN_LIST_ASIDE Set_Main_List_Aside(tag_OBJECT_DATA* m);
void Put_Main_List_Back(tag_OBJECT_DATA* m, const tag_MAIN_LIST_ASIDE& aside);

// The chunks of one layer of the main list, in list order. The next link is
// taken before `f` runs, so `f` may free the chunk it is given.
template <class F>
void For_Layer_Chunks(tag_OBJECT_DATA* m, tag_DXF_LAYER* layer, F f) {
  if (!m || !layer) return;
  Keep_Layer_Chains(m, layer);
  for (tag_DXF_DATA *c = layer->firstDXF, *next; c; c = next) {
    next = c->nextInLayer;
    if (c->layer == layer) f(c);
  }
}

// The chunks of one layer in the list from `first`: the main list through
// the layer's chain; a list of another kind (a preview, an outline being
// built) has no chains and is taken whole.
template <class F>
void For_Layer_Chunks_In(tag_OBJECT_DATA* m, tag_DXF_DATA* first, tag_DXF_LAYER* layer, F f) {
  if (!m || !layer) return;
  if (first == m->firstDXF) return For_Layer_Chunks(m, layer, f);
  for (tag_DXF_DATA *c = first, *next; c; c = next) {
    next = c->next;
    if (c->layer == layer) f(c);
  }
}

// The chunks of the list from `first`, by layer, each layer's in list order:
// one walk of a writer's own list serves every layer.
class TChunksByLayer {
 public:
  explicit TChunksByLayer(tag_DXF_DATA* first) {
    for (tag_DXF_DATA* c = first; c; c = c->next) byLayer_[c->layer].push_back(c);
  }
  const std::vector<tag_DXF_DATA*>& Of(const tag_DXF_LAYER* layer) const {
    static const std::vector<tag_DXF_DATA*> kNone;
    const auto it = byLayer_.find(layer);
    return it == byLayer_.end() ? kNone : it->second;
  }

 private:
  std::unordered_map<const tag_DXF_LAYER*, std::vector<tag_DXF_DATA*>> byLayer_;
};
