// The plan of the files a save or a run writes. Every file (the output,
// the files of a save split per layer, what a writer puts beside them) is
// named before the first byte goes out and settled once against what is
// there: a file the user did not choose is never replaced without their
// word, and a run never writes over a file it read or wrote before.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "io/plan_refusal.h"

class TVexaBase;

// What a planned file is to its save.
enum class TPlanRole {
  kMain,       // the file the save is named for
  kPart,       // one file of a save split per layer or per block
  kCompanion,  // written beside a main or part file (a material library, a chart)
};

struct TPlannedFile {
  std::string wanted;  // the name its writer gives it
  std::string path;    // the name it gets: the wanted one, or numbered when that is taken
  TPlanRole role = TPlanRole::kMain;
  std::string what;    // what it is, in what is said ("the material library")
  // The file there at its owner's path (the main or part file before it)
  // names this one as its own, as an OBJ's "mtllib" does: replacing that
  // file with the user's word replaces this one too.
  bool namedByOwner = false;
  // For a companion: the file it belongs to, and how to tell whether that
  // file, as it is there, names a file of the given name as its own.
  std::string owner;
  bool (*namedBy)(const std::string& owner, const std::string& name) = nullptr;
};

// A file of the plan at `path`, wanted there.
inline TPlannedFile Planned_File(const std::string& path, TPlanRole role, const char* what) {
  TPlannedFile f;
  f.wanted = f.path = path;
  f.role = role;
  f.what = what;
  return f;
}

// Who agreed to what in one run.
struct TWritePolicy {
  bool mainChosen = true;      // the user named the main output (the save box, the command line)
  bool replaceAgreed = false;  // Overwrite: an existing file of a name the run writes may go
  bool ask = true;             // a run with the window asks about the files that exist
  // Why an existing file is left, for what is said ("Overwrite is off").
  const char* keptBecause = "";
};

// The files one run reads and writes (a batch, a quiet conversion, a run
// of thumbnails), by their identity, so that a link or a "./" form of a
// path is the file it names. While it lasts, the reads of the readers and
// the writes of the saves are noted in it; runs nest, the innermost counts.
class TWriteRun {
 public:
  TWriteRun(TVexaBase& core, const TWritePolicy& policy);
  ~TWriteRun();
  TWriteRun(const TWriteRun&) = delete;
  TWriteRun& operator=(const TWriteRun&) = delete;

  const TWritePolicy policy;
  // The file being converted now; a run's output never replaces it.
  std::string input;
  struct TNoted;
  struct TNotes;  // the noted files, by identity and by canonical path
  TNotes& notes;

 private:
  TVexaBase& core_;
  TWriteRun* outer_;
};

// Whether two paths name one file: the same identity when both exist, the
// same canonical path otherwise.
bool Same_File(const std::string& a, const std::string& b);

// A key that two paths of one file share: its identity when it exists, its
// canonical path otherwise.
std::string File_Key(const std::string& path);

// Noted in the run, when one is active (a read of a file of no name is not);
// Note_Input also makes `path` the run's input of the moment.
void Note_Read(TVexaBase& core, const std::string& path);
void Note_Input(TVexaBase& core, const std::string& path);
void Note_Written(TVexaBase& core, const std::string& path);

// Whether the run may write `path`: kOwnInput, kRead or kWritten with the
// text "the output would replace the input itself", "the file is read in
// this run", "the file is written from X in this run"; kNone when it may,
// and outside a run.
TPlanRefusal Run_Touch(const TVexaBase& core, const std::string& path);
inline std::string Run_Touches(const TVexaBase& core, const std::string& path) { return Run_Touch(core, path).text; }

// The files a save of `kind` to `path` writes, appended to `files`: the
// file itself (as `role`) and what its writer puts beside it.
void Plan_Files_Of(TVexaBase& core, int kind, const std::string& path, TPlanRole role,
                   std::vector<TPlannedFile>* files);

// The one step: every planned file checked against what exists and what
// the run read and wrote, before the first byte. A window save asks once
// about every file that exists and was not chosen, listing them; a quiet
// run numbers the companions that would replace a file, leaves the parts
// that exist (said), and refuses a main output it may not write. Files
// left are removed from `files`, numbered ones get their new path. False
// when the save must not go on (errorCount is then 1): said, or, when
// `refusal` is given, handed to the caller instead.
bool Settle_Plan(TVexaBase& core, std::vector<TPlannedFile>& files, TPlanRefusal* refusal = nullptr);

// Says once which files were written under another name, one line each
// ("<wanted> (the <what>) as <name>"), as Settle_Plan says its own; nothing
// when there are none.
void Say_Numbered(TVexaBase& core, const std::vector<std::string>& lines);

// The refusal Settle_Plan would give the main output `path` alone, before
// anything is read; empty when it may be written.
std::string Main_Output_Refusal(const TVexaBase& core, const std::string& path);

// The settled plan of the save running now, for its writers: the path a
// wanted name was given (itself when no plan names it).
class TPlanScope {
 public:
  TPlanScope(TVexaBase& core, const std::vector<TPlannedFile>& files);
  ~TPlanScope();
  TPlanScope(const TPlanScope&) = delete;
  TPlanScope& operator=(const TPlanScope&) = delete;
  const std::vector<TPlannedFile>& files;
  const TPlanScope* const outer;  // the plan of the save around this one
  std::unordered_map<std::string, size_t> byWanted;  // index into `files`

 private:
  TVexaBase& core_;
};
bool Plan_Active(const TVexaBase& core);
std::string Planned_Path(const TVexaBase& core, const std::string& wanted);
