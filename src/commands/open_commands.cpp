// The File menu's open commands: Open (New), Open As, Open With Options,
// New Text, Reload, Multi Open and Add New File.
#include <cstdio>
#include <string>
#include <vector>

#include <strings.h>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "extrude/rttf.h"
#include "geometry/geometry_part.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "layers/layers_part.h"
#include "meshops/meshops_part.h"
#include "model/keep_values.h"
#include "model/mystring.h"
#include "textures/textures_part.h"
#include "ui/wrappers.h"

namespace {
bool Has_Data(const tag_OBJECT_DATA* m) { return m->firstDXF || m->xyzPoints; }

void Split_Input_Path(TVexaBase& core) {
  char drive[3], dir[256], name[256], ext[256];
  if (!my_fnsplit(core.inputPath, drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext)) return;
  my_sprintf(core.inputFolder, sizeof core.inputFolder, "%s%s", drive, dir);
  my_sprintf(core.inputFileName, sizeof core.inputFileName, "%s%s", name, ext);
}

bool Any_Old_Name_Is(const std::vector<tag_DXF_LAYER*>& old, const char* name) {
  for (const tag_DXF_LAYER* l : old)
    if (strcasecmp(l->name, name) == 0) return true;
  return false;
}

bool Any_Old_Name_Begins(const std::vector<tag_DXF_LAYER*>& old, const char* prefix) {
  const size_t n = std::string(prefix).size();
  for (const tag_DXF_LAYER* l : old)
    if (strncasecmp(l->name, prefix, n) == 0) return true;
  return false;
}

// Names the layers of an added file: "base_name" (numbered on collision)
// with Prefix File Name on, else "N_name" with the first N no old layer
// name starts with. Every loop ends: a name that cannot be made unique
// within 79 characters keeps the last try.
void Name_Added_Layers(TVexaBase& core, const std::vector<tag_DXF_LAYER*>& added,
                       const std::vector<tag_DXF_LAYER*>& old) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (core.prefixFileName) {
    char drive[3], dir[256], base[256], ext[256];
    my_fnsplit(core.inputPath, drive, sizeof drive, dir, sizeof dir, base, sizeof base, ext, sizeof ext);
    ++m->fileNumber;
    for (tag_DXF_LAYER* l : added) {
      char joined[80], name[80];
      std::snprintf(joined, sizeof joined, "%s_%s", base, l->name);
      std::snprintf(name, sizeof name, "%s", joined);
      for (int k = 1; Any_Old_Name_Is(old, name) && k < 1000000; ++k) {
        char suffix[16];
        my_sprintf(suffix, sizeof suffix, "_%d", k);
        const size_t keep = sizeof name - 1 - std::string(suffix).size();
        std::snprintf(name, sizeof name, "%.*s%s", int(keep), joined, suffix);
      }
      my_strcpy(l->name, sizeof l->name, name);
    }
    return;
  }
  char prefix[16];
  for (;;) {
    my_sprintf(prefix, sizeof prefix, "%d_", m->fileNumber);
    if (!Any_Old_Name_Begins(old, prefix) || m->fileNumber >= 1000000) break;
    ++m->fileNumber;
  }
  for (tag_DXF_LAYER* l : added) {
    char name[80];
    std::snprintf(name, sizeof name, "%d_%s", m->fileNumber, l->name);
    my_strcpy(l->name, sizeof l->name, name);
  }
}
}  // namespace

TVexaBase::tag_AREA_FILES& TVexaBase::AreaFiles(const tag_OBJECT_DATA* m) {
  const int i = Layers().Work_Area_Index(m ? m : currentModel);
  return areaFiles[i < 0 ? 12 : i];
}

void TVexaBase::Open_View_After_Read() {
  SetStatusbarText("Open view window.");
  aka_Open_Viewer();
  aka_View_3D();
  SetStatusbarText(nullptr);
}

void TVexaBase::Cm_File_Open_New() {
  const bool all = openAllKnownFormats != 0;
  if (!Cm_Gate(all ? 1169 : 207, all ? 81 : 0)) return;
  redrawPending = 1;
  Dialogs().aka_UpdateWindow();
  Io().Do_Master_Read();
  redrawPending = 1;
  MainForm_UpdateMenuItems();
  if (Has_Data(currentModel)) {
    SetStatusbarText("Open view window.");
    aka_Close_Viewer(1);
    aka_Open_Viewer();
    aka_View_3D();
    SetStatusbarText(nullptr);
  } else {
    redrawPending = 1;
  }
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_File_Open_With_Options() {
  if (!Cm_Gate(1174, 82)) return;
  Dialogs().ImportDlg_Show();
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_File_Open_As(int type) {
  if (!Cm_Gate(105, -1)) return;
  if (type < 0) {
    Cm_File_New_Text();
    return;
  }
  openAsType = 1;
  inputType = type;
  Set_importFlag();
  tag_OBJECT_DATA* m = currentModel;
  tag_DXF_IMPORT_OPTIONS{}.Put(m);
  dxfChangePen = alignOnRead = 0;
  Dialogs().ImportDlg_ResetGadgets();
  Cm_File_Open_New();
  openAsType = 0;
}

void TVexaBase::Cm_File_New_Text() {
  if (!Cm_Gate(208, 4)) return;
  if (Dialogs().Do_TrueTextDlg() <= 0) {
    MainForm_UpdateMenuItems();
    return;
  }
  tag_OBJECT_DATA* m = currentModel;
  m->dxfToDxfMode = 0;
  m->dxfPointCloud = 0;
  if (inputType == kInDxfToDxf || inputType == kInDxfPointCloud) {
    inputType = kInDxf;
    Set_importFlag();
  }
  if (textFont) {
    if (Has_Data(m)) {
      Dialogs().Close_Special_Modules();
      aka_Close_Viewer(1);
      Clear_Memory();
    }
    SetCursor_ScreenBusy();
    const bool built = rttf && rttf->Read_TTF_File();
    SetCursor_ScreenDefault();
    if (built && Has_Data(m)) {
      m->dxfExtrude = 1;
      // The set-up leaves the outlines as built; the option is the user's again afterwards.
      {
        TKeepValues kept;
        kept.Set(m->dxfNoCheckPLine, 1);
        afterTextRead = 1;
        After_Read_Setup();
        afterTextRead = 0;
      }
      my_strcpy(inputPath, sizeof inputPath, rttf->fontPath.c_str());
      Split_Input_Path(*this);
      my_strcpy(inputFormatLabel, sizeof inputFormatLabel, "TrueType Font");
      Open_View_After_Read();
    }
  }
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_File_Reload() {
  if (!Cm_Gate(1091, 1)) return;
  errorCount = 0;
  viewAbort = 0;
  tag_OBJECT_DATA* m = currentModel;
  if (!inputPath[0] || !Io().MyFileExists(inputPath)) {
    // The last file read of the same kind stands in for a vanished one.
    const char* last = importFileKind >= 0 && importFileKind < kFileKinds ? inFolders[importFileKind] : "";
    if (!last[0] || !Io().MyFileExists(last)) {
      Cm_File_Open_New();
      return;
    }
    my_strcpy(inputPath, sizeof inputPath, last);
  }
  Dialogs().aka_UpdateWindow();
  if (Has_Data(m) && reloadMsg) {
    my_strcpy(msgText, sizeof msgText, "Do you want to reload the file?");
    my_strcpy(msgTitle, sizeof msgTitle, "Reload File");
    msgStyle = 4;
    msgNoDisplayAgain = 0;
    const bool yes = Do_MsgBoxDlg(1) == 1;
    if (msgNoDisplayAgain) reloadMsg = 0;
    if (!yes) {
      MainForm_UpdateMenuItems();
      return;
    }
  }
  m->viewSetupState = 0;
  if (Has_Data(m)) {
    Dialogs().Close_Special_Modules();
    aka_Close_Viewer(1);
    const tag_DXF_IMPORT_OPTIONS keep = tag_DXF_IMPORT_OPTIONS::Of(m);
    Clear_Memory();
    keep.Put(m);
    m->viewSetupState = 1;
  }
  inputFolder[0] = inputFileName[0] = inputFormatLabel[0] = 0;
  Io().Do_Read_Files();
  MainForm_UpdateMenuItems();
  if (Has_Data(m)) {
    Dialogs().ImportDlg_Hide();
    Open_View_After_Read();
  }
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_File_Multi_Open() {
  if (!Cm_Gate(745, 3)) return;
  if (Dialogs().Do_MultiOpenDlg() > 0) Do_Multi_Open();
}

void TVexaBase::Do_Multi_Open() {
  if (!batchPaths) return;
  tag_OBJECT_DATA* m = currentModel;
  errorCount = 0;
  viewAbort = 0;
  unattendedRun = 1;
  multiOpenActive = 1;
  inputType = kInDxf;
  m->dxfToDxfMode = 0;
  Set_importFlag();
  adjustCenterPoint = holdCenterPoint = 0;
  Set_exportFlag();
  Set_maxIndexFlag();
  if (Has_Data(m)) {
    Dialogs().Close_Special_Modules();
    aka_Close_Viewer(1);
    Clear_Memory();
  }
  const tag_DXF_IMPORT_OPTIONS keep = tag_DXF_IMPORT_OPTIONS::Of(m);
  multiOpenFileNumber = 1;
  multiOpenFileCount = 0;
  for (const tag_MY_FILE_PATH* p = batchPaths; p; p = p->next) ++multiOpenFileCount;
  for (const tag_MY_FILE_PATH* p = batchPaths; p; p = p->next) {
    if (Has_Data(m)) {
      my_strcpy(AreaFiles(m).lastAddedPath, sizeof AreaFiles(m).lastAddedPath, p->path);
      Cm_File_Add_New_File(0);
    } else {
      my_strcpy(inputPath, sizeof inputPath, p->path);
      Io().Do_Master_Read();
      if (Has_Data(m)) {
        AreaFiles(m).firstType = inputType;
        my_strcpy(AreaFiles(m).firstPath, sizeof AreaFiles(m).firstPath, inputPath);
        ++m->fileNumber;
      }
    }
    ++multiOpenFileNumber;
    keep.Put(m);
    m->dxfExtrude = 0;
    CheckCancelAbort();
    if (errorCount) break;
  }
  m->dxfExtrude = m->dxfClosePolyline = m->dxfNoCheckPLine = m->dxfJoinOpenPLine = 0;
  multiOpenActive = 0;
  if (Has_Data(m)) {
    m->displayListsDirty = 1;
    Textures().Fill_OglTextureList();
    Cm_Layers_Remove_Number_Prefix();
    Calculate_dwgDXF_Min_Max();
    Set_objCenterPoint();
    Set_objPivotPoint_To_objCenterPoint();
    Geometry().Set_viewpoint();
    Dialogs().ImportDlg_Hide();
    Open_View_After_Read();
  }
  unattendedRun = 0;
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_File_Add_New_File(int openView) {
  if (!Cm_Gate(202, 6)) return;
  tag_OBJECT_DATA* m = currentModel;
  if (!m->firstDXF || m->demActive) return;
  Dialogs().Close_Special_Modules();
  if (!m->firstDXF || m->demActive) {
    MainForm_UpdateMenuItems();
    return;
  }
  if (LayerEditDlg && m->layerTreeDlg) {
    Dialogs().LayerTreeDlg_LayersTree_Hide();
    Dialogs().LayerTreeDlg_LayersList_Show();
  }
  std::vector<tag_DXF_LAYER*> old;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) old.push_back(l);
  m->treeStackCount = 0;
  Free_LW_InData();
  aka_Close_Viewer(1);
  m->viewSetupState = 0;
  tag_DXF_DATA* oldChunks = m->firstDXF;
  tag_DXF_BLOCK* oldBlocks = m->firstBlock;
  m->firstDXF = nullptr;
  m->firstBlock = nullptr;

  tag_AREA_FILES& files = AreaFiles(m);
  if (m->fileNumber == 1) {
    files.firstType = files.lastAddedType = inputType;
    my_strcpy(files.firstPath, sizeof files.firstPath, inputPath);
    my_strcpy(files.lastAddedPath, sizeof files.lastAddedPath, inputPath);
    if (!prefixFileName) {
      for (tag_DXF_LAYER* l : old) {
        char name[80];
        std::snprintf(name, sizeof name, "%d_%s", 1, l->name);
        my_strcpy(l->name, sizeof l->name, name);
      }
      Layers().LayerTreeDlg_LayersTree_SetNames();
    }
    ++m->fileNumber;
  } else {
    inputType = AreaUi(m).areaInputType = files.lastAddedType;
    my_strcpy(inputPath, sizeof inputPath, files.lastAddedPath);
  }
  if (m->layerTreeDlg) Layers().LayerTreeDlg_ClearLayersList();
  Free_layerPtrs();
  tag_DXF_LAYER* oldLayers = m->firstLayer;
  m->firstLayer = m->lastLayer = nullptr;

  // The open box offers only the formats that can be added; an unattended
  // read names its file already.
  if (!unattendedRun) inputType |= 0x8000;
  Io().Do_Master_Read();
  inputType &= ~0x8000;
  if (errorCount) {
    errorCount = 0;
    viewAbort = 0;
  }

  // New blocks and chunks first, then the old ones.
  auto append = [](auto*& head, auto* tail) {
    if (!head) {
      head = tail;
      return;
    }
    auto* last = head;
    while (last->next) last = last->next;
    last->next = tail;
    if (tail) tail->prev = last;
  };
  append(m->firstBlock, oldBlocks);
  append(m->firstDXF, oldChunks);

  std::vector<tag_DXF_LAYER*> added;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) added.push_back(l);
  if (!added.empty()) {
    Name_Added_Layers(*this, added, old);
    if (m->layerTreeDlg) {
      Layers().LayerTreeDlg_LayersTree_SetNames();
      if (!Is_One_Of(importFileKind, {kKind3ds, kKindTrueSpace, kKindVrml, kKindRwx, kKindModo}))
        Layers().LayerTreeDlg_Transfer_To_LayersTree();
    }
    append(m->firstLayer, oldLayers);
  } else {
    m->firstLayer = oldLayers;
  }
  m->lastLayer = m->firstLayer;
  while (m->lastLayer && m->lastLayer->next) m->lastLayer = m->lastLayer->next;

  m->treeStackCount = 0;
  if (m->firstDXF) {
    Meshops().Check_For_Quads_After_Read();
    Free_layerPtrs();
    SortLayers(1);
    Set_layerPtrs();
    if (m->layerTreeDlg) Layers().LayerTreeDlg_SetLayersList();
    Calculate_dwgDXF_Min_Max();
    if (openView) {
      m->displayListsDirty = 1;
      SetStatusbarText("Open view window.");
      Textures().Fill_OglTextureList();
      aka_Open_Viewer();
      aka_View_3D();
      SetStatusbarText(nullptr);
    }
  }
  Free_LW_InData();
  files.lastAddedType = inputType;
  my_strcpy(files.lastAddedPath, sizeof files.lastAddedPath, inputPath);
  inputType = AreaUi(m).areaInputType = files.firstType;
  my_strcpy(inputPath, sizeof inputPath, files.firstPath);
  my_strcpy(AreaUi(m).areaInputPath, sizeof AreaUi(m).areaInputPath, inputPath);
  Split_Input_Path(*this);
  my_strcpy(inputFormatLabel, sizeof inputFormatLabel,
            inputType >= 0 && inputType < kInputTypes && Io().typeLabels[inputType] ? Io().typeLabels[inputType] : "");
  MainForm_UpdateMenuItems();
}
