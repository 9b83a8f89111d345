// The Layers tab's "Triangle Relocation" group, which also serves the copy
// tool: the marked triangles of the From layer go to the To layer or to a new
// layer named in the group's panel.
#include <cstdio>
#include <functional>
#include <string>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "edit/edit_part.h"
#include "layers/forms/layer_edit_dialog.h"
#include "layers/layer_pages.h"
#include "layers/layers_part.h"
#include "mainwindow/mainwindow_part.h"
#include "meshops/meshops_part.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/names.h"
#include "model/storage_part.h"
#include "platform/vcl/formbuild.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "view/view_part.h"

namespace {
// Runs two tools, copy and relocate, on one set of controls; the model's triangleToolMode selects
// captions and help topics and decides whether the combos are filled. The From and To layers are
// held in the model as triangleLayer and triangleTargetLayer, and the combos mirror them. Picks
// from the main window are turned into combo choices, so they share TriRelocationComboChange with
// the user's own. The mode must be set before Start_Triangle_Relocation is called, and
// Stop_Triangle_Relocation clears it, then tidies the layers and redraws.
bool Relocation_Tool(int tool) { return tool == kTriangleToolCopy || tool == kTriangleToolRelocate; }
}  // namespace

void TLayerEditDialog::Build_Relocation_Group() {
  BuildControls(this, {
      {ckLabel, "Label13", "From", "", "TriRelocationGroup", 8, 20, 34, 16},
      {ckComboBox, "TriRelocationCombo1", "", "Select layer to move triangles to", "TriRelocationGroup", 44, 16, 210,
       21},
      {ckLabel, "Label14", "To", "", "TriRelocationGroup", 8, 44, 34, 16},
      {ckComboBox, "TriRelocationCombo2", "", "Select layer to which the triangles will be moved",
       "TriRelocationGroup", 44, 40, 210, 21},
      {ckSpeedButton, "TriRelocationMoveExisting", "Move To Existing", "Move selected triangles to an existing layer",
       "TriRelocationGroup", 8, 66, 106, 24},
      {ckSpeedButton, "TriRelocationMoveNew", "Move To New Layer", "Move selected triangles to a new layer",
       "TriRelocationGroup", 116, 66, 112, 24},
      {ckSpeedButton, "TriRelocationOK", "OK", "Close \"Triangle Relocation\"", "TriRelocationGroup", 230, 66, 26,
       24},
      {ckSpeedButton, "TriRelocationClear", "Clear", "Deselected all triangles selected for relocation",
       "TriRelocationGroup", 172, 96, 44, 24},
      {ckPanel, "TriRelocationPanel", "", "", "TriRelocationGroup", 4, 10, 252, 84},
      {ckLabel, "Label15", "Enter the name for the new layer", "", "TriRelocationPanel", 6, 4, 240, 16},
      {ckLabel, "Label16", "and press the 'Enter' key", "", "TriRelocationPanel", 6, 22, 240, 16},
      {ckEdit, "TriRelocationEdit", "", "", "TriRelocationPanel", 6, 46, 190, 21},
      {ckSpeedButton, "TriRelocationCancel", "Cancel", "Close and do not create new layer", "TriRelocationPanel", 198,
       44, 48, 24},
  });
  Find<TControl>("TriRelocationGroup")->SetBounds(0, 528, 261, 126);
  Find<TEdit>("TriRelocationEdit")->SetMaxLength(79);
  // The panel spans heights 10 to 94 of the group, so when shown it lies over both combos and the
  // row of buttons at 66; the Clear button at 96 stays in reach.
  Find<TControl>("TriRelocationPanel")->Hide();
  for (int k = 1; k <= 2; ++k) {
    const std::string name = "TriRelocationCombo" + std::to_string(k);
    // k is captured by value, giving each combo its own number, 1 for From and 2 for To.
    Find<TComboBox>(name.c_str())->OnChange = [this, k](TObject*) { TriRelocationComboChange(k); };
  }
  // Help topics by tool: relocation, copy.
  auto helped = [this](int relocationTopic, int copyTopic, std::function<void()> act) {
    return [this, relocationTopic, copyTopic, act](TObject*) {
      TVexaBase* v = vexa;
      if (!v) return;
      if (v->helpMode) {
        DoContextSensitiveHelp(v->currentModel->triangleToolMode == kTriangleToolCopy ? copyTopic : relocationTopic);
        return;
      }
      if (!v->customiseMode) act();
    };
  };
  Find<TSpeedButton>("TriRelocationOK")->OnClick =
      helped(kTopicRelocationOk, kTopicCopyOk, [this] { Stop_Triangle_Relocation(); });
  Find<TSpeedButton>("TriRelocationClear")->OnClick = helped(kTopicRelocationClear, kTopicCopyClear, [this] {
    vexa->Edit().Triangle_Relocation_Clear(vexa->currentModel->triangleLayer);
  });
  Find<TSpeedButton>("TriRelocationMoveExisting")->OnClick =
      helped(kTopicRelocationMoveExisting, kTopicCopyMoveExisting, [this] {
        vexa->Edit().Triangle_Relocation_Move_To_Existing();
        // Refilled after the move so that the lists and selections follow the model's layers as
        // the move left them.
        SetTriangleRelocationComboBoxes();
        Set_Total_PET_Edit();
      });
  Find<TSpeedButton>("TriRelocationMoveNew")->OnClick = helped(kTopicRelocationMoveNew, kTopicCopyMoveNew, [this] {
    // Checked before the panel opens, so no name is asked for when there is nothing to move.
    if (!vexa->Edit().Are_There_Relocation_Triangles()) return;
    vexa->msgText[0] = 0;
    auto* panel = Find<TControl>("TriRelocationPanel");
    panel->Show();
    panel->BringToFront();
    // Comes after Show, because a control in a hidden parent cannot take the focus.
    Find<TEdit>("TriRelocationEdit")->SetFocus();
  });
  Find<TSpeedButton>("TriRelocationCancel")->OnClick =
      helped(kTopicRelocationCancel, kTopicCopyCancel, [this] { Find<TControl>("TriRelocationPanel")->Hide(); });
  Find<TEdit>("TriRelocationEdit")->OnKeyPress = [this](TObject*, char& key) { TriRelocationEditKeyPress(key); };
}

// Prepares the group for the tool already set in the model. The captions are written on each
// start, since the previous use may have been the other tool.
void TLayerEditDialog::Start_Triangle_Relocation() {
  Show_Tool_Group("TriRelocationGroup");
  // A name panel left open by an earlier use would cover the combos.
  Find<TControl>("TriRelocationPanel")->Hide();
  SetTriangleRelocationComboBoxes();
  const bool copy = vexa && vexa->currentModel->triangleToolMode == kTriangleToolCopy;
  Find<TGroupBox>("TriRelocationGroup")->SetCaption(copy ? "Triangle Copy" : "Triangle Relocation");
  Find<TSpeedButton>("TriRelocationMoveExisting")->SetCaption(copy ? "Copy To Existing" : "Move To Existing");
  Find<TSpeedButton>("TriRelocationMoveNew")->SetCaption(copy ? "Copy To New Layer" : "Move To New Layer");
}

// Refills both combos with the layers in use and selects the model's From and To layers. A chosen
// layer that is null or not in use gives -1, an empty selection; the model's pointers are not
// changed here.
void TLayerEditDialog::SetTriangleRelocationComboBoxes() {
  TVexaBase* v = vexa;
  if (!v) return;
  const tag_OBJECT_DATA* m = v->currentModel;
  const bool on = Relocation_Tool(m->triangleToolMode);
  const tag_DXF_LAYER* chosen[2] = {m->triangleLayer, m->triangleTargetLayer};
  for (int k = 0; k < 2; ++k) {
    auto* combo = Find<TComboBox>(k == 0 ? "TriRelocationCombo1" : "TriRelocationCombo2");
    int selection = -1;
    combo->Items()->BeginUpdate();
    combo->Clear();
    // With neither tool active the loop body does not run, which leaves both lists empty.
    for (tag_DXF_LAYER* l = m->firstLayer; on && l; l = l->next) {
      if (!l->used) continue;
      if (l == chosen[k]) selection = combo->Items()->Count();
      combo->Items()->Add(l->name);
    }
    combo->Items()->EndUpdate();
    // k counts from 0 here, giving slots 7 and 8; the handlers number the combos from 1 and reach
    // the same slots as 6 + which.
    rememberedCombo[7 + k] = selection;
    combo->SetItemIndex(selection);
  }
}

// Stores the layer of the chosen row as From when which is 1, otherwise as To. The row's name is
// looked up in the model without regard to case, and the first match is taken.
void TLayerEditDialog::TriRelocationComboChange(int which) {
  TVexaBase* v = vexa;
  if (!v || settingUp) return;
  if (v->helpMode) {
    Set_All_Radio_Buttons();
    return;
  }
  tag_OBJECT_DATA* m = v->currentModel;
  // Changes that arrive when no tool is active must not touch the model's layers.
  if (!Relocation_Tool(m->triangleToolMode)) return;
  auto* combo = Find<TComboBox>(which == 1 ? "TriRelocationCombo1" : "TriRelocationCombo2");
  rememberedCombo[6 + which] = combo->ItemIndex();
  if (combo->ItemIndex() < 0) return;
  my_strcpy(v->msgText, sizeof v->msgText, combo->Items()->Strings(combo->ItemIndex()).c_str());
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
    if (!my_stricmp(l->name, v->msgText)) {
      // Each choice sets two fields together: editLayer follows the From layer and moveLayer the
      // To layer.
      if (which == 1)
        m->triangleLayer = m->editLayer = l;
      else
        m->triangleTargetLayer = m->moveLayer = l;
      break;
    }
  v->View().aka_Draw_Surfaces();
}

// Puts a picked layer into one combo, as though the user had chosen it there. A null pick, the
// layer already chosen, an inactive tool or a covered dialog ends it at once, and a layer missing
// from the list changes nothing. It uses vexa unchecked, so callers must test it first.
void TLayerEditDialog::Relocation_Replace(int which, const tag_DXF_LAYER* id) {
  TVexaBase* v = vexa;
  const tag_OBJECT_DATA* m = v->currentModel;
  const tag_DXF_LAYER* now = which == 1 ? m->triangleLayer : m->triangleTargetLayer;
  if (!id || id == now || !Relocation_Tool(m->triangleToolMode) || v->Dialogs().Is_LayerEditDlg_Covered()) return;
  auto* combo = Find<TComboBox>(which == 1 ? "TriRelocationCombo1" : "TriRelocationCombo2");
  for (int k = 0; k < combo->Items()->Count(); ++k)
    if (!my_stricmp(combo->Items()->Strings(k).c_str(), id->name)) {
      rememberedCombo[6 + which] = k;
      combo->SetItemIndex(k);
      // The handler is run by hand, so storing the layer and redrawing do not rely on SetItemIndex
      // raising OnChange.
      TriRelocationComboChange(which);
      return;
    }
}

void TLayerEditDialog::TriRelocation_ReplacePickLayer() {
  if (vexa) Relocation_Replace(1, vexa->MainWindow().firstPickSlot);
}

void TLayerEditDialog::TriRelocation_ReplaceMoveLayer() {
  if (vexa) Relocation_Replace(2, vexa->MainWindow().secondPickSlot);
}

// Handles Enter in the name panel: settles the name, then moves or copies the triangles to a new
// layer. Other keys pass through untouched.
void TLayerEditDialog::TriRelocationEditKeyPress(char& key) {
  TVexaBase* v = vexa;
  if (!v || v->helpMode || key != VK_RETURN) return;
  if (v->set.look.noBeepEnterKey) key = 0;
  auto* edit = Find<TEdit>("TriRelocationEdit");
  const TTypedName typed = Typed_Layer_Name(*v, edit->Text().str(), nullptr, "New Layer Name");
  const char* name = typed.name.c_str();
  // The box shows the name as Typed_Layer_Name returned it, which may differ from what was typed.
  edit->SetText(name);
  // An empty or taken name returns with the panel still open, so the user can type another.
  if (!name[0] || typed.taken) return;
  // The move takes no arguments, so the name is placed in the shared message buffer before it;
  // code added between the two must not overwrite msgText.
  my_strcpy(v->msgText, sizeof v->msgText, name);
  Find<TControl>("TriRelocationPanel")->Hide();
  v->Edit().Triangle_Relocation_Move_To_New();
  SetTriangleRelocationComboBoxes();
  Set_Total_PET_Edit();
}

// Closes the tool and brings the model back to order. The sequence matters: marks are cleared and
// mesh data merged, unused layers go, and the totals are counted last so they describe what
// remains.
void TLayerEditDialog::Stop_Triangle_Relocation() {
  TVexaBase* v = vexa;
  if (!v) return;
  tag_OBJECT_DATA* m = v->currentModel;
  v->SetCursor_ScreenBusy();
  // Cleared first, so a combo change or pick arriving during the teardown fails the
  // Relocation_Tool test and is ignored.
  m->triangleToolMode = kTriangleToolNone;
  m->triangleTargetLayer = nullptr;
  Show_Tool_Group("AlignGroup");
  Find<TControl>("TriRelocationPanel")->Hide();
  Find<TComboBox>("TriRelocationCombo1")->Clear();
  Find<TComboBox>("TriRelocationCombo2")->Clear();
  v->Edit().Clear_TriStateFlag_All_Layers();
  v->Meshops().Force_Merge_DXF_Data(0, 0);
  // True for two or more layers, so the removal is skipped when the model has a single layer or
  // none.
  if (m->firstLayer && m->firstLayer->next) {
    v->Model().Remove_Unused_Layers(kDeleteLayerNode);
    // Follows the removal so that the layer window's list is set from the layers that are left.
    v->Layers().LayerTreeDlg_SetLayersList();
  }
  v->Storage().Put_firstDXF_In_Layers();
  // Read after the merge, the removal and Put_firstDXF_In_Layers, so drawing starts from firstDXF
  // as those steps leave it.
  m->drawDXF = m->firstDXF;
  v->Storage().Get_Layer_Totals(m->firstDXF);
  Set_Total_PET_Edit();
  m->displayListsDirty = 1;
  v->View().aka_Draw_Surfaces();
  v->MainForm_UpdateMenuItems();
  v->SetCursor_ScreenDefault();
}
