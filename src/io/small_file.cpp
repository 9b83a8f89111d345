#include "io/small_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

#include "app/vexabase.h"
#include "io/replace_file.h"

namespace {
// Reads the first `most` bytes of a regular file, or all of it when `whole`
// and it is no longer than that; its size goes to *size when given.
template <class Bytes>
bool Read_Regular_File_Into(const char* path, size_t most, Bytes* bytes, bool whole = true, uint64_t* size = nullptr) {
  if (!path || !*path || !bytes) return false;
  // Non-blocking, so that opening a pipe with no writer does not wait.
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0 && (!whole || uint64_t(st.st_size) <= most);
  if (ok) {
    if (size) *size = uint64_t(st.st_size);
    bytes->resize(size_t(std::min<uint64_t>(uint64_t(st.st_size), most)));
    size_t got = 0;
    while (ok && got < bytes->size()) {
      const ssize_t n = ::read(fd, bytes->data() + got, bytes->size() - got);
      if (n > 0) got += size_t(n);
      else if (n < 0 && errno == EINTR) continue;
      else ok = false;  // an error, or the file shrank while read
    }
  }
  ::close(fd);
  return ok;
}
}  // namespace

bool Read_Small_Regular_File(const char* path, size_t most, std::vector<uint8_t>* bytes) {
  return Read_Regular_File_Into(path, most, bytes);
}

bool Read_Small_Regular_File(const char* path, size_t most, Large_Vector<uint8_t>* bytes) {
  return Read_Regular_File_Into(path, most, bytes);
}

bool Read_Regular_File_Head(const char* path, size_t most, std::vector<uint8_t>* bytes, uint64_t* size) {
  return Read_Regular_File_Into(path, most, bytes, false, size);
}

bool Write_Small_File(TVexaBase& v, const char* path, const std::string& bytes, const char* title) {
  int why = 0;
  const bool ok = Write_File_Replacing(
      path, {}, [&](const std::function<bool(const void*, size_t)>& put) { return put(bytes.data(), bytes.size()); },
      &why);
  if (ok) return true;
  ++v.errorCount;
  char text[400];
  std::snprintf(text, sizeof text, "%s\n%s", path, std::strerror(why ? why : EIO));
  v.aka_MessageBox(text, title, MB_ICONERROR);
  return false;
}
