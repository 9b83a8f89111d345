// Entry point of the window program, which `vexa` starts for a window run.
// Run by hand it takes the same command lines.
#include <cstdio>

#include "app/main/program_start.h"
#include "mainwindow/app_form.h"
#include "mainwindow/cmdline.h"

namespace {
int Run_Window(const TStartupCommand& startup, int argc, char** argv) {
  // Said on stderr as the window's box says it once the window is up.
  if (argc == 2)
    if (const char* why = Startup_File_Problem(argv[1])) std::fprintf(stderr, "vexa: %s: %s\n", why, argv[1]);
  return Run_Main_Window(startup);
}
}  // namespace

int main(int argc, char** argv) { return Start_From_Command_Line(argc, argv, Run_Window); }
