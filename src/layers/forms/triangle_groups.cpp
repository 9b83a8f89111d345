// The Layers tab's tool groups for surface alignment and the triangle tools
// (divide, fracture, delete). The triangle groups share one shape: a layer
// combo, the layer's counts, an action with an optional question and a close
// button that ends the tool.
#include <cstring>
#include <functional>
#include <string>

#include "app/dialog_globals.h"
#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "edit/edit_part.h"
#include "edit/edit_settings.h"
#include "io/forms/form_common.h"
#include "layers/forms/layer_edit_dialog.h"
#include "layers/layer_pages.h"
#include "mainwindow/click_handlers.h"
#include "mainwindow/mainwindow_part.h"
#include "model/mystring.h"
#include "platform/vcl/formbuild.h"
#include "render/render_settings.h"
#include "ui/help_topic_names.h"
#include "ui/main_form.h"
#include "ui/ui_part.h"
#include "view/view_part.h"

namespace {
constexpr int kAlignRotated = 99;

const TLayerEditDialog::TTriangleGroup kDivideGroup = {"TriDivideGroup", "TriDivide", 3, 1240, 3, true};
const TLayerEditDialog::TTriangleGroup kFractureGroup = {"TriFractureGroup", "TriFracture", 4, 1394, 4, true};
const TLayerEditDialog::TTriangleGroup kDeleteGroup = {"TriDeleteGroup", "TriDelete", 2, 1397, 5, false};

std::string Name_Of(const TLayerEditDialog::TTriangleGroup& g, const char* suffix) {
  return std::string(g.prefix) + suffix;
}
}  // namespace

void TLayerEditDialog::Build_Tool_Groups() {
  BuildControls(this, {
      {ckSpeedButton, "AlignPresetAll", "All", "Preset surface normals on all layers", "AlignGroup", 8, 50, 40, 22},
      {ckSpeedButton, "AlignPresetSelected", "Layer", "Preset surface normals on selectedl layer", "AlignGroup", 50,
       50, 40, 22},
      {ckSpeedButton, "AlignReverse", "Rev", "Reverse surface normals on selectedl layer", "AlignGroup", 92, 50, 40,
       22},
      {ckSpeedButton, "AlignShowAll", "Show", "Show surface normals for all layers", "AlignGroup", 134, 50, 40, 22},
      {ckSpeedButton, "AlignFlipOne", "One", "Flip one surface normal only", "AlignGroup", 176, 50, 40, 22},
      {ckSpeedButton, "HelpAlign", "?", "Get help on align surface normals", "AlignGroup", 218, 50, 36, 22},
      {ckEdit, "AlignShowEdit", "", "", "AlignGroup", 8, 76, 122, 21},
      {ckEdit, "AlignFlipEdit", "", "", "AlignGroup", 132, 76, 122, 21},
      // Triangle Divide.
      {ckComboBox, "TriDivideCombo", "", "Select a different layer", "TriDivideGroup", 8, 16, 246, 21},
      {ckRadioButton, "TriDivide3", "3", "For dividing a triangle into 3 parts", "TriDivideGroup", 8, 70, 34, 17},
      {ckRadioButton, "TriDivide4", "4", "For dividing a triangle into 4 parts", "TriDivideGroup", 44, 70, 34, 17},
      {ckRadioButton, "TriDivide6", "6", "For dividing a triangle into 6 parts", "TriDivideGroup", 80, 70, 34, 17},
      {ckCheckBox, "TriDividePrompt", "Prompt", "Do not prompt for permission before dividing triangles",
       "TriDivideGroup", 116, 70, 62, 17},
      {ckSpeedButton, "DoTriDivide", "Divide", "Divide all triangles on layer", "TriDivideGroup", 180, 66, 44, 24},
      {ckSpeedButton, "TriDivideOK", "OK", "Close \"Triangle Divide\" group of controls", "TriDivideGroup", 226, 66,
       30, 24},
      // Triangle Fracture.
      {ckComboBox, "TriFractureCombo", "", "Select a different layer", "TriFractureGroup", 8, 16, 246, 21},
      {ckCheckBox, "TriFracturePrompt", "Prompt", "Do not prompt for permission before dividing triangles",
       "TriFractureGroup", 8, 72, 62, 17},
      {ckSpeedButton, "DoTriFracture", "Fracture", "Divide selected triangles on layer", "TriFractureGroup", 72, 68,
       56, 24},
      {ckSpeedButton, "TriFractureClear", "Clear", "Deselect all selected triangles", "TriFractureGroup", 130, 68, 40,
       24},
      {ckSpeedButton, "TriFractureOK", "OK", "Close \"Triangle Fracture\" group of controls", "TriFractureGroup", 226,
       68, 30, 24},
      // Triangle Delete.
      {ckComboBox, "TriDeleteCombo", "", "Select a different layer", "TriDeleteGroup", 8, 16, 246, 21},
      {ckSpeedButton, "DoTriDelete", "Delete", "Move selected  triangles to the undo buffer", "TriDeleteGroup", 8, 40,
       46, 24},
      {ckSpeedButton, "TriDeleteClear", "Clear", "Deselect all triangles selected for deletion", "TriDeleteGroup", 56,
       40, 40, 24},
      {ckSpeedButton, "DoTriDeleteUndo", "Undo", "Remove selected triangles from the undo buffer", "TriDeleteGroup",
       98, 40, 40, 24},
      {ckSpeedButton, "TriDeleteUndoClear", "Clr U", "Deselect all selected triangles in the undo buffer",
       "TriDeleteGroup", 140, 40, 40, 24},
      {ckCheckBox, "ShowTriDeleteUndo", "Show Undo", "Display triangles in the undo buffer", "TriDeleteGroup", 184, 44,
       74, 17},
      {ckSpeedButton, "TriDeleteOK", "OK", "Accept changes and close \"Triangle Delete\"", "TriDeleteGroup", 174, 68,
       34, 24},
      {ckSpeedButton, "TriDeleteCancel", "Cancel", "Forget changes and close \"Triangle Delete\"", "TriDeleteGroup",
       210, 68, 46, 24},
  });
  // The count boxes of the divide and fracture groups.
  for (const TTriangleGroup* g : {&kDivideGroup, &kFractureGroup}) {
    int x = 8;
    for (const char* kind : {"Triangle", "Vertex", "Edge"}) {
      auto* label = new TLabel(this);
      label->SetName((Name_Of(*g, kind) + "Label").c_str());
      label->SetCaption(kind[0] == 'T' ? "T" : kind[0] == 'V' ? "V" : "E");
      label->SetParent(Find<TWinControl>(g->group));
      label->SetBounds(x, 44, 10, 16);
      auto* edit = new TEdit(this);
      edit->SetName(Name_Of(*g, kind).c_str());
      edit->SetHint(kind[0] == 'T'   ? "Number of triangles on layer"
                    : kind[0] == 'V' ? "Number of vertices on layer"
                                     : "Number of edges on layer");
      edit->SetParent(Find<TWinControl>(g->group));
      edit->SetBounds(x + 12, 40, 68, 21);
      edit->SetReadOnly(true);
      x += 82;
    }
  }
  // The mark buttons, one copy per group, sharing the work area's switches;
  // the divide group has textures only.
  const struct {
    const char *group, *suffix;
    int y;
  } marks[] = {{"TriRelocationGroup", "1", 96},
               {"TriDivideGroup", "2", 96},
               {"TriFractureGroup", "3", 96},
               {"TriDeleteGroup", "4", 68}};
  int toggleGroup = 62;
  for (const auto& k : marks) {
    const struct {
      const char *name, *caption, *hint;
      int topic;
    } buttons[] = {
        {"UseTextures", "Tex", "Display Textures", 1496},
        {"PolygonHide", "Hide", "Hide selected polygons", 1624},
        {"PolygonUnhide", "Show", "Display any hidden polygons on this layer", 1625},
        {"SelectLock", "Lock", "Lock selection mode to prevent accidental flip of state for the polygon", 1750},
    };
    int x = 8;
    for (const auto& b : buttons) {
      if (k.suffix[0] == '2' && b.topic != 1496) continue;
      auto* button = new TSpeedButton(this);
      button->SetName((std::string(b.name) + k.suffix).c_str());
      button->SetCaption(b.caption);
      button->SetHint(b.hint);
      button->SetParent(Find<TWinControl>(k.group));
      button->SetBounds(x, k.y, 40, 24);
      x += 41;
      const int topic = b.topic;
      if (topic == 1496 || topic == 1750) {  // switches: they stay down while on
        button->SetGroupIndex(toggleGroup++);
        button->SetAllowAllUp(true);
      }
      button->OnClick = [this, topic](TObject*) { Mark_Button_Click(topic); };
    }
  }
  Build_Reduce_Group();
  Build_Relocation_Group();
  // The groups share one place on the Layers tab, tall enough for three rows of buttons.
  for (const char* g : {"AlignGroup", "TriDivideGroup", "TriFractureGroup", "TriDeleteGroup"})
    Find<TControl>(g)->SetBounds(0, 528, 262, 124);
  for (const char* n : {"AlignShowEdit", "AlignFlipEdit"}) Find<TEdit>(n)->SetReadOnly(true);

  const std::pair<const char*, const char*> commandButtons[] = {{"AlignPresetAll", "AlignPresetAll"},
                                                               {"AlignPresetSelected", "AlignPresetSelected"},
                                                               {"AlignReverse", "AlignReverse"},
                                                               {"AlignShowAll", "AlignShowAll"},
                                                               {"AlignFlipOne", "FlipOneSurfaceNormal"}};
  for (const auto& [name, handler] : commandButtons)
    Bind_Click_Row(Find<TSpeedButton>(name), handler, [this] { Help_Mode_Restore(); });
  for (const char* n : {"AlignShowAll", "AlignFlipOne"}) {
    Find<TSpeedButton>(n)->SetGroupIndex(n[5] == 'S' ? 60 : 61);
    Find<TSpeedButton>(n)->SetAllowAllUp(true);
  }
  Find<TSpeedButton>("HelpAlign")->OnClick = [this](TObject*) {
    TVexaBase* v = vexa;
    if (!v || v->customiseMode) return;
    if (v->helpMode)
      DoContextSensitiveHelp(kTopicHelp);
    else
      v->Ui().MainForm_DoHelpContext(62);
  };
  Find<TComboBox>("AlignLayersCombo")->OnChange = [this](TObject*) { AlignLayersComboChange(); };

  for (const TTriangleGroup* g : {&kDivideGroup, &kFractureGroup, &kDeleteGroup}) {
    const TTriangleGroup& group = *g;
    Find<TComboBox>(Name_Of(group, "Combo").c_str())->OnChange = [this, &group](TObject*) {
      Group_Combo_Change(group);
    };
  }
  auto helped = [this](int topic, std::function<void()> act) {
    return [this, topic, act](TObject*) {
      TVexaBase* v = vexa;
      if (!v) return;
      if (v->helpMode) {
        DoContextSensitiveHelp(topic);
        return;
      }
      if (!v->customiseMode) act();
    };
  };
  Find<TSpeedButton>("TriDivideOK")->OnClick = helped(kTopicTriangleDivide, [this] { Stop_Triangle_Divide(); });
  Find<TSpeedButton>("TriFractureOK")->OnClick = helped(kTopicTriangleFracture, [this] { Stop_Triangle_Fracture(); });
  Find<TSpeedButton>("TriDeleteCancel")->OnClick = helped(kTopicTriangleDelete, [this] { Stop_Triangle_Delete(); });
  Find<TSpeedButton>("TriDeleteOK")->OnClick = helped(kTopicTriangleDelete, [this] { TriDelete_Accept(); });
  Find<TSpeedButton>("DoTriDivide")->OnClick = helped(kTopicTriangleDivide, [this] {
    Group_Action(kDivideGroup, vexa->set.edit.triDividePrompt, "Divide all triangles into multiple triangles?",
                 "Triangle Divide", [](TVexaBase& v, tag_DXF_LAYER* l) { v.Edit().Divide_Triangles(l); });
  });
  Find<TSpeedButton>("DoTriFracture")->OnClick = helped(kTopicTriangleFracture, [this] {
    Group_Action(kFractureGroup, vexa->set.edit.triFracturePrompt, "Fracture selected triangles into multiple triangles?",
                 "Triangle Fracture", [](TVexaBase& v, tag_DXF_LAYER* l) { v.Edit().FractureTriangles(l); });
  });
  Find<TSpeedButton>("TriFractureClear")->OnClick = helped(kTopicTriangleFracture, [this] {
    TVexaBase* v = vexa;
    if (!v->currentModel->triangleLayer) return;
    v->Edit().Triangle_Relocation_Clear(v->currentModel->triangleLayer);
  });
  const char* deleteButtons[4] = {"DoTriDelete", "TriDeleteClear", "DoTriDeleteUndo", "TriDeleteUndoClear"};
  for (int kind = 0; kind < 4; ++kind)
    Find<TSpeedButton>(deleteButtons[kind])->OnClick = helped(kTopicTriangleDelete, [this, kind] {
      vexa->Edit().Change_TriDelete_Flag(kind);
    });
  Find<TCheckBox>("ShowTriDeleteUndo")->OnClick = [this](TObject*) {
    TVexaBase* v = vexa;
    if (!v || v->helpMode || settingUp) return;
    v->set.render.showTriDeleteUndo = Find<TCheckBox>("ShowTriDeleteUndo")->Checked() ? 1 : 0;
    v->currentModel->displayListsDirty = 0;
    v->View().aka_Draw_Surfaces();
  };
  Find<TCheckBox>("TriDividePrompt")->OnClick = [this](TObject*) {
    if (vexa && !vexa->helpMode && !settingUp) vexa->set.edit.triDividePrompt = Find<TCheckBox>("TriDividePrompt")->Checked();
  };
  Find<TCheckBox>("TriFracturePrompt")->OnClick = [this](TObject*) {
    if (vexa && !vexa->helpMode && !settingUp)
      vexa->set.edit.triFracturePrompt = Find<TCheckBox>("TriFracturePrompt")->Checked();
  };
  for (int k = 0; k < 3; ++k) {
    const std::string name = k == 0 ? "TriDivide3" : k == 1 ? "TriDivide4" : "TriDivide6";
    Find<TRadioButton>(name.c_str())->OnClick = [this, k](TObject*) {
      if (vexa && !vexa->helpMode && !settingUp) vexa->set.edit.triDivideMode = k;
    };
  }
}

void TLayerEditDialog::Show_Tool_Group(const char* shown) {
  for (const char* g : {"AlignGroup", "TriDivideGroup", "ReduceGroup", "TriRelocationGroup", "TriFractureGroup",
                        "TriDeleteGroup"})
    Find<TControl>(g)->SetVisible(!std::strcmp(g, shown));
  // A tool's group lies low on the page: a window too small to show it
  // all scrolls to it.
  if (std::strcmp(shown, "AlignGroup") && MainForm) MainForm->Scroll_Into_Sight(Find<TControl>(shown));
}

void TLayerEditDialog::Fill_Group_Combo(const TTriangleGroup& g) {
  TVexaBase* v = vexa;
  if (!v) return;
  tag_OBJECT_DATA* m = v->currentModel;
  if (!m->triangleLayer) m->triangleLayer = m->editLayer = m->firstLayer;
  auto* combo = Find<TComboBox>(Name_Of(g, "Combo").c_str());
  int selection = -1;
  combo->Items()->BeginUpdate();
  combo->Clear();
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    if (!l->used) continue;
    if (l == m->triangleLayer) selection = combo->Items()->Count();
    combo->Items()->Add(l->name);
  }
  combo->Items()->EndUpdate();
  rememberedCombo[g.slot] = selection;
  combo->SetItemIndex(selection);
  Set_Group_Counts(g);
}

void TLayerEditDialog::Set_Group_Counts(const TTriangleGroup& g) {
  TVexaBase* v = vexa;
  if (!v || !g.counts) return;
  const tag_DXF_LAYER* l = v->currentModel->triangleLayer;
  const TLayerCounts c = l ? Layer_Counts(l) : TLayerCounts{};
  Set_Text(Name_Of(g, "Triangle").c_str(), l ? std::to_string(c.triangles) : "");
  Set_Text(Name_Of(g, "Vertex").c_str(), l ? std::to_string(c.vertices) : "");
  Set_Text(Name_Of(g, "Edge").c_str(), l ? std::to_string(c.edges) : "");
  Set_Total_PET_Edit();
}

void TLayerEditDialog::Group_Combo_Change(const TTriangleGroup& g) {
  TVexaBase* v = vexa;
  if (!v || settingUp) return;
  if (v->helpMode) {
    Set_All_Radio_Buttons();
    return;
  }
  auto* combo = Find<TComboBox>(Name_Of(g, "Combo").c_str());
  rememberedCombo[g.slot] = combo->ItemIndex();
  if (combo->ItemIndex() < 0) return;
  my_strcpy(v->msgText, sizeof v->msgText, combo->Items()->Strings(combo->ItemIndex()).c_str());
  for (tag_DXF_LAYER* l = v->currentModel->firstLayer; l; l = l->next)
    if (!my_stricmp(l->name, v->msgText)) {
      v->currentModel->triangleLayer = v->currentModel->editLayer = l;
      Set_Group_Counts(g);
      break;
    }
  v->View().aka_Draw_Surfaces();
}

void TLayerEditDialog::Group_Replace_Pick_Layer(const TTriangleGroup& g) {
  TVexaBase* v = vexa;
  if (!v) return;
  const tag_DXF_LAYER* id = v->MainWindow().firstPickSlot;
  tag_OBJECT_DATA* m = v->currentModel;
  if (!id || id == m->triangleLayer || m->triangleToolMode != g.tool || v->Dialogs().Is_LayerEditDlg_Covered()) return;
  auto* combo = Find<TComboBox>(Name_Of(g, "Combo").c_str());
  for (int k = 0; k < combo->Items()->Count(); ++k)
    if (!my_stricmp(combo->Items()->Strings(k).c_str(), id->name)) {
      rememberedCombo[g.slot] = k;
      combo->SetItemIndex(k);
      Group_Combo_Change(g);
      return;
    }
}

void TLayerEditDialog::Group_Start(const TTriangleGroup& g) {
  Show_Tool_Group(g.group);
  Fill_Group_Combo(g);
}

void TLayerEditDialog::Group_Stop(const TTriangleGroup& g) {
  TVexaBase* v = vexa;
  Show_Tool_Group("AlignGroup");
  Find<TComboBox>(Name_Of(g, "Combo").c_str())->Clear();
  if (v) v->Edit().Triangle_Tool_Stop();
}

void TLayerEditDialog::Group_Action(const TTriangleGroup& g, int prompt, const char* question, const char* title,
                                    void (*operation)(TVexaBase&, tag_DXF_LAYER*)) {
  TVexaBase* v = vexa;
  // The question comes before the layer test: the user is asked either way.
  if (prompt && v->aka_MessageBox(question, title, MB_YESNO | MB_ICONQUESTION) == IDNO) return;
  tag_OBJECT_DATA* m = v->currentModel;
  tag_DXF_LAYER* layer = m->triangleLayer;
  if (!layer) return;
  v->errorCount = v->viewAbort = 0;
  operation(*v, layer);
  v->errorCount = v->viewAbort = 0;
  Set_Group_Counts(g);
  layer->listDirty = 1;
  m->displayListsDirty = 2;
  v->View().aka_Draw_Surfaces();
}

void TLayerEditDialog::TriDelete_Accept() {
  TVexaBase* v = vexa;
  v->SetCursor_ScreenBusy();
  v->Edit().Delete_Triangles();
  v->SetCursor_ScreenDefault();
  Stop_Triangle_Delete();
}

void TLayerEditDialog::Mark_Button_Click(int topic) {
  TVexaBase* v = vexa;
  if (!v) return;
  if (v->helpMode) {
    DoContextSensitiveHelp(topic);
    return;
  }
  if (v->customiseMode) return;
  tag_OBJECT_DATA* m = v->currentModel;
  if (topic == 1496) {
    m->triangleToolTextures = !m->triangleToolTextures;
    v->View().aka_Draw_Surfaces();
  } else if (topic == 1624) {
    v->Edit().Triangle_Relocation_Hide();
  } else if (topic == 1625) {
    v->Edit().Triangle_Relocation_Unhide();
  } else {
    m->selectionLock = !m->selectionLock;
  }
  Set_Button_Down_State();
}

void TLayerEditDialog::Start_Triangle_Divide() { Group_Start(kDivideGroup); }
void TLayerEditDialog::Stop_Triangle_Divide() { Group_Stop(kDivideGroup); }
void TLayerEditDialog::SetTriDivideComboBox() { Fill_Group_Combo(kDivideGroup); }
void TLayerEditDialog::TriDivide_ReplacePickLayer() { Group_Replace_Pick_Layer(kDivideGroup); }
void TLayerEditDialog::Start_Triangle_Fracture() { Group_Start(kFractureGroup); }
void TLayerEditDialog::Stop_Triangle_Fracture() { Group_Stop(kFractureGroup); }
void TLayerEditDialog::TriFracture_ReplacePickLayer() { Group_Replace_Pick_Layer(kFractureGroup); }
void TLayerEditDialog::Start_Triangle_Delete() { Group_Start(kDeleteGroup); }
void TLayerEditDialog::Stop_Triangle_Delete() { Group_Stop(kDeleteGroup); }
void TLayerEditDialog::TriDelete_ReplacePickLayer() { Group_Replace_Pick_Layer(kDeleteGroup); }

// ---- the align group ------------------------------------------------------------------------

void TLayerEditDialog::SetAlignComboBox() {
  TVexaBase* v = vexa;
  if (!v) return;
  const tag_OBJECT_DATA* m = v->currentModel;
  auto* combo = Find<TComboBox>("AlignLayersCombo");
  int selection = -1;
  combo->Items()->BeginUpdate();
  combo->Clear();
  if (v->AreaUi().alignMode)
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
      if (!l->used) continue;
      if (l == m->alignLayer) selection = combo->Items()->Count();
      combo->Items()->Add(l->name);
    }
  combo->Items()->EndUpdate();
  rememberedCombo[2] = selection;
  combo->SetItemIndex(selection);
}

void TLayerEditDialog::ClearAlignComboBox() { Find<TComboBox>("AlignLayersCombo")->Clear(); }

void TLayerEditDialog::SetAlignEdits() {
  TVexaBase* v = vexa;
  if (!v) return;
  const tag_OBJECT_DATA* m = v->currentModel;
  const int state = v->AreaUi().alignMode;
  Set_Text("AlignShowEdit", state == kAlignRotated         ? "Rotation"
                            : m->alignShowAllLayers ? "Show All Layers"
                                                    : "Show One Layer");
  Set_Text("AlignFlipEdit", state == kAlignRotated ? "." : m->alignFlipOne ? "Flip One" : "Flip All");
}

void TLayerEditDialog::AlignLayersComboChange() {
  TVexaBase* v = vexa;
  if (!v || settingUp) return;
  if (v->helpMode) {
    Set_All_Radio_Buttons();
    return;
  }
  if (!v->AreaUi().alignMode) return;
  auto* combo = Find<TComboBox>("AlignLayersCombo");
  rememberedCombo[2] = combo->ItemIndex();
  if (combo->ItemIndex() < 0) return;
  my_strcpy(v->msgText, sizeof v->msgText, combo->Items()->Strings(combo->ItemIndex()).c_str());
  for (tag_DXF_LAYER* l = v->currentModel->firstLayer; l; l = l->next)
    if (!my_stricmp(l->name, v->msgText)) {
      v->currentModel->alignLayer = l;
      break;
    }
  v->View().aka_Draw_Surfaces();
}

void TLayerEditDialog::ReplaceAlignLayer() {
  TVexaBase* v = vexa;
  if (!v) return;
  const tag_DXF_LAYER* id = v->MainWindow().firstPickSlot;
  if (!id || id == v->currentModel->alignLayer || !v->AreaUi().alignMode || v->Dialogs().Is_LayerEditDlg_Covered()) return;
  auto* combo = Find<TComboBox>("AlignLayersCombo");
  for (int k = 0; k < combo->Items()->Count(); ++k)
    if (!my_stricmp(combo->Items()->Strings(k).c_str(), id->name)) {
      rememberedCombo[2] = k;
      combo->SetItemIndex(k);
      AlignLayersComboChange();
      return;
    }
}
