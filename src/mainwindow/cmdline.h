// The start mode the command line selects; every setting comes from the
// preferences, the command line only chooses how the program starts.
#pragma once

#include <string>

enum TStartupMode : int {
  startupInvalid = -1,     // quit at once
  startupNormal = 0,       // no argument
  startupOpenFile = 1,     // open one file once the window has painted
  startupNoShow = 2,       // "-noshow": silent conversion
  startupThumbnails = 3,   // "-tn": batch of thumbnails
};

struct TStartupCommand {
  int startupMode = startupNormal;
  std::string startupFileName;  // modes 1 and 2; empty when the name is too long
};

// argv[0] is the program; switches compare without regard to case.
TStartupCommand ClassifyCommandLine(int argc, const char* const* argv);

// The conversion and thumbnail runs need no display and open none.
bool IsHeadlessStartupMode(int startupMode);

// Why the one file named for the window cannot be read, as the window's box
// will say it ("file not found", "this is a folder, not a file"); null for
// a regular file.
const char* Startup_File_Problem(const char* path);
