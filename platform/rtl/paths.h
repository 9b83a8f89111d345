// Path names. Names that come from model files may use '\' or '/' and may
// start with a drive letter; both separators split, joins use '/'.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/rtl/ustring.h"

inline bool IsPathDelimiter(char c) { return c == '/' || c == '\\'; }

UnicodeString ExtractFileDrive(const UnicodeString& path);  // "C:" or empty
UnicodeString ExtractFilePath(const UnicodeString& path);   // with the trailing separator
UnicodeString ExtractFileDir(const UnicodeString& path);    // without it
UnicodeString ExtractFileName(const UnicodeString& path);
UnicodeString ExtractFileExt(const UnicodeString& path);    // with the dot, empty when none
UnicodeString ChangeFileExt(const UnicodeString& path, const UnicodeString& ext);
UnicodeString IncludeTrailingPathDelimiter(const UnicodeString& path);
UnicodeString ExcludeTrailingPathDelimiter(const UnicodeString& path);
UnicodeString JoinPath(const UnicodeString& dir, const UnicodeString& name);
bool SameFileExt(const UnicodeString& path, const UnicodeString& ext);  // case-insensitive, dot optional

// Splits into drive ("C:"), folder (with its trailing separator), base name and
// extension (with its dot); the four parts joined give the path back.
void SplitPath(const UnicodeString& path, UnicodeString& drive, UnicodeString& dir, UnicodeString& name,
               UnicodeString& ext);

// A file named from inside a model file: the exact name when it exists,
// otherwise the entry of the folder that matches it case-insensitively (each
// folder part too, separators of either kind). Empty when nothing matches.
UnicodeString FindFileCaseInsensitive(const UnicodeString& folder, const UnicodeString& relativeName);

// FindFileCaseInsensitive for many names: each folder is read once for all
// the names looked up in it, so a model naming thousands of files (present
// under another letter case, or not at all) is looked up in time linear in
// them and in its folders' sizes. A folder holds what it held when first read.
class TFolderFinder {
public:
  UnicodeString Find(const UnicodeString& folder, const UnicodeString& relativeName);
  // Whether `folder` surely has no entry `name` (one part), letter case
  // aside: false when the folder cannot be read (the caller looks itself).
  bool Surely_Absent(const std::string& folder, const std::string& name);
  // After the user picked a file, what the folders hold may have changed.
  void Forget() { folders_.clear(); }

private:
  struct TListing {
    bool listed = false;  // read; a folder that is not there holds nothing
    std::unordered_map<std::string, std::vector<std::string>> entries;  // by folded name, in reading order
  };
  const TListing& Listing(const std::string& dir);
  // The entry of `dir` that matches `name` apart from letter case, its own
  // spelling first; empty when none does.
  std::string Entry(const std::string& dir, const std::string& name);
  std::unordered_map<std::string, TListing> folders_;
};
