// Every floating-point exception masked for the length of a call into the
// renderer; the program's own setting comes back on every exit.
#pragma once

#include "platform/rtl/process.h"

class TFpuMask {
 public:
  TFpuMask() : saved_(GetMXCSR()) { SetMXCSR(0x1F80); }
  ~TFpuMask() { SetMXCSR(saved_); }
  TFpuMask(const TFpuMask&) = delete;
  TFpuMask& operator=(const TFpuMask&) = delete;

 private:
  unsigned saved_;
};
