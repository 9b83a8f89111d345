/*
 * Keeps a sorted list of names and turns it into file text and back. Binary searches serve lookup
 * and insertion, so every change to the list must leave it in the order of Names_Less. Reading
 * passes each name through Replacement_Name and then Add, while Add itself stores what it is
 * given, without that clean-up.
 */
#include "layers/replacement_names.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "io/replace_file.h"
#include "io/small_file.h"
#include "model/mystring.h"
#include "model/names.h"

namespace {
bool Names_Less(const std::string& a, const std::string& b) { return my_stricmp(a.c_str(), b.c_str()) < 0; }
}  // namespace

std::string Replacement_Name(const std::string& text) {
  char name[80] = {};
  // The limit of 79 leaves the last of the 80 zeroed bytes as terminator.
  my_strncpy(name, sizeof name, text.c_str(), 79);
  Check_For_Illegal_Characters(name);
  return name;
}

bool TReplacementNames::OkToAdd(const std::string& name) const { return IndexOf(name) < 0; }

int TReplacementNames::IndexOf(const std::string& name) const {
  auto it = std::lower_bound(names_.begin(), names_.end(), name, Names_Less);
  // The search gives the first name not less than the one sought, so equality is still checked:
  // with Door and Roof held, "floor" lands on Roof and gives -1, "ROOF" gives 1.
  return it != names_.end() && !my_stricmp(it->c_str(), name.c_str()) ? int(it - names_.begin()) : -1;
}

int TReplacementNames::Add(const std::string& name) {
  if (name.empty() || !OkToAdd(name)) return -1;
  auto it = std::upper_bound(names_.begin(), names_.end(), name, Names_Less);
  return int(names_.insert(it, name) - names_.begin());
}

void TReplacementNames::Erase(int index) {
  if (index >= 0 && index < int(names_.size())) names_.erase(names_.begin() + index);
}

bool TReplacementNames::Read(const std::string& bytes) {
  // Lines gather here first, so that a refused header leaves names_ untouched.
  std::vector<std::string> read;
  bool headerSeen = false;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", at);
    if (end == std::string::npos) end = bytes.size();
    // Only the first 4096 bytes of a line are kept; the rest is skipped, since the next line
    // starts from end.
    const std::string line = bytes.substr(at, std::min<size_t>(end - at, 4096));
    // CR LF, LF or CR alone end a line.
    at = end + (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n' ? 2 : 1);
    if (line.empty()) continue;
    if (!headerSeen) {
      if (my_stricmp(line.c_str(), kReplacementNamesHeader) != 0) return false;
      headerSeen = true;
      continue;
    }
    read.push_back(Replacement_Name(line));
  }
  if (!headerSeen) return false;
  names_.clear();
  // Add sorts the names again and drops empty ones and repeats: of "Wall" then "WALL" the first
  // stays.
  for (const std::string& n : read) Add(n);
  return true;
}

std::string TReplacementNames::Text() const {
  std::string out = std::string(kReplacementNamesHeader) + "\r\n";
  for (const std::string& n : names_) out += n + "\r\n";
  return out;
}

bool Read_Replacement_Names_File(const char* path, TReplacementNames* names) {
  std::vector<uint8_t> bytes;
  if (!names || !Read_Small_Regular_File(path, size_t(kReplacementNamesMostBytes), &bytes)) return false;
  return names->Read(std::string(bytes.begin(), bytes.end()));
}

bool Save_Replacement_Names_File(const char* path, const TReplacementNames& names, int* why) {
  if (!path || !*path) return false;
  const std::string text = names.Text();
  return Write_File_Replacing(
      path, {}, [&](const std::function<bool(const void*, size_t)>& put) { return put(text.data(), text.size()); },
      why);
}
