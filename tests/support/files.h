// Whole-file reads and writes that the test suites share.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

// Writes the first `length` bytes of `bytes` (all of them by default) to
// `path`; false when the file cannot be made.
inline bool Write_File(const std::filesystem::path& path, const std::string& bytes,
                       size_t length = std::string::npos) {
  FILE* f = std::fopen(path.string().c_str(), "wb");
  if (!f) return false;
  const size_t n = length < bytes.size() ? length : bytes.size();
  if (n) std::fwrite(bytes.data(), 1, n, f);
  std::fclose(f);
  return true;
}

// The whole file, or an empty string when it cannot be opened.
inline std::string Read_File(const std::filesystem::path& path) {
  std::string s;
  FILE* f = std::fopen(path.string().c_str(), "rb");
  if (!f) return s;
  char b[4096];
  size_t n;
  while ((n = std::fread(b, 1, sizeof b, f)) > 0) s.append(b, n);
  std::fclose(f);
  return s;
}

// A folder of the system's temporary place named after this process and
// `tag`, made (with its parents) and returned. One left by an earlier
// process that had the same id is emptied first: its files would stand in
// for outputs a test expects to be absent.
inline std::filesystem::path Make_Scratch_Dir(const std::string& tag) {
  static std::set<std::string> made;
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("vexa_" + std::to_string(::getpid()) + "_" + tag);
  if (made.insert(dir.string()).second) {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::create_directories(dir);
  return dir;
}

// Removes a scratch folder and everything in it; errors are ignored.
inline void Remove_Scratch_Dir(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
