#include "app/main/program_start.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "app/vexabase.h"
#include "mainwindow/about_form.h"
#include "mainwindow/startup_runs.h"
#include "platform/gl/display.h"
#include "platform/rtl/process.h"

namespace {
// The conversion and thumbnail runs: no display, no window, no help link.
// The core is closed without any question at the end; the stored settings
// are read but never written.
int Run_Headless(const TStartupCommand& startup, int argc, char** argv) {
  SetHeadlessProcess(true);
  vexa = Start_Core(startup.startupMode);
  if (!vexa) {
    std::fprintf(stderr, "vexa: the program could not start (not enough memory)\n");
    return 1;
  }
  int status = 1;
  if (startup.startupMode == startupNoShow) {
    // A name too long for the file-name buffer arrives empty.
    status = Run_NoShow(*vexa, startup.startupFileName);
  } else {
    status = Run_Thumbnails(*vexa, std::vector<std::string>(argv + 1, argv + argc));
  }
  vexa->Close_vexabase();
  delete vexa;
  vexa = nullptr;
  return status;
}
}  // namespace

int Start_From_Command_Line(int argc, char** argv,
                            int (*runWindow)(const TStartupCommand& startup, int argc, char** argv)) {
  InitProcessRuntime();
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("Vexamorph 3D %s\n", app_version_number);
    return 0;
  }
  // The command line decides before anything else whether a display may be
  // opened: the conversion and thumbnail runs work without one.
  const TStartupCommand startup = ClassifyCommandLine(argc, argv);
  if (IsHeadlessStartupMode(startup.startupMode)) return Run_Headless(startup, argc, argv);
  if (startup.startupMode == startupInvalid) {
    std::fprintf(stderr,
                 "vexa: the command line is not understood\n"
                 "usage: vexa [FILE] | vexa -noshow FILE | vexa -tn OPTIONS\n");
    return 1;
  }
  return runWindow(startup, argc, argv);
}
