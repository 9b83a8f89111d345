// The five built-in arrangements as data: one line per row of a bar, each
// control preceded by its column.
#include <cstdlib>
#include <cstring>
#include <string>

#include "mainwindow/toolbar_slots.h"

namespace {
// One row of one bar: `bar` is a kBar constant, `row` counts from 0 within that bar, and Apply
// turns the text into records of bar, row and column. A row that stays empty has no entry, like
// row 5 of the vertical bar in kSmall, which sets the work area buttons apart from those above.
struct TRowDef {
  int bar, row;
  // Pairs of column and control name, parted by spaces. Columns count cells, so a skipped number
  // leaves a gap, and a wide control needs the cells after it left out: CameraDistance, 112 wide
  // against 28 for a plain button, stands at 12 in kSmall and the next name at 16.
  const char* cells;
};

// Arrangement 0 uses the upper, lower and vertical bars and puts nothing on the palette or popup
// toolbar. ContextHelp1 is 56 wide, so it stands last in its row at column 21 and has column 22 to
// spread into.
constexpr TRowDef kSmall[] = {
    {kBarUpper, 0,
     "0 OpenNew 1 OpenAllKnownFormats 2 OpenWithOptions 3 Reload 4 Batch 5 MultiOpen 6 NewText 7 NewModel "
     "8 AddNewFile 10 Save 11 SaveAs 12 SaveWithOptions 13 SaveViewAsBitmap 15 CloseObject 17 ObjectAdjust "
     "18 HardSmoothingNormalsCalculate 19 SoftSmoothingNormalsCalculate 20 SwitchToolbarSetups 21 ContextHelp1"},
    {kBarUpper, 1,
     "0 UseBatchAttributes 1 BatchAttributesEdit 2 ApplyBatchAttributes 3 RemoveDuplicateVertices "
     "4 RemoveDuplicateFaces 6 LightsMaterials 7 EditAttributes 8 LayersSelect 10 ModifyQuads 11 MakeQuads "
     "12 DeleteQuads 14 MergeEdit 15 AllLayersMerge 16 SelectedLayersMerge 17 SameMaterialsMerge 19 AlignActivate "
     "20 PointsEdit 21 WatertightCheck 22 RemoveLayersWatertightCheck"},
    {kBarLower, 0,
     "0 UseOpenGL 1 EditBackground 2 EditStage 3 UseStage 4 LightBothSides 5 ParallelView 6 TopView 7 BackView "
     "8 BottomView 9 Zoom1 10 Zoom2 11 Zoom3 12 CameraDistance 16 CameraFieldOfView 18 FieldOfViewCamera "
     "19 LocalWorldSwitchCamera 20 CameraRotateX 21 CameraRotateY 22 CameraRotateZ"},
    {kBarLower, 1,
     "0 CameraResetView 1 UseBackgroundImage 2 UseStageSquares 3 UseStageTexture 4 ViewRenderOneSide 5 QuadsView "
     "6 LeftView 7 FrontView 8 RightView 9 Zoom4 10 Zoom5 11 Zoom6 12 ZoomAutomatic 13 ZoomInView 14 ZoomOutView "
     "15 ZoomCamera 16 CenterXView 17 CenterZView 18 PanCamera 19 CameraLockPivot 20 CameraCenterPivot "
     "21 RotateSpeedCamera 22 CameraRotateXYZ"},
    {kBarVertical, 0, "0 ColorMap 1 DemColors"},
    {kBarVertical, 1, "0 DrawPens 1 UVCreate"},
    {kBarVertical, 2, "0 PolylinesJoin 1 StlPlaneExtrude"},
    {kBarVertical, 3, "0 KeyboardExtrude 1 MouseExtrude"},
    {kBarVertical, 4, "0 ConvertDemTo3d 1 AvatarMake"},
    {kBarVertical, 6, "0 Area1 1 Area2"},
    {kBarVertical, 7, "0 Area3 1 Area4"},
    {kBarVertical, 8, "0 Area5 1 Area6"},
    {kBarVertical, 9, "0 Area7 1 Area8"},
    {kBarVertical, 10, "0 Area9 1 Area10"},
    {kBarVertical, 11, "0 Area11 1 Area12"},
    {kBarVertical, 12, "0 BBoxDisplay 1 SolidView"},
    {kBarVertical, 13, "0 PointsDisplay 1 WireframeView"},
    {kBarVertical, 14, "0 WiresDisplay 1 ShadedView"},
    {kBarVertical, 15, "0 HiddenWireframeView 1 ShortcutKey"},
};

// Popup row 0 of both kSmallPopup and kLargePopup, so a change here shows in arrangements 1 and 3.
// kSmall and kLarge carry the same run of buttons inside a longer upper row and have to be edited
// separately.
constexpr const char* kPopupFiles =
    "0 OpenNew 1 OpenAllKnownFormats 2 OpenWithOptions 3 Reload 4 Batch 5 MultiOpen 6 NewText 7 NewModel "
    "8 AddNewFile 10 Save 11 SaveAs 12 SaveWithOptions 13 SaveViewAsBitmap 15 CloseObject";

// Arrangement 1 fills only the lower bar and the popup toolbar. Popup rows 1, 3, 5 and 7 stay
// empty as spacing, while rows 8 and 9 touch, so the twelve work area buttons form a block of two
// by six at columns 10 to 15.
constexpr TRowDef kSmallPopup[] = {
    {kBarLower, 0,
     "0 UseOpenGL 2 LightBothSides 3 ParallelView 5 Zoom1 6 Zoom2 7 Zoom3 8 CameraDistance 12 CameraFieldOfView "
     "14 FieldOfViewCamera 16 LocalWorldSwitchCamera 17 CameraRotateX 18 CameraRotateY 19 CameraRotateZ "
     "21 ContextHelp1"},
    {kBarLower, 1,
     "0 CameraResetView 2 ViewRenderOneSide 3 QuadsView 5 Zoom4 6 Zoom5 7 Zoom6 8 ZoomAutomatic 9 ZoomInView "
     "10 ZoomOutView 11 ZoomCamera 12 CenterXView 13 CenterZView 14 PanCamera 16 CameraLockPivot "
     "17 CameraCenterPivot 18 RotateSpeedCamera 19 CameraRotateXYZ 21 ShortcutKey 22 SwitchToolbarSetups"},
    {kBarPopup, 0, kPopupFiles},
    {kBarPopup, 2,
     "0 UseBatchAttributes 1 BatchAttributesEdit 2 ApplyBatchAttributes 3 RemoveDuplicateVertices "
     "4 RemoveDuplicateFaces 6 ColorMap 7 DemColors 8 DrawPens 10 LightsMaterials 11 EditAttributes 12 LayersSelect"},
    {kBarPopup, 4,
     "0 ModifyQuads 1 MakeQuads 2 DeleteQuads 4 MergeEdit 6 AllLayersMerge 7 SelectedLayersMerge "
     "8 SameMaterialsMerge 10 PolylinesJoin 12 KeyboardExtrude 13 MouseExtrude 15 StlPlaneExtrude"},
    {kBarPopup, 6,
     "0 ObjectAdjust 1 AlignActivate 3 HardSmoothingNormalsCalculate 4 SoftSmoothingNormalsCalculate 6 UVCreate "
     "8 PointsEdit 10 ConvertDemTo3d 12 AvatarMake 14 WatertightCheck 15 RemoveLayersWatertightCheck"},
    {kBarPopup, 8,
     "0 BBoxDisplay 1 PointsDisplay 2 WiresDisplay 4 EditBackground 5 EditStage 6 UseStage 7 TopView 8 BackView "
     "9 BottomView 10 Area1 11 Area2 12 Area3 13 Area4 14 Area5 15 Area6"},
    {kBarPopup, 9,
     "0 SolidView 1 WireframeView 2 ShadedView 3 HiddenWireframeView 4 UseBackgroundImage 5 UseStageSquares "
     "6 UseStageTexture 7 LeftView 8 FrontView 9 RightView 10 Area7 11 Area8 12 Area9 13 Area10 14 Area11 "
     "15 Area12"},
};

// The palette toolbar rows the two large arrangements share.
constexpr const char* kPaletteView0 =
    "0 UseOpenGL 1 CameraResetView 3 LightBothSides 4 ParallelView 5 TopView 6 BackView 7 BottomView";
// Only kLargePopup takes this string. kLarge spells out the same five buttons because its row also
// has ShortcutKey at column 0, so a change to these columns has to be made in both places.
constexpr const char* kPaletteView1 = "3 ViewRenderOneSide 4 QuadsView 5 LeftView 6 FrontView 7 RightView";
// CameraDistance covers columns 3 to 6, which makes this row end level with ZoomCamera in the row
// below.
constexpr const char* kPaletteZoom0 = "0 Zoom1 1 Zoom2 2 Zoom3 3 CameraDistance";
constexpr const char* kPaletteZoom1 =
    "0 Zoom4 1 Zoom5 2 Zoom6 3 ZoomAutomatic 4 ZoomInView 5 ZoomOutView 6 ZoomCamera";
// The jump from 0 to 2 leaves room for CameraFieldOfView, which is two buttons wide. Column 7 is
// the last one the palette grid has.
constexpr const char* kPaletteCamera0 =
    "0 CameraFieldOfView 2 FieldOfViewCamera 4 LocalWorldSwitchCamera 5 CameraRotateX 6 CameraRotateY "
    "7 CameraRotateZ";
constexpr const char* kPaletteCamera1 =
    "0 CenterXView 1 CenterZView 2 PanCamera 4 CameraLockPivot 5 CameraCenterPivot 6 RotateSpeedCamera "
    "7 CameraRotateXYZ";

// Arrangements 2 and 4: the view, zoom and camera controls sit on the palette, and neither the
// vertical bar nor the popup toolbar is used.
constexpr TRowDef kLarge[] = {
    {kBarUpper, 0,
     "0 OpenNew 1 OpenAllKnownFormats 2 OpenWithOptions 3 Reload 4 Batch 5 MultiOpen 6 NewText 7 NewModel "
     "8 AddNewFile 10 Save 11 SaveAs 12 SaveWithOptions 13 SaveViewAsBitmap 15 CloseObject 17 ObjectAdjust "
     "19 HardSmoothingNormalsCalculate 20 SoftSmoothingNormalsCalculate 23 SwitchToolbarSetups 24 ContextHelp1"},
    {kBarUpper, 1,
     "0 UseBatchAttributes 1 BatchAttributesEdit 2 ApplyBatchAttributes 3 RemoveDuplicateVertices "
     "4 RemoveDuplicateFaces 6 LightsMaterials 7 EditAttributes 8 LayersSelect 10 ModifyQuads 11 MakeQuads "
     "12 DeleteQuads 14 MergeEdit 16 AllLayersMerge 17 SelectedLayersMerge 18 SameMaterialsMerge "
     "20 AlignActivate 21 UVCreate 22 PointsEdit 23 AvatarMake 24 WatertightCheck 25 RemoveLayersWatertightCheck"},
    {kBarLower, 0,
     "0 Area1 1 Area2 2 Area3 3 Area4 4 Area5 5 Area6 6 Area7 7 Area8 8 Area9 9 Area10 10 Area11 11 Area12 "
     "13 ColorMap 14 DemColors 15 DrawPens 17 PolylinesJoin 18 KeyboardExtrude 19 MouseExtrude 20 StlPlaneExtrude "
     "22 ConvertDemTo3d"},
    {kBarPalette, 0, kPaletteView0},
    {kBarPalette, 1, "0 ShortcutKey 3 ViewRenderOneSide 4 QuadsView 5 LeftView 6 FrontView 7 RightView"},
    {kBarPalette, 2, kPaletteZoom0},
    {kBarPalette, 3, kPaletteZoom1},
    {kBarPalette, 4, kPaletteCamera0},
    {kBarPalette, 5, kPaletteCamera1},
    {kBarPalette, 6, "3 EditBackground 4 EditStage 5 UseStage 6 UseStageSquares 7 UseStageTexture"},
    {kBarPalette, 7,
     "0 BBoxDisplay 1 PointsDisplay 2 WiresDisplay 3 UseBackgroundImage 4 SolidView 5 WireframeView 6 ShadedView "
     "7 HiddenWireframeView"},
};

// Arrangement 3 uses the palette and the popup toolbar alone. ContextHelp1 at column 6 fills the
// palette's last two columns, 6 and 7, so nothing can follow it in that row.
constexpr TRowDef kLargePopup[] = {
    {kBarPalette, 0, "0 Area1 1 Area2 2 Area3 3 Area4 4 Area5 5 Area6 6 ContextHelp1"},
    {kBarPalette, 1, "0 Area7 1 Area8 2 Area9 3 Area10 4 Area11 5 Area12 6 ShortcutKey 7 SwitchToolbarSetups"},
    {kBarPalette, 2, kPaletteView0},
    {kBarPalette, 3, kPaletteView1},
    {kBarPalette, 4, kPaletteZoom0},
    {kBarPalette, 5, kPaletteZoom1},
    {kBarPalette, 6, kPaletteCamera0},
    {kBarPalette, 7, kPaletteCamera1},
    {kBarPopup, 0, kPopupFiles},
    {kBarPopup, 2,
     "0 UseBatchAttributes 1 BatchAttributesEdit 2 ApplyBatchAttributes 3 RemoveDuplicateVertices "
     "4 RemoveDuplicateFaces 7 ColorMap 8 DemColors 9 DrawPens 11 LightsMaterials 12 EditAttributes "
     "13 LayersSelect 15 ConvertDemTo3d"},
    {kBarPopup, 4,
     "0 PolylinesJoin 2 KeyboardExtrude 3 MouseExtrude 5 StlPlaneExtrude 7 ObjectAdjust 8 AlignActivate "
     "9 UVCreate 10 PointsEdit 12 HardSmoothingNormalsCalculate 13 SoftSmoothingNormalsCalculate 15 AvatarMake"},
    {kBarPopup, 6,
     "0 MergeEdit 2 AllLayersMerge 3 SelectedLayersMerge 4 SameMaterialsMerge 7 ModifyQuads 8 MakeQuads "
     "9 DeleteQuads 11 WatertightCheck 12 RemoveLayersWatertightCheck"},
    {kBarPopup, 8,
     "0 BBoxDisplay 1 PointsDisplay 2 WiresDisplay 4 SolidView 5 WireframeView 6 ShadedView "
     "8 HiddenWireframeView 10 EditBackground 11 UseBackgroundImage 12 EditStage 13 UseStage 14 UseStageSquares "
     "15 UseStageTexture"},
};

// Writes the place of each control named in `rows` into `slots`, which is indexed by slot number.
// Columns are copied as they stand, without a look at widths or at the size of the bar's grid, so
// the tables themselves must keep controls from sharing cells. If a name comes twice, the later
// place wins.
template <size_t N>
void Apply(const TRowDef (&rows)[N], int32_t (*slots)[3]) {
  for (const TRowDef& r : rows) {
    const char* p = r.cells;
    // Each pass takes one pair. "12 CameraDistance 16 CameraFieldOfView" in row 0 of the lower bar
    // first gives {kBarLower, 0, 12} for CameraDistance and leaves `p` on the 16.
    while (*p) {
      char* end = nullptr;
      // strtol stops at the space behind the number, and `end` tells where the search for the name
      // begins.
      const long column = std::strtol(p, &end, 10);
      p = end;
      while (*p == ' ') ++p;
      // The last name of a row has no space after it, so its end is the end of the text.
      const char* nameEnd = std::strchr(p, ' ');
      if (!nameEnd) nameEnd = p + std::strlen(p);
      // The name is copied because the lookup wants a terminated string; the temporary lives until
      // the call has returned.
      const int slot = Toolbar_Slot_Of(std::string(p, nameEnd).c_str());
      // A name that no slot carries is passed over silently, so a misspelt one shows up only as a
      // control left where Fill_Default_Arrangement first put it.
      if (slot >= 0) {
        slots[slot][0] = r.bar;
        slots[slot][1] = r.row;
        slots[slot][2] = int32_t(column);
      }
      p = nameEnd;
      while (*p == ' ') ++p;
    }
  }
}
}  // namespace

// Fills `slots`, which must have room for kToolbarSlotCount records of bar, row and column, with
// built-in arrangement `which`, counted from 0. Numbers outside 0 to 4 are accepted too and give
// kLarge.
void Fill_Default_Arrangement(int which, int32_t (*slots)[3]) {
  // Every record is reset first, since Apply touches only the controls its table names and the
  // others would keep the places of an earlier arrangement.
  for (int i = 0; i < kToolbarSlotCount; ++i) slots[i][0] = slots[i][1] = slots[i][2] = 0;
  // None of the tables names ContextHelp2, so this value stands whichever one is applied.
  slots[kSlotContextHelp2][0] = kBarHidden;
  switch (which) {
    case 0: Apply(kSmall, slots); break;
    case 1: Apply(kSmallPopup, slots); break;
    case 3: Apply(kLargePopup, slots); break;
    default: Apply(kLarge, slots); break;  // the fifth is the same as the third
  }
}
