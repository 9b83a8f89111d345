/*
 * Runs the layer attributes dialog, which also serves as the batch attributes dialog when the mode
 * says so. Controls are found by name and filled from the working copy that Edited() returns;
 * their handlers write back into that copy, and OK copies it over the stored attributes. While the
 * code itself sets controls it raises displayResetting, so that the handlers do not take the
 * change for a user's. Typed numbers are taken in before the layer or the page changes and before
 * OK, since they belong to the layer and page being left. Renaming, deleting, merging, dividing
 * and erasing texture coordinates act on the model at once, outside the working copy.
 */
#include "app/dialogs_part.h"
#include "app/prefs_part.h"
#include "geometry/geometry_part.h"
#include "materials/forms/prefs_dialog.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>
#include <algorithm>

#include "app/attributes_file.h"
#include "app/tool_commands_part.h"
#include "app/vexabase.h"
#include "formats/shared/dxf_part.h"
#include "io/forms/form_common.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "layers/layer_settings.h"
#include "layers/layer_pages.h"
#include "layers/layers_part.h"
#include "materials/forms/prefs_page_dialog.h"
#include "materials/forms/prefs_tables.h"
#include "materials/materials_part.h"
#include "meshops/meshops_part.h"
#include "meshops/tool_settings.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/names.h"
#include "model/storage_part.h"
#include "platform/vcl/formbuild.h"
#include "render/render_part.h"
#include "textures/textures_part.h"
#include "ui/form_registry.h"
#include "ui/forms/form_fit.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/my_font.h"
#include "ui/ui_part.h"
#include "view/forms/form_text.h"
#include "view/view_part.h"

using namespace layerattr;

namespace {
// Batch() compares with kBatchMode alone, so any other mode value makes the dialog edit layers.
enum : int { kLayerMode = 3, kBatchMode = 16 };
constexpr double kPi = 3.141592653589793;

// Control names and their help topics, searched by ContextSensitiveHelp. The name must match the
// control's exactly, as the lookup goes by text. Several controls may share a topic, as TdsBlurOff
// and TdsBlurOn share 605. Colour channel buttons, single value boxes and the sixteen colour boxes
// get their topics in that method instead.
const THelpRow kPrefsHelp[] = {
    {"LayersList", 557},     {"RgbList", 585},        {"IrList", 555},          {"Points", 568},
    {"Edges", 546},          {"Faces", 547},          {"Quads", 1413},          {"QTriangles", 1414},
    {"Polygons", 1275},      {"uvPanel", 976},        {"vmPanel", 1302},        {"DxfEdit", 544},
    {"DxfColorPanel", 543},  {"RedEdit1", 531},       {"GreenEdit1", 532},      {"BlueEdit1", 533},
    {"RedEdit2", 572},       {"GreenEdit2", 571},     {"BlueEdit2", 573},       {"RgbColorPanel", 530},
    {"OneEdit1", 586},       {"OneEdit2", 601},       {"DoubleSided", 542},     {"Phong", 567},
    {"IrEdit", 554},         {"TexturePath", 574},    {"TextureName", 575},     {"TextureExtension", 576},
    {"MaskPath", 1210},      {"MaskName", 1209},      {"MaskExtension", 1207},  {"CreaseAngleDegrees", 537},
    {"CreaseAngleRadians", 579}, {"TdsBlurOff", 605}, {"TdsBlurOn", 605},       {"TdsTransFalloffOff", 604},
    {"TdsTransFalloffOn", 604}, {"TdsTransFalloffInside", 604}, {"TdsTransFalloffOutside", 604},
    {"IobQuickdraw", 569},   {"IobGenlock", 549},     {"LsRatioIR", 561},       {"LsLuminance", 560},
    {"LwLuminous", 564},     {"LwOutline", 566},      {"LwSharp", 600},         {"LwColorFilter", 534},
    {"LwColorHighlights", 535}, {"RwxClumpTag", 594}, {"RwxFaceTag", 1329},     {"RwxLit", 596},
    {"RwxForeshorten", 596}, {"RwxFilter", 596},      {"RwxGeometry", 590},     {"RwxLight", 591},
    {"RwxCollision", 1474},  {"VsCode", 606},         {"VsType", 608},          {"ScTexture", 598},
    {"UsePageList", 1146},   {"GlobalApply", 540},
};

// Every "@" button with its flag.
struct TBatchButton {
  // The control's name as Find expects it.
  std::string name;
  // The index of this attribute in batchFlags and in the stored batchApply.
  int flag;
};
// Joins four tables into one list. For single values and check boxes the button name is the
// control name plus "Batch", so Glossiness gives GlossinessBatch; a row added to those tables
// therefore needs a button of that name on the form. The list is built anew on each call, in the
// same order.
std::vector<TBatchButton> All_Batch_Buttons() {
  std::vector<TBatchButton> all;
  for (const TChannelRow& c : kChannels) all.push_back({c.batch, c.batchFlag});
  for (const TOneRow& o : kOnes) all.push_back({std::string(o.radio) + "Batch", o.batchFlag});
  for (const TFlagRow& f : kFlags) all.push_back({std::string(f.name) + "Batch", f.batchFlag});
  for (const TBatchRow& b : kOtherBatches) all.push_back({b.name, b.flag});
  return all;
}

// Formats a number the way the display settings ask, with dropZerosDisplay passed along with the
// decimals. The text is copied into the returned string, so the result does not depend on how long
// the formatter's own string lives.
std::string Prefs_Number(double value, int decimals) {
  return vexa->FormatShowFloat(vexa->set.look.dropZerosDisplay, decimals, value).c_str();
}

float Clamped(double v, double low, double high) {
  if (!(v >= low)) v = low;
  if (v > high) v = high;
  return float(v);
}

// Call this after anything that adds, removes or merges layers or objects, and before the display
// is refreshed: the statistics, the ColorDivide button and the check in DeleteLayer read the
// per-layer totals and the list of colour layers. It needs a current model.
void Prefs_Recount(TVexaBase& v) {
  v.Storage().Get_Layer_Totals(v.currentModel->firstDXF);
  v.Model().Count_colorLayers();
  v.Layers().Count_displayLayers();
}

// Looks the layer up by address in the model's list of colour layers. A missing list counts as
// empty, whatever the count says.
bool Is_Colour_Layer(const tag_OBJECT_DATA* m, const tag_DXF_LAYER* l) {
  for (int i = 0; i < m->colorLayerCount && m->colorLayerPtrs; ++i)
    if (m->colorLayerPtrs[i] == l) return true;
  return false;
}
}  // namespace

// The constructor already fills the form, so the current model and prefsDialogMode must be set
// before this is called. The integer argument is ignored, and Application becomes the owner.
IVexaForm* Make_Prefs_Form(int) { return new TPrefsDialog(Application); }

// The page list dialog is registered here too, because the EditPageList button opens it.
void Register_Prefs_Forms() {
  RegisterDialogForm("PrefsDlg", Make_Prefs_Form);
  Register_PrefsPage_Form();
}

// The order matters. Build comes first because the other steps look controls up by name.
// Form_Setup comes last and fills the controls with their handlers already connected, which is why
// the filling code has to raise displayResetting.
TPrefsDialog::TPrefsDialog(TComponent* owner) : TVexaDialog<IPrefsDialog>(owner) {
  SetName("PrefsDialog");
  SetCaption("Layer Attributes");
  SetBorderIcons(0);
  Build();
  Bind();
  BindFormatSheets();
  Form_Setup();
}

// Read afresh from the shared mode on each call, so the mode must not change while the dialog is
// open.
bool TPrefsDialog::Batch() const { return vexa->prefsDialogMode == kBatchMode; }

// Returns the working copy of the attributes under edit, or null when nothing is being edited.
// editedAttributes points at the stored block, and the copy is taken to be the next tag_LAYERPREFS
// in memory: for a layer, tempLD right behind origLD. A member put between the two, or a change of
// their order, would make this point at the wrong data. The batch attributes need the same layout.
tag_LAYERDATA* TPrefsDialog::Edited() const {
  tag_LAYERDATA* e = vexa->currentModel->editedAttributes;
  return e ? static_cast<tag_LAYERPREFS*>(e) + 1 : nullptr;
}

// The page is kept as a code in the settings. Anything outside 0 to 14, such as 15 or -1, becomes
// 0, because the result is used directly as an index into the page tables.
int TPrefsDialog::Page() const {
  const int p = vexa->set.layers.layerAttrPage;
  return p >= 0 && p < 15 ? p : 0;
}

// Click handlers ask this first and give up when it returns true, since the click was then a
// request for help on the topic. The callback puts check marks and pressed buttons back, as the
// click may already have changed them on screen.
bool TPrefsDialog::Blocked(int topic) {
  return Help_Takes_Click(*vexa, topic, [this] { Set_All_Radio_Buttons(); });
}

// ---- set-up ---------------------------------------------------------------------------------

void TPrefsDialog::Form_Setup() {
  // Brings the form from the stored state to the screen. Layer flags and totals are brought up to
  // date first, then the controls that depend on the mode are shown or hidden, and then
  // SetPageVisibility fills the rest through ResetDisplay.
  TVexaBase* v = vexa;
  tag_OBJECT_DATA* m = v->currentModel;
  // These fields are shared outside this dialog. A leftover rgbUpdating would make ComponentChange
  // return at once, and a leftover rgbHold would keep it from applying the colour.
  v->Render().rgbUpdating = v->Ui().rgbHold = v->Ui().scrollButtonId = 0;
  for (int c = 0; c < 3; ++c) v->Ui().rgbValue[c] = 0, v->Render().rgbFraction[c] = 0;
  // The selected layer is the one whose stored block is under edit. It stays null in batch mode or
  // when no layer matches, and the code below then shows zero statistics and hides what needs a
  // layer.
  selectedLayer = nullptr;
  v->Prefs().reopenViewer = 0;
  if (!Batch())
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
      if (&l->origLD == m->editedAttributes) selectedLayer = l;
  // The list rows must stay in step with the chart, entry for entry, because the click handlers
  // use the row number as an index into it. The same holds for the refraction list below.
  TListBox* rgbList = Find<TListBox>("RgbList");
  rgbList->Clear();
  for (int i = 0; i < v->Prefs().rgbChartCount && v->Prefs().rgbChart; ++i) rgbList->Items()->Add(v->Prefs().rgbChart[i]->name);
  TListBox* irList = Find<TListBox>("IrList");
  irList->Clear();
  for (int i = 0; i < v->Prefs().irChartCount && v->Prefs().irChart; ++i) irList->Items()->Add(v->Prefs().irChart[i]->name);
  v->errorCount = 0;
  v->viewAbort = 0;
  if (!Batch()) Prefs_Recount(*v);
  SetCaption(Batch() ? "Batch Attributes" : "Layer Attributes");
  SetLayersListBox();
  // Both calls come before SetPageVisibility, whose refresh decides from hasVertexColors and
  // hasTexels whether the matching panels are shown.
  v->Model().Set_VColorFlag_All_Layers();
  v->Textures().Set_TexelFlag_All_Layers();

  // These controls work on the model's layers or apply the batch to them, so they make no sense
  // while the batch attributes themselves are edited.
  const bool layer = !Batch();
  for (const char* n : {"LayersList", "GetTexture", "GetTextureSame", "EraseTexture", "MaskColor", "GetMask",
                        "GetMaskSame", "EraseMask", "GlobalApply", "Batch1", "BatchAll", "CopySame", "ColorDivide",
                        "Merge", "DeleteForever", "uvErase"})
    Find<TControl>(n)->SetVisible(layer);
  for (int i = 0; i < ComponentCount(); ++i) {
    auto* b = dynamic_cast<TSpeedButton*>(Components(i));
    if (!b) continue;
    const std::string name = b->Name().str();
    // Picks out the copy buttons by the ending of their name: RgbGlobal has nine characters and is
    // compared from position 3. The length test keeps the position from going below zero for short
    // names. GlobalApply does not end that way and is therefore named in the list above.
    if (name.size() > 6 && name.compare(name.size() - 6, 6, "Global") == 0) b->SetVisible(layer);
  }
  // Must follow the loop above, which has just shown both buttons. Merging needs objects in the
  // model, and the last remaining layer can not be deleted.
  if (layer) {
    Find<TControl>("Merge")->SetVisible(m->firstDXF != nullptr);
    Find<TControl>("DeleteForever")->SetVisible(m->layerCount > 1);
  }
  // The buttons work on this private copy. It goes back to batchApply on OK alone, so Cancel
  // leaves the stored choice as it was.
  if (Batch()) std::copy(std::begin(v->batchApply), std::end(v->batchApply), batchFlags);
  Find<TControl>("ClearAllBatchFlags")->SetVisible(Batch());
  for (const TBatchButton& b : All_Batch_Buttons()) Find<TControl>(b.name.c_str())->SetVisible(Batch());
  Find<TControl>("TdsBlurPanel")->SetVisible(false);
  Find<TControl>("TdsTransFalloffPanel")->SetVisible(false);
  oneScrollBusy = 0;
  SetPageVisibility();
  Find<TPageControl>("StatsPageControl")->SetActivePageIndex(0);
  Find<TPageControl>("TexturePageControl")->SetActivePageIndex(0);
  // Besides the radio buttons this sets the batch buttons from batchFlags, which the page refresh
  // before it does not do.
  Set_All_Radio_Buttons();
  if (v->dialogFont) Font()->SetName(v->dialogFont->name);
  // Buttons with a picture and buttons with text follow separate settings, and the four named here
  // are the ones treated as pictures.
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* b = dynamic_cast<TSpeedButton*>(Components(i))) {
      const std::string n = b->Name().str();
      const bool image = n == "OK" || n == "Help" || n == "Cancel" || n == "ContextHelp";
      b->SetFlat(image ? !v->set.look.imageButtonEdges : !v->set.look.textButtonEdges);
    }
  // Bind has already handed the addresses of these two fields to Keep_Form_On_Monitor, so the size
  // noted here is the one used there.
  designHeight = Height();
  designWidth = Width();
}

void TPrefsDialog::SetLayersListBox() {
  // Rebuilds the list of layers. Clearing the tree and selecting a node can raise its change
  // event, and without the raised counter PickLayer would take that for a click. In batch mode the
  // list stays empty.
  TTreeView* tree = Find<TTreeView>("LayersList");
  ++displayResetting;
  tree->Items()->Clear();
  if (!Batch())
    for (tag_DXF_LAYER* l = vexa->currentModel->firstLayer; l; l = l->next) {
      // With a model read, layers that hold nothing stay out of the list.
      if (vexa->areaHasData && !l->used) continue;
      // Each node carries the bare address of its layer, which PickLayer and RenameLayer use
      // later. After a layer is deleted the list must be rebuilt before the user can reach a node
      // again.
      TTreeNode* node = tree->Items()->AddObject(nullptr, l->name, l);
      if (l == selectedLayer) tree->SetSelected(node);
    }
  --displayResetting;
  // The separate layer tree window shows the same layers, so it is refreshed together with this
  // list when it is open.
  if (!Batch() && vexa->currentModel->layerTreeDlg) vexa->Layers().LayerTreeDlg_SetLayersList();
}

void TPrefsDialog::SetPageVisibility() {
  // Shows the tabs that the page list allows, or all of them when the list is switched off, and
  // then brings the current page to the front.
  TVexaBase* v = vexa;
  TPageControl* pages = Find<TPageControl>("MainPageControl");
  int first = -1;
  for (const TSheetRow& s : kSheets) {
    const bool shown = !v->set.layers.usePageList || v->prefPageVisible[s.listPos];
    Find<TTabSheet>(s.name)->SetTabVisible(shown);
    if (shown && first < 0) first = s.code;
  }
  const int sheet = Sheet_Of_Code(Page());
  // If the current page has just been hidden, the first visible one takes over and is stored in
  // the settings. With no page visible, first is still -1 and the stored page stays as it is.
  if (!Find<TTabSheet>(kSheets[sheet].name)->TabVisible() && first >= 0) v->set.layers.layerAttrPage = first;
  pages->SetActivePage(Find<TTabSheet>(kSheets[Sheet_Of_Code(Page())].name));
  ResetDisplay();
}

// ---- refresh --------------------------------------------------------------------------------

void TPrefsDialog::ResetDisplay() {
  // Fills the controls from the working copy; it is called after any change of layer, page or
  // data.
  TVexaBase* v = vexa;
  // displayResetting is a counter, not a switch, because the methods called below raise and lower
  // it themselves. A plain flag would be cleared by the first of them, and the handlers would
  // react to the rest of the refresh.
  ++displayResetting;
  const int page = Page();
  tag_LAYERDATA* ld = Edited();
  const bool layer = !Batch();
  Find<TControl>("uvPanel")->SetVisible(layer && selectedLayer && selectedLayer->hasTexels);
  Find<TControl>("uvErase")->SetVisible(layer && selectedLayer && selectedLayer->hasTexels);
  Find<TControl>("vmPanel")->SetVisible(layer && selectedLayer && selectedLayer->hasVertexColors);
  Find<TControl>("LoadAttributes")->SetVisible(page == kImagine || page == kLightWave);

  // Each refresh goes back to the page's base channel, so a channel the user had picked is
  // dropped. A channel with a negative code leaves rgbChannel as it was.
  channelIndex = Base_Colour_Page(page) ? kColorRgb : kDiffuseRgb;
  if (kChannels[channelIndex].code >= 0) rgbChannel = kChannels[channelIndex].code;
  ShowRgbRadioButtons();
  ShowOneRadioButtons();

  Find<TControl>("IrPanel")->SetVisible(page == kImagine || page == kLightWave || page == kLightscape);
  if (ld) Find<TEdit>("IrEdit")->SetText(Prefs_Number(ld->refraction, 3));
  if (ld) Find<TCheckBox>("DoubleSided")->SetChecked(ld->twoSided != 0);
  Find<TControl>("DoubleSidedPanel")
      ->SetVisible(page == k3dmf || page == k3dStudio || page == kLightWave || page == kMaya || page == kRenderWare ||
                   page == kViewpoint || page == kVrml);
  ShowCreaseAngleText();
  Find<TControl>("CreaseAngleGroup")->SetVisible(page == kViewpoint || page == kVrml);
  ShowTextures();
  Find<TControl>("TexturePageControl")
      ->SetVisible(!(page == kImagine || page == kVsSculpt || page == kLightscape || page == kRealiMation));
  Find<TTabSheet>("MaskSheet")->SetTabVisible(page == k3dStudio || page == kLightWave || page == kRenderWare);
  if (ld) Find<TCheckBox>("Phong")->SetChecked(ld->lwSmoothing != 0);
  Find<TControl>("PhongPanel")->SetVisible(page == kImagine || page == kLightWave || page == kVsSculpt);
  Find<TCheckBox>("Phong")->SetCaption(page == kImagine ? "Phong" : "Smoothing");
  ShowFormatPage();
  // Comes after ShowFormatPage, which has just set the check boxes this may clear again. It can
  // also change the working copy, so merely showing the LightWave page may reset values.
  if (page == kLightWave) ToggleLWControls();
  if (ld) {
    // Must pick the same field as the channel chosen above, or the next edit would write one
    // channel's colour into another.
    const float* rgb = Base_Colour_Page(page) ? ld->colorRGB : ld->diffuseRGB;
    for (int c = 0; c < 3; ++c) v->Render().rgbFraction[c] = rgb[c];
    SetRGBScrollBars();
    Find<TEdit>("DxfEdit")->SetText(std::to_string(ld->colorNumber));
    // The box shows the stored number as it is, while the value button starts from a usable pen: a
    // stored 0 or 300 starts it at 7.
    v->Ui().layerDxfColor = ld->colorNumber >= 1 && ld->colorNumber <= 255 ? ld->colorNumber : 7;
  }
  DoDxfColorBox();
  ShowStatistics();
  // Last, because the large panel is painted from the colour under edit that was loaded just
  // above.
  DoRgbColorPanels();
  --displayResetting;
}

void TPrefsDialog::Set_All_Radio_Buttons() {
  // Puts check marks and pressed buttons back to what the data says. The help handling uses it to
  // undo what a click changed on screen, so it must not write to the attributes.
  TVexaBase* v = vexa;
  ++displayResetting;
  Find<TCheckBox>("GlobalApply")->SetChecked(v->set.layers.globalCopyOption != 0);
  Find<TCheckBox>("UsePageList")->SetChecked(v->set.layers.usePageList != 0);
  for (int k = 0; k < 7; ++k) Find<TRadioButton>(kChannels[k].radio)->SetChecked(k == channelIndex);
  for (int i = 0; i < 12; ++i) Find<TRadioButton>(kOnes[i].radio)->SetChecked(i == oneValueIndex);
  if (tag_LAYERDATA* ld = Edited()) {
    Find<TSpeedButton>("MaskColor")->SetDown(ld->maskColor != 0);
    Find<TCheckBox>("DoubleSided")->SetChecked(ld->twoSided != 0);
    Find<TCheckBox>("Phong")->SetChecked(ld->lwSmoothing != 0);
  }
  --displayResetting;
  ShowFormatPage();
  UpdateBatchButtons();
}

void TPrefsDialog::ShowStatistics() {
  // Shows the counts of the selected layer, or zeros when there is none, and then the buttons that
  // depend on them.
  TVexaBase* v = vexa;
  const char* names[6] = {"Points", "Edges", "Faces", "Polygons", "Quads", "QTriangles"};
  tag_DXF_LAYER* l = Batch() ? nullptr : selectedLayer;
  long values[6] = {};
  if (l) {
    values[0] = long(l->meshVertexTotal) + l->lineVertexTotal + l->cloudVertexTotal;
    values[1] = long(l->meshEdgeTotal) + l->lineEdgeTotal;
    values[2] = l->meshFaceTotal;
    // With quads present, a layer of 5 quads and 10 single faces shows 15 polygons, 5 quads and 10
    // triangles. Without quads each face is both a polygon and a triangle: 12 faces show 12, 0 and
    // 12.
    if (l->quadTotal) {
      values[3] = long(l->singleFaceTotal) + l->quadTotal;
      values[4] = l->quadTotal;
      values[5] = l->singleFaceTotal;
    } else {
      values[3] = values[5] = l->meshFaceTotal;
    }
  }
  for (int i = 0; i < 6; ++i) Find<TEdit>(names[i])->SetText(v->Io().MyFormatInteger(int(values[i])));
  tag_LAYERDATA* ld = Edited();
  // The "same" buttons look for other layers by picture name, so they are offered only when this
  // layer has a name to compare. In batch mode the layer is null and both are hidden.
  const bool hasTexture = l && ld && ld->textureName[0], hasMask = l && ld && ld->maskName[0];
  Find<TControl>("ColorDivide")->SetVisible(l && Is_Colour_Layer(v->currentModel, l));
  Find<TControl>("CopySame")->SetVisible(hasTexture || hasMask);
  Find<TControl>("GetTextureSame")->SetVisible(hasTexture);
  Find<TControl>("GetMaskSame")->SetVisible(hasMask);
  if (!Batch()) Find<TControl>("DeleteForever")->SetVisible(v->currentModel->layerCount > 1);
}

// ---- colours --------------------------------------------------------------------------------

void TPrefsDialog::ShowRgbRadioButtons() {
  // Hides the controls of all channels and then shows those of the page, so that nothing remains
  // from the page shown before.
  const int page = Page();
  for (const TChannelRow& c : kChannels)
    for (const char* n : {c.batch, c.swatch, c.radio}) Find<TControl>(n)->SetVisible(false);
  ++displayResetting;
  // A page lists at most five channels; a shorter list ends with a negative entry.
  for (int k = 0; k < 5 && kPageChannels[page][k] >= 0; ++k) {
    const TChannelRow& c = kChannels[kPageChannels[page][k]];
    Find<TControl>(c.batch)->SetVisible(Batch());
    Find<TControl>(c.swatch)->SetVisible(true);
    Find<TControl>(c.radio)->SetVisible(true);
  }
  const bool diffuseCaption = page == k3dmf || page == k3dStudio || page == kDirectX || page == kMaya ||
                              page == kSoftimage || page == kViewpoint || page == kVrml;
  Find<TRadioButton>("DiffuseRGB")->SetCaption(diffuseCaption ? "Diffuse" : "Color");
  Find<TRadioButton>("EmissiveRGB")
      ->SetCaption(page == kRealiMation ? "Emission" : page == kRenderWare ? "Prelight (Emissive)" : "Emissive");
  Find<TRadioButton>("TransparencyRGB")->SetCaption(page == kImagine ? "Filter" : "Transparency");
  for (int k = 0; k < 7; ++k) Find<TRadioButton>(kChannels[k].radio)->SetChecked(k == channelIndex);
  // Copied from the radio button, so it has to come after the captions have been set for the page.
  Find<TGroupBox>("RgbGroup")->SetCaption(Find<TRadioButton>(kChannels[channelIndex].radio)->Caption());
  --displayResetting;
}

void TPrefsDialog::DoRgbColorPanels() {
  tag_LAYERDATA* ld = Edited();
  if (!ld) return;
  // A panel colour is one number with red in the lowest byte: components 255, 128 and 0 give 255 +
  // 128 * 256 = 33023.
  for (const TChannelRow& c : kChannels) {
    const float* rgb = ld->*c.field;
    Find<TPanel>(c.swatch)->SetColor(my_change_float_to_256_int(rgb[0]) + my_change_float_to_256_int(rgb[1]) * 256 +
                                     my_change_float_to_256_int(rgb[2]) * 65536);
  }
  // The large panel shows the colour under edit, not a stored channel.
  const float* f = vexa->Render().rgbFraction;
  Find<TPanel>("RgbColorPanel")
      ->SetColor(my_change_float_to_256_int(f[0]) + my_change_float_to_256_int(f[1]) * 256 +
                 my_change_float_to_256_int(f[2]) * 65536);
}

// The edits show the colour under edit: whole numbers from the fractions.
void TPrefsDialog::SetRGBScrollBars() {
  TVexaBase* v = vexa;
  for (int c = 0; c < 3; ++c) v->Ui().rgbValue[c] = my_change_float_to_256_int(v->Render().rgbFraction[c]);
  ShowRgbEdits();
}

void TPrefsDialog::ShowRgbEdits() {
  TVexaBase* v = vexa;
  const char* names[3] = {"Red", "Green", "Blue"};
  // Raised while the boxes are written, so that a ComponentChange set off meanwhile returns at
  // once instead of computing the fraction again from the rounded whole number.
  v->Render().rgbUpdating = 1;
  for (int c = 0; c < 3; ++c) {
    Find<TEdit>((std::string(names[c]) + "Edit1").c_str())->SetText(std::to_string(v->Ui().rgbValue[c]));
    Find<TEdit>((std::string(names[c]) + "Edit2").c_str())->SetText(Prefs_Number(v->Render().rgbFraction[c], 4));
  }
  v->Render().rgbUpdating = 0;
}

// The colour under edit into the channel, through its setter.
void TPrefsDialog::ApplyRgb() {
  tag_LAYERDATA* ld = Edited();
  // Without a working copy the colour stays in the edit fields and is stored nowhere.
  if (!ld) return;
  float rgb[3] = {vexa->Render().rgbFraction[0], vexa->Render().rgbFraction[1], vexa->Render().rgbFraction[2]};
  // Taken out of the row first: GCC's -O1 under the sanitizers warns on a call
  // through the row itself.
  const TRgbSetter set = kChannels[channelIndex].set;
  (vexa->Materials().*set)(ld, rgb);
  // All swatches are painted again from the stored fields, so they show what the setter left there
  // and not what was passed to it.
  DoRgbColorPanels();
}

// Makes a channel the one under edit and loads its stored colour. Nothing is written to the
// attributes here. Clicks are ignored in help mode and while the display is being filled, when the
// radio buttons are set by code.
void TPrefsDialog::ChannelClick(int channel) {
  if (vexa->helpMode || displayResetting) return;
  channelIndex = channel;
  if (kChannels[channel].code >= 0) rgbChannel = kChannels[channel].code;
  Find<TGroupBox>("RgbGroup")->SetCaption(Find<TRadioButton>(kChannels[channel].radio)->Caption());
  tag_LAYERDATA* ld = Edited();
  if (!ld) return;
  for (int c = 0; c < 3; ++c) vexa->Render().rgbFraction[c] = (ld->*kChannels[channel].field)[c];
  SetRGBScrollBars();
  DoRgbColorPanels();
}

// A value button moved one component: the edits follow, and the colour is
// applied unless more components of the same step are still to come.
void TPrefsDialog::ComponentChange(int c) {
  TVexaBase* v = vexa;
  // The change came from ShowRgbEdits itself, so there is nothing to take over.
  if (v->Render().rgbUpdating) return;
  // The value buttons count in whole steps, so a finer fraction typed earlier is replaced by the
  // one belonging to the whole number.
  v->Render().rgbFraction[c] = my_change_256_int_to_float(v->Ui().rgbValue[c]);
  ShowRgbEdits();
  if (!v->Ui().rgbHold) ApplyRgb();
}
// The component numbers are the same as in rgbValue and rgbFraction: 0 red, 1 green, 2 blue.
void TPrefsDialog::RedChange() { ComponentChange(0); }
void TPrefsDialog::GreenChange() { ComponentChange(1); }
void TPrefsDialog::BlueChange() { ComponentChange(2); }

void TPrefsDialog::DxfChange() {
  // Takes the pen number from the value button's field into the working copy, then shows it as
  // number and colour.
  tag_LAYERDATA* ld = Edited();
  if (!ld) return;
  ld->colorNumber = vexa->Ui().layerDxfColor;
  Find<TEdit>("DxfEdit")->SetText(std::to_string(ld->colorNumber));
  DoDxfColorBox();
}

void TPrefsDialog::DoDxfColorBox() {
  tag_LAYERDATA* ld = Edited();
  // Keeps the index within the pens used from the palette: 0, 256 or no working copy at all shows
  // pen 7.
  const int n = ld && ld->colorNumber >= 1 && ld->colorNumber <= 255 ? ld->colorNumber : 7;
  const uint8_t* pen = vexa->colorMap[n];
  Find<TPanel>("DxfColorPanel")->SetColor(pen[0] + pen[1] * 256 + pen[2] * 65536);
}

// ---- values typed -----------------------------------------------------------------------------

void TPrefsDialog::Acting_Box(const char* name, const char* label, const TNumberRange& range,
                              std::function<void(double)> take) {
  // Wraps the action so that it runs only with a working copy present. Actions passed to
  // Acting_Box may therefore use Edited() without a test of their own, and several in Bind do.
  Acting_Number_Box(this, name, label, range, [this, take](double value) {
    if (Edited()) take(value);
  });
}

bool TPrefsDialog::Take_Typed_Values() {
  // With nothing under edit there is nothing to refuse, so the dialog can still be closed.
  if (!Edited()) return true;
  // False means that a box holds something that was refused, and the caller must stay on the layer
  // and page it is on. The second group of boxes is read only when the first was accepted.
  return Take_Changed_Boxes(this) && GetSpecialEditBoxes();
}

// ---- single values --------------------------------------------------------------------------

void TPrefsDialog::ShowOneRadioButtons() {
  // Works like the colour channels: hide every single value, then show the rows the page lists.
  const int page = Page();
  ++displayResetting;
  for (const TOneRow& o : kOnes) {
    const std::string n = o.radio;
    for (const std::string& c : {n + "Batch", n + "Edit", n}) Find<TControl>(c.c_str())->SetVisible(false);
  }
  Find<TControl>("TdsBlurPanel")->SetVisible(false);
  Find<TControl>("TdsTransFalloffPanel")->SetVisible(false);
  Find<TRadioButton>("Shininess")->SetCaption(page == kDirectX ? "Specular Power" : "Shininess");
  Find<TRadioButton>("Transparency1")
      ->SetCaption(page == kRenderWare || page == kTrueSpace ? "Opacity" : "Transparency");
  Find<TRadioButton>("Roughness")->SetCaption(page == kImagine ? "Roughness" : "Smoothness");
  // Up to six rows, ended by a negative entry when there are fewer. A page whose first entry is
  // negative has no single values, and its panel is hidden.
  const int* rows = kPageOnes[page];
  Find<TControl>("OneScrollPanel")->SetVisible(rows[0] >= 0);
  for (int k = 0; k < 6 && rows[k] >= 0; ++k) {
    const std::string n = kOnes[rows[k]].radio;
    Find<TControl>((n + "Batch").c_str())->SetVisible(Batch());
    Find<TControl>((n + "Edit").c_str())->SetVisible(true);
    Find<TControl>(n.c_str())->SetVisible(true);
  }
  Find<TControl>("OneEdit1")->SetVisible(page != kRealiMation && page != kWavefront);
  --displayResetting;
  // A refresh selects the page's first row again. Without rows, oneValueIndex keeps its old value.
  if (rows[0] >= 0) OneRowClick(rows[0]);
  ShowOneEdits();
}

void TPrefsDialog::OneRowClick(int row) {
  if (vexa->helpMode) return;
  const int page = Page();
  // Keeps OneChange from storing a value while the controls are only being moved to the new row.
  oneScrollBusy = 1;
  oneValueIndex = row;
  ++displayResetting;
  for (int i = 0; i < 12; ++i) Find<TRadioButton>(kOnes[i].radio)->SetChecked(i == row);
  --displayResetting;
  Find<TGroupBox>("OneScrollGroup")->SetCaption(Find<TRadioButton>(kOnes[row].radio)->Caption());
  // This row's group caption is worded differently from its radio button, so it overrides the line
  // above.
  if (row == kTransFalloff) Find<TGroupBox>("OneScrollGroup")->SetCaption("Transparency Falloff");
  Find<TControl>("TdsBlurPanel")->SetVisible(row == kBlur && page == k3dStudio);
  Find<TControl>("TdsTransFalloffPanel")->SetVisible(row == kTransFalloff && page == k3dStudio);
  // Needs oneValueIndex to be set already, as it reads the value through that row.
  PositionOneScroll();
  oneScrollBusy = 0;
}

void TPrefsDialog::PositionOneScroll() {
  tag_LAYERDATA* ld = Edited();
  if (!ld) return;
  const float f = ld->*kOnes[oneValueIndex].field;
  // Some rows are shown reversed on some pages, for example when transparency is presented as
  // opacity: a stored 0.25 then puts the control at the place of 0.75. OneChange turns it round
  // again before storing, so both must ask Inverted for the same row and page.
  vexa->Ui().layerOneComponent = my_change_float_to_256_int(Inverted(oneValueIndex, Page()) ? 1 - f : f);
  ShowOneEdits();
  if (Page() == kLightWave) ToggleLWControls();
}

void TPrefsDialog::ToggleLWControls() {
  // Called after each change of a value on the LightWave page and whenever that page is shown.
  tag_LAYERDATA* ld = Edited();
  if (!ld) return;
  // LightWave ignores glossiness without specular, and the colour switches
  // without the values they colour; the dialog clears what would be ignored.
  const bool specular = ld->specular1 > 0, reflection = ld->reflection1 > 0, transparency = ld->transparency1 > 0;
  ++displayResetting;
  // With specular at 0, a glossiness of 0.4 becomes 0 and its controls are disabled. Raising
  // specular later enables them again but does not bring the 0.4 back. ShowOneEdits does not call
  // this method, so the two can not run into a loop.
  if (!specular && ld->glossiness != 0) {
    ld->glossiness = 0;
    ShowOneEdits();
  }
  if (ld->specular1 == 0 && ld->reflection1 == 0) {
    ld->lwColorHighlights = 0;
    Find<TCheckBox>("LwColorHighlights")->SetChecked(false);
  }
  if (!transparency) {
    ld->lwColorFilter = 0;
    Find<TCheckBox>("LwColorFilter")->SetChecked(false);
  }
  --displayResetting;
  Find<TControl>("GlossinessEdit")->SetEnabled(specular);
  Find<TControl>("Glossiness")->SetEnabled(specular);
  Find<TControl>("GlossinessBatch")->SetEnabled(specular);
  // Enables a check box and its batch button together; the button is visible in batch mode alone.
  auto depends = [this](const char* box, bool on) {
    Find<TControl>(box)->SetEnabled(on);
    TControl* batch = Find<TControl>((std::string(box) + "Batch").c_str());
    batch->SetVisible(Batch());
    batch->SetEnabled(on);
  };
  depends("LwColorHighlights", specular || reflection);
  depends("LwColorFilter", transparency);
}

void TPrefsDialog::ShowOneEdits() {
  tag_LAYERDATA* ld = Edited();
  if (!ld) return;
  const int page = Page();
  // Each box reads on its page's scale.
  for (int i = 0; i < 12; ++i) Number_Box(this, (std::string(kOnes[i].radio) + "Edit").c_str(), kOnes[i].caption, One_Range(i, page));
  // The common box takes the range of the selected row. Ranges are renewed on each call because
  // the page decides the scale, and they are set before the texts that have to fit them.
  Number_Box(this, "OneEdit2", kOnes[oneValueIndex].caption, One_Range(oneValueIndex, page));
  for (int i = 0; i < 12; ++i)
    Find<TEdit>((std::string(kOnes[i].radio) + "Edit").c_str())
        ->SetText(Prefs_Number(Shown(i, page, ld->*kOnes[i].field), Shown_Decimals(i, page)));
  // OneEdit1 shows the whole number from 0 to 255 and OneEdit2 the same value on the page's scale.
  Find<TEdit>("OneEdit1")->SetText(std::to_string(vexa->Ui().layerOneComponent));
  Find<TEdit>("OneEdit2")->SetText(Prefs_Number(Shown(oneValueIndex, page, ld->*kOnes[oneValueIndex].field), 4));
  if (page == k3dStudio) {
    ++displayResetting;
    Find<TRadioButton>(ld->useReflectionBlur ? "TdsBlurOn" : "TdsBlurOff")->SetChecked(true);
    Find<TRadioButton>(ld->useTransparencyFalloff ? "TdsTransFalloffOn" : "TdsTransFalloffOff")->SetChecked(true);
    Find<TRadioButton>(ld->falloffIn ? "TdsTransFalloffInside" : "TdsTransFalloffOutside")->SetChecked(true);
    --displayResetting;
  }
}

// Expects the fraction as it is stored, so callers turn reversed values round first.
void TPrefsDialog::StoreOne(int row, float fraction) {
  tag_LAYERDATA* ld = Edited();
  if (!ld) return;
  // Rows with a setter go through it; a row without one is written directly to its field.
  const TOneSetter set = kOnes[row].set;
  if (set)
    (vexa->Materials().*set)(ld, fraction);
  else
    ld->*kOnes[row].field = fraction;
}

void TPrefsDialog::OneChange() {
  // oneScrollBusy means that the control was moved by code, so storing would write a rounded value
  // over the exact one.
  if (oneScrollBusy || !Edited()) return;
  const float f = my_change_256_int_to_float(vexa->Ui().layerOneComponent);
  StoreOne(oneValueIndex, Inverted(oneValueIndex, Page()) ? 1 - f : f);
  ShowOneEdits();
  if (Page() == kLightWave) ToggleLWControls();
  DoRgbColorPanels();
}

void TPrefsDialog::ShowCreaseAngleText() {
  tag_LAYERDATA* ld = Edited();
  if (!ld) return;
  // The angle is stored in radians and shown both ways: half of pi appears as 90 degrees and about
  // 1.5708 radians.
  Find<TEdit>("CreaseAngleDegrees")->SetText(Prefs_Number(ld->creaseAngle * 180.0 / kPi, 4));
  Find<TEdit>("CreaseAngleRadians")->SetText(Prefs_Number(ld->creaseAngle, 4));
}

bool TPrefsDialog::GetSpecialEditBoxes() {
  // Reads the three number boxes that have no action of their own; without this their text would
  // be lost on leaving the page or pressing OK. Only boxes of the current page are read.
  tag_LAYERDATA* ld = Edited();
  if (!ld) return true;
  const int page = Page();
  TTypedBoxes typed(this);
  if (page == kLightscape) ld->lsLuminance = typed.Whole("LsLuminance", ld->lsLuminance);
  if (page == kRenderWare) {
    // The present value is passed as the fallback. Bind limits both tag boxes to 32767, so the
    // result fits the 16-bit field.
    ld->avTag = int16_t(typed.Whole("RwxClumpTag", ld->avTag));
    ld->polygonTag = int16_t(typed.Whole("RwxFaceTag", ld->polygonTag));
  }
  // Asked at the end, after all boxes of the page have been read, so one refusal among them is
  // enough to return false.
  return !typed.Refused();
}

// ---- format pages ---------------------------------------------------------------------------

void TPrefsDialog::ShowFormatPage() {
  // Fills the controls of all format sheets, whichever page is in front. Handlers also call it to
  // undo a click made in help mode.
  tag_LAYERDATA* ld = Edited();
  if (!ld) return;
  ++displayResetting;
  for (const TFlagRow& f : kFlags) Find<TCheckBox>(f.name)->SetChecked(ld->*f.field != 0);
  for (const TModeRow& m : kTextureModes) Find<TCheckBox>(m.name)->SetChecked((ld->textureModes & m.bit) != 0);
  Find<TComboBox>("RwxLight")->SetItemIndex(ld->smooth ? 1 : 0);
  // A stored value outside 0 to 2 is shown as the last choice but is not changed in the data.
  Find<TComboBox>("RwxGeometry")->SetItemIndex(ld->geometrySampling >= 0 && ld->geometrySampling <= 2 ? ld->geometrySampling : 2);
  Find<TEdit>("RwxClumpTag")->SetText(std::to_string(ld->avTag));
  Find<TEdit>("RwxFaceTag")->SetText(std::to_string(ld->polygonTag));
  Find<TEdit>("LsLuminance")->SetText(std::to_string(ld->lsLuminance));
  // One number holds two choices: the low four bits are the colour and the next two bits the type.
  // 37 = 2 * 16 + 5 means type 2, colour 5.
  const int colour = ld->vsColor & 15, type = (ld->vsColor >> 4) & 3;
  for (int i = 0; i < 16; ++i) Find<TCheckBox>(kVsColors[i][0])->SetChecked(i == colour);
  Find<TComboBox>("VsType")->SetItemIndex(type);
  Find<TEdit>("VsCode")->SetText(std::to_string(ld->vsColor));
  Find<TComboBox>("ScTexture")->SetItemIndex(ld->scTexture <= 5 ? ld->scTexture : 0);
  --displayResetting;
}

void TPrefsDialog::BindFormatSheets() {
  // Connects the controls of the format sheets. The table rows are captured by address, which
  // works because the tables outlive the dialog.
  TVexaBase* v = vexa;
  for (const TFlagRow& f : kFlags) {
    const TFlagRow* row = &f;
    Find<TCheckBox>(f.name)->OnClick = [this, v, row](TObject*) {
      tag_LAYERDATA* ld = Edited();
      // While ShowFormatPage sets the box, this test stops the handler from writing the value
      // back.
      if (v->helpMode || displayResetting || !ld) return;
      ld->*row->field = Find<TCheckBox>(row->name)->Checked() ? 1 : 0;
    };
  }
  for (const TModeRow& m : kTextureModes) {
    const TModeRow* row = &m;
    Find<TCheckBox>(m.name)->OnClick = [this, v, row](TObject*) {
      // Each box owns one bit of textureModes, so the others must be kept when it changes.
      tag_LAYERDATA* ld = Edited();
      if (v->helpMode || displayResetting || !ld) return;
      if (Find<TCheckBox>(row->name)->Checked())
        ld->textureModes = int16_t(ld->textureModes | row->bit);
      else
        ld->textureModes = int16_t(ld->textureModes & ~row->bit);
    };
  }
  // The store step is a plain function pointer, so the lambdas given below can not capture
  // anything; they receive the program object and the attributes as arguments instead.
  auto combo = [this, v](const char* name, void (*store)(TVexaBase&, tag_LAYERDATA&, int)) {
    TComboBox* box = Find<TComboBox>(name);
    box->OnChange = [this, v, box, store](TObject*) {
      if (displayResetting) return;
      // In help mode the user's choice is put back from the data and not stored.
      if (v->helpMode) return ShowFormatPage();
      if (tag_LAYERDATA* ld = Edited(); ld && box->ItemIndex() >= 0) store(*v, *ld, box->ItemIndex());
      ShowFormatPage();
    };
  };
  combo("RwxLight", [](TVexaBase& c, tag_LAYERDATA& ld, int i) { c.Materials().Set_Layer_Attribute_rwxLightSampling(&ld, i); });
  combo("RwxGeometry", [](TVexaBase&, tag_LAYERDATA& ld, int i) { ld.geometrySampling = int16_t(i); });
  // Replaces the type and keeps the colour bits: choosing type 2 with 21 stored (type 1, colour 5)
  // gives 37.
  combo("VsType", [](TVexaBase&, tag_LAYERDATA& ld, int i) { ld.vsColor = int16_t(i * 16 + (ld.vsColor & 15)); });
  combo("ScTexture", [](TVexaBase&, tag_LAYERDATA& ld, int i) { ld.scTexture = uint8_t(i); });
  for (int i = 0; i < 16; ++i)
    Find<TCheckBox>(kVsColors[i][0])->OnClick = [this, v, i](TObject*) {
      // A click on box 3 with 37 stored gives 2 * 16 + 3 = 35. The refresh afterwards clears the
      // box that was checked before, and in help mode it simply undoes the click.
      tag_LAYERDATA* ld = Edited();
      if (displayResetting || !ld) return;
      // One colour is always chosen: the boxes act as a group.
      if (!v->helpMode) ld->vsColor = int16_t(((ld->vsColor >> 4) & 3) * 16 + i);
      ShowFormatPage();
    };
}

// ---- textures -------------------------------------------------------------------------------

void TPrefsDialog::ShowTextures() {
  tag_LAYERDATA* ld = Edited();
  if (!ld) return;
  Find<TEdit>("TexturePath")->SetText(ld->textureDir);
  Find<TEdit>("TextureName")->SetText(ld->textureName);
  Find<TEdit>("TextureExtension")->SetText(ld->textureExt);
  Find<TEdit>("MaskPath")->SetText(ld->maskDir);
  Find<TEdit>("MaskName")->SetText(ld->maskName);
  Find<TEdit>("MaskExtension")->SetText(ld->maskExt);
  // Setting the button by code must not pass for a click, because its handler also changes other
  // layers.
  ++displayResetting;
  Find<TSpeedButton>("MaskColor")->SetDown(ld->maskColor != 0);
  --displayResetting;
}

void TPrefsDialog::Browse(bool mask, bool same) {
  // Lets the user choose a picture for the texture or the mask. With same set, the layers that
  // used the old picture get the new one too. Nothing is stored until the dialog has been accepted
  // and the path has passed all checks.
  TVexaBase* v = vexa;
  tag_LAYERDATA* ld = Edited();
  if (!ld) return;
  char* name = mask ? ld->maskName : ld->textureName;
  char* ext = mask ? ld->maskExt : ld->textureExt;
  char* dir = mask ? ld->maskDir : ld->textureDir;
  // A picture kept in an embedded folder is not replaced here.
  if (Embedded_Folder(dir)) return;
  // Copied now because name is overwritten below, while the search through the other layers still
  // needs the old text.
  const std::string oldName = name;
  char filter[512] = {};
  v->Textures().Set_Texture_Read_Filter(filter, sizeof filter, mask ? 1 : 0);
  const std::string start = oldName + ext;
  if (!v->Dialogs().Do_OpenFileDlg(0x1000 | 0x4 | 0x800, filter, 1, dir, start.c_str(), "")) return;
  const std::string path = v->fileDlgName.c_str();
  if (path.empty()) return;
  // The last path is remembered even when the name is then refused as too long.
  my_strcpy(mask ? v->Materials().lastMaskPath : v->Materials().lastTexturePath, 260, path.c_str());
  char drive[3], folder[256], file[256], dot[256];
  if (!my_fnsplit(path.c_str(), drive, sizeof drive, folder, sizeof folder, file, sizeof file, dot, sizeof dot)) return;
  // A name cut to fit would name some other picture: refuse it instead.
  if (std::strlen(file) >= sizeof ld->textureName) {
    char text[600];
    my_sprintf(text, sizeof text, "%s\n%s", path.c_str(), "The picture's name is longer than 79 characters.");
    v->aka_MessageBox(text, mask ? "Mask" : "Texture", MB_ICONWARNING);
    return;
  }
  my_strcpy(name, 80, file);
  my_strcpy(ext, 256, dot);
  my_sprintf(dir, 260, "%s%s", drive, folder);
  ShowTextures();
  // An empty old name must stop here: it would match every layer that has no picture at all.
  if (!same || !selectedLayer || oldName.empty() || Batch()) return;
  for (tag_DXF_LAYER* l = v->currentModel->firstLayer; l; l = l->next) {
    tag_LAYERDATA& t = l->tempLD;
    // The layer under edit is already done. Others are matched by name alone, without folder or
    // extension. The change goes into their working copies, so it becomes lasting with OK.
    if (&t == ld || my_stricmp(mask ? t.maskName : t.textureName, oldName.c_str()) != 0) continue;
    if (Embedded_Folder(mask ? t.maskDir : t.textureDir)) continue;
    my_strcpy(mask ? t.maskName : t.textureName, 80, file);
    my_strcpy(mask ? t.maskExt : t.textureExt, 256, dot);
    my_sprintf(mask ? t.maskDir : t.textureDir, 260, "%s%s", drive, folder);
  }
}

// ---- global copy and batch ------------------------------------------------------------------

void TPrefsDialog::GlobalCopy(int code) {
  // Copies one attribute, or a group that belongs together, from the working copy to the other
  // layers' working copies. The code comes from the global column of the tables or from the button
  // list in Bind.
  TVexaBase* v = vexa;
  tag_LAYERDATA* from = Edited();
  if (!from || !selectedLayer) return;
  // An embedded folder belongs to this layer's own picture and is not handed on.
  if ((code == 24 && Embedded_Folder(from->textureDir)) || (code == 25 && Embedded_Folder(from->maskDir))) return;
  for (tag_DXF_LAYER* l = v->currentModel->firstLayer; l; l = l->next) {
    // With the option off, only displayed layers receive the copy.
    if (l == selectedLayer || !(v->set.layers.globalCopyOption || l->display)) continue;
    tag_LAYERDATA* to = &l->tempLD;
    switch (code) {
      case 0: v->Materials().Set_Layer_Attribute_creaseAngle(to, from->creaseAngle); break;
      case 1: to->twoSided = from->twoSided; break;
      case 9: to->lwSmoothing = from->lwSmoothing; break;
      case 19:
        // The value travels with its switch; copied alone it could arrive at a layer where it is
        // turned off.
        to->reflectionBlur = from->reflectionBlur;
        to->useReflectionBlur = from->useReflectionBlur;
        break;
      case 20:
        to->transparencyFalloff = from->transparencyFalloff;
        to->useTransparencyFalloff = from->useTransparencyFalloff;
        to->falloffIn = from->falloffIn;
        break;
      case 21: to->geometrySampling = from->geometrySampling; break;
      case 22: v->Materials().Set_Layer_Attribute_rwxLightSampling(to, from->smooth); break;
      case 23: to->textureModes = from->textureModes; break;
      case 27: to->collision = from->collision; break;
      case 24:
      case 25: {
        // Only the folder is copied, never the picture name, for layers whose pictures have moved
        // together.
        char* dir = code == 24 ? to->textureDir : to->maskDir;
        const char* source = code == 24 ? from->textureDir : from->maskDir;
        const char* name = code == 24 ? to->textureName : to->maskName;
        if (Embedded_Folder(dir)) break;
        // A layer without a picture name is not given a folder, but an empty source folder clears
        // the target's folder in any case.
        if (!source[0] || name[0]) my_strcpy(dir, 260, source);
        break;
      }
      default:
        // Codes not handled above are looked up in the channel and single value tables, so a new
        // row with a code of its own needs no new case.
        for (const TChannelRow& c : kChannels)
          if (c.global == code) {
            float rgb[3] = {(from->*c.field)[0], (from->*c.field)[1], (from->*c.field)[2]};
            (v->Materials().*c.set)(to, rgb);
          }
        for (const TOneRow& o : kOnes)
          if (o.global == code && code != 19 && code != 20) {
            if (o.set)
              (v->Materials().*o.set)(to, from->*o.field);
            else
              to->*o.field = from->*o.field;
          }
        break;
    }
  }
}

void TPrefsDialog::UpdateBatchButtons() {
  // The buttons only mirror batchFlags, so each change of the flags has to be followed by this
  // call.
  for (const TBatchButton& b : All_Batch_Buttons())
    Find<TSpeedButton>(b.name.c_str())->SetDown(batchFlags[b.flag] != 0);
}

// ---- layer operations -----------------------------------------------------------------------

void TPrefsDialog::PickLayer() {
  TVexaBase* v = vexa;
  if (v->helpMode || displayResetting) return;
  // A value typed for the layer left goes to that layer, not to the next;
  // one that is no number keeps that layer picked.
  if (!Take_Typed_Values()) {
    // The tree has already moved to the clicked node. Rebuilding the list selects selectedLayer
    // again, which has not been changed yet.
    ++displayResetting;
    SetLayersListBox();
    --displayResetting;
    return;
  }
  TTreeNode* node = Find<TTreeView>("LayersList")->Selected();
  if (!node || !node->Data()) return;
  selectedLayer = static_cast<tag_DXF_LAYER*>(node->Data());
  // From here on Edited() returns the new layer's working copy. To_tempLP comes after the switch;
  // its counterpart From_tempLP is what the Reset button calls.
  v->currentModel->editedAttributes = &selectedLayer->origLD;
  v->Layers().To_tempLP();
  ResetDisplay();
  Find<TPageControl>("StatsPageControl")->SetActivePageIndex(0);
  Find<TPageControl>("TexturePageControl")->SetActivePageIndex(0);
}

void TPrefsDialog::RenameLayer(TTreeNode* node, String& text) {
  TVexaBase* v = vexa;
  // text is both the typed name and the answer: writing the node's present text into it rejects
  // the edit.
  if (v->helpMode || !node || !node->Data()) {
    if (node) text = node->Text();
    return;
  }
  auto* layer = static_cast<tag_DXF_LAYER*>(node->Data());
  std::string name = text.str().substr(0, 79);
  if (name.empty()) {
    text = node->Text();
    return;
  }
  // Models with demActive set allow 65 characters, others 79.
  const TTypedName typed =
      Typed_Layer_Name(*v, name, layer, "Change Layer Name", v->currentModel->demActive ? 65 : 79);
  if (typed.name.empty() || typed.taken) {
    text = node->Text();
    return;
  }
  const char* clean = typed.name.c_str();
  // The name goes straight into the layer, not into the working copy, so Cancel does not bring the
  // old one back.
  my_strcpy(layer->name, sizeof layer->name, clean);
  if (v->currentModel->layerTreeDlg) v->Layers().LayerTreeDlg_LayersTree_UpdateLayerName(layer);
  if (v->currentModel->demActive && DemDlg) DemDlg->DemPageControlChange(nullptr);
  text = clean;
}

void TPrefsDialog::DeleteLayer() {
  TVexaBase* v = vexa;
  tag_OBJECT_DATA* m = v->currentModel;
  if (!m->editedAttributes || Batch()) return;
  tag_DXF_LAYER* layer = nullptr;
  // The layer is found again from the attributes under edit and not taken from selectedLayer,
  // which may be null.
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
    if (&l->origLD == m->editedAttributes) layer = l;
  if (m->layerCount < 2 || !layer) return;
  selectedLayer = layer;
  auto holds = [](const tag_DXF_LAYER* l) { return l->meshVertexTotal + l->lineVertexTotal + l->cloudVertexTotal != 0; };
  int holding = 0;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) holding += holds(l) ? 1 : 0;
  char text[400];
  // Refuses to delete the last layer that holds objects: with three layers of which one holds any,
  // that one is kept while the two empty ones may go.
  if (holding < 2 && holds(layer)) {
    my_sprintf(text, sizeof text, "%s\nThis layer can not be deleted.\nOnly this layer has an object on it.",
               layer->name);
    v->aka_MessageBox(text, "Delete Forever", MB_OK);
    return;
  }
  if (m->firstDXF)
    my_sprintf(text, sizeof text, "%s\nV: %d, E: %d, F: %d\nDelete Layer / Object Forever?", layer->name,
               layer->meshVertexTotal + layer->lineVertexTotal + layer->cloudVertexTotal,
               layer->meshEdgeTotal + layer->lineEdgeTotal, layer->meshFaceTotal);
  else
    my_sprintf(text, sizeof text, "%s\nDelete Layer Preferences Forever?", layer->name);
  if (v->aka_MessageBox(text, "Delete Forever", MB_YESNO | MB_ICONQUESTION) == IDYES) {
    // Takes effect at once, and Cancel does not undo it. The extents and the centre are computed
    // again before the view is drawn.
    v->Prefs().Delete_Layer_Pref();
    v->Geometry().Calculate_dwgDXF_Min_Max();
    v->Geometry().Set_objCenterPoint();
    m->displayListsDirty = 1;
    v->View().aka_View_3D();
    // The old pointer names the layer just removed, so it is cleared and set again from whatever
    // is under edit now. The list is rebuilt for the same reason, as its nodes hold layer
    // addresses.
    selectedLayer = nullptr;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
      if (&l->origLD == m->editedAttributes) selectedLayer = l;
    Prefs_Recount(*v);
    SetLayersListBox();
    ResetDisplay();
  }
  Find<TControl>("DeleteForever")->SetVisible(m->layerCount > 1);
}

void TPrefsDialog::LoadAttributes() {
  TVexaBase* v = vexa;
  tag_LAYERDATA* ld = Edited();
  if (!ld) return;
  const char* imagine = v->Io().openPatterns[kKindImagine];
  const char* lightwave = v->Io().openPatterns[kKindLightWave];
  char filter[600];
  my_sprintf(filter, sizeof filter, "Imagine (%s)|%s|LightWave (%s)|%s|All Types (*.*)|*.*", imagine, imagine,
             lightwave, lightwave);
  char drive[3], folder[256], name[256], ext[256];
  // The dialog starts in the folder of the last attributes file; if that path can not be split,
  // start stays empty.
  std::string start;
  if (my_fnsplit(v->Materials().attributesFile, drive, sizeof drive, folder, sizeof folder, name, sizeof name, ext, sizeof ext))
    start = std::string(drive) + folder;
  // The filter entry follows the page: 1 is Imagine and 2 LightWave, the two pages on which the
  // button is shown.
  if (!v->Dialogs().Do_OpenFileDlg(0x2 | 0x20, filter, Page() == kImagine ? 1 : 2, start.c_str(), "", "")) return;
  my_strcpy(v->Materials().attributesFile, sizeof v->Materials().attributesFile, v->fileDlgName.c_str());
  // Called before the file is read into the working copy, so that Reset can return to the values
  // from before.
  v->Layers().To_tempLP();
  Read_Attributes_File(*v, v->Materials().attributesFile, ld);
  ResetDisplay();
}

void TPrefsDialog::MergeLayer() {
  TVexaBase* v = vexa;
  tag_OBJECT_DATA* m = v->currentModel;
  if (!selectedLayer || Batch()) return;
  v->SetCursor_ScreenBusy();
  // The merge is limited to the selected layer by making it the only displayed one. The previous
  // display flags are kept here in list order.
  std::vector<uint8_t> shown;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    shown.push_back(l->display);
    l->display = l == selectedLayer;
  }
  v->ToolCommands().mergeOneLayer = 1;
  if (v->Dialogs().Do_MergeDlg() > 0) v->Geometry().Merge_DXF_Data(0, v->ToolCommands().mergeType, 0);
  v->ToolCommands().mergeOneLayer = 0;
  // Set even when the merge dialog was cancelled.
  v->Prefs().reopenViewer = 1;
  size_t i = 0;
  // Flags go back by position, so this relies on the merge leaving the order of the layers alone.
  // The size test stops the loop if the list has grown.
  for (tag_DXF_LAYER* l = m->firstLayer; l && i < shown.size(); l = l->next) l->display = shown[i++];
  Prefs_Recount(*v);
  ResetDisplay();
  v->SetCursor_ScreenDefault();
}

void TPrefsDialog::ColorDivide() {
  TVexaBase* v = vexa;
  if (!selectedLayer || Batch()) return;
  // The model's layers can change here, so totals, list and display follow in that order.
  v->Dxf().aka_Divide_MultiColor_Layer(selectedLayer);
  Prefs_Recount(*v);
  SetLayersListBox();
  ResetDisplay();
}

// ---- wiring ---------------------------------------------------------------------------------

void TPrefsDialog::Bind() {
  TVexaBase* v = vexa;
  // Gives the copy buttons their common caption, found by the same ending of the name as in
  // Form_Setup.
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* b = dynamic_cast<TSpeedButton*>(Components(i))) {
      const std::string n = b->Name().str();
      if (n.size() > 6 && n.compare(n.size() - 6, 6, "Global") == 0) b->SetCaption("All");
    }
  Find<TSpeedButton>("uvErase")->SetCaption("Erase");
  Find<TTreeView>("LayersList")->ReadOnly = false;
  Find<TTreeView>("LayersList")->HideSelection = false;
  Find<TTreeView>("LayersList")->SetShowButtons(false);
  Find<TTreeView>("LayersList")->SetShowLines(false);
  Find<TTreeView>("LayersList")->SetShowRoot(false);
  Find<TTreeView>("LayersList")->OnChange = [this](TObject*) { PickLayer(); };
  Find<TTreeView>("LayersList")->OnEdited = [this](TObject*, TTreeNode* node, String& text) { RenameLayer(node, text); };

  // Colours.
  for (int k = 0; k < 7; ++k)
    Find<TRadioButton>(kChannels[k].radio)->OnClick = [this, k](TObject*) {
      // Only the button that has been switched on selects its channel.
      if (Find<TRadioButton>(kChannels[k].radio)->Checked()) ChannelClick(k);
    };
  Acting_Rgb_Boxes(this, [this, v](int c, float f) {
    if (!Edited()) return;
    // Here the typed fraction is kept exactly and the whole number is derived from it, the reverse
    // of ComponentChange.
    v->Render().rgbFraction[c] = f;
    v->Ui().rgbValue[c] = my_change_float_to_256_int(f);
    ApplyRgb();
    ShowRgbEdits();
  });
  const char* scrolls[5] = {"Red", "Green", "Blue", "RGBScroll", "DxfScroll"};
  // Both lists run parallel to the names above. The number in scrollButtonId tells which value
  // button is being dragged.
  const int ids[5] = {79, 80, 81, 82, 84}, topics[5] = {582, 552, 529, 1216, 545};
  for (int i = 0; i < 5; ++i) {
    TSpeedButton* b = Find<TSpeedButton>(scrolls[i]);
    const int id = ids[i], topic = topics[i];
    b->OnClick = [this, v, topic](TObject*) {
      if (v->helpMode) Blocked(topic);
    };
    b->OnMouseDown = [v, b, id](TObject*, TMouseButton button, TShiftState, int, int) {
      // Only the left button starts a drag, and not while help or customising is active.
      if (v->helpMode || button != mbLeft || v->customiseMode) return;
      v->Ui().ScrollButton_Capture(b, 0);
      v->Ui().scrollButtonId = id;
    };
    b->OnMouseMove = [v, id](TObject*, TShiftState, int, int) {
      // Each button reacts just to its own number, so movement over another button does not
      // disturb a drag.
      if (!v->helpMode && v->Ui().scrollButtonId == id) v->Ui().Do_ScrollButton_Move();
    };
    b->OnMouseUp = [v, id](TObject*, TMouseButton, TShiftState, int, int) {
      if (!v->helpMode && v->Ui().scrollButtonId == id) v->Ui().Do_ScrollButton_Stop();
    };
  }
  {
    // The same pattern for the single value button, which uses number 83.
    TSpeedButton* b = Find<TSpeedButton>("OneScroll");
    b->OnClick = [this, v](TObject*) {
      if (v->helpMode) Blocked(kTopicOneValueScroll);
    };
    b->OnMouseDown = [v, b](TObject*, TMouseButton button, TShiftState, int, int) {
      if (v->helpMode || button != mbLeft || v->customiseMode) return;
      v->Ui().ScrollButton_Capture(b, 0);
      v->Ui().scrollButtonId = 83;
    };
    b->OnMouseMove = [v](TObject*, TShiftState, int, int) {
      if (!v->helpMode && v->Ui().scrollButtonId == 83) v->Ui().Do_ScrollButton_Move();
    };
    b->OnMouseUp = [v](TObject*, TMouseButton, TShiftState, int, int) {
      if (!v->helpMode && v->Ui().scrollButtonId == 83) v->Ui().Do_ScrollButton_Stop();
    };
  }
  Find<TSpeedButton>("ColorPicker")->OnClick = [this, v](TObject*) {
    if (Blocked(kTopicColorPicker) || !Edited()) return;
    uint8_t now[3], picked[3];
    // picked starts as the present colour, so a picker that leaves it untouched keeps the colour,
    // apart from rounding to whole steps.
    for (int c = 0; c < 3; ++c) now[c] = picked[c] = uint8_t(my_change_float_to_256_int(v->Render().rgbFraction[c]));
    v->Dialogs().Do_ColorDialog(now, picked);
    for (int c = 0; c < 3; ++c) v->Render().rgbFraction[c] = my_change_256_int_to_float(picked[c]);
    SetRGBScrollBars();
    ApplyRgb();
  };
  Find<TListBox>("RgbList")->OnClick = [this, v](TObject*) {
    const int row = Find<TListBox>("RgbList")->ItemIndex();
    if (v->helpMode) return;
    v->currentModel->rgbChartRow = row;
    // ItemIndex is -1 with no row selected, so the range is tested before the chart is read. The
    // row itself has been noted before that.
    if (!Edited() || row < 0 || row >= v->Prefs().rgbChartCount) return;
    const TPrefsPart::tag_RGB_CHART* r = v->Prefs().rgbChart[row];
    v->Render().rgbFraction[0] = my_change_256_int_to_float(r->red);
    v->Render().rgbFraction[1] = my_change_256_int_to_float(r->green);
    v->Render().rgbFraction[2] = my_change_256_int_to_float(r->blue);
    SetRGBScrollBars();
    ApplyRgb();
  };
  Find<TListBox>("IrList")->OnClick = [this, v](TObject*) {
    const int row = Find<TListBox>("IrList")->ItemIndex();
    tag_LAYERDATA* ld = Edited();
    if (v->helpMode) return;
    v->currentModel->irChartRow = row;
    if (!ld || row < 0 || row >= v->Prefs().irChartCount) return;
    // The same limits as the typed box below; a chart entry of 4.0 is stored as 3.55.
    ld->refraction = Clamped(v->Prefs().irChart[row]->value, 1.0, 3.55);
    Find<TEdit>("IrEdit")->SetText(Prefs_Number(ld->refraction, 3));
  };
  Acting_Box("IrEdit", "the index of refraction", Number_From(1.0, 3.55), [this](double ir) {
    Edited()->refraction = float(ir);
    Find<TEdit>("IrEdit")->SetText(Prefs_Number(Edited()->refraction, 3));
  });
  Acting_Box("DxfEdit", "the DXF color", Whole_From(1, 255), [this, v](double n) {
    tag_LAYERDATA* ld = Edited();
    ld->colorNumber = int(n);
    v->Model().Check_LayerData_ColorNumber(ld);
    // Read back from the attributes, because the check above may have changed the number.
    v->Ui().layerDxfColor = ld->colorNumber;
    Find<TEdit>("DxfEdit")->SetText(std::to_string(ld->colorNumber));
    DoDxfColorBox();
  });
  Find<TSpeedButton>("UseDXFColor")->OnClick = [this, v](TObject*) {
    tag_LAYERDATA* ld = Edited();
    if (Blocked(kTopicUseDxfColor) || !ld) return;
    // A number outside the palette gives the colour of pen 7, as in DoDxfColorBox.
    const int n = ld->colorNumber >= 1 && ld->colorNumber <= 255 ? ld->colorNumber : 7;
    for (int c = 0; c < 3; ++c) v->Render().rgbFraction[c] = my_change_256_int_to_float(v->colorMap[n][c]);
    SetRGBScrollBars();
    ApplyRgb();
  };

  // Single values.
  for (int i = 0; i < 12; ++i) {
    const std::string n = kOnes[i].radio;
    Find<TRadioButton>(n.c_str())->OnClick = [this, i, n](TObject*) {
      if (!displayResetting && Find<TRadioButton>(n.c_str())->Checked()) OneRowClick(i);
    };
    // The range set here fits the page at opening time; ShowOneEdits renews it for later pages,
    // and the action asks Page() when it runs.
    Acting_Box((n + "Edit").c_str(), kOnes[i].caption, One_Range(i, Page()), [this, i](double typed) {
      StoreOne(i, Typed_Fraction(i, Page(), typed));
      // Moves the control to the new value without OneChange storing it a second time in rounded
      // form.
      oneScrollBusy = 1;
      PositionOneScroll();
      oneScrollBusy = 0;
      DoRgbColorPanels();
    });
  }
  // Shared by both common boxes. It turns reversed rows round, so 0.2 typed on such a row is
  // stored as 0.8.
  auto storeSelected = [this](float fraction) {
    if (!Edited()) return;
    StoreOne(oneValueIndex, Inverted(oneValueIndex, Page()) ? 1 - fraction : fraction);
    oneScrollBusy = 1;
    PositionOneScroll();
    oneScrollBusy = 0;
    DoRgbColorPanels();
  };
  Acting_Box("OneEdit1", "the value (0 to 255)", Whole_From(0, 255),
             [storeSelected](double n) { storeSelected(my_change_256_int_to_float(int(n))); });
  Acting_Box("OneEdit2", "the value", One_Range(oneValueIndex, Page()), [this, storeSelected](double typed) {
    const int page = Page();
    // Shininess is converted by Typed_Fraction for the current page and stored directly, so it
    // does not pass through storeSelected.
    if (oneValueIndex == kShininess) {
      StoreOne(kShininess, Typed_Fraction(kShininess, page, typed));
      oneScrollBusy = 1;
      PositionOneScroll();
      oneScrollBusy = 0;
      DoRgbColorPanels();
      return;
    }
    storeSelected(float(typed));
  });
  const std::pair<const char*, void (*)(tag_LAYERDATA&)> tds[] = {
      {"TdsBlurOff", [](tag_LAYERDATA& l) { l.useReflectionBlur = 0; }},
      {"TdsBlurOn", [](tag_LAYERDATA& l) { l.useReflectionBlur = 1; }},
      {"TdsTransFalloffOff", [](tag_LAYERDATA& l) { l.useTransparencyFalloff = 0; }},
      {"TdsTransFalloffOn", [](tag_LAYERDATA& l) { l.useTransparencyFalloff = 1; }},
      {"TdsTransFalloffInside", [](tag_LAYERDATA& l) { l.falloffIn = 1; }},
      {"TdsTransFalloffOutside", [](tag_LAYERDATA& l) { l.falloffIn = 0; }},
  };
  for (auto [name, store] : tds) {
    // Plain copies of the loop's two names, because C++17 does not let a lambda capture structured
    // bindings.
    const char* n = name;
    auto set = store;
    Find<TRadioButton>(n)->OnClick = [this, v, n, set](TObject*) {
      tag_LAYERDATA* ld = Edited();
      if (v->helpMode || displayResetting || !ld || !Find<TRadioButton>(n)->Checked()) return;
      set(*ld);
    };
  }
  // scale turns the typed number into radians: 90 * pi / 180 is about 1.5708, while the radians
  // box uses 1. Both boxes are then written again so that they agree.
  auto enterAngle = [this, v](const char* edit, const char* label, double top, double scale) {
    Acting_Box(edit, label, Number_From(0, top), [this, v, scale](double value) {
      v->Materials().Set_Layer_Attribute_creaseAngle(Edited(), float(value * scale));
      ShowCreaseAngleText();
    });
  };
  // These three boxes only get a range; their values are read by GetSpecialEditBoxes.
  Number_Box(this, "LsLuminance", "the luminance", Whole_At_Least(0));
  Number_Box(this, "RwxClumpTag", "the clump tag", Whole_From(0, 32767));
  Number_Box(this, "RwxFaceTag", "the face tag", Whole_From(0, 32767));
  enterAngle("CreaseAngleDegrees", "the crease angle in degrees", 180, kPi / 180);
  enterAngle("CreaseAngleRadians", "the crease angle in radians", kPi, 1);
  Find<TCheckBox>("DoubleSided")->OnClick = [this, v](TObject*) {
    if (tag_LAYERDATA* ld = Edited(); ld && !v->helpMode && !displayResetting)
      ld->twoSided = Find<TCheckBox>("DoubleSided")->Checked() ? 1 : 0;
  };
  Find<TCheckBox>("Phong")->OnClick = [this, v](TObject*) {
    if (tag_LAYERDATA* ld = Edited(); ld && !v->helpMode && !displayResetting)
      ld->lwSmoothing = Find<TCheckBox>("Phong")->Checked() ? 1 : 0;
  };

  // Textures and masks.
  for (bool mask : {false, true}) {
    const std::string k = mask ? "Mask" : "Texture";
    Find<TSpeedButton>(("Get" + k).c_str())->OnClick = [this, mask](TObject*) {
      if (!Blocked(mask ? 1205 : 550)) Browse(mask, false);
    };
    Find<TSpeedButton>(("Get" + k + "Same").c_str())->OnClick = [this, mask](TObject*) {
      if (!Blocked(mask ? 1309 : 1308)) Browse(mask, true);
    };
    Find<TSpeedButton>(("Erase" + k).c_str())->OnClick = [this, mask](TObject*) {
      tag_LAYERDATA* ld = Edited();
      // Pictures in an embedded folder are left alone here as well.
      if (Blocked(mask ? 1206 : 577) || !ld || Embedded_Folder(mask ? ld->maskDir : ld->textureDir)) return;
      if (mask) {
        ld->maskDir[0] = ld->maskName[0] = ld->maskExt[0] = 0;
      } else {
        ld->textureDir[0] = ld->textureName[0] = ld->textureExt[0] = 0;
        // The size belongs to the picture just removed, so it goes with the name.
        ld->textureWidth = ld->textureHeight = 0;
      }
      ShowTextures();
    };
    Find<TSpeedButton>((k + "Global").c_str())->OnClick = [this, mask](TObject*) {
      if (!Blocked(mask ? 1208 : 578)) GlobalCopy(mask ? 25 : 24);
    };
  }
  TSpeedButton* maskColor = Find<TSpeedButton>("MaskColor");
  // A speed button in a group of its own that may be all up behaves as an on and off switch; with
  // group 0 it would not stay down.
  maskColor->SetGroupIndex(2);
  maskColor->SetAllowAllUp(true);
  maskColor->OnClick = [this, v, maskColor](TObject*) {
    tag_LAYERDATA* ld = Edited();
    if (displayResetting || Blocked(kTopicMaskColor) || !ld) return;
    ld->maskColor = maskColor->Down() ? 1 : 0;
    if (!ld->textureName[0]) return;
    // Layers with the same texture and the same mask take the same setting. Without a texture name
    // the handler has already stopped, since layers without pictures would all match.
    for (tag_DXF_LAYER* l = v->currentModel->firstLayer; l; l = l->next)
      if (&l->tempLD != ld && !my_stricmp(l->tempLD.textureName, ld->textureName) &&
          !my_stricmp(l->tempLD.maskName, ld->maskName))
        l->tempLD.maskColor = ld->maskColor;
  };
  Find<TSpeedButton>("uvErase")->OnClick = [this, v](TObject*) {
    if (Blocked(kTopicUvErase) || !selectedLayer) return;
    // Changes the model itself, so the result stays after Cancel. The panels are hidden only when
    // something was removed.
    if (v->Textures().Remove_UV_Coordinates(selectedLayer) > 0) {
      Find<TControl>("uvPanel")->SetVisible(false);
      Find<TControl>("uvErase")->SetVisible(false);
      if (v->currentModel->firstDXF) {
        v->currentModel->displayListsDirty = 1;
        v->View().Render_View();
      }
    }
  };

  // Global copies and the batch.
  const std::pair<const char*, int> globals[] = {
      {"CreaseAngleGlobal", 0}, {"DoubleSidedGlobal", 1}, {"PhongGlobal", 9},    {"RwxGeometryGlobal", 21},
      {"RwxLightGlobal", 22},   {"RwxTextureModesGlobal", 23}, {"RwxCollisionGlobal", 27}};
  // Runs parallel to the table above, entry for entry, so a new button needs a topic at the same
  // place.
  const int globalTopics[] = {580, 559, 581, 588, 592, 587, 1473};
  for (size_t i = 0; i < std::size(globals); ++i) {
    const int code = globals[i].second, topic = globalTopics[i];
    Find<TSpeedButton>(globals[i].first)->OnClick = [this, code, topic](TObject*) {
      if (!Blocked(topic)) GlobalCopy(code);
    };
  }
  Find<TSpeedButton>("RgbGlobal")->OnClick = [this](TObject*) {
    if (!Blocked(kTopicGlobalCopyRgb)) GlobalCopy(kChannels[channelIndex].global);
  };
  Find<TSpeedButton>("OneGlobal")->OnClick = [this](TObject*) {
    if (!Blocked(kTopicGlobalApply)) GlobalCopy(kOnes[oneValueIndex].global);
  };
  // Each batch button gets a group number of its own, so pressing one does not release another.
  // Counting starts at 10 and stays clear of groups 1 and 2, used by ContextHelp and MaskColor.
  int group = 10;
  for (const TBatchButton& b : All_Batch_Buttons()) {
    TSpeedButton* button = Find<TSpeedButton>(b.name.c_str());
    button->SetGroupIndex(group++);
    button->SetAllowAllUp(true);
    const int flag = b.flag;
    button->OnClick = [this, button, flag](TObject*) {
      if (Help_Takes_Click(*vexa, kTopicBatchFlag, [this] { UpdateBatchButtons(); })) return;
      batchFlags[flag] = button->Down() ? 1 : 0;
      if (!batchFlags[flag]) return;
      // Some flags can not be on together. Switching one on clears its partner in each pair that
      // names it; switching one off needs nothing more.
      for (const auto& pair : kExcluding)
        if (pair[0] == flag || pair[1] == flag) batchFlags[pair[0] == flag ? pair[1] : pair[0]] = 0;
      UpdateBatchButtons();
    };
  }
  Find<TSpeedButton>("ClearAllBatchFlags")->OnClick = [this](TObject*) {
    if (Blocked(kTopicClearAllBatchFlags)) return;
    std::fill(std::begin(batchFlags), std::end(batchFlags), 0);
    UpdateBatchButtons();
  };
  Find<TSpeedButton>("Batch1")->OnClick = [this, v](TObject*) {
    if (Blocked(kTopicBatchOne) || !selectedLayer) return;
    v->Layers().Apply_Batch_Attributes(selectedLayer, 1);
    ResetDisplay();
  };
  Find<TSpeedButton>("BatchAll")->OnClick = [this, v](TObject*) {
    if (Blocked(kTopicBatchAll)) return;
    // Goes through all layers, whether displayed or not.
    for (tag_DXF_LAYER* l = v->currentModel->firstLayer; l; l = l->next) v->Layers().Apply_Batch_Attributes(l, 1);
    ResetDisplay();
  };
  Find<TSpeedButton>("CopySame")->OnClick = [this, v](TObject*) {
    tag_LAYERDATA* ld = Edited();
    if (Blocked(kTopicCopySame) || Batch() || !selectedLayer || !ld || !(ld->textureName[0] || ld->maskName[0])) return;
    v->Materials().Copy_Attributes_Same_Texture(selectedLayer, 1);
  };
  Find<TCheckBox>("GlobalApply")->OnClick = [this, v](TObject*) {
    if (!v->helpMode && !displayResetting) v->set.layers.globalCopyOption = Find<TCheckBox>("GlobalApply")->Checked() ? 1 : 0;
  };

  // Pages.
  Find<TCheckBox>("UsePageList")->OnClick = [this, v](TObject*) {
    if (v->helpMode || displayResetting) return;
    v->set.layers.usePageList = Find<TCheckBox>("UsePageList")->Checked() ? 1 : 0;
    SetPageVisibility();
  };
  Find<TSpeedButton>("EditPageList")->OnClick = [this, v](TObject*) {
    if (Blocked(kTopicEditPageList)) return;
    if (v->Dialogs().Do_PrefsPageDlg() > 0) {
      // The page list is saved at once, so it stays even if this dialog is then cancelled.
      v->Prefs().Save_Prefs();
      SetPageVisibility();
    }
  };
  TPageControl* pages = Find<TPageControl>("MainPageControl");
  pages->OnChange = [this, v, pages](TObject*) {
    TTabSheet* now = pages->ActivePage();
    // The control has already moved to the clicked tab; in help mode it is sent back to the stored
    // page.
    if (v->helpMode || !now) {
      pages->SetActivePage(Find<TTabSheet>(kSheets[Sheet_Of_Code(Page())].name));
      return Set_All_Radio_Buttons();
    }
    // Must run while the stored page is still the old one, because the typed numbers are read on
    // that page's scale.
    if (!Take_Typed_Values()) {
      // The page left holds a box that is no number: it stays in front.
      pages->SetActivePage(Find<TTabSheet>(kSheets[Sheet_Of_Code(Page())].name));
      return;
    }
    for (const TSheetRow& s : kSheets)
      if (now == Find<TTabSheet>(s.name)) v->set.layers.layerAttrPage = s.code;
    ResetDisplay();
  };

  // The frame's buttons.
  Find<TSpeedButton>("OK")->OnClick = [this, v](TObject*) {
    if (Blocked(kTopicOk)) return;
    tag_OBJECT_DATA* m = v->currentModel;
    // A refused number keeps the dialog open.
    if (!Take_Typed_Values()) return;
    if (!m->editedAttributes) return SetModalResult(mrOk);
    if (!Batch()) {
      for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
        // Old and new values are noted before the copy below makes them equal, as the comparisons
        // after it need both.
        const int smooth = l->tempLD.smooth, oldSmooth = l->origLD.smooth;
        const uint32_t mask = l->tempLD.maskColor, oldMask = l->origLD.maskColor;
        v->Layers().tempLD_To_origLD(&l->origLD);
        // Normals are computed or erased only for layers whose setting has changed, which spares
        // large models needless work.
        if (smooth != oldSmooth) {
          if (smooth == 1)
            v->Meshops().Calculate_Smooth_Normals(l, v->set.tools.softAngle);
          else
            v->Meshops().Erase_Smooth_Normals(l);
        }
        if (mask != oldMask) v->Textures().Update_MaskColor_Change(l);
      }
    } else {
      // In batch mode OK stores the choice and the values but applies them to no layer.
      std::copy(std::begin(batchFlags), std::end(batchFlags), v->batchApply);
      v->Layers().tempLD_To_origLD(&v->batchLayerPrefs);
    }
    if (m->firstDXF) v->View().aka_Init_FastProjections();
    SetModalResult(mrOk);
  };
  Find<TSpeedButton>("Cancel")->OnClick = [this](TObject*) {
    // The working copies are not written to the stored attributes. What was done directly to the
    // model remains.
    if (!Blocked(kTopicCancel)) SetModalResult(mrCancel);
  };
  Find<TSpeedButton>("Reset")->OnClick = [this, v](TObject*) {
    if (Blocked(kTopicAttributesReset)) return;
    v->Layers().From_tempLP();
    ResetDisplay();
  };
  Find<TSpeedButton>("Help")->OnClick = [this, v](TObject*) {
    if (!Blocked(kTopicHelp)) v->Ui().MainForm_DoHelpContext(30);
  };
  Find<TSpeedButton>("Merge")->OnClick = [this](TObject*) {
    if (!Blocked(kTopicMergeLayer)) MergeLayer();
  };
  Find<TSpeedButton>("ColorDivide")->OnClick = [this](TObject*) {
    if (!Blocked(kTopicColorDivide)) ColorDivide();
  };
  Find<TSpeedButton>("DeleteForever")->OnClick = [this](TObject*) {
    if (!Blocked(kTopicDeleteLayerForever)) DeleteLayer();
  };
  Find<TSpeedButton>("LoadAttributes")->OnClick = [this](TObject*) {
    if (!Blocked(kTopicLoadAttributes)) LoadAttributes();
  };
  TSpeedButton* toggle = Find<TSpeedButton>("ContextHelp");
  toggle->SetGroupIndex(1);
  toggle->SetAllowAllUp(true);
  Wire_Context_Help(this, *v, [this] { Set_All_Radio_Buttons(); });
  Keep_Form_On_Monitor(this, &monitorData, &designHeight, &designWidth);
}

int TPrefsDialog::ContextSensitiveHelp(int message, HWND window) {
  // The handle is used here as the address of a control of this program, not as a system window. A
  // null one gives -1.
  const TControl* control = static_cast<const TControl*>(window);
  if (!control) return -1;
  // The table is searched first, and a match in the loops below replaces its answer.
  int topic = HelpTopicOf(kPrefsHelp, int(std::size(kPrefsHelp)), control->Name());
  const std::string name = control->Name().str();
  for (const TChannelRow& c : kChannels)
    if (name == c.radio || name == c.swatch) topic = 570;
  for (const TOneRow& o : kOnes)
    if (name == o.radio || name == std::string(o.radio) + "Edit") topic = 603;
  for (int i = 0; i < 16; ++i)
    if (name == kVsColors[i][0]) topic = 607;
  // Help opens only when the left button is released. For other messages the method just returns
  // the topic.
  if (topic > 0 && message == WM_LBUTTONUP && !vexa->customiseMode) {
    vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
    Set_All_Radio_Buttons();
  }
  return topic;
}
