/*
 * Folds untagged child layers into their tagged parent by handing over their chunks, then removes
 * the layers that own none. The tree decides who is folded, the chunk chain decides who is empty,
 * and the layer pointers, node list, boxes and projections are rebuilt last, from what remains.
 */
#include "avatars/avatar_merge.h"

#include <vector>

#include "app/vexabase.h"
#include "avatars/avatar_model.h"
#include "geometry/geometry_part.h"
#include "layers/layers_part.h"
#include "layers/layertree.h"
#include "model/layer_chains.h"
#include "model/storage_part.h"
#include "view/view_part.h"

int Av_Merge_Children(TVexaBase& v) {
  tag_OBJECT_DATA* m = v.currentModel;
  TLayerTree* t = v.Layers().LayersTree();
  if (!t) return 0;
  Av_Fill_Node_List(v);
  TAvatarArea& a = Av_Area(v);
  if (!a.tagNodes[1]) return 0;
  // Only direct children: deeper layers follow their parent when it goes.
  int folded = 0;
  for (size_t i = 1; i < a.nodeList.size(); ++i) {
    TLayerTreeNode* node = a.nodeList[i];
    if (!node || !node->data || node->data->origLD.avTag == 0) continue;
    for (TLayerTreeNode* child : node->children) {
      if (!child->data || child->data->origLD.avTag != 0) continue;
      for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
        if (c->layer == child->data) c->layer = node->data;
      ++folded;
    }
  }
  if (!folded) return 0;
  Layer_Chains_Changed(m);
  v.Geometry().Merge_DXF_Data(1, 0, 0);
  v.Storage().Free_layerPtrs();
  // Every layer left without a chunk goes, its node with it.
  std::vector<tag_DXF_LAYER*> empty;
  // Layers that had no chunk before the merge are gathered too. Freeing waits until the walk is
  // over, since it would cut the chain being followed.
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    bool owns = false;
    for (tag_DXF_DATA* c = m->firstDXF; c && !owns; c = c->next) owns = c->layer == l;
    if (!owns) empty.push_back(l);
  }
  for (tag_DXF_LAYER* l : empty) {
    // The nodes let go of the layer before it is freed; RemoveNoData sweeps them out afterwards.
    for (TLayerTreeNode* n = t->GetFirstNode(); n; n = t->GetNext(n))
      if (n->data == l) n->data = nullptr;
    v.Layers().Free_One_Layer(l, kKeepLayerNode);
  }
  v.Layers().LayerTreeDlg_LayersTree_RemoveNoData();
  Av_Fill_Node_List(v);
  v.Storage().Set_layerPtrs();
  v.Layers().LayerTreeDlg_SetLayersList();
  v.Layers().LayerTreeDlg_Get_ParentForLayer_From_LayersTree();
  v.Geometry().SetBoundingBoxAllLayers(m->firstDXF);
  v.View().aka_Init_FastProjections();
  // The old pick may be among the freed layers.
  a.pickLayer = m->firstLayer;
  return folded;
}
