#include "mainwindow/menu_table.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "io/format_table.h"
#include "mainwindow/click_handlers.h"
#include "model/mystring.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"

namespace {
// Menu bar order; inside a menu the items keep the order of their rows. The
// Open As and Open DEM As items of the input types are not here: they come
// from the input rows (Open_Items).
constexpr TMenuDef kMenus[] = {
    {"FileMenu", "File", "", 0, ""},
    {"FileOpenNew", "Open (New) ...", "Read file (display selected file format)", 207, "FileMenu"},
    {"FileOpenAllKnownFormats", "Open (All Known Formats) ...", "Read file (display all known file formats)", 1169, "FileMenu"},
    {"FileOpenWithOptions", "Open With Options ...", "Read file (display dialog box with options)", 1174, "FileMenu"},
    {"FileOpenAs", "Open As", "", 209, "FileMenu"},
    {"OpenTrueType", "TrueType Font", "Select and extrude TrueType text", 105, "FileOpenAs"},
    {"FileOpenDemAs", "Open DEM As", "", 1248, "FileMenu"},
    {"FileReload", "Reload", "Reload the last file read", 1091, "FileMenu"},
    {"FileBatch", "Batch ...", "Batch convert files", 410, "FileMenu"},
    {"FileMultiOpen", "Multi Open ...", "Open multiple files and combine into one object", 745, "FileMenu"},
    {"FileNewText", "New Text ...", "Select and extrude TrueType text", 208, "FileMenu"},
    {"FileNewModel", "New Model", "Model using extrusion", 206, "FileMenu"},
    {"FileAddNewFile", "Add New File ...", "Open new file and add to existing object", 202, "FileMenu"},
    {"BatchCreateThumbnails", "Batch Create Thumbnails ...", "", 1463, "FileMenu"},
    {"ConvertBitmapToXyz", "Convert Bitmap To XYZ ...", "Convert a bitmap file to a XYZ file", 1451, "FileMenu"},
    {"MakeClipMapObject", "Make LWO or LXL Clip Map Object ...", "Make an object with a clip map on it and save to a LWO or LXL file", 1415, "FileMenu"},
    {"FileBar1", "-", "", 0, "FileMenu"},
    {"FileSave", "Save", "Save object to a file", 1089, "FileMenu"},
    {"FileSaveAs", "Save As ...", "Select name and file type and save object to disk", 205, "FileMenu"},
    {"FileSaveWithOptions", "Save With Options ...", "Set flags, scale factor and save object to disk", 1176, "FileMenu"},
    {"FileSaveViewAsBitmap", "Save View as Bitmap ...", "Save view as Bitmap file", 213, "FileMenu"},
    {"SaveFloorplanBitmap", "Save Floorplan Bitmap", "", 0, "FileMenu"},
    {"FileSaveHeightsAsAscii", "Save  Heights as ASCII ...", "", 212, "FileMenu"},
    {"FileSaveHeightsAsBinary", "Save Heights as Binary ...", "", 153, "FileMenu"},
    {"FileSaveLatLongProfiles", "Save Lat-Long Profiles ...", "", 130, "FileMenu"},
    {"FileSaveContourLines", "Save Contour Lines", "", 1371, "FileMenu"},
    {"FileSaveContourMap", "Save Contour Map ...", "", 154, "FileMenu"},
    {"FileSaveDemAsXYZ", "Save DEM as XYZ ...", "", 753, "FileMenu"},
    {"FileBar2", "-", "", 0, "FileMenu"},
    {"FileClose", "Close Work Area", "Clear object", 203, "FileMenu"},
    {"FileBar3", "-", "", 0, "FileMenu"},
    {"FileExit", "Exit Vexamorph 3D", "", 201, "FileMenu"},
    {"PrefsMenu", "Prefs", "", 0, ""},
    {"PrefsBatchAttributes", "Apply Batch Attributes On Read", "If selected, apply batch attributes to all layers after the file has been read", 1140, "PrefsMenu"},
    {"PrefsShortcutKey", "No 'ctrl' Key Used With Keyboard Shortcuts   ( F2 )", "If down, no 'ctrl' key used with keyboard shortcuts", 0, "PrefsMenu"},
    {"PrefsKeyboardShortcuts", "Keyboard Shortcuts ...", "", 1110, "PrefsMenu"},
    {"PrefsMergeTsInMaterials", "Merge trueSpace Materials On Read", "", 1305, "PrefsMenu"},
    {"PrefsRemoveDuplicateVertices", "Remove Duplicate Vertices on Merge", "Remove duplicate vertices when reading files or merging vertices, edges and faces", 1261, "PrefsMenu"},
    {"PrefsRemoveDuplicateFaces", "Remove Duplicate Polygons on Merge", "Remove duplicate faces when reading files or merging vertices, edges and faces", 756, "PrefsMenu"},
    {"PrefOptions", "Options ...", "", 744, "PrefsMenu"},
    {"PrefsModifyToolbars", "Modify Toolbars ...", "", 1101, "PrefsMenu"},
    {"PrefsSwitchToolbarSetups", "Switch Toolbar Layouts ...       ( F3 )", "Switch between the two toolbar setups", 0, "PrefsMenu"},
    {"PrefsShowHidePopupToolbar", "Show / Hide Popup Toolbar   ( F4 )", "", 0, "PrefsMenu"},
    {"WorkAreaMenu", "Work Area", "", 0, ""},
    {"WorkArea1", "Work Area 1", "Select Work Area 1", 865, "WorkAreaMenu"},
    {"WorkArea2", "Work Area 2", "Select Work Area 2", 865, "WorkAreaMenu"},
    {"WorkArea3", "Work Area 3", "Select Work Area 3", 865, "WorkAreaMenu"},
    {"WorkArea4", "Work Area 4", "Select Work Area 4", 865, "WorkAreaMenu"},
    {"WorkArea5", "Work Area 5", "Select Work Area 5", 865, "WorkAreaMenu"},
    {"WorkArea6", "Work Area 6", "Select Work Area 6", 865, "WorkAreaMenu"},
    {"WorkArea7", "Work Area 7", "Select Work Area 7", 865, "WorkAreaMenu"},
    {"WorkArea8", "Work Area 8", "Select Work Area 8", 865, "WorkAreaMenu"},
    {"WorkArea9", "Work Area 9", "Select Work Area 9", 865, "WorkAreaMenu"},
    {"WorkArea10", "Work Area 10", "Select Work Area 10", 865, "WorkAreaMenu"},
    {"WorkArea11", "Work Area 11", "Select Work Area 11", 865, "WorkAreaMenu"},
    {"WorkArea12", "Work Area 12", "Select Work Area 12", 865, "WorkAreaMenu"},
    {"LayersMenu", "Layers", "", 0, ""},
    {"OGL_Lights", "Adjust Lights and Materials ...", "Adjust OpenGL lights and materials", 772, "LayersMenu"},
    {"EditPrefs", "Edit Layer Attributes ...", "Edit layer attributes", 227, "LayersMenu"},
    {"LayersBar1", "-", "", 0, "LayersMenu"},
    {"SelectLayers", "Select Layers For Display and Output ...", "Select layers for output and viewing", 236, "LayersMenu"},
    {"LayersApplyBatchAttributes", "Apply Batch Attributes", "Apply batch attributes to all the layers", 1138, "LayersMenu"},
    {"CheckAllLayers", "Check All Layers", "", 219, "LayersMenu"},
    {"ClearCheckFromLayers", "Clear Checks From All Layers", "", 221, "LayersMenu"},
    {"ChangeLayerName", "Change Layer Name ...", "", 231, "LayersMenu"},
    {"TransferLayer", "Transfer Layers ...", "", 237, "LayersMenu"},
    {"DeleteLayers", "Delete Layers ...", "", 222, "LayersMenu"},
    {"RemoveEmptyLayers", "Remove Empty Layers", "", 232, "LayersMenu"},
    {"LayerLowerName", "Names to Lower", "", 1317, "LayersMenu"},
    {"LayerLowCapName", "Names to Lower with Capital", "", 1318, "LayersMenu"},
    {"LayerUpperName", "Names to Upper", "", 1319, "LayersMenu"},
    {"LayerAddPrefix", "Add Prefix ...", "", 1316, "LayersMenu"},
    {"LayerRemoveChangePrefix", "Remove or Change Prefix ...", "", 1315, "LayersMenu"},
    {"LayerRemoveNumberPrefix", "Remove Number Prefix", "", 233, "LayersMenu"},
    {"LayerRenamePlusNumber", "Rename With Numbers Appended", "", 1725, "LayersMenu"},
    {"InvertAllTransparencies", "Invert All Transparencies", "", 1697, "LayersMenu"},
    {"MakeAllOpaque", "Make All Opaque", "", 1697, "LayersMenu"},
    {"EditBatchAttributes", "Edit Batch Attributes ...", "Edit and select batch attributes for layers", 1137, "LayersMenu"},
    {"InvertAllLayers", "Invert (Flip) Checks On All Layers", "", 0, "LayersMenu"},
    {"ViewerMenu", "Viewer", "", 0, ""},
    {"ViewUseOpenGL", "Use OpenGL", "Switch to OpenGL viewer", 737, "ViewerMenu"},
    {"ViewResetOpenGL", "Reset OpenGL", "", 0, "ViewerMenu"},
    {"ViewerBar1", "-", "", 0, "ViewerMenu"},
    {"ViewParallel", "Parallel", "Show parallel projections", 250, "ViewerMenu"},
    {"ViewQuads", "Quads (4 Sided Polygons)", "View quads (4 sided polygons)", 251, "ViewerMenu"},
    {"ViewHiddenWireframe", "Hidden Wireframe", "View as hidden wireframe", 248, "ViewerMenu"},
    {"ViewObjectBBox", "Object Bounding Box", "", 752, "ViewerMenu"},
    {"ViewerBar2", "-", "", 0, "ViewerMenu"},
    {"DisplayBBox", "Rotation Display Uses Bounding Box", "Display bounding box when rotating object", 243, "ViewerMenu"},
    {"DisplayPoints", "Rotation Display Uses Vertices", "Display vertices when rotating object", 244, "ViewerMenu"},
    {"DisplayWires", "Rotation Display Uses Wireframe", "Display wireframe when rotating object", 245, "ViewerMenu"},
    {"ViewerBar3", "-", "", 0, "ViewerMenu"},
    {"AddColorEdge", "Add Edge for Color Mode", "", 242, "ViewerMenu"},
    {"AddGreyEdge", "Add Edge for Grey Mode", "", 247, "ViewerMenu"},
    {"ViewerBar4", "-", "", 0, "ViewerMenu"},
    {"ViewLightBothSides", "Light Both Sides", "", 773, "ViewerMenu"},
    {"ViewCullBackFaces", "Cull Back Faces (Render One Side)", "One sided rendering using surface normals", 774, "ViewerMenu"},
    {"ViewerBar5", "-", "", 0, "ViewerMenu"},
    {"ViewEditBackground", "Edit Background ...", "Edit the properties for the background", 1651, "ViewerMenu"},
    {"ViewUseBackgroundImage", "Use Background Image", "If selected, display a background image", 1652, "ViewerMenu"},
    {"ViewerBar6", "-", "", 0, "ViewerMenu"},
    {"ViewEditStage", "Edit Stage Attributes ...", "Edit the properties for the stage", 1641, "ViewerMenu"},
    {"ViewUseStage", "Use Stage", "If selected, display the stage", 1642, "ViewerMenu"},
    {"ViewStageSquares", "Display Stage As Colored Squares", "If selected, display stage as colored squares otherwise display as wireframe", 1643, "ViewerMenu"},
    {"ViewStageTexture", "Use Texture On Stage", "If selected, display texture on the stage", 1644, "ViewerMenu"},
    {"ViewerBar7", "-", "", 0, "ViewerMenu"},
    {"OGL_Use_Ambient", "Use Fraction: Ambient", "", 1289, "ViewerMenu"},
    {"OGL_Use_Diffuse", "Use Fraction: Diffuse", "", 1290, "ViewerMenu"},
    {"OGL_Use_Specular", "Use Fraction: Specular", "", 1291, "ViewerMenu"},
    {"OGL_Use_Transparency", "Use Fraction: Transparency", "", 1293, "ViewerMenu"},
    {"ViewerBar8", "-", "", 0, "ViewerMenu"},
    {"OGL_Textures", "Use Textures", "", 775, "ViewerMenu"},
    {"OGL_DefaultTexture", "Use Default Texture", "", 1213, "ViewerMenu"},
    {"OGL_Replace", "Use Texture Mode GL_REPLACE", "", 776, "ViewerMenu"},
    {"OGL_WhiteBase", "Use Color White With Textures", "", 777, "ViewerMenu"},
    {"ViewerBar9", "-", "", 0, "ViewerMenu"},
    {"OGL_Use_RWX_Materials", "Use RWX Materials", "", 1281, "ViewerMenu"},
    {"OGL_Use_AW_Filmstrip", "Use AW Filmstrip", "", 1267, "ViewerMenu"},
    {"OGL_AW_Filmstrip_Timer", "AW Filmstrip Timer", "", 1269, "ViewerMenu"},
    {"CameraMenu", "Camera", "", 0, ""},
    {"ViewCameraReset", "Reset Camera", "Reset view to defaults", 264, "CameraMenu"},
    {"CameraBar1", "-", "", 0, "CameraMenu"},
    {"ViewCenterX", "Center X", "Center camera on X axis", 240, "CameraMenu"},
    {"ViewCenterZ", "Center Z", "Center camera on Z axis", 241, "CameraMenu"},
    {"CameraBar2", "-", "", 0, "CameraMenu"},
    {"ViewCameraLockPivot", "Lock Fast Reset Camera Pivot To Center   ( F5 )", "Lock fast reset of camera pivot point", 0, "CameraMenu"},
    {"ViewCameraCenterPivot", "Set Camera Pivot To Object Center           ( F6 )", "Set camera pivot point ot center of object", 0, "CameraMenu"},
    {"CameraBar3", "-", "", 0, "CameraMenu"},
    {"ViewZoomIn", "Zoom In", "Move camera towards object", 262, "CameraMenu"},
    {"ViewZoomOut", "Zoom Out", "Move camera away from object", 263, "CameraMenu"},
    {"CameraBar4", "-", "", 0, "CameraMenu"},
    {"CameraLocalWorldSwitch", "Rotate About Local Axis of Object             ( F7 )", "Switch between using  local or world axis system for camera rotations", 0, "CameraMenu"},
    {"CameraRotateSpeed", "Fast Rotation Speed", "Camera rotation speed", 1490, "CameraMenu"},
    {"CameraBar5", "-", "", 0, "CameraMenu"},
    {"ZoomSpeedAutomatic", "Zoom Speed Automatic", "If selected, the camera automatically changes speeds as required", 1692, "CameraMenu"},
    {"ZoomSpeed1", "Zoom Speed 1", "Set zoom speed 1", 267, "CameraMenu"},
    {"ZoomSpeed2", "Zoom Speed 2", "Set zoom speed 2", 266, "CameraMenu"},
    {"ZoomSpeed3", "Zoom Speed 3", "Set zoom speed 3", 265, "CameraMenu"},
    {"ZoomSpeed4", "Zoom Speed 4", "Set zoom speed 4", 1484, "CameraMenu"},
    {"ZoomSpeed5", "Zoom Speed 5", "Set zoom speed 5", 1485, "CameraMenu"},
    {"ZoomSpeed6", "Zoom Speed 6", "Set zoom speed 6", 1486, "CameraMenu"},
    {"Display1Menu", "Display", "", 0, ""},
    {"ViewWireframe", "Wireframe", "View object as wireframe", 258, "Display1Menu"},
    {"PaintSolid", "Colors", "Display in solid colors", 254, "Display1Menu"},
    {"PaintShaded", "Greys", "Display in shaded colors", 253, "Display1Menu"},
    {"Display2Menu", "Display", "", 0, ""},
    {"OGL_PointCloud", "Point Cloud", "", 778, "Display2Menu"},
    {"OGL_BoundingBox", "Bounding Boxes", "", 779, "Display2Menu"},
    {"OGL_WireframeOneColor", "Wirefame (one color)", "", 780, "Display2Menu"},
    {"OGL_HiddenWireframeOneColor", "Hidden Wirefame (one color)", "", 781, "Display2Menu"},
    {"OGL_WireframeMultiColor", "Wireframe (multi color)", "", 782, "Display2Menu"},
    {"OGL_HiddenWireframeMultiColor", "Hidden Wireframe (multi color)", "", 783, "Display2Menu"},
    {"OGL_Flat", "Flat Shading", "", 785, "Display2Menu"},
    {"OGL_Smooth", "Smooth Shading", "", 786, "Display2Menu"},
    {"OGL_Flat_Edge", "Flat Shading With Edges", "", 784, "Display2Menu"},
    {"OGL_Smooth_Edge", "Smooth Shading With Edges", "", 0, "Display2Menu"},
    {"ShowMenu", "Show", "", 0, ""},
    {"ShowFront", "Front", "Display front view", 246, "ShowMenu"},
    {"ShowBack", "Back", "Display rear view", 239, "ShowMenu"},
    {"ShowRight", "Right", "Display right view", 252, "ShowMenu"},
    {"ShowLeft", "Left", "Display left view", 249, "ShowMenu"},
    {"ShowTop", "Top", "Display top view", 256, "ShowMenu"},
    {"ShowBottom", "Bottom", "Display bottom view", 257, "ShowMenu"},
    {"ClipboardMenu", "Clipboard", "", 0, ""},
    {"CopyLayersToClipboard", "Copy Layers To Clipboard", "Copy selected layers to the clipboard", 1342, "ClipboardMenu"},
    {"PasteLayersFromClipboard", "Paste Layers From Clipboard", "Paste layers from  the clipboard to the Work Area", 1343, "ClipboardMenu"},
    {"PasteMoveLayersFromClipboard", "Paste and Move Layers From Clipboard", "Paste and then move layers from the clipboard", 1492, "ClipboardMenu"},
    {"ReplaceLayersFromClipboard", "Replace Layers From Clipboard", "Replace layers from the current Work Area with layers from the clipboard", 1345, "ClipboardMenu"},
    {"DeleteLayersFromClipboard", "Delete Layers From Clipboard", "Delete layers from clipboard", 1491, "ClipboardMenu"},
    {"Tools1Menu", "Tools_1", "", 0, ""},
    {"AdjustObject", "Adjust Object (Mirror, Rotate, Scale, Translate)", "Adjust object parameters (Mirror, Rotate, Scale, Translate)", 183, "Tools1Menu"},
    {"ModifyQuadFaces", "Modify Quads", "Create, delete and modify quads on selected layer", 1525, "Tools1Menu"},
    {"MakeQuadFaces", "Triangles To Quads", "Combine 2 triangles into 1 quad (four sided polygon)", 175, "Tools1Menu"},
    {"DeleteQuadFaces", "Quads To Triangles", "Delete quads (4 sided polygons)", 162, "Tools1Menu"},
    {"EditPoints", "Start/Stop Edit Vertices", "Start/Stop edit points", 190, "Tools1Menu"},
    {"EditMerge", "Merge Vertices...", "Merge vertices, edges and faces", 176, "Tools1Menu"},
    {"MergeAllLayers", "Merge All Layers", "Merge all layers into one layer", 177, "Tools1Menu"},
    {"MergeSelectedLayers", "Merge Selected Layers", "Merge selected layers into one layer", 179, "Tools1Menu"},
    {"MergeSameMaterials", "Merge Layers With Same Materials", "Merge layers that use the same material properties", 178, "Tools1Menu"},
    {"JoinPolylines", "Join Polylines", "Join closed DXF polylines", 173, "Tools1Menu"},
    {"ExtrudeKeyboard", "Extrude (Keyboard) ...", "Extrude outline (keyboard control)", 168, "Tools1Menu"},
    {"ExtrudeMouse", "Extrude (Mouse)", "Extrude outline (mouse control)", 169, "Tools1Menu"},
    {"ExtrudeStlPlane", "Extrude Pseudo 2D Surface", "Extrude a pseudo 2D surface for StereoLithography", 14, "Tools1Menu"},
    {"MakeAvatar", "Make Avatar and Animations", "Make an avatar and create animations", 174, "Tools1Menu"},
    {"ReducePolygonsLegacy", "Reduce Polygons", "Reduce the number of triangles used on each layer", 967, "Tools1Menu"},
    {"TriangleCopy", "Triangle Copy", "Copy selected triangles to a different or new layer.", 0, "Tools1Menu"},
    {"TriangleDelete", "Triangle Delete", "", 1396, "Tools1Menu"},
    {"TriangleDivide", "Triangle Divide", "", 1238, "Tools1Menu"},
    {"TriangleFracture", "Triangle Fracture", "", 1395, "Tools1Menu"},
    {"TriangleRelocation", "Triangle Relocation", "Move selected triangles to a different or new layer.", 1373, "Tools1Menu"},
    {"RoamingCameras", "Roaming Cameras", "", 0, "Tools1Menu"},
    {"Measure", "Measure Distances", "", 0, "Tools1Menu"},
    {"MeasureAndCameras", "Measure Distances and Roving Cameras", "", 0, "Tools1Menu"},
    {"Tools2Menu", "Tools_2", "", 0, ""},
    {"CalculateHardSmoothingNormals", "Calculate Hard Smoothing Normals", "Calculate hard vertex normals for smooth shading", 766, "Tools2Menu"},
    {"CalculateSoftSmoothingNormals", "Calculate Soft Smoothing Normals", "Calculate soft vertex normals for smooth shading", 766, "Tools2Menu"},
    {"EraseSmoothingNormals", "Erase Smoothing Normals", "", 1693, "Tools2Menu"},
    {"Convert3dTo2d", "Convert 3D View To 2D Outlines", "", 1663, "Tools2Menu"},
    {"ConvertContourLinesToDem", "Convert Contour Lines to Landscape \\ Terrain ...", "", 1155, "Tools2Menu"},
    {"ConvertMeshToDem", "Convert Mesh to Landscape \\ Terrain ...", "", 1506, "Tools2Menu"},
    {"ChangeVertexColors", "Change Vertex Colors on Point Clouds", "", 0, "Tools2Menu"},
    {"ConvertLayerColorToTexture", "Convert Layer Color to UV and Texture ...", "Put color of all layers into a UV Texture", 1543, "Tools2Menu"},
    {"CreateUV", "Create UV Coordinates", "Create UV texture coordinates", 1202, "Tools2Menu"},
    {"EraseTextures", "Erase Textures on All Layers", "", 1326, "Tools2Menu"},
    {"RelocateTextures", "Relocate Texture Files ...", "", 1336, "Tools2Menu"},
    {"SetWhiteForUVLayers", "Set White As Color For Layers With Textures", "", 1695, "Tools2Menu"},
    {"EraseAllLines", "Erase Lines on All Layers", "", 1499, "Tools2Menu"},
    {"EraseAllPointClouds", "Erase Point Clouds on All Layers", "", 1501, "Tools2Menu"},
    {"EraseAllLinesPointClouds", "Erase Lines and Point Clouds on All Layers", "", 1502, "Tools2Menu"},
    {"ConvertLinesToCloud", "Convert Lines to Point Clouds on Selected Layers", "", 0, "Tools2Menu"},
    {"ConvertMeshesToClouds", "Convert Meshes to Point Clouds on Selected Layers", "", 0, "Tools2Menu"},
    {"ConvertsLinesMeshesToClouds", "Convert Lines  and Meshes to Point Clouds on Selected Layers", "", 0, "Tools2Menu"},
    {"DeleteVertsFromClouds", "Delete Vertices From Point Clouds", "Delete vertices from point clouds", 0, "Tools2Menu"},
    {"Tools3Menu", "Tools_3", "", 0, ""},
    {"CheckWatertightMeshes", "Check for Watertight Meshes", "Check for water-tight meshes", 1503, "Tools3Menu"},
    {"WatertightCheckRemoveLayers", "Remove Layers From Watertight Check", "Remove layers created from the water-tight check", 1619, "Tools3Menu"},
    {"CountMeshesWithClipboardOption", "Count Meshes With Optional Copy To Clipboard", "", 1733, "Tools3Menu"},
    {"RemoveTrianglesWithZeroArea", "Remove Triangles With Zero Area", "Remove triangles that have no area from meshes on selected layers", 1734, "Tools3Menu"},
    {"RemoveOrphanPolygons", "Remove Orphan Polygons", "", 1764, "Tools3Menu"},
    {"FixSimpleHoles", "Fix Simple Holes", "", 1765, "Tools3Menu"},
    {"FixIntersectingTriangles", "Fix Intersecting Triangles", "", 1735, "Tools3Menu"},
    {"RemoveInteriorPolygons", "Remove Interior Polygons", "", 1759, "Tools3Menu"},
    {"CalculateMeshVolume", "Calculate Mesh Volume", "", 1766, "Tools3Menu"},
    {"EditMenu", "Edit", "", 0, ""},
    {"DragBox", "Drag Box", "", 166, "EditMenu"},
    {"PickPoint", "Pick Vertex", "", 188, "EditMenu"},
    {"PickAll", "Pick All Vertices", "", 185, "EditMenu"},
    {"DragPoint", "Drag Vertex", "", 167, "EditMenu"},
    {"AddTriangle", "Add Triangle", "", 1739, "EditMenu"},
    {"PickEdge", "Pick Edge", "", 186, "EditMenu"},
    {"NewEdge", "New Edge", "", 182, "EditMenu"},
    {"DivideEdge", "Divide Edge", "", 165, "EditMenu"},
    {"DivideEdgePlusSlide", "Divide Edge Plus Vertex Slide", "", 1737, "EditMenu"},
    {"DivideEdgePlusSnap", "Divide Edge Plus Vertex Snap", "", 1736, "EditMenu"},
    {"DeleteVertexEdge", "Delete Vertex(s) / Edge", "", 163, "EditMenu"},
    {"EdgeSlide", "Slide First Edge Vertex", "", 1738, "EditMenu"},
    {"PointSnap", "Vertex Snap", "", 189, "EditMenu"},
    {"RotateGroup", "Rotate Group", "", 192, "EditMenu"},
    {"ScaleGroup", "Scale Group", "", 193, "EditMenu"},
    {"ReduceVertices", "Reduce Vertices", "", 191, "EditMenu"},
    {"EditBar5", "-", "", 0, "EditMenu"},
    {"FlipX", "Mirror Image - Flip X", "", 170, "EditMenu"},
    {"FlipY", "Mirror Image - Flip Y", "", 171, "EditMenu"},
    {"FlipZ", "Mirror Image - Flip Z", "", 172, "EditMenu"},
    {"WeldVerts", "Weld Vertices", "", 1706, "EditMenu"},
    {"TapeMeasure", "Tape Measure", "", 1707, "EditMenu"},
    {"UndoMenu", "Undo", "", 0, ""},
    {"UndoVerticesSelected", "Undo Selected Vertices", "", 747, "UndoMenu"},
    {"UndoVerticesLayer", "Undo Vertices on Layer", "", 748, "UndoMenu"},
    {"UndoVerticesAllLayers", "Undo Vertices on All Layers", "", 749, "UndoMenu"},
    {"BevelFlagsMenu", "BevelFlags", "", 0, ""},
    {"UseUpperFaces", "Use Upper Faces", "", 200, "BevelFlagsMenu"},
    {"UseUpperBevels", "Use Upper Bevels", "", 199, "BevelFlagsMenu"},
    {"UseLowerFaces", "Use Lower Faces", "", 198, "BevelFlagsMenu"},
    {"UseLowerBevels", "Use Lower Bevels", "", 197, "BevelFlagsMenu"},
    {"DivideExtrusion", "Divide Extrusion", "", 1520, "BevelFlagsMenu"},
    {"BevelToolsMenu", "BevelTools", "", 0, ""},
    {"ExtrudeNow", "Extrude Now", "", 158, "BevelToolsMenu"},
    {"DisplayGrid", "Display Grid", "", 164, "BevelToolsMenu"},
    {"SnapToGrid", "Snap to Grid", "", 194, "BevelToolsMenu"},
    {"MoveBevelZero", "Move Bevel Zero", "", 181, "BevelToolsMenu"},
    {"SwitchBevelsOutlines", "Switch Bevels/Outlines", "", 195, "BevelToolsMenu"},
    {"OpenOutline", "Open Outline", "", 184, "BevelToolsMenu"},
    {"CloseOutline", "Close Outline", "", 160, "BevelToolsMenu"},
    {"PickGhostOutline", "Pick Ghost Outline", "", 187, "BevelToolsMenu"},
    {"UseGhostOutline", "Use Ghost Outline", "", 196, "BevelToolsMenu"},
    {"AlignMenu", "Align", "", 0, ""},
    {"ActivateAlign", "Flip Polygons - Start / Stop", "Start / Stop align surface normals (flip polygons)", 106, "AlignMenu"},
    {"AlignPresetAll", "Preset All Layers", "", 108, "AlignMenu"},
    {"AlignPresetSelected", "Preset Selected Layer", "", 1323, "AlignMenu"},
    {"AlignReverse", "Reverse Surface Normals", "", 1324, "AlignMenu"},
    {"AlignShowAll", "Show All Layers", "", 109, "AlignMenu"},
    {"FlipOneSurfaceNormal", "Flip One Surface Normal", "", 107, "AlignMenu"},
    {"DemMenu", "Dem", "", 0, ""},
    {"DemSelect2D3D", "Switch 2D/3D View", "", 110, "DemMenu"},
    {"DemWireframe", "Draw as Wireframe", "", 152, "DemMenu"},
    {"DemVariableColorRange", "Variable Color Range", "", 1237, "DemMenu"},
    {"DemConvert3D", "Convert to 3D (less water)", "Convert to 3D mesh and do not include faces for water", 770, "DemMenu"},
    {"DemBar1", "-", "", 0, "DemMenu"},
    {"DemUpDown", "Flip Up Down", "", 150, "DemMenu"},
    {"DemNorthSouth", "Flip North South", "", 144, "DemMenu"},
    {"DemWestEast", "Flip West East", "", 151, "DemMenu"},
    {"DemBar2", "-", "", 0, "DemMenu"},
    {"DemCounterClockwise", "Rotate Counter Clockwise", "", 128, "DemMenu"},
    {"DemClockwise", "Rotate Clockwise", "", 131, "DemMenu"},
    {"DemBar3", "-", "", 0, "DemMenu"},
    {"DemLoadSpare", "Load Spare", "", 142, "DemMenu"},
    {"DemClearSpare", "Clear Spare", "", 129, "DemMenu"},
    {"DemSwapSpare", "Swap Spare", "", 149, "DemMenu"},
    {"DemBar4", "-", "", 0, "DemMenu"},
    {"SmoothCliffs", "Smooth Cliffs", "", 148, "DemMenu"},
    {"MakeLake", "Make Lake", "", 143, "DemMenu"},
    {"DemAdjustSize", "Adjust Size", "", 112, "DemMenu"},
    {"DemDrawMenu", "DemDraw", "", 0, ""},
    {"AddColors", "Add Colors", "", 111, "DemDrawMenu"},
    {"Pointer", "Pointer", "", 145, "DemDrawMenu"},
    {"Freeform", "Freeform", "", 140, "DemDrawMenu"},
    {"Line", "Line", "", 141, "DemDrawMenu"},
    {"Rectangle", "Rectangle", "", 147, "DemDrawMenu"},
    {"Ellipse", "Ellipse", "", 133, "DemDrawMenu"},
    {"Polygon", "Polygon", "", 146, "DemDrawMenu"},
    {"FilledFreeform", "Filled Freeform", "", 135, "DemDrawMenu"},
    {"FilledRectangle", "Filled Rectangle", "", 137, "DemDrawMenu"},
    {"FilledEllipse", "Filled Ellipse", "", 134, "DemDrawMenu"},
    {"FilledPolygon", "Filled Polygon", "", 136, "DemDrawMenu"},
    {"FloodFillBoundary", "Flood Fill Boundary", "", 138, "DemDrawMenu"},
    {"FloodFillSurface", "Flood Fill Surface", "", 139, "DemDrawMenu"},
    {"DemUndo", "Undo", "", 132, "DemDrawMenu"},
    {"DemBrushMenu", "DemBrush", "", 0, ""},
    {"brRectangle", "Pickup - Rectangle", "", 119, "DemBrushMenu"},
    {"brEllipse", "Pickup - Ellipse", "", 120, "DemBrushMenu"},
    {"brPolygon", "Pickup - Polygon", "", 121, "DemBrushMenu"},
    {"brFreeform", "Pickup - Freeform", "", 122, "DemBrushMenu"},
    {"brFile", "Pickup - File", "", 123, "DemBrushMenu"},
    {"brCopy", "Copy", "", 114, "DemBrushMenu"},
    {"brPaste", "Paste", "", 118, "DemBrushMenu"},
    {"brUse", "Use", "", 127, "DemBrushMenu"},
    {"brUpDown", "Flip Up Down", "", 116, "DemBrushMenu"},
    {"brNorthSouth", "Flip North South", "", 115, "DemBrushMenu"},
    {"brWestEast", "Flip West East", "", 117, "DemBrushMenu"},
    {"brCounterClockwise", "Rotate Counter Clockwise", "", 124, "DemBrushMenu"},
    {"brClockwise", "Rotate Clockwise", "", 125, "DemBrushMenu"},
    {"brSmoothCliffs", "Smooth Cliffs", "", 126, "DemBrushMenu"},
    {"brClear", "Clear", "", 113, "DemBrushMenu"},
    {"HelpMenu", "Help", "", 0, ""},
    {"HelpContents", "Contents", "", 215, "HelpMenu"},
    {"HelpBar1", "-", "", 0, "HelpMenu"},
    {"HelpUseCustomPopup", "Use Custom Popup (32 bit OS only)", "", 96, "HelpMenu"},
    {"HelpBar2", "-", "", 0, "HelpMenu"},
    {"WebSite", "Vexamorph 3D Web Site", "", 0, "HelpMenu"},
    {"HelpGetHelp", "Get Help For Help ...", "", 0, "HelpMenu"},
    {"HelpFixHtmlHelpProblem", "Fix 'webpage was canceled' Problem", "", 0, "HelpMenu"},
    {"HelpBar3", "-", "", 0, "HelpMenu"},
    {"HelpAbout", "About ...", "", 0, "HelpMenu"},
};
// The submenus that hold the input types' items, by TOpenMenu.
constexpr const char* kOpenMenus[] = {"FileOpenAs", "FileOpenDemAs"};
static_assert(std::size(kOpenMenus) == kOpenDemAs + 1);

int Open_Menu_Of(const char* name) {
  for (int menu = 0; menu < int(std::size(kOpenMenus)); ++menu)
    if (std::strcmp(name, kOpenMenus[menu]) == 0) return menu;
  return -1;
}

// The items of an Open submenu: its own rows and the items the input rows
// name for it, in the order of their captions (letter case aside). An input
// row's item says in the status bar which format it reads the file as.
std::vector<TMenuDef> Open_Items(int menu) {
  static std::deque<std::string> hints;
  std::vector<TMenuDef> items;
  for (const TMenuDef& row : kMenus)
    if (std::strcmp(row.parent, kOpenMenus[menu]) == 0) items.push_back(row);
  for (int type = 0; type < kInputTypes; ++type) {
    const tag_OPEN_ITEM& open = Input_Row(type).openItem;
    if (!open.name || open.menu != menu) continue;
    hints.push_back(std::string("Read a file as ") + open.caption);
    items.push_back({open.name, open.caption, hints.back().c_str(), open.helpTopic, kOpenMenus[menu]});
  }
  std::stable_sort(items.begin(), items.end(),
                   [](const TMenuDef& a, const TMenuDef& b) { return my_stricmp(a.caption, b.caption) < 0; });
  return items;
}

std::vector<TMenuDef> Menu_Rows() {
  std::vector<TMenuDef> rows;
  for (const TMenuDef& row : kMenus) {
    if (Open_Menu_Of(row.parent) >= 0) continue;  // placed with their submenu
    rows.push_back(row);
    const int menu = Open_Menu_Of(row.name);
    if (menu < 0) continue;
    const std::vector<TMenuDef> items = Open_Items(menu);
    rows.insert(rows.end(), items.begin(), items.end());
  }
  return rows;
}

const std::vector<TMenuDef>& Menu_Table_Rows() {
  static const std::vector<TMenuDef> rows = Menu_Rows();
  return rows;
}
}  // namespace

const TMenuDef* Main_Menu_Table(int* count) {
  if (count) *count = int(Menu_Table_Rows().size());
  return Menu_Table_Rows().data();
}

void Build_Main_Menu(TMainMenu* menu, TForm* owner) {
  std::map<std::string, TMenuItem*> made;
  for (const TMenuDef& row : Menu_Table_Rows()) {
    auto* item = new TMenuItem(owner);
    item->SetName(row.name);
    item->SetCaption(row.caption);
    if (row.hint[0]) item->SetHint(std::string(row.caption) + "|" + row.hint);
    item->HelpContext = row.helpContext;
    TMenuItem* parent = row.parent[0] ? made.at(row.parent) : menu->Items();
    parent->Add(item);
    made[row.name] = item;
  }
  // Items whose commands do nothing: never offered.
  for (const char* idle : {"TapeMeasure", "SaveFloorplanBitmap", "ConvertLinesToCloud", "ConvertMeshesToClouds",
                           "ConvertsLinesMeshesToClouds"}) {
    made.at(idle)->SetVisible(false);
    made.at(idle)->SetEnabled(false);
  }
  Bind_Click_Handlers(
      [&made](const char* name) {
        auto it = made.find(name);
        return it == made.end() ? nullptr : it->second;
      },
      [](const char*) -> TControl* { return nullptr; });
}
