// Division of a layer by the colour numbers of its chunks: the model gives a
// layer one material, so each DXF colour on it gets a layer of its own.
#include <cstdio>
#include <cstring>
#include <vector>

#include "formats/dxf/dxf_internal.h"
#include "formats/dxf/rwdxf.h"
#include "layers/layers_part.h"
#include "materials/materials_part.h"

namespace {
// The layer chains are in use when they were made from the current list.
bool Chains_In_Use(const tag_OBJECT_DATA* m, const tag_DXF_LAYER* layer) {
  return m->layerChainHead == m->firstDXF && layer->firstDXF;
}

// Moves a chunk from its layer's chain to the end of another layer's chain.
void Move_In_Chains(tag_DXF_DATA* c, tag_DXF_LAYER* from, tag_DXF_LAYER* to, tag_DXF_DATA*& toTail) {
  if (c->prevInLayer) c->prevInLayer->nextInLayer = c->nextInLayer;
  else if (from->firstDXF == c) from->firstDXF = c->nextInLayer;
  if (c->nextInLayer) c->nextInLayer->prevInLayer = c->prevInLayer;
  c->nextInLayer = nullptr;
  c->prevInLayer = toTail;
  if (toTail) toTail->nextInLayer = c;
  else to->firstDXF = c;
  toTail = c;
}
}  // namespace

void TRwdxf::Divide_MultiColor_Layer(tag_DXF_LAYER* layer) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!layer) return;
  const bool chains = Chains_In_Use(m, layer);
  // Collected first: moving a chunk changes the chain being walked.
  std::vector<tag_DXF_DATA*> chunks;
  if (chains) {
    for (tag_DXF_DATA* c = layer->firstDXF; c; c = c->nextInLayer)
      if (c->layer == layer) chunks.push_back(c);
  } else {
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
      if (c->layer == layer) chunks.push_back(c);
  }
  const int own = layer->origLD.colorNumber;
  // A chunk without a colour of its own shows the layer's: it is counted and
  // moved under that colour alike.
  auto colour_of = [own](const tag_DXF_DATA* c) { return c->pen ? c->pen : own; };
  bool inUse[256] = {};
  int colours = 0, only = 0;
  for (tag_DXF_DATA* c : chunks) {
    const int pen = colour_of(c);
    if (pen < 1 || pen > 255 || inUse[pen]) continue;
    inUse[pen] = true;
    ++colours;
    only = pen;
  }
  if (colours == 0) return;
  if (colours == 1) {
    if (own != only) {
      v.Materials().Set_Layer_Attribute_ColorNumber_diffuseRGB(&layer->origLD, only);
      v.Layers().origLD_To_tempLD(&layer->origLD);
    }
    for (tag_DXF_DATA* c : chunks)
      if (c->pen == only) c->pen = 0;
    return;
  }
  char* name = m->dxfCommon.currentLayerName;
  char saved[sizeof m->dxfCommon.currentLayerName];
  std::memcpy(saved, name, sizeof saved);
  for (int pen = 1; pen < 256; ++pen) {
    if (!inUse[pen]) continue;
    std::snprintf(name, sizeof saved, "%.75s_%03d", layer->name, pen & 255);
    tag_DXF_LAYER* to = v.Layers().Find_Layer(kLayerByName);
    if (!to || to == layer) continue;
    to->used = to->display = 1;
    to->offMark = layer->offMark;
    v.Materials().Set_Layer_Attribute_ColorNumber_diffuseRGB(&to->origLD, pen);
    v.Layers().origLD_To_tempLD(&to->origLD);
    tag_DXF_DATA* tail = nullptr;
    if (chains)
      for (tag_DXF_DATA* c = to->firstDXF; c; c = c->nextInLayer) tail = c;
    for (tag_DXF_DATA* c : chunks) {
      if (c->layer != layer || colour_of(c) != pen) continue;
      if (chains) Move_In_Chains(c, layer, to, tail);
      c->layer = to;
      c->pen = 0;
    }
  }
  std::memcpy(name, saved, sizeof saved);
}
