// Values switched for the length of a scope and put back as they were on
// every exit, newest first.
#pragma once

#include <functional>
#include <utility>
#include <vector>

class TKeepValues {
 public:
  TKeepValues() = default;
  ~TKeepValues() {
    for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) (*it)();
  }
  TKeepValues(const TKeepValues&) = delete;
  TKeepValues& operator=(const TKeepValues&) = delete;

  // The value comes back as it is now.
  template <class T>
  void Keep(T& value) {
    undo_.push_back([&value, old = value] { value = old; });
  }
  template <class T, class U>
  void Set(T& value, const U& to) {
    Keep(value);
    value = to;
  }
  // Any other step to run at the end.
  void Then(std::function<void()> step) { undo_.push_back(std::move(step)); }

 private:
  std::vector<std::function<void()>> undo_;
};
