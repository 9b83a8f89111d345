/*
 * Drives the program without its window: reads a file, can turn a grid into a mesh, and writes the
 * result. The entry points put their arguments into fields of the shared TVexaBase, run one of its
 * steps such as Do_Master_Read or Do_Master_Save, and then judge the outcome from errorCount, the
 * model or the batch fields, because the steps' own results are not used. Vexa_Convert reads and
 * normally ends in Vexa_Save, while Vexa_Batch hands over a list of paths. Functions returning int
 * give 0 for success and 1 for failure, with the reason in a string that may be null.
 */
#include "commands/batch_problems.h"
#include "convert.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "formats/kit/terrain_formats_part.h"
#include "formats/shared/dxf_part.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "io/special_modes.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/storage_part.h"
#include "platform/gl/gl_surface.h"
#include "render/vexaogl.h"
#include "view/view_part.h"

namespace {
// Output type 18 pictures the view: a 640 x 480 memory view stands in for
// the window.
constexpr int kPictureType = 18;
constexpr int kViewWidth = 640, kViewHeight = 480;

bool Start_Offscreen_View(TVexaBase& core, std::unique_ptr<TGLContext>* gl, std::string* why) {
  *gl = TGLContext::CreateMemory(kViewWidth, kViewHeight, why);
  // Init needs both the context and the global vexaogl. The context goes back through gl, and the
  // caller has to keep it for as long as the view draws.
  if (!*gl || !vexaogl) return false;
  core.View().viewAreaWidth = kViewWidth;
  core.View().viewAreaHeight = kViewHeight;
  core.openGLStarted = vexaogl->Init(&(*gl)->Main());
  core.useOgl = 1;
  return core.openGLStarted != 0;
}

// The program's own message from a quiet run, on one line and without the
// path it usually starts with; empty when none was given.
std::string Reason(const TVexaBase& core, const char* path) {
  std::string text = core.quietMessage;
  // For path a.dxf, the message "a.dxf\nNo data\nfound" comes out as ": No data found". The colon
  // is part of the result, so callers append it directly and an empty message adds nothing.
  const std::string lead = std::string(path) + "\n";
  if (text.compare(0, lead.size(), lead) == 0) text.erase(0, lead.size());
  for (char& c : text)
    if (c == '\n') c = ' ';
  return text.empty() ? text : ": " + text;
}

// Returns 1 so that a caller can set the reason and leave in one statement.
int Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return 1;
}

// The kept records written as DXF whatever the output type, which stays.
int Save_Kept_Records(TVexaBase& core, const char* output, std::string* error) {
  if (!my_strcpy(core.outputPath, sizeof core.outputPath, output)) return Fail(error, "output path too long");
  const int keptType = core.outputType;
  core.outputType = kOutDxf;
  core.Io().outNameChosen = 1;
  // Cleared so that Reason can quote only what this write reports. errorCount is not reset, so it
  // has to be 0 on entry; Vexa_Convert returns before this point if the read counted an error.
  core.quietMessage[0] = 0;
  core.Io().Do_Save_Other_Files();
  core.Io().outNameChosen = 0;
  // Put back before the error test, so the type is restored on failure too.
  core.outputType = keptType;
  if (core.errorCount != 0) return Fail(error, std::string("writing ") + output + " failed" + Reason(core, output));
  return 0;
}
}  // namespace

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
    // Locals are destroyed in reverse order of declaration, so this runs on each later return
    // while gl still holds its context. For other output types gl is null and nothing is closed.
    ~TCloseView() {
      if (gl && vexaogl) vexaogl->CloseContext();
    }
  } closeView{gl};
  // An unattended, silent run: no box waits for an answer.
  core.quietMode = 1;
  core.unattendedRun = 1;
  core.errorCount = 0;
  // A negative type leaves core.inputType as it was.
  if (inputType >= 0) {
    if (inputType >= kInputTypes) return fail("input type must be 0 to " + std::to_string(kInputTypes - 1));
    core.inputType = inputType;
  }
  core.Set_importFlag();
  core.Io().Do_Master_Read();
  // A read that counts no error but yields no layer is a failure as well.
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
      // Keeps the same output from being written a second time by Vexa_Save below.
      written = true;
    }
    core.Model().Convert_Special_DXF();
    if (core.errorCount != 0 || !core.currentModel->firstDXF)
      return fail(std::string("converting ") + input + " failed" + Reason(core, input));
    // The colour division an ordinary read makes at its end.
    if (core.dxfDivide) {
      // The displayed layers are collected first, so the dividing loop does not follow next links
      // while the division works on the layers.
      std::vector<tag_DXF_LAYER*> shown;
      for (tag_DXF_LAYER* l = core.currentModel->firstLayer; l; l = l->next)
        if (l->display) shown.push_back(l);
      for (tag_DXF_LAYER* l : shown) core.Dxf().aka_Divide_MultiColor_Layer(l);
    }
    core.Model().After_Read_Setup();
    if (core.errorCount != 0) return fail(std::string("converting ") + input + " failed" + Reason(core, input));
  }

  // Taken before any view or save step, and also for output "-", which means read and count but
  // write no file.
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
  // Chunks are counted over the whole model, whether or not their layer is displayed: two chunks
  // of 8 vertices give vertices=16.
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
  // Step 4 gives index 2. Step 3 has no button and gives index 4, which goes with demPickedStep.
  // Testing step <= 8 first keeps a step such as 16 from reading past the table.
  core.demStepIndex = step <= 8 && kChoice[step] >= 0 ? kChoice[step] : 4;
  core.demPickedStep = step;
  core.quietMode = 1;
  core.unattendedRun = 1;
  core.quietMessage[0] = 0;
  core.TerrainFormats().Convert_DEM_To_3D();
  // Success is read from the model: the grid must be inactive and at least one chunk must exist.
  if (core.currentModel->demActive || !core.currentModel->firstDXF)
    return Fail(error, "converting the grid to a mesh failed" + Reason(core, ""));
  return 0;
}

int Vexa_Save(TVexaBase& core, const char* output, int outputType, std::string* error) {
  auto fail = [&](const std::string& why) { return Fail(error, why); };
  if (!output) return fail("missing arguments");
  // The 48 is written out here and in Vexa_Batch, so both texts have to follow kOutputTypes when
  // it changes.
  if (outputType < 0 || outputType >= kOutputTypes) return fail("output type must be 0 to 48");
  if (!my_strcpy(core.outputPath, sizeof core.outputPath, output)) return fail("output path too long");
  core.quietMode = 1;
  core.unattendedRun = 1;
  core.outputType = outputType;
  core.Set_exportFlag();
  core.Set_maxIndexFlag();
  // Set only around the save, and cleared before the error test so that a failed save does not
  // leave it on.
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
  // "out" becomes "out/", while a null or empty folder stays empty.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  if (!my_strcpy(core.Commands().batchOutputFolder, sizeof core.Commands().batchOutputFolder, folder.c_str()))
    return Fail(report, "output folder path too long");
  if (outputType < 0 || outputType >= kOutputTypes) return Fail(report, "output type must be 0 to 48");
  // Drops paths left from an earlier batch, which would otherwise run again with the new ones.
  core.Storage().DeleteBatchPaths();
  // A refused path ends the batch only if it is longer than 259 characters; one refused for
  // another reason is passed over.
  for (const std::string& p : patterns)
    if (!core.Commands().Add_Batch_Path(p.c_str()) && p.size() > 259) return Fail(report, "path too long: " + p);
  core.outputType = outputType;
  core.batchOverwrite = overwrite ? 1 : 0;
  core.Commands().Run_Batch_Conversion();
  if (report)
    *report = "written=" + std::to_string(core.Commands().batchWritten) +
              (core.Commands().batchCancelled ? " cancelled" : "");
  // A cancelled batch counts as failed even without problems, and its report reads, for example,
  // "written=3 cancelled".
  return core.Commands().batchProblems.empty() && !core.Commands().batchCancelled ? 0 : 1;
}
