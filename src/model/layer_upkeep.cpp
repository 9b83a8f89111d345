// Layer work that the Layers menu's commands share with the after-read
// pipeline, the release routines and the paste: batch attributes, empty
// layers, inverted transparencies and renaming. The commands add their gate,
// question and menu refresh around these.
#include <algorithm>
#include <string>
#include <vector>

#include <strings.h>

#include "app/vexabase.h"
#include "layers/layers_part.h"
#include "materials/materials_part.h"
#include "model/layer_names.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/storage_part.h"

std::vector<tag_DXF_LAYER*> Layer_List(const tag_OBJECT_DATA* m) {
  std::vector<tag_DXF_LAYER*> all;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) all.push_back(l);
  return all;
}

void Set_Layer_Name(tag_DXF_LAYER* layer, const std::string& name) {
  constexpr int kNameSize = 80;
  my_strncpy(layer->name, kNameSize, name.c_str(), 79);
  layer->name[kNameSize - 1] = 0;
}

void Rename_Layers_Unique(TVexaBase& core, const std::vector<std::string>& candidates) {
  std::vector<tag_DXF_LAYER*> layers = Layer_List(core.currentModel);
  std::vector<size_t> order(layers.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return strcasecmp(candidates[a].c_str(), candidates[b].c_str()) < 0;
  });
  for (size_t i = 0; i < order.size();) {
    size_t j = i + 1;
    while (j < order.size() && strcasecmp(candidates[order[i]].c_str(), candidates[order[j]].c_str()) == 0) ++j;
    if (j - i == 1) Set_Layer_Name(layers[order[i]], candidates[order[i]]);
    i = j;
  }
  for (tag_DXF_LAYER* l : layers) l->outName[0] = 0;
  core.Layers().Resort_Layers_After_Rename();
}

void TLayersPart::Resort_Layers_After_Rename() {
  core.Storage().Free_layerPtrs();
  core.Layers().SortLayers(kSortOnly);
  core.Storage().Set_layerPtrs();
  if (core.currentModel->layerTreeDlg) {
    LayerTreeDlg_SetLayersList();
    LayerTreeDlg_LayersTree_SetNames();
  }
}

void TModelPart::Apply_Batch_Attributes_To_All_Layers() {
  if (!core.currentModel->firstLayer) return;
  for (tag_DXF_LAYER* l = core.currentModel->firstLayer; l; l = l->next) core.Layers().Apply_Batch_Attributes(l, 0);
  core.redrawPending = 1;
}

bool TModelPart::Remove_Empty_Layers() {
  if (core.currentModel->layerCount < 2) return false;
  Remove_Unused_Layers(kDeleteLayerNode);
  core.Layers().LayerTreeDlg_SetLayersList();
  return true;
}

bool TModelPart::Invert_All_Layer_Transparencies() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->firstDXF || m->demActive) return false;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
    core.Materials().Set_Layer_Attribute_transparency1(&l->origLD, 1.0f - l->origLD.transparency1);
  return true;
}

void TModelPart::Remove_Layer_Number_Prefixes() {
  if (!core.currentModel->firstLayer) return;
  std::vector<std::string> candidates;
  for (tag_DXF_LAYER* l : Layer_List(core.currentModel)) candidates.push_back(Number_Prefix_Candidate(l->name));
  Rename_Layers_Unique(core, candidates);
}
