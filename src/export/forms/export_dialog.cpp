// The frame of "Save With Options": building the form, the output-type list,
// the format pages, the action buttons, context help and the window size.
#include "export/forms/export_dialog.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "app/settings.h"
#include "avatars/av_animation.h"
#include "commands/commands_part.h"
#include "formats/kit/output_settings.h"
#include "formats/mesh/mesh_settings.h"
#include "formats/render/renderer_settings.h"
#include "formats/scene/scene_settings.h"
#include "formats/vrml/vrml_settings.h"
#include "geometry/geometry_part.h"
#include "io/io_part.h"
#include "io/io_settings.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "platform/vcl/formbuild.h"
#include "textures/texture_settings.h"
#include "ui/form_registry.h"
#include "ui/forms/form_fit.h"
#include "ui/forms/context_help_button.h"
#include "ui/help_topic_names.h"
#include "ui/forms/number_boxes.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"

using namespace exportdlg;

namespace {
// Builds a single control from one table row, which suits controls that need a follow-up call by
// name straight after. The parent is given by name and has to be built before its children. The
// hint sits last here so that most calls can leave it off, while the table row itself wants it
// before the parent.
void Row(TForm* form, TControlKind kind, const char* name, const char* caption, const char* parent, int left, int top,
         int width = 0, int height = 0, const char* hint = "") {
  BuildControls(form, {{kind, name, caption, hint, parent, left, top, width, height}});
}
}  // namespace

// The int argument is ignored. Application is passed as the owner of the new form.
IVexaForm* Make_Export_Form(int) { return new TExportDialog(Application); }

void Register_Export_Form() {
  // The registry key is "ExportDlg", while Build names the component "ExportDialog". They are
  // separate strings, so changing one does not change the other.
  RegisterDialogForm("ExportDlg", Make_Export_Form);
}

// The order of these steps matters. Build makes the controls, which the later steps look up by
// name. Declare_Boxes gives the edits their ranges, Wire attaches the handlers, and Form_Setup
// fills the controls from the core last. From then on the handlers write choices into the core,
// and the Get... methods read the edits back when the user saves or leaves.
TExportDialog::TExportDialog(TComponent* owner) : TVexaDialog<IExportDialog>(owner) {
  // The array has no initialiser in the class, so it is filled before anything else runs. -1
  // stands for a list with no known selection.
  std::fill(std::begin(lastComboIndex), std::end(lastComboIndex), -1);
  Build();
  Declare_Boxes();
  Wire();
  Form_Setup();
}

// Builds the fixed frame from the outside in: the master panel, the groups in it, then their
// contents. C<> is used on a control straight after its row, so a row must stay ahead of the calls
// that adjust it.
void TExportDialog::Build() {
  SetName("ExportDialog");
  SetCaption("Save With Options");
  SetBounds(0, 0, 1322, 738);
  SetBorderIcons(0);
  SetAutoScroll(true);
  Row(this, ckPanel, "MasterPanel", "", "", 12, 12, 1287, 677);
  Row(this, ckGroupBox, "ImportFile", "Open File", "MasterPanel", 12, 12, 376, 110);
  const char* labels[3][2] = {{"PathLabel", "Path:"}, {"NameLabel", "Name:"}, {"TypeLabel", "Type:"}};
  const char* values[3] = {"Path", "Name", "Type"};
  for (int i = 0; i < 3; ++i) {
    Row(this, ckLabel, labels[i][0], labels[i][1], "ImportFile", 8, 20 + 28 * i, 60, 15);
    // The captions stay empty until Form_Setup writes the opened file's folder, name and format
    // into them. With auto-size off, the label keeps its 294 by 26 area and a long path wraps
    // inside it. The rows start at 20, 48 and 76.
    Row(this, ckLabel, values[i], "", "ImportFile", 72, 20 + 28 * i, 294, 26);
    C<TLabel>(values[i])->SetAutoSize(false);
    C<TLabel>(values[i])->SetWordWrap(true);
  }
  Row(this, ckGroupBox, "GroupBox8", "Save File Type", "MasterPanel", 12, 128, 376, 108);
  Row(this, ckSpeedButton, "EditExportList", "Edit Export File Format List", "GroupBox8", 8, 18, 220, 24);
  Row(this, ckCheckBox, "FileTypeDisplay", "Use Export List", "GroupBox8", 236, 22, 130, 17,
      "If checked, display file formats selected by user");
  Row(this, ckComboBox, "ExportCombo", "", "GroupBox8", 8, 48, 360, 21);
  // A drop-down list takes no typed text, so its item index is enough to find the output type in
  // outComboTypes.
  C<TComboBox>("ExportCombo")->SetStyle(csDropDownList);
  C<TComboBox>("ExportCombo")->DropDownCount = 20;
  Row(this, ckPanel, "Panel13", "", "GroupBox8", 8, 76, 360, 24);
  const char* panels[5][2] = {{"quadsPanel", "Quads"},
                              {"uvPanel", "UV"},
                              {"vnPanel", "Vertex Normals"},
                              {"vcolorsPanel", "Vertex Colors"},
                              {"textPanel", "Text"}};
  int x = 2;
  for (auto& p : panels) {
    // The width is estimated from the caption at 7 pixels a character plus 24. "Quads" has 5
    // characters and gets 24 + 35 = 59, so the next panel starts at 2 + 59 + 2 = 63.
    const int w = 24 + 7 * int(std::strlen(p[1]));
    Row(this, ckPanel, p[0], p[1], "Panel13", x, 2, w, 20);
    C<TPanel>(p[0])->Font()->SetColor(clRed);
    C<TPanel>(p[0])->Font()->SetStyle(fsBold);
    x += w + 2;
  }
  Row(this, ckGroupBox, "GroupBox5", "Output Settings", "MasterPanel", 12, 560, 213, 44);
  Row(this, ckSpeedButton, "SelectLayers", "Select Layers", "GroupBox5", 8, 14, 196, 24);
  // Two rows, each button as wide as its caption needs.
  Row(this, ckGroupBox, "GroupBox9", "Action", "MasterPanel", 12, 608, 376, 66);
  const struct {
    const char* name;
    const char* caption;
    int left, top, width;
  } actions[8] = {{"ClearImport", "New", 8, 14, 60},   {"ClearText", "New Text", 72, 14, 72},
                  {"ClearModel", "New Model", 148, 14, 80}, {"Clear", "Close", 232, 14, 60},
                  {"Write", "Save", 8, 40, 60},       {"ContextHelp", "", 72, 40, 30},
                  {"Help", "", 106, 40, 50},          {"Cancel", "", 160, 40, 60}};
  for (const auto& a : actions) Row(this, ckSpeedButton, a.name, a.caption, "GroupBox9", a.left, a.top, a.width, 24);
  C<TSpeedButton>("ContextHelp")->SetHint("Context-sensitive help (multi try)");
  // A speed button with a nonzero group index stays down when clicked, and AllowAllUp lets a
  // second click release it. Together they turn the help button into an on/off switch.
  C<TSpeedButton>("ContextHelp")->SetGroupIndex(9);
  C<TSpeedButton>("ContextHelp")->SetAllowAllUp(true);
  BuildColumn();
  // The page control must exist before the two page builders run, because their sheets name it as
  // parent. BuildOsfPage goes first, which puts the scale factor sheet ahead of the format sheets.
  Row(this, ckPageControl, "PageControl1", "", "MasterPanel", 400, 12, 433, 652);
  BuildOsfPage();
  BuildFormatPages();
}

// ---- the output-type list and the pages ---------------------------------------------------------

void TExportDialog::SetExportLabels() {
  // Refills the list from the core's label table and selects the current output type. Item i of
  // the list belongs to outComboTypes[i], so items must be added in table order and without gaps.
  // Filling stops at the label count or at the first empty label. In help mode the list is left as
  // it is.
  TVexaBase* v = core();
  if (v->helpMode) return;
  v->Io().Set_outTypeLabels(0);
  TComboBox* combo = C<TComboBox>("ExportCombo");
  combo->Clear();
  for (int i = 0; i < v->Io().outLabelCount && v->Io().outDisplayLabels[i][0]; ++i) combo->Items()->Add(v->Io().outDisplayLabels[i]);
  lastComboIndex[kSlotExport] = -1;
  combo->SetItemIndex(-1);
  for (int i = 0; i < combo->Items()->Count(); ++i)
    if (v->Io().outComboTypes[i] == v->set.out.outputType) {
      combo->SetItemIndex(i);
      lastComboIndex[kSlotExport] = i;
      return;
    }
  // The current type is not listed: the first listed one takes its place.
  v->set.out.outputType = v->Io().outComboTypes[0];
  // The two flag calls follow an assignment to outputType throughout this form, so the core does
  // not keep flags that belong to the former type.
  v->Set_exportFlag();
  v->Set_maxIndexFlag();
  combo->SetItemIndex(0);
  lastComboIndex[kSlotExport] = 0;
}

// Takes the selected type into the core and brings the rest of the form in line with it. The
// author name has to be read first, because GetMtxOut and GetXsiOut act only while their sheet is
// visible and DisplayTabSheets is about to hide it. In help mode the output type does not change.
void TExportDialog::ExportComboClick() {
  TVexaBase* v = core();
  if (v->helpMode) {
    Set_All_Radio_Buttons();
    return;
  }
  // An author name typed on the page of the old type survives the change.
  if (C<TTabSheet>("ViewpointSheet")->TabVisible())
    GetMtxOut();
  else if (C<TTabSheet>("SoftimageSheet")->TabVisible())
    GetXsiOut();
  TComboBox* combo = C<TComboBox>("ExportCombo");
  const int i = combo->ItemIndex();
  // An index of -1 means that nothing is selected. The upper bound keeps the lookup in
  // outComboTypes within the labels now in use.
  if (i < 0 || i >= v->Io().outLabelCount) return;
  lastComboIndex[kSlotExport] = i;
  v->set.out.outputType = v->Io().outComboTypes[i];
  v->Set_exportFlag();
  v->Set_maxIndexFlag();
  DisplayTabSheets();
  DoShowCheckBoxes();
  ShowOSF();
  // The page that was open may belong to the former type and may just have been hidden, so the
  // form goes back to the scale factor page, which DisplayTabSheets is not meant to switch.
  lastActivePage = C<TTabSheet>("OsfSheet");
  C<TPageControl>("PageControl1")->SetActivePage(lastActivePage);
}

// The flag is stored before the list is rebuilt. The new list may lack the current type, in which
// case SetExportLabels picks the first entry, and ExportComboClick then updates the pages and
// options for whatever ended up selected.
void TExportDialog::FileTypeDisplayClick() {
  if (core()->helpMode) return;
  core()->set.io.useExportList = Box("FileTypeDisplay")->Checked() ? 1 : 0;
  SetExportLabels();
  ExportComboClick();
}

// The command is called in help mode too; only the rebuilding of the list is skipped then.
// Otherwise the user may have changed which formats are listed, so the list and all that depends
// on the type are refreshed.
void TExportDialog::EditExportListClick() {
  core()->Commands().Cm_Prefs_Options_File_Formats_To_Display();
  if (core()->helpMode) {
    Set_All_Radio_Buttons();
    return;
  }
  SetExportLabels();
  ExportComboClick();
}

void TExportDialog::DisplayTabSheets() {
  // Hiding the whole set first means that at most one format page is showing afterwards. Page_Of
  // gives null for a type without a page of its own, and then none is shown.
  for (const char* page : kFormatPages) C<TTabSheet>(page)->SetTabVisible(false);
  if (const char* page = Page_Of(core()->set.out.outputType)) C<TTabSheet>(page)->SetTabVisible(true);
}

void TExportDialog::PageControl1Change() {
  TPageControl* pc = C<TPageControl>("PageControl1");
  if (core()->helpMode) {
    // In help mode a click on a tab must not change the page, so the remembered one is put back.
    // The pointer is null until Form_Setup has chosen the first page.
    if (lastActivePage) pc->SetActivePage(lastActivePage);
    return;
  }
  lastActivePage = pc->ActivePage();
  if (lastActivePage == C<TTabSheet>("KerkytheaSheet")) C<TCheckBox>("KerkytheaDirectionalAsSun")->SetFocus();
}

// ---- set-up ----------------------------------------------------------------------------------------

void TExportDialog::Form_Setup() {
  // Fills the form from the core. Some settings are corrected on the way, so this is more than a
  // display step: the output type, options that exclude each other and the 3D Metafile choice may
  // differ afterwards. settingUp_ stays 1 while the controls are filled and is cleared just before
  // Set_All_Radio_Buttons.
  TVexaBase* v = core();
  tag_OBJECT_DATA* m = v->currentModel;
  settingUp_ = 1;
  // The flags keep their own column right of the pages: in the XYZ flags'
  // place they had neither the room nor the rows for the types that offer
  // most.
  v->errorCount = 0;
  v->viewAbort = 0;
  animationHeld = Av_Animation_Frames(*v) > 0;
  v->Set_exportFlag();
  v->Set_maxIndexFlag();
  // A new model proposes its file's name for the block and the prototype.
  char name[80] = {};
  // The stem is the file name without folder and last extension, so "work/house.dxf" proposes
  // "house". A name that is already set is kept.
  my_strncpy(name, sizeof name, std::filesystem::path(v->inputPath).stem().string().c_str(), 79);
  if (!v->Io().lightscapeBlockName[0])
    my_strcpy(v->Io().lightscapeBlockName, sizeof v->Io().lightscapeBlockName, name);
  if (!v->Io().rwxProtoName[0]) my_strcpy(v->Io().rwxProtoName, sizeof v->Io().rwxProtoName, name);
  C<TEdit>("EmbedCount")->SetText(std::to_string(v->set.vrml.embedTextureOption));
  ShowOSF();
  C<TEdit>("SetEdit")->SetText(v->FormatShowFloat(v->set.look.dropZerosDisplay, 6, v->outputScaleSetTo).c_str());
  // A work area not saved yet proposes its own format, as Save As does.
  if (!m->saveName[0]) {
    v->Io().Set_outTypeLabels(0);
    // A negative result means that there is no own format to propose, and the current type stays.
    // This must come before SetExportLabels, which selects the type in the list or replaces it
    // when it is not listed.
    if (const int own = v->Io().Own_Output_Type(); own >= 0) {
      v->set.out.outputType = own;
      v->Set_exportFlag();
      v->Set_maxIndexFlag();
    }
  }
  SetExportLabels();
  // These three lines settle options that cannot hold together. One layer per file wins over one
  // block per file, bounding boxes need avatar output, and copying the textures switches off both
  // path options.
  if (v->set.out.writeOneLayerPerFile) v->set.out.writeOneBlockPerFile = 0;
  if (!v->set.out.avatarOut) v->set.out.saveAsBoundingBoxes = 0;
  if (v->set.out.copyTexturesOnSave) v->set.out.texturePathOut = v->set.out.partialPathOut = 0;
  TComboBox* formats = C<TComboBox>("CopyTextures_FormatCombo");
  formats->Clear();
  for (const char* label : kCopyTextureFormats) formats->Items()->Add(label);
  // The stored setting is used directly as the list index, so the order of kCopyTextureFormats is
  // tied to the saved values.
  lastComboIndex[kSlotCopyFormat] = v->set.tex.textureCopyFormat;
  formats->SetItemIndex(v->set.tex.textureCopyFormat);
  Box("WriteMaterialFile")->SetLeft(10);
  DoShowCheckBoxes();
  C<TLabel>("Path")->SetCaption(v->inputFolder);
  C<TLabel>("Name")->SetCaption(v->inputFileName);
  C<TLabel>("Type")->SetCaption(v->inputFormatLabel);
  ShowOSF();
  const std::pair<const char*, int> precisions[4] = {{"VertOutPrecision", v->set.out.vertOutPrecision},
                                                     {"NormOutPrecision", v->set.out.normOutPrecision},
                                                     {"UvOutPrecision", v->set.out.uvOutPrecision},
                                                     {"AttrOutPrecision", v->set.out.attrOutPrecision}};
  for (auto [edit, value] : precisions) C<TEdit>(edit)->SetText(std::to_string(value));
  IndicatorStrip();
  // Remembered after IndicatorStrip, which may already have turned a 2 into a 1. With a grid and
  // no quads, a stored 2 becomes 1, 1 is remembered, 0 is in force while the dialog is open, and
  // RestoreTdmf puts back 1.
  tdmfTypeAtSetup = v->set.scene.tdmfGeometryType;
  if (m->demActive) {
    v->set.scene.tdmfGeometryType = 0;
    for (const char* b : {"TdmfTypeTriangle", "TdmfTypeQuad", "TdmfTypeTriMesh"}) C<TRadioButton>(b)->Hide();
  }
  // The format pages' own edits and lists.
  for (const TComboRow& row : kCombos) {
    // A row without a setting has nothing to show here. For the others, a stored value outside the
    // list is ignored, and the list and its remembered index stay as they were.
    if (!row.setting) continue;
    TComboBox* combo = C<TComboBox>(row.name);
    const int value = v->set.all.*row.setting;
    if (value >= 0 && value < combo->Items()->Count()) {
      combo->SetItemIndex(value);
      lastComboIndex[row.slot] = value;
    }
  }
  C<TEdit>("X_FramePrefixName")->SetText(v->directxFramePrefix);
  C<TEdit>("X_MaterialPrefixName")->SetText(v->directxMaterialPrefix);
  C<TEdit>("DxfPrimaryFont")->SetText(v->dxfPrimaryFont);
  C<TEdit>("DxfBigFont")->SetText(v->dxfBigFont);
  const std::pair<const char*, double> kerkythea[] = {
      {"KerkytheaDirectionalMultiplier", v->set.renderer.kerkytheaDirectionalMultiplier},
      {"KerkytheaPointMultiplier", v->set.renderer.kerkytheaPointMultiplier},
      {"KerkytheaSpotMultiplier", v->set.renderer.kerkytheaSpotMultiplier},
      {"KerkytheaDirectionalFallOff", v->set.renderer.kerkytheaDirectionalFallOff},
      {"KerkytheaPointFallOff", v->set.renderer.kerkytheaPointFallOff},
      {"KerkytheaSpotFallOff", v->set.renderer.kerkytheaSpotFallOff},
      {"KerkytheaDirectionalHotSpot", v->set.renderer.kerkytheaDirectionalHotSpot},
      {"KerkytheaPointHotSpot", v->set.renderer.kerkytheaPointHotSpot},
      {"KerkytheaSpotHotSpot", v->set.renderer.kerkytheaSpotHotSpot},
      {"KerkytheaSpotHotFraction", v->set.renderer.kerkytheaSpotHotFraction},
      {"KerkytheaDirectionalRadius", v->set.renderer.kerkytheaDirectionalRadius},
      {"KerkytheaPointRadius", v->set.renderer.kerkytheaPointRadius},
      {"KerkytheaSpotRadius", v->set.renderer.kerkytheaSpotRadius}};
  // The edit names repeat those in kKerkytheaBoxes, which reads the same boxes back. A light
  // setting added in one place needs its entry in the other.
  for (auto [edit, value] : kerkythea) C<TEdit>(edit)->SetText(v->FormatShowFloat(v->set.look.dropZerosDisplay, 6, value).c_str());
  C<TEdit>("LightscapeBlockName")->SetText(v->Io().lightscapeBlockName);
  C<TEdit>("MayaVersion")->SetText(v->mayaVersion);
  C<TEdit>("RwxTransPrecision")->SetText(std::to_string(v->set.mesh.rwxPrecision));
  C<TEdit>("RwxProtoName")->SetText(v->Io().rwxProtoName);
  TMemo* memo = C<TMemo>("RwxMemo");
  memo->Lines()->Clear();
  if (v->rwxNameList)
    for (int i = 0; i < v->rwxNameList->GetCount(); ++i) memo->Lines()->Add(v->rwxNameList->GetString(i));
  // Both author boxes show the same core field. On the way back only a box on a visible sheet is
  // read, so the hidden copy cannot overwrite what was typed.
  C<TEdit>("XsiAuthorName")->SetText(v->exportAuthorName);
  C<TEdit>("MtxAuthorName")->SetText(v->exportAuthorName);
  lastActivePage = C<TTabSheet>("OsfSheet");
  C<TPageControl>("PageControl1")->SetActivePage(lastActivePage);
  DisplayTabSheets();
  settingUp_ = 0;
  Set_All_Radio_Buttons();
  // Looks.
  if (v->dialogFont) Font()->SetName(v->dialogFont->name);
  // The button edges follow two look settings, one for picture buttons and one for buttons with
  // text. A new button belongs in the list that matches its face.
  for (const char* b : {"Cancel", "Help", "ContextHelp", "OsfHelp", "CableModHelp", "DxfHelp", "LsHelp", "IvHelp",
                        "RwxHelp", "XsiHelp", "MtxHelp", "VrmlHelp", "X3dHelp", "XglHelp", "XYZ_Axis_CRHS",
                        "XYZ_Axis_LHS", "XYZ_Axis_RHS"})
    C<TSpeedButton>(b)->SetFlat(!v->set.look.imageButtonEdges);
  for (const char* b : {"EditExportList", "SelectLayers", "ClearImport", "ClearText", "ClearModel", "Write", "Clear",
                        "MinMaxCalc", "DcpCalc", "DcpCenterXYZ0", "DcpCenterXYZNoChange", "DcpReset", "CopyXtoYandZ",
                        "ResetOSF", "UseUnits", "OSFSetTo", "Update"})
    C<TSpeedButton>(b)->SetFlat(!v->set.look.textButtonEdges);
  // Taken at the end, once the font has been applied. Wire has already handed out the addresses of
  // these two fields, and until here they hold 0.
  designHeight = Height();
  designWidth = Width();
}

// Each panel shows what the model holds; the search stops at the first hit.
void TExportDialog::IndicatorStrip() {
  TVexaBase* v = core();
  tag_OBJECT_DATA* m = v->currentModel;
  bool quads = false, uv = false, normals = false, colours = false, text = false;
  for (tag_DXF_DATA* c = m->firstDXF; c && !quads; c = c->next) quads = c->quadCount != 0;
  for (tag_DXF_LAYER* l = m->firstLayer; l && !uv; l = l->next) uv = l->hasTexels != 0;
  for (tag_DXF_DATA* c = m->firstDXF; c && !normals; c = c->next) normals = c->hasNormals != 0;
  for (tag_DXF_LAYER* l = m->firstLayer; l && !colours; l = l->next) colours = l->hasVertexColors != 0;
  // Colours can come from layers or from the cloud colours of an entity. This second search is
  // skipped when a layer has already answered.
  for (tag_DXF_DATA* c = m->firstDXF; c && !colours; c = c->next) colours = c->cloudColors != nullptr;
  for (tag_DXF_DATA* c = m->firstDXF; c && !text; c = c->next) text = c->text != nullptr;
  C<TPanel>("quadsPanel")->SetVisible(quads);
  C<TPanel>("uvPanel")->SetVisible(uv);
  C<TPanel>("vnPanel")->SetVisible(normals);
  C<TPanel>("vcolorsPanel")->SetVisible(colours);
  C<TPanel>("textPanel")->SetVisible(text);
  C<TRadioButton>("TdmfTypeQuad")->SetVisible(quads);
  // The quad button is hidden when the model has no quads, so a stored choice of 2 drops to 1 and
  // does not stay in force without a visible button.
  if (!quads && v->set.scene.tdmfGeometryType == 2) v->set.scene.tdmfGeometryType = 1;
}

// ---- the action buttons -----------------------------------------------------------------------------

bool TExportDialog::Helping(int topic) {
  if (!core()->helpMode) return false;
  DoContextSensitiveHelp(topic);
  return true;
}

bool TExportDialog::Blocked(const char* button) {
  // Helping is asked first, so in help mode the button's topic is shown even while customising.
  // Handlers test Blocked before Take_Boxes, which keeps such a click from reading the boxes or
  // complaining about them.
  return Helping(Button_Topic(button, true)) || core()->customiseMode;
}

// The precision boxes are read here although they sit on the scale factor page. The two author
// readers share one core field and each checks that its own sheet is visible.
void TExportDialog::ReadAll(TTypedBoxes& typed) {
  GetVertexPrecision(typed);
  GetCableModOut();
  GetDirectxOut();
  GetDxfOut();
  GetLsOut();
  GetMayaOut();
  GetRwxOut(typed);
  GetMtxOut();
  GetXsiOut();
  GetKerkytheaOut(typed);
}

bool TExportDialog::Take_Boxes(bool scalePage, bool pages) {
  // One reader serves all the boxes, so a refusal on any page reaches the result. Reading does not
  // stop at the first refusal: values accepted before or after it are already in the core when
  // false is returned.
  TTypedBoxes typed(this);
  if (scalePage) GetFromTransfer(typed);
  if (pages) ReadAll(typed);
  return !typed.Refused();
}

// While the dialog shows a grid, the 3D Metafile choice was forced to a mesh.
void TExportDialog::RestoreTdmf() {
  // Without a grid the choice was not forced, and whatever the user picked in the dialog must
  // stand.
  if (core()->currentModel->demActive) core()->set.scene.tdmfGeometryType = tdmfTypeAtSetup;
}

// An unselected list leaves the output type alone. The type and its flags are set first, then the
// embed count, the factors and the centre are read.
void TExportDialog::GetFromTransfer(TTypedBoxes& typed) {
  TVexaBase* v = core();
  const int i = C<TComboBox>("ExportCombo")->ItemIndex();
  if (i >= 0 && i < v->Io().outLabelCount) {
    v->set.out.outputType = v->Io().outComboTypes[i];
    // The export flags follow the type, also after the save box chose another.
    v->Set_exportFlag();
    v->Set_maxIndexFlag();
  }
  v->set.vrml.embedTextureOption = typed.Whole("EmbedCount", v->set.vrml.embedTextureOption);
  for (int k = 0; k < 3; ++k) v->outputScale[k] = Factor_Typed(typed, k);
  v->outputScaleSetTo = typed.Number("SetEdit", v->outputScaleSetTo);
  const char* centre[3] = {"DcpX", "DcpY", "DcpZ"};
  for (int k = 0; k < 3; ++k)
    v->currentModel->outputCentre[k] = typed.Number(centre[k], v->currentModel->outputCentre[k]);
  // Called after the three centre values are stored, so that it works with the new ones.
  v->Geometry().Set_DwgCenterPoint();
}

void TExportDialog::Close_With(int result) {
  // In VCL, a nonzero modal result ends the modal run of a form. Nothing is read or restored here,
  // so callers do both beforehand.
  SetModalResult(result);
}

void TExportDialog::Wire() {
  TVexaBase* v = core();
  C<TComboBox>("ExportCombo")->OnClick = [this](TObject*) { ExportComboClick(); };
  Box("FileTypeDisplay")->OnClick = [this](TObject*) { FileTypeDisplayClick(); };
  C<TSpeedButton>("EditExportList")->OnClick = [this](TObject*) { EditExportListClick(); };
  C<TPageControl>("PageControl1")->OnChange = [this](TObject*) { PageControl1Change(); };
  C<TSpeedButton>("SelectLayers")->OnClick = [this, v](TObject*) {
    if (Blocked("SelectLayers")) return;
    v->Model().SelectLayers();
  };
  C<TSpeedButton>("Write")->OnClick = [this, v](TObject*) {
    if (Blocked("Write") || !Take_Boxes(true, true)) return;
    // Noted after Take_Boxes, because GetFromTransfer may itself set the type from the list. What
    // differs after the save is then the save's doing.
    const int typeBefore = v->set.out.outputType;
    v->Io().Do_Master_Save();
    // A name typed with another type's extension was saved as that type:
    // the list and the pages follow it.
    if (v->set.out.outputType != typeBefore) {
      TComboBox* combo = C<TComboBox>("ExportCombo");
      // Both bounds are needed, since the label table and the list are filled separately. If the
      // new type is not listed, the selection stays where it was.
      for (int i = 0; i < v->Io().outLabelCount && i < combo->Items()->Count(); ++i)
        if (v->Io().outComboTypes[i] == v->set.out.outputType) {
          combo->SetItemIndex(i);
          ExportComboClick();
          break;
        }
    }
    Set_All_Radio_Buttons();
  };
  C<TSpeedButton>("Cancel")->OnClick = [this](TObject*) {
    if (Blocked("Cancel")) return;
    // Cancel never stops at a box: one the reader refuses keeps its value.
    TTypedBoxes quiet(this);
    GetFromTransfer(quiet);
    ReadAll(quiet);
    RestoreTdmf();
    Close_With(mrCancel);
  };
  // "Close" closes the dialog; clearing the work is File > Close's business.
  C<TSpeedButton>("Clear")->OnClick = [this](TObject*) {
    // The scale factor page is not read here, so a refused factor cannot keep the form open. A
    // refused box on the other pages does.
    if (Blocked("Clear") || !Take_Boxes(false, true)) return;
    RestoreTdmf();
    Close_With(mrOk);
  };
  // "New", "New Text", "New Model": the command runs with the dialog hidden.
  auto leaveFor = [this, v](const char* button, void (*command)(TVexaBase&)) {
    // The button name is captured as a pointer and must outlive the handler, which the string
    // literals below do. The command is a plain function pointer, so the lambdas passed in cannot
    // capture anything. The boxes are read before the form hides, while a refusal can still be
    // shown on it.
    C<TSpeedButton>(button)->OnClick = [this, v, button, command](TObject*) {
      if (Blocked(button) || !Take_Boxes(false, true)) return;
      RestoreTdmf();
      Hide();
      command(*v);
      Close_With(mrOk);
    };
  };
  leaveFor("ClearImport", [](TVexaBase& core) { core.Commands().Cm_File_Open_New(); });
  leaveFor("ClearText", [](TVexaBase& core) { core.Commands().Cm_File_New_Text(); });
  leaveFor("ClearModel", [](TVexaBase& core) { core.Commands().Cm_File_New_Model(); });
  Wire_Context_Help(this, *v, [this] { Set_All_Radio_Buttons(); });
  for (const char* b : {"Help", "OsfHelp", "CableModHelp", "DxfHelp", "LsHelp", "IvHelp", "RwxHelp", "XsiHelp",
                        "MtxHelp", "VrmlHelp", "X3dHelp", "XglHelp"})
    C<TSpeedButton>(b)->OnClick = [this, v, b](TObject*) {
      // In help mode a help button explains itself through the general topic. Otherwise it opens
      // the topic of its own page, and while customising it does nothing.
      if (v->helpMode) {
        DoContextSensitiveHelp(kTopicHelp);
      } else if (!v->customiseMode) {
        v->Ui().MainForm_DoHelpContext(Button_Topic(b, false));
      }
    };
  Keep_Form_On_Monitor(this, &monitorData, &designHeight, &designWidth);
}

// ---- context help ----------------------------------------------------------------------------------

void TExportDialog::DoContextSensitiveHelp(int topic) {
  if (!core()->helpMode) return;
  core()->Ui().MainForm_DoContextSensitiveHelp(topic);
  Set_All_Radio_Buttons();
}

int TExportDialog::ContextSensitiveHelp(int message, HWND window) {
  // The handle is taken to be the control object itself, so callers must pass a TControl pointer
  // in it. Null gives -1. The topic is returned for other messages too, but it is shown only when
  // the left button is released.
  const TControl* control = static_cast<const TControl*>(window);
  const int topic = control ? HelpTopicOf(kHelp, kHelpCount, control->Name()) : -1;
  if (topic > 0 && !core()->customiseMode && message == WM_LBUTTONUP) DoContextSensitiveHelp(topic);
  return topic;
}

// ---- size and place ----------------------------------------------------------------------------------

std::string TExportDialog::Text(const char* edit) const {
  TControl* c = C<TControl>(edit);
  // A name that matches no control reads as empty text, which the callers cannot tell from an
  // empty box.
  return c ? c->Text().str() : std::string();
}
