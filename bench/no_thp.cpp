// bench_no_thp COMMAND [ARG ...]: runs COMMAND with transparent huge pages
// turned off for it and its children, so that benchmarks can measure both
// ways on a machine whose system setting is either.
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_no_thp COMMAND [ARG ...]\n");
    return 2;
  }
  if (prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0) != 0) {
    std::perror("bench_no_thp: prctl");
    return 1;
  }
  execvp(argv[1], argv + 1);
  std::perror("bench_no_thp: exec");
  return 127;
}
