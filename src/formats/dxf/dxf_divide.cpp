// Division of a layer by the colour numbers of its chunks: the model gives a
// layer one material, so each DXF colour on it gets a layer of its own.
#include <cstdio>
#include <cstring>
#include <vector>

#include "formats/dxf/dxf_internal.h"
#include "formats/dxf/rwdxf.h"
#include "layers/layers_part.h"
#include "materials/materials_part.h"
#include "model/layer_chains.h"

void TRwdxf::Divide_MultiColor_Layer(tag_DXF_LAYER* layer) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!layer) return;
  // Collected first: moving a chunk changes the chain being walked.
  std::vector<tag_DXF_DATA*> chunks;
  For_Layer_Chunks(m, layer, [&](tag_DXF_DATA* c) { chunks.push_back(c); });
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
    std::vector<tag_DXF_DATA*> moved;
    for (tag_DXF_DATA* c : chunks)
      if (c->layer == layer && colour_of(c) == pen) moved.push_back(c), c->pen = 0;
    Move_Chunks_To_Layer(m, moved, to);
  }
  std::memcpy(name, saved, sizeof saved);
}
