// The OpenGL renderer: one object, created by the core and kept in the global
// `vexaogl`. It draws the current work area through one GL surface (the
// window's panel, or a memory buffer when there is no display), keeps the
// layers' display lists and the textures of its context, picks, and reads
// pixels back. Every call from the core arrives through the core's
// MainForm_OGL_ bridges, which mask floating-point exceptions and refuse
// while the renderer draws.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "model/lists.h"

class TVexaBase;
class TGLSurface;
class TMy_Bitmap;
struct TLayerTreeNode;
struct tag_DXF_LAYER;
struct tag_DXF_DATA;
struct tag_CONNECT;
struct tag_FVECTOR;
struct tag_OGL_TEXTURE;
struct tag_OGL_DISPLAY_LIST;
struct tag_SVECTOR;
struct tag_OBJECT_DATA;

// One off-screen buffer: a surface of the renderer's own context, made for
// one read and destroyed after it.
struct tag_PBUFFER {
  std::unique_ptr<TGLSurface> surface;  // null: no buffer
  int width = 0, height = 0;
  TGLSurface* savedSurface = nullptr;  // current before activation
  int active = 0;
};

// The caller's pixel block of a read: 4 bytes a pixel (RGBA), bottom row first.
struct tag_PB_IMAGE {
  uint8_t* pixels = nullptr;
  int width = 0, height = 0;
  int callerOwned = 0;
};

// The list kinds of a layer; the code is the kind's number for Get_ListName_NewList.
enum : int {
  kList3D = 1,
  kList2D,
  kList1D,
  kList3M,
  kList3U1,
  kList3U2,
  kList2S,
  kList1S,
  kList4P,
  kList4NP,
  kList3S,
  kList4S
};

// The display styles of the regular drawing.
enum : int {
  kStylePointCloud = 0,
  kStyleBoxes,
  kStyleWire,
  kStyleHiddenWire,
  kStyleWireMulti,
  kStyleHiddenWireMulti,
  kStyleFlatEdges,
  kStyleFlat,
  kStyleSmooth,
  kStyleSmoothEdges
};

// Read_PBuffer results besides 1.
constexpr int kReadUnavailable = -5;
constexpr int kReadNoBuffer = -6;
constexpr int kReadNoFrame = -7;

class TVexaOGL {
public:
  explicit TVexaOGL(TVexaBase* core);
  ~TVexaOGL();
  TVexaOGL(const TVexaOGL&) = delete;
  TVexaOGL& operator=(const TVexaOGL&) = delete;

  // ---- context (renderer.cpp) ----------------------------------------------------------
  // Starts on the surface's context; 1 on success, 0 with a message otherwise.
  int Init(TGLSurface* surface);
  void CloseContext();
  void Delete_Things_On_Close();
  void Check_OGL_Extensions();
  void Check_For_OGL_Error();
  void Show_OGL_Message(const char* text, const char* title);
  // Makes the renderer's context current on its drawing surface (the active
  // off-screen buffer counts); false when that fails.
  bool MakeCurrentForDrawing();

  // ---- off-screen buffers (offscreen.cpp) ----------------------------------------------
  int Is_PBuffer_Available();
  int Read_PBuffer(int width, int height, uint8_t* pixels);
  int PBuffer_Max_Size(int* width, int* height);
  int PBuffer_Create(tag_PBUFFER* buffer, int width, int height);
  void PBuffer_Destroy(tag_PBUFFER* buffer);
  void PBuffer_Activate(tag_PBUFFER* buffer);
  void PBuffer_Release(tag_PBUFFER* buffer);
  void Draw_PBuffer(tag_PBUFFER* buffer, tag_PB_IMAGE* image);

  // ---- the frame (frame.cpp, frame_pass.cpp) ---------------------------------------------
  void Draw_Display();
  void ClearView();
  void Draw_Objects();
  // The last frame shown, kept when it took long to draw: a menu closed over
  // the view asks for what it covered, seconds of drawing for a traced
  // photograph and milliseconds as a copy. Valid while no other swap came.
  struct TKeptFrame {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    uint64_t swap = 0;  // the window swap that showed it
  };
  TKeptFrame keptFrame;
  uint64_t windowSwaps = 0;
  double keepFrameFrom = 0.1;  // seconds of drawing from which a frame is kept
  void Keep_Frame();
  bool Show_Kept_Frame();
  // The steps of one Draw_Objects pass, in order.
  struct PassStyle;
  bool Pass_Style_By_Mode(tag_OBJECT_DATA* m, PassStyle& style);
  void Pass_Viewport_And_Projection(tag_OBJECT_DATA* m);
  void Pass_Lights(tag_OBJECT_DATA* m, PassStyle& style);
  void Pass_Camera_And_State(tag_OBJECT_DATA* m, const PassStyle& style);
  void Pass_Refresh_Lists(tag_OBJECT_DATA* m);
  void Pass_Draw_Mode(tag_OBJECT_DATA* m);
  void Pass_Draw_Regular();
  void Pass_Overlays_And_Read_Back();
  void GetDisplayMatrices();
  void GetMatrices();
  void GetPathPointMatrices();
  void Get_Viewport_Size();
  void Set_glClearColor();
  static void Do_Perspective(double fovy, double aspect, double zNear, double zFar);
  static void Do_PickMatrix(double x, double y, double width, double height, const int viewport[4]);

  // ---- projection and camera (projection.cpp) ----------------------------------------------
  static int Do_Project(double x, double y, double z, const double* modelview, const double* projection,
                        const int* viewport, double* winX, double* winY, double* winZ);
  static int Do_UnProject(double winX, double winY, double winZ, const double* modelview, const double* projection,
                          const int* viewport, double* x, double* y, double* z);
  void MatrixPointMultiply(tag_FVECTOR* vertex, tag_SVECTOR* sv);
  void GetEyeCoordinates(tag_SVECTOR* sv);
  void Camera_PanPivotPoint(int dx, int dy);
  void Camera_CenterX_Z(int axis);
  void Camera_Dolly(double amount);
  int Get_Same_Depth_Point(tag_FVECTOR* vertex, int x, int y, tag_FVECTOR* out);
  void Calc_foundVertex(int x, int y, double depth);
  static void MultiplyMatrices4by4OpenGL_DOUBLE(double* out, const double* a, const double* b);
  static void NormalizeVector(double* v);
  static void ComputeNormalOfPlane(double* out, const double* a, const double* b);
  static void glhTranslatef2(double* m, double x, double y, double z);

  // ---- picking (picking.cpp) -------------------------------------------------------------
  void Pick_Object(int x, int y);
  // The layer (kind 1) or the face of the picked layer (kind 2) under the
  // pointer in the triangle tools and the align mode, from the faces'
  // corners projected as the view draws them (face_pick.cpp); false in any
  // other mode, which picks through the selection pass.
  bool Face_Pick_By_Projection(int kind, int x, int y);
  std::vector<double> pickScreen;  // the projected corners of one chunk, kept from pick to pick
  void Draw_Pick_Triangles();
  void Draw_ColorBuffer_Object();
  void ReadColorBuffer(int x, int y, int width, int height, uint8_t* pixels, int coded);

  // ---- display-list registry (lists.cpp) --------------------------------------------------
  static int Is_ListName(const tag_OGL_DISPLAY_LIST* chain);
  uint32_t Get_ListName(tag_OGL_DISPLAY_LIST* chain, int keep);
  void Delete_ListName(tag_OGL_DISPLAY_LIST* chain);
  void Do_CallList(const tag_OGL_DISPLAY_LIST* chain);
#define VEXA_LIST_KIND_OPS(kind)                              \
  int Is_ListName_##kind(const tag_DXF_LAYER* layer);         \
  uint32_t Get_ListName_##kind(tag_DXF_LAYER* layer, int keep); \
  void Do_CallList_##kind(const tag_DXF_LAYER* layer);        \
  void Delete_ListName_##kind(tag_DXF_LAYER* layer);
  VEXA_LIST_KIND_OPS(3D)
  VEXA_LIST_KIND_OPS(2D)
  VEXA_LIST_KIND_OPS(1D)
  VEXA_LIST_KIND_OPS(3M)
  VEXA_LIST_KIND_OPS(3U1)
  VEXA_LIST_KIND_OPS(3U2)
  VEXA_LIST_KIND_OPS(2S)
  VEXA_LIST_KIND_OPS(1S)
  VEXA_LIST_KIND_OPS(4P)
  VEXA_LIST_KIND_OPS(4NP)
  VEXA_LIST_KIND_OPS(3S)
  VEXA_LIST_KIND_OPS(4S)
#undef VEXA_LIST_KIND_OPS
  void Delete_ListName_3M_3U1_3U2(tag_DXF_LAYER* layer);
  uint32_t Get_ListName_NewList(tag_DXF_LAYER* layer, int kind, int keep);
  void Free_DisplayList(tag_DXF_LAYER* layer);
  void Free_Other_DisplayLists();
  void Free_All_DisplayLists();

  // ---- building the lists (listbuild.cpp, listedit.cpp) -----------------------------------
  void Create_DisplayLists();
  void Create_DisplayList_General(tag_DXF_LAYER* layer);
  void Make_Object_3D(tag_DXF_LAYER* layer, int kind);
  void Make_Object_2D(tag_DXF_LAYER* layer);
  void Make_Object_1D(tag_DXF_LAYER* layer);
  void Make_Bounding_Box(tag_DXF_LAYER* layer, int kind);
  void AddObject_Triangle(tag_DXF_DATA* chunk, tag_CONNECT* face);
  void AddObject_Quad(tag_DXF_DATA* chunk, tag_CONNECT* face);
  void AddObject_Normal(tag_FVECTOR* a, tag_FVECTOR* b, tag_FVECTOR* c);
  void Create_DisplayList_Edit(tag_DXF_LAYER* layer);
  // Only the lists of the marks (a layer whose listDirty is 2: picks changed, no vertex moved).
  void Create_DisplayList_Edit_Marks(tag_DXF_LAYER* layer);
  void Draw_Edit_Picked_Points();
  void Make_Edit_Marks(tag_DXF_LAYER* layer, bool markEdges);
  void Create_DisplayList_ModifyQuads(tag_DXF_LAYER* layer);
  void Create_DisplayList_TriangleSelect(tag_DXF_LAYER* layer);
  // The faces of the triangle tool's layer whose state a click changed since
  // the layer's lists were made, drawn over those lists as they are now
  // (drawmodes.cpp): making the lists of a million faces again took most of
  // a second a click. False, nothing noted, when the lists are to be made
  // again instead.
  struct TChangedFace {
    const tag_DXF_DATA* chunk;
    int face;
  };
  const tag_OBJECT_DATA* changedModel = nullptr;
  const tag_DXF_LAYER* changedLayer = nullptr;
  std::vector<TChangedFace> changedFaces;
  bool Note_Face_State_Changed(tag_DXF_LAYER* layer, const tag_DXF_DATA* chunk, int face);
  // The layer's lists were made again: they show its faces as they are.
  void Forget_Changed_Faces(const tag_DXF_LAYER* layer);
  void Draw_Changed_Faces();
  void Mark_Picked_Faces(tag_DXF_LAYER* layer);

  // ---- materials and layer drawing (materials.cpp) -----------------------------------------
  void SetMaterial(tag_DXF_LAYER* layer);
  void Enable_Or_Disable_TextureDisplay(tag_DXF_LAYER* layer);
  void Check_Cull_State(tag_DXF_LAYER* layer);
  void MyCallList(tag_DXF_LAYER* layer);
  void InsertList(TLayerTreeNode* node, tag_DXF_LAYER* parent);
  void CallStatueList();
  void SetAlignTexture(tag_DXF_LAYER* layer);
  void SetEditMaterial(int number);
  void SetEditVertex(const tag_FVECTOR* vertex);
  // Each edge of the chunk whose ends are there as a pair of vertices (inside glBegin(GL_LINES)).
  void SetEditEdges(const tag_DXF_DATA* chunk);
  void SetEditVertex_Plus_Color(const tag_FVECTOR* vertex, float r, float g, float b);
  void Free_Texture(tag_OGL_TEXTURE* node);

  // ---- textures (textures.cpp) --------------------------------------------------------------
  uint32_t BindTexture(tag_OGL_TEXTURE* node, TMy_Bitmap* picture, TMy_Bitmap* scratchA, TMy_Bitmap* scratchB,
                       TMy_Bitmap* mask);
  void CreateTextureLists();
  void Are_Textures_Used();
  void Create_texName();

  // ---- background and stage (background.cpp) --------------------------------------------------
  void CreateBackgroundTextureList();
  void MakeBackground();
  void DrawBackground();
  void DeleteBackgroundTextureList();
  void Delete_Background_DisplayList();
  void CreateStageTextureList();
  void MakeStage();
  void DrawStage();
  void DeleteStageTextureList();
  void Delete_Stage_DisplayLists();
  void SetMaterial_StageWire();
  void SetMaterial_StageSquare(int n);
  void SetMaterial_StageTexture();
  void SetMaterialDefaults();

  // ---- elevation grids (dem.cpp) ------------------------------------------------------------------
  void Draw_3D_DEM();
  void Draw_DEM_Polygons(int count, const tag_SVECTOR* rowA, const tag_SVECTOR* rowB);

  // ---- draw modes and overlays (drawmodes.cpp, overlays.cpp, measure.cpp, avatars.cpp, axes.cpp) ----
  void Draw_Object_Regular();
  void Draw_Object_BBox();
  void Draw_Object_Align();
  void Draw_Object_TriangleSelect();
  void Draw_Object_Join();
  void Draw_Object_ModifyQuads();
  void Draw_Object_Edit();
  void Draw_Edit_3D();
  void Draw_Edit_2D();
  void Draw_Edit_1D();
  void Draw_ModifyQuads_3D();
  void Draw_ModifyQuads_2D();
  void Draw_ModifyQuads_1D();
  void Create_DisplayList_Grid();
  void Create_DisplayList_GhostOutline();
  void Draw_Rubber_Line();
  void Draw_Rubber_Points(double sx, double sy, double sz, double ex, double ey, double ez);
  void SetLassoPoint(int x, int y);
  int Get_Mesh_Location_ScreenXY(double* x, double* y, double* z, int* sx, int* sy, double* depth);
  void Draw_Avatar();
  void OGL_Draw_Joint();
  void Draw_GhostAvatar();
  void Draw_MultiAvatars();
  void Draw_Object_Axes();
  void OGL_Draw_View_Axes();

  // ---- roaming cameras (roaming.cpp) --------------------------------------------------------------
  void Setup_Roaming();
  static void Do_Roaming(double* matrix, const double* eye, const double* center, const double* up);

  // ---- window and context ----------------------------------------------------------------------------
  TGLSurface* glSurface = nullptr;  // the drawing surface given to Init
  int contextReady = 0;
  int glErrorSeen = 0;
  int drawing = 0;

  // ---- off-screen buffers ------------------------------------------------------------------------------
  int extensionsChecked = 0;
  int pbufferAvailable = 0;
  tag_PBUFFER readPBuffer;
  tag_PB_IMAGE readImage;
  int pbufferReadActive = 0;
  int pbufferFrameRead = 0;  // the read's frame reached the buffer's pixels

  // ---- frame state ----------------------------------------------------------------------------------------
  uint32_t listCompileMode = 0;
  uint32_t polygonMode = 0;
  uint32_t lastPolygonMode = 0;
  int layerPolygonModes = 0;
  int texturesOn = 0;
  int smoothShading = 0;
  int depthTestOn = 0;
  int transparencyPass = 0;
  int transparentSeen = 0;
  int blendPassWanted = 0;
  int blendPassActive = 0;
  int cullFaceOn = 0;
  int cullFaceState = 0;
  // Large layers that bound closed solids are drawn culled in this pass
  // (materials.cpp); so many were, last frame.
  bool solidCullOn = false;
  int solidsCulled = 0;
  // While a layer is drawn culled: the eye in the lists' coordinates (w 0:
  // the direction it looks from, in a parallel view), and so many corners
  // of runs facing away from it were spared sending, last frame.
  bool cullEyeSet = false;
  double cullEye[4] = {};
  int64_t cornersSpared = 0;
  // Quads two layers hold back to back (shared_quads.h), found when every
  // layer's lists were last built together: each layer's partners, kept
  // while no list has been made or freed since. While a layer and all its
  // partners are drawn culled, its shared quads are not sent: so many
  // corners were spared so, last frame.
  bool sharedQuadsKept = false;
  std::unordered_map<const tag_DXF_LAYER*, std::vector<const tag_DXF_LAYER*>> sharedPartners;
  bool spareSharedSet = false;
  int64_t sharedCornersSpared = 0;
  int triangleSelectState = 0;

  // ---- captured matrices --------------------------------------------------------------------------------
  double modelviewMatrix[16] = {};
  double projectionMatrix[16] = {};
  int viewport[4] = {};
  float viewWidth = 0, viewHeight = 0;
  int pathViewport[4] = {};
  double pathModelviewMatrix[16] = {};
  double pathProjectionMatrix[16] = {};
  int matricesPass = 0;
  float selectedLayerMatrix[16] = {};

  // ---- picking and read-back ------------------------------------------------------------------------------
  uint32_t selectBuffer[512] = {};
  int pickPass = 0;
  int pickX = 0, pickY = 0;
  int pickSide = 1;  // pixels across the region of the current selection pass
  TMy_Pointer_List pickLayers;
  int nextLayerName = 0;
  TMy_Pointer_List pickChunks;
  int nextChunkName = 0;
  int colorReadPending = 0;
  int plainReadPending = 0;
  int readX = 0, readY = 0, readWidth = 0, readHeight = 0;
  uint8_t* readDest = nullptr;
  tag_DXF_LAYER* codedLayer = nullptr;

  // ---- scratch and names of the drawing parts ----------------------------------------------------------
  float oglVertex[3] = {};

  // ---- bounds of the layers' lists (lists.cpp) ---------------------------------------------------------
  // A selection pass skips a list whose box lies wholly beside the pick
  // region: it could leave no hit, and on a large layer most lists do.
  struct TListBounds {
    float lo[3] = {}, hi[3] = {};
    bool empty = true, unbounded = false;
  };
  std::unordered_map<uint32_t, TListBounds> listBounds;
  uint32_t boundedList = 0;  // the list being compiled whose vertices are noted
  TListBounds openBounds;
  void Begin_List_Bounds(uint32_t id);
  void End_List_Bounds();
  void Note_List_Vertex(const float v[3]) {
    if (!boundedList) return;
    TListBounds& b = openBounds;
    for (int k = 0; k < 3; ++k) {
      if (!(v[k] == v[k])) b.unbounded = true;
      if (b.empty || v[k] < b.lo[k]) b.lo[k] = v[k];
      if (b.empty || v[k] > b.hi[k]) b.hi[k] = v[k];
    }
    b.empty = false;
  }
  bool List_Beside_Pick(uint32_t id, const double clip[16]) const;

  // ---- faces of the layers' lists kept as vertex arrays (listbuild.cpp) --------------------------------
  // The general builder's faces are drawn from arrays under their list's
  // name, which stays empty: compiling a million faces into lists takes
  // seconds, while a frame draws the arrays about as fast as it called the
  // lists. Per corner: position, normal, and colour and texture coordinate
  // from the first corner that had one on (earlier corners take the
  // current values, as in the list they stand for).
  // Faces of one normal each, as flat faces are, are kept without their
  // normals, by runs of one normal: a traced photograph's ten million faces
  // take a handful, and half the arrays' room.
  struct TListArrays {
    uint32_t primitive = 0;
    int corners = 0, colourFrom = -1, uvFrom = -1;
    bool full = false;  // out of memory: the corners after the last whole primitive are dropped
    std::vector<float> xyz, normals, colours, uv;
    std::vector<float> runNormals;  // with `normals` empty: each run's normal
    std::vector<int> runEnds;       // and the corner each run ends before
    float lastNormal[3] = {0, 0, 1};
    // Set on each list of a layer whose faces, all in arrays, bound closed solids.
    bool closedSolid = false;
    // The runs' normals are their faces' own, made from the corners; then
    // each run's least plane offset n . p (run_planes.h).
    bool facesOwnRuns = false;
    std::vector<double> runNearest;
    std::vector<uint8_t> runShared;  // each run: 1 when its faces make quads shared back to back
  };
  // Faces a work area holds before its closed layers are drawn culled: from
  // none, since a closed layer drawn whole shows its far side through its
  // outline at a grazing angle. A check raises it to draw them whole.
  int64_t cullSolidsFrom = 0;
  void Note_Closed_Solids(tag_DXF_LAYER* layer, bool closed);
  bool Pairs_Shared_Quads() const;
  void Finish_Shared_Runs(bool whole);
  bool Draws_Culled(const tag_DXF_LAYER* layer, bool filled, const double clip[16]) const;
  std::vector<const tag_DXF_LAYER*> Layers_Culled_Together(const double clip[16]);
  bool Partners_Culled(const tag_DXF_LAYER* layer, const std::vector<const tag_DXF_LAYER*>& culled) const;
  bool Culls_As_Solid(const tag_DXF_LAYER* layer, const double clip[16]) const;
  bool Current_Clip_Matrix(double clip[16]) const;
  bool Run_Faces_Away(const float n[3], double nearest) const;
  bool Set_Cull_Eye();
  std::unordered_map<uint32_t, TListArrays> listArrays;
  TListArrays* openArrays = nullptr;  // the arrays being filled instead of a list
  void Draw_List_Arrays(const TListArrays& a, bool spareAway = false, bool spareShared = false);

  // ---- vertices moved in the edit lists (listmoved.cpp) -------------------------------------------------
  // Where the vertex editor's builder put each face, edge and point of one
  // layer, so that moving a few vertices rewrites only their faces' corners
  // in the arrays and compiles again only the lists that hold their edges
  // and points. Valid while the layer's face, line and point lists are the
  // ones it describes: any other change to those lists drops it.
  struct TEditPlaces {
    struct TChunk {
      const tag_DXF_DATA* chunk = nullptr;
      const void *vertexs = nullptr, *edges = nullptr, *faces = nullptr;
      int vertexCount = 0, edgeCount = 0, faceCount = 0;
      std::vector<uint32_t> faceSlot;  // per face: list ordinal x kSlotsPerList + first corner; kNoSlot: not drawn
    };
    // The first primitive of one list of a chain, and how many it holds.
    struct TStart {
      uint32_t id = 0;
      int chunk = 0, index = 0, count = 0;
    };
    static constexpr uint32_t kNoSlot = UINT32_MAX, kSlotsPerList = 1u << 18;
    tag_DXF_LAYER* layer = nullptr;  // null: nothing valid recorded
    bool recording = false, smooth = false;
    std::vector<TChunk> chunks;  // in the order the builder walks them
    std::vector<uint32_t> faceLists;
    std::vector<TStart> lines, points;
    // The vertices of one chunk moved since the lists were last made or followed.
    const tag_DXF_DATA* movedChunk = nullptr;
    std::vector<int> moved;
    int Chunk_Of(const tag_DXF_DATA* c, int from) const;
    void Clear();
  };
  TEditPlaces editPlaces;
  // The vertex editor moved these vertices of the chunk, nothing else: true
  // when the layer's lists can follow in place (the caller then marks the
  // layer's lists with 3), false when they must be built afresh.
  bool Note_Vertices_Moved(tag_DXF_LAYER* layer, const tag_DXF_DATA* chunk, const std::vector<int>& indices);
  // The lists of a layer marked 3 follow the moved vertices in place (true),
  // or are built afresh when what was recorded no longer describes them.
  bool Create_DisplayList_Edit_Moved(tag_DXF_LAYER* layer);
  bool Follow_Moved_Vertices(tag_DXF_LAYER* layer);
  void Begin_Edit_Places(tag_DXF_LAYER* layer);
  void End_Edit_Places(bool complete);
  void Edit_Places_Touched(const tag_OGL_DISPLAY_LIST* chain);
  void Move_Face_Corners(const TEditPlaces::TChunk& k, const std::vector<uint8_t>& isMoved);
  void Compile_Edit_List_Again(const TEditPlaces::TStart& s, bool lines);
  float zeroColor[4] = {0, 0, 0, 1};
  float lassoColor[3] = {1, 1, 1};
  uint32_t defaultTexName = 0;
  uint32_t viewAxesList = 0, objectAxesList = 0, bboxList = 0;
  uint32_t backgroundTexList = 0;
  char backgroundTexPath[260] = {};
  int backgroundTexWidth = 0, backgroundTexHeight = 0;
  uint32_t stageTexList = 0;
  char stageTexPath[260] = {};
  uint32_t previewList = 0;
  int layerTextureOn = 0;
  int texturesUsed = 0;
  int listItemCount = 0;
  int avatarGhostShade = 0;

  // Messages shown at most once per run, per routine.
  int contextMessagesShown[16] = {};

private:
  TVexaBase* vexa_;
};

extern TVexaOGL* vexaogl;
