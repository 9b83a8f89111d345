#include "app/prefs_part.h"
#include "app/vexabase.h"
#include "model/storage_part.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "app/dialog_globals.h"
#include "app/settings.h"
#include "avatars/avatar_model.h"
#include "app/ui_bridge.h"
#include "avatars/avatars_part.h"
#include "extrude/tmold.h"
#include "formats/dxf/rwdxf.h"
#include "io/io_part.h"
#include "layers/layers_part.h"
#include "layers/layertree.h"
#include "mainwindow/window_settings.h"
#include "model/mystring.h"
#include "model/upcalls.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"
#include "view/view_part.h"
#include "view/view_settings.h"

TVexaBase* vexa = nullptr;

namespace {
// Floating-point exception bits in the SSE control word's order.
enum : unsigned {
  kFpInvalid = 0x01,
  kFpDenormal = 0x02,
  kFpDivZero = 0x04,
  kFpOverflow = 0x08,
  kFpUnderflow = 0x10,
  kFpPrecision = 0x20,
};

const char* const kCursorNames[46] = {
    "Ellipse1",       "Ellipse2",     "FloodB",        "FloodS",       "Hand",          "Line",
    "Pen1",           "Pen2",         "Pick1",         "Pick2",        "Pick3",         "Pick4",
    "Polygon1",       "Polygon2",     "Rect1",         "Rect2",        "River",         "Move",
    "Park",           "East",         "West",          "North",        "South",         "Triangle",
    "Quad",           "Vertex",       "VertexFirst",   "VertexConnect", "VertexAnywhere", "VertexErase",
    "VertexClearAll", "VertexSwitchFirst", "VertexRotate", "VertexScale", "VertexSlide", "VertexSnap",
    "AddEdge",        "PickEdge",     "DragFirst",     "DragConnect",  "DragAnywhere",  "DragErase",
    "DragClearAll",   "DragSwitchFirst", "AddTriangle", "TapeMeasure"};

// A buffer whose bytes are always written before they are read: left
// uncleared, its pages are not touched at every start of the program. It
// takes a slot of the allocation failure hook like any model block.
uint8_t* Staging_Buffer(int64_t bytes) {
  return Model_InjectFailure() ? nullptr : static_cast<uint8_t*>(std::malloc(size_t(bytes)));
}
TSettingGroups Groups_Of(TSettings& s) {
  return {.all = s,
          .look = s,
          .win = s,
          .view = s,
          .render = s,
          .io = s,
          .out = s,
          .dxf = s,
          .vrml = s,
          .renderer = s,
          .anim = s,
          .grid = s,
          .mesh = s,
          .scene = s,
          .lwo = s,
          .collada = s,
          .tex = s,
          .avatar = s,
          .edit = s,
          .tools = s,
          .layers = s,
          .app = s};
}
}  // namespace

struct TVexaBase::THeld {
  TLayerTree layerTrees[13];
  TSettings settings;
};

TVexaBase::THeldOwner::THeldOwner() : held(new THeld) {}
TVexaBase::THeldOwner::~THeldOwner() { delete held; }

TVexaBase::TVexaBase()
    : layerTrees(heldMembers.held->layerTrees), set(Groups_Of(heldMembers.held->settings)) {
  Make_Parts();
  Install_Model_Upcalls();
  // Step 1 (embedded members) has run by now.
  Core_Trace("Set_Dialog_Pointers_To_Null");
  Set_Dialog_Pointers_To_Null();
  Core_Trace("Alloc_MainForm");
  Alloc_MainForm();

  Start_Identity_And_Fonts();
  Start_Home_Folder_And_Lists();
  Start_File_Buffers();
  Start_Settings();
  Start_Toolbar_Layouts();
  Start_Tag_Names_And_Tools();
  Start_Work_Areas();
  Start_Tables_And_Flags();
  Start_Lists_Charts_And_Text_Font();

  Core_Trace("Init_Polygon_Reduce_Legacy");
  Init_Polygon_Reduce_Legacy();
  Core_Trace("Alloc_Classes");
  try {
    Alloc_Classes();
  } catch (...) {
    // The members built so far are released by the destructors of the
    // embedded records; the heap objects are released here.
    Close_Owned_Objects();
    vexa = nullptr;
    throw;
  }
}

// The producer name, cursor names, exception masks, default lights and the
// dialog and accent fonts.
void TVexaBase::Start_Identity_And_Fonts() {
  producerName = "Vexamorph 3D";
  for (int i = 5; i <= 50; ++i) cursorNames[i] = kCursorNames[i - 5];
  fpuOwnExceptions = kFpDenormal | kFpUnderflow | kFpPrecision;
  fpuGlExceptions = kFpInvalid | kFpDenormal | kFpDivZero | kFpOverflow | kFpUnderflow | kFpPrecision;
  Init_Default_Lights();

  Core_Trace("fonts");
  try {
    dialogFont = new TMy_Font;
  } catch (...) {
    dialogFont = nullptr;
  }
  if (dialogFont) {
    dialogFont->SetName("Microsoft Sans Serif");
    dialogFont->SetSize(10);
    accentColour = 0;
    try {
      accentFont = new TMy_Font;
    } catch (...) {
      accentFont = nullptr;
    }
  }
  if (accentFont) {
    try {
      accentUnderlineFont = new TMy_Font;
    } catch (...) {
      accentUnderlineFont = nullptr;
    }
  }
  set.look.accentBold = 1;
  set.look.accentUnderline = 0;
  Set_SpeedFonts();
  dxfTextFontName = "Times New Roman";
  vrmlSerifFontName = "Times New Roman";
  vrmlSansFontName = "Microsoft Sans Serif";
  vrmlTypewriterFontName = "Courier New";
}

// The monitor count, the home folder (the current one, with a closing
// slash) and the list of selected files.
void TVexaBase::Start_Home_Folder_And_Lists() {
  input8Picture = {};
  monitorCount = VexaUi()->MonitorCount();

  char cwd[260] = {};
  if (getcwd(cwd, sizeof cwd)) my_strcpy(homeFolder, sizeof homeFolder, cwd);
  size_t n = std::strlen(homeFolder);
  if (n > 0 && homeFolder[n - 1] != '\\' && homeFolder[n - 1] != '/') my_strcat(homeFolder, sizeof homeFolder, "/");

  try {
    selectedFiles = new TMy_char_Strings_List;
    selectedFiles->Clear();
  } catch (...) {
    selectedFiles = nullptr;
  }
  my_strcpy(defaultObjectName, sizeof defaultObjectName, "Object");
}

// File buffers, extensions, labels and the output buffer and number patterns.
void TVexaBase::Start_File_Buffers() {
  Core_Trace("Alloc_FileBuffers");
  Alloc_FileBuffers();
  Core_Trace("Init_FileExtensions");
  Init_FileExtensions();
  Core_Trace("Init_Labels");
  Init_Labels();

  lastReadCount = 1;
  outFileBufferSize = 66192;
  outFileBuffer = Staging_Buffer(outFileBufferSize);
  lineEnd = "\r\n";
  // The settings are zero until Init_vexaFlags; the pattern is rebuilt once
  // they are loaded.
  Core_Trace("Set_uvFormatStr");
  Set_uvFormatStr();
  vertOutMinimum = 1e-9;
  transOutMinimum = normOutMinimum = attrOutMinimum = uvOutMinimum = 1e-9f;
  deflateBuffer = Staging_Buffer(65536);
  my_strcpy(dxfPrimaryFont, sizeof dxfPrimaryFont, "txt");
}

// The stored settings' defaults and the batch and texture-format choices.
void TVexaBase::Start_Settings() {
  Core_Trace("Init_vexaFlags");
  Init_vexaFlags();
  Core_Trace("Init_vexaDoubles");
  Init_vexaDoubles();

  batchUpperFaces = batchLowerFaces = 1;
  confirmMerge = 1;
  static const char* const kTextureFormats[4] = {"Same Format", "BMP", "JPG", "PNG"};
  textureFormatCount = 4;
  for (int i = 0; i < 4; ++i) {
    textureFormatCodes[i] = i;
    textureFormatNames[i] = kTextureFormats[i];
  }
}

// The toolbar's five layouts, each filled with its default buttons.
void TVexaBase::Start_Toolbar_Layouts() {
  customiseMode = 0;
  movingButtonSlot = -1;
  customiseTool = 0;
  Core_Trace("Init_tbBtnLocations");
  Init_tbBtnLocations();
  for (int layout = 0; layout < 5; ++layout) {
    set.win.tbLayout = layout;
    Core_Trace("FillDefaults_tb_BtnLocations");
    switch (layout) {
      case 0: FillDefaults_tb0_BtnLocations(); break;
      case 1: FillDefaults_tb1_BtnLocations(); break;
      case 2: FillDefaults_tb2_BtnLocations(); break;
      case 3: FillDefaults_tb3_BtnLocations(); break;
      default: FillDefaults_tb4_BtnLocations(); break;
    }
  }
  set.win.tbLayout = 0;
  Core_Trace("Set_tbBtnLocations");
  Set_tbBtnLocations();
  toolbarLayoutNames[0] = "Small Window";
  toolbarLayoutNames[1] = "Small Window With Popup";
  toolbarLayoutNames[2] = "Large Window";
  toolbarLayoutNames[3] = "Large Window With Popup";
  toolbarLayoutNames[4] = "Large Window With Tool Palette On Left";
}

// Tag and joint names, the tool options and the carried preferences.
void TVexaBase::Start_Tag_Names_And_Tools() {
  Init_Value_Steps();
  Core_Trace("Alloc_TagNames");
  Avatars().Alloc_avTagNames();
  Avatars().Alloc_aw_TagNames();
  Avatars().Alloc_seq_TagNames();
  Avatars().Alloc_WorldsPlayer_TagNames();
  Fill_Joint_Name_Tables();
  Init_Tool_Options();
  Prefs().Init_Prefs_Carried();
}

// The spare work area, then the twelve, each set up while current.
void TVexaBase::Start_Work_Areas() {
  workAreaCount = 12;
  for (int i = -1; i < workAreaCount; ++i) {
    currentModel = i < 0 ? &spareWorkArea : &workAreas[i];
    Core_Trace("Init_WorkArea");
    Init_WorkArea();
  }
  currentModel = &workAreas[0];
}

// Terrain steps, arc segments, colour tables, layer preferences and the
// import and export flags.
void TVexaBase::Start_Tables_And_Flags() {
  demStepIndex = 2;
  demWriteStep = 4;
  demPickedStep = 10;
  Core_Trace("Init_ArcSegments");
  Init_ArcSegments();
  Core_Trace("Init_TDDD_Maximums");
  Init_TDDD_Maximums();
  Init_Default_Color_Tables();
  std::memcpy(colorMap, defaultColorMap, sizeof colorMap);
  std::memcpy(demColorMap, defaultDemColorMap, sizeof demColorMap);
  std::memcpy(vsColorMap, defaultVsColorMap, sizeof vsColorMap);
  for (int i = 0; i < 15; ++i) prefPageVisible[i] = 1;
  Core_Trace("Init_Global_LayerPrefs");
  Init_Global_LayerPrefs();
  Core_Trace("Set_importFlag");
  Set_importFlag();
  Set_exportFlag();
  Set_maxIndexFlag();
}

// The lasso path, the RWX name list, the colour charts, the 3D text font
// and the KML altitude modes.
void TVexaBase::Start_Lists_Charts_And_Text_Font() {
  try {
    lassoPath = new TPathPoints;
    lassoPath->Flush();
  } catch (...) {
    lassoPath = nullptr;
  }
  try {
    rwxNameList = new TMy_char_Strings_List;
    if (rwxNameList->NoListCheck()) {
      delete rwxNameList;
      rwxNameList = nullptr;
    } else {
      rwxNameList->Clear();
    }
  } catch (...) {
    rwxNameList = nullptr;
  }
  Core_Trace("Load_rgbChart");
  Prefs().Load_rgbChart();
  Prefs().Load_irChart();
  try {
    textFont = new TMy_Font;
  } catch (...) {
    textFont = nullptr;
  }
  if (textFont) {
    textFont->SetCharSet(0);
    textFont->SetFontHeight(-96);
    textFont->SetSize(72);
    textFont->SetName("Times New Roman");
    textFont->SetPitch(1);
    textFont->ClearStyles();
    textFontName = textFont->GetName();
  }
  static const char* const kAltitudeModes[5] = {"clampToGround", "relativeToGround", "absolute", "relativeToSeaFloor",
                                                "clampToSeaFloor"};
  for (int i = 0; i < 5; ++i) kmlAltitudeModes[i] = kAltitudeModes[i];
}

// A core that was never closed (tests, failed start-up) still releases everything.
TVexaBase::~TVexaBase() {
  if (!shuttingDown) Close_vexabase();
  Free_Parts();
}

// One work area's starting state; runs with it current.
void TVexaBase::Init_WorkArea() {
  tag_OBJECT_DATA* m = currentModel;
  m->treeStackSize = 100;
  m->treeStackCount = 0;
  m->treeStack = nullptr;
  Storage().Alloc_MyTree1Stack();
  m->avActionStackSize = 300;
  Alloc_LayerTreeDlg();
  for (tag_IFF_EXTRUSION& e : m->extrusionSettings) {
    e = {};
    e.TotalBevels = 30;
    e.UpperCount = e.LowerCount = 1;
  }
  m->currentExtrusionSettings = &m->extrusionSettings[0];
  m->currentGrid = &m->demMain;
  for (tag_VIEW_CAMERA* c : {&m->mainCamera, &m->outlineCamera, &m->outlineCamera2, &m->spareCamera})
    View().Init_View_Camera(c, kCameraMain);
  m->currentCamera = &m->mainCamera;
  m->currentViewScale = &m->viewScales[0];
  m->demView = &m->demViewRecord;
  m->viewers[0].values[0] = 1;
  m->viewers[0].values[1] = 1;
  m->viewers[0].values[2] = 3;
  m->currentViewer = &m->viewers[0];
  m->roamingCameras.Clear();
  m->roamingCameras.Add(m->currentCamera);
  m->cloudColorLayers.Clear();
  m->cloudColorChunks.Clear();
  m->cloudColorTemp.Clear();
  m->embeddedImages.Clear();
  m->googleEarth = tag_GOOGLE_EARTH_DATA{};
  Init_WorkArea_Tools(m);
  m->fileNumber = 1;
}

void TVexaBase::Set_SpeedFonts() {
  if (!dialogFont) return;
  dialogFont->ClearStyles();
  if (accentFont) {
    accentFont->Assign(dialogFont);
    accentFont->SetBold(set.look.accentBold);
    accentFont->SetColor(accentColour);
    if (accentUnderlineFont) {
      accentUnderlineFont->Assign(accentFont);
      if (set.look.accentUnderline) accentUnderlineFont->SetUnderline();
    }
  }
}

void TVexaBase::Alloc_FileBuffers() {
  inputPath[0] = outputPath[0] = outFileExtension[0] = 0;
  std::memset(Io().inFolders, 0, sizeof Io().inFolders);
  std::memset(Io().outFolders, 0, sizeof Io().outFolders);
  demBrushFile[0] = browseFolder[0] = relocateFolder[0] = inputFolder[0] = inputFileName[0] = inputFormatLabel[0] = 0;
}

void TVexaBase::Free_FileBuffers() {}

// Releases everything the core owns but its service objects: the file and
// name tables, every work area, the lists, buffers and fonts, and the main
// form. Shutdown and a construction that failed part way run this one
// sequence, so both free the same things.
void TVexaBase::Close_Owned_Objects() {
  Core_Trace("Free_fileCoords");
  Free_fileCoords();
  Free_fileCoordIndexs();
  Free_fileCoordPolygonList();
  Free_fileColors();
  Free_fileColorIndexs();
  Free_fileTexels();
  Free_fileTexelIndexs();
  Free_fileNormals();
  Free_fileNormalIndexs();
  Core_Trace("Free_TagNames");
  Avatars().Free_avTagNames();
  Avatars().Free_aw_TagNames();
  Avatars().Free_seq_TagNames();
  Avatars().Free_WorldsPlayer_TagNames();
  Core_Trace("Free_inputMap8");
  Storage().Free_inputMap8();
  cameraDragActive = 1;
  Core_Trace("aka_Clear_DXF_Header_Table");
  aka_Clear_DXF_Header_Table();
  for (int i = -1; i < workAreaCount; ++i) {
    currentModel = i < 0 ? &spareWorkArea : &workAreas[i];
    Core_Trace("Free_WorkArea");
    Free_Object_Data_Memory();
    Layers().Free_All_Layers();
    Storage().Free_MyTree1Stack();
    Storage().Free_Point_pointMarkers();
    Storage().Free_Point_edgeMarkers();
    if (tmold)
      for (tag_IFF_EXTRUSION& e : currentModel->extrusionSettings) tmold->FreeInside_IFF_Extrude(&e);
    Free_LayerTreeDlg();
    Free_Ogl_Texture_List();
    Free_alignFaceList();
    Free_alignEdgeConnectList();
  }
  Core_Trace("free lists");
  delete lassoPath;
  lassoPath = nullptr;
  if (rwxNameList) rwxNameList->Clear();
  delete rwxNameList;
  rwxNameList = nullptr;
  Prefs().Free_rgbChart();
  Prefs().Free_irChart();
  Storage().DeleteBatchPaths();
  Storage().DeleteClipMapPaths();
  DeleteFontPaths();
  DeleteTexturePaths();
  Free_FileBuffers();
  if (selectedFiles) selectedFiles->Clear();
  delete selectedFiles;
  selectedFiles = nullptr;
  Model_Free(outFileBuffer);
  outFileBuffer = nullptr;
  Model_Free(deflateBuffer);
  deflateBuffer = nullptr;
  Core_Trace("free fonts");
  delete dialogFont;
  dialogFont = nullptr;
  delete accentFont;
  accentFont = nullptr;
  delete accentUnderlineFont;
  accentUnderlineFont = nullptr;
  delete textFont;
  textFont = nullptr;
  Core_Trace("Free_MainForm");
  Free_MainForm();
  // A construction that failed part way runs no destructor, so its parts go
  // here, after the work areas that still reach them; at shutdown the
  // destructor frees them last.
  if (!shuttingDown) Free_Parts();
}

void TVexaBase::Close_vexabase() {
  Av_Forget_Core(*this);
  shuttingDown = 1;
  set.view.drawingSuspended = 1;
  Core_Trace("StopContextHelp");
  Ui().StopContextHelp();
  Core_Trace("IPC_Client_Free");
  Ui().IPC_Client_Free();
  Avatars().Free_JointRows();
  Core_Trace("Clear_Object_All_Mdi");
  Clear_Object_All_Mdi();
  Core_Trace("Close_Modeless_Dialogs");
  Close_Modeless_Dialogs();
  Ui().Uninit_HtmlHelp();
  // Only a core that read the settings writes them back.
  Core_Trace("Save_Prefs");
  if (Prefs().prefsLoaded) Prefs().Save_Prefs();
  Close_Owned_Objects();
  Core_Trace("Free_Classes");
  Free_Classes();
}
