// Every Cm_ command of the main window's menus and buttons with its help
// topic and toolbar slot (-1 none), and the caption its stand-in names.
// DONE rows are methods of the commands part (commands/commands_part.h)
// built by their owners; PENDING rows would be stand-ins taking the core,
// declared beside their owner until it lands. The table has none now.
#pragma once

// Keeps the main window's commands as one macro list, so that a row is written once and the user
// of the list decides what it becomes. The list calls the macro passed as DONE or PENDING with
// five arguments, the parameter types in parentheses so that "(int, int)" counts as one.
// command_table.cpp passes two macros that turn a row into a TCmCommand, and the two functions
// hand out pointers into the resulting array. A row needs a closing backslash unless it is the
// last; without it the list ends there and the rows below fall outside the macro.
class TVexaBase;

// X(name, parameter types, help topic, toolbar slot, caption)
#define VEXA_CM_COMMANDS(DONE, PENDING) \
  DONE(Cm_File_Save_Heights_As_Ascii, (), 212, -1, "Save  Heights as ASCII ...") \
  DONE(Cm_File_Save_Heights_As_Binary, (), 153, -1, "Save Heights as Binary ...") \
  DONE(Cm_File_Save_Contour_Map, (), 154, -1, "Save Contour Map ...") \
  DONE(Cm_File_Save_Dem_As_Xyz, (), 753, -1, "Save DEM as XYZ ...") \
  DONE(Cm_File_Save_Lat_Long_Profiles, (), 130, -1, "Save Lat-Long Profiles ...") \
  DONE(Cm_File_Save_Contour_Lines, (), 1371, -1, "Save Contour Lines") \
  DONE(Cm_Show_Hide_Popup_Toolbar, (), 1635, -1, "Show / Hide Popup Toolbar   ( F4 )") \
  DONE(Cm_Switch_Toolbar_Layouts, (), 1636, 102, "Switch Toolbar Layouts ...       ( F3 )") \
  DONE(Cm_Prefs_Options_Color_Map, (), 226, 15, "Edit color map") \
  DONE(Cm_Prefs_Options_Dem_Landscape_Colors, (), 223, 16, "Edit DEM landscape colors") \
  DONE(Cm_Prefs_Options_Colors_For_Drawing_Pens, (), 224, 17, "Assign colors for pens for drawing") \
  DONE(Cm_Switch_WorkArea, (int), 865, 66, "Work Area 1") \
  DONE(Cm_Layers_Adjust_Lights_And_Materials, (), 772, 18, "Adjust Lights and Materials ...") \
  DONE(Cm_Layers_Attributes, (), 227, 19, "Edit Layer Attributes ...") \
  DONE(Cm_Layers_Batch_Attributes, (), 1137, 79, "Edit Batch Attributes ...") \
  DONE(Cm_Layers_Select, (), 236, 21, "Select Layers For Display and Output ...") \
  DONE(Cm_Layers_Apply_Batch_Attributes, (), 1138, 80, "Apply Batch Attributes") \
  DONE(Cm_Layers_Check_All, (), 219, -1, "Check All Layers") \
  DONE(Cm_Layers_Clear_Checks, (), 221, -1, "Clear Checks From All Layers") \
  DONE(Cm_Layers_Invert_Checks, (), 1749, -1, "Invert (Flip) Checks On All Layers") \
  DONE(Cm_Layers_Change_Name, (), 231, -1, "Change Layer Name ...") \
  DONE(Cm_Layers_Transfer, (), 237, -1, "Transfer Layers ...") \
  DONE(Cm_Layers_Delete, (), 222, -1, "Delete Layers ...") \
  DONE(Cm_Layers_Remove_Empty, (), 232, -1, "Remove Empty Layers") \
  DONE(Cm_Layers_Names_Lower, (), 1317, -1, "Names to Lower") \
  DONE(Cm_Layers_Names_LowCap, (), 1318, -1, "Names to Lower with Capital") \
  DONE(Cm_Layers_Names_Upper, (), 1319, -1, "Names to Upper") \
  DONE(Cm_Layers_Add_Prefix, (), 1316, -1, "Add Prefix ...") \
  DONE(Cm_Layers_Remove_Change_Prefix, (), 1315, -1, "Remove or Change Prefix ...") \
  DONE(Cm_Layers_Remove_Number_Prefix, (), 233, -1, "Remove Number Prefix") \
  DONE(Cm_Layers_Rename_Plus_Number, (), 1725, -1, "Rename With Numbers Appended") \
  DONE(Cm_Layers_Invert_All_Transparencies, (), 1697, -1, "Invert All Transparencies") \
  DONE(Cm_Layers_Make_All_Opaque, (), 1697, -1, "Make All Opaque") \
  DONE(Cm_Viewer_Use_OpenGL, (), 737, 11, "Use OpenGL") \
  DONE(Cm_Viewer_Reset_OpenGL, (), 1353, -1, "Reset OpenGL") \
  DONE(Cm_Viewer_Parallel, (), 250, 42, "Parallel") \
  DONE(Cm_Viewer_Quads, (), 251, 52, "Quads (4 Sided Polygons)") \
  DONE(Cm_Viewer_Hidden_Wireframe, (), 248, 53, "Hidden Wireframe") \
  DONE(Cm_Viewer_Object_Bounding_Box, (), 752, -1, "Object Bounding Box") \
  DONE(Cm_Viewer_Rotation_Display_Uses_Bounding_Box, (), 243, 36, "Rotation Display Uses Bounding Box") \
  DONE(Cm_Viewer_Rotation_Display_Uses_Vertices, (), 244, 37, "Rotation Display Uses Vertices") \
  DONE(Cm_Viewer_Rotation_Display_Uses_Wireframe, (), 245, 38, "Rotation Display Uses Wireframe") \
  DONE(Cm_Viewer_Add_Edge_For_Color_Mode, (), 242, -1, "Add Edge for Color Mode") \
  DONE(Cm_Viewer_Add_Edge_For_Grey_Mode, (), 247, -1, "Add Edge for Grey Mode") \
  DONE(Cm_Viewer_2_Sided_Lighting, (), 773, 101, "Light Both Sides") \
  DONE(Cm_Viewer_Cull_Back_Faces, (), 774, 54, "Cull Back Faces (Render One Side)") \
  DONE(Cm_Viewer_Edit_Background, (), 1651, 108, "Edit Background ...") \
  DONE(Cm_Viewer_Use_Background_Image, (), 1652, 109, "Use Background Image") \
  DONE(Cm_Viewer_Edit_Stage, (), 1641, 104, "Edit Stage Attributes ...") \
  DONE(Cm_Viewer_Use_Stage, (), 1642, 105, "Use Stage") \
  DONE(Cm_Viewer_Use_Stage_Squares, (), 1643, 106, "Display Stage As Colored Squares") \
  DONE(Cm_Viewer_Use_Texture_On_Stage, (), 1644, 107, "Use Texture On Stage") \
  DONE(Cm_Viewer_Use_Fraction_Ambient, (), 1289, -1, "Use Fraction: Ambient") \
  DONE(Cm_Viewer_Use_Fraction_Diffuse, (), 1290, -1, "Use Fraction: Diffuse") \
  DONE(Cm_Viewer_Use_Fraction_Specular, (), 1291, -1, "Use Fraction: Specular") \
  DONE(Cm_Viewer_Use_Fraction_Transparency, (), 1293, -1, "Use Fraction: Transparency") \
  DONE(Cm_Viewer_Use_Textures, (), 775, -1, "Use Textures") \
  DONE(Cm_Viewer_Use_Default_Texture, (), 1213, -1, "Use Default Texture") \
  DONE(Cm_Viewer_Use_Texture_Mode_GL_REPLACE, (), 776, -1, "Use Texture Mode GL_REPLACE") \
  DONE(Cm_Viewer_Use_Color_White_With_Textures, (), 777, -1, "Use Color White With Textures") \
  DONE(Cm_Viewer_Use_RWX_Materials, (), 1281, -1, "Use RWX Materials") \
  DONE(Cm_Viewer_Use_AW_Filmstrip, (), 1267, -1, "Use AW Filmstrip") \
  DONE(Cm_Viewer_AW_Filmstrip_Timer, (), 1269, -1, "AW Filmstrip Timer") \
  DONE(Cm_Camera_Lock_Pivot, (), 1632, 20, "Lock Fast Reset Camera Pivot To Center   ( F5 )") \
  DONE(Cm_Camera_Center_Pivot, (), 1633, 22, "Set Camera Pivot To Object Center           ( F6 )") \
  DONE(Cm_Camera_Center_X, (), 240, 58, "Center X") \
  DONE(Cm_Camera_Center_Z, (), 241, 59, "Center Z") \
  DONE(Cm_Camera_Zoom_In, (), 262, 60, "Zoom In") \
  DONE(Cm_Camera_Zoom_Out, (), 263, 61, "Zoom Out") \
  DONE(Cm_Camera_Reset, (), 264, 65, "Reset Camera") \
  DONE(Cm_Camera_Zoom_Speed_Automatic, (), 1692, 110, "Zoom Speed Automatic") \
  DONE(Cm_Camera_Zoom_Speed_1, (), 267, 89, "Zoom Speed 1") \
  DONE(Cm_Camera_Zoom_Speed_2, (), 266, 90, "Zoom Speed 2") \
  DONE(Cm_Camera_Zoom_Speed_3, (), 265, 91, "Zoom Speed 3") \
  DONE(Cm_Camera_Zoom_Speed_4, (), 1484, 62, "Zoom Speed 4") \
  DONE(Cm_Camera_Zoom_Speed_5, (), 1485, 63, "Zoom Speed 5") \
  DONE(Cm_Camera_Zoom_Speed_6, (), 1486, 64, "Zoom Speed 6") \
  DONE(Cm_Camera_Rotate_Speed, (), 1490, 93, "Fast Rotation Speed") \
  DONE(Cm_Camera_Local_World_Axis_Switch, (), 1634, 100, "Rotate About Local Axis of Object             ( F7 )") \
  DONE(Cm_Display_Wireframe, (), 258, 51, "Wireframe") \
  DONE(Cm_Display_Colors, (), 254, 43, "Colors") \
  DONE(Cm_Display_Greys, (), 253, 44, "Greys") \
  DONE(Cm_Display_Point_Cloud, (), 778, -1, "Point Cloud") \
  DONE(Cm_Display_Bounding_Boxes, (), 779, -1, "Bounding Boxes") \
  DONE(Cm_Display_Wireframe_One_Color, (), 780, -1, "Wirefame (one color)") \
  DONE(Cm_Display_Hidden_Wireframe_One_Color, (), 781, -1, "Hidden Wirefame (one color)") \
  DONE(Cm_Display_Wireframe_Multi_Color, (), 782, -1, "Wireframe (multi color)") \
  DONE(Cm_Display_Hidden_Wireframe_Multi_Color, (), 783, -1, "Hidden Wireframe (multi color)") \
  DONE(Cm_Display_Flat_Shading_With_Edges, (), 784, -1, "Flat Shading With Edges") \
  DONE(Cm_Display_Flat_Shading, (), 785, -1, "Flat Shading") \
  DONE(Cm_Display_Smooth_Shading, (), 786, -1, "Smooth Shading") \
  DONE(Cm_Display_Smooth_Shading_With_Edges, (), 161, -1, "Smooth Shading With Edges") \
  DONE(Cm_Show_Front, (), 246, 45, "Front") \
  DONE(Cm_Show_Back, (), 239, 46, "Back") \
  DONE(Cm_Show_Right, (), 252, 47, "Right") \
  DONE(Cm_Show_Left, (), 249, 48, "Left") \
  DONE(Cm_Show_Top, (), 256, 49, "Top") \
  DONE(Cm_Show_Bottom, (), 257, 50, "Bottom") \
  DONE(Cm_Tools_Adjust_Object, (), 183, 30, "Adjust Object (Mirror, Rotate, Scale, Translate)") \
  DONE(Cm_Tools_Cameras, (), 0, -1, "Roaming Cameras") \
  DONE(Cm_Tools_Measure, (), 0, -1, "Measure Distances") \
  DONE(Cm_Tools_Measure_and_Cameras, (), 0, -1, "Measure Distances and Roving Cameras") \
  DONE(Cm_Convert_3D_To_2D, (), 1663, -1, "Convert 3D View To 2D Outlines") \
  DONE(Cm_Tools_Calculate_Smoothing_Normals, (int), 766, 31, "Calculate Hard Smoothing Normals") \
  DONE(Cm_Tools_Erase_Smoothing_Normals, (), 1693, -1, "Erase Smoothing Normals") \
  DONE(Cm_Tools_Change_Vertex_Colors, (), 0, 96, "Change Vertex Colors on Point Clouds") \
  DONE(Cm_Tools_Convert_Lines_To_Point_Clouds, (), 0, -1, "Convert Lines to Point Clouds on Selected Layers") \
  DONE(Cm_Tools_Convert_Meshes_To_Point_Clouds, (), 0, -1, "Convert Meshes to Point Clouds on Selected Layers") \
  DONE(Cm_Tools_Convert_Lines_Meshes_To_Point_Clouds, (), 0, -1, "Convert Lines  and Meshes to Point Clouds on Selected Layers") \
  DONE(Cm_Tools_Delete_Vertices_From_Point_Clouds, (), 0, 96, "Delete Vertices From Point Clouds") \
  DONE(Cm_Tools_Check_For_Watertight_Meshes, (), 1503, 99, "Check for Watertight Meshes") \
  DONE(Cm_Tools_Remove_Layers_Watertight_Check, (), 1619, 103, "Remove Layers From Watertight Check") \
  DONE(Cm_Tools_Count_Meshes_With_Clipboard_Option, (), 1733, -1, "Count Meshes With Optional Copy To Clipboard") \
  DONE(Cm_Tools_Remove_Triangles_With_Zero_Area, (), 1734, -1, "Remove Triangles With Zero Area") \
  DONE(Cm_Tools_Remove_Orphan_Polygons, (), 1764, -1, "Remove Orphan Polygons") \
  DONE(Cm_Tools_Fix_Simple_Holes, (), 1765, -1, "Fix Simple Holes") \
  DONE(Cm_Tools_Fix_Intersecting_Triangles, (), 1735, -1, "Fix Intersecting Triangles") \
  DONE(Cm_Tools_Remove_Interior_Polygons, (), 1759, -1, "Remove Interior Polygons") \
  DONE(Cm_Tools_Calculate_Mesh_Volume, (), 1766, -1, "Calculate Mesh Volume") \
  DONE(Cm_Tools_Convert_Layer_Color_To_Texture, (), 1543, 84, "Convert Layer Color to UV and Texture ...") \
  DONE(Cm_Tools_Create_UV_Coordinates, (), 1202, 84, "Create UV Coordinates") \
  DONE(Cm_Tools_Erase_Textures, (), 1326, -1, "Erase Textures on All Layers") \
  DONE(Cm_Tools_Relocate_Textures, (), 1336, -1, "Relocate Texture Files ...") \
  DONE(Cm_Tools_Set_White_For_UV_Layers, (), 1695, -1, "Set White As Color For Layers With Textures") \
  DONE(Cm_Tools_Erase_All_Lines, (), 1499, -1, "Erase Lines on All Layers") \
  DONE(Cm_Tools_Erase_All_Point_Clouds, (), 1501, -1, "Erase Point Clouds on All Layers") \
  DONE(Cm_Tools_Erase_All_Lines_Point_Clouds, (), 1502, -1, "Erase Lines and Point Clouds on All Layers") \
  DONE(Cm_Tools_Modify_Quads, (), 1525, 96, "Modify Quads") \
  DONE(Cm_Tools_Triangles_To_Quads, (int), 175, 23, "Triangles To Quads") \
  DONE(Cm_Tools_Delete_Quads, (int), 162, 24, "Quads To Triangles") \
  DONE(Cm_Tools_Start_Stop_Edit_Vertices, (), 190, 32, "Start/Stop Edit Vertices") \
  DONE(Cm_Tools_Merge_Vertices, (), 176, 25, "Merge Vertices...") \
  DONE(Cm_Tools_Combine_Layers, (int, int), 179, 87, "Merge All Layers") \
  DONE(Cm_Tools_Join_Polylines, (), 173, 26, "Join Polylines") \
  DONE(Cm_Tools_Extrude_Keyboard, (), 168, 27, "Extrude (Keyboard) ...") \
  DONE(Cm_Tools_Extrude_Mouse, (), 169, 28, "Extrude (Mouse)") \
  DONE(Cm_Tools_Extrude_Psuedo_2D_Surface, (), 14, 29, "Extrude Pseudo 2D Surface") \
  DONE(Cm_Tools_Convert_Contour_Lines_To_Dem, (), 1155, -1, "Convert Contour Lines to Landscape \\ Terrain ...") \
  DONE(Cm_Tools_Convert_Mesh_To_Dem, (), 1506, -1, "Convert Mesh to Landscape \\ Terrain ...") \
  DONE(Cm_Tools_Make_Avatar, (), 174, 34, "Make Avatar and Animations") \
  DONE(Cm_Tools_Reduce_Polygons_Legacy, (), 967, -1, "Reduce Polygons") \
  DONE(Cm_Tools_Start_Triangle_Delete, (), 1396, -1, "Triangle Delete") \
  DONE(Cm_Tools_Start_Triangle_Divide, (), 1238, -1, "Triangle Divide") \
  DONE(Cm_Tools_Start_Triangle_Fracture, (), 1395, -1, "Triangle Fracture") \
  DONE(Cm_Edit_Drag_Box, (), 166, -1, "Drag Box") \
  DONE(Cm_Edit_Pick_Vertex, (), 188, -1, "Pick Vertex") \
  DONE(Cm_Edit_Drag_Vertex, (), 167, -1, "Drag Vertex") \
  DONE(Cm_Edit_Pick_All_Vertices, (), 185, -1, "Pick All Vertices") \
  DONE(Cm_Edit_Add_Triangle, (), 1739, -1, "Add Triangle") \
  DONE(Cm_Edit_Pick_Edge, (), 186, -1, "Pick Edge") \
  DONE(Cm_Edit_New_Edge, (), 182, -1, "New Edge") \
  DONE(Cm_Edit_Divide_Edge, (int), 165, -1, "Divide Edge") \
  DONE(Cm_Edit_Edge_Slide, (int), 1738, -1, "Slide First Edge Vertex") \
  DONE(Cm_Edit_Vertex_Snap, (), 189, -1, "Vertex Snap") \
  DONE(Cm_Edit_Delete_Vertex_Edge, (), 163, -1, "Delete Vertex(s) / Edge") \
  DONE(Cm_Edit_Rotate_Group, (int), 192, -1, "Rotate Group") \
  DONE(Cm_Edit_Scale_Group, (int), 193, -1, "Scale Group") \
  DONE(Cm_Edit_Reduce_Vertices, (), 191, -1, "Reduce Vertices") \
  DONE(Cm_Edit_Mirror_Image_Flip_X, (), 170, -1, "Mirror Image - Flip X") \
  DONE(Cm_Edit_Mirror_Image_Flip_Y, (), 171, -1, "Mirror Image - Flip Y") \
  DONE(Cm_Edit_Mirror_Image_Flip_Z, (), 172, -1, "Mirror Image - Flip Z") \
  DONE(Cm_Edit_Weld_Verts, (), 1706, -1, "Weld Vertices") \
  DONE(Cm_Undo_Selected_Vertices, (), 747, -1, "Undo Selected Vertices") \
  DONE(Cm_Undo_Vertices_On_Layer, (), 748, -1, "Undo Vertices on Layer") \
  DONE(Cm_Undo_Vertices_On_All_Layers, (), 749, -1, "Undo Vertices on All Layers") \
  DONE(Cm_BevelFlags_Use_Upper_Faces, (), 200, -1, "Use Upper Faces") \
  DONE(Cm_BevelFlags_Use_Upper_Bevels, (), 199, -1, "Use Upper Bevels") \
  DONE(Cm_BevelFlags_Use_Lower_Faces, (), 198, -1, "Use Lower Faces") \
  DONE(Cm_BevelFlags_Use_Lower_Bevels, (), 197, -1, "Use Lower Bevels") \
  DONE(Cm_BevelFlags_Divide_Extrusion, (), 1520, -1, "Divide Extrusion") \
  DONE(Cm_BevelTools_Extrude_Now, (), 158, -1, "Extrude Now") \
  DONE(Cm_BevelTools_Display_Grid, (), 164, -1, "Display Grid") \
  DONE(Cm_BevelTools_Snap_To_Grid, (), 194, -1, "Snap to Grid") \
  DONE(Cm_BevelTools_Move_Bevel_Zero, (), 181, -1, "Move Bevel Zero") \
  DONE(Cm_BevelTools_Switch_Bevels_Outlines, (), 195, -1, "Switch Bevels/Outlines") \
  DONE(Cm_BevelTools_Open_Outline, (), 184, -1, "Open Outline") \
  DONE(Cm_BevelTools_Close_Outline, (), 160, -1, "Close Outline") \
  DONE(Cm_BevelTools_Pick_Ghost_Outline, (), 187, -1, "Pick Ghost Outline") \
  DONE(Cm_BevelTools_Use_Ghost_Outline, (), 196, -1, "Use Ghost Outline") \
  DONE(Cm_Align_Start_Stop, (), 106, 33, "Flip Polygons - Start / Stop") \
  DONE(Cm_Align_Preset_All, (), 108, -1, "Preset All Layers") \
  DONE(Cm_Align_Preset_Selected, (), 1323, -1, "Preset Selected Layer") \
  DONE(Cm_Align_Reverse, (), 1324, -1, "Reverse Surface Normals") \
  DONE(Cm_Align_Show_All_Layers, (), 109, -1, "Show All Layers") \
  DONE(Cm_Align_Flip_One_Surface_Normal, (), 107, -1, "Flip One Surface Normal") \
  DONE(Cm_Dem_Switch_2D_3D_View, (), 110, -1, "Switch 2D/3D View") \
  DONE(Cm_Dem_Draw_As_Wireframe, (), 152, -1, "Draw as Wireframe") \
  DONE(Cm_Dem_Variable_Color_Range, (), 1237, -1, "Variable Color Range") \
  DONE(Cm_Dem_Convert_To_3D, (), 770, 35, "Convert to 3D (less water)") \
  DONE(Cm_Dem_Flip_Up_Down, (), 150, -1, "Flip Up Down") \
  DONE(Cm_Dem_Flip_North_South, (), 144, -1, "Flip North South") \
  DONE(Cm_Dem_Flip_West_East, (), 151, -1, "Flip West East") \
  DONE(Cm_Dem_Rotate_Counter_Clockwise, (), 128, -1, "Rotate Counter Clockwise") \
  DONE(Cm_Dem_Rotate_Clockwise, (), 131, -1, "Rotate Clockwise") \
  DONE(Cm_Dem_Smooth_Cliffs, (), 148, -1, "Smooth Cliffs") \
  DONE(Cm_Dem_Load_Spare, (), 142, -1, "Load Spare") \
  DONE(Cm_Dem_Clear_Spare, (), 129, -1, "Clear Spare") \
  DONE(Cm_Dem_Swap_Spare, (), 149, -1, "Swap Spare") \
  DONE(Cm_Dem_Make_Lake, (), 143, -1, "Make Lake") \
  DONE(Cm_Dem_Adjust_Size, (), 112, -1, "Adjust Size") \
  DONE(Cm_DemDraw_Add_Colors, (), 111, -1, "Add Colors") \
  DONE(Cm_DemDraw_Pointer, (), 145, -1, "Pointer") \
  DONE(Cm_DemDraw_Freeform, (), 140, -1, "Freeform") \
  DONE(Cm_DemDraw_Line, (), 141, -1, "Line") \
  DONE(Cm_DemDraw_Rectangle, (), 147, -1, "Rectangle") \
  DONE(Cm_DemDraw_Ellipse, (), 133, -1, "Ellipse") \
  DONE(Cm_DemDraw_Polygon, (), 146, -1, "Polygon") \
  DONE(Cm_DemDraw_Filled_Freeform, (), 135, -1, "Filled Freeform") \
  DONE(Cm_DemDraw_Filled_Rectangle, (), 137, -1, "Filled Rectangle") \
  DONE(Cm_DemDraw_Filled_Ellipse, (), 134, -1, "Filled Ellipse") \
  DONE(Cm_DemDraw_Filled_Polygon, (), 136, -1, "Filled Polygon") \
  DONE(Cm_DemDraw_Flood_Fill_Boundary, (), 138, -1, "Flood Fill Boundary") \
  DONE(Cm_DemDraw_Flood_Fill_Surface, (), 139, -1, "Flood Fill Surface") \
  DONE(Cm_DemDraw_Undo, (), 132, -1, "Undo") \
  DONE(Cm_DemBrush_Pickup_Rectangle, (), 119, -1, "Pickup - Rectangle") \
  DONE(Cm_DemBrush_Pickup_Ellipse, (), 120, -1, "Pickup - Ellipse") \
  DONE(Cm_DemBrush_Pickup_Polygon, (), 121, -1, "Pickup - Polygon") \
  DONE(Cm_DemBrush_Pickup_Freeform, (), 122, -1, "Pickup - Freeform") \
  DONE(Cm_DemBrush_Pickup_File, (), 123, -1, "Pickup - File") \
  DONE(Cm_DemBrush_Copy, (), 114, -1, "Copy") \
  DONE(Cm_DemBrush_Paste, (), 118, -1, "Paste") \
  DONE(Cm_DemBrush_Use, (), 127, -1, "Use") \
  DONE(Cm_DemBrush_Flip_Up_Down, (), 116, -1, "Flip Up Down") \
  DONE(Cm_DemBrush_Flip_North_South, (), 115, -1, "Flip North South") \
  DONE(Cm_DemBrush_Flip_West_East, (), 117, -1, "Flip West East") \
  DONE(Cm_DemBrush_Rotate_Counter_Clockwise, (), 124, -1, "Rotate Counter Clockwise") \
  DONE(Cm_DemBrush_Rotate_Clockwise, (), 125, -1, "Rotate Clockwise") \
  DONE(Cm_DemBrush_Smooth_Cliffs, (), 126, -1, "Smooth Cliffs") \
  DONE(Cm_DemBrush_Clear, (), 113, -1, "Clear") \
  DONE(Cm_Help_Contents, (), 215, -1, "Contents") \
  DONE(Cm_Help_Use_Custom_Popup, (), 96, -1, "Use Custom Popup (32 bit OS only)") \
  DONE(Cm_Help_Web_Site, (), 1266, -1, "Cm_Help_Web_Site") \
  DONE(Cm_Help_Get_Help_For_Help, (), 0, -1, "Get Help For Help ...") \
  DONE(Cm_Help_Fix_HtmlHelp_Problem, (), 0, -1, "Fix 'webpage was canceled' Problem") \
  DONE(Cm_File_Open_New, (), 207, -1, "Open (New) ...") \
  DONE(Cm_File_Open_With_Options, (), 1174, 82, "Open With Options ...") \
  DONE(Cm_File_Reload, (), 1091, 1, "Reload") \
  DONE(Cm_File_Batch, (), 410, 2, "Batch ...") \
  DONE(Cm_File_Multi_Open, (), 745, 3, "Multi Open ...") \
  DONE(Cm_File_New_Text, (), 208, 4, "New Text ...") \
  DONE(Cm_File_New_Model, (), 206, 5, "New Model") \
  DONE(Cm_File_Add_New_File, (), 202, 6, "Add New File ...") \
  DONE(Cm_Batch_Create_Thumbnails, (), 1463, -1, "Batch Create Thumbnails ...") \
  DONE(Cm_Convert_Bitmap_To_XYZ, (), 1451, -1, "Convert Bitmap To XYZ ...") \
  DONE(Cm_Make_Clip_Map_Object, (), 1415, -1, "Make LWO or LXL Clip Map Object ...") \
  DONE(Cm_File_Save, (), 1089, 7, "Save") \
  DONE(Cm_File_Save_As, (), 205, -1, "Save As ...") \
  DONE(Cm_File_Save_With_Options, (), 1176, -1, "Save With Options ...") \
  DONE(Cm_File_Save_View_As_Bitmap, (), 213, 9, "Save View as Bitmap ...") \
  DONE(Cm_File_Close, (), 203, 10, "Close Work Area") \
  DONE(Cm_File_Exit, (), 201, -1, "Exit Vexamorph 3D") \
  DONE(Cm_Prefs_Batch_Attributes, (), 1140, 78, "Apply Batch Attributes On Read") \
  DONE(Cm_Prefs_Keyboard_Shortcuts, (), 1110, -1, "Keyboard Shortcuts ...") \
  DONE(Cm_Prefs_Shortcut_Key, (), 0, -1, "No 'ctrl' Key Used With Keyboard Shortcuts   ( F2 )") \
  DONE(Cm_Prefs_Merge_TS_In_Materials, (), 1305, -1, "Merge trueSpace Materials On Read") \
  DONE(Cm_Prefs_Options, (), 744, -1, "Options ...") \
  DONE(Cm_Prefs_Remove_Duplicate_Vertices_On_Merge, (), 1261, -1, "Remove Duplicate Vertices on Merge") \
  DONE(Cm_Prefs_Remove_Duplicate_Faces_On_Merge, (), 756, 14, "Remove Duplicate Polygons on Merge")

// One row of the list as data. command_table.cpp fills it by position, as name, topic, slot,
// caption and pending, so the fields must keep that order or both row macros must change with
// them. Topic and slot are both int: swapping them here alone still compiles, and Cm_File_Save
// would then answer topic 7 and slot 1089. The array is constexpr, so a field that holds allocated
// memory could not be added; the texts are plain pointers to string literals. The parameter types
// of the list are dropped on the way and cannot be read from a row.
struct TCmCommand {
  // The name with its Cm_ prefix, made from the list's first argument by the # operator. It
  // follows a renaming in the list by itself, while code that looks a command up by a quoted
  // string does not. It is the lookup key and should stay unique: of two equal names
  // Find_Cm_Command answers the first. Case counts, so "Cm_Layers_Names_LowCap" is found and
  // "Cm_Layers_Names_Lowcap" is not. The CM and AS rows in click_handlers.cpp spell their commands
  // in the same form, as "Cm_" and the name, but its FN rows use the bare id.
  const char* name;
  // The help topic, 0 where the row has none, as for Cm_Tools_Measure. It is not a key:
  // Cm_Layers_Invert_All_Transparencies and Cm_Layers_Make_All_Opaque share 1697, so a topic
  // cannot be turned back into one command. It is independent of the slot too:
  // Cm_Tools_Change_Vertex_Colors has topic 0 and slot 96, while Cm_File_Save_As has topic 205 and
  // slot -1. The click handlers take their topics and slots from command_rows.inc and not from
  // this list, so a number changed here has to be checked there as well.
  int topic;
  // Test this with >= 0 and not for non-zero, since -1 counts as true, and do so before using it
  // as an index. A slot can serve several commands: 84 stands on
  // Cm_Tools_Convert_Layer_Color_To_Texture and Cm_Tools_Create_UV_Coordinates, and 96 on
  // Cm_Tools_Change_Vertex_Colors, Cm_Tools_Delete_Vertices_From_Point_Clouds and
  // Cm_Tools_Modify_Quads. A map from slot to command therefore has to allow more than one answer.
  // It must allow none as well: 39 to 41, 55 to 57, 92, 94 and 95 have no row here, as
  // camera_controls.cpp keeps them in its own table.
  int slot;
  // The text exactly as the list has it, with its trailing "..." and its key hints: the one of
  // Cm_Show_Hide_Popup_Toolbar ends in "( F4 )" after padding spaces. The hint is only text and
  // binds no key. Captions do not identify a command, as Cm_Dem_Flip_Up_Down and
  // Cm_DemBrush_Flip_Up_Down both read "Flip Up Down". A backslash is doubled in the list because
  // it stands in a string literal, and comes out single. A command with arguments still has one
  // row, so its caption names one use: Cm_Switch_WorkArea takes an int and reads "Work Area 1".
  const char* caption;
  // Set by the word a row starts with in the list, true for PENDING and false for DONE, and fixed
  // at compile time. Both words take the same five arguments, so a row changes state by swapping
  // that word alone, with its topic, slot and caption left as they are. With the list as it stands
  // the flag is false in each row, so a branch on true is not taken.
  bool pending;
};

// Answers the first row and, when count is not null, writes the number of rows there. No closing
// row marks the end, so a caller that walks the table needs the count: with a count of n, rows 0
// to n - 1 are valid. The rows keep the order of the list and are not sorted, so an index shifts
// when a row is inserted above it; a command is better remembered by its name. The array is
// constant and lives as long as the program, so the pointer may be kept and must not be freed.
const TCmCommand* Cm_Command_Table(int* count);
// The row of a command by name; null when the table has none.
const TCmCommand* Find_Cm_Command(const char* name);
