// Bridges from the core to the dialogs and to the current work area's
// layer-tree window. Callers never test whether a dialog is open: a bridge
// to a closed one does nothing.
#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "layers/layer_settings.h"
#include "render/render_part.h"
#include "ui/wrappers.h"
#include "view/view_part.h"
#include "view/viewbase.h"

namespace {
// The check-box bridges of the lights dialog are named without its "Dlg".
WOglLightsDialog*& OglLights = OglLightsDlg;
}  // namespace

// The dialog's name serves twice: pasted into the method's name, and alone as the global pointer
// to test and call. Whatever the operation returns is dropped, since each bridge is void.
#define VEXA_DEFINE_BRIDGE(dlg, op)  \
  void TDialogsPart::dlg##_##op() { \
    if (dlg) dlg->op();             \
  }
#define VEXA_DEFINE_BRIDGE_INT(dlg, op)       \
  void TDialogsPart::dlg##_##op(int value) { \
    if (dlg) dlg->op(value);                 \
  }
// Each row becomes one method definition here, so a row whose method TDialogsPart does not declare
// will not compile.
VEXA_PLAIN_BRIDGES(VEXA_DEFINE_BRIDGE)
VEXA_INT_BRIDGES(VEXA_DEFINE_BRIDGE_INT)
#undef VEXA_DEFINE_BRIDGE
#undef VEXA_DEFINE_BRIDGE_INT

void TDialogsPart::OglLightsDlg_ResetMaterialsPage() {
  if (OglLightsDlg) OglLightsDlg->ResetMaterialsPage();
}

// The second bridge stands outside the test, so the quads dialog shows its vertex values even
// while the Layer Edit palette is closed.
void TDialogsPart::LayerEditDlg_ShowEditPointValues() {
  if (LayerEditDlg) LayerEditDlg->ShowEditPointValues();
  ModifyQuadsDlg_ShowVertexValues();
}

// The counterpart of showing point values: the palette turns to the layer's values and the quads
// dialog's vertex values are cleared.
void TDialogsPart::LayerEditDlg_ShowEditAdjustLayerValues() {
  if (LayerEditDlg) LayerEditDlg->ShowEditAdjustLayerValues();
  ModifyQuadsDlg_ClearVertexValues();
}

void TDialogsPart::LayerEditDlg_StartReducePolygons() {
  if (LayerEditDlg) LayerEditDlg->Start_Reduce_Polygons_Legacy();
}

void TDialogsPart::LayerEditDlg_SetReduceEdit(tag_DXF_LAYER* layer) {
  // The edit belongs to the active layer, so a call for another layer leaves it alone.
  if (LayerEditDlg && layer == core.AreaUi().activeLayer) LayerEditDlg->SetReduceEdit();
}

void TDialogsPart::LayerNameDlg_RemoteChange(char* name) {
  if (LayerNameDlg) LayerNameDlg->RemoteChange(name);
}

void TDialogsPart::AvatarDlg_SetGhostFrame(int frame, int flag) {
  if (AvatarDlg) AvatarDlg->SetGhostFrame(frame, flag);
}

void TDialogsPart::AvatarDlg_TreeView1MouseUp(TLayerTreeNode* node) {
  if (AvatarDlg) AvatarDlg->TreeView1MouseUp(node);
}

int TDialogsPart::Does_AvatarDlg_Exist() { return AvatarDlg ? 1 : 0; }

// The pages that take the Layer Edit palette's place in the tool palette.
int TDialogsPart::Is_LayerEditDlg_Covered() {
  // Tests only the global pointers, so each must be null while its page is closed. A new page that
  // takes the palette's place has to be added to this list.
  return (AvatarDlg || CreateUVDlg || DemDlg || ExtrudeStlPlaneDlg || GhostDlg || JoinDlg || LayerDeleteDlg ||
          LayerNameDlg || MakeLakeDlg || ModifyQuadsDlg || ObjectDlg || RotateDlg || ScaleDlg || SlideDlg || SnapDlg ||
          TransferDlg || AddTriangleDlg)
             ? 1
             : 0;
}

// With the OpenGL view shown the whole scene is rendered again. Otherwise the back picture is
// copied first and the joint drawn after it; in the other order the copy would cover the joint.
// currentModel must be set.
void TDialogsPart::Draw_Av_Joint() {
  if (core.currentModel->openGLViewShown) {
    core.Render().MainForm_OGL_RenderScene();
  } else if (viewbase) {
    core.View().aka_Blit_back2main();
    viewbase->Soft_Draw_Joint();
  }
}

// Refills the layer lists of the open dialogs after layers are added, removed or renamed, touching
// the mode-dependent ones only while their mode is on.
void TDialogsPart::Update_ComoBoxes_For_LayersList_Change() {
  const TVexaBase::tag_AREA_UI& a = core.AreaUi();
  if (OglLightsDlg) OglLightsDlg->ResetLayersComboBox();
  if (LayerEditDlg) {
    // The tests are independent: align mode, a triangle tool and polygon reduction may each
    // refresh their own boxes in one call. Copy and relocate share theirs.
    int tri = core.currentModel->triangleToolMode;
    if (a.alignMode) LayerEditDlg->SetAlignComboBox();
    if (tri == kTriangleToolDivide) LayerEditDlg->SetTriDivideComboBox();
    if (tri == kTriangleToolCopy || tri == kTriangleToolRelocate) LayerEditDlg->SetTriangleRelocationComboBoxes();
    if (a.polygonReduceActive) LayerEditDlg->SetReduceComboBox();
  }
  if (CreateUVDlg) CreateUVDlg->ResetLayersComboBox();
  // The avatar dialog shows the picked layer's name, which matters here only in avatar mode.
  if (AvatarDlg && core.currentModel->avMode) AvatarDlg->Display_pickLayerName_Tag();
}

// ---- the current work area's layer-tree window -------------------------------------------------

namespace {
// The tree window belongs to the model, so it is looked up at each call and never kept: another
// current model means another window. Null when there is no model or it has no window.
WLayerTreeDialog* Tree(TVexaBase* core) {
  return core->currentModel ? core->currentModel->layerTreeDlg : nullptr;
}
}  // namespace

void TDialogsPart::LayerTreeDlg_Set_Parent(TWinControl* parent) {
  if (WLayerTreeDialog* t = Tree(&core)) t->Set_Parent(parent);
}
int TDialogsPart::LayerTreeDlg_Get_Visible() {
  WLayerTreeDialog* t = Tree(&core);
  // No window counts as not visible.
  return t ? t->GetVisible() : 0;
}
void TDialogsPart::LayerTreeDlg_Set_Width(int width) {
  if (WLayerTreeDialog* t = Tree(&core)) t->SetWidth(width);
}
int TDialogsPart::LayerTreeDlg_ContextSensitiveHelp(int message, HWND window) {
  WLayerTreeDialog* t = Tree(&core);
  // Without a window the answer is -1, where the visibility query above gives 0.
  return t ? t->ContextSensitiveHelp(message, window) : -1;
}
void TDialogsPart::LayerTreeDlg_LayersList_Hide() {
  if (WLayerTreeDialog* t = Tree(&core)) t->LayersList_Hide();
}
void TDialogsPart::LayerTreeDlg_LayersList_Set_Columns() {
  WLayerTreeDialog* t = Tree(&core);
  if (!t) return;
  // View styles: 2 list (several columns of names), 3 report (one row per layer).
  int style = t->LayersList_GetViewStyle();
  // The style is changed only when it differs from the setting. With layersList on and style 3
  // this line switches to the list; with it off and style 2 the next one switches to the report.
  if (core.set.layers.layersList && style != 2) t->LayersList_SetViewStyle_vsList();
  if (!core.set.layers.layersList && style != 3) t->LayersList_SetViewStyle_vsReport();
}
void TDialogsPart::LayerTreeDlg_CheckLayersList() {
  if (WLayerTreeDialog* t = Tree(&core)) t->CheckLayersList();
}
void TDialogsPart::LayerTreeDlg_UncheckLayersList() {
  if (WLayerTreeDialog* t = Tree(&core)) t->UncheckLayersList();
}
void TDialogsPart::LayerTreeDlg_InvertCheckLayersList() {
  if (WLayerTreeDialog* t = Tree(&core)) t->InvertCheckLayersList();
}
void TDialogsPart::LayerTreeDlg_LayersList_Set_Image(tag_DXF_LAYER* layer) {
  if (WLayerTreeDialog* t = Tree(&core)) t->LayersList_Set_Image(layer);
}
tag_DXF_LAYER* TDialogsPart::LayerTreeDlg_LayersList_Chosen() {
  WLayerTreeDialog* t = Tree(&core);
  // The cast is not checked, so the list's entries must point to tag_DXF_LAYER. Null also stands
  // for no window.
  return t ? static_cast<tag_DXF_LAYER*>(t->LayersList_SelectedLayer()) : nullptr;
}
void TDialogsPart::LayerTreeDlg_LayersTree_Show() {
  if (WLayerTreeDialog* t = Tree(&core)) t->LayersTree_Show();
}
void TDialogsPart::LayerTreeDlg_LayersTree_SetIndent(int indent) {
  if (WLayerTreeDialog* t = Tree(&core)) t->LayersTree_SetIndent(indent);
}
void TDialogsPart::LayerTreeDlg_LayersTree_ShowButtons(bool on) {
  if (WLayerTreeDialog* t = Tree(&core)) t->LayersTree_ShowButtons(on);
}
void TDialogsPart::LayerTreeDlg_LayersTree_ShowLines(bool on) {
  if (WLayerTreeDialog* t = Tree(&core)) t->LayersTree_ShowLines(on);
}
void TDialogsPart::LayerTreeDlg_LayersTree_FullExpand() {
  if (WLayerTreeDialog* t = Tree(&core)) t->LayersTree_FullExpand();
}
