#include "platform/rtl/paths.h"

#include "platform/rtl/filestream.h"

#include <dirent.h>
#include <strings.h>

#include <string>
#include <vector>

namespace {

size_t drive_len(const std::string& p) {
  if (p.size() >= 2 && p[1] == ':' && ((p[0] | 0x20) >= 'a' && (p[0] | 0x20) <= 'z')) return 2;
  return 0;
}

size_t last_delim(const std::string& p) {
  size_t d = drive_len(p);
  for (size_t i = p.size(); i > d; --i)
    if (IsPathDelimiter(p[i - 1])) return i - 1;
  return std::string::npos;
}

std::string entry_ci(const std::string& dir, const std::string& name) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return {};
  std::string found;
  while (dirent* e = ::readdir(d)) {
    if (::strcasecmp(e->d_name, name.c_str()) == 0) {
      found = e->d_name;
      if (found == name) break;  // prefer an exact spelling
    }
  }
  ::closedir(d);
  return found;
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
  if (dot != std::string::npos && dot >= nameStart) p.resize(dot);
  return p + ext.str();
}

UnicodeString IncludeTrailingPathDelimiter(const UnicodeString& path) {
  const std::string& p = path.str();
  if (!p.empty() && IsPathDelimiter(p.back())) return p;
  return p + "/";
}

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
  if (dot == std::string::npos || n == "." || n == "..") {
    name = n;
    ext = UnicodeString();
  } else {
    name = n.substr(0, dot);
    ext = n.substr(dot);
  }
}

UnicodeString FindFileCaseInsensitive(const UnicodeString& folder, const UnicodeString& relativeName) {
  std::string rel = relativeName.str();
  for (char& c : rel) if (c == '\\') c = '/';
  if (rel.empty()) return {};
  UnicodeString exact = JoinPath(folder, rel);
  if (FileExists(exact)) return exact;
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= rel.size()) {
    size_t e = rel.find('/', start);
    if (e == std::string::npos) e = rel.size();
    std::string part = rel.substr(start, e - start);
    if (!part.empty() && part != ".") parts.push_back(part);
    start = e + 1;
  }
  std::string cur = folder.IsEmpty() ? std::string(".") : ExcludeTrailingPathDelimiter(folder).str();
  for (size_t k = 0; k < parts.size(); ++k) {
    if (parts[k] == "..") { cur += "/.."; continue; }
    std::string hit = entry_ci(cur, parts[k]);
    if (hit.empty()) return {};
    cur += "/" + hit;
  }
  if (!FileExists(cur)) return {};
  if (folder.IsEmpty() && cur.rfind("./", 0) == 0) cur.erase(0, 2);
  return cur;
}
