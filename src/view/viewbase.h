// The view controller and software renderer: one plain object, created by
// the core and kept in the global `viewbase`. It owns the software view's
// bitmaps, buffers and palettes, opens, fits and closes the view, takes the
// view's mouse and keys, and draws the model without OpenGL into an 8-bit
// back bitmap: a wireframe, shaded surfaces, or an elevation grid as a flat
// coloured map.
#pragma once

#include <cstdint>
#include <vector>

#include "app/vexabase.h"
#include "model/mystring.h"
#include "ui/my_bitmap.h"

class TViewBase {
public:
  explicit TViewBase(TVexaBase* core);
  virtual ~TViewBase();
  TViewBase(const TViewBase&) = delete;
  TViewBase& operator=(const TViewBase&) = delete;

  // ---- life cycle, buffers, palettes ----
  void CloseThings();
  void Open_Viewer();
  void Close_Viewer(int clear);
  void EvSize();
  void View_3D();
  void NewBackBitmap();
  void Alloc_backTBM();
  void Free_backTBM();
  void Alloc_yBuffer();
  void Free_yBuffer();
  void Alloc_depthBuffer();
  void Free_depthBuffer();
  void Set_Dwg_Dib_Colors();
  void Set_Shade_Dib_Colors();
  void Set_DEM_Dib_Colors(TMy_Bitmap* bitmap);
  int Get_TColor(int index);
  uint32_t CanvasColor(int index, const TMy_Bitmap* bitmap);
  void SetCanvasPen(int index, TMy_Bitmap* bitmap);
  void SetCanvasBrush(int index, int solid, TMy_Bitmap* bitmap);
  void Soft_Clear_View();
  void Blit_back2main();
  void Clear_appTBM();
  void Blit_dem_back2main();
  void PaintSolid();
  void PaintShaded();

  // ---- camera pan and keys ----
  void Soft_Camera_Pan_PivotPoint(int dx, int dy);
  virtual void HandleKeyDown(unsigned key);
  virtual void HandleKeyUp(unsigned key);

  // ---- mouse in the view ----
  // The entries the main window calls are virtual so that its routing can
  // be checked against a recording controller.
  virtual void LeftMouseDown(int x, int y);
  virtual void LeftMouseUp(int x, int y);
  virtual void LeftMouseDoubleClick();
  virtual void MouseMove(int x, int y);
  virtual void RightMouseDown(int x, int y);
  virtual void RightMouseUp(int x, int y);
  virtual void RightMouseDoubleClick();

  // ---- two-dimensional elevation view ----
  void Set_DEM_2D_HeightStep();
  int Get_demPen(double height);
  void Allocate_demMap_saLive();
  void Fill_DEM_2D_Bitmap();
  void Create_DEM_PassBitmap();
  void Delete_DEM_PassBitmap();
  void Create_DEM_UndoBitmap();
  void Delete_DEM_UndoBitmap();
  void Soft_Draw_DEM_2D();
  void Draw_DEM_Outline();
  void Blit_2D_DEM(TMy_Bitmap* target);
  void Update_demScroll();
  void Blit_DEM_back2undo();
  void Swap_DEM_Bitmaps();
  void Get_demWriteStep();
  void Soft_Draw_DEM_Polygons(int count, const tag_DEM_DRAW_POINT* firstRow, const tag_DEM_DRAW_POINT* secondRow);
  // The elevation tools' brush, lake, fills and grid resizing.
  void Delete_demBrush();
  void Adjust_DEM_Size();
  void Move_demBrush(int x, int y);
  void Make_DEM_Lake(int x, int y);
  void Add_demBrush_To_DEM(int x, int y);
  void Pickup_demBrush();
  void DrawFill_demPath();
  void Erase_Pens_From_DEM();
  // Whole-grid edits, the spare grid and the pens (the elevation tools).
  void Flip_DEM_UD();
  void Flip_DEM_NS();
  void Flip_DEM_WE();
  void Rotate_DEM(int counterClockwise);
  void Smooth_DEM();
  void Save_DEM_CameraData();
  void Restore_DEM_CameraData();
  void Load_Spare_DEM();
  void Clear_Spare_DEM();
  void Swap_DEM();
  void Add_Pens_To_DEM();
  // The elevation brush.
  void Park_demBrush();
  void Use_demBrush();
  void Load_demBrush();
  void Paste_demBrush();
  void Copy_demBrush();
  void Fill_demBrush();
  void Flip_demBrush_UD();
  void Flip_demBrush_NS();
  void Flip_demBrush_WE();
  void Rotate_demBrush(int counterClockwise);
  void Smooth_demBrush();

  // ---- fast preview ----
  void Init_FastProjections();
  void Init_FastArrows();
  void Rotate_FastArrows();
  void Draw_FastPolygons();

  // ---- wireframe ----
  void Soft_Draw_Wireframe();
  void Clear_backTBM();
  void Draw_CanvasLine(int x1, int y1, int x2, int y2);
  void Draw_Line(int x1, int y1, int x2, int y2);
  void Draw_CheckLine(const tag_FVECTOR* a, const tag_FVECTOR* b, const double m[4][4]);
  void Draw_FastLine(const tag_SVECTOR* a, const tag_SVECTOR* b);
  void Draw_Wireline(tag_DXF_DATA* chunk, int pen);
  void Adjust_Vertex_For_Scale(tag_FVECTOR* v, const tag_DXF_LAYER* layer);
  void Soft_Show_Grid();
  void Soft_Draw_Stage();
  void Soft_Draw_View_Axes();
  void Draw_Object_Axes();
  void Soft_Draw_Points();
  void Soft_Draw_Joint();
  double Get_fastArrow_Factor();
  void Check_BackFace(tag_DXF_DATA* chunk);
  void GetOutputViewBoundingBox();

  // ---- surface preparation ----
  void Calculate_Projections();
  void Calculate_Surface_Maximums();
  void Set_Shade_Colors();
  void Set_Surface_Maximums(tag_DXF_DATA* chunk);
  void Sort_Surfaces();
  void Arrange_Surface(tag_DXF_DATA* chunk);
  // A face's lit palette index for the current paint mode (grey or colour
  // ramps), from its projected corners; 0 when a corner is missing.
  int FaceShade(const tag_DXF_DATA* chunk, const tag_CONNECT* face);

  // ---- surfaces ----
  void Soft_Draw_Surfaces();
  void Plot_Point(int x, int y, int paletteIndex);
  void Soft_Show_Other_Snap_Vertices();
  void Get_View_Axes();
  // One row of a face, `shade` being its FaceShade; of an edge, `live`
  // cleared once the edge has no rows left.
  void Draw_Triangle(tag_DXF_DATA* chunk, tag_CONNECT* face, int row, int shade);
  void Draw_Edge(tag_DXF_DATA* chunk, tag_EDGE* edge, int row, uint8_t* live);
  void Draw_FullCloud(tag_DXF_DATA* chunk, int index, int row);
  void Draw_FullTriangle(tag_DXF_DATA* chunk, tag_CONNECT* face, int firstRow);
  void Draw_FullEdge(tag_DXF_DATA* chunk, tag_EDGE* edge, int firstRow);

  // ---- fields ----
  TVexaBase* core;
  TMy_Bitmap* appTBM = nullptr;   // the display bitmap (borrows the main window's picture)
  TMy_Bitmap* shownPicture = nullptr;  // the main window's picture that appTBM borrows
  TMy_Bitmap* backTBM = nullptr;  // the 8-bit back bitmap drawn into
  int backWidth = 0, backHeight = 0;
  double* depthBuffer = nullptr;  // backWidth x backHeight, row by row
  // Fast preview: ends of the unit axes at the view point.
  tag_SVECTOR fastArrows[3] = {};
  // Wireframe.
  int currentPen = 0;
  tag_SVECTOR outputViewBox[8] = {};
  double outputUnitsPerPixelX = 0, outputUnitsPerPixelY = 0;
  // One row of depths; yFarBuffer holds "far" everywhere. Sized for the
  // wider of the screen and the back bitmap.
  double* yBuffer = nullptr;
  double* yFarBuffer = nullptr;
  int yBufferSize = 0;
  TMy_Bitmap* demPassBitmap = nullptr;
  TMy_Bitmap* demUndoBitmap = nullptr;
  double demBelowStep = 0, demLowHeight = 0, demHeightStep = 0;
  int dragStartX = 0, dragStartY = 0, lastMouseX = 0, lastMouseY = 0;
  uint8_t** scanLines = nullptr;   // backHeight row pointers
  double* columnBuffer = nullptr;  // backWidth: x/y of the view ray through each column
  double* rowBuffer = nullptr;     // backHeight: z/y of the view ray through each row
  uint8_t shadeColors[256][3] = {};
  struct ShadeEntry {
    int32_t used, alias, rampStart, rampCount;
  } shadeTable[256] = {};
  double nearDepth = 0.0;
  // A loose segment to draw (box edges, adjusted line edges): its colour
  // number and layer, and its two ends.
  tag_DXF_DATA workChunk = {};
  tag_FVECTOR workVertices[2] = {};
  int keepDemBitmaps = 0;
  // The elevation brush's anchors, which the X and Y keys toggle: 1 the
  // brush lies left of (above) the anchor point.
  int brushAnchorH = 1, brushAnchorV = 1;
  // The brush: brushSide x brushSide heights (row 0 south, -32767 empty),
  // the picked size, and its picture in the map's colours (picture row p
  // shows brush row brushSide - 1 - p; 244 is transparent).
  float* brushHeights = nullptr;
  int brushWidth = 0, brushHeight = 0, brushSide = 0, brushTopPad = 0, brushCellCount = 0;
  TMy_Bitmap* brushPicture = nullptr;
  TMy_Bitmap* brushPassBitmap = nullptr;

private:
  // One item of the scan-line path: a face, a line edge or a cloud point.
  struct ScanItem {
    tag_DXF_DATA* chunk;
    void* element;  // the face or edge record
    int32_t index;
    uint8_t kind;   // 0 face, 1 edge, 2 point
    uint8_t live;   // an edge still has rows to draw
    uint8_t shade;  // a face's FaceShade
  };
  tag_OBJECT_DATA* Area() const { return core->currentModel; }
  bool Ready() const;
  uint8_t* Row(int y) const;
  bool AdjustMode() const;
  const double (*ChunkMatrix(const tag_DXF_DATA* chunk) const)[4];
  // Lines and points: the layer's matrix in the avatar mode only.
  const double (*LineMatrix(const tag_DXF_DATA* chunk) const)[4];
  bool Displayable(const tag_DXF_DATA* chunk) const;
  void Project(const tag_DXF_DATA* chunk, const tag_FVECTOR* v, bool adjusted, tag_SVECTOR* out);
  // A face corner (vertex `index` of the chunk) as faces are projected; from
  // the frame's projection cache while one is built.
  void ProjectCorner(const tag_DXF_DATA* chunk, int index, const tag_FVECTOR* v, tag_SVECTOR* out);
  // The three corners of a face in the order of its order code; false when
  // a corner vertex is missing.
  bool FaceCorners(const tag_DXF_DATA* chunk, const tag_CONNECT* face, tag_SVECTOR* A, tag_SVECTOR* B,
                   tag_SVECTOR* C);
  void Build_Projection_Cache();
  // The first three corners of a face projected as faces are; false when one is missing.
  bool ProjectFace(const tag_DXF_DATA* chunk, const tag_CONNECT* face, tag_FVECTOR* p[3], tag_SVECTOR s[3]);
  void Free_Row_Tables();
  void Drop_Projection_Cache();
  int FaceColor(const tag_DXF_DATA* chunk, const tag_CONNECT* face, int shade) const;
  int EdgeColor(int fill) const;
  int LineColor(const tag_DXF_DATA* chunk) const;
  int PointColor(const tag_DXF_DATA* chunk) const;
  bool TriangleHidden(const tag_DXF_DATA* chunk, const tag_CONNECT* face) const;
  void Draw_Box_Edges(const tag_FVECTOR corners[8], const double m[4][4]);
  // The edge's ends in view coordinates, the left-most first; false (and
  // `live` cleared) when both ends are one vertex.
  bool Project_Edge_Ends(const tag_DXF_DATA* chunk, const tag_FVECTOR* a, const tag_FVECTOR* b, uint8_t* live,
                         tag_SVECTOR* left, tag_SVECTOR* right);
  void Draw_Edge_Ends(const tag_DXF_DATA* chunk, const tag_FVECTOR* a, const tag_FVECTOR* b, int row,
                      uint8_t* live);
  void Draw_FullEdge_Ends(const tag_DXF_DATA* chunk, const tag_FVECTOR* a, const tag_FVECTOR* b, int firstRow,
                          uint8_t* live);
  // Whether a line edge of a shown chunk is drawn this frame, and the row
  // where it starts.
  bool EdgeShown(const tag_DXF_DATA* chunk, const tag_EDGE* edge, bool adjust, int* topRow);
  void Object_Box_Row(int row, bool fullBuffer);
  void Surface_PrePass();
  void Scan_Line_Path();
  void Depth_Buffer_Path();
  // The left and right edge chains of a face on a row, each as its upper
  // end P and lower end Q, from the corners A, B, C of its order code.
  static void ChooseChains(const tag_SVECTOR& A, const tag_SVECTOR& B, const tag_SVECTOR& C, int row,
                           const tag_SVECTOR** lp, const tag_SVECTOR** lq, const tag_SVECTOR** rp,
                           const tag_SVECTOR** rq);
  double ColumnSlope(int c) const;
  double RowSlope(int r) const;
  bool DepthTest(double* buffer, int column, double g, double stored, uint8_t* row, int index);
  void Glyph_Segments(const tag_SVECTOR points[34]);
  void DEM_Quad(const tag_DEM_DRAW_POINT* const q[4]);
  // The scan-line path's items in drawing order, sorted by the row where
  // each starts, and the items active on the current row.
  std::vector<ScanItem> scanItems_;
  std::vector<int32_t> startOrder_, rowStart_, active_, merged_, itemRows_, fill_;
  // Every vertex of the shown chunks projected once per surface frame: the
  // preparation and the rasterizers project each corner many times.
  std::vector<tag_SVECTOR> cache_;
  std::vector<uint8_t> cacheValid_;
  std::vector<std::pair<const tag_DXF_DATA*, size_t>> cacheChunks_;
  const tag_DXF_DATA* cacheLast_ = nullptr;
  size_t cacheLastBase_ = 0;
  bool cacheOn_ = false;
};

extern TViewBase* viewbase;
