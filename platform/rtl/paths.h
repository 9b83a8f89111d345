// Path names. Names that come from model files may use '\' or '/' and may
// start with a drive letter; both separators split, joins use '/'.
#pragma once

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
