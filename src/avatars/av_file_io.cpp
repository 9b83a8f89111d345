/*
 * Writes a byte string to a path through Write_File_Replacing; a failure adds to errorCount, shows
 * the system's reason in a message box and returns false.
 */
#include "avatars/av_file_io.h"

#include <cerrno>
#include <cstring>
#include <functional>

#include "app/vexabase.h"
#include "io/replace_file.h"
#include "model/mystring.h"

bool Av_Write_Whole_File(TVexaBase& v, const char* path, const std::string& bytes, const char* title) {
  int why = 0;
  const bool ok = Write_File_Replacing(
      path, {}, [&](const std::function<bool(const void*, size_t)>& put) { return put(bytes.data(), bytes.size()); },
      &why);
  if (ok) return true;
  ++v.errorCount;
  char msg[400];
  // A failure that left no error number is reported as EIO, not as success.
  my_sprintf(msg, sizeof msg, "%s\n%s", path, std::strerror(why ? why : EIO));
  v.aka_MessageBox(msg, title, 16);
  return false;
}
