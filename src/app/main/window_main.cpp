// Entry point of the window program, which `vexa` starts for a window run.
// Run by hand it takes the same command lines.
#include <cstdio>

#include "app/main/program_start.h"
#include "mainwindow/app_form.h"
#include "platform/rtl/filestream.h"

namespace {
int Run_Window(const TStartupCommand& startup, int argc, char** argv) {
  if (argc == 2 && !FileExists(argv[1])) std::fprintf(stderr, "vexa: file not found: %s\n", argv[1]);
  return Run_Main_Window(startup);
}
}  // namespace

int main(int argc, char** argv) { return Start_From_Command_Line(argc, argv, Run_Window); }
