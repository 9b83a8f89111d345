// The batch conversion run: every file the path list names (directly or by
// a wildcard pattern) is read into the current work area, processed as the
// batch settings say, written into the output folder and cleared again.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/conversion.h"
#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "commands/batch_problems.h"
#include "commands/commands_part.h"
#include "commands/extrusion_combinations.h"
#include "edit/edit_part.h"
#include "formats/kit/output_settings.h"
#include "geometry/geometry_part.h"
#include "io/format_table.h"
#include "io/io_part.h"
#include "io/io_settings.h"
#include "io/iotypes.h"
#include "io/output_name.h"
#include "io/write_plan.h"
#include "layers/layers_part.h"
#include "materials/materials_part.h"
#include "model/keep_values.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "platform/rtl/findfile.h"
#include "textures/texture_settings.h"
#include "textures/textures_part.h"
#include "view/view_part.h"

namespace {
constexpr double kHalfPi = 1.57079632679489661923;

struct BatchJob {
  std::string input, output, base;
};

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// One Esc or quit request waiting in the queue stops the batch between files.
bool Cancel_Waiting(TVexaBase& core) {
  TKeepValues kept;
  kept.Keep(core.errorCount);
  core.Model().CheckCancelAbort();
  return core.Commands().cancelSeen != 0;
}

// Texture searching, copying and embedding are off while the batch runs and
// come back on every way out.
struct TextureOptionsOff {
  TVexaBase& core;
  int search, copy, embed;
  explicit TextureOptionsOff(TVexaBase& c)
      : core(c), search(c.set.tex.textureSearchMsg), copy(c.set.out.copyTexturesOnSave), embed(c.set.out.embedTextures) {
    core.set.tex.textureSearchMsg = core.set.out.copyTexturesOnSave = core.set.out.embedTextures = 0;
  }
  ~TextureOptionsOff() {
    core.set.tex.textureSearchMsg = search;
    core.set.out.copyTexturesOnSave = copy;
    core.set.out.embedTextures = embed;
  }
};

// The status line's "(File %d of %d) " prefix, for as long as the run lasts.
struct FileCountPrefix {
  TVexaBase& core;
  FileCountPrefix(TVexaBase& c, int count) : core(c) {
    core.Commands().batchRunning = 1;
    core.multiOpenActive = 1;
    core.multiOpenFileNumber = 0;
    core.multiOpenFileCount = count;
  }
  ~FileCountPrefix() {
    core.Commands().batchRunning = 0;
    core.multiOpenActive = core.multiOpenFileNumber = core.multiOpenFileCount = 0;
  }
};

void Report(TVexaBase& core, const std::string& path, const std::string& reason) {
  core.Commands().batchProblems.push_back(path + ": " + reason);
  if (core.quietMode || core.unattendedRun) std::fprintf(stderr, "Batch Convert: %s: %s\n", path.c_str(), reason.c_str());
}

// Every pattern expanded before anything is converted: the matches of one
// pattern in name order, plain files only, each input once (a link or a
// "./" form of a listed file is that file).
std::vector<BatchJob> Expand_Batch_Paths(TVexaBase& core) {
  std::vector<BatchJob> jobs;
  std::unordered_set<std::string> inputs;
  const std::string extension = Output_Extension(core);
  for (const tag_MY_FILE_PATH* node = core.batchPaths; node; node = node->next) {
    char drive[3], dir[256], name[256], ext[256];
    if (!my_fnsplit(node->path, drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext)) {
      Report(core, node->path, "the path is too long");
      continue;
    }
    const std::string folder = std::string(drive) + dir;
    std::vector<std::string> names;
    TSearchRec rec;
    if (FindFirst(UnicodeString(node->path), faAnyFile & ~faDirectory, rec) == 0) {
      do {
        if (!(rec.Attr & faDirectory)) names.push_back(rec.Name.str());
      } while (FindNext(rec) == 0);
      FindClose(rec);
    }
    std::sort(names.begin(), names.end());
    // A listed name that finds nothing is a file the run cannot convert.
    if (names.empty()) {
      const bool pattern = std::strpbrk(name, "*?") || std::strpbrk(ext, "*?");
      Report(core, node->path,
             pattern                                  ? "no file matches this pattern"
             : std::filesystem::is_directory(node->path) ? "this is a folder, not a file"
                                                      : "the file does not exist");
      continue;
    }
    for (const std::string& entry : names) {
      BatchJob job;
      job.input = folder + entry;
      char d2[3], f2[256], base[256], e2[256];
      if (job.input.size() > 259 ||
          !my_fnsplit(entry.c_str(), d2, sizeof d2, f2, sizeof f2, base, sizeof base, e2, sizeof e2)) {
        Report(core, job.input, "the path is too long");
        continue;
      }
      job.base = base;
      job.output = std::string(core.Commands().batchOutputFolder) + base + extension;
      if (job.output.size() > 259) {
        Report(core, job.input, "the output path would be too long");
        continue;
      }
      if (!inputs.insert(File_Key(job.input)).second) continue;
      jobs.push_back(std::move(job));
    }
  }
  return jobs;
}

// Picture size and path of the colour texture of one file, then the
// conversion itself.
void Color_To_Texture(TVexaBase& core, const BatchJob& job) {
  tag_OBJECT_DATA* m = core.currentModel;
  TCommandsPart::tag_COLOR_TEXTURE& ct = core.Commands().ColorTexture(m);
  if (!core.batchFixedSize) {
    int layers = 0;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
      if (!l->display) continue;
      bool mesh = false;
      for (tag_DXF_DATA* c = m->firstDXF; c && !mesh; c = c->next)
        mesh = c->layer == l && c->vertexCount > 0 && c->faceCount > 0;
      layers += mesh ? 1 : 0;
    }
    if (layers > 0) ct.size = layers <= 64 ? 0 : layers <= 128 ? 1 : layers <= 256 ? 2 : 3;
  }
  const bool relocated = core.Commands().relocateTextures == 1 && core.relocateFolder[0];
  static const char* const kByColorFormat[3] = {".bmp", ".jpg", ".png"};
  static const char* const kByTextureFormat[4] = {nullptr, ".bmp", ".jpg", ".png"};
  const char* ext = kByColorFormat[ct.format >= 0 && ct.format <= 2 ? ct.format : 2];
  if (relocated && core.set.tex.textureCopyFormat >= 1 && core.set.tex.textureCopyFormat <= 3) ext = kByTextureFormat[core.set.tex.textureCopyFormat];
  my_sprintf(ct.path, sizeof ct.path, "%s%s%s", relocated ? core.relocateFolder : core.Commands().batchOutputFolder,
             job.base.c_str(), ext);
  // The chart is planned as a save's files are: a picture of its name that
  // is there, or that this run read or wrote, stays, and the chart gets a
  // name of its own.
  std::vector<TPlannedFile> chart{Planned_File(ct.path, TPlanRole::kCompanion, "colour chart")};
  if (!Settle_Plan(core, chart) || !my_strcpy(ct.path, sizeof ct.path, chart.front().path.c_str())) return;
  ct.merge = core.set.io.batchMerge == 1 || core.set.io.batchMerge == 2;
  core.Materials().Do_Convert_Layer_Color_To_Texture();
}

void Post_Steps(TVexaBase& core, const BatchJob& job) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (core.batchConvertLayerColor == 1 && !m->demActive) Color_To_Texture(core, job);
  core.confirmMerge = 0;
  if (core.set.io.batchMerge == 1 || core.set.io.batchMerge == 2) core.Commands().Cm_Tools_Combine_Layers(core.set.io.batchMerge, 0);
  core.confirmMerge = 1;
  if (core.set.io.batchMakeQuads == 1) core.Commands().Cm_Tools_Triangles_To_Quads(0);
  if (core.set.io.batchRotateX == 1 || core.set.io.batchRotateX == 2) {
    {
      TKeepValues kept;
      kept.Set(core.Geometry().rotateAboutOrigin, 1);
      core.Edit().Object_DoRotation(0, core.set.io.batchRotateX == 1 ? -kHalfPi : kHalfPi, 0);
    }
    core.Geometry().Set_objCenterPoint();
    core.Geometry().Set_objPivotPoint_To_objCenterPoint();
  }
  if (core.set.io.batchSmoothNormals == 1 || core.set.io.batchSmoothNormals == 2)
    core.Commands().Cm_Tools_Calculate_Smoothing_Normals(core.set.io.batchSmoothNormals == 2 ? 1 : 0);
  if (core.Commands().relocateTextures == 1 && core.relocateFolder[0])
    core.Textures().Relocate_Textures(core.relocateFolder, core.set.tex.textureOverwrite, core.set.tex.textureCopyFormat);
}

// Reads, processes and writes one file; false when the batch must stop.
bool Convert_One(TVexaBase& core, const BatchJob& job, int firstInputType) {
  tag_OBJECT_DATA* m = core.currentModel;
  // What the run says of this file is headed by its name.
  std::vector<std::string>& notes = core.Commands().batchProblems.notes;
  const size_t notesBefore = notes.size();
  auto headNotes = [&] {
    for (size_t i = notesBefore; i < notes.size(); ++i) notes[i] = job.input + ": " + notes[i];
  };
  // No job writes over a listed input or over what an earlier job wrote,
  // Overwrite or not.
  const TPlanRefusal touch = Run_Touch(core, job.output);
  if (Same_File(job.input, job.output)) {
    Report(core, job.input, "the output would replace the input itself");
    return true;
  }
  if (touch.why == TPlanRefusal::kWritten) {
    Report(core, job.input, "its output " + job.output + " is written from " + touch.from + " in this run");
    return true;
  }
  if (touch.why != TPlanRefusal::kNone) {
    Report(core, job.input, "its output " + job.output + " is an input of this run");
    return true;
  }
  // An existing output stays untouched, whatever kind of file it is, and is said.
  if (!core.batchOverwrite && Exists(job.output)) {
    const std::string kept = job.output + " exists, and Overwrite is off: it was left as it was.";
    core.aka_MessageBox(kept.c_str(), "Batch Convert", MB_ICONINFORMATION);
    headNotes();
    return true;
  }
  TQuietFile file;
  file.input = job.input.c_str();
  // Each file is identified afresh, not after the one before it.
  file.inputType = firstInputType;
  // The model formats the batch dialog offers are saved, NASTRAN, Tecplot
  // and CableMod included.
  file.writtenInputs = kBatchInput;
  file.output = job.output.c_str();
  file.outputType = core.set.out.outputType;
  file.showView = true;
  file.process = [&job](TVexaBase& c) {
    if (c.Commands().cancelSeen) return false;
    Post_Steps(c, job);
    return true;
  };
  const TQuietResult result = Convert_Quietly(core, file);
  // The reason a file failed is said under the failures only, not again
  // among what was said while converting.
  if (result.step != TQuietResult::kWritten && !result.reason.empty())
    notes.erase(std::remove_if(notes.begin() + std::ptrdiff_t(notesBefore), notes.end(),
                               [&](const std::string& n) {
                                 return n.find(result.reason) != std::string::npos || result.reason.find(n) != std::string::npos;
                               }),
                notes.end());
  headNotes();
  const bool wrote = result.step == TQuietResult::kWritten || result.step == TQuietResult::kNotWritten;
  if (core.Commands().cancelSeen) {
    Report(core, wrote ? job.output : job.input, "cancelled");
    return false;
  }
  switch (result.step) {
    case TQuietResult::kWritten:
      ++core.Commands().batchWritten;
      break;
    case TQuietResult::kNotWritten:
      Report(core, job.output, result.reason.empty() ? "the file could not be written" : result.reason);
      break;
    case TQuietResult::kNotConverted:
      // Read but not saved, as for every type the batch does not save: said,
      // so that the run does not pass for a success.
      if (core.set.io.inputType >= 0 && core.set.io.inputType < kInputTypes)
        Report(core, job.input,
               std::string("read, but a batch run saves no \"") + Input_Row(core.set.io.inputType).label + "\" file");
      break;
    default:
      Report(core, job.input, result.reason.empty() ? "nothing could be read from this file" : result.reason);
      return true;
  }
  if (core.batchExtrudeCombinations == 1 && m->dxfExtrude == 1 && core.set.io.inputType == kInDxf && m->extrudeDXF) {
    core.Commands().batchWritten += Save_Extrusion_Combinations(core, job.base);
    core.View().aka_Close_Viewer(1);
  }
  return !core.Commands().cancelSeen;
}
}  // namespace

TCommandsPart::tag_COLOR_TEXTURE& TCommandsPart::ColorTexture(const tag_OBJECT_DATA* m) {
  const int i = core.Layers().Work_Area_Index(m ? m : core.currentModel);
  return colorTextures[i < 0 ? 12 : i];
}

void TCommandsPart::Do_Batch_Read() {
  batchWritten = batchCancelled = 0;
  batchProblems.clear();
  batchProblems.notes.clear();
  if (!core.batchPaths) return;
  tag_OBJECT_DATA* m = core.currentModel;
  // Every file of the batch reads with the options of the "Open With Options" page.
  const tag_DXF_IMPORT_OPTIONS dxf = tag_DXF_IMPORT_OPTIONS::Of(m);
  if (m->firstDXF) {
    core.Dialogs().Close_Special_Modules();
    core.View().aka_Close_Viewer(1);
    core.Model().Clear_Memory();
  }
  dxf.Put(m);
  TextureOptionsOff texturesOff(core);
  const int firstInputType = core.set.io.inputType;
  // Without Overwrite a file of a name the batch writes stays as it is; with
  // it, none the batch reads or writes itself is replaced.
  const TWriteRun run(core, {.mainChosen = false, .replaceAgreed = core.batchOverwrite != 0, .ask = false,
                             .keptBecause = "Overwrite is off"});
  std::vector<BatchJob> jobs = Expand_Batch_Paths(core);
  // Every listed input is the run's before the first file is read.
  for (const BatchJob& job : jobs) Note_Read(core, job.input);
  FileCountPrefix prefix(core, int(jobs.size()));
  cancelSeen = 0;
  for (size_t i = 0; i < jobs.size(); ++i) {
    core.multiOpenFileNumber = int(i + 1);
    core.SetStatusbarText(jobs[i].input.c_str());
    if (Cancel_Waiting(core)) break;
    const bool goOn = Convert_One(core, jobs[i], firstInputType);
    core.Model().Clear_Memory();
    dxf.Put(m);
    if (!goOn) break;
  }
  batchCancelled = cancelSeen;
  cancelSeen = 0;
  core.errorCount = 0;
  core.viewAbort = 0;
  tag_DXF_IMPORT_OPTIONS{}.Put(m);
}
