// Conversions without a window: `vexa -noshow FILE`, the converter
// `vexa_convert` and its batch (the Batch dialog's run too), and the
// thumbnails, which the tests and benchmarks call as well. Every one is a
// quiet run and goes one way, Convert_Quietly: read, judged by one rule,
// written by one save. Nothing asks; messages go to the caller or to
// stderr. Nothing here needs the toolkit, X11 or the window GL.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "io/write_plan.h"

class TGLContext;
class TVexaBase;

// Silent and unattended for as long as the run lasts, however it ends: no
// box waits for an answer, and the switches are as they were afterwards.
class TQuietRun {
 public:
  explicit TQuietRun(TVexaBase& core);
  ~TQuietRun();
  TQuietRun(const TQuietRun&) = delete;
  TQuietRun& operator=(const TQuietRun&) = delete;

 private:
  TVexaBase& core_;
  int quiet_, unattended_;
};

// An OpenGL view in memory, of the given size, for a run without a window;
// closed, and the user's OpenGL choice back, however the run ends.
class TMemoryView {
 public:
  TMemoryView(TVexaBase& core, int width, int height);
  ~TMemoryView();
  TMemoryView(const TMemoryView&) = delete;
  TMemoryView& operator=(const TMemoryView&) = delete;
  bool Ready() const;
  // Why it is not ready; empty when it is.
  const std::string& Why() const { return why_; }

 private:
  TVexaBase& core_;
  int useOgl_;
  std::unique_ptr<TGLContext> gl_;
  std::string why_;
};

// The run of the converter's one file, unless a run is going on already
// (a tool that reads and saves in two steps keeps one run over both).
class TConverterRun {
 public:
  explicit TConverterRun(TVexaBase& core);
  TConverterRun(const TConverterRun&) = delete;
  TConverterRun& operator=(const TConverterRun&) = delete;

 private:
  std::optional<TWriteRun> run_;
};

// One file of a quiet run.
struct TQuietFile {
  const char* input = nullptr;
  // The open box's type that identification starts from; -1 keeps the core's.
  int inputType = -1;
  // Only input types whose row has this flag are written (kNoShowInput,
  // kBatchInput); 0 writes every type.
  unsigned writtenInputs = 0;
  // Null or "-" only reads.
  const char* output = nullptr;
  int outputType = 0;
  // The view shows the model before the write, as the window's batch does.
  // A picture of the view always has it.
  bool showView = false;
  // Between a good read and the write; false ends the file there.
  std::function<bool(TVexaBase&)> process;
  // A writer of the run's own instead of the save (the thumbnails' picture);
  // false when it wrote nothing.
  std::function<bool(TVexaBase&)> write;
};

struct TQuietResult {
  enum Step {
    kWritten,
    kReadOnly,      // read well, nothing asked to be written
    kNotRead,       // the read broke the rule for a good read
    kNotConverted,  // read well, but of a type this run does not write
    kStopped,       // ended by the run's own step
    kNotBuilt,      // a drawing kept as records could not be built
    kNotWritten,
  };
  Step step = kNotRead;
  // The program's own message, on one line and without the path it usually
  // starts with; empty when none was given.
  std::string reason;
  bool Good() const { return step == kWritten || step == kReadOnly; }
};

// The rule for a good read: nothing counted an error, and the work area
// holds what was read: mesh chunks, a drawing kept as records, or a grid.
bool Quiet_Read_Is_Good(const TVexaBase& core);

// Reads `file.input`, processes and writes it. The model stays in the core.
// A drawing read as "_DXF To DXF" is written as its kept records when the
// output type is DXF, then built into a model (divided by colour when the
// DXF Divide option is on), which any other output type writes.
TQuietResult Convert_Quietly(TVexaBase& core, const TQuietFile& file);

// The one save of a quiet run: the model the core holds written to `output`
// as `outputType` through the save dispatch. 0 when it was written;
// otherwise `reason` is the program's own message.
int Save_Quietly(TVexaBase& core, const char* output, int outputType, std::string* reason);

// "output type must be 0 to N" and "input type must be 0 to N", N from the
// format table.
bool Is_Output_Type(long type);
std::string Output_Type_Refusal();
std::string Input_Type_Refusal();

// Input types whose models the silent conversion writes.
bool NoShow_Writes_Input_Type(int inputType);

// The output name: the output folder of the preferred output kind (else the
// current folder), the input's base name, the extension of that kind's save
// pattern. False when the result does not fit the core's path buffer.
bool NoShow_Output_Path(const TVexaBase& core, const std::string& input, std::string* output);

// Reads `input` and writes it as the preferences' output type. 0 when the
// file was written, 1 otherwise (an empty name is a path that was too long).
int Run_NoShow(TVexaBase& core, const std::string& input);

// `output` "-" only reads. Returns 0 on success; otherwise `error` says why.
// `totals` receives "layers=N vertices=N edges=N faces=N" of the shown
// layers, what a save writes, after a good read (hidden layers add
// " hidden=N", a grid " grid=COLUMNSxROWS"). `inputType` is the type a user picks
// in the open box, for files no content test knows; -1 lets the file's
// extension and content decide.
int Vexa_Convert(TVexaBase& core, const char* input, const char* output, int outputType, std::string* totals,
                 std::string* error, int inputType = -1);

// The model's totals as Vexa_Convert reports them.
std::string Model_Totals(TVexaBase& core);

// Converts the grid the core holds into a mesh, sampled every `step`
// cells ("Convert to 3D" as a quiet run makes it). 0 when a mesh came out.
int Vexa_Grid_To_Mesh(TVexaBase& core, int step, std::string* error);

// Picks the write step of the grid the core holds, as the step dialog
// would: every `step` cells for the saves that follow. 0 when it was taken.
int Vexa_Grid_Step(TVexaBase& core, int step, std::string* error);

// The save half alone, for a model the core already holds.
int Vexa_Save(TVexaBase& core, const char* output, int outputType, std::string* error);

// What `vexa_convert --batch` runs: the batch command after its dialog's OK,
// over `patterns` into `outputFolder`. Returns 0 when every file converted;
// `report` receives the count written; each problem went to stderr and
// stays in the commands part's batchProblems.
int Vexa_Batch(TVexaBase& core, const char* outputFolder, int outputType, const std::vector<std::string>& patterns,
               int overwrite, std::string* report);
