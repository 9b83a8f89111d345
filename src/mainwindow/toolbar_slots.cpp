/*
 * Defines the toolbar controls, the cell grids of the bars that hold them, and the lookup from a
 * control's name to its slot. A slot is an index into kToolbarSlotDefs, and the layout records use
 * the same number, so it ties a control's looks to its place. Build_Toolbar_Controls walks the
 * table to create the controls, while Fill_Default_Arrangement and Find_Toolbar_Control come in by
 * name through Toolbar_Slot_Of. That lookup builds its chains on first need and only reads them
 * afterwards.
 */
#include "mainwindow/toolbar_slots.h"

#include <strings.h>

// Toggle groups: every button whose down state the menu refresh sets has one
// (a speed button without a group cannot stay down); the zoom speeds and the
// work areas are one group each.
namespace {
// gNone has to stay first: its value 0 is what Build_Toolbar_Controls takes as "no group". The
// order of the others is free, but each needs its own value, because pressing a speed button
// releases the others of its group. A group with a single member acts as a plain on/off switch,
// since the buttons are built with all-up allowed.
enum : int {
  gNone, gContextHelp, gBatchOnRead, gNoCtrlKeys, gDupVerts, gDupFaces, gOpenGL, gParallel, gQuads, gHiddenWire,
  gRotBox, gRotVerts, gRotWires, gTwoSided, gCullBack, gBgImage, gStage, gStageSquares, gStageTexture, gLocalAxes,
  gCamFast, gLockPivot, gZoomAuto, gZoomSpeed, gPointsEdit, gAlign, gWorkArea
};
}  // namespace

// Each row gives name, caption, hint, width, toggle group and whether the control is an edit box.
// The position of a row is its slot number, so a row inserted or moved shifts the layout records
// of the slots behind it, and kSlotContextHelp2 must go on matching the ContextHelp2 row. The
// caption is shown only on a button for which no picture can be drawn. An empty hint is replaced
// by the caption and hint of the control's menu command, if it has one.
const TToolbarSlotDef kToolbarSlotDefs[kToolbarSlotCount] = {
    {"OpenNew", "Open", "", 28, gNone, false},
    {"Reload", "Rld", "", 28, gNone, false},
    {"Batch", "Bat", "", 28, gNone, false},
    {"MultiOpen", "MOp", "", 28, gNone, false},
    {"NewText", "Txt", "", 28, gNone, false},
    {"NewModel", "New", "", 28, gNone, false},
    {"AddNewFile", "Add", "", 28, gNone, false},
    {"Save", "Sav", "", 28, gNone, false},
    {"SaveAs", "SvA", "", 28, gNone, false},
    {"SaveViewAsBitmap", "Bmp", "", 28, gNone, false},
    {"CloseObject", "Cls", "", 28, gNone, false},
    {"UseOpenGL", "GL", "", 28, gOpenGL, false},
    {"ContextHelp1", "Help?", "Context-sensitive help (multi try)", 56, gContextHelp, false},
    {"ContextHelp2", "?", "Context-sensitive help (multi try)", 28, gNone, false},
    {"RemoveDuplicateFaces", "DuF", "", 28, gDupFaces, false},
    {"ColorMap", "CMap", "Edit color map", 28, gNone, false},
    {"DemColors", "DEMc", "Edit DEM landscape colors", 28, gNone, false},
    {"DrawPens", "Pens", "Assign colors for pens for drawing", 28, gNone, false},
    {"LightsMaterials", "Lit", "", 28, gNone, false},
    {"EditAttributes", "Attr", "", 28, gNone, false},
    {"CameraLockPivot", "Lock", "", 28, gLockPivot, false},
    {"LayersSelect", "Lay", "", 28, gNone, false},
    {"CameraCenterPivot", "Piv", "", 28, gNone, false},
    {"MakeQuads", "MkQ", "", 28, gNone, false},
    {"DeleteQuads", "DlQ", "", 28, gNone, false},
    {"MergeEdit", "Mrg", "", 28, gNone, false},
    {"PolylinesJoin", "Join", "", 28, gNone, false},
    {"KeyboardExtrude", "ExK", "", 28, gNone, false},
    {"MouseExtrude", "ExM", "", 28, gNone, false},
    {"StlPlaneExtrude", "ExP", "", 28, gNone, false},
    {"ObjectAdjust", "Adj", "", 28, gNone, false},
    {"HardSmoothingNormalsCalculate", "NmH", "", 28, gNone, false},
    {"PointsEdit", "Pts", "", 28, gPointsEdit, false},
    {"AlignActivate", "Aln", "", 28, gAlign, false},
    {"AvatarMake", "Av", "", 28, gNone, false},
    {"ConvertDemTo3d", "D3d", "", 28, gNone, false},
    {"BBoxDisplay", "rBox", "", 28, gRotBox, false},
    {"PointsDisplay", "rPts", "", 28, gRotVerts, false},
    {"WiresDisplay", "rWir", "", 28, gRotWires, false},
    {"CameraRotateX", "RX", "Scroll Button: Rotate camera about the X axis only", 28, gNone, false},
    {"CameraRotateY", "RY", "Scroll Button: Rotate camera about the Y axis only", 28, gNone, false},
    {"CameraRotateZ", "RZ", "Scroll Button: Rotate camera about the Z axis only", 28, gNone, false},
    {"ParallelView", "Par", "", 28, gParallel, false},
    {"SolidView", "Sol", "", 28, gNone, false},
    {"ShadedView", "Shd", "", 28, gNone, false},
    {"FrontView", "Frt", "", 28, gNone, false},
    {"BackView", "Bck", "", 28, gNone, false},
    {"RightView", "Rgt", "", 28, gNone, false},
    {"LeftView", "Lft", "", 28, gNone, false},
    {"TopView", "Top", "", 28, gNone, false},
    {"BottomView", "Bot", "", 28, gNone, false},
    {"WireframeView", "Wir", "", 28, gNone, false},
    {"QuadsView", "Qv", "", 28, gQuads, false},
    {"HiddenWireframeView", "HWr", "", 28, gHiddenWire, false},
    {"ViewRenderOneSide", "1Sd", "", 28, gCullBack, false},
    {"CameraRotateXYZ", "Rot", "Scroll Button: Rotate camera around X, Y and Z axes", 28, gNone, false},
    {"ZoomCamera", "Zm", "Scroll Button: Zoom camera", 28, gNone, false},
    {"PanCamera", "Pan", "Scroll Button: Pan camera", 28, gNone, false},
    {"CenterXView", "CX", "", 28, gNone, false},
    {"CenterZView", "CZ", "", 28, gNone, false},
    {"ZoomInView", "Z+", "", 28, gNone, false},
    {"ZoomOutView", "Z-", "", 28, gNone, false},
    {"Zoom4", "z4", "", 28, gZoomSpeed, false},
    {"Zoom5", "z5", "", 28, gZoomSpeed, false},
    {"Zoom6", "z6", "", 28, gZoomSpeed, false},
    {"CameraResetView", "Rst", "Reset view to defaults", 28, gNone, false},
    {"Area1", "1", "Select Work Area 1", 28, gWorkArea, false},
    {"Area2", "2", "Select Work Area 2", 28, gWorkArea, false},
    {"Area3", "3", "Select Work Area 3", 28, gWorkArea, false},
    {"Area4", "4", "Select Work Area 4", 28, gWorkArea, false},
    {"Area5", "5", "Select Work Area 5", 28, gWorkArea, false},
    {"Area6", "6", "Select Work Area 6", 28, gWorkArea, false},
    {"Area7", "7", "Select Work Area 7", 28, gWorkArea, false},
    {"Area8", "8", "Select Work Area 8", 28, gWorkArea, false},
    {"Area9", "9", "Select Work Area 9", 28, gWorkArea, false},
    {"Area10", "10", "Select Work Area 10", 28, gWorkArea, false},
    {"Area11", "11", "Select Work Area 11", 28, gWorkArea, false},
    {"Area12", "12", "Select Work Area 12", 28, gWorkArea, false},
    {"UseBatchAttributes", "BAt", "", 28, gBatchOnRead, false},
    {"BatchAttributesEdit", "BEd", "Edit and select batch attributes for layers", 28, gNone, false},
    {"ApplyBatchAttributes", "BAp", "", 28, gNone, false},
    {"OpenAllKnownFormats", "OpA", "", 28, gNone, false},
    {"OpenWithOptions", "OpO", "", 28, gNone, false},
    {"SaveWithOptions", "SvO", "", 28, gNone, false},
    {"UVCreate", "UV", "", 28, gNone, false},
    {"RemoveDuplicateVertices", "DuV", "", 28, gDupVerts, false},
    {"AllLayersMerge", "MgA", "", 28, gNone, false},
    {"SelectedLayersMerge", "MgS", "", 28, gNone, false},
    {"SameMaterialsMerge", "MgM", "", 28, gNone, false},
    {"Zoom1", "z1", "", 28, gZoomSpeed, false},
    {"Zoom2", "z2", "", 28, gZoomSpeed, false},
    {"Zoom3", "z3", "", 28, gZoomSpeed, false},
    {"FieldOfViewCamera", "FOV", "Scroll Button: Camera field of view", 28, gNone, false},
    {"RotateSpeedCamera", "Spd", "", 28, gCamFast, false},
    {"CameraDistance", "", "Distance from the camera to the pivot point of the object", 112, gNone, true},
    {"CameraFieldOfView", "", "Field of view for the camera", 56, gNone, true},
    {"ModifyQuads", "MdQ", "", 28, gNone, false},
    {"SoftSmoothingNormalsCalculate", "NmS", "", 28, gNone, false},
    {"ShortcutKey", "Key", "", 28, gNoCtrlKeys, false},
    {"WatertightCheck", "WT", "", 28, gNone, false},
    {"LocalWorldSwitchCamera", "L/W", "", 28, gLocalAxes, false},
    {"LightBothSides", "2Sd", "", 28, gTwoSided, false},
    {"SwitchToolbarSetups", "Lay#", "Switch between the two toolbar setups", 28, gNone, false},
    {"RemoveLayersWatertightCheck", "WTx", "", 28, gNone, false},
    {"EditStage", "StE", "", 28, gNone, false},
    {"UseStage", "Stg", "", 28, gStage, false},
    {"UseStageSquares", "StS", "", 28, gStageSquares, false},
    {"UseStageTexture", "StT", "", 28, gStageTexture, false},
    {"EditBackground", "BgE", "", 28, gNone, false},
    {"UseBackgroundImage", "BgI", "", 28, gBgImage, false},
    {"ZoomAutomatic", "zA", "", 28, gZoomAuto, false},
};

namespace {
// Folds ASCII capitals by setting one bit, 'A' 0x41 to 'a' 0x61, whatever the locale; other bytes
// come back unchanged.
unsigned char Ascii_Lower(unsigned char c) { return c >= 'A' && c <= 'Z' ? c | 0x20 : c; }

// The slots chained by the first letter of their names, lowest first: every
// start of the program looks up each button of the five built-in
// arrangements, and comparing each with all the names took a third of the
// start's instructions.
struct TSlotChains {
  // `head` holds the lowest slot for a folded first letter and `next` the following slot with the
  // same letter; -1 ends a chain or marks a letter no name starts with. With 128 heads, only ASCII
  // letters may be used as an index.
  int16_t head[128], next[kToolbarSlotCount];
  TSlotChains() {
    for (int16_t& h : head) h = -1;
    // Running backwards and putting each slot in front leaves the lowest slot at the head, so a
    // search meets the slots in table order. For 'n', NewModel (5) goes in first and NewText (4)
    // before it: head is 4, next[4] is 5 and next[5] is -1.
    for (int i = kToolbarSlotCount - 1; i >= 0; --i) {
      // Table names must begin with an ASCII character, or this index would run past `head`.
      const unsigned char c = Ascii_Lower(static_cast<unsigned char>(kToolbarSlotDefs[i].name[0]));
      // The old head has to be saved in `next` before the following line replaces it.
      next[i] = head[c];
      head[c] = int16_t(i);
    }
  }
};
}  // namespace

// Returns the slot of a control name, compared without regard to case, or -1 for a null or unknown
// name. An empty name gives -1 too, since its first byte is 0 and that chain is empty. Callers
// must test for -1 before using the result as an index.
int Toolbar_Slot_Of(const char* name) {
  if (!name) return -1;
  const auto first = static_cast<unsigned char>(name[0]);
  // A name starting outside ASCII is compared with every slot: the locale
  // decides what its first letter folds to.
  if (first >= 128) {
    for (int i = 0; i < kToolbarSlotCount; ++i)
      if (strcasecmp(kToolbarSlotDefs[i].name, name) == 0) return i;
    return -1;
  }
  // Built once, by the first call that gets this far; the language makes that first construction
  // safe between threads, and the chains are constant from then on.
  static const TSlotChains chains;
  // "newmodel" starts at slot 4, fails against NewText, moves on to slot 5 and returns it. The
  // full comparison is still needed because a chain shares no more than the first letter.
  for (int i = chains.head[Ascii_Lower(first)]; i >= 0; i = chains.next[i])
    if (strcasecmp(kToolbarSlotDefs[i].name, name) == 0) return i;
  return -1;
}

// Indexed by the kBar constants, so the order of the entries must follow theirs. Each gives rows,
// columns, a running total and the name of the bar's control. The total counts the cells of all
// bars before it: 7 * 20 = 140, plus 5 * 60 = 440, plus 300 = 740, plus 50 * 3 = 890, plus 30 * 8
// = 1130. A change to one bar's rows or columns therefore means new totals for all the bars after
// it; with the popup's 900 cells the whole comes to 2030.
const TBarGrid kBarGrids[6] = {
    {7, 20, 0, "TbBtnStorage"},        {5, 60, 140, "ToolbarUpper"},     {5, 60, 440, "ToolbarLower"},
    {50, 3, 740, "ToolbarVertical1"},  {30, 8, 890, "ToolbarVertical2"}, {30, 30, 1130, "ToolbarPopup"},
};
