// The renderer's state and bridges that only the renderer, its dialogs, the
// view and the thumbnails use: the pick and preview switches, the clip-map
// pictures, the background and stage lists, the colour dialogs' colour, the
// thumbnail batch's folders and the bridges that call the renderer with
// every floating-point exception masked, among them the display-list,
// texture and off-screen releases and reads the model's hooks call. The
// renderer's commands and the main window's filmstrip timer stay members of
// the core.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "io/plan_refusal.h"

class TMy_Bitmap;
class TVexaBase;
struct tag_DXF_DATA;
struct tag_DXF_LAYER;
struct tag_FVECTOR;
struct tag_OGL_TEXTURE;
struct tag_SVECTOR;

class TRenderPart {
public:
  explicit TRenderPart(TVexaBase& core);
  TRenderPart(const TRenderPart&) = delete;
  TRenderPart& operator=(const TRenderPart&) = delete;

  TVexaBase& core;

  // ---- renderer state ----
  int pbufferReading = 0;    // an off-screen read runs: the window's drawing waits
  int oglPickFlag = 0;       // the pick asked for: 1 layer, 2 faces of the picked layer, 3 mesh chunk
  int previewState = 0;      // clip-map objects are being made: neither background nor stage
  int drawJoints = 0;        // draw the avatar's selected joint
  int avatarMoveParts = 0;   // the avatar page's move sheet is active
  int ghostPast = 0, ghostFuture = 0;
  int objectAxesStale = 0;  // the object page changed the object axes
  int lassoActive = 0;
  int windowPaintsHeld = 0;  // the view was just cleared: the window system's repaints leave it so
  int filmstripTick = 0;  // the filmstrip timer's redraw runs
  // Pictures and names held while clip-map objects are made.
  TMy_Bitmap* clipMapTextureBitmap = nullptr;
  TMy_Bitmap* clipMapMaskBitmap = nullptr;
  char clipMapTextureFile[260] = {};
  char clipMapMaskFile[260] = {};

  // ---- background and stage ----
  char backgroundImageName[260] = {};
  uint32_t backgroundList = 0;
  uint32_t stageList1 = 0, stageList2 = 0;

  // ---- the colour edited by the colour dialogs (value and hold are the value buttons') ----
  float rgbFraction[3] = {};
  int rgbUpdating = 0;
  int camerasDlgCloseRequest = 0;

  // ---- thumbnails ----
  char thumbInputPath[260] = {};   // the batch's source folder, ending in a separator
  char thumbOutputPath[260] = {};  // the destination of "Select Folder", ending in a separator
  char thumbLastPath[260] = {};    // the last picture written
  int thumbCommandLine = 0;        // the "-tn" run is in progress
  int thumbCmdWidth = 0, thumbCmdHeight = 0;
  // The models the last thumbnail batch left without a picture, each with
  // why; and why the last picture of it was refused.
  std::vector<std::string> thumbProblems;
  TPlanRefusal thumbRefusal;
  int Write_Thumbnail_Image(int batch);
  int DoWrite_Thumbnail_Image(const char* path, int width, int height);
  // The thumbnail batch behind its command: every model of the chosen folder
  // read, pictured and cleared in turn.
  void Batch_Create_Thumbnails();
  int Get_OGL_Thumbnail_Image(TMy_Bitmap* bitmap);
  // Builds the one-layer model the batch shows while it waits in an empty work area.
  void Make_Thumbnail_Placeholder();

  // ---- the bridges into the renderer ----
  // Each calls the renderer operation of the same name with every
  // floating-point exception masked, only while the renderer can take it.
  void MainForm_OGL_RenderScene();
  void MainForm_OGL_ClearScene();
  // The last frame shown again; false when the renderer kept none of it.
  bool MainForm_OGL_Show_Kept_Frame();
  void MainForm_OGL_GetMatrices();
  void MainForm_OGL_GetEyeCoordinates(tag_SVECTOR* sv);
  void MainForm_OGL_MatrixPointMultiply(tag_FVECTOR* vertex, tag_SVECTOR* sv);
  void MainForm_OGL_Camera_PanPivotPoint(int dx, int dy);
  void MainForm_OGL_Camera_CenterX_Z(int axis);
  void MainForm_OGL_Camera_Dolly(double amount);
  int MainForm_OGL_Get_Same_Depth_Point(tag_FVECTOR* vertex, int x, int y, tag_FVECTOR* out);
  void MainForm_OGL_Pick_Object(int x, int y);
  // A click changed the triangle-tool state of the face (and of its quad's
  // other half): true when the view shows it so without making the layer's
  // lists again; false, the layer's lists then to be made again.
  bool MainForm_OGL_Note_Face_State_Changed(tag_DXF_LAYER* layer, const tag_DXF_DATA* chunk, int face);
  void MainForm_OGL_ReadColorBuffer(int x, int y, int width, int height, uint8_t* pixels, int coded);
  void MainForm_OGL_SetMaterial(tag_DXF_LAYER* layer);
  void MainForm_OGL_Draw_DEM_Polygons(int count, tag_SVECTOR* rowA, tag_SVECTOR* rowB);
  void MainForm_OGL_SetLassoPoint(int x, int y);
  int MainForm_OGL_Get_Mesh_Location_ScreenXY(double* x, double* y, double* z, int* screenX, int* screenY,
                                              double* depth);
  // The renderer's context is usable: it exists, OpenGL is started and no
  // off-screen read runs.
  bool OGL_Ready() const;
  void MainForm_OGL_Free_DisplayList(tag_DXF_LAYER* layer);
  void MainForm_OGL_Free_Other_DisplayLists();
  void MainForm_OGL_Free_Texture(tag_OGL_TEXTURE* node);
  int MainForm_OGL_Is_PBuffer_Available();
  int MainForm_OGL_Read_PBuffer(int width, int height, uint8_t* pixels);
  // The largest off-screen buffer; 0 when there is none.
  int MainForm_OGL_PBuffer_Max_Size(int* width, int* height);

  // ---- the elevation grid drawn in 3D ----
  void aka_DoDraw_DEM_3D(int textured);
};
