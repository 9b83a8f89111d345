/*
 * Splits path text at either separator and finds files in folders whatever the ASCII letter case
 * of their names. The splitting functions work on the text alone and rest on drive_len and
 * last_delim, while TFolderFinder reads the disk. Its Find tries the exact name first, then walks
 * the parts through Entry, which takes each folder from Listing. Listing keeps what it read until
 * Forget, so the case-insensitive walk does not see entries made later.
 */
#include "platform/rtl/paths.h"

#include "platform/rtl/filestream.h"

#include <dirent.h>

#include <cerrno>

#include <string>
#include <vector>

namespace {

size_t drive_len(const std::string& p) {
  // Setting bit 0x20 turns 'C' (0x43) into 'c' (0x63), so one range test covers both cases.
  if (p.size() >= 2 && p[1] == ':' && ((p[0] | 0x20) >= 'a' && (p[0] | 0x20) <= 'z')) return 2;
  return 0;
}

size_t last_delim(const std::string& p) {
  // The search stops at the drive, whose colon is no separator: "C:a.txt" yields npos, and callers
  // then start the name at 2.
  size_t d = drive_len(p);
  for (size_t i = p.size(); i > d; --i)
    if (IsPathDelimiter(p[i - 1])) return i - 1;
  return std::string::npos;
}

std::string folded(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

}  // namespace

UnicodeString ExtractFileDrive(const UnicodeString& path) { return path.str().substr(0, drive_len(path.str())); }

UnicodeString ExtractFilePath(const UnicodeString& path) {
  const std::string& p = path.str();
  size_t i = last_delim(p);
  return i == std::string::npos ? p.substr(0, drive_len(p)) : p.substr(0, i + 1);
}

UnicodeString ExtractFileDir(const UnicodeString& path) {
  const std::string& p = path.str();
  size_t i = last_delim(p);
  if (i == std::string::npos) return p.substr(0, drive_len(p));
  // In "/a" the separator is at 0, in "C:\a" at 2, right after the drive; dropping it would leave
  // an empty path or a bare "C:".
  if (i == drive_len(p)) return p.substr(0, i + 1);  // keep the root
  return p.substr(0, i);
}

UnicodeString ExtractFileName(const UnicodeString& path) {
  const std::string& p = path.str();
  size_t i = last_delim(p);
  return i == std::string::npos ? p.substr(drive_len(p)) : p.substr(i + 1);
}

UnicodeString ExtractFileExt(const UnicodeString& path) {
  std::string n = ExtractFileName(path).str();
  size_t dot = n.rfind('.');
  return dot == std::string::npos ? std::string() : n.substr(dot);
}

UnicodeString ChangeFileExt(const UnicodeString& path, const UnicodeString& ext) {
  std::string p = path.str();
  size_t nameStart = last_delim(p);
  nameStart = nameStart == std::string::npos ? drive_len(p) : nameStart + 1;
  size_t dot = p.rfind('.');
  // A dot in a folder name does not count: in "v1.2/model" the dot is at 2 and the name starts at
  // 5, so the extension is simply appended.
  if (dot != std::string::npos && dot >= nameStart) p.resize(dot);
  return p + ext.str();
}

UnicodeString IncludeTrailingPathDelimiter(const UnicodeString& path) {
  const std::string& p = path.str();
  if (!p.empty() && IsPathDelimiter(p.back())) return p;
  return p + "/";
}

// One character is always left, so "/" stays the root instead of becoming empty.
UnicodeString ExcludeTrailingPathDelimiter(const UnicodeString& path) {
  std::string p = path.str();
  while (p.size() > 1 && IsPathDelimiter(p.back())) p.pop_back();
  return p;
}

UnicodeString JoinPath(const UnicodeString& dir, const UnicodeString& name) {
  if (dir.IsEmpty()) return name;
  return IncludeTrailingPathDelimiter(dir) + name;
}

bool SameFileExt(const UnicodeString& path, const UnicodeString& ext) {
  std::string e = ext.str();
  if (!e.empty() && e[0] != '.') e.insert(e.begin(), '.');
  return SameText(ExtractFileExt(path), e);
}

void SplitPath(const UnicodeString& path, UnicodeString& drive, UnicodeString& dir, UnicodeString& name,
               UnicodeString& ext) {
  const std::string& p = path.str();
  size_t dl = drive_len(p);
  size_t i = last_delim(p);
  size_t nameStart = i == std::string::npos ? dl : i + 1;
  drive = p.substr(0, dl);
  dir = p.substr(dl, nameStart - dl);
  std::string n = p.substr(nameStart);
  size_t dot = n.rfind('.');
  // These two name folders; the last dot would otherwise split ".." into "." and ".".
  if (dot == std::string::npos || n == "." || n == "..") {
    name = n;
    ext = UnicodeString();
  } else {
    name = n.substr(0, dot);
    ext = n.substr(dot);
  }
}

UnicodeString FindFileCaseInsensitive(const UnicodeString& folder, const UnicodeString& relativeName) {
  return TFolderFinder().Find(folder, relativeName);
}

const TFolderFinder::TListing& TFolderFinder::Listing(const std::string& dir) {
  // The entry is made before the folder is opened, so a failure is remembered too. References into
  // an unordered_map survive later insertions, so a returned listing stays valid until Forget.
  auto [at, added] = folders_.try_emplace(dir.empty() ? std::string(".") : dir);
  TListing& l = at->second;
  if (!added) return l;
  DIR* d = ::opendir(at->first.c_str());
  if (!d) {
    // A folder that does not exist surely holds nothing, so it counts as listed. After another
    // error, such as a denied permission, listed stays false and Surely_Absent will not vouch for
    // absence.
    l.listed = errno == ENOENT || errno == ENOTDIR;
    return l;
  }
  while (dirent* e = ::readdir(d)) l.entries[folded(e->d_name)].push_back(e->d_name);
  ::closedir(d);
  l.listed = true;
  return l;
}

std::string TFolderFinder::Entry(const std::string& dir, const std::string& name) {
  const TListing& l = Listing(dir);
  const auto at = l.entries.find(folded(name));
  if (at == l.entries.end()) return {};
  for (const std::string& e : at->second)
    if (e == name) return e;
  // With "A.png" and "a.PNG" present and "a.png" asked for, neither spelling is exact and the one
  // read last wins.
  return at->second.back();
}

bool TFolderFinder::Surely_Absent(const std::string& folder, const std::string& name) {
  // A name with a separator reaches into another folder, which this listing cannot answer for.
  if (name.find_first_of("/\\") != std::string::npos) return false;
  const TListing& l = Listing(folder);
  return l.listed && !l.entries.count(folded(name));
}

UnicodeString TFolderFinder::Find(const UnicodeString& folder, const UnicodeString& relativeName) {
  std::string rel = relativeName.str();
  for (char& c : rel) if (c == '\\') c = '/';
  if (rel.empty()) return {};
  UnicodeString exact = JoinPath(folder, rel);
  if (FileExists(exact)) return exact;
  std::vector<std::string> parts;
  size_t start = 0;
  // Empty and "." parts are dropped, so "a//./b" gives "a" and "b". The loop ends once start
  // passes the size, as it does after the last part.
  while (start <= rel.size()) {
    size_t e = rel.find('/', start);
    if (e == std::string::npos) e = rel.size();
    std::string part = rel.substr(start, e - start);
    if (!part.empty() && part != ".") parts.push_back(part);
    start = e + 1;
  }
  std::string cur = folder.IsEmpty() ? std::string(".") : ExcludeTrailingPathDelimiter(folder).str();
  for (size_t k = 0; k < parts.size(); ++k) {
    // The parent step is appended as it stands, without a lookup.
    if (parts[k] == "..") { cur += "/.."; continue; }
    std::string hit = Entry(cur, parts[k]);
    if (hit.empty()) return {};
    cur += "/" + hit;
  }
  if (!FileExists(cur)) return {};
  // Takes off the "." that stood in for the empty folder, so the result is relative as in the
  // exact case: "tex/a.png", not "./tex/a.png".
  if (folder.IsEmpty() && cur.rfind("./", 0) == 0) cur.erase(0, 2);
  return cur;
}
