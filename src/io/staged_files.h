// The files a save writes: each goes to a staged file beside its target and
// takes the target's place only when the whole save succeeded, so a failed
// save leaves what was there; devices and pipes are written in place.
#pragma once

#include <string>
#include <vector>

#include "io/io_part.h"

struct TIoPart::StagedFile {
  std::string asked;   // the path the writer named
  std::string target;  // the file it replaces (a link's own target)
  std::string staged;  // where the bytes go meanwhile
};

// The io part's list of them (TIoPart::stagedFiles), in the order opened.
struct TStagedFiles : std::vector<TIoPart::StagedFile> {
  using std::vector<TIoPart::StagedFile>::vector;
  using std::vector<TIoPart::StagedFile>::operator=;
};

struct TIoPart::TSavedFiles : std::vector<std::string> {
  using std::vector<std::string>::vector;
};
