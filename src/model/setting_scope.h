// A setting switched for the length of a scope, put back as it was however
// the scope ends, an exception too:
//   const auto merge = Switch_For(core.set.tools.removeDuplicateVerticesOnMerge, 1);
// Keep_For(setting) switches nothing: it holds the value for a call that
// may change it. Restore() puts the value back before the scope ends, where
// what follows must see it. TKeepValues (model/keep_values.h) holds lists
// of values.
#pragma once

#include <utility>

template <class T>
class [[nodiscard]] TSettingScope {
 public:
  explicit TSettingScope(T& setting) : setting_(setting), kept_(setting) {}
  template <class U>
  TSettingScope(T& setting, U&& to) : TSettingScope(setting) {
    setting_ = static_cast<T>(std::forward<U>(to));
  }
  ~TSettingScope() { Restore(); }
  TSettingScope(const TSettingScope&) = delete;
  TSettingScope& operator=(const TSettingScope&) = delete;

  // The value the setting had when the scope began.
  const T& Kept() const { return kept_; }
  // Puts the value back now; the scope's end then leaves the setting alone.
  void Restore() {
    if (held_) setting_ = kept_;
    held_ = false;
  }

 private:
  T& setting_;
  const T kept_;
  bool held_ = true;
};

template <class T, class U>
TSettingScope<T> Switch_For(T& setting, U&& to) {
  return TSettingScope<T>(setting, std::forward<U>(to));
}

template <class T>
TSettingScope<T> Keep_For(T& setting) {
  return TSettingScope<T>(setting);
}
