// Writing a file whole through a staged copy beside it: the copy takes the
// file's place in one step only when every byte went out, so a full disk or
// a failed write leaves the old file as it was.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

struct TReplaceOptions {
  int mode = 0644;    // permissions of the file written, less the umask
  bool sync = false;  // flush to the disk before the rename
};

// Writes `path` through a staged copy of a name of its own beside it, so a
// copy left by a crash never stands in the way: `fill` hands its bytes to
// `put` (false when a write fails) and returns false to give up. On failure
// the staged file goes and *error (when given) holds the reason's errno.
bool Write_File_Replacing(const std::string& path, const TReplaceOptions& options,
                          const std::function<bool(const std::function<bool(const void*, size_t)>& put)>& fill,
                          int* error = nullptr);

// Writes `path` by name through a staged copy beside it that ends in the
// same extension, for writers that open the file themselves: `write` is
// given the copy's name, and only when it succeeds does the copy take the
// path's place (an existing file lends it its permissions). Devices and pipes
// are written in place. False when the write failed; the old file is kept.
bool Write_Named_File_Replacing(const std::string& path, const std::function<bool(const char* name)>& write);
