/*
 * Checks path splitting and joining as pure text, then file lookup that ignores case on a real
 * temporary folder. The text tests accept both slash styles and drive letters and never touch the
 * disk. The lookup tests run each name through the single-call function and through a shared
 * finder, expecting the same path from both.
 */
#include "platform/rtl/paths.h"

#include "platform/rtl/filestream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

namespace {

struct SplitCase {
  const char* path;
  const char* drive;
  const char* dir;
  const char* name;
  const char* ext;
};

TEST(Paths, SplitWithEitherSeparatorAndDriveLetters) {
  // Only the last dot of the last part starts an extension: a.b.obj splits into a.b and .obj,
  // while the dot in dir.v2/name belongs to the folder. A drive may stand without any folder, as
  // in D:file.txt.
  const SplitCase cases[] = {
      {"C:\\models\\car.3ds", "C:", "\\models\\", "car", ".3ds"},
      {"c:/models/car", "c:", "/models/", "car", ""},
      {"/home/u/a.b.obj", "", "/home/u/", "a.b", ".obj"},
      {"textures\\wood.JPG", "", "textures\\", "wood", ".JPG"},
      {"mixed/dir\\file.x", "", "mixed/dir\\", "file", ".x"},
      {"noext", "", "", "noext", ""},
      {"D:file.txt", "D:", "", "file", ".txt"},
      {"dir.v2/name", "", "dir.v2/", "name", ""},
      {"", "", "", "", ""},
  };
  for (const SplitCase& c : cases) {
    UnicodeString drive, dir, name, ext;
    SplitPath(c.path, drive, dir, name, ext);
    EXPECT_EQ(drive.str(), c.drive) << c.path;
    EXPECT_EQ(dir.str(), c.dir) << c.path;
    EXPECT_EQ(name.str(), c.name) << c.path;
    EXPECT_EQ(ext.str(), c.ext) << c.path;
    // Splitting loses nothing: each separator stays with the folder and each dot with the
    // extension, so the four parts joined give back the input exactly.
    EXPECT_EQ((drive + dir + name + ext).str(), c.path);
  }
}

TEST(Paths, ExtractAndChange) {
  EXPECT_EQ(ExtractFileName("C:\\a\\b.obj").str(), "b.obj");
  EXPECT_EQ(ExtractFilePath("C:\\a\\b.obj").str(), "C:\\a\\");
  EXPECT_EQ(ExtractFileDir("/a/b.obj").str(), "/a");
  // The trailing separator is dropped from a folder, except at the root, where it is the whole
  // folder.
  EXPECT_EQ(ExtractFileDir("/b.obj").str(), "/");
  EXPECT_EQ(ExtractFileExt("dir.v2/name").str(), "");
  // No extension to replace here, so the new one is appended; cutting at the last dot of the whole
  // string would give dir.mtl.
  EXPECT_EQ(ChangeFileExt("dir.v2/name", ".mtl").str(), "dir.v2/name.mtl");
  EXPECT_EQ(ChangeFileExt("/x/model.OBJ", ".mtl").str(), "/x/model.mtl");
  EXPECT_EQ(JoinPath("/x", "y.txt").str(), "/x/y.txt");
  EXPECT_EQ(JoinPath("/x/", "y.txt").str(), "/x/y.txt");
  // The extension may be given with or without its dot and in any case, but it must match whole:
  // .stla is not .stl.
  EXPECT_TRUE(SameFileExt("a/B.StL", "stl"));
  EXPECT_TRUE(SameFileExt("a/B.StL", ".STL"));
  EXPECT_FALSE(SameFileExt("a/B.stla", ".stl"));
}

class TempDir : public ::testing::Test {
protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vexa_paths_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
  void touch(const std::string& rel) {
    TFileStream f(UnicodeString(dir_ + "/" + rel), fmCreate);
    f.Write("x", 1);
  }
  std::string dir_;
};

// One lookup, and many through one finder that reads each folder once: the
// same answers.
TEST_F(TempDir, CaseInsensitiveLookupFallsBackOnlyWhenNeeded) {
  ASSERT_TRUE(ForceDirectories(UnicodeString(dir_ + "/Textures")));
  touch("Textures/Wood.JPG");
  touch("model.mtl");
  // Two folders that differ only in case need a case-sensitive file system. Stone.jpg goes in just
  // one of them, so picking the wrong folder would miss it.
  ASSERT_TRUE(ForceDirectories(UnicodeString(dir_ + "/Maps")) && ForceDirectories(UnicodeString(dir_ + "/maps")));
  touch("maps/Stone.jpg");
  const std::pair<const char*, std::string> cases[] = {
      {"model.mtl", dir_ + "/model.mtl"},
      {"MODEL.MTL", dir_ + "/model.mtl"},
      {"textures\\wood.jpg", dir_ + "/Textures/Wood.JPG"},
      {"maps/stone.jpg", dir_ + "/maps/Stone.jpg"},  // the folder of its own spelling among two
      {"missing.jpg", ""},
      {"Textures", ""},  // a folder is no file
      {"missing/wood.jpg", ""},
  };
  // One finder serves all the names, so later lookups also test what it kept from earlier ones. It
  // is made after the files, since a folder already read may not show later additions.
  TFolderFinder finder;
  for (const auto& [name, found] : cases) {
    EXPECT_EQ(FindFileCaseInsensitive(dir_, name).str(), found) << name;
    EXPECT_EQ(finder.Find(dir_, name).str(), found) << name;
  }
  // A false answer only means the file may be there; the different spelling of model.mtl must not
  // count as absent.
  EXPECT_FALSE(finder.Surely_Absent(dir_, "MODEL.mtl"));
  EXPECT_TRUE(finder.Surely_Absent(dir_, "missing.jpg"));
  EXPECT_TRUE(finder.Surely_Absent(dir_ + "/missing", "wood.jpg"));  // a folder not there holds nothing
  EXPECT_FALSE(finder.Surely_Absent(dir_, "textures/wood.jpg"));      // one part only
}

}  // namespace
