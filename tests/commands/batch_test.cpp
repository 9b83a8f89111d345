// The batch conversion run over a folder of corpus files and fixtures.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "app/picture_part.h"
#include "commands/batch_problems.h"
#include "commands/commands_part.h"
#include "formats/kit/output_settings.h"
#include "io/iotypes.h"
#include "model/storage_part.h"
#include "support/core_test.h"
#include "support/corpus.h"
#include "support/files.h"
#include "textures/texture_settings.h"
#include "ui/my_bitmap.h"

namespace fs = std::filesystem;

namespace {
// The status line calls back, so a test can act between two files.
struct StatusUi : FakeUi {
  std::function<void(const std::string&)> onStatus;
  void StatusText(const char* text) override {
    FakeUi::StatusText(text);
    if (onStatus) onStatus(text ? text : "");
  }
};

class BatchTest : public testing::Test {
 protected:
  void SetUp() override {
    dir = Make_Scratch_Dir("batch_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    in = dir / "in";
    out = dir / "out";
    fs::create_directories(in);
    fs::create_directories(out);
    core = new TVexaBase;
    core->errorCount = 0;
  }
  void TearDown() override {
    core->Close_vexabase();
    delete core;
    vexa = nullptr;
    ClearMessageQueue();
    Remove_Scratch_Dir(dir);
  }
  // Copies a corpus file into the input folder; "" when done, else why not.
  std::string Copy_Corpus(const char* relative) {
    std::string why;
    const std::string path = Corpus_Path(relative, &why);
    std::error_code ec;
    if (!path.empty() && !fs::copy_file(path, in / fs::path(relative).filename(), ec)) why = ec.message();
    return why;
  }
  int Run(int type, const std::vector<std::string>& patterns, int overwrite = 0) {
    std::string report;
    return Vexa_Batch(*core, out.string().c_str(), type, patterns, overwrite, &report);
  }
  std::map<std::string, std::string> Outputs(const char* ext) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(out))
      if (e.path().extension() == ext) files[e.path().filename().string()] = Read_File(e.path());
    return files;
  }

  StatusUi ui;
  TVexaBase* core = nullptr;
  fs::path dir, in, out;
};

// A binary STL whose header promises five facets and holds none.
std::string Broken_Stl() {
  std::string s(80, ' ');
  s += std::string("\x05\0\0\0", 4);
  return s;
}

TEST_F(BatchTest, CorpusFolderToWavefrontMatchesDirectConversions) {
  for (const char* f : {"assimp-test-models/OBJ/box.obj", "assimp-test-models/STL/triangle.stl",
                        "assimp-test-models/STL/3DSMaxExport.STL", "public-samples/rwx/cube_blaxar.rwx",
                        "assimp-test-models/XGL/sample_official.xgl", "assimp-test-models/XGL/cubes_with_alpha.zgl"})
    if (const std::string why = Copy_Corpus(f); !why.empty()) GTEST_SKIP() << why;
  ASSERT_TRUE(Write_File(in / "broken.stl", Broken_Stl()));
  const std::vector<std::string> patterns = {(in / "*.obj").string(), (in / "*.stl").string(),
                                             (in / "*.rwx").string(), (in / "*.xgl").string(),
                                             (in / "*.zgl").string()};

  EXPECT_NE(Run(kOutObj, patterns), 0);  // the broken file is a problem
  EXPECT_EQ(core->Commands().batchWritten, 6);
  ASSERT_EQ(core->Commands().batchProblems.size(), 1u);
  EXPECT_EQ(core->Commands().batchProblems[0].rfind((in / "broken.stl").string() + ": ", 0), 0u)
      << core->Commands().batchProblems[0];
  EXPECT_GT(core->Commands().batchProblems[0].size(), (in / "broken.stl").string().size() + 2);
  // Every file showed its place in the run.
  for (int k = 1; k <= 7; ++k) {
    const std::string lead = "(File " + std::to_string(k) + " of 7) ";
    bool shown = false;
    for (const std::string& s : ui.status) shown = shown || s.rfind(lead, 0) == 0;
    EXPECT_TRUE(shown) << lead;
  }
  const auto first = Outputs(".obj");
  ASSERT_EQ(first.size(), 6u);
  EXPECT_FALSE(first.count("broken.obj"));
  // Each output reads back as the same model as a direct conversion's output.
  for (const auto& [name, bytes] : first) {
    const fs::path stem = fs::path(name).stem();
    fs::path source;
    for (const auto& e : fs::directory_iterator(in))
      if (e.path().stem() == stem) source = e.path();
    const fs::path direct = dir / ("direct_" + name);
    std::string totals, batchTotals, error;
    ASSERT_EQ(Vexa_Convert(*core, source.string().c_str(), direct.string().c_str(), kOutObj, &totals, &error), 0)
        << error;
    ASSERT_EQ(Vexa_Convert(*core, direct.string().c_str(), "-", 0, &totals, &error), 0) << error;
    ASSERT_EQ(Vexa_Convert(*core, (out / name).string().c_str(), "-", 0, &batchTotals, &error), 0) << error;
    EXPECT_EQ(batchTotals, totals) << name;
  }

  // Without Overwrite a rerun touches nothing; with it every output is new.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
  for (const auto& [name, bytes] : first) fs::last_write_time(out / name, old);
  Run(kOutObj, patterns);
  EXPECT_EQ(core->Commands().batchWritten, 0);
  EXPECT_EQ(Outputs(".obj"), first);
  for (const auto& [name, bytes] : first) EXPECT_EQ(fs::last_write_time(out / name), old) << name;
  Run(kOutObj, patterns, 1);
  EXPECT_EQ(core->Commands().batchWritten, 6);
  for (const auto& [name, bytes] : first) EXPECT_NE(fs::last_write_time(out / name), old) << name;
}

// A quiet batch to the view picture drew only its first file: the software
// view's picture left by that file's closed view stood in for the view, and
// every later file was written as a one-colour picture, counted as written.
// Each file's picture shows its own model.
TEST_F(BatchTest, ViewPicturesAfterTheFirstWereBlack) {
  const std::string square = "v 0 0 0\nv 5 0 0\nv 5 5 0\nv 0 5 0\nf 1 2 3 4\n";
  const std::string triangle = "v 0 0 0\nv 10 0 0\nv 0 10 0\nf 1 2 3\n";
  const std::string tall = "v 0 0 0\nv 1 0 0\nv 0 20 0\nf 1 2 3\n";
  ASSERT_TRUE(Write_File(in / "a.obj", square) && Write_File(in / "b.obj", triangle) && Write_File(in / "c.obj", tall));
  ASSERT_EQ(Run(kOutBmp, {(in / "*.obj").string()}), 0);
  const auto pictures = Outputs(".bmp");
  ASSERT_EQ(pictures.size(), 3u);
  std::set<std::string> seen;
  for (const auto& [name, bytes] : pictures) {
    SCOPED_TRACE(name);
    TMy_Bitmap picture(1);
    ASSERT_TRUE(core->Pictures().Read_Bitmap((out / name).c_str(), &picture));
    std::set<uint32_t> colours;
    for (int y = 0; y < picture.GetHeight(); y += 4)
      for (int x = 0; x < picture.GetWidth(); x += 4) colours.insert(picture.GetPixel(x, y));
    EXPECT_GT(colours.size(), 1u) << "a picture of one colour";
    EXPECT_TRUE(seen.insert(bytes).second) << "the same picture as another model's";
  }
}

// A listed file that does not exist, and a pattern that matches nothing,
// were dropped without a word: the run passed for a success. Each is named
// with its reason, and the files that are there are still converted.
TEST_F(BatchTest, ListedNamesThatFindNoFileAreNamed) {
  ASSERT_TRUE(Write_File(in / "tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"));
  fs::create_directories(in / "sub.dxf");
  const std::string missing = (in / "nonexist.dxf").string(), none = (in / "*.lwo").string(),
                    folder = (in / "sub.dxf").string();
  EXPECT_NE(Run(kOutObj, {missing, (in / "tri.obj").string(), none, folder, ""}), 0);
  EXPECT_EQ(core->Commands().batchWritten, 1);
  EXPECT_TRUE(fs::exists(out / "tri.obj"));
  // An empty pattern was dropped before the run could name it.
  const std::vector<std::string> expected = {missing + ": the file does not exist",
                                             none + ": no file matches this pattern",
                                             folder + ": this is a folder, not a file",
                                             "\"\": no file matches this pattern"};
  EXPECT_EQ(std::vector<std::string>(core->Commands().batchProblems.begin(), core->Commands().batchProblems.end()),
            expected);
  // Alone it is a run that converted nothing, no success.
  EXPECT_NE(Run(kOutObj, {""}), 0);
}

TEST_F(BatchTest, EscAfterTheSecondFileLeavesTwoOutputs) {
  for (const char* f : {"assimp-test-models/OBJ/box.obj", "assimp-test-models/STL/triangle.stl",
                        "public-samples/rwx/cube_blaxar.rwx", "assimp-test-models/XGL/sample_official.xgl"})
    if (const std::string why = Copy_Corpus(f); !why.empty()) GTEST_SKIP() << why;
  ui.onStatus = [](const std::string& s) {
    if (s.rfind("(File 3 of 4) ", 0) == 0) PostMessageA(nullptr, WM_KEYDOWN, VK_ESCAPE, 0);
  };
  EXPECT_NE(Run(kOutObj, {(in / "*").string()}), 0);
  EXPECT_EQ(core->Commands().batchCancelled, 1);
  EXPECT_EQ(Outputs(".obj").size(), 2u);
  EXPECT_FALSE(core->currentModel->firstDXF);
}

TEST_F(BatchTest, ZglNamesFoldersDuplicatesAndOwnInput) {
  if (const std::string why = Copy_Corpus("assimp-test-models/OBJ/box.obj"); !why.empty()) GTEST_SKIP() << why;
  fs::create_directories(in / "folder.obj");
  // A file that two patterns match is converted once; a folder is no file.
  EXPECT_EQ(Run(kOutZgl, {(in / "*.obj").string(), (in / "box.obj").string()}), 0);
  EXPECT_EQ(core->Commands().batchWritten, 1);
  EXPECT_TRUE(fs::exists(out / "box.zgl"));
  EXPECT_EQ(Outputs(".zgl").size(), 1u);
  EXPECT_EQ(Run(kOutXgl, {(in / "box.obj").string()}), 0);
  EXPECT_TRUE(fs::exists(out / "box.xgl"));

  // An output folder equal to the input folder never writes over the input.
  const std::string before = Read_File(in / "box.obj");
  std::string report;
  EXPECT_NE(Vexa_Batch(*core, in.string().c_str(), kOutObj, {(in / "box.obj").string()}, 1, &report), 0);
  EXPECT_EQ(core->Commands().batchWritten, 0);
  ASSERT_EQ(core->Commands().batchProblems.size(), 1u);
  EXPECT_EQ(Read_File(in / "box.obj"), before);
}

TEST_F(BatchTest, EngineeringModelsAreSavedAndDxfOptionsHoldForEveryFile) {
  for (const char* f : {"public-samples/nastran/plate.bdf", "public-samples/tecplot/cube_fetri_ivread.dat",
                        "assimp-test-models/OBJ/box.obj"})
    if (const std::string why = Copy_Corpus(f); !why.empty()) GTEST_SKIP() << why;
  tag_OBJECT_DATA* m = core->currentModel;
  m->dxfClosePolyline = m->dxfNoCheckPLine = m->dxfJoinOpenPLine = 1;
  std::vector<int> seen;
  ui.onStatus = [&](const std::string& s) {
    if (s.rfind("(File ", 0) == 0 && s.find(") " + in.string()) != std::string::npos)
      seen.push_back(m->dxfClosePolyline + m->dxfNoCheckPLine + m->dxfJoinOpenPLine);
  };
  EXPECT_EQ(Run(kOutStlAscii, {(in / "*.bdf").string(), (in / "*.dat").string(), (in / "*.obj").string()}), 0);
  EXPECT_EQ(core->Commands().batchWritten, 3);
  EXPECT_TRUE(fs::exists(out / "plate.stl"));
  EXPECT_TRUE(fs::exists(out / "cube_fetri_ivread.stl"));
  EXPECT_EQ(seen, (std::vector<int>{3, 3, 3}));
  // Afterwards the options are off and the texture options as they were.
  EXPECT_EQ(m->dxfClosePolyline + m->dxfNoCheckPLine + m->dxfJoinOpenPLine + m->dxfExtrude, 0);
}

// An elevation grid is read but a batch saves no grid: the run says so and
// does not pass for a success.
TEST_F(BatchTest, GridReadButNotSavedIsReportedNotPassedOver) {
  ASSERT_TRUE(Write_File(in / "grid.asc",
                         "ncols 2\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\n1 2\n3 4\n"));
  EXPECT_NE(Run(kOutObj, {(in / "*.asc").string()}), 0);
  EXPECT_EQ(core->Commands().batchWritten, 0);
  ASSERT_EQ(core->Commands().batchProblems.size(), 1u);
  EXPECT_NE(core->Commands().batchProblems[0].find("\"ArcInfo ASCII Grid\""), std::string::npos)
      << core->Commands().batchProblems[0];
  EXPECT_TRUE(fs::is_empty(out));
}

// The window's batch showed only the files that failed: what its quiet runs
// said of the files they wrote (the points and lines 3D Studio left out)
// went to stderr alone, where its user never looks, and a file kept because
// Overwrite was off was not said at all.
TEST_F(BatchTest, TheClosingBoxSaysWhatTheWrittenFilesLeftOut) {
  const std::string line = "0\nLINE\n8\nLN\n10\n0\n20\n2\n30\n0\n11\n1\n21\n2\n31\n0\n";
  const std::string face = "0\n3DFACE\n8\nMESH\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n12\n1\n22\n1\n32\n0\n13\n1\n23\n1\n33\n0\n";
  const std::string point = "0\nPOINT\n8\nPTS\n10\n5\n20\n5\n30\n1\n";
  auto dxf = [](const std::string& entities) { return "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n"; };
  ASSERT_TRUE(Write_File(in / "a_lines.dxf", dxf(line)));
  ASSERT_TRUE(Write_File(in / "b_mixed.dxf", dxf(face + line + point)));
  ASSERT_TRUE(Write_File(in / "c_face.dxf", dxf(face)));
  testing::internal::CaptureStderr();
  EXPECT_NE(Run(kOut3ds, {(in / "*.dxf").string()}), 0);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(core->Commands().batchWritten, 2);
  const TBatchProblems& said = core->Commands().batchProblems;
  ASSERT_EQ(said.size(), 1u);
  ASSERT_EQ(said.notes.size(), 1u);
  EXPECT_EQ(said.notes[0], (in / "b_mixed.dxf").string() + ": " + (out / "b_mixed.3ds").string() +
                               "\nLeft out: 1 point (layer PTS) and 1 line (layer LN): 3D Studio holds only faces.");
  EXPECT_EQ(Batch_End_Text(said), "These files could not be converted:\n" + said[0] +
                                      "\n\nSaid while converting:\n" + said.notes[0]);
  // A run that only wrote says only what it said.
  EXPECT_EQ(Run(kOut3ds, {(in / "c_face.dxf").string()}, 1), 0);
  EXPECT_EQ(Batch_End_Text(core->Commands().batchProblems), "");
  // Without Overwrite a file there was passed over without a word.
  const std::string before = Read_File(out / "c_face.3ds");
  testing::internal::CaptureStderr();
  EXPECT_EQ(Run(kOut3ds, {(in / "c_face.dxf").string()}), 0);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Read_File(out / "c_face.3ds"), before);
  EXPECT_EQ(Batch_End_Text(core->Commands().batchProblems),
            "Said while converting:\n" + (in / "c_face.dxf").string() + ": " + (out / "c_face.3ds").string() +
                " exists, and Overwrite is off: it was left as it was.");
}

// The closing box named a file that would not read twice: under "could not
// be converted" and again, with the same words, under "Said while converting".
TEST_F(BatchTest, TheClosingBoxNamesAFailedFileOnce) {
  ASSERT_TRUE(Write_File(in / "a_empty.obj", ""));
  ASSERT_TRUE(Write_File(in / "b_junk.obj", "not a model\n"));
  ASSERT_TRUE(Write_File(in / "c_tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"));
  testing::internal::CaptureStderr();
  EXPECT_NE(Run(kOutObj, {(in / "*.obj").string()}), 0);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(core->Commands().batchWritten, 1);
  const std::string text = Batch_End_Text(core->Commands().batchProblems);
  for (const char* file : {"a_empty.obj", "b_junk.obj"}) {
    const std::string path = (in / file).string();
    const size_t at = text.find(path);
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_EQ(text.find(path, at + 1), std::string::npos) << text;
  }
}

// A long batch's closing box was cut at 519 bytes, mid-name, hiding the
// failures after it: lines are shown whole as far as the box holds, the rest
// counted.
TEST(BatchEndText, ALongListShowsWholeLinesAndCountsTheRest) {
  TBatchProblems problems;
  for (int i = 0; i < 40; ++i)
    problems.push_back("/data/survey/tile_" + std::to_string(i) + ".dxf: File is an UNKNOWN type");
  problems.notes.push_back("/data/survey/b.dxf: Left out: 1 point (layer PTS): 3D Studio holds only faces.");
  const std::string text = Batch_End_Text(problems);
  EXPECT_LE(text.size(), 2000u);
  size_t shown = 0;
  for (const std::string& p : problems) shown += text.find("\n" + p + "\n") != std::string::npos;
  EXPECT_GT(shown, 20u);
  EXPECT_EQ(text.find("tile_" + std::to_string(shown) + ".dxf"), std::string::npos) << "one line cut";
  EXPECT_NE(text.find("... and " + std::to_string(40 - shown + 1) + " more lines that this box cannot hold."),
            std::string::npos)
      << text;
}

// A drawing with both profiles in use gives the base name and _1 to _3,
// each with one or both profiles turned round.
TEST_F(BatchTest, ExtrusionCombinationsAreWritten) {
  auto lw = [](const char* layer, const char* flags, const std::string& points) {
    const int count = int(std::count(points.begin(), points.end(), '\n') / 4);
    return std::string("0\nLWPOLYLINE\n8\n") + layer + "\n90\n" + std::to_string(count) + "\n70\n" + flags +
           "\n" + points;
  };
  const std::string square = "10\n0\n20\n0\n10\n4\n20\n0\n10\n4\n20\n4\n10\n0\n20\n4\n";
  const std::string up = "10\n0\n20\n0\n10\n0.5\n20\n1\n10\n0.5\n20\n3\n";
  const std::string down = "10\n0\n20\n0\n10\n0.5\n20\n-1\n10\n0.5\n20\n-3\n";
  Write_File(in / "plate.dxf", "0\nSECTION\n2\nENTITIES\n" + lw("SQ", "1", square) + lw("Bevel_U", "0", up) +
                                   lw("Bevel_L", "0", down) + "0\nENDSEC\n0\nEOF\n");
  core->currentModel->dxfExtrude = 1;
  core->batchExtrudeCombinations = 1;
  EXPECT_EQ(Run(kOutStlAscii, {(in / "*.dxf").string()}), 0);
  EXPECT_EQ(core->Commands().batchWritten, 4);
  std::set<std::string> tops;
  for (const char* name : {"plate.stl", "plate_1.stl", "plate_2.stl", "plate_3.stl"}) {
    ASSERT_TRUE(fs::exists(out / name)) << name;
    tops.insert(Read_File(out / name));
  }
  EXPECT_EQ(tops.size(), 4u);  // four different solids

  // A version was written over a file of its name without Overwrite.
  fs::remove_all(out);
  fs::create_directories(out);
  Write_File(out / "plate_2.stl", "the user's own");
  core->currentModel->dxfExtrude = 1;
  EXPECT_EQ(Run(kOutStlAscii, {(in / "*.dxf").string()}), 0);
  EXPECT_EQ(core->Commands().batchWritten, 3);
  EXPECT_EQ(Read_File(out / "plate_2.stl"), "the user's own");
  const std::vector<std::string>& notes = core->Commands().batchProblems.notes;
  EXPECT_NE(std::find(notes.begin(), notes.end(),
                      (out / "plate_2.stl").string() + " exists, and Overwrite is off: it was left as it was."),
            notes.end());
}

TEST_F(BatchTest, TextureOptionsComeBackAndAnEmptyListKeepsTheModel) {
  core->set.tex.textureSearchMsg = 1;
  core->set.out.copyTexturesOnSave = 1;
  core->set.out.embedTextures = 1;
  if (const std::string why = Copy_Corpus("assimp-test-models/OBJ/box.obj"); !why.empty()) GTEST_SKIP() << why;
  EXPECT_EQ(Run(kOutStlBinary, {(in / "box.obj").string()}), 0);
  EXPECT_EQ(core->set.tex.textureSearchMsg + core->set.out.copyTexturesOnSave + core->set.out.embedTextures, 3);
  // A model read before an empty run stays.
  std::string totals, error;
  ASSERT_EQ(Vexa_Convert(*core, (in / "box.obj").string().c_str(), "-", 0, &totals, &error), 0) << error;
  core->Storage().DeleteBatchPaths();
  core->Commands().Do_Batch_Read();
  EXPECT_TRUE(core->currentModel->firstDXF);
}
}  // namespace
