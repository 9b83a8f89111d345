// The read dispatch and the master read: from the user's wish to open a
// file, through identification, to the reader of the file's kind.
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "io/io_settings.h"
#include "meshops/tool_settings.h"
#include "model/storage_part.h"
#include "io/filescope.h"
#include "io/format_table.h"
#include "io/formattables.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "io/read_keep.h"
#include "io/read_budget.h"
#include "io/special_modes.h"
#include "layers/layers_part.h"
#include "model/given_names.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/spare_pages.h"
#include "textures/textures_part.h"
#include "view/view_part.h"

namespace {
// A file of this kind can be added to the model already held: the kinds of
// the input types the batch reads.
bool Kind_Adds_To_Model(int kind) {
  for (const int* t = Batch_Input_Types(); *t >= 0; ++t)
    if (Input_Row(*t).kind == kind) return true;
  return false;
}

// Memory that ran out part way through a read or its after-steps: the read
// is refused with the program's message, and the failed read's release
// takes what it had made.
void Refuse_Out_Of_Memory(TVexaBase& core) {
  ++core.errorCount;
  core.Display_OutOfMemory_Msg(core.inputFileName[0] ? core.inputFileName : core.inputPath, 0);
}
}  // namespace

int readKeepsWorkArea = 0;

bool TReadScope::Enter(int kind) {
  const tag_KIND_ROW& row = Kind_Row(kind);
  return Enter(row.door, row.test);
}

bool TReadScope::Enter(const tag_READ_DOOR& door, ContentTest test) {
  if (!Open_As_Input()) return false;
  if (door.test && test) {
    // A test made for identification may mark the stream as being identified:
    // the read goes on as it came in.
    const int identifying = core_.Io().identifyingFile;
    const int taken = test(core_, handle_);
    core_.Io().identifyingFile = identifying;
    if (!taken) return false;
  }
  if (!door.goesOn) Begin_Read(door.message);
  switch (door.hold) {
    case kHoldHandle:
      return true;
    case kHoldLoad:
      Load();
      return true;
    case kHoldWindow:
      Load_Window();
      return true;
    case kHoldWhole:
      return Load_Whole(door.label);
    case kHoldLoadOrLeave:
      return Load();
    case kHoldLoadOrRefuse:
      if (Load()) return true;
      Refuse_Read(core_, "The file could not be held in memory.", door.label);
      return false;
  }
  return true;
}

void TIoPart::Do_Read_Files() {
  core.SetCursor_ScreenBusy();
  try {
    Universal_Reader();
  } catch (const std::bad_alloc&) {
    identifyingFile = 0;
    Refuse_Out_Of_Memory(core);
    core.Storage().Blank_DXF_Common();
  }
  if (held_.active) {
    // The reader made nothing: a Cancel of its questions, or a file it refused first.
    Give_Back_Held_Work_Area();
    core.Dialogs().aka_UpdateWindow();
    core.SetCursor_ScreenDefault();
    return;
  }
  core.Dialogs().aka_UpdateWindow();
  if (!core.currentModel->firstDXF && core.currentModel->fileNumber > 1) {
    // An added file that produced nothing: the add command restores the model.
    core.SetCursor_ScreenDefault();
    core.errorCount = 0;
    core.viewAbort = 0;
    return;
  }
  if (core.errorCount == 0 && core.importFileKind >= 0 && core.importFileKind < kFileKinds)
    my_strcpy(core.Io().inFolders[core.importFileKind], sizeof core.Io().inFolders[core.importFileKind], core.inputPath);
  Post_Read_Processing();
  Model_Release_Spare_Pages();
  // The work as read: a later question before replacing it tells edits from it.
  if (core.errorCount == 0 && (core.currentModel->firstDXF || core.currentModel->demActive))
    core.Model().Note_Work_Kept();
  core.SetCursor_ScreenDefault();
}

// After-read checks: orphans get a layer, empty chunks and blocks go, a read
// without any vertex counts as failed, and a good model is handed on.
void TIoPart::Post_Read_Processing() {
  tag_OBJECT_DATA* m = core.currentModel;
  auto give_layer = [&](tag_DXF_LAYER*& slot, bool shown) {
    if (slot) return;
    my_strcpy(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, "UNKNOWN");
    slot = core.Layers().Find_Layer(kLayerByName);
    if (slot && shown) slot->display = slot->used = 1;
  };
  for (tag_DXF_BLOCK* b = m->firstBlock; b; b = b->next) {
    give_layer(b->layer, false);
    for (tag_DXF_DATA* d = b->firstDXF; d; d = d->next) give_layer(d->layer, true);
  }
  for (tag_DXF_DATA* d = m->firstDXF; d; d = d->next) give_layer(d->layer, true);

  if (!m->dxfToDxfMode) {
    for (tag_DXF_BLOCK* b = m->firstBlock; b; b = b->next)
      for (tag_DXF_DATA* d = b->firstDXF; d;) {
        tag_DXF_DATA* next = d->next;
        if (d->vertexCount <= 0) b->firstDXF = core.Storage().Free_One_DXF_Data(d, b->firstDXF);
        d = next;
      }
    int64_t vertices = 0;
    for (tag_DXF_DATA* d = m->firstDXF; d;) {
      tag_DXF_DATA* next = d->next;
      if (d->vertexCount > 0) vertices += d->vertexCount;
      else m->firstDXF = core.Storage().Free_One_DXF_Data(d, m->firstDXF);
      d = next;
    }
    if (vertices == 0) {
      // A quiet run that has not said why yet says that nothing came of the file.
      if (core.quietMode && !core.quietMessage[0]) {
        char text[520];
        my_sprintf(text, sizeof text, "%s\n%s", core.inputPath, "Nothing could be read from this file");
        core.aka_MessageBox(text, "Read File", MB_ICONINFORMATION);
      }
      ++core.errorCount;
    }
    for (tag_DXF_BLOCK* b = m->firstBlock; b;) {
      tag_DXF_BLOCK* next = b->next;
      if (!b->firstDXF) {
        if (b->prev) b->prev->next = b->next;
        if (b->next) b->next->prev = b->prev;
        if (m->firstBlock == b) m->firstBlock = b->next;
        core.Storage().Free_DXF_Block(b);
        --m->blockCount;
      }
      b = next;
    }
  }

  if (core.errorCount == 0 && m->dxfToDxfMode && m->firstDXF) {
    core.Model().Count_colorLayers();
    core.Model().Set_LTypes_Styles_Count();
    core.areaHasData = 1;
    core.Dialogs().Do_Dxf2DxfDlg();
  }
  if (core.errorCount != 0) {
    core.Layers().given.Forget();
    core.Model().picturesLeftOut.Forget();
    // No separate grid names are kept yet, so a failed read always releases
    // the work area and resets the counters; a spare read's caller cleans up.
    if (!readKeepsWorkArea) core.Free_Object_Data_Memory();
    core.errorCount = 0;
    core.viewAbort = 0;
    return;
  }
  core.AreaUi(m).areaInputType = core.set.io.inputType;
  my_strcpy(core.AreaUi(m).areaInputPath, sizeof core.AreaUi(m).areaInputPath, core.inputPath);
  // A dialog closed without Convert leaves the drawing as raw records: the
  // mesh set-up would free its blocks and its layers, which hold no
  // vertices, and leave the mode, so the drawing stays as read.
  if (m->dxfToDxfMode == kDxfKeptRecords && m->firstDXF) return;
  try {
    // Esc in the set-up of a model of very many parts drops the read, as
    // Esc while reading does.
    if (!core.Model().After_Read_Setup(true)) {
      core.Layers().given.Forget();
      core.Model().picturesLeftOut.Forget();
      core.Free_Object_Data_Memory();
      core.errorCount = 0;
      core.viewAbort = 0;
      return;
    }
    Say_Layer_Names_Changed();
    // The pictures the model names that are not there, said once with any
    // its reader left out.
    core.Textures().Note_Pictures_Not_Found();
    core.Model().picturesLeftOut.Say(core, "Read File");
  } catch (const std::bad_alloc&) {
    core.Layers().given.Forget();
    Refuse_Out_Of_Memory(core);
    core.Free_Object_Data_Memory();
    core.errorCount = 0;
    core.viewAbort = 0;
  }
}

// The names of the file that its layers do not bear as given, said once.
void TIoPart::Say_Layer_Names_Changed() {
  TGivenNames& given = core.Layers().given;
  const auto changed = given.Changed(core.currentModel->firstLayer);
  given.Forget();
  Say_Names_Changed(core, changed, " layer name was", " layer names were",
                    " changed (a layer's name holds at most 79 letters, digits, $, - or _, and no two layers bear one):",
                    "Read File");
}

bool TIoPart::File_Can_Be_Added() {
  if (!Universal_File_Indentifier()) return false;
  if (Kind_Adds_To_Model(core.importFileKind)) return true;
  char text[520];
  my_sprintf(text, sizeof text, "%s\n%s", core.inputPath, "File can NOT be added to existing object");
  core.aka_MessageBox(text, "Read File", MB_ICONINFORMATION);
  return false;
}

void TIoPart::Universal_Reader() {
  measureLocationsMode = 0;
  core.quietMessage[0] = 0;
  core.Model().picturesLeftOut.Forget();
  if (!Universal_File_Indentifier()) return;

  // A work area held for the reader's questions reads as the cleared one it becomes.
  const bool kindKnown = core.importFileKind >= 0 && core.importFileKind < kFileKinds;
  const bool gridHeld = core.currentModel->demActive && !held_.active;
  if (gridHeld && !(kindKnown && (Kind_Row(core.importFileKind).flags & kGridInput))) {
    core.importFileKind = kKindBinaryDem;
    core.set.io.inputType = kInBinaryToDem;
  }
  if (gridHeld && core.importFileKind == kKindIff) {
    core.set.io.inputType = kInIffToDem;
    toDemFlag = 1;
  } else if (gridHeld && core.importFileKind == kKindBmp) {
    core.set.io.inputType = kInBmpToDem;
    toDemFlag = 1;
  }

  if (core.currentModel->fileNumber > 1 && !held_.active && !Kind_Adds_To_Model(core.importFileKind)) {
    char text[520];
    my_sprintf(text, sizeof text, "%s\n%s", core.inputPath, "File can NOT be added to existing object");
    core.aka_MessageBox(text, "Read File", MB_ICONINFORMATION);
    return;
  }

  char drive[3], dir[256], name[256], ext[256];
  if (my_fnsplit(core.inputPath, drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext)) {
    my_sprintf(core.inputFolder, sizeof core.inputFolder, "%s%s", drive, dir);
    my_sprintf(core.inputFileName, sizeof core.inputFileName, "%s%s", name, ext);
  }
  my_strcpy(core.inputFormatLabel, sizeof core.inputFormatLabel,
            core.set.io.inputType >= 0 && core.set.io.inputType < kInputTypes && typeLabels[core.set.io.inputType] ? typeLabels[core.set.io.inputType] : "");

  core.Storage().Blank_DXF_Common();
  // One budget for the whole read, however many files and copies it makes.
  TReadBudgetScope budget;
  if (KindReader reader = Reader_For_Kind(core.importFileKind)) {
    // Settings a reader switches for its read come back when memory runs
    // out inside it.
    const int kind = core.importFileKind, vertices = core.set.tools.removeDuplicateVerticesOnMerge, faces = core.set.tools.removeDuplicateFacesOnMerge;
    // The names the reader gives are the file's, until it is done.
    core.Layers().given.Begin(core.currentModel);
    try {
      reader(core, core.inputPath);
    } catch (const std::bad_alloc&) {
      core.Layers().given.Forget();
      core.importFileKind = kind;
      core.set.tools.removeDuplicateVerticesOnMerge = vertices;
      core.set.tools.removeDuplicateFacesOnMerge = faces;
      throw;
    }
    core.Layers().given.End();
  } else {
    ++core.errorCount;
  }
  core.Storage().Blank_DXF_Common();
  core.SetStatusbarText(core.errorCount ? "File read aborted." : "File read finished.");
}

void TIoPart::Do_Master_Read() {
  bool readIt = true;
  const std::string keptPath = core.inputPath;
  const int keptType = core.set.io.inputType;
  const bool chosen = !core.unattendedRun && !givenInputPath;
  if (chosen) readIt = Choose_Input_File();
  core.openAllKnownFormats = 0;
  // In the window a file that will not be read (missing, empty, unreadable,
  // of no known kind) replaces nothing: identification says why. Edits not
  // read or saved are not dropped without a question. Either way the model,
  // and the file it came from, stay as they were. A quiet run's read always
  // replaces: a model kept there would pass for the file's.
  const bool replaces = readIt && core.currentModel->firstDXF && !core.unattendedRun;
  if (replaces && (!Universal_File_Indentifier() || (chosen && !core.Model().May_Replace_Work()))) {
    my_strcpy(core.inputPath, sizeof core.inputPath, keptPath.c_str());
    core.set.io.inputType = keptType;
    core.Set_importFlag();
    readIt = false;
  }
  if (readIt) Read_Chosen_File(keptPath.c_str(), keptType);
  core.Dialogs().aka_UpdateWindow();
}

bool TIoPart::Choose_Input_File(bool addListing) {
  bool gridListing = !addListing && core.currentModel->demActive && !core.openAsType && !core.openAllKnownFormats;
  bool fullListing = !addListing && !gridListing;

  char folder[260] = {};
  if (core.importFileKind >= 0 && core.importFileKind < kFileKinds) {
    char drive[3], dir[256], name[256], ext[256];
    if (my_fnsplit(core.Io().inFolders[core.importFileKind], drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext,
                   sizeof ext))
      my_sprintf(folder, sizeof folder, "%s%s", drive, dir);
  }

  std::string filter, allFormats;
  std::vector<int> entryTypes;
  for (const int* walk = Input_Types_In_Open_Box(); *walk >= 0; ++walk) {
    const int t = *walk;
    if (!inTypeEnabled[t]) continue;
    const TListGroup group = Input_Row(t).group;
    bool listed = ((fullListing || addListing) && group == kListModel) ||
                  ((fullListing || gridListing) && group == kListTerrain) ||
                  (fullListing && group == kListFullOnly);
    if (!listed) continue;
    const char* pattern = t == kInSdts ? "*catd.ddf" : Input_Type_Pattern(core, t);
    char piece[400];
    my_sprintf(piece, sizeof piece, "%s (%s)|%s", typeLabels[t], pattern, pattern);
    if (!filter.empty()) filter += '|';
    filter += piece;
    entryTypes.push_back(t);
    const char* lookFor = t == kInSdts ? "catd.ddf" : pattern;
    if (allFormats.find(lookFor) == std::string::npos) {
      if (!allFormats.empty()) allFormats += ';';
      allFormats += pattern;
    }
  }
  // With every type of the listing hidden, "All Formats" still offers something.
  filter += "|All Formats|" + (allFormats.empty() ? std::string("*.*") : allFormats) + "|Any File|*.*";
  const int n = int(entryTypes.size());
  int index = 0;
  if (core.openAllKnownFormats) {
    index = n + 1;
  } else {
    for (int k = 0; k < n; ++k)
      if (entryTypes[size_t(k)] == core.set.io.inputType) {
        index = k + 1;
        break;
      }
  }
  const char* proposed =
      core.importFileKind >= 0 && core.importFileKind < kFileKinds ? core.Io().inFolders[core.importFileKind] : "";
  const bool readIt = core.Dialogs().Do_OpenFileDlg(2 | 4 | 0x20, filter.c_str(), index, folder, proposed, "") != 0;
  if (readIt) {
    my_strcpy(core.inputPath, sizeof core.inputPath, core.fileDlgName.c_str());
    if (core.fileDlgFilterIndex >= 1 && core.fileDlgFilterIndex <= n) core.set.io.inputType = entryTypes[size_t(core.fileDlgFilterIndex - 1)];
    core.Set_importFlag();
  }
  return readIt;
}

void TIoPart::Read_Chosen_File(const char* keptPath, int keptType) {
  core.Dialogs().aka_UpdateWindow();
  Clear_For_Read(core.importFileKind, keptPath, keptType);
  core.inputFolder[0] = core.inputFileName[0] = core.inputFormatLabel[0] = 0;
  Do_Read_Files();
}

void TIoPart::Clear_For_Read(int kind, const char* keptPath, int keptType, bool keepCamera) {
  held_.active = false;
  if (!core.currentModel->firstDXF) return;
  if (core.unattendedRun || core.quietMode || !Kind_Reads(kind, kReadAsksFirst))
    return Clear_Work_Area_Now(keepCamera);
  held_.active = true;
  held_.keepCamera = keepCamera;
  held_.path = keptPath ? keptPath : core.inputPath;
  held_.inputType = keptPath ? keptType : core.set.io.inputType;
  held_.folder = core.inputFolder;
  held_.fileName = core.inputFileName;
  held_.formatLabel = core.inputFormatLabel;
}

void TIoPart::Begin_Building() {
  if (!held_.active) return;
  held_.active = false;
  // The picture a conversion has read is what it builds from, not the work area's.
  const tag_INPUTMAP8 picture = core.input8Picture;
  core.input8Picture = {};
  Clear_Work_Area_Now(held_.keepCamera);
  core.input8Picture = picture;
}

void TIoPart::Clear_Work_Area_Now(bool keepCamera) {
  core.Dialogs().Close_Special_Modules();
  core.View().aka_Close_Viewer(1);
  tag_OBJECT_DATA* m = core.currentModel;
  const int toDxf = m->dxfToDxfMode, pointCloud = m->dxfPointCloud;
  const tag_DXF_IMPORT_OPTIONS keep = tag_DXF_IMPORT_OPTIONS::Of(m);
  core.Model().Clear_Memory();
  m->dxfToDxfMode = toDxf;
  m->dxfPointCloud = pointCloud;
  keep.Put(m);
  if (keepCamera) m->viewSetupState = 1;
}

void TIoPart::Give_Back_Held_Work_Area() {
  held_.active = false;
  my_strcpy(core.inputPath, sizeof core.inputPath, held_.path.c_str());
  my_strcpy(core.inputFolder, sizeof core.inputFolder, held_.folder.c_str());
  my_strcpy(core.inputFileName, sizeof core.inputFileName, held_.fileName.c_str());
  my_strcpy(core.inputFormatLabel, sizeof core.inputFormatLabel, held_.formatLabel.c_str());
  core.set.io.inputType = held_.inputType;
  core.Set_importFlag();
  // What the reader said stays said; the work area is as it was.
  core.errorCount = 0;
  core.viewAbort = 0;
}
