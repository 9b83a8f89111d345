// bench_timed OUT COMMAND [ARG ...]: runs COMMAND and writes to OUT one line
// "wall_seconds peak_KiB cpu_seconds" (cpu = user + system of it and its
// children). /usr/bin/time prints CPU in 10 ms steps, too coarse for the
// conversions that take well under a second; the kernel's figures are finer.
// Exits with COMMAND's status, or 128 + the signal that ended it.
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_timed OUT COMMAND [ARG ...]\n");
    return 2;
  }
  timespec start{}, end{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  const pid_t child = fork();
  if (child < 0) {
    std::perror("bench_timed: fork");
    return 1;
  }
  if (child == 0) {
    execvp(argv[2], argv + 2);
    std::perror("bench_timed: exec");
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0) {
    if (errno == EINTR) continue;
    std::perror("bench_timed: wait");
    return 1;
  }
  clock_gettime(CLOCK_MONOTONIC, &end);
  const double wall = double(end.tv_sec - start.tv_sec) + 1e-9 * double(end.tv_nsec - start.tv_nsec);
  const double cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     1e-6 * double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
  std::FILE* out = std::fopen(argv[1], "w");
  if (!out || std::fprintf(out, "%.4f %ld %.4f\n", wall, usage.ru_maxrss, cpu) < 0 || std::fclose(out) != 0) {
    std::perror("bench_timed: writing the figures");
    return 1;
  }
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}
