// The core's side of the layer-attribute dialog: running it on a work area
// and deleting the layer it edits.
#include "app/dialogs_part.h"
#include "app/prefs_part.h"
#include "app/vexabase.h"
#include "layers/layers_part.h"
#include "model/storage_part.h"
#include "textures/textures_part.h"
#include "view/view_part.h"

namespace {
// Chunks of a list that belong to the layer, freed; the new head.
tag_DXF_DATA* Free_Layer_Chunks(TVexaBase& v, tag_DXF_DATA* head, const tag_DXF_LAYER* layer) {
  for (tag_DXF_DATA* c = head; c;) {
    tag_DXF_DATA* next = c->next;
    if (c->layer == layer) head = v.Storage().Free_One_DXF_Data(c, head);
    c = next;
  }
  return head;
}

void Reopen_Viewer(TVexaBase& v) {
  v.View().aka_Close_Viewer(0);
  v.View().aka_Open_Viewer();
  v.View().aka_View_3D();
}
}  // namespace

void TPrefsPart::DoEditPrefs(int flag) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (flag == 1 && !m->editedAttributes) return;
  if (!m->firstLayer || !m->layerCount) return;
  core.prefsDialogMode = 3;
  if (flag == 0) m->editedAttributes = &m->firstLayer->origLD;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) core.Layers().origLD_To_tempLD(&l->origLD);
  core.Layers().To_tempLP();
  const bool ok = core.Dialogs().Do_PrefsDlg() > 0;
  const bool rebuild = reopenViewer != 0;
  reopenViewer = 0;
  if (ok) {
    // Names may have changed: the order and the pointer table follow them.
    core.Storage().Free_layerPtrs();
    core.Layers().SortLayers(kSortOnly);
    core.Storage().Set_layerPtrs();
    if (m->firstDXF) {
      m->displayListsDirty = 1;
      core.Textures().Fill_OglTextureList();
      if (rebuild) {
        Reopen_Viewer(core);
      } else if (core.AreaUi(m).alignMode || m->triangleToolMode) {
        core.View().aka_Init_FastProjections();
        core.View().aka_Draw_Surfaces();
      } else if (m->demActive) {
        core.View().Draw_DEM();
      } else {
        core.View().Draw_Mesh();
      }
    }
  } else if (rebuild) {
    if (m->firstDXF) Reopen_Viewer(core);
  } else if (!m->demActive) {
    core.View().Draw_Mesh();
  }
  core.prefsDialogMode = 0;
}

void TPrefsPart::Delete_Layer_Pref() {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_DXF_LAYER* layer = m->firstLayer;
  while (layer && &layer->origLD != m->editedAttributes) layer = layer->next;
  if (!layer) return;
  tag_DXF_LAYER *prev = layer->prev, *next = layer->next;
  // No chunk or block may keep pointing at the freed layer.
  m->firstDXF = Free_Layer_Chunks(core, m->firstDXF, layer);
  m->shrinkDXF = Free_Layer_Chunks(core, m->shrinkDXF, layer);
  m->drawDXF = m->firstDXF;
  for (tag_DXF_BLOCK* b = m->firstBlock; b; b = b->next) {
    b->firstDXF = Free_Layer_Chunks(core, b->firstDXF, layer);
    if (b->layer == layer) b->layer = nullptr;
    if (b->tempLayer == layer) b->tempLayer = nullptr;
  }
  core.Storage().Free_layerPtrs();
  core.Layers().Free_One_Layer(layer, kDeleteLayerNode);
  core.Storage().Set_layerPtrs();
  if (m->layerTreeDlg) core.Layers().LayerTreeDlg_LayersTree_RemoveNoData();
  m->editedAttributes = next ? &next->origLD : prev ? &prev->origLD : nullptr;
  if (m->firstLayer) core.Layers().To_tempLP();
}
