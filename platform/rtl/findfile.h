// Folder scans with the Windows wildcard meaning, as FindFirst/FindNext.
#pragma once

#include "platform/rtl/ustring.h"

#include <cstdint>
#include <memory>

enum : int {
  faReadOnly = 0x01,
  faHidden = 0x02,
  faSysFile = 0x04,
  faDirectory = 0x10,
  faArchive = 0x20,
  faNormal = 0x80,
  faAnyFile = 0x1FF,
};

struct TSearchRec {
  UnicodeString Name;  // the entry's name, without its folder
  int64_t Size = 0;
  int Attr = 0;
  int64_t Time = 0;    // modification time, seconds since 1970
  struct State;
  std::shared_ptr<State> state;
};

// 0 when an entry was found, an errno value otherwise. Plain files are always
// returned; folders only when `attr` asks for faDirectory; "." and ".." never.
int FindFirst(const UnicodeString& pathAndPattern, int attr, TSearchRec& rec);
int FindNext(TSearchRec& rec);
void FindClose(TSearchRec& rec);

// '*' any run, '?' one character, case-insensitive; "*.*" matches every name,
// also names without a dot; a trailing ".*" matches a name without extension.
bool WildcardMatch(const UnicodeString& pattern, const UnicodeString& name);
