// A resource limit lowered for one scope, as a full disk or a process out of
// file descriptors would meet it; put back when the scope ends.
#pragma once

#include <signal.h>
#include <sys/resource.h>

class TScopedLimit {
public:
  TScopedLimit(int resource, rlim_t current) : resource_(resource) {
    getrlimit(resource_, &saved_);
    struct rlimit lowered = saved_;
    lowered.rlim_cur = current;
    // Writes past a file size limit fail with EFBIG instead of ending the process.
    if (resource_ == RLIMIT_FSIZE) previous_ = signal(SIGXFSZ, SIG_IGN);
    setrlimit(resource_, &lowered);
  }
  ~TScopedLimit() {
    setrlimit(resource_, &saved_);
    if (resource_ == RLIMIT_FSIZE) signal(SIGXFSZ, previous_);
  }
  TScopedLimit(const TScopedLimit&) = delete;
  TScopedLimit& operator=(const TScopedLimit&) = delete;

private:
  int resource_;
  struct rlimit saved_ {};
  sighandler_t previous_ = SIG_DFL;
};
