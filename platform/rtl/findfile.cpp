/*
 * Lists a folder in the manner of FindFirst and FindNext. The first call reads all matching names
 * at once, sorts them and keeps them in a shared state; each step then looks up the next name on
 * disk and fills the record, passing over entries the caller didn't ask for. Copies of a record
 * share that state, so stepping one moves the others too; FindClose drops the record's hold on it.
 */
#include "platform/rtl/findfile.h"

#include "platform/rtl/paths.h"

#include <cctype>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

struct TSearchRec::State {
  std::vector<std::string> names;
  size_t next = 0;
  std::string dir;
  int attr = 0;
};

namespace {

bool match_from(const char* p, const char* n) {
  // Iterative glob with one back-track point: linear in practice.
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*n) {
    if (*p == '?' || (*p && std::tolower((unsigned char)*p) == std::tolower((unsigned char)*n))) {
      ++p;
      ++n;
    } else if (*p == '*') {
      star = p++;
      resume = n;
    } else if (star) {
      // On a mismatch the last star takes one more character and matching resumes after it: a*c on
      // abcc first ends at the third letter, then goes back and ends at the fourth.
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (*p == '*') ++p;
  return *p == '\0';
}

bool fill(TSearchRec& rec) {
  auto& st = *rec.state;
  while (st.next < st.names.size()) {
    const std::string& n = st.names[st.next++];
    std::string full = st.dir.empty() ? n : st.dir + "/" + n;
    struct stat s {};
    // An entry that vanished since the listing, or a link that leads nowhere, is skipped.
    if (::stat(full.c_str(), &s) != 0) continue;
    int a = 0;
    if (S_ISDIR(s.st_mode)) a |= faDirectory;
    else a |= faArchive;
    if (!n.empty() && n[0] == '.') a |= faHidden;
    if (::access(full.c_str(), W_OK) != 0) a |= faReadOnly;
    if ((a & faDirectory) && !(st.attr & faDirectory)) continue;
    // Names that start with a dot come back only when attr has faHidden.
    if ((a & faHidden) && !(st.attr & faHidden)) continue;
    rec.Name = n;
    rec.Size = S_ISDIR(s.st_mode) ? 0 : int64_t(s.st_size);
    rec.Attr = a;
    rec.Time = int64_t(s.st_mtime);
    return true;
  }
  return false;
}

}  // namespace

bool WildcardMatch(const UnicodeString& pattern, const UnicodeString& name) {
  std::string p = pattern.str();
  const std::string& n = name.str();
  if (p == "*.*" || p == "*") return true;
  // Windows lets "name.*" also match "name" without any dot.
  if (p.size() >= 2 && p.compare(p.size() - 2, 2, ".*") == 0 && n.find('.') == std::string::npos)
    return match_from(p.substr(0, p.size() - 2).c_str(), n.c_str());
  return match_from(p.c_str(), n.c_str());
}

int FindFirst(const UnicodeString& pathAndPattern, int attr, TSearchRec& rec) {
  std::string dir = ExtractFileDir(pathAndPattern).str();
  std::string pat = ExtractFileName(pathAndPattern).str();
  for (char& c : dir) if (c == '\\') c = '/';
  if (pat.empty()) pat = "*";
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return errno ? errno : ENOENT;
  auto st = std::make_shared<TSearchRec::State>();
  st->dir = dir;
  st->attr = attr;
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    if (WildcardMatch(pat, n)) st->names.push_back(n);
  }
  ::closedir(d);
  // readdir gives no fixed order; sorting makes repeated scans agree.
  std::sort(st->names.begin(), st->names.end());
  rec.state = st;
  return fill(rec) ? 0 : ENOENT;
}

int FindNext(TSearchRec& rec) {
  if (!rec.state) return ENOENT;
  return fill(rec) ? 0 : ENOENT;
}

void FindClose(TSearchRec& rec) { rec.state.reset(); }
