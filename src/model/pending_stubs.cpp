// Stand-ins for what the model core calls in subsystems that have not landed
// in this tree: each keeps its name and call so that its owner only replaces
// the body (and deletes the declaration in pending_members.inc). Calls into
// the windows and the view are reported to the window side as events.
#include "app/vexabase.h"
#include "model/pending_bitmap.h"

namespace {
void event(const char* what) { VexaUi()->Event(what); }
}  // namespace

// ---- editing tools, extrusion, textures, formats -------------------------------------------
void TVexaBase::Divide_Polygon(tag_DXF_DATA*) {}
void TVexaBase::Free_bevelDXF() {}
void TVexaBase::StripPolygonsToOutline() { event("StripPolygonsToOutline"); }
void TVexaBase::Perform_Extrusion() { event("Perform_Extrusion"); }
void TVexaBase::Free_TTF_Letters(int) {}
void TVexaBase::aka_Reduce_Outline_Points(tag_DXF_DATA*, int) {}
void TVexaBase::Build_Regions_Bodies() {}

int TVexaBase::aka_Get_demWriteStep() {
  static const int steps[4] = {1, 2, 4, 8};
  return demStepIndex >= 0 && demStepIndex < 4 ? steps[demStepIndex] : 1;
}
void TVexaBase::aka_Set_Surface_Maximums(tag_DXF_DATA*) {}
void TVexaBase::aka_Arrange_Surface(tag_DXF_DATA*) {}
void TVexaBase::Draw_Mesh() { event("Draw_Mesh"); }
void TVexaBase::Draw_DEM() { event("Draw_DEM"); }
void TVexaBase::aka_Draw_Surfaces() { event("aka_Draw_Surfaces"); }
void TVexaBase::Free_All_Roaming_Cameras() {
  tag_OBJECT_DATA* m = currentModel;
  m->currentCamera = &m->cameras[0];
  m->roamingCameras.Clear();
  m->roamingCameras.Add(m->currentCamera);
}
void TVexaBase::LayerTreeDlg_ClearLayersList() {
  if (currentModel->layerTreeDlg) event("LayerTreeDlg_ClearLayersList");
}
void TVexaBase::LayerTreeDlg_SetLayersList() {
  if (currentModel->layerTreeDlg) event("LayerTreeDlg_SetLayersList");
}
void TVexaBase::MainForm_SelectDisplayPanel() { event("MainForm_SelectDisplayPanel"); }
void TVexaBase::MainForm_OGL_Free_Other_DisplayLists() {}
void TVexaBase::StopFilmstripTimer() {}
void TVexaBase::Cm_Layers_Apply_Batch_Attributes() { event("Cm_Layers_Apply_Batch_Attributes"); }
// Inverts every layer's transparency without asking, as the pipeline calls it.
void TVexaBase::Cm_Layers_Invert_All_Transparencies() {
  for (tag_DXF_LAYER* l = currentModel->firstLayer; l; l = l->next)
    Set_Layer_Attribute_transparency1(&l->origLD, 1.0f - l->origLD.transparency1);
}
void TVexaBase::Cm_Layers_Remove_Empty() {
  if (currentModel->firstLayer && currentModel->firstLayer->next) Remove_Unused_Layers(1);
}
