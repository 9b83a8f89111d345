// Bridges from the core to the dialogs and to the current work area's
// layer-tree window. Callers never test whether a dialog is open: a bridge
// to a closed one does nothing.
#include "app/vexabase.h"
#include "ui/wrappers.h"
#include "view/viewbase.h"

namespace {
// The check-box bridges of the lights dialog are named without its "Dlg".
WOglLightsDialog*& OglLights = OglLightsDlg;
}  // namespace

#define VEXA_DEFINE_BRIDGE(dlg, op) \
  void TVexaBase::dlg##_##op() {    \
    if (dlg) dlg->Call(#op);        \
  }
#define VEXA_DEFINE_BRIDGE_INT(dlg, op)    \
  void TVexaBase::dlg##_##op(int value) {  \
    if (dlg) dlg->Call(#op, value);        \
  }
VEXA_PLAIN_BRIDGES(VEXA_DEFINE_BRIDGE)
VEXA_INT_BRIDGES(VEXA_DEFINE_BRIDGE_INT)
#undef VEXA_DEFINE_BRIDGE
#undef VEXA_DEFINE_BRIDGE_INT

void TVexaBase::LayerEditDlg_ShowEditPointValues() {
  if (LayerEditDlg) LayerEditDlg->Call("ShowEditPointValues");
  ModifyQuadsDlg_ShowVertexValues();
}

void TVexaBase::LayerEditDlg_ShowEditAdjustLayerValues() {
  if (LayerEditDlg) LayerEditDlg->Call("ShowEditAdjustLayerValues");
  ModifyQuadsDlg_ClearVertexValues();
}

void TVexaBase::LayerEditDlg_StartReducePolygons() {
  if (LayerEditDlg) LayerEditDlg->Call("Start_Reduce_Polygons_Legacy");
}

void TVexaBase::LayerEditDlg_SetReduceEdit(tag_DXF_LAYER* layer) {
  if (LayerEditDlg && layer == AreaUi().activeLayer) LayerEditDlg->CallWith("SetReduceEdit", 0, 0, layer);
}

void TVexaBase::LayerNameDlg_RemoteChange(char* name) {
  if (LayerNameDlg) LayerNameDlg->CallWith("RemoteChange", 0, 0, name);
}

void TVexaBase::AvatarDlg_SetGhostFrame(int frame, int flag) {
  if (AvatarDlg) AvatarDlg->CallWith("SetGhostFrame", frame, flag, nullptr);
}

void TVexaBase::AvatarDlg_TreeView1MouseUp(TLayerTreeNode* node) {
  if (AvatarDlg) AvatarDlg->CallWith("TreeView1MouseUp", 0, 0, node);
}

int TVexaBase::Does_AvatarDlg_Exist() { return AvatarDlg ? 1 : 0; }

// The pages that take the Layer Edit palette's place in the tool palette.
int TVexaBase::Is_LayerEditDlg_Covered() {
  return (AvatarDlg || CreateUVDlg || DemDlg || ExtrudeStlPlaneDlg || GhostDlg || JoinDlg || LayerDeleteDlg ||
          LayerNameDlg || MakeLakeDlg || ModifyQuadsDlg || ObjectDlg || RotateDlg || ScaleDlg || SlideDlg || SnapDlg ||
          TransferDlg || AddTriangleDlg)
             ? 1
             : 0;
}

void TVexaBase::Draw_Av_Joint() {
  if (currentModel->openGLViewShown) {
    VexaUi()->Event("MainForm_OGL_RenderScene");
  } else if (viewbase) {
    // The software view's own drawing arrives with the view subsystem.
    VexaUi()->Event("Blit_back2main");
    VexaUi()->Event("Soft_Draw_Joint");
  }
}

void TVexaBase::Update_ComoBoxes_For_LayersList_Change() {
  const tag_AREA_UI& a = AreaUi();
  if (OglLightsDlg) OglLightsDlg->Call("ResetLayersComboBox");
  if (LayerEditDlg) {
    int tri = currentModel->triangleToolMode;
    if (a.alignMode) LayerEditDlg->Call("SetAlignComboBox");
    if (tri == 3) LayerEditDlg->Call("SetTriDivideComboBox");
    if (tri == 1 || tri == 5) LayerEditDlg->Call("SetTriangleRelocationComboBoxes");
    if (a.polygonReduceActive) LayerEditDlg->Call("SetReduceComboBox");
  }
  if (CreateUVDlg) CreateUVDlg->Call("ResetLayersComboBox");
  if (AvatarDlg && currentModel->avMode) AvatarDlg->Call("Display_pickLayerName_Tag");
}

// ---- the current work area's layer-tree window -------------------------------------------------

namespace {
WLayerTreeDialog* Tree(TVexaBase* core) {
  return core->currentModel ? core->currentModel->layerTreeDlg : nullptr;
}
}  // namespace

void TVexaBase::LayerTreeDlg_Set_Parent(HWND parent) {
  if (WLayerTreeDialog* t = Tree(this)) t->Set_Parent(parent);
}
int TVexaBase::LayerTreeDlg_Get_Visible() {
  WLayerTreeDialog* t = Tree(this);
  return t ? t->GetVisible() : 0;
}
void TVexaBase::LayerTreeDlg_Set_Width(int width) {
  if (WLayerTreeDialog* t = Tree(this)) t->SetWidth(width);
}
int TVexaBase::LayerTreeDlg_ContextSensitiveHelp(int message, HWND window) {
  WLayerTreeDialog* t = Tree(this);
  return t ? t->ContextSensitiveHelp(message, window) : -1;
}
void TVexaBase::LayerTreeDlg_LayersList_Hide() {
  if (WLayerTreeDialog* t = Tree(this)) t->LayersList_Hide();
}
void TVexaBase::LayerTreeDlg_LayersList_Set_Columns() {
  WLayerTreeDialog* t = Tree(this);
  if (!t) return;
  bool wantList = layerListColumns != 0;
  if (t->LayersList_IsListStyle() != wantList) t->LayersList_SetListStyle(wantList);
}
void TVexaBase::LayerTreeDlg_CheckLayersList() {
  if (WLayerTreeDialog* t = Tree(this)) t->CheckLayersList();
}
void TVexaBase::LayerTreeDlg_UncheckLayersList() {
  if (WLayerTreeDialog* t = Tree(this)) t->UncheckLayersList();
}
void TVexaBase::LayerTreeDlg_InvertCheckLayersList() {
  if (WLayerTreeDialog* t = Tree(this)) t->InvertCheckLayersList();
}
void TVexaBase::LayerTreeDlg_LayersList_Set_Image(tag_DXF_LAYER* layer) {
  if (WLayerTreeDialog* t = Tree(this)) t->LayersList_Set_Image(layer);
}
void TVexaBase::LayerTreeDlg_LayersTree_Show() {
  if (WLayerTreeDialog* t = Tree(this)) t->LayersTree_Show();
}
void TVexaBase::LayerTreeDlg_LayersTree_SetIndent(int indent) {
  if (WLayerTreeDialog* t = Tree(this)) t->LayersTree_SetIndent(indent);
}
void TVexaBase::LayerTreeDlg_LayersTree_ShowButtons(bool on) {
  if (WLayerTreeDialog* t = Tree(this)) t->LayersTree_ShowButtons(on);
}
void TVexaBase::LayerTreeDlg_LayersTree_ShowLines(bool on) {
  if (WLayerTreeDialog* t = Tree(this)) t->LayersTree_ShowLines(on);
}
void TVexaBase::LayerTreeDlg_LayersTree_FullExpand() {
  if (WLayerTreeDialog* t = Tree(this)) t->LayersTree_FullExpand();
}

// ---- the XYZ reader's clip rectangle ---------------------------------------------------------------

// Each limit out of range (zero or below included) falls back to the grid's edge; the last row and
// column are tested against the first as just corrected.
void TVexaBase::Check_XYZ_Clip_Rectangle() {
  if (xyzFirstRow <= 0 || xyzFirstRow >= xyzLastRow || xyzFirstRow >= xyzRowCount) xyzFirstRow = 1;
  if (xyzLastRow <= 0 || xyzLastRow <= xyzFirstRow || xyzLastRow > xyzRowCount) xyzLastRow = xyzRowCount;
  if (xyzFirstColumn <= 0 || xyzFirstColumn >= xyzLastColumn || xyzFirstColumn >= xyzColumnCount) xyzFirstColumn = 1;
  if (xyzLastColumn <= 0 || xyzLastColumn <= xyzFirstColumn || xyzLastColumn > xyzColumnCount)
    xyzLastColumn = xyzColumnCount;
}
