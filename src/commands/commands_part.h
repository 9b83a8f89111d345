// The menu commands: every Cm_ member the menus, the buttons, the command
// table and the dialog tables run, with the command frame they all pass
// through and the helpers only the commands use, with the batch conversion's
// and the open commands' own state. Other state they read and write stays
// in the core or its subsystems' parts.
#pragma once

class TVexaBase;
struct TBatchProblems;
struct tag_OBJECT_DATA;

class TCommandsPart {
public:
  explicit TCommandsPart(TVexaBase& core);
  TCommandsPart(const TCommandsPart&) = delete;
  TCommandsPart& operator=(const TCommandsPart&) = delete;
  ~TCommandsPart();

  // ---- command frame ------------------------------------------------------------------------------
  // True when the command's body may run; slot < 0 marks a menu command,
  // topic 0 a command without a help topic.
  bool Cm_Gate(int topic, int slot, bool hidePopup = false);

  // ---- work areas -----------------------------------------------------------------------------------
  void Cm_Switch_WorkArea(int n);
  void Cm_File_Close();
  void Cm_File_New_Model();

  // ---- batch conversion ------------------------------------------------------------------
  char batchOutputFolder[260] = {};  // ends in '/'
  int relocateTextures = 0;
  // Colour to texture of the batch, per work area (the spare one last).
  struct tag_COLOR_TEXTURE {
    char path[260];
    int format;  // 0 BMP, 1 JPG, 2 PNG
    int size;    // 0..3: 64, 128, 256, 512 pixels square
    int merge;
    int white;
  };
  tag_COLOR_TEXTURE colorTextures[13] = {};
  tag_COLOR_TEXTURE& ColorTexture(const tag_OBJECT_DATA* m = nullptr);
  // Set by the cancel poll when the user pressed Esc or asked to quit; the
  // batch stops on it once the current file is cleaned up.
  int cancelSeen = 0;
  int batchRunning = 0;  // set while the batch conversion runs
  // What the last batch run did: files written, and each problem as
  // "path: reason" (a skipped existing output is no problem).
  int batchWritten = 0;
  int batchCancelled = 0;
  TBatchProblems& batchProblems;  // owned; commands/batch_problems.h
  void Do_Batch_Read();
  void Cm_File_Batch();
  // What the batch command does after the dialog's OK.
  void Run_Batch_Conversion();
  // Appends a path to the batch list unless it is there already (in any
  // letter case) or does not fit; 1 when it was added.
  int Add_Batch_Path(const char* path);

  // ---- opening and saving files --------------------------------------------------------
  int savingNow = 0;  // a save command runs the master save: the name is chosen
  // Per work area (the spare one last): the first file of an area that files
  // were added to, and the file added last.
  struct tag_AREA_FILES {
    int firstType;
    char firstPath[260];
    int lastAddedType;
    char lastAddedPath[260];
  };
  tag_AREA_FILES areaFiles[13] = {};
  tag_AREA_FILES& AreaFiles(const tag_OBJECT_DATA* m = nullptr);
  void Open_View_After_Read();
  void Cm_File_Open_New();
  void Cm_File_Open_With_Options();
  void Cm_File_Open_As(int type);
  void Cm_File_New_Text();
  void Cm_File_Reload();
  void Cm_File_Multi_Open();
  void Do_Multi_Open();
  void Cm_File_Add_New_File(int openView);
  void Cm_File_Save();
  void Cm_File_Save_As();
  void Cm_File_Save_With_Options();
  void Cm_File_Save_Heights_As_Ascii();
  void Cm_File_Save_Heights_As_Binary();
  void Cm_File_Save_Lat_Long_Profiles();
  void Cm_File_Save_Contour_Lines();
  void Cm_File_Save_Contour_Map();
  void Cm_File_Save_Dem_As_Xyz();
  void Cm_File_Exit();
  void Cm_Build_Van();
  void Cm_Make_Floorplan();
  void Cm_Save_Floorplan_Bitmap();

  // ---- layer commands and the layer clipboard ---------------------------------------------
  void Cm_Layers_Adjust_Lights_And_Materials();
  void Cm_Layers_Batch_Attributes();
  void Cm_Layers_Attributes();
  void Cm_Layers_Select();
  void Cm_Layers_Apply_Batch_Attributes();
  void Cm_Layers_Check_All();
  void Cm_Layers_Clear_Checks();
  void Cm_Layers_Invert_Checks();
  void Cm_Layers_Change_Name();
  void Cm_Layers_Transfer();
  void Cm_Layers_Delete();
  void Cm_Layers_Remove_Empty();
  void Cm_Layers_Names_Lower();
  void Cm_Layers_Names_LowCap();
  void Cm_Layers_Names_Upper();
  void Cm_Layers_Add_Prefix();
  void Cm_Layers_Remove_Change_Prefix();
  void Cm_Layers_Remove_Number_Prefix();
  void Cm_Layers_Rename_Plus_Number();
  void Cm_Layers_Invert_All_Transparencies();
  void Cm_Layers_Make_All_Opaque();
  void Cm_Clipboard_Copy_Layers_To_Clipboard();
  void Cm_Clipboard_Paste_Layers_From_Clipboard();
  void Cm_Clipboard_Paste_Move_Layers_From_Clipboard();
  void Cm_Clipboard_Replace_Layers_From_Clipboard();
  void Cm_Clipboard_Delete_Layers_From_Clipboard();
  // Copies the ticked layers of `source` that hold vertices into the current
  // work area (replace 1: over layers of the same name); 1 when it ran.
  int Paste_Layers_From_Clipboard(tag_OBJECT_DATA* source, int replace);
  void Delete_Layers_From_Clipboard();
  // A state of the current work area in which layers may not be pasted
  // (outlineBlocks: a ready outline counts too).
  bool Clipboard_Blocked(bool outlineBlocks);
  bool Clipboard_Can_Paste();

  // ---- viewer, camera, display and preference commands -----------------------------------
  void Cm_Camera_Center_Pivot();
  void Cm_Camera_Local_World_Axis_Switch();
  void Cm_Camera_Lock_Pivot();
  void Cm_Camera_Reset();
  void Cm_Camera_Rotate_Speed();
  void Cm_Camera_Zoom_In();
  void Cm_Camera_Zoom_Out();
  void Cm_Camera_Zoom_Speed_1();
  void Cm_Camera_Zoom_Speed_2();
  void Cm_Camera_Zoom_Speed_3();
  void Cm_Camera_Zoom_Speed_4();
  void Cm_Camera_Zoom_Speed_5();
  void Cm_Camera_Zoom_Speed_6();
  void Cm_Camera_Zoom_Speed_Automatic();
  void Cm_Display_Bounding_Boxes();
  void Cm_Display_Colors();
  void Cm_Display_Flat_Shading();
  void Cm_Display_Flat_Shading_With_Edges();
  void Cm_Display_Greys();
  void Cm_Display_Hidden_Wireframe_Multi_Color();
  void Cm_Display_Hidden_Wireframe_One_Color();
  void Cm_Display_Point_Cloud();
  void Cm_Display_Smooth_Shading();
  void Cm_Display_Smooth_Shading_With_Edges();
  void Cm_Display_Wireframe();
  void Cm_Display_Wireframe_Multi_Color();
  void Cm_Display_Wireframe_One_Color();
  void Cm_Viewer_2_Sided_Lighting();
  void Cm_Viewer_AW_Filmstrip_Timer();
  void Cm_Viewer_Add_Edge_For_Color_Mode();
  void Cm_Viewer_Add_Edge_For_Grey_Mode();
  void Cm_Viewer_Cull_Back_Faces();
  void Cm_Viewer_Edit_Stage();
  void Cm_Viewer_Hidden_Wireframe();
  void Cm_Viewer_Object_Bounding_Box();
  void Cm_Viewer_Quads();
  void Cm_Viewer_Reset_OpenGL();
  void Cm_Viewer_Rotation_Display_Uses_Bounding_Box();
  void Cm_Viewer_Rotation_Display_Uses_Vertices();
  void Cm_Viewer_Rotation_Display_Uses_Wireframe();
  void Cm_Viewer_Use_AW_Filmstrip();
  void Cm_Viewer_Use_Background_Image();
  void Cm_Viewer_Use_Color_White_With_Textures();
  void Cm_Viewer_Use_Default_Texture();
  void Cm_Viewer_Use_Fraction_Ambient();
  void Cm_Viewer_Use_Fraction_Diffuse();
  void Cm_Viewer_Use_Fraction_Specular();
  void Cm_Viewer_Use_Fraction_Transparency();
  void Cm_Viewer_Use_OpenGL();
  void Cm_Viewer_Use_RWX_Materials();
  void Cm_Viewer_Use_Stage();
  void Cm_Viewer_Use_Stage_Squares();
  void Cm_Viewer_Use_Texture_Mode_GL_REPLACE();
  void Cm_Viewer_Use_Texture_On_Stage();
  void Cm_Viewer_Use_Textures();
  void Cm_Prefs_Batch_Attributes();
  void Cm_Prefs_Keyboard_Shortcuts();
  void Cm_Prefs_Merge_TS_In_Materials();
  void Cm_Prefs_Options();
  void Cm_Prefs_Options_Color_Map();
  void Cm_Prefs_Options_Colors_For_Drawing_Pens();
  void Cm_Prefs_Options_Dem_Landscape_Colors();
  void Cm_Prefs_Options_Dxf_Segments();
  void Cm_Prefs_Options_File_Extensions();
  void Cm_Prefs_Options_File_Formats_To_Display();
  void Cm_Prefs_Options_Texture_Directories();
  void Cm_Prefs_Options_Vrml_Primitives();
  void Cm_Prefs_Remove_Duplicate_Faces_On_Merge();
  void Cm_Prefs_Remove_Duplicate_Vertices_On_Merge();
  void Cm_Prefs_Shortcut_Key();
  void Cm_Show_Hide_Popup_Toolbar();
  void Cm_Switch_Toolbar_Layouts();

  // ---- renderer -----------------------------------------------------------------------------------
  void Cm_File_Save_View_As_Bitmap();
  void Cm_Batch_Create_Thumbnails();
  void Cm_Viewer_Edit_Background();

  // ---- textures -------------------------------------------------------------------------------
  // One upright textured rectangle per listed picture, its mask as the clip
  // map, written as a LightWave or Modo object; the work area is scratch.
  void Cm_Make_Clip_Map_Object();

  // ---- extrusion ----------------------------------------------------------------------------
  void Cm_Tools_Extrude_Keyboard();
  void Cm_Tools_Join_Polylines();
  // Opens the page that thickens a sheet into a solid.
  void Cm_Tools_Extrude_Psuedo_2D_Surface();
  void Cm_BevelTools_Pick_Ghost_Outline();
  // Shaping the profiles and outlines with the mouse, then extruding.
  void Cm_Tools_Extrude_Mouse();
  void Cm_BevelFlags_Use_Upper_Faces();
  void Cm_BevelFlags_Use_Upper_Bevels();
  void Cm_BevelFlags_Use_Lower_Faces();
  void Cm_BevelFlags_Use_Lower_Bevels();
  void Cm_BevelFlags_Divide_Extrusion();
  void Cm_BevelTools_Extrude_Now();
  void Cm_BevelTools_Display_Grid();
  void Cm_BevelTools_Snap_To_Grid();
  void Cm_BevelTools_Move_Bevel_Zero();
  void Cm_BevelTools_Switch_Bevels_Outlines();
  void Cm_BevelTools_Open_Outline();
  void Cm_BevelTools_Close_Outline();
  void Cm_BevelTools_Use_Ghost_Outline();

  // ---- elevation grids: conversions -------------------------------------------------------------
  // Turns a picture into an XYZ point file, one point a pixel; nothing is loaded.
  void Cm_Convert_Bitmap_To_XYZ();
  // "Convert to 3D" and "Convert Mesh to Landscape \ Terrain".
  void Cm_Dem_Convert_To_3D();
  void Cm_Tools_Convert_Mesh_To_Dem();

  // ---- mesh operations: the "Align" menu and 3D to 2D --------------------------------------
  // The preset, reverse and display refreshes act only while the align mode
  // runs on a work area with faces and no other tool.
  void Cm_Align_Start_Stop();
  void Cm_Align_Preset_All();
  void Cm_Align_Preset_Selected();
  void Cm_Align_Reverse();
  void Cm_Align_Show_All_Layers();
  void Cm_Align_Flip_One_Surface_Normal();
  void Cm_Convert_3D_To_2D();

  // ---- Tools menu: checks, repairs, conversions, vertex tools, merging layers ------------------
  void Cm_Tools_Calculate_Smoothing_Normals(int soft);
  void Cm_Tools_Erase_Smoothing_Normals();
  void Cm_Tools_Check_For_Watertight_Meshes();
  void Cm_Tools_Remove_Layers_Watertight_Check();
  void Cm_Tools_Count_Meshes_With_Clipboard_Option();
  void Cm_Tools_Remove_Triangles_With_Zero_Area();
  void Cm_Tools_Remove_Orphan_Polygons();
  void Cm_Tools_Fix_Simple_Holes();
  void Cm_Tools_Fix_Intersecting_Triangles();
  void Cm_Tools_Remove_Interior_Polygons();
  void Cm_Tools_Calculate_Mesh_Volume();
  void Cm_Tools_Convert_Contour_Lines_To_Dem();
  void Cm_Tools_Adjust_Object();
  void Cm_Tools_Cameras();
  void Cm_Tools_Measure();
  void Cm_Tools_Measure_and_Cameras();
  void Cm_Tools_Change_Vertex_Colors();
  void Cm_Tools_Delete_Vertices_From_Point_Clouds();
  void Cm_Tools_Convert_Lines_To_Point_Clouds();
  void Cm_Tools_Convert_Meshes_To_Point_Clouds();
  void Cm_Tools_Convert_Lines_Meshes_To_Point_Clouds();
  void Cm_Tools_Create_UV_Coordinates();
  void Cm_Tools_Set_White_For_UV_Layers();
  void Cm_Tools_Erase_Textures();
  void Cm_Tools_Relocate_Textures();
  void Cm_Tools_Convert_Layer_Color_To_Texture();
  void Cm_Tools_Erase_All_Lines();
  void Cm_Tools_Erase_All_Point_Clouds();
  void Cm_Tools_Erase_All_Lines_Point_Clouds();
  // The vertex tools (their start and end: ToolCommands()).
  void Cm_Tools_Start_Stop_Edit_Vertices();
  void Cm_Tools_Modify_Quads();
  void Cm_Tools_Triangles_To_Quads(int ask);
  void Cm_Tools_Delete_Quads(int ask);
  void Cm_Tools_Merge_Vertices();
  // Merges the selected layers (kind 0), all layers (1) or the layers with
  // the same material (2) into fewer layers.
  void Cm_Tools_Combine_Layers(int kind, int mergeType);

  // ---- elevation editor: Dem, DemDraw, DemBrush and DemRegion commands -------------------
  void Cm_Dem_Switch_2D_3D_View();
  void Cm_Dem_Draw_As_Wireframe();
  void Cm_Dem_Variable_Color_Range();
  void Cm_Dem_Flip_Up_Down();
  void Cm_Dem_Flip_North_South();
  void Cm_Dem_Flip_West_East();
  void Cm_Dem_Rotate_Counter_Clockwise();
  void Cm_Dem_Rotate_Clockwise();
  void Cm_Dem_Smooth_Cliffs();
  void Cm_Dem_Load_Spare();
  void Cm_Dem_Clear_Spare();
  void Cm_Dem_Swap_Spare();
  void Cm_Dem_Make_Lake();
  void Cm_Dem_Adjust_Size();
  void Cm_DemDraw_Add_Colors();
  void Cm_DemDraw_Pointer();
  void Cm_DemDraw_Freeform();
  void Cm_DemDraw_Line();
  void Cm_DemDraw_Rectangle();
  void Cm_DemDraw_Ellipse();
  void Cm_DemDraw_Polygon();
  void Cm_DemDraw_Filled_Freeform();
  void Cm_DemDraw_Filled_Rectangle();
  void Cm_DemDraw_Filled_Ellipse();
  void Cm_DemDraw_Filled_Polygon();
  void Cm_DemDraw_Flood_Fill_Boundary();
  void Cm_DemDraw_Flood_Fill_Surface();
  void Cm_DemDraw_Undo();
  void Cm_DemBrush_Pickup_Rectangle();
  void Cm_DemBrush_Pickup_Ellipse();
  void Cm_DemBrush_Pickup_Polygon();
  void Cm_DemBrush_Pickup_Freeform();
  void Cm_DemBrush_Pickup_File();
  void Cm_DemBrush_Copy();
  void Cm_DemBrush_Paste();
  void Cm_DemBrush_Use();
  void Cm_DemBrush_Flip_Up_Down();
  void Cm_DemBrush_Flip_North_South();
  void Cm_DemBrush_Flip_West_East();
  void Cm_DemBrush_Rotate_Counter_Clockwise();
  void Cm_DemBrush_Rotate_Clockwise();
  void Cm_DemBrush_Smooth_Cliffs();
  void Cm_DemBrush_Clear();
  void Cm_DemRegion_Switch();
  void Cm_DemRegion_Set_West();
  void Cm_DemRegion_Set_East();
  void Cm_DemRegion_Set_South();
  void Cm_DemRegion_Set_North();
  void Cm_DemRegion_Clear_West();
  void Cm_DemRegion_Clear_East();
  void Cm_DemRegion_Clear_South();
  void Cm_DemRegion_Clear_North();
  void Cm_DemRegion_Clip();

  // ---- the triangle tools' commands (tools 2 delete, 3 divide, 4 fracture) -------------
  void Cm_Tools_Start_Triangle_Delete();
  void Cm_Tools_Start_Triangle_Divide();
  void Cm_Tools_Start_Triangle_Fracture();
  void Cm_Tools_Reduce_Polygons_Legacy();
  void Cm_Tools_Triangle_Relocation();
  void Cm_Tools_Triangle_Copy();

  // ---- adjusting layers (the adjust group's table names these) ----------------------------
  void Cm_Tools_Adjust_Layers_Start();
  void Cm_Tools_Adjust_Layers_Okay();
  void Cm_Tools_Adjust_Layers_Cancel();
  void Cm_Tools_Pivot_Layers();
  void Cm_Tools_Move_Layers();
  void Cm_Tools_Rotate_Layers();
  void Cm_Tools_Scale_Layers();

  // ---- the Edit and Undo menus' vertex commands --------------------------------------------
  void Cm_Edit_Pick_Solid_Wire();
  void Cm_Edit_Other_Solid_Wire();
  void Cm_Edit_Local_World_Axis_Switch();
  void Cm_Edit_Drag_Box();
  void Cm_Edit_Pick_Vertex();
  void Cm_Edit_Drag_Vertex();
  void Cm_Edit_Pick_All_Vertices();
  void Cm_Edit_Pick_Edge();
  void Cm_Edit_New_Edge();
  void Cm_Edit_Weld_Verts();
  void Cm_Edit_Add_Triangle();
  void Cm_Edit_Divide_Edge(int type);
  void Cm_Edit_Edge_Slide(int type);
  void Cm_Edit_Vertex_Snap();
  void Cm_Edit_Rotate_Group(int reset);
  void Cm_Edit_Scale_Group(int reset);
  void Cm_Edit_Delete_Vertex_Edge();
  void Cm_Edit_Reduce_Vertices();
  void Cm_Edit_Mirror_Image_Flip_X();
  void Cm_Edit_Mirror_Image_Flip_Y();
  void Cm_Edit_Mirror_Image_Flip_Z();
  void Cm_Undo_Selected_Vertices();
  void Cm_Undo_Vertices_On_Layer();
  void Cm_Undo_Vertices_On_All_Layers();

  // ---- view commands -------------------------------------------------------------------------------
  void Cm_Camera_Center_X();
  void Cm_Camera_Center_Z();
  void Cm_Show_Top();
  void Cm_Show_Bottom();
  void Cm_Show_Left();
  void Cm_Show_Right();
  void Cm_Show_Front();
  void Cm_Show_Back();
  void Cm_Viewer_Parallel();

private:
  TVexaBase& core;
};
