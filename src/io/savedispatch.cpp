// The save: the master save checks and prepares the model and may write
// one file per layer; the output-name step shows the save box; the two
// dispatchers call the writer of the export kind.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/vexabase.h"
#include "io/iotypes.h"
#include "model/mystring.h"

namespace {
bool In(int value, std::initializer_list<int> set) {
  for (int v : set)
    if (v == value) return true;
  return false;
}

struct PathParts {
  char drive[3] = {}, dir[256] = {}, name[256] = {}, ext[256] = {};
  explicit PathParts(const char* path) {
    my_fnsplit(path ? path : "", drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext);
  }
};

// The largest extent of the model, from its vertices: the save must not
// depend on bounds that an earlier step may not have computed.
double Model_Size(TVexaBase& v) {
  double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  bool any = false;
  for (tag_DXF_DATA* c = v.currentModel->firstDXF; c; c = c->next)
    for (int i = 0; i < c->vertexCount; ++i) {
      tag_FVECTOR* p = v.Get_Vertex(c->vertexs, i);
      if (!p) break;
      double q[3] = {p->x, p->y, p->z};
      for (int k = 0; k < 3; ++k) {
        if (!any || q[k] < lo[k]) lo[k] = q[k];
        if (!any || q[k] > hi[k]) hi[k] = q[k];
      }
      any = true;
    }
  double size = 0;
  for (int k = 0; k < 3; ++k) size = std::fmax(size, hi[k] - lo[k]);
  return size;
}

void Lower_Case(char* s) {
  for (; s && *s; ++s)
    if (*s >= 'A' && *s <= 'Z') *s = char(*s - 'A' + 'a');
}
}  // namespace

void TVexaBase::Report_Write_Problem(const char* text, const char* title) {
  if (quietMode) {
    std::fprintf(stderr, "%s: %s\n", title ? title : "", text ? text : "");
    return;
  }
  aka_MessageBox(text, title, 48);
}

// ---- output name --------------------------------------------------------------------------------

int TVexaBase::Get_outFileName() {
  if (outNameChosen) return 1;
  const int kind = exportFileKind;
  const bool kindOk = kind >= 0 && kind < kFileKinds;
  PathParts in(inputPath);
  const char* name = writeOneLayerPerFile ? "WriteOneLayerPerFile" : in.name;
  char folder[520] = {};
  if (kindOk && outFolders[kind][0]) {
    PathParts last(outFolders[kind]);
    my_sprintf(folder, sizeof folder, "%s%s", last.drive, last.dir);
  } else {
    my_sprintf(folder, sizeof folder, "%s%s", in.drive, in.dir);
  }

  auto patternExt = [&](int k, char* ext, size_t size) {
    ext[0] = 0;
    if (k < 0 || k >= kFileKinds) return;
    PathParts p(savePatterns[k]);
    my_strcpy(ext, size, p.ext);
  };
  char ext[256] = {};
  if (demSaveMode == 2 || demSaveMode == 1 || demSaveMode == 5) {
    int k = demSaveMode == 2 ? 11 : demSaveMode == 1 ? 21 : 17;
    patternExt(k, ext, sizeof ext);
    if (std::strchr(ext, '*') || !ext[0])
      my_strcpy(ext, sizeof ext, demSaveMode == 2 ? ".bin" : demSaveMode == 1 ? ".txt" : ".xyz");
  } else if (outputType == 34) {
    my_strcpy(ext, sizeof ext, ".xgl");
  } else if (outputType == 36) {
    my_strcpy(ext, sizeof ext, ".zgl");
  } else {
    patternExt(kind, ext, sizeof ext);
    if (std::strchr(ext, '*')) ext[0] = 0;
  }
  if (kind == 19 && lightscapeOutputAsBlock) my_strcpy(ext, sizeof ext, ".blk");

  my_sprintf(outputPath, sizeof outputPath, "%s%s%s", folder, name, ext);
  char proposed[520];
  const char* proposedExt = outputType == 11 ? ".coa" : outputType == 9 ? ".asc" : outputType == 36 ? ".zgl" : ext;
  my_sprintf(proposed, sizeof proposed, "%s%s", name, proposedExt);

  const char* label = outputType >= 0 && outputType < kOutputTypes && typeLabels[58 + outputType]
                          ? typeLabels[58 + outputType]
                          : "";
  const char* pattern = outputType == 11   ? "*.coa"
                        : outputType == 9  ? "*.asc"
                        : outputType == 36 ? "*.zgl"
                        : kindOk           ? savePatterns[kind]
                                           : "*.*";
  char filter[2000] = {};
  int filterIndex = 1;
  if (demSaveMode == 2)
    my_sprintf(filter, sizeof filter, "Binary DEM|%s|All Types (*.*)|*.*", savePatterns[11]);
  else if (demSaveMode == 1)
    my_sprintf(filter, sizeof filter, "ASCII DEM|%s|All Types (*.*)|*.*", "*.txt");
  else if (demSaveMode == 5)
    my_sprintf(filter, sizeof filter, "DEM To XYZ|%s|All Types (*.*)|*.*", savePatterns[17]);
  else
    my_sprintf(filter, sizeof filter, "%s (%s)|%s|All Types (*.*)|*.*", label, pattern, pattern);
  if (saveTypeChoice) {
    std::string all;
    for (int i = 0; i < outLabelCount && i < 50; ++i) {
      const char* item = outTypeFilters[i];
      if (i == 0 && item[0] == '|') ++item;
      all += item;
      if (outComboTypes[i] == outputType && filterIndex == 1) filterIndex = i + 1;
    }
    all += "|All Types (*.*)|*.*";
    my_strcpy(filter, sizeof filter, all.c_str());
  }
  PathParts prop(proposed);
  my_strcpy(outFileExtension, sizeof outFileExtension, prop.ext);

  // Win32 OFN_OVERWRITEPROMPT; a per-layer save writes several names at once.
  uint32_t options = writeOneLayerPerFile ? 0u : 2u;
  int ok = Do_MySaveFileDlg(options, filter, filterIndex, folder, proposed, "");
  aka_UpdateWindow();
  if (!ok) return 0;
  my_strcpy(outputPath, sizeof outputPath, fileDlgName.c_str());
  PathParts chosen(outputPath);
  if (!chosen.ext[0] || std::strcmp(chosen.ext, ".") == 0) {
    size_t n = std::strlen(outputPath);
    if (n && outputPath[n - 1] == '.') outputPath[n - 1] = 0;
    my_strcat(outputPath, sizeof outputPath, outFileExtension);
  }
  if (saveTypeChoice && fileDlgFilterIndex >= 1 && fileDlgFilterIndex <= outLabelCount &&
      fileDlgFilterIndex <= 49) {
    outputType = outComboTypes[fileDlgFilterIndex - 1];
    Set_exportFlag();
    Set_maxIndexFlag();
  }
  if (exportFileKind >= 0 && exportFileKind < kFileKinds)
    my_strcpy(outFolders[exportFileKind], sizeof outFolders[exportFileKind], outputPath);
  return 1;
}

// ---- dispatch -----------------------------------------------------------------------------------

namespace {
// Runs one writer, noting whether it opened the output for writing: only
// then may a failed save delete the file.
void Run_Writer(TVexaBase& v, int kind) {
  KindWriter writer = Writer_For_Kind(kind);
  v.Set_vertOutFormatStr();
  v.Set_normOutFormatStr();
  v.Set_attrOutFormatStr();
  v.outputOpenedBySave = 0;
  v.watchOutputOpen = 1;
  if (writer) {
    writer(v, v.outputPath, v.currentModel->firstDXF);
  } else {
    v.Report_Write_Problem("This output type can not be written.", "Write File");
    ++v.errorCount;
  }
  v.watchOutputOpen = 0;
}

void After_Failed_Save(TVexaBase& v) {
  if (v.errorCount == 0) return;
  // Never a file the user already had and this save did not touch.
  if (v.outputOpenedBySave && v.outputPath[0]) std::remove(v.outputPath);
  v.outputOpenedBySave = 0;
  if (!v.quietMode) v.SetStatusbarText("File Write Was Aborted");
}
}  // namespace

void TVexaBase::Do_Save_Other_Files() {
  errorCount = 0;
  viewAbort = 0;
  outputOpenedBySave = 0;
  tag_OBJECT_DATA* m = currentModel;
  const int keptKind = exportFileKind, keptType = outputType;
  const bool direct = m->dxfToDxfMode != 0;
  if (!direct) {
    if (In(exportFileKind, {38, 9, 10}) && !m->demActive) {
      Report_Write_Problem("This object can not be written to a landscape file", "Write File");
      ++errorCount;  // nothing written is no success
      return;
    }
    if (exportFileKind == 14 && !m->viewOpen) {
      ++errorCount;
      return;
    }
  } else {
    exportFileKind = 0;
    outputType = 0;
  }
  if (unattendedRun || Get_outFileName()) {
    SetCursor_ScreenBusy();
    if (uvOut && copyTexturesOnSave && !clipMapSaving && !(embedTextures && exportFileKind == 15))
      Copy_Textures_On_Save();
    if (!direct) Set_Output_Counters(m->firstDXF);
    if (errorCount == 0) {
      Run_Writer(*this, exportFileKind);
      if (errorCount == 0 && writeScaleFactorFile && !direct && exportFileKind != 14 && !clipMapSaving)
        Write_OutScaleFactor();
    }
  }
  Get_Layer_Totals(m->firstDXF);
  SetCursor_ScreenDefault();
  if (direct) {
    exportFileKind = keptKind;
    outputType = keptType;
  }
  After_Failed_Save(*this);
}

void TVexaBase::Do_Save_TDDD_File() {
  errorCount = 0;
  viewAbort = 0;
  outputOpenedBySave = 0;
  Set_All_OutName_Layer(79, 0, 2, 1, 0);
  if (unattendedRun || Get_outFileName()) {
    SetCursor_ScreenBusy();
    if (errorCount == 0) Check_Split_DXF_Data();
    if (errorCount == 0) {
      Set_Output_Counters(currentModel->firstDXF);
      Run_Writer(*this, 1);
      if (errorCount == 0 && writeScaleFactorFile) Write_OutScaleFactor();
    }
    SetCursor_ScreenDefault();
  }
  After_Failed_Save(*this);
  Get_Layer_Totals(currentModel->firstDXF);
  SetCursor_ScreenDefault();
}

// ---- master save ------------------------------------------------------------------------------

void TVexaBase::Do_Master_Save() {
  tag_OBJECT_DATA* m = currentModel;
  if (Model_Size(*this) == 0) {
    if (!quietMode) aka_MessageBox("Operation aborted.\nObject has zero width, height and depth.", "Saving File", 48);
    errorCount = 1;  // nothing saved
    return;
  }
  const int kind = exportFileKind;
  const int keptAvatar = avatarOut, keptQuad = quadFace;
  const bool split = writeOneLayerPerFile && m->layerCount > 1 && !In(kind, {38, 9, 23, 10});
  if (split) {
    avatarOut = 0;
    if (!In(kind, {41, 27, 0, 47, 19, 2, 25, 20, 28, 3, 7})) quadFace = 0;
    Check_Split_DXF_Data();
  }

  const bool ownTransforms = (avatarOut && In(outputType, {8, 41, 31, 32, 46, 30, 37, 24, 33, 10, 28, 20, 35, 34, 36})) ||
                             (outputType == 45 && hierarchyOutput && lxoWithJoints);
  bool go = true;
  if (!ownTransforms && avatarMsg && m->layerTreeDlg && m->firstLayer && m->firstLayer->origLD.avTag == 1 &&
      !quietMode) {
    my_strcpy(msgText, sizeof msgText, "The avatar is NOT being saved to the file as an avatar.\n\nContinue save?");
    my_strcpy(msgTitle, sizeof msgTitle, "Save File");
    msgStyle = 4;
    msgNoDisplayAgain = 0;
    go = Do_MsgBoxDlg(1) == 1;
    if (msgNoDisplayAgain) avatarMsg = 0;
  }

  if (go && split) {
    const int keptWorlds = forWorldsPlayer, keptUnattended = unattendedRun;
    double keptCentre[3];
    std::memcpy(keptCentre, m->drawingCentre, sizeof keptCentre);
    forWorldsPlayer = 0;
    PathParts in(inputPath);
    if (Get_outFileName()) {
      if (uvOut && copyTexturesOnSave && !(embedTextures && kind == 15)) Copy_Textures_On_Save();
      unattendedRun = 1;
      std::vector<tag_DXF_LAYER*> layers;
      std::vector<uint8_t> shown;
      for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
        layers.push_back(l);
        shown.push_back(l->display);
        l->display = 0;
      }
      const std::string chosen = outputPath;
      int failures = 0;
      for (size_t i = 0; i < layers.size(); ++i) {
        if (!shown[i]) continue;
        tag_DXF_LAYER* l = layers[i];
        l->display = 1;
        // Only the file name is lower-cased: folders keep their case.
        PathParts out(chosen.c_str());
        char fileName[600];
        my_sprintf(fileName, sizeof fileName, "%s-%s%s", in.name, l->name, out.ext);
        Lower_Case(fileName);
        my_sprintf(outputPath, sizeof outputPath, "%s%s%s", out.drive, out.dir, fileName);
        if (lessPivotPoint) std::memcpy(m->drawingCentre, l->centerMark, sizeof keptCentre);
        if (kind == 1)
          Do_Save_TDDD_File();
        else
          Do_Save_Other_Files();
        l->display = 0;
        // A failed layer file ends the run: later files must not hide it.
        if (errorCount) {
          failures = errorCount;
          break;
        }
      }
      for (size_t i = 0; i < layers.size(); ++i) layers[i]->display = shown[i];
      unattendedRun = keptUnattended;
      errorCount = failures;
    }
    // The next save must not inherit the last layer's pivot.
    std::memcpy(m->drawingCentre, keptCentre, sizeof keptCentre);
    forWorldsPlayer = keptWorlds;
  } else if (go) {
    if (kind == 1)
      Do_Save_TDDD_File();
    else
      Do_Save_Other_Files();
  }
  avatarOut = keptAvatar;
  quadFace = keptQuad;
}
