// Layer work that the Layers menu's commands share with the after-read
// pipeline, the release routines and the paste: batch attributes, empty
// layers, inverted transparencies and renaming. The commands add their gate,
// question and menu refresh around these.
#include <string>
#include <unordered_map>
#include <unordered_set>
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

// Writes the name field alone. The sort order and the name look-up are not brought up to date,
// which is why Rename_Layers_Unique sorts again afterwards.
void Set_Layer_Name(tag_DXF_LAYER* layer, const std::string& name) {
  constexpr int kNameSize = 80;
  my_strncpy(layer->name, kNameSize, name.c_str(), 79);
  layer->name[kNameSize - 1] = 0;
}

namespace {
// Folds ASCII letters only; other bytes must match exactly to count as the same name.
std::string Folded(const std::string& name) {
  std::string out = name;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}
}  // namespace

// Needs one candidate for each layer, in list order, since both are read by the same index. All
// decisions are made before the first name is written, so the result does not depend on which
// layer is renamed first.
std::vector<std::string> Rename_Layers_Unique(TVexaBase& core, const std::vector<std::string>& candidates) {
  std::vector<tag_DXF_LAYER*> layers = Layer_List(core.currentModel);
  const size_t n = layers.size();
  std::vector<std::string> key(n);
  std::unordered_map<std::string, int> sharing;
  for (size_t i = 0; i < n; ++i) ++sharing[key[i] = Folded(candidates[i])];
  std::vector<char> moves(n);
  // For "1_wall", "2_wall" and "3_door" with the prefixes off, "wall" is shared by two and only
  // "door" goes ahead. An unchanged candidate counts as sharing too, so nobody can take it.
  for (size_t i = 0; i < n; ++i) moves[i] = candidates[i] != layers[i]->name && sharing[key[i]] == 1;
  // A layer kept back keeps its name, which no other layer may then take.
  for (bool again = true; again;) {
    again = false;
    // Holding one layer back can block another. With "1_2_a", "2_a" and "a", the second may not
    // become "a" and keeps "2_a", so the first may not become "2_a" either. Moves are only ever
    // withdrawn, so the loop ends.
    std::unordered_set<std::string> kept;
    for (size_t i = 0; i < n; ++i)
      if (!moves[i]) kept.insert(Folded(layers[i]->name));
    for (size_t i = 0; i < n; ++i)
      if (moves[i] && kept.count(key[i])) moves[i] = 0, again = true;
  }
  std::vector<std::string> keptBack;
  for (size_t i = 0; i < n; ++i)
    if (moves[i])
      Set_Layer_Name(layers[i], candidates[i]);
    else if (candidates[i] != layers[i]->name)
      keptBack.push_back(layers[i]->name);
  for (tag_DXF_LAYER* l : layers) l->outName[0] = 0;
  core.Layers().Resort_Layers_After_Rename();
  return keptBack;
}

void TLayersPart::Resort_Layers_After_Rename() {
  // The layer pointers are released before the sort and set again after it, so that they are taken
  // from the new order.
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
  // A single layer is left in place even when it is empty. True says that the removal ran, not
  // that a layer went.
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

std::vector<std::string> TModelPart::Remove_Layer_Number_Prefixes() {
  if (!core.currentModel->firstLayer) return {};
  std::vector<std::string> candidates;
  for (tag_DXF_LAYER* l : Layer_List(core.currentModel)) candidates.push_back(Number_Prefix_Candidate(l->name));
  return Rename_Layers_Unique(core, candidates);
}

void TModelPart::Take_Back_Layer_Numbers(const std::vector<std::pair<const tag_DXF_LAYER*, std::string>>& own) {
  if (!core.currentModel->firstLayer) return;
  std::unordered_map<const tag_DXF_LAYER*, const std::string*> ownName;
  // The map points into `own` and copies no names. Of two entries for one layer the later counts,
  // and an entry whose layer is no longer in the list is never looked up.
  for (const auto& [layer, name] : own) ownName[layer] = &name;
  std::vector<std::string> candidates;
  for (tag_DXF_LAYER* l : Layer_List(core.currentModel)) {
    const auto found = ownName.find(l);
    // A layer without an entry offers its present name, which keeps that name from being given to
    // another.
    candidates.push_back(found != ownName.end() ? *found->second : std::string(l->name));
  }
  Rename_Layers_Unique(core, candidates);
}
