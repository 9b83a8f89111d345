// Entry point of the program.
#include "mainwindow/cmdline.h"
#include "platform/gl/display.h"
#include "platform/rtl/filestream.h"
#include "platform/rtl/process.h"
#include "app/vexabase.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  InitProcessRuntime();
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("Vexamorph 3D %s\n", VEXA_VERSION);
    return 0;
  }
  // The command line decides before anything else whether a display may be
  // opened: the conversion and thumbnail runs work without one.
  const TStartupCommand startup = ClassifyCommandLine(argc, argv);
  if (IsHeadlessStartupMode(startup.startupMode)) {
    SetHeadlessProcess(true);
    return 0;
  }
  if (argc == 2 && !FileExists(argv[1])) std::fprintf(stderr, "vexa: file not found: %s\n", argv[1]);
  try {
    vexa = new TVexaBase;
  } catch (...) {
    vexa = nullptr;
  }
  if (vexa) {
    vexa->Initial_Prefs_Load();
    vexa->Close_vexabase();
    delete vexa;
    vexa = nullptr;
  }
  return 0;
}
