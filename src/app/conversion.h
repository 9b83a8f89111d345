// Conversions without a window: `vexa -noshow FILE`, the converter
// `vexa_convert` and its batch, which the tests and benchmarks call too.
// Every one is a quiet run: nothing asks, messages go to the caller or to
// stderr. Nothing here needs the toolkit, X11 or the window GL.
#pragma once

#include <string>
#include <vector>

class TVexaBase;

// Silent and unattended for as long as the run lasts.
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
// `totals` receives "layers=N vertices=N edges=N faces=N" after a good read
// (a grid adds " grid=COLUMNSxROWS"). `inputType` is the type a user picks
// in the open box, for files no content test knows; -1 lets the file's
// extension and content decide. A drawing read as "_DXF To DXF" is written
// as its kept records when `outputType` is DXF, then built into a model
// (divided by colour when the DXF Divide option is on), whose totals are
// reported and which any other output type writes.
int Vexa_Convert(TVexaBase& core, const char* input, const char* output, int outputType, std::string* totals,
                 std::string* error, int inputType = -1);

// The model's totals as Vexa_Convert reports them.
std::string Model_Totals(TVexaBase& core);

// Converts the grid the core holds into a mesh, sampled every `step`
// cells ("Convert to 3D" as a quiet run makes it). 0 when a mesh came out.
int Vexa_Grid_To_Mesh(TVexaBase& core, int step, std::string* error);

// The save half alone, for a model the core already holds.
int Vexa_Save(TVexaBase& core, const char* output, int outputType, std::string* error);

// What `vexa_convert --batch` runs: the batch command after its dialog's OK,
// over `patterns` into `outputFolder`. Returns 0 when every file converted;
// `report` receives the count written; each problem went to stderr and
// stays in the commands part's batchProblems.
int Vexa_Batch(TVexaBase& core, const char* outputFolder, int outputType, const std::vector<std::string>& patterns,
               int overwrite, std::string* report);
