/*
 * Builds and runs the three-page window that edits light sources, layer materials and the colour
 * map in place. A selection (page, light, layer, component, colour row) decides which values
 * SetRGBScroll loads into the core's shared rgbFraction and rgbValue; an edit goes through
 * ChannelChange or ChannelTaken to RGBChange, which writes back by the same selection and redraws.
 * Position, shininess and fraction follow the same load, take, apply pattern with their own
 * values. Since the three pages share one set of colour values, a change of selection must reload
 * them before the next edit. Busy flags and settingUp keep the window's own updates from counting
 * as edits.
 */
#include "app/dialogs_part.h"
#include "mainwindow/mainwindow_part.h"
#include "materials/materials_part.h"
#include "render/forms/ogllights_dialog.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/vexabase.h"
#include "io/forms/form_common.h"
#include "layers/layer_pages.h"
#include "layers/layer_settings.h"
#include "mainwindow/window_settings.h"
#include "meshops/meshops_part.h"
#include "meshops/tool_settings.h"
#include "model/chunk_walks.h"
#include "model/keep_values.h"
#include "model/mystring.h"
#include "render/render_part.h"
#include "render/render_settings.h"
#include "textures/layer_texture_edits.h"
#include "textures/textures_part.h"
#include "ui/form_registry.h"
#include "ui/forms/context_help_button.h"
#include "ui/forms/form_fit.h"
#include "ui/forms/number_boxes.h"
#include "ui/forms/value_button_wiring.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"

namespace {
// The position here is the channel number used for rgbFraction, rgbValue and colorMap. The words
// are also parts of control names such as "RedLightsEdit1", so changing a spelling breaks the Find
// calls that assemble those names.
const char* const kLightsChannels[3] = {"Red", "Green", "Blue"};
// Indexed by currentPage, which the tab handler takes from the page control, so the order must
// match the order in which the constructor creates the sheets. The words are also the middle part
// of the colour controls' names.
const char* const kLightsPages[3] = {"Lights", "Layers", "Other"};

// The fraction and position boxes get their text here, so they share one number format and follow
// one display setting.
std::string LightsFraction(double v) { return vexa->FormatShowFloat(vexa->set.look.dropZerosDisplay, 4, v).c_str(); }

// Help topics by control name, several names to a row, separated by spaces. It serves boxes, radio
// buttons and panels, whose own handlers open no topic; a button such as GetTexture is absent
// because its OnClick opens its topic itself.
const struct {
  const char* controls;
  int topic;
} kLightsHelp[] = {
    {"UseLight1 UseLight2 UseLight3 UseLight4 UseLight5 UseLight6 UseLight7 UseLight8", 933},
    {"TwoSided", 934},
    {"AdjustAmbient AdjustLight1 AdjustLight2 AdjustLight3 AdjustLight4 AdjustLight5 AdjustLight6 AdjustLight7 "
     "AdjustLight8",
     935},
    {"AmbientLights DiffuseLights SpecularLights AmbientLayers ColorLayers DiffuseLayers SpecularLayers "
     "EmissionLayers TransparencyLayers",
     936},
    {"LayersCombo", 937},
    {"OtherCombo", 938},
    {"DisplayAllTextures DefaultTexture ReplaceMode WhiteBase", 941},
    {"PositionXEdit PositionYEdit PositionZEdit", 946},
    {"ShininessEdit1", 1076},
    {"ShininessEdit2", 1077},
    {"FractionEdit1", 1078},
    {"FractionEdit2", 1079},
    {"RedLightsEdit2 RedLayersEdit2 RedOtherEdit2", 1080},
    {"RedLightsEdit1 RedLayersEdit1 RedOtherEdit1", 1081},
    {"GreenLightsEdit2 GreenLayersEdit2 GreenOtherEdit2", 1082},
    {"GreenLightsEdit1 GreenLayersEdit1 GreenOtherEdit1", 1084},
    {"BlueLightsEdit1 BlueLayersEdit1 BlueOtherEdit1", 1086},
    {"BlueLightsEdit2 BlueLayersEdit2 BlueOtherEdit2", 1088},
    {"RgbLightsColorPanel RgbLayersColorPanel RgbOtherColorPanel", 1090},
    {"DoubleSided", 1211},
    {"UseDiffuse", 1285},
    {"UseAmbient", 1286},
    {"UseSpecular", 1287},
    {"UseTransparency", 1288},
    {"UseRwxMaterials", 1292},
    {"SelectTexture SelectMask", 1294},
    {"RwxGeometry", 590},
    {"RwxLight", 591},
    {"RwxLit RwxForeshorten RwxFilter", 596},
    {"GlobalApply", 540},
};

// Finds the topic for a control name, or -1 when the name is empty or not in the table.
int LightsTopicOf(const String& name) {
  if (name.IsEmpty()) return -1;
  const std::string n = name.c_str();
  for (const auto& row : kLightsHelp) {
    // The spaces added around both the list and the name make this a whole-word search. "Fraction"
    // therefore does not match inside "FractionEdit1", while the first and last names of a row
    // still match.
    const std::string list = std::string(" ") + row.controls + " ";
    if (list.find(" " + n + " ") != std::string::npos) return row.topic;
  }
  return -1;
}

}  // namespace

// Ties the rows of the Other page's list to colour map entries. The position in this table is the
// list's item index and otherIndex, and the number is the index into colorMap and defaultColorMap.
// The two orders differ: "Align: Lasso" leads to 306 and the next row, "Align: Edge", to 276. A
// new row therefore needs its own entry number, and the row count here and in the OtherCombo
// handler must grow with it.
const TOglLightsDialog::OtherRow TOglLightsDialog::kOtherRows[77] = {
    {"Background", 272},
    {"Bounding box", 267},
    {"Wireframe (one color) edge", 268},
    {"Hidden wireframe (one color) fill", 269},
    {"Hidden wireframe (multi color) fill", 270},
    {"Edge for flat shading", 271},
    {"Avatar: Selected layer", 258},
    {"Avatar: Other layers", 259},
    {"Avatar: Edge", 260},
    {"Past Ghost Avatar: Edge", 291},
    {"Future Ghost Avatar: Edge", 292},
    {"Avatar: Joint", 261},
    {"Avatar: Background 1", 262},
    {"Avatar: Background 2", 263},
    {"Align: Front face", 273},
    {"Align: Back face", 274},
    {"Align: Other layers", 275},
    {"Align: Lasso", 306},
    {"Align: Edge", 276},
    {"Edit: Lines", 277},
    {"Edit: Picked Lines", 303},
    {"Edit: Vertices", 278},
    {"Edit: Pick Vertex", 279},
    {"Edit: Multi Pick Vertices", 280},
    {"Edit: Other layer lines", 281},
    {"Edit: Fill", 304},
    {"Edit: Ghost", 282},
    {"Edit: Grid", 283},
    {"Edit: Drag Box", 284},
    {"Edit: Lasso", 305},
    {"Join: Red polygon", 285},
    {"Join: Blue polygon", 286},
    {"Join: Other polygons", 287},
    {"Layer: Target", 288},
    {"Layer: Move", 289},
    {"Layer: Other", 290},
    {"Arrow: X Axis", 293},
    {"Arrow: Y Axis", 294},
    {"Arrow: Z Axis", 295},
    {"Triangle Operations: Stay face", 296},
    {"Triangle Operations: Move face", 297},
    {"Triangle Operations: Target layer", 298},
    {"Triangle Operations: Other layers", 299},
    {"Triangle Operations: Edge", 300},
    {"Triangle Operations: Stay undo face", 301},
    {"Triangle Operations: Move undo face", 302},
    {"Modify Quads: Planar quad", 307},
    {"Modify Quads: non planar quad", 308},
    {"Modify Quads: Triangle", 309},
    {"Modify Quads: Picked triangle", 310},
    {"Modify Quads: Picked planar quad", 311},
    {"Modify Quads: Picked non planar quad", 312},
    {"Modify Quads: Other fill", 313},
    {"Modify Quads: Lines", 314},
    {"Modify Quads: Picked lines", 315},
    {"Modify Quads: Other lines", 316},
    {"Modify Quads: Vertices", 317},
    {"Modify Quads: Picked vertex", 318},
    {"Stage: Wireframe", 264},
    {"Stage: Square 1", 265},
    {"Stage: Square 2", 266},
    {"Vertex Colors: First Pick Vertex", 319},
    {"Vertex Colors: Multi Pick Vertices", 320},
    {"Vertex Colors: Not Picked Vertices", 321},
    {"Vertex Colors: Fill", 322},
    {"Vertex Colors: Picked triangle", 323},
    {"Vertex Colors: Lines", 324},
    {"Vertex Colors: Picked Lines", 325},
    {"Vertex Colors: Other layer lines", 326},
    {"Vertex Colors: Stay undo vertices", 327},
    {"Vertex Colors: Move undo vertices", 328},
    {"Vertex Colors: Drag Box", 329},
    {"Vertex Colors: Lasso", 330},
    {"Vertex Colors: Color 1", 331},
    {"Vertex Colors: Color 2", 332},
    {"Vertex Colors: Color 3", 333},
    {"Vertex Colors: Color 4", 334},
};

// The order matters: WireHandlers looks controls up by name, so the three pages must be built
// before it, and Form_Setup fills those controls, so it comes last. The frame controls come first
// because the pages' controls name the sheets as their parents.
TOglLightsDialog::TOglLightsDialog(TComponent* owner) : TVexaDialog<IOglLightsDialog>(owner) {
  SetName("OglLightsDialog");
  SetCaption("Adjust Lights and Materials");
  SetBounds(0, 0, 420, 698);
  SetFormStyle(fsStayOnTop);
  BuildControls(this, {
      {ckPageControl, "PageControl1", "", "", "", 4, 4, 412, 646},
      {ckTabSheet, "LightsSheet", "Lights", "", "PageControl1"},
      {ckTabSheet, "LayersSheet", "Layers", "", "PageControl1"},
      {ckTabSheet, "OtherSheet", "Other", "", "PageControl1"},
      {ckPanel, "OkPanel", "", "", "", 4, 654, 412, 40},
      {ckSpeedButton, "OK", "", "Accept all changes and close this dialog box", "OkPanel", 6, 5, 60, 30},
      {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "OkPanel", 300, 5, 40, 30},
      {ckSpeedButton, "Help", "", "Get Help on adjusting lights and materials", "OkPanel", 346, 5, 60, 30},
  });
  // A group of its own plus AllowAllUp turns the speed button into a toggle: it stays down after a
  // click and can be released again by a second one. UpdateButtonStates also releases it once help
  // mode is over.
  Find<TSpeedButton>("ContextHelp")->SetGroupIndex(1);
  Find<TSpeedButton>("ContextHelp")->SetAllowAllUp(true);
  BuildLightsPage();
  BuildLayersPage();
  BuildOtherPage();
  WireHandlers();
  Form_Setup();
}

// Adds the same colour editor to a page: three channel rows, an RGB button, a picker button and a
// colour panel. The page word goes into the control names, which is how Named and DoRgbColorBox
// later reach the copy on the current page. For page "Lights" and channel 1 it makes
// "GreenLightsEdit1", "GreenLightsEdit2" and the button "GreenLights" with the caption "<G>".
void TOglLightsDialog::BuildColourGroup(const char* page, const char* parent, int firstLabel) {
  for (int c = 0; c < 3; ++c) {
    const std::string ch = kLightsChannels[c], y = std::to_string(20 + 26 * c);
    // The callers pass 1, 7 and 10, giving Label1 to 3, Label7 to 9 and Label10 to 12. Label4 to 6
    // and Label13 are taken by the Lights page, so the names stay distinct.
    const std::string label = "Label" + std::to_string(firstLabel + c);
    const std::string tip = "Enter " + ch + " component of color and press Enter key";
    // These strings are named locals because the control rows below hold only their c_str
    // pointers, which must stay valid until BuildControls returns.
    const std::string e1 = ch + page + "Edit1", e2 = ch + page + "Edit2", b = ch + page;
    const std::string caption = "<" + ch.substr(0, 1) + ">";
    const std::string hint = c == 2 ? "Scroll Button: Adjust Blue component of color"
                                    : "Scroll Button: Adjust " + ch + " component of the color";
    // Rows are 26 pixels apart, so the channels sit at 20, 46 and 72, and the RGB button below
    // continues the column at 98.
    const int top = 20 + 26 * c;
    BuildControls(this, {
        {ckLabel, label.c_str(), ch.c_str(), "", parent, 10, top + 2, 42, 16},
        {ckEdit, e1.c_str(), "", tip.c_str(), parent, 56, top, 46, 21},
        {ckEdit, e2.c_str(), "", tip.c_str(), parent, 106, top, 70, 21},
        {ckSpeedButton, b.c_str(), caption.c_str(), hint.c_str(), parent, 182, top, 50, 21},
    });
  }
  const std::string rgb = std::string("Rgb") + page, picker = std::string(page) + "ColorPicker";
  const std::string panel = std::string("Rgb") + page + "ColorPanel";
  BuildControls(this, {
      {ckSpeedButton, rgb.c_str(), "<RGB>",
       "Scroll Button: Adjust Red, Green and Blue components of the color at the same time", parent, 182, 98, 50, 21},
      {ckSpeedButton, picker.c_str(), "", "Use Windows Color dialog box to select color", parent, 240, 96, 26, 24},
      {ckPanel, panel.c_str(), "", "Displays the color", parent, 240, 20, 80, 72},
  });
}

// Creates the groups before the controls that name them as parents. The per-light boxes and the
// colour editor are added afterwards into GroupBox1, GroupBox3 and GroupBox2.
void TOglLightsDialog::BuildLightsPage() {
  const char* p = "LightsSheet";
  BuildControls(this, {
      {ckCheckBox, "TwoSided", "Two Sided Lighting", "If checked, light front and back sides of polygons", p, 8, 8,
       200, 17},
      {ckGroupBox, "GroupBox1", "Turn Directional Lights On or Off", "", p, 8, 30, 392, 46},
      {ckGroupBox, "GroupBox3", "Select Light Source to Adjust", "", p, 8, 82, 392, 92},
      {ckRadioButton, "AdjustAmbient", "Global Ambient Light", "If checked, adjust background ambient", "GroupBox3",
       10, 18, 200, 17},
      {ckLabel, "Label13", "Directional Light", "", "GroupBox3", 10, 42, 140, 15},
      {ckGroupBox, "PositionGroup", "Light Position", "", p, 8, 180, 392, 104},
      {ckLabel, "Label4", "Horizontal", "", "PositionGroup", 10, 22, 76, 16},
      {ckEdit, "PositionXEdit", "", "Enter horizontal position of light and press Enter key", "PositionGroup", 90,
       20, 80, 21},
      {ckSpeedButton, "PositionX", "<|>", "Scroll Button: Adjust horizontal position of light", "PositionGroup", 176,
       20, 50, 21},
      {ckLabel, "Label5", "Vertical", "", "PositionGroup", 10, 48, 76, 16},
      {ckEdit, "PositionYEdit", "", "Enter vertical position of light and press Enter key", "PositionGroup", 90, 46,
       80, 21},
      {ckSpeedButton, "PositionY", "<|>", "Scroll Button: Adjust vertical position of light", "PositionGroup", 176,
       46, 50, 21},
      {ckLabel, "Label6", "In-Out", "", "PositionGroup", 10, 74, 76, 16},
      {ckEdit, "PositionZEdit", "", "Enter in-out position of light and press Enter key", "PositionGroup", 90, 72,
       80, 21},
      {ckSpeedButton, "PositionZ", "<|>", "Scroll Button: Adjust in-out position of light", "PositionGroup", 176, 72,
       50, 21},
      {ckGroupBox, "GroupBox2", "Light Properties", "", p, 8, 290, 392, 160},
      {ckRadioButton, "AmbientLights", "Ambient", "Click to adjust Ambient component of light", "GroupBox2", 10,
       132, 90, 17},
      {ckRadioButton, "DiffuseLights", "Diffuse", "Click to adjust Diffuse component of light", "GroupBox2", 110,
       132, 90, 17},
      {ckRadioButton, "SpecularLights", "Specular", "Click to adjust Specular component of light", "GroupBox2", 210,
       132, 90, 17},
  });
  // Control names count the lights from 1, while the core's light array counts from 0. The step of
  // 46 puts light 8 at 10 + 46 * 7 = 332, so with its width of 40 it ends at 372, inside the
  // 392-wide group.
  for (int i = 1; i <= 8; ++i) {
    const std::string n = std::to_string(i), use = "UseLight" + n, adjust = "AdjustLight" + n;
    const std::string useHint = "If checked, use Light " + n, adjustHint = "If checked, adjust RGB of Light " + n;
    BuildControls(this, {
        {ckCheckBox, use.c_str(), n.c_str(), useHint.c_str(), "GroupBox1", 10 + 46 * (i - 1), 20, 40, 17},
        {ckRadioButton, adjust.c_str(), n.c_str(), adjustHint.c_str(), "GroupBox3", 10 + 46 * (i - 1), 62, 40, 17},
    });
  }
  BuildColourGroup("Lights", "GroupBox2", 1);
}

// Lays out the material controls for one layer at a time. The item order of the two RWX lists is
// part of the data format: the index of RwxGeometry is stored in the layer as it is, and RwxLight
// counts 0 for Facet and 1 for Vertex.
void TOglLightsDialog::BuildLayersPage() {
  const char* p = "LayersSheet";
  BuildControls(this, {
      {ckComboBox, "LayersCombo", "", "Select layer to adjust its material properties", p, 8, 8, 200, 21},
      {ckPanel, "uvPanel", "UV", "Indicates UV texture coordinates are assigned to layer", p, 212, 8, 28, 21},
      {ckSpeedButton, "GlobalCopy", "Copy", "Copy selected attribute to all layers", p, 244, 6, 50, 24},
      {ckCheckBox, "GlobalApply", "Global Apply",
       "If set, global copy layer attribute to all layers otherwise only copy to selected layers", p, 298, 8, 100, 17},
      {ckGroupBox, "MaterialGroup", "Material Properties", "", p, 8, 34, 392, 64},
      {ckRadioButton, "AmbientLayers", "Ambient", "Click to adjust Ambient component of material", "MaterialGroup",
       10, 16, 120, 17},
      {ckRadioButton, "DiffuseLayers", "Diffuse", "Click to adjust Diffuse component of material", "MaterialGroup",
       140, 16, 120, 17},
      {ckRadioButton, "SpecularLayers", "Specular", "Click to adjust Specular component of material",
       "MaterialGroup", 270, 16, 110, 17},
      {ckRadioButton, "EmissionLayers", "Emissive", "Click to adjust Emissive component of material",
       "MaterialGroup", 10, 40, 120, 17},
      {ckRadioButton, "ColorLayers", "Color", "Click to adjust base color of material", "MaterialGroup", 140, 40,
       120, 17},
      {ckRadioButton, "TransparencyLayers", "Transparency", "Click to adjust Transparency component of material",
       "MaterialGroup", 270, 40, 110, 17},
      {ckGroupBox, "LayerColorGroup", "Color", "", p, 8, 102, 392, 126},
      {ckGroupBox, "FractionGroup", "Fraction", "", p, 8, 232, 192, 48},
      {ckEdit, "FractionEdit1", "", "Enter the Fraction value and press the Enter key", "FractionGroup", 10, 18, 46,
       21},
      {ckEdit, "FractionEdit2", "", "Enter the Fraction value and press the Enter key", "FractionGroup", 60, 18, 70,
       21},
      {ckSpeedButton, "Fraction", "<|>", "Scroll Button: Enter the fraction of the base color of the material to use",
       "FractionGroup", 134, 18, 50, 21},
      {ckGroupBox, "ShininessGroup", "Shininess", "", p, 208, 232, 192, 48},
      {ckEdit, "ShininessEdit1", "", "Enter the Shininess value and press the Enter key", "ShininessGroup", 10, 18,
       46, 21},
      {ckEdit, "ShininessEdit2", "", "Enter the Shininess value and press the Enter key", "ShininessGroup", 60, 18,
       70, 21},
      {ckSpeedButton, "Shininess", "<|>", "Scroll Button: Adjust the Shininess of the material", "ShininessGroup",
       134, 18, 50, 21},
      {ckGroupBox, "UseFractionGroup", "Use Fraction", "", p, 8, 284, 392, 42},
      {ckCheckBox, "UseAmbient", "Ambient", "Calculate Ambient as a fraction of the base color", "UseFractionGroup",
       10, 18, 85, 17},
      {ckCheckBox, "UseDiffuse", "Diffuse", "Calculate Diffuse as a fraction of the base color", "UseFractionGroup",
       100, 18, 85, 17},
      {ckCheckBox, "UseSpecular", "Specular", "Calculate Specular as a fraction of the base color",
       "UseFractionGroup", 190, 18, 85, 17},
      {ckCheckBox, "UseTransparency", "Transparency", "Calculate Transparency as a fraction of the base color",
       "UseFractionGroup", 280, 18, 105, 17},
      {ckGroupBox, "TextureGroup", "Texture / Mask", "", p, 8, 330, 392, 96},
      {ckRadioButton, "SelectTexture", "Texture", "Click to dislay texture", "TextureGroup", 10, 16, 80, 17},
      {ckRadioButton, "SelectMask", "Mask", "Click to display mask", "TextureGroup", 96, 16, 70, 17},
      {ckSpeedButton, "GetTexture", "", "Browse for texture or mask for selected layer", "TextureGroup", 300, 14, 26,
       24},
      {ckSpeedButton, "EraseTexture", "", "Erase texture or mask name for selected layer", "TextureGroup", 330, 14,
       26, 24},
      {ckEdit, "TextureName", "", "Texture or Mask name", "TextureGroup", 10, 40, 120, 21},
      {ckEdit, "TexturePath", "", "Texture or Mask path", "TextureGroup", 134, 40, 180, 21},
      {ckEdit, "TextureExtension", "", "Texture or Mask extension", "TextureGroup", 318, 40, 64, 21},
      {ckCheckBox, "DisplayAllTextures", "Display", "If checked, display textures", "TextureGroup", 10, 68, 80, 17},
      {ckCheckBox, "ReplaceMode", "Replace Mode", "If checked, display texture using GL_REPLACE mode",
       "TextureGroup", 94, 68, 108, 17},
      {ckCheckBox, "WhiteBase", "White Base", "If checked, use color white instead of diffuse color",
       "TextureGroup", 206, 68, 92, 17},
      {ckCheckBox, "DefaultTexture", "Default", "If checked, display default texture if there is no texture assigned",
       "TextureGroup", 302, 68, 80, 17},
      {ckSpeedButton, "GetTextureSame", "Same", "Change texture on multiple layers", "TextureGroup", 170, 14, 44,
       22},
      {ckSpeedButton, "TextureGlobal", "Path Only", "Copy 'Path Only' attribute to all layers", "TextureGroup", 218,
       14, 78, 22},
      {ckCheckBox, "DoubleSided", "Double Sided", "If checked, display front and back faces of polygons", p, 10,
       432, 110, 17},
      {ckCheckBox, "UseRwxMaterials", "RWX Materials", "If checked, display using RWX materials", p, 124, 432, 120,
       17},
      {ckSpeedButton, "MaskColor", "Mask Color", "", p, 248, 428, 76, 24},
      {ckSpeedButton, "CopySame", "Copy Attr", "Copy attributes to layers using same texture", p, 328, 428, 72, 24},
      {ckGroupBox, "NormalsGroup", "Vertex Normals", "", p, 8, 454, 392, 48},
      {ckSpeedButton, "CalculateHardNormals", "Hard",
       "Calculate hard smoothing vertex normals for selected layer", "NormalsGroup", 10, 16, 50, 24},
      {ckSpeedButton, "CalculateSoftNormals", "Soft",
       "Calculate soft smoothing vertex normals for selected layer", "NormalsGroup", 64, 16, 50, 24},
      {ckSpeedButton, "EraseNormals", "Erase", "Erase vertex normals for selected layer", "NormalsGroup", 118, 16,
       50, 24},
      {ckLabel, "VNormalLabel", "None", "", "NormalsGroup", 180, 20, 150, 16},
      {ckGroupBox, "RwxModesGroup", "RWX TextureModes", "", p, 8, 506, 392, 42},
      {ckCheckBox, "RwxLit", "Lit", "", "RwxModesGroup", 10, 18, 80, 17},
      {ckCheckBox, "RwxForeshorten", "Foreshorten", "", "RwxModesGroup", 100, 18, 110, 17},
      {ckCheckBox, "RwxFilter", "Filter", "", "RwxModesGroup", 220, 18, 80, 17},
      {ckGroupBox, "RwxGeometryGroup", "RWX GeometrySampling", "", p, 8, 552, 192, 48},
      {ckComboBox, "RwxGeometry", "", "", "RwxGeometryGroup", 10, 18, 170, 21, "PointCloud\nWireframe\nSolid"},
      {ckGroupBox, "RwxLightGroup", "RWX LightSampling", "", p, 208, 552, 192, 48},
      {ckComboBox, "RwxLight", "", "", "RwxLightGroup", 10, 18, 170, 21, "Facet\nVertex"},
  });
  // The three boxes only display the layer's texture or mask. The names change through the browse,
  // erase and copy buttons, which also refresh the texture list.
  for (const char* name : {"TextureName", "TexturePath", "TextureExtension"}) Find<TEdit>(name)->SetReadOnly(true);
  // A plain drop-down list accepts no typed text, so the index comes from the listed items, or is
  // -1 when nothing is selected.
  for (const char* name : {"LayersCombo", "RwxGeometry", "RwxLight"}) Find<TComboBox>(name)->SetStyle(csDropDownList);
  BuildColourGroup("Layers", "LayerColorGroup", 7);
}

// Creates the colour list without its rows; Form_Setup adds the captions from kOtherRows.
void TOglLightsDialog::BuildOtherPage() {
  const char* p = "OtherSheet";
  BuildControls(this, {
      {ckComboBox, "OtherCombo", "", "Select the color to adjust", p, 8, 8, 290, 21},
      {ckSpeedButton, "DefaultOther", "Default", "Reset selected color to its default color", p, 306, 6, 90, 25},
      {ckGroupBox, "GroupBox6", "Color", "", p, 8, 40, 392, 130},
  });
  auto* combo = Find<TComboBox>("OtherCombo");
  combo->SetStyle(csDropDownList);
  // Lets 29 rows show at once before the list has to scroll; the table holds 77.
  combo->DropDownCount = 29;
  BuildColourGroup("Other", "GroupBox6", 10);
}

// Gives the name part of the current page. currentPage must hold 0, 1 or 2, since it indexes the
// table without a check.
const char* TOglLightsDialog::PagePrefix() const { return kLightsPages[currentPage]; }

// Builds the name of a colour control on the current page: Named("Red", "Edit2") gives
// "RedLayersEdit2" while the Layers page is current. Code that uses it writes to one page's boxes,
// so currentPage has to be right before the call.
std::string TOglLightsDialog::Named(const char* channel, const char* suffix) const {
  return std::string(channel) + PagePrefix() + suffix;
}

// Connects a scroll button to the core under an id and a help topic. The help callback goes
// through this window's own DoContextSensitiveHelp, which puts the controls back in step
// afterwards.
void TOglLightsDialog::WireValueButton(const char* name, int id, int topic) {
  Wire_Value_Button(Find<TSpeedButton>(name), *vexa, id, topic, [this](int t) { DoContextSensitiveHelp(t); });
}

// Attaches the handlers once, after the controls exist. Many of them test helpMode first, because
// a click in help mode asks about the control instead of using it, and settingUp, because the
// window sets its own boxes from code. A new handler that writes data needs the same tests.
void TOglLightsDialog::WireHandlers() {
  TVexaBase* core = vexa;
  // One topic per scroll button in the order red, green, blue, RGB, shared by the three pages.
  static const int kColourTopics[4] = {1083, 1085, 1087, 1214};
  // The first button id of each page; the four colour buttons take consecutive ids, so the pages
  // use 62 to 65, 71 to 74 and 75 to 78. Shininess, Fraction and the three position buttons below
  // fill 66 to 70. An id must stay unique within this range.
  const int firstIds[3] = {62, 71, 75};
  for (int page = 0; page < 3; ++page) {
    for (int c = 0; c < 4; ++c) {
      // Index 3 stands for the button that moves the three channels together, which has the prefix
      // "Rgb" instead of a channel name.
      const std::string name = std::string(c < 3 ? kLightsChannels[c] : "Rgb") + kLightsPages[page];
      WireValueButton(name.c_str(), firstIds[page] + c, kColourTopics[c]);
    }
    // A channel can be typed as a whole number from 0 to 255 or as a fraction from 0 to 1. Both
    // boxes end in ChannelTaken, and the flag tells it which scale the value is on.
    for (int c = 0; c < 3; ++c) {
      const std::string e = std::string(kLightsChannels[c]) + kLightsPages[page];
      Acting_Number_Box(this, (e + "Edit1").c_str(), kLightsChannels[c], Whole_From(0, 255),
                        [this, c](double v) { ChannelTaken(c, false, v); });
      Acting_Number_Box(this, (e + "Edit2").c_str(), (std::string(kLightsChannels[c]) + " as a fraction").c_str(),
                        Number_From(0, 1), [this, c](double v) { ChannelTaken(c, true, v); });
    }
    // The three pickers share this handler because rgbValue holds the colour of whichever page is
    // current. The picked colour replaces the three channel values, and the change calls then
    // carry it on as a scroll button's change would.
    Find<TSpeedButton>((std::string(kLightsPages[page]) + "ColorPicker").c_str())->OnClick = [this, core](TObject*) {
      if (core->helpMode) return DoContextSensitiveHelp(kTopicColorPicker);
      if (core->customiseMode) return;
      uint8_t now[3] = {uint8_t(core->Ui().rgbValue[0]), uint8_t(core->Ui().rgbValue[1]), uint8_t(core->Ui().rgbValue[2])}, got[3];
      core->Dialogs().Do_ColorDialog(now, got);
      for (int c = 0; c < 3; ++c) core->Ui().rgbValue[c] = got[c];
      // Red and green change quietly; the blue change applies once.
      core->Ui().rgbHold = 1;
      RedChange();
      GreenChange();
      core->Ui().rgbHold = 0;
      BlueChange();
    };
  }
  WireValueButton("Shininess", 66, 944);
  WireValueButton("Fraction", 67, 945);
  const char* axes[3] = {"PositionX", "PositionY", "PositionZ"};
  // The loop index is the axis: 0, 1 and 2 for X, Y and Z in the position arrays, the button ids
  // and the box names. A typed position must lie between -1 and 1.
  for (int a = 0; a < 3; ++a) {
    WireValueButton(axes[a], 68 + a, 946);
    Acting_Number_Box(this, (std::string(axes[a]) + "Edit").c_str(),
                      (std::string("the light's position ") + "XYZ"[a]).c_str(), Number_From(-1, 1),
                      [this, a](double v) { PositionTaken(a, v); });
  }
  // Switches the page and reloads what the pages share.
  Find<TPageControl>("PageControl1")->OnChange = [this, core](TObject*) {
    auto* pc = Find<TPageControl>("PageControl1");
    // In help mode the page does not change: currentPage still holds the former page, so the tab
    // is set back to it.
    if (core->helpMode) return pc->SetActivePageIndex(currentPage);
    // Must be stored before the calls below, since SetRGBScroll, SetPositionScroll and PagePrefix
    // all go by currentPage. A page control without an active page reports a negative index, which
    // becomes the Lights page.
    currentPage = pc->ActivePageIndex() < 0 ? kLightsPage : pc->ActivePageIndex();
    Set_All_Radio_Buttons();
    // The core has a single set of colour values, which still holds the colour of the page just
    // left. Without this reload a scroll button on the new page would start from the wrong colour.
    SetRGBScroll();
    if (currentPage == kLightsPage) SetPositionScroll();
    if (currentPage == kLayersPage) {
      SetShininessScroll();
      ColorVertexNormalsLabels();
      SetTextureNames();
    }
  };
  // ---- Lights page
  Find<TCheckBox>("TwoSided")->OnClick = [this, core](TObject*) {
    if (core->helpMode) return;
    core->lights.twoSided = Find<TCheckBox>("TwoSided")->Checked() ? 1 : 0;
    core->MainForm_UpdateMenuItems();
    RenderScene();
  };
  // The handlers capture the loop number and the control name by value, because both are gone by
  // the time a click arrives.
  for (int i = 1; i <= 8; ++i) {
    const std::string use = "UseLight" + std::to_string(i), adjust = "AdjustLight" + std::to_string(i);
    Find<TCheckBox>(use.c_str())->OnClick = [this, core, i, use](TObject*) {
      if (core->helpMode || settingUp) return;
      core->lights.light[i - 1].enabled = Find<TCheckBox>(use.c_str())->Checked() ? 1 : 0;
      RenderScene();
    };
    Find<TRadioButton>(adjust.c_str())->OnClick = [this, core, i](TObject*) {
      if (core->helpMode || settingUp) return;
      // 1 to 8 picks a directional light, and 0 is kept for the global ambient light. Code that
      // indexes the light array subtracts 1 after ruling out 0.
      selectedLight = i;
      // Both the colour and the position belong to the light, so both are reloaded; otherwise the
      // next edit would write the former light's values into this one.
      SetRGBScroll();
      SetPositionScroll();
    };
  }
  Find<TRadioButton>("AdjustAmbient")->OnClick = [this, core](TObject*) {
    if (core->helpMode || settingUp) return;
    selectedLight = 0;
    SetRGBScroll();
    Find<TGroupBox>("PositionGroup")->SetVisible(false);  // the global ambient light has no place
  };
  // The order defines lightComponent: 0 ambient, 1 diffuse, 2 specular. SetRGBScroll and RGBChange
  // choose the light's field by these numbers, and Set_All_Radio_Buttons repeats the list.
  const char* lightRadios[3] = {"AmbientLights", "DiffuseLights", "SpecularLights"};
  for (int k = 0; k < 3; ++k)
    Find<TRadioButton>(lightRadios[k])->OnClick = [this, core, k](TObject*) {
      if (core->helpMode || settingUp) return;
      lightComponent = k;
      SetRGBScroll();
    };
  // ---- Other page
  Find<TComboBox>("OtherCombo")->OnChange = [this, core](TObject*) {
    if (core->helpMode) return;
    const int i = Find<TComboBox>("OtherCombo")->ItemIndex();
    // Keeps otherIndex inside kOtherRows, which is indexed with it unchecked elsewhere. An index
    // of -1, meaning no selection, leaves the former row in use.
    if (i < 0 || i >= 77) return;
    otherIndex = i;
    SetRGBScroll();
  };
  Find<TSpeedButton>("DefaultOther")->OnClick = [this, core](TObject*) {
    if (core->helpMode) return DoContextSensitiveHelp(kTopicLightsDefaultOther);
    if (core->customiseMode) return;
    const int e = kOtherRows[otherIndex].entry;
    for (int c = 0; c < 3; ++c) core->colorMap[e][c] = core->defaultColorMap[e][c];
    // Reads the restored entry back from the colour map, so the boxes, the scroll values and the
    // panel show the default colour and the next edit starts from it.
    SetRGBScroll();
    RenderScene();
  };
  // ---- Layers page
  Find<TComboBox>("LayersCombo")->OnChange = [this, core](TObject*) {
    if (!core->helpMode) LayersComboChange();
  };
  // The order defines layerComponent: 0 ambient, 1 base colour, 2 diffuse, 3 specular, 4 emissive,
  // 5 transparency. The arrays in LoadLayerColour, the list in Set_All_Radio_Buttons and the
  // switches in GlobalCopy, ApplyLayerColour and FractionChange depend on the same numbers.
  const char* layerRadios[6] = {"AmbientLayers", "ColorLayers", "DiffuseLayers", "SpecularLayers",
                                "EmissionLayers", "TransparencyLayers"};
  for (int k = 0; k < 6; ++k)
    Find<TRadioButton>(layerRadios[k])->OnClick = [this, core, k](TObject*) {
      if (core->helpMode || settingUp) return;
      layerComponent = k;
      SetRGBScroll();
    };
  // The first flag of NumberTaken chooses fraction over shininess, and the second says the value
  // is on the 0 to 255 scale.
  Acting_Number_Box(this, "FractionEdit1", "the fraction (0 to 255)", Whole_From(0, 255),
                    [this](double v) { NumberTaken(true, true, v); });
  Acting_Number_Box(this, "FractionEdit2", "the fraction", Number_From(0, 1),
                    [this](double v) { NumberTaken(true, false, v); });
  Acting_Number_Box(this, "ShininessEdit1", "the shininess (0 to 255)", Whole_From(0, 255),
                    [this](double v) { NumberTaken(false, true, v); });
  // A shininess from a file may pass 1 (an exponent above 128).
  Acting_Number_Box(this, "ShininessEdit2", "the shininess", Number_At_Least(0),
                    [this](double v) { NumberTaken(false, false, v); });
  // Describes a check box that mirrors one render setting, so that one handler can serve a whole
  // table of them. The member pointer names the setting that the box stores as 0 or 1.
  struct Switch {
    const char* box;
    int TRenderSettings::*member;
    bool rebuild;
  };
  // The last column says whether the model's display lists must be marked for rebuilding as well.
  // DefaultTexture asks only for a redraw.
  static const Switch kSwitches[] = {{"DisplayAllTextures", &TRenderSettings::useTextures, true},
                                     {"ReplaceMode", &TRenderSettings::textureModeReplace, true},
                                     {"WhiteBase", &TRenderSettings::whiteWithTextures, true},
                                     {"DefaultTexture", &TRenderSettings::useDefaultTexture, false}};
  for (const Switch& s : kSwitches)
    Find<TCheckBox>(s.box)->OnClick = [this, core, s](TObject*) {
      if (core->helpMode || settingUp) return;
      core->set.render.*s.member = Find<TCheckBox>(s.box)->Checked() ? 1 : 0;
      core->MainForm_UpdateMenuItems();
      // Marked before the redraw, so that RenderScene already finds the flag set.
      if (s.rebuild && core->currentModel) core->currentModel->displayListsDirty = 1;
      RenderScene();
    };
  // Here the last column is not read. These boxes choose whether a component is given by its own
  // colour or as a fraction of the base colour.
  static const Switch kFractions[] = {{"UseAmbient", &TRenderSettings::useFractionAmbient, false},
                                      {"UseDiffuse", &TRenderSettings::useFractionDiffuse, false},
                                      {"UseSpecular", &TRenderSettings::useFractionSpecular, false},
                                      {"UseTransparency", &TRenderSettings::useFractionTransparency, false}};
  for (const Switch& s : kFractions)
    Find<TCheckBox>(s.box)->OnClick = [this, core, s](TObject*) {
      if (core->helpMode || settingUp) return;
      core->set.render.*s.member = Find<TCheckBox>(s.box)->Checked() ? 1 : 0;
      core->MainForm_UpdateMenuItems();
      // LoadLayerColour, reached from here on the Layers page, swaps the enabled controls: with
      // the fraction in use the RGB boxes are disabled and the fraction boxes open, and the
      // reverse without it.
      SetRGBScroll();
    };
  Find<TCheckBox>("UseRwxMaterials")->OnClick = [this, core](TObject*) {
    if (core->helpMode || settingUp) return;
    // Stored first because the next two calls depend on it in turn: SetRwxEnabled derives the four
    // Use Fraction settings from it, and SetRGBScroll then reads those to choose the values and
    // the enabled boxes.
    core->set.render.useRwxMaterials = Find<TCheckBox>("UseRwxMaterials")->Checked() ? 1 : 0;
    SetRwxEnabled();
    SetRGBScroll();
    RenderScene();
    core->MainForm_UpdateMenuItems();
  };
  Find<TCheckBox>("DoubleSided")->OnClick = [this, core](TObject*) {
    if (core->helpMode || settingUp || !selectedLayer) return;
    selectedLayer->origLD.twoSided = Find<TCheckBox>("DoubleSided")->Checked() ? 1 : 0;
    RenderScene();
  };
  const char* modes[3] = {"RwxLit", "RwxForeshorten", "RwxFilter"};
  for (int k = 0; k < 3; ++k)
    Find<TCheckBox>(modes[k])->OnClick = [this, core, k, modes](TObject*) {
      if (core->helpMode || settingUp || !selectedLayer) return;
      // Box k stands for bit k of textureModes: Lit is 1, Foreshorten 2 and Filter 4. The other
      // bits are kept. With 5 stored (Lit and Filter), clearing Lit gives 5 & ~1 = 4.
      const int bit = 1 << k;
      int16_t& m = selectedLayer->origLD.textureModes;
      m = int16_t(Find<TCheckBox>(modes[k])->Checked() ? (m | bit) : (m & ~bit));
      // Lit is the bit that LoadLayerColour looks at when it picks the ambient and diffuse values
      // to show, so this box reloads the colour and redraws. The other two just store their bit.
      if (k == 0) {
        SetRGBScroll();
        RenderScene();
      }
    };
  Find<TComboBox>("RwxGeometry")->OnChange = [this, core](TObject*) {
    if (core->helpMode || !selectedLayer) return;
    selectedLayer->origLD.geometrySampling = int16_t(Find<TComboBox>("RwxGeometry")->ItemIndex());
    RenderScene();
  };
  // Shared by the three normals buttons and the RwxLight list: 0 calculates with the hard angle, 1
  // with the soft angle, and 2 erases.
  auto normals = [this, core](int which) {
    if (!selectedLayer) return;
    if (which == 2) {
      // When the erase call reports false, the label, the display lists and the scene are left
      // alone.
      if (!core->Meshops().Erase_Smooth_Normals(selectedLayer)) return;
    } else {
      core->Meshops().Calculate_Smooth_Normals(selectedLayer, which == 0 ? core->set.tools.hardAngle : core->set.tools.softAngle);
    }
    ColorVertexNormalsLabels();
    // The display lists are marked before RenderScene, so the redraw can take the new normals into
    // account.
    if (core->currentModel) core->currentModel->displayListsDirty = 1;
    RenderScene();
  };
  Find<TComboBox>("RwxLight")->OnChange = [this, core, normals](TObject*) {
    if (core->helpMode || !selectedLayer) return;
    core->Materials().Set_Layer_Attribute_rwxLightSampling(&selectedLayer->origLD, Find<TComboBox>("RwxLight")->ItemIndex());
    // The light sampling goes together with the normals: Vertex (index 1) calculates soft normals,
    // and another index, such as 0 for Facet, erases them. A hard calculation is left to its own
    // button.
    normals(Find<TComboBox>("RwxLight")->ItemIndex() == 1 ? 1 : 2);
  };
  const struct {
    const char* button;
    int which, topic;
  } kNormalButtons[] = {{"CalculateHardNormals", 0, 942}, {"CalculateSoftNormals", 1, 942}, {"EraseNormals", 2, 943}};
  for (const auto& n : kNormalButtons)
    Find<TSpeedButton>(n.button)->OnClick = [this, core, n, normals](TObject*) {
      if (core->helpMode) return DoContextSensitiveHelp(n.topic);
      if (!core->customiseMode) normals(n.which);
    };
  Find<TRadioButton>("SelectTexture")->OnClick = [this, core](TObject*) {
    if (core->helpMode || settingUp) return;
    // showMask chooses which of the layer's two pictures the name boxes show, and also which one
    // the browse, erase and path buttons work on.
    showMask = 0;
    SetTextureNames();
  };
  Find<TRadioButton>("SelectMask")->OnClick = [this, core](TObject*) {
    if (core->helpMode || settingUp) return;
    showMask = 1;
    SetTextureNames();
  };
  // The steps after a layer's picture has changed: show the new names, refill the texture list,
  // then draw. The list comes before the drawing so that the scene is drawn from the refilled
  // list.
  auto pictureChanged = [this, core] {
    SetTextureNames();
    core->Textures().Fill_OglTextureList();
    RenderScene();
  };
  Find<TSpeedButton>("GetTexture")->OnClick = [this, core, pictureChanged](TObject*) {
    if (core->helpMode) return DoContextSensitiveHelp(kTopicLightsGetTexture);
    // The refresh runs only when the call returns true; otherwise the boxes and the scene keep
    // what they had. GetTextureSame makes the same call with the fourth argument set to true.
    if (!core->customiseMode && Browse_Layer_Texture(*core, selectedLayer, showMask, false, "")) pictureChanged();
  };
  Find<TSpeedButton>("EraseTexture")->OnClick = [this, core, pictureChanged](TObject*) {
    if (core->helpMode) return DoContextSensitiveHelp(kTopicLightsEraseTexture);
    if (!core->customiseMode && Erase_Layer_Texture(selectedLayer, showMask)) pictureChanged();
  };
  Find<TSpeedButton>("GetTextureSame")->OnClick = [this, core, pictureChanged](TObject*) {
    if (core->helpMode) return DoContextSensitiveHelp(kTopicGetTextureSame);
    if (!core->customiseMode && Browse_Layer_Texture(*core, selectedLayer, showMask, true, "")) pictureChanged();
  };
  Find<TSpeedButton>("TextureGlobal")->OnClick = [this, core, pictureChanged](TObject*) {
    if (core->helpMode) return DoContextSensitiveHelp(kTopicTextureGlobal);
    // As with the other texture buttons, the selected layer and showMask go to the helper, and the
    // refresh depends on its result.
    if (!core->customiseMode && Copy_Layer_Texture_Folder(*core, selectedLayer, showMask)) pictureChanged();
  };
  // Group 3 with AllowAllUp makes this a toggle independent of the ContextHelp button's group. Its
  // down state stands for the layer's maskColor flag.
  Find<TSpeedButton>("MaskColor")->SetGroupIndex(3);
  Find<TSpeedButton>("MaskColor")->SetAllowAllUp(true);
  Find<TSpeedButton>("MaskColor")->OnClick = [this, core](TObject*) {
    if (core->helpMode) return DoContextSensitiveHelp(kTopicMaskColor);
    if (core->customiseMode || !selectedLayer) return;
    // The flag is stored before the texture calls, which receive the layer and need its new state.
    selectedLayer->origLD.maskColor = Find<TSpeedButton>("MaskColor")->Down() ? 1 : 0;
    core->Textures().Update_MaskColor_Change(selectedLayer);
    core->Textures().Fill_OglTextureList();
    RenderScene();
  };
  Find<TCheckBox>("GlobalApply")->OnClick = [this, core](TObject*) {
    // The switch is the one the Layer Attributes dialog shows and the preferences keep.
    if (!core->helpMode && !settingUp) core->set.layers.globalCopyOption = Find<TCheckBox>("GlobalApply")->Checked() ? 1 : 0;
  };
  // Copies the component chosen by the radio buttons from the selected layer to the others.
  Find<TSpeedButton>("GlobalCopy")->OnClick = [this, core](TObject*) {
    if (core->helpMode) return DoContextSensitiveHelp(kTopicGlobalApply);
    if (!selectedLayer) return;
    const tag_LAYERDATA& from = selectedLayer->origLD;
    for (tag_DXF_LAYER* l = core->currentModel->firstLayer; l; l = l->next) {
      // The source layer is skipped. With Global Apply off, layers whose display flag is 0 are
      // skipped too; with it on, the copy reaches them as well.
      if (l == selectedLayer || (!core->set.layers.globalCopyOption && !l->display)) continue;
      tag_LAYERDATA* to = &l->origLD;
      float rgb[3];
      // Copies a colour into the scratch array and returns that array. The setters thus get a
      // buffer that is refilled for each layer, and the source layer, held as const, stays as it
      // was.
      auto take = [&rgb](const float* c) {
        for (int k = 0; k < 3; ++k) rgb[k] = c[k];
        return rgb;
      };
      // With Use Fraction a layer keeps its own base colour and takes the fraction.
      switch (layerComponent) {
        case 0:
          if (core->set.render.useFractionAmbient) core->Materials().Set_Layer_Attribute_ambient1(to, from.ambient1);
          else core->Materials().Set_Layer_Attribute_ambientRGB(to, take(from.ambientRGB));
          break;
        // The base colour has no fraction form, so it is copied as RGB whatever the Use Fraction
        // boxes say. The same goes for the emissive colour in case 4.
        case 1: core->Materials().Set_Layer_Attribute_colorRGB(to, take(from.colorRGB)); break;
        case 2:
          if (core->set.render.useFractionDiffuse) core->Materials().Set_Layer_Attribute_diffuse1(to, from.diffuse1);
          else core->Materials().Set_Layer_Attribute_diffuseRGB(to, take(from.diffuseRGB));
          break;
        case 3:
          if (core->set.render.useFractionSpecular) core->Materials().Set_Layer_Attribute_specular1(to, from.specular1);
          else core->Materials().Set_Layer_Attribute_specularRGB(to, take(from.specularRGB));
          break;
        case 4: core->Materials().Set_Layer_Attribute_emissiveRGB(to, take(from.emissiveRGB)); break;
        default:
          if (core->set.render.useFractionTransparency) core->Materials().Set_Layer_Attribute_transparency1(to, from.transparency1);
          else core->Materials().Set_Layer_Attribute_transparencyRGB(to, take(from.transparencyRGB));
          break;
      }
      // The material is set for each changed layer inside the loop, while the scene is drawn once
      // after it.
      core->Render().MainForm_OGL_SetMaterial(l);
    }
    RenderScene();
  };
  Find<TSpeedButton>("CopySame")->OnClick = [this, core](TObject*) {
    if (core->helpMode) return DoContextSensitiveHelp(kTopicCopySame);
    if (core->customiseMode || !selectedLayer) return;
    // With neither a texture nor a mask name there is nothing to match other layers by.
    // SetTextureNames hides the button on the same condition.
    if (!selectedLayer->origLD.textureName[0] && !selectedLayer->origLD.maskName[0]) return;
    core->Materials().Copy_Attributes_Same_Texture(selectedLayer, 0);
    RenderScene();
  };
  // ---- frame
  Find<TSpeedButton>("OK")->OnClick = [this, core](TObject*) {
    if (core->helpMode) return DoContextSensitiveHelp(kTopicOk);
    if (!core->customiseMode) Leave(true);
  };
  Find<TSpeedButton>("Help")->OnClick = [core](TObject*) {
    if (core->helpMode) return core->Ui().MainForm_DoContextSensitiveHelp(kTopicHelp);
    if (!core->customiseMode) core->Ui().MainForm_DoHelpContext(767);
  };
  // Escape and the window manager's close box leave the window as OK does,
  // as in the other tool windows, without stopping at a box.
  KeyPreview = true;
  OnKeyDown = [this, core](TObject*, WORD& key, TShiftState) {
    if (key != VK_ESCAPE) return;
    // A zero key marks Escape as handled, so the focused control does not act on it as well.
    key = 0;
    if (core->helpMode) return DoContextSensitiveHelp(kTopicOk);
    if (!core->customiseMode) Leave(false);
  };
  OnClose = [this](TObject*, TCloseAction& action) {
    // Hiding instead of freeing keeps the window object, its selection and its position for the
    // next time it is shown.
    action = caHide;
    // The result is not used here: the close goes ahead whether or not a typed value could be
    // taken. Leave, in contrast, stops on a refusal.
    Take_Changed_Boxes(this, false);
    vexa->set.win.oglLightsDlgLeft = Left();
    vexa->set.win.oglLightsDlgTop = Top();
    vexa->MainWindow().oglLightsDlgCloseRequest = 1;
  };
  OnShow = [this](TObject*) { FormShow(); };
  OnResize = [this](TObject*) { Cap_Form_To_Design(this, designHeight, designWidth); };
  // After the user has moved or sized the window, it is refitted to its monitor. The refit works
  // on monitorData, so the primary-monitor mark is copied from it afterwards.
  OnExitSizeMove = [this](TObject*) {
    Refit_Form_After_Move(*vexa, this, monitorData, designHeight, designWidth);
    vexa->dialogPlace[0] = monitorData.primary;
  };
  Wire_Context_Help(this, *core, [this] { Set_All_Radio_Buttons(); });
}

// Puts the window and the shared scroll state into a known starting state. settingUp stays 1 to
// the end, so that setting the controls does not run the handlers that test it.
void TOglLightsDialog::Form_Setup() {
  TVexaBase* core = vexa;
  // These three flags live in the core and outlast this window, so they are cleared before use. A
  // leftover rgbUpdating would make ChannelChange ignore edits, and a leftover rgbHold would stop
  // colours from being applied.
  core->Render().rgbUpdating = 0;
  core->Ui().rgbHold = 0;
  core->Ui().scrollButtonId = 0;
  settingUp = 1;
  currentPage = kLightsPage;
  Find<TPageControl>("PageControl1")->SetActivePageIndex(kLightsPage);
  // Starts on the diffuse colour of directional light 1 and, for layers, on the diffuse component.
  // The numbers must be set before SetRGBScroll, which chooses its source by them.
  selectedLight = 1, lightComponent = 1, layerComponent = 2;
  SetRGBScroll();
  SetPositionScroll();
  otherIndex = 0;
  TStrings* rows = Find<TComboBox>("OtherCombo")->Items();
  // BeginUpdate and EndUpdate bracket the 77 additions, so the list need not repaint for each one.
  rows->BeginUpdate();
  rows->Clear();
  for (const OtherRow& r : kOtherRows) rows->Add(r.caption);
  rows->EndUpdate();
  // Comes before Set_All_Radio_Buttons, which needs the selected layer and its list index to set
  // the layer's boxes.
  SetLayersComboBox();
  SetRwxEnabled();
  Set_All_Radio_Buttons();
  AssignFont();
  SetButtonLook();
  // Taken after the font and button look are applied and before the window is fitted to a monitor.
  // The resize, move and show handlers measure against this size.
  designHeight = Height(), designWidth = Width();
  settingUp = 0;
}

// Places the window at its stored position each time it is shown, after checking that position on
// the first show.
void TOglLightsDialog::FormShow() {
  TVexaBase* core = vexa;
  // The check runs once; later shows use the position that the window itself stored when it was
  // closed.
  if (core->dialogFirstShow[0]) {
    // No place stored yet: the top right corner of the primary screen.
    if (!core->set.win.oglLightsDlgLeft && !core->set.win.oglLightsDlgTop) core->set.win.oglLightsDlgLeft = core->screenWidth - Width();
    // The limits are those of the primary screen, so they apply only to a position stored there.
    // On another monitor a negative or large coordinate can be valid. With a screen 1920 wide and
    // a window 420 wide, a left edge below 0 or above 1500 becomes 1500.
    if (core->set.win.oglLightsDlg_PrimaryMonitor) {
      if (core->set.win.oglLightsDlgLeft < 0 || core->set.win.oglLightsDlgLeft > core->screenWidth - Width())
        core->set.win.oglLightsDlgLeft = core->screenWidth - Width();
      if (core->set.win.oglLightsDlgTop < 0 || core->set.win.oglLightsDlgTop > core->screenHeight - Height()) core->set.win.oglLightsDlgTop = 0;
    }
    core->dialogFirstShow[0] = 0;
  }
  // The window is moved before its monitor is looked up, so monitorData describes the screen it
  // will appear on. The fit that follows may then adjust the size.
  SetBounds(core->set.win.oglLightsDlgLeft, core->set.win.oglLightsDlgTop, Width(), Height());
  if (core->Get_Monitor_Data(Handle(), &monitorData)) core->dialogPlace[0] = monitorData.primary;
  Fit_Form_To_Monitor(*core, this, designHeight, designWidth, true, TFitTaken::kOnShow);
}

// ---- the colour under edit ------------------------------------------------------------------

void TOglLightsDialog::LoadLayerColour() {
  // Loads the chosen component of the selected layer into rgbFraction and fraction, and enables
  // the boxes that may change it. SetRGBScroll calls it and then writes the texts.
  TVexaBase* core = vexa;
  // Tells which components have a fraction, in layerComponent order; the base colour and the
  // emissive colour have none. The group's visibility follows even when no layer is selected, and
  // SetRGBScroll later tests it before it writes the fraction boxes.
  const bool shows[6] = {true, false, true, true, false, true};
  Find<TGroupBox>("FractionGroup")->SetVisible(shows[layerComponent]);
  if (!selectedLayer) return;
  tag_LAYERDATA& ld = selectedLayer->origLD;
  // Three parallel arrays in layerComponent order: the colour, its factor, and the setting that
  // puts the factor in charge. The zeros stand for the two components without a factor.
  const float* colours[6] = {ld.ambientRGB, ld.colorRGB, ld.diffuseRGB, ld.specularRGB, ld.emissiveRGB,
                             ld.transparencyRGB};
  const float factors[6] = {ld.ambient1, 0, ld.diffuse1, ld.specular1, 0, ld.transparency1};
  const int switches[6] = {core->set.render.useFractionAmbient, 0, core->set.render.useFractionDiffuse, core->set.render.useFractionSpecular, 0,
                           core->set.render.useFractionTransparency};
  for (int c = 0; c < 3; ++c) core->Render().rgbFraction[c] = colours[layerComponent][c];
  // For a component without a factor the former value stays in place; its group is hidden and
  // FractionChange ignores it.
  if (shows[layerComponent]) fraction = factors[layerComponent];
  const bool useFraction = switches[layerComponent] != 0;
  // RenderWare layers without the Lit bit show their full base colour as
  // ambient and no diffuse light.
  const bool rwx = core->set.render.useRwxMaterials && useFraction && !(ld.textureModes & 1) &&
                   (layerComponent == 0 || layerComponent == 2);
  if (rwx) {
    // Only the displayed values are replaced; the layer's stored factors and colours stay as they
    // are, so they show again once Lit is ticked. Ambient shows factor 1 with the base colour, and
    // diffuse shows factor 0 with black.
    fraction = layerComponent == 0 ? 1.0f : 0.0f;
    for (int c = 0; c < 3; ++c) core->Render().rgbFraction[c] = layerComponent == 0 ? ld.colorRGB[c] : 0.0f;
  }
  // When the fraction is in charge, the colour follows from the base colour, so the direct ways to
  // edit it are shut: the boxes, the scroll buttons and the picker.
  for (int c = 0; c < 3; ++c) {
    Find<TEdit>((std::string(kLightsChannels[c]) + "LayersEdit1").c_str())->SetEnabled(!useFraction);
    Find<TEdit>((std::string(kLightsChannels[c]) + "LayersEdit2").c_str())->SetEnabled(!useFraction);
    Find<TSpeedButton>((std::string(kLightsChannels[c]) + "Layers").c_str())->SetEnabled(!useFraction);
  }
  Find<TSpeedButton>("RgbLayers")->SetEnabled(!useFraction);
  Find<TSpeedButton>("LayersColorPicker")->SetEnabled(!useFraction);
  // The fraction can be edited only when it is in charge and is the layer's real factor, not the
  // fixed 1 or 0 shown for an unlit RWX layer.
  for (const char* name : {"FractionEdit1", "FractionEdit2"}) Find<TEdit>(name)->SetEnabled(useFraction && !rwx);
  Find<TSpeedButton>("Fraction")->SetEnabled(useFraction && !rwx);
}

// Loads the colour that the current selection points to into rgbFraction, rgbValue, the page's
// boxes and the panel. It has to run after each change of page, light, layer, component or row,
// and it writes nothing back to the model.
void TOglLightsDialog::SetRGBScroll() {
  TVexaBase* core = vexa;
  if (currentPage == kLightsPage) {
    // The global ambient light is a single colour, so the choice of component is hidden while it
    // is selected.
    for (const char* name : {"AmbientLights", "DiffuseLights", "SpecularLights"})
      Find<TRadioButton>(name)->SetVisible(selectedLight != 0);
    const auto& lights = core->lights;
    // Selection 0 keeps this source. Otherwise the pointer moves to the light's own field, with 1
    // taken off because the array counts from 0.
    const float* from = lights.globalAmbient;
    if (selectedLight > 0) {
      const auto& l = lights.light[selectedLight - 1];
      from = lightComponent == 0 ? l.ambient : lightComponent == 1 ? l.diffuse : l.specular;
    }
    for (int c = 0; c < 3; ++c) core->Render().rgbFraction[c] = from[c];
  } else if (currentPage == kOtherPage) {
    const int e = kOtherRows[otherIndex].entry;
    // Colour map entries are bytes and are converted to fractions here; RGBChange converts them
    // back when it stores an edit.
    for (int c = 0; c < 3; ++c) core->Render().rgbFraction[c] = my_change_256_int_to_float(core->colorMap[e][c]);
  } else {
    LoadLayerColour();
  }
  // While this is 1, ChannelChange returns at once, so filling the boxes and scroll values cannot
  // come back as an edit. It is cleared only after the last control is written.
  core->Render().rgbUpdating = 1;
  for (int c = 0; c < 3; ++c) {
    core->Ui().rgbValue[c] = my_change_float_to_256_int(core->Render().rgbFraction[c]);
    Find<TEdit>(Named(kLightsChannels[c], "Edit2").c_str())->SetText(LightsFraction(core->Render().rgbFraction[c]).c_str());
    Find<TEdit>(Named(kLightsChannels[c], "Edit1").c_str())->SetText(std::to_string(core->Ui().rgbValue[c]).c_str());
  }
  // The fraction boxes are filled only when they are on show for a selected layer. fractionBusy
  // does for them what rgbUpdating does for the channels: FractionButtonChange returns while it is
  // set.
  if (currentPage == kLayersPage && selectedLayer && Find<TGroupBox>("FractionGroup")->Visible()) {
    fractionBusy = 1;
    core->Ui().lightFraction = my_change_float_to_256_int(fraction);
    Find<TEdit>("FractionEdit2")->SetText(LightsFraction(fraction).c_str());
    Find<TEdit>("FractionEdit1")->SetText(std::to_string(core->Ui().lightFraction).c_str());
    fractionBusy = 0;
  }
  DoRgbColorBox();
  core->Render().rgbUpdating = 0;
}

// Paints the page's colour panel from rgbFraction. It reads no model data, so it can be called
// before or after the edit is stored.
void TOglLightsDialog::DoRgbColorBox() {
  TVexaBase* core = vexa;
  int rgb[3];
  for (int c = 0; c < 3; ++c) rgb[c] = my_change_float_to_256_int(core->Render().rgbFraction[c]);
  const std::string panel = std::string("Rgb") + PagePrefix() + "ColorPanel";
  // The colour value holds red in the lowest byte, then green, then blue: 255, 128, 0 gives 255 +
  // 128 * 256 = 33023.
  Find<TPanel>(panel.c_str())->SetColor(TColor(rgb[0] + rgb[1] * 256 + rgb[2] * 65536));
}

// Stores the edited colour in the layer, by component number, then refreshes the boxes, the
// layer's material and the scene. Without a selected layer nothing is stored.
void TOglLightsDialog::ApplyLayerColour() {
  TVexaBase* core = vexa;
  if (!selectedLayer) return;
  tag_LAYERDATA* ld = &selectedLayer->origLD;
  // A local copy, because SetRGBScroll below overwrites rgbFraction with what the layer holds.
  float rgb[3] = {core->Render().rgbFraction[0], core->Render().rgbFraction[1], core->Render().rgbFraction[2]};
  switch (layerComponent) {
    case 0: core->Materials().Set_Layer_Attribute_ambientRGB(ld, rgb); break;
    case 1: core->Materials().Set_Layer_Attribute_colorRGB(ld, rgb); break;
    case 2: core->Materials().Set_Layer_Attribute_diffuseRGB(ld, rgb); break;
    case 3: core->Materials().Set_Layer_Attribute_specularRGB(ld, rgb); break;
    case 4: core->Materials().Set_Layer_Attribute_emissiveRGB(ld, rgb); break;
    default: core->Materials().Set_Layer_Attribute_transparencyRGB(ld, rgb); break;
  }
  // Runs after the setter, so the boxes show the colour as the layer now has it. Called earlier,
  // it would load the old colour over the edit.
  SetRGBScroll();
  core->Render().MainForm_OGL_SetMaterial(selectedLayer);
  RenderScene();
}

// Writes rgbFraction to the target that the selection names; it is the counterpart of SetRGBScroll
// and must choose the same field for the same selection. It stores the three channels together, so
// they must all be current when it is called.
void TOglLightsDialog::RGBChange() {
  TVexaBase* core = vexa;
  if (currentPage == kLayersPage) return ApplyLayerColour();
  if (currentPage == kOtherPage) {
    const int e = kOtherRows[otherIndex].entry;
    for (int c = 0; c < 3; ++c) core->colorMap[e][c] = uint8_t(my_change_float_to_256_int(core->Render().rgbFraction[c]));
    return RenderScene();
  }
  auto& lights = core->lights;
  if (selectedLight == 0) {
    for (int c = 0; c < 3; ++c) lights.globalAmbient[c] = core->Render().rgbFraction[c];
    return RenderScene();
  }
  auto& l = lights.light[selectedLight - 1];
  // The same choice as in SetRGBScroll. If the two differed, an edit would overwrite a component
  // other than the one on show.
  float* to = lightComponent == 0 ? l.ambient : lightComponent == 1 ? l.diffuse : l.specular;
  for (int c = 0; c < 3; ++c) to[c] = core->Render().rgbFraction[c];
  // A light that is off shows its new colour when it is switched on.
  if (l.enabled) RenderScene();
}

// Takes a channel whose whole value was changed in rgbValue, brings the fraction and both boxes in
// line, and applies the colour.
void TOglLightsDialog::ChannelChange(int c) {
  TVexaBase* core = vexa;
  if (core->Render().rgbUpdating) return;
  core->Render().rgbFraction[c] = my_change_256_int_to_float(core->Ui().rgbValue[c]);
  Find<TEdit>(Named(kLightsChannels[c], "Edit2").c_str())->SetText(LightsFraction(core->Render().rgbFraction[c]).c_str());
  Find<TEdit>(Named(kLightsChannels[c], "Edit1").c_str())->SetText(std::to_string(core->Ui().rgbValue[c]).c_str());
  // With rgbHold set, the channel is updated but not applied. A later change without the hold
  // applies the three channels at once, since RGBChange reads them all; this saves a redraw per
  // channel.
  if (!core->Ui().rgbHold) {
    RGBChange();
    DoRgbColorBox();
  }
}

// Takes a typed channel. The typed scale is kept as entered and the other one is derived: 51 typed
// as a whole number gives 51 / 255 = 0.2, while a typed fraction is stored as it is and only its
// whole number is converted.
void TOglLightsDialog::ChannelTaken(int c, bool isFraction, double value) {
  TVexaBase* core = vexa;
  if (isFraction) {
    core->Render().rgbFraction[c] = float(value);
    core->Ui().rgbValue[c] = my_change_float_to_256_int(core->Render().rgbFraction[c]);
  } else {
    core->Ui().rgbValue[c] = int(value);
    core->Render().rgbFraction[c] = float(value) / 255.0f;
  }
  // Guards the two box updates against ChannelChange. It is cleared before RGBChange, which on the
  // Layers page runs SetRGBScroll and sets and clears the same flag itself.
  core->Render().rgbUpdating = 1;
  Find<TEdit>(Named(kLightsChannels[c], "Edit2").c_str())->SetText(LightsFraction(core->Render().rgbFraction[c]).c_str());
  Find<TEdit>(Named(kLightsChannels[c], "Edit1").c_str())->SetText(std::to_string(core->Ui().rgbValue[c]).c_str());
  core->Render().rgbUpdating = 0;
  RGBChange();
  DoRgbColorBox();
}

// The common way to a redraw for this window's edits.
void TOglLightsDialog::RenderScene() {
  TVexaBase* core = vexa;
  tag_OBJECT_DATA* m = core->currentModel;
  // Marked before the tests below, so a light changed while nothing can be drawn is still flagged
  // for a later drawing.
  if (currentPage == kLightsPage) core->lightsDirty = 1;
  // Nothing is drawn without a model, without a first data chunk, while the OpenGL view is not
  // shown, or while demActive is 2. The edit itself has been stored by then.
  if (!m || !m->firstDXF || !m->openGLViewShown || m->demActive == 2) return;
  core->Render().MainForm_OGL_RenderScene();
}

// ---- light position ------------------------------------------------------------------------

void TOglLightsDialog::SetPositionScroll() {
  // Loads the selected light's position. The global ambient light has none, and the selectedLight
  // - 1 index below relies on this test.
  if (currentPage != kLightsPage || selectedLight == 0) return;
  TVexaBase* core = vexa;
  // Brings the group back after AdjustAmbient has hidden it.
  Find<TGroupBox>("PositionGroup")->SetVisible(true);
  const char* edits[3] = {"PositionXEdit", "PositionYEdit", "PositionZEdit"};
  positionBusy = 1;
  for (int a = 0; a < 3; ++a) {
    lightPosition[a] = core->lights.light[selectedLight - 1].position[a];
    // The scroll value counts hundredths: a position of -0.256 becomes -25. The box still shows
    // the light's own value, so loading a light loses nothing.
    core->Ui().lightPosition[a] = int(lightPosition[a] * 100.0);  // truncated toward zero
    Find<TEdit>(edits[a])->SetText(LightsFraction(lightPosition[a]).c_str());
  }
  positionBusy = 0;
}

// Takes a typed position, already limited to -1 to 1 by the box. The light gets the value as
// typed; only the scroll value is cut to hundredths, so 0.756 leaves 75 there.
void TOglLightsDialog::PositionTaken(int a, double v) {
  const char* edits[3] = {"PositionXEdit", "PositionYEdit", "PositionZEdit"};
  positionBusy = 1;
  vexa->Ui().lightPosition[a] = int(v * 100.0);
  lightPosition[a] = float(v);
  Find<TEdit>(edits[a])->SetText(LightsFraction(v).c_str());
  positionBusy = 0;
  PositionChange();
}

// Takes an axis changed by its scroll button. The value comes from whole hundredths, so 25 gives
// 0.25, and finer digits typed earlier are lost for that axis.
void TOglLightsDialog::PositionAxisChange(int a) {
  if (positionBusy) return;
  TVexaBase* core = vexa;
  const char* edits[3] = {"PositionXEdit", "PositionYEdit", "PositionZEdit"};
  lightPosition[a] = float(core->Ui().lightPosition[a] / 100.0);
  Find<TEdit>(edits[a])->SetText(LightsFraction(lightPosition[a]).c_str());
  PositionChange();
}

// Stores the three axes together in the selected light. It relies on SetPositionScroll having
// loaded that light first, because the two axes not being edited are written as well.
void TOglLightsDialog::PositionChange() {
  if (currentPage != kLightsPage || selectedLight == 0) return;
  auto& l = vexa->lights.light[selectedLight - 1];
  for (int a = 0; a < 3; ++a) l.position[a] = lightPosition[a];
  // The position of a light that is off is stored without a redraw.
  if (l.enabled) RenderScene();
}

// ---- layers page ------------------------------------------------------------------------------

void TOglLightsDialog::SetLayersComboBox() {
  // Refills the layer list from the current model and chooses a layer to start with. It sets
  // selectedLayer and layerIndex only; the caller refreshes the material boxes.
  TVexaBase* core = vexa;
  selectedLayer = nullptr;
  auto* combo = Find<TComboBox>("LayersCombo");
  TStrings* items = combo->Items();
  items->BeginUpdate();
  items->Clear();
  tag_OBJECT_DATA* m = core->currentModel;
  // Asks for a start layer among the used ones, to match the filter in the loop. Without a model
  // the selection stays null and the list empty.
  if (m) selectedLayer = Page_Start_Layer(*core, nullptr, Page_Takes_Used);
  layerIndex = -1;
  for (tag_DXF_LAYER* l = m ? m->firstLayer : nullptr; l; l = l->next) {
    if (!l->used) continue;  // the layers the layer tree lists
    // The count before the addition is the row this layer is about to get. With a used, an unused
    // and a used layer, the third one gets row 1. If the start layer is not listed, layerIndex
    // stays -1 and no row is selected.
    if (l == selectedLayer) layerIndex = items->Count();
    items->Add(l->name);
  }
  items->EndUpdate();
  combo->SetItemIndex(layerIndex);
}

// Makes the layer on the chosen row the selected one and reloads the page for it.
void TOglLightsDialog::LayersComboChange() {
  TVexaBase* core = vexa;
  // Cleared first, so an invalid row or a name that is no longer in the model leaves no layer
  // selected, and the handlers that test for one do nothing.
  selectedLayer = nullptr;
  auto* combo = Find<TComboBox>("LayersCombo");
  const int i = combo->ItemIndex();
  if (i < 0 || i >= combo->Items()->Count()) return;
  layerIndex = i;
  const String name = combo->Items()->Strings(i);
  // Rows hold names, not layer pointers, so the layer is looked up again. Case is ignored, and the
  // search stops at the first match in list order.
  for (tag_DXF_LAYER* l = core->currentModel ? core->currentModel->firstLayer : nullptr; l && !selectedLayer;
       l = l->next)
    if (my_stricmp(l->name, name.c_str()) == 0) selectedLayer = l;
  if (!selectedLayer) return Find<TPanel>("uvPanel")->SetVisible(false);
  // selectedLayer is set by now, and the calls below read it. The colour, texture names, switches,
  // shininess and normals belong to the layer, so they are all reloaded.
  SetRGBScroll();
  SetTextureNames();
  Set_All_Radio_Buttons();
  SetShininessScroll();
  ColorVertexNormalsLabels();
}

// Opens the Layers page with a fresh list, for use after the model's layers have changed.
// currentPage is set here directly because the colour reload goes by it.
void TOglLightsDialog::ResetLayersComboBox() {
  currentPage = kLayersPage;
  Find<TPageControl>("PageControl1")->SetActivePageIndex(kLayersPage);
  SetLayersComboBox();
  LayersComboChange();
}

// Drops the selected layer together with the list, so no edit can reach a layer pointer that
// belongs to the former model.
void TOglLightsDialog::ClearLayersComboBox() {
  selectedLayer = nullptr;
  Find<TComboBox>("LayersCombo")->Items()->Clear();
  Find<TComboBox>("LayersCombo")->SetItemIndex(-1);
}

// Opens the Layers page on the model's picked layer. The row is searched by name without regard to
// case; if the picked layer is not listed, the page opens with the former layer still selected.
void TOglLightsDialog::ReplaceLayer() {
  tag_OBJECT_DATA* m = vexa->currentModel;
  if (!m || !m->pickLayer) return;
  currentPage = kLayersPage;
  Find<TPageControl>("PageControl1")->SetActivePageIndex(kLayersPage);
  auto* combo = Find<TComboBox>("LayersCombo");
  for (int i = 0; i < combo->Items()->Count(); ++i)
    if (my_stricmp(combo->Items()->Strings(i).c_str(), m->pickLayer->name) == 0) {
      combo->SetItemIndex(i);
      // Called directly so that the layer and its boxes follow the row just set.
      LayersComboChange();
      return;
    }
}

// Reloads the layer's values after a change made elsewhere. On another page nothing is needed,
// since the tab handler does the same reload when the Layers page is opened.
void TOglLightsDialog::ResetMaterialsPage() {
  if (currentPage != kLayersPage) return;
  SetRGBScroll();
  SetShininessScroll();
  ColorVertexNormalsLabels();
  SetTextureNames();
}

// Loads the selected layer's shininess into its boxes and scroll value, or empties the boxes when
// there is no layer.
void TOglLightsDialog::SetShininessScroll() {
  TVexaBase* core = vexa;
  if (!selectedLayer) {
    Find<TEdit>("ShininessEdit1")->SetText("");
    Find<TEdit>("ShininessEdit2")->SetText("");
    return;
  }
  layerShininess = selectedLayer->origLD.shininess;
  // ShininessButtonChange returns while this is set, so the updates here do not store the value
  // back.
  shininessBusy = 1;
  core->Ui().lightShininess = my_change_float_to_256_int(layerShininess);
  Find<TEdit>("ShininessEdit2")->SetText(LightsFraction(layerShininess).c_str());
  Find<TEdit>("ShininessEdit1")->SetText(std::to_string(core->Ui().lightShininess).c_str());
  shininessBusy = 0;
}

// Takes a typed number for either the fraction or the shininess. The references below pick the
// scroll value, the stored value and the busy flag of the one meant, and the rest is common to
// both.
void TOglLightsDialog::NumberTaken(bool isFraction, bool whole, double typed) {
  TVexaBase* core = vexa;
  const char* edit1 = isFraction ? "FractionEdit1" : "ShininessEdit1";
  const char* edit2 = isFraction ? "FractionEdit2" : "ShininessEdit2";
  int& scroll = isFraction ? core->Ui().lightFraction : core->Ui().lightShininess;
  float& value = isFraction ? fraction : layerShininess;
  int& busy = isFraction ? fractionBusy : shininessBusy;
  busy = 1;
  if (whole) {
    scroll = int(typed);
    // The whole scale runs to 255, so 51 becomes 51 / 255 = 0.2.
    value = float(typed) / 255.0f;
  } else {
    // Only the scroll value is limited, because its scale ends where the fraction reaches 1. A
    // typed shininess of 1.5 is stored as 1.5, while the scroll value is the one for 1.
    scroll = my_change_float_to_256_int(float(std::min(typed, 1.0)));
    value = float(typed);
  }
  Find<TEdit>(edit2)->SetText(LightsFraction(value).c_str());
  Find<TEdit>(edit1)->SetText(std::to_string(scroll).c_str());
  // Cleared before the change is applied: FractionChange runs SetRGBScroll, which uses the same
  // flag for its own update.
  busy = 0;
  if (isFraction)
    FractionChange();
  else
    ShininessChange();
}

// Takes a shininess changed by the scroll button. The stored value becomes the scroll count
// divided by 255, so 204 gives 0.8.
void TOglLightsDialog::ShininessButtonChange() {
  if (shininessBusy) return;
  TVexaBase* core = vexa;
  layerShininess = float(core->Ui().lightShininess) / 255.0f;
  Find<TEdit>("ShininessEdit2")->SetText(LightsFraction(layerShininess).c_str());
  Find<TEdit>("ShininessEdit1")->SetText(std::to_string(core->Ui().lightShininess).c_str());
  ShininessChange();
}

// The same for the fraction: the scroll count divided by 255 becomes the factor, which
// FractionChange stores for the chosen component.
void TOglLightsDialog::FractionButtonChange() {
  if (fractionBusy) return;
  TVexaBase* core = vexa;
  fraction = float(core->Ui().lightFraction) / 255.0f;
  Find<TEdit>("FractionEdit2")->SetText(LightsFraction(fraction).c_str());
  Find<TEdit>("FractionEdit1")->SetText(std::to_string(core->Ui().lightFraction).c_str());
  FractionChange();
}

// Stores the shininess in the layer, then updates the material before the redraw that uses it.
void TOglLightsDialog::ShininessChange() {
  if (!selectedLayer) return;
  selectedLayer->origLD.shininess = layerShininess;
  vexa->Render().MainForm_OGL_SetMaterial(selectedLayer);
  RenderScene();
}

// Stores the factor of the chosen component. The base colour (1) and the emissive colour (4) have
// no factor and return early.
void TOglLightsDialog::FractionChange() {
  if (!selectedLayer) return;
  TVexaBase* core = vexa;
  tag_LAYERDATA* ld = &selectedLayer->origLD;
  switch (layerComponent) {
    case 0: core->Materials().Set_Layer_Attribute_ambient1(ld, fraction); break;
    case 2: core->Materials().Set_Layer_Attribute_diffuse1(ld, fraction); break;
    case 3: core->Materials().Set_Layer_Attribute_specular1(ld, fraction); break;
    case 5: core->Materials().Set_Layer_Attribute_transparency1(ld, fraction); break;
    default: return;
  }
  // Rereads the layer after the setter, so the RGB boxes and the panel show the colour that goes
  // with the new factor.
  SetRGBScroll();
  core->Render().MainForm_OGL_SetMaterial(selectedLayer);
  RenderScene();
}

// Shows whether the selected layer has vertex normals and sets the RwxLight list to match the
// layer.
void TOglLightsDialog::ColorVertexNormalsLabels() {
  // One chunk that has both faces and normals is enough. A chunk without faces does not count,
  // even if it is marked as having normals.
  bool normals = false;
  if (selectedLayer)
    For_Layer_Chunks(vexa->currentModel, selectedLayer,
                     [&](tag_DXF_DATA* c) { normals = normals || (c->faceCount > 0 && c->hasNormals); });
  auto* label = Find<TLabel>("VNormalLabel");
  label->SetCaption(normals ? "Vertex Normals" : "None");
  // 255 is pure red, as red is the lowest byte; 0 is black.
  label->Font()->SetColor(normals ? TColor(255) : TColor(0));
  // The smooth flag is shown as Vertex (1) or Facet (0).
  if (selectedLayer) Find<TComboBox>("RwxLight")->SetItemIndex(selectedLayer->origLD.smooth ? 1 : 0);
}

// Shows the names of the texture or the mask, as showMask says, and sets which texture buttons can
// be used. Without a layer the boxes keep their former text.
void TOglLightsDialog::SetTextureNames() {
  if (!selectedLayer) return;
  const tag_LAYERDATA& ld = selectedLayer->origLD;
  Find<TPanel>("uvPanel")->SetVisible(selectedLayer->hasTexels != 0);
  Find<TEdit>("TextureName")->SetText(showMask ? ld.maskName : ld.textureName);
  Find<TEdit>("TexturePath")->SetText(showMask ? ld.maskDir : ld.textureDir);
  Find<TEdit>("TextureExtension")->SetText(showMask ? ld.maskExt : ld.textureExt);
  // A picture whose folder is the in-memory one has its four file buttons disabled: browse, change
  // on several layers, erase and copy path.
  const bool inMemory = Is_InMemory_Texture_Folder(showMask ? ld.maskDir : ld.textureDir);
  for (const char* b : {"GetTexture", "GetTextureSame", "EraseTexture", "TextureGlobal"})
    Find<TSpeedButton>(b)->SetEnabled(!inMemory);
  // Changing a picture on several layers starts from the one this layer has, so the button is
  // hidden when the shown name is empty.
  Find<TSpeedButton>("GetTextureSame")->SetVisible((showMask ? ld.maskName : ld.textureName)[0] != 0);
  Find<TSpeedButton>("MaskColor")->SetDown(ld.maskColor != 0);
  Find<TSpeedButton>("CopySame")->SetVisible(ld.textureName[0] || ld.maskName[0]);
}

// Derives the Use Fraction settings from the RWX switch and enables the controls that go with it.
// RWX materials turn the four fractions on and lock their boxes; otherwise only transparency
// starts as a fraction and the boxes are free. Earlier choices in those boxes are replaced by each
// call.
void TOglLightsDialog::SetRwxEnabled() {
  TVexaBase* core = vexa;
  const bool rwx = core->set.render.useRwxMaterials != 0;
  core->set.render.useFractionAmbient = core->set.render.useFractionDiffuse = core->set.render.useFractionSpecular = rwx ? 1 : 0;
  core->set.render.useFractionTransparency = 1;
  {
    TKeepValues kept;
    // With settingUp at 1 the boxes' handlers return at once, so ticking them here does not store
    // settings or reload the colour four times.
    kept.Set(settingUp, 1);
    for (const char* name : {"UseAmbient", "UseDiffuse", "UseSpecular", "UseTransparency"}) {
      Find<TCheckBox>(name)->SetEnabled(!rwx);
      Find<TCheckBox>(name)->SetChecked(rwx || std::string(name) == "UseTransparency");
    }
  }
  for (const char* name : {"RwxLit", "RwxForeshorten", "RwxFilter"}) Find<TCheckBox>(name)->SetEnabled(rwx);
  Find<TComboBox>("RwxGeometry")->SetEnabled(rwx);
  Find<TComboBox>("RwxLight")->SetEnabled(rwx);
}

// ---- state of the controls ---------------------------------------------------------------------

void TOglLightsDialog::Set_All_Radio_Buttons() {
  // Sets the check boxes, radio buttons and lists from the stored state. It also undoes a click
  // made in help mode: the control flips by itself while its handler ignores the click, so the
  // control must be put back.
  TVexaBase* core = vexa;
  // The former value is kept and put back at the end, because Form_Setup calls this while
  // settingUp is already 1. Clearing it to 0 here would let handlers run before the setup is done.
  const int was = settingUp;
  settingUp = 1;
  // The two-sided box fires its handler, which only stores the same state.
  Find<TCheckBox>("TwoSided")->SetChecked(core->lights.twoSided != 0);
  for (int i = 1; i <= 8; ++i)
    Find<TCheckBox>(("UseLight" + std::to_string(i)).c_str())->SetChecked(core->lights.light[i - 1].enabled != 0);
  if (selectedLight == 0)
    Find<TRadioButton>("AdjustAmbient")->SetChecked(true);
  else
    Find<TRadioButton>(("AdjustLight" + std::to_string(selectedLight)).c_str())->SetChecked(true);
  const char* lightRadios[3] = {"AmbientLights", "DiffuseLights", "SpecularLights"};
  Find<TRadioButton>(lightRadios[lightComponent])->SetChecked(true);
  Find<TComboBox>("LayersCombo")->SetItemIndex(layerIndex);
  Find<TRadioButton>(showMask ? "SelectMask" : "SelectTexture")->SetChecked(true);
  // These controls show the layer's own data; without a layer they keep their last state, and
  // their handlers do nothing.
  if (selectedLayer) {
    Find<TCheckBox>("DoubleSided")->SetChecked(selectedLayer->origLD.twoSided != 0);
    const char* modes[3] = {"RwxLit", "RwxForeshorten", "RwxFilter"};
    // Bit k of textureModes belongs to box k, as in the click handler: a stored 4 ticks Filter
    // alone.
    for (int k = 0; k < 3; ++k) Find<TCheckBox>(modes[k])->SetChecked((selectedLayer->origLD.textureModes >> k) & 1);
    Find<TComboBox>("RwxGeometry")->SetItemIndex(selectedLayer->origLD.geometrySampling);
  }
  Find<TCheckBox>("DisplayAllTextures")->SetChecked(core->set.render.useTextures != 0);
  Find<TCheckBox>("DefaultTexture")->SetChecked(core->set.render.useDefaultTexture != 0);
  Find<TCheckBox>("ReplaceMode")->SetChecked(core->set.render.textureModeReplace != 0);
  Find<TCheckBox>("WhiteBase")->SetChecked(core->set.render.whiteWithTextures != 0);
  Find<TCheckBox>("UseRwxMaterials")->SetChecked(core->set.render.useRwxMaterials != 0);
  Find<TCheckBox>("UseAmbient")->SetChecked(core->set.render.useFractionAmbient != 0);
  Find<TCheckBox>("UseDiffuse")->SetChecked(core->set.render.useFractionDiffuse != 0);
  Find<TCheckBox>("UseSpecular")->SetChecked(core->set.render.useFractionSpecular != 0);
  Find<TCheckBox>("UseTransparency")->SetChecked(core->set.render.useFractionTransparency != 0);
  const char* layerRadios[6] = {"AmbientLayers", "ColorLayers", "DiffuseLayers", "SpecularLayers",
                                "EmissionLayers", "TransparencyLayers"};
  Find<TRadioButton>(layerRadios[layerComponent])->SetChecked(true);
  Find<TComboBox>("OtherCombo")->SetItemIndex(otherIndex);
  Find<TCheckBox>("GlobalApply")->SetChecked(core->set.layers.globalCopyOption != 0);
  settingUp = was;
}

// Brings the two toggle buttons back in step with the layer's mask colour flag and the help mode.
void TOglLightsDialog::UpdateButtonStates() {
  if (selectedLayer) Find<TSpeedButton>("MaskColor")->SetDown(selectedLayer->origLD.maskColor != 0);
  if (!vexa->helpMode) Find<TSpeedButton>("ContextHelp")->SetDown(false);
}

void TOglLightsDialog::AssignFont() {
  TVexaBase* core = vexa;
  // Only the font name is taken over, so the sizes that the layout relies on stay. Without a
  // dialog font the form keeps its own.
  if (core->dialogFont) Font()->SetName(core->dialogFont->name);
}

// The three frame buttons follow the setting for image buttons, and the remaining speed buttons
// follow the one for text buttons.
void TOglLightsDialog::SetButtonLook() {
  TVexaBase* core = vexa;
  for (const char* name : {"OK", "Help", "ContextHelp"}) Find<TSpeedButton>(name)->SetFlat(!core->set.look.imageButtonEdges);
  for (int i = 0; i < ComponentCount(); ++i) {
    // The cast gives null for a component that is not a speed button, and the test below then
    // skips it. Going through the components covers buttons added to the pages later.
    auto* b = dynamic_cast<TSpeedButton*>(Components(i));
    const std::string n = b ? b->Name().c_str() : "";
    if (b && n != "OK" && n != "Help" && n != "ContextHelp") b->SetFlat(!core->set.look.textButtonEdges);
  }
}

// Ends the window from the OK button or Escape. If a typed value is refused, the window stays open
// with the value still in its box. The flag is true for OK and false for Escape and is passed on
// to the box check.
void TOglLightsDialog::Leave(bool say) {
  // A value typed and not yet taken goes to its light or layer first.
  if (!Take_Changed_Boxes(this, say)) return;
  DoLeaveForm();
}

// Stores the position for the next show, hides the window and tells the main window through the
// request flag. The OnClose handler leaves the same traces, so the two must be kept alike.
void TOglLightsDialog::DoLeaveForm() {
  TVexaBase* core = vexa;
  core->set.win.oglLightsDlgLeft = Left();
  core->set.win.oglLightsDlgTop = Top();
  Hide();
  core->MainWindow().oglLightsDlgCloseRequest = 1;
}

// Opens a topic while help mode is on and does nothing otherwise. The controls are set again
// afterwards, because the click that asked for help may have changed one.
void TOglLightsDialog::DoContextSensitiveHelp(int topic) {
  if (!vexa->helpMode) return;
  vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
  Set_All_Radio_Buttons();
}

// Answers which help topic belongs to a control, and opens it on the release of the left button.
// For other messages it only returns the topic, and -1 means there is none.
int TOglLightsDialog::ContextSensitiveHelp(int message, HWND window) {
  // The handle passed in here is the address of a control object, so the cast gives access to its
  // name. A null handle gives -1.
  const TControl* control = static_cast<const TControl*>(window);
  const int topic = control ? LightsTopicOf(control->Name()) : -1;
  if (topic > 0 && !vexa->customiseMode && message == WM_LBUTTONUP) DoContextSensitiveHelp(topic);
  return topic;
}

// Creates the window for the form registry. Application is the owner and frees it at the end; the
// number passed in is not used.
IVexaForm* Make_OglLights_Form(int) { return new TOglLightsDialog(Application); }
