/*
 * Works out from the arguments alone how the program starts, which start modes run without a
 * display, and why a named file cannot be read. Classifying only compares and copies text; the
 * disk is looked at in Startup_File_Problem, so a start mode says nothing about whether its file
 * exists.
 */
#include "mainwindow/cmdline.h"

#include <strings.h>

#include <cstring>

#include "platform/rtl/filestream.h"

namespace {
// The file-name buffer holds this many characters; a longer name is not cut
// to some other file's name but left out.
constexpr size_t kMaxFileName = 265;
}

TStartupCommand ClassifyCommandLine(int argc, const char* const* argv) {
  TStartupCommand command;
  const int paramCount = argc > 0 ? argc - 1 : 0;
  command.startupMode = paramCount >= 1 ? startupOpenFile : startupNormal;
  // A lone argument is taken as a file name, even "-noshow". With more, "-noshow a.dxf" gives
  // startupNoShow, "-tn" with anything after it gives startupThumbnails, and two plain names give
  // startupInvalid.
  if (paramCount > 1) {
    if (strcasecmp(argv[1], "-noshow") == 0 && paramCount == 2)
      command.startupMode = startupNoShow;
    else if (strcasecmp(argv[1], "-tn") == 0)
      command.startupMode = startupThumbnails;
    else
      command.startupMode = startupInvalid;
  }
  if (command.startupMode == startupOpenFile || command.startupMode == startupNoShow) {
    // The last argument is the file: argv[1] when it stands alone, argv[2] after -noshow. A name
    // of 266 characters leaves startupFileName empty but keeps the mode, so callers have to test
    // for the empty name.
    const char* name = argv[paramCount];
    if (std::strlen(name) <= kMaxFileName) command.startupFileName = name;
  }
  return command;
}

bool IsHeadlessStartupMode(int startupMode) {
  return startupMode == startupNoShow || startupMode == startupThumbnails;
}

// A null path is looked up as an empty one.
const char* Startup_File_Problem(const char* path) {
  switch (FileKindOf(UnicodeString(path ? path : ""))) {
    case fkRegular: return nullptr;
    case fkDirectory: return "this is a folder, not a file";
    case fkOther: return "this is not a regular file (a pipe, a device or a socket)";
    default: return "file not found";
  }
}
