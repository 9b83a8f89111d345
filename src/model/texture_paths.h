// Texture folders on this platform: held absolute, with '/' and a closing
// '/', so that every writer can name a picture from wherever it writes.
#pragma once

#include <string>

// A folder written as this platform writes them: not a drive letter, a
// network share or one of the in-memory picture folders.
bool Is_Host_Folder(const char* folder);

// `folder` made absolute (a relative one against the current folder), with
// "." and ".." taken out, '\' read as '/', and one closing '/'.
std::string Absolute_Folder(const std::string& folder);

// How a file in folder `from` names folder `to`: a relative path with '/'
// and a closing '/', empty for the same folder. Both are made absolute first.
std::string Relative_Folder(const std::string& from, const std::string& to);
