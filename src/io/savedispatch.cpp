// The save: the master save checks and prepares the model and may write
// one file per layer; the output-name step shows the save box; the two
// dispatchers call the writer of the export kind.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <algorithm>
#include <array>
#include <new>
#include <optional>
#include <set>
#include <vector>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "formats/dxf/dxf_settings.h"
#include "formats/kit/output_settings.h"
#include "formats/lightwave/lightwave_settings.h"
#include "formats/mesh/mesh_settings.h"
#include "formats/render/renderer_settings.h"
#include "formats/scene/scene_part.h"
#include "geometry/geometry_part.h"
#include "io/format_table.h"
#include "io/formattables.h"
#include "io/io_part.h"
#include "io/io_settings.h"
#include "io/iotypes.h"
#include "io/output_name.h"
#include "io/left_out.h"
#include "io/output_factors.h"
#include "io/special_modes.h"
#include "io/staged_files.h"
#include "io/write_plan.h"
#include "layers/layers_part.h"
#include "meshops/meshops_part.h"
#include "model/layer_cut.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/setting_scope.h"
#include "model/small_records.h"
#include "model/storage_part.h"

namespace {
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
      tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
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

// The extensions of entry i of the save box's type list, from its "*.ext"
// patterns (the text after the entry's last '|'), first one first.
std::vector<std::string> Listed_Extensions(const TVexaBase& v, int i) {
  std::vector<std::string> out;
  if (i < 0 || i >= v.Io().outLabelCount || i >= 50) return out;
  const char* bar = std::strrchr(v.Io().outTypeFilters[i], '|');
  char patterns[80] = {};
  if (!bar || !my_strcpy(patterns, sizeof patterns, bar + 1)) return out;
  char* context = nullptr;
  for (char* item = my_strtok(patterns, ";,", &context); item; item = my_strtok(nullptr, ";,", &context)) {
    while (*item == ' ') ++item;
    if (item[0] == '*' && item[1] == '.' && item[2] && !std::strpbrk(item + 1, "*? ")) out.push_back(item + 1);
  }
  return out;
}

int Listed_Index_Of_Type(const TVexaBase& v, int type) {
  for (int i = 0; i < v.Io().outLabelCount && i < 50; ++i)
    if (v.Io().outComboTypes[i] == type) return i;
  return -1;
}

// The listed output type a typed extension names; -1 when it names none.
// When it names several (".lwo": both LightWave types; ".asc": 3D Studio
// ASCII and the ArcInfo grid), a filter the user changed to one of them
// decides; otherwise the types made for the model in hand come first (a
// grid's own types for a grid, never them for a mesh), then the filter's
// type, then the form the model was read from, then the first listed that
// no later type replaces (LightWave 2 before LightWave 1).
int Listed_Type_Of_Extension(const TVexaBase& v, const char* ext, int filterType, int earlierType) {
  if (!ext || !ext[0] || std::strcmp(ext, ".") == 0) return -1;
  std::vector<int> named;
  for (int i = 0; i < v.Io().outLabelCount && i < 50; ++i)
    for (const std::string& e : Listed_Extensions(v, i))
      if (my_stricmp(e.c_str(), ext) == 0) {
        named.push_back(v.Io().outComboTypes[i]);
        break;
      }
  if (named.empty()) return -1;
  auto among = [&named](int type) { return std::find(named.begin(), named.end(), type) != named.end(); };
  if (filterType != earlierType && among(filterType)) return filterType;
  const bool grid = v.currentModel && v.currentModel->demActive != 0;
  auto known = [](int type) { return type >= 0 && type < kOutputTypes; };
  auto gridType = [&](int type) { return known(type) && Output_Row(type).shown == kShownGridOnly; };
  std::vector<int> fitting;
  for (int t : named)
    if (gridType(t) == grid) fitting.push_back(t);
  if (!fitting.empty()) named.swap(fitting);
  if (among(filterType)) return filterType;
  if (v.currentModel && among(v.currentModel->readAsType)) return v.currentModel->readAsType;
  for (int t : named)
    if (known(t) && !(Output_Row(t).flags & kOlderForm)) return t;
  return named.front();
}

// A Lightscape model written one file per block.
bool Block_Save(const TVexaBase& v) {
  bool anyBlock = false;
  for (tag_DXF_LAYER* l = v.currentModel->firstLayer; l; l = l->next) anyBlock = anyBlock || l->blockName[0];
  return v.importFileKind == kKindLightscape && v.set.out.writeOneBlockPerFile && !v.set.out.writeOneLayerPerFile && anyBlock;
}

// Whether a save as `kind` writes one file per layer or per block.
bool Splits_Into_Files(const TVexaBase& v, int kind) {
  return ((v.set.out.writeOneLayerPerFile && v.currentModel->layerCount > 1) || Block_Save(v)) && !Kind_Writes(kind, kWriteWhole);
}
}  // namespace

// A box, or in a quiet or unattended run a line on stderr that never waits.
// The text names the file written unless it does so already.
void TIoPart::Report_Write_Problem(const char* text, const char* title) {
  if (!text) text = "";
  const size_t n = std::strlen(core.outputPath);
  if (n == 0 || (std::strncmp(text, core.outputPath, n) == 0 && text[n] == '\n')) {
    core.aka_MessageBox(text, title ? title : "", MB_ICONWARNING);
    return;
  }
  const std::string named = std::string(core.outputPath) + "\n" + text;
  core.aka_MessageBox(named.c_str(), title ? title : "", MB_ICONWARNING);
}

// ---- output name --------------------------------------------------------------------------------

int TIoPart::Get_outFileName() {
  if (outNameChosen) return 1;
  const int kind = core.exportFileKind;
  const bool kindOk = kind >= 0 && kind < kFileKinds;
  PathParts in(core.inputPath);
  // A per-layer save names its files from this name too.
  const char* name = in.name;
  char folder[520] = {};
  if (kindOk && core.Io().outFolders[kind][0]) {
    PathParts last(core.Io().outFolders[kind]);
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
  if (demSaveMode == kGridSaveBinary || demSaveMode == kGridSaveAscii || demSaveMode == kGridSaveXyz) {
    int k = demSaveMode == kGridSaveBinary ? kKindBinaryDem : demSaveMode == kGridSaveAscii ? kKindAsciiDem : kKindXyz;
    patternExt(k, ext, sizeof ext);
    if (std::strchr(ext, '*') || !ext[0])
      my_strcpy(ext, sizeof ext,
                demSaveMode == kGridSaveBinary  ? ".bin"
                : demSaveMode == kGridSaveAscii ? ".txt"
                                                : ".xyz");
  } else {
    // The name every quiet entry gives a save of this type too.
    my_strcpy(ext, sizeof ext, Output_Extension(core).c_str());
  }
  if (kind == kKindLightscape && core.set.renderer.lightscapeOutputAsBlock) {
    // The type list shows the block form; a pattern with a wildcard, so the
    // box lists the block files.
    for (int i = 0; i < outLabelCount && i < kOutputTypes; ++i)
      if (outComboTypes[i] == core.set.out.outputType && core.set.out.outputType >= 0 && core.set.out.outputType < kOutputTypes)
        my_sprintf(core.Io().outTypeFilters[i], sizeof core.Io().outTypeFilters[i], "|%s (%s)|%s",
                   Output_Type_Label(core, core.set.out.outputType), "*.blk", "*.blk");
  }

  my_sprintf(core.outputPath, sizeof core.outputPath, "%s%s%s", folder, name, ext);
  char proposed[520];
  my_sprintf(proposed, sizeof proposed, "%s%s", name, ext);
  // A type with a pattern of its own (ASCII 3D Studio, ZGL) filters by it.
  const char* fixedPattern =
      core.set.out.outputType >= 0 && core.set.out.outputType < kOutputTypes ? Output_Row(core.set.out.outputType).fixedPattern : nullptr;

  const char* label = Output_Type_Label(core, core.set.out.outputType);
  const char* pattern = fixedPattern ? fixedPattern : kindOk ? savePatterns[kind] : "*.*";
  char filter[2000] = {};
  int filterIndex = 1;
  if (demSaveMode == kGridSaveBinary)
    my_sprintf(filter, sizeof filter, "Binary DEM|%s|All Types (*.*)|*.*", savePatterns[kKindBinaryDem]);
  else if (demSaveMode == kGridSaveAscii)
    my_sprintf(filter, sizeof filter, "ASCII DEM|%s|All Types (*.*)|*.*", "*.txt");
  else if (demSaveMode == kGridSaveXyz)
    my_sprintf(filter, sizeof filter, "DEM To XYZ|%s|All Types (*.*)|*.*", savePatterns[kKindXyz]);
  else
    my_sprintf(filter, sizeof filter, "%s (%s)|%s|All Types (*.*)|*.*", label, pattern, pattern);
  if (core.Dialogs().saveTypeChoice) {
    std::string all;
    for (int i = 0; i < outLabelCount && i < 50; ++i) {
      const char* item = core.Io().outTypeFilters[i];
      if (i == 0 && item[0] == '|') ++item;
      all += item;
      if (outComboTypes[i] == core.set.out.outputType && filterIndex == 1) filterIndex = i + 1;
    }
    all += "|All Types (*.*)|*.*";
    my_strcpy(filter, sizeof filter, all.c_str());
  }
  PathParts prop(proposed);
  my_strcpy(core.outFileExtension, sizeof core.outFileExtension, prop.ext);

  // The box asks before replacing a file; a per-layer save asks once about
  // the files it will write, which it names from this one.
  const uint32_t options =
      core.set.out.writeOneLayerPerFile ? TDialogsPart::kSaveNoReplaceQuestion : TDialogsPart::kSaveAskReplace;
  for (;;) {
    const int ok = core.Dialogs().Do_MySaveFileDlg(options, filter, filterIndex, folder, proposed, "");
    core.Dialogs().aka_UpdateWindow();
    if (!ok) return 0;
    const int settled = Settle_Output_Name();
    if (settled == 0) return 0;
    if (settled < 0) {
      // Back to the box with the name as typed.
      PathParts again(core.fileDlgName.c_str());
      my_sprintf(proposed, sizeof proposed, "%s%s", again.name, again.ext);
      my_sprintf(folder, sizeof folder, "%s%s", again.drive, again.dir);
      if (core.fileDlgFilterIndex >= 1) filterIndex = core.fileDlgFilterIndex;
      continue;
    }
    // The box asked about the name it gave; a name that got its type's
    // extension here, or that a per-layer option leaves whole, is asked
    // about now, and No goes back to the box.
    const bool boxAsked =
        !(options & TDialogsPart::kSaveNoReplaceQuestion) && std::strcmp(core.fileDlgName.c_str(), core.outputPath) == 0;
    if (boxAsked || Splits_Into_Files(core, core.exportFileKind) || core.Dialogs().Replace_Confirmed(core.outputPath))
      break;
    PathParts again(core.outputPath);
    my_sprintf(proposed, sizeof proposed, "%s%s", again.name, again.ext);
    my_sprintf(folder, sizeof folder, "%s%s", again.drive, again.dir);
    if (core.fileDlgFilterIndex >= 1) filterIndex = core.fileDlgFilterIndex;
  }
  if (core.exportFileKind >= 0 && core.exportFileKind < kFileKinds)
    my_strcpy(core.Io().outFolders[core.exportFileKind], sizeof core.Io().outFolders[core.exportFileKind], core.outputPath);
  return 1;
}

// The box's name and type made final: a typed extension that names a listed
// type chooses it, a name without one gets its type's extension. 0 when the
// path grows too long; -1 when the name's extension belongs to no type and
// the box is to be shown again.
int TIoPart::Settle_Output_Name() {
  my_strcpy(core.outputPath, sizeof core.outputPath, core.fileDlgName.c_str());
  PathParts chosen(core.outputPath);
  // The grid outputs write their own type whatever the name says.
  const bool fixedType = demSaveMode == kGridSaveAscii || demSaveMode == kGridSaveBinary || demSaveMode == kGridSaveXyz;
  int filterType = core.set.out.outputType;
  if (core.Dialogs().saveTypeChoice && core.fileDlgFilterIndex >= 1 && core.fileDlgFilterIndex <= outLabelCount &&
      core.fileDlgFilterIndex <= kOutputTypes)
    filterType = outComboTypes[core.fileDlgFilterIndex - 1];
  const int typed = fixedType ? -1 : Listed_Type_Of_Extension(core, chosen.ext, filterType, core.set.out.outputType);
  const int type = typed >= 0 ? typed : filterType;
  const bool bare = !chosen.ext[0] || std::strcmp(chosen.ext, ".") == 0;
  std::string ext = core.outFileExtension;
  std::vector<std::string> own = Listed_Extensions(core, Listed_Index_Of_Type(core, type));
  if (!fixedType && type != core.set.out.outputType && !own.empty()) ext = own.front();
  if (own.empty()) own.push_back(ext);
  auto owns = [&own](const char* e) {
    return std::any_of(own.begin(), own.end(), [e](const std::string& o) { return my_stricmp(o.c_str(), e) == 0; });
  };
  // An extension that no output type has would otherwise be kept with the
  // type's own put after it ("s1.ply.lwo"): the user is told instead.
  if (typed < 0 && !bare && !fixedType && !ext.empty() && !owns(chosen.ext)) {
    char text[700];
    my_sprintf(text, sizeof text,
               "%s\nNo output type writes files ending in \"%s\".\n\nType a name ending in the extension of the "
               "type to save (\"%s\" for %s), or choose its type in the list.",
               core.outputPath, chosen.ext, ext.c_str(), Output_Type_Label(core, type));
    core.aka_MessageBox(text, "Save As", MB_ICONWARNING);
    return -1;
  }
  if (typed < 0 && bare) {
    size_t n = std::strlen(core.outputPath);
    if (n && core.outputPath[n - 1] == '.') core.outputPath[n - 1] = 0;
    if (!my_strcat(core.outputPath, sizeof core.outputPath, ext.c_str())) {
      Report_Write_Problem("The file's path is too long.", "Save");
      return 0;
    }
  }
  if (type != core.set.out.outputType) {
    core.set.out.outputType = type;
    core.Set_exportFlag();
    core.Set_maxIndexFlag();
  }
  return 1;
}

// ---- dispatch -----------------------------------------------------------------------------------

namespace {
// A shown chunk of a DXF-to-DXF drawing that keeps its record: it is written
// back as it was read.
bool Is_Kept_Record(const tag_OBJECT_DATA* m, const tag_DXF_DATA* c) {
  return c->dxfSpecials && m->dxfToDxfMode == kDxfKeptRecords && c->layer && c->layer->display;
}

bool Holds_Kept_Records(const tag_OBJECT_DATA* m) {
  for (const tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
    if (Is_Kept_Record(m, c)) return true;
  return false;
}

// A grid written as faces only needs two rows and two columns in its
// region: one row (a BIL of 1 x 30000) has no face, and its file held none.
bool Grid_Without_Faces(TVexaBase& v, int kind) {
  const tag_OBJECT_DATA* m = v.currentModel;
  const tag_SANM_DATA* g = m->demActive ? m->currentGrid : nullptr;
  if (!g || !g->heights || !Kind_Writes(kind, kWriteGridFaces) || Kind_Writes(kind, kWriteGridEdges | kWriteGridOnly))
    return false;
  const int64_t across = int64_t(std::min(g->columns - 1, g->regionEast)) - std::max(0, g->regionWest) + 1;
  const int64_t down = int64_t(std::min(g->rows - 1, g->regionNorth)) - std::max(0, g->regionSouth) + 1;
  return across < 2 || down < 2;
}

void Say_Grid_Without_Faces(TVexaBase& v) {
  const tag_SANM_DATA* g = v.currentModel->currentGrid;
  char text[900];
  my_sprintf(text, sizeof text,
             "%s\nThe grid of %d x %d cells has a single row or column: a mesh of it has no face, and \"%s\" "
             "writes a grid as faces.\nNothing was written.",
             v.outputPath, g->columns, g->rows, Output_Type_Label(v, v.set.out.outputType));
  v.Io().Report_Write_Problem(text, "Write File");
}

// Whether the shown layers hold anything the writer of `kind` would write.
bool Has_Writable_Content(TVexaBase& v, int kind) {
  tag_OBJECT_DATA* m = v.currentModel;
  // A grid, and the modes that write DXF of what they hold, have their own.
  if (m->demActive || (m->dxfToDxfMode != 0 && m->dxfToDxfMode != kDxfKeptRecords)) return true;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
    if (!c->layer || !c->layer->display) continue;
    if (Is_Kept_Record(m, c)) return true;
    switch (Sort_Of(c)) {
      case TChunkSort::kMesh: return true;
      case TChunkSort::kLines:
        if (v.set.out.saveLines && Writes_Lines(kind)) return true;
        break;
      case TChunkSort::kPoints:
        if (v.set.out.savePointCloud && Writes_Clouds(kind)) return true;
        break;
      default: break;
    }
  }
  return false;
}

// Said once a save, after the file was written; headed by its path when the
// save wrote one file.
void Say_Left_Out(TVexaBase& v, const char* path, const std::string& text) {
  if (text.empty()) return;
  const std::string said = path ? std::string(path) + "\n" + text : text;
  v.aka_MessageBox(said.c_str(), "Write File", MB_ICONINFORMATION);
}

void Say_Nothing_Written(TVexaBase& v) {
  char text[600];
  my_sprintf(text, sizeof text, "%s\n%s", v.outputPath,
             "Nothing was written: no shown layer holds anything this format can write.");
  v.Io().Report_Write_Problem(text, "Write File");
}

// Runs one writer with the files it writes staged. A writer that could not
// open its file, lost bytes on the way or (in a quiet run) wrote nothing has
// failed, whether or not it counted it.
void Run_Writer(TVexaBase& v, int kind) {
  KindWriter writer = Writer_For_Kind(kind);
  v.Io().Set_vertOutFormatStr();
  v.Io().Set_normOutFormatStr();
  v.Io().Set_attrOutFormatStr();
  v.Io().outputOpenedBySave = 0;
  v.Io().outputOpenTried = 0;
  v.Io().outputWriteFailures = 0;
  v.Io().nonFiniteWritten = 0;
  v.Io().watchOutputOpen = 1;
  if (writer) {
    // Memory that runs out inside a writer fails this save, like a disk that
    // fills: its staged files go and the work stays as it was.
    try {
      TOutputTurn turn(v);
      writer(v, v.outputPath, v.currentModel->firstDXF);
    } catch (const std::bad_alloc&) {
      char text[600];
      my_sprintf(text, sizeof text, "%s\n%s", v.outputPath,
                 "Memory ran out while this file was written. Nothing was written.");
      v.Io().Report_Write_Problem(text, "Write File");
      ++v.errorCount;
    }
  } else {
    v.Io().Report_Write_Problem("This output type can not be written.", "Write File");
    ++v.errorCount;
  }
  v.Io().watchOutputOpen = 0;
  if (v.Io().nonFiniteWritten && !v.errorCount) {
    v.Io().Report_Write_Problem("A number to be written is past the largest number a file can hold.\nNothing was "
                                "written.",
                                "Write File");
    ++v.errorCount;
  }
  if (v.Io().outputWriteFailures) {
    char text[600];
    my_sprintf(text, sizeof text, "%s\n%s", v.outputPath, "The file could NOT be written whole (disk full or write error).");
    v.Io().Report_Write_Problem(text, "Write File");
    if (!v.errorCount) ++v.errorCount;
  }
  if (v.errorCount) return;
  if (v.Io().outputOpenTried && !v.Io().outputOpenedBySave) {
    ++v.errorCount;
  } else if (!v.Io().outputOpenTried && v.quietMode) {
    Say_Nothing_Written(v);
    ++v.errorCount;
  } else if (v.Io().outputOpenedBySave) {
    v.Io().workWritten = 1;
  }
}

// The staged files take their targets' places, or go when the save failed;
// the user's own file is never removed.
void Finish_Save(TVexaBase& v) {
  v.Io().Finish_Staged_Files(v.errorCount == 0);
  // The pictures the writer could not read or copy, said once.
  if (v.errorCount == 0) v.Model().picturesLeftOut.Say(v, "Write File");
  v.Model().picturesLeftOut.Forget();
  v.Io().outputOpenedBySave = 0;
  if (v.errorCount && !v.quietMode) v.SetStatusbarText("File Write Was Aborted");
}

// The files of a save that is not split, planned and settled once its name
// is known; a split save planned every file of its own already.
bool Plan_Single_Save(TVexaBase& v, int kind, std::vector<TPlannedFile>* files) {
  if (Plan_Active(v)) return true;
  Plan_Files_Of(v, kind, v.outputPath, TPlanRole::kMain, files);
  return Settle_Plan(v, *files);
}

bool Texture_Copy_Wanted(TVexaBase& v, int kind) {
  return v.set.out.uvOut && (v.set.out.copyTexturesOnSave || v.currentModel->embeddedImages.GetCount() > 0) &&
         !(v.set.out.embedTextures && kind == kKindVrml);
}

// The save by DXF colour number: the layer list is taken away and the
// colour layers are built in its place for one write.
struct ColorSave {
  tag_DXF_LAYER* first = nullptr;
  tag_DXF_LAYER* last = nullptr;
  int count = 0;
  bool active = false;

  void Begin(TVexaBase& v) {
    tag_OBJECT_DATA* m = v.currentModel;
    first = m->firstLayer, last = m->lastLayer, count = m->layerCount;
    m->firstLayer = m->lastLayer = nullptr;
    m->layerCount = 0;
    active = true;
    // A set-up cut short counts an error, so nothing is written.
    v.Scene().Setup_By_Color_Save();
  }
  void End(TVexaBase& v) {
    if (!active) return;
    tag_OBJECT_DATA* m = v.currentModel;
    // Always: chunks may have moved even when no colour layer could be made.
    v.Scene().Cleanup_By_Color_Save();
    // The last layer comes back with the list, so that layers added later
    // are appended to it.
    m->firstLayer = first, m->lastLayer = last, m->layerCount = count;
    active = false;
  }
};
}  // namespace

void TIoPart::Do_Save_Other_Files() {
  core.errorCount = 0;
  core.viewAbort = 0;
  outputOpenedBySave = 0;
  tag_OBJECT_DATA* m = core.currentModel;
  const bool direct = m->dxfToDxfMode != 0;
  // A DXF read straight to DXF writes DXF, whatever type was chosen.
  std::optional<TSettingScope<int>> directKind, directType;
  if (!direct) {
    if (Kind_Writes(core.exportFileKind, kWriteGridOnly) && !m->demActive) {
      char text[1024] = {};
      my_sprintf(text, sizeof text,
                 "%s\nThis object can not be written to a landscape file.\n\"%s\" writes elevation grids only, "
                 "and the model holds no grid.\nNothing was written.",
                 core.outputPath, Output_Type_Label(core, core.set.out.outputType));
      Report_Write_Problem(text, "Write File");
      ++core.errorCount;  // nothing written is no success
      return;
    }
    if (core.exportFileKind == kKindBmp && !m->viewOpen) {
      char text[600];
      my_sprintf(text, sizeof text, "%s\n%s", core.outputPath,
                 "A BMP file is a picture of the view, and no view is open: nothing was written.");
      Report_Write_Problem(text, "Write BMP File");
      ++core.errorCount;
      return;
    }
  } else {
    directKind.emplace(core.exportFileKind, kKindDxf);
    directType.emplace(core.set.out.outputType, kOutDxf);
  }
  ColorSave colors;
  std::vector<TPlannedFile> planned;
  if ((core.unattendedRun || Get_outFileName()) && Plan_Single_Save(core, core.exportFileKind, &planned)) {
    const TPlanScope plan(core, planned);
    core.SetCursor_ScreenBusy();
    if (!clipMapSaving && Texture_Copy_Wanted(core, core.exportFileKind)) Copy_Textures_On_Save();
    if (!direct) core.Storage().Set_Output_Counters(m->firstDXF);
    if (core.importFileKind == kKindDxf && Kind_Writes(core.exportFileKind, kWriteByColor) && !core.set.out.oneObject &&
        core.set.dxf.layersByColor)
      colors.Begin(core);
    if (core.errorCount == 0 && !Has_Writable_Content(core, core.exportFileKind)) {
      Say_Nothing_Written(core);
      ++core.errorCount;
    }
    if (core.errorCount == 0 && Grid_Without_Faces(core, core.exportFileKind)) {
      Say_Grid_Without_Faces(core);
      ++core.errorCount;
    }
    if (core.errorCount == 0) {
      Run_Writer(core, core.exportFileKind);
      if (core.errorCount == 0 && core.set.out.writeScaleFactorFile && !direct && core.exportFileKind != kKindBmp && !clipMapSaving)
        Write_OutScaleFactor();
    }
  }
  colors.End(core);
  core.Storage().Get_Layer_Totals(m->firstDXF);
  core.SetCursor_ScreenDefault();
  directKind.reset();
  directType.reset();
  Finish_Save(core);
}

void Save_As_Kind(TVexaBase& v, int kind) {
  if (kind == kKindImagine)
    v.Io().Do_Save_TDDD_File();
  else
    v.Io().Do_Save_Other_Files();
}

void TIoPart::Do_Save_TDDD_File() {
  core.errorCount = 0;
  core.viewAbort = 0;
  outputOpenedBySave = 0;
  tag_OBJECT_DATA* m = core.currentModel;
  ColorSave colors;
  tdddCloudColors = 0;
  if (core.importFileKind == kKindDxf && core.set.dxf.layersByColor)
    colors.Begin(core);
  else if (!m->demActive && core.set.out.savePointCloud && core.set.out.vColorDivide)
    tdddCloudColors = Setup_Cloud_Color_Output(m->firstDXF);
  // An object's name holds its layer's last 17 characters.
  core.Layers().Set_All_OutName_Layer(
      {.maxLength = 17, .caseMode = kOutNameUpper, .capitalFirst = true, .keepEnd = true});
  std::vector<TPlannedFile> planned;
  if (core.errorCount == 0 && (core.unattendedRun || Get_outFileName()) &&
      Plan_Single_Save(core, kKindImagine, &planned)) {
    const TPlanScope plan(core, planned);
    core.SetCursor_ScreenBusy();
    core.Meshops().Check_Split_DXF_Data(m->firstDXF);
    if (core.errorCount == 0 && !Has_Writable_Content(core, kKindImagine)) {
      Say_Nothing_Written(core);
      ++core.errorCount;
    }
    if (core.errorCount == 0) {
      core.Storage().Set_Output_Counters(m->firstDXF);
      Run_Writer(core, kKindImagine);
      if (core.errorCount == 0 && core.set.out.writeScaleFactorFile) Write_OutScaleFactor();
    }
    core.SetCursor_ScreenDefault();
  }
  colors.End(core);
  if (tdddCloudColors) Cleanup_Cloud_Color_Output();
  tdddCloudColors = 0;
  Finish_Save(core);
  core.Storage().Get_Layer_Totals(m->firstDXF);
  core.SetCursor_ScreenDefault();
}

// ---- master save ------------------------------------------------------------------------------

namespace {
// A name part taken from the model (a layer or block name) must stay a name:
// no folder separators.
void Name_Part(char* s) {
  for (; s && *s; ++s)
    if (*s == '/' || *s == '\\' || *s == ':') *s = '_';
}

// Layers and vertices moved into the pose for one save, and put back after.
// Each vertex keeps its rest position in its second triple, which travels
// with it should a writer divide its chunk; pivots are kept per layer.
struct PoseBake {
  std::vector<std::pair<tag_DXF_LAYER*, std::array<double, 3>>> pivots;
  bool active = false;

  bool Begin(TVexaBase& v) {
    tag_OBJECT_DATA* m = v.currentModel;
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
      if (c->vertexCount > 0 && c->vertexs && !Vertex_Aux_Set(c->vertexs, 0)) return false;
    try {
      for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
        pivots.push_back({l, {l->position[0], l->position[1], l->position[2]}});
    } catch (const std::bad_alloc&) {
      pivots.clear();
      return false;
    }
    active = true;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
      tag_SVECTOR s{l->position[0], l->position[1], l->position[2], 0, 0, 0, 0, 0};
      TGeometryPart::Transform_SVector(&s, l->layerMatrix);
      l->position[0] = s.tx, l->position[1] = s.ty, l->position[2] = s.tz;
    }
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
      for (int i = 0; i < c->vertexCount; ++i) {
        tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
        double* rest = p ? Vertex_Aux_Set(c->vertexs, i) : nullptr;
        if (!rest) break;
        rest[0] = p->x, rest[1] = p->y, rest[2] = p->z;
        if (!c->layer) continue;
        tag_SVECTOR s{p->x, p->y, p->z, 0, 0, 0, 0, 0};
        TGeometryPart::Transform_SVector(&s, c->layer->layerMatrix);
        p->x = s.tx, p->y = s.ty, p->z = s.tz;
      }
    return true;
  }
  void End(TVexaBase& v) {
    if (!active) return;
    tag_OBJECT_DATA* m = v.currentModel;
    for (auto& [layer, at] : pivots)
      for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
        if (l == layer) {
          for (int a = 0; a < 3; ++a) l->position[a] = at[size_t(a)];
          break;
        }
    // A chunk without rest positions (none a writer made should lack them)
    // stays as it is rather than fall to the origin.
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
      for (int i = 0; Has_Vertex_Aux(c->vertexs) && i < c->vertexCount; ++i) {
        tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
        if (!p) break;
        const tag_VERTEX_AUX rest = Vertex_Aux(c->vertexs, i);
        p->x = rest.v[0], p->y = rest.v[1], p->z = rest.v[2];
      }
    active = false;
  }
};
}  // namespace

namespace {
// What stops a save before anything is written: a type without a writer, a
// model without size, an Imagine scale the user declines. True when the save
// ends here.
bool Save_Stops_Before_Writing(TVexaBase& v) {
  tag_OBJECT_DATA* m = v.currentModel;
  // A type without a writer of its own would otherwise be written by the
  // writer of whatever kind was chosen before it.
  if (v.set.out.outputType >= 0 && v.set.out.outputType < kOutputTypes && Output_Type_Kind(v.set.out.outputType) < 0) {
    char text[600];
    my_sprintf(text, sizeof text, "%s\nWriting %s files is not supported.\nNothing was written.", v.outputPath,
               Output_Type_Label(v, v.set.out.outputType));
    v.Io().Report_Write_Problem(text, "Write File");
    v.errorCount = 1;
    return true;
  }
  const std::string factors = Output_Factor_Problem(v);
  if (!factors.empty()) {
    v.Io().Report_Write_Problem(factors.c_str(), "Output Scale Factor");
    v.errorCount = 1;
    return true;
  }
  const double size = Model_Size(v);
  // Kept DXF records have no vertices to measure, yet are written; a point
  // list of one point is a valid XYZ file.
  const bool singlePoint = v.exportFileKind == kKindXyz && m->firstDXF && m->firstDXF->vertexCount > 0;
  if (size == 0 && !Holds_Kept_Records(m) && !singlePoint) {
    v.aka_MessageBox("Operation aborted.\nObject has zero width, height and depth.", "Saving File", MB_ICONWARNING);
    v.errorCount = 1;  // nothing saved
    return true;
  }
  // Imagine holds coordinates up to a fixed size; a limit of 0 is none.
  if (v.exportFileKind == kKindImagine && !v.quietMode && v.maxIndexFlag >= 0 && v.maxIndexFlag < 36 &&
      v.tdddMaximums[v.maxIndexFlag][0] > 0) {
    const double limit = v.tdddMaximums[v.maxIndexFlag][0] / size;
    if (std::fabs(v.outputScale[0]) > limit || std::fabs(v.outputScale[1]) > limit ||
        std::fabs(v.outputScale[2]) > limit) {
      if (v.aka_MessageBox("Output scale factor may be too large. \nContinue save?", "Output Scale Factor",
                           MB_YESNO | MB_ICONQUESTION) == IDNO)
        return true;
    }
  }
  return false;
}

// An avatar written by a format that cannot carry it: the user may go on
// (and may stop being asked). False when the save stops.
bool Save_Avatar_As_Plain_Model(TVexaBase& v) {
  tag_OBJECT_DATA* m = v.currentModel;
  if (!v.set.io.avatarMsg || !m->layerTreeDlg || !m->firstLayer || m->firstLayer->origLD.avTag != 1 || v.quietMode)
    return true;
  return v.Ask_Unless_Silenced("The avatar is NOT being saved to the file as an avatar.\n\nContinue save?", "Save File",
                               v.set.io.avatarMsg);
}

// One file of a per-layer or per-block save: the layers it shows and its path.
struct TPartFile {
  std::vector<size_t> layers;
  std::string path;
};

// The files of the save, named from the chosen name ("<chosen>-<layer>", or
// the block's name) in the chosen folder with the layers' own case; a name
// taken already gets a number. Files that would hold nothing are left out.
std::vector<TPartFile> Plan_Part_Files(TVexaBase& v, const std::vector<tag_DXF_LAYER*>& layers,
                                       const std::vector<uint8_t>& shown, bool blockSave, const std::string& chosen,
                                       int kind, TLayerCut* cut) {
  PathParts out(chosen.c_str());
  std::vector<TPartFile> files;
  std::set<std::string> used;
  std::vector<uint8_t> pending(layers.size(), 1);
  for (size_t i = 0; i < layers.size(); ++i) {
    TPartFile file;
    char name[600];
    if (blockSave) {
      // One file per block: every layer of the block, whatever its case.
      if (!pending[i] || !layers[i]->blockName[0]) continue;
      for (size_t j = i; j < layers.size(); ++j)
        if (pending[j] && my_stricmp(layers[j]->blockName, layers[i]->blockName) == 0) {
          pending[j] = 0;
          file.layers.push_back(j);
        }
      my_sprintf(name, sizeof name, "%s", layers[i]->blockName);
    } else {
      if (!shown[i]) continue;
      file.layers.push_back(i);
      my_sprintf(name, sizeof name, "%s-%s", out.name, layers[i]->name);
    }
    Name_Part(name);
    const std::string folder = std::string(out.drive) + out.dir;
    file.path = folder + name + out.ext;
    for (int n = 2; !used.insert(file.path).second; ++n) file.path = folder + name + "-" + std::to_string(n) + out.ext;
    std::vector<tag_DXF_LAYER*> own;
    for (size_t k : file.layers) {
      layers[k]->display = 1;
      own.push_back(layers[k]);
    }
    if (cut) cut->Cut(own);
    const bool holds = Has_Writable_Content(v, kind);
    if (cut) cut->Put_Back();
    for (size_t k : file.layers) layers[k]->display = 0;
    if (holds) files.push_back(std::move(file));
  }
  return files;
}

// Every file of the save and what its writer puts beside each, settled
// once; the parts the step leaves as they are go from the list. False when
// nothing is to be written.
bool Settle_Part_Files(TVexaBase& v, int kind, std::vector<TPartFile>& files, std::vector<TPlannedFile>* planned) {
  for (const TPartFile& f : files) Plan_Files_Of(v, kind, f.path, TPlanRole::kPart, planned);
  if (!Settle_Plan(v, *planned)) return false;
  std::erase_if(files, [&](const TPartFile& f) {
    return std::none_of(planned->begin(), planned->end(), [&](const TPlannedFile& p) {
      return p.role == TPlanRole::kPart && p.path == f.path;
    });
  });
  return !files.empty();
}

// One file per shown layer or per block, each with only its own layers
// shown; the first failure ends the run.
void Save_One_File_Per_Layer(TVexaBase& v, int kind, bool blockSave) {
  tag_OBJECT_DATA* m = v.currentModel;
  const auto worlds = Switch_For(v.set.mesh.forWorldsPlayer, 0);
  double keptCentre[3];
  std::memcpy(keptCentre, m->drawingCentre, sizeof keptCentre);
  if (v.Io().Get_outFileName()) {
    std::vector<tag_DXF_LAYER*> layers;
    std::vector<uint8_t> shown;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
      layers.push_back(l);
      shown.push_back(l->display);
      l->display = 0;
    }
    const std::string chosen = v.outputPath;
    // Each file is weighed and written from its own layers' chunks; a grid
    // is one layer.
    std::optional<TLayerCut> cut;
    if (!m->demActive) cut.emplace(v, layers);
    std::vector<TPartFile> files = Plan_Part_Files(v, layers, shown, blockSave, chosen, kind, cut ? &*cut : nullptr);
    std::vector<TPlannedFile> planned;
    int failures = 0;
    // A path the output path cannot hold would be written under the one before it.
    const auto tooLong = std::find_if(files.begin(), files.end(),
                                      [&](const TPartFile& f) { return f.path.size() >= sizeof v.outputPath; });
    if (files.empty()) {
      for (size_t i = 0; i < layers.size(); ++i) layers[i]->display = shown[i];
      Say_Nothing_Written(v);
      failures = 1;
    } else if (tooLong != files.end()) {
      const std::string text = tooLong->path + "\nThe file's path is too long.\nNothing was written.";
      v.aka_MessageBox(text.c_str(), "Write File", MB_ICONWARNING);
      failures = 1;
    } else if (!Settle_Part_Files(v, kind, files, &planned)) {
      failures = 1;  // declined, refused, or every file kept: nothing written
    } else if (Texture_Copy_Wanted(v, kind) && !v.Io().Copy_Textures_On_Save()) {
      failures = 1;  // a picture that found no file fails the save before any file is written
    } else {
      const TPlanScope plan(v, planned);
      auto unattended = Switch_For(v.unattendedRun, 1);
      for (const TPartFile& file : files) {
        std::vector<tag_DXF_LAYER*> own;
        for (size_t k : file.layers) {
          layers[k]->display = 1;
          own.push_back(layers[k]);
        }
        my_strcpy(v.outputPath, sizeof v.outputPath, file.path.c_str());
        tag_DXF_LAYER* l = layers[file.layers.front()];
        if (v.set.out.writeOneLayerPerFile && v.set.out.lessPivotPoint) std::memcpy(m->drawingCentre, l->position, sizeof keptCentre);
        // A file of layers without chunks is written from the whole model, as
        // a writer may say so of an empty list.
        if (cut && !cut->Cut(own)) cut->Put_Back();
        Save_As_Kind(v, kind);
        if (cut) cut->Put_Back();
        for (size_t k : file.layers) layers[k]->display = 0;
        // A failed file ends the run: later files must not hide it.
        if (v.errorCount) {
          failures = v.errorCount;
          break;
        }
        v.Io().savedFiles.push_back(file.path);
      }
    }
    for (size_t i = 0; i < layers.size(); ++i) layers[i]->display = shown[i];
    my_strcpy(v.outputPath, sizeof v.outputPath, chosen.c_str());
    // Save again names the files from the chosen name, not from the last file.
    if (!v.Io().savedFiles.empty() && !my_strcpy(m->saveName, sizeof m->saveName, chosen.c_str())) m->saveName[0] = 0;
    v.errorCount = failures;
  }
  // The next save must not inherit the last layer's pivot.
  std::memcpy(m->drawingCentre, keptCentre, sizeof keptCentre);
}
// A quiet run asks nothing, so what the stored options did to the data is
// said once: a scale factor other than 1, a centre moved from the origin,
// and a save split into files.
// The window's user typed one name: what the stored option made of it is
// said, with the files written.
void Say_Split_Save(TVexaBase& v, const std::vector<std::string>& written) {
  const bool perLayer = v.set.out.writeOneLayerPerFile != 0;
  std::string text = std::string(v.outputPath) + "\nThe model was written one file per " +
                     (perLayer ? "layer (the export option Write One Layer Per File)"
                               : "block (the export option Write One Block Per File)") +
                     ": " + std::to_string(written.size()) + (written.size() == 1 ? " file:" : " files:");
  constexpr size_t kListed = 12;
  for (size_t i = 0; i < written.size() && i < kListed; ++i) text += "\n" + written[i];
  if (written.size() > kListed) text += "\n... and " + std::to_string(written.size() - kListed) + " more";
  v.aka_MessageBox(text.c_str(), "Write File", MB_ICONINFORMATION);
  const std::string status = "Written one file per " + std::string(perLayer ? "layer: " : "block: ") +
                             std::to_string(written.size()) + (written.size() == 1 ? " file" : " files");
  v.SetStatusbarText(status.c_str());
}

void Say_Stored_Changes(TVexaBase& v, const char* path, const double centre[3], bool split, int files) {
  std::string said;
  char line[400];
  const double* f = v.outputScale;
  if (f[0] != 1 || f[1] != 1 || f[2] != 1) {
    my_sprintf(line, sizeof line, "\nEvery coordinate was multiplied by the output scale factor %g, %g, %g.", f[0], f[1],
               f[2]);
    said += line;
  }
  if (split && v.set.out.writeOneLayerPerFile && v.set.out.lessPivotPoint) {
    said += "\nEach file was written relative to its layer's pivot point.";
  } else if (centre[0] != 0 || centre[1] != 0 || centre[2] != 0) {
    my_sprintf(line, sizeof line, "\nEvery coordinate was written relative to the centre point %g, %g, %g.", centre[0],
               centre[1], centre[2]);
    said += line;
  }
  if (split) {
    my_sprintf(line, sizeof line, "\nThe model was written one file per %s: %d file%s.",
               v.set.out.writeOneLayerPerFile ? "layer" : "block", files, files == 1 ? "" : "s");
    said += line;
  }
  if (said.empty()) return;
  said = (path ? std::string(path) + "\n" : std::string()) + "The stored export options changed what was written:" + said;
  v.aka_MessageBox(said.c_str(), "Write File", MB_ICONINFORMATION);
}
}  // namespace

void TIoPart::Do_Master_Save() {
  tag_OBJECT_DATA* m = core.currentModel;
  workWritten = 0;
  savedFiles.clear();
  pointsMoved = {};
  shininessHeld = {};
  vertexDigitsWritten = false;
  const double centre[3] = {m->drawingCentre[0], m->drawingCentre[1], m->drawingCentre[2]};
  if (Save_Stops_Before_Writing(core)) return;
  const int kind = core.exportFileKind;
  core.Layers().namesWrittenOtherwise.clear();

  // While a polygon reduction runs, the file gets the reduced meshes.
  const bool reduced = core.AreaUi(m).polygonReduceActive != 0;
  if (reduced) core.Meshops().Setup_Polygon_Reduce_Save_Legacy(1);

  const bool blockSave = Block_Save(core);
  auto avatar = Keep_For(core.set.out.avatarOut);
  auto quads = Keep_For(core.set.out.quadFace);
  const bool split = Splits_Into_Files(core, kind);
  if (split) {
    core.set.out.avatarOut = 0;
    if (!Kind_Writes(kind, kWriteSplitQuads)) core.set.out.quadFace = 0;
    core.Meshops().Check_Split_DXF_Data(m->firstDXF);
  }

  const bool ownTransforms =
      (core.set.out.avatarOut && Output_Carries(core.set.out.outputType, kCarriesAvatar)) ||
      (core.set.out.outputType == kOutModo && core.set.out.hierarchyOutput && core.set.lwo.lxoWithJoints);
  bool go = ownTransforms || Save_Avatar_As_Plain_Model(core);

  // The pose of the avatar page goes into the file when the format cannot
  // carry the layers' own transformations.
  PoseBake pose;
  if (go && !m->demActive && !ownTransforms && avatarPosing && !split && !pose.Begin(core)) {
    Report_Write_Problem("Not enough memory to save the posed model.", "Save File");
    core.errorCount = 1;
    go = false;
  }
  if (go && split) {
    Save_One_File_Per_Layer(core, kind, blockSave);
  } else if (go) {
    Save_As_Kind(core, kind);
    if (core.errorCount == 0 && workWritten) savedFiles.push_back(core.outputPath);
  }
  pose.End(core);
  avatar.Restore();
  quads.Restore();
  if (reduced) core.Meshops().Cleanup_Polygon_Reduce_Save_Legacy();
  // Saved whole, the work is kept as it now stands (the posed and reduced
  // meshes are back first).
  if (workWritten && core.errorCount == 0) core.Model().Note_Work_Kept();
  workWritten = 0;
  if (core.errorCount == 0 && !savedFiles.empty()) {
    const char* path = split ? nullptr : savedFiles.front().c_str();
    Say_Left_Out(core, path, Left_Out_Text(core, core.exportFileKind));
    core.Layers().Say_Names_Written_Otherwise();
    if (core.quietMode) Say_Stored_Changes(core, path, centre, split, int(savedFiles.size()));
    if (split && !core.quietMode && !core.unattendedRun) Say_Split_Save(core, savedFiles);
  }
  core.Layers().namesWrittenOtherwise.clear();
}
