/*
 * Turns names under the corpus folder into full paths and notes the tests that found something
 * there. Corpus_Files goes through Corpus_Path, so a listing counts as a find just as a single
 * path does. The root is read from the environment on each call, so a changed variable takes
 * effect at the next lookup.
 */
#include "support/corpus.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace {

fs::path Corpus_Root() {
  const char* given = std::getenv("VEXA_CORPUS_DIR");
  if (given && *given) return given;
  return VEXA_DEFAULT_CORPUS_DIR;
}

// Notes the running test as one that found a corpus file, once per test, in
// $VEXA_CORPUS_RECORD/<pid>.txt: the program's path, then a test name a line.
void Note_Corpus_User() {
  const char* folder = std::getenv("VEXA_CORPUS_RECORD");
  if (!folder || !*folder) return;
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  if (!test) return;
  static std::mutex guard;
  static std::set<std::string> noted;
  std::lock_guard<std::mutex> lock(guard);
  const std::string name = std::string(test->test_suite_name()) + "." + test->name();
  if (!noted.insert(name).second) return;
  std::error_code ec;
  fs::create_directories(folder, ec);
  const fs::path file = fs::path(folder) / (std::to_string(::getpid()) + ".txt");
  // Asked before the stream opens, because opening for append creates the file and the program's
  // path would then never be written.
  const bool first = !fs::exists(file, ec);
  std::ofstream out(file, std::ios::app);
  if (first) out << fs::read_symlink("/proc/self/exe", ec).string() << "\n";
  out << name << "\n";
}

}  // namespace

std::string Corpus_Path(const std::string& relative, std::string* why) {
  const fs::path root = Corpus_Root();
  std::error_code ec;
  // A folder that exists but is empty counts as no corpus, even when `relative` is empty.
  if (!fs::is_directory(root, ec) || fs::is_empty(root, ec)) {
    if (why) *why = "no sample corpus at " + root.string() + " (VEXA_CORPUS_DIR gives its folder)";
    return "";
  }
  const fs::path path = relative.empty() ? root : root / relative;
  if (!fs::exists(path, ec)) {
    if (why) *why = "not in the sample corpus: " + path.string();
    return "";
  }
  Note_Corpus_User();
  return path.string();
}

std::vector<std::string> Corpus_Files(const std::string& relative) {
  std::vector<std::string> files;
  const std::string folder = Corpus_Path(relative);
  std::error_code ec;
  if (folder.empty() || !fs::is_directory(folder, ec)) return files;
  const fs::path root = Corpus_Root();
  // A failed step sets `ec` and ends the walk, leaving the files gathered so far.
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), root, ec).string());
  // Directory order is unspecified; sorting gives callers a repeatable list.
  std::sort(files.begin(), files.end());
  return files;
}
