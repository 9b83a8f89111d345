// The "Modify Quads" tool page.
#include "meshops/forms/modify_quads.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/dialogs_part.h"
#include "app/tool_commands_part.h"
#include "app/vexabase.h"
#include "meshops/meshops_part.h"
#include "model/chunk_walks.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "platform/rtl/ustring.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"
#include "view/view_part.h"

namespace {
// The fixed vertex steps behind choices 1 to 4: choice k uses kSteps[k - 1], so choice 3 moves by
// 0.1. Choice 5 is the typed step and has no entry here.
constexpr double kSteps[4] = {0.001, 0.01, 0.1, 1.0};

struct HelpRow {
  const char* control;
  int topic;
};
// Maps control names to help topics. A name must be spelled just as the handlers pass it to
// Intercepted and as the page names the control, since the match is by exact text.
const HelpRow kHelp[] = {
    {"TriQuadNormalAngle", 755}, {"TriQuadEdgeAngle", 1167}, {"LayersCombo", 1538}, {"EditVertexX", 104},
    {"EditVertexY", 104}, {"EditVertexZ", 104}, {"TotalPolygonsAll", 1527}, {"TotalQuadsAll", 1527},
    {"TotalQTrianglesAll", 1527}, {"TotalPolygonsSelected", 1528}, {"TotalQuadsSelected", 1528},
    {"TotalQTrianglesSelected", 1528}, {"LightAsTriangles", 1529}, {"ShowBentOnly", 1620},
    {"QuadBendDegrees", 1526}, {"QuadBentCount", 1621}, {"ModeTriangle", 1532}, {"ModeQuad", 1532},
    {"ModeVertex", 1532}, {"VertexStep1", 1409}, {"VertexStep2", 1409}, {"VertexStep3", 1409},
    {"VertexStep4", 1409}, {"VertexStep5", 1409}, {"VertexStepEdit", 1409}, {"OK", kTopicOk},
    {"MakeQuadsAll", 1531}, {"DeleteQuadsAll", 1530}, {"MakeQuadsSelected", 1533},
    {"DeleteQuadsSelected", 1535}, {"FreeQuad", 1536}, {"MakePlanar", 1537}, {"LockAll", 1539},
    {"LockSelected", 1539}, {"MakeConnectedPlanar", 1540}, {"PolygonHide", 1622}, {"PolygonUnhide", 1623},
    {"ResetTriQuadNormalAngle", 755}, {"ResetTriQuadEdgeAngle", 1167}, {"VertexScrollX", 1410},
    {"VertexScrollY", 1411}, {"VertexScrollZ", 1412},
};
}  // namespace

// Form_Setup reads and changes core->currentModel at once, so the core must have a current model
// before the page is made.
TModifyQuadsDialog::TModifyQuadsDialog(TVexaBase* core) : core_(core) { Form_Setup(); }

int TModifyQuadsDialog::HelpTopic(const char* control) {
  for (const HelpRow& r : kHelp)
    if (!std::strcmp(r.control, control)) return r.topic;
  return -1;
}

// Writes the flags again even when the topic is -1 and nothing is shown: the clicked radio button
// or toggle may already have changed in the window, and flags rebuilt from the model and the locks
// let the page put it back.
void TModifyQuadsDialog::DoContextSensitiveHelp(int topic) {
  if (topic > 0 && core_) core_->Ui().MainForm_DoContextSensitiveHelp(topic);
  // A click made in help mode changes nothing.
  Set_All_Radio_Buttons();
}

// The click handlers call this before they change any state. Help mode is tested first, so it wins
// when customise mode is on as well; in customise mode the click is dropped without a topic.
bool TModifyQuadsDialog::Intercepted(const char* control) {
  if (core_->helpMode) {
    DoContextSensitiveHelp(HelpTopic(control));
    return true;
  }
  return core_->customiseMode != 0;
}

// Resets the tool as well as the page: vertex picking (pickTool 1), no picked faces, both locks on
// and a step of 1.0. The layer list is filled only while toolMode is kToolModifyQuads, so the mode
// must be set beforehand. Set_All_Radio_Buttons comes last because it turns pickTool, the locks,
// stepChoice and layerIndex into the shown flags.
void TModifyQuadsDialog::Form_Setup() {
  tag_OBJECT_DATA* m = core_->currentModel;
  core_->errorCount = core_->viewAbort = 0;
  SetLayersComboBox();
  Set_Total_Polygons();
  ShowTriQuadAngles();
  m->pickTool = 1;
  core_->AreaUi().vertexPickType = 0;
  m->quadToolTriangle = m->quadToolQuad = -1;
  core_->SetCursor_WindowDefault();
  lockAll = lockSelected = 1;
  ShowVertexValues();
  Show_Quad_Bend_Degrees();
  Show_Bent_Count();
  core_->Meshops().vertexStep = 1.0;
  customStep = 5;
  VertexStepEdit = "5";
  // Starts from the typed choice and changes it if the current step matches a fixed one. With
  // vertexStep just set to 1.0, the match is at k = 3 and stepChoice becomes 4.
  stepChoice = 5;
  for (int k = 0; k < 4; ++k)
    if (std::fabs(core_->Meshops().vertexStep - kSteps[k]) < 1e-9) stepChoice = k + 1;
  Set_All_Radio_Buttons();
}

void TModifyQuadsDialog::SetLayersComboBox() {
  tag_OBJECT_DATA* m = core_->currentModel;
  LayersComboItems.clear();
  layerIndex = -1;
  if (m->toolMode == kToolModifyQuads)
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
      if (!l->used) continue;
      // Taken before the name is added, the size is the place the name will get. Only layers in
      // use count: with A used, B unused and C edited, C gets index 1.
      if (l == m->editLayer) layerIndex = int(LayersComboItems.size());
      LayersComboItems.emplace_back(l->name);
    }
  LayersComboIndex = layerIndex;
}

void TModifyQuadsDialog::ClearLayersComboBox() {
  LayersComboItems.clear();
  layerIndex = LayersComboIndex = -1;
}

// Makes the chosen layer the edited one and drops what was picked on the layer before it. An index
// of -1 or one past the list is ignored.
void TModifyQuadsDialog::LayersComboClick(int index) {
  if (Intercepted("LayersCombo")) return;
  tag_OBJECT_DATA* m = core_->currentModel;
  if (m->toolMode != kToolModifyQuads || index < 0 || index >= int(LayersComboItems.size())) return;
  core_->Dialogs().LayerEditDlg_ClearEditPointValues();
  if (m->editLayer) m->editLayer->listDirty = 1;
  // The list keeps names, not pointers, so the layer is looked up in the model again. If the name
  // is gone by now, chosen stays null: the model then has no edited layer and the selected totals
  // are emptied.
  tag_DXF_LAYER* chosen = nullptr;
  for (tag_DXF_LAYER* l = m->firstLayer; l && !chosen; l = l->next)
    if (!my_stricmp(l->name, LayersComboItems[size_t(index)].c_str())) chosen = l;
  m->editLayer = chosen;
  if (chosen) chosen->listDirty = 1;
  layerIndex = LayersComboIndex = index;
  // quadToolTriangle and quadToolQuad are face indexes within editChunk, so they lose their
  // meaning with the chunk and are reset along with it.
  m->editChunk = nullptr;
  core_->Meshops().Clear_Vertex_Pick();
  m->quadToolTriangle = m->quadToolQuad = -1;
  m->displayListsDirty = 2;
  Set_Total_Polygons();
  core_->View().Draw_Mesh();
  core_->MainForm_UpdateMenuItems();
  Show_Quad_Bend_Degrees();
  Show_Bent_Count();
}

// Goes through LayersComboClick so that a layer chosen outside the combo gets the same resets. The
// layer already being edited is left alone, which keeps its picks; a name not in the list changes
// nothing.
void TModifyQuadsDialog::ReplaceLayer(tag_DXF_LAYER* layer) {
  tag_OBJECT_DATA* m = core_->currentModel;
  if (!layer || m->toolMode != kToolModifyQuads || layer == m->editLayer) return;
  for (size_t i = 0; i < LayersComboItems.size(); ++i)
    if (!my_stricmp(LayersComboItems[i].c_str(), layer->name)) {
      LayersComboClick(int(i));
      return;
    }
}

void TModifyQuadsDialog::Set_Total_Polygons() {
  tag_OBJECT_DATA* m = core_->currentModel;
  core_->Storage().Get_Layer_Totals(m->firstDXF);
  // A layer with quads takes its triangles from singleFaceTotal, one without from meshFaceTotal.
  // With quadTotal 10 and singleFaceTotal 4 it gives Q 10, T 4 and P 14; with quadTotal 0 and
  // meshFaceTotal 24 it gives Q 0, T 24 and P 24.
  auto values = [](const tag_DXF_LAYER* l, long* p, long* q, long* t) {
    if (l->quadTotal) {
      *q = l->quadTotal, *t = l->singleFaceTotal;
    } else {
      *q = 0, *t = l->meshFaceTotal;
    }
    *p = *q + *t;
  };
  long P = 0, Q = 0, T = 0;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    long p, q, t;
    values(l, &p, &q, &t);
    P += p, Q += q, T += t;
  }
  TotalPolygonsAll = std::to_string(P), TotalQuadsAll = std::to_string(Q), TotalQTrianglesAll = std::to_string(T);
  if (m->editLayer) {
    long p, q, t;
    values(m->editLayer, &p, &q, &t);
    TotalPolygonsSelected = std::to_string(p), TotalQuadsSelected = std::to_string(q);
    TotalQTrianglesSelected = std::to_string(t);
  } else {
    TotalPolygonsSelected.clear(), TotalQuadsSelected.clear(), TotalQTrianglesSelected.clear();
  }
}

void TModifyQuadsDialog::ShowTriQuadAngles() {
  TriQuadNormalAngle = core_->FormatShowFloat(core_->set.look.dropZerosDisplay, 8, core_->triToQuadAngles[0]).c_str();
  TriQuadEdgeAngle = core_->FormatShowFloat(core_->set.look.dropZerosDisplay, 8, core_->triToQuadAngles[1]).c_str();
}

// Stores the angle as given: its range is set by the page's number box, not here. The text is then
// written again from the stored value, in the display format.
void TModifyQuadsDialog::TakeTriQuadAngle(int which, double degrees) {
  if (core_->helpMode || which < 0 || which > 1) return;
  core_->triToQuadAngles[which] = degrees;
  ShowTriQuadAngles();
}

void TModifyQuadsDialog::ResetTriQuadNormalAngleClick() {
  if (Intercepted("ResetTriQuadNormalAngle")) return;
  core_->triToQuadAngles[0] = 5.0;
  ShowTriQuadAngles();
}

void TModifyQuadsDialog::ResetTriQuadEdgeAngleClick() {
  if (Intercepted("ResetTriQuadEdgeAngle")) return;
  core_->triToQuadAngles[1] = 130.0;
  ShowTriQuadAngles();
}

void TModifyQuadsDialog::ShowVertexValues() {
  const tag_OBJECT_DATA* m = core_->currentModel;
  const tag_FVECTOR* v = m->pickState ? m->pickedVertex : nullptr;
  if (!v) {
    ClearVertexValues();
    return;
  }
  // Full precision: a value typed back unchanged must not move the vertex.
  EditVertexX = FloatToStr(v->x).c_str(), EditVertexY = FloatToStr(v->y).c_str();
  EditVertexZ = FloatToStr(v->z).c_str();
}

void TModifyQuadsDialog::ClearVertexValues() { EditVertexX.clear(), EditVertexY.clear(), EditVertexZ.clear(); }

// pickedQuadBend belongs to the model, not to a face, so it is shown only while quadToolQuad names
// a face within the edited chunk. Once the pick is dropped, this test hides the old number.
void TModifyQuadsDialog::Show_Quad_Bend_Degrees() {
  const tag_OBJECT_DATA* m = core_->currentModel;
  const tag_DXF_DATA* c = m->editChunk;
  if (m->editLayer && c && c->faces && m->quadToolQuad >= 0 && m->quadToolQuad < c->faceCount)
    QuadBendDegrees = core_->FormatShowFloat(core_->set.look.dropZerosDisplay, 8, m->pickedQuadBend).c_str();
  else
    QuadBendDegrees.clear();
}

void TModifyQuadsDialog::Show_Bent_Count() {
  const tag_OBJECT_DATA* m = core_->currentModel;
  QuadBentCount = m->editLayer ? std::to_string(m->bentQuadCount) : std::string();
}

// Derives the shown choices from the model and the page state, so it can undo a click as well as
// confirm one. A pickTool other than 7, 8 or 1 leaves all three modes off.
void TModifyQuadsDialog::Set_All_Radio_Buttons() {
  const tag_OBJECT_DATA* m = core_->currentModel;
  ModeTriangle = m->pickTool == 7, ModeQuad = m->pickTool == 8, ModeVertex = m->pickTool == 1;
  for (int k = 0; k < 5; ++k) VertexStep[k] = false;
  VertexStep[stepChoice >= 1 && stepChoice <= 4 ? stepChoice - 1 : 4] = true;
  LayersComboIndex = layerIndex;
  LightAsTriangles = m->lightAsTriangles != 0;
  ShowBentOnly = m->showBentOnly != 0;
  UpdateButtonStates();
}

void TModifyQuadsDialog::UpdateButtonStates() {
  LockAllDown = lockAll != 0, LockSelectedDown = lockSelected != 0;
  const tag_OBJECT_DATA* m = core_->currentModel;
  LocalWorldSwitchDown = core_->Ui().worldAxes != 0;
  PickSolidWireDown = m->pickLayerWire > 0, OtherSolidWireDown = m->otherLayersWire > 0;
  MakeQuadsAllEnabled = DeleteQuadsAllEnabled = !lockAll;
  MakeQuadsSelectedEnabled = DeleteQuadsSelectedEnabled = !lockSelected;
}

void TModifyQuadsDialog::LockAllClick(bool down) {
  if (Intercepted("LockAll")) return;
  lockAll = down ? 1 : 0;
  UpdateButtonStates();
}

void TModifyQuadsDialog::LockSelectedClick(bool down) {
  if (Intercepted("LockSelected")) return;
  lockSelected = down ? 1 : 0;
  UpdateButtonStates();
}

// The picks are dropped before the question is asked, so they are gone even if the user declines.
// A null layer goes with the case of all layers, so the selected case needs an edited layer before
// Confirm_Quads is called. The lock is tested here as well as by disabling the buttons, which also
// holds back a call that does not come from a button.
void TModifyQuadsDialog::Quad_Button(const char* control, bool make, bool selectedLayer) {
  if (Intercepted(control) || (selectedLayer ? lockSelected : lockAll)) return;
  tag_OBJECT_DATA* m = core_->currentModel;
  m->quadToolTriangle = m->quadToolQuad = -1;
  tag_DXF_LAYER* layer = selectedLayer ? m->editLayer : nullptr;
  if ((!selectedLayer || layer) && core_->Meshops().Confirm_Quads(make, selectedLayer, layer)) {
    if (make) {
      core_->Meshops().Triangles_To_QuadFaces(selectedLayer, layer);
    } else {
      core_->SetCursor_ScreenBusy();
      core_->Meshops().Delete_QuadFaces(1, selectedLayer, layer);
      core_->SetCursor_ScreenDefault();
    }
  }
  Set_Total_Polygons();
  Show_Quad_Bend_Degrees();
  Show_Bent_Count();
}

void TModifyQuadsDialog::MakeQuadsAllClick() { Quad_Button("MakeQuadsAll", true, false); }
void TModifyQuadsDialog::DeleteQuadsAllClick() { Quad_Button("DeleteQuadsAll", false, false); }
void TModifyQuadsDialog::MakeQuadsSelectedClick() { Quad_Button("MakeQuadsSelected", true, true); }
void TModifyQuadsDialog::DeleteQuadsSelectedClick() { Quad_Button("DeleteQuadsSelected", false, true); }

namespace {
// A quad picked in the edited chunk, within its faces.
bool Quad_Picked(const tag_OBJECT_DATA* m) {
  return m->editLayer && m->editChunk && m->editChunk->faces && m->quadToolQuad >= 0 &&
         m->quadToolQuad < m->editChunk->faceCount;
}
}  // namespace

void TModifyQuadsDialog::FreeQuadClick() {
  if (Intercepted("FreeQuad") || !Quad_Picked(core_->currentModel)) return;
  if (core_->Meshops().ModifyQuads_Free_Quad()) Set_Total_Polygons();
}

namespace {
// Why Make Planar or Make Connected Planar could not act; null when it did
// (or a message said why already).
const char* Planar_Refusal(TMakePlanar result) {
  switch (result) {
    case kPlanarMade:
    case kPlanarSaid: return nullptr;
    case kPlanarNoQuad:
      return "No quad is picked.\n\nPick a bent quad with \"Select quad\", then the corner to move with \"Select "
             "vertex\".";
    case kPlanarNoVertex: return "No vertex is picked.\n\nPick the corner to move with \"Select vertex\".";
    case kPlanarNotACorner: return "The picked vertex is not a corner of the picked quad.";
    case kPlanarNoPlane: return "The other three corners of the quad lie on one line: they give no plane.";
  }
  return nullptr;
}
}  // namespace

// Does not test the picks itself: the result says what was missing and Planar_Refusal words it.
// The coordinate boxes are filled again only on kPlanarMade, when the picked vertex may have
// moved.
void TModifyQuadsDialog::MakePlanarClick() {
  if (Intercepted("MakePlanar")) return;
  const TMakePlanar result = core_->Meshops().ModifyQuads_Make_Planar();
  if (const char* why = Planar_Refusal(result)) core_->aka_MessageBox(why, "Make Planar", MB_OK);
  if (result == kPlanarMade) ShowVertexValues();
}

void TModifyQuadsDialog::MakeConnectedPlanarClick() {
  if (Intercepted("MakeConnectedPlanar")) return;
  const TMakePlanar result = core_->Meshops().ModifyQuads_Make_Connected_Planar();
  if (const char* why = Planar_Refusal(result)) core_->aka_MessageBox(why, "Make Connected Planar", MB_OK);
  if (result == kPlanarMade) ShowVertexValues();
}

void TModifyQuadsDialog::PolygonHideClick() {
  if (Intercepted("PolygonHide")) return;
  tag_OBJECT_DATA* m = core_->currentModel;
  tag_DXF_DATA* c = m->editChunk;
  if (!m->editLayer || !c || !c->faces) return;
  bool hidden = false;
  // A picked quad goes before a picked triangle. The pick is dropped with the hiding, so that a
  // second Hide does not act on a face already out of sight.
  if (m->quadToolQuad >= 0 && m->quadToolQuad < c->faceCount) {
    tag_CONNECT* f = Get_Connect(c->faces, m->quadToolQuad);
    f->triStateFlag = 4;
    // quadMate counts from 1 while Get_Connect takes indexes from 0, so mate 6 is face 5. Without
    // this step the other half of the quad would not be flagged. A mate of 0 or past faceCount is
    // left out.
    if (f->quadPart && f->quadMate >= 1 && f->quadMate <= c->faceCount)
      Get_Connect(c->faces, f->quadMate - 1)->triStateFlag = 4;
    m->quadToolQuad = -1;
    hidden = true;
  } else if (m->quadToolTriangle >= 0 && m->quadToolTriangle < c->faceCount) {
    Get_Connect(c->faces, m->quadToolTriangle)->triStateFlag = 4;
    m->quadToolTriangle = -1;
    hidden = true;
  }
  if (!hidden) return;
  core_->Meshops().Mark_Edit_Layer();
  core_->View().aka_Draw_Surfaces();
}

void TModifyQuadsDialog::PolygonUnhideClick() {
  if (Intercepted("PolygonUnhide")) return;
  tag_OBJECT_DATA* m = core_->currentModel;
  if (!m->editLayer) return;
  bool changed = false;
  // Covers the chunks of the whole layer, not just the edited one that Hide works on. Only the
  // value 4 set by Hide goes back to 0; other triStateFlag values stay.
  For_Layer_Chunks(m, m->editLayer, [&](tag_DXF_DATA* c) {
    for (int i = 0; c->faces && i < c->faceCount; ++i)
      if (tag_CONNECT* f = Get_Connect(c->faces, i); f->triStateFlag == 4) f->triStateFlag = 0, changed = true;
  });
  if (changed) {
    core_->Meshops().Mark_Edit_Layer();
    core_->View().aka_Draw_Surfaces();
  }
  core_->SetCursor_WindowDefault();
}

void TModifyQuadsDialog::ModeTriangleClick() {
  if (Intercepted("ModeTriangle")) return;
  tag_OBJECT_DATA* m = core_->currentModel;
  m->pickTool = 7;
  // Redraws only if a quad was picked. With the pick gone, Show_Quad_Bend_Degrees empties the bend
  // box.
  if (m->quadToolQuad >= 0) {
    m->quadToolQuad = -1;
    core_->Meshops().Mark_Edit_Layer();
    core_->View().Draw_Mesh();
    Show_Quad_Bend_Degrees();
    Show_Bent_Count();
  }
  core_->SetCursor_WindowDefault();
  Set_All_Radio_Buttons();
}

void TModifyQuadsDialog::ModeQuadClick() {
  if (Intercepted("ModeQuad")) return;
  tag_OBJECT_DATA* m = core_->currentModel;
  m->pickTool = 8;
  if (m->quadToolTriangle >= 0) {
    m->quadToolTriangle = -1;
    core_->Meshops().Mark_Edit_Layer();
    core_->View().Draw_Mesh();
  }
  core_->SetCursor_WindowDefault();
  Set_All_Radio_Buttons();
}

void TModifyQuadsDialog::ModeVertexClick() {
  if (Intercepted("ModeVertex")) return;
  tag_OBJECT_DATA* m = core_->currentModel;
  m->pickTool = 1;
  core_->AreaUi().vertexPickType = 0;
  // The picked quad stays, so that a vertex of it can be made planar.
  if (m->quadToolTriangle >= 0) {
    m->quadToolTriangle = -1;
    core_->Meshops().Mark_Edit_Layer();
    core_->View().Draw_Mesh();
  }
  core_->SetCursor_WindowDefault();
  Set_All_Radio_Buttons();
}

void TModifyQuadsDialog::LightAsTrianglesClick(bool checked) {
  if (Intercepted("LightAsTriangles")) return;
  core_->currentModel->lightAsTriangles = checked ? 1 : 0;
  LightAsTriangles = checked;
  core_->currentModel->displayListsDirty = 1;
  core_->View().Draw_Mesh();
}

void TModifyQuadsDialog::ShowBentOnlyClick(bool checked) {
  if (Intercepted("ShowBentOnly")) return;
  core_->currentModel->showBentOnly = checked ? 1 : 0;
  ShowBentOnly = checked;
  core_->View().Draw_Mesh();
}

void TModifyQuadsDialog::VertexStepClick(int choice) {
  // Tested first because the name below is made from one digit: choice 3 gives "VertexStep3",
  // while 10 would give a character past '9'.
  if (choice < 1 || choice > 5) return;
  const char name[] = {'V', 'e', 'r', 't', 'e', 'x', 'S', 't', 'e', 'p', char('0' + choice), 0};
  if (Intercepted(name)) return;
  stepChoice = choice;
  if (choice <= 4)
    core_->Meshops().vertexStep = kSteps[choice - 1];
  else
    GetVertexStep5();
  Set_All_Radio_Buttons();
}

void TModifyQuadsDialog::GetVertexStep5() {
  // A typed step takes effect only while choice 5 is on. Typing 2 with choice 3 on keeps 2 in
  // customStep and leaves vertexStep at 0.1 until choice 5 is clicked.
  if (stepChoice == 5) core_->Meshops().vertexStep = customStep;
}

void TModifyQuadsDialog::TakeVertexStep(double step) {
  if (core_->helpMode) return;
  customStep = step;
  VertexStepEdit = core_->FormatShowFloat(core_->set.look.dropZerosDisplay, 8, step).c_str();
  GetVertexStep5();
}

void TModifyQuadsDialog::DoVertexTranslation() {
  const tag_OBJECT_DATA* m = core_->currentModel;
  if (!m->pickState || !m->pickedVertex || m->toolMode != kToolModifyQuads) return;
  core_->View().Update_Move_Vertex();
}

void TModifyQuadsDialog::MoveVertexAxis(int axis, double to) {
  tag_OBJECT_DATA* m = core_->currentModel;
  const tag_FVECTOR* v = m->pickedVertex;
  if (core_->helpMode || m->toolMode == kToolNone || !m->pickState || !v || (m->pickTool != 1 && m->pickTool != 3) ||
      axis < 0 || axis > 2)
    return;
  // The typed place becomes a distance from the present one: with x at 2.5 and 4 typed, moveDeltaX
  // is 1.5. The other two deltas are set to 0, or values left from an earlier move would shift the
  // vertex along those axes too.
  m->moveDeltaX = axis == 0 ? to - v->x : 0;
  m->moveDeltaY = axis == 1 ? to - v->y : 0;
  m->moveDeltaZ = axis == 2 ? to - v->z : 0;
  core_->View().Update_Move_Vertex();
}

// Leaves the tool and then only raises a request flag; the page is not destroyed here. Help mode
// is not tested either, as OKClick does that before calling.
void TModifyQuadsDialog::PageClose() {
  core_->ToolCommands().Modify_Quads_DoLeave();
  core_->Meshops().modifyQuadsDlgCloseRequest = 1;
}

void TModifyQuadsDialog::OKClick() {
  if (Intercepted("OK")) return;
  PageClose();
}
