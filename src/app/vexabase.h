// The core object: the hub that owns every work area's model and one
// instance of every service object. Its class is declared here once, with
// the core's own state; each subsystem keeps its members in a part of its
// own (below), declared in that subsystem's header.
#pragma once

#include <cstddef>
#include <cstdint>

#include "app/dem_step_modes.h"
#include "app/vexabase_types.h"
#include "platform/vcl/message_box_codes.h"

// Subsystem parts (below): members that only their own subsystem and a few
// callers use live in a part of their own, declared in that subsystem's
// header, so that changing them rebuilds those files and not every user of
// the core.
class TAvatarsPart;
class TColladaPart;
class TCommandsPart;
class TDialogsPart;
class TDxfPart;
class TEditPart;
class TExtrudePart;
class TGeometryPart;
class TIoPart;
class TLayersPart;
class TLightwavePart;
class TMainWindowPart;
class TMaterialsPart;
class TMeshopsPart;
class TModelPart;
class TPicturePart;
class TPrefsPart;
class TRenderPart;
class TScenePart;
class TStoragePart;
class TTerrainFormatsPart;
class TTerrainToolsPart;
class TTexturesPart;
class TToolCommandsPart;
class TUiPart;
class TViewPart;

// The stored settings: one record (app/settings.h) made of groups, each
// declared in the header of the subsystem that reads it. The core reaches
// them through `set` (core.set.out.saveLines), so a file includes the groups
// it reads and a new setting rebuilds only those files.
struct TSettings;
struct TLookSettings;
struct TWindowSettings;
struct TViewSettings;
struct TRenderSettings;
struct TIoSettings;
struct TOutputSettings;
struct TDxfSettings;
struct TVrmlSettings;
struct TRendererSettings;
struct TAnimationSettings;
struct TGridSettings;
struct TMeshFormatSettings;
struct TSceneSettings;
struct TLightwaveSettings;
struct TColladaSettings;
struct TTextureSettings;
struct TAvatarSettings;
struct TEditSettings;
struct TToolSettings;
struct TLayerSettings;
struct TAppSettings;
struct TSettingGroups {
  TSettings& all;               // app/settings.h: every group, and the positions no group names
  TLookSettings& look;          // ui/look_settings.h
  TWindowSettings& win;         // mainwindow/window_settings.h
  TViewSettings& view;          // view/view_settings.h
  TRenderSettings& render;      // render/render_settings.h
  TIoSettings& io;              // io/io_settings.h
  TOutputSettings& out;         // formats/kit/output_settings.h
  TDxfSettings& dxf;            // formats/dxf/dxf_settings.h
  TVrmlSettings& vrml;          // formats/vrml/vrml_settings.h
  TRendererSettings& renderer;  // formats/render/renderer_settings.h
  TAnimationSettings& anim;     // formats/animation/animation_settings.h
  TGridSettings& grid;          // formats/terrain/grid_settings.h
  TMeshFormatSettings& mesh;    // formats/mesh/mesh_settings.h
  TSceneSettings& scene;        // formats/scene/scene_settings.h
  TLightwaveSettings& lwo;      // formats/lightwave/lightwave_settings.h
  TColladaSettings& collada;    // formats/collada/collada_settings.h
  TTextureSettings& tex;        // textures/texture_settings.h
  TAvatarSettings& avatar;      // avatars/avatar_settings.h
  TEditSettings& edit;          // edit/edit_settings.h
  TToolSettings& tools;         // meshops/tool_settings.h
  TLayerSettings& layers;       // layers/layer_settings.h
  TAppSettings& app;            // app/app_settings.h
};

class TVexaBase {
public:
  TVexaBase();
  ~TVexaBase();
  TVexaBase(const TVexaBase&) = delete;
  TVexaBase& operator=(const TVexaBase&) = delete;

  // Members whose types only their own subsystem's header defines (the layer
  // trees, standard containers): made before the other members and released
  // after them (vexabase.cpp). The fragments name them through references and
  // pointers bound in the constructor.
  struct THeld;
  class THeldOwner {
  public:
    THeldOwner();
    ~THeldOwner();
    THeldOwner(const THeldOwner&) = delete;
    THeldOwner& operator=(const THeldOwner&) = delete;
    THeld* const held;
  } heldMembers;
  // The layer trees of the twelve work areas, then the spare one. They live
  // with the model, so readers and writers reach them with or without a
  // window; the layers part works on them.
  TLayerTree* const layerTrees;  // held: thirteen trees
  // The stored settings, held.
  const TSettingGroups set;

  // Makes and frees the subsystem parts (vexabase_parts.cpp): made first in
  // the constructor, freed last in the destructor.
  void Make_Parts();
  void Free_Parts();
  TAvatarsPart* avatarsPart = nullptr;
  TAvatarsPart& Avatars() { return *avatarsPart; }
  const TAvatarsPart& Avatars() const { return *avatarsPart; }
  TColladaPart* colladaPart = nullptr;
  TColladaPart& Collada() { return *colladaPart; }
  TCommandsPart* commandsPart = nullptr;
  TCommandsPart& Commands() { return *commandsPart; }
  TDialogsPart* dialogsPart = nullptr;
  TDialogsPart& Dialogs() { return *dialogsPart; }
  const TDialogsPart& Dialogs() const { return *dialogsPart; }
  TDxfPart* dxfPart = nullptr;
  TDxfPart& Dxf() { return *dxfPart; }
  TEditPart* editPart = nullptr;
  TEditPart& Edit() { return *editPart; }
  TExtrudePart* extrudePart = nullptr;
  TExtrudePart& Extrude() { return *extrudePart; }
  TGeometryPart* geometryPart = nullptr;
  TGeometryPart& Geometry() { return *geometryPart; }
  const TGeometryPart& Geometry() const { return *geometryPart; }
  TIoPart* ioPart = nullptr;
  TIoPart& Io() { return *ioPart; }
  const TIoPart& Io() const { return *ioPart; }
  TLayersPart* layersPart = nullptr;
  TLayersPart& Layers() { return *layersPart; }
  TLightwavePart* lightwavePart = nullptr;
  TLightwavePart& Lightwave() { return *lightwavePart; }
  TMainWindowPart* mainWindowPart = nullptr;
  TMainWindowPart& MainWindow() { return *mainWindowPart; }
  TMaterialsPart* materialsPart = nullptr;
  TMaterialsPart& Materials() { return *materialsPart; }
  TMeshopsPart* meshopsPart = nullptr;
  TMeshopsPart& Meshops() { return *meshopsPart; }
  TModelPart* modelPart = nullptr;
  TModelPart& Model() { return *modelPart; }
  TPicturePart* picturePart = nullptr;
  TPicturePart& Pictures() { return *picturePart; }
  TPrefsPart* prefsPart = nullptr;
  TPrefsPart& Prefs() { return *prefsPart; }
  const TPrefsPart& Prefs() const { return *prefsPart; }
  TRenderPart* renderPart = nullptr;
  TRenderPart& Render() { return *renderPart; }
  const TRenderPart& Render() const { return *renderPart; }
  TScenePart* scenePart = nullptr;
  TScenePart& Scene() { return *scenePart; }
  TStoragePart* storagePart = nullptr;
  TStoragePart& Storage() { return *storagePart; }
  TTerrainFormatsPart* terrainFormatsPart = nullptr;
  TTerrainFormatsPart& TerrainFormats() { return *terrainFormatsPart; }
  const TTerrainFormatsPart& TerrainFormats() const { return *terrainFormatsPart; }
  TTerrainToolsPart* terrainToolsPart = nullptr;
  TTerrainToolsPart& TerrainTools() { return *terrainToolsPart; }
  TTexturesPart* texturesPart = nullptr;
  TTexturesPart& Textures() { return *texturesPart; }
  TToolCommandsPart* toolCommandsPart = nullptr;
  TToolCommandsPart& ToolCommands() { return *toolCommandsPart; }
  TUiPart* uiPart = nullptr;
  TUiPart& Ui() { return *uiPart; }
  const TUiPart& Ui() const { return *uiPart; }
  TViewPart* viewPart = nullptr;
  TViewPart& View() { return *viewPart; }
  const TViewPart& View() const { return *viewPart; }

  // ---- general state and view flags ------------------------------------------------
  TMy_AnsiString producerName;
  int cursorLocked = 0;
  int captionPending = 0;
  int shuttingDown = 0;
  int discardLayerEditPage = 0;
  int discardElevationPage = 0;
  const char* cursorNames[51] = {};
  int cameraDragActive = 0;
  int openAllKnownFormats = 0;
  int openGLStarted = 0;
  int projectionDirty = 0;
  int redrawPending = 0;
  int lightsDirty = 0;
  int pickIndex = -1;
  // Held while Shift and Ctrl are down (the main window's key hook sets them).
  int shiftHeld = 0;
  int ctrlHeld = 0;
  unsigned fpuOwnExceptions = 0;
  unsigned fpuGlExceptions = 0;

  // ---- lights ------------------------------------------------------------------------
  struct tag_OGL_LIGHT {
    int enabled;
    float ambient[4], diffuse[4], specular[4], position[4], spotDirection[3];
    float spotExponent, spotCutoff, constantAttenuation, linearAttenuation, quadraticAttenuation;
  };
  struct tag_OGL_LIGHTS {
    float globalAmbient[4];
    int localViewer, twoSided, modelFlag;
    tag_OGL_LIGHT light[8];
  } lights = {};

  // ---- fonts -----------------------------------------------------------------------------
  TMy_Font* dialogFont = nullptr;
  TMy_Font* accentFont = nullptr;
  TMy_Font* accentUnderlineFont = nullptr;
  int accentColour = 0;
  TMy_AnsiString dxfTextFontName, vrmlSerifFontName, vrmlSansFontName, vrmlTypewriterFontName;

  // ---- pictures, monitors, folders ---------------------------------------------------
  tag_INPUTMAP8 input8Picture = {};
  int monitorCount = 0;
  int screenWidth = 0, screenHeight = 0;
  char homeFolder[260] = {};
  int helpLinkState = 0;
  int fileDlgFilterIndex = 0;
  TMy_AnsiString fileDlgName;
  TMy_char_Strings_List* selectedFiles = nullptr;
  char defaultObjectName[11] = {};
  char inputPath[260] = {};
  char outputPath[260] = {};
  char outFileExtension[256] = {};
  char demBrushFile[260] = {};
  char browseFolder[260] = {};
  char relocateFolder[260] = {};  // where relocated pictures go: the command and the batch conversion
  char inputFolder[260] = {};
  char inputFileName[256] = {};
  char inputFormatLabel[255] = {};

  // ---- reader state, buffers -----------------------------------------------------------
  int openAsType = 0;
  int lastReadChar = 0;
  int64_t lastReadCount = 0;
  int64_t lastWriteResult = 0;
  int64_t inputFileSize = 0;
  int multiOpenActive = 0, multiOpenFileNumber = 0, multiOpenFileCount = 0;
  char lineBuffer[32768] = {};
  // Room for a path and the lines a grid read or write says of it.
  char msgText[2048] = {};
  char msgTitle[260] = {};
  // The last message a quiet or unattended run wrote to stderr instead of a box,
  // so that a command-line caller can say why a read or save failed.
  char quietMessage[2048] = {};
  int msgStyle = 0;
  int msgNoDisplayAgain = 0;
  int outFileBufferSize = 0;
  int outFileBufferUsed = 0;
  int outFileBufferActive = 0;
  uint8_t* outFileBuffer = nullptr;
  const char* lineEnd = nullptr;
  char vertOutFormatStr[40] = {}, transOutFormatStr[40] = {}, normOutFormatStr[40] = {}, attrOutFormatStr[40] = {},
       uvFormatStr[40] = {}, uvOutFormatStr[40] = {};
  double vertOutMinimum = 0;
  float transOutMinimum = 0, normOutMinimum = 0, attrOutMinimum = 0, uvOutMinimum = 0;
  char newPrefix[80] = {}, renameBase[80] = {}, oldPrefix[80] = {};
  int changePrefix = 0;
  uint8_t* deflateBuffer = nullptr;
  char dxfPrimaryFont[80] = {};
  char dxfBigFont[80] = {};

  // ---- core flags and settings ---------------------------------------------------------------
  int helpMode = 0;
  // Dialogs asked for whose forms are not built yet; the command that asked
  // says "not available yet".
  int formsNotBuilt = 0;
  int errorCount = 0;
  int quietMode = 0;
  int unattendedRun = 0;
  int prefsDialogMode = 0;
  int areaHasData = 0;
  // The keyboard shortcuts work without the Ctrl key (F2).
  int shortcutsWithoutCtrl = 0;
  int importFileKind = 0;
  int exportFileKind = 0;
  int maxIndexFlag = 0;
  int viewAbort = 0;
  int confirmMerge = 0;
  int customiseMode = 0;
  int movingButtonSlot = -1;
  int customiseTool = 0;
  int textureFormatCount = 0;
  int textureFormatCodes[4] = {};
  const char* textureFormatNames[4] = {};
  TMy_AnsiString toolbarLayoutNames[5];
  int skipWeldOnce = 0;              // set by readers whose data must not be welded
  int facesCheckedOnce = 0;          // set by builders whose faces need no after-read checks
  int afterTextRead = 0;             // set while the 3D-text command builds its model and fits its view
  int noPromptMode = 0;              // commands run without their question
  int modelReadForEditor = 0;        // the material editor shows only used layers
  int menusPending = 0;
  int confirmClear = 1;              // "Do you want to CLEAR your work?" is asked
  int splitByColor = 0;              // the export option that splits objects by colour

  // ---- stored settings (the record is `set`, above) -------------------------------------
  static constexpr int kFlagCount = 507;
  static constexpr int kDoubleCount = 37;
  // Setting by file position; null outside the block.
  int32_t* FlagAt(int index);
  double* DoubleAt(int index);
  // Parameter p of toolbar layout L is tbParams[p * 5 + L].
  int32_t* tbParams[60] = {};
  // Batch page boxes that are not stored.
  int batchUpperFaces = 0, batchLowerFaces = 0, batchOverwrite = 0, batchExtrudeCombinations = 0,
      batchConvertLayerColor = 0, batchFixedSize = 0;

  // ---- work areas ------------------------------------------------------------------------------
  int workAreaCount = 0;
  tag_OBJECT_DATA workAreas[12];
  tag_OBJECT_DATA* currentModel = nullptr;
  tag_OBJECT_DATA spareWorkArea;

  // ---- tool and format options ------------------------------------------------------------------
  tag_LAYERPREFS defaultLayerPrefs[2] = {};
  tag_LAYERPREFS batchLayerPrefs = {};
  tag_LAYERPREFS batchLayerPrefs2 = {};
  int batchApply[42] = {};
  tag_MY_FILE_PATH* batchPaths = nullptr;
  tag_MY_FILE_PATH* clipMapPaths = nullptr;
  uint8_t colorMap[335][3] = {};
  uint8_t defaultColorMap[335][3] = {};
  int prefPageVisible[15] = {};
  TPathPoints* lassoPath = nullptr;
  TMy_char_Strings_List* rwxNameList = nullptr;
  TMy_Font* textFont = nullptr;
  TMy_AnsiString textFontName;
  const char* kmlAltitudeModes[5] = {};
  // Duplicate removal and merge settings; reader state the polygon builder reads.
  double mergeDistance[3] = {0.0001, 0.0001, 0.0001};
  TMy_UV_List* objUvList = nullptr;
  TMy_VNORM_List* objNormalList = nullptr;
  // Set while another writer saves this geometry as an OBJ companion file of its own.
  int companionSave = 0;
  int lwoVertexTexture = 0;
  int vrmlFaceColor = 0;

  // ---- construction and shutdown -----------------------------------------------------------------
  void Set_Dialog_Pointers_To_Null();
  void Alloc_MainForm();
  void Free_MainForm();
  void Alloc_Classes();
  void Free_Classes();
  void Close_vexabase();
  void Set_SpeedFonts();
  void Alloc_FileBuffers();
  void Free_FileBuffers();
  void Init_Global_LayerPrefs();
  void Init_WorkArea();
  // The constructor's start-up steps, in their order (vexabase.cpp).
  void Start_Identity_And_Fonts();
  void Start_Home_Folder_And_Lists();
  void Start_File_Buffers();
  void Start_Settings();
  void Start_Toolbar_Layouts();
  void Start_Tag_Names_And_Tools();
  void Start_Work_Areas();
  void Start_Tables_And_Flags();
  void Start_Lists_Charts_And_Text_Font();

  // ---- reporting and the window side ------------------------------------------------------------------
  int aka_MessageBox(const char* text, const char* title, int code);
  void Display_OutOfMemory_Msg(const char* name, unsigned int byteCount);
  // 64-bit byte counts print saturated rather than wrapped.
  void Display_OutOfMemory_Msg64(const char* name, uint64_t byteCount);
  void SetStatusbarText(const char* text);
  // While statusHeld is above zero the status bar keeps the progress of a
  // long pass over many items: the texts of the steps it runs for each item
  // are dropped (each would cost a repaint, and most would hide the
  // progress), and the pass shows its own through SetStatusbarText_Held.
  int statusHeld = 0;
  void SetStatusbarText_Held(const char* text);
  int Get_Monitor_Data(HWND window, tag_MONITOR_DATA* record);
  void Alloc_LayerTreeDlg();
  void Free_LayerTreeDlg();
  void LayerTreeDlg_LayersTree_DeleteLayerNode(tag_DXF_LAYER* layer, int flag);
  void aka_Free_IFF_Extrude(tag_IFF_EXTRUSION* record);
  void aka_Free_DXF_Specials(tag_DXF_DATA* chunk);
  void aka_Clear_DXF_Header_Table();

  // ---- set-up and release steps of other subsystems, in construction and shutdown ------------------
  void Init_FileExtensions();
  void Init_Labels();
  void Set_uvFormatStr();
  void Init_vexaFlags();
  void Init_vexaDoubles();
  void Init_tbBtnLocations();
  void FillDefaults_tb0_BtnLocations();
  void FillDefaults_tb1_BtnLocations();
  void FillDefaults_tb2_BtnLocations();
  void FillDefaults_tb3_BtnLocations();
  void FillDefaults_tb4_BtnLocations();
  void Set_tbBtnLocations();
  void Init_ArcSegments();
  // Whether the entities' Segments Per Arc are the program's own.
  bool Arc_Segments_Are_Defaults() const;
  void Init_TDDD_Maximums();
  void Set_importFlag();
  // The work area's special read mode (DXF To DXF, XYZ, a DXF point cloud, a
  // picture to a grid) as the input type asks, the file kind left as it is.
  void Set_Import_Modes();
  void Set_exportFlag();
  void Set_maxIndexFlag();
  void Init_Polygon_Reduce_Legacy();
  void Clear_Object_All_Mdi();
  void Close_Modeless_Dialogs();
  void Free_fileCoords();
  void Free_fileCoordIndexs();
  void Free_fileCoordPolygonList();
  void Free_fileColors();
  void Free_fileColorIndexs();
  void Free_fileTexels();
  void Free_fileTexelIndexs();
  void Free_fileNormals();
  void Free_fileNormalIndexs();
  void Free_alignFaceList();
  void Free_alignEdgeConnectList();
  void Free_Ogl_Texture_List();
  void Free_Av_Frames(tag_DXF_LAYER* layer);
  // Font folders ("FDIR", in list order); the folder-list dialog names the
  // list through a member pointer.
  tag_MY_FILE_PATH* fontFolders = nullptr;
  void DeleteFontPaths();
  void DeleteTexturePaths();
  void Free_Object_Data_Memory();
  void Close_Owned_Objects();

  // ---- colour tables, pens and the colour picker's custom colours ----------------------------
  uint8_t demColorMap[256][3] = {};
  uint8_t defaultDemColorMap[256][3] = {};
  uint8_t vsColorMap[64][3] = {};
  uint8_t defaultVsColorMap[64][3] = {};
  int drawPens[26] = {};
  char customColors[16][16] = {};
  // Fills the default copies; the construction copies them into the current ones.
  void Init_Default_Color_Tables();

  // ---- tables and tool options with fixed starting values ------------------------------------
  int arcSegments[2][10] = {};      // entities, bevels: 45..360 degree arcs, spread, global
  int tdddMaximums[36][4] = {};     // per output-limit class: units, vertices, edges, faces
  struct tag_VALUE_STEPS {
    double rotate[2], scale[2], layerAdjust[4][2], slide[2];
    double avatarJoint[2], avatarRotate, avatarTranslate[2], avatarMove[2], avatarStageXY[2], avatarStageZ[2];
    double avatarFacing, avatarGhost[2], createUV, object;
    int reduction, reductionStep;
  } valueSteps = {};
  int demStepIndex = 0, demWriteStep = 0, demPickedStep = 0;
  int demStepBySize = kGridStepPicked;  // who chose the write step
  int ghostPastFrames = 0, ghostFutureFrames = 0;
  double ghostValues[3] = {};
  int seqInOutFlags[3] = {};
  int backgroundChanged = 0;
  int avatarFrame = 0;
  int multiAvatars = 0;
  double mergeTolerance[3] = {};
  double outputScale[3] = {};
  double inputScale = 0, unitFactors[2] = {};
  int scaleFactorAxis = 0;
  double demScaleFactor = 0, seqScale[2] = {};  // the last height scaling of the grid page
  double outputScaleSetTo = 0;
  double joinOpenPolylineDistance = 0;
  double triToQuadAngles[2] = {};
  double greyWeights[3] = {};
  char thumbPrefix[80] = {};
  int thumbWidth = 0, thumbHeight = 0;
  double bitmapToXyz[3] = {};
  double clipMapObjectSize[3] = {};
  double clipMapGamma = 0;
  // Clip-map object dialog: LWO luminosity, LXL luminous intensity, LXL
  // luminous red, green, blue, LXL specular amount and red, green, blue.
  double clipMapValues[9] = {};
  char clipMapSuffix[80] = {};
  double uvStep = 0;
  double meshToDem[3] = {};
  double keyRotationStep = 0;
  double demAddHeightPens[10] = {};
  int demEditorWidth = 0, demEditorHeight = 0;
  double demDistanceSpacing[2] = {}, demMultSpacing[2] = {}, demInterval = 0;
  int demMapStepChoice = 0;
  double demMapSteps[2] = {};
  char exportAuthorName[80] = {};
  char mayaVersion[80] = {};
  int mtxAnimFrames = 0;
  double mtxAnimValues[2] = {};
  int directxAnimFrames = 0;  // frames per second of the key frames
  char directxAnimName[80] = {};
  char mtxName[80] = {};  // the key-frame timeline of a Viewpoint scene; "Anim" when empty
  char directxFramePrefix[80] = {}, directxMaterialPrefix[80] = {};
  char textFontFace[32] = {};
  int textCharset = 0, textPitch = 0, textPointStep = 0;
  int textReduce = 0, textJoin = 0, textFaces = 0, textExtrude = 0;
  double textValues[3] = {};
  char xyzDelimiters[40] = {};
  double xyzNoData = 0, xyzZScale = 0;
  int dialogFirstShow[3] = {}, dialogPlace[3] = {};  // lights, measure, cameras

  // ---- per-work-area state of the tool pages ----------------------------------------------------
  // Kept beside the work-area record until that record carries these fields.
  struct tag_AREA_UI {
    int areaInputType;
    char areaInputPath[260];
    int alignMode, objectPageOpen, surfaceExtrudeOpen, polygonReduceActive;
    int reopenRotate, reopenScale, reopenLayerDelete, reopenLayerName, reopenTransfer, reopenObject, reopenCreateUV;
    int display2D, openGLSetup, avatarFrame;
    int vertexPickType, rotateGroupOn, scaleGroupOn, edgeSlideType, vertexSnapState;
    int joinToolFlag;
    int nextDxfCountShow;
    int demPaintColor;
    tag_DXF_LAYER* activeLayer;  // the layer the current layer tool acts on
    // Value-button state of the area: avatar stage records, the group scale
    // factors and the mouse-look switch.
    int avStageCount;
    double groupScaleFactors[3];
    int mouseLook;
  };
  tag_AREA_UI areaUi[13] = {};
  tag_AREA_UI& AreaUi(const tag_OBJECT_DATA* m = nullptr);
  int currentHasQuads = 0;
  int useFilmstripRunning = 0;

  // ---- messages, status and progress --------------------------------------------------------------
  int Do_MsgBoxDlg(int showNoDisplayBox);
  // A Yes/No question with "Do NOT display this message again", asked while
  // `askAgain` is set (the tick clears it); true for Yes, and when not asked.
  bool Ask_Unless_Silenced(const char* text, const char* title, int& askAgain);
  void Show_OS_LastError_Message(const char* title);
  void Display_InMsg1(const char* text);
  void Display_InMsg0();
  void Display_OutMsg1(const char* text);
  void DisplayPercentRead_CheckAbort(void* handle, tag_INMEM_BUFFER* buffer);
  void Display_Msg_PercentRead_CheckAbort(int done, int total);
  void Display_Msg_DxfCount();
  void Display_Camera_Settings();
  void SetCursor_Screen(int id);
  void SetCursor_ScreenBusy();
  void SetCursor_ScreenDefault();
  void SetCursor_Window(int id);
  void SetCursor_WindowDefault();
  void MyCursor_Hide();
  void MyCursor_Show();

  // ---- number text for the dialogs ------------------------------------------------------------------
  // The dialogs of every subsystem show their numbers through these two.
  TMy_AnsiString FormatShowFloat(int dropZeros, int decimals, double value);
  TMy_AnsiString FormatCommaFloat(int dropZeros, int decimals, double value);

  // ---- the window side kept in the core (the model's hooks name them) ---------------------------
  void MainForm_UpdateMenuItems();

  // ---- work areas -----------------------------------------------------------------------------------
  void SwitchObjData(int n);

  // ---- window placement, compaction, web pages ---------------------------------------------------
  void Adjust_Form_Size_For_AutoScroll(HWND window, int height, int width, int* outHeight, int* outWidth);
  void Adjust_Form_Position_On_Monitor(HWND window, int height, int width, int* left, int* top);
  void Move_Bad_Connects_Down(tag_DXF_DATA* chunk);
  // Starts a program that lies beside our executable with the given arguments; no shell.
  int Start_Program_Beside_Us(const char* program, const char* const* args);

  // ---- construction helpers of the defaults --------------------------------------------------------
  void Init_Default_Lights();
  void Fill_Joint_Name_Tables();
  void Init_Value_Steps();
  void Init_Tool_Options();
  void Init_WorkArea_Tools(tag_OBJECT_DATA* m);
  void Build_Toolbar_Param_Table();
  // The cursors last set (the window side shows them).
  int screenCursor = 0;
  int windowCursor = 0;
};

// The one core object of the process; null until the main form creates it.
extern TVexaBase* vexa;
