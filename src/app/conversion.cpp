#include "app/conversion.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/vexabase.h"
#include "commands/batch_problems.h"
#include "commands/commands_part.h"
#include "formats/kit/terrain_formats_part.h"
#include "formats/shared/dxf_part.h"
#include "io/format_table.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "io/output_name.h"
#include "io/special_modes.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/setting_scope.h"
#include "model/storage_part.h"
#include "platform/gl/gl_surface.h"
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

// A quiet run's own message on one line.
std::string QuietReason(const TVexaBase& core) { return Reason_Line(core.quietMessage); }

// The program's own message from a quiet run, on one line and without the
// path it usually starts with; empty when none was given.
std::string Reason(const TVexaBase& core, const char* path) {
  std::string text = core.quietMessage;
  const std::string lead = std::string(path) + "\n";
  if (text.compare(0, lead.size(), lead) == 0) text.erase(0, lead.size());
  return Reason_Line(std::move(text));
}

int Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return 1;
}

// Output type 18 pictures the view: a 640 x 480 memory view stands in for
// the window.
constexpr int kPictureType = 18;
constexpr int kViewWidth = 640, kViewHeight = 480;

bool Start_Offscreen_View(TVexaBase& core, std::unique_ptr<TGLContext>* gl, std::string* why) {
  *gl = TGLContext::CreateMemory(kViewWidth, kViewHeight, why);
  if (!*gl || !vexaogl) return false;
  core.View().viewAreaWidth = kViewWidth;
  core.View().viewAreaHeight = kViewHeight;
  core.openGLStarted = vexaogl->Init(&(*gl)->Main());
  core.useOgl = 1;
  return core.openGLStarted != 0;
}

// The kept records written as DXF whatever the output type, which stays.
int Save_Kept_Records(TVexaBase& core, const char* output, std::string* error) {
  if (!my_strcpy(core.outputPath, sizeof core.outputPath, output)) return Fail(error, "output path too long");
  {
    const auto dxf = Switch_For(core.outputType, kOutDxf);
    core.Io().outNameChosen = 1;
    core.quietMessage[0] = 0;
    core.Io().Do_Save_Other_Files();
    core.Io().outNameChosen = 0;
  }
  if (core.errorCount != 0) return Fail(error, std::string("writing ") + output + " failed" + Reason(core, output));
  return 0;
}
}  // namespace

TQuietRun::TQuietRun(TVexaBase& core) : core_(core), quiet_(core.quietMode), unattended_(core.unattendedRun) {
  core.quietMode = 1;
  core.unattendedRun = 1;
}

TQuietRun::~TQuietRun() {
  core_.quietMode = quiet_;
  core_.unattendedRun = unattended_;
}

bool NoShow_Writes_Input_Type(int inputType) {
  return inputType >= 0 && inputType < kInputTypes && (Input_Row(inputType).flags & kNoShowInput);
}

bool NoShow_Output_Path(const TVexaBase& core, const std::string& input, std::string* output) {
  const int kind = core.exportFileKind;
  std::string folder;
  if (kind >= 0 && kind < kFileKinds && core.outFolders[kind][0]) {
    char drive[3], dir[256], name[256], ext[256];
    if (my_fnsplit(core.outFolders[kind], drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext))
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

int Run_NoShow(TVexaBase& core, const std::string& input) {
  if (input.empty() || input.size() >= sizeof core.inputPath) {
    Say("the file's path is too long", "");
    return 1;
  }
  // Nobody is there to answer: the quiet run asks nothing.
  TQuietRun quiet(core);
  std::string output;
  if (!NoShow_Output_Path(core, input, &output)) {
    Say("the output path is too long: ", output);
    return 1;
  }
  if (access(input.c_str(), R_OK) != 0) {
    Say("cannot read ", input + ": " + std::strerror(errno));
    return 1;
  }
  my_strcpy(core.inputPath, sizeof core.inputPath, input.c_str());
  core.errorCount = 0;
  core.quietMessage[0] = 0;
  core.Io().Do_Master_Read();
  int status = 1;
  if (!core.currentModel->firstDXF) {
    Say("nothing could be read from ", input + QuietReason(core));
  } else if (!NoShow_Writes_Input_Type(core.inputType)) {
    Say("this kind of file is not converted: ", input);
  } else {
    core.SetCursor_ScreenBusy();
    my_strcpy(core.outputPath, sizeof core.outputPath, output.c_str());
    core.errorCount = 0;
    core.quietMessage[0] = 0;
    core.Io().outNameChosen = 1;
    Save_As_Kind(core, core.exportFileKind);
    core.Io().outNameChosen = 0;
    if (core.errorCount) {
      Say("could not write ", output + QuietReason(core));
    } else {
      std::fprintf(stderr, "vexa: wrote %s\n", output.c_str());
      status = 0;
    }
  }
  core.Model().Clear_Memory();
  core.errorCount = 0;
  return status;
}

int Vexa_Convert(TVexaBase& core, const char* input, const char* output, int outputType, std::string* totals,
                 std::string* error, int inputType) {
  auto fail = [&](const std::string& why) { return Fail(error, why); };
  if (!input || !output) return fail("missing arguments");
  if (!my_strcpy(core.inputPath, sizeof core.inputPath, input)) return fail("input path too long");
  std::unique_ptr<TGLContext> gl;
  if (outputType == kPictureType) {
    std::string why;
    if (!Start_Offscreen_View(core, &gl, &why)) return fail("no OpenGL view for the picture: " + why);
  }
  // The view's surface goes before the context it belongs to.
  struct TCloseView {
    std::unique_ptr<TGLContext>& gl;
    ~TCloseView() {
      if (gl && vexaogl) vexaogl->CloseContext();
    }
  } closeView{gl};
  // An unattended, silent run: no box waits for an answer.
  core.quietMode = 1;
  core.unattendedRun = 1;
  core.errorCount = 0;
  if (inputType >= 0) {
    if (inputType >= kInputTypes) return fail("input type must be 0 to " + std::to_string(kInputTypes - 1));
    core.inputType = inputType;
  }
  core.Set_importFlag();
  core.Io().Do_Master_Read();
  if (core.errorCount != 0 || !core.currentModel->firstLayer)
    return fail(std::string("reading ") + input + " failed" + Reason(core, input));
  bool written = false;
  if (core.currentModel->dxfToDxfMode == kDxfKeptRecords) {
    // A drawing kept as DXF records: DXF output gets the records, as the
    // DXF-to-DXF dialog's Save writes them; then the drawing is built as its
    // Convert builds it, so the totals and any other output are an ordinary
    // read's.
    if (std::string(output) != "-" && outputType == kOutDxf) {
      if (Save_Kept_Records(core, output, error)) return 1;
      written = true;
    }
    core.Model().Convert_Special_DXF();
    if (core.errorCount != 0 || !core.currentModel->firstDXF)
      return fail(std::string("converting ") + input + " failed" + Reason(core, input));
    // The colour division an ordinary read makes at its end.
    if (core.dxfDivide) {
      std::vector<tag_DXF_LAYER*> shown;
      for (tag_DXF_LAYER* l = core.currentModel->firstLayer; l; l = l->next)
        if (l->display) shown.push_back(l);
      for (tag_DXF_LAYER* l : shown) core.Dxf().aka_Divide_MultiColor_Layer(l);
    }
    core.Model().After_Read_Setup();
    if (core.errorCount != 0) return fail(std::string("converting ") + input + " failed" + Reason(core, input));
  }

  if (totals) *totals = Model_Totals(core);
  if (written || std::string(output) == "-") return 0;
  if (outputType == kPictureType) {
    core.View().aka_Open_Viewer();
    core.View().aka_View_3D();
  }
  return Vexa_Save(core, output, outputType, error);
}

std::string Model_Totals(TVexaBase& core) {
  long layers = 0, vertices = 0, edges = 0, faces = 0;
  for (tag_DXF_LAYER* l = core.currentModel->firstLayer; l; l = l->next) ++layers;
  for (tag_DXF_DATA* c = core.currentModel->firstDXF; c; c = c->next) {
    vertices += c->vertexCount;
    edges += c->edgeCount;
    faces += c->faceCount;
  }
  char line[200];
  std::snprintf(line, sizeof line, "layers=%ld vertices=%ld edges=%ld faces=%ld", layers, vertices, edges, faces);
  std::string totals = line;
  const tag_SANM_DATA* grid = core.currentModel->currentGrid;
  if (core.currentModel->demActive && grid && grid->heights) {
    std::snprintf(line, sizeof line, " grid=%dx%d", grid->columns, grid->rows);
    totals += line;
  }
  return totals;
}

int Vexa_Grid_To_Mesh(TVexaBase& core, int step, std::string* error) {
  if (!core.currentModel->demActive) return Fail(error, "no elevation grid to convert");
  if (step < 1) return Fail(error, "the step must be 1 or more");
  // Steps 1, 2, 4 and 8 are the dialog's buttons; any other its picked step.
  static const int kChoice[9] = {-1, 0, 1, -1, 2, -1, -1, -1, 3};
  core.demStepIndex = step <= 8 && kChoice[step] >= 0 ? kChoice[step] : 4;
  core.demPickedStep = step;
  core.quietMode = 1;
  core.unattendedRun = 1;
  core.quietMessage[0] = 0;
  core.TerrainFormats().Convert_DEM_To_3D();
  if (core.currentModel->demActive || !core.currentModel->firstDXF)
    return Fail(error, "converting the grid to a mesh failed" + Reason(core, ""));
  return 0;
}

int Vexa_Save(TVexaBase& core, const char* output, int outputType, std::string* error) {
  auto fail = [&](const std::string& why) { return Fail(error, why); };
  if (!output) return fail("missing arguments");
  if (outputType < 0 || outputType >= kOutputTypes) return fail("output type must be 0 to 48");
  if (!my_strcpy(core.outputPath, sizeof core.outputPath, output)) return fail("output path too long");
  core.quietMode = 1;
  core.unattendedRun = 1;
  core.outputType = outputType;
  core.Set_exportFlag();
  core.Set_maxIndexFlag();
  core.Io().outNameChosen = 1;
  core.quietMessage[0] = 0;
  core.Io().Do_Master_Save();
  core.Io().outNameChosen = 0;
  if (core.errorCount != 0) return fail(std::string("writing ") + output + " failed" + Reason(core, output));
  return 0;
}

int Vexa_Batch(TVexaBase& core, const char* outputFolder, int outputType, const std::vector<std::string>& patterns,
               int overwrite, std::string* report) {
  std::string folder = outputFolder ? outputFolder : "";
  if (!folder.empty() && folder.back() != '/') folder += '/';
  if (!my_strcpy(core.Commands().batchOutputFolder, sizeof core.Commands().batchOutputFolder, folder.c_str()))
    return Fail(report, "output folder path too long");
  if (outputType < 0 || outputType >= kOutputTypes) return Fail(report, "output type must be 0 to 48");
  core.Storage().DeleteBatchPaths();
  for (const std::string& p : patterns)
    if (!core.Commands().Add_Batch_Path(p.c_str()) && p.size() > 259) return Fail(report, "path too long: " + p);
  core.outputType = outputType;
  core.batchOverwrite = overwrite ? 1 : 0;
  core.Commands().Run_Batch_Conversion();
  if (report)
    *report = "written=" + std::to_string(core.Commands().batchWritten) +
              (core.Commands().batchCancelled ? " cancelled" : "");
  return core.Commands().batchProblems.empty() && !core.Commands().batchCancelled ? 0 : 1;
}
