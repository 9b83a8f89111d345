// The Layers menu: material editors, batch attributes, layer selection and
// checks, layer pages, and renaming all layers at once.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include <strings.h>

#include "app/app_settings.h"
#include "app/dialogs_part.h"
#include "app/prefs_part.h"
#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "layers/layer_pages.h"
#include "layers/layers_part.h"
#include "materials/materials_part.h"
#include "model/layer_names.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "textures/textures_part.h"
#include "ui/wrappers.h"
#include "view/view_part.h"

namespace {
// Room for the 79 characters a layer name may have, plus the terminating zero.
constexpr int kNameSize = 80;

// Works through the vector from Layer_List and sorts once at the end, since changed names can
// change the order of the layers.
void Apply_Case(TVexaBase& core, NameCase rule) {
  if (!core.currentModel->firstLayer) return;
  for (tag_DXF_LAYER* l : Layer_List(core.currentModel)) Set_Layer_Name(l, Layer_Name_Case(l->name, rule));
  core.Layers().Resort_Layers_After_Rename();
}

// A layer-page command: every tool mode ends, then the page opens.
void Open_Layer_Page(TVexaBase& core, int page) {
  core.Dialogs().Close_Special_Modules();
  core.Dialogs().Open_Special_Page(page);
  core.MainForm_UpdateMenuItems();
}

// Returns true without a box when the setting behind confirm is zero or nobody is there to answer.
// confirm is a reference into the settings, so clearing it here silences the question for later
// calls too.
bool Ask_Once(TVexaBase& core, int32_t& confirm, const char* text, const char* title) {
  if (!confirm || core.unattendedRun || core.noPromptMode) return true;
  my_strcpy(core.msgText, sizeof core.msgText, text);
  my_strcpy(core.msgTitle, sizeof core.msgTitle, title);
  core.msgStyle = 4;
  // Cleared before the box opens, so that a tick left by an earlier message does not switch this
  // question off.
  core.msgNoDisplayAgain = 0;
  const bool yes = core.Do_MsgBoxDlg(1) == 1;
  if (core.msgNoDisplayAgain) confirm = 0;
  return yes;
}

// The lists are marked dirty before the mesh is drawn, so that the drawing does not use the old
// materials; the open lights dialog's page is then brought into line.
void Redraw_Materials(TVexaBase& core) {
  core.currentModel->displayListsDirty = 1;
  core.View().Draw_Mesh();
  core.Dialogs().OglLightsDlg_ResetMaterialsPage();
}
}  // namespace

void TCommandsPart::Cm_Layers_Adjust_Lights_And_Materials() {
  if (!Cm_Gate(kCmd_Layers_Adjust_Lights_And_Materials)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  // A dialog that already exists also ends the command, so there is never a second one whose
  // pointer would overwrite the first.
  if (!m->firstDXF || m->demActive == 2 || !m->openGLViewShown || core.AreaUi(m).display2D || m->avMode == kAvPlaying ||
      OglLightsDlg)
    return;
  core.Dialogs().Close_CreateUVDlg();
  // A failed construction must leave the pointer null, because the test above takes any other
  // value for an open dialog.
  try {
    OglLightsDlg = NewWrapper<WOglLightsDialog>();
  } catch (...) {
    OglLightsDlg = nullptr;
    core.Display_OutOfMemory_Msg("OglLightsDlg", 8);
    return;
  }
  // Without its form the window would stay "open" and block the command.
  if (OglLightsDlg && !OglLightsDlg->Form()) {
    delete OglLightsDlg;
    OglLightsDlg = nullptr;
    ++core.formsNotBuilt;
    return;
  }
  if (OglLightsDlg) OglLightsDlg->Show();
}

// Edits the batch's own attributes in the preferences dialog instead of a layer's. The mode, the
// edited record and the temporary copies must be in place before the dialog opens, as it takes no
// arguments.
void TCommandsPart::Cm_Layers_Batch_Attributes() {
  if (!Cm_Gate(kCmd_Layers_Batch_Attributes)) return;
  core.prefsDialogMode = 16;
  core.currentModel->editedAttributes = &core.batchLayerPrefs;
  core.Layers().origLD_To_tempLD(&core.batchLayerPrefs);
  core.Layers().To_tempLP();
  // Preferences are saved and textures listed again only when the dialog is accepted; the mode
  // goes back to 0 either way.
  if (core.Dialogs().Do_PrefsDlg() > 0) {
    core.Prefs().Save_Prefs();
    core.Textures().Fill_OglTextureList();
  }
  core.prefsDialogMode = 0;
}

// Edits layer attributes through the preferences editor, then refreshes the layer list, the
// materials page and the texture name, each of which may be showing the old values. This happens
// whatever the editor's outcome, as its result is not looked at.
void TCommandsPart::Cm_Layers_Attributes() {
  if (!Cm_Gate(kCmd_Layers_Attributes)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->layerCount || !m->firstLayer) return;
  core.Prefs().DoEditPrefs(0);
  if (m->layerTreeDlg) core.Layers().LayerTreeDlg_SetLayersList();
  core.Dialogs().OglLightsDlg_ResetMaterialsPage();
  if (DemDlg) DemDlg->SetTextureName();
}

void TCommandsPart::Cm_Layers_Select() {
  if (!Cm_Gate(kCmd_Layers_Select)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  const TVexaBase::tag_AREA_UI& a = core.AreaUi(m);
  // Selection needs at least one included layer and does not start while a tool mode, the object
  // page or the surface extrusion is open.
  if (!m->firstDXF || !m->includedLayerCount || m->toolMode || a.objectPageOpen || a.surfaceExtrudeOpen) return;
  core.Model().SelectLayers();
}

void TCommandsPart::Cm_Layers_Apply_Batch_Attributes() {
  if (!Cm_Gate(kCmd_Layers_Apply_Batch_Attributes)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->firstLayer) return;
  // With no attribute marked the command changes nothing: the user is told
  // where the marks are made.
  if (std::none_of(std::begin(core.batchApply), std::end(core.batchApply), [](int on) { return on != 0; })) {
    core.SetStatusbarText("No batch attribute is marked with \"@\" in Edit Batch Attributes.");
    return;
  }
  core.Model().Apply_Batch_Attributes_To_All_Layers();
  m->displayListsDirty = 1;
  core.View().Draw_Mesh();
  char text[120];
  // The number is the model's layer count, not a count of layers that really changed; 1 gives "1
  // layer", 3 gives "3 layers".
  my_sprintf(text, sizeof text, "Batch attributes applied to %d layer%s.", m->layerCount, m->layerCount == 1 ? "" : "s");
  core.SetStatusbarText(text);
}

// This command and the next two work on the check marks in the layer tree dialog, so without that
// dialog they do nothing.
void TCommandsPart::Cm_Layers_Check_All() {
  if (!Cm_Gate(kCmd_Layers_Check_All) || !core.currentModel->firstDXF || !core.currentModel->layerTreeDlg) return;
  core.Dialogs().LayerTreeDlg_CheckLayersList();
}

void TCommandsPart::Cm_Layers_Clear_Checks() {
  if (!Cm_Gate(kCmd_Layers_Clear_Checks) || !core.currentModel->firstDXF || !core.currentModel->layerTreeDlg) return;
  core.Dialogs().LayerTreeDlg_UncheckLayersList();
}

void TCommandsPart::Cm_Layers_Invert_Checks() {
  if (!Cm_Gate(kCmd_Layers_Invert_Checks) || !core.currentModel->firstDXF || !core.currentModel->layerTreeDlg) return;
  core.Dialogs().LayerTreeDlg_InvertCheckLayersList();
}

void TCommandsPart::Cm_Layers_Change_Name() {
  if (!Cm_Gate(kCmd_Layers_Change_Name)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->firstDXF || m->demActive || m->avMode == kAvPlaying) return;
  Open_Layer_Page(core, 9);
}

void TCommandsPart::Cm_Layers_Transfer() {
  if (!Cm_Gate(kCmd_Layers_Transfer)) return;
  // A transfer needs a source and a different target, hence at least two layers.
  if (!core.currentModel->firstLayer || core.currentModel->layerCount < 2) return;
  Open_Layer_Page(core, 10);
}

void TCommandsPart::Cm_Layers_Delete() {
  if (!Cm_Gate(kCmd_Layers_Delete)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  // At least two layers are required, so the page never opens on a model's only layer; a model
  // with extrudeDXF set is refused as well.
  if (!m->firstLayer || m->layerCount < 2 || m->extrudeDXF) return;
  Open_Layer_Page(core, 11);
}

void TCommandsPart::Cm_Layers_Remove_Empty() {
  // The order of the tests matters: nothing is removed unless the gate passes, and the menu is
  // updated only when the removal reports a change.
  if (Cm_Gate(kCmd_Layers_Remove_Empty) && core.Model().Remove_Empty_Layers()) core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Layers_Names_Lower() {
  if (Cm_Gate(kCmd_Layers_Names_Lower)) Apply_Case(core, NameCase::Lower);
}

void TCommandsPart::Cm_Layers_Names_LowCap() {
  if (Cm_Gate(kCmd_Layers_Names_LowCap)) Apply_Case(core, NameCase::LowCap);
}

void TCommandsPart::Cm_Layers_Names_Upper() {
  if (Cm_Gate(kCmd_Layers_Names_Upper)) Apply_Case(core, NameCase::Upper);
}

namespace {
// Says which layers a prefix command left as they were: too long with the
// prefix (cut, a name would lose its end and two could become one), or
// bearing another layer's name with it.
void Say_Prefix_Kept(TVexaBase& core, const char* caption, const std::vector<std::string>& tooLong,
                     const std::vector<std::string>& kept, const char* how = "with the prefix") {
  // Both lists go into one box, with a blank line between them only when both have names; when
  // both are empty no box appears.
  std::string text;
  if (!tooLong.empty())
    text = Names_Said("These layers keep their names: with the prefix they would be longer than 79 characters:", tooLong);
  if (!kept.empty())
    text += (text.empty() ? "" : "\n\n") +
            Names_Said(std::string("These layers keep their names: ") + how +
                           " they would bear the same name as another layer:",
                       kept);
  if (!text.empty()) core.aka_MessageBox(text.c_str(), caption, MB_ICONWARNING);
}
}  // namespace

namespace {
// A typed prefix or base name, put into the core's field as a layer's name
// can hold it: a change the rules made is said. False when nothing is left.
bool Typed_Name_Part(TVexaBase& core, char* field, size_t size, const char* title) {
  // Only the part itself is put in order here. Whether a finished name clashes with another layer
  // is settled later, on the joined names, by Rename_Layers_Unique.
  const std::string name =
      Typed_Name(core, field, title, 79, [](const std::string&) { return TNameHeld{}; }, "").name;
  my_strcpy(field, size, name.c_str());
  return !name.empty();
}
}  // namespace

// Builds one candidate name for each layer, in list order, and hands them over together, so that
// clashes are judged on the whole set rather than layer by layer. The early return also covers a
// cancelled dialog and a prefix of which nothing is left.
void TCommandsPart::Cm_Layers_Add_Prefix() {
  if (!Cm_Gate(kCmd_Layers_Add_Prefix)) return;
  if (!core.currentModel->firstLayer || core.Dialogs().Do_AddPrefixDlg() <= 0 ||
      !Typed_Name_Part(core, core.newPrefix, sizeof core.newPrefix, "Add Prefix"))
    return;
  std::vector<std::string> candidates, tooLong;
  for (tag_DXF_LAYER* l : Layer_List(core.currentModel)) {
    const std::string named = std::string(core.newPrefix) + l->name;
    if (named.size() > 79) tooLong.push_back(l->name);
    // A layer whose name would be too long still gets an entry, its present name, so that
    // candidates and layers stay in step. The prefix "A_" on a name of 78 characters makes 80, so
    // that name stays.
    candidates.push_back(named.size() > 79 ? std::string(l->name) : named);
  }
  Say_Prefix_Kept(core, "Add Prefix", tooLong, Rename_Layers_Unique(core, candidates));
}

void TCommandsPart::Cm_Layers_Remove_Change_Prefix() {
  if (!Cm_Gate(kCmd_Layers_Remove_Change_Prefix)) return;
  if (!core.currentModel->firstLayer || core.Dialogs().Do_RemovePrefixDlg() <= 0 ||
      !Typed_Name_Part(core, core.oldPrefix, sizeof core.oldPrefix, "Remove or Change Prefix"))
    return;
  // Without a usable new prefix the command falls back to plain removal. This must come before the
  // flag is read into change below.
  if (!core.newPrefix[0] || !Typed_Name_Part(core, core.newPrefix, sizeof core.newPrefix, "Remove or Change Prefix"))
    core.changePrefix = 0;
  const bool change = core.changePrefix != 0;
  // Measured only now, because Typed_Name_Part may have rewritten both fields.
  const size_t oldSize = std::strlen(core.oldPrefix), newSize = std::strlen(core.newPrefix);
  std::vector<std::string> candidates, tooLong;
  for (tag_DXF_LAYER* l : Layer_List(core.currentModel)) {
    std::string named = Prefix_Candidate(l->name, core.oldPrefix, core.newPrefix, change);
    // Only a real change of prefix can make a name longer; removal is not tested. A name of 78
    // characters going from "A_" to "Wall_" would have 78 - 2 + 5 = 81, so it is kept. Names the
    // old prefix did not affect are left out by the comparison.
    if (change && named != l->name && std::strlen(l->name) - oldSize + newSize > 79) {
      tooLong.push_back(l->name);
      named = l->name;
    }
    candidates.push_back(named);
  }
  Say_Prefix_Kept(core, "Remove or Change Prefix", tooLong, Rename_Layers_Unique(core, candidates),
                  change ? "with the new prefix" : "without the prefix");
}

// The list of names that are too long is empty, since taking a number away cannot lengthen a name.
void TCommandsPart::Cm_Layers_Remove_Number_Prefix() {
  if (Cm_Gate(kCmd_Layers_Remove_Number_Prefix))
    Say_Prefix_Kept(core, "Remove Number Prefix", {}, core.Model().Remove_Layer_Number_Prefixes(),
                    "without the number in front");
}

void TCommandsPart::Cm_Layers_Rename_Plus_Number() {
  if (!Cm_Gate(kCmd_Layers_Rename_Plus_Number)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->firstLayer || m->layerCount < 2 || core.Dialogs().Do_LayerRenamePlusNumberDlg() <= 0 ||
      !Typed_Name_Part(core, core.renameBase, sizeof core.renameBase, "Rename Plus Number"))
    return;
  // The layers are collected before any is renamed, so the numbers follow the order the list had
  // at the start.
  std::vector<tag_DXF_LAYER*> layers = Layer_List(m);
  const int width = Rename_Number_Width(int(layers.size()));
  // The base gives way to the number, never the reverse: with a width of 2 it is cut to 77
  // characters, so the number always fits within 79. Were the number cut instead, two layers could
  // end up with the same name.
  const std::string base = std::string(core.renameBase).substr(0, size_t(79 - width));
  for (size_t i = 0; i < layers.size(); ++i) {
    char name[kNameSize];
    // Numbers start at 1 and are padded with zeros: base "Wall" and width 2 give "Wall07" for the
    // seventh layer. Padding lets names sorted as text keep the order of their numbers.
    my_sprintf(name, sizeof name, "%s%0*d", base.c_str(), width, int(i + 1));
    Set_Layer_Name(layers[i], name);
  }
  core.Layers().Resort_Layers_After_Rename();
}

void TCommandsPart::Cm_Layers_Invert_All_Transparencies() {
  if (!Cm_Gate(kCmd_Layers_Invert_All_Transparencies)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  // The tests run from left to right, so the question comes only when there is a model to change,
  // and the redraw only after a yes and an inversion that reports a change.
  if (m->firstDXF && !m->demActive &&
      Ask_Once(core, core.set.app.invertAllLayerTransparenciesMsg, "Do you want to invert the transparencies on all layers?",
               "Invert Transparencies") &&
      core.Model().Invert_All_Layer_Transparencies())
    Redraw_Materials(core);
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Layers_Make_All_Opaque() {
  if (!Cm_Gate(kCmd_Layers_Make_All_Opaque)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  if (m->firstDXF && !m->demActive &&
      Ask_Once(core, core.set.app.makeAllLayersOpaqueMsg, "Do you want to make all layers opaque?", "Remove Transparencies")) {
    bool changed = false;
    // Only layers with some transparency are set, so changed stays false on a model that is
    // already opaque and the redraw is spared.
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
      if (l->origLD.transparency1 != 0.0f) {
        core.Materials().Set_Layer_Attribute_transparency1(&l->origLD, 0.0f);
        changed = true;
      }
    if (changed) Redraw_Materials(core);
  }
  // Reached after a refusal as well, so the menu is brought up to date whatever the answer.
  core.MainForm_UpdateMenuItems();
}
