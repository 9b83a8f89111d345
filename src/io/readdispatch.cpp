// The read dispatch and the master read: from the user's wish to open a
// file, through identification, to the reader of the file's kind.
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "app/vexabase.h"
#include "io/format_table.h"
#include "io/formattables.h"
#include "io/iotypes.h"
#include "io/read_keep.h"
#include "io/read_budget.h"
#include "io/special_modes.h"
#include "model/mystring.h"
#include "model/spare_pages.h"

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

void TVexaBase::Do_Read_Files() {
  SetCursor_ScreenBusy();
  try {
    Universal_Reader();
  } catch (const std::bad_alloc&) {
    identifyingFile = 0;
    Refuse_Out_Of_Memory(*this);
    Blank_DXF_Common();
  }
  Model_Release_Spare_Pages();
  aka_UpdateWindow();
  if (!currentModel->firstDXF && currentModel->fileNumber > 1) {
    // An added file that produced nothing: the add command restores the model.
    SetCursor_ScreenDefault();
    errorCount = 0;
    viewAbort = 0;
    return;
  }
  if (errorCount == 0 && importFileKind >= 0 && importFileKind < kFileKinds)
    my_strcpy(inFolders[importFileKind], sizeof inFolders[importFileKind], inputPath);
  Post_Read_Processing();
  Model_Release_Spare_Pages();
  SetCursor_ScreenDefault();
}

// After-read checks: orphans get a layer, empty chunks and blocks go, a read
// without any vertex counts as failed, and a good model is handed on.
void TVexaBase::Post_Read_Processing() {
  tag_OBJECT_DATA* m = currentModel;
  auto give_layer = [&](tag_DXF_LAYER*& slot, bool shown) {
    if (slot) return;
    my_strcpy(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, "UNKNOWN");
    slot = Find_Layer(1);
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
        if (d->vertexCount <= 0) b->firstDXF = Free_One_DXF_Data(d, b->firstDXF);
        d = next;
      }
    int64_t vertices = 0;
    for (tag_DXF_DATA* d = m->firstDXF; d;) {
      tag_DXF_DATA* next = d->next;
      if (d->vertexCount > 0) vertices += d->vertexCount;
      else m->firstDXF = Free_One_DXF_Data(d, m->firstDXF);
      d = next;
    }
    if (vertices == 0) {
      // A quiet run that has not said why yet says that nothing came of the file.
      if (quietMode && !quietMessage[0]) {
        char text[520];
        my_sprintf(text, sizeof text, "%s\n%s", inputPath, "Nothing could be read from this file");
        aka_MessageBox(text, "Read File", 64);
      }
      ++errorCount;
    }
    for (tag_DXF_BLOCK* b = m->firstBlock; b;) {
      tag_DXF_BLOCK* next = b->next;
      if (!b->firstDXF) {
        if (b->prev) b->prev->next = b->next;
        if (b->next) b->next->prev = b->prev;
        if (m->firstBlock == b) m->firstBlock = b->next;
        Free_DXF_Block(b);
        --m->blockCount;
      }
      b = next;
    }
  }

  if (errorCount == 0 && m->dxfToDxfMode && m->firstDXF) {
    Count_colorLayers();
    Set_LTypes_Styles_Count();
    areaHasData = 1;
    Do_Dxf2DxfDlg();
  }
  if (errorCount != 0) {
    // No separate grid names are kept yet, so a failed read always releases
    // the work area and resets the counters; a spare read's caller cleans up.
    if (!readKeepsWorkArea) Free_Object_Data_Memory();
    errorCount = 0;
    viewAbort = 0;
    return;
  }
  AreaUi(m).areaInputType = inputType;
  my_strcpy(AreaUi(m).areaInputPath, sizeof AreaUi(m).areaInputPath, inputPath);
  // A dialog closed without Convert leaves the drawing as raw records: the
  // mesh set-up would free its blocks and its layers, which hold no
  // vertices, and leave the mode, so the drawing stays as read.
  if (m->dxfToDxfMode == kDxfKeptRecords && m->firstDXF) return;
  try {
    After_Read_Setup();
  } catch (const std::bad_alloc&) {
    Refuse_Out_Of_Memory(*this);
    Free_Object_Data_Memory();
    errorCount = 0;
    viewAbort = 0;
  }
}

void TVexaBase::Universal_Reader() {
  measureLocationsMode = 0;
  quietMessage[0] = 0;
  if (!Universal_File_Indentifier()) return;

  const bool kindKnown = importFileKind >= 0 && importFileKind < kFileKinds;
  if (currentModel->demActive && !(kindKnown && (Kind_Row(importFileKind).flags & kGridInput))) {
    importFileKind = kKindBinaryDem;
    inputType = kInBinaryToDem;
  }
  if (currentModel->demActive && importFileKind == kKindIff) {
    inputType = kInIffToDem;
    toDemFlag = 1;
  } else if (currentModel->demActive && importFileKind == kKindBmp) {
    inputType = kInBmpToDem;
    toDemFlag = 1;
  }

  if (currentModel->fileNumber > 1 && !Kind_Adds_To_Model(importFileKind)) {
    char text[520];
    my_sprintf(text, sizeof text, "%s\n%s", inputPath, "File can NOT be added to existing object");
    aka_MessageBox(text, "Read File", 64);
    return;
  }

  char drive[3], dir[256], name[256], ext[256];
  if (my_fnsplit(inputPath, drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext)) {
    my_sprintf(inputFolder, sizeof inputFolder, "%s%s", drive, dir);
    my_sprintf(inputFileName, sizeof inputFileName, "%s%s", name, ext);
  }
  my_strcpy(inputFormatLabel, sizeof inputFormatLabel,
            inputType >= 0 && inputType < kInputTypes && typeLabels[inputType] ? typeLabels[inputType] : "");

  Blank_DXF_Common();
  // One budget for the whole read, however many files and copies it makes.
  TReadBudgetScope budget;
  if (KindReader reader = Reader_For_Kind(importFileKind)) {
    // Settings a reader switches for its read come back when memory runs
    // out inside it.
    const int kind = importFileKind, vertices = removeDuplicateVerticesOnMerge, faces = removeDuplicateFacesOnMerge;
    try {
      reader(*this, inputPath);
    } catch (const std::bad_alloc&) {
      importFileKind = kind;
      removeDuplicateVerticesOnMerge = vertices;
      removeDuplicateFacesOnMerge = faces;
      throw;
    }
  } else {
    ++errorCount;
  }
  Blank_DXF_Common();
  SetStatusbarText(errorCount ? "File read aborted." : "File read finished.");
}

void TVexaBase::Do_Master_Read() {
  bool readIt = true;
  if (!unattendedRun && !givenInputPath) {
    bool addListing = (inputType & 0x8000) != 0;
    inputType &= ~0x8000;
    bool gridListing = !addListing && currentModel->demActive && !openAsType && !openAllKnownFormats;
    bool fullListing = !addListing && !gridListing;

    char folder[260] = {};
    if (importFileKind >= 0 && importFileKind < kFileKinds) {
      char drive[3], dir[256], name[256], ext[256];
      if (my_fnsplit(inFolders[importFileKind], drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext,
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
      const char* pattern = t == kInSdts ? "*catd.ddf" : Input_Type_Pattern(*this, t);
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
    if (openAllKnownFormats) {
      index = n + 1;
    } else {
      for (int k = 0; k < n; ++k)
        if (entryTypes[size_t(k)] == inputType) {
          index = k + 1;
          break;
        }
    }
    const char* proposed =
        importFileKind >= 0 && importFileKind < kFileKinds ? inFolders[importFileKind] : "";
    readIt = Do_OpenFileDlg(2 | 4 | 0x20, filter.c_str(), index, folder, proposed, "") != 0;
    if (readIt) {
      my_strcpy(inputPath, sizeof inputPath, fileDlgName.c_str());
      if (fileDlgFilterIndex >= 1 && fileDlgFilterIndex <= n) inputType = entryTypes[size_t(fileDlgFilterIndex - 1)];
      Set_importFlag();
    }
  }
  openAllKnownFormats = 0;
  if (readIt) {
    aka_UpdateWindow();
    inputFolder[0] = inputFileName[0] = inputFormatLabel[0] = 0;
    if (currentModel->firstDXF) {
      Close_Special_Modules();
      aka_Close_Viewer(1);
      tag_OBJECT_DATA* m = currentModel;
      const int toDxf = m->dxfToDxfMode, pointCloud = m->dxfPointCloud;
      const tag_DXF_IMPORT_OPTIONS keep = tag_DXF_IMPORT_OPTIONS::Of(m);
      Clear_Memory();
      m->dxfToDxfMode = toDxf;
      m->dxfPointCloud = pointCloud;
      keep.Put(m);
    }
    Do_Read_Files();
  }
  aka_UpdateWindow();
}
