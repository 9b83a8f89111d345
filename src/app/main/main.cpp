// Entry point of the program. The conversion and thumbnail runs are done
// here, without the toolkit, X11 or the window GL: a quiet run loads none of
// them. A window run goes on in the window program beside this one, under
// the same process and arguments.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/main/program_start.h"
#include "platform/rtl/process.h"

namespace {
const char kWindowProgram[] = "vexa_window";

int Run_Window_Program(const TStartupCommand&, int argc, char** argv) {
  const std::string folder = ProgramFolder();
  if (folder.empty()) {
    std::fprintf(stderr, "vexa: the program's own folder cannot be found: %s\n", std::strerror(errno));
    return 1;
  }
  std::string path = folder + kWindowProgram;
  std::vector<char*> args{path.data()};
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  args.push_back(nullptr);
  std::fflush(nullptr);
  execv(path.c_str(), args.data());
  std::fprintf(stderr, "vexa: the window program %s cannot be started: %s\n", path.c_str(), std::strerror(errno));
  return 1;
}
}  // namespace

int main(int argc, char** argv) { return Start_From_Command_Line(argc, argv, Run_Window_Program); }
