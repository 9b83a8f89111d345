// What went wrong in the last batch run or Multi Open
// (TCommandsPart::batchProblems): one "path: reason" per file that failed;
// and what its quiet runs said of the files they did read or write
// (left-out data, stored options, changed transparencies), which the
// window's user would otherwise never see.
#pragma once

#include <string>
#include <vector>

struct TBatchProblems : std::vector<std::string> {
  using std::vector<std::string>::vector;
  using std::vector<std::string>::operator=;
  std::vector<std::string> notes;
};

// The box the window shows once a batch has run, the failures under
// `heading` and the notes under `notesHeading`; empty when there is
// nothing to say.
std::string Batch_End_Text(const TBatchProblems& problems,
                           const char* heading = "These files could not be converted:",
                           const char* notesHeading = "Said while converting:");
