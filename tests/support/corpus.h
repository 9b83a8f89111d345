// The public sample corpus as the tests reach it. A fresh clone has none
// beside it, so every test that reads a corpus file asks here and skips,
// saying why, when the file is not there. The folder is $VEXA_CORPUS_DIR
// when that is set, else ../shared/corpus beside the source tree. The house
// check `house.corpus_access` fails on a test that reaches it another way.
//
// Under CTest each find is noted ($VEXA_CORPUS_RECORD), and the entry
// `corpus.absent` runs every test that found a file once more against an
// empty corpus folder: each must pass or skip, never wait or fail.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The full path of `relative`, a file or folder of the corpus
// ("assimp-test-models/OBJ/box.obj"; "" for the corpus itself), when it is
// there; else "" with the reason in `why`.
std::string Corpus_Path(const std::string& relative, std::string* why = nullptr);

// The files under the corpus folder `relative` ("" for all), as paths
// relative to the corpus, sorted; none when it is not there.
std::vector<std::string> Corpus_Files(const std::string& relative = "");

// In a test body (or a helper that returns void): declares `var`, the full
// path of the corpus file or folder `relative`, or skips the test with the
// reason when it is not there.
#define CORPUS_PATH_OR_SKIP(var, relative)                                           \
  std::string var;                                                                   \
  if (std::string var##_why; (var = Corpus_Path((relative), &var##_why)).empty()) \
  GTEST_SKIP() << var##_why
