/*
 * Turns a dropped URI list into local paths and hands them out behind opaque handles. A handle is
 * a heap object that is also recorded in a set under a mutex; queries and DragFinish look the
 * pointer up there before touching it, so a finished handle is never dereferenced. Whoever ends up
 * with a handle must pass it to DragFinish once, or its paths stay allocated.
 */
#include "platform/win32/shellapi.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>
#include <unordered_set>

namespace {

struct DropList {
  std::vector<std::string> paths;
};

// Handles handed out and not yet finished; a stale handle reads as empty.
std::mutex g_mu;
std::unordered_set<DropList*>& live() {
  // Allocated and never deleted, so the set still exists while other static objects are destroyed
  // at exit.
  static auto* s = new std::unordered_set<DropList*>;
  return *s;
}

int hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Only `s` is lowered, so the prefix must be given in lower case.
bool starts_ci(const std::string& s, const char* prefix) {
  size_t n = std::strlen(prefix);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

std::vector<std::string> DecodeFileUriList(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\0')) line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::string rest;
    // The prefix has 8 characters but 7 are cut, which keeps the path's leading slash; the
    // localhost form likewise cuts 16 of 17.
    if (starts_ci(line, "file:///")) rest = line.substr(7);
    else if (starts_ci(line, "file://localhost/")) rest = line.substr(16);
    else continue;  // another scheme, or a file on another host
    std::string path;
    bool ok = true;
    for (size_t i = 0; i < rest.size(); ++i) {
      if (rest[i] != '%') {
        path += rest[i];
        continue;
      }
      // Both digits must lie inside the string. "%20" gives 2 * 16 + 0 = 32, a space; a cut-off or
      // non-hex escape drops the whole line, not just the escape.
      int a = i + 2 < rest.size() ? hex(rest[i + 1]) : -1;
      int b = i + 2 < rest.size() ? hex(rest[i + 2]) : -1;
      if (a < 0 || b < 0) {
        ok = false;
        break;
      }
      char c = char(a * 16 + b);
      if (c == '\0') {
        ok = false;
        break;
      }
      path += c;
      i += 2;
    }
    if (ok && !path.empty()) out.push_back(path);
  }
  return out;
}

HDROP MakeDropHandle(const std::vector<std::string>& paths) {
  if (paths.empty()) return nullptr;
  auto* d = new DropList{paths};
  std::lock_guard<std::mutex> g(g_mu);
  live().insert(d);
  return d;
}

UINT DragQueryFileA(HDROP drop, UINT index, char* buf, UINT size) {
  std::lock_guard<std::mutex> g(g_mu);
  auto* d = static_cast<DropList*>(drop);
  if (!d || !live().count(d)) return 0;
  if (index == 0xFFFFFFFFu) return UINT(d->paths.size());
  if (index >= d->paths.size()) return 0;
  const std::string& p = d->paths[index];
  if (buf && size > 0) {
    // One byte is kept for the NUL. With size 5, "/tmp/a" is copied as "/tmp" and the result is
    // still 6, which tells the caller that it was cut.
    size_t n = std::min<size_t>(p.size(), size - 1);
    std::memcpy(buf, p.data(), n);
    buf[n] = '\0';
  }
  return UINT(p.size());
}

void DragFinish(HDROP drop) {
  std::lock_guard<std::mutex> g(g_mu);
  auto* d = static_cast<DropList*>(drop);
  // Erasing comes first and decides the delete, so a second call with the same handle does
  // nothing.
  if (d && live().erase(d)) delete d;
}
