// The layer-attribute editor's controls: the layer list and statistics on the
// left, the format pages above the colour and single-value areas, textures
// and the crease angle below, the buttons along the bottom.
#include <string>

#include "materials/forms/prefs_dialog.h"
#include "materials/forms/prefs_tables.h"
#include "platform/vcl/formbuild.h"

using namespace layerattr;

namespace {
// One hint text for all the "@" buttons, those built in loops and those listed singly, so a change
// of wording here reaches each of them.
const char* const kAt = "Depress button to make this a batch attribute";
// The left column starts at 8 and is 240 wide, so it ends at 248; 256 leaves a gap of 8 before the
// attribute areas.
constexpr int kRight = 256;  // left edge of the attribute areas
// The colour panel (450), a gap of 8 and the single-value panel (452) also add up to 910. Changing
// the width means moving those panels as well as the tabs.
constexpr int kWide = 910;   // their width: the fifteen format tabs in one row
}  // namespace

// Creates the controls and sets their places, but attaches no handlers. A row gives kind, name,
// caption, hint, parent, then left, top, width and height; an empty parent puts the control on the
// form itself. Keep a parent's row ahead of the rows that name it. Some controls share a place:
// ClearAllBatchFlags (top 44) lies inside LayersList (8 to 298), and TdsBlurPanel has the same
// rectangle as TdsTransFalloffPanel, so if both of a pair are visible, one covers the other.
void TPrefsDialog::Build() {
  // Left column: layers, statistics and charts, page list.
  BuildControls(this, {
      {ckTreeView, "LayersList", "", "", "", 8, 8, 240, 290},
      {ckSpeedButton, "ClearAllBatchFlags", "Clear All Batch Flags", "Clear all batch attribute flags", "", 8, 44,
       160, 26},
      {ckPageControl, "StatsPageControl", "", "", "", 8, 306, 240, 206},
      {ckTabSheet, "Stats_Sheet", "Statistics", "", "StatsPageControl"},
      {ckTabSheet, "RGB_Sheet", "RGB", "", "StatsPageControl"},
      {ckTabSheet, "IR_Sheet", "IR", "", "StatsPageControl"},
      {ckLabel, "RgbListLabel", "RGB Values", "", "RGB_Sheet", 8, 4, 200, 17},
      {ckListBox, "RgbList", "", "", "RGB_Sheet", 8, 24, 220, 146},
      {ckLabel, "IrListLabel", "Indices of Refraction", "", "IR_Sheet", 8, 4, 200, 17},
      {ckListBox, "IrList", "", "", "IR_Sheet", 8, 24, 220, 146},
      {ckPanel, "PagePanel", "", "", "", 8, 520, 240, 60},
      {ckSpeedButton, "EditPageList", "Edit Page Tabs List", "", "PagePanel", 8, 4, 150, 26},
      {ckCheckBox, "UsePageList", "Use List", "", "PagePanel", 8, 36, 100, 17},
      {ckSpeedButton, "LoadAttributes", "Load Attr", "Load attributes from file", "", 8, 588, 90, 26},
      {ckSpeedButton, "DeleteForever", "Delete", "Delete layer", "", 106, 588, 70, 26},
      {ckPanel, "uvPanel", "UV", "", "", 8, 624, 40, 24},
      {ckSpeedButton, "uvErase", "", "Erase UV texture coordinates for selected layer", "", 52, 624, 44, 24},
      {ckPanel, "vmPanel", "VM", "", "", 104, 624, 40, 24},
  });
  // Each pair is a control name and the caption shown beside it, and the two can differ: the box
  // named Faces is captioned "Triangles 1", and QTriangles is "Triangles 2". Code looks the boxes
  // up by the first string, so captions can change freely but names can't.
  const char* stats[6][2] = {{"Points", "Vertices"}, {"Edges", "Edges"},  {"Faces", "Triangles 1"},
                             {"Polygons", "Polygons"}, {"Quads", "Quads"}, {"QTriangles", "Triangles 2"}};
  // Rows are 26 apart: the first box is at 8 and the last at 8 + 26 * 5 = 138. Labels sit 2 lower
  // than their box so that the texts line up.
  for (int i = 0; i < 6; ++i) {
    const std::string label = std::string(stats[i][0]) + "Label";
    BuildControls(this, {{ckLabel, label.c_str(), stats[i][1], "", "Stats_Sheet", 8, 10 + 26 * i, 80, 17},
                         {ckEdit, stats[i][0], "", "", "Stats_Sheet", 96, 8 + 26 * i, 130, 21}});
    // The counts are for reading only. Find needs the box to exist already, so this has to follow
    // the BuildControls call that makes it.
    Find<TEdit>(stats[i][0])->SetReadOnly(true);
  }

  // Format pages.
  BuildControls(this, {{ckPageControl, "MainPageControl", "", "", "", kRight, 8, kWide, 150}});
  // Tabs are created in table order, which makes the index from Sheet_Of_Code the tab's position
  // as well: Maya has page code 12 but is tab 6. Sorting the tabs differently means reordering
  // kSheets, not this loop.
  for (const TSheetRow& s : kSheets) BuildControls(this, {{ckTabSheet, s.name, s.caption, "", "MainPageControl"}});
  // Comes after the loop above because the rows built there name these tab sheets, such as
  // "ImagineSheet", as their parents.
  BuildFormatSheets();

  // Colours: the channel being edited above, one row per channel below.
  BuildControls(this, {
      {ckPanel, "RgbPanel", "", "", "", kRight, 166, 450, 216},
      {ckGroupBox, "RgbGroup", "Diffuse", "", "RgbPanel", 4, 4, 442, 102},
      {ckPanel, "RgbSubPanel", "", "", "RgbPanel", 4, 110, 442, 102},
      {ckPanel, "RgbColorPanel", "", "", "RgbGroup", 216, 20, 60, 72},
      {ckSpeedButton, "RGBScroll", "<RGB>", "Scroll Button: Adjust all components", "RgbGroup", 284, 18, 52, 24},
      {ckSpeedButton, "ColorPicker", "", "Use Windows Color dialog box to select color", "RgbGroup", 284, 46, 28,
       24},
      {ckSpeedButton, "RgbGlobal", "", "Copy selected attribute to all layers", "RgbGroup", 316, 46, 28, 24},
  });
  // Per component: the stem for the control names, the label's caption and the scroll button's
  // caption. The stem "Red" gives RedLabel, RedEdit1, RedEdit2 and a button named plain Red.
  const char* comps[3][3] = {{"Red", "Red", "<R>"}, {"Green", "Green", "<G>"}, {"Blue", "Blue", "<B>"}};
  for (int c = 0; c < 3; ++c) {
    const std::string n = comps[c][0], top = "";
    // The three rows start at 20, 45 and 70; the last box ends at 91, inside the group's height of
    // 102.
    const int y = 20 + 25 * c;
    // The names made with c_str() here belong to temporary strings that live until the end of this
    // statement. That is long enough for the call, but gathering such rows in a table first and
    // building them later would leave dangling pointers.
    BuildControls(this, {{ckLabel, (n + "Label").c_str(), comps[c][1], "", "RgbGroup", 8, y + 2, 40, 17},
                         {ckEdit, (n + "Edit1").c_str(), "", "", "RgbGroup", 52, y, 48, 21},
                         {ckEdit, (n + "Edit2").c_str(), "", "", "RgbGroup", 104, y, 64, 21},
                         {ckSpeedButton, n.c_str(), comps[c][2], "Scroll Button: Adjust component", "RgbGroup", 172,
                          y - 1, 38, 23}});
  }
  // Each channel keeps its place; a page shows only its own channels.
  for (int k = 0; k < 7; ++k) {
    // Control names come from the channel's table row, so layout and handlers agree as long as
    // both go through kChannels. The index k is also the channel number of the enum beside that
    // table.
    const TChannelRow& ch = kChannels[k];
    // Two columns filled downwards, four rows each. Diffuse (k = 2) lands at x 0, y 52, and
    // Transparency (k = 6) at x 220, y 52. An eighth channel would still fit; a ninth would start
    // a third column at 440, past the usable width of the 442 wide panel.
    const int x = 220 * (k / 4), y = 4 + 24 * (k % 4);
    // The seven radio buttons share RgbSubPanel as their parent, and radio buttons with one parent
    // exclude each other, so one channel is chosen at a time. Giving some of them another parent
    // would split the choice in two.
    BuildControls(this, {{ckSpeedButton, ch.batch, "@", kAt, "RgbSubPanel", x + 8, y, 20, 20},
                         {ckPanel, ch.swatch, "", "", "RgbSubPanel", x + 32, y, 20, 20},
                         {ckRadioButton, ch.radio, ch.caption, "", "RgbSubPanel", x + 56, y + 2, 156, 17}});
  }
  // These panels continue the column under the colours with gaps of 6: RgbPanel ends at 382,
  // DxfPanel runs from 388 to 422, and the next row starts at 428. The Double Sided and Smoothing
  // panels, 220 wide each with 10 between them, fill the same 450 as the panels above.
  BuildControls(this, {
      {ckPanel, "DxfPanel", "", "", "", kRight, 388, 450, 34},
      {ckLabel, "DxfLabel", "DXF", "", "DxfPanel", 8, 9, 30, 17},
      {ckEdit, "DxfEdit", "", "", "DxfPanel", 40, 6, 44, 21},
      {ckPanel, "DxfColorPanel", "", "", "DxfPanel", 88, 6, 30, 21},
      {ckSpeedButton, "DxfScroll", "<|>", "Scroll Button: Select DXF Color Number", "DxfPanel", 122, 5, 36, 23},
      {ckSpeedButton, "UseDXFColor", "Use DXF Color", "", "DxfPanel", 162, 4, 120, 25},
      {ckSpeedButton, "DxfBatch", "@", kAt, "DxfPanel", 290, 6, 20, 20},
      {ckPanel, "DoubleSidedPanel", "", "", "", kRight, 428, 220, 32},
      {ckCheckBox, "DoubleSided", "Double Sided", "", "DoubleSidedPanel", 8, 8, 110, 17},
      {ckSpeedButton, "DoubleSidedGlobal", "", "Copy 'Double Sided' attribute to all layers", "DoubleSidedPanel",
       124, 4, 28, 24},
      {ckSpeedButton, "DoubleSidedBatch", "@", kAt, "DoubleSidedPanel", 158, 6, 20, 20},
      {ckPanel, "PhongPanel", "", "", "", kRight + 230, 428, 220, 32},
      {ckCheckBox, "Phong", "Smoothing", "", "PhongPanel", 8, 8, 110, 17},
      {ckSpeedButton, "PhongGlobal", "", "Copy 'Phong' attribute to all layers", "PhongPanel", 124, 4, 28, 24},
      {ckSpeedButton, "PhongBatch", "@", kAt, "PhongPanel", 158, 6, 20, 20},
  });

  // Single values: the rows on the left, the selected one edited on the right.
  BuildControls(this, {
      {ckPanel, "OneScrollPanel", "", "", "", kRight + 458, 166, 452, 300},
      {ckPanel, "OneSubPanel", "", "", "OneScrollPanel", 4, 4, 444, 172},
      {ckGroupBox, "OneScrollGroup", "Shininess", "", "OneScrollPanel", 4, 180, 444, 116},
      {ckEdit, "OneEdit1", "", "", "OneScrollGroup", 8, 22, 44, 21},
      {ckEdit, "OneEdit2", "", "", "OneScrollGroup", 56, 22, 62, 21},
      {ckSpeedButton, "OneScroll", "<|>", "Scroll Button: Adjust single component", "OneScrollGroup", 122, 21, 38,
       23},
      {ckSpeedButton, "OneGlobal", "", "Copy selected attribute to all layers", "OneScrollGroup", 166, 20, 32, 24},
      {ckPanel, "TdsBlurPanel", "", "", "OneScrollGroup", 8, 52, 154, 52},
      {ckRadioButton, "TdsBlurOff", "Off", "", "TdsBlurPanel", 8, 6, 60, 17},
      {ckRadioButton, "TdsBlurOn", "On", "", "TdsBlurPanel", 8, 28, 60, 17},
      {ckPanel, "TdsTransFalloffPanel", "", "", "OneScrollGroup", 8, 52, 154, 52},
      {ckPanel, "TdsFalloffOnPanel", "", "", "TdsTransFalloffPanel", 2, 2, 66, 48},
      {ckRadioButton, "TdsTransFalloffOff", "Off", "", "TdsFalloffOnPanel", 4, 4, 58, 17},
      {ckRadioButton, "TdsTransFalloffOn", "On", "", "TdsFalloffOnPanel", 4, 26, 58, 17},
      {ckPanel, "TdsFalloffInPanel", "", "", "TdsTransFalloffPanel", 70, 2, 82, 48},
      {ckRadioButton, "TdsTransFalloffInside", "Inside", "", "TdsFalloffInPanel", 4, 4, 74, 17},
      {ckRadioButton, "TdsTransFalloffOutside", "Outside", "", "TdsFalloffInPanel", 4, 26, 74, 17},
  });
  // Two columns of six rows, 28 apart. Blur (i = 9) goes to column 1, row 3: x = 220, y = 4 + 84 =
  // 88. As with the channels, the shared parent makes the twelve radio buttons one choice; the
  // On/Off and Inside/Outside pairs above have a panel each so that they stay independent of one
  // another.
  for (int i = 0; i < 12; ++i) {
    // The radio button's name is the stem for its row: Ambient1 also gives Ambient1Batch and
    // Ambient1Edit. Renaming a row in kOnes therefore renames three controls.
    const std::string n = kOnes[i].radio;
    const int x = 220 * (i / 6), y = 4 + 28 * (i % 6);
    BuildControls(this, {{ckSpeedButton, (n + "Batch").c_str(), "@", kAt, "OneSubPanel", x + 8, y, 20, 20},
                         {ckEdit, (n + "Edit").c_str(), "", "", "OneSubPanel", x + 32, y, 60, 21},
                         {ckRadioButton, n.c_str(), kOnes[i].caption, "", "OneSubPanel", x + 96, y + 2, 120, 17}});
  }
  // Sits below the single-value panel, which ends at 466, with the same left edge and width. It
  // ends at 506, just above the texture and crease-angle row at 512.
  BuildControls(this, {
      {ckPanel, "IrPanel", "", "", "", kRight + 458, 472, 452, 34},
      {ckLabel, "IrLabel", "Index of Refraction", "", "IrPanel", 8, 9, 130, 17},
      {ckEdit, "IrEdit", "", "", "IrPanel", 142, 6, 60, 21},
      {ckSpeedButton, "IrBatch", "@", kAt, "IrPanel", 208, 6, 20, 20},
  });

  // Texture and mask pictures; the crease angle beside them.
  BuildControls(this, {
      {ckPageControl, "TexturePageControl", "", "", "", kRight, 512, 520, 118},
      {ckTabSheet, "TextureSheet", "Texture", "", "TexturePageControl"},
      {ckTabSheet, "MaskSheet", "Mask", "", "TexturePageControl"},
  });
  // Both sheets get the same controls, with the kind as part of each name: Texture gives
  // TexturePath, GetTexture, GetTextureSame, EraseTexture and TextureGlobal, and Mask gives the
  // matching set. A control added here appears on both sheets and needs handling for both.
  for (const char* kind : {"Texture", "Mask"}) {
    const std::string k = kind, sheet = k + "Sheet";
    BuildControls(this, {
        {ckLabel, (k + "PathLabel").c_str(), "Path", "", sheet.c_str(), 8, 10, 40, 17},
        {ckEdit, (k + "Path").c_str(), "", "", sheet.c_str(), 52, 8, 300, 21},
        {ckLabel, (k + "NameLabel").c_str(), "Name", "", sheet.c_str(), 8, 38, 40, 17},
        {ckEdit, (k + "Name").c_str(), "", "", sheet.c_str(), 52, 36, 220, 21},
        {ckEdit, (k + "Extension").c_str(), "", "", sheet.c_str(), 276, 36, 76, 21},
        {ckSpeedButton, ("Get" + k).c_str(), "Browse", ("Browse for " + k).c_str(), sheet.c_str(), 360, 6, 70, 24},
        {ckSpeedButton, ("Get" + k + "Same").c_str(), "Browse Same", "", sheet.c_str(), 360, 34, 100, 24},
        {ckSpeedButton, ("Erase" + k).c_str(), "Erase", ("Erase " + std::string(k == "Texture" ? "texture" : "mask") +
                                                          " name").c_str(), sheet.c_str(), 434, 6, 70, 24},
        {ckSpeedButton, (k + "Global").c_str(), "",
         ("Copy '" + k + " Path Only' attribute to all layers").c_str(), sheet.c_str(), 466, 34, 28, 24},
    });
  }
  // Built outside the loop because the Texture sheet has no such button. It goes under "Browse
  // Same", which ends at 58.
  BuildControls(this, {{ckSpeedButton, "MaskColor", "Mask Color", "", "MaskSheet", 360, 62, 100, 24}});
  Find<TEdit>("TextureName")->SetMaxLength(79);
  // The group starts 10 to the right of the 520 wide texture pages and has their top and height,
  // so the two move together when the row is shifted.
  BuildControls(this, {
      {ckGroupBox, "CreaseAngleGroup", "Crease Angle", "", "", kRight + 530, 512, 258, 118},
      {ckLabel, "CreaseDegreesLabel", "Degrees", "", "CreaseAngleGroup", 8, 26, 60, 17},
      {ckEdit, "CreaseAngleDegrees", "", "", "CreaseAngleGroup", 72, 24, 80, 21},
      {ckLabel, "CreaseRadiansLabel", "Radians", "", "CreaseAngleGroup", 8, 56, 60, 17},
      {ckEdit, "CreaseAngleRadians", "", "", "CreaseAngleGroup", 72, 54, 80, 21},
      {ckSpeedButton, "CreaseAngleGlobal", "", "Copy 'Crease Angle' attribute to all layers", "CreaseAngleGroup",
       160, 22, 28, 24},
      {ckSpeedButton, "CreaseAngleBatch", "@", kAt, "CreaseAngleGroup", 194, 24, 20, 20},
  });

  // The buttons along the bottom.
  const int y = 640;
  // All tops derive from y, 10 below the texture row's end at 630. The check box is 6 lower than
  // the buttons because it is only 17 high against their 28, which centres it on them.
  BuildControls(this, {
      {ckSpeedButton, "OK", "", "Accept all changes and close this dialog box", "", kRight, y, 60, 28},
      {ckSpeedButton, "Help", "", "Help on layer attributes", "", kRight + 64, y, 44, 28},
      {ckSpeedButton, "Cancel", "", "Ignore changes and close this dialog box", "", kRight + 112, y, 56, 28},
      {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "", kRight + 172, y, 30, 28},
      {ckSpeedButton, "Reset", "Reset", "", "", kRight + 210, y, 64, 28},
      {ckSpeedButton, "Merge", "Merge", "", "", kRight + 278, y, 64, 28},
      {ckSpeedButton, "ColorDivide", "Color Divide", "", "", kRight + 346, y, 100, 28},
      {ckCheckBox, "GlobalApply", "Global Apply",
       "If set, global copy layer attribute to all layers otherwise only copy to selected layers", "", kRight + 454,
       y + 6, 110, 17},
      {ckSpeedButton, "Batch1", "Batch 1", "Apply batch attributes to the currently selected layer", "", kRight + 568,
       y, 70, 28},
      {ckSpeedButton, "BatchAll", "Batch All", "Apply batch attributes to all layers", "", kRight + 642, y, 76, 28},
      {ckSpeedButton, "CopySame", "Copy Attr", "Copy attributes to layers using same texture", "", kRight + 722, y,
       68, 28},
  });
  // 256 + 910 + 8 = 1174: the attribute areas plus a margin equal to the one on the left.
  SetClientWidth(kRight + kWide + 8);
  // 640 + 28 + 8 = 676. Using y here keeps the form's height in step when the button row moves.
  SetClientHeight(y + 28 + 8);
  // The picture names show what Browse chose; typed over they would change nothing.
  for (const char* box : {"TexturePath", "TextureName", "TextureExtension", "MaskPath", "MaskName", "MaskExtension"})
    Find<TEdit>(box)->SetReadOnly(true);
}

// Fills the tab sheets with the controls that belong to one format. Build calls it once, after the
// sheets exist; the colour and single-value areas are shared by the pages and are not built here.
void TPrefsDialog::BuildFormatSheets() {
  // Sheet and position come from the table, so a new 0/1 flag needs a row in kFlags and no code
  // here.
  for (const TFlagRow& f : kFlags) {
    BuildControls(this, {{ckCheckBox, f.name, f.caption, "", f.sheet, f.left, f.top, 170, 17}});
    // Tests for 0 or more because 0 is a valid batch flag and -1 means none. The button sits 4
    // past the 170 wide check box: IobQuickdraw at 8, 8 gets IobQuickdrawBatch at 182, 6.
    if (f.batchFlag >= 0)
      BuildControls(this, {{ckSpeedButton, (std::string(f.name) + "Batch").c_str(), "@", kAt, f.sheet,
                            f.left + 174, f.top - 2, 20, 20}});
  }
  // The groups made here are parents for the check boxes of the loops below, so this call has to
  // stay first. A combo box row ends with its items, one per line; their order fixes the item
  // index, counted from 0, so in RwxGeometry PointCloud is 0 and Solid is 2. Insert a new item at
  // the end to keep the indexes of the others.
  BuildControls(this, {
      {ckLabel, "LsLuminanceLabel", "Luminance", "", "LightscapeSheet", 8, 38, 70, 17},
      {ckEdit, "LsLuminance", "", "", "LightscapeSheet", 84, 36, 80, 21},
      {ckSpeedButton, "LsLuminanceBatch", "@", kAt, "LightscapeSheet", 168, 36, 20, 20},
      // RenderWare.
      {ckGroupBox, "RwxTextureModesGroup", "TextureModes", "", "RenderWareSheet", 8, 2, 170, 114},
      {ckSpeedButton, "RwxTextureModesGlobal", "", "Copy 'TextureModes' attributes to all layers",
       "RwxTextureModesGroup", 120, 20, 28, 24},
      {ckSpeedButton, "RwxTextureModesBatch", "@", kAt, "RwxTextureModesGroup", 124, 50, 20, 20},
      {ckGroupBox, "RwxLightGroup", "LightSampling", "", "RenderWareSheet", 186, 2, 190, 56},
      {ckComboBox, "RwxLight", "", "", "RwxLightGroup", 8, 22, 100, 21, "Facet\nVertex"},
      {ckSpeedButton, "RwxLightGlobal", "", "Copy 'LightSampling' attribute to all layers", "RwxLightGroup", 114, 20,
       28, 24},
      {ckSpeedButton, "RwxLightSamplingBatch", "@", kAt, "RwxLightGroup", 148, 22, 20, 20},
      {ckGroupBox, "RwxGeometryGroup", "GeometrySampling", "", "RenderWareSheet", 186, 60, 190, 56},
      {ckComboBox, "RwxGeometry", "", "", "RwxGeometryGroup", 8, 22, 100, 21, "PointCloud\nWireframe\nSolid"},
      {ckSpeedButton, "RwxGeometryGlobal", "", "Copy 'GeometrySampling' to all layers", "RwxGeometryGroup", 114, 20,
       28, 24},
      {ckSpeedButton, "RwxGeometrySamplingBatch", "@", kAt, "RwxGeometryGroup", 148, 22, 20, 20},
      {ckGroupBox, "RwxClumpTagGroup", "Clump Tag", "", "RenderWareSheet", 384, 2, 136, 56},
      {ckEdit, "RwxClumpTag", "", "", "RwxClumpTagGroup", 8, 22, 80, 21},
      {ckSpeedButton, "RwxClumpTagBatch", "@", kAt, "RwxClumpTagGroup", 94, 22, 20, 20},
      {ckGroupBox, "RwxFaceTagGroup", "Face Tag", "", "RenderWareSheet", 384, 60, 136, 56},
      {ckEdit, "RwxFaceTag", "", "", "RwxFaceTagGroup", 8, 22, 80, 21},
      {ckSpeedButton, "RwxFaceTagBatch", "@", kAt, "RwxFaceTagGroup", 94, 22, 20, 20},
      {ckSpeedButton, "RwxCollisionGlobal", "", "Copy 'Collision' attribute to all layers", "RenderWareSheet", 530,
       32, 28, 24},
      // VideoScape and Sculpt.
      {ckGroupBox, "VideoScapeGroup", "VideoScape", "", "VS_SculptSheet", 8, 2, 570, 114},
      {ckComboBox, "VsType", "", "", "VideoScapeGroup", 440, 20, 110, 21, "Matte\nGlossy\nUnshaded\nOutline"},
      {ckLabel, "VsCodeLabel", "Color Code", "", "VideoScapeGroup", 440, 52, 70, 17},
      {ckEdit, "VsCode", "", "", "VideoScapeGroup", 440, 72, 50, 21},
      {ckSpeedButton, "VsCodeBatch", "@", kAt, "VideoScapeGroup", 496, 72, 20, 20},
      {ckGroupBox, "SculptGroup", "Sculpt 3D/4D", "", "VS_SculptSheet", 586, 2, 190, 114},
      {ckComboBox, "ScTexture", "", "", "SculptGroup", 8, 22, 120, 21, "Dull\nShiny\nMirror\nLuminous\nGlass\nMetal"},
      {ckSpeedButton, "ScTextureBatch", "@", kAt, "SculptGroup", 134, 22, 20, 20},
  });
  // Check boxes rather than radio buttons, since the modes are separate bits and may be combined:
  // Lit with Filter is 1 + 4 = 5. They end at x 112, left of the group's two buttons.
  for (int i = 0; i < 3; ++i)
    BuildControls(this, {{ckCheckBox, kTextureModes[i].name, kTextureModes[i].caption, "", "RwxTextureModesGroup", 8,
                          22 + 28 * i, 104, 17}});
  // Four columns of four, filled downwards in colour order: Brown (i = 6) is at x = 8 + 106 = 114,
  // y = 22 + 44 = 66. The "unused" entries keep their places so that the index remains the colour
  // number, and their names differ (unused, unused1 and so on) because controls are looked up by
  // name.
  for (int i = 0; i < 16; ++i)
    BuildControls(this, {{ckCheckBox, kVsColors[i][0], kVsColors[i][1], "", "VideoScapeGroup", 8 + 106 * (i / 4),
                          22 + 22 * (i % 4), 100, 17}});
  // The colour code is shown here but can't be typed.
  Find<TEdit>("VsCode")->SetReadOnly(true);
  // A drop-down list accepts only the items listed; with an editable style the user could type
  // text that matches no item index.
  for (const char* combo : {"RwxLight", "RwxGeometry", "VsType", "ScTexture"})
    Find<TComboBox>(combo)->SetStyle(csDropDownList);
}
