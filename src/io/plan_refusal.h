// Why a file of a save's plan may not be written (io/write_plan.h), for
// callers that say it their own way.
#pragma once

#include <string>

struct TPlanRefusal {
  enum Why { kNone, kOwnInput, kRead, kWritten, kExists, kTwice, kDeclined, kNoFreeName } why = kNone;
  std::string path;  // the file refused
  std::string from;  // kWritten: the input it was made from
  std::string text;  // as the step says it
};
