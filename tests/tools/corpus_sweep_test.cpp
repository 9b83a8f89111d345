// The converter over every file of the public sample corpus: each file is
// read or refused with a message, never a crash or a sanitizer report; the
// files that read are also written, in turn through each writer.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/corpus.h"
#include "sweep_support.h"

namespace fs = std::filesystem;

namespace {
// Output types of the built writers: LightWave 1 and 2, VideoScape, Sculpt,
// Wavefront, STL ASCII and binary, RenderWare, Maya ASCII, DirectX text and
// binary, XGL, ZGL, XAML.
constexpr int kWriterTypes[] = {4, 5, 6, 7, 12, 13, 14, 24, 30, 31, 32, 34, 36, 48};

// The corpus by folder ("public-samples/rwx"), one test each: a process per
// file would cost more than the conversions.
std::string Folder_Of(const std::string& file) {
  const size_t first = file.find('/');
  const size_t second = first == std::string::npos ? first : file.find('/', first + 1);
  return second == std::string::npos ? (first == std::string::npos ? std::string(".") : file.substr(0, first))
                                      : file.substr(0, second);
}

std::vector<std::string> Corpus_Folders() {
  std::vector<std::string> folders;
  for (const std::string& f : Corpus_Files())
    if (folders.empty() || folders.back() != Folder_Of(f)) folders.push_back(Folder_Of(f));
  return folders;
}

bool Is_Picture_File(const std::string& file) {
  std::string ext = fs::path(file).extension().string();
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  for (const char* p : {".bmp", ".gif", ".iff", ".jpg", ".jpeg", ".png", ".tga", ".tif"})
    if (ext == p) return true;
  return false;
}

bool In_CI() {
  const char* ci = std::getenv("CI");
  return ci && std::strcmp(ci, "true") == 0;
}

TEST(CorpusSweep, CorpusIsPresent) {
  std::string why;
  if (Corpus_Path("", &why).empty()) {
    if (In_CI()) FAIL() << why;
    GTEST_SKIP() << why;
  }
}

class CorpusFolder : public ::testing::TestWithParam<std::string> {};

TEST_P(CorpusFolder, EveryFileReadsOrIsRefused) {
  const fs::path dir = Make_Scratch_Dir("corpus");
  size_t k = 0;
  for (const std::string& file : Corpus_Files()) {
    if (Folder_Of(file) != GetParam()) continue;
    // Pictures open as Bitmap to 3D, traced colour by colour into millions of
    // outline points that every writer would then take minutes over; their
    // reading and tracing have suites of their own.
    if (Is_Picture_File(file)) continue;
    SCOPED_TRACE(file);
    const std::string path = Corpus_Path(file);
    ASSERT_FALSE(path.empty()) << "gone from the corpus while the sweep ran";
    const SweepResult r = Sweep_Convert(path);
    if (r.status != 0) {
      EXPECT_FALSE(r.error.empty());
      EXPECT_FALSE(r.leftModel) << "a refused file left a model behind";
      continue;
    }
    EXPECT_GT(r.vertices, 0) << r.totals;
    const int type = kWriterTypes[k++ % std::size(kWriterTypes)];
    const SweepResult w = Sweep_Convert(path, (dir / "out").string(), type);
    EXPECT_TRUE(w.status == 0 || !w.error.empty()) << "type " << type;
  }
  Remove_Scratch_Dir(dir);
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusFolder, ::testing::ValuesIn(Corpus_Folders()),
                         [](const ::testing::TestParamInfo<std::string>& i) {
                           std::string name;
                           for (char c : i.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CorpusFolder);
}  // namespace
