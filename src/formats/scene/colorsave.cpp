// The save by DXF colour number: for the length of one save every chunk and
// block sits on a temporary layer named after its colour number.
#include "app/vexabase.h"
#include "formats/scene/scene_part.h"
#include "layers/layers_part.h"
#include "materials/materials_part.h"
#include "meshops/meshops_part.h"
#include "model/layer_chains.h"
#include "model/mystring.h"

namespace {
// Colour 7 is a layer's default colour; it takes what has no valid number.
constexpr int kFallbackColor = 7;

bool Valid_Color(int n) { return n >= 1 && n <= 255; }

int Color_Of(const tag_DXF_LAYER* layer, int own) {
  if (Valid_Color(own)) return own;
  if (layer && Valid_Color(layer->origLD.colorNumber)) return layer->origLD.colorNumber;
  return kFallbackColor;
}
}  // namespace

TScenePart::TScenePart(TVexaBase& core) : core(core) {}

void TScenePart::Setup_By_Color_Save() {
  tag_OBJECT_DATA* m = core.currentModel;
  for (tag_DXF_LAYER*& l : byColorLayers) l = nullptr;
  const char* base = core.defaultObjectName[0] ? core.defaultObjectName : "Object";
  char* name = m->dxfCommon.currentLayerName;
  for (int i = 1; i < 256 && core.errorCount == 0; ++i) {
    my_sprintf(name, sizeof m->dxfCommon.currentLayerName, "%s_%03d", base, i);
    tag_DXF_LAYER* l = core.Layers().Find_Layer(kLayerByName);
    if (!l) break;
    byColorLayers[i] = l;
    l->origLD.colorNumber = i;
    l->used = l->display = 0;
    float rgb[3] = {core.colorMap[i][0] / 255.0f, core.colorMap[i][1] / 255.0f, core.colorMap[i][2] / 255.0f};
    core.Materials().Set_Layer_Attribute_diffuseRGB(&l->origLD, rgb);
  }

  // A chunk or block whose colour has no layer (the set-up was cut short)
  // stays on its own layer.
  auto target = [&](const tag_DXF_LAYER* own, int pen) -> tag_DXF_LAYER* {
    tag_DXF_LAYER* l = byColorLayers[Color_Of(own, pen)];
    if (l) l->used = l->display = 1;
    return l;
  };
  auto move = [&](tag_DXF_DATA* first) {
    for (tag_DXF_DATA* c = first; c; c = c->next) {
      c->tempLayer = c->layer;
      if (!c->layer) continue;
      if (tag_DXF_LAYER* l = target(c->layer, c->pen)) c->layer = l;
    }
  };
  move(m->firstDXF);
  Layer_Chains_Changed(m);
  for (tag_DXF_BLOCK* b = m->firstBlock; b; b = b->next) {
    b->tempLayer = b->layer;
    if (b->layer)
      if (tag_DXF_LAYER* l = target(b->layer, 0)) b->layer = l;
    move(b->firstDXF);
  }
}

void TScenePart::Cleanup_By_Color_Save() {
  tag_OBJECT_DATA* m = core.currentModel;
  auto restore = [](tag_DXF_DATA* first) {
    for (tag_DXF_DATA* c = first; c; c = c->next)
      if (c->layer && c->tempLayer) c->layer = c->tempLayer;
  };
  restore(m->firstDXF);
  Layer_Chains_Changed(m);
  for (tag_DXF_BLOCK* b = m->firstBlock; b; b = b->next) {
    b->layer = b->tempLayer;
    restore(b->firstDXF);
  }
  while (m->firstLayer) core.Layers().Free_One_Layer(m->firstLayer, kDeleteLayerNode);
  m->lastLayer = nullptr;
  for (tag_DXF_LAYER*& l : byColorLayers) l = nullptr;
  core.Meshops().Clear_tempLayer_From_DXF_Data();
}
