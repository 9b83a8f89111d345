#include "io/replace_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

bool Write_File_Replacing(const std::string& path, const std::string& staged, const TReplaceOptions& options,
                          const std::function<bool(const std::function<bool(const void*, size_t)>& put)>& fill,
                          int* error) {
  int failure = 0;
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (options.exclusive ? O_EXCL : O_TRUNC);
  const int fd = ::open(staged.c_str(), flags, options.mode);
  if (fd < 0) {
    if (error) *error = errno;
    return false;
  }
  auto put = [&](const void* data, size_t n) {
    const char* p = static_cast<const char*>(data);
    for (size_t done = 0; done < n;) {
      const ssize_t w = ::write(fd, p + done, n - done);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        failure = w < 0 ? errno : ENOSPC;
        return false;
      }
      done += size_t(w);
    }
    return true;
  };
  bool ok = fill(put) && failure == 0;
  if (ok && options.sync && ::fsync(fd) != 0) failure = errno, ok = false;
  if (::close(fd) != 0 && ok) failure = errno, ok = false;
  if (ok && std::rename(staged.c_str(), path.c_str()) != 0) failure = errno, ok = false;
  if (!ok) ::unlink(staged.c_str());
  if (!ok && error) *error = failure ? failure : EIO;
  return ok;
}
