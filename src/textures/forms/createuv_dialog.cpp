/*
 * Edits how a texture lies on one layer at a time: transform values, planar flags, texture and
 * mask names, vertex normals, and planar, cylindrical or spherical UV projection. The layer being
 * edited is the shared Ui().createUVLayer, null when none is picked. GetTextureTransform reads the
 * number boxes into it, and RedoUV then repeats the layer's last projection. Form_Setup keeps a
 * copy of the mesh coordinates, so AdjustCoordinates can turn the model to the view for projecting
 * and DoLeaveForm can put it back. updatingControls marks changes made by code, which must not
 * start a projection.
 */
#include "app/dialogs_part.h"
#include "mainwindow/mainwindow_part.h"
#include "textures/forms/createuv_dialog.h"

#include <cmath>
#include <string>

#include "app/vexabase.h"
#include "geometry/geometry_part.h"
#include "layers/layer_pages.h"
#include "meshops/meshops_part.h"
#include "meshops/tool_settings.h"
#include "model/chunk_walks.h"
#include "model/keep_values.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/paged_at.h"
#include "render/render_part.h"
#include "textures/layer_texture_edits.h"
#include "textures/textures_part.h"
#include "ui/form_registry.h"
#include "ui/forms/number_boxes.h"
#include "ui/forms/value_button_wiring.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"
#include "view/camera.h"
#include "view/view_part.h"

namespace {
// One index k runs through this list, kUvScrolls, UvValue, and the labels and ranges in the
// constructor: 0 and 1 centre, 2 rotation, 3 and 4 scale, 5 and 6 translation. GetTextureTransform
// also relies on each translation standing two places after its scale.
const char* const kUvEdits[7] = {"Center0", "Center1", "Rotation", "Scale0", "Scale1", "Translation0", "Translation1"};
const char* const kUvScrolls[7] = {"CenterScroll0",      "CenterScroll1",     "RotationScroll", "ScaleScroll0",
                                   "ScaleScroll1",       "TranslationScroll0", "TranslationScroll1"};
// Box k stands for bit 2 << k of planarFlags: Front is 0x02, Back 0x04, Right 0x08, Left 0x10, Top
// 0x20, Bottom 0x40 and "0, 0" is 0x80. Reordering the names would change what stored flags mean.
const char* const kUvPlanarBoxes[7] = {"PlanarFront", "PlanarBack",   "PlanarRight", "PlanarLeft",
                                       "PlanarTop",   "PlanarBottom", "PlanarZero"};
const double kUvSteps[5] = {0.0001, 0.001, 0.01, 0.1, 1.0};

// Returns the address of the field inside the layer, so the same lookup serves reading and
// writing. The index is not checked and must be 0 to 6.
float* UvValue(tag_DXF_LAYER* l, int which) {
  float* values[7] = {&l->textureCenter0, &l->textureCenter1,      &l->textureRotation,   &l->textureScale0,
                      &l->textureScale1,  &l->textureTranslation0, &l->textureTranslation1};
  return values[which];
}

const struct {
  const char* controls;
  int topic;
} kUvHelp[] = {
    {"LayersCombo", 1193},        {"Center0 Center1", 1195},       {"Rotation", 1196},
    {"Scale0 Scale1", 1194},      {"Translation0 Translation1", 1197},
    {"PlanarFront PlanarBack PlanarRight PlanarLeft PlanarTop PlanarBottom PlanarZero", 1235},
    {"SelectTexture SelectMask", 1294}, {"Step1 Step2 Step3 Step4 Step5", 1470},
};

// Every vertex of every mesh chunk of the work area's main list.
template <class F>
void UvEachVertex(tag_OBJECT_DATA* m, F f) {
  for (tag_DXF_DATA* c = m ? m->firstDXF : nullptr; c; c = c->next) {
    if (!Is_Mesh_Chunk(c)) continue;
    const auto verts = Paged_At<tag_FVECTORS>{c->vertexs, c->vertexCount}.Now();
    for (int i = 0; i < verts.n; ++i)
      if (tag_FVECTOR* v = verts(i)) f(*v);
  }
}

// Each mesh vertex with its kept coordinates, which `make` gives every
// vertex; otherwise a chunk without them is left as it is. Memory running
// out stops a chunk's walk (said and counted).
template <class F>
void UvEachKept(tag_OBJECT_DATA* m, bool make, F f) {
  for (tag_DXF_DATA* c = m ? m->firstDXF : nullptr; c; c = c->next) {
    // When restoring, a chunk without kept coordinates is passed over, because there is nothing to
    // put back into it.
    if (!Is_Mesh_Chunk(c) || (!make && !Has_Vertex_Aux(c->vertexs))) continue;
    const auto verts = Paged_At<tag_FVECTORS>{c->vertexs, c->vertexCount}.Now();
    for (int i = 0; i < verts.n; ++i)
      if (tag_FVECTOR* v = verts(i)) {
        double* kept = Vertex_Aux_Set(c->vertexs, i);
        if (!kept) break;
        f(*v, kept);
      }
  }
}
}  // namespace

IVexaForm* Make_CreateUV_Form(int) { return new TCreateUVDialog(Application); }

TCreateUVDialog::TCreateUVDialog(TComponent* owner) : TVexaDialog<ICreateUVDialog>(owner) {
  SetName("CreateUVDialog");
  SetCaption("Create UV Coordinates");
  SetBounds(0, 0, 270, 680);
  BuildControls(this, {
      {ckComboBox, "LayersCombo", "", "", "", 4, 4, 262, 21},
      {ckSpeedButton, "ReadAuv", "Read AUV", "Read texture parameters from an AUV file", "", 4, 30, 64, 24},
      {ckSpeedButton, "SaveAuv", "Save AUV", "Save texture parameters to an AUV file", "", 72, 30, 64, 24},
      {ckSpeedButton, "EraseUV", "Erase UV", "Erase UV coordinates", "", 140, 30, 64, 24},
      {ckPanel, "uvPanel", "UV", "", "", 210, 30, 30, 24},
      {ckGroupBox, "TextureGroup", "Texture / Mask", "", "", 4, 58, 262, 98},
      {ckRadioButton, "SelectTexture", "Texture", "Click to dislay texture", "TextureGroup", 8, 16, 76, 17},
      {ckRadioButton, "SelectMask", "Mask", "Click to display mask", "TextureGroup", 88, 16, 66, 17},
      {ckSpeedButton, "MaskColor", "Mask Color", "", "TextureGroup", 166, 14, 88, 22},
      {ckEdit, "TextureName", "", "", "TextureGroup", 8, 40, 80, 21},
      {ckEdit, "TexturePath", "", "", "TextureGroup", 92, 40, 110, 21},
      {ckEdit, "TextureExtension", "", "", "TextureGroup", 206, 40, 48, 21},
      {ckSpeedButton, "GetTexture", "", "Browse for texture or mask for selected layer", "TextureGroup", 8, 66, 26,
       24},
      {ckSpeedButton, "GetTextureSame", "Same", "Change texture on multiple layers", "TextureGroup", 38, 66, 50, 24},
      {ckSpeedButton, "EraseTexture", "", "Erase texture or mask name for selected layer", "TextureGroup", 92, 66,
       26, 24},
      {ckSpeedButton, "TextureGlobal", "Path Only", "Copy 'Path Only' attribute to all layers", "TextureGroup", 122,
       66, 76, 24},
      {ckGroupBox, "GroupBox1", "Texture Transform", "", "", 4, 160, 262, 152},
      {ckLabel, "CenterLabel", "Center", "", "GroupBox1", 8, 22, 64, 16},
      {ckLabel, "RotationLabel", "Rotation", "", "GroupBox1", 8, 48, 64, 16},
      {ckLabel, "ScaleLabel", "Scale", "", "GroupBox1", 8, 74, 64, 16},
      {ckLabel, "TranslationLabel", "Translation", "", "GroupBox1", 8, 100, 66, 16},
      {ckPanel, "Panel1", "", "", "GroupBox1", 6, 124, 250, 22},
      {ckRadioButton, "Step1", "0.0001", "", "Panel1", 2, 2, 58, 17},
      {ckRadioButton, "Step2", "0.001", "", "Panel1", 62, 2, 52, 17},
      {ckRadioButton, "Step3", "0.01", "", "Panel1", 116, 2, 44, 17},
      {ckRadioButton, "Step4", "0.1", "", "Panel1", 162, 2, 38, 17},
      {ckRadioButton, "Step5", "1.0", "", "Panel1", 202, 2, 44, 17},
      {ckGroupBox, "GroupBox2", "Create UV", "", "", 4, 316, 262, 48},
      {ckSpeedButton, "Planar", "Planar", "Use planar mapping to create UV coordinates", "GroupBox2", 8, 18, 78, 24},
      {ckSpeedButton, "Cylindrical", "Cylindrical", "Use cylindrical mapping to create UV coordinates", "GroupBox2",
       90, 18, 82, 24},
      {ckSpeedButton, "Spherical", "Spherical", "Use spherical mapping to create UV coordinates", "GroupBox2", 176,
       18, 78, 24},
      {ckGroupBox, "GroupBox3", "Planar Flags", "", "", 4, 368, 262, 68},
      {ckCheckBox, "PlanarFront", "Front", "", "GroupBox3", 8, 18, 60, 17},
      {ckCheckBox, "PlanarBack", "Back", "", "GroupBox3", 72, 18, 60, 17},
      {ckCheckBox, "PlanarRight", "Right", "", "GroupBox3", 136, 18, 60, 17},
      {ckCheckBox, "PlanarLeft", "Left", "", "GroupBox3", 198, 18, 58, 17},
      {ckCheckBox, "PlanarTop", "Top", "", "GroupBox3", 8, 42, 60, 17},
      {ckCheckBox, "PlanarBottom", "Bottom", "", "GroupBox3", 72, 42, 64, 17},
      {ckCheckBox, "PlanarZero", "0, 0", "", "GroupBox3", 140, 42, 60, 17},
      {ckGroupBox, "GroupBox4", "Vertex Normals", "", "", 4, 440, 262, 70},
      {ckSpeedButton, "CalculateHardNormals", "Hard", "Calculate hard smoothing vertex normals for selected layer",
       "GroupBox4", 8, 18, 50, 24},
      {ckSpeedButton, "CalculateSoftNormals", "Soft", "Calculate soft smoothing vertex normals for selected layer",
       "GroupBox4", 62, 18, 50, 24},
      {ckSpeedButton, "EraseNormals", "Erase", "Erase vertex normals for selected layer", "GroupBox4", 116, 18, 50,
       24},
      {ckLabel, "VNormalLabel", "Flat Shading", "", "GroupBox4", 8, 48, 200, 16},
      {ckGroupBox, "GroupBox5", "Vertex Coordinates", "", "", 4, 514, 262, 48},
      {ckSpeedButton, "AdjustCoordinates", "Adjust", "Use current rotation to adjust vertex coordinates", "GroupBox5",
       8, 18, 80, 24},
      {ckSpeedButton, "RestoreCoordinates", "Restore", "Restore to original vertex coordinates", "GroupBox5", 96, 18,
       80, 24},
      {ckPanel, "OkPanel", "", "", "", 4, 568, 262, 40},
      {ckSpeedButton, "OK", "", "Accept all changes and close this dialog box", "OkPanel", 4, 6, 60, 28},
      {ckSpeedButton, "Help", "", "Get Help on adjusting lights and materials", "OkPanel", 198, 6, 60, 28},
  });
  for (int k = 0; k < 7; ++k) {
    // Lays the seven boxes out in four rows 26 pixels apart: centre at 20, rotation at 46, scale
    // at 72 and translation at 98. The U value and the rotation start at 76, the V values at 168.
    const int top = 20 + 26 * (k == 0 || k == 1 ? 0 : k == 2 ? 1 : k < 5 ? 2 : 3);
    const int left = (k == 1 || k == 4 || k == 6) ? 168 : 76;
    BuildControls(this, {
        {ckEdit, kUvEdits[k], "", "", "GroupBox1", left, top, 56, 21},
        {ckSpeedButton, kUvScrolls[k], "<|>", "", "GroupBox1", left + 58, top, 30, 21},
    });
  }
  Find<TComboBox>("LayersCombo")->SetStyle(csDropDownList);
  for (const char* name : {"TextureName", "TexturePath", "TextureExtension"}) Find<TEdit>(name)->SetReadOnly(true);
  // A speed button alone in its group with AllowAllUp works as a toggle; its Down state is what
  // gets stored as maskColor.
  Find<TSpeedButton>("MaskColor")->SetGroupIndex(2);
  Find<TSpeedButton>("MaskColor")->SetAllowAllUp(true);

  TVexaBase* core = vexa;
  Find<TComboBox>("LayersCombo")->OnChange = [this](TObject*) { LayersComboChange(); };
  Find<TSpeedButton>("ReadAuv")->OnClick = [this](TObject*) { ReadAuv(); };
  Find<TSpeedButton>("SaveAuv")->OnClick = [this](TObject*) { SaveAuv(); };
  Find<TSpeedButton>("EraseUV")->OnClick = [this](TObject*) { EraseUV(); };
  Find<TSpeedButton>("Planar")->OnClick = [this](TObject*) { Project(1); };
  Find<TSpeedButton>("Cylindrical")->OnClick = [this](TObject*) { Project(2); };
  Find<TSpeedButton>("Spherical")->OnClick = [this](TObject*) { Project(3); };
  // The rotation turns within a full turn either way; a translation is
  // periodic and is taken within one period of the texture.
  static const char* const kUvLabels[7] = {"the center U", "the center V",  "the rotation",   "the scale U",
                                           "the scale V",  "the translation U", "the translation V"};
  // The lower limit on scale keeps the period 1 / scale finite. Translations need no limit because
  // GetTextureTransform wraps them.
  const TNumberRange kUvRanges[7] = {Number_From(0, 1),         Number_From(0, 1),        Number_From(-360, 360),
                                     Number_From(0.0001, 100), Number_From(0.0001, 100), Any_Number(), Any_Number()};
  for (int k = 0; k < 7; ++k) {
    // Reads all seven boxes, not just the one that changed, and projects again only if none is
    // refused.
    Acting_Number_Box(this, kUvEdits[k], kUvLabels[k], kUvRanges[k], [this, core](double) {
      if (core->Ui().createUVLayer && GetTextureTransform()) RedoUV();
    });
    // Only for a layer marked for display; a value still being typed is taken first.
    Wire_Value_Button(
        Find<TSpeedButton>(kUvScrolls[k]), *core, 27 + k, 1277, [this](int t) { DoContextSensitiveHelp(t); },
        [core] { return core->Ui().createUVLayer && core->Ui().createUVLayer->display; }, [this] { GetTextureTransform(); });
  }
  for (int k = 0; k < 5; ++k)
    Find<TRadioButton>(("Step" + std::to_string(k + 1)).c_str())->OnClick = [this, core, k](TObject*) {
      if (core->helpMode) return;
      // stepIndex counts from 1, like the button names, while kUvSteps counts from 0: Step3 sets
      // stepIndex 3 and a step of 0.01.
      stepIndex = k + 1;
      core->valueSteps.createUV = kUvSteps[k];
    };
  for (int k = 0; k < 7; ++k)
    Find<TCheckBox>(kUvPlanarBoxes[k])->OnClick = [this, core, k](TObject*) {
      tag_DXF_LAYER* l = core->Ui().createUVLayer;
      // SetPlanarFlags checks these boxes from code; without the updatingControls test, showing a
      // layer could project it again.
      if (core->helpMode || !l || !l->display || updatingControls) return;
      const int bit = 2 << k;
      // Sets or clears this box's bit and leaves the others alone. With flags 0x0A, clearing Right
      // (0x08) leaves 0x02.
      l->planarFlags = Find<TCheckBox>(kUvPlanarBoxes[k])->Checked() ? (l->planarFlags | bit) : (l->planarFlags & ~bit);
      RedoUV();
    };
  Find<TRadioButton>("SelectTexture")->OnClick = [this, core](TObject*) {
    if (core->helpMode) return;
    showMask = 0;
    SetTextureNames();
  };
  Find<TRadioButton>("SelectMask")->OnClick = [this, core](TObject*) {
    if (core->helpMode) return;
    showMask = 1;
    SetTextureNames();
  };
  // Shared ending for edits of texture or mask names. The texture list is refilled before the
  // scene is drawn, so the drawing uses the new names. The button handlers take it by copy,
  // because this local is gone once the constructor returns.
  auto changed = [this, core] {
    SetTextureNames();
    core->Textures().Fill_OglTextureList();
    core->Render().MainForm_OGL_RenderScene();
  };
  Find<TSpeedButton>("GetTexture")->OnClick = [this, core, changed](TObject*) {
    // Guard comes first, so the browser opens only for a displayed layer. A false result from the
    // browser skips the refresh.
    if (!Guard(939) &&
        Browse_Layer_Texture(*core, core->Ui().createUVLayer, showMask, false, showMask ? "Open Mask" : "Open Texture"))
      changed();
  };
  Find<TSpeedButton>("GetTextureSame")->OnClick = [this, core, changed](TObject*) {
    if (!Guard(1311) &&
        Browse_Layer_Texture(*core, core->Ui().createUVLayer, showMask, true, showMask ? "Open Mask" : "Open Texture"))
      changed();
  };
  Find<TSpeedButton>("EraseTexture")->OnClick = [this, core, changed](TObject*) {
    if (!Guard(940) && Erase_Layer_Texture(core->Ui().createUVLayer, showMask)) changed();
  };
  Find<TSpeedButton>("TextureGlobal")->OnClick = [this, core, changed](TObject*) {
    if (!Guard(1312) && Copy_Layer_Texture_Folder(*core, core->Ui().createUVLayer, showMask)) changed();
  };
  Find<TSpeedButton>("MaskColor")->OnClick = [this, core](TObject*) {
    // Guard returning false also means createUVLayer is set, so the lines below can use it without
    // a test.
    if (Guard(1659)) return;
    core->Ui().createUVLayer->origLD.maskColor = Find<TSpeedButton>("MaskColor")->Down() ? 1 : 0;
    core->Textures().Update_MaskColor_Change(core->Ui().createUVLayer);
    core->Textures().Fill_OglTextureList();
    core->Render().MainForm_OGL_RenderScene();
  };
  const struct {
    const char* button;
    int which;
  } kNormalButtons[] = {{"CalculateHardNormals", 0}, {"CalculateSoftNormals", 1}, {"EraseNormals", 2}};
  for (const auto& n : kNormalButtons)
    Find<TSpeedButton>(n.button)->OnClick = [this, core, n](TObject*) {
      if (Guard(n.which == 2 ? 943 : 942)) return;
      tag_DXF_LAYER* l = core->Ui().createUVLayer;
      if (n.which == 2) {
        // If there were no normals to erase, nothing changed and the redraw is skipped.
        if (!core->Meshops().Erase_Smooth_Normals(l)) return;
      } else {
        // Hard and soft smoothing are the same calculation with a different angle from the tool
        // settings.
        core->Meshops().Calculate_Smooth_Normals(l, n.which == 0 ? core->set.tools.hardAngle : core->set.tools.softAngle);
      }
      ColorVertexNormalsLabels();
      // Only this layer is marked for rebuilding, with the same pair of flags that Redraw(true)
      // sets.
      l->listDirty = 1;
      core->currentModel->displayListsDirty = 2;
      core->Render().MainForm_OGL_RenderScene();
    };
  Find<TSpeedButton>("AdjustCoordinates")->OnClick = [this, core](TObject*) {
    if (core->helpMode) return DoContextSensitiveHelp(kTopicUvCoordinates);
    if (!core->customiseMode) AdjustCoordinates();
  };
  Find<TSpeedButton>("RestoreCoordinates")->OnClick = [this, core](TObject*) {
    if (core->helpMode) return DoContextSensitiveHelp(kTopicUvCoordinates);
    if (!core->customiseMode) Restore_Vertex_Coordinates();
  };
  Find<TSpeedButton>("OK")->OnClick = [this, core](TObject*) {
    if (core->helpMode) return DoContextSensitiveHelp(kTopicOk);
    // A refused number keeps the dialog open, so that it can be corrected.
    if (!core->customiseMode && GetTextureTransform()) DoLeaveForm();
  };
  Find<TSpeedButton>("Help")->OnClick = [this, core](TObject*) {
    if (core->helpMode) return DoContextSensitiveHelp(kTopicHelp);
    if (!core->customiseMode) core->Ui().MainForm_DoHelpContext(1192);
  };
  // The window manager's close box leaves the page as OK does.
  OnClose = [this](TObject*, TCloseAction& action) {
    action = caHide;
    // DoLeaveForm clears createUVLayer, so closing again after OK does not run the leaving steps
    // twice. Closing cannot be held up by a bad number, hence the call with `say` false.
    if (vexa->Ui().createUVLayer) {
      GetTextureTransform(false);
      DoLeaveForm();
    }
  };
  Form_Setup();
}

// The pointer belongs to the Ui part and outlives the dialog, so it is cleared here rather than
// left naming a layer nobody is editing.
TCreateUVDialog::~TCreateUVDialog() {
  if (vexa) vexa->Ui().createUVLayer = nullptr;
}

void TCreateUVDialog::Form_Setup() {
  TVexaBase* core = vexa;
  core->Ui().scrollButtonId = 0;
  core->errorCount = 0;
  core->viewAbort = 0;
  // Held for the whole fill, so that setting boxes and flags cannot reach RedoUV and project a
  // layer nobody has changed.
  updatingControls = 1;
  SetLayersComboBox();
  SetTextureNames();
  SetTextureTransform();
  ColorVertexNormalsLabels();
  // The step value and stepIndex describe the same choice and are set together;
  // Set_All_Radio_Buttons picks the button from stepIndex alone.
  core->valueSteps.createUV = kUvSteps[0];
  stepIndex = 1;
  // The coordinates as the page found them, for Restore and for leaving.
  UvEachKept(core->currentModel, true, [](tag_FVECTOR& v, double* kept) { kept[0] = v.x, kept[1] = v.y, kept[2] = v.z; });
  // Needs stepIndex and the picked layer, so it follows the lines that set them.
  Set_All_Radio_Buttons();
  updatingControls = 0;
  AssignFont();
  SetButtonLook();
}

// Tells a button handler to stop. In help mode it shows the topic first; otherwise it is true in
// customise mode, or when no layer is picked or the picked one is not displayed. False therefore
// promises a displayed createUVLayer.
bool TCreateUVDialog::Guard(int topic) {
  TVexaBase* core = vexa;
  if (core->helpMode) {
    DoContextSensitiveHelp(topic);
    return true;
  }
  return core->customiseMode || !core->Ui().createUVLayer || !core->Ui().createUVLayer->display;
}

// ---- the layer ----------------------------------------------------------------------------------

void TCreateUVDialog::SetLayersComboBox() {
  TVexaBase* core = vexa;
  core->Ui().createUVLayer = nullptr;
  auto* combo = Find<TComboBox>("LayersCombo");
  TStrings* items = combo->Items();
  items->BeginUpdate();
  items->Clear();
  tag_OBJECT_DATA* m = core->currentModel;
  if (m) core->Ui().createUVLayer = Page_Start_Layer(*core, nullptr, Page_Takes_Used);
  // This is the place in the combo box, not in the layer list. With A used, B unused and C picked,
  // C is the second item added and `at` becomes 1. If no picked layer is met it stays -1 and
  // nothing is selected.
  int at = -1;
  for (tag_DXF_LAYER* l = m ? m->firstLayer : nullptr; l; l = l->next) {
    if (!l->used) continue;  // the layers the layer tree lists
    if (l == core->Ui().createUVLayer) at = items->Count();
    items->Add(l->name);
  }
  items->EndUpdate();
  combo->SetItemIndex(at);
  // Without a layer the boxes keep their old contents, since there are no values to show.
  if (!core->Ui().createUVLayer) return;
  ColorVertexNormalsLabels();
  SetTextureTransform();
  SetTextureNames();
  SetPlanarFlags();
}

// Stores the edits of the old layer before looking up the new one. The order matters:
// GetTextureTransform writes to whatever createUVLayer names, so switching first would put the old
// numbers into the new layer.
void TCreateUVDialog::LayersComboChange() {
  TVexaBase* core = vexa;
  if (core->helpMode) return;
  // The layer being left keeps what its edits say; one that is no number
  // keeps that layer picked.
  CheckPlanarFlags();
  if (!GetTextureTransform()) {
    auto* combo = Find<TComboBox>("LayersCombo");
    // The combo box already shows the new choice, so the old layer's entry is found by name and
    // selected again.
    for (int i = 0; i < combo->Items()->Count(); ++i)
      if (core->Ui().createUVLayer && combo->Items()->Strings(i).str() == core->Ui().createUVLayer->name)
        combo->SetItemIndex(i);
    return;
  }
  // Cleared before the lookup, so a choice that matches no layer leaves none picked instead of
  // keeping the old one.
  core->Ui().createUVLayer = nullptr;
  auto* combo = Find<TComboBox>("LayersCombo");
  const int i = combo->ItemIndex();
  if (i < 0 || i >= combo->Items()->Count()) return;
  const String name = combo->Items()->Strings(i);
  // The items hold only names, so the layer is found by comparing names without regard to case,
  // and the first match is taken.
  for (tag_DXF_LAYER* l = core->currentModel ? core->currentModel->firstLayer : nullptr; l; l = l->next)
    if (my_stricmp(l->name, name.c_str()) == 0) {
      core->Ui().createUVLayer = l;
      break;
    }
  if (!core->Ui().createUVLayer) return Find<TPanel>("uvPanel")->SetVisible(false);
  ColorVertexNormalsLabels();
  SetTextureTransform();
  SetTextureNames();
  SetPlanarFlags();
}

// Follows the model's pickLayer. It selects the matching entry and goes through LayersComboChange,
// so the old layer's edits are kept or refused just as for a choice by hand. A pickLayer that is
// not in the list changes nothing.
void TCreateUVDialog::ReplaceLayer() {
  tag_OBJECT_DATA* m = vexa->currentModel;
  if (!m || !m->pickLayer) return;
  auto* combo = Find<TComboBox>("LayersCombo");
  for (int i = 0; i < combo->Items()->Count(); ++i)
    if (my_stricmp(combo->Items()->Strings(i).c_str(), m->pickLayer->name) == 0) {
      combo->SetItemIndex(i);
      LayersComboChange();
      return;
    }
}

// SetLayersComboBox picks a layer itself; going through the change path as well gives that layer a
// planar side if it has none.
void TCreateUVDialog::ResetLayersComboBox() {
  SetLayersComboBox();
  LayersComboChange();
}

// Drops the layer pointer together with the list, so that ShowValue, RedoUV and the guarded
// buttons do nothing until a layer is picked again.
void TCreateUVDialog::ClearLayersComboBox() {
  vexa->Ui().createUVLayer = nullptr;
  Find<TComboBox>("LayersCombo")->Items()->Clear();
  Find<TComboBox>("LayersCombo")->SetItemIndex(-1);
}

void TCreateUVDialog::ShowValue(int which) {
  tag_DXF_LAYER* l = vexa->Ui().createUVLayer;
  if (!l) return;
  Find<TEdit>(kUvEdits[which])->SetText(vexa->FormatShowFloat(vexa->set.look.dropZerosDisplay, 4, *UvValue(l, which)).c_str());
}

void TCreateUVDialog::SetTextureTransform() {
  for (int k = 0; k < 7; ++k) ShowValue(k);
}

// Reads the seven boxes into the layer and shows the stored values. True with no layer, as there
// is nothing to refuse. With `say`, a refused box gives false; the other values have been stored
// by then, and the boxes are not rewritten, so the typed text stays for correction.
bool TCreateUVDialog::GetTextureTransform(bool say) {
  tag_DXF_LAYER* l = vexa->Ui().createUVLayer;
  if (!l) return true;
  TTypedBoxes typed(this);
  for (int k = 0; k < 7; ++k) {
    float value = float(typed.Number(kUvEdits[k], *UvValue(l, k)));
    // Only translations are wrapped. Index k - 2 is the scale of the same axis, and the loop has
    // already stored its new value, so a scale and translation typed together fit each other.
    if (k >= 5) {
      const float scale = *UvValue(l, k - 2);
      // The texture repeats after 1 / scale, so scale 0.25 gives period 4: 9.5 becomes 9.5 - 4 * 2
      // = 1.5, and -1 becomes 3. A scale of 1 or more, or one under 0.0001, uses period 1. A value
      // equal to the period stays as it is.
      const float period = scale >= 0.0001f && scale < 1 ? 1 / scale : 1;
      // Whole periods at once: a huge typed value must not loop for long.
      if (value < 0 || value > period) value -= period * std::floor(value / period);
      // Rounding in float can leave a result just below zero; one more period brings it back into
      // range.
      if (value < 0) value += period;
    }
    *UvValue(l, k) = value;
  }
  if (say && typed.Refused()) return false;
  // Shows what was stored, so a wrapped translation replaces the number typed.
  SetTextureTransform();
  return true;
}

void TCreateUVDialog::SetTextureNames() {
  tag_DXF_LAYER* l = vexa->Ui().createUVLayer;
  if (!l) return;
  const tag_LAYERDATA& ld = l->origLD;
  Find<TPanel>("uvPanel")->SetVisible(l->hasTexels != 0);
  Find<TSpeedButton>("MaskColor")->SetDown(ld.maskColor != 0);
  // showMask chooses which set of names is shown and, through the handlers, which set the browse
  // and erase buttons change.
  const char* name = showMask ? ld.maskName : ld.textureName;
  const char* folder = showMask ? ld.maskDir : ld.textureDir;
  Find<TEdit>("TextureName")->SetText(name);
  Find<TEdit>("TexturePath")->SetText(folder);
  Find<TEdit>("TextureExtension")->SetText(showMask ? ld.maskExt : ld.textureExt);
  // Putting the same texture on several layers needs a name to start from.
  Find<TSpeedButton>("GetTextureSame")->SetVisible(name[0] != 0);
  // A picture held in memory has no folder on disk, so the buttons that change its file or folder
  // are switched off.
  const bool inMemory = Is_InMemory_Texture_Folder(folder);
  for (const char* b : {"GetTexture", "GetTextureSame", "EraseTexture", "TextureGlobal"})
    Find<TSpeedButton>(b)->SetEnabled(!inMemory);
}

// One chunk of the layer with faces and normals is enough for "Smooth Shading", even if its other
// chunks have none. With no layer picked the label says "Flat Shading".
void TCreateUVDialog::ColorVertexNormalsLabels() {
  bool smooth = false;
  if (tag_DXF_LAYER* l = vexa->Ui().createUVLayer)
    For_Layer_Chunks(vexa->currentModel, l,
                     [&](tag_DXF_DATA* c) { smooth = smooth || (c->faceCount > 0 && c->hasNormals); });
  auto* label = Find<TLabel>("VNormalLabel");
  label->SetCaption(smooth ? "Smooth Shading" : "Flat Shading");
  // TColor keeps red in its lowest byte, so 255 is pure red and 0 is black.
  label->Font()->SetColor(smooth ? TColor(255) : TColor(0));
}

void TCreateUVDialog::SetPlanarFlags() {
  tag_DXF_LAYER* l = vexa->Ui().createUVLayer;
  if (!l) return;
  TKeepValues kept;
  // Checking a box from code can fire its click handler; the flag stops that from writing
  // planarFlags back and projecting again. The former value returns at the end of the scope, so a
  // call from Form_Setup leaves it set.
  kept.Set(updatingControls, 1);
  for (int k = 0; k < 7; ++k) Find<TCheckBox>(kUvPlanarBoxes[k])->SetChecked((l->planarFlags & (2 << k)) != 0);
}

// Makes sure a planar projection has at least one side. The "0, 0" box (0x80) is not a side, so 0
// becomes 0x02 and 0x80 becomes 0x82, which adds Front; 0x10 is left alone.
void TCreateUVDialog::CheckPlanarFlags() {
  tag_DXF_LAYER* l = vexa->Ui().createUVLayer;
  if (!l || (l->planarFlags != 0 && l->planarFlags != 0x80)) return;
  l->planarFlags |= 0x02;
  SetPlanarFlags();
}

// ---- projections ---------------------------------------------------------------------------------

void TCreateUVDialog::Redraw(bool rebuildLayer) {
  TVexaBase* core = vexa;
  tag_OBJECT_DATA* m = core->currentModel;
  if (!m || !m->firstDXF) return;
  // After a change to one layer, that layer is marked and the model gets 2. When all vertices have
  // moved, as in AdjustCoordinates, no layer is marked and the model gets 1.
  if (rebuildLayer && core->Ui().createUVLayer) {
    core->Ui().createUVLayer->listDirty = 1;
    m->displayListsDirty = 2;
  } else {
    m->displayListsDirty = 1;
  }
  core->View().Draw_Mesh();
}

// Runs one projection on the picked layer: 1 planar, 2 cylindrical, 3 spherical. The kind also
// indexes kTopics, whose entry 0 only fills the place.
void TCreateUVDialog::Project(int kind) {
  static const int kTopics[4] = {0, 1198, 1199, 1200};
  if (Guard(kTopics[kind])) return;
  TVexaBase* core = vexa;
  tag_DXF_LAYER* l = core->Ui().createUVLayer;
  core->SetCursor_ScreenBusy();
  // Done before the projection reads planarFlags; the other two kinds do not need a side.
  if (kind == 1) CheckPlanarFlags();
  if (!GetTextureTransform()) return;
  const int done = kind == 1   ? core->Textures().Create_Planar_UV_Coordinates(l)
                   : kind == 2 ? core->Textures().Create_Cylindrical_UV_Coordinates(l)
                               : core->Textures().Create_Spherical_UV_Coordinates(l);
  if (done) {
    // Remembers the kind, so RedoUV can repeat it when a number or flag changes. After a failure
    // it is 0, and later edits do not try again.
    l->uvProjection = int16_t(kind);
    Find<TPanel>("uvPanel")->SetVisible(true);
    Redraw(true);
  } else {
    l->uvProjection = 0;
  }
  core->SetCursor_ScreenDefault();
}

// Repeats the last successful projection with the layer's present values. It does nothing for a
// layer that has had none, so editing numbers alone never creates UV coordinates. Project applies
// Guard again, so a hidden layer is left alone.
void TCreateUVDialog::RedoUV() {
  tag_DXF_LAYER* l = vexa->Ui().createUVLayer;
  if (updatingControls || !l || l->uvProjection < 1 || l->uvProjection > 3) return;
  Project(l->uvProjection);
}

void TCreateUVDialog::EraseUV() {
  if (Guard(1201)) return;
  TVexaBase* core = vexa;
  core->SetCursor_ScreenBusy();
  if (core->Textures().Remove_UV_Coordinates(core->Ui().createUVLayer)) {
    Find<TPanel>("uvPanel")->SetVisible(false);
    Redraw(true);
  }
  // Reset even when there was nothing to remove; otherwise the next edit of a number would project
  // again and bring the coordinates back.
  core->Ui().createUVLayer->uvProjection = 0;
  core->SetCursor_ScreenDefault();
}

// ---- turning the model to the view and back ------------------------------------------------------

void TCreateUVDialog::AdjustCoordinates() {
  TVexaBase* core = vexa;
  tag_OBJECT_DATA* m = core->currentModel;
  tag_VIEW_CAMERA* cam = m ? m->currentCamera : nullptr;
  if (!cam) return;
  core->SetCursor_ScreenBusy();
  // The camera's view point is the pivot: moving it to the origin and back makes the model turn
  // about it, so that point itself stays where it is.
  const double* c = cam->viewPoint;
  double t1[4][4], rx[4][4], ry[4][4], rz[4][4], t2[4][4], a[4][4], b[4][4];
  TGeometryPart::Init_Set_Matrix_Translate(t1, -c[0], -c[1], -c[2]);
  TGeometryPart::Init_Set_Matrix_Rotate_X(rx, cam->rotateX, kRotateStandard);
  TGeometryPart::Init_Set_Matrix_Rotate_Y(ry, cam->rotateY, kRotateStandard);
  TGeometryPart::Init_Set_Matrix_Rotate_Z(rz, cam->rotateZ, kRotateStandard);
  TGeometryPart::Init_Set_Matrix_Translate(t2, c[0], c[1], c[2]);
  // Moved by -c, turned about Z, then X, then Y, and moved back.
  TGeometryPart::Matrix_Multiply(a, rz, t1);
  // `a` and `b` take turns as result and operand, so no product is written over a matrix it still
  // reads. The matrix applied first stands rightmost, and the finished transform ends up in `b`.
  TGeometryPart::Matrix_Multiply(b, rx, a);
  TGeometryPart::Matrix_Multiply(a, ry, b);
  TGeometryPart::Matrix_Multiply(b, t2, a);
  UvEachVertex(m, [&](tag_FVECTOR& v) {
    // All three results are collected before any is stored, because each row needs the old x, y
    // and z.
    double p[3];
    for (int r = 0; r < 3; ++r) {
      p[r] = b[r][0] * v.x + b[r][1] * v.y + b[r][2] * v.z + b[r][3];
      // Removes rounding dust: a quarter turn can leave about 1e-17 where 0 is meant.
      if (std::fabs(p[r]) < 1e-6) p[r] = 0;
    }
    v.x = p[0], v.y = p[1], v.z = p[2];
  });
  // The turn is now in the vertices; leaving it in the camera as well would turn the model twice
  // on screen.
  cam->rotateX = cam->rotateY = cam->rotateZ = 0;
  core->Display_Camera_Settings();
  // Extents, centre and layer boxes all depend on the coordinates, so they are worked out again
  // after the move; Restore_Vertex_Coordinates does the same.
  core->Geometry().Calculate_dwgDXF_Min_Max();
  core->Geometry().Set_objCenterPoint();
  core->Geometry().SetBoundingBoxAllLayers(m->firstDXF);
  Redraw(false);
  core->SetCursor_ScreenDefault();
}

// Puts back the coordinates kept by Form_Setup, however many times AdjustCoordinates has run
// since. Only x, y and z are written, so UV coordinates made on the turned model stay. The camera
// keeps its present rotation.
void TCreateUVDialog::Restore_Vertex_Coordinates() {
  TVexaBase* core = vexa;
  tag_OBJECT_DATA* m = core->currentModel;
  if (!m) return;
  core->SetCursor_ScreenBusy();
  UvEachKept(m, false, [](tag_FVECTOR& v, double* kept) { v.x = kept[0], v.y = kept[1], v.z = kept[2]; });
  core->Geometry().Calculate_dwgDXF_Min_Max();
  core->Geometry().Set_objCenterPoint();
  core->Geometry().SetBoundingBoxAllLayers(m->firstDXF);
  Redraw(false);
  core->SetCursor_ScreenDefault();
}

// ---- UV projection files ---------------------------------------------------------------------------

bool TCreateUVDialog::AuvFileName(bool save) {
  TVexaBase* core = vexa;
  char drive[3] = {}, dir[256] = {}, name[256] = {}, ext[256] = {}, folder[260] = {};
  my_fnsplit(core->inputPath, drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext);
  my_sprintf(folder, sizeof folder, "%s%s", drive, dir);
  // Offers the model's own name and folder: for "/models/car.lwo" the dialog opens in "/models/"
  // with "car.auv".
  const std::string proposed = std::string(name) + ".auv";
  const char* filter = "AUV File (*.auv)|*.auv|All Files (*.*)|*.*";
  const int chosen = save ? core->Dialogs().Do_SaveFileDlg(0x2 | 0x800 | 0x8000, filter, 1, folder, proposed.c_str(), "",
                                                           ".auv")
                          : core->Dialogs().Do_OpenFileDlg(0x1000 | 0x800 | 0x4, filter, 1, folder, proposed.c_str(), "");
  // An empty name counts as cancelled, and auvFileName keeps its former value.
  if (!chosen || !core->fileDlgName.c_str()[0]) return false;
  auvFileName = std::string(core->fileDlgName.c_str()).substr(0, 259);
  // The buffers are used again, now for the chosen name. The extension includes its dot, so a
  // length under 2 means none or just the dot: "car" and "car." both become "car.auv", while
  // "car.txt" is kept.
  my_fnsplit(auvFileName.c_str(), drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext);
  // A name without an extension, or ending in a lone dot, gets ".auv".
  if (std::string(ext).size() < 2) auvFileName = std::string(drive) + dir + name + ".auv";
  return true;
}

void TCreateUVDialog::SaveAuv() {
  TVexaBase* core = vexa;
  if (core->helpMode) return DoContextSensitiveHelp(kTopicSaveAuv);
  if (core->customiseMode || !core->currentModel || !core->currentModel->firstLayer) return;
  // Cleared so that an error or abort from earlier work does not count against this save.
  core->errorCount = 0;
  core->viewAbort = 0;
  // Takes numbers still being typed into the picked layer before saving; a refused one stops here,
  // before a file name is asked for.
  if (!GetTextureTransform()) return;
  if (AuvFileName(true)) core->Textures().Save_Auv_File(auvFileName.c_str());
}

void TCreateUVDialog::ReadAuv() {
  TVexaBase* core = vexa;
  if (core->helpMode) return DoContextSensitiveHelp(kTopicReadAuv);
  if (core->customiseMode || !core->currentModel || !core->currentModel->firstLayer) return;
  core->errorCount = 0;
  core->viewAbort = 0;
  if (AuvFileName(false)) core->Textures().Read_Auv_File(auvFileName.c_str());
  // Runs after a cancelled dialog too; the boxes then go back to the layer's stored values, and
  // typed text not yet taken is lost.
  SetTextureTransform();
  SetPlanarFlags();
}

// ---- the frame -----------------------------------------------------------------------------------

void TCreateUVDialog::Set_All_Radio_Buttons() {
  // Brings the radio buttons, flags and mask toggle back in line with the stored state, from the
  // two fields showMask and stepIndex and from the picked layer.
  Find<TRadioButton>(showMask ? "SelectMask" : "SelectTexture")->SetChecked(true);
  // An index outside 1 to 4 selects Step5, so one button is always checked.
  const int step = stepIndex >= 1 && stepIndex <= 4 ? stepIndex : 5;
  Find<TRadioButton>(("Step" + std::to_string(step)).c_str())->SetChecked(true);
  SetPlanarFlags();
  UpdateButtonStates();
}

void TCreateUVDialog::UpdateButtonStates() {
  if (tag_DXF_LAYER* l = vexa->Ui().createUVLayer) Find<TSpeedButton>("MaskColor")->SetDown(l->origLD.maskColor != 0);
}

void TCreateUVDialog::AssignFont() {
  TVexaBase* core = vexa;
  if (!core->dialogFont) return;
  Font()->SetName(core->dialogFont->name);
  // Sets the shading label's colour again after the font change.
  ColorVertexNormalsLabels();
}

// Flat is the opposite of the "edges" settings, and there are two of them: one for the first group
// of buttons, the other for the projection, erase, coordinate and scroll buttons.
void TCreateUVDialog::SetButtonLook() {
  TVexaBase* core = vexa;
  for (const char* name : {"OK", "Help", "GetTexture", "GetTextureSame", "EraseTexture", "MaskColor",
                           "TextureGlobal", "CalculateHardNormals", "CalculateSoftNormals", "EraseNormals", "ReadAuv",
                           "SaveAuv"})
    Find<TSpeedButton>(name)->SetFlat(!core->set.look.imageButtonEdges);
  for (const char* name : {"Planar", "Cylindrical", "Spherical", "EraseUV", "AdjustCoordinates", "RestoreCoordinates"})
    Find<TSpeedButton>(name)->SetFlat(!core->set.look.textButtonEdges);
  for (const char* name : kUvScrolls) Find<TSpeedButton>(name)->SetFlat(!core->set.look.textButtonEdges);
}

// Common ending for OK and the close box. The model is put back first, so the turned coordinates
// do not outlive the dialog. The form only hides itself and sets a request for the main window, so
// it is not destroyed from inside its own handler.
void TCreateUVDialog::DoLeaveForm() {
  TVexaBase* core = vexa;
  Restore_Vertex_Coordinates();
  Hide();
  core->Ui().createUVLayer = nullptr;
  core->MainWindow().createUVDlgCloseRequest = 1;
}

void TCreateUVDialog::DoContextSensitiveHelp(int topic) {
  if (!vexa->helpMode) return;
  vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
  // A click in help mode can still move a radio button or check box although its handler ignores
  // it, so the controls are set back to the stored state.
  Set_All_Radio_Buttons();
}

// Finds the topic of the control under the mouse, or -1 for none, and returns it for any message;
// help opens only on release of the left button outside customise mode.
int TCreateUVDialog::ContextSensitiveHelp(int message, HWND window) {
  const TControl* control = static_cast<const TControl*>(window);
  int topic = -1;
  if (control && !control->Name().IsEmpty()) {
    // Spaces around both strings make only whole names match: "Scale1" is found in the row "Scale0
    // Scale1" and gives 1194, while "RotationScroll" does not match "Rotation".
    const std::string n = std::string(" ") + control->Name().c_str() + " ";
    for (const auto& row : kUvHelp)
      if ((std::string(" ") + row.controls + " ").find(n) != std::string::npos) topic = row.topic;
  }
  if (topic > 0 && !vexa->customiseMode && message == WM_LBUTTONUP) DoContextSensitiveHelp(topic);
  return topic;
}
