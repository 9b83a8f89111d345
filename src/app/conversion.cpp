#include "app/conversion.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/vexabase.h"
#include "commands/batch_problems.h"
#include "commands/commands_part.h"
#include "formats/dxf/dxf_settings.h"
#include "formats/kit/output_settings.h"
#include "formats/kit/terrain_formats_part.h"
#include "formats/shared/dxf_part.h"
#include "formats/vrml/vrml_settings.h"
#include "io/format_table.h"
#include "io/io_part.h"
#include "io/io_settings.h"
#include "io/iotypes.h"
#include "io/output_name.h"
#include "io/staged_files.h"
#include "io/special_modes.h"
#include "io/write_plan.h"
#include "model/keep_values.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/setting_scope.h"
#include "model/storage_part.h"
#include "platform/gl/gl_surface.h"
#include "render/render_settings.h"
#include "render/vexaogl.h"
#include "view/view_part.h"

namespace {
void Say(const char* what, const std::string& detail) { std::fprintf(stderr, "vexa: %s%s\n", what, detail.c_str()); }

// A message on one line, led by ": "; empty when there is none.
std::string Reason_Line(std::string text) {
  for (char& c : text)
    if (c == '\n') c = ' ';
  return text.empty() ? text : ": " + text;
}

// A message of the program's, on one line and without the path it starts with.
std::string Without_Path(std::string text, const char* path) {
  const std::string lead = std::string(path) + "\n";
  if (text.compare(0, lead.size(), lead) == 0) text.erase(0, lead.size());
  for (char& c : text)
    if (c == '\n') c = ' ';
  return text;
}

// The program's own message from a quiet run, as Without_Path gives it; empty
// when none was given.
std::string Reason(const TVexaBase& core, const char* path) { return Without_Path(core.quietMessage, path); }

int Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return 1;
}

TQuietResult Ended(TQuietResult::Step step, std::string reason = {}) { return {step, std::move(reason)}; }

// A picture of the view (the BMP output type) in a run without any view is
// drawn in a 640 x 480 memory view. The software view's picture left by a
// view that was closed (an earlier file of a batch) shows nothing: only one
// that is open now stands in for it.
constexpr int kViewWidth = 640, kViewHeight = 480;

bool Wants_Memory_View(TVexaBase& core, const TQuietFile& file, bool writes) {
  const bool softViewShown = core.currentModel->viewOpen && core.View().Get_backTBM();
  return writes && !file.write && file.outputType == kOutBmp && !core.openGLStarted && !softViewShown;
}

// The read, from the type identification starts from.
// A quiet run asks nothing, so what the stored read options did to the data
// is said once, as the stored export options are after the save.
void Say_Stored_Read_Changes(TVexaBase& core) {
  const TIoPart::TReadOptionsUsed& used = core.Io().readOptionsUsed;
  std::string said;
  char line[200];
  if (used.inputScale != 1) {
    my_sprintf(line, sizeof line, "\nEvery coordinate was multiplied by the input scale factor %g.", used.inputScale);
    said += line;
  }
  if (used.zScale != 1) {
    my_sprintf(line, sizeof line, "\nEvery height was multiplied by the XYZ Z scale factor %g.", used.zScale);
    said += line;
  }
  // The segments and crease angles only when the user set others than the program's own.
  if (used.arcs && !core.Arc_Segments_Are_Defaults())
    said += "\nArcs and circles were divided into the segments that Segments Per Arc sets.";
  const TVrmlSettings own, &set = core.set.vrml;
  if (used.primitives &&
      (set.vrmlConeSegments != own.vrmlConeSegments || set.vrmlCylinderSegments != own.vrmlCylinderSegments ||
       set.vrmlSphereSegments != own.vrmlSphereSegments || set.vrmlConeCreaseAngle != own.vrmlConeCreaseAngle ||
       set.vrmlCylinderCreaseAngle != own.vrmlCylinderCreaseAngle ||
       set.vrmlSphereCreaseAngle != own.vrmlSphereCreaseAngle))
    said += "\nCones, cylinders and spheres were made of the segments and with the crease angles that VRML "
            "Primitives sets.";
  if (used.lightsMerged) {
    my_sprintf(line, sizeof line, "\n%d light%s taken as one with a light within the VRML Lights Merge Distance %g.",
               used.lightsMerged, used.lightsMerged == 1 ? " was" : "s were", set.vrmlLightsMergeDistance);
    said += line;
  }
  if (used.kmzFactors)
    said += "\nThe vertices were moved, turned and scaled by the KMZ file's altitude, rotations and scale factors "
            "(Use KMZ Altitude, Rotations and Scale Factors).";
  if (said.empty()) return;
  said = std::string(core.inputPath) + "\nThe stored read options changed what was read:" + said;
  core.aka_MessageBox(said.c_str(), "Read File", MB_ICONINFORMATION);
}

bool Read(TVexaBase& core, const TQuietFile& file, TQuietResult* result) {
  if (file.inputType >= kInputTypes) {
    *result = Ended(TQuietResult::kNotRead, Input_Type_Refusal());
    return false;
  }
  if (!my_strcpy(core.inputPath, sizeof core.inputPath, file.input)) {
    *result = Ended(TQuietResult::kNotRead, "input path too long");
    return false;
  }
  if (file.inputType >= 0) core.set.io.inputType = file.inputType;
  core.Set_importFlag();
  core.errorCount = 0;
  core.viewAbort = 0;
  core.quietMessage[0] = 0;
  core.Io().readOptionsUsed = {};
  core.Io().Do_Master_Read();
  if (Quiet_Read_Is_Good(core)) {
    Say_Stored_Read_Changes(core);
    return true;
  }
  *result = Ended(TQuietResult::kNotRead, Reason(core, file.input));
  return false;
}

bool Type_Written(const TVexaBase& core, unsigned writtenInputs) {
  if (!writtenInputs) return true;
  return core.set.io.inputType >= 0 && core.set.io.inputType < kInputTypes && (Input_Row(core.set.io.inputType).flags & writtenInputs);
}

// The kept records written as DXF whatever the output type, which stays.
int Save_Kept_Records(TVexaBase& core, const char* output, std::string* reason) {
  if (!my_strcpy(core.outputPath, sizeof core.outputPath, output)) return Fail(reason, "output path too long");
  TKeepValues kept;
  kept.Set(core.set.out.outputType, int(kOutDxf));
  kept.Set(core.Io().outNameChosen, 1);
  core.quietMessage[0] = 0;
  core.Io().Do_Save_Other_Files();
  return core.errorCount != 0 ? Fail(reason, Reason(core, output)) : 0;
}

// A drawing kept as DXF records: DXF output gets the records, as the
// DXF-to-DXF dialog's Save writes them; then the drawing is built as its
// Convert builds it, so that the totals and any other output are an
// ordinary read's.
bool Build_Kept_Records(TVexaBase& core, const TQuietFile& file, bool writeRecords, bool* written,
                        TQuietResult* result) {
  if (core.currentModel->dxfToDxfMode != kDxfKeptRecords) return true;
  if (writeRecords && file.outputType == kOutDxf) {
    std::string why;
    if (Save_Kept_Records(core, file.output, &why)) {
      *result = Ended(TQuietResult::kNotWritten, why);
      return false;
    }
    *written = true;
  }
  core.Model().Convert_Special_DXF();
  if (core.errorCount == 0 && core.currentModel->firstDXF) {
    // The colour division an ordinary read makes at its end.
    if (core.set.dxf.dxfDivide) {
      std::vector<tag_DXF_LAYER*> shown;
      for (tag_DXF_LAYER* l = core.currentModel->firstLayer; l; l = l->next)
        if (l->display) shown.push_back(l);
      for (tag_DXF_LAYER* l : shown) core.Dxf().aka_Divide_MultiColor_Layer(l);
    }
    core.Model().After_Read_Setup();
  }
  if (core.errorCount == 0 && core.currentModel->firstDXF) return true;
  *result = Ended(TQuietResult::kNotBuilt, Reason(core, file.input));
  return false;
}

// The model shown in the view for the write, closed again however it ends.
class TShownView {
 public:
  TShownView(TVexaBase& core, bool show) : core_(core), shown_(show) {
    if (!shown_) return;
    core_.View().aka_Open_Viewer();
    core_.View().aka_View_3D();
  }
  ~TShownView() {
    if (shown_) core_.View().aka_Close_Viewer(1);
  }
  TShownView(const TShownView&) = delete;
  TShownView& operator=(const TShownView&) = delete;

 private:
  TVexaBase& core_;
  bool shown_;
};
}  // namespace

TConverterRun::TConverterRun(TVexaBase& core) {
  // The output named is the user's choice; the input, and what the files
  // beside the output are, are not.
  if (!core.Io().writeRun)
    run_.emplace(core, TWritePolicy{.mainChosen = true, .replaceAgreed = false, .ask = false,
                                    .keptBecause = "only the output named is replaced"});
}

TQuietRun::TQuietRun(TVexaBase& core) : core_(core), quiet_(core.quietMode), unattended_(core.unattendedRun) {
  core.quietMode = 1;
  core.unattendedRun = 1;
}

TQuietRun::~TQuietRun() {
  core_.quietMode = quiet_;
  core_.unattendedRun = unattended_;
}

TMemoryView::TMemoryView(TVexaBase& core, int width, int height) : core_(core), useOgl_(core.set.render.useOgl) {
  gl_ = TGLContext::CreateMemory(width, height, &why_);
  if (!gl_ || !vexaogl) {
    gl_.reset();
    if (why_.empty()) why_ = "no OpenGL";
    return;
  }
  core.View().viewAreaWidth = width;
  core.View().viewAreaHeight = height;
  core.openGLStarted = vexaogl->Init(&gl_->Main());
  core.set.render.useOgl = 1;
  if (!core.openGLStarted) why_ = "OpenGL did not start on it";
}

TMemoryView::~TMemoryView() {
  // The view's surface goes before the context it belongs to.
  if (gl_ && vexaogl && core_.openGLStarted) vexaogl->CloseContext();
  core_.openGLStarted = 0;
  core_.set.render.useOgl = useOgl_;
}

bool TMemoryView::Ready() const { return gl_ && core_.openGLStarted; }

bool Quiet_Read_Is_Good(const TVexaBase& core) {
  const tag_OBJECT_DATA* m = core.currentModel;
  if (core.errorCount != 0) return false;
  if (m->firstDXF) return true;
  const tag_SANM_DATA* grid = m->currentGrid;
  return m->demActive && grid && grid->heights;
}

TQuietResult Convert_Quietly(TVexaBase& core, const TQuietFile& file) {
  if (!file.input) return Ended(TQuietResult::kNotRead, "missing arguments");
  const bool writes = file.write || (file.output && std::strcmp(file.output, "-") != 0);
  Note_Input(core, file.input);
  // An output the run may not write is refused before a read that could
  // take long: the save's plan would refuse it all the same.
  if (writes && !file.write) {
    const std::string refused = Main_Output_Refusal(core, file.output);
    if (!refused.empty()) return Ended(TQuietResult::kNotWritten, Without_Path(refused, file.output));
  }
  std::optional<TMemoryView> memoryView;
  if (Wants_Memory_View(core, file, writes)) {
    memoryView.emplace(core, kViewWidth, kViewHeight);
    if (!memoryView->Ready())
      return Ended(TQuietResult::kNotWritten, "no OpenGL view for the picture" + Reason_Line(memoryView->Why()));
  }
  // Nobody is there to answer: the run asks nothing.
  TQuietRun quiet(core);
  TQuietResult result;
  if (!Read(core, file, &result)) return result;
  const bool typeWritten = Type_Written(core, file.writtenInputs);
  bool written = false;
  if (!Build_Kept_Records(core, file, writes && typeWritten && !file.write, &written, &result)) return result;
  if (file.process && !file.process(core)) return Ended(TQuietResult::kStopped);
  if (!typeWritten) return Ended(TQuietResult::kNotConverted);
  if (written || !writes) return Ended(written ? TQuietResult::kWritten : TQuietResult::kReadOnly);

  TShownView view(core, file.showView || (!file.write && file.outputType == kOutBmp));
  if (file.write) {
    core.errorCount = 0;
    core.quietMessage[0] = 0;
    if (file.write(core)) return Ended(TQuietResult::kWritten);
    return Ended(TQuietResult::kNotWritten, Reason(core, core.outputPath));
  }
  std::string why;
  if (Save_Quietly(core, file.output, file.outputType, &why) != 0) return Ended(TQuietResult::kNotWritten, why);
  return Ended(TQuietResult::kWritten);
}

int Save_Quietly(TVexaBase& core, const char* output, int outputType, std::string* reason) {
  if (!output) return Fail(reason, "missing arguments");
  if (!Is_Output_Type(outputType)) return Fail(reason, Output_Type_Refusal());
  if (!my_strcpy(core.outputPath, sizeof core.outputPath, output)) return Fail(reason, "output path too long");
  TQuietRun quiet(core);
  // The path is chosen: no box asks for it, whatever the save goes through.
  TKeepValues kept;
  kept.Set(core.Io().outNameChosen, 1);
  core.set.out.outputType = outputType;
  core.Set_exportFlag();
  core.Set_maxIndexFlag();
  core.quietMessage[0] = 0;
  core.Io().Do_Master_Save();
  return core.errorCount != 0 ? Fail(reason, Reason(core, output)) : 0;
}

bool Is_Output_Type(long type) { return type >= 0 && type < kOutputTypes; }
std::string Output_Type_Refusal() { return "output type must be 0 to " + std::to_string(kOutputTypes - 1); }
std::string Input_Type_Refusal() { return "input type must be 0 to " + std::to_string(kInputTypes - 1); }

bool NoShow_Writes_Input_Type(int inputType) {
  return inputType >= 0 && inputType < kInputTypes && (Input_Row(inputType).flags & kNoShowInput);
}

bool NoShow_Output_Path(const TVexaBase& core, const std::string& input, std::string* output) {
  const int kind = core.exportFileKind;
  std::string folder;
  if (kind >= 0 && kind < kFileKinds && core.Io().outFolders[kind][0]) {
    char drive[3], dir[256], name[256], ext[256];
    if (my_fnsplit(core.Io().outFolders[kind], drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext))
      folder = std::string(drive) + dir;
  }
  if (folder.empty()) {
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return false;
    folder = std::string(cwd) + "/";
  }
  const size_t slash = input.rfind('/');
  std::string base = slash == std::string::npos ? input : input.substr(slash + 1);
  const size_t dot = base.rfind('.');
  if (dot != std::string::npos && dot > 0) base.erase(dot);
  *output = folder + base + Output_Extension(core);
  return output->size() < sizeof core.outputPath;
}

namespace {
// A kind that -noshow does not convert is refused by the kind, before a
// read that could take seconds and gigabytes only to be dropped: 0 for a
// kind it converts, else the run's status, said. A file that is not known
// is said as the read says it.
int NoShow_Refusal(TVexaBase& core, const std::string& input) {
  TQuietRun quiet(core);
  my_strcpy(core.inputPath, sizeof core.inputPath, input.c_str());
  core.Set_importFlag();
  core.quietMessage[0] = 0;
  if (!core.Io().Universal_File_Indentifier()) {
    Say("nothing could be read from ", input + Reason_Line(Reason(core, input.c_str())));
  } else if (!NoShow_Writes_Input_Type(core.set.io.inputType)) {
    Say("this kind of file is not converted: ", input);
  } else {
    return 0;
  }
  core.errorCount = 0;
  return 1;
}
}  // namespace

int Run_NoShow(TVexaBase& core, const std::string& input) {
  if (input.empty() || input.size() >= sizeof core.inputPath) {
    Say("the file's path is too long", "");
    return 1;
  }
  std::string output;
  if (!NoShow_Output_Path(core, input, &output)) {
    Say("the output path is too long: ", output);
    return 1;
  }
  if (const int refused = NoShow_Refusal(core, input)) return refused;
  // Nobody named the output: a file of its name stays, and so does the input.
  const TWriteRun run(core, {.mainChosen = false, .replaceAgreed = false, .ask = false,
                             .keptBecause = "vexa -noshow replaces no file"});
  TQuietFile file;
  file.input = input.c_str();
  file.writtenInputs = kNoShowInput;
  file.output = output.c_str();
  file.outputType = core.set.out.outputType;
  core.Io().savedFiles.clear();
  const TQuietResult result = Convert_Quietly(core, file);
  switch (result.step) {
    case TQuietResult::kWritten:
      // A per-layer save writes files of its own names.
      if (core.Io().savedFiles.empty()) std::fprintf(stderr, "vexa: wrote %s\n", output.c_str());
      for (const std::string& written : core.Io().savedFiles) std::fprintf(stderr, "vexa: wrote %s\n", written.c_str());
      break;
    case TQuietResult::kNotConverted:
      Say("this kind of file is not converted: ", input);
      break;
    case TQuietResult::kNotWritten:
      Say("could not write ", output + Reason_Line(result.reason));
      break;
    case TQuietResult::kNotBuilt:
      Say("could not convert ", input + Reason_Line(result.reason));
      break;
    default:
      Say("nothing could be read from ", input + Reason_Line(result.reason));
  }
  core.Model().Clear_Memory();
  core.errorCount = 0;
  return result.step == TQuietResult::kWritten ? 0 : 1;
}

int Vexa_Convert(TVexaBase& core, const char* input, const char* output, int outputType, std::string* totals,
                 std::string* error, int inputType) {
  if (!input || !output) return Fail(error, "missing arguments");
  const TConverterRun run(core);
  TQuietFile file;
  file.input = input;
  file.inputType = inputType;
  file.output = output;
  file.outputType = outputType;
  file.process = [totals](TVexaBase& c) {
    if (totals) *totals = Model_Totals(c);
    return true;
  };
  const TQuietResult result = Convert_Quietly(core, file);
  const std::string why = Reason_Line(result.reason);
  switch (result.step) {
    case TQuietResult::kWritten:
    case TQuietResult::kReadOnly:
      return 0;
    case TQuietResult::kNotBuilt:
      return Fail(error, std::string("converting ") + input + " failed" + why);
    case TQuietResult::kNotWritten:
      return Fail(error, std::string("writing ") + output + " failed" + why);
    default:
      return Fail(error, std::string("reading ") + input + " failed" + why);
  }
}

std::string Model_Totals(TVexaBase& core) {
  // What a save writes: the shown layers. A hidden layer is counted apart.
  long layers = 0, hidden = 0, vertices = 0, edges = 0, faces = 0;
  for (tag_DXF_LAYER* l = core.currentModel->firstLayer; l; l = l->next) ++(l->display ? layers : hidden);
  for (tag_DXF_DATA* c = core.currentModel->firstDXF; c; c = c->next) {
    if (c->layer && !c->layer->display) continue;
    vertices += c->vertexCount;
    edges += c->edgeCount;
    faces += c->faceCount;
  }
  char line[200];
  std::snprintf(line, sizeof line, "layers=%ld vertices=%ld edges=%ld faces=%ld", layers, vertices, edges, faces);
  std::string totals = line;
  if (hidden) totals += " hidden=" + std::to_string(hidden);
  const tag_SANM_DATA* grid = core.currentModel->currentGrid;
  if (core.currentModel->demActive && grid && grid->heights) {
    std::snprintf(line, sizeof line, " grid=%dx%d", grid->columns, grid->rows);
    totals += line;
  }
  return totals;
}

int Vexa_Grid_Step(TVexaBase& core, int step, std::string* error) {
  if (!core.currentModel->demActive) return Fail(error, "no elevation grid");
  if (step < 1) return Fail(error, "the step must be 1 or more");
  // Steps 1, 2, 4 and 8 are the dialog's buttons; any other its picked step.
  static const int kChoice[9] = {-1, 0, 1, -1, 2, -1, -1, -1, 3};
  core.demStepIndex = step <= 8 && kChoice[step] >= 0 ? kChoice[step] : 4;
  core.demPickedStep = step;
  core.demStepBySize = kGridStepPicked;
  return 0;
}

int Vexa_Grid_To_Mesh(TVexaBase& core, int step, std::string* error) {
  if (!core.currentModel->demActive) return Fail(error, "no elevation grid to convert");
  if (Vexa_Grid_Step(core, step, error)) return 1;
  TQuietRun quiet(core);
  core.quietMessage[0] = 0;
  core.TerrainFormats().Convert_DEM_To_3D();
  if (core.currentModel->demActive || !core.currentModel->firstDXF)
    return Fail(error, "converting the grid to a mesh failed" + Reason_Line(Reason(core, "")));
  return 0;
}

int Vexa_Save(TVexaBase& core, const char* output, int outputType, std::string* error) {
  if (!output) return Fail(error, "missing arguments");
  const TConverterRun run(core);
  if (const std::string refused = Main_Output_Refusal(core, output); !refused.empty())
    return Fail(error, std::string("writing ") + output + " failed" + Reason_Line(Without_Path(refused, output)));
  std::string why;
  if (Save_Quietly(core, output, outputType, &why) == 0) return 0;
  return Fail(error, std::string("writing ") + output + " failed" + Reason_Line(why));
}

int Vexa_Batch(TVexaBase& core, const char* outputFolder, int outputType, const std::vector<std::string>& patterns,
               int overwrite, std::string* report) {
  std::string folder = outputFolder ? outputFolder : "";
  if (!folder.empty() && folder.back() != '/') folder += '/';
  if (!my_strcpy(core.Commands().batchOutputFolder, sizeof core.Commands().batchOutputFolder, folder.c_str()))
    return Fail(report, "output folder path too long");
  if (!Is_Output_Type(outputType)) return Fail(report, Output_Type_Refusal());
  core.Storage().DeleteBatchPaths();
  int empty = 0;
  for (const std::string& p : patterns) {
    empty += p.empty() ? 1 : 0;
    if (!core.Commands().Add_Batch_Path(p.c_str()) && p.size() > 259) return Fail(report, "path too long: " + p);
  }
  core.set.out.outputType = outputType;
  core.batchOverwrite = overwrite ? 1 : 0;
  core.Commands().Run_Batch_Conversion();
  // An empty pattern finds nothing, as a pattern that matches nothing does.
  for (int i = 0; i < empty; ++i) {
    core.Commands().batchProblems.push_back("\"\": no file matches this pattern");
    std::fprintf(stderr, "Batch Convert: \"\": no file matches this pattern\n");
  }
  if (report)
    *report = "written=" + std::to_string(core.Commands().batchWritten) +
              (core.Commands().batchCancelled ? " cancelled" : "");
  return core.Commands().batchProblems.empty() && !core.Commands().batchCancelled ? 0 : 1;
}
