// The Layers tab's "Reduce Polygons" group: the legacy reduction's layer, the
// vertex count it keeps (typed, or stepped and dragged on the "<|>" button)
// and the triangles left, with OK to keep the reduced meshes and Cancel to
// forget them.
#include <string>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "layers/forms/layer_edit_dialog.h"
#include "layers/layer_pages.h"
#include "mainwindow/mainwindow_part.h"
#include "meshops/meshops_part.h"
#include "model/mystring.h"
#include "model/storage_part.h"
#include "platform/vcl/formbuild.h"
#include "ui/forms/number_boxes.h"
#include "ui/forms/value_button_wiring.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"
#include "view/view_part.h"

namespace {
// Lets the user choose how many vertices a layer keeps and previews the result before accepting
// it. Start_Reduce_Polygons_Legacy picks a layer, fills the combo, then the count boxes. The
// chosen layer is shared through AreaUi().activeLayer. Its target lives in reduceValues[0], with
// valueSteps.reduction as a working copy that must be kept equal to it. Typed counts arrive
// through Take_Typed_Reduce_Target and changes to the working copy through ReduceChange; both mark
// the layer dirty, redraw and refill the boxes. Stop_Reduce_Polygons_Legacy ends the session and
// brings back the align group.
constexpr int kReduceStepDefault = 10;
}  // namespace

// Creates the controls before anything else, because the wiring below finds them by name. The
// handlers test vexa when they run, so the group can be built without a core.
void TLayerEditDialog::Build_Reduce_Group() {
  BuildControls(this, {
      {ckComboBox, "ReduceCombo", "", "Select a different layer", "ReduceGroup", 8, 16, 246, 21},
      {ckLabel, "VertexReduceLabel", "V", "", "ReduceGroup", 8, 44, 10, 16},
      {ckEdit, "VertexReduce0", "", "Number of vertices on layer", "ReduceGroup", 20, 40, 56, 21},
      {ckEdit, "VertexReduce1", "", "Reduced number of vertices on layer", "ReduceGroup", 78, 40, 56, 21},
      {ckLabel, "TriangleReduceLabel", "T", "", "ReduceGroup", 138, 44, 10, 16},
      {ckEdit, "TriangleReduce0", "", "Number of triangles on layer", "ReduceGroup", 150, 40, 50, 21},
      {ckEdit, "TriangleReduce1", "", "Reduced number of triangles on layer", "ReduceGroup", 202, 40, 52, 21},
      {ckSpeedButton, "Reduce", "<|>", "Change number of reduced vertices and triangles to display", "ReduceGroup", 8,
       66, 40, 24},
      {ckRadioButton, "ReduceStep1", "1", "Number of vertices to change with scroll button", "ReduceGroup", 52, 70, 34,
       17},
      {ckRadioButton, "ReduceStep10", "10", "Number of vertices to change with scroll button", "ReduceGroup", 88, 70,
       40, 17},
      {ckRadioButton, "ReduceStep100", "100", "Number of vertices to change with scroll button", "ReduceGroup", 130,
       70, 48, 17},
      {ckRadioButton, "ReduceStep1000", "1000", "Number of vertices to change with scroll button", "ReduceGroup", 180,
       70, 56, 17},
      {ckSpeedButton, "OKReduce", "OK", "Accept changes and close \"Reduce Polygons\"", "ReduceGroup", 8, 96, 50, 24},
      {ckSpeedButton, "CancelReduce", "Cancel", "Forget changes and close \"Reduce Polygons\"", "ReduceGroup", 62, 96,
       56, 24},
      {ckSpeedButton, "HelpReduce", "?", "Get Help on Polygon Reduction", "ReduceGroup", 122, 96, 30, 24},
  });
  Find<TControl>("ReduceGroup")->SetBounds(0, 528, 262, 126);
  // VertexReduce1 is left out because it is the one count the user may type.
  for (const char* shown : {"VertexReduce0", "TriangleReduce0", "TriangleReduce1"}) Find<TEdit>(shown)->SetReadOnly(true);
  Find<TComboBox>("ReduceCombo")->OnChange = [this](TObject*) { ReduceComboChange(); };
  const int steps[4] = {1, 10, 100, 1000};
  const char* stepNames[4] = {"ReduceStep1", "ReduceStep10", "ReduceStep100", "ReduceStep1000"};
  for (int k = 0; k < 4; ++k) {
    // A copy local to this pass, so each button's handler keeps its own step rather than sharing
    // the loop's index.
    const int step = steps[k];
    Find<TRadioButton>(stepNames[k])->OnClick = [this, step](TObject*) {
      // Clicks raised while the dialog is being set up must not overwrite the chosen step.
      if (vexa && !vexa->helpMode && !settingUp) vexa->valueSteps.reductionStep = step;
    };
  }
  // Its range is the layer's, set when the count is taken.
  Number_Box_Taken_By(this, "VertexReduce1", "the vertices to keep", Whole_At_Least(0), "OKReduce");
  Find<TEdit>("VertexReduce1")->OnKeyPress = [this](TObject*, char& key) { VertexReduce1KeyPress(key); };
  // The count shown is the one kept, however the box is left.
  Find<TEdit>("VertexReduce1")->OnExit = [this](TObject*) {
    // The result is ignored here: a refused entry leaves reduceValues[0] as it was.
    if (vexa && !vexa->helpMode) Take_Typed_Reduce_Target();
  };
  // The "<|>" button steps and drags through the core's value-button
  // machinery, as the vertex buttons do.
  if (vexa)
    Wire_Value_Button(Find<TSpeedButton>("Reduce"), *vexa, 44, 1255,
                      [this](int topic) { DoContextSensitiveHelp(topic); });
  // Wraps an action for a button: help mode shows the topic instead of acting, and customise mode
  // swallows the click. The member function and its argument are stored now and called at click
  // time.
  auto helped = [this](int topic, void (TLayerEditDialog::*act)(int), int arg) {
    return [this, topic, act, arg](TObject*) {
      if (!vexa) return;
      if (vexa->helpMode) {
        DoContextSensitiveHelp(topic);
        return;
      }
      if (!vexa->customiseMode) (this->*act)(arg);
    };
  };
  // Not built with helped, since the typed count has to be accepted before the group may close.
  Find<TSpeedButton>("OKReduce")->OnClick = [this](TObject*) {
    if (!vexa) return;
    if (vexa->helpMode) return DoContextSensitiveHelp(kTopicOk);
    // OK keeps the count its box shows, or stays open when it is refused.
    if (!vexa->customiseMode && Take_Typed_Reduce_Target()) Stop_Reduce_Polygons_Legacy(1);
  };
  Find<TSpeedButton>("CancelReduce")->OnClick = helped(kTopicCancel, &TLayerEditDialog::Stop_Reduce_Polygons_Legacy, 0);
  Find<TSpeedButton>("HelpReduce")->OnClick = [this](TObject*) {
    // Customise mode is tested first here, so it wins over help mode, the reverse of the OK and
    // Cancel buttons.
    if (!vexa || vexa->customiseMode) return;
    if (vexa->helpMode)
      DoContextSensitiveHelp(kTopicHelp);
    else
      vexa->Ui().MainForm_DoHelpContext(1259);
  };
  if (vexa) vexa->valueSteps.reductionStep = kReduceStepDefault;
}

namespace {
// The layers the reduction lists: those with faces, marked for it.
bool Reduce_Takes(const tag_DXF_LAYER* l) { return l->meshFaceTotal > 0 && l->reduceMark; }
}  // namespace

void TLayerEditDialog::Start_Reduce_Polygons_Legacy() {
  if (vexa) vexa->AreaUi().activeLayer = Page_Start_Layer(*vexa, vexa->AreaUi().activeLayer, Reduce_Takes);
  Show_Tool_Group("ReduceGroup");
  SetReduceComboBox();
  // SetReduceComboBox fills the boxes itself when it finds a layer; this call also covers the case
  // of none, where the boxes must be emptied.
  SetReduceEdit();
}

// Rebuilds the list from the model's layers and settles which one is active. A current layer that
// still qualifies is kept; otherwise the first qualifying layer in list order takes over, and with
// none the selection is -1 and the active and edit layers become null.
void TLayerEditDialog::SetReduceComboBox() {
  TVexaBase* v = vexa;
  if (!v) return;
  tag_OBJECT_DATA* m = v->currentModel;
  // A reference, so the assignments to pick below change the work area's active layer itself.
  tag_DXF_LAYER*& pick = v->AreaUi().activeLayer;
  if (pick && !Reduce_Takes(pick)) pick = nullptr;
  auto* combo = Find<TComboBox>("ReduceCombo");
  int selection = -1;
  combo->Items()->BeginUpdate();
  combo->Clear();
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    if (l->meshFaceTotal <= 0 || !l->reduceMark) continue;
    if (!pick) pick = l;
    // Read before the Add, the count equals the index this row is about to get: with two rows
    // already present, the third gets index 2.
    if (l == pick) selection = combo->Items()->Count();
    combo->Items()->Add(l->name);
  }
  combo->Items()->EndUpdate();
  // Slot 6 belongs to this combo; the relocation group's two combos use slots 7 and 8.
  rememberedCombo[6] = selection;
  combo->SetItemIndex(selection);
  m->editLayer = pick;
  if (pick) {
    v->valueSteps.reduction = pick->reduceValues[0];
    SetReduceEdit();
  }
}

// Shows the active layer's full and reduced counts and brings valueSteps.reduction back in line
// with the layer. It reads reduceValues[0], so a caller changing the target must store it there
// first or the old figure reappears.
void TLayerEditDialog::SetReduceEdit() {
  TVexaBase* v = vexa;
  if (!v) return;
  const tag_DXF_LAYER* l = v->AreaUi().activeLayer;
  if (!l) {
    for (const char* e : {"VertexReduce0", "VertexReduce1", "TriangleReduce0", "TriangleReduce1"}) Set_Text(e, "");
    return;
  }
  v->valueSteps.reduction = l->reduceValues[0];
  Set_Text("VertexReduce0", std::to_string(l->meshVertexTotal));
  Set_Text("VertexReduce1", std::to_string(l->reduceValues[0]));
  Set_Text("TriangleReduce0", std::to_string(l->meshFaceTotal));
  // The triangles left are not stored on the layer; they are worked out again from its present
  // target at each refresh.
  Set_Text("TriangleReduce1", std::to_string(v->Meshops().Reduced_Face_Count(v->AreaUi().activeLayer)));
}

// Makes the chosen row's layer active. Rows hold just names, so the layer is found again by a
// comparison that ignores case, and the first match in the model's list wins.
void TLayerEditDialog::ReduceComboChange() {
  TVexaBase* v = vexa;
  if (!v || settingUp) return;
  if (v->helpMode) {
    // Returns before rememberedCombo is touched, so the row remembered is still the one from
    // before the help click.
    Set_All_Radio_Buttons();
    return;
  }
  auto* combo = Find<TComboBox>("ReduceCombo");
  rememberedCombo[6] = combo->ItemIndex();
  if (combo->ItemIndex() < 0) return;
  my_strcpy(v->msgText, sizeof v->msgText, combo->Items()->Strings(combo->ItemIndex()).c_str());
  for (tag_DXF_LAYER* l = v->currentModel->firstLayer; l; l = l->next)
    if (!my_stricmp(l->name, v->msgText)) {
      v->AreaUi().activeLayer = v->currentModel->editLayer = l;
      v->valueSteps.reduction = l->reduceValues[0];
      SetReduceEdit();
      return;
    }
}

// Switches the reduction to the layer picked in the main window. Nothing happens without a pick,
// when that layer is already active, when no reduction is running or while the dialog is covered.
// A layer that is not listed matches no row and leaves the choice alone.
void TLayerEditDialog::PolyReduceLayer() {
  TVexaBase* v = vexa;
  if (!v) return;
  const tag_DXF_LAYER* id = v->MainWindow().firstPickSlot;
  if (!id || id == v->AreaUi().activeLayer || !v->AreaUi().polygonReduceActive || v->Dialogs().Is_LayerEditDlg_Covered())
    return;
  auto* combo = Find<TComboBox>("ReduceCombo");
  for (int k = 0; k < combo->Items()->Count(); ++k)
    if (!my_stricmp(combo->Items()->Strings(k).c_str(), id->name)) {
      rememberedCombo[6] = k;
      combo->SetItemIndex(k);
      // Called directly, so the switch does not depend on SetItemIndex raising OnChange.
      ReduceComboChange();
      return;
    }
}

// Applies valueSteps.reduction to the active layer after holding it between reduceValues[1] and
// the layer's vertex total. With limits 4 and 500, a value of -50 becomes 4 and 550 becomes 500.
void TLayerEditDialog::ReduceChange() {
  TVexaBase* v = vexa;
  if (!v) return;
  tag_DXF_LAYER* l = v->AreaUi().activeLayer;
  if (!l) return;
  if (v->valueSteps.reduction < l->reduceValues[1])
    v->valueSteps.reduction = l->reduceValues[1];
  else if (v->valueSteps.reduction > l->meshVertexTotal)
    v->valueSteps.reduction = l->meshVertexTotal;
  // Stored before the redraw and before SetReduceEdit, which copies this value back into
  // valueSteps.reduction.
  l->reduceValues[0] = v->valueSteps.reduction;
  l->listDirty = 1;
  v->currentModel->displayListsDirty = 2;
  v->View().Draw_Mesh();
  SetReduceEdit();
}

void TLayerEditDialog::VertexReduce1KeyPress(char& key) {
  TVexaBase* v = vexa;
  if (!v || v->helpMode || key != VK_RETURN) return;
  // A zeroed key is dropped by the edit control, which would otherwise beep at Enter in a
  // single-line box.
  if (v->set.look.noBeepEnterKey) key = 0;
  Take_Typed_Reduce_Target();
}

// Commits the count in the box. False means the entry was not accepted; true also covers having
// nothing to do, so that OK can go on when no reduction is active or no layer is chosen.
bool TLayerEditDialog::Take_Typed_Reduce_Target() {
  TVexaBase* v = vexa;
  tag_DXF_LAYER* l = v && v->AreaUi().polygonReduceActive ? v->AreaUi().activeLayer : nullptr;
  if (!l) return true;
  // Fewer than the lowest count leaves no triangle (the layer would be kept
  // whole), more than the layer has keeps them all.
  const std::string label = std::string("the vertices to keep on layer ") + l->name;
  // The range depends on the layer, so it is set again before each reading; the box was built with
  // just a lower limit of 0.
  Number_Box_Taken_By(this, "VertexReduce1", label.c_str(), Whole_From(l->reduceValues[1], l->meshVertexTotal),
                      "OKReduce");
  double typed = 0;
  if (!Take_Typed(this, "VertexReduce1", typed)) return false;
  const int value = int(typed);
  // The box is read on Enter, on exit and on OK, so an unchanged count returns early and spares a
  // redraw each time.
  if (value == l->reduceValues[0]) return true;
  l->reduceValues[0] = v->valueSteps.reduction = int(value);
  l->listDirty = 1;
  v->currentModel->displayListsDirty = 2;
  v->View().Draw_Mesh();
  SetReduceEdit();
  return true;
}

// Ends the session with keep as 1 from OK or 0 from Cancel. The core finishes the meshes first,
// then the totals are counted again before they are shown.
void TLayerEditDialog::Stop_Reduce_Polygons_Legacy(int keep) {
  TVexaBase* v = vexa;
  if (!v) return;
  v->SetCursor_ScreenBusy();
  v->Meshops().Stop_Polygon_Reduce_Legacy(keep);
  // With this cleared, Take_Typed_Reduce_Target returns at once, so a box losing focus as the
  // group is swapped out changes no layer.
  v->AreaUi().polygonReduceActive = 0;
  Show_Tool_Group("AlignGroup");
  v->Storage().Get_Layer_Totals(v->currentModel->firstDXF);
  Set_Total_PET_Edit();
  v->currentModel->displayListsDirty = 1;
  v->View().Draw_Mesh();
  v->MainForm_UpdateMenuItems();
  v->SetCursor_ScreenDefault();
}
