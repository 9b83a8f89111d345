/*
 * Sets the locale and exception masks, keeps the requested MXCSR word without loading it, and
 * finds the program's folder through /proc/self/exe.
 */
#include "platform/rtl/process.h"

#include <unistd.h>

#include <cfenv>
#include <climits>
#include <clocale>

namespace {
unsigned g_requested_mxcsr = 0x1F80;
}

void InitProcessRuntime() {
  std::setlocale(LC_ALL, "");
  // Must follow the LC_ALL call, which sets LC_NUMERIC from the user's locale.
  std::setlocale(LC_NUMERIC, "C");
  fedisableexcept(FE_ALL_EXCEPT);
  g_requested_mxcsr = 0x1F80;
}

void SetMXCSR(unsigned word) {
  g_requested_mxcsr = word;
  fedisableexcept(FE_ALL_EXCEPT);
}

unsigned GetMXCSR() { return g_requested_mxcsr; }

std::string ProgramFolder() {
  char self[PATH_MAX] = {};
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "";
  const std::string path(self, size_t(n));
  return path.substr(0, path.find_last_of('/') + 1);
}
