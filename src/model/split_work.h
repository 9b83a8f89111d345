// Work on many independent items spread over the cores the process may run
// on: Split_Work(n, least, f) calls f(begin, end) for consecutive parts of
// [0, n) that together cover it once, the first part on the calling thread
// and the others each on a thread of its own, and returns when all are
// done. What f writes must depend on its items alone (item i writes only
// item i's results), so the parts' number and order change nothing. f must
// not throw, and must not touch the window, the status bar or the cancel
// poll: only the calling thread does, between calls.
#pragma once

#include <sched.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <thread>
#include <vector>

// The cores the process may run on (its affinity, as taskset sets it), at
// most 8; 1 when they cannot be told.
inline int Work_Threads() {
  static const int threads = [] {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return std::clamp(CPU_COUNT(&set), 1, 8);
  }();
  return threads;
}

// Parts of at least `least` items each (a thread costs some microseconds to
// start); one part, on the calling thread, when n is smaller than two of them.
template <class F>
void Split_Work(int64_t n, int64_t least, F&& f) {
  if (n <= 0) return;
  least = std::max<int64_t>(least, 1);
  const int64_t parts = std::min<int64_t>(Work_Threads(), std::max<int64_t>(1, n / least));
  if (parts <= 1) {
    f(int64_t(0), n);
    return;
  }
  auto from = [&](int64_t p) { return n * p / parts; };
  // Parts 1 .. started run on threads of their own; a thread that cannot
  // start leaves its part and the later ones to the calling thread.
  std::vector<std::thread> others;
  try {
    others.reserve(size_t(parts - 1));
    for (int64_t p = 1; p < parts; ++p) others.emplace_back([&f, b = from(p), e = from(p + 1)] { f(b, e); });
  } catch (const std::exception&) {
  }
  const int64_t started = int64_t(others.size());
  f(int64_t(0), from(1));
  if (started + 1 < parts) f(from(started + 1), n);
  for (std::thread& t : others) t.join();
}
