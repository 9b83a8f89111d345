// What went wrong in the last batch run (TCommandsPart::batchProblems): one
// "path: reason" per file that failed.
#pragma once

#include <string>
#include <vector>

struct TBatchProblems : std::vector<std::string> {
  using std::vector<std::string>::vector;
  using std::vector<std::string>::operator=;
};
