#include "platform/rtl/process.h"

#include <cfenv>
#include <clocale>

namespace {
unsigned g_requested_mxcsr = 0x1F80;
}

void InitProcessRuntime() {
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");
  fedisableexcept(FE_ALL_EXCEPT);
  g_requested_mxcsr = 0x1F80;
}

void SetMXCSR(unsigned word) {
  g_requested_mxcsr = word;
  fedisableexcept(FE_ALL_EXCEPT);
}

unsigned GetMXCSR() { return g_requested_mxcsr; }
