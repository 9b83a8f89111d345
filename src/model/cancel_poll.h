// A long step's look for Esc, a close request or the session's end, taken
// at most once every so often however often it is asked: cheap enough to
// ask after every small piece of work, so that no piece runs on long after
// the user (or the system) asked the work to stop.
#pragma once

#include <chrono>

#include "app/vexabase.h"
#include "model/model_part.h"

class TCancelPoll {
 public:
  explicit TCancelPoll(TVexaBase& v, std::chrono::milliseconds every = std::chrono::milliseconds(50))
      : v_(v), every_(every), last_(std::chrono::steady_clock::now()) {}
  // True once the work is to stop: the cancel poll set the error count.
  bool Stopped() {
    if (const auto now = std::chrono::steady_clock::now(); now - last_ >= every_) {
      last_ = now;
      v_.Model().CheckCancelAbort();
    }
    return v_.errorCount != 0;
  }

 private:
  TVexaBase& v_;
  const std::chrono::steady_clock::duration every_;
  std::chrono::steady_clock::time_point last_;
};
