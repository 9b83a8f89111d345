// The view control's members that only the view, the main window's view
// handlers and a few tools use: the software view's rectangle, palette and
// drag state, the forwarders to the view controller, zoom, drags and pans,
// the roaming cameras, measuring and the two-dimensional elevation view's
// layout, and the redraws and the camera and reference releases that the
// model's hooks call. The view commands that the command table binds stay
// members of the core.
#pragma once

#include "geometry/math_types.h"

class TMy_Bitmap;
class TVexaBase;
struct tag_DXF_DATA;
struct tag_DXF_LAYER;
struct tag_FVECTOR;
struct tag_OBJECT_DATA;
struct tag_VIEW_CAMERA;

class TViewPart {
public:
  explicit TViewPart(TVexaBase& core);
  TViewPart(const TViewPart&) = delete;
  TViewPart& operator=(const TViewPart&) = delete;

  TVexaBase& core;

  // ---- redraw dispatch -----------------------------------------------------------------------------
  void Render_View();
  void Draw_Mesh();
  void Draw_DEM();
  void aka_Draw_Surfaces();
  void aka_Set_Surface_Maximums(tag_DXF_DATA* chunk);
  void aka_Arrange_Surface(tag_DXF_DATA* chunk);
  int aka_Get_demWriteStep();
  void aka_Open_Viewer();
  void aka_Close_Viewer(int flag);
  void aka_View_3D();

  // ---- view cameras -------------------------------------------------------------------------
  // Back to the work area's own camera alone; the index of its entry (0).
  int Free_All_Roaming_Cameras();
  // Zeroes the camera and gives it the defaults of its type (0 own, 1 roaming).
  void Init_View_Camera(tag_VIEW_CAMERA* camera, int cameraType);
  // Appends count new roaming cameras to the current work area; the list's
  // count afterwards (a camera that cannot be made is skipped).
  int Add_Roaming_Cameras(int count);

  // ---- the software view's rectangle, palette and drag state --------------------------------------
  int viewAreaWidth = 0, viewAreaHeight = 0;  // client size of the view area
  int viewHeight = 0, viewLeft = 0, viewTop = 0, viewRight = 0, viewBottom = 0;
  int clipLeft = 0, clipTop = 0;  // clipRight, clipBottom live with the projection
  int viewSpanX = 0, viewSpanY = 0;
  // Palette the back bitmap holds: 0 drawing, 1 shade, 2 elevation.
  int softPaletteMode = 0;
  int greyPaint = 0;
  int altHeld = 0;  // Shift and Ctrl are the editing tools' shiftHeld and ctrlHeld
  int dragLastX = 0, dragLastY = 0;
  int rightDragging = 0, rotateDragging = 0, buttonRotate = 0, zoomDragging = 0, panDragging = 0;
  int rotateAxis = 0;       // 0 all axes, 1 X, 2 Y, 3 Z
  int viewMouseActive = 0;  // 0 none, 1 a drag, 2 right button during a left drag
  int cameraLocalAxes = 0;
  // A pick in the view no longer moves the camera pivot (F5).
  int pivotLocked = 0;
  int dragBoxActive = 0;
  int vertexDragX = 0, vertexDragY = 0;
  // The axis glyphs: at the lower left of the view, and at the object's origin.
  tag_SVECTOR viewAxesPoints[34] = {};
  tag_SVECTOR objectAxesPoints[34] = {};
  double objectAxesExtension[3] = {};
  char stageTexturePath[260] = {};
  // The Measure page was left; the main window destroys it when idle.
  int measurePageClosed = 0;
  int stageDirty = 0;
  // View size of the two-dimensional elevation view, in cells.
  int demViewCols = 0, demViewRows = 0;
  // Display switches that the layer selection and avatar pages set: which
  // chunks of blocks are drawn (0 all, 1 none of blocks, 2 only of shown
  // blocks), the avatar's layer boxes (1 boxes only, 2 with the mesh), joints.
  int blockFilter = 0, avatarBoxMode = 0, showAvatarJoints = 0;

  // ---- forwarders to the view controller ----------------------------------------------------------
  void Clear_View();
  TMy_Bitmap* Get_appTBM();
  TMy_Bitmap* Get_backTBM();
  void aka_Calculate_Projections();
  void aka_Calculate_Surface_Maximums();
  void aka_Set_Dwg_Dib_Colors();
  void aka_Blit_back2main();
  void aka_Alloc_yBuffer();
  void aka_Alloc_depthBuffer();
  void aka_Free_depthBuffer();
  void aka_Init_FastProjections();
  void aka_Init_FastArrows();
  void aka_Draw_FastPolygons();
  void aka_Rotate_FastArrows();
  void aka_Draw_Object_Axes();
  void aka_Get_View_Axes();
  void aka_PaintSolid();
  void aka_PaintShaded();
  void aka_Adjust_DEM_Size();
  void aka_EvSize();
  void aka_Soft_Camera_Pan_PivotPoint(int dx, int dy);
  void aka_HandleKeyDown(unsigned key);
  void aka_HandleKeyUp(unsigned key);
  void aka_LeftMouseDown(int x, int y);
  void aka_LeftMouseUp(int x, int y);
  void aka_LeftMouseDoubleClick();
  void aka_MouseMove(int x, int y);
  void aka_RightMouseDown(int x, int y);
  void aka_RightMouseUp(int x, int y);
  void aka_RightMouseDoubleClick();
  void aka_Soft_Draw_DEM_2D();
  void aka_Fill_DEM_2D_Bitmap();
  void aka_Update_demScroll();
  void aka_Swap_DEM_Bitmaps();

  // ---- zoom, drags and pans ------------------------------------------------------------------------
  static double Pick_Zoom_Factor(int speed);
  double GetZoomFactor(int direction);
  void DoZoom(int mode);
  void Check_Roaming_cameraDistance();
  void Pan_Camera_Move(int x, int y);
  void Do_Pan_Camera(int dx, int dy);
  void Rotate_Camera_Start(int x, int y);
  void Rotate_Camera_Move(int x, int y);
  void Rotate_Camera_Stop();
  void Zoom_Camera_Start(int x, int y);
  void Zoom_Camera_Move(int dy);
  void Zoom_Camera_Stop();
  void Soft_Find_ObjPivotPoint(int x, int y);
  // Turns the fast preview's arrows back into the camera's angles.
  void Get_Rotations_From_Fast();

  // ---- angles from axes ----------------------------------------------------------------------------
  void Calculate_Axis_Rotations(tag_SVECTOR* xAxis, tag_SVECTOR* yAxis, tag_SVECTOR* zAxis, double* angleX,
                                double* angleY, double* angleZ, int general);
  double Lock_Constrain_Axis_Rotation(int axis, double angle);

  // ---- roaming cameras -----------------------------------------------------------------------------
  int Get_Roaming_Data(int camera, tag_POYNT* eye, tag_POYNT* centre, tag_POYNT* up, int asDrawn);
  int Set_Roaming_Data(tag_VIEW_CAMERA* camera, tag_POYNT eye, tag_POYNT centre, tag_POYNT up);
  int Calculate_Roaming_Parameters(tag_VIEW_CAMERA* camera);
  void Rotate_Roaming_Direction_Vectors(tag_VIEW_CAMERA* camera, double angle);
  void Rotate_Roaming_Eye_Center(tag_VIEW_CAMERA* camera, double angle);
  int Move_Roaming_AheadBack(double step);
  int Move_Roaming_RightLeft(double step);
  int Move_Roaming_UpDown(double step);
  int Move_Roaming_Turn(double angle);
  int Move_Roaming_Look_Up_Down(double step);
  int Switch_OGL_Camera(int camera);
  int Get_Rotation_Lock(int camera, int axis, int* lock, int* constrain, double* from, double* to);
  int Set_Rotation_Lock(int camera, int axis, int lock, int constrain, double from, double to);
  int Get_Roaming_FieldOfView(int camera, double* fieldOfView);
  int Set_Roaming_FieldOfView(int camera, double fieldOfView);
  int Set_Camera_Viewpoint(double x, double y, double z);
  // The list item at an index (null when outside), and the current camera when
  // it is a roaming one over a work area with a mesh.
  tag_VIEW_CAMERA* Roaming_Camera_At(int camera);
  tag_VIEW_CAMERA* Current_Roaming_Camera();

  // ---- stage -----------------------------------------------------------------------------------------
  void Check_Stage_Parameters();

  // ---- measuring -----------------------------------------------------------------------------------
  // A layer or chunk is being freed (either may be null): measure slots and
  // picks that refer to it are emptied.
  void Forget_View_References(const tag_DXF_LAYER* layer, const tag_DXF_DATA* chunk);
  void Init_Measure_State(tag_OBJECT_DATA* m);
  void Do_OGL_Mesh_Location(int type, int x, int y);
  void Find_OGL_Mesh_Location(int type, int x, int y);
  void Set_meshLocation_locationObserver();
  void Calculate_meshLocation_distance();
  int Get_OGL_Mesh_Location_ScreenXY(double* x, double* y, double* z, int* screenX, int* screenY, double* depth);
  int Swap_Ends_OGL_Mesh_Location();
  int Get_OGL_Mesh_Obstruction_Point();
  int Clip_At_OGL_Mesh_Obstruction_Point();
  void Cancel_Mesh_Location_Observer();
  // The point where the view ray through the pixel meets the face picked there.
  int Get_Hit_Point_On_Triangle(int x, int y, tag_FVECTOR* out);

  // ---- the two-dimensional elevation view's layout -------------------------------------------------
  // Cells the view shows, the frame and picture rectangles and the blit size.
  void aka_Get_demViewSize_N_M();
  void Set_DEM_2D_Borders_saLive();
  void Set_DEM_BlitSize_saLive();

  // ---- the view's calls into the main window, the grid view and the edit tools -----------------------
  void MainForm_Get_Canvas_Bitmap();
  void MainForm_SoftImage_Update();
  void MainForm_SoftImage_Refresh();
  void MainForm_OGL_Find_Tape_Measure_Point();
  void MainForm_Show_demScrollbars();
  void MainForm_Hide_demScrollbars();
  void MainForm_Set_demHScroll_Position(int position);
  void MainForm_Set_demVScroll_Position(int position);
  void Draw_DEM_3D();
  void ShowDemPosition(int x, int y);
  void Set_DEM_Region_Boundary(int x, int y, int fromView);
  void DemDlg_SelectDemAddColor();
  void Find_Vertex(int x, int y, int mode);
  void Find_Snap_Vertex(int x, int y);
  void Find_Bevel_Edge(int x, int y);
  void Add_Bevel_Edge(int x, int y);
  void Update_Move_Vertex();
  void Stop_Move_Vertex();
  void Delete_Bevel_Vertex();
  void Delete_Bevel_Edge();
  void Cancel_Pick_Vertex();
};
