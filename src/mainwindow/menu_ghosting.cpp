#include "mainwindow/menu_ghosting.h"

#include <cstring>
#include <iterator>

#include "app/dialog_globals.h"
#include "app/vexabase.h"
#include "io/format_table.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/menus.h"
#include "ui/wrappers.h"

namespace {
// The menu items whose state the refresh decides (each menu header included).
constexpr const char* kResetItems[] = {
    "FileMenu", "FileOpenAs", "FileOpenDemAs", "FileSave", "FileSaveAs", "FileSaveWithOptions",
    "FileSaveViewAsBitmap", "FileSaveHeightsAsAscii", "FileSaveHeightsAsBinary", "FileSaveLatLongProfiles",
    "FileSaveContourLines", "FileSaveContourMap", "FileSaveDemAsXYZ", "FileBar1", "FileBar2", "FileBar3",
    "FileClose", "FileOpenNew", "FileReload", "FileBatch", "FileMultiOpen", "FileNewText", "FileNewModel",
    "FileAddNewFile", "BatchCreateThumbnails", "ConvertBitmapToXyz", "MakeClipMapObject", "FileExit", "PrefsMenu",
    "PrefsBatchAttributes", "PrefsMergeTsInMaterials", "PrefOptions", "PrefsRemoveDuplicateVertices",
    "PrefsRemoveDuplicateFaces", "PrefsSwitchToolbarSetups", "LayersMenu", "OGL_Lights", "EditPrefs",
    "EditBatchAttributes", "LayersBar1", "SelectLayers", "LayersApplyBatchAttributes", "CheckAllLayers",
    "ClearCheckFromLayers", "ChangeLayerName", "TransferLayer", "DeleteLayers", "RemoveEmptyLayers",
    "LayerLowerName", "LayerLowCapName", "LayerUpperName", "LayerAddPrefix", "LayerRemoveChangePrefix",
    "LayerRemoveNumberPrefix", "LayerRenamePlusNumber", "InvertAllTransparencies", "MakeAllOpaque", "ViewerMenu",
    "ViewUseOpenGL", "ViewResetOpenGL", "ViewerBar1", "ViewParallel", "ViewQuads", "ViewHiddenWireframe",
    "ViewObjectBBox", "ViewerBar2", "DisplayBBox", "DisplayPoints", "DisplayWires", "ViewerBar3", "AddColorEdge",
    "AddGreyEdge", "ViewerBar4", "ViewLightBothSides", "ViewCullBackFaces", "ViewerBar5", "ViewEditBackground",
    "ViewUseBackgroundImage", "ViewerBar6", "ViewEditStage", "ViewUseStage", "ViewStageSquares", "ViewStageTexture",
    "ViewerBar7", "OGL_Use_Ambient", "OGL_Use_Diffuse", "OGL_Use_Specular", "OGL_Use_Transparency", "ViewerBar8",
    "OGL_Textures", "OGL_DefaultTexture", "OGL_Replace", "OGL_WhiteBase", "ViewerBar9", "OGL_Use_RWX_Materials",
    "OGL_Use_AW_Filmstrip", "OGL_AW_Filmstrip_Timer", "ShowMenu", "ShowTop", "ShowFront", "ShowRight", "ShowLeft",
    "ShowBack", "ShowBottom", "CameraMenu", "ViewCameraReset", "CameraBar1", "ViewCenterX", "ViewCenterZ",
    "CameraBar2", "ViewCameraLockPivot", "ViewCameraCenterPivot", "CameraBar3", "ViewZoomIn", "ViewZoomOut",
    "CameraBar4", "CameraLocalWorldSwitch", "CameraRotateSpeed", "CameraBar5", "ZoomSpeed1", "ZoomSpeed2",
    "ZoomSpeed3", "ZoomSpeed4", "ZoomSpeed5", "ZoomSpeed6", "Display1Menu", "ViewWireframe", "PaintSolid",
    "PaintShaded", "Display2Menu", "OGL_PointCloud", "OGL_BoundingBox", "OGL_WireframeOneColor",
    "OGL_HiddenWireframeOneColor", "OGL_WireframeMultiColor", "OGL_HiddenWireframeMultiColor", "OGL_Flat_Edge",
    "OGL_Flat", "OGL_Smooth", "ClipboardMenu", "CopyLayersToClipboard", "PasteLayersFromClipboard",
    "PasteMoveLayersFromClipboard", "ReplaceLayersFromClipboard", "DeleteLayersFromClipboard", "Tools1Menu",
    "AdjustObject", "RoamingCameras", "Measure", "MeasureAndCameras", "MergeAllLayers", "MergeSelectedLayers",
    "MergeSameMaterials", "JoinPolylines", "ExtrudeKeyboard", "ExtrudeMouse", "EditMerge", "EditPoints",
    "ModifyQuadFaces", "MakeQuadFaces", "DeleteQuadFaces", "MakeAvatar", "ExtrudeStlPlane", "ReducePolygonsLegacy",
    "TriangleCopy", "TriangleDelete", "TriangleDivide", "TriangleFracture", "TriangleRelocation", "Tools2Menu",
    "Convert3dTo2d", "ConvertContourLinesToDem", "ConvertMeshToDem", "CalculateHardSmoothingNormals",
    "CalculateSoftSmoothingNormals", "EraseSmoothingNormals", "ChangeVertexColors", "ConvertLayerColorToTexture",
    "CreateUV", "EraseTextures", "RelocateTextures", "SetWhiteForUVLayers", "EraseAllLines", "EraseAllPointClouds",
    "EraseAllLinesPointClouds", "Tools3Menu", "CheckWatertightMeshes", "WatertightCheckRemoveLayers",
    "CountMeshesWithClipboardOption", "RemoveTrianglesWithZeroArea", "RemoveOrphanPolygons", "FixSimpleHoles",
    "CalculateMeshVolume", "EditMenu", "DragBox", "PickPoint", "AddTriangle", "PickEdge", "NewEdge", "DragPoint",
    "EditBar5", "FlipX", "FlipY", "FlipZ", "WeldVerts", "PickAll", "DeleteVertexEdge", "DivideEdge",
    "DivideEdgePlusSlide", "DivideEdgePlusSnap", "EdgeSlide", "PointSnap", "RotateGroup", "ScaleGroup",
    "ReduceVertices", "UndoMenu", "UndoVerticesSelected", "UndoVerticesLayer", "UndoVerticesAllLayers",
    "BevelFlagsMenu", "UseUpperFaces", "UseUpperBevels", "UseLowerFaces", "UseLowerBevels", "DivideExtrusion",
    "BevelToolsMenu", "ExtrudeNow", "DisplayGrid", "SnapToGrid", "MoveBevelZero", "SwitchBevelsOutlines",
    "OpenOutline", "CloseOutline", "PickGhostOutline", "UseGhostOutline", "AlignMenu", "ActivateAlign",
    "AlignPresetAll", "AlignPresetSelected", "AlignReverse", "AlignShowAll", "FlipOneSurfaceNormal", "DemMenu",
    "DemSelect2D3D", "DemWireframe", "DemVariableColorRange", "DemBar1", "DemUpDown", "DemNorthSouth", "DemWestEast",
    "DemBar2", "DemCounterClockwise", "DemClockwise", "DemBar3", "DemLoadSpare", "DemClearSpare", "DemSwapSpare",
    "DemBar4", "SmoothCliffs", "MakeLake", "DemAdjustSize", "DemDrawMenu", "AddColors", "Pointer", "Freeform",
    "Line", "Rectangle", "Ellipse", "Polygon", "FilledFreeform", "FilledRectangle", "FilledEllipse", "FilledPolygon",
    "FloodFillBoundary", "FloodFillSurface", "DemUndo", "DemBrushMenu", "brRectangle", "brEllipse", "brPolygon",
    "brFreeform", "brFile", "brCopy", "brPaste", "brUse", "brUpDown", "brNorthSouth", "brWestEast",
    "brCounterClockwise", "brClockwise", "brSmoothCliffs", "brClear", "HelpMenu", "HelpContents", "HelpBar1",
    "HelpUseCustomPopup", "HelpBar2", "HelpBar3",
};

// The toolbar controls the refresh decides: every slot control but the two
// help buttons and the six background and stage controls.
constexpr const char* kResetControls[] = {
    "OpenNew", "Reload", "Batch", "MultiOpen", "NewText", "NewModel", "AddNewFile", "Save", "SaveAs",
    "SaveViewAsBitmap", "CloseObject", "UseOpenGL", "RemoveDuplicateFaces", "ColorMap", "DemColors", "DrawPens",
    "LightsMaterials", "EditAttributes", "CameraLockPivot", "LayersSelect", "CameraCenterPivot", "MakeQuads",
    "DeleteQuads", "MergeEdit", "PolylinesJoin", "KeyboardExtrude", "MouseExtrude", "StlPlaneExtrude",
    "ObjectAdjust", "HardSmoothingNormalsCalculate", "PointsEdit", "AlignActivate", "AvatarMake", "ConvertDemTo3d",
    "BBoxDisplay", "PointsDisplay", "WiresDisplay", "CameraRotateX", "CameraRotateY", "CameraRotateZ",
    "ParallelView", "SolidView", "ShadedView", "FrontView", "BackView", "RightView", "LeftView", "TopView",
    "BottomView", "WireframeView", "QuadsView", "HiddenWireframeView", "ViewRenderOneSide", "CameraRotateXYZ",
    "ZoomCamera", "PanCamera", "CenterXView", "CenterZView", "ZoomInView", "ZoomOutView", "Zoom4", "Zoom5", "Zoom6",
    "CameraResetView", "Area1", "Area2", "Area3", "Area4", "Area5", "Area6", "Area7", "Area8", "Area9", "Area10",
    "Area11", "Area12", "UseBatchAttributes", "BatchAttributesEdit", "ApplyBatchAttributes", "OpenAllKnownFormats",
    "OpenWithOptions", "SaveWithOptions", "UVCreate", "RemoveDuplicateVertices", "AllLayersMerge",
    "SelectedLayersMerge", "SameMaterialsMerge", "Zoom1", "Zoom2", "Zoom3", "FieldOfViewCamera", "RotateSpeedCamera",
    "CameraDistance", "CameraFieldOfView", "ModifyQuads", "SoftSmoothingNormalsCalculate", "ShortcutKey",
    "WatertightCheck", "LocalWorldSwitchCamera", "LightBothSides", "SwitchToolbarSetups",
    "RemoveLayersWatertightCheck", "ZoomAutomatic",
};

bool Is_Fraction_Item(const char* name) {
  for (const char* f : {"OGL_Use_Ambient", "OGL_Use_Diffuse", "OGL_Use_Specular", "OGL_Use_Transparency"})
    if (std::strcmp(name, f) == 0) return true;
  return false;
}

}  // namespace

void Set_Menu_Enabled_Visible_State(TVexaBase& core, const TMainControls& controls) {
  if (!controls.item) return;
  for (const char* name : kResetItems) {
    TMenuItem* item = controls.item(name);
    if (!item) continue;
    if (core.ghostedMenus) item->SetVisible(true);
    // The material fractions cannot change while RenderWare materials are used.
    else item->SetEnabled(Is_Fraction_Item(name) ? core.useRwxMaterials == 0 : true);
  }
}

void Set_Button_Enabled_Visible_State(TVexaBase& core, const TMainControls& controls) {
  if (controls.control)
    for (const char* name : kResetControls)
      if (TControl* c = controls.control(name)) {
        if (core.ghostedButtons) c->SetVisible(true);
        else c->SetEnabled(true);
      }
  if (LayerEditDlg) LayerEditDlg->SetButtonEnabledVisibleState();
  if (DemDlg) DemDlg->SetButtonEnabledVisibleState();
}

void Set_Import_Menu_Labels(TVexaBase& core, const TMainControls& controls) {
  if (!controls.item) return;
  for (int type = 0; type < kInputTypes; ++type) {
    const char* name = Input_Row(type).openItem;
    TMenuItem* item = name ? controls.item(name) : nullptr;
    if (!item) continue;
    int shown = -1;
    if (core.Io().inTypeEnabled[type])
      for (int n = 0; n < core.Io().inLabelCount; ++n)
        if (core.Io().inComboTypes[n] == type) shown = n;
    // A hidden entry keeps the caption it last had. The labels that sort the
    // DXF variants after DXF begin with '_', which a menu does not show.
    if (shown >= 0) {
      const char* label = core.Io().inDisplayLabels[shown];
      item->SetCaption(label[0] == '_' ? label + 1 : label);
    }
    item->SetVisible(shown >= 0);
  }
  if (TMenuItem* orbiter = controls.item("OpenOrbiter")) orbiter->SetVisible(false);
}
