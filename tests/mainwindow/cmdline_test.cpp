/*
 * Checks how command-line arguments become a startup mode and file name, which modes count as
 * headless, and what is said about a startup path that cannot be used.
 */
#include "mainwindow/cmdline.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

TEST(CommandLine, Modes) {
  // The two lengths sit either side of the limit: 265 characters come back whole, while 266 keep
  // their mode but give an empty name.
  const std::string longName(266, 'a'), fitName(265, 'b');
  struct {
    std::vector<const char*> args;  // after the program
    int mode;
    std::string file;
  } cases[] = {
      {{}, startupNormal, ""},
      {{"model.obj"}, startupOpenFile, "model.obj"},
      {{"-noshow"}, startupOpenFile, "-noshow"},  // alone it is a file name
      {{"-tn"}, startupOpenFile, "-tn"},
      {{"-noshow", "in.dxf"}, startupNoShow, "in.dxf"},
      {{"-NoShow", "in.dxf"}, startupNoShow, "in.dxf"},
      {{"-noshow", "a.dxf", "b.dxf"}, startupInvalid, ""},
      {{"a.dxf", "b.dxf"}, startupInvalid, ""},
      {{"-tn", "-s", "/tmp"}, startupThumbnails, ""},
      {{"-TN", "x"}, startupThumbnails, ""},
      {{"x", "-tn"}, startupInvalid, ""},
      {{longName.c_str()}, startupOpenFile, ""},
      {{"-noshow", fitName.c_str()}, startupNoShow, fitName},
  };
  for (const auto& c : cases) {
    // The program name takes slot 0, so "-noshow in.dxf" is passed with a count of 3.
    std::vector<const char*> argv{"vexa"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const TStartupCommand command = ClassifyCommandLine(int(argv.size()), argv.data());
    // With no arguments there is no first element to label the case with.
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
    EXPECT_EQ(command.startupMode, c.mode);
    EXPECT_EQ(command.startupFileName, c.file);
  }
  // Plain numbers pin the values themselves, and -1 must be refused too.
  for (int mode = -1; mode <= 3; ++mode) EXPECT_EQ(IsHeadlessStartupMode(mode), mode == 2 || mode == 3);
}

// `vexa FOLDER` said "file not found" on stderr while its box said why.
TEST(CommandLine, TheStartupFileProblemIsSaidAsTheBoxSaysIt) {
  const std::string folder = testing::TempDir();
  const std::string file = folder + "/vexa_cmdline_file.obj";
  // Leaves an empty regular file, which is enough for the null, meaning no problem, expected
  // below.
  std::fclose(std::fopen(file.c_str(), "w"));
  EXPECT_STREQ(Startup_File_Problem(folder.c_str()), "this is a folder, not a file");
  EXPECT_STREQ(Startup_File_Problem((folder + "/vexa_no_such_file.obj").c_str()), "file not found");
  EXPECT_STREQ(Startup_File_Problem("/dev/null"), "this is not a regular file (a pipe, a device or a socket)");
  EXPECT_EQ(Startup_File_Problem(file.c_str()), nullptr);
  std::remove(file.c_str());
}
