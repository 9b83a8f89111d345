#include "mainwindow/click_handlers.h"

#include <array>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/vexabase.h"
#include "avatars/avatar_model.h"
#include "commands/commands_part.h"
#include "io/format_table.h"
#include "io/iotypes.h"
#include "mainwindow/button_place_dialog.h"
#include "mainwindow/command_table.h"
#include "mainwindow/help_commands.h"
#include "mainwindow/avatar_page_area.h"
#include "mainwindow/toolbars.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/menus.h"

namespace {
#define RUN(...) [](TVexaBase& c) { __VA_ARGS__; }
// The Open As items of the input types have no rows here: Click_Rows() adds them.
constexpr TClickHandler kHandlers[] = {
    {"OpenOrbiterClick", "OpenOrbiter", "", "", nullptr},
    {"FileOpenNewClick", "FileOpenNew", "OpenNew", "Cm_File_Open_New", RUN(c.Commands().Cm_File_Open_New())},
    {"FileOpenAllKnownFormatsClick", "FileOpenAllKnownFormats", "OpenAllKnownFormats", "Cm_File_Open_New", RUN(c.openAllKnownFormats = 1; c.Commands().Cm_File_Open_New())},
    {"FileOpenWithOptionsClick", "FileOpenWithOptions", "OpenWithOptions", "Cm_File_Open_With_Options", RUN(c.Commands().Cm_File_Open_With_Options())},
    {"FileReloadClick", "FileReload", "Reload", "Cm_File_Reload", RUN(c.Commands().Cm_File_Reload())},
    {"FileBatchClick", "FileBatch", "Batch", "Cm_File_Batch", RUN(c.Commands().Cm_File_Batch())},
    {"FileMultiOpenClick", "FileMultiOpen", "MultiOpen", "Cm_File_Multi_Open", RUN(c.Commands().Cm_File_Multi_Open())},
    {"FileNewTextClick", "FileNewText", "NewText", "Cm_File_New_Text", RUN(c.Commands().Cm_File_New_Text())},
    {"FileNewModelClick", "FileNewModel", "NewModel", "Cm_File_New_Model", RUN(c.Commands().Cm_File_New_Model())},
    {"FileAddNewFileClick", "FileAddNewFile", "AddNewFile", "Cm_File_Add_New_File", RUN(c.Commands().Cm_File_Add_New_File(1))},
    {"BatchCreateThumbnailsClick", "BatchCreateThumbnails", "", "Cm_Batch_Create_Thumbnails", RUN(c.Commands().Cm_Batch_Create_Thumbnails())},
    {"ConvertBitmapToXyzClick", "ConvertBitmapToXyz", "", "Cm_Convert_Bitmap_To_XYZ", RUN(c.Commands().Cm_Convert_Bitmap_To_XYZ())},
    {"MakeClipMapObjectClick", "MakeClipMapObject", "", "Cm_Make_Clip_Map_Object", RUN(c.Commands().Cm_Make_Clip_Map_Object())},
    {"FileSaveClick", "FileSave", "Save", "Cm_File_Save", RUN(c.Commands().Cm_File_Save())},
    {"FileSaveAsClick", "FileSaveAs", "SaveAs", "Cm_File_Save_As", RUN(c.Commands().Cm_File_Save_As())},
    {"FileSaveWithOptionsClick", "FileSaveWithOptions", "SaveWithOptions", "Cm_File_Save_With_Options", RUN(c.Commands().Cm_File_Save_With_Options())},
    {"FileSaveViewAsBitmapClick", "FileSaveViewAsBitmap", "SaveViewAsBitmap", "Cm_File_Save_View_As_Bitmap", RUN(c.Commands().Cm_File_Save_View_As_Bitmap())},
    {"FileCloseClick", "FileClose", "CloseObject", "Cm_File_Close", RUN(c.Commands().Cm_File_Close())},
    {"FileExitClick", "FileExit", "", "Cm_File_Exit", RUN(c.Commands().Cm_File_Exit())},
    {"PrefsBatchAttributesClick", "PrefsBatchAttributes", "UseBatchAttributes", "Cm_Prefs_Batch_Attributes", RUN(c.Commands().Cm_Prefs_Batch_Attributes())},
    {"PrefsKeyboardShortcutsClick", "PrefsKeyboardShortcuts", "", "Cm_Prefs_Keyboard_Shortcuts", RUN(c.Commands().Cm_Prefs_Keyboard_Shortcuts())},
    {"PrefsShortcutKeyClick", "PrefsShortcutKey", "ShortcutKey", "Cm_Prefs_Shortcut_Key", RUN(c.Commands().Cm_Prefs_Shortcut_Key())},
    {"PrefsMergeTsInMaterialsClick", "PrefsMergeTsInMaterials", "", "Cm_Prefs_Merge_TS_In_Materials", RUN(c.Commands().Cm_Prefs_Merge_TS_In_Materials())},
    {"PrefOptionsClick", "PrefOptions", "", "Cm_Prefs_Options", RUN(c.Commands().Cm_Prefs_Options())},
    {"PrefsRemoveDuplicateVerticesClick", "PrefsRemoveDuplicateVertices", "RemoveDuplicateVertices", "Cm_Prefs_Remove_Duplicate_Vertices_On_Merge", RUN(c.Commands().Cm_Prefs_Remove_Duplicate_Vertices_On_Merge())},
    {"PrefsRemoveDuplicateFacesClick", "PrefsRemoveDuplicateFaces", "RemoveDuplicateFaces", "Cm_Prefs_Remove_Duplicate_Faces_On_Merge", RUN(c.Commands().Cm_Prefs_Remove_Duplicate_Faces_On_Merge())},
    {"OpenTrueTypeClick", "OpenTrueType", "", "Cm_File_Open_As", RUN(c.Commands().Cm_File_Open_As(-1))},
    {"FileSaveHeightsAsAsciiClick", "FileSaveHeightsAsAscii", "", "Cm_File_Save_Heights_As_Ascii", RUN(c.Commands().Cm_File_Save_Heights_As_Ascii())},
    {"FileSaveHeightsAsBinaryClick", "FileSaveHeightsAsBinary", "", "Cm_File_Save_Heights_As_Binary", RUN(c.Commands().Cm_File_Save_Heights_As_Binary())},
    {"FileSaveLatLongProfilesClick", "FileSaveLatLongProfiles", "", "Cm_File_Save_Lat_Long_Profiles", RUN(c.Commands().Cm_File_Save_Lat_Long_Profiles())},
    {"FileSaveContourLinesClick", "FileSaveContourLines", "", "Cm_File_Save_Contour_Lines", RUN(c.Commands().Cm_File_Save_Contour_Lines())},
    {"FileSaveContourMapClick", "FileSaveContourMap", "", "Cm_File_Save_Contour_Map", RUN(c.Commands().Cm_File_Save_Contour_Map())},
    {"FileSaveDemAsXYZClick", "FileSaveDemAsXYZ", "", "Cm_File_Save_Dem_As_Xyz", RUN(c.Commands().Cm_File_Save_Dem_As_Xyz())},
    {"PrefsModifyToolbarsClick", "PrefsModifyToolbars", "", "Modify_Toolbars", RUN(Modify_Toolbars(c))},
    {"PrefsShowHidePopupToolbarClick", "PrefsShowHidePopupToolbar", "", "Cm_Show_Hide_Popup_Toolbar", RUN(c.Commands().Cm_Show_Hide_Popup_Toolbar())},
    {"PrefsSwitchToolbarSetupsClick", "PrefsSwitchToolbarSetups", "SwitchToolbarSetups", "Cm_Switch_Toolbar_Layouts", RUN(c.Commands().Cm_Switch_Toolbar_Layouts())},
    {"Area1Click", "WorkArea1", "Area1", "Cm_Switch_WorkArea", RUN(c.Commands().Cm_Switch_WorkArea(0))},
    {"Area2Click", "WorkArea2", "Area2", "Cm_Switch_WorkArea", RUN(c.Commands().Cm_Switch_WorkArea(1))},
    {"Area3Click", "WorkArea3", "Area3", "Cm_Switch_WorkArea", RUN(c.Commands().Cm_Switch_WorkArea(2))},
    {"Area4Click", "WorkArea4", "Area4", "Cm_Switch_WorkArea", RUN(c.Commands().Cm_Switch_WorkArea(3))},
    {"Area5Click", "WorkArea5", "Area5", "Cm_Switch_WorkArea", RUN(c.Commands().Cm_Switch_WorkArea(4))},
    {"Area6Click", "WorkArea6", "Area6", "Cm_Switch_WorkArea", RUN(c.Commands().Cm_Switch_WorkArea(5))},
    {"Area7Click", "WorkArea7", "Area7", "Cm_Switch_WorkArea", RUN(c.Commands().Cm_Switch_WorkArea(6))},
    {"Area8Click", "WorkArea8", "Area8", "Cm_Switch_WorkArea", RUN(c.Commands().Cm_Switch_WorkArea(7))},
    {"Area9Click", "WorkArea9", "Area9", "Cm_Switch_WorkArea", RUN(c.Commands().Cm_Switch_WorkArea(8))},
    {"Area10Click", "WorkArea10", "Area10", "Cm_Switch_WorkArea", RUN(c.Commands().Cm_Switch_WorkArea(9))},
    {"Area11Click", "WorkArea11", "Area11", "Cm_Switch_WorkArea", RUN(c.Commands().Cm_Switch_WorkArea(10))},
    {"Area12Click", "WorkArea12", "Area12", "Cm_Switch_WorkArea", RUN(c.Commands().Cm_Switch_WorkArea(11))},
    {"OGL_LightsClick", "OGL_Lights", "LightsMaterials", "Cm_Layers_Adjust_Lights_And_Materials", RUN(c.Commands().Cm_Layers_Adjust_Lights_And_Materials())},
    {"EditPrefsClick", "EditPrefs", "EditAttributes", "Cm_Layers_Attributes", RUN(c.Commands().Cm_Layers_Attributes())},
    {"EditBatchAttributesClick", "EditBatchAttributes", "BatchAttributesEdit", "Cm_Layers_Batch_Attributes", RUN(c.Commands().Cm_Layers_Batch_Attributes())},
    {"SelectLayersClick", "SelectLayers", "LayersSelect", "Cm_Layers_Select", RUN(c.Commands().Cm_Layers_Select())},
    {"LayersApplyBatchAttributesClick", "LayersApplyBatchAttributes", "ApplyBatchAttributes", "Cm_Layers_Apply_Batch_Attributes", RUN(c.Commands().Cm_Layers_Apply_Batch_Attributes())},
    {"CheckAllLayersClick", "CheckAllLayers", "", "Cm_Layers_Check_All", RUN(c.Commands().Cm_Layers_Check_All())},
    {"ClearCheckFromLayersClick", "ClearCheckFromLayers", "", "Cm_Layers_Clear_Checks", RUN(c.Commands().Cm_Layers_Clear_Checks())},
    {"InvertAllLayersClick", "InvertAllLayers", "", "Cm_Layers_Invert_Checks", RUN(c.Commands().Cm_Layers_Invert_Checks())},
    {"ChangeLayerNameClick", "ChangeLayerName", "", "Cm_Layers_Change_Name", RUN(c.Commands().Cm_Layers_Change_Name())},
    {"TransferLayerClick", "TransferLayer", "", "Cm_Layers_Transfer", RUN(c.Commands().Cm_Layers_Transfer())},
    {"DeleteLayersClick", "DeleteLayers", "", "Cm_Layers_Delete", RUN(c.Commands().Cm_Layers_Delete())},
    {"RemoveEmptyLayersClick", "RemoveEmptyLayers", "", "Cm_Layers_Remove_Empty", RUN(c.Commands().Cm_Layers_Remove_Empty())},
    {"LayerLowerNameClick", "LayerLowerName", "", "Cm_Layers_Names_Lower", RUN(c.Commands().Cm_Layers_Names_Lower())},
    {"LayerLowCapNameClick", "LayerLowCapName", "", "Cm_Layers_Names_LowCap", RUN(c.Commands().Cm_Layers_Names_LowCap())},
    {"LayerUpperNameClick", "LayerUpperName", "", "Cm_Layers_Names_Upper", RUN(c.Commands().Cm_Layers_Names_Upper())},
    {"LayerAddPrefixClick", "LayerAddPrefix", "", "Cm_Layers_Add_Prefix", RUN(c.Commands().Cm_Layers_Add_Prefix())},
    {"LayerRemoveChangePrefixClick", "LayerRemoveChangePrefix", "", "Cm_Layers_Remove_Change_Prefix", RUN(c.Commands().Cm_Layers_Remove_Change_Prefix())},
    {"LayerRemoveNumberPrefixClick", "LayerRemoveNumberPrefix", "", "Cm_Layers_Remove_Number_Prefix", RUN(c.Commands().Cm_Layers_Remove_Number_Prefix())},
    {"LayerRenamePlusNumberClick", "LayerRenamePlusNumber", "", "Cm_Layers_Rename_Plus_Number", RUN(c.Commands().Cm_Layers_Rename_Plus_Number())},
    {"InvertAllTransparenciesClick", "InvertAllTransparencies", "", "Cm_Layers_Invert_All_Transparencies", RUN(c.Commands().Cm_Layers_Invert_All_Transparencies())},
    {"MakeAllOpaqueClick", "MakeAllOpaque", "", "Cm_Layers_Make_All_Opaque", RUN(c.Commands().Cm_Layers_Make_All_Opaque())},
    {"ViewUseOpenGLClick", "ViewUseOpenGL", "UseOpenGL", "Cm_Viewer_Use_OpenGL", RUN(c.Commands().Cm_Viewer_Use_OpenGL())},
    {"ViewResetOpenGLClick", "ViewResetOpenGL", "", "Cm_Viewer_Reset_OpenGL", RUN(c.Commands().Cm_Viewer_Reset_OpenGL())},
    {"ViewParallelClick", "ViewParallel", "ParallelView", "Cm_Viewer_Parallel", RUN(c.Commands().Cm_Viewer_Parallel())},
    {"ViewQuadsClick", "ViewQuads", "QuadsView", "Cm_Viewer_Quads", RUN(c.Commands().Cm_Viewer_Quads())},
    {"ViewHiddenWireframeClick", "ViewHiddenWireframe", "HiddenWireframeView", "Cm_Viewer_Hidden_Wireframe", RUN(c.Commands().Cm_Viewer_Hidden_Wireframe())},
    {"ViewObjectBBoxClick", "ViewObjectBBox", "", "Cm_Viewer_Object_Bounding_Box", RUN(c.Commands().Cm_Viewer_Object_Bounding_Box())},
    {"DisplayBBoxClick", "DisplayBBox", "BBoxDisplay", "Cm_Viewer_Rotation_Display_Uses_Bounding_Box", RUN(c.Commands().Cm_Viewer_Rotation_Display_Uses_Bounding_Box())},
    {"DisplayPointsClick", "DisplayPoints", "PointsDisplay", "Cm_Viewer_Rotation_Display_Uses_Vertices", RUN(c.Commands().Cm_Viewer_Rotation_Display_Uses_Vertices())},
    {"DisplayWiresClick", "DisplayWires", "WiresDisplay", "Cm_Viewer_Rotation_Display_Uses_Wireframe", RUN(c.Commands().Cm_Viewer_Rotation_Display_Uses_Wireframe())},
    {"AddColorEdgeClick", "AddColorEdge", "", "Cm_Viewer_Add_Edge_For_Color_Mode", RUN(c.Commands().Cm_Viewer_Add_Edge_For_Color_Mode())},
    {"AddGreyEdgeClick", "AddGreyEdge", "", "Cm_Viewer_Add_Edge_For_Grey_Mode", RUN(c.Commands().Cm_Viewer_Add_Edge_For_Grey_Mode())},
    {"ViewLightBothSidesClick", "ViewLightBothSides", "LightBothSides", "Cm_Viewer_2_Sided_Lighting", RUN(c.Commands().Cm_Viewer_2_Sided_Lighting())},
    {"ViewCullBackFacesClick", "ViewCullBackFaces", "ViewRenderOneSide", "Cm_Viewer_Cull_Back_Faces", RUN(c.Commands().Cm_Viewer_Cull_Back_Faces())},
    {"ViewEditBackgroundClick", "ViewEditBackground", "EditBackground", "Cm_Viewer_Edit_Background", RUN(c.Commands().Cm_Viewer_Edit_Background())},
    {"ViewUseBackgroundImageClick", "ViewUseBackgroundImage", "UseBackgroundImage", "Cm_Viewer_Use_Background_Image", RUN(c.Commands().Cm_Viewer_Use_Background_Image())},
    {"ViewEditStageClick", "ViewEditStage", "EditStage", "Cm_Viewer_Edit_Stage", RUN(c.Commands().Cm_Viewer_Edit_Stage())},
    {"ViewUseStageClick", "ViewUseStage", "UseStage", "Cm_Viewer_Use_Stage", RUN(c.Commands().Cm_Viewer_Use_Stage())},
    {"ViewStageSquaresClick", "ViewStageSquares", "UseStageSquares", "Cm_Viewer_Use_Stage_Squares", RUN(c.Commands().Cm_Viewer_Use_Stage_Squares())},
    {"ViewStageTextureClick", "ViewStageTexture", "UseStageTexture", "Cm_Viewer_Use_Texture_On_Stage", RUN(c.Commands().Cm_Viewer_Use_Texture_On_Stage())},
    {"OGL_Use_AmbientClick", "OGL_Use_Ambient", "", "Cm_Viewer_Use_Fraction_Ambient", RUN(c.Commands().Cm_Viewer_Use_Fraction_Ambient())},
    {"OGL_Use_DiffuseClick", "OGL_Use_Diffuse", "", "Cm_Viewer_Use_Fraction_Diffuse", RUN(c.Commands().Cm_Viewer_Use_Fraction_Diffuse())},
    {"OGL_Use_SpecularClick", "OGL_Use_Specular", "", "Cm_Viewer_Use_Fraction_Specular", RUN(c.Commands().Cm_Viewer_Use_Fraction_Specular())},
    {"OGL_Use_TransparencyClick", "OGL_Use_Transparency", "", "Cm_Viewer_Use_Fraction_Transparency", RUN(c.Commands().Cm_Viewer_Use_Fraction_Transparency())},
    {"OGL_TexturesClick", "OGL_Textures", "", "Cm_Viewer_Use_Textures", RUN(c.Commands().Cm_Viewer_Use_Textures())},
    {"OGL_DefaultTextureClick", "OGL_DefaultTexture", "", "Cm_Viewer_Use_Default_Texture", RUN(c.Commands().Cm_Viewer_Use_Default_Texture())},
    {"OGL_ReplaceClick", "OGL_Replace", "", "Cm_Viewer_Use_Texture_Mode_GL_REPLACE", RUN(c.Commands().Cm_Viewer_Use_Texture_Mode_GL_REPLACE())},
    {"OGL_WhiteBaseClick", "OGL_WhiteBase", "", "Cm_Viewer_Use_Color_White_With_Textures", RUN(c.Commands().Cm_Viewer_Use_Color_White_With_Textures())},
    {"OGL_Use_RWX_MaterialsClick", "OGL_Use_RWX_Materials", "", "Cm_Viewer_Use_RWX_Materials", RUN(c.Commands().Cm_Viewer_Use_RWX_Materials())},
    {"OGL_Use_AW_FilmstripClick", "OGL_Use_AW_Filmstrip", "", "Cm_Viewer_Use_AW_Filmstrip", RUN(c.Commands().Cm_Viewer_Use_AW_Filmstrip())},
    {"OGL_AW_Filmstrip_TimerClick", "OGL_AW_Filmstrip_Timer", "", "Cm_Viewer_AW_Filmstrip_Timer", RUN(c.Commands().Cm_Viewer_AW_Filmstrip_Timer())},
    {"ViewCameraResetClick", "ViewCameraReset", "CameraResetView", "Cm_Camera_Reset", RUN(c.Commands().Cm_Camera_Reset())},
    {"ViewCenterXClick", "ViewCenterX", "CenterXView", "Cm_Camera_Center_X", RUN(c.Commands().Cm_Camera_Center_X())},
    {"ViewCenterZClick", "ViewCenterZ", "CenterZView", "Cm_Camera_Center_Z", RUN(c.Commands().Cm_Camera_Center_Z())},
    {"CameraLocalWorldSwitchClick", "CameraLocalWorldSwitch", "LocalWorldSwitchCamera", "Cm_Camera_Local_World_Axis_Switch", RUN(c.Commands().Cm_Camera_Local_World_Axis_Switch())},
    {"RotateSpeedCameraClick", "CameraRotateSpeed", "RotateSpeedCamera", "Cm_Camera_Rotate_Speed", RUN(c.Commands().Cm_Camera_Rotate_Speed())},
    {"ViewCameraLockPivotClick", "ViewCameraLockPivot", "CameraLockPivot", "Cm_Camera_Lock_Pivot", RUN(c.Commands().Cm_Camera_Lock_Pivot())},
    {"ViewCameraCenterPivotClick", "ViewCameraCenterPivot", "CameraCenterPivot", "Cm_Camera_Center_Pivot", RUN(c.Commands().Cm_Camera_Center_Pivot())},
    {"ViewZoomInClick", "ViewZoomIn", "ZoomInView", "Cm_Camera_Zoom_In", RUN(c.Commands().Cm_Camera_Zoom_In())},
    {"ViewZoomOutClick", "ViewZoomOut", "ZoomOutView", "Cm_Camera_Zoom_Out", RUN(c.Commands().Cm_Camera_Zoom_Out())},
    {"ZoomSpeedAutomaticClick", "ZoomSpeedAutomatic", "ZoomAutomatic", "Cm_Camera_Zoom_Speed_Automatic", RUN(c.Commands().Cm_Camera_Zoom_Speed_Automatic())},
    {"ZoomSpeed1Click", "ZoomSpeed1", "Zoom1", "Cm_Camera_Zoom_Speed_1", RUN(c.Commands().Cm_Camera_Zoom_Speed_1())},
    {"ZoomSpeed2Click", "ZoomSpeed2", "Zoom2", "Cm_Camera_Zoom_Speed_2", RUN(c.Commands().Cm_Camera_Zoom_Speed_2())},
    {"ZoomSpeed3Click", "ZoomSpeed3", "Zoom3", "Cm_Camera_Zoom_Speed_3", RUN(c.Commands().Cm_Camera_Zoom_Speed_3())},
    {"ZoomSpeed4Click", "ZoomSpeed4", "Zoom4", "Cm_Camera_Zoom_Speed_4", RUN(c.Commands().Cm_Camera_Zoom_Speed_4())},
    {"ZoomSpeed5Click", "ZoomSpeed5", "Zoom5", "Cm_Camera_Zoom_Speed_5", RUN(c.Commands().Cm_Camera_Zoom_Speed_5())},
    {"ZoomSpeed6Click", "ZoomSpeed6", "Zoom6", "Cm_Camera_Zoom_Speed_6", RUN(c.Commands().Cm_Camera_Zoom_Speed_6())},
    {"ViewWireframeClick", "ViewWireframe", "WireframeView", "Cm_Display_Wireframe", RUN(c.Commands().Cm_Display_Wireframe())},
    {"PaintSolidClick", "PaintSolid", "SolidView", "Cm_Display_Colors", RUN(c.Commands().Cm_Display_Colors())},
    {"PaintShadedClick", "PaintShaded", "ShadedView", "Cm_Display_Greys", RUN(c.Commands().Cm_Display_Greys())},
    {"OGL_PointCloudClick", "OGL_PointCloud", "", "Cm_Display_Point_Cloud", RUN(c.Commands().Cm_Display_Point_Cloud())},
    {"OGL_BoundingBoxClick", "OGL_BoundingBox", "", "Cm_Display_Bounding_Boxes", RUN(c.Commands().Cm_Display_Bounding_Boxes())},
    {"OGL_WireframeOneColorClick", "OGL_WireframeOneColor", "", "Cm_Display_Wireframe_One_Color", RUN(c.Commands().Cm_Display_Wireframe_One_Color())},
    {"OGL_HiddenWireframeOneColorClick", "OGL_HiddenWireframeOneColor", "", "Cm_Display_Hidden_Wireframe_One_Color", RUN(c.Commands().Cm_Display_Hidden_Wireframe_One_Color())},
    {"OGL_WireframeMultiColorClick", "OGL_WireframeMultiColor", "", "Cm_Display_Wireframe_Multi_Color", RUN(c.Commands().Cm_Display_Wireframe_Multi_Color())},
    {"OGL_HiddenWireframeMultiColorClick", "OGL_HiddenWireframeMultiColor", "", "Cm_Display_Hidden_Wireframe_Multi_Color", RUN(c.Commands().Cm_Display_Hidden_Wireframe_Multi_Color())},
    {"OGL_FlatClick", "OGL_Flat", "", "Cm_Display_Flat_Shading", RUN(c.Commands().Cm_Display_Flat_Shading())},
    {"OGL_SmoothClick", "OGL_Smooth", "", "Cm_Display_Smooth_Shading", RUN(c.Commands().Cm_Display_Smooth_Shading())},
    {"OGL_Flat_EdgeClick", "OGL_Flat_Edge", "", "Cm_Display_Flat_Shading_With_Edges", RUN(c.Commands().Cm_Display_Flat_Shading_With_Edges())},
    {"OGL_Smooth_EdgeClick", "OGL_Smooth_Edge", "", "Cm_Display_Smooth_Shading_With_Edges", RUN(c.Commands().Cm_Display_Smooth_Shading_With_Edges())},
    {"ShowFrontClick", "ShowFront", "FrontView", "Cm_Show_Front", RUN(c.Commands().Cm_Show_Front())},
    {"ShowBackClick", "ShowBack", "BackView", "Cm_Show_Back", RUN(c.Commands().Cm_Show_Back())},
    {"ShowRightClick", "ShowRight", "RightView", "Cm_Show_Right", RUN(c.Commands().Cm_Show_Right())},
    {"ShowLeftClick", "ShowLeft", "LeftView", "Cm_Show_Left", RUN(c.Commands().Cm_Show_Left())},
    {"ShowTopClick", "ShowTop", "TopView", "Cm_Show_Top", RUN(c.Commands().Cm_Show_Top())},
    {"ShowBottomClick", "ShowBottom", "BottomView", "Cm_Show_Bottom", RUN(c.Commands().Cm_Show_Bottom())},
    {"CopyLayersToClipboardClick", "CopyLayersToClipboard", "", "Cm_Clipboard_Copy_Layers_To_Clipboard", RUN(c.Commands().Cm_Clipboard_Copy_Layers_To_Clipboard())},
    {"PasteLayersFromClipboardClick", "PasteLayersFromClipboard", "", "Cm_Clipboard_Paste_Layers_From_Clipboard", RUN(c.Commands().Cm_Clipboard_Paste_Layers_From_Clipboard())},
    {"PasteMoveLayersFromClipboardClick", "PasteMoveLayersFromClipboard", "", "Cm_Clipboard_Paste_Move_Layers_From_Clipboard", RUN(c.Commands().Cm_Clipboard_Paste_Move_Layers_From_Clipboard())},
    {"ReplaceLayersFromClipboardClick", "ReplaceLayersFromClipboard", "", "Cm_Clipboard_Replace_Layers_From_Clipboard", RUN(c.Commands().Cm_Clipboard_Replace_Layers_From_Clipboard())},
    {"DeleteLayersFromClipboardClick", "DeleteLayersFromClipboard", "", "Cm_Clipboard_Delete_Layers_From_Clipboard", RUN(c.Commands().Cm_Clipboard_Delete_Layers_From_Clipboard())},
    {"AdjustObjectClick", "AdjustObject", "ObjectAdjust", "Cm_Tools_Adjust_Object", RUN(c.Commands().Cm_Tools_Adjust_Object())},
    {"RoamingCamerasClick", "RoamingCameras", "", "Cm_Tools_Cameras", RUN(c.Commands().Cm_Tools_Cameras())},
    {"MeasureClick", "Measure", "", "Cm_Tools_Measure", RUN(c.Commands().Cm_Tools_Measure())},
    {"MeasureAndCamerasClick", "MeasureAndCameras", "", "Cm_Tools_Measure_and_Cameras", RUN(c.Commands().Cm_Tools_Measure_and_Cameras())},
    {"ModifyQuadFacesClick", "ModifyQuadFaces", "ModifyQuads", "Cm_Tools_Modify_Quads", RUN(c.Commands().Cm_Tools_Modify_Quads())},
    {"MakeQuadFacesClick", "MakeQuadFaces", "MakeQuads", "Cm_Tools_Triangles_To_Quads", RUN(c.Commands().Cm_Tools_Triangles_To_Quads(1))},
    {"DeleteQuadFacesClick", "DeleteQuadFaces", "DeleteQuads", "Cm_Tools_Delete_Quads", RUN(c.Commands().Cm_Tools_Delete_Quads(1))},
    {"EditPointsClick", "EditPoints", "PointsEdit", "Cm_Tools_Start_Stop_Edit_Vertices", RUN(c.Commands().Cm_Tools_Start_Stop_Edit_Vertices())},
    {"EditMergeClick", "EditMerge", "MergeEdit", "Cm_Tools_Merge_Vertices", RUN(c.Commands().Cm_Tools_Merge_Vertices())},
    {"MergeAllLayersClick", "MergeAllLayers", "AllLayersMerge", "Cm_Tools_Combine_Layers", RUN(c.Commands().Cm_Tools_Combine_Layers(1, 0))},
    {"MergeSelectedLayersClick", "MergeSelectedLayers", "SelectedLayersMerge", "Cm_Tools_Combine_Layers", RUN(c.Commands().Cm_Tools_Combine_Layers(0, 0))},
    {"MergeSameMaterialsClick", "MergeSameMaterials", "SameMaterialsMerge", "Cm_Tools_Combine_Layers", RUN(c.Commands().Cm_Tools_Combine_Layers(2, 0))},
    {"JoinPolylinesClick", "JoinPolylines", "PolylinesJoin", "Cm_Tools_Join_Polylines", RUN(c.Commands().Cm_Tools_Join_Polylines())},
    {"ExtrudeKeyboardClick", "ExtrudeKeyboard", "KeyboardExtrude", "Cm_Tools_Extrude_Keyboard", RUN(c.Commands().Cm_Tools_Extrude_Keyboard())},
    {"ExtrudeMouseClick", "ExtrudeMouse", "MouseExtrude", "Cm_Tools_Extrude_Mouse", RUN(c.Commands().Cm_Tools_Extrude_Mouse())},
    {"ExtrudeStlPlaneClick", "ExtrudeStlPlane", "StlPlaneExtrude", "Cm_Tools_Extrude_Psuedo_2D_Surface", RUN(c.Commands().Cm_Tools_Extrude_Psuedo_2D_Surface())},
    {"MakeAvatarClick", "MakeAvatar", "AvatarMake", "Cm_Tools_Make_Avatar", RUN(Cm_Tools_Make_Avatar(c))},
    {"ReducePolygonsLegacyClick", "ReducePolygonsLegacy", "", "Cm_Tools_Reduce_Polygons_Legacy", RUN(c.Commands().Cm_Tools_Reduce_Polygons_Legacy())},
    {"TriangleCopyClick", "TriangleCopy", "", "Cm_Tools_Triangle_Copy", RUN(c.Commands().Cm_Tools_Triangle_Copy())},
    {"TriangleDeleteClick", "TriangleDelete", "", "Cm_Tools_Start_Triangle_Delete", RUN(c.Commands().Cm_Tools_Start_Triangle_Delete())},
    {"TriangleDivideClick", "TriangleDivide", "", "Cm_Tools_Start_Triangle_Divide", RUN(c.Commands().Cm_Tools_Start_Triangle_Divide())},
    {"TriangleFractureClick", "TriangleFracture", "", "Cm_Tools_Start_Triangle_Fracture", RUN(c.Commands().Cm_Tools_Start_Triangle_Fracture())},
    {"TriangleRelocationClick", "TriangleRelocation", "", "Cm_Tools_Triangle_Relocation", RUN(c.Commands().Cm_Tools_Triangle_Relocation())},
    {"CalculateHardSmoothingNormalsClick", "CalculateHardSmoothingNormals", "HardSmoothingNormalsCalculate", "Cm_Tools_Calculate_Smoothing_Normals", RUN(c.Commands().Cm_Tools_Calculate_Smoothing_Normals(0))},
    {"CalculateSoftSmoothingNormalsClick", "CalculateSoftSmoothingNormals", "SoftSmoothingNormalsCalculate", "Cm_Tools_Calculate_Smoothing_Normals", RUN(c.Commands().Cm_Tools_Calculate_Smoothing_Normals(1))},
    {"EraseSmoothingNormalsClick", "EraseSmoothingNormals", "", "Cm_Tools_Erase_Smoothing_Normals", RUN(c.Commands().Cm_Tools_Erase_Smoothing_Normals())},
    {"Convert3dTo2dClick", "Convert3dTo2d", "", "Cm_Convert_3D_To_2D", RUN(c.Commands().Cm_Convert_3D_To_2D())},
    {"ConvertContourLinesToDemClick", "ConvertContourLinesToDem", "", "Cm_Tools_Convert_Contour_Lines_To_Dem", RUN(c.Commands().Cm_Tools_Convert_Contour_Lines_To_Dem())},
    {"ConvertMeshToDemClick", "ConvertMeshToDem", "", "Cm_Tools_Convert_Mesh_To_Dem", RUN(c.Commands().Cm_Tools_Convert_Mesh_To_Dem())},
    {"ChangeVertexColorsClick", "ChangeVertexColors", "", "Cm_Tools_Change_Vertex_Colors", RUN(c.Commands().Cm_Tools_Change_Vertex_Colors())},
    {"ConvertLinesToCloudClick", "ConvertLinesToCloud", "", "Cm_Tools_Convert_Lines_To_Point_Clouds", RUN(c.Commands().Cm_Tools_Convert_Lines_To_Point_Clouds())},
    {"ConvertMeshesToCloudsClick", "ConvertMeshesToClouds", "", "Cm_Tools_Convert_Meshes_To_Point_Clouds", RUN(c.Commands().Cm_Tools_Convert_Meshes_To_Point_Clouds())},
    {"ConvertsLinesMeshesToCloudsClick", "ConvertsLinesMeshesToClouds", "", "Cm_Tools_Convert_Lines_Meshes_To_Point_Clouds", RUN(c.Commands().Cm_Tools_Convert_Lines_Meshes_To_Point_Clouds())},
    {"DeleteVertsFromCloudsClick", "DeleteVertsFromClouds", "", "Cm_Tools_Delete_Vertices_From_Point_Clouds", RUN(c.Commands().Cm_Tools_Delete_Vertices_From_Point_Clouds())},
    {"ConvertLayerColorToTextureClick", "ConvertLayerColorToTexture", "", "Cm_Tools_Convert_Layer_Color_To_Texture", RUN(c.Commands().Cm_Tools_Convert_Layer_Color_To_Texture())},
    {"CreateUVClick", "CreateUV", "UVCreate", "Cm_Tools_Create_UV_Coordinates", RUN(c.Commands().Cm_Tools_Create_UV_Coordinates())},
    {"EraseTexturesClick", "EraseTextures", "", "Cm_Tools_Erase_Textures", RUN(c.Commands().Cm_Tools_Erase_Textures())},
    {"RelocateTexturesClick", "RelocateTextures", "", "Cm_Tools_Relocate_Textures", RUN(c.Commands().Cm_Tools_Relocate_Textures())},
    {"SetWhiteForUVLayersClick", "SetWhiteForUVLayers", "", "Cm_Tools_Set_White_For_UV_Layers", RUN(c.Commands().Cm_Tools_Set_White_For_UV_Layers())},
    {"EraseAllLinesClick", "EraseAllLines", "", "Cm_Tools_Erase_All_Lines", RUN(c.Commands().Cm_Tools_Erase_All_Lines())},
    {"EraseAllPointCloudsClick", "EraseAllPointClouds", "", "Cm_Tools_Erase_All_Point_Clouds", RUN(c.Commands().Cm_Tools_Erase_All_Point_Clouds())},
    {"EraseAllLinesPointCloudsClick", "EraseAllLinesPointClouds", "", "Cm_Tools_Erase_All_Lines_Point_Clouds", RUN(c.Commands().Cm_Tools_Erase_All_Lines_Point_Clouds())},
    {"CheckWatertightMeshesClick", "CheckWatertightMeshes", "WatertightCheck", "Cm_Tools_Check_For_Watertight_Meshes", RUN(c.Commands().Cm_Tools_Check_For_Watertight_Meshes())},
    {"WatertightCheckRemoveLayersClick", "WatertightCheckRemoveLayers", "RemoveLayersWatertightCheck", "Cm_Tools_Remove_Layers_Watertight_Check", RUN(c.Commands().Cm_Tools_Remove_Layers_Watertight_Check())},
    {"CountMeshesWithClipboardOptionClick", "CountMeshesWithClipboardOption", "", "Cm_Tools_Count_Meshes_With_Clipboard_Option", RUN(c.Commands().Cm_Tools_Count_Meshes_With_Clipboard_Option())},
    {"RemoveTrianglesWithZeroAreaClick", "RemoveTrianglesWithZeroArea", "", "Cm_Tools_Remove_Triangles_With_Zero_Area", RUN(c.Commands().Cm_Tools_Remove_Triangles_With_Zero_Area())},
    {"RemoveOrphanPolygonsClick", "RemoveOrphanPolygons", "", "Cm_Tools_Remove_Orphan_Polygons", RUN(c.Commands().Cm_Tools_Remove_Orphan_Polygons())},
    {"FixSimpleHolesClick", "FixSimpleHoles", "", "Cm_Tools_Fix_Simple_Holes", RUN(c.Commands().Cm_Tools_Fix_Simple_Holes())},
    {"FixIntersectingTrianglesClick", "FixIntersectingTriangles", "", "Cm_Tools_Fix_Intersecting_Triangles", RUN(c.Commands().Cm_Tools_Fix_Intersecting_Triangles())},
    {"RemoveInteriorPolygonsClick", "RemoveInteriorPolygons", "", "Cm_Tools_Remove_Interior_Polygons", RUN(c.Commands().Cm_Tools_Remove_Interior_Polygons())},
    {"CalculateMeshVolumeClick", "CalculateMeshVolume", "", "Cm_Tools_Calculate_Mesh_Volume", RUN(c.Commands().Cm_Tools_Calculate_Mesh_Volume())},
    {"DragBoxClick", "DragBox", "", "Cm_Edit_Drag_Box", RUN(c.Commands().Cm_Edit_Drag_Box())},
    {"PickPointClick", "PickPoint", "", "Cm_Edit_Pick_Vertex", RUN(c.Commands().Cm_Edit_Pick_Vertex())},
    {"PickAllClick", "PickAll", "", "Cm_Edit_Pick_All_Vertices", RUN(c.Commands().Cm_Edit_Pick_All_Vertices())},
    {"DragPointClick", "DragPoint", "", "Cm_Edit_Drag_Vertex", RUN(c.Commands().Cm_Edit_Drag_Vertex())},
    {"AddTriangleClick", "AddTriangle", "", "Cm_Edit_Add_Triangle", RUN(c.Commands().Cm_Edit_Add_Triangle())},
    {"PickEdgeClick", "PickEdge", "", "Cm_Edit_Pick_Edge", RUN(c.Commands().Cm_Edit_Pick_Edge())},
    {"NewEdgeClick", "NewEdge", "", "Cm_Edit_New_Edge", RUN(c.Commands().Cm_Edit_New_Edge())},
    {"DivideEdgeClick", "DivideEdge", "", "Cm_Edit_Divide_Edge", RUN(c.Commands().Cm_Edit_Divide_Edge(0))},
    {"DivideEdgePlusSlideClick", "DivideEdgePlusSlide", "", "Cm_Edit_Divide_Edge", RUN(c.Commands().Cm_Edit_Divide_Edge(1))},
    {"DivideEdgePlusSnapClick", "DivideEdgePlusSnap", "", "Cm_Edit_Divide_Edge", RUN(c.Commands().Cm_Edit_Divide_Edge(2))},
    {"DeleteVertexEdgeClick", "DeleteVertexEdge", "", "Cm_Edit_Delete_Vertex_Edge", RUN(c.Commands().Cm_Edit_Delete_Vertex_Edge())},
    {"EdgeSlideClick", "EdgeSlide", "", "Cm_Edit_Edge_Slide", RUN(c.Commands().Cm_Edit_Edge_Slide(1))},
    {"PointSnapClick", "PointSnap", "", "Cm_Edit_Vertex_Snap", RUN(c.Commands().Cm_Edit_Vertex_Snap())},
    {"RotateGroupClick", "RotateGroup", "", "Cm_Edit_Rotate_Group", RUN(c.Commands().Cm_Edit_Rotate_Group(1))},
    {"ScaleGroupClick", "ScaleGroup", "", "Cm_Edit_Scale_Group", RUN(c.Commands().Cm_Edit_Scale_Group(1))},
    {"ReduceVerticesClick", "ReduceVertices", "", "Cm_Edit_Reduce_Vertices", RUN(c.Commands().Cm_Edit_Reduce_Vertices())},
    {"FlipXClick", "FlipX", "", "Cm_Edit_Mirror_Image_Flip_X", RUN(c.Commands().Cm_Edit_Mirror_Image_Flip_X())},
    {"FlipYClick", "FlipY", "", "Cm_Edit_Mirror_Image_Flip_Y", RUN(c.Commands().Cm_Edit_Mirror_Image_Flip_Y())},
    {"FlipZClick", "FlipZ", "", "Cm_Edit_Mirror_Image_Flip_Z", RUN(c.Commands().Cm_Edit_Mirror_Image_Flip_Z())},
    {"WeldVertsClick", "WeldVerts", "", "Cm_Edit_Weld_Verts", RUN(c.Commands().Cm_Edit_Weld_Verts())},
    {"UndoVerticesSelectedClick", "UndoVerticesSelected", "", "Cm_Undo_Selected_Vertices", RUN(c.Commands().Cm_Undo_Selected_Vertices())},
    {"UndoVerticesLayerClick", "UndoVerticesLayer", "", "Cm_Undo_Vertices_On_Layer", RUN(c.Commands().Cm_Undo_Vertices_On_Layer())},
    {"UndoVerticesAllLayersClick", "UndoVerticesAllLayers", "", "Cm_Undo_Vertices_On_All_Layers", RUN(c.Commands().Cm_Undo_Vertices_On_All_Layers())},
    // The Layer Edit palette's display and axis switches, which no menu item shares.
    {"LocalWorldSwitchClick", "", "LocalWorldSwitch", "Cm_Edit_Local_World_Axis_Switch", RUN(c.Commands().Cm_Edit_Local_World_Axis_Switch())},
    {"PickSolidWireClick", "", "PickSolidWire", "Cm_Edit_Pick_Solid_Wire", RUN(c.Commands().Cm_Edit_Pick_Solid_Wire())},
    {"OtherSolidWireClick", "", "OtherSolidWire", "Cm_Edit_Other_Solid_Wire", RUN(c.Commands().Cm_Edit_Other_Solid_Wire())},
    {"UseUpperFacesClick", "UseUpperFaces", "", "Cm_BevelFlags_Use_Upper_Faces", RUN(c.Commands().Cm_BevelFlags_Use_Upper_Faces())},
    {"UseUpperBevelsClick", "UseUpperBevels", "", "Cm_BevelFlags_Use_Upper_Bevels", RUN(c.Commands().Cm_BevelFlags_Use_Upper_Bevels())},
    {"UseLowerFacesClick", "UseLowerFaces", "", "Cm_BevelFlags_Use_Lower_Faces", RUN(c.Commands().Cm_BevelFlags_Use_Lower_Faces())},
    {"UseLowerBevelsClick", "UseLowerBevels", "", "Cm_BevelFlags_Use_Lower_Bevels", RUN(c.Commands().Cm_BevelFlags_Use_Lower_Bevels())},
    {"DivideExtrusionClick", "DivideExtrusion", "", "Cm_BevelFlags_Divide_Extrusion", RUN(c.Commands().Cm_BevelFlags_Divide_Extrusion())},
    {"ExtrudeNowClick", "ExtrudeNow", "EditOkay", "Cm_BevelTools_Extrude_Now", RUN(c.Commands().Cm_BevelTools_Extrude_Now())},
    {"DisplayGridClick", "DisplayGrid", "", "Cm_BevelTools_Display_Grid", RUN(c.Commands().Cm_BevelTools_Display_Grid())},
    {"SnapToGridClick", "SnapToGrid", "", "Cm_BevelTools_Snap_To_Grid", RUN(c.Commands().Cm_BevelTools_Snap_To_Grid())},
    {"MoveBevelZeroClick", "MoveBevelZero", "", "Cm_BevelTools_Move_Bevel_Zero", RUN(c.Commands().Cm_BevelTools_Move_Bevel_Zero())},
    {"SwitchBevelsOutlinesClick", "SwitchBevelsOutlines", "EditSwitch", "Cm_BevelTools_Switch_Bevels_Outlines", RUN(c.Commands().Cm_BevelTools_Switch_Bevels_Outlines())},
    {"OpenOutlineClick", "OpenOutline", "", "Cm_BevelTools_Open_Outline", RUN(c.Commands().Cm_BevelTools_Open_Outline())},
    {"CloseOutlineClick", "CloseOutline", "", "Cm_BevelTools_Close_Outline", RUN(c.Commands().Cm_BevelTools_Close_Outline())},
    {"PickGhostOutlineClick", "PickGhostOutline", "PickGhost", "Cm_BevelTools_Pick_Ghost_Outline", RUN(c.Commands().Cm_BevelTools_Pick_Ghost_Outline())},
    {"UseGhostOutlineClick", "UseGhostOutline", "UseGhost", "Cm_BevelTools_Use_Ghost_Outline", RUN(c.Commands().Cm_BevelTools_Use_Ghost_Outline())},
    {"ActivateAlignClick", "ActivateAlign", "AlignActivate", "Cm_Align_Start_Stop", RUN(c.Commands().Cm_Align_Start_Stop())},
    {"AlignPresetAllClick", "AlignPresetAll", "", "Cm_Align_Preset_All", RUN(c.Commands().Cm_Align_Preset_All())},
    {"AlignPresetSelectedClick", "AlignPresetSelected", "", "Cm_Align_Preset_Selected", RUN(c.Commands().Cm_Align_Preset_Selected())},
    {"AlignReverseClick", "AlignReverse", "", "Cm_Align_Reverse", RUN(c.Commands().Cm_Align_Reverse())},
    {"AlignShowAllClick", "AlignShowAll", "", "Cm_Align_Show_All_Layers", RUN(c.Commands().Cm_Align_Show_All_Layers())},
    {"FlipOneSurfaceNormalClick", "FlipOneSurfaceNormal", "", "Cm_Align_Flip_One_Surface_Normal", RUN(c.Commands().Cm_Align_Flip_One_Surface_Normal())},
    {"DemSelect2D3DClick", "DemSelect2D3D", "", "Cm_Dem_Switch_2D_3D_View", RUN(c.Commands().Cm_Dem_Switch_2D_3D_View())},
    {"DemWireframeClick", "DemWireframe", "", "Cm_Dem_Draw_As_Wireframe", RUN(c.Commands().Cm_Dem_Draw_As_Wireframe())},
    {"DemVariableColorRangeClick", "DemVariableColorRange", "", "Cm_Dem_Variable_Color_Range", RUN(c.Commands().Cm_Dem_Variable_Color_Range())},
    {"DemConvert3DClick", "DemConvert3D", "ConvertDemTo3d", "Cm_Dem_Convert_To_3D", RUN(c.Commands().Cm_Dem_Convert_To_3D())},
    {"DemUpDownClick", "DemUpDown", "", "Cm_Dem_Flip_Up_Down", RUN(c.Commands().Cm_Dem_Flip_Up_Down())},
    {"DemNorthSouthClick", "DemNorthSouth", "", "Cm_Dem_Flip_North_South", RUN(c.Commands().Cm_Dem_Flip_North_South())},
    {"DemWestEastClick", "DemWestEast", "", "Cm_Dem_Flip_West_East", RUN(c.Commands().Cm_Dem_Flip_West_East())},
    {"DemCounterClockwiseClick", "DemCounterClockwise", "", "Cm_Dem_Rotate_Counter_Clockwise", RUN(c.Commands().Cm_Dem_Rotate_Counter_Clockwise())},
    {"DemClockwiseClick", "DemClockwise", "", "Cm_Dem_Rotate_Clockwise", RUN(c.Commands().Cm_Dem_Rotate_Clockwise())},
    {"DemLoadSpareClick", "DemLoadSpare", "", "Cm_Dem_Load_Spare", RUN(c.Commands().Cm_Dem_Load_Spare())},
    {"DemClearSpareClick", "DemClearSpare", "", "Cm_Dem_Clear_Spare", RUN(c.Commands().Cm_Dem_Clear_Spare())},
    {"DemSwapSpareClick", "DemSwapSpare", "", "Cm_Dem_Swap_Spare", RUN(c.Commands().Cm_Dem_Swap_Spare())},
    {"SmoothCliffsClick", "SmoothCliffs", "", "Cm_Dem_Smooth_Cliffs", RUN(c.Commands().Cm_Dem_Smooth_Cliffs())},
    {"MakeLakeClick", "MakeLake", "", "Cm_Dem_Make_Lake", RUN(c.Commands().Cm_Dem_Make_Lake())},
    {"DemAdjustSizeClick", "DemAdjustSize", "", "Cm_Dem_Adjust_Size", RUN(c.Commands().Cm_Dem_Adjust_Size())},
    {"AddColorsClick", "AddColors", "", "Cm_DemDraw_Add_Colors", RUN(c.Commands().Cm_DemDraw_Add_Colors())},
    {"PointerClick", "Pointer", "", "Cm_DemDraw_Pointer", RUN(c.Commands().Cm_DemDraw_Pointer())},
    {"FreeformClick", "Freeform", "", "Cm_DemDraw_Freeform", RUN(c.Commands().Cm_DemDraw_Freeform())},
    {"LineClick", "Line", "", "Cm_DemDraw_Line", RUN(c.Commands().Cm_DemDraw_Line())},
    {"RectangleClick", "Rectangle", "", "Cm_DemDraw_Rectangle", RUN(c.Commands().Cm_DemDraw_Rectangle())},
    {"EllipseClick", "Ellipse", "", "Cm_DemDraw_Ellipse", RUN(c.Commands().Cm_DemDraw_Ellipse())},
    {"PolygonClick", "Polygon", "", "Cm_DemDraw_Polygon", RUN(c.Commands().Cm_DemDraw_Polygon())},
    {"FilledFreeformClick", "FilledFreeform", "", "Cm_DemDraw_Filled_Freeform", RUN(c.Commands().Cm_DemDraw_Filled_Freeform())},
    {"FilledRectangleClick", "FilledRectangle", "", "Cm_DemDraw_Filled_Rectangle", RUN(c.Commands().Cm_DemDraw_Filled_Rectangle())},
    {"FilledEllipseClick", "FilledEllipse", "", "Cm_DemDraw_Filled_Ellipse", RUN(c.Commands().Cm_DemDraw_Filled_Ellipse())},
    {"FilledPolygonClick", "FilledPolygon", "", "Cm_DemDraw_Filled_Polygon", RUN(c.Commands().Cm_DemDraw_Filled_Polygon())},
    {"FloodFillBoundaryClick", "FloodFillBoundary", "", "Cm_DemDraw_Flood_Fill_Boundary", RUN(c.Commands().Cm_DemDraw_Flood_Fill_Boundary())},
    {"FloodFillSurfaceClick", "FloodFillSurface", "", "Cm_DemDraw_Flood_Fill_Surface", RUN(c.Commands().Cm_DemDraw_Flood_Fill_Surface())},
    {"DemUndoClick", "DemUndo", "", "Cm_DemDraw_Undo", RUN(c.Commands().Cm_DemDraw_Undo())},
    {"brRectagleClick", "brRectangle", "", "Cm_DemBrush_Pickup_Rectangle", RUN(c.Commands().Cm_DemBrush_Pickup_Rectangle())},
    {"brEllipseClick", "brEllipse", "", "Cm_DemBrush_Pickup_Ellipse", RUN(c.Commands().Cm_DemBrush_Pickup_Ellipse())},
    {"brPolygonClick", "brPolygon", "", "Cm_DemBrush_Pickup_Polygon", RUN(c.Commands().Cm_DemBrush_Pickup_Polygon())},
    {"brFreeformClick", "brFreeform", "", "Cm_DemBrush_Pickup_Freeform", RUN(c.Commands().Cm_DemBrush_Pickup_Freeform())},
    {"brFileClick", "brFile", "", "Cm_DemBrush_Pickup_File", RUN(c.Commands().Cm_DemBrush_Pickup_File())},
    {"brCopyClick", "brCopy", "", "Cm_DemBrush_Copy", RUN(c.Commands().Cm_DemBrush_Copy())},
    {"brPasteClick", "brPaste", "", "Cm_DemBrush_Paste", RUN(c.Commands().Cm_DemBrush_Paste())},
    {"brUseClick", "brUse", "", "Cm_DemBrush_Use", RUN(c.Commands().Cm_DemBrush_Use())},
    {"brUpDownClick", "brUpDown", "", "Cm_DemBrush_Flip_Up_Down", RUN(c.Commands().Cm_DemBrush_Flip_Up_Down())},
    {"brNorthSouthClick", "brNorthSouth", "", "Cm_DemBrush_Flip_North_South", RUN(c.Commands().Cm_DemBrush_Flip_North_South())},
    {"brWestEastClick", "brWestEast", "", "Cm_DemBrush_Flip_West_East", RUN(c.Commands().Cm_DemBrush_Flip_West_East())},
    {"brCounterClockwiseClick", "brCounterClockwise", "", "Cm_DemBrush_Rotate_Counter_Clockwise", RUN(c.Commands().Cm_DemBrush_Rotate_Counter_Clockwise())},
    {"brClockwiseClick", "brClockwise", "", "Cm_DemBrush_Rotate_Clockwise", RUN(c.Commands().Cm_DemBrush_Rotate_Clockwise())},
    {"brSmoothCliffsClick", "brSmoothCliffs", "", "Cm_DemBrush_Smooth_Cliffs", RUN(c.Commands().Cm_DemBrush_Smooth_Cliffs())},
    {"brClearClick", "brClear", "", "Cm_DemBrush_Clear", RUN(c.Commands().Cm_DemBrush_Clear())},
    {"HelpContentsClick", "HelpContents", "", "Cm_Help_Contents", RUN(Cm_Help_Contents(c))},
    {"HelpUseCustomPopupClick", "HelpUseCustomPopup", "", "Cm_Help_Use_Custom_Popup", RUN(Cm_Help_Use_Custom_Popup(c))},
    {"WebSiteClick", "WebSite", "", "Cm_Help_Web_Site", RUN(Cm_Help_Web_Site(c))},
    {"HelpGetHelpClick", "HelpGetHelp", "", "Cm_Help_Get_Help_For_Help", RUN(Cm_Help_Get_Help_For_Help(c))},
    {"HelpFixHtmlHelpProblemClick", "HelpFixHtmlHelpProblem", "", "Cm_Help_Fix_HtmlHelp_Problem", RUN(Cm_Help_Fix_HtmlHelp_Problem(c))},
    {"SelectToolbarSetup0Click", "", "SelectToolbarSetup0", "Select_Toolbar_Layout", RUN(Select_Toolbar_Layout(c, 0))},
    {"SelectToolbarSetup1Click", "", "SelectToolbarSetup1", "Select_Toolbar_Layout", RUN(Select_Toolbar_Layout(c, 1))},
    {"SelectToolbarSetup2Click", "", "SelectToolbarSetup2", "Select_Toolbar_Layout", RUN(Select_Toolbar_Layout(c, 2))},
    {"SelectToolbarSetup3Click", "", "SelectToolbarSetup3", "Select_Toolbar_Layout", RUN(Select_Toolbar_Layout(c, 3))},
    {"SelectToolbarSetup4Click", "", "SelectToolbarSetup4", "Select_Toolbar_Layout", RUN(Select_Toolbar_Layout(c, 4))},
    {"ColorMapClick", "", "ColorMap", "Cm_Prefs_Options_Color_Map", RUN(c.Commands().Cm_Prefs_Options_Color_Map())},
    {"DemColorsClick", "", "DemColors", "Cm_Prefs_Options_Dem_Landscape_Colors", RUN(c.Commands().Cm_Prefs_Options_Dem_Landscape_Colors())},
    {"DrawPensClick", "", "DrawPens", "Cm_Prefs_Options_Colors_For_Drawing_Pens", RUN(c.Commands().Cm_Prefs_Options_Colors_For_Drawing_Pens())},
    {"HelpAboutClick", "HelpAbout", "", "Cm_Help_About", RUN(Cm_Help_About(c))},
    {"TapeMeasureClick", "TapeMeasure", "", "", nullptr},
    {"SaveFloorplanBitmapClick", "SaveFloorplanBitmap", "", "", nullptr},
};
#undef RUN

// An input type's Open As item opens a file as that type.
template <int type>
void Open_As(TVexaBase& c) {
  c.Commands().Cm_File_Open_As(type);
}
template <size_t... types>
constexpr std::array<void (*)(TVexaBase&), kInputTypes> Open_As_Runs(std::index_sequence<types...>) {
  return {&Open_As<int(types)>...};
}
constexpr auto kOpenAsRuns = Open_As_Runs(std::make_index_sequence<kInputTypes>());

// The rows above, and after the TrueType row (which shares their command) a
// row for each input type's Open As item, named after the item.
const std::vector<TClickHandler>& Click_Rows() {
  static std::array<std::string, kInputTypes> handlers;
  static const std::vector<TClickHandler> rows = [] {
    std::vector<TClickHandler> all;
    for (const TClickHandler& row : kHandlers) {
      all.push_back(row);
      if (std::strcmp(row.item, "OpenTrueType") != 0) continue;
      for (int type = 0; type < kInputTypes; ++type) {
        const char* item = Input_Row(type).openItem.name;
        if (!item) continue;
        handlers[size_t(type)] = std::string(item) + "Click";
        all.push_back({handlers[size_t(type)].c_str(), item, "", "Cm_File_Open_As", kOpenAsRuns[size_t(type)]});
      }
    }
    return all;
  }();
  return rows;
}
}  // namespace

const TClickHandler* Click_Handler_Table(int* count) {
  if (count) *count = int(Click_Rows().size());
  return Click_Rows().data();
}

const TClickHandler* Find_Click_Handler(const char* name) {
  if (!name || !name[0]) return nullptr;
  for (const TClickHandler& row : Click_Rows())
    if (std::strcmp(row.item, name) == 0 || std::strcmp(row.button, name) == 0) return &row;
  return nullptr;
}

void Run_Click_Handler(const TClickHandler& row) {
  if (!vexa || !row.run) return;
  const int missing = vexa->formsNotBuilt;
  row.run(*vexa);
  // A command whose dialog is not built yet says so, as the unbuilt ones do.
  if (!vexa || vexa->formsNotBuilt == missing) return;
  const TCmCommand* command = Find_Cm_Command(row.command);
  const std::string caption = command ? command->caption : row.command;
  vexa->SetStatusbarText((caption + ": not available yet").c_str());
}

bool Bind_Click_Row(TControl* button, const char* name, std::function<void()> after) {
  const TClickHandler* row = Find_Click_Handler(name);
  if (!button || !row) return false;
  button->OnClick = [row, after = std::move(after)](TObject*) {
    Run_Click_Handler(*row);
    if (after) after();
  };
  return true;
}

void Bind_Click_Handlers(const std::function<TMenuItem*(const char*)>& item,
                         const std::function<TControl*(const char*)>& control) {
  for (const TClickHandler& row : Click_Rows()) {
    const TClickHandler* bound = &row;
    if (TMenuItem* m = row.item[0] ? item(row.item) : nullptr) m->OnClick = [bound](TObject*) { Run_Click_Handler(*bound); };
    if (TControl* b = row.button[0] ? control(row.button) : nullptr)
      b->OnClick = [bound](TObject*) { Run_Click_Handler(*bound); };
  }
}

void Toolbar_Panel_Click(int bar) {
  if (!vexa) return;
  // Only a button picked in move mode lands on the panel clicked next.
  if (vexa->customiseTool == 1 && vexa->movingButtonSlot >= 0) End_tbButtonMove(*vexa, bar);
}
