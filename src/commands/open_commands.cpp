// The File menu's open commands: Open (New), Open As, Open With Options,
// New Text, Reload, Multi Open and Add New File.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include <strings.h>

#include "app/app_settings.h"
#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "commands/batch_problems.h"
#include "commands/commands_part.h"
#include "extrude/rttf.h"
#include "formats/kit/output_settings.h"
#include "geometry/geometry_part.h"
#include "io/format_table.h"
#include "io/io_part.h"
#include "io/io_settings.h"
#include "io/iotypes.h"
#include "layers/layers_part.h"
#include "meshops/meshops_part.h"
#include "model/keep_values.h"
#include "model/layer_chains.h"
#include "model/layer_names.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/storage_part.h"
#include "platform/vcl/message_box_codes.h"
#include "textures/textures_part.h"
#include "ui/wrappers.h"
#include "view/view_part.h"

namespace {
using Numbered_Layers = std::vector<TCommandsPart::tag_NUMBERED_LAYER>;

bool Has_Data(const tag_OBJECT_DATA* m) { return m->firstDXF || m->xyzPoints; }

void Split_Input_Path(TVexaBase& core) {
  char drive[3], dir[256], name[256], ext[256];
  if (!my_fnsplit(core.inputPath, drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext)) return;
  my_sprintf(core.inputFolder, sizeof core.inputFolder, "%s%s", drive, dir);
  my_sprintf(core.inputFileName, sizeof core.inputFileName, "%s%s", name, ext);
}

// What a read added shows in these: chunks, their vertices and faces, points.
int64_t Held_Amount(const tag_OBJECT_DATA* m) {
  int64_t n = m->xyzPoints ? 1 : 0;
  for (const tag_DXF_DATA* c = m->firstDXF; c; c = c->next) n += 1 + c->vertexCount + c->faceCount;
  return n;
}

// Why the last read of `path` gave nothing, as its quiet message said it.
std::string Quiet_Reason(const TVexaBase& core, const std::string& path) {
  std::string said = core.quietMessage;
  if (said.rfind(path + "\n", 0) == 0) said.erase(0, path.size() + 1);
  for (char& ch : said)
    if (ch == '\n') ch = ' ';
  return said.empty() ? "the file could not be read" : said;
}

// The listed files identification will not read (missing, empty, a folder,
// of no known kind), each with its reason, found before the work area is
// cleared; the model is not touched.
std::vector<std::string> Refused_Listed_Files(TVexaBase& core, std::vector<const tag_MY_FILE_PATH*>* refused) {
  std::vector<std::string> reasons;
  TKeepValues kept;
  kept.Set(core.unattendedRun, 1);  // each reason goes to the quiet message, not a box
  const std::string path = core.inputPath;
  const int type = core.set.io.inputType;
  for (const tag_MY_FILE_PATH* p = core.batchPaths; p; p = p->next) {
    core.quietMessage[0] = 0;
    my_strcpy(core.inputPath, sizeof core.inputPath, p->path);
    if (core.Io().Universal_File_Indentifier()) continue;
    refused->push_back(p);
    reasons.push_back(std::string(p->path) + ": " + Quiet_Reason(core, p->path));
  }
  my_strcpy(core.inputPath, sizeof core.inputPath, path.c_str());
  core.set.io.inputType = type;
  core.Set_importFlag();
  return reasons;
}

void Say_Not_Opened(TVexaBase& core, const char* head, const std::vector<std::string>& files) {
  std::string text = head;
  for (const std::string& f : files) text += "\n" + f;
  if (text.size() > 519) text.replace(516, std::string::npos, "...");
  core.aka_MessageBox(text.c_str(), "Multiple Open", MB_ICONWARNING);
}

bool Any_Old_Name_Begins(const std::vector<tag_DXF_LAYER*>& old, const char* prefix) {
  const size_t n = std::string(prefix).size();
  for (const tag_DXF_LAYER* l : old)
    if (strncasecmp(l->name, prefix, n) == 0) return true;
  return false;
}

// Puts a prefix (a file's number, or its name) in front of layer names
// without cutting a name that can stay whole: one too long for the prefix
// keeps its own name where no other layer bears it, and only one whose own
// name is taken as well is cut. What was kept or cut is said once.
class TLayerPrefixer {
public:
  static constexpr size_t kMax = 79;
  void Take(const std::string& name) { taken_.insert(Key(name)); }
  // Gives each layer `prefix` + its name, the longest first so that a name
  // that stays whole is not taken by a shorter one numbered.
  void Name_All(const std::vector<tag_DXF_LAYER*>& layers, const std::string& prefix, Numbered_Layers* numbered) {
    for (int pass = 0; pass < 2; ++pass)
      for (tag_DXF_LAYER* l : layers)
        if ((prefix.size() + std::strlen(l->name) > kMax) == (pass == 0)) Name(l, prefix, numbered);
  }
  void Say(TVexaBase& core) const {
    std::string text;
    if (!whole_.empty())
      text = Names_Said("These layers keep their names without the prefix: with it they would be longer than 79 "
                        "characters:",
                        whole_);
    if (!cut_.empty())
      text += (text.empty() ? "" : "\n\n") +
              Names_Said("These layers were given a shortened name: their own is taken, and with the prefix it "
                         "would be longer than 79 characters:",
                         cut_);
    if (!text.empty()) core.aka_MessageBox(text.c_str(), "Add New File", MB_ICONWARNING);
  }

private:
  static std::string Key(std::string name) {
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    return name;
  }
  bool Taken(const std::string& name) const { return taken_.count(Key(name)) != 0; }
  void Name(tag_DXF_LAYER* l, const std::string& prefix, Numbered_Layers* numbered) {
    const std::string own = l->name, joined = prefix + own;
    std::string name = joined;
    if (joined.size() > kMax && !Taken(own)) {
      whole_.push_back(own);
      name = own;
    } else if (joined.size() > kMax || Taken(joined)) {
      // A taken name is numbered behind, as a file name's collision is.
      name = joined.substr(0, std::min(joined.size(), kMax));
      for (int k = 1; Taken(name) && k < 1000000; ++k) {
        const std::string suffix = "_" + std::to_string(k);
        name = joined.substr(0, std::min(joined.size(), kMax - suffix.size())) + suffix;
      }
      if (joined.size() > kMax) cut_.push_back(own + " (now " + name + ")");
    }
    Take(name);
    if (name == own) return;
    my_strcpy(l->name, sizeof l->name, name.c_str());
    if (numbered) numbered->push_back({l, l->name, own});
  }
  std::unordered_set<std::string> taken_;
  std::vector<std::string> whole_, cut_;
};

// Names the layers of an added file: "base_name" with Prefix File Name on,
// else "N_name" with the first N no old layer name starts with. Every loop
// ends: the file number stops at a million.
void Name_Added_Layers(TVexaBase& core, const std::vector<tag_DXF_LAYER*>& added,
                       const std::vector<tag_DXF_LAYER*>& old, Numbered_Layers* numbered, TLayerPrefixer& prefixer) {
  tag_OBJECT_DATA* m = core.currentModel;
  for (const tag_DXF_LAYER* l : old) prefixer.Take(l->name);
  if (core.set.io.prefixFileName) {
    char drive[3], dir[256], base[256], ext[256];
    my_fnsplit(core.inputPath, drive, sizeof drive, dir, sizeof dir, base, sizeof base, ext, sizeof ext);
    ++m->fileNumber;
    prefixer.Name_All(added, std::string(base) + "_", nullptr);
    return;
  }
  char prefix[16];
  for (;;) {
    my_sprintf(prefix, sizeof prefix, "%d_", m->fileNumber);
    if (!Any_Old_Name_Begins(old, prefix) || m->fileNumber >= 1000000) break;
    ++m->fileNumber;
  }
  prefixer.Name_All(added, prefix, numbered);
}
}  // namespace

TCommandsPart::TCommandsPart(TVexaBase& core) : batchProblems(*new TBatchProblems), core(core) {}
TCommandsPart::~TCommandsPart() { delete &batchProblems; }

TCommandsPart::tag_AREA_FILES& TCommandsPart::AreaFiles(const tag_OBJECT_DATA* m) {
  const int i = core.Layers().Work_Area_Index(m ? m : core.currentModel);
  return areaFiles[i < 0 ? 12 : i];
}

void TCommandsPart::Open_View_After_Read() {
  core.SetStatusbarText("Open view window.");
  core.View().aka_Open_Viewer();
  core.View().aka_View_3D();
  core.SetStatusbarText(nullptr);
}

void TCommandsPart::Cm_File_Open_New() {
  const bool all = core.openAllKnownFormats != 0;
  if (!Cm_Gate(all ? kCmd_File_Open_All_Known_Formats : kCmd_File_Open_New)) return;
  core.redrawPending = 1;
  core.Dialogs().aka_UpdateWindow();
  core.Io().Do_Master_Read();
  core.redrawPending = 1;
  core.MainForm_UpdateMenuItems();
  if (Has_Data(core.currentModel)) {
    core.SetStatusbarText("Open view window.");
    core.View().aka_Close_Viewer(1);
    core.View().aka_Open_Viewer();
    core.View().aka_View_3D();
    core.SetStatusbarText(nullptr);
  } else {
    core.redrawPending = 1;
  }
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_File_Open_With_Options() {
  if (!Cm_Gate(kCmd_File_Open_With_Options)) return;
  core.Dialogs().ImportDlg_Show();
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_File_Open_As(int type) {
  if (!Cm_Gate(kCmd_File_Open_As)) return;
  if (type < 0) {
    Cm_File_New_Text();
    return;
  }
  core.openAsType = 1;
  core.set.io.inputType = type;
  core.Set_importFlag();
  tag_OBJECT_DATA* m = core.currentModel;
  tag_DXF_IMPORT_OPTIONS{}.Put(m);
  core.set.io.dxfChangePen = core.set.io.alignOnRead = 0;
  core.Dialogs().ImportDlg_ResetGadgets();
  Cm_File_Open_New();
  core.openAsType = 0;
}

void TCommandsPart::Cm_File_New_Text() {
  if (!Cm_Gate(kCmd_File_New_Text)) return;
  if (core.Dialogs().Do_TrueTextDlg() <= 0) {
    core.MainForm_UpdateMenuItems();
    return;
  }
  tag_OBJECT_DATA* m = core.currentModel;
  m->dxfToDxfMode = 0;
  m->dxfPointCloud = 0;
  if (core.set.io.inputType == kInDxfToDxf || core.set.io.inputType == kInDxfPointCloud) {
    core.set.io.inputType = kInDxf;
    core.Set_importFlag();
  }
  // Text of blanks builds nothing: the model is kept and the user told.
  if (!rttf || !rttf->Has_Text_To_Build()) {
    core.aka_MessageBox("There is no text to build.", "New Text", MB_ICONINFORMATION);
    core.MainForm_UpdateMenuItems();
    return;
  }
  if (core.textFont) {
    if (Has_Data(m) && !core.Model().May_Replace_Work()) {
      core.MainForm_UpdateMenuItems();
      return;
    }
    if (Has_Data(m)) {
      core.Dialogs().Close_Special_Modules();
      core.View().aka_Close_Viewer(1);
      core.Model().Clear_Memory();
    }
    core.SetCursor_ScreenBusy();
    const bool built = rttf && rttf->Read_TTF_File();
    core.SetCursor_ScreenDefault();
    if (built && Has_Data(m)) {
      m->dxfExtrude = 1;
      // The set-up leaves the outlines as built; the option is the user's again afterwards.
      TKeepValues kept;
      kept.Set(core.afterTextRead, 1);
      {
        TKeepValues outlines;
        outlines.Set(m->dxfNoCheckPLine, 1);
        core.Model().After_Read_Setup();
      }
      my_strcpy(core.inputPath, sizeof core.inputPath, rttf->fontPath.c_str());
      Split_Input_Path(core);
      my_strcpy(core.inputFormatLabel, sizeof core.inputFormatLabel, "TrueType Font");
      // The letters lie in the ground plane: the view is fitted to their face.
      Open_View_After_Read();
    }
  }
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_File_Reload() {
  if (!Cm_Gate(kCmd_File_Reload)) return;
  core.errorCount = 0;
  core.viewAbort = 0;
  tag_OBJECT_DATA* m = core.currentModel;
  if (!core.inputPath[0] || !core.Io().MyFileExists(core.inputPath)) {
    // The last file read of the same kind stands in for a vanished one.
    const char* last = core.importFileKind >= 0 && core.importFileKind < kFileKinds ? core.Io().inFolders[core.importFileKind] : "";
    if (!last[0] || !core.Io().MyFileExists(last)) {
      Cm_File_Open_New();
      return;
    }
    my_strcpy(core.inputPath, sizeof core.inputPath, last);
  }
  core.Dialogs().aka_UpdateWindow();
  // A file emptied or made unreadable since replaces nothing; identification says why.
  if (Has_Data(m) && !core.Io().Universal_File_Indentifier()) {
    core.MainForm_UpdateMenuItems();
    return;
  }
  if (Has_Data(m) && !core.Ask_Unless_Silenced("Do you want to reload the file?", "Reload File", core.set.app.reloadMsg)) {
    core.MainForm_UpdateMenuItems();
    return;
  }
  // The file read again keeps the camera.
  if (Has_Data(m))
    core.Io().Clear_For_Read(core.importFileKind, nullptr, -1, true);
  else
    m->viewSetupState = 0;
  core.inputFolder[0] = core.inputFileName[0] = core.inputFormatLabel[0] = 0;
  core.Io().Do_Read_Files();
  core.MainForm_UpdateMenuItems();
  if (Has_Data(m)) {
    core.Dialogs().ImportDlg_Hide();
    Open_View_After_Read();
  }
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_File_Multi_Open() {
  if (!Cm_Gate(kCmd_File_Multi_Open)) return;
  if (core.Dialogs().Do_MultiOpenDlg() > 0) Do_Multi_Open();
}

void TCommandsPart::Do_Multi_Open() {
  if (!core.batchPaths) return;
  tag_OBJECT_DATA* m = core.currentModel;
  // Files that will not be read are named, and when none will, the work
  // area is not cleared for them.
  std::vector<const tag_MY_FILE_PATH*> refused;
  std::vector<std::string> problems = Refused_Listed_Files(core, &refused);
  size_t listed = 0;
  for (const tag_MY_FILE_PATH* p = core.batchPaths; p; p = p->next) ++listed;
  if (refused.size() == listed) {
    Say_Not_Opened(core, "None of these files could be opened; the work area is as it was:", problems);
    return;
  }
  if (Has_Data(m) && !core.Model().May_Replace_Work()) return;
  core.errorCount = 0;
  core.viewAbort = 0;
  core.unattendedRun = 1;
  core.multiOpenActive = 1;
  core.set.io.inputType = kInDxf;
  m->dxfToDxfMode = 0;
  core.Set_importFlag();
  core.set.out.adjustCenterPoint = core.set.out.holdCenterPoint = 0;
  core.Set_exportFlag();
  core.Set_maxIndexFlag();
  if (Has_Data(m)) {
    core.Dialogs().Close_Special_Modules();
    core.View().aka_Close_Viewer(1);
    core.Model().Clear_Memory();
  }
  const tag_DXF_IMPORT_OPTIONS keep = tag_DXF_IMPORT_OPTIONS::Of(m);
  // What the unattended reads say of the files they read is kept for the
  // closing box, each note headed by its file.
  std::vector<std::string>& notes = batchProblems.notes;
  notes.clear();
  keepSaid = kKeepNotes;
  core.multiOpenFileNumber = 1;
  core.multiOpenFileCount = 0;
  multiOpenNumbered.clear();
  for (const tag_MY_FILE_PATH* p = core.batchPaths; p; p = p->next) ++core.multiOpenFileCount;
  for (const tag_MY_FILE_PATH* p = core.batchPaths; p; p = p->next) {
    if (std::find(refused.begin(), refused.end(), p) != refused.end()) {
      ++core.multiOpenFileNumber;
      continue;
    }
    const int64_t before = Held_Amount(m);
    const size_t notesBefore = notes.size();
    core.quietMessage[0] = 0;
    if (Has_Data(m)) {
      my_strcpy(AreaFiles(m).lastAddedPath, sizeof AreaFiles(m).lastAddedPath, p->path);
      Cm_File_Add_New_File(0);
    } else {
      my_strcpy(core.inputPath, sizeof core.inputPath, p->path);
      core.Io().Do_Master_Read();
      if (Has_Data(m)) {
        AreaFiles(m).firstType = core.set.io.inputType;
        my_strcpy(AreaFiles(m).firstPath, sizeof AreaFiles(m).firstPath, core.inputPath);
        ++m->fileNumber;
      }
    }
    if (Held_Amount(m) == before) problems.push_back(std::string(p->path) + ": " + Quiet_Reason(core, p->path));
    for (size_t i = notesBefore; i < notes.size(); ++i) notes[i] = std::string(p->path) + ": " + notes[i];
    ++core.multiOpenFileNumber;
    keep.Put(m);
    m->dxfExtrude = 0;
    core.Model().CheckCancelAbort();
    if (core.errorCount) break;
  }
  m->dxfExtrude = m->dxfClosePolyline = m->dxfNoCheckPLine = m->dxfJoinOpenPLine = 0;
  core.multiOpenActive = 0;
  keepSaid = kKeepNone;
  if (Has_Data(m)) {
    m->displayListsDirty = 1;
    core.Textures().Fill_OglTextureList();
    Take_Back_Multi_Open_Numbers();
    core.Geometry().Calculate_dwgDXF_Min_Max();
    core.Geometry().Set_objCenterPoint();
    core.Geometry().Set_objPivotPoint_To_objCenterPoint();
    core.Geometry().Set_viewpoint();
    core.Dialogs().ImportDlg_Hide();
    Open_View_After_Read();
  }
  core.unattendedRun = 0;
  TBatchProblems said;
  said.assign(problems.begin(), problems.end());
  said.notes.swap(notes);
  const std::string text = Batch_End_Text(said, "These files could not be opened:", "Said while opening:");
  if (!text.empty())
    core.aka_MessageBox(text.c_str(), "Multiple Open", problems.empty() ? MB_ICONINFORMATION : MB_ICONWARNING);
  core.MainForm_UpdateMenuItems();
}

// Only the numbers the added files got go, so the first file's own leading
// digits stay.
void TCommandsPart::Take_Back_Multi_Open_Numbers() {
  std::vector<std::pair<const tag_DXF_LAYER*, std::string>> own;
  for (const tag_DXF_LAYER* l = core.currentModel->firstLayer; l; l = l->next)
    for (const tag_NUMBERED_LAYER& n : multiOpenNumbered)
      if (n.layer == l && n.given == l->name) own.emplace_back(l, n.own);
  multiOpenNumbered.clear();
  core.Model().Take_Back_Layer_Numbers(own);
}

namespace {
// Identifies the file chosen as the read would, then puts the input back.
bool Chosen_File_Can_Be_Added(TVexaBase& core, int type, const char* path) {
  const int typeBefore = core.set.io.inputType;
  char pathBefore[sizeof core.inputPath];
  my_strcpy(pathBefore, sizeof pathBefore, core.inputPath);
  core.set.io.inputType = type;
  my_strcpy(core.inputPath, sizeof core.inputPath, path);
  core.Set_importFlag();
  const bool reads = core.Io().File_Can_Be_Added();
  core.set.io.inputType = typeBefore;
  my_strcpy(core.inputPath, sizeof core.inputPath, pathBefore);
  core.Set_importFlag();
  return reads;
}
}  // namespace

void TCommandsPart::Cm_File_Add_New_File(int openView) {
  if (!Cm_Gate(kCmd_File_Add_New_File)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->firstDXF || m->demActive) return;
  TCommandsPart::tag_AREA_FILES& files = AreaFiles(m);
  Numbered_Layers* numbered = core.multiOpenActive ? &multiOpenNumbered : nullptr;
  // The file is asked for first, so that a cancelled box leaves the work
  // area as it was. The box offers only the formats that can be added and
  // starts on the type added last; an unattended read names its file already.
  int chosenType = core.set.io.inputType;
  char chosenPath[sizeof core.inputPath] = {};
  if (!core.unattendedRun) {
    const int typeBefore = core.set.io.inputType;
    char pathBefore[sizeof core.inputPath];
    my_strcpy(pathBefore, sizeof pathBefore, core.inputPath);
    if (m->fileNumber != 1) core.set.io.inputType = files.lastAddedType;
    const bool chosen = core.Io().Choose_Input_File(true);
    core.openAllKnownFormats = 0;
    chosenType = core.set.io.inputType;
    my_strcpy(chosenPath, sizeof chosenPath, core.inputPath);
    core.set.io.inputType = typeBefore;
    my_strcpy(core.inputPath, sizeof core.inputPath, pathBefore);
    if (!chosen) {
      core.MainForm_UpdateMenuItems();
      return;
    }
  }
  // A file chosen that will not be read leaves the model and its names as they are.
  if (!core.unattendedRun && !Chosen_File_Can_Be_Added(core, chosenType, chosenPath)) {
    core.MainForm_UpdateMenuItems();
    return;
  }
  core.Dialogs().Close_Special_Modules();
  if (!m->firstDXF || m->demActive) {
    core.MainForm_UpdateMenuItems();
    return;
  }
  if (LayerEditDlg && m->layerTreeDlg) {
    core.Dialogs().LayerTreeDlg_LayersTree_Hide();
    core.Dialogs().LayerTreeDlg_LayersList_Show();
  }
  std::vector<tag_DXF_LAYER*> old;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) old.push_back(l);
  m->treeStackCount = 0;
  core.Model().Free_LW_InData();
  core.View().aka_Close_Viewer(1);
  m->viewSetupState = 0;
  tag_DXF_DATA* oldChunks = m->firstDXF;
  tag_DXF_BLOCK* oldBlocks = m->firstBlock;
  m->firstDXF = nullptr;
  m->firstBlock = nullptr;

  TLayerPrefixer prefixer;
  if (m->fileNumber == 1) {
    files.firstType = files.lastAddedType = core.set.io.inputType;
    my_strcpy(files.firstPath, sizeof files.firstPath, core.inputPath);
    my_strcpy(files.lastAddedPath, sizeof files.lastAddedPath, core.inputPath);
    if (!core.set.io.prefixFileName) {
      prefixer.Name_All(old, "1_", numbered);
      core.Layers().LayerTreeDlg_LayersTree_SetNames();
    }
    ++m->fileNumber;
  } else {
    core.set.io.inputType = core.AreaUi(m).areaInputType = files.lastAddedType;
    my_strcpy(core.inputPath, sizeof core.inputPath, files.lastAddedPath);
  }
  if (m->layerTreeDlg) core.Layers().LayerTreeDlg_ClearLayersList();
  core.Storage().Free_layerPtrs();
  tag_DXF_LAYER* oldLayers = m->firstLayer;
  m->firstLayer = m->lastLayer = nullptr;

  if (core.unattendedRun) {
    core.Io().Do_Master_Read();
  } else {
    core.set.io.inputType = chosenType;
    my_strcpy(core.inputPath, sizeof core.inputPath, chosenPath);
    core.Set_importFlag();
    core.Io().Read_Chosen_File();
    core.Dialogs().aka_UpdateWindow();
  }
  if (core.errorCount) {
    core.errorCount = 0;
    core.viewAbort = 0;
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
  Layer_Chains_Changed(m);

  std::vector<tag_DXF_LAYER*> added;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) added.push_back(l);
  if (!added.empty()) {
    Name_Added_Layers(core, added, old, numbered, prefixer);
    if (m->layerTreeDlg) {
      core.Layers().LayerTreeDlg_LayersTree_SetNames();
      if (!Kind_Reads(core.importFileKind, kReadOwnLayerTree))
        core.Layers().LayerTreeDlg_Transfer_To_LayersTree();
    }
    append(m->firstLayer, oldLayers);
  } else {
    m->firstLayer = oldLayers;
  }
  m->lastLayer = m->firstLayer;
  while (m->lastLayer && m->lastLayer->next) m->lastLayer = m->lastLayer->next;

  m->treeStackCount = 0;
  if (m->firstDXF) {
    core.Meshops().Check_For_Quads_After_Read();
    core.Storage().Free_layerPtrs();
    core.Layers().SortLayers(kSortShowUsed);
    core.Storage().Set_layerPtrs();
    if (m->layerTreeDlg) core.Layers().LayerTreeDlg_SetLayersList();
    core.Geometry().Calculate_dwgDXF_Min_Max();
    if (openView) {
      m->displayListsDirty = 1;
      core.SetStatusbarText("Open view window.");
      core.Textures().Fill_OglTextureList();
      core.View().aka_Open_Viewer();
      core.View().aka_View_3D();
      core.SetStatusbarText(nullptr);
    }
  }
  core.Model().Free_LW_InData();
  files.lastAddedType = core.set.io.inputType;
  my_strcpy(files.lastAddedPath, sizeof files.lastAddedPath, core.inputPath);
  core.set.io.inputType = core.AreaUi(m).areaInputType = files.firstType;
  my_strcpy(core.inputPath, sizeof core.inputPath, files.firstPath);
  my_strcpy(core.AreaUi(m).areaInputPath, sizeof core.AreaUi(m).areaInputPath, core.inputPath);
  Split_Input_Path(core);
  my_strcpy(core.inputFormatLabel, sizeof core.inputFormatLabel,
            core.set.io.inputType >= 0 && core.set.io.inputType < kInputTypes && core.Io().typeLabels[core.set.io.inputType] ? core.Io().typeLabels[core.set.io.inputType] : "");
  core.MainForm_UpdateMenuItems();
  // Said with the work area's own file back in its title.
  prefixer.Say(core);
}
