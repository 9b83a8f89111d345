/*
 * Builds the DEM tool window in code and keeps it in step with the current model. Static tables
 * describe the buttons, and the constructor turns each row into a control whose click calls a
 * command through a member pointer. Form_Setup then fills the controls from the shared TVexaBase
 * state. After that, UpdateMenuItems decides from the model which controls can be used, and
 * Set_Button_Down_State which look pressed, so the model rather than the buttons holds the truth.
 * The ten pens are counted from 0 here, from 1 in control names, and from 245 in the model.
 */
#include "terrain/forms/dem_dialog.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "io/forms/form_common.h"
#include "model/mystring.h"
#include "platform/vcl/clipbrd.h"
#include "platform/vcl/formbuild.h"
#include "terrain/terrain_tools_part.h"
#include "textures/layer_texture_edits.h"
#include "ui/form_registry.h"
#include "ui/forms/number_boxes.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"

namespace {
// Colour map entry of the first pen. The ten pens take entries 245 to 254, and the model's demPen
// holds such an entry, not the index 0 to 9 used in this dialog.
constexpr int kDemFirstPen = 245;

// A tool button: its control name, caption, hint, help topic and command.
struct TDemTool {
  // Key of the button: Find looks it up by this text, and the name lists below repeat it, so a
  // renamed button must be renamed in those lists too.
  const char* name;
  const char* caption;
  const char* hint;
  int topic;
  // Called with .* on the object that Commands() returns, so one click handler serves every row.
  void (TCommandsPart::*command)();
};

// The order of the rows is the order on screen, four to a row. These 46 buttons fill twelve rows
// that end at y 364, just above DemInfoPanel at 368. There is room for two more before a
// thirteenth row would run into the panel.
const TDemTool kDemTools[] = {
    {"DemSelect2D3D", "2D/3D", "Select 2D/3D DEM", 110, &TCommandsPart::Cm_Dem_Switch_2D_3D_View},
    {"DemUpDown", "Inv", "Fip Up Down", 150, &TCommandsPart::Cm_Dem_Flip_Up_Down},
    {"DemNorthSouth", "N-S", "Flip North South", 144, &TCommandsPart::Cm_Dem_Flip_North_South},
    {"DemWestEast", "W-E", "Flip West  East", 151, &TCommandsPart::Cm_Dem_Flip_West_East},
    {"DemCounterClockwise", "CCW", "Rotate counter clockwise", 128, &TCommandsPart::Cm_Dem_Rotate_Counter_Clockwise},
    {"DemClockwise", "CW", "Rotate clockwise", 131, &TCommandsPart::Cm_Dem_Rotate_Clockwise},
    {"DemLoadSpare", "Load", "Load spare DEM", 142, &TCommandsPart::Cm_Dem_Load_Spare},
    {"DemClearSpare", "Clr", "Clear Spare DEM", 129, &TCommandsPart::Cm_Dem_Clear_Spare},
    {"DemSwapSpare", "Swap", "Swap DEMs", 149, &TCommandsPart::Cm_Dem_Swap_Spare},
    {"DemSmooth", "Smth", "Smooth cliffs", 148, &TCommandsPart::Cm_Dem_Smooth_Cliffs},
    {"DemMakeLake", "Lake", "Make a lake", 143, &TCommandsPart::Cm_Dem_Make_Lake},
    {"DemAddColors", "Add", "Add colors to DEM", 111, &TCommandsPart::Cm_DemDraw_Add_Colors},
    {"DemPointer", "Ptr", "Cancel drawing modes", 145, &TCommandsPart::Cm_DemDraw_Pointer},
    {"DemFreeform", "Free", "Draw freeform", 140, &TCommandsPart::Cm_DemDraw_Freeform},
    {"DemLine", "Line", "Draw line", 141, &TCommandsPart::Cm_DemDraw_Line},
    {"DemRectangle", "Rect", "Draw rectangle", 147, &TCommandsPart::Cm_DemDraw_Rectangle},
    {"DemEllipse", "Ell", "Draw ellipse", 133, &TCommandsPart::Cm_DemDraw_Ellipse},
    {"DemPolygon", "Poly", "Draw polygon", 146, &TCommandsPart::Cm_DemDraw_Polygon},
    {"DemFilledFreeform", "F.fr", "Draw filled freeform", 135, &TCommandsPart::Cm_DemDraw_Filled_Freeform},
    {"DemFilledRectangle", "F.re", "Draw filled rectangle", 137, &TCommandsPart::Cm_DemDraw_Filled_Rectangle},
    {"DemFilledEllipse", "F.el", "Draw filled ellipse", 134, &TCommandsPart::Cm_DemDraw_Filled_Ellipse},
    {"DemFilledPolygon", "F.po", "Draw filled polygon", 136, &TCommandsPart::Cm_DemDraw_Filled_Polygon},
    {"FloodFillBoundary", "FillB", "Flood fill boundary", 138, &TCommandsPart::Cm_DemDraw_Flood_Fill_Boundary},
    {"FloodFillSurface", "FillS", "Flood fill surface", 139, &TCommandsPart::Cm_DemDraw_Flood_Fill_Surface},
    {"brRectangle", "bRe", "Pickup rectangular brush", 119, &TCommandsPart::Cm_DemBrush_Pickup_Rectangle},
    {"brEllipse", "bEl", "Pickup elliptical brush", 120, &TCommandsPart::Cm_DemBrush_Pickup_Ellipse},
    {"brPolygon", "bPo", "Pickup polygonal brush", 121, &TCommandsPart::Cm_DemBrush_Pickup_Polygon},
    {"brFreeform", "bFr", "Pickup freeform brush", 122, &TCommandsPart::Cm_DemBrush_Pickup_Freeform},
    {"brFile", "File", "Load brush from disk", 123, &TCommandsPart::Cm_DemBrush_Pickup_File},
    {"brPaste", "Pst", "Load brush from clipboard", 118, &TCommandsPart::Cm_DemBrush_Paste},
    {"brCopy", "Cpy", "Copy brush to clipboard", 114, &TCommandsPart::Cm_DemBrush_Copy},
    {"brUse", "Use", "Use brush", 127, &TCommandsPart::Cm_DemBrush_Use},
    {"brUpDown", "bInv", "Flip brush Up Down", 116, &TCommandsPart::Cm_DemBrush_Flip_Up_Down},
    {"brNorthSouth", "bNS", "Flip brush North South", 115, &TCommandsPart::Cm_DemBrush_Flip_North_South},
    {"brWestEast", "bWE", "Flip brush West East", 117, &TCommandsPart::Cm_DemBrush_Flip_West_East},
    {"brCounterClockwise", "bCC", "Rotate brush counter clockwise", 124,
     &TCommandsPart::Cm_DemBrush_Rotate_Counter_Clockwise},
    {"brClockwise", "bCW", "Rotate brush clockwise", 125, &TCommandsPart::Cm_DemBrush_Rotate_Clockwise},
    {"brSmooth", "bSm", "Smooth brush cliffs", 126, &TCommandsPart::Cm_DemBrush_Smooth_Cliffs},
    {"brClear", "bClr", "Clear brush", 113, &TCommandsPart::Cm_DemBrush_Clear},
    {"DemAdjustSize", "Size", "Adjust size of DEM", 112, &TCommandsPart::Cm_Dem_Adjust_Size},
    {"SaveAsciiHeights", "Asc", "Save DEM elevations to an ASCII file", 212, &TCommandsPart::Cm_File_Save_Heights_As_Ascii},
    {"SaveBinaryHeights", "Bin", "Save DEM elevations to a Binary file", 153,
     &TCommandsPart::Cm_File_Save_Heights_As_Binary},
    {"SaveLatLongProfiles", "Prof", "Write Longitude and Latitude profiles to a DXF file", 130,
     &TCommandsPart::Cm_File_Save_Lat_Long_Profiles},
    {"SaveContourLines", "Cont", "Save DEM elevations as contour lines to a DXF file", 1371,
     &TCommandsPart::Cm_File_Save_Contour_Lines},
    {"SaveContourMap", "Map", "Save DEM elevation contours as an BMP file", 154, &TCommandsPart::Cm_File_Save_Contour_Map},
    {"SaveDemAsXyz", "XYZ", "Save DEM as a XYZ file", 753, &TCommandsPart::Cm_File_Save_Dem_As_Xyz},
};

// Rows match sideX, sideY and sideW in the constructor by index, and the loop there runs to a
// fixed 10. A button added or moved here needs the same change in those three arrays.
const TDemTool kDemRegionButtons[] = {
    {"RegionSwitch", "Region", "Display a region from the DEM", 1362, &TCommandsPart::Cm_DemRegion_Switch},
    {"SetRegionWest", "W", "Set West boundary for region", 1363, &TCommandsPart::Cm_DemRegion_Set_West},
    {"SetRegionEast", "E", "Set East boundary for region", 1365, &TCommandsPart::Cm_DemRegion_Set_East},
    {"SetRegionSouth", "S", "Set South boundary for region", 1364, &TCommandsPart::Cm_DemRegion_Set_South},
    {"SetRegionNorth", "N", "Set North boundary for region", 1366, &TCommandsPart::Cm_DemRegion_Set_North},
    {"ClearRegionWest", "CW", "Clear West boundary of region", 1367, &TCommandsPart::Cm_DemRegion_Clear_West},
    {"ClearRegionEast", "CE", "Clear East boundary of region", 1368, &TCommandsPart::Cm_DemRegion_Clear_East},
    {"ClearRegionSouth", "CS", "Clear South boundary of region", 1370, &TCommandsPart::Cm_DemRegion_Clear_South},
    {"ClearRegionNorth", "CN", "Clear North boundary  of region", 1369, &TCommandsPart::Cm_DemRegion_Clear_North},
    {"RegionClip", "Clip", "Clip DEM to size of selected region", 1763, &TCommandsPart::Cm_DemRegion_Clip},
};

// These lists group buttons that share one condition in UpdateMenuItems. A name may stand in only
// one of them, or the later Apply call would override the earlier one.
const char* const kDemSaveButtons[] = {"SaveBinaryHeights", "SaveAsciiHeights", "SaveLatLongProfiles",
                                       "SaveContourLines",  "SaveContourMap",   "SaveDemAsXyz"};
const char* const kDemWholeGrid[] = {"DemUpDown", "DemNorthSouth", "DemWestEast", "DemCounterClockwise",
                                     "DemClockwise", "DemSmooth"};
// The first two entries must stay first: the constructor skips them with "+ 2" when it puts the
// drawing tools into their toggle group.
const char* const kDemDrawing[] = {"DemMakeLake",        "DemAddColors",      "DemPointer",        "DemFreeform",
                                   "DemLine",            "DemRectangle",      "DemEllipse",        "DemPolygon",
                                   "DemFilledFreeform",  "DemFilledRectangle", "DemFilledEllipse", "DemFilledPolygon",
                                   "FloodFillBoundary",  "FloodFillSurface"};
// brFile must stay last, because the constructor leaves the last entry out of the toggle group.
const char* const kDemPickups[] = {"brRectangle", "brEllipse", "brPolygon", "brFreeform", "brFile"};
const char* const kDemBrushInUse[] = {"brUpDown", "brNorthSouth", "brWestEast", "brCounterClockwise", "brClockwise",
                                      "brSmooth"};
// Usable only while a region is switched on; RegionSwitch itself is left out, since it has to work
// before that.
const char* const kDemRegionSides[] = {"SetRegionWest",   "SetRegionEast",   "SetRegionSouth",   "SetRegionNorth",
                                       "RegionClip",      "ClearRegionWest", "ClearRegionEast", "ClearRegionSouth",
                                       "ClearRegionNorth"};

// A read-out of the region shown: its edit, label and hint.
struct TDemReadOut {
  const char* name;
  const char* label;
  const char* hint;
};
// Laid out two to a row in this order, even entries on the left and odd ones on the right. The
// label control takes the edit's name with "Label" added, such as DemRowsLabel.
const TDemReadOut kDemReadOuts[8] = {
    {"DemColumns", "Cols", "Number of columns of elevations"},
    {"DemRows", "Rows", "Number of rows of elevations"},
    {"DemXSpacing", "X", "Spacing of the elevations on the X axis"},
    {"DemYSpacing", "Y", "Spacing of elevations on the Y axis"},
    {"DemWidth", "Width", "Width of landscape on the X axis"},
    {"DemDepth", "Depth", "Depth of the landscape on the Y axis"},
    {"DemMinHeight", "Min Z", "Minimum elevation"},
    {"DemMaxHeight", "Max   Z", "Maximum elevation"},
};

// Turns a pen index into a control name counted from 1: index 0 gives "DemPanel1" and index 9
// gives "DemPanel10".
std::string Dem_Pen_Name(const char* base, int i) { return base + std::to_string(i + 1); }
}  // namespace

IVexaForm* Make_Dem_Form(int) { return new TDemDialog(Application); }

// Creates containers before the controls that name them as parent, then attaches handlers and
// toggle groups, and fills in values last.
TDemDialog::TDemDialog(TComponent* owner) : TVexaDialog<IDemDialog>(owner) {
  TVexaBase* v = vexa;
  SetName("DemDialog");
  SetCaption("DEM");
  SetBorderIcons(0);
  SetBounds(0, 0, 270, 680);
  BuildControls(this, {{ckPageControl, "DemPageControl", "", "", "", 0, 0, 270, 680}});
  // Each row gives kind, name, caption, hint, parent name and bounds. The tab sheet gets no
  // bounds, and the rest are placed relative to the sheet.
  BuildControls(this, {
      {ckTabSheet, "DemSheet", "DEM", "", "DemPageControl"},
      {ckEdit, "DemName", "", "The grid in use", "DemSheet", 6, 4, 80, 21},
      {ckComboBox, "DemStepCombo", "", "Step between the samples drawn and written", "DemSheet", 92, 4, 80, 21},
      {ckEdit, "DemStepEdit", "", "Step of 'Step->'", "DemSheet", 178, 4, 74, 21},
      {ckLabel, "EastLabel", "East", "", "DemSheet", 6, 30, 80, 16},
      {ckLabel, "NorthLabel", "North", "", "DemSheet", 92, 30, 80, 16},
      {ckLabel, "HeightLabel", "Height", "", "DemSheet", 178, 30, 74, 16},
      {ckEdit, "EastEdit", "", "East of the cell under the mouse", "DemSheet", 6, 48, 80, 21},
      {ckEdit, "NorthEdit", "", "North of the cell under the mouse", "DemSheet", 92, 48, 80, 21},
      {ckEdit, "HeightEdit", "", "Height of the cell under the mouse", "DemSheet", 178, 48, 74, 21},
  });
  // Tool buttons four to a row; the pens in a column beside them.
  const int toolTop = 78, buttonWidth = 40, buttonHeight = 22;
  int i = 0;
  for (const TDemTool& t : kDemTools) {
    // DemSmooth, for example, is entry 9, so row 2 and column 1, which puts it at x 4 + 42 = 46
    // and y 78 + 48 = 126.
    const int row = i / 4, column = i % 4;
    ++i;
    BuildControls(this, {{ckSpeedButton, t.name, t.caption, t.hint, "DemSheet", 4 + column * (buttonWidth + 2),
                          toolTop + row * (buttonHeight + 2), buttonWidth, buttonHeight}});
    // Points into the static table, so the handler can still use it long after the constructor has
    // returned.
    const TDemTool* tool = &t;
    Find<TSpeedButton>(t.name)->OnClick = [this, v, tool](TObject*) {
      (v->Commands().*(tool->command))();
      // A click can change the pressed look of a grouped button by itself. In help mode the look
      // is put back from the stored state.
      if (v->helpMode) Set_All_Radio_Buttons();
    };
  }
  for (int p = 0; p < 10; ++p) {
    // Pens are 26 apart, a little more than the 24 of the tool rows. The tenth starts at 78 + 234
    // = 312, which leaves y 339 free for the lake's box.
    const int y = toolTop + p * 26;
    // The captions run 1 to 9 and then 0, because (9 + 1) % 10 is 0, while the tenth pen's
    // controls still have names ending in 10.
    const std::string panel = Dem_Pen_Name("DemPanel", p), radio = Dem_Pen_Name("DemRadio", p),
                      edit = Dem_Pen_Name("DemEdit", p), caption = std::to_string((p + 1) % 10);
    BuildControls(this, {
        {ckPanel, panel.c_str(), "", "Colour of the pen", "DemSheet", 176, y + 4, 12, 16},
        {ckRadioButton, radio.c_str(), caption.c_str(), "Paint with this pen", "DemSheet", 190, y + 2, 30, 20},
        {ckEdit, edit.c_str(), "", "Height the pen adds", "DemSheet", 222, y + 1, 36, 21},
    });
    Find<TRadioButton>(radio.c_str())->OnClick = [this, v, p](TObject*) {
      // In help mode the click must not change the pen. The radio button may have moved already,
      // and ContextSensitiveHelp sets it back from penIndex.
      if (!v->helpMode) SetDemAddColor(p);
    };
  }
  // Under the tools: the read-outs of the region shown, then the region.
  BuildControls(this, {
      {ckLabel, "LakeLabel", "Lake", "", "DemSheet", 190, toolTop + 264, 30, 16},
      {ckEdit, "LakeEdit", "", "Height added to a kept lake", "DemSheet", 222, toolTop + 261, 36, 21},
      {ckPanel, "DemInfoPanel", "", "", "DemSheet", 4, 368, 254, 276},
  });
  for (int k = 0; k < 8; ++k) {
    const TDemReadOut& r = kDemReadOuts[k];
    // Entry 5, DemDepth, gets x 128 and y 2 + 2 * 24 = 50. Its edit starts at 170 and ends at 252,
    // just inside the 254 wide panel.
    const int x = k % 2 ? 128 : 2, y = 2 + (k / 2) * 24;
    const std::string label = std::string(r.name) + "Label";
    BuildControls(this, {
        {ckLabel, label.c_str(), r.label, "", "DemInfoPanel", x, y + 3, 40, 16},
        {ckEdit, r.name, "", r.hint, "DemInfoPanel", x + 42, y, 82, 21},
    });
    Find<TEdit>(r.name)->SetReadOnly(true);
  }
  BuildControls(this, {{ckGroupBox, "RegionGroup", "Region", "", "DemInfoPanel", 0, 98, 254, 176}});
  // Entry 0 is the wide switch on the left, 1 to 4 set the sides, 5 to 8 clear them and 9 is Clip.
  // Entries 5 to 8 repeat the x values of 1 to 4, so each Clear button sits right under the Set
  // button for the same side.
  const int sideX[10] = {6, 66, 98, 130, 162, 66, 98, 130, 162, 198};
  const int sideY[10] = {16, 16, 16, 16, 16, 44, 44, 44, 44, 16};
  const int sideW[10] = {56, 30, 30, 30, 30, 30, 30, 30, 30, 48};
  for (int k = 0; k < 10; ++k) {
    const TDemTool& t = kDemRegionButtons[k];
    BuildControls(this, {{ckSpeedButton, t.name, t.caption, t.hint, "RegionGroup", sideX[k], sideY[k], sideW[k], 26}});
    const TDemTool* tool = &t;
    Find<TSpeedButton>(t.name)->OnClick = [this, v, tool](TObject*) {
      (v->Commands().*(tool->command))();
      if (v->helpMode) Set_All_Radio_Buttons();
    };
  }
  Build_Region_Edits();
  for (const char* shown : {"DemName", "EastEdit", "NorthEdit", "HeightEdit"}) Find<TEdit>(shown)->SetReadOnly(true);
  TComboBox* steps = Find<TComboBox>("DemStepCombo");
  // The position in this list is the step choice: Set_All_Radio_Buttons passes stepIndex straight
  // to SetItemIndex. Reordering the items would change what a stored index means.
  for (const char* s : {"1", "2", "4", "8", "Step->"}) steps->Items()->Add(s);
  steps->OnChange = [this](TObject*) { DemStepComboClick(); };
  // "Step->" takes the typed step when it is taken from its box.
  Acting_Number_Box(this, "DemStepEdit", "the step", Whole_At_Least(1), [this, v](double) {
    // With one of the fixed steps chosen, a typed step has no effect on the view yet, so the
    // combo's handler runs only for the custom choice.
    if (v->demStepIndex == kCustomStepChoice) DemStepComboClick();
  });
  // The range is the same as the clamp in SetDemHeightEdit, and both must change together. The pen
  // number is captured by value because each box keeps its own handler after the loop ends.
  for (int p = 0; p < 10; ++p)
    Acting_Number_Box(this, Dem_Pen_Name("DemEdit", p).c_str(), ("pen " + std::to_string(p + 1) + "'s height").c_str(),
                      Number_From(-127, 127), [v, p](double h) { v->demAddHeightPens[p] = h; });
  Acting_Number_Box(this, "LakeEdit", "the lake's height", Number_From(-127, 127),
                    [v](double h) { v->TerrainTools().demLakeOffset = float(h); });
  Number_Boxes_Confirm_With(this, "");
  Build_Change_Sheet();
  Find<TPageControl>("DemPageControl")->OnChange = [this](TObject* sender) { DemPageControlChange(sender); };
  // Each group of toggles may be all up; the pressed state follows the model.
  for (const TDemTool& t : kDemTools) {
    // A std::string makes the comparisons below compare text; two const char pointers would
    // compare addresses.
    const std::string name = t.name;
    // True for the shape, pointer and flood fill tools and for the four brush pickups drawn with
    // the mouse. DemMakeLake, DemAddColors and brFile are cut off by the offsets at the ends of
    // the ranges.
    const bool drawing = std::find_if(std::begin(kDemDrawing) + 2, std::end(kDemDrawing),
                                      [&](const char* n) { return name == n; }) != std::end(kDemDrawing) ||
                         std::find_if(std::begin(kDemPickups), std::end(kDemPickups) - 1,
                                      [&](const char* n) { return name == n; }) != std::end(kDemPickups) - 1;
    if (!drawing) continue;
    // One shared group, so pressing a drawing tool releases a pickup and the other way round. That
    // fits the model, where both use the single demDrawTool.
    Find<TSpeedButton>(t.name)->SetGroupIndex(2);
    Find<TSpeedButton>(t.name)->SetAllowAllUp(true);
  }
  // Buttons shown pressed by state alone are groups of their own.
  int ownGroup = 5;
  for (const char* alone : {"DemSelect2D3D", "DemMakeLake"}) {
    Find<TSpeedButton>(alone)->SetGroupIndex(ownGroup++);
    Find<TSpeedButton>(alone)->SetAllowAllUp(true);
  }
  Find<TSpeedButton>("RegionSwitch")->SetGroupIndex(3);
  Find<TSpeedButton>("RegionSwitch")->SetAllowAllUp(true);
  for (const char* side : {"SetRegionWest", "SetRegionEast", "SetRegionSouth", "SetRegionNorth"}) {
    // The sides share a group because regionState can name only one side at a time.
    Find<TSpeedButton>(side)->SetGroupIndex(4);
    Find<TSpeedButton>(side)->SetAllowAllUp(true);
  }
  // Must come last, since it looks up controls by name and uses the results without a null test.
  Form_Setup();
}

// The order matters. stepIndex and penIndex are set before Set_All_Radio_Buttons shows them,
// currentSheet is set before ShowDemName runs the page handler, and SetButtonEnabledVisibleState
// resets the controls before UpdateMenuItems applies its rules.
void TDemDialog::Form_Setup() {
  TVexaBase* v = vexa;
  stepIndex = v->demStepIndex;
  Find<TEdit>("DemStepEdit")->SetText(std::to_string(v->demPickedStep).c_str());
  for (int p = 0; p < 10; ++p) {
    const uint8_t* c = v->demColorMap[kDemFirstPen + p];
    // The map holds red, green and blue bytes, and TColor wants red in the lowest byte. Bytes 255,
    // 128, 0 become 0x0080FF.
    Find<TPanel>(Dem_Pen_Name("DemPanel", p).c_str())->SetColor(TColor(c[0] | c[1] << 8 | c[2] << 16));
  }
  currentSheet = Find<TTabSheet>("DemSheet");
  Find<TPageControl>("DemPageControl")->SetActivePage(currentSheet);
  ShowDemName(0);
  SetDemAddColor(0);
  SetDemHeightEdit();
  Find<TEdit>("NewDemName")->SetMaxLength(79);
  // With no model, no grid or no layer behind the grid, the two name boxes are left as they are.
  const tag_SANM_DATA* g = v->currentModel ? v->currentModel->currentGrid : nullptr;
  if (g && g->proxyLayer) {
    Find<TEdit>("OldDemName")->SetText(g->proxyLayer->name);
    Find<TEdit>("NewDemName")->SetText(g->proxyLayer->name);
  }
  SetTextureName();
  DisplayDemDimensions();
  Set_All_Radio_Buttons();
  AssignFont();
  SetButtonLook();
  SetButtonEnabledVisibleState();
  UpdateMenuItems();
}

// Writes the controls from stepIndex and penIndex and reads nothing back from them, which is why
// it can undo what a help click changed on screen.
void TDemDialog::Set_All_Radio_Buttons() {
  Find<TComboBox>("DemStepCombo")->SetItemIndex(stepIndex);
  Find<TEdit>("DemStepEdit")->SetEnabled(stepIndex == kCustomStepChoice);
  for (int p = 0; p < 10; ++p) Find<TRadioButton>(Dem_Pen_Name("DemRadio", p).c_str())->SetChecked(p == penIndex);
  Set_Button_Down_State();
}

// Flat means drawn without edges, so the settings are inverted. Picture buttons and captioned
// buttons follow two separate settings, and the whole tool table counts as picture buttons.
void TDemDialog::SetButtonLook() {
  TVexaBase* v = vexa;
  for (const TDemTool& t : kDemTools) Find<TSpeedButton>(t.name)->SetFlat(!v->set.look.imageButtonEdges);
  for (const char* picture : {"GetTexture", "EraseTexture"}) Find<TSpeedButton>(picture)->SetFlat(!v->set.look.imageButtonEdges);
  for (const TDemTool& t : kDemRegionButtons) Find<TSpeedButton>(t.name)->SetFlat(!v->set.look.textButtonEdges);
  for (const char* captioned : {"ChangeName", "ChangeSpacing", "Scale", "ScaleUndo"})
    Find<TSpeedButton>(captioned)->SetFlat(!v->set.look.textButtonEdges);
}

void TDemDialog::AssignFont() {
  if (vexa->dialogFont) Font()->SetName(vexa->dialogFont->name);
}

void TDemDialog::ShowDemName(int spare) {
  Find<TEdit>("DemName")->SetText(spare ? "Spare" : "Main");
  // Runs the page handler so that an open change sheet shows the names and sizes of the grid now
  // in use. The handler ignores its sender, so null will do.
  DemPageControlChange(nullptr);
}

// Clamps the stored heights as well as showing them: a pen stored as 200 becomes 127 both in the
// shared state and in its box.
void TDemDialog::SetDemHeightEdit() {
  TVexaBase* v = vexa;
  for (int p = 0; p < 10; ++p) {
    v->demAddHeightPens[p] = std::clamp(v->demAddHeightPens[p], -127.0, 127.0);
    Find<TEdit>(Dem_Pen_Name("DemEdit", p).c_str())
        ->SetText(v->FormatShowFloat(v->set.look.dropZerosDisplay, 3, v->demAddHeightPens[p]).c_str());
  }
  // A reference, so the clamp below changes the value that the terrain tools draw with.
  float& lake = v->TerrainTools().demLakeOffset;
  lake = std::clamp(lake, -127.0f, 127.0f);
  Find<TEdit>("LakeEdit")->SetText(v->FormatShowFloat(v->set.look.dropZerosDisplay, 3, lake).c_str());
}

void TDemDialog::GetDemAddHeights() {
  TVexaBase* v = vexa;
  // A height typed and not yet taken is taken before it is drawn with; one
  // that is no number is named, and the pen keeps its height.
  for (int p = 0; p <= 10; ++p) {
    const std::string box = p < 10 ? Dem_Pen_Name("DemEdit", p) : "LakeEdit";
    double h = 0;
    // Modified is tested first, so an untouched box is not parsed and its rounded display text
    // cannot replace the more exact stored height.
    if (!Find<TEdit>(box.c_str())->Modified() || !Take_Typed(this, box.c_str(), h)) continue;
    if (p < 10) v->demAddHeightPens[p] = h;
    else v->TerrainTools().demLakeOffset = float(h);
  }
  // Rewrites every box, so an entry that was refused gives way to the height the pen kept, and one
  // out of range is clamped.
  SetDemHeightEdit();
}

// Takes an index from 0 to 9 and clamps others: 12 becomes 9, stored in the model as 254. Without
// a model only penIndex changes. In the 2D view the outline is drawn again.
void TDemDialog::SetDemAddColor(int pen) {
  TVexaBase* v = vexa;
  penIndex = std::clamp(pen, 0, 9);
  if (v->currentModel) {
    v->currentModel->demPen = kDemFirstPen + penIndex;
    if (v->currentModel->demActive == 2) v->TerrainTools().aka_Draw_DEM_Outline();
  }
}

// Goes the other way from SetDemAddColor, from model to dialog: a demPen of 248 checks DemRadio4.
// A value outside the ten pens falls back to the first, and the call at the end writes that back
// to the model.
void TDemDialog::SelectDemAddColor() {
  TVexaBase* v = vexa;
  int pen = v->currentModel ? v->currentModel->demPen - kDemFirstPen : 0;
  if (pen < 0 || pen > 9) pen = 0;
  for (int p = 0; p < 10; ++p) Find<TRadioButton>(Dem_Pen_Name("DemRadio", p).c_str())->SetChecked(p == pen);
  SetDemAddColor(pen);
}

// Turns controls off in the way the user chose, greyed or hidden. It changes only one of the two
// properties, so a change of that setting needs SetButtonEnabledVisibleState first. Names with no
// control are skipped.
void TDemDialog::Apply(const char* const* names, size_t count, bool on) {
  for (size_t k = 0; k < count; ++k) {
    TControl* c = Find<TControl>(names[k]);
    if (!c) continue;
    if (vexa->set.look.ghostedButtons)
      c->SetEnabled(on);
    else
      c->SetVisible(on);
  }
}

// Clears what the other look left behind: with ghosting on everything is made visible, and with it
// off everything is enabled. The controls then all look usable until UpdateMenuItems applies the
// real rules.
void TDemDialog::SetButtonEnabledVisibleState() {
  std::vector<std::string> all;
  for (const TDemTool& t : kDemTools) all.push_back(t.name);
  for (const TDemTool& t : kDemRegionButtons) all.push_back(t.name);
  for (int p = 0; p < 10; ++p)
    for (const char* base : {"DemPanel", "DemRadio", "DemEdit"}) all.push_back(Dem_Pen_Name(base, p));
  all.push_back("LakeLabel");
  all.push_back("LakeEdit");
  // These edits are not hidden by UpdateMenuItems, so they have no visibility to restore when
  // ghosting is on.
  if (!vexa->set.look.ghostedButtons)
    for (const char* edit : kRegionEdits) all.push_back(edit);
  for (const std::string& n : all) {
    TControl* c = Find<TControl>(n.c_str());
    if (!c) continue;
    if (vexa->set.look.ghostedButtons)
      c->SetVisible(true);
    else
      c->SetEnabled(true);
  }
}

// Works out every button's state anew from the model, so it can be called after any change.
// Without a model it returns early and leaves the controls as they were.
void TDemDialog::UpdateMenuItems() {
  TVexaBase* v = vexa;
  const tag_OBJECT_DATA* m = v->currentModel;
  if (!m) return;
  DisplayDemDimensions();
  const tag_SANM_DATA* g = m->currentGrid;
  const bool grid = m->firstDXF && m->viewOpen && m->demActive;
  // demActive 2 is the flat view, the only one where drawing and brushes work. A lake state of 2
  // or more turns off every tool and region button except DemSelect2D3D.
  const bool twoD = m->demActive == 2, noLake = m->demLakeState < 2;
  // A missing grid counts as having no region, so rules that also need a grid test g themselves.
  const bool noRegion = !g || g->regionState == 0;
  const bool spare = m->demSpare.heights != nullptr;
  // Runs from 0 for no brush, through 1 when Use is offered, to 2 when the flip, rotate and smooth
  // buttons are. At 1, for example, Copy, Use and Clear can be on while the pickups and Paste are
  // off.
  const int brush = m->demBrushState;
  auto rule = [this](std::initializer_list<const char*> names, bool on) {
    std::vector<const char*> list(names);
    Apply(list.data(), list.size(), on);
  };
  if (TControl* b = Find<TControl>("DemSelect2D3D")) {
    b->SetEnabled(grid);
    // With ghosting on and no grid the button is only greyed and its visibility is left alone.
    // With ghosting off it is hidden until there is a grid.
    if (!v->set.look.ghostedButtons || grid) b->SetVisible(grid || v->set.look.ghostedButtons);
  }
  Apply(kDemSaveButtons, std::size(kDemSaveButtons), grid && noLake);
  Apply(kDemWholeGrid, std::size(kDemWholeGrid), grid && noLake && noRegion);
  rule({"DemLoadSpare"}, grid && !spare && noLake);
  rule({"DemClearSpare", "DemSwapSpare"}, grid && spare && noLake);
  Apply(kDemDrawing, std::size(kDemDrawing), grid && twoD && noLake && noRegion);
  Apply(kDemPickups, std::size(kDemPickups), grid && twoD && brush == 0 && noLake && g && noRegion);
  rule({"brCopy"}, grid && twoD && brush != 0 && noLake && g && noRegion);
  // The clipboard is examined only when this method runs, so the button shows what was there at
  // the last update.
  rule({"brPaste"}, grid && twoD && noLake && brush == 0 && Clipboard()->HasFormat(CF_DIB));
  rule({"brUse"}, grid && twoD && noLake && brush == 1 && g && noRegion);
  Apply(kDemBrushInUse, std::size(kDemBrushInUse), grid && twoD && noLake && brush == 2 && g && noRegion);
  rule({"brClear"}, grid && twoD && noLake && brush != 0 && g && noRegion);
  rule({"DemAdjustSize"}, grid && noLake);
  for (int p = 0; p < 10; ++p)
    for (const char* base : {"DemPanel", "DemRadio", "DemEdit"}) {
      // A named string, because the array below holds only a pointer to its text while Apply runs.
      const std::string n = Dem_Pen_Name(base, p);
      const char* names[1] = {n.c_str()};
      Apply(names, 1, twoD);
    }
  rule({"LakeLabel", "LakeEdit"}, twoD);
  rule({"RegionSwitch"}, grid && noLake && g);
  const bool sides = grid && noLake && g && m->demActive && !noRegion;
  Apply(kDemRegionSides, std::size(kDemRegionSides), sides);
  // The region edits and Undo are ghosted, never hidden.
  for (const char* edit : kRegionEdits) Find<TEdit>(edit)->SetEnabled(sides);
  // scaleUndoTop is an index, so 0 already means one step to undo and a negative value means none.
  Find<TSpeedButton>("ScaleUndo")->SetEnabled(scaleUndoTop >= 0);
  Set_Button_Down_State();
}

// Reads the pressed look from the model alone, so it also corrects a button that a click left in
// the wrong state.
void TDemDialog::Set_Button_Down_State() {
  TVexaBase* v = vexa;
  const tag_OBJECT_DATA* m = v->currentModel;
  if (!m) return;
  // One tool number serves several buttons, and the other two values tell them apart. Tool 3 is
  // DemRectangle, or DemFilledRectangle when filled is set, but brRectangle with pickup 1 and
  // brFile with pickup 5.
  const int tool = m->demDrawTool, pickup = m->demBrushPickup, filled = m->demDrawFilled;
  // 0 is no region, 1 a region with no side being set, and 2 to 5 the side being set. At 3 both
  // RegionSwitch and SetRegionEast are down.
  const int region = m->currentGrid ? m->currentGrid->regionState : 0;
  const std::pair<const char*, bool> downs[] = {
      {"DemSelect2D3D", m->demActive == 2},
      {"DemMakeLake", m->demLakeState > 0},
      {"DemPointer", tool == 0 && m->demLakeState == 0 && m->demBrushState != 2},
      {"DemFreeform", tool == 1 && !filled && !pickup},
      {"DemLine", tool == 2 && !pickup},
      {"DemRectangle", tool == 3 && !filled && !pickup},
      {"DemEllipse", tool == 5 && !filled && !pickup},
      {"DemPolygon", tool == 6 && !filled && !pickup},
      {"DemFilledFreeform", tool == 1 && filled && !pickup},
      {"DemFilledRectangle", tool == 3 && filled && !pickup},
      {"DemFilledEllipse", tool == 5 && filled && !pickup},
      {"DemFilledPolygon", tool == 6 && filled && !pickup},
      {"FloodFillBoundary", tool == 8 && !pickup},
      {"FloodFillSurface", tool == 9 && !pickup},
      {"brRectangle", tool == 3 && pickup == 1},
      {"brEllipse", tool == 5 && pickup == 2},
      {"brPolygon", tool == 6 && pickup == 3},
      {"brFreeform", tool == 1 && pickup == 4},
      {"brFile", tool == 3 && pickup == 5},
      {"RegionSwitch", region != 0},
      {"SetRegionWest", region == 2},
      {"SetRegionEast", region == 3},
      {"SetRegionSouth", region == 4},
      {"SetRegionNorth", region == 5},
  };
  for (const auto& [name, down] : downs) Find<TSpeedButton>(name)->SetDown(down);
}

// Remembers the page shown and refreshes the change sheet when that is the one opened. ShowDemName
// calls it too, without any tab having been clicked.
void TDemDialog::DemPageControlChange(TObject*) {
  TVexaBase* v = vexa;
  TPageControl* pages = Find<TPageControl>("DemPageControl");
  // A tab clicked for its help topic does not switch.
  if (v->helpMode) {
    pages->SetActivePage(currentSheet);
    return;
  }
  currentSheet = pages->ActivePage();
  if (currentSheet != Find<TTabSheet>("ChangeSheet")) return;
  const tag_SANM_DATA* g = v->currentModel ? v->currentModel->currentGrid : nullptr;
  if (g && g->proxyLayer) {
    Find<TEdit>("OldDemName")->SetText(g->proxyLayer->name);
    // The new name starts out as the present one, so a name typed but not yet applied is lost when
    // the sheet is opened again.
    Find<TEdit>("NewDemName")->SetText(g->proxyLayer->name);
    SetTextureName();
  }
  DisplayDemDimensions();
}

// Returns the help topic for a window, or a negative number if it has none. The topic itself is
// shown only when the left button is released in help mode, outside customise mode; otherwise the
// caller just gets the number.
int TDemDialog::ContextSensitiveHelp(int message, HWND window) {
  static const TFormTopic topics[] = {
      {"DemName", 285},          {"DemStepCombo", 286},     {"DemStepEdit", 286},      {"EastEdit", 284},
      {"NorthEdit", 284},        {"HeightEdit", 284},       {"LakeEdit", 283},         {"RegionWest1", 1721},
      {"RegionWest2", 1721},     {"RegionEast1", 1721},     {"RegionEast2", 1721},     {"RegionSouth1", 1721},
      {"RegionSouth2", 1721},    {"RegionNorth1", 1721},    {"RegionNorth2", 1721},    {"TextureSizeU1", 1722},
      {"TextureSizeU2", 1722},   {"TextureSizeV1", 1722},   {"TextureSizeV2", 1722},   {"TextureOffsetU1", 1723},
      {"TextureOffsetU2", 1723}, {"TextureOffsetV1", 1723}, {"TextureOffsetV2", 1723}, {"NewDemName", 790},
      {"NewXSpacing", 789},      {"NewYSpacing", 789},      {"ScaleFactor", 1179},
  };
  int topic = Topic_For_Window(this, topics, std::size(topics), window);
  // The pens' numbered names are not in the table, so their handles are compared one by one. All
  // twenty controls share topic 287.
  for (int p = 0; p < 10 && topic < 0; ++p)
    for (const char* base : {"DemRadio", "DemEdit"})
      if (Find<TWinControl>(Dem_Pen_Name(base, p).c_str())->Handle() == window) topic = 287;
  if (message == WM_LBUTTONUP && topic > 0 && !vexa->customiseMode && vexa->helpMode) {
    vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
    // The click may have moved a radio button or the step combo, so both are set back to the
    // stored choice.
    Set_All_Radio_Buttons();
  }
  return topic;
}
